#include "core/dom_string_impl.h"

#include "core/intern_table.h"
#include "core/memory_budget.h"
#include "core/small_block_pool.h"

#include <algorithm>
#include <cstring>
#include <new>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace DOM {

namespace {

QChar* allocateUnits(unsigned length)
{
    // Exactly max(length, 1) units, zeroed: an empty text keeps one U+0000 unit.
    return new QChar[length ? length : 1];
}

// The length of the start of a text that white-space folding keeps as it is: it ends before the first tab, return or
// line break and, unless spaces are kept, before the first space that another white-space character follows.
unsigned unfoldedStart(const QChar* chars, unsigned length, bool preserveSpaces)
{
    const auto isFoldable = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
    };
    unsigned start = 0;
#ifdef __SSE2__
    // Eight characters a step while a block holds no control character and no space before a character at or below
    // a space, which is all most text holds. A block that does is looked at one character at a time below (it may
    // hold another control character or a space before one, which end nothing).
    const __m128i zero = _mm_setzero_si128();
    const __m128i space = _mm_set1_epi16(' ');
    const __m128i lastControl = _mm_set1_epi16(0x1F);
    // The character after the block is read too.
    const auto blockEnds = [&](unsigned at) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at));
        __m128i ends = _mm_cmpeq_epi16(_mm_subs_epu16(block, lastControl), zero);
        if (!preserveSpaces) {
            const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(chars + at + 1));
            const __m128i nextAtMostSpace = _mm_cmpeq_epi16(_mm_subs_epu16(next, space), zero);
            ends = _mm_or_si128(ends, _mm_and_si128(_mm_cmpeq_epi16(block, space), nextAtMostSpace));
        }
        return unsigned(_mm_movemask_epi8(ends));
    };
    bool ended = false;
    for (; start + 9 <= length; start += 8) {
        if (blockEnds(start)) {
            ended = true;
            break;
        }
    }
    // The rest but the last character as one block moved back over characters already looked at, which end
    // nothing: the first that may end the start lies at or after where the steps stopped.
    if (!ended && length >= 9 && start + 1 < length) {
        const unsigned last = length - 9;
        const unsigned ends = blockEnds(last);
        start = ends ? last + unsigned(__builtin_ctz(ends)) / 2 : length - 1;
    }
#endif
    for (; start < length; ++start) {
        const ushort c = chars[start].unicode();
        if (c > ' ')
            continue;
        if (c == '\t' || c == '\r' || c == '\n')
            break;
        if (c == ' ' && !preserveSpaces && start + 1 < length && isFoldable(chars[start + 1]))
            break;
    }
    return start;
}

bool onlyFoldable(const QChar* chars, unsigned length)
{
    for (unsigned i = 0; i < length; ++i) {
        const ushort c = chars[i].unicode();
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            return false;
    }
    return true;
}

QChar* widenLatin1(const char* latin1, unsigned length)
{
    QChar* units = allocateUnits(length);
    for (unsigned i = 0; i < length; ++i)
        units[i] = QChar(uchar(latin1[i]));
    return units;
}

// Space for the number and length parsers.
inline bool isParserSpace(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80)
        return (u >= 0x09 && u <= 0x0D) || u == 0x20;
    return u == 0x85 || u == 0xA0 || c.isSpace();
}

inline bool isDecimalDigit(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80)
        return u >= '0' && u <= '9';
    return c.category() == QChar::Number_DecimalDigit;
}

inline bool isWordChar(QChar c)
{
    const ushort u = c.unicode();
    if (u < 0x80)
        return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9');
    return c.isLetterOrNumber();
}

struct Identity {
    static ushort map(QChar c) { return c.unicode(); }
};
// ASCII, nearly every unit of a name, is mapped in line: the same result as the Unicode case mapping.
struct ToLower {
    static ushort map(QChar c)
    {
        const ushort u = c.unicode();
        if (u < 0x80)
            return (u >= 'A' && u <= 'Z') ? u + 0x20 : u;
        return c.toLower().unicode();
    }
};
struct ToUpper {
    static ushort map(QChar c)
    {
        const ushort u = c.unicode();
        if (u < 0x80)
            return (u >= 'a' && u <= 'z') ? u - 0x20 : u;
        return c.toUpper().unicode();
    }
};

