#ifndef ORVEL_RENDERING_RENDER_BOX_H
#define ORVEL_RENDERING_RENDER_BOX_H

#include "rendering/render_container.h"

namespace orvel {

// A render object with a box: position, size, margins and a layer when its style asks for one.
// FIXME: width and height computation, box painting and scrolling land with the box model.
class RenderBox : public RenderContainer {
public:
    explicit RenderBox(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderBox"; }
    bool isBoxObject() const override { return true; }
    RenderLayer* ownLayer() const override { return m_layer; }
    void removeChild(RenderObject* child) override;
    void setStyle(RenderStyle* style) override;
    void markWidthBoundsStale() override;
    void setPosition(int x, int y) override;
    void assignWidth(int width) override { m_width = qint16(width); }
    void assignHeight(int height) override { m_height = height; }
    int xPosition() const override { return m_x; }
    int yPosition() const override { return m_y; }
    bool locateInDocument(int& x, int& y, bool includeViewportScroll = false) const override;
    int boxWidth() const override { return m_width; }
    int boxHeight() const override { return m_height; }
    int innerContentWidth() const override;
    int innerContentHeight() const override;
    int marginTop() const override { return m_marginTop; }
    int marginBottom() const override { return m_marginBottom; }
    int marginLeft() const override { return m_marginLeft; }
    int marginRight() const override { return m_marginRight; }
    void detach() override;

    InlineBox* placeholderBox() const { return m_placeholderBox; }

protected:
    // The positioning flags and the layer follow the style.
    void updateBoxFlags();
    void setMargins(int top, int bottom, int left, int right);

private:
    int m_x = 0;
    int m_y = 0;
    qint16 m_width = 0;
    int m_height = 0;
    qint16 m_marginLeft = 0;
    qint16 m_marginRight = 0;
    int m_marginTop = 0;
    int m_marginBottom = 0;
    RenderLayer* m_layer = nullptr;
    InlineBox* m_placeholderBox = nullptr;
};

} // namespace orvel

#endif
