/*
 * Turns typed text into a web search URL, using search providers described by desktop files.
 * filterSearchUri reads the config, collects the providers, picks one by the keyword before the
 * delimiter or else the default one, and has searchUrl put the encoded term into its query. The
 * result goes into the caller's ZUriFilterData together with the preferred providers, kept as
 * three parallel lists that the lookup methods read by index.
 */
#include "platform/rulo/zuri_filter.h"

#include "platform/rulo/desktop_entry.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTextCodec>

namespace {

// A provider counts as found only when it has a query, so a default-constructed one serves as the
// "not found" result of the functions below.
struct SearchProvider {
    QString entryName;
    QString name;
    QString query;
    QStringList keys;
    QString charset;
    QString iconName;
    bool isValid() const { return !query.isEmpty(); }
};

SearchProvider readProvider(const QString& path)
{
    SearchProvider provider;
    const DesktopEntry entry = DesktopEntry::read(path);
    // An unreadable or hidden entry comes back without a query, which allProviders then leaves
    // out.
    if (!entry.isValid() || entry.boolValue(QStringLiteral("Hidden")))
        return provider;
    provider.entryName = entry.entryName();
    provider.name = entry.value(QStringLiteral("Name"));
    if (provider.name.isEmpty())
        provider.name = provider.entryName;
    provider.query = entry.value(QStringLiteral("Query"));
    // Keys are stored in lower case because findByKey lowers the typed keyword before it compares.
    for (const QString& key : entry.list(QStringLiteral("Keys"), QLatin1Char(',')))
        provider.keys.append(key.toLower());
    provider.charset = entry.value(QStringLiteral("Charset"));
    provider.iconName = entry.value(QStringLiteral("Icon"));
    if (provider.iconName.isEmpty())
        provider.iconName = QStringLiteral("edit-web-search");
    return provider;
}

// Every provider, one per entry name; the user's own files hide the system's.
QList<SearchProvider> allProviders()
{
    QList<SearchProvider> result;
    QStringList seen;
    const QStringList dirs = QStandardPaths::locateAll(
        QStandardPaths::GenericDataLocation, ZUriFilter::providersFolder(), QStandardPaths::LocateDirectory);
    for (const QString& dirPath : dirs) {
        const QDir dir(dirPath);
        for (const QString& file : dir.entryList({QStringLiteral("*.desktop")}, QDir::Files, QDir::Name)) {
            const QString entryName = QFileInfo(file).completeBaseName();
            if (seen.contains(entryName))
                continue;
            // The name is noted before the file is read, so a hidden entry or one without a query
            // in an earlier folder still masks the same name in later folders. This lets a user
            // switch off a system provider.
            seen.append(entryName);
            const SearchProvider provider = readProvider(dir.filePath(file));
            if (provider.isValid())
                result.append(provider);
        }
    }
    return result;
}

SearchProvider findByName(const QList<SearchProvider>& providers, const QString& entryName)
{
    for (const SearchProvider& provider : providers) {
        if (provider.entryName == entryName)
            return provider;
    }
    return SearchProvider();
}

// When two providers share a key, the first wins: folders in search order, then files by name.
SearchProvider findByKey(const QList<SearchProvider>& providers, const QString& key)
{
    const QString lower = key.toLower();
    for (const SearchProvider& provider : providers) {
        if (provider.keys.contains(lower))
            return provider;
    }
    return SearchProvider();
}

QByteArray encodeTerm(const QString& term, const QString& charset)
{
    // codecForName gives null for an unknown charset, and the term is then encoded as UTF-8, as it
    // is when no charset is set.
    QTextCodec* codec = charset.isEmpty() ? nullptr : QTextCodec::codecForName(charset.toLatin1());
    const QByteArray bytes = codec ? codec->fromUnicode(term) : term.toUtf8();
    // Reserved characters are escaped too: "a b&c" becomes "a%20b%26c".
    return bytes.toPercentEncoding();
}

// The provider's query with the search text put in: "\{@}" and "\{0}" the whole text, "\{N}"
// its N-th word. Only encoded text goes in, so the searched words cannot change the query's
// structure.
QUrl searchUrl(const SearchProvider& provider, const QString& term)
{
    const QStringList words = term.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QString result;
    const QString& query = provider.query;
    for (int i = 0; i < query.size(); ++i) {
        if (query.at(i) == QLatin1Char('\\') && query.midRef(i + 1, 1) == QLatin1String("{")) {
            // In "x?q=\{1}" the backslash is at 4 and the brace closes at 7, so the reference is
            // mid(6, 1), "1". With the term "red fox" that gives "x?q=red"; "\{3}" would give
            // nothing, as value() returns an empty string past the last word. A reference that is
            // neither "@" nor a number is dropped, and a "\{" without a closing brace is copied as
            // it stands.
            const int close = query.indexOf(QLatin1Char('}'), i + 2);
            if (close > 0) {
                const QString reference = query.mid(i + 2, close - i - 2);
                bool isNumber = false;
                const int index = reference.toInt(&isNumber);
                if (reference == QLatin1String("@") || (isNumber && index == 0))
                    result += QString::fromLatin1(encodeTerm(term, provider.charset));
                else if (isNumber && index > 0)
                    result += QString::fromLatin1(encodeTerm(words.value(index - 1), provider.charset));
                // Stops on the closing brace; the loop's ++i then steps past it.
                i = close;
                continue;
            }
        }
        result += query.at(i);
    }
    // The query's own text is copied unencoded, so a malformed one shows up here as an invalid
    // URL, which filterSearchUri rejects.
    return QUrl(result, QUrl::StrictMode);
}

} // namespace

