/*
 * Implements the global object scripts see for a frame, and decides what scripts of other frames
 * may reach. A read enters getOwnPropertySlot, which checks access and then tries the own store,
 * the property table, and frames and named elements; table values come from getValueProperty.
 * Writes enter put, which turns an assignment to a location or an event handler into an action.
 * part() is null both for an empty frame and for a component of another kind, and anyPart() tells
 * the two apart. clear resets the object between documents, so values kept from one read to the
 * next must be dropped there.
 */
#include "bindings/window.h"

#include "bindings/abstract_view.h"
#include "bindings/canvas_context_2d.h"
#include "bindings/css_declarations.h"
#include "bindings/css_style_sheets.h"
#include "bindings/dom_core_nodes.h"
#include "bindings/dom_document.h"
#include "bindings/dom_element.h"
#include "bindings/dom_event.h"
#include "bindings/dom_exception_objects.h"
#include "bindings/dom_mutation_event.h"
#include "bindings/dom_node.h"
#include "bindings/dom_node_list.h"
#include "bindings/dom_range_objects.h"
#include "bindings/dom_traversal_objects.h"
#include "bindings/html_collection.h"
#include "bindings/html_document.h"
#include "bindings/html_element_prototypes.h"
#include "bindings/js_event_listener.h"
#include "bindings/location.h"
#include "bindings/media_element_bindings.h"
#include "bindings/navigator.h"
#include "bindings/option_image_constructors.h"
#include "bindings/screen_console.h"
#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "bindings/scriptable_bridge.h"
#include "bindings/typed_array.h"
#include "bindings/window_func.h"
#include "bindings/window_qobject.h"
#include "bindings/xml_http_request.h"
#include "bindings/xml_serialization.h"
#include "bindings/xpath_objects.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "core/page_origin.h"
#include "html/html_collection_impl.h"
#include "html/html_part_container_element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_browser_extension.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/lookup.h"
#include "platform/vessa/browser_extension.h"
#include "platform/vessa/browser_interface.h"
#include "settings/orvel_settings.h"
#include "view/orvel_view.h"

#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include "window.table.h"

namespace Sarv {

// getValueProperty turns these tokens into HTMLElementKind values by subtraction, so the run from
// HTMLElementCtor up to this one must stay in step with that enum. The assertion notices a change
// of the last number, but not two entries swapped inside the run.
static_assert(Window::HTMLIFrameElementCtor == 182, "the HTML element kinds end at 182");

const ClassInfo s_abstractViewInfo = {"AbstractView", nullptr, nullptr, nullptr};
const ClassInfo Window::info = {"Window", &s_abstractViewInfo, &WindowTable, nullptr};

namespace {

const Identifier& locationSlot()
{
    static const Identifier name = Identifier::hidden("Window.location");
    return name;
}

// The history and external objects, made on first read and kept like the location.
template <class T> JSValue keptEnvironmentObject(ExecState* exec, Window* window, const char* slotName)
{
    const Identifier name = Identifier::hidden(slotName);
    const JSValue kept = window->getHiddenSlot(name);
    if (kept.isObject())
        return kept;
    const JSValue made(new T(exec, window->part()));
    window->setHiddenSlot(name, made);
    return made;
}

// The screen and console: made on first read and kept until the window is cleared.
template <class T> JSValue keptObject(ExecState* exec, Window* window, const char* slotName)
{
    const Identifier name = Identifier::hidden(slotName);
    const JSValue kept = window->getHiddenSlot(name);
    if (kept.isObject())
        return kept;
    const JSValue made(new T(exec));
    window->setHiddenSlot(name, made);
    return made;
}

// The part whose script is running, which need not be the window's own. It is null for an
// interpreter that is no ScriptInterpreter, and isSafeScript then refuses.
OrvelPart* activePartOf(ExecState* exec)
{
    ScriptInterpreter* interpreter = ScriptInterpreter::of(exec);
    return interpreter ? interpreter->part() : nullptr;
}

// Runs when the slot is read, not when it is found: the slot's base is the window that filled it,
// and the table entry carries the token.
JSValue windowValueGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return static_cast<Window*>(slot.slotBase())->getValueProperty(exec, slot.staticEntry()->value);
}

JSValue frameByNameGetter(ExecState*, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    // The part is asked for again because the frame may have gone between finding the slot and
    // reading it; the answer is then an empty value. frameByIndexGetter tests its index again for
    // the same reason.
    OrvelPart* part = static_cast<Window*>(slot.slotBase())->part();
    return part ? Window::retrieve(part->findFramePart(name.qstring())) : JSValue();
}

JSValue frameByIndexGetter(ExecState*, JSObject*, const Identifier&, const PropertySlot& slot)
{
    OrvelPart* part = static_cast<Window*>(slot.slotBase())->part();
    if (!part)
        return JSValue();
    const QList<Vessa::ReadOnlyPart*> frames = part->frames();
    return slot.index() < unsigned(frames.size()) ? Window::retrieve(frames.at(int(slot.index()))) : JSValue();
}

// One element of that name or id answers as the element, several as their collection. The cache keeps
// the element it found alone, so the next read does not walk the document again.
JSValue namedItemGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    OrvelPart* part = static_cast<Window*>(slot.slotBase())->part();
    DOM::DocumentImpl* document = part ? part->xmlDocImpl() : nullptr;
    if (!document)
        return JSValue();
    const DOM::DOMString key(name.qstring());
    // A record without an element is a name not yet resolved to a single one, so the document is
    // searched. A name with several holders is searched on every read, as only a single find is
    // stored.
    if (DOM::ElementMappingCache::Record* record = document->namedElements().get(key)) {
        if (record->element)
            return getDOMNode(exec, record->element);
        DOM::HTMLCollectionImpl* collection
            = new DOM::HTMLMappedNameCollectionImpl(document, DOM::HTMLCollectionImpl::NamedItems, key);
        // The new collection is held until the result is wrapped; the one way out of this block
        // passes the deref.
        collection->ref();
        JSValue result;
        if (collection->length() == 1) {
            auto* element = static_cast<DOM::ElementImpl*>(collection->item(0));
            record->element = element;
            result = getDOMNode(exec, element);
        } else {
            result = getHTMLCollection(exec, collection);
        }
        collection->deref();
        return result;
    }
    // Without a record the name can only be an element's id.
    return getDOMNode(exec, document->getElementById(key));
}

} // namespace

