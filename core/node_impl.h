#ifndef ORVEL_CORE_NODE_IMPL_H
#define ORVEL_CORE_NODE_IMPL_H

#include "core/dom_string.h"
#include "core/event_target_impl.h"
#include "core/small_block_pool.h"

#include <QRect>

class QKeyEvent;
class QMouseEvent;

namespace orvel {
class RenderArena;
class RenderObject;
class RenderStyle;
} // namespace orvel

namespace DOM {

class DocumentImpl;
class EventImpl;
class NameIdTriple;
class ElementImpl;
class NodeListImpl;
class Position;
class Selection;
class StaticNodeListImpl;

// Base of every node of a document tree. A node holds a node reference on its document (the
// document's own counter, separate from its reference count), so a document lives while
// any of its nodes does.
class NodeImpl : public EventTargetImpl {
public:
    // Bits of the 24-bit node flag word.
    enum Flag {
        HasIdFlag = 0,
        AttachedFlag = 1,
        ClosedFlag = 2,
        ChangedFlag = 3,
        HasChangedChildFlag = 4,
        ChangedAscendentAttributeFlag = 5,
        InDocumentFlag = 6,
        LinkFlag = 7,
        HoveredFlag = 8,
        FocusedFlag = 9,
        ActiveFlag = 10,
        ImplicitFlag = 11,
        HTMLNamesFlag = 12,
        HasClassFlag = 13,
        HasPresentationalStyleFlag = 14,
        SelfDependencyFlag = 15,
        HasExtraDataFlag = 16,
        InlineStyleStaleFlag = 17,
        // A node that can bring its document a style sheet: a processing instruction, or an element whose id
        // is that of an HTML link, style or body. Set once, when the node is made.
        StyleSheetOwnerFlag = 18,
        // The element's style reads whether it is itself active; kept as a flag, as SelfDependencyFlag is for hover.
        SelfActiveDependencyFlag = 19,
        // A pass over the node's children is attaching them.
        AttachingChildrenFlag = 20,
    };

    enum NodeType {
        ELEMENT_NODE = 1,
        ATTRIBUTE_NODE = 2,
        TEXT_NODE = 3,
        CDATA_SECTION_NODE = 4,
        ENTITY_REFERENCE_NODE = 5,
        ENTITY_NODE = 6,
        PROCESSING_INSTRUCTION_NODE = 7,
        COMMENT_NODE = 8,
        DOCUMENT_NODE = 9,
        DOCUMENT_TYPE_NODE = 10,
        DOCUMENT_FRAGMENT_NODE = 11,
        NOTATION_NODE = 12,
    };

    explicit NodeImpl(DocumentImpl* document);
    ~NodeImpl() override;

    // A page makes and drops its nodes by the hundred thousand.
    static void* operator new(std::size_t size) { return orvel::SmallBlockPool::allocateShared(size); }
    static void operator delete(void* block) { orvel::SmallBlockPool::freeShared(block); }

    // Event target.
    Kind eventTargetKind() const override { return NodeKind; }
    DocumentImpl* eventTargetDocument() const override { return m_document; }

