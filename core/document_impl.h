#ifndef ORVEL_CORE_DOCUMENT_IMPL_H
#define ORVEL_CORE_DOCUMENT_IMPL_H

#include "core/element_mapping_cache.h"
#include "core/name_budget.h"
#include "core/node_base_impl.h"
#include "core/node_list_impl.h"
#include "core/ordered_node_set.h"
#include "core/style_sheet_owner_list.h"
#include "loader/cached_object.h"
#include "style/style_input_stamp.h"
#include "view/orvel_view.h"

#include <QColor>
#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>
#include <QVarLengthArray>

#include <cstring>
#include <memory>

class OrvelPart;
class QEventLoop;
class QPaintDevice;

namespace orvel {
class CSSStyleSelector;
class CounterNode;
class DocLoader;
class RenderArena;
class Tokenizer;
class XPathExpressionImpl;
class XPathNSResolverImpl;
class XPathResultImpl;
} // namespace orvel

namespace Virel {
class SVGDocumentSupport;
}

namespace DOM {

class AbstractViewImpl;
class AttrImpl;
class CDATASectionImpl;
class CSSStyleDeclarationImpl;
class CSSStyleSheetImpl;
class CommentImpl;
class DOMImplementationImpl;
class DocumentFragmentImpl;
class DocumentTypeImpl;
class EditingTextImpl;
class EditorCommandFrontEnd;
class ElementImpl;
class NodeFilterImpl;
class NodeIteratorImpl;
class RangeImpl;
class TreeWalkerImpl;
class EntityReferenceImpl;
class EventImpl;
class NameIdTriple;
class PageOrigin;
class ProcessingInstructionImpl;
class RestyleTracker;
class StyleSheetImpl;
class StyleSheetListImpl;
class WindowEventTargetImpl;

// The document at the centre of a page. This is the part the node base, the events and
// the tree mutations rely on; loading, style, factories and the rest build on it.
class DocumentImpl : public QObject, public orvel::CachedObjectClient, public NodeBaseImpl {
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
    void close() override;

    virtual bool isHTMLDocument() const { return false; }

    // Style and layout update. A change marks nodes and puts the document into the
    // process-wide list of changed documents; updateDocumentsRendering brings them all up to date.
    // Levels: 0 no change, 1 own style only, 2 inherited values changed, 3 rebuild the
    // renderer, 4 force.
    void recalcStyle(int change) override;
    // Recalculates when the document or a descendant is marked changed.
    virtual void updateRendering();
    // List bookkeeping only: in the list when true, out of it when false.
    virtual void setDocumentChanged(bool changed = true);
    static void updateDocumentsRendering();
    static const QList<DocumentImpl*>& changedDocuments();
    // Style and layout brought up to date now (the parent frame's first), with the sheets
    // that have arrived so far.
    void updateLayout();
    // The style update after a change of the sheets in use; keepSheetList recreates the
    // selector from the current list without rebuilding it.
    void updateStyleSelector(bool keepSheetList = false);
    // Render arena, style selector and root render object come with attach and go with detach.
    void attach() override;
    void detach() override;
    void markVisuallyOrdered();
    bool visuallyOrdered() const { return m_visuallyOrdered; }
    bool inStyleRecalc() const { return m_inStyleRecalc; }
    // The selector every style of the document comes from: the render tree's, selector queries'
    // and computed-style read-back's. A document that no render tree shows (yet) builds it from
    // its sheet collection on first use; a change of the sheets drops it to be built again.
    orvel::CSSStyleSelector* styleSelector() const;
    QPaintDevice* paintDevice() const { return m_paintDevice; }
    void setPaintDevice(QPaintDevice* device) { m_paintDevice = device; }
    // The vertical resolution of the paint device; 96 without one.
    int logicalDpiY() const;

