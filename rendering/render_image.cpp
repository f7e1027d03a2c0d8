/*
 * Keeps the box of an image in step with a cached image that may arrive, fail or be swapped, and
 * sizes, paints and hit-tests that box. refreshFromElement hands the image to setContentImage,
 * which registers the box as its client; from then on updatePixmap takes each change, adopts the
 * new natural size and either asks for a layout or repaints the changed part. Sizing goes through
 * usedContentSize, which works out width and height as one pair. paint draws from the shared state
 * of m_cachedImage, m_imageBroken and the lazily made m_imagePainter, which must be dropped
 * whenever the image changes.
 */
#include "rendering/render_image.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "forms/html_input_element_impl.h"
#include "html/element_document_services.h"
#include "html/html_document_impl.h"
#include "html/html_image_element_impl.h"
#include "html/html_map_element_impl.h"
#include "html/html_object_element_impl.h"
#include "imageload/decoded_image.h"
#include "imageload/sized_image_painter.h"
#include "loader/cache.h"
#include "loader/cached_image.h"
#include "loader/doc_loader.h"
#include "part/orvel_part.h"
#include "rendering/render_canvas.h"
#include "rendering/render_utilities.h"
#include "settings/orvel_settings.h"

#include <climits>

#include <QApplication>
#include <QPainter>
#include <QPixmap>
#include <qdrawutil.h>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderImage);
ORVEL_ARENA_CLASS_FITS(RenderImageButton);

namespace {

// A sheet of paper with a folded top-right corner and a small landscape on it, in greys with alpha.
QImage drawPlaceholderIcon()
{
    QImage icon(14, 16, QImage::Format_ARGB32_Premultiplied);
    icon.fill(Qt::transparent);
    QPainter p(&icon);
    const QColor edge(96, 96, 96);
    const QColor paper(236, 236, 236);
    QPolygon sheet;
    sheet << QPoint(0, 0) << QPoint(9, 0) << QPoint(13, 4) << QPoint(13, 15) << QPoint(0, 15);
    p.setPen(Qt::NoPen);
    p.setBrush(paper);
    p.drawPolygon(sheet);
    p.setPen(edge);
    p.setBrush(Qt::NoBrush);
    p.drawPolygon(sheet);
    // The fold.
    p.drawLine(9, 0, 9, 4);
    p.drawLine(9, 4, 13, 4);
    // The picture: a sun and two hills.
    p.fillRect(2, 6, 10, 7, QColor(160, 160, 160, 200));
    p.setPen(QColor(250, 250, 250));
    p.drawPoint(9, 8);
    p.setPen(QColor(64, 64, 64));
    p.drawLine(2, 12, 5, 9);
    p.drawLine(5, 9, 7, 11);
    p.drawLine(7, 11, 8, 10);
    p.drawLine(8, 10, 11, 12);
    return icon;
}

// A max-width or max-height of none.
bool isNone(Length maximum)
{
    return maximum.value() == -1;
}

} // namespace

// The box starts at 0 x 0 without an image and learns its size later through updatePixmap. The
// frame setting is read once, here; without a document, part or settings it stays off, and a later
// change reaches this box only through setFrameUnfinished.
RenderImage::RenderImage(DOM::NodeImpl* node, const char* className)
    : RenderReplaced(node, className)
    , m_imageBroken(false)
    , m_frameUnfinished(false)
    , m_selectionPart(0)
{
    setNaturalSize(0, 0);
    DOM::DocumentImpl* doc = node ? node->document() : nullptr;
    const OrvelPart* part = doc ? doc->part() : nullptr;
    if (const OrvelSettings* settings = part ? part->settings() : nullptr)
        m_frameUnfinished = settings->unfinishedImageFrame();
}

RenderImage::~RenderImage()
{
    delete m_imagePainter;
    if (m_cachedImage)
        m_cachedImage->removeClient(this);
}

const QPixmap& RenderImage::placeholderIcon()
{
    static const QPixmap* icon = new QPixmap(QPixmap::fromImage(drawPlaceholderIcon()));
    return *icon;
}

const QPixmap& RenderImage::brokenIcon()
{
    static const QPixmap none;
    Cache::init();
    const QPixmap* icon = Cache::brokenPixmap();
    return icon ? *icon : none;
}

