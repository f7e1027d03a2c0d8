/*
 * Keeps actions as pairs of name and guarded pointer, in the order they were added. addAction() is
 * the one way in, and an action or a non-empty name is held at most once; removeAction() and
 * takeAction() lead out. An action deleted elsewhere drops out through its destroyed signal, which
 * forgetDestroyed() handles.
 */
#include "platform/zxmlgui/zaction_collection.h"

#include <QAction>

ZActionCollection::ZActionCollection(QObject* parent)
    : QObject(parent)
{
}

ZActionCollection::~ZActionCollection()
{
    // The list is emptied first, because each delete emits destroyed and forgetDestroyed() would
    // otherwise change it under the loop. Actions with another parent are deleted too.
    const QVector<Entry> entries = std::move(m_actions);
    for (const Entry& entry : entries)
        delete entry.action.data();
}

QAction* ZActionCollection::addAction(const QString& name, QAction* action)
{
    if (!action)
        return nullptr;
    const QString key = name.isEmpty() ? action->objectName() : name;
    const int existing = indexOf(action);
    // An action added again moves to the end under its new key. Dropping its entry first also
    // keeps the loop below from deleting it as the old holder of the name.
    if (existing >= 0)
        m_actions.remove(existing);
    if (!key.isEmpty()) {
        for (int i = 0; i < m_actions.size(); ++i) {
            if (m_actions[i].name != key)
                continue;
            QAction* old = m_actions[i].action;
            m_actions.remove(i);
            delete old;
            break;
        }
        action->setObjectName(key);
    }
    m_actions.append({key, action});
    if (!action->parent())
        action->setParent(this);
    connect(action, &QObject::destroyed, this, &ZActionCollection::forgetDestroyed, Qt::UniqueConnection);
    emit inserted(action);
    return action;
}

QAction* ZActionCollection::action(const QString& name) const
{
    if (name.isEmpty())
        return nullptr;
    for (const Entry& entry : m_actions) {
        if (entry.name == name)
            return entry.action;
    }
    return nullptr;
}

QList<QAction*> ZActionCollection::actions() const
{
    QList<QAction*> result;
    for (const Entry& entry : m_actions) {
        if (entry.action)
            result.append(entry.action);
    }
    return result;
}

void ZActionCollection::removeAction(QAction* action)
{
    delete takeAction(action);
}

QAction* ZActionCollection::takeAction(QAction* action)
{
    const int index = indexOf(action);
    if (index < 0)
        return nullptr;
    m_actions.remove(index);
    disconnect(action, &QObject::destroyed, this, &ZActionCollection::forgetDestroyed);
    // An action that came with another parent keeps it.
    if (action->parent() == this)
        action->setParent(nullptr);
    return action;
}

int ZActionCollection::indexOf(const QAction* action) const
{
    if (!action)
        return -1;
    for (int i = 0; i < m_actions.size(); ++i) {
        if (m_actions[i].action == action)
            return i;
    }
    return -1;
}

void ZActionCollection::forgetDestroyed(QObject* object)
{
    // The QPointer is already null here, so entries are matched by their now-empty pointer.
    Q_UNUSED(object);
    for (int i = m_actions.size() - 1; i >= 0; --i) {
        if (!m_actions[i].action)
            m_actions.remove(i);
    }
}
