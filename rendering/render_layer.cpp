/*
 * Keeps a tree of layers beside the render tree and works out from it the order, offsets,
 * visibility and repaint areas of what the layers hold. Linking, unlinking and style changes don't
 * recompute anything at once: they set dirty flags and empty cached lists, and the rebuild and
 * refresh methods do the work when called. A layer takes part in painting order either through the
 * z-index lists of its nearest stacking context or through its parent's overflow list, and
 * NormalFlowClip decides which. After layout, refreshPositionsAfterLayout() places each layer
 * before its children, and the offset methods then add up those positions along the parent or
 * positioned-ancestor chain.
 */
#include "rendering/render_layer.h"

#include "rendering/inline_box.h"
#include "rendering/render_flow.h"

#include "core/node_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_box.h"
#include "rendering/render_canvas.h"
#include "rendering/render_marquee.h"

#include <algorithm>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderLayer);

namespace {

// An object without a style answers false here and in the two tests below, so callers need no null
// check of their own for the style.
bool isPositioned(const RenderObject* o)
{
    return o->style() && o->style()->isPositioned();
}

bool isRelative(const RenderObject* o)
{
    return o->style() && o->style()->position() == RenderStyle::RelativePosition;
}

bool isVisible(const RenderObject* o)
{
    return o->style() && o->style()->visibility() == RenderStyle::Visible;
}

} // namespace

RenderLayer::RenderLayer(RenderObject* renderer)
    : m_renderer(renderer)
{
    // Everything starts dirty because neither children nor lists exist yet; the first rebuild or
    // refresh fills them in.
    m_flags = StackingListsDirty | OverflowListDirty | ContentVisibilityDirty;
    const RenderStyle* s = renderer->style();
    if (s && qualifiesAsNormalFlowClip())
        m_flags |= NormalFlowClip;
    // With no child objects the renderer's own visibility settles the matter, so the flag can be
    // set now and the later walk over the children is saved.
    if (s && !renderer->firstChildRenderer()) {
        setLayerFlag(ContentVisibilityDirty, false);
        setLayerFlag(HasVisibleContent, s->visibility() == RenderStyle::Visible);
    }
    if (s && (!s->hasAutoZIndex() || renderer->isCanvasObject()))
        m_flags |= StackingContext;
}

RenderLayer::~RenderLayer()
{
    // The lists are owned but the layers in them are not: they belong to the arena and are
    // released through destroy() or destroyWithTree().
    releaseScrollbars();
    delete m_marquee;
    delete m_positiveList;
    delete m_negativeList;
    delete m_overflowList;
}

void* RenderLayer::operator new(std::size_t size, RenderArena* arena)
{
    return arena ? arena->allocate(size) : nullptr;
}

void RenderLayer::operator delete(void* pointer, std::size_t size)
{
    *static_cast<std::size_t*>(pointer) = size;
}

// Matches the arena form of operator new. The language calls it if the constructor throws, and the
// block then simply stays with the arena.
void RenderLayer::operator delete(void*, RenderArena*) { }

// Releases one layer while the rest of the tree lives on. The arena must be the one the layer was
// allocated from, and the renderer must still be alive, since unlinking refreshes visibility flags
// that read it.
void RenderLayer::destroy(RenderArena* arena)
{
    // Unlinking comes first so that the parent's or stacking context's list drops its pointer to
    // this layer before the memory goes.
    if (m_parent)
        m_parent->unlinkChild(this);
    // Children are detached, not destroyed; otherwise their parent pointers would lead into freed
    // memory.
    while (m_firstChild)
        unlinkChild(m_firstChild);
    // The block goes back to the arena by its size; reading the size back out of the destroyed
    // object, as the deleting operator leaves it, would read memory the compiler takes for dead.
    this->~RenderLayer();
    arena->free(sizeof(RenderLayer), this);
}

