/*
 * Answers small questions for the rendering code: where a word ends, which colour a CSS keyword or
 * an HSL triple means, what background lies behind an object and whether two colours can be told
 * apart. The functions work on their arguments and on the current palette or colour scheme, and
 * the printing painter is the one piece of state kept between calls. Keyword lookup goes from a
 * fixed table to the application palette and then to the desktop scheme, so a change of palette
 * shows at the next call.
 */
#include "rendering/render_utilities.h"

#include "css/css_name_ids.h"
#include "platform/zconfig/zshared_config.h"
#include "platform/zconfigwidgets/zcolor_scheme.h"
#include "rendering/render_canvas.h"

#include <QChar>
#include <QGuiApplication>
#include <QPalette>

namespace orvel {

namespace {

// Borrowed, not owned: whoever sets it must set null again before the painter dies, or later
// readers get a dangling pointer.
QPainter* currentPrintingPainter = nullptr;

// The top byte of argb is the alpha, so an opaque entry needs FF there.
struct NamedColor {
    int id;
    QRgb argb;
};

const NamedColor namedColors[] = {
    {DOM::CSS_VAL_AQUA, 0xFF00FFFF},
    {DOM::CSS_VAL_BLACK, 0xFF000000},
    {DOM::CSS_VAL_BLUE, 0xFF0000FF},
    {DOM::CSS_VAL_CRIMSON, 0xFFDC143C},
    {DOM::CSS_VAL_FUCHSIA, 0xFFFF00FF},
    {DOM::CSS_VAL_GRAY, 0xFF808080},
    {DOM::CSS_VAL_GREEN, 0xFF008000},
    {DOM::CSS_VAL_INDIGO, 0xFF4B0082},
    {DOM::CSS_VAL_LIME, 0xFF00FF00},
    {DOM::CSS_VAL_MAROON, 0xFF800000},
    {DOM::CSS_VAL_NAVY, 0xFF000080},
    {DOM::CSS_VAL_OLIVE, 0xFF808000},
    {DOM::CSS_VAL_ORANGE, 0xFFFFA500},
    {DOM::CSS_VAL_PURPLE, 0xFF800080},
    {DOM::CSS_VAL_RED, 0xFFFF0000},
    {DOM::CSS_VAL_SILVER, 0xFFC0C0C0},
    {DOM::CSS_VAL_TEAL, 0xFF008080},
    {DOM::CSS_VAL_WHITE, 0xFFFFFFFF},
    {DOM::CSS_VAL_YELLOW, 0xFFFFFF00},
    {DOM::CSS_VAL_TRANSPARENT, 0x00000000},
    {DOM::CSS_VAL_GREY, 0xFF808080},
};

// Maps a keyword to a palette slot instead of a colour, so the value is read from the palette
// current at the lookup.
struct SystemColor {
    int id;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

const SystemColor systemColors[] = {
    {DOM::CSS_VAL_APPWORKSPACE, QPalette::Active, QPalette::Mid},
    {DOM::CSS_VAL_BUTTONFACE, QPalette::Active, QPalette::Button},
    {DOM::CSS_VAL_BUTTONHIGHLIGHT, QPalette::Active, QPalette::Light},
    {DOM::CSS_VAL_BUTTONSHADOW, QPalette::Active, QPalette::Dark},
    {DOM::CSS_VAL_BUTTONTEXT, QPalette::Active, QPalette::ButtonText},
    {DOM::CSS_VAL_GRAYTEXT, QPalette::Disabled, QPalette::Text},
    {DOM::CSS_VAL_HIGHLIGHTTEXT, QPalette::Active, QPalette::HighlightedText},
    {DOM::CSS_VAL_HIGHLIGHT, QPalette::Active, QPalette::Highlight},
    {DOM::CSS_VAL_INFOBACKGROUND, QPalette::Active, QPalette::ToolTipBase},
    {DOM::CSS_VAL_INFOTEXT, QPalette::Active, QPalette::ToolTipText},
    {DOM::CSS_VAL_MENU, QPalette::Active, QPalette::Window},
    {DOM::CSS_VAL_MENUTEXT, QPalette::Active, QPalette::Text},
    {DOM::CSS_VAL_SCROLLBAR, QPalette::Active, QPalette::Window},
    {DOM::CSS_VAL_THREEDDARKSHADOW, QPalette::Active, QPalette::Dark},
    {DOM::CSS_VAL_THREEDFACE, QPalette::Active, QPalette::Button},
    {DOM::CSS_VAL_THREEDHIGHLIGHT, QPalette::Active, QPalette::Light},
    {DOM::CSS_VAL_THREEDLIGHTSHADOW, QPalette::Active, QPalette::Midlight},
    {DOM::CSS_VAL_THREEDSHADOW, QPalette::Active, QPalette::Mid},
    {DOM::CSS_VAL_WINDOW, QPalette::Active, QPalette::Base},
    {DOM::CSS_VAL_WINDOWFRAME, QPalette::Active, QPalette::Window},
    {DOM::CSS_VAL_WINDOWTEXT, QPalette::Active, QPalette::Text},
    {DOM::CSS_VAL_TEXT, QPalette::Active, QPalette::Text},
};

enum CharacterClass { SpaceClass, PunctuationClass, WordClass };

// Whatever is neither space nor punctuation counts as part of a word, including symbols: "a+b" is
// one word, while "a_b" is three runs because Unicode files the underscore under punctuation.
CharacterClass classOf(QChar c)
{
    const ushort u = c.unicode();
    if ((u >= 9 && u <= 13) || u == 32 || u == 0x85 || u == 0xA0 || (u > 0x7F && c.isSpace()))
        return SpaceClass;
    if (c.isPunct())
        return PunctuationClass;
    return WordClass;
}

// The caption colours come from the desktop colour scheme's window set.
ZColorScheme windowScheme(QPalette::ColorGroup group)
{
    return ZColorScheme(group, ZColorScheme::Window, ZSharedConfig::openConfig());
}

QColor windowSchemeBackground(QPalette::ColorGroup group, ZColorScheme::BackgroundRole role)
{
    return windowScheme(group).background(role).color();
}

QColor windowSchemeForeground(QPalette::ColorGroup group, ZColorScheme::ForegroundRole role)
{
    return windowScheme(group).foreground(role).color();
}

} // namespace

void setPrintingPainter(QPainter* painter)
{
    currentPrintingPainter = painter;
}

QPainter* printingPainter()
{
    return currentPrintingPainter;
}

void wordBoundaryAt(const QChar* text, int length, int pos, int& start, int& end)
{
    // This return also keeps the bounds below valid, since length - 1 would be negative for an
    // empty text.
    if (!text || length <= 0) {
        start = end = 0;
        return;
    }
    // Callers pass the end of a text node: the last character answers for it.
    pos = qBound(0, pos, length - 1);
    const CharacterClass cls = classOf(text[pos]);
    if (cls == WordClass) {
        start = pos;
        while (start > 0 && classOf(text[start - 1]) == WordClass)
            --start;
        end = pos;
        while (end < length && classOf(text[end]) == WordClass)
            ++end;
        return;
    }
    // Spaces and punctuation run only over their own class: in "ab, cd", position 2 gives [2, 3)
    // for the comma and position 3 gives [3, 4) for the space.
    start = pos;
    while (start > 0 && classOf(text[start - 1]) == cls)
        --start;
    end = pos + 1;
    while (end < length && classOf(text[end]) == cls)
        ++end;
}

QColor colorForCSSValue(int valueId)
{
    for (const NamedColor& named : namedColors) {
        if (named.id == valueId)
            return QColor::fromRgba(named.argb);
    }
    // Answered before the palette is fetched; callers must check isValid(), as this colour is no
    // usable value. "transparent" differs: it is a valid colour with alpha 0.
    if (valueId == DOM::CSS_VAL_INVERT)
        return QColor();
    const QPalette palette = QGuiApplication::palette();
    for (const SystemColor& system : systemColors) {
        if (system.id == valueId)
            return palette.brush(system.group, system.role).color();
    }
    switch (valueId) {
    case DOM::CSS_VAL_ACTIVEBORDER:
        return palette.brush(QPalette::Active, QPalette::Window).color();
    case DOM::CSS_VAL_BACKGROUND:
        return palette.brush(QPalette::Active, QPalette::Highlight).color();
    case DOM::CSS_VAL_INACTIVEBORDER:
        return palette.brush(QPalette::Inactive, QPalette::Window).color();
    case DOM::CSS_VAL_ACTIVECAPTION:
        return windowSchemeBackground(QPalette::Active, ZColorScheme::ActiveBackground);
    case DOM::CSS_VAL_CAPTIONTEXT:
        return windowSchemeForeground(QPalette::Active, ZColorScheme::ActiveText);
    case DOM::CSS_VAL_INACTIVECAPTION:
        return windowSchemeBackground(QPalette::Inactive, ZColorScheme::NormalBackground);
    case DOM::CSS_VAL_INACTIVECAPTIONTEXT:
        return windowSchemeForeground(QPalette::Inactive, ZColorScheme::NormalText);
    default:
        return QColor();
    }
}

// One channel of the HSL conversion, with hue in turns, not degrees. Over a turn the value climbs
// from m1 to m2 in the first sixth, stays at m2 until one half, falls back by two thirds and stays
// at m1. Only one turn is added or taken away, which is enough for a hue of 0..1 shifted by a
// third.
double hueComponent(double m1, double m2, double hue)
{
    if (hue < 0)
        hue += 1;
    if (hue > 1)
        hue -= 1;
    if (hue * 6 < 1)
        return m1 + (m2 - m1) * hue * 6;
    if (hue * 2 < 1)
        return m2;
    if (hue * 3 < 2)
        return m1 + (m2 - m1) * (2.0 / 3.0 - hue) * 6;
    return m1;
}

// Red and blue read the same curve a third of a turn ahead of and behind green. For hue 0,
// saturation 1, lightness 0.25, m2 is 0.5 and m1 is 0, so red becomes int(127.5) = 127 and the
// others 0.
QRgb hslToRgba(double hue, double saturation, double lightness, double alpha)
{
    const double m2 = lightness < 0.5 ? lightness * (saturation + 1) : lightness + saturation - lightness * saturation;
    const double m1 = 2 * lightness - m2;
    // The mask keeps a channel out of its neighbour's bits but does not clamp: 1.1 would give 280
    // and wrap to 24, so arguments must already lie in 0..1.
    const auto channel = [](double value) { return quint32(int(value * 255)) & 0xFF; };
    return (channel(alpha) << 24) | (channel(hueComponent(m1, m2, hue + 1.0 / 3.0)) << 16)
        | (channel(hueComponent(m1, m2, hue)) << 8) | channel(hueComponent(m1, m2, hue - 1.0 / 3.0));
}

QColor effectiveBackgroundColor(const RenderObject* object)
{
    // The walk follows container(), not the parent, and stops before the canvas, whose own
    // background colour is not consulted. A null object skips the loop and ends at the application
    // palette.
    for (const RenderObject* o = object; o && !o->isCanvasObject(); o = o->container()) {
        if (o->style() && o->style()->backgroundColor().isValid())
            return o->style()->backgroundColor();
    }
    const RenderCanvas* canvas = object ? object->rootObject() : nullptr;
    if (canvas && canvas->style())
        return canvas->style()->palette().color(QPalette::Active, QPalette::Base);
    return QGuiApplication::palette().color(QPalette::Active, QPalette::Base);
}

// Adds a hue, a saturation and a value term and asks for more than 10. Swapping the colours
// changes nothing. Black on white gives -10 + 0 + 255 = 245 and passes; two greys whose values
// differ by 20 give exactly 10 and fail.
bool hasSufficientContrast(const QColor& a, const QColor& b)
{
    int h1 = 0;
    int s1 = 0;
    int v1 = 0;
    int h2 = 0;
    int s2 = 0;
    int v2 = 0;
    a.getHsv(&h1, &s1, &v1);
    b.getHsv(&h2, &s2, &v2);
    // Stands when either colour is a grey, for which Qt reports hue -1; the other two terms must
    // then exceed 20 together.
    int hueTerm = -10;
    if (h1 != -1 && h2 != -1) {
        int d = qAbs(h1 - h2);
        // Hue is a circle, so the shorter way round counts: 350 and 10 are 20 apart, not 340.
        if (d > 180)
            d = 360 - d;
        // Close hues count against the pair, more so when both lie on the same side of the 45..225
        // split. Hues 350 and 10 give 20 - 40 = -20, scaled to -35; from 40 degrees on, the
        // distance itself is added, up to 80.
        if (d <= 39) {
            d -= 40;
            const bool firstWarm = h1 >= 45 && h1 <= 225;
            const bool secondWarm = h2 >= 45 && h2 <= 225;
            if (firstWarm && secondWarm)
                d = d * 5 / 3;
            else if (!firstWarm && !secondWarm)
                d = d * 7 / 4;
        }
        hueTerm = qMin(d, 80);
    }
    // The same saturation gap weighs less between two strong colours than between two pale ones;
    // the added 160 also keeps the divisor above zero.
    const int saturationTerm = (qAbs(s1 - s2) * 128) / (qMin(s1, s2) + 160);
    const int valueTerm = qAbs(v1 - v2);
    return hueTerm + saturationTerm + valueTerm > 10;
}

} // namespace orvel
