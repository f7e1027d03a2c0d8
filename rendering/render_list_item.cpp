#include "rendering/render_list_item.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "rendering/line_breaker.h"
#include "rendering/numbering.h"
#include "rendering/render_arena.h"
#include "rendering/render_list_marker.h"
#include "style/render_style.h"

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderListItem);

namespace {

bool needsMarker(const RenderStyle* style)
{
    return style && (style->listStyleImage() || style->listStyleType() != Numbering::NoListStyle);
}

// An anonymous block made by the tree (its node is the document) keeps a marker put into it.
bool isAnonymousBlockBox(const RenderObject* o)
{
    return o && o->isAnonymous() && o->style() && o->style()->display() == RenderStyle::Block && o->node()
        && o->node()->isDocumentNode();
}

bool isListElementTag(quint16 tag)
{
    return tag == DOM::ID_UL || tag == DOM::ID_OL || tag == DOM::ID_DIR || tag == DOM::ID_MENU;
}

} // namespace

RenderListItem::RenderListItem(DOM::NodeImpl* node)
    : RenderBlock(node)
{
    setFlag(IsInlineLevel, false);
}

RenderListItem::~RenderListItem()
{
    if (m_markerObject && m_markerObject->ownerItem() == this)
        m_markerObject->forgetOwner();
}

void RenderListItem::setStyle(RenderStyle* newStyle)
{
    RenderBlock::setStyle(newStyle);
    setFlag(IsInlineLevel, false);
    RenderArena* arena = renderArena();
    if (!style() || !arena)
        return;
    RenderStyle* markerStyle = markerStyleOfSibling();
    if (markerStyle) {
        markerStyle->ref();
    } else {
        markerStyle = new RenderStyle();
        markerStyle->inheritFrom(style());
        markerStyle->ref();
    }
    if (!needsMarker(markerStyle)) {
        if (m_markerObject) {
            RenderListMarker* marker = m_markerObject;
            m_markerObject = nullptr;
            m_markerUnplaced = false;
            marker->detach();
        }
    } else if (!m_markerObject) {
        DOM::NodeImpl* markerNode = isAnonymous() ? nullptr : node();
        m_markerObject = new (arena) RenderListMarker(markerNode ? markerNode : document(), this);
        m_markerObject->setFlag(IsAnonymousObject, true);
        m_markerObject->setStyle(markerStyle);
        m_markerUnplaced = true;
    } else {
        m_markerObject->setStyle(markerStyle);
    }
    markerStyle->deref();
}

RenderStyle* RenderListItem::markerStyleOfSibling() const
{
    // The items of a list follow one another with little more than white space between them; an item further back is
    // not looked for.
    constexpr int searched = 3;
    const DOM::NodeImpl* own = isAnonymous() ? nullptr : node();
    int steps = 0;
    for (const DOM::NodeImpl* n = own ? own->previousSibling() : nullptr; n && steps < searched;
         n = n->previousSibling(), ++steps) {
        const RenderObject* r = n->renderer();
        if (!r || r->isTextObject())
            continue;
        if (!r->isListItemObject())
            return nullptr;
        // The sibling made its marker's style from the style it holds, when it took that style.
        const RenderListMarker* marker = static_cast<const RenderListItem*>(r)->markerObject();
        const RenderStyle* siblingStyle = r->style();
        if (!marker || !marker->style() || !siblingStyle || !siblingStyle->inheritsIdenticallyTo(*style()))
            return nullptr;
        return marker->style();
    }
    return nullptr;
}

void RenderListItem::computeMinMaxWidths()
{
    // Placing the marker recomputes stale widths, which comes back here.
    if (!m_placingMarker)
        placeMarker();
    if (!flag(WidthBoundsValid))
        RenderBlock::computeMinMaxWidths();
}

void RenderListItem::settleUnmeasuredWidthBounds()
{
    // The marker is seated before layout all the same, where the walk can take the marks its move
    // leaves; its own bounds are what line layout gives it.
    if (!m_placingMarker)
        placeMarker();
}

void RenderListItem::layout()
{
    placeMarker();
    RenderBlock::layout();
}

void RenderListItem::detach()
{
    if (m_markerObject && m_markerUnplaced) {
        RenderListMarker* marker = m_markerObject;
        m_markerObject = nullptr;
        marker->detach();
    }
    RenderBlock::detach();
}

void RenderListItem::placeMarker()
{
    RenderListMarker* marker = m_markerObject;
    if (!marker)
        return;
    RenderObject* holder = findMarkerHolder(this);
    RenderObject* current = marker->parent();
    if (!holder) {
        if (current && (isAnonymousBlockBox(current) || current == this))
            holder = current;
        else
            holder = this;
    }
    const bool moved = holder != current;
    if (moved) {
        if (current) {
            current->removeChild(marker);
            // The marker was put in a block of its own before the item's first block arrived;
            // left empty, that block would stand above the content the page parsed at once has.
            RenderObject* emptied
                = current != this && isAnonymousBlockBox(current) && !current->firstChildRenderer() ? current : nullptr;
            if (emptied && emptied->parent() && emptied != holder) {
                emptied->parent()->removeChild(emptied);
                emptied->detach();
            }
        }
        RenderObject* before = holder->firstChildRenderer();
        while (before && before->isListMarkerObject())
            before = before->nextSibling();
        holder->addChild(marker, before);
    }
    m_markerUnplaced = false;
    const bool markerKept = marker->flag(WidthBoundsValid);
    if (!markerKept)
        marker->computeMinMaxWidths();
    // Bounds measured since anything below last changed, from lengths no layout moves, with the
    // marker where it was, would come out the same: the walk over the content is saved. Bounds
    // that nothing reads need a walk only for the marks a move left.
    const bool read = !flag(WidthBoundsUnmeasured);
    if (!moved && !flag(DescendantWidthBoundsStale)
        && (!read || (markerKept && flag(WidthBoundsValid) && !blockFlag(WidthBoundsFollowLayout))))
        return;
    m_placingMarker = true;
    recomputeWidthBounds(read);
    m_placingMarker = false;
}

RenderBlock* RenderListItem::findMarkerHolder(RenderObject* block) const
{
    if (!block || !block->isBlockObject())
        return nullptr;
    for (RenderObject* child = block->firstChildRenderer(); child; child = child->nextSibling()) {
        if (child == m_markerObject)
            continue;
        if (child->isInlineLevel()) {
            if (!child->isInlineFlowObject() || hasInlineContentFrom(block, child))
                return static_cast<RenderBlock*>(block);
            // An inline flow with nothing after it ends the search here: no line shows it.
            return nullptr;
        }
        if (child->flag(IsFloatingBox) || child->flag(IsOutOfFlowPositioned))
            continue;
        if (child->isTableObject() || !child->isBlockObject())
            return nullptr;
        if (block->isListItemObject() && child->style() && child->style()->quirksDocument() && !child->isAnonymous()
            && isListElementTag(child->elementTagId()))
            return nullptr;
        if (RenderBlock* found = findMarkerHolder(child))
            return found;
    }
    return nullptr;
}

} // namespace orvel
