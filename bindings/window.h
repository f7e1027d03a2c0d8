#ifndef ORVEL_BINDINGS_WINDOW_H
#define ORVEL_BINDINGS_WINDOW_H

// The script global object of one component or frame: its table of names, the lookup that also finds
// child frames and named items, the cross-frame check that guards it from other frames, script
// navigation, the actions scripts defer until they have finished, the table of script listeners and the
// window requests the pop-up policy blocked.

#include "platform/sarv/global_object.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

class OrvelPart;
class QWidget;

namespace DOM {
class AbstractViewImpl;
class DocumentImpl;
class EventImpl;
class NodeImpl;
} // namespace DOM

namespace Vessa {
class ReadOnlyPart;
}

namespace orvel {
class ChildFrame;
}

namespace Sarv {

class JSEventListener;
class List;
class JSLazyEventListener;
class Location;
class Window;
class WindowQObject;

class Window : public JSGlobalObject {
public:
    // The tokens of the window's table. Some are fixed because other bindings name them; the others are
    // this engine's own.
    enum {
        Closed = 0,
        Crypto = 1,
        Document = 2,
        History = 3,
        External = 4,
        Event = 5,
        InnerHeight = 6,
        InnerWidth = 7,
        Navigator = 8,
        ClientInformation = 9,
        OffscreenBuffering = 10,
        Opener = 11,
        OuterHeight = 12,
        OuterWidth = 13,
        PageXOffset = 14,
        PageYOffset = 15,
        ScreenX = 16,
        ScreenY = 17,
        Scrollbars = 18,
        FrameElement = 19,
        Location = 20,
        Navigate = 21,
        ScrollX = 22,
        ScrollY = 23,
        Self = 24,
        Window_ = 25,
        Screen = 26,
        Console = 27,
        DefaultStatus = 28,
        Status = 29,
        Frames = 30,
        Length = 31,
        Name = 32,
        Brovan = 33,
        Parent = 34,
        Personalbar = 35,
        Top = 36,
        Onabort = 37,
        Onblur = 38,
        Onchange = 39,
        Onclick = 40,
        Ondblclick = 41,
        Ondragdrop = 42,
        Onerror = 43,
        Onfocus = 44,
        Onkeydown = 45,
        Onkeypress = 46,
        Onkeyup = 47,
        Onload = 48,
        Onmessage = 49,
        Onmousedown = 50,
        Onmousemove = 51,
        Onmouseout = 52,
        Onmouseover = 53,
        Onmouseup = 54,
        Onmove = 55,
        Onreset = 56,
        Onresize = 57,
        Onscroll = 58,
        Onselect = 59,
        Onsubmit = 60,
        Onunload = 61,
        Onhashchange = 62,
        NodeCtor = 63,
        EventCtor = 64,
        RangeCtor = 65,
        NodeFilterCtor = 66,
        NodeListCtor = 67,
        DOMExceptionCtor = 68,
        RangeExceptionCtor = 69,
        ArrayBufferCtor = 70,
        Int8ArrayCtor = 71,
        Uint8ArrayCtor = 72,
        Int16ArrayCtor = 73,
        Uint16ArrayCtor = 74,
        Int32ArrayCtor = 75,
        Uint32ArrayCtor = 76,
        Float32ArrayCtor = 77,
        Float64ArrayCtor = 78,
        CSSRuleCtor = 79,
        AudioCtor = 80,
        ImageCtor = 81,
        OptionCtor = 82,
        XMLHttpRequestCtor = 83,
        XMLSerializerCtor = 84,
        DOMParserCtor = 85,
        Sidebar = 86,
        MutationEventCtor = 87,
        MessageEventCtor = 88,
        KeyboardEventCtor = 89,
        EventExceptionCtor = 90,
        HashChangeEventCtor = 91,
        ElementCtor = 92,
        DocumentCtor = 93,
        DocumentFragmentCtor = 94,
        HTMLDocumentCtor = 95,
        HTMLCollectionCtor = 96,
        StyleSheetCtor = 97,
        CSSStyleDeclarationCtor = 98,
        Scroll = 99,
        ScrollBy = 100,
        Atob = 101,
        Btoa = 102,
        GetComputedStyle = 103,
        ScrollTo = 104,
        MoveBy = 105,
        MoveTo = 106,
        PostMessage = 107,
        ResizeBy = 108,
        ResizeTo = 109,
        Alert = 110,
        Confirm = 111,
        Prompt = 112,
        Open = 113,
        SetTimeout = 114,
        ClearTimeout = 115,
        Focus = 116,
        Blur = 117,
        Close = 118,
        SetInterval = 119,
        ClearInterval = 120,
        CaptureEvents = 121,
        ReleaseEvents = 122,
        Print = 123,
        AddEventListener = 124,
        RemoveEventListener = 125,
        GetSelection = 126,
        ValueOf = 127,
        // The HTML element kinds, from HTMLElement through HTMLIFrameElement in the table's order.
        HTMLElementCtor = 128,
        HTMLHtmlElementCtor,
        HTMLHeadElementCtor,
        HTMLLinkElementCtor,
        HTMLTitleElementCtor,
        HTMLMetaElementCtor,
        HTMLBaseElementCtor,
        HTMLIsIndexElementCtor,
        HTMLStyleElementCtor,
        HTMLBodyElementCtor,
        HTMLFormElementCtor,
        HTMLSelectElementCtor,
        HTMLOptGroupElementCtor,
        HTMLOptionElementCtor,
        HTMLInputElementCtor,
        HTMLTextAreaElementCtor,
        HTMLButtonElementCtor,
        HTMLLabelElementCtor,
        HTMLFieldSetElementCtor,
        HTMLLegendElementCtor,
        HTMLUListElementCtor,
        HTMLOListElementCtor,
        HTMLDListElementCtor,
        HTMLDirectoryElementCtor,
        HTMLMenuElementCtor,
        HTMLLIElementCtor,
        HTMLDivElementCtor,
        HTMLParagraphElementCtor,
        HTMLHeadingElementCtor,
        HTMLBlockQuoteElementCtor,
        HTMLQuoteElementCtor,
        HTMLPreElementCtor,
        HTMLBRElementCtor,
        HTMLBaseFontElementCtor,
        HTMLFontElementCtor,
        HTMLHRElementCtor,
        HTMLModElementCtor,
        HTMLAnchorElementCtor,
        HTMLImageElementCtor,
        HTMLObjectElementCtor,
        HTMLParamElementCtor,
        HTMLAppletElementCtor,
        HTMLMapElementCtor,
        HTMLAreaElementCtor,
        HTMLScriptElementCtor,
        HTMLTableElementCtor,
        HTMLTableCaptionElementCtor,
        HTMLTableColElementCtor,
        HTMLTableSectionElementCtor,
        HTMLTableRowElementCtor,
        HTMLTableCellElementCtor,
        HTMLFrameSetElementCtor,
        HTMLLayerElementCtor,
        HTMLFrameElementCtor,
        HTMLIFrameElementCtor,
        ToString = 183,
        HTMLCanvasElementCtor = 186,
        CanvasRenderingContext2DCtor = 187,
        SVGAngleCtor = 188,
        XPathResultCtor = 189,
        XPathExpressionCtor = 190,
        XPathNSResolverCtor = 191
    };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    // A deferred action: run after the script that queued it has finished.
    class DelayedAction {
    public:
        virtual ~DelayedAction() = default;
        // False: the actions queued behind this one are not run.
        virtual bool execute(Window* window) = 0;
    };

