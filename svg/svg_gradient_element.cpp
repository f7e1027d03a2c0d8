/*
 * Turns SVG gradient markup into the settings of a paint server. Parsing stores base values on the
 * elements, and resource() makes the server for the element's kind on demand. A change to a
 * relevant attribute or to the children only invalidates that server; updatePaintServer() gathers
 * a fresh record with collectParameters() and hands it over through the setters. Gathering follows
 * the href chain from gradient to gradient, with flags in the record deciding which one supplies
 * each value. Lengths become numbers last, once the chain has settled the units.
 */
#include "svg/svg_gradient_element.h"

#include "core/named_attr_map_impl.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/render_svg_container.h"
#include "svg/render_svg_gradient_stop.h"
#include "svg/svg_document_support.h"

#include <QSet>

namespace Virel {

// The stop.

SVGStopElement::SVGStopElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledElement(tagName, document)
{
}

SVGStopElement::~SVGStopElement() = default;

orvel::RenderObject* SVGStopElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    // A null arena gives no renderer instead of an allocation outside the arena.
    return arena ? new (arena) RenderSVGGradientStop(this) : nullptr;
}

// Takes the offset alone; other attributes, those for style included, go on to the base class.
void SVGStopElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() != SVGNames::offsetAttr.id()) {
        SVGStyledElement::parseSVGAttribute(entry);
        return;
    }
    const DOM::DOMString text(entry->value());
    const QString value = text.string();
    // "50%" is 0.5; text that is no number gives 0. The value stays unclamped.
    float offset = 0;
    // The sign is cut off before the conversion: "25%" becomes "25", and 25 / 100 is 0.25.
    if (value.endsWith(QLatin1Char('%')))
        offset = DOM::DOMString(value.left(value.size() - 1)).toFloat() / 100;
    else
        offset = text.toFloat();
    setOffsetBaseValue(offset);
    // The offset is no style property: a new style, and with it a repaint of the gradient's
    // clients, comes only when the recalculation finds the style changed.
    setChanged();
}

// The gradient base.

SVGGradientElement::SVGGradientElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledElement(tagName, document)
    , m_gradientTransform(new SVGTransformList(&SVGNames::gradientTransformAttr))
{
    hearChildrenChanged();
}

// The header declares this destructor pure, which makes the class abstract, yet the destructors of
// the derived gradients still call it, so it needs a definition.
SVGGradientElement::~SVGGradientElement() = default;

// Each shared attribute ends in its own return, whether or not its text was recognised, so the
// base class does not see it. For gradientUnits and spreadMethod, unknown text leaves the stored
// base value as it was.
void SVGGradientElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    const DOM::DOMString value(entry->value());
    const QString text = value.string();
    if (entry->id() == SVGNames::gradientUnitsAttr.id()) {
        if (text == QLatin1String("userSpaceOnUse"))
            setGradientUnitsBaseValue(UserSpaceOnUse);
        else if (text == QLatin1String("objectBoundingBox"))
            setGradientUnitsBaseValue(ObjectBoundingBox);
        return;
    }
    // The existing list object is refilled in place and no setter is called, so whoever holds that
    // list sees the new transforms.
    if (entry->id() == SVGNames::gradientTransformAttr.id()) {
        // A list that fails to read is the identity, not the part read before the error.
        SVGTransformList* list = gradientTransformBaseValue().get();
        list->clearItems();
        if (!SVGTransformable::readTransformList(list, value))
            list->clearItems();
        return;
    }
    if (entry->id() == SVGNames::spreadMethodAttr.id()) {
        if (text == QLatin1String("reflect"))
            setSpreadMethodBaseValue(SVGPaintServerGradient::ReflectSpread);
        else if (text == QLatin1String("repeat"))
            setSpreadMethodBaseValue(SVGPaintServerGradient::RepeatSpread);
        else if (text == QLatin1String("pad"))
            setSpreadMethodBaseValue(SVGPaintServerGradient::PadSpread);
        return;
    }
    // The first handler that claims the attribute ends the search; the second is asked only when
    // the first declines.
    if (SVGURIReference::handleAttribute(entry) || SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGStyledElement::parseSVGAttribute(entry);
}

// The gradient is not drawn where it stands in the document, hence the hidden container; its
// colours reach the page through the paint server.
orvel::RenderObject* SVGGradientElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return arena ? new (arena) RenderSVGHiddenContainer(this) : nullptr;
}

// Marks the server stale without refilling it. Until resource() has made one there is nothing to
// mark, so callers need no check of their own.
void SVGGradientElement::invalidatePaintServer()
{
    if (m_paintServer)
        m_paintServer->invalidate();
}