    // The style sheets in use.
    StyleSheetListImpl* styleSheets() const { return m_styleSheets; }
    // Sheets added through the object model; null until the first.
    StyleSheetListImpl* addedStyleSheets() const { return m_addedStyleSheets; }
    // The set names for the component's style menu, "&" written "&&"; the first is the
    // basic page style.
    QStringList availableStyleSheets() const { return m_availableSheetSets; }
    // Collects the sheets of the document's link, style and body elements, its xml-stylesheet
    // instructions and the added sheets, keeping the preferred or selected set. Before the
    // document is attached only a forced rebuild runs; otherwise the list is marked dirty.
    void rebuildStyleSheetList(bool force = true);
    // The nodes of the tree that rebuildStyleSheetList visits; they enter and leave it as they enter and leave
    // the tree.
    StyleSheetOwnerList& styleSheetOwners() { return m_styleSheetOwners; }
    void recreateStyleSelector();
    void setUserStyleSheet(const QString& text);
    QString userStyleSheet() const { return m_userStyleSheetText; }
    // Appended to the user sheet while the view prints.
    void setPrintStyleSheet(const QString& text) { m_printStyleSheetText = text; }
    QString printStyleSheet() const { return m_printStyleSheetText; }
    // Link and style elements and style processing instructions count their loading sheets;
    // while any is pending, style updates wait and the last arrival performs them.
    void addPendingSheet();
    void styleSheetLoaded();
    bool ignorePendingSheets() const { return m_ignorePendingSheets; }
    // The set chosen in the component; null without a view.
    DOMString selectedStylesheetSet() const;
    void setSelectedStylesheetSet(const DOMString& name);
    DOMString preferredStylesheetSet() const { return m_preferredSheetSet; }
    // Sheets added through the object model. Removing a sheet that was not added gives 8.
    void addStyleSheet(StyleSheetImpl* sheet, int& exceptionCode);
    void removeStyleSheet(StyleSheetImpl* sheet, int& exceptionCode);

    // Focus, hover, active and target nodes. Focus changes send blur and DOMFocusOut to the old
    // node, then focus and DOMFocusIn to the new one; a listener may move the focus elsewhere.
    NodeImpl* focusNode() const { return m_focusNode; }
    void setFocusNode(NodeImpl* node);
    // Drops the focus without any event.
    void resetFocusQuietly();
    NodeImpl* hoverNode() const { return m_hoverNode; }
    void setHoveredNode(NodeImpl* node);
    NodeImpl* activeNode() const { return m_activeNode; }
    void setActivatedNode(NodeImpl* node);
    NodeImpl* cssTarget() const { return m_cssTargetNode; }
    void setTargetNode(NodeImpl* node);
    void setDesignMode(bool on);
    bool designMode() const;
    CSSStyleDeclarationImpl* getOverrideStyle(ElementImpl* element, const DOMString& pseudoElement);

    // The script-visible loading of XML documents. A synchronous load waits in a nested event
    // loop. Only same-origin URLs load.
    bool async() const { return m_asyncLoad; }
    void setAsync(bool async) { m_asyncLoad = async; }
    bool loadInProgress() const { return m_loadInProgress; }
    bool loadError() const { return m_loadError; }
    void load(const DOMString& url);
    void abort();
    // Replaces the content with the parsed text and fires "load"; the dispatch result.
    bool loadXML(const DOMString& text);
    // The pending load request's answers.
    void setStyleSheet(
        const DOMString& url, const DOMString& sheet, const DOMString& charset, const DOMString& mimetype) override;
    void error(int code, const QString& text) override;

    void defaultEventHandler(EventImpl* event) override;
    // What the document does when its content is loaded ("DOMContentLoaded"); nothing here.
    virtual void contentLoaded() { }

    // Image load events are sent from a zero-delay timer, in the order the images asked.
    void dispatchImageLoadEventSoon(ElementImpl* image);
    void forgetImageLoadEvents(ElementImpl* image);
    void flushImageLoadEvents();
    // Whether the view may lay out and show the document yet.
    bool isReadyForLayout() const;
    // Whether a frame of this document may load the URL.
    bool isURLAllowed(const QString& url) const;