    // Node interface.
    virtual bool hasQualifiedName(const NameIdTriple& name) const;
    virtual DOMString nodeName() const { return DOMString(); }
    virtual DOMString nodeValue() const { return DOMString(); }
    virtual void setNodeValue(const DOMString& value, int& exceptionCode);
    virtual unsigned short nodeType() const { return 0; }
    virtual NodeImpl* firstChild() const { return nullptr; }
    virtual NodeImpl* lastChild() const { return nullptr; }
    virtual bool hasAttributes() const { return false; }
    virtual NodeImpl* insertBefore(NodeImpl* newChild, NodeImpl* refChild, int& exceptionCode);
    virtual void replaceChild(NodeImpl* newChild, NodeImpl* oldChild, int& exceptionCode);
    virtual void removeChild(NodeImpl* oldChild, int& exceptionCode);
    virtual NodeImpl* appendChild(NodeImpl* newChild, int& exceptionCode);
    virtual void remove(int& exceptionCode);
    virtual bool hasChildNodes() const { return false; }
    // Returns the copy with one reference taken.
    virtual NodeImpl* cloneNode(bool deep) = 0;
    virtual DOMString localName() const { return DOMString(); }
    virtual DOMString prefix() const { return DOMString(); }
    virtual DOMString namespaceURI() const { return DOMString(); }
    virtual void setPrefix(const DOMString& prefix, int& exceptionCode);
    // The checks every prefix setter runs first; false with the code set when one fails.
    bool checkSetPrefix(const DOMString& prefix, int& exceptionCode) const;
    virtual bool isElementNode() const { return false; }
    virtual bool isHTMLElement() const { return false; }
    virtual bool isAttributeNode() const { return false; }
    virtual bool isTextNode() const { return false; }
    virtual bool isDocumentNode() const { return false; }
    virtual bool isGenericXMLElement() const { return false; }
    virtual bool isGenericFormElement() const { return false; }
    virtual bool containsOnlyWhitespace() const { return false; }
    virtual bool isSVGElement() const { return false; }
    // SVG elements: whether a shadow parent is set, and the shadow parent (the use element that
    // mirrors this element's tree), which is null for every other node.
    virtual bool svgKindTest() const { return false; }
    virtual ElementImpl* svgCompanion() const { return nullptr; }
    // Asked of the parent before a child gets a renderer: SVG content renders only the kinds of
    // child it draws itself.
    virtual bool childNeedsRenderer(NodeImpl* child)
    {
        Q_UNUSED(child);
        return true;
    }
    virtual void setFirstChild(NodeImpl*) { }
    virtual void setLastChild(NodeImpl*) { }
    virtual NodeImpl* addChild(NodeImpl* child);
    virtual quint32 id() const { return 0; }
    // Whether names met through this node are matched without regard to case (HTML names).
    bool foldsNameCase() const { return flag(HTMLNamesFlag); }
    virtual void setFocus(bool on = true) { setFlag(FocusedFlag, on); }
    virtual void setActive(bool on = true) { setFlag(ActiveFlag, on); }
    virtual void setHovered(bool on = true) { setFlag(HoveredFlag, on); }
    virtual void setChanged(bool on = true);
    virtual short tabIndex() const { return 0; }
    virtual bool isFocusable(int kind) const
    {
        Q_UNUSED(kind);
        return false;
    }
    virtual bool isInline() const;
    virtual bool isContentEditable() const;
    virtual void getCursor(int offset, int& x, int& y, int& width, int& height) const;
    virtual QRect getRect() const;
    virtual void recalcStyle(int change) { Q_UNUSED(change); }
    virtual bool dependsOnInheritedStyle() const;
    virtual bool isReadOnly() const;
    // Style and link elements count their sheets with the document; other nodes answer true.
    virtual bool notePendingSheet() { return true; }
    virtual bool noteSheetDone() { return true; }
    virtual bool childTypeAllowed(unsigned short type) const
    {
        Q_UNUSED(type);
        return false;
    }
    virtual unsigned long childNodeCount() const { return 0; }
    virtual NodeImpl* childNode(unsigned long index) const
    {
        Q_UNUSED(index);
        return nullptr;
    }
    virtual bool childAllowed(NodeImpl* newChild) const;
    virtual bool offsetInCharacters() const { return false; }
    virtual long maxCharacterOffset() const { return 0; }
    virtual long maxOffset() const { return 1; }
    virtual long caretMinOffset() const;
    virtual long caretMaxOffset() const;
    virtual unsigned long caretMaxRenderedOffset() const;
    virtual void attach();
    virtual void detach();
    virtual void close();
    virtual void childListChanged() { }
    virtual void childAppended() { }
    virtual orvel::RenderStyle* styleForRenderer(orvel::RenderObject* parentRenderer);
    virtual bool rendererIsNeeded(orvel::RenderStyle* style);
    virtual orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style);
    virtual orvel::RenderStyle* resolvedStyle();
    virtual bool maintainsFormState() const { return false; }
    virtual QString formState() const { return QString(); }
    virtual void restoreFormState(const QString& state) { Q_UNUSED(state); }
    // Form controls: the user changed the control since it was loaded.
    virtual bool formStateModified() const { return false; }
    virtual void insertedIntoDocument()
    {
        setFlag(InDocumentFlag, true);
        if (flag(StyleSheetOwnerFlag))
            joinStyleSheetOwners();
    }
    // A kind that overrides removedFromDocument beyond what every element does (forget its ids)
    // calls hearRemovalFromDocument() in its constructor: when a container drops all its children
    // at once, the other nodes are told without a call.
    virtual void removedFromDocument()
    {
        setFlag(InDocumentFlag, false);
        if (flag(StyleSheetOwnerFlag))
            leaveStyleSheetOwners();
    }
    // What removedFromDocument does for this kind: nothing but the flag, what every element does,
    // or something of its own.
    enum class RemovalNotice : unsigned char { FlagOnly, ElementIds, Own };
    RemovalNotice removalNotice() const { return m_removalNotice; }
    // A kind that overrides childrenChanged calls hearChildrenChanged() in its constructor: the
    // climb of the notice passes every other ancestor by without a call.
    virtual void childrenChanged();
    // The node and its subtree as markup text.
    virtual DOMString toMarkup() const;
    // The markup up to and including end; found is set once end has been written.
    virtual DOMString toMarkupUpTo(const NodeImpl* end, bool& found) const;

