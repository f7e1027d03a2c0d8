#include "core/node_markup.h"

#include "core/node_impl.h"
#include "dom-api/dom_exception.h"

namespace DOM {

namespace {

// Whether the subtree can be written: its depth below node and the length of its texts, in one walk
// that does not recurse.
bool markupFits(const NodeImpl* node)
{
    int depth = 0;
    qint64 characters = 0;
    const NodeImpl* at = node;
    for (;;) {
        if (at->nodeType() == NodeImpl::TEXT_NODE || at->nodeType() == NodeImpl::CDATA_SECTION_NODE
            || at->nodeType() == NodeImpl::COMMENT_NODE) {
            characters += at->nodeValue().length();
            if (characters > maximumMarkupCharacters)
                return false;
        }
        if (const NodeImpl* child = at->firstChild()) {
            if (++depth > maximumMarkupDepth)
                return false;
            at = child;
            continue;
        }
        while (at != node && !at->nextSibling()) {
            at = at->parentNode();
            --depth;
        }
        if (at == node)
            return true;
        at = at->nextSibling();
    }
}

} // namespace

DOMString markupText(const NodeImpl* node, int& exceptionCode)
{
    if (!node)
        return DOMString();
    if (!markupFits(node)) {
        exceptionCode = DOMException::NOT_SUPPORTED_ERR;
        return DOMString();
    }
    return node->toMarkup();
}

} // namespace DOM
