/*
 * Shows plain text with the HTML document classes: the document hands out a tokenizer that builds
 * a fixed skeleton in begin() and turns each write() into a text node under a pre element. begin()
 * has to run before the first write(), because a chunk that finds no pre in the document is
 * dropped. finish() only goes through end(), which emits finishedParsing().
 */
#include "html/html_text_document_impl.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"

namespace DOM {

HTMLTextDocumentImpl::HTMLTextDocumentImpl(OrvelView* view)
    : HTMLDocumentImpl(view)
{
}

HTMLTextDocumentImpl::~HTMLTextDocumentImpl() = default;

orvel::Tokenizer* HTMLTextDocumentImpl::createTokenizer()
{
    return new HTMLTextTokenizer(this);
}

} // namespace DOM

using namespace DOM;

HTMLTextTokenizer::HTMLTextTokenizer(DocumentImpl* document)
    : m_document(document)
{
}

HTMLTextTokenizer::~HTMLTextTokenizer() = default;

void HTMLTextTokenizer::begin()
{
    int code = 0;
    ElementImpl* html = m_document->createElement(DOMString("html"), &code);
    ElementImpl* head = m_document->createElement(DOMString("head"), &code);
    ElementImpl* body = m_document->createElement(DOMString("body"), &code);
    ElementImpl* pre = m_document->createElement(DOMString("pre"), &code);
    // Held before the null check, so that the early return also lets go of the elements that were
    // created.
    const NodeRef keepHtml(html), keepHead(head), keepBody(body), keepPre(pre);
    if (!html || !head || !body || !pre)
        return;
    m_document->appendChild(html, code);
    html->appendChild(head, code);
    html->appendChild(body, code);
    body->appendChild(pre, code);
}

void HTMLTextTokenizer::write(const orvel::TokenizerInputString& input, bool)
{
    // The list is live: a pre that a script put earlier in the document takes the text from then on.
    TagNodeListImpl* list = new TagNodeListImpl(m_document, xhtmlNamespace, ID_PRE, emptyPrefix);
    // This reference is given back by the deref() at the end, also when there is no pre and the
    // chunk goes nowhere.
    list->ref();
    if (NodeImpl* pre = list->item(0)) {
        auto* text = new TextImpl(m_document, DOMString(input.toString()));
        const NodeRef keep(text);
        int code = 0;
        pre->appendChild(text, code);
    }
    list->deref();
}

void HTMLTextTokenizer::end()
{
    emit finishedParsing();
}

void HTMLTextTokenizer::finish()
{
    end();
}
