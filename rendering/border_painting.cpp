/*
 * Paints the borders and outline of a box and keeps a cache of pattern pixmaps. paintBorder
 * resolves the corner radii, decides how each strip ends against its neighbours, then goes
 * counter-clockwise from the top right corner: top, left, bottom, right. Strips go through
 * drawBorderSide, which settles the colour and draws by style; Groove and Ridge call it again for
 * their two halves. One dash offset runs through strips and arcs in painting order, so reordering
 * the sides changes the pattern. paintOutline uses the same strip code without an offset.
 */
#include "rendering/border_painting.h"

#include "rendering/render_object.h"

#include <QCache>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <algorithm>

namespace orvel {

namespace {

using Edge = StyleBorderEdge;

// Dotted and dashed tiles by thickness, gap, segment, direction and colour; created on first use.
QCache<quint64, QPixmap>* s_tiles = nullptr;

// Keeps the result in 0 to modulus - 1 for negative values too, where % alone keeps the sign: -10
// with modulus 6 leaves -4, which becomes 2. The modulus must be positive.
int floorMod(int value, int modulus)
{
    const int rest = value % modulus;
    return rest < 0 ? rest + modulus : rest;
}

bool isShaded(int style)
{
    return style == Edge::Inset || style == Edge::Groove || style == Edge::Ridge || style == Edge::Outset;
}

bool isPatterned(int style)
{
    return style == Edge::Dotted || style == Edge::Dashed;
}

// Packs the geometry into the upper 32 bits: thickness in bits 0 to 14, gap in 15 to 22, segment
// in 23 to 30, direction in 31. The masks cut off larger values, so two tiles could then collide;
// drawPattern prevents this by asking only for periods up to 32 and thicknesses up to 32766.
quint64 tileKey(int thickness, int gap, int segment, bool horizontal, const QColor& colour)
{
    const quint32 upper = (quint32(thickness) & 0x7FFF) | ((quint32(gap) & 0xFF) << 15)
        | ((quint32(segment) & 0xFF) << 23) | (horizontal ? 0x80000000u : 0u);
    return (quint64(upper) << 32) | quint64(colour.rgba());
}

// The cache owns the returned tile. Use the pointer at once, since a later insert may evict the
// tile and delete it.
const QPixmap* patternTile(int thickness, int segment, int gap, bool horizontal, const QColor& colour)
{
    if (!s_tiles)
        s_tiles = new QCache<quint64, QPixmap>(borderTileCacheLimit);
    const quint64 key = tileKey(thickness, gap, segment, horizontal, colour);
    if (const QPixmap* tile = s_tiles->object(key))
        return tile;
    const int period = segment + gap;
    // The largest whole number of periods within 64 pixels, so that the tile repeats without a
    // seam: segment 9 and gap 3 give a period of 12 and a length of 60. A period above 64 would
    // give 0, which the caller's limit of 32 rules out.
    const int length = (64 / period) * period;
    auto* tile = new QPixmap(horizontal ? length : thickness, horizontal ? thickness : length);
    tile->fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is handed to the cache.
        QPainter painter(tile);
        for (int start = 0; start < length; start += period) {
            if (horizontal)
                painter.fillRect(start, 0, segment, thickness, colour);
            else
                painter.fillRect(0, start, thickness, segment, colour);
        }
    }
    // Each tile costs 1, so the cache limit counts tiles, not bytes. insert takes ownership and
    // may delete the tile at once if it does not fit, hence the fresh lookup instead of returning
    // the local pointer.
    s_tiles->insert(key, tile, 1);
    return s_tiles->object(key);
}

// A solid strip, its ends mitred by the adjacent widths.
void fillStrip(QPainter* painter, int x1, int y1, int x2, int y2, RenderObject::BorderSide side, const QColor& colour,
    int a1, int a2)
{
    painter->setPen(Qt::NoPen);
    painter->setBrush(colour);
    if (a1 == 0 && a2 == 0) {
        painter->drawRect(x1, y1, x2 - x1, y2 - y1);
        return;
    }
    // A positive adjacent width shortens the edge nearer the box, a negative one the edge away
    // from it. A top strip from (0, 0) to (100, 10) with 10 at both ends becomes (0, 0), (10, 10),
    // (90, 10), (100, 0).
    const int p1 = std::max(a1, 0);
    const int n1 = std::max(-a1, 0);
    const int p2 = std::max(a2, 0);
    const int n2 = std::max(-a2, 0);
    QPoint quad[4];
    switch (side) {
    case RenderObject::BorderTop:
        quad[0] = QPoint(x1 + n1, y1);
        quad[1] = QPoint(x1 + p1, y2);
        quad[2] = QPoint(x2 - p2, y2);
        quad[3] = QPoint(x2 - n2, y1);
        break;
    case RenderObject::BorderBottom:
        quad[0] = QPoint(x1 + p1, y1);
        quad[1] = QPoint(x1 + n1, y2);
        quad[2] = QPoint(x2 - n2, y2);
        quad[3] = QPoint(x2 - p2, y1);
        break;
    case RenderObject::BorderLeft:
        quad[0] = QPoint(x1, y1 + n1);
        quad[1] = QPoint(x1, y2 - n2);
        quad[2] = QPoint(x2, y2 - p2);
        quad[3] = QPoint(x2, y1 + p1);
        break;
    case RenderObject::BorderRight:
        quad[0] = QPoint(x1, y1 + p1);
        quad[1] = QPoint(x1, y2 - p2);
        quad[2] = QPoint(x2, y2 - n2);
        quad[3] = QPoint(x2, y1 + n1);
        break;
    }
    painter->drawConvexPolygon(quad, 4);
}

// Dots or dashes along the strip; the pattern origin sits `phase` pixels into the strip.
void drawPattern(QPainter* painter, const QRect& strip, bool horizontal, int thickness, int segment, int gap, int phase,
    const QColor& colour)
{
    const int period = segment + gap;
    // Short periods are tiled from the cache; longer ones need few rectangles and are built as a
    // path, which also keeps every tile key within its bit fields.
    if (period <= 32 && thickness <= 32766) {
        const QPixmap* tile = patternTile(thickness, segment, gap, horizontal, colour);
        // Only the visible part is tiled, so a very long strip costs no more than its clipped
        // area. The clip rectangle is rounded outwards so that partly covered pixels are kept.
        QRect target = strip;
        if (painter->hasClipping())
            target &= painter->clipBoundingRect().toAlignedRect();
        if (target.isEmpty() || !tile)
            return;
        // Clipping moves the start of the target, so the distance cut off has to go into the tile
        // offset, or the pattern would shift with the clip.
        const int cutAlong = horizontal ? target.left() - strip.left() : target.top() - strip.top();
        const int cutAcross = horizontal ? target.top() - strip.top() : target.left() - strip.left();
        // The offset says which tile pixel lands on the target's first pixel, hence the minus
        // sign. With phase 2, period 6 and nothing cut off, it is 4, so the next segment starts 2
        // pixels in.
        const int along = floorMod(cutAlong - phase, period);
        painter->drawTiledPixmap(target, *tile, horizontal ? QPoint(along, cutAcross) : QPoint(cutAcross, along));
        return;
    }
    const int begin = horizontal ? strip.left() : strip.top();
    const int end = horizontal ? strip.right() + 1 : strip.bottom() + 1;
    QPainterPath path;
    // Starts one period early to catch a segment that the strip's start cuts in two. With begin 0,
    // segment 20, gap 20 and phase 30, the first segment runs from -10 to 10 and is trimmed to 0
    // to 10.
    for (int start = begin + floorMod(phase, period) - period; start < end; start += period) {
        const int from = std::max(start, begin);
        const int to = std::min(start + segment, end);
        if (from >= to)
            continue;
        if (horizontal)
            path.addRect(from, strip.top(), to - from, strip.height());
        else
            path.addRect(strip.left(), from, strip.width(), to - from);
    }
    painter->fillPath(path, colour);
}

} // namespace

