#include "rendering/render_counter_base.h"

#include "rendering/render_arena.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderCounterBase);

RenderCounterBase::RenderCounterBase(DOM::NodeImpl* node, const DOM::DOMString& text)
    : RenderText(node, text)
{
}

void RenderCounterBase::computeMinMaxWidths()
{
    generateContent();
    // Only a changed text is taken: a new string would mark the object and its lines again.
    if (text().isNull() || QString(text().string()) != m_generatedText)
        replaceText(DOM::DOMString(m_generatedText));
    RenderText::computeMinMaxWidths();
    setFlag(WidthBoundsValid, true);
}

void RenderCounterBase::layout()
{
    if (!flag(WidthBoundsValid))
        computeMinMaxWidths();
}

} // namespace orvel
