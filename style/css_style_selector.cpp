#include "style/css_style_selector.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/node_impl.h"
#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"
#include "settings/orvel_settings.h"
#include "style/media_matcher.h"
#include "style/render_style.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <cmath>

namespace orvel {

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
    const QString relative = QLatin1String("css/") + name;
    const QString directory = dataDirectoryStorage();
    if (!directory.isEmpty()) {
        const QFileInfo info(QDir(directory), relative);
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, QLatin1String("fenwa/orvel/") + relative);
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
    const QList<DOM::ParsedSelector*>* selectors = rule->selectors();
    if (!selectors)
        return;
    for (int i = 0; i < selectors->size(); ++i)
        list->append(new CSSOrderedRule(selectors->at(i), rule, i));
}

void CSSStyleSelectorList::appendSheet(
    DOM::StyleSheetImpl* sheet, const MediaMatcher& matcher, CSSStyleSelector* selector)
{
    Q_UNUSED(selector); // FIXME: viewport-dependent results and font faces join with the cascade.
    if (!sheet || !sheet->isCSSStyleSheet())
        return;
    if (sheet->media() && !matcher.matches(sheet->media()))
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
            if (!import->media() || matcher.matches(import->media()))
                appendSheet(import->styleSheet(), matcher, selector);
            break;
        }
        case DOM::CSSRuleImpl::MEDIA_RULE: {
            auto* media = static_cast<DOM::CSSMediaRuleImpl*>(rule);
            if (media->media() && !matcher.matches(media->media()))
                break;
            DOM::CSSRuleListImpl* children = media->cssRules();
            for (unsigned j = 0; children && j < children->length(); ++j) {
                DOM::CSSRuleImpl* child = children->item(j);
                if (child && child->type() == DOM::CSSRuleImpl::STYLE_RULE)
                    appendStyleRule(this, static_cast<DOM::CSSStyleRuleImpl*>(child));
            }
            break;
        }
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
    QString text = readBaseSheet();
    if (settings)
        text += settings->settingsToCSS();
    s_defaults.defaultSheet = parseDefaultSheet(text);
    s_defaults.defaultList = makeList(s_defaults.defaultSheet, screen);
    s_defaults.defaultPrintList = makeList(s_defaults.defaultSheet, print);
    s_defaults.quirksSheet = parseDefaultSheet(readDefaultSheet(locateDefaultSheet(QStringLiteral("quirks.css"))));
    s_defaults.quirksList = makeList(s_defaults.quirksSheet, screen);
    s_defaults.presentationalSheet
        = parseDefaultSheet(readDefaultSheet(locateDefaultSheet(QStringLiteral("presentational.css"))));
    s_defaults.presentationalList = makeList(s_defaults.presentationalSheet, screen);
}

void CSSStyleSelector::clear()
{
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

QList<int> CSSStyleSelector::fontSizeTable(
    int mediumPoints, int minimumPoints, int dpi, int zoomPercent, int* minimumPixels)
{
    // FIXME: while a document is printed the sizes are 12 and 6 points at scale 1; that needs the
    // print painter of the rendering side.
    const double pointsToPixels = std::max(dpi, 96) / 72.0;
    const double medium = mediumPoints * pointsToPixels;
    const int minimum = int(minimumPoints * pointsToPixels);
    const double scale = zoomPercent / 100.0;
    static const double largeFactors[fontSizeCount] = {3.0 / 5, 3.0 / 4, 8.0 / 9, 1, 6.0 / 5, 3.0 / 2, 2, 3};
    static const double smallFactors[fontSizeCount] = {3.0 / 4, 5.0 / 6, 8.0 / 9, 1, 6.0 / 5, 3.0 / 2, 2, 3};
    const double* factors = medium * scale >= 12.5 ? largeFactors : smallFactors;
    QList<int> sizes;
    for (int i = 0; i < fontSizeCount; ++i)
        sizes.append(std::max(int(std::lround(medium * (scale * factors[i]))), minimum));
    if (minimumPixels)
        *minimumPixels = minimum;
    return sizes;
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
}

void CSSStyleSelector::computeFontSizes(int logicalDpi, int zoomPercent)
{
    if (!m_settings)
        return;
    m_fontSizes = fontSizeTable(
        m_settings->mediumFontSize(), m_settings->minFontSize(), logicalDpi, zoomPercent, &m_minFontSize);
    m_secondFontSizes = m_fontSizes;
}

QString CSSStyleSelector::readBaseSheet()
{
    const QString path = locateDefaultSheet(QStringLiteral("html4.css"));
    const QString text = readDefaultSheet(path);
    if (!hasDefaultStyleVersion(text)) {
        qFatal("!!!!!!! ERROR !!!!!!! - ORVEL default stylesheet version mismatch. Aborting. Check your "
               "installation. File used was: %s. Expected STYLE_VERSION %d\n",
            QFileInfo(path).absoluteFilePath().toLatin1().constData(), defaultStyleVersion);
    }
    return text;
}

CSSStyleSelector::CSSStyleSelector(bool strict)
    : m_strict(strict)
{
}

// FIXME: the document's sheets and the user sheet join the rule lists with the cascade; until
// then a document's selector gives every element the inherited defaults and matches nothing.
CSSStyleSelector::CSSStyleSelector(DOM::DocumentImpl* document, const QString& userStyleSheet,
    DOM::StyleSheetListImpl* styleSheets, const QString& url, bool strict)
    : m_document(document)
    , m_strict(strict)
{
    Q_UNUSED(userStyleSheet);
    Q_UNUSED(styleSheets);
    setDocumentUrl(url);
}

RenderStyle* CSSStyleSelector::computeElementStyle(DOM::ElementImpl* element, RenderStyle* parentStyle)
{
    auto* style = new RenderStyle();
    if (parentStyle)
        style->inheritFrom(parentStyle);
    fixUpStyle(style, element);
    return style;
}

bool CSSStyleSelector::matchesSelectorList(DOM::ElementImpl* element, const QList<DOM::ParsedSelector*>& selectors)
{
    Q_UNUSED(element);
    Q_UNUSED(selectors);
    return false;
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