// Covers the attributes that both kinds share. The geometry names are missing on purpose: the
// derived classes call this method first and then test their own.
void SVGGradientElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    SVGStyledElement::handleSVGAttributeChange(name);
    // Without a server nothing has been built from the old value, and the first refill reads the
    // current one.
    if (!m_paintServer)
        return;
    if (name == SVGNames::gradientUnitsAttr || name == SVGNames::gradientTransformAttr
        || name == SVGNames::spreadMethodAttr || SVGURIReference::ownsAttribute(name)
        || SVGExternalResourcesRequired::ownsAttribute(name) || ownsAttribute(name))
        invalidatePaintServer();
}

// The server's stops come from the child elements, so a change among the children can make them
// outdated.
void SVGGradientElement::childrenChanged()
{
    SVGStyledElement::childrenChanged();
    invalidatePaintServer();
}

// The virtual paintServerType() picks the class, and the casts in both updatePaintServer() methods
// rely on that match. As it is pure virtual in this class, neither the constructor nor the
// destructor here may call resource().
SVGResource* SVGGradientElement::resource()
{
    if (!m_paintServer) {
        if (paintServerType() == SVGPaintServer::LinearGradientKind)
            m_paintServer = VirelBase::RefPtr<SVGPaintServerGradient>(new SVGPaintServerLinearGradient(this));
        else
            m_paintServer = VirelBase::RefPtr<SVGPaintServerGradient>(new SVGPaintServerRadialGradient(this));
    }
    return m_paintServer.get();
}

VirelBase::Vector<GradientStop> SVGGradientElement::collectStops() const
{
    VirelBase::Vector<GradientStop> stops;
    for (DOM::NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        // Each check makes the cast after it valid: text and comment nodes drop out here, and SVG
        // children that are not stops at the next check.
        if (!child->isElementNode() || !child->isSVGElement())
            continue;
        auto* element = static_cast<SVGElement*>(static_cast<DOM::ElementImpl*>(child));
        if (!element->isStopKind())
            continue;
        auto* stop = static_cast<SVGStopElement*>(element);
        // A stop that is not attached has no style to take its colour from.
        orvel::RenderStyle* style = stop->resolvedStyle();
        if (!style)
            continue;
        const SVGStyleBlock& svg = style->svgStyle();
        const QColor colour = svg.stopColor;
        // Opacity is scaled to 0..255 and int() later cuts the fraction: 0.5 gives 127.5, stored
        // as 127, and 1 gives 255. Any alpha in the stop colour itself is not used.
        const double alpha = double(svg.stopOpacity) * 255;
        GradientStop entry;
        entry.offset = stop->offset();
        // Out of range gives the invalid colour, as QColor's own constructor would, without its
        // warning.
        if (colour.isValid() && alpha >= 0 && alpha < 256)
            entry.colour = QColor(colour.red(), colour.green(), colour.blue(), int(alpha));
        // A stop with an invalid colour is still appended, so it counts when the chain decides
        // whose stops to use.
        stops.append(entry);
    }
    return stops;
}

// The attribute's presence is tested because the property holds a value even without it, and that
// default must not shut out a gradient further on. If A names B and only B has
// spreadMethod="reflect", A leaves the flag clear and B sets reflect; if neither has it, the
// record keeps pad.
void SVGGradientElement::collectCommonParameters(GradientParameters& parameters) const
{
    if (!parameters.spreadMethodSet && hasAttribute(DOM::DOMString("spreadMethod"))) {
        parameters.spreadMethod = spreadMethod();
        parameters.spreadMethodSet = true;
    }
    if (!parameters.boundingBoxModeSet && hasAttribute(DOM::DOMString("gradientUnits"))) {
        parameters.boundingBoxMode
            = getAttribute(SVGNames::gradientUnitsAttr).string() == QLatin1String("objectBoundingBox");
        parameters.boundingBoxModeSet = true;
    }
    // The list is reduced to one matrix. A nearer gradient's transform replaces one further on;
    // the two are not multiplied together.
    if (!parameters.gradientTransformSet && hasAttribute(DOM::DOMString("gradientTransform"))) {
        parameters.gradientTransform = gradientTransform()->collapseToSingleTransform().matrixValue();
        parameters.gradientTransformSet = true;
    }
    // Stops are taken as a whole from the first gradient that yields at least one, and are not
    // merged. If A has one stop and B, which it names, has three, the result is A's single stop;
    // if A has none, it is B's three.
    if (!parameters.stopsSet) {
        VirelBase::Vector<GradientStop> stops = collectStops();
        if (!stops.isEmpty()) {
            parameters.stops = stops;
            parameters.stopsSet = true;
        }
    }
}

