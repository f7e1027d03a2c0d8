#include "parser/html_tokenizer.h"

#include "core/dom_string_impl.h"
#include "core/local_name_ids.h"
#include "core/local_names_data.h"
#include "core/name_budget.h"
#include "core/name_id_table.h"
#include "core/xml_names.h"
#include "loader/cached_script.h"
#include "parser/entities.h"
#include "parser/preload_scanner.h"
#include "parser/token_handler.h"
#include "parser/tokenizer_environment.h"

#include <QTimerEvent>

#include <algorithm>
#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace orvel {

namespace {

const char commentStart[] = "<!--";
const char doctypeStart[] = "<!doctype";
constexpr int nameBufferLimit = 1024;
// The longest run of characters that goes into a buffer in one append.
constexpr int textRunLength = 64;

// A character of text content that needs no handling of its own (no markup, reference or white space).
inline bool isOrdinaryTextUnit(ushort u)
{
    return u > ' ' ? (u != '<' && u != '&') : (u != '\n' && u != '\r' && u != ' ' && u != '\t');
}

// A unit of the C1 range, which text takes as Windows-1252.
inline bool isC1Unit(ushort u)
{
    return u - 0x80u < 0x20u;
}

// How many units from the front of units (count of them) are plain text: above U+0020, no markup or
// reference start, not in the C1 range. Looks at whole blocks of eight only; the caller takes the unit
// that ends the count, and the tail, one at a time.
inline int plainTextUnits(const QChar* units, int count)
{
    int plain = 0;
#ifdef __SSE2__
    const __m128i lessThan = _mm_set1_epi16('<');
    const __m128i ampersand = _mm_set1_epi16('&');
    const __m128i blank = _mm_set1_epi16(' ');
    const __m128i c1Start = _mm_set1_epi16(short(0x80));
    const __m128i c1Last = _mm_set1_epi16(0x1F);
    const __m128i zero = _mm_setzero_si128();
    for (; plain + 8 <= count; plain += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + plain));
        // Saturating subtraction leaves zero exactly for the units at or below the bound.
        const __m128i low = _mm_cmpeq_epi16(_mm_subs_epu16(block, blank), zero);
        const __m128i c1 = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(block, c1Start), c1Last), zero);
        const __m128i markup = _mm_or_si128(_mm_cmpeq_epi16(block, lessThan), _mm_cmpeq_epi16(block, ampersand));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_or_si128(low, c1), markup)))
            return plain + __builtin_ctz(unsigned(mask)) / 2;
    }
#else
    Q_UNUSED(units);
    Q_UNUSED(count);
#endif
    return plain;
}
constexpr int stepsPerClockCheck = 4096;

// Windows-1252 characters for the C1 range; the five unassigned bytes stay as they are.
const ushort windows1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC,
    0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

inline quint32 remapC1(quint32 c)
{
    return (c >= 0x80 && c <= 0x9F) ? windows1252[c - 0x80] : c;
}

// Names are read into 8-bit units. A unit beyond Latin-1 cannot keep its low byte, which could be
// an ASCII letter: "\u016Fnclick" would become the event handler "onclick". It becomes an inverted
// question mark instead, which no known name holds and which makes a tag name invalid.
constexpr char wideNameUnit = char(0xBF);

// An attribute name's unit: ASCII capitals lower-cased, the rest of Latin-1 as it is.
inline char attributeNameUnit(ushort u)
{
    if (u >= 'A' && u <= 'Z')
        return char(u + 0x20);
    return u > 0xFF ? wideNameUnit : char(u);
}

// A tag name's unit: Latin-1 with bit 0x20 set, which lower-cases ASCII letters.
inline char tagNameUnit(ushort u)
{
    return u > 0xFF ? wideNameUnit : char(u | 0x20);
}

inline bool isAsciiLetter(ushort c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool isAsciiDigit(ushort c)
{
    return c >= '0' && c <= '9';
}

// How many units from the front of units (count of them) are neither first nor second.
inline int unitsBeforeEither(const QChar* units, int count, ushort first, ushort second)
{
    int length = 0;
#ifdef __SSE2__
    const __m128i a = _mm_set1_epi16(short(first));
    const __m128i b = _mm_set1_epi16(short(second));
    for (; length + 8 <= count; length += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + length));
        if (const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, a), _mm_cmpeq_epi16(block, b))))
            return length + __builtin_ctz(unsigned(mask)) / 2;
    }
#endif
    while (length < count && units[length].unicode() != first && units[length].unicode() != second)
        ++length;
    return length;
}

// A quoted value loses the line breaks it ends with.
inline int lengthWithoutFinalLineBreaks(const QChar* units, int length)
{
    while (length > 0 && (units[length - 1] == QLatin1Char('\n') || units[length - 1] == QLatin1Char('\r')))
        --length;
    return length;
}

inline bool isBlankOrLineBreak(ushort c)
{
    return c == '\t' || c == '\n' || c == '\r' || c == ' ';
}

// Elements whose end tag is forbidden keep the self-closing form; ids from 111 up behave as span.
bool endTagForbidden(quint16 id)
{
    switch (id) {
    case DOM::ID_AREA:
    case DOM::ID_BASE:
    case DOM::ID_BASEFONT:
    case DOM::ID_BR:
    case DOM::ID_COL:
    case DOM::ID_FRAME:
    case DOM::ID_HR:
    case DOM::ID_IMAGE:
    case DOM::ID_IMG:
    case DOM::ID_INPUT:
    case DOM::ID_ISINDEX:
    case DOM::ID_LINK:
    case DOM::ID_META:
    case DOM::ID_PARAM:
    case DOM::ID_SOURCE:
    case DOM::ID_WBR:
        return true;
    default:
        return false;
    }
}

DOM::NameIdTable* localNames()
{
    // The table is built once and lives as long as the process.
    static DOM::NameIdTable* const table = DOM::nameTable(DOM::NameTableKind::LocalName);
    return table;
}

// Empties a buffer and keeps its storage; most calls find it empty already.
inline void emptyBuffer(QByteArray& buffer)
{
    if (!buffer.isEmpty())
        buffer.resize(0);
}

// The fixed ids of the HTML tag and attribute names, which come first among the fixed names, up to xmlns: an
// attribute named by one of them is taken by its id.
inline bool isHtmlNameId(quint16 id)
{
    return id >= 1 && id <= DOM::ATTR_XMLNS;
}

// The fixed names of the local-name table (every HTML tag and attribute name), found straight from the
// bytes of the tokenizer's name buffer. Nearly every tag and attribute of a page is one of them; looking
// them up here spares making a string and hashing it in the table for each one. A name is only listed
// when the table's own lower-case lookup gives the same id, so both roads always agree.
class KnownNames {
public:
    // Built once, out of line: inlined, it would make every lookup save and restore the registers the
    // building takes.
    Q_NEVER_INLINE KnownNames()
    {
        // Only the fixed entries: ids of other names are recycled once their last user lets go.
        // Whichever page happens to build this list first is not charged for its lookups.
        DOM::NameBudget::Scope noBudget(nullptr);
        DOM::NameIdTable* table = localNames();
        const unsigned count = qMin(qMin(table->entryCount(), DOM::fixedLocalNameCount), unsigned(endTagOffset));
        for (unsigned id = 1; id < count; ++id) {
            DOM::DOMStringImpl* name = table->nameImplOf(quint16(id));
            if (!name || name->length() == 0 || name->length() > maxLength)
                continue;
            char text[maxLength];
            bool ascii = true;
            for (unsigned i = 0; i < name->length(); ++i) {
                const ushort u = name->unicode()[i].unicode();
                ascii = ascii && u > 0x20 && u < 0x7F && !(u >= 'A' && u <= 'Z');
                text[i] = char(u);
            }
            if (!ascii)
                continue;
            const quint16 found = table->addName(name, DOM::NameIdTable::LowerCase);
            table->derefId(found);
            if (found != id)
                continue;
            quint64 words[wordCount] = {};
            std::memcpy(words, text, name->length());
            Slot* slot = &m_slots[hash(words) & slotMask];
            while (slot->id)
                slot = slot == &m_slots[slotMask] ? &m_slots[0] : slot + 1;
            slot->id = quint16(id);
            std::memcpy(slot->words, words, sizeof words);
        }
    }

    // The fixed id of the name, or 0 when it is not one of them.
    quint16 find(const char* text, int length) const
    {
        if (length <= 0 || length > int(maxLength))
            return 0;
        quint64 words[wordCount] = {};
        std::memcpy(words, text, size_t(length));
        for (const Slot* slot = &m_slots[hash(words) & slotMask]; slot->id; slot = next(slot)) {
            if (slot->words[0] == words[0] && slot->words[1] == words[1] && slot->words[2] == words[2])
                return slot->id;
        }
        return 0;
    }

    // As find, for a name of one to eight units given as its bytes in memory order, the rest zero.
    quint16 findShort(quint64 word) const
    {
        const quint64 words[wordCount] = {word, 0, 0};
        for (const Slot* slot = &m_slots[hash(words) & slotMask]; slot->id; slot = next(slot)) {
            if (slot->words[0] == word && slot->words[1] == 0)
                return slot->id;
        }
        return 0;
    }

private:
    static constexpr unsigned maxLength = 21;
    static constexpr unsigned wordCount = 3;
    static constexpr unsigned slotMask = 2047;
    // A name is kept as its bytes padded with zeros, which no name holds: equal words are equal names.
    struct Slot {
        quint64 words[wordCount] = {};
        quint16 id = 0;
    };
    static unsigned hash(const quint64* words)
    {
        const quint64 h
            = words[0] * 0x9E3779B97F4A7C15ull ^ words[1] * 0xC2B2AE3D27D4EB4Full ^ words[2] * 0x165667B19E3779F9ull;
        return unsigned(h >> 40);
    }
    const Slot* next(const Slot* slot) const { return slot == &m_slots[slotMask] ? &m_slots[0] : slot + 1; }
    Slot m_slots[slotMask + 1];
};

