/*
 * Turns newlines and tabs in SVG text into spaces, makes its text boxes, and answers where the
 * text and its selection lie. The constructor and replaceText both filter the string before the
 * base class gets it. The selection's rectangle is the one absoluteContentRects gives, so it marks
 * a place and has no area of its own.
 */
#include "svg/render_svg_inline_text.h"

#include "svg/svg_inline_boxes.h"

namespace Virel {

namespace {

// SVG's own rule for preserved white space: every newline and tab is a space.
DOM::DOMString spacedText(const DOM::DOMString& text)
{
    // Shares the characters of the given string at first; text with nothing to replace is returned
    // without a copy.
    DOM::DOMString spaced = text;
    const QChar* chars = text.unicode();
    for (unsigned i = 0; i < text.length(); ++i) {
        const ushort unit = chars[i].unicode();
        if (unit != '\n' && unit != '\r' && unit != '\t')
            continue;
        // One copy, made at the first character that changes.
        if (spaced.implementation() == text.implementation())
            spaced = DOM::DOMString(text.implementation()->copy());
        // Replaced one for one, so the length and the offsets into the text stay the same: a
        // "\r\n" pair becomes two spaces.
        spaced.implementation()->unicode()[i] = QChar(' ');
    }
    return spaced;
}

} // namespace

RenderSVGInlineText::RenderSVGInlineText(DOM::NodeImpl* node, const DOM::DOMString& text)
    : orvel::RenderText(node, spacedText(text))
{
}

orvel::InlineTextBox* RenderSVGInlineText::makeTextBox(orvel::RenderArena* arena)
{
    return new (arena) SVGInlineTextBox(this);
}

void RenderSVGInlineText::replaceText(const DOM::DOMString& text)
{
    orvel::RenderText::replaceText(spacedText(text));
}

void RenderSVGInlineText::absoluteContentRects(QList<PixelRect>& rects) const
{
    orvel::RenderObject* block = containingBlock();
    orvel::RenderObject* container = block ? block->container() : nullptr;
    orvel::RenderObject* root = nearestSVGRootRenderer(parent());
    if (!block || !container || !root)
        return;
    int ax = 0;
    int ay = 0;
    container->locateInDocument(ax, ay);
    const AffineMatrix rootMatrix = root->absoluteTransform();
    // The root's translation is taken off before the absolute transform is applied. With ax 100,
    // an xPosition of 10 and an e of 40, the point's x is 50.
    const FloatPoint point(ax - xPosition() - rootMatrix.e(), ay - yPosition() - rootMatrix.f());
    const FloatPoint mapped = absoluteTransform().transformPoint(point);
    rects.append(FloatRect(mapped.x(), mapped.y(), 0, 0).toPixelRect());
}

PixelRect RenderSVGInlineText::selectionRect() const
{
    const int state = selectionMark();
    if (state == orvel::InlineTextBox::SelectionNone)
        return PixelRect();
    for (const orvel::RenderObject* o = parent(); o; o = o->parent()) {
        if (o->isSVGHiddenContainerObject())
            return PixelRect();
    }
    int start = 0;
    // The whole text is the starting range, and a selection that begins or ends here narrows one
    // side. In a text of 10 characters, a selection beginning at 4 and running on gives 4 to 10.
    int end = int(text().length());
    int selectionStart = 0;
    int selectionEnd = 0;
    selectionOffsets(selectionStart, selectionEnd);
    if (state == orvel::InlineTextBox::SelectionStart) {
        start = selectionStart;
    } else if (state == orvel::InlineTextBox::SelectionEnd) {
        end = selectionEnd;
    } else if (state == orvel::InlineTextBox::SelectionBoth) {
        start = selectionStart;
        end = selectionEnd;
    }
    // A selection that begins right at the end of the text covers none of it.
    if (start == end)
        return PixelRect();
    QList<PixelRect> rects;
    absoluteContentRects(rects);
    return rects.isEmpty() ? PixelRect() : rects.first();
}

} // namespace Virel
