#include "rendering/inline_box.h"

#include "core/document_impl.h"
#include "loader/cached_image.h"
#include "rendering/bidi.h"
#include "rendering/font.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_box.h"
#include "rendering/render_canvas.h"
#include "rendering/render_flow.h"
#include "rendering/render_text.h"
#include "rendering/render_utilities.h"
#include "rendering/shadow_blur.h"
#include "settings/orvel_logging.h"
#include "style/render_style.h"

#include <QImage>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace orvel {

ORVEL_ARENA_CLASS_FITS(RootInlineBox);

namespace {

bool isPositioned(const RenderObject* o)
{
    return o->flag(RenderObject::IsOutOfFlowPositioned);
}

// The style a box is drawn and measured with: the first-line style on the first line.
const RenderStyle* styleForBox(const InlineBox* box)
{
    const RenderObject* o = box->object();
    const RenderStyle* s = o->style();
    if (s && box->onFirstLine() && o->flag(RenderObject::HasFirstLineStyle)) {
        if (const RenderStyle* firstLine = s->findPseudoStyle(FirstLine))
            return firstLine;
    }
    return s;
}

// A margin as a line box carries it: auto is 0, a fixed length its value, anything else what
// layout computed, which only then is asked of the object.
int lineMargin(const RenderObject* object, const Length& margin, bool left)
{
    if (margin.isAuto())
        return 0;
    if (margin.isFixed())
        return margin.value();
    return left ? object->marginLeft() : object->marginRight();
}

// Text and flow boxes whose baseline sits further from the font's ascent than half the leading
// shrink to the font (its line spacing) of their style s, keeping the baseline where it is.
void shrinkBoxToFont(InlineBox* box, const RenderStyle& s)
{
    // Every box of every line comes here: the shared font's copies of its metrics spare a
    // font engine lookup per box.
    const Font* font = s.fontData().sharedFont();
    const int halfLeading = font->leading / 2;
    if (std::abs(font->ascent - box->baseline()) > halfLeading) {
        const int newBaseline = font->ascent + halfLeading;
        box->setY(box->y() + box->baseline() - newBaseline);
        box->setBaseline(newBaseline);
        box->setHeight(font->lineSpacing);
    }
}

// The border and padding above and below an inline flow's boxes. No flow class has edges of
// its own, so they are read from the style.
void flowVerticalEdges(const RenderFlow* flow, int& above, int& below)
{
    const RenderStyle* s = flow->style();
    if (!s)
        return;
    above = s->border(RenderStyle::TopSide).width() + flow->stylePadding(s->paddingTop(), RenderStyle::TopSide);
    below
        = s->border(RenderStyle::BottomSide).width() + flow->stylePadding(s->paddingBottom(), RenderStyle::BottomSide);
}

// Whether the block's nearest real object lives in a strict-mode document.
bool strictDocument(const RenderObject* block)
{
    const RenderObject* o = block;
    while (o && o->isAnonymous() && o->parent())
        o = o->parent();
    const DOM::DocumentImpl* document = o ? o->document() : nullptr;
    return document && document->parseMode() == 3;
}

// Does endObject close owner on this line: the last child of each parent from endObject up to
// the block, without passing owner?
bool endsOnLastChildChain(const RenderObject* endObject, const RenderObject* owner)
{
    if (!endObject)
        return false;
    for (const RenderObject* o = endObject; o->parent() && !o->parent()->isBlockObject(); o = o->parent()) {
        if (o->parent()->lastChildRenderer() != o || o->parent() == owner)
            return false;
    }
    return true;
}

} // namespace

// ---- InlineBox ----

InlineBox::InlineBox(RenderObject* object)
    : m_object(object)
{
    RenderFlow::invalidateSiblingWalks();
}

void InlineBox::operator delete(void* pointer, std::size_t size)
{
    // The arena takes the block back by size; discard() reads it from here.
    *static_cast<std::size_t*>(pointer) = size;
}

void InlineBox::operator delete(void*, RenderArena*) { }

void InlineBox::discard(RenderArena* arena, bool keepInParent)
{
    if (m_parentFlow && !keepInParent)
        m_parentFlow->removeChildBox(this);
    delete this;
    if (arena)
        arena->free(*reinterpret_cast<std::size_t*>(this), this);
}

void InlineBox::discardWithTree(RenderArena* arena)
{
    delete this;
    if (arena)
        arena->freeWithTree(*reinterpret_cast<std::size_t*>(this), this);
}

void InlineRunBox::freeListWithTree(InlineRunBox* first, const RenderObject* owner)
{
    RenderArena* arena = owner->renderArena();
    while (first) {
        InlineRunBox* next = first->objectNextBox();
        first->discardWithTree(arena);
        first = next;
    }
}

void InlineBox::paintBox(PaintInfo& info, int tx, int ty)
{
    // The object paints as a little document of its own, with its own outline list: all its
    // phases but the outlines when the line paints its content, and only its outlines, once,
    // when the line paints outlines. An outline without a colour inverts what lies beneath it,
    // so one painted twice takes itself away again: a focused control or inline block would
    // show no focus ring.
    PaintInfo own(info.painter, info.damage, info.phase);
    if (info.phase == PaintPhaseSelection || info.phase == PaintPhaseOutline) {
        m_object->paint(own, tx, ty);
    } else {
        for (int phase : {PaintPhaseBackground, PaintPhaseForegroundEntry, PaintPhaseFloats, PaintPhaseForeground}) {
            own.phase = phase;
            m_object->paint(own, tx, ty);
        }
    }
    own.releaseOutlineFlows();
}

bool InlineBox::hitBox(HitTestRecord& record, int x, int y, int tx, int ty)
{
    return m_object->hitTestPoint(record, x, y, tx, ty, 0, false);
}

bool InlineBox::hitOwnArea(HitTestRecord& record, int x, int y, int tx, int ty)
{
    const RenderStyle* s = m_object->style();
    if (!s || s->visibility() != RenderStyle::Visible || x < tx + m_x || x >= tx + m_x + m_width || y < ty + m_y
        || y >= ty + m_y + m_height)
        return false;
    m_object->setHitTestInnerNode(record);
    return true;
}

void InlineBox::markBuilt()
{
    for (InlineBox* box = this; box; box = box->m_lineNext) {
        box->setBoxFlag(Built, true);
        if (box->isFlowBox()) {
            if (InlineBox* child = static_cast<InlineFlowBox*>(box)->firstChildBox())
                child->markBuilt();
        }
    }
}

void InlineBox::dropFromLine(RenderArena* arena)
{
    if (m_object->isBoxObject() && !isDetached())
        m_object->forgetInlineBox(this);
    discard(arena, true);
}

void InlineBox::detachFromObject()
{
    setDetached(true);
    if (m_object->isBoxObject())
        m_object->forgetInlineBox(this);
}

void InlineBox::reattachToObject()
{
    setDetached(false);
    if (m_object->isBoxObject())
        static_cast<RenderBox*>(m_object)->adoptPlaceholderBox(this);
}

bool InlineBox::roomForEllipsis(bool ltr, int blockEdge, int ellipsisWidth) const
{
    if (!m_object->isReplacedObject())
        return true;
    const int e = ltr ? blockEdge - ellipsisWidth : blockEdge;
    // A replaced object is never cut: the ellipsis may not cover any of it.
    return !(m_x < e + ellipsisWidth && e < m_x + m_width);
}

int InlineBox::truncateForEllipsis(bool, int, int, bool&)
{
    return -1;
}

RootInlineBox* InlineBox::root()
{
    InlineBox* box = this;
    while (box->m_parentFlow)
        box = box->m_parentFlow;
    return box->isRootBox() ? static_cast<RootInlineBox*>(box) : nullptr;
}

