// Markup of nodes: a simple HTML-flavoured serialisation. Text and attribute values are
// escaped, and comments and CDATA sections are written so that they cannot end early, so
// the text always parses back into the tree it came from.
#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/named_attr_map_impl.h"
#include "core/node_impl.h"
#include "settings/orvel_logging.h"

#include <QUrl>

namespace DOM {

namespace {

constexpr quint32 hrefAttributeId = (quint32(emptyNamespace) << 16) | ATTR_HREF;
constexpr quint32 srcAttributeId = (quint32(emptyNamespace) << 16) | ATTR_SRC;

QString escapeText(const QString& text, bool attributeValue)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case 0xA0:
            out += QLatin1String("&nbsp;");
            break;
        case '"':
            if (attributeValue) {
                out += QLatin1String("&quot;");
                break;
            }
            Q_FALLTHROUGH();
        default:
            out += c;
        }
    }
    return out;
}

// Text children of these HTML elements are written raw.
bool isRawTextParent(const NodeImpl* parent)
{
    if (!parent || !parent->isHTMLElement() || namespacePart(parent->id()) != xhtmlNamespace)
        return false;
    switch (localNamePart(parent->id())) {
    case 48: // iframe
    case 70: // noscript
    case 78: // plaintext
    case 83: // script
    case 90: // style
    case 108: // xmp
        return true;
    default:
        return false;
    }
}

QString textMarkup(const NodeImpl* text, const QString& data)
{
    return isRawTextParent(text->parentNode()) ? data : escapeText(data, false);
}

// A comment that ends where the data ends: a close inside the data ("-->", "--!>") or at its
// start (">", "->") is broken with a space.
QString commentData(QString data)
{
    if (data.startsWith(QLatin1Char('>')) || data.startsWith(QLatin1String("->")))
        data.prepend(QLatin1Char(' '));
    data.replace(QLatin1String("--!>"), QLatin1String("--! >"));
    data.replace(QLatin1String("-->"), QLatin1String("-- >"));
    return data;
}

QString elementName(const NodeImpl* node)
{
    if (const ElementImpl* element = dynamic_cast<const ElementImpl*>(node))
        return element->qualifiedTagName().string();
    return node->nodeName().string();
}

QString openTag(const NodeImpl* node, bool resolveURLs)
{
    if (const ElementImpl* element = dynamic_cast<const ElementImpl*>(node))
        return element->openTagMarkup(resolveURLs).string();
    return QLatin1Char('<') + node->nodeName().string();
}

QString attributeMarkup(const QString& name, const DOMString& value, bool writeEmpty)
{
    if (value.isNull() || (!writeEmpty && value.isEmpty()))
        return name;
    return name + QLatin1String("=\"") + escapeText(value.string(), true) + QLatin1Char('"');
}

} // namespace

DOMString ElementImpl::openTagMarkup(bool resolveURLs) const
{
    QString markup = QLatin1Char('<') + qualifiedTagName().string();
    synchronizeStyleAttribute();
    const NamedAttrMapImpl* map = attributes(true);
    for (unsigned i = 0; map && i < map->length(); ++i) {
        const AttributeEntry& entry = map->entryAt(i);
        markup += QLatin1Char(' ');
        if (AttrImpl* attr = entry.attr()) {
            markup += attr->toMarkup().string();
            continue;
        }
        QString name = entry.name().string();
        if (flag(HTMLNamesFlag))
            name = name.toLower();
        DOMString value(entry.value());
        const quint32 id = entry.id();
        if (resolveURLs && !value.isNull() && (id == hrefAttributeId || id == srcAttributeId)) {
            if (DocumentImpl* doc = document()) {
                QUrl url(doc->completeURL(value.string()));
                url.setPassword(QString());
                markup += name + QLatin1String("=\"") + url.toDisplayString().toHtmlEscaped() + QLatin1Char('"');
                continue;
            }
            qCWarning(orvelLoggingCategory) << "document() returned false";
        }
        markup += attributeMarkup(name, value, true);
    }
    return DOMString(markup);
}

