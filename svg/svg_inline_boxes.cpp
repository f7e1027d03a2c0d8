/*
 * Paints SVG text, finds the character at a point and measures selections by walking the glyph
 * placements and chunks that the root box holds. walkChunks cuts each chunk's box ranges into
 * slices of the placement array and hands them to a walker: one paints, one seeks the closest
 * glyph, one unites glyph cells. A full walk also starts and ends boxes and sets up fill, then
 * stroke; a walk for one box passes bare portions. Walkers keep state between portions, such as
 * open paint servers or the best distance. Drawing and measuring both use glyphTransform.
 */
#include "svg/svg_inline_boxes.h"

#include "svg/svg_text_font.h"

#include "rendering/font.h"
#include "rendering/render_object.h"
#include "rendering/render_text.h"
#include "style/render_style.h"
#include "svg/render_svg_container.h"
#include "svg/svg_paint_server.h"
#include "svg/svg_text_chunk_walker.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <limits>

namespace Virel {

// Turns the glyph about its own origin: the last translation takes (x, y) to zero before scales
// and rotations apply, and the first one brings it back. At (10, 20) with a positive quarter turn,
// no path placement and no shifts, the point (10, 20) stays in place and (15, 20) goes to (10,
// 25). An upright glyph without shifts or path placement gives the identity, which callers test
// for to skip the matrix.
AffineMatrix SVGCharacterPlacement::glyphTransform() const
{
    // Each step works in the coordinate system the steps before it left, as on a painter.
    AffineMatrix matrix;
    matrix.translate(x, y);
    matrix.rotate(angle);
    if (pathPlacement) {
        matrix.scale(pathPlacement->xScale, pathPlacement->yScale);
        matrix.translate(pathPlacement->xShift, pathPlacement->yShift);
        matrix.rotate(pathPlacement->orientationAngle);
    }
    // The orientation shift is applied inside the rotated and scaled system, so it turns and
    // scales along with the glyph.
    matrix.translate(double(orientationShiftX) - x, double(orientationShiftY) - y);
    return matrix;
}

// The root box.

SVGRootInlineBox::SVGRootInlineBox(orvel::RenderObject* block)
    : orvel::RootInlineBox(block)
{
}

namespace {

// The box's style, or the first-line style on the first line when the renderer has one.
const orvel::RenderStyle* styleForBox(const orvel::InlineBox* box)
{
    // A box without an object gives a null style, so callers have to test the result.
    const orvel::RenderObject* object = box->object();
    const orvel::RenderStyle* style = object ? object->style() : nullptr;
    if (style && box->onFirstLine() && object->flag(orvel::RenderObject::HasFirstLineStyle)) {
        if (const orvel::RenderStyle* firstLine = style->findPseudoStyle(orvel::FirstLine))
            return firstLine;
    }
    return style;
}

// Combines the matrix into the painter's world matrix.
void combine(QPainter* painter, const AffineMatrix& matrix)
{
    // The true argument multiplies onto the current world matrix. Replacing the matrix instead
    // would drop the transforms of everything around the text.
    painter->setWorldTransform(QTransform(matrix.qmatrix()), true);
}

// The inverse, or the identity when there is none.
AffineMatrix inverseOrIdentity(const AffineMatrix& matrix)
{
    return matrix.isInvertible() ? matrix.inverse() : AffineMatrix();
}

} // namespace

// The walker of one root box paint: it keeps the paint servers prepared on the painter.
class SVGRootInlineBoxPaintWalker {
public:
    SVGRootInlineBoxPaintWalker(SVGRootInlineBox* root, const orvel::PaintInfo& info, const FloatRect& boundingBox)
        : m_root(root)
        , m_info(info)
        , m_boundingBox(boundingBox)
    {
    }

