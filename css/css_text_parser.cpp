#include "css/css_text_parser.h"

#include <QRegularExpression>

#include "core/name_id_table.h"
#include "css/css_names.h"
#include "css/css_parser_hook.h"
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_value_impl.h"
#include "css/cssom_services.h"
#include "css/media_condition.h"
#include "css/media_list_impl.h"
#include "css/parsed_selector.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <typeinfo>

namespace DOM {

namespace {

// The values of one term that scripts write again and again (a display toggled, a colour swapped), by
// their text, with what they made: made again without a parse. Only a value the text and the parse's
// modes alone decide is kept: a plain keyword, number or colour for the one property asked for, never
// one that depends on the sheet (a URL) or is of a kind of its own (a family name, a quirk).
class RecentValues {
public:
    static constexpr int longestText = 15;

    struct Entry;

    // What the parse of the text made last time, or null.
    const Entry* find(int propertyId, unsigned mode, const DOMString& text)
    {
        const int length = int(text.length());
        if (!length || length > longestText)
            return nullptr;
        Entry* const set = setOf(propertyId, mode, text);
        const Entry* found = nullptr;
        for (unsigned way = 0; way < wayCount && !found; ++way) {
            const Entry& entry = set[way];
            if (entry.propertyId == propertyId && entry.mode == mode && entry.length == length
                && !std::memcmp(entry.units, text.unicode(), length * sizeof(QChar)))
                found = &entry;
        }
        return found;
    }

    // A new value as the parse made it.
    static CSSPrimitiveValueImpl* make(const Entry& entry)
    {
        switch (entry.type) {
        case CSSPrimitiveValueImpl::CSS_IDENT:
            return new CSSPrimitiveValueImpl(entry.ident);
        case CSSPrimitiveValueImpl::CSS_RGBCOLOR:
            return new CSSPrimitiveValueImpl(entry.color);
        default:
            return new CSSPrimitiveValueImpl(entry.number, CSSPrimitiveValueImpl::UnitTypes(entry.type));
        }
    }

    // The value a block kept made the same.
    static void renew(const Entry& entry, CSSPrimitiveValueImpl* value)
    {
        switch (entry.type) {
        case CSSPrimitiveValueImpl::CSS_IDENT:
            value->renewIdent(entry.ident);
            break;
        case CSSPrimitiveValueImpl::CSS_RGBCOLOR:
            value->renewColor(entry.color);
            break;
        default:
            value->renewNumber(entry.number, CSSPrimitiveValueImpl::UnitTypes(entry.type));
            break;
        }
    }

    // Keeps what the text's parse made, when it is a value of the kinds above.
    void remember(int propertyId, unsigned mode, const DOMString& text, const CSSProperty& made)
    {
        const int length = int(text.length());
        if (!length || length > longestText || made.id() != propertyId || made.isImplicit() || !made.value()
            || typeid(*made.value()) != typeid(CSSPrimitiveValueImpl))
            return;
        const auto* value = static_cast<const CSSPrimitiveValueImpl*>(made.value());
        const unsigned short type = value->primitiveType();
        if (type != CSSPrimitiveValueImpl::CSS_IDENT && type != CSSPrimitiveValueImpl::CSS_RGBCOLOR
            && !CSSPrimitiveValueImpl::isNumberType(type) && type != CSSPrimitiveValueImpl::CSS_HTML_RELATIVE)
            return;
        // The newest goes first and the one its set took longest ago makes room: two or three texts whose
        // hashes meet keep their places, where one entry for each hash had them push each other out.
        Entry* const set = setOf(propertyId, mode, text);
        std::copy_backward(set, set + wayCount - 1, set + wayCount);
        Entry& entry = set[0];
        entry.propertyId = propertyId;
        entry.mode = mode;
        entry.length = length;
        std::memcpy(entry.units, text.unicode(), length * sizeof(QChar));
        entry.type = type;
        if (type == CSSPrimitiveValueImpl::CSS_IDENT)
            entry.ident = value->identId();
        else if (type == CSSPrimitiveValueImpl::CSS_RGBCOLOR)
            entry.color = value->rgbColor();
        else
            entry.number = value->floatValue();
    }

