#include "html/html_image_element_impl.h"

#include "core/document_impl.h"
#include "core/dom_string_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/page_origin.h"
#include "css/css_name_ids.h"
#include "forms/html_form_element_impl.h"
#include "html/element_document_services.h"
#include "imageload/decoded_image.h"
#include "loader/cached_image.h"
#include "loader/doc_loader.h"
#include "rendering/render_arena.h"
#include "rendering/render_image.h"
#include "rendering/render_object.h"

#include <QUrl>

namespace DOM {

HTMLImageElementImpl::HTMLImageElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLElementImpl(document)
    , m_form(form)
{
    hearRemovalFromDocument();
    if (m_form)
        m_form->addImage(this);
}

HTMLImageElementImpl::~HTMLImageElementImpl()
{
    auto* services = orvel::ElementDocumentServices::instance();
    if (m_loadEventDocument && m_loadEventDocument != document())
        services->removeImageFromLoadEventLists(m_loadEventDocument, this);
    services->removeImageFromLoadEventLists(document(), this);
    if (m_image)
        m_image->removeClient(this);
    if (m_form)
        m_form->removeImage(this);
}

quint32 HTMLImageElementImpl::id() const
{
    return ID_IMG;
}

NodeImpl* HTMLImageElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLImageElementImpl>(deep);
}

void HTMLImageElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* valueImpl = entry->value();
    const DOMString value(valueImpl);
    switch (entry->localNameId()) {
    case ATTR_ALIGN:
        addAlignAttributeStyle(value);
        return;
    case ATTR_BORDER:
        if (valueImpl && valueImpl->toInt()) {
            addLengthAttributeStyle(CSS_PROP_BORDER_WIDTH, value);
            addCSSProperty(CSS_PROP_BORDER_TOP_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_RIGHT_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_BOTTOM_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_LEFT_STYLE, CSS_VAL_SOLID);
        } else {
            removeCSSProperty(CSS_PROP_BORDER_WIDTH);
            removeCSSProperty(CSS_PROP_BORDER_TOP_STYLE);
            removeCSSProperty(CSS_PROP_BORDER_RIGHT_STYLE);
            removeCSSProperty(CSS_PROP_BORDER_BOTTOM_STYLE);
            removeCSSProperty(CSS_PROP_BORDER_LEFT_STYLE);
        }
        return;
    case ATTR_HEIGHT:
        if (value.isEmpty())
            removeCSSProperty(CSS_PROP_HEIGHT);
        else
            addLengthAttributeStyle(CSS_PROP_HEIGHT, value);
        return;
    case ATTR_WIDTH:
        if (value.isEmpty())
            removeCSSProperty(CSS_PROP_WIDTH);
        else
            addLengthAttributeStyle(CSS_PROP_WIDTH, value);
        return;
    case ATTR_HSPACE:
        addLengthAttributeStyle(CSS_PROP_MARGIN_LEFT, value);
        addLengthAttributeStyle(CSS_PROP_MARGIN_RIGHT, value);
        return;
    case ATTR_VSPACE:
        addLengthAttributeStyle(CSS_PROP_MARGIN_TOP, value);
        addLengthAttributeStyle(CSS_PROP_MARGIN_BOTTOM, value);
        return;
    case ATTR_ISMAP:
        m_isMap = true;
        return;
    case ATTR_NOSAVE:
        return;
    case ATTR_ONABORT:
        setEventHandlerAttribute(ABORT_EVENT, DOMString("onabort"), valueImpl);
        return;
    case ATTR_ONERROR:
        setEventHandlerAttribute(ERROR_EVENT, DOMString("onerror"), valueImpl);
        return;
    case ATTR_ONLOAD:
        setEventHandlerAttribute(LOAD_EVENT, DOMString("onload"), valueImpl);
        return;
    case ATTR_VALIGN:
        addCSSProperty(CSS_PROP_VERTICAL_ALIGN, value.lower());
        return;
    case ATTR_ALT:
        setChanged(true);
        if (orvel::RenderObject* r = renderer())
            r->refreshFromElement();
        return;
    case ATTR_NAME:
        setName(value);
        HTMLElementImpl::handleAttribute(entry);
        return;
    case ATTR_SRC:
        setSource(value);
        if (orvel::RenderObject* r = renderer())
            r->refreshFromElement();
        return;
    case ATTR_USEMAP: {
        const QString text = value.string();
        if (text.startsWith(QLatin1Char('#')))
            m_useMap = value.lower();
        else if (document())
            m_useMap = DOMString(document()->completeURL(text.trimmed()));
        else
            m_useMap = DOMString(text.trimmed());
        setFlag(LinkFlag, valueImpl);
        return;
    }
    default:
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
}

void HTMLImageElementImpl::setName(const DOMString& value)
{
    DocumentImpl* doc = document();
    if (doc && inDocument() && !(value == m_name)) {
        doc->namedElements().remove(m_name, this);
        doc->namedElements().add(value, this);
    }
    m_name = value;
}

void HTMLImageElementImpl::setSource(const DOMString& value)
{
    setChanged(true);
    const QString url = value.string().trimmed();
    DocumentImpl* doc = document();
    if (url.isEmpty() || !doc || !doc->docLoader())
        return;
    orvel::CachedImage* image = doc->docLoader()->requestImage(DOMString(url));
    if (image && image != m_image) {
        m_loadEventSent = false;
        orvel::CachedImage* old = m_image;
        m_image = image;
        // A finished image reports at once; its event still goes through the document's queue.
        image->addClient(this);
        if (old)
            old->removeClient(this);
    }
    if (m_image)
        noteImageOrigin(m_image->finalUrl());
}

