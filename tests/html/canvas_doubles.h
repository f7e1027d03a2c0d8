#ifndef ORVEL_TESTS_HTML_CANVAS_DOUBLES_H
#define ORVEL_TESTS_HTML_CANVAS_DOUBLES_H

#include "core/page_origin.h"
#include "core/ref_ptr.h"
#include "html/canvas_context_2d_impl.h"
#include "html/canvas_element_interface.h"

#include <QColor>
#include <QImage>
#include <QUrl>

// Stands in for the canvas element: holds its size, its taint and one reference on its context,
// and lets go of the context the way the element does when it is destroyed.
class FakeCanvas : public DOM::CanvasElementInterface {
public:
    FakeCanvas(int width = 300, int height = 150)
        : m_width(width)
        , m_height(height)
    {
    }
    ~FakeCanvas() override;

    int canvasWidth() const override { return m_width; }
    int canvasHeight() const override { return m_height; }
    bool isOriginUnclean() const override { return m_originUnclean; }
    void setOriginUnclean() override { m_originUnclean = true; }
    void canvasContentChanged() override { ++changes; }
    DOM::CanvasContext2DImpl* canvasContext2D() override;

    // As the element's size attributes do: the size is kept only when the context accepts it.
    bool setSize(int width, int height);

    DOM::CanvasContext2DImpl* context() { return canvasContext2D(); }
    QRgb pixel(int x, int y);
    QImage image();

    int changes = 0;

private:
    int m_width;
    int m_height;
    bool m_originUnclean = false;
    DOM::CanvasContext2DImpl* m_context = nullptr;
};

// An image element: a picture, whether it has finished loading, its own cross-origin flag and the
// addresses its origin is judged by.
class FakeImage : public DOM::CanvasImageSource {
public:
    explicit FakeImage(const QImage& image, bool complete = true)
        : m_image(image)
        , m_complete(complete)
    {
    }

    bool isImageSource() const override { return true; }
    bool isSourceComplete() const override { return m_complete; }
    QImage sourceCurrentImage() const override { return m_image; }
    bool isSourceCrossOrigin() const override { return crossOriginFlag; }
    QUrl sourceFinalUrl() const override { return finalUrl; }
    // The origin of a document at documentUrl, as the element's document would have it.
    DOM::PageOrigin* sourceOrigin() const override;

    bool crossOriginFlag = false;
    QUrl finalUrl = QUrl(QStringLiteral("http://example.org/a.png"));
    QUrl documentUrl = QUrl(QStringLiteral("http://example.org/page.html"));

private:
    QImage m_image;
    bool m_complete;
    mutable VirelBase::RefPtr<DOM::PageOrigin> m_origin;
    mutable QUrl m_originUrl;
};

// Any other element.
class FakeOtherElement : public DOM::CanvasImageSource { };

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
