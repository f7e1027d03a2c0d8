#ifndef ORVEL_PARSER_PARSER_TOKEN_H
#define ORVEL_PARSER_PARSER_TOKEN_H

#include "core/dom_string.h"

#include <QString>
#include <QVector>

namespace DOM {
class DocumentImpl;
}

namespace orvel {

// Token ids besides the tag name ids.
enum : quint16 {
    tokenEmpty = 0,
    tokenText = 109,
    tokenComment = 110,
    endTagOffset = 0x4000,
    tokenUnnamedTag = 0xFFFF,
};

// The attributes collected for one tag, in the order written, reference counted so that the
// tree builder can hand them on to the element it makes. Each entry keeps a reference on its
// name ids. Ids are the 32-bit attribute ids: 0x10000 + local-name id.
class TokenAttributeMap {
public:
    struct Attribute {
        quint32 id;
        quint16 prefixId;
        DOM::DOMString value;
    };

    TokenAttributeMap() = default;
    ~TokenAttributeMap();
    TokenAttributeMap(const TokenAttributeMap&) = delete;
    TokenAttributeMap& operator=(const TokenAttributeMap&) = delete;

    void ref() { ++m_refCount; }
    void deref()
    {
        if (--m_refCount <= 0)
            delete this;
    }

    // Null when the map holds no value for the id and prefix.
    const DOM::DOMString* find(quint32 id, quint16 prefixId) const;
    // Takes references on the ids.
    void insert(quint32 id, quint16 prefixId, const DOM::DOMString& value);
    int count() const { return m_attributes.size(); }
    const Attribute& at(int index) const { return m_attributes.at(index); }
    // The value by local-name id with the empty prefix; null when absent.
    DOM::DOMString value(quint16 localNameId) const;

private:
    QVector<Attribute> m_attributes;
    int m_refCount = 0;
};

// The one token the HTML tokenizer fills, hands to the tree builder and resets.
struct ParserToken {
    ParserToken() = default;
    ~ParserToken() { reset(); }
    ParserToken(const ParserToken&) = delete;
    ParserToken& operator=(const ParserToken&) = delete;

    // idBuffer's first unit is the attribute's name id as the scanner found it (0 when unknown);
    // attributeName is the name as written, used only then. The first of repeated names wins.
    void addAttribute(DOM::DocumentImpl* document, const QChar* idBuffer, const DOM::DOMString& attributeName,
        const DOM::DOMString& value);
    void reset();

    bool isEndTag() const { return id > endTagOffset && id < 0x8000; }

    TokenAttributeMap* attributes = nullptr;
    DOM::DOMStringImpl* text = nullptr;
    quint16 id = 0;
    bool selfClosing = false;
};

// A document type declaration as scanned.
struct DoctypeRecord {
    void reset();
    // Leading and trailing white space removed, inner runs reduced to one blank.
    static QString simplified(const QString& text);

    int state = 0;
    QString name;
    QString publicId;
    QString systemId;
    QString internalSubset;
};

} // namespace orvel

#endif
