#ifndef ORVEL_HTML_CANVAS_CONTEXT_2D_IMPL_H
#define ORVEL_HTML_CANVAS_CONTEXT_2D_IMPL_H

#include "core/dom_string.h"
#include "core/shared.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>

#include <memory>
#include <vector>

namespace orvelImLoad {
class DecodedImage;
}

namespace DOM {

class CanvasElementInterface;
class CanvasGradientImpl;
class CanvasImageDataImpl;
class CanvasImageSource;
class CanvasPatternImpl;
class CanvasStyleBaseImpl;

// The 2D drawing context of a canvas element. It owns the bitmap, a stack of drawing states and the
// current path, and paints on the bitmap with one QPainter that stays active between drawing
// operations. All geometry is kept in bitmap coordinates: points are mapped by the transform as they
// are added. Operations that can fail report the engine's exception code through `code`.
class CanvasContext2DImpl : public orvel::Shared<CanvasContext2DImpl> {
public:
    enum class DrawMode { Fill, Stroke };

    struct DrawingState {
        DrawingState();
        DrawingState(const DrawingState& other);
        DrawingState& operator=(const DrawingState& other);
        ~DrawingState();

        QTransform transform;
        bool invalidTransform = false;
        QPainterPath clipPath;
        bool clipping = false;
        float globalAlpha = 1.0f;
        QPainter::CompositionMode compositionMode = QPainter::CompositionMode_SourceOver;
        CanvasStyleBaseImpl* strokeStyle;
        CanvasStyleBaseImpl* fillStyle;
        float lineWidth = 1.0f;
        Qt::PenCapStyle lineCap = Qt::FlatCap;
        Qt::PenJoinStyle lineJoin = Qt::SvgMiterJoin;
        float miterLimit = 10.0f;
        float shadowOffsetX = 0;
        float shadowOffsetY = 0;
        float shadowBlur = 0;
        QColor shadowColor = QColor(0, 0, 0, 0);
    };

    CanvasContext2DImpl(CanvasElementInterface* canvas, int width, int height);
    ~CanvasContext2DImpl();

    // Clears the bitmap to transparent black at the new size and restores the default state. A size
    // that the image size limit refuses changes nothing and answers false (a first bitmap is then
    // made empty).
    bool reset(int width, int height);
    static bool isSizeAllowed(int width, int height);
    // Ends painting and, when pixels changed, drops the bitmap's display tiles.
    void flush();

    CanvasElementInterface* canvas() const { return m_canvas; }
    // Called by the element as it goes away.
    void clearCanvas() { m_canvas = nullptr; }
    orvelImLoad::DecodedImage* bitmap() const { return m_bitmap.get(); }
    QSize bitmapSize() const;
    // A copy of the bitmap's pixels, painting ended first.
    QImage bitmapImage();

    // Whether the bitmap may hold content from another origin. The context keeps its own flag
    // beside the element's, and a context whose element is gone always answers true: nothing
    // else would remember what was drawn after the element went.
    bool isOriginUnclean() const;

    // State properties.
    float globalAlpha() const { return activeState().globalAlpha; }
    void setGlobalAlpha(float alpha);
    DOMString globalCompositeOperation() const;
    void setGlobalCompositeOperation(const DOMString& name);
    CanvasStyleBaseImpl* strokeStyle() const { return activeState().strokeStyle; }
    void setStrokeStyle(CanvasStyleBaseImpl* style);
    CanvasStyleBaseImpl* fillStyle() const { return activeState().fillStyle; }
    void setFillStyle(CanvasStyleBaseImpl* style);
    float lineWidth() const { return activeState().lineWidth; }
    void setLineWidth(float width);
    DOMString lineCap() const;
    void setLineCap(const DOMString& name);
    DOMString lineJoin() const;
    void setLineJoin(const DOMString& name);
    float miterLimit() const { return activeState().miterLimit; }
    void setMiterLimit(float limit);
    float shadowOffsetX() const { return activeState().shadowOffsetX; }
    void setShadowOffsetX(float offset) { activeState().shadowOffsetX = offset; }
    float shadowOffsetY() const { return activeState().shadowOffsetY; }
    void setShadowOffsetY(float offset) { activeState().shadowOffsetY = offset; }
    float shadowBlur() const { return activeState().shadowBlur; }
    void setShadowBlur(float blur);
    DOMString shadowColor() const;
    void setShadowColor(const DOMString& color);

