#include "style/css_style_selector.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/node_impl.h"
#include "style/render_style.h"

namespace orvel {

CSSStyleSelector::CSSStyleSelector(bool strict)
    : m_strict(strict)
{
}

static bool isInlineLevelTable(int display)
{
    return display == RenderStyle::Inline || display == RenderStyle::InlineBlock || display == RenderStyle::InlineTable;
}

static bool isDocumentElement(const DOM::NodeImpl* element)
{
    return element->document() && element->document()->documentElement() == element;
}

void CSSStyleSelector::fixUpStyle(RenderStyle* style, DOM::NodeImpl* element) const
{
    using S = RenderStyle;
    const quint32 id = element ? element->id() : 0;
    style->setOriginalDisplay(style->display());

    if (style->display() != S::DisplayNone) {
        if (!m_strict && element) {
            // Old pages lay out cells and tables from their tags, whatever the sheet says.
            if (id == DOM::ID_TD) {
                style->setDisplay(S::TableCell);
                style->setFloating(S::NoFloat);
            } else if (id == DOM::ID_TABLE) {
                style->setDisplay(isInlineLevelTable(style->display()) ? S::InlineTable : S::Table);
            }
        }
        if (id == DOM::ID_TH && style->textAlign() == S::TextAlignAuto)
            style->setTextAlign(S::TextAlignCenter);

        if (style->display() != S::Block && style->display() != S::Table) {
            if (style->isPositioned() || style->isFloating() || (element && isDocumentElement(element))) {
                if (style->display() == S::InlineTable)
                    style->setDisplay(S::Table);
                else if (style->display() != S::ListItem)
                    style->setDisplay(S::Block);
                else if (!m_strict && style->isFloating())
                    style->setDisplay(S::Block);
            } else if (id == DOM::ID_BUTTON && isInlineLevelTable(style->originalDisplay())) {
                style->setDisplay(S::InlineBlock);
            }
        }

        // Table rows and row groups cannot be offset.
        const int display = style->display();
        if (style->position() == S::RelativePosition
            && (display == S::TableRowGroup || display == S::TableHeaderGroup || display == S::TableFooterGroup
                || display == S::TableRow))
            style->setPosition(S::StaticPosition);
    }

    if (id == DOM::ID_FRAME) {
        style->setDisplay(S::Block);
        style->setPosition(S::StaticPosition);
    } else if (id == DOM::ID_FRAMESET) {
        style->setPosition(S::StaticPosition);
    }

    // Boxes that start a new formatting context do not draw the decorations of their parent.
    const int display = style->display();
    if (display == S::RunIn || display == S::InlineBlock || display == S::Table || display == S::InlineTable)
        style->setTextDecorationsInEffect(style->textDecoration());
    else
        style->setTextDecorationsInEffect(style->textDecorationsInEffect() | style->textDecoration());

    if (style->overflowX() == S::OverflowMarquee)
        style->setOverflowY(S::OverflowMarquee);
    else if (style->overflowY() == S::OverflowMarquee)
        style->setOverflowX(S::OverflowMarquee);
    else if (style->overflowX() == S::OverflowVisible && style->overflowY() != S::OverflowVisible)
        style->setOverflowX(S::OverflowAuto);
    else if (style->overflowY() == S::OverflowVisible && style->overflowX() != S::OverflowVisible)
        style->setOverflowY(S::OverflowAuto);

    // Tables and their rows do not scroll.
    if (display == S::Table || display == S::InlineTable || display == S::TableRowGroup || display == S::TableRow) {
        if (style->overflowX() != S::OverflowVisible && style->overflowX() != S::OverflowHidden)
            style->setOverflowX(S::OverflowVisible);
        if (style->overflowY() != S::OverflowVisible && style->overflowY() != S::OverflowHidden)
            style->setOverflowY(S::OverflowVisible);
    }
    if (display == S::Table && style->textAlign() >= S::TextAlignOrvelLeft)
        style->setTextAlign(S::TextAlignAuto);

    style->normalizeBackgroundLayers();
}

} // namespace orvel
