#include "style/css_style_selector.h"

#include "core/class_name_list.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "core/node_impl.h"
#include "core/restyle_tracker.h"
#include "css/css_font_selector.h"
#include "css/css_names.h"
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_value_impl.h"
#include "css/cssom_services.h"
#include "css/media_condition.h"
#include "css/media_list_impl.h"
#include "css/parsed_selector.h"
#include "data/data_directories.h"
#include "html/html_element_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_object.h"
#include "settings/orvel_global.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"
#include "style/media_matcher.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <iterator>

namespace orvel {

namespace {
// The document's parse and HTML modes that change how names are compared.
constexpr int compatParseMode = 1;
constexpr int xhtmlMode = 2;
RenderStyle* s_placeholder = nullptr;
} // namespace

static QString& dataDirectoryStorage()
{
    static QString directory;
    return directory;
}

void CSSStyleSelector::setDataDirectory(const QString& directory)
{
    dataDirectoryStorage() = directory;
}

QString CSSStyleSelector::dataDirectory()
{
    return dataDirectoryStorage();
}

QString CSSStyleSelector::locateDefaultSheet(const QString& name)
{
    // A folder set by a test or tool is the only one searched, so that what it holds is all it sees.
    const QString& chosen = dataDirectoryStorage();
    return locateDataFile(
        QLatin1String("css/") + name, chosen.isEmpty() ? installedDataDirectories() : QStringList(chosen));
}

QString CSSStyleSelector::readDefaultSheet(const QString& path)
{
    if (path.isEmpty())
        return QString();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    QByteArray bytes = file.readAll();
    const int nul = bytes.indexOf('\0');
    if (nul >= 0)
        bytes.truncate(nul);
    return QString::fromLatin1(bytes);
}

bool CSSStyleSelector::hasDefaultStyleVersion(const QString& text)
{
    // The whole number must be read: "12" is not version 1.
    static const QRegularExpression key(QStringLiteral("ORVEL_STYLE_VERSION:\\s*(\\d+)"));
    const QRegularExpressionMatch match = key.match(text);
    if (!match.hasMatch())
        return false;
    bool ok = false;
    const int version = match.captured(1).toInt(&ok);
    return ok && version == defaultStyleVersion;
}

CSSOrderedRule::CSSOrderedRule(DOM::ParsedSelector* selector, DOM::CSSStyleRuleImpl* rule, int position)
    : selector(selector)
    , rule(rule)
    , position(position)
{
    rule->ref();
}

CSSOrderedRule::~CSSOrderedRule()
{
    rule->deref();
}

CSSStyleSelectorList::~CSSStyleSelectorList()
{
    qDeleteAll(*this);
}

static void appendStyleRule(CSSStyleSelectorList* list, DOM::CSSStyleRuleImpl* rule)
{
    for (int i = 0; i < rule->selectorCount(); ++i)
        list->append(new CSSOrderedRule(rule->selectorAt(i), rule, i));
}

// Whether the media apply; the viewport-dependent tests evaluated on the way go to the selector.
static bool mediaApply(const DOM::MediaListImpl* media, const MediaMatcher& matcher, CSSStyleSelector* selector)
{
    if (!media)
        return true;
    if (!selector)
        return matcher.matches(media);
    MediaQueryResultList results;
    const bool applies = matcher.matches(media, &results);
    for (const MediaQueryResult& result : qAsConst(results))
        selector->recordMediaResult(result.test, result.result);
    return applies;
}

static void registerFontFace(DOM::CSSRuleImpl* rule, CSSStyleSelector* selector)
{
    if (selector && selector->fontSelector())
        selector->fontSelector()->registerFontFaceRule(static_cast<DOM::CSSFontFaceRuleImpl*>(rule));
}

void CSSStyleSelectorList::appendSheet(
    DOM::StyleSheetImpl* sheet, const MediaMatcher& matcher, CSSStyleSelector* selector)
{
    if (!sheet || !sheet->isCSSStyleSheet())
        return;
    if (!mediaApply(sheet->media(), matcher, selector))
        return;
    for (unsigned i = 0; i < sheet->length(); ++i) {
        DOM::StyleBaseImpl* item = sheet->item(i);
        if (!item->isRule())
            continue;
        auto* rule = static_cast<DOM::CSSRuleImpl*>(item);
        switch (rule->type()) {
        case DOM::CSSRuleImpl::STYLE_RULE:
            appendStyleRule(this, static_cast<DOM::CSSStyleRuleImpl*>(rule));
            break;
        case DOM::CSSRuleImpl::IMPORT_RULE: {
            auto* import = static_cast<DOM::CSSImportRuleImpl*>(rule);
            if (mediaApply(import->media(), matcher, selector))
                appendSheet(import->styleSheet(), matcher, selector);
            break;
        }
        case DOM::CSSRuleImpl::MEDIA_RULE: {
            auto* media = static_cast<DOM::CSSMediaRuleImpl*>(rule);
            if (!mediaApply(media->media(), matcher, selector))
                break;
            DOM::CSSRuleListImpl* children = media->cssRules();
            for (unsigned j = 0; children && j < children->length(); ++j) {
                DOM::CSSRuleImpl* child = children->item(j);
                if (child && child->type() == DOM::CSSRuleImpl::STYLE_RULE)
                    appendStyleRule(this, static_cast<DOM::CSSStyleRuleImpl*>(child));
                else if (child && child->type() == DOM::CSSRuleImpl::FONT_FACE_RULE)
                    registerFontFace(child, selector);
            }
            break;
        }
        case DOM::CSSRuleImpl::FONT_FACE_RULE:
            registerFontFace(rule, selector);
            break;
        default:
            break;
        }
    }
}

namespace {

// One generation of the process-wide default sheets and their rule lists.
struct DefaultSheets {
    DOM::CSSStyleSheetImpl* defaultSheet = nullptr;
    DOM::CSSStyleSheetImpl* quirksSheet = nullptr;
    DOM::CSSStyleSheetImpl* presentationalSheet = nullptr;
    CSSStyleSelectorList* defaultList = nullptr;
    CSSStyleSelectorList* defaultPrintList = nullptr;
    CSSStyleSelectorList* quirksList = nullptr;
    CSSStyleSelectorList* presentationalList = nullptr;

    void release()
    {
        // The lists hold references to the sheets' rules: free them first.
        delete defaultList;
        delete defaultPrintList;
        delete quirksList;
        delete presentationalList;
        for (DOM::CSSStyleSheetImpl* sheet : {defaultSheet, quirksSheet, presentationalSheet}) {
            if (sheet)
                sheet->deref();
        }
        *this = DefaultSheets();
    }
};

DefaultSheets s_defaults;
// Generations dropped by forgetDefaultSheets: selectors made before may still read them, so they
// are freed only with the registry.
QList<DefaultSheets> s_retiredDefaults;

DOM::CSSStyleSheetImpl* parseDefaultSheet(const QString& text)
{
    // Owned by no document: the sheets outlive whichever document asked for them first.
    auto* sheet = new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr));
    sheet->ref();
    sheet->parseString(DOM::DOMString(text), true);
    return sheet;
}

CSSStyleSelectorList* makeList(DOM::CSSStyleSheetImpl* sheet, const MediaMatcher& matcher)
{
    auto* list = new CSSStyleSelectorList;
    list->appendSheet(sheet, matcher);
    return list;
}

} // namespace

void CSSStyleSelector::loadDefaultSheets(const ::OrvelSettings* settings)
{
    if (s_defaults.defaultList)
        return;
    const MediaMatcher screen("screen", false);
    const MediaMatcher print("print", false);
    bool builtIn = false;
    QString text = readBaseSheet(&builtIn);
    const auto sheetPath = [builtIn](const QString& name) {
        return builtIn ? builtInDataDirectory() + QLatin1String("/css/") + name : locateDefaultSheet(name);
    };
    if (settings)
        text += settings->settingsToCSS();
    s_defaults.defaultSheet = parseDefaultSheet(text);
    s_defaults.defaultList = makeList(s_defaults.defaultSheet, screen);
    s_defaults.defaultPrintList = makeList(s_defaults.defaultSheet, print);
    s_defaults.quirksSheet = parseDefaultSheet(readDefaultSheet(sheetPath(QStringLiteral("quirks.css"))));
    s_defaults.quirksList = makeList(s_defaults.quirksSheet, screen);
    s_defaults.presentationalSheet
        = parseDefaultSheet(readDefaultSheet(sheetPath(QStringLiteral("presentational.css"))));
    s_defaults.presentationalList = makeList(s_defaults.presentationalSheet, screen);
}

void CSSStyleSelector::clear()
{
    if (s_placeholder) {
        s_placeholder->deref();
        s_placeholder = nullptr;
    }
    s_defaults.release();
    for (DefaultSheets& retired : s_retiredDefaults)
        retired.release();
    s_retiredDefaults.clear();
}

void CSSStyleSelector::forgetDefaultSheets()
{
    if (s_defaults.defaultList || s_defaults.defaultSheet)
        s_retiredDefaults.append(s_defaults);
    s_defaults = DefaultSheets();
}

CSSStyleSelectorList* CSSStyleSelector::defaultList()
{
    return s_defaults.defaultList;
}

CSSStyleSelectorList* CSSStyleSelector::defaultPrintList()
{
    return s_defaults.defaultPrintList;
}

CSSStyleSelectorList* CSSStyleSelector::quirksList()
{
    return s_defaults.quirksList;
}

CSSStyleSelectorList* CSSStyleSelector::presentationalList()
{
    return s_defaults.presentationalList;
}

DOM::CSSStyleSheetImpl* CSSStyleSelector::defaultSheet()
{
    return s_defaults.defaultSheet;
}

// The keyword sizes from a medium size and a minimum in pixels and a scale.
static QList<int> keywordSizes(double medium, int minimum, double scale)
{
    static const double largeFactors[CSSStyleSelector::fontSizeCount]
        = {3.0 / 5, 3.0 / 4, 8.0 / 9, 1, 6.0 / 5, 3.0 / 2, 2, 3};
    static const double smallFactors[CSSStyleSelector::fontSizeCount]
        = {3.0 / 4, 5.0 / 6, 8.0 / 9, 1, 6.0 / 5, 3.0 / 2, 2, 3};
    const double* factors = medium * scale >= 12.5 ? largeFactors : smallFactors;
    QList<int> sizes;
    for (int i = 0; i < CSSStyleSelector::fontSizeCount; ++i)
        sizes.append(std::max(int(std::lround(medium * (scale * factors[i]))), minimum));
    return sizes;
}

QList<int> CSSStyleSelector::fontSizeTable(
    int mediumPoints, int minimumPoints, int dpi, int zoomPercent, int* minimumPixels)
{
    const double pointsToPixels = std::max(dpi, 96) / 72.0;
    const int minimum = int(minimumPoints * pointsToPixels);
    if (minimumPixels)
        *minimumPixels = minimum;
    return keywordSizes(mediumPoints * pointsToPixels, minimum, zoomPercent / 100.0);
}

