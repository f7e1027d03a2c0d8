/*
 * Answers a script's questions about the browser: agent strings, language, platform, and the
 * installed plug-ins with their MIME types. Static tables map names to tokens, which
 * getValueProperty and callMethod turn into values. The plug-in lists are process-wide: a
 * PluginBase object created with plug-ins enabled reads them if they are not loaded, and the last
 * PluginBase object to go frees them. Plugin and MimeType objects hold bare pointers to the shared
 * records, which stay valid because each such object is itself counted. Reading plugins, mimeTypes
 * or one of their entries makes a new script object over those records.
 */
#include "bindings/navigator.h"

#include "part/orvel_part.h"
#include "platform/rulo/zprotocol_manager.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "platform/zconfig/zshared_config.h"
#include "platform/zservice/zservice_type_trader.h"

#include <QLocale>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUrl>

#include "mime_type.table.h"
#include "mime_type_array.table.h"
#include "navigator.table.h"
#include "plugin.table.h"
#include "plugin_array.table.h"

namespace Sarv {

const ClassInfo Navigator::info = {"Navigator", nullptr, &NavigatorTable, nullptr};
const ClassInfo Plugins::info = {"PluginArray", nullptr, &PluginArrayTable, nullptr};
const ClassInfo MimeTypes::info = {"MimeTypeArray", nullptr, &MimeTypeArrayTable, nullptr};
const ClassInfo Plugin::info = {"Plugin", nullptr, &PluginTable, nullptr};
const ClassInfo MimeType::info = {"MimeType", nullptr, &MimeTypeTable, nullptr};

// ---- Navigator ----

namespace {

// "Mozilla/5.0 (X11)" passes; "Mozilla/4.0 (compatible; MSIE 6.0)" fails here because of
// "compatible" and passes claimsExplorer instead.
bool claimsNetscape(const QString& userAgent)
{
    return userAgent.contains(QLatin1String("Mozilla")) && !userAgent.contains(QLatin1String("compatible"));
}

bool claimsExplorer(const QString& userAgent)
{
    return userAgent.contains(QLatin1String("Microsoft")) || userAgent.contains(QLatin1String("MSIE"));
}

// The build date after "Gecko/", when the agent gives one of eight digits.
QString geckoBuildDate(const QString& userAgent)
{
    static const QRegularExpression eightDigits(QStringLiteral("\\d{8}"));
    const int p = userAgent.indexOf(QLatin1String("Gecko"));
    // "Gecko/" takes 6 characters and the date 8, hence 14. The size test also keeps at(p + 5)
    // within the string.
    if (p >= 0 && userAgent.size() >= p + 14 && userAgent.at(p + 5) == QLatin1Char('/')) {
        const QRegularExpressionMatch match = eightDigits.match(userAgent, p + 6);
        // match searches onwards from p + 6 and may find eight digits further along; only a hit
        // that starts right after the slash is the date.
        if (match.hasMatch() && match.capturedStart() == p + 6)
            return match.captured();
    }
    // Also the answer for an agent with "(like Gecko)", where no slash follows the word.
    return QStringLiteral("20030107");
}

QString platformOf(const QString& userAgent)
{
    if (userAgent.contains(QLatin1String("Win"), Qt::CaseInsensitive))
        return QStringLiteral("Win32");
    if (userAgent.contains(QLatin1String("Macintosh"), Qt::CaseInsensitive)
        || userAgent.contains(QLatin1String("Mac_PowerPC"), Qt::CaseInsensitive))
        return QStringLiteral("MacPPC");
    return QSysInfo::kernelType() + QLatin1Char(' ') + QSysInfo::currentCpuArchitecture();
}

QString languageName()
{
    return QLocale::languageToString(QLocale().language());
}

} // namespace

Navigator::Navigator(ExecState* exec, OrvelPart* part)
    : JSObject(JSValue(ObjectPrototype::self(exec)))
    , m_part(part)
{
}

bool Navigator::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticPropertySlot<NavigatorFunc, Navigator, JSObject>(exec, &NavigatorTable, this, name, slot);
}

QString Navigator::userAgent() const
{
    if (!m_part)
        return QString();
    QString host = m_part->url().host(QUrl::FullyDecoded);
    // A page from a local file has no host, so its agent is looked up under "localhost".
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return ZProtocolManager::userAgentForHost(host);
}