void InlineBox::removeFromParentFlow()
{
    if (m_parentFlow)
        m_parentFlow->removeChildBox(this);
}

void InlineBox::markStale()
{
    setStale(true);
    InlineBox* top = this;
    for (InlineBox* box = m_parentFlow; box && !box->isStale(); box = box->m_parentFlow) {
        box->setStale(true);
        top = box;
    }
    if (!top->m_parentFlow && top->isRootBox())
        static_cast<RootInlineBox*>(top)->noteStale();
}

void InlineBox::shiftBy(int dx, int dy)
{
    m_x += dx;
    m_y += dy;
    if (m_object->isReplacedObject() || m_object->isLineBreakObject())
        m_object->setPosition(m_object->xPosition() + dx, m_object->yPosition() + dy);
}

bool InlineBox::laterOnLine() const
{
    if (isRootBox())
        return false;
    for (const InlineBox* box = this; box && !box->isRootBox(); box = box->m_parentFlow) {
        if (box->m_lineNext)
            return true;
    }
    return false;
}

bool InlineBox::earlierOnLine() const
{
    if (isRootBox())
        return false;
    for (const InlineBox* box = this; box && !box->isRootBox(); box = box->m_parentFlow) {
        if (box->m_linePrev)
            return true;
    }
    return false;
}

QList<QRectF> runBoxRects(const RenderObject* object, InlineRunBox* first)
{
    QList<QRectF> rects;
    int x = 0;
    int y = 0;
    object->locateInDocument(x, y);
    for (InlineRunBox* box = first; box; box = box->objectNextBox())
        rects << object->viewportRect(QRectF(x + box->x(), y + box->y(), box->width(), box->height()));
    return rects;
}

// ---- InlineTextBox ----

void InlineTextBox::dropFromLine(RenderArena* arena)
{
    m_object->forgetInlineBox(this);
    discard(arena, true);
}

namespace {

struct BoxText {
    const QChar* chars = nullptr;
    int length = 0;
    const StyleFontData* font = nullptr;
    bool fast = true;
    bool justified = false;
};

BoxText boxTextOf(const InlineTextBox* box)
{
    BoxText t;
    const RenderText* text = static_cast<const RenderText*>(box->object());
    const DOM::DOMString string = text->text();
    if (string.isNull() || !text->style())
        return t;
    t.chars = string.implementation()->unicode();
    t.length = int(string.length());
    t.font = text->fontForLine(box->onFirstLine());
    t.fast = text->textFlag(RenderText::UsesAdvanceCache);
    t.justified = text->style()->textAlign() == RenderStyle::TextAlignJustify && box->justificationExtra() != 0;
    return t;
}

int spacesIn(const QChar* chars, int from, int to)
{
    int spaces = 0;
    for (int i = from; i < to; ++i)
        spaces += chars[i] == QLatin1Char(' ');
    return spaces;
}

} // namespace

int InlineTextBox::widthUpTo(int count) const
{
    const BoxText t = boxTextOf(this);
    if (!t.font)
        return 0;
    count = qBound(0, count, std::max(0, std::min(m_length, t.length - m_start)));
    const int end = m_start + m_length;
    int spacesLeft = t.justified ? spacesIn(t.chars, m_start, std::min(end, t.length)) : 0;
    if (!spacesLeft)
        return t.font->runWidth(t.chars, t.length, m_start, count, false, 0, 0, 0);
    // Spaces take their running shares of the extra in text order, as the line drew them.
    const int spaceAdvance = t.font->letterSpacing + t.font->wordSpacing
        + t.font->sharedFont()->metrics.horizontalAdvance(QLatin1Char(' '));
    int extra = m_justificationExtra;
    int width = 0;
    int i = m_start;
    const int stop = m_start + count;
    while (i < stop) {
        int j = i;
        if (t.chars[i] == QLatin1Char(' ')) {
            for (; j < stop && t.chars[j] == QLatin1Char(' '); ++j) {
                const int share = extra / spacesLeft;
                extra -= share;
                --spacesLeft;
                width += spaceAdvance + share;
            }
        } else {
            while (j < stop && t.chars[j] != QLatin1Char(' '))
                ++j;
            width += t.font->runWidth(t.chars, t.length, i, j - i, false, 0, 0, 0);
        }
        i = j;
    }
    return width;
}

int InlineTextBox::offsetAtPoint(int x, int y, int tx, int ty, int& offset) const
{
    offset = 0;
    if (y < ty + m_y)
        return 0;
    if (ty + m_y + m_height < y) {
        offset = m_length;
        return 1;
    }
    if (x > tx + m_x + m_width)
        return 4;
    if (x < tx + m_x)
        return 3;
    const BoxText t = boxTextOf(this);
    if (!t.font)
        return 2;
    const int end = std::min(m_start + m_length, t.length);
    int spacesLeft = t.justified ? spacesIn(t.chars, m_start, end) : 0;
    int extra = m_justificationExtra;
    int a = m_rightToLeft ? x - (tx + m_x + m_width) : x - (tx + m_x);
    offset = m_length;
    for (int i = m_start; i < end; ++i) {
        int g = t.font->glyphAdvance(t.chars, t.length, i, t.fast);
        if (spacesLeft && t.chars[i] == QLatin1Char(' ')) {
            const int share = extra / spacesLeft;
            extra -= share;
            --spacesLeft;
            g += share;
        }
        if (m_rightToLeft ? a + g / 2 >= 0 : a - g / 2 < 1) {
            offset = i - m_start;
            break;
        }
        a += m_rightToLeft ? g : -g;
    }
    return 2;
}

// ---- Text box painting ----

namespace {

// Perceived lightness on 0..255, as the shadow's coverage test uses it.
int lightness(QRgb p)
{
    return (11 * qRed(p) + 16 * qGreen(p) + 5 * qBlue(p)) / 32;
}

// The largest text-shadow blur that is built; larger radii are drawn with this one.
constexpr int maxShadowBlur = 127;

// The most different blurred shadow images built for one text box.
constexpr int maxBlurredShadowImages = 32;

void selectionColours(const RenderObject* text, const RenderStyle* style, QColor& foreground, QColor& background)
{
    for (const RenderObject* o = text; o; o = o->parent()) {
        const RenderStyle* s = o->style();
        if (const RenderStyle* selection = s ? s->findPseudoStyle(Selection) : nullptr) {
            background = selection->backgroundColor();
            foreground = selection->color();
            return;
        }
    }
    foreground = style->palette().color(QPalette::Active, QPalette::HighlightedText);
    background = style->palette().color(QPalette::Active, QPalette::Highlight);
    // Highlight on a page background of nearly the same colour would hide the selection.
    if (!hasSufficientContrast(background, effectiveBackgroundColor(text)))
        std::swap(foreground, background);
}

} // namespace

int InlineTextBox::selectionPart() const
{
    const int state = m_object->selectionMark();
    if (state == SelectionNone || state == SelectionInside)
        return state;
    int start = 0;
    int end = 0;
    m_object->selectionOffsets(start, end);
    const int boxEnd = m_start + m_length;
    const bool startHere = state != SelectionEnd && m_start <= start && start < boxEnd;
    const bool endHere = state != SelectionStart && m_start < end && end <= boxEnd;
    if (startHere && endHere)
        return SelectionBoth;
    if (startHere)
        return SelectionStart;
    if (endHere)
        return SelectionEnd;
    if (state != SelectionEnd && start >= m_start)
        return state;
    if (state == SelectionStart)
        return SelectionInside;
    if (boxEnd < end)
        return SelectionInside;
    return state;
}