QList<int> CSSStyleSelector::printFontSizeTable(int* minimumPixels)
{
    // A printed page has its own fixed sizes, whatever the screen settings and zoom say.
    if (minimumPixels)
        *minimumPixels = 6;
    return keywordSizes(12, 6, 1);
}

void CSSStyleSelector::setDocumentUrl(const QString& url)
{
    QUrl file(url);
    file.setQuery(QString());
    file.setFragment(QString());
    m_fileUrl = file.toString(QUrl::RemoveQuery | QUrl::RemoveFragment);
    const int slash = m_fileUrl.lastIndexOf(QLatin1Char('/'));
    // Without a path the last "/" is the authority's and cutting there would lose the host.
    m_directoryUrl = slash > 0 && !file.path().isEmpty() ? m_fileUrl.left(slash + 1) : m_fileUrl;
    m_hostUrl = file.toString(QUrl::RemoveQuery | QUrl::RemoveFragment | QUrl::RemovePath);
    noteTidyBases();
}

void CSSStyleSelector::computeFontSizes(int logicalDpi, int zoomPercent)
{
    QList<int> sizes;
    const int minFontSize = m_minFontSize;
    if (DOM::cssomServices()->printing())
        sizes = printFontSizeTable(&m_minFontSize);
    else if (m_settings)
        sizes = fontSizeTable(
            m_settings->mediumFontSize(), m_settings->minFontSize(), logicalDpi, zoomPercent, &m_minFontSize);
    else
        return;
    // An equal table stays the one held, and the kept styles with it.
    if (sizes != m_fontSizes) {
        m_fontSizes = sizes;
        styleInputChanged();
    }
    if (m_minFontSize != minFontSize)
        styleInputChanged();
    m_secondFontSizes = m_fontSizes;
}

QString CSSStyleSelector::readBaseSheet(bool* builtIn)
{
    const QString path = locateDefaultSheet(QStringLiteral("html4.css"));
    const QString text = readDefaultSheet(path);
    if (builtIn)
        *builtIn = false;
    if (hasDefaultStyleVersion(text))
        return text;
    // A library must not take its host down over a data file: the message stays, and the copy of
    // the sheets built into the library stands in for the whole installed set. A missing sheet was
    // reported with the folders searched when it was looked for.
    if (!path.isEmpty()) {
        qCCritical(orvelLoggingCategory,
            "!!!!!!! ERROR !!!!!!! - ORVEL default stylesheet version mismatch. Aborting. Check your "
            "installation. File used was: %s. Expected STYLE_VERSION %d\n",
            QFileInfo(path).absoluteFilePath().toLatin1().constData(), defaultStyleVersion);
    }
    qCCritical(orvelLoggingCategory, "Using the default style sheets built into the library instead.");
    if (builtIn)
        *builtIn = true;
    return readDefaultSheet(builtInDataDirectory() + QLatin1String("/css/html4.css"));
}

CSSStyleSelector::CSSStyleSelector(bool strict)
    : m_strict(strict)
{
}

CSSStyleSelector::CSSStyleSelector(DOM::DocumentImpl* document, const QString& userStyleSheet,
    DOM::StyleSheetListImpl* styleSheets, const QString& url, bool strict)
    : m_strict(strict)
{
    initForDocument(document);
    if (m_logicalDpi)
        computeFontSizes(m_logicalDpi, m_part ? m_part->fontScaleFactor() : 100);
    rebuildRootDefaultStyle(document);
    if (m_view)
        m_medium.reset(new MediaMatcher(m_view->mediaType(), m_part, m_rootDefaultStyle));
    else
        m_medium.reset(new MediaMatcher(QStringLiteral("all"), nullptr, m_rootDefaultStyle));

    if (!userStyleSheet.isEmpty()) {
        m_userSheet = new DOM::CSSStyleSheetImpl(static_cast<DOM::StyleBaseImpl*>(nullptr));
        m_userSheet->ref();
        m_userSheet->parseString(DOM::DOMString(userStyleSheet), true);
        m_userList.reset(new CSSStyleSelectorList);
        m_userList->appendSheet(m_userSheet, *m_medium, this);
    }
    if (styleSheets) {
        for (DOM::StyleSheetImpl* sheet : styleSheets->sheets())
            addAuthorSheet(sheet);
    }
    buildRuleIndex();
    setDocumentUrl(url);
}

CSSStyleSelector::CSSStyleSelector(DOM::CSSStyleSheetImpl* sheet)
    : m_strict(true)
{
    DOM::DocumentImpl* document = sheet ? sheet->document() : nullptr;
    if (document)
        m_strict = document->parseMode() != compatParseMode;
    initForDocument(document);
    rebuildRootDefaultStyle(document);
    if (m_view)
        m_medium.reset(new MediaMatcher(m_view->mediaType(), m_part, m_rootDefaultStyle));
    else
        m_medium.reset(new MediaMatcher(QStringLiteral("screen"), nullptr, m_rootDefaultStyle));
    addAuthorSheet(sheet);
}

CSSStyleSelector::~CSSStyleSelector()
{
    clearQueryStyles();
    clearMatchedStyles();
    m_authorList.reset();
    m_implicitList.reset();
    m_userList.reset();
    if (m_userSheet)
        m_userSheet->deref();
    if (m_rootDefaultStyle)
        m_rootDefaultStyle->deref();
    delete m_fontSelector;
}

void CSSStyleSelector::initForDocument(DOM::DocumentImpl* document)
{
    m_document = document;
    m_fontSelector = new DOM::CSSFontSelector(document);
    m_view = document ? document->view() : nullptr;
    m_part = m_view ? m_view->part() : nullptr;
    m_settings = m_part && m_part->settings() ? m_part->settings() : OrvelGlobal::defaultHTMLSettings();
    // A document no view shows is styled for the usual screen resolution, as its fonts are.
    m_logicalDpi = m_view ? m_view->logicalDpiY() : document ? document->logicalDpiY() : 0;
    styleInputChanged();
    // The default sheets belong to no document: the settings are the only thing they take.
    loadDefaultSheets(m_settings);
    m_defaultList = defaultList();
    m_defaultPrintList = defaultPrintList();
    m_quirksList = quirksList();
    m_presentationalList = presentationalList();
    // The default sheets belong to no document, so their attribute names reach each document's
    // restyle tracker from here: a [disabled] or input[type] rule must restyle on a change.
    if (document) {
        for (const CSSStyleSelectorList* list :
            {m_defaultList, m_defaultPrintList, m_quirksList, m_presentationalList}) {
            if (!list)
                continue;
            for (const CSSOrderedRule* rule : *list)
                registerSelectorNames(document, rule->selector);
        }
    }
}

void CSSStyleSelector::addAuthorSheet(DOM::StyleSheetImpl* sheet)
{
    if (!sheet || !sheet->isCSSStyleSheet())
        return;
    if (static_cast<DOM::CSSStyleSheetImpl*>(sheet)->implicit()) {
        if (!m_implicitList)
            m_implicitList.reset(new CSSStyleSelectorList);
        m_implicitList->appendSheet(sheet, *m_medium, this);
    } else if (!sheet->disabled()) {
        if (!m_authorList)
            m_authorList.reset(new CSSStyleSelectorList);
        m_authorList->appendSheet(sheet, *m_medium, this);
    }
}

void CSSStyleSelector::refreshFromDocument()
{
    if (!m_document)
        return;
    if (OrvelView* view = m_document->view()) {
        m_view = view;
        const int logicalDpi = view->logicalDpiY();
        if (logicalDpi != m_logicalDpi) {
            m_logicalDpi = logicalDpi;
            styleInputChanged();
        }
        if (OrvelPart* part = view->part()) {
            m_part = part;
            const ::OrvelSettings* settings = part->settings();
            if (settings && settings != m_settings) {
                m_settings = settings;
                styleInputChanged();
            }
        }
    }
}

void CSSStyleSelector::rebuildRootDefaultStyle(DOM::DocumentImpl* document)
{
    if (document && document == m_document)
        refreshFromDocument();
    m_parentStyle = nullptr;
    // The kept query styles inherit from the old default, whose address the new one may take.
    clearQueryStyles();
    clearMatchedStyles();
    if (m_rootDefaultStyle)
        m_rootDefaultStyle->deref();
    m_rootDefaultStyle = new RenderStyle();
    m_rootDefaultStyle->ref();
    auto* initial = new DOM::CSSInitialValueImpl;
    initial->ref();
    applyDeclarationTo(m_rootDefaultStyle, nullptr, nullptr, DOM::CSS_PROP_FONT_SIZE, initial);
    initial->deref();
}

RenderStyle* CSSStyleSelector::placeholderStyle()
{
    if (!s_placeholder) {
        s_placeholder = new RenderStyle();
        s_placeholder->setDisplay(RenderStyle::DisplayNone);
        s_placeholder->ref();
    }
    return s_placeholder;
}

static bool contentReadsAttribute(const DOM::CSSValueImpl* value);

