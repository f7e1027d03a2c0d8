/*
 * Turns CSS text into CSSOM objects with a small recursive-descent parser, and answers the CSSOM's
 * requests to its surroundings with fixed or recorded results. Text is first scanned whole into a
 * token list, which the parse functions then walk through one shared cursor, passing it down from
 * rules to selectors, media queries and values. A parse function that fails returns null or false
 * after deleting what it had built, and leaves the cursor where it stopped. TestCSSParser and
 * TestCSSServices each register themselves globally on construction and clear that registration on
 * destruction, so they must outlive the CSSOM code that calls them.
 */
#include "cssom_test_support.h"

#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/page_origin.h"
#include "css/css_names.h"
#include "css/css_rule_impl.h"
#include "css/css_scanner.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_value_impl.h"
#include "css/media_condition.h"
#include "css/media_list_impl.h"
#include "css/parsed_selector.h"

#include <QVector>

using namespace DOM;
using orvel::MediaCondition;
using orvel::MediaFeatureTest;
namespace Tok = DOM::CSSToken;

namespace {

struct Token {
    int code;
    QString text;
    double number;
};

// Holds all tokens from the start, so looking ahead is cheap and a caller can return to a saved
// position, which the selector parser needs.
class Cursor {
public:
    // The prefix and suffix are scanned together with the text. Entry points use them to put a
    // marker token in front and a closing brace behind, and later check that brace to detect
    // leftover input.
    Cursor(const char* prefix, const DOMString& text, const char* suffix)
    {
        CSSScanner scanner;
        scanner.setInput(prefix, text, suffix);
        for (;;) {
            CSSTokenValue value;
            const int code = scanner.nextToken(&value);
            if (!code)
                break;
            m_tokens.append({code, value.text.toQString(), value.number});
        }
    }
    // Past the end this gives 0, the same code the scanner uses to stop, so loops can test for the
    // end with !peek().
    int peek() const { return m_pos < m_tokens.size() ? m_tokens.at(m_pos).code : 0; }
    // At the end it returns a static empty token and does not advance. The returned reference
    // stays valid while the cursor lives, because the token list is not changed after
    // construction.
    const Token& take()
    {
        static const Token end {0, QString(), 0};
        return m_pos < m_tokens.size() ? m_tokens.at(m_pos++) : end;
    }
    bool accept(int code)
    {
        if (peek() != code)
            return false;
        ++m_pos;
        return true;
    }
    void skipSpace()
    {
        while (peek() == Tok::WHITESPACE)
            ++m_pos;
    }
    bool atEnd() const { return m_pos >= m_tokens.size(); }
    int position() const { return m_pos; }
    void setPosition(int p) { m_pos = p; }

private:
    QVector<Token> m_tokens;
    int m_pos = 0;
};

// Makes one value from one token, or returns null when the token has no value form here. The two
// keywords tested first have classes of their own, so they must not reach the general keyword
// lookup.
CSSValueImpl* primitiveFrom(const Token& t)
{
    if (t.code == Tok::IDENT && t.text.compare(QLatin1String("inherit"), Qt::CaseInsensitive) == 0)
        return new CSSInheritedValueImpl;
    if (t.code == Tok::IDENT && t.text.compare(QLatin1String("initial"), Qt::CaseInsensitive) == 0)
        return new CSSInitialValueImpl;
    using P = CSSPrimitiveValueImpl;
    switch (t.code) {
    case Tok::IDENT: {
        // Lower-casing makes the lookup case-insensitive: RED is looked up as red. The array is a
        // named local so that the pointer passed on the next line stays valid. An id of 0 rejects
        // the identifier.
        const QByteArray name = t.text.toLower().toLatin1();
        const int id = lookupCSSValue(name.constData(), unsigned(name.size()));
        return id ? new P(id) : nullptr;
    }
    case Tok::STRING:
        return new P(DOMString(t.text), P::CSS_STRING);
    case Tok::URI:
        return new P(DOMString(t.text), P::CSS_URI);
    case Tok::INTEGER:
    case Tok::FLOAT_NUMBER:
        return new P(t.number, P::CSS_NUMBER);
    case Tok::PX_LENGTH:
        return new P(t.number, P::CSS_PX);
    case Tok::EMS:
        return new P(t.number, P::CSS_EMS);
    case Tok::PERCENTAGE:
        return new P(t.number, P::CSS_PERCENTAGE);
    case Tok::DPI_RESOLUTION:
        return new P(t.number, P::CSS_DPI);
    case Tok::DPCM_RESOLUTION:
        return new P(t.number, P::CSS_DPCM);
    default:
        return nullptr;
    }
}

// Value tokens up to ";", "}", "!important", ")" or the end.
CSSValueImpl* parseValueTokens(Cursor& c)
{
    // The stop token is left for the caller, which decides whether it is legal there. Null means
    // that there was no value at all or that one token was not understood; in the latter case the
    // values already made are deleted.
    QList<CSSValueImpl*> items;
    bool comma = false;
    bool ok = true;
    for (;;) {
        c.skipSpace();
        const int code = c.peek();
        if (!code || code == ';' || code == '}' || code == ')' || code == Tok::IMPORTANT_SYM)
            break;
        if (code == ',') {
            // One flag serves the whole list and comma positions are not kept, so "a, b c" ends up
            // as three items in a comma list.
            comma = true;
            c.take();
            continue;
        }
        CSSValueImpl* v = primitiveFrom(c.take());
        if (!v) {
            ok = false;
            break;
        }
        items.append(v);
    }
    if (!ok || items.isEmpty()) {
        qDeleteAll(items);
        return nullptr;
    }
    // A lone value is returned bare: "1px" gives a primitive, while "1px 2px" gives a list of two.
    if (items.size() == 1)
        return items.first();
    auto* list = new CSSValueListImpl(comma);
    for (CSSValueImpl* v : items)
        list->append(v);
    return list;
}

// On failure the tokens read so far stay consumed and the block is unchanged. The caller is
// expected to skip to the next declaration.
bool parseOneDeclaration(Cursor& c, CSSStyleDeclarationImpl* block, int presetId, bool presetImportant)
{
    int id = presetId;
    if (!id) {
        c.skipSpace();
        if (c.peek() != Tok::IDENT)
            return false;
        id = CSSStyleDeclarationImpl::propertyID(DOMString(c.take().text));
        c.skipSpace();
        if (!c.accept(':'))
            return false;
    }
    CSSValueImpl* value = parseValueTokens(c);
    bool important = presetImportant;
    if (c.accept(Tok::IMPORTANT_SYM))
        important = true;
    c.skipSpace();
    // An unknown property name is acted on only here, after its value has been read, so that value
    // has to be deleted.
    if (!id || !value) {
        delete value;
        return false;
    }
    block->mergeParsedProperty(new CSSProperty(id, value, important));
    return true;
}

// Declarations up to the closing "}" (consumed).
bool parseDeclarationList(Cursor& c, CSSStyleDeclarationImpl* block)
{
    // The result tells whether at least one declaration was merged, not whether all were good. In
    // "color red; width: 1px" the first lacks its colon and is skipped, the second is merged, and
    // the result is true. End of input closes the list just as a brace does.
    bool any = false;
    for (;;) {
        c.skipSpace();
        if (!c.peek() || c.accept('}'))
            return any;
        if (c.accept(';'))
            continue;
        if (parseOneDeclaration(c, block, 0, false)) {
            any = true;
            continue;
        }
        // Skip the broken declaration.
        while (c.peek() && c.peek() != ';' && c.peek() != '}')
            c.take();
    }
}

// The returned id carries a reference that the caller must give back with releaseLocalName, once a
// selector has been given the id.
quint16 localName(const QString& name)
{
    NameIdTable* table = nameTable(NameTableKind::LocalName);
    return table->addName(DOMString(name), NameIdTable::Exact);
}

void releaseLocalName(quint16 id)
{
    nameTable(NameTableKind::LocalName)->derefId(id);
}

ParsedSelector* newComponent(ParsedSelector::Match match)
{
    auto* s = new ParsedSelector;
    s->setMatch(match);
    return s;
}

// Declared ahead because the two functions call each other: a specifier can be a negation, whose
// argument is itself read as a compound.
ParsedSelector* parseCompound(Cursor& c, bool inNegation);

// Reads one id, class, attribute or pseudo part. Null means a syntax error, and tokens already
// taken are not put back.
ParsedSelector* parseSpecifier(Cursor& c)
{
    const int code = c.peek();
    if (code == Tok::HASH_IDENT) {
        ParsedSelector* s = newComponent(ParsedSelector::Id);
        s->setAttr(emptyNamespace, ATTR_ID);
        s->setValue(DOMString(c.take().text));
        return s;
    }
    if (code == '.') {
        c.take();
        if (c.peek() != Tok::IDENT)
            return nullptr;
        ParsedSelector* s = newComponent(ParsedSelector::Class);
        s->setAttr(emptyNamespace, ATTR_CLASS);
        s->setValue(DOMString(c.take().text));
        return s;
    }
    if (code == '[') {
        c.take();
        c.skipSpace();
        if (c.peek() != Tok::IDENT)
            return nullptr;
        const quint16 id = localName(c.take().text);
        ParsedSelector* s = newComponent(ParsedSelector::Set);
        s->setAttr(emptyNamespace, id);
        releaseLocalName(id);
        c.skipSpace();
        // Set doubles as the mark for "no operator seen". "[a]" keeps it and gets no value;
        // "[a=b]" switches to Exact and must then supply an identifier or string.
        ParsedSelector::Match match = ParsedSelector::Set;
        switch (c.peek()) {
        case '=':
            match = ParsedSelector::Exact;
            break;
        case Tok::INCLUDES:
            match = ParsedSelector::List;
            break;
        case Tok::DASHMATCH:
            match = ParsedSelector::Hyphen;
            break;
        case Tok::PREFIXMATCH:
            match = ParsedSelector::Begin;
            break;
        case Tok::SUFFIXMATCH:
            match = ParsedSelector::End;
            break;
        case Tok::SUBSTRINGMATCH:
            match = ParsedSelector::Contain;
            break;
        default:
            break;
        }
        if (match != ParsedSelector::Set) {
            c.take();
            c.skipSpace();
            if (c.peek() != Tok::IDENT && c.peek() != Tok::STRING) {
                delete s;
                return nullptr;
            }
            s->setMatch(match);
            s->setValue(DOMString(c.take().text));
            c.skipSpace();
        }
        if (!c.accept(']')) {
            delete s;
            return nullptr;
        }
        return s;
    }
    if (code == ':') {
        c.take();
        // The number of colons alone picks the kind here; the name after them is not consulted.
        ParsedSelector::Match match = ParsedSelector::PseudoClass;
        if (c.accept(':'))
            match = ParsedSelector::PseudoElement;
        if (c.peek() == Tok::IDENT) {
            ParsedSelector* s = newComponent(match);
            s->setValue(DOMString(c.take().text));
            return s;
        }
        if (c.peek() == Tok::FUNCTION) {
            ParsedSelector* s = newComponent(match);
            s->setValue(DOMString(c.take().text));
            // The argument is glued back together from token texts up to the first closing
            // parenthesis. Each whitespace token becomes one space, and the ends are trimmed.
            QString argument;
            while (c.peek() && c.peek() != ')') {
                const Token& t = c.take();
                argument += t.code == Tok::WHITESPACE ? QStringLiteral(" ") : t.text;
            }
            s->setArgument(DOMString(argument.trimmed()));
            if (!c.accept(')')) {
                delete s;
                return nullptr;
            }
            return s;
        }
        if (c.peek() == Tok::NEGATION_FUNCTION) {
            ParsedSelector* s = newComponent(ParsedSelector::PseudoClass);
            s->setValue(DOMString(c.take().text));
            c.skipSpace();
            // In negation mode the compound parser returns after one simple selector. For
            // ":not(.a.b)" it stops before ".b", the closing parenthesis is not found, and both
            // objects are deleted.
            ParsedSelector* argument = parseCompound(c, true);
            c.skipSpace();
            if (!argument || !c.accept(')')) {
                delete argument;
                delete s;
                return nullptr;
            }
            s->setNegated(argument);
            return s;
        }
    }
    return nullptr;
}

bool startsSpecifier(int code)
{
    return code == Tok::HASH_IDENT || code == '.' || code == '[' || code == ':';
}

// Returns the components linked left to right, or null if nothing here starts a compound or a
// specifier is malformed. A "*" makes a component whose tag is left at its default.
ParsedSelector* parseCompound(Cursor& c, bool inNegation)
{
    ParsedSelector* first = nullptr;
    if (c.peek() == Tok::IDENT || c.peek() == '*') {
        const Token& t = c.take();
        first = newComponent(ParsedSelector::None);
        if (t.code == Tok::IDENT) {
            const quint16 id = localName(t.text);
            first->setTag(ParsedSelector::anyName, id);
            releaseLocalName(id);
        }
        if (inNegation)
            return first;
    }
    ParsedSelector* last = first;
    while (startsSpecifier(c.peek())) {
        ParsedSelector* s = parseSpecifier(c);
        if (!s) {
            delete first;
            return nullptr;
        }
        if (!first) {
            // Only a bare tag component qualifies for this merge. For "p.a.b" the tag p moves onto
            // ".a"; when ".b" arrives the first component is a Class, so ".b" is linked behind it
            // instead.
            first = last = s;
        } else if (last == first && first->match() == ParsedSelector::None && !last->next()) {
            // The tag moves onto the first specifier.
            s->setTag(first->tagNamespaceId(), first->tagLocalId());
            delete first;
            first = last = s;
        } else {
            // A component's relation describes its link to next(), so it is set on the old last
            // component before that moves on.
            last->setRelation(ParsedSelector::SubSelector);
            last->setNext(s);
            last = s;
        }
        if (inNegation)
            return first;
    }
    return first;
}

ParsedSelector* lastOf(ParsedSelector* s)
{
    while (s->next())
        s = s->next();
    return s;
}

// Builds the chain from right to left: the head is the rightmost compound, and next() leads back
// towards the start of the text. "div > p" yields p, linked as Child to div. The caller owns the
// chain.
ParsedSelector* parseSelectorChain(Cursor& c)
{
    c.skipSpace();
    ParsedSelector* chain = parseCompound(c, false);
    if (!chain)
        return nullptr;
    for (;;) {
        // Whitespace is a combinator only if another compound follows it. In "p {" the space is
        // followed by a brace, so the cursor goes back to before the space and the chain is
        // complete.
        const int before = c.position();
        const bool space = c.peek() == Tok::WHITESPACE;
        c.skipSpace();
        ParsedSelector::Relation relation = ParsedSelector::Descendant;
        if (c.accept('>'))
            relation = ParsedSelector::Child;
        else if (c.accept('+'))
            relation = ParsedSelector::DirectAdjacent;
        else if (c.accept('~'))
            relation = ParsedSelector::IndirectAdjacent;
        else if (!space || !(c.peek() == Tok::IDENT || c.peek() == '*' || startsSpecifier(c.peek()))) {
            c.setPosition(before);
            return chain;
        }
        c.skipSpace();
        ParsedSelector* compound = parseCompound(c, false);
        if (!compound) {
            delete chain;
            return nullptr;
        }
        // The relation belongs on the last component of the new compound, because the earlier ones
        // are already linked as SubSelector. For "div p.a.b" it is ".b" that gets Descendant and
        // points to div.
        ParsedSelector* tail = lastOf(compound);
        tail->setRelation(relation);
        tail->setNext(chain);
        chain = compound;
    }
}

// Reads a single query and leaves what follows it, such as a comma or brace, to the caller. A
// query that opens with a parenthesis has no media type and keeps "all"; after "only" or "not" a
// type is required.
MediaCondition* parseQuery(Cursor& c)
{
    c.skipSpace();
    MediaCondition::Restrictor restrictor = MediaCondition::NoRestrictor;
    DOMString type("all");
    bool needType = true;
    if (c.accept(Tok::ONLY_KEYWORD))
        restrictor = MediaCondition::Only;
    else if (c.accept(Tok::NOT_KEYWORD))
        restrictor = MediaCondition::Not;
    else if (c.peek() == '(')
        needType = false;
    c.skipSpace();
    if (needType) {
        if (c.peek() != Tok::IDENT)
            return nullptr;
        type = DOMString(c.take().text.toLower());
        c.skipSpace();
    }
    auto* tests = new QList<MediaFeatureTest*>;
    // After a media type the first feature needs an "and" before it, as in "screen and (color)". A
    // query that starts with a feature skips that check once, and each later feature needs it.
    bool expectAnd = needType;
    for (;;) {
        c.skipSpace();
        if (expectAnd) {
            if (!c.accept(Tok::AND_KEYWORD))
                break;
            c.skipSpace();
        }
        expectAnd = true;
        if (!c.accept('('))
            goto fail;
        c.skipSpace();
        if (c.peek() != Tok::IDENT)
            goto fail;
        {
            const QString feature = c.take().text.toLower();
            c.skipSpace();
            // Stays null for a feature without a colon, such as "(color)". Once a colon is there,
            // a missing or unreadable value fails the query.
            CSSValueImpl* value = nullptr;
            if (c.accept(':')) {
                value = parseValueTokens(c);
                if (!value)
                    goto fail;
            }
            c.skipSpace();
            if (!c.accept(')')) {
                delete value;
                goto fail;
            }
            tests->append(new MediaFeatureTest(DOMString(feature), value));
        }
    }
    return new MediaCondition(restrictor, type, tests);
fail:
    qDeleteAll(*tests);
    delete tests;
    return nullptr;
}

MediaListImpl* parseQueryList(Cursor& c, StyleBaseImpl* parent)
{
    // Nothing before the brace or semicolon is a valid, empty list. Otherwise one bad query
    // deletes the whole list, including the queries already added, and null is returned.
    auto* list = new MediaListImpl(parent, false);
    c.skipSpace();
    if (c.peek() == '{' || c.peek() == ';')
        return list;
    for (;;) {
        MediaCondition* query = parseQuery(c);
        if (!query) {
            delete list;
            return nullptr;
        }
        list->appendMediaQuery(query);
        c.skipSpace();
        if (!c.accept(','))
            return list;
    }
}

CSSRuleImpl* parseOneRule(Cursor& c, StyleBaseImpl* base);

CSSRuleImpl* parseStyleRule(Cursor& c, StyleBaseImpl* base)
{
    auto* selectors = new QList<ParsedSelector*>;
    for (;;) {
        ParsedSelector* s = parseSelectorChain(c);
        if (!s)
            break;
        selectors->append(s);
        c.skipSpace();
        if (!c.accept(','))
            break;
    }
    c.skipSpace();
    if (selectors->isEmpty() || !c.accept('{')) {
        qDeleteAll(*selectors);
        delete selectors;
        return nullptr;
    }
    auto* rule = new CSSStyleRuleImpl(base);
    // The temporary vector dies at the end of this statement, so its array is usable only during
    // the call. Afterwards just the list container is deleted, since the rule now has the
    // selectors.
    rule->setSelectors(selectors->toVector().constData(), selectors->size());
    delete selectors;
    auto* block = new CSSStyleDeclarationImpl(rule);
    // The result is ignored on purpose of the grammar: "p {}" has no declarations and is still a
    // rule.
    parseDeclarationList(c, block);
    rule->setDeclaration(block);
    return rule;
}

CSSRuleImpl* parseOneRule(Cursor& c, StyleBaseImpl* base)
{
    c.skipSpace();
    if (c.accept(Tok::IMPORT_SYM)) {
        c.skipSpace();
        if (c.peek() != Tok::STRING && c.peek() != Tok::URI)
            return nullptr;
        const QString href = c.take().text;
        // Null is passed as parent because the rule that will hold the list does not exist yet.
        // For an import that ends right after its address the list is empty, not null.
        MediaListImpl* media = parseQueryList(c, nullptr);
        c.skipSpace();
        if (!media || !c.accept(';')) {
            delete media;
            return nullptr;
        }
        return new CSSImportRuleImpl(base, DOMString(href), media);
    }
    if (c.accept(Tok::MEDIA_SYM)) {
        MediaListImpl* media = parseQueryList(c, nullptr);
        c.skipSpace();
        if (!media || !c.accept('{')) {
            delete media;
            return nullptr;
        }
        auto* rules = new CSSRuleListImpl;
        for (;;) {
            c.skipSpace();
            if (!c.peek() || c.accept('}'))
                break;
            // Only style rules are read inside the block. A nested at-rule makes this return null,
            // and then the whole media rule is dropped, with the rules collected so far.
            CSSRuleImpl* inner = parseStyleRule(c, base);
            if (!inner) {
                delete media;
                delete rules;
                return nullptr;
            }
            rules->append(inner);
        }
        return new CSSMediaRuleImpl(base, media, rules);
    }
    return parseStyleRule(c, base);
}

} // namespace