// SuperFastHash over UTF-16 units.
template <class Mapper> unsigned superFastHash(const QChar* units, unsigned length)
{
    quint32 h = 0x9E3779B9u;
    unsigned pairs = length >> 1;
    const QChar* p = units;
    for (; pairs; --pairs, p += 2) {
        h += Mapper::map(p[0]);
        const quint32 tmp = (quint32(Mapper::map(p[1])) << 11) ^ h;
        h = (h << 16) ^ tmp;
        h += h >> 11;
    }
    if (length & 1) {
        h += Mapper::map(*p);
        h ^= h << 11;
        h += h >> 17;
    }
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 2;
    h += h >> 15;
    h ^= h << 10;
    // 0 marks a hash not computed yet, so no text may hash to it.
    return h ? h : 0x80000000u;
}

// What a body of that length takes, its own size included, so that many short texts count as well.
quint64 bodyBytes(unsigned length)
{
    return sizeof(DOMStringImpl) + quint64(length) * sizeof(QChar);
}

// Converts the run [0, end) the way the attribute parsers do: through QString::toInt, base 10.
int convertPrefix(const QChar* units, unsigned end, bool* ok)
{
    return QString::fromRawData(units, int(end)).toInt(ok, 10);
}

} // namespace

DOMStringImpl::DOMStringImpl(const char* latin1)
{
    const unsigned length = latin1 ? unsigned(std::strlen(latin1)) : 0;
    m_chars = widenLatin1(latin1, length);
    m_length = length;
    chargeCurrentBudget();
}

DOMStringImpl::DOMStringImpl(const char* latin1, unsigned length)
{
    if (!latin1 || !latin1[0])
        length = 0;
    m_chars = widenLatin1(latin1, length);
    m_length = length;
    chargeCurrentBudget();
}

DOMStringImpl::DOMStringImpl(const QChar* units, unsigned length)
{
    if (!units)
        length = 0;
    m_chars = allocateUnits(length);
    if (length)
        std::memcpy(static_cast<void*>(m_chars), units, length * sizeof(QChar));
    m_length = length;
    chargeCurrentBudget();
}

DOMStringImpl::DOMStringImpl(ShallowCopyTag, const QChar* units, unsigned length)
    : m_refCount(1)
    , m_chars(const_cast<QChar*>(units))
    , m_length(length)
    , m_flags(Static | BorrowedUnits)
{
}

DOMStringImpl::DOMStringImpl(InlineUnitsTag, unsigned length)
    : m_chars(reinterpret_cast<QChar*>(this + 1))
    , m_length(length)
    , m_flags(BorrowedUnits)
{
    chargeCurrentBudget();
}

void DOMStringImpl::chargeCurrentBudget()
{
    MemoryBudget* budget = MemoryBudget::current();
    if (!budget)
        return;
    budget->ref();
    budget->charge(bodyBytes(m_length));
    m_budget = budget->id();
}

void* DOMStringImpl::operator new(std::size_t size)
{
    return orvel::SmallBlockPool::allocateShared(size);
}

void DOMStringImpl::operator delete(void* block)
{
    orvel::SmallBlockPool::freeShared(block);
}

DOMStringImpl* DOMStringImpl::createUninitialized(unsigned length, QChar*& units)
{
    static_assert(sizeof(DOMStringImpl) % alignof(QChar) == 0, "the units would follow the body unaligned");
    // Freed by the class's operator delete, as every body is.
    void* block = orvel::SmallBlockPool::allocateShared(sizeof(DOMStringImpl) + (length ? length : 1) * sizeof(QChar));
    DOMStringImpl* body = ::new (block) DOMStringImpl(InlineUnitsTag {}, length);
    units = body->m_chars;
    if (!length)
        units[0] = QChar(); // the one unit of an empty text is U+0000, as in a buffer of its own
    return body;
}

DOMStringImpl* DOMStringImpl::create(const QChar* units, unsigned length)
{
    if (!units)
        length = 0;
    QChar* target;
    DOMStringImpl* body = createUninitialized(length, target);
    if (length)
        std::memcpy(static_cast<void*>(target), units, length * sizeof(QChar));
    return body;
}