namespace {

// Whether node's markup is its children's between an opening and a closing of its own: an element or a
// container (document, fragment) with children. Those the walk below writes itself; every other node is
// written by its own kind's rule.
bool writesAroundChildren(const NodeImpl* node)
{
    if (!node->firstChild())
        return false;
    switch (node->nodeType()) {
    case NodeImpl::ELEMENT_NODE:
    case NodeImpl::DOCUMENT_NODE:
    case NodeImpl::DOCUMENT_FRAGMENT_NODE:
        return true;
    default:
        return false;
    }
}

void appendOpening(QString& markup, const NodeImpl* node)
{
    if (node->nodeType() == NodeImpl::ELEMENT_NODE)
        markup += openTag(node, false) + QLatin1Char('>');
}

void appendClosing(QString& markup, const NodeImpl* node)
{
    if (node->nodeType() == NodeImpl::ELEMENT_NODE)
        markup += QLatin1String("</") + elementName(node) + QLatin1Char('>');
}

} // namespace

DOMString NodeImpl::toMarkup() const
{
    if (writesAroundChildren(this)) {
        // One walk into one string: a level of recursion per level of the tree would run out of stack on a
        // tree a script nests without end, and copy each subtree's text once for every ancestor.
        QString markup = QLatin1String("");
        appendOpening(markup, this);
        const NodeImpl* at = firstChild();
        for (;;) {
            if (writesAroundChildren(at)) {
                appendOpening(markup, at);
                at = at->firstChild();
                continue;
            }
            markup += at->toMarkup().string();
            while (!at->nextSibling()) {
                at = at->parentNode();
                appendClosing(markup, at);
                if (at == this)
                    return DOMString(markup);
            }
            at = at->nextSibling();
        }
    }
    switch (nodeType()) {
    case ELEMENT_NODE: {
        const QString start = openTag(this, false);
        if (start.size() == 1)
            return DOMString("");
        return DOMString(start + QLatin1String(" />"));
    }
    case ATTRIBUTE_NODE:
        return DOMString(attributeMarkup(nodeName().string(), nodeValue(), false));
    case TEXT_NODE:
        return DOMString(textMarkup(this, nodeValue().string()));
    case CDATA_SECTION_NODE: {
        // A "]]>" in the data is split over two sections.
        QString data = nodeValue().string();
        data.replace(QLatin1String("]]>"), QLatin1String("]]]]><![CDATA[>"));
        return DOMString(QLatin1String("<![CDATA[") + data + QLatin1String("]]>"));
    }
    case COMMENT_NODE:
        return DOMString(QLatin1String("<!--") + commentData(nodeValue().string()) + QLatin1String("-->"));
    default: {
        // A node of no kind above that has children (an entity reference without a rule of its own).
        QString markup = QLatin1String("");
        for (NodeImpl* child = firstChild(); child; child = child->nextSibling())
            markup += child->toMarkup().string();
        return DOMString(markup);
    }
    }
}

DOMString NodeImpl::toMarkupUpTo(const NodeImpl* end, bool& found) const
{
    if (nodeType() != ELEMENT_NODE)
        return toMarkup();
    // A childless element is written whole, by its own kind's rule.
    if (!firstChild())
        return toMarkup();
    QString markup = openTag(this, false);
    markup += QLatin1Char('>');
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        markup += child->toMarkupUpTo(end, found).string();
        if (child == end)
            found = true;
        if (found)
            break;
    }
    return DOMString(markup + QLatin1String("</") + elementName(this) + QLatin1Char('>'));
}

DOMString TextImpl::rangeMarkup(long startOffset, long endOffset) const
{
    QString text = data().string();
    if (endOffset >= 0)
        text.truncate(int(endOffset));
    if (startOffset > 0)
        text.remove(0, int(startOffset));
    return DOMString(textMarkup(this, text));
}

} // namespace DOM