    void beginChunkPaint(SVGInlineTextBox* box)
    {
        QPainter* painter = m_info.painter;
        // Saved before the early return below, because endChunkPaint restores in every case and
        // the two must balance.
        painter->save();
        orvel::InlineFlowBox* flow = box->parentFlow();
        orvel::RenderObject* renderer = flow ? flow->object() : nullptr;
        if (!renderer)
            return;
        combine(painter, renderer->ownTransform());
        // The root's own clip is already on the painter from paintBox, so only a box under an
        // inline child adds one here.
        if (flow != m_root)
            clipRenderer(renderer, painter, m_boundingBox);
    }

    void endChunkPaint(SVGInlineTextBox* box)
    {
        Q_UNUSED(box);
        // The servers are finished before the restore, while the painter still has the transform
        // they were prepared under.
        finishFill();
        finishStroke();
        m_info.painter->restore();
    }

    // A server whose preparation fails (a gradient without stops) paints nothing.
    bool setupFillPaint(SVGInlineTextBox* box)
    {
        finishFill();
        const orvel::RenderObject* renderer = rendererOf(box);
        SVGPaintServer* server = renderer ? SVGPaintServer::paintServerForFill(renderer->style(), renderer) : nullptr;
        if (!server || !server->prepare(m_info.painter, nullptr, renderer, SVGPaintServer::FillTarget, true))
            return false;
        // Recorded only after a successful prepare, so finishFill never finishes a server that was
        // not started.
        m_fillServer = server;
        m_fillRenderer = renderer;
        return true;
    }

    bool setupStrokePaint(SVGInlineTextBox* box)
    {
        // Fill and stroke servers set up the same painter, so the fill has to be finished before
        // the stroke is prepared. This happens first, so even a failing stroke setup leaves no
        // fill open.
        finishFill();
        finishStroke();
        const orvel::RenderObject* renderer = rendererOf(box);
        SVGPaintServer* server = renderer ? SVGPaintServer::paintServerForStroke(renderer->style(), renderer) : nullptr;
        if (!server || !server->prepare(m_info.painter, nullptr, renderer, SVGPaintServer::StrokeTarget, true))
            return false;
        m_strokeServer = server;
        m_strokeRenderer = renderer;
        return true;
    }

    // Cuts the portion into runs that one draw call can cover. A run opens at a visible placement
    // and grows up to the next one that is hidden or marked drawnSeparately. With five visible
    // placements and the mark on index 3, the runs are 0 to 2 and 3 to 4. In a box starting at 10
    // with a startOffset of 2, the second run draws two characters from text position 15.
    void paintChunkPortion(SVGInlineTextBox* box, int startOffset, const AffineMatrix& chunkMatrix,
        const SVGCharacterPlacement* first, const SVGCharacterPlacement* end)
    {
        QPainter* painter = m_info.painter;
        const orvel::RenderObject* renderer = box->object();
        if (!renderer || !renderer->isTextObject())
            return;
        const DOM::DOMString text = static_cast<const orvel::RenderText*>(renderer)->text();
        const bool matrixSet = !chunkMatrix.isIdentity();
        if (matrixSet)
            combine(painter, chunkMatrix);
        for (const SVGCharacterPlacement* p = first; p < end;) {
            if (p->isHidden()) {
                ++p;
                continue;
            }
            const SVGCharacterPlacement* runEnd = p + 1;
            // The mark is tested from the second placement on, since the first one opens the run
            // whatever its own mark says.
            while (runEnd < end && !runEnd->drawnSeparately && !runEnd->isHidden())
                ++runEnd;
            // Each placement stands for one character, so the distance from first in the array is
            // also the distance in the text.
            const int position = box->start() + startOffset + int(p - first);
            const int count = int(runEnd - p);
            paintRun(box, *p, text, position, count);
            p = runEnd;
        }
        if (matrixSet)
            combine(painter, inverseOrIdentity(chunkMatrix));
    }

private:
    const orvel::RenderObject* rendererOf(const SVGInlineTextBox* box) const
    {
        const orvel::InlineFlowBox* flow = box->parentFlow();
        return flow ? flow->object() : nullptr;
    }

    void finishFill()
    {
        if (!m_fillServer)
            return;
        m_fillServer->finish(m_info.painter, VectorPath(), m_fillRenderer, SVGPaintServer::FillTarget, true);
        m_fillServer = nullptr;
        m_fillRenderer = nullptr;
    }