void RenderImage::setContentImage(CachedImage* image)
{
    if (image == m_cachedImage)
        return;
    delete m_imagePainter;
    m_imagePainter = nullptr;
    if (m_cachedImage)
        m_cachedImage->removeClient(this);
    // Stored before addClient, because updatePixmap compares its argument with m_cachedImage and
    // would otherwise hand a notification for the new image to the base class.
    m_cachedImage = image;
    // Registering may notify at once for an image the cache already holds; the error flag is then in
    // place before that notification decides anything.
    m_imageBroken = !image || image->hasFailed();
    // A null image leaves m_imageBroken set, so paintMissingImage then goes for the broken icon,
    // not the panel it draws for a box that never had an image.
    if (!image)
        return;
    image->addClient(this);
    // A loading image tells a new client nothing at once, yet its size may be known already: the
    // element asked for it while the page's sheets were pending and no render object was there to
    // hear. Without this the object would wait at 0 x 0 for a size notice that has come and gone.
    if (image == m_cachedImage && !image->hasFailed()) {
        const QSize size = image->imageSize();
        // addClient may already have run updatePixmap, which would have stored this size; the
        // comparison with the natural size then prevents a second update.
        if (size.width() > 0 && size.height() > 0 && size != QSize(naturalWidth(), naturalHeight()))
            updatePixmap(QRect(QPoint(0, 0), size), image);
    }
}

void RenderImage::refreshFromElement()
{
    // An anonymous object carries the document as its node, so generated content finds no element
    // here and returns.
    DOM::NodeImpl* n = isAnonymous() ? nullptr : node();
    auto* element = dynamic_cast<DOM::ElementImpl*>(n);
    if (!element)
        return;
    // The text is stored ahead of the early returns, so m_altText follows the element even when
    // the source is empty or unchanged.
    if (auto* input = dynamic_cast<DOM::HTMLInputElementImpl*>(element))
        m_altText = input->altText();
    else if (auto* img = dynamic_cast<DOM::HTMLImageElementImpl*>(element))
        m_altText = img->altText();

    const quint32 sourceAttribute
        = DOM::makeCombinedId(DOM::emptyNamespace, elementTagId() == DOM::ID_OBJECT ? DOM::ATTR_DATA : DOM::ATTR_SRC);
    const QString source = element->getAttribute(sourceAttribute).string().trimmed();
    if (source.isEmpty())
        return;
    DOM::DocumentImpl* doc = element->document();
    if (!doc || !doc->docLoader())
        return;
    const QString url = doc->completeURL(source);
    if (m_cachedImage && m_cachedImage->url().string() == url)
        return;
    // A refused request keeps what is shown.
    if (CachedImage* image = doc->docLoader()->requestImage(DOM::DOMString(url)))
        setContentImage(image);
}

void RenderImage::setStyle(RenderStyle* newStyle)
{
    RenderReplaced::setStyle(newStyle);
    setFlag(PaintsDecorations, true);
}

