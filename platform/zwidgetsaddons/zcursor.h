#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZCURSOR_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZCURSOR_H

class QWidget;

namespace ZCursor {

// While the user types into the widget, its mouse cursor hides; moving the mouse, leaving the
// widget or losing the focus shows it again. For a scroll area the cursor of its viewport hides.
// Turning it off restores the cursor.
void setAutoHideCursor(QWidget* widget, bool enable, bool customEventFilter = false);

} // namespace ZCursor

#endif