Window::Window(orvel::ChildFrame* frame)
    : JSGlobalObject(jsNull())
    , m_frame(frame)
{
    // After the frame: the owner follows the frame record's end.
    m_timerOwner = new WindowQObject(this);
}

Window::~Window()
{
    qDeleteAll(m_delayedActions);
    delete m_timerOwner;
    // Listeners may outlive the window (their nodes keep them); they must not reach it afterwards.
    detachAllListeners();
}

// The global object of the script behind part: an engine part's own, or for a foreign part in a frame the
// one its parent keeps for it; null where there is none. No script value is made: the access checks ask on
// every read of a document property.
static JSObject* globalOfPart(Vessa::ReadOnlyPart* part)
{
    if (!part)
        return nullptr;
    ScriptProxy* proxy = nullptr;
    if (auto* engine = enginePart(part))
        proxy = engine->jScript();
    else if (auto* parent = qobject_cast<OrvelPart*>(part->parent()))
        proxy = parent->framejScript(part);
    ScriptInterpreter* interpreter = proxy ? proxy->interpreter() : nullptr;
    return interpreter ? interpreter->globalObject() : nullptr;
}

JSValue Window::retrieve(Vessa::ReadOnlyPart* part)
{
    JSObject* global = globalOfPart(part);
    return global ? JSValue(global) : JSValue();
}

// Unlike retrieve, this tells a Window from another kind of global object, so the result can be
// used as one after a null test.
Window* Window::retrieveWindow(Vessa::ReadOnlyPart* part)
{
    JSObject* global = globalOfPart(part);
    return global && global->inherits(&info) ? static_cast<Window*>(global) : nullptr;
}

Window* Window::retrieveActive(ExecState* exec)
{
    JSObject* global = exec && exec->interpreter() ? exec->interpreter()->globalObject() : nullptr;
    return global && global->inherits(&info) ? static_cast<Window*>(global) : nullptr;
}

// The names a script without access may still read. The default refuses, so a new table name stays
// closed until it is listed here. getOwnPropertySlot asks this for reads; put goes by its own
// rules.
bool Window::isCrossFrameProperty(int id)
{
    switch (id) {
    case Closed:
    case Frames:
    case Location:
    case Opener:
    case Parent:
    case Atob:
    case Btoa:
    case PostMessage:
    case Self:
    case Window_:
    case Top:
    case Alert:
    case Confirm:
    case Prompt:
    case Open:
    case Focus:
    case Blur:
    case Close:
    case ValueOf:
    case ToString:
        return true;
    default:
        return false;
    }
}

orvel::ChildFrame* Window::frame() const
{
    return m_frame.data();
}

// Null once the frame record is gone or while it holds no component. Callers ask on each use
// instead of keeping the result, because either object can end before the window does.
Vessa::ReadOnlyPart* Window::anyPart() const
{
    return m_frame ? m_frame->childPart.data() : nullptr;
}

// Null for a component of another kind as well: part() null while anyPart() is not is how the code
// below recognises such a component.
OrvelPart* Window::part() const
{
    return enginePart(anyPart());
}

// Decides whether scripts of activePart have full access to this window. The order matters: a part
// reaches itself even without a document, and a window whose component is of another kind or has
// no document is answered yes before origins are compared, as there is none to compare. If the
// calling part has no document, or either origin is missing, the answer is no.
bool Window::isSafeScript(OrvelPart* activePart) const
{
    Vessa::ReadOnlyPart* windowPart = anyPart();
    if (!windowPart || !activePart)
        return false;
    if (activePart == windowPart)
        return true;
    OrvelPart* engine = part();
    if (!engine || !engine->xmlDocImpl())
        return true;
    DOM::DocumentImpl* activeDocument = activePart->xmlDocImpl();
    if (!activeDocument)
        return false;
    DOM::PageOrigin* activeOrigin = activeDocument->origin();
    DOM::PageOrigin* windowOrigin = engine->xmlDocImpl()->origin();
    return activeOrigin && windowOrigin && activeOrigin->isSameOrigin(*windowOrigin);
}

bool Window::isSafeScript(ExecState* exec) const
{
    return isSafeScript(activePartOf(exec));
}

Location* Window::location()
{
    const JSValue kept = getHiddenSlot(locationSlot());
    if (kept.isObject())
        return static_cast<Sarv::Location*>(kept.getObject());
    // Without an interpreter there is no context to make the object in; getValueProperty turns
    // this null into a script null.
    Interpreter* owner = interpreter();
    if (!owner)
        return nullptr;
    EntryScope scope;
    auto* location = new Sarv::Location(owner->globalExec(), m_frame.data());
    setHiddenSlot(locationSlot(), JSValue(location));
    return location;
}