// There is one global hook, and the destructor sets it to null without restoring an earlier one,
// so the lifetimes of two parsers should not overlap.
TestCSSParser::TestCSSParser()
{
    setCSSParserHook(this);
}

TestCSSParser::~TestCSSParser()
{
    setCSSParserHook(nullptr);
}

// Rules are appended as they are read and reading stops at the first one that fails, so the sheet
// keeps the rules before it and gets none after it.
void TestCSSParser::parseSheet(CSSStyleSheetImpl* sheet, const DOMString& text, bool)
{
    Cursor c("", text, " ");
    for (;;) {
        c.skipSpace();
        if (c.atEnd())
            return;
        CSSRuleImpl* rule = parseOneRule(c, sheet);
        if (!rule)
            return;
        sheet->append(rule);
    }
}

CSSRuleImpl* TestCSSParser::parseRule(StyleBaseImpl* base, const DOMString& text, bool)
{
    Cursor c("@-orvel-rule{", text, "} ");
    if (!c.accept(Tok::RULE_ENTRY_SYM) || !c.accept('{'))
        return nullptr;
    CSSRuleImpl* rule = parseOneRule(c, base);
    c.skipSpace();
    // The rule must be followed by the brace from the suffix and then only by space. "p {} q {}"
    // fails because q comes first; "p {" fails because its block has already used up that brace.
    if (rule && (!c.accept('}') || (c.skipSpace(), !c.atEnd()))) {
        // A count of 0 means that nobody else holds the rule, so it is deleted here; otherwise its
        // holders keep it.
        if (rule->refCount() == 0)
            delete rule;
        return nullptr;
    }
    return rule;
}

