#include "rendering/render_text.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/dom_string_impl.h"
#include "core/node_impl.h"
#include "rendering/break_opportunity.h"
#include "rendering/font.h"
#include "rendering/inline_box.h"
#include "style/render_style.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <tuple>
#include <utility>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderText);
ORVEL_ARENA_CLASS_FITS(RenderTextFragment);

namespace {

quint32 s_nextGeneration = 0;

bool preservesNewlines(RenderStyle::WhiteSpace ws)
{
    return ws == RenderStyle::Pre || ws == RenderStyle::PreWrap || ws == RenderStyle::PreLine;
}

bool preservesSpaces(RenderStyle::WhiteSpace ws)
{
    return ws == RenderStyle::Pre || ws == RenderStyle::PreWrap;
}

bool wraps(RenderStyle::WhiteSpace ws)
{
    return ws == RenderStyle::NormalWhiteSpace || ws == RenderStyle::PreWrap || ws == RenderStyle::PreLine;
}

// What the width-bounds walk tells of a Latin-1 character: whether a word may end before it (a
// space, a newline, a soft hyphen), and whether it is a digit, a control or beyond ASCII.
enum CharKind : quint8 { MayEndWord = 1, DigitOrBeyondAscii = 2 };
constexpr std::array<quint8, 256> charKindTable()
{
    std::array<quint8, 256> table {};
    for (int u = 0; u < 256; ++u) {
        if (u < 0x20 || u > 0x7E || (u >= '0' && u <= '9'))
            table[u] |= DigitOrBeyondAscii;
    }
    table[' '] |= MayEndWord;
    table['\n'] |= MayEndWord;
    table[0xAD] |= MayEndWord;
    return table;
}
constexpr std::array<quint8, 256> s_charKinds = charKindTable();

// Sums the advances of the word starting at p from the font's first page of advances, up to a
// character that needs a closer look (one that may end the word, lies beyond Latin-1 or was never
// measured), and answers where it stopped; the kinds of the characters summed are added to kinds.
inline const QChar* sumMeasuredLatin1(
    const QChar* p, const QChar* end, const quint8* advances, quint8& kinds, int& summed)
{
    for (; p != end; ++p) {
        const ushort u = p->unicode();
        if (u > 0xFF || (s_charKinds[u] & MayEndWord))
            break;
        kinds |= s_charKinds[u];
        const quint8 advance = advances[u];
        if (advance == 255)
            break;
        summed += advance;
    }
    return p;
}

// Combining marks and scripts that need shaping are measured as whole strings, never from the
// per-character cache.
bool isSimpleChar(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x0300)
        return true;
    if (u <= 0x036F || (u >= 0x0483 && u <= 0x0489) || (u >= 0x0591 && u <= 0x05BD))
        return false;
    if (u == 0x05BF || u == 0x05C1 || u == 0x05C2 || u == 0x05C4 || u == 0x05C5 || u == 0x05C7)
        return false;
    if ((u >= 0x0600 && u <= 0x11F9) || u == 0x135F || (u >= 0x1700 && u <= 0x1A1F) || (u >= 0x1DC0 && u <= 0x1DFF))
        return false;
    if ((u >= 0x20D0 && u <= 0x20EB) || (u >= 0xFE20 && u <= 0xFE2F))
        return false;
    return true;
}

qint16 clamp16(int value)
{
    return qint16(std::clamp(value, -32768, 32767));
}

// The object before o in document order: the previous sibling's last descendant, else the parent.
RenderObject* previousInDocument(const RenderObject* o)
{
    if (RenderObject* p = o->previousSibling()) {
        while (RenderObject* last = p->lastChildRenderer())
            p = last;
        return p;
    }
    return o->parent();
}

} // namespace

RenderText::RenderText(DOM::NodeImpl* node, const DOM::DOMString& text)
    : RenderText(node, text.implementation())
{
}

RenderText::RenderText(DOM::NodeImpl* node, DOM::DOMStringImpl* text)
    : RenderObject(node)
    , m_renderedText(text)
    , m_generation(++s_nextGeneration)
{
    setFlag(IsTextObject, true);
}

int RenderText::verticalAlignShift(bool firstLine)
{
    // Text sits on its parent's baseline.
    return parent() ? parent()->verticalAlignShift(firstLine) : 0;
}

DOM::DOMString RenderText::sourceText() const
{
    if (isAnonymous() || !node())
        return DOM::DOMString();
    return node()->nodeValue();
}

void RenderText::setText(const DOM::DOMString& text, bool force)
{
    if (force || text.implementation() != m_renderedText.implementation())
        replaceText(text);
}

void RenderText::setStyle(RenderStyle* newStyle)
{
    setStyleHeldBy(newStyle, nullptr);
}

void RenderText::setStyleHeldBy(RenderStyle* newStyle, const RenderObject* holder)
{
    if (!newStyle || newStyle == style())
        return;
    const RenderStyle* old = style();
    bool rederive;
    if (old) {
        rederive = old->textTransform() != newStyle->textTransform() || old->whiteSpace() != newStyle->whiteSpace();
    } else {
        rederive
            = newStyle->textTransform() != RenderStyle::NoTextTransform || !preservesSpaces(newStyle->whiteSpace());
    }
    if (holder && !old)
        setFirstStyleHeldBy(newStyle, holder);
    else
        RenderObject::setStyle(newStyle);
    m_unchangedPrefix = 0;
    m_widthsUnchangedPrefix = 0;
    m_cachedLineHeight = clamp16(RenderObject::lineHeight(false));
    if (isLineBreakObject() || !rederive)
        return;
    // A first style from the parent comes to a text made a moment ago from its node's data, which it still renders
    // as it is: that is its source, read without asking the node for a handle of its own.
    if (holder && !old && !isAnonymous() && node() && node()->isTextNode() && !isTextFragment()
        && m_renderedText.implementation()
        && m_renderedText.implementation() == static_cast<const DOM::TextImpl*>(node())->dataImpl()) {
        replaceText(m_renderedText);
        return;
    }
    const DOM::DOMString source = sourceText();
    if (!source.isNull())
        replaceText(source);
}

bool RenderText::continuesWord() const
{
    for (RenderObject* o = previousInDocument(this); o; o = previousInDocument(o)) {
        if (o->isInlineFlowObject())
            continue;
        if (!o->isTextObject())
            return false;
        const DOM::DOMString text = static_cast<RenderText*>(o)->text();
        if (text.isEmpty())
            continue;
        return !text.implementation()->unicode()[text.length() - 1].isSpace();
    }
    return false;
}

