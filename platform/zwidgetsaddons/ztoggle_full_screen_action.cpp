/*
 * Ties a checkable action to one window's full-screen state, in both directions. A toggle runs
 * slotToggled(), which sets the window state through setFullScreen(); a state change of the window
 * arrives in eventFilter(), which updates the check mark. m_following is set during that update,
 * so that slotToggled() does not send the change back to the window.
 */
#include "platform/zwidgetsaddons/ztoggle_full_screen_action.h"

#include "platform/zi18n/zi18n.h"

#include <QEvent>
#include <QWidget>

ZToggleFullScreenAction::ZToggleFullScreenAction(QObject* parent)
    : ZToggleFullScreenAction(nullptr, parent)
{
}

ZToggleFullScreenAction::ZToggleFullScreenAction(QWidget* window, QObject* parent)
    : ZToggleAction(QIcon::fromTheme(QStringLiteral("view-fullscreen")), zi18n("F&ull Screen Mode"), parent)
{
    setObjectName(QStringLiteral("fullscreen"));
    setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    setToolTip(zi18n("Display the window in full screen"));
    setCheckedState(
        ZGuiItem(zi18n("Exit F&ull Screen Mode"), QStringLiteral("view-restore"), zi18n("Exit full screen mode")));
    // Connected to toggled rather than triggered, so a setChecked() from code switches the window
    // too.
    connect(this, &QAction::toggled, this, &ZToggleFullScreenAction::slotToggled);
    setWindow(window);
}

ZToggleFullScreenAction::~ZToggleFullScreenAction() = default;

void ZToggleFullScreenAction::setWindow(QWidget* window)
{
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = window;
    if (m_window) {
        m_window->installEventFilter(this);
        // If this changes the check mark, slotToggled() asks the new window for the state it
        // already has, and nothing switches.
        setChecked(m_window->isFullScreen());
    }
}

void ZToggleFullScreenAction::setFullScreen(QWidget* window, bool set)
{
    if (!window)
        return;
    // Only the full-screen bit changes: a maximized window keeps its maximized bit and returns to
    // that state on leaving.
    if (set)
        window->setWindowState(window->windowState() | Qt::WindowFullScreen);
    else
        window->setWindowState(window->windowState() & ~Qt::WindowFullScreen);
}

bool ZToggleFullScreenAction::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_window && event->type() == QEvent::WindowStateChange) {
        const bool full = m_window->isFullScreen();
        if (full != isChecked()) {
            // The window changed by itself: follow it without switching it again.
            m_following = true;
            setChecked(full);
            m_following = false;
        }
    }
    return ZToggleAction::eventFilter(watched, event);
}

void ZToggleFullScreenAction::slotToggled(bool checked)
{
    if (m_window && !m_following)
        setFullScreen(m_window, checked);
}
