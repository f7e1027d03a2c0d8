#ifndef ORVEL_PLATFORM_PURSO_MEMORY_WALLET_BACKEND_H
#define ORVEL_PLATFORM_PURSO_MEMORY_WALLET_BACKEND_H

#include "platform/purso/wallet_backend.h"

namespace Purso {

// Stores held in the process's memory only, for machines without a secret service: nothing is
// ever written to a file, and everything is gone when the process ends.
class MemoryWalletBackend : public WalletBackend {
public:
    bool open(const QString& wallet) override;
    QStringList folderList(const QString& wallet) override;
    bool hasFolder(const QString& wallet, const QString& folder) override;
    bool createFolder(const QString& wallet, const QString& folder) override;
    bool removeFolder(const QString& wallet, const QString& folder) override;
    QStringList entryList(const QString& wallet, const QString& folder) override;
    bool hasEntry(const QString& wallet, const QString& folder, const QString& key) override;
    bool readMap(
        const QString& wallet, const QString& folder, const QString& key, QMap<QString, QString>& value) override;
    bool writeMap(
        const QString& wallet, const QString& folder, const QString& key, const QMap<QString, QString>& value) override;
    bool removeEntry(const QString& wallet, const QString& folder, const QString& key) override;

private:
    using Folder = QMap<QString, QMap<QString, QString>>;
    using Store = QMap<QString, Folder>;
    QMap<QString, Store> m_stores;
};

} // namespace Purso

#endif