// The cheap way out when a whole tree goes. Unlike destroy(), it mends just the sibling and parent
// links and leaves the ancestors' lists and visibility flags untouched, so those lists must not be
// read again before they are invalidated.
void RenderLayer::destroyWithTree(RenderArena* arena)
{
    if (RenderLayer* p = m_parent) {
        if (m_previousSibling)
            m_previousSibling->m_nextSibling = m_nextSibling;
        else
            p->m_firstChild = m_nextSibling;
        if (m_nextSibling)
            m_nextSibling->m_previousSibling = m_previousSibling;
        else
            p->m_lastChild = m_previousSibling;
        m_parent = m_previousSibling = m_nextSibling = nullptr;
    }
    // The layers of the objects below went before this one; one left over still leaves properly.
    while (m_firstChild)
        unlinkChild(m_firstChild);
    this->~RenderLayer();
    arena->free(sizeof(RenderLayer), this);
}

// A layer that passes is painted from its parent's overflow list, not from a z-index list. Being
// positioned, relatively positioned or translucent rules it out, because each of these gives it a
// place in the stacking order.
bool RenderLayer::qualifiesAsNormalFlowClip() const
{
    const RenderStyle* s = m_renderer->style();
    return s && m_renderer->clipsOverflow() && !isPositioned(m_renderer) && !isRelative(m_renderer)
        && s->opacity() >= 1;
}

// Auto counts as 0 here, so callers that must tell auto from an explicit 0 have to ask the style.
int RenderLayer::zIndex() const
{
    const RenderStyle* s = m_renderer->style();
    return s && !s->hasAutoZIndex() ? s->zIndex() : 0;
}

// Sets f on this layer too, not just on those above it. The walk ends at the first layer carrying
// a stop flag: from there up the mark is taken to be present already, or a pending recomputation
// will find it, so repeated marking stays cheap.
void RenderLayer::markAncestors(LayerFlag f, LayerFlag stopAt1, LayerFlag stopAt2)
{
    for (RenderLayer* layer = this; layer; layer = layer->m_parent) {
        if (layer->layerFlag(stopAt1) || layer->layerFlag(stopAt2))
            return;
        layer->setLayerFlag(f, true);
    }
}

// Starts with the given layer itself, so a layer that is a context invalidates its own lists. A
// null start, or a chain without a context, changes nothing.
void RenderLayer::dirtyStackingContextFrom(RenderLayer* start)
{
    for (RenderLayer* layer = start; layer; layer = layer->m_parent) {
        const RenderObject* r = layer->m_renderer;
        if (r->isCanvasObject() || (r->style() && !r->style()->hasAutoZIndex())) {
            layer->invalidateStackingLists();
            return;
        }
    }
}

void RenderLayer::linkChild(RenderLayer* child, RenderLayer* before)
{
    // A layer from under another parent can't serve as the insertion point, so the child is
    // appended at the end instead.
    if (before && before->m_parent != this)
        before = nullptr;
    child->m_parent = this;
    child->m_nextSibling = before;
    child->m_previousSibling = before ? before->m_previousSibling : m_lastChild;
    if (child->m_previousSibling)
        child->m_previousSibling->m_nextSibling = child;
    else
        m_firstChild = child;
    if (before)
        before->m_previousSibling = child;
    else
        m_lastChild = child;
    // The child appears in exactly one kind of list, so just that one is invalidated. This runs
    // after the links are set, as the search for the context climbs from this layer.
    if (child->layerFlag(NormalFlowClip))
        invalidateOverflowList();
    else
        dirtyStackingContextFrom(this);
    // The child's flags may still be dirty, and reading them unrefreshed could miss visible
    // content that the ancestors need to know of.
    child->refreshVisibilityFlags();
    if (child->hasVisibleContent() || child->hasVisibleDescendant())
        markAncestors(HasVisibleDescendant, DescendantVisibilityDirty, HasVisibleDescendant);
}

