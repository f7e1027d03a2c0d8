#ifndef ORVEL_CORE_DOM_STRING_H
#define ORVEL_CORE_DOM_STRING_H

#include "core/dom_string_impl.h"
#include "core/orvel_export.h"

#include <QString>

class QDebug;

namespace DOM {

// The text type of the DOM, CSS and binding interfaces: a handle sharing a DOMStringImpl.
// A handle without a body is the null string. Null and empty stay distinct in storage (an
// absent attribute versus an empty one) but compare equal.
class ORVEL_EXPORT DOMString {
public:
    DOMString() = default;
    DOMString(const QChar* units, unsigned length);
    DOMString(const QString& text);
    DOMString(const char* latin1);
    DOMString(const char* latin1, unsigned length);
    // Inline, as the handles are made, copied and dropped by the million: a call each costs about what the
    // count's change does.
    DOMString(DOMStringImpl* body)
        : m_impl(body)
    {
        if (m_impl)
            m_impl->ref();
    }
    DOMString(const DOMString& other)
        : m_impl(other.m_impl)
    {
        if (m_impl)
            m_impl->ref();
    }
    DOMString& operator=(const DOMString& other)
    {
        if (m_impl == other.m_impl)
            return *this;
        DOMStringImpl* old = m_impl;
        m_impl = other.m_impl;
        if (m_impl)
            m_impl->ref();
        if (old)
            old->deref();
        return *this;
    }
    virtual ~DOMString()
    {
        if (m_impl)
            m_impl->deref();
    }

    unsigned length() const { return m_impl ? m_impl->length() : 0; }
    bool isEmpty() const { return !m_impl || !m_impl->length(); }
    bool isNull() const { return !m_impl; }
    const QChar* unicode() const { return m_impl ? m_impl->unicode() : nullptr; }
    const QChar& operator[](unsigned i) const;
    QString string() const { return m_impl ? m_impl->string() : QString(); }
    DOMStringImpl* implementation() const { return m_impl; }

    int find(QChar c, int start = 0) const;
    int reverseFind(QChar c, int start = -1) const;
    bool startsWith(const DOMString& other) const;
    bool endsWith(const DOMString& other) const;
    bool percentage(int& value) const;
    int toInt() const;
    int toInt(bool* ok) const;
    float toFloat(bool* ok = nullptr) const;

    DOMString copy() const;
    DOMString substring(unsigned position, unsigned count = 0xFFFFFFFFu) const;
    DOMString lower() const;
    DOMString upper() const;
    DOMString trimSpaces() const;
    DOMString operator+(const DOMString& other) const;
    static DOMString number(float value);
    static DOMString format(const char* format, ...)
#if defined(Q_CC_GNU)
        __attribute__((format(printf, 1, 2)))
#endif
        ;

    DOMString& operator+=(const DOMString& other);
    // In place: every handle sharing the body sees the change.
    void insert(DOMString other, unsigned position);
    void truncate(unsigned length);
    void remove(unsigned position, int count);
    DOMString split(unsigned position);

protected:
    DOMStringImpl* m_impl = nullptr;
};

ORVEL_EXPORT bool operator==(const DOMString& a, const DOMString& b);
ORVEL_EXPORT bool operator==(const DOMString& a, const QString& b);
ORVEL_EXPORT bool operator==(const DOMString& a, const char* b);
inline bool operator!=(const DOMString& a, const DOMString& b)
{
    return !(a == b);
}
inline bool operator!=(const DOMString& a, const QString& b)
{
    return !(a == b);
}
inline bool operator!=(const DOMString& a, const char* b)
{
    return !(a == b);
}

ORVEL_EXPORT int strcasecmp(const DOMString& a, const DOMString& b);
ORVEL_EXPORT int strcasecmp(const DOMString& a, const char* b);
ORVEL_EXPORT bool equalToLatin1(const DOMString& a, const char* b);

ORVEL_EXPORT QDebug operator<<(QDebug stream, const DOMString& string);

} // namespace DOM

#endif
