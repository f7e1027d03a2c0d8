#ifndef ORVEL_PLATFORM_ZXMLGUI_ZACTION_COLLECTION_H
#define ORVEL_PLATFORM_ZXMLGUI_ZACTION_COLLECTION_H

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QVector>

class QAction;

// The named actions of one GUI client. The collection takes ownership of every action added to
// it; GUI descriptions refer to the actions by these names.
class ZActionCollection : public QObject {
    Q_OBJECT
public:
    explicit ZActionCollection(QObject* parent = nullptr);
    ~ZActionCollection() override;

    // Adds the action under the name (replacing, and deleting, one already held under it) and
    // returns it. An empty name keeps the action's object name.
    QAction* addAction(const QString& name, QAction* action);
    QAction* action(const QString& name) const;
    QList<QAction*> actions() const;
    // Deletes the action and forgets it.
    void removeAction(QAction* action);
    // Forgets the action without deleting it; the caller owns it again.
    QAction* takeAction(QAction* action);

    int count() const { return m_actions.size(); }
    bool isEmpty() const { return m_actions.isEmpty(); }

Q_SIGNALS:
    void inserted(QAction* action);

private:
    struct Entry {
        QString name;
        QPointer<QAction> action;
    };
    int indexOf(const QAction* action) const;
    void forgetDestroyed(QObject* object);

    QVector<Entry> m_actions;
};

#endif
