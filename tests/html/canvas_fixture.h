#ifndef ORVEL_TESTS_HTML_CANVAS_FIXTURE_H
#define ORVEL_TESTS_HTML_CANVAS_FIXTURE_H

#include "html/canvas_context_2d_impl.h"
#include "html/html_canvas_element_impl.h"
#include "html/html_document_impl.h"
#include "html/html_image_element_impl.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QUrl>

#include <memory>
#include <vector>

namespace orvel {
class LoadRequest;
}

// An HTML document of its own at an address the test chooses, written from markup through the
// document's tokenizer as a page is. Its images come through its own loader: a data URL as it is,
// any other address from bytes the test hands over where the transfer would deliver them, so that
// nothing goes out to the network.
class CanvasPage {
public:
    explicit CanvasPage(const QString& body = QString(), const QUrl& url = defaultUrl());
    ~CanvasPage();
    CanvasPage(const CanvasPage&) = delete;
    CanvasPage& operator=(const CanvasPage&) = delete;

    static QUrl defaultUrl() { return QUrl(QStringLiteral("http://example.org/page.html")); }

    DOM::HTMLDocumentImpl* document() const { return m_document; }
    DOM::ElementImpl* body() const;
    // The first element of the tag in document order.
    DOM::ElementImpl* first(quint32 tag) const;
    DOM::HTMLCanvasElementImpl* firstCanvas() const;

    // A new element of the tag, appended to the body as a script would.
    DOM::HTMLElementImpl* append(const char* tag);
    // A new img in the body showing the picture: its src is a PNG data URL, which the document's
    // loader fetches; the call returns once the image is complete (or warns when it does not get
    // there).
    DOM::HTMLImageElementImpl* appendImage(const QImage& picture);

    // How much of a picture the transfer has delivered.
    enum class Delivery { Complete, Partial };
    // A new img in the body whose src is the address. The test plays the transfer: the picture's
    // PNG bytes arrive as from finalUrl (a redirection when it is not the address), all of them or
    // only the first half, which leaves the image loading.
    DOM::HTMLImageElementImpl* appendFetchedImage(const QString& src, const QImage& picture,
        Delivery delivery = Delivery::Complete, const QUrl& finalUrl = QUrl());
    // Points an img at another address the same way.
    void fetchInto(DOM::HTMLImageElementImpl* image, const QString& src, const QImage& picture,
        Delivery delivery = Delivery::Complete, const QUrl& finalUrl = QUrl());

    // Sets an attribute as a script would; a null value removes it.
    static void setAttribute(DOM::ElementImpl* element, const char* name, const QString& value);

private:
    DOM::HTMLDocumentImpl* m_document;
    // Transfers left under way, ended with the page.
    std::vector<std::unique_ptr<orvel::LoadRequest>> m_transfers;
};

// One canvas element in a page of its own, made from "<canvas width=W height=H>" in the page's
// markup; a negative size leaves its attribute out, so that the element's default applies. Sizes
// change through the attributes, pixels and taint are read through the element.
class TestCanvas {
public:
    explicit TestCanvas(int width = -1, int height = -1, const QUrl& url = CanvasPage::defaultUrl());

    CanvasPage& page() { return m_page; }
    DOM::HTMLCanvasElementImpl* element() const { return m_element; }
    DOM::CanvasContext2DImpl* context() const { return m_element->getContext2D(); }
    // A copy of the bitmap, painting ended first, and one of its pixels unpremultiplied.
    QImage image() const { return context()->bitmapImage(); }
    QRgb pixel(int x, int y) const;
    bool isOriginUnclean() const { return m_element->isOriginUnclean(); }
    int width() const { return m_element->canvasWidth(); }
    int height() const { return m_element->canvasHeight(); }

    // The width attribute, then the height attribute, as a script assigning both; whether the
    // element then has that size.
    bool setSize(int width, int height);
    void setAttribute(const char* name, const QString& value) { CanvasPage::setAttribute(m_element, name, value); }

private:
    CanvasPage m_page;
    DOM::HTMLCanvasElementImpl* m_element;
};

// The element as the context's image-source lookup sees it: what the script binding hands over for
// a node, null for an element that is neither an image nor a canvas.
DOM::CanvasImageSource* imageSourceOf(DOM::ElementImpl* element);

// A solid image of one colour.
QImage solidImage(int width, int height, const QColor& color);

// Whether two colours agree within a tolerance per channel (antialiasing, premultiplication).
bool near(QRgb actual, QRgb expected, int tolerance = 3);

// Holds one reference on a counted engine object for the length of a test.
template <class T> class Held {
public:
    explicit Held(T* object)
        : m_object(object)
    {
        if (m_object)
            m_object->ref();
    }
    ~Held()
    {
        if (m_object)
            m_object->deref();
    }
    Held(const Held&) = delete;
    Held& operator=(const Held&) = delete;
    T* operator->() const { return m_object; }
    T* get() const { return m_object; }
    explicit operator bool() const { return m_object; }

private:
    T* m_object;
};

#endif
