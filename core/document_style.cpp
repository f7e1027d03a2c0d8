// The document's style: the sheets it collects, the style selector made from them, style
// recalculation, attach and detach of the render tree, and layout updates.

#include "core/document_impl.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/restyle_tracker.h"
#include "core/style_sheet_source.h"
#include "css/css_style_sheet_impl.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"
#include "parser/tokenizer.h"
#include "part/orvel_part.h"
#include "platform/zi18n/zi18n.h"
#include "rendering/render_arena.h"
#include "rendering/render_canvas.h"
#include "settings/orvel_global.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QPaintDevice>

#include <vector>

namespace DOM {

namespace {

// Documents with pending style or rendering changes; holds no references.
QList<DocumentImpl*>* s_changedDocuments = nullptr;

constexpr quint32 titleAttributeId = (quint32(emptyNamespace) << 16) | ID_TITLE;

bool isHTMLTag(const NodeImpl* node, quint16 tagId)
{
    return node->isElementNode() && node->id() == makeCombinedId(xhtmlNamespace, tagId);
}

// An inline sheet: the HTML style element, or the SVG one, which shares its tag id.
bool isStyleElement(const NodeImpl* node)
{
    return isHTMLTag(node, ID_STYLE) || (node->isElementNode() && node->id() == makeCombinedId(svgNamespace, ID_STYLE));
}

QString titleAttribute(NodeImpl* node)
{
    return static_cast<ElementImpl*>(node)->getAttribute(titleAttributeId).string();
}

// The text of the text and CDATA children of an element that holds an inline sheet.
QString inlineSheetText(NodeImpl* element)
{
    QString text;
    for (NodeImpl* child = element->firstChild(); child; child = child->nextSibling()) {
        const unsigned short type = child->nodeType();
        if (type == NodeImpl::TEXT_NODE || type == NodeImpl::CDATA_SECTION_NODE)
            text += child->nodeValue().string();
    }
    return text;
}

} // namespace

// ---- Style-sheet collection ----

void DocumentImpl::rebuildStyleSheetList(bool force)
{
    if ((!renderer() || !attached()) && !force) {
        m_styleSheetListDirty = true;
        return;
    }
    m_styleSheetListDirty = false;

    // Sheets that stay must live through the rebuild.
    const QList<StyleSheetImpl*> previous = m_styleSheets->sheets();
    for (StyleSheetImpl* sheet : previous)
        sheet->ref();
    for (StyleSheetImpl* sheet : previous)
        m_styleSheets->remove(sheet);

    OrvelPart* component = part();
    QString preferred;
    if (component) {
        preferred = component->selectedStyleSheetSet();
        preferred.replace(QLatin1String("&&"), QLatin1String("&"));
    }
    bool noPreset = preferred.isEmpty();
    if (preferred.isEmpty() && !m_preferredSheetSet.isEmpty())
        preferred = m_preferredSheetSet.string();

    // A copy of the owners, taken once: both passes visit the same nodes, and enabling a sheet on the way may
    // start a nested rebuild, which may put the document's list back in order.
    const std::vector<NodeImpl*> owners = m_styleSheetOwners.inDocumentOrder(this);
    QList<StyleSheetImpl*> collected;
    for (int pass = 0; pass < 2; ++pass) {
        collected.clear();
        m_availableSheetSets.clear();
        m_availableSheetSets << zi18nd("orvel5", "Basic Page Style");
        QStringList titles;
        bool sawBody = false;

        // Real pages put link and style elements in the body too: every owner in the tree counts.
        for (NodeImpl* node : owners) {
            StyleSheetImpl* sheet = nullptr;
            QString title;
            if (node->nodeType() == PROCESSING_INSTRUCTION_NODE) {
                auto* instruction = static_cast<ProcessingInstructionImpl*>(node);
                sheet = instruction->sheet();
                if (!sheet && !instruction->localHref().isEmpty()) {
                    if (ElementImpl* holder = getElementById(instruction->localHref())) {
                        auto* inlineSheet = new CSSStyleSheetImpl(this, DOMString());
                        inlineSheet->ref();
                        inlineSheet->setStrictParsing(false);
                        inlineSheet->parseString(DOMString(inlineSheetText(holder)), true);
                        instruction->setStyleSheet(inlineSheet);
                        inlineSheet->deref();
                        sheet = instruction->sheet();
                    }
                }
                if (sheet)
                    title = sheet->title().string();
                if (sheet && (noPreset || title != preferred) && sheet->disabled()) {
                    sheet = nullptr;
                } else if (!title.isEmpty() && !instruction->isAlternate() && preferred.isEmpty()) {
                    preferred = title;
                    if (sheet)
                        sheet->setDisabled(false);
                }
            } else if (node->isElementNode()) {
                StyleSheetSource* source = static_cast<ElementImpl*>(node)->styleSheetSource();
                if (source && isHTMLTag(node, ID_LINK)) {
                    if (source->isStyleSheetLink()) {
                        sheet = source->sheet();
                        if (sheet || source->isLoading() || source->isAlternate())
                            title = titleAttribute(node);
                        if ((noPreset || title != preferred) && source->isDisabled())
                            sheet = nullptr;
                        else if (!title.isEmpty() && !source->isAlternate() && preferred.isEmpty())
                            preferred = title;
                    }
                } else if (source && isStyleElement(node)) {
                    if (!source->isLoading()) {
                        sheet = source->sheet();
                        if (sheet)
                            title = titleAttribute(node);
                    }
                    if (!title.isEmpty() && preferred.isEmpty())
                        preferred = title;
                } else if (isHTMLTag(node, ID_BODY)) {
                    sawBody = true;
                    if (source)
                        sheet = source->sheet();
                }
            }

            if (!title.isEmpty()) {
                if (title != preferred)
                    sheet = nullptr;
                if (!titles.contains(title))
                    titles << title;
                QString listed = title;
                listed.replace(QLatin1Char('&'), QLatin1String("&&"));
                if (!m_availableSheetSets.contains(listed))
                    m_availableSheetSets << listed;
            }
            if (sheet)
                collected << sheet;
        }

        // A set that the page does not have (say, one chosen on another page) is forgotten once
        // all of the page's sets are known. The test is against the plain titles, so a chosen
        // set with "&" in its title stays valid.
        const bool setsKnown = (sawBody && isHTMLDocument()) || !parsing();
        if (pass == 1 || preferred.isEmpty() || titles.contains(preferred) || !setsKnown)
            break;
        if (component)
            component->setSelectedStyleSheetSet(QString());
        const QString own = m_preferredSheetSet.string();
        preferred = (!own.isEmpty() && own != preferred) ? own : QString();
        noPreset = true;
    }

    for (StyleSheetImpl* sheet : qAsConst(collected))
        m_styleSheets->add(sheet);
    if (m_addedStyleSheets) {
        for (StyleSheetImpl* sheet : m_addedStyleSheets->sheets()) {
            if (sheet->isCSSStyleSheet() && !sheet->disabled())
                m_styleSheets->add(sheet);
        }
    }

    for (StyleSheetImpl* sheet : previous)
        sheet->deref();
}

void DocumentImpl::recreateStyleSelector()
{
    delete m_styleSelector;
    m_styleSelector = nullptr;
    // Without a render tree the next use builds it, from the sheets in place by then.
    if (!renderer() || !attached())
        return;
    buildStyleSelector(false);
}

orvel::CSSStyleSelector* DocumentImpl::styleSelector() const
{
    if (!m_styleSelector && !m_destroying)
        const_cast<DocumentImpl*>(this)->buildStyleSelector(true);
    return m_styleSelector;
}

void DocumentImpl::buildStyleSelector(bool collectSheets)
{
    if (collectSheets && m_styleSheetListDirty)
        rebuildStyleSheetList(true);
    QString userText = m_userStyleSheetText;
    if (m_view && m_view->mediaType() == QLatin1String("print"))
        userText += m_printStyleSheetText;
    const QUrl base = m_baseURL.isEmpty() ? m_url : m_baseURL;
    m_styleSelector = new orvel::CSSStyleSelector(this, userText, m_styleSheets, base.toString(), m_parseMode != 1);
    setUpStyleSelectorFonts();
}

void DocumentImpl::setUpStyleSelectorFonts()
{
    if (!m_styleSelector)
        return;
    m_styleSelector->setSettings(OrvelGlobal::defaultHTMLSettings());
    OrvelPart* component = part();
    m_styleSelector->computeFontSizes(logicalDpiY(), component ? component->fontScaleFactor() : 100);
}

int DocumentImpl::logicalDpiY() const
{
    // A document without a device (no view) sizes its fonts for the usual screen resolution.
    return m_paintDevice ? m_paintDevice->logicalDpiY() : 96;
}

// ---- The style update ----

void DocumentImpl::styleSheetsChanged(bool keepSheetList)
{
    if (m_pendingSheetCount > 0) {
        if (!keepSheetList)
            m_styleSheetListDirty = true;
        return;
    }
    if (!keepSheetList)
        rebuildStyleSheetList(false);
    recreateStyleSelector();
    recalcStyle(4);
    // A parsed page held for its sheets is rendered now that they are all in.
    if (m_tokenizerEnded)
        attachHeldNodes();
    if (orvel::RenderObject* root = renderer()) {
        root->invalidateWidthBounds();
        root->markNeedsLayout(true, true);
    }
}

void DocumentImpl::updateStyleSelector(bool keepSheetList)
{
    styleSheetsChanged(keepSheetList);
}

void DocumentImpl::setUserStyleSheet(const QString& text)
{
    if (text == m_userStyleSheetText)
        return;
    m_userStyleSheetText = text;
    styleSheetsChanged(false);
}

void DocumentImpl::addPendingSheet()
{
    ++m_pendingSheetCount;
}

void DocumentImpl::styleSheetLoaded()
{
    // An unbalanced notice must not drive the count below zero, or no update would ever run again.
    if (m_pendingSheetCount <= 0) {
        qCWarning(orvelLoggingCategory) << "style sheet loaded that was never counted as pending";
        m_pendingSheetCount = 0;
    } else {
        --m_pendingSheetCount;
    }
    if (m_pendingSheetCount > 0) {
        m_styleSheetListDirty = true;
        return;
    }
    styleSheetsChanged(false);
    if (m_pendingSheetCount == 0 && m_tokenizer)
        m_tokenizer->resumePendingScripts();
}

DOMString DocumentImpl::selectedStylesheetSet() const
{
    OrvelPart* component = part();
    if (!m_view)
        return DOMString();
    return DOMString(component ? component->selectedStyleSheetSet() : QString());
}

void DocumentImpl::setSelectedStylesheetSet(const DOMString& name)
{
    OrvelPart* component = part();
    if (!component || component->selectedStyleSheetSet() == name.string())
        return;
    component->setSelectedStyleSheetSet(name.string());
    styleSheetsChanged(false);
}

void DocumentImpl::addStyleSheet(StyleSheetImpl* sheet, int& exceptionCode)
{
    exceptionCode = 0;
    if (!sheet)
        return;
    if (!m_addedStyleSheets) {
        m_addedStyleSheets = new StyleSheetListImpl(nullptr);
        m_addedStyleSheets->ref();
    }
    m_addedStyleSheets->add(sheet);
    if (sheet->isCSSStyleSheet())
        styleSheetsChanged(false);
}

void DocumentImpl::removeStyleSheet(StyleSheetImpl* sheet, int& exceptionCode)
{
    if (!m_addedStyleSheets || !sheet) {
        exceptionCode = 8;
        return;
    }
    // Held through the removal so that the checks below read a live sheet.
    sheet->ref();
    bool removed = false;
    while (m_addedStyleSheets->sheets().contains(sheet)) {
        m_addedStyleSheets->remove(sheet);
        removed = true;
    }
    if (removed && m_styleSheets->sheets().contains(sheet))
        m_styleSheets->remove(sheet);
    if (m_addedStyleSheets->sheets().isEmpty()) {
        m_addedStyleSheets->deref();
        m_addedStyleSheets = nullptr;
    }
    exceptionCode = removed ? 0 : 8;
    const bool css = sheet->isCSSStyleSheet();
    sheet->deref();
    if (removed && css)
        styleSheetsChanged(false);
}

// ---- Recalculation and the changed-documents list ----

void DocumentImpl::buildRootStyle()
{
    orvel::RenderObject* root = renderer();
    auto* style = new orvel::RenderStyle();
    style->ref();
    style->setDisplay(orvel::RenderStyle::Block);
    style->setVisuallyOrdered(m_visuallyOrdered);
    orvel::StyleFontData font;
    font.family = OrvelGlobal::defaultHTMLSettings()->stdFontName();
    if (m_styleSelector && m_styleSelector->fontSizes().size() > 3)
        font.pixelSize = qint16(m_styleSelector->fontSizes().at(3));
    font.setWeight(50);
    font.setItalic(false);
    orvel::Font::update(font, 0);
    style->setFontData(font);
    if (m_parseMode == 1)
        style->setQuirksDocument(true);
    if (styleChangeKind(root->style(), style) != 0 || !root->style())
        root->setStyle(style);
    style->deref();
}

void DocumentImpl::recalcStyle(int change)
{
    if (m_inStyleRecalc)
        return;
    m_inStyleRecalc = true;

    // The marks are taken before the walk: whatever the walk (or a layout it runs) marks
    // again is scheduled anew instead of being cleared with the marks it started from.
    const bool documentChanged = changed();
    setChanged(false);
    setFlag(HasChangedChildFlag, false);
    setDocumentChanged(false);

    if (renderer()) {
        if (change == 4)
            buildRootStyle();
        for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
            if (change >= 2 || child->changed() || child->hasChangedChild())
                child->recalcStyle(change);
        }
        if (documentChanged && m_view)
            m_view->layout();
    }