    // Tab order, access keys and the position of nodes in document order.
    NodeImpl* nextFocusNode(NodeImpl* from);
    NodeImpl* previousFocusNode(NodeImpl* from);
    ElementImpl* findAccessKeyElement(QChar key);
    unsigned nodeIndexInDocument(const NodeImpl* node) const;
    NodeImpl* nodeAtIndexInDocument(unsigned index) const;

    // Services for the view and the component.
    // Fills the record with what lies under the point; false without a render tree.
    bool prepareMouseEvent(bool readOnly, int x, int y, OrvelView::MouseEvent* record);
    void updateSelection();
    void setSelection(NodeImpl* startNode, long startOffset, NodeImpl* endNode, long endOffset);
    void clearSelection();
    // Form controls that keep their state across history navigation, in registration order.
    void registerMaintainsState(NodeImpl* control);
    void deregisterMaintainsState(NodeImpl* control);
    // Four strings per control: its id, name, type and state. A password control never
    // contributes its state.
    QStringList formStateList() const;
    // The state the component hands back before the page is parsed again.
    void setRestoreState(const QStringList& state);
    void nextSavedFormState(NodeImpl* control);
    bool hasModifiedFormState() const;
    DOMString title() const { return m_title; }
    void setTitle(const DOMString& title);

    EventImpl* createEvent(const DOMString& eventType, int& exceptionCode);
    // A new range, collapsed at the start of this document.
    RangeImpl* createRange();
    // New traversal objects over root; a null root gives code 9 and null.
    NodeIteratorImpl* createNodeIterator(NodeImpl* root, unsigned long whatToShow, NodeFilterImpl* filter,
        bool expandEntityReferences, int& exceptionCode);
    TreeWalkerImpl* createTreeWalker(NodeImpl* root, unsigned long whatToShow, NodeFilterImpl* filter,
        bool expandEntityReferences, int& exceptionCode);

    OrvelView* view() const { return m_view; }
    OrvelPart* part() const;
    NodeImpl* ownerFrameElement() const;
    // The kept element is read inline: every element asks for it once or more as it gets its style and renderer.
    NodeImpl* documentElement() const
    {
        return m_documentElementCache ? m_documentElementCache : findDocumentElement();
    }
    // Whether the document element is the svg element of the SVG namespace; SVG documents always are.
    virtual bool hasSVGRoot() const;
    AbstractViewImpl* defaultView() const { return m_defaultView; }
    WindowEventTargetImpl* windowTarget() const { return m_windowTarget; }
    orvel::DocLoader* docLoader() const { return m_docLoader; }
    orvel::RenderArena* renderArena() const { return m_renderArena; }
    // How many new names this document's markup may still bring into the shared name tables.
    NameBudget& nameBudget() { return m_nameBudget; }
    void setRenderArena(orvel::RenderArena* arena);
    // Each render object's counter nodes by counter name. The render tree owns the nodes: it fills
    // the table and empties an object's entry when the object goes.
    using RenderCounterMap = QHash<DOMString, orvel::CounterNode*>;
    QHash<const orvel::RenderObject*, RenderCounterMap>& renderCounterTable() { return m_renderCounterTable; }

    int htmlMode() const { return m_htmlMode; }
    int parseMode() const { return m_parseMode; }
    // The default text colour, what -orvel-text names; the body's render object keeps it at its
    // style's colour.
    const QColor& textColor() const { return m_textColor; }
    void setTextColor(const QColor& color)
    {
        // Told apart as held, model and components: equal colours in two models are two inputs to the kept styles.
        static_assert(sizeof(QColor) == 16, "a model of four bytes and five components of two");
        if (std::memcmp(&color, &m_textColor, 14) != 0)
            orvel::styleInputChanged();
        m_textColor = color;
    }

