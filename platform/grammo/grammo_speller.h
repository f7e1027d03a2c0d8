#ifndef ORVEL_PLATFORM_GRAMMO_GRAMMO_SPELLER_H
#define ORVEL_PLATFORM_GRAMMO_GRAMMO_SPELLER_H

#include <QSharedPointer>
#include <QStringList>

namespace Grammo {

class Dictionary;

// Checks words against the dictionary of one language. Dictionaries are found as
// "<language>.aff"/"<language>.dic" in the folders of dictionaryFolders(). Without a dictionary
// for the language nothing is misspelt and there are no suggestions.
class Speller {
public:
    // An empty language is the one of the environment's locale (LANG and friends), else "en_US".
    explicit Speller(const QString& language = QString());
    ~Speller();
    Speller(const Speller& other);
    Speller& operator=(const Speller& other);

    QString language() const { return m_language; }
    void setLanguage(const QString& language);
    bool isValid() const;

    bool isCorrect(const QString& word) const;
    bool isMisspelled(const QString& word) const { return !isCorrect(word); }
    QStringList suggest(const QString& word) const;
    // Words accepted for the rest of the session, in this speller and its copies.
    void addToSession(const QString& word);

    static QStringList availableLanguages();
    static QStringList dictionaryFolders();
    static QString defaultLanguage();

private:
    QString m_language;
    QSharedPointer<Dictionary> m_dictionary;
};

} // namespace Grammo

#endif