    // Tree links.
    NodeImpl* parentNode() const { return static_cast<NodeImpl*>(parent()); }
    NodeImpl* previousSibling() const { return m_previous; }
    NodeImpl* nextSibling() const { return m_next; }
    void setPreviousSibling(NodeImpl* node) { m_previous = node; }
    void setNextSibling(NodeImpl* node) { m_next = node; }
    void setParent(NodeImpl* parent) { EventTargetImpl::setParent(parent); }
    bool isAncestorOf(const NodeImpl* node) const;
    // The top of the parent chain.
    NodeImpl* rootNode();
    // Next node in document order inside the subtree of stayWithin.
    NodeImpl* traverseNextNode(const NodeImpl* stayWithin = nullptr) const;
    // Previous node in document order: the previous sibling's deepest last descendant, or the parent.
    NodeImpl* traversePreviousNode() const;
    NodeImpl* nextLeafNode() const;
    NodeImpl* previousLeafNode() const;
    // Leaves that are not editable are passed over unless the component is in caret mode.
    NodeImpl* nextEditableLeafNode() const;
    NodeImpl* previousEditableLeafNode() const;
    bool isSelfOrDescendantOf(const NodeImpl* node) const;
    int nodeIndex() const;
    // Null for the document itself.
    DocumentImpl* ownerDocument() const;

    // Selector queries (core/selector_query.cpp): the receiving node, or a document's document
    // element, and everything below it in document order, matched against a selector list.
    // Codes: 12 when the text holds no selector, 11 when the document cannot match styles.
    // querySelector's element and querySelectorAll's list carry one reference for the caller.
    ElementImpl* querySelector(const DOMString& selectors, int& exceptionCode);
    StaticNodeListImpl* querySelectorAll(const DOMString& selectors, int& exceptionCode);

    // The DOM text content: a null string for documents, document types and notations.
    DOMString textContent() const;
    void setTextContent(const DOMString& text, int& exceptionCode);
    // Merges adjacent text nodes throughout the subtree.
    void normalize();
    // DOM document-position bits of other relative to this node.
    quint16 compareDocumentPosition(const NodeImpl* other) const;
    DOMString lookupNamespaceURI(const DOMString& prefix) const;

    // Editing support: the block the node flows in and the top of its editable region.
    NodeImpl* enclosingBlockFlowElement() const;
    NodeImpl* rootEditableElement() const;
    bool inSameContainingBlockFlowElement(const NodeImpl* other) const;
    // The editing position under a point of the node's rendering; null without a renderer.
    Position positionForCoordinates(int x, int y) const;
    // Whether the point falls on the node's rendering inside the range of the selection.
    bool isPointInsideSelection(int x, int y, const Selection& selection) const;

    // New live lists, without a reference taken.
    NodeListImpl* childNodes();
    NodeListImpl* getElementsByTagName(const DOMString& name);
    NodeListImpl* getElementsByTagNameNS(const DOMString& namespaceURI, const DOMString& localName);
    NodeListImpl* getElementsByClassName(const DOMString& names);

    DocumentImpl* document() const { return m_document; }
    void setDocument(DocumentImpl* document);

    // The script wrapper of the node in one interpreter, kept here for the script bindings, which alone
    // read and write it: a read of a tree link then finds the next wrapper in the node it already
    // touches, not in a table of a megabyte. The wrapper holds the node, and clears the slot as it goes.
    void* scriptWrapper() const { return m_scriptWrapper; }
    void setScriptWrapper(void* wrapper) { m_scriptWrapper = wrapper; }

    orvel::RenderObject* renderer() const { return m_renderer; }
    void setRenderer(orvel::RenderObject* renderer)
    {
        m_renderer = renderer;
        if (renderer && s_childAttachPass)
            ChildAttachPass::noteRendererGiven(this);
    }
    void createRendererIfNeeded();
    bool isEditableBlock() const;
    orvel::RenderObject* nextRenderer() const;
    orvel::RenderObject* previousRenderer() const;
    static int styleChangeKind(orvel::RenderStyle* oldStyle, orvel::RenderStyle* newStyle);
    static bool pseudoStyleDiffers(orvel::RenderStyle* a, orvel::RenderStyle* b, int kind);

