#ifndef ORVEL_PARSER_PARSER_TOKEN_H
#define ORVEL_PARSER_PARSER_TOKEN_H

#include "core/dom_string.h"

#include <QString>
#include <QVector>

namespace DOM {
class DocumentImpl;
class NamedAttrMapImpl;
} // namespace DOM

namespace orvel {

// Token ids besides the tag name ids.
enum : quint16 {
    tokenEmpty = 0,
    tokenText = 109,
    tokenComment = 110,
    endTagOffset = 0x4000,
    tokenUnnamedTag = 0xFFFF,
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
    // A tag without attributes holds nothing to release: only tokens that do go out of line.
    void reset()
    {
        if (attributes || text)
            releaseContents();
        id = 0;
        selfClosing = false;
    }

    bool isEndTag() const { return id > endTagOffset && id < 0x8000; }
    // The value of an attribute by local-name id with the empty prefix; null when absent.
    DOM::DOMString attributeValue(quint16 localNameId) const;

    // Made without owner for the first attribute; the token holds one reference.
    DOM::NamedAttrMapImpl* attributes = nullptr;
    DOM::DOMStringImpl* text = nullptr;
    quint16 id = 0;
    bool selfClosing = false;

private:
    void releaseContents();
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