// Deletes the tiles along with the cache. Clearing the pointer lets the next patterned side build
// a new cache, and makes a second call harmless.
void releaseBorderTileCache()
{
    delete s_tiles;
    s_tiles = nullptr;
}

int borderTileCacheSize()
{
    return s_tiles ? s_tiles->size() : 0;
}

// Draws one straight strip in the rectangle x1, y1 to x2, y2. a1 and a2 are the adjacent widths at
// its left or top end and at its right or bottom end, with signs as in fillStrip; dotted and
// dashed strips ignore them. dashOffset may be null; otherwise it holds the pattern length used so
// far and is moved on by this strip.
void RenderObject::drawBorderSide(QPainter* painter, int x1, int y1, int x2, int y2, BorderSide side, QColor colour,
    const QColor& textColour, int style, int a1, int a2, bool invertInvalid, qreal* dashOffset)
{
    const bool horizontal = side == BorderTop || side == BorderBottom;
    const int thickness = horizontal ? y2 - y1 : x2 - x1;
    const int length = horizontal ? x2 - x1 : y2 - y1;
    // A side without a pattern breaks the run, so the next dotted or dashed side starts afresh.
    if (dashOffset && !isPatterned(style))
        *dashOffset = 0;

    if (painter->hasClipping() && !QRectF(x1, y1, x2 - x1, y2 - y1).intersects(painter->clipBoundingRect())) {
        // A strip outside the clip still uses up its length. Otherwise the sides after it would
        // change their pattern depending on which part is being repainted.
        if (dashOffset && isPatterned(style))
            *dashOffset += length;
        return;
    }

    if (thickness <= 0 || length <= 0)
        return;
    // Two lines and a gap need at least 3 pixels.
    if (style == Edge::Double && thickness < 3)
        style = Edge::Solid;

    bool modeChanged = false;
    // An invalid colour means none was set. It must be settled before the switch, because the
    // nested Groove and Ridge calls then receive a valid colour and don't choose again.
    if (!colour.isValid()) {
        if (invertInvalid) {
            const QPaintEngine* engine = painter->paintEngine();
            if (engine && engine->hasFeature(QPaintEngine::BlendModes)) {
                // Difference with white inverts what is already painted, so the line shows up on
                // most backgrounds. Engines without blend modes fall back to the text colour.
                painter->setCompositionMode(QPainter::CompositionMode_Difference);
                colour = Qt::white;
                modeChanged = true;
            } else {
                colour = textColour;
            }
        } else {
            colour = isShaded(style) ? QColor(Qt::white) : textColour;
        }
    }

    switch (style) {
    case Edge::Inset:
    case Edge::Outset: {
        const bool upperLeft = side == BorderTop || side == BorderLeft;
        // Inset darkens top and left and lightens bottom and right; Outset does the opposite.
        adjust3DColour(colour, upperLeft == (style == Edge::Inset));
        fillStrip(painter, x1, y1, x2, y2, side, colour, a1, a2);
        break;
    }
    case Edge::Solid:
        fillStrip(painter, x1, y1, x2, y2, side, colour, a1, a2);
        break;
    case Edge::Groove:
    // Splits the strip lengthwise into an Inset and an Outset half. The half away from the box is
    // Inset for Groove and Outset for Ridge; for bottom and right that is the second half, so the
    // two styles swap places.
    case Edge::Ridge: {
        const int outerStyle = style == Edge::Groove ? Edge::Inset : Edge::Outset;
        const int innerStyle = style == Edge::Groove ? Edge::Outset : Edge::Inset;
        const int edgeA = horizontal ? y1 : x1;
        const int edgeB = horizontal ? y2 : x2;
        // Rounds up, so an odd thickness gives the extra pixel to the first half: edges 0 and 5
        // split at 3.
        const int mid = (edgeA + edgeB + 1) / 2;
        // big and half split an adjacent width into two parts that add up to it again: 5 becomes 3
        // and 2, -5 becomes -3 and -2.
        auto big = [](int a) { return a > 0 ? (a + 1) / 2 : (a - 1) / 2; };
        auto half = [](int a) { return a / 2; };
        const bool outerFirst = side == BorderTop || side == BorderLeft;
        // The pulls shift the ends of each half so that both mitres form one diagonal. For a top
        // side with a1 = 5, the first half starts at 0 and slants to 3; the second starts at 3 and
        // slants the remaining 2, to 5. At the bottom the slant runs the other way: 5 to 2, then 2
        // to 0.
        int pullStart1, pullEnd1, pullStart2, pullEnd2;
        if (outerFirst) {
            pullStart1 = std::max(-a1, 0) / 2;
            pullEnd1 = std::max(-a2, 0) / 2;
            pullStart2 = std::max(a1 + 1, 0) / 2;
            pullEnd2 = std::max(a2 + 1, 0) / 2;
        } else {
            pullStart1 = std::max(a1, 0) / 2;
            pullEnd1 = std::max(a2, 0) / 2;
            pullStart2 = a1 < 2 ? (1 - a1) / 2 : 0;
            pullEnd2 = a2 < 2 ? (1 - a2) / 2 : 0;
        }
        const int style1 = outerFirst ? outerStyle : innerStyle;
        const int style2 = outerFirst ? innerStyle : outerStyle;
        if (horizontal) {
            drawBorderSide(painter, x1 + pullStart1, edgeA, x2 - pullEnd1, mid, side, colour, textColour, style1,
                big(a1), big(a2), false);
            drawBorderSide(painter, x1 + pullStart2, mid, x2 - pullEnd2, edgeB, side, colour, textColour, style2,
                half(a1), half(a2), false);
        } else {
            drawBorderSide(painter, edgeA, y1 + pullStart1, mid, y2 - pullEnd1, side, colour, textColour, style1,
                big(a1), big(a2), false);
            drawBorderSide(painter, mid, y1 + pullStart2, edgeB, y2 - pullEnd2, side, colour, textColour, style2,
                half(a1), half(a2), false);
        }
        break;
    }
    case Edge::Double: {
        // Rounds to the nearest third, and the gap takes what is left: thickness 4 gives 1, 2, 1
        // and thickness 5 gives 2, 1, 2.
        const int third = (thickness + 1) / 3;
        if (a1 == 0 && a2 == 0) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(colour);
            if (horizontal) {
                painter->drawRect(x1, y1, length, third);
                painter->drawRect(x1, y2 - third, length, third);
            } else {
                painter->drawRect(x1, y1, third, length);
                painter->drawRect(x2 - third, y1, third, length);
            }
            break;
        }
        auto big3 = [](int a) { return a > 0 ? (a + 1) / 3 : (a - 1) / 3; };
        // Places both lines on the one diagonal a solid strip would have. With thickness 6 and a1
        // = 6, the outer line starts at 0 and slants by big3 = 2, while the inner line starts at
        // 13 / 3 = 4 and slants to 6. Negative widths pull in the outer line instead.
        const int outerStart = std::max((1 - 2 * a1) / 3, 0);
        const int outerEnd = std::max((1 - 2 * a2) / 3, 0);
        const int innerStart = std::max((2 * a1 + 1) / 3, 0);
        const int innerEnd = std::max((2 * a2 + 1) / 3, 0);
        // The outer edge is the one away from the box: top and left at the start, bottom and right at the end.
        const bool outerAtStart = side == BorderTop || side == BorderLeft;
        auto line = [&](bool atStart, int pullStart, int pullEnd) {
            if (horizontal) {
                const int top = atStart ? y1 : y2 - third;
                fillStrip(painter, x1 + pullStart, top, x2 - pullEnd, top + third, side, colour, big3(a1), big3(a2));
            } else {
                const int left = atStart ? x1 : x2 - third;
                fillStrip(painter, left, y1 + pullStart, left + third, y2 - pullEnd, side, colour, big3(a1), big3(a2));
            }
        };
        line(outerAtStart, outerStart, outerEnd);
        line(!outerAtStart, innerStart, innerEnd);
        break;
    }
    case Edge::Dotted:
    case Edge::Dashed: {
        if (thickness < 1)
            break;
        // Dots are squares as long as the line is thick; dashes are three times as long. A gap
        // equals the thickness, except that 1-pixel dashes get 3, giving 3 on and 3 off.
        const int segment = style == Edge::Dotted ? thickness : 3 * thickness;
        const int gap = style == Edge::Dashed && thickness == 1 ? 3 : thickness;
        int phase = 0;
        if (dashOffset) {
            const int d = qRound(*dashOffset);
            switch (side) {
            case BorderTop:
            case BorderRight:
                // These two run against the border's direction, so their pattern starts at the far end.
                phase = gap + length + d;
                break;
            case BorderBottom:
            case BorderLeft:
                // Continues where the previous piece stopped. After 10 pixels of a 3 on, 3 off
                // pattern, two gap pixels are still due, and -10 reduces to phase 2.
                phase = -d;
                break;
            }
            *dashOffset += length;
        }
        phase = floorMod(phase, segment + gap);
        drawPattern(painter, QRect(x1, y1, x2 - x1, y2 - y1), horizontal, thickness, segment, gap, phase, colour);
        break;
    }
    default:
        break;
    }

    // Left in Difference mode, the painter would invert whatever is drawn next.
    if (modeChanged)
        painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
}

