#include "rendering/render_text.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderText);

RenderText::RenderText(DOM::NodeImpl* node, const DOM::DOMString& text)
    : RenderObject(node)
    , m_text(text)
    , m_original(text)
{
    setFlag(IsTextObject, true);
}

int RenderText::verticalAlignShift(bool firstLine)
{
    // Text sits on its parent's baseline.
    return parent() ? parent()->verticalAlignShift(firstLine) : 0;
}

void RenderText::setText(const DOM::DOMString& text, bool force)
{
    if (!force && text == m_original)
        return;
    m_original = text;
    m_text = text;
    invalidateWidthBounds();
    markNeedsLayout(true);
}

RenderBR::RenderBR(DOM::NodeImpl* node)
    : RenderText(node, DOM::DOMString(QStringLiteral("\n")))
{
}

} // namespace orvel
