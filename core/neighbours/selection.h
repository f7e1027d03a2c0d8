#ifndef ORVEL_CORE_NEIGHBOURS_SELECTION_H
#define ORVEL_CORE_NEIGHBOURS_SELECTION_H

#include "core/neighbours/position.h"

// What the document model reads of an editing selection: its state and its two ends. The editing
// subsystem owns the class; until it lands this is the whole of it.

namespace DOM {

class Selection {
public:
    // Any state above the caret is a range.
    enum State { None = 0, Caret = 1, Range = 2 };

    Selection() = default;
    Selection(int state, const Position& start, const Position& end)
        : m_state(state)
        , m_start(start)
        , m_end(end)
    {
    }

    int state() const { return m_state; }
    const Position& start() const { return m_start; }
    const Position& end() const { return m_end; }

private:
    int m_state = None;
    Position m_start;
    Position m_end;
};

} // namespace DOM

#endif
