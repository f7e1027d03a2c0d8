#ifndef SARV_USTRING_H
#define SARV_USTRING_H

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace DOM {
class DOMString;
}

namespace Sarv {

// A UTF-16 string of the script engine, shared with Qt. A null string and an empty one stay apart, as the
// bindings' null rules need.
class UString {
public:
    // The engine stores a string in at most 2^31 - 1 bytes, three bytes a UTF-16 unit at worst.
    static const int maxUChars = 715827882;

    UString() = default;
    UString(const char* latin1); // null pointer: the null string
    UString(const QString& string)
        : m_string(string)
    {
    }
    UString(QString&& string) noexcept
        : m_string(std::move(string))
    {
    }
    UString(const QChar* units, int length);
    // Defined by the binding base, which owns the null rules of the DOM strings.
    UString(const DOM::DOMString& string);
    DOM::DOMString domString() const;

    static UString null() { return UString(); }
    static UString from(int value);
    static UString from(unsigned value);

    const QString& qstring() const { return m_string; }
    bool isNull() const { return m_string.isNull(); }
    bool isEmpty() const { return m_string.isEmpty(); }
    int size() const { return m_string.size(); }
    const QChar* data() const { return m_string.constData(); }
    QChar operator[](int index) const { return index >= 0 && index < size() ? m_string.at(index) : QChar(); }

    UString& append(const UString& other);
    UString& operator+=(const UString& other) { return append(other); }
    UString substr(int position, int length = -1) const { return UString(m_string.mid(position, length)); }
    int find(const UString& needle, int from = 0) const { return m_string.indexOf(needle.m_string, from); }

    // Copies for the C side: each unit above U+00FF becomes '?' in the Latin-1 copy and each above U+007F
    // in the ASCII copy.
    QByteArray latin1() const;
    QByteArray ascii() const;

    // An array index or a list position written the canonical way: decimal digits only, no sign, no
    // leading zero ("0" itself excepted), at most 4294967295. Anything else sets *ok false and gives 0.
    uint32_t toStrictUInt32(bool* ok = nullptr) const;

    bool operator==(const UString& other) const { return m_string == other.m_string; }
    bool operator!=(const UString& other) const { return m_string != other.m_string; }
    bool operator==(const char* latin1) const { return m_string == QLatin1String(latin1); }
    bool operator<(const UString& other) const { return m_string < other.m_string; }

private:
    QString m_string;
};

UString operator+(const UString& a, const UString& b);

} // namespace Sarv

#endif
