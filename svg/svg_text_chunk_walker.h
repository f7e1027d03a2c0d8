#ifndef ORVEL_SVG_SVG_TEXT_CHUNK_WALKER_H
#define ORVEL_SVG_SVG_TEXT_CHUNK_WALKER_H

#include "svg/svg_inline_boxes.h"

namespace Virel {

// What SVGRootInlineBox::walkChunks calls: one portion per box range of a chunk, framed by start
// and end calls per text box and preceded by the fill and stroke set-up when no box is given.
class SVGTextChunkWalkerBase {
public:
    virtual ~SVGTextChunkWalkerBase() = default;

    // first and end delimit the range's placements in the root box's array.
    virtual void portion(SVGInlineTextBox* box, int startOffset, const AffineMatrix& chunkMatrix,
        const SVGCharacterPlacement* first, const SVGCharacterPlacement* end)
        = 0;
    virtual void start(SVGInlineTextBox* box) = 0;
    virtual void end(SVGInlineTextBox* box) = 0;
    virtual bool setupFill(SVGInlineTextBox* box) = 0;
    virtual bool setupStroke(SVGInlineTextBox* box) = 0;
};

// Joins a walker object with its callbacks, given as member operations of W. Only the portion
// callback is required: a missing start or end does nothing, a missing set-up answers false.
template <class W> class SVGTextChunkWalker : public SVGTextChunkWalkerBase {
public:
    using PortionCallback = void (W::*)(
        SVGInlineTextBox*, int, const AffineMatrix&, const SVGCharacterPlacement*, const SVGCharacterPlacement*);
    using BoxCallback = void (W::*)(SVGInlineTextBox*);
    using SetupCallback = bool (W::*)(SVGInlineTextBox*);

    SVGTextChunkWalker(W* walker, PortionCallback portion, BoxCallback start = nullptr, BoxCallback end = nullptr,
        SetupCallback setupFill = nullptr, SetupCallback setupStroke = nullptr)
        : m_walker(walker)
        , m_portion(portion)
        , m_start(start)
        , m_end(end)
        , m_setupFill(setupFill)
        , m_setupStroke(setupStroke)
    {
    }

    void portion(SVGInlineTextBox* box, int startOffset, const AffineMatrix& chunkMatrix,
        const SVGCharacterPlacement* first, const SVGCharacterPlacement* end) override
    {
        (m_walker->*m_portion)(box, startOffset, chunkMatrix, first, end);
    }
    void start(SVGInlineTextBox* box) override
    {
        if (m_start)
            (m_walker->*m_start)(box);
    }
    void end(SVGInlineTextBox* box) override
    {
        if (m_end)
            (m_walker->*m_end)(box);
    }
    bool setupFill(SVGInlineTextBox* box) override { return m_setupFill && (m_walker->*m_setupFill)(box); }
    bool setupStroke(SVGInlineTextBox* box) override { return m_setupStroke && (m_walker->*m_setupStroke)(box); }

private:
    W* m_walker;
    PortionCallback m_portion;
    BoxCallback m_start;
    BoxCallback m_end;
    SetupCallback m_setupFill;
    SetupCallback m_setupStroke;
};

} // namespace Virel

#endif