bool TestCSSParser::parseValue(
    CSSStyleDeclarationImpl* block, int propertyId, const DOMString& text, bool important, bool)
{
    Cursor c("@-orvel-value{", text, "} ");
    if (!c.accept(Tok::VALUE_ENTRY_SYM) || !c.accept('{'))
        return false;
    // Parse into a scratch block first, so a value with trailing junk changes nothing.
    const int start = c.position();
    // Value parsing stops at "!important" and at ";", so text with either of them fails the brace
    // test below. Importance comes only from the argument.
    CSSValueImpl* value = parseValueTokens(c);
    c.skipSpace();
    if (!value || !c.accept('}')) {
        delete value;
        return false;
    }
    Q_UNUSED(start);
    block->mergeParsedProperty(new CSSProperty(propertyId, value, important));
    return true;
}

bool TestCSSParser::parseDeclaration(CSSStyleDeclarationImpl* block, const DOMString& text, bool)
{
    Cursor c("@-orvel-decls{", text, "} ");
    if (!c.accept(Tok::DECLS_ENTRY_SYM) || !c.accept('{'))
        return false;
    // Good declarations are merged as they are read, so a broken one beside them does not undo
    // them. Empty text merges nothing and gives false.
    return parseDeclarationList(c, block);
}

bool TestCSSParser::parseMediaQuery(MediaListImpl* list, const DOMString& text, bool)
{
    // Empty text counts as success and leaves the list as it was.
    if (text.isEmpty())
        return true;
    Cursor c("@-orvel-mediaquery ", text, "} ");
    if (!c.accept(Tok::MEDIAQUERY_ENTRY_SYM))
        return false;
    MediaCondition* query = parseQuery(c);
    c.skipSpace();
    // One query per call: for "screen, print" the comma stands where the closing brace must be,
    // and the call fails without touching the list.
    if (!query || !c.accept('}')) {
        delete query;
        return false;
    }
    list->appendMediaQuery(query);
    return true;
}

