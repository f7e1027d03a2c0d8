#ifndef ORVEL_SVG_SVG_USE_ELEMENT_H
#define ORVEL_SVG_SVG_USE_ELEMENT_H

#include "core/ref_counted.h"
#include "core/ref_ptr.h"
#include "svg/svg_external_resources_required.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_length.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_tests.h"
#include "svg/svg_uri_reference.h"

namespace Virel {

class SVGElementInstanceList;
class SVGGElement;
class SVGUseElement;

// One element of what a use element draws: it stands for an element of the referenced subtree
// (or of a subtree a nested use element references) and, once paired, for the copy of it in the
// use element's shadow tree. A parent keeps its children alive; the count covers outside
// references only.
class SVGElementInstance {
public:
    // Takes over the caller's reference on the element.
    SVGElementInstance(SVGUseElement* useElement, SVGElement* element);
    virtual ~SVGElementInstance();
    SVGElementInstance(const SVGElementInstance&) = delete;
    SVGElementInstance& operator=(const SVGElementInstance&) = delete;

    virtual void ref() { ++m_refCount; }
    virtual void deref();
    virtual void refEventTarget() { ref(); }
    virtual void derefEventTarget() { deref(); }
    virtual DOM::NodeImpl* correspondingNode() const;
    // Events do not reach instances in this engine.
    virtual void addEventListener() { }
    virtual void removeEventListener() { }
    virtual void dispatchEvent() { }
    virtual bool hasEventListeners() const { return false; }

    SVGElement* element() const { return m_element.get(); }
    SVGUseElement* useElement() const { return m_useElement; }
    SVGElementInstance* parent() const { return m_parent; }
    SVGElementInstance* previousSibling() const { return m_previous; }
    SVGElementInstance* nextSibling() const { return m_next; }
    SVGElementInstance* firstChild() const { return m_first; }
    SVGElementInstance* lastChild() const { return m_last; }
    SVGElement* shadowElement() const { return m_shadowElement; }
    void setShadowElement(SVGElement* element) { m_shadowElement = element; }

    // Takes over the caller's reference as the tree's.
    void appendChild(SVGElementInstance* child);
    // A new list with its one reference, for the caller.
    SVGElementInstanceList* childList();
    // Replaces this instance's part of the copy with a fresh clone of its element, or has the use
    // element rebuild everything where a clone cannot stand alone.
    void refreshShadowCopy();

    static bool subtreeContainsUse(DOM::NodeImpl* element);

private:
    int m_refCount = 0;
    SVGElementInstance* m_parent = nullptr;
    SVGUseElement* m_useElement;
    VirelBase::RefPtr<SVGElement> m_element;
    SVGElement* m_shadowElement = nullptr;
    SVGElementInstance* m_previous = nullptr;
    SVGElementInstance* m_next = nullptr;
    SVGElementInstance* m_first = nullptr;
    SVGElementInstance* m_last = nullptr;
};

// The children of an instance, as a list.
class SVGElementInstanceList : public VirelBase::RefCounted<SVGElementInstanceList> {
public:
    explicit SVGElementInstanceList(SVGElementInstance* root);

    unsigned length() const;
    // The instance with a reference taken for the caller; null past the end.
    SVGElementInstance* item(unsigned index) const;

private:
    VirelBase::RefPtr<SVGElementInstance> m_root;
};

// The "use" element draws the element its reference names as if a copy of it stood in its place:
// a "g" of its own, outside the document tree, holds a deep clone of the target translated by x
// and y, and its renderer hangs below the use element's. Beside it an instance tree mirrors the
// target with the targets of nested use elements expanded; a reference cycle, or an expansion past
// the caps, leaves no copy at all.
class SVGUseElement final : public SVGStyledTransformableElement,
                            public SVGTests,
                            public SVGLangSpace,
                            public SVGExternalResourcesRequired,
                            public SVGURIReference {
public:
    // Expansion stops at this many instances, and at this many use elements nested in each other.
    static constexpr int maxInstances = 100000;
    static constexpr int maxNestedUses = 32;

    SVGUseElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document);
    ~SVGUseElement() override;

    void recalcStyle(int change) override;
    void attach() override;
    void detach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    bool passesConditions() const override { return SVGTests::passesConditions(); }
    void rebuildPendingContent() override;
    void handleSVGAttributeChange(const DOM::NameIdTriple& name) override;
    DOM::DOMString href() const override { return SVGURIReference::href(); }
    void setHref(const DOM::DOMString& value) override { SVGURIReference::setHref(value); }
    DOM::DOMString hrefBaseValue() const override { return SVGURIReference::hrefBaseValue(); }
    void setHrefBaseValue(const DOM::DOMString& value) override { SVGURIReference::setHrefBaseValue(value); }
    void saveHrefBaseValue() override { SVGURIReference::saveHrefBaseValue(); }
    void restoreHrefBaseValue() override { SVGURIReference::restoreHrefBaseValue(); }
    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()
    void childrenChanged() override;
    VectorPath clipShapePath() const override;
    SVGElement* hostElement() const override { return const_cast<SVGUseElement*>(this); }

    using SVGStyledTransformableElement::handleAttribute;
    using SVGStyledTransformableElement::ownsAttribute;

    ORVEL_SVG_ANIMATED_PROPERTY(SVGUseElement, SVGLength, X, x, m_x, SVGNames::xAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGUseElement, SVGLength, Y, y, m_y, SVGNames::yAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGUseElement, SVGLength, Width, width, m_width, SVGNames::widthAttr, this)
    ORVEL_SVG_ANIMATED_PROPERTY(SVGUseElement, SVGLength, Height, height, m_height, SVGNames::heightAttr, this)

    SVGGElement* shadowRoot() const { return m_shadowRoot.get(); }
    SVGElementInstance* rootInstance() const { return m_rootInstance.get(); }
    SVGElementInstance* animatedRootInstance() const { return nullptr; }
    SVGElementInstance* instanceForCopy(DOM::NodeImpl* node) const;

    // Steps of the rebuild.
    void buildInstances(SVGElement* element, SVGElementInstance* instance);
    void expandNestedReference(SVGElement* use, SVGElementInstance* instance);
    void buildShadowCopy(SVGElement* target);
    void passSizeToSvgCopy(DOM::ElementImpl* copy);
    void pairInstancesWithCopies(DOM::NodeImpl* node, SVGElementInstance* instance);
    void attachShadowCopy();

private:
    // Drops both trees; an attached copy is detached first, so that no renderer outlives its node.
    void releaseContent();
    void releaseShadowRoot();
    // Marks the new copy for style recalculation, and the way down to it.
    void markShadowRootChanged();

    SVGLength m_x;
    SVGLength m_y;
    SVGLength m_width;
    SVGLength m_height;
    VirelBase::RefPtr<SVGGElement> m_shadowRoot;
    VirelBase::RefPtr<SVGElementInstance> m_rootInstance;

    // State of one rebuild.
    bool m_problem = false;
    int m_instanceCount = 0;
    int m_nestedUses = 0;
    int m_baseDepth = 0;
    int m_depth = 0;
};

} // namespace Virel

#endif