    // Elements by id and, for the elements scripts reach by name, by name.
    ElementMappingCache& elementsById() { return m_elementsById; }
    ElementMappingCache& namedElements() { return m_namedElements; }
    ElementImpl* getElementById(const DOMString& id);

    // Node factories. New nodes have reference count 0. Names are checked only when a code
    // argument is given; null then means the name was refused and the code says why.
    virtual ElementImpl* createElement(const DOMString& name, int* exceptionCode = nullptr);
    virtual AttrImpl* createAttribute(const DOMString& name, int* exceptionCode = nullptr);
    virtual ElementImpl* createElementNS(
        const DOMString& namespaceURI, const DOMString& qualifiedName, int* exceptionCode = nullptr);
    virtual AttrImpl* createAttributeNS(
        const DOMString& namespaceURI, const DOMString& qualifiedName, int* exceptionCode = nullptr);
    virtual ElementImpl* createHTMLElement(const DOMString& tagName, bool lowerCaseLookup);
    // The same by tag id, for the tree builder, which knows the id already.
    ElementImpl* createHTMLElementById(quint16 tagId);
    virtual ElementImpl* createSVGElement(const NameIdTriple& name);
    DocumentFragmentImpl* createDocumentFragment();
    CommentImpl* createComment(const DOMString& data);
    CDATASectionImpl* createCDATASection(const DOMString& data, int* exceptionCode = nullptr);
    ProcessingInstructionImpl* createProcessingInstruction(const DOMString& target, const DOMString& data);
    EntityReferenceImpl* createEntityReference(const DOMString& name, int* exceptionCode = nullptr);
    EditingTextImpl* createEditingTextNode(const DOMString& text);
    NodeImpl* importNode(NodeImpl* node, bool deep, int* exceptionCode = nullptr);
    // The sheet that parents inline style declarations, made on first use; no reference is
    // handed out with it.
    CSSStyleSheetImpl* elementSheet();

    // The element classes of the HTML and SVG subsystems register here as they land; a tag
    // without a class of its own gets a generic element.
    using HTMLElementMaker = ElementImpl* (*)(DocumentImpl* document, quint16 tagId);
    using SVGElementMaker = ElementImpl* (*)(DocumentImpl* document, const NameIdTriple& name);
    static void registerHTMLElementClass(quint16 tagId, HTMLElementMaker maker);
    static void registerSVGElementClass(quint16 localNameId, SVGElementMaker maker);

    DOMImplementationImpl* implementation();
    DocumentTypeImpl* doctype() const;
    ElementImpl* body() const;
    QUrl url() const { return m_url; }
    void setURL(const QUrl& url);
    QUrl baseURL() const { return m_baseURL; }
    void setBaseURL(const QUrl& url) { m_baseURL = url; }
    QString completeURL(const QString& reference) const;
    // Built from the URL on first use; a document without scheme keeps an opaque origin unless
    // its creator or parent hands it one.
    PageOrigin* origin();
    void setOrigin(PageOrigin* origin);
    // The effective domain: the host, or what a script relaxed it to.
    DOMString domain();
    // Relaxes the domain to a registrable suffix of the current one; anything else is ignored.
    void setDomain(const DOMString& newDomain);