    void finishStroke()
    {
        if (!m_strokeServer)
            return;
        m_strokeServer->finish(m_info.painter, VectorPath(), m_strokeRenderer, SVGPaintServer::StrokeTarget, true);
        m_strokeServer = nullptr;
        m_strokeRenderer = nullptr;
    }

    // Draws the whole run at the position and under the matrix of its first placement; the
    // coordinates of the later placements are not read. A glyph with a position or angle of its
    // own therefore has to open a run.
    void paintRun(SVGInlineTextBox* box, const SVGCharacterPlacement& placement, const DOM::DOMString& text,
        int position, int count)
    {
        // In the selection phase, text whose renderer has no selection mark is left as the
        // foreground phase drew it.
        if (m_info.phase == orvel::PaintPhaseSelection && !box->object()->selectionMark())
            return;
        const orvel::RenderStyle* style = styleForBox(box);
        if (!style)
            return;
        const int textLength = int(text.length());
        if (position < 0 || position >= textLength)
            return;
        // Keeps the run inside the renderer's text: a run of 4 at position 8 of a 10-character
        // text is cut to 2.
        count = std::min(count, textLength - position);
        QPainter* painter = m_info.painter;
        const AffineMatrix matrix = placement.glyphTransform();
        const bool matrixSet = !matrix.isIdentity();
        if (matrixSet)
            combine(painter, matrix);
        // SVG text has no selection range, background or decorations of its own.
        SVGTextFont(style, m_root->textScale())
            .draw(painter, placement.x, placement.y, text.string().mid(position, count), box->isRightToLeft());
        if (matrixSet)
            combine(painter, inverseOrIdentity(matrix));
    }

