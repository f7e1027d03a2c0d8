// The glyph placement of SVG text: once the line layout has built and placed the text's one line,
// every character gets its own position and angle from the position lists, the baseline and
// orientation properties and, on a text path, from the path; the characters are then grouped into
// chunks, fitted to their textLength, anchored, and the line's boxes are fitted around the glyphs.

#include "css/css_value_impl.h"
#include "rendering/font.h"
#include "rendering/render_object.h"
#include "rendering/render_text.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/render_svg_inline.h"
#include "svg/svg_inline_boxes.h"
#include "svg/svg_names.h"
#include "svg/svg_text_content_element.h"
#include "svg/svg_text_font.h"
#include "svg/svg_text_path_element.h"
#include "svg/svg_text_positioning_element.h"
#include "svg/vector_path.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace Virel {

namespace {

using Placements = SVGRootInlineBox::Placements;
using Chunks = SVGRootInlineBox::Chunks;

// Marks a new offset on a path as absent.
constexpr float noOffset = std::numeric_limits<float>::min();

// The order matters: the first five index the lists array of SVGCharacterLayoutState, so loops
// over them end at StackRotate, while StackBaselineShift has its own vector. The numbers are also
// bit positions in flags.
enum Stack { StackX = 0, StackY, StackDx, StackDy, StackRotate, StackBaselineShift, StackCount };
// StackCount is 6, so this is bit 6 (64), the first one above the stacks' changed bits.
constexpr quint8 pathLayoutBit = 1 << StackCount;

// One attribute's list of values with the index of the value the next character takes. An inner
// element's list lies on top of an outer one and hides it until it is used up.
struct PositionedValueList {
    std::vector<float> values;
    unsigned index = 0;
};

// The working state of one placement pass.
struct SVGCharacterLayoutState {
    explicit SVGCharacterLayoutState(Placements& target)
        : placements(target)
    {
    }

    // The scale of the text's user space onto the device.
    float scale = 1;
    // Where the next character goes, before the shifts are added. On a path placeOnPath overwrites
    // it with a point of the path.
    float penX = 0;
    float penY = 0;
    // Stays after a rotate list has run out, so the last value goes on turning the following
    // characters until endFlowBox sets it back to 0.
    float angle = 0;
    // Sums of every dx and dy applied so far. Off a path the pen already contains them; on a path
    // they supply the offset across the path, dyTotal for horizontal and dxTotal for vertical
    // text.
    float dxTotal = 0;
    float dyTotal = 0;
    // The baseline shifts added up so far. The pen stays free of them, and each placement adds
    // them on its own.
    float shiftX = 0;
    float shiftY = 0;
    // Extra space after each glyph on a path, which spreads the content to its textLength.
    float pathExtraAdvance = 0;
    // The measured length of the path's content and the length asked for. Their quotient scales
    // the glyphs, so both stay 0 unless the glyphs themselves are to be stretched.
    float pathTextLength = 0;
    float pathChunkLength = 0;
    Placements& placements;
    // One changed bit per stack (the current flow box pushed onto it) and the path-layout bit.
    quint8 flags = 0;
    // The distance along the path at which the next glyph starts. It may be negative or lie past
    // pathLength, and glyphs there are hidden.
    float pathOffset = 0;
    float startOffset = 0;
    float pathLength = 0;
    VectorPath layoutPath;
    std::vector<PositionedValueList> lists[StackRotate + 1];
    // Shifts waiting for the next character, which moves the top one into shiftX or shiftY.
    std::vector<float> baselineShifts;

    bool inPathLayout() const { return flags & pathLayoutBit; }
    void setChanged(int stack, bool on) { flags = quint8(on ? (flags | (1 << stack)) : (flags & ~(1 << stack))); }
    void setPathLayout(bool on)
    {
        flags = quint8(on ? (flags | pathLayoutBit) : (flags & ~pathLayoutBit));
        // setUpTextPath adds to these three chunk by chunk, so they must start from 0 for each
        // path. Turning the layout off leaves them as they are.
        if (on) {
            pathExtraAdvance = 0;
            pathTextLength = 0;
            pathChunkLength = 0;
        }
    }

