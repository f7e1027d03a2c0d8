#ifndef ORVEL_HTML_CANVAS_STYLE_BASE_IMPL_H
#define ORVEL_HTML_CANVAS_STYLE_BASE_IMPL_H

#include "core/dom_string.h"
#include "core/shared.h"

#include <QBrush>
#include <QColor>
#include <QImage>

#include <memory>

class QGradient;

namespace DOM {

// A stroke or fill style of the 2D context: a colour, a gradient or an image pattern. Shared by
// the drawing states that use it and by script wrappers.
class CanvasStyleBaseImpl : public orvel::Shared<CanvasStyleBaseImpl> {
public:
    enum Type { Color = 0, Gradient = 1, Pattern = 2 };

    virtual bool isOriginUnclean() const { return false; }
    virtual ~CanvasStyleBaseImpl() = default;
    virtual Type type() const = 0;
    virtual QBrush toBrush() const = 0;
};

class CanvasColorImpl : public CanvasStyleBaseImpl {
public:
    explicit CanvasColorImpl(const QColor& color)
        : m_color(color)
    {
    }

    Type type() const override { return Color; }
    QBrush toBrush() const override { return QBrush(m_color); }
    const QColor& color() const { return m_color; }

    // An invalid colour when the text is not a colour.
    static QColor parseColor(const DOMString& text);
    static DOMString colorToString(const QColor& color);
    // A new colour object for a colour text, null otherwise.
    static CanvasColorImpl* fromString(const DOMString& text);

private:
    QColor m_color;
};

class CanvasGradientImpl : public CanvasStyleBaseImpl {
public:
    // Takes the gradient.
    CanvasGradientImpl(QGradient* gradient, float innerOffset = 0, bool reversed = false);
    ~CanvasGradientImpl() override;

    Type type() const override { return Gradient; }
    QBrush toBrush() const override;
    const QGradient* gradient() const { return m_gradient.get(); }

    // Code 1 for an offset outside 0..1, code 12 for a text that is no colour.
    void addColorStop(float offset, const DOMString& color, int& code);

private:
    std::unique_ptr<QGradient> m_gradient;
    float m_innerOffset;
    bool m_reversed;
    bool m_hasStops = false;
};

class CanvasPatternImpl : public CanvasStyleBaseImpl {
public:
    CanvasPatternImpl(const QImage& image, bool repeatX, bool repeatY, bool originUnclean);

    bool isOriginUnclean() const override { return m_originUnclean; }
    Type type() const override { return Pattern; }
    QBrush toBrush() const override;

    const QImage& image() const { return m_image; }
    bool repeatX() const { return m_repeatX; }
    bool repeatY() const { return m_repeatY; }

private:
    QImage m_image;
    bool m_repeatX;
    bool m_repeatY;
    bool m_originUnclean;
};

} // namespace DOM

#endif
