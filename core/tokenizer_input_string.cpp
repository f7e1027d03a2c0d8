/*
 * Keeps the tokenizer's unread input as a front piece, m_piece, followed by a queue of
 * heap-allocated pieces, and edits that chain at either end. m_composite is true exactly while the
 * queue holds something. Empty pieces are turned away on entry, so a front piece with no length
 * means the whole chain is used up. m_current points into the front piece or at a pushed-back
 * unit, so it has to be worked out again whenever one of them changes.
 */
#include "core/tokenizer_input_string.h"

namespace orvel {

TokenizerInputString::TokenizerInputString(const TokenizerInputString& other)
{
    *this = other;
}

TokenizerInputString& TokenizerInputString::operator=(const TokenizerInputString& other)
{
    if (this == &other)
        return *this;
    qDeleteAll(m_queue);
    m_queue.clear();
    m_pushed[0] = other.m_pushed[0];
    m_pushed[1] = other.m_pushed[1];
    m_piece = other.m_piece;
    // Each copy owns its own queue records; the texts are shared.
    for (const TokenizerInputPiece* piece : other.m_queue)
        m_queue.append(new TokenizerInputPiece(*piece));
    m_lineCount = other.m_lineCount;
    m_composite = other.m_composite;
    // In other, m_current may point at other's own pushed-back units, so it is worked out from
    // this object's members and not copied.
    updateCurrent();
    return *this;
}

TokenizerInputString::~TokenizerInputString()
{
    qDeleteAll(m_queue);
}

void TokenizerInputString::appendPiece(const TokenizerInputPiece& piece)
{
    if (piece.length <= 0)
        return;
    // Behind a front piece the new one does not change the next unit to read, so m_current can
    // stay as it is.
    if (m_piece.length > 0) {
        m_queue.append(new TokenizerInputPiece(piece));
        m_composite = true;
    } else {
        m_piece = piece;
        updateCurrent();
    }
}

void TokenizerInputString::prependPiece(const TokenizerInputPiece& piece)
{
    if (piece.length <= 0)
        return;
    if (m_piece.length > 0) {
        m_queue.prepend(new TokenizerInputPiece(m_piece));
        m_piece = piece;
        m_composite = true;
    } else {
        m_piece = piece;
    }
    updateCurrent();
}

void TokenizerInputString::append(const TokenizerInputString& other)
{
    appendPiece(other.m_piece);
    for (const TokenizerInputPiece* piece : other.m_queue)
        appendPiece(*piece);
    updateCurrent();
}

void TokenizerInputString::prepend(const TokenizerInputString& other)
{
    // Last to first: with A, B in other and C here, B goes in front of C and then A in front of B,
    // giving A, B, C.
    for (int i = other.m_queue.size() - 1; i >= 0; --i)
        prependPiece(*other.m_queue.at(i));
    prependPiece(other.m_piece);
    updateCurrent();
}

void TokenizerInputString::advanceSubstring()
{
    // m_current is left stale here; the caller sets it once the front piece has been replaced.
    if (m_composite) {
        TokenizerInputPiece* next = m_queue.takeFirst();
        m_piece = *next;
        delete next;
        m_composite = !m_queue.isEmpty();
    } else {
        m_piece.clear();
    }
}

int TokenizerInputString::length() const
{
    int total = m_piece.length;
    if (!m_pushed[0].isNull())
        total += m_pushed[1].isNull() ? 1 : 2;
    if (m_composite) {
        for (const TokenizerInputPiece* piece : m_queue)
            total += piece->length;
    }
    return total;
}

QString TokenizerInputString::toString() const
{
    QString result;
    if (!m_pushed[0].isNull())
        result += m_pushed[0];
    if (!m_pushed[1].isNull())
        result += m_pushed[1];
    auto add = [&result](const TokenizerInputPiece& piece) {
        if (piece.length <= 0 || !piece.position)
            return;
        // Reading moves position forward and shortens length, so a piece read part-way fails this
        // test and only its rest is copied.
        if (piece.position == piece.text.unicode() && piece.length == piece.text.length())
            result += piece.text; // shares the text when nothing precedes it
        else
            result += QString(piece.position, piece.length);
    };
    add(m_piece);
    for (const TokenizerInputPiece* piece : m_queue)
        add(*piece);
    return result;
}

void TokenizerInputString::clear()
{
    m_pushed[0] = QChar();
    m_pushed[1] = QChar();
    m_piece.clear();
    m_current = nullptr;
    qDeleteAll(m_queue);
    m_queue.clear();
    m_lineCount = 0;
    m_composite = false;
}

} // namespace orvel
