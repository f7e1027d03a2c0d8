/*
 * Steps through a text in batches run by zero-delay timers and pauses at each misspelt word.
 * m_position marks where the next step resumes, m_running whether a walk is under way, and
 * m_scheduled whether a step is already queued. After a report the receiver may call replace, and
 * then continueChecking to go on.
 */
#include "platform/grammo/grammo_background_checker.h"

#include <QTimer>

namespace Grammo {

namespace {

bool isWordCharacter(const QString& text, int i)
{
    const QChar c = text.at(i);
    // Combining accents count, so a letter followed by a separate accent mark does not split the
    // word.
    if (c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing)
        return true;
    // An apostrophe or hyphen belongs to the word when letters stand on both sides.
    if (c == QLatin1Char('\'') || c == QChar(0x2019) || c == QLatin1Char('-'))
        return i > 0 && i + 1 < text.size() && text.at(i - 1).isLetter() && text.at(i + 1).isLetter();
    return false;
}

bool isSkipped(const QString& text, int start, int length)
{
    const QString word = text.mid(start, length);
    for (const QChar c : word) {
        if (c.isDigit())
            return true;
    }
    // Parts of addresses are names, not words.
    const int end = start + length;
    if (end < text.size() && (text.at(end) == QLatin1Char('@') || text.mid(end, 3) == QLatin1String("://")))
        return true;
    // The first part of a dotted name ("www.example", "file.txt").
    if (end + 1 < text.size() && text.at(end) == QLatin1Char('.') && text.at(end + 1).isLetterOrNumber())
        return true;
    return start > 0
        && (text.at(start - 1) == QLatin1Char('@') || text.at(start - 1) == QLatin1Char('/')
            || text.at(start - 1) == QLatin1Char('.'));
}

} // namespace

BackgroundChecker::BackgroundChecker(QObject* parent)
    : BackgroundChecker(Speller(), parent)
{
}

BackgroundChecker::BackgroundChecker(const Speller& speller, QObject* parent)
    : QObject(parent)
    , m_speller(speller)
{
}

BackgroundChecker::~BackgroundChecker() = default;

void BackgroundChecker::setText(const QString& text)
{
    m_text = text;
    m_position = 0;
}

QPair<int, int> BackgroundChecker::nextWord(const QString& text, int from)
{
    int start = qMax(0, from);
    while (start < text.size() && !isWordCharacter(text, start))
        ++start;
    int end = start;
    while (end < text.size() && isWordCharacter(text, end))
        ++end;
    return {start, end - start};
}

void BackgroundChecker::start()
{
    m_position = 0;
    m_running = true;
    continueChecking();
}

void BackgroundChecker::stop()
{
    // A queued step is not cancelled; it finds m_running false and returns.
    m_running = false;
}

void BackgroundChecker::continueChecking()
{
    // At most one step is queued at a time. After done() this does nothing until start() is
    // called.
    if (!m_running || m_scheduled)
        return;
    // Each step runs from the event loop, so a long text never blocks the window.
    m_scheduled = true;
    QTimer::singleShot(0, this, &BackgroundChecker::checkNext);
}

void BackgroundChecker::replace(int start, const QString& oldText, const QString& newWord)
{
    // A report that no longer fits the text is ignored.
    if (start < 0 || m_text.mid(start, oldText.size()) != oldText)
        return;
    m_text.replace(start, oldText.size(), newWord);
    // Resumes behind the new word, so it is not checked itself: "teh" replaced by "the" at 4
    // continues at 7.
    m_position = start + newWord.size();
}

void BackgroundChecker::checkNext()
{
    // Cleared first, so that a receiver of misspelling can queue the next step from within the
    // signal.
    m_scheduled = false;
    if (!m_running)
        return;
    // Checks a batch of words per step; stops at the first misspelling.
    for (int checked = 0; checked < 200; ++checked) {
        const QPair<int, int> word = nextWord(m_text, m_position);
        if (word.second == 0) {
            m_running = false;
            emit done();
            return;
        }
        // Must move before the signal, because replace may set it again.
        m_position = word.first + word.second;
        if (isSkipped(m_text, word.first, word.second))
            continue;
        const QString text = m_text.mid(word.first, word.second);
        if (m_speller.isMisspelled(text)) {
            emit misspelling(text, word.first);
            return;
        }
    }
    continueChecking();
}

} // namespace Grammo
