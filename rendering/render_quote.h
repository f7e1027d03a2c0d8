#ifndef ORVEL_RENDERING_RENDER_QUOTE_H
#define ORVEL_RENDERING_RENDER_QUOTE_H

#include "rendering/render_counter_base.h"

namespace orvel {

// An opening or closing quotation mark of generated content. Its node of the "-orvel-quotes"
// counter carries the nesting depth.
class RenderQuote : public RenderCounterBase {
public:
    // The quote types as style resolution stores them; 0 is any other quote value.
    enum QuoteType { OtherQuote = 0, OpenQuote = 1, CloseQuote = 2, NoOpenQuote = 3, NoCloseQuote = 4 };

    RenderQuote(DOM::NodeImpl* node, int quoteType);

    const char* debugClassName() const override { return "RenderQuote"; }
    bool isQuoteObject() const override { return true; }
    // What the quote adds to the nesting depth: +1 opening, -1 closing, 0 otherwise.
    virtual int quoteIncrement() const;
    void generateContent() override;

    int quoteType() const { return m_quoteType; }

private:
    qint32 m_quoteType;
};

} // namespace orvel

#endif