JSValue Navigator::getValueProperty(ExecState* exec, int token) const
{
    if (!m_part)
        return jsUndefined();
    // Worked out afresh on each read, since the agent is chosen by host and the part's URL can
    // change.
    const QString agent = userAgent();
    switch (token) {
    case AppCodeName:
        return jsString("Mozilla");
    case AppName:
        // The order matters: an agent with "Mozilla" and "MSIE" but no "compatible" passes both
        // tests and is answered by the first.
        if (claimsNetscape(agent))
            return jsString("Netscape");
        if (claimsExplorer(agent))
            return jsString("Microsoft Internet Explorer");
        return jsString("Netscape");
    case AppVersion: {
        // Everything after the first slash is the version: "Mozilla/5.0 (X11)" gives "5.0 (X11)".
        // Without a slash the whole agent is returned.
        const int slash = agent.indexOf(QLatin1Char('/'));
        return jsString(slash < 0 ? agent : agent.mid(slash + 1));
    }
    case Language:
    case UserLanguage:
    case BrowserLanguage:
        return jsString(languageName());
    case UserAgent:
        return jsString(agent);
    case Platform:
        return jsString(platformOf(agent));
    case Plugins:
        // In this scope the bare name Plugins is the token, so the type needs its Sarv:: prefix.
        // The enabled setting is read now and handed over; the new object does not ask the part
        // again.
        return JSValue(new Sarv::Plugins(exec, m_part->pluginsEnabled()));
    case MimeTypes:
        return JSValue(new Sarv::MimeTypes(exec, m_part->pluginsEnabled()));
    case Product:
        // Undefined only when the agent passes the second claim and not the first; one that passes
        // neither still gets "Gecko".
        if (!claimsNetscape(agent) && claimsExplorer(agent))
            return jsUndefined();
        return jsString("Gecko");
    case ProductSub:
        return jsString(geckoBuildDate(agent));
    case Vendor:
        return jsString(agent.contains(QLatin1String("Safari")) ? "Apple Computer, Inc." : "Zamo");
    case VendorSub:
        return jsString("");
    case CookieEnabled:
        return jsBoolean(true);
    case CpuClass:
        return jsString(QSysInfo::currentCpuArchitecture());
    default:
        return jsUndefined();
    }
}

JSValue Navigator::callMethod(ExecState*, Navigator* self, int token, const List&, int&)
{
    if (token != JavaEnabled)
        return jsUndefined();
    // A navigator whose part is null answers false here, while its value properties answer
    // undefined.
    return jsBoolean(self->m_part && self->m_part->javaEnabled());
}

// ---- The process-wide plug-in lists ----

QList<PluginRecord*>* PluginBase::s_plugins = nullptr;
QList<MimeTypeRecord*>* PluginBase::s_mimeTypes = nullptr;
// Counts live PluginBase objects, made with plug-ins enabled or not, so even a disabled list
// object keeps loaded records alive.
int PluginBase::s_objectCount = 0;

PluginBase::PluginBase(ExecState* exec, bool pluginsEnabled)
    : JSObject(JSValue(ObjectPrototype::self(exec)))
{
    // Loads on first need and not again while s_plugins stands. A disabled object made first
    // leaves the lists null, and a later enabled one still fills them.
    if (pluginsEnabled && !s_plugins) {
        s_plugins = new QList<PluginRecord*>;
        s_mimeTypes = new QList<MimeTypeRecord*>;
        readPluginInfoFiles();
    }
    ++s_objectCount;
}

PluginBase::~PluginBase()
{
    // The count alone decides. A plugins object, one Plugin and one MimeType make 3: the records
    // outlast the first two deletions and go with the third, in whatever order the collector takes
    // them.
    if (--s_objectCount > 0)
        return;
    if (s_plugins) {
        qDeleteAll(*s_plugins);
        delete s_plugins;
        s_plugins = nullptr;
    }
    if (s_mimeTypes) {
        qDeleteAll(*s_mimeTypes);
        delete s_mimeTypes;
        s_mimeTypes = nullptr;
    }
}

// Lists that were not loaded read as empty, so callers can take the size and search without a null
// test. The reference must not be kept past the last PluginBase object.
const QList<PluginRecord*>& PluginBase::plugins()
{
    static const QList<PluginRecord*> none;
    return s_plugins ? *s_plugins : none;
}

const QList<MimeTypeRecord*>& PluginBase::mimeTypes()
{
    static const QList<MimeTypeRecord*> none;
    return s_mimeTypes ? *s_mimeTypes : none;
}