// Width and height together: an auto dimension follows the other one's used value through the
// image's ratio, and when both are auto the min/max constraints scale the pair as one, as CSS 2.1
// asks (sections 10.3.2, 10.6.2 and the constraint table of 10.4). Without a known ratio (no
// image yet, a broken one) each dimension stands alone.
QSize RenderImage::usedContentSize() const
{
    const RenderStyle* s = style();
    const int iw = naturalWidth();
    const int ih = naturalHeight();
    const bool widthAuto = !s->width().isFixed() && !s->width().isPercent();
    const bool heightAuto = !s->height().isFixed() && !s->height().isPercent();
    const int minW = replacedWidthFromLength(MinWidthOfBox);
    const int minH = replacedHeightFromLength(MinWidthOfBox);
    // A maximum below the minimum is the minimum.
    const int maxW = isNone(s->maxWidth()) ? INT_MAX : qMax(minW, replacedWidthFromLength(MaxWidthOfBox));
    const int maxH = isNone(s->maxHeight()) ? INT_MAX : qMax(minH, replacedHeightFromLength(MaxWidthOfBox));
    auto clampW = [&](qint64 w) { return int(qMax<qint64>(qMin<qint64>(w, maxW), minW)); };
    auto clampH = [&](qint64 h) { return int(qMax<qint64>(qMin<qint64>(h, maxH), minH)); };

    const bool hasRatio = m_cachedImage && !m_imageBroken;
    // Leaves only the case with both dimensions auto and a usable ratio for the table further
    // down; the tests on iw and ih also keep zero out of its divisions.
    if (!widthAuto || !heightAuto || !hasRatio || iw <= 0 || ih <= 0) {
        int w = widthAuto ? (ih == 0 ? 0 : iw) : replacedWidthFromLength(WidthOfBox);
        int h = heightAuto ? (iw == 0 ? 0 : ih) : replacedHeightFromLength(WidthOfBox);
        // The height is clamped before the width is derived from it. A 200 x 100 image with height
        // 50 gets the width 50 * 200 / 100 = 100; a max-height of 40 gives 80 x 40, while a
        // max-width of 80 gives 80 x 50 and gives up the ratio.
        if (widthAuto && !heightAuto && hasRatio && ih != 0) {
            h = clampH(h);
            return QSize(clampW(qint64(h) * iw / ih), h);
        }
        if (heightAuto && !widthAuto && hasRatio && iw != 0) {
            w = clampW(w);
            return QSize(w, clampH(qint64(w) * ih / iw));
        }
        return QSize(clampW(w), clampH(h));
    }

    // Both auto with a ratio: the rows of the constraint table, in its order.
    const qint64 w = iw;
    const qint64 h = ih;
    const bool overW = w > maxW;
    const bool underW = w < minW;
    const bool overH = h > maxH;
    const bool underH = h < minH;
    if (overW && overH) {
        // Compares maxW / w with maxH / h without dividing; the smaller factor wins so that both
        // maxima hold. A 400 x 300 image limited to 200 x 200: 200 * 300 = 60000 is at most 200 *
        // 400 = 80000, so the result is 200 x 150.
        if (qint64(maxW) * h <= qint64(maxH) * w)
            return QSize(maxW, int(qMax<qint64>(minH, qint64(maxW) * h / w)));
        return QSize(int(qMax<qint64>(minW, qint64(maxH) * w / h)), maxH);
    }
    if (underW && underH) {
        // Growing takes the larger factor instead. A 40 x 30 image with minima of 100 x 100: 3000
        // is at most 4000, so the height becomes 100 and the width 100 * 40 / 30 = 133, unless
        // maxW is smaller.
        if (qint64(minW) * h <= qint64(minH) * w)
            return QSize(int(qMin<qint64>(maxW, qint64(minH) * w / h)), minH);
        return QSize(minW, int(qMin<qint64>(maxH, qint64(minW) * h / w)));
    }
    // No single factor can mend both dimensions, so the ratio is given up: 50 x 500 with min-width
    // 100 and max-height 200 becomes 100 x 200.
    if (underW && overH)
        return QSize(minW, maxH);
    if (overW && underH)
        return QSize(maxW, minH);
    // With one violation the other dimension follows the ratio but stops at its own limit: 400 x
    // 100 with max-width 200 and min-height 80 would be 50 high and becomes 200 x 80.
    if (overW)
        return QSize(maxW, int(qMax<qint64>(minH, qint64(maxW) * h / w)));
    if (underW)
        return QSize(minW, int(qMin<qint64>(maxH, qint64(minW) * h / w)));
    if (overH)
        return QSize(int(qMax<qint64>(minW, qint64(maxH) * w / h)), maxH);
    if (underH)
        return QSize(int(qMin<qint64>(maxW, qint64(minH) * w / h)), minH);
    return QSize(iw, ih);
}

int RenderImage::replacedContentWidth() const
{
    if (!style())
        return naturalWidth();
    return qint16(usedContentSize().width());
}

int RenderImage::replacedContentHeight() const
{
    if (!style())
        return naturalHeight();
    return usedContentSize().height();
}

void RenderImage::layout()
{
    assignHeight(m_imageBroken ? naturalHeight() : 0);
    computeWidth();
    computeHeight();
    // While this flag is set, paint keeps showing the unfinished frame if that is enabled, even
    // for a complete image.
    markNeedsLayout(false);
}