void RenderText::replaceText(const DOM::DOMString& text)
{
    DOM::DOMString rendered;
    // Most texts take their first style over the very string they were made with, and have nothing to fold or
    // transform: the string then stays, and is neither wrapped nor compared again.
    bool kept = false;
    if (!text.isNull() && style()) {
        const RenderStyle::WhiteSpace ws = style()->whiteSpace();
        DOM::DOMStringImpl* folded = text.implementation()->foldWhiteSpace(preservesNewlines(ws), preservesSpaces(ws));
        const RenderStyle::TextTransform transform = style()->textTransform();
        kept = folded == m_renderedText.implementation() && transform == RenderStyle::NoTextTransform;
        if (!kept)
            rendered = DOM::DOMString(folded);
        switch (transform) {
        case RenderStyle::Lowercase:
            rendered = rendered.lower();
            break;
        case RenderStyle::Uppercase:
            rendered = rendered.upper();
            break;
        case RenderStyle::Capitalize:
            rendered = DOM::DOMString(rendered.implementation()->capitalize(continuesWord()));
            break;
        case RenderStyle::NoTextTransform:
            break;
        }
    } else {
        rendered = text;
    }
    if (kept) {
        // Every character is the same.
        const int length = int(m_renderedText.length());
        if (m_firstTextBox)
            m_unchangedPrefix = std::min<qint32>(m_unchangedPrefix, length);
        m_widthsUnchangedPrefix
            = m_firstTextBox || m_widthCheckpoints ? std::min<qint32>(m_widthsUnchangedPrefix, length) : 0;
    } else if (m_firstTextBox || m_widthCheckpoints) {
        const int oldLength = int(m_renderedText.length());
        const int newLength = int(rendered.length());
        const QChar* oldChars = m_renderedText.unicode();
        const QChar* newChars = rendered.unicode();
        int same = 0;
        const int shorter = std::min(oldLength, newLength);
        while (same < shorter && oldChars[same] == newChars[same])
            ++same;
        if (m_firstTextBox)
            m_unchangedPrefix = std::min<qint32>(m_unchangedPrefix, same);
        m_widthsUnchangedPrefix = std::min<qint32>(m_widthsUnchangedPrefix, same);
    } else {
        m_widthsUnchangedPrefix = 0;
    }
    if (!kept)
        m_renderedText = rendered;
    m_generation = ++s_nextGeneration;
    // The spaces found in the old string stand before the first changed character, where the
    // next walk of the width bounds may take up again.
    if (m_widthCheckpoints) {
        std::vector<SpaceWidth>& spaces = m_widthCheckpoints->spaces;
        while (!spaces.empty() && spaces.back().offset >= m_widthsUnchangedPrefix)
            spaces.pop_back();
    }
    if (parent()) {
        invalidateWidthBounds();
        markNeedsLayout(true);
    }
}

const StyleFontData* RenderText::firstLineFont() const
{
    if (!style())
        return nullptr;
    if (const RenderStyle* first = style()->findPseudoStyle(FirstLine))
        return &first->fontData();
    return &style()->fontData();
}

int RenderText::textWidth(int from, int len, const StyleFontData* font) const
{
    const int length = int(m_renderedText.length());
    if (m_renderedText.isNull() || !font || from < 0 || from > length)
        return 0;
    len = std::min(len, length - from);
    if (len <= 0)
        return 0;
    if (style() && font == &style()->fontData() && flag(WidthBoundsValid)) {
        if (from == 0 && len == length)
            return m_maxTextWidth;
        // A line's part of a text that spans lines starts after a space and ends at one: the
        // widths before its spaces leave at most a character to sum at either end.
        if (textFlag(PlainLatin1) && font->sumsCachedAdvances()) {
            if (const std::vector<SpaceWidth>* spaces = spaceWidths())
                return widthBefore(from + len, *spaces) - widthBefore(from, *spaces);
            // The width is the sum of the part's cached advances (what runWidth would sum), and the
            // whole text's sum is known: the characters left out are summed instead when they are
            // fewer, as for a text that ends a line but for its last space.
            Font* shared = font->sharedFont();
            const QChar* chars = m_renderedText.implementation()->unicode();
            const int after = length - from - len;
            if (from + after < len)
                return m_maxTextWidth - shared->cachedRunAdvance(chars, from)
                    - shared->cachedRunAdvance(chars + from + len, after);
            return shared->cachedRunAdvance(chars + from, len);
        }
    }
    return font->runWidth(
        m_renderedText.implementation()->unicode(), length, from, len, textFlag(UsesAdvanceCache), 0, 0, 0);
}

int RenderText::widthBefore(int offset, const std::vector<SpaceWidth>& spaces) const
{
    if (offset >= int(m_renderedText.length()))
        return m_maxTextWidth;
    const QChar* chars = m_renderedText.implementation()->unicode();
    Font* font = style()->fontData().sharedFont();
    const auto after = std::upper_bound(
        spaces.begin(), spaces.end(), offset, [](int at, const SpaceWidth& space) { return at < space.offset; });
    if (after == spaces.begin())
        return font->cachedRunAdvance(chars, offset);
    const SpaceWidth& space = *(after - 1);
    return space.widthBefore + font->cachedRunAdvance(chars + space.offset, offset - space.offset);
}

int RenderText::textWidthForLine(int from, int len, bool firstLine) const
{
    // Most texts stand whole on a line in their own font, and are as wide as the width walk found
    // them: textWidth would answer that too, after finding the font and checking the range.
    const int length = int(m_renderedText.length());
    if (from == 0 && length > 0 && len >= length && flag(WidthBoundsValid) && style()
        && !(firstLine && flag(HasFirstLineStyle)))
        return m_maxTextWidth;
    return partWidthForLine(from, len, firstLine);
}

// Out of line, so that textWidthForLine's common answer is a few reads with nothing to save first.
Q_NEVER_INLINE int RenderText::partWidthForLine(int from, int len, bool firstLine) const
{
    return textWidth(from, len, fontForLine(firstLine));
}

QFont RenderText::textQFont() const
{
    return style() ? style()->fontData().qfont() : QFont();
}

int RenderText::baselinePosition(bool firstLine) const
{
    const StyleFontData* font = fontForLine(firstLine);
    if (!font)
        return 0;
    const Font* shared = font->sharedFont();
    return clamp16(shared->ascent + (lineHeight(firstLine) - shared->height) / 2);
}

int RenderText::boxHeight() const
{
    if (m_firstTextBox)
        return m_lastTextBox->y() + m_cachedLineHeight - m_firstTextBox->y();
    return style() ? style()->fontData().sharedFont()->height : 0;
}

int RenderText::inlineLeft() const
{
    if (!m_firstTextBox)
        return 0;
    int left = m_firstTextBox->x();
    for (InlineRunBox* box = m_firstTextBox; box; box = box->objectNextBox())
        left = std::min(left, box->x());
    return left;
}

int RenderText::inlineTop() const
{
    return m_firstTextBox ? m_firstTextBox->y() : 0;
}

