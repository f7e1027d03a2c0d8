#include "rendering/render_box.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "imageload/decoded_image.h"
#include "loader/cached_image.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "rendering/render_widget.h"
#include "rendering/scroll_bar_widget.h"
#include "view/orvel_view.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QWheelEvent>

#include <cmath>

namespace orvel {

namespace {

enum BackgroundBox { BorderBox = 0, PaddingBox = 1, ContentBox = 2 };
enum BackgroundRepeat { Repeat = 0, RepeatX = 1, RepeatY = 2, NoRepeat = 3 };
enum BackgroundAttachment { ScrollAttachment = 0, FixedAttachment = 1, LocalAttachment = 2 };

bool repeatsHorizontally(const StyleBackgroundLayer* layer)
{
    return layer->repeat() == Repeat || layer->repeat() == RepeatX;
}

bool repeatsVertically(const StyleBackgroundLayer* layer)
{
    return layer->repeat() == Repeat || layer->repeat() == RepeatY;
}

bool chainHasImage(const StyleBackgroundLayer* layer)
{
    for (; layer; layer = layer->next) {
        if (layer->image)
            return true;
    }
    return false;
}

bool visibleColour(const QColor& colour)
{
    return colour.isValid() && colour.alpha() > 0;
}

bool hasPaintedBorder(const RenderStyle* style)
{
    for (int side = RenderStyle::LeftSide; side <= RenderStyle::BottomSide; ++side) {
        const StyleBorderEdge& border = style->border(RenderStyle::Side(side));
        if (border.width() > 0 && border.style() != StyleBorderEdge::None)
            return true;
    }
    return false;
}

// A background position against the free space (area minus tile); percentages are kept in
// 1/128 of a percent and round with halves away from zero.
int resolvePosition(const Length& position, int space)
{
    if (position.isPercent())
        return int(std::lround(position.value() / 128.0 * space / 100.0));
    if (position.isFixed())
        return position.value();
    return 0;
}

int resolveSizeLength(const Length& length, int base)
{
    if (length.isPercent())
        return int(qint64(base) * length.value() / 12800);
    if (length.isFixed())
        return length.value();
    return base;
}

// C remainder that never divides by zero.
int remainder(int value, int divisor)
{
    return divisor ? value % divisor : 0;
}

// One axis of a tile that is not fixed: position the tile at `position` inside the origin box
// (which starts `inset` into the painted rectangle [start, start + extent) and is `area` long);
// gives where drawing starts, how far it runs and the offset into the tile there.
void placeTileAxis(bool repeats, int position, int tile, int area, int inset, int start, int extent, int& drawStart,
    int& drawLength, int& tileOffset)
{
    tileOffset = 0;
    if (repeats) {
        if (tile > 0)
            tileOffset = tile - remainder(position, tile) - remainder(inset, tile);
        drawStart = start;
        drawLength = extent;
    } else if (position < 0 && tile > 0) {
        tileOffset = -position;
        drawLength = qMin(tile + position, area);
        drawStart = start + inset;
    } else {
        drawLength = qMin(tile, area - position);
        drawStart = start + inset + position;
    }
}

bool isHtmlBody(const RenderObject* object)
{
    const DOM::DocumentImpl* document = object->document();
    return !object->isAnonymous() && document && document->isHTMLDocument() && object->node()
        && object->node() == document->body() && object->elementTagId() == DOM::ID_BODY;
}

bool imageDrawable(const RenderObject* object, const StyleBackgroundLayer* layer)
{
    CachedImage* image = layer->image;
    if (!image || image->hasFailed() || !image->decodedImage() || !image->decodedImage()->isComplete())
        return false;
    const RenderCanvas* root = object->rootObject();
    return !root || root->imageDrawing();
}

// A valid, fully opaque background colour with no image on any layer.
bool hasOpaquePlainBackground(const RenderStyle* style)
{
    if (!style || !style->backgroundColor().isValid() || style->backgroundColor().alpha() != 255)
        return false;
    for (const StyleBackgroundLayer* layer = &style->backgroundLayers(); layer; layer = layer->next) {
        if (layer->image)
            return false;
    }
    return true;
}

} // namespace

void RenderBox::paint(PaintInfo& info, int tx, int ty)
{
    tx += m_boxX;
    ty += boxY();
    if (clipsOverflow() && m_layer)
        m_layer->removeScrollShift(tx, ty);
    for (RenderObject* child = firstChildRenderer(); child; child = child->nextSibling())
        child->paint(info, tx, ty);
}

void RenderBox::paintDecorations(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* s = style();
    if (!s || !info.painter)
        return;
    if (isCanvasObject()) {
        paintCanvasBackground(info, tx, ty);
        return;
    }
    // The canvas has painted the document element's background and border already.
    if (isRoot())
        return;
    const int top = ty - cellExtraTop();
    const int width = boxWidth();
    const int height = boxHeight() + cellExtraTop() + cellExtraBottom();
    const QRect clip = QRect(tx, top, width, height) & info.damage;

    bool paintsBackground = true;
    if (isHtmlBody(this)) {
        // The root element's box took the body's background when it has none of its own.
        const RenderObject* rootBox = parent();
        const RenderStyle* rootStyle = rootBox ? rootBox->style() : nullptr;
        paintsBackground = rootStyle
            && (visibleColour(rootStyle->backgroundColor()) || chainHasImage(&rootStyle->backgroundLayers()));
    }
    if (paintsBackground)
        paintBackgroundLayers(info.painter, s->backgroundColor(), &s->backgroundLayers(), clip, tx, top, width, height);
    if (hasPaintedBorder(s))
        paintBorder(info.painter, tx, top, width, height, s);
}

void RenderBox::paintCanvasBackground(PaintInfo& info, int tx, int ty)
{
    // Painted here rather than by the document element's own box, so that the root background
    // lies under the layers stacked below zero, which the canvas layer paints next.
    RenderObject* first = firstChildRenderer();
    if (first && first->isRoot() && first->isBoxObject() && first->style()
        && first->style()->visibility() == RenderStyle::Visible) {
        static_cast<RenderBox*>(first)->paintRootBackground(info, tx + first->xPosition(), ty + first->yPosition());
        return;
    }
    const RenderCanvas* root = rootObject();
    if (root && root->view() && !info.damage.isEmpty())
        info.painter->fillRect(info.damage, root->view()->palette().color(QPalette::Active, QPalette::Base));
}

// What the document element's box paints over the canvas from (tx, ty): the colour and the
// layers (the body's when the root has none of its own) over the area.
void RenderBox::rootBackground(int tx, int ty, QColor& colour, const StyleBackgroundLayer*& layers, QRect& area) const
{
    const RenderStyle* s = style();
    colour = s->backgroundColor();
    layers = &s->backgroundLayers();
    DOM::DocumentImpl* document = this->document();
    if (document && document->isHTMLDocument() && !visibleColour(colour) && !chainHasImage(layers)) {
        DOM::ElementImpl* body = document->body();
        const RenderObject* bodyBox = body && body->id() == DOM::ID_BODY ? body->renderer() : nullptr;
        if (bodyBox && bodyBox->style()) {
            colour = bodyBox->style()->backgroundColor();
            layers = &bodyBox->style()->backgroundLayers();
        }
    }
    RenderCanvas* root = rootObject();
    OrvelView* view = root ? root->view() : nullptr;
    if (!colour.isValid() && view)
        colour = view->palette().color(QPalette::Active, QPalette::Base);

    const int x = tx - marginLeft();
    const int y = ty - marginTop();
    int width = marginLeft() + boxWidth() + marginRight() + borderLeftWidth() + borderRightWidth();
    int height = borderTopWidth() + boxHeight() + marginTop() + marginBottom() + borderBottomWidth();
    if (view) {
        width = qMax(width, view->contentsWidth());
        height = qMax(height, view->contentsHeight());
    } else if (root) {
        width = qMax(width, root->computeDocumentWidth());
        height = qMax(height, root->computeDocumentHeight());
    }
    area = QRect(x, y, width, height);
}

void RenderBox::paintRootBackground(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* s = style();
    if (!s || !info.painter)
        return;
    QColor colour;
    const StyleBackgroundLayer* layers = nullptr;
    QRect area;
    rootBackground(tx, ty, colour, layers, area);
    paintBackgroundLayers(
        info.painter, colour, layers, area & info.damage, area.x(), area.y(), area.width(), area.height());
    if (hasPaintedBorder(s))
        paintBorder(info.painter, tx, ty, boxWidth(), boxHeight(), s);
}

bool RenderBox::rootBackgroundCovers(const QRect& damage, int tx, int ty) const
{
    // Only the plain case answers yes: a form control paints its background its own way, round
    // corners and a bottom layer clipped to the padding or content box leave the canvas's edges
    // bare, and a page inside a parent page may let the frame element show through.
    const RenderStyle* s = style();
    if (!s || s->visibility() != RenderStyle::Visible || isFormElementObject() || s->hasRoundedCorner())
        return false;
    QColor colour;
    const StyleBackgroundLayer* layers = nullptr;
    QRect area;
    rootBackground(tx, ty, colour, layers, area);
    if (!colour.isValid() || !layers || !area.contains(damage))
        return false;
    const StyleBackgroundLayer* bottom = layers;
    while (bottom->next)
        bottom = bottom->next;
    if (bottom->clip() == PaddingBox || bottom->clip() == ContentBox)
        return false;
    if (colour.alpha() != 255) {
        // Made opaque when painted, unless the page is painted into a parent page.
        OrvelView* view = document() ? document()->view() : nullptr;
        const OrvelWidgetState* state = view ? view->widgetState() : nullptr;
        if (state && state->offscreen && state->renderWidget)
            return false;
    }
    return true;
}

void RenderBox::paintBackgroundLayers(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* first,
    const QRect& clip, int tx, int ty, int w, int h)
{
    if (!painter || !first)
        return;
    QVector<const StyleBackgroundLayer*> chain;
    for (const StyleBackgroundLayer* layer = first; layer; layer = layer->next)
        chain.append(layer);
    // The first layer ends on top.
    for (int i = chain.size() - 1; i >= 0; --i)
        paintBackgroundLayer(painter, colour, chain[i], clip, tx, ty, w, h);
}

void RenderBox::paintBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer,
    const QRect& clip, int tx, int ty, int w, int h)
{
    paintOneBackgroundLayer(painter, colour, layer, clip, tx, ty, w, h, borderLeftWidth(), borderRightWidth(),
        paddingLeft(), paddingRight(), borderTopWidth(), borderBottomWidth(), paddingTop(), paddingBottom());
}