    struct Entry {
        int propertyId = 0;
        unsigned mode = 0;
        int length = 0;
        unsigned short type = CSSPrimitiveValueImpl::CSS_UNKNOWN;
        char16_t units[longestText];
        union {
            int ident;
            QRgb color;
            double number = 0;
        };
    };

private:
    Entry* setOf(int propertyId, unsigned mode, const DOMString& text)
    {
        unsigned hash = unsigned(propertyId) * 0x9e3779b1u ^ mode;
        const QChar* units = text.unicode();
        for (unsigned i = 0; i < text.length(); ++i)
            hash = (hash ^ units[i].unicode()) * 16777619u;
        // The top bits of the product: the low ones of the hash depend on the low bits of the units alone.
        return m_entries + ((hash * 0x9e3779b1u) >> (32 - setBits)) * wayCount;
    }

    // Room for a few hundred texts: a script that steps a length through its range and starts over (a
    // bar that grows, a box that slides) writes each of a few hundred texts again on every pass, and a
    // smaller table forgot each one before it came back.
    static constexpr unsigned setBits = 8;
    static constexpr unsigned wayCount = 4;
    static constexpr unsigned entryCount = (1u << setBits) * wayCount;
    Entry m_entries[entryCount];
};

RecentValues& recentValues()
{
    static RecentValues values;
    return values;
}

// The parser whose run is in progress; a parse started from inside another returns to the
// outer one when it ends.
CSSTextParser* currentParser = nullptr;

const char* const ruleEntry = "@-orvel-rule{";
const char* const valueEntry = "@-orvel-value{";
const char* const declarationsEntry = "@-orvel-decls{";
const char* const mediaQueryEntry = "@-orvel-mediaquery ";
const char* const selectorsEntry = "@-orvel-selectors{";
const char* const entrySuffix = "} ";

} // namespace

CSSParserValueList::~CSSParserValueList()
{
    for (CSSParserValue& value : m_values) {
        if (value.unit == CSSParserValue::Function)
            delete value.function;
    }
}

void CSSParserValueList::clear()
{
    for (CSSParserValue& value : m_values) {
        if (value.unit == CSSParserValue::Function)
            delete value.function;
    }
    m_values.clear();
    m_current = 0;
}

CSSTextParser::CSSTextParser(bool strict)
    : m_strict(strict)
{
    m_parsedProperties.reserve(32);
}

CSSTextParser::~CSSTextParser()
{
    releaseResults();
    qDeleteAll(m_spareValueLists);
}

void CSSTextParser::releaseResults()
{
    clearParsedProperties();
    delete m_valueList;
    m_valueList = nullptr;
    releaseHeldNames();
    if (m_resultRule && m_resultRule->refCount() == 0)
        delete m_resultRule;
    m_resultRule = nullptr;
    delete m_resultMediaQuery;
    m_resultMediaQuery = nullptr;
    if (m_resultSelectors) {
        qDeleteAll(*m_resultSelectors);
        delete m_resultSelectors;
        m_resultSelectors = nullptr;
    }
}

void CSSTextParser::reset(bool strict)
{
    // A value's parse nearly always leaves nothing behind: finding that here costs less than the release.
    if (!m_parsedProperties.isEmpty() || m_valueList || !m_heldNameIds.isEmpty() || m_resultRule || m_resultMediaQuery
        || m_resultSelectors)
        releaseResults();
    m_idAttributeId = 0;
    m_classAttributeId = 0;
    m_strict = strict;
    m_grammarOnly = false;
    m_multiLength = false;
    m_styleBase = nullptr;
    m_document = nullptr;
    m_documentLookedUp = false;
    m_propertyId = 0;
    m_important = false;
    m_valueFollows = false;
    m_blockFollows = false;
    m_selectorsFollow = false;
    m_openDeclarationStart = -1;
    m_shorthandDepth = 0;
    m_outermostShorthand = 0;
    m_implicit = false;
    m_readTokenCount = 0;
    m_nextReadToken = 0;
    m_scanner.restart();
}

void CSSTextParser::clearParsedProperties()
{
    qDeleteAll(m_parsedProperties);
    m_parsedProperties.clear();
}

void CSSTextParser::rollbackParsedProperties(int count)
{
    while (m_parsedProperties.size() > count)
        delete m_parsedProperties.takeLast();
}

void CSSTextParser::dropOpenDeclaration()
{
    if (m_openDeclarationStart >= 0)
        rollbackParsedProperties(m_openDeclarationStart);
    m_openDeclarationStart = -1;
}

static bool isNthArgument(const QString& argument)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(odd|even|[+-]?\\d+|[+-]?\\d*n(\\s*[+-]\\s*\\d+)?)\\s*$"),
        QRegularExpression::CaseInsensitiveOption);
    return form.match(argument).hasMatch();
}