    // What the walk (or the layout) marked again stays recorded for the next recalculation.
    if (!changed() && !hasChangedChild()) {
        m_changedNodes.clear();
        m_changedNodesLost = false;
    } else if (!m_changedNodesLost) {
        int kept = 0;
        for (NodeImpl* node : qAsConst(m_changedNodes)) {
            if (node->changed() || node->hasChangedChild())
                m_changedNodes[kept++] = node;
        }
        m_changedNodes.resize(kept);
    }
    m_inStyleRecalc = false;
}

void DocumentImpl::noteChangedNode(NodeImpl* node)
{
    if (m_changedNodesLost || (!m_changedNodes.isEmpty() && m_changedNodes.last() == node))
        return;
    // Past a handful the walk over the children is as good as the look-ups.
    constexpr int most = 32;
    if (m_changedNodes.size() == most) {
        m_changedNodesLost = true;
        return;
    }
    m_changedNodes.append(node);
}

void DocumentImpl::updateRendering()
{
    // The document's own mark counts as well as a descendant's: a document marked changed
    // itself would otherwise never be brought up to date.
    if (hasChangedChild() || changed())
        recalcStyle(0);
}

void DocumentImpl::setDocumentChanged(bool changed)
{
    if (changed && !m_inChangedList) {
        if (!s_changedDocuments)
            s_changedDocuments = new QList<DocumentImpl*>;
        s_changedDocuments->append(this);
    } else if (!changed && m_inChangedList && s_changedDocuments) {
        s_changedDocuments->removeAll(this);
    }
    m_inChangedList = changed;
}

