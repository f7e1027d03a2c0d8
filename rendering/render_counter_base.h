#ifndef ORVEL_RENDERING_RENDER_COUNTER_BASE_H
#define ORVEL_RENDERING_RENDER_COUNTER_BASE_H

#include "rendering/render_text.h"

namespace orvel {

class CounterNode;

// Generated text that depends on the object's place in the counter trees: counters and quotes.
// Unlike other text objects these take part in counters. The text is made anew each time the
// widths are computed, which the counter tree causes by marking the object when its count changes.
class RenderCounterBase : public RenderText {
public:
    RenderCounterBase(DOM::NodeImpl* node, const DOM::DOMString& text);

    const char* debugClassName() const override { return "RenderCounterBase"; }
    bool isCounterObject() const override { return true; }
    void computeMinMaxWidths() override;
    void layout() override;
    // Sets generatedText from the object's counter node.
    virtual void generateContent() = 0;

    QString generatedText() const { return m_generatedText; }
    // The node goes with its counter tree; the next text asks for a new one.
    void forgetCounterNode() { m_counterNode = nullptr; }

protected:
    QString m_generatedText;
    CounterNode* m_counterNode = nullptr;
};

} // namespace orvel

#endif
