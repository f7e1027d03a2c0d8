#include "bindings/script_interpreter.h"

#include "core/event_impl.h"
#include "core/memory_budget.h"
#include "dom-api/dom_event.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "platform/sarv/global_object.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "settings/orvel_settings.h"

#include <QVector>

namespace Sarv {

namespace {

// Made with the first interpreter and deleted with the last.
QList<ScriptInterpreter*>* s_interpreters = nullptr;
// The interpreter of() found last: it is asked for every wrapper, and a live one answers without a cast.
ScriptInterpreter* s_lastFound = nullptr;

const QList<ScriptInterpreter*>& noInterpreters()
{
    static const QList<ScriptInterpreter*> none;
    return none;
}

} // namespace

ScriptInterpreter::ScriptInterpreter(JSGlobalObject* global, orvel::ChildFrame* frame)
    : Interpreter(global)
    , m_frame(frame)
    , m_memoryBudget(DOM::MemoryBudget::create())
{
    setHostCallSlot(DOM::MemoryBudget::currentSlot());
    setHostCallTag(m_memoryBudget->id());
    if (!s_interpreters)
        s_interpreters = new QList<ScriptInterpreter*>;
    s_interpreters->append(this);
}

ScriptInterpreter::~ScriptInterpreter()
{
    if (s_lastFound == this)
        s_lastFound = nullptr;
    s_interpreters->removeAll(this);
    if (s_interpreters->isEmpty()) {
        delete s_interpreters;
        s_interpreters = nullptr;
    }
    // Wrappers may outlive their interpreter (another frame holds them); they must not reach it afterwards.
    clearWrapperMap();
    // Texts and buffers charged to the budget keep it until they go.
    m_memoryBudget->deref();
}

OrvelPart* enginePart(QObject* object)
{
    if (object && object->metaObject() == &OrvelPart::staticMetaObject)
        return static_cast<OrvelPart*>(object);
    return qobject_cast<OrvelPart*>(object);
}

OrvelPart* ScriptInterpreter::part() const
{
    return m_frame ? enginePart(m_frame->childPart.data()) : nullptr;
}

bool ScriptInterpreter::isUserGesture() const
{
    if (m_currentEvent) {
        const DOM::EventImpl* event = m_currentEvent->handle();
        if (!event)
            return false;
        // click, mousedown, mouseup, select, change, submit, keydown, keyup, keypress, dblclick and the
        // script-level click, as bits of the ids from click on.
        const unsigned bit = unsigned(event->id()) - DOM::CLICK_EVENT;
        return bit < 31 && (0x7C0E0007u >> bit) & 1u;
    }
    return m_inlineCode && !m_timerAction;
}

const QList<ScriptInterpreter*>& ScriptInterpreter::interpreters()
{
    return s_interpreters ? *s_interpreters : noInterpreters();
}

ScriptInterpreter* ScriptInterpreter::of(ExecState* exec)
{
    Interpreter* interpreter = exec ? exec->interpreter() : nullptr;
    if (!interpreter)
        return nullptr;
    if (interpreter == s_lastFound)
        return s_lastFound;
    ScriptInterpreter* found = dynamic_cast<ScriptInterpreter*>(interpreter);
    if (found)
        s_lastFound = found;
    return found;
}

JSValue ScriptInterpreter::cacheWrapper(ExecState* exec, void* impl, WrapperFactory make)
{
    return JSValue(wrapperFor(exec, impl, make));
}

DOMObject* ScriptInterpreter::wrapperFor(ExecState* exec, void* impl, WrapperFactory make, bool keepRecent)
{
    if (!impl)
        return nullptr;
    ScriptInterpreter* interpreter = of(exec);
    if (interpreter) {
        if (DOMObject* existing = interpreter->cachedWrapper(impl))
            return existing;
    }
    // A new wrapper is anchored in the innermost entry scope, so it outlasts the keepRecent below.
    DOMObject* wrapper = make(exec, impl);
    if (!wrapper)
        return nullptr;
    if (interpreter) {
        interpreter->enterWrapper(impl, wrapper);
        // Last: the wrapper this pushes out of the budget may go at once.
        if (keepRecent)
            interpreter->keepRecent(wrapper);
    }
    return wrapper;
}

JSValue ScriptInterpreter::cacheWrapperForCaller(ExecState* exec, void* impl, WrapperFactory make)
{
    return JSValue(wrapperFor(exec, impl, make, false));
}

void ScriptInterpreter::enterWrapper(const void* impl, DOMObject* wrapper)
{
    const DOMObjectMap::AddResult added = m_wrappers.add(DOMObjectMap::keyOf(impl), wrapper);
    // Only a wrapper the map did not hold is entered.
    Q_ASSERT(!added.bucket || added.isNew);
    if (!added.bucket)
        return;
    wrapper->m_cacheOwner = this;
    if (wrapper->hasOwnProperties())
        keepAlive(wrapper);
}

void ScriptInterpreter::forgetEntry(DOMObjectMap::Bucket* bucket)
{
    DOMObject* wrapper = bucket->value;
    m_wrappers.remove(bucket);
    wrapper->m_cacheOwner = nullptr;
    // Last: letting go of the wrapper may finalize it at once.
    releaseKeptAlive(wrapper);
}

void ScriptInterpreter::forgetDOMObject(const void* impl)
{
    const uint64_t key = DOMObjectMap::keyOf(impl);
    // A copy: a finalized wrapper's destructor reads the list while this walks it.
    const QList<ScriptInterpreter*> all = interpreters();
    for (ScriptInterpreter* interpreter : all) {
        if (DOMObjectMap::Bucket* bucket = interpreter->m_wrappers.findBucket(key))
            interpreter->forgetEntry(bucket);
    }
}

void ScriptInterpreter::forgetDOMObject(const void* impl, const DOMObject* wrapper)
{
    const uint64_t key = DOMObjectMap::keyOf(impl);
    for (ScriptInterpreter* interpreter : interpreters()) {
        DOMObjectMap::Bucket* bucket = interpreter->m_wrappers.findBucket(key);
        if (bucket && bucket->value == wrapper) {
            // The wrapper is going: it is in no keep-alive set, and nothing may touch it any more.
            interpreter->m_wrappers.remove(bucket);
        }
    }
}

namespace {
unsigned s_timeLimitOverride = 0;
}

void ScriptInterpreter::setTimeLimit(unsigned milliseconds)
{
    s_timeLimitOverride = milliseconds;
}

void ScriptInterpreter::armTimeLimit()
{
    const OrvelPart* owner = part();
    const OrvelSettings* settings = owner ? owner->settings() : nullptr;
    if (s_timeLimitOverride)
        setTimeoutTime(s_timeLimitOverride);
    else
        setTimeoutTime(unsigned(settings ? settings->scriptTimeLimit() : 5000));
    startTimeoutCheck();
}

void ScriptInterpreter::disarmTimeLimit()
{
    stopTimeoutCheck();
}

bool ScriptInterpreter::confirmStopScript()
{
    const ZMessageBox::ButtonCode answer = ZMessageBox::warningTwoActions(nullptr,
        zi18n("A script on this page is causing Orvel to freeze. If it continues to run, other applications may "
              "become less responsive.\nDo you want to stop the script?"),
        zi18n("JavaScript"), ZGuiItem(zi18n("&Stop Script")), ZStandardGuiItem::cont(),
        QStringLiteral("sarvcupguard_alarmhandler"),
        ZMessageBox::Options(ZMessageBox::Notify | ZMessageBox::Dangerous));
    return answer == ZMessageBox::PrimaryAction;
}

void ScriptInterpreter::mark(bool wholeHeap)
{
    // Gathered first: letting a wrapper go may free it, and its destructor changes the map. The carrying
    // ones are kept before the engine's part lets the recent wrappers go, which may be all that holds one.
    QVector<DOMObject*> carrying;
    QVector<DOMObject*> bare;
    m_wrappers.forEach([&](uint64_t, DOMObject* wrapper) {
        if (wrapper->hasOwnProperties())
            carrying.append(wrapper);
        else if (isKeptAlive(wrapper))
            bare.append(wrapper);
    });
    for (DOMObject* wrapper : qAsConst(carrying))
        keepAlive(wrapper);
    Interpreter::mark(wholeHeap);
    for (DOMObject* wrapper : qAsConst(bare))
        releaseKeptAlive(wrapper);
}

void ScriptInterpreter::clearWrapperMap()
{
    QVector<DOMObject*> wrappers;
    wrappers.reserve(m_wrappers.keyCount());
    m_wrappers.forEach([&](uint64_t, DOMObject* wrapper) { wrappers.append(wrapper); });
    m_wrappers.clear();
    for (DOMObject* wrapper : qAsConst(wrappers))
        wrapper->m_cacheOwner = nullptr;
    // Only now may wrappers go: releasing them can run their finalizers.
    for (DOMObject* wrapper : qAsConst(wrappers))
        releaseKeptAlive(wrapper);
    releaseRecent();
}

void ScriptInterpreter::wrapperPropertiesChanged(DOMObject* wrapper, bool nowEmpty)
{
    if (nowEmpty)
        releaseKeptAlive(wrapper);
    else
        keepAlive(wrapper);
}

} // namespace Sarv