// The rule index: every distinct selector once, bucketed by what its subject compound starts
// with, and every declaration as a cascade entry, pre-sorted so that the per-element sort has
// little left to do.
void CSSStyleSelector::buildRuleIndex()
{
    m_selectors.clear();
    m_selectorMap.clear();
    m_entries.clear();
    m_visitedSelectors.clear();
    m_idMap.clear();
    m_subjectIds.clear();
    m_subjectIdFilter = 0;
    m_classMap.clear();
    m_tagMap.clear();
    const bool print = m_medium && m_medium->medium() == QLatin1String("print") && m_defaultPrintList;
    indexRuleList(print ? m_defaultPrintList : m_defaultList, DefaultOrigin, DefaultOrigin);
    if (!m_strict)
        indexRuleList(m_quirksList, DefaultOrigin, DefaultOrigin);
    indexRuleList(m_userList.get(), UserOrigin, UserImportantOrigin);
    indexRuleList(m_presentationalList, PresentationalOrigin, PresentationalOrigin);
    indexRuleList(m_implicitList.get(), PresentationalOrigin, PresentationalOrigin);
    indexRuleList(m_authorList.get(), AuthorOrigin, AuthorImportantOrigin);

    // The passed chains index the selectors of the old index.
    clearPassedChains();
    const int n = int(m_selectors.size());
    m_records.assign(size_t(n), SelectorRecord {Untouched, qint32(m_entries.size())});
    m_links.assign(size_t(n), n);
    m_universalHead = n;
    m_subjectChecks.resize(size_t(n));
    m_ancestorNeeds.clear();
    for (int i = n - 1; i >= 0; --i) {
        DOM::ParsedSelector* selector = m_selectors[i];
        SubjectCheck& check = m_subjectChecks[size_t(i)];
        check = subjectCheckOf(selector);
        // A bare tag ("p") is matched by every element its subject check lets through, which tests the tag and
        // the namespace (the default sheets name the HTML one).
        if (!selector->next()) {
            const quint16 attribute = selector->attrLocalId();
            if (selector->match() == DOM::ParsedSelector::None
                && (!attribute || attribute == DOM::ParsedSelector::anyName)) {
                check.matchesEveryElement = NoPseudo;
            } else if (selector->match() == DOM::ParsedSelector::PseudoElement
                && selector->tagLocalId() == DOM::ParsedSelector::anyName
                && selector->pseudoType() >= DOM::ParsedSelector::PseudoFirstLine
                && selector->pseudoType() <= DOM::ParsedSelector::PseudoReplaced) {
                check.matchesEveryElement = qint8(pseudoElementKindOf(selector->pseudoType()));
            } else if (selector->match() == DOM::ParsedSelector::PseudoClass
                && selector->tagLocalId() == DOM::ParsedSelector::anyName) {
                if (selector->pseudoType() == DOM::ParsedSelector::PseudoRoot)
                    check.stateTest = SubjectCheck::RootTest;
                else if (selector->pseudoType() == DOM::ParsedSelector::PseudoFocus)
                    check.stateTest = SubjectCheck::FocusTest;
                else if (selector->pseudoType() == DOM::ParsedSelector::PseudoNot
                    && isPlainAttributeTest(selector->negated()))
                    check.stateTest = SubjectCheck::NegatedAttributeTest;
            }
        }
        if (check.stateTest == SubjectCheck::NoStateTest && check.matchesEveryElement < 0
            && selector->match() == DOM::ParsedSelector::PseudoClass) {
            // In quirks mode a bare hover or active test applies to links and focusable elements only, which
            // the chain works out.
            const bool applies = m_strict || selector->tagLocalId() != DOM::ParsedSelector::anyName;
            const DOM::ParsedSelector::PseudoType type = selector->pseudoType();
            if (type == DOM::ParsedSelector::PseudoHover && applies)
                check.stateTest = SubjectCheck::FirstHoverTest;
            else if (type == DOM::ParsedSelector::PseudoActive && applies)
                check.stateTest = SubjectCheck::FirstActiveTest;
            else if (type == DOM::ParsedSelector::PseudoFocus)
                check.stateTest = SubjectCheck::FirstFocusTest;
        }
        check.memoRead = memoReadOf(selector, check);
        check.relationReadsNamesOnly = check.memoRead != SubjectCheck::NamesOnly && relationReadsNamesOnlyOf(selector);
        noteSubjectIds(selector);
        qint32* head;
        if (selector->match() == DOM::ParsedSelector::Id) {
            auto it = m_idMap.find(selector->value().string());
            if (it == m_idMap.end())
                it = m_idMap.insert(selector->value().string(), n);
            head = &it.value();
        } else if (selector->match() == DOM::ParsedSelector::Class) {
            auto it = m_classMap.find(selector->value().implementation());
            if (it == m_classMap.end())
                it = m_classMap.insert(selector->value().implementation(), n);
            head = &it.value();
        } else if (selector->tagLocalId() != DOM::ParsedSelector::anyName) {
            auto it = m_tagMap.find(selector->tagLocalId());
            if (it == m_tagMap.end())
                it = m_tagMap.insert(selector->tagLocalId(), n);
            head = &it.value();
        } else {
            head = &m_universalHead;
        }
        m_links[i] = *head;
        *head = i;
    }

    m_needsNothingFrom.assign(size_t(n), 0);
    for (int i = n - 1; i >= 0; --i) {
        const qint32 next = m_links[size_t(i)];
        m_needsNothingFrom[size_t(i)]
            = !m_subjectChecks[size_t(i)].needCount && (next >= n || m_needsNothingFrom[size_t(next)]);
    }
    m_wholeChainAt.assign(size_t(n), CandidateSpan());
    m_wholeChains.clear();

    // Equal keys keep their order of creation: the sort is stable.
    std::stable_sort(m_entries.begin(), m_entries.end(), [](const CSSCascadeEntry& a, const CSSCascadeEntry& b) {
        return a.priority != b.priority ? a.priority < b.priority : a.sequence < b.sequence;
    });
    const qint32 entryCount = qint32(m_entries.size());
    m_entryLinks.assign(size_t(entryCount), entryCount);
    for (qint32 i = entryCount - 1; i >= 0; --i) {
        SelectorRecord& record = m_records[m_entries[size_t(i)].ruleIndex];
        m_entryLinks[i] = record.firstEntry;
        record.firstEntry = i;
    }
    clearMatchedStyles();
    m_keyReads.assign(size_t(n), 0);
    for (const CSSCascadeEntry& entry : m_entries) {
        const DOM::CSSValueImpl* value = entry.property->value();
        if (entry.property->id() == DOM::CSS_PROP_CONTENT && contentReadsAttribute(value))
            m_keyReads[entry.ruleIndex] |= ReadsElement;
        if (value && value->cssValueType() == DOM::CSSValueImpl::CSS_INHERIT)
            m_keyReads[entry.ruleIndex] |= ReadsWholeParent;
    }
}

void CSSStyleSelector::noteSubjectIds(DOM::ParsedSelector* compound)
{
    for (DOM::ParsedSelector* component = compound; component; component = component->next()) {
        if (component->match() == DOM::ParsedSelector::Id) {
            const QString id = component->value().string();
            const QString lower = id.toLower();
            m_subjectIds.insert(id);
            m_subjectIds.insert(lower);
            for (const QString* text : {&id, &lower}) {
                if (!text->isEmpty())
                    m_subjectIdFilter |= subjectIdBit(text->constData(), unsigned(text->size()));
            }
        }
        if (component->negated())
            noteSubjectIds(component->negated());
        if (component->relation() != DOM::ParsedSelector::SubSelector)
            break;
    }
}

// Whether a content value takes text from an attribute of the element it is applied for.
static bool contentReadsAttribute(const DOM::CSSValueImpl* value)
{
    if (!value || !value->isValueList())
        return false;
    const auto* list = static_cast<const DOM::CSSValueListImpl*>(value);
    for (unsigned i = 0; i < list->length(); ++i) {
        const DOM::CSSValueImpl* item = list->item(i);
        if (item->isPrimitiveValue()
            && static_cast<const DOM::CSSPrimitiveValueImpl*>(item)->primitiveType()
                == DOM::CSSPrimitiveValueImpl::CSS_ATTR)
            return true;
    }
    return false;
}

static bool isFontPassProperty(int id)
{
    switch (id) {
    case DOM::CSS_PROP_COLOR:
    case DOM::CSS_PROP_DIRECTION:
    case DOM::CSS_PROP_DISPLAY:
    case DOM::CSS_PROP_FONT_FAMILY:
    case DOM::CSS_PROP_FONT_SIZE:
    case DOM::CSS_PROP_FONT_STYLE:
    case DOM::CSS_PROP_FONT_VARIANT:
    case DOM::CSS_PROP_FONT_WEIGHT:
    case DOM::CSS_PROP_FONT:
        return true;
    default:
        return false;
    }
}

// A hash of a selector's structure: equal selectors (isSameSelector) hash alike, negations included.
static uint selectorHash(DOM::ParsedSelector* selector)
{
    uint h = 0;
    for (DOM::ParsedSelector* c = selector; c; c = c->next()) {
        h = h * 31 + (uint(c->tagLocalId()) << 16 | c->tagNamespaceId());
        h = h * 31 + (uint(c->attrLocalId()) << 16 | c->attrNamespaceId());
        h = h * 31 + (uint(c->match()) << 8 | uint(c->relation()) << 4);
        h = h * 31 + uint(quintptr(c->value().implementation()));
        if (c->negated())
            h = h * 31 + selectorHash(c->negated());
    }
    return h;
}

static quint32 priorityOf(const DOM::CSSProperty* property, quint32 specificity, int normalOrigin, int importantOrigin)
{
    const quint32 origin = quint32(property->isImportant() ? importantOrigin : normalOrigin);
    return (specificity & 0xFFFFFF) | (origin << 24) | (isFontPassProperty(property->id()) ? 0 : 1u << 30);
}

void CSSStyleSelector::indexRuleList(const CSSStyleSelectorList* list, int normalOrigin, int importantOrigin)
{
    if (!list)
        return;
    for (const CSSOrderedRule* ordered : *list) {
        DOM::ParsedSelector* selector = ordered->selector;
        const uint key = selectorHash(selector);
        qint32 index = -1;
        for (auto it = m_selectorMap.find(key); it != m_selectorMap.end() && it.key() == key; ++it) {
            if (m_selectors[it.value()]->isSameSelector(selector)) {
                index = it.value();
                break;
            }
        }
        if (index < 0) {
            index = qint32(m_selectors.size());
            m_selectors.push_back(selector);
            m_selectorMap.insert(key, index);
        }
        DOM::CSSStyleDeclarationImpl* declaration = ordered->rule->declaration();
        const DOM::CSSPropertyList* properties = declaration ? declaration->values() : nullptr;
        if (!properties)
            continue;
        const quint32 specificity = selector->specificity();
        for (DOM::CSSProperty* property : *properties) {
            m_entries.push_back(CSSCascadeEntry {property, 0, index, quint32(m_entries.size()),
                priorityOf(property, specificity, normalOrigin, importantOrigin), false});
        }
    }
}

bool CSSStyleSelector::isPlainAttributeTest(DOM::ParsedSelector* component)
{
    // What the chain matching would test of the component is then its attribute alone: no tag, no pseudo-class
    // and nothing after it.
    using DOM::ParsedSelector;
    if (!component || component->next() || component->negated() || component->tagLocalId() != ParsedSelector::anyName
        || component->tagNamespaceId() != ParsedSelector::anyName)
        return false;
    const ParsedSelector::Match match = component->match();
    if (match == ParsedSelector::PseudoClass || match == ParsedSelector::PseudoElement)
        return false;
    const quint16 attribute = component->attrLocalId();
    return match == ParsedSelector::Class || match == ParsedSelector::Id
        || (attribute && attribute != ParsedSelector::anyName);
}

// A test of a name alone, as an argument of a negation: a tag, a class or an id.
static bool isNameTest(DOM::ParsedSelector* component)
{
    using DOM::ParsedSelector;
    const ParsedSelector::Match match = component->match();
    if (match == ParsedSelector::Class || match == ParsedSelector::Id)
        return true;
    const quint16 attribute = component->attrLocalId();
    return match == ParsedSelector::None && (!attribute || attribute == ParsedSelector::anyName);
}