void RenderBox::paintOneBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer,
    int clipY, int clipHeight, int tx, int ty, int width, int height)
{
    paintBackgroundLayer(painter, colour, layer, QRect(tx, clipY, width, clipHeight), tx, ty, width, height);
}

void RenderBox::paintOneBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer,
    const QRect& clip, int tx, int ty, int w, int h, int borderLeft, int borderRight, int paddingLeft, int paddingRight,
    int borderTop, int borderBottom, int paddingTop, int paddingBottom)
{
    if (!painter || !layer || clip.right() < clip.left() || clip.bottom() < clip.top())
        return;
    const bool bottomLayer = !layer->next;
    int saves = 0;

    // The painter's clip only narrows: a background never paints outside the clip of the layer
    // around it.
    if (layer->clip() == PaddingBox || layer->clip() == ContentBox) {
        QRect box(tx + borderLeft, ty + borderTop, w - borderLeft - borderRight, h - borderTop - borderBottom);
        if (layer->clip() == ContentBox)
            box.adjust(paddingLeft, paddingTop, -paddingRight, -paddingBottom);
        painter->save();
        ++saves;
        painter->setClipRect(box, Qt::IntersectClip);
    }

    const bool drawImage = imageDrawable(this, layer);

    QColor fill = colour;
    if (bottomLayer && isRoot() && fill.isValid() && fill.alpha() != 255) {
        // The root of a page painted into a parent page lets the frame element's background show
        // through; anything else gets an opaque colour.
        OrvelView* view = document() ? document()->view() : nullptr;
        const OrvelWidgetState* state = view ? view->widgetState() : nullptr;
        const RenderWidget* host = state && state->offscreen ? state->renderWidget : nullptr;
        if (host) {
            // What shows through moves with the parent page unless it is one opaque colour.
            if (!hasOpaquePlainBackground(host->style()))
                view->setHasStaticBackground(false);
        } else {
            if (fill.alpha() == 0)
                fill = painter->background().color();
            fill.setAlpha(255);
        }
    }

    const QPainterPath path = backgroundClipPath(layer, tx, ty, w, h, borderLeft, borderRight, paddingLeft,
        paddingRight, borderTop, borderBottom, paddingTop, paddingBottom);
    if (!path.isEmpty()) {
        painter->save();
        ++saves;
        painter->setRenderHint(QPainter::Antialiasing, true);
    }

    if (bottomLayer && visibleColour(fill)) {
        if (path.isEmpty()) {
            painter->fillRect(clip, fill);
        } else {
            QPainterPath area;
            area.addRect(clip);
            painter->fillPath(path.intersected(area), fill);
        }
    }

    if (drawImage) {
        int sx = 0;
        int sy = 0;
        int sw = 0;
        int sh = 0;
        int offsetX = 0;
        int offsetY = 0;
        int tileW = 0;
        int tileH = 0;
        if (layer->attachment() == FixedAttachment) {
            const QRect tile = fixedBackgroundGeometry(layer, offsetX, offsetY, tileW, tileH);
            const QRect cut = tile & clip;
            offsetX += cut.x() - tile.x();
            offsetY += cut.y() - tile.y();
            const RenderCanvas* root = rootObject();
            if (root && root->isPrinting() && tileH > 0)
                offsetY = (offsetY - visibleDocumentRect().top()) % tileH;
            sx = cut.x();
            sy = cut.y();
            sw = cut.width();
            sh = cut.height();
        } else {
            int u = 0;
            int v = 0;
            int horizontal = 0;
            int vertical = 0;
            if (layer->origin() == PaddingBox || layer->origin() == ContentBox) {
                u = borderLeft;
                v = borderTop;
                horizontal = borderLeft + borderRight;
                vertical = borderTop + borderBottom;
                if (layer->origin() == ContentBox) {
                    u += paddingLeft;
                    v += paddingTop;
                    horizontal += paddingLeft + paddingRight;
                    vertical += paddingTop + paddingBottom;
                }
            }
            const int pw = w - horizontal;
            const int ph = h - vertical;
            int areaW = pw;
            int areaH = ph;
            if (isRoot()) {
                // The painted rectangle began at the margin edge; the root positions against its box.
                areaW = boxWidth() - horizontal;
                areaH = boxHeight() - vertical;
                u += marginLeft();
                v += marginTop();
            }
            tileW = areaW;
            tileH = areaH;
            backgroundTileSize(layer, tileW, tileH);

            // A local background scrolls with the content. Taken off the position rather than
            // added to the tile offset only, so that a tile that does not repeat moves out of the
            // box instead of wrapping round inside it.
            int scrolledX = 0;
            int scrolledY = 0;
            if (layer->attachment() == LocalAttachment && m_layer) {
                scrolledX = m_layer->scrollX();
                scrolledY = m_layer->scrollY();
            }

            const int X = resolvePosition(layer->xPosition, areaW - tileW) - scrolledX;
            placeTileAxis(repeatsHorizontally(layer), X, tileW, pw, u, tx, w, sx, sw, offsetX);
            const int Y = resolvePosition(layer->yPosition, areaH - tileH) - scrolledY;
            placeTileAxis(repeatsVertically(layer), Y, tileH, ph, v, ty, h, sy, sh, offsetY);

            if (sy < clip.top()) {
                offsetY += clip.top() - sy;
                sh -= clip.top() - sy;
                sy = clip.top();
            }
            if (sx < clip.left()) {
                offsetX += clip.left() - sx;
                sw -= clip.left() - sx;
                sx = clip.left();
            }
            sw = qMin(sw, clip.right() + 1 - sx);
            sh = qMin(sh, clip.bottom() + 1 - sy);
        }

        if (sw > 0 && sh > 0) {
            // Only the bottom layer sits on the colour: an upper layer's transparent pixels must
            // show the layers below, not the colour baked into its tile.
            const QPixmap tile = layer->image->tiledPixmap(bottomLayer ? fill : QColor(), tileW, tileH);
            if (!tile.isNull()) {
                const QRect area(sx, sy, sw, sh);
                if (path.isEmpty()) {
                    painter->drawTiledPixmap(area, tile, QPoint(offsetX, offsetY));
                } else {
                    QBrush brush(tile);
                    brush.setTransform(QTransform::fromTranslate(sx - offsetX, sy - offsetY));
                    QPainterPath areaPath;
                    areaPath.addRect(area);
                    painter->fillPath(path.intersected(areaPath), brush);
                }
            }
        }
    }

    while (saves--)
        painter->restore();
}

