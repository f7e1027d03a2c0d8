#ifndef ORVEL_PARSER_PROCESSING_INSTRUCTION_IMPL_H
#define ORVEL_PARSER_PROCESSING_INSTRUCTION_IMPL_H

#include "core/node_impl.h"
#include "loader/cached_object.h"

#include <QXmlAttributes>
#include <QXmlDefaultHandler>

namespace orvel {
class CachedCSSStyleSheet;
}

namespace DOM {

class CSSStyleSheetImpl;
class StyleSheetImpl;

// A processing instruction. The xml-stylesheet one links a CSS sheet into its document, either
// loaded from a URL or built by the document from the element a "#name" reference names.
class ProcessingInstructionImpl : public NodeImpl, public orvel::CachedObjectClient {
public:
    explicit ProcessingInstructionImpl(DocumentImpl* document);
    ProcessingInstructionImpl(DocumentImpl* document, const DOMString& target, const DOMString& data);
    ~ProcessingInstructionImpl() override;

    DOMString nodeName() const override { return m_target; }
    DOMString nodeValue() const override { return m_data; }
    void setNodeValue(const DOMString& value, int& exceptionCode) override { setData(value, exceptionCode); }
    unsigned short nodeType() const override { return PROCESSING_INSTRUCTION_NODE; }
    NodeImpl* cloneNode(bool deep) override;
    bool childTypeAllowed(unsigned short) const override { return false; }
    bool offsetInCharacters() const override { return true; }
    long maxCharacterOffset() const override { return m_data.length(); }

    virtual DOMString target() const { return m_target; }
    DOMString data() const { return m_data; }
    virtual void setData(const DOMString& data, int& exceptionCode);
    virtual DOMString localHref() const { return m_localHref; }
    DOMString title() const { return m_title; }
    DOMString media() const { return m_media; }
    bool isAlternate() const { return m_alternate; }
    StyleSheetImpl* sheet() const;
    // Whether the document counts this instruction's sheet as still loading.
    bool isLoading() const { return m_countedPending; }

    // Delivery of the requested sheet.
    void setStyleSheet(
        const DOMString& url, const DOMString& sheet, const DOMString& charset, const DOMString& mimetype) override;
    void error(int code, const QString& text) override;
    // A sheet the document built from the element named by the local reference.
    virtual void setStyleSheet(CSSStyleSheetImpl* sheet);

    void checkStyleSheet();
    // "<?target data>".
    DOMString toMarkup() const;

private:
    void dropRequest();
    void releaseSheet();

    DOMString m_target;
    DOMString m_data;
    DOMString m_localHref;
    DOMString m_title;
    DOMString m_media;
    bool m_alternate = false;
    // The document's pending-sheet count holds one for this instruction; released exactly once,
    // on delivery, failure, a new request or destruction.
    bool m_countedPending = false;
    orvel::CachedCSSStyleSheet* m_cachedSheet = nullptr;
    CSSStyleSheetImpl* m_sheet = nullptr;
};

// Reads the pseudo-attributes of a processing instruction with XML attribute syntax.
class XMLAttributeReader : public QXmlDefaultHandler {
public:
    explicit XMLAttributeReader(const QString& text);

    QXmlAttributes readAttrs(bool& ok);
    bool startElement(const QString& namespaceURI, const QString& localName, const QString& qName,
        const QXmlAttributes& attributes) override;

private:
    QString m_text;
    QXmlAttributes m_attributes;
};

} // namespace DOM

#endif