bool CSSTextParser::isValidSelector(ParsedSelector* chain)
{
    for (ParsedSelector* component = chain; component; component = component->next()) {
        const ParsedSelector::Match match = component->match();
        if (match != ParsedSelector::PseudoClass && match != ParsedSelector::PseudoElement)
            continue;
        switch (component->pseudoType()) {
        case ParsedSelector::PseudoOther:
            return false;
        case ParsedSelector::PseudoNthChild:
        case ParsedSelector::PseudoNthLastChild:
        case ParsedSelector::PseudoNthOfType:
        case ParsedSelector::PseudoNthLastOfType:
            if (!isNthArgument(component->argument().string()))
                return false;
            break;
        case ParsedSelector::PseudoNot:
            if (!isValidSelector(component->negated()))
                return false;
            break;
        default:
            break;
        }
    }
    return true;
}

void CSSTextParser::addProperty(int propertyId, CSSValueImpl* value, bool important)
{
    // Grown by half at a time (at least 32): a style attribute of a million declarations must not
    // copy the list a million / 32 times.
    if (m_parsedProperties.size() == m_parsedProperties.capacity())
        m_parsedProperties.reserve(m_parsedProperties.capacity() + qMax(32, m_parsedProperties.capacity() / 2));
    m_parsedProperties.append(new CSSProperty(propertyId, value, important, m_implicit));
}

void CSSTextParser::setValueList(CSSParserValueList* list)
{
    if (list != m_valueList)
        recycleValueList(m_valueList);
    m_valueList = list;
}

CSSParserValueList* CSSTextParser::newValueList()
{
    if (m_spareValueLists.isEmpty())
        return new CSSParserValueList;
    CSSParserValueList* list = m_spareValueLists.last();
    m_spareValueLists.removeLast();
    return list;
}

void CSSTextParser::recycleValueList(CSSParserValueList* list)
{
    if (!list)
        return;
    if (m_spareValueLists.size() == spareValueListCount) {
        delete list;
        return;
    }
    list->clear();
    m_spareValueLists.append(list);
}

void CSSTextParser::prepareBuffer(const char* prefix, const DOMString& text, const char* suffix)
{
    m_scanner.setInput(prefix, text, suffix);
    m_readTokenCount = 0;
    m_nextReadToken = 0;
    m_valueFollows = false;
    m_blockFollows = false;
}

int CSSTextParser::takeReadToken(CSSTokenValue* value)
{
    const ReadToken& token = m_readTokens[m_nextReadToken++];
    const int code = token.code;
    if (value) {
        value->text.characters = token.characters;
        value->text.length = token.length;
        value->number = token.number;
    }
    if (m_nextReadToken == m_readTokenCount) {
        m_readTokenCount = 0;
        m_nextReadToken = 0;
    }
    return code;
}

void CSSTextParser::readAhead()
{
    // A few at a time: whoever reads ahead nearly always goes on to the next ones, and a run costs the
    // scanner one call rather than one a token.
    constexpr size_t run = 16;
    // The grammar may take the tokens read ahead one by one while more are read behind them, so that the
    // room is never emptied: those taken make room first, which keeps it as small as the reach.
    if (m_readTokenCount + run > m_readTokenCapacity && m_nextReadToken > 0) {
        std::copy(m_readTokens.get() + m_nextReadToken, m_readTokens.get() + m_readTokenCount, m_readTokens.get());
        m_readTokenCount -= m_nextReadToken;
        m_nextReadToken = 0;
    }
    if (m_readTokenCount + run > m_readTokenCapacity) {
        const size_t capacity = std::max<size_t>(4 * run, 2 * m_readTokenCapacity);
        std::unique_ptr<ReadToken[]> grown(new ReadToken[capacity]);
        std::copy(m_readTokens.get(), m_readTokens.get() + m_readTokenCount, grown.get());
        m_readTokens = std::move(grown);
        m_readTokenCapacity = capacity;
    }
    m_readTokenCount += size_t(m_scanner.nextTokens(m_readTokens.get() + m_readTokenCount, int(run)));
}

