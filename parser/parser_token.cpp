/*
 * Fills and empties the token that the tokenizer hands to the tree builder, and tidies doctype
 * text. The attribute map is made only for a tag's first usable attribute, so a null map means
 * there is none. Releasing drops the token's reference and nulls the pointer, which lets the same
 * token be filled again.
 */
#include "parser/parser_token.h"

#include "core/name_id_table.h"
#include "core/named_attr_map_impl.h"
#include "core/qualified_name.h"

namespace orvel {

DOM::DOMString ParserToken::attributeValue(quint16 localNameId) const
{
    return attributes ? DOM::DOMString(attributes->getValue((quint32(DOM::emptyNamespace) << 16) | localNameId))
                      : DOM::DOMString();
}

// Without a ready id, the written name is split into prefix and local ids. A null value or an
// invalid id drops the attribute; an empty value is kept.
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
        const quint32 id = (quint32(DOM::emptyNamespace) << 16) | localId;
        if (!attributes) {
            // The first attribute of the tag: nothing to find it among.
            attributes = new DOM::NamedAttrMapImpl(nullptr);
            attributes->ref();
            attributes->setValue(id, value, prefixId);
        } else if (!attributes->getValue(id, prefixId)) {
            attributes->setValue(id, value, prefixId);
        }
    }
    // Only ids from the split are given back, and only after setValue, so they stay valid while
    // the map stores them.
    if (release) {
        DOM::nameTable(DOM::NameTableKind::LocalName)->derefId(localId);
        DOM::nameTable(DOM::NameTableKind::Prefix)->derefId(prefixId);
    }
}

void ParserToken::releaseContents()
{
    if (attributes) {
        attributes->deref();
        attributes = nullptr;
    }
    if (text) {
        text->deref();
        text = nullptr;
    }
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
    auto isSpace = [](QChar c) {
        const ushort u = c.unicode();
        return u == ' ' || u == '\t' || u == '\n' || u == '\r' || u == '\f';
    };
    QString out;
    out.reserve(text.length());
    bool pendingSpace = false;
    for (const QChar c : text) {
        if (isSpace(c)) {
            // A blank is written only once another character follows, so trailing space is lost;
            // while out is empty, leading space is too.
            pendingSpace = !out.isEmpty();
            continue;
        }
        if (pendingSpace)
            out += QLatin1Char(' ');
        pendingSpace = false;
        out += c;
    }
    return out;
}

} // namespace orvel