void RenderLayer::unlinkChild(RenderLayer* child)
{
    if (child->m_parent != this)
        return;
    if (child->m_previousSibling)
        child->m_previousSibling->m_nextSibling = child->m_nextSibling;
    else
        m_firstChild = child->m_nextSibling;
    if (child->m_nextSibling)
        child->m_nextSibling->m_previousSibling = child->m_previousSibling;
    else
        m_lastChild = child->m_previousSibling;
    if (child->layerFlag(NormalFlowClip))
        invalidateOverflowList();
    else
        dirtyStackingContextFrom(this);
    child->m_parent = child->m_previousSibling = child->m_nextSibling = nullptr;
    child->refreshVisibilityFlags();
    // Losing a visible child doesn't prove that nothing visible remains, since a sibling may still
    // be visible. The flag is therefore marked for recomputation, not cleared. A hidden child
    // can't have been the reason for it, so its removal needs no marking.
    if ((child->hasVisibleContent() || child->hasVisibleDescendant()) && hasVisibleDescendant()
        && !layerFlag(DescendantVisibilityDirty))
        markAncestors(DescendantVisibilityDirty, DescendantVisibilityDirty, DescendantVisibilityDirty);
}

void RenderLayer::attachToTree()
{
    RenderObject* parentObject = m_renderer->parent();
    // A layer already linked is left alone, so calling this twice does no harm.
    if (m_parent || !parentObject)
        return;
    RenderLayer* enclosing = parentObject->enclosingLayer();
    if (!enclosing)
        return;
    RenderLayer* before = parentObject->nextLayerAfter(enclosing, m_renderer, true);
    enclosing->linkChild(this, before);
    // Layers from below this renderer hung on the enclosing layer until now. They move under this
    // one, which must be linked before they arrive so that their visibility marks reach the
    // ancestors.
    for (RenderObject* child = m_renderer->firstChildRenderer(); child; child = child->nextSibling())
        child->moveSubtreeLayers(enclosing, this);
}

// Takes this layer out and hands its children to the parent in its place. The object is destroyed
// at the end if the renderer has an arena, so callers must not touch it afterwards.
void RenderLayer::dissolve()
{
    RenderLayer* parentLayer = m_parent;
    if (!parentLayer)
        return;
    // Read before unlinking, which resets the sibling pointers. Inserting each child before this
    // layer's old successor keeps tree order: with siblings A, this, B and children c and d, the
    // parent ends up with A, c, d, B.
    RenderLayer* next = m_nextSibling;
    parentLayer->unlinkChild(this);
    while (RenderLayer* child = m_firstChild) {
        unlinkChild(child);
        parentLayer->linkChild(child, next);
    }
    if (RenderArena* arena = m_renderer->renderArena())
        destroy(arena);
}

// The search begins at the parent, so a stacking context gets the context it is itself stacked in.
// The topmost layer gets null.
RenderLayer* RenderLayer::stackingRoot() const
{
    for (RenderLayer* layer = m_parent; layer; layer = layer->m_parent) {
        const RenderObject* r = layer->renderer();
        if (r->isCanvasObject() || (r->style() && !r->style()->hasAutoZIndex()))
            return layer;
    }
    return nullptr;
}

// The canvas ends the search even when it is not positioned, so absolutely positioned layers have
// something to be measured from.
RenderLayer* RenderLayer::positionedAncestorLayer() const
{
    for (RenderLayer* layer = m_parent; layer; layer = layer->m_parent) {
        const RenderObject* r = layer->renderer();
        if (r->isCanvasObject() || isPositioned(r) || isRelative(r))
            return layer;
    }
    return nullptr;
}

RenderLayer* RenderLayer::translucentAncestor() const
{
    for (RenderLayer* layer = m_parent; layer; layer = layer->m_parent) {
        if (layer->renderer()->style() && layer->renderer()->style()->opacity() != 1)
            return layer;
    }
    return nullptr;
}

bool RenderLayer::isTranslucent() const
{
    return m_renderer->style() && m_renderer->style()->opacity() < 1;
}

// The vectors are emptied but kept for reuse. Clearing and marking dirty belong together:
// rebuildStackingLists() appends to what it finds, so a dirty list with old entries would gain
// duplicates.
void RenderLayer::invalidateStackingLists()
{
    if (m_positiveList)
        m_positiveList->clear();
    if (m_negativeList)
        m_negativeList->clear();
    setLayerFlag(StackingListsDirty, true);
}

void RenderLayer::invalidateOverflowList()
{
    if (m_overflowList)
        m_overflowList->clear();
    setLayerFlag(OverflowListDirty, true);
}