void PluginBase::readPluginInfoFiles()
{
    const ZService::List services = ZServiceTypeTrader::self()->query(QStringLiteral("Browser/View"), QString());
    for (const ZService::Ptr& service : services) {
        const QVariant property = service->property(QStringLiteral("X-Zamo-BrowserView-PluginsInfo"));
        QString name;
        // A service names its information file in this property. The libpluvin library gets a
        // fixed name when the property is missing, and other services without it are skipped.
        if (property.isValid())
            name = property.toString();
        else if (service->library() == QLatin1String("libpluvin"))
            name = QStringLiteral("pluvins/pluginsinfo");
        else
            continue;
        const QString path = QStandardPaths::locate(QStandardPaths::GenericDataLocation, name);
        // An empty name would open the application's own configuration: a file that is not there holds
        // no plug-ins.
        if (path.isEmpty())
            continue;
        readPluginInfoFile(path);
    }
}

void PluginBase::readPluginInfoFile(const QString& path)
{
    const ZSharedConfig::Ptr config
        = ZSharedConfig::openConfig(path, ZConfig::FullConfig, QStandardPaths::GenericConfigLocation);
    // Without a "number" entry the count is 0 and the file adds nothing. A count of 2 reads the
    // groups named "0" and "1".
    const int number = config->group(QString()).readEntry<int>(QStringLiteral("number"), 0);
    for (int i = 0; i < number; ++i) {
        const ZConfigGroup group = config->group(QString::number(i));
        auto* plugin = new PluginRecord;
        plugin->name = group.readEntry(QStringLiteral("name"), static_cast<const char*>(nullptr));
        plugin->file = group.readPathEntry(QStringLiteral("file"), QString());
        plugin->description = group.readEntry(QStringLiteral("description"), static_cast<const char*>(nullptr));
        // Appended before its types are read, so a plug-in whose entries are all malformed is
        // still listed, with length 0.
        s_plugins->append(plugin);
        const QStringList items = group.readXdgListEntry(QStringLiteral("mime"));
        for (const QString& item : items) {
            // type:suffixes:description; a description cannot hold a colon, further parts are dropped.
            const QStringList parts = item.split(QLatin1Char(':'), Qt::KeepEmptyParts);
            // KeepEmptyParts makes "audio/x-a::" three parts, with empty suffixes and description;
            // "audio/x-a:a" has two and is skipped.
            if (parts.size() < 3)
                continue;
            // "Image/PNG:png:PNG picture" becomes type "image/png", description "PNG picture" and
            // suffixes "png"; the record takes the description before the suffixes. Lookups
            // compare exact text, so the type is found by its lower-case form.
            auto* mimeType = new MimeTypeRecord {parts.at(0).toLower(), parts.at(2), parts.at(1), plugin};
            s_mimeTypes->append(mimeType);
            plugin->mimeTypes.append(mimeType);
        }
    }
}

// 4294967295 is refused because the largest array index in ECMAScript is one less. index is
// written even when the answer is false and must not be used then.
bool PluginBase::toIndex(const UString& name, unsigned& index)
{
    bool ok = false;
    index = name.toStrictUInt32(&ok);
    return ok && index != 0xFFFFFFFFu;
}

bool PluginBase::argumentToIndex(ExecState* exec, const List& args, unsigned& index)
{
    // A missing argument counts as the text "undefined", which is no number, so item() finds
    // nothing. Converting an argument can run script and throw; callers then return undefined with
    // the exception still pending.
    const UString text = args.isEmpty() ? UString(QStringLiteral("undefined")) : args.at(0).toString(exec);
    if (exec->hadException())
        return false;
    return toIndex(text, index);
}

namespace {

// Callers must test hadException before they use the text, since the conversion may have thrown.
QString argumentText(ExecState* exec, const List& args)
{
    return args.isEmpty() ? QStringLiteral("undefined") : args.at(0).toString(exec).qstring();
}

JSValue pluginAtIndexGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    // The slot carries only the index, so the list is fetched and the bound tested again when the
    // value is read.
    const QList<PluginRecord*>& list = PluginBase::plugins();
    return slot.index() < unsigned(list.size()) ? JSValue(new Plugin(exec, list.at(int(slot.index())))) : JSValue();
}

JSValue pluginByNameGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot&)
{
    return Plugins::pluginByName(exec, name.qstring());
}

JSValue mimeTypeAtIndexGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    const QList<MimeTypeRecord*>& list = PluginBase::mimeTypes();
    return slot.index() < unsigned(list.size()) ? JSValue(new MimeType(exec, list.at(int(slot.index())))) : JSValue();
}

JSValue mimeTypeByNameGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot&)
{
    return MimeTypes::mimeTypeByName(exec, name.qstring());
}

