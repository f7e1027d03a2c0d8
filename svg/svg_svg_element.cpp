/*
 * Turns the svg element's attributes into a viewport and into the matrix that fits the viewBox to
 * it. Attribute text is parsed into lengths, and width and height also go to the presentational
 * style; the matrix and rectangle methods read those lengths at each call, using x and y just for
 * an svg inside another SVG element. While the current view is active, the view spec supplies the
 * viewBox and a further transform. The element registers with the document's support object while
 * it is in the document, and percentage sizes are measured against the document's view.
 */
#include "svg/svg_svg_element.h"

#include "core/document_impl.h"
#include "core/named_attr_map_impl.h"
#include "css/css_names.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "svg/render_svg_root.h"
#include "svg/svg_document_support.h"
#include "view/orvel_view.h"

namespace Virel {

SVGSVGElement::SVGSVGElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledLocatableElement(tagName, document)
    , m_x(this, SVGLength::Width)
    , m_y(this, SVGLength::Height)
    , m_width(this, SVGLength::Width)
    , m_height(this, SVGLength::Height)
{
    // Set before any attribute is parsed: an svg without width or height has 100% for both and so
    // counts as relative in usesRelativeLengths().
    setWidthBaseValue(SVGLength(this, SVGLength::Width, DOM::DOMString("100%")));
    setHeightBaseValue(SVGLength(this, SVGLength::Height, DOM::DOMString("100%")));
}

SVGSVGElement::~SVGSVGElement() = default;

bool SVGSVGElement::rendererIsNeeded(orvel::RenderStyle* style)
{
    // Named explicitly to pass over the override in SVGStyledElement.
    return DOM::NodeImpl::rendererIsNeeded(style);
}

orvel::RenderObject* SVGSVGElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return arena ? new (arena) RenderSVGRoot(this) : nullptr;
}

void SVGSVGElement::insertedIntoDocument()
{
    // Without a support object the registration is skipped; the base class is told of the
    // insertion either way.
    if (SVGDocumentSupport* support = documentSupport())
        support->registerRootElement(this);
    SVGStyledLocatableElement::insertedIntoDocument();
}

void SVGSVGElement::removedFromDocument()
{
    if (SVGDocumentSupport* support = documentSupport())
        support->unregisterRootElement(this);
    SVGStyledLocatableElement::removedFromDocument();
}

void SVGSVGElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    const quint32 id = entry->id();
    const DOM::DOMString text(entry->value());
    if (id == SVGNames::xAttr.id()) {
        setXBaseValue(SVGLength(this, SVGLength::Width, text));
    } else if (id == SVGNames::yAttr.id()) {
        setYBaseValue(SVGLength(this, SVGLength::Height, text));
    } else if (id == SVGNames::widthAttr.id() || id == SVGNames::heightAttr.id()) {
        const bool horizontal = id == SVGNames::widthAttr.id();
        // A removed size is 100% again; a negative one is kept as written, without a report.
        SVGLength length(this, horizontal ? SVGLength::Width : SVGLength::Height, DOM::DOMString("100%"));
        length.parseText(text);
        if (horizontal)
            setWidthBaseValue(length);
        else
            setHeightBaseValue(length);
        // Also the CSS size of the element's box, ranking below the author's sheets.
        setPresentationAttribute(horizontal ? DOM::CSS_PROP_WIDTH : DOM::CSS_PROP_HEIGHT, entry->value());
    } else if (!SVGTests::handleAttribute(entry) && !SVGLangSpace::handleAttribute(entry)
        && !SVGExternalResourcesRequired::handleAttribute(entry) && !SVGFitToViewBox::handleAttribute(entry)
        && !SVGZoomAndPan::handleAttribute(entry)) {
        // Reached when no mix-in took the attribute: the first handler that returns true ends the
        // chain, and the later ones do not see the entry.
        SVGStyledLocatableElement::parseSVGAttribute(entry);
    }
}

bool SVGSVGElement::usesRelativeLengths() const
{
    // One relative length is enough: width="200" with the height left at 100% gives true.
    for (const SVGLength& length : {x(), y(), width(), height()}) {
        const int unit = length.unitType();
        if (unit == SVGLength::Percentage || unit == SVGLength::Ems || unit == SVGLength::Exs)
            return true;
    }
    return false;
}

bool SVGSVGElement::parentIsSVGElement() const
{
    // An svg placed directly in the document or in HTML content has no SVG parent. It counts as
    // outermost, and currentMatrix() and viewportRect() then ignore its x and y.
    DOM::NodeImpl* parent = parentNode();
    return parent && parent->isElementNode() && parent->isSVGElement();
}

AffineMatrix SVGSVGElement::currentMatrix() const
{
    // No parent is asked for its matrix, so a climb that starts at a descendant ends at this
    // element.
    AffineMatrix matrix;
    if (parentIsSVGElement())
        matrix.translate(x().value(), y().value());
    if (getAttribute(SVGNames::viewBoxAttr).isNull())
        return matrix;
    return viewBoxTransform(width().value(), height().value()) * matrix;
}