DOMStringImpl* DOMStringImpl::create(const char* latin1, unsigned length)
{
    if (!latin1 || !latin1[0])
        length = 0;
    QChar* target;
    DOMStringImpl* body = createUninitialized(length, target);
    for (unsigned i = 0; i < length; ++i)
        target[i] = QChar(uchar(latin1[i]));
    return body;
}

DOMStringImpl::~DOMStringImpl()
{
    // A static body is never in the table: interning copies its text into a body of its own.
    if (m_flags & Interned)
        removeInternedString(this);
    if (!(m_flags & BorrowedUnits))
        delete[] m_chars;
    if (m_budget) {
        // The body holds a reference, so its budget is there.
        MemoryBudget* budget = MemoryBudget::withId(m_budget);
        budget->release(bodyBytes(m_length));
        budget->deref();
    }
}

DOMStringImpl* DOMStringImpl::foldedSpace()
{
    // Like the empty text, held until exit. Its holders only ever replace it, never change it in place.
    struct Holder {
        DOMStringImpl* body;
        Holder()
            : body(new DOMStringImpl())
        {
            body->m_chars = allocateUnits(1);
            body->m_chars[0] = QLatin1Char(' ');
            body->m_length = 1;
            body->ref();
        }
        ~Holder() { body->deref(); }
    };
    static Holder holder;
    return holder.body;
}

DOMStringImpl* DOMStringImpl::sharedEmpty()
{
    // Held by a process-wide handle-like holder so that it goes away at exit.
    struct Holder {
        DOMStringImpl* body;
        Holder()
            : body(new DOMStringImpl(""))
        {
            body->ref();
        }
        ~Holder() { body->deref(); }
    };
    static Holder holder;
    return holder.body;
}

void DOMStringImpl::adopt(QChar* buffer, unsigned length)
{
    // Units in the body's own block, or another's run, stay where they are; the new buffer is
    // this body's, and goes with it.
    if (!(m_flags & BorrowedUnits))
        delete[] m_chars;
    m_flags &= ~BorrowedUnits;
    m_chars = buffer;
    const unsigned oldLength = m_length;
    m_length = length;
    if (m_budget) {
        MemoryBudget* budget = MemoryBudget::withId(m_budget);
        budget->release(bodyBytes(oldLength));
        budget->charge(bodyBytes(length));
    } else {
        chargeCurrentBudget();
    }
}

void DOMStringImpl::append(const DOMStringImpl* other)
{
    if (!other || !other->m_length)
        return;
    const unsigned newLength = m_length + other->m_length;
    QChar* buffer = allocateUnits(newLength);
    if (m_length)
        std::memcpy(static_cast<void*>(buffer), m_chars, m_length * sizeof(QChar));
    std::memcpy(static_cast<void*>(buffer + m_length), other->m_chars, other->m_length * sizeof(QChar));
    adopt(buffer, newLength);
}

void DOMStringImpl::insert(const DOMStringImpl* other, unsigned position)
{
    if (!other || !other->m_length)
        return;
    if (position >= m_length) {
        append(other);
        return;
    }
    const unsigned newLength = m_length + other->m_length;
    QChar* buffer = allocateUnits(newLength);
    std::memcpy(static_cast<void*>(buffer), m_chars, position * sizeof(QChar));
    std::memcpy(static_cast<void*>(buffer + position), other->m_chars, other->m_length * sizeof(QChar));
    std::memcpy(static_cast<void*>(buffer + position + other->m_length), m_chars + position,
        (m_length - position) * sizeof(QChar));
    adopt(buffer, newLength);
}

void DOMStringImpl::truncate(int length)
{
    if (length >= int(m_length))
        return;
    if (length < 0)
        length = 0;
    QChar* buffer = allocateUnits(unsigned(length));
    if (length)
        std::memcpy(static_cast<void*>(buffer), m_chars, unsigned(length) * sizeof(QChar));
    adopt(buffer, unsigned(length));
}

void DOMStringImpl::remove(unsigned position, int count)
{
    if (position >= m_length)
        return;
    const unsigned rest = m_length - position;
    const unsigned removed = (count < 0 || unsigned(count) > rest) ? rest : unsigned(count);
    if (!removed)
        return;
    const unsigned newLength = m_length - removed;
    QChar* buffer = allocateUnits(newLength);
    std::memcpy(static_cast<void*>(buffer), m_chars, position * sizeof(QChar));
    std::memcpy(static_cast<void*>(buffer + position), m_chars + position + removed,
        (m_length - position - removed) * sizeof(QChar));
    adopt(buffer, newLength);
}

