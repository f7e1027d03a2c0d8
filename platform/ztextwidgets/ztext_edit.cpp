#include "platform/ztextwidgets/ztext_edit.h"

#include "platform/grammo/grammo_background_checker.h"
#include "platform/grammo/grammo_speller.h"

#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>

namespace {

// Underlines the words of each block that the speller does not know.
class SpellHighlighter : public QSyntaxHighlighter {
public:
    SpellHighlighter(QTextDocument* document, const QString& language)
        : QSyntaxHighlighter(document)
        , m_speller(language)
    {
    }

    QStringList misspelledIn(const QString& text) const
    {
        QStringList words;
        for (QPair<int, int> word = Grammo::BackgroundChecker::nextWord(text, 0); word.second;
             word = Grammo::BackgroundChecker::nextWord(text, word.first + word.second)) {
            const QString candidate = text.mid(word.first, word.second);
            if (m_speller.isMisspelled(candidate))
                words << candidate;
        }
        return words;
    }

protected:
    void highlightBlock(const QString& text) override
    {
        QTextCharFormat format;
        format.setUnderlineStyle(QTextCharFormat::SpellCheckUnderline);
        format.setUnderlineColor(Qt::red);
        for (QPair<int, int> word = Grammo::BackgroundChecker::nextWord(text, 0); word.second;
             word = Grammo::BackgroundChecker::nextWord(text, word.first + word.second)) {
            if (m_speller.isMisspelled(text.mid(word.first, word.second)))
                setFormat(word.first, word.second, format);
        }
    }

private:
    Grammo::Speller m_speller;
};

} // namespace

ZTextEdit::ZTextEdit(QWidget* parent)
    : QTextEdit(parent)
{
}

ZTextEdit::ZTextEdit(const QString& text, QWidget* parent)
    : QTextEdit(text, parent)
{
}

ZTextEdit::~ZTextEdit() = default;

void ZTextEdit::highlightWord(int length, int pos)
{
    const int size = document()->characterCount() - 1;
    if (pos < 0 || pos > size)
        return;
    QTextCursor cursor(document());
    cursor.setPosition(pos);
    cursor.setPosition(qMin(pos + qMax(0, length), size), QTextCursor::KeepAnchor);
    setTextCursor(cursor);
    ensureCursorVisible();
}

void ZTextEdit::setCheckSpellingEnabled(bool check)
{
    if (check == m_checkSpelling)
        return;
    m_checkSpelling = check;
    delete m_highlighter;
    m_highlighter = check ? new SpellHighlighter(document(), m_language) : nullptr;
    emit checkSpellingChanged(check);
}

bool ZTextEdit::checkSpellingEnabled() const
{
    return m_checkSpelling;
}

void ZTextEdit::setSpellCheckingLanguage(const QString& language)
{
    m_language = language;
    if (m_checkSpelling) {
        delete m_highlighter;
        m_highlighter = new SpellHighlighter(document(), m_language);
    }
}

QStringList ZTextEdit::misspelledWords() const
{
    auto spell = static_cast<SpellHighlighter*>(m_highlighter);
    if (!spell)
        return QStringList();
    QStringList words;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        words << spell->misspelledIn(block.text());
    return words;
}

QSyntaxHighlighter* ZTextEdit::highlighter() const
{
    return m_highlighter;
}