// Accepts a single selector, so "a, b" gives null. The caller owns the result.
ParsedSelector* TestCSSParser::parseSelector(const QString& text)
{
    Cursor c("@-orvel-selectors{", DOMString(text), "} ");
    if (!c.accept(Tok::SELECTORS_ENTRY_SYM) || !c.accept('{'))
        return nullptr;
    ParsedSelector* s = parseSelectorChain(c);
    c.skipSpace();
    if (s && !c.accept('}')) {
        delete s;
        return nullptr;
    }
    return s;
}

TestCSSServices::TestCSSServices()
{
    metrics.pixelSize = 16;
    metrics.xHeight = 7;
    metrics.zeroWidth = -1;
    DOM::setCSSOMServices(this);
}

TestCSSServices::~TestCSSServices()
{
    // The registration is cleared before the sheets go. They belong to this object, so pointers
    // handed out by requestStyleSheet end with it.
    DOM::setCSSOMServices(nullptr);
    qDeleteAll(cachedSheets);
}

// The address of a static byte serves purely as an identity to compare with. No document lives
// there, so the pointer must never be dereferenced; the node and element below follow the same
// rule.
DocumentImpl* TestCSSServices::fakeDocument()
{
    static char document;
    return reinterpret_cast<DocumentImpl*>(&document);
}

