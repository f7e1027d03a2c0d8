/*
 * Implements a string handle over a reference-counted DOMStringImpl body; most work is passed to
 * that body once the null case has been dealt with here. A null string has no body and differs
 * from an empty one, whose body has length zero; copy, substring, lower and upper keep null as
 * null. The == operators equate a null string with an empty text, while equalToLatin1 does not
 * equate it with "". Positions and lengths count UTF-16 units, not whole characters.
 */
#include "core/dom_string.h"

#include <QDebug>
#include <QVarLengthArray>

#include <cstdarg>
#include <cstring>

namespace DOM {

namespace {

// operator[] returns a reference, so the zero unit it gives for an index out of range must outlive
// the call.
const QChar g_zeroUnit;

// These are the five characters HTML counts as white space; vertical tab and no-break space are
// not among them.
bool isTrimmedSpace(QChar c)
{
    const ushort u = c.unicode();
    return u == '\t' || u == '\n' || u == '\f' || u == '\r' || u == ' ';
}

} // namespace

DOMString::DOMString(const QChar* units, unsigned length)
{
    // Null units make a null string whatever the length; a valid pointer with length 0 makes an
    // empty one.
    if (!units)
        return;
    m_impl = DOMStringImpl::create(units, length);
    m_impl->ref();
}

DOMString::DOMString(const QString& text)
{
    if (text.isNull())
        return;
    m_impl = DOMStringImpl::create(text.unicode(), unsigned(text.length()));
    m_impl->ref();
}

DOMString::DOMString(const char* latin1)
{
    if (!latin1)
        return;
    m_impl = DOMStringImpl::create(latin1, unsigned(std::strlen(latin1)));
    m_impl->ref();
}

DOMString::DOMString(const char* latin1, unsigned length)
{
    if (!latin1)
        return;
    m_impl = DOMStringImpl::create(latin1, length);
    m_impl->ref();
}

const QChar& DOMString::operator[](unsigned i) const
{
    if (!m_impl || i >= m_impl->length())
        return g_zeroUnit;
    return m_impl->unicode()[i];
}

int DOMString::find(QChar c, int start) const
{
    if (!m_impl || start < 0)
        return -1;
    const int len = int(m_impl->length());
    const QChar* units = m_impl->unicode();
    // A start at or past the end skips the loop and gives -1.
    for (int i = start; i < len; ++i) {
        if (units[i] == c)
            return i;
    }
    return -1;
}

// Searches backwards from a start counted from the end, where -1 is the last unit; zero, positive
// values and those below -length give -1. In "a/b/c" (length 5), start -1 begins at index 4 and
// finds 3, while start -3 begins at index 2 and finds 1.
int DOMString::reverseFind(QChar c, int start) const
{
    if (!m_impl)
        return -1;
    const int len = int(m_impl->length());
    if (!len || start >= 0 || start < -len)
        return -1;
    const QChar* units = m_impl->unicode();
    for (int i = len + start; i >= 0; --i) {
        if (units[i] == c)
            return i;
    }
    return -1;
}

bool DOMString::startsWith(const DOMString& other) const
{
    if (other.isEmpty())
        return true;
    if (!m_impl)
        return false;
    return m_impl->startsWith(other.m_impl);
}

bool DOMString::endsWith(const DOMString& other) const
{
    if (other.isEmpty())
        return true;
    if (!m_impl)
        return false;
    return m_impl->endsWith(other.m_impl);
}

bool DOMString::percentage(int& value) const
{
    // isEmpty() covers the null body too, so the last unit can be read after it. When there is no
    // percent sign, value is left untouched.
    if (isEmpty() || m_impl->unicode()[m_impl->length() - 1] != QLatin1Char('%'))
        return false;
    bool ok = false;
    // fromRawData() wraps the units without copying them, less the trailing sign. "50%" gives 50;
    // "12.5%" and a lone "%" do not parse as integers and give 0, still with true, because the
    // result only tells that the sign is there.
    const int v = QString::fromRawData(m_impl->unicode(), int(m_impl->length()) - 1).toInt(&ok, 10);
    value = ok ? v : 0;
    return true;
}

int DOMString::toInt() const
{
    return m_impl ? m_impl->toInt() : 0;
}

int DOMString::toInt(bool* ok) const
{
    if (!m_impl) {
        if (ok)
            *ok = false;
        return 0;
    }
    return m_impl->toInt(ok);
}

float DOMString::toFloat(bool* ok) const
{
    if (!m_impl) {
        if (ok)
            *ok = false;
        return 0;
    }
    return m_impl->toFloat(ok);
}

DOMString DOMString::copy() const
{
    return m_impl ? DOMString(m_impl->copy()) : DOMString();
}

DOMString DOMString::substring(unsigned position, unsigned count) const
{
    return m_impl ? DOMString(m_impl->substring(position, count)) : DOMString();
}

DOMString DOMString::lower() const
{
    return m_impl ? DOMString(m_impl->lower()) : DOMString();
}

DOMString DOMString::upper() const
{
    return m_impl ? DOMString(m_impl->upper()) : DOMString();
}

DOMString DOMString::trimSpaces() const
{
    if (!m_impl)
        return DOMString();
    if (!m_impl->length())
        return *this;
    const QChar* units = m_impl->unicode();
    int first = 0;
    int last = int(m_impl->length()) - 1;
    while (first <= last && isTrimmedSpace(units[first]))
        ++first;
    // Nothing but white space: the valid pointer with length 0 makes the result empty rather than
    // null.
    if (first > last)
        return DOMString(units, 0);
    // units[first] is known not to be a space, so this loop stops there at the latest and needs no
    // bound.
    while (isTrimmedSpace(units[last]))
        --last;
    // Inner control codes up to CR are dropped too: attribute values such as URLs split over lines.
    QVarLengthArray<QChar, 64> kept;
    // A space is 32 and stays, so an inner line feed followed by a space leaves just the space:
    // "a", LF, " ", "b" becomes "a b".
    for (int i = first; i <= last; ++i) {
        if (units[i].unicode() > 13)
            kept.append(units[i]);
    }
    return DOMString(kept.constData(), unsigned(kept.size()));
}

DOMString DOMString::operator+(const DOMString& other) const
{
    if (!m_impl && !other.m_impl)
        return DOMString();
    // The left body is copied before append(), so this string and others that share the body keep
    // their text.
    DOMStringImpl* body = m_impl ? m_impl->copy() : DOMStringImpl::create(static_cast<const QChar*>(nullptr), 0);
    body->append(other.m_impl);
    return DOMString(body);
}

DOMString DOMString::number(float value)
{
    // Six significant digits hide the noise of widening a float: 0.1f is about 0.1000000015 as a
    // double and still prints as "0.1".
    return DOMString(QString::number(double(value), 'g', 6));
}

DOMString DOMString::format(const char* format, ...)
{
    char inlineBuffer[256];
    va_list args;
    va_start(args, format);
    const int length = qvsnprintf(inlineBuffer, sizeof(inlineBuffer), format, args);
    va_end(args);
    if (length < 0)
        return DOMString();
    // The text and its terminator must both fit: 255 characters do, while 256 go on to the heap
    // buffer.
    if (unsigned(length) < sizeof(inlineBuffer))
        return DOMString(inlineBuffer, unsigned(length));

    // The first call used up args, so the list is started anew for the second pass; the extra byte
    // is for the terminator, which length does not count.
    QByteArray buffer(length + 1, Qt::Uninitialized);
    va_start(args, format);
    const int written = qvsnprintf(buffer.data(), size_t(buffer.size()), format, args);
    va_end(args);
    if (written < 0)
        return DOMString();
    return DOMString(buffer.constData(), unsigned(written));
}

DOMString& DOMString::operator+=(const DOMString& other)
{
    if (!m_impl) {
        *this = other;
        return *this;
    }
    if (!other.m_impl)
        return *this;
    // Never edit a shared body: other holders of the old text keep it.
    DOMStringImpl* copy = m_impl->copy();
    copy->ref();
    m_impl->deref();
    m_impl = copy;
    m_impl->append(other.m_impl);
    return *this;
}

void DOMString::insert(DOMString other, unsigned position)
{
    if (!other.m_impl)
        return;
    if (!m_impl) {
        // A null string takes a copy of the other text, so the two do not share a body, and
        // position plays no part.
        m_impl = other.m_impl->copy();
        m_impl->ref();
        return;
    }
    m_impl->insert(other.m_impl, position);
}

void DOMString::truncate(unsigned length)
{
    if (m_impl)
        m_impl->truncate(int(length));
}

void DOMString::remove(unsigned position, int count)
{
    if (m_impl)
        m_impl->remove(position, count);
}

DOMString DOMString::split(unsigned position)
{
    return m_impl ? DOMString(m_impl->split(position)) : DOMString();
}

bool operator==(const DOMString& a, const DOMString& b)
{
    const DOMStringImpl* x = a.implementation();
    const DOMStringImpl* y = b.implementation();
    // With a body missing, only emptiness is left to compare: null equals null and any string of
    // length zero.
    if (!x || !y)
        return (!x || !x->length()) && (!y || !y->length());
    if (x == y)
        return true;
    if (x->length() != y->length())
        return false;
    // memcmp counts bytes, hence the factor of the unit size; the length test keeps it from being
    // called for empty bodies.
    return !x->length() || std::memcmp(x->unicode(), y->unicode(), x->length() * sizeof(QChar)) == 0;
}

bool operator==(const DOMString& a, const QString& b)
{
    if (a.isNull())
        return b.isEmpty();
    if (a.length() != unsigned(b.length()))
        return false;
    return !a.length() || std::memcmp(a.unicode(), b.unicode(), a.length() * sizeof(QChar)) == 0;
}

bool operator==(const DOMString& a, const char* b)
{
    // A null pointer matches only a null string, whereas "" matches both a null and an empty one.
    if (!b)
        return a.isNull();
    if (a.isNull())
        return !*b;
    const unsigned length = a.length();
    const QChar* units = a.unicode();
    for (unsigned i = 0; i < length; ++i) {
        // The terminator is tested before the units are compared, so a shorter b ends the loop and
        // is not read past its end.
        if (!b[i] || units[i].unicode() != uchar(b[i]))
            return false;
    }
    // All units matched, so the two are equal only if b ends here too: "ab" against "abc" finds
    // 'c' at b[2] and fails.
    return !b[length];
}

int strcasecmp(const DOMString& a, const DOMString& b)
{
    return caseInsensitiveCompare(a.implementation(), b.implementation());
}

// Gives 0 for equal and 1 for different, which is no ordering, so it cannot serve for sorting.
// Null and empty count as equal on both sides.
int strcasecmp(const DOMString& a, const char* b)
{
    if (a.isNull())
        return (!b || !*b) ? 0 : 1;
    if (!b)
        return a.isEmpty() ? 0 : 1;
    const unsigned length = a.length();
    const QChar* units = a.unicode();
    for (unsigned i = 0; i < length; ++i) {
        const uchar byte = uchar(b[i]);
        if (!byte)
            return 1; // the C string ended first
        const ushort unit = units[i].unicode();
        if (unit < 0x100 && unit == byte)
            continue;
        // Only ASCII letters of b are lowered, while the unit goes through Unicode lowering. For
        // 'K' against 'k', the unit 0x4B maps to 0x6B, which equals the byte; a mapped value above
        // 0xFF cannot match a byte at all.
        const uchar lowered = (byte >= 'A' && byte <= 'Z') ? uchar(byte + 0x20) : byte;
        const ushort mapped = units[i].toLower().unicode();
        if (mapped > 0xFF || mapped != lowered)
            return 1;
    }
    return b[length] ? 1 : 0;
}

bool equalToLatin1(const DOMString& a, const char* b)
{
    const DOMStringImpl* body = a.implementation();
    // A null string equals only a null pointer here, and a body without units is treated in the
    // same way.
    if (!body || !body->unicode())
        return !b;
    if (!b)
        return false;
    const unsigned length = body->length();
    for (unsigned i = 0; i < length; ++i) {
        if (!b[i] || body->unicode()[i].unicode() != uchar(b[i]))
            return false;
    }
    return !b[length];
}

QDebug operator<<(QDebug stream, const DOMString& string)
{
    if (string.isNull())
        return stream << "null";
    return stream << string.string();
}

} // namespace DOM
