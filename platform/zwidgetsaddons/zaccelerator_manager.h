#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZACCELERATOR_MANAGER_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZACCELERATOR_MANAGER_H

class QWidget;

// Gives menu entries keyboard accelerators that do not clash.
namespace ZAcceleratorManager {

// For a menu (and its submenus), every entry without an accelerator gets the first letter or
// digit of its text that no other entry of that menu uses; entries whose accelerators clash keep
// the first one and lose the others' marker before they are assigned anew. Texts without a free
// letter stay without accelerator. For any other widget, the menus among its children are managed.
void manage(QWidget* widget);

} // namespace ZAcceleratorManager

#endif