    bool hasValue(int stack) const
    {
        if (stack == StackBaselineShift)
            return !baselineShifts.empty();
        const auto& lists = this->lists[stack];
        // The top list alone decides. advanceCharacter removes lists that have run out, so an
        // outer list shows again as soon as the inner one is done.
        return !lists.empty() && lists.back().index < lists.back().values.size();
    }
    // Needs hasValue() to be true for the stack. Reading does not use the value up;
    // advanceCharacter does that once the whole character is placed.
    float nextValue(int stack) const
    {
        if (stack == StackBaselineShift)
            return baselineShifts.back();
        const PositionedValueList& top = lists[stack].back();
        return top.values[top.index];
    }
    // True while nothing has been pushed and the pen is still exactly at (0, 0). A text that
    // starts with a character of nonzero advance is past this state after that character.
    bool isInitialChunk() const
    {
        for (const auto& stack : lists) {
            if (!stack.empty())
                return false;
        }
        return baselineShifts.empty() && penX == 0 && penY == 0;
    }
    // The height of every stack, to end a flow box with.
    struct Depths {
        std::size_t of[StackCount];
    };
    // Taken before a box pushes its lists, so that endFlowBox can cut the stacks back to this
    // height. The baseline shifts lie outside the lists array and are added by hand.
    Depths depths() const
    {
        Depths d;
        for (int i = 0; i <= StackRotate; ++i)
            d.of[i] = lists[i].size();
        d.of[StackBaselineShift] = baselineShifts.size();
        return d;
    }
};

// The chunk under construction and the place in the placements. The next member counts characters
// across boxes and must stay in step with the order in which placeCharactersOfFlowBox appended
// them.
struct SVGTextChunkBuildState {
    // Set while the current chunk has no direction, anchor or textLength yet; the box of the next
    // character handled supplies them.
    bool assignChunkProperties = true;
    bool inTextPath = false;
    Chunks* chunks = nullptr;
    int next = 0;
    SVGTextChunkRecord chunk;
};

// Cuts the fraction off and limits the result to 16 bits: 12.9 gives 12, -12.9 gives -12 and 40000
// gives 32767.
int clampToShort(double value)
{
    // Only NaN differs from itself. std::clamp would pass it through, and converting it to int is
    // undefined.
    if (!(value == value))
        return 0;
    return int(
        std::clamp(value, double(std::numeric_limits<qint16>::min()), double(std::numeric_limits<qint16>::max())));
}

// In user units, at the scale the text is drawn at.
float ascentOf(const orvel::RenderStyle* style, float scale)
{
    // A null style makes the font invalid, and an invalid font answers 0.
    return SVGTextFont(style, scale).ascent();
}

float descentOf(const orvel::RenderStyle* style, float scale)
{
    return SVGTextFont(style, scale).descent();
}

bool isVertical(const orvel::RenderStyle* style)
{
    // Without a style the text counts as horizontal.
    const int mode = style ? style->svgStyle().inherited(SVGStyleBlock::WritingMode) : 0;
    return mode == 4 || mode == 5;
}

bool isElementOfKind(const orvel::RenderObject* object, const DOM::NameIdTriple& kind)
{
    const DOM::NodeImpl* node = object ? object->node() : nullptr;
    return node && node->isSVGElement() && node->id() == kind.id();
}

// The baseline shift a style asks for, in user units.
float baselineShiftOf(const orvel::RenderStyle* style, float scale)
{
    if (!style)
        return 0;
    const SVGStyleBlock& svg = style->svgStyle();
    // A positive shift raises horizontal text, since placeCharactersOfTextBox subtracts it from
    // shiftY. With an ascent of 12 and a descent of 4, case 1 gives -8 and case 2 gives 8.
    switch (svg.nonInherited(SVGStyleBlock::BaselineShift)) {
    case 1:
        return -0.5f * (ascentOf(style, scale) + descentOf(style, scale));
    case 2:
        return 0.5f * (ascentOf(style, scale) + descentOf(style, scale));
    case 3: {
        const DOM::CSSValueImpl* value = svg.baselineShiftValue;
        if (value && value->isPrimitiveValue())
            return float(static_cast<const DOM::CSSPrimitiveValueImpl*>(value)->floatValue());
        // A missing value, or one that is not primitive, means no shift.
        return 0;
    }
    default:
        return 0;
    }
}

// An empty list is not pushed, so an outer element's list remains visible beneath. The lengths are
// resolved to plain numbers here, once per layout pass.
void pushLengths(SVGCharacterLayoutState& state, int stack, const SVGTextPositioningElement::LengthListRef& list)
{
    if (!list || !list->itemCount())
        return;
    PositionedValueList values;
    values.values.reserve(list->itemCount());
    for (unsigned i = 0; i < list->itemCount(); ++i)
        values.values.push_back(list->valueAt(i).value());
    state.lists[stack].push_back(std::move(values));
    state.setChanged(stack, true);
}

// Answers whether the chunk was initial: then the lists stay for the rest of the text.
bool pushElementLists(SVGCharacterLayoutState& state, const orvel::RenderObject* renderer)
{
    // Must be asked before the pushes below, which would themselves make the chunk no longer
    // initial.
    const bool initial = state.isInitialChunk();
    const auto* element = renderer ? dynamic_cast<const SVGTextPositioningElement*>(renderer->node()) : nullptr;
    if (element) {
        pushLengths(state, StackX, element->x());
        pushLengths(state, StackY, element->y());
        pushLengths(state, StackDx, element->dx());
        pushLengths(state, StackDy, element->dy());
        const SVGTextPositioningElement::NumberListRef& rotate = element->rotate();
        if (rotate && rotate->itemCount()) {
            PositionedValueList values;
            for (unsigned i = 0; i < rotate->itemCount(); ++i)
                values.values.push_back(rotate->itemAt(i));
            state.lists[StackRotate].push_back(std::move(values));
            state.setChanged(StackRotate, true);
        }
    }
    // The shift belongs to every renderer with a style, not just to elements with position lists,
    // so it is read outside the block above. Zero is not pushed.
    const float shift = baselineShiftOf(renderer ? renderer->style() : nullptr, state.scale);
    if (shift != 0) {
        state.baselineShifts.push_back(shift);
        state.setChanged(StackBaselineShift, true);
    }
    if (initial)
        state.flags &= pathLayoutBit;
    // On true the caller takes the depths again after the push, and endFlowBox then finds nothing
    // to remove: the lists outlive their box.
    return initial;
}

// Moves every stack on by one character. It has to run after the character has read its values,
// and once per placed character, or later values land on the wrong glyphs.
void advanceCharacter(SVGCharacterLayoutState& state)
{
    for (int stack = 0; stack <= StackRotate; ++stack) {
        auto& lists = state.lists[stack];
        unsigned step = 1;
        while (!lists.empty()) {
            PositionedValueList& top = lists.back();
            if (top.index + step < top.values.size()) {
                top.index += step;
                break;
            }
            // The list below stood still while this one was in use, so it must skip the characters
            // this one served. If an outer list stands at index 1 and an inner list of three
            // values runs out at its index 2, step becomes 3 and the outer list goes on at index
            // 4.
            step += top.index;
            lists.pop_back();
            state.setChanged(stack, false);
        }
    }
    // The character has already added the top shift to shiftX or shiftY, where it stays in force.
    // Left on the stack, it would be added again by every following character.
    if (!state.baselineShifts.empty())
        state.baselineShifts.pop_back();
    state.setChanged(StackBaselineShift, false);
}

// Ends a flow box. The lists it pushed go; a list it did not push stays, even when the box holds
// no list of its own below a box that does (the depths are those at the box's start).
void endFlowBox(
    SVGCharacterLayoutState& state, float shiftX, float shiftY, const SVGCharacterLayoutState::Depths& depths)
{
    // Takes the box's baseline shift back through the pen. After a shift of -5 in y, shiftY stays
    // -5 and the pen moves down by 5, so the next character stands on the old baseline again.
    state.penX += shiftX - state.shiftX;
    state.penY += shiftY - state.shiftY;
    // On a path the pen comes from the path and could not carry the correction, so the shifts
    // themselves go back to their values at the box's start.
    if (state.inPathLayout()) {
        state.shiftX = shiftX;
        state.shiftY = shiftY;
    }
    state.angle = 0;
    for (int stack = 0; stack <= StackRotate; ++stack) {
        // A list used up inside the box may have left the stack below the recorded height already;
        // then there is nothing to remove.
        while (state.lists[stack].size() > depths.of[stack])
            state.lists[stack].pop_back();
        state.setChanged(stack, false);
    }
    while (state.baselineShifts.size() > depths.of[StackBaselineShift])
        state.baselineShifts.pop_back();
    state.setChanged(StackBaselineShift, false);
}

// The reference lines a glyph can be aligned to. alignmentShift turns each into a distance from
// the font's measures.
enum DistanceKind {
    AlignBeforeEdge,
    AlignMiddle,
    AlignZero,
    AlignAfterEdge,
    AlignHanging,
    AlignMathematical,
};

// The alignment baseline a dominant baseline resolves to, starting at a renderer; false when
// the shift is 0.
bool resolveDominantBaseline(const orvel::RenderObject* renderer, bool vertical, DistanceKind& kind)
{
    for (const orvel::RenderObject* r = renderer; r && r->style(); r = r->parent()) {
        int baseline = r->style()->svgStyle().nonInherited(SVGStyleBlock::DominantBaseline);
        // The unset value depends on the direction, but both defaults end in AlignZero below.
        if (baseline == 0)
            baseline = vertical ? 8 : 5;
        switch (baseline) {
        case 2:
        case 3:
            // These two values defer to the parent. The continue belongs to the for loop and steps
            // to r->parent(); without a styled parent there is nothing to resolve.
            if (r->parent() && r->parent()->style())
                continue;
            return false;
        case 1:
        case 5:
            kind = AlignZero;
            return true;
        case 4:
        case 10:
            kind = AlignAfterEdge;
            return true;
        case 6:
            kind = AlignHanging;
            return true;
        case 7:
            kind = AlignMathematical;
            return true;
        case 8:
            kind = AlignZero;
            return true;
        case 9:
            kind = AlignMiddle;
            return true;
        case 11:
            kind = AlignBeforeEdge;
            return true;
        default:
            return false;
        }
    }
    return false;
}

// The distance in user units that is added to a glyph's y; positive values move it down. Explicit
// alignments map straight to a kind, while 0 and 1 go through the dominant baseline.
float alignmentShift(const orvel::RenderObject* renderer, bool vertical, float scale)
{
    const orvel::RenderStyle* style = renderer ? renderer->style() : nullptr;
    if (!style)
        return 0;
    const orvel::RenderStyle* parentStyle = renderer->parent() ? renderer->parent()->style() : nullptr;
    const int alignment = style->svgStyle().nonInherited(SVGStyleBlock::AlignmentBaseline);
    DistanceKind kind = AlignZero;
    if (alignment == 0) {
        const bool ownDominant = style->svgStyle().nonInherited(SVGStyleBlock::DominantBaseline) != 0;
        // An unset alignment follows the renderer's own dominant baseline if it has one, otherwise
        // the parent's. Without a styled parent the search starts at the renderer itself.
        if (!resolveDominantBaseline(!parentStyle || ownDominant ? renderer : renderer->parent(), vertical, kind))
            return 0;
    } else if (alignment == 1) {
        // This value asks for the parent's baseline even when the renderer sets a dominant
        // baseline of its own.
        if (!parentStyle || !resolveDominantBaseline(renderer->parent(), vertical, kind))
            return 0;
    } else {
        switch (alignment) {
        case 2:
        case 3:
            kind = AlignBeforeEdge;
            break;
        case 4:
            kind = AlignMiddle;
            break;
        case 6:
        case 7:
        case 8:
            kind = AlignAfterEdge;
            break;
        case 10:
            kind = AlignHanging;
            break;
        case 11:
            kind = AlignMathematical;
            break;
        default:
            kind = AlignZero;
            break;
        }
    }
    const SVGTextFont font(style, scale);
    const float ascent = font.ascent();
    // With an ascent of 10 the hanging line lies at 8 and the mathematical one at 5.
    switch (kind) {
    case AlignBeforeEdge:
        return ascent;
    case AlignMiddle:
        return font.xHeight() / 2;
    case AlignAfterEdge:
        return font.descent();
    case AlignHanging:
        return ascent * 8 / 10;
    case AlignMathematical:
        return ascent / 2;
    case AlignZero:
        break;
    }
    return 0;
}

// Puts the pen on the path at the glyph's middle and turns the angle along it. False means the
// glyph has no place on the path, and the caller hides it.
bool placeOnPath(SVGCharacterLayoutState& state, float advance, float extraAdvance, float newOffset)
{
    // Written as a negation so that a NaN length is refused along with 0.
    if (!(state.pathLength > 0))
        return false;
    // A new offset counts from startOffset, not from where the last glyph ended. noOffset is the
    // smallest positive normal float, so 0 and negative offsets remain usable values.
    const float offset = (newOffset == noOffset ? state.pathOffset : state.startOffset + newOffset) + extraAdvance;
    const float midpoint = offset + advance / 2;
    // Moves on before the range check, so a hidden glyph still takes up its space. From offset -15
    // with advances of 10, the first glyph has its middle at -10 and is hidden; the second starts
    // at -5, has its middle at 0 and is shown.
    state.pathOffset = offset + state.pathExtraAdvance + advance;
    if (!(midpoint >= 0 && midpoint <= state.pathLength))
        return false;
    bool found = false;
    const FloatPoint point = state.layoutPath.pointAtDistance(midpoint, found);
    if (!found)
        return false;
    state.penX = point.x();
    state.penY = point.y();
    bool angleFound = false;
    // If the path gives no direction here, the angle of the previous character stays.
    const float angle = state.layoutPath.directionAngleAtDistance(midpoint, angleFound);
    if (angleFound)
        state.angle = angle;
    return true;
}

// Appends one placement per character of the box. For each it settles the pen, the glyph's
// orientation, its place on a path if there is one, its rotation and its shifts, in that order,
// since later steps use or replace what earlier ones set.
void placeCharactersOfTextBox(SVGCharacterLayoutState& state, SVGInlineTextBox* box)
{
    const orvel::RenderObject* renderer = box->object();
    const orvel::RenderStyle* style = renderer ? renderer->style() : nullptr;
    if (!style)
        return;
    const orvel::RenderObject* textRenderer = box->root() ? box->root()->object() : renderer;
    const bool vertical = isVertical(style);
    const float ascent = ascentOf(style, state.scale);
    const float descent = descentOf(style, state.scale);
    const bool pathLayout = state.inPathLayout();
    const int start = box->start();
    const int length = box->length();
    for (int i = 0; i < length; ++i) {
        // Placements follow the visual order. A right-to-left box with start 3 and length 4 visits
        // characters 6, 5, 4, 3; textOffset does the same mapping when chunks are measured.
        const int c = box->isRightToLeft() ? start + length - 1 - i : start + i;
        SVGCharacterPlacement placement;
        if (pathLayout)
            placement.pathPlacement = VirelBase::RefPtr<SVGCharacterPathPlacement>(new SVGCharacterPathPlacement);

        const float w = box->glyphWidth(style, c);
        const float h = box->glyphHeight(style);

        bool xApplied = false;
        bool yApplied = false;
        // On a path only the position along the line direction counts: x for horizontal text, y
        // for vertical. It becomes an offset on the path below.
        if (state.hasValue(StackX) && !(pathLayout && vertical)) {
            state.penX = state.nextValue(StackX);
            placement.drawnSeparately = true;
            // A new position along the line starts a new chunk, with its own anchoring and
            // textLength. A new y in horizontal text moves the baseline but leaves the chunk
            // whole.
            if (!vertical)
                placement.newChunk = true;
            xApplied = true;
        }
        if (state.hasValue(StackY) && !(pathLayout && !vertical)) {
            state.penY = state.nextValue(StackY);
            placement.drawnSeparately = true;
            if (vertical)
                placement.newChunk = true;
            yApplied = true;
        }

        float appliedDx = 0;
        float appliedDy = 0;
        // Relative moves add to the pen and start no chunk. On a path the part along the line goes
        // to placeOnPath as extra advance, and the part across it is taken from the running
        // totals.
        if (state.hasValue(StackDx)) {
            appliedDx = state.nextValue(StackDx);
            placement.drawnSeparately = true;
            state.dxTotal += appliedDx;
            if (!pathLayout)
                state.penX += appliedDx;
        }
        if (state.hasValue(StackDy)) {
            appliedDy = state.nextValue(StackDy);
            placement.drawnSeparately = true;
            state.dyTotal += appliedDy;
            if (!pathLayout)
                state.penY += appliedDy;
        }

        // The orientation's angle, the advance and the shifts of the glyph.
        float orientationAngle = 0;
        // The advance runs along the line, so a glyph lying on its side takes the other dimension:
        // horizontal text turned by 90 or 270 degrees advances by the glyph's height.
        float advance = w;
        float xShift = 0;
        float yShift = 0;
        if (!vertical) {
            switch (style->svgStyle().inherited(SVGStyleBlock::GlyphOrientationHorizontal)) {
            case 1:
                orientationAngle = 90;
                advance = h;
                xShift = w / 2;
                yShift = -descent;
                placement.orientationShiftX = -w / 2 - descent;
                placement.orientationShiftY = descent;
                break;
            case 2:
                orientationAngle = 180;
                xShift = w / 2;
                placement.orientationShiftX = -w / 2;
                placement.orientationShiftY = ascent - descent;
                break;
            case 3:
                orientationAngle = 270;
                advance = h;
                xShift = -w / 2;
                yShift = -descent;
                placement.orientationShiftX = -w / 2 + descent;
                placement.orientationShiftY = h;
                break;
            default:
                break;
            }
        } else {
            // The quarter turns swap roles here: vertical text advances by the height when upright
            // or upside down, and by the width when turned sideways.
            switch (style->svgStyle().glyphOrientationVertical()) {
            case 1:
                orientationAngle = 90;
                advance = w;
                xShift = -h;
                yShift = descent;
                placement.orientationShiftY = -ascent;
                break;
            case 2:
                orientationAngle = 180;
                advance = h;
                yShift = ascent;
                placement.orientationShiftX = -w / 2;
                placement.orientationShiftY = ascent - descent;
                break;
            case 3:
                orientationAngle = 270;
                advance = w;
                xShift = h;
                yShift = descent;
                placement.orientationShiftX = -w;
                placement.orientationShiftY = -ascent;
                break;
            default:
                // The upright glyph is centred on the vertical line and hung below the pen. With a
                // width of 10 and an ascent of 12 it moves by -5 in x and 12 in y.
                advance = h;
                xShift = -w / 2;
                yShift = ascent;
                break;
            }
        }

        if (pathLayout) {
            const float extraAdvance = vertical ? appliedDy : appliedDx;
            float newOffset = noOffset;
            // The pen holds the list's value only if it was set for this very character; otherwise
            // the glyph follows on from pathOffset.
            if (xApplied && !vertical)
                newOffset = state.penX;
            else if (yApplied && vertical)
                newOffset = state.penY;
            float glyphAdvance = advance;
            // Both lengths are above 0 only when the glyphs are stretched. Content measuring 100
            // with a textLength of 200 gives a ratio of 2: each glyph is drawn twice as long and
            // an advance of 10 becomes 20 on the path.
            if (state.pathTextLength > 0 && state.pathChunkLength > 0) {
                const float ratio = state.pathChunkLength / state.pathTextLength;
                if (vertical)
                    placement.pathPlacement->yScale = ratio;
                else
                    placement.pathPlacement->xScale = ratio;
                glyphAdvance *= ratio;
            }
            if (!placeOnPath(state, glyphAdvance, extraAdvance, newOffset))
                placement.pathPlacement->hidden = true;
            placement.drawnSeparately = true;
        }

        // Comes after placeOnPath so that a rotate value replaces the path's direction instead of
        // being overwritten by it.
        if (state.hasValue(StackRotate))
            state.angle = state.nextValue(StackRotate);

        // Added once, by the first character that finds the shift waiting; y grows downwards, so
        // raising the text means subtracting.
        if (state.hasValue(StackBaselineShift)) {
            placement.drawnSeparately = true;
            if (vertical)
                state.shiftX += state.nextValue(StackBaselineShift);
            else
                state.shiftY -= state.nextValue(StackBaselineShift);
        }

        // The alignment is the text element's, whichever box the character sits in.
        yShift += alignmentShift(textRenderer, vertical, state.scale);

        placement.x = state.penX;
        placement.y = state.penY;
        placement.angle = state.angle;
        // Off a path everything is folded into the position. On a path the point and angle stay
        // those of the path, and the shifts are kept apart in the path placement.
        if (!pathLayout) {
            placement.x += xShift + state.shiftX;
            placement.y += yShift + state.shiftY;
            placement.angle += orientationAngle;
            // A turned glyph cannot share a run with its neighbours.
            if (placement.angle != 0)
                placement.drawnSeparately = true;
        } else {
            SVGCharacterPathPlacement& onPath = *placement.pathPlacement;
            onPath.orientationAngle = orientationAngle;
            // The path's point is the middle of the glyph, so half the advance is taken off along
            // the line; the dx or dy total moves the glyph across the path. Vertical text also
            // stands a quarter turn back from the path's direction.
            if (vertical) {
                placement.angle -= 90;
                onPath.xShift = xShift + state.shiftX + state.dxTotal;
                onPath.yShift = yShift + state.shiftY - advance / 2;
            } else {
                onPath.xShift = xShift + state.shiftX - advance / 2;
                onPath.yShift = yShift + state.shiftY + state.dyTotal;
            }
        }

        if (vertical) {
            // Vertical glyphs stand below each other, so each one is a run of its own.
            placement.drawnSeparately = true;
            state.penY += advance;
        } else {
            state.penX += advance;
        }

        // A placement that cannot be stored ends the pass's growth, not the program.
        state.placements.append(placement);
        advanceCharacter(state);
    }
}

// Declared ahead because setUpTextPath uses all four to measure its content, and because path
// setup and flow box placement call each other.
void placeCharactersOfFlowBox(orvel::InlineFlowBox* flow, SVGCharacterLayoutState& state);
void buildChunks(const Placements& placements, Chunks& chunks, orvel::InlineFlowBox* flow);
float textLengthCorrection(const Placements& placements, SVGTextChunkRecord& chunk, int lengthAdjust, float* measured);
float chunkExtent(const Placements& placements, const SVGTextChunkRecord& chunk, bool width);

// Loads the path and works out where on it the text starts. If the path has no length the rest is
// skipped, and placeOnPath refuses each glyph.
void beginPathLayout(SVGCharacterLayoutState& state, orvel::InlineFlowBox* flow, float anchorOffset,
    SVGCharacterLayoutState::Depths& depths)
{
    const bool initial = state.isInitialChunk();
    const auto* renderer = static_cast<const RenderSVGTextPath*>(flow->object());
    state.layoutPath = renderer->pathForLayout();
    state.pathLength = state.layoutPath.totalLength();
    if (!(state.pathLength > 0))
        return;
    float offset = renderer->startOffsetFraction();
    // Values from 0 to 1 are fractions of the path: 0.5 on a path of length 300 starts at 150.
    // Values outside that range are taken as lengths.
    if (offset >= 0 && offset <= 1)
        offset *= state.pathLength;
    offset += anchorOffset;
    state.startOffset = offset;
    state.pathOffset = offset;
    const float shift = baselineShiftOf(renderer->style(), state.scale);
    if (shift != 0) {
        state.baselineShifts.push_back(shift);
        state.setChanged(StackBaselineShift, true);
    }
    // As with the element lists, a shift pushed onto an initial chunk stays for the rest of the
    // text, so the depths are taken again after the push.
    if (initial) {
        state.flags &= pathLayoutBit;
        depths = state.depths();
    }
}

void setUpTextPath(SVGCharacterLayoutState& state, orvel::InlineFlowBox* flow, SVGCharacterLayoutState::Depths& depths)
{
    // Must come first, because it clears the three path measures that the loop below adds to.
    state.setPathLayout(true);
    const auto* element = dynamic_cast<const SVGTextContentElement*>(flow->object()->node());
    const int lengthAdjust = element ? element->lengthAdjust() : SVGTextContentElement::LengthAdjustSpacing;
    const orvel::RenderStyle* style = flow->object()->style();
    const int anchor = style ? style->svgStyle().inherited(SVGStyleBlock::TextAnchor) : 0;

    // A first pass measures the content, for its textLength and its anchor on the path.
    Placements placements;
    // A fresh state is not in path layout, so the content is set out along a straight line into
    // temporary placements. Those are dropped at the end; only the sums and the offset reach the
    // real state.
    SVGCharacterLayoutState measure(placements);
    placeCharactersOfFlowBox(flow, measure);
    Chunks chunks;
    buildChunks(placements, chunks, flow);
    float anchorOffset = 0;
    for (SVGTextChunkRecord& chunk : chunks) {
        float measured = 0;
        // In spacing mode this yields a gap per character. In the glyph mode it returns 0 and the
        // lengths gathered below carry the stretch instead.
        state.pathExtraAdvance += textLengthCorrection(placements, chunk, lengthAdjust, &measured);
        if (lengthAdjust == SVGTextContentElement::LengthAdjustSpacingAndGlyphs) {
            state.pathTextLength += measured;
            state.pathChunkLength += chunk.textLength;
        }
        // Anchoring on a path moves the start offset back rather than moving glyphs: content 100
        // long starts 50 earlier for the middle anchor and 100 earlier for the end.
        if (anchor != SVGTextChunkRecord::AnchorStart) {
            const float extent = chunkExtent(placements, chunk, !chunk.vertical);
            anchorOffset += anchor == SVGTextChunkRecord::AnchorMiddle ? -(extent / 2) : -extent;
        }
    }
    beginPathLayout(state, flow, anchorOffset, depths);
}

// Walks the boxes in line order and appends their characters. buildChunksOfFlowBox and
// fitBoxesToCharacters walk the same order and find a character's placement by counting, so the
// three walks must stay alike.
void placeCharactersOfFlowBox(orvel::InlineFlowBox* flow, SVGCharacterLayoutState& state)
{
    // Only the root pushes its own lists here. Those of a nested box are pushed by the loop of the
    // box that holds it, so they are not pushed twice.
    if (flow->isRootBox())
        pushElementLists(state, flow->object());
    for (orvel::InlineBox* child = flow->firstChildBox(); child; child = child->lineNext()) {
        if (child->isTextBox()) {
            if (auto* text = dynamic_cast<SVGInlineTextBox*>(child))
                placeCharactersOfTextBox(state, text);
            continue;
        }
        if (!child->isFlowBox())
            continue;
        auto* childFlow = static_cast<orvel::InlineFlowBox*>(child);
        // The renderer's type is checked too, because beginPathLayout casts to it without a test.
        const bool textPath = isElementOfKind(child->object(), SVGNames::textPathTag)
            && dynamic_cast<const RenderSVGTextPath*>(child->object());
        SVGCharacterLayoutState::Depths depths = state.depths();
        if (textPath) {
            setUpTextPath(state, childFlow, depths);
        } else if (!isElementOfKind(child->object(), SVGNames::aTag)) {
            if (pushElementLists(state, child->object()))
                depths = state.depths();
        }
        // Pushing has not changed the shifts yet; the box's first character does that. These are
        // therefore the values from before the box, as endFlowBox needs them.
        const float shiftX = state.shiftX;
        const float shiftY = state.shiftY;
        placeCharactersOfFlowBox(childFlow, state);
        endFlowBox(state, shiftX, shiftY, depths);
        // After endFlowBox, which restores the shifts only while the path layout is still on.
        if (textPath)
            state.setPathLayout(false);
    }
}

// Chunks.

void takeChunkProperties(SVGTextChunkBuildState& state, const SVGInlineTextBox* box)
{
    state.assignChunkProperties = false;
    SVGTextChunkRecord& chunk = state.chunk;
    const orvel::RenderObject* renderer = box->object();
    const orvel::RenderStyle* style = renderer ? renderer->style() : nullptr;
    chunk.vertical = isVertical(style);
    chunk.anchor = style ? style->svgStyle().inherited(SVGStyleBlock::TextAnchor) : 0;
    chunk.onTextPath = state.inTextPath;
    const DOM::NodeImpl* node = renderer ? renderer->node() : nullptr;
    const auto* element = node ? dynamic_cast<const SVGTextContentElement*>(node->parentNode()) : nullptr;
    if (element) {
        chunk.textLength = element->textLength().value();
        chunk.lengthAdjust = element->lengthAdjust();
    } else {
        chunk.textLength = 0;
        chunk.lengthAdjust = SVGTextContentElement::LengthAdjustSpacing;
    }
}

// Starts an empty chunk at the current character with one open range. The box is entered into that
// range later, since the next character may lie in another box.
void restartChunk(SVGTextChunkBuildState& state)
{
    SVGTextChunkRecord fresh;
    fresh.start = state.next;
    fresh.end = state.chunk.end;
    fresh.boxRanges.append(SVGTextChunkBoxRange());
    state.chunk = fresh;
    state.assignChunkProperties = true;
}

void closeChunk(SVGTextChunkBuildState& state)
{
    state.chunk.end = state.next;
    state.chunks->append(state.chunk);
}

// Cuts the placements into chunks, each with the ranges of the boxes it covers. A chunk may span
// several boxes, and a box several chunks, so the state lives on across the recursion.
void buildChunksOfFlowBox(const Placements& placements, SVGTextChunkBuildState& state, orvel::InlineFlowBox* flow)
{
    const int count = int(placements.size());
    for (orvel::InlineBox* child = flow->firstChildBox(); child; child = child->lineNext()) {
        if (child->isFlowBox()) {
            // Saved and put back so that boxes after the path are not marked as lying on it.
            const bool wasInTextPath = state.inTextPath;
            if (isElementOfKind(child->object(), SVGNames::textPathTag))
                state.inTextPath = true;
            buildChunksOfFlowBox(placements, state, static_cast<orvel::InlineFlowBox*>(child));
            state.inTextPath = wasInTextPath;
            continue;
        }
        auto* box = child->isTextBox() ? dynamic_cast<SVGInlineTextBox*>(child) : nullptr;
        if (!box || box->length() <= 0)
            continue;
        const int n = box->length();
        const bool firstOfText
            = state.chunks->isEmpty() && state.chunk.start == state.next && state.chunk.end == state.next;
        if (firstOfText)
            state.chunk.boxRanges.append(SVGTextChunkBoxRange());
        for (int i = 0; i < n; ++i) {
            if (state.chunk.boxRanges.isEmpty())
                state.chunk.boxRanges.append(SVGTextChunkBoxRange());
            SVGTextChunkBoxRange& range = state.chunk.boxRanges.last();
            if (range.isOpen()) {
                range.box = box;
                // A range still open at i > 0 was added when character i - 1 began a new chunk, so
                // it starts there. After a break at 3, the pass for 4 fills in 3.
                range.startOffset = i > 0 ? i - 1 : 0;
            }
            if (state.assignChunkProperties)
                takeChunkProperties(state, box);
            // A new chunk at i == 0 needs no work here: the end of the previous box has already
            // closed the chunk before it.
            if (i > 0 && state.next < count && placements[state.next].newChunk) {
                state.chunk.boxRanges.last().endOffset = i;
                closeChunk(state);
                restartChunk(state);
                // No further pass would fill the new chunk's range, so it is done here. A box of
                // four characters with a break at 3 gives the ranges [0, 3) and [3, 4).
                if (i == n - 1) {
                    restartChunk(state);
                    takeChunkProperties(state, box);
                    SVGTextChunkBoxRange& last = state.chunk.boxRanges.last();
                    last.box = box;
                    last.startOffset = i;
                }
            }
            ++state.next;
        }
        SVGTextChunkBoxRange& last = state.chunk.boxRanges.last();
        // Closes the range that reaches the end of the box. The chunk then ends with the last
        // placement or before a character that starts a new one; otherwise it gets an open range
        // for the next box.
        if (!last.isOpen() && !last.isClosed()) {
            last.endOffset = n;
            if (state.next >= count) {
                closeChunk(state);
            } else if (placements[state.next].newChunk) {
                closeChunk(state);
                restartChunk(state);
            } else {
                state.chunk.boxRanges.append(SVGTextChunkBoxRange());
            }
        }
    }
}

void buildChunks(const Placements& placements, Chunks& chunks, orvel::InlineFlowBox* flow)
{
    SVGTextChunkBuildState state;
    state.chunks = &chunks;
    buildChunksOfFlowBox(placements, state, flow);
}

// The character offset in the renderer's text of offset inside the box's characters.
int textOffset(const SVGInlineTextBox* box, int offset)
{
    // With start 3 and length 4 in a right-to-left box, offset 0 gives 6 and offset 3 gives 3.
    const int c = box->start() + offset;
    return box->isRightToLeft() ? 2 * box->start() + (box->length() - 1) - c : c;
}

// The chunk's extent along x or y: the sizes of its runs plus the gaps between them. Since it
// reads the placements as they stand, the result changes after spacing has been applied.
float chunkExtent(const Placements& placements, const SVGTextChunkRecord& chunk, bool width)
{
    const int count = int(placements.size());
    const int chunkEnd = std::min(chunk.end, count);
    double total = 0;
    int position = chunk.start;
    for (const SVGTextChunkBoxRange& range : chunk.boxRanges) {
        const int length = range.length();
        const SVGInlineTextBox* box = range.box;
        const orvel::RenderObject* renderer = box ? box->object() : nullptr;
        const orvel::RenderStyle* style = renderer ? renderer->style() : nullptr;
        if (!style || !renderer->isTextObject() || length <= 0) {
            // The skipped range's characters still have placements, so the position must pass
            // them.
            position += std::max(length, 0);
            continue;
        }
        const DOM::DOMString text = static_cast<const orvel::RenderText*>(renderer)->text();
        const int textLength = int(text.length());
        for (int j = 0; j < length && position + j < count;) {
            const int runStart = j;
            // Collects characters up to the next one drawn separately, so that the font measures
            // them as one string, as a run, rather than as a sum of single glyphs.
            while (j + 1 < length && position + j + 1 < count && !placements[position + j + 1].drawnSeparately)
                ++j;
            const int runCount = j - runStart + 1;
            if (width) {
                // The run's characters, which a right-to-left box holds mirrored.
                const int a = textOffset(box, range.startOffset + runStart);
                const int b = textOffset(box, range.startOffset + j);
                const int first = std::max(0, std::min(a, b));
                const int last = std::min(textLength - 1, std::max(a, b));
                if (last >= first)
                    total += SVGTextFont(style, box->textScale()).advance(text.unicode() + first, last - first + 1);
            } else {
                total += double(runCount) * box->glyphHeight(style);
            }
            const int next = position + j + 1;
            // The gap is the distance to the next character less the size of the last one: from x
            // 10 with a width of 8 to x 25 leaves 7. Overlap makes it negative. The chunk's end
            // limits this, so the jump to the next chunk is not counted.
            if (next < chunkEnd) {
                const SVGCharacterPlacement& lastPlacement = placements[position + j];
                const SVGCharacterPlacement& nextPlacement = placements[next];
                if (width)
                    total += double(nextPlacement.x) - lastPlacement.x
                        - box->glyphWidth(style, textOffset(box, range.startOffset + j));
                else
                    total += double(nextPlacement.y) - lastPlacement.y - box->glyphHeight(style);
            }
            ++j;
        }
        position += length;
    }
    return float(total);
}

// Fits a chunk to its textLength in one of two ways: it returns the space to add per gap, or it
// scales the chunk's matrix and returns 0. *measured is written only when there is a length to
// fit, so the caller sets it beforehand.
float textLengthCorrection(const Placements& placements, SVGTextChunkRecord& chunk, int lengthAdjust, float* measured)
{
    if (!(chunk.textLength > 0))
        return 0;
    const float width = chunkExtent(placements, chunk, true);
    const float height = chunkExtent(placements, chunk, false);
    // The extent along the line is the divisor below, so it must be above 0.
    if ((!chunk.vertical && !(width > 0)) || (chunk.vertical && !(height > 0)))
        return 0;
    const float length = chunk.vertical ? height : width;
    if (measured)
        *measured = length;
    if (lengthAdjust != SVGTextContentElement::LengthAdjustSpacingAndGlyphs) {
        // The missing length goes into the gaps between the characters, so that the chunk
        // reaches its length; a single character has no gap.
        const int characters = chunk.end - chunk.start;
        // A chunk of 5 characters measuring 100 with a textLength of 120 has 4 gaps and gets 5 for
        // each.
        return characters > 1 ? (chunk.textLength - length) / float(characters - 1) : 0;
    }
    // The scale acts along the line only; here 100 stretched to 120 gives 1.2, and the other
    // direction keeps 1.
    const double ratio = double(chunk.textLength) / length;
    chunk.chunkMatrix.scale(chunk.vertical ? 1 : ratio, chunk.vertical ? ratio : 1);
    return 0;
}

// Applies textLength first and the anchor second, since the anchor depends on the extent that the
// added spacing has produced.
void adjustChunks(Placements& placements, Chunks& chunks)
{
    const int count = int(placements.size());
    for (SVGTextChunkRecord& chunk : chunks) {
        // setUpTextPath has already worked the length and anchor of these into the path offsets;
        // doing it again would apply them twice.
        if (chunk.onTextPath)
            continue;
        const int first = std::clamp(chunk.start, 0, count);
        const int end = std::clamp(chunk.end, first, count);
        const float spacing = textLengthCorrection(placements, chunk, chunk.lengthAdjust, nullptr);
        // The scale is set between two translations so that the first character stays in place.
        // With x0 at 50 and a ratio of 2, a point at 60 goes to 70 instead of 120.
        if (!chunk.chunkMatrix.isIdentity() && chunk.lengthAdjust == SVGTextContentElement::LengthAdjustSpacingAndGlyphs
            && first < count) {
            const double x0 = placements[first].x;
            const double y0 = placements[first].y;
            chunk.chunkMatrix
                = AffineMatrix(1, 0, 0, 1, -x0, -y0) * chunk.chunkMatrix * AffineMatrix(1, 0, 0, 1, x0, y0);
        }
        if (spacing != 0) {
            for (int k = first; k < end; ++k) {
                SVGCharacterPlacement& placement = placements[k];
                // Without this chunkExtent would still measure the characters as one run and miss
                // the spacing when the anchor is worked out below.
                placement.drawnSeparately = true;
                // The first character stays and each later one moves one gap further: 0, 5, 10 for
                // a spacing of 5.
                const float move = float(k - first) * spacing;
                if (chunk.vertical)
                    placement.y += move;
                else
                    placement.x += move;
            }
        }
        if (chunk.anchor != SVGTextChunkRecord::AnchorStart) {
            const float extent = chunkExtent(placements, chunk, !chunk.vertical);
            // Anchors other than start and middle are treated as the end. An extent of 80 moves
            // the chunk by -40 for the middle and by -80 for the end.
            const float shift = chunk.anchor == SVGTextChunkRecord::AnchorMiddle ? -extent / 2 : -extent;
            for (int k = first; k < end; ++k) {
                if (chunk.vertical)
                    placements[k].y += shift;
                else
                    placements[k].x += shift;
            }
        }
    }
}

// Extents in whole pixels; empty while low > high.
struct Extents {
    // The start values are inverted so that the first add() replaces them. They are 64 bits wide
    // so that differences between int edges cannot overflow.
    qint64 left = std::numeric_limits<int>::max();
    qint64 top = std::numeric_limits<int>::max();
    qint64 right = std::numeric_limits<int>::min();
    qint64 bottom = std::numeric_limits<int>::min();