int InlineTextBox::selectionRange(int& startPos, int& endPos) const
{
    const int state = m_object->selectionMark();
    const int length = m_object->characterCount();
    int start = 0;
    int end = length;
    if (state != SelectionInside) {
        m_object->selectionOffsets(start, end);
        if (state == SelectionStart)
            end = length;
        else if (state == SelectionEnd)
            start = 0;
    }
    startPos = std::max(0, start - m_start);
    endPos = std::min(end - m_start, m_length);
    return state;
}

void InlineTextBox::paintBox(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* objectStyle = m_object->style();
    if (m_object->isLineBreakObject() || !objectStyle || objectStyle->visibility() != RenderStyle::Visible
        || m_truncatedEnd == HiddenByEllipsis || info.phase == PaintPhaseOutline
        || (info.phase == PaintPhaseSelection && m_object->selectionMark() == SelectionNone) || !info.painter)
        return;
    const RenderStyle* style = styleForBox(this);
    // The shadows reach beyond the box; a damage area that meets only a shadow repaints it too.
    int reachLeft = 0;
    int reachRight = 0;
    for (const StyleShadow* shadow = style ? style->textShadow() : nullptr; shadow; shadow = shadow->next) {
        const int r = std::max(0, std::min(shadow->blur, maxShadowBlur));
        reachLeft = std::max(reachLeft, r - shadow->x);
        reachRight = std::max(reachRight, r + shadow->x);
    }
    if (tx + m_x - reachLeft >= info.damage.right() + 1 || tx + m_x + m_width + reachRight <= info.damage.left())
        return;
    const BoxText t = boxTextOf(this);
    if (!t.font)
        return;
    QPainter* p = info.painter;
    if (p->font() != t.font->qfont())
        p->setFont(t.font->qfont());

    const int part = selectionPart();
    int sPos = 0;
    int ePos = 0;
    const RenderCanvas* canvas = m_object->rootObject();
    if (part != SelectionNone && !(canvas && canvas->isPrinting()))
        selectionRange(sPos, ePos);
    p->setPen(style->color());

    const int length = std::max(0, std::min(m_length, t.length - m_start));
    if (length && info.phase != PaintPhaseSelection) {
        const int visible = m_truncatedEnd == -1 ? length : std::min(length, m_truncatedEnd - m_start);
        if (style->textShadow())
            paintShadowLayers(info, tx, ty, style);
        const bool wholeSelected = part != SelectionNone && sPos == 0 && ePos == m_length;
        if (!wholeSelected) {
            t.font->drawRun(p, tx + m_x, ty + m_y + m_baseline, t.chars, t.length, m_start, visible,
                m_justificationExtra, m_rightToLeft, -1, -1, QColor(), -1, -1, 0);
        }
    }

    // Blink is kept in the style but draws nothing.
    const int decorations = style->textDecorationsInEffect() & ~RenderStyle::Blink;
    if (decorations && info.phase != PaintPhaseSelection && style->quirksDocument()) {
        // In standards mode the enclosing flow boxes draw the lines across the whole flow.
        p->setPen(style->color());
        paintLineDecorations(p, tx, ty, style, decorations);
    }

    if (info.phase == PaintPhaseSelection && part != SelectionNone && sPos < ePos)
        paintSelectedPart(p, tx, ty, style, sPos, ePos, decorations);
}

namespace {

// The run's place in its box, as the shadow image draws it.
struct ShadowRun {
    BoxText text;
    int start;
    int length;
    int baseline;
    int justificationExtra;
    bool rightToLeft;
};

// The blurred shadow of colour c and radius r: the run's coverage spread over the disc, for the
// cells of area (source is the part of the run that reaches them), in the shadow's colour.
QImage blurredShadowImage(
    const ShadowRun& run, const QFont& font, const QColor& c, int r, const QRect& area, const QRect& source)
{
    const BoxText& t = run.text;
    const int lc = lightness(c.rgb());
    const bool dark = lc < 100;
    const QRgb fill = dark ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    QImage glyphs(source.size(), QImage::Format_RGB32);
    glyphs.fill(fill);
    {
        QPainter gp(&glyphs);
        gp.setFont(font);
        gp.setPen(c);
        t.font->drawRun(&gp, r - source.left(), r + run.baseline - source.top(), t.chars, t.length, run.start,
            run.length, run.justificationExtra, run.rightToLeft, -1, -1, QColor(), -1, -1, 0);
    }
    // Coverage k = numerator / den of each pixel that differs from the fill.
    const int den = dark ? 255 - lc : lc;
    QVector<int> weights(source.width() * source.height(), 0);
    for (int y = 0; y < source.height(); ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(glyphs.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb px = line[x] | 0xff000000u;
            if (px != fill)
                weights[y * source.width() + x] = dark ? 255 - lightness(px) : lightness(px);
        }
    }
    const QVector<double> spread = spreadOverDisc(weights, source, r, area);
    const double norm = discWeightSum(r) / 1.333;
    QImage shadowImage(area.size(), QImage::Format_ARGB32);
    for (int y = 0; y < area.height(); ++y) {
        QRgb* line = reinterpret_cast<QRgb*>(shadowImage.scanLine(y));
        for (int x = 0; x < area.width(); ++x) {
            const double k = spread[y * area.width() + x] / den;
            const int alpha = int(std::min(255.0, std::trunc(k * 255 / norm)));
            line[x] = qRgba(c.red(), c.green(), c.blue(), std::max(0, alpha));
        }
    }
    return shadowImage;
}

} // namespace

void InlineTextBox::paintShadowLayers(PaintInfo& info, int tx, int ty, const RenderStyle* style)
{
    const BoxText t = boxTextOf(this);
    if (!t.font)
        return;
    QPainter* p = info.painter;
    const int length = std::max(0, std::min(m_length, t.length - m_start));
    // A blurred shadow's image depends on its colour, radius and the part of it that is built,
    // not on its offset: shadows that repeat these share one image. Pages that list many
    // shadows mostly repeat a few; the number of different images built for one box is bounded,
    // so that a list of hundreds cannot hold the paint for minutes.
    struct BuiltShadow {
        QRgb colour;
        int radius;
        QRect area;
        QRect source;
        QImage image;
    };
    std::vector<BuiltShadow> built;
    const ShadowRun run {t, m_start, length, m_baseline, m_justificationExtra, m_rightToLeft};
    for (const StyleShadow* shadow = style->textShadow(); shadow; shadow = shadow->next) {
        const QColor c = shadow->color.isValid() ? shadow->color : style->color();
        if (shadow->blur < 1) {
            const QPen pen = p->pen();
            p->setPen(c);
            t.font->drawRun(p, tx + m_x + shadow->x, ty + m_y + shadow->y + m_baseline, t.chars, t.length, m_start,
                length, m_justificationExtra, m_rightToLeft, -1, -1, QColor(), -1, -1, 0);
            p->setPen(pen);
            continue;
        }
        // A page may ask for any radius: beyond this the spread only costs time, it adds nothing.
        const int r = std::min(shadow->blur, maxShadowBlur);
        const QPoint origin(tx + m_x + shadow->x - r, ty + m_y + shadow->y - r);
        // Only the part of the shadow meeting the damage rectangle is built.
        const QRect area = QRect(0, 0, m_width + 2 * r, m_height + 2 * r) & info.damage.translated(-origin);
        const QRect source = QRect(r, r, m_width, m_height) & area.adjusted(-r, -r, r, r);
        if (area.isEmpty() || source.isEmpty())
            continue;
        const QRgb colour = c.rgba();
        const auto same = [&](const BuiltShadow& b) {
            return b.colour == colour && b.radius == r && b.area == area && b.source == source;
        };
        const auto found = std::find_if(built.begin(), built.end(), same);
        if (found != built.end()) {
            p->drawImage(origin + area.topLeft(), found->image);
            continue;
        }
        if (int(built.size()) >= maxBlurredShadowImages) {
            static bool warned = false;
            if (!warned) {
                warned = true;
                qCWarning(orvelLoggingCategory,
                    "a text has more than %d different blurred shadows; the further ones are not drawn",
                    maxBlurredShadowImages);
            }
            continue;
        }
        built.push_back({colour, r, area, source, blurredShadowImage(run, p->font(), c, r, area, source)});
        p->drawImage(origin + area.topLeft(), built.back().image);
    }
}

