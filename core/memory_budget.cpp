#include "core/memory_budget.h"

#include <vector>

namespace DOM {

quintptr MemoryBudget::s_currentId = 0;

namespace {

quint64 s_limitForNewBudgets = MemoryBudget::defaultLimit;

// Budgets by id; slot 0 stays empty, since 0 marks a text charged to none. A slot is not used again
// (a pointer's worth for each page a process ever shows), so an id that outlived its budget finds none.
struct BudgetTable {
    std::vector<MemoryBudget*> slots {nullptr};
};

BudgetTable& table()
{
    static BudgetTable* budgets = new BudgetTable; // used by texts that go at exit
    return *budgets;
}

} // namespace

MemoryBudget* MemoryBudget::create()
{
    auto* budget = new MemoryBudget;
    budget->m_limit = s_limitForNewBudgets;
    BudgetTable& budgets = table();
    budget->m_id = unsigned(budgets.slots.size());
    budgets.slots.push_back(budget);
    return budget;
}

quint64 MemoryBudget::limitForNewBudgets()
{
    return s_limitForNewBudgets;
}

void MemoryBudget::setLimitForNewBudgets(quint64 bytes)
{
    s_limitForNewBudgets = bytes;
}

void MemoryBudget::deref()
{
    if (--m_refs > 0)
        return;
    BudgetTable& budgets = table();
    budgets.slots[m_id] = nullptr;
    delete this;
}

MemoryBudget* MemoryBudget::withId(unsigned id)
{
    const BudgetTable& budgets = table();
    return id < budgets.slots.size() ? budgets.slots[id] : nullptr;
}

} // namespace DOM