DOMStringImpl* DOMStringImpl::split(unsigned position)
{
    if (position >= m_length)
        return new DOMStringImpl();
    DOMStringImpl* tail = create(m_chars + position, m_length - position);
    truncate(int(position));
    return tail;
}

DOMStringImpl* DOMStringImpl::copy() const
{
    return create(m_chars, m_length);
}

DOMStringImpl* DOMStringImpl::substring(unsigned position, unsigned count) const
{
    if (position >= m_length)
        return new DOMStringImpl();
    const unsigned rest = m_length - position;
    return create(m_chars + position, count > rest ? rest : count);
}

DOMStringImpl* DOMStringImpl::lower() const
{
    if (!m_length)
        return new DOMStringImpl();
    QChar* units;
    DOMStringImpl* result = createUninitialized(m_length, units);
    for (unsigned i = 0; i < m_length; ++i)
        units[i] = m_chars[i].toLower();
    return result;
}

DOMStringImpl* DOMStringImpl::upper() const
{
    if (!m_length)
        return new DOMStringImpl();
    QChar* units;
    DOMStringImpl* result = createUninitialized(m_length, units);
    for (unsigned i = 0; i < m_length; ++i)
        units[i] = m_chars[i].toUpper();
    return result;
}

DOMStringImpl* DOMStringImpl::capitalize(bool runOnString) const
{
    DOMStringImpl* result = create(m_chars, m_length);
    bool wordStart = !runOnString;
    for (unsigned i = 0; i < m_length; ++i) {
        const QChar c = result->m_chars[i];
        if (isWordChar(c)) {
            if (wordStart) {
                result->m_chars[i] = c.toUpper();
                wordStart = false;
            }
        } else if (isParserSpace(c)) {
            wordStart = true;
        }
    }
    return result;
}

DOMStringImpl* DOMStringImpl::foldWhiteSpace(bool preserveLineBreaks, bool preserveSpaces)
{
    if (preserveLineBreaks && preserveSpaces)
        return this;

    // Most runs of text come out as they are, or keep a long start as it is: that start is only looked at, not
    // copied one character at a time, and text with nothing to fold is not copied at all.
    const unsigned start = unfoldedStart(m_chars, m_length, preserveSpaces);
    if (start == m_length)
        return this;
    // White space alone, as markup holds between most of its tags, folds to one space: a page has tens of thousands
    // of these, and they all share one body instead of making one each.
    if (!start && !preserveLineBreaks && !preserveSpaces && onlyFoldable(m_chars, m_length))
        return foldedSpace();

    QChar* out = allocateUnits(m_length);
    std::copy(m_chars, m_chars + start, out);
    unsigned outLength = start;
    bool convertedLineBreak = false;
    bool runOpen = false;
    bool lineBreakRun = false;
    for (unsigned i = start; i < m_length; ++i) {
#ifdef __SSE2__
        // Between runs of white space, eight characters a step while none is at or below a space: they are copied
        // as they are. The output never runs ahead of the input, so a whole block always fits.
        if (!runOpen) {
            const __m128i zero = _mm_setzero_si128();
            const __m128i space = _mm_set1_epi16(' ');
            while (i + 8 <= m_length) {
                const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(m_chars + i));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(out + outLength), block);
                const int atMostSpace = _mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(block, space), zero));
                if (atMostSpace) {
                    const unsigned ordinary = unsigned(__builtin_ctz(unsigned(atMostSpace))) / 2;
                    i += ordinary;
                    outLength += ordinary;
                    break;
                }
                i += 8;
                outLength += 8;
            }
            if (i == m_length)
                break;
        }
