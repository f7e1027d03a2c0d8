/*
 * Keeps a canvas element's size, its one 2D context and its render object in step. The width and
 * height attributes go through setSize, which stores the pair, resets an existing context and
 * refreshes the renderer. The context is made on first demand, by a script, by painting or by
 * toDataURL, from the size stored at that moment. Drawing reports back through
 * canvasContentChanged, which marks the element changed and refreshes the renderer without
 * touching the size.
 */
#include "html/html_canvas_element_impl.h"

#include "core/document_impl.h"
#include "core/dom_string_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "html/canvas_context_2d_impl.h"
#include "imageload/decoded_image.h"
#include "rendering/render_arena.h"
#include "rendering/render_html_canvas.h"
#include "settings/orvel_logging.h"

#include <QBuffer>
#include <QByteArray>

namespace DOM {

namespace {

// A size attribute: a positive integer, else the default.
int sizeFromAttribute(DOMStringImpl* value, int fallback)
{
    if (!value)
        return fallback;
    bool ok = false;
    const int size = value->toInt(&ok);
    // With a fallback of 300, "200" gives 200, while "0", "-5" and "abc" give 300.
    return ok && size > 0 ? size : fallback;
}

} // namespace

HTMLCanvasElementImpl::HTMLCanvasElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

HTMLCanvasElementImpl::~HTMLCanvasElementImpl()
{
    // A script may still hold the context: it must not reach back into a dead element.
    if (m_context) {
        // The back pointer is cut before the reference is dropped, since deref may delete the
        // context.
        m_context->clearCanvas();
        m_context->deref();
    }
}

quint32 HTMLCanvasElementImpl::id() const
{
    return ID_CANVAS;
}

NodeImpl* HTMLCanvasElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLCanvasElementImpl>(deep);
}

void HTMLCanvasElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace) {
        switch (entry->localNameId()) {
        case ATTR_WIDTH:
            // The other side is passed as it stands, so width="200" on a new element gives 200 by
            // 150, and the two attributes may come in either order.
            setSize(sizeFromAttribute(entry->value(), defaultWidth), m_height);
            return;
        case ATTR_HEIGHT:
            setSize(m_width, sizeFromAttribute(entry->value(), defaultHeight));
            return;
        default:
            break;
        }
    }
    HTMLElementImpl::handleAttribute(entry);
}

void HTMLCanvasElementImpl::setSize(int width, int height)
{
    // Without a limit a page could ask for a bitmap of many gigabytes; such a size is ignored and
    // the canvas keeps the bitmap and size it had.
    if (!CanvasContext2DImpl::isSizeAllowed(width, height)) {
        qCWarning(orvelLoggingCategory) << "Canvas size refused, keeping" << m_width << "x" << m_height;
        return;
    }
    // Without a context these two are enough: getContext2D reads them when it makes one.
    m_width = width;
    m_height = height;
    // Even an unchanged size clears the drawing and the drawing state.
    if (m_context)
        m_context->reset(width, height);
    setChanged();
    if (orvel::RenderObject* r = renderer())
        r->refreshFromElement();
}

CanvasContext2DImpl* HTMLCanvasElementImpl::getContext2D()
{
    // Later calls answer the same context; the reference taken here is the one the destructor
    // drops.
    if (!m_context) {
        m_context = new CanvasContext2DImpl(this, m_width, m_height);
        m_context->ref();
    }
    return m_context;
}

CanvasContext2DImpl* HTMLCanvasElementImpl::getContext(const DOMString& contextId)
{
    return contextId == "2d" ? getContext2D() : nullptr;
}

orvelImLoad::DecodedImage* HTMLCanvasElementImpl::canvasImage()
{
    return getContext2D()->bitmap();
}

void HTMLCanvasElementImpl::canvasContentChanged()
{
    setChanged();
    if (orvel::RenderObject* r = renderer())
        r->refreshFromElement();
}

orvel::RenderObject* HTMLCanvasElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    return arena ? new (arena) orvel::RenderCanvasImage(this) : nullptr;
}

DOMString HTMLCanvasElementImpl::toDataURL(int& code)
{
    code = 0;
    // The element's own mark is tested first, so a marked canvas answers without making a context.
    if (m_originUnclean) {
        code = 15;
        return DOMString("");
    }
    CanvasContext2DImpl* context = getContext2D();
    if (context->isOriginUnclean()) {
        code = 15;
        return DOMString("");
    }
    const QImage image = context->bitmapImage();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    // A null image skips the save without a warning, and the URL then ends right after its comma.
    if (!image.isNull() && !image.save(&buffer, "PNG"))
        qCWarning(orvelLoggingCategory) << "Canvas could not be written as PNG";
    return DOMString(QString::fromLatin1("data:image/png;base64," + png.toBase64()));
}

} // namespace DOM
