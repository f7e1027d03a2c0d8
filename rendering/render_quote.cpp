#include "rendering/render_quote.h"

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

} // namespace orvel
