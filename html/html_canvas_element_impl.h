#ifndef ORVEL_HTML_HTML_CANVAS_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_CANVAS_ELEMENT_IMPL_H

#include "html/canvas_element_interface.h"
#include "html/html_element_impl.h"

namespace orvelImLoad {
class DecodedImage;
}

namespace DOM {

// The canvas element: a bitmap of the size its attributes give, drawn on through its 2D context.
// The element owns one reference on the context; the context points back at the element until the
// element goes away.
class HTMLCanvasElementImpl : public HTMLElementImpl, public CanvasElementInterface {
public:
    static constexpr int defaultWidth = 300;
    static constexpr int defaultHeight = 150;

    explicit HTMLCanvasElementImpl(DocumentImpl* document);
    ~HTMLCanvasElementImpl() override;

    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;

    // The context, made on first use with the element's current size.
    CanvasContext2DImpl* getContext2D();
    // The context for a context id: only "2d" has one, any other id answers null.
    CanvasContext2DImpl* getContext(const DOMString& contextId);
    // The bitmap the render object paints (the context is made when needed).
    orvelImLoad::DecodedImage* canvasImage();
    // The bitmap as a PNG data URL; code 15 and an empty string once foreign content reached it.
    DOMString toDataURL(int& code);

    int width() const { return m_width; }
    int height() const { return m_height; }

    // CanvasElementInterface
    int canvasWidth() const override { return m_width; }
    int canvasHeight() const override { return m_height; }
    bool isOriginUnclean() const override { return m_originUnclean; }
    void setOriginUnclean() override { m_originUnclean = true; }
    void canvasContentChanged() override;
    CanvasContext2DImpl* canvasContext2D() override { return getContext2D(); }

private:
    // Applies a new size; a size the image limit refuses leaves the element as it was.
    void setSize(int width, int height);

    int m_width = defaultWidth;
    int m_height = defaultHeight;
    CanvasContext2DImpl* m_context = nullptr;
    bool m_originUnclean = false;
};

} // namespace DOM

#endif
