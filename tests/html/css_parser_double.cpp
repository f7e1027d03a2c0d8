/*
 * Turns the text of a CSS value or declaration list into value objects and merges them into a
 * style block, through a hook that is installed while an instance lives. Both parseValue() and
 * parseDeclaration() end in parse(), which picks one of three small grammars by property id.
 * parseDeclaration() cuts its text into name and value pairs and passes them to parseValue(), the
 * one place that changes the block.
 */
#include "css_parser_double.h"

#include "css/css_name_ids.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_value_impl.h"

#include <QColor>
#include <QRegularExpression>

using namespace DOM;

CSSParserDouble::CSSParserDouble()
    : m_previous(cssParserHook())
{
    setCSSParserHook(this);
}

// Puts back the hook found at construction. Of two nested instances the inner one must go first,
// or the hook is left pointing at a destroyed object.
CSSParserDouble::~CSSParserDouble()
{
    setCSSParserHook(m_previous);
}

namespace {

bool isColorProperty(int id)
{
    return id == CSS_PROP_COLOR || id == CSS_PROP_BACKGROUND_COLOR || id == CSS_PROP_BORDER_TOP_COLOR;
}

bool isLengthProperty(int id)
{
    return id == CSS_PROP_WIDTH || id == CSS_PROP_HEIGHT;
}

// Gives a new value object, or null when the text does not fit the property's grammar; on null the
// caller leaves the block untouched.
CSSValueImpl* parse(int propertyId, const QString& text, bool strict)
{
    const QString value = text.trimmed();
    if (isColorProperty(propertyId)) {
        static const QRegularExpression hex(QStringLiteral("^#([0-9a-fA-F]{3}|[0-9a-fA-F]{6})$"));
        // "#f00" matches and QColor widens it to ff0000; "#ff00" has four digits, matches neither
        // this nor a name below, and gives null.
        if (hex.match(value).hasMatch())
            return new CSSPrimitiveValueImpl(QColor(value).rgb());
        for (const char* name : {"red", "black", "blue", "white"}) {
            if (value.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return new CSSPrimitiveValueImpl(QColor(QLatin1String(name)).rgb());
        }
        return nullptr;
    }
    if (isLengthProperty(propertyId)) {
        static const QRegularExpression length(QStringLiteral("^(-?[0-9]+)(px|%)?$"));
        const QRegularExpressionMatch m = length.match(value);
        // Strict parsing refuses "12" because the unit group is empty; otherwise it passes and
        // becomes a CSS_NUMBER. "1.5px" never matches, as only whole numbers do.
        if (!m.hasMatch() || (strict && m.captured(2).isEmpty()))
            return nullptr;
        const double number = m.captured(1).toDouble();
        if (m.captured(2) == QLatin1String("%"))
            return new CSSPrimitiveValueImpl(number, CSSPrimitiveValueImpl::CSS_PERCENTAGE);
        if (m.captured(2).isEmpty())
            return new CSSPrimitiveValueImpl(number, CSSPrimitiveValueImpl::CSS_NUMBER);
        return new CSSPrimitiveValueImpl(number, CSSPrimitiveValueImpl::CSS_PX);
    }
    const QByteArray latin = value.toLower().toLatin1();
    const int valueId = lookupCSSValue(latin.constData(), unsigned(latin.size()));
    return valueId ? new CSSPrimitiveValueImpl(valueId) : nullptr;
}

} // namespace

bool CSSParserDouble::parseValue(
    CSSStyleDeclarationImpl* block, int propertyId, const DOMString& text, bool important, bool strict)
{
    CSSValueImpl* value = parse(propertyId, text.string(), strict);
    if (!value)
        return false;
    block->mergeParsedProperty(new CSSProperty(propertyId, value, important));
    return true;
}

bool CSSParserDouble::parseDeclaration(CSSStyleDeclarationImpl* block, const DOMString& text, bool strict)
{
    bool any = false;
    for (const QString& item : text.string().split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const int colon = item.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QByteArray name = item.left(colon).trimmed().toLower().toLatin1();
        const int propertyId = lookupCSSProperty(name.constData(), unsigned(name.size()));
        // One accepted item is enough for true: in "color: red; width: 5em" the colour is merged
        // and the width refused. The blank after the colon is trimmed in parse().
        if (propertyId && parseValue(block, propertyId, DOMString(item.mid(colon + 1)), false, strict))
            any = true;
    }
    return any;
}
