#ifndef ORVEL_SVG_SVG_BASIC_SHAPES_H
#define ORVEL_SVG_SVG_BASIC_SHAPES_H

#include "svg/svg_external_resources_required.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_length.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_tests.h"

namespace Virel {

// What the four basic shapes share: the mix-ins, the forwarding of externalResourcesRequired and
// the layout mark after a change of an attribute some part of the element claims. Geometry comes
// from the subclass's lengths, read anew for every path.
class SVGBasicShapeElement : public SVGStyledTransformableElement,
                             public SVGTests,
                             public SVGLangSpace,
                             public SVGExternalResourcesRequired {
public:
    SVGBasicShapeElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGBasicShapeElement() override = 0;

    bool passesConditions() const override { return SVGTests::passesConditions(); }
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;
    SVGElement* hostElement() const override { return const_cast<SVGBasicShapeElement*>(this); }
    bool usesRelativeLengths() const override;

    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()

    using SVGStyledTransformableElement::handleAttribute;
    using SVGStyledTransformableElement::ownsAttribute;

protected:
    struct Geometry {
        const DOM::NameIdTriple* name;
        int mode;
        // Reported when the value is negative; null where a negative value is allowed.
        const char* negativeMessage;
    };
    // The geometry attributes in field order.
    virtual const Geometry* geometry(int& count) const = 0;
    // The current value and the base-value setter of the index-th geometry attribute.
    virtual SVGLength lengthAt(int index) const = 0;
    virtual void setLengthBaseValueAt(int index, const SVGLength& length) = 0;

    // The geometry attributes, then the mix-ins, then the transformable base.
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
};

class SVGRectElement : public SVGBasicShapeElement {
public:
    SVGRectElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    // A negative rx or ry counts as absent: the other radius serves for both, or the corners stay
    // square.
    VectorPath shapePath() const override;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGRectElement, SVGLength, X, x, m_x, SVGNames::xAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGRectElement, SVGLength, Y, y, m_y, SVGNames::yAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGRectElement, SVGLength, Width, width, m_width, SVGNames::widthAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGRectElement, SVGLength, Height, height, m_height, SVGNames::heightAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGRectElement, SVGLength, Rx, rx, m_rx, SVGNames::rxAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGRectElement, SVGLength, Ry, ry, m_ry, SVGNames::ryAttr, this)

protected:
    const Geometry* geometry(int& count) const override;
    SVGLength lengthAt(int index) const override;
    void setLengthBaseValueAt(int index, const SVGLength& length) override;

private:
    SVGLength m_x;
    SVGLength m_y;
    SVGLength m_width;
    SVGLength m_height;
    SVGLength m_rx;
    SVGLength m_ry;
};

class SVGCircleElement final : public SVGBasicShapeElement {
public:
    SVGCircleElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    VectorPath shapePath() const override;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGCircleElement, SVGLength, Cx, cx, m_cx, SVGNames::cxAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGCircleElement, SVGLength, Cy, cy, m_cy, SVGNames::cyAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGCircleElement, SVGLength, R, r, m_r, SVGNames::rAttr, this)

protected:
    const Geometry* geometry(int& count) const override;
    SVGLength lengthAt(int index) const override;
    void setLengthBaseValueAt(int index, const SVGLength& length) override;

private:
    SVGLength m_cx;
    SVGLength m_cy;
    SVGLength m_r;
};

class SVGEllipseElement final : public SVGBasicShapeElement {
public:
    SVGEllipseElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    // A missing radius is 0, not taken from the other one.
    VectorPath shapePath() const override;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGEllipseElement, SVGLength, Cx, cx, m_cx, SVGNames::cxAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGEllipseElement, SVGLength, Cy, cy, m_cy, SVGNames::cyAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGEllipseElement, SVGLength, Rx, rx, m_rx, SVGNames::rxAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGEllipseElement, SVGLength, Ry, ry, m_ry, SVGNames::ryAttr, this)

protected:
    const Geometry* geometry(int& count) const override;
    SVGLength lengthAt(int index) const override;
    void setLengthBaseValueAt(int index, const SVGLength& length) override;

private:
    SVGLength m_cx;
    SVGLength m_cy;
    SVGLength m_rx;
    SVGLength m_ry;
};

class SVGLineElement final : public SVGBasicShapeElement {
public:
    SVGLineElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);

    bool acceptsMarkers() const override { return true; }
    VectorPath shapePath() const override;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGLineElement, SVGLength, X1, x1, m_x1, SVGNames::x1Attr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGLineElement, SVGLength, Y1, y1, m_y1, SVGNames::y1Attr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGLineElement, SVGLength, X2, x2, m_x2, SVGNames::x2Attr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGLineElement, SVGLength, Y2, y2, m_y2, SVGNames::y2Attr, this)

protected:
    const Geometry* geometry(int& count) const override;
    SVGLength lengthAt(int index) const override;
    void setLengthBaseValueAt(int index, const SVGLength& length) override;

private:
    SVGLength m_x1;
    SVGLength m_y1;
    SVGLength m_x2;
    SVGLength m_y2;
};

} // namespace Virel

#endif
