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
    computeBelow(document, nullptr);
}

PageStyles::~PageStyles()
{
    for (orvel::RenderStyle* style : qAsConst(m_styles))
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

} // namespace orvelTools
