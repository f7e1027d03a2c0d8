#ifndef ORVEL_PLATFORM_ZWIDGETSADDONS_ZSTANDARD_GUI_ITEM_H
#define ORVEL_PLATFORM_ZWIDGETSADDONS_ZSTANDARD_GUI_ITEM_H

#include "platform/zwidgetsaddons/zgui_item.h"

// The buttons every dialog shares, with translated texts and desktop icon names.
namespace ZStandardGuiItem {

ZGuiItem ok();
ZGuiItem cancel();
ZGuiItem cont();
ZGuiItem close();
ZGuiItem overwrite();

} // namespace ZStandardGuiItem

#endif
