/*
 * Parses the geometry attributes of the rectangle, circle, ellipse and line, marks their renderers
 * for layout and builds their paths. The base class does the shared work without knowing the
 * shape: geometry() hands it a table of attributes, and an index into that table is what
 * lengthAt() and setLengthBaseValueAt() take. The three overrides of a shape must therefore keep
 * the same order. Parsing stores base lengths; shapePath() later resolves the current ones to
 * numbers, so a change needs no cached path updated here, just a layout mark.
 */
#include "svg/svg_basic_shapes.h"

#include "core/named_attr_map_impl.h"
#include "svg/render_path.h"
#include "svg/svg_document_support.h"

namespace Virel {

namespace {

// Lengths in these units depend on the viewport or the font, so their resolved value can change
// while the attribute stays the same.
bool isRelativeUnit(int unit)
{
    return unit == SVGLength::Percentage || unit == SVGLength::Ems || unit == SVGLength::Exs;
}

} // namespace

SVGBasicShapeElement::SVGBasicShapeElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledTransformableElement(tagName, document)
{
}

// Pure virtual in the class, which keeps it abstract, but still defined: the destructor of each
// shape calls it.
SVGBasicShapeElement::~SVGBasicShapeElement() = default;

void SVGBasicShapeElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    int count = 0;
    // Sets count as well as returning the rows, so it has to run before the loop.
    const Geometry* attributes = geometry(count);
    for (int i = 0; i < count; ++i) {
        if (entry->id() != attributes[i].name->id())
            continue;
        // A removed or unreadable length is 0 in user units.
        setLengthBaseValueAt(i, SVGLength(this, attributes[i].mode, DOM::DOMString(entry->value())));
        // The value stays as written; the report goes to the support object, which drops it.
        if (attributes[i].negativeMessage && lengthAt(i).value() < 0) {
            // Without a support object the negative length is still stored, just not reported.
            if (SVGDocumentSupport* support = documentSupport())
                support->reportElementError(QString::fromLatin1(attributes[i].negativeMessage));
        }
        // A matched geometry attribute ends here, negative or not; neither the mix-ins nor the
        // base class sees it.
        return;
    }
    // The first mix-in to claim the attribute stops the chain, and the base class gets what none
    // of them took.
    if (SVGTests::handleAttribute(entry) || SVGLangSpace::handleAttribute(entry)
        || SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGStyledTransformableElement::parseSVGAttribute(entry);
}

orvel::RenderObject* SVGBasicShapeElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    // The renderer lives in the arena's memory through placement new; with no arena there is no
    // renderer.
    return arena ? new (arena) RenderPath(this) : nullptr;
}

void SVGBasicShapeElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    // The base class hears of every change, even while the element has no renderer and the rest is
    // skipped.
    SVGStyledTransformableElement::handleSVGAttributeChange(name);
    if (!renderer())
        return;
    // The mix-ins have to be named because each has its own ownsAttribute(); the unqualified call
    // is the styled base's, chosen by the using declaration in the class.
    bool owned = SVGTests::ownsAttribute(name) || SVGLangSpace::ownsAttribute(name)
        || SVGExternalResourcesRequired::ownsAttribute(name) || ownsAttribute(name);
    int count = 0;
    const Geometry* attributes = geometry(count);
    // The table is searched only if nothing above claimed the name, and the search stops at the
    // first match.
    for (int i = 0; i < count && !owned; ++i)
        owned = name == *attributes[i].name;
    if (owned)
        markRendererForLayout();
}

// Judges the current lengths by unit, not by value: a rect with x="50%" answers true at index 0,
// one with plain numbers throughout answers false.
bool SVGBasicShapeElement::usesRelativeLengths() const
{
    int count = 0;
    // Called for the count alone; the rows are not needed.
    geometry(count);
    for (int i = 0; i < count; ++i) {
        if (isRelativeUnit(lengthAt(i).unitType()))
            return true;
    }
    return false;
}

// The rectangle.