// Adds this layer to the lists of the context being rebuilt. The vectors are passed by reference
// to their pointers so that one is allocated only when a first entry turns up.
void RenderLayer::gatherIntoStackingLists(QVector<RenderLayer*>*& positive, QVector<RenderLayer*>*& negative)
{
    refreshVisibilityFlags();
    const bool context = m_renderer->isCanvasObject() || (m_renderer->style() && !m_renderer->style()->hasAutoZIndex());
    // A context with hidden content of its own still goes in when something below it is visible,
    // because its descendants are reachable through it alone. A normal-flow clip is left out, yet
    // its descendants may still be gathered below.
    if (!layerFlag(NormalFlowClip) && (hasVisibleContent() || (hasVisibleDescendant() && context))) {
        // Auto and 0 both land in the positive list; a z-index of -1 goes to the negative one.
        QVector<RenderLayer*>*& list = zIndex() < 0 ? negative : positive;
        if (!list)
            list = new QVector<RenderLayer*>;
        list->append(this);
    }
    // Layers below a non-context belong to the same surrounding context, so the recursion passes
    // through it. It stops at a context, which keeps lists of its own.
    if (hasVisibleDescendant() && !context) {
        for (RenderLayer* child = m_firstChild; child; child = child->m_nextSibling)
            child->gatherIntoStackingLists(positive, negative);
    }
}

void RenderLayer::rebuildStackingLists()
{
    const bool context = m_renderer->isCanvasObject() || (m_renderer->style() && !m_renderer->style()->hasAutoZIndex());
    if (!context || !layerFlag(StackingListsDirty))
        return;
    for (RenderLayer* child = m_firstChild; child; child = child->m_nextSibling)
        child->gatherIntoStackingLists(m_positiveList, m_negativeList);
    if (m_negativeList)
        sortByZIndex(*m_negativeList, 0, m_negativeList->size());
    if (m_positiveList)
        sortByZIndex(*m_positiveList, 0, m_positiveList->size());
    setLayerFlag(StackingListsDirty, false);
}

// Sorts the half-open range from start to end by z-index, keeping equal entries in the tree order
// in which they were gathered, since that order decides which of them is painted on top.
void RenderLayer::sortByZIndex(QVector<RenderLayer*>& list, int start, int end)
{
    if (end - start < 7) {
        // Adjacent swaps only on a strictly smaller z-index keep equal entries in tree order.
        for (bool swapped = true; swapped;) {
            swapped = false;
            for (int i = start; i + 1 < end; ++i) {
                if (list.at(i + 1)->zIndex() < list.at(i)->zIndex()) {
                    std::swap(list[i], list[i + 1]);
                    swapped = true;
                }
            }
        }
        return;
    }
    // Ten entries split into 0 to 4 and 5 to 9; each half has fewer than seven and goes through
    // the swapping loop above.
    const int middle = start + (end - start) / 2;
    sortByZIndex(list, start, middle);
    sortByZIndex(list, middle, end);
    // Both halves are sorted, so if the first entry on the right is not smaller than the last on
    // the left, the range is in order and needs no merge.
    if (!(list.at(middle)->zIndex() < list.at(middle - 1)->zIndex()))
        return;
    QVector<RenderLayer*> merged;
    merged.reserve(end - start);
    int left = start;
    int right = middle;
    while (left < middle || right < end) {
        // On a tie the left entry is taken, which keeps the merge stable.
        if (left < middle && (right >= end || !(list.at(right)->zIndex() < list.at(left)->zIndex())))
            merged.append(list.at(left++));
        else
            merged.append(list.at(right++));
    }
    for (int i = 0; i < merged.size(); ++i)
        list[start + i] = merged.at(i);
}

// Collects direct children only, in tree order. Like the stacking lists it appends, relying on
// invalidateOverflowList() having emptied the vector when it set the flag.
void RenderLayer::rebuildOverflowList()
{
    if (!layerFlag(OverflowListDirty))
        return;
    for (RenderLayer* child = m_firstChild; child; child = child->m_nextSibling) {
        if (!child->layerFlag(NormalFlowClip))
            continue;
        if (!m_overflowList)
            m_overflowList = new QVector<RenderLayer*>;
        m_overflowList->append(child);
    }
    setLayerFlag(OverflowListDirty, false);
}

