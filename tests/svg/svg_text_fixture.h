#ifndef ORVEL_TESTS_SVG_SVG_TEXT_FIXTURE_H
#define ORVEL_TESTS_SVG_SVG_TEXT_FIXTURE_H

// SVG text laid out in a page: the svg element is the page's root box and every "g" an SVG root
// stand-in (a block answering the SVG root kind test) and "defs" a hidden-container stand-in.
// With real renderers set, the svg element gets the real root renderer and every "g" a plain SVG
// container ("defs" a hidden one), which leave the text's position alone.
// Helpers fill a text's line with placements and chunks by hand, for cases the layout cannot make.

#include "svg_fixture.h"

#include "rendering/render_block.h"
#include "svg/svg_inline_boxes.h"
#include "svg/svg_styled_transformable_element.h"

// Installs the stand-ins for the life of the object.
class SVGTextDoubles {
public:
    explicit SVGTextDoubles(bool realRenderers = false);
    ~SVGTextDoubles();
    SVGTextDoubles(const SVGTextDoubles&) = delete;
    SVGTextDoubles& operator=(const SVGTextDoubles&) = delete;

    static bool realRenderers;
};

class TestSVGRootBlock : public orvel::RenderBlock {
public:
    using orvel::RenderBlock::RenderBlock;
    const char* debugClassName() const override { return "TestSVGRoot"; }
    bool isSVGRootObject() const override { return true; }
};

class TestSVGHiddenBlock : public orvel::RenderBlock {
public:
    using orvel::RenderBlock::RenderBlock;
    const char* debugClassName() const override { return "TestSVGHidden"; }
    bool isSVGHiddenContainerObject() const override { return true; }
};

// The markup inside <g id='g' style='display: block'> of an svg document, laid out width pixels
// wide. The namespaces: the SVG one by default, xlink for XLink.
class SVGTextPage {
public:
    explicit SVGTextPage(const QString& body, int width = 800, bool realRenderers = false);

    DOM::ElementImpl* byId(const QString& id) const { return page.byId(id); }
    orvel::RenderObject* rendererById(const QString& id) const;
    void layOut();
    // Every mark of layout cleared and the view's count of relayouts reset.
    void settle();

    SVGTextDoubles doubles;
    SVGPage page;
};

// The line of a text element's renderer, when it is an SVG root box.
Virel::SVGRootInlineBox* svgLineOf(const DOM::ElementImpl* text);
// The SVG text boxes of the line, in line order.
QList<Virel::SVGInlineTextBox*> svgTextBoxesOf(Virel::SVGRootInlineBox* line);
// Empties the placements and chunks the layout made, for a line filled by hand.
void clearPlacements(Virel::SVGRootInlineBox* line);
// Appends a placement at (x, y) with the angle.
void addPlacement(Virel::SVGRootInlineBox* line, float x, float y, float angle = 0);
// Appends a chunk from the placement start on, made of the given ranges of text boxes: each range
// the box and its start and end offset.
struct ChunkRange {
    Virel::SVGInlineTextBox* box;
    int startOffset;
    int endOffset;
};
void addChunk(Virel::SVGRootInlineBox* line, int start, const QList<ChunkRange>& ranges);

#endif
