/*
 * Measures and paints the bullet, number or image in front of a list item. computeMinMaxWidths()
 * settles the text, height and content width, fetching the item's counter when a number is called
 * for; computeWidth() and layout() rely on that result, and paint() draws from it. An outside
 * marker has zero width in its line and is shifted beside the item's edge during painting, while
 * an inside one takes up real space. Marker and item point at each other, so whichever dies first
 * has to clear the other's pointer.
 */
#include "rendering/render_list_marker.h"

#include "loader/cached_image.h"
#include "rendering/counter_node.h"
#include "rendering/font.h"
#include "rendering/numbering.h"
#include "rendering/render_arena.h"
#include "rendering/render_glyph.h"
#include "rendering/render_list_item.h"
#include "style/render_style.h"

#include <QHash>
#include <QPainter>
#include <QPolygon>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RenderListMarker);

namespace {

const DOM::DOMString listItemCounterName("list-item");

bool isBulletType(int type)
{
    // Depends on the bullet types being consecutive in Numbering, from Disc to Diamond.
    return type >= Numbering::Disc && type <= Numbering::Diamond;
}

// The width of the ". " after a number. Measuring a string shapes it, and every item of an ordered
// list asks in the font of the one before it: the last font's answer is kept, named by the
// serial its instance (and every reload of it) gets.
int separatorWidth(const StyleFontData& data)
{
    // Zero stands for "nothing measured yet", so this counts on a real font's serial being
    // different from 0.
    static quint64 s_serial = 0;
    static int s_width = 0;
    const quint64 serial = data.sharedFont()->shapingSerial;
    if (serial != s_serial) {
        s_width = data.metrics().horizontalAdvance(QStringLiteral(". "));
        s_serial = serial;
    }
    return s_width;
}

// The width of a number in the marker's font: every ordered list of a page counts from one again,
// and measuring shapes the string. The answers of the last font asked are kept, as for the
// separator; a page of very long lists starts over now and then.
int numberWidth(const StyleFontData& data, const QString& number)
{
    static quint64 s_serial = 0;
    static QHash<QString, int> s_widths;
    constexpr int kept = 256;
    const quint64 serial = data.sharedFont()->shapingSerial;
    // Entries are keyed by the number alone, so they hold for one font and must go when the serial
    // changes. The size test precedes the lookup: with 256 entries stored, the next call clears
    // them even if its number is among them.
    if (serial != s_serial || s_widths.size() >= kept) {
        s_widths.clear();
        s_serial = serial;
    }
    const auto known = s_widths.constFind(number);
    if (known != s_widths.constEnd())
        return *known;
    const int width = data.metrics().horizontalAdvance(number);
    s_widths.insert(number, width);
    return width;
}

} // namespace

// The node is the document when the item is anonymous, so the item is reached through m_ownerItem
// and not through the node.
RenderListMarker::RenderListMarker(DOM::NodeImpl* node, RenderListItem* owner)
    : RenderBox(node)
    , m_ownerItem(owner)
{
    setFlag(IsInlineLevel, true);
    setFlag(IsAtomicInline, true);
}

RenderListMarker::~RenderListMarker()
{
    if (m_markerImage)
        m_markerImage->removeClient(this);
    // Null once the item has died first and called forgetOwner().
    if (m_ownerItem) {
        // The item's counter node tells its owner of count changes; it goes back to the item so
        // that it never points at a dead marker.
        if (CounterNode* node = m_ownerItem->listItemCounter(); node && node->ownerObject() == this)
            node->setOwnerObject(m_ownerItem);
        // When its style stops needing a marker, the item clears its pointer before detaching the
        // old one, so it is only told to forget this marker if it still holds it.
        if (m_ownerItem->markerObject() == this)
            m_ownerItem->forgetMarker();
    }
}

void RenderListMarker::setStyle(RenderStyle* newStyle)
{
    // Neighbouring items can share one marker style, and being handed the style already in use
    // changes nothing.
    if (!newStyle || newStyle == style())
        return;
    // The comparison has to come before the base class call, which replaces the old style. On the
    // first call there is no old style and nothing to invalidate.
    if (const RenderStyle* old = style()) {
        if (old->listStyleType() != newStyle->listStyleType()
            || old->listStyleInside() != newStyle->listStyleInside()) {
            invalidateWidthBounds();
            markNeedsLayout(true);
        }
    }
    RenderBox::setStyle(newStyle);
    // Whatever display the inherited style gives, the marker stays one atomic piece of its line.
    setFlag(IsInlineLevel, true);
    setFlag(IsAtomicInline, true);
    CachedImage* image = style()->listStyleImage();
    if (image != m_markerImage) {
        if (m_markerImage)
            m_markerImage->removeClient(this);
        // Stored before addClient(), so that a notification sent during registration is already
        // recognised by updatePixmap() as the marker's own image.
        m_markerImage = image;
        if (m_markerImage)
            m_markerImage->addClient(this);
    }
}

