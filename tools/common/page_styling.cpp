#include "tools/common/page_styling.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "css/css_style_sheet_impl.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"

namespace orvelTools {

void locateDefaultStyleSheets()
{
#ifdef ORVEL_SOURCE_DATA_DIR
    if (orvel::CSSStyleSelector::locateDefaultSheet(QStringLiteral("html4.css")).isEmpty())
        orvel::CSSStyleSelector::setDataDirectory(QStringLiteral(ORVEL_SOURCE_DATA_DIR));
#endif
}

static void collectBelow(DOM::NodeImpl* node, DOM::StyleSheetListImpl* list)
{
    for (DOM::NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
        if (child->isElementNode() && child->isHTMLElement() && child->id() == DOM::ID_STYLE) {
            auto* sheet = new DOM::CSSStyleSheetImpl(child);
            sheet->parseString(child->textContent(), node->document()->parseMode() != 1);
            list->add(sheet);
            continue;
        }
        collectBelow(child, list);
    }
}

DOM::StyleSheetListImpl* collectStyleSheets(DOM::DocumentImpl* document)
{
    auto* list = new DOM::StyleSheetListImpl(document);
    list->ref();
    collectBelow(document, list);
    return list;
}

PageStyles::PageStyles(DOM::DocumentImpl* document, const QString& userStyleSheet)
    : m_sheets(collectStyleSheets(document))
{
    m_selector.reset(new orvel::CSSStyleSelector(
        document, userStyleSheet, m_sheets, document->url().toString(), document->parseMode() != 1));
    // The document's own style, which the root element inherits, carries the initial font.
    computeBelow(document, const_cast<orvel::RenderStyle*>(m_selector->rootDefaultStyle()));
}

PageStyles::~PageStyles()
{
    for (orvel::RenderStyle* style : qAsConst(m_styles))
        style->deref();
    for (orvel::RenderStyle* style : qAsConst(m_queryStyles))
        style->deref();
    m_selector.reset();
    m_sheets->deref();
}

void PageStyles::computeBelow(DOM::NodeImpl* node, orvel::RenderStyle* parentStyle)
{
    for (DOM::NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
        if (!child->isElementNode())
            continue;
        orvel::RenderStyle* style = m_selector->computeElementStyle(static_cast<DOM::ElementImpl*>(child), parentStyle);
        style->ref();
        m_styles.insert(child, style);
        computeBelow(child, style);
    }
}

orvel::RenderStyle* PageStyles::queryStyleOf(DOM::NodeImpl* node)
{
    if (!node || !node->isElementNode())
        return nullptr;
    if (orvel::RenderStyle* style = m_queryStyles.value(node))
        return style;
    orvel::RenderStyle* style = m_selector->styleForQuery(static_cast<DOM::ElementImpl*>(node));
    if (style) {
        style->ref();
        m_queryStyles.insert(node, style);
    }
    return style;
}

PageStyleServices::PageStyleServices(PageStyles* styles)
    : m_styles(styles)
{
    DOM::setCSSOMServices(this);
}

PageStyleServices::~PageStyleServices()
{
    DOM::setCSSOMServices(nullptr);
}

orvel::RenderStyle* PageStyleServices::styleForQuery(DOM::NodeImpl* node)
{
    if (node && node == m_referenceNode)
        return m_referenceStyle;
    return m_styles->queryStyleOf(node);
}

} // namespace orvelTools
