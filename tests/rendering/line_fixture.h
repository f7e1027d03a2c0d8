#ifndef ORVEL_TESTS_RENDERING_LINE_FIXTURE_H
#define ORVEL_TESTS_RENDERING_LINE_FIXTURE_H

// Reading a laid-out block's lines back: their text, their geometry and their boxes.

#include "render_fixture.h"

#include "rendering/inline_box.h"
#include "rendering/render_block.h"

#include <QStringList>

// The page laid out from its root (the view is 800 px wide).
void layOut(RenderPage& page);
// Every object of the page marked as a new page's are, then the page laid out: what a layout after
// changes must come to.
void layOutFromScratch(RenderPage& page);
orvel::RenderBlock* blockById(const RenderPage& page, const QString& id);
QList<orvel::RootInlineBox*> linesOf(const orvel::RenderBlock* block);
// The characters of a line's text boxes in visual order; "#" stands for any other leaf.
QString lineText(orvel::InlineFlowBox* line);
// Every line's text joined by "|".
QString linesText(const orvel::RenderBlock* block);
// Every box of the line in tree order, the line first.
QList<orvel::InlineBox*> boxesOf(orvel::InlineFlowBox* line);
// Everything line layout produced, one line of text per box, for comparing two layouts.
QString lineGeometry(const orvel::RenderBlock* block);

#endif
