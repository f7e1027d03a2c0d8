#ifndef SARV_IDENTIFIER_H
#define SARV_IDENTIFIER_H

#include "platform/sarv/ustring.h"

namespace Sarv {

struct IdentifierRep;

// An interned property name: two identifiers of one text share one record, so they compare by address,
// and the record keeps the DOM string hash the property tables are laid out by.
class Identifier {
public:
    Identifier(); // the null identifier
    Identifier(const char* latin1);
    Identifier(const UString& string);
    Identifier(const QString& string);
    Identifier(const DOM::DOMString& string); // defined by the binding base

    static Identifier add(const char* latin1) { return Identifier(latin1); }
    static Identifier from(unsigned value);
    static Identifier from(int value);
    // A key scripts can neither read, write nor list: the "[[...]]" names the bindings keep on objects.
    static Identifier hidden(const char* latin1);

    const UString& ustring() const;
    const QString& qstring() const { return ustring().qstring(); }
    DOM::DOMString domString() const; // defined by the binding base
    QByteArray ascii() const { return ustring().ascii(); }
    unsigned hash() const;
    bool isNull() const;
    bool isEmpty() const { return ustring().isEmpty(); }
    bool isHidden() const;
    int size() const { return ustring().size(); }
    uint32_t toStrictUInt32(bool* ok = nullptr) const { return ustring().toStrictUInt32(ok); }

    bool operator==(const Identifier& other) const { return m_rep == other.m_rep; }
    bool operator!=(const Identifier& other) const { return m_rep != other.m_rep; }

    const IdentifierRep* rep() const { return m_rep; }

private:
    explicit Identifier(const IdentifierRep* rep)
        : m_rep(rep)
    {
    }
    const IdentifierRep* m_rep;
};

inline uint qHash(const Identifier& identifier, uint seed = 0)
{
    return identifier.hash() ^ seed;
}

} // namespace Sarv

#endif