    explicit Window(orvel::ChildFrame* frame);
    ~Window() override;

    // The window of a part as a script value: the global of its proxy's interpreter, made on first use;
    // undefined when the part (or, for a foreign part in a frame, its parent) has no script proxy.
    static JSValue retrieve(Vessa::ReadOnlyPart* part);
    static Window* retrieveWindow(Vessa::ReadOnlyPart* part);
    // The window of the running script.
    static Window* retrieveActive(ExecState* exec);
    // Whether the ids are those that other frames reach without the cross-frame check.
    static bool isCrossFrameProperty(int id);

    orvel::ChildFrame* frame() const;
    // The frame's part, of whatever kind; null once the frame or its part is gone.
    Vessa::ReadOnlyPart* anyPart() const;
    // The frame's part when it is an engine part.
    OrvelPart* part() const;

    // The cross-frame check: whether script of activePart may reach this window's own names.
    bool isSafeScript(OrvelPart* activePart) const;
    bool isSafeScript(ExecState* exec) const;

    Sarv::Location* location();
    // Navigation asked for by script, from the window of exec's script.
    void goURL(ExecState* exec, const QString& url, bool lockHistory);
    void goHistory(int steps);
    // Queues a close of this window after the running script; nothing queued behind it runs.
    void scheduleClose();
    void appendDelayedAction(DelayedAction* action);
    void executeDelayedActions();
    int delayedActionCount() const { return m_delayedActions.size(); }
    // Closes the window at once: the part loses its frame name and goes through the event loop.
    void timeoutClose();
    // The owner of the window's timers; null after a clear that found no script environment.
    WindowQObject* timerOwner() const { return m_timerOwner; }

    // The listener for a function, or for an object with a callable "handleEvent": one per object and
    // flag. Null for other values and for a window without an engine part.
    JSEventListener* getJSEventListener(const JSValue& value, bool html);
    JSLazyEventListener* getJSLazyEventListener(const QString& code, const QString& sourceUrl, int lineNumber,
        const QString& name, DOM::NodeImpl* node, bool svg);
    // Every listener this window made lets its values go and does nothing any more: the script
    // environment is going.
    void detachAllListeners();
    void setCurrentEvent(DOM::EventImpl* event) { m_currentEvent = event; }
    DOM::EventImpl* currentEvent() const { return m_currentEvent; }
    DOM::AbstractViewImpl* toAbstractViewImpl() const;