// Brings both cached visibility answers up to date; a clean flag costs nothing. Descendants means
// child layers, while content means the objects that paint into this layer.
void RenderLayer::refreshVisibilityFlags()
{
    if (layerFlag(DescendantVisibilityDirty)) {
        setLayerFlag(HasVisibleDescendant, false);
        for (RenderLayer* child = m_firstChild; child; child = child->m_nextSibling) {
            child->refreshVisibilityFlags();
            if (child->hasVisibleContent() || child->hasVisibleDescendant()) {
                setLayerFlag(HasVisibleDescendant, true);
                // One visible child is enough. Later children may stay dirty until they are asked
                // themselves, which is why gathering refreshes each layer first.
                break;
            }
        }
        setLayerFlag(DescendantVisibilityDirty, false);
    }
    if (layerFlag(ContentVisibilityDirty)) {
        if (isVisible(m_renderer)) {
            setLayerFlag(HasVisibleContent, true);
        } else {
            setLayerFlag(HasVisibleContent, false);
            // Objects painted in this layer count; those with a layer of their own do not.
            RenderObject* o = m_renderer->firstChildRenderer();
            while (o) {
                // An object with its own layer is skipped together with everything below it; the
                // walk goes on with its next sibling.
                if (!o->ownLayer()) {
                    if (isVisible(o)) {
                        setLayerFlag(HasVisibleContent, true);
                        break;
                    }
                    if (RenderObject* child = o->firstChildRenderer()) {
                        o = child;
                        continue;
                    }
                }
                // Climbs until some ancestor has a next sibling, and ends the walk on coming back
                // to this layer's renderer, so that objects outside the subtree are never visited.
                while (o && o != m_renderer && !o->nextSibling())
                    o = o->parent();
                if (!o || o == m_renderer)
                    break;
                o = o->nextSibling();
            }
        }
        setLayerFlag(ContentVisibilityDirty, false);
    }
}

void RenderLayer::setContentVisible(bool visible)
{
    if (hasVisibleContent() == visible && !layerFlag(ContentVisibilityDirty))
        return;
    setLayerFlag(HasVisibleContent, visible);
    setLayerFlag(ContentVisibilityDirty, false);
    // Layers with nothing visible are left out of the stacking lists, so one that becomes visible
    // has to be gathered anew.
    if (visible && !layerFlag(NormalFlowClip))
        dirtyStackingContextFrom(m_parent);
    // The parent needs telling only if its answer may change. Becoming visible settles it as true
    // at once; becoming hidden requires a recount over the siblings.
    if (m_parent && !m_parent->layerFlag(DescendantVisibilityDirty) && m_parent->hasVisibleDescendant() != visible) {
        if (!visible)
            m_parent->markAncestors(DescendantVisibilityDirty, DescendantVisibilityDirty, DescendantVisibilityDirty);
        else
            m_parent->markAncestors(HasVisibleDescendant, DescendantVisibilityDirty, HasVisibleDescendant);
    }
}

void RenderLayer::noteChildVisibility(bool visible)
{
    if (hasVisibleDescendant() == visible || layerFlag(DescendantVisibilityDirty))
        return;
    if (!visible)
        markAncestors(DescendantVisibilityDirty, DescendantVisibilityDirty, DescendantVisibilityDirty);
    else
        markAncestors(HasVisibleDescendant, DescendantVisibilityDirty, HasVisibleDescendant);
}

void RenderLayer::invalidateContentVisibility()
{
    setLayerFlag(ContentVisibilityDirty, true);
    if (m_parent)
        m_parent->markAncestors(DescendantVisibilityDirty, DescendantVisibilityDirty, DescendantVisibilityDirty);
}

void RenderLayer::invalidateDescendantVisibility()
{
    markAncestors(DescendantVisibilityDirty, DescendantVisibilityDirty, DescendantVisibilityDirty);
}

