/*
 * Lays out SVG text inside a small page and gives tests its line, text boxes, placements and
 * chunks. SVGTextDoubles registers the element makers and SVGTextPage holds it ahead of the page,
 * so the makers are in place when the markup is parsed and are restored only after the page is
 * destroyed. From a text element, svgLineOf() leads to the line and svgTextBoxesOf() to its boxes.
 * A line filled by hand is emptied with clearPlacements() first, then given placements and chunks
 * that refer to those boxes.
 */
#include "svg_text_fixture.h"

#include "core/local_name_ids.h"
#include "rendering/render_canvas.h"
#include "svg/render_svg_container.h"
#include "svg/svg_element_factory.h"
#include "svg/svg_names.h"

namespace {

// The flag given at construction picks the block class. This override ignores the style as well as
// the boxes and svgRenderers switches of the base class.
class TestSVGContainerElement : public TestSVGElement {
public:
    TestSVGContainerElement(const DOM::NameIdTriple& name, DOM::DocumentImpl* document, bool hidden)
        : TestSVGElement(name, document)
        , m_hidden(hidden)
    {
    }
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*) override
    {
        if (!arena)
            return nullptr;
        if (m_hidden)
            return new (arena) TestSVGHiddenBlock(this);
        return new (arena) TestSVGRootBlock(this);
    }

private:
    bool m_hidden;
};

// A maker is a plain function pointer and cannot carry the hidden flag, hence one function for
// each value.
DOM::ElementImpl* makeRootStandIn(DOM::DocumentImpl* document, const DOM::NameIdTriple& name)
{
    return new TestSVGContainerElement(name, document, false);
}

DOM::ElementImpl* makeHiddenStandIn(DOM::DocumentImpl* document, const DOM::NameIdTriple& name)
{
    return new TestSVGContainerElement(name, document, true);
}

} // namespace

// Shared by the whole process, like the registered makers, so keep only one SVGTextDoubles alive
// at a time: the destructor of one resets the state for all.
bool SVGTextDoubles::realRenderers = false;

SVGTextDoubles::SVGTextDoubles(bool real)
{
    realRenderers = real;
    // Set in both modes, so elements that a test installs as TestSVGElement get ordinary boxes
    // with the real renderers too.
    TestSVGElement::boxes = true;
    // With the real renderers the groups and definitions are the real classes too; the block
    // stand-ins lay their children out as boxes, on lines.
    if (!real) {
        TestSVGElement::install({DOM::SVG_SVG});
        DOM::DocumentImpl::registerSVGElementClass(DOM::SVG_G, &makeRootStandIn);
        DOM::DocumentImpl::registerSVGElementClass(DOM::SVG_DEFS, &makeHiddenStandIn);
    }
}

SVGTextDoubles::~SVGTextDoubles()
{
    const auto builtIn = Virel::builtInSVGElementMakers();
    // Runs in both modes; with the real renderers it merely registers the built-in makers again.
    for (quint16 id : {DOM::SVG_G, DOM::SVG_DEFS})
        DOM::DocumentImpl::registerSVGElementClass(id, builtIn.value(id));
    // Reads the static flag to learn what the constructor installed, so the flag may only be reset
    // after this.
    if (!realRenderers)
        TestSVGElement::install({DOM::SVG_SVG}, false);
    TestSVGElement::boxes = false;
    realRenderers = false;
}

SVGTextPage::SVGTextPage(const QString& body, int width, bool realRenderers)
    : doubles(realRenderers)
    , page(QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "id='root' %1><g id='g' %2>%3</g></svg>")
               .arg(realRenderers ? QStringLiteral("width='800' height='600'")
                                  : QStringLiteral("style='display: block'"),
                   realRenderers ? QString() : QStringLiteral("style='display: block'"), body))
{
    // The page was built with the view's default width of 800, so the requested width has to be
    // set before the layout that follows.
    page.view.width = width;
    layOut();
}

orvel::RenderObject* SVGTextPage::rendererById(const QString& id) const
{
    DOM::ElementImpl* element = byId(id);
    return element ? element->renderer() : nullptr;
}

void SVGTextPage::layOut()
{
    // Pending style changes must reach the renderers before they are laid out. Unlike
    // SVGPage::layOut(), this lays out even when nothing is marked.
    page.document->updateRendering();
    if (orvel::RenderObject* root = page.document->renderer())
        root->layout();
}

void SVGTextPage::settle()
{
    // Clears the child marks too, which SVGPage::settle() does not, but leaves the recorded
    // repaints alone.
    for (orvel::RenderObject* o = page.document->renderer(); o; o = o->nextInTreeOrder()) {
        o->markNeedsLayout(false);
        o->markChildNeedsLayout(false);
    }
    page.view.relayouts = 0;
}

Virel::SVGRootInlineBox* svgLineOf(const DOM::ElementImpl* text)
{
    // Null for a null element, a missing renderer, one that is not a block flow, or a block
    // without lines. Only the first line is looked at.
    const orvel::RenderObject* object = text ? text->renderer() : nullptr;
    if (!object || !object->isBlockFlowObject())
        return nullptr;
    orvel::InlineFlowBox* line = static_cast<const orvel::RenderBlock*>(object)->firstLineBox();
    return line && line->isSvgRoot() ? static_cast<Virel::SVGRootInlineBox*>(line) : nullptr;
}

namespace {

void collectTextBoxes(orvel::InlineFlowBox* flow, QList<Virel::SVGInlineTextBox*>& boxes)
{
    // Goes down into nested flow boxes where they occur, which keeps the boxes in line order.
    // Other kinds of boxes are skipped.
    for (orvel::InlineBox* child = flow->firstChildBox(); child; child = child->lineNext()) {
        if (child->isFlowBox())
            collectTextBoxes(static_cast<orvel::InlineFlowBox*>(child), boxes);
        else if (auto* text = dynamic_cast<Virel::SVGInlineTextBox*>(child))
            boxes << text;
    }
}

} // namespace

QList<Virel::SVGInlineTextBox*> svgTextBoxesOf(Virel::SVGRootInlineBox* line)
{
    QList<Virel::SVGInlineTextBox*> boxes;
    // A null line gives an empty list, so the result of svgLineOf() can be passed straight in. The
    // functions below need a real line.
    if (line)
        collectTextBoxes(line, boxes);
    return boxes;
}

void clearPlacements(Virel::SVGRootInlineBox* line)
{
    // Both lists go together, because a chunk's start and end count placements.
    line->placements().clear();
    line->textChunks().clear();
}

void addPlacement(Virel::SVGRootInlineBox* line, float x, float y, float angle)
{
    Virel::SVGCharacterPlacement placement;
    placement.x = x;
    placement.y = y;
    placement.angle = angle;
    line->placements().append(placement);
}

void addChunk(Virel::SVGRootInlineBox* line, int start, const QList<ChunkRange>& ranges)
{
    Virel::SVGTextChunkRecord chunk;
    chunk.start = start;
    int length = 0;
    for (const ChunkRange& range : ranges) {
        Virel::SVGTextChunkBoxRange boxRange;
        boxRange.box = range.box;
        boxRange.startOffset = range.startOffset;
        boxRange.endOffset = range.endOffset;
        chunk.boxRanges.append(boxRange);
        length += range.endOffset - range.startOffset;
    }
    // The end is exclusive and follows from the ranges: start 2 with offsets 0 to 3 and 1 to 5
    // gives 2 + 3 + 4 = 9. Whether that many placements exist is not checked; the caller appends
    // them.
    chunk.end = start + length;
    line->textChunks().append(chunk);
}