int RenderText::boxWidth() const
{
    if (!m_firstTextBox)
        return 0;
    int left = m_firstTextBox->x();
    int right = left + m_firstTextBox->width();
    for (InlineRunBox* box = m_firstTextBox; box; box = box->objectNextBox()) {
        left = std::min(left, box->x());
        right = std::max(right, box->x() + box->width());
    }
    return std::max(0, right - left);
}

bool RenderText::locateInDocument(int& x, int& y, bool) const
{
    return RenderObject::locateInDocument(x, y, false);
}

QList<QRectF> RenderText::clientRectList() const
{
    return runBoxRects(this, m_firstTextBox);
}

// ---- Carets, hit tests and positions ----

long RenderText::firstCaretOffset() const
{
    return m_firstTextBox ? m_firstTextBox->start() : 0;
}

long RenderText::lastCaretOffset() const
{
    if (!m_firstTextBox)
        return long(m_renderedText.length());
    long last = 0;
    for (InlineRunBox* box = m_firstTextBox; box; box = box->objectNextBox())
        last = std::max(last, box->caretEnd());
    return last;
}

unsigned long RenderText::lastRenderedCaretOffset() const
{
    unsigned long sum = 0;
    for (InlineRunBox* box = m_firstTextBox; box; box = box->objectNextBox())
        sum += static_cast<InlineTextBox*>(box)->length();
    return sum;
}

InlineBox* RenderText::inlineBoxForOffset(int offset) const
{
    InlineTextBox* box = m_firstTextBox;
    InlineTextBox* previous = nullptr;
    while (box && offset >= box->start()) {
        if (box->start() + box->length() >= offset)
            return box;
        previous = box;
        box = static_cast<InlineTextBox*>(box->objectNextBox());
    }
    if (!box)
        return nullptr;
    // The offset falls between two boxes (collapsed white space at a line end): the earlier one.
    return previous ? previous : m_firstTextBox;
}

InlineTextBox* RenderText::textBoxForOffset(int renderedOffset, int& relative) const
{
    relative = 0;
    InlineTextBox* box = m_firstTextBox;
    if (!box)
        return nullptr;
    if (box->length() < renderedOffset) {
        while (box->objectNextBox() && box->start() + box->length() < renderedOffset)
            box = static_cast<InlineTextBox*>(box->objectNextBox());
    }
    relative = renderedOffset > box->start() + box->length() ? box->length() : renderedOffset - box->start();
    return box;
}

int RenderText::offsetAtPoint(int x, int y, int tx, int ty, DOM::NodeImpl*& node, int& offset) const
{
    node = isAnonymous() ? nullptr : this->node();
    if (!m_firstTextBox) {
        offset = int(m_renderedText.length());
        return 1;
    }
    int end = 0;
    bool passed = false;
    for (InlineTextBox* box = m_firstTextBox; box; box = static_cast<InlineTextBox*>(box->objectNextBox())) {
        if (ty + box->y() <= y) {
            if (y < ty + box->y() + box->height()) {
                if (x < tx + box->x()) {
                    offset = box->start();
                    return 2;
                }
                if (x < tx + box->x() + box->width()) {
                    offset = box->start() + boundaryNear(box, x - tx) - 1;
                    return 2;
                }
            }
            end = box->start() + box->length();
            passed = true;
            continue;
        }
        if (!(passed && !isAnonymous())) {
            offset = 0;
            return 0;
        }
    }
    if (isAnonymous()) {
        offset = int(m_renderedText.length());
        return 1;
    }
    offset = end;
    return 4;
}

int RenderText::boundaryNear(const InlineTextBox* box, int x)
{
    const int length = box->length();
    if (length == 0)
        return length / 2;
    int lo = 0;
    int hi = length;
    int m = 0;
    do {
        if (hi - lo == 1)
            lo = hi;
        m = (lo + hi) / 2;
        const int b = box->x() + box->widthUpTo(m);
        if (x < b)
            hi = m;
        else if (b == x)
            break;
        else
            lo = m;
    } while (hi - lo >= 1);
    return m;
}

bool RenderText::hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int, bool)
{
    if (!style() || style()->visibility() == RenderStyle::Hidden)
        return false;
    bool hit = false;
    for (InlineRunBox* box = m_firstTextBox; box && !hit; box = box->objectNextBox()) {
        hit = tx + box->x() <= x && x < tx + box->x() + box->width() && ty + box->y() <= y
            && y < ty + box->y() + box->height();
    }
    if (!hit || isAnonymous() || !node())
        return hit;
    if (record.innerNode && record.innerNode->renderer() && !record.innerNode->renderer()->isInlineLevel()) {
        record.innerNonSharedNode = nullptr;
        record.urlElement = nullptr;
        record.innerNode = node();
    }
    if (!record.innerNode)
        record.innerNode = node();
    if (!record.innerNonSharedNode)
        record.innerNonSharedNode = node();
    return true;
}

bool RenderText::isPointSelected(int x, int y, int) const
{
    const int state = selectionMark();
    if (state == 2)
        return true;
    if (state == 0 || !m_firstTextBox)
        return false;
    int tx = 0;
    int ty = 0;
    if (!locateInDocument(tx, ty))
        return false;
    int start = 0;
    int end = 0;
    selectionOffsets(start, end);
    if (state == 1)
        end = int(m_renderedText.length());
    else if (state == 3)
        start = 0;
    DOM::NodeImpl* hitNode = nullptr;
    int offset = 0;
    offsetAtPoint(x, y, tx, ty, hitNode, offset);
    return start <= offset && offset < end;
}

void RenderText::caretGeometry(int offset, int flags, int& x, int& y, int& width, int& height) const
{
    int relative = 0;
    InlineTextBox* box = textBoxForOffset(offset, relative);
    if (!box || !style()) {
        x = y = height = -1;
        width = 1;
        return;
    }
    const StyleFontData* font = fontForLine(box->onFirstLine());
    const Font* shared = font->sharedFont();
    height = shared->height;
    x = box->x() + box->widthUpTo(relative);
    y = box->y() + box->baseline() - shared->ascent;
    width = 1;
    if ((flags & 1) && offset >= 0 && offset < lastCaretOffset() && offset < int(m_renderedText.length()))
        width = font->metrics().horizontalAdvance(m_renderedText.implementation()->unicode()[offset]);
    int ax = 0;
    int ay = 0;
    if (!locateInDocument(ax, ay)) {
        x = y = -1;
        return;
    }
    x += ax;
    y += ay;
}