    // Document input.
    void open(bool clearWindowListeners = true);
    void write(const QString& text);
    void writeText(const DOMString& text) { write(text.string()); }
    void writeLine(const DOMString& text);
    void finishParsing();
    virtual orvel::Tokenizer* makeTokenizer();
    virtual void chooseParseMode();
    orvel::Tokenizer* tokenizer() const { return m_tokenizer; }
    bool openedByWrite() const { return m_openedByWrite; }
    void processHttpEquiv(const DOMString& equiv, const DOMString& content);
    // The expiry an "expires" header content asks for, given the loader's creation date.
    static QDateTime expiryFromHttpEquiv(const QString& content, const QDateTime& creation, const QDateTime& now);
    DOMString preferredSheetSet() const { return m_preferredSheetSet; }
    DOMString contentLanguage() const { return m_contentLanguage; }
    bool styleSheetListDirty() const { return m_styleSheetListDirty; }
    int pendingSheetCount() const { return m_pendingSheetCount; }
    void setPendingSheetCount(int count) { m_pendingSheetCount = count; }
    // The tokenizer of documents whose own kind has none here yet (the XML tokenizer, and the
    // HTML one until its tree builder lands).
    using TokenizerMaker = orvel::Tokenizer* (*)(DocumentImpl* document, OrvelView* view);
    static TokenizerMaker setTokenizerMaker(TokenizerMaker maker);

    RestyleTracker* restyleTracker() const { return m_restyleTracker; }
    // While held, the parser builds the tree without renderers; attachHeldNodes gives every node
    // its style and renderer in one pass over the finished tree (or over what has been parsed, when
    // something needs the render tree sooner). A page that runs no script and that nobody watches
    // is held from its open to the end of its parse: styling and rendering nodes one at a time as
    // they arrive costs each node again whenever a style sheet arrives or a later sibling changes
    // what its selectors match, and shows nothing to anyone.
    bool renderersHeld() const { return m_renderersHeld; }
    void holdRenderers() { m_renderersHeld = true; }
    void attachHeldNodes();
    bool parsing() const { return m_parsing; }
    void setParsing(bool parsing) { m_parsing = parsing; }
    bool inChangedList() const { return m_inChangedList; }

    // [0] every tree and renderer change, [1] id, name and link-target attributes, [2] class attributes.
    quint32 treeVersion(int which) const { return m_treeVersions[which]; }
    void incDOMTreeVersion(int which = 0)
    {
        ++m_treeVersions[which];
        ++m_styleInputVersion;
        if (which)
            ++m_ancestorNameVersion;
    }
    // The same for an id, name or class of the element changed: one without children is no one's
    // ancestor, so what styling knows of the ancestors stays true.
    void incDOMTreeVersion(int which, const NodeImpl* changed)
    {
        ++m_treeVersions[which];
        ++m_styleInputVersion;
        if (which && (!changed || changed->firstChild()))
            ++m_ancestorNameVersion;
    }
    // Changes with an id, name or class of an element that may be an ancestor of another.
    quint64 ancestorNameVersion() const { return m_ancestorNameVersion; }
    // A renderer came or went: the tree and what selectors see of it stay as they were.
    void incRendererVersion() { ++m_treeVersions[0]; }
    // Changes with every change selectors could see: the tree, text, any attribute, a node's state. The style
    // selector keeps what it worked out for earlier queries only while it stays the same.
    quint64 styleInputVersion() const { return m_styleInputVersion; }
    void noteStyleInputChange() { ++m_styleInputVersion; }
    // Changes whenever some element may have another chain of ancestors than before, or may be gone:
    // a node taken out of its parent, a node holding children put into one, a node destroyed. A
    // childless node put in (the parser's and most scripts' way of building) changes nobody's.
    quint64 ancestryVersion() const { return m_ancestryVersion; }
    void noteAncestryChange() { ++m_ancestryVersion; }
    // Whether an entity or entity reference node was ever made for this document: until one is,
    // no node of it is read-only, and the read-only test need not climb the ancestors.
    bool madeEntityNodes() const { return m_madeEntityNodes; }
    void noteEntityNodeMade() { m_madeEntityNodes = true; }

