/*
 * Parses the attributes shared by SVG text elements and answers questions about their characters
 * from the laid-out text. Each question becomes a walker with a mode: runTextQuery() finds the
 * enclosing text renderer, collects the inline boxes that belong to the element and sends their
 * chunk portions to queryPortion(), which adds to the walker's fields. Those fields carry the
 * running character index from one portion and box to the next, so the boxes must be walked in
 * chunk order. Results are not cached, and before layout the walker comes back with its initial
 * values.
 */
#include "svg/svg_text_content_element.h"

#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "style/render_style.h"
#include "style/svg_style_block.h"
#include "svg/render_svg_text.h"
#include "svg/svg_document_support.h"
#include "svg/svg_inline_boxes.h"
#include "svg/svg_text_chunk_walker.h"

#include <cmath>

namespace Virel {

namespace {

// Same layout as the entry ids it is compared with: the namespace in the upper 16 bits, the local
// name in the lower ones.
constexpr quint32 xmlSpaceId = (quint32(DOM::xmlNamespace) << 16) | DOM::XMLATTR_SPACE;
// These must equal the values that the style block stores for the writing mode, since
// isVerticalText() compares them directly.
constexpr int writingModeTbRl = 4;
constexpr int writingModeTb = 5;

bool isVerticalText(const orvel::RenderStyle* style)
{
    // Without a style the text counts as horizontal.
    if (!style)
        return false;
    const int mode = style->svgStyle().inherited(SVGStyleBlock::WritingMode);
    return mode == writingModeTbRl || mode == writingModeTb;
}

// The text renderer a query reads: the element's own when it is a text, else the nearest one
// above the element's renderer, so that a tspan, textPath or altGlyph asks its enclosing text.
RenderSVGText* textRendererFor(const SVGElement* element)
{
    // An element without a renderer, such as one that is not displayed, never enters the loop and
    // gets null.
    for (orvel::RenderObject* object = element ? element->renderer() : nullptr; object; object = object->parent()) {
        if (RenderSVGText::isSVGTextRenderer(object))
            return static_cast<RenderSVGText*>(object);
        // Text renderers hold no SVG content of other kinds: past one, there is no enclosing text.
        if (!object->isSVGTextObject() && !object->isInlineFlowObject())
            return nullptr;
    }
    return nullptr;
}

// Whether the node lies inside the element (or is it): the element's own characters are those
// of every text node below it, however deeply nested.
bool isInside(const DOM::NodeImpl* node, const SVGElement* element)
{
    // The climb starts at the node itself, and a null node counts as outside.
    for (const DOM::NodeImpl* n = node; n; n = n->parentNode()) {
        if (n == element)
            return true;
    }
    return false;
}

} // namespace

SVGTextContentElement::SVGTextContentElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledElement(tagName, document)
    , m_textLength(this, SVGLength::Other)
{
}

SVGTextContentElement::~SVGTextContentElement() = default;

void SVGTextContentElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    const quint32 id = entry->id();
    if (id == SVGNames::lengthAdjustAttr.id()) {
        const DOM::DOMString text(entry->value());
        // Any other text matches neither branch and leaves the stored value as it is.
        if (text == "spacing")
            setLengthAdjustBaseValue(LengthAdjustSpacing);
        else if (text == "spacingAndGlyphs")
            setLengthAdjustBaseValue(LengthAdjustSpacingAndGlyphs);
        return;
    }
    if (id == SVGNames::textLengthAttr.id()) {
        setTextLengthBaseValue(SVGLength(this, SVGLength::Other, DOM::DOMString(entry->value())));
        // Kept as written; the report goes to the support object, which drops it.
        if (textLength().value() < 0) {
            if (SVGDocumentSupport* support = documentSupport())
                support->reportElementError(
                    QStringLiteral("A negative value for text attribute <textLength> is not allowed"));
        }
        return;
    }
    if (SVGTests::handleAttribute(entry))
        return;
    if (SVGLangSpace::handleAttribute(entry)) {
        // The handler above takes more than one attribute; just xml:space has an effect on the
        // white-space property.
        if (id == xmlSpaceId) {
            // In the presentational declaration, where presentation attributes go: the "style"
            // attribute rewrites the inline one and would wipe it.
            if (DOM::CSSStyleDeclarationImpl* declaration = presentationalStyleDecls())
                declaration->removeProperty(DOM::CSS_PROP_WHITE_SPACE);
            // The old property is already gone, so a removed attribute (null value) ends here.
            // Otherwise "preserve" gives pre, and any other text, "default" included, gives
            // nowrap.
            if (entry->value()) {
                // The declaration may not exist until this call, which is why it is fetched again
                // below instead of reusing the pointer from above.
                createPresentationalStyleDecl();
                const bool preserve = DOM::DOMString(entry->value()) == "preserve";
                presentationalStyleDecls()->setProperty(
                    DOM::CSS_PROP_WHITE_SPACE, preserve ? DOM::CSS_VAL_PRE : DOM::CSS_VAL_NOWRAP, false);
            }
            // The declaration was changed directly, so the element has to be marked for its style
            // to be worked out again.
            setChanged();
        }
        return;
    }
    if (SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGStyledElement::parseSVGAttribute(entry);
}

bool SVGTextContentElement::ownsAttribute(const DOM::NameIdTriple& name) const
{
    // Covers the attributes that parseSVGAttribute() takes, in its own branches and through the
    // mix-ins and the base; a new branch there needs its name here.
    return name == SVGNames::lengthAdjustAttr || name == SVGNames::textLengthAttr || SVGTests::ownsAttribute(name)
        || SVGLangSpace::ownsAttribute(name) || SVGExternalResourcesRequired::ownsAttribute(name)
        || SVGStyledElement::ownsAttribute(name);
}

// The queries.

void SVGInlineTextBoxQueryWalker::queryPortion(SVGInlineTextBox* box, int startOffset, const AffineMatrix& chunkMatrix,
    const SVGCharacterPlacement* first, const SVGCharacterPlacement* end)
{
    const orvel::RenderStyle* style = box->object() ? box->object()->style() : nullptr;
    const bool vertical = isVerticalText(style);
    // Text position of the portion's first placement; adding p - first gives that of any other.
    // With a box start of 12 and an offset of 3, the third placement is character 12 + 3 + 2 = 17.
    const int boxStart = box->start() + startOffset;
    // Vertical text moves on by a height that depends on the style alone, horizontal text by the
    // width of the particular character.
    auto advance = [&](const SVGCharacterPlacement* p) {
        return vertical ? box->glyphHeight(style) : box->glyphWidth(style, boxStart + int(p - first));
    };
    switch (mode) {
    case NumberOfCharacters:
        // Added up over all portions; stop remains false so that the remaining boxes are walked
        // too.
        integerResult += end - first;
        stop = false;
        return;
    case TextLength:
        for (const SVGCharacterPlacement* p = first; p != end; ++p)
            floatResult += advance(p);
        stop = false;
        return;
    case SubstringLength:
        // Sums the half-open range from startPosition to startPosition + length. For start 2 and
        // length 3, characters 0 and 1 are only counted, 2, 3 and 4 are added, and the loop breaks
        // at 5. A length of 0 adds nothing.
        for (const SVGCharacterPlacement* p = first; p != end; ++p) {
            if (counter >= startPosition + length)
                break;
            if (counter >= startPosition)
                floatResult += advance(p);
            ++counter;
        }
        // The walk over one box does not look at stop, so more portions of that box may still
        // arrive; the counter is then at the end of the range and they add nothing.
        stop = counter >= startPosition + length;
        return;
    case StartPosition:
    case EndPosition:
    case Extent:
    case Rotation:
        // Found already in an earlier portion: that answer stands.
        if (found)
            return;
        // The counter goes on from the previous portion. Looking for character 4 with portions of
        // 3 and 5 placements, the first leaves it at 3 and the second finds the character at its
        // index 1.
        for (const SVGCharacterPlacement* p = first; p != end; ++p) {
            if (counter != startPosition) {
                ++counter;
                continue;
            }
            // The end point lies one advance further along the writing direction: a glyph at x 30
            // with a width of 8 ends at x 38, with y unchanged.
            if (mode == StartPosition)
                pointResult = FloatPoint(p->x, p->y);
            else if (mode == EndPosition)
                pointResult = vertical ? FloatPoint(p->x, p->y + advance(p)) : FloatPoint(p->x + advance(p), p->y);
            else if (mode == Extent)
                rectResult = box->glyphBounds(style, boxStart + int(p - first), *p);
            else
                floatResult = p->angle;
            found = true;
            stop = true;
            return;
        }
        stop = false;
        return;
    case CharacterAtPoint: {
        // One index over every placement of the element's characters, and the nearest glyph over
        // every portion: each portion's own nearest glyph is not the answer when a later chunk
        // holds a nearer one.
        const int px = int(point.x());
        const int py = int(point.y());
        for (const SVGCharacterPlacement* p = first; p != end; ++p) {
            // A hidden placement cannot be the answer but keeps its index, because the result is
            // computed from p - first and the counter takes in the whole portion.
            if (p->isHidden())
                continue;
            // The chunk matrix is applied to the glyph's bounds before they are compared with the
            // point; the distance is then taken to the centre of the mapped rectangle.
            const FloatRect rect = chunkMatrix.transformRect(box->glyphBounds(style, boxStart + int(p - first), *p));
            const double dx = double(rect.x()) + double(rect.width()) / 2 - px;
            const double dy = double(rect.y()) + double(rect.height()) / 2 - py;
            const float distance = float(std::sqrt(dx * dx + dy * dy));
            // Of equal distances the later character wins.
            if (distance <= bestDistance) {
                bestDistance = distance;
                // Index among the element's characters, not within the portion: with 5 characters
                // in earlier portions, the placement at index 2 is character 7.
                integerResult = counter + (p - first);
            }
        }
        counter += end - first;
        stop = false;
        return;
    }
    default:
        stop = false;
        return;
    }
}

SVGInlineTextBoxQueryWalker SVGTextContentElement::runTextQuery(
    const SVGTextContentElement* element, quint32 mode, qint64 startPosition, qint64 length, FloatPoint point)
{
    SVGInlineTextBoxQueryWalker walker;
    walker.referenceElement = element;
    walker.mode = mode;
    walker.startPosition = startPosition;
    walker.length = length;
    walker.point = point;

    // For a tspan this is the renderer of the whole enclosing text, so its boxes have to be
    // filtered by element further down.
    RenderSVGText* text = textRendererFor(element);
    orvel::InlineFlowBox* line = text ? text->firstLineBox() : nullptr;
    // A line that went stale, or a text waiting for layout, may hold boxes that are gone: the
    // answers are those of a text not laid out yet.
    if (!line || !line->isSvgRoot() || line->isStale() || text->needsLayout())
        return walker;
    const auto* root = static_cast<const SVGRootInlineBox*>(line);

    VirelBase::Vector<SVGInlineTextBox*> boxes;
    for (const SVGTextChunkRecord& chunk : root->textChunks()) {
        for (const SVGTextChunkBoxRange& range : chunk.boxRanges) {
            SVGInlineTextBox* box = range.box;
            // The chunks cover the entire text; boxes whose node lies outside the element are left
            // out and do not move the character index.
            if (!box || !box->object() || !isInside(box->object()->node(), element))
                continue;
            // A box can have ranges in several chunks, and walkChunks() is given the box, not the
            // range. Listed twice, a box of 5 characters would be counted as 10.
            if (std::find(boxes.begin(), boxes.end(), box) == boxes.end())
                boxes.append(box);
        }
    }

    // No start, end or set-up callbacks are given: a query needs just the placements.
    SVGTextChunkWalker<SVGInlineTextBoxQueryWalker> chunkWalker(&walker, &SVGInlineTextBoxQueryWalker::queryPortion);
    for (SVGInlineTextBox* box : boxes) {
        root->walkChunks(chunkWalker, box);
        // Checked between boxes, once the answer is complete; later boxes could not change it.
        if (walker.stop)
            break;
    }
    return walker;
}

qint64 SVGTextContentElement::countCharacters() const
{
    return runTextQuery(this, SVGInlineTextBoxQueryWalker::NumberOfCharacters, 0, 0, FloatPoint()).integerResult;
}

float SVGTextContentElement::measureTextLength() const
{
    return runTextQuery(this, SVGInlineTextBoxQueryWalker::TextLength, 0, 0, FloatPoint()).floatResult;
}

float SVGTextContentElement::measureSubstring(qint64 first, qint64 count, int& exceptionCode) const
{
    const qint64 n = countCharacters();
    // The range may end exactly at the last character: with 10 characters, first 7 and count 3
    // pass, while count 4 fails. first must name an existing character, so first 10 fails even
    // with count 0.
    if (first < 0 || count < 0 || first >= n || first + count > n) {
        exceptionCode = 1;
        return 0;
    }
    return runTextQuery(this, SVGInlineTextBoxQueryWalker::SubstringLength, first, count, FloatPoint()).floatResult;
}

SVGInlineTextBoxQueryWalker SVGTextContentElement::characterQuery(
    quint32 mode, qint64 character, int& exceptionCode) const
{
    // The check needs a walk of its own to count the characters. exceptionCode is written only on
    // failure, so callers must set it beforehand.
    if (character < 0 || character >= countCharacters()) {
        exceptionCode = 1;
        // A fresh walker supplies the initial result for whichever field the caller reads.
        SVGInlineTextBoxQueryWalker initial;
        initial.mode = mode;
        return initial;
    }
    return runTextQuery(this, mode, character, 0, FloatPoint());
}

FloatPoint SVGTextContentElement::startPointOfCharacter(qint64 character, int& exceptionCode) const
{
    // This method and the three after it must each read the field that queryPortion() writes for
    // their mode; another field would hold just its initial value.
    return characterQuery(SVGInlineTextBoxQueryWalker::StartPosition, character, exceptionCode).pointResult;
}

FloatPoint SVGTextContentElement::endPointOfCharacter(qint64 character, int& exceptionCode) const
{
    return characterQuery(SVGInlineTextBoxQueryWalker::EndPosition, character, exceptionCode).pointResult;
}

FloatRect SVGTextContentElement::extentOfCharacter(qint64 character, int& exceptionCode) const
{
    return characterQuery(SVGInlineTextBoxQueryWalker::Extent, character, exceptionCode).rectResult;
}

float SVGTextContentElement::rotationOfCharacter(qint64 character, int& exceptionCode) const
{
    return characterQuery(SVGInlineTextBoxQueryWalker::Rotation, character, exceptionCode).floatResult;
}

qint64 SVGTextContentElement::characterAtPoint(const FloatPoint& point) const
{
    // Start and length are not read in this mode; the index is counted from the element's first
    // character.
    return runTextQuery(this, SVGInlineTextBoxQueryWalker::CharacterAtPoint, 0, 0, point).integerResult;
}

void SVGTextContentElement::selectCharacters(qint64 first, qint64 count, int& exceptionCode) const
{
    // The count is not held against the end of the text, unlike in measureSubstring(): with 10
    // characters, first 8 and count 5 set no error, while first 10 does.
    if (first < 0 || count < 0 || first >= countCharacters())
        exceptionCode = 1;
}

} // namespace Virel