DOM::Position RenderText::positionAtPoint(int x, int y) const
{
    DOM::NodeImpl* textNode = isAnonymous() ? nullptr : node();
    if (!m_firstTextBox || m_renderedText.isEmpty())
        return DOM::Position(textNode, 0);
    int ax = 0;
    int ay = 0;
    if (const RenderObject* cb = containingBlock())
        cb->locateInDocument(ax, ay);
    const auto answer = [&](int rendered) { return DOM::Position(textNode, domOffsetOf(rendered)); };
    InlineTextBox* first = m_firstTextBox;
    InlineTextBox* last = m_lastTextBox;
    if (first->root() && y < ay + first->root()->visualBottom() && x < ax + first->x())
        return answer(first->start());
    const bool aboveLastLine = last->root() && y < ay + last->root()->visualTop();
    if (aboveLastLine || x < ax + last->x() + last->width()) {
        for (InlineTextBox* box = first; box; box = static_cast<InlineTextBox*>(box->objectNextBox())) {
            RootInlineBox* line = box->root();
            if (!line || y < ay + line->visualTop() || y >= ay + line->visualBottom())
                continue;
            if (x < ax + box->x() + box->width()) {
                // A point on the line but above or below the glyphs (a tall line) still picks a
                // character by x, not the box's start or end.
                const int inY = qBound(ay + box->y(), y, ay + box->y() + std::max(0, box->height() - 1));
                int inBox = 0;
                box->offsetAtPoint(x, inY, ax, ay, inBox);
                return answer(box->start() + inBox);
            }
            if (!box->laterOnLine())
                return answer(box->start() + box->length());
        }
        return answer(0);
    }
    return answer(last->start() + last->length());
}

int RenderText::marginLeft() const
{
    const Length margin = style() ? style()->marginLeft() : Length();
    return margin.isFixed() ? margin.value() : 0;
}

int RenderText::marginRight() const
{
    const Length margin = style() ? style()->marginRight() : Length();
    return margin.isFixed() ? margin.value() : 0;
}

void RenderText::assignSelectionMark(int state)
{
    m_textFlags = quint16((m_textFlags & ~SelectionMarkBits) | (state & SelectionMarkBits));
}

// A short text's width bounds, kept for the next text of the same characters, font and
// white-space while a RenderText::WidthBoundsSharing lives.
struct SharedTextWidthBounds {
    static constexpr int longest = 32;
    // The font's shaping serial: a new one for every font made or reloaded, so that no font that
    // took the place of another passes for it.
    quint64 fontSerial = 0;
    // The sharing the slot was filled in: a slot of an earlier one holds nothing.
    quint32 sharing = 0;
    qint32 letterSpacing = 0;
    quint8 whiteSpace = 0;
    // None: the slot holds nothing.
    quint8 length = 0;
    quint16 textFlags = 0;
    qint32 minWidth = 0;
    qint32 maxWidth = 0;
    qint32 firstWordWidth = 0;
    qint32 lastWordWidth = 0;
    qint32 lastSpaceRunStart = -1;
    qint32 widthBeforeLastSpaceRun = 0;
    QChar chars[longest];
};

namespace {

// One slot per hash of a text's characters and font, the last text measured there keeping it:
// the words a page repeats most come back often enough to win theirs back. A large page holds
// tens of thousands of different short texts: of the 187,000 texts of an 8 MB manual page, 2,048 slots
// left 68,600 to be walked, 8,192 (under a megabyte) leave 61,000 and 16,384 still 58,700.
constexpr int sharedWidthBoundsSlots = 8192;
// Made on first use and kept: a layout after one small change walks a text or two, and clearing
// the slots for each would cost far more than the walks. A sharing's number tells its slots from
// those of the sharings before.
std::unique_ptr<SharedTextWidthBounds[]> s_sharedWidthBounds;
quint32 s_sharing = 0;
bool s_sharingActive = false;

// The text flags the width-bounds walk finds; the others it leaves as they were.
constexpr quint16 walkedTextFlags = RenderText::HasBreakOpportunity | RenderText::HasHardBreak
    | RenderText::StartsWithSpace | RenderText::EndsWithSpace | RenderText::UsesAdvanceCache
    | RenderText::HasAdjacentSpaces | RenderText::HasLineFeedOrSoftHyphen | RenderText::PlainLatin1
    | RenderText::HasDigitOrBeyondAscii;

} // namespace

RenderText::WidthBoundsSharing::WidthBoundsSharing()
    : m_outermost(!s_sharingActive)
{
    if (!m_outermost)
        return;
    s_sharingActive = true;
    if (++s_sharing == 0) {
        // The numbers came round: the slots of four billion sharings ago must not pass for new.
        if (s_sharedWidthBounds)
            std::fill_n(s_sharedWidthBounds.get(), sharedWidthBoundsSlots, SharedTextWidthBounds());
        s_sharing = 1;
    }
}

RenderText::WidthBoundsSharing::~WidthBoundsSharing()
{
    if (m_outermost)
        s_sharingActive = false;
}

bool RenderText::takeSharedWidthBounds(SharedTextWidthBounds*& keep)
{
    keep = nullptr;
    const RenderStyle* s = style();
    const int len = int(m_renderedText.length());
    if (!s_sharingActive || !s || len == 0 || len > SharedTextWidthBounds::longest)
        return false;
    // The walk over Latin-1 characters summing cached advances reads nothing of the text but its
    // characters, its font's advances, the letter spacing and the white-space mode; anything
    // else (word spacing, small capitals of their own font, other scripts) is walked as it is.
    const StyleFontData& font = s->fontData();
    if (font.wordSpacing || (font.smallCaps() && font.smallCapsFont))
        return false;
    const QChar* chars = m_renderedText.implementation()->unicode();
    const quint64 serial = font.sharedFont()->shapingSerial;
    // A few characters pick the slot; the whole text is compared in it. Only Latin-1 texts are
    // kept, so that a text of the same characters is one too.
    const auto at = [chars](int i) { return quint32(chars[i].unicode()); };
    quint32 hash = quint32(serial) * 0x9E3779B1u ^ quint32(font.letterSpacing) * 31u ^ quint32(s->whiteSpace());
    hash = (hash + quint32(len)) * 0x85EBCA6Bu + at(0);
    hash = (hash * 31u + at(len / 2)) * 31u + at(len - 1);
    hash = hash * 31u + at(len > 1 ? 1 : 0);
    hash ^= hash >> 15;
    if (!s_sharedWidthBounds)
        s_sharedWidthBounds.reset(new SharedTextWidthBounds[sharedWidthBoundsSlots] {});
    SharedTextWidthBounds& slot = s_sharedWidthBounds[(hash * 0xC2B2AE35u >> 16) % sharedWidthBoundsSlots];
    keep = &slot;
    if (slot.sharing != s_sharing || slot.length != len || slot.fontSerial != serial
        || slot.letterSpacing != font.letterSpacing || slot.whiteSpace != quint8(s->whiteSpace())
        || std::memcmp(slot.chars, chars, size_t(len) * sizeof(QChar)))
        return false;
    m_minTextWidth = slot.minWidth;
    m_maxTextWidth = slot.maxWidth;
    m_firstWordWidth = slot.firstWordWidth;
    m_lastWordWidth = slot.lastWordWidth;
    m_lastSpaceRunStart = slot.lastSpaceRunStart;
    m_widthBeforeLastSpaceRun = slot.widthBeforeLastSpaceRun;
    m_textFlags = quint16((m_textFlags & ~walkedTextFlags) | slot.textFlags);
    // A text this short keeps no checkpoints and no widths before its spaces.
    m_widthCheckpoints.reset();
    setFlag(WidthBoundsValid, true);
    return true;
}

