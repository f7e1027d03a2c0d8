/* The CSS grammar. Bison builds the LALR(1) tables from this file at build time.
 *
 * The actions build the object model as they reduce. Recovery is the engine's standard one: on an
 * error the stack is popped to a state that shifts `error`, and the error productions below decide
 * what is skipped (a declaration up to its ";", a rule over its block, a statement up to its ";").
 * Everything that recovery throws away is freed by the %destructor clauses.
 */

%require "3.0"
/* Every conflict is white space (or an @import that follows other rules) that could end a construct
   or continue it; shifting keeps it in the construct, which is what the recovery rules rely on. The
   one more is an @charset at the very start, which is the sheet's own charset rule rather than a
   misplaced one. A change in the count is a change in the language and fails the build. */
%expect 45
%define api.pure full
%define api.prefix {cssyy}
%parse-param {DOM::CSSTextParser* parser}
%lex-param {DOM::CSSTextParser* parser}

%code requires {
#include "css/css_text_parser.h"

namespace orvel {
class MediaCondition;
class MediaFeatureTest;
}
namespace DOM {
class CSSRuleImpl;
class CSSRuleListImpl;
class MediaListImpl;
class ParsedSelector;
}
}

%code {
#include "core/intern_table.h"
#include "css/css_names.h"
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/media_condition.h"
#include "css/media_list_impl.h"
#include "css/parsed_selector.h"

#ifdef __SSE2__
#include <emmintrin.h>
#endif

using namespace DOM;

namespace {

int cssyylex(CSSYYSTYPE* value, CSSTextParser* parser);
void cssyyerror(CSSTextParser* parser, const char* message);

void discardRule(CSSRuleImpl* rule)
{
    if (rule && rule->refCount() == 0)
        delete rule;
}

void discardMediaList(MediaListImpl* list)
{
    if (list && list->refCount() == 0)
        delete list;
}

void discardRuleList(CSSRuleListImpl* list)
{
    if (list) {
        // The rules' parent is the sheet, which does not own them: they go with the list.
        for (unsigned i = 0; i < list->length(); ++i)
            list->item(i)->setParent(nullptr);
        list->ref();
        list->deref();
    }
}

void discardRuleRun(QVector<CSSRuleImpl*>* run)
{
    if (run) {
        for (CSSRuleImpl* rule : qAsConst(*run))
            discardRule(rule);
        delete run;
    }
}

void discardSelectorList(QList<ParsedSelector*>* list)
{
    if (list) {
        qDeleteAll(*list);
        delete list;
    }
}

void discardFeatureTests(QList<orvel::MediaFeatureTest*>* list)
{
    if (list) {
        qDeleteAll(*list);
        delete list;
    }
}

ParsedSelector* lastLink(ParsedSelector* selector)
{
    return selector->chainEnd();
}

// Links the earlier selector behind the new compound with the relation.
ParsedSelector* linkSelectors(ParsedSelector* earlier, int relation, ParsedSelector* sequence)
{
    if (!earlier || !sequence) {
        delete earlier;
        delete sequence;
        return nullptr;
    }
    ParsedSelector* last = lastLink(sequence);
    last->setRelation(ParsedSelector::Relation(relation));
    last->setNext(earlier);
    return sequence;
}

CSSStyleSheetImpl* sheetOf(CSSTextParser* parser)
{
    return parser->styleSheet();
}

void appendToSheet(CSSTextParser* parser, CSSRuleImpl* rule)
{
    if (!rule)
        return;
    if (CSSStyleSheetImpl* sheet = sheetOf(parser))
        sheet->append(rule);
    else
        discardRule(rule);
}

void setTagOfSequence(ParsedSelector* sequence, quint32 tag)
{
    if (sequence)
        sequence->setTag(quint16(tag >> 16), quint16(tag & 0xFFFF));
}

void resolveTagNamespace(CSSTextParser* parser, ParsedSelector* selector, const CSSParserString& prefix)
{
    if (!selector)
        return;
    if (CSSStyleSheetImpl* sheet = sheetOf(parser))
        sheet->resolveNamespace(selector->tagNamespaceRef(),
            prefix.characters ? prefix.domString() : DOMString());
}

void resolveAttrNamespace(CSSTextParser* parser, ParsedSelector* selector, const CSSParserString& prefix)
{
    if (!selector)
        return;
    if (CSSStyleSheetImpl* sheet = sheetOf(parser))
        sheet->resolveNamespace(selector->attrNamespaceRef(),
            prefix.characters ? prefix.domString() : DOMString());
}

quint32 elementNameOf(CSSTextParser* parser, const CSSParserString& text)
{
    return (quint32(parser->defaultNamespace()) << 16) | parser->localNameId(text);
}

// The selector keeps its value interned: a name that the sheet repeats is found in the table
// without a body made for it first.
DOMString internedText(const CSSParserString& text)
{
    return DOMString(internString(text.characters, unsigned(text.length)));
}

DOMString foldedSelectorValue(CSSTextParser* parser, const CSSParserString& text)
{
    return parser->inQuirksDocument() ? text.domString().lower() : internedText(text);
}

ParsedSelector* attributeSelector(quint16 localId, int match)
{
    ParsedSelector* selector = new ParsedSelector(1, localId);
    selector->setMatch(ParsedSelector::Match(match));
    return selector;
}

ParsedSelector* functionalPseudo(const CSSParserString& function, const DOMString& argument)
{
    ParsedSelector* selector = new ParsedSelector;
    selector->setMatch(ParsedSelector::PseudoClass);
    selector->setValue(function.domString());
    selector->setArgument(argument);
    return selector;
}

CSSParserValue numericValue(double number, int unit, bool isInt = false)
{
    CSSParserValue value;
    value.id = 0;
    value.isInt = isInt;
    value.number = number;
    value.unit = unit;
    return value;
}

CSSParserValue textValue(const CSSParserString& text, int unit)
{
    CSSParserValue value;
    value.id = 0;
    value.isInt = false;
    value.string = text;
    value.unit = unit;
    return value;
}

// Names outside ASCII take the Unicode lower-casing, which may change their length or bring a
// character into Latin-1.
int lookupLowerCaseUnicode(const CSSParserString& text, bool property)
{
    // Names are short and ASCII nearly always: folded in place, without a string made for them. Other
    // names take Unicode's lower case, which folds some letters beyond Latin-1 into ASCII ones.
    char ascii[64];
    if (text.length <= int(sizeof ascii)) {
        bool plain = true;
        for (int i = 0; i < text.length && plain; ++i) {
            const ushort c = text.characters[i].unicode();
            plain = c < 0x80;
            ascii[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
        }
        if (plain)
            return property ? lookupCSSProperty(ascii, unsigned(text.length))
                            : lookupCSSValue(ascii, unsigned(text.length));
    }
    const QString lower = text.lower();
    QByteArray latin1;
    latin1.reserve(lower.size());
    for (QChar c : lower) {
        if (c.unicode() > 0xFF)
            return 0;
        latin1.append(char(c.unicode()));
    }
    return property ? lookupCSSProperty(latin1.constData(), unsigned(latin1.size()))
                    : lookupCSSValue(latin1.constData(), unsigned(latin1.size()));
}

// Every property and keyword name is short ASCII: those are folded on the stack, without a string.
int lookupLowerCase(const CSSParserString& text, bool property)
{
    // The eight bytes of the last step may go past a name of the longest length.
    char lower[64 + 8];
    if (text.length > 64)
        return lookupLowerCaseUnicode(text, property);
#ifdef __SSE2__
    // Eight units a step, the last one reading past the name's end: every name looked up here is a token's
    // text, which lies in the scanner's buffer (or the lone token's) followed by eight zero units at least,
    // so no step leaves it. Past the end nothing is checked, and the lookup goes by the name's length.
    const __m128i nonAscii = _mm_set1_epi16(short(0xFF80));
    const __m128i beforeA = _mm_set1_epi16('A' - 1);
    const __m128i afterZ = _mm_set1_epi16('Z' + 1);
    const __m128i caseBit = _mm_set1_epi16(0x20);
    for (int i = 0; i < text.length; i += 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.characters + i));
        const unsigned ascii
            = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_and_si128(units, nonAscii), _mm_setzero_si128())));
        const unsigned inName = text.length - i >= 8 ? 0xFFFFu : (1u << (2 * (text.length - i))) - 1;
        if ((ascii & inName) != inName)
            return lookupLowerCaseUnicode(text, property);
        const __m128i upper = _mm_and_si128(_mm_cmpgt_epi16(units, beforeA), _mm_cmplt_epi16(units, afterZ));
        const __m128i folded = _mm_or_si128(units, _mm_and_si128(upper, caseBit));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(lower + i), _mm_packus_epi16(folded, folded));
    }