void RenderListMarker::updatePixmap(const QRect& rect, CachedImage* image)
{
    // Images other than the list image are left to the base class.
    if (!image || image != m_markerImage) {
        RenderBox::updatePixmap(rect, image);
        return;
    }
    const QSize size = image->imageSize();
    if (size.width() == boxWidth() && size.height() == boxHeight()) {
        invalidateArea(0, 0, boxWidth(), boxHeight(), 1, false);
        return;
    }
    invalidateWidthBounds();
    markNeedsLayout(true);
}

bool RenderListMarker::hasUsableImage() const
{
    // A failed image counts as none, so measuring and painting both fall back to the bullet or
    // number of the style's type.
    return m_markerImage && !m_markerImage->hasFailed();
}

bool RenderListMarker::isOutside() const
{
    // An item without an ol or ul above it gets an inside marker whatever its style says.
    return m_ownerItem && m_ownerItem->underListElement() && style() && !style()->listStyleInside();
}

int RenderListMarker::lineHeight(bool) const
{
    return qint16(boxHeight());
}

// Equal to lineHeight(), so the marker stands on the line's baseline with nothing below it. For
// text the box height is the font's ascent, which lines its baseline up with that of the item's
// text.
int RenderListMarker::baselinePosition(bool) const
{
    return qint16(boxHeight());
}

void RenderListMarker::computeMinMaxWidths()
{
    // Cleared first, because the branches below do not all set a width.
    assignWidth(0);
    m_markerContentWidth = 0;
    const RenderStyle* s = style();
    if (!s) {
        setIntrinsicWidths(0, 0);
        setFlag(WidthBoundsValid, true);
        return;
    }
    if (hasUsableImage()) {
        const QSize size = m_markerImage->imageSize();
        m_markerContentWidth = qint16(size.width() + imageGap);
        assignHeight(size.height());
    } else {
        // The shared font keeps the ascent its metrics answer: asking them again costs a font
        // engine lookup per item of every list.
        const int ascent = s->fontData().sharedFont()->ascent;
        assignHeight(ascent);
        const int type = s->listStyleType();
        if (type >= Numbering::Decimal && m_ownerItem) {
            // The counter is looked up once and kept on the item, so it survives a marker that is
            // replaced.
            CounterNode* node = m_ownerItem->listItemCounter();
            if (!node) {
                node = findOrCreateCounter(m_ownerItem, listItemCounterName, true, false);
                m_ownerItem->setListItemCounter(node);
            }
            if (node) {
                // From here on count changes are reported to the marker, whose text depends on
                // them; the destructor hands the node back.
                node->setOwnerObject(this);
                const int value = node->opensScope() ? node->ownValue() : node->currentCount();
                const int total = node->scope() ? node->scope()->highestCount() : value;
                if (type < Numbering::NoListStyle)
                    m_markerText = Numbering::textForListStyle(value, total, type);
            }
            // With "12" measuring 14 pixels and the separator 7, the content width is 21. Inside
            // markers take it as their box width, outside ones keep a box width of 0.
            m_markerContentWidth = qint16(numberWidth(s->fontData(), m_markerText) + separatorWidth(s->fontData()));
        } else if (isBulletType(type)) {
            m_markerContentWidth = qint16(ascent);
        }
    }
    if (!isOutside())
        assignWidth(m_markerContentWidth);
    setIntrinsicWidths(boxWidth(), boxWidth());
    // Tells layout() and the item's placeMarker() that the measuring need not be repeated until
    // something invalidates it.
    setFlag(WidthBoundsValid, true);
}

void RenderListMarker::computeWidth()
{
    // The width was settled with the text; the line only reads it back.
    setMarginLeft(0);
    setMarginRight(0);
    // Has to follow the same inside or outside rule as computeMinMaxWidths(), or the line would
    // reserve a width other than the measured one.
    assignWidth(isOutside() ? 0 : m_markerContentWidth);
}

void RenderListMarker::layout()
{
    if (!flag(WidthBoundsValid))
        computeMinMaxWidths();
    markNeedsLayout(false);
}

