/*
 * Implements the CSS rule objects and the lists that hold them, tied together by counted
 * references going down and plain parent pointers going up. Whoever drops a child therefore has to
 * cut its parent link as well, since a script may keep the child alive longer. An import rule asks
 * for its sheet as soon as it is constructed, parses the text when the cache delivers it and
 * passes the end of loading up to its parent. Edits to a media rule go through the parser hook and
 * then have the document's style selector updated.
 */
#include "css/css_rule_impl.h"

#include "css/css_parser_hook.h"
#include "css/css_serialization.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/cssom_services.h"
#include "css/media_list_impl.h"
#include "css/parsed_selector.h"
#include "loader/cached_css_style_sheet.h"

#include <algorithm>

namespace DOM {

namespace {

// Puts the block into the slot with a reference and a parent, then lets the old one go. Setting
// the same block again has to return early: releasing it as the old block would cut the parent
// link of the block still in the slot.
void replaceDeclaration(StyleBaseImpl* owner, CSSStyleDeclarationImpl*& slot, CSSStyleDeclarationImpl* block)
{
    if (block == slot)
        return;
    if (block) {
        block->ref();
        block->setParent(owner);
    }
    CSSStyleDeclarationImpl* old = slot;
    slot = block;
    StyleBaseImpl::releaseChild(old);
}

QString declarationText(const CSSStyleDeclarationImpl* block)
{
    return block ? block->cssText().string() : QString();
}

} // namespace

// Climbs through enclosing rules to the nearest sheet: a style rule inside @media asks the media
// rule, which answers with its own parent sheet. Null once the chain is detached.
CSSStyleSheetImpl* CSSRuleImpl::parentStyleSheet() const
{
    StyleBaseImpl* p = parent();
    if (p && p->isRule())
        return static_cast<CSSRuleImpl*>(p)->parentStyleSheet();
    return p && p->isCSSStyleSheet() ? static_cast<CSSStyleSheetImpl*>(p) : nullptr;
}

CSSRuleImpl* CSSRuleImpl::parentRule() const
{
    StyleBaseImpl* p = parent();
    return p && p->isRule() ? static_cast<CSSRuleImpl*>(p) : nullptr;
}

void CSSRuleImpl::setCssText(const DOMString&, int& exceptionCode)
{
    exceptionCode = NoModificationAllowed;
}

CSSStyleRuleImpl::CSSStyleRuleImpl(StyleBaseImpl* parent)
    : CSSRuleImpl(parent, STYLE_RULE)
{
}

CSSStyleRuleImpl::~CSSStyleRuleImpl()
{
    releaseChild(m_style);
    deleteSelectors();
}

void CSSStyleRuleImpl::setDeclaration(CSSStyleDeclarationImpl* block)
{
    replaceDeclaration(this, m_style, block);
}

// The count tells which union member is live, so chains() is read before the count is reset. With
// one selector it points at the member inside the rule, and only a count above one has a pool
// block to free.
void CSSStyleRuleImpl::deleteSelectors()
{
    ParsedSelector* const* held = chains();
    for (int i = 0; i < m_selectorCount; ++i)
        delete held[i];
    if (m_selectorCount > 1)
        orvel::SmallBlockPool::freeShared(m_selectorBlock);
    m_selectorBlock = nullptr;
    m_selectorCount = 0;
}

// Copies the pointers, not the chains; the array itself stays with the caller. The old chains are
// deleted first, so those passed in must not be ones this rule already holds.
void CSSStyleRuleImpl::setSelectors(ParsedSelector* const* chains, int count)
{
    deleteSelectors();
    if (count == 1) {
        m_onlySelector = chains[0];
    } else if (count > 1) {
        m_selectorBlock = static_cast<ParsedSelector**>(
            orvel::SmallBlockPool::allocateShared(sizeof(ParsedSelector*) * std::size_t(count)));
        std::copy(chains, chains + count, m_selectorBlock);
    }
    m_selectorCount = count;
}

DOMString CSSStyleRuleImpl::selectorText() const
{
    if (!m_selectorCount)
        return DOMString();
    QStringList texts;
    for (int i = 0; i < m_selectorCount; ++i)
        texts << selectorAt(i)->selectorText().string();
    return DOMString(texts.join(QLatin1String(", ")));
}

void CSSStyleRuleImpl::setSelectorText(const DOMString&, int& exceptionCode)
{
    exceptionCode = NoModificationAllowed;
}

DOMString CSSStyleRuleImpl::cssText() const
{
    return DOMString(selectorText().string() + QLatin1String(" { ") + declarationText(m_style) + QLatin1Char('}'));
}

DOMString CSSCharsetRuleImpl::cssText() const
{
    return DOMString(QLatin1String("@charset ") + serializeCSSString(m_encoding.string()) + QLatin1Char(';'));
}

CSSImportRuleImpl::CSSImportRuleImpl(StyleBaseImpl* parent, const DOMString& href, MediaListImpl* media)
    : CSSRuleImpl(parent, IMPORT_RULE)
    , m_href(href)
{
    init(media);
}

CSSImportRuleImpl::CSSImportRuleImpl(StyleBaseImpl* parent, const DOMString& href, const DOMString& mediaText)
    : CSSRuleImpl(parent, IMPORT_RULE)
    , m_href(href)
{
    init(new MediaListImpl(this, mediaText, false));
}

// Shared end of both constructors. A null media list is replaced by an empty one, so m_media is
// set for the rule's whole life and cssText() reads it without a test. Loading comes last because
// it needs the parent and href in place.
void CSSImportRuleImpl::init(MediaListImpl* media)
{
    if (!media)
        media = new MediaListImpl(this, false);
    media->ref();
    media->setParent(this);
    m_media = media;
    load();
}

CSSImportRuleImpl::~CSSImportRuleImpl()
{
    releaseChild(m_media);
    releaseStyleSheet();
    // The cache holds a plain pointer to this rule as its client and must not call it after it is
    // gone.
    if (m_cachedSheet)
        m_cachedSheet->removeClient(this);
}

void CSSImportRuleImpl::releaseStyleSheet()
{
    CSSStyleSheetImpl* old = m_styleSheet;
    m_styleSheet = nullptr;
    releaseChild(old);
}

DOMString CSSImportRuleImpl::cssText() const
{
    return DOMString(QLatin1String("@import ") + serializeCSSURL(m_href.string()) + QLatin1Char(' ')
        + m_media->mediaText().string() + QLatin1Char(';'));
}

bool CSSImportRuleImpl::isLoading() const
{
    return m_loading || (m_styleSheet && m_styleSheet->isLoading());
}

// Passes the news up only when neither this rule's own fetch nor an import nested in its sheet is
// still running. Callers clear m_loading first, or the call would stop here and the parent would
// not hear of it.
void CSSImportRuleImpl::updateLoadedState()
{
    if (m_loading || (m_styleSheet && m_styleSheet->isLoading()))
        return;
    if (parent())
        parent()->updateLoadedState();
}

void CSSImportRuleImpl::load()
{
    m_loading = false;
    // The climb crosses import rules and their sheets, so a nested import reaches the outermost
    // sheet and takes the document from there.
    StyleBaseImpl* root = this;
    while (root->parent())
        root = root->parent();
    // A sheet without a document has no loader to ask: the import stays unloaded.
    DocumentImpl* document = root->isCSSStyleSheet() ? static_cast<CSSStyleSheetImpl*>(root)->document() : nullptr;
    if (!document)
        return;

    // A relative href counts from the sheet holding the rule, not from the outermost one: "b.css"
    // in a sheet from folder "css" means "css/b.css". If that sheet has no href, the text is used
    // as written.
    const CSSStyleSheetImpl* parentSheet = parentStyleSheet();
    QString url = m_href.string();
    if (parentSheet && !parentSheet->href().isEmpty())
        url = QUrl(parentSheet->href().string()).resolved(QUrl(url)).toString();

    // A sheet that imports itself, or one of the sheets importing it, is not fetched again.
    for (StyleBaseImpl* o = parent(); o; o = o->parent()) {
        // Only ancestors are compared. If a.css imports b.css and that imports a.css, the second
        // import stops here, while two sibling rules may still import the same sheet.
        if (url == o->baseURL().toString())
            return;
    }

    orvel::CachedCSSStyleSheet* cached
        = cssomServices()->requestStyleSheet(document, url, parentSheet ? parentSheet->charset() : DOMString());
    if (!cached)
        return;
    // Registered only once there is a request to wait for, so the early returns above leave the
    // parent with no load that would never end.
    if (parent())
        parent()->registerPendingLoad();
    // Both members are set before the rule becomes a client, because setStyleSheet() reads
    // m_cachedSheet and clears m_loading.
    m_loading = true;
    m_cachedSheet = cached;
    cached->addClient(this);
}

void CSSImportRuleImpl::setStyleSheet(
    const DOMString& url, const DOMString& sheet, const DOMString& charset, const DOMString& mimeType)
{
    releaseStyleSheet();
    m_styleSheet = new CSSStyleSheetImpl(this, url);
    m_styleSheet->setCharset(charset);
    m_styleSheet->ref();

    CSSStyleSheetImpl* parentSheet = parentStyleSheet();
    const bool quirks = parentSheet && !parentSheet->useStrictParsing();
    const QUrl finalUrl = m_cachedSheet ? m_cachedSheet->finalUrl() : QUrl(url.string());
    PageOrigin* pageOrigin = parentSheet ? cssomServices()->documentOrigin(parentSheet->document()) : nullptr;
    // Text that may not be parsed as a style sheet is replaced by an empty one: the rule still
    // gets a sheet, without rules, and loading still ends normally.
    const DOMString text = orvel::mayParseAsStyleSheet(mimeType, quirks, pageOrigin, finalUrl) ? sheet : DOMString("");
    // m_loading stays true during the parse, so an updateLoadedState() call arriving meanwhile
    // stops at this rule. The call after it reports the end, unless imports found in the text are
    // still loading.
    m_styleSheet->parseString(text, !quirks);
    m_loading = false;
    updateLoadedState();
}

// A failed fetch also counts as the end of loading; otherwise the parent would go on waiting for
// this import.
void CSSImportRuleImpl::error(int, const QString&)
{
    releaseStyleSheet();
    m_loading = false;
    updateLoadedState();
}

CSSMediaRuleImpl::CSSMediaRuleImpl(StyleBaseImpl* parent, MediaListImpl* media, CSSRuleListImpl* rules)
    : CSSRuleImpl(parent, MEDIA_RULE)
    , m_media(media)
    , m_rules(rules ? rules : new CSSRuleListImpl)
{
    if (m_media) {
        m_media->ref();
        m_media->setParent(this);
    }
    m_rules->ref();
    // The rules inside belong to this rule, not to the sheet: a script that keeps the rule
    // after its sheet has gone still finds a live parent for each of them.
    for (unsigned i = 0; i < m_rules->length(); ++i)
        m_rules->item(i)->setParent(this);
}

CSSMediaRuleImpl::CSSMediaRuleImpl(StyleBaseImpl* parent)
    : CSSMediaRuleImpl(parent, nullptr, nullptr)
{
}

CSSMediaRuleImpl::CSSMediaRuleImpl(StyleBaseImpl* parent, const DOMString& mediaText)
    : CSSMediaRuleImpl(parent, nullptr, nullptr)
{
    m_media = new MediaListImpl(this, mediaText, false);
    m_media->ref();
}

// The rules may outlive this one through references held elsewhere, so their parent pointers are
// cleared before the list is let go.
CSSMediaRuleImpl::~CSSMediaRuleImpl()
{
    releaseChild(m_media);
    for (unsigned i = 0; i < m_rules->length(); ++i)
        m_rules->item(i)->setParent(nullptr);
    m_rules->deref();
}

// Answers the new rule's index, but 0 for a null rule too. Unlike insertRule() it does not update
// the style selector.
unsigned CSSMediaRuleImpl::append(CSSRuleImpl* rule)
{
    if (!rule)
        return 0;
    rule->setParent(this);
    m_rules->append(rule);
    return m_rules->length() - 1;
}

void CSSMediaRuleImpl::changed()
{
    CSSStyleSheetImpl* sheet = parentStyleSheet();
    if (sheet && sheet->document())
        cssomServices()->updateStyleSelector(sheet->document(), true);
}

// An index equal to the length appends. A missing parser and text that is not one rule both end in
// SyntaxError, with the list untouched.
unsigned CSSMediaRuleImpl::insertRule(const DOMString& text, unsigned index, int& exceptionCode)
{
    exceptionCode = 0;
    if (index > m_rules->length()) {
        exceptionCode = IndexSizeError;
        return 0;
    }
    CSSParserHook* parser = cssParserHook();
    CSSRuleImpl* rule = parser ? parser->parseRule(parentStyleSheet(), text, useStrictParsing()) : nullptr;
    if (!rule) {
        exceptionCode = SyntaxError;
        return 0;
    }
    // The parser was given the sheet as parent; the rule is moved under this one so that
    // parentRule() finds it.
    rule->setParent(this);
    m_rules->insertRule(rule, index);
    changed();
    return index;
}

void CSSMediaRuleImpl::deleteRule(unsigned index, int& exceptionCode)
{
    exceptionCode = 0;
    CSSRuleImpl* rule = m_rules->item(index);
    if (!rule) {
        exceptionCode = IndexSizeError;
        return;
    }
    // Held over the list's release, so that it goes only once its parent link is cut.
    rule->ref();
    m_rules->deleteRule(index);
    releaseChild(rule);
    changed();
}

DOMString CSSMediaRuleImpl::cssText() const
{
    QString text = QStringLiteral("@media ");
    if (m_media)
        text += m_media->mediaText().string() + QLatin1Char(' ');
    text += QLatin1String("{ \n");
    for (unsigned i = 0; i < m_rules->length(); ++i)
        text += QLatin1String("  ") + m_rules->item(i)->cssText().string() + QLatin1Char('\n');
    return DOMString(text + QLatin1Char('}'));
}

CSSFontFaceRuleImpl::~CSSFontFaceRuleImpl()
{
    releaseChild(m_style);
}

void CSSFontFaceRuleImpl::setDeclaration(CSSStyleDeclarationImpl* block)
{
    replaceDeclaration(this, m_style, block);
}

DOMString CSSFontFaceRuleImpl::cssText() const
{
    return DOMString(QLatin1String("@font-face { ") + declarationText(m_style) + QLatin1Char('}'));
}

CSSPageRuleImpl::~CSSPageRuleImpl()
{
    releaseChild(m_style);
}

void CSSPageRuleImpl::setDeclaration(CSSStyleDeclarationImpl* block)
{
    replaceDeclaration(this, m_style, block);
}

void CSSPageRuleImpl::setSelectorText(const DOMString&, int& exceptionCode)
{
    exceptionCode = NoModificationAllowed;
}

// Works in one of two ways: with m_list set it is a live view of the sheet's children, otherwise
// it owns references to rules in m_rules. Leaving out @charset rules takes the second way, so
// later changes to the sheet do not show in it.
CSSRuleListImpl::CSSRuleListImpl(StyleListImpl* list, bool omitCharsetRules)
{
    if (!list)
        return;
    if (!omitCharsetRules) {
        m_list = list;
        m_list->ref();
        return;
    }
    for (unsigned i = 0; i < list->length(); ++i) {
        StyleBaseImpl* child = list->item(i);
        if (child->isRule() && !child->isCharsetRule())
            append(static_cast<CSSRuleImpl*>(child));
    }
}

CSSRuleListImpl::~CSSRuleListImpl()
{
    for (CSSRuleImpl* rule : qAsConst(m_rules))
        rule->deref();
    if (m_list)
        m_list->deref();
}

unsigned CSSRuleListImpl::length() const
{
    return m_list ? m_list->length() : unsigned(m_rules.size());
}

// In a live view a child that is not a rule still counts in length() but comes back as null here,
// so null does not always mean the end.
CSSRuleImpl* CSSRuleListImpl::item(unsigned index) const
{
    if (m_list) {
        StyleBaseImpl* child = m_list->item(index);
        return child && child->isRule() ? static_cast<CSSRuleImpl*>(child) : nullptr;
    }
    return index < unsigned(m_rules.size()) ? m_rules.at(int(index)) : nullptr;
}

void CSSRuleListImpl::append(CSSRuleImpl* rule)
{
    if (!rule)
        return;
    rule->ref();
    m_rules.append(rule);
}

// Edits m_rules only, which a live view does not read. As 0 is also the answer for a refused
// insertion, callers that need to tell the two apart check the index beforehand, as
// CSSMediaRuleImpl does.
unsigned CSSRuleListImpl::insertRule(CSSRuleImpl* rule, unsigned index)
{
    if (!rule || index > unsigned(m_rules.size()))
        return 0;
    rule->ref();
    m_rules.insert(int(index), rule);
    return index;
}

void CSSRuleListImpl::deleteRule(unsigned index)
{
    if (index >= unsigned(m_rules.size()))
        return;
    // The rule leaves the list before its reference is dropped, which may destroy it. Its parent
    // link is not touched here; that is up to the caller.
    m_rules.takeAt(int(index))->deref();
}

} // namespace DOM
