/*
 * Lays out, measures and paints groups of SVG renderers, with variants that take a transform from
 * their element or hide their content. Layout refreshes the local transform first and then lays
 * out the children, marking them all only when the container itself was due. Painting runs under
 * that transform and the clip path, with the painter's state saved around it. Bounding boxes are
 * gathered from the bottom up, each child's box passing through the child's own transform before
 * it joins the union. The free functions for linking and clipping serve other SVG renderers too.
 */
#include "svg/render_svg_container.h"

#include "core/document_impl.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/svg_repaint.h"
#include "svg/svg_resource.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_uri_reference.h"

#include <QPainter>

namespace Virel {

ORVEL_ARENA_CLASS_FITS(RenderSVGContainer);
ORVEL_ARENA_CLASS_FITS(RenderSVGTransformableContainer);
ORVEL_ARENA_CLASS_FITS(RenderSVGHiddenContainer);

namespace {

// Values outside the signed 16-bit range stop at its ends: 40000 gives 32767.
int saturate16(int value)
{
    return qBound(-32768, value, 32767);
}

} // namespace

void linkSVGChild(orvel::RenderContainer* parent, orvel::RenderObject* child, orvel::RenderObject* before)
{
    if (!parent || !child)
        return;
    parent->linkChildBefore(child, before);
    // The insertion is finished only for a child that has a parent once the linking is done.
    if (child->parent())
        child->finishInsertion();
}

void clipRenderer(orvel::RenderObject* renderer, QPainter* painter, const FloatRect& boundingBox)
{
    const orvel::RenderStyle* style = renderer ? renderer->style() : nullptr;
    if (!style || !painter || style->svgStyle().clipPath.isEmpty())
        return;
    DOM::DocumentImpl* document = renderer->document();
    const DOM::DOMString id = SVGURIReference::fragmentTarget(DOM::DOMString(style->svgStyle().clipPath), document);
    SVGResourceClipper* clipper = SVGResourceClipper::clipperById(document, id);
    if (!clipper)
        return;
    DOM::NodeImpl* node = renderer->node();
    // The order of the checks matters: each cast holds only once the kind test before it has
    // passed. This runs at every call, so each paint with a clip path hands the element to the
    // clipper again.
    if (node && node->isSVGElement() && static_cast<SVGElement*>(node)->isStyledKind())
        clipper->addClient(static_cast<SVGStyledElement*>(static_cast<SVGElement*>(node)));
    clipper->applyClip(painter, boundingBox);
}

RenderSVGContainer::RenderSVGContainer(DOM::NodeImpl* node)
    : orvel::RenderContainer(node)
{
}

void RenderSVGContainer::addChild(orvel::RenderObject* child, orvel::RenderObject* before)
{
    linkSVGChild(this, child, before);
}

void RenderSVGContainer::takeOverChild(orvel::RenderObject* child)
{
    if (!child)
        return;
    // The walk starts at this container, so it catches the container itself as well as its
    // ancestors. Linking one of them here would close a loop in the tree, and walks up through
    // parent() would not end.
    for (const orvel::RenderObject* up = this; up; up = up->parent()) {
        if (up == child)
            return;
    }
    if (orvel::RenderObject* from = child->parent())
        from->removeChild(child);
    addChild(child);
}

bool RenderSVGContainer::removeChild(orvel::RenderObject* child)
{
    if (!child)
        return false;
    // Done while the child is still linked, because its place in the document is worked out
    // through its ancestors.
    repaintLeavingChild(child);
    child->leaveFloatAndPositionedLists();
    detachChildLink(child);
    return false;
}

QRectF RenderSVGContainer::localBoundingRect(bool withStroke) const
{
    QRectF united;
    for (orvel::RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        QRectF box = child->localBoundingRect(withStroke);
        // Hidden containers and empty shapes answer a null box and add nothing to the union.
        if (box.isNull())
            continue;
        if (child->isSVGContainerObject())
            box = static_cast<RenderSVGContainer*>(child)->viewportTransform().transformRect(box);
        // The viewport map above comes first, as it is the inner one. A box from 0 to 10 under a
        // translation of 5 joins the union as 5 to 15.
        box = child->ownTransform().transformRect(box);
        united = united.isNull() ? box : united.united(box);
    }
    return united;
}

void RenderSVGContainer::invalidateDisplay(int kind)
{
    repaintSVGRenderer(this, kind);
}

int RenderSVGContainer::lineHeight(bool) const
{
    return saturate16(m_height + marginTop() + marginBottom());
}

int RenderSVGContainer::baselinePosition(bool) const
{
    return saturate16(m_height + marginTop() + marginBottom());
}

void RenderSVGContainer::applyLocalTransformToPainter(orvel::PaintInfo& info) const
{
    if (info.painter && !m_localTransform.isIdentity())
        info.painter->setWorldTransform(QTransform(m_localTransform.qmatrix()), true);
}

void RenderSVGContainer::paint(orvel::PaintInfo& info, int, int)
{
    if (!m_drawsContents || !info.painter || !firstChild())
        return;
    info.painter->save();
    applyLocalTransformToPainter(info);
    // The box is in the container's own coordinates, so the clip is set only after the transform
    // is on the painter.
    clipRenderer(this, info.painter, FloatRect(localBoundingRect(true)));
    for (orvel::RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        // A copy for each child, so that what one changes in its paint info does not reach the
        // next.
        orvel::PaintInfo childInfo(info);
        child->paint(childInfo, 0, 0);
    }
    info.painter->restore();
}

void RenderSVGContainer::layoutChildren(bool markAll)
{
    for (orvel::RenderObject* child = firstChild(); child; child = child->nextSibling()) {
        // Text is left out of the general marking and is laid out only when it carries a mark of
        // its own.
        if (markAll && !child->isSVGTextObject())
            child->markNeedsLayout(true, false);
        if (child->needsLayout())
            child->layout();
    }
}

void RenderSVGContainer::layout()
{
    // Only a layout of the container itself (its transform, its style, its viewport above it) can
    // change what its children are measured against; a layout that comes for a child marked on
    // its own, as one appended while a large drawing parses, lays out just the children marked.
    const bool own = flag(SelfLayoutPending);
    refreshLocalTransform();
    layoutChildren(own);
    computeSizeFromStyle();
    markNeedsLayout(false);
}

void RenderSVGContainer::computeSizeFromStyle()
{
    const orvel::RenderStyle* s = style();
    // Reset first, so a missing style, or a length neither fixed nor a percentage, leaves 0.
    m_width = 0;
    m_height = 0;
    if (!s)
        return;
    const orvel::Length width = s->width();
    // Negative fixed sizes become 0. The percentage product is formed in 64 bits because it can
    // pass the int range; a value of 6400 against a block 800 wide gives 800 * 6400 / 12800 = 400.
    if (width.isFixed())
        m_width = qMax(0, width.value());
    else if (width.isPercent())
        m_width = int(qint64(blockContainerWidth()) * width.value() / 12800);
    const orvel::Length height = s->height();
    if (height.isFixed())
        m_height = qMax(0, height.value());
    else if (height.isPercent())
        m_height = int(qint64(blockContainerHeight()) * height.value() / 12800);
}

RenderSVGTransformableContainer::RenderSVGTransformableContainer(DOM::NodeImpl* node)
    : RenderSVGContainer(node)
{
}

bool RenderSVGTransformableContainer::refreshLocalTransform()
{
    DOM::NodeImpl* n = node();
    if (!n || !n->isSVGElement() || !static_cast<SVGElement*>(n)->isTransformableKind())
        return false;
    const AffineMatrix matrix
        = static_cast<SVGStyledTransformableElement*>(static_cast<SVGElement*>(n))->ownTransform();
    // An equal matrix is not stored again, so true means the transform really changed.
    if (matrix == ownTransform())
        return false;
    setLocalTransform(matrix);
    return true;
}

RenderSVGHiddenContainer::RenderSVGHiddenContainer(DOM::NodeImpl* node)
    : RenderSVGContainer(node)
{
    setDrawsContents(false);
}

void RenderSVGHiddenContainer::layout()
{
    // No transform or size is worked out here, so the width and height keep their initial 0.
    layoutChildren(needsLayout() && flag(SelfLayoutPending));
    markNeedsLayout(false);
}

} // namespace Virel
