#ifndef ORVEL_RENDERING_RENDER_LIST_ITEM_H
#define ORVEL_RENDERING_RENDER_LIST_ITEM_H

#include "rendering/render_block.h"

namespace orvel {

class CounterNode;
class RenderListMarker;

// A list item: a block that owns the marker showing its bullet, number or image, and seats it at
// the start of its first line.
class RenderListItem : public RenderBlock {
public:
    explicit RenderListItem(DOM::NodeImpl* node);
    ~RenderListItem() override;

    const char* debugClassName() const override { return "RenderListItem"; }
    bool isListItemObject() const override { return true; }
    void setStyle(RenderStyle* style) override;
    void computeMinMaxWidths() override;
    void settleUnmeasuredWidthBounds() override;
    void layout() override;
    void detach() override;

    // Whether an ol or ul element is among the item's ancestors.
    bool underListElement() const { return m_underListElement; }
    void setUnderListElement(bool on) { m_underListElement = on; }
    // The item's own value attribute. Every int is a value (value="-1" included); hasValueAttribute()
    // tells whether there is one.
    bool hasValueAttribute() const { return m_hasValue; }
    int valueAttribute() const { return m_value; }
    void setValueAttribute(int value)
    {
        m_value = value;
        m_hasValue = true;
    }
    void clearValueAttribute() { m_hasValue = false; }

    RenderListMarker* markerObject() const { return m_markerObject; }
    // The marker is made and not yet in the render tree.
    bool markerUnplaced() const { return m_markerUnplaced; }
    CounterNode* listItemCounter() const { return m_listItemCounter; }
    void setListItemCounter(CounterNode* node) { m_listItemCounter = node; }
    // Called by a dying marker.
    void forgetMarker() { m_markerObject = nullptr; }

    // Moves the marker to the start of the line that shows it.
    void placeMarker();
    // The block whose first line shows the marker, searched from block down; null when the first
    // content is not a line (a table, a nested list in quirks mode, an empty inline).
    RenderBlock* findMarkerHolder(RenderObject* block) const;

private:
    RenderListMarker* m_markerObject = nullptr;
    CounterNode* m_listItemCounter = nullptr;
    int m_value = 0;
    bool m_hasValue = false;
    bool m_underListElement = false;
    bool m_markerUnplaced = false;
    bool m_placingMarker = false;
};

} // namespace orvel

#endif