void RenderText::shareWidthBounds(SharedTextWidthBounds& keep) const
{
    // Only what the walk measured from cached Latin-1 advances is the same for another text.
    const int len = int(m_renderedText.length());
    const QChar* chars = m_renderedText.implementation()->unicode();
    // A text the walk found PlainLatin1 is Latin-1; only the others are looked at again.
    ushort beyond = 0;
    if (!(m_textFlags & PlainLatin1)) {
        for (int i = 0; i < len; ++i)
            beyond |= chars[i].unicode();
    }
    if (beyond > 0xFF || !(m_textFlags & UsesAdvanceCache) || !flag(WidthBoundsValid)) {
        keep.length = 0;
        return;
    }
    const StyleFontData& font = style()->fontData();
    keep.fontSerial = font.sharedFont()->shapingSerial;
    keep.sharing = s_sharing;
    keep.letterSpacing = font.letterSpacing;
    keep.whiteSpace = quint8(style()->whiteSpace());
    keep.length = quint8(len);
    keep.textFlags = quint16(m_textFlags & walkedTextFlags);
    keep.minWidth = m_minTextWidth;
    keep.maxWidth = m_maxTextWidth;
    keep.firstWordWidth = m_firstWordWidth;
    keep.lastWordWidth = m_lastWordWidth;
    keep.lastSpaceRunStart = m_lastSpaceRunStart;
    keep.widthBeforeLastSpaceRun = m_widthBeforeLastSpaceRun;
    std::memcpy(keep.chars, chars, size_t(len) * sizeof(QChar));
}

#ifndef QT_NO_DEBUG
auto RenderText::walkedBounds() const
{
    return std::make_tuple(m_minTextWidth, m_maxTextWidth, m_firstWordWidth, m_lastWordWidth, m_lastSpaceRunStart,
        m_widthBeforeLastSpaceRun, m_textFlags);
}
#endif

void RenderText::computeMinMaxWidths()
{
    SharedTextWidthBounds* keep = nullptr;
    if (takeSharedWidthBounds(keep)) {
#ifndef QT_NO_DEBUG
        const auto bounds = walkedBounds();
        walkWidthBounds(false);
        Q_ASSERT_X(bounds == walkedBounds(), "computeMinMaxWidths",
            "a text measured differently from an earlier one of the same characters");
#endif
        m_widthsUnchangedPrefix = std::numeric_limits<qint32>::max();
        return;
    }
    const bool resumed = walkWidthBounds(true);
    if (keep)
        shareWidthBounds(*keep);
#ifndef QT_NO_DEBUG
    if (resumed) {
        const auto bounds = walkedBounds();
        const auto spacesNow = [this]() {
            std::vector<std::pair<int, int>> list;
            if (m_widthCheckpoints) {
                for (const SpaceWidth& space : m_widthCheckpoints->spaces)
                    list.emplace_back(space.offset, space.widthBefore);
            }
            return list;
        };
        const std::vector<std::pair<int, int>> spaces = spacesNow();
        walkWidthBounds(false);
        Q_ASSERT_X(bounds == walkedBounds() && spaces == spacesNow(), "computeMinMaxWidths",
            "starting near the edit measured differently");
    }
#else
    Q_UNUSED(resumed);
#endif
    m_widthsUnchangedPrefix = std::numeric_limits<qint32>::max();
}