// Loads url in this window on behalf of the running script. A relative URL is completed against
// the caller's document, not this window's: page.html assigned by a document in a/ loads
// a/page.html even if this frame shows one from b/.
void Window::goURL(ExecState* exec, const QString& url, bool lockHistory)
{
    Window* active = retrieveActive(exec);
    OrvelPart* activePart = active ? active->part() : nullptr;
    OrvelPart* engine = part();
    if (engine) {
        if (!activePart)
            return;
        DOM::DocumentImpl* document = activePart->xmlDocImpl();
        const QString completed = document ? document->completeURL(url) : url;
        // The component's own test decides what runs as script, so every URL that would run as script
        // in this frame passes the cross-frame check first.
        if (isJavascriptUrl(completed) && activePart != engine && !isSafeScript(activePart))
            return;
        engine->scheduleRedirection(-1, completed, lockHistory);
        return;
    }
    // A component of another kind loads through its browser extension. Here the URL is completed
    // against the document that contains the frame element, and a frame record without an element
    // loads nothing.
    Vessa::ReadOnlyPart* foreign = anyPart();
    if (!foreign || !m_frame || !m_frame->element)
        return;
    Vessa::BrowserExtension* extension = Vessa::BrowserExtension::childObject(foreign);
    if (!extension)
        return;
    DOM::DocumentImpl* document = m_frame->element->document();
    extension->openUrlRequest(QUrl(document ? document->completeURL(url) : url));
}

// The move waits for executeDelayedActions, so the script that asked for it is not interrupted by
// it.
void Window::goHistory(int steps)
{
    appendDelayedAction(new DelayedGoHistory(steps));
}

void Window::scheduleClose()
{
    appendDelayedAction(new DelayedClose);
}

// Takes ownership: the action is deleted after executeDelayedActions has run or skipped it, or by
// clear or the destructor if it is still queued.
void Window::appendDelayedAction(DelayedAction* action)
{
    m_delayedActions.append(action);
}

void Window::executeDelayedActions()
{
    DOM::DocumentImpl::updateDocumentsRendering();
    // After every listener call; nearly always nothing is queued.
    if (m_delayedActions.isEmpty())
        return;
    // Actions the running ones queue wait for the next run.
    const QList<DelayedAction*> actions = std::move(m_delayedActions);
    // A moved-from list is valid but its content is not specified, so it is emptied before a
    // running action can append to it.
    m_delayedActions.clear();
    // Once an action answers false the rest are deleted unrun: with a history move, a close and
    // another move queued, the first two run and the last is dropped.
    bool go = true;
    for (DelayedAction* action : actions) {
        if (go)
            go = action->execute(this);
        delete action;
    }
}

void Window::timeoutClose()
{
    OrvelPart* engine = part();
    if (!engine)
        return;
    // No frame-name lookup may find the part while it waits to go. Its hosts hear of it first; one
    // of them may delete it there and then.
    engine->setObjectName(QString());
    const QPointer<OrvelPart> closing(engine);
    emit engine->closedByScript();
    if (closing)
        closing->deleteLater();
}

// Finds or makes the listener for a script value. An object that cannot be called may offer a
// handleEvent function instead; if it has none, a listener is still made with the object itself as
// its function. Null is returned without an engine part or for a value that is no object, and
// setListener passes that null on.
JSEventListener* Window::getJSEventListener(const JSValue& value, bool html)
{
    if (!part() || !value.isObject())
        return nullptr;
    JSObject* object = value.getObject();
    JSValue function = value;
    if (!object->implementsCall()) {
        if (Interpreter* owner = interpreter()) {
            const JSValue handler = object->get(owner->globalExec(), Identifier("handleEvent"));
            if (handler.isObject() && handler.getObject()->implementsCall())
                function = handler;
        }
    }
    // Looked up by the object the script passed, not by the function found in it, together with
    // the html flag. Passing the same function twice thus gives the same listener, while
    // registrations with the other flag stay apart.
    if (JSEventListener* existing = m_listeners.value(ListenerKey(object, html)))
        return existing;
    // No reference is taken for the caller here; setListener shows the ref and deref that belong
    // around the use of a listener nobody may keep.
    return new JSEventListener(function, value, this, html);
}

JSLazyEventListener* Window::getJSLazyEventListener(
    const QString& code, const QString& sourceUrl, int lineNumber, const QString& name, DOM::NodeImpl* node, bool svg)
{
    return new JSLazyEventListener(code, sourceUrl, lineNumber, name, node, svg, this);
}

// A listener without an object has no key to be found by, so it goes into a set of its own, which
// clear leaves alone.
void Window::enterListener(JSObject* object, bool html, JSEventListener* listener)
{
    if (!object)
        m_lazyListeners.insert(listener);
    else
        m_listeners.insert(ListenerKey(object, html), listener);
}

void Window::leaveListener(JSObject* object, bool html, JSEventListener* listener)
{
    if (!object) {
        m_lazyListeners.remove(listener);
        return;
    }
    const ListenerKey key(object, html);
    // The entry is removed only if it still names this listener: another one entered later under
    // the same key has taken its place and must stay findable.
    auto it = m_listeners.find(key);
    if (it != m_listeners.end() && it.value() == listener)
        m_listeners.erase(it);
}

// The map is copied and emptied before the loop, so a listener that calls leaveListener while
// being detached cannot disturb it.
void Window::detachListeners()
{
    const QList<JSEventListener*> listeners = m_listeners.values();
    m_listeners.clear();
    for (JSEventListener* listener : listeners)
        listener->detach();
}

// Also reaches the lazy listeners, which stay attached when clear runs but were made with a
// pointer to this window and so must be detached before it ends.
void Window::detachAllListeners()
{
    detachListeners();
    const QSet<JSEventListener*> lazy = std::move(m_lazyListeners);
    m_lazyListeners.clear();
    for (JSEventListener* listener : lazy)
        listener->detach();
}

DOM::AbstractViewImpl* Window::toAbstractViewImpl() const
{
    OrvelPart* engine = part();
    DOM::DocumentImpl* document = engine ? engine->xmlDocImpl() : nullptr;
    return document ? document->defaultView() : nullptr;
}

