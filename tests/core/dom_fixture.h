#ifndef ORVEL_TESTS_CORE_DOM_FIXTURE_H
#define ORVEL_TESTS_CORE_DOM_FIXTURE_H

#include "bindings/script_proxy.h"
#include "core/document_impl.h"
#include "core/dom_event.h"
#include "core/event_impl.h"
#include "core/event_listener.h"
#include "core/xml_element_impl.h"
#include "parser/entity_impl.h"
#include "part/orvel_part.h"
#include "view/orvel_view.h"

#include <QStringList>

#include <functional>

// Small node kinds standing in for the element, text and fragment classes of later layers.
class TestElement : public DOM::NodeBaseImpl {
public:
    TestElement(DOM::DocumentImpl* document, const QString& name)
        : NodeBaseImpl(document)
        , m_name(name)
    {
    }
    DOM::DOMString nodeName() const override { return DOM::DOMString(m_name); }
    unsigned short nodeType() const override { return ELEMENT_NODE; }
    bool isElementNode() const override { return true; }
    bool childTypeAllowed(unsigned short type) const override;
    NodeImpl* cloneNode(bool deep) override;
    void defaultEventHandler(DOM::EventImpl* event) override;

    // Default actions seen by any TestElement, as "name:type".
    static QStringList* defaultActions;
    // Set to make the default action mark the event handled.
    bool handlesDefault = false;

private:
    QString m_name;
};

class TestText : public DOM::NodeImpl {
public:
    TestText(DOM::DocumentImpl* document, const QString& data)
        : NodeImpl(document)
        , m_data(data)
    {
    }
    DOM::DOMString nodeName() const override { return DOM::DOMString("#text"); }
    DOM::DOMString nodeValue() const override { return DOM::DOMString(m_data); }
    unsigned short nodeType() const override { return TEXT_NODE; }
    bool isTextNode() const override { return true; }
    NodeImpl* cloneNode(bool deep) override;

private:
    QString m_data;
};

class TestFragment : public DOM::NodeBaseImpl {
public:
    explicit TestFragment(DOM::DocumentImpl* document)
        : NodeBaseImpl(document)
    {
    }
    DOM::DOMString nodeName() const override { return DOM::DOMString("#document-fragment"); }
    unsigned short nodeType() const override { return DOCUMENT_FRAGMENT_NODE; }
    bool childTypeAllowed(unsigned short type) const override;
    NodeImpl* cloneNode(bool deep) override;
};

class TestEntityReference : public DOM::EntityReferenceImpl {
public:
    explicit TestEntityReference(DOM::DocumentImpl* document)
        : EntityReferenceImpl(document)
    {
    }
    bool childTypeAllowed(unsigned short) const override { return true; }
    NodeImpl* cloneNode(bool deep) override;
};

// Runs a function for each event and records "label:type:phase".
class RecordingListener : public DOM::EventListener {
public:
    RecordingListener(QStringList* log, const QString& label, std::function<void(DOM::Event&)> action = {})
        : m_log(log)
        , m_label(label)
        , m_action(std::move(action))
    {
    }
    void handleEvent(DOM::Event& event) override;
    DOM::DOMString eventListenerType() override { return m_type; }

    DOM::DOMString m_type = DOM::DOMString("");

private:
    QStringList* m_log;
    QString m_label;
    std::function<void(DOM::Event&)> m_action;
};

class TestPart : public OrvelPart {
public:
    class Proxy : public ScriptProxy {
    public:
        void finishedWithEvent(const DOM::Event&) override { ++finished; }
        int finished = 0;
    };
    ScriptProxy* jScript() override { return &proxy; }
    DOM::NodeImpl* ownerFrameElement() const override { return owner; }
    DOM::EventListener* createHTMLEventListener(
        const QString& code, const QString& name, DOM::NodeImpl*, bool svg) override
    {
        lastListenerRequest = name + QLatin1Char('=') + code + (svg ? QStringLiteral(" svg") : QString());
        return nullptr;
    }
    Proxy proxy;
    QString lastListenerRequest;
    DOM::NodeImpl* owner = nullptr;
};

class TestView : public OrvelView {
public:
    OrvelPart* part() const override { return m_part; }
    int contentsX() const override { return scrollX; }
    int contentsY() const override { return scrollY; }
    void revertTransforms(int& x, int& y) const override
    {
        x = x * 100 / zoom;
        y = y * 100 / zoom;
    }
    void contentsToViewport(int x, int y, int& vx, int& vy) const override
    {
        vx = x - scrollX;
        vy = y - scrollY;
    }
    OrvelPart* m_part = nullptr;
    int scrollX = 0;
    int scrollY = 0;
    int zoom = 100;
};

// A referenced document that is released at the end of the scope.
class DocumentHolder {
public:
    explicit DocumentHolder(OrvelView* view = nullptr);
    ~DocumentHolder();
    DOM::DocumentImpl* operator->() const { return m_document; }
    DOM::DocumentImpl* get() const { return m_document; }

private:
    DOM::DocumentImpl* m_document;
};