bool RenderImage::takeBrokenSize()
{
    QSize wanted = brokenIcon().size() + QSize(8, 8);
    auto* element = dynamic_cast<DOM::ElementImpl*>(isAnonymous() ? nullptr : node());
    if (element && !element->getAttribute(DOM::makeCombinedId(DOM::emptyNamespace, DOM::ATTR_ALT)).isNull()
        && !m_altText.isEmpty() && style()) {
        const QFontMetrics metrics(styleFont(style()));
        const QRect text
            = metrics.boundingRect(QRect(0, 0, 1024, 256), Qt::AlignLeft | Qt::TextWordWrap, m_altText.string());
        wanted = wanted.expandedTo(text.size());
    }
    // Compared before setNaturalSize overwrites the old values. updatePixmap needs the answer,
    // since its own comparison afterwards sees the size already changed.
    const bool changed = wanted.width() != naturalWidth() || wanted.height() != naturalHeight();
    setNaturalSize(wanted.width(), wanted.height());
    return changed;
}

void RenderImage::updatePixmap(const QRect& rect, CachedImage* image)
{
    if (image != m_cachedImage) {
        RenderReplaced::updatePixmap(rect, image);
        return;
    }
    bool sizeChanged = false;
    if (image->hasFailed()) {
        sizeChanged = takeBrokenSize();
        auto* object
            = elementTagId() == DOM::ID_OBJECT ? dynamic_cast<DOM::HTMLObjectBaseElementImpl*>(node()) : nullptr;
        if (object) {
            // The object shows its fallback content instead; the element queues the switch once.
            object->showFallback();
            return;
        }
    }
    m_imageBroken = image->hasFailed();

    const QSize layoutSize = image->imageSize();
    if (layoutSize != QSize(naturalWidth(), naturalHeight()) || sizeChanged) {
        if (!m_imageBroken)
            setNaturalSize(layoutSize.width(), layoutSize.height());
        const int oldWidth = boxWidth();
        const int oldHeight = boxHeight();
        const int oldMinWidth = minimumWidth();
        const int oldMaxWidth = maximumWidth();
        const bool inTree = flag(IsInsertedInTree) && parent();
        // A trial run: the box is computed with the new natural size only to see whether it
        // differs, then the old geometry is put back for the real layout to change. An image with
        // a fixed width of 100 and height of 50 that goes from 0 x 0 to 800 x 600 keeps its box,
        // so a repaint is enough.
        if (inTree) {
            setIntrinsicWidths(0, oldMaxWidth);
            computeWidth();
            computeHeight();
        }
        const bool boxChanged = sizeChanged || boxWidth() != oldWidth || boxHeight() != oldHeight;
        assignWidth(oldWidth);
        assignHeight(oldHeight);
        setIntrinsicWidths(oldMinWidth, oldMaxWidth);
        if (boxChanged) {
            // Read before the box is marked for layout; width bounds that were already invalid are
            // not invalidated again.
            const bool widthsKnown = flag(WidthBoundsValid);
            if (!needsLayout())
                markNeedsLayout(true);
            if (widthsKnown)
                invalidateWidthBounds();
            // The scaling below would use the old box size, so nothing more is done until layout.
            return;
        }
    }

    // Repaint the changed part, scaled from image pixels to the content box.
    if (!flag(IsInsertedInTree) || !parent() || naturalWidth() == 0 || naturalHeight() == 0)
        return;
    // A 200 x 100 image in a 100 x 50 content box: a change at (20, 40) sized 60 x 10 becomes (10,
    // 20) sized 30 x 5. The zero test above keeps the divisions valid.
    const int cw = boxWidth() - horizontalBordersPaddings();
    const int ch = boxHeight() - verticalBordersPaddings();
    const int x = rect.x() * cw / naturalWidth();
    const int y = rect.y() * ch / naturalHeight();
    const int w = rect.width() * cw / naturalWidth();
    const int h = rect.height() * ch / naturalHeight();
    invalidateArea(x + borderLeftWidth() + paddingLeft(), y + borderTopWidth() + paddingTop(), w, h, 2, false);
}

