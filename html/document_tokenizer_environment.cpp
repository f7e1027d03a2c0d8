/*
 * Answers the tokenizer's questions by passing them to the document, or through it to its
 * component or its loader. Both are looked up anew on every call, since either may be absent; the
 * answer is then false, empty or null, and an action is dropped. The document pointer itself is
 * plain and used without a check, so it must be valid whenever a call comes in. The one piece of
 * state kept here is the last event handler line.
 */
#include "html/document_tokenizer_environment.h"

#include "bindings/script_proxy.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "dom-api/dom_node.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/cached_image.h"
#include "loader/cached_script.h"
#include "loader/doc_loader.h"
#include "part/orvel_part.h"

namespace orvel {

DocumentTokenizerEnvironment::DocumentTokenizerEnvironment(DOM::DocumentImpl* document)
    : m_document(document)
{
}

bool DocumentTokenizerEnvironment::scriptingEnabled() const
{
    const OrvelPart* component = m_document->part();
    return component && component->jScriptEnabled();
}

void DocumentTokenizerEnvironment::setEventHandlerLineNumber(int line)
{
    // Stored before the component is looked up, so that eventHandlerLineNumber() gives the latest
    // line even without a component or script proxy.
    m_eventHandlerLine = line;
    if (OrvelPart* component = m_document->part()) {
        if (ScriptProxy* proxy = component->jScript())
            proxy->setEventHandlerLineNumber(line);
    }
}

QString DocumentTokenizerEnvironment::encoding() const
{
    const OrvelPart* component = m_document->part();
    return component ? component->encoding() : QString();
}

void DocumentTokenizerEnvironment::executeScript(const QString& fileName, int line, const QString& code)
{
    // Through the component, which reports the script's errors and follows a location change
    // the script asked for.
    if (OrvelPart* component = m_document->part())
        component->executeScript(fileName, line, DOM::Node(), code);
}

QString DocumentTokenizerEnvironment::documentURL() const
{
    return m_document->url().toString();
}

QString DocumentTokenizerEnvironment::completeURL(const QString& url) const
{
    return m_document->completeURL(url);
}

bool DocumentTokenizerEnvironment::bodyIsFrameset() const
{
    const DOM::ElementImpl* body = m_document->body();
    // A frameset document has its frameset in the place of the body, so the element's id tells the
    // two apart. While there is no body the answer is false.
    return body && body->id() == DOM::ID_FRAMESET;
}

bool DocumentTokenizerEnvironment::hasPendingStyleSheets() const
{
    // Outstanding sheets count only while the document still waits for them: with two pending and
    // ignorePendingSheets() true, the answer is false.
    return m_document->pendingSheetCount() > 0 && !m_document->ignorePendingSheets();
}

CachedScript* DocumentTokenizerEnvironment::requestScript(const QString& url, const QString& charset)
{
    DocLoader* loader = m_document->docLoader();
    // Null when the document has no loader, so the caller must check before using the result.
    return loader ? loader->requestScript(DOM::DOMString(url), charset) : nullptr;
}

CachedObject* DocumentTokenizerEnvironment::requestImage(const QString& url)
{
    DocLoader* loader = m_document->docLoader();
    return loader ? loader->requestImage(DOM::DOMString(url)) : nullptr;
}

CachedObject* DocumentTokenizerEnvironment::requestStyleSheet(const QString& url, const QString& charset)
{
    DocLoader* loader = m_document->docLoader();
    return loader ? loader->requestStyleSheet(DOM::DOMString(url), charset) : nullptr;
}

void DocumentTokenizerEnvironment::registerPreload(CachedObject* object)
{
    if (DocLoader* loader = m_document->docLoader())
        loader->registerPreload(object);
}

} // namespace orvel
