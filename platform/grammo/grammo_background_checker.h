#ifndef ORVEL_PLATFORM_GRAMMO_GRAMMO_BACKGROUND_CHECKER_H
#define ORVEL_PLATFORM_GRAMMO_GRAMMO_BACKGROUND_CHECKER_H

#include "platform/grammo/grammo_speller.h"

#include <QObject>

namespace Grammo {

// Walks a text word by word from the event loop and reports each misspelt word with its
// position. After a misspelling it waits until continueChecking() is called; at the end of the
// text it emits done(). Words are runs of letters, digits, apostrophes inside a word and
// hyphens inside a word; words holding digits, and web or mail addresses, are not checked.
class BackgroundChecker : public QObject {
    Q_OBJECT
public:
    explicit BackgroundChecker(QObject* parent = nullptr);
    explicit BackgroundChecker(const Speller& speller, QObject* parent = nullptr);
    ~BackgroundChecker() override;

    void setText(const QString& text);
    QString text() const { return m_text; }
    Speller speller() const { return m_speller; }
    void setSpeller(const Speller& speller) { m_speller = speller; }

    // Starts (again) from the beginning of the text.
    void start();
    void stop();
    void continueChecking();
    // Replaces the word at the position (as reported) and goes on after the replacement.
    void replace(int start, const QString& oldText, const QString& newWord);
    QStringList suggest(const QString& word) const { return m_speller.suggest(word); }
    // The text with all replacements made so far.
    QString currentContext() const { return m_text; }

    // The next word at or after `from` as (start, length); length 0 when there is none.
    static QPair<int, int> nextWord(const QString& text, int from);

Q_SIGNALS:
    void misspelling(const QString& word, int start);
    void done();

private:
    void checkNext();

    Speller m_speller;
    QString m_text;
    int m_position = 0;
    bool m_running = false;
    bool m_scheduled = false;
};

} // namespace Grammo

#endif
