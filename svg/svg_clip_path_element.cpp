#include "svg/svg_clip_path_element.h"

#include "core/named_attr_map_impl.h"
#include "rendering/render_object.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/svg_text_positioning_element.h"

#include <QFontMetricsF>
#include <QPainterPath>

namespace Virel {

namespace {

// Glyph outlines are taken at this size and scaled to the text's: large enough that no hinting
// shows, and the same for every size, so that the outline scales as the drawing does.
constexpr int kOutlinePixels = 256;

// The outline of a text's glyphs, as a clip path takes a text child: the characters of the text
// and of its tspans from the pen that their first x and y (and dx and dy) move, in each element's
// font at its exact size, white space collapsed, the whole moved back by the text's anchor. Rotated
// glyphs and text on a path are not followed.
class TextOutline {
public:
    explicit TextOutline(orvel::CSSStyleSelector* selector)
        : m_selector(selector)
    {
    }

    VectorPath build(SVGTextElement* text, orvel::RenderStyle* style)
    {
        addElement(text, style);
        QTransform anchor;
        const int kind = style->svgStyle().inherited(SVGStyleBlock::TextAnchor);
        if (kind == 1)
            anchor.translate(-(m_pen.x() - m_start) / 2, 0);
        else if (kind == 2)
            anchor.translate(-(m_pen.x() - m_start), 0);
        const QPainterPath moved = anchor.map(m_path);
        VectorPath path;
        for (int i = 0; i < moved.elementCount(); ++i) {
            const QPainterPath::Element e = moved.elementAt(i);
            if (e.isMoveTo()) {
                path.moveTo(FloatPoint(e.x, e.y));
            } else if (e.isLineTo()) {
                path.lineTo(FloatPoint(e.x, e.y));
            } else if (e.isCurveTo() && i + 2 < moved.elementCount()) {
                const QPainterPath::Element c2 = moved.elementAt(i + 1);
                const QPainterPath::Element end = moved.elementAt(i + 2);
                path.cubicTo(FloatPoint(e.x, e.y), FloatPoint(c2.x, c2.y), FloatPoint(end.x, end.y));
                i += 2;
            }
        }
        return path;
    }

private:
    static bool firstLength(const SVGTextPositioningElement::LengthListRef& list, double& value)
    {
        if (!list || !list->itemCount())
            return false;
        value = double(list->valueAt(0).value());
        return true;
    }

    void moveElementPen(SVGTextPositioningElement* element)
    {
        double value = 0;
        if (firstLength(element->x(), value))
            m_pen.setX(value);
        if (firstLength(element->y(), value))
            m_pen.setY(value);
        if (firstLength(element->dx(), value))
            m_pen.rx() += value;
        if (firstLength(element->dy(), value))
            m_pen.ry() += value;
    }

    void addElement(SVGTextPositioningElement* element, orvel::RenderStyle* style)
    {
        moveElementPen(element);
        if (!m_started) {
            m_start = m_pen.x();
            m_started = true;
        }
        for (DOM::NodeImpl* node = element->firstChild(); node; node = node->nextSibling()) {
            if (node->isTextNode()) {
                addText(node->nodeValue().string(), style);
            } else if (node->isElementNode() && node->isSVGElement()
                && static_cast<SVGElement*>(static_cast<DOM::ElementImpl*>(node))->isTextContentKind()) {
                auto* child = dynamic_cast<SVGTextPositioningElement*>(static_cast<DOM::ElementImpl*>(node));
                if (!child)
                    continue;
                orvel::RenderStyle* childStyle = m_selector->computeElementStyle(child, style);
                if (!childStyle)
                    continue;
                childStyle->ref();
                if (!childStyle->isDisplayNone())
                    addElement(child, childStyle);
                childStyle->deref();
            }
        }
    }

    void addText(const QString& raw, orvel::RenderStyle* style)
    {
        // Line breaks go, tabs are spaces, and a run of spaces is one, across elements.
        QString text;
        for (QChar c : raw) {
            if (c == QLatin1Char('\n') || c == QLatin1Char('\r'))
                continue;
            if (c == QLatin1Char('\t'))
                c = QLatin1Char(' ');
            if (c == QLatin1Char(' ') && (m_lastWasSpace || !m_hasCharacter))
                continue;
            m_lastWasSpace = c == QLatin1Char(' ');
            m_hasCharacter = true;
            text += c;
        }
        if (text.isEmpty())
            return;
        QFont font = style->fontData().qfont();
        font.setPixelSize(kOutlinePixels);
        const double scale = double(style->svgStyle().fontSizeOr(style->fontData().pixelSize)) / kOutlinePixels;
        QPainterPath run;
        run.addText(0, 0, font, text);
        QTransform place;
        place.translate(m_pen.x(), m_pen.y());
        place.scale(scale, scale);
        m_path.addPath(place.map(run));
        m_pen.rx() += QFontMetricsF(font).horizontalAdvance(text) * scale;
    }