void Window::clear(ExecState* exec)
{
    Q_UNUSED(exec);
    // Deleting the owner also cancels a close that DelayedClose has started on it, since Qt does
    // not deliver a single shot whose receiver is gone.
    delete m_timerOwner;
    m_timerOwner = nullptr;
    qDeleteAll(m_delayedActions);
    m_delayedActions.clear();
    // The kept location and the other environment objects go with the own properties.
    clearProperties();
    // This records which objects getTableSlot placed in the own store. With the store emptied it
    // must go too, or holdsSettledValue would judge new values by old objects.
    m_settledValues.clear();
    setPrototype(exec, jsNull());
    detachListeners();
    // A frame that still has its script proxy is set up for scripts again. Otherwise the timer
    // owner stays null, which DelayedClose allows for.
    if (m_frame && m_frame->scriptProxy) {
        m_timerOwner = new WindowQObject(this);
        if (Interpreter* owner = interpreter())
            owner->initGlobalObject();
    }
}

// Computes the value of a table name at the moment of the read. It makes no access check for
// ordinary values: getOwnPropertySlot does that before it lets the slot be filled.
JSValue Window::getValueProperty(ExecState* exec, int token) const
{
    OrvelPart* engine = part();
    // Without an engine part just four names have a value. getTableSlot lists the same four, so
    // the two places must be changed together.
    if (!engine) {
        if (token == Closed)
            return jsBoolean(true);
        if (token == Location)
            return jsNull();
        // The lookup offers these two for a component of another kind; they are the window itself.
        if ((token == Self || token == Window_) && anyPart())
            return JSValue(const_cast<Window*>(this));
        return JSValue();
    }
    // The handler names must form one unbroken run of tokens; put and handlerEventId rely on the
    // same range.
    if (token >= Onabort && token <= Onhashchange)
        return getListener(exec, handlerEventId(token));
    Window* self = const_cast<Window*>(this);
    OrvelView* view = engine->view();
    switch (token) {
    // The environment objects.
    case Closed:
        return jsBoolean(false);
    case Document:
        return getDOMNode(exec, engine->xmlDocImpl());
    case Location: {
        Sarv::Location* location = self->location();
        return location ? JSValue(location) : jsNull();
    }
    case History:
        return keptEnvironmentObject<Sarv::History>(exec, self, "Window.history");
    case External:
        return keptEnvironmentObject<Sarv::External>(exec, self, "Window.external");
    case Screen:
        return keptObject<Sarv::Screen>(exec, self, "Window.screen");
    case Console:
        return keptObject<Sarv::Console>(exec, self, "Window.console");
    case Navigator:
    case ClientInformation: {
        // Kept as an own property under both names: later reads find it before the table.
        const JSValue navigator(new Sarv::Navigator(exec, engine));
        // With ReadOnly and Internal among the attributes, put writes straight to the own store; a
        // plain put would pass the access checks and the table first.
        self->put(exec, Identifier("navigator"), navigator, ReadOnly | DontDelete | Internal);
        self->put(exec, Identifier("clientInformation"), navigator, ReadOnly | DontDelete | Internal);
        return navigator;
    }
    case Event:
        return m_currentEvent ? wrapEvent(exec, m_currentEvent) : JSValue();
    case OffscreenBuffering:
        return jsBoolean(true);
    case Scrollbars: {
        // A fresh object on each read, so members a script sets on it are gone at the next read.
        JSObject* bars = exec->lexicalInterpreter()->constructEmptyObject(exec);
        bars->setPrototype(exec, jsNull());
        return JSValue(bars);
    }
    case Sidebar:
        return JSValue(new MozillaSidebarExtension(exec, engine));
    case Crypto:
    case Brovan:
    case Personalbar:
        return JSValue();

    // The status-bar texts scripts set.
    case DefaultStatus:
        return jsString(engine->jsDefaultStatusBarText());
    case Status:
        return jsString(engine->jsStatusBarText());

    // Geometry and scrolling, all of which need the view.
    case InnerWidth:
    case InnerHeight: {
        if (!view)
            return JSValue();
        if (token == InnerWidth) {
            // A visible scroll bar counts as part of the inner size: 785 visible pixels beside a
            // bar of 15 answer 800.
            const QScrollBar* bar = view->verticalScrollBar();
            return jsNumber(view->visibleWidth() + (bar && bar->isVisible() ? bar->sizeHint().width() : 0));
        }
        const QScrollBar* bar = view->horizontalScrollBar();
        return jsNumber(view->visibleHeight() + (bar && bar->isVisible() ? bar->sizeHint().height() : 0));
    }
    case OuterWidth:
        return view ? jsNumber(view->geometry().width()) : JSValue();
    case OuterHeight:
        return view ? jsNumber(view->geometry().height()) : JSValue();
    case PageXOffset:
    case ScrollX:
        return view ? jsNumber(view->contentsX()) : JSValue();
    case PageYOffset:
    case ScrollY:
        return view ? jsNumber(view->contentsY()) : JSValue();
    case ScreenX:
    case ScreenY: {
        // Global coordinates already count from the desktop's origin, whichever screen shows the view.
        if (!view)
            return JSValue();
        const QPoint origin = view->mapToGlobal(QPoint(0, 0));
        return jsNumber(token == ScreenX ? origin.x() : origin.y());
    }

    // The frame relations.
    case Frames:
        return JSValue(self);
    case Self:
    case Window_:
        return retrieve(engine);
    case Length:
        return jsNumber(double(engine->frames().size()));
    case Name:
        return jsString(engine->objectName());
    case Opener:
        return engine->opener() ? retrieve(engine->opener()) : jsNull();
    case Parent:
        // A window without a parent answers itself, so a script can compare parent with self to
        // learn whether it is framed.
        return retrieve(engine->parentPart() ? engine->parentPart() : engine);
    case Top: {
        OrvelPart* top = engine;
        while (OrvelPart* up = top->parentPart())
            top = up;
        return retrieve(top);
    }
    case FrameElement: {
        DOM::HTMLPartContainerElementImpl* element = m_frame ? m_frame->element.data() : nullptr;
        return element ? getDOMNode(exec, element) : JSValue();
    }

    // Constructor objects kept per interpreter: every read answers the same object.
    case NodeCtor:
        return JSValue(NodeConstructor::self(exec));
    case NodeListCtor:
        return JSValue(NodeListPseudoCtor::self(exec));
    case DocumentFragmentCtor:
        return JSValue(DocumentFragmentPseudoCtor::self(exec));
    case DocumentCtor:
        return JSValue(DocumentPseudoCtor::self(exec));
    case ElementCtor:
        return JSValue(ElementPseudoCtor::self(exec));
    case EventCtor:
        return JSValue(EventConstructor::self(exec));
    case EventExceptionCtor:
        return JSValue(EventExceptionConstructor::self(exec));
    case RangeCtor:
        return JSValue(RangeConstructor::self(exec));
    case NodeFilterCtor:
        return JSValue(NodeFilterConstructor::self(exec));
    case DOMExceptionCtor:
        return JSValue(DOMExceptionPseudoCtor::self(exec));
    case RangeExceptionCtor:
        return JSValue(RangeExceptionPseudoCtor::self(exec));
    case CSSRuleCtor:
        return JSValue(CSSRuleConstructor::self(exec));
    case CSSStyleDeclarationCtor:
        return JSValue(CSSStyleDeclarationPseudoCtor::self(exec));
    case StyleSheetCtor:
        return JSValue(DOMStyleSheetPseudoCtor::self(exec));
    case KeyboardEventCtor:
        return JSValue(KeyboardEventConstructor::self(exec));
    case MutationEventCtor:
        return JSValue(MutationEventConstructor::self(exec));
    case MessageEventCtor:
        return JSValue(MessageEventPseudoCtor::self(exec));
    case HashChangeEventCtor:
        return JSValue(HashChangeEventPseudoCtor::self(exec));
    // Array buffers, typed arrays, the canvas context and XPath.
    case ArrayBufferCtor:
        // This and the typed-array constructors are new objects on every read, made for the
        // current document, so two reads give different objects. isSettledTableValue does not list
        // them.
        return JSValue(new ArrayBufferConstructorImp(exec, engine->xmlDocImpl()));
    case Int8ArrayCtor:
        return JSValue(new ArrayBufferConstructorImpInt8(exec, engine->xmlDocImpl()));
    case Uint8ArrayCtor:
        return JSValue(new ArrayBufferConstructorImpUint8(exec, engine->xmlDocImpl()));
    case Int16ArrayCtor:
        return JSValue(new ArrayBufferConstructorImpInt16(exec, engine->xmlDocImpl()));
    case Uint16ArrayCtor:
        return JSValue(new ArrayBufferConstructorImpUint16(exec, engine->xmlDocImpl()));
    case Int32ArrayCtor:
        return JSValue(new ArrayBufferConstructorImpInt32(exec, engine->xmlDocImpl()));
    case Uint32ArrayCtor:
        return JSValue(new ArrayBufferConstructorImpUint32(exec, engine->xmlDocImpl()));
    case Float32ArrayCtor:
        return JSValue(new ArrayBufferConstructorImpFloat32(exec, engine->xmlDocImpl()));
    case Float64ArrayCtor:
        return JSValue(new ArrayBufferConstructorImpFloat64(exec, engine->xmlDocImpl()));
    case CanvasRenderingContext2DCtor:
        return JSValue(Context2DPseudoCtor::self(exec));
    case SVGAngleCtor:
        return JSValue(SVGAnglePseudoCtor::self(exec));
    case XPathResultCtor:
        return JSValue(XPathResultPseudoCtor::self(exec));
    case XPathExpressionCtor:
        return JSValue(XPathExpressionPseudoCtor::self(exec));
    case XPathNSResolverCtor:
        return JSValue(XPathNSResolverPseudoCtor::self(exec));
    // The HTML element kinds in the order of their tokens (marquee has none), canvas apart, and collections.
    case HTMLElementCtor:
    case HTMLHtmlElementCtor:
    case HTMLHeadElementCtor:
    case HTMLLinkElementCtor:
    case HTMLTitleElementCtor:
    case HTMLMetaElementCtor:
    case HTMLBaseElementCtor:
    case HTMLIsIndexElementCtor:
    case HTMLStyleElementCtor:
    case HTMLBodyElementCtor:
    case HTMLFormElementCtor:
    case HTMLSelectElementCtor:
    case HTMLOptGroupElementCtor:
    case HTMLOptionElementCtor:
    case HTMLInputElementCtor:
    case HTMLTextAreaElementCtor:
    case HTMLButtonElementCtor:
    case HTMLLabelElementCtor:
    case HTMLFieldSetElementCtor:
    case HTMLLegendElementCtor:
    case HTMLUListElementCtor:
    case HTMLOListElementCtor:
    case HTMLDListElementCtor:
    case HTMLDirectoryElementCtor:
    case HTMLMenuElementCtor:
    case HTMLLIElementCtor:
    case HTMLDivElementCtor:
    case HTMLParagraphElementCtor:
    case HTMLHeadingElementCtor:
    case HTMLBlockQuoteElementCtor:
    case HTMLQuoteElementCtor:
    case HTMLPreElementCtor:
    case HTMLBRElementCtor:
    case HTMLBaseFontElementCtor:
    case HTMLFontElementCtor:
    case HTMLHRElementCtor:
    case HTMLModElementCtor:
    case HTMLAnchorElementCtor:
    case HTMLImageElementCtor:
    case HTMLObjectElementCtor:
    case HTMLParamElementCtor:
    case HTMLAppletElementCtor:
    case HTMLMapElementCtor:
    case HTMLAreaElementCtor:
    case HTMLScriptElementCtor:
    case HTMLTableElementCtor:
    case HTMLTableCaptionElementCtor:
    case HTMLTableColElementCtor:
    case HTMLTableSectionElementCtor:
    case HTMLTableRowElementCtor:
    case HTMLTableCellElementCtor:
    case HTMLFrameSetElementCtor:
    case HTMLLayerElementCtor:
    case HTMLFrameElementCtor:
    case HTMLIFrameElementCtor:
        // The distance from HTMLElementCtor is the kind, so HTMLElementCtor itself gives 0. A
        // token or kind inserted on one side alone would shift all that follow it.
        return JSValue(htmlElementKindConstructor(exec, HTMLElementKind(token - HTMLElementCtor)));
    // Canvas lies outside that run of tokens, so its kind is named outright.
    case HTMLCanvasElementCtor:
        return JSValue(htmlElementKindConstructor(exec, HTMLElementKind::HTMLCanvasElement));
    case HTMLCollectionCtor:
        return JSValue(HTMLCollectionPseudoCtor::self(exec));
    case HTMLDocumentCtor:
        return JSValue(HTMLDocumentPseudoCtor::self(exec));
    // Made anew on every read, for the component's current document.
    case AudioCtor:
        return JSValue(new AudioConstructorImp(exec, engine->xmlDocImpl()));
    case ImageCtor:
        return JSValue(new ImageConstructorImp(exec, engine->xmlDocImpl()));
    case OptionCtor:
        return JSValue(new OptionConstructorImp(exec, engine->xmlDocImpl()));
    case XMLHttpRequestCtor:
        return JSValue(new XMLHttpRequestConstructorImp(exec, engine->xmlDocImpl()));
    case XMLSerializerCtor:
        return JSValue(new XMLSerializerConstructorImp(exec));
    case DOMParserCtor:
        return JSValue(new DOMParserConstructorImp(exec, engine->xmlDocImpl()));
    default:
        // FIXME: the other values come with the bindings of the objects they answer.
        Q_UNUSED(exec);
        return JSValue();
    }
}

