/*
 * Runs a 2D canvas: script calls change a stack of drawing states and a path, and painting calls
 * turn these into pixels of one bitmap. Setters store a value and, where the painter depends on
 * it, mark a bit in m_changed; acquirePainter opens a long-lived QPainter and updates the marked
 * settings. Points are mapped by the transform as they are added, so path, clip and shapes are in
 * bitmap coordinates. Code that resizes the bitmap, reads its pixels or opens a second painter on
 * it calls endPainting first. Foreign images mark the canvas unclean, and getImageData then
 * refuses.
 */
#include "html/canvas_context_2d_impl.h"

#include "core/page_origin.h"
#include "html/canvas_element_interface.h"
#include "html/canvas_image_data_impl.h"
#include "html/canvas_style_base_impl.h"
#include "imageload/decoded_image.h"
#include "imageload/image_registry.h"
#include "rendering/shadow_blur.h"
#include "settings/orvel_logging.h"

#include <QMap>
#include <QPainterPathStroker>

#include <cmath>
#include <initializer_list>
#include <utility>

namespace DOM {

namespace {

// Two-way keyword lookup, built once from a fixed list; a later pair wins over an earlier one.
template <class Value> class KeywordMap {
public:
    // Fills both directions in one pass. If two names share a value, both names find it, but the
    // value gives back the later name, because the second insert replaces the first in m_names.
    KeywordMap(std::initializer_list<std::pair<const char*, Value>> pairs)
    {
        for (const auto& pair : pairs) {
            const QString name = QString::fromLatin1(pair.first);
            m_values.insert(name, pair.second);
            m_names.insert(pair.second, name);
        }
    }
    bool value(const DOMString& name, Value& out) const
    {
        // The match is exact, case included, so "Round" is not found. On a miss out is left
        // untouched; the setters pass uninitialised variables and may read them only after a true
        // result.
        const auto it = m_values.constFind(name.string());
        if (it == m_values.constEnd())
            return false;
        out = *it;
        return true;
    }
    DOMString name(Value value) const
    {
        const auto it = m_names.constFind(value);
        return it == m_names.constEnd() ? DOMString() : DOMString(*it);
    }

private:
    QMap<QString, Value> m_values;
    QMap<Value, QString> m_names;
};

// Built on the first call and then shared by all contexts. The getter and the setter use the same
// table, so a mode added here can be both set and read back.
const KeywordMap<QPainter::CompositionMode>& compositionModes()
{
    static const KeywordMap<QPainter::CompositionMode> map {
        {"source-over", QPainter::CompositionMode_SourceOver},
        {"source-out", QPainter::CompositionMode_SourceOut},
        {"source-in", QPainter::CompositionMode_SourceIn},
        {"source-atop", QPainter::CompositionMode_SourceAtop},
        {"destination-atop", QPainter::CompositionMode_DestinationAtop},
        {"destination-in", QPainter::CompositionMode_DestinationIn},
        {"destination-out", QPainter::CompositionMode_DestinationOut},
        {"destination-over", QPainter::CompositionMode_DestinationOver},
        {"lighter", QPainter::CompositionMode_Plus},
        {"copy", QPainter::CompositionMode_Source},
        {"xor", QPainter::CompositionMode_Xor},
    };
    return map;
}

const KeywordMap<Qt::PenCapStyle>& lineCaps()
{
    static const KeywordMap<Qt::PenCapStyle> map {
        {"round", Qt::RoundCap},
        {"square", Qt::SquareCap},
        {"butt", Qt::FlatCap},
    };
    return map;
}

const KeywordMap<Qt::PenJoinStyle>& lineJoins()
{
    // The SVG kind of miter falls back to a bevel once the miter limit is passed, where
    // Qt::MiterJoin would cut the tip off at the limit. A state holding Qt::MiterJoin would also
    // have no name to read back.
    static const KeywordMap<Qt::PenJoinStyle> map {
        {"round", Qt::RoundJoin},
        {"miter", Qt::SvgMiterJoin},
        {"bevel", Qt::BevelJoin},
    };
    return map;
}

bool isFinite(float value)
{
    return std::isfinite(value);
}

// Qt's float rounding (halves up), kept inside the int range: scripts may pass any finite number.
int roundToInt(float value)
{
    constexpr float limit = 1073741824.0f; // 2^30
    // The bound has to come before the conversion, since a float outside the int range cannot be
    // converted. 2^30 is exact as a float, while the largest int would round up to 2^31.
    return qRound(qBound(-limit, value, limit));
}

// Truncation toward zero, kept inside the int range.
int truncateToInt(double value)
{
    constexpr double limit = 1073741824.0;
    // The cast drops the fraction, so 2.7 gives 2 and -2.7 gives -2.
    return int(qBound(-limit, value, limit));
}

bool fuzzyEqualDouble(double a, double b)
{
    // Next to zero a relative comparison would accept nothing but zero itself, so an absolute
    // tolerance is used.
    if (a == 0 || b == 0)
        return std::fabs(a - b) <= 1e-12;
    // The difference is measured against the smaller number. For values near 100 a gap of 1e-11
    // counts as equal (10 against 100), a gap of 1e-8 does not (10000 against 100).
    return std::fabs(a - b) * 1e12 <= qMin(std::fabs(a), std::fabs(b));
}

bool fuzzyEqualPoints(const QPointF& a, const QPointF& b)
{
    return fuzzyEqualDouble(a.x(), b.x()) && fuzzyEqualDouble(a.y(), b.y());
}

// A floating box made whole-pixel, its corners first kept where int arithmetic stays safe.
QRect alignedBox(const QRectF& box)
{
    constexpr double limit = 1073741824.0;
    const double left = qBound(-limit, box.left(), limit);
    const double top = qBound(-limit, box.top(), limit);
    const double right = qBound(-limit, box.right(), limit);
    const double bottom = qBound(-limit, box.bottom(), limit);
    // Grows outward to whole pixels: an edge pair of 1.2 and 3.1 becomes 1 and 4, so partly
    // covered pixels stay inside the box.
    return QRectF(QPointF(left, top), QPointF(right, bottom)).toAlignedRect();
}

} // namespace

// Drawing state.

CanvasContext2DImpl::DrawingState::DrawingState()
    : strokeStyle(new CanvasColorImpl(Qt::black))
    , fillStyle(new CanvasColorImpl(Qt::black))
{
    clipPath.setFillRule(Qt::WindingFill);
    // A state owns one reference to each of its two styles. The pointers are plain, so the
    // constructors, the assignment and the destructor have to keep the counts right by hand.
    strokeStyle->ref();
    fillStyle->ref();
}

CanvasContext2DImpl::DrawingState::DrawingState(const DrawingState& other)
    : transform(other.transform)
    , invalidTransform(other.invalidTransform)
    , clipPath(other.clipPath)
    , clipping(other.clipping)
    , globalAlpha(other.globalAlpha)
    , compositionMode(other.compositionMode)
    , strokeStyle(other.strokeStyle)
    , fillStyle(other.fillStyle)
    , lineWidth(other.lineWidth)
    , lineCap(other.lineCap)
    , lineJoin(other.lineJoin)
    , miterLimit(other.miterLimit)
    , shadowOffsetX(other.shadowOffsetX)
    , shadowOffsetY(other.shadowOffsetY)
    , shadowBlur(other.shadowBlur)
    , shadowColor(other.shadowColor)
{
    // The copy shares the style objects and needs references of its own, because its destructor
    // releases them independently of the original.
    strokeStyle->ref();
    fillStyle->ref();
}

CanvasContext2DImpl::DrawingState& CanvasContext2DImpl::DrawingState::operator=(const DrawingState& other)
{
    if (this == &other)
        return *this;
    // The counts are settled while both sets of pointers are still at hand. Once strokeStyle and
    // fillStyle are overwritten below, the old styles could no longer be released. A field added
    // to the state must be added here and in the copy constructor too.
    other.strokeStyle->ref();
    other.fillStyle->ref();
    strokeStyle->deref();
    fillStyle->deref();
    transform = other.transform;
    invalidTransform = other.invalidTransform;
    clipPath = other.clipPath;
    clipping = other.clipping;
    globalAlpha = other.globalAlpha;
    compositionMode = other.compositionMode;
    strokeStyle = other.strokeStyle;
    fillStyle = other.fillStyle;
    lineWidth = other.lineWidth;
    lineCap = other.lineCap;
    lineJoin = other.lineJoin;
    miterLimit = other.miterLimit;
    shadowOffsetX = other.shadowOffsetX;
    shadowOffsetY = other.shadowOffsetY;
    shadowBlur = other.shadowBlur;
    shadowColor = other.shadowColor;
    return *this;
}

CanvasContext2DImpl::DrawingState::~DrawingState()
{
    strokeStyle->deref();
    fillStyle->deref();
}

// Construction and life.

CanvasContext2DImpl::CanvasContext2DImpl(CanvasElementInterface* canvas, int width, int height)
    : m_canvas(canvas)
{
    m_path.setFillRule(Qt::WindingFill);
    // Creates the bitmap and the first drawing state, so nothing that needs either may run before
    // this call.
    reset(width, height);
}

CanvasContext2DImpl::~CanvasContext2DImpl()
{
    // A QPainter must not stay active on an image that is about to go away.
    endPainting();
}

bool CanvasContext2DImpl::isSizeAllowed(int width, int height)
{
    // Negative sizes are sorted out before the registry is asked about its limit.
    return width >= 0 && height >= 0 && orvelImLoad::ImageRegistry::isSizeAllowed(width, height);
}

bool CanvasContext2DImpl::reset(int width, int height)
{
    const bool allowed = isSizeAllowed(width, height);
    if (!allowed) {
        qCWarning(orvelLoggingCategory) << "Canvas size refused:" << width << "x" << height;
        // The previous bitmap stays as it was; only a context that has none yet gets an empty one.
        if (m_bitmap)
            return false;
        // Goes on with an empty bitmap, so m_bitmap is set from here on. acquirePainter returns
        // null for such a bitmap and drawing does nothing, while the caller still gets false.
        width = height = 0;
    }
    // The painter has to be finished before the image under it is resized or replaced.
    endPainting();
    if (m_bitmap)
        m_bitmap->resizeWritable(width, height);
    else
        m_bitmap = std::make_unique<orvelImLoad::DecodedImage>(width, height);
    // Clears the pixels even when the size stays the same, so setting a canvas to its current size
    // wipes it.
    if (QImage* image = m_bitmap->frameQImage(); image && !image->isNull())
        image->fill(0);
    m_states.clear();
    // Puts one fresh state at the bottom of the stack. restore never removes the last one, so a
    // current state exists from here on.
    m_states.emplace_back();
    m_path = QPainterPath();
    m_path.setFillRule(Qt::WindingFill);
    m_noCurrentPoint = true;
    m_changed = AllChanged;
    m_pixelsChanged = true;
    notifyCanvas();
    return allowed;
}

void CanvasContext2DImpl::flush()
{
    // Painting must be finished before the bitmap is used for display. The tiles are dropped only
    // if something may have been painted since the last flush, so repeated calls cost little.
    endPainting();
    if (m_pixelsChanged) {
        m_bitmap->discardDisplayTiles();
        m_pixelsChanged = false;
    }
}

QSize CanvasContext2DImpl::bitmapSize() const
{
    return m_bitmap->size();
}

QImage CanvasContext2DImpl::bitmapImage()
{
    // Ends painting so that the image is complete. QImage shares its pixels until one side is
    // written to, so the returned image keeps its contents when the canvas is painted on later;
    // drawing a canvas onto itself depends on that.
    endPainting();
    QImage* image = m_bitmap->frameQImage();
    return image ? *image : QImage();
}

bool CanvasContext2DImpl::isOriginUnclean() const
{
    // A context that has lost its canvas counts as unclean. getImageData relies on this, because
    // it uses m_canvas without a further test once this has returned false.
    return m_originUnclean || !m_canvas || m_canvas->isOriginUnclean();
}

void CanvasContext2DImpl::setOriginUnclean()
{
    // One-way: nothing here sets the flag back, not even reset. It is kept in the context as well
    // as passed on, so it holds without a canvas too.
    m_originUnclean = true;
    if (m_canvas)
        m_canvas->setOriginUnclean();
}

void CanvasContext2DImpl::notifyCanvas()
{
    if (m_canvas)
        m_canvas->canvasContentChanged();
}

// State properties.

void CanvasContext2DImpl::setGlobalAlpha(float alpha)
{
    // Written as a negated range so that NaN, which fails every comparison, is refused along with
    // values outside 0 to 1. The old value then stays.
    if (!(alpha >= 0 && alpha <= 1))
        return;
    activeState().globalAlpha = alpha;
    m_changed |= AlphaChanged;
}

DOMString CanvasContext2DImpl::globalCompositeOperation() const
{
    return compositionModes().name(activeState().compositionMode);
}

void CanvasContext2DImpl::setGlobalCompositeOperation(const DOMString& name)
{
    QPainter::CompositionMode mode;
    // An unknown name leaves the current mode in place and marks nothing as changed.
    if (!compositionModes().value(name, mode))
        return;
    activeState().compositionMode = mode;
    m_changed |= CompositionChanged;
}

void CanvasContext2DImpl::setStyle(CanvasStyleBaseImpl*& slot, CanvasStyleBaseImpl* style, ChangedFlag flag)
{
    // A null style is ignored, which keeps the slots non-null; the painting code uses them without
    // a test.
    if (!style)
        return;
    // The canvas becomes unclean as soon as such a style is set, before anything is drawn with it,
    // and stays so after the style is replaced.
    if (style->isOriginUnclean())
        setOriginUnclean();
    // The new reference comes first because style may be the very object in the slot. Releasing it
    // first could destroy it when the slot held the last reference.
    style->ref();
    slot->deref();
    slot = style;
    m_changed |= flag;
}

void CanvasContext2DImpl::setStrokeStyle(CanvasStyleBaseImpl* style)
{
    setStyle(activeState().strokeStyle, style, PenChanged);
}

void CanvasContext2DImpl::setFillStyle(CanvasStyleBaseImpl* style)
{
    setStyle(activeState().fillStyle, style, BrushChanged);
}

void CanvasContext2DImpl::setLineWidth(float width)
{
    // Refuses zero, negative widths and NaN; the old width stays.
    if (!(width > 0))
        return;
    activeState().lineWidth = width;
    m_changed |= PenChanged;
}

DOMString CanvasContext2DImpl::lineCap() const
{
    return lineCaps().name(activeState().lineCap);
}

void CanvasContext2DImpl::setLineCap(const DOMString& name)
{
    Qt::PenCapStyle cap;
    if (!lineCaps().value(name, cap))
        return;
    activeState().lineCap = cap;
    m_changed |= PenChanged;
}

DOMString CanvasContext2DImpl::lineJoin() const
{
    return lineJoins().name(activeState().lineJoin);
}

void CanvasContext2DImpl::setLineJoin(const DOMString& name)
{
    Qt::PenJoinStyle join;
    if (!lineJoins().value(name, join))
        return;
    activeState().lineJoin = join;
    m_changed |= PenChanged;
}

void CanvasContext2DImpl::setMiterLimit(float limit)
{
    // The same negated test as for the line width, with the same effect on zero, negative numbers
    // and NaN.
    if (!(limit > 0))
        return;
    activeState().miterLimit = limit;
    m_changed |= PenChanged;
}

void CanvasContext2DImpl::setShadowBlur(float blur)
{
    if (!(blur >= 0))
        return;
    // No change bit is needed for the shadow properties: the painter knows nothing of them, and
    // drawShape and drawWithShadow read them from the state at each call.
    activeState().shadowBlur = blur;
}

DOMString CanvasContext2DImpl::shadowColor() const
{
    return CanvasColorImpl::colorToString(activeState().shadowColor);
}

void CanvasContext2DImpl::setShadowColor(const DOMString& text)
{
    const QColor color = CanvasColorImpl::parseColor(text);
    // A text that is not a colour keeps the previous shadow colour.
    if (color.isValid())
        activeState().shadowColor = color;
}

// State stack and transforms.

void CanvasContext2DImpl::save()
{
    // The copy equals the state it was made from, so the painter's settings still fit and no
    // change bit is set. The path is not part of the state and is not saved.
    m_states.push_back(m_states.back());
}

void CanvasContext2DImpl::restore()
{
    // The bottom state stays, so a restore without a matching save does nothing.
    if (m_states.size() < 2)
        return;
    m_states.pop_back();
    // Any property may differ between the two states, the clip included, so all settings are sent
    // to the painter again.
    m_changed = AllChanged;
}

void CanvasContext2DImpl::applyTransform(const QTransform& matrix, bool finite)
{
    DrawingState& state = activeState();
    m_changed |= TransformChanged;
    // One matrix with a non-finite number makes the state unusable until setTransform, restore or
    // reset. Later finite matrices do not bring it back, and drawShape and drawImageRect draw
    // nothing meanwhile.
    if (!finite || state.invalidTransform) {
        state.invalidTransform = true;
        return;
    }
    // The new matrix acts first on user-space points, the existing transform after it.
    state.transform = matrix * state.transform;
}

void CanvasContext2DImpl::scale(float sx, float sy)
{
    // After translate(10, 0) a scale(2, 2) takes the point (5, 0) first to (10, 0) and then to
    // (20, 0): the newest matrix acts first.
    applyTransform(QTransform::fromScale(sx, sy), isFinite(sx) && isFinite(sy));
}

void CanvasContext2DImpl::rotate(float angle)
{
    QTransform matrix;
    // For an infinite or NaN angle the matrix stays the identity, and applyTransform only marks
    // the state as invalid.
    if (isFinite(angle))
        matrix.rotateRadians(angle);
    applyTransform(matrix, isFinite(angle));
}

void CanvasContext2DImpl::translate(float tx, float ty)
{
    applyTransform(QTransform::fromTranslate(tx, ty), isFinite(tx) && isFinite(ty));
}

void CanvasContext2DImpl::transform(float a, float b, float c, float d, float e, float f)
{
    const bool finite = isFinite(a) && isFinite(b) && isFinite(c) && isFinite(d) && isFinite(e) && isFinite(f);
    applyTransform(finite ? QTransform(a, b, c, d, e, f) : QTransform(), finite);
}

void CanvasContext2DImpl::setTransform(float a, float b, float c, float d, float e, float f)
{
    DrawingState& state = activeState();
    state.transform.reset();
    // Must be cleared before transform is called, since applyTransform would otherwise keep the
    // state invalid. Non-finite arguments set the flag again.
    state.invalidTransform = false;
    transform(a, b, c, d, e, f);
}

// Painting.

QPainter* CanvasContext2DImpl::acquirePainter()
{
    QImage* image = m_bitmap->frameQImage();
    if (!image || image->isNull())
        return nullptr; // an empty bitmap has nothing to paint on
    // The painter stays open between drawing calls, so a run of them pays for its setup once. A
    // fresh painter has Qt's defaults, hence AllChanged: every setting must be sent again.
    if (!m_painter.isActive()) {
        if (!m_painter.begin(image))
            return nullptr;
        m_painter.setRenderHint(QPainter::Antialiasing, true);
        m_painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
        m_changed = AllChanged;
    }
    const DrawingState& state = activeState();
    // The clip path is already in bitmap coordinates and the painter has no transform at this
    // point, so it can be set as it is.
    if (m_changed & ClipChanged) {
        if (state.clipping)
            m_painter.setClipPath(state.clipPath);
        else
            m_painter.setClipping(false);
    }
    if (m_changed & AlphaChanged)
        m_painter.setOpacity(state.globalAlpha);
    if (m_changed & CompositionChanged)
        m_painter.setCompositionMode(state.compositionMode);
    if (m_changed & PenChanged) {
        // Pens never draw here (strokes are filled outlines); the pen carries the stroke style's
        // brush to drawShape.
        QPen pen;
        pen.setCapStyle(state.lineCap);
        pen.setJoinStyle(state.lineJoin);
        pen.setMiterLimit(state.miterLimit);
        pen.setWidth(int(state.lineWidth));
        if (state.strokeStyle->type() == CanvasStyleBaseImpl::Color)
            pen.setColor(static_cast<CanvasColorImpl*>(state.strokeStyle)->color());
        else
            pen.setBrush(state.strokeStyle->toBrush());
        m_painter.setPen(pen);
    }
    if (m_changed & BrushChanged)
        m_painter.setBrush(state.fillStyle->toBrush());
    // From here the painter matches the state. Code that changes a painter setting afterwards has
    // to undo it or mark its bit again, as clearRect does for the composition mode.
    m_changed = 0;
    // Counts as a change even if the caller then draws nothing, for instance because the transform
    // is invalid.
    m_pixelsChanged = true;
    notifyCanvas();
    return &m_painter;
}

void CanvasContext2DImpl::endPainting()
{
    if (m_painter.isActive())
        m_painter.end();
}

void CanvasContext2DImpl::drawShape(QPainter* painter, const QPainterPath& path, DrawMode mode)
{
    const DrawingState& state = activeState();
    // Tested here rather than in the callers, so fills and strokes of paths and rectangles are
    // covered alike.
    if (state.invalidTransform)
        return;
    QBrush brush;
    QPainterPath shape;
    if (mode == DrawMode::Fill) {
        brush = painter->brush();
        shape = path;
    } else {
        // A stroke is drawn as the filled outline of the path, using the brush that acquirePainter
        // stored in the pen.
        brush = painter->pen().brush();
        QPainterPathStroker stroker;
        stroker.setCapStyle(state.lineCap);
        stroker.setJoinStyle(state.lineJoin);
        stroker.setMiterLimit(state.miterLimit);
        stroker.setWidth(state.lineWidth);
        // Stroking in user space makes line widths scale and skew with the transform.
        if (!state.transform.isIdentity() && std::fabs(state.transform.determinant()) > 1e-12) {
            // The path comes in bitmap coordinates, so it is taken back to user space, outlined
            // there and mapped forward again. With scale(2, 1) and a line width of 10, upright
            // lines become 20 pixels thick and level ones stay at 10. A matrix with almost no
            // determinant cannot be inverted and takes the other branch.
            const QTransform inverse = state.transform.inverted();
            shape = state.transform.map(stroker.createStroke(inverse.map(path)));
        } else {
            shape = stroker.createStroke(path);
        }
    }
    // The painter has no transform of its own, so gradients and patterns must carry it in the
    // brush. A plain colour looks the same either way.
    if (brush.style() != Qt::SolidPattern && brush.style() != Qt::NoBrush)
        brush.setTransform(state.transform);

    // The pair of save and restore undoes the pen, brush and clip set below, so the settings that
    // acquirePainter regards as current remain true.
    painter->save();
    painter->setPen(Qt::NoPen);
    painter->setBrush(brush);
    if (state.shadowColor.alpha() == 0) {
        // Narrows the existing clip for patterns that do not repeat both ways; an empty path
        // stands for no further limit.
        const QPainterPath patternClip = patternClipPath(painter, mode);
        if (!patternClip.isEmpty())
            painter->setClipPath(patternClip, Qt::IntersectClip);
        painter->drawPath(shape);
    } else {
        drawWithShadow(painter, shape, mode, true);
    }
    painter->restore();
}

void CanvasContext2DImpl::drawWithShadow(
    QPainter* painter, const QPainterPath& shape, DrawMode mode, bool applyPatternClip)
{
    const DrawingState& state = activeState();
    float radius = state.shadowBlur;
    // Large radii grow more slowly and stop at 127. A blur of 20 gives 13 to the power 0.7 plus 7,
    // about 13.02, and so a margin m of 26 pixels. At exactly 7 both rules meet, so there is no
    // jump.
    if (radius > 7)
        radius = qMin(std::pow(radius - 7, 0.7f) + 7, 127.0f);

    const QPainterPath patternClip = applyPatternClip ? patternClipPath(painter, mode) : QPainterPath();
    // The rectangle around the control points may be larger than the shape but never cuts it,
    // which is enough for sizing the layers.
    const QRect shapeBox
        = alignedBox((patternClip.isEmpty() ? shape : shape.intersected(patternClip)).controlPointRect());

    const QSize size = bitmapSize();
    const QRect bitmapBox(0, 0, size.width(), size.height());
    QRect clipBox = bitmapBox;
    if (state.clipping)
        clipBox = alignedBox(state.clipPath.controlPointRect()) & bitmapBox;

    // Offsets beyond 2^29 put the shadow far off the bitmap either way.
    const int ox = truncateToInt(qBound(-536870912.0f, state.shadowOffsetX, 536870912.0f));
    const int oy = truncateToInt(qBound(-536870912.0f, state.shadowOffsetY, 536870912.0f));
    const int m = int(2 * radius);

    // The shadow's box is the shape's box moved by the offset and widened by the blur margin. The
    // clip is widened by the same margin, because shadow pixels just outside it still blur into
    // the visible part.
    const QRect shadowBox = shapeBox.translated(ox, oy).adjusted(-m, -m, m, m) & clipBox.adjusted(-m, -m, m, m);
    // Takes the visible part of the shape plus the part whose shadow is visible. On a 100 by 100
    // bitmap a 20 by 20 shape at (-50, 10), with an offset of 60 to the right and a margin of 10,
    // has its shadow box at (0, 0), 40 by 40. Moved back and cut with the shape this gives the
    // whole shape, although none of it shows itself.
    const QRect sourceBox = (shapeBox & clipBox) | (shadowBox.translated(-ox, -oy) & shapeBox);
    if (sourceBox.isEmpty())
        return;

    QImage layer(sourceBox.size(), QImage::Format_ARGB32_Premultiplied);
    if (layer.isNull())
        return;
    // A new QImage holds undefined pixels, so it must be cleared before painting blends onto it.
    layer.fill(0);
    {
        // The block ends this painter before the layer is read. Opacity and composition mode are
        // not copied to it: they belong to painter and take effect when the finished images are
        // drawn on the bitmap.
        QPainter layerPainter(&layer);
        layerPainter.setRenderHints(painter->renderHints());
        layerPainter.setBrush(painter->brush());
        layerPainter.setBrushOrigin(painter->brushOrigin());
        layerPainter.setPen(Qt::NoPen);
        // Moves the box's corner to the layer's origin, so the shape, the brush and the pattern
        // clip can keep their bitmap coordinates.
        layerPainter.translate(-sourceBox.left(), -sourceBox.top());
        if (!patternClip.isEmpty())
            layerPainter.setClipPath(patternClip);
        layerPainter.drawPath(shape);
    }

    if (!shadowBox.isEmpty()) {
        QImage shadow(shadowBox.size(), QImage::Format_ARGB32_Premultiplied);
        if (!shadow.isNull()) {
            shadow.fill(0);
            {
                QPainter shadowPainter(&shadow);
                shadowPainter.setCompositionMode(QPainter::CompositionMode_Source);
                shadowPainter.translate(-shadowBox.left(), -shadowBox.top());
                // Places the layer in the shadow image at its own position plus the shadow offset;
                // the translation above takes care of where the shadow box starts.
                shadowPainter.drawImage(QPoint(truncateToInt(double(state.shadowOffsetX) + sourceBox.left()),
                                            truncateToInt(double(state.shadowOffsetY) + sourceBox.top())),
                    layer);
            }
            orvel::blurShadowImage(shadow, state.shadowColor, radius);
            painter->drawImage(shadowBox.topLeft(), shadow);
        }
    }
    // The shape is drawn last so that it lies over its shadow. If the shadow image could not be
    // allocated, the shape still appears.
    painter->drawImage(sourceBox.topLeft(), layer);
}

QPainterPath CanvasContext2DImpl::patternClipPath(QPainter* painter, DrawMode mode) const
{
    const DrawingState& state = activeState();
    const CanvasStyleBaseImpl* style = mode == DrawMode::Fill ? state.fillStyle : state.strokeStyle;
    // An empty path tells both callers that no extra clip is needed, which holds for colours,
    // gradients and patterns that repeat in both directions.
    if (style->type() != CanvasStyleBaseImpl::Pattern)
        return QPainterPath();
    const auto* pattern = static_cast<const CanvasPatternImpl*>(style);
    if (pattern->repeatX() && pattern->repeatY())
        return QPainterPath();
    const QSize size = bitmapSize();
    // The bitmap's area seen from user space: a repeating strip has to span this range to cover
    // all that can be visible.
    const QRectF user = state.transform.inverted().mapRect(QRectF(0, 0, size.width(), size.height()));
    const QPointF origin = painter->brushOrigin();
    const QSize tile = pattern->image().size();
    QRectF box;
    // A texture brush tiles in both directions, so the missing repetition is imitated by a clip.
    // With a 16 by 16 tile, repeat-x gives a strip 16 high across the whole range, repeat-y one 16
    // wide, and no-repeat a single tile at the brush origin.
    if (pattern->repeatX())
        box = QRectF(user.left(), origin.y(), user.width(), tile.height());
    else if (pattern->repeatY())
        box = QRectF(origin.x(), user.top(), tile.width(), user.height());
    else
        box = QRectF(origin.x(), origin.y(), tile.width(), tile.height());
    if (!(box.width() > 0) || !(box.height() > 0))
        return QPainterPath();
    QPainterPath path;
    path.addRect(box);
    // The box was built in user space and is mapped here, so the clip turns and scales together
    // with the pattern.
    return state.transform.map(path);
}

QPainterPath CanvasContext2DImpl::mappedRectangle(float x, float y, float w, float h) const
{
    const QTransform& t = activeState().transform;
    QPolygonF polygon;
    // The four corners are mapped one by one, so a rotated or skewed rectangle keeps its true
    // outline instead of turning into an upright box. A negative width or height simply runs the
    // other way.
    polygon << t.map(QPointF(x, y)) << t.map(QPointF(x + w, y)) << t.map(QPointF(x + w, y + h))
            << t.map(QPointF(x, y + h));
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
}

void CanvasContext2DImpl::fillRect(float x, float y, float w, float h, int&)
{
    // Without width or height there is no area to fill, and the bitmap is not marked as changed.
    if (w == 0 || h == 0)
        return;
    if (QPainter* painter = acquirePainter())
        drawShape(painter, mappedRectangle(x, y, w, h), DrawMode::Fill);
}

void CanvasContext2DImpl::strokeRect(float x, float y, float w, float h, int&)
{
    // Unlike filling, one zero side still leaves something to stroke: a width of 10 and a height
    // of 0 give a line. Only when both are zero is nothing drawn.
    if (w == 0 && h == 0)
        return;
    if (QPainter* painter = acquirePainter())
        drawShape(painter, mappedRectangle(x, y, w, h), DrawMode::Stroke);
}

void CanvasContext2DImpl::clearRect(float x, float y, float w, float h, int&)
{
    if (w == 0 || h == 0)
        return;
    QPainter* painter = acquirePainter();
    if (!painter)
        return;
    // In Source mode the transparent colour replaces the pixels; blended in the usual way it would
    // leave them as they are. The clip still applies.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->fillPath(mappedRectangle(x, y, w, h), QColor(0, 0, 0, 0));
    // The painter's mode no longer matches the state, so the next acquirePainter has to set it
    // again.
    m_changed |= CompositionChanged;
}

void CanvasContext2DImpl::fill()
{
    if (QPainter* painter = acquirePainter())
        drawShape(painter, m_path, DrawMode::Fill);
}

void CanvasContext2DImpl::stroke()
{
    if (QPainter* painter = acquirePainter())
        drawShape(painter, m_path, DrawMode::Stroke);
}

// Paths.

void CanvasContext2DImpl::beginPath()
{
    m_path = QPainterPath();
    m_path.setFillRule(Qt::WindingFill);
    // Until a starting point exists, lineTo and the curve calls do nothing.
    m_noCurrentPoint = true;
}

void CanvasContext2DImpl::closePath()
{
    m_path.closeSubpath();
}

void CanvasContext2DImpl::moveTo(float x, float y)
{
    // The point is stored after mapping, so a later change of the transform does not move what is
    // already in the path.
    m_path.moveTo(activeState().transform.map(QPointF(x, y)));
    m_noCurrentPoint = false;
}

void CanvasContext2DImpl::lineTo(float x, float y)
{
    if (m_noCurrentPoint)
        return;
    m_path.lineTo(activeState().transform.map(QPointF(x, y)));
}

void CanvasContext2DImpl::quadraticCurveTo(float cpx, float cpy, float x, float y)
{
    if (m_noCurrentPoint)
        return;
    const QTransform& t = activeState().transform;
    m_path.quadTo(t.map(QPointF(cpx, cpy)), t.map(QPointF(x, y)));
}

void CanvasContext2DImpl::bezierCurveTo(float cp1x, float cp1y, float cp2x, float cp2y, float x, float y)
{
    if (m_noCurrentPoint)
        return;
    const QTransform& t = activeState().transform;
    m_path.cubicTo(t.map(QPointF(cp1x, cp1y)), t.map(QPointF(cp2x, cp2y)), t.map(QPointF(x, y)));
}

void CanvasContext2DImpl::rect(float x, float y, float w, float h, int&)
{
    const QTransform& t = activeState().transform;
    QPolygonF polygon;
    polygon << t.map(QPointF(x, y)) << t.map(QPointF(x + w, y)) << t.map(QPointF(x + w, y + h))
            << t.map(QPointF(x, y + h));
    // Added as mapped corners, like the points of moveTo, and closed, so it forms a subpath of its
    // own.
    m_path.addPolygon(polygon);
    m_path.closeSubpath();
}

void CanvasContext2DImpl::arc(
    float x, float y, float radius, float startAngle, float endAngle, bool anticlockwise, int& code)
{
    // Zero, negative and NaN radii are refused before the path is touched. The code is written
    // only on failure, so the caller has to clear it beforehand.
    if (!(radius > 0)) {
        code = 1;
        return;
    }
    const QRectF box(x - radius, y - radius, 2 * radius, 2 * radius);
    // Canvas angles turn clockwise on screen, Qt's counter-clockwise, and Qt counts in degrees.
    const float a = float(double(startAngle) * 180.0 / M_PI);
    const float s = float(double(endAngle - startAngle) * 180.0 / M_PI);
    // Within one turn the sweep is just the negated difference, as Qt counts the other way round.
    // The branches below handle angles that run against the asked direction or go beyond a turn.
    float sweep = -s;
    const float qtStart = -a;
    if (anticlockwise) {
        if (s > 0 || s < -360) {
            // Going from 0 to 90 degrees anticlockwise is the long way round: the remainder -90
            // plus 360 gives a sweep of 270.
            const float h = std::fmod(-s, 360.0f) + 360;
            sweep = qFuzzyCompare(h + 1, 1.0f) ? 360 : h;
        }
    } else if (s < 0 || s > 360) {
        // The mirror case: clockwise from 0 to -90 degrees has the remainder 90, and minus 360
        // this gives a sweep of -270.
        const float m = std::fmod(-s, 360.0f);
        sweep = qFuzzyCompare(1 - (360 - m), 1.0f) ? 360 : m - 360;
    }

    QPainterPath arcPath;
    // Starts the separate path on the circle itself, so it holds no line from the origin to the
    // arc.
    arcPath.arcMoveTo(box, qtStart);
    if (sweep > 360 || sweep < -360) {
        // More than one turn: a whole circle, then the rest.
        const float turn = sweep < 0 ? -360 : 360;
        arcPath.arcTo(box, qtStart, turn);
        arcPath.arcTo(box, turn + qtStart, sweep - turn);
    } else {
        arcPath.arcTo(box, qtStart, sweep);
    }
    // The arc is built in user space and mapped as a whole, so an uneven scale turns the circle
    // into an ellipse.
    arcPath = activeState().transform.map(arcPath);
    // With no current point the arc stands alone; otherwise a straight line first leads from the
    // current point to its start.
    if (m_noCurrentPoint) {
        m_path.addPath(arcPath);
    } else {
        // Appended element by element: joining whole paths would drop a subpath that has only its
        // starting point so far, and with it the line from the current point.
        m_path.lineTo(arcPath.elementAt(0));
        for (int i = 1; i < arcPath.elementCount(); ++i) {
            const QPainterPath::Element e = arcPath.elementAt(i);
            // A curve is stored as three elements: the CurveTo entry with the first control point,
            // then the second control point and the end point. All three are used at once, and i
            // skips the other two.
            if (e.type == QPainterPath::CurveToElement && i + 2 < arcPath.elementCount()) {
                m_path.cubicTo(e, arcPath.elementAt(i + 1), arcPath.elementAt(i + 2));
                i += 2;
            } else {
                m_path.lineTo(e);
            }
        }
    }
    m_noCurrentPoint = false;
}

void CanvasContext2DImpl::arcTo(float x1, float y1, float x2, float y2, float radius, int& code)
{
    if (!(radius > 0)) {
        code = 1;
        return;
    }
    const QTransform& t = activeState().transform;
    const QPointF p1(x1, y1);
    const QPointF p2(x2, y2);
    // Without a current point the first tangent point becomes the start. P0 and P1 then coincide,
    // and the test below returns with just that point in the path.
    if (m_noCurrentPoint)
        m_path.moveTo(t.map(p1));
    m_noCurrentPoint = false;

    // The path holds bitmap coordinates while the arguments are in user space, so the current
    // point is mapped back before angles are computed.
    const QPointF p0 = t.inverted().map(m_path.currentPosition());
    if (fuzzyEqualPoints(p0, p1))
        return;
    if (fuzzyEqualPoints(p1, p2)) {
        m_path.lineTo(t.map(p1));
        return;
    }
    const float a1 = std::atan2(p0.y() - p1.y(), p0.x() - p1.x());
    const float a2 = std::atan2(p2.y() - p1.y(), p2.x() - p1.x());
    float e = a2 - a1;
    // Brings the difference of the angles into the range from -pi to pi, so that the arc lies in
    // the smaller angle at P1.
    if (e < -M_PI)
        e += float(2 * M_PI);
    else if (e > M_PI)
        e -= float(2 * M_PI);
    // An angle of pi means that P1 lies on the straight line between the others. There is no
    // corner to round, so a line is enough.
    if (qFuzzyCompare(std::fabs(e), float(M_PI))) {
        m_path.lineTo(t.map(p1));
        return;
    }
    const float h = e / 2;
    const float j = radius / std::sin(std::fabs(h));
    if (isFinite(j) && isFinite(std::cos(h) * j)) {
        // The centre lies on the bisector at P1, radius / sin(half angle) away. For (0, 0), (100,
        // 0), (100, 100) and radius 50 the distance is about 70.7 and the centre (50, 50). The arc
        // then runs from (50, 0) to (100, 50).
        const QPointF centre = p1 + j * QPointF(std::cos(a1 + h), std::sin(a1 + h));
        const float start = e < 0 ? a1 + float(M_PI / 2) : a1 - float(M_PI / 2);
        const float end = e < 0 ? a2 - float(M_PI / 2) : a2 + float(M_PI / 2);
        int ignored = 0;
        // arc itself draws the line from the current point to the first tangent point. The radius
        // was tested above, so the error number cannot be set here.
        arc(centre.x(), centre.y(), radius, start, end, e > 0, ignored);
    } else {
        // P0 and P2 lie in the same direction from P1: the tangent point is at infinity.
        m_path.lineTo(t.map(p0 + 1e10 * QPointF(std::cos(a1), std::sin(a1))));
    }
}

void CanvasContext2DImpl::clip()
{
    DrawingState& state = activeState();
    QPainterPath copy = m_path;
    // Closes a copy, so the current path stays open for further drawing.
    copy.closeSubpath();
    // The first clip is taken as it is and later ones are intersected with it, so clipping can
    // only shrink the area. A wider one comes back through restore or reset.
    state.clipPath = state.clipping ? state.clipPath.intersected(copy) : copy;
    state.clipPath.setFillRule(Qt::WindingFill);
    state.clipping = true;
    m_changed |= ClipChanged;
}

bool CanvasContext2DImpl::isPointInPath(float x, float y) const
{
    if (!isFinite(x) || !isFinite(y))
        return false;
    // The path is already in bitmap coordinates, so the point is compared as it is and the current
    // transform plays no part.
    return m_path.contains(QPointF(x, y));
}

// Styles.

CanvasGradientImpl* CanvasContext2DImpl::createLinearGradient(float x0, float y0, float x1, float y1)
{
    return new CanvasGradientImpl(new QLinearGradient(x0, y0, x1, y1));
}

CanvasGradientImpl* CanvasContext2DImpl::createRadialGradient(
    float x0, float y0, float r0, float x1, float y1, float r1, int& code)
{
    // Only negative radii are refused. A radius of zero is allowed, which is why the divisions
    // below are guarded.
    if (r0 < 0 || r1 < 0) {
        code = 1;
        return nullptr;
    }
    // Qt's focal gradient has one circle; the larger canvas circle becomes it and the smaller one
    // its focal point, the stops remapped so that 0 still lies on the first circle.
    const bool reversed = r0 >= r1;
    if (reversed)
        return new CanvasGradientImpl(
            new QRadialGradient(QPointF(x0, y0), r0, QPointF(x1, y1)), r0 == 0 ? 0.0f : r1 / r0, true);
    return new CanvasGradientImpl(
        new QRadialGradient(QPointF(x1, y1), r1, QPointF(x0, y0)), r1 == 0 ? 0.0f : r0 / r1, false);
}

CanvasPatternImpl* CanvasContext2DImpl::createPattern(CanvasImageSource* source, const DOMString& repetition, int& code)
{
    const QString text = repetition.string();
    bool repeatX;
    bool repeatY;
    // An empty repetition means the same as "repeat".
    if (text.isEmpty() || text == QLatin1String("repeat")) {
        repeatX = repeatY = true;
    } else if (text == QLatin1String("repeat-x")) {
        repeatX = true;
        repeatY = false;
    } else if (text == QLatin1String("repeat-y")) {
        repeatX = false;
        repeatY = true;
    } else if (text == QLatin1String("no-repeat")) {
        repeatX = repeatY = false;
    } else {
        code = 12;
        return nullptr;
    }
    bool originUnclean = false;
    const QImage image = imageFromElement(source, code, originUnclean);
    // imageFromElement sets code to 0 at its start, so a value left by an earlier call cannot end
    // this one.
    if (code)
        return nullptr;
    // Creating the pattern does not mark the canvas; the flag travels with the pattern, and
    // setStyle looks at the style's answer when it is set.
    return new CanvasPatternImpl(image, repeatX, repeatY, originUnclean);
}

// Images.

QImage CanvasContext2DImpl::imageFromElement(CanvasImageSource* source, int& code, bool& originUnclean)
{
    code = 0;
    originUnclean = false;
    if (!source) {
        code = 17;
        return QImage();
    }
    // A canvas is tried first and gives its current pixels. It passes its taint on, whether that
    // is recorded in the element or in the context.
    if (CanvasElementInterface* canvas = source->sourceCanvas()) {
        CanvasContext2DImpl* context = canvas->canvasContext2D();
        originUnclean = canvas->isOriginUnclean() || context->isOriginUnclean();
        return context->bitmapImage();
    }
    if (source->isImageSource()) {
        originUnclean = source->isSourceCrossOrigin();
        if (!source->isSourceComplete()) {
            code = 11;
            return QImage();
        }
        // Where the pixels finally came from is judged once there are pixels: an image that has
        // none yet (one without a source at all has no address either) gives the canvas nothing
        // to taint it with. An element of no document has no origin to judge by and counts as
        // foreign.
        const PageOrigin* origin = source->sourceOrigin();
        originUnclean = originUnclean || !origin || origin->isForeignImageSource(source->sourceFinalUrl());
        return source->sourceCurrentImage();
    }
    code = 17;
    return QImage();
}

void CanvasContext2DImpl::drawImage(CanvasImageSource* source, float dx, float dy, int& code)
{
    // The length of the array is the form passed on: 2, 4 or 8 numbers. In the long form the
    // source rectangle comes before the destination.
    const float arguments[] = {dx, dy};
    drawImageFrom(source, 2, arguments, code);
}

void CanvasContext2DImpl::drawImage(CanvasImageSource* source, float dx, float dy, float dw, float dh, int& code)
{
    const float arguments[] = {dx, dy, dw, dh};
    drawImageFrom(source, 4, arguments, code);
}

void CanvasContext2DImpl::drawImage(CanvasImageSource* source, float sx, float sy, float sw, float sh, float dx,
    float dy, float dw, float dh, int& code)
{
    const float arguments[] = {sx, sy, sw, sh, dx, dy, dw, dh};
    drawImageFrom(source, 8, arguments, code);
}

void CanvasContext2DImpl::drawImageFrom(CanvasImageSource* source, int form, const float* arguments, int& code)
{
    bool originUnclean = false;
    const QImage image = imageFromElement(source, code, originUnclean);
    // The taint sticks even when nothing gets drawn.
    if (originUnclean)
        setOriginUnclean();
    if (code)
        return;

    // A relative comparison with zero would never match, so 1 is added to both sides: 0.000001
    // counts as zero, 0.001 does not.
    auto fuzzyZero = [](float v) { return qFuzzyCompare(v + 1, 1.0f); };
    QRectF destination;
    QRectF sourceRect(0, 0, image.width(), image.height());
    if (form == 2) {
        destination = QRectF(arguments[0], arguments[1], image.width(), image.height());
    } else if (form == 4) {
        const float dw = arguments[2];
        const float dh = arguments[3];
        if (dw < 0 || dh < 0) {
            code = 1;
            return;
        }
        if (fuzzyZero(dw) || fuzzyZero(dh))
            return;
        destination = QRectF(arguments[0], arguments[1], dw, dh);
    } else {
        const float sx = arguments[0], sy = arguments[1], sw = arguments[2], sh = arguments[3];
        const float dw = arguments[6], dh = arguments[7];
        // The sums are made in double. For an image 4096 wide, 4096 + 0.0001 would round back to
        // 4096 as a float and slip through.
        if (sx < 0 || sy < 0 || sw < 0 || sh < 0 || dw < 0 || dh < 0 || double(sx) + sw > image.width()
            || double(sy) + sh > image.height()) {
            code = 1;
            return;
        }
        if (fuzzyZero(sw) || fuzzyZero(sh) || fuzzyZero(dw) || fuzzyZero(dh))
            return;
        destination = QRectF(arguments[4], arguments[5], dw, dh);
        sourceRect = QRectF(sx, sy, sw, sh);
    }
    // Catches images without pixels in the two short forms, where no check against the image size
    // has been made.
    if (image.isNull() || sourceRect.isEmpty())
        return; // an empty source has nothing to draw
    if (QPainter* painter = acquirePainter())
        drawImageRect(painter, destination, image, sourceRect);
}

void CanvasContext2DImpl::drawImageRect(
    QPainter* painter, const QRectF& destination, const QImage& image, const QRectF& source)
{
    const DrawingState& state = activeState();
    if (state.invalidTransform)
        return;
    if (state.shadowColor.alpha() == 0) {
        // The transform is set for this one call and removed again, because the other drawing code
        // hands the painter bitmap coordinates and expects it to have none.
        painter->setWorldTransform(state.transform);
        painter->drawImage(destination, image, source);
        painter->resetTransform();
        return;
    }
    // With a shadow the image becomes a texture-filled shape, so that it goes through the layer.
    const float kx = float(destination.width() / source.width());
    const float ky = float(destination.height() / source.height());
    QBrush brush(image);
    // Scales the texture and then moves it so that the source's corner meets the destination's. A
    // source 20 wide at x = 10 drawn 40 wide at 100 has kx = 2 and a shift of 80, so texel 10
    // lands at 100 and texel 30 at 140.
    brush.setTransform(QTransform::fromScale(kx, ky)
        * QTransform::fromTranslate(destination.x() - source.x() * kx, destination.y() - source.y() * ky)
        * state.transform);
    QPainterPath shape;
    shape.addPolygon(state.transform.map(QPolygonF(destination)));
    shape.closeSubpath();
    painter->save();
    painter->setBrush(brush);
    painter->setPen(Qt::NoPen);
    // The pattern clip is switched off because the brush here is the image; the state's fill style
    // may be an unrelated pattern whose limits must not cut it.
    drawWithShadow(painter, shape, DrawMode::Fill, false);
    painter->restore();
}

CanvasImageDataImpl* CanvasContext2DImpl::getImageData(float sx, float sy, float sw, float sh, int& code)
{
    const int w = roundToInt(sw);
    const int h = roundToInt(sh);
    // Stands before the use of m_canvas below: a missing canvas counts as unclean, so the pointer
    // is set once this test has passed.
    if (isOriginUnclean()) {
        code = 15;
        return nullptr;
    }
    if (w <= 0 || h <= 0 || !orvelImLoad::ImageRegistry::isSizeAllowed(w, h)) {
        code = 1;
        return nullptr;
    }
    auto* data = new CanvasImageDataImpl(w, h);
    data->image().fill(0);
    const int x = roundToInt(sx);
    const int y = roundToInt(sy);
    const QSize size = bitmapSize();
    // Cuts the request down to what exists. Reading 20 pixels from x = -5 copies the 15 from 0 to
    // 14 and places them at column 5; the rest stays transparent.
    const QRect area = QRect(x, y, w, h) & QRect(0, 0, m_canvas->canvasWidth(), m_canvas->canvasHeight())
        & QRect(0, 0, size.width(), size.height());
    if (!area.isEmpty()) {
        // Finishes pending painting so that the copied pixels include the latest drawing.
        endPainting();
        QPainter painter(&data->image());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPoint(area.left() - x, area.top() - y), *m_bitmap->frameQImage(), area);
    }
    return data;
}