void CSSTextParser::consumeReadTokens(size_t count)
{
    m_nextReadToken += count;
    if (m_nextReadToken >= m_readTokenCount) {
        m_readTokenCount = 0;
        m_nextReadToken = 0;
    }
}

void CSSTextParser::run()
{
    CSSTextParser* outer = currentParser;
    currentParser = this;
    m_openDeclarationStart = -1;
    parseStyleSheetGrammar(this);
    currentParser = outer;
    releaseHeldNames();
}

bool CSSTextParser::runSingleTermValue()
{
    CSSTextParser* outer = currentParser;
    currentParser = this;
    m_openDeclarationStart = -1;
    const bool taken = parseSingleTermValue(this);
    currentParser = outer;
    releaseHeldNames();
    return taken;
}

bool CSSTextParser::runLoneTokenValue(const DOMString& text)
{
    // Left unset: the reader writes every unit it reads, and a QChar array would be zeroed first, which
    // costs a value's write more than the reading does.
    char16_t units[CSSScanner::loneTokenBuffer];
    QChar* buffer = reinterpret_cast<QChar*>(units);
    CSSTokenValue token;
    const int code = CSSScanner::readLoneToken(text, buffer, &token);
    if (!code)
        return false;
    CSSTextParser* outer = currentParser;
    currentParser = this;
    m_openDeclarationStart = -1;
    const bool taken = parseSingleTokenValue(this, code, token);
    currentParser = outer;
    releaseHeldNames();
    return taken;
}

void CSSTextParser::releaseHeldNames()
{
    m_idAttributeId = 0;
    m_classAttributeId = 0;
    if (m_heldNameIds.isEmpty())
        return;
    NameIdTable* table = nameTable(NameTableKind::LocalName);
    for (quint16 id : qAsConst(m_heldNameIds))
        table->derefId(id);
    m_heldNameIds.clear();
}

void CSSTextParser::mergeInto(CSSStyleDeclarationImpl* block)
{
    for (CSSProperty* property : qAsConst(m_parsedProperties))
        block->mergeParsedProperty(property);
    m_parsedProperties.clear();
}

void CSSTextParser::setStyleBaseOf(CSSStyleDeclarationImpl* block)
{
    m_styleBase = block ? block->stylesheet() : nullptr;
    m_document = nullptr;
    m_documentLookedUp = false;
}

void CSSTextParser::parseSheet(CSSStyleSheetImpl* sheet, const DOMString& text)
{
    m_styleBase = sheet;
    m_document = nullptr;
    m_documentLookedUp = false;
    prepareBuffer("", text, "");
    run();
    if (m_resultRule && m_resultRule->refCount() == 0)
        delete m_resultRule;
    m_resultRule = nullptr;
}

CSSRuleImpl* CSSTextParser::parseRule(StyleBaseImpl* styleBase, const DOMString& text)
{
    m_styleBase = styleBase;
    m_document = nullptr;
    m_documentLookedUp = false;
    prepareBuffer(ruleEntry, text, entrySuffix);
    run();
    CSSRuleImpl* rule = m_resultRule;
    m_resultRule = nullptr;
    return rule;
}

bool CSSTextParser::parseValue(CSSStyleDeclarationImpl* block, int propertyId, const DOMString& text, bool important)
{
    setStyleBaseOf(block);
    m_propertyId = propertyId;
    m_important = important;
    m_multiLength = block && block->isNonCSSHint();
    // Whatever besides the text decides what a lone term makes.
    const unsigned mode = (m_strict ? 1 : 0) | (m_multiLength ? 2 : 0) | (important ? 4 : 0);
    // Most values a script writes are one keyword or one length; the grammar's run costs several times
    // what the value's own parse does, and for a lone name or number so does the scanner's set-up.
    if (const auto* known = m_grammarOnly ? nullptr : recentValues().find(propertyId, mode, text)) {
        // No grammar ran, so nothing else waits in the list: the value goes into the block directly. The
        // block's entry for the property, the one the write replaces, takes it when nobody else can tell
        // its value from a new one: a new entry and value cost more than the rest of the write.
        if (block && m_parsedProperties.isEmpty()) {
            if (CSSProperty* kept = block->takeEntryToRenew(propertyId, important, m_implicit))
                RecentValues::renew(*known, static_cast<CSSPrimitiveValueImpl*>(kept->value()));
            else
                block->mergeParsedProperty(
                    new CSSProperty(propertyId, RecentValues::make(*known), important, m_implicit));
            m_propertyId = 0;
            m_important = false;
            m_multiLength = false;
            return true;
        }
        addProperty(propertyId, RecentValues::make(*known), important);
    } else if (runLoneTokenValue(text)) {
        if (!m_grammarOnly && m_parsedProperties.size() == 1)
            recentValues().remember(propertyId, mode, text, *m_parsedProperties.first());
    } else {
        prepareBuffer(valueEntry, text, entrySuffix);
        if (!runSingleTermValue()) {
            prepareBuffer(valueEntry, text, entrySuffix);
            run();
        }
    }
    m_propertyId = 0;
    m_important = false;
    m_multiLength = false;
    if (m_resultRule && m_resultRule->refCount() == 0)
        delete m_resultRule;
    m_resultRule = nullptr;
    const bool produced = !m_parsedProperties.isEmpty();
    if (block)
        mergeInto(block);
    else
        clearParsedProperties();
    return produced;
}

