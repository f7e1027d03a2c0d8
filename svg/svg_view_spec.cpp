/*
 * Parses the text forms of a view by moving a cursor over the characters and setting fields as it
 * goes. One zoom mode reader serves both the attribute and the "svgView(...)" form. In
 * readViewSpec each item reader has to leave the cursor on the item's closing parenthesis, which
 * the end of the loop checks and steps over.
 */
#include "svg/svg_view_spec.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/intern_table.h"
#include "core/named_attr_map_impl.h"
#include "svg/svg_element.h"
#include "svg/svg_names.h"
#include "svg/svg_number_parser.h"

namespace Virel {

namespace {

// The cursor comes by value, so after a match the caller advances its own by the word's length.
// The end is tested before each character, so a text shorter than the word fails without a read
// past it.
bool startsWith(const QChar* cursor, const QChar* end, const char* word)
{
    for (; *word; ++word, ++cursor) {
        if (cursor >= end || cursor->unicode() != ushort(*word))
            return false;
    }
    return true;
}

} // namespace

void SVGZoomAndPan::parseZoomAndPan(const DOM::DOMString& value)
{
    const QChar* cursor = value.unicode();
    readZoomAndPan(cursor, cursor + value.length());
}

// True means that the attribute belongs here, not that its value was understood.
bool SVGZoomAndPan::handleAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() != SVGNames::zoomAndPanAttr.id())
        return false;
    if (!entry->value())
        setZoomAndPanMode(Magnify);
    else
        parseZoomAndPan(DOM::DOMString(entry->value()));
    return true;
}

bool SVGZoomAndPan::ownsAttribute(const DOM::NameIdTriple& name)
{
    return name == SVGNames::zoomAndPanAttr;
}

bool SVGZoomAndPan::readZoomAndPan(const QChar*& cursor, const QChar* end)
{
    // Both words are seven code units long, so one length test and one advance serve either.
    if (end - cursor < 7)
        return false;
    if (startsWith(cursor, end, "disable"))
        setZoomAndPanMode(Disable);
    else if (startsWith(cursor, end, "magnify"))
        setZoomAndPanMode(Magnify);
    else
        return false;
    cursor += 7;
    return true;
}

SVGViewSpec::SVGViewSpec(SVGElement* owner)
    : m_transformList(new SVGTransformList(&SVGNames::transformAttr))
    , m_owner(owner)
{
}

SVGViewSpec::~SVGViewSpec() = default;

DOM::ElementImpl* SVGViewSpec::viewTargetElement() const
{
    if (!m_owner || m_viewTarget.isEmpty() || !m_owner->document())
        return nullptr;
    return m_owner->document()->getElementById(m_viewTarget);
}

void SVGViewSpec::setTransformText(const DOM::DOMString& text)
{
    // Cleared first: a second call must not stack its transforms onto the first one's.
    m_transformList->clearItems();
    const DOM::DOMString interned(DOM::internString(text.unicode(), text.length()));
    SVGTransformable::readTransformList(m_transformList.get(), interned);
}

void SVGViewSpec::setViewBoxText(const DOM::DOMString& text)
{
    const QChar* cursor = text.unicode();
    float x = 0;
    float y = 0;
    float width = 0;
    float height = 0;
    readViewBox(cursor, cursor + text.length(), x, y, width, height, false);
    setViewBoxBaseValue(FloatRect(x, y, width, height));
}

bool SVGViewSpec::setAspectRatioText(const DOM::DOMString& text)
{
    return preserveAspectRatioBaseValue()->readFrom(text, true);
}

bool SVGViewSpec::readViewSpec(const DOM::DOMString& text)
{
    // The shortest form that passes is "svgView()", nine code units; it sets nothing.
    if (text.length() < 9)
        return false;
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.length();
    if (!startsWith(cursor, end, "svgView("))
        return false;
    cursor += 8;
    for (;;) {
        if (cursor >= end)
            return false;
        // The item names begin with p, t, v or z, so a character outside this range cannot start
        // an item and ends the reading. Text after the closing parenthesis is not looked at.
        if (cursor->unicode() < 'p' || cursor->unicode() > 'z')
            return cursor->unicode() == ')';
        if (startsWith(cursor, end, "preserveAspectRatio(")) {
            cursor += 20;
            if (!preserveAspectRatioBaseValue()->readFrom(cursor, end, false))
                return false;
        } else if (startsWith(cursor, end, "transform(")) {
            cursor += 10;
            SVGTransformable::readTransformList(m_transformList.get(), cursor, end);
        } else if (startsWith(cursor, end, "viewBox(")) {
            cursor += 8;
            float x = 0;
            float y = 0;
            float width = 0;
            float height = 0;
            readViewBox(cursor, end, x, y, width, height, false);
            setViewBoxBaseValue(FloatRect(x, y, width, height));
        } else if (startsWith(cursor, end, "viewTarget(")) {
            cursor += 11;
            const QChar* start = cursor;
            while (cursor < end && cursor->unicode() != ')')
                ++cursor;
            if (cursor == end)
                return false;
            m_viewTarget = DOM::DOMString(start, unsigned(cursor - start));
        } else if (startsWith(cursor, end, "zoomAndPan(")) {
            cursor += 11;
            if (!readZoomAndPan(cursor, end))
                return false;
        } else {
            return false;
        }
        // In "svgView(zoomAndPan(disable))" the cursor goes from 8 to 19 past the item's name, to
        // 26 past the mode and to 27 below; the parenthesis there ends the loop with true.
        if (cursor >= end || cursor->unicode() != ')')
            return false;
        ++cursor;
        // The semicolon is optional, also after the last item, but a second one in a row makes the
        // next round fail.
        if (cursor < end && cursor->unicode() == ';')
            ++cursor;
        if (cursor >= end)
            return false;
    }
}

} // namespace Virel
