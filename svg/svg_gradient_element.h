#ifndef ORVEL_SVG_SVG_GRADIENT_ELEMENT_H
#define ORVEL_SVG_SVG_GRADIENT_ELEMENT_H

#include "svg/affine_matrix.h"
#include "svg/svg_external_resources_required.h"
#include "svg/svg_length.h"
#include "svg/svg_paint_server.h"
#include "svg/svg_styled_element.h"
#include "svg/svg_transform.h"
#include "svg/svg_uri_reference.h"

namespace Virel {

// One colour stop: where it sits comes from "offset", its colour from the stop properties of its
// style. The offset is neither clamped nor ordered here.
class SVGStopElement final : public SVGStyledElement {
public:
    SVGStopElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGStopElement() override;

    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    bool isStopKind() const override { return true; }

    ORVEL_SVG_ANIMATED_PROPERTY(SVGStopElement, float, Offset, offset, m_offset, SVGNames::offsetAttr, this)

protected:
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;

private:
    float m_offset = 0;
};

// What a gradient hands its paint server, gathered along the "xlink:href" chain: a value counts as
// set once a gradient of the chain has the attribute, and the first one wins.
struct GradientParameters {
    int spreadMethod = SVGPaintServerGradient::PadSpread;
    bool boundingBoxMode = true;
    AffineMatrix gradientTransform;
    VirelBase::Vector<GradientStop> stops;
    bool spreadMethodSet : 1;
    bool boundingBoxModeSet : 1;
    bool gradientTransformSet : 1;
    bool stopsSet : 1;

    GradientParameters()
        : spreadMethodSet(false)
        , boundingBoxModeSet(false)
        , gradientTransformSet(false)
        , stopsSet(false)
    {
    }
    // A length of the chain as the server takes it: in bounding-box units a percentage is a
    // fraction and anything else its number; in user space the length in user units.
    double resolve(const SVGLength& length) const
    {
        return boundingBoxMode ? double(length.valueAsPercentage()) : double(length.value());
    }
};

// The geometry is kept as lengths until the walk is over, since the units that decide how a length
// reads may come from further down the chain.
struct LinearGradientParameters : GradientParameters {
    SVGLength x1, y1, x2, y2;
    bool x1Set = false, y1Set = false, x2Set = false, y2Set = false;
};

struct RadialGradientParameters : GradientParameters {
    SVGLength cx, cy, r, fx, fy;
    bool cxSet = false, cySet = false, rSet = false, fxSet = false, fySet = false;
};

// The base of "linearGradient" and "radialGradient": the attributes both share, the stops of the
// child stop elements and the paint server, which asks the element to refill it before every use.
class SVGGradientElement : public SVGStyledElement,
                           public SVGURIReference,
                           public SVGExternalResourcesRequired,
                           public SVGPaintServerGradient::Owner {
public:
    using TransformListRef = VirelBase::RefPtr<SVGTransformList>;
    enum Units { UserSpaceOnUse = 1, ObjectBoundingBox = 2 };

    SVGGradientElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGGradientElement() override = 0;

    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;
    void childrenChanged() override;
    SVGElement* hostElement() const override { return const_cast<SVGGradientElement*>(this); }
    bool isGradientKind() const override { return true; }

    // The paint server, made on the first call and kept for the element's life.
    SVGResource* resource() override;
    // SVGPaintServerGradient::LinearGradientKind or RadialGradientKind.
    virtual int paintServerType() const = 0;

    // The direct child stops in document order; a stop without a style (not attached) is skipped.
    VirelBase::Vector<GradientStop> collectStops() const;

    DOM::DOMString href() const override { return SVGURIReference::href(); }
    void setHref(const DOM::DOMString& value) override { SVGURIReference::setHref(value); }
    DOM::DOMString hrefBaseValue() const override { return SVGURIReference::hrefBaseValue(); }
    void setHrefBaseValue(const DOM::DOMString& value) override { SVGURIReference::setHrefBaseValue(value); }
    void saveHrefBaseValue() override { SVGURIReference::saveHrefBaseValue(); }
    void restoreHrefBaseValue() override { SVGURIReference::restoreHrefBaseValue(); }
    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()

    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGGradientElement, int, SpreadMethod, spreadMethod, m_spreadMethod, SVGNames::spreadMethodAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGGradientElement, int, GradientUnits, gradientUnits, m_gradientUnits, SVGNames::gradientUnitsAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGGradientElement, TransformListRef, GradientTransform, gradientTransform,
        m_gradientTransform, SVGNames::gradientTransformAttr, this)

    using SVGStyledElement::handleAttribute;
    using SVGStyledElement::ownsAttribute;

protected:
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    // Invalidates the paint server, when there is one.
    void invalidatePaintServer();
    SVGPaintServerGradient* paintServer() const { return m_paintServer.get(); }

public:
    // The shared part of the walk along the chain: the values this element has that the record
    // still lacks.
    void collectCommonParameters(GradientParameters& parameters) const;
    // The gradient the element's href names in the document of start, or null; only gradients
    // count.
    const SVGGradientElement* referencedGradient(const SVGElement* start) const;

private:
    VirelBase::RefPtr<SVGPaintServerGradient> m_paintServer;
    int m_spreadMethod = 0;
    int m_gradientUnits = ObjectBoundingBox;
    TransformListRef m_gradientTransform;
};

class SVGLinearGradientElement final : public SVGGradientElement {
public:
    SVGLinearGradientElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;
    int paintServerType() const override { return SVGPaintServer::LinearGradientKind; }
    void updatePaintServer() override;
    // Fresh for every setup; a cycle in the chain gives the default record, without stops.
    LinearGradientParameters collectParameters() const;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGLinearGradientElement, SVGLength, X1, x1, m_x1, SVGNames::x1Attr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGLinearGradientElement, SVGLength, Y1, y1, m_y1, SVGNames::y1Attr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGLinearGradientElement, SVGLength, X2, x2, m_x2, SVGNames::x2Attr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGLinearGradientElement, SVGLength, Y2, y2, m_y2, SVGNames::y2Attr, this)

protected:
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;

private:
    LinearGradientParameters defaultParameters() const;

    SVGLength m_x1;
    SVGLength m_y1;
    SVGLength m_x2;
    SVGLength m_y2;
};

class SVGRadialGradientElement final : public SVGGradientElement {
public:
    SVGRadialGradientElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;
    int paintServerType() const override { return SVGPaintServer::RadialGradientKind; }
    void updatePaintServer() override;
    // Fresh for every setup; a missing focal point takes the centre, found anywhere on the chain.
    RadialGradientParameters collectParameters() const;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGRadialGradientElement, SVGLength, Cx, cx, m_cx, SVGNames::cxAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGRadialGradientElement, SVGLength, Cy, cy, m_cy, SVGNames::cyAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGRadialGradientElement, SVGLength, R, r, m_r, SVGNames::rAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGRadialGradientElement, SVGLength, Fx, fx, m_fx, SVGNames::fxAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGRadialGradientElement, SVGLength, Fy, fy, m_fy, SVGNames::fyAttr, this)

protected:
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;

private:
    RadialGradientParameters defaultParameters() const;

    SVGLength m_cx;
    SVGLength m_cy;
    SVGLength m_r;
    SVGLength m_fx;
    SVGLength m_fy;
};

} // namespace Virel

#endif