const KnownNames& knownNames()
{
    static const KnownNames names;
    return names;
}

#ifdef __SSE2__
// The length of the name at the front of eight units read at once: it ends at a unit up to the space or at
// either stop. 0 when it does not end within them, is empty, or holds a unit beyond Latin-1 (which has a
// byte of its own in a name: the long road gives it).
Q_ALWAYS_INLINE int shortLatin1NameLength(__m128i block, char16_t stop, char16_t otherStop)
{
    const __m128i zero = _mm_setzero_si128();
    const __m128i ends = _mm_or_si128(_mm_cmpeq_epi16(_mm_subs_epu16(block, _mm_set1_epi16(' ')), zero),
        _mm_or_si128(_mm_cmpeq_epi16(block, _mm_set1_epi16(short(stop))),
            _mm_cmpeq_epi16(block, _mm_set1_epi16(short(otherStop)))));
    const unsigned endMask = unsigned(_mm_movemask_epi8(ends));
    if (!endMask)
        return 0;
    const int length = __builtin_ctz(endMask) / 2;
    const unsigned latin1Mask = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_srli_epi16(block, 8), zero)));
    const unsigned nameMask = (1u << (2 * length)) - 1;
    return (latin1Mask & nameMask) == nameMask ? length : 0;
}
#endif

} // namespace

HTMLTokenizer::HTMLTokenizer(TokenHandler* treeBuilder, TokenizerEnvironment* environment)
    : m_environment(environment)
    , m_treeBuilder(treeBuilder)
{
    reset();
}

HTMLTokenizer::HTMLTokenizer(TokenHandler* treeBuilder)
    : m_documentTokenizer(false)
    , m_treeBuilder(treeBuilder)
{
    reset();
}

HTMLTokenizer::~HTMLTokenizer()
{
    reset();
    delete m_preloadScanner;
    delete m_treeBuilder;
    localNames()->derefId(m_lastTagNameId);
    for (const RecentName& recent : m_recentNames) {
        if (recent.id)
            localNames()->derefId(recent.id);
    }
}

void HTMLTokenizer::reset()
{
    m_abort = false;
    while (!m_pendingScripts.isEmpty())
        m_pendingScripts.takeFirst()->removeClient(this);
    m_bufferAllocated = false;
    m_text.clear();
    m_rawText.clear();
    m_rawEnd = 0;
    if (m_sliceTimer)
        killTimer(m_sliceTimer);
    m_sliceTimer = 0;
    if (m_scriptTimer)
        killTimer(m_scriptTimer);
    m_scriptTimer = 0;
    m_token.reset();
    m_doctypeRecord.reset();
    m_scriptAccepted = false;
}

void HTMLTokenizer::begin()
{
    m_runningScripts = 0;
    m_paused = false;
    reset();
    m_bufferAllocated = true;
    m_text.reserve(254);
    // Reserved, so that emptying the buffer between names keeps its storage.
    m_name.reserve(64);
    emptyBuffer(m_name);
    m_referenceLength = 0;
    m_input.clear();
    m_pendingSpace = Space::None;
    m_discard = Discard::None;
    m_modes.skipLineFeed = false;
    m_column = 0;
    m_modes.tagStarting = false;
    m_modes.tagState = TagState::None;
    m_quote = Quote::None;
    m_modes.refState = RefState::None;
    m_refValue = 0;
    m_refDigits = false;
    m_blankSkipped = m_solidusLast = false;
    m_modes.script = m_modes.style = m_select = m_modes.xmp = m_modes.title = m_modes.plaintext = false;
    m_modes.processingInstruction = m_modes.comment = m_modes.textarea = m_backslash = false;
    m_modes.server = m_brokenServer = m_modes.doctype = m_preformatted = false;
    m_piPrevious = QChar();
    m_commentMatch = m_doctypeMatch = m_publicMatch = m_systemMatch = 0;
    m_doctypeCommentAllowed = true;
    m_doctypeCommentState = 0;
    m_charsSinceReference = 0;
    m_lineBase = 0;
    m_tagStartLine = 0;
    m_noMoreData = false;
    m_brokenComments = false;
    m_heldInput.clear();
}

void HTMLTokenizer::TokenText::reserve(int capacity)
{
    if (capacity <= m_capacity)
        return;
    std::unique_ptr<QChar[]> units(new QChar[size_t(capacity)]);
    if (m_size)
        std::memcpy(static_cast<void*>(units.get()), m_units.get(), size_t(m_size) * sizeof(QChar));
    m_units = std::move(units);
    m_capacity = capacity;
}

// ---- input, slices and the main loop ----

void HTMLTokenizer::replaceInput(const TokenizerInputString& input)
{
    m_lineBase += m_input.lineCount();
    m_input = input;
    m_input.resetLineCount();
}

void HTMLTokenizer::write(const TokenizerInputString& input, bool appendData)
{
    if (!m_bufferAllocated)
        return;
    if ((m_runningScripts > 0 && appendData) || !m_pendingScripts.isEmpty()) {
        holdInput(input, appendData);
        return;
    }
    if (m_preloadScanner && m_preloadScanner->isBusy() && appendData)
        m_preloadScanner->end();
    if (m_paused) {
        m_input.append(input);
        return;
    }
    if (!m_input.isEmpty())
        m_input.append(input);
    else
        replaceInput(input);
    if (m_sliceTimer)
        return;

    runMainLoop();

    if (m_noMoreData && m_pendingScripts.isEmpty() && !m_runningScripts && !m_sliceTimer)
        end(); // may delete this tokenizer
}

void HTMLTokenizer::runMainLoop()
{
    // The names a page brings in are charged to its document, so one page cannot fill the tables
    // every document shares.
    DOM::NameBudget::Scope names(m_treeBuilder ? m_treeBuilder->nameBudget() : nullptr);
    noteWhetherHandlerLinesMatter();
    m_sliceClock.start();
    int steps = 0;
    while (!m_input.isEmpty()) {
        if (m_abort)
            break;
        if (!m_runningScripts && m_pendingScripts.isEmpty() && ++steps > stepsPerClockCheck) {
            if (m_sliceClock.elapsed() > m_sliceLimit && m_documentTokenizer) {
                m_sliceTimer = startTimer(0, Qt::CoarseTimer);
                m_sliceLimit = 180;
                break;
            }
            steps = 0;
        }

        const QChar c = *m_input.current();
        // Markup and text, nearly every turn: none of the modes below is set.
        if (!m_modes.any())
            goto markupOrText;
        if (m_modes.skipLineFeed) {
            m_modes.skipLineFeed = false;
            if (c == QLatin1Char('\n')) {
                m_input.advance();
                continue;
            }
        }
        if (m_modes.refState != RefState::None) {
            scanCharacterReference();
        } else if (m_modes.plaintext) {
            scanPlainText();
        } else if (inRawTextElement()) {
            scanRawText();
        } else if (m_modes.comment) {
            scanComment();
        } else if (m_modes.doctype) {
            scanDoctype();
        } else if (m_modes.server) {
            scanServerBlock();
        } else if (m_modes.processingInstruction) {
            scanProcessingInstruction();
        } else if (m_modes.tagState != TagState::None) {
            scanTag();
        } else if (m_modes.tagStarting) {
            m_modes.tagStarting = false;
            const ushort u = c.unicode();
            if (u == '!') {
                m_commentMatch = 1;
                m_doctypeMatch = 1;
                startTag();
            } else if (u == '%' && !m_brokenServer) {
                m_modes.server = true;
                m_quote = Quote::None;
                scanServerBlock();
            } else if (u == '?') {
                m_modes.processingInstruction = true;
                m_quote = Quote::None;
                m_piPrevious = QChar();
                scanProcessingInstruction();
            } else if (u == '/' || isAsciiLetter(u)) {
                startTag();
            } else {
                if (m_pendingSpace != Space::None)
                    flushPendingSpace();
                m_text += QLatin1Char('<');
            }
        } else {
        markupOrText:
            const bool escaped = m_input.isEscaped();
            const ushort u = c.unicode();
            if (u == '<' && !escaped) {
                m_tagStartLine = m_lineBase + m_input.lineCount();
                m_input.advance();
                m_discard = Discard::None;
                m_modes.tagStarting = true;
                // What follows "<" is nearly always a tag name or "/": the tag starts here, as it would on
                // the next turn of the loop.
                if (m_input.runLength()) {
                    const ushort next = m_input.current()->unicode();
                    if (next == '/' || isAsciiLetter(next)) {
                        m_modes.tagStarting = false;
                        startTag();
                    }
                }
            } else if (u == '&' && !escaped) {
                m_input.advance();
                if (m_pendingSpace != Space::None)
                    flushPendingSpace();
                m_discard = Discard::None;
                startCharacterReference(false);
            } else if (u == '\n' || u == '\r' || u == ' ' || u == '\t') {
                // A run of blanks (the indentation of the markup, mostly) is taken here, each unit as a turn
                // of its own would take it: nothing a blank does changes which branch the next unit takes.
                // A carriage return ends the run, as the line feed after it is skipped on the next turn.
                // What the blanks flush collects here and goes into the text in one append after the run, in
                // plain units: an array of QChar would be cleared on every run.
                char16_t written[textRunLength];
                int used = 0;
                const auto flushInto = [&] {
                    if (used > textRunLength - 8) {
                        m_text.append(reinterpret_cast<const QChar*>(written), used);
                        used = 0;
                    }
                    used += pendingSpaceUnits(written + used);
                };
                ushort blank = u;
                for (;;) {
                    if (blank == '\n' || blank == '\r') {
                        if (m_discard == Discard::OneLineFeed) {
                            m_discard = Discard::None;
                        } else if (m_discard != Discard::All) {
                            m_discard = Discard::None;
                            if (m_pendingSpace != Space::None && !m_select)
                                flushInto();
                            m_pendingSpace = Space::LineFeed;
                        }
                        if (blank == '\r') {
                            m_modes.skipLineFeed = true;
                            m_input.advance();
                            break;
                        }
                    } else if (m_discard == Discard::OneSpace) {
                        m_discard = Discard::None;
                    } else if (m_discard != Discard::All) {
                        m_discard = Discard::None;
                        if (!m_select) {
                            if (m_pendingSpace != Space::None)
                                flushInto();
                            m_pendingSpace = blank == ' ' ? Space::Space : Space::Tab;
                        } else if (m_pendingSpace == Space::None) {
                            m_pendingSpace = Space::Space;
                        }
                    }
                    m_input.advance();
                    if (m_input.isEmpty())
                        break;
                    blank = m_input.current()->unicode();
                    if (blank != ' ' && blank != '\t' && blank != '\n')
                        break;
                }
                if (used)
                    m_text.append(reinterpret_cast<const QChar*>(written), used);
            } else {
                if (m_pendingSpace != Space::None)
                    flushPendingSpace();
                m_discard = Discard::None;
                const int available = m_input.runLength();
                if (!available) {
                    // A pushed-back unit (a markup character taken as plain data) goes on its own.
                    if (m_preformatted)
                        ++m_column;
                    m_text += QChar(ushort(remapC1(u)));
                    m_input.advance();
                    continue;
                }
                takeTextRun(available);
            }
        }
    }
}

