/*
 * Turns the text and attributes of a drawing's style, script, title and desc elements into what
 * the document uses: a sheet, a kept type and reference, a title. Style text goes from
 * childrenChanged() to rebuildSheet(), whose helper fills m_sheet and m_loading; isLoading() reads
 * both, and its answer decides when the pending count is taken or given back. Title text reaches
 * the document on insertion and on child changes, provided namesTheDocument() agrees.
 */
#include "svg/svg_content_elements.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/media_list_impl.h"
#include "html/inline_style_sheet.h"
#include "style/media_matcher.h"
#include "svg/svg_names.h"

namespace Virel {

SVGStyleElement::SVGStyleElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGElement(tagName, document)
{
    markStyleSheetOwner();
    hearChildrenChanged();
}

SVGStyleElement::~SVGStyleElement()
{
    // The owner link is cut before the reference is dropped: another holder may keep the sheet
    // alive, and it must not point at a destroyed element.
    if (m_sheet) {
        m_sheet->clearOwnerNode();
        m_sheet->deref();
    }
    m_pendingCount.giveBack(document(), true);
}

DOM::StyleSheetImpl* SVGStyleElement::sheet() const
{
    return m_sheet;
}

bool SVGStyleElement::isLoading() const
{
    return m_loading || (m_sheet && m_sheet->isLoading());
}

bool SVGStyleElement::notePendingSheet()
{
    if (isLoading())
        return false;
    m_pendingCount.take(document());
    return true;
}

bool SVGStyleElement::noteSheetDone()
{
    // With two imports under way, the first to finish still finds the sheet loading and returns
    // here; the last one gives the count back.
    if (isLoading())
        return false;
    m_pendingCount.giveBack(document());
    return true;
}

void SVGStyleElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->namespaceId() == DOM::emptyNamespace) {
        const DOM::DOMString value(entry->value());
        switch (entry->localNameId()) {
        case DOM::ID_TITLE: // the attribute shares the tag's name id
            if (m_sheet)
                m_sheet->setTitle(value);
            return;
        case DOM::ATTR_MEDIA:
            // Takes effect at the next rebuild.
            m_media = value.string().toLower();
            return;
        case DOM::ATTR_TYPE:
            m_type = value.lower();
            return;
        default:
            break;
        }
    }
    SVGElement::parseSVGAttribute(entry);
}

void SVGStyleElement::rebuildSheet()
{
    QString text;
    for (DOM::NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        const unsigned short type = child->nodeType();
        // Direct text and CDATA children are joined in order with nothing between them: "a{"
        // followed by a CDATA section "fill:red}" gives "a{fill:red}". Comments and child elements
        // are skipped.
        if (type == DOM::NodeImpl::TEXT_NODE || type == DOM::NodeImpl::CDATA_SECTION_NODE)
            text += child->nodeValue().string();
    }
    // Drawings are XML: their sheets are parsed strictly.
    DOM::rebuildInlineSheet(this, text, true, m_type, m_media, m_sheet, m_loading, m_pendingCount);
}

void SVGStyleElement::insertedIntoDocument()
{
    SVGElement::insertedIntoDocument();
    // An element with children is left to childrenChanged(), which builds the sheet from them.
    if (!firstChild())
        rebuildSheet();
    if (m_sheet)
        document()->updateStyleSelector(false);
}

void SVGStyleElement::removedFromDocument()
{
    SVGElement::removedFromDocument();
    // A sheet that is still loading must not hold up a document it has left. The sheet itself is
    // kept for a later insertion.
    m_pendingCount.giveBack(document());
    if (m_sheet)
        document()->updateStyleSelector(false);
}

void SVGStyleElement::childrenChanged()
{
    SVGElement::childrenChanged();
    rebuildSheet();
}

SVGScriptElement::SVGScriptElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGElement(tagName, document)
{
}

SVGScriptElement::~SVGScriptElement() = default;

void SVGScriptElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() == SVGNames::typeAttr.id()) {
        m_type = DOM::DOMString(entry->value());
        return;
    }
    // The first base to claim the attribute ends the search; id, class and the event handlers fall
    // through to SVGElement.
    if (SVGURIReference::handleAttribute(entry) || SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGElement::parseSVGAttribute(entry);
}

void SVGScriptElement::collectResourceUrls(QStringList& urls) const
{
    urls.append(href().string());
}

SVGTitleElement::SVGTitleElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledElement(tagName, document)
{
    hearChildrenChanged();
}

SVGTitleElement::~SVGTitleElement() = default;

bool SVGTitleElement::rendererIsNeeded(orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return false;
}

// For svg > title this is true. In svg > g > title the parent is not the root, and in an HTML page
// the root is no svg element, so both give false.
bool SVGTitleElement::namesTheDocument() const
{
    const DOM::DocumentImpl* doc = document();
    const DOM::NodeImpl* root = doc ? doc->documentElement() : nullptr;
    return root && parentNode() == root && root->isSVGElement()
        && static_cast<const SVGElement*>(root)->tagNameRecord() == SVGNames::svgTag;
}

void SVGTitleElement::insertedIntoDocument()
{
    SVGStyledElement::insertedIntoDocument();
    // An empty title leaves the document's title as it is here, whereas emptying one already in
    // the document sets an empty title through childrenChanged().
    if (firstChild() && namesTheDocument())
        document()->setTitle(textContent());
}

void SVGTitleElement::childrenChanged()
{
    SVGStyledElement::childrenChanged();
    if (inDocument() && namesTheDocument())
        document()->setTitle(textContent());
}

SVGDescElement::SVGDescElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledElement(tagName, document)
{
}

SVGDescElement::~SVGDescElement() = default;

bool SVGDescElement::rendererIsNeeded(orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return false;
}

} // namespace Virel