void RenderListMarker::paint(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* s = style();
    if (info.phase != PaintPhaseForeground || !s || s->visibility() != RenderStyle::Visible || !info.painter)
        return;
    int y = ty + yPosition();
    if (y > info.damage.bottom() || y + boxHeight() <= info.damage.top())
        return;
    int x = tx + xPosition();
    if (flag(PaintsDecorations))
        paintDecorations(info, tx, ty);

    QPainter* p = info.painter;
    // Set before the metrics are read, as those describe the painter's current font; paintText()
    // relies on it as well.
    p->setFont(s->fontData().qfont());
    const QFontMetrics fm = p->fontMetrics();
    const bool outside = isOutside();
    const bool rtl = m_ownerItem && m_ownerItem->style() && m_ownerItem->style()->rightToLeft();

    if (outside) {
        int sx = 0;
        int sy = 0;
        // Sums the offsets from the marker up to, but not including, the item, because the marker
        // may sit in a block nested deep inside it.
        for (const RenderObject* o = this; o && o != m_ownerItem; o = o->parent()) {
            sx += o->xPosition();
            sy += o->yPosition();
        }
        const RenderListItem* item = m_ownerItem;
        if (!rtl) {
            const int edge = item->leftEdgeAt(sy, item->leftEdgeAt(sy, item->contentLeftEdge(), true), true);
            // Moves x from the marker's place in the line to the item's outer left edge. With edge
            // 45, sx 60, padding 40 and border 5 the shift is -60, which cancels the marker's own
            // offset. The right-to-left branch aims for the outer right edge in the same way.
            x += edge - sx - item->paddingLeft() - item->borderLeftWidth();
        } else {
            const int edge = item->rightEdgeAt(sy, item->rightEdgeAt(sy, item->contentRightEdge(), true), true);
            x += edge - sx + item->paddingRight() + item->borderRightWidth();
        }
    }

    const bool image = hasUsableImage();
    // For an image this is its width; for a bullet it is two thirds of the ascent, so an ascent of
    // 12 gives 8, with a bullet 4 pixels across.
    const int h = image ? m_markerImage->imageSize().width() : (2 * fm.ascent()) / 3;
    const int half = (h + 1) / 2;
    int o = 0;
    // An outside image ends imageGap short of the item's left edge, or starts imageGap beyond its
    // right edge. An inside bullet in right-to-left text sits at the far end of its box: with box
    // width 12 and half 4 it starts at 8.
    if (outside)
        o = !rtl ? -imageGap - h : (image ? imageGap : h - half + imageGap);
    else if (s->rightToLeft())
        o = image ? imageGap : boxWidth() - half;

    if (image) {
        p->drawPixmap(x + o, y, m_markerImage->pixmap());
        return;
    }

    // With ascent 12 and h 8 the top is y + 6, so a 4 pixel bullet ends at y + 10, just above the
    // baseline at y + 12.
    const int top = y + (3 * (fm.ascent() - h)) / 2;
    const int left = x + o;
    const int q = h / 4;
    const int w = q + 1;
    // For h 8, q is 2 and w is 3, which makes a diamond 6 pixels wide and high, centred on left +
    // 3, top + 2.
    QPolygon diamond;
    diamond << QPoint(left + w, top - 1) << QPoint(left + 2 * w, top + q) << QPoint(left + w, top + 2 * w - 1)
            << QPoint(left, top + q);
    const int type = s->listStyleType();
    if (type == Numbering::NoListStyle
        || RenderGlyph::paintBullet(p, type, QRect(left, top, h / 2, h / 2), diamond, s->color()))
        return;
    if (!m_markerText.isEmpty()) {
        p->setPen(s->color());
        // Gets the unshifted x, since paintText() works out its own distance from the item.
        paintText(p, x, y, h, outside, rtl);
    }
}

void RenderListMarker::paintText(QPainter* p, int x, int y, int h, bool outside, bool rightToLeft) const
{
    const QFontMetrics fm = p->fontMetrics();
    const int baseline = y + fm.ascent();
    const QString separator = QStringLiteral(". ");
    const QString reversed = QStringLiteral(" .");
    // A glyph may reach left of its origin; a smallest bearing of -2 moves the text 2 pixels right
    // to make up for it, and a positive one moves nothing.
    const int bearing = qMax(0, -fm.minLeftBearing());
    const int textWidth = fm.horizontalAdvance(m_markerText);
    if (!outside) {
        const int start = x + bearing;
        // Inside markers follow their own style's direction; the rightToLeft argument, taken from
        // the item, governs outside ones.
        if (!style()->rightToLeft()) {
            p->drawText(start, baseline, m_markerText);
            p->drawText(start + textWidth, baseline, separator);
        } else {
            p->drawText(start, baseline, reversed);
            p->drawText(start + fm.horizontalAdvance(reversed), baseline, m_markerText);
        }
        return;
    }
    if (!rightToLeft) {
        // Laid out from the item outwards, so the dots of a list line up and longer numbers grow
        // to the left. With x 100, h 8, a separator of 7 and a number of 14, the separator starts
        // at 89 and the number at 75.
        const int separatorStart = x - h / 2 - fm.horizontalAdvance(separator);
        p->drawText(separatorStart, baseline, separator);
        p->drawText(separatorStart - textWidth, baseline, m_markerText);
    } else {
        // Mirrored: the dot stands next to the item and the number follows to its right. Drawing
        // the two as separate strings fixes their order, whatever direction the digits or letters
        // have.
        const int start = x + h / 2 + bearing;
        p->drawText(start, baseline, reversed);
        p->drawText(start + fm.horizontalAdvance(reversed), baseline, m_markerText);
    }
}

} // namespace orvel