// Makes the lighter or darker shade of a 3D edge and keeps the alpha. Mid grey 128 has brightness
// 12725, which gives darkenBy 37 and lightenBy 59, so it becomes 81 or 202.
void RenderObject::adjust3DColour(QColor& colour, bool darken)
{
    int r = colour.red();
    int g = colour.green();
    int b = colour.blue();
    const int alpha = colour.alpha();
    // A quarter plain average and three quarters weighted by how bright each channel looks, scaled
    // by 100, so the result stays below 25500.
    const int brightness = ((r + g + b) / 3) * 25 + (r * 30 / 100 + g * 59 / 100 + b * 11 / 100) * 75;
    int darkenBy;
    int lightenBy;
    if (brightness < 5100) {
        darkenBy = 30;
        lightenBy = 50;
    } else if (brightness >= 20500) {
        darkenBy = 45;
        lightenBy = 70;
    } else {
        const int v = brightness / 100;
        darkenBy = 30 + v / 17;
        lightenBy = 50 + 20 * v / 255;
    }

    if (darken) {
        // True if at least one channel would drop by 1 or more after the integer division.
        if (r * darkenBy > 99 || g * darkenBy > 99 || b * darkenBy > 99) {
            r -= r * darkenBy / 100;
            g -= g * darkenBy / 100;
            b -= b * darkenBy / 100;
        } else {
            // Nearly black cannot get darker; pure black still needs a visible shade.
            const int grey = r == 0 && g == 0 && b == 0 ? 0x60 : 0;
            r = g = b = grey;
        }
    } else {
        const int nr = std::min(255, r + lightenBy * (255 - r) / 100);
        const int ng = std::min(255, g + lightenBy * (255 - g) / 100);
        const int nb = std::min(255, b + lightenBy * (255 - b) / 100);
        // Nothing changed, so the colour is at or next to white. Pure white turns grey (0xc0) to
        // stay distinct from the background, while its dark counterpart comes out as 141.
        if (nr == r && ng == g && nb == b) {
            const int grey = r == 255 && g == 255 && b == 255 ? 0xc0 : 255;
            r = g = b = grey;
        } else {
            r = nr;
            g = ng;
            b = nb;
        }
    }
    colour = QColor(r, g, b, alpha);
}