    SVGRootInlineBox* m_root;
    orvel::PaintInfo m_info;
    FloatRect m_boundingBox;
    // At most one server of each kind is held. The renderer beside it is the one it was prepared
    // for, so that finish gets the same renderer as prepare did.
    SVGPaintServer* m_fillServer = nullptr;
    const orvel::RenderObject* m_fillRenderer = nullptr;
    SVGPaintServer* m_strokeServer = nullptr;
    const orvel::RenderObject* m_strokeRenderer = nullptr;
};

void SVGRootInlineBox::paintBox(orvel::PaintInfo& info, int tx, int ty)
{
    if (!info.painter)
        return;
    if (info.phase != orvel::PaintPhaseForeground && info.phase != orvel::PaintPhaseSelection)
        return;
    const FloatRect boundingBox(double(x()) + tx, double(y()) + ty, width(), height());
    orvel::RenderObject* text = object();
    const AffineMatrix local = text->ownTransform();
    // The clip belongs in the text's own coordinate system, but beginChunkPaint combines
    // ownTransform again for boxes directly under the root. So the transform is put on for the
    // clip and taken off again, while the clip stays. Left on, it would count twice for those
    // boxes.
    combine(info.painter, local);
    clipRenderer(text, info.painter, boundingBox);
    combine(info.painter, inverseOrIdentity(local));

    SVGRootInlineBoxPaintWalker paint(this, info, boundingBox);
    // The callbacks are passed as portion, start, end, fill, stroke, which is not the order they
    // are called in. Start and end have the same signature, as have fill and stroke, so the
    // compiler does not notice a swapped pair.
    SVGTextChunkWalker<SVGRootInlineBoxPaintWalker> walker(&paint, &SVGRootInlineBoxPaintWalker::paintChunkPortion,
        &SVGRootInlineBoxPaintWalker::beginChunkPaint, &SVGRootInlineBoxPaintWalker::endChunkPaint,
        &SVGRootInlineBoxPaintWalker::setupFillPaint, &SVGRootInlineBoxPaintWalker::setupStrokePaint);
    walkChunks(walker);
}

int SVGRootInlineBox::placeBoxesHorizontally(int x, int& leftExtent, int& rightExtent)
{
    Q_UNUSED(x);
    leftExtent = 0;
    rightExtent = 0;
    return 0;
}

// Hands back the height the box already has, so no alignment takes place.
void SVGRootInlineBox::verticallyAlignBoxes(int& height)
{
    height = this->height();
}

// Without a box, each range gets setupFill, a portion, setupStroke and a second portion, and a
// portion is left out when its setup returns false. With a box, portion is the only call, so the
// hit and selection walkers need no other callbacks.
void SVGRootInlineBox::walkChunks(SVGTextChunkWalkerBase& walker, const SVGInlineTextBox* box) const
{
    const int placementCount = int(m_placements.size());
    for (const SVGTextChunkRecord& chunk : m_chunks) {
        if (chunk.boxRanges.isEmpty())
            continue;
        // Counts the characters of the ranges passed so far, skipped ones included, because a
        // range does not store its place in the placement array. In a chunk starting at 10 with
        // ranges of 4 and 3 characters, the second range covers placements 14 to 16.
        int offset = 0;
        SVGInlineTextBox* started = nullptr;
        for (const SVGTextChunkBoxRange& range : chunk.boxRanges) {
            const int length = range.length();
            if (!range.box || (box && range.box != box)) {
                offset += length;
                continue;
            }
            if (!box) {
                // Neighbouring ranges of one box share a single start and end. When the box
                // changes, the old one is ended first, so starts never nest and a walker can save
                // and restore painter state in them.
                if (!started) {
                    walker.start(range.box);
                } else if (range.box != started) {
                    walker.end(started);
                    walker.start(range.box);
                }
                started = range.box;
            }
            // A chunk recorded past the placements walks only the placements that exist.
            const int first = std::clamp(chunk.start + offset, 0, placementCount);
            // The clamp above keeps first within placementCount, which this clamp needs for its
            // bounds to be in order. With 15 placements, a range of 3 from index 14 walks just
            // one.
            const int last = std::clamp(first + std::max(length, 0), first, placementCount);
            const SVGCharacterPlacement* begin = m_placements.data() + first;
            const SVGCharacterPlacement* end = m_placements.data() + last;
            if (box) {
                walker.portion(range.box, range.startOffset, chunk.chunkMatrix, begin, end);
            } else {
                if (walker.setupFill(range.box))
                    walker.portion(range.box, range.startOffset, chunk.chunkMatrix, begin, end);
                if (walker.setupStroke(range.box))
                    walker.portion(range.box, range.startOffset, chunk.chunkMatrix, begin, end);
            }
            offset += length;
        }
        // The chunk's last box is still open here. Nothing was started if no range had a box, and
        // then there is nothing to end.
        if (!box && started)
            walker.end(started);
    }
}

// The flow box.

void SVGInlineFlowBox::paintBox(orvel::PaintInfo& info, int tx, int ty)
{
    Q_UNUSED(info);
    Q_UNUSED(tx);
    Q_UNUSED(ty);
}

// Unlike the root box's version, this leaves both extents as the caller set them.
int SVGInlineFlowBox::placeBoxesHorizontally(int x, int& leftExtent, int& rightExtent)
{
    Q_UNUSED(x);
    Q_UNUSED(leftExtent);
    Q_UNUSED(rightExtent);
    return 0;
}

void SVGInlineFlowBox::verticallyAlignBoxes(int& height)
{
    Q_UNUSED(height);
}

// The text box.

SVGRootInlineBox* SVGInlineTextBox::svgRootBox() const
{
    // The namespace has to be written out: the bare name would find this member, which takes no
    // argument, and not the free function.
    return Virel::svgRootBox(this);
}

float SVGInlineTextBox::textScale() const
{
    const SVGRootInlineBox* root = svgRootBox();
    return root ? root->textScale() : 1;
}

float SVGInlineTextBox::glyphWidth(const orvel::RenderStyle* style, int offset) const
{
    if (!style || !object() || !object()->isTextObject())
        return 0;
    const DOM::DOMString text = static_cast<const orvel::RenderText*>(object())->text();
    // An offset equal to the length is refused too, since one character is read at that place.
    if (offset < 0 || offset >= int(text.length()))
        return 0;
    return SVGTextFont(style, textScale()).advance(text.unicode() + offset, 1);
}

float SVGInlineTextBox::glyphHeight(const orvel::RenderStyle* style) const
{
    if (!style)
        return 0;
    const SVGTextFont font(style, textScale());
    return font.ascent() + font.descent();
}

FloatRect SVGInlineTextBox::glyphBounds(
    const orvel::RenderStyle* style, int offset, const SVGCharacterPlacement& placement) const
{
    if (!style)
        return FloatRect();
    // In a right-to-left box that starts at 10 and has 5 characters, offset 10 becomes 14, 12
    // stays 12 and 14 becomes 10.
    if (isRightToLeft())
        offset = 2 * start() + (length() - 1) - offset;
    const float ascent = SVGTextFont(style, textScale()).ascent();
    // placement.y is the baseline, so the top of the cell lies one ascent above it.
    FloatRect rect(placement.x, placement.y - ascent, glyphWidth(style, offset), glyphHeight(style));
    const AffineMatrix matrix = placement.glyphTransform();
    if (!matrix.isIdentity())
        rect = matrix.transformRect(rect);
    return rect;
}

// The hit walkers.

class SVGInlineTextBoxClosestCharacterToPositionWalker {
public:
    SVGInlineTextBoxClosestCharacterToPositionWalker(int x, int y)
        : m_x(x)
        , m_y(y)
    {
    }

