#ifndef ORVEL_CSS_RENDER_STYLE_DECLARATION_IMPL_H
#define ORVEL_CSS_RENDER_STYLE_DECLARATION_IMPL_H

#include "css/css_style_declaration_impl.h"

namespace DOM {
class NodeImpl;
}

namespace orvel {

// The read-only declaration of an element's computed style. It holds no entries: each query
// reads the node's current computed style (and, where the answer depends on layout, its
// render object) and builds a new value. Every change is refused.
//
// For a pseudo-element (a kind of orvel::PseudoKind) it reads the style the element keeps for it; a
// pseudo-element has no box of its own here, so what only layout knows reads as its style gives it,
// or empty. An element that has no style for that pseudo-element, or a kind that none can have,
// reads empty throughout.
class RenderStyleDeclarationImpl : public DOM::CSSStyleDeclarationImpl {
public:
    // Any kind other than these four is none an element keeps a style for.
    static constexpr int UnknownPseudo = -1;

    explicit RenderStyleDeclarationImpl(DOM::NodeImpl* node, int pseudoKind = 0);
    ~RenderStyleDeclarationImpl() override;

    static constexpr int reportedCount = 95;

    unsigned long length() const override;
    void removeProperty(int id, DOM::DOMString* removedText = nullptr) override;
    bool removeProperties(const int* ids, int count) override;
    bool setProperty(int id, const DOM::DOMString& value, bool important, int& exceptionCode) override;
    bool setProperty(int id, const DOM::DOMString& value, bool important = false) override;
    void setProperty(int id, int valueId, bool important = false) override;
    void setPresentationalProperty(int id, const DOM::DOMString& value, bool important, bool hint) override;
    void addDeclarationsFromText(const DOM::DOMString& text) override;
    DOM::DOMString item(unsigned long index) const override;
    bool wasSetImplicitly(int id) const override;
    // A new value the caller owns, or null.
    DOM::CSSValueImpl* getPropertyCSSValue(int id) const override;
    DOM::DOMString getPropertyValue(int id) const override;
    bool getPropertyPriority(int id) const override;
    bool isReadOnly() const override { return true; }

    using DOM::CSSStyleDeclarationImpl::getPropertyCSSValue;
    using DOM::CSSStyleDeclarationImpl::getPropertyPriority;
    using DOM::CSSStyleDeclarationImpl::getPropertyValue;
    using DOM::CSSStyleDeclarationImpl::removeProperty;
    using DOM::CSSStyleDeclarationImpl::setProperty;

    DOM::NodeImpl* node() const { return m_reportedNode; }
    int pseudoKind() const { return m_pseudoKind; }

    // The kind getComputedStyle's second argument names: "::before" or ":before" (and the same for after,
    // first-line and first-letter, in any letter case) give theirs; a null or empty text, or one that does
    // not start with a colon, the element itself (0); any other name UnknownPseudo.
    static int pseudoKindFromName(const DOM::DOMString& name);

private:
    DOM::NodeImpl* m_reportedNode;
    int m_pseudoKind;
};

} // namespace orvel

#endif