static bool negatesNamesOnly(DOM::ParsedSelector* negation)
{
    for (DOM::ParsedSelector* argument = negation->negated(); argument; argument = argument->next()) {
        if (argument->negated() || !isNameTest(argument))
            return false;
    }
    return true;
}

bool CSSStyleSelector::testsNamesOnly(DOM::ParsedSelector* compound)
{
    using DOM::ParsedSelector;
    for (ParsedSelector* component = compound;; component = component->next()) {
        ParsedSelector::Match match = component->match();
        if (match == ParsedSelector::PseudoClass || match == ParsedSelector::PseudoElement) {
            if (component->pseudoType() != ParsedSelector::PseudoNot || !negatesNamesOnly(component))
                return false;
        } else if (!isNameTest(component)) {
            return false;
        }
        if (!component->next() || component->relation() != ParsedSelector::SubSelector)
            return true;
    }
}

quint8 CSSStyleSelector::memoReadOf(DOM::ParsedSelector* selector, const SubjectCheck& check) const
{
    using DOM::ParsedSelector;
    // The element's own state and whether it is the root are the same for every element the memo takes: none is
    // hovered, focused or active, and none is the root.
    switch (check.stateTest) {
    case SubjectCheck::RootTest:
    case SubjectCheck::FocusTest:
    case SubjectCheck::FirstHoverTest:
    case SubjectCheck::FirstActiveTest:
    case SubjectCheck::FirstFocusTest:
        return SubjectCheck::NamesOnly;
    case SubjectCheck::NegatedAttributeTest:
        return isNameTest(selector->negated()) ? SubjectCheck::NamesOnly : SubjectCheck::ReadsMore;
    default:
        break;
    }
    if (check.matchesEveryElement >= 0)
        return SubjectCheck::NamesOnly;
    // An element without the attribute its check asks for fails at once, whatever else the selector reads.
    const quint8 more = check.attribute ? SubjectCheck::ReadsMoreWithAttribute : SubjectCheck::ReadsMore;
    ParsedSelector* component = selector;
    for (;; component = component->next()) {
        const ParsedSelector::Match match = component->match();
        if (match == ParsedSelector::PseudoClass || match == ParsedSelector::PseudoElement) {
            switch (component->pseudoType()) {
            case ParsedSelector::PseudoRoot:
            case ParsedSelector::PseudoFocus:
            // The link state is part of the key.
            case ParsedSelector::PseudoLink:
            case ParsedSelector::PseudoVisited:
            case ParsedSelector::PseudoFirstLine:
            case ParsedSelector::PseudoFirstLetter:
            case ParsedSelector::PseudoSelection:
            case ParsedSelector::PseudoBefore:
            case ParsedSelector::PseudoAfter:
            case ParsedSelector::PseudoMarker:
            case ParsedSelector::PseudoReplaced:
                break;
            case ParsedSelector::PseudoHover:
            case ParsedSelector::PseudoActive:
                // Whether a bare test applies in quirks mode, and so records, depends on the element being
                // focusable.
                if (!m_strict && component->tagLocalId() == ParsedSelector::anyName)
                    return more;
                break;
            case ParsedSelector::PseudoNot:
                if (!negatesNamesOnly(component))
                    return more;
                break;
            default:
                return more;
            }
        } else if (!isNameTest(component)) {
            return more;
        }
        if (!component->next())
            return SubjectCheck::NamesOnly;
        if (component->relation() != ParsedSelector::SubSelector)
            break;
    }
    return relationReadsNamesOnly(component) ? SubjectCheck::NamesOnly : more;
}

bool CSSStyleSelector::relationReadsNamesOnly(DOM::ParsedSelector* component) const
{
    using DOM::ParsedSelector;
    // Over descendant and child combinators the ancestors' frames answer names alike for ancestries alike; in
    // quirks mode a child combinator passes over implied elements, which the frames do not tell.
    for (;;) {
        const int relation = component->relation();
        if (relation != ParsedSelector::Descendant && (relation != ParsedSelector::Child || !m_strict))
            return false;
        component = component->next();
        if (!testsNamesOnly(component))
            return false;
        while (component->next() && component->relation() == ParsedSelector::SubSelector)
            component = component->next();
        if (!component->next())
            return true;
    }
}

bool CSSStyleSelector::relationReadsNamesOnlyOf(DOM::ParsedSelector* selector) const
{
    DOM::ParsedSelector* component = selector;
    while (component->next() && component->relation() == DOM::ParsedSelector::SubSelector)
        component = component->next();
    return component->next() && relationReadsNamesOnly(component);
}

bool CSSStyleSelector::fitsTag(DOM::ParsedSelector* selector, DOM::ElementImpl* element) const
{
    const quint16 tag = selector->tagLocalId();
    return tag == DOM::ParsedSelector::anyName || tag == DOM::localNamePart(element->id());
}

CSSStyleSelector::SubjectCheck CSSStyleSelector::subjectCheckOf(DOM::ParsedSelector* selector)
{
    using DOM::ParsedSelector;
    SubjectCheck check;
    if (selector->tagLocalId() != ParsedSelector::anyName) {
        check.idMask |= 0xFFFF;
        check.idWanted |= selector->tagLocalId();
    }
    if (selector->tagNamespaceId() != ParsedSelector::anyName) {
        check.idMask |= 0xFFFF0000;
        check.idWanted |= quint32(selector->tagNamespaceId()) << 16;
    }
    // The compound's tests run in chain order: an attribute test before the first that may record fails an
    // element without the attribute with no trace.
    ParsedSelector* component = selector;
    bool recordsNothing = true;
    for (;; component = component->next()) {
        if (mayRecord(component))
            recordsNothing = false;
        const ParsedSelector::Match match = component->match();
        const quint16 attribute = component->attrLocalId();
        if (recordsNothing && !check.attribute && match != ParsedSelector::Class && match != ParsedSelector::Id
            && match != ParsedSelector::PseudoClass && match != ParsedSelector::PseudoElement && attribute
            && attribute != ParsedSelector::anyName)
            check.attribute = attribute;
        if (!component->next() || component->relation() != ParsedSelector::SubSelector)
            break;
    }
    // Each compound over a descendant or child combinator has to match an ancestor, and tests its tag first,
    // then its components in order. A need fails the selector with no trace only while nothing before it may
    // record: the compounds between are matched on the way, and so are the tests before it in its own compound.
    std::vector<AncestorNeed> parentNeeds;
    std::vector<AncestorNeed> tags;
    std::vector<AncestorNeed> names;
    bool first = true;
    while (recordsNothing && component->next()
        && (component->relation() == ParsedSelector::Descendant || component->relation() == ParsedSelector::Child)) {
        // Old pages' child combinators pass over implied elements, which only the walk knows of.
        const bool ofParent = first && m_strict && component->relation() == ParsedSelector::Child;
        first = false;
        component = component->next();
        if (component->tagLocalId() != ParsedSelector::anyName) {
            AncestorNeed need;
            need.tag = component->tagLocalId();
            need.ofParent = ofParent;
            (ofParent ? parentNeeds : tags).push_back(need);
        }
        for (;; component = component->next()) {
            if (mayRecord(component)) {
                recordsNothing = false;
                break;
            }
            if (component->match() == ParsedSelector::Class || component->match() == ParsedSelector::Id) {
                AncestorNeed need;
                need.tag = ParsedSelector::anyName;
                if (component->match() == ParsedSelector::Class) {
                    need.className = component->value().implementation();
                } else {
                    need.id = component->value().string();
                    need.idSlot = CountedNames<QString>::slotOf(need.id);
                }
                need.ofParent = ofParent;
                (ofParent ? parentNeeds : names).push_back(need);
            }
            const ParsedSelector::Match match = component->match();
            const quint16 attribute = component->attrLocalId();
            if (!check.ancestorAttributeBit && match != ParsedSelector::Class && match != ParsedSelector::Id
                && match != ParsedSelector::PseudoClass && match != ParsedSelector::PseudoElement && attribute
                && attribute != ParsedSelector::anyName)
                check.ancestorAttributeBit = quint8((attribute & 63) + 1);
            if (!component->next() || component->relation() != ParsedSelector::SubSelector)
                break;
        }
    }
    // The parent's first, then ids and classes: a tag is far more often some ancestor's.
    check.firstNeed = qint32(m_ancestorNeeds.size());
    for (const std::vector<AncestorNeed>* needs : {&parentNeeds, &names, &tags}) {
        for (const AncestorNeed& need : *needs) {
            // A selector of more is matched in full: the count is small.
            if (check.needCount == 0xFFFF)
                break;
            m_ancestorNeeds.push_back(need);
            ++check.needCount;
        }
    }
    return check;
}

CSSStyleSelector::SubjectFacts CSSStyleSelector::subjectFactsOf(DOM::ElementImpl* element)
{
    SubjectFacts facts;
    facts.id = element->id();
    facts.attributes = element->attributes(true);
    for (unsigned i = 0, count = facts.attributes ? facts.attributes->length() : 0; i < count; ++i)
        facts.attributeBits |= quint64(1) << (facts.attributes->entryAt(i).localNameId() & 63);
    return facts;
}

// Inlined into the candidate loop, the one place that calls it for every candidate of every element: the call
// itself cost as much as the test it makes.
Q_ALWAYS_INLINE bool CSSStyleSelector::hasCheckedAttribute(const SubjectCheck& check, const SubjectFacts& facts)
{
    // The attribute's bit was tested in the candidate loop.
    const DOM::NamedAttrMapImpl* map = facts.attributes;
    for (unsigned i = 0, count = map->length(); i < count; ++i) {
        if (map->entryAt(i).localNameId() == check.attribute)
            return true;
    }
    return false;
}

// Inlined into the walk that builds the passed chains, which calls it for most candidates.
Q_ALWAYS_INLINE bool CSSStyleSelector::passesAncestorNeeds(const SubjectCheck& check) const
{
    for (int i = check.firstNeed, end = check.firstNeed + check.needCount; i < end; ++i) {
        const AncestorNeed& need = m_ancestorNeeds[size_t(i)];
        if (need.ofParent) {
            // The frames end with the parent's; none when the parent is no element, and the combinator fails.
            if (m_ancestorFrames.empty())
                return false;
            const AncestorFrame& parent = m_ancestorFrames.back();
            if (need.tag != DOM::ParsedSelector::anyName) {
                if (parent.tag != need.tag)
                    return false;
            } else if (need.className) {
                if (std::find(parent.classes.begin(), parent.classes.end(), need.className) == parent.classes.end())
                    return false;
            } else if (parent.id != need.id) {
                return false;
            }
            continue;
        }
        if (need.tag != DOM::ParsedSelector::anyName) {
            if (!m_ancestorTags.contains(need.tag))
                return false;
        } else if (need.className) {
            if (!m_ancestorClasses.contains(need.className))
                return false;
        } else if (!m_ancestorIds.contains(need.id, need.idSlot)) {
            return false;
        }
    }
    return true;
}