QPainterPath RenderBox::backgroundClipPath(const StyleBackgroundLayer* layer, int tx, int ty, int w, int h,
    int borderLeft, int borderRight, int paddingLeft, int paddingRight, int borderTop, int borderBottom, int paddingTop,
    int paddingBottom) const
{
    const RenderStyle* s = style();
    if (!s || !s->hasRoundedCorner())
        return QPainterPath();
    QSize topLeft;
    QSize topRight;
    QSize bottomLeft;
    QSize bottomRight;
    resolveBorderRadii(s, topLeft, topRight, bottomLeft, bottomRight, w, h);

    int left = 0;
    int right = 0;
    int top = 0;
    int bottom = 0;
    if (layer->clip() == PaddingBox || layer->clip() == ContentBox) {
        left = borderLeft;
        right = borderRight;
        top = borderTop;
        bottom = borderBottom;
        if (layer->clip() == ContentBox) {
            left += paddingLeft;
            right += paddingRight;
            top += paddingTop;
            bottom += paddingBottom;
        }
    }
    auto shrink = [](QSize& radius, int horizontal, int vertical) {
        radius = QSize(qMax(0, radius.width() - horizontal), qMax(0, radius.height() - vertical));
    };
    shrink(topLeft, left, top);
    shrink(topRight, right, top);
    shrink(bottomLeft, left, bottom);
    shrink(bottomRight, right, bottom);

    const QRectF box(tx + left, ty + top, w - left - right, h - top - bottom);
    const qreal l = box.left();
    const qreal t = box.top();
    const qreal r = box.left() + box.width();
    const qreal b = box.top() + box.height();
    QPainterPath path;
    // An arc on an empty path would first join the path's implicit origin (0, 0) to the arc, so
    // the path always starts where the top-right corner does.
    if (topRight.width() > 0 && topRight.height() > 0)
        path.moveTo(r, t + topRight.height());
    else
        path.moveTo(r, t);
    auto corner
        = [&path](const QSize& radius, qreal cornerX, qreal cornerY, qreal ellipseX, qreal ellipseY, qreal startAngle) {
              if (radius.width() > 0 && radius.height() > 0)
                  path.arcTo(QRectF(ellipseX, ellipseY, 2 * radius.width(), 2 * radius.height()), startAngle, 90);
              else
                  path.lineTo(cornerX, cornerY);
          };
    corner(topRight, r, t, r - 2 * topRight.width(), t, 0);
    corner(topLeft, l, t, l, t, 90);
    corner(bottomLeft, l, b, l, b - 2 * bottomLeft.height(), 180);
    corner(bottomRight, r, b, r - 2 * bottomRight.width(), b - 2 * bottomRight.height(), 270);
    path.closeSubpath();
    return path;
}

