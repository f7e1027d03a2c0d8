#include "platform/sarv/identifier.h"

#include "core/dom_string_impl.h"

#include <QHash>

namespace Sarv {

struct IdentifierRep {
    UString string;
    unsigned hash;
    bool hidden;
};

namespace {

// Interned records live until the process ends: identifiers are held in statics of binding code, whose
// destruction order against this table is unknown, so no identifier may outlive its record.
struct IdentifierTable {
    QHash<QString, IdentifierRep*> names;
    QHash<QString, IdentifierRep*> hiddenNames;
    IdentifierRep nullRep {UString(), DOM::DOMStringImpl::computeHash(nullptr, 0), false};

    ~IdentifierTable()
    {
        qDeleteAll(names);
        qDeleteAll(hiddenNames);
    }

    const IdentifierRep* intern(const QString& text, bool hidden)
    {
        if (text.isNull() && !hidden)
            return &nullRep;
        QHash<QString, IdentifierRep*>& table = hidden ? hiddenNames : names;
        // An empty name is a name, not the null identifier.
        const QString key = text.isNull() ? QString(QLatin1String("")) : text;
        IdentifierRep*& rep = table[key];
        if (!rep)
            rep = new IdentifierRep {
                UString(key), DOM::DOMStringImpl::computeHash(key.constData(), unsigned(key.size())), hidden};
        return rep;
    }
};

IdentifierTable& table()
{
    static IdentifierTable instance;
    return instance;
}

} // namespace

Identifier::Identifier()
    : m_rep(&table().nullRep)
{
}

Identifier::Identifier(const char* latin1)
    : m_rep(table().intern(latin1 ? QString::fromLatin1(latin1) : QString(), false))
{
}

Identifier::Identifier(const UString& string)
    : m_rep(table().intern(string.qstring(), false))
{
}

Identifier::Identifier(const QString& string)
    : m_rep(table().intern(string, false))
{
}

Identifier Identifier::from(unsigned value)
{
    return Identifier(QString::number(value));
}

Identifier Identifier::from(int value)
{
    return Identifier(QString::number(value));
}

Identifier Identifier::hidden(const char* latin1)
{
    return Identifier(table().intern(QString::fromLatin1(latin1 ? latin1 : ""), true));
}

const UString& Identifier::ustring() const
{
    return m_rep->string;
}

unsigned Identifier::hash() const
{
    return m_rep->hash;
}

bool Identifier::isNull() const
{
    return m_rep == &table().nullRep;
}

bool Identifier::isHidden() const
{
    return m_rep->hidden;
}

} // namespace Sarv
