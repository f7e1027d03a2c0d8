/*
 * Spell checking on top of Hunspell, where a speller is a light handle on a dictionary shared by
 * language. Setting a language looks it up in a process-wide table of weak references and loads
 * the file pair from the first folder that has a usable one. Checks and suggestions then go
 * through that dictionary, which converts words to its own encoding and results back. Session
 * words live in the shared dictionary, so they reach each speller holding it and vanish when the
 * last one lets go.
 */
#include "platform/grammo/grammo_speller.h"

#include "settings/orvel_logging.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>
#include <QTextCodec>

#include <hunspell.h>

namespace Grammo {

// One loaded Hunspell dictionary with its text encoding; shared by the spellers of a language.
class Dictionary {
public:
    Dictionary(const QString& affix, const QString& words)
        : m_handle(Hunspell_create(QFile::encodeName(affix).constData(), QFile::encodeName(words).constData()))
    {
        // The encoding is named by the dictionary itself, so it can be asked for only after
        // loading. An encoding Qt has no codec for falls back to UTF-8, which keeps m_codec usable
        // in encode() and suggest().
        const char* encoding = m_handle ? Hunspell_get_dic_encoding(m_handle) : nullptr;
        m_codec = QTextCodec::codecForName(encoding ? encoding : "UTF-8");
        if (!m_codec)
            m_codec = QTextCodec::codecForName("UTF-8");
    }
    ~Dictionary()
    {
        if (m_handle)
            Hunspell_destroy(m_handle);
    }
    // The handle is destroyed by this object, so a copy would destroy it twice.
    Dictionary(const Dictionary&) = delete;
    Dictionary& operator=(const Dictionary&) = delete;

    bool isValid() const { return m_handle; }

    bool isCorrect(const QString& word) const
    {
        // Session words are looked up before encoding, so even one the dictionary's encoding
        // cannot hold is found here. The match is exact: adding "Orvel" does not accept "orvel".
        if (!m_handle || m_session.contains(word))
            return true;
        const QByteArray encoded = encode(word);
        // A word the dictionary's encoding cannot hold is not judged.
        if (encoded.isNull())
            return true;
        return Hunspell_spell(m_handle, encoded.constData()) != 0;
    }

    QStringList suggest(const QString& word) const
    {
        QStringList result;
        const QByteArray encoded = encode(word);
        if (!m_handle || encoded.isNull())
            return result;
        char** list = nullptr;
        // Hunspell allocates the list and its strings. They are converted to QString first and
        // then given back to Hunspell with the same count.
        const int count = Hunspell_suggest(m_handle, &list, encoded.constData());
        for (int i = 0; i < count; ++i)
            result << m_codec->toUnicode(list[i]);
        if (list)
            Hunspell_free_list(m_handle, &list, count);
        return result;
    }

    void addToSession(const QString& word) { m_session.insert(word); }

private:
    // Returns a null array for a word that cannot be converted, which callers test with isNull().
    // A Cyrillic word in an ISO 8859-1 dictionary, for example, counts invalid characters and ends
    // up null. An embedded zero is refused too, since Hunspell takes a C string and would see only
    // the part before it.
    QByteArray encode(const QString& word) const
    {
        // No byte-order mark: the dictionary wants the bare word.
        QTextCodec::ConverterState state(QTextCodec::ConvertInvalidToNull | QTextCodec::IgnoreHeader);
        QByteArray encoded = m_codec->fromUnicode(word.constData(), word.size(), &state);
        if (state.invalidChars > 0 || encoded.contains('\0'))
            return QByteArray();
        return encoded;
    }

    Hunhandle* m_handle;
    // Owned by Qt, hence not deleted in the destructor.
    QTextCodec* m_codec;
    QSet<QString> m_session;
};

namespace {

QSharedPointer<Dictionary> dictionaryFor(const QString& language)
{
    // Weak references let a dictionary be unloaded with its last speller; an expired entry gives a
    // null pointer below and is overwritten by the next load. Failures are not recorded, so a
    // later call searches the folders again.
    static QHash<QString, QWeakPointer<Dictionary>> loaded;
    if (QSharedPointer<Dictionary> known = loaded.value(language).toStrongRef())
        return known;
    // A language names one file pair; a name that could leave the folders finds nothing.
    if (language.isEmpty() || language.contains(QLatin1Char('/')) || language.startsWith(QLatin1Char('.')))
        return {};
    const QStringList folders = Speller::dictionaryFolders();
    for (const QString& folder : folders) {
        const QString base = folder + QLatin1Char('/') + language;
        // Both files must be in the same folder; half a pair is passed over and the search goes
        // on.
        if (!QFile::exists(base + QLatin1String(".aff")) || !QFile::exists(base + QLatin1String(".dic")))
            continue;
        QSharedPointer<Dictionary> dictionary(
            new Dictionary(base + QLatin1String(".aff"), base + QLatin1String(".dic")));
        if (!dictionary->isValid())
            continue;
        loaded.insert(language, dictionary);
        return dictionary;
    }
    qCDebug(orvelLoggingCategory) << "no spelling dictionary for" << language;
    return {};
}

} // namespace

Speller::Speller(const QString& language)
{
    setLanguage(language);
}

Speller::~Speller() = default;
Speller::Speller(const Speller& other) = default;
Speller& Speller::operator=(const Speller& other) = default;

void Speller::setLanguage(const QString& language)
{
    // m_language keeps the resolved name even when no dictionary is found for it, so language()
    // may name a language for which isValid() is false.
    m_language = language.isEmpty() ? defaultLanguage() : language;
    m_dictionary = dictionaryFor(m_language);
}

bool Speller::isValid() const
{
    return m_dictionary && m_dictionary->isValid();
}

bool Speller::isCorrect(const QString& word) const
{
    return !m_dictionary || word.isEmpty() || m_dictionary->isCorrect(word);
}

QStringList Speller::suggest(const QString& word) const
{
    return m_dictionary ? m_dictionary->suggest(word) : QStringList();
}

void Speller::addToSession(const QString& word)
{
    if (m_dictionary)
        m_dictionary->addToSession(word);
}

QStringList Speller::dictionaryFolders()
{
    QStringList folders;
    const QStringList data = QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation);
    for (const QString& folder : data) {
        folders << folder + QLatin1String("/hunspell");
        folders << folder + QLatin1String("/myspell");
    }
    folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell");
    // The standard locations often include /usr/share already. The first occurrence is kept, and
    // with it the search order that dictionaryFor() follows.
    folders.removeDuplicates();
    return folders;
}

QStringList Speller::availableLanguages()
{
    QStringList languages;
    const QStringList folders = dictionaryFolders();
    for (const QString& folder : folders) {
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.dic")}, QDir::Files);
        // Cuts the four characters of ".dic": "en_US.dic" becomes "en_US".
        for (const QString& file : files)
            languages << file.chopped(4);
    }
    languages.removeDuplicates();
    languages.sort();
    return languages;
}

QString Speller::defaultLanguage()
{
    const QString name = QLocale::system().name();
    // The "C" locale has no territory part and gets the fallback, while a name such as "de_DE" is
    // returned as it is.
    if (name.contains(QLatin1Char('_')) && name != QLatin1String("C"))
        return name;
    return QStringLiteral("en_US");
}

} // namespace Grammo
