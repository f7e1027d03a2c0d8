#ifndef SARV_INTERPRETER_H
#define SARV_INTERPRETER_H

#include "platform/sarv/error.h"
#include "platform/sarv/exec_state.h"

#include <QtGlobal>

#include <memory>

namespace Sarv {

class FunctionConstructor;
class JSGlobalObject;
class JSObject;
struct InterpreterPrivate;

// One realm: its own global object and built-ins on an engine thread of the process's one heap, so that
// functions and objects can cross between interpreters.
class Interpreter {
public:
    // The host global comes as a JSGlobalObject, which receives the standard ECMAScript globals; without one
    // the realm keeps a plain global of its own.
    explicit Interpreter(JSGlobalObject* global = nullptr);
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;
    virtual ~Interpreter();

    JSObject* globalObject() const;
    ExecState* globalExec();

    // Runs program code with the given this (undefined: the global object). baseLine is the document line
    // of the code's first line, so every line the engine reports, also for functions called later, is a
    // document line of sourceURL.
    Completion evaluate(
        const UString& sourceURL, int baseLine, const UString& code, const JSValue& thisValue = JSValue());

    // A new realm for the same global object, as a page's new document needs: fresh built-ins (what the
    // previous page did to Array.prototype stays with the old ones) with the standard globals copied onto
    // the global, whose script face stays the same, so other frames' references to it keep working.
    void initGlobalObject();

    // One full collection of the heap (see Collector::collect).
    bool collect();

    JSObject* builtinObject() const;
    FunctionConstructor* builtinFunction() const;
    JSObject* builtinArray() const;
    JSObject* builtinObjectPrototype() const;
    JSObject* builtinFunctionPrototype() const;
    JSObject* builtinArrayPrototype() const;
    JSObject* builtinErrorPrototype(ErrorType type = GeneralError) const;

    // Empty objects with this interpreter's prototypes.
    JSObject* constructEmptyObject(ExecState* exec);
    JSObject* constructEmptyArray(ExecState* exec, unsigned length = 0);

    // The time limit. startTimeoutCheck arms the limit set last for this interpreter; arming nests and is
    // strictly paired with stopTimeoutCheck. When the innermost limit runs out, shouldInterruptScript is
    // asked: true stops the armed entry (it answers Interrupted), false grants another limit.
    void setTimeoutTime(unsigned milliseconds) { m_timeoutTime = milliseconds; }
    unsigned timeoutTime() const { return m_timeoutTime; }
    void startTimeoutCheck();
    void stopTimeoutCheck();
    virtual bool shouldInterruptScript() { return true; }
    // True while the time-limit question is open; the heap refuses every entry meanwhile.
    static bool isScriptBlocked();

    // The page-compatibility mode the bindings read (0 native); the engine itself does not change with it.
    int compatibilityMode() const { return m_compatibilityMode; }
    void setCompatibilityMode(int mode) { m_compatibilityMode = mode; }

    // The keep-alive set: objects that live while this interpreter keeps them, whether or not anything else
    // refers to them (wrappers carrying script-set properties). Each is an edge from the interpreter, so
    // releasing it lets the collector decide.
    void keepAlive(JSObject* object);
    void releaseKeptAlive(JSObject* object);
    void releaseAllKeptAlive();
    bool isKeptAlive(JSObject* object) const;

    // The budget of recent objects: the last recentBudget objects handed to keepRecent live at least until
    // the next full collection or until as many newer ones have come, even when nothing else refers to them.
    // The engine frees an object the moment its last reference goes, so a wrapper made for one call would
    // otherwise be made again on the next; this is what lets a wrapper cache hit. Nothing is kept unless
    // keepsRecentObjects says so.
    static constexpr int recentBudget = 16384;
    void keepRecent(JSObject* object);
    // Lets every recent object go; those nothing else refers to are freed at once.
    void releaseRecent();
    int recentCount() const;

    // The interpreter's two answers to the engine, both false for a plain realm. keepsRecentObjects: whether
    // keepRecent keeps anything. releasesRecentAtCollection: whether marking lets the recent objects go, so
    // that a full collection frees those nothing else refers to; without it they stay until newer ones
    // push them out.
    virtual bool keepsRecentObjects() const { return false; }
    virtual bool releasesRecentAtCollection() const { return false; }

    // Marking, before every full collection: what the interpreter keeps through it. The engine's part keeps
    // the keep-alive set as it is and, when releasesRecentAtCollection says so, lets the recent objects go.
    // A subclass that keeps objects by a rule of its own brings its keep-alive set up to that rule and calls
    // this. wholeHeap says the collection takes in the whole heap, as every one that collect() runs does;
    // the reference counting that frees objects between collections never marks.
    virtual void mark(bool wholeHeap);

    // A tag the embedder ties to this realm: while the engine runs a host object's operation for a script
    // of this realm, the slot given to setHostCallSlot holds the tag, and afterwards what it held before
    // (0 for calls from no realm). The embedder learns so whose script a host operation serves, at the
    // cost of two stores a call.
    void setHostCallTag(quintptr tag) { m_hostCallTag = tag; }
    quintptr hostCallTag() const { return m_hostCallTag; }
    static void setHostCallSlot(quintptr* slot);
    static quintptr* hostCallSlot();

    // Layer-internal.
    InterpreterPrivate* d_func() const { return d.get(); }

private:
    std::unique_ptr<InterpreterPrivate> d;
    unsigned m_timeoutTime = 5000;
    int m_compatibilityMode = 0;
    quintptr m_hostCallTag = 0;
};

} // namespace Sarv

#endif