bool RenderText::walkWidthBounds(bool resume)
{
    m_minTextWidth = 0;
    m_maxTextWidth = 0;
    m_firstWordWidth = 0;
    m_lastWordWidth = 0;
    m_lastSpaceRunStart = -1;
    m_widthBeforeLastSpaceRun = 0;
    m_textFlags &= quint16(~PlainLatin1);
    // A line break has bounds of its own (RenderBR::computeMinMaxWidths) and never comes here.
    Q_ASSERT(!isLineBreakObject());
    if (!style())
        return false;
    // The flags and word widths are kept in locals on the way and stored at the end: the text's
    // own fields are written through this, which the compiler must assume the characters and the
    // vectors below may alias.
    quint16 flags = quint16((m_textFlags
                                & ~(HasBreakOpportunity | HasHardBreak | StartsWithSpace | EndsWithSpace
                                    | HasAdjacentSpaces | HasLineFeedOrSoftHyphen | HasDigitOrBeyondAscii))
        | UsesAdvanceCache);
    const auto usesCache = [&flags]() { return (flags & UsesAdvanceCache) != 0; };
    const RenderStyle::WhiteSpace ws = style()->whiteSpace();
    const bool keepsNewlines = preservesNewlines(ws);
    const bool wrapping = wraps(ws);
    const StyleFontData& font = style()->fontData();
    const int len = int(m_renderedText.length());
    const QChar* chars = len ? m_renderedText.implementation()->unicode() : nullptr;
    const ThaiTextKey key = breakKey();
    // Without small capitals or word spacing a cached run width is its characters' advances and
    // the letter spacing of each, so the walk adds them up itself.
    Font* const shared = font.sharedFont();
    const bool sumsAdvances = !font.wordSpacing && !(font.smallCaps() && font.smallCapsFont);
    const int letterSpacing = font.letterSpacing;
    // Word spacing follows a word only when content comes after it somewhere.
    int lastContent = -1;
    if (font.wordSpacing) {
        for (int k = len - 1; k >= 0 && lastContent < 0; --k) {
            if (chars[k] != QLatin1Char('\n') && chars[k].direction() != QChar::DirWS)
                lastContent = k;
        }
    }
    int minWidth = 0;
    int maxWidth = 0;
    int lineWidth = 0;
    int firstWordWidth = 0;
    int lastWordWidth = 0;
    bool firstWord = true;
    bool firstLine = true;

    // A long text keeps the walk's state every so many characters while the text is Latin-1
    // measured from the advance cache: there a break depends on its own character and a word's
    // width on its own characters, so the walk can take up again at the last checkpoint before
    // the first character that changed. Word spacing depends on the whole text.
    constexpr int checkpointSpacing = 128;
    const bool keepsCheckpoints = !font.wordSpacing && len >= 2 * checkpointSpacing;
    // A text this long may span lines: the line breaker reads how much of it fits on one from
    // the widths before its spaces, which the walk sums anyway. Shorter texts nearly always fit
    // whole, or span two, passed character by character at no greater cost.
    constexpr int shortestWithSpaces = 64;
    const bool keepsSpaces
        = ws == RenderStyle::NormalWhiteSpace && font.sumsCachedAdvances() && len >= shortestWithSpaces;
    if (!keepsCheckpoints && !keepsSpaces) {
        m_widthCheckpoints.reset();
    } else if (!m_widthCheckpoints || m_widthCheckpoints->font != font.sharedFont()) {
        m_widthCheckpoints = std::make_unique<WidthCheckpoints>();
        m_widthCheckpoints->font = font.sharedFont();
    }
    std::vector<WidthCheckpoint>* checkpoints = keepsCheckpoints ? &m_widthCheckpoints->entries : nullptr;
    if (!keepsCheckpoints && m_widthCheckpoints)
        m_widthCheckpoints->entries.clear();
    int lastSpaceRunStart = -1;
    int widthBeforeLastSpaceRun = 0;
    quint8 kinds = 0;
    int i = 0;
    bool resumed = false;
    if (checkpoints && resume) {
        // The walk up to a checkpoint read the characters before it and its own.
        while (!checkpoints->empty() && checkpoints->back().offset >= m_widthsUnchangedPrefix)
            checkpoints->pop_back();
        if (!checkpoints->empty()) {
            const WidthCheckpoint& at = checkpoints->back();
            i = at.offset;
            minWidth = at.minWidth;
            maxWidth = at.maxWidth;
            lineWidth = at.lineWidth;
            firstWord = at.firstWord;
            firstLine = at.firstLine;
            firstWordWidth = at.firstWordWidth;
            lastWordWidth = at.lastWordWidth;
            lastSpaceRunStart = at.lastSpaceRunStart;
            widthBeforeLastSpaceRun = at.widthBeforeLastSpaceRun;
            flags |= at.textFlags;
            if (at.textFlags & HasDigitOrBeyondAscii)
                kinds = DigitOrBeyondAscii;
            resumed = true;
        }
    } else if (checkpoints) {
        checkpoints->clear();
    }
    std::vector<SpaceWidth>* spaces = nullptr;
    if (keepsSpaces) {
        spaces = &m_widthCheckpoints->spaces;
        // The spaces before where the walk takes up again stand as they were.
        while (!spaces->empty() && spaces->back().offset >= i)
            spaces->pop_back();
        // About one character in six is a space in running text: most texts need no second allocation.
        if (!spaces->capacity())
            spaces->reserve(len / 5);
    } else if (m_widthCheckpoints) {
        std::vector<SpaceWidth>().swap(m_widthCheckpoints->spaces);
    }
    int nextCheckpoint = (checkpoints && !checkpoints->empty() ? checkpoints->back().offset : 0) + checkpointSpacing;
    bool latin = true;
    const auto keepCheckpoint = [&](int at) {
        checkpoints->push_back({at, minWidth, maxWidth, lineWidth, firstWordWidth, lastWordWidth, lastSpaceRunStart,
            widthBeforeLastSpaceRun,
            quint16((flags
                        & (HasBreakOpportunity | HasHardBreak | StartsWithSpace | HasAdjacentSpaces
                            | HasLineFeedOrSoftHyphen))
                | ((kinds & DigitOrBeyondAscii) ? HasDigitOrBeyondAscii : 0)),
            firstWord, firstLine});
        nextCheckpoint = at + checkpointSpacing;
    };
    // A space either continues a run of spaces or starts one, which the line breaker seeks back to;
    // a long text keeps the width before each of its spaces.
    const auto noteSpace = [&](int at) {
        if (at > 0 && chars[at - 1] == QLatin1Char(' ')) {
            flags |= HasAdjacentSpaces;
        } else {
            lastSpaceRunStart = at;
            widthBeforeLastSpaceRun = lineWidth;
        }
        if (spaces)
            spaces->push_back({at, lineWidth});
    };
    const QChar* const end = chars + len;

    for (; i < len; ++i) {
        // Running text is mostly words of Latin-1 characters the font has measured before, between
        // single spaces: this loop takes them as far as it can, a word at a time straight from the
        // font's first page of advances, and leaves whatever else it meets (a word with any other
        // character, a line feed, a soft hyphen) to the character walk below, from that word's start.
        const quint8* advances = sumsAdvances && usesCache() ? shared->widthPages[0] : nullptr;
        if (advances && advances[' '] != 255) {
            const int spaceWidth = advances[' '] + letterSpacing;
            // Whether the text starts or ends with a space is known before the walk gets there, and
            // the loop below keeps no checkpoint when the text is past Latin-1 already.
            if (chars[len - 1] == QLatin1Char(' '))
                flags |= EndsWithSpace;
            if (i == 0 && chars[0] == QLatin1Char(' '))
                flags |= StartsWithSpace;
            const quint16 spaceFlags = wrapping ? HasBreakOpportunity : 0;
            int checkpointAt = checkpoints && latin ? nextCheckpoint : len;
            while (i < len) {
                if (i >= checkpointAt) {
                    keepCheckpoint(i);
                    checkpointAt = nextCheckpoint;
                }
                if (chars[i] == QLatin1Char(' ')) {
                    noteSpace(i);
                    flags |= spaceFlags;
                    lineWidth += spaceWidth;
                    ++i;
                    continue;
                }
                const QChar* const start = chars + i;
                int summed = 0;
                const QChar* const p = sumMeasuredLatin1(start, end, advances, kinds, summed);
                if (p != end && *p != QLatin1Char(' '))
                    break;
                const int j = int(p - start);
                const int w = summed + j * letterSpacing;
                lineWidth += w;
                if (firstWord) {
                    firstWordWidth = w;
                    firstWord = false;
                }
                lastWordWidth = w;
                minWidth = std::max(minWidth, w);
                i += j;
                // The space that ended the word starts a run of spaces: it is taken here at once.
                if (i < len) {
                    if (i >= checkpointAt) {
                        keepCheckpoint(i);
                        checkpointAt = nextCheckpoint;
                    }
                    lastSpaceRunStart = i;
                    widthBeforeLastSpaceRun = lineWidth;
                    if (spaces)
                        spaces->push_back({i, lineWidth});
                    flags |= spaceFlags;
                    lineWidth += spaceWidth;
                    ++i;
                }
            }
            if (i >= len)
                break;
        }
        if (checkpoints && latin && i >= nextCheckpoint && usesCache())
            keepCheckpoint(i);
        const QChar c = chars[i];
        latin = latin && c.unicode() < 0x100;
        const bool space = c == QLatin1Char(' ') || (c == QLatin1Char('\n') && !keepsNewlines);
        const bool hardBreak = c == QLatin1Char('\n') && keepsNewlines;
        if ((space || hardBreak) && i == 0)
            flags |= StartsWithSpace;
        if (hardBreak)
            flags |= HasHardBreak;
        if ((space || hardBreak) && i == len - 1)
            flags |= EndsWithSpace;
        if (c.unicode() == 0xAD) {
            flags |= HasLineFeedOrSoftHyphen;
            if (i > 0)
                continue;
        }
        // The word ends before a break opportunity or a soft hyphen after its first character.
        // While the text is measured from the advance cache its advances are summed on the way,
        // which is what measuring the word afterwards would add up.
        int j = 0;
        int summed = 0;
        bool summing = sumsAdvances && usesCache();
        // A space or a newline is a break opportunity of its own: no word starts there.
        if (!space && !hardBreak) {
            if (const quint8* page = summing ? shared->widthPages[0] : nullptr) {
                // The word is summed as far as its characters are measured Latin-1; the loop
                // below goes on from there.
                const QChar* const start = chars + i;
                j = int(sumMeasuredLatin1(start, end, page, kinds, summed) - start);
            }
            for (; i + j < len; ++j) {
                const QChar cj = chars[i + j];
                const ushort u = cj.unicode();
                if (u < 0x100) {
                    if (u == ' ' || u == '\n' || (u == 0xAD && j > 0))
                        break;
                    kinds |= s_charKinds[u];
                    if (summing)
                        summed += shared->cachedAdvance(cj);
                    continue;
                }
                if (isBreakOpportunityBeyondLatin1(chars, i + j, len, key))
                    break;
                latin = false;
                if (!isSimpleChar(cj)) {
                    flags &= quint16(~UsesAdvanceCache);
                    summing = false;
                } else if (summing) {
                    summed += shared->cachedAdvance(cj);
                }
            }
        }
        if (j > 0) {
            const int w = summing ? summed + j * letterSpacing : font.runWidth(chars, len, i, j, usesCache(), 0, 0, 0);
            lineWidth += w;
            if (font.wordSpacing && lastContent >= i + j)
                lineWidth += font.wordSpacing;
            if (firstWord) {
                firstWordWidth = w;
                firstWord = false;
            }
            lastWordWidth = w;
            minWidth = std::max(minWidth, w);
            i += j - 1;
            continue;
        }
        if (c == QLatin1Char(' ')) {
            noteSpace(i);
        } else if (space || hardBreak) {
            // The only other space or hard break is a line feed.
            flags |= HasLineFeedOrSoftHyphen;
        }
        if (wrapping || hardBreak)
            flags |= HasBreakOpportunity;
        minWidth = std::max(minWidth, 0);
        if (hardBreak) {
            if (firstLine && !wrapping)
                firstWordWidth = lineWidth;
            maxWidth = std::max(maxWidth, lineWidth);
            lineWidth = 0;
            firstLine = false;
        } else if (sumsAdvances && (c == QLatin1Char(' ') || c == QLatin1Char('\n')) && usesCache()) {
            lineWidth += shared->cachedAdvance(c) + letterSpacing;
        } else {
            lineWidth += font.glyphAdvance(chars, len, i, usesCache());
        }
    }
    minWidth = std::max(minWidth, 0);
    maxWidth = std::max(maxWidth, lineWidth);
    if (!wrapping) {
        minWidth = maxWidth;
        if (ws == RenderStyle::Pre) {
            if (!(flags & HasHardBreak))
                firstWordWidth = maxWidth;
            lastWordWidth = lineWidth;
        }
    }
    m_minTextWidth = minWidth;
    m_maxTextWidth = maxWidth;
    m_firstWordWidth = firstWordWidth;
    m_lastWordWidth = lastWordWidth;
    m_lastSpaceRunStart = lastSpaceRunStart;
    m_widthBeforeLastSpaceRun = widthBeforeLastSpaceRun;
    if (kinds & DigitOrBeyondAscii)
        flags |= HasDigitOrBeyondAscii;
    if (latin && (flags & UsesAdvanceCache) && !(flags & HasLineFeedOrSoftHyphen))
        flags |= PlainLatin1;
    m_textFlags = flags;
    setFlag(WidthBoundsValid, true);
    return resumed;
}