#else
    for (int i = 0; i < text.length; ++i) {
        const ushort c = text.characters[i].unicode();
        if (c >= 0x80)
            return lookupLowerCaseUnicode(text, property);
        lower[i] = char(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c);
    }
#endif
    return property ? lookupCSSProperty(lower, unsigned(text.length)) : lookupCSSValue(lower, unsigned(text.length));
}

void destroyValue(CSSParserValue& value)
{
    if (value.unit == CSSParserValue::Function)
        delete value.function;
}

CSSParserValue operatorValue(int op)
{
    CSSParserValue value;
    value.id = 0;
    value.isInt = false;
    value.op = op;
    value.unit = CSSParserValue::Operator;
    return value;
}

// A style or media rule among others has been reduced, or a media rule's block opened. When no lookahead
// was read for it, the token the grammar asks for next is the first after it, which may start a style rule.
void noteRuleEnd(CSSTextParser* parser, int lookahead)
{
    parser->m_selectorsFollow = lookahead == CSSYYEMPTY;
}

// The selectors_group rules' actions over a group of selectors read ahead, in their order: each valid
// selector is registered up to the first that is not, which takes the whole group with it, and the
// selectors after it unregistered. False, with the chains deleted, when one is invalid.
bool acceptSelectorChains(CSSTextParser* parser, ParsedSelector* const* chains, int count)
{
    for (int i = 0; i < count; ++i) {
        if (!CSSTextParser::isValidSelector(chains[i])) {
            for (int k = 0; k < count; ++k)
                delete chains[k];
            return false;
        }
        parser->registerSelectorNames(chains[i]);
    }
    return true;
}

QList<ParsedSelector*>* acceptSelectorGroup(CSSTextParser* parser, QList<ParsedSelector*>* chains)
{
    const QVarLengthArray<ParsedSelector*, 8> group(chains->cbegin(), chains->cend());
    if (acceptSelectorChains(parser, group.constData(), group.size()))
        return chains;
    delete chains;
    return nullptr;
}

// The ruleset rule's rule from the chains of its selector group, which it adopts, and the properties
// its block produced.
CSSRuleImpl* makeStyleRule(CSSTextParser* parser, ParsedSelector* const* chains, int count)
{
    CSSStyleRuleImpl* rule = new CSSStyleRuleImpl(parser->styleBase());
    rule->setDeclaration(parser->createStyleDeclaration(rule));
    rule->setSelectors(chains, count);
    return rule;
}

// The same from the group's list (null when a selector was invalid), which goes.
CSSRuleImpl* makeStyleRule(CSSTextParser* parser, QList<ParsedSelector*>* selectors)
{
    if (!selectors) {
        parser->clearParsedProperties();
        return nullptr;
    }
    const QVarLengthArray<ParsedSelector*, 8> chains(selectors->cbegin(), selectors->cend());
    delete selectors;
    return makeStyleRule(parser, chains.constData(), chains.size());
}

int declare(CSSTextParser* parser, int propertyId, CSSParserValueList* values, bool important)
{
    if (!propertyId || !values) {
        parser->recycleValueList(values);
        return 0;
    }
    parser->openDeclaration(parser->parsedPropertyCount());
    parser->setValueList(values);
    const int produced = parser->parsePropertyValue(propertyId, important);
    parser->setValueList(nullptr);
    return produced;
}

} // namespace
}

%union {
    DOM::CSSParserString string;
    double number;
    int integer;
    quint32 name;
    DOM::ParsedSelector* selector;
    QList<DOM::ParsedSelector*>* selectorList;
    orvel::MediaCondition* mediaQuery;
    orvel::MediaFeatureTest* featureTest;
    QList<orvel::MediaFeatureTest*>* featureList;
    DOM::MediaListImpl* mediaList;
    DOM::CSSRuleImpl* rule;
    DOM::CSSRuleListImpl* ruleList;
    DOM::CSSParserValue value;
    DOM::CSSParserValueList* valueList;
    QVector<DOM::CSSRuleImpl*>* ruleRun;
}

%destructor { delete $$; } <selector>
%destructor { discardSelectorList($$); } <selectorList>
%destructor { delete $$; } <mediaQuery>
%destructor { delete $$; } <featureTest>
%destructor { discardFeatureTests($$); } <featureList>
%destructor { discardMediaList($$); } <mediaList>
%destructor { discardRule($$); } <rule>
%destructor { discardRuleList($$); } <ruleList>
%destructor { destroyValue($$); } <value>
%destructor { delete $$; } <valueList>
%destructor { discardRuleRun($$); } <ruleRun>

/* 258 is a code the scanner never returns; the named tokens keep the scanner's numbers. */
%token UNIMPORTANT_TOK 258
%token WHITESPACE 259 CDO_CDC 260 INCLUDES 261 DASHMATCH 262 PREFIXMATCH 263 SUFFIXMATCH 264 SUBSTRINGMATCH 265
%token <string> STRING 266 IDENT 267 NTH 268 HASH_IDENT 269 HASH 270
%token IMPORT_SYM 271 PAGE_SYM 272 MEDIA_SYM 273 FONT_FACE_SYM 274 CHARSET_SYM 275 NAMESPACE_SYM 276
%token RULE_ENTRY_SYM 277 DECLS_ENTRY_SYM 278 VALUE_ENTRY_SYM 279 MEDIAQUERY_ENTRY_SYM 280 SELECTORS_ENTRY_SYM 281
%token IMPORTANT_SYM 282 ONLY_KEYWORD 283 NOT_KEYWORD 284 AND_KEYWORD 285
%token <number> QUIRKY_EMS 286 EMS 287 EXS 288 CHS 289 REMS 290 PX_LENGTH 291 CM_LENGTH 292 MM_LENGTH 293
%token <number> IN_LENGTH 294 PT_LENGTH 295 PC_LENGTH 296 DEG_ANGLE 297 RAD_ANGLE 298 GRAD_ANGLE 299
%token <number> MS_TIME 300 S_TIME 301 HZ_FREQ 302 KHZ_FREQ 303 DPI_RESOLUTION 304 DPCM_RESOLUTION 305
%token <string> DIMENSION 306
%token <number> PERCENTAGE 307 FLOAT_NUMBER 308 INTEGER 309
%token <string> URI 310 FUNCTION 311 NEGATION_FUNCTION 312 UNICODE_RANGE 313
/* Not the scanner's: a declaration's whole value, and a style rule's whole declaration block after its
   '{', which the lexer reads ahead when they are made of plain terms (see RuleReader). */
%token <valueList> WHOLE_VALUE 314
%token <integer> WHOLE_BLOCK 315
/* And a style rule's selector group up to its '{', when it follows another style rule; or the whole rule
   then, its block included, when the block is read whole as well: the rule the ruleset rule builds. */
%token <selectorList> WHOLE_SELECTORS 316
%token <rule> WHOLE_RULE 317
/* Two or more such rules in a row, each read whole, where the rules of the sheet or a media block go on:
   what the ruleset rule builds for each, in their order (null for one whose selectors were invalid). */
%token <ruleRun> WHOLE_RULES 318

