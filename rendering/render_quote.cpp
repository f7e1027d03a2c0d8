/*
 * Turns a quote's nesting depth into the quotation mark its style holds for that depth.
 * makeCounterNode() asks quoteIncrement() for the step when the node is made, and
 * generateContent() later reads the depth back from that node.
 */
#include "rendering/render_quote.h"

#include "rendering/counter_node.h"
#include "rendering/render_arena.h"
#include "style/render_style.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderQuote);

RenderQuote::RenderQuote(DOM::NodeImpl* node, int quoteType)
    : RenderCounterBase(node, DOM::DOMString(""))
    , m_quoteType(quoteType)
{
}

int RenderQuote::quoteIncrement() const
{
    switch (m_quoteType) {
    case OpenQuote:
    case NoOpenQuote:
        return 1;
    case CloseQuote:
    case NoCloseQuote:
        return -1;
    default:
        return 0;
    }
}

void RenderQuote::generateContent()
{
    if (!m_counterNode) {
        const bool shown = m_quoteType != NoOpenQuote && m_quoteType != NoCloseQuote;
        // NoOpenQuote and NoCloseQuote still get a node, since they change the depth without
        // drawing a mark.
        m_counterNode = findOrCreateCounter(this, DOM::DOMString("-orvel-quotes"), shown, false);
    }
    if (m_quoteType > NoCloseQuote)
        return;
    if (!m_counterNode || !style()) {
        m_generatedText.clear();
        return;
    }
    // An open quote's depth already holds its own +1, a close quote's its -1.
    const int depth = m_counterNode->opensScope() ? m_counterNode->ownValue() : m_counterNode->currentCount();
    // Starting from a count of 0, two nested pairs give the depths 1, 2, 1, 0.
    switch (m_quoteType) {
    case OpenQuote:
        m_generatedText = style()->openQuoteText(depth);
        break;
    case CloseQuote:
        m_generatedText = style()->closeQuoteText(depth);
        break;
    default:
        m_generatedText.clear();
        break;
    }
}

} // namespace orvel