void RenderText::collectWidthInfo(int& firstWordWidth, bool& startsWithSpace, int& lastWordWidth, bool& endsWithSpace,
    bool& hasBreakOpportunity, bool& hasHardBreak, int& firstLineWidth, int& lastLineWidth, int& minWidth,
    int& maxWidth, bool& stripLeadingSpace)
{
    if (!style())
        return;
    const RenderStyle::WhiteSpace ws = style()->whiteSpace();
    if (preservesSpaces(ws))
        stripLeadingSpace = false;
    const int len = int(m_renderedText.length());
    if (!len || (stripLeadingSpace && m_renderedText.implementation()->containsOnlyWhitespace())) {
        maxWidth = 0;
        hasHardBreak = false;
        return;
    }
    const QChar* chars = m_renderedText.implementation()->unicode();
    minWidth = m_minTextWidth;
    maxWidth = m_maxTextWidth;
    startsWithSpace = stripLeadingSpace ? false : textFlag(StartsWithSpace);
    endsWithSpace = textFlag(EndsWithSpace);
    firstWordWidth = m_firstWordWidth;
    lastWordWidth = m_lastWordWidth;
    hasBreakOpportunity = textFlag(HasBreakOpportunity);
    hasHardBreak = textFlag(HasHardBreak);
    const StyleFontData& font = style()->fontData();
    // Of the printable ASCII characters only the space is white space: most texts start with one
    // of them, answered without asking the character's direction.
    const ushort first = chars[0].unicode();
    if (stripLeadingSpace && (first == ' ' || first < 0x20 || first > 0x7E)
        && (chars[0].direction() == QChar::DirWS || (chars[0] == QLatin1Char('\n') && !preservesNewlines(ws))))
        maxWidth -= font.sharedFont()->cachedAdvance(QLatin1Char(' '));
    stripLeadingSpace = !preservesSpaces(ws) && textFlag(EndsWithSpace);
    minWidth = wraps(ws) ? std::min(minWidth, maxWidth) : maxWidth;
    if (textFlag(HasHardBreak)) {
        firstLineWidth = lastLineWidth = maxWidth;
        bool first = true;
        int start = 0;
        for (int i = 0; i <= len; ++i) {
            if (i < len && chars[i] != QLatin1Char('\n'))
                continue;
            int w = 0;
            if (i > start) {
                w = font.runWidth(chars, len, start, i - start, textFlag(UsesAdvanceCache), 0, 0, 0);
                lastLineWidth = w;
            }
            if (first && i < len) {
                firstLineWidth = w;
                first = false;
            }
            start = i + 1;
        }
        if (chars[len - 1] == QLatin1Char('\n'))
            lastLineWidth = 0;
    }
}

