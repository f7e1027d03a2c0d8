// A block's inline content as a stack of lines: for each line the breaker finds its end, the
// direction resolver its runs, and here its boxes are built and placed; each line stores where
// the next one starts, so that a relayout resumes at the first stale line.

#include "rendering/bidi.h"
#include "rendering/font.h"
#include "rendering/inline_box.h"
#include "rendering/leaf_walk.h"
#include "rendering/line_breaker.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_canvas.h"
#include "rendering/render_text.h"
#include "style/render_style.h"

#include <algorithm>

namespace orvel {

namespace {

bool keepsNewlines(const RenderObject* o)
{
    if (!o->style())
        return false;
    const RenderStyle::WhiteSpace mode = o->style()->whiteSpace();
    return mode == RenderStyle::Pre || mode == RenderStyle::PreWrap || mode == RenderStyle::PreLine;
}

bool hasStaticPosition(const RenderObject* o)
{
    const RenderStyle* s = o->style();
    return s && ((s->left().isAuto() && s->right().isAuto()) || (s->top().isAuto() && s->bottom().isAuto()));
}

bool sizedByPercent(const RenderObject* o)
{
    return o->style() && (o->style()->width().isPercent() || o->style()->height().isPercent());
}

bool isInlineLeaf(const RenderObject* o)
{
    return o->isTextObject() || isFloatingObject(o) || isPositionedObject(o) || isReplacedLike(o) || o->isGlyphObject()
        || (isInlineFlowByClass(o) && !firstChildOfFlow(o));
}

bool hasLineBoxes(const RenderObject* o)
{
    if (o->isTextObject())
        return static_cast<const RenderText*>(o)->firstTextBox();
    return static_cast<const RenderFlow*>(o)->firstLineBox();
}

// markInlineBoxesStale of a text or an inline in the walk before the lines. A full layout asks it
// of every one, nearly always before any has a box, when all it does is to make a text forget
// where it was edited: that much is done here.
void markBoxesStale(RenderObject* o, bool fullLayout)
{
    if (fullLayout) {
        if (o->isTextObject()) {
            auto* text = static_cast<RenderText*>(o);
            if (!text->firstTextBox() && !text->lastTextBox()) {
                text->forgetUnchangedPrefix();
                return;
            }
        } else if (o->isInlineFlowClass()) {
            const auto* flow = static_cast<const RenderFlow*>(o);
            if (!flow->firstLineBox() && !flow->lastLineBox())
                return;
        }
    }
    o->markInlineBoxesStale(fullLayout, false);
}

// One character on in text, else the next leaf.
void stepToNextLeaf(FlowPosition& p)
{
    if (!p.object)
        return;
    if (p.object->isTextObject() && p.offset + 1 < p.object->characterCount()) {
        ++p.offset;
        return;
    }
    p.object = nextLeafObject(p.block, p.object, nullptr, true, nullptr);
    p.offset = 0;
    p.endOfInline = 0;
}

bool isJustificationOpportunity(QChar c)
{
    return c == QLatin1Char('\n') || c.category() == QChar::Separator_Space;
}

bool printing(const RenderObject* o)
{
    const RenderCanvas* root = o->rootObject();
    return root && root->isPrinting();
}

RootInlineBox* rootAfter(RootInlineBox* line)
{
    return line ? static_cast<RootInlineBox*>(line->objectNextBox()) : nullptr;
}

// Holds a block's content edges in the line layout state while its lines are laid out, and puts
// back those of the block whose lines it interrupts (a float or an inline-block laid out meanwhile).
class ContentEdgesInForce {
public:
    explicit ContentEdgesInForce(const RenderBlock* block)
        : m_line(lineLayoutState())
        , m_outer(m_line.edgesOf)
        , m_outerLeft(m_line.contentLeft)
        , m_outerRight(m_line.contentRight)
    {
        m_line.contentLeft = block->contentLeftEdge();
        m_line.contentRight = block->contentRightEdge();
        m_line.edgesOf = block;
    }
    ~ContentEdgesInForce()
    {
        m_line.edgesOf = m_outer;
        m_line.contentLeft = m_outerLeft;
        m_line.contentRight = m_outerRight;
    }
    ContentEdgesInForce(const ContentEdgesInForce&) = delete;
    ContentEdgesInForce& operator=(const ContentEdgesInForce&) = delete;

private:
    LineLayoutState& m_line;
    const RenderObject* m_outer;
    int m_outerLeft;
    int m_outerRight;
};

} // namespace

void RenderBlock::layoutLineContent(bool relayoutChildren, int breakBeforeLine)
{
    LineLayoutState& line = lineLayoutState();
    // Read before anything lays out another block's lines.
    const bool floatsKept = line.floatsKept;
    line.floatsKept = false;
    RenderArena* arena = renderArena();
    const RenderStyle* s = style();
    const ContentEdgesInForce edges(this);

    // 1.
    setExtentBottom(0);
    resetVerticalAlignShift();
    assignHeight(borderTopWidth() + paddingTop());
    const int toAdd = borderBottomWidth() + paddingBottom() + horizontalScrollbarEdge();

    // 2. Any float among the lines forces a full relayout, unless the block kept its floats
    // because none is met on the lines built again (RenderBlock::doBlockLayout).
    const bool fullLayout = !firstLineBox() || !firstChildRenderer() || flag(SelfLayoutPending) || relayoutChildren
        || (holdsFloats() && !floatsKept);
    Q_ASSERT_X(!fullLayout || !floatsKept, "layoutLineContent", "a full layout with the floats of the last one");
    if (fullLayout)
        discardInlineBoxes();

    // 3.
    const bool ellipsis = s && s->textOverflowEllipsis() && clipsOverflow();
    if (ellipsis)
        removeLineTruncations();

    // 4. Preparation walk: leaves and inline flows on entry. Content of text and inline flows
    // only needs the walk from its first child marked since the last line layout.
    RenderObject* walkStart = firstChildRenderer();
    if (!fullLayout && dirtyChildrenKnown(false)) {
        Q_ASSERT(cleanBeforeFirstDirtyChild(false));
        walkStart = firstDirtyChild(false);
    }
    if (RenderObject* o = walkStart) {
        quint8 endOfInline = 0;
        if (!isInlineLeaf(o) && !isInlineFlowByClass(o))
            o = stepToNextLeafObject(this, o, nullptr, false, &endOfInline);
        for (; o; o = stepToNextLeafObject(this, o, nullptr, false, &endOfInline)) {
            if (endOfInline)
                continue;
            if (!fullLayout && o->flag(PreLayoutRepaintPending)) {
                o->repaintBeforeLayout();
                o->setFlag(PreLayoutRepaintPending, false);
            }
            if (isFloatingObject(o) || isPositionedObject(o) || isReplacedLike(o)) {
                if ((!isPositionedObject(o) || hasStaticPosition(o)) && (relayoutChildren || sizedByPercent(o)))
                    o->markNeedsLayout(true, false);
                if (isPositionedObject(o)) {
                    RenderObject* cb = o->containingBlock();
                    if (cb && cb->isBlockObject() && !o->flag(InPositionedList))
                        static_cast<RenderBlock*>(cb)->registerOutOfFlow(o);
                    // Only the object's place on these lines goes: a positioned block keeps its
                    // own lines, which it builds again only when it is laid out itself.
                    if (fullLayout && o->isBoxObject())
                        static_cast<RenderBox*>(o)->discardPlaceholder();
                } else {
                    if (fullLayout || o->needsLayout())
                        o->markInlineBoxesStale(fullLayout, false);
                    if (o->needsLayout())
                        o->layout();
                }
            } else if (o->isTextObject() || isInlineFlowByClass(o)) {
                // A changed object with nothing on a line yet (white space that collapsed, an empty
                // inline) has no box to mark: the lines around it are marked instead.
                if (!fullLayout && o->needsLayout() && !hasLineBoxes(o))
                    o->parent()->noteChildInlineChange(o);
                if (fullLayout || o->needsLayout()) {
                    markBoxesStale(o, fullLayout);
                    o->setFlag(PreLayoutRepaintPending, false);
                }
                o->clearLayoutMarks();
            }
        }
    }

    // 5.
    LineDirectionState state(EmbeddingFrame::baseFrameFor(this));

    // 6.
    FlowPosition start(this, nullptr, 0);
    RootInlineBox* keptLine = nullptr;
    RootInlineBox* firstDirty = locateFirstDirtyLine(fullLayout, start, state, keptLine);
    RootInlineBox* cleanTail = nullptr;
    if (!fullLayout && firstDirty) {
        cleanTail = findCleanTail(firstDirty);
        for (RootInlineBox* l = firstDirty; l && l != cleanTail;) {
            RootInlineBox* next = rootAfter(l);
            l->dropFromLine(arena);
            l = next;
        }
        // Every clean line lets go of its objects, so that the rebuilt lines see the objects'
        // box lists as they are up to the first clean line.
        for (RootInlineBox* l = cleanTail; l; l = rootAfter(l))
            l->detachFromObject();
    }

    // 7.
    clearCollapseMarks();

    // 8.
    const bool paged = printing(this);
    int lineIndex = 0;
    while (start.object) {
        ++lineIndex;
        line.lineStillEmpty = true;
        const FlowPosition savedStart = start;
        const DirectionStatus savedStatus = state.status;
        // Only a printed line may be done again (below), from the frame it started in.
        EmbeddingFrame* savedFrame = paged ? state.frame() : nullptr;
        if (savedFrame)
            savedFrame->ref();
        const int savedHeight = boxHeight();
        const bool savedHardBreak = line.prevLineHardBreak;
        const bool savedFirstLine = firstLineActive();
        const bool forced = breakBeforeLine > 0 && breakBeforeLine == lineIndex;
        if (forced)
            assignHeight(nextPageTop(savedHeight));
        auto releaseSaved = [&]() {
            if (savedFrame)
                savedFrame->deref();
            savedFrame = nullptr;
        };

        FlowPosition end = findLineEnd(start, state);
        if (!start.object) {
            releaseLineRuns();
            releaseSaved();
            break;
        }
        if (line.lineStillEmpty) {
            clearCollapseMarks();
            // Only a line break that has just set the hard-break mark is met twice at one place
            // (the second time it makes its empty line); nothing else may stop the walk.
            if (end == start && !(start.object && start.object->isLineBreakObject() && line.prevLineHardBreak))
                stepToNextLeaf(end);
            start = end;
            releaseSaved();
            continue;
        }

        resolveLineDirections(start, end, state);
        RootInlineBox* root = nullptr;
        if (lineRuns().first) {
            root = buildLine(start, end, arena);
            root->setEndsAtHardBreak(line.prevLineHardBreak);
            if (forced)
                root->setPushedToNextPage(true);
            placeLineHorizontally(root, state);
            placeLineVertically(root, paged);
            if (root->isSvgRoot())
                root->layoutSvgText();
            releaseLineRuns();
            if (paged && !forced && root->pushedToNextPage() && holdsFloats()) {
                // The floats placed for this line were placed for the old page: do the line again.
                start = savedStart;
                state.status = savedStatus;
                state.setFrame(savedFrame);
                line.prevLineHardBreak = savedHardBreak;
                setFirstLineActive(savedFirstLine);
                assignHeight(nextPageTop(savedHeight));
                dropLastLineBox(arena);
                clearCollapseMarks();
                releaseSaved();
                --lineIndex;
                continue;
            }
        }
        releaseSaved();

        // f. Advancing past what the line ended at.
        if (end == start || (end.object && end.object->isLineBreakObject() && !start.object->isLineBreakObject())) {
            stepToNextLeaf(end);
        } else if (end.object && end.object->isTextObject() && keepsNewlines(end.object)
            && end.currentChar() == QLatin1Char('\n')) {
            stepToNextLeaf(end);
        }
        if (root)
            root->setBreakInfo(end.object, end.offset, state.status, state.frame());
        setFirstLineActive(false);
        // Floats that were too wide to stand beside this line go below it before the next one
        // (applyPendingClear places them first).
        applyPendingClear();
        clearCollapseMarks();
        start = end;
    }

    // 9. The clean lines kept aside are rebuilt above; what is left of them goes.
    for (RootInlineBox* l = cleanTail; l;) {
        RootInlineBox* next = rootAfter(l);
        l->dropFromLine(arena);
        l = next;
    }

    // 10. Widows.
    if (paged && breakBeforeLine == 0 && flag(HasPushedContent) && s) {
        int n = 0;
        for (RootInlineBox* l = static_cast<RootInlineBox*>(firstLineBox()); l; l = rootAfter(l), --n) {
            if (!l->pushedToNextPage())
                continue;
            int count = 0;
            for (RootInlineBox* t = l; t && count < s->widows(); t = rootAfter(t)) {
                if (t->holdsText())
                    ++count;
            }
            if (count >= s->widows() || n == 0)
                break;
            if (count - s->widows() - n < s->orphans()) {
                if (!parent() || !parent()->canBreakBefore(this, 1))
                    break;
                setFlag(HasUnresolvedPageBreak, true);
                setFlag(HasPushedContent, false);
                layoutLineContent(relayoutChildren, -1);
            } else {
                layoutLineContent(relayoutChildren, count - s->widows() - n + 1);
            }
            return;
        }
    }

    // 11.
    placePendingFloats();
    assignHeight(boxHeight() + toAdd);
    setExtentBottom(std::max(overflowExtentHeight(), boxHeight()));
    linesExtent(fullLayout ? nullptr : keptLine);
    clearStaleLines();
    forgetDirtyChildren(false);

    // 12.
    if (ellipsis)
        placeEllipses();
}

RootInlineBox* RenderBlock::buildLine(const FlowPosition&, const FlowPosition& end, RenderArena* arena)
{
    InlineFlowBox* parentBox = nullptr;
    RenderObject* parentObject = nullptr;
    for (DirectionRun* run = lineRuns().first; run; run = run->next) {
        RenderObject* o = run->object;
        InlineBox* box = o->isTextObject() ? static_cast<RenderText*>(o)->makeInlineBoxIn(arena)
                                           : o->makeInlineBox(isPositionedObject(o), false);
        run->box = box;
        if (!box)
            continue;
        if (!parentBox || o->parent() != parentObject) {
            parentObject = o->parent();
            parentBox = boxChainFor(parentObject, arena);
        }
        if (parentBox)
            parentBox->addChildBox(box);
    }
    InlineFlowBox* last = lastLineBox();
    if (!last || last->isBuilt())
        last = boxChainFor(this, arena);
    RootInlineBox* root = static_cast<RootInlineBox*>(last);
    root->decideEdges(!end.object, end.offset == 0 ? end.object : nullptr);
    return root;
}

InlineFlowBox* RenderBlock::boxChainFor(RenderObject* object, RenderArena* arena)
{
    if (!object || !(object == this || isInlineFlowByClass(object)))
        return nullptr;
    RenderFlow* flow = static_cast<RenderFlow*>(object);
    InlineFlowBox* box = flow->lastLineBox();
    if (!box || box->isBuilt() || box->lineNext()) {
        box = static_cast<InlineFlowBox*>(flow->makeInlineBoxIn(arena, false, object == this));
        if (!box)
            return nullptr;
        box->setOnFirstLine(firstLineActive());
    }
    if (object == this)
        return box;
    // A reused box already sits in its parent's box on this line.
    if (!box->parentFlow()) {
        if (InlineFlowBox* parent = boxChainFor(object->parent(), arena))
            parent->addChildBox(box);
    }
    return box;
}

void RenderBlock::placeLineHorizontally(RootInlineBox* root, LineDirectionState& state)
{
    LineRuns& runs = lineRuns();
    const bool firstLine = firstLineActive();
    const RenderStyle* s = style();
    const RenderStyle::TextAlign align = s ? s->textAlign() : RenderStyle::TextAlignAuto;
    const bool rtl = s && s->rightToLeft();
    EmbeddingFrame* frame = state.frame();
    const bool baseRtl = frame && frame->baseDirection() == QChar::DirR;
    // A line that starts at the left edge whatever its width is placed from its boxes alone: the
    // edges of its inline flows are summed only for a line that its total width places.
    bool totalMatters = true;
    switch (align) {
    case RenderStyle::TextAlignLeft:
    case RenderStyle::TextAlignOrvelLeft:
        totalMatters = rtl;
        break;
    case RenderStyle::TextAlignRight:
    case RenderStyle::TextAlignOrvelRight:
    case RenderStyle::TextAlignCenter:
    case RenderStyle::TextAlignOrvelCenter:
    case RenderStyle::TextAlignJustify:
        break;
    default:
        totalMatters = baseRtl;
        break;
    }
    int total = totalMatters ? root->edgeWidthsTotal() : 0;
    for (DirectionRun* run = runs.first; run; run = run->next) {
        RenderObject* o = run->object;
        InlineBox* box = run->box;
        if (!box || isPositionedObject(o))
            continue;
        if (box->isTextBox()) {
            box->setWidth(static_cast<RenderText*>(o)->textWidthForLine(run->start, run->stop - run->start, firstLine));
        } else if (!isInlineFlowByClass(o)) {
            o->computeWidth();
            box->setWidth(o->boxWidth());
            total += o->marginLeft() + o->marginRight();
        }
        total += box->width();
    }

    const int height = boxHeight();
    const LineLayoutState& line = lineLayoutState();
    Q_ASSERT(line.edgesOf == this);
    const int left = leftEdgeAt(height, line.contentLeft, true);
    // A line placed at the left edge asks neither for its room.
    const int available = totalMatters ? availableLineWidth(height) : 0;
    const int diff = available - total;
    int offset = 0;
    auto alignAsAuto = [&]() {
        runs.spaceCount = 0;
        offset = baseRtl && (total < available || rtl) ? diff : 0;
    };
    bool justify = false;
    switch (align) {
    case RenderStyle::TextAlignLeft:
    case RenderStyle::TextAlignOrvelLeft:
        offset = total > available && rtl ? diff : 0;
        break;
    case RenderStyle::TextAlignRight:
    case RenderStyle::TextAlignOrvelRight:
        offset = total < available || rtl ? diff : 0;
        break;
    case RenderStyle::TextAlignCenter:
    case RenderStyle::TextAlignOrvelCenter:
        offset = std::max(0, diff / 2);
        break;
    case RenderStyle::TextAlignJustify: {
        // The last line of a paragraph and a line before a line break are not stretched.
        const RenderObject* ended = state.currentPos.object;
        if (runs.spaceCount != 0 && ended && !ended->isLineBreakObject())
            justify = true;
        else
            alignAsAuto();
        break;
    }
    default:
        alignAsAuto();
        break;
    }

    if (justify) {
        int remaining = runs.spaceCount;
        for (DirectionRun* run = runs.first; run && remaining >= 1; run = run->next) {
            if (!run->box || !run->box->isTextBox())
                continue;
            RenderText* text = static_cast<RenderText*>(run->object);
            const QChar* chars = text->text().unicode();
            const int end = std::min<int>(run->stop, text->text().length());
            int n = 0;
            for (int i = std::max(0, int(run->start)); i < end; ++i) {
                if (isJustificationOpportunity(chars[i]))
                    ++n;
            }
            if (text->style() && text->style()->whiteSpace() == RenderStyle::NormalWhiteSpace) {
                const int extra = std::max(0, n * (available - total) / remaining);
                InlineTextBox* box = static_cast<InlineTextBox*>(run->box);
                const int old = box->justificationExtra();
                box->setJustificationExtra(extra);
                box->setWidth(box->width() + box->justificationExtra() - old);
                total += extra;
            }
            remaining -= n;
        }
    }

    const int x = left + offset;
    const int right = root->placeHorizontally(x);
    setExtentRight(std::max(overflowExtentWidth(), right));
    if (x < 0)
        setExtentLeft(std::min(overflowExtentLeft(), x));
}

void RenderBlock::placeLineVertically(RootInlineBox* root, bool paged)
{
    int height = boxHeight();
    root->alignVertically(height);
    assignHeight(height);
    root->setBlockHeightAfter(height);
    if (paged && !root->pushedToNextPage() && moveLineToNextPage(root) && holdsFloats())
        return;
    height = boxHeight();
    if (root->visualBottom() > height && root->visualBottom() > overflowExtentHeight())
        setExtentBottom(root->visualBottom());
    bool inFlowSeen = false;
    for (DirectionRun* run = lineRuns().first; run; run = run->next) {
        RenderObject* o = run->object;
        InlineBox* box = run->box;
        if (!box)
            continue;
        if (isPositionedObject(o)) {
            // Before any in-flow content the object starts at the line's top, after it below the line.
            box->setY(!inFlowSeen && o->isBoxObject() ? static_cast<RenderBox*>(o)->staticTop() : height);
        } else {
            inFlowSeen = true;
        }
        o->placeFromInlineBox(box, run->start, run->stop - run->start, run->level & 1);
    }
}

bool RenderBlock::moveLineToNextPage(RootInlineBox* root)
{
    if (!pageBreakBetween(root->visualTop(), root->visualBottom()))
        return false;
    const RenderStyle* s = style();
    const int orphans = s ? s->orphans() : 2;
    bool avoid = false;
    if (s && !s->pageBreakInsideAuto() && parent() && parent()->canBreakBefore(this, 0)) {
        setFlag(HasUnresolvedPageBreak, true);
        avoid = true;
    }
    int earlier = 0;
    if (root->objectPrevBox()) {
        const int limit = std::max(orphans, 0);
        for (InlineRunBox* l = root->objectPrevBox(); l && earlier < limit; l = l->objectPrevBox())
            ++earlier;
        if (earlier == limit && orphans < 1) {
            setFlag(HasUnresolvedPageBreak, true);
            return false;
        }
    }
    const bool enough = earlier >= orphans || !(parent() && parent()->canBreakBefore(this, 1));
    if (!enough) {
        setFlag(HasUnresolvedPageBreak, true);
        return false;
    }
    if (avoid)
        return false;
    const int pageTop = nextPageTop(root->y());
    int height = pageTop;
    root->setPushedToNextPage(true);
    root->alignVertically(height);
    if (root->y() < pageTop) {
        height = 2 * pageTop - root->y();
        root->alignVertically(height);
    }
    assignHeight(height);
    root->setBlockHeightAfter(height);
    setFlag(HasPushedContent, true);
    return true;
}

RootInlineBox* RenderBlock::locateFirstDirtyLine(
    bool fullLayout, FlowPosition& start, LineDirectionState& state, RootInlineBox*& keptLine)
{
    keptLine = nullptr;
    LineLayoutState& line = lineLayoutState();
    auto startAtBeginning = [&]() {
        RenderObject* first = firstChildRenderer();
        if (first && !isInlineLeaf(first) && !isInlineFlowByClass(first))
            first = nextLeafObject(this, first, &state, true, nullptr);
        start = FlowPosition(this, first, 0);
        setFirstLineActive(true);
        line.prevLineHardBreak = true;
    };
    RootInlineBox* first = static_cast<RootInlineBox*>(firstLineBox());
    if (fullLayout || !first) {
        if (first)
            discardInlineBoxes();
        startAtBeginning();
        return nullptr;
    }

    RootInlineBox* dirty = firstStaleLine();
    RootInlineBox* previous = nullptr;
#ifndef QT_NO_DEBUG
    {
        RootInlineBox* walked = first;
        while (walked && !walked->isStale())
            walked = rootAfter(walked);
        Q_ASSERT_X(walked == dirty, "locateFirstDirtyLine", "a line went stale without telling its block");
    }
#endif
    if (dirty) {
        if (RootInlineBox* p = static_cast<RootInlineBox*>(dirty->objectPrevBox())) {
            bool redoPrevious = true;
            if (p->endsAtHardBreak()) {
                // A line that ended at a line break does not change with what follows it, unless the
                // break it stored points past the end of its text.
                const RenderObject* b = p->breakObject();
                redoPrevious = b && b->isTextObject() && p->breakOffset() >= b->characterCount();
            }
            if (redoPrevious)
                dirty = p;
            previous = static_cast<RootInlineBox*>(dirty->objectPrevBox());
        }
    } else {
        RootInlineBox* last = static_cast<RootInlineBox*>(lastLineBox());
        if (last->endsAtHardBreak()) {
            previous = last;
        } else {
            dirty = last;
            previous = static_cast<RootInlineBox*>(last->objectPrevBox());
        }
    }

    if (previous && !previous->breakObject()) {
        // The line before ends the content as it was: nothing to resume from, so start over.
        dirty = first;
        previous = nullptr;
    }
    keptLine = previous;
    if (previous) {
        setFirstLineActive(false);
        line.prevLineHardBreak = previous->endsAtHardBreak();
        assignHeight(previous->blockHeightAfter());
        start = FlowPosition(this, previous->breakObject(), previous->breakOffset());
        state.status = previous->breakStatusUnpacked();
    } else {
        startAtBeginning();
    }
    return dirty;
}

RootInlineBox* RenderBlock::findCleanTail(RootInlineBox* from)
{
    RootInlineBox* tail = nullptr;
    for (RootInlineBox* l = rootAfter(from); l; l = rootAfter(l)) {
        if (l->isStale())
            tail = nullptr;
        else if (!tail)
            tail = l;
    }
    return tail;
}

void RenderBlock::placeEllipses()
{
    const RenderStyle* s = style();
    if (!s)
        return;
    const QChar ellipsisChar(0x2026);
    const DOM::DOMString text {QString(ellipsisChar)};
    const RenderStyle* firstLineStyle = s;
    if (flag(HasFirstLineStyle)) {
        if (const RenderStyle* first = s->findPseudoStyle(FirstLine))
            firstLineStyle = first;
    }
    const int firstWidth = firstLineStyle->fontData().glyphAdvance(&ellipsisChar, 1, 0, false);
    const int width = s->fontData().glyphAdvance(&ellipsisChar, 1, 0, false);
    const bool ltr = !s->rightToLeft();
    for (RootInlineBox* l = static_cast<RootInlineBox*>(firstLineBox()); l; l = rootAfter(l)) {
        const int w = l == firstLineBox() ? firstWidth : width;
        int blockEdge;
        bool overflows;
        int lineEdge;
        if (ltr) {
            blockEdge = rightEdgeAt(l->y(), contentRightEdge(), false);
            lineEdge = l->x() + l->width();
            overflows = lineEdge > blockEdge;
        } else {
            blockEdge = leftEdgeAt(l->y(), contentLeftEdge(), false);
            lineEdge = l->x();
            overflows = lineEdge < blockEdge;
        }
        if (overflows && l->roomForEllipsis(ltr, blockEdge, lineEdge, w))
            l->insertEllipsisBox(text, ltr, blockEdge, w, nullptr);
    }
}

void RenderBlock::linesExtent(RootInlineBox* keptLine)
{
    RootInlineBox* first = static_cast<RootInlineBox*>(firstLineBox());
    if (!first)
        return;
    auto lineExtents = [](const RootInlineBox* l) {
        return RootInlineBox::ExtentsSoFar {l->visualTop(), l->visualBottom(), l->x(), l->x() + l->width()};
    };
    auto unite = [](RootInlineBox::ExtentsSoFar& sum, const RootInlineBox::ExtentsSoFar& line) {
        sum.top = std::min(sum.top, line.top);
        sum.bottom = std::max(sum.bottom, line.bottom);
        sum.left = std::min(sum.left, line.left);
        sum.right = std::max(sum.right, line.right);
    };
    // The lines up to the last one this layout kept have not moved, and their union is on it:
    // the lines placed this time have added their own extents already, the kept ones add theirs
    // from there.
    RootInlineBox* l = keptLine ? rootAfter(keptLine) : first;
    RootInlineBox::ExtentsSoFar sum = keptLine ? keptLine->extentsSoFar() : lineExtents(first);
    for (; l; l = rootAfter(l)) {
        unite(sum, lineExtents(l));
        l->setExtentsSoFar(sum);
    }
#ifndef QT_NO_DEBUG
    RootInlineBox::ExtentsSoFar walked = lineExtents(first);
    for (RootInlineBox* w = first; w; w = rootAfter(w))
        unite(walked, lineExtents(w));
    Q_ASSERT_X(
        walked.top == sum.top && walked.bottom == sum.bottom && walked.left == sum.left && walked.right == sum.right,
        "linesExtent", "a kept line moved");
#endif
    setExtentTop(std::min(overflowExtentTop(), sum.top));
    setExtentBottom(std::max(overflowExtentHeight(), sum.bottom));
    if (keptLine) {
        setExtentRight(std::max(overflowExtentWidth(), sum.right));
        if (sum.left < 0)
            setExtentLeft(std::min(overflowExtentLeft(), sum.left));
    }
}

void RenderBlock::removeLineTruncations()
{
    for (RootInlineBox* l = static_cast<RootInlineBox*>(firstLineBox()); l; l = rootAfter(l))
        l->removeTruncation();
}

} // namespace orvel
