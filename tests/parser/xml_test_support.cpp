/*
 * Swaps in a recording environment for XML documents and turns DOM trees into compact strings that
 * tests can compare. A test registers scripts and sheets by URL, then parses a document; requests
 * made meanwhile are logged and answered from those tables. A registered resource stays in its
 * loading state until deliver() feeds it text, so the test decides when a waiting parser may go
 * on. The environment object owns what it registered.
 */
#include "xml_test_support.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "core/named_attr_map_impl.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/cached_script.h"

#include <QBuffer>

// setInstance hands back the environment it replaces; keeping that lets the destructor reinstate
// it, so instances must end in reverse order of creation.
RecordingXMLEnvironment::RecordingXMLEnvironment()
    : m_previous(orvel::XMLDocumentEnvironment::setInstance(this))
{
}

RecordingXMLEnvironment::~RecordingXMLEnvironment()
{
    // Reinstated before the deletions, so no later request can reach tables whose objects are
    // gone. Pointers from addScript() and addSheet() end here too.
    orvel::XMLDocumentEnvironment::setInstance(m_previous);
    qDeleteAll(m_scripts);
    qDeleteAll(m_sheets);
}

orvel::CachedScript* RecordingXMLEnvironment::requestScript(
    DOM::DocumentImpl*, const QString& url, const QString& charset) const
{
    // An empty charset adds no trailing space: "script a.js" against "script a.js utf-8".
    requests << QStringLiteral("script ") + url + (charset.isEmpty() ? QString() : QLatin1Char(' ') + charset);
    // value() gives null for a URL that was not added; the request is logged either way.
    return m_scripts.value(url);
}

orvel::CachedCSSStyleSheet* RecordingXMLEnvironment::requestStyleSheet(
    DOM::DocumentImpl*, const QString& url, const QString&, const char* accept) const
{
    requests << QStringLiteral("sheet ") + url + QLatin1Char(' ') + QLatin1String(accept);
    return m_sheets.value(url);
}

void RecordingXMLEnvironment::updateStyleSelector(DOM::DocumentImpl*, bool) const
{
    ++styleSelectorUpdates;
}

void RecordingXMLEnvironment::executeScript(DOM::DocumentImpl*, OrvelView*, const QString& code) const
{
    // Logged before the hook runs, so scripts that the hook sets off come after this one in the
    // list.
    scripts << code;
    if (onScript)
        onScript(code);
}

orvel::CachedScript* RecordingXMLEnvironment::addScript(const QString& url)
{
    auto* script = new orvel::CachedScript(DOM::DOMString(url), QString());
    script->setLoading(true);
    m_scripts.insert(url, script);
    return script;
}

orvel::CachedCSSStyleSheet* RecordingXMLEnvironment::addSheet(const QString& url)
{
    auto* sheet = new orvel::CachedCSSStyleSheet(DOM::DOMString(url), QString());
    sheet->setLoading(true);
    m_sheets.insert(url, sheet);
    return sheet;
}

void RecordingXMLEnvironment::deliver(orvel::CachedScript* script, const QByteArray& text)
{
    // QBuffer needs a non-const array that outlives it, hence the local copy. The text goes over
    // in a single call.
    QByteArray data = text;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    script->dataReceived(buffer, true);
}

void RecordingXMLEnvironment::deliver(orvel::CachedCSSStyleSheet* sheet, const QByteArray& text)
{
    QByteArray data = text;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    sheet->dataReceived(buffer, true);
}

XMLDocumentHolder::XMLDocumentHolder(OrvelView* view)
    : m_document(new DOM::DocumentImpl(view))
{
    // The holder keeps one reference of its own, so the document survives parsing and outlives the
    // holder only if something else still refers to it.
    m_document->ref();
}

XMLDocumentHolder::~XMLDocumentHolder()
{
    m_document->deref();
}

QString describeXML(const DOM::NodeImpl* node)
{
    QString text;
    switch (node->nodeType()) {
    case DOM::NodeImpl::ELEMENT_NODE: {
        auto* element = static_cast<const DOM::ElementImpl*>(node);
        text = node->nodeName().string();
        QStringList attributes;
        if (DOM::NamedAttrMapImpl* map = element->attributes(true)) {
            for (unsigned i = 0; i < map->length(); ++i) {
                DOM::NodeImpl* attr = map->item(i);
                const QString ns = attr->namespaceURI().string();
                // Attributes keep the map's order, so expected strings depend on it:
                // a[x=1,{urn:n}y=2].
                attributes << (ns.isEmpty() ? QString() : QLatin1Char('{') + ns + QLatin1Char('}'))
                        + attr->nodeName().string() + QLatin1Char('=') + attr->nodeValue().string();
            }
        }
        if (!attributes.isEmpty())
            text += QLatin1Char('[') + attributes.join(QLatin1Char(',')) + QLatin1Char(']');
        break;
    }
    case DOM::NodeImpl::TEXT_NODE:
        text = QLatin1Char('"') + node->nodeValue().string() + QLatin1Char('"');
        break;
    case DOM::NodeImpl::CDATA_SECTION_NODE:
        text = QStringLiteral("<![") + node->nodeValue().string() + QStringLiteral("]>");
        break;
    case DOM::NodeImpl::COMMENT_NODE:
        text = QStringLiteral("<!--") + node->nodeValue().string() + QStringLiteral("-->");
        break;
    case DOM::NodeImpl::PROCESSING_INSTRUCTION_NODE:
        text = QStringLiteral("<?") + node->nodeName().string() + QLatin1Char(' ') + node->nodeValue().string()
            + QStringLiteral("?>");
        break;
    case DOM::NodeImpl::DOCUMENT_TYPE_NODE:
        text = QStringLiteral("<!DOCTYPE ") + node->nodeName().string() + QLatin1Char('>');
        break;
    // Other node types, the document among them, add no text of their own: a document holding just
    // an empty element a gives (a).
    default:
        break;
    }
    QStringList children;
    // Recurses in sibling order; a childless node gets no parentheses.
    for (DOM::NodeImpl* child = node->firstChild(); child; child = child->nextSibling())
        children << describeXML(child);
    if (!children.isEmpty())
        text += QLatin1Char('(') + children.join(QLatin1Char(',')) + QLatin1Char(')');
    return text;
}
