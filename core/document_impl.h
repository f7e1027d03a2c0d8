#ifndef ORVEL_CORE_DOCUMENT_IMPL_H
#define ORVEL_CORE_DOCUMENT_IMPL_H

#include "core/element_mapping_cache.h"
#include "core/node_base_impl.h"

#include <QObject>

class OrvelPart;
class OrvelView;

namespace orvel {
class RenderArena;
}

namespace DOM {

class AbstractViewImpl;
class ElementImpl;
class EventImpl;
class WindowEventTargetImpl;

// The document at the centre of a page. This is the part the node base, the events and
// the tree mutations rely on; loading, style, factories and the rest build on it.
class DocumentImpl : public QObject, public NodeBaseImpl {
    Q_OBJECT
public:
    explicit DocumentImpl(OrvelView* view = nullptr);
    ~DocumentImpl() override;

    // Node interface.
    void deleteSelf() override;
    DOMString nodeName() const override { return DOMString("#document"); }
    unsigned short nodeType() const override { return DOCUMENT_NODE; }
    bool isDocumentNode() const override { return true; }
    bool childTypeAllowed(unsigned short type) const override;
    bool childTypeAllowedReplacing(unsigned short type, NodeImpl* replacing) const override;
    NodeImpl* cloneNode(bool deep) override;
    void childrenChanged() override;

    virtual bool isHTMLDocument() const { return false; }
    virtual void setDocumentChanged(bool changed = true);
    // Brings style and rendering up to date.
    virtual void updateRendering();
    static void updateDocumentsRendering();
    static const QList<DocumentImpl*>& changedDocuments();

    EventImpl* createEvent(const DOMString& eventType, int& exceptionCode);

    OrvelView* view() const { return m_view; }
    OrvelPart* part() const;
    NodeImpl* ownerFrameElement() const;
    NodeImpl* documentElement() const;
    AbstractViewImpl* defaultView() const { return m_defaultView; }
    WindowEventTargetImpl* windowTarget() const { return m_windowTarget; }
    orvel::RenderArena* renderArena() const { return m_renderArena; }
    void setRenderArena(orvel::RenderArena* arena);

    int htmlMode() const { return m_htmlMode; }
    int parseMode() const { return m_parseMode; }

    // Elements by id and, for the elements scripts reach by name, by name.
    ElementMappingCache& elementsById() { return m_elementsById; }
    ElementMappingCache& namedElements() { return m_namedElements; }
    ElementImpl* getElementById(const DOMString& id);

    // An element for a namespace and a qualified name; null when the name is refused (the
    // code, when given, says why).
    virtual ElementImpl* createElementNS(
        const DOMString& namespaceURI, const DOMString& qualifiedName, int* exceptionCode = nullptr);
    bool parsing() const { return m_parsing; }
    void setParsing(bool parsing) { m_parsing = parsing; }
    bool inChangedList() const { return m_inChangedList; }

    // [0] every tree and renderer change, [1] id, name and link-target attributes, [2] class attributes.
    quint32 treeVersion(int which) const { return m_treeVersions[which]; }
    void incDOMTreeVersion(int which = 0) { ++m_treeVersions[which]; }

    // Bit (id - 9) for each mutation event that some listener of the document listens for.
    quint16 listenerKindMask() const { return m_listenerKindMask; }
    void addListenerKinds(quint16 bits) { m_listenerKindMask |= bits; }
    bool hasListenerKind(quint16 eventId) const
    {
        return eventId >= 9 && eventId < 25 && (m_listenerKindMask & (1u << (eventId - 9)));
    }

    // Window target forwarding.
    void setWindowEventListener(quint16 id, EventListener* listener);
    EventListener* windowEventListener(quint16 id) const;
    void addWindowListener(quint16 id, EventListener* listener, bool useCapture);
    void removeWindowListener(quint16 id, EventListener* listener, bool useCapture);
    bool hasWindowListener(quint16 id) const;
    // Null when the document has no view or the view no component.
    EventListener* createHTMLEventListener(const QString& code, const QString& name, NodeImpl* node);

    // Called before a node leaves the tree; node iterators move off it.
    virtual void announceNodeRemoval(NodeImpl* node) { Q_UNUSED(node); }
    // Restyle the elements whose style depends on element in the way kind says.
    virtual void restyleDependentsOf(NodeImpl* element, int kind)
    {
        Q_UNUSED(element);
        Q_UNUSED(kind);
    }

    // Node references: how many of the document's own nodes refer to it.
    unsigned ownNodeRefCount() const { return m_ownNodeRefCount; }
    void nodeRef() { ++m_ownNodeRefCount; }
    void nodeDeref();

signals:
    void finishedParsing();

protected:
    int m_htmlMode = 2;
    int m_parseMode = 3;

private:
    OrvelView* m_view;
    quint32 m_treeVersions[3] = {0, 0, 0};
    AbstractViewImpl* m_defaultView = nullptr;
    quint16 m_listenerKindMask = 0;
    WindowEventTargetImpl* m_windowTarget = nullptr;
    bool m_parsing = false;
    bool m_inChangedList = false;
    bool m_destroying = false;
    mutable NodeImpl* m_documentElementCache = nullptr;
    orvel::RenderArena* m_renderArena = nullptr;
    unsigned m_ownNodeRefCount = 0;
    ElementMappingCache m_elementsById;
    ElementMappingCache m_namedElements;
};

} // namespace DOM

#endif
