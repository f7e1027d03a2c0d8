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

namespace Purso {

namespace {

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
        : m_table(g_hash_table_new_full(g_str_hash, g_str_equal, nullptr, g_free))
    {
        insert("store", wallet);
        if (kind)
            g_hash_table_insert(m_table, const_cast<char*>("kind"), g_strdup(kind));
        if (folder)
            insert("folder", *folder);
        if (key)
            insert("key", *key);
    }
    ~Attributes() { g_hash_table_unref(m_table); }
    Attributes(const Attributes&) = delete;
    Attributes& operator=(const Attributes&) = delete;

    GHashTable* table() const { return m_table; }

private:
    void insert(const char* name, const QString& value)
    {
        g_hash_table_insert(m_table, const_cast<char*>(name), g_strdup(value.toUtf8().constData()));
    }

    GHashTable* m_table;
};

bool reportError(GError* error, const char* what)
{
    if (!error)
        return true;
    // The service's message names the failure, never the secret.
    qCWarning(orvelLoggingCategory) << "password store:" << what << "failed:" << error->message;
    g_error_free(error);
    return false;
}

// The items matching the attributes, locked ones included; their secrets are not loaded.
QList<QMap<QString, QString>> search(const Attributes& attributes)
{
    QList<QMap<QString, QString>> found;
    GError* error = nullptr;
    GList* items = secret_password_searchv_sync(schema(), attributes.table(), SECRET_SEARCH_ALL, nullptr, &error);
    if (!reportError(error, "search"))
        return found;
    for (GList* item = items; item; item = item->next) {
        GHashTable* itemAttributes = secret_retrievable_get_attributes(SECRET_RETRIEVABLE(item->data));
        QMap<QString, QString> values;
        GHashTableIter iter;
        gpointer name = nullptr;
        gpointer value = nullptr;
        g_hash_table_iter_init(&iter, itemAttributes);
        while (g_hash_table_iter_next(&iter, &name, &value))
            values.insert(
                QString::fromUtf8(static_cast<const char*>(name)), QString::fromUtf8(static_cast<const char*>(value)));
        g_hash_table_unref(itemAttributes);
        found << values;
    }
    g_list_free_full(items, g_object_unref);
    return found;
}

bool store(const Attributes& attributes, const QString& label, const QByteArray& secret)
{
    GError* error = nullptr;
    secret_password_storev_sync(schema(), attributes.table(), SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(),
        secret.constData(), nullptr, &error);
    return reportError(error, "storing an entry");
}

bool clear(const Attributes& attributes)
{
    GError* error = nullptr;
    const bool removed = secret_password_clearv_sync(schema(), attributes.table(), nullptr, &error);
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
    if (bus.interface()->isServiceRegistered(service).value())
        return true;
    return bus.interface()->activatableServiceNames().value().contains(service);
}

bool SecretServiceWalletBackend::open(const QString&)
{
    GError* error = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (!reportError(error, "connecting to the secret service") || !service)
        return false;
    g_object_unref(service);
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
    gchar* secret = secret_password_lookupv_sync(schema(), attributes.table(), nullptr, &error);
    if (!reportError(error, "reading an entry") || !secret)
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(secret));
    // Wipes the secret's bytes before freeing them.
    secret_password_free(secret);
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
