#ifndef ORVEL_PLATFORM_PURSO_WALLET_H
#define ORVEL_PLATFORM_PURSO_WALLET_H

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QWidget>

namespace Purso {

// A connection to one named password store. Stores hold folders, folders hold entries, and an
// entry is a map of strings under a key. The store lives in the desktop's secret service when
// one is reachable on the session bus and in the process's memory otherwise; either way no
// secret is ever written to a file or a log by this layer.
//
// Operations on the connection work on the current folder (setFolder) and report success as
// true, or as 0 for the int-valued ones, which answer -1 on failure.
class Wallet : public QObject {
    Q_OBJECT
public:
    enum OpenType { Synchronous = 0, Asynchronous = 1 };

    // Which store backs the stores of this process.
    enum class Backend { Automatic, Memory, SecretService };

    ~Wallet() override;

    // Chooses the backend for the rest of the process (Automatic: the secret service when it is
    // reachable, the memory store otherwise). The stores of the previous backend are no longer
    // seen, by new or existing connections.
    static void setBackend(Backend backend);
    // The backend in use; Automatic is resolved on the first call.
    static Backend backend();

    // Whether the password store is switched on ([Wallet] Enabled in "pursorc", default true).
    static bool isEnabled();
    // The store for passwords of network resources and web forms ([Wallet] Network Wallet).
    static QString NetworkWallet();
    // The store for local passwords ([Wallet] Local Wallet).
    static QString LocalWallet();
    // The folder of web form data.
    static QString FormDataFolder();
    // The folder of other passwords.
    static QString PasswordFolder();

    // Tests that need no open connection; they read no secret.
    static bool folderDoesNotExist(const QString& wallet, const QString& folder);
    static bool keyDoesNotExist(const QString& wallet, const QString& folder, const QString& key);

    // Opens the named store. Synchronous: the open connection, or null when the store is
    // switched off or cannot be opened. Asynchronous: a connection at once, which emits
    // walletOpened(bool) from the event loop; it is of use only after walletOpened(true).
    // The window id only places a prompt of the service; 0 is fine.
    static Wallet* openWallet(const QString& name, WId window, OpenType type = Synchronous);

    QString walletName() const;
    bool isOpen() const;
    // Closes the connection (walletClosed is emitted); 0 on success, -1 when not open.
    int lockWallet();

    QStringList folderList();
    bool hasFolder(const QString& folder);
    bool createFolder(const QString& folder);
    bool removeFolder(const QString& folder);
    // Makes an existing folder current; false (and no current folder) otherwise.
    bool setFolder(const QString& folder);
    QString currentFolder() const;

    QStringList entryList();
    bool hasEntry(const QString& key);
    int readMap(const QString& key, QMap<QString, QString>& value);
    int writeMap(const QString& key, const QMap<QString, QString>& value);
    int removeEntry(const QString& key);

Q_SIGNALS:
    void walletOpened(bool success);
    void walletClosed();

private:
    Wallet(const QString& name, QObject* parent = nullptr);
    void completeOpening();

    QString m_name;
    QString m_folder;
    bool m_open = false;
};

} // namespace Purso

#endif