void InlineTextBox::paintLineDecorations(QPainter* painter, int tx, int ty, const RenderStyle* style, int decorations)
{
    if (m_truncatedEnd == HiddenByEllipsis)
        return;
    const auto* text = static_cast<const RenderText*>(m_object);
    const int w
        = m_truncatedEnd == -1 ? m_width - 1 : text->textWidthForLine(m_start, m_truncatedEnd - m_start, onFirstLine());
    QColor underline, overline, lineThrough;
    m_object->textDecorationColors(decorations, underline, overline, lineThrough, style->quirksDocument());
    const StyleFontData& font = style->fontData();
    const QColor colours[] = {underline, overline, lineThrough};
    for (int i = 0; i < 3; ++i) {
        const int bit = 1 << i;
        if (!(decorations & bit))
            continue;
        painter->setPen(colours[i].isValid() ? colours[i] : style->color());
        font.paintDecorationLines(painter, tx + m_x, ty + m_y, m_baseline, w, bit);
    }
}

void InlineTextBox::paintSelectedPart(
    QPainter* painter, int tx, int ty, const RenderStyle* style, int startPos, int endPos, int decorations)
{
    if (startPos > m_length)
        return;
    const BoxText t = boxTextOf(this);
    if (!t.font)
        return;
    QColor foreground, background;
    selectionColours(m_object, style, foreground, background);
    painter->setPen(foreground);
    const bool whole = startPos < 1 && endPos == m_length;
    const int length = std::max(0, std::min(m_length, t.length - m_start));
    if (!whole) {
        const int runEnd = m_start + length;
        const int a = t.font->runWidth(
            t.chars, t.length, m_start, std::max(startPos, 0), false, m_start, runEnd, m_justificationExtra);
        const int b = t.font->runWidth(
            t.chars, t.length, m_start, std::min(endPos, length), false, m_start, runEnd, m_justificationExtra);
        int left = tx + m_x + a;
        if (m_rightToLeft)
            left = tx + m_x + (t.font->runWidth(t.chars, t.length, m_start, length, false, 0, 0, 0) - b);
        painter->save();
        painter->setClipRect(QRect(left, ty + m_y, b - a, m_height), Qt::IntersectClip);
    }
    t.font->drawRun(painter, tx + m_x, ty + m_y + m_baseline, t.chars, t.length, m_start, length, m_justificationExtra,
        m_rightToLeft, 0, whole ? endPos : length, background, ty + m_y, m_height, decorations);
    if (!whole)
        painter->restore();
}

int InlineTextBox::truncateForEllipsis(bool ltr, int blockEdge, int ellipsisWidth, bool& foundBox)
{
    if (foundBox) {
        m_truncatedEnd = HiddenByEllipsis;
        return -1;
    }
    if (!ltr)
        return -1;
    const int edge = blockEdge - ellipsisWidth;
    if (m_x >= edge) {
        m_truncatedEnd = HiddenByEllipsis;
        foundBox = true;
        return -1;
    }
    if (edge < m_x + m_width && !m_rightToLeft) {
        foundBox = true;
        // The boundary search stops at the first boundary past the edge, or at one exactly on
        // it; the character that ends exactly on the edge still fits.
        int m = RenderText::boundaryNear(this, edge);
        if (m_x + widthUpTo(m) != edge)
            --m;
        if (m > 0) {
            m_truncatedEnd = m_start + m;
            // The ellipsis position, in the line's coordinates like the other answers.
            return m_x + widthUpTo(m);
        }
        m_truncatedEnd = HiddenByEllipsis;
        return std::min(edge, int(m_x));
    }
    return -1;
}

// ---- InlineFlowBox ----

void InlineFlowBox::discard(RenderArena* arena, bool keepInParent)
{
    // The children belong to their own objects, which discard them; here they only lose their parent.
    releaseChildren();
    InlineBox::discard(arena, keepInParent);
}

void InlineFlowBox::paintBox(PaintInfo& info, int tx, int ty)
{
    const RenderCanvas* canvas = m_object->rootObject();
    const int pad = info.phase == PaintPhaseOutline && canvas ? canvas->largestOutlineExtent() : 0;
    const bool visible = tx + m_x - pad <= info.damage.right() && info.damage.left() < tx + m_x + m_width + pad;
    if (visible) {
        if (info.phase == PaintPhaseOutline) {
            const RenderStyle* s = m_object->style();
            // The element's first part draws the outline; the clones after a block draw none.
            if (s && s->visibility() == RenderStyle::Visible && s->outline().style() > StyleBorderEdge::Hidden
                && s->outline().storedWidth() > 0 && !m_object->isContinuationClone() && !isRootBox())
                info.addOutlineFlow(this);
        } else {
            paintFlowBackground(info, tx, ty);
            paintFlowDecorations(info, tx, ty, false);
        }
    }
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        // Objects with layers of their own are painted by their layer.
        if (!child->object()->ownLayer())
            child->paintBox(info, tx, ty);
    }
    if (visible && info.phase != PaintPhaseOutline)
        paintFlowDecorations(info, tx, ty, true);
}

void InlineFlowBox::paintFlowBackground(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* objectStyle = m_object->style();
    if (info.phase != PaintPhaseForeground || !info.painter || !objectStyle
        || objectStyle->visibility() != RenderStyle::Visible)
        return;
    if (isRootBox()) {
        // A line paints a background only for a first-line style of its own.
        if (!onFirstLine() || !m_object->flag(RenderObject::HasFirstLineStyle)
            || !objectStyle->findPseudoStyle(FirstLine))
            return;
    } else if (!m_object->flag(RenderObject::PaintsDecorations)) {
        return;
    }
    const RenderStyle* style = styleForBox(this);
    const int x = tx + m_x;
    const int y = ty + m_y;
    const int w = m_width;
    const int h = m_height;
    const QRect& d = info.damage;
    const QRect clip(std::max(x, d.left()), std::max(y, d.top()),
        x < d.left() ? std::max(0, x + w - d.left()) : std::min(w, d.width()),
        y < d.top() ? std::max(0, y + h - d.top()) : std::min(h, d.height()));
    paintBackgroundLayers(info.painter, style->backgroundColor(), &style->backgroundLayers(), clip, x, y, w, h);
    if (isRootBox())
        return;
    bool anySide = false;
    for (int side = 0; side < 4 && !anySide; ++side) {
        const StyleBorderEdge& edge = style->border(RenderStyle::Side(side));
        anySide = edge.width() != 0 && edge.style() != StyleBorderEdge::None;
    }
    if (anySide)
        RenderObject::paintBorder(info.painter, x, y, w, h, style, leftEdgeShown(), rightEdgeShown());
}

void InlineFlowBox::paintBackgroundLayers(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* first,
    const QRect& clip, int x, int y, int w, int h)
{
    QVarLengthArray<const StyleBackgroundLayer*, 4> layers;
    for (const StyleBackgroundLayer* l = first; l; l = l->next)
        layers.append(l);
    // The colour lies under all images: it goes with the bottom layer.
    for (int i = layers.size() - 1; i >= 0; --i)
        paintBackgroundLayer(painter, i == layers.size() - 1 ? colour : QColor(), layers[i], clip, x, y, w, h);
}