quint16 Window::handlerEventId(int token)
{
    // In table order from onabort. "onclick" is the click that attribute handlers listen for.
    static const quint16 ids[] = {DOM::ABORT_EVENT, DOM::BLUR_EVENT, DOM::CHANGE_EVENT, DOM::ATTR_CLICK_EVENT,
        DOM::DBLCLICK_EVENT, DOM::DRAGDROP_EVENT, DOM::ERROR_EVENT, DOM::FOCUS_EVENT, DOM::KEYDOWN_EVENT,
        DOM::KEYPRESS_EVENT, DOM::KEYUP_EVENT, DOM::LOAD_EVENT, DOM::MESSAGE_EVENT, DOM::MOUSEDOWN_EVENT,
        DOM::MOUSEMOVE_EVENT, DOM::MOUSEOUT_EVENT, DOM::MOUSEOVER_EVENT, DOM::MOUSEUP_EVENT, DOM::MOVE_EVENT,
        DOM::RESET_EVENT, DOM::RESIZE_EVENT, DOM::SCROLL_EVENT, DOM::SELECT_EVENT, DOM::SUBMIT_EVENT, DOM::UNLOAD_EVENT,
        DOM::HASHCHANGE_EVENT};
    // Compares only the count: a missing or extra entry stops the build, but two swapped ones do
    // not and would tie a handler to the wrong event.
    static_assert(sizeof ids / sizeof ids[0] == Onhashchange - Onabort + 1, "one event per handler property");
    // For example, Onabort + 3 picks ATTR_CLICK_EVENT. A token outside the run gives NO_EVENT
    // instead of reading past the array.
    return token >= Onabort && token <= Onhashchange ? ids[token - Onabort] : quint16(DOM::NO_EVENT);
}

