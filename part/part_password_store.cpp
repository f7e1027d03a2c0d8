// The page's connection to the password store: forms are filled from it and login data is
// written into it. One connection serves the whole page and is kept, with its queue, its
// status-bar icon and the form keys of the page, by the topmost part.

#include "core/document_impl.h"
#include "forms/form_login_store.h"
#include "forms/html_form_element_impl.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/purso/wallet.h"
#include "platform/vessa/status_bar_extension.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zservice/ztool_invocation.h"
#include "platform/zwidgetsaddons/zaccelerator_manager.h"
#include "platform/zwidgetsaddons/zurl_label.h"
#include "view/orvel_view.h"

#include <QActionGroup>
#include <QCursor>
#include <QIcon>
#include <QMenu>

#include <algorithm>

namespace {

// Makes the store's form-data folder current, creating it when missing.
bool enterFormData(Purso::Wallet* wallet)
{
    const QString folder = Purso::Wallet::FormDataFolder();
    if (!wallet->hasFolder(folder))
        wallet->createFolder(folder);
    return wallet->setFolder(folder);
}

} // namespace

// Takes ownership of the connection until walletOpened has passed it on. If the queue goes away
// before that, the destructor deletes the connection.
OrvelWalletQueue::OrvelWalletQueue(Purso::Wallet* wallet, QObject* parent)
    : QObject(parent)
    , wallet(wallet)
{
}

OrvelWalletQueue::~OrvelWalletQueue()
{
    delete wallet;
}

// A form waiting for the store may outlive its place in a page, so its document must still exist
// and belong to a part before the form is used.
bool OrvelWalletQueue::Caller::alive() const
{
    return document && document->part();
}

// Answers the end of the opening, good or bad, and then empties the queue. On failure the
// receivers get null and the waiting forms and saves are dropped.
void OrvelWalletQueue::walletOpened(bool success)
{
    if (!success) {
        delete wallet;
        wallet = nullptr;
    }
    // Emitted before the queue is worked off, so the topmost part already holds the connection
    // while forms are being filled. The part only schedules this object's deletion, so the members
    // stay usable below.
    Q_EMIT walletOpened(wallet);
    if (wallet) {
        const QString folder = Purso::Wallet::FormDataFolder();
        if (!wallet->hasFolder(folder))
            wallet->createFolder(folder);
        // The forms read before the waiting saves are written, so that a form is filled with
        // what the store held when it asked.
        for (const Caller& caller : qAsConst(callers))
            if (caller.alive())
                DOM::FormLoginStore::fillFromStore(caller.form, wallet);
        // Selected again after the fills, so that the saves land in this folder whichever one was
        // current by then.
        wallet->setFolder(folder);
        for (const Save& save : qAsConst(savers))
            wallet->writeMap(save.first, save.second);
    }
    callers.clear();
    savers.clear();
    // The topmost part owns the connection now; a pointer left here would make the destructor
    // delete it a second time.
    wallet = nullptr;
}

namespace {

// Drops a connection that the store has closed behind the part's back.
void dropClosedWallet(PartInternals* d)
{
    // With the handle null and walletOpening false, the caller can go on to queue its request for
    // a new opening.
    d->walletHandle->deleteLater();
    d->walletHandle = nullptr;
    d->walletOpening = false;
}

// Starts opening the network store for the part when no opening runs yet.
OrvelWalletQueue* ensureWalletQueue(OrvelPart* top)
{
    // Requests made while an opening runs share its queue. For example, two forms and a save in
    // quick succession cause one opening, not three.
    PartInternals* d = top->internals();
    if (d->walletQueue)
        return d->walletQueue;
    QWidget* widget = top->widget();
    const WId window = widget ? widget->window()->winId() : 0;
    Purso::Wallet* wallet
        = Purso::Wallet::openWallet(Purso::Wallet::NetworkWallet(), window, Purso::Wallet::Asynchronous);
    d->walletQueue = new OrvelWalletQueue(wallet, top);
    // The opening is asynchronous, so its outcome arrives through these two steps: the connection
    // informs the queue, and the queue informs the part. Both carry the name walletOpened, which
    // is why the overloads are spelled out.
    QObject::connect(
        wallet, &Purso::Wallet::walletOpened, d->walletQueue, QOverload<bool>::of(&OrvelWalletQueue::walletOpened));
    QObject::connect(
        d->walletQueue, QOverload<Purso::Wallet*>::of(&OrvelWalletQueue::walletOpened), top, &OrvelPart::walletOpened);
    return d->walletQueue;
}

} // namespace