void InlineFlowBox::paintBackgroundLayer(QPainter* painter, const QColor& colour, const StyleBackgroundLayer* layer,
    const QRect& clip, int x, int y, int w, int h)
{
    if (!m_object->isBoxObject())
        return;
    auto* box = static_cast<RenderBox*>(m_object);
    // A box that does not end its object on this side (the middle lines of an inline that wraps)
    // has no border or padding there, so a padding- or content-box clip must not cut it back.
    const int borderLeft = leftEdgeShown() ? box->borderLeftWidth() : 0;
    const int paddingLeft = leftEdgeShown() ? box->paddingLeft() : 0;
    const int borderRight = rightEdgeShown() ? box->borderRightWidth() : 0;
    const int paddingRight = rightEdgeShown() ? box->paddingRight() : 0;
    auto paintStrip = [&](int stripX, int stripWidth) {
        box->paintOneBackgroundLayer(painter, colour, layer, QRect(stripX, clip.y(), stripWidth, clip.height()), stripX,
            y, stripWidth, h, borderLeft, borderRight, paddingLeft, paddingRight, box->borderTopWidth(),
            box->borderBottomWidth(), box->paddingTop(), box->paddingBottom());
    };
    const bool imageReady = layer->image && layer->image->decodedImage();
    if (imageReady && !isRootBox() && (objectPrevBox() || objectNextBox())) {
        // The image runs on across the lines as if the object's boxes stood side by side.
        int before = 0;
        for (InlineRunBox* run = objectPrevBox(); run; run = run->objectPrevBox())
            before += run->width();
        int total = before;
        for (InlineRunBox* run = this; run; run = run->objectNextBox())
            total += run->width();
        painter->save();
        painter->setClipRect(QRect(x, y, w, h), Qt::IntersectClip);
        paintStrip(x - before, total);
        painter->restore();
        return;
    }
    paintStrip(x, w);
}

namespace {

// Whether a flow's children give its underline something to stand under: an inline flow, or a text
// that is not a line break and shows more than collapsible white space.
bool decoratesChildren(const RenderObject* flow)
{
    for (const RenderObject* child = flow->firstChildRenderer(); child; child = child->nextSibling()) {
        if (child->isInlineFlowObject())
            return true;
        if (!child->isTextObject() || child->isLineBreakObject())
            continue;
        const RenderStyle* s = child->style();
        const bool keepsSpaces = s && (s->whiteSpace() == RenderStyle::Pre || s->whiteSpace() == RenderStyle::PreWrap);
        const DOM::DOMString text = static_cast<const RenderText*>(child)->text();
        if (keepsSpaces || child->isAnonymous() || !child->node()
            || (!text.isNull() && !text.implementation()->containsOnlyWhitespace()))
            return true;
    }
    return false;
}

} // namespace

void InlineFlowBox::paintFlowDecorations(PaintInfo& info, int tx, int ty, bool paintedChildren)
{
    const RenderStyle* style = styleForBox(this);
    // In quirks mode each text box draws its own lines.
    if (!info.painter || !style || style->visibility() != RenderStyle::Visible || style->quirksDocument())
        return;
    int decorations = isRootBox() ? style->textDecorationsInEffect() : style->textDecoration();
    decorations &= paintedChildren ? RenderStyle::LineThrough : (RenderStyle::Underline | RenderStyle::Overline);
    if (!decorations || !decoratesChildren(m_object))
        return;
    int x = tx + m_x;
    int contentWidth = m_width;
    if (!isRootBox()) {
        const int leftEdge = m_object->borderLeftWidth() + m_object->paddingLeft();
        const int rightEdge = m_object->borderRightWidth() + m_object->paddingRight();
        if (leftEdgeShown()) {
            x += leftEdge;
            contentWidth -= leftEdge;
        }
        if (rightEdgeShown())
            contentWidth -= rightEdge;
    }
    if (contentWidth <= 0)
        return;
    const int top = ty + m_y;
    QColor colours[3] = {style->color(), style->color(), style->color()};
    if (!isRootBox()) {
        QColor underline, overline, lineThrough;
        m_object->textDecorationColors(decorations, underline, overline, lineThrough, false);
        const QColor found[3] = {underline, overline, lineThrough};
        for (int i = 0; i < 3; ++i) {
            if (found[i].isValid())
                colours[i] = found[i];
        }
    }
    const QPen pen = info.painter->pen();
    for (int i = 0; i < 3; ++i) {
        const int bit = 1 << i;
        if (!(decorations & bit))
            continue;
        info.painter->setPen(colours[i]);
        style->fontData().paintDecorationLines(info.painter, x, top, m_baseline, contentWidth - 1, bit);
    }
    info.painter->setPen(pen);
}

bool InlineFlowBox::hitBox(HitTestRecord& record, int x, int y, int tx, int ty)
{
    for (InlineBox* child = m_lastChildBox; child; child = child->linePrev()) {
        // Objects with layers of their own are tested through their layer.
        if (child->object()->ownLayer())
            continue;
        if (child->hitBox(record, x, y, tx, ty)) {
            m_object->setHitTestInnerNode(record);
            return true;
        }
    }
    return hitOwnArea(record, x, y, tx, ty);
}

// Down through the first (or last) children to the first box that is not a flow box; a flow box
// without children ends the descent.
InlineBox* InlineFlowBox::edgeLeaf(bool first)
{
    InlineBox* box = first ? m_firstChildBox : m_lastChildBox;
    while (box && box->isFlowBox()) {
        auto* flow = static_cast<InlineFlowBox*>(box);
        InlineBox* child = first ? flow->firstChildBox() : flow->lastChildBox();
        if (!child)
            return box;
        box = child;
    }
    return box;
}

void InlineFlowBox::dropFromLine(RenderArena* arena)
{
    InlineBox* child = m_firstChildBox;
    // The children go first, and are no longer ours to release afterwards.
    m_firstChildBox = m_lastChildBox = nullptr;
    while (child) {
        InlineBox* next = child->lineNext();
        child->dropFromLine(arena);
        child = next;
    }
    m_object->forgetInlineBox(this);
    discard(arena, true);
}

void InlineFlowBox::detachFromObject()
{
    if (!isDetached() && m_object->isBoxObject())
        static_cast<RenderFlow*>(m_object)->cutLineBoxesFrom(this);
    setDetached(true);
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext())
        child->detachFromObject();
}

void InlineFlowBox::reattachToObject()
{
    if (isDetached() && m_object->isBoxObject())
        static_cast<RenderFlow*>(m_object)->appendLineBoxChain(this);
    setDetached(false);
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext())
        child->reattachToObject();
}

void InlineFlowBox::removeTruncation()
{
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext())
        child->removeTruncation();
}

bool InlineFlowBox::roomForEllipsis(bool ltr, int blockEdge, int ellipsisWidth) const
{
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (!child->roomForEllipsis(ltr, blockEdge, ellipsisWidth))
            return false;
    }
    return true;
}

void InlineFlowBox::removeChildBox(InlineBox* child)
{
    if (child->parentFlow() != this)
        return;
    // A render tree torn down takes every line with it, and none is laid out again to need the
    // stale marks or the break.
    if (!m_object->renderTreeGoes()) {
        markStale();
        if (RootInlineBox* line = root())
            line->forgetBreakObject(child->object());
    }
    if (child->linePrev())
        child->linePrev()->setLineNext(child->lineNext());
    else
        m_firstChildBox = child->lineNext();
    if (child->lineNext())
        child->lineNext()->setLinePrev(child->linePrev());
    else
        m_lastChildBox = child->linePrev();
    child->setParentFlow(nullptr);
    child->setLinePrev(nullptr);
    child->setLineNext(nullptr);
}

