#include "tools/common/page_styling.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "html/html_document_impl.h"
#include "parser/tokenizer.h"
#include "rendering/render_object.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace orvelTools {

void parseMarkupIntoDocument(DOM::HTMLDocumentImpl* document, const QString& url, const QString& markup)
{
    document->setURL(QUrl(url));
    document->setHTMLRequested(true);
    document->attach();
    document->open();
    document->resetParseModes();
    bool finished = false;
    QObject::connect(document->tokenizer(), &orvel::Tokenizer::finishedParsing, [&finished] { finished = true; });
    document->write(markup);
    document->finishParsing();
    QElapsedTimer timer;
    timer.start();
    while (!finished && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    document->close();
    document->updateRendering();
}

bool waitForPendingSheets(DOM::DocumentImpl* document, int milliseconds)
{
    if (document->pendingSheetCount() <= 0)
        return true;
    QEventLoop loop;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (document->pendingSheetCount() <= 0 || clock.elapsed() >= milliseconds)
            loop.quit();
    });
    poll.start(10);
    loop.exec();
    return document->pendingSheetCount() <= 0;
}

void givePendingSheetsUp(DOM::DocumentImpl* document)
{
    if (document->pendingSheetCount() <= 0)
        return;
    document->setPendingSheetCount(0);
    document->updateStyleSelector(false);
}

PageStyles::PageStyles(DOM::DocumentImpl* document, const QString& userStyleSheet, Pass pass)
    : m_document(document)
{
    m_document->ref();
    if (!userStyleSheet.isEmpty())
        m_document->setUserStyleSheet(userStyleSheet);
    if (pass == Pass::QueriesOnly)
        return;
    // The document's own style, which the root element inherits, carries the initial font.
    orvel::CSSStyleSelector* styleSelector = selector();
    computeBelow(
        document, styleSelector ? const_cast<orvel::RenderStyle*>(styleSelector->rootDefaultStyle()) : nullptr);
}

PageStyles::~PageStyles()
{
    for (const StyledNode& styled : m_styles) {
        styled.style->deref();
        if (styled.queryStyle)
            styled.queryStyle->deref();
    }
    for (orvel::RenderStyle* style : qAsConst(m_queryStyles))
        style->deref();
    m_document->deref();
}

orvel::CSSStyleSelector* PageStyles::selector() const
{
    return m_document->styleSelector();
}

const PageStyles::StyledNode* PageStyles::find(const DOM::NodeImpl* node) const
{
    // Sorted when first looked into: a page styled and never read back needs no order.
    if (!m_sorted) {
        std::sort(m_styles.begin(), m_styles.end(),
            [](const StyledNode& a, const StyledNode& b) { return std::less<const DOM::NodeImpl*>()(a.node, b.node); });
        m_sorted = true;
    }
    const auto found = std::lower_bound(
        m_styles.begin(), m_styles.end(), node, [](const StyledNode& styled, const DOM::NodeImpl* wanted) {
            return std::less<const DOM::NodeImpl*>()(styled.node, wanted);
        });
    return found != m_styles.end() && found->node == node ? &*found : nullptr;
}

orvel::RenderStyle* PageStyles::styleOf(const DOM::NodeImpl* node) const
{
    const StyledNode* styled = find(node);
    return styled ? styled->style : nullptr;
}

void PageStyles::computeBelow(DOM::NodeImpl* node, orvel::RenderStyle* parentStyle)
{
    // No sharing step of their own: elements styled from the same rules under the same parent take the very
    // groups and pseudo styles the selector kept for the first of them, and comparing the rest group by group
    // with a sibling's found next to nothing more to share on a large page.
    orvel::CSSStyleSelector* styleSelector = selector();
    for (DOM::NodeImpl* child = node->firstChild(); child; child = child->nextSibling()) {
        if (!child->isElementNode())
            continue;
        orvel::RenderStyle* style
            = styleSelector->computeElementStyle(static_cast<DOM::ElementImpl*>(child), parentStyle);
        style->ref();
        m_styles.push_back(StyledNode {child, style, nullptr});
        m_sorted = false;
        computeBelow(child, style);
    }
}

orvel::RenderStyle* PageStyles::queryStyleOf(DOM::NodeImpl* node)
{
    if (!node || !node->isElementNode())
        return nullptr;
    auto* styled = const_cast<StyledNode*>(find(node));
    if (orvel::RenderStyle* style = styled ? styled->queryStyle : m_queryStyles.value(node))
        return style;
    orvel::RenderStyle* style = selector()->styleForQuery(static_cast<DOM::ElementImpl*>(node));
    if (!style)
        return nullptr;
    // The query style differs from the element's own only where a visited link does: the rest is stored once.
    // Without a pass from the root, the element's own style is the one its render object holds.
    const orvel::RenderObject* object = styled ? nullptr : node->renderer();
    const orvel::RenderStyle* own = styled ? styled->style : object ? object->style() : nullptr;
    if (own && own != orvel::CSSStyleSelector::placeholderStyle()) {
        style->shareEqualGroupsWith(own);
        style->shareEqualPseudoGroupsWith(own);
    }
    style->ref();
    if (styled)
        styled->queryStyle = style;
    else
        m_queryStyles.insert(node, style);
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

DOM::CSSLayoutBox PageStyleServices::layoutBox(DOM::NodeImpl* node)
{
    if (node && node == m_referenceNode)
        return m_referenceBox;
    return DocumentCSSOMServices::layoutBox(node);
}

} // namespace orvelTools