bool CSSTextParser::parseDeclaration(CSSStyleDeclarationImpl* block, const DOMString& text)
{
    setStyleBaseOf(block);
    prepareBuffer(declarationsEntry, text, entrySuffix);
    run();
    if (m_resultRule && m_resultRule->refCount() == 0)
        delete m_resultRule;
    m_resultRule = nullptr;
    const bool produced = !m_parsedProperties.isEmpty();
    if (block)
        mergeInto(block);
    else
        clearParsedProperties();
    return produced;
}

bool CSSTextParser::parseMediaQuery(MediaListImpl* list, const DOMString& text)
{
    if (text.isEmpty())
        return true;
    m_styleBase = list;
    m_document = nullptr;
    m_documentLookedUp = false;
    prepareBuffer(mediaQueryEntry, text, entrySuffix);
    run();
    orvel::MediaCondition* query = m_resultMediaQuery;
    m_resultMediaQuery = nullptr;
    if (!query)
        return false;
    if (list)
        list->appendMediaQuery(query);
    else
        delete query;
    return true;
}

QList<ParsedSelector*> CSSTextParser::parseSelector(DocumentImpl* document, const DOMString& text)
{
    m_styleBase = nullptr;
    m_document = document;
    m_documentLookedUp = true;
    if (m_resultSelectors) {
        qDeleteAll(*m_resultSelectors);
        delete m_resultSelectors;
        m_resultSelectors = nullptr;
    }
    prepareBuffer(selectorsEntry, text, entrySuffix);
    run();
    QList<ParsedSelector*> chains;
    if (!m_resultSelectors)
        return chains;
    chains = *m_resultSelectors;
    delete m_resultSelectors;
    m_resultSelectors = nullptr;
    return chains;
}

CSSStyleSheetImpl* CSSTextParser::styleSheet() const
{
    return m_styleBase && m_styleBase->isCSSStyleSheet() ? static_cast<CSSStyleSheetImpl*>(m_styleBase) : nullptr;
}

CSSStyleDeclarationImpl* CSSTextParser::createStyleDeclaration(CSSRuleImpl* rule)
{
    auto* declaration = new CSSStyleDeclarationImpl(rule, m_parsedProperties.constData(), m_parsedProperties.size());
    m_parsedProperties.clear();
    return declaration;
}

CSSStyleDeclarationImpl* CSSTextParser::createFontFaceDeclaration(CSSRuleImpl* rule)
{
    CSSPropertyList list;
    CSSProperty* source = nullptr;
    for (CSSProperty* property : qAsConst(m_parsedProperties)) {
        const int id = property->id();
        if (id == CSS_PROP_SRC) {
            // Only the last source list counts; it goes after every other entry.
            delete source;
            source = property;
            continue;
        }
        if ((id == CSS_PROP_FONT_STYLE || id == CSS_PROP_FONT_VARIANT || id == CSS_PROP_FONT_WEIGHT)
            && property->value()->isPrimitiveValue()) {
            auto* values = new CSSValueListImpl(true);
            values->append(property->value());
            list.append(new CSSProperty(id, values, property->isImportant(), property->isImplicit()));
            delete property;
            continue;
        }
        list.append(property);
    }
    if (source)
        list.append(source);
    m_parsedProperties.clear();
    return new CSSStyleDeclarationImpl(rule, list.constData(), list.size());
}