JSValue ownMimeTypeAtIndexGetter(ExecState* exec, JSObject*, const Identifier&, const PropertySlot& slot)
{
    // slotBase is the Plugin that filled the slot in its getOwnPropertySlot, which is what makes
    // this cast right. The by-name getter below depends on the same thing.
    const QList<MimeTypeRecord*>& list = static_cast<Plugin*>(slot.slotBase())->record()->mimeTypes;
    return slot.index() < unsigned(list.size()) ? JSValue(new MimeType(exec, list.at(int(slot.index())))) : JSValue();
}

JSValue ownMimeTypeByNameGetter(ExecState* exec, JSObject*, const Identifier& name, const PropertySlot& slot)
{
    return static_cast<Plugin*>(slot.slotBase())->mimeTypeByName(exec, name.qstring());
}

// Matches exactly, case included. When two plug-ins share a name, the first in the list is the one
// found by name; the other is reached by its index.
int indexOfName(const QList<PluginRecord*>& list, const QString& name)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->name == name)
            return i;
    }
    return -1;
}

int indexOfName(const QList<MimeTypeRecord*>& list, const QString& type)
{
    for (int i = 0; i < list.size(); ++i) {
        if (list.at(i)->type == type)
            return i;
    }
    return -1;
}

} // namespace

// ---- plugins ----

Plugins::Plugins(ExecState* exec, bool pluginsEnabled)
    : PluginBase(exec, pluginsEnabled)
    , m_enabled(pluginsEnabled)
{
}

bool Plugins::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Table names come first, so a plug-in whose name equals one of them cannot hide the list's
    // own member.
    if (Lookup::findEntry(&PluginArrayTable, name))
        return getStaticPropertySlot<PluginsFunc, Plugins, JSObject>(exec, &PluginArrayTable, this, name, slot);
    // Another object may have loaded the shared lists, so a disabled object must go by its own
    // flag and not by whether they are empty.
    if (!m_enabled)
        return JSObject::getOwnPropertySlot(exec, name, slot);
    unsigned index = 0;
    // Indexes are tried before names: with three plug-ins, "2" is the third one even if another is
    // named "2", while "3" falls through to the name search.
    if (toIndex(name.ustring(), index) && index < unsigned(plugins().size())) {
        slot.setCustomIndex(this, index, &pluginAtIndexGetter);
        return true;
    }
    if (indexOfName(plugins(), name.qstring()) >= 0) {
        slot.setCustom(this, &pluginByNameGetter);
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, name, slot);
}

JSValue Plugins::getValueProperty(ExecState*, int token) const
{
    if (token != Length)
        return jsUndefined();
    return jsNumber(m_enabled ? plugins().size() : 0);
}

// Static, so it has no m_enabled to look at; getOwnPropertySlot and callMethod test the flag
// before the search gets here.
JSValue Plugins::pluginByName(ExecState* exec, const QString& name)
{
    const int i = indexOfName(plugins(), name);
    return i >= 0 ? JSValue(new Plugin(exec, plugins().at(i))) : jsUndefined();
}

JSValue Plugins::callMethod(ExecState* exec, Plugins* self, int token, const List& args, int&)
{
    if (!self->m_enabled)
        return jsUndefined();
    switch (token) {
    case Refresh:
        // The lists are read again only once every plug-in object has gone.
        return jsUndefined();
    case Item: {
        unsigned index = 0;
        if (!argumentToIndex(exec, args, index) || index >= unsigned(plugins().size()))
            return jsUndefined();
        return JSValue(new Plugin(exec, plugins().at(int(index))));
    }
    case NamedItem: {
        const QString name = argumentText(exec, args);
        return exec->hadException() ? jsUndefined() : pluginByName(exec, name);
    }
    default:
        return jsUndefined();
    }
}

// ---- mimeTypes ----

MimeTypes::MimeTypes(ExecState* exec, bool pluginsEnabled)
    : PluginBase(exec, pluginsEnabled)
    , m_enabled(pluginsEnabled)
{
}

bool MimeTypes::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (Lookup::findEntry(&MimeTypeArrayTable, name))
        return getStaticPropertySlot<MimeTypesFunc, MimeTypes, JSObject>(exec, &MimeTypeArrayTable, this, name, slot);
    if (!m_enabled)
        return JSObject::getOwnPropertySlot(exec, name, slot);
    unsigned index = 0;
    // This list runs across all plug-ins in reading order: if the first has types 0 and 1, the
    // second plug-in's first type is 2.
    if (toIndex(name.ustring(), index) && index < unsigned(mimeTypes().size())) {
        slot.setCustomIndex(this, index, &mimeTypeAtIndexGetter);
        return true;
    }
    if (indexOfName(mimeTypes(), name.qstring()) >= 0) {
        slot.setCustom(this, &mimeTypeByNameGetter);
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, name, slot);
}