void CanvasContext2DImpl::putImageData(CanvasImageDataImpl* data, float dx, float dy, int& code)
{
    if (!data) {
        code = 17;
        return;
    }
    // The bitmap's own painter must be closed before a second one opens on the same image. The new
    // one has Qt's defaults, so clip, alpha, transform and shadow do not affect the copied pixels.
    endPainting();
    m_pixelsChanged = true;
    notifyCanvas();
    QImage* image = m_bitmap->frameQImage();
    if (!image || image->isNull() || data->image().isNull())
        return;
    QPainter painter(image);
    // Replaces the pixels, transparent ones included, instead of blending them.
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(roundToInt(dx), roundToInt(dy)), data->image());
}

CanvasImageDataImpl* CanvasContext2DImpl::createImageData(float sw, float sh, int& code)
{
    // The sign is dropped, so -20 asks for 20 pixels, whereas getImageData refuses negative sizes.
    // A size such as 0.4 rounds to zero and is refused.
    const int w = roundToInt(std::fabs(sw));
    const int h = roundToInt(std::fabs(sh));
    // The size limit keeps a script from asking for gigabytes (and 4 * w * h inside an int).
    if (w == 0 || h == 0 || !orvelImLoad::ImageRegistry::isSizeAllowed(w, h)) {
        code = 1;
        return nullptr;
    }
    auto* data = new CanvasImageDataImpl(w, h);
    data->image().fill(0);
    return data;
}

} // namespace DOM