// Fills the form at once over an open connection. Otherwise the form waits in the queue until
// walletOpened serves it. A handle that turns out closed is dropped first, and a page limited to
// local references does not ask the store.
void OrvelPart::openWallet(DOM::HTMLFormElementImpl* form)
{
    OrvelPart* top = topLevelPart();
    PartInternals* td = top->d;
    if (td->localRefsOnly)
        return;
    if (td->walletHandle && td->walletOpening) {
        if (td->walletHandle->isOpen()) {
            DOM::FormLoginStore::fillFromStore(form, td->walletHandle);
            return;
        }
        dropClosedWallet(td);
    }
    // The document is stored with the form because Caller::alive() judges by it later.
    ensureWalletQueue(top)->callers.append({form, form->document()});
}

// Takes the same path as openWallet: written immediately if the connection is open, queued
// otherwise.
void OrvelPart::saveToWallet(const QString& key, const QMap<QString, QString>& values)
{
    OrvelPart* top = topLevelPart();
    PartInternals* td = top->d;
    if (td->walletHandle && td->walletOpening) {
        if (td->walletHandle->isOpen()) {
            if (enterFormData(td->walletHandle))
                td->walletHandle->writeMap(key, values);
            return;
        }
        dropClosedWallet(td);
    }
    ensureWalletQueue(top)->savers.append(qMakePair(key, values));
}

void OrvelPart::walletOpened(Purso::Wallet* wallet)
{
    if (d->walletQueue) {
        // The queue is still inside its own walletOpened when this runs, so it must not be deleted
        // on the spot.
        d->walletQueue->deleteLater();
        d->walletQueue = nullptr;
    }
    if (!wallet) {
        d->walletOpening = false;
        return;
    }
    d->walletHandle = wallet;
    // Despite its name, this stays true as long as the handle is in use: wallet() and the two
    // request methods treat the handle as usable only while it is set.
    d->walletOpening = true;
    connect(wallet, &Purso::Wallet::walletClosed, this, &OrvelPart::slotWalletClosed);
    // The form keys belong to one connection, so a new one starts with an empty list.
    d->walletForms.clear();
    // An icon can still be there after dropClosedWallet, which leaves it alone; it is then reused
    // with a new tooltip.
    if (!d->walletIcon) {
        d->walletIcon = new ZUrlLabel(widget());
        d->walletIcon->setSizePolicy(QSizePolicy::Fixed, d->walletIcon->sizePolicy().verticalPolicy());
        d->walletIcon->setUseCursor(false);
        d->walletIcon->setPixmap(QIcon::fromTheme(QStringLiteral("wallet-open")).pixmap(16, 16));
        if (d->statusBarExt)
            d->statusBarExt->addStatusBarItem(d->walletIcon, 0, false);
        connect(
            d->walletIcon.data(), QOverload<>::of(&ZUrlLabel::leftClickedUrl), this, &OrvelPart::launchWalletManager);
        connect(d->walletIcon.data(), QOverload<>::of(&ZUrlLabel::rightClickedUrl), this, &OrvelPart::walletMenu);
    }
    d->walletIcon->setToolTip(
        zi18n("The wallet '%1' is open and being used for form data and passwords.", Purso::Wallet::NetworkWallet()));
}

// Gives null until an opening has succeeded and does not start one itself; openWallet and
// saveToWallet do that.
Purso::Wallet* OrvelPart::wallet() const
{
    const PartInternals* td = const_cast<OrvelPart*>(this)->topLevelPart()->d;
    return td->walletOpening ? td->walletHandle : nullptr;
}