void HTMLTokenizer::writeTextChar(QChar c)
{
    m_text += QChar(ushort(remapC1(c.unicode())));
}

void HTMLTokenizer::takeTextRun(int available)
{
    // The run of ordinary units that starts here goes into the text in one append, straight from the
    // current piece of input: each of them would take the ordinary branch of the main loop on its own
    // turn. A blank between words joins the run when an ordinary unit follows it; one before anything
    // else is taken and left pending, as the blank branch would leave it. The run ends with the piece;
    // what follows is taken up by the next turn, to the same effect.
    const QChar* const units = m_input.current();
    bool remap = isC1Unit(units[0].unicode());
    int taken = 1;
    int blanks = 0;
    bool blankPending = false;
    for (;;) {
        // Most units of a run are none of those that need a look: they are passed over eight at a time.
        taken += plainTextUnits(units + taken, available - taken);
        if (taken >= available)
            break;
        const ushort next = units[taken].unicode();
        if (next == ' ' && !m_select) {
            if (taken + 1 == available)
                break;
            const ushort after = units[taken + 1].unicode();
            if (!isOrdinaryTextUnit(after)) {
                blankPending = true;
                break;
            }
            remap = remap || isC1Unit(after);
            ++blanks;
            taken += 2;
            continue;
        }
        if (!isOrdinaryTextUnit(next))
            break;
        remap = remap || isC1Unit(next);
        ++taken;
    }
    // Blanks always count towards the tab column; other units only in preformatted text.
    m_column += m_preformatted ? taken : blanks;
    if (!remap) {
        m_text.append(units, taken);
    } else {
        QChar* const out = m_text.grow(taken);
        for (int i = 0; i < taken; ++i)
            out[i] = QChar(ushort(remapC1(units[i].unicode())));
    }
    if (blankPending) {
        m_pendingSpace = Space::Space;
        ++taken;
    }
    m_input.skipRun(taken);
}

void HTMLTokenizer::timerEvent(QTimerEvent* event)
{
    if (event->timerId() == m_sliceTimer) {
        killTimer(m_sliceTimer);
        m_sliceTimer = 0;
        write(TokenizerInputString(), true); // may delete this tokenizer
        return;
    }
    if (event->timerId() == m_scriptTimer) {
        if (m_environment && m_environment->hasLayoutPending())
            return;
        killTimer(m_scriptTimer);
        m_scriptTimer = 0;
        notifyFinished(nullptr);
    }
}

void HTMLTokenizer::finish()
{
    for (;;) {
        QString text;
        if (inRawTextElement() && firstEndTagInRawText() >= 0) {
            // A comment opened in the content hid the element's end tag and never closed; ending the
            // element there and reading what follows as markup again keeps the rest of the page.
            text = endRawTextAtFirstEndTag();
        } else if ((m_modes.title || m_modes.server || (m_modes.comment && !inRawTextElement()))
            && !m_rawText.isEmpty()) {
            if (m_modes.comment) {
                m_brokenComments = true;
                const int gt = m_rawText.indexOf(QLatin1Char('>'));
                text = gt < 0 ? m_rawText : m_rawText.mid(gt + 1);
            } else if (m_modes.server) {
                m_brokenServer = true;
                text = QLatin1Char('<') + m_rawText;
            } else {
                text = m_rawText;
            }
            m_rawText.clear();
            m_rawEnd = 0;
            m_modes.title = m_modes.server = m_modes.comment = false;
        } else {
            break;
        }
        if (!text.isEmpty())
            write(TokenizerInputString(text), true);
    }
    m_noMoreData = true;
    if (m_pendingScripts.isEmpty() && !m_runningScripts && !m_paused && !m_sliceTimer)
        end(); // may delete this tokenizer
}

void HTMLTokenizer::end()
{
    noteWhetherHandlerLinesMatter();
    if (m_bufferAllocated) {
        if (m_modes.refState != RefState::None) {
            finishCharacterReference(nullptr);
            // The reference's character waits in the input.
            while (!m_input.isEmpty()) {
                if (m_modes.textarea || m_modes.xmp || m_modes.title)
                    m_rawText += *m_input.current();
                else if (m_modes.tagState == TagState::None && !inRawTextElement() && !m_modes.comment)
                    writeTextChar(*m_input.current());
                m_input.advance();
            }
        }
        if (inRawTextElement()) {
            // An element left open keeps what it holds up to the end of the data as its text. A script cut
            // off like this is not run.
            if (m_rawEnd)
                m_rawText.truncate(m_rawEnd - 1);
            m_rawEnd = 0;
            m_modes.comment = false;
            if (m_modes.script)
                m_scriptAccepted = false;
            closeRawTextElement();
        }
        if (m_modes.tagStarting) {
            // A "<" that the data ended right after starts no tag: it is text.
            m_modes.tagStarting = false;
            if (m_pendingSpace != Space::None)
                flushPendingSpace();
            m_text += QLatin1Char('<');
        }
        if (m_modes.tagState == TagState::None)
            emitToken();
        m_bufferAllocated = false;
        m_text.clear();
        m_rawText.clear();
        m_rawEnd = 0;
    }
    m_treeBuilder->endOfData();
    emit finishedParsing();
}

// ---- tokens and white space ----

void HTMLTokenizer::noteWhetherHandlerLinesMatter()
{
    // The line goes to the script environment twice a token, which added up to a good part of a
    // long page's parse with scripts off, where no listener is ever made from an attribute. Asked
    // once for each run of the loop instead: scripting is switched between runs, not inside one.
    m_reportsHandlerLines = m_environment && m_environment->scriptingEnabled();
}

void HTMLTokenizer::emitToken()
{
    if (m_reportsHandlerLines)
        m_environment->setEventHandlerLineNumber(m_tagStartLine);
    if (!m_text.isEmpty()) {
        if (m_token.text)
            m_token.text->deref();
        m_token.text = DOM::DOMStringImpl::create(m_text.unicode(), unsigned(m_text.length()));
        m_token.text->ref();
        if (m_token.id != tokenComment)
            m_token.id = tokenText;
    } else if (m_token.id == 0) {
        m_token.reset();
        if (m_reportsHandlerLines)
            m_environment->setEventHandlerLineNumber(m_lineBase + m_input.lineCount());
        return;
    }
    m_text.clear();

    ++m_runningScripts;
    m_treeBuilder->handleToken(&m_token);
    --m_runningScripts;

    if (m_token.selfClosing && m_token.id != tokenText && m_treeBuilder->inBody() && m_treeBuilder->inlineSeen()
        && !m_treeBuilder->inSelect())
        m_discard = Discard::None;
    m_token.reset();
    if (m_reportsHandlerLines)
        m_environment->setEventHandlerLineNumber(0);
}

void HTMLTokenizer::flushPendingSpace()
{
    if (m_select && !m_modes.comment && !m_modes.script) {
        m_text += QLatin1Char(' ');
    } else {
        switch (m_pendingSpace) {
        case Space::Space:
            m_text += QLatin1Char(' ');
            ++m_column;
            break;
        case Space::Tab: {
            const int n = 8 - m_column % 8;
            if (m_modes.textarea || m_modes.script)
                m_text += QLatin1Char('\t');
            else
                std::fill_n(m_text.grow(n), n, QChar(QLatin1Char(' ')));
            m_column += n;
            break;
        }
        case Space::LineFeed:
            m_text += QLatin1Char('\n');
            m_column = 0;
            break;
        case Space::None:
            break;
        }
    }
    m_pendingSpace = Space::None;
}

int HTMLTokenizer::pendingSpaceUnits(char16_t* out)
{
    int written = 0;
    switch (m_pendingSpace) {
    case Space::Space:
        out[written++] = u' ';
        ++m_column;
        break;
    case Space::Tab: {
        const int n = 8 - m_column % 8;
        if (m_modes.textarea || m_modes.script) {
            out[written++] = u'\t';
        } else {
            while (written < n)
                out[written++] = u' ';
        }
        m_column += n;
        break;
    }
    case Space::LineFeed:
        out[written++] = u'\n';
        m_column = 0;
        break;
    case Space::None:
        break;
    }
    m_pendingSpace = Space::None;
    return written;
}

