#include "platform/purso/secret_service_wallet_backend.h"

#include "settings/orvel_logging.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

// glib's headers use "signals" as a field name, which Qt defines as a keyword.
#undef signals
#include <libsecret/secret.h>

#include <dlfcn.h>

#include <type_traits>

namespace Purso {

namespace {

// The secret service library is opened on the store's first use, not linked: with it a process
// would map eight more libraries at start (gio, mount, selinux ...) and relocate them, though most
// never store a password. What it and glib give us comes through this table.
struct SecretLibrary {
    decltype(&g_hash_table_new_full) hashTableNewFull = nullptr;
    decltype(&g_hash_table_insert) hashTableInsert = nullptr;
    decltype(&g_hash_table_unref) hashTableUnref = nullptr;
    decltype(&g_hash_table_iter_init) hashTableIterInit = nullptr;
    decltype(&g_hash_table_iter_next) hashTableIterNext = nullptr;
    decltype(&g_str_hash) strHash = nullptr;
    decltype(&g_str_equal) strEqual = nullptr;
    decltype(&g_strdup) strdup = nullptr;
    decltype(&g_free) free = nullptr;
    decltype(&g_error_free) errorFree = nullptr;
    decltype(&g_list_free_full) listFreeFull = nullptr;
    decltype(&g_object_unref) objectUnref = nullptr;
    decltype(&secret_password_searchv_sync) searchSync = nullptr;
    decltype(&secret_retrievable_get_attributes) retrievableAttributes = nullptr;
    decltype(&secret_password_storev_sync) storeSync = nullptr;
    decltype(&secret_password_clearv_sync) clearSync = nullptr;
    decltype(&secret_password_lookupv_sync) lookupSync = nullptr;
    decltype(&secret_password_free) passwordFree = nullptr;
    decltype(&secret_service_get_sync) serviceGetSync = nullptr;
};

// Null when the library or one of its calls is missing; the store then keeps passwords in memory.
// The library stays loaded for the life of the process: glib's type system cannot be unloaded.
const SecretLibrary* secretLibrary()
{
    static const SecretLibrary* const library = []() -> const SecretLibrary* {
        void* handle = dlopen(ORVEL_LIBSECRET_SONAME, RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            qCWarning(orvelLoggingCategory) << "password store: cannot open" << ORVEL_LIBSECRET_SONAME << dlerror();
            return nullptr;
        }
        static SecretLibrary calls;
        bool complete = true;
        auto resolve = [&](auto& slot, const char* name) {
            slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(dlsym(handle, name));
            complete = complete && slot;
        };
        resolve(calls.hashTableNewFull, "g_hash_table_new_full");
        resolve(calls.hashTableInsert, "g_hash_table_insert");
        resolve(calls.hashTableUnref, "g_hash_table_unref");
        resolve(calls.hashTableIterInit, "g_hash_table_iter_init");
        resolve(calls.hashTableIterNext, "g_hash_table_iter_next");
        resolve(calls.strHash, "g_str_hash");
        resolve(calls.strEqual, "g_str_equal");
        resolve(calls.strdup, "g_strdup");
        resolve(calls.free, "g_free");
        resolve(calls.errorFree, "g_error_free");
        resolve(calls.listFreeFull, "g_list_free_full");
        resolve(calls.objectUnref, "g_object_unref");
        resolve(calls.searchSync, "secret_password_searchv_sync");
        resolve(calls.retrievableAttributes, "secret_retrievable_get_attributes");
        resolve(calls.storeSync, "secret_password_storev_sync");
        resolve(calls.clearSync, "secret_password_clearv_sync");
        resolve(calls.lookupSync, "secret_password_lookupv_sync");
        resolve(calls.passwordFree, "secret_password_free");
        resolve(calls.serviceGetSync, "secret_service_get_sync");
        if (!complete) {
            qCWarning(orvelLoggingCategory) << "password store:" << ORVEL_LIBSECRET_SONAME << "lacks a call it needs";
            dlclose(handle);
            return nullptr;
        }
        return &calls;
    }();
    return library;
}

// Every path to a call below starts at an Attributes with a table or at open(), which both
// check for the library first.
const SecretLibrary& lib()
{
    return *secretLibrary();
}

const char s_serviceName[] = "org.freedesktop.secrets";
const char s_kindEntry[] = "entry";
const char s_kindFolder[] = "folder";

const SecretSchema* schema()
{
    static const SecretSchema entrySchema = {"org.orvel.Purso.Entry", SECRET_SCHEMA_NONE,
        {
            {"store", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {"kind", SECRET_SCHEMA_ATTRIBUTE_STRING},
            {nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING},
        },
        0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &entrySchema;
}

// The attributes an item is found by; a null text leaves that attribute out of a search.
class Attributes {
public:
    Attributes(const QString& wallet, const char* kind, const QString* folder = nullptr, const QString* key = nullptr)
    {
        // Without the library every request made with these attributes fails.
        if (!secretLibrary())
            return;
        m_table = lib().hashTableNewFull(lib().strHash, lib().strEqual, nullptr, lib().free);
        insert("store", wallet);
        if (kind)
            lib().hashTableInsert(m_table, const_cast<char*>("kind"), lib().strdup(kind));
        if (folder)
            insert("folder", *folder);
        if (key)
            insert("key", *key);
    }
    ~Attributes()
    {
        if (m_table)
            lib().hashTableUnref(m_table);
    }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    GHashTable* table() const { return m_table; }

private:
    void insert(const char* name, const QString& value)
    {
        lib().hashTableInsert(m_table, const_cast<char*>(name), lib().strdup(value.toUtf8().constData()));
    }

    GHashTable* m_table = nullptr;
};

bool reportError(GError* error, const char* what)
{
    if (!error)
        return true;
    // The service's message names the failure, never the secret.
    qCWarning(orvelLoggingCategory) << "password store:" << what << "failed:" << error->message;
    lib().errorFree(error);
    return false;
}

// The items matching the attributes, locked ones included; their secrets are not loaded.
QList<QMap<QString, QString>> search(const Attributes& attributes)
{
    QList<QMap<QString, QString>> found;
    if (!attributes.table())
        return found;
    GError* error = nullptr;
    GList* items = lib().searchSync(schema(), attributes.table(), SECRET_SEARCH_ALL, nullptr, &error);
    if (!reportError(error, "search"))
        return found;
    for (GList* item = items; item; item = item->next) {
        // The search gives retrievable items only; the checked cast would be a call into gobject.
        GHashTable* itemAttributes = lib().retrievableAttributes(static_cast<SecretRetrievable*>(item->data));
        QMap<QString, QString> values;
        GHashTableIter iter;
        gpointer name = nullptr;
        gpointer value = nullptr;
        lib().hashTableIterInit(&iter, itemAttributes);
        while (lib().hashTableIterNext(&iter, &name, &value))
            values.insert(
                QString::fromUtf8(static_cast<const char*>(name)), QString::fromUtf8(static_cast<const char*>(value)));
        lib().hashTableUnref(itemAttributes);
        found << values;
    }
    lib().listFreeFull(items, lib().objectUnref);
    return found;
}

bool store(const Attributes& attributes, const QString& label, const QByteArray& secret)
{
    if (!attributes.table())
        return false;
    GError* error = nullptr;
    lib().storeSync(schema(), attributes.table(), SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(),
        secret.constData(), nullptr, &error);
    return reportError(error, "storing an entry");
}

bool clear(const Attributes& attributes)
{
    if (!attributes.table())
        return false;
    GError* error = nullptr;
    const bool removed = lib().clearSync(schema(), attributes.table(), nullptr, &error);
    return reportError(error, "removing an entry") && removed;
}

QByteArray encodeMap(const QMap<QString, QString>& value)
{
    QJsonObject object;
    for (auto it = value.constBegin(); it != value.constEnd(); ++it)
        object.insert(it.key(), it.value());
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

bool SecretServiceWalletBackend::isReachable()
{
    // Without a known session bus the bus library would try to launch one of its own, which
    // would outlive the process.
    const QString runtimeBus = qEnvironmentVariable("XDG_RUNTIME_DIR") + QStringLiteral("/bus");
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")
        && (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR") || !QFileInfo::exists(runtimeBus)))
        return false;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface())
        return false;
    const QString service = QLatin1String(s_serviceName);
    const bool present = bus.interface()->isServiceRegistered(service).value()
        || bus.interface()->activatableServiceNames().value().contains(service);
    // A service we have no library to speak to is as good as none.
    return present && hasLibrary();
}

bool SecretServiceWalletBackend::hasLibrary()
{
    return secretLibrary();
}

bool SecretServiceWalletBackend::open(const QString&)
{
    if (!secretLibrary())
        return false;
    GError* error = nullptr;
    SecretService* service = lib().serviceGetSync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!reportError(error, "connecting to the secret service") || !service)
        return false;
    lib().objectUnref(service);
    return true;
}

QStringList SecretServiceWalletBackend::folderList(const QString& wallet)
{
    QStringList folders;
    for (const auto& attributes : search(Attributes(wallet, nullptr))) {
        const QString folder = attributes.value(QStringLiteral("folder"));
        if (!folders.contains(folder))
            folders << folder;
    }
    folders.sort();
    return folders;
}

bool SecretServiceWalletBackend::hasFolder(const QString& wallet, const QString& folder)
{
    return !search(Attributes(wallet, nullptr, &folder)).isEmpty();
}

bool SecretServiceWalletBackend::createFolder(const QString& wallet, const QString& folder)
{
    if (hasFolder(wallet, folder))
        return true;
    const QString none;
    return store(Attributes(wallet, s_kindFolder, &folder, &none), wallet + QLatin1Char('/') + folder, QByteArray(""));
}

bool SecretServiceWalletBackend::removeFolder(const QString& wallet, const QString& folder)
{
    return clear(Attributes(wallet, nullptr, &folder));
}

QStringList SecretServiceWalletBackend::entryList(const QString& wallet, const QString& folder)
{
    QStringList keys;
    for (const auto& attributes : search(Attributes(wallet, s_kindEntry, &folder)))
        keys << attributes.value(QStringLiteral("key"));
    keys.sort();
    return keys;
}

bool SecretServiceWalletBackend::hasEntry(const QString& wallet, const QString& folder, const QString& key)
{
    return !search(Attributes(wallet, s_kindEntry, &folder, &key)).isEmpty();
}

bool SecretServiceWalletBackend::readMap(
    const QString& wallet, const QString& folder, const QString& key, QMap<QString, QString>& value)
{
    GError* error = nullptr;
    const Attributes attributes(wallet, s_kindEntry, &folder, &key);
    if (!attributes.table())
        return false;
    gchar* secret = lib().lookupSync(schema(), attributes.table(), nullptr, &error);
    if (!reportError(error, "reading an entry") || !secret)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(secret));
    // Wipes the secret's bytes before freeing them.
    lib().passwordFree(secret);
    if (!document.isObject())
        return false;
    value.clear();
    const QJsonObject object = document.object();
    for (auto it = object.constBegin(); it != object.constEnd(); ++it)
        value.insert(it.key(), it.value().toString());
    return true;
}

bool SecretServiceWalletBackend::writeMap(
    const QString& wallet, const QString& folder, const QString& key, const QMap<QString, QString>& value)
{
    QByteArray secret = encodeMap(value);
    const bool stored = store(Attributes(wallet, s_kindEntry, &folder, &key), key, secret);
    secret.fill('\0');
    return stored;
}

bool SecretServiceWalletBackend::removeEntry(const QString& wallet, const QString& folder, const QString& key)
{
    return clear(Attributes(wallet, s_kindEntry, &folder, &key));
}

} // namespace Purso