void InlineFlowBox::releaseChildren()
{
    while (m_firstChildBox) {
        InlineBox* child = m_firstChildBox;
        m_firstChildBox = child->lineNext();
        child->setParentFlow(nullptr);
        child->setLinePrev(nullptr);
        child->setLineNext(nullptr);
    }
    m_lastChildBox = nullptr;
}

InlineBox* InlineFlowBox::childAtX(int px, int offsetX)
{
    if (!m_firstChildBox)
        return nullptr;
    if (px < offsetX + m_firstChildBox->x())
        return m_firstChildBox;
    if (px >= offsetX + m_lastChildBox->x() + m_lastChildBox->width())
        return m_lastChildBox;
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (px >= offsetX + child->x() && px < offsetX + child->x() + child->width())
            return child;
    }
    return nullptr;
}

InlineBox* InlineFlowBox::leafAtX(int px, int offsetX)
{
    InlineBox* box = this;
    while (box->isFlowBox()) {
        InlineBox* child = static_cast<InlineFlowBox*>(box)->childAtX(px, offsetX);
        // A point in a gap between children answers the box reached so far.
        if (!child)
            return box;
        box = child;
    }
    return box;
}

int InlineFlowBox::leftMargin() const
{
    if (!leftEdgeShown() || !m_object->style())
        return 0;
    return lineMargin(m_object, m_object->style()->marginLeft(), true);
}

int InlineFlowBox::rightMargin() const
{
    if (!rightEdgeShown() || !m_object->style())
        return 0;
    return lineMargin(m_object, m_object->style()->marginRight(), false);
}

int InlineFlowBox::leftEdgeWidth() const
{
    if (!leftEdgeShown())
        return 0;
    return leftMargin() + static_cast<const RenderFlow*>(m_object)->inlineSideEdge(true);
}

int InlineFlowBox::rightEdgeWidth() const
{
    if (!rightEdgeShown())
        return 0;
    return rightMargin() + static_cast<const RenderFlow*>(m_object)->inlineSideEdge(false);
}

int InlineFlowBox::edgeWidthsTotal() const
{
    int total = leftEdgeWidth() + rightEdgeWidth();
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (child->isFlowBox())
            total += static_cast<InlineFlowBox*>(child)->edgeWidthsTotal();
    }
    return total;
}

void InlineFlowBox::decideEdges(bool lastLine, RenderObject* endObject)
{
    if (!decideEdgesMarkingBuilt(lastLine, endObject))
        markBuilt();
}

bool InlineFlowBox::decideEdgesMarkingBuilt(bool lastLine, RenderObject* endObject)
{
    // The decisions read the built marks of flow boxes alone, and of no box but their own
    // object's: a leaf is marked as it is passed, and a flow box once it is decided, unless
    // its object has another box on this line still to decide, which would read it.
    bool allBuilt = true;
    if (isRootBox())
        setEdgesShown(false, false);
    else
        allBuilt = decideOwnEdges(lastLine, endObject);
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (child->isFlowBox())
            allBuilt &= static_cast<InlineFlowBox*>(child)->decideEdgesMarkingBuilt(lastLine, endObject);
        else
            child->setBoxFlag(Built, true);
    }
    if (isRootBox())
        setBoxFlag(Built, true);
    return allBuilt;
}

bool InlineFlowBox::decideOwnEdges(bool lastLine, RenderObject* endObject)
{
    const RenderFlow* owner = static_cast<const RenderFlow*>(m_object);
    const bool ltr = !(owner->style() && owner->style()->rightToLeft());
    const InlineFlowBox* first = owner->firstLineBox();
    const InlineFlowBox* last = owner->lastLineBox();
    const bool startedEarlier = (first && first->isBuilt()) || owner->isContinuationClone();
    const bool lastBuilt = last && last->isBuilt();
    bool left = false;
    bool right = false;
    if (!startedEarlier) {
        if (ltr)
            left = first == this;
        else
            right = last == this;
    }
    if (!lastBuilt) {
        const bool closing = closingEdgeShown(ltr, lastLine, endObject);
        if (ltr)
            right = closing;
        else
            left = closing;
    }
    setEdgesShown(left, right);
    // The boxes an object has on the line being built are the unbuilt ones at the end of its
    // list: this one is the only one when it is the last and the one before it is built.
    const InlineRunBox* previous = objectPrevBox();
    if (last != this || (previous && !previous->isBuilt()))
        return false;
    setBoxFlag(Built, true);
    return true;
}

bool InlineFlowBox::closingEdgeShown(bool ltr, bool lastLine, RenderObject* endObject) const
{
    if (ltr) {
        if (objectNextBox())
            return false;
    } else if (objectPrevBox() && !objectPrevBox()->isBuilt()) {
        return false;
    }
    if (lastLine && !m_object->nextContinuation())
        return true;
    for (const InlineBox* box = this; box && !box->isRootBox(); box = box->parentFlow()) {
        if (ltr ? box->lineNext() : box->linePrev())
            return true;
    }
    return endObject == m_object || endsOnLastChildChain(endObject, m_object);
}

int InlineFlowBox::placeHorizontally(int startX)
{
    setX(startX);
    int cursor = startX;
    if (leftEdgeShown())
        cursor += static_cast<const RenderFlow*>(m_object)->inlineSideEdge(true);
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        RenderObject* o = child->object();
        if (child->isTextBox()) {
            child->setX(cursor);
            cursor += child->width();
        } else if (isPositioned(o)) {
            const bool rtlParent = o->parent() && o->parent()->style() && o->parent()->style()->rightToLeft();
            RootInlineBox* line = root();
            child->setX(rtlParent && line ? line->object()->boxWidth() - cursor : cursor);
        } else if (child->isFlowBox()) {
            InlineFlowBox* flow = static_cast<InlineFlowBox*>(child);
            cursor += flow->leftMargin();
            cursor = flow->placeHorizontally(cursor);
            cursor += flow->rightMargin();
        } else {
            child->setX(cursor + o->marginLeft());
            cursor += o->marginLeft() + child->width() + o->marginRight();
        }
    }
    if (rightEdgeShown())
        cursor += static_cast<const RenderFlow*>(m_object)->inlineSideEdge(false);
    setWidth(cursor - startX);
    return cursor;
}

