#ifndef ORVEL_SVG_SVG_INLINE_BOXES_H
#define ORVEL_SVG_SVG_INLINE_BOXES_H

// The line boxes of SVG text and the record of where its glyphs went. The line layout builds one
// SVG root box per text (SVG text never wraps), an SVG flow box per inline SVG child and an SVG
// text box per run of characters; the root box then holds one placement per character and the
// text chunks, which painting, hit testing and the character queries walk.

#include "core/ref_counted.h"
#include "core/ref_ptr.h"
#include "core/vector.h"
#include "rendering/inline_box.h"
#include "svg/affine_matrix.h"
#include "svg/float_geometry.h"

#include <limits>

namespace orvel {
class RenderStyle;
}

namespace Virel {

class SVGInlineTextBox;
class SVGRootInlineBox;
class SVGTextChunkWalkerBase;

// Where a glyph on a text path went beyond its pen position; shared between a placement and its
// copies.
class SVGCharacterPathPlacement : public VirelBase::RefCounted<SVGCharacterPathPlacement> {
public:
    float xScale = 1;
    float yScale = 1;
    float xShift = 0;
    float yShift = 0;
    float orientationAngle = 0;
    bool hidden = false;
};

// One character of the text: its glyph origin in the text renderer's user space and its angle.
struct SVGCharacterPlacement {
    float x = 0;
    float y = 0;
    float angle = 0;
    float orientationShiftX = 0;
    float orientationShiftY = 0;
    VirelBase::RefPtr<SVGCharacterPathPlacement> pathPlacement;
    // The glyph cannot be drawn in one run with the previous character.
    bool drawnSeparately = false;
    bool newChunk = false;

    bool isHidden() const { return pathPlacement && pathPlacement->hidden; }
    // The matrix the glyph is drawn under at (x, y), built as a painter's transformation is.
    AffineMatrix glyphTransform() const;
};

// The characters [startOffset, endOffset) of one text box inside a chunk. Both offsets at the
// smallest int: open, nothing recorded yet.
struct SVGTextChunkBoxRange {
    static constexpr int openOffset = std::numeric_limits<int>::min();

    int startOffset = openOffset;
    int endOffset = openOffset;
    SVGInlineTextBox* box = nullptr;

    bool isOpen() const { return startOffset == openOffset && endOffset == openOffset; }
    bool isClosed() const { return startOffset != openOffset && endOffset != openOffset; }
    int length() const { return isClosed() ? endOffset - startOffset : 0; }
};

// A run of characters placed from one absolute position, anchored and fitted as one.
struct SVGTextChunkRecord {
    enum Anchor { AnchorStart = 0, AnchorMiddle = 1, AnchorEnd = 2 };

    int anchor = AnchorStart;
    float textLength = 0;
    int lengthAdjust = 1;
    AffineMatrix chunkMatrix;
    bool vertical = false;
    bool onTextPath = false;
    // Positions in the root box's placement array: the first character and one past the last.
    int start = 0;
    int end = 0;
    VirelBase::Vector<SVGTextChunkBoxRange> boxRanges;
};

// The one line of an SVG text.
class SVGRootInlineBox : public orvel::RootInlineBox {
public:
    using Placements = VirelBase::Vector<SVGCharacterPlacement>;
    using Chunks = VirelBase::Vector<SVGTextChunkRecord>;

    explicit SVGRootInlineBox(orvel::RenderObject* block);

    bool isSvgRoot() const override { return true; }
    // Draws every glyph at its placement, chunk by chunk, with the fill and stroke servers. Only
    // in the foreground phase, and in the selection phase when something is selected: the block
    // paints its lines in several phases, and a fill drawn in each would be drawn over itself.
    void paintBox(orvel::PaintInfo& info, int tx, int ty) override;
    void layoutSvgText() override { layoutCharacters(); }

    // The glyph placement that takes over once the line is placed: every character placed from
    // the position lists, grouped into chunks, fitted and anchored; then the boxes and the text
    // renderer's position are fitted around the visible glyphs.
    void layoutCharacters();
    // Hooks of the horizontal and vertical placement of SVG lines; the line layout does not call
    // them, as the glyphs are placed by layoutCharacters.
    int placeBoxesHorizontally(int x, int& leftExtent, int& rightExtent);
    void verticallyAlignBoxes(int& height);

    Placements& placements() { return m_placements; }
    const Placements& placements() const { return m_placements; }
    Chunks& textChunks() { return m_chunks; }
    const Chunks& textChunks() const { return m_chunks; }

    // Runs the walker over every chunk; with a text box, only over that box's ranges.
    void walkChunks(SVGTextChunkWalkerBase& walker, const SVGInlineTextBox* box = nullptr) const;

    // The scale of the text's user space onto the device at the last layout: the text is measured
    // and drawn at the size it has there.
    float textScale() const { return m_textScale; }

private:
    Placements m_placements;
    Chunks m_chunks;
    float m_textScale = 1;
};

// The box of an inline SVG child (tspan, textPath, a, altGlyph) on the text's line.
class SVGInlineFlowBox : public orvel::InlineFlowBox {
public:
    using orvel::InlineFlowBox::InlineFlowBox;

    // The root box paints all SVG text.
    void paintBox(orvel::PaintInfo& info, int tx, int ty) override;
    int placeBoxesHorizontally(int x, int& leftExtent, int& rightExtent);
    void verticallyAlignBoxes(int& height);
};

// A run of an SVG text's characters; every glyph covers exactly one character.
class SVGInlineTextBox : public orvel::InlineTextBox {
public:
    using orvel::InlineTextBox::InlineTextBox;

    // The first root box above this one when it is an SVG root box, else null.
    SVGRootInlineBox* svgRootBox() const;
    // The advance of the one character at offset of the renderer's text, in user units, measured
    // at the scale the text is drawn at.
    float glyphWidth(const orvel::RenderStyle* style, int offset) const;
    // The scale of the root box's text (1 outside SVG text).
    float textScale() const;
    // Ascent plus descent.
    float glyphHeight(const orvel::RenderStyle* style) const;
    // The glyph's cell (x, y - ascent, width, ascent + descent) under its glyph transform; the
    // offset is mirrored inside a right-to-left box first.
    FloatRect glyphBounds(const orvel::RenderStyle* style, int offset, const SVGCharacterPlacement& placement) const;

    // The placement whose glyph centre lies nearest the point, the later one of equal distances;
    // hidden glyphs are skipped. offset receives its character offset (0 without one).
    const SVGCharacterPlacement* closestCharacter(int x, int y, int& offset) const;
    // Whether the point lies on a glyph of the box; offset becomes the caret offset before or
    // after the character, by the half of the glyph the point is in.
    bool characterHitsPosition(int x, int y, int& offset) const;
    // The pixel rectangle of the box's visible glyphs for any non-empty range: no finer selection
    // is made. Empty for an empty range or outside SVG text.
    PixelRect selectionBounds(int xOffset, int yOffset, int startPosition, int endPosition) const;
    int topForSelection() const { return y(); }
    int heightForSelection() const { return height(); }
    int offsetAtPosition(int x) const
    {
        Q_UNUSED(x);
        return 0;
    }
    int positionOfOffset(int offset) const
    {
        Q_UNUSED(offset);
        return 0;
    }
};

// From any line box, the first root box above it when that is an SVG root box, else null.
SVGRootInlineBox* svgRootBox(const orvel::InlineBox* box);
// The renderer itself or its nearest ancestor that is an SVG root renderer, else null.
orvel::RenderObject* nearestSVGRootRenderer(orvel::RenderObject* object);

} // namespace Virel

#endif