// Walks an offset of one string over to the other: white space against white space and other
// characters against other characters move both; white space in one string alone (collapsed, or
// added) moves that string only.
static int mapOffset(const QChar* from, int fromLength, const QChar* to, int toLength, int offset)
{
    int f = 0;
    int t = 0;
    while (f < offset && f < fromLength && t < toLength) {
        const bool fromSpace = from[f].isSpace();
        const bool toSpace = to[t].isSpace();
        if (fromSpace == toSpace) {
            ++f;
            ++t;
        } else if (fromSpace) {
            ++f;
        } else {
            ++t;
        }
    }
    return t;
}

int RenderText::domOffsetOf(int renderedOffset) const
{
    if (isLineBreakObject())
        return 0;
    const DOM::DOMString source = sourceText();
    if (source.isNull() || m_renderedText.isNull() || source.implementation() == m_renderedText.implementation())
        return renderedOffset;
    if (renderedOffset <= 0 || source.isEmpty())
        return 0;
    return mapOffset(
        m_renderedText.unicode(), int(m_renderedText.length()), source.unicode(), int(source.length()), renderedOffset);
}

int RenderText::renderedOffsetOf(int domOffset) const
{
    if (isLineBreakObject())
        return 0;
    const DOM::DOMString source = sourceText();
    if (source.isNull() || m_renderedText.isNull() || source.implementation() == m_renderedText.implementation())
        return domOffset;
    if (domOffset <= 0 || m_renderedText.isEmpty())
        return 0;
    return mapOffset(source.unicode(), int(source.length()), m_renderedText.unicode(), int(m_renderedText.length()),
        std::min(domOffset, int(source.length())));
}

// ---- RenderTextFragment ----

RenderTextFragment::RenderTextFragment(DOM::NodeImpl* node, const DOM::DOMString& text, int start, int length)
    : RenderText(node, text.substring(unsigned(std::max(start, 0)), unsigned(std::max(length, 0))))
    , m_fragmentStart(start)
    , m_fragmentLength(length)
{
}

RenderTextFragment::RenderTextFragment(DOM::NodeImpl* node, const DOM::DOMString& text)
    : RenderText(node, text)
    , m_fragmentLength(int(text.length()))
    , m_generatedText(text)
{
}

DOM::DOMString RenderTextFragment::sourceText() const
{
    DOM::DOMString data;
    if (!m_generatedText.isNull())
        data = m_generatedText;
    else if (node() && !isAnonymous())
        data = node()->nodeValue();
    if (data.isNull() || (m_fragmentStart == 0 && data.isEmpty()))
        return data;
    return data.substring(unsigned(std::max(m_fragmentStart, 0)), unsigned(std::max(m_fragmentLength, 0)));
}

void RenderTextFragment::replaceText(const DOM::DOMString& text)
{
    destroyFirstLetter();
    RenderText::replaceText(text);
}

void RenderTextFragment::detach()
{
    destroyFirstLetter();
    RenderText::detach();
}

void RenderTextFragment::destroyFirstLetter()
{
    RenderObject* letter = m_firstLetterObject;
    if (!letter)
        return;
    m_firstLetterObject = nullptr;
    RenderObject* holder = letter->parent();
    letter->detach();
    // The first-letter object goes with its letter: its block's teardown only unlinks it.
    if (holder && !holder->firstChildRenderer() && holder->style() && holder->style()->pseudoKind() == FirstLetter
        && !holder->isTextObject()) {
        if (RenderObject* p = holder->parent())
            p->detachChildLink(holder);
        holder->detach();
    }
}

// ---- Text boxes ----

InlineBox* RenderText::makeInlineBox(bool, bool)
{
    return makeInlineBoxIn(renderArena());
}

InlineBox* RenderText::makeInlineBoxIn(RenderArena* arena)
{
    if (!arena)
        return nullptr;
    InlineTextBox* box = makeTextBox(arena);
    if (!box)
        return nullptr;
    if (m_lastTextBox) {
        m_lastTextBox->setObjectNextBox(box);
        box->setObjectPrevBox(m_lastTextBox);
    } else {
        m_firstTextBox = box;
    }
    m_lastTextBox = box;
    return box;
}

InlineTextBox* RenderText::makeTextBox(RenderArena* arena)
{
    return new (arena) InlineTextBox(this);
}

void RenderText::forgetInlineBox(InlineBox* box)
{
    if (!box || !box->isTextBox())
        return;
    InlineTextBox* textBox = static_cast<InlineTextBox*>(box);
    InlineRunBox* previous = textBox->objectPrevBox();
    InlineRunBox* next = textBox->objectNextBox();
    if (textBox == m_firstTextBox)
        m_firstTextBox = static_cast<InlineTextBox*>(next);
    if (textBox == m_lastTextBox)
        m_lastTextBox = static_cast<InlineTextBox*>(previous);
    if (previous)
        previous->setObjectNextBox(next);
    if (next)
        next->setObjectPrevBox(previous);
    textBox->setObjectPrevBox(nullptr);
    textBox->setObjectNextBox(nullptr);
}

void RenderText::discardInlineBoxes()
{
    // A full line layout asks this of every text first, before any has a box.
    if (!m_firstTextBox) {
        m_lastTextBox = nullptr;
        return;
    }
    RenderArena* arena = renderArena();
    InlineTextBox* box = m_firstTextBox;
    m_firstTextBox = m_lastTextBox = nullptr;
    while (box) {
        InlineTextBox* next = static_cast<InlineTextBox*>(box->objectNextBox());
        // A box still on a line leaves it first, so that the line forgets it and goes stale.
        box->discard(arena, false);
        box = next;
    }
}

void RenderText::markInlineBoxesStale(bool fullLayout, bool)
{
    const int unchanged = m_unchangedPrefix == std::numeric_limits<qint32>::max() ? 0 : m_unchangedPrefix;
    m_unchangedPrefix = std::numeric_limits<qint32>::max();
    if (fullLayout) {
        discardInlineBoxes();
        return;
    }
    // Only an edit of the text itself says where it changed; the boxes before that stay, bar
    // the one that ends right at it (its trailing space may collapse differently now).
    for (InlineRunBox* box = m_firstTextBox; box; box = box->objectNextBox()) {
        const InlineTextBox* textBox = static_cast<const InlineTextBox*>(box);
        if (textBox->start() + textBox->length() + 1 >= unchanged)
            box->markStale();
    }
}

void RenderText::placeFromInlineBox(InlineBox* box, int start, int length, bool rightToLeft)
{
    if (!box || !box->isTextBox())
        return;
    InlineTextBox* textBox = static_cast<InlineTextBox*>(box);
    textBox->setRange(start, length);
    textBox->setRightToLeft(rightToLeft);
}

void RenderText::detach()
{
    if (renderTreeGoes()) {
        // The lines go with the tree: the boxes need not leave them.
        InlineTextBox* first = m_firstTextBox;
        m_firstTextBox = m_lastTextBox = nullptr;
        InlineRunBox::discardListWithTree(first, this);
    } else {
        discardInlineBoxes();
    }
    RenderObject::detach();
}

} // namespace orvel
