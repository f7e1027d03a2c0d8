#include "html/html_script_element_impl.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "dom-api/dom_node.h"
#include "html/script_types.h"
#include "loader/cached_script.h"
#include "parser/xml_document_environment.h"
#include "part/orvel_part.h"

namespace DOM {

HTMLScriptElementImpl::HTMLScriptElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
    hearRemovalFromDocument();
    hearChildrenChanged();
}

HTMLScriptElementImpl::~HTMLScriptElementImpl()
{
    if (m_cachedScript)
        m_cachedScript->removeClient(this);
}

quint32 HTMLScriptElementImpl::id() const
{
    return ID_SCRIPT;
}

NodeImpl* HTMLScriptElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLScriptElementImpl>(deep);
}

bool HTMLScriptElementImpl::acceptsScriptType() const
{
    if (m_hasFor)
        return false;
    return DOM::acceptsScriptType(
        getAttribute(DOMString("type")).string(), getAttribute(DOMString("language")).string());
}

DOMString HTMLScriptElementImpl::text() const
{
    QString text;
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == TEXT_NODE || child->nodeType() == CDATA_SECTION_NODE)
            text += child->nodeValue().string();
    }
    return DOMString(text);
}

void HTMLScriptElementImpl::setText(const DOMString& value)
{
    int exceptionCode = 0;
    NodeImpl* only = firstChild();
    if (only && !only->nextSibling() && only->nodeType() == TEXT_NODE) {
        static_cast<CharacterDataImpl*>(only)->setData(value, exceptionCode);
        return;
    }
    while (NodeImpl* child = firstChild()) {
        removeChild(child, exceptionCode);
        if (exceptionCode)
            return;
    }
    appendChild(new TextImpl(document(), value.implementation()), exceptionCode);
}

void HTMLScriptElementImpl::runScript(const QString& url, const DOMString& script)
{
    if (m_evaluated || !acceptsScriptType())
        return;
    DocumentImpl* doc = document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    // Without a script environment the element stays unevaluated, so a later trigger may still run it.
    if (!part || !part->jScript())
        return;
    m_evaluated = true;
    part->executeScript(url, 0, Node(), script.string());
    DocumentImpl::updateDocumentsRendering();
}

void HTMLScriptElementImpl::insertedIntoDocument()
{
    HTMLElementImpl::insertedIntoDocument();
    if (m_parserMade)
        return;
    const QString src = getAttribute(DOMString("src")).string().trimmed();
    // Not guarded by the evaluated flag: a re-inserted element requests its file again, and the flag keeps the
    // text from running twice.
    if (!src.isEmpty()) {
        startLoading(DOMString(src));
        return;
    }
    const DOMString script = text();
    if (!script.isEmpty())
        runScript(document()->url().toString(), script);
}

void HTMLScriptElementImpl::removedFromDocument()
{
    HTMLElementImpl::removedFromDocument();
    if (m_cachedScript) {
        m_cachedScript->removeClient(this);
        m_cachedScript = nullptr;
    }
}

void HTMLScriptElementImpl::startLoading(const DOMString& url)
{
    DocumentImpl* doc = document();
    if (!doc)
        return;
    // The document's environment sends the request through the document's loader.
    orvel::CachedScript* script
        = orvel::XMLDocumentEnvironment::instance()->requestScript(doc, url.string(), charset().string());
    if (!script)
        return;
    m_cachedScript = script;
    script->addClient(this);
}

void HTMLScriptElementImpl::notifyFinished(orvel::CachedObject* object)
{
    if (!m_cachedScript || object != m_cachedScript)
        return;
    orvel::CachedScript* script = m_cachedScript;
    const QString url = script->url().string();
    const DOMString text = script->script();
    const bool failed = script->hasFailed();
    script->removeClient(this);
    m_cachedScript = nullptr;
    // Running the script may take this element out of the tree.
    ref();
    if (!failed) {
        runScript(url, text);
        dispatchHTMLEvent(LOAD_EVENT, false, false);
    }
    deref();
}

void HTMLScriptElementImpl::childrenChanged()
{
    // Not passed on to the parent: the script's own text changing concerns nobody else.
    if (!m_parserMade && inDocument() && firstChild())
        runScript(document()->url().toString(), text());
}

void HTMLScriptElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_FOR) {
        m_hasFor = !DOMString(entry->value()).isEmpty();
        return;
    }
    if (entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_ONLOAD) {
        setEventHandlerAttribute(LOAD_EVENT, DOMString("onload"), entry->value());
        return;
    }
    if (isSourceAttribute(entry)) {
        if (m_evaluated || m_cachedScript || m_parserMade || !inDocument())
            return;
        const QString src = DOMString(entry->value()).string().trimmed();
        if (!src.isEmpty())
            startLoading(DOMString(src));
        return;
    }
    HTMLElementImpl::handleAttribute(entry);
}

bool HTMLScriptElementImpl::isSourceAttribute(const AttributeEntry* entry) const
{
    return entry && entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_SRC;
}

DOMString HTMLScriptElementImpl::src() const
{
    const QString value = getAttribute(DOMString("src")).string().trimmed();
    DocumentImpl* doc = document();
    return DOMString(doc ? doc->completeURL(value) : value);
}

void HTMLScriptElementImpl::setSrc(const DOMString& value)
{
    int code = 0;
    setAttribute(DOMString("src"), value, code);
}

DOMString HTMLScriptElementImpl::charset() const
{
    return getAttribute(DOMString("charset"));
}

void HTMLScriptElementImpl::setCharset(const DOMString& value)
{
    int code = 0;
    setAttribute(DOMString("charset"), value, code);
}

DOMString HTMLScriptElementImpl::type() const
{
    return getAttribute(DOMString("type"));
}

void HTMLScriptElementImpl::setType(const DOMString& value)
{
    int code = 0;
    setAttribute(DOMString("type"), value, code);
}

bool HTMLScriptElementImpl::defer() const
{
    return hasAttribute(DOMString("defer"));
}

void HTMLScriptElementImpl::setDefer(bool defer)
{
    int code = 0;
    if (defer)
        setAttribute(DOMString("defer"), DOMString(""), code);
    else if (hasAttribute(DOMString("defer")))
        removeAttribute(DOMString("defer"), code);
}

} // namespace DOM
