#ifndef ORVEL_PARSER_XML_HANDLER_H
#define ORVEL_PARSER_XML_HANDLER_H

#include <QHash>
#include <QMap>
#include <QStack>
#include <QString>
#include <QVector>
#include <QXmlDefaultHandler>

class OrvelView;

namespace DOM {
class DocumentImpl;
class NodeImpl;
} // namespace DOM

namespace orvel {

class XMLIncrementalSource;
class XMLTokenizer;

// Turns the SAX reader's callbacks into nodes of the document, keeping a stack of open nodes
// whose bottom is the document node.
class XMLHandler : public QXmlDefaultHandler {
public:
    // Text that entity references may add to a document: this many times the input it came from,
    // and at least the floor (in characters), so that ordinary entity use never meets the bound.
    static constexpr qint64 maxExpansionFactor = 16;
    static constexpr qint64 maxExpansionFloor = 8 * 1024 * 1024;

    XMLHandler(DOM::DocumentImpl* document, OrvelView* view);
    ~XMLHandler() override;

    // The tokenizer that runs the script elements this handler ends; may be null.
    void setTokenizer(XMLTokenizer* tokenizer) { m_tokenizer = tokenizer; }
    // The source the reader reads, whose pauses are taken out of the reported columns.
    void setSource(const XMLIncrementalSource* source) { m_source = source; }

    // Content.
    bool startDocument() override;
    bool startPrefixMapping(const QString& prefix, const QString& uri) override;
    bool endPrefixMapping(const QString& prefix) override;
    bool startElement(const QString& namespaceURI, const QString& localName, const QString& qName,
        const QXmlAttributes& attributes) override;
    bool endElement(const QString& namespaceURI, const QString& localName, const QString& qName) override;
    bool characters(const QString& text) override;
    bool processingInstruction(const QString& target, const QString& data) override;
    // A reference to an entity that nothing declares. Without an external subset that could declare it,
    // the document is not well-formed: its text would silently lose what the reference stood for.
    bool skippedEntity(const QString& name) override;
    QString errorString() const override;

    // Errors.
    bool fatalError(const QXmlParseException& exception) override;

    // Lexical.
    bool startDTD(const QString& name, const QString& publicId, const QString& systemId) override;
    bool endDTD() override;
    bool startCDATA() override;
    bool endCDATA() override;
    bool comment(const QString& text) override;

    // Declarations.
    bool internalEntityDecl(const QString& name, const QString& value) override;
    bool attributeDecl(const QString& elementName, const QString& attributeName, const QString& type,
        const QString& valueDefault, const QString& value) override;
    bool externalEntityDecl(const QString& name, const QString& publicId, const QString& systemId) override;

    // DTD.
    bool notationDecl(const QString& name, const QString& publicId, const QString& systemId) override;
    bool unparsedEntityDecl(
        const QString& name, const QString& publicId, const QString& systemId, const QString& notationName) override;

    // Counts what a reference to the entity will add; false, with the refusal set, past the bound.
    bool noteEntityReference(const QString& name);
    // Why the handler stopped the parse; empty when it did not.
    QString refusal() const { return m_refusal; }

    int errorLine() const { return m_errorLine; }
    int errorColumn() const { return m_errorColumn; }
    QString errorLog() const { return m_errorLog; }

    void pushOpenNode(DOM::NodeImpl* node) { m_openNodes.append(node); }
    DOM::NodeImpl* popOpenNode();
    DOM::NodeImpl* topNode() const { return m_openNodes.isEmpty() ? nullptr : m_openNodes.last(); }

    QString resolveAttributePrefix(const QString& uri, const QString& qualifiedName) const;

private:
    void attach(DOM::NodeImpl* node);
    bool openTextNode();
    void closeTextNode();
    void closeTextNodeIfOpen();

    QMap<QString, QStack<QString>> m_namespaces;
    int m_errorLine = -1;
    int m_errorColumn = -1;
    QString m_errorLog;
    DOM::DocumentImpl* m_document;
    OrvelView* m_view;
    // Stops the parse with message as its error (the reader reports it as fatal).
    bool refuse(const QString& message);

    QVector<DOM::NodeImpl*> m_openNodes;
    int m_elementDepth = 0;
    // Elements whose names the document's name budget refused are left out (their content goes
    // to the element around them): the start-tag depths at which they opened, innermost last.
    int m_startDepth = 0;
    QVector<int> m_leftOut;
    qint64 m_expansion = 0;
    QHash<QString, int> m_entityLengths;
    QString m_refusal;
    // The document type names a subset outside the document, which may declare entities the reader
    // does not read.
    bool m_externalSubset = false;
    XMLTokenizer* m_tokenizer = nullptr;
    const XMLIncrementalSource* m_source = nullptr;
};

} // namespace orvel

#endif
