#include "svg/render_svg_text.h"

#include "css/svg_css_value_impl.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/svg_inline_boxes.h"
#include "svg/svg_repaint.h"
#include "svg/svg_text_positioning_element.h"

#include <limits>

namespace Virel {

namespace {

// The first value of a position list in user units, truncated; 0 for an empty list.
int firstPosition(const SVGTextPositioningElement::LengthListRef& list)
{
    if (!list || !list->itemCount())
        return 0;
    return saturatedInt(list->valueAt(0).value());
}

bool hasStroke(const orvel::RenderStyle* style)
{
    const DOM::SVGPaintImpl* paint = style ? style->svgStyle().strokePaint : nullptr;
    return paint && paint->paintType() != DOM::SVGPaintImpl::SVG_PAINTTYPE_NONE;
}

} // namespace

// The block.

RenderSVGBlock::RenderSVGBlock(DOM::NodeImpl* node)
    : orvel::RenderBlock(node)
{
}

void RenderSVGBlock::setStyle(orvel::RenderStyle* style)
{
    if (!style) {
        orvel::RenderBlock::setStyle(style);
        return;
    }
    orvel::RenderStyle* applied = style;
    const int display = style->display();
    if (display == orvel::RenderStyle::DisplayNone) {
        setInlineContent(false);
    } else if (display == orvel::RenderStyle::Inline || display == orvel::RenderStyle::InlineBlock
        || display == orvel::RenderStyle::InlineTable) {
        applied = new orvel::RenderStyle();
        applied->inheritFrom(style);
        applied->setDisplay(orvel::RenderStyle::Block);
        // The text's own SVG values that are not inherited stay: its baseline alignment and
        // shift, and its clip path.
        const SVGStyleBlock& own = style->svgStyle();
        SVGStyleBlock& svg = applied->accessSvgStyle();
        svg.nonInheritedFlags = own.nonInheritedFlags;
        svg.setBaselineShiftValue(own.baselineShiftValue);
        svg.clipPath = own.clipPath;
        svg.mask = own.mask;
        svg.filter = own.filter;
    } else if (style->isFloating() || style->isPositioned()) {
        // The box stays in its SVG parent: a float or a positioned box would join the lists of
        // some HTML block around it.
        applied = new orvel::RenderStyle(*style);
        applied->setPosition(orvel::RenderStyle::StaticPosition);
        applied->setFloating(orvel::RenderStyle::NoFloat);
    }
    // The style takes its own reference; a new one is freed here should it not be taken.
    applied->ref();
    orvel::RenderBlock::setStyle(applied);
    applied->deref();
    setFlag(ClipsOverflow, false);
}

// The text.

RenderSVGText::RenderSVGText(SVGTextElement* element)
    : RenderSVGBlock(element)
{
}

bool RenderSVGText::isSVGTextRenderer(const orvel::RenderObject* object)
{
    return object && object->isSVGTextObject() && !object->isTextObject();
}

SVGTextElement* RenderSVGText::textElement() const
{
    return static_cast<SVGTextElement*>(node());
}

orvel::InlineFlowBox* RenderSVGText::makeLineBox(orvel::RenderArena* arena)
{
    return new (arena) SVGRootInlineBox(this);
}

void RenderSVGText::paint(orvel::PaintInfo& info, int tx, int ty)
{
    Q_UNUSED(tx);
    Q_UNUSED(ty);
    orvel::PaintInfo copy = info;
    // The damage is in the page's coordinates, the block and its lines in the text's user space,
    // moved, scaled or turned by every transform above it: no test between the two means anything.
    // What is outside the drawing is cut by the root's viewport clip.
    copy.damage = QRect(QPoint(-(1 << 29), -(1 << 29)), QPoint(1 << 29, 1 << 29));
    orvel::RenderBlock::paint(copy, 0, 0);
}

void RenderSVGText::layout()
{
    // Already in layout: the ancestors need no mark. The mark makes the line layout a full one,
    // so that the line and the glyph placement are built afresh.
    markNeedsLayout(true, false);
    if (SVGTextElement* element = textElement()) {
        setPosition(firstPosition(element->x()), firstPosition(element->y()));
        m_localTransform = element->ownTransform();
    }
    orvel::RenderBlock::layout();
    m_cachedRepaintRect = absoluteRepaintRect();
    RenderSVGRoot* root = nullptr;
    m_rootRepaintKnown = repaintRectInRootBox(this, m_rootRepaintRect, root);
    markNeedsLayout(false);
}

void RenderSVGText::invalidateDisplay(int kind)
{
    repaintInRootBox(this, m_rootRepaintRect, m_rootRepaintKnown ? outermostSVGRoot(this) : nullptr, kind);
}

void RenderSVGText::invalidateArea(int, int, int, int, int kind, bool)
{
    invalidateDisplay(kind);
}

int RenderSVGText::availableLineWidth(int y, bool* canClear) const
{
    Q_UNUSED(y);
    if (canClear)
        *canClear = true;
    return std::numeric_limits<qint16>::max();
}

FloatRect RenderSVGText::relativeBoundingBox(bool withStroke) const
{
    FloatRect box;
    for (orvel::InlineRunBox* line = firstLineBox(); line; line = line->objectNextBox()) {
        if (!line->isFlowBox())
            continue;
        for (orvel::InlineBox* child = static_cast<orvel::InlineFlowBox*>(line)->firstChildBox(); child;
             child = child->lineNext())
            box.unite(FloatRect(child->x(), child->y(), child->width(), child->height()));
    }
    if (withStroke && hasStroke(style())) {
        const float width = positiveNumberOr(style()->svgStyle().strokeWidth, 0);
        box = FloatRect(double(box.x()) - width, double(box.y()) - width, double(box.width()) + 2 * width,
            double(box.height()) + 2 * width);
    }
    box.setX(box.x() + xPosition());
    box.setY(box.y() + yPosition());
    return box;
}

PixelRect RenderSVGText::absoluteRepaintRect() const
{
    FloatRect rect = absoluteTransform().transformRect(relativeBoundingBox(true));
    if (rect.width() > 0 && rect.height() > 0)
        rect = FloatRect(
            double(rect.x()) - 1, double(rect.y()) - 1, double(rect.width()) + 2, double(rect.height()) + 2);
    return rect.toPixelRect();
}

void RenderSVGText::absoluteContentRects(QList<PixelRect>& rects) const
{
    orvel::RenderObject* root = nearestSVGRootRenderer(parent());
    if (!root)
        return;
    int ax = 0;
    int ay = 0;
    locateInDocument(ax, ay);
    const AffineMatrix rootMatrix = root->absoluteTransform();
    const AffineMatrix matrix = absoluteTransform();
    for (orvel::InlineRunBox* line = firstLineBox(); line; line = line->objectNextBox()) {
        if (!line->isFlowBox())
            continue;
        for (orvel::InlineBox* child = static_cast<orvel::InlineFlowBox*>(line)->firstChildBox(); child;
             child = child->lineNext()) {
            const FloatRect rect(child->x() + (ax - rootMatrix.e()), child->y() + (ay - rootMatrix.f()), child->width(),
                child->height());
            rects.append(matrix.transformRect(rect).toPixelRect());
        }
    }
}

} // namespace Virel