// Sets the position relative to the parent layer, or to the nearest positioned ancestor layer for
// a positioned object, with that layer's scrolling taken off.
void RenderLayer::placeInParent()
{
    if (m_renderer->isCanvasObject())
        return;
    int x = m_renderer->xPosition();
    int y = m_renderer->yPosition() - m_renderer->cellExtraTop();
    const bool positioned = isPositioned(m_renderer);
    if (!positioned) {
        // Positions are relative to the parent object, so those of the ancestors without a layer
        // are added until one with a layer is reached.
        for (RenderObject* a = m_renderer->parent(); a; a = a->parent()) {
            if (a->ownLayer()) {
                // A cell's layer starts above its box by its extra top, as subtracted for the
                // layer's own y above, so a child adds that amount back. For example, y 10 inside
                // a plain object at y 20, in a cell with an extra top of 5, gives 35.
                y += a->cellExtraTop();
                break;
            }
            x += a->xPosition();
            y += a->yPosition();
        }
    }
    if (isRelative(m_renderer) && m_renderer->isBoxObject()) {
        const QPoint shift = static_cast<const RenderBox*>(m_renderer)->relativeOffset();
        x += shift.x();
        y += shift.y();
    }
    if (positioned) {
        if (const RenderLayer* ancestor = positionedAncestorLayer()) {
            x -= ancestor->scrollX();
            y -= ancestor->scrollY();
            // If the positioned ancestor is an inline, its coordinates alone don't say where its
            // line boxes begin, so the shift is added here.
            ancestor->inlineContainerShift(m_renderer, x, y);
        }
    } else if (m_parent) {
        x -= m_parent->scrollX();
        y -= m_parent->scrollY();
    }
    m_x = x;
    m_y = y;
}

// Adds to x and y for an absolutely positioned object inside a relatively positioned inline; for
// any other pair both stay as they were.
void RenderLayer::inlineContainerShift(const RenderObject* object, int& x, int& y) const
{
    const RenderStyle* s = object ? object->style() : nullptr;
    if (!s || s->position() != RenderStyle::AbsolutePosition || !m_renderer->isInlineFlowObject()
        || !m_renderer->flag(RenderObject::IsRelativelyPositioned))
        return;
    const auto* inlineFlow = static_cast<const RenderFlow*>(m_renderer);
    const bool rtl = inlineFlow->style() && inlineFlow->style()->rightToLeft();
    // The inline's start edge is on its first line box, or on its last in right-to-left text. An
    // inline without line boxes falls back on its static position.
    const InlineFlowBox* reference = rtl ? inlineFlow->lastLineBox() : inlineFlow->firstLineBox();
    int referenceX = inlineFlow->staticLeft();
    int referenceY = inlineFlow->staticTop();
    if (reference) {
        referenceX = reference->x();
        referenceY = reference->y();
    }
    if (!s->left().isAuto() || !s->right().isAuto()) {
        x += referenceX;
    } else {
        // With left and right both auto, an object that was inline by its original display keeps
        // its x. Others are moved to the inline's start less the containing block's left border
        // and padding: a reference of 40 with border 2 and padding 8 adds 30.
        const int display = s->originalDisplay();
        if (display != RenderStyle::Inline && display != RenderStyle::InlineBlock
            && display != RenderStyle::InlineTable) {
            const RenderObject* cb = object->containingBlock();
            x += referenceX - (cb ? cb->borderLeftWidth() + cb->paddingLeft() : 0);
        }
    }
    if (!s->top().isAuto() || !s->bottom().isAuto())
        y += referenceY;
}

// Adds to x and y, so callers start them at zero for a plain offset. The recursion follows the
// chain that positioning uses, which for an absolute layer can pass over the ancestor; it then
// runs on to the topmost layer.
void RenderLayer::accumulateOffsetTo(const RenderLayer* ancestor, int& x, int& y) const
{
    if (this == ancestor)
        return;
    if (m_renderer->style() && m_renderer->style()->position() == RenderStyle::FixedPosition) {
        int ax = 0;
        int ay = 0;
        m_renderer->locateInDocument(ax, ay, true);
        x += ax;
        y += ay;
        return;
    }
    const RenderLayer* from = m_parent;
    if (m_renderer->style() && m_renderer->style()->position() == RenderStyle::AbsolutePosition)
        from = positionedAncestorLayer();
    // The topmost layer contributes nothing, not even its own position.
    if (!from)
        return;
    from->accumulateOffsetTo(ancestor, x, y);
    x += m_x;
    y += m_y;
}