void RenderImage::paint(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* s = style();
    if (!s || !info.painter)
        return;
    const bool visible = s->visibility() == RenderStyle::Visible;
    if (info.phase == PaintPhaseOutline) {
        if (visible && outlineGrowth(s) > 0)
            paintOutline(info.painter, tx + xPosition(), ty + yPosition(), boxWidth(), boxHeight(), s);
        return;
    }
    if ((info.phase != PaintPhaseForeground && info.phase != PaintPhaseSelection) || !visible)
        return;
    ty += yPosition();
    // RenderInline::splitAroundBlock parks the blocks it makes at y -500000 until layout has
    // placed them; an image inside is not painted yet.
    if (ty <= -500000)
        return;
    // QRect's bottom is the last row inside it: a box at 100 with height 20 covers rows 100 to
    // 119, so damage ending at 99 or starting at 120 is skipped.
    if (info.damage.bottom() < ty || info.damage.top() >= ty + boxHeight())
        return;
    tx += xPosition();

    if (flag(PaintsDecorations))
        paintDecorations(info, tx, ty);
    // Printing without images keeps the box's background and border only.
    if (const RenderCanvas* root = rootObject(); root && !root->imageDrawing())
        return;

    const int cw = boxWidth() - horizontalBordersPaddings();
    const int ch = boxHeight() - verticalBordersPaddings();
    const int x0 = tx + borderLeftWidth() + paddingLeft();
    const int y0 = ty + borderTopWidth() + paddingTop();
    orvelImLoad::DecodedImage* decoded = m_cachedImage ? m_cachedImage->decodedImage() : nullptr;

    if (info.phase == PaintPhaseForeground && m_frameUnfinished && cw > 2 && ch > 2
        && (!m_cachedImage || !decoded || !decoded->isComplete() || needsLayout()))
        paintUnfinishedFrame(info.painter, x0, y0, cw, ch);

    // An image still loading is not missing: it goes to the second branch, and with no decoded
    // size yet nothing is drawn.
    if ((!m_cachedImage || m_imageBroken) && cw > 2 && ch > 2)
        paintMissingImage(info.painter, x0, y0, cw, ch);
    else if (decoded && !m_imageBroken && decoded->size().width() > 0 && decoded->size().height() > 0)
        paintImage(info, x0, y0, cw, ch);

    paintSelection(info, tx, ty);
}

