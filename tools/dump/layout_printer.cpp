#include "layout_printer.h"

#include "core/document_impl.h"
#include "core/node_impl.h"
#include "rendering/render_canvas.h"
#include "svg/affine_matrix.h"
#include "svg/render_svg_root.h"
#include "svg/render_svg_text.h"
#include "svg/svg_inline_boxes.h"
#include "view/orvel_view.h"

#include <QCoreApplication>
#include <QWidget>

#include <cmath>

namespace orvelTools {

QString layoutNodeLabel(const orvel::RenderObject* object)
{
    const DOM::NodeImpl* node = object->node();
    if (object->isAnonymous() || !node)
        return QStringLiteral("-");
    switch (node->nodeType()) {
    case DOM::NodeImpl::ELEMENT_NODE: {
        // HTML's names read in upper case; SVG's and other XML names keep their case as written
        // ("linearGradient").
        const QString name = node->nodeName().string();
        return QLatin1Char('<') + (node->isHTMLElement() ? name.toLower() : name) + QLatin1Char('>');
    }
    case DOM::NodeImpl::TEXT_NODE:
    case DOM::NodeImpl::CDATA_SECTION_NODE:
        return QStringLiteral("#text");
    case DOM::NodeImpl::DOCUMENT_NODE:
        return QStringLiteral("#document");
    default:
        return node->nodeName().string();
    }
}

namespace {

bool isSVGRenderer(const orvel::RenderObject* object)
{
    return object->isSVGRootObject() || object->isSVGContainerObject() || object->isSVGPathObject()
        || object->isSVGTextObject();
}

// Six significant digits, and no negative zero: the numbers are compared as text.
QString svgNumber(double value)
{
    if (std::abs(value) < 1e-9)
        return QStringLiteral("0");
    return QString::number(value, 'g', 6);
}

QString svgRect(const QRectF& r)
{
    return svgNumber(r.x()) + QLatin1Char(' ') + svgNumber(r.y()) + QLatin1Char(' ') + svgNumber(r.width())
        + QLatin1Char(' ') + svgNumber(r.height());
}

// The smallest whole-pixel rectangle that holds the box, as a repaint covers it.
QRect enclosingPixels(const QRectF& r)
{
    if (r.isEmpty() || !std::isfinite(r.x()) || !std::isfinite(r.y()) || !std::isfinite(r.width())
        || !std::isfinite(r.height()))
        return QRect();
    // Single-precision noise (a rotation's sine of 0.99999994) must not push an edge into the
    // next pixel: edges within a thousandth of a pixel count as whole.
    const auto snapped = [](double v) {
        const double whole = std::round(v);
        return std::abs(v - whole) < 1e-3 ? whole : v;
    };
    const double left = std::floor(snapped(r.left()));
    const double top = std::floor(snapped(r.top()));
    const double right = std::ceil(snapped(r.right()));
    const double bottom = std::ceil(snapped(r.bottom()));
    const double limit = 1 << 30;
    if (std::abs(left) > limit || std::abs(top) > limit || std::abs(right) > limit || std::abs(bottom) > limit)
        return QRect();
    return QRect(int(left), int(top), int(right - left), int(bottom - top));
}

// The transform, box and pixel columns of an SVG renderer. A shape or group: its own transform,
// its fill box in its own coordinates, and its box with stroke mapped into document pixels. A
// root ("svg"): the map of its user space into its box (outermost) or its parent's user space
// (nested), its viewport clip in those coordinates, and that clip in document pixels.
QString svgColumns(const orvel::RenderObject* object)
{
    Virel::AffineMatrix transform;
    QRectF box;
    QRect pixels;
    if (object->isSVGRootObject()) {
        const auto* root = static_cast<const Virel::RenderSVGRoot*>(object);
        transform = root->contentTransform();
        box = root->contentClip();
        const Virel::AffineMatrix toDocument = root->isNested() && root->parent()
            ? root->parent()->absoluteTransform()
            : Virel::AffineMatrix(1, 0, 0, 1, 0, 0);
        QRectF outer = box;
        if (!root->isNested()) {
            int x = 0;
            int y = 0;
            root->locateInDocument(x, y);
            outer.translate(x, y);
        } else {
            outer = toDocument.qmatrix().mapRect(box);
        }
        pixels = enclosingPixels(outer);
    } else {
        transform = object->ownTransform();
        box = object->localBoundingRect(false);
        const QRectF withStroke = object->localBoundingRect(true);
        // The own transform is part of the absolute one: the box is in the coordinates before it.
        pixels = enclosingPixels(object->absoluteTransform().qmatrix().mapRect(withStroke));
    }
    const QMatrix& m = transform.qmatrix();
    return QStringLiteral(" transform %1 %2 %3 %4 %5 %6 box %7 pixels %8 %9 %10 %11")
        .arg(svgNumber(m.m11()), svgNumber(m.m12()), svgNumber(m.m21()), svgNumber(m.m22()), svgNumber(m.dx()),
            svgNumber(m.dy()), svgRect(box))
        .arg(pixels.x())
        .arg(pixels.y())
        .arg(pixels.width())
        .arg(pixels.height());
}

const char* anchorName(int anchor)
{
    switch (anchor) {
    case Virel::SVGTextChunkRecord::AnchorMiddle:
        return "middle";
    case Virel::SVGTextChunkRecord::AnchorEnd:
        return "end";
    default:
        return "start";
    }
}

} // namespace

void LayoutPrinter::print(const orvel::RenderObject* object, int depth)
{
    m_out << indent(depth) << object->debugClassName() << ' ' << layoutNodeLabel(object) << ' ' << object->xPosition()
          << ' ' << object->yPosition() << ' ' << object->boxWidth() << ' ' << object->boxHeight();
    if (isSVGRenderer(object))
        m_out << svgColumns(object);
    m_out << '\n';
    printContentsOf(object, depth + 1);
    for (const orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        print(child, depth + 1);
}

// An SVG text's glyphs lie where its line's root box placed them, not where the boxes say: each
// character's origin and angle in the text's user space, then each chunk as its range of those
// characters and its anchor.
void LayoutPrinter::printContentsOf(const orvel::RenderObject* object, int depth)
{
    if (!Virel::RenderSVGText::isSVGTextRenderer(object))
        return;
    const auto* root = dynamic_cast<const Virel::SVGRootInlineBox*>(object->firstRootLine());
    if (!root)
        return;
    const QString pad = indent(depth);
    int index = 0;
    for (const Virel::SVGCharacterPlacement& placement : root->placements()) {
        m_out << pad << "placement " << index++ << " x " << svgNumber(placement.x) << " y " << svgNumber(placement.y)
              << " angle " << svgNumber(placement.angle) << " hidden " << (placement.isHidden() ? "yes" : "no") << '\n';
    }
    for (const Virel::SVGTextChunkRecord& chunk : root->textChunks())
        m_out << pad << "chunk start " << chunk.start << " end " << chunk.end << " anchor " << anchorName(chunk.anchor)
              << '\n';
}

} // namespace orvelTools