// The href is this element's own, but the document is that of start, so the whole chain is
// resolved in one document. Null is the ordinary end of a chain: a missing document, an empty
// fragment, an unknown id or an element that is no gradient ends the walk, and what was gathered
// so far stands.
const SVGGradientElement* SVGGradientElement::referencedGradient(const SVGElement* start) const
{
    DOM::DocumentImpl* document = start->document();
    if (!document)
        return nullptr;
    // Only references into this document count: "other.svg#a" finds nothing.
    const DOM::DOMString id = SVGURIReference::fragmentTarget(href(), document);
    if (id.isEmpty())
        return nullptr;
    DOM::ElementImpl* found = document->getElementById(id);
    if (!found || !found->isSVGElement())
        return nullptr;
    auto* element = static_cast<SVGElement*>(found);
    return element->isGradientKind() ? static_cast<const SVGGradientElement*>(element) : nullptr;
}

// The linear gradient.

SVGLinearGradientElement::SVGLinearGradientElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGGradientElement(tagName, document)
    , m_x1(this, SVGLength::Width)
    , m_y1(this, SVGLength::Height)
    , m_x2(this, SVGLength::Width)
    , m_y2(this, SVGLength::Height)
{
    // Without an x2 attribute the gradient ends at the full width. defaultParameters() repeats the
    // 100%, because the walk reads x2() only where the attribute is present; the two must agree.
    setX2BaseValue(SVGLength(this, SVGLength::Width, DOM::DOMString("100%")));
}

// The axis given with each length matches the one in the constructor and in defaultParameters(),
// and has to stay the same in all three.
void SVGLinearGradientElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    const DOM::DOMString text(entry->value());
    if (entry->id() == SVGNames::x1Attr.id())
        setX1BaseValue(SVGLength(this, SVGLength::Width, text));
    else if (entry->id() == SVGNames::y1Attr.id())
        setY1BaseValue(SVGLength(this, SVGLength::Height, text));
    else if (entry->id() == SVGNames::x2Attr.id())
        setX2BaseValue(SVGLength(this, SVGLength::Width, text));
    else if (entry->id() == SVGNames::y2Attr.id())
        setY2BaseValue(SVGLength(this, SVGLength::Height, text));
    else
        SVGGradientElement::parseSVGAttribute(entry);
}

// The base class deals with the shared attributes; this adds the end points. No test for a server
// is needed, since invalidatePaintServer() makes it.
void SVGLinearGradientElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    SVGGradientElement::handleSVGAttributeChange(name);
    if (name == SVGNames::x1Attr || name == SVGNames::y1Attr || name == SVGNames::x2Attr || name == SVGNames::y2Attr)
        invalidatePaintServer();
}

namespace {

// Walks a gradient and those its href names in turn: every one gives the common values the record
// still lacks, those of the start's own kind their geometry through takeGeometry. False for a cycle,
// a gradient naming itself included, which gives nothing at all.
template <typename Parameters, typename TakeGeometry>
bool walkReferenceChain(
    const SVGGradientElement* start, Parameters& parameters, int kind, const TakeGeometry& takeGeometry)
{
    // Holds the gradients already read. For A to B and back to A, the walk reads A and B, then
    // finds A in the set and gives up.
    QSet<const SVGGradientElement*> visited;
    const SVGGradientElement* current = start;
    // The start is passed in by its own collectParameters(), so its kind is known to match.
    bool geometry = true;
    while (current) {
        current->collectCommonParameters(parameters);
        if (geometry)
            takeGeometry(current);
        // Inserted before the lookup below, so that a gradient whose href names itself is caught
        // in the first round.
        visited.insert(current);
        const SVGGradientElement* next = current->referencedGradient(start);
        if (!next)
            return true;
        // The record is already partly filled at this point, so the caller must discard it.
        if (visited.contains(next))
            return false;
        // Judged afresh for each gradient, since takeGeometry casts to the start's class. In a
        // chain of linear, radial, linear, the first and third give geometry and the second only
        // common values.
        geometry = next->paintServerType() == kind;
        current = next;
    }
    return true;
}

// A geometry value from the first gradient of the chain that sets its attribute.
template <typename Read>
void takeIfFirst(const SVGGradientElement* gradient, const char* name, SVGLength& value, bool& taken, const Read& read)
{
    // Presence decides, not the value: x1="0" on a near gradient beats x1="20%" further on. read()
    // runs only for the winner, and the flag keeps later gradients out.
    if (!taken && gradient->hasAttribute(DOM::DOMString(name))) {
        value = read();
        taken = true;
    }
}

} // namespace

