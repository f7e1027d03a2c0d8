#ifndef ORVEL_CORE_TOKENIZER_INPUT_STRING_H
#define ORVEL_CORE_TOKENIZER_INPUT_STRING_H

#include <QList>
#include <QSharedPointer>
#include <QString>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orvel {

// The line feeds among count units: runs of attribute values and text are long and seldom hold one,
// so they are counted eight units at a time.
inline int countLineFeeds(const QChar* units, int count)
{
    int lineFeeds = 0;
    int i = 0;
#ifdef __SSE2__
    const __m128i lineFeed = _mm_set1_epi16('\n');
    for (; i + 8 <= count; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
        if (const int mask = _mm_movemask_epi8(_mm_cmpeq_epi16(block, lineFeed)))
            lineFeeds += __builtin_popcount(unsigned(mask)) / 2;
    }
#endif
    for (; i < count; ++i) {
        if (units[i] == QLatin1Char('\n'))
            ++lineFeeds;
    }
    return lineFeeds;
}

// One chunk of tokenizer input. The QString keeps the characters alive; pieces share it.
struct TokenizerInputPiece {
    TokenizerInputPiece() = default;
    explicit TokenizerInputPiece(const QString& text)
        : text(text)
        , length(text.length())
        , position(text.isEmpty() ? nullptr : this->text.unicode())
    {
    }
    TokenizerInputPiece(const TokenizerInputPiece& other) = default;
    TokenizerInputPiece& operator=(const TokenizerInputPiece& other) = default;

    void clear()
    {
        length = 0;
        position = nullptr;
    }

    QString text;
    int length = 0;
    const QChar* position = nullptr;
};

// The HTML tokenizer's input: a chain of pieces read one unit at a time through current(),
// with up to two pushed-back units read first and a count of the line feeds consumed.
// Script writes go in front of the pending network input without copying either.
class TokenizerInputString {
public:
    TokenizerInputString() = default;
    explicit TokenizerInputString(const QString& text) { appendPiece(TokenizerInputPiece(text)); }
    TokenizerInputString(const TokenizerInputString& other);
    TokenizerInputString& operator=(const TokenizerInputString& other);
    ~TokenizerInputString();

    void appendPiece(const TokenizerInputPiece& piece);
    void prependPiece(const TokenizerInputPiece& piece);
    void append(const TokenizerInputString& other);
    void prepend(const TokenizerInputString& other);
    void advanceSubstring();
    int length() const;
    QString toString() const;
    void clear();

    // The unit the tokenizer reads next; null at the end of the input.
    const QChar* current() const { return m_current; }
    bool isEmpty() const { return !m_current; }
    // True while the next unit is a pushed-back one (the tokenizer takes it as plain data).
    bool isEscaped() const { return m_current && m_current == &m_pushed[0]; }
    int lineCount() const { return m_lineCount; }
    void resetLineCount(int count = 0) { m_lineCount = count; }

    void advance()
    {
        if (!m_pushed[0].isNull()) {
            m_pushed[0] = m_pushed[1];
            m_pushed[1] = QChar();
            m_current = !m_pushed[0].isNull() ? &m_pushed[0] : m_piece.position;
            return;
        }
        if (!m_piece.position) {
            m_current = nullptr;
            return;
        }
        if (*m_piece.position++ == QLatin1Char('\n'))
            ++m_lineCount;
        if (--m_piece.length == 0)
            advanceSubstring();
        m_current = !m_pushed[0].isNull() ? &m_pushed[0] : m_piece.position;
    }

    // How many units from current() on can be taken in one step: the rest of the current piece, or
    // none while a pushed-back unit is pending.
    int runLength() const { return m_pushed[0].isNull() && m_piece.position ? m_piece.length : 0; }

    // As count calls of advance(), for count no greater than runLength().
    void advanceRun(int count)
    {
        m_lineCount += countLineFeeds(m_piece.position, count);
        skipRun(count);
    }

    // As advanceRun, for a run the caller knows to hold no line feed (a name, a run of plain text).
    void skipRun(int count)
    {
        m_piece.position += count;
        m_piece.length -= count;
        if (m_piece.length == 0)
            advanceSubstring();
        updateCurrent();
    }

    // At most two units can be pending; a third push replaces the second.
    void push(QChar c)
    {
        if (!m_pushed[0].isNull()) {
            m_pushed[1] = c;
            return;
        }
        m_pushed[0] = c;
        m_current = !c.isNull() ? &m_pushed[0] : m_piece.position;
    }

private:
    void updateCurrent() { m_current = !m_pushed[0].isNull() ? &m_pushed[0] : m_piece.position; }

    QChar m_pushed[2];
    TokenizerInputPiece m_piece;
    const QChar* m_current = nullptr;
    QList<TokenizerInputPiece*> m_queue;
    int m_lineCount = 0;
    bool m_composite = false;
};

} // namespace orvel

#endif