quint16 CSSTextParser::defaultNamespace()
{
    if (CSSStyleSheetImpl* sheet = styleSheet())
        return sheet->defaultNamespace();
    return ParsedSelector::anyName;
}

DocumentImpl* CSSTextParser::document()
{
    if (m_documentLookedUp)
        return m_document;
    m_documentLookedUp = true;
    StyleBaseImpl* root = m_styleBase;
    while (root && root->parent())
        root = root->parent();
    if (root && root->isCSSStyleSheet())
        m_document = static_cast<CSSStyleSheetImpl*>(root)->document();
    return m_document;
}

bool CSSTextParser::inQuirksDocument()
{
    // Without a document there is no compatibility mode: selector values keep their case.
    DocumentImpl* doc = document();
    return doc && cssomServices()->inQuirksMode(doc);
}

quint16 CSSTextParser::localNameId(const CSSParserString& text)
{
    DocumentImpl* doc = document();
    const bool html = doc && cssomServices()->isHTMLDocument(doc);
    const quint16 id = nameTable(NameTableKind::LocalName)
                           ->addName(text.domString(), html ? NameIdTable::LowerCase : NameIdTable::Exact);
    if (id != NameIdTable::noId) {
        if (m_heldNameIds.size() == m_heldNameIds.capacity())
            m_heldNameIds.reserve(qMax(16, m_heldNameIds.size() + m_heldNameIds.size() / 4 + 1));
        m_heldNameIds.append(id);
    }
    return id;
}

quint16 CSSTextParser::idAttributeId()
{
    if (!m_idAttributeId) {
        static const QChar idName[] = {'i', 'd'};
        m_idAttributeId = localNameId(CSSParserString {idName, 2});
    }
    return m_idAttributeId;
}

quint16 CSSTextParser::classAttributeId()
{
    if (!m_classAttributeId) {
        static const QChar className[] = {'c', 'l', 'a', 's', 's'};
        m_classAttributeId = localNameId(CSSParserString {className, 5});
    }
    return m_classAttributeId;
}

void CSSTextParser::registerSelectorNames(ParsedSelector* selector)
{
    // Without a document (the default sheets) nothing is registered here: each document's style
    // selector registers the default sheets' names itself.
    if (DocumentImpl* doc = document())
        cssomServices()->registerSelectorNames(doc, selector);
}

CSSValueImpl* CSSTextParser::featureValue()
{
    CSSParserValue* value = m_valueList ? m_valueList->current() : nullptr;
    if (!value)
        return nullptr;
    if (value->unit == CSSPrimitiveValueImpl::CSS_IDENT)
        return value->id ? new CSSPrimitiveValueImpl(value->id)
                         : new CSSPrimitiveValueImpl(value->string.domString(), CSSPrimitiveValueImpl::CSS_STRING);
    if (value->unit == CSSPrimitiveValueImpl::CSS_STRING)
        return new CSSPrimitiveValueImpl(value->string.domString(), CSSPrimitiveValueImpl::CSS_STRING);
    if (value->unit >= CSSPrimitiveValueImpl::CSS_NUMBER && value->unit <= CSSPrimitiveValueImpl::CSS_KHZ)
        return new CSSPrimitiveValueImpl(value->number, CSSPrimitiveValueImpl::UnitTypes(value->unit));
    if (value->unit == CSSPrimitiveValueImpl::CSS_DPI || value->unit == CSSPrimitiveValueImpl::CSS_DPCM)
        return new CSSPrimitiveValueImpl(value->number, CSSPrimitiveValueImpl::UnitTypes(value->unit));
    return nullptr;
}

