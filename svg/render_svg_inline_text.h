#ifndef ORVEL_SVG_RENDER_SVG_INLINE_TEXT_H
#define ORVEL_SVG_RENDER_SVG_INLINE_TEXT_H

#include "rendering/render_text.h"
#include "svg/float_geometry.h"

#include <QList>

namespace Virel {

// The renderer of a text node inside SVG text: its runs are SVG text boxes, whose glyphs the
// text's root box places one by one.
class RenderSVGInlineText final : public orvel::RenderText {
public:
    RenderSVGInlineText(DOM::NodeImpl* node, const DOM::DOMString& text);

    bool needsOwnLayer() const override { return false; }
    const char* debugClassName() const override { return "RenderSVGInlineText"; }
    bool isSVGTextObject() const override { return true; }
    orvel::InlineTextBox* makeTextBox(orvel::RenderArena* arena) override;
    // Newlines and tabs become spaces before the white-space rules run: SVG text keeps its one
    // line even where white space is preserved.
    void replaceText(const DOM::DOMString& text) override;

    // One empty rectangle at the text's place in the document; nothing outside SVG content.
    void absoluteContentRects(QList<PixelRect>& rects) const;
    // Empty unless part of the text is selected and no hidden container holds it.
    PixelRect selectionRect() const;
};

} // namespace Virel

#endif