JSValue MimeTypes::getValueProperty(ExecState*, int token) const
{
    if (token != Length)
        return jsUndefined();
    return jsNumber(m_enabled ? mimeTypes().size() : 0);
}

JSValue MimeTypes::mimeTypeByName(ExecState* exec, const QString& type)
{
    // If two plug-ins handle the same type, the one read first is found, and its enabledPlugin
    // leads to that plug-in.
    const int i = indexOfName(mimeTypes(), type);
    return i >= 0 ? JSValue(new MimeType(exec, mimeTypes().at(i))) : jsUndefined();
}

JSValue MimeTypes::callMethod(ExecState* exec, MimeTypes* self, int token, const List& args, int&)
{
    if (!self->m_enabled)
        return jsUndefined();
    switch (token) {
    case Item: {
        unsigned index = 0;
        if (!argumentToIndex(exec, args, index) || index >= unsigned(mimeTypes().size()))
            return jsUndefined();
        return JSValue(new MimeType(exec, mimeTypes().at(int(index))));
    }
    case NamedItem: {
        const QString type = argumentText(exec, args);
        return exec->hadException() ? jsUndefined() : mimeTypeByName(exec, type);
    }
    default:
        return jsUndefined();
    }
}

// ---- a plug-in ----

Plugin::Plugin(ExecState* exec, PluginRecord* record)
    : PluginBase(exec, true)
    , m_record(record)
{
}

bool Plugin::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (Lookup::findEntry(&PluginTable, name))
        return getStaticPropertySlot<PluginFunc, Plugin, JSObject>(exec, &PluginTable, this, name, slot);
    unsigned index = 0;
    // Indexes count within this plug-in's own types, so 0 here may be entry 5 of the shared list.
    if (toIndex(name.ustring(), index) && index < unsigned(m_record->mimeTypes.size())) {
        slot.setCustomIndex(this, index, &ownMimeTypeAtIndexGetter);
        return true;
    }
    if (indexOfName(m_record->mimeTypes, name.qstring()) >= 0) {
        slot.setCustom(this, &ownMimeTypeByNameGetter);
        return true;
    }
    return JSObject::getOwnPropertySlot(exec, name, slot);
}

JSValue Plugin::getValueProperty(ExecState*, int token) const
{
    switch (token) {
    case Name:
        return jsString(m_record->name);
    case Filename:
        return jsString(m_record->file);
    case Description:
        return jsString(m_record->description);
    case Length:
        return jsNumber(m_record->mimeTypes.size());
    default:
        return jsUndefined();
    }
}

JSValue Plugin::mimeTypeByName(ExecState* exec, const QString& type) const
{
    const int i = indexOfName(m_record->mimeTypes, type);
    return i >= 0 ? JSValue(new MimeType(exec, m_record->mimeTypes.at(i))) : jsUndefined();
}

JSValue Plugin::callMethod(ExecState* exec, Plugin* self, int token, const List& args, int&)
{
    // A reference into the shared record, which stays in place during the call because self is one
    // of the counted objects.
    const QList<MimeTypeRecord*>& types = self->m_record->mimeTypes;
    switch (token) {
    case Item: {
        unsigned index = 0;
        if (!argumentToIndex(exec, args, index) || index >= unsigned(types.size()))
            return jsUndefined();
        return JSValue(new MimeType(exec, types.at(int(index))));
    }
    case NamedItem: {
        const QString type = argumentText(exec, args);
        return exec->hadException() ? jsUndefined() : self->mimeTypeByName(exec, type);
    }
    default:
        return jsUndefined();
    }
}

// ---- a MIME type ----

MimeType::MimeType(ExecState* exec, MimeTypeRecord* record)
    : PluginBase(exec, true)
    , m_record(record)
{
}

bool MimeType::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<MimeType, JSObject>(exec, &MimeTypeTable, this, name, slot);
}

JSValue MimeType::getValueProperty(ExecState* exec, int token) const
{
    switch (token) {
    case Type:
        return jsString(m_record->type);
    case Description:
        return jsString(m_record->description);
    case EnabledPlugin:
        // Built afresh on each read, so two reads give different objects over one record and do
        // not compare equal with ===. The new Plugin is counted too, and keeps the lists alive
        // after this MimeType has gone.
        return JSValue(new Plugin(exec, m_record->plugin));
    case Suffixes:
        return jsString(m_record->suffixes);
    default:
        return jsUndefined();
    }
}

} // namespace Sarv