void HTMLTokenizer::copyListingText(const QString& text)
{
    const bool savedPreformatted = m_preformatted;
    if (!m_modes.style)
        m_preformatted = true;
    m_column = 0;
    bool skipLineFeed = false;
    const QChar* const units = text.unicode();
    const int length = text.length();
    for (int i = 0; i < length; ++i) {
        const QChar c = units[i];
        const ushort u = c.unicode();
        if (skipLineFeed) {
            skipLineFeed = false;
            if (u == '\n')
                continue;
        }
        if (u == '\n' || u == '\r') {
            if (m_discard == Discard::OneLineFeed) {
                m_discard = Discard::None;
            } else {
                if (m_pendingSpace != Space::None)
                    flushPendingSpace();
                if (m_modes.textarea) {
                    m_text += c;
                    ++m_column;
                } else {
                    m_pendingSpace = Space::LineFeed;
                }
            }
            if (u == '\r')
                skipLineFeed = true;
        } else if (u == ' ' || u == '\t') {
            if (m_pendingSpace != Space::None)
                flushPendingSpace();
            m_pendingSpace = u == ' ' ? Space::Space : Space::Tab;
        } else {
            // The units up to the next blank or line break go on in one piece.
            int end = i + 1;
            while (end < length && !isBlankOrLineBreak(units[end].unicode()))
                ++end;
            m_discard = Discard::None;
            if (m_pendingSpace != Space::None)
                flushPendingSpace();
            m_column += end - i;
            m_text.append(units + i, end - i);
            i = end - 1;
        }
    }
    if (m_pendingSpace == Space::Space || m_pendingSpace == Space::Tab)
        flushPendingSpace();
    m_pendingSpace = Space::None;
    m_column = 0;
    m_preformatted = savedPreformatted;
}

// ---- tags ----

void HTMLTokenizer::startTag()
{
    if (m_pendingSpace != Space::None) {
        if (m_select)
            m_pendingSpace = Space::None;
        else
            flushPendingSpace();
    }
    m_discard = Discard::None;
    emitToken();
    emptyBuffer(m_name);
    m_modes.tagState = TagState::TagName;
    scanTag();
}

bool HTMLTokenizer::tagGoesOnIn(TagState state) const
{
    return m_modes.tagState == state && !m_input.isEmpty() && m_modes.refState == RefState::None;
}

void HTMLTokenizer::scanTag()
{
    // A state the tag moves on to with the unit at hand is taken up right here, at its label, where the
    // usual next state comes: through the switch at the top, every change of state would be an indirect
    // jump to another place than the last one, which the processor seldom predicts.
    while (!m_input.isEmpty() && m_modes.tagState != TagState::None && m_modes.refState == RefState::None) {
        ushort u = m_input.current()->unicode();
        switch (m_modes.tagState) {
        case TagState::None:
            return;
        case TagState::TagName:
            scanTagName();
            if (m_modes.comment || m_modes.doctype)
                return;
            if (!tagGoesOnIn(TagState::SearchAttribute))
                break;
            [[fallthrough]];
        case TagState::SearchAttribute:
        searchAttribute:
            u = m_input.current()->unicode();
            if (u <= 0x20 || u == '/') {
                // A solidus between attributes is a blank, except right before the end of the tag, where it
                // marks the tag self-closing.
                m_blankSkipped = true;
                m_solidusLast = u == '/';
                m_input.advance();
                break;
            }
            if (u == '>' && m_solidusLast)
                m_token.selfClosing = true;
            m_solidusLast = false;
            if (u == '<' || u == '>') {
                m_modes.tagState = TagState::SearchEnd;
            } else if ((u == '"' || u == '\'') && m_blankSkipped) {
                m_modes.tagState = TagState::SearchValue;
                m_attributeId = 0;
                m_attributeName = DOM::DOMString("");
            } else {
                m_modes.tagState = TagState::AttributeName;
            }
            m_blankSkipped = false;
            emptyBuffer(m_name);
            if (tagGoesOnIn(TagState::SearchEnd))
                goto searchEnd;
            if (!tagGoesOnIn(TagState::AttributeName))
                break;
            [[fallthrough]];
        case TagState::AttributeName:
            u = m_input.current()->unicode();
            if (m_name.size() >= nameBufferLimit) {
                m_attributeName = DOM::DOMString(m_name.constData(), unsigned(m_name.size()));
                m_attributeId = 0;
                m_modes.tagState = TagState::SearchEqual;
                goto attributeNameDone;
            }
            if (u <= 0x20 || u == '=' || u == '>') {
                if (takeKnownAttributeName(m_name.constData(), m_name.size()))
                    goto attributeNameDone;
                DOM::DOMString name(m_name.constData(), unsigned(m_name.size()));
                const quint16 found = localNames()->addName(name, DOM::NameIdTable::LowerCase);
                quint16 id = isHtmlNameId(found) ? found : 0;
                if (!id && found && found != DOM::NameIdTable::noId
                    && isRecentNameCandidate(m_name.constData(), m_name.size())) {
                    // Without a prefix the name's id is all the token needs, as splitting the name would give
                    // the same; the reference addName took stays with the list of recent names.
                    rememberAttributeName(m_name.constData(), m_name.size(), found);
                    id = found;
                } else {
                    localNames()->derefId(found);
                }
                if (!id && u == '>' && m_name.endsWith('/')) {
                    m_token.selfClosing = true;
                    if (m_name.size() > 1) {
                        DOM::DOMString stripped(m_name.constData(), unsigned(m_name.size() - 1));
                        quint16 strippedId = localNames()->addName(stripped, DOM::NameIdTable::LowerCase);
                        localNames()->derefId(strippedId);
                        if (isHtmlNameId(strippedId))
                            id = strippedId;
                    }
                }
                m_attributeName = id ? DOM::DOMString() : name;
                m_attributeId = id;
                m_modes.tagState = TagState::SearchEqual;
                m_blankSkipped = false;
                goto attributeNameDone;
            }
            if (m_name.isEmpty() && takeShortKnownAttributeName())
                goto attributeNameDone;
            {
                // The rest of the name up to its end, the buffer's limit or the end of this input.
                char run[textRunLength];
                int length = 0;
                if (const int available = m_input.runLength()) {
                    // Straight from the input, then past the units taken in one step.
                    const int limit = std::min({available, textRunLength, nameBufferLimit - m_name.size()});
                    const QChar* const start = m_input.current();
                    ushort next = u;
                    for (;;) {
                        run[length++] = attributeNameUnit(next);
                        if (length == limit)
                            break;
                        next = start[length].unicode();
                        if (next <= 0x20 || next == '=' || next == '>')
                            break;
                    }
                    m_input.skipRun(length);
                    if (m_name.isEmpty() && length < available && (next <= 0x20 || next == '=' || next == '>')) {
                        // The whole name lay in this run, as nearly every name does: a known one is looked
                        // up from here and the name's end is taken up at once.
                        if (takeKnownAttributeName(run, length))
                            goto attributeNameDone;
                    }
                    m_name.append(run, length);
                    break;
                }
                ushort next = u;
                for (;;) {
                    run[length++] = attributeNameUnit(next);
                    m_input.advance();
                    if (length == textRunLength || m_name.size() + length >= nameBufferLimit || m_input.isEmpty())
                        break;
                    next = m_input.current()->unicode();
                    if (next <= 0x20 || next == '=' || next == '>')
                        break;
                }
                m_name.append(run, length);
            }
            break;
        attributeNameDone:
            if (!tagGoesOnIn(TagState::SearchEqual))
                break;
            [[fallthrough]];
        case TagState::SearchEqual:
            u = m_input.current()->unicode();
            if (u <= 0x20) {
                m_blankSkipped = true;
                m_input.advance();
                break;
            }
            if (u == '=') {
                m_input.advance();
                m_modes.tagState = TagState::SearchValue;
            } else {
                m_text.clear();
                addAttribute();
                m_modes.tagState = TagState::SearchAttribute;
                if ((u == '"' || u == '\'') && m_blankSkipped) {
                    // A quoted text after the name without "=": read and dropped.
                    m_modes.tagState = TagState::SearchValue;
                    m_attributeId = 0;
                    m_attributeName = DOM::DOMString("");
                }
            }
            m_blankSkipped = false;
            if (tagGoesOnIn(TagState::SearchAttribute))
                goto searchAttribute;
            if (!tagGoesOnIn(TagState::SearchValue))
                break;
            [[fallthrough]];
        case TagState::SearchValue:
            u = m_input.current()->unicode();
            if (u <= 0x20) {
                m_input.advance();
                break;
            }
            if (u == '"' || u == '\'') {
                m_quote = u == '"' ? Quote::Double : Quote::Single;
                m_input.advance();
                m_modes.tagState = TagState::QuotedValue;
            } else {
                m_modes.tagState = TagState::UnquotedValue;
                goto unquotedValue;
            }
            if (!tagGoesOnIn(TagState::QuotedValue))
                break;
            [[fallthrough]];
        case TagState::QuotedValue:
            u = m_input.current()->unicode();
            if (!m_input.isEscaped() && u < '(') {
                if (u == '&') {
                    m_input.advance();
                    startCharacterReference(false);
                    return;
                }
                if ((u == '"' && m_quote == Quote::Double) || (u == '\'' && m_quote == Quote::Single)) {
                    m_text.truncate(lengthWithoutFinalLineBreaks(m_text.unicode(), m_text.length()));
                    addAttribute();
                    m_modes.tagState = TagState::SearchAttribute;
                    m_quote = Quote::None;
                    m_input.advance();
                    break;
                }
            }
            {
                // The value up to its closing quote or next reference, in one append.
                const ushort quote = m_quote == Quote::Double ? '"' : '\'';
                if (const int available = m_input.runLength()) {
                    // Straight from the input: the unit at hand is no stopper.
                    const QChar* const start = m_input.current();
                    const int length = 1 + unitsBeforeEither(start + 1, available - 1, quote, '&');
                    if (m_text.isEmpty() && length < available && start[length].unicode() == quote) {
                        // The whole value lies in this piece, as nearly every value does: it is made
                        // from here, without the text buffer, and the closing quote is taken with it.
                        addAttributeValue(start, lengthWithoutFinalLineBreaks(start, length));
                        m_modes.tagState = TagState::SearchAttribute;
                        m_quote = Quote::None;
                        m_input.advanceRun(length + 1);
                        if (tagGoesOnIn(TagState::SearchAttribute))
                            goto searchAttribute;
                        break;
                    }
                    m_text.append(start, length);
                    m_input.advanceRun(length);
                    break;
                }
                QChar run[textRunLength];
                int length = 0;
                ushort next = u;
                for (;;) {
                    run[length++] = QChar(next);
                    m_input.advance();
                    if (length == textRunLength || m_input.isEmpty() || m_input.isEscaped())
                        break;
                    next = m_input.current()->unicode();
                    if (next == '&' || next == quote)
                        break;
                }
                m_text.append(run, length);
            }
            break;
        case TagState::UnquotedValue:
        unquotedValue:
            if (m_input.isEmpty() || m_modes.refState != RefState::None)
                break;
            u = m_input.current()->unicode();
            if (!m_input.isEscaped() && u < '?') {
                if (u == '&') {
                    m_input.advance();
                    startCharacterReference(false);
                    return;
                }
                if (u <= 0x20 || u == '>' || u == '<' || u == '\'' || u == '"') {
                    addAttribute();
                    m_modes.tagState = TagState::SearchAttribute;
                    break;
                }
            }
            m_text += QChar(u);
            m_input.advance();
            break;
        case TagState::SearchEnd:
        searchEnd:
            tagEnded();
            return;
        }
    }
}

