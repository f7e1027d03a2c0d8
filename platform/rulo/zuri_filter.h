#ifndef ORVEL_PLATFORM_RULO_ZURI_FILTER_H
#define ORVEL_PLATFORM_RULO_ZURI_FILTER_H

#include <QFlags>
#include <QString>
#include <QStringList>
#include <QUrl>

// Text to be turned into a URL by the URI filter, and what the filter made of it.
class ZUriFilterData {
public:
    enum UriTypes { NetProtocol = 0, LocalFile, LocalDir, Executable, Help, Shell, Blocked, Error, Unknown };

    explicit ZUriFilterData(const QString& text = QString());

    QString typedString() const { return m_typedString; }
    void setData(const QString& text);

    QUrl uri() const { return m_uri; }
    UriTypes uriType() const { return m_uriType; }
    QString errorMsg() const { return m_errorMsg; }

    // The search the filter found: the provider's name, the searched text and the icon.
    QString searchProvider() const { return m_searchProvider; }
    QString searchTerm() const { return m_searchTerm; }
    QString iconName() const { return m_iconName; }
    // The providers the user prefers (entry names), each with a query text that the web
    // shortcut filter turns into its search, and an icon.
    QStringList preferredSearchProviders() const { return m_preferredSearchProviders; }
    QString queryForPreferredSearchProvider(const QString& provider) const;
    QString iconNameForPreferredSearchProvider(const QString& provider) const;

    // Used when the user has configured no providers of their own.
    void setAlternateSearchProviders(const QStringList& providers) { m_alternateProviders = providers; }
    void setAlternateDefaultSearchProvider(const QString& provider) { m_alternateDefaultProvider = provider; }
    QStringList alternateSearchProviders() const { return m_alternateProviders; }
    QString alternateDefaultSearchProvider() const { return m_alternateDefaultProvider; }

private:
    friend class ZUriFilter;

    QString m_typedString;
    QUrl m_uri;
    UriTypes m_uriType = Unknown;
    QString m_errorMsg;
    QString m_searchProvider;
    QString m_searchTerm;
    QString m_iconName;
    QStringList m_preferredSearchProviders;
    QStringList m_preferredQueries;
    QStringList m_preferredIcons;
    QStringList m_alternateProviders;
    QString m_alternateDefaultProvider;
};

// Turns typed text into search URLs through the search providers: desktop files in the
// generic data folders under "zservices5/searchproviders" (keys Name, Query, Keys, Charset,
// Icon), where "\{@}" in the query stands for the encoded search text. The user's choice of
// default and preferred providers and the shortcut delimiter come from "zuriikwsfilterrc",
// group "General" (DefaultWebShortcut, PreferredWebShortcuts, KeywordDelimiter,
// EnableWebShortcuts).
class ZUriFilter {
public:
    enum SearchFilterType { NormalTextFilter = 0x01, WebShortcutFilter = 0x02 };
    Q_DECLARE_FLAGS(SearchFilterTypes, SearchFilterType)

    static ZUriFilter* self();

    // Normal text: the text becomes a search with the default provider. Web shortcut: text of
    // the form "key:text" becomes a search with the provider of that key. True when the data
    // now holds a search URL.
    bool filterSearchUri(ZUriFilterData& data, SearchFilterTypes types);

    // The folder-relative location of the provider files.
    static QString providersFolder() { return QStringLiteral("zservices5/searchproviders"); }

private:
    ZUriFilter() = default;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ZUriFilter::SearchFilterTypes)

#endif