    bool isEmpty() const { return left > right || top > bottom; }
    void add(qint64 x, qint64 y, qint64 farX, qint64 farY)
    {
        left = std::min(left, x);
        top = std::min(top, y);
        right = std::max(right, farX);
        bottom = std::max(bottom, farY);
    }
    void add(const Extents& other)
    {
        if (!other.isEmpty())
            add(other.left, other.top, other.right, other.bottom);
    }
};

// A box with no visible glyph gets an empty rectangle at the renderer's origin.
void setBoxGeometry(orvel::InlineBox* box, const Extents& extents, int originX, int originY)
{
    if (extents.isEmpty()) {
        box->setX(0);
        box->setY(0);
        box->setWidth(0);
        box->setHeight(0);
    } else {
        // Box positions are relative to the renderer's origin, while the extents are in the
        // coordinates of the placements.
        box->setX(clampToShort(double(extents.left - originX)));
        box->setY(clampToShort(double(extents.top - originY)));
        box->setWidth(std::max(0, clampToShort(double(extents.right - extents.left))));
        box->setHeight(std::max(0, clampToShort(double(extents.bottom - extents.top))));
    }
    const SVGRootInlineBox* root = svgRootBox(box);
    box->setBaseline(int(ascentOf(box->object() ? box->object()->style() : nullptr, root ? root->textScale() : 1)));
}

// Fits the inner boxes first and unites their extents into the outer one. The next argument is
// passed by reference through the recursion, as the index of the next character's placement.
void fitBoxesToCharacters(
    orvel::InlineFlowBox* flow, const Placements& placements, int& next, Extents& extents, int originX, int originY)
{
    const int count = int(placements.size());
    for (orvel::InlineBox* child = flow->firstChildBox(); child; child = child->lineNext()) {
        if (child->isFlowBox()) {
            Extents inner;
            auto* childFlow = static_cast<orvel::InlineFlowBox*>(child);
            fitBoxesToCharacters(childFlow, placements, next, inner, originX, originY);
            setBoxGeometry(childFlow, inner, originX, originY);
            extents.add(inner);
            continue;
        }
        auto* box = child->isTextBox() ? dynamic_cast<SVGInlineTextBox*>(child) : nullptr;
        if (!box)
            continue;
        const orvel::RenderStyle* style = box->object() ? box->object()->style() : nullptr;
        FloatRect glyphs;
        for (int i = 0; i < box->length() && next < count; ++i, ++next) {
            const SVGCharacterPlacement& placement = placements[next];
            // A hidden glyph adds nothing to the rectangle, but the loop still steps past its
            // placement.
            if (!placement.isHidden())
                glyphs.unite(box->glyphBounds(style, box->start() + i, placement));
        }
        Extents own;
        if (!glyphs.isEmpty()) {
            const PixelRect pixels = glyphs.toPixelRect();
            // Widened before the addition, so that the far edge of a very large rectangle does not
            // overflow an int.
            own.add(pixels.x(), pixels.y(), qint64(pixels.x()) + pixels.width(), qint64(pixels.y()) + pixels.height());
        }
        setBoxGeometry(box, own, originX, originY);
        extents.add(own);
    }
}

} // namespace

