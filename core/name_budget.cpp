#include "core/name_budget.h"

#include "core/dom_string_impl.h"

#include <QDebug>

namespace DOM {

thread_local NameBudget* NameBudget::s_current = nullptr;

bool NameBudget::admit(const NameIdTable* table, const DOMStringImpl* storedName)
{
    // The empty name is in every table from the start; whatever a table does with it is no
    // page's doing.
    if (!storedName || storedName->length() == 0)
        return true;
    QString key = QString::number(quintptr(table), 16) + QLatin1Char(':');
    key += QString(storedName->unicode(), int(storedName->length()));
    if (m_names.contains(key))
        return true;
    if (m_names.size() >= m_limit) {
        if (!m_warned) {
            m_warned = true;
            qWarning("Orvel: a document used more than %d new element, attribute or namespace names; "
                     "further new names are left out of it",
                m_limit);
        }
        return false;
    }
    m_names.insert(key);
    return true;
}

} // namespace DOM