void RenderBox::backgroundTileSize(const StyleBackgroundLayer* layer, int& width, int& height) const
{
    const QSize image = layer->image ? layer->image->imageSize() : QSize(0, 0);
    const int iw = qMax(0, image.width());
    const int ih = qMax(0, image.height());
    const int areaW = width;
    const int areaH = height;

    if (layer->sizeKind == 1 || layer->sizeKind == 2) {
        if (iw == 0 || ih == 0) {
            width = 0;
            height = 0;
        } else {
            const float horizontal = float(areaW) / float(iw);
            const float vertical = float(areaH) / float(ih);
            const float scale = layer->sizeKind == 1 ? qMin(horizontal, vertical) : qMax(horizontal, vertical);
            width = int(scale * iw);
            height = int(scale * ih);
        }
    } else if (!layer->isSet(StyleBackgroundLayer::SizeSet)) {
        width = iw;
        height = ih;
    } else {
        height = resolveSizeLength(layer->sizeHeight, areaH);
        if (!layer->sizeWidth.isAuto()) {
            width = resolveSizeLength(layer->sizeWidth, areaW);
            if (layer->sizeHeight.isAuto())
                height = iw ? int(qint64(width) * ih / iw) : 0;
        } else if (!layer->sizeHeight.isAuto()) {
            width = ih ? int(qint64(height) * iw / ih) : 0;
        } else {
            width = iw;
            height = ih;
        }
    }
    // Tiles are at least 1 x 1.
    if (width < 2)
        width = 1;
    if (height < 2)
        height = 1;
}