CSSStyleSelector::CandidateRange CSSStyleSelector::candidatesOf(qint32 head)
{
    const qint32 selectorCount = qint32(m_selectors.size());
    if (m_needsNothingFrom[size_t(head)]) {
        CandidateSpan& whole = m_wholeChainAt[size_t(head)];
        if (whole.begin < 0) {
            whole.begin = qint32(m_wholeChains.size());
            for (qint32 index = head; index < selectorCount; index = m_links[size_t(index)])
                m_wholeChains.push_back(index);
            whole.end = qint32(m_wholeChains.size());
        }
        return CandidateRange {m_wholeChains.data() + whole.begin, m_wholeChains.data() + whole.end};
    }
    const qint32 ancestry = m_ancestorFrames.empty() ? -1 : m_ancestorFrames.back().ancestry;
    const quint64 key = quint64(quint32(ancestry + 2)) << 32 | quint32(head);
    const auto slotOf
        = [](quint64 key, size_t size) { return size_t((key * Q_UINT64_C(0x9E3779B97F4A7C15)) >> 32) & (size - 1); };
    if (!m_passedSlots.empty()) {
        for (size_t i = slotOf(key, m_passedSlots.size());; i = (i + 1) & (m_passedSlots.size() - 1)) {
            const PassedSlot& slot = m_passedSlots[i];
            if (slot.key == key)
                return CandidateRange {m_passedCandidates.data() + slot.begin, m_passedCandidates.data() + slot.end};
            if (!slot.key)
                break;
        }
    }
    if ((m_passedCount + 1) * 2 > m_passedSlots.size()) {
        std::vector<PassedSlot> grown(std::max<size_t>(1024, m_passedSlots.size() * 2));
        for (const PassedSlot& slot : m_passedSlots) {
            if (!slot.key)
                continue;
            size_t i = slotOf(slot.key, grown.size());
            while (grown[i].key)
                i = (i + 1) & (grown.size() - 1);
            grown[i] = slot;
        }
        m_passedSlots.swap(grown);
    }
    const qint32 begin = qint32(m_passedCandidates.size());
    for (qint32 index = head; index < selectorCount; index = m_links[size_t(index)]) {
        const SubjectCheck& check = m_subjectChecks[size_t(index)];
        if (!check.needCount || passesAncestorNeeds(check))
            m_passedCandidates.push_back(index);
    }
    size_t i = slotOf(key, m_passedSlots.size());
    while (m_passedSlots[i].key)
        i = (i + 1) & (m_passedSlots.size() - 1);
    m_passedSlots[i] = PassedSlot {key, begin, qint32(m_passedCandidates.size())};
    ++m_passedCount;
    return CandidateRange {m_passedCandidates.data() + begin, m_passedCandidates.data() + m_passedCandidates.size()};
}

void CSSStyleSelector::appendChain(int head)
{
    // The chains are walked where they are matched: copying every candidate out first cost as much as the
    // tag test most of them fail.
    if (head < int(m_selectors.size()))
        m_candidateHeads.push_back(head);
}

void CSSStyleSelector::collectCandidates(DOM::ElementImpl* element)
{
    m_candidateHeads.clear();
    appendChain(m_universalHead);
    if (element->flag(DOM::NodeImpl::HasClassFlag)) {
        if (const DOM::NamedAttrMapImpl* map = element->attributes(true)) {
            if (const DOM::ClassNameList* classes = map->classNames()) {
                for (int c = 0; c < classes->count(); ++c)
                    appendChain(m_classMap.value(classes->at(c).implementation(), qint32(m_selectors.size())));
            }
        }
    }
    // The flag is set by every id an element is given (and stays when it is taken away): the ancestor filter
    // trusts it the same way.
    if (!m_idMap.isEmpty() && element->flag(DOM::NodeImpl::HasIdFlag)) {
        const DOM::DOMString id = element->getAttribute(DOM::ATTR_ID);
        if (!id.isEmpty())
            appendChain(m_idMap.value(foldIdCase(id.string()), qint32(m_selectors.size())));
    }
    appendChain(m_tagMap.value(DOM::localNamePart(element->id()), qint32(m_selectors.size())));
}

bool CSSStyleSelector::foldsIdCase() const
{
    // Quirks-mode HTML compares ids and classes without case; the grammar lower-cased the
    // selectors' values under the same rule.
    return !m_strict && !(m_document && m_document->htmlMode() == xhtmlMode);
}

QString CSSStyleSelector::foldIdCase(const QString& id) const
{
    return foldsIdCase() ? id.toLower() : id;
}

void CSSStyleSelector::appendDeclarationEntries(
    DOM::CSSStyleDeclarationImpl* declaration, int normalOrigin, int importantOrigin)
{
    const DOM::CSSPropertyList* properties = declaration ? declaration->values() : nullptr;
    if (!properties)
        return;
    for (DOM::CSSProperty* property : *properties) {
        // Above every sheet entry, so that an element's own entries never tie with a rule's.
        const quint32 sequence = quint32(m_entries.size() + m_elementEntries.size());
        m_elementEntries.push_back(
            CSSCascadeEntry {property, 0, 0, sequence, priorityOf(property, 0, normalOrigin, importantOrigin), false});
    }
}

void CSSStyleSelector::collectElementEntries(DOM::ElementImpl* element)
{
    m_elementEntries.clear();
    // SVG elements carry their presentation attributes and "style" the way HTML elements do.
    if (!element->isHTMLElement() && !element->isSVGElement())
        return;
    // Most elements have neither: asked for every element, each answers without a call more.
    if (DOM::CSSStyleDeclarationImpl* inlineStyle = element->existingInlineStyleDecls())
        appendDeclarationEntries(inlineStyle, InlineOrigin, InlineImportantOrigin);
    if (DOM::CSSStyleDeclarationImpl* presentational = element->presentationalStyleDecls())
        appendDeclarationEntries(presentational, PresentationalOrigin, PresentationalOrigin);
}

static void sortEntries(std::vector<const CSSCascadeEntry*>& list)
{
    std::stable_sort(list.begin(), list.end(), [](const CSSCascadeEntry* a, const CSSCascadeEntry* b) {
        return a->priority != b->priority ? a->priority < b->priority : a->sequence < b->sequence;
    });
}

// Colours and the lines drawn through text are all a :visited rule may change: anything that
// moves boxes or loads resources could be measured by the page, and the history is the user's,
// not the page's. An underline is painted in the link's own box and moves nothing; without it
// the settings' underlining of visited links would be lost.
static bool isVisitedSafeProperty(int id)
{
    switch (id) {
    case DOM::CSS_PROP_TEXT_DECORATION:
    case DOM::CSS_PROP_COLOR:
    case DOM::CSS_PROP_BACKGROUND_COLOR:
    case DOM::CSS_PROP_BORDER_TOP_COLOR:
    case DOM::CSS_PROP_BORDER_RIGHT_COLOR:
    case DOM::CSS_PROP_BORDER_BOTTOM_COLOR:
    case DOM::CSS_PROP_BORDER_LEFT_COLOR:
    case DOM::CSS_PROP_OUTLINE_COLOR:
        return true;
    default:
        return false;
    }
}

void CSSStyleSelector::updateFont()
{
    if (m_style)
        m_style->bindFont(m_logicalDpi);
    m_fontDirty = false;
}

void CSSStyleSelector::applyEntries()
{
    for (const CSSCascadeEntry* entry : m_normalList) {
        if (entry->visitedOnly && !isVisitedSafeProperty(entry->property->id()))
            continue;
        if (m_fontDirty && (entry->priority & afterFontPass))
            updateFont();
        applyDeclarationValue(entry->property->id(), entry->property->value());
    }
    if (m_fontDirty)
        updateFont();
    fixUpStyle(m_style, m_element);

    RenderStyle* elementStyle = m_style;
    RenderStyle* elementParent = m_parentStyle;
    for (const CSSCascadeEntry* entry : m_pseudoList) {
        if (entry->visitedOnly && !isVisitedSafeProperty(entry->property->id()))
            continue;
        if (m_fontDirty && (entry->priority & afterFontPass))
            updateFont();
        RenderStyle* pseudo = elementStyle->findPseudoStyle(entry->pseudoKind);
        if (!pseudo) {
            pseudo = elementStyle->obtainPseudoStyle(entry->pseudoKind);
            if (!pseudo)
                continue;
            pseudo->inheritFrom(elementStyle);
        }
        m_parentStyle = elementStyle;
        m_style = pseudo;
        applyDeclarationValue(entry->property->id(), entry->property->value());
        m_style = elementStyle;
        m_parentStyle = elementParent;
    }
    if (m_fontDirty)
        updateFont();
    for (int kind = FirstLine; kind <= Marker; ++kind) {
        if (RenderStyle* pseudo = elementStyle->findPseudoStyle(kind)) {
            // Font properties of a pseudo style were applied with the element's style current.
            pseudo->bindFont(m_logicalDpi);
            fixUpStyle(pseudo, nullptr);
        }
    }
}

static RenderStyle* rendererStyle(const DOM::NodeImpl* node)
{
    return node && node->renderer() ? node->renderer()->style() : nullptr;
}

RenderStyle* CSSStyleSelector::computeElementStyle(DOM::ElementImpl* element, RenderStyle* parentStyle)
{
    if (!m_document || (m_document->pendingSheetCount() > 0) || !m_document->view())
        return placeholderStyle();
    return computeStyle(element, parentStyle, false);
}

