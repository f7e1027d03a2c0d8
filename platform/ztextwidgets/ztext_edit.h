#ifndef ORVEL_PLATFORM_ZTEXTWIDGETS_ZTEXT_EDIT_H
#define ORVEL_PLATFORM_ZTEXTWIDGETS_ZTEXT_EDIT_H

#include <QTextEdit>

class QSyntaxHighlighter;

// A text editor with find-result highlighting and spell checking: with checking on, misspelt
// words are underlined as the user types (through Grammo's speller of the default language).
class ZTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit ZTextEdit(QWidget* parent = nullptr);
    explicit ZTextEdit(const QString& text, QWidget* parent = nullptr);
    ~ZTextEdit() override;

    // Selects `length` characters of the plain text from `pos` and scrolls them into view.
    void highlightWord(int length, int pos);

    void setCheckSpellingEnabled(bool check);
    bool checkSpellingEnabled() const;
    void setSpellCheckingLanguage(const QString& language);
    QString spellCheckingLanguage() const { return m_language; }
    // The words the highlighter marks now, in text order (for the checker's users and tests).
    QStringList misspelledWords() const;

    QSyntaxHighlighter* highlighter() const;

Q_SIGNALS:
    void checkSpellingChanged(bool enabled);

private:
    bool m_checkSpelling = false;
    QString m_language;
    QSyntaxHighlighter* m_highlighter = nullptr;
};

#endif