// The starting values, with the flags left clear so that the chain can still replace them. For a
// cycle this is also the whole result.
LinearGradientParameters SVGLinearGradientElement::defaultParameters() const
{
    LinearGradientParameters parameters;
    parameters.x1 = SVGLength(this, SVGLength::Width);
    parameters.y1 = SVGLength(this, SVGLength::Height);
    parameters.x2 = SVGLength(this, SVGLength::Width, DOM::DOMString("100%"));
    parameters.y2 = SVGLength(this, SVGLength::Height);
    return parameters;
}

LinearGradientParameters SVGLinearGradientElement::collectParameters() const
{
    LinearGradientParameters parameters = defaultParameters();
    const bool walked = walkReferenceChain(
        this, parameters, SVGPaintServer::LinearGradientKind, [&parameters](const SVGGradientElement* current) {
            // The cast holds because walkReferenceChain() calls this only for gradients of the
            // linear kind.
            auto* linear = static_cast<const SVGLinearGradientElement*>(current);
            takeIfFirst(linear, "x1", parameters.x1, parameters.x1Set, [linear] { return linear->x1(); });
            takeIfFirst(linear, "y1", parameters.y1, parameters.y1Set, [linear] { return linear->y1(); });
            takeIfFirst(linear, "x2", parameters.x2, parameters.x2Set, [linear] { return linear->x2(); });
            takeIfFirst(linear, "y2", parameters.y2, parameters.y2Set, [linear] { return linear->y2(); });
        });
    return walked ? parameters : defaultParameters();
}

void SVGLinearGradientElement::updatePaintServer()
{
    auto* server = static_cast<SVGPaintServerLinearGradient*>(paintServer());
    // There is no server until resource() has been called, and this method does not make one.
    if (!server)
        return;
    const LinearGradientParameters parameters = collectParameters();
    // A second reference keeps the server alive until the last setter has returned, even if the
    // element's own were released meanwhile.
    VirelBase::RefPtr<SVGPaintServerGradient> hold(server);
    // No stops, a cycle included, paints nothing: the server must not keep stops from before.
    server->setStops(parameters.stops);
    // The other settings keep their former values here; the next refill that has stops sets them
    // all again.
    if (parameters.stops.isEmpty())
        return;
    server->setBoundingBoxUnits(parameters.boundingBoxMode);
    server->setSpreadMethod(parameters.spreadMethod);
    server->setGradientTransform(parameters.gradientTransform);
    // The lengths are resolved with the units the whole walk arrived at. In bounding-box units
    // x2="25%" and x2="0.25" both give 0.25.
    server->setStart(FloatPoint(float(parameters.resolve(parameters.x1)), float(parameters.resolve(parameters.y1))));
    server->setEnd(FloatPoint(float(parameters.resolve(parameters.x2)), float(parameters.resolve(parameters.y2))));
}

// The radial gradient.

SVGRadialGradientElement::SVGRadialGradientElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGGradientElement(tagName, document)
    , m_cx(this, SVGLength::Width)
    , m_cy(this, SVGLength::Height)
    , m_r(this, SVGLength::Other)
    , m_fx(this, SVGLength::Width)
    , m_fy(this, SVGLength::Height)
{
    // Centre and radius start at 50%. The focal point gets no such default, since
    // collectParameters() fills a missing coordinate from the centre.
    setCxBaseValue(SVGLength(this, SVGLength::Width, DOM::DOMString("50%")));
    setCyBaseValue(SVGLength(this, SVGLength::Height, DOM::DOMString("50%")));
    setRBaseValue(SVGLength(this, SVGLength::Other, DOM::DOMString("50%")));
}

void SVGRadialGradientElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    const DOM::DOMString text(entry->value());
    if (entry->id() == SVGNames::cxAttr.id()) {
        setCxBaseValue(SVGLength(this, SVGLength::Width, text));
    } else if (entry->id() == SVGNames::cyAttr.id()) {
        setCyBaseValue(SVGLength(this, SVGLength::Height, text));
    } else if (entry->id() == SVGNames::rAttr.id()) {
        // The radius belongs to neither axis, hence the Other mode, as in the constructor and
        // defaultParameters().
        setRBaseValue(SVGLength(this, SVGLength::Other, text));
        // Reported and kept; the support object drops the text.
        if (r().value() < 0) {
            if (SVGDocumentSupport* support = documentSupport())
                support->reportElementError(
                    QStringLiteral("A negative value for radial gradient radius <r> is not allowed"));
        }
    } else if (entry->id() == SVGNames::fxAttr.id()) {
        setFxBaseValue(SVGLength(this, SVGLength::Width, text));
    } else if (entry->id() == SVGNames::fyAttr.id()) {
        setFyBaseValue(SVGLength(this, SVGLength::Height, text));
    } else {
        SVGGradientElement::parseSVGAttribute(entry);
    }
}