%type <rule> charset import namespace single_rule body_rule media_body_rule media page font_face
%type <rule> unknown_at_rule broken_rule ruleset misplaced_charset
%type <ruleList> media_rules
%type <ruleRun> rule_run
%type <string> import_target optional_prefix media_type media_feature namespace_prefix attribute_value
%type <mediaList> optional_media_list media_query_list
%type <mediaQuery> media_query
%type <integer> optional_restrictor combinator attribute_operator operator prio
%type <integer> declaration_block declaration_sequence declaration
%type <featureList> optional_and_expressions expression_list
%type <featureTest> expression
%type <valueList> optional_feature_value expr
%type <selectorList> selectors_group
%type <selector> selector simple_selector_sequence specifier_sequence simple_specifier class attrib pseudo negation_arg
%type <name> element_name attribute_name
%type <integer> property
%type <value> term numeric_term function hexcolor
%type <number> unary_operator

%%

stylesheet
    : optional_space optional_charset optional_sgml import_rules namespace_rules body_rules
    | rule_entry optional_space
    | declarations_entry optional_space
    | value_entry optional_space
    | media_query_entry optional_space
    | selectors_entry optional_space
    ;

rule_entry
    : RULE_ENTRY_SYM '{' optional_space single_rule optional_space '}' {
        discardRule(parser->m_resultRule);
        parser->m_resultRule = $4;
    }
    ;

single_rule
    : ruleset
    | import
    | namespace
    ;

declarations_entry
    : DECLS_ENTRY_SYM declaration_block
    ;

value_entry
    : VALUE_ENTRY_SYM '{' optional_space expr '}' {
        parser->setValueList($4);
        parser->parsePropertyValue(parser->m_propertyId, parser->m_important);
        parser->setValueList(nullptr);
    }
    ;

selectors_entry
    : SELECTORS_ENTRY_SYM '{' optional_space selectors_group '}' {
        discardSelectorList(parser->m_resultSelectors);
        parser->m_resultSelectors = $4;
    }
    ;

media_query_entry
    : MEDIAQUERY_ENTRY_SYM WHITESPACE optional_space media_query '}' {
        delete parser->m_resultMediaQuery;
        parser->m_resultMediaQuery = $4;
    }
    ;

optional_space
    : %empty
    | optional_space WHITESPACE
    ;

optional_sgml
    : %empty
    | optional_sgml CDO_CDC
    | optional_sgml WHITESPACE
    ;

optional_charset
    : %empty
    | charset { appendToSheet(parser, $1); }
    ;

charset
    : CHARSET_SYM optional_space STRING optional_space ';' {
        $$ = sheetOf(parser) ? new CSSCharsetRuleImpl(parser->styleBase(), $3.domString()) : nullptr;
    }
    | CHARSET_SYM error skipped_block { $$ = nullptr; }
    | CHARSET_SYM error ';' { $$ = nullptr; }
    ;

import_rules
    : %empty
    | import_rules import optional_sgml { appendToSheet(parser, $2); }
    ;

import
    : IMPORT_SYM optional_space import_target optional_space optional_media_list ';' {
        if ($5 && sheetOf(parser)) {
            $$ = new CSSImportRuleImpl(parser->styleBase(), $3.domString(), $5);
        } else {
            discardMediaList($5);
            $$ = nullptr;
        }
    }
    | IMPORT_SYM error skipped_block { $$ = nullptr; }
    | IMPORT_SYM error ';' { $$ = nullptr; }
    ;

import_target
    : STRING
    | URI
    ;

namespace_rules
    : %empty
    | namespace_rules namespace_rule optional_sgml
    ;

namespace_rule
    : namespace optional_space ';' {
        CSSStyleSheetImpl* sheet = sheetOf(parser);
        if (sheet && $1)
            sheet->appendNamespaceRule(static_cast<CSSNamespaceRuleImpl*>($1));
        else
            discardRule($1);
    }
    | NAMESPACE_SYM error skipped_block
    | NAMESPACE_SYM error ';'
    ;

namespace
    : NAMESPACE_SYM optional_space optional_prefix import_target {
        $$ = new CSSNamespaceRuleImpl(parser->styleBase(),
            $3.characters ? $3.domString() : DOMString(), $4.domString());
    }
    ;

optional_prefix
    : %empty { $$.characters = nullptr; $$.length = 0; }
    | IDENT WHITESPACE { $$ = $1; }
    ;

body_rules
    : %empty
    | body_rules body_rule optional_sgml { appendToSheet(parser, $2); }
    | body_rules rule_run optional_sgml {
        for (CSSRuleImpl* rule : qAsConst(*$2))
            appendToSheet(parser, rule);
        delete $2;
    }
    ;

rule_run
    : WHOLE_RULES { $$ = $1; noteRuleEnd(parser, yychar); }
    ;

body_rule
    : ruleset { $$ = $1; noteRuleEnd(parser, yychar); }
    | media { $$ = $1; noteRuleEnd(parser, yychar); }
    | page
    | font_face
    | broken_rule
    | unknown_at_rule
    | misplaced_charset
    | import error { discardRule($1); $$ = nullptr; }
    ;

/* An @charset after the start of the sheet is skipped up to its ';'; the rule after it is kept. */
misplaced_charset
    : CHARSET_SYM error ';' { $$ = nullptr; }
    | CHARSET_SYM optional_space STRING optional_space ';' { $$ = nullptr; }
    ;

media
    : MEDIA_SYM optional_space media_query_list '{' media_block_start optional_space media_rules '}' {
        if ($3 && $7 && sheetOf(parser)) {
            $$ = new CSSMediaRuleImpl(parser->styleBase(), $3, $7);
        } else {
            discardMediaList($3);
            discardRuleList($7);
            $$ = nullptr;
        }
    }
    | MEDIA_SYM optional_space '{' media_block_start optional_space media_rules '}' {
        if ($6 && sheetOf(parser)) {
            $$ = new CSSMediaRuleImpl(parser->styleBase(), nullptr, $6);
        } else {
            discardRuleList($6);
            $$ = nullptr;
        }
    }
    ;

/* Reduced right after the block's '{': the token asked for next, or the first after white space, may start
   the block's first style rule. */
media_block_start
    : %empty { noteRuleEnd(parser, yychar); }
    ;

media_rules
    : %empty { $$ = nullptr; }
    | media_rules media_body_rule optional_space {
        $$ = $1;
        if ($2) {
            if (!$$)
                $$ = new CSSRuleListImpl;
            $$->append($2);
        }
    }
    | media_rules rule_run optional_space {
        $$ = $1;
        for (CSSRuleImpl* rule : qAsConst(*$2)) {
            if (!rule)
                continue;
            if (!$$)
                $$ = new CSSRuleListImpl;
            $$->append(rule);
        }
        delete $2;
    }
    ;

media_body_rule
    : ruleset { $$ = $1; noteRuleEnd(parser, yychar); }
    | broken_rule
    | unknown_at_rule
    | misplaced_charset
    | import error { discardRule($1); $$ = nullptr; }
    ;

page
    : PAGE_SYM error skipped_block { $$ = nullptr; }
    | PAGE_SYM error ';' { $$ = nullptr; }
    ;

font_face
    : FONT_FACE_SYM optional_space declaration_block {
        CSSFontFaceRuleImpl* rule = new CSSFontFaceRuleImpl(parser->styleBase());
        rule->setDeclaration(parser->createFontFaceDeclaration(rule));
        $$ = rule;
    }
    | FONT_FACE_SYM error skipped_block { $$ = nullptr; }
    | FONT_FACE_SYM error ';' { $$ = nullptr; }
    ;

unknown_at_rule
    : '@' error skipped_block { $$ = nullptr; }
    | '@' error ';' { $$ = nullptr; }
    ;

broken_rule
    : error skipped_block { $$ = nullptr; }
    ;

skipped_block
    : '{' error skipped_blocks error '}'
    | '{' error '}'
    ;

skipped_blocks
    : skipped_block
    | skipped_blocks error skipped_block
    ;

