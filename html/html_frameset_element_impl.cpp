#include "html/html_frameset_element_impl.h"

#include "core/document_impl.h"
#include "core/dom_string_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_frames.h"
#include "rendering/render_object.h"

namespace DOM {

HTMLFrameSetElementImpl::HTMLFrameSetElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

HTMLFrameSetElementImpl::~HTMLFrameSetElementImpl()
{
    delete[] m_rowLengths;
    delete[] m_colLengths;
}

quint32 HTMLFrameSetElementImpl::id() const
{
    return ID_FRAMESET;
}

NodeImpl* HTMLFrameSetElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLFrameSetElementImpl>(deep);
}

HTMLFrameSetElementImpl* HTMLFrameSetElementImpl::enclosingFrameSet(const NodeImpl* node)
{
    for (NodeImpl* n = node->parentNode(); n; n = n->parentNode()) {
        if (n->isElementNode() && n->id() == ID_FRAMESET)
            return dynamic_cast<HTMLFrameSetElementImpl*>(n);
    }
    return nullptr;
}

void HTMLFrameSetElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* value = entry->value();
    switch (entry->localNameId()) {
    case ATTR_BORDER:
        // A removed border goes back to the initial width.
        m_border = value ? value->toInt() : 4;
        if (!m_border)
            m_frameBorder = false;
        return;
    case ATTR_COLS:
        if (value) {
            delete[] m_colLengths;
            m_colLengths = value->readLengthList(m_colCount);
            setChanged(true);
        }
        return;
    case ATTR_ROWS:
        if (value) {
            delete[] m_rowLengths;
            m_rowLengths = value->readLengthList(m_rowCount);
            setChanged(true);
        }
        return;
    case ATTR_FRAMEBORDER:
        if (!value || !value->toInt()) {
            m_frameBorder = false;
            m_border = 0;
        }
        m_frameBorderSet = true;
        return;
    case ATTR_NORESIZE:
        m_noResize = true;
        return;
    case ATTR_ONLOAD:
    case ATTR_ONMESSAGE:
    case ATTR_ONUNLOAD: {
        const quint16 local = entry->localNameId();
        const quint16 eventId = local == ATTR_ONLOAD ? LOAD_EVENT
            : local == ATTR_ONMESSAGE                ? MESSAGE_EVENT
                                                     : UNLOAD_EVENT;
        const char* name = local == ATTR_ONLOAD ? "onload" : local == ATTR_ONMESSAGE ? "onmessage" : "onunload";
        if (DocumentImpl* doc = document()) {
            EventListener* listener = value
                ? doc->createHTMLEventListener(DOMString(value).string(), QLatin1String(name), nullptr)
                : nullptr;
            doc->setWindowEventListener(eventId, listener);
        }
        return;
    }
    default:
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
}

void HTMLFrameSetElementImpl::attach()
{
    if (HTMLFrameSetElementImpl* outer = enclosingFrameSet(this)) {
        if (!m_frameBorderSet)
            m_frameBorder = outer->frameBorder();
        if (!m_noResize)
            m_noResize = outer->noResize();
    }
    createRendererIfNeeded();
    NodeBaseImpl::attach();
}

bool HTMLFrameSetElementImpl::rendererIsNeeded(orvel::RenderStyle* style)
{
    // The display is not consulted: a frameset is laid out even under display none.
    return style;
}

orvel::RenderObject* HTMLFrameSetElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    return arena ? new (arena) orvel::RenderFrameSet(this) : nullptr;
}

void HTMLFrameSetElementImpl::detach()
{
    if (attached() && document())
        document()->dispatchHTMLEvent(UNLOAD_EVENT, false, false);
    HTMLElementImpl::detach();
}

void HTMLFrameSetElementImpl::recalcStyle(int change)
{
    if (changed() && renderer()) {
        renderer()->markNeedsLayout(true, true);
        setChanged(false);
    }
    HTMLElementImpl::recalcStyle(change);
}

void HTMLFrameSetElementImpl::defaultEventHandler(EventImpl* event)
{
    // The user drags the borders between frames.
    if (event->isMouseEvent() && renderer() && renderer()->isFrameSetObject())
        static_cast<orvel::RenderFrameSet*>(renderer())->handleResizeMouse(static_cast<MouseEventImpl*>(event));
    event->setDefaultHandled();
    HTMLElementImpl::defaultEventHandler(event);
}

} // namespace DOM