SVGRectElement::SVGRectElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGBasicShapeElement(tagName, document)
    , m_x(this, SVGLength::Width)
    , m_y(this, SVGLength::Height)
    , m_width(this, SVGLength::Width)
    , m_height(this, SVGLength::Height)
    , m_rx(this, SVGLength::Width)
    , m_ry(this, SVGLength::Height)
{
}

// The rows put rx and ry before width and height, unlike the member declarations, so width is
// index 4 and height 5. The two switches below follow the rows.
const SVGBasicShapeElement::Geometry* SVGRectElement::geometry(int& count) const
{
    // Static, so the returned pointer outlives the call. Rows hold the addresses of the shared
    // attribute names, not copies.
    static const Geometry table[] = {
        {&SVGNames::xAttr, SVGLength::Width, nullptr},
        {&SVGNames::yAttr, SVGLength::Height, nullptr},
        {&SVGNames::rxAttr, SVGLength::Width, "A negative value for rect <rx> is not allowed"},
        {&SVGNames::ryAttr, SVGLength::Height, "A negative value for rect <ry> is not allowed"},
        {&SVGNames::widthAttr, SVGLength::Width, "A negative value for rect <width> is not allowed"},
        {&SVGNames::heightAttr, SVGLength::Height, "A negative value for rect <height> is not allowed"},
    };
    // Must equal the number of rows: a larger count would send the callers' loops past the table,
    // a smaller one would leave the last attributes unparsed.
    count = 6;
    return table;
}

SVGLength SVGRectElement::lengthAt(int index) const
{
    switch (index) {
    case 0:
        return x();
    case 1:
        return y();
    case 2:
        return rx();
    case 3:
        return ry();
    case 4:
        return width();
    // Index 5, and any index outside the table, ends up at the height.
    default:
        return height();
    }
}

void SVGRectElement::setLengthBaseValueAt(int index, const SVGLength& length)
{
    switch (index) {
    case 0:
        setXBaseValue(length);
        break;
    case 1:
        setYBaseValue(length);
        break;
    case 2:
        setRxBaseValue(length);
        break;
    case 3:
        setRyBaseValue(length);
        break;
    case 4:
        setWidthBaseValue(length);
        break;
    default:
        setHeightBaseValue(length);
        break;
    }
}

VectorPath SVGRectElement::shapePath() const
{
    const FloatRect rect(x().value(), y().value(), width().value(), height().value());
    const float horizontal = rx().value();
    const float vertical = ry().value();
    // Presence decides, not the value: an unreadable radius is there, with the value 0. A negative
    // one is not.
    const bool hasRx = hasAttribute(DOM::DOMString("rx")) && horizontal >= 0;
    const bool hasRy = hasAttribute(DOM::DOMString("ry")) && vertical >= 0;
    if (!hasRx && !hasRy)
        return VectorPath::makeRect(rect);
    // At least one radius is present here, so the fallback picks a usable one. With rx="10" and
    // ry="-5" both radii become 10; with rx="0" and ry="5" both count as present and stay 0 and 5.
    const float radiusX = hasRx ? horizontal : vertical;
    const float radiusY = hasRy ? vertical : horizontal;
    return VectorPath::makeRoundedRect(rect, FloatExtent(radiusX, radiusY));
}

// The circle.

SVGCircleElement::SVGCircleElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGBasicShapeElement(tagName, document)
    , m_cx(this, SVGLength::Width)
    , m_cy(this, SVGLength::Height)
    , m_r(this, SVGLength::Other)
{
}

const SVGBasicShapeElement::Geometry* SVGCircleElement::geometry(int& count) const
{
    // The radius belongs to neither axis, hence Other, the same mode the constructor gives m_r.
    static const Geometry table[] = {
        {&SVGNames::cxAttr, SVGLength::Width, nullptr},
        {&SVGNames::cyAttr, SVGLength::Height, nullptr},
        {&SVGNames::rAttr, SVGLength::Other, "A negative value for circle <r> is not allowed"},
    };
    count = 3;
    return table;
}