/* Media queries */

optional_media_list
    : %empty { $$ = new MediaListImpl(nullptr, false); }
    | media_query_list
    ;

media_query_list
    : media_query {
        $$ = new MediaListImpl(nullptr, false);
        $$->appendMediaQuery($1);
    }
    | media_query_list ',' optional_space media_query {
        $$ = $1;
        if ($$)
            $$->appendMediaQuery($4);
        else
            delete $4;
    }
    | media_query_list error {
        discardMediaList($1);
        $$ = nullptr;
    }
    ;

media_query
    : expression_list {
        $$ = new orvel::MediaCondition(orvel::MediaCondition::NoRestrictor, DOMString("all"), $1);
    }
    | optional_restrictor optional_space media_type optional_and_expressions {
        $$ = new orvel::MediaCondition(orvel::MediaCondition::Restrictor($1), DOMString($3.lower()), $4);
    }
    ;

optional_restrictor
    : %empty { $$ = orvel::MediaCondition::NoRestrictor; }
    | ONLY_KEYWORD { $$ = orvel::MediaCondition::Only; }
    | NOT_KEYWORD { $$ = orvel::MediaCondition::Not; }
    ;

media_type
    : IDENT optional_space
    ;

optional_and_expressions
    : %empty { $$ = new QList<orvel::MediaFeatureTest*>; }
    | AND_KEYWORD optional_space expression_list { $$ = $3; }
    ;

expression_list
    : expression {
        $$ = new QList<orvel::MediaFeatureTest*>;
        $$->append($1);
    }
    | expression_list optional_space AND_KEYWORD optional_space expression {
        $$ = $1;
        $$->append($5);
    }
    ;

expression
    : '(' optional_space media_feature optional_space optional_feature_value ')' optional_space {
        CSSValueImpl* value = nullptr;
        if ($5) {
            // The feature value is kept as the first value of the list, parsed as a plain value.
            parser->setValueList($5);
            value = parser->featureValue();
            parser->setValueList(nullptr);
        }
        $$ = new orvel::MediaFeatureTest(DOMString($3.lower()), value);
    }
    ;

media_feature
    : IDENT optional_space
    ;

optional_feature_value
    : %empty { $$ = nullptr; }
    | ':' optional_space expr optional_space { $$ = $3; }
    ;

/* Selectors */

ruleset
    : selectors_group block_start declaration_block { $$ = makeStyleRule(parser, $1); }
    | WHOLE_RULE { $$ = $1; }
    ;

selectors_group
    : WHOLE_SELECTORS { $$ = acceptSelectorGroup(parser, $1); }
    | selector {
        if ($1 && CSSTextParser::isValidSelector($1)) {
            $$ = new QList<ParsedSelector*>;
            $$->append($1);
            parser->registerSelectorNames($1);
        } else {
            delete $1;
            $$ = nullptr;
        }
    }
    | selectors_group ',' optional_space selector {
        if ($1 && $4 && CSSTextParser::isValidSelector($4)) {
            $$ = $1;
            $$->append($4);
            parser->registerSelectorNames($4);
        } else {
            discardSelectorList($1);
            delete $4;
            $$ = nullptr;
        }
    }
    | selectors_group error {
        discardSelectorList($1);
        $$ = nullptr;
    }
    ;

/* Reduced with the block's '{' as the lookahead, which is shifted next: the token asked for after it is the
   first in the block. */
block_start
    : %empty { parser->m_blockFollows = yychar == '{'; }
    ;

selector
    : simple_selector_sequence
    | selector WHITESPACE { $$ = $1; }
    | selector WHITESPACE simple_selector_sequence {
        $$ = linkSelectors($1, ParsedSelector::Descendant, $3);
    }
    | selector combinator simple_selector_sequence {
        $$ = linkSelectors($1, $2, $3);
    }
    | selector error {
        delete $1;
        $$ = nullptr;
    }
    ;

combinator
    : '+' optional_space { $$ = ParsedSelector::DirectAdjacent; }
    | '~' optional_space { $$ = ParsedSelector::IndirectAdjacent; }
    | '>' optional_space { $$ = ParsedSelector::Child; }
    ;

namespace_prefix
    : '|' { $$.characters = nullptr; $$.length = 0; }
    | '*' '|' { static const QChar star('*'); $$.characters = &star; $$.length = 1; }
    | IDENT '|' { $$ = $1; }
    ;

simple_selector_sequence
    : element_name {
        $$ = new ParsedSelector;
        setTagOfSequence($$, $1);
    }
    | element_name specifier_sequence {
        $$ = $2;
        setTagOfSequence($$, $1);
    }
    | specifier_sequence {
        $$ = $1;
        setTagOfSequence($$, (quint32(parser->defaultNamespace()) << 16) | ParsedSelector::anyName);
    }
    | namespace_prefix element_name {
        $$ = new ParsedSelector;
        setTagOfSequence($$, $2);
        resolveTagNamespace(parser, $$, $1);
    }
    | namespace_prefix element_name specifier_sequence {
        $$ = $3;
        setTagOfSequence($$, $2);
        resolveTagNamespace(parser, $$, $1);
    }
    | namespace_prefix specifier_sequence {
        $$ = $2;
        setTagOfSequence($$, (quint32(parser->defaultNamespace()) << 16) | ParsedSelector::anyName);
        resolveTagNamespace(parser, $$, $1);
    }
    ;

negation_arg
    : element_name {
        $$ = new ParsedSelector;
        setTagOfSequence($$, $1);
    }
    | simple_specifier {
        $$ = $1;
        setTagOfSequence($$, (quint32(parser->defaultNamespace()) << 16) | ParsedSelector::anyName);
    }
    | namespace_prefix element_name {
        $$ = new ParsedSelector;
        setTagOfSequence($$, $2);
        resolveTagNamespace(parser, $$, $1);
    }
    | namespace_prefix simple_specifier {
        $$ = $2;
        setTagOfSequence($$, (quint32(parser->defaultNamespace()) << 16) | ParsedSelector::anyName);
        resolveTagNamespace(parser, $$, $1);
    }
    ;

element_name
    : IDENT { $$ = elementNameOf(parser, $1); }
    | '*' { $$ = (quint32(parser->defaultNamespace()) << 16) | ParsedSelector::anyName; }
    ;

specifier_sequence
    : simple_specifier
    | specifier_sequence simple_specifier {
        if ($1 && $2) {
            $$ = $1;
            ParsedSelector* last = lastLink($$);
            last->setRelation(ParsedSelector::SubSelector);
            last->setNext($2);
        } else {
            delete $1;
            delete $2;
            $$ = nullptr;
        }
    }
    | specifier_sequence error {
        delete $1;
        $$ = nullptr;
    }
    ;

simple_specifier
    : HASH_IDENT {
        $$ = attributeSelector(parser->idAttributeId(), ParsedSelector::Id);
        $$->setValue(foldedSelectorValue(parser, $1));
    }
    | class
    | attrib
    | pseudo
    ;

class
    : '.' IDENT {
        $$ = attributeSelector(parser->classAttributeId(), ParsedSelector::Class);
        $$->setValue(foldedSelectorValue(parser, $2));
    }
    ;

attribute_name
    : IDENT optional_space { $$ = (quint32(1) << 16) | parser->localNameId($1); }
    ;

attrib
    : '[' optional_space attribute_name ']' {
        $$ = attributeSelector(quint16($3 & 0xFFFF), ParsedSelector::Set);
    }
    | '[' optional_space attribute_name attribute_operator optional_space attribute_value optional_space ']' {
        $$ = attributeSelector(quint16($3 & 0xFFFF), $4);
        $$->setValue($6.domString());
    }
    | '[' optional_space namespace_prefix attribute_name ']' {
        $$ = attributeSelector(quint16($4 & 0xFFFF), ParsedSelector::Set);
        resolveAttrNamespace(parser, $$, $3);
    }
    | '[' optional_space namespace_prefix attribute_name attribute_operator optional_space attribute_value
        optional_space ']' {
        $$ = attributeSelector(quint16($4 & 0xFFFF), $5);
        $$->setValue($7.domString());
        resolveAttrNamespace(parser, $$, $3);
    }
    ;

