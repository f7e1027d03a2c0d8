#ifndef ORVEL_CORE_ELEMENT_IMPL_H
#define ORVEL_CORE_ELEMENT_IMPL_H

#include "core/name_id_table.h"
#include "core/node_base_impl.h"
#include "core/node_ref.h"

namespace DOM {

class AttrImpl;
class AttributeEntry;
class CSSInlineStyleDeclarationImpl;
class CSSStyleDeclarationImpl;
class EventImpl;
class NamedAttrMapImpl;
class StyleSheetSource;

// Rarely used per-element data, kept aside so that elements pay nothing for it unless used.
struct ElementExtraData {
    // The style of an attached element that has no renderer; referenced.
    orvel::RenderStyle* computedStyle = nullptr;
    qint16 tabIndex = 0;
    bool tabIndexSet = false;
};

// Base of every element. Adds the name (a prefix of its own plus the name id that each
// subclass reports), the attribute map and the attribute interface by name, namespace, node
// and id. Every attribute change reaches the element class through handleAttribute and then
// attributeIdChanged.
class ElementImpl : public NodeBaseImpl {
public:
    explicit ElementImpl(DocumentImpl* document);
    ~ElementImpl() override = 0;

    bool hasQualifiedName(const NameIdTriple& name) const override;
    DOMString nodeName() const override { return tagName(); }
    unsigned short nodeType() const override { return ELEMENT_NODE; }
    bool hasAttributes() const override;
    NodeImpl* cloneNode(bool deep) override;
    DOMString localName() const override;
    DOMString prefix() const override;
    DOMString namespaceURI() const override;
    void setPrefix(const DOMString& prefix, int& exceptionCode) override;
    bool isElementNode() const override { return true; }
    quint32 id() const override = 0;
    bool childTypeAllowed(unsigned short type) const override;
    bool childAllowed(NodeImpl* newChild) const override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    // What removedFromDocument does for elements of kinds without a handler of their own.
    void forgetIdsOnRemoval();
    void attach() override;
    void detach() override;
    void close() override;
    void childListChanged() override;
    void childAppended() override;
    void recalcStyle(int change) override;
    orvel::RenderStyle* styleForRenderer(orvel::RenderObject* parentRenderer) override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    orvel::RenderStyle* resolvedStyle() override;
    void defaultEventHandler(EventImpl* event) override;

    // Focus. Kind 2 is sequential (Tab key) navigation, kinds 0 and 1 focus by pointer.
    bool isFocusable(int kind) const override;
    bool isContentEditable() const override;
    short tabIndex() const override;
    void setTabIndex(short index);
    void clearTabIndex();
    bool hasExplicitTabIndex() const;
    void focus();
    void blur();

    // The inline style declaration (the style attribute's), made when missing.
    CSSInlineStyleDeclarationImpl* inlineStyleDecls();
    CSSInlineStyleDeclarationImpl* existingInlineStyleDecls() const;
    void createInlineStyleDecl();
    // The declaration presentational attributes (align, bgcolor, ...) add to; null until made.
    CSSStyleDeclarationImpl* presentationalStyleDecls() const;
    void createPresentationalStyleDecl();
    void setEditableStyle(bool editable);

    virtual DOMString tagName() const;
    virtual void handleAttribute(AttributeEntry* entry) { Q_UNUSED(entry); }
    virtual void copyStateFrom(ElementImpl* source) { Q_UNUSED(source); }
    virtual void attributeIdChanged(quint32 id);
    virtual void attributeEntryChanged(AttributeEntry* entry);
    virtual void removeIdFromDocument(const DOMString& value);
    virtual void addIdToDocument(const DOMString& value);
    // Link, style and body elements answer what the document's sheet collection reads of them.
    virtual StyleSheetSource* styleSheetSource() { return nullptr; }
    // Image elements queued with the document fire their load (or error) event here.
    virtual void dispatchLoadEvent() { }

    // The name as stored, without upper-casing: for markup and cloning.
    DOMString qualifiedTagName() const;
    // The start tag without its closing '>'; resolveURLs writes href and src absolute.
    DOMString openTagMarkup(bool resolveURLs) const;
    quint16 prefixId() const { return m_prefixId; }
    void setPrefixId(quint16 prefixId);

    // Attributes by name.
    DOMString getAttribute(const DOMString& name) const;
    void setAttribute(const DOMString& name, const DOMString& value, int& exceptionCode);
    void removeAttribute(const DOMString& name, int& exceptionCode);
    bool hasAttribute(const DOMString& name) const;
    AttrImpl* getAttributeNode(const DOMString& name);
    DOMString getAttributeNS(const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode) const;
    void setAttributeNS(
        const DOMString& namespaceURI, const DOMString& qualifiedName, const DOMString& value, int& exceptionCode);
    void removeAttributeNS(const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode);
    bool hasAttributeNS(const DOMString& namespaceURI, const DOMString& localName) const;
    AttrImpl* getAttributeNodeNS(const DOMString& namespaceURI, const DOMString& localName, int& exceptionCode);
    NodeRef setAttributeNode(AttrImpl* node, int& exceptionCode);
    NodeRef setAttributeNodeNS(AttrImpl* node, int& exceptionCode) { return setAttributeNode(node, exceptionCode); }
    NodeRef removeAttributeNode(AttrImpl* node, int& exceptionCode);

    // Attributes by id.
    DOMString getAttribute(quint32 id, quint16 prefixId = emptyPrefix, bool namespaceAware = false) const;
    void setAttribute(quint32 id, quint16 prefixId, bool namespaceAware, const DOMString& value, int& exceptionCode);
    void setAttributeById(quint32 id, const DOMString& value);
    void setBooleanAttributeById(quint32 id, bool on);
    void removeAttributeById(quint32 id, int& exceptionCode);

    // The map, made on demand when create is true.
    NamedAttrMapImpl* attributes(bool readOnly = false) const;
    NamedAttrMapImpl* createAttributeMap() const;
    void setAttributeMap(NamedAttrMapImpl* map);

    // A change of the inline style only marks the style attribute stale; the attribute text is
    // written back from the declaration before anyone reads attributes.
    void synchronizeStyleAttribute() const;

    ElementImpl* firstElementChild() const;
    ElementImpl* lastElementChild() const;
    ElementImpl* previousElementSibling() const;
    ElementImpl* nextElementSibling() const;
    unsigned childElementCount() const;

    void scrollIntoView(bool alignToTop);

protected:
    // Copies attributes, state, children and the HTML-names flag into a new element.
    void finishClone(ElementImpl* clone, bool deep);

private:
    struct StyleRecord;
    ElementExtraData* extraData() const;
    ElementExtraData* ensureExtraData();
    void removeExtraData();
    void releaseComputedStyle();
    // Recalculates, when the document knows its marked nodes, only the children on the paths to
    // them; false when it does not know them.
    bool recalcChangedChildren();
    void releaseStyleDecls();
    void copyStyleInto(ElementImpl* target) const;

    // Splits a qualified name into interned prefix and local ids (lower-cased for HTML names).
    void splitName(const DOMString& name, quint16& prefixId, quint16& localNameId, int colon = -2) const;

    mutable NamedAttrMapImpl* m_attributes = nullptr;
    // The inline declaration, or the record of both declarations once presentational style
    // exists.
    void* m_style = nullptr;
    quint16 m_prefixId;
    bool m_styleIsRecord = false;
};

} // namespace DOM

#endif