// Yields in one pass from the top down what accumulateOffsetTo() gives for each layer on the way,
// without walking the chain again for each. Both vectors run from the topmost layer to this one
// with matching indices.
void RenderLayer::ancestryWithOffsets(
    const RenderLayer* ancestor, QVector<const RenderLayer*>& layers, QVector<QPoint>& offsets) const
{
    layers.clear();
    for (const RenderLayer* layer = this; layer; layer = layer->m_parent)
        layers.append(layer);
    std::reverse(layers.begin(), layers.end());
    offsets.resize(layers.size());
    // The nearest layer so far that an absolutely positioned one below would continue from.
    int anchor = -1;
    for (int i = 0; i < layers.size(); ++i) {
        const RenderLayer* layer = layers[i];
        const RenderObject* r = layer->m_renderer;
        const int position = r->style() ? r->style()->position() : RenderStyle::StaticPosition;
        QPoint offset;
        if (layer == ancestor) {
            // Nothing from here up.
        } else if (position == RenderStyle::FixedPosition) {
            int ax = 0;
            int ay = 0;
            r->locateInDocument(ax, ay, true);
            offset = QPoint(ax, ay);
        } else {
            // With a relative layer at (10, 20), a static one inside at (5, 5) and an absolute one
            // in that at (3, 3), the last continues from the relative layer and gets (13, 23), not
            // (18, 28).
            const int from = position == RenderStyle::AbsolutePosition ? anchor : i - 1;
            if (from >= 0)
                offset = offsets[from] + QPoint(layer->m_x, layer->m_y);
        }
        offsets[i] = offset;
        // Updated after the layer's own offset is stored, because a layer can't be its own anchor.
        if (r->isCanvasObject() || isPositioned(r) || isRelative(r))
            anchor = i;
    }
}

int RenderLayer::extentWidth() const
{
    int width = m_renderer->boxWidth();
    // Overflow counts only where it is not clipped. The same holds for the height below, which
    // also includes a cell's extra space: a box of 50 with extras of 10 and 15 is 75 high.
    if (!m_renderer->clipsOverflow())
        width = qMax(width, m_renderer->overflowExtentWidth());
    return width;
}

int RenderLayer::extentHeight() const
{
    int height = m_renderer->boxHeight() + m_renderer->cellExtraTop() + m_renderer->cellExtraBottom();
    if (!m_renderer->clipsOverflow())
        height = qMax(height, m_renderer->overflowExtentHeight());
    return height;
}

// The clipping is derived from the topmost layer down, starting with the part of the document in
// view. Without a canvas the result is empty, and callers rely on that to skip the canvas.
QRect RenderLayer::visibleRepaintRect() const
{
    const RenderCanvas* root = m_renderer->rootObject();
    if (!root)
        return QRect();
    const RenderLayer* top = this;
    while (top->m_parent)
        top = top->m_parent;
    QRect bounds;
    QRect backgroundClip;
    QRect foregroundClip;
    deriveClipRects(top, root->visibleDocumentRect(), bounds, backgroundClip, foregroundClip);
    return backgroundClip & bounds;
}

void RenderLayer::removeScrollShift(int& x, int& y) const
{
    x -= scrollX();
    y -= scrollY();
}

void RenderLayer::addScrollShift(int& x, int& y) const
{
    x += scrollX();
    y += scrollY();
}