SVGLength SVGCircleElement::lengthAt(int index) const
{
    // Any index but 0 and 1 means the radius, here and in the setter.
    return index == 0 ? cx() : index == 1 ? cy() : r();
}

void SVGCircleElement::setLengthBaseValueAt(int index, const SVGLength& length)
{
    if (index == 0)
        setCxBaseValue(length);
    else if (index == 1)
        setCyBaseValue(length);
    else
        setRBaseValue(length);
}

VectorPath SVGCircleElement::shapePath() const
{
    return VectorPath::makeCircle(FloatPoint(cx().value(), cy().value()), r().value());
}

// The ellipse.

SVGEllipseElement::SVGEllipseElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGBasicShapeElement(tagName, document)
    , m_cx(this, SVGLength::Width)
    , m_cy(this, SVGLength::Height)
    , m_rx(this, SVGLength::Width)
    , m_ry(this, SVGLength::Height)
{
}

const SVGBasicShapeElement::Geometry* SVGEllipseElement::geometry(int& count) const
{
    // Same order as the switches below: centre first, then the radii at 2 and 3, which alone
    // report negative values.
    static const Geometry table[] = {
        {&SVGNames::cxAttr, SVGLength::Width, nullptr},
        {&SVGNames::cyAttr, SVGLength::Height, nullptr},
        {&SVGNames::rxAttr, SVGLength::Width, "A negative value for ellipse <rx> is not allowed"},
        {&SVGNames::ryAttr, SVGLength::Height, "A negative value for ellipse <ry> is not allowed"},
    };
    count = 4;
    return table;
}

SVGLength SVGEllipseElement::lengthAt(int index) const
{
    switch (index) {
    case 0:
        return cx();
    case 1:
        return cy();
    case 2:
        return rx();
    default:
        return ry();
    }
}

void SVGEllipseElement::setLengthBaseValueAt(int index, const SVGLength& length)
{
    switch (index) {
    case 0:
        setCxBaseValue(length);
        break;
    case 1:
        setCyBaseValue(length);
        break;
    case 2:
        setRxBaseValue(length);
        break;
    default:
        setRyBaseValue(length);
        break;
    }
}

VectorPath SVGEllipseElement::shapePath() const
{
    return VectorPath::makeEllipse(FloatPoint(cx().value(), cy().value()), rx().value(), ry().value());
}

// The line.

SVGLineElement::SVGLineElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGBasicShapeElement(tagName, document)
    , m_x1(this, SVGLength::Width)
    , m_y1(this, SVGLength::Height)
    , m_x2(this, SVGLength::Width)
    , m_y2(this, SVGLength::Height)
{
}

const SVGBasicShapeElement::Geometry* SVGLineElement::geometry(int& count) const
{
    // No row has a message, as end points may lie at negative coordinates. The modes alternate so
    // that a percentage resolves against the axis its coordinate lies on.
    static const Geometry table[] = {
        {&SVGNames::x1Attr, SVGLength::Width, nullptr},
        {&SVGNames::y1Attr, SVGLength::Height, nullptr},
        {&SVGNames::x2Attr, SVGLength::Width, nullptr},
        {&SVGNames::y2Attr, SVGLength::Height, nullptr},
    };
    count = 4;
    return table;
}

SVGLength SVGLineElement::lengthAt(int index) const
{
    switch (index) {
    case 0:
        return x1();
    case 1:
        return y1();
    case 2:
        return x2();
    default:
        return y2();
    }
}

void SVGLineElement::setLengthBaseValueAt(int index, const SVGLength& length)
{
    switch (index) {
    case 0:
        setX1BaseValue(length);
        break;
    case 1:
        setY1BaseValue(length);
        break;
    case 2:
        setX2BaseValue(length);
        break;
    default:
        setY2BaseValue(length);
        break;
    }
}

VectorPath SVGLineElement::shapePath() const
{
    // The order of the points counts: the path starts at (x1, y1), and lines accept markers, whose
    // start and end follow the path's direction.
    return VectorPath::makeLine(FloatPoint(x1().value(), y1().value()), FloatPoint(x2().value(), y2().value()));
}

} // namespace Virel