    // Resets the window for a new document.
    void clear(ExecState* exec);

    // The window requests the pop-up policy kept back.
    struct SuppressedWindow {
        QUrl url;
        QString frameName;
        QString features;
    };
    const QList<SuppressedWindow>& suppressedWindows() const { return m_suppressedWindows; }
    void suppressWindow(const SuppressedWindow& request) { m_suppressedWindows.append(request); }
    // Opens every request kept back, in order, as if the policy had allowed it; the list is empty
    // afterwards.
    void showSuppressedWindows();
    void forgetSuppressedWindows() { m_suppressedWindows.clear(); }

    // window.open: the host's pop-up policy, the question to the user and the list of requests kept
    // back; the opened or navigated window, or undefined.
    JSValue openWindow(ExecState* exec, const List& args);
    // Opens or navigates the target without asking the policy.
    JSValue executeOpenWindow(ExecState* exec, const QUrl& url, const QString& frameName, const QString& features);
    // Whether the name targets a window that exists: "_top", "_self", "_parent", or a frame found
    // from the highest ancestor that lets part reach it.
    static bool targetIsExistingWindow(OrvelPart* part, const QString& frameName);
    // Resizes the top-level window through the host when the size fits the screen, then moves it
    // back inside the screen when its frame sticks out.
    void resizeTo(QWidget* topLevel, int width, int height);

    JSValue getValueProperty(ExecState* exec, int token) const;

    // The document's window-level listener of a built-in event as its function: null without one, and
    // undefined for a part of another kind, a document that is not HTML or a script of another origin.
    JSValue getListener(ExecState* exec, quint16 eventId) const;
    // Makes value the document's window-level listener of the event, as an attribute's listener would be;
    // anything but a function or a listener object removes it. Dropped where getListener is undefined.
    void setListener(ExecState* exec, quint16 eventId, const JSValue& value);
    // The same two under the names the element bindings call them by (body and frameset forward their
    // handlers to the window).
    JSValue windowEventHandler(ExecState* exec, quint16 eventId) const { return getListener(exec, eventId); }
    void setWindowEventHandler(ExecState* exec, quint16 eventId, const JSValue& value)
    {
        setListener(exec, eventId, value);
    }
    // The event of an event-handler property of the window's table; NO_EVENT for other tokens.
    static quint16 handlerEventId(int token);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using JSGlobalObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using JSGlobalObject::put;
    void getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode) override;
    // The window's own scripts, and those of its origin, read and write its own properties directly.
    bool ownStoreAnswersScript(ExecState* exec) override;
    // True while the frame and its part live. Scripts see every object as true; this holds for C++ callers.
    bool toBoolean(ExecState* exec) const override;
    UString toString(ExecState* exec) const override;

private:
    friend class JSEventListener;
    using ListenerKey = QPair<JSObject*, bool>;
    void enterListener(JSObject* object, bool html, JSEventListener* listener);
    void leaveListener(JSObject* object, bool html, JSEventListener* listener);
    void detachListeners();
    bool getTableSlot(ExecState* exec, const Identifier& name, const struct HashEntry* entry, PropertySlot& slot);
    // Whether the table value of token is one object for the whole life of a document in this window's own
    // interpreter (the document, the window itself, the constructor objects kept per interpreter).
    static bool isSettledTableValue(int token);
    // The table value name last settled in the own store, when that store still holds it as it was stored.
    bool holdsSettledValue(const Identifier& name) const;
    bool getNamedItemSlot(ExecState* exec, const Identifier& name, PropertySlot& slot);
    // The HTML document whose window listeners the running script may read and set, or null.
    DOM::DocumentImpl* listenerDocument(ExecState* exec) const;

    QHash<ListenerKey, JSEventListener*> m_listeners;
    // Listeners of attribute code have no object to key them; the window only tells them when it goes.
    QSet<JSEventListener*> m_lazyListeners;
    WindowQObject* m_timerOwner = nullptr;
    QPointer<orvel::ChildFrame> m_frame;
    DOM::EventImpl* m_currentEvent = nullptr;
    QList<DelayedAction*> m_delayedActions;
    QList<SuppressedWindow> m_suppressedWindows;
    // Table values that the own interpreter's first read stored in the own store, where later reads of that
    // interpreter's scripts find them without asking the table: what was stored, by name. Another frame's
    // script still reads the table, so that it is given its own wrappers and constructors.
    QHash<const IdentifierRep*, JSObject*> m_settledValues;
};

// Moves the browser host's history by a number of steps.
class DelayedGoHistory : public Window::DelayedAction {
public:
    explicit DelayedGoHistory(int steps)
        : m_steps(steps)
    {
    }
    bool execute(Window* window) override;

private:
    int m_steps;
};

// Closes the window through the event loop; stops the actions behind it.
class DelayedClose : public Window::DelayedAction {
public:
    bool execute(Window* window) override;
};

} // namespace Sarv

#endif