// Runs the whole pass: place, cut into chunks, fit and anchor, then position the renderer and size
// the boxes. Each step reads the results of the one before, so the order is fixed; old placements
// and chunks go first, so a repeated layout starts afresh.
void SVGRootInlineBox::layoutCharacters()
{
    m_placements.clear();
    m_chunks.clear();

    m_textScale = object() ? SVGTextFont::scaleOf(object()->absoluteTransform()) : 1;
    SVGCharacterLayoutState state(m_placements);
    state.scale = m_textScale;
    placeCharactersOfFlowBox(this, state);
    buildChunks(m_placements, m_chunks, this);
    adjustChunks(m_placements, m_chunks);

    // The renderer sits at the top left of its visible glyphs; with none it stays at its origin.
    float left = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::max();
    bool visible = false;
    for (const SVGCharacterPlacement& placement : m_placements) {
        if (placement.isHidden())
            continue;
        visible = true;
        // These are the placement points, not the glyphs' bounds, so boxes can start above the
        // origin: glyphs on a baseline at 50 that reach up to 38 give an origin of 50 and a box y
        // of -12.
        left = std::min(left, placement.x);
        top = std::min(top, placement.y);
    }
    orvel::RenderObject* text = object();
    if (visible)
        text->setPosition(clampToShort(std::floor(double(left))), clampToShort(std::floor(double(top))));
    else
        text->setPosition(0, 0);

    Extents extents;
    int next = 0;
    // Needs the final position of the renderer, because the box coordinates are worked out
    // relative to it.
    fitBoxesToCharacters(this, m_placements, next, extents, text->xPosition(), text->yPosition());
    setBoxGeometry(this, extents, text->xPosition(), text->yPosition());
}

} // namespace Virel
