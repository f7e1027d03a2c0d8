// Property application: the text colour, the font, the text layout properties, list markers and
// generated content.

#include "style/css_style_selector.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "css/css_font_selector.h"
#include "css/css_names.h"
#include "css/css_value_impl.h"
#include "css/cssom_services.h"
#include "part/orvel_part.h"
#include "rendering/render_utilities.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "style/property_application_helpers.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"

#include <QFontDatabase>

#include <algorithm>
#include <cmath>

namespace orvel {

using DOM::CSSPrimitiveValueImpl;
using DOM::CSSValueImpl;
using DOM::CSSValueListImpl;

namespace {

// Halves go upward even below zero because the floor is taken after adding 0.5: 13.5 gives 14 and
// -0.5 gives 0, where std::round would give -1.
int roundHalfUp(double v)
{
    return int(std::floor(v + 0.5));
}

// Read from the default settings and not from m_settings, which may be null, so the initial family
// is there for a page without settings too.
QString standardFamily()
{
    return OrvelGlobal::defaultHTMLSettings()->stdFontName();
}

// The next smaller or larger keyword size from a base size.
int relativeFontSize(const QList<int>& table, int base, bool larger)
{
    // Without a table the step is a factor of 6/5 or 5/6 in truncating integer arithmetic: 16
    // becomes 19 or 13. Tiny sizes may not move at all, as 4 * 6 / 5 is still 4.
    if (table.isEmpty())
        return larger ? base * 6 / 5 : base * 5 / 6;
    // A binary search, so the table must be in ascending order. When the base is not an entry, the
    // loop ends with lower one past upper.
    int lower = 0;
    int upper = table.size() - 1;
    int found = -1;
    while (lower <= upper) {
        const int middle = (lower + upper) / 2;
        if (table[middle] == base) {
            found = middle;
            break;
        }
        if (table[middle] < base)
            lower = middle + 1;
        else
            upper = middle - 1;
    }
    const int last = table.size() - 1;
    // On an exact hit the neighbouring entry is the answer. At the ends of the table there is no
    // neighbour and the factor takes over: a base of 48 as the last entry grows to 57.
    if (found >= 0) {
        if (larger)
            return found == last ? base * 6 / 5 : table[found + 1];
        return found == 0 ? base * 5 / 6 : table[found - 1];
    }
    // Below the table, growing stops at the first entry so that it is not skipped. With a first
    // entry of 9, a base of 8 gives min(9, 9) = 9 and a base of 5 gives min(9, 6) = 6.
    if (base < table.first())
        return larger ? std::min(table.first(), base * 6 / 5) : base * 5 / 6;
    // The mirror case: with a last entry of 48, shrinking 50 gives max(48, 41) = 48 and shrinking
    // 100 gives max(48, 83) = 83. Past this test the base lies strictly between two entries, so
    // lower is at least 1 and lower - 1 is a valid index.
    if (base > table.last())
        return larger ? base * 6 / 5 : std::max(table.last(), base * 5 / 6);
    // lower is the first entry above the base.
    return larger ? table[lower] : table[lower - 1];
}

} // namespace

// Works out two sizes side by side: size, the whole pixels for the font, and exact, the unrounded
// value for the SVG block. It works from m_primitive, m_isInherit and m_isInitial, which must
// describe the declaration before the call. A value it cannot use returns before anything is
// written, so the size from an earlier rule stays.
void CSSStyleSelector::applyFontSize(CSSValueImpl* value)
{
    Q_UNUSED(value);
    RenderStyle* s = m_style;
    CSSPrimitiveValueImpl* p = m_primitive;
    // Index 3 is medium, counting from xx-small at 0. A table too short to hold it falls back to
    // 16 pixels.
    const int medium = m_fontSizes.size() > 3 ? m_fontSizes.at(3) : 16;
    // SVG content keeps the size as computed, unrounded and below the minimum, beside the font's
    // whole pixel size: a drawing's user space is scaled, and its lengths and text are measured
    // in that size.
    const float parentExact
        = m_parentStyle ? m_parentStyle->svgStyle().fontSizeOr(m_parentStyle->fontData().pixelSize) : float(medium);
    int size;
    double exact;
    if (m_isInherit) {
        size = m_parentStyle->fontData().pixelSize;
        exact = parentExact;
    } else if (m_isInitial) {
        size = medium;
        exact = size;
    } else if (!p) {
        return;
    } else if (const int ident = p->identId()) {
        // smaller and larger step from the parent's size, or from medium when the element has no
        // parent node.
        const int base = hasParentNode() ? m_parentStyle->fontData().pixelSize : medium;
        if (ident >= DOM::CSS_VAL_XX_SMALL && ident <= DOM::CSS_VAL_ORVEL_XXX_LARGE) {
            // The keyword's number gives the index, so the size keywords must be numbered in a row
            // in the order of m_fontSizes. An index beyond a shorter table gives medium.
            const int index = ident - DOM::CSS_VAL_XX_SMALL;
            size = index < m_fontSizes.size() ? m_fontSizes.at(index) : medium;
        } else if (ident == DOM::CSS_VAL_SMALLER || ident == DOM::CSS_VAL_LARGER) {
            size = relativeFontSize(m_fontSizes, base, ident == DOM::CSS_VAL_LARGER);
        } else {
            return;
        }
        exact = size;
    } else {
        const unsigned short type = p->primitiveType();
        double pixels;
        if (isLengthUnit(type)) {
            // On screen, absolute units are multiplied by the part's font scale, a percentage: 16
            // pixels at 150 become 24. Relative units are left alone because the size they refer
            // to already carries any scaling, and scaling again would compound with each nesting
            // level.
            if (!DOM::cssomServices()->printing() && isAbsoluteUnit(type) && m_view && m_part) {
                pixels = p->computeLengthFloat(m_parentStyle, m_rootStyle, m_logicalDpi) * m_part->fontScaleFactor()
                    / 100.0;
            } else {
                // On the document element the root style is the very one whose size is being
                // worked out, so a root-relative unit needs another reference there.
                const RenderStyle* reference = isDocumentElement() ? m_rootDefaultStyle : m_rootStyle;
                pixels = p->computeLengthFloat(m_parentStyle, reference, m_logicalDpi);
            }
            exact = pixels;
            // em and ex are redone from the parent's unrounded size, so that rounding does not
            // build up through nested SVG elements. With a parent at 13.5 exact and 14 whole
            // pixels, 2em gives an exact size of 27, not 28.
            if (type == CSSPrimitiveValueImpl::CSS_EMS && m_parentStyle)
                exact = p->floatValue() * parentExact;
            else if (type == CSSPrimitiveValueImpl::CSS_EXS && m_parentStyle)
                exact = p->floatValue() * parentExact / 2;
        } else if (type == CSSPrimitiveValueImpl::CSS_PERCENTAGE) {
            // With a parent at 15 pixels in both forms, 90% gives 13.5: size is rounded to 14
            // further down while exact stays 13.5.
            pixels = p->floatValue() * m_parentStyle->fontData().pixelSize / 100.0;
            exact = p->floatValue() * parentExact / 100.0;
        } else {
            return;
        }
        size = roundHalfUp(pixels);
        // The minimum leaves a size of 0 alone, so font-size: 0 still gives zero. With a minimum
        // of 9, 7 becomes 9, but 0.3 has been rounded to 0 and stays there. exact is not raised.
        if (size != 0 && size < m_minFontSize)
            size = m_minFontSize;
    }
    // The font record is copied, changed and stored again, and setFontData tells whether it
    // differs. The clamp comes before the cast because a 16-bit field would wrap: 40000 would turn
    // into -25536.
    StyleFontData font = s->fontData();
    font.pixelSize = qint16(std::clamp(size, 0, 32767));
    if (s->setFontData(font))
        m_fontDirty = true;
    if (m_element && m_element->isSVGElement()) {
        // An infinite or NaN size is stored as 0; std::clamp alone would let NaN through. The
        // comparison after it avoids asking for a writable SVG block when nothing changes.
        const float kept = std::isfinite(exact) ? float(std::clamp(exact, 0.0, 32767.0)) : 0.0f;
        if (s->svgStyle().fontSize != kept)
            s->accessSvgStyle().fontSize = kept;
    }
    // From here on root-relative lengths resolve against this style, so the document element's
    // font size has to be applied before the lengths that depend on it.
    if (isDocumentElement())
        m_rootStyle = s;
}

// Acts on inherit, initial and the system font keywords; another value changes nothing here. The
// line height is set along with the font because the shorthand resets it.
void CSSStyleSelector::applyFontShorthand(CSSValueImpl* value)
{
    Q_UNUSED(value);
    RenderStyle* s = m_style;
    if (m_isInherit) {
        if (s->setFontData(m_parentStyle->fontData()))
            m_fontDirty = true;
        s->setLineHeight(m_parentStyle->lineHeight());
        return;
    }
    if (m_isInitial) {
        StyleFontData font = s->fontData();
        font.family = standardFamily();
        font.pixelSize = qint16(m_fontSizes.size() > 3 ? m_fontSizes.at(3) : 16);
        font.setItalic(false);
        font.setSmallCaps(false);
        font.setWeight(50);
        if (s->setFontData(font))
            m_fontDirty = true;
        // A percentage of -100 * 128 is how the style stores a line height of normal. A plain
        // number is scaled by the same 100 * 128 in applyTextProperty, and the negative sign marks
        // this one.
        s->setLineHeight(Length(-100 * 128, Percent));
        return;
    }
    const int ident = m_primitive ? m_primitive->identId() : 0;
    QFontDatabase::SystemFont which;
    switch (ident) {
    case DOM::CSS_VAL_CAPTION:
    case DOM::CSS_VAL_ICON:
    case DOM::CSS_VAL_MENU:
    case DOM::CSS_VAL_MESSAGE_BOX:
    case DOM::CSS_VAL_STATUS_BAR:
        which = QFontDatabase::GeneralFont;
        break;
    case DOM::CSS_VAL_SMALL_CAPTION:
        which = QFontDatabase::SmallestReadableFont;
        break;
    default:
        return;
    }
    const QFont system = QFontDatabase::systemFont(which);
    StyleFontData font = s->fontData();
    font.family = system.family();
    font.setItalic(system.style() != QFont::StyleNormal);
    font.setSmallCaps(system.capitalization() == QFont::SmallCaps);
    font.setWeight(system.weight() & 0xFF);
    // Stored before the size is applied: this copy still holds the old pixel size, and writing it
    // afterwards would undo the new one.
    if (s->setFontData(font))
        m_fontDirty = true;
    // QFont reports a pixel size of -1 when it was set up in points, so the point size serves
    // then. Passing the size on as a font-size declaration gives it the same scaling and minimum
    // as a size written in a style sheet.
    CSSPrimitiveValueImpl* size = system.pixelSize() > 0
        ? new CSSPrimitiveValueImpl(system.pixelSize(), CSSPrimitiveValueImpl::CSS_PX)
        : new CSSPrimitiveValueImpl(system.pointSizeF(), CSSPrimitiveValueImpl::CSS_PT);
    // The temporary value needs an owner during the call; the matching deref frees it unless
    // somebody else has taken a reference.
    size->ref();
    applyDeclarationValue(DOM::CSS_PROP_FONT_SIZE, size);
    size->deref();
    s->setLineHeight(Length(-100 * 128, Percent));
}

// Applies one property to m_style. m_primitive (null when the value is not a primitive),
// m_isInherit and m_isInitial must already describe this declaration. A branch that returns
// without calling a setter leaves in force what an earlier rule set. Family, style, variant and
// weight are edited on a copy of the font record, and m_fontDirty is raised only if that copy
// differs.
void CSSStyleSelector::applyTextProperty(int id, CSSValueImpl* value)
{
    using namespace DOM;
    RenderStyle* s = m_style;
    CSSPrimitiveValueImpl* p = m_primitive;
    const int ident = p ? p->identId() : 0;
    Length length;

    switch (id) {
    case CSS_PROP_COLOR: {
        // On the colour property itself currentcolor would refer to its own result, so it is read
        // as inherit.
        if (m_isInherit || ident == CSS_VAL_CURRENTCOLOR) {
            s->setColor(m_parentStyle->color());
            return;
        }
        if (m_isInitial) {
            s->setColor(Qt::black);
            return;
        }
        QColor color;
        if (convertColor(p, color))
            s->setColor(color);
        return;
    }
    case CSS_PROP_FONT_FAMILY: {
        StyleFontData font = s->fontData();
        if (m_isInherit) {
            font.family = m_parentStyle->fontData().family;
        } else if (m_isInitial) {
            font.family = standardFamily();
        } else {
            if (!value->isValueList())
                return;
            auto* list = static_cast<CSSValueListImpl*>(value);
            // Builds one comma-separated list in the order written, with generic keywords replaced
            // by the configured fonts. Without settings, or with an unconfigured generic, the name
            // is empty and the entry is skipped. If nothing remains, the family already set is
            // kept.
            QString family;
            for (unsigned i = 0; i < list->length(); ++i) {
                CSSValueImpl* item = list->item(i);
                if (!item->isPrimitiveValue())
                    continue;
                auto* primitive = static_cast<CSSPrimitiveValueImpl*>(item);
                QString name;
                if (const int itemIdent = primitive->identId()) {
                    switch (itemIdent) {
                    case CSS_VAL_SERIF:
                        name = m_settings ? m_settings->serifFontName() : QString();
                        break;
                    case CSS_VAL_SANS_SERIF:
                        name = m_settings ? m_settings->sansSerifFontName() : QString();
                        break;
                    case CSS_VAL_CURSIVE:
                        name = m_settings ? m_settings->cursiveFontName() : QString();
                        break;
                    case CSS_VAL_FANTASY:
                        name = m_settings ? m_settings->fantasyFontName() : QString();
                        break;
                    case CSS_VAL_MONOSPACE:
                        name = m_settings ? m_settings->fixedFontName() : QString();
                        break;
                    default:
                        // An unknown keyword rejects the whole declaration, including the names
                        // collected so far.
                        return;
                    }
                } else if (primitive->primitiveType() == CSSPrimitiveValueImpl::CSS_STRING) {
                    auto* familyValue = dynamic_cast<FontFamilyValueImpl*>(primitive);
                    name = familyValue ? familyValue->fontName() : primitive->stringValue().string();
                    if (m_fontSelector && !name.isEmpty()) {
                        // If resolveFamily gives F1 and F2 for Foo, the entry becomes F1,F2,Foo:
                        // the installed faces come first and the page's own name stays behind them
                        // as a fallback.
                        m_fontSelector->loadFamily(DOMString(name));
                        // A downloaded face is installed under a family name private to its
                        // document: the page's own name reaches it only through the selector.
                        const QStringList installed = m_fontSelector->resolveFamily(name);
                        if (!installed.isEmpty())
                            name = installed.join(QLatin1Char(',')) + QLatin1Char(',') + name;
                    }
                } else {
                    return;
                }
                if (name.isEmpty())
                    continue;
                if (!family.isEmpty())
                    family += QLatin1Char(',');
                family += name;
            }
            if (family.isEmpty())
                return;
            font.family = family;
        }
        if (s->setFontData(font))
            m_fontDirty = true;
        return;
    }
    case CSS_PROP_FONT_SIZE:
        applyFontSize(value);
        return;
    case CSS_PROP_FONT_STYLE:
    case CSS_PROP_FONT_VARIANT: {
        const bool italic = id == CSS_PROP_FONT_STYLE;
        StyleFontData font = s->fontData();
        // One branch serves both properties. A keyword of the other one, such as small-caps for
        // font-style, reaches the last return and changes nothing.
        bool on;
        if (m_isInherit)
            on = italic ? m_parentStyle->fontData().italic() : m_parentStyle->fontData().smallCaps();
        else if (m_isInitial || ident == CSS_VAL_NORMAL)
            on = false;
        else if (italic && (ident == CSS_VAL_ITALIC || ident == CSS_VAL_OBLIQUE))
            on = true;
        else if (!italic && ident == CSS_VAL_SMALL_CAPS)
            on = true;
        else
            return;
        if (italic) {
            font.setItalic(on);
            // Drawn with the italic face either way; oblique reads back as written.
            font.setOblique(m_isInherit ? m_parentStyle->fontData().oblique() : ident == CSS_VAL_OBLIQUE);
        } else {
            font.setSmallCaps(on);
        }
        if (s->setFontData(font))
            m_fontDirty = true;
        return;
    }
    case CSS_PROP_FONT_WEIGHT: {
        StyleFontData font = s->fontData();
        const StyleFontData& parent = m_parentStyle->fontData();
        const int parentWeight = parent.weight();
        const int parentSpecified = parent.specifiedWeight();
        // The QFont weight matches the installed faces; the CSS weight is what the style reports.
        int weight;
        int specified;
        if (m_isInherit) {
            weight = parentWeight;
            specified = parentSpecified;
        } else if (m_isInitial) {
            weight = 50;
            specified = 400;
        } else {
            switch (ident) {
            case CSS_VAL_100:
            case CSS_VAL_200:
            case CSS_VAL_300:
                weight = 25;
                // Relies on the keywords 100, 200 and 300 being numbered in a row: for 200 the
                // difference is 1, which gives (1 + 1) * 100 = 200.
                specified = (ident - CSS_VAL_100 + 1) * 100;
                break;
            case CSS_VAL_NORMAL:
            case CSS_VAL_400:
            case CSS_VAL_500:
                weight = 50;
                specified = ident == CSS_VAL_500 ? 500 : 400;
                break;
            case CSS_VAL_600:
                weight = 63;
                specified = 600;
                break;
            case CSS_VAL_BOLD:
            case CSS_VAL_700:
                weight = 75;
                specified = 700;
                break;
            case CSS_VAL_800:
            case CSS_VAL_900:
                weight = 87;
                specified = ident == CSS_VAL_800 ? 800 : 900;
                break;
            case CSS_VAL_BOLDER:
                // Each scale steps from the parent's value on that same scale. A parent at 75 and
                // 700 gives 87 and 900, and one at 87 and 900 stays there.
                weight = parentWeight <= 49 ? 50 : (parentWeight <= 62 ? 63 : (parentWeight <= 74 ? 75 : 87));
                specified = parentSpecified < 400 ? 400 : (parentSpecified < 600 ? 700 : 900);
                break;
            case CSS_VAL_LIGHTER:
                // The way down works alike: a parent at 87 and 900 gives 75 and 700, and one at 25
                // and 100 can go no lower.
                weight = parentWeight >= 76 ? 75 : (parentWeight >= 64 ? 63 : (parentWeight >= 51 ? 50 : 25));
                specified = parentSpecified < 600 ? 100 : (parentSpecified < 800 ? 400 : 700);
                break;
            default:
                return;
            }
        }
        font.setWeight(weight);
        font.setSpecifiedWeight(specified);
        if (s->setFontData(font))
            m_fontDirty = true;
        return;
    }
    case CSS_PROP_FONT:
        applyFontShorthand(value);
        return;
    case CSS_PROP_LINE_HEIGHT: {
        ORVEL_INHERIT_INITIAL(lineHeight, setLineHeight, Length(-100 * 128, Percent), false)
        if (!p)
            return;
        const unsigned short type = p->primitiveType();
        if (ident == CSS_VAL_NORMAL) {
            s->setLineHeight(Length(-100 * 128, Percent));
        } else if (isLengthUnit(type)) {
            // Computed in floating point and clamped, so that a huge length can neither overflow
            // the scaling nor wrap in the packed length.
            double pixels = p->computeLength(s, m_rootStyle, m_logicalDpi);
            // The same condition for scaling as in applyFontSize, but the fraction is dropped: 15
            // pixels at 150 give 22.
            if (!DOM::cssomServices()->printing() && isAbsoluteUnit(type) && m_view && m_part)
                pixels = std::trunc(pixels * m_part->fontScaleFactor() / 100);
            s->setLineHeight(Length(clampedLengthValue(pixels), Fixed));
        } else if (type == CSSPrimitiveValueImpl::CSS_NUMBER) {
            // A plain number stays a factor: 1.5 is stored as 1.5 * 100 * 128 = 19200 of kind
            // Percent, so a child that inherits it applies it to its own font size.
            s->setLineHeight(Length(clampedLengthValue(double(p->floatValue()) * 100 * 128), Percent));
        } else if (type == CSSPrimitiveValueImpl::CSS_PERCENTAGE) {
            // A percentage becomes pixels at once, so children inherit the result: 150% of 15
            // pixels is 22.5, stored as 22. It reads this style's own pixel size, which must
            // therefore be applied before the line height.
            const double percent = std::trunc(clampedInt(p->floatValue()));
            s->setLineHeight(Length(clampedLengthValue(std::trunc(s->fontData().pixelSize * percent / 100)), Fixed));
        }
        return;
    }
    case CSS_PROP_LETTER_SPACING:
    case CSS_PROP_WORD_SPACING: {
        const bool letter = id == CSS_PROP_LETTER_SPACING;
        // Lengths are resolved against this style and not the parent, so em follows the element's
        // own font size, which has to be applied first. The setters limit the result to 16 bits.
        int v;
        if (m_isInherit)
            v = letter ? m_parentStyle->fontData().letterSpacing : m_parentStyle->fontData().wordSpacing;
        else if (m_isInitial || ident == CSS_VAL_NORMAL)
            v = 0;
        else if (p)
            v = p->computeLength(s, m_rootStyle, m_logicalDpi);
        else
            return;
        if (letter)
            s->setLetterSpacing(v);
        else
            s->setWordSpacing(v);
        return;
    }
    case CSS_PROP_TEXT_INDENT:
        ORVEL_INHERIT_INITIAL(textIndent, setTextIndent, Length(0, Fixed), false)
        if (convertLength(p, 'B', length))
            s->setTextIndent(length);
        return;
    case CSS_PROP_TEXT_ALIGN:
        // Below, the alignment is computed from the keyword's number, so the alignment keywords
        // and the values of RenderStyle::TextAlign must keep matching orders.
        ORVEL_INHERIT_INITIAL(textAlign, setTextAlign, RenderStyle::TextAlignAuto, false)
        if (ident)
            s->setTextAlign(RenderStyle::TextAlign((ident + 1) % 16));
        return;
    case CSS_PROP_TEXT_TRANSFORM: {
        ORVEL_INHERIT_INITIAL(textTransform, setTextTransform, RenderStyle::NoTextTransform, false)
        if (!ident)
            return;
        // The numbers are cast straight to the enum and must match its values; a keyword not
        // listed, such as none, gives 3.
        const int v = mapKeywordOr(ident, {{CSS_VAL_CAPITALIZE, 0}, {CSS_VAL_UPPERCASE, 1}, {CSS_VAL_LOWERCASE, 2}}, 3);
        s->setTextTransform(RenderStyle::TextTransform(v));
        return;
    }
    case CSS_PROP_WHITE_SPACE: {
        ORVEL_INHERIT_INITIAL(whiteSpace, setWhiteSpace, RenderStyle::NormalWhiteSpace, false)
        if (!ident)
            return;
        // normal is not listed and gets the fallback 0. These numbers, too, have to agree with the
        // enum they are cast to.
        const int v = mapKeywordOr(ident,
            {{CSS_VAL_PRE, 1}, {CSS_VAL_NOWRAP, 2}, {CSS_VAL_PRE_WRAP, 3}, {CSS_VAL_PRE_LINE, 4},
                {CSS_VAL_ORVEL_NOWRAP, 5}},
            0);
        s->setWhiteSpace(RenderStyle::WhiteSpace(v));
        return;
    }
    case CSS_PROP_WORD_WRAP:
        ORVEL_INHERIT_INITIAL(wordWrapBreakWord, setWordWrapBreakWord, false, false)
        if (p)
            s->setWordWrapBreakWord(ident != CSS_VAL_NORMAL);
        return;
    case CSS_PROP_TEXT_OVERFLOW:
        ORVEL_INHERIT_INITIAL(textOverflowEllipsis, setTextOverflowEllipsis, false, true)
        if (ident)
            s->setTextOverflowEllipsis(ident == CSS_VAL_ELLIPSIS);
        return;
    case CSS_PROP_TEXT_DECORATION: {
        ORVEL_INHERIT_INITIAL(textDecoration, setTextDecoration, 0, false)
        if (ident == CSS_VAL_NONE) {
            s->setTextDecoration(0);
            return;
        }
        if (!value->isValueList())
            return;
        auto* list = static_cast<CSSValueListImpl*>(value);
        // Each line keyword adds its bit, so underline line-through sets both. none inside a list
        // discards what came before it. The setter is reached only after the loop, so an unknown
        // keyword leaves the old decoration whole.
        int bits = 0;
        for (unsigned i = 0; i < list->length(); ++i) {
            CSSValueImpl* item = list->item(i);
            if (!item->isPrimitiveValue())
                continue;
            switch (static_cast<CSSPrimitiveValueImpl*>(item)->identId()) {
            case CSS_VAL_UNDERLINE:
                bits |= RenderStyle::Underline;
                break;
            case CSS_VAL_OVERLINE:
                bits |= RenderStyle::Overline;
                break;
            case CSS_VAL_LINE_THROUGH:
                bits |= RenderStyle::LineThrough;
                break;
            case CSS_VAL_BLINK:
                bits |= RenderStyle::Blink;
                break;
            case CSS_VAL_NONE:
                bits = 0;
                break;
            default:
                return;
            }
        }
        s->setTextDecoration(bits);
        return;
    }
    case CSS_PROP_TEXT_SHADOW: {
        if (m_isInherit) {
            // The style's group owns its shadow list and deletes it when it is replaced, so the
            // parent's shadow is copied, not shared.
            const StyleShadow* parent = m_parentStyle->textShadow();
            s->installTextShadow(parent ? new StyleShadow(*parent) : nullptr, false);
            return;
        }
        if (m_isInitial || p) {
            // Asking first keeps the group shared: installTextShadow takes a writable group even
            // when there is no shadow to remove.
            if (s->textShadow())
                s->installTextShadow(nullptr, false);
            return;
        }
        if (!value->isValueList())
            return;
        auto* list = static_cast<CSSValueListImpl*>(value);
        // Built here and installed whole: appending one by one walked the list for each entry.
        StyleShadow* shadows = nullptr;
        // tail points at the link to fill next, first the head and then the next member of the
        // newest entry. That keeps the order of the list without a special case for the first
        // entry.
        StyleShadow** tail = &shadows;
        for (unsigned i = 0; i < list->length(); ++i) {
            auto* item = dynamic_cast<ShadowValueImpl*>(list->item(i));
            if (!item)
                continue;
            // A missing length counts as 0.
            const int x = item->x ? item->x->computeLength(s, m_rootStyle, m_logicalDpi) : 0;
            const int y = item->y ? item->y->computeLength(s, m_rootStyle, m_logicalDpi) : 0;
            const int blur = item->blur ? item->blur->computeLength(s, m_rootStyle, m_logicalDpi) : 0;
            // Black stands when no colour is given, or when it is neither a keyword nor an RGB
            // value.
            QColor color = Qt::black;
            if (item->color && item->color->isPrimitiveValue()) {
                auto* c = static_cast<CSSPrimitiveValueImpl*>(item->color);
                if (!c->identId()) {
                    if (c->primitiveType() == CSSPrimitiveValueImpl::CSS_RGBCOLOR)
                        color = QColor::fromRgba(c->rgbColor());
                } else {
                    color = colorForCSSValue(c->identId());
                }
            }
            *tail = new StyleShadow(x, y, blur, color);
            tail = &(*tail)->next;
        }
        // A list without a single shadow entry keeps the shadow already set.
        if (shadows)
            s->installTextShadow(shadows, false);
        return;
    }
    case CSS_PROP_LIST_STYLE_TYPE:
        // The marker number is computed from the keyword's, so the keywords from disc to
        // katakana-iroha and the marker types must keep the same order. none is tested first and
        // has a number of its own.
        ORVEL_INHERIT_INITIAL(listStyleType, setListStyleType, 0, false)
        if (ident == CSS_VAL_NONE)
            s->setListStyleType(35);
        // Only real list types: the quote keywords the parser lets through name no marker.
        else if (ident >= CSS_VAL_DISC && ident <= CSS_VAL_KATAKANA_IROHA)
            s->setListStyleType((ident + 55) % 64);
        return;
    case CSS_PROP_LIST_STYLE_POSITION:
        ORVEL_INHERIT_INITIAL(listStyleInside, setListStyleInside, false, false)
        if (ident == CSS_VAL_OUTSIDE || ident == CSS_VAL_INSIDE)
            s->setListStyleInside(ident == CSS_VAL_INSIDE);
        return;
    case CSS_PROP_LIST_STYLE_IMAGE: {
        ORVEL_INHERIT_INITIAL(listStyleImage, setListStyleImage, nullptr, false)
        auto* image = dynamic_cast<CSSImageValueImpl*>(p);
        // An image is recognised by its class before any keyword is looked at. The cast gives null
        // for a null p as well, and then nothing changes.
        if (image)
            s->setListStyleImage(image->image(m_document));
        else if (ident == CSS_VAL_NONE)
            s->setListStyleImage(nullptr);
        return;
    }
    case CSS_PROP_LIST_STYLE:
        // Only inherit and initial are acted on here, setting the three longhands together;
        // another value of the shorthand changes nothing.
        if (m_isInherit) {
            s->setListStyleType(m_parentStyle->listStyleType());
            s->setListStyleImage(m_parentStyle->listStyleImage());
            s->setListStyleInside(m_parentStyle->listStyleInside());
        } else if (m_isInitial) {
            s->setListStyleType(0);
            s->setListStyleImage(nullptr);
            s->setListStyleInside(false);
        }
        return;
    case CSS_PROP_QUOTES:
        if (m_isInherit) {
            // The parent's object is shared by reference, not copied; the cast is there because
            // the setter takes a pointer that is not const.
            s->setQuotesValue(const_cast<QuotesValueImpl*>(m_parentStyle->quotes()));
            markExplicitInherit();
            return;
        }
        if (m_isInitial || ident == CSS_VAL_NONE) {
            // An empty object differs from a null pointer, for which openQuoteText and
            // closeQuoteText fall back to built-in marks. The ref and deref keep the new object
            // alive until the style holds it.
            auto* none = new QuotesValueImpl;
            none->ref();
            s->setQuotesValue(none);
            none->deref();
            return;
        }
        if (auto* quotes = dynamic_cast<QuotesValueImpl*>(value))
            s->setQuotesValue(quotes);
        return;
    case CSS_PROP_CONTENT: {
        // These styles cover text that exists already and generate none, so content does not apply
        // to them.
        const int kind = s->pseudoKind();
        if (kind == FirstLine || kind == FirstLetter || kind == Selection)
            return;
        if (m_isInitial || ident == CSS_VAL_NORMAL) {
            s->clearContentList();
            return;
        }
        // normal empties the list, while none puts a NoContent item in it, so the two can be told
        // apart later.
        if (ident == CSS_VAL_NONE) {
            s->setNoContent();
            return;
        }
        if (!value->isValueList())
            return;
        // The append calls below only add, so the old list must go first. Clearing waits until the
        // value is known to be a list, so that an unusable value keeps the earlier content.
        s->clearContentList();
        auto* list = static_cast<CSSValueListImpl*>(value);
        for (unsigned i = 0; i < list->length(); ++i) {
            CSSValueImpl* item = list->item(i);
            if (!item->isPrimitiveValue())
                continue;
            auto* primitive = static_cast<CSSPrimitiveValueImpl*>(item);
            switch (primitive->primitiveType()) {
            case CSSPrimitiveValueImpl::CSS_STRING:
                s->appendTextContent(primitive->stringValue());
                break;
            case CSSPrimitiveValueImpl::CSS_URI:
                if (auto* image = dynamic_cast<CSSImageValueImpl*>(primitive)) {
                    if (CachedImage* cached = image->image(m_document))
                        s->appendImageContent(cached);
                }
                break;
            case CSSPrimitiveValueImpl::CSS_IDENT: {
                // The numbers 1 to 4 are the quote kinds passed on to appendQuoteContent, which
                // takes 0 as no quote.
                const int quote = mapKeyword(primitive->identId(),
                    {{CSS_VAL_OPEN_QUOTE, 1}, {CSS_VAL_CLOSE_QUOTE, 2}, {CSS_VAL_NO_OPEN_QUOTE, 3},
                        {CSS_VAL_NO_CLOSE_QUOTE, 4}});
                if (quote > 0)
                    s->appendQuoteContent(quote);
                break;
            }
            case CSSPrimitiveValueImpl::CSS_ATTR: {
                if (!m_element)
                    break;
                QString name = primitive->stringValue().string();
                // HTML attribute names match without regard to case, so the name is lowered before
                // the lookup.
                if (m_element->flag(NodeImpl::HTMLNamesFlag))
                    name = name.toLower();
                // The style attribute is brought up to date before it is read below.
                if (name == QLatin1String("style"))
                    m_element->synchronizeStyleAttribute();
                const DOMString attribute = m_element->getAttribute(DOMString(name));
                // A missing attribute is null and adds nothing; one that is present but empty is
                // still passed on.
                if (!attribute.isNull())
                    s->appendTextContent(attribute);
                break;
            }
            case CSSPrimitiveValueImpl::CSS_COUNTER:
                if (CounterImpl* counter = primitive->counterValue())
                    s->appendCounterContent(counter);
                break;
            default:
                break;
            }
        }
        return;
    }
    case CSS_PROP_COUNTER_INCREMENT:
    case CSS_PROP_COUNTER_RESET: {
        const bool reset = id == CSS_PROP_COUNTER_RESET;
        // none and initial cancel the directives of an earlier rule (a default sheet's counter,
        // say); inherit takes the parent's.
        CSSValueListImpl* list = nullptr;
        // For none and initial the list stays null, which the setters accept as no directives. An
        // unusable value returns early and keeps the previous list.
        if (m_isInherit) {
            list = const_cast<CSSValueListImpl*>(
                reset ? m_parentStyle->counterResetList() : m_parentStyle->counterIncrementList());
        } else if (value->isValueList()) {
            list = static_cast<CSSValueListImpl*>(value);
        } else if (!m_isInitial && ident != CSS_VAL_NONE) {
            return;
        }
        if (reset)
            s->setCounterResetList(list);
        else
            s->setCounterIncrementList(list);
        return;
    }
    default:
        return;
    }
}

} // namespace orvel