attribute_operator
    : '=' { $$ = ParsedSelector::Exact; }
    | INCLUDES { $$ = ParsedSelector::List; }
    | DASHMATCH { $$ = ParsedSelector::Hyphen; }
    | PREFIXMATCH { $$ = ParsedSelector::Begin; }
    | SUFFIXMATCH { $$ = ParsedSelector::End; }
    | SUBSTRINGMATCH { $$ = ParsedSelector::Contain; }
    ;

attribute_value
    : IDENT
    | STRING
    ;

pseudo
    : ':' IDENT {
        $$ = new ParsedSelector;
        $$->setMatch(ParsedSelector::PseudoClass);
        $$->setValue(internedText($2));
    }
    | ':' ':' IDENT {
        $$ = new ParsedSelector;
        $$->setMatch(ParsedSelector::PseudoElement);
        $$->setValue(internedText($3));
    }
    | ':' FUNCTION optional_space NTH optional_space ')' { $$ = functionalPseudo($2, $4.domString()); }
    | ':' FUNCTION optional_space IDENT optional_space ')' { $$ = functionalPseudo($2, $4.domString()); }
    | ':' FUNCTION optional_space STRING optional_space ')' { $$ = functionalPseudo($2, $4.domString()); }
    | ':' FUNCTION optional_space optional_plus INTEGER optional_space ')' {
        $$ = functionalPseudo($2, DOMString(QString::number($5, 'g', 6)));
    }
    | ':' NEGATION_FUNCTION optional_space negation_arg optional_space ')' {
        $$ = new ParsedSelector;
        $$->setMatch(ParsedSelector::PseudoClass);
        $$->setValue(DOMString("not("));
        $$->setNegated($4);
    }
    ;

optional_plus
    : %empty
    | '+'
    ;

/* Declarations */

declaration_block
    : '{' WHOLE_BLOCK { $$ = $2; }
    | '{' optional_space declaration '}' { parser->closeDeclaration(); $$ = $3; }
    | '{' optional_space declaration_sequence '}' { $$ = $3; }
    | '{' optional_space declaration_sequence declaration '}' { parser->closeDeclaration(); $$ = $3 || $4; }
    | '{' optional_space declaration_sequence error '}' { parser->dropOpenDeclaration(); $$ = $3; }
    | '{' optional_space error '}' { parser->dropOpenDeclaration(); $$ = 0; }
    ;

declaration_sequence
    : declaration ';' optional_space { parser->closeDeclaration(); $$ = $1; }
    | error ';' optional_space { parser->dropOpenDeclaration(); $$ = 0; }
    | declaration_sequence declaration ';' optional_space { parser->closeDeclaration(); $$ = $1 || $2; }
    | declaration_sequence error ';' optional_space { parser->dropOpenDeclaration(); $$ = $1; }
    ;

declaration
    : property ':' optional_space expr prio { $$ = declare(parser, $1, $4, $5); }
    | property ':' WHOLE_VALUE prio { $$ = declare(parser, $1, $3, $4); }
    | error skipped_block { $$ = 0; }
    ;

property
    : IDENT optional_space {
        $$ = lookupLowerCase($1, true);
        // The ':' is the lookahead here and is shifted next: the token asked for after it starts the value.
        parser->m_valueFollows = yychar == ':';
    }
    ;

prio
    : IMPORTANT_SYM optional_space { $$ = 1; }
    | %empty { $$ = 0; }
    ;

/* Values */

expr
    : term {
        $$ = new CSSParserValueList;
        $$->append($1);
    }
    | expr operator term {
        $$ = $1;
        if ($2)
            $$->append(operatorValue($2));
        $$->append($3);
    }
    ;

operator
    : '/' optional_space { $$ = '/'; }
    | ',' optional_space { $$ = ','; }
    | %empty { $$ = 0; }
    ;

term
    : numeric_term
    | unary_operator numeric_term {
        $$ = $2;
        $$.number *= $1;
    }
    | DIMENSION optional_space { $$ = textValue($1, 20); }
    | STRING optional_space { $$ = textValue($1, 21); }
    | IDENT optional_space {
        $$ = textValue($1, 23);
        $$.id = lookupLowerCase($1, false);
    }
    | URI optional_space { $$ = textValue($1, 22); }
    | UNICODE_RANGE optional_space {
        $$ = textValue($1, 0);
        $$.string.characters = nullptr;
        $$.string.length = 0;
    }
    | hexcolor
    | function
    ;

numeric_term
    : INTEGER optional_space { $$ = numericValue($1, 1, true); }
    | FLOAT_NUMBER optional_space { $$ = numericValue($1, 1); }
    | PERCENTAGE optional_space { $$ = numericValue($1, 2); }
    | PX_LENGTH optional_space { $$ = numericValue($1, 7); }
    | CM_LENGTH optional_space { $$ = numericValue($1, 8); }
    | MM_LENGTH optional_space { $$ = numericValue($1, 9); }
    | IN_LENGTH optional_space { $$ = numericValue($1, 10); }
    | PT_LENGTH optional_space { $$ = numericValue($1, 11); }
    | PC_LENGTH optional_space { $$ = numericValue($1, 12); }
    | DEG_ANGLE optional_space { $$ = numericValue($1, 13); }
    | RAD_ANGLE optional_space { $$ = numericValue($1, 14); }
    | GRAD_ANGLE optional_space { $$ = numericValue($1, 15); }
    | MS_TIME optional_space { $$ = numericValue($1, 16); }
    | S_TIME optional_space { $$ = numericValue($1, 17); }
    | HZ_FREQ optional_space { $$ = numericValue($1, 18); }
    | KHZ_FREQ optional_space { $$ = numericValue($1, 19); }
    | EMS optional_space { $$ = numericValue($1, 3); }
    | QUIRKY_EMS optional_space { $$ = numericValue($1, CSSParserValue::QuirkyEms); }
    | EXS optional_space { $$ = numericValue($1, 4); }
    | CHS optional_space { $$ = numericValue($1, 5); }
    | REMS optional_space { $$ = numericValue($1, 6); }
    | DPI_RESOLUTION optional_space { $$ = numericValue($1, 28); }
    | DPCM_RESOLUTION optional_space { $$ = numericValue($1, 29); }
    ;

unary_operator
    : '-' { $$ = -1.0; }
    | '+' { $$ = 1.0; }
    ;

function
    : FUNCTION optional_space expr ')' optional_space {
        CSSParserFunction* record = new CSSParserFunction;
        record->name = $1;
        record->arguments = $3;
        $$ = textValue($1, CSSParserValue::Function);
        $$.function = record;
    }
    | FUNCTION optional_space error {
        CSSParserFunction* record = new CSSParserFunction;
        record->name = $1;
        $$ = textValue($1, CSSParserValue::Function);
        $$.function = record;
    }
    ;

hexcolor
    : HASH optional_space { $$ = textValue($1, 27); }
    ;

%%