bool HTMLTokenizer::takeKnownAttributeName(const char* name, int length)
{
    quint16 known = knownNames().find(name, length);
    if (!isHtmlNameId(known)) {
        known = recentAttributeName(name, length);
        if (!known)
            return false;
    }
    takeAttributeId(known);
    return true;
}

bool HTMLTokenizer::takeShortKnownAttributeName()
{
#ifdef __SSE2__
    if (m_input.runLength() < 8)
        return false;
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_input.current()));
    const int length = shortLatin1NameLength(block, '=', '>');
    if (!length)
        return false;
    const __m128i zero = _mm_setzero_si128();
    // The name's bytes as attributeNameUnit makes them: capitals lower-cased, past its end zero.
    const __m128i capitals
        = _mm_cmpeq_epi16(_mm_subs_epu16(_mm_sub_epi16(block, _mm_set1_epi16('A')), _mm_set1_epi16(25)), zero);
    const __m128i lowered = _mm_add_epi16(block, _mm_and_si128(capitals, _mm_set1_epi16(0x20)));
    const __m128i bytes = _mm_packus_epi16(lowered, zero);
    const quint64 word = quint64(_mm_cvtsi128_si64(bytes)) & ((quint64(1) << (8 * length)) - 1);
    const quint16 known = knownNames().findShort(word);
    if (!isHtmlNameId(known))
        return false;
    m_input.skipRun(length);
    takeAttributeId(known);
    return true;
#else
    return false;
#endif
}

bool HTMLTokenizer::isRecentNameCandidate(const char* name, int length)
{
    // A prefixed name needs its prefix split off, and a final slash may make the tag self-closing: both
    // take the long road every time.
    return length > 0 && length <= int(recentNameLength) && name[length - 1] != '/'
        && !std::memchr(name, ':', size_t(length));
}

quint16 HTMLTokenizer::recentAttributeName(const char* name, int length) const
{
    for (const RecentName& recent : m_recentNames) {
        if (recent.id && recent.length == length && std::memcmp(recent.text, name, size_t(length)) == 0)
            return recent.id;
    }
    return 0;
}

void HTMLTokenizer::rememberAttributeName(const char* name, int length, quint16 id)
{
    RecentName& slot = m_recentNames[m_nextRecentName];
    m_nextRecentName = (m_nextRecentName + 1) % recentNameCount;
    if (slot.id)
        localNames()->derefId(slot.id);
    slot.id = id;
    slot.length = quint8(length);
    std::memcpy(slot.text, name, size_t(length));
}

void HTMLTokenizer::addAttribute()
{
    // Copied straight out of the text buffer: a QString copy would share the buffer and make the reset
    // below allocate a new one.
    addAttributeValue(m_text.unicode(), m_text.length());
    m_text.clear();
}

void HTMLTokenizer::addAttributeValue(const QChar* units, int length)
{
    const QChar idUnit(m_attributeId);
    const DOM::DOMString value(DOM::DOMStringImpl::create(units, unsigned(length)));
    m_token.addAttribute(nullptr, &idUnit, m_attributeName, value);
}

void HTMLTokenizer::scanTagName()
{
    const QChar c = *m_input.current();
    const ushort u = c.unicode();
    if (m_commentMatch > 0) {
        if (m_commentMatch < 4 && u == uchar(commentStart[m_commentMatch])) {
            ++m_commentMatch;
            if (m_commentMatch == 2)
                ++m_doctypeMatch;
            else
                m_doctypeMatch = 0;
            m_input.advance();
            if (m_commentMatch == 4) {
                m_text.clear();
                emptyBuffer(m_name);
                m_modes.tagState = TagState::None;
                m_commentMatch = 0;
                m_modes.comment = true;
                return;
            }
            m_name.append(char(u));
            return;
        }
        m_commentMatch = 0;
    }
    if (m_doctypeMatch > 0) {
        const ushort lower = (u >= 'A' && u <= 'Z') ? u + 0x20 : u;
        if (m_doctypeMatch < 9 && lower == uchar(doctypeStart[m_doctypeMatch])) {
            ++m_doctypeMatch;
            m_name.append(char(lower));
            m_input.advance();
            if (m_doctypeMatch == 9) {
                m_modes.tagState = TagState::None;
                m_doctypeMatch = 0;
                emptyBuffer(m_name);
                m_doctypeCommentAllowed = true;
                m_doctypeCommentState = 0;
                m_publicMatch = m_systemMatch = 0;
                m_doctypeRecord.reset();
                m_modes.doctype = true;
            }
            return;
        }
        m_doctypeMatch = 0;
    }

    if (m_name.isEmpty() && takeShortKnownTagName())
        return;

    bool ended = false;
    char run[textRunLength];
    int filled = 0;
    const char* name = nullptr;
    int length = 0;
    // Straight from the input while the name lies in one piece of it.
    while (const int available = std::min(m_input.runLength(), nameBufferLimit - m_name.size())) {
        const QChar* const start = m_input.current();
        const int limit = std::min(available, textRunLength);
        while (filled < limit) {
            const ushort n = start[filled].unicode();
            if (n <= 0x20 || n == '>' || (n == '/' && m_name.size() + filled > 0)) {
                ended = true;
                break;
            }
            run[filled++] = tagNameUnit(n);
        }
        m_input.skipRun(filled);
        if (ended && m_name.isEmpty()) {
            // The whole name lay in this run, as nearly every name does: it is looked up from here.
            name = run;
            length = filled;
            break;
        }
        m_name.append(run, filled);
        const bool full = filled == limit;
        filled = 0;
        if (ended || !full)
            break;
    }
    if (!name) {
        while (!ended && !m_input.isEmpty() && m_name.size() + filled < nameBufferLimit) {
            const ushort n = m_input.current()->unicode();
            if (n <= 0x20 || n == '>' || (n == '/' && m_name.size() + filled > 0)) {
                ended = true;
                break;
            }
            run[filled++] = tagNameUnit(n);
            m_input.advance();
            if (filled == textRunLength) {
                m_name.append(run, filled);
                filled = 0;
            }
        }
        m_name.append(run, filled);
        if (!ended && m_name.size() < nameBufferLimit)
            return; // the name goes on in the next piece of input
        name = m_name.constData();
        length = m_name.size();
    }

    bool endTag = false;
    if (length > 0 && name[0] == '/') {
        endTag = true;
        ++name;
        --length;
    }
    if (length > 1 && name[length - 1] == '/') {
        --length;
        if (!m_input.isEmpty() && *m_input.current() == QLatin1Char('>'))
            m_token.selfClosing = true;
    }
    if (const quint16 known = knownNames().find(name, length)) {
        m_token.id = endTag ? known + endTagOffset : known;
        holdTagNameId(known);
    } else if (length > 0) {
        const DOM::DOMString nameString(name, unsigned(length));
        if (DOM::isValidQualifiedName(nameString) && !DOM::isMalformedQualifiedName(nameString)) {
            quint16 id = localNames()->addName(nameString, DOM::NameIdTable::LowerCase);
            if (id >= endTagOffset && id != DOM::NameIdTable::noId) {
                // Ids that would collide with the end-tag offset cannot travel in a token.
                localNames()->derefId(id);
                id = DOM::NameIdTable::noId;
            }
            if (id == DOM::NameIdTable::noId)
                m_token.id = tokenUnnamedTag;
            else if (id)
                m_token.id = endTag ? id + endTagOffset : id;
            localNames()->derefId(m_lastTagNameId);
            m_lastTagNameId = id;
        }
    }
    m_text.clear();
    emptyBuffer(m_name);
    m_blankSkipped = m_solidusLast = false;
    m_modes.tagState = TagState::SearchAttribute;
}

void HTMLTokenizer::holdTagNameId(quint16 id)
{
    // An element's end tag nearly always follows its start tag with nothing in between: the name is
    // held already.
    if (id == m_lastTagNameId)
        return;
    localNames()->refId(id);
    localNames()->derefId(m_lastTagNameId);
    m_lastTagNameId = id;
}