// The gate for reading and writing handler properties: null unless the script runs in this frame
// or passes isSafeScript, and the frame shows an HTML document. put depends on it, as it hands
// handler names to setListener without testing access itself.
DOM::DocumentImpl* Window::listenerDocument(ExecState* exec) const
{
    OrvelPart* engine = part();
    if (!engine)
        return nullptr;
    OrvelPart* active = activePartOf(exec);
    if (active != engine && !isSafeScript(active))
        return nullptr;
    DOM::DocumentImpl* document = engine->xmlDocImpl();
    return document && document->isHTMLDocument() ? document : nullptr;
}

JSValue Window::getListener(ExecState* exec, quint16 eventId) const
{
    DOM::DocumentImpl* document = listenerDocument(exec);
    if (!document)
        return JSValue();
    // An allowed read without a script handler gives null, while a refused one has given an empty
    // value above. The cast leaves out listeners that are not script ones.
    auto* listener = dynamic_cast<JSEventListener*>(document->windowEventListener(eventId));
    const JSValue function = listener ? listener->functionObject() : JSValue();
    return function.isObject() ? function : jsNull();
}

void Window::setListener(ExecState* exec, quint16 eventId, const JSValue& value)
{
    DOM::DocumentImpl* document = listenerDocument(exec);
    if (!document)
        return;
    // Held across the call: a listener the document does not keep (none before, replaced at once) must
    // not live on unowned.
    JSEventListener* listener = getJSEventListener(value, true);
    if (listener)
        listener->ref();
    document->setWindowEventListener(eventId, listener);
    if (listener)
        listener->deref();
}