namespace {

bool isTextToken(int token)
{
    switch (token) {
    case CSSToken::STRING:
    case CSSToken::IDENT:
    case CSSToken::NTH:
    case CSSToken::HASH_IDENT:
    case CSSToken::HASH:
    case CSSToken::DIMENSION:
    case CSSToken::URI:
    case CSSToken::FUNCTION:
    case CSSToken::NEGATION_FUNCTION:
    case CSSToken::UNICODE_RANGE:
        return true;
    default:
        return false;
    }
}

void setTokenValue(int code, const CSSTokenValue& token, CSSYYSTYPE* value)
{
    if (isTextToken(code)) {
        value->string.characters = token.text.characters;
        value->string.length = token.text.length;
    } else {
        value->number = token.number;
    }
}

bool isNumericTerm(int code)
{
    return (code >= CSSToken::QUIRKY_EMS && code <= CSSToken::DPCM_RESOLUTION)
        || (code >= CSSToken::PERCENTAGE && code <= CSSToken::INTEGER);
}

// The tokens a term may start with, by the term rules.
bool startsTerm(int code)
{
    switch (code) {
    case CSSToken::DIMENSION:
    case CSSToken::STRING:
    case CSSToken::IDENT:
    case CSSToken::URI:
    case CSSToken::UNICODE_RANGE:
    case CSSToken::HASH:
    case CSSToken::FUNCTION:
    case '-':
    case '+':
        return true;
    default:
        return isNumericTerm(code);
    }
}

// The numeric term a token makes, by the numeric_term rules; the token is one that isNumericTerm() accepts.
void numericTerm(int code, double number, CSSParserValue& value)
{
    // By token code from QUIRKY_EMS up to INTEGER; DIMENSION, among them, is no numeric term.
    static const int units[] = {CSSParserValue::QuirkyEms, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18,
        19, 28, 29, 0, 2, 1, 1};
    static_assert(sizeof(units) / sizeof(units[0]) == CSSToken::INTEGER - CSSToken::QUIRKY_EMS + 1, "one unit a token");
    value = numericValue(number, units[code - CSSToken::QUIRKY_EMS], code == CSSToken::INTEGER);
}

// The term a text token makes alone, by the term rules; false for the text tokens that make none.
bool textTerm(int code, const CSSParserString& text, CSSParserValue& value)
{
    int unit;
    switch (code) {
    case CSSToken::DIMENSION: unit = 20; break;
    case CSSToken::STRING: unit = 21; break;
    case CSSToken::IDENT: unit = 23; break;
    case CSSToken::URI: unit = 22; break;
    case CSSToken::HASH: unit = 27; break;
    default: return false;
    }
    // Field by field: the text was just stored that way, and a value built aside and copied whole reads
    // it back in wider loads, which the processor cannot forward from the narrower stores.
    value.id = code == CSSToken::IDENT ? lookupLowerCase(text, false) : 0;
    value.isInt = false;
    value.string.characters = text.characters;
    value.string.length = text.length;
    value.unit = unit;
    return true;
}

// The term a single token makes, by the term rules above; false for a token that is no term alone.
bool singleTokenTerm(int code, const CSSYYSTYPE& token, CSSParserValue& value)
{
    if (isNumericTerm(code)) {
        numericTerm(code, token.number, value);
        return true;
    }
    return isTextToken(code) && textTerm(code, token.string, value);
}

// Nearly every declaration's value is a list of terms of one token each, with functions of such
// terms among them, nearly every declaration block a list of such declarations, and nearly every
// selector made of names, classes, ids and plain pseudo-classes: this reads them ahead of the
// grammar, builds what the declaration, expr, term and selector rules would build and runs their
// actions in the same order, which spares the grammar a dozen steps a declaration or selector. It
// takes a value only where those rules would end it as this does, at a ';', '}' or "!important"
// after the last term, a block only where every declaration in it is so and each ends in a ';' or
// the block's '}', and a selector group only up to the '{' of its block. On anything else it
// takes nothing, and the grammar reads the same tokens itself: what is broken, or uses what is
// left out here, keeps the grammar's reading and recovery.
class RuleReader {
public:
    explicit RuleReader(CSSTextParser* parser)
        : m_parser(parser)
    {
    }

    // The value that starts at the next token, up to the token that ends it, which stays; null when
    // the value is not taken.
    CSSParserValueList* takeValue()
    {
        CSSParserValueList* values = readValue();
        if (values)
            m_parser->consumeReadTokens(m_next);
        return values;
    }

    // The declarations of the block whose '{' was just read, up to its '}', with the declaration
    // actions run; false, with nothing run, when the block is not taken. `produced` is the block's
    // value by the declaration_block rules: whether a declaration produced a property.
    bool takeBlock(int& produced)
    {
        Declarations declarations;
        if (!readBlock(declarations))
            return false;
        m_parser->consumeReadTokens(m_next);
        produced = declareAll(declarations);
        return true;
    }

    // The style rule whose selector group starts at the next token, after white space, when its
    // declaration block is read whole too: the group and the block are taken, the selectors_group,
    // declaration and ruleset actions run in the grammar's order, and `rule` is what the ruleset
    // rule builds. When only the group can be read, it is taken alone into `selectors` and false is
    // answered; when not even the group, both stay null.
    bool takeRule(CSSRuleImpl*& rule, QList<ParsedSelector*>*& selectors) { return takeRule(rule, &selectors); }

    // The same when the whole rule can be read; otherwise nothing is taken, not even its selector group.
    bool takeWholeRule(CSSRuleImpl*& rule) { return takeRule(rule, nullptr); }

private:
    bool takeRule(CSSRuleImpl*& rule, QList<ParsedSelector*>** selectors)
    {
        rule = nullptr;
        if (selectors)
            *selectors = nullptr;
        Chains chains;
        if (!readSelectors(chains))
            return false;
        const size_t groupEnd = m_next;
        // The '{' after the group.
        ++m_next;
        Declarations declarations;
        if (!readBlock(declarations)) {
            if (!selectors) {
                qDeleteAll(chains);
                return false;
            }
            m_parser->consumeReadTokens(groupEnd);
            *selectors = listOf(chains);
            return false;
        }
        m_parser->consumeReadTokens(m_next);
        const bool accepted = acceptSelectorChains(m_parser, chains.constData(), chains.size());
        declareAll(declarations);
        if (accepted) {
            rule = makeStyleRule(m_parser, chains.constData(), chains.size());
        } else {
            m_parser->clearParsedProperties();
        }
        return true;
    }

    // The chains of a selector group as they are read, before any rule or list has them.
    using Chains = QVarLengthArray<ParsedSelector*, 8>;
    static QList<ParsedSelector*>* listOf(const Chains& chains)
    {
        auto* list = new QList<ParsedSelector*>;
        list->reserve(chains.size());
        for (ParsedSelector* chain : chains)
            list->append(chain);
        return list;
    }

    struct Declared {
        int propertyId;
        CSSParserValueList* values;
        bool important;
    };
    using Declarations = QVarLengthArray<Declared, 16>;

    // The declarations of the block whose '{' was just looked at, up to its '}', read without their
    // actions; false, with nothing kept, when the block is not taken.
    bool readBlock(Declarations& declarations)
    {
        bool taken = false;
        skipSpace();
        for (;;) {
            if (!withinReach() || peek() != CSSToken::IDENT)
                break;
            const int propertyId = lookupLowerCase(currentText(), true);
            ++m_next;
            skipSpace();
            if (peek() != ':')
                break;
            ++m_next;
            CSSParserValueList* values = readValue();
            if (!values)
                break;
            bool important = false;
            if (peek() == CSSToken::IMPORTANT_SYM) {
                important = true;
                ++m_next;
                skipSpace();
            }
            declarations.append(Declared {propertyId, values, important});
            const int end = peek();
            ++m_next;
            if (end == '}') {
                taken = true;
                break;
            }
            if (end != ';')
                break;
            skipSpace();
            // A ';' may close the last declaration as well; an empty one (";;"), like an empty block, is
            // the grammar's recovery.
            if (peek() == '}') {
                ++m_next;
                taken = true;
                break;
            }
        }
        if (!taken) {
            for (const Declared& declaration : declarations)
                m_parser->recycleValueList(declaration.values);
            declarations.clear();
            return false;
        }
        return true;
    }

    // The declaration actions over a block read whole, in its order; the block's value by the
    // declaration_block rules.
    int declareAll(const Declarations& declarations)
    {
        int produced = 0;
        for (const Declared& declaration : declarations) {
            produced |= declare(m_parser, declaration.propertyId, declaration.values, declaration.important);
            m_parser->closeDeclaration();
        }
        return produced;
    }

