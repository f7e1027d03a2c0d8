/*
 * Supplies the XPath tests with parsed documents, a prefix resolver backed by a table, and ways to
 * turn results and standard error into comparable strings. A document is built by running the XML
 * or HTML tokenizer over the markup, and an evaluation compiles the expression, runs it at a
 * context node and describes the value as text.
 */
#include "xpath_fixture.h"

#include "core/element_impl.h"
#include "core/node_list_impl.h"
#include "core/tokenizer_input_string.h"
#include "html/html_document_impl.h"
#include "parser/html_tokenizer.h"
#include "parser/orvel_parser.h"
#include "parser/xml_tokenizer.h"
#include "xpath/xpath_nodes.h"

#include <QFile>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

XPathDocument::XPathDocument(Kind kind, const QString& markup)
{
    if (kind == XML) {
        m_document = new DOM::DocumentImpl(nullptr);
        // This reference belongs to the fixture and is given back in the destructor. It is taken
        // before the tokenizer starts to work on the document.
        m_document->ref();
        orvel::XMLTokenizer tokenizer(m_document, nullptr);
        tokenizer.begin();
        tokenizer.write(orvel::TokenizerInputString(markup), true);
        tokenizer.finish();
    } else {
        auto* html = new DOM::HTMLDocumentImpl(nullptr);
        m_document = html;
        m_document->ref();
        // As the component does for a page served as HTML, before its first text.
        html->setHTMLRequested(true);
        html->resetParseModes();
        orvel::HTMLTokenizer tokenizer(new orvel::OrvelParser(static_cast<OrvelView*>(nullptr), m_document), nullptr);
        tokenizer.begin();
        tokenizer.write(orvel::TokenizerInputString(markup), true);
        tokenizer.finish();
    }
}

XPathDocument::~XPathDocument()
{
    m_document->deref();
}

DOM::NodeImpl* XPathDocument::byId(const QString& id) const
{
    // Walks the tree in document order, so the first match wins when an id occurs twice. The
    // result is a plain pointer that stays valid only while the document holds the node.
    for (DOM::NodeImpl* n = m_document->firstChild(); n; n = n->traverseNextNode(m_document)) {
        if (n->isElementNode() && static_cast<DOM::ElementImpl*>(n)->getAttribute(DOM::DOMString("id")).string() == id)
            return n;
    }
    return nullptr;
}

DOM::DOMString TableResolver::lookupNamespaceURI(const DOM::DOMString& prefix)
{
    if (onLookup)
        onLookup();
    // The table is searched after the hook has returned, so no iterator is held while the hook
    // runs other code.
    const auto it = m_table.constFind(prefix.string());
    return it == m_table.constEnd() ? DOM::DOMString() : DOM::DOMString(it.value());
}

QString describeNodes(const DOM::StaticNodeListImpl* list)
{
    QStringList names;
    for (unsigned long i = 0; i < list->length(); ++i) {
        DOM::NodeImpl* node = list->item(i);
        switch (node->nodeType()) {
        case DOM::NodeImpl::ELEMENT_NODE: {
            QString name = node->nodeName().string();
            const DOM::DOMString id = static_cast<DOM::ElementImpl*>(node)->getAttribute(DOM::DOMString("id"));
            if (!id.isEmpty())
                name += QLatin1Char('#') + id.string();
            names << name;
            break;
        }
        case DOM::NodeImpl::ATTRIBUTE_NODE:
            names << QLatin1Char('@') + node->nodeName().string();
            break;
        // Text nodes show their content, so one holding abc gives text(abc).
        case DOM::NodeImpl::TEXT_NODE:
            names << QStringLiteral("text(%1)").arg(node->nodeValue().string());
            break;
        default:
            names << node->nodeName().string();
            break;
        }
    }
    return names.join(QLatin1Char(' '));
}

QString evaluateToText(
    DOM::NodeImpl* context, const QString& expression, int& code, orvel::XPathNSResolverImpl* resolver)
{
    code = 0;
    orvel::XPath::CompiledExpression compiled(DOM::DOMString(expression), resolver);
    // An expression that does not compile is never evaluated; the caller gets its code and a null
    // string.
    if (compiled.errorCode()) {
        code = compiled.errorCode();
        return QString();
    }
    orvel::XPath::Value value = compiled.evaluate(context, code);
    // The value is described even when the evaluation set a code, so callers have to look at the
    // code as well as the text.
    if (value.isNodeSet())
        return describeNodes(value.asNodeSet());
    return value.asString().string();
}

QString captureStandardError(const std::function<void()>& run)
{
    // Empties the buffer first, so that earlier output goes to the real standard error and not
    // into the capture.
    std::fflush(stderr);
    QTemporaryFile file;
    if (!file.open())
        return QString();
    const int saved = dup(STDERR_FILENO);
    // Redirecting the descriptor, not the stream, also catches output that bypasses stdio.
    dup2(file.handle(), STDERR_FILENO);
    run();
    // Has to come before the descriptor is restored, or text still buffered would miss the file.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // A second file object reads from the start, whatever position the writes left behind.
    QFile reader(file.fileName());
    reader.open(QIODevice::ReadOnly);
    return QString::fromUtf8(reader.readAll());
}