#endif
        QChar c = m_chars[i];
        if (c == QLatin1Char('\t'))
            c = QLatin1Char(' ');
        else if (c == QLatin1Char('\r'))
            c = QLatin1Char('\n');
        if (!preserveLineBreaks && c == QLatin1Char('\n')) {
            c = QLatin1Char(' ');
            convertedLineBreak = true;
        }

        if (runOpen) {
            if (c == QLatin1Char(' '))
                continue;
            if (c == QLatin1Char('\n')) {
                lineBreakRun = true;
                continue;
            }
            out[outLength++] = lineBreakRun ? QLatin1Char('\n') : QLatin1Char(' ');
            out[outLength++] = c;
            runOpen = false;
        } else if (!preserveSpaces && (c == QLatin1Char(' ') || c == QLatin1Char('\n'))) {
            runOpen = true;
            lineBreakRun = c == QLatin1Char('\n');
        } else {
            out[outLength++] = c;
        }
    }
    if (runOpen)
        out[outLength++] = lineBreakRun ? QLatin1Char('\n') : QLatin1Char(' ');

    if (outLength == m_length && !convertedLineBreak) {
        delete[] out;
        return this;
    }
    DOMStringImpl* result = new DOMStringImpl();
    result->m_chars = out;
    result->m_length = outLength;
    return result;
}

DOMStringImpl* DOMStringImpl::escapedForMarkup()
{
    unsigned outLength = 0;
    for (unsigned i = 0; i < m_length; ++i) {
        switch (m_chars[i].unicode()) {
        case '&':
            outLength += 5;
            break;
        case '<':
        case '>':
            outLength += 4;
            break;
        case 0xA0:
            outLength += 6;
            break;
        default:
            ++outLength;
        }
    }
    if (outLength == m_length)
        return this;

    QChar* out = allocateUnits(outLength);
    unsigned o = 0;
    auto put = [&](const char* text) {
        for (; *text; ++text)
            out[o++] = QLatin1Char(*text);
    };
    for (unsigned i = 0; i < m_length; ++i) {
        switch (m_chars[i].unicode()) {
        case '&':
            put("&amp;");
            break;
        case '<':
            put("&lt;");
            break;
        case '>':
            put("&gt;");
            break;
        case 0xA0:
            put("&nbsp;");
            break;
        default:
            out[o++] = m_chars[i];
        }
    }
    DOMStringImpl* result = new DOMStringImpl();
    result->m_chars = out;
    result->m_length = outLength;
    return result;
}

bool DOMStringImpl::containsOnlyWhitespace() const
{
    if (!m_chars)
        return true;
    for (unsigned i = 0; i < m_length; ++i) {
        const QChar c = m_chars[i];
        if (c.unicode() <= 0x20)
            continue;
        if (c.unicode() > 0x7F && c.direction() == QChar::DirWS)
            continue;
        return false;
    }
    return true;
}

bool DOMStringImpl::isAllLowerCase() const
{
    for (unsigned i = 0; i < m_length; ++i) {
        if (m_chars[i] != m_chars[i].toLower())
            return false;
    }
    return true;
}

bool DOMStringImpl::startsWith(const DOMStringImpl* other, bool caseInsensitive) const
{
    const unsigned otherLength = other ? other->m_length : 0;
    if (otherLength > m_length)
        return false;
    for (unsigned i = 0; i < otherLength; ++i) {
        const QChar a = m_chars[i];
        const QChar b = other->m_chars[i];
        if (caseInsensitive ? a.toLower() != b.toLower() : a != b)
            return false;
    }
    return true;
}

bool DOMStringImpl::endsWith(const DOMStringImpl* other, bool caseInsensitive) const
{
    const unsigned otherLength = other ? other->m_length : 0;
    if (otherLength > m_length)
        return false;
    const QChar* tail = m_chars + (m_length - otherLength);
    for (unsigned i = 0; i < otherLength; ++i) {
        const QChar a = tail[i];
        const QChar b = other->m_chars[i];
        if (caseInsensitive ? a.toLower() != b.toLower() : a != b)
            return false;
    }
    return true;
}

int DOMStringImpl::toInt(bool* ok) const
{
    unsigned i = 0;
    while (i < m_length && isParserSpace(m_chars[i]))
        ++i;
    if (i == m_length)
        return convertPrefix(m_chars, m_length, ok);
    if (m_chars[i] == QLatin1Char('+') || m_chars[i] == QLatin1Char('-'))
        ++i;
    while (i < m_length && isDecimalDigit(m_chars[i]))
        ++i;
    return convertPrefix(m_chars, i, ok);
}

