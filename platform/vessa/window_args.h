/*
 * Carries the wishes for a new window as a plain value: each setter stores what it is given
 * without a check, and each getter hands it back. A default-constructed object asks for nothing
 * special, so a creator sets only what differs, and the metatype declaration lets the whole object
 * travel inside a QVariant.
 */
#ifndef ORVEL_PLATFORM_VESSA_WINDOW_ARGS_H
#define ORVEL_PLATFORM_VESSA_WINDOW_ARGS_H

#include "core/orvel_export.h"

#include <QMetaType>

namespace Vessa {

// The shape of a new window: position and size (-1 leaves it to the host), which bars show,
// whether it may be resized, goes full screen, or opens below the current window.
class ORVEL_EXPORT WindowArgs {
public:
    int x() const { return m_x; }
    void setX(int x) { m_x = x; }
    int y() const { return m_y; }
    void setY(int y) { m_y = y; }
    int width() const { return m_width; }
    void setWidth(int width) { m_width = width; }
    int height() const { return m_height; }
    void setHeight(int height) { m_height = height; }

    bool isMenuBarVisible() const { return m_menuBarVisible; }
    void setMenuBarVisible(bool visible) { m_menuBarVisible = visible; }
    bool toolBarsVisible() const { return m_toolBarsVisible; }
    void setToolBarsVisible(bool visible) { m_toolBarsVisible = visible; }
    bool isStatusBarVisible() const { return m_statusBarVisible; }
    void setStatusBarVisible(bool visible) { m_statusBarVisible = visible; }
    bool scrollBarsVisible() const { return m_scrollBarsVisible; }
    void setScrollBarsVisible(bool visible) { m_scrollBarsVisible = visible; }

    bool isResizable() const { return m_resizable; }
    void setResizable(bool resizable) { m_resizable = resizable; }
    bool isFullScreen() const { return m_fullScreen; }
    void setFullScreen(bool fullScreen) { m_fullScreen = fullScreen; }
    bool lowerWindow() const { return m_lowerWindow; }
    void setLowerWindow(bool lower) { m_lowerWindow = lower; }

private:
    // Each of the four stands alone: after setWidth(400) on a fresh object the width is 400, while
    // x, y and height are still -1.
    int m_x = -1;
    int m_y = -1;
    int m_width = -1;
    int m_height = -1;
    bool m_menuBarVisible = true;
    bool m_toolBarsVisible = true;
    bool m_statusBarVisible = true;
    bool m_scrollBarsVisible = true;
    bool m_resizable = true;
    bool m_fullScreen = false;
    bool m_lowerWindow = false;
};

} // namespace Vessa

// Has to stand at global scope with the qualified name, because the macro specialises a Qt
// template there. It needs the complete class, with public default and copy construction.
Q_DECLARE_METATYPE(Vessa::WindowArgs)

#endif
