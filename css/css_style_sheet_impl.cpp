#include "css/css_style_sheet_impl.h"

#include "css/css_parser_hook.h"
#include "css/css_rule_impl.h"
#include "css/cssom_services.h"
#include "css/media_list_impl.h"

namespace DOM {

StyleSheetImpl::StyleSheetImpl(StyleBaseImpl* parent, const DOMString& href)
    : StyleListImpl(parent)
    , m_href(href)
    , m_title(DOMString(""))
{
}

StyleSheetImpl::StyleSheetImpl(NodeImpl* ownerNode, const DOMString& href)
    : StyleListImpl(nullptr)
    , m_ownerNode(ownerNode)
    , m_href(href)
    , m_title(DOMString(""))
{
}

StyleSheetImpl::~StyleSheetImpl()
{
    releaseChild(m_media);
}

StyleSheetImpl* StyleSheetImpl::parentStyleSheet() const
{
    StyleBaseImpl* p = parent();
    if (!p)
        return nullptr;
    if (p->isStyleSheet())
        return static_cast<StyleSheetImpl*>(p);
    if (p->isRule())
        return p->stylesheet();
    return nullptr;
}

void StyleSheetImpl::setMedia(MediaListImpl* media)
{
    // The same list again must not lose its parent link.
    if (media == m_media)
        return;
    if (media) {
        media->ref();
        media->setParent(this);
    }
    MediaListImpl* old = m_media;
    m_media = media;
    releaseChild(old);
}

void StyleSheetImpl::setDisabled(bool disabled)
{
    const bool changed = disabled != m_disabled;
    m_disabled = disabled;
    if (changed && isCSSStyleSheet() && m_ownerNode) {
        CSSOMServices* services = cssomServices();
        if (DocumentImpl* document = services->documentOf(m_ownerNode))
            services->updateStyleSelector(document, false);
    }
}

CSSStyleSheetImpl::CSSStyleSheetImpl(NodeImpl* ownerNode, const DOMString& href, bool implicit)
    : StyleSheetImpl(ownerNode, href)
    , m_document(cssomServices()->documentOf(ownerNode))
    , m_implicit(implicit)
{
    m_children = new QList<StyleBaseImpl*>;
}

CSSStyleSheetImpl::CSSStyleSheetImpl(StyleBaseImpl* parent, const DOMString& href)
    : StyleSheetImpl(parent, href)
{
    StyleSheetImpl* parentSheet = parent ? parent->stylesheet() : nullptr;
    if (parentSheet && parentSheet->isCSSStyleSheet())
        m_document = static_cast<CSSStyleSheetImpl*>(parentSheet)->document();
    m_children = new QList<StyleBaseImpl*>;
}

CSSStyleSheetImpl::~CSSStyleSheetImpl()
{
    delete m_namespaces;
}

bool CSSStyleSheetImpl::parseString(const DOMString& text, bool strict)
{
    setStrictParsing(strict);
    if (CSSParserHook* parser = cssParserHook())
        parser->parseSheet(this, text, strict);
    return true;
}

CSSRuleImpl* CSSStyleSheetImpl::ownerRule() const
{
    StyleBaseImpl* p = parent();
    return p && p->isRule() ? static_cast<CSSRuleImpl*>(p) : nullptr;
}

CSSRuleListImpl* CSSStyleSheetImpl::cssRules(bool omitCharsetRules)
{
    return new CSSRuleListImpl(this, omitCharsetRules);
}

void CSSStyleSheetImpl::changed()
{
    if (m_document)
        cssomServices()->updateStyleSelector(m_document, true);
}

unsigned CSSStyleSheetImpl::insertRule(const DOMString& text, unsigned index, int& exceptionCode)
{
    exceptionCode = 0;
    if (index > length()) {
        exceptionCode = IndexSizeError;
        return 0;
    }
    CSSParserHook* parser = cssParserHook();
    CSSRuleImpl* rule = parser ? parser->parseRule(this, text, useStrictParsing()) : nullptr;
    if (!rule) {
        exceptionCode = SyntaxError;
        return 0;
    }
    insert(index, rule);
    namespaceRulesChanged(rule);
    changed();
    return index;
}

void CSSStyleSheetImpl::deleteRule(unsigned index, int& exceptionCode)
{
    exceptionCode = 0;
    if (index >= length()) {
        exceptionCode = IndexSizeError;
        return;
    }
    StyleBaseImpl* child = take(index);
    if (child->isRule())
        namespaceRulesChanged(static_cast<CSSRuleImpl*>(child));
    detachChild(child);
    changed();
}

void CSSStyleSheetImpl::namespaceRulesChanged(CSSRuleImpl* rule)
{
    if (rule->type() != CSSRuleImpl::NAMESPACE_RULE)
        return;
    delete m_namespaces;
    m_namespaces = nullptr;
    if (static_cast<CSSNamespaceRuleImpl*>(rule)->prefix().isEmpty())
        rebuildNamespaces();
}

void CSSStyleSheetImpl::appendNamespaceRule(CSSNamespaceRuleImpl* rule)
{
    if (!rule)
        return;
    append(rule);
    namespaceRulesChanged(rule);
}

void CSSStyleSheetImpl::rebuildNamespaces()
{
    delete m_namespaces;
    m_namespaces = new QList<CSSNamespaceRuleImpl*>;
    m_defaultNamespace.setId(NameIdTable::noId);
    NameIdTable* table = nameTable(NameTableKind::Namespace);
    for (unsigned i = 0; i < length(); ++i) {
        StyleBaseImpl* child = item(i);
        if (!child->isRule() || static_cast<CSSRuleImpl*>(child)->type() != CSSRuleImpl::NAMESPACE_RULE)
            continue;
        auto* rule = static_cast<CSSNamespaceRuleImpl*>(child);
        if (rule->namespaceURI().isNull())
            continue;
        if (rule->prefix().isEmpty()) {
            const quint16 id = table->addName(rule->namespaceURI(), NameIdTable::Exact);
            m_defaultNamespace.setId(id);
            table->derefId(id);
        }
        m_namespaces->append(rule);
    }
}

void CSSStyleSheetImpl::resolveNamespace(NamespaceIdRef& slot, const DOMString& prefix)
{
    if (prefix.isEmpty()) {
        slot.setId(emptyNamespace);
        return;
    }
    if (prefix == "*") {
        slot.setId(NameIdTable::noId);
        return;
    }
    if (!m_namespaces)
        rebuildNamespaces();
    for (int i = m_namespaces->size() - 1; i >= 0; --i) {
        const CSSNamespaceRuleImpl* rule = m_namespaces->at(i);
        if (rule->prefix() != prefix)
            continue;
        NameIdTable* table = nameTable(NameTableKind::Namespace);
        const quint16 id = table->addName(rule->namespaceURI(), NameIdTable::Exact);
        slot.setId(id);
        table->derefId(id);
        return;
    }
}

bool CSSStyleSheetImpl::isLoading()
{
    for (unsigned i = 0; i < length(); ++i) {
        StyleBaseImpl* child = item(i);
        if (child->isImportRule() && static_cast<CSSImportRuleImpl*>(child)->isLoading()) {
            m_loaded = false;
            return true;
        }
    }
    m_loaded = true;
    return false;
}

void CSSStyleSheetImpl::updateLoadedState()
{
    if (isLoading())
        return;
    if (parent())
        parent()->updateLoadedState();
    if (m_ownerNode) {
        m_loaded = cssomServices()->sheetLoadedTest(m_ownerNode);
        return;
    }
    StyleSheetImpl* parentSheet = parent() ? parent()->stylesheet() : nullptr;
    m_loaded
        = !(parentSheet && parentSheet->isCSSStyleSheet()) || static_cast<CSSStyleSheetImpl*>(parentSheet)->loaded();
}

void CSSStyleSheetImpl::registerPendingLoad()
{
    if (!m_loaded)
        return;
    if (parent())
        parent()->registerPendingLoad();
    else if (m_ownerNode)
        cssomServices()->pendingSheetNotice(m_ownerNode);
}

StyleSheetListImpl::~StyleSheetListImpl()
{
    for (StyleSheetImpl* sheet : qAsConst(m_sheets))
        sheet->deref();
}

void StyleSheetListImpl::bringUpToDate() const
{
    CSSOMServices* services = cssomServices();
    if (m_document && services->styleSheetListNeedsRebuild(m_document))
        services->rebuildStyleSheetList(m_document, true);
}

void StyleSheetListImpl::add(StyleSheetImpl* sheet)
{
    bringUpToDate();
    if (!sheet || m_sheets.contains(sheet))
        return;
    sheet->ref();
    m_sheets.append(sheet);
}

void StyleSheetListImpl::remove(StyleSheetImpl* sheet)
{
    bringUpToDate();
    if (m_sheets.removeOne(sheet))
        sheet->deref();
}

static bool countsInList(const StyleSheetImpl* sheet)
{
    return !sheet->isCSSStyleSheet() || !static_cast<const CSSStyleSheetImpl*>(sheet)->implicit();
}

unsigned StyleSheetListImpl::length() const
{
    bringUpToDate();
    unsigned count = 0;
    for (const StyleSheetImpl* sheet : m_sheets) {
        if (countsInList(sheet))
            ++count;
    }
    return count;
}

StyleSheetImpl* StyleSheetListImpl::item(unsigned index) const
{
    bringUpToDate();
    unsigned seen = 0;
    for (StyleSheetImpl* sheet : m_sheets) {
        if (!countsInList(sheet))
            continue;
        if (seen++ == index)
            return sheet;
    }
    return nullptr;
}

} // namespace DOM