// Fills the slot for a name found in the table. Every path returns true, so a table name never
// falls through to frames or named elements. No access check is made here: getOwnPropertySlot must
// have done it.
bool Window::getTableSlot(ExecState* exec, const Identifier& name, const HashEntry* entry, PropertySlot& slot)
{
    Q_UNUSED(name);
    Q_UNUSED(exec);
    OrvelPart* engine = part();
    if (!engine) {
        const int id = entry->value;
        if (id == Closed || id == Location || id == Self || id == Window_)
            slot.setStaticEntry(this, entry, &windowValueGetter);
        else
            slot.setUndefined(this);
        return true;
    }
    ScriptInterpreter* own = dynamic_cast<ScriptInterpreter*>(interpreter());
    if (entry->value == Navigate && own && own->compatibilityMode() == 2) {
        slot.setUndefined(this);
        return true;
    }
    if (entry->attr & Function) {
        slot.setStaticEntry(this, entry, &methodGetter<WindowFunc>);
        return true;
    }
    // A value that stays one object while the document lives is stored in the own store on its own
    // interpreter's first read; that interpreter's scripts then read it as a global variable, without the
    // table and its getter. It keeps the entry's attributes but for read-only: an assignment replaces it,
    // as it replaced the table value, and clearing the window for a new document takes it away.
    if (isSettledTableValue(entry->value) && exec->interpreter() == interpreter()
        && exec->lexicalInterpreter() == interpreter()) {
        // If this is no object, nothing is stored and the plain getter below answers; the next
        // read tries again.
        const JSValue value = getValueProperty(exec, entry->value);
        if (JSObject* object = value.getObject()) {
            // rawPut goes past put, which would treat this as an assignment by script. The object
            // is recorded next to it so that holdsSettledValue can recognise it later.
            rawPut(name, value, entry->attr & ~(ReadOnly | Function));
            m_settledValues.insert(name.rep(), object);
            slot.setValueSlot(this, value);
            return true;
        }
    }
    slot.setStaticEntry(this, entry, &windowValueGetter);
    return true;
}

// A name belongs here only if its value stays the same object until clear. Values that change,
// such as the current event, or that are made anew on each read must stay out, or the first one
// read would be answered from then on.
bool Window::isSettledTableValue(int token)
{
    switch (token) {
    case Document:
    case Self:
    case Window_:
    case NodeCtor:
    case NodeListCtor:
    case DocumentFragmentCtor:
    case DocumentCtor:
    case ElementCtor:
    case EventCtor:
    case EventExceptionCtor:
    case RangeCtor:
    case NodeFilterCtor:
    case DOMExceptionCtor:
    case RangeExceptionCtor:
    case CSSRuleCtor:
    case CSSStyleDeclarationCtor:
    case StyleSheetCtor:
    case KeyboardEventCtor:
    case MutationEventCtor:
    case MessageEventCtor:
    case HashChangeEventCtor:
        return true;
    default:
        return false;
    }
}

// True while the own store still holds the very object getTableSlot put there. Once a script
// assigns something else, for instance self = 5, the comparison fails and the name counts as an
// ordinary property, which frames with access then read from the store.
bool Window::holdsSettledValue(const Identifier& name) const
{
    const auto settled = m_settledValues.constFind(name.rep());
    if (settled == m_settledValues.constEnd())
        return false;
    JSValue value;
    bool accessor = false;
    return rawGet(name, value, accessor) && !accessor && value.getObject() == settled.value();
}

// Needs an engine part, which getOwnPropertySlot has tested. The order settles conflicts: a
// frame's name wins over a frame's index, and both win over an element of that name or id.
bool Window::getNamedItemSlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    OrvelPart* engine = part();
    if (engine->findFramePart(name.qstring())) {
        slot.setCustom(this, &frameByNameGetter);
        return true;
    }
    bool isIndex = false;
    const uint32_t index = name.ustring().toStrictUInt32(&isIndex);
    // With two frames, 0 and 1 answer them and 2 goes on to the named elements.
    if (isIndex && index != 0xFFFFFFFFu && index < uint32_t(engine->frames().size())) {
        slot.setCustomIndex(this, index, &frameByIndexGetter);
        return true;
    }
    DOM::DocumentImpl* document = engine->xmlDocImpl();
    if (!document || !document->isHTMLDocument())
        return JSGlobalObject::getOwnPropertySlot(exec, name, slot);
    const DOM::DOMString key(name.qstring());
    if (document->namedElements().get(key) || document->getElementById(key)) {
        slot.setCustom(this, &namedItemGetter);
        return true;
    }
    return JSGlobalObject::getOwnPropertySlot(exec, name, slot);
}

bool Window::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Hidden names hold objects the bindings keep, such as the location, and skip the checks
    // below.
    if (name.isHidden())
        return JSGlobalObject::getOwnPropertySlot(exec, name, slot);
    const HashEntry* entry = Lookup::findEntry(&WindowTable, name);
    Vessa::ReadOnlyPart* windowPart = anyPart();
    if (!windowPart) {
        // A window whose part is gone: only whether it is closed, and no location.
        if (entry
            && (entry->value == Closed || entry->value == Location || entry->value == ValueOf
                || entry->value == ToString))
            return getTableSlot(exec, name, entry, slot);
        slot.setUndefined(this);
        return true;
    }
    int attr = 0;
    const bool own = getDirectAttributes(name, attr);
    OrvelPart* active = activePartOf(exec);
    if (active == windowPart) {
        // The frame's own script finds an own property before the table, which lets a global
        // variable take the place of a table value.
        if (own)
            return JSGlobalObject::getOwnPropertySlot(exec, name, slot);
    } else {
        // A script of another frame needs full access or a name from the short list. A refused
        // name reads as undefined but counts as found, so the search ends here.
        const bool allowed = isSafeScript(active) || (entry && isCrossFrameProperty(entry->value));
        if (!allowed) {
            slot.setUndefined(this);
            return true;
        }
        static const Identifier s_eval("eval");
        if (own && part() && name == s_eval) {
            // A script of another frame gets an eval object made for this window's part instead of
            // the stored function.
            slot.setValueSlot(this, JSValue(new OtherWindowEval(exec, part())));
            return true;
        }
        // A settled table value is the own interpreter's; another frame is answered from the table.
        if (own && !(entry && holdsSettledValue(name)))
            return JSGlobalObject::getOwnPropertySlot(exec, name, slot);
    }
    if (entry)
        return getTableSlot(exec, name, entry, slot);
    if (!part()) {
        // A component of another kind offers its own names through its scriptable extension.
        Vessa::ScriptableExtension* foreign = m_frame ? m_frame->scriptingExtension.data() : nullptr;
        if (foreign && getRootProperty(exec, foreign, name, slot))
            return true;
        slot.setUndefined(this);
        return true;
    }
    return getNamedItemSlot(exec, name, slot);
}

