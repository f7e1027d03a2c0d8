#ifndef ORVEL_RENDERING_RENDER_LIST_MARKER_H
#define ORVEL_RENDERING_RENDER_LIST_MARKER_H

#include "rendering/render_box.h"

#include <QString>

namespace orvel {

class RenderListItem;

// The bullet, number or image of a list item: an anonymous atomic inline that lives at the start of
// the item's first line. An outside marker of an item in a list takes no room on the line and is
// drawn in the item's margin.
class RenderListMarker : public RenderBox {
public:
    // Between an image and the item's text.
    static constexpr int imageGap = 7;

    RenderListMarker(DOM::NodeImpl* node, RenderListItem* owner);
    ~RenderListMarker() override;

    const char* debugClassName() const override { return "RenderListMarker"; }
    bool isListMarkerObject() const override { return true; }
    void updatePixmap(const QRect& rect, CachedImage* image) override;
    int lineHeight(bool firstLine) const override;
    int baselinePosition(bool firstLine) const override;
    void paint(PaintInfo& info, int tx, int ty) override;
    void computeMinMaxWidths() override;
    void computeWidth() override;
    void layout() override;
    void setStyle(RenderStyle* style) override;
    // Text (with its separator), bullet or image width, whether or not the line gives it room.
    virtual int markerContentWidth() const { return m_markerContentWidth; }

    QString markerText() const { return m_markerText; }
    CachedImage* markerImage() const { return m_markerImage; }
    RenderListItem* ownerItem() const { return m_ownerItem; }
    // Called by a dying item.
    void forgetOwner() { m_ownerItem = nullptr; }
    // The marker sits in the item's margin rather than on its line.
    bool isOutside() const;
    // An image that has not failed; a broken image falls back to the list-style type.
    bool hasUsableImage() const;

private:
    void paintText(QPainter* painter, int x, int y, int h, bool outside, bool rightToLeft) const;

    QString m_markerText;
    CachedImage* m_markerImage = nullptr;
    qint16 m_markerContentWidth = 0;
    RenderListItem* m_ownerItem = nullptr;
};

} // namespace orvel

#endif