    // The selectors of the group that starts at the next token, after white space, looked at up to the
    // '{' after them, which is the token looked at next; nothing is taken yet. False, with `chains` left
    // empty, when the group is not taken.
    bool readSelectors(Chains& chains)
    {
        skipSpace();
        if (!startsSequence(peek()))
            return false;
        for (;;) {
            ParsedSelector* chain = withinReach() ? readSelector() : nullptr;
            if (!chain)
                break;
            chains.append(chain);
            const int code = peek();
            if (code == '{')
                return true;
            if (code != ',')
                break;
            ++m_next;
            skipSpace();
        }
        qDeleteAll(chains);
        chains.clear();
        return false;
    }

private:
    // Deeper nesting is left to the grammar, whose stack limit decides what becomes of it, and so is a
    // longer reach, which keeps what is read ahead small however long a block is.
    static constexpr int maximumDepth = 16;
    static constexpr size_t maximumReach = 4096;

    static bool startsSequence(int code)
    {
        return code == CSSToken::IDENT || code == '*' || code == CSSToken::HASH_IDENT || code == '.' || code == ':'
            || code == '[';
    }

    // selector: sequences joined by combinators, with the white space after the last one.
    ParsedSelector* readSelector()
    {
        ParsedSelector* selector = readSequence();
        while (selector) {
            if (!withinReach()) {
                delete selector;
                return nullptr;
            }
            bool space = false;
            while (withinReach() && peek() == CSSToken::WHITESPACE) {
                space = true;
                ++m_next;
            }
            const int code = peek();
            int relation;
            if (code == '>')
                relation = ParsedSelector::Child;
            else if (code == '+')
                relation = ParsedSelector::DirectAdjacent;
            else if (code == '~')
                relation = ParsedSelector::IndirectAdjacent;
            else if (space && startsSequence(code))
                relation = ParsedSelector::Descendant;
            else
                return selector;
            if (relation != ParsedSelector::Descendant) {
                ++m_next;
                skipSpace();
            }
            ParsedSelector* sequence = readSequence();
            if (!sequence) {
                delete selector;
                return nullptr;
            }
            selector = linkSelectors(selector, relation, sequence);
        }
        return nullptr;
    }

    // simple_selector_sequence without a namespace prefix, its specifiers those without brackets or arguments.
    ParsedSelector* readSequence()
    {
        quint32 tag = (quint32(m_parser->defaultNamespace()) << 16) | ParsedSelector::anyName;
        const int first = peek();
        if (first == CSSToken::IDENT || first == '*') {
            // A name before a '|' is a namespace prefix.
            const CSSParserString name = currentText();
            if (tokenAt(m_next + 1).code == '|')
                return nullptr;
            if (first == CSSToken::IDENT)
                tag = elementNameOf(m_parser, name);
            ++m_next;
        }
        ParsedSelector* sequence = nullptr;
        for (;;) {
            ParsedSelector* specifier = withinReach() ? readSpecifier() : nullptr;
            if (!specifier)
                break;
            if (sequence) {
                ParsedSelector* last = lastLink(sequence);
                last->setRelation(ParsedSelector::SubSelector);
                last->setNext(specifier);
            } else {
                sequence = specifier;
            }
        }
        if (m_failed) {
            delete sequence;
            return nullptr;
        }
        if (!sequence) {
            if (first != CSSToken::IDENT && first != '*')
                return nullptr;
            sequence = new ParsedSelector;
        }
        setTagOfSequence(sequence, tag);
        return sequence;
    }

    // A simple_specifier without brackets or arguments; null at the end of the sequence, and null with
    // m_failed set for one this does not read.
    ParsedSelector* readSpecifier()
    {
        const int code = peek();
        if (code == CSSToken::HASH_IDENT) {
            ParsedSelector* selector = attributeSelector(m_parser->idAttributeId(), ParsedSelector::Id);
            selector->setValue(foldedSelectorValue(m_parser, currentText()));
            ++m_next;
            return selector;
        }
        if (code == '.') {
            ++m_next;
            if (peek() != CSSToken::IDENT) {
                m_failed = true;
                return nullptr;
            }
            ParsedSelector* selector = attributeSelector(m_parser->classAttributeId(), ParsedSelector::Class);
            selector->setValue(foldedSelectorValue(m_parser, currentText()));
            ++m_next;
            return selector;
        }
        if (code == '[')
            return readAttribute();
        if (code == ':') {
            ++m_next;
            ParsedSelector::Match match = ParsedSelector::PseudoClass;
            if (peek() == ':') {
                match = ParsedSelector::PseudoElement;
                ++m_next;
            } else if (peek() == CSSToken::NEGATION_FUNCTION) {
                // A negation inside another is left to the grammar, whose stack limit decides a deep one.
                if (m_inNegation) {
                    m_failed = true;
                    return nullptr;
                }
                return readNegation();
            }
            if (peek() != CSSToken::IDENT) {
                m_failed = true;
                return nullptr;
            }
            auto* selector = new ParsedSelector;
            selector->setMatch(match);
            selector->setValue(internedText(currentText()));
            ++m_next;
            return selector;
        }
        if (code == '|' || code == CSSToken::HASH)
            m_failed = true;
        return nullptr;
    }

    // An attrib without a namespace prefix, from its '['.
    ParsedSelector* readAttribute()
    {
        ++m_next;
        skipSpace();
        if (peek() != CSSToken::IDENT || tokenAt(m_next + 1).code == '|') {
            m_failed = true;
            return nullptr;
        }
        const quint16 localId = m_parser->localNameId(currentText());
        ++m_next;
        skipSpace();
        const int code = peek();
        if (code == ']') {
            ++m_next;
            return attributeSelector(localId, ParsedSelector::Set);
        }
        int match;
        switch (code) {
        case '=': match = ParsedSelector::Exact; break;
        case CSSToken::INCLUDES: match = ParsedSelector::List; break;
        case CSSToken::DASHMATCH: match = ParsedSelector::Hyphen; break;
        case CSSToken::PREFIXMATCH: match = ParsedSelector::Begin; break;
        case CSSToken::SUFFIXMATCH: match = ParsedSelector::End; break;
        case CSSToken::SUBSTRINGMATCH: match = ParsedSelector::Contain; break;
        default: m_failed = true; return nullptr;
        }
        ++m_next;
        skipSpace();
        if (peek() != CSSToken::IDENT && peek() != CSSToken::STRING) {
            m_failed = true;
            return nullptr;
        }
        const CSSParserString value = currentText();
        ++m_next;
        skipSpace();
        if (!withinReach() || peek() != ']') {
            m_failed = true;
            return nullptr;
        }
        ++m_next;
        ParsedSelector* selector = attributeSelector(localId, match);
        selector->setValue(value.domString());
        return selector;
    }

    // A ':not(' with its argument, an element name or a specifier without a namespace prefix, and its ')'.
    ParsedSelector* readNegation()
    {
        ++m_next;
        skipSpace();
        ParsedSelector* argument = nullptr;
        const int code = peek();
        if (code == CSSToken::IDENT || code == '*') {
            if (tokenAt(m_next + 1).code == '|') {
                m_failed = true;
                return nullptr;
            }
            const quint32 tag = code == CSSToken::IDENT
                ? elementNameOf(m_parser, currentText())
                : (quint32(m_parser->defaultNamespace()) << 16) | ParsedSelector::anyName;
            ++m_next;
            argument = new ParsedSelector;
            setTagOfSequence(argument, tag);
        } else {
            m_inNegation = true;
            argument = withinReach() ? readSpecifier() : nullptr;
            m_inNegation = false;
            if (!argument) {
                m_failed = true;
                return nullptr;
            }
            setTagOfSequence(argument, (quint32(m_parser->defaultNamespace()) << 16) | ParsedSelector::anyName);
        }
        skipSpace();
        if (!withinReach() || peek() != ')') {
            delete argument;
            m_failed = true;
            return nullptr;
        }
        ++m_next;
        auto* selector = new ParsedSelector;
        selector->setMatch(ParsedSelector::PseudoClass);
        selector->setValue(DOMString("not("));
        selector->setNegated(argument);
        return selector;
    }