void DocumentImpl::updateDocumentsRendering()
{
    if (!s_changedDocuments)
        return;
    while (!s_changedDocuments->isEmpty()) {
        DocumentImpl* document = s_changedDocuments->takeFirst();
        if (!document->m_inChangedList)
            continue;
        // Out of the list means out of the list: later changes must be able to schedule it again.
        document->m_inChangedList = false;
        document->updateRendering();
    }
}

const QList<DocumentImpl*>& DocumentImpl::changedDocuments()
{
    static const QList<DocumentImpl*> none;
    return s_changedDocuments ? *s_changedDocuments : none;
}

void DocumentImpl::attachHeldNodes()
{
    if (!m_renderersHeld)
        return;
    m_renderersHeld = false;
    if (!attached())
        return;
    // Every node the parser left unattached hangs under an attached parent; attaching it attaches
    // what it holds, so the walk goes on after it instead of into it.
    NodeImpl* node = firstChild();
    while (node) {
        NodeImpl* next = nullptr;
        if (!node->attached())
            node->attach();
        else
            next = node->firstChild();
        for (NodeImpl* up = node; !next && up && up != this; up = up->parentNode())
            next = up->nextSibling();
        node = next;
    }
}

void DocumentImpl::updateLayout()
{
    if (OrvelPart* component = part()) {
        if (OrvelPart* parentComponent = component->parentPart()) {
            if (DocumentImpl* parentDocument = parentComponent->xmlDocImpl())
                parentDocument->updateLayout();
        }
    }
    // What asks for the layout needs the render tree of what has been parsed so far.
    attachHeldNodes();
    const bool wasIgnoring = m_ignorePendingSheets;
    if (m_pendingSheetCount > 0 && !m_ignorePendingSheets) {
        m_ignorePendingSheets = true;
        m_styleSheetListDirty = true;
    }
    updateRendering();
    if (m_view && renderer() && renderer()->needsLayout())
        m_view->layout();
    m_ignorePendingSheets = wasIgnoring;
}