void InlineFlowBox::measureHeights(LineMaxima& maxima, bool strict)
{
    // A text sits on its parent's baseline, and the parent of a text box is nearly always this
    // box's object: its shift is asked once for all of them. Until placed, a flow box holds its
    // own shift as its y (the loop one level up put it there); a block that sits on no line has
    // none.
    bool ownShiftKnown = !isRootBox() || !m_object->isInlineLevel();
    int ownShift = isRootBox() ? 0 : m_y;
    // Texts of one style and line height share a baseline. A flow box already holds the height
    // and baseline of its object's own style (the loop one level up set them), which are those of
    // the texts it holds unless a first-line style comes between them; so does the line of a
    // block that is no atomic inline (alignVertically set them by the same rule).
    TextBaseline known;
    if (!(onFirstLine() && m_object->flag(RenderObject::HasFirstLineStyle))
        && !(isRootBox() && m_object->flag(RenderObject::IsAtomicInline)))
        known = TextBaseline {m_object->style(), m_height, m_baseline};
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        RenderObject* o = child->object();
        if (isPositioned(o))
            continue;
        const bool firstLine = child->onFirstLine();
        if (child->isTextBox()) {
            auto* text = static_cast<RenderText*>(o);
            const int height = text->RenderText::lineHeight(firstLine);
            child->setHeight(height);
            if (firstLine && o->flag(RenderObject::HasFirstLineStyle)) {
                child->setBaseline(text->RenderText::baselinePosition(firstLine));
            } else if (known.style == o->style() && known.height == height && known.style) {
                child->setBaseline(known.baseline);
            } else {
                known = TextBaseline {o->style(), height, text->RenderText::baselinePosition(firstLine)};
                child->setBaseline(known.baseline);
            }
            if (o->parent() == m_object && firstLine == onFirstLine()) {
                if (!ownShiftKnown) {
                    ownShift = m_object->verticalAlignShift(firstLine);
                    ownShiftKnown = true;
                }
                child->setY(ownShift);
            } else {
                child->setY(text->RenderText::verticalAlignShift(firstLine));
            }
        } else if (child->isFlowBox()) {
            // An inline flow measures by its style alone (no flow class answers these itself):
            // its line height is asked once, not again for its baseline.
            const int height = o->RenderObject::lineHeight(firstLine);
            child->setHeight(height);
            child->setBaseline(o->baselineForLineHeight(firstLine, height));
            child->setY(o->RenderObject::verticalAlignShift(firstLine));
        } else {
            child->setHeight(o->lineHeight(firstLine));
            child->setBaseline(o->baselinePosition(firstLine));
            child->setY(o->verticalAlignShift(firstLine));
        }
        const int hint = child->y();
        if (hint == RenderObject::alignTopMarker) {
            maxima.topAligned = std::max(maxima.topAligned, child->height());
        } else if (hint == RenderObject::alignBottomMarker) {
            maxima.bottomAligned = std::max(maxima.bottomAligned, child->height());
        } else if (child->holdsText() || strict) {
            const int ascent = child->baseline() - hint;
            maxima.ascent = std::max(maxima.ascent, ascent);
            maxima.descent = std::max(maxima.descent, child->height() - ascent);
        }
        if (child->isFlowBox())
            static_cast<InlineFlowBox*>(child)->measureHeights(maxima, strict);
    }
}

// Top- and bottom-aligned boxes taller than the rest of the line grow its descent or ascent;
// answers true once the line is as tall as the tallest of them.
bool InlineFlowBox::growForAlignedBoxes(LineMaxima& maxima) const
{
    const int needed = std::max(maxima.topAligned, maxima.bottomAligned);
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (isPositioned(child->object()))
            continue;
        if (child->y() == RenderObject::alignTopMarker) {
            if (child->height() > maxima.ascent + maxima.descent)
                maxima.descent = child->height() - maxima.ascent;
        } else if (child->y() == RenderObject::alignBottomMarker) {
            if (child->height() > maxima.ascent + maxima.descent)
                maxima.ascent = child->height() - maxima.descent;
        }
        if (maxima.ascent + maxima.descent >= needed)
            return true;
        if (child->isFlowBox() && static_cast<InlineFlowBox*>(child)->growForAlignedBoxes(maxima))
            return true;
    }
    return false;
}

void InlineFlowBox::placeVertically(int lineTop, int lineHeight, int maxAscent, bool strict, int& top, int& bottom)
{
    if (isRootBox()) {
        m_y = lineTop + maxAscent - m_baseline;
        // The line's own height is still the block's line height, as alignVertically set it.
        Q_ASSERT(m_height == m_object->lineHeight(onFirstLine()));
        if (holdsText() && m_height > lineHeight)
            lineHeight = m_height;
    }
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        RenderObject* o = child->object();
        if (isPositioned(o))
            continue;
        if (child->isFlowBox())
            static_cast<InlineFlowBox*>(child)->placeVertically(lineTop, lineHeight, maxAscent, strict, top, bottom);
        const int hint = child->y();
        const bool aligned = hint == RenderObject::alignTopMarker || hint == RenderObject::alignBottomMarker;
        int y;
        if (hint == RenderObject::alignTopMarker)
            y = lineTop;
        else if (hint == RenderObject::alignBottomMarker)
            y = lineTop + lineHeight - child->height();
        else
            y = lineTop + maxAscent + hint - child->baseline();
        child->setY(y);
        const bool counts = aligned || strict || child->holdsTextBelow();
        int topExtent = 0;
        int bottomExtent = 0;
        if (child->isTextBox() || child->isFlowBox()) {
            if (const RenderStyle* s = styleForBox(child)) {
                shrinkBoxToFont(child, *s);
                for (const StyleShadow* shadow = s->textShadow(); shadow; shadow = shadow->next) {
                    bottomExtent = std::max(bottomExtent, shadow->y + shadow->blur);
                    topExtent = std::min(topExtent, shadow->y - shadow->blur);
                }
            }
            if (child->isFlowBox()) {
                int above = 0;
                int below = 0;
                flowVerticalEdges(static_cast<const RenderFlow*>(o), above, below);
                child->setHeight(child->height() + above + below);
                child->setY(child->y() - above);
                child->setBaseline(child->baseline() + above);
            }
        } else {
            child->setY(child->y() + o->marginTop());
            child->setHeight(child->height() - o->marginTop() - o->marginBottom());
            topExtent = o->topExtent();
            bottomExtent = o->bottomExtent() - o->boxHeight();
        }
        if (counts) {
            top = std::min(top, child->y() + topExtent);
            bottom = std::max(bottom, child->y() + child->height() + bottomExtent);
        }
    }
    if (isRootBox()) {
        if (const RenderStyle* s = styleForBox(this))
            shrinkBoxToFont(this, *s);
        if (holdsTextBelow() || strict) {
            top = std::min(top, m_y);
            bottom = std::max(bottom, m_y + m_height);
        }
    }
}

void InlineFlowBox::clampIntoExtent(int top, int bottom)
{
    for (InlineBox* child = m_firstChildBox; child; child = child->lineNext()) {
        if (!child->isFlowBox())
            continue;
        InlineFlowBox* flow = static_cast<InlineFlowBox*>(child);
        flow->clampIntoExtent(top, bottom);
        if (flow->holdsTextBelow())
            continue;
        flow->m_y = std::max(flow->m_y, top);
        if (flow->m_y + flow->m_height > bottom)
            flow->m_height = bottom - flow->m_y;
        flow->m_baseline = std::min(flow->m_baseline, flow->m_height);
    }
}

// ---- RootInlineBox ----

RootInlineBox::RootInlineBox(RenderObject* block)
    : InlineFlowBox(block)
{
    m_kind = RootKind;
}

void RootInlineBox::discard(RenderArena* arena, bool keepInParent)
{
    static_cast<RenderFlow*>(object())->forgetStaleLine(this);
    if (m_breakFrame) {
        m_breakFrame->deref();
        m_breakFrame = nullptr;
    }
    discardEllipsis();
    InlineFlowBox::discard(arena, keepInParent);
}

void RootInlineBox::discardWithTree(RenderArena* arena)
{
    static_cast<RenderFlow*>(object())->forgetStaleLine(this);
    if (m_breakFrame) {
        m_breakFrame->deref();
        m_breakFrame = nullptr;
    }
    discardEllipsis();
    InlineBox::discardWithTree(arena);
}

void RootInlineBox::paintBox(PaintInfo& info, int tx, int ty)
{
    InlineFlowBox::paintBox(info, tx, ty);
    paintEllipsis(info, tx, ty);
}

bool RootInlineBox::hitBox(HitTestRecord& record, int x, int y, int tx, int ty)
{
    const RenderStyle* s = m_object->style();
    if (m_ellipsis && s && s->visibility() == RenderStyle::Visible && m_ellipsis->hitBox(record, x, y, tx, ty))
        return true;
    return InlineFlowBox::hitBox(record, x, y, tx, ty);
}

void RootInlineBox::removeTruncation()
{
    discardEllipsis();
    InlineFlowBox::removeTruncation();
}