RenderStyle* CSSStyleSelector::computeStyle(DOM::ElementImpl* element, RenderStyle* parentStyle, bool forQuery)
{
    m_subjectLinkState = LinkStateUnknown;
    m_linksUnvisited = forQuery;
    m_element = element;
    m_parentNode = element->parentNode();
    RenderStyle* parentRendered = forQuery ? nullptr : rendererStyle(m_parentNode);
    m_parentStyle = parentRendered ? parentRendered : parentStyle;
    refreshFromDocument();
    if (!forQuery) {
        if (DOM::RestyleTracker* tracker = m_document->restyleTracker())
            tracker->removeDependent(element);
    }

    DOM::NodeImpl* documentElement = m_document->documentElement();
    RenderStyle* rootRendered = rendererStyle(documentElement);
    m_rootStyle = rootRendered ? rootRendered : m_rootDefaultStyle;
    m_placeMayBeKept = m_parentStyle && m_rootStyle && hasParentNode() && element != documentElement;

    prepareForElement(element, !forQuery);
    m_normalList.clear();
    m_pseudoList.clear();

    // Member buffers, which keep their room from one element to the next.
    std::vector<qint32>& kept = m_matched;
    kept.clear();
    const SubjectFacts facts = subjectFactsOf(element);
    // Queries take links as unvisited and record nothing: they match in full.
    MatchMemoKey& memoKey = m_matchMemoLookup;
    const bool memoizable = !forQuery && makeMatchMemoKey(element, facts, memoKey);
    const MatchMemo* memo = memoizable ? findMatchMemo(memoKey) : nullptr;
    // The records of a memo's selectors are read to apply their declarations, and by a key made from them. A memo
    // without candidates to match again comes with its key: most elements that take it then take a kept style,
    // and never need the records.
    const auto takeMemoMatch = [&] {
        if (m_visitedSelectors.size() != m_selectors.size())
            m_visitedSelectors.assign(m_selectors.size(), 0);
        for (const qint32 code : memo->matched) {
            const size_t index = size_t(code >> 2);
            m_records[index].state = code & 2 ? MatchesPseudo : Matches;
            m_visitedSelectors[index] = code & 1;
            kept.push_back(qint32(index));
        }
    };
    // The memo's match is taken after the candidates matched again, and only when one of them matches or the
    // style is worked out: most elements that take a memo match none of them, and then take a kept style.
    bool memoMatchTaken = false;
    if (memo) {
        // A kept match records only the element's dependencies on its own hover and active states, which the
        // tracker keeps as flags of the element: they go to it directly, as nothing after this reads them from the
        // element's list of records.
        if (memo->hoverDependency || memo->activeDependency) {
            if (DOM::RestyleTracker* tracker = m_document->restyleTracker()) {
                if (memo->hoverDependency)
                    tracker->addDependency(element, element, DOM::RestyleTracker::Hover);
                if (memo->activeDependency)
                    tracker->addDependency(element, element, DOM::RestyleTracker::Active);
            }
        }
        m_candidateHeads.clear();
    } else {
        collectCandidates(element);
    }
    // Only the state of the selectors kept is read afterwards: one that fails leaves its record alone.
    bool recordedOwnHover = false;
    bool recordedOwnActive = false;
    // Asked for by few candidates, and the same for all of them.
    quint64 ancestorBits = 0;
    bool ancestorBitsKnown = false;
    // What the selectors that read only names record goes into the memo; those that read more are matched again
    // for every element that takes it. The dependencies of each candidate are looked at when the next one starts.
    MemoRecords memoRecords;
    m_memoRematched.clear();
    size_t candidateDependencies = 0;
    bool candidateReadsMore = true;
    const auto noteCandidateDependencies = [&] {
        if (!candidateReadsMore)
            noteMemoRecords(candidateDependencies, memoRecords);
        candidateDependencies = m_recordedDependencies.size();
    };
    const CandidateRange rematched {
        memo ? memo->rematched.data() : nullptr, memo ? memo->rematched.data() + memo->rematched.size() : nullptr};
    for (size_t head = 0, heads = memo ? 1 : m_candidateHeads.size(); head < heads; ++head) {
        const CandidateRange candidates = memo ? rematched : candidatesOf(m_candidateHeads[head]);
        for (const qint32* at = candidates.begin; at != candidates.end; ++at) {
            const qint32 index = *at;
            const SubjectCheck& check = m_subjectChecks[size_t(index)];
            // The tag and the attribute bit first, inline: most candidates left fail on one of them.
            if ((facts.id & check.idMask) != check.idWanted)
                continue;
            if (memoizable && !memo) {
                noteCandidateDependencies();
                candidateReadsMore = check.memoRead != SubjectCheck::NamesOnly
                    && (check.memoRead == SubjectCheck::ReadsMore
                        || (facts.attributeBits & (quint64(1) << (check.attribute & 63))));
                if (candidateReadsMore)
                    m_memoRematched.push_back(index);
            }
            m_matchedPseudo = NoPseudo;
            m_matchedVisited = false;
            DOM::ParsedSelector* selector = m_selectors[size_t(index)];
            if (check.matchesEveryElement >= 0) {
                m_matchedPseudo = check.matchesEveryElement;
            } else if (check.stateTest == SubjectCheck::RootTest) {
                if (element != documentElement)
                    continue;
            } else if (check.stateTest == SubjectCheck::FocusTest) {
                if (!element->focused())
                    continue;
            } else if (check.stateTest == SubjectCheck::NegatedAttributeTest) {
                if (matchAttribute(selector->negated(), element))
                    continue;
            } else if (check.stateTest >= SubjectCheck::FirstHoverTest) {
                // A link is a candidate for many hover rules ("a:hover", "#toc a:hover", ...): the element's record
                // of its own state is one flag, set by the first of them.
                if (check.stateTest == SubjectCheck::FirstHoverTest && !element->hovered()) {
                    if (!recordedOwnHover)
                        recordDependency(element, DOM::RestyleTracker::Hover);
                    recordedOwnHover = true;
                    continue;
                }
                if (check.stateTest == SubjectCheck::FirstActiveTest && !element->active()) {
                    if (!recordedOwnActive)
                        recordDependency(element, DOM::RestyleTracker::Active);
                    recordedOwnActive = true;
                    continue;
                }
                if (check.stateTest == SubjectCheck::FirstFocusTest && !element->focused())
                    continue;
                if (matchChain(selector, element, true, false) != ChainMatches)
                    continue;
            } else {
                if (check.attribute && !(facts.attributeBits & (quint64(1) << (check.attribute & 63))))
                    continue;
                if (check.ancestorAttributeBit) {
                    if (!ancestorBitsKnown) {
                        ancestorBits = ancestorAttributeBits();
                        ancestorBitsKnown = true;
                    }
                    if (!(ancestorBits & (quint64(1) << (check.ancestorAttributeBit - 1))))
                        continue;
                }
                qint8* knownRelation = memo && check.relationReadsNamesOnly
                    ? &memo->rematchedRelations[size_t(at - candidates.begin)]
                    : nullptr;
                if ((check.attribute && !hasCheckedAttribute(check, facts))
                    || matchChain(selector, element, true, false, knownRelation) != ChainMatches)
                    continue;
            }
            SelectorRecord& record = m_records[size_t(index)];
            record.state = m_matchedPseudo ? MatchesPseudo : Matches;
            if (m_matchedPseudo)
                selector->setPseudoElementKind(m_matchedPseudo);
            if (m_visitedSelectors.size() != m_selectors.size())
                m_visitedSelectors.assign(m_selectors.size(), 0);
            m_visitedSelectors[size_t(index)] = m_matchedVisited;
            kept.push_back(index);
        }
    }
    // When none of the candidates matched again matches (a cell of a table without a border), the element has
    // the memo's match alone, as elements whose memo has no such candidates do: the memo's part of the key and
    // its last style answer for it too.
    const bool memoMatchOnly = memo && kept.empty();
    if (memo && !memoMatchOnly) {
        takeMemoMatch();
        memoMatchTaken = true;
    }
    if (!memoMatchOnly) {
        std::sort(kept.begin(), kept.end());
        kept.erase(std::unique(kept.begin(), kept.end()), kept.end());
    }
    if (memoizable && !memo) {
        noteCandidateDependencies();
        if (!memoRecords.other)
            keepMatchMemo(memoKey, kept, memoRecords);
    }
    collectElementEntries(element);

    // A memo whose candidates are matched again works out its part of the key when an element first takes its
    // match alone: the selectors taken from it are those of the element, and their records are set.
    if (memoMatchOnly && !memo->styleRulesKnown) {
        takeMemoMatch();
        memoMatchTaken = true;
        memo->styleRulesHash = matchedRulesOf(memo->key.tag, kept, memo->styleRules, memo->styleReads);
        memo->styleRulesKnown = true;
    }
    MatchedStyleKey& key = m_lookupKey;
    const MatchedStyle* found = memoMatchOnly ? lastMatchedStyleOf(*memo) : nullptr;
    const bool keepable = found || makeMatchedStyleKey(element, kept, memoMatchOnly ? memo : nullptr, key);
    if (!found && keepable) {
        found = findMatchedStyle(key);
        // The memo's last style is taken without a key, for elements with no declarations of their own.
        if (found && memoMatchOnly && m_elementEntries.empty())
            noteLastMatchedStyle(*memo, found);
    }
    RenderStyle* style = nullptr;
    if (found) {
        if (forQuery)
            style = found->second.copy->copyWithPseudoStyles();
        else if (found->second.asIs)
            style = found->second.handedOut;
        else
            style = found->second.handedOut->copySharingPseudoStyles();
    } else {
        if (memo && !memoMatchTaken)
            takeMemoMatch();
        style = new RenderStyle();
        m_style = style;
        if (m_parentStyle)
            style->inheritFrom(m_parentStyle);
        else
            m_parentStyle = style;
        const qint32 entryCount = qint32(m_entries.size());
        for (const qint32 index : kept) {
            const SelectorRecord& record = m_records[size_t(index)];
            const bool visitedOnly = m_visitedSelectors[size_t(index)];
            for (qint32 e = record.firstEntry; e < entryCount; e = m_entryLinks[size_t(e)]) {
                CSSCascadeEntry& entry = m_entries[size_t(e)];
                entry.visitedOnly = visitedOnly;
                if (record.state == Matches) {
                    entry.pseudoKind = 0;
                    m_normalList.push_back(&entry);
                } else {
                    entry.pseudoKind = m_selectors[size_t(index)]->pseudoElementKind();
                    m_pseudoList.push_back(&entry);
                }
            }
        }
        for (const CSSCascadeEntry& entry : m_elementEntries)
            m_normalList.push_back(&entry);
        sortEntries(m_normalList);
        sortEntries(m_pseudoList);

        applyEntries();
        // A reference is a rendered sibling or the parent, and no element has a box under a parent without one.
        // The style shares before it is kept: the elements that take it from there then hold the same groups, and
        // need no reference of their own.
        if (!forQuery && parentRendered) {
            if (RenderStyle* reference = findSharingReference()) {
                style->shareEqualGroupsWith(reference);
                style->shareEqualPseudoGroupsWith(reference);
            }
        }
        if (keepable) {
            keepMatchedStyle(key, style);
            if (memoMatchOnly && m_elementEntries.empty())
                noteLastMatchedStyle(*memo, &m_matchedStyles.back());
        }
    }
    m_style = nullptr;
    m_element = nullptr;
    m_linksUnvisited = false;
    return style;
}

bool CSSStyleSelector::MatchMemoKey::operator==(const MatchMemoKey& other) const
{
    return hash == other.hash && ancestry == other.ancestry && tag == other.tag && attributeBits == other.attributeBits
        && linkState == other.linkState && classes == other.classes;
}