QRect RenderBox::fixedBackgroundGeometry(
    const StyleBackgroundLayer* layer, int& offsetX, int& offsetY, int& tileWidth, int& tileHeight) const
{
    const QRect visible = visibleDocumentRect();
    tileWidth = visible.width();
    tileHeight = visible.height();
    backgroundTileSize(layer, tileWidth, tileHeight);
    offsetX = 0;
    offsetY = 0;

    const int X = resolvePosition(layer->xPosition, visible.width() - tileWidth);
    int x = visible.left();
    int width = visible.width();
    if (!repeatsHorizontally(layer)) {
        x += X;
        width = qMin(tileWidth, visible.width() - X);
    } else {
        offsetX = tileWidth - remainder(X, tileWidth);
    }

    const int Y = resolvePosition(layer->yPosition, visible.height() - tileHeight);
    int y = visible.top();
    int height = visible.height();
    if (!repeatsVertically(layer)) {
        y += Y;
        height = qMin(tileHeight, visible.height() - Y);
    } else {
        offsetY = tileHeight - remainder(Y, tileHeight);
    }
    return QRect(x, y, width, height);
}

bool RenderBox::handleDomEvent(DOM::EventImpl* event)
{
    if (!event)
        return false;
    if (event->id() == DOM::KEYPRESS_EVENT && (event->isTextInputEvent() || event->isKeyboardEvent())) {
        QKeyEvent* key = static_cast<DOM::KeyEventBaseImpl*>(event)->qKeyEvent();
        if (!key || !m_layer)
            return false;
        ScrollBarWidget* horizontal = m_layer->horizontalScrollbar();
        ScrollBarWidget* vertical = m_layer->verticalScrollbar();
        auto act = [](QScrollBar* bar, QAbstractSlider::SliderAction action) {
            if (bar)
                bar->triggerAction(action);
        };
        switch (key->key()) {
        case Qt::Key_Left:
            act(horizontal, QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Right:
            act(horizontal, QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_Up:
            act(vertical, QAbstractSlider::SliderSingleStepSub);
            break;
        case Qt::Key_Down:
            act(vertical, QAbstractSlider::SliderSingleStepAdd);
            break;
        case Qt::Key_PageUp:
            act(vertical, QAbstractSlider::SliderPageStepSub);
            break;
        case Qt::Key_PageDown:
            act(vertical, QAbstractSlider::SliderPageStepAdd);
            break;
        default:
            break;
        }
        // The key goes on to the page.
        return false;
    }

    if (event->id() == DOM::MOUSESCROLL_EVENT && event->isMouseEvent()) {
        auto* mouse = static_cast<DOM::MouseEventImpl*>(event);
        const bool horizontalWheel = mouse->orientation() == Qt::Horizontal;
        RenderCanvas* root = rootObject();
        OrvelView* view = root ? root->view() : nullptr;
        const bool pageCannotScroll = !view
            || (horizontalWheel ? view->visibleWidth() >= view->contentsWidth()
                                : view->visibleHeight() >= view->contentsHeight());
        if (!pageCannotScroll && view->isScrollingFromMouseWheel())
            return false;

        QScrollBar* bar = nullptr;
        if (m_layer)
            bar = horizontalWheel ? m_layer->horizontalScrollbar() : m_layer->verticalScrollbar();
        if (!bar)
            return false;

        const int delta = int(-40 * mouse->detail());
        const bool atEnd = delta < 0 ? bar->value() >= bar->maximum() : bar->value() <= bar->minimum();
        if (!atEnd) {
            int absX = 0;
            int absY = 0;
            locateInDocument(absX, absY);
            const int contentsX = view ? view->contentsX() : 0;
            const int contentsY = view ? view->contentsY() : 0;
            const QPointF position(mouse->clientX() + contentsX - absX - borderLeftWidth() - paddingLeft(),
                mouse->clientY() + contentsY - absY - borderTopWidth() - paddingTop());
            Qt::MouseButtons buttons = Qt::NoButton;
            switch (mouse->button()) {
            case 0:
                buttons = Qt::LeftButton;
                break;
            case 1:
                buttons = Qt::MiddleButton;
                break;
            case 2:
                buttons = Qt::RightButton;
                break;
            default:
                break;
            }
            const QPoint angle = horizontalWheel ? QPoint(delta, 0) : QPoint(0, delta);
            QWheelEvent wheel(position, position, QPoint(), angle, buttons, Qt::NoModifier, Qt::NoScrollPhase, false);
            QCoreApplication::sendEvent(bar, &wheel);
        }
        return true;
    }
    return false;
}

} // namespace orvel