void DocumentImpl::markVisuallyOrdered()
{
    m_visuallyOrdered = true;
    if (renderer() && renderer()->style())
        renderer()->style()->setVisuallyOrdered(true);
}

// ---- Attach and detach ----

void DocumentImpl::attach()
{
    if (m_view && m_view->paintDevice())
        m_paintDevice = m_view->paintDevice();
    if (!m_renderArena) {
        m_renderArena = new orvel::RenderArena(4096);
        m_renderArena->ref();
    }
    delete m_styleSelector;
    m_styleSelector = nullptr;
    // From the sheets collected so far: the walk of the tree waits for the render tree's updates.
    buildStyleSelector(false);
    // The root object of the render tree, in the document's arena.
    if (orvel::RenderObject* root = new (m_renderArena) orvel::RenderCanvas(this, m_view)) {
        if (renderer())
            renderer()->detach();
        setRenderer(root);
    }
    recalcStyle(4);

    // The children are attached under the root render object, which they need as their
    // parent renderer; only the document's own node step runs without it.
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling())
        child->attach();
    orvel::RenderObject* root = renderer();
    setRenderer(nullptr);
    NodeImpl::attach();
    setRenderer(root);
}

void DocumentImpl::detach()
{
    orvel::RenderObject* root = renderer();
    setRenderer(nullptr);
    dropTokenizer();
    m_imageLoadEventsSoon.clear();
    m_imageLoadEventsDispatching.clear();
    if (m_imageLoadEventTimer) {
        killTimer(m_imageLoadEventTimer);
        m_imageLoadEventTimer = 0;
    }
    // Every element leaves the rendered tree and each would purge its own records, thousands of look-ups
    // into tables that are emptied as a whole here; the styles made when the tree comes back record anew.
    if (m_restyleTracker)
        m_restyleTracker->forgetAllRecords();
    // Likewise the counters, deleted together before their objects go.
    if (!m_renderCounterTable.isEmpty())
        orvel::RenderObject::releaseAllCounters(this);
    // The render tree goes first, from its root: each object then leaves a parent that goes right after
    // it, instead of the parent that every node's own object would leave, one by one, in tree order.
    // The nodes find their objects gone.
    if (root)
        root->detach();
    NodeBaseImpl::detach();
    m_view = nullptr;
    if (m_renderArena) {
        m_renderArena->deref();
        m_renderArena = nullptr;
    }
}

} // namespace DOM
