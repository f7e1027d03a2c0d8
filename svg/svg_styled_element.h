#ifndef ORVEL_SVG_SVG_STYLED_ELEMENT_H
#define ORVEL_SVG_SVG_STYLED_ELEMENT_H

#include "svg/svg_animated_template.h"
#include "svg/svg_element.h"
#include "svg/svg_names.h"

namespace DOM {
class CSSStyleDeclarationImpl;
class CSSValueImpl;
} // namespace DOM

namespace Virel {

class SVGResource;

// What the style code may ask of any stylable SVG element.
class SVGStylable {
public:
    virtual ~SVGStylable() = default;
    virtual DOM::CSSStyleDeclarationImpl* inlineStyle() = 0;
    virtual DOM::CSSValueImpl* presentationAttributeValue(const DOM::DOMString& name) = 0;
};

// Base of the SVG elements that take part in styling and rendering. The presentation attributes
// ("fill", "stroke-width" ...) fill the element's presentational declaration, which ranks below the
// author's sheets; "style" fills the inline declaration, which ranks above them.
class SVGStyledElement : public SVGElement, public SVGStylable {
public:
    SVGStyledElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGStyledElement() override = 0;

    bool rendererIsNeeded(orvel::RenderStyle* style) override;
    // The element stops being a client of every resource with its renderer.
    void detach() override;
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    bool isStyledKind() const override { return true; }
    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;

    virtual bool acceptsMarkers() const { return false; }
    DOM::CSSValueImpl* presentationAttributeValue(const DOM::DOMString& name) override;
    DOM::CSSStyleDeclarationImpl* inlineStyle() override;
    virtual SVGResource* resource() { return nullptr; }
    virtual bool usesRelativeLengths() const { return true; }

    // The CSS property a presentation attribute stands for; 0 for any other name and for every
    // name in a namespace.
    static int cssPropertyIdForAttribute(const DOM::NameIdTriple& name);
    // The 58 presentation attribute names, in their table order.
    static const char* const* presentationAttributeNames(int* count);
    bool ownsAttribute(const DOM::NameIdTriple& name) const;

    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGStyledElement, DOM::DOMString, ClassName, className, m_className, SVGNames::classAttr, this)

protected:
    // The attribute's text as the property's value in the presentational declaration; null
    // removes it.
    void setPresentationAttribute(int propertyId, DOM::DOMStringImpl* value);

private:
    DOM::DOMString m_className;
};

} // namespace Virel

#endif