void Window::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // Without a component every write is dropped, even one to a hidden name.
    Vessa::ReadOnlyPart* windowPart = anyPart();
    if (!windowPart)
        return;
    // Hidden names and writes with special attributes go past the table and the access checks.
    // DontDelete alone does not count as special, so such a write is handled like a plain
    // assignment.
    if (name.isHidden() || (attr != None && attr != DontDelete)) {
        JSGlobalObject::put(exec, name, value, attr);
        return;
    }
    OrvelPart* active = activePartOf(exec);
    const bool sameFrame = active == windowPart;
    const bool safe = sameFrame || isSafeScript(active);
    int ownAttr = 0;
    // An own property is replaced in the store before the table is asked. getTableSlot does not
    // settle location or the status texts there, so reading them first does not keep an assignment
    // from reaching the cases below.
    if (safe && getDirectAttributes(name, ownAttr)) {
        JSGlobalObject::put(exec, name, value, attr);
        return;
    }
    OrvelPart* engine = part();
    if (const HashEntry* entry = Lookup::findEntry(&WindowTable, name)) {
        switch (entry->value) {
        case Location:
            // safe is not asked here: goURL makes its own check, and only for URLs that run as
            // script.
            goURL(exec, value.toString(exec).qstring(), false);
            return;
        case DefaultStatus:
        case Status: {
            if (!engine)
                break;
            if (!safe)
                return;
            // The policy is looked up by host, and a local file is looked up as localhost. With
            // any policy but ChangeAllow the text is ignored; without settings it is set.
            const QUrl url = engine->url();
            const QString host = url.isLocalFile() ? QStringLiteral("localhost") : url.host();
            const OrvelSettings* settings = engine->settings();
            if (settings && settings->windowStatusPolicy(host) != OrvelSettings::ChangeAllow)
                return;
            const QString text = value.toString(exec).qstring();
            if (entry->value == Status)
                engine->setJSStatusBarText(text);
            else
                engine->setJSDefaultStatusBarText(text);
            return;
        }
        case Name:
            if (!engine)
                break;
            // The write ends here either way: without access it is ignored and does not become a
            // property.
            if (safe)
                engine->setObjectName(value.toString(exec).qstring());
            return;
        default:
            if (engine && entry->value >= Onabort && entry->value <= Onhashchange) {
                setListener(exec, handlerEventId(entry->value), value);
                return;
            }
            break;
        }
    }
    // The names left have no special handling, and from here on a script without access changes
    // nothing.
    if (!safe)
        return;
    // A component of another kind takes the write through its scriptable extension first.
    Vessa::ScriptableExtension* foreign = !engine && m_frame ? m_frame->scriptingExtension.data() : nullptr;
    if (foreign && putRootProperty(exec, foreign, name, value))
        return;
    JSGlobalObject::put(exec, name, value, attr);
}

bool Window::ownStoreAnswersScript(ExecState* exec)
{
    // As getOwnPropertySlot and put take a name the window holds itself: a window without a part answers
    // only a few table names, and a script of another origin is checked name by name.
    Vessa::ReadOnlyPart* windowPart = anyPart();
    if (!windowPart)
        return false;
    // The window's own scripts, on every read of a global variable: their part is the frame's, when that
    // is an engine part.
    if (exec->interpreter() == interpreter())
        return enginePart(windowPart) != nullptr;
    // A script of another frame, even of the same origin, reads this window's names on the full path,
    // where settled table values and this window's eval are answered for it.
    return activePartOf(exec) == windowPart;
}

void Window::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    JSGlobalObject::getOwnPropertyNames(exec, names, mode);
    addTableNames(&WindowTable, names, mode);
}

// In script a window tests false once its frame or component has gone, even though the object
// itself still exists.
bool Window::toBoolean(ExecState*) const
{
    return anyPart() != nullptr;
}

UString Window::toString(ExecState*) const
{
    return UString(QStringLiteral("[object Window]"));
}

bool DelayedGoHistory::execute(Window* window)
{
    OrvelPart* part = window->part();
    Vessa::BrowserExtension* extension = part ? part->browserExtension() : nullptr;
    // Without a browser interface nothing moves. The answer is true in both cases, so the actions
    // queued after this one still run.
    if (extension && extension->browserInterface())
        extension->browserInterface()->callMethod("goHistory", QVariant(m_steps));
    return true;
}

bool DelayedClose::execute(Window* window)
{
    // The close waits for the event loop, so the part is not taken down from inside this call. The
    // owner is the receiver, so clearing the window first calls the close off.
    if (WindowQObject* owner = window->timerOwner())
        QTimer::singleShot(0, owner, SLOT(timeoutClose()));
    // Makes executeDelayedActions drop whatever was queued after the close.
    return false;
}

} // namespace Sarv