    bool flag(Flag bit) const { return m_flags & (1u << bit); }
    void setFlag(Flag bit, bool on)
    {
        m_flags = on ? (m_flags | (1u << bit)) : (m_flags & ~(1u << bit));
        m_flags &= 0xFFFFFF;
    }
    quint32 flags() const { return m_flags; }
    bool attached() const { return flag(AttachedFlag); }
    bool closed() const { return flag(ClosedFlag); }
    bool changed() const { return flag(ChangedFlag); }
    bool hasChangedChild() const { return flag(HasChangedChildFlag); }
    bool inDocument() const { return flag(InDocumentFlag); }
    bool hovered() const { return flag(HoveredFlag); }
    bool focused() const { return flag(FocusedFlag); }
    bool active() const { return flag(ActiveFlag); }

    // Event dispatch along the tree. The path is fixed before the first listener runs.
    void dispatchEvent(EventImpl* event, int& exceptionCode, bool tempEvent = false);
    void dispatchGenericEvent(EventImpl* event);
    bool dispatchHTMLEvent(quint16 id, bool canBubble, bool cancelable);
    void dispatchUIEvent(quint16 id, qint64 detail = 0);
    void dispatchWindowEvent(quint16 id, bool canBubble, bool cancelable);
    void dispatchWindowEventObject(EventImpl* event);
    void dispatchMouseEvent(QMouseEvent* event, quint16 overrideId = 0, qint64 overrideDetail = 0);
    bool dispatchKeyEvent(QKeyEvent* event, bool keypress);

protected:
    // The children of one parent attached in order, none of them rendered at the start: the child at hand then has no
    // rendered sibling after it and needs no walk over all that follow (a long list of siblings would cost its length
    // squared). A renderer given meanwhile to any other child of that parent ends the shortcut for the rest of the
    // pass.
    class ChildAttachPass {
    public:
        // The parent's first child is given by the caller, which has it at hand.
        ChildAttachPass(NodeImpl* parent, NodeImpl* firstChild);
        ~ChildAttachPass();
        ChildAttachPass(const ChildAttachPass&) = delete;
        ChildAttachPass& operator=(const ChildAttachPass&) = delete;
        // The child about to be attached.
        void setCurrent(NodeImpl* child) { m_current = child; }
        static void noteRendererGiven(const NodeImpl* node);
        // Whether the pass knows that no sibling after the node has a renderer.
        static bool knowsNoneRenderedAfter(const NodeImpl* node);

    private:
        NodeImpl* m_parent;
        NodeImpl* m_current = nullptr;
        bool m_holds = true;
        // Whether this pass marked the parent as attaching its children (an outer pass over the same parent did not).
        bool m_marksParent = false;
        ChildAttachPass* m_outer;
    };

    void hearChildrenChanged() { m_hearsChildrenChanged = true; }
    // Hearers other than documents that have, or had, a child able to hold children of its own. While there is
    // none, the notice of a change can reach no hearer above the changed node's parent but the document, which
    // needs no notice of changes below its children: in a document the climb ends at the parent instead of
    // visiting every ancestor (the parser sends one notice per node it places).
    static int s_deepHearers;
    void countAsDeepHearer()
    {
        if (!m_countedDeepHearer) {
            m_countedDeepHearer = true;
            ++s_deepHearers;
        }
    }
    void uncountAsDeepHearer()
    {
        if (m_countedDeepHearer) {
            m_countedDeepHearer = false;
            --s_deepHearers;
        }
    }
    void hearRemovalFromDocument() { m_removalNotice = RemovalNotice::Own; }
    void setRemovalNotice(RemovalNotice notice) { m_removalNotice = notice; }
    // Makes the node one its document visits when it collects its sheets, from its insertion into the tree
    // to its removal. Such a node hears its removal itself, on every path that takes it out.
    void markStyleSheetOwner()
    {
        setFlag(StyleSheetOwnerFlag, true);
        hearRemovalFromDocument();
    }

    // Unlinking by the parent, without any notice.
    void clearTreeLinks()
    {
        setParent(nullptr);
        m_previous = nullptr;
        m_next = nullptr;
    }

private:
    void joinStyleSheetOwners();
    void leaveStyleSheetOwners();

    static ChildAttachPass* s_childAttachPass;

    DocumentImpl* m_document;
    NodeImpl* m_previous = nullptr;
    NodeImpl* m_next = nullptr;
    void* m_scriptWrapper = nullptr;
    orvel::RenderObject* m_renderer = nullptr;
    quint32 m_flags = 0;
    bool m_hearsChildrenChanged = false;
    RemovalNotice m_removalNotice = RemovalNotice::FlagOnly;
    // This node hears children-changed notices and is counted among the hearers that may hear of a change
    // below one of their children (see NodeBaseImpl::noteChildLinked).
    bool m_countedDeepHearer = false;

    friend class NodeBaseImpl;
    friend class DocumentImpl;
};

} // namespace DOM

#endif
