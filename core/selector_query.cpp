// Selector queries of the node base: querySelector and querySelectorAll.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/node_impl.h"
#include "core/node_list_impl.h"
#include "css/css_text_parser.h"
#include "css/parsed_selector.h"
#include "style/css_style_selector.h"

namespace DOM {

namespace {

enum { InvalidStateError = 11, SyntaxError = 12 };

// Walks the root and its subtree in document order and collects the elements the style selector
// matches with the list; null with a code when the text holds no selector or the document
// cannot match.
StaticNodeListImpl* runSelectorQuery(bool firstOnly, NodeImpl* root, const DOMString& text, int& exceptionCode)
{
    DocumentImpl* document = root->isDocumentNode() ? static_cast<DocumentImpl*>(root) : root->document();
    CSSTextParser parser(true);
    QList<ParsedSelector*> selectors = parser.parseSelector(document, text);
    if (selectors.isEmpty()) {
        exceptionCode = SyntaxError;
        return nullptr;
    }
    orvel::CSSStyleSelector* styleSelector = document->styleSelector();
    if (!styleSelector) {
        // The parsed selectors belong to this function, so each way out with a non-empty list
        // deletes them.
        qDeleteAll(selectors);
        exceptionCode = InvalidStateError;
        return nullptr;
    }
    bool allById = true;
    bool allByClass = true;
    for (const ParsedSelector* selector : qAsConst(selectors)) {
        // Lets the walk pass over elements without an id or class before the full match. "#a, #b"
        // keeps allById true; "#a, .b" ends with both false, so every element is matched in full.
        allById = allById && selector->match() == ParsedSelector::Id;
        allByClass = allByClass && selector->match() == ParsedSelector::Class;
    }

    auto* list = new StaticNodeListImpl;
    // This reference goes to the caller along with the list.
    list->ref();
    // A document without a root element gives a null start, hence an empty list and code 0 rather
    // than an error.
    NodeImpl* start = root->isDocumentNode() ? static_cast<DocumentImpl*>(root)->documentElement() : root;
    for (NodeImpl* node = start; node; node = node->traverseNextNode(start)) {
        if (!node->isElementNode())
            continue;
        if ((allById && !node->flag(NodeImpl::HasIdFlag)) || (allByClass && !node->flag(NodeImpl::HasClassFlag)))
            continue;
        if (styleSelector->matchesSelectorList(static_cast<ElementImpl*>(node), selectors)) {
            list->append(node);
            if (firstOnly)
                break;
        }
    }
    qDeleteAll(selectors);
    exceptionCode = 0;
    return list;
}

} // namespace

// Null means either no match or a failed query; exceptionCode is 0 only in the first case.
ElementImpl* NodeImpl::querySelector(const DOMString& selectors, int& exceptionCode)
{
    StaticNodeListImpl* list = runSelectorQuery(true, this, selectors, exceptionCode);
    if (!list)
        return nullptr;
    auto* element = static_cast<ElementImpl*>(list->item(0));
    // Taken before the list is released, and passed on to the caller, who must give it back.
    if (element)
        element->ref();
    list->deref();
    return element;
}

// The caller gets the list with one reference to release. No match is an empty list; null comes
// only with an error code.
StaticNodeListImpl* NodeImpl::querySelectorAll(const DOMString& selectors, int& exceptionCode)
{
    return runSelectorQuery(false, this, selectors, exceptionCode);
}

} // namespace DOM
