#ifndef ORVEL_SVG_SVG_REPAINT_H
#define ORVEL_SVG_SVG_REPAINT_H

// How SVG renderers repaint: through the box of the outermost svg root above them, the way HTML
// boxes repaint through their containers, with the rectangle their content covers in that box.

#include <QRect>
#include <QRectF>

namespace orvel {
class RenderObject;
}

namespace Virel {

class RenderSVGRoot;

// The rectangle the renderer paints in, in the coordinates of the outermost root's box: its box
// with the stroke through its own transform, its containers' and nested roots' transforms and clips
// and the root's content transform, widened for antialiasing. False, with root null, when no such
// rectangle can be given: something paints outside the box by an unknown amount (a filter, a
// marker), a transform is flat or not finite, or the renderer is not under a root. True with an
// empty rectangle when the renderer paints nothing.
bool repaintRectInRootBox(const orvel::RenderObject* renderer, QRect& rect, RenderSVGRoot*& root);

// Repaints the renderer's rectangle through the root box's repaint path; the whole box of the
// outermost root when there is no rectangle. kind as for invalidateDisplay.
void repaintSVGRenderer(const orvel::RenderObject* renderer, int kind);
// Repaints the rectangle, in the outermost root box's coordinates, or that whole box when root
// is null; the rectangle of a renderer worked out before.
void repaintInRootBox(const orvel::RenderObject* renderer, const QRect& rect, RenderSVGRoot* root, int kind);

// Repaints where a child leaving an SVG container or root was: the root repaints only the marked
// renderers still in its tree, so the area of one that goes is asked for as it goes.
void repaintLeavingChild(orvel::RenderObject* child);

// The outermost svg root above the renderer, or the renderer itself when it is one; null outside SVG.
RenderSVGRoot* outermostSVGRoot(const orvel::RenderObject* renderer);

} // namespace Virel

#endif