AffineMatrix SVGSVGElement::viewBoxTransform(float viewWidth, float viewHeight) const
{
    // The box depends on the active view; the aspect ratio is the element's own in both cases.
    const FloatRect box = m_currentViewActive ? viewSpec()->viewBox() : viewBox();
    const AspectRatioRef ratio = preserveAspectRatio();
    // A box without width or height offers nothing to scale by. The identity is returned before
    // the view spec's transform is looked at.
    if (box.width() == 0 || box.height() == 0 || !ratio)
        return AffineMatrix();
    const AffineMatrix fitting
        = ratio->fittingMatrix(box.x(), box.y(), box.width(), box.height(), 0, 0, viewWidth, viewHeight);
    if (!m_currentViewActive)
        return fitting;
    return viewSpec()->transformList()->combinedTransform().matrixValue() * fitting;
}

DOM::DOMString SVGSVGElement::contentScriptType() const
{
    const DOM::DOMString type = DOM::ElementImpl::getAttribute(DOM::DOMString("contentScriptType"));
    return type.isNull() ? DOM::DOMString("text/ecmascript") : type;
}

void SVGSVGElement::setContentScriptType(const DOM::DOMString& type)
{
    // The error code is dropped here, so the caller does not learn of a failed change.
    int code = 0;
    setAttribute(DOM::DOMString("contentScriptType"), type, code);
}

DOM::DOMString SVGSVGElement::contentStyleType() const
{
    const DOM::DOMString type = DOM::ElementImpl::getAttribute(DOM::DOMString("contentStyleType"));
    return type.isNull() ? DOM::DOMString("text/css") : type;
}

void SVGSVGElement::setContentStyleType(const DOM::DOMString& type)
{
    int code = 0;
    setAttribute(DOM::DOMString("contentStyleType"), type, code);
}

FloatRect SVGSVGElement::viewportRect() const
{
    const bool nested = parentIsSVGElement();
    // Read once, so that the rectangle and the viewBox fitting work from the same size.
    const float w = width().value();
    const float h = height().value();
    const FloatRect rect(nested ? x().value() : 0, nested ? y().value() : 0, w, h);
    // The rectangle itself is mapped: mapping its size as a point would move it by the viewBox
    // origin.
    return viewBoxTransform(w, h).transformRect(rect);
}

bool SVGSVGElement::isEmbeddedOutermost() const
{
    if (parentIsSVGElement())
        return false;
    DOM::DocumentImpl* doc = document();
    // The part is looked up only when there is a view, so a document without one answers false. A
    // parent part means that the document is shown inside another.
    OrvelPart* part = doc && doc->view() ? doc->part() : nullptr;
    return part && part->parentPart();
}

QSize SVGSVGElement::hostViewSize() const
{
    DOM::DocumentImpl* doc = document();
    OrvelView* view = doc ? doc->view() : nullptr;
    // The fallback still gives percentages a base: without a view, a width of 50% comes to 150
    // pixels.
    return view ? QSize(view->visibleWidth(), view->visibleHeight()) : QSize(300, 150);
}

int SVGSVGElement::relativeWidthInPixels() const
{
    const SVGLength length = width();
    if (length.unitType() != SVGLength::Percentage)
        return 0;
    // The percentage arrives as a fraction: 50% of a view 800 pixels wide gives 400. A width of 0%
    // gives 0 as well, so callers cannot tell it from a width in another unit by the result.
    return saturatedInt(length.valueAsPercentage() * float(hostViewSize().width()));
}

int SVGSVGElement::relativeHeightInPixels() const
{
    const SVGLength length = height();
    if (length.unitType() != SVGLength::Percentage)
        return 0;
    return saturatedInt(length.valueAsPercentage() * float(hostViewSize().height()));
}

SVGViewSpec* SVGSVGElement::viewSpec() const
{
    // Built inside a const getter, hence the mutable member and the const_cast for the owner
    // pointer. The element owns the spec, which is destroyed with it.
    if (!m_viewSpec)
        m_viewSpec.reset(new SVGViewSpec(const_cast<SVGSVGElement*>(this)));
    return m_viewSpec.get();
}

void SVGSVGElement::setPanOffset(const FloatPoint& offset)
{
    m_panOffset = offset;
    DOM::DocumentImpl* doc = document();
    // Only an svg whose parent is the document itself asks for the repaint; a nested one, or one
    // in HTML content, just stores the offset.
    if (doc && parentNode() == doc && doc->renderer())
        doc->renderer()->invalidateDisplay(1);
}

bool SVGSVGElement::intersectsElement(const SVGElement* element, const FloatRect& rect) const
{
    Q_UNUSED(element);
    return rect.intersects(boundingBox());
}

bool SVGSVGElement::enclosesElement(const SVGElement* element, const FloatRect& rect) const
{
    Q_UNUSED(element);
    return rect.contains(boundingBox());
}

} // namespace Virel
