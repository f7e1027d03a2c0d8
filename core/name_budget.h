#ifndef ORVEL_CORE_NAME_BUDGET_H
#define ORVEL_CORE_NAME_BUDGET_H

#include <QSet>
#include <QString>

namespace DOM {

class DOMStringImpl;
class NameIdTable;

// How many names one document may add to the process-wide name tables. The tables are shared
// by every live document and hold at most 65,534 names each; without a bound, one page with a
// million distinct tag or attribute names would fill them, and every other document would
// lose its own new names for as long as that page lives.
//
// A budget counts the distinct names its document brought into a table. A name another
// document already holds costs nothing; a name this document brought in before costs nothing
// again, even after the table recycled its id. Past the limit the table refuses the name for
// this document only (as it does when full: no id), and the budget warns once.
class NameBudget {
public:
    static constexpr int defaultLimit = 4096;

    explicit NameBudget(int limit = defaultLimit)
        : m_limit(limit)
    {
    }
    NameBudget(const NameBudget&) = delete;
    NameBudget& operator=(const NameBudget&) = delete;

    // Whether the table may make a new entry for the name, as stored (case already folded).
    bool admit(const NameIdTable* table, const DOMStringImpl* storedName);

    int used() const { return m_names.size(); }
    int limit() const { return m_limit; }
    bool exhausted() const { return m_warned; }

    // The budget the name tables charge while the scope lives; scopes nest.
    static NameBudget* current() { return s_current; }

    class Scope {
    public:
        explicit Scope(NameBudget* budget)
            : m_previous(s_current)
        {
            s_current = budget;
        }
        ~Scope() { s_current = m_previous; }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        NameBudget* m_previous;
    };

private:
    static thread_local NameBudget* s_current;

    // Names are kept with the address of their table in front, so one set serves all three.
    QSet<QString> m_names;
    int m_limit;
    bool m_warned = false;
};

} // namespace DOM

#endif