// Takes back each waiting request of the form. Caller::alive() checks only the document, so a form
// that goes away while its document stays has to be removed here. Waiting saves are not affected.
void OrvelPart::dequeueWallet(DOM::HTMLFormElementImpl* form)
{
    OrvelWalletQueue* queue = topLevelPart()->d->walletQueue;
    if (!queue)
        return;
    queue->callers.erase(std::remove_if(queue->callers.begin(), queue->callers.end(),
                             [form](const OrvelWalletQueue::Caller& caller) { return caller.form == form; }),
        queue->callers.end());
}

void OrvelPart::addWalletFormKey(const QString& key)
{
    QStringList& keys = topLevelPart()->d->walletForms;
    // A key is listed once, so walletMenu offers one removal entry for it however often it is
    // added.
    if (!keys.contains(key))
        keys.append(key);
}

void OrvelPart::saveLoginInformation(const QString& host, const QString& key, const QMap<QString, QString>& data)
{
    d->storePassController.saveLoginInformation(host, key, data);
}

// Serves both the store's own closing signal and the menu entry. The handle may be the sender of
// that signal, hence deleteLater.
void OrvelPart::slotWalletClosed()
{
    if (d->walletHandle) {
        d->walletHandle->deleteLater();
        d->walletHandle = nullptr;
    }
    d->walletOpening = false;
    if (d->walletIcon) {
        // The status bar has to let go of the icon before it is deleted.
        if (d->statusBarExt)
            d->statusBarExt->removeStatusBarItem(d->walletIcon);
        delete d->walletIcon.data();
    }
}

namespace {

QString topHost(OrvelPart* top)
{
    return top->url().host(QUrl::FullyDecoded);
}

} // namespace

void OrvelPart::walletMenu()
{
    OrvelPart* top = topLevelPart();
    auto* menu = new QMenu(widget());
    // popup() returns at once, so the menu lives on the heap and deletes itself on closing, along
    // with the action group it owns.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(zi18n("&Close Wallet"), this, &OrvelPart::slotWalletClosed);
    if (view() && view()->nonPasswordStorableSite(topHost(top)))
        menu->addAction(zi18n("&Allow storing passwords for this site"), this, &OrvelPart::delNonPasswordStorableSite);
    auto* forms = new QActionGroup(menu);
    for (const QString& key : qAsConst(d->walletForms)) {
        QAction* action = menu->addAction(zi18n("Remove password for form %1", key));
        // The label is translated text around the key, so removeStoredPasswordForm reads the plain
        // key from here.
        action->setData(key);
        forms->addAction(action);
    }
    connect(forms, &QActionGroup::triggered, this, &OrvelPart::removeStoredPasswordForm);
    ZAcceleratorManager::manage(menu);
    menu->popup(QCursor::pos());
}

void OrvelPart::removeStoredPasswordForm(QAction* action)
{
    const QString key = action ? action->data().toString() : QString();
    if (key.isEmpty())
        return;
    const QString folder = Purso::Wallet::FormDataFolder();
    Purso::Wallet* store = wallet();
    // The lookup by name comes first and needs no handle; removing the entry needs the open
    // connection as well.
    if (Purso::Wallet::keyDoesNotExist(Purso::Wallet::NetworkWallet(), folder, key) || !store
        || !store->hasFolder(folder))
        return;
    store->setFolder(folder);
    // Only a result of 0 takes the key off the list; after any other result the menu goes on
    // offering it.
    if (store->removeEntry(key) == 0)
        d->walletForms.removeAll(key);
}

void OrvelPart::delNonPasswordStorableSite()
{
    // Uses topHost like walletMenu, so the site removed is the one the menu checked: the host of
    // the top-level page, not that of a frame.
    if (OrvelView* shown = view())
        shown->delNonPasswordStorableSite(topHost(topLevelPart()));
}

void OrvelPart::launchWalletManager()
{
    ZToolInvocation::launchPasswordManager();
}
