#ifndef ORVEL_CORE_EVENT_NAME_REF_H
#define ORVEL_CORE_EVENT_NAME_REF_H

#include "core/name_id_table.h"

namespace DOM {

// Ids 0 to 39 of the event-name table are fixed; the dispatcher, the listener registry and
// the default handlers test them by number. Id 33 is a second "click" that only code naming
// it by number produces: the "onclick" attribute listeners register under it.
enum EventId : quint16 {
    DOMFOCUSIN_EVENT = 0,
    DOMFOCUSOUT_EVENT = 1,
    DOMACTIVATE_EVENT = 2,
    CLICK_EVENT = 3,
    MOUSEDOWN_EVENT = 4,
    MOUSEUP_EVENT = 5,
    MOUSEOVER_EVENT = 6,
    MOUSEMOVE_EVENT = 7,
    MOUSEOUT_EVENT = 8,
    DOMSUBTREEMODIFIED_EVENT = 9,
    DOMNODEINSERTED_EVENT = 10,
    DOMNODEREMOVED_EVENT = 11,
    DOMNODEREMOVEDFROMDOCUMENT_EVENT = 12,
    DOMNODEINSERTEDINTODOCUMENT_EVENT = 13,
    DOMATTRMODIFIED_EVENT = 14,
    DOMCHARACTERDATAMODIFIED_EVENT = 15,
    LOAD_EVENT = 16,
    UNLOAD_EVENT = 17,
    ABORT_EVENT = 18,
    ERROR_EVENT = 19,
    SELECT_EVENT = 20,
    CHANGE_EVENT = 21,
    SUBMIT_EVENT = 22,
    RESET_EVENT = 23,
    FOCUS_EVENT = 24,
    BLUR_EVENT = 25,
    RESIZE_EVENT = 26,
    SCROLL_EVENT = 27,
    HASHCHANGE_EVENT = 28,
    KEYDOWN_EVENT = 29,
    KEYUP_EVENT = 30,
    KEYPRESS_EVENT = 31,
    DBLCLICK_EVENT = 32,
    ATTR_CLICK_EVENT = 33,
    DRAGDROP_EVENT = 34,
    MOVE_EVENT = 35,
    MOUSESCROLL_EVENT = 36,
    DOMCONTENTLOADED_EVENT = 37,
    READYSTATECHANGE_EVENT = 38,
    MESSAGE_EVENT = 39,
    NO_EVENT = 0xFFFF,
};

// The process-wide event-name table, built on first use.
NameIdTable* eventNameTable();

// One event-name id holding one reference in the table.
class EventNameRef {
public:
    EventNameRef() = default;
    // Looks the name up exactly, adding it when it is new.
    explicit EventNameRef(const DOMString& name);
    // Takes the id as given and references it.
    static EventNameRef fromId(quint16 id);
    EventNameRef(const EventNameRef& other);
    EventNameRef& operator=(const EventNameRef& other);
    ~EventNameRef();

    quint16 id() const { return m_id; }
    DOMString name() const;
    bool operator==(const EventNameRef& other) const { return m_id == other.m_id; }

private:
    quint16 m_id = NO_EVENT;
};

} // namespace DOM

#endif
