#include "parser/parser_token.h"

#include "core/name_id_table.h"
#include "core/qualified_name.h"

namespace orvel {

TokenAttributeMap::~TokenAttributeMap()
{
    DOM::NameIdTable* names = DOM::nameTable(DOM::NameTableKind::LocalName);
    DOM::NameIdTable* prefixes = DOM::nameTable(DOM::NameTableKind::Prefix);
    for (const Attribute& a : m_attributes) {
        names->derefId(quint16(a.id - 0x10000));
        prefixes->derefId(a.prefixId);
    }
}

const DOM::DOMString* TokenAttributeMap::find(quint32 id, quint16 prefixId) const
{
    for (const Attribute& a : m_attributes) {
        if (a.id == id && a.prefixId == prefixId)
            return &a.value;
    }
    return nullptr;
}

void TokenAttributeMap::insert(quint32 id, quint16 prefixId, const DOM::DOMString& value)
{
    DOM::nameTable(DOM::NameTableKind::LocalName)->refId(quint16(id - 0x10000));
    DOM::nameTable(DOM::NameTableKind::Prefix)->refId(prefixId);
    m_attributes.append(Attribute {id, prefixId, value});
}

DOM::DOMString TokenAttributeMap::value(quint16 localNameId) const
{
    const DOM::DOMString* v = find(0x10000u + localNameId, 0);
    return v ? *v : DOM::DOMString();
}

void ParserToken::addAttribute(
    DOM::DocumentImpl*, const QChar* idBuffer, const DOM::DOMString& attributeName, const DOM::DOMString& value)
{
    quint16 localId = idBuffer ? idBuffer[0].unicode() : 0;
    quint16 prefixId = 0;
    bool release = false;
    if (!localId) {
        if (attributeName.isEmpty() || (attributeName.length() == 1 && attributeName[0] == QLatin1Char('/')))
            return;
        prefixId = 0xFFFF;
        localId = 0xFFFF;
        DOM::splitPrefixLocalName(attributeName, prefixId, localId, true);
        release = true;
    }
    if (!value.isNull() && localId && localId != 0xFFFF && prefixId != 0xFFFF) {
        if (!attributes) {
            attributes = new TokenAttributeMap;
            attributes->ref();
        }
        const quint32 id = 0x10000u + localId;
        if (!attributes->find(id, prefixId))
            attributes->insert(id, prefixId, value);
    }
    if (release) {
        DOM::nameTable(DOM::NameTableKind::LocalName)->derefId(localId);
        DOM::nameTable(DOM::NameTableKind::Prefix)->derefId(prefixId);
    }
}

void ParserToken::reset()
{
    if (attributes) {
        attributes->deref();
        attributes = nullptr;
    }
    if (text) {
        text->deref();
        text = nullptr;
    }
    id = 0;
    selfClosing = false;
}

void DoctypeRecord::reset()
{
    state = 0;
    name.clear();
    publicId.clear();
    systemId.clear();
    internalSubset.clear();
}

QString DoctypeRecord::simplified(const QString& text)
{
    return text.simplified();
}

} // namespace orvel
