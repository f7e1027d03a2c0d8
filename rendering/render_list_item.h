#ifndef ORVEL_RENDERING_RENDER_LIST_ITEM_H
#define ORVEL_RENDERING_RENDER_LIST_ITEM_H

#include "rendering/render_block.h"

namespace orvel {

// A list item.
// FIXME: the marker and the item's count land with list layout.
class RenderListItem : public RenderBlock {
public:
    explicit RenderListItem(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderListItem"; }
    bool isListItemObject() const override { return true; }
    void setStyle(RenderStyle* style) override;

    // Whether an ol or ul element is among the item's ancestors.
    bool underListElement() const { return m_underListElement; }
    void setUnderListElement(bool on) { m_underListElement = on; }
    // The item's own value attribute; hasValueAttribute() is false for none.
    bool hasValueAttribute() const { return m_hasValue; }
    int valueAttribute() const { return m_value; }
    void setValueAttribute(int value)
    {
        m_value = value;
        m_hasValue = true;
    }
    void clearValueAttribute() { m_hasValue = false; }

private:
    int m_value = 0;
    bool m_hasValue = false;
    bool m_underListElement = false;
};

} // namespace orvel

#endif