    orvel::CSSStyleSelector* m_selector;
    QPainterPath m_path;
    QPointF m_pen;
    double m_start = 0;
    bool m_started = false;
    bool m_lastWasSpace = false;
    bool m_hasCharacter = false;
};

} // namespace

SVGClipPathElement::SVGClipPathElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledTransformableElement(tagName, document)
{
    hearChildrenChanged();
}

SVGClipPathElement::~SVGClipPathElement() = default;

bool SVGClipPathElement::rendererIsNeeded(orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return false;
}

void SVGClipPathElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() == SVGNames::clipPathUnitsAttr.id()) {
        const QString text = DOM::DOMString(entry->value()).string();
        if (text == QLatin1String("userSpaceOnUse"))
            setClipPathUnitsBaseValue(UserSpaceOnUse);
        else if (text == QLatin1String("objectBoundingBox"))
            setClipPathUnitsBaseValue(ObjectBoundingBox);
        return;
    }
    if (SVGTests::handleAttribute(entry) || SVGLangSpace::handleAttribute(entry)
        || SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGStyledTransformableElement::parseSVGAttribute(entry);
}

void SVGClipPathElement::handleSVGAttributeChange(const DOM::NameIdTriple& name)
{
    SVGStyledTransformableElement::handleSVGAttributeChange(name);
    if (!m_clipper)
        return;
    if (name == SVGNames::clipPathUnitsAttr || SVGTests::ownsAttribute(name) || SVGLangSpace::ownsAttribute(name)
        || SVGExternalResourcesRequired::ownsAttribute(name) || ownsAttribute(name))
        m_clipper->invalidate();
}

void SVGClipPathElement::childrenChanged()
{
    SVGStyledTransformableElement::childrenChanged();
    if (m_clipper)
        m_clipper->invalidate();
}

orvel::RenderStyle* SVGClipPathElement::inheritedStyle(orvel::CSSStyleSelector* selector, orvel::RenderStyle*& style)
{
    if (!style) {
        DOM::NodeImpl* parent = parentNode();
        orvel::RenderObject* parentRenderer = parent ? parent->renderer() : nullptr;
        style = selector->computeElementStyle(this, parentRenderer ? parentRenderer->style() : nullptr);
        if (style)
            style->ref();
    }
    return style;
}

SVGResource* SVGClipPathElement::resource()
{
    if (m_clipper)
        m_clipper->resetClipData();
    else
        m_clipper = VirelBase::RefPtr<SVGResourceClipper>(new SVGResourceClipper);
    const bool boundingBox = clipPathUnits() == ObjectBoundingBox;
    DOM::DocumentImpl* doc = document();
    orvel::CSSStyleSelector* selector = doc ? doc->styleSelector() : nullptr;
    // The clip path's own style, made for its text children only, when one asks for it.
    orvel::RenderStyle* parentStyle = nullptr;
    for (DOM::NodeImpl* node = firstChild(); node; node = node->nextSibling()) {
        if (!node->isElementNode() || !node->isSVGElement())
            continue;
        auto* child = static_cast<SVGElement*>(static_cast<DOM::ElementImpl*>(node));
        auto* text = child->isTextContentKind() ? dynamic_cast<SVGTextElement*>(child) : nullptr;
        // Shapes, paths, use and text give an outline; the children of groups do not.
        if ((!child->isTransformableKind() && !text) || !selector)
            continue;
        // The clip path has no renderer, so a shape's style inherits nothing: a clip-rule counts
        // only when the child sets it itself. A text takes its font from the clip path's ancestors,
        // as it would drawn there.
        orvel::RenderStyle* style
            = selector->computeElementStyle(child, text ? inheritedStyle(selector, parentStyle) : nullptr);
        if (!style)
            continue;
        style->ref();
        if (text && !style->isDisplayNone()) {
            VectorPath path = TextOutline(selector).build(text, style);
            path.applyMatrix(text->ownTransform());
            if (!path.isEmpty())
                m_clipper->addClipData(path, style->svgStyle().inherited(SVGStyleBlock::ClipRule), boundingBox);
        } else if (!style->isDisplayNone()) {
            auto* shape = static_cast<SVGStyledTransformableElement*>(child);
            VectorPath path = shape->clipShapePath();
            path.applyMatrix(shape->ownTransform());
            if (!path.isEmpty())
                m_clipper->addClipData(path, style->svgStyle().inherited(SVGStyleBlock::ClipRule), boundingBox);
        }
        style->deref();
    }
    if (parentStyle)
        parentStyle->deref();
    // A clipper without entries would not clip at all; a clip path with nothing to show hides
    // everything instead.
    if (m_clipper->clipData().isEmpty()) {
        VectorPath empty;
        empty.addRect(FloatRect(0, 0, 0, 0));
        m_clipper->addClipData(empty, 1, boundingBox);
    }
    return m_clipper.get();
}

} // namespace Virel
