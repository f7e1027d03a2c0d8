#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZSELECT_ACTION_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZSELECT_ACTION_H

#include <QStringList>
#include <QToolButton>
#include <QWidgetAction>

#include <functional>

class QActionGroup;
class QMenu;

// An action offering a list of exclusive, checkable entries: a submenu in menus, a tool button
// with a menu (or a combo box) in tool bars. Choosing an entry checks it and reports its action,
// its index and its text.
class ZSelectAction : public QWidgetAction {
    Q_OBJECT
public:
    enum ToolBarMode { MenuMode = 0, ComboBoxMode = 1 };

    explicit ZSelectAction(QObject* parent = nullptr);
    ZSelectAction(const QString& text, QObject* parent);
    ZSelectAction(const QIcon& icon, const QString& text, QObject* parent);
    ~ZSelectAction() override;

    QActionGroup* selectableActionGroup() const;
    QList<QAction*> actions() const;
    // Adds an entry (the action becomes checkable and is owned by the group).
    void addAction(QAction* action);
    QAction* addAction(const QString& text);
    QAction* removeAction(QAction* action);
    void clear();

    // Replaces the entries by one per text; an empty text gives a separator-free disabled entry.
    void setItems(const QStringList& items);
    QStringList items() const;

    QAction* currentAction() const;
    int currentItem() const;
    QString currentText() const;
    // A null action or an index out of range checks no entry; false then.
    bool setCurrentAction(QAction* action);
    bool setCurrentItem(int index);

    ToolBarMode toolBarMode() const { return m_toolBarMode; }
    void setToolBarMode(ToolBarMode mode);
    QToolButton::ToolButtonPopupMode toolButtonPopupMode() const { return m_popupMode; }
    void setToolButtonPopupMode(QToolButton::ToolButtonPopupMode mode);
    void setToolButtonPopupMode(int mode) { setToolButtonPopupMode(QToolButton::ToolButtonPopupMode(mode)); }

Q_SIGNALS:
    void triggered(QAction* action);
    void triggered(int index);
    void triggered(const QString& text);
    void indexTriggered(int index);
    void textTriggered(const QString& text);

protected:
    // Entries that are costly to list are made by makeItems when the entries are first looked at or the
    // menu first opens, and go before any entry added later: most actions of a part are never shown.
    void setDeferredItems(std::function<QStringList()> makeItems);

    // Unchecks every entry of the group, exclusive or not.
    static void uncheckAll(QActionGroup* group);

    QWidget* createWidget(QWidget* parent) override;

private:
    void slotGroupTriggered(QAction* action);
    void makeDeferredItems() const;

    QActionGroup* m_group;
    QMenu* m_menu;
    ToolBarMode m_toolBarMode = MenuMode;
    QToolButton::ToolButtonPopupMode m_popupMode = QToolButton::DelayedPopup;
    mutable std::function<QStringList()> m_deferredItems;
};

#endif
