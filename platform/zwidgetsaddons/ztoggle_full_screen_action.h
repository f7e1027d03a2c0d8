#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZTOGGLE_FULL_SCREEN_ACTION_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZTOGGLE_FULL_SCREEN_ACTION_H

#include "platform/zwidgetsaddons/ztoggle_action.h"

#include <QPointer>

// Switches a window between full screen and its normal state; its checked state follows the
// window, whoever changes it.
class ZToggleFullScreenAction : public ZToggleAction {
    Q_OBJECT
public:
    explicit ZToggleFullScreenAction(QObject* parent);
    ZToggleFullScreenAction(QWidget* window, QObject* parent);
    ~ZToggleFullScreenAction() override;

    void setWindow(QWidget* window);
    QWidget* window() const { return m_window; }

    // Sets or clears the full-screen state of the window, keeping its other states.
    static void setFullScreen(QWidget* window, bool set);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void slotToggled(bool checked);

    QPointer<QWidget> m_window;
    bool m_following = false;
};

#endif