void RenderLayer::refreshPositionsAfterLayout(bool fullRepaint, bool checkRepaint)
{
    // A full repaint covers the layers below as well, so the cleared checkRepaint is handed down
    // and none of them asks for its area again.
    if (fullRepaint) {
        m_renderer->invalidateDisplay(1);
        checkRepaint = false;
    }
    placeInParent();
    refreshVisibilityFlags();
    if (hasVisibleContent() && checkRepaint && layerFlag(RepaintPending)) {
        const QRect area = visibleRepaintRect();
        // The area stored when the repaint was scheduled is compared with the one after layout, so
        // a layer that neither moved nor changed size asks for nothing more.
        if (area != m_repaintRect && !area.isEmpty()) {
            m_renderer->rootObject()->invalidateArea(area.x(), area.y(), area.width(), area.height(), 1, false);
            m_repaintRect = area;
        }
    }
    // Cleared whether or not anything was repainted; otherwise the next scheduleRepaintOfTree()
    // with markPending would return early.
    setLayerFlag(RepaintPending, false);
    for (RenderLayer* child = m_firstChild; child; child = child->m_nextSibling)
        child->refreshPositionsAfterLayout(false, checkRepaint);
    if (m_marquee)
        m_marquee->afterLayout();
}

void RenderLayer::scheduleRepaintOfTree(int urgency, bool markPending)
{
    // A pending layer has already passed the request to its children, so the whole subtree can be
    // skipped.
    if (markPending && layerFlag(RepaintPending))
        return;
    for (RenderLayer* child = m_firstChild; child; child = child->m_nextSibling)
        child->scheduleRepaintOfTree(urgency, markPending);
    RenderCanvas* root = m_renderer->rootObject();
    const QRect area = visibleRepaintRect();
    m_repaintRect = area;
    if (!area.isEmpty())
        root->invalidateArea(area.x(), area.y(), area.width(), area.height(), urgency > 1 ? 3 : 1, false);
    if (markPending)
        setLayerFlag(RepaintPending, true);
}

void RenderLayer::applyStyle()
{
    // This is the context above the layer, not the layer itself: its lists are the ones that hold
    // this layer.
    RenderLayer* context = stackingRoot();
    const RenderStyle* s = m_renderer->style();
    const bool isContext = m_renderer->isCanvasObject() || (s && !s->hasAutoZIndex());
    if (!isContext) {
        delete m_positiveList;
        delete m_negativeList;
        m_positiveList = m_negativeList = nullptr;
    }
    // Gaining or losing context status moves the layers below between this layer's lists and the
    // outer ones. The test has to come before the flag is overwritten.
    if (isContext != layerFlag(StackingContext) && context)
        context->invalidateStackingLists();
    setLayerFlag(StackingContext, isContext);

    const bool qualifies = s && m_renderer->clipsOverflow() && !isPositioned(m_renderer) && !isRelative(m_renderer);
    const bool clip = qualifies && s->opacity() >= 1;
    // The layer changes over between its parent's overflow list and the outer stacking lists, so
    // both are invalidated; refreshing just one would have it listed twice or not at all.
    if (clip != layerFlag(NormalFlowClip)) {
        setLayerFlag(NormalFlowClip, clip);
        if (m_parent)
            m_parent->invalidateOverflowList();
        if (context)
            context->invalidateStackingLists();
    }
    if (s && m_renderer->clipsOverflow() && s->overflowX() == RenderStyle::OverflowMarquee
        && s->marquee().behaviour != Marquee::NoBehaviour) {
        // An existing marquee is kept and given the new style, so a style change doesn't replace
        // the object.
        if (!m_marquee)
            m_marquee = new Marquee(this);
        m_marquee->takeStyle();
    } else {
        delete m_marquee;
        m_marquee = nullptr;
    }
}

void RenderLayer::haltMarquees()
{
    if (m_marquee)
        m_marquee->halt();
    for (RenderLayer* child = m_firstChild; child; child = child->m_nextSibling)
        child->haltMarquees();
}

int RenderLayer::scrollWidth() const
{
    // A stored width of zero counts as not set, and the extent of the overflow is used instead. An
    // extent reaching to 300 with a left edge at -20 gives 320. The height works the same way.
    return m_scrollWidth ? m_scrollWidth : m_renderer->overflowExtentWidth() - m_renderer->overflowExtentLeft();
}

int RenderLayer::scrollHeight() const
{
    return m_scrollHeight ? m_scrollHeight : m_renderer->overflowExtentHeight() - m_renderer->overflowExtentTop();
}

} // namespace orvel