bool HTMLTokenizer::takeShortKnownTagName()
{
#ifdef __SSE2__
    // Eight units past the solidus of an end tag are read at once; the piece has to hold them.
    if (m_input.runLength() < 10)
        return false;
    const QChar* const start = m_input.current();
    const bool endTag = start[0].unicode() == '/';
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(start + (endTag ? 1 : 0)));
    const int length = shortLatin1NameLength(block, '>', '/');
    if (!length)
        return false;
    const __m128i zero = _mm_setzero_si128();
    // The name's bytes as tagNameUnit makes them, past its end zero.
    const __m128i bytes = _mm_or_si128(_mm_packus_epi16(block, zero), _mm_set1_epi8(0x20));
    const quint64 word = quint64(_mm_cvtsi128_si64(bytes)) & ((quint64(1) << (8 * length)) - 1);
    const quint16 known = knownNames().findShort(word);
    if (!known)
        return false;
    m_input.skipRun(length + (endTag ? 1 : 0));
    m_token.id = endTag ? known + endTagOffset : known;
    holdTagNameId(known);
    m_text.clear();
    m_blankSkipped = m_solidusLast = false;
    m_modes.tagState = TagState::SearchAttribute;
    return true;
#else
    return false;
#endif
}

void HTMLTokenizer::tagEnded()
{
    const bool gt = *m_input.current() == QLatin1Char('>');
    m_commentMatch = 0;
    m_modes.tagState = TagState::None;
    m_quote = Quote::None;
    if (gt)
        m_input.advance();
    if (m_token.id == 0) {
        m_token.reset();
        return;
    }
    const bool endTag = m_token.isEndTag();
    const quint16 id = endTag ? m_token.id - endTagOffset : m_token.id;
    const bool scriptStart = !endTag && id == DOM::ID_SCRIPT;
    // The self-closing forms of noscript, noembed and noframes keep their flag: the tree builder makes no
    // element for them, where an opened one would skip everything up to an end tag that never comes.
    const bool emptyAlternative = id == DOM::ID_NOSCRIPT || id == DOM::ID_NOEMBED || id == DOM::ID_NOFRAMES;
    if (!endTag && !scriptStart && !emptyAlternative && m_token.selfClosing) {
        const bool forbidden = id == tokenUnnamedTag ? false : (id > DOM::ID_COMMENT ? false : endTagForbidden(id));
        if (!forbidden && !m_xhtmlMode)
            m_token.selfClosing = false;
    }
    const bool opening = !endTag && !m_token.selfClosing;

    DOM::NodeImpl* previousScript = nullptr;
    if (scriptStart) {
        previousScript = m_treeBuilder->currentScriptElement();
        m_scriptSource = QString();
        m_scriptCharset = QString();
        if (m_token.attributes && m_environment && m_environment->scriptingEnabled()) {
            const DOM::DOMString src = m_token.attributeValue(DOM::ATTR_SRC);
            if (!src.isNull())
                m_scriptSource = src.trimSpaces().string();
            if (m_scriptSource.isNull() && !src.isNull())
                m_scriptSource = QLatin1String("");
            m_scriptCharset = m_token.attributeValue(DOM::ATTR_CHARSET).trimSpaces().string();
            if (m_scriptCharset.isEmpty())
                m_scriptCharset = m_environment->encoding();
        }
        m_scriptAccepted = true;
        m_scriptLine = m_tagStartLine;
    } else {
        // Any other tag hand-over clears the flag: a stray end tag runs nothing.
        m_scriptAccepted = false;
    }

    emitToken();

    if (m_scriptAccepted) {
        DOM::NodeImpl* current = m_treeBuilder->currentScriptElement();
        m_scriptAccepted = current && current != previousScript && m_treeBuilder->acceptsScriptType(current);
    }
    if (opening && m_treeBuilder->inSelect())
        m_discard = Discard::All;

    switch (id) {
    case DOM::ID_PRE:
    case DOM::ID_LISTING:
        m_preformatted = opening;
        if (opening)
            m_discard = Discard::OneLineFeed;
        m_column = 0;
        break;
    case DOM::ID_BR:
        m_column = 0;
        break;
    case DOM::ID_PLAINTEXT:
        m_modes.plaintext = opening;
        break;
    case DOM::ID_SELECT:
        m_select = opening;
        break;
    case DOM::ID_INPUT:
    case DOM::ID_KEYGEN:
        // A control ends a select left open; its blanks are ordinary again.
        if (!endTag && !m_treeBuilder->inSelect())
            m_select = false;
        break;
    case DOM::ID_SCRIPT:
        if (opening) {
            setStopper("</script");
            m_modes.script = true;
        } else {
            m_modes.script = true;
            m_rawText.clear();
            handleScriptEnd();
        }
        break;
    case DOM::ID_STYLE:
        if (opening) {
            setStopper("</style");
            m_modes.style = true;
        }
        break;
    case DOM::ID_TEXTAREA:
        if (!endTag && !m_treeBuilder->inSelect())
            m_select = false;
        if (opening) {
            setStopper("</textarea");
            m_modes.textarea = true;
            m_discard = Discard::None;
            m_charsSinceReference = 0;
        }
        break;
    case DOM::ID_TITLE:
        if (opening) {
            setStopper("</title");
            m_modes.title = true;
            m_charsSinceReference = 0;
        }
        break;
    case DOM::ID_XMP:
        if (opening) {
            setStopper("</xmp");
            m_modes.xmp = true;
        }
        break;
    default:
        break;
    }
    if (opening && inRawTextElement()) {
        m_rawText.clear();
        m_rawEnd = 0;
        m_backslash = false;
    }
}

// ---- character references ----

void HTMLTokenizer::startCharacterReference(bool toRawText)
{
    m_refToRawText = toRawText;
    emptyBuffer(m_name);
    m_referenceLength = 0;
    m_refValue = 0;
    m_refDigits = false;
    m_modes.refState = RefState::SearchReference;
    scanCharacterReference();
}

void HTMLTokenizer::scanCharacterReference()
{
    const bool inTag = m_modes.tagState != TagState::None;
    while (!m_input.isEmpty() && m_modes.refState != RefState::None) {
        const ushort u = m_input.current()->unicode();
        switch (m_modes.refState) {
        case RefState::None:
            return;
        case RefState::SearchReference:
            if (u == '#') {
                m_name.append('#');
                m_input.advance();
                m_modes.refState = RefState::NumericSearch;
            } else {
                m_modes.refState = RefState::Name;
            }
            break;
        case RefState::NumericSearch:
            if (u == 'x' || u == 'X') {
                m_name.append(char(u));
                m_input.advance();
                m_modes.refState = RefState::Hexadecimal;
            } else if (isAsciiDigit(u)) {
                m_modes.refState = RefState::Decimal;
            } else {
                m_modes.refState = RefState::SearchSemicolon;
            }
            break;
        case RefState::Hexadecimal: {
            const ushort l = u | 0x20;
            const bool digit = isAsciiDigit(u) || (l >= 'a' && l <= 'f');
            // At most 8 digits after "#x"; a value past the last code point only needs to stay past it.
            if (!digit || m_name.size() >= 10) {
                m_modes.refState = RefState::SearchSemicolon;
                break;
            }
            m_name.append(char(u));
            m_refValue = std::min<quint32>(m_refValue * 16 + (isAsciiDigit(u) ? u - '0' : l - 'a' + 10), 0x110000);
            m_refDigits = true;
            m_input.advance();
            break;
        }
        case RefState::Decimal:
            if (!isAsciiDigit(u) || m_name.size() >= 9) {
                m_modes.refState = RefState::SearchSemicolon;
                break;
            }
            m_name.append(char(u));
            m_refValue = std::min<quint32>(m_refValue * 10 + (u - '0'), 0x110000);
            m_refDigits = true;
            m_input.advance();
            break;
        case RefState::Name:
            if (m_name.size() >= 9 || !(isAsciiLetter(u) || isAsciiDigit(u))) {
                m_modes.refState = RefState::SearchSemicolon;
                if (m_name.size() >= 2) {
                    int code = 0;
                    if (entityValue(m_name.constData(), unsigned(m_name.size()), code)) {
                        // In an attribute value a name without its ";" is taken only where the text goes on
                        // with neither a letter, a digit nor "=": otherwise it is a query parameter of a URL
                        // (?a=1&copy=3), which must reach the address as written.
                        const bool goesOn = u == '=' || isAsciiLetter(u) || isAsciiDigit(u);
                        if (!(inTag && u != ';' && (code >= 256 || goesOn))) {
                            m_refValue = quint32(code);
                            m_referenceLength = m_name.size();
                        }
                    }
                }
                break;
            }
            m_name.append(char(u));
            m_input.advance();
            if (!inTag) {
                int code = 0;
                if (entityValue(m_name.constData(), unsigned(m_name.size()), code) && code < 256) {
                    m_refValue = quint32(code);
                    m_referenceLength = m_name.size();
                }
            }
            break;
        case RefState::SearchSemicolon:
            finishCharacterReference(m_input.current());
            return;
        }
    }
}

void HTMLTokenizer::finishCharacterReference(const QChar* next)
{
    if (m_modes.refState == RefState::Name && m_name.size() >= 2) {
        // The data ended inside the name.
        int code = 0;
        if (entityValue(m_name.constData(), unsigned(m_name.size()), code)
            && !(m_modes.tagState != TagState::None && code >= 256)) {
            m_refValue = quint32(code);
            m_referenceLength = m_name.size();
        }
    }
    quint32 value = m_refValue;
    if (m_refDigits) {
        // A numeric reference always yields a character; values that are none give U+FFFD.
        if (value == 0 || (value >= 0xD800 && value <= 0xDFFF) || value > 0x10FFFF)
            value = 0xFFFD;
    }
    value = remapC1(value);
    // The ";" belongs to the reference only when the whole name was one; an unknown name, or one whose
    // known prefix was taken, keeps it as written (a "&b;" in a URL stays "&b;").
    if (value && (m_refDigits || m_referenceLength == m_name.size()) && next && *next == QLatin1Char(';'))
        m_input.advance();
    if (value) {
        if (m_referenceLength > 0 && m_referenceLength < m_name.size()) {
            const QByteArray rest = m_name.mid(m_referenceLength);
            m_input.prependPiece(TokenizerInputPiece(QString::fromLatin1(rest)));
        }
        if (value > 0xFFFF) {
            m_input.push(QChar(QChar::highSurrogate(value)));
            m_input.push(QChar(QChar::lowSurrogate(value)));
        } else {
            m_input.push(QChar(ushort(value)));
        }
        m_charsSinceReference = -1;
    } else {
        if (m_refToRawText) {
            m_rawText += QLatin1Char('&');
            m_rawText += QString::fromLatin1(m_name);
        } else {
            m_text += QLatin1Char('&');
            for (const char c : qAsConst(m_name))
                m_text += QLatin1Char(c);
        }
        m_charsSinceReference += m_name.size() + 1;
        if (m_preformatted)
            m_column += m_name.size() + 1;
    }
    m_modes.refState = RefState::None;
    m_refValue = 0;
    m_refDigits = false;
}

