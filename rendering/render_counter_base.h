#ifndef ORVEL_RENDERING_RENDER_COUNTER_BASE_H
#define ORVEL_RENDERING_RENDER_COUNTER_BASE_H

#include "rendering/render_text.h"

namespace orvel {

// Generated text that depends on the object's place in the counter trees: counters and quotes.
// Unlike other text objects these take part in counters.
// FIXME: generating the text from the counter node (and re-measuring it when the tree marks the
// object) lands with the generated-content text objects.
class RenderCounterBase : public RenderText {
public:
    RenderCounterBase(DOM::NodeImpl* node, const DOM::DOMString& text);

    const char* debugClassName() const override { return "RenderCounterBase"; }
    bool isCounterObject() const override { return true; }
};

} // namespace orvel

#endif