    void findClosestInPortion(SVGInlineTextBox* box, int startOffset, const AffineMatrix& chunkMatrix,
        const SVGCharacterPlacement* first, const SVGCharacterPlacement* end)
    {
        const orvel::RenderStyle* style = box->object() ? box->object()->style() : nullptr;
        const SVGCharacterPlacement* candidate = nullptr;
        unsigned candidateOffset = 0;
        for (const SVGCharacterPlacement* p = first; p < end; ++p) {
            if (p->isHidden())
                continue;
            int offset = box->start() + startOffset + int(p - first);
            // The chunk matrix goes outside the glyph's own transform, the same nesting as in
            // painting, so the distance is taken to the place where the glyph is drawn.
            const FloatRect rect = chunkMatrix.transformRect(box->glyphBounds(style, offset, *p));
            // glyphBounds mirrors the offset itself and was given the plain one. The same
            // mirroring follows here, so that the reported offset names the character that was
            // measured.
            if (box->isRightToLeft())
                offset = 2 * box->start() + (box->length() - 1) - offset;
            const double dx = double(rect.x()) + double(rect.width()) / 2 - m_x;
            const double dy = double(rect.y()) + double(rect.height()) / 2 - m_y;
            const float distance = float(std::sqrt(dx * dx + dy * dy));
            // The best distance carries over between portions, so a glyph of a later chunk wins
            // only when it is at least as near. It begins at the largest float, which lets the
            // first visible glyph in.
            if (distance <= m_bestDistance) {
                m_bestDistance = distance;
                candidate = p;
                candidateOffset = unsigned(std::max(offset, 0));
            }
        }
        if (candidate) {
            m_bestPlacement = candidate;
            m_bestOffset = candidateOffset;
        }
    }

    const SVGCharacterPlacement* bestPlacement() const { return m_bestPlacement; }
    unsigned bestOffset() const { return m_bestOffset; }

private:
    const SVGCharacterPlacement* m_bestPlacement = nullptr;
    float m_bestDistance = std::numeric_limits<float>::max();
    int m_x;
    int m_y;
    unsigned m_bestOffset = 0;
};

class SVGInlineTextBoxSelectionRectWalker {
public:
    void uniteGlyphsInPortion(SVGInlineTextBox* box, int startOffset, const AffineMatrix& chunkMatrix,
        const SVGCharacterPlacement* first, const SVGCharacterPlacement* end)
    {
        const orvel::RenderStyle* style = box->object() ? box->object()->style() : nullptr;
        for (const SVGCharacterPlacement* p = first; p < end; ++p) {
            // The plain offset is passed, because glyphBounds does the mirroring for right-to-left
            // boxes.
            if (!p->isHidden())
                m_rect.unite(box->glyphBounds(style, box->start() + startOffset + int(p - first), *p));
        }
        m_rect = chunkMatrix.transformRect(m_rect);
    }