NodeImpl* TestCSSServices::fakeOwnerNode()
{
    static char node;
    return reinterpret_cast<NodeImpl*>(&node);
}

ElementImpl* TestCSSServices::fakeElement()
{
    static char element;
    return reinterpret_cast<ElementImpl*>(&element);
}

DocumentImpl* TestCSSServices::documentOf(NodeImpl* node)
{
    return node == fakeOwnerNode() ? fakeDocument() : nullptr;
}

QUrl TestCSSServices::documentURL(DocumentImpl* document)
{
    return document == fakeDocument() ? url : QUrl();
}

DOM::PageOrigin* TestCSSServices::documentOrigin(DocumentImpl* document)
{
    if (document != fakeDocument())
        return nullptr;
    // The same origin object is returned until url changes, so callers can compare pointers. The
    // null test covers the first call, when url may already equal m_originUrl. The raw pointer is
    // kept alive by m_origin.
    if (m_originUrl != url || !m_origin) {
        m_origin = DOM::PageOrigin::create(url);
        m_originUrl = url;
    }
    return m_origin.get();
}

// Calls are logged in order as text, and the flag is part of the entry, so a test can tell the two
// kinds of update apart.
void TestCSSServices::updateStyleSelector(DocumentImpl*, bool keepSheetList)
{
    calls << (keepSheetList ? QStringLiteral("updateStyleSelector keep") : QStringLiteral("updateStyleSelector"));
}