// ---- plain text, raw text, comments ----

void HTMLTokenizer::scanPlainText()
{
    while (!m_input.isEmpty()) {
        const QChar c = *m_input.current();
        if (m_modes.skipLineFeed) {
            m_modes.skipLineFeed = false;
            if (c == QLatin1Char('\n')) {
                m_input.advance();
                continue;
            }
        }
        if (c == QLatin1Char('\r')) {
            m_text += QLatin1Char('\n');
            m_modes.skipLineFeed = true;
        } else {
            m_text += c;
        }
        m_input.advance();
    }
}

void HTMLTokenizer::scanRawText()
{
    if (m_modes.comment) {
        scanComment();
        if (m_modes.comment)
            return;
    }
    const bool referenceCounted = m_modes.textarea || m_modes.title;
    while (!m_input.isEmpty()) {
        // Units that can neither start an end tag, a comment, an escape nor a reference only go
        // onto the text: take them in one piece.
        if (!m_rawEnd) {
            if (const int run = takeRawTextRun()) {
                m_charsSinceReference += run;
                m_backslash = false;
                continue;
            }
        }
        const QChar c = *m_input.current();
        const ushort u = c.unicode();
        const bool escaped = m_input.isEscaped();
        if (m_rawEnd) {
            if (u == '>' && m_quote == Quote::None) {
                endRawTextElement();
                return;
            }
            if (!m_backslash) {
                if (u == '\'')
                    m_quote
                        = m_quote == Quote::None ? Quote::Single : (m_quote == Quote::Single ? Quote::None : m_quote);
                else if (u == '"')
                    m_quote
                        = m_quote == Quote::None ? Quote::Double : (m_quote == Quote::Double ? Quote::None : m_quote);
                else if ((u == '\r' || u == '\n') && m_quote != Quote::None)
                    m_quote = Quote::None;
            }
            m_backslash = u == '\\' && !m_backslash;
            m_rawText += c;
            m_input.advance();
            ++m_charsSinceReference;
            continue;
        }
        if (!m_brokenComments && !m_modes.xmp && u == '-' && m_rawText.length() > 2 && !escaped
            && (!referenceCounted || m_charsSinceReference > 2) && m_rawText.endsWith(QLatin1String("<!-"))) {
            m_modes.comment = true;
            m_rawText += c;
            m_input.advance();
            scanComment();
            if (m_modes.comment)
                return;
            continue;
        }
        if (!m_backslash && !escaped && u && u < 256 && (u == '/' || u == '>' || u <= 0x20)) {
            const int length = m_rawText.length();
            if (length >= m_stopperLength && (!referenceCounted || m_charsSinceReference >= m_stopperLength)
                && mayEndWithStopper(m_rawText.unicode()[length - 1].unicode())
                && m_rawText.rightRef(m_stopperLength).compare(QLatin1String(m_stopper), Qt::CaseInsensitive) == 0) {
                m_rawEnd = length - m_stopperLength + 1;
                m_quote = Quote::None;
                continue;
            }
        }
        m_backslash = u == '\\' && !m_backslash;
        if (referenceCounted && u == '&' && !escaped) {
            m_input.advance();
            startCharacterReference(true);
            return;
        }
        m_rawText += c;
        m_input.advance();
        ++m_charsSinceReference;
    }
}

bool HTMLTokenizer::mayEndWithStopper(ushort last) const
{
    // Every blank and slash of a script's text comes here; most texts end in anything but the end
    // tag's last letter. ASCII units that match without regard to case differ in bit 0x20 at most;
    // anything beyond ASCII is left to the full comparison, which folds case as Unicode does.
    return last >= 0x80 || (last | 0x20) == (uchar(m_stopper[m_stopperLength - 1]) | 0x20);
}

int HTMLTokenizer::takeRawTextRun()
{
    const int available = m_input.runLength();
    const QChar* const start = m_input.current();
    int run = 0;
    for (; run < available; ++run) {
        const ushort u = start[run].unicode();
        if (u <= 0x20 || u == '-' || u == '/' || u == '>' || u == '\\' || u == '&')
            break;
    }
    if (run) {
        m_rawText.append(start, run);
        m_input.advanceRun(run);
    }
    return run;
}

void HTMLTokenizer::endRawTextElement()
{
    m_input.advance();
    m_rawText.truncate(m_rawEnd - 1);
    m_rawEnd = 0;
    closeRawTextElement();
}

// Hands the raw text over as the element's content and ends the element.
void HTMLTokenizer::closeRawTextElement()
{
    if (m_modes.script) {
        handleScriptEnd();
        return;
    }
    copyListingText(m_rawText);
    emitToken();
    if (m_modes.style)
        m_token.id = DOM::ID_STYLE + endTagOffset;
    else if (m_modes.textarea)
        m_token.id = DOM::ID_TEXTAREA + endTagOffset;
    else if (m_modes.title)
        m_token.id = DOM::ID_TITLE + endTagOffset;
    else
        m_token.id = DOM::ID_XMP + endTagOffset;
    emitToken();
    m_modes.xmp = m_modes.title = m_modes.textarea = m_modes.style = m_modes.script = false;
    m_quote = Quote::None;
    m_rawText.clear();
}

// Where the first end tag of the open raw-text element starts in its raw text, or -1: the stopper followed
// by "/", ">", a blank or the end of the text.
int HTMLTokenizer::firstEndTagInRawText() const
{
    const QLatin1String stopper(m_stopper, m_stopperLength);
    for (int at = m_rawText.indexOf(stopper, 0, Qt::CaseInsensitive); at >= 0;
         at = m_rawText.indexOf(stopper, at + 1, Qt::CaseInsensitive)) {
        const int after = at + m_stopperLength;
        if (after == m_rawText.length())
            return at;
        const ushort u = m_rawText.at(after).unicode();
        if (u == '/' || u == '>' || u <= 0x20)
            return at;
    }
    return -1;
}

// Ends the open raw-text element at its first end tag, at the end of the data; returns the text behind that
// end tag, which is markup again.
QString HTMLTokenizer::endRawTextAtFirstEndTag()
{
    const int endTag = firstEndTagInRawText();
    const int close = m_rawText.indexOf(QLatin1Char('>'), endTag + m_stopperLength);
    const QString rest = close < 0 ? QString() : m_rawText.mid(close + 1);
    m_rawText.truncate(endTag);
    m_rawEnd = 0;
    m_modes.comment = false;
    m_quote = Quote::None;
    closeRawTextElement();
    return rest;
}

void HTMLTokenizer::scanComment()
{
    while (!m_input.isEmpty()) {
        // Up to the next '>' the units only go onto the text.
        const int available = m_input.runLength();
        const QChar* const start = m_input.current();
        int run = 0;
        while (run < available && start[run] != QLatin1Char('>'))
            ++run;
        if (run) {
            m_rawText.append(start, run);
            m_input.advanceRun(run);
            continue;
        }
        const QChar c = *m_input.current();
        m_rawText += c;
        m_input.advance();
        if (c != QLatin1Char('>'))
            continue;
        const int length = m_rawText.length();
        const bool dashes = length >= 3 && m_rawText.at(length - 2) == QLatin1Char('-')
            && m_rawText.at(length - 3) == QLatin1Char('-');
        if (dashes || (m_brokenComments && !m_modes.script && !m_modes.style)) {
            if (!inRawTextElement()) {
                copyListingText(m_rawText.left(length - (dashes ? 3 : 1)));
                m_token.id = tokenComment;
                emitToken();
                m_token.id = tokenComment + endTagOffset;
                emitToken();
                m_rawText.clear();
            }
            m_modes.comment = false;
            return;
        }
    }
}

// ---- doctypes ----

void HTMLTokenizer::scanDoctype()
{
    while (!m_input.isEmpty() && m_modes.doctype) {
        const QChar c = *m_input.current();
        const ushort u = c.unicode();
        if (m_doctypeCommentAllowed) {
            if (m_doctypeCommentState == 0 && u == '-') {
                m_doctypeCommentState = 1;
                m_input.advance();
                continue;
            }
            switch (m_doctypeCommentState) {
            case 1:
                if (u == '-') {
                    m_doctypeCommentState = 2;
                    m_input.advance();
                } else {
                    m_doctypeCommentState = 5;
                }
                continue;
            case 2:
                if (u == '-')
                    m_doctypeCommentState = 3;
                m_input.advance();
                continue;
            case 3:
                if (u == '-') {
                    m_doctypeCommentState = 4;
                } else {
                    m_doctypeCommentState = 2;
                    m_input.advance();
                }
                continue;
            case 4:
                // The closing dash counts as a blank.
                m_doctypeCommentState = 0;
                while (m_modes.doctype && !doctypeCharacter(QLatin1Char(' '), true)) { }
                m_input.advance();
                continue;
            case 5:
                // A lone dash was data after all.
                m_doctypeCommentState = 0;
                while (m_modes.doctype && !doctypeCharacter(QLatin1Char('-'), false)) { }
                continue;
            default:
                break;
            }
        }
        const bool blank = m_doctypeCommentAllowed && isBlankOrLineBreak(u);
        if (doctypeCharacter(c, blank))
            m_input.advance();
    }
}

