/*
 * Lets a host program reach a page part through three adapter objects: one for frames and
 * navigation, one for the page as text, one for selector queries and settings. None of them holds
 * page data; they forward to the part. The text and HTML adapters look the part up through their
 * QObject parent on each call and answer with an empty value or false when that fails, while the
 * frame adapter keeps a pointer. A query picks the document or a copy of the selection, runs the
 * selector there and copies the matches into plain records.
 */
#include "part/orvel_part_extensions.h"

#include "core/document_impl.h"
#include "dom-api/dom_document.h"
#include "dom-api/dom_element.h"
#include "dom-api/dom_exception.h"
#include "dom-api/dom_range.h"
#include "html/html_element_impl.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"

// The part must not be null: the methods below use m_part without a test, unlike the other two
// extensions, which check part() first.
OrvelPartBrowserHostExtension::OrvelPartBrowserHostExtension(OrvelPart* part)
    : Vessa::BrowserHostExtension(part)
    , m_part(part)
{
}

OrvelPartBrowserHostExtension::~OrvelPartBrowserHostExtension() = default;

QStringList OrvelPartBrowserHostExtension::frameNames() const
{
    return m_part->frameNames();
}

const QList<Vessa::ReadOnlyPart*> OrvelPartBrowserHostExtension::frames() const
{
    return m_part->frames();
}

// Answers with the extension of the part that holds the frame, not with the frame itself, so the
// host can go on to call openUrlInFrame() on the result. Null means that the lookup found no
// holder.
Vessa::BrowserHostExtension* OrvelPartBrowserHostExtension::findFrameParent(
    Vessa::ReadOnlyPart* callingPart, const QString& frame)
{
    OrvelPart* holder = m_part->internals()->lookupFrame(callingPart, frame, nullptr, true);
    return holder ? holder->browserHostExtension() : nullptr;
}

bool OrvelPartBrowserHostExtension::openUrlInFrame(
    const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments)
{
    return m_part->openUrlInFrame(url, arguments, browserArguments);
}

OrvelTextExtension::OrvelTextExtension(OrvelPart* part)
    : Vessa::TextExtension(part)
{
    // The part's signal is passed straight on as this extension's own, so a host can listen here
    // without knowing the part's class. A null part is let through, and part() then yields null in
    // each method.
    if (part)
        connect(part, SIGNAL(selectionChanged()), this, SIGNAL(selectionChanged()));
}

OrvelTextExtension::~OrvelTextExtension() = default;

OrvelPart* OrvelTextExtension::part() const
{
    // The parent is the only link to the part, so this object must stay a child of it. Once the
    // part's own destructor has run, the cast gives null, even while QObject is still deleting
    // children.
    return qobject_cast<OrvelPart*>(parent());
}

bool OrvelTextExtension::hasSelection() const
{
    OrvelPart* engine = part();
    return engine && engine->hasSelection();
}

QString OrvelTextExtension::selectedText(Format format) const
{
    OrvelPart* engine = part();
    if (!engine)
        return QString();
    // There is no default case, so a compiler that checks enum switches can point out a new
    // format; until it is handled, the return below answers with an empty string.
    switch (format) {
    case PlainText:
        return engine->selectedText();
    case HTML:
        return engine->selectedTextAsHTML();
    }
    return QString();
}

QString OrvelTextExtension::completeText(Format format) const
{
    OrvelPart* engine = part();
    DOM::DocumentImpl* document = engine ? engine->xmlDocImpl() : nullptr;
    // Only the body is read, so the text of the head is left out. A document without a body, or
    // whose body is not an HTML element, gives an empty string.
    auto* body = document ? dynamic_cast<DOM::HTMLElementImpl*>(document->body()) : nullptr;
    if (!body)
        return QString();
    switch (format) {
    case PlainText:
        return body->innerText().string();
    case HTML:
        return body->innerHTML().string();
    }
    return QString();
}

namespace {

// Copies the tag name and attributes into a record that no longer depends on the DOM. A null node
// or one that is not an element fails the cast and gives a default record, which is how a query
// without a match ends up as an empty answer.
Vessa::SelectorInterface::Element elementRecord(const DOM::Node& node)
{
    Vessa::SelectorInterface::Element record;
    auto* element = dynamic_cast<DOM::ElementImpl*>(node.handle());
    if (!element)
        return record;
    // A changed inline style reaches the style attribute only when someone reads it.
    element->synchronizeStyleAttribute();
    DOM::Element handle(element);
    record.setTagName(handle.tagName().string());
    const DOM::NamedNodeMap attributes = handle.attributes();
    for (unsigned long i = 0; i < attributes.length(); ++i) {
        const DOM::Attr attribute = attributes.item(i);
        record.setAttribute(attribute.name().string(), attribute.value().string());
    }
    return record;
}

QList<Vessa::SelectorInterface::Element> elementRecords(const DOM::NodeList& nodes)
{
    QList<Vessa::SelectorInterface::Element> records;
    for (unsigned long i = 0; i < nodes.length(); ++i) {
        const DOM::Node node = nodes.item(i);
        // Other node types are dropped here because elementRecord() would turn them into empty
        // records, and the host would count those as matches.
        if (node.nodeType() == DOM::Node::ELEMENT_NODE)
            records.append(elementRecord(node));
    }
    return records;
}

} // namespace

OrvelHtmlExtension::OrvelHtmlExtension(OrvelPart* part)
    : Vessa::HtmlExtension(part)
{
}

OrvelHtmlExtension::~OrvelHtmlExtension() = default;