void TestCSSServices::markStyleChanged(ElementImpl*)
{
    calls << QStringLiteral("markStyleChanged");
}

void TestCSSServices::setInlineStyleChanged(ElementImpl*)
{
    calls << QStringLiteral("setInlineStyleChanged");
}

// Each request makes a new sheet, even for an address asked for before, and logs the address.
orvel::CachedCSSStyleSheet* TestCSSServices::requestStyleSheet(DocumentImpl*, const QString& url, const DOMString&)
{
    requested << url;
    auto* sheet = new TestCachedSheet(url);
    cachedSheets.append(sheet);
    return sheet;
}

orvel::CachedImage* TestCSSServices::requestImage(DocumentImpl*, const QString& url)
{
    requested << url;
    return image;
}

void TestCSSServices::addImageClient(orvel::CachedImage* i, orvel::CachedObjectClient* client)
{
    // Only clients of the configured image are tracked. Adding may store a client twice, while
    // removal drops all its entries at once.
    if (i == image)
        imageClients.append(client);
}

void TestCSSServices::removeImageClient(orvel::CachedImage* i, orvel::CachedObjectClient* client)
{
    if (i == image)
        imageClients.removeAll(client);
}

// The style is ignored: every caller gets the same metrics, which a test may change through the
// member beforehand.
CSSFontMetrics TestCSSServices::fontMetrics(const orvel::RenderStyle*)
{
    return metrics;
}
