#ifndef ORVEL_SVG_SVG_ELEMENT_H
#define ORVEL_SVG_SVG_ELEMENT_H

#include "core/element_impl.h"
#include "core/name_id_triple.h"
#include "core/ref_ptr.h"
#include "svg/affine_matrix.h"
#include "svg/float_geometry.h"
#include "svg/svg_preserve_aspect_ratio.h"

namespace DOM {
class AttributeEntry;
}

namespace Virel {

class SVGDocumentSupport;

// Base of every SVG element class. It turns the element base's attribute hooks into
// parseSVGAttribute and handleSVGAttributeChange, makes listeners of "onclick" and "onload", sends
// the SVG load event when the parser closes the element, and declares what the shared SVG code asks
// of every element kind. Plain SVG elements get no renderer; styled ones decide for themselves.
class SVGElement : public DOM::ElementImpl {
public:
    SVGElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGElement() override = 0;

    const DOM::NameIdTriple& tagNameRecord() const { return m_tagName; }

    // Node and element operations.
    quint32 id() const override { return m_tagName.id(); }
    bool isSVGElement() const override { return true; }
    bool svgKindTest() const override { return m_shadowParent; }
    DOM::ElementImpl* svgCompanion() const override { return m_shadowParent; }
    void setShadowParent(DOM::ElementImpl* parent) { m_shadowParent = parent; }
    void close() override;
    bool rendererIsNeeded(orvel::RenderStyle* style) override;
    // Nothing is drawn by SVG element classes that have no renderer of their own yet.
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void handleAttribute(DOM::AttributeEntry* entry) override;
    void attributeIdChanged(quint32 id) override;
    bool childNeedsRenderer(DOM::NodeImpl* child) override;

    // What the shared SVG code asks of every element kind.
    virtual bool supportsFeature(const DOM::DOMString& feature, const DOM::DOMString& version) const;
    // An entry with a null value announces the attribute's removal: the attribute's default holds again.
    virtual void parseSVGAttribute(DOM::AttributeEntry* entry);
    virtual bool isStyledKind() const { return false; }
    virtual bool isTransformableKind() const { return false; }
    virtual bool isLocatableKind() const { return false; }
    virtual bool isSVGSVGKind() const { return false; }
    virtual bool isReservedKind() const { return false; }
    virtual bool isStopKind() const { return false; }
    // "linearGradient" and "radialGradient", which share the gradient base.
    virtual bool isGradientKind() const { return false; }
    virtual bool isTextContentKind() const { return false; }
    virtual DOM::NodeImpl* parentOrShadowParent() const;
    virtual bool passesConditions() const { return true; }
    virtual void dispatchLoadEventWhenReady() { sendLoadEvent(); }
    virtual void rebuildPendingContent() { }
    virtual void handleSVGAttributeChange(const DOM::NameIdTriple& name) { Q_UNUSED(name); }
    // A matrix applied after the element's own transform list; null for kinds without one.
    virtual AffineMatrix* extraTransform() { return nullptr; }
    virtual bool isReservedFlag() const { return false; }
    virtual void setInlineStyleProperty(DOM::AttributeEntry* entry, int propertyId, const DOM::DOMString& value);
    virtual void setInlineStylePropertyValueId(DOM::AttributeEntry* entry, int propertyId, int valueId);
    virtual bool requiredResourcesLoaded() const;

    // The mix-in attributes, reached through the element; elements without the mix-in answer the defaults.
    virtual DOM::DOMString href() const { return DOM::DOMString(); }
    virtual void setHref(const DOM::DOMString& value) { Q_UNUSED(value); }
    virtual DOM::DOMString hrefBaseValue() const { return DOM::DOMString(); }
    virtual void setHrefBaseValue(const DOM::DOMString& value) { Q_UNUSED(value); }
    virtual void saveHrefBaseValue() { }
    virtual void restoreHrefBaseValue() { }
    virtual FloatRect viewBox() const { return FloatRect(); }
    virtual void setViewBox(const FloatRect& value) { Q_UNUSED(value); }
    virtual FloatRect viewBoxBaseValue() const { return FloatRect(); }
    virtual void setViewBoxBaseValue(const FloatRect& value) { Q_UNUSED(value); }
    virtual void saveViewBoxBaseValue() { }
    virtual void restoreViewBoxBaseValue() { }
    virtual VirelBase::RefPtr<SVGPreserveAspectRatio> preserveAspectRatio() const { return nullptr; }
    virtual void setPreserveAspectRatio(const VirelBase::RefPtr<SVGPreserveAspectRatio>& value) { Q_UNUSED(value); }
    virtual VirelBase::RefPtr<SVGPreserveAspectRatio> preserveAspectRatioBaseValue() const { return nullptr; }
    virtual void setPreserveAspectRatioBaseValue(const VirelBase::RefPtr<SVGPreserveAspectRatio>& value)
    {
        Q_UNUSED(value);
    }
    virtual void savePreserveAspectRatioBaseValue() { }
    virtual void restorePreserveAspectRatioBaseValue() { }
    virtual bool externalResourcesRequired() const { return false; }
    virtual void setExternalResourcesRequired(bool value) { Q_UNUSED(value); }
    virtual bool externalResourcesRequiredBaseValue() const { return false; }
    virtual void setExternalResourcesRequiredBaseValue(bool value) { Q_UNUSED(value); }
    virtual void saveExternalResourcesRequiredBaseValue() { }
    virtual void restoreExternalResourcesRequiredBaseValue() { }

    DOM::DOMString idAttribute() const;
    void setIdAttribute(const DOM::DOMString& value);
    DOM::DOMString xmlBaseAttribute() const;
    void setXmlBaseAttribute(const DOM::DOMString& value);
    using DOM::ElementImpl::getAttribute;
    DOM::DOMString getAttribute(const DOM::NameIdTriple& name) const;
    // The nearest svg element above this one, following a shadow parent where there is one.
    SVGElement* nearestSVGAncestor() const;
    void addEventListenerFromAttribute(quint16 eventId, DOM::AttributeEntry* entry);
    void sendLoadEvent();

    // The document's support object, made when missing; null for an element without a document.
    SVGDocumentSupport* documentSupport() const;

private:
    DOM::NameIdTriple m_tagName;
    DOM::ElementImpl* m_shadowParent = nullptr;
};

// The record of a combined id with the empty prefix: the name an attribute change is announced by.
DOM::NameIdTriple nameRecordOf(quint32 combinedId);

} // namespace Virel

#endif