float DOMStringImpl::toFloat(bool* ok) const
{
    return QString::fromRawData(m_chars, int(m_length)).toFloat(ok);
}

orvel::Length DOMStringImpl::readLength(const QChar* units, unsigned count)
{
    if (!count || !units)
        return orvel::Length(1, orvel::Relative);

    unsigned i = 0;
    while (i < count && isParserSpace(units[i]))
        ++i;
    unsigned numberEnd = count;
    if (i < count) {
        if (units[i] == QLatin1Char('+') || units[i] == QLatin1Char('-'))
            ++i;
        while (i < count && isDecimalDigit(units[i]))
            ++i;
        numberEnd = i;
    }

    bool ok = false;
    const int value = convertPrefix(units, numberEnd, &ok);

    // A fraction is ignored: "2.5*" reads as 2*.
    i = numberEnd;
    while (i < count && (isDecimalDigit(units[i]) || units[i] == QLatin1Char('.')))
        ++i;
    while (i < count && isParserSpace(units[i]))
        ++i;

    const QChar next = i < count ? units[i] : QChar();
    if (!ok) {
        if (next == QLatin1Char('%') || next == QLatin1Char('*'))
            return orvel::Length(1, orvel::Relative);
        return orvel::Length(0, orvel::Relative);
    }
    if (next == QLatin1Char('%'))
        return orvel::Length(int(quint32(value) * 128u), orvel::Percent);
    if (next == QLatin1Char('*'))
        return orvel::Length(value, orvel::Relative);
    return orvel::Length(value, orvel::Fixed);
}

orvel::Length* DOMStringImpl::readCoordinateList(int& count) const
{
    QString text = string();
    for (QChar& c : text) {
        const ushort u = c.unicode();
        if (!((u >= '0' && u <= '9') || u == '*' || u == '-' || u == '.'))
            c = QLatin1Char(' ');
    }
    text = text.simplified();

    count = text.count(QLatin1Char(' ')) + 1;
    orvel::Length* result = new orvel::Length[count]();
    int entry = 0;
    int start = 0;
    int space;
    while ((space = text.indexOf(QLatin1Char(' '), start)) != -1) {
        result[entry++] = readLength(text.unicode() + start, unsigned(space - start));
        start = space + 1;
    }
    result[entry] = readLength(text.unicode() + start, unsigned(text.length() - start));
    return result;
}

orvel::Length* DOMStringImpl::readLengthList(int& count) const
{
    const QString text = string().simplified();
    const int commas = text.count(QLatin1Char(','));
    count = commas + 1;
    if (!commas)
        return nullptr;

    orvel::Length* result = new orvel::Length[count]();
    int entry = 0;
    int start = 0;
    int comma;
    while ((comma = text.indexOf(QLatin1Char(','), start)) != -1) {
        result[entry++] = readLength(text.unicode() + start, unsigned(comma - start));
        start = comma + 1;
    }
    // "1*,2*," lists two entries: an empty piece after the last comma does not count.
    if (start < text.length())
        result[entry] = readLength(text.unicode() + start, unsigned(text.length() - start));
    else
        --count;
    return result;
}

unsigned DOMStringImpl::hash() const
{
    if (!m_hash)
        m_hash = superFastHash<Identity>(m_chars, m_length);
    return m_hash;
}

unsigned DOMStringImpl::hashLowerCase() const
{
    return superFastHash<ToLower>(m_chars, m_length);
}

unsigned DOMStringImpl::hashUpperCase() const
{
    return superFastHash<ToUpper>(m_chars, m_length);
}

unsigned DOMStringImpl::computeHash(const QChar* units, unsigned length)
{
    return superFastHash<Identity>(units, length);
}

int caseInsensitiveCompare(const DOMStringImpl* a, const DOMStringImpl* b)
{
    const unsigned aLength = a ? a->length() : 0;
    const unsigned bLength = b ? b->length() : 0;
    if (aLength != bLength)
        return 1;
    for (unsigned i = 0; i < aLength; ++i) {
        const QChar x = a->unicode()[i];
        const QChar y = b->unicode()[i];
        if (x != y && ToLower::map(x) != ToLower::map(y))
            return 1;
    }
    return 0;
}

} // namespace DOM
