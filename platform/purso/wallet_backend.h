#ifndef ORVEL_PLATFORM_PURSO_WALLET_BACKEND_H
#define ORVEL_PLATFORM_PURSO_WALLET_BACKEND_H

#include <QMap>
#include <QString>
#include <QStringList>

namespace Purso {

// Where the entries of the stores live. One backend serves every store of the process; a
// store is a name, a folder a name inside it, an entry a map of strings under a key.
class WalletBackend {
public:
    virtual ~WalletBackend() = default;

    // Makes the store ready for use; false when it cannot be had.
    virtual bool open(const QString& wallet) = 0;

    virtual QStringList folderList(const QString& wallet) = 0;
    virtual bool hasFolder(const QString& wallet, const QString& folder) = 0;
    virtual bool createFolder(const QString& wallet, const QString& folder) = 0;
    virtual bool removeFolder(const QString& wallet, const QString& folder) = 0;

    virtual QStringList entryList(const QString& wallet, const QString& folder) = 0;
    // Answers without reading the entry's secret.
    virtual bool hasEntry(const QString& wallet, const QString& folder, const QString& key) = 0;
    virtual bool readMap(
        const QString& wallet, const QString& folder, const QString& key, QMap<QString, QString>& value)
        = 0;
    virtual bool writeMap(
        const QString& wallet, const QString& folder, const QString& key, const QMap<QString, QString>& value)
        = 0;
    virtual bool removeEntry(const QString& wallet, const QString& folder, const QString& key) = 0;
};

} // namespace Purso

#endif
