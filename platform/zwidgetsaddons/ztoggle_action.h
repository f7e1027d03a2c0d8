#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZTOGGLE_ACTION_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZTOGGLE_ACTION_H

#include "platform/zwidgetsaddons/zgui_item.h"

#include <QAction>

// A checkable action. With a checked state set, it shows that item's text, icon and tool tip
// while checked and its own while not.
class ZToggleAction : public QAction {
    Q_OBJECT
public:
    explicit ZToggleAction(QObject* parent = nullptr);
    ZToggleAction(const QString& text, QObject* parent);
    ZToggleAction(const QIcon& icon, const QString& text, QObject* parent);
    ~ZToggleAction() override;

    void setCheckedState(const ZGuiItem& checkedItem);

private:
    void swapLook(bool checked);

    ZGuiItem m_checkedItem;
    bool m_hasCheckedItem = false;
    ZGuiItem m_uncheckedItem;
    QIcon m_uncheckedIcon;
};

#endif