ZUriFilterData::ZUriFilterData(const QString& text)
    : m_typedString(text)
{
}

// Resets the results of an earlier filtering for the new text but keeps the caller's alternate
// providers, which are copied first because the assignment overwrites them.
void ZUriFilterData::setData(const QString& text)
{
    const QStringList providers = m_alternateProviders;
    const QString defaultProvider = m_alternateDefaultProvider;
    *this = ZUriFilterData(text);
    m_alternateProviders = providers;
    m_alternateDefaultProvider = defaultProvider;
}

QString ZUriFilterData::queryForPreferredSearchProvider(const QString& provider) const
{
    // The lookup goes by the provider's display name, as filterSearchUri stores it, not by its
    // entry name. Of two equal names the first is found.
    const int index = m_preferredSearchProviders.indexOf(provider);
    return index < 0 ? QString() : m_preferredQueries.value(index);
}

QString ZUriFilterData::iconNameForPreferredSearchProvider(const QString& provider) const
{
    const int index = m_preferredSearchProviders.indexOf(provider);
    return index < 0 ? QString() : m_preferredIcons.value(index);
}

// The one shared instance, created on first use; callers must not delete it.
ZUriFilter* ZUriFilter::self()
{
    static ZUriFilter filter;
    return &filter;
}

// True when the text became a search URL. On false, the data's result fields are left as they
// were, since they are written only after the last check.
bool ZUriFilter::filterSearchUri(ZUriFilterData& data, SearchFilterTypes types)
{
    ZSharedConfig::Ptr config = ZSharedConfig::openConfig(QStringLiteral("zuriikwsfilterrc"), ZConfig::NoGlobals);
    const ZConfigGroup general = config->group(QStringLiteral("General"));
    if (!general.readEntry(QStringLiteral("EnableWebShortcuts"), true))
        return false;
    QString delimiter = general.readEntry(QStringLiteral("KeywordDelimiter"), ":");
    // An empty setting would leave at(0) below without a character to read. Only the delimiter's
    // first character is used.
    if (delimiter.isEmpty())
        delimiter = QStringLiteral(":");
    const QString text = data.typedString().trimmed();
    if (text.isEmpty())
        return false;
    const QList<SearchProvider> providers = allProviders();

    SearchProvider provider;
    QString term;
    if (types & WebShortcutFilter) {
        const int split = text.indexOf(delimiter.at(0));
        // A delimiter at the very start has no keyword before it. With ":" as delimiter and a
        // provider with the key "gg", "gg: red fox" splits at 2 and searches for "red fox".
        if (split > 0) {
            provider = findByKey(providers, text.left(split));
            if (provider.isValid())
                term = text.mid(split + 1).trimmed();
        }
    }
    // Also reached when the part before the delimiter is no known key, so the default provider
    // gets the whole text, delimiter included. A known key without a term, as in "gg:", does not
    // come here and fails the check below.
    if (!provider.isValid() && (types & NormalTextFilter)) {
        QString defaultName = general.readEntry(QStringLiteral("DefaultWebShortcut"));
        if (defaultName.isEmpty())
            defaultName = data.alternateDefaultSearchProvider();
        provider = findByName(providers, defaultName);
        term = text;
    }
    if (!provider.isValid() || term.isEmpty())
        return false;
    const QUrl url = searchUrl(provider, term);
    if (!url.isValid())
        return false;

    data.m_uri = url;
    data.m_uriType = ZUriFilterData::NetProtocol;
    data.m_searchProvider = provider.name;
    data.m_searchTerm = term;
    data.m_iconName = provider.iconName;
    data.m_preferredSearchProviders.clear();
    data.m_preferredQueries.clear();
    data.m_preferredIcons.clear();
    QStringList preferred = general.readEntry(QStringLiteral("PreferredWebShortcuts"), QStringList());
    // The caller's alternates count only when the user has configured no preferred providers.
    if (preferred.isEmpty())
        preferred = data.alternateSearchProviders();
    for (const QString& name : preferred) {
        const SearchProvider candidate = findByName(providers, name);
        // A provider without keys cannot be named in a typed query, so it is not offered.
        if (!candidate.isValid() || candidate.keys.isEmpty())
            continue;
        // The three lists grow together, so one index fits them all. The query is text that can be
        // filtered again, such as "gg:red fox", not a URL.
        data.m_preferredSearchProviders.append(candidate.name);
        data.m_preferredQueries.append(candidate.keys.first() + delimiter.at(0) + term);
        data.m_preferredIcons.append(candidate.iconName);
    }
    return true;
}