// Builds "html(body(p,div))"-like trees: name(child,child); text nodes are written as "#x".
DOM::NodeImpl* buildTree(DOM::DocumentImpl* document, const QString& notation);
// The same notation with the element and text nodes a test chooses.
using ElementMaker = std::function<DOM::NodeImpl*(DOM::DocumentImpl*, const QString& name)>;
using TextMaker = std::function<DOM::NodeImpl*(DOM::DocumentImpl*, const QString& data)>;
DOM::NodeImpl* buildTreeWith(
    DOM::DocumentImpl* document, const QString& notation, const ElementMaker& makeElement, const TextMaker& makeText);
// The tree below root written back in the same notation.
QString describeTree(const DOM::NodeImpl* root);
// Every parent, sibling, first and last link agrees with the others; returns the first
// inconsistency found, or an empty string.
QString checkTreeIntegrity(const DOM::NodeImpl* root);
// The first node named name below root (depth first), or null.
DOM::NodeImpl* findNode(DOM::NodeImpl* root, const QString& name);
// The first text node holding data below root (depth first), or null.
DOM::NodeImpl* textNode(DOM::NodeImpl* root, const QString& data);

// A generic element that logs the attribute notices it gets: "attr:<name>=<value|null>",
// "changed:<hex id>", "addId:<value>", "removeId:<value>"; it also logs whether the id cache
// still lists it at the moment it hears of an id removal.
class LoggingElement : public DOM::XMLElementImpl {
public:
    LoggingElement(DOM::DocumentImpl* document, const QString& name, QStringList* log);
    void handleAttribute(DOM::AttributeEntry* entry) override;
    void attributeIdChanged(quint32 id) override;
    void addIdToDocument(const DOM::DOMString& value) override;
    void removeIdFromDocument(const DOM::DOMString& value) override;

private:
    QStringList* m_log;
};

// An element of the empty namespace with the given local name.
DOM::XMLElementImpl* makeElement(DOM::DocumentImpl* document, const QString& name);
// Combined id of an attribute without namespace, interned (the name table keeps it).
quint32 attributeId(const QString& localName);

#include "rendering/render_arena.h"
#include "rendering/render_block.h"

// A computed style with the given display and position, with count 0.
orvel::RenderStyle* newStyle(int display = orvel::RenderStyle::Block, int position = 0);

// A real block whose geometry and kind answers a test chooses (there is no layout to give them),
// and which logs the children it gets and its own destruction. Made in the node's render arena.
class TestRenderObject : public orvel::RenderBlock {
public:
    TestRenderObject(DOM::NodeImpl* node, QStringList* log, const QString& name)
        : RenderBlock(node)
        , m_log(log)
        , m_name(name)
    {
    }
    // A new object in the node's document arena.
    static TestRenderObject* make(DOM::NodeImpl* node, QStringList* log, const QString& name);

    const char* debugClassName() const override { return "TestRenderObject"; }
    void detach() override;
    bool acceptsChildren() const override { return accepting; }
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;
    bool locateInDocument(int& x, int& y, bool = false) const override
    {
        x = 10;
        y = 20;
        return positioned;
    }
    int xPosition() const override { return 1; }
    int yPosition() const override { return 2; }
    int inlineLeft() const override { return 1; }
    int inlineTop() const override { return 2; }
    int boxWidth() const override { return 30; }
    int boxHeight() const override { return 40; }
    int cellExtraTop() const override { return 3; }
    int cellExtraBottom() const override { return 4; }
    long lastCaretOffset() const override { return 5; }
    unsigned long lastRenderedCaretOffset() const override { return 5; }
    bool isTableSectionObject() const override { return tablePart; }
    bool isBlockFlowObject() const override { return !inlineFlow; }
    bool isInlineFlowObject() const override { return inlineFlow; }
    bool holdsInlineChildren() const override { return inlineChildren; }
    bool isFloatOrOutOfFlow() const override { return floating; }
    // The object takes part in line layout (the flag the box style would set).
    void setInlineLevel(bool on) { setFlag(IsInlineLevel, on); }

    bool tablePart = false;
    bool inlineFlow = false;
    bool inlineChildren = false;
    bool floating = false;
    bool positioned = true;
    bool accepting = true;
    QString name() const { return m_name; }

private:
    QStringList* m_log;
    QString m_name;
};

// An element that makes a TestRenderObject when its style is displayed.
class RenderedElement : public TestElement {
public:
    RenderedElement(DOM::DocumentImpl* document, const QString& name, QStringList* log)
        : TestElement(document, name)
        , m_log(log)
    {
    }
    void attach() override
    {
        createRendererIfNeeded();
        NodeBaseImpl::attach();
    }
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*) override
    {
        return arena ? new (arena) TestRenderObject(this, m_log, nodeName().string()) : nullptr;
    }

private:
    QStringList* m_log;
};

#endif