// Writes the four radii in pixels, reduced to fit a box of w by h. Returns false, with all radii
// zero, if there is no style or no rounded corner.
bool RenderObject::resolveBorderRadii(
    const RenderStyle* style, QSize& topLeft, QSize& topRight, QSize& bottomLeft, QSize& bottomRight, int w, int h)
{
    topLeft = topRight = bottomLeft = bottomRight = QSize(0, 0);
    if (!style || !style->hasRoundedCorner())
        return false;
    auto resolve = [](const Length& length, int base) {
        qint64 value = 0;
        // Percentages are held in 128ths, so a value of 6400 is 50 percent and gives 100 for a
        // base of 200. The 64-bit product avoids overflow, and the upper bound lets two radii be
        // added as int below.
        if (length.isPercent())
            value = qint64(base) * length.value() / 12800;
        else if (length.isFixed())
            value = length.value();
        return int(qBound<qint64>(0, value, 1 << 27));
    };
    const StyleCornerRadii& radii = style->cornerRadii();
    auto corner
        = [&](const StyleCornerRadii::Corner& c) { return QSize(resolve(c.horizontal, w), resolve(c.vertical, h)); };
    topLeft = corner(radii.topLeft);
    topRight = corner(radii.topRight);
    bottomLeft = corner(radii.bottomLeft);
    bottomRight = corner(radii.bottomRight);

    // One factor for all corners keeps their proportions while neighbouring radii are made to fit.
    // With w = 100, h = 50 and all radii 40, the width fails first at 80 of 100, not at all, but
    // the height needs 80 of 50, so f = 0.625 and each radius becomes 25.
    qreal f = 1;
    const int horizontal = std::max(topLeft.width() + topRight.width(), bottomLeft.width() + bottomRight.width());
    if (horizontal >= 1)
        f = std::min<qreal>(1, qreal(w) / horizontal);
    const int vertical = std::max(topLeft.height() + bottomLeft.height(), topRight.height() + bottomRight.height());
    if (vertical >= 1)
        f = std::min<qreal>(f, qreal(h) / vertical);
    if (f < 1) {
        // A negative box size would otherwise turn the radii negative.
        f = std::max<qreal>(f, 0);
        for (QSize* size : {&topLeft, &topRight, &bottomLeft, &bottomRight})
            *size = QSize(qRound(size->width() * f), qRound(size->height() * f));
    }
    return true;
}

