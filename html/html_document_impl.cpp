#include "html/html_document_impl.h"

#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/ref_ptr.h"
#include "core/xml_names.h"
#include "forms/form_login_store.h"
#include "forms/html_form_element_impl.h"
#include "html/document_tokenizer_environment.h"
#include "html/html_collection_impl.h"
#include "parser/html_tokenizer.h"
#include "parser/orvel_parser.h"
#include "part/orvel_part.h"
#include "platform/cookies/zcookie_server.h"
#include "settings/orvel_logging.h"
#include "view/orvel_view.h"

namespace DOM {

namespace {

constexpr int HierarchyRequestError = 3;
constexpr int InvalidCharacterError = 5;

qlonglong windowIdOf(const DocumentImpl* document)
{
    return document->view() ? qlonglong(document->view()->topLevelWindowId()) : 0;
}

// A value that would break the one header line, or that the line cannot carry, is never sent: a line
// break in it would let the page add header lines of its own (a second Set-Cookie with attributes a
// script may not set), and characters outside Latin-1 would reach the store altered.
bool isSendableCookie(const QString& value)
{
    for (const QChar c : value) {
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n') || c.unicode() == 0 || c.unicode() > 0xFF)
            return false;
    }
    return true;
}

} // namespace

HTMLDocumentImpl::HTMLDocumentImpl(OrvelView* view)
    : DocumentImpl(view)
{
}

HTMLDocumentImpl::~HTMLDocumentImpl()
{
    m_maps.clear();
}

ElementImpl* HTMLDocumentImpl::createElement(const DOMString& name, int* exceptionCode)
{
    if (exceptionCode && !isValidQualifiedName(name)) {
        *exceptionCode = InvalidCharacterError;
        return nullptr;
    }
    return createHTMLElement(name, htmlMode() != 2);
}

bool HTMLDocumentImpl::childAllowed(NodeImpl* child) const
{
    if (!child)
        return false;
    const unsigned short type = child->nodeType();
    if (type != DOCUMENT_TYPE_NODE && type != COMMENT_NODE && !(child->isElementNode() && child->id() == ID_HTML))
        return false;
    return DocumentImpl::childAllowed(child);
}

// ---------------------------------------------------------------------------------------------------------------
// Parsing

orvel::Tokenizer* HTMLDocumentImpl::makeTokenizer()
{
    // A tokenizer installed for the whole process (tests do this) still wins.
    if (orvel::Tokenizer* installed = DocumentImpl::makeTokenizer())
        return installed;
    return createTokenizer();
}

orvel::Tokenizer* HTMLDocumentImpl::createTokenizer()
{
    auto* environment = new orvel::DocumentTokenizerEnvironment(this);
    auto* result = new orvel::HTMLTokenizer(new orvel::OrvelParser(view(), this), environment);
    // The environment lives exactly as long as the tokenizer that asks it.
    environment->setParent(result);
    result->setXHTMLMode(htmlMode() == 2);
    return result;
}

void HTMLDocumentImpl::close()
{
    if (parsing()) {
        DocumentImpl::close();
        return;
    }
    const bool hadTokenizer = tokenizer();
    DocumentImpl::close();
    if (!hadTokenizer)
        return;
    // A load listener may replace the page and let go of this document: it stays until the step is done.
    const VirelBase::RefPtr<HTMLDocumentImpl> keep(this);
    // Every page sets its title at least once, so the component and the window caption hear of it.
    if (title().isEmpty())
        setTitle(DOMString());
    // Images that finished first send their events first.
    flushImageLoadEvents();
    dispatchWindowEvent(LOAD_EVENT, false, false);
    OrvelPart* component = part();
    if (!component)
        return;
    if (!component->scheduledRedirectionURL().isEmpty() && component->scheduledRedirectionDelay() < 2)
        return;
    updateRendering();
}

void HTMLDocumentImpl::resetParseModes()
{
    m_modesDetermined = true;
    if (doctype())
        return;
    const int previous = m_parseMode;
    if (m_htmlRequested) {
        m_parseMode = 1;
        m_htmlMode = 1;
    } else {
        m_parseMode = 2;
        m_htmlMode = 2;
    }
    setModeFlags(m_htmlRequested, previous);
}

void HTMLDocumentImpl::changeModes(int parseMode, int htmlMode)
{
    if (!m_modesDetermined)
        return;
    const int previous = m_parseMode;
    m_parseMode = parseMode;
    m_htmlMode = htmlMode;
    bool htmlNames = true;
    if (htmlMode == 2) {
        htmlNames = false;
    } else if (htmlMode == 1 && !m_htmlRequested) {
        // An HTML 4 doctype in a page served as XHTML is still XHTML, read leniently.
        m_parseMode = 2;
        m_htmlMode = 2;
        htmlNames = false;
    }
    setModeFlags(htmlNames, previous);
}

void HTMLDocumentImpl::setModeFlags(bool htmlNames, int previousParseMode)
{
    setFlag(HTMLNamesFlag, htmlNames);
    if (auto* html = dynamic_cast<orvel::HTMLTokenizer*>(tokenizer()))
        html->setXHTMLMode(m_htmlMode == 2);
    // The style selector reads strictly unless in quirks mode; a new mode needs a new selector.
    if (m_parseMode != previousParseMode)
        updateStyleSelector(true);
}

void HTMLDocumentImpl::fillStoredFormData()
{
    if (!view() || !m_hasPasswordField)
        return;
    for (NodeImpl* node = this; node; node = node->traverseNextNode()) {
        if (node->isElementNode() && node->id() == ID_FORM)
            FormLoginStore::checkStoredLogin(static_cast<HTMLFormElementImpl*>(node));
    }
    m_hasPasswordField = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Page values

DOMString HTMLDocumentImpl::referrer() const
{
    const OrvelPart* component = part();
    return component ? DOMString(component->pageReferrer()) : DOMString();
}

DOMString HTMLDocumentImpl::lastModified() const
{
    const OrvelPart* component = part();
    return component ? DOMString(component->lastModified()) : DOMString();
}

DOMString HTMLDocumentImpl::cookie() const
{
    ZCookieServer* store = ZCookieServer::instance();
    if (!store) {
        qCWarning(orvelLoggingCategory) << "Can't communicate with cookiejar!";
        return DOMString();
    }
    return DOMString(store->findDOMCookies(url().toString(), windowIdOf(this)));
}

void HTMLDocumentImpl::setCookie(const DOMString& value)
{
    const QString text = value.string();
    if (!isSendableCookie(text)) {
        qCWarning(orvelLoggingCategory) << "Refused a cookie with a line break, NUL or non-Latin-1 character";
        return;
    }
    if (ZCookieServer* store = ZCookieServer::instance())
        store->addCookies(url().toString(), "Set-Cookie: " + text.toLatin1() + "\n", windowIdOf(this));
}

void HTMLDocumentImpl::setBody(ElementImpl* element, int& exceptionCode)
{
    NodeImpl* root = documentElement();
    if (!element || !root) {
        exceptionCode = HierarchyRequestError;
        return;
    }
    if (ElementImpl* current = body())
        root->replaceChild(element, current, exceptionCode);
    else
        root->appendChild(element, exceptionCode);
}

ElementImpl* HTMLDocumentImpl::activeElement() const
{
    NodeImpl* focused = focusNode();
    if (focused && focused->isElementNode())
        return static_cast<ElementImpl*>(focused);
    return body();
}

// ---------------------------------------------------------------------------------------------------------------
// Maps, names and collections

void HTMLDocumentImpl::addMap(const QString& name, HTMLMapElementImpl* map)
{
    m_maps.insert(name, map);
}

void HTMLDocumentImpl::removeMap(const QString& name, HTMLMapElementImpl* map)
{
    const auto it = m_maps.find(name);
    if (it != m_maps.end() && it.value() == map)
        m_maps.erase(it);
}

HTMLMapElementImpl* HTMLDocumentImpl::findMap(const DOMString& useMap) const
{
    const QString reference = useMap.string();
    const int hash = reference.indexOf(QLatin1Char('#'));
    return m_maps.value(hash < 0 ? reference : reference.mid(hash + 1));
}

NodeListImpl* HTMLDocumentImpl::getElementsByName(const DOMString& name)
{
    return new NameNodeListImpl(this, name);
}

HTMLCollectionImpl* HTMLDocumentImpl::images()
{
    return new HTMLCollectionImpl(this, HTMLCollectionImpl::DocumentImages);
}

HTMLCollectionImpl* HTMLDocumentImpl::applets()
{
    return new HTMLCollectionImpl(this, HTMLCollectionImpl::DocumentApplets);
}

HTMLCollectionImpl* HTMLDocumentImpl::forms()
{
    return new HTMLCollectionImpl(this, HTMLCollectionImpl::DocumentForms);
}

HTMLCollectionImpl* HTMLDocumentImpl::layers()
{
    return new HTMLCollectionImpl(this, HTMLCollectionImpl::DocumentLayers);
}

HTMLCollectionImpl* HTMLDocumentImpl::links()
{
    return new HTMLCollectionImpl(this, HTMLCollectionImpl::DocumentLinks);
}

HTMLCollectionImpl* HTMLDocumentImpl::anchors()
{
    return new HTMLCollectionImpl(this, HTMLCollectionImpl::DocumentAnchors);
}

HTMLCollectionImpl* HTMLDocumentImpl::scripts()
{
    return new HTMLCollectionImpl(this, HTMLCollectionImpl::DocumentScripts);
}

HTMLCollectionImpl* HTMLDocumentImpl::all()
{
    return new HTMLCollectionImpl(this, HTMLCollectionImpl::AllElements);
}

} // namespace DOM
