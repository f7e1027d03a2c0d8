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
    // A marker's style is all inherited from its item, and one is made for every item: the style of the marker of the
    // item just before, when that item passes on the very same flags and groups, is what a new one would be. It is
    // shared, as no one writes a marker's style in place (its first setStyle settles the same stacking for every
    // marker), and the item makes its marker's style again whenever it takes a style of its own.
    RenderStyle* markerStyleOfSibling() const;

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
