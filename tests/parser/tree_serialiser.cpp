/*
 * Turns DOM trees into short strings that tests can compare, and builds such trees by running
 * markup through the real tokenizer. A document from newHTMLTestDocument() goes to parseMarkup(),
 * which fills it, and serialiseTree() then walks it recursively. parseMarkup() does not return
 * while the tokenizer still has a time slice pending, so the walk can follow at once.
 */
#include "tree_serialiser.h"

#include <QCoreApplication>

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/named_attr_map_impl.h"
#include "core/tokenizer_input_string.h"
#include "parser/html_tokenizer.h"
#include "parser/orvel_parser.h"

using namespace DOM;

namespace {

class HTMLTestDocument : public DocumentImpl {
public:
    explicit HTMLTestDocument(int parseMode) { m_parseMode = parseMode; }
    bool isHTMLDocument() const override { return true; }
    // The HTML document holds its html element, comments and a doctype, nothing else.
    bool childAllowed(NodeImpl* child) const override
    {
        return child
            && (child->nodeType() == DOCUMENT_TYPE_NODE || child->nodeType() == COMMENT_NODE
                || (child->isElementNode() && child->id() == 46));
    }
};

} // namespace

// Text, doctypes and comments return early as leaves; an element puts its name and attributes
// before its children. A document node adds no name, so its result is just the bracketed children,
// as in (html(head body)). The node must not be null, and the recursion goes as deep as the tree.
QString serialiseTree(const NodeImpl* node)
{
    if (node->isTextNode())
        return QLatin1Char('"') + node->nodeValue().string() + QLatin1Char('"');
    if (node->nodeType() == NodeImpl::DOCUMENT_TYPE_NODE)
        return QStringLiteral("<!doctype ") + node->nodeName().string() + QLatin1Char('>');
    if (node->nodeType() == NodeImpl::COMMENT_NODE)
        return QStringLiteral("<!--") + node->nodeValue().string() + QStringLiteral("-->");
    QString out;
    if (node->isElementNode()) {
        const auto* element = static_cast<const ElementImpl*>(node);
        out = element->localName().string().toLower();
        if (NamedAttrMapImpl* attributes = element->attributes(true)) {
            QStringList items;
            // Attributes come out in map order, not sorted, so expected strings must follow that
            // order.
            for (unsigned i = 0; i < attributes->length(); ++i)
                items << attributes->entryAt(i).name().string() + QLatin1Char('=')
                        + DOMString(attributes->valueAt(i)).string();
            if (!items.isEmpty())
                out += QLatin1Char('[') + items.join(QLatin1Char(' ')) + QLatin1Char(']');
        }
    }
    QStringList children;
    for (const NodeImpl* child = node->firstChild(); child; child = child->nextSibling())
        children << serialiseTree(child);
    if (!children.isEmpty())
        out += QLatin1Char('(') + children.join(QLatin1Char(' ')) + QLatin1Char(')');
    return out;
}

DocumentImpl* newHTMLTestDocument(int parseMode)
{
    return new HTMLTestDocument(parseMode);
}

void parseMarkup(DocumentImpl* document, const QString& markup, OrvelView* view)
{
    // The tokenizer is a local, so the wait below has to end before the return destroys it.
    orvel::HTMLTokenizer tokenizer(new orvel::OrvelParser(view, document), nullptr);
    tokenizer.begin();
    tokenizer.write(orvel::TokenizerInputString(markup), true);
    tokenizer.finish();
    // A long page on a busy machine outlasts the tokenizer's time slice: it goes on from the event
    // loop, and the tree is whole only once it has.
    while (tokenizer.isSliceTimerActive())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}
