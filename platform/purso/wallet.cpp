/*
 * The wallet front end: each object is a connection to one named wallet with an open flag and a
 * current folder, and it passes its requests to a single backend shared by the process. The
 * backend is chosen and built on first use. Entry calls need the wallet open and a folder selected
 * with setFolder() first; otherwise they fail without reaching the backend. The static queries
 * need no connection, and settings are read from the configuration at each call.
 */
#include "platform/purso/wallet.h"

#include "platform/purso/memory_wallet_backend.h"
#include "platform/purso/secret_service_wallet_backend.h"
#include "platform/zconfig/zconfig.h"

#include <QPointer>
#include <QTimer>

#include <memory>

namespace Purso {

namespace {

Wallet::Backend s_chosen = Wallet::Backend::Automatic;
std::unique_ptr<WalletBackend> s_backend;

WalletBackend* store()
{
    if (!s_backend) {
        // The choice is written back, so Automatic is settled once and later calls keep the same
        // backend even if the secret service comes or goes. Setting Automatic again through
        // setBackend() repeats the test.
        if (s_chosen == Wallet::Backend::Automatic)
            s_chosen
                = SecretServiceWalletBackend::isReachable() ? Wallet::Backend::SecretService : Wallet::Backend::Memory;
        if (s_chosen == Wallet::Backend::SecretService)
            s_backend = std::make_unique<SecretServiceWalletBackend>();
        else
            s_backend = std::make_unique<MemoryWalletBackend>();
    }
    return s_backend.get();
}

ZConfigGroup walletSettings(ZConfig& config)
{
    return config.group(QStringLiteral("Wallet"));
}

QString settingText(const QString& key, const QString& fallback)
{
    ZConfig config(QStringLiteral("pursorc"));
    const QString value = walletSettings(config).readEntry(key, fallback);
    // A setting that is present but empty counts as unset, so the wallet name does not come out
    // empty.
    return value.isEmpty() ? fallback : value;
}

} // namespace

Wallet::Wallet(const QString& name, QObject* parent)
    : QObject(parent)
    , m_name(name)
{
}

Wallet::~Wallet() = default;

void Wallet::setBackend(Backend backend)
{
    // Every connection works on the backend in use, so a switch is meant for start-up and tests.
    s_chosen = backend;
    // Dropping the backend discards whatever a memory backend held; the next store() call builds
    // the new one.
    s_backend.reset();
}

Wallet::Backend Wallet::backend()
{
    // Forces the choice, so the answer is the backend in use and not Automatic.
    store();
    return s_chosen;
}

bool Wallet::isEnabled()
{
    ZConfig config(QStringLiteral("pursorc"));
    return walletSettings(config).readEntry(QStringLiteral("Enabled"), true);
}

QString Wallet::NetworkWallet()
{
    return settingText(QStringLiteral("Network Wallet"), QStringLiteral("purso"));
}

QString Wallet::LocalWallet()
{
    return settingText(QStringLiteral("Local Wallet"), QStringLiteral("purso"));
}

QString Wallet::FormDataFolder()
{
    return QStringLiteral("Form Data");
}

QString Wallet::PasswordFolder()
{
    return QStringLiteral("Passwords");
}

bool Wallet::folderDoesNotExist(const QString& wallet, const QString& folder)
{
    // With wallets disabled everything is reported as absent, and the backend is not even created.
    if (!isEnabled())
        return true;
    return !store()->hasFolder(wallet, folder);
}

bool Wallet::keyDoesNotExist(const QString& wallet, const QString& folder, const QString& key)
{
    if (!isEnabled())
        return true;
    return !store()->hasEntry(wallet, folder, key);
}

// The caller receives an object without a parent. Synchronous opening returns null on failure and
// emits no signal; the other kinds return an unopened wallet whose outcome arrives through
// walletOpened.
Wallet* Wallet::openWallet(const QString& name, WId window, OpenType type)
{
    Q_UNUSED(window);
    if (type == Synchronous) {
        if (!isEnabled() || !store()->open(name))
            return nullptr;
        auto* wallet = new Wallet(name);
        wallet->m_open = true;
        return wallet;
    }
    auto* wallet = new Wallet(name);
    // The caller connects to walletOpened after this returns, so the answer comes from the
    // event loop even when it is known at once.
    QTimer::singleShot(0, wallet, &Wallet::completeOpening);
    return wallet;
}

void Wallet::completeOpening()
{
    // On failure the signal carries false and the object stays alive but closed, so its calls keep
    // failing.
    m_open = isEnabled() && store()->open(m_name);
    Q_EMIT walletOpened(m_open);
}

QString Wallet::walletName() const
{
    return m_name;
}

bool Wallet::isOpen() const
{
    return m_open;
}

int Wallet::lockWallet()
{
    if (!m_open)
        return -1;
    // State is reset before the signal, so a directly connected slot already sees a closed wallet.
    // A second call returns -1 and emits nothing.
    m_open = false;
    m_folder.clear();
    Q_EMIT walletClosed();
    return 0;
}

QStringList Wallet::folderList()
{
    return m_open ? store()->folderList(m_name) : QStringList();
}

bool Wallet::hasFolder(const QString& folder)
{
    return m_open && store()->hasFolder(m_name, folder);
}

bool Wallet::createFolder(const QString& folder)
{
    return m_open && store()->createFolder(m_name, folder);
}

bool Wallet::removeFolder(const QString& folder)
{
    if (!m_open || !store()->removeFolder(m_name, folder))
        return false;
    // An empty m_folder means none is selected. Clearing it stops later entry calls from working
    // on the removed folder, where a write could bring it back.
    if (folder == m_folder)
        m_folder.clear();
    return true;
}

bool Wallet::setFolder(const QString& folder)
{
    // Cleared first, so a failed switch leaves no folder selected rather than the previous one; a
    // following writeMap() then returns -1 instead of writing to the wrong place.
    m_folder.clear();
    if (!hasFolder(folder))
        return false;
    m_folder = folder;
    return true;
}

QString Wallet::currentFolder() const
{
    return m_folder;
}

QStringList Wallet::entryList()
{
    return m_open && !m_folder.isEmpty() ? store()->entryList(m_name, m_folder) : QStringList();
}

bool Wallet::hasEntry(const QString& key)
{
    return m_open && !m_folder.isEmpty() && store()->hasEntry(m_name, m_folder, key);
}

int Wallet::readMap(const QString& key, QMap<QString, QString>& value)
{
    if (!m_open || m_folder.isEmpty())
        return -1;
    // Turns the backend's bool into this interface's codes: 0 for success, -1 for failure. A
    // missing key and a closed wallet both give -1.
    return store()->readMap(m_name, m_folder, key, value) ? 0 : -1;
}

int Wallet::writeMap(const QString& key, const QMap<QString, QString>& value)
{
    if (!m_open || m_folder.isEmpty())
        return -1;
    return store()->writeMap(m_name, m_folder, key, value) ? 0 : -1;
}

int Wallet::removeEntry(const QString& key)
{
    if (!m_open || m_folder.isEmpty())
        return -1;
    return store()->removeEntry(m_name, m_folder, key) ? 0 : -1;
}

} // namespace Purso