// Adds the centre, focal point and radius to the attributes that the base class watches.
void SVGRadialGradientElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    SVGGradientElement::handleSVGAttributeChange(name);
    if (name == SVGNames::cxAttr || name == SVGNames::cyAttr || name == SVGNames::fxAttr || name == SVGNames::fyAttr
        || name == SVGNames::rAttr)
        invalidatePaintServer();
}

RadialGradientParameters SVGRadialGradientElement::defaultParameters() const
{
    RadialGradientParameters parameters;
    parameters.cx = SVGLength(this, SVGLength::Width, DOM::DOMString("50%"));
    parameters.cy = SVGLength(this, SVGLength::Height, DOM::DOMString("50%"));
    parameters.r = SVGLength(this, SVGLength::Other, DOM::DOMString("50%"));
    // Placeholders for the focal point: collectParameters() overwrites them from the chain or from
    // the centre, unless the chain is a cycle.
    parameters.fx = SVGLength(this, SVGLength::Width);
    parameters.fy = SVGLength(this, SVGLength::Height);
    return parameters;
}

RadialGradientParameters SVGRadialGradientElement::collectParameters() const
{
    RadialGradientParameters parameters = defaultParameters();
    const bool walked = walkReferenceChain(
        this, parameters, SVGPaintServer::RadialGradientKind, [&parameters](const SVGGradientElement* current) {
            auto* radial = static_cast<const SVGRadialGradientElement*>(current);
            takeIfFirst(radial, "cx", parameters.cx, parameters.cxSet, [radial] { return radial->cx(); });
            takeIfFirst(radial, "cy", parameters.cy, parameters.cySet, [radial] { return radial->cy(); });
            takeIfFirst(radial, "r", parameters.r, parameters.rSet, [radial] { return radial->r(); });
            takeIfFirst(radial, "fx", parameters.fx, parameters.fxSet, [radial] { return radial->fx(); });
            takeIfFirst(radial, "fy", parameters.fy, parameters.fySet, [radial] { return radial->fy(); });
        });
    // A cycle leaves before the focal point is filled in. That record has no stops, so
    // updatePaintServer() returns before it reads the lengths.
    if (!walked)
        return defaultParameters();
    // A focal point not given anywhere on the chain is the centre, wherever that came from.
    if (!parameters.fxSet) {
        // This has to wait for the end of the walk: copied earlier, the centre could hide an fx
        // that a later gradient supplies.
        parameters.fx = parameters.cx;
        parameters.fxSet = true;
    }
    // Each coordinate is decided by itself. With cx="30%" on the start and only fx="10%" further
    // on, the focal point is 10% across and takes its height from cy, 50% by default.
    if (!parameters.fySet) {
        parameters.fy = parameters.cy;
        parameters.fySet = true;
    }
    return parameters;
}

// Works in the same order as the linear version: record first, then stops, then the rest only if
// there are stops to paint.
void SVGRadialGradientElement::updatePaintServer()
{
    auto* server = static_cast<SVGPaintServerRadialGradient*>(paintServer());
    if (!server)
        return;
    const RadialGradientParameters parameters = collectParameters();
    VirelBase::RefPtr<SVGPaintServerGradient> hold(server);
    // No stops, a cycle included, paints nothing: the server must not keep stops from before.
    server->setStops(parameters.stops);
    if (parameters.stops.isEmpty())
        return;
    server->setBoundingBoxUnits(parameters.boundingBoxMode);
    server->setSpreadMethod(parameters.spreadMethod);
    server->setGradientTransform(parameters.gradientTransform);
    server->setCentre(FloatPoint(float(parameters.resolve(parameters.cx)), float(parameters.resolve(parameters.cy))));
    server->setFocalPoint(
        FloatPoint(float(parameters.resolve(parameters.fx)), float(parameters.resolve(parameters.fy))));
    // With the default r of 50% and bounding-box units, the radius handed over is 0.5.
    server->setRadius(float(parameters.resolve(parameters.r)));
}

} // namespace Virel