    const FloatRect& rect() const { return m_rect; }

private:
    FloatRect m_rect;
};

// The result points into the root box's placement array, so it must not be kept across a new
// layout or any other change to that array.
const SVGCharacterPlacement* SVGInlineTextBox::closestCharacter(int x, int y, int& offset) const
{
    SVGRootInlineBox* root = svgRootBox();
    if (!root)
        return nullptr;
    SVGInlineTextBoxClosestCharacterToPositionWalker closest(x, y);
    SVGTextChunkWalker<SVGInlineTextBoxClosestCharacterToPositionWalker> walker(
        &closest, &SVGInlineTextBoxClosestCharacterToPositionWalker::findClosestInPortion);
    root->walkChunks(walker, this);
    offset = closest.bestPlacement() ? int(closest.bestOffset()) : 0;
    return closest.bestPlacement();
}

// The offset may be changed even when the answer is false, so callers should use it only after
// true.
bool SVGInlineTextBox::characterHitsPosition(int x, int y, int& offset) const
{
    const SVGCharacterPlacement* p = closestCharacter(x, y, offset);
    if (!p)
        return false;
    const FloatRect r = glyphBounds(styleForBox(this), offset, *p);
    // The left edge of a right-to-left character is its trailing side. The caret therefore starts
    // after the character, and the right half takes it back below.
    if (isRightToLeft())
        ++offset;
    if (y < p->y - r.height() || y > p->y)
        return false;
    const int lastOffset = start() + length() - 1;
    // A point left of the nearest glyph can still hit, with the offset as it stands, so a gap
    // between two characters counts as text. At offset 0 of a left-to-right box it misses.
    if (x < p->x)
        return isRightToLeft() ? offset < lastOffset : offset > 0;
    if (x >= p->x + r.width() && offset == lastOffset)
        return false;
    // For an untransformed left-to-right glyph at x 100 with width 10 and offset 2, a point at 103
    // leaves 2 and one at 106 gives 3. In a right-to-left box an offset raised from 2 to 3 goes
    // back to 2 in the right half.
    if (x >= p->x + r.width() / 2)
        offset += isRightToLeft() ? -1 : 1;
    return true;
}

PixelRect SVGInlineTextBox::selectionBounds(int xOffset, int yOffset, int startPosition, int endPosition) const
{
    // The rectangle stays in the coordinates that the placements and chunk matrices give; the
    // caller's offsets are not added.
    Q_UNUSED(xOffset);
    Q_UNUSED(yOffset);
    SVGRootInlineBox* root = svgRootBox();
    if (startPosition >= endPosition || !root)
        return PixelRect();
    SVGInlineTextBoxSelectionRectWalker selection;
    SVGTextChunkWalker<SVGInlineTextBoxSelectionRectWalker> walker(
        &selection, &SVGInlineTextBoxSelectionRectWalker::uniteGlyphsInPortion);
    root->walkChunks(walker, this);
    return selection.rect().toPixelRect();
}

SVGRootInlineBox* svgRootBox(const orvel::InlineBox* box)
{
    // The search begins with the box itself, so a root box finds itself, and null gives null. It
    // ends at the first root box of either kind and does not look past an ordinary one.
    for (const orvel::InlineBox* b = box; b; b = b->parentFlow()) {
        // The isSvgRoot test is what makes the downcast valid.
        if (b->isRootBox())
            return b->isSvgRoot() ? static_cast<SVGRootInlineBox*>(const_cast<orvel::InlineBox*>(b)) : nullptr;
    }
    return nullptr;
}

orvel::RenderObject* nearestSVGRootRenderer(orvel::RenderObject* object)
{
    for (orvel::RenderObject* o = object; o; o = o->parent()) {
        if (o->isSVGRootObject())
            return o;
    }
    return nullptr;
}

} // namespace Virel
