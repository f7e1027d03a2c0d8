/*
 * Keeps wallets as nested maps from wallet to folder to key to the entry's map. Writing calls
 * create the missing levels on their way, while queries and removals leave an unknown wallet or
 * folder uncreated.
 */
#include "platform/purso/memory_wallet_backend.h"

namespace Purso {

bool MemoryWalletBackend::open(const QString& wallet)
{
    // Indexing inserts an empty store when there is none and leaves an existing one as it is, so
    // opening twice loses nothing.
    m_stores[wallet];
    return true;
}

QStringList MemoryWalletBackend::folderList(const QString& wallet)
{
    // value() yields an empty store for an unknown wallet, so the list is empty; keys come out
    // sorted by the map.
    return m_stores.value(wallet).keys();
}

bool MemoryWalletBackend::hasFolder(const QString& wallet, const QString& folder)
{
    return m_stores.value(wallet).contains(folder);
}

bool MemoryWalletBackend::createFolder(const QString& wallet, const QString& folder)
{
    m_stores[wallet][folder];
    return true;
}

bool MemoryWalletBackend::removeFolder(const QString& wallet, const QString& folder)
{
    auto store = m_stores.find(wallet);
    return store != m_stores.end() && store->remove(folder) > 0;
}

QStringList MemoryWalletBackend::entryList(const QString& wallet, const QString& folder)
{
    return m_stores.value(wallet).value(folder).keys();
}

bool MemoryWalletBackend::hasEntry(const QString& wallet, const QString& folder, const QString& key)
{
    return m_stores.value(wallet).value(folder).contains(key);
}

bool MemoryWalletBackend::readMap(
    const QString& wallet, const QString& folder, const QString& key, QMap<QString, QString>& value)
{
    // Each level is looked up in turn, and the caller's map is assigned only once the entry is
    // found; a failed read leaves it unchanged.
    const auto store = m_stores.constFind(wallet);
    if (store == m_stores.constEnd())
        return false;
    const auto entries = store->constFind(folder);
    if (entries == store->constEnd())
        return false;
    const auto entry = entries->constFind(key);
    if (entry == entries->constEnd())
        return false;
    value = *entry;
    return true;
}

bool MemoryWalletBackend::writeMap(
    const QString& wallet, const QString& folder, const QString& key, const QMap<QString, QString>& value)
{
    m_stores[wallet][folder][key] = value;
    return true;
}

bool MemoryWalletBackend::removeEntry(const QString& wallet, const QString& folder, const QString& key)
{
    auto store = m_stores.find(wallet);
    if (store == m_stores.end())
        return false;
    auto entries = store->find(folder);
    // Removing the last entry leaves its folder in place, now empty.
    return entries != store->end() && entries->remove(key) > 0;
}

} // namespace Purso
