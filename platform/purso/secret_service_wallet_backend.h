#ifndef ORVEL_PLATFORM_PURSO_SECRET_SERVICE_WALLET_BACKEND_H
#define ORVEL_PLATFORM_PURSO_SECRET_SERVICE_WALLET_BACKEND_H

#include "platform/purso/wallet_backend.h"

namespace Purso {

// Stores kept by the desktop's secret service on the session bus. Every entry is one secret
// item of the default collection, found by its store, folder and key attributes; the map is the
// item's secret. A folder that holds no entry yet is kept as an item with an empty secret.
class SecretServiceWalletBackend : public WalletBackend {
public:
    // Whether a secret service runs on, or can be started by, the session bus.
    static bool isReachable();
    // Whether the secret service library and every call the store makes through it are there; the
    // first call opens it. Without it each operation fails.
    static bool hasLibrary();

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
};

} // namespace Purso

#endif