bool CSSTextParser::validUnit(CSSParserValue* value, int flags, bool strict)
{
    const int unit = value->unit;
    const bool numeric = (unit >= CSSPrimitiveValueImpl::CSS_NUMBER && unit <= CSSPrimitiveValueImpl::CSS_KHZ)
        || unit == CSSPrimitiveValueImpl::CSS_DPI || unit == CSSPrimitiveValueImpl::CSS_DPCM
        || unit == CSSParserValue::QuirkyEms;
    if (numeric && (flags & FNonNeg) && value->number < 0)
        return false;
    switch (value->unit) {
    case CSSPrimitiveValueImpl::CSS_NUMBER:
        if ((flags & FLength) && !(flags & FNumber) && (value->number == 0 || !strict)) {
            value->unit = CSSPrimitiveValueImpl::CSS_PX;
            return true;
        }
        if ((flags & FInteger) && !(flags & FNumber))
            return value->isInt;
        return flags & FNumber;
    case CSSPrimitiveValueImpl::CSS_PERCENTAGE:
        return flags & FPercent;
    case CSSPrimitiveValueImpl::CSS_EMS:
    case CSSPrimitiveValueImpl::CSS_EXS:
    case CSSPrimitiveValueImpl::CSS_CHS:
    case CSSPrimitiveValueImpl::CSS_REMS:
    case CSSPrimitiveValueImpl::CSS_PX:
    case CSSPrimitiveValueImpl::CSS_CM:
    case CSSPrimitiveValueImpl::CSS_MM:
    case CSSPrimitiveValueImpl::CSS_IN:
    case CSSPrimitiveValueImpl::CSS_PT:
    case CSSPrimitiveValueImpl::CSS_PC:
    case CSSParserValue::QuirkyEms:
        return flags & FLength;
    case CSSPrimitiveValueImpl::CSS_MS:
    case CSSPrimitiveValueImpl::CSS_S:
        return flags & FTime;
    default:
        return false;
    }
}

DOMString cleanURLText(const DOMString& text)
{
    if (text.isNull())
        return DOMString();
    QString s = text.string();
    auto strip = [](QString& t) {
        int begin = 0;
        int end = t.size();
        while (begin < end && t.at(begin).unicode() <= 0x20)
            ++begin;
        while (end > begin && t.at(end - 1).unicode() <= 0x20)
            --end;
        t = t.mid(begin, end - begin);
    };
    strip(s);
    if (s.size() >= 5 && s.at(0).toLower() == QLatin1Char('u') && s.at(1).toLower() == QLatin1Char('r')
        && s.at(2).toLower() == QLatin1Char('l') && s.at(3) == QLatin1Char('(') && s.endsWith(QLatin1Char(')')))
        s = s.mid(4, s.size() - 5);
    strip(s);
    if (s.size() >= 2 && (s.at(0) == QLatin1Char('"') || s.at(0) == QLatin1Char('\'')) && s.at(s.size() - 1) == s.at(0))
        s = s.mid(1, s.size() - 2);
    strip(s);
    QString cleaned;
    cleaned.reserve(s.size());
    for (QChar c : qAsConst(s)) {
        if (c.unicode() >= 0x0E)
            cleaned.append(c);
    }
    return DOMString(cleaned);
}

namespace {

// The object model's door to this parser.
class TextParserHook : public CSSParserHook {
public:
    TextParserHook() = default;
    ~TextParserHook() override
    {
        if (cssParserHook() == this)
            setCSSParserHook(nullptr);
    }

    void parseSheet(CSSStyleSheetImpl* sheet, const DOMString& text, bool strict) override
    {
        CSSTextParser parser(strict);
        parser.parseSheet(sheet, text);
    }
    CSSRuleImpl* parseRule(StyleBaseImpl* styleBase, const DOMString& text, bool strict) override
    {
        CSSTextParser parser(strict);
        return parser.parseRule(styleBase, text);
    }
    bool parseValue(
        CSSStyleDeclarationImpl* block, int propertyId, const DOMString& text, bool important, bool strict) override
    {
        // Scripts write one value at a time, thousands in a row: one parser serves them all. A parse
        // started while it is busy (none is known to) gets a parser of its own.
        if (m_valueParserBusy) {
            CSSTextParser parser(strict);
            return parser.parseValue(block, propertyId, text, important);
        }
        m_valueParserBusy = true;
        m_valueParser.reset(strict);
        const bool parsed = m_valueParser.parseValue(block, propertyId, text, important);
        m_valueParserBusy = false;
        return parsed;
    }
    bool parseDeclaration(CSSStyleDeclarationImpl* block, const DOMString& text, bool strict) override
    {
        CSSTextParser parser(strict);
        return parser.parseDeclaration(block, text);
    }
    bool parseMediaQuery(MediaListImpl* list, const DOMString& text, bool strict) override
    {
        CSSTextParser parser(strict);
        return parser.parseMediaQuery(list, text);
    }

private:
    CSSTextParser m_valueParser;
    bool m_valueParserBusy = false;
};

} // namespace

CSSParserHook* grammarParserHook()
{
    // Made on first use: the library runs no static initialisers of its own.
    static TextParserHook hook;
    return &hook;
}

} // namespace DOM
