#ifndef ORVEL_BINDINGS_SCRIPT_INTERPRETER_H
#define ORVEL_BINDINGS_SCRIPT_INTERPRETER_H

#include "bindings/dom_object.h"
#include "bindings/dom_object_map.h"
#include "platform/sarv/interpreter.h"

#include <QList>

class OrvelPart;
class QObject;

namespace DOM {
class Event;
class MemoryBudget;
} // namespace DOM

namespace orvel {
class ChildFrame;
}

namespace Sarv {

class JSGlobalObject;

// object as the engine's part, else null: what qobject_cast answers. A window and its scripts ask this on
// every read of a global variable and every listener call, and the part is nearly always of the engine's
// own class, which answers without the walk up the class hierarchy.
OrvelPart* enginePart(QObject* object);

// The interpreter of one component or frame, built on its window. It keeps the frame it serves, its own
// wrapper map, the event whose listener is running and the two flags the user-gesture test reads.
class ScriptInterpreter : public Interpreter {
public:
    ScriptInterpreter(JSGlobalObject* global, orvel::ChildFrame* frame);
    ~ScriptInterpreter() override;

    orvel::ChildFrame* frame() const { return m_frame; }
    // The frame's part; null once it is gone.
    OrvelPart* part() const;

    // The event whose listener is running, or null; the listener call sets and clears it.
    void setCurrentEvent(DOM::Event* event) { m_currentEvent = event; }
    DOM::Event* currentEvent() const { return m_currentEvent; }
    void setEvaluatingInlineCode(bool inlineCode) { m_inlineCode = inlineCode; }
    void setRunningTimerAction(bool timerAction) { m_timerAction = timerAction; }

    // Whether the running script was started by the user: a click, mouse button, select, change, submit,
    // key or double-click event is running, or, with no event, page code is evaluated outside a timer.
    bool isUserGesture() const;

    // Every live interpreter, in the order of construction.
    static const QList<ScriptInterpreter*>& interpreters();
    // The executing interpreter of exec, when it is one of these.
    static ScriptInterpreter* of(ExecState* exec);

    // The wrapper cache. The wrapper of impl in the executing interpreter's map, else a new one from
    // make(exec, impl), entered there; null gives null. Only the executing interpreter's map is asked and
    // its prototypes used, so one implementation object has one wrapper per interpreter and no frame is
    // handed another frame's prototype objects. A new wrapper joins the interpreter's recent objects: a
    // wrapper read for one call is still in the map for the next, until a collection or newer wrappers
    // decide on it.
    using WrapperFactory = DOMObject* (*)(ExecState* exec, void* impl);
    static JSValue cacheWrapper(ExecState* exec, void* impl, WrapperFactory make);
    // The same wrapper without a value: it lives until the running host call returns, and longer only
    // while something holds it. A new one joins the recent objects unless keepRecent is false.
    static DOMObject* wrapperFor(ExecState* exec, void* impl, WrapperFactory make, bool keepRecent = true);
    template <class Wrapper, class Impl> static JSValue cacheWrapper(ExecState* exec, Impl* impl)
    {
        return cacheWrapper(exec, const_cast<void*>(static_cast<const void*>(impl)),
            [](ExecState* e, void* i) -> DOMObject* { return new Wrapper(e, static_cast<Impl*>(i)); });
    }

    // As cacheWrapper, for an object the script that asked for it is the first to see (an event createEvent
    // made): its new wrapper goes straight to that script, which holds it from then on or lets it go, and
    // in either case no later call finds it gone, so it does not join the recent objects.
    static JSValue cacheWrapperForCaller(ExecState* exec, void* impl, WrapperFactory make);

    // Removes the entries of impl from every interpreter's map (an event's wrappers when it is done).
    static void forgetDOMObject(const void* impl);
    // Removes the entries of impl that point to wrapper, and only those: what a wrapper's destructor calls,
    // so a sibling wrapper in another interpreter keeps its entry.
    static void forgetDOMObject(const void* impl, const DOMObject* wrapper);

    // The time limit of one evaluation or listener call: the part's configured busy time (5000 ms unless
    // set otherwise), then the question whether to stop the script. There is no switch that turns it off; a
    // host that runs pages unattended and many at a time (a fuzzer) may shorten it for every interpreter.
    void armTimeLimit();
    // A limit for every interpreter over the parts' settings; 0 gives the settings back their say.
    static void setTimeLimit(unsigned milliseconds);
    void disarmTimeLimit();
    // Asks the user whether to stop the running script; true stops it.
    bool confirmStopScript();
    bool shouldInterruptScript() override { return confirmStopScript(); }

    // Marking: every wrapper of the map that carries properties set by scripts is kept through the
    // collection, then the engine's part lets the recent wrappers go, and a bare wrapper is left to the
    // collection and rebuilt when next asked for. The keep-alive set is how the engine keeps them; it
    // follows each wrapper's own map as it changes, and this brings it up to the rule wherever it drifted.
    void mark(bool wholeHeap) override;
    // Wrappers made for one call stay in the map among the recent objects, and a collection decides on them.
    bool keepsRecentObjects() const override { return true; }
    bool releasesRecentAtCollection() const override { return true; }

    // What the page's scripts hold outside the script heap: array buffers and the DOM texts their calls
    // make. Current around every call this interpreter's scripts make into the engine.
    DOM::MemoryBudget* memoryBudget() const { return m_memoryBudget; }

    const DOMObjectMap& wrapperMap() const { return m_wrappers; }
    DOMObject* cachedWrapper(const void* impl) const { return m_wrappers.find(DOMObjectMap::keyOf(impl)); }
    // Drops the map, as a new document does: wrappers with script-set properties are no longer kept.
    void clearWrapperMap();

private:
    friend class DOMObject;
    void enterWrapper(const void* impl, DOMObject* wrapper);
    void forgetEntry(DOMObjectMap::Bucket* bucket);
    void wrapperPropertiesChanged(DOMObject* wrapper, bool nowEmpty);

    orvel::ChildFrame* m_frame;
    DOMObjectMap m_wrappers;
    DOM::Event* m_currentEvent = nullptr;
    DOM::MemoryBudget* m_memoryBudget;
    bool m_inlineCode = false;
    bool m_timerAction = false;
};

} // namespace Sarv

#endif