namespace {

struct SideInfo {
    QColor colour;
    bool transparent = false;
    int style = Edge::None;
    int width = 0;
    bool rendered = false;
};

SideInfo sideInfo(const RenderStyle* style, RenderStyle::Side side, bool allowed)
{
    const Edge& edge = style->border(side);
    SideInfo info;
    info.colour = edge.color;
    info.transparent = edge.color.isValid() && edge.color.alpha() == 0;
    info.style = edge.style();
    info.width = edge.width();
    // A fully transparent side isn't painted. An invalid colour doesn't count as transparent,
    // because drawBorderSide replaces it later. The test relies on None and Hidden not being
    // numbered above Hidden.
    info.rendered = allowed && info.style > Edge::Hidden && !info.transparent;
    return info;
}

// Decides whether one arc can serve both sides. The comparison with Outset depends on the order of
// the style values: styles above it may share a corner even in different colours, which are then
// swept.
bool sharesCorner(const SideInfo& a, const SideInfo& b)
{
    return a.rendered && b.rendered && a.style == b.style && (a.colour == b.colour || a.style > Edge::Outset);
}

// Styles that join without a visible seam at the top left and bottom right, where two Outset sides
// of one colour get the same shade.
bool inOutsetSet(int style)
{
    return style == Edge::Outset || style == Edge::Dotted || style == Edge::Dashed || style == Edge::Solid;
}

// The counterpart for top right and bottom left: an Outset top and an Inset right are both
// lightened, so they match there.
bool inInsetSet(int style)
{
    return style == Edge::Inset || style == Edge::Dotted || style == Edge::Dashed || style == Edge::Solid;
}

// The adjacent width a strip gets at one end: 0 lets it run square over the corner.
int adjacentWidth(bool radiusAlong, const SideInfo& self, const SideInfo& neighbour, bool stylesAllow)
{
    // On a rounded corner the arc makes the join, so the strip ends square.
    if (radiusAlong)
        return 0;
    if (self.colour == neighbour.colour && self.transparent == neighbour.transparent && stylesAllow)
        return 0;
    // Both sides then meet on one diagonal: a top 10 thick and a left 4 thick get 4 and 10, and
    // both slant to the point (4, 10).
    return neighbour.width;
}

} // namespace

