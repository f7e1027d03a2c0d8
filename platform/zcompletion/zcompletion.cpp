/*
 * Holds the known texts in one list and finds completions by scanning it for items that begin with
 * the typed text. The adding paths meet in addItem(), which keeps out empty and repeated texts and
 * holds the chosen order.
 */
#include "platform/zcompletion/zcompletion.h"

ZCompletion::ZCompletion(QObject* parent)
    : QObject(parent)
{
}

ZCompletion::~ZCompletion() = default;

void ZCompletion::setItems(const QStringList& items)
{
    m_items.clear();
    for (const QString& item : items)
        addItem(item);
}

// The test for repeats is case-sensitive even when ignoreCase is set, so "Foo" and "foo" can both
// be kept.
void ZCompletion::addItem(const QString& item)
{
    if (item.isEmpty() || m_items.contains(item))
        return;
    m_items << item;
    if (m_order == Sorted)
        m_items.sort();
}

void ZCompletion::removeItem(const QString& item)
{
    m_items.removeAll(item);
}

void ZCompletion::clear()
{
    m_items.clear();
}

void ZCompletion::setOrder(CompOrder order)
{
    m_order = order;
    // Going back to Insertion leaves the list sorted; the earlier order is not remembered.
    if (m_order == Sorted)
        m_items.sort();
}

QStringList ZCompletion::allMatches(const QString& text) const
{
    QStringList found;
    if (text.isEmpty())
        return found;
    const Qt::CaseSensitivity sensitivity = m_ignoreCase ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (const QString& item : m_items) {
        if (item.startsWith(text, sensitivity))
            found << item;
    }
    return found;
}

QString ZCompletion::makeCompletion(const QString& text)
{
    const QStringList found = allMatches(text);
    // Goes out even when nothing matches, so listeners can clear an old list.
    emit matches(found);
    if (found.isEmpty())
        return QString();
    emit match(found.first());
    return found.first();
}
