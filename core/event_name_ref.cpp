/*
 * Keeps event names as 16-bit ids in one shared table and counts the references that handles hold
 * on them. The first call that needs the table builds it and loads the fixed names under their
 * enum numbers. A handle takes its reference when made or copied and gives it back when destroyed.
 * NO_EVENT stands outside the table and is not counted.
 */
#include "core/event_name_ref.h"

namespace DOM {

namespace {

const char* const fixedEventNames[] = {"DOMFocusIn", "DOMFocusOut", "DOMActivate", "click", "mousedown", "mouseup",
    "mouseover", "mousemove", "mouseout", "DOMSubtreeModified", "DOMNodeInserted", "DOMNodeRemoved",
    "DOMNodeRemovedFromDocument", "DOMNodeInsertedIntoDocument", "DOMAttrModified", "DOMCharacterDataModified", "load",
    "unload", "abort", "error", "select", "change", "submit", "reset", "focus", "blur", "resize", "scroll",
    "hashchange", "keydown", "keyup", "keypress", "dblclick", "click", "orvel_dragdrop", "orvel_move", "DOMMouseScroll",
    "DOMContentLoaded", "readystatechange", "message"};
// The index of a name is its EventId, so the order above must match the enum.
static_assert(sizeof(fixedEventNames) / sizeof(fixedEventNames[0]) == 40, "40 fixed event names");

NameIdTable* g_eventNames = nullptr;

} // namespace

NameIdTable* eventNameTable()
{
    if (g_eventNames)
        return g_eventNames;
    g_eventNames = new NameIdTable;
    for (quint16 id = 0; id < 40; ++id) {
        // The second "click" is reachable by number only, so a lookup of "click" always gives 3.
        if (id == ATTR_CLICK_EVENT)
            g_eventNames->setFixedNameUnmapped(id, fixedEventNames[id]);
        else
            g_eventNames->setFixedName(id, fixedEventNames[id]);
    }
    return g_eventNames;
}

// No refId call here: the destructor's derefId relies on addName having counted this handle.
EventNameRef::EventNameRef(const DOMString& name)
    : m_id(eventNameTable()->addName(name, NameIdTable::Exact))
{
}

EventNameRef EventNameRef::fromId(quint16 id)
{
    EventNameRef ref;
    ref.m_id = id;
    if (id != NO_EVENT)
        eventNameTable()->refId(id);
    return ref;
}

EventNameRef::EventNameRef(const EventNameRef& other)
    : m_id(other.m_id)
{
    if (m_id != NO_EVENT)
        eventNameTable()->refId(m_id);
}

// References the new id before releasing the old one, so self-assignment can't drop the last
// reference.
EventNameRef& EventNameRef::operator=(const EventNameRef& other)
{
    if (other.m_id != NO_EVENT)
        eventNameTable()->refId(other.m_id);
    if (m_id != NO_EVENT)
        eventNameTable()->derefId(m_id);
    m_id = other.m_id;
    return *this;
}

EventNameRef::~EventNameRef()
{
    if (m_id != NO_EVENT)
        eventNameTable()->derefId(m_id);
}

DOMString EventNameRef::name() const
{
    return m_id == NO_EVENT ? DOMString() : eventNameTable()->nameOf(m_id);
}

} // namespace DOM
