/*
 * Builds a fresh item on each call, so its texts are looked up at that moment and callers may
 * change their copy freely.
 */
#include "platform/zwidgetsaddons/zstandard_gui_item.h"

#include "platform/zi18n/zi18n.h"

namespace ZStandardGuiItem {

ZGuiItem ok()
{
    return ZGuiItem(zi18nc("@action:button", "&OK"), QStringLiteral("dialog-ok"));
}

ZGuiItem cancel()
{
    return ZGuiItem(zi18nc("@action:button", "&Cancel"), QStringLiteral("dialog-cancel"),
        zi18nc("@info:tooltip", "Cancel operation"));
}

ZGuiItem cont()
{
    // The accelerator is "o" because Cancel, its default partner in continue questions, already
    // uses "C".
    return ZGuiItem(zi18nc("@action:button", "C&ontinue"), QStringLiteral("arrow-right"),
        zi18nc("@info:tooltip", "Continue operation"));
}

ZGuiItem close()
{
    return ZGuiItem(zi18nc("@action:button", "&Close"), QStringLiteral("window-close"),
        zi18nc("@info:tooltip", "Close the current window or document"));
}

ZGuiItem overwrite()
{
    return ZGuiItem(zi18nc("@action:button", "&Overwrite"), QStringLiteral("document-save"),
        zi18nc("@info:tooltip", "Overwrite the file"));
}

} // namespace ZStandardGuiItem