    // State stack and transforms.
    void save();
    void restore();
    int stateDepth() const { return int(m_states.size()); }
    void scale(float sx, float sy);
    void rotate(float angle);
    void translate(float tx, float ty);
    void transform(float a, float b, float c, float d, float e, float f);
    void setTransform(float a, float b, float c, float d, float e, float f);

    // Rectangles and the current path.
    void fillRect(float x, float y, float w, float h, int& code);
    void strokeRect(float x, float y, float w, float h, int& code);
    void clearRect(float x, float y, float w, float h, int& code);
    void fill();
    void stroke();

    void beginPath();
    void closePath();
    void moveTo(float x, float y);
    void lineTo(float x, float y);
    void quadraticCurveTo(float cpx, float cpy, float x, float y);
    void bezierCurveTo(float cp1x, float cp1y, float cp2x, float cp2y, float x, float y);
    void rect(float x, float y, float w, float h, int& code);
    void arc(float x, float y, float radius, float startAngle, float endAngle, bool anticlockwise, int& code);
    void arcTo(float x1, float y1, float x2, float y2, float radius, int& code);
    void clip();
    bool isPointInPath(float x, float y) const;
    const QPainterPath& currentPath() const { return m_path; }

    // Styles. The new objects start with no reference.
    CanvasGradientImpl* createLinearGradient(float x0, float y0, float x1, float y1);
    CanvasGradientImpl* createRadialGradient(float x0, float y0, float r0, float x1, float y1, float r1, int& code);
    CanvasPatternImpl* createPattern(CanvasImageSource* source, const DOMString& repetition, int& code);

    // Images and pixel data. A null source stands for an element that is neither an image nor a
    // canvas (code 17).
    void drawImage(CanvasImageSource* source, float dx, float dy, int& code);
    void drawImage(CanvasImageSource* source, float dx, float dy, float dw, float dh, int& code);
    void drawImage(CanvasImageSource* source, float sx, float sy, float sw, float sh, float dx, float dy, float dw,
        float dh, int& code);
    CanvasImageDataImpl* getImageData(float sx, float sy, float sw, float sh, int& code);
    void putImageData(CanvasImageDataImpl* data, float dx, float dy, int& code);
    CanvasImageDataImpl* createImageData(float sw, float sh, int& code);

    // Shared by the drawing operations.
    DrawingState& activeState() { return m_states.back(); }
    const DrawingState& activeState() const { return m_states.back(); }
    QPainter* acquirePainter();
    void drawShape(QPainter* painter, const QPainterPath& path, DrawMode mode);
    void drawWithShadow(QPainter* painter, const QPainterPath& shape, DrawMode mode, bool applyPatternClip);
    void endPainting();
    QPainterPath patternClipPath(QPainter* painter, DrawMode mode) const;
    QImage imageFromElement(CanvasImageSource* source, int& code, bool& originUnclean);
    void drawImageRect(QPainter* painter, const QRectF& destination, const QImage& image, const QRectF& source);

    CanvasContext2DImpl(const CanvasContext2DImpl&) = delete;
    CanvasContext2DImpl& operator=(const CanvasContext2DImpl&) = delete;

private:
    enum ChangedFlag : unsigned char {
        TransformChanged = 0x01,
        ClipChanged = 0x02,
        AlphaChanged = 0x04,
        CompositionChanged = 0x08,
        PenChanged = 0x10,
        BrushChanged = 0x20,
        AllChanged = 0x3F,
    };

    void setStyle(CanvasStyleBaseImpl*& slot, CanvasStyleBaseImpl* style, ChangedFlag flag);
    void setOriginUnclean();
    void notifyCanvas();
    void applyTransform(const QTransform& matrix, bool finite);
    QPainterPath mappedRectangle(float x, float y, float w, float h) const;
    void drawImageFrom(CanvasImageSource* source, int form, const float* arguments, int& code);

    CanvasElementInterface* m_canvas;
    std::unique_ptr<orvelImLoad::DecodedImage> m_bitmap;
    QPainterPath m_path;
    std::vector<DrawingState> m_states;
    QPainter m_painter;
    unsigned char m_changed = AllChanged;
    bool m_pixelsChanged = false;
    bool m_noCurrentPoint = true;
    bool m_originUnclean = false;
};

} // namespace DOM

#endif
