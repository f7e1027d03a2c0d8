/*
 * Parses SVG lengths, converts them between units and splits attribute texts into lists of
 * strings, numbers or lengths. A length keeps its number in the unit it was written in, and
 * value() works out user units on each call. Percentages then look up the viewport through the
 * element's ancestors, and em and ex lengths read the element's style, so the result can change
 * while the length does not. The list parsers stop at the first item they cannot read and keep
 * those before it.
 */
#include "svg/svg_length.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "rendering/font.h"
#include "rendering/render_object.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/svg_element.h"
#include "svg/svg_names.h"
#include "svg/svg_number_parser.h"
#include "view/orvel_view.h"

#include <cmath>
#include <cstring>

namespace Virel {

namespace {

// Far beyond any real nesting; guards the width and height of svg elements that refer to their
// ancestors' in turn.
constexpr int maxViewportDepth = 256;

bool endsWith(const QChar* start, const QChar* end, const char* suffix)
{
    const int length = int(std::strlen(suffix));
    // Without this test a text shorter than the suffix would be read before its start.
    if (end - start < length)
        return false;
    for (int i = 0; i < length; ++i) {
        if (end[i - length].unicode() != ushort(suffix[i]))
            return false;
    }
    return true;
}

// The kind tests decide, so that an element of another class in the SVG namespace is not taken
// for an svg element.
const SVGElement* asSVGElement(const DOM::NodeImpl* node)
{
    return node && node->isElementNode() && node->isSVGElement() ? static_cast<const SVGElement*>(node) : nullptr;
}

// Declared early because the helpers call each other in a circle: the percentage needs the
// reference size, that needs an ancestor's viewport size, and an ancestor's own width may be a
// percentage again.
float resolvePercentage(const SVGElement* context, int mode, float fraction, int depth);

// The size an svg element shows its content at: its viewBox when it has one, else its own width
// and height ("100%" when absent).
void svgViewportSize(const SVGElement* svg, float& width, float& height, int depth)
{
    // A viewBox the element refused leaves it all zero, as if it had none.
    const FloatRect viewBox = svg->viewBox();
    if (!svg->getAttribute(SVGNames::viewBoxAttr).isNull() && (viewBox.width() != 0 || viewBox.height() != 0)) {
        width = float(viewBox.width());
        height = float(viewBox.height());
        return;
    }
    const auto resolved = [&](const char* name, int mode) {
        SVGLength length(svg, mode);
        // An absent attribute and one that does not parse both end up as 100%.
        if (!length.parseText(svg->getAttribute(DOM::DOMString(name))))
            length.setRawValueAndUnit(SVGLength::Percentage, 100);
        // Percentages are resolved here and not through value(), which would start again at depth
        // 0, so the limit on nesting would never be reached.
        if (length.unitType() == SVGLength::Percentage)
            return resolvePercentage(svg, mode, length.rawValue() / 100, depth + 1);
        return length.value();
    };
    width = resolved("width", SVGLength::Width);
    height = resolved("height", SVGLength::Height);
}

void referenceSize(const SVGElement* element, float& width, float& height, int depth)
{
    width = height = 0;
    // Past the depth limit the size stays 0, which ends the recursion and makes the percentages
    // that depend on it 0.
    if (!element || depth > maxViewportDepth)
        return;
    DOM::DocumentImpl* document = element->document();
    // The document's root element is measured against the visible part of the view. Without a view
    // the size stays 0, and no ancestors are searched.
    if (document && document->documentElement() == element) {
        if (OrvelView* view = document->view()) {
            width = float(view->visibleWidth());
            height = float(view->visibleHeight());
        }
        return;
    }
    // An instance of a use element reaches its viewport through the use: the shadow tree's root
    // has no parent of its own.
    for (const SVGElement* ancestor = asSVGElement(element->parentOrShadowParent()); ancestor;
         ancestor = asSVGElement(ancestor->parentOrShadowParent())) {
        if (ancestor->isSVGSVGKind()) {
            svgViewportSize(ancestor, width, height, depth);
            return;
        }
    }
    // No svg ancestor was found. An element placed directly in non-SVG content is measured by its
    // own rendered box; without a parent or a renderer the size stays 0.
    DOM::NodeImpl* parent = element->parentNode();
    if (!parent || parent->isSVGElement() || !element->renderer())
        return;
    width = float(element->renderer()->boxWidth());
    height = float(element->renderer()->boxHeight());
}

float resolvePercentage(const SVGElement* context, int mode, float fraction, int depth)
{
    if (!context)
        return 0;
    float w = 0;
    float h = 0;
    referenceSize(context, w, h, depth);
    switch (mode) {
    case SVGLength::Width:
        return w * fraction;
    case SVGLength::Height:
        return h * fraction;
    case SVGLength::Other:
        // Lengths that are neither horizontal nor vertical use the diagonal divided by the square
        // root of 2. For 300 by 400 the diagonal is 500, so 50% gives about 176.8. In a square
        // viewport this equals the same share of one side.
        return std::sqrt(w * w + h * h) * fraction / 1.4142135f;
    default:
        return 0;
    }
}

// The font size and x-height of the element's computed style, in user units: what em and ex
// lengths are measured in. Without a style (an element that is not attached) both are 0.
float fontSizeOf(const SVGElement* element)
{
    orvel::RenderStyle* style = element ? const_cast<SVGElement*>(element)->resolvedStyle() : nullptr;
    return style ? style->svgStyle().fontSizeOr(style->fontData().pixelSize) : 0;
}

float xHeightOf(const SVGElement* element)
{
    orvel::RenderStyle* style = element ? const_cast<SVGElement*>(element)->resolvedStyle() : nullptr;
    if (!style)
        return 0;
    const float size = style->svgStyle().fontSizeOr(style->fontData().pixelSize);
    // The font's own share of an em; one that tells no x-height is taken to have half an em.
    const orvel::Font* font = style->fontData().sharedFont();
    // At a size of 20, a font with an x-height of 8 at 16 pixels gives 10. The pixelSize test also
    // prevents a division by zero.
    if (font && font->xHeight > 0 && font->pixelSize > 0)
        return size * float(font->xHeight) / float(font->pixelSize);
    return size / 2;
}

} // namespace

void viewportSizeFor(const SVGElement* element, float& width, float& height)
{
    referenceSize(element, width, height, 0);
}

// The mode is stored above the low four bits, which are left to the unit. A text that does not
// parse leaves the unit at Number.
SVGLength::SVGLength(const SVGElement* context, int mode, const DOM::DOMString& text)
    : m_unitWord(Number | (quint32(mode) << 4))
    , m_context(context)
{
    parseText(text);
}

bool SVGLength::parseText(const DOM::DOMString& text)
{
    if (text.isEmpty())
        return false;
    const QChar* start = text.unicode();
    const QChar* end = start + text.length();
    const QChar* cursor = start;
    float number = 0;
    if (!readNumber(cursor, end, number, false))
        return false;
    int unit = Number;
    if (endsWith(start, end, "%"))
        unit = Percentage;
    else if (endsWith(start, end, "em"))
        unit = Ems;
    else if (endsWith(start, end, "ex"))
        unit = Exs;
    else if (endsWith(start, end, "px"))
        unit = Px;
    else if (endsWith(start, end, "cm"))
        unit = Cm;
    else if (endsWith(start, end, "mm"))
        unit = Mm;
    else if (endsWith(start, end, "in"))
        unit = In;
    else if (endsWith(start, end, "pt"))
        unit = Pt;
    else if (endsWith(start, end, "pc"))
        unit = Pc;
    // Characters after the number are allowed only with a known unit, so "12abc" is refused.
    if (unit == Number && cursor != end)
        return false;
    // Unit and number are written only after every check has passed, so a failed parse leaves the
    // earlier length as it was.
    setUnitType(unit);
    m_value = number;
    return true;
}

float SVGLength::value() const
{
    // Absolute units go through the inch, which is 96 user units: 2.54cm, 25.4mm, 72pt and 6pc
    // each give 96.
    switch (unitType()) {
    case Number:
    case Px:
        return m_value;
    case Cm:
        return m_value / 2.54f * 96.0f;
    case Mm:
        return m_value / 25.4f * 96.0f;
    case In:
        return m_value * 96.0f;
    case Pt:
        return m_value / 72.0f * 96.0f;
    case Pc:
        return m_value / 6.0f * 96.0f;
    case Percentage:
        return resolvePercentage(m_context, mode(), m_value / 100.0f, 0);
    case Ems:
        return m_value * fontSizeOf(m_context);
    case Exs:
        return m_value * xHeightOf(m_context);
    default:
        return 0;
    }
}

// Reverses value() for the absolute units: 48 user units are stored as 1.27 in a cm length and as
// 36 in a pt length.
void SVGLength::setUserValue(float value)
{
    switch (unitType()) {
    case Number:
    case Px:
        m_value = value;
        break;
    case Cm:
        m_value = value * 2.54f / 96.0f;
        break;
    case Mm:
        m_value = value * 25.4f / 96.0f;
        break;
    case In:
        m_value = value / 96.0f;
        break;
    case Pt:
        m_value = value * 72.0f / 96.0f;
        break;
    case Pc:
        m_value = value * 6.0f / 96.0f;
        break;
    default:
        break;
    }
}

void SVGLength::setRawValueAndUnit(int unit, float value)
{
    setUnitType(unit);
    m_value = value;
}

void SVGLength::convertToUnit(int unit)
{
    // The user value has to be read before the unit changes, since value() interprets the stored
    // number by the current unit. Converting 1in to pt reads 96 and stores 72.
    const float user = value();
    setUnitType(unit);
    setUserValue(user);
}

void SVGStringList::reset(const DOM::DOMString& text)
{
    parseDelimited(text, QLatin1Char(' '));
    // After a reset the list has at least one item, the empty string if the text gave none.
    if (!itemCount())
        appendItem(DOM::DOMString(""));
}

void SVGStringList::parseDelimited(const DOM::DOMString& text, QChar delimiter)
{
    clearItems();
    if (text.isEmpty())
        return;
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.length();
    while (cursor < end) {
        const QChar* start = cursor;
        while (cursor < end && *cursor != delimiter && !isSVGSpace(*cursor))
            ++cursor;
        // An empty item ends the parse. With a comma as delimiter, "a , b" gives two items but
        // "a,,b" gives only "a", and a text that begins with a space gives none.
        if (cursor == start)
            return;
        if (!appendItem(DOM::DOMString(start, unsigned(cursor - start))))
            return;
        if (cursor == end)
            return;
        skipSVGSpaces(cursor, end);
        if (cursor < end && *cursor == delimiter) {
            ++cursor;
            skipSVGSpaces(cursor, end);
        }
    }
}

void SVGNumberList::parse(const DOM::DOMString& text)
{
    clearItems();
    if (text.isEmpty())
        return;
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.length();
    while (cursor < end) {
        float number = 0;
        // The loop skips no separators itself, so readNumber has to move the cursor past them. The
        // text "1 2 x 4" leaves 1 and 2 in the list.
        if (!readNumber(cursor, end, number, true) || !appendItem(number))
            return;
    }
}

void SVGLengthList::parse(const DOM::DOMString& text, const SVGElement* context, int mode)
{
    clearItems();
    if (text.isEmpty())
        return;
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.length();
    while (cursor < end) {
        const QChar* start = cursor;
        // Each item is cut out before it is parsed, because parseText looks for the unit at the
        // end of its text. "10px, 5%" is handed over as "10px" and "5%".
        while (cursor < end && !isSVGSpace(*cursor) && cursor->unicode() != ',')
            ++cursor;
        // Two commas in a row, or a separator at the very start, end the parse here.
        if (cursor == start)
            return;
        SVGLength length(context, mode);
        if (!length.parseText(DOM::DOMString(start, unsigned(cursor - start))) || !appendValue(length))
            return;
        skipSVGSpaces(cursor, end);
        if (cursor < end && cursor->unicode() == ',') {
            ++cursor;
            skipSVGSpaces(cursor, end);
        }
    }
}

} // namespace Virel