// Once set the flag stays: pixels from another origin may already have been drawn.
void HTMLImageElementImpl::noteImageOrigin(const QUrl& url)
{
    DocumentImpl* doc = document();
    PageOrigin* origin = doc ? doc->origin() : nullptr;
    if (origin && origin->isForeignImageSource(QUrl(doc->completeURL(url.toString()))))
        m_crossOrigin = true;
}

QUrl HTMLImageElementImpl::sourceFinalUrl() const
{
    return m_image ? m_image->finalUrl() : QUrl();
}

PageOrigin* HTMLImageElementImpl::sourceOrigin() const
{
    DocumentImpl* doc = document();
    return doc ? doc->origin() : nullptr;
}

void HTMLImageElementImpl::notifyFinished(orvel::CachedObject* object)
{
    if (!object || object != m_image)
        return;
    // Only now is it known where the data finally came from.
    noteImageOrigin(m_image->finalUrl());
    auto* services = orvel::ElementDocumentServices::instance();
    if (m_loadEventDocument && m_loadEventDocument != document())
        services->removeImageFromLoadEventLists(m_loadEventDocument, this);
    m_loadEventDocument = document();
    services->dispatchImageLoadEventSoon(document(), this);
}

void HTMLImageElementImpl::dispatchLoadEvent()
{
    if (m_loadEventSent)
        return;
    m_loadEventSent = true;
    const bool failed = m_image && m_image->hasFailed();
    dispatchHTMLEvent(failed ? ERROR_EVENT : LOAD_EVENT, false, false);
}

void HTMLImageElementImpl::insertedIntoDocument()
{
    HTMLElementImpl::insertedIntoDocument();
    if (DocumentImpl* doc = document())
        doc->namedElements().add(m_name, this);
}

void HTMLImageElementImpl::removedFromDocument()
{
    if (DocumentImpl* doc = document())
        doc->namedElements().remove(m_name, this);
    HTMLElementImpl::removedFromDocument();
}

void HTMLImageElementImpl::addIdToDocument(const DOMString& value)
{
    if (DocumentImpl* doc = document())
        doc->namedElements().add(value, this);
    HTMLElementImpl::addIdToDocument(value);
}

void HTMLImageElementImpl::removeIdFromDocument(const DOMString& value)
{
    if (DocumentImpl* doc = document())
        doc->namedElements().remove(value, this);
    HTMLElementImpl::removeIdFromDocument(value);
}

orvel::RenderObject* HTMLImageElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    return arena ? new (arena) orvel::RenderImage(this) : nullptr;
}

void HTMLImageElementImpl::attach()
{
    createRendererIfNeeded();
    // Only the children: the element attach would replace the image's render object by the style's.
    NodeBaseImpl::attach();
    if (orvel::RenderObject* r = renderer())
        r->refreshFromElement();
}

DOMString HTMLImageElementImpl::altText() const
{
    const DOMString alt = getAttribute(makeCombinedId(emptyNamespace, ATTR_ALT));
    return alt.isNull() ? getAttribute(makeCombinedId(emptyNamespace, ID_TITLE)) : alt;
}

int HTMLImageElementImpl::dimension(bool horizontal)
{
    const quint32 attribute = makeCombinedId(emptyNamespace, horizontal ? ATTR_WIDTH : ATTR_HEIGHT);
    if (renderer()) {
        orvel::ElementDocumentServices::instance()->updateLayout(document());
        if (orvel::RenderObject* r = renderer())
            return horizontal ? r->innerContentWidth() : r->innerContentHeight();
        return getAttribute(attribute).toInt();
    }
    const DOMString text = getAttribute(attribute);
    if (!text.isNull())
        return text.toInt();
    if (!m_image)
        return 0;
    const QSize size = m_image->imageSize();
    if (!size.isValid())
        return 0;
    return horizontal ? size.width() : size.height();
}

int HTMLImageElementImpl::width()
{
    return dimension(true);
}

int HTMLImageElementImpl::height()
{
    return dimension(false);
}

void HTMLImageElementImpl::setWidth(int width)
{
    setAttributeById(makeCombinedId(emptyNamespace, ATTR_WIDTH), DOMString(QString::number(width)));
}

void HTMLImageElementImpl::setHeight(int height)
{
    setAttributeById(makeCombinedId(emptyNamespace, ATTR_HEIGHT), DOMString(QString::number(height)));
}

int HTMLImageElementImpl::x() const
{
    int x = 0;
    int y = 0;
    if (renderer())
        renderer()->locateInDocument(x, y);
    return x;
}

int HTMLImageElementImpl::y() const
{
    int x = 0;
    int y = 0;
    if (renderer())
        renderer()->locateInDocument(x, y);
    return y;
}

bool HTMLImageElementImpl::complete() const
{
    return m_image && m_image->decodedImage() && m_image->decodedImage()->isComplete();
}

QImage HTMLImageElementImpl::currentImage() const
{
    if (!complete())
        return QImage();
    QImage* frame = m_image->decodedImage()->frameQImage();
    return frame ? *frame : QImage();
}

QPixmap HTMLImageElementImpl::currentPixmap() const
{
    return m_image ? m_image->pixmap() : QPixmap();
}

} // namespace DOM