void RenderObject::paintBorder(
    QPainter* painter, int tx, int ty, int w, int h, const RenderStyle* style, bool paintLeft, bool paintRight)
{
    if (!painter || !style)
        return;
    const SideInfo top = sideInfo(style, RenderStyle::TopSide, true);
    const SideInfo bottom = sideInfo(style, RenderStyle::BottomSide, true);
    const SideInfo left = sideInfo(style, RenderStyle::LeftSide, paintLeft);
    const SideInfo right = sideInfo(style, RenderStyle::RightSide, paintRight);
    const QColor textColour = style->color();

    QSize tl, tr, bl, br;
    // The result can be ignored, since the radii are zero when there is nothing to round.
    resolveBorderRadii(style, tl, tr, bl, br, w, h);

    const bool sharedTL = sharesCorner(top, left);
    const bool sharedTR = sharesCorner(top, right);
    const bool sharedBL = sharesCorner(bottom, left);
    const bool sharedBR = sharesCorner(bottom, right);

    const int topAtLeft
        = adjacentWidth(tl.width() > 0, top, left, top.style >= Edge::Outset && inOutsetSet(left.style));
    const int topAtRight
        = adjacentWidth(tr.width() > 0, top, right, top.style >= Edge::Outset && inInsetSet(right.style));
    const int leftAtTop
        = adjacentWidth(tl.height() > 0, left, top, left.style >= Edge::Outset && inOutsetSet(top.style));
    const int leftAtBottom
        = adjacentWidth(bl.height() > 0, left, bottom, left.style >= Edge::Outset && inInsetSet(bottom.style));
    const int bottomAtLeft
        = adjacentWidth(bl.width() > 0, bottom, left, bottom.style >= Edge::Outset && inInsetSet(left.style));
    const int bottomAtRight
        = adjacentWidth(br.width() > 0, bottom, right, bottom.style >= Edge::Outset && inOutsetSet(right.style));
    // The right side is painted last and tests its own style differently. An Outset right beside
    // an Outset bottom of the same colour is still mitred, while the bottom has already run square
    // over the corner.
    const bool rightStyleAllows = inInsetSet(right.style) || right.style == Edge::Double;
    const int rightAtTop = adjacentWidth(tr.height() > 0, right, top, rightStyleAllows && inOutsetSet(top.style));
    const int rightAtBottom
        = adjacentWidth(br.height() > 0, right, bottom, rightStyleAllows && inInsetSet(bottom.style));

    const QPointF centreTL(tx + tl.width(), ty + tl.height());
    const QPointF centreTR(tx + w - tr.width(), ty + tr.height());
    const QPointF centreBL(tx + bl.width(), ty + h - bl.height());
    const QPointF centreBR(tx + w - br.width(), ty + h - br.height());

    // The pattern length used so far, shared by the strips and arcs below.
    qreal dash = 0;
    auto arc = [&](const QPointF& centre, const QSize& radii, qreal start, qreal span, const QBrush& brush,
                   qreal horizontalThickness, qreal verticalThickness, int sideStyle) {
        // Square corners have no arc, so the callers needn't check the radii.
        if (radii.width() > 0 && radii.height() > 0)
            paintCornerArc(painter, centre.x(), centre.y(), QSizeF(radii), start, span, brush, horizontalThickness,
                verticalThickness, textColour, sideStyle, &dash);
    };
    // A shared corner is painted whole by the first side to reach it, swept between two colours
    // when they differ.
    auto sharedBrush
        = [&](const QPointF& centre, const QSize& radii, qreal start, const SideInfo& first, const SideInfo& second) {
              if (first.colour == second.colour)
                  return QBrush(first.colour);
              return cornerColourSweep(centre, QSizeF(radii), start, 90, first.colour, second.colour);
          };

    // The side reaching a corner first paints it whole when it is shared, else its own half.
    auto firstCorner = [&](bool shared, const QPointF& centre, const QSize& radii, qreal start, qreal ownHalfStart,
                           const SideInfo& self, const SideInfo& first, const SideInfo& second, int horizontalThickness,
                           int verticalThickness) {
        if (shared)
            arc(centre, radii, start, 90, sharedBrush(centre, radii, start, first, second), horizontalThickness,
                verticalThickness, self.style);
        else
            arc(centre, radii, ownHalfStart, 45, QBrush(self.colour), horizontalThickness, verticalThickness,
                self.style);
    };
    // Square corners break the pattern where the next side is dotted or dashed itself.
    auto restartAtSquareCorner = [&](const QSize& radii, int nextStyle) {
        if ((radii.width() <= 0 || radii.height() <= 0) && isPatterned(nextStyle))
            dash = 0;
    };

    if (top.rendered) {
        // Angles grow counter-clockwise from 0 at the right to 90 at the top, so the top's own
        // half here is 45 to 90, and a sweep begins with the right side's colour.
        firstCorner(sharedTR, centreTR, tr, 0, 45, top, right, top, right.width, top.width);
        drawBorderSide(painter, tx + tl.width(), ty, tx + w - tr.width(), ty + top.width, BorderTop, top.colour,
            textColour, top.style, topAtLeft, topAtRight, false, &dash);
        firstCorner(sharedTL, centreTL, tl, 90, 90, top, top, left, left.width, top.width);
        restartAtSquareCorner(tl, left.style);
    }
    if (left.rendered) {
        if (!sharedTL)
            arc(centreTL, tl, 135, 45, QBrush(left.colour), left.width, top.width, left.style);
        drawBorderSide(painter, tx, ty + tl.height(), tx + left.width, ty + h - bl.height(), BorderLeft, left.colour,
            textColour, left.style, leftAtTop, leftAtBottom, false, &dash);
        // A shared corner is left to the bottom side, which paints it before its strip, so the
        // dash order stays the same.
        if (!sharedBL)
            arc(centreBL, bl, 180, 45, QBrush(left.colour), left.width, bottom.width, left.style);
        restartAtSquareCorner(bl, bottom.style);
    }
    if (bottom.rendered) {
        firstCorner(sharedBL, centreBL, bl, 180, 225, bottom, left, bottom, left.width, bottom.width);
        drawBorderSide(painter, tx + bl.width(), ty + h - bottom.width, tx + w - br.width(), ty + h, BorderBottom,
            bottom.colour, textColour, bottom.style, bottomAtLeft, bottomAtRight, false, &dash);
        firstCorner(sharedBR, centreBR, br, 270, 270, bottom, bottom, right, right.width, bottom.width);
        restartAtSquareCorner(br, right.style);
    }
    if (right.rendered) {
        if (!sharedBR)
            arc(centreBR, br, 315, 45, QBrush(right.colour), right.width, bottom.width, right.style);
        drawBorderSide(painter, tx + w - right.width, ty + tr.height(), tx + w, ty + h - br.height(), BorderRight,
            right.colour, textColour, right.style, rightAtTop, rightAtBottom, false, &dash);
        // Closes the loop with the lower half of the first corner, unless the top has painted it
        // whole.
        if (!sharedTR)
            arc(centreTR, tr, 0, 45, QBrush(right.colour), right.width, top.width, right.style);
    }
}

