#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZACTION_MENU_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZACTION_MENU_H

#include <QAction>

class QMenu;

// An action that opens a submenu; the menu belongs to the action.
class ZActionMenu : public QAction {
    Q_OBJECT
public:
    explicit ZActionMenu(QObject* parent = nullptr);
    ZActionMenu(const QString& text, QObject* parent);
    ZActionMenu(const QIcon& icon, const QString& text, QObject* parent);
    ~ZActionMenu() override;

    QMenu* menu() const { return m_menu; }
    void addAction(QAction* action);
    QAction* addSeparator();
    void removeAction(QAction* action);

private:
    QMenu* m_menu;
};

#endif