bool CSSStyleSelector::makeMatchMemoKey(DOM::ElementImpl* element, const SubjectFacts& facts, MatchMemoKey& key)
{
    if (m_ancestorFrames.empty() || element->hovered() || element->focused() || element->active())
        return false;
    // An id is nearly always the element's own: the key leaves it out, and an element whose id a selector tests
    // takes no memo.
    if (element->flag(DOM::NodeImpl::HasIdFlag) && !m_subjectIds.isEmpty()) {
        const DOM::DOMString id = element->getAttribute(DOM::ATTR_ID);
        // Most ids are no selector's: the filter tells them from the characters where they are, without a copy.
        if (!id.isEmpty() && (foldsIdCase() || mayBeSubjectId(id.unicode(), id.length()))
            && m_subjectIds.contains(foldIdCase(id.string())))
            return false;
    }
    key.ancestry = m_ancestorFrames.back().ancestry;
    key.tag = facts.id;
    key.attributeBits = facts.attributeBits;
    // Only an HTML "a" with an href is a link: the tag in the facts answers for every other element without a call,
    // and their attribute bits for an "a" that only names a place.
    if (facts.id != DOM::ID_A || !(facts.attributeBits & (quint64(1) << (DOM::localNamePart(DOM::ATTR_HREF) & 63))))
        m_subjectLinkState = NotALink;
    key.linkState = linkStateOfSubject(element);
    key.classes.clear();
    uint hash = uint(key.ancestry) * 31 + key.tag;
    hash = hash * 31 + uint(key.attributeBits ^ (key.attributeBits >> 32));
    hash = hash * 31 + uint(key.linkState);
    if (element->flag(DOM::NodeImpl::HasClassFlag) && facts.attributes) {
        if (const DOM::ClassNameList* classes = facts.attributes->classNames()) {
            for (int c = 0; c < classes->count(); ++c) {
                DOM::DOMStringImpl* name = classes->at(c).implementation();
                key.classes.push_back(name);
                hash = hash * 31 + uint(quintptr(name) >> 4);
            }
        }
    }
    key.hash = hash;
    return true;
}

void CSSStyleSelector::KeptEntrySlots::insert(uint hash, qint32 entry)
{
    if ((m_taken + 1) * 2 > m_slots.size()) {
        std::vector<Slot> grown(std::max<size_t>(1024, m_slots.size() * 2));
        for (const Slot& slot : m_slots) {
            if (slot.entry < 0)
                continue;
            size_t i = slotOf(slot.hash, grown.size());
            while (grown[i].entry >= 0)
                i = (i + 1) & (grown.size() - 1);
            grown[i] = slot;
        }
        m_slots.swap(grown);
    }
    size_t i = slotOf(hash, m_slots.size());
    while (m_slots[i].entry >= 0)
        i = (i + 1) & (m_slots.size() - 1);
    m_slots[i] = Slot {hash, entry};
    ++m_taken;
}

void CSSStyleSelector::KeptEntrySlots::clear()
{
    std::fill(m_slots.begin(), m_slots.end(), Slot());
    m_taken = 0;
}

const CSSStyleSelector::MatchMemo* CSSStyleSelector::findMatchMemo(const MatchMemoKey& key) const
{
    const qint32 at
        = m_matchMemoSlots.find(key.hash, [&](qint32 entry) { return m_matchMemos[size_t(entry)].key == key; });
    return at >= 0 ? &m_matchMemos[size_t(at)] : nullptr;
}

void CSSStyleSelector::noteMemoRecords(size_t from, MemoRecords& records) const
{
    // What a selector that reads only names records must be what taking its match records again: the element's
    // own hover and active dependencies, nothing of another node.
    for (size_t i = from; i < m_recordedDependencies.size(); ++i) {
        const auto& [node, kind] = m_recordedDependencies[i];
        if (node == m_element && kind == DOM::RestyleTracker::Hover)
            records.hover = true;
        else if (node == m_element && kind == DOM::RestyleTracker::Active)
            records.active = true;
        else
            records.other = true;
    }
}

void CSSStyleSelector::keepMatchMemo(
    const MatchMemoKey& key, const std::vector<qint32>& matched, const MemoRecords& records)
{
    MatchMemo memo;
    memo.hoverDependency = records.hover;
    memo.activeDependency = records.active;
    memo.rematched = m_memoRematched;
    memo.rematchedRelations.assign(memo.rematched.size(), -1);
    // Bounded, for a page of endless variety.
    if (m_matchMemos.size() >= size_t(matchMemosKept))
        clearMatchMemos();
    memo.key = key;
    memo.matched.reserve(matched.size());
    for (const qint32 index : matched) {
        const size_t at = size_t(index);
        if (m_subjectChecks[at].memoRead != SubjectCheck::NamesOnly)
            continue;
        memo.matched.push_back(
            index * 4 + (m_records[at].state == MatchesPseudo ? 2 : 0) + (m_visitedSelectors[at] ? 1 : 0));
    }
    if (memo.rematched.empty()) {
        memo.styleRulesHash = matchedRulesOf(key.tag, matched, memo.styleRules, memo.styleReads);
        memo.styleRulesKnown = true;
    }
    m_matchMemoSlots.insert(key.hash, qint32(m_matchMemos.size()));
    m_matchMemos.push_back(std::move(memo));
}

void CSSStyleSelector::clearMatchMemos()
{
    m_matchMemos.clear();
    m_matchMemoSlots.clear();
}

bool CSSStyleSelector::MatchedStyleKey::operator==(const MatchedStyleKey& other) const
{
    if (hash != other.hash || tag != other.tag || wholeParent != other.wholeParent || ruleList() != other.ruleList())
        return false;
    return takesParent(*other.parent);
}

bool CSSStyleSelector::MatchedStyleKey::takesParent(const RenderStyle& other) const
{
    return wholeParent ? parent->isIdenticalTo(other) : parent->inheritsIdenticallyTo(other);
}

bool CSSStyleSelector::appendOwnEntries(std::vector<qint32>& rules, uint& hash) const
{
    // Most declarations of an element's own are keywords its attributes give, which every table gives for its
    // frame: a keyword applies alike whoever holds it, so the key holds them by their place in the cascade, the
    // property and the keyword. Any other value may stand for what only this element has.
    for (const CSSCascadeEntry& entry : m_elementEntries) {
        const DOM::CSSValueImpl* value = entry.property->value();
        if (!value || !value->isPrimitiveValue() || entry.property->id() == DOM::CSS_PROP_CONTENT)
            return false;
        const int keyword = static_cast<const DOM::CSSPrimitiveValueImpl*>(value)->identId();
        if (!keyword)
            return false;
        // Below every selector index, which keeps the triples apart from the pairs of the rules.
        const qint32 triple[] = {-1 - entry.property->id(), qint32(entry.priority), keyword};
        for (const qint32 part : triple) {
            rules.push_back(part);
            hash = hash * 31 + uint(part);
        }
    }
    return true;
}

quint32 styleInputStamp = 0;

namespace {

// The application whose palette changes are followed, and its palette's cache key then. The connections go with the
// library: a host that unloads it must not have the application call into code that is gone.
struct PaletteFollower {
    QCoreApplication* application = nullptr;
    qint64 key = 0;
    QMetaObject::Connection changed;
    QMetaObject::Connection destroyed;
    ~PaletteFollower()
    {
        application = nullptr;
        QObject::disconnect(changed);
        QObject::disconnect(destroyed);
    }
};
PaletteFollower s_palette;

qint64 followApplicationPalette(QCoreApplication* application)
{
    auto* gui = qobject_cast<QGuiApplication*>(application);
    if (!gui)
        return QGuiApplication::palette().cacheKey();
    QObject::disconnect(s_palette.changed);
    QObject::disconnect(s_palette.destroyed);
    s_palette.application = gui;
    s_palette.key = QGuiApplication::palette().cacheKey();
    s_palette.changed = QObject::connect(gui, &QGuiApplication::paletteChanged, gui,
        [](const QPalette& palette) { s_palette.key = palette.cacheKey(); });
    s_palette.destroyed = QObject::connect(gui, &QObject::destroyed, [] { s_palette.application = nullptr; });
    return s_palette.key;
}

// The cache key of the application's palette, which system colours read. The check of the kept styles' input asks
// for it for nearly every element, and the palette is handed out as a copy: the key is taken again only when the
// application says its palette changed, or when it is another application. Without a GUI application it is asked
// each time.
inline qint64 applicationPaletteKey()
{
    QCoreApplication* application = QCoreApplication::instance();
    if (Q_LIKELY(application && application == s_palette.application))
        return s_palette.key;
    return followApplicationPalette(application);
}

} // namespace

bool CSSStyleSelector::matchedStyleInputHolds() const
{
    // Asked for nearly every element: the stamp first, then what has no writer to bump it. The root's style is
    // changed in place by render objects as well as replaced, the font scale is a part's virtual and printing the
    // services', both of which a host may answer itself.
    const MatchedStyleInput& input = m_matchedStyleInput;
    if (!input.root || !m_rootStyle || input.stamp != styleInputStamp || !input.root->isIdenticalTo(*m_rootStyle))
        return false;
    return input.fontScale == (m_part ? m_part->fontScaleFactor() : 0)
        && input.printing == DOM::cssomServices()->printing() && input.paletteKey == applicationPaletteKey();
}

uint CSSStyleSelector::matchedRulesOf(
    quint32 tag, const std::vector<qint32>& matched, std::vector<qint32>& rules, quint8& reads) const
{
    rules.resize(matched.size() * 2);
    qint32* out = rules.data();
    reads = 0;
    uint hash = tag;
    for (qint32 index : matched) {
        const size_t at = size_t(index);
        reads |= m_keyReads[at];
        const qint32 pseudoKind = m_records[at].state == MatchesPseudo ? m_selectors[at]->pseudoElementKind() : 0;
        const qint32 how = pseudoKind << 1 | (m_visitedSelectors[at] ? 1 : 0);
        *out++ = index;
        *out++ = how;
        hash = hash * 31 + uint(index);
        hash = hash * 31 + uint(how);
    }
    return hash;
}

bool CSSStyleSelector::makeMatchedStyleKey(
    DOM::ElementImpl* element, const std::vector<qint32>& matched, const MatchMemo* memo, MatchedStyleKey& key)
{
    if (!placeMayBeKept())
        return false;
    if (!matchedStyleInputHolds()) {
        clearMatchedStyles();
        MatchedStyleInput& input = m_matchedStyleInput;
        input.root = new RenderStyle(*m_rootStyle);
        input.root->ref();
        input.stamp = styleInputStamp;
        input.fontScale = m_part ? m_part->fontScaleFactor() : 0;
        input.printing = DOM::cssomServices()->printing();
        input.paletteKey = applicationPaletteKey();
    }
    // A match taken from the memo comes with its part of the key.
    const quint32 tag = element->id();
    quint8 reads = 0;
    uint hash = 0;
    if (memo && m_elementEntries.empty()) {
        key.memoRules = &memo->styleRules;
        reads = memo->styleReads;
        hash = memo->styleRulesHash;
    } else if (memo) {
        key.memoRules = nullptr;
        key.rules = memo->styleRules;
        reads = memo->styleReads;
        hash = memo->styleRulesHash;
    } else {
        key.memoRules = nullptr;
        hash = matchedRulesOf(tag, matched, key.rules, reads);
    }
    if (reads & ReadsElement)
        return false;
    if (!m_elementEntries.empty() && !appendOwnEntries(key.rules, hash))
        return false;
    key.wholeParent = reads & ReadsWholeParent;
    key.tag = tag;
    key.parent = m_parentStyle;
    key.hash = hash ^ (key.wholeParent ? m_parentStyle->identityHash() : m_parentStyle->inheritedIdentityHash());
    return true;
}