// Draws a rectangular frame outside the box, ignoring corner radii; a negative offset moves it
// inwards. For a 100 by 50 box at 0, 0 with offset 2 and width 3, the left strip covers x -5 to -2
// and y -5 to 55.
void RenderObject::paintOutline(QPainter* painter, int tx, int ty, int w, int h, const RenderStyle* style)
{
    if (!painter || !style)
        return;
    const Edge& outline = style->outline();
    const int w0 = outline.width();
    if (outline.style() == Edge::None || outline.style() == Edge::Hidden || w0 == 0)
        return;
    const int o = style->outlineOffset();
    const QColor colour = outline.color;
    const QColor textColour = style->color();
    const int s = outline.style();
    // The strips overlap in the corner squares, so all ends are mitred by w0. This matters when an
    // unset colour inverts the background: a solid corner painted twice would be inverted back.
    drawBorderSide(
        painter, tx - o - w0, ty - o - w0, tx - o, ty + h + o + w0, BorderLeft, colour, textColour, s, w0, w0, true);
    drawBorderSide(
        painter, tx - o - w0, ty - o - w0, tx + w + o + w0, ty - o, BorderTop, colour, textColour, s, w0, w0, true);
    drawBorderSide(painter, tx + w + o, ty - o - w0, tx + w + o + w0, ty + h + o + w0, BorderRight, colour, textColour,
        s, w0, w0, true);
    drawBorderSide(painter, tx - o - w0, ty + h + o, tx + w + o + w0, ty + h + o + w0, BorderBottom, colour, textColour,
        s, w0, w0, true);
}

} // namespace orvel
