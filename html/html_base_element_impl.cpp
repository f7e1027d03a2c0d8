/*
 * Implements the base, meta and title elements, which turn their attributes or text into settings
 * of the whole document. Base and meta store each attribute as it arrives and act only while in
 * the document, so insertion applies what was set earlier and a later change applies at once. A
 * removed base resets the document's base URL and target, then lets the remaining base elements
 * set them again. Title gathers its text anew whenever its children change.
 */
#include "html/html_base_element_impl.h"

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/node_ref.h"
#include "html/html_document_impl.h"
#include "part/orvel_part.h"

namespace DOM {

// ---------------------------------------------------------------------------------------------------------------
// base

HTMLBaseElementImpl::HTMLBaseElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
    hearRemovalFromDocument();
}

quint32 HTMLBaseElementImpl::id() const
{
    return ID_BASE;
}

void HTMLBaseElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_TARGET) {
        m_target = DOMString(entry->value());
        applyBase();
        return;
    }
    if (entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_HREF) {
        // Trimmed here so that an href of spaces alone counts as empty in applyBase() and leaves
        // the base URL alone.
        m_href = DOMString(entry->value()).string().trimmed();
        applyBase();
        return;
    }
    HTMLElementImpl::handleAttribute(entry);
}

void HTMLBaseElementImpl::applyBase()
{
    if (!inDocument())
        return;
    DocumentImpl* doc = document();
    // Href and target are applied independently, so a base with only a target does not disturb the
    // base URL set by another. A relative href works as well: "img/" on a page in /docs/ gives
    // /docs/img/.
    if (!m_href.isEmpty()) {
        // Against the address the component shows, not the document URL.
        if (const OrvelPart* component = doc->part())
            doc->setBaseURL(component->url().resolved(QUrl(m_href)));
    }
    if (!m_target.isEmpty()) {
        if (auto* html = dynamic_cast<HTMLDocumentImpl*>(doc))
            html->setBaseTarget(m_target);
    }
}

void HTMLBaseElementImpl::insertedIntoDocument()
{
    HTMLElementImpl::insertedIntoDocument();
    applyBase();
}

void HTMLBaseElementImpl::removedFromDocument()
{
    // Fetched before the base class handles the removal, as the resets and the walk below still
    // need it.
    DocumentImpl* doc = document();
    HTMLElementImpl::removedFromDocument();
    // Both settings are cleared first because applyBase() only sets and never clears. If the
    // removed element gave the href and the remaining one has just a target, the base URL stays
    // reset and the target is set again.
    doc->setBaseURL(QUrl());
    if (auto* html = dynamic_cast<HTMLDocumentImpl*>(doc))
        html->setBaseTarget(DOMString());
    // The base elements still in the page keep their effect: they are applied again in document order, so the last of
    // them decides, as it would have while parsing.
    for (NodeImpl* node = doc->firstChild(); node; node = node->traverseNextNode()) {
        // This element is skipped so that it cannot put its own values back, should the walk still
        // meet it.
        if (node != this && node->isElementNode() && node->id() == ID_BASE && node->inDocument()) {
            if (auto* base = dynamic_cast<HTMLBaseElementImpl*>(node))
                base->applyBase();
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------
// meta

HTMLMetaElementImpl::HTMLMetaElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLMetaElementImpl::id() const
{
    return ID_META;
}

void HTMLMetaElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_CONTENT) {
        m_content = DOMString(entry->value());
        applyHttpEquiv();
        return;
    }
    if (entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_HTTP_EQUIV) {
        m_httpEquiv = DOMString(entry->value());
        applyHttpEquiv();
        return;
    }
    HTMLElementImpl::handleAttribute(entry);
}

void HTMLMetaElementImpl::insertedIntoDocument()
{
    HTMLElementImpl::insertedIntoDocument();
    applyHttpEquiv();
}

void HTMLMetaElementImpl::applyHttpEquiv()
{
    // The two attributes may arrive in either order, so each calls this and the pair is processed
    // once both are there. The test is for null, so an empty value still goes through.
    if (inDocument() && !m_httpEquiv.isNull() && !m_content.isNull())
        document()->processHttpEquiv(m_httpEquiv, m_content);
}

// ---------------------------------------------------------------------------------------------------------------
// title

HTMLTitleElementImpl::HTMLTitleElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
    hearChildrenChanged();
}

quint32 HTMLTitleElementImpl::id() const
{
    return ID_TITLE;
}

void HTMLTitleElementImpl::childrenChanged()
{
    HTMLElementImpl::childrenChanged();
    // Rebuilt from nothing on each change, from direct text and CDATA children only: "A", a
    // comment and "B" give "AB".
    QString collected;
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        const unsigned short type = child->nodeType();
        if (type == TEXT_NODE || type == CDATA_SECTION_NODE)
            collected += child->nodeValue().string();
    }
    m_text = DOMString(collected);
    if (!m_text.isEmpty() && inDocument())
        document()->setTitle(m_text);
}

DOMString HTMLTitleElementImpl::text() const
{
    // Looks at the first child alone, not at the collected m_text.
    NodeImpl* first = firstChild();
    if (first && first->nodeType() == TEXT_NODE)
        return first->nodeValue();
    return DOMString("");
}

void HTMLTitleElementImpl::setText(const DOMString& value)
{
    int code = 0;
    // An existing text child is rewritten in place; a new node is made only when there is none.
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (child->nodeType() == TEXT_NODE) {
            child->setNodeValue(value, code);
            return;
        }
    }
    auto* text = new TextImpl(document(), value);
    // Holds a reference across the append, so that a node the append refuses is released on return
    // and not leaked.
    const NodeRef keep(text);
    appendChild(text, code);
}

} // namespace DOM
