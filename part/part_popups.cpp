// The status-bar indicator of windows that the pop-up policy kept a page's scripts from
// opening. The topmost part of the page keeps the indicator, the count and the parts whose
// windows were blocked, so that the windows can still be opened from their own frames.

#include "bindings/window.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/vessa/status_bar_extension.h"
#include "platform/zi18n/zi18n.h"
#include "platform/znotifications/zpassive_popup.h"
#include "platform/zwidgetsaddons/zurl_label.h"
#include "settings/orvel_settings.h"

#include <QCursor>
#include <QIcon>
#include <QMenu>
#include <QStyle>

// Every request is passed up to the topmost part, whose private state holds the icon, the count
// and the list of blocked parts. Enabling records the frame and creates the icon if there is none;
// a click on the icon builds a menu, from which the blocked windows are opened frame by frame.
// Disabling only takes the icon away, so the method that opens the windows empties the count and
// the list itself.
void OrvelPart::setSuppressedPopupIndicator(bool enable, OrvelPart* originPart)
{
    OrvelPart* top = topLevelPart();
    if (top != this) {
        top->setSuppressedPopupIndicator(enable, originPart);
        return;
    }
    // The count grows with each blocked window while the list holds a part once: three windows
    // blocked in one frame give a count of 3 and one entry. Without an origin part the icon still
    // appears, but nothing is counted.
    if (enable && originPart) {
        ++d->blockedPopupCount;
        if (!d->blockedPopups.contains(originPart))
            d->blockedPopups.append(originPart);
    }
    if (enable && !d->popupIcon) {
        d->popupIcon = new ZUrlLabel(widget());
        d->popupIcon->setSizePolicy(QSizePolicy::Fixed, d->popupIcon->sizePolicy().verticalPolicy());
        d->popupIcon->setUseCursor(false);
        d->popupIcon->setPixmap(QIcon::fromTheme(QStringLiteral("window-suppressed")).pixmap(16, 16));
        d->popupIcon->setToolTip(zi18n("This page was prevented from opening a new window via JavaScript."));
        if (d->statusBarExt)
            d->statusBarExt->addStatusBarItem(d->popupIcon, 0, false);
        connect(
            d->popupIcon.data(), QOverload<>::of(&ZUrlLabel::leftClickedUrl), this, &OrvelPart::suppressedPopupMenu);
        // This sits inside the creation branch, so the notification appears once per icon and not
        // again for further windows blocked while the icon is there.
        if (d->settingsCopy && d->settingsCopy->jsPopupBlockerPassivePopup()) {
            const int size = d->popupIcon->style()->pixelMetric(QStyle::PM_ToolBarIconSize);
            ZPassivePopup::message(zi18n("Popup Window Blocked"),
                zi18n("This page has attempted to open a popup window but was blocked.\n"
                      "You can click on this icon in the status bar to control this behavior\n"
                      "or to open the popup."),
                QIcon::fromTheme(QStringLiteral("window-suppressed")).pixmap(size, size), d->popupIcon);
        }
    } else if (!enable && d->popupIcon) {
        d->popupIcon->setToolTip(QString());
        if (d->statusBarExt)
            d->statusBarExt->removeStatusBarItem(d->popupIcon);
        // The guarded pointer turns null with the deletion, which lets the next blocked window
        // create a new icon.
        delete d->popupIcon.data();
    }
}

void OrvelPart::suppressedPopupMenu()
{
    auto* menu = new QMenu(widget());
    // popup() below returns at once, so the menu has to outlive this method and deletes itself on
    // closing.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (d->blockedPopupCount > 0)
        menu->addAction(zi18np("&Show Blocked Popup Window", "&Show %1 Blocked Popup Windows", d->blockedPopupCount),
            this, &OrvelPart::showSuppressedPopups);
    QAction* notify = menu->addAction(
        zi18n("Show Blocked Window Passive Popup &Notification"), this, &OrvelPart::togglePopupPassivePopup);
    notify->setCheckable(true);
    // setChecked() does not emit triggered(), so showing the current state here does not run
    // togglePopupPassivePopup().
    notify->setChecked(d->settingsCopy && d->settingsCopy->jsPopupBlockerPassivePopup());
    menu->addAction(zi18n("&Configure JavaScript New Window Policies..."), this, &OrvelPart::launchJSConfigDialog);
    menu->popup(QCursor::pos());
}

void OrvelPart::showSuppressedPopups()
{
    // Iterating over a copy keeps the loop valid even if opening a window changes blockedPopups.
    const QList<QPointer<OrvelPart>> parts = d->blockedPopups;
    for (const QPointer<OrvelPart>& part : parts) {
        // A frame may have been deleted since its window was blocked; its entry is then null.
        if (!part)
            continue;
        if (Sarv::Window* window = Sarv::Window::retrieveWindow(part)) {
            window->showSuppressedWindows();
            window->forgetSuppressedWindows();
        }
    }
    // This slot runs on the topmost part, because only that part creates the icon, so the fields
    // cleared below are the ones that were filled.
    setSuppressedPopupIndicator(false, nullptr);
    d->blockedPopupCount = 0;
    d->blockedPopups.clear();
}

void OrvelPart::togglePopupPassivePopup()
{
    if (!d->settingsCopy)
        return;
    d->settingsCopy->setJSPopupBlockerPassivePopup(!d->settingsCopy->jsPopupBlockerPassivePopup());
    emit configurationChanged();
}
