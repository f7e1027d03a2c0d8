#ifndef ORVEL_RENDERING_RENDER_IMAGE_H
#define ORVEL_RENDERING_RENDER_IMAGE_H

#include "core/dom_string.h"
#include "rendering/render_replaced.h"

class QPixmap;

namespace orvelImLoad {
class SizedImagePainter;
}

namespace orvel {

// The box of an img element, an image input, an object showing an image and generated image content. Its
// intrinsic size follows the image as it arrives; while the image is unfinished it may show a frame and a
// placeholder icon, and once it failed the broken icon and the alternative text.
class RenderImage : public RenderReplaced {
public:
    explicit RenderImage(DOM::NodeImpl* node, const char* className = "RenderImage");
    ~RenderImage() override;

    void updatePixmap(const QRect& rect, CachedImage* image) override;
    void paint(PaintInfo& info, int tx, int ty) override;
    void layout() override;
    // Takes the alternative text and the source from the element.
    void refreshFromElement() override;
    bool hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside) override;
    void setStyle(RenderStyle* style) override;
    int replacedContentWidth() const override;
    int replacedContentHeight() const override;
    int selectionMark() const override { return m_selectionPart; }
    void assignSelectionMark(int state) override { m_selectionPart = unsigned(state) & 7; }

    // Generated content hands its image here; also the path every image change takes.
    void setContentImage(CachedImage* image);

    CachedImage* cachedImage() const { return m_cachedImage; }
    DOM::DOMString altText() const { return m_altText; }
    bool imageBroken() const { return m_imageBroken; }
    bool frameUnfinished() const { return m_frameUnfinished; }
    void setFrameUnfinished(bool on) { m_frameUnfinished = on; }

    // The 14 x 16 icon drawn inside the frame of an unfinished image; made once per process.
    static const QPixmap& placeholderIcon();
    // The cache's broken-image icon (a null pixmap before the cache is set up).
    static const QPixmap& brokenIcon();

private:
    QSize usedContentSize() const;
    void paintUnfinishedFrame(QPainter* painter, int x0, int y0, int cw, int ch) const;
    void paintMissingImage(QPainter* painter, int x0, int y0, int cw, int ch) const;
    void paintImage(PaintInfo& info, int x0, int y0, int cw, int ch);
    void paintSelection(PaintInfo& info, int tx, int ty) const;
    // Step 2 of the change notification: grows the intrinsic size to the broken icon and the alternative
    // text. True when either dimension changed.
    bool takeBrokenSize();

    DOM::DOMString m_altText;
    CachedImage* m_cachedImage = nullptr;
    orvelImLoad::SizedImagePainter* m_imagePainter = nullptr;
    unsigned m_imageBroken : 1;
    unsigned m_frameUnfinished : 1;
    unsigned m_selectionPart : 3;
};

// An image input: an image box under its own render name.
class RenderImageButton : public RenderImage {
public:
    explicit RenderImageButton(DOM::NodeImpl* node)
        : RenderImage(node, "RenderImageButton")
    {
    }
};

} // namespace orvel

#endif