void RenderImage::paintUnfinishedFrame(QPainter* painter, int x0, int y0, int cw, int ch) const
{
    const QColor behind = effectiveBackgroundColor(this);
    QColor colour = Qt::black;
    if (hasSufficientContrast(QColor(Qt::gray), behind))
        colour = Qt::gray;
    else if (hasSufficientContrast(QColor(Qt::white), behind))
        colour = Qt::white;
    painter->save();
    painter->setPen(QPen(colour, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    // A rectangle stroked with a one-pixel pen covers one column and row more than its size: with
    // cw 20 it reaches from column x0 to x0 + 18 and stays within the content box.
    painter->drawRect(x0, y0, cw - 2, ch - 2);
    if (boxWidth() > 5 && boxHeight() > 5) {
        const QPixmap& icon = placeholderIcon();
        painter->drawPixmap(x0 + 4, y0 + 4, icon, 0, 0, qMin(icon.width(), cw - 5), qMin(icon.height(), ch - 5));
    }
    painter->restore();
}

void RenderImage::paintMissingImage(QPainter* painter, int x0, int y0, int cw, int ch) const
{
    if (!m_imageBroken) {
        qDrawShadePanel(painter, x0, y0, cw, ch, QApplication::palette(), true, 1);
    } else {
        const QPixmap& icon = brokenIcon();
        if (!icon.isNull() && cw >= icon.width() + 4 && ch >= icon.height() + 4)
            painter->drawPixmap(x0 + 2, y0 + 2, icon, 0, 0, cw - 4, ch - 4);
    }
    const RenderStyle* s = style();
    const QFont font = styleFont(s);
    if (!m_altText.isEmpty() && cw > 5 && ch >= QFontMetrics(font).height()) {
        painter->save();
        painter->setFont(font);
        painter->setPen(s->color());
        painter->drawText(QRect(x0 + 2, y0 + 3, cw - 4, ch - 4), Qt::TextWordWrap, m_altText.string());
        painter->restore();
    }
}

void RenderImage::paintImage(PaintInfo& info, int x0, int y0, int cw, int ch)
{
    QPainter* painter = info.painter;
    painter->setPen(Qt::black);
    if (!m_imagePainter)
        m_imagePainter = new orvelImLoad::SizedImagePainter(m_cachedImage->decodedImage());
    const QTransform transform = painter->transform();
    // Damage in content coordinates.
    const QRect damage = info.damage.translated(-x0, -y0).intersected(QRect(0, 0, cw, ch));
    if (damage.isEmpty())
        return;
    if (transform.type() <= QTransform::TxScale) {
        // A pure scale paints at device resolution: the image library scales once, to the device size.
        // The damage is in content coordinates, so only the scale applies to it: the painter's
        // shift (a scrolled view, a page painted in slices) is in the origin already.
        const QTransform scale = QTransform::fromScale(transform.m11(), transform.m22());
        // Scale 2 with a vertical shift of -100: a 100 x 50 content box at (10, 60) has the device
        // size 200 x 100 and the origin (20, 20). Damage at (0, 10) sized 100 x 20 maps to (0, 20)
        // sized 200 x 40 and is painted at (20, 40).
        const QRect device = scale.mapRect(QRect(0, 0, cw, ch));
        const QRect deviceDamage = scale.mapRect(damage);
        const QPoint origin = transform.map(QPoint(x0, y0));
        m_imagePainter->setSize(device.size());
        // The coordinates are in device pixels from here on, so the painter must not scale them
        // again; the transform is put back right after for whatever is painted next.
        painter->resetTransform();
        m_imagePainter->paint(origin.x() + deviceDamage.x(), origin.y() + deviceDamage.y(), painter, deviceDamage.x(),
            deviceDamage.y(), deviceDamage.width(), deviceDamage.height());
        painter->setTransform(transform);
    } else {
        m_imagePainter->setSize(QSize(cw, ch));
        m_imagePainter->paint(
            x0 + damage.x(), y0 + damage.y(), painter, damage.x(), damage.y(), damage.width(), damage.height());
    }
}

void RenderImage::paintSelection(PaintInfo& info, int tx, int ty) const
{
    const int part = m_selectionPart;
    if (part == 0)
        return;
    // The box counts as one position, from 0 to 1. Part 1 runs from its start offset to the end of
    // the box, part 3 from the beginning to its end offset; an empty range, such as start 1 with
    // part 1, draws no highlight. Part 2 takes the whole box without asking for offsets.
    if (part != 2) {
        int start = 0;
        int end = 0;
        selectionOffsets(start, end);
        if (part == 1)
            end = 1;
        else if (part == 3)
            start = 0;
        if (start >= end)
            return;
    }
    const RenderStyle* s = style();
    QPainter* painter = info.painter;
    painter->save();
    painter->setBrushOrigin(tx, ty - info.damage.top());
    painter->fillRect(tx, ty, boxWidth(), boxHeight(),
        QBrush(s->palette().color(QPalette::Active, QPalette::Highlight), Qt::Dense4Pattern));
    painter->restore();
}

bool RenderImage::hitTestPoint(HitTestRecord& record, int x, int y, int tx, int ty, int action, bool inside)
{
    bool hit = RenderReplaced::hitTestPoint(record, x, y, tx, ty, action, inside);
    if (!hit && !inside)
        return false;
    auto* img = dynamic_cast<DOM::HTMLImageElementImpl*>(isAnonymous() ? nullptr : node());
    auto* doc = img ? dynamic_cast<DOM::HTMLDocumentImpl*>(img->document()) : nullptr;
    if (!doc)
        return true;
    DOM::HTMLMapElementImpl* map = doc->findMap(img->useMap());
    if (!map)
        return true;
    const int cw = boxWidth() - horizontalBordersPaddings();
    const int ch = boxHeight() - verticalBordersPaddings();
    hit = map->mapAreaAtPoint(x - tx - xPosition(), y - ty - yPosition(), cw, ch, record);
    // Several images may use one map, so the record also names the img that was hit, whatever the
    // map answered.
    record.innerNonSharedNode = img;
    return hit;
}

} // namespace orvel
