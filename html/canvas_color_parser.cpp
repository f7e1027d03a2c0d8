#include "html/canvas_color_parser.h"

#include "css/css_names.h"
#include "rendering/render_utilities.h"

#include <QGuiApplication>
#include <QHash>
#include <QPalette>
#include <QVector>

#include <cmath>

namespace DOM {

namespace {

struct NamedColor {
    const char* name;
    QRgb argb;
};

// The colour keywords of the CSS value table with a fixed colour.
const NamedColor namedColors[] = {
    {"aqua", 0xFF00FFFF},
    {"black", 0xFF000000},
    {"blue", 0xFF0000FF},
    {"crimson", 0xFFDC143C},
    {"fuchsia", 0xFFFF00FF},
    {"gray", 0xFF808080},
    {"green", 0xFF008000},
    {"indigo", 0xFF4B0082},
    {"lime", 0xFF00FF00},
    {"maroon", 0xFF800000},
    {"navy", 0xFF000080},
    {"olive", 0xFF808000},
    {"orange", 0xFFFFA500},
    {"purple", 0xFF800080},
    {"red", 0xFFFF0000},
    {"silver", 0xFFC0C0C0},
    {"teal", 0xFF008080},
    {"white", 0xFFFFFFFF},
    {"yellow", 0xFFFFFF00},
    {"transparent", 0x00000000},
};

struct SystemColor {
    const char* name;
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    // Taken from the desktop colour scheme, as the CSS keyword of the same name is.
    bool fromColorScheme = false;
};

// System colour keywords taken from the application palette; the caption colours come from the
// desktop colour scheme's window set.
const SystemColor systemColors[] = {
    {"appworkspace", QPalette::Active, QPalette::Mid},
    {"buttonface", QPalette::Active, QPalette::Button},
    {"buttonhighlight", QPalette::Active, QPalette::Light},
    {"buttonshadow", QPalette::Active, QPalette::Dark},
    {"buttontext", QPalette::Active, QPalette::ButtonText},
    {"graytext", QPalette::Disabled, QPalette::Text},
    {"highlighttext", QPalette::Active, QPalette::HighlightedText},
    {"highlight", QPalette::Active, QPalette::Highlight},
    {"infobackground", QPalette::Active, QPalette::ToolTipBase},
    {"infotext", QPalette::Active, QPalette::ToolTipText},
    {"menu", QPalette::Active, QPalette::Window},
    {"menutext", QPalette::Active, QPalette::Text},
    {"scrollbar", QPalette::Active, QPalette::Window},
    {"threeddarkshadow", QPalette::Active, QPalette::Dark},
    {"threedface", QPalette::Active, QPalette::Button},
    {"threedhighlight", QPalette::Active, QPalette::Light},
    {"threedlightshadow", QPalette::Active, QPalette::Midlight},
    {"threedshadow", QPalette::Active, QPalette::Mid},
    {"window", QPalette::Active, QPalette::Base},
    {"windowframe", QPalette::Active, QPalette::Window},
    {"windowtext", QPalette::Active, QPalette::Text},
    {"activeborder", QPalette::Active, QPalette::Window},
    {"background", QPalette::Active, QPalette::Highlight},
    {"inactiveborder", QPalette::Inactive, QPalette::Window},
    {"activecaption", QPalette::Active, QPalette::Window, true},
    {"captiontext", QPalette::Active, QPalette::WindowText, true},
    {"inactivecaption", QPalette::Inactive, QPalette::Window, true},
    {"inactivecaptiontext", QPalette::Inactive, QPalette::WindowText, true},
};

// Keywords that the "color" property keeps as keywords without a colour of their own.
const char* const colorlessKeywords[] = {"currentcolor", "-orvel-text"};

bool isSpace(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r')
        || c == QLatin1Char('\f');
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_') || c.unicode() >= 0x80;
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == QLatin1Char('-');
}

bool isIdentifier(const QString& text)
{
    int i = 0;
    if (i < text.size() && text[i] == QLatin1Char('-'))
        ++i;
    if (i >= text.size() || !isNameStart(text[i]))
        return false;
    for (; i < text.size(); ++i) {
        if (!isNameChar(text[i]))
            return false;
    }
    return true;
}

int hexValue(QChar c)
{
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

QColor hexColor(const QString& digits)
{
    int v[6];
    if (digits.size() != 3 && digits.size() != 6)
        return QColor();
    for (int i = 0; i < digits.size(); ++i) {
        v[i] = hexValue(digits[i]);
        if (v[i] < 0)
            return QColor();
    }
    if (digits.size() == 3)
        return QColor(v[0] * 17, v[1] * 17, v[2] * 17);
    return QColor(v[0] * 16 + v[1], v[2] * 16 + v[3], v[4] * 16 + v[5]);
}

QColor keywordColor(const QString& name)
{
    for (const NamedColor& entry : namedColors) {
        if (name == QLatin1String(entry.name))
            return QColor::fromRgba(entry.argb);
    }
    for (const SystemColor& entry : systemColors) {
        if (name == QLatin1String(entry.name)) {
            if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
                return QColor();
            if (entry.fromColorScheme)
                return orvel::colorForCSSValue(DOM::lookupCSSValue(entry.name, unsigned(qstrlen(entry.name))));
            return QGuiApplication::palette().brush(entry.group, entry.role).color();
        }
    }
    return QColor();
}

bool isColorKeyword(const QString& name)
{
    for (const NamedColor& entry : namedColors) {
        if (name == QLatin1String(entry.name))
            return true;
    }
    for (const SystemColor& entry : systemColors) {
        if (name == QLatin1String(entry.name))
            return true;
    }
    for (const char* keyword : colorlessKeywords) {
        if (name == QLatin1String(keyword))
            return true;
    }
    return false;
}

// The colour names of the toolkit's colour class (the SVG colour keywords and "transparent").
QColor platformNamedColor(const QString& name)
{
    static const QHash<QString, QRgb> table = [] {
        QHash<QString, QRgb> names;
        for (const QString& colorName : QColor::colorNames())
            names.insert(colorName, QColor(colorName).rgba());
        return names;
    }();
    const auto it = table.constFind(name);
    return it == table.constEnd() ? QColor() : QColor::fromRgba(*it);
}

struct Argument {
    enum Kind { Number, Percentage, Comma, Other } kind = Other;
    double value = 0;
    bool integer = false;
};

// The arguments of a function: numbers, percentages and commas, white space between them.
bool readArguments(const QString& text, int from, int to, QVector<Argument>& arguments)
{
    int i = from;
    while (i < to) {
        const QChar c = text[i];
        if (isSpace(c)) {
            ++i;
            continue;
        }
        Argument argument;
        if (c == QLatin1Char(',')) {
            argument.kind = Argument::Comma;
            arguments.append(argument);
            ++i;
            continue;
        }
        const int start = i;
        if (c == QLatin1Char('+') || c == QLatin1Char('-'))
            ++i;
        int digits = 0;
        bool fraction = false;
        while (i < to && text[i].isDigit() && text[i].unicode() < 0x80) {
            ++i;
            ++digits;
        }
        if (i < to && text[i] == QLatin1Char('.')) {
            fraction = true;
            ++i;
            int fractionDigits = 0;
            while (i < to && text[i].isDigit() && text[i].unicode() < 0x80) {
                ++i;
                ++fractionDigits;
            }
            if (!fractionDigits)
                return false;
            digits += fractionDigits;
        }
        if (!digits)
            return false;
        argument.value = text.midRef(start, i - start).toDouble();
        argument.integer = !fraction;
        argument.kind = Argument::Number;
        if (i < to && text[i] == QLatin1Char('%')) {
            argument.kind = Argument::Percentage;
            ++i;
        } else if (i < to && (isNameChar(text[i]) || text[i] == QLatin1Char('.'))) {
            return false; // a dimension or a malformed number
        }
        arguments.append(argument);
    }
    return true;
}

// Values at even positions, commas between them.
bool hasShape(const QVector<Argument>& arguments, int values)
{
    if (arguments.size() != values * 2 - 1)
        return false;
    for (int i = 1; i < arguments.size(); i += 2) {
        if (arguments[i].kind != Argument::Comma)
            return false;
    }
    return true;
}

int clampComponent(int value)
{
    return qBound(0, value, 255);
}

int alphaFrom(const Argument& argument)
{
    return int(qBound(0.0, argument.value, 1.0) * 255);
}

QColor rgbColor(const QVector<Argument>& arguments, bool withAlpha)
{
    if (!hasShape(arguments, withAlpha ? 4 : 3))
        return QColor();
    const Argument::Kind kind = arguments[0].kind;
    int components[3];
    for (int i = 0; i < 3; ++i) {
        const Argument& argument = arguments[i * 2];
        if (argument.kind != kind)
            return QColor();
        if (kind == Argument::Percentage)
            components[i] = int(argument.value * 2.56);
        else if (kind == Argument::Number && argument.integer)
            components[i] = int(argument.value);
        else
            return QColor();
    }
    int alpha = 255;
    if (withAlpha) {
        if (arguments[6].kind != Argument::Number)
            return QColor();
        alpha = alphaFrom(arguments[6]);
    }
    return QColor(clampComponent(components[0]), clampComponent(components[1]), clampComponent(components[2]), alpha);
}

QColor hslColor(const QVector<Argument>& arguments, bool withAlpha)
{
    if (!hasShape(arguments, withAlpha ? 4 : 3))
        return QColor();
    if (arguments[0].kind != Argument::Number || !arguments[0].integer)
        return QColor();
    if (arguments[2].kind != Argument::Percentage || arguments[4].kind != Argument::Percentage)
        return QColor();
    int hueDegrees = int(std::fmod(arguments[0].value, 360.0));
    if (hueDegrees < 0)
        hueDegrees += 360;
    const double h = hueDegrees / 360.0;
    const double s = qBound(0.0, arguments[2].value, 100.0) / 100.0;
    const double l = qBound(0.0, arguments[4].value, 100.0) / 100.0;
    double a = 1.0;
    if (withAlpha) {
        if (arguments[6].kind != Argument::Number)
            return QColor();
        a = qBound(0.0, arguments[6].value, 1.0);
    }
    return QColor::fromRgba(orvel::hslToRgba(h, s, l, a));
}

} // namespace

QColor parseCanvasColorText(const QString& input)
{
    int from = 0;
    int to = input.size();
    while (from < to && isSpace(input[from]))
        ++from;
    while (to > from && isSpace(input[to - 1]))
        --to;
    if (from == to)
        return QColor();
    const QString text = input.mid(from, to - from);

    if (text[0] == QLatin1Char('#'))
        return hexColor(text.mid(1));

    const int open = text.indexOf(QLatin1Char('('));
    if (open > 0) {
        const QString name = text.left(open).toLower();
        if (!isIdentifier(name) || !text.endsWith(QLatin1Char(')')))
            return QColor();
        QVector<Argument> arguments;
        if (!readArguments(text, open + 1, text.size() - 1, arguments))
            return QColor();
        if (name == QLatin1String("rgb"))
            return rgbColor(arguments, false);
        if (name == QLatin1String("rgba"))
            return rgbColor(arguments, true);
        if (name == QLatin1String("hsl"))
            return hslColor(arguments, false);
        if (name == QLatin1String("hsla"))
            return hslColor(arguments, true);
        return QColor();
    }

    if (!isIdentifier(text))
        return QColor();
    const QString name = text.toLower();
    if (isColorKeyword(name))
        return keywordColor(name);
    return platformNamedColor(name);
}

} // namespace DOM
