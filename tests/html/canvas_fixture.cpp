/*
 * Builds an HTML document for canvas tests and feeds pictures to its images. CanvasPage holds the
 * document and hands out plain element pointers into its tree. Pictures arrive either as data
 * URLs, awaited in the event loop, or through a transfer driven by hand into the shared cache.
 * TestCanvas writes a page with a canvas in it, then sizes it through attributes and reads its
 * pixels back.
 */
#include "canvas_fixture.h"

#include "html_page_fixture.h"

#include "core/local_name_ids.h"
#include "core/node_impl.h"
#include "html/html_document_impl.h"
#include "loader/cache.h"
#include "loader/cached_image.h"
#include "loader/doc_loader.h"
#include "loader/loader.h"

#include <QBuffer>
#include <QTest>

using namespace DOM;

namespace {

QByteArray pngOf(const QImage& picture)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, so the array can be returned without closing it. A
    // null picture leaves it empty.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

QString sizeAttributes(int width, int height)
{
    // A negative size leaves its attribute out, while zero is written. Each part starts with a
    // space so it can follow the tag name: (-1, 50) gives ' height="50"'.
    QString text;
    if (width >= 0)
        text += QStringLiteral(" width=\"%1\"").arg(width);
    if (height >= 0)
        text += QStringLiteral(" height=\"%1\"").arg(height);
    return text;
}

} // namespace

CanvasPage::CanvasPage(const QString& body, const QUrl& url)
    : m_document(new HTMLDocumentImpl(nullptr))
{
    m_document->ref();
    m_document->setURL(url);
    writePage(m_document, QStringLiteral("<!DOCTYPE html><html><body>") + body);
}

CanvasPage::~CanvasPage()
{
    // A transfer under way ends before its object can go with the document.
    m_transfers.clear();
    m_document->deref();
}

ElementImpl* CanvasPage::body() const
{
    return m_document->body();
}

ElementImpl* CanvasPage::first(quint32 tag) const
{
    // Walks the tree in document order and gives null when nothing matches. The id test is what
    // makes the cast in firstCanvas() valid.
    for (NodeImpl* node = m_document->firstChild(); node; node = node->traverseNextNode()) {
        if (node->isElementNode() && node->id() == tag)
            return static_cast<ElementImpl*>(node);
    }
    return nullptr;
}

HTMLCanvasElementImpl* CanvasPage::firstCanvas() const
{
    return static_cast<HTMLCanvasElementImpl*>(first(ID_CANVAS));
}

HTMLElementImpl* CanvasPage::append(const char* tag)
{
    auto* element = static_cast<HTMLElementImpl*>(m_document->createElement(DOMString(tag)));
    int code = 0;
    body()->appendChild(element, code);
    return element;
}

HTMLImageElementImpl* CanvasPage::appendImage(const QImage& picture)
{
    auto* image = static_cast<HTMLImageElementImpl*>(append("img"));
    setAttribute(
        image, "src", QStringLiteral("data:image/png;base64,") + QString::fromLatin1(pngOf(picture).toBase64()));
    // Waiting runs the event loop for up to five seconds. On a timeout the image is still
    // returned, incomplete, with only a warning.
    if (!QTest::qWaitFor([image] { return image->complete(); }, 5000))
        qWarning("The data URL image did not finish loading");
    return image;
}

HTMLImageElementImpl* CanvasPage::appendFetchedImage(
    const QString& src, const QImage& picture, Delivery delivery, const QUrl& finalUrl)
{
    auto* image = static_cast<HTMLImageElementImpl*>(append("img"));
    fetchInto(image, src, picture, delivery, finalUrl);
    return image;
}

void CanvasPage::fetchInto(
    HTMLImageElementImpl* image, const QString& src, const QImage& picture, Delivery delivery, const QUrl& finalUrl)
{
    // Each fetch is a fresh transfer, not an answer an earlier test left in the shared cache.
    if (orvel::CachedObject* old = orvel::Cache::objectForURL(QUrl(m_document->completeURL(src)).url()))
        orvel::Cache::removeObject(old);
    // No transfer starts: the request below stands for the one the loader would have made.
    orvel::DocLoader* loader = m_document->docLoader();
    loader->setAutoloadImages(false);
    setAttribute(image, "src", src);
    orvel::CachedImage* cached = image->cachedImage();
    if (!cached) {
        qWarning("The image made no request");
        return;
    }
    auto transfer = std::make_unique<orvel::LoadRequest>(loader, cached, true, 0);
    loader->setAutoloadImages(true);

    // What the loader does with the job's answer: the address after redirections first, then the
    // bytes, then the end of the transfer.
    if (!finalUrl.isEmpty())
        cached->setFinalUrl(finalUrl);
    const QByteArray bytes = pngOf(picture);
    transfer->buffer.open(QIODevice::WriteOnly);
    // A partial delivery hands over the first half, 50 bytes of 101, and says more is to come.
    // Keeping the request in m_transfers leaves the transfer open until the page is destroyed.
    if (delivery == Delivery::Partial) {
        transfer->buffer.write(bytes.left(bytes.size() / 2));
        cached->dataReceived(transfer->buffer, false);
        m_transfers.push_back(std::move(transfer));
        return;
    }
    transfer->buffer.write(bytes);
    cached->dataReceived(transfer->buffer, true);
    cached->finish();
}

void CanvasPage::setAttribute(ElementImpl* element, const char* name, const QString& value)
{
    // Only a null string removes the attribute; an empty one that is not null is set as an empty
    // value.
    if (value.isNull())
        removeAttr(element, name);
    else
        setAttr(element, name, value);
}

TestCanvas::TestCanvas(int width, int height, const QUrl& url)
    : m_page(QStringLiteral("<canvas%1></canvas>").arg(sizeAttributes(width, height)), url)
    , m_element(m_page.firstCanvas())
{
}

QRgb TestCanvas::pixel(int x, int y) const
{
    // Converting undoes premultiplied alpha: a stored (128, 0, 0, 128) reads as (255, 0, 0, 128).
    return image().convertToFormat(QImage::Format_ARGB32).pixel(x, y);
}

bool TestCanvas::setSize(int width, int height)
{
    // The attributes change one at a time, so going from 300x150 to 10x20 passes through 10x150.
    // The result is judged by the size the element then reports.
    setAttribute("width", QString::number(width));
    setAttribute("height", QString::number(height));
    return m_element->canvasWidth() == width && m_element->canvasHeight() == height;
}

CanvasImageSource* imageSourceOf(ElementImpl* element)
{
    // Gives null for an element that is not an image source, and for a null element.
    return dynamic_cast<CanvasImageSource*>(element);
}

QImage solidImage(int width, int height, const QColor& color)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}

bool near(QRgb actual, QRgb expected, int tolerance)
{
    // The limit is inclusive and each channel is judged alone: with a tolerance of 3, 128 matches
    // 125 but not 124.
    return qAbs(qRed(actual) - qRed(expected)) <= tolerance && qAbs(qGreen(actual) - qGreen(expected)) <= tolerance
        && qAbs(qBlue(actual) - qBlue(expected)) <= tolerance && qAbs(qAlpha(actual) - qAlpha(expected)) <= tolerance;
}