void RootInlineBox::alignVertically(int& blockHeight)
{
    const bool strict = strictDocument(m_object);
    LineMaxima maxima;
    const bool firstLine = onFirstLine();
    m_height = m_object->lineHeight(firstLine);
    // A block that sits on no line of its own takes its line's baseline from the line height just
    // asked, as its baselinePosition would after asking it again. A cell answers where its first
    // line's baseline lands inside it, borders and paddings included; the line itself measures
    // from the plain block rule.
    if (!m_object->flag(RenderObject::IsAtomicInline))
        m_baseline = m_object->baselineForLineHeight(firstLine, m_height);
    else if (m_object->isTableCellObject())
        m_baseline = static_cast<const RenderBlock*>(m_object)->RenderBlock::baselinePosition(firstLine);
    else
        m_baseline = m_object->baselinePosition(firstLine);
    if (holdsText() || strict) {
        maxima.ascent = std::max(maxima.ascent, m_baseline);
        maxima.descent = std::max(maxima.descent, m_height - m_baseline);
    }
    // Only a first line's boxes ask for first-line shifts, the ones worth remembering.
    if (firstLine) {
        const RenderObject::FirstLineShifts shifts;
        measureHeights(maxima, strict);
    } else {
        measureHeights(maxima, strict);
    }
    if (maxima.ascent + maxima.descent < std::max(maxima.topAligned, maxima.bottomAligned))
        growForAlignedBoxes(maxima);
    const int lineHeight = maxima.ascent + maxima.descent;
    int top = blockHeight;
    int bottom = blockHeight;
    placeVertically(blockHeight, lineHeight, maxima.ascent, strict, top, bottom);
    setLineOverflow(top, bottom);
    if (!strict)
        clampIntoExtent(top, bottom);
    blockHeight += lineHeight;
}

void RootInlineBox::setBreakInfo(RenderObject* object, int offset, const DirectionStatus& status, EmbeddingFrame* frame)
{
    m_breakObject = object;
    m_breakOffset = offset;
    m_breakStatus = quint16((m_breakStatus & 0x8000) | (quint16(status.end) & 31)
        | ((quint16(status.lastStrong) & 31) << 5) | ((quint16(status.last) & 31) << 10));
    if (frame)
        frame->ref();
    if (m_breakFrame)
        m_breakFrame->deref();
    m_breakFrame = frame;
}

DirectionStatus RootInlineBox::breakStatusUnpacked() const
{
    DirectionStatus status;
    status.end = QChar::Direction(m_breakStatus & 31);
    status.lastStrong = QChar::Direction((m_breakStatus >> 5) & 31);
    status.last = QChar::Direction((m_breakStatus >> 10) & 31);
    return status;
}

void RootInlineBox::clearBreak()
{
    m_breakObject = nullptr;
    m_breakOffset = 0;
    m_breakStatus = quint16((m_breakStatus & 0x8000) | clearedBreakStatus);
    if (m_breakFrame) {
        m_breakFrame->deref();
        m_breakFrame = nullptr;
    }
}

void RootInlineBox::forgetBreakObject(RenderObject* object)
{
    if (m_breakObject == object)
        clearBreak();
    // The lines that break at one object are consecutive (its own lines and the one before its
    // first), so the walk back ends at the first earlier line that breaks elsewhere; a removal
    // from a long block, or the teardown of one, then costs what the object spans, not the block.
    for (InlineRunBox* box = objectPrevBox(); box; box = box->objectPrevBox()) {
        RootInlineBox* line = static_cast<RootInlineBox*>(box);
        if (line->m_breakObject != object)
            break;
        line->clearBreak();
        line->setStale(true);
        line->noteStale();
    }
}

void RootInlineBox::noteStale()
{
    static_cast<RenderFlow*>(object())->noteStaleLine(this);
}

bool RootInlineBox::roomForEllipsis(bool ltr, int blockEdge, int lineBoxEdge, int ellipsisWidth) const
{
    const int room = ltr ? blockEdge - lineBoxEdge : lineBoxEdge - blockEdge;
    if (room + width() < ellipsisWidth)
        return false;
    return InlineFlowBox::roomForEllipsis(ltr, blockEdge, ellipsisWidth);
}

void RootInlineBox::insertEllipsisBox(
    const DOM::DOMString& text, bool ltr, int blockEdge, int ellipsisWidth, InlineBox* trailingMarkBox)
{
    discardEllipsis();
    RenderArena* arena = m_object->renderArena();
    if (!arena)
        return;
    EllipsisBox* box = new (arena) EllipsisBox(m_object, text, trailingMarkBox);
    if (!box)
        return;
    box->setParentFlow(this);
    box->setWidth(ellipsisWidth - (trailingMarkBox ? trailingMarkBox->width() : 0));
    box->setY(m_y);
    box->setHeight(m_height);
    box->setBaseline(m_baseline);
    box->setOnFirstLine(!objectPrevBox());
    box->setBoxFlag(Built, true);
    m_ellipsis = box;
    if (ltr && x() + width() + ellipsisWidth <= blockEdge) {
        box->setX(x() + width());
        return;
    }
    int position = -1;
    bool foundBox = false;
    for (InlineBox* child = firstChildBox(); child && position == -1; child = child->lineNext())
        position = child->truncateForEllipsis(ltr, blockEdge, ellipsisWidth, foundBox);
    if (position == -1)
        position = ltr ? blockEdge - ellipsisWidth : blockEdge;
    box->setX(position);
}

void RootInlineBox::discardEllipsis()
{
    if (!m_ellipsis)
        return;
    EllipsisBox* box = m_ellipsis;
    m_ellipsis = nullptr;
    // The ellipsis is not among the line's children; only the line knows it.
    box->setParentFlow(nullptr);
    box->discard(m_object->renderArena(), true);
}

void RootInlineBox::paintEllipsis(PaintInfo& info, int tx, int ty)
{
    if (m_ellipsis)
        m_ellipsis->paintBox(info, tx, ty);
}

// ---- EllipsisBox ----

EllipsisBox::EllipsisBox(RenderObject* object, const DOM::DOMString& text, InlineBox* trailingMarkBox)
    : InlineBox(object)
    , m_ellipsisText(text)
    , m_trailingMarkBox(trailingMarkBox)
{
}

void EllipsisBox::paintBox(PaintInfo& info, int tx, int ty)
{
    const RenderStyle* style = styleForBox(this);
    QPainter* p = info.painter;
    if (!p || !style)
        return;
    const StyleFontData& font = style->fontData();
    if (p->font() != font.qfont())
        p->setFont(font.qfont());
    if (p->pen().color() != style->color())
        p->setPen(style->color());
    const QString text = m_ellipsisText.string();
    font.drawRun(p, tx + m_x, ty + m_y + m_baseline, text.constData(), text.length(), 0, text.length(), 0,
        style->visuallyOrdered() ? 1 : 0, -1, -1, QColor(), -1, -1, 0);
    if (m_trailingMarkBox) {
        // The markup follows the ellipsis on its baseline.
        const int mx = tx + m_x + m_width - m_trailingMarkBox->x();
        const int my = ty + m_y + m_baseline - m_trailingMarkBox->y() - m_trailingMarkBox->baseline();
        m_trailingMarkBox->object()->paint(info, mx, my);
    }
}

bool EllipsisBox::hitBox(HitTestRecord& record, int x, int y, int tx, int ty)
{
    if (m_trailingMarkBox) {
        const int mx = tx + m_x + m_width - m_trailingMarkBox->x();
        const int my = ty + m_y + m_baseline - m_trailingMarkBox->y() - m_trailingMarkBox->baseline();
        if (m_trailingMarkBox->hitBox(record, x, y, mx, my))
            return true;
    }
    return hitOwnArea(record, x, y, tx, ty);
}

} // namespace orvel