    static bool endsValue(int code) { return code == ';' || code == '}' || code == CSSToken::IMPORTANT_SYM; }

    // The token `index` places after the grammar's next one, from the tokens read ahead as last seen; the
    // parser is asked again only when `index` goes past them.
    const CSSTextParser::ReadToken& tokenAt(size_t index)
    {
        if (index >= m_available) {
            m_parser->tokenAhead(index);
            m_tokens = m_parser->readTokensAhead(m_available);
        }
        return m_tokens[index];
    }
    int peek() { return tokenAt(m_next).code; }
    // Checked once a step of every loop here, each of which takes a token or more a step.
    bool withinReach() const { return m_next < maximumReach; }
    // The token peek() answered for.
    const CSSTextParser::ReadToken& current() { return tokenAt(m_next); }
    CSSParserString currentText()
    {
        const CSSTextParser::ReadToken& token = current();
        return CSSParserString {token.characters, token.length};
    }
    void skipSpace()
    {
        while (withinReach() && peek() == CSSToken::WHITESPACE)
            ++m_next;
    }

    // optional_space expr, when what follows ends a value; null otherwise, with the position lost.
    CSSParserValueList* readValue()
    {
        skipSpace();
        CSSParserValueList* values = m_parser->newValueList();
        if (!readExpr(values, 0) || !endsValue(peek())) {
            m_parser->recycleValueList(values);
            return nullptr;
        }
        return values;
    }

    // expr: term, then any number of (operator term), where the operator may be empty.
    bool readExpr(CSSParserValueList* values, int depth)
    {
        for (;;) {
            CSSParserValue term;
            if (!withinReach() || !readTerm(term, depth))
                return false;
            values->append(term);
            const int code = peek();
            if (code == '/' || code == ',') {
                ++m_next;
                skipSpace();
                values->append(operatorValue(code));
            } else if (!startsTerm(code)) {
                return true;
            }
        }
    }

    // A term with the white space after it.
    bool readTerm(CSSParserValue& value, int depth)
    {
        const int code = peek();
        if (code == '-' || code == '+') {
            const double sign = code == '-' ? -1.0 : 1.0;
            ++m_next;
            const int number = peek();
            if (!isNumericTerm(number))
                return false;
            numericTerm(number, current().number, value);
            value.number *= sign;
        } else if (isNumericTerm(code)) {
            numericTerm(code, current().number, value);
        } else if (code == CSSToken::FUNCTION) {
            return readFunction(value, depth);
        } else if (code == CSSToken::UNICODE_RANGE) {
            value = textValue(currentText(), 0);
            value.string.characters = nullptr;
            value.string.length = 0;
        } else if (!textTerm(code, currentText(), value)) {
            return false;
        }
        ++m_next;
        skipSpace();
        return true;
    }

    // FUNCTION optional_space expr ')' optional_space.
    bool readFunction(CSSParserValue& value, int depth)
    {
        if (depth == maximumDepth)
            return false;
        const CSSParserString name = currentText();
        ++m_next;
        skipSpace();
        auto* arguments = new CSSParserValueList;
        if (!readExpr(arguments, depth + 1) || peek() != ')') {
            delete arguments;
            return false;
        }
        ++m_next;
        skipSpace();
        auto* record = new CSSParserFunction;
        record->name = name;
        record->arguments = arguments;
        value = textValue(name, CSSParserValue::Function);
        value.function = record;
        return true;
    }

    CSSTextParser* m_parser;
    // Tokens looked at, counted from the grammar's next one.
    size_t m_next = 0;
    // The tokens read ahead, as tokenAt() last saw them; valid until more are read or some taken.
    const CSSTextParser::ReadToken* m_tokens = nullptr;
    size_t m_available = 0;
    bool m_failed = false;
    bool m_inNegation = false;
};

// The tokens after the points the grammar marks, read whole where they can be; kept apart so that the
// ordinary token, asked for far more often, stays a few loads.
__attribute__((noinline)) int lexAfterMark(CSSYYSTYPE* value, CSSTextParser* parser)
{
    if (parser->grammarOnly()) {
        parser->m_selectorsFollow = false;
        parser->m_blockFollows = false;
        parser->m_valueFollows = false;
    }
    if (parser->m_selectorsFollow) {
        parser->m_selectorsFollow = false;
        QList<ParsedSelector*>* chains = nullptr;
        if (RuleReader(parser).takeRule(value->rule, chains)) {
            // The rules read whole right after it go to the grammar with it, as one token: each costs it
            // several steps of its own otherwise.
            QVector<CSSRuleImpl*>* run = nullptr;
            CSSRuleImpl* next = nullptr;
            while (RuleReader(parser).takeWholeRule(next)) {
                if (!run) {
                    run = new QVector<CSSRuleImpl*>;
                    run->append(value->rule);
                }
                run->append(next);
            }
            if (!run)
                return WHOLE_RULE;
            value->ruleRun = run;
            return WHOLE_RULES;
        }
        if (chains) {
            value->selectorList = chains;
            return WHOLE_SELECTORS;
        }
    }
    if (parser->m_blockFollows) {
        parser->m_blockFollows = false;
        int produced = 0;
        if (RuleReader(parser).takeBlock(produced)) {
            value->integer = produced;
            return WHOLE_BLOCK;
        }
    }
    if (parser->m_valueFollows) {
        parser->m_valueFollows = false;
        if (CSSParserValueList* values = RuleReader(parser).takeValue()) {
            value->valueList = values;
            return WHOLE_VALUE;
        }
    }
    CSSTokenValue token;
    const int code = parser->nextToken(&token);
    setTokenValue(code, token, value);
    return code;
}

int cssyylex(CSSYYSTYPE* value, CSSTextParser* parser)
{
    if (parser->m_selectorsFollow || parser->m_blockFollows || parser->m_valueFollows)
        return lexAfterMark(value, parser);
    CSSTokenValue token;
    const int code = parser->nextToken(&token);
    setTokenValue(code, token, value);
    return code;
}

void cssyyerror(CSSTextParser*, const char*)
{
    // Syntax errors are not reported: the error productions recover and the caller sees only
    // what was built.
}

} // namespace

namespace DOM {

int parseStyleSheetGrammar(CSSTextParser* parser)
{
    return cssyyparse(parser);
}

namespace {

// The value entry's actions for a value of the one term `term`.
void parseTermValue(CSSTextParser* parser, const CSSParserValue& term)
{
    // The value parser only reads the list, so it lives here rather than in a block of its own.
    CSSParserValueList list;
    list.append(term);
    parser->setValueList(&list);
    parser->parsePropertyValue(parser->m_propertyId, parser->m_important);
    parser->takeValueList();
}

int nextSignificantToken(CSSYYSTYPE* token, CSSTextParser* parser)
{
    int code;
    do
        code = cssyylex(token, parser);
    while (code == CSSToken::WHITESPACE);
    return code;
}

} // namespace

bool parseSingleTermValue(CSSTextParser* parser)
{
    CSSYYSTYPE token;
    if (cssyylex(&token, parser) != CSSToken::VALUE_ENTRY_SYM || cssyylex(&token, parser) != '{')
        return false;
    CSSParserValue value;
    if (!singleTokenTerm(nextSignificantToken(&token, parser), token, value))
        return false;
    // The whole input is read before anything is built: a value that goes on is the grammar's.
    CSSYYSTYPE rest;
    if (nextSignificantToken(&rest, parser) != '}' || nextSignificantToken(&rest, parser) != CSSToken::END)
        return false;
    parseTermValue(parser, value);
    return true;
}

bool parseSingleTokenValue(CSSTextParser* parser, int code, const CSSTokenValue& token)
{
    CSSYYSTYPE value;
    setTokenValue(code, token, &value);
    CSSParserValue term;
    if (!singleTokenTerm(code, value, term))
        return false;
    parseTermValue(parser, term);
    return true;
}

} // namespace DOM