// Returns whether the character was used up.
bool HTMLTokenizer::doctypeCharacter(QChar c, bool blank)
{
    const ushort u = c.unicode();
    DoctypeRecord& d = m_doctypeRecord;
    auto endDeclaration = [this](bool handOver) {
        m_modes.doctype = false;
        if (handOver)
            emitDoctype();
        return true;
    };
    switch (d.state) {
    case 0:
        // Only a blank belongs to the keyword; a name written right after it keeps its first character.
        if (u == '>')
            return endDeclaration(false);
        d.state = 1;
        return blank;
    case 1:
        if (u == '>')
            return endDeclaration(false);
        if (!blank)
            d.state = 2;
        return blank;
    case 2:
        if (u == '>')
            return endDeclaration(true);
        if (blank) {
            m_publicMatch = m_systemMatch = 0;
            d.state = 3;
        } else {
            d.name += c;
        }
        return true;
    case 3: {
        if (u == '[') {
            d.state = 10;
            m_doctypeCommentAllowed = false;
            m_publicMatch = m_systemMatch = 0;
            return true;
        }
        if (u == '>')
            return endDeclaration(true);
        if (blank)
            return true;
        const ushort lower = (u >= 'A' && u <= 'Z') ? u + 0x20 : u;
        if (m_systemMatch == 0 && lower == uchar("public"[m_publicMatch])) {
            if (++m_publicMatch == 6)
                d.state = 4;
        } else if (m_publicMatch > 0) {
            m_publicMatch = 0;
            d.state = 12;
        } else if (lower == uchar("system"[m_systemMatch])) {
            if (++m_systemMatch == 6)
                d.state = 7;
        } else {
            m_systemMatch = 0;
            d.state = 12;
        }
        return true;
    }
    case 4:
    case 7:
        if (u == '"' || u == '\'') {
            m_quote = u == '"' ? Quote::Double : Quote::Single;
            m_doctypeCommentAllowed = false;
            d.state = d.state == 4 ? 5 : 8;
        } else if (u == '>') {
            return endDeclaration(false);
        } else if (!blank) {
            d.state = 12;
        }
        return true;
    case 5:
    case 8:
        if (u == '>')
            return endDeclaration(false);
        if ((u == '"' && m_quote == Quote::Double) || (u == '\'' && m_quote == Quote::Single)) {
            m_doctypeCommentAllowed = true;
            m_quote = Quote::None;
            d.state = d.state == 5 ? 6 : 9;
        } else if (d.state == 5) {
            d.publicId += c;
        } else {
            d.systemId += c;
        }
        return true;
    case 6:
        if (u == '"' || u == '\'') {
            m_quote = u == '"' ? Quote::Double : Quote::Single;
            d.state = 8;
        } else if (u == '>') {
            return endDeclaration(true);
        } else if (u == '[') {
            d.state = 10;
            m_doctypeCommentAllowed = false;
        } else if (!blank) {
            d.state = 12;
        }
        return true;
    case 9:
    case 11:
        if (u == '>')
            return endDeclaration(true);
        if (u == '[' && d.state == 9) {
            d.state = 10;
            m_doctypeCommentAllowed = false;
        } else if (!blank) {
            d.state = 12;
        }
        return true;
    case 10:
        if (u == ']') {
            m_doctypeCommentAllowed = true;
            d.state = 11;
        } else {
            d.internalSubset += c;
        }
        return true;
    default:
        if (u == '>')
            return endDeclaration(false);
        return true;
    }
}

void HTMLTokenizer::emitDoctype()
{
    m_doctypeRecord.publicId = DoctypeRecord::simplified(m_doctypeRecord.publicId);
    m_doctypeRecord.systemId = DoctypeRecord::simplified(m_doctypeRecord.systemId);
    m_treeBuilder->handleDoctype(&m_doctypeRecord);
}

// ---- server blocks and processing instructions ----

void HTMLTokenizer::scanServerBlock()
{
    while (!m_input.isEmpty()) {
        const QChar c = *m_input.current();
        const bool ends = c == QLatin1Char('>') && m_rawText.endsWith(QLatin1Char('%'));
        m_rawText += c;
        m_input.advance();
        if (ends) {
            m_modes.server = false;
            m_rawText.clear();
            return;
        }
    }
}

void HTMLTokenizer::scanProcessingInstruction()
{
    while (!m_input.isEmpty()) {
        const QChar c = *m_input.current();
        const ushort u = c.unicode();
        if (u == '"')
            m_quote = m_quote == Quote::Double ? Quote::None : Quote::Double;
        else if (u == '\'')
            m_quote = m_quote == Quote::Single ? Quote::None : Quote::Single;
        else if (u == '>' && (m_quote == Quote::None || m_piPrevious == QLatin1Char('?'))) {
            m_modes.processingInstruction = false;
            m_quote = Quote::None;
            m_input.advance();
            m_discard = Discard::OneLineFeed;
            return;
        }
        m_piPrevious = c;
        m_input.advance();
    }
}

// ---- scripts ----

void HTMLTokenizer::holdInput(const TokenizerInputString& input, bool appendData)
{
    if (m_heldInput.isEmpty())
        m_heldInput.append(input);
    else if (appendData)
        m_heldInput.first().append(input);
    else
        m_heldInput.last().append(input);
    if (m_preloadScanner && m_preloadScanner->isBusy() && appendData)
        m_preloadScanner->write(input);
}

void HTMLTokenizer::handleScriptEnd()
{
    const QString source = m_scriptSource;
    m_scriptSource = QString();
    m_scriptLeftOpen = false;
    ++m_handlingScriptEnd;
    m_text.clear();
    copyListingText(m_rawText);
    const QString code = m_text.toString();
    emitToken();
    m_token.id = DOM::ID_SCRIPT + endTagOffset;
    emitToken();

    const bool effective = m_treeBuilder->skipUntil() == 0 && !(m_environment && m_environment->bodyIsFrameset());
    bool deferred = false;
    CachedScript* script = nullptr;
    if (effective && !source.isEmpty() && m_scriptAccepted && m_environment)
        script = m_environment->requestScript(m_environment->completeURL(source), m_scriptCharset);
    if (script) {
        m_pendingScripts.append(script);
        m_heldInput.append(m_input);
        replaceInput(TokenizerInputString());
        m_rawText.clear();
        m_rawEnd = 0;
        script->addClient(this); // runs it at once when it is already loaded
        deferred = m_pendingScripts.contains(script);
    } else if (effective && source.isNull() && m_environment && m_scriptAccepted) {
        m_heldInput.append(m_input);
        replaceInput(TokenizerInputString());
        m_rawText.clear();
        m_rawEnd = 0;
        runScript(code, QString(), m_scriptLine);
    } else {
        m_modes.script = false;
        m_rawText.clear();
        m_rawEnd = 0;
        --m_handlingScriptEnd;
        return;
    }
    --m_handlingScriptEnd;
    if (!m_scriptLeftOpen) {
        m_modes.script = false;
        m_rawText.clear();
        m_rawEnd = 0;
    }

    if (m_pendingScripts.isEmpty()) {
        if (!m_heldInput.isEmpty()) {
            const TokenizerInputString top = m_heldInput.takeLast();
            if (!m_runningScripts)
                m_input.append(top);
            else
                write(top, false);
        }
    } else if (!deferred && m_heldInput.size() > 1) {
        const TokenizerInputString top = m_heldInput.takeLast();
        m_heldInput.last().prepend(top);
    }

    if (!m_pendingScripts.isEmpty() && !m_runningScripts && m_environment) {
        if (!m_preloadScanner)
            m_preloadScanner = new PreloadScanner(m_environment);
        if (!m_preloadScanner->isBusy() && !m_heldInput.isEmpty()) {
            m_preloadScanner->begin();
            m_preloadScanner->write(m_heldInput.last());
        }
    }
}

void HTMLTokenizer::runScript(const QString& code, const QString& url, int line)
{
    const bool savedScript = m_modes.script;
    m_modes.script = false;
    ++m_runningScripts;
    QString fileName = url;
    if (fileName.isNull() && m_environment)
        fileName = m_environment->documentURL();
    if (m_environment)
        m_environment->executeScript(fileName, line, code);
    --m_runningScripts;
    // Markup the script wrote may have opened an element whose raw text the stream goes on with.
    m_scriptLeftOpen = inRawTextElement() || m_modes.comment;
    if (!m_scriptLeftOpen)
        m_modes.script = savedScript;
}

void HTMLTokenizer::resumePendingScripts()
{
    if (m_waitForStyleSheets)
        notifyFinished(nullptr);
}

void HTMLTokenizer::notifyFinished(CachedObject*)
{
    if (m_environment && m_environment->hasPendingStyleSheets()) {
        m_waitForStyleSheets = true;
        return;
    }
    m_waitForStyleSheets = false;
    m_scriptClock.start();
    while (!m_pendingScripts.isEmpty() && !m_pendingScripts.first()->isLoading() && !m_scriptTimer) {
        if (m_scriptClock.elapsed() > m_sliceLimit && m_documentTokenizer) {
            m_scriptTimer = startTimer(0, Qt::CoarseTimer);
            if (m_scriptTimer)
                return;
        }
        CachedScript* script = m_pendingScripts.takeFirst();
        const QString text = script->hasFailed() ? QString() : script->script().string();
        replaceInput(TokenizerInputString());
        const QString url = script->url().string();
        script->removeClient(this);
        if (!text.isEmpty())
            runScript(text, url, 0);
        const bool done = m_pendingScripts.isEmpty() || m_waitForStyleSheets;
        if (!m_handlingScriptEnd) {
            while (m_heldInput.size() > 1) {
                const TokenizerInputString top = m_heldInput.takeLast();
                m_heldInput.last().prepend(top);
            }
            if (done) {
                const TokenizerInputString rest
                    = m_heldInput.isEmpty() ? TokenizerInputString() : m_heldInput.takeLast();
                write(rest, false); // may delete this tokenizer
                return;
            }
        }
        if (done)
            return;
    }
}

} // namespace orvel