    // The nodes marked changed since the marks were last cleared, while they are few and all still
    // in the tree: a style recalculation that passes nothing on to its children then walks only
    // the paths down to them instead of every child of every element on the way.
    void noteChangedNode(NodeImpl* node);
    // A node left the tree: a record may name a node that is gone, so the records are given up
    // until the marks are all cleared.
    void forgetChangedNodes() { m_changedNodesLost = true; }
    bool changedNodesKnown() const { return !m_changedNodesLost; }
    int changedNodeCount() const { return m_changedNodes.size(); }
    NodeImpl* changedNode(int i) const { return m_changedNodes[i]; }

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
    virtual void announceNodeRemoval(NodeImpl* node);
    void attachNodeIterator(NodeIteratorImpl* iterator) { m_nodeIterators.append(iterator); }
    void detachNodeIterator(NodeIteratorImpl* iterator) { m_nodeIterators.removeOne(iterator); }

    // Caches of live node lists, shared between the lists of one root and kind.
    DynamicNodeListImpl::Cache* nodeListFor(DynamicNodeListImpl::CacheFactory factory, NodeImpl* root, int kind)
    {
        return m_nodeListCaches.cacheFor(this, factory, root, kind);
    }
    void releaseNodeList(DynamicNodeListImpl::Cache* cache) { cache->deref(); }
    // Restyle the elements whose style depends on element in the way kind says.
    virtual void restyleDependentsOf(NodeImpl* element, int kind);

    // Node references: how many of the document's own nodes refer to it.
    unsigned ownNodeRefCount() const { return m_ownNodeRefCount; }
    void nodeRef() { ++m_ownNodeRefCount; }
    // Inline for the common case, a node leaving a document that other nodes still refer to (every node of a
    // torn down tree comes by).
    void nodeDeref()
    {
        if (m_ownNodeRefCount > 1)
            --m_ownNodeRefCount;
        else
            lastNodeDeref();
    }

    // Named editing commands, through the document's command front end (made on first use).
    EditorCommandFrontEnd* execCommandHandler();
    bool execCommand(const DOMString& name, bool showUI, const DOMString& value);
    bool queryCommandEnabled(const DOMString& name);
    bool queryCommandIndeterm(const DOMString& name);
    bool queryCommandState(const DOMString& name);
    bool queryCommandSupported(const DOMString& name);
    DOMString queryCommandValue(const DOMString& name);
    // XPath factories; the caller owns what they return. A compile or evaluation error gives null
    // and its code.
    orvel::XPathExpressionImpl* createExpression(
        const DOMString& expression, orvel::XPathNSResolverImpl* resolver, int& exceptionCode);
    orvel::XPathNSResolverImpl* createNSResolver(NodeImpl* node);
    orvel::XPathResultImpl* evaluate(const DOMString& expression, NodeImpl* contextNode,
        orvel::XPathNSResolverImpl* resolver, unsigned short type, orvel::XPathResultImpl* result, int& exceptionCode);
    // The SVG state of the document: null until asked for through the creating accessor.
    Virel::SVGDocumentSupport* svgExtensions() const { return m_svgExtensions.get(); }
    Virel::SVGDocumentSupport* accessSVGExtensions();

signals:
    void finishedParsing();

protected:
    void timerEvent(QTimerEvent* event) override;

    int m_htmlMode = 2;
    int m_parseMode = 3;

private:
    void lastNodeDeref();
    NodeImpl* findDocumentElement() const;
    // Ends the document's input. A tokenizer that is running a script (one that has just taken this
    // document down or replaced it) is still on the stack: it stops reading and goes after the
    // current event, keeping the document until then.
    void dropTokenizer();

