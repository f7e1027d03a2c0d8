#ifndef ORVEL_CORE_MEMORY_BUDGET_H
#define ORVEL_CORE_MEMORY_BUDGET_H

#include "core/orvel_export.h"

#include <QtGlobal>

namespace DOM {

// The memory one page's scripts hold outside the script heap, which has a cap of its own: the bytes of
// its array buffers and of the DOM texts made while its scripts call into the engine (strings they pass
// in, and what the DOM builds from them: parsed markup, copies, joined texts). Without a bound, a page
// that copies one large string into many text nodes, or keeps many large buffers, takes the machine's
// memory and the process dies; with it the call that would go past the limit raises an error.
//
// A budget is counted, not owned: the page's interpreter holds one reference, and every buffer and
// text charged to it holds another, since texts outlive scripts (a document keeps its nodes) and
// buffers outlive their interpreter until the collector finds them. Texts name their budget by its id,
// so that a text body keeps its size.
class ORVEL_EXPORT MemoryBudget {
public:
    // Generous for real pages, which hold a few megabytes of script-made text and buffers at most, and
    // well below what one process of a desktop can take.
    static constexpr quint64 defaultLimit = quint64(1) << 30;

    // A new budget with the default limit, referenced once for its owner.
    static MemoryBudget* create();
    // The limit new budgets get; defaultLimit unless a test or an embedder set another.
    static quint64 limitForNewBudgets();
    static void setLimitForNewBudgets(quint64 bytes);

    void ref() { ++m_refs; }
    void deref();

    quint64 limit() const { return m_limit; }
    void setLimit(quint64 bytes) { m_limit = bytes; }
    quint64 used() const { return m_used; }
    // Whether bytes more would still be within the limit.
    bool admits(quint64 bytes) const { return bytes <= m_limit && m_used <= m_limit - bytes; }
    // Charges what was made, whether or not it fits: the DOM cannot refuse a text half-way through an
    // operation, so refusing is left to the next request that asks admits().
    void charge(quint64 bytes) { m_used += bytes; }
    void release(quint64 bytes) { m_used = bytes < m_used ? m_used - bytes : 0; }

    unsigned id() const { return m_id; }
    static MemoryBudget* withId(unsigned id);

    // The budget of the page whose script made the innermost call into the engine, or null outside
    // script. The script layer keeps its id in the slot, around every call it serves; an id names one
    // budget only and is never used again, so a page gone meanwhile leaves no budget here.
    static MemoryBudget* current() { return s_currentId ? withId(unsigned(s_currentId)) : nullptr; }
    static quintptr* currentSlot() { return &s_currentId; }

    MemoryBudget(const MemoryBudget&) = delete;
    MemoryBudget& operator=(const MemoryBudget&) = delete;

private:
    MemoryBudget() = default;
    ~MemoryBudget() = default;

    static quintptr s_currentId;

    int m_refs = 1;
    unsigned m_id = 0;
    quint64 m_limit = defaultLimit;
    quint64 m_used = 0;
};

} // namespace DOM

#endif