const CSSStyleSelector::MatchedStyle* CSSStyleSelector::findMatchedStyle(const MatchedStyleKey& key) const
{
    const qint32 at
        = m_matchedStyleSlots.find(key.hash, [&](qint32 entry) { return m_matchedStyles[size_t(entry)].first == key; });
    return at >= 0 ? &m_matchedStyles[size_t(at)] : nullptr;
}

const CSSStyleSelector::MatchedStyle* CSSStyleSelector::lastMatchedStyleOf(const MatchMemo& memo) const
{
    if (memo.lastMatchedStyle < 0 || memo.lastMatchedStyleGeneration != m_matchedStylesGeneration)
        return nullptr;
    // What makeMatchedStyleKey asks of the element, then what the kept key holds besides the memo's rules.
    if (!styleMayBeKept() || (memo.styleReads & ReadsElement) || !matchedStyleInputHolds())
        return nullptr;
    const MatchedStyle& last = m_matchedStyles[size_t(memo.lastMatchedStyle)];
    const MatchedStyleKey& key = last.first;
    // The element found the memo by its tag, among the rest.
    return key.tag == memo.key.tag && key.takesParent(*m_parentStyle) ? &last : nullptr;
}

void CSSStyleSelector::noteLastMatchedStyle(const MatchMemo& memo, const MatchedStyle* style) const
{
    memo.lastMatchedStyle = qint32(style - m_matchedStyles.data());
    memo.lastMatchedStyleGeneration = m_matchedStylesGeneration;
}

void CSSStyleSelector::keepMatchedStyle(const MatchedStyleKey& found, const RenderStyle* style)
{
    // Bounded, for a page of endless variety; most pages repeat a few hundred combinations.
    if (m_matchedStyles.size() >= size_t(matchedStylesKept))
        clearMatchedStyles();
    // Copies, so that a change made to the element's style or its parent's after this leaves what is kept as
    // it was worked out.
    MatchedStyleKey key = found;
    if (found.memoRules) {
        key.rules = *found.memoRules;
        key.memoRules = nullptr;
    }
    key.parent = new RenderStyle(*found.parent);
    key.parent->ref();
    KeptStyle kept;
    kept.copy = style->copyWithPseudoStyles();
    kept.copy->ref();
    kept.handedOut = style->copySharingPseudoStyles();
    kept.handedOut->ref();
    kept.asIs = handsOutAsIs(key.tag, *style);
    m_matchedStyleSlots.insert(key.hash, qint32(m_matchedStyles.size()));
    m_matchedStyles.emplace_back(std::move(key), kept);
}

static bool isTablePartDisplay(int display)
{
    return display >= RenderStyle::Table && display <= RenderStyle::TableCell
        && display != RenderStyle::TableColumnGroup && display != RenderStyle::TableColumn;
}

static bool isTablePartTag(quint32 tag)
{
    return tag == DOM::ID_TABLE || tag == DOM::ID_THEAD || tag == DOM::ID_TBODY || tag == DOM::ID_TFOOT
        || tag == DOM::ID_TR || tag == DOM::ID_TD || tag == DOM::ID_TH;
}

bool CSSStyleSelector::handsOutAsIs(quint32 tag, const RenderStyle& style)
{
    // The block a compact is laid out beside takes a style of its own before it changes its line height
    // (RenderObject::takeOwnStyle). A table part settles its display, a table its flowing around floats and a cell
    // its nowrap from the style's own values, the same for every equal style, once more for one already settled; the
    // table tags get their render objects from the display alone, so each element finding the style gets a part that
    // settles it so. A control or a marquee keeps its own render object whatever display a page gives it. The other
    // displays, rare, take copies: among them a compact, whose display changes while it is laid out as a block.
    const int display = style.display();
    if (isTablePartDisplay(display))
        return isTablePartTag(tag) && !style.hasElementContent();
    if (display != RenderStyle::Inline && display != RenderStyle::Block && display != RenderStyle::ListItem
        && !style.isDisplayNone())
        return false;
    switch (tag) {
    case DOM::ID_INPUT:
    case DOM::ID_TEXTAREA:
    case DOM::ID_SELECT:
    case DOM::ID_BUTTON:
    case DOM::ID_KEYGEN:
    case DOM::ID_ISINDEX:
    case DOM::ID_MARQUEE:
        return false;
    default:
        return !style.hasElementContent();
    }
}

void CSSStyleSelector::clearMatchedStyles()
{
    for (auto& kept : m_matchedStyles) {
        kept.first.parent->deref();
        kept.second.copy->deref();
        kept.second.handedOut->deref();
    }
    m_matchedStyles.clear();
    m_matchedStyleSlots.clear();
    ++m_matchedStylesGeneration;
    if (m_matchedStyleInput.root)
        m_matchedStyleInput.root->deref();
    m_matchedStyleInput = MatchedStyleInput();
}

void CSSStyleSelector::clearQueryStyles()
{
    for (const auto& kept : m_queryStyles)
        kept.second->deref();
    m_queryStyles.clear();
}

quint64 CSSStyleSelector::queryViewKey() const
{
    // Whatever property application reads besides the tree: the root's rendered style (root-relative lengths),
    // the default root style, the resolution and the font scale. A change of any gives other lengths.
    const RenderStyle* rootRendered = m_document ? rendererStyle(m_document->documentElement()) : nullptr;
    quint64 key = quint64(quintptr(rootRendered)) * 31 + quint64(quintptr(m_rootDefaultStyle));
    key = key * 31 + quint64(m_logicalDpi);
    key = key * 31 + quint64(m_part ? m_part->fontScaleFactor() : 0);
    key = key * 31 + (DOM::cssomServices()->printing() ? 1 : 0);
    key = key * 31 + quint64(quintptr(m_settings));
    return key;
}

RenderStyle* CSSStyleSelector::styleForQuery(DOM::ElementImpl* element)
{
    if (!element || !m_document)
        return nullptr;
    // Each element's style is computed under its parent's query style, up to the root (which inherits the
    // initial font, as from the document's own style). Queries tend to come for many elements of one page in
    // a row, so the styles of the last chain are kept while nothing selectors could see has changed: a walk
    // over the whole page then costs one style per element instead of one per element and ancestor.
    std::vector<DOM::ElementImpl*> chain;
    for (DOM::NodeImpl* node = element; node && node->isElementNode(); node = node->parentNode())
        chain.push_back(static_cast<DOM::ElementImpl*>(node));
    std::reverse(chain.begin(), chain.end());

    refreshFromDocument();
    // Only a chain that hangs from the document element is kept: an element of the document can leave it only
    // through a change of the tree, which the version sees, while a detached one may be freed unseen.
    const bool keep = chain.front() == m_document->documentElement();
    const quint64 version = m_document->styleInputVersion();
    const quint64 viewKey = queryViewKey();
    if (!keep || version != m_queryStylesVersion || viewKey != m_queryStylesViewKey)
        clearQueryStyles();
    size_t reused = 0;
    while (reused < chain.size() && reused < m_queryStyles.size() && m_queryStyles[reused].first == chain[reused])
        ++reused;
    while (m_queryStyles.size() > reused) {
        m_queryStyles.back().second->deref();
        m_queryStyles.pop_back();
    }

    m_queryStylesVersion = version;
    m_queryStylesViewKey = viewKey;
    RenderStyle* parentStyle = reused ? m_queryStyles[reused - 1].second : m_rootDefaultStyle;
    // A kept style is held by the chain; the caller takes a reference of its own.
    if (reused == chain.size())
        return parentStyle;
    RenderStyle* held = nullptr; // a parent that is not kept, held until its child is computed
    for (size_t i = reused; i < chain.size(); ++i) {
        const bool last = i + 1 == chain.size();
        // A query reads only: it keeps the renderers' styles (painted with the real link states) out of it and
        // records no dependencies.
        RenderStyle* style = computeStyle(chain[i], parentStyle, true);
        if (keep) {
            style->ref();
            m_queryStyles.emplace_back(chain[i], style);
        } else if (!last) {
            style->ref();
        }
        if (held)
            held->deref();
        held = keep || last ? nullptr : style;
        parentStyle = style;
    }
    // Not kept, the element's style comes with a count of zero, as any new style.
    return parentStyle;
}

RenderStyle* CSSStyleSelector::findSharingReference() const
{
    const DOM::ElementImpl* element = m_element;
    const bool hasClasses = element->flag(DOM::NodeImpl::HasClassFlag);
    const DOM::DOMString classValue = hasClasses ? element->getAttribute(DOM::ATTR_CLASS) : DOM::DOMString();
    DOM::NodeImpl* firstElement = nullptr;
    DOM::NodeImpl* firstSameName = nullptr;
    DOM::NodeImpl* qualifying = nullptr;
    int seen = 0;
    for (DOM::NodeImpl* sibling = element->previousSibling(); sibling && seen < 10;
         sibling = sibling->previousSibling()) {
        if (!sibling->isElementNode())
            continue;
        ++seen;
        if (!firstElement)
            firstElement = sibling;
        if (sibling->id() != element->id())
            continue;
        if (!firstSameName)
            firstSameName = sibling;
        if (!hasClasses
            || (sibling->flag(DOM::NodeImpl::HasClassFlag)
                && static_cast<DOM::ElementImpl*>(sibling)->getAttribute(DOM::ATTR_CLASS) == classValue)) {
            qualifying = sibling;
            break;
        }
    }
    for (DOM::NodeImpl* node : {qualifying, firstSameName, firstElement, element->parentNode()}) {
        if (RenderStyle* style = rendererStyle(node))
            return style;
    }
    return nullptr;
}

static bool isInlineLevelTable(int display)
{
    return display == RenderStyle::Inline || display == RenderStyle::InlineBlock || display == RenderStyle::InlineTable;
}

static bool isRootElement(const DOM::NodeImpl* element)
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
            if (style->isPositioned() || style->isFloating() || (element && isRootElement(element))) {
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
        // An absolutely positioned box is taken out of the flow, so it cannot float as well.
        if (style->isPositioned())
            style->setFloating(S::NoFloat);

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
