/*
 * Keeps the upward links of the CSS object tree and answers questions by walking them: load
 * notices climb from parent to parent, and the nearest sheet decides the base URL. A list holds
 * its children by the parent link alone and takes no reference, so its destructor has to sort out
 * which children still have other holders.
 */
#include "css/style_base_impl.h"

#include "css/css_style_sheet_impl.h"
#include "css/cssom_services.h"

namespace DOM {

StyleBaseImpl::StyleBaseImpl(StyleBaseImpl* parent)
{
    setParent(parent);
    // Strictness is copied once, at construction: changing the parent's flag later does not reach
    // objects already made. Without a parent, parsing is strict.
    m_flags = (!parent || parent->useStrictParsing()) ? StrictParsing : 0;
}

StyleBaseImpl::~StyleBaseImpl() = default;

bool StyleBaseImpl::parseString(const DOMString&, bool)
{
    return false;
}

void StyleBaseImpl::updateLoadedState()
{
    if (parent())
        parent()->updateLoadedState();
}

void StyleBaseImpl::registerPendingLoad()
{
    if (parent())
        parent()->registerPendingLoad();
}

StyleSheetImpl* StyleBaseImpl::stylesheet() const
{
    for (const StyleBaseImpl* o = this; o; o = o->parent()) {
        if (o->isStyleSheet())
            return static_cast<StyleSheetImpl*>(const_cast<StyleBaseImpl*>(o));
    }
    return nullptr;
}

QUrl StyleBaseImpl::baseURL() const
{
    const StyleSheetImpl* sheet = stylesheet();
    if (!sheet)
        return QUrl();
    if (!sheet->href().isEmpty())
        return QUrl(sheet->href().string());
    // A nested sheet with no address of its own takes the base of whatever holds it; only one
    // without a parent asks its owner node's document.
    if (sheet->parent())
        return sheet->parent()->baseURL();
    if (sheet->ownerNode()) {
        CSSOMServices* services = cssomServices();
        DocumentImpl* document = services->documentOf(sheet->ownerNode());
        const QUrl base = services->documentBaseURL(document);
        return base.isEmpty() ? services->documentURL(document) : base;
    }
    return QUrl();
}

void StyleBaseImpl::releaseChild(StyleBaseImpl* child)
{
    if (!child)
        return;
    child->setParent(nullptr);
    child->deref();
}

void StyleBaseImpl::detachChild(StyleBaseImpl* child)
{
    if (!child)
        return;
    child->setParent(nullptr);
    if (child->refCount() == 0)
        child->deleteSelf();
}

StyleListImpl::~StyleListImpl()
{
    if (!m_children)
        return;
    // Clearing each parent link matters for children still referenced elsewhere: they outlive this
    // list and must not point back to it.
    for (StyleBaseImpl* child : qAsConst(*m_children))
        detachChild(child);
    delete m_children;
}

void StyleListImpl::append(StyleBaseImpl* child)
{
    insert(length(), child);
}

void StyleListImpl::insert(unsigned index, StyleBaseImpl* child)
{
    if (!child)
        return;
    if (!m_children)
        m_children = new QList<StyleBaseImpl*>;
    child->setParent(this);
    // An index past the end appends: 9 in a list of 3 becomes 3.
    m_children->insert(int(qMin(index, length())), child);
}

StyleBaseImpl* StyleListImpl::take(unsigned index)
{
    if (index >= length())
        return nullptr;
    return m_children->takeAt(int(index));
}

} // namespace DOM