    OrvelView* m_view;
    QColor m_textColor {0, 0, 0};
    quint32 m_treeVersions[3] = {0, 0, 0};
    quint64 m_styleInputVersion = 0;
    quint64 m_ancestryVersion = 0;
    quint64 m_ancestorNameVersion = 0;
    QList<NodeIteratorImpl*> m_nodeIterators;
    NodeListCacheTable m_nodeListCaches;
    AbstractViewImpl* m_defaultView = nullptr;
    quint16 m_listenerKindMask = 0;
    WindowEventTargetImpl* m_windowTarget = nullptr;
    bool m_parsing = false;
    bool m_renderersHeld = false;
    bool m_inChangedList = false;
    bool m_destroying = false;
    bool m_madeEntityNodes = false;
    mutable NodeImpl* m_documentElementCache = nullptr;
    orvel::RenderArena* m_renderArena = nullptr;
    QHash<const orvel::RenderObject*, RenderCounterMap> m_renderCounterTable;
    NameBudget m_nameBudget;
    orvel::DocLoader* m_docLoader = nullptr;
    CSSStyleSheetImpl* m_elementSheet = nullptr;
    unsigned m_ownNodeRefCount = 0;
    ElementMappingCache m_elementsById;
    ElementMappingCache m_namedElements;
    QUrl m_url;
    QUrl m_baseURL;
    mutable NodeImpl* m_docTypeCache = nullptr;
    DOMImplementationImpl* m_implementation = nullptr;
    orvel::Tokenizer* m_tokenizer = nullptr;
    // Owned services made on first use (document_commands.cpp deletes them).
    struct OwnedServiceDeleter {
        void operator()(EditorCommandFrontEnd* frontEnd) const;
        void operator()(Virel::SVGDocumentSupport* extensions) const;
    };
    std::unique_ptr<EditorCommandFrontEnd, OwnedServiceDeleter> m_execCommandHandler;
    std::unique_ptr<Virel::SVGDocumentSupport, OwnedServiceDeleter> m_svgExtensions;
    bool m_openedByWrite = false;
    // The tokenizer has parsed its input to the end; it is not told to finish a second time.
    bool m_tokenizerEnded = false;
    bool m_styleSheetListDirty = true;
    int m_pendingSheetCount = 0;
    DOMString m_preferredSheetSet;
    DOMString m_contentLanguage;
    RestyleTracker* m_restyleTracker;
    PageOrigin* m_origin = nullptr;

    // The style update shared by every change of the sheets in use.
    void styleSheetsChanged(bool keepSheetList);
    void releaseInteractionNodes();
    void releaseLoadRequest();
    void exitLoadLoop();
    void buildRootStyle();
    void setUpStyleSelectorFonts();
    // A new selector from the sheet collection; a document no render tree shows collects its
    // sheets first when the collection is out of date.
    void buildStyleSelector(bool collectSheets);

    orvel::CSSStyleSelector* m_styleSelector = nullptr;
    QPaintDevice* m_paintDevice = nullptr;
    StyleSheetListImpl* m_styleSheets = nullptr;
    StyleSheetListImpl* m_addedStyleSheets = nullptr;
    StyleSheetOwnerList m_styleSheetOwners;
    QStringList m_availableSheetSets;
    QString m_userStyleSheetText;
    QString m_printStyleSheetText;
    bool m_ignorePendingSheets = false;
    bool m_inStyleRecalc = false;
    bool m_changedNodesLost = false;
    QVarLengthArray<NodeImpl*, 32> m_changedNodes;
    bool m_visuallyOrdered = false;

    NodeImpl* m_hoverNode = nullptr;
    NodeImpl* m_focusNode = nullptr;
    NodeImpl* m_activeNode = nullptr;
    NodeImpl* m_cssTargetNode = nullptr;

    bool m_asyncLoad = true;
    bool m_loadError = false;
    bool m_loadInProgress = false;
    QEventLoop* m_syncLoadLoop = nullptr;
    orvel::CachedObject* m_loadRequest = nullptr;

    QList<ElementImpl*> m_imageLoadEventsSoon;
    QList<ElementImpl*> m_imageLoadEventsDispatching;
    int m_imageLoadEventTimer = 0;

    // Controls whose state goes into history, in document order of creation.
    OrderedPtrSet<NodeImpl> m_formControls;
    QStringList m_savedFormState;
    int m_savedFormStateIndex = 0;
    DOMString m_title;
};

} // namespace DOM

#endif