OrvelPart* OrvelHtmlExtension::part() const
{
    return qobject_cast<OrvelPart*>(parent());
}

QUrl OrvelHtmlExtension::baseUrl() const
{
    OrvelPart* engine = part();
    return engine ? engine->baseURL() : QUrl();
}

bool OrvelHtmlExtension::hasSelection() const
{
    OrvelPart* engine = part();
    return engine && engine->hasSelection();
}

Vessa::SelectorInterface::QueryMethods OrvelHtmlExtension::supportedQueryMethods() const
{
    // Must agree with the two query functions below: they compare the method for equality, so any
    // other value, a combination of both flags included, gets an empty answer.
    return EntireContent | SelectedContent;
}

Vessa::SelectorInterface::Element OrvelHtmlExtension::querySelector(const QString& query, QueryMethod method) const
{
    OrvelPart* engine = part();
    DOM::DocumentImpl* document = engine ? engine->xmlDocImpl() : nullptr;
    if (!document)
        return Element();
    if (method == SelectedContent) {
        if (!engine->hasSelection())
            return Element();
        // The query runs on a copy, which holds what lies below the range's common ancestor but
        // not that ancestor. With three items of one list selected, the fragment starts at the li
        // elements, so "li" finds them and "ul > li" finds nothing.
        const DOM::DocumentFragment fragment = engine->selection().cloneContents();
        return elementRecord(fragment.querySelector(query));
    }
    if (method != EntireContent)
        return Element();
    // A query the selector parser rejects simply finds nothing over the whole document.
    try {
        return elementRecord(DOM::Document(document).querySelector(query));
    } catch (const DOM::DOMException&) {
        return Element();
    }
}

QList<Vessa::SelectorInterface::Element> OrvelHtmlExtension::querySelectorAll(
    const QString& query, QueryMethod method) const
{
    OrvelPart* engine = part();
    DOM::DocumentImpl* document = engine ? engine->xmlDocImpl() : nullptr;
    if (!document)
        return {};
    if (method == SelectedContent) {
        if (!engine->hasSelection())
            return {};
        const DOM::DocumentFragment fragment = engine->selection().cloneContents();
        return elementRecords(fragment.querySelectorAll(query));
    }
    if (method != EntireContent)
        return {};
    try {
        return elementRecords(DOM::Document(document).querySelectorAll(query));
    } catch (const DOM::DOMException&) {
        return {};
    }
}

// An invalid variant means that the setting cannot be read here, which differs from a valid false.
// UserDefinedStyleSheetURL falls into the default case: it can be set below but not read back.
QVariant OrvelHtmlExtension::htmlSettingsProperty(HtmlSettingsType type) const
{
    OrvelPart* engine = part();
    if (!engine)
        return QVariant();
    switch (type) {
    case AutoLoadImages:
        return engine->autoloadImages();
    case DnsPrefetchEnabled:
        // A mode is squeezed into a yes or no: whatever is not PrefetchAlways reads as false,
        // while writing false stores PrefetchNever.
        return engine->dnsPrefetch() == OrvelPart::PrefetchAlways;
    case JavaEnabled:
        return engine->javaEnabled();
    case JavascriptEnabled:
        return engine->jScriptEnabled();
    case MetaRefreshEnabled:
        return engine->metaRefreshEnabled();
    case PluginsEnabled:
        return engine->pluginsEnabled();
    default:
        return QVariant();
    }
}

// The result tells whether the setting is known, not whether the value made sense: toBool() turns
// an invalid variant, or the strings "0" and "false", into false, and that is then applied.
bool OrvelHtmlExtension::setHtmlSettingsProperty(HtmlSettingsType type, const QVariant& value)
{
    OrvelPart* engine = part();
    if (!engine)
        return false;
    switch (type) {
    case AutoLoadImages:
        engine->setAutoloadImages(value.toBool());
        return true;
    case DnsPrefetchEnabled:
        engine->setDNSPrefetch(value.toBool() ? OrvelPart::PrefetchAlways : OrvelPart::PrefetchNever);
        return true;
    case JavaEnabled:
        engine->setJavaEnabled(value.toBool());
        return true;
    case JavascriptEnabled:
        engine->setJScriptEnabled(value.toBool());
        return true;
    case MetaRefreshEnabled:
        engine->setMetaRefreshEnabled(value.toBool());
        return true;
    case PluginsEnabled:
        engine->setPluginsEnabled(value.toBool());
        return true;
    case UserDefinedStyleSheetURL: {
        const QUrl url = value.toUrl();
        // Two overloads are in play: a plain URL is handed over as the sheet's location, a data
        // URL as the decoded text of the sheet. QUrl lowercases the scheme when it parses, so one
        // spelling is enough.
        if (url.scheme() != QLatin1String("data")) {
            engine->setUserStyleSheet(url);
            return true;
        }
        // For the path text/css;base64,Ym9keXt9 the comma is at index 15, so ",Ym9keXt9" goes to
        // the decoder and "body{}" becomes the sheet. An empty path leaves the current sheet
        // alone, while a path without a comma sets an empty one.
        const QByteArray path = url.path(QUrl::FullyEncoded).toLatin1();
        if (path.isEmpty())
            return true;
        // Everything from the first comma on, the comma too: the decoder skips what is not in
        // the Base64 alphabet, so the comma falls away; without one there is no data.
        const int comma = path.indexOf(',');
        const QByteArray encoded = comma < 0 ? QByteArray() : path.mid(comma);
        engine->setUserStyleSheet(QString::fromUtf8(QByteArray::fromBase64(encoded)));
        return true;
    }
    default:
        return false;
    }
}
