/*
 * Runs CSS text through the parser and compares what comes out: the rules a sheet keeps, the text
 * a declaration block writes back, the keywords, colours and units of single values. Most slots
 * take rows from the _data function of the same name, build a Sheet or a Block and compare a short
 * form of it with the expected one. Another group reads the same text in two ways, once with
 * whatever the parser reads ahead of the grammar or reuses, and once by the grammar, and requires
 * equal results, so a shorter way may not differ in what it keeps. The object model's entries and
 * some small helpers are tried directly.
 */
#include "css/css_names.h"
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_text_parser.h"
#include "css/css_value_impl.h"
#include "css/cssom_services.h"
#include "css/media_condition.h"
#include "css/media_list_impl.h"
#include "css/parsed_selector.h"

#include "tests/common/installed_sheets.h"

#include "declaration_block.h"

#include <QtTest>

using namespace DOM;

namespace {

// A free-standing sheet (no document, strict unless told otherwise).
struct Sheet {
    // The reference taken here is given back in the destructor. Pointers got through rule() are
    // borrowed, so they are to be used while the Sheet is alive.
    explicit Sheet(const QString& text, bool strict = true)
        : sheet(new CSSStyleSheetImpl(static_cast<StyleBaseImpl*>(nullptr)))
    {
        sheet->ref();
        sheet->parseString(DOMString(text), strict);
    }
    ~Sheet() { sheet->deref(); }
    // A copy would hold the same pointer without a reference of its own, and the second destructor
    // would release the sheet once too often.
    Sheet(const Sheet&) = delete;
    Sheet& operator=(const Sheet&) = delete;

    // Neither the index nor the kind of the item is checked, so callers compare length() first or
    // loop below it.
    CSSRuleImpl* rule(unsigned i) const { return static_cast<CSSRuleImpl*>(sheet->item(i)); }
    QStringList ruleTexts() const
    {
        QStringList texts;
        for (unsigned i = 0; i < sheet->length(); ++i)
            texts << rule(i)->cssText().string();
        return texts;
    }
    CSSStyleSheetImpl* sheet;
};

// A declaration block parented to a free sheet, so that URLs have a style base.
using Block = DeclarationBlock;

// Declared ahead because summary() and summaryOfList() call each other: an @media rule is summed
// up with the rules inside it.
QString summary(CSSRuleImpl* rule);

// The parts are joined by one blank, and an empty list gives an empty string, so an @media rule
// with nothing inside ends in "[]".
QString summaryOfList(CSSRuleListImpl* list)
{
    QStringList parts;
    for (unsigned i = 0; i < list->length(); ++i)
        parts << summary(list->item(i));
    return parts.join(QLatin1Char(' '));
}

// A rule in short: selectors and property names for style rules, the media text and the inner
// rules for @media, the href for @import.
QString summary(CSSRuleImpl* rule)
{
    switch (rule->type()) {
    case CSSRuleImpl::STYLE_RULE: {
        auto* style = static_cast<CSSStyleRuleImpl*>(rule);
        QStringList names;
        // A block without a property list counts as one without properties, which makes the rule
        // "p{}". Values are left out of the short form and a shorthand shows as the longhands it
        // was split into, so "p { margin: 0 }" gives four names.
        if (const CSSPropertyList* values = style->declaration()->values()) {
            for (CSSProperty* p : *values)
                names << cssPropertyName(p->id()).string();
        }
        return style->selectorText().string() + QLatin1Char('{') + names.join(QLatin1Char(',')) + QLatin1Char('}');
    }
    case CSSRuleImpl::MEDIA_RULE: {
        auto* media = static_cast<CSSMediaRuleImpl*>(rule);
        // A rule without a media list is written with empty media text, so the pointer is tested
        // before it is used.
        return QLatin1String("@media ") + (media->media() ? media->media()->mediaText().string() : QString())
            + QLatin1Char('[') + summaryOfList(media->cssRules()) + QLatin1Char(']');
    }
    case CSSRuleImpl::IMPORT_RULE:
        return QLatin1String("@import ") + static_cast<CSSImportRuleImpl*>(rule)->href().string();
    case CSSRuleImpl::CHARSET_RULE:
        return QLatin1String("@charset ") + static_cast<CSSCharsetRuleImpl*>(rule)->encoding().string();
    case CSSRuleImpl::NAMESPACE_RULE:
        return QLatin1String("@namespace ") + static_cast<CSSNamespaceRuleImpl*>(rule)->namespaceURI().string();
    case CSSRuleImpl::FONT_FACE_RULE:
        return QLatin1String("@font-face");
    // A kind of rule that has no case above is written with its type number, so it shows up as a
    // difference in the comparison and isn't passed over.
    default:
        return QStringLiteral("@%1").arg(rule->type());
    }
}

// The same joining as in summaryOfList(), but over the sheet's own items, which come as a base
// type and need the cast in rule().
QString sheetSummary(const Sheet& s)
{
    QStringList parts;
    for (unsigned i = 0; i < s.sheet->length(); ++i)
        parts << summary(s.rule(i));
    return parts.join(QLatin1Char(' '));
}

} // namespace

// Qt Test calls a slot ending in _data before the slot it is named after, which then runs once for
// each row. QFETCH finds a column by its name and type, so a column changed in one of the two has
// to be changed in the other.
class TestCSSTextParser : public QObject {
    Q_OBJECT

private slots:
    void grammarRecovery_data();
    void grammarRecovery();
    void deepNestingStops();
    void randomInputNeverBreaks();
    void selectors_data();
    void selectors();
    void propertyValue_data();
    void propertyValue();
    void color_data();
    void color();
    void shorthand_data();
    void shorthand();
    void parseRuleEntry_data();
    void parseRuleEntry();
    void parseValueKeepsImportant();
    void parseValueAgreesWithDeclarations_data();
    void parseValueAgreesWithDeclarations();
    void valuesInTurnAgreeWithNewParser_data();
    void valuesInTurnAgreeWithNewParser();
    void repeatedValuesAgreeWithTheirReading_data();
    void repeatedValuesAgreeWithTheirReading();
    void repeatedValuesAreNewValues();
    void manyTextsInTurnAgreeWithTheirReading();
    void rewritesOfOneBlockAgreeWithTheirReading();
    void heldValueKeepsItsTextWhenRewritten();
    void ruleBlockAgreesWithDeclarationList_data();
    void ruleBlockAgreesWithDeclarationList();
    void followingRuleKeepsSelectors_data();
    void followingRuleKeepsSelectors();
    void rulesReadInARowAgreeWithTheGrammar_data();
    void rulesReadInARowAgreeWithTheGrammar();
    void readingAheadAgreesOnInstalledSheets();
    void parseMediaQuery();
    void parseSelectorEntry_data();
    void parseSelectorEntry();
    void quirksCaseFolding_data();
    void quirksCaseFolding();
    void fontFaceDeclaration();
    void objectModelGoesThroughParser();
    void validUnit_data();
    void validUnit();
    void cleanURLText_data();
    void cleanURLText();
};

// The expected column is in the notation of sheetSummary(). The rows show how far an error
// reaches: a bad declaration costs the text up to its semicolon, a bad selector or query costs its
// rule with the block, and reading goes on after that.
void TestCSSTextParser::grammarRecovery_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bad declaration inside good rule") << "p { color: red; foo: bar; margin: 0 }"
                                                      << "p{color,margin-top,margin-right,margin-bottom,margin-left}";
    // An @import counts before other rules. A late one is dropped up to its semicolon, and the q
    // rule behind it stays.
    QTest::newRow("late import dropped") << "p { color: red } @import url(x.css); q { color: blue }"
                                         << "p{color} q{color}";
    QTest::newRow("leading import kept") << "@import url(x.css) screen; p { }"
                                         << "@import x.css p{}";
    QTest::newRow("media list") << "@media screen, print { p { color: red } }"
                                << "@media screen, print[p{color}]";
    // One bad query in the list is enough to drop the @media rule together with the rules inside
    // it.
    QTest::newRow("broken media query drops the rule") << "@media screen and (min-width: 100px), ! { p { } } q {}"
                                                       << "q{}";
    QTest::newRow("page skipped") << "@page { margin: 1cm } p { color: red }"
                                  << "p{color}";
    QTest::newRow("unknown at-rule with ;") << "@foo bar; p { color: red }"
                                            << "p{color}";
    QTest::newRow("unknown at-rule with block") << "@foo bar { x { y: z } } p { color: red }"
                                                << "p{color}";
    // A late @namespace costs more than a late @import or @charset: the q block after its
    // semicolon goes with it.
    QTest::newRow("late namespace skips next block") << "p { } @namespace y url(b); q { color: red }"
                                                     << "p{}";
    // The surplus brace is taken as the start of the next rule's selector, so q is lost with its
    // block and r is read again.
    QTest::newRow("stray close brace") << "p { } } q { color: red } r { }"
                                       << "p{} r{}";
    QTest::newRow("negation list drops rule") << "p:not(.a, .b) { color: red } q { color: blue }"
                                              << "q{color}";
    // A hash of four digits is no colour in this parser, where three or six are needed. The
    // declaration alone is lost.
    QTest::newRow("four-digit hash") << "p { color: #abcd; width: 0 }"
                                     << "p{width}";
    QTest::newRow("double semicolon") << "p { color: red;; width: 0 }"
                                      << "p{color,width}";
    QTest::newRow("block as value") << "p { color: { x } ; width: 0 }"
                                    << "p{width}";
    QTest::newRow("sgml comments") << "<!-- p { color: red } --> q { }"
                                   << "p{color} q{}";
    QTest::newRow("broken selector list") << "p, q) { color: red } r { }"
                                          << "r{}";
    // The open parenthesis does not swallow the rest of the block: the value ends at the
    // semicolon, width is kept and the brace still closes p.
    QTest::newRow("unbalanced brackets in value") << "p { color: rgb(1, 2; width: 0 } q { }"
                                                  << "p{width} q{}";
    // The end of the text closes what is still open, so the last declaration counts without
    // semicolon or brace.
    QTest::newRow("unclosed block at end") << "p { color: red"
                                           << "p{color}";
    // A string without its closing quote ends at the line break. The broken declaration then runs
    // to the next semicolon, and color is read as usual.
    QTest::newRow("unclosed string") << "p { content: \"abc\n; color: red } q { }"
                                     << "p{color} q{}";
    QTest::newRow("charset first") << "@charset \"utf-8\"; p { }"
                                   << "@charset utf-8 p{}";
    // A misplaced @charset is skipped up to its ";" and takes no rule with it.
    QTest::newRow("charset late") << "p { } @charset \"utf-8\"; q { } r { }"
                                  << "p{} q{} r{}";
    QTest::newRow("broken charset late") << "p { } @charset utf-8; q { }"
                                         << "p{} q{}";
    QTest::newRow("invalid selector in a group") << "p, q:wrong { } r { }"
                                                 << "r{}";
    // The brace after p does not close the @media block. It becomes part of a broken rule that
    // reaches to the end of q's block, so r is still inside the media rule.
    QTest::newRow("bad rule in media") << "@media print { p } q { color: red } r { } }"
                                       << "@media print[r{}]";
    QTest::newRow("charset inside media") << "@media screen { @charset \"utf-8\"; p { } } #a { color: green }"
                                          << "@media screen[p{}] #a{color}";
    QTest::newRow("broken charset inside media") << "@media screen { q { } @charset utf-8; p { } } r { }"
                                                 << "@media screen[q{} p{}] r{}";
    QTest::newRow("import inside media dropped") << "@media print { @import 'a'; p { } }"
                                                 << "@media print[p{}]";
    QTest::newRow("font-face") << "@font-face { font-family: x } p { }"
                               << "@font-face p{}";
    QTest::newRow("important") << "p { color: red !important; width: 0 ! important }"
                               << "p{color,width}";
    // A declaration without a value is dropped at its semicolon, as is the one below without a
    // colon; what follows is kept in both.
    QTest::newRow("missing value") << "p { color: ; width: 0 }"
                                   << "p{width}";
    QTest::newRow("missing colon") << "p { color red; width: 0 }"
                                   << "p{width}";
    QTest::newRow("empty input") << ""
                                 << "";
    // Braces and semicolons alone have to end in an empty sheet, with no rule made up from them.
    QTest::newRow("garbage only") << "}}}{{{;;;"
                                  << "";
}

void TestCSSTextParser::grammarRecovery()
{
    QFETCH(QString, css);
    QFETCH(QString, expected);
    Sheet s(css);
    QCOMPARE(sheetSummary(s), expected);
}

void TestCSSTextParser::deepNestingStops()
{
    // Deeply nested blocks exhaust the parse stack: the parse stops, keeping the rules before.
    Sheet nested(QStringLiteral("a { } @foo ") + QString(20000, QLatin1Char('{')) + QStringLiteral(" b { }"));
    QCOMPARE(sheetSummary(nested), QStringLiteral("a{}"));
    // Here the stack runs out inside a declaration, so q stays with an empty block. In the text
    // above it ran out inside the unknown at-rule, and the b rule after it was lost too.
    Sheet parentheses(QStringLiteral("p { color: red } q { x: ") + QString(20000, QLatin1Char('(')));
    QCOMPARE(sheetSummary(parentheses), QStringLiteral("p{color} q{}"));
}

void TestCSSTextParser::randomInputNeverBreaks()
{
    // Pieces of CSS thrown together: every parse ends, and what it keeps writes back and parses again.
    static const char* const pieces[] = {"p", " ", "{", "}", "(", ")", "[", "]", ";", ":", ",", "/", "!important",
        "@media", "@import", "@font-face", "@page", "@charset", "@namespace", "@foo", "url(", "'", "\"", "rgb(", "#abc",
        "1px", "-", "+", ">", "~", "*", "|", ".a", "#b", "color", "margin", "background", "border", "red", "0", "50%",
        "<!--", "-->", "\\", "\n", "not(", ":nth-child(", "and", "only", "screen"};
    // The count comes from the array, so a piece can be added without touching the loop below.
    const int count = int(sizeof(pieces) / sizeof(pieces[0]));
    // The fixed seed makes each run draw the same 300 texts, so a failure can be repeated. A
    // change to the pieces or to the order of the draws gives other texts.
    QRandomGenerator random(2024);
    for (int round = 0; round < 300; ++round) {
        QString css;
        // The upper bound is left out by bounded(), so a text has 1 to 59 pieces.
        const int length = random.bounded(1, 60);
        for (int i = 0; i < length; ++i)
            css += QLatin1String(pieces[random.bounded(count)]);
        // The random text itself need not come back as it was. What the first sheet writes is the
        // starting point, and parsing and writing that once more has to give the same text. This
        // finds a rule whose written form is read differently or is refused.
        Sheet first(css);
        const QString written = first.ruleTexts().join(QLatin1Char('\n'));
        Sheet second(written);
        QCOMPARE(second.ruleTexts().join(QLatin1Char('\n')), written);
    }
}

// The text column is the form the selector is written back in. Commas are followed by a blank,
// values compared in attribute selectors get double quotes, and the plus sign of "+3" is gone.
void TestCSSTextParser::selectors_data()
{
    QTest::addColumn<QString>("selector");
    QTest::addColumn<QString>("text");

    QTest::newRow("compound") << "p.a#b[c]"
                              << "p.a#b[c]";
    QTest::newRow("combinators") << "a > b + c ~ d e"
                                 << "a > b + c ~ d e";
    QTest::newRow("attribute operators") << "[a~=b][c|=d][e^=\"f\"][g$=h][i*=j]"
                                         << "[a~=\"b\"][c|=\"d\"][e^=\"f\"][g$=\"h\"][i*=\"j\"]";
    QTest::newRow("nth") << "li:nth-child(2n+1)"
                         << "li:nth-child(2n+1)";
    QTest::newRow("nth plus integer") << "li:nth-child(+3)"
                                      << "li:nth-child(3)";
    QTest::newRow("negation") << "a:not(.b)"
                              << "a:not(.b)";
    QTest::newRow("pseudo element") << "p::first-line"
                                    << "p::first-line";
    QTest::newRow("universal") << "*"
                               << "*";
    QTest::newRow("group") << "a,b"
                           << "a, b";
    QTest::newRow("group of ten") << "a, .b, #c, d e, f > g, h + i, j ~ k, l[m], n:hover, o"
                                  << "a, .b, #c, d e, f > g, h + i, j ~ k, l[m], n:hover, o";
}

void TestCSSTextParser::selectors()
{
    QFETCH(QString, selector);
    QFETCH(QString, text);
    Sheet s(selector + QLatin1String(" { }"));
    // QCOMPARE leaves the function when the values differ, so rule(0) is reached just when there
    // is a rule to look at. Other tests here lean on the same order.
    QCOMPARE(s.sheet->length(), 1u);
    QCOMPARE(static_cast<CSSStyleRuleImpl*>(s.rule(0))->selectorText().string(), text);
    // The first rule of a sheet, and one with an empty block, go to the grammar; a later rule of plain
    // declarations is read whole ahead of it, selectors and block.
    Sheet later(QLatin1String("x { color: red } ") + selector + QLatin1String(" { color: red }"));
    QCOMPARE(later.sheet->length(), 2u);
    QCOMPARE(static_cast<CSSStyleRuleImpl*>(later.rule(1))->selectorText().string(), text);
}

// An empty expected text stands for a refused declaration. The two can't be confused, because an
// accepted declaration writes at least its name and value.
void TestCSSTextParser::propertyValue_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("expected"); // the block's text; empty when rejected

    QTest::newRow("inherit") << "color: inherit" << true << "color: inherit;";
    QTest::newRow("inherit on shorthand") << "border: inherit" << true << "border: inherit;";
    QTest::newRow("inherit with more") << "color: red inherit" << true << "";
    QTest::newRow("width unitless strict") << "width: 10" << true << "";
    // A bare number gets px in quirks mode and is refused in strict mode. Zero is taken in strict
    // mode too and is written back as 0px.
    QTest::newRow("width unitless quirks") << "width: 10" << false << "width: 10px;";
    QTest::newRow("width zero") << "width: 0" << true << "width: 0px;";
    QTest::newRow("width negative") << "width: -5px" << true << "";
    QTest::newRow("width auto") << "width: auto" << true << "width: auto;";
    QTest::newRow("width percent") << "width: 50%" << true << "width: 50%;";
    QTest::newRow("width angle") << "width: 5deg" << true << "";
    // Margins may be negative, while width above and padding below refuse a negative length.
    QTest::newRow("margin negative") << "margin-top: -5px" << true << "margin-top: -5px;";
    QTest::newRow("padding negative") << "padding-left: -1px" << true << "";
    QTest::newRow("font-weight 400") << "font-weight: 400" << true << "font-weight: 400;";
    QTest::newRow("font-weight 450") << "font-weight: 450" << true << "";
    // 400.0 has the same value as 400 but is not written as an integer, and the weight is refused
    // for that.
    QTest::newRow("font-weight 400.0") << "font-weight: 400.0" << true << "";
    QTest::newRow("font-weight bold") << "font-weight: bold" << true << "font-weight: bold;";
    QTest::newRow("line-height number") << "line-height: 1.5" << true << "line-height: 1.5;";
    QTest::newRow("line-height negative") << "line-height: -1" << true << "";
    // Quirks mode stores hand as pointer, so the old name does not come back in the text. Strict
    // mode doesn't know it.
    QTest::newRow("cursor hand quirks") << "cursor: hand" << false << "cursor: pointer;";
    QTest::newRow("cursor hand strict") << "cursor: hand" << true << "";
    QTest::newRow("cursor url") << "cursor: url(a.cur)" << true << "";
    QTest::newRow("display") << "display: inline-block" << true << "display: inline-block;";
    QTest::newRow("display bad") << "display: flexbox" << true << "";
    QTest::newRow("float left") << "float: left" << true << "float: left;";
    QTest::newRow("float center") << "float: center" << true << "float: center;";
    QTest::newRow("display two") << "display: block inline" << true << "";
    QTest::newRow("text-decoration blink kept")
        << "text-decoration: underline blink" << true << "text-decoration: underline blink;";
    // blink is kept both next to another line and alone, while an unknown word in the list refuses
    // the whole value.
    QTest::newRow("text-decoration blink alone") << "text-decoration: blink" << true << "text-decoration: blink;";
    QTest::newRow("text-decoration junk") << "text-decoration: underline foo" << true << "";
    QTest::newRow("text-decoration two") << "text-decoration: overline underline" << true
                                         << "text-decoration: overline underline;";
    QTest::newRow("radius pair") << "border-top-left-radius: 5px 10%" << true << "border-top-left-radius: 5px 10%;";
    QTest::newRow("radius three") << "border-top-left-radius: 5px 6px 7px" << true << "";
    // Quotes come in pairs of opening and closing marks, so four strings are two levels and a
    // single string is refused. They are written back in double quotes, unlike the string of
    // text-align further down, which gets single ones.
    QTest::newRow("quotes two levels") << "quotes: '<' '>' '[' ']'" << true << "quotes: \"<\" \">\" \"[\" \"]\";";
    QTest::newRow("quotes odd") << "quotes: '<'" << true << "";
    QTest::newRow("size keyword") << "size: landscape" << true << "size: landscape;";
    // The property takes a single keyword without asking whether it makes sense as a page size,
    // and refuses a length.
    QTest::newRow("size any keyword") << "size: red" << true << "size: red;";
    QTest::newRow("size length") << "size: 8in" << true << "";
    QTest::newRow("unicode-range") << "unicode-range: U+0025-00FF" << true << "";
    QTest::newRow("z-index integer") << "z-index: -3" << true << "z-index: -3;";
    QTest::newRow("z-index fraction") << "z-index: 1.5" << true << "";
    QTest::newRow("opacity") << "opacity: 0.5" << true << "opacity: 0.5;";
    QTest::newRow("vertical-align length") << "vertical-align: -2px" << true << "vertical-align: -2px;";
    QTest::newRow("letter-spacing percent") << "letter-spacing: 5%" << true << "";
    QTest::newRow("list-style-type") << "list-style-type: lower-roman" << true << "list-style-type: lower-roman;";
    QTest::newRow("list-style-type quote style") << "list-style-type: -orvel-open-quote" << true << "";
    QTest::newRow("list-style-image") << "list-style-image: url(i.png)" << true << "list-style-image: url(\"i.png\");";
    // The scrollbar colours exist in quirks mode and are refused in strict mode, even with a valid
    // colour.
    QTest::newRow("scrollbar colour strict") << "scrollbar-base-color: red" << true << "";
    QTest::newRow("scrollbar colour quirks") << "scrollbar-base-color: red" << false << "scrollbar-base-color: red;";
    QTest::newRow("marquee speed time") << "-orvel-marquee-speed: 20ms" << true << "-orvel-marquee-speed: 20ms;";
    QTest::newRow("border style") << "border-top-style: groove" << true << "border-top-style: groove;";
    QTest::newRow("border width thick") << "outline-width: thick" << true << "outline-width: thick;";
    QTest::newRow("text-align string") << "text-align: \".\"" << true << "text-align: '.';";
    QTest::newRow("unknown property") << "colour: red" << true << "";
    QTest::newRow("uppercase property") << "COLOR: red" << true << "color: red;";
    QTest::newRow("em and quirky em") << "text-indent: 2em" << true << "text-indent: 2em;";
    // Keywords are stored as percentages with the horizontal one first. top and left both give 0%,
    // whichever of them is written first.
    QTest::newRow("background-position keywords")
        << "background-position: top left" << true << "background-position: 0% 0%;";
    // A length in second place is the vertical position, which top has already taken, so the pair
    // is refused. Two horizontal keywords fail in the same way.
    QTest::newRow("background-position bad pair") << "background-position: top 10px" << true << "";
    QTest::newRow("background-position two horizontal") << "background-position: left right" << true << "";
    QTest::newRow("background-repeat layers")
        << "background-repeat: no-repeat, repeat-x" << true << "background-repeat: no-repeat, repeat-x;";
    QTest::newRow("background-repeat missing comma") << "background-repeat: no-repeat repeat-x" << true << "";
    QTest::newRow("background-size") << "background-size: 10px auto" << true << "background-size: 10px auto;";
    QTest::newRow("background-size negative") << "background-size: -1px" << true << "";
    QTest::newRow("background-image none") << "background-image: none" << true << "background-image: none;";
    QTest::newRow("background-origin") << "background-origin: content-box" << true << "background-origin: content-box;";
    // Comments may stand between the exclamation mark and the word, and the priority is written
    // back in one piece.
    QTest::newRow("important after a comment") << "color: green !/**/important" << true << "color: green !important;";
    QTest::newRow("important between comments")
        << "color: green /* a */ ! /* b */ important /* c */" << true << "color: green !important;";
}

void TestCSSTextParser::propertyValue()
{
    QFETCH(QString, declaration);
    QFETCH(bool, strict);
    QFETCH(QString, expected);
    Block b(strict);
    // Both the answer and the text are compared: a refused declaration has to leave the block
    // empty, and an accepted one has to be stored in the expected form.
    const bool accepted = b.set(declaration);
    QCOMPARE(accepted, !expected.isEmpty());
    QCOMPARE(b.text(), expected);
}

// Colours are compared as one number with alpha in the top byte, then red, green and blue.
// rgb(300, -20, 0) is clamped to 255, 0, 0 and is expected as 0xFFFF0000.
void TestCSSTextParser::color_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<int>("keyword"); // the keyword stored, 0 for a colour, -1 for rejected
    QTest::addColumn<uint>("rgb");

    QTest::newRow("rgb percent") << "rgb(50%, 100%, 0%)" << true << 0 << 0xFF80FF00u;
    QTest::newRow("rgb clamped") << "rgb(300, -20, 0)" << true << 0 << 0xFFFF0000u;
    // Numbers far beyond the integer range have to be clamped to the same ends. A plain conversion
    // to int could give a wrong part or a wrong sign.
    QTest::newRow("rgb huge") << "rgb(99999999999, -99999999999, 0)" << true << 0 << 0xFFFF0000u;
    QTest::newRow("rgb huge percent") << "rgb(1111111111111111111%, 0%, -1111111111111111%)" << true << 0
                                      << 0xFFFF0000u;
    // The parts are either integers or percentages throughout. A fraction is refused, and so is
    // the mixture in the next row.
    QTest::newRow("rgb fraction") << "rgb(255, 0.5, 0)" << true << -1 << 0u;
    QTest::newRow("rgb mixed") << "rgb(50%, 0, 0)" << true << -1 << 0u;
    QTest::newRow("rgb slash") << "rgb(1 / 2, 3)" << true << -1 << 0u;
    QTest::newRow("rgb two") << "rgb(1, 2)" << true << -1 << 0u;
    QTest::newRow("RGB upper") << "RGB(0, 0, 255)" << true << 0 << 0xFF0000FFu;
    // An alpha of 0.5 gives 127.5 of 255 and is stored as 127, or 0x7F, with the fraction cut off.
    // An alpha above 1 counts as 1.
    QTest::newRow("rgba half") << "rgba(0, 0, 255, 0.5)" << true << 0 << 0x7F0000FFu;
    QTest::newRow("rgba over") << "rgba(0, 0, 255, 2)" << true << 0 << 0xFF0000FFu;
    QTest::newRow("hsl green") << "hsl(120, 100%, 50%)" << true << 0 << 0xFF00FF00u;
    // The hue goes round the circle: -240 + 360 is 120, the green of the row before. A unit or a
    // fraction in the hue is refused.
    QTest::newRow("hsl negative hue") << "hsl(-240, 100%, 50%)" << true << 0 << 0xFF00FF00u;
    QTest::newRow("hsl degrees") << "hsl(120deg, 100%, 50%)" << true << -1 << 0u;
    QTest::newRow("hsl fraction") << "hsl(120.5, 100%, 50%)" << true << -1 << 0u;
    QTest::newRow("hsla") << "hsla(0, 100%, 50%, 0)" << true << 0 << 0x00FF0000u;
    QTest::newRow("unknown function") << "foo(1, 2, 3)" << true << -1 << 0u;
    QTest::newRow("hex6") << "#00ff00" << true << 0 << 0xFF00FF00u;
    // In the short form each digit stands for two equal ones, so #0F0 is 00 FF 00 and #fA0 is FF
    // AA 00.
    QTest::newRow("hex3") << "#0F0" << true << 0 << 0xFF00FF00u;
    QTest::newRow("hex5") << "#00ff0" << true << -1 << 0u;
    QTest::newRow("hex6 mixed case") << "#aBcDeF" << true << 0 << 0xFFABCDEFu;
    QTest::newRow("hex3 quirks") << "#fA0" << false << 0 << 0xFFFFAA00u;
    QTest::newRow("hex4") << "#abcd" << true << -1 << 0u;
    QTest::newRow("hex7") << "#1234567" << false << -1 << 0u;
    QTest::newRow("bare hex strict") << "00ff00" << true << -1 << 0u;
    // Without its hash a colour is taken in quirks mode alone. The rows from here differ in what
    // the text looks like at first: 123456 is a number, 1a2b3c a number with a unit and abc a
    // name, yet all three have to end as the colour their digits spell.
    QTest::newRow("bare hex quirks") << "00ff00" << false << 0 << 0xFF00FF00u;
    QTest::newRow("ident hex quirks") << "abc" << false << 0 << 0xFFAABBCCu;
    QTest::newRow("ident hex strict") << "abc" << true << -1 << 0u;
    QTest::newRow("number quirks") << "123456" << false << 0 << 0xFF123456u;
    QTest::newRow("dimension quirks") << "1a2b3c" << false << 0 << 0xFF1A2B3Cu;
    QTest::newRow("dimension strict") << "1a2b3c" << true << -1 << 0u;
    // Names that are not keywords of their own are turned into a colour value while parsing,
    // whatever their case. The named and system colours below stay keywords, so the test expects
    // an id for them and no rgb.
    QTest::newRow("platform name") << "lightblue" << true << 0 << 0xFFADD8E6u;
    QTest::newRow("platform name case") << "LightBlue" << true << 0 << 0xFFADD8E6u;
    QTest::newRow("unknown name") << "notacolour" << true << -1 << 0u;
    QTest::newRow("named keyword") << "red" << true << int(CSS_VAL_RED) << 0u;
    QTest::newRow("system keyword") << "buttonface" << true << int(CSS_VAL_BUTTONFACE) << 0u;
    QTest::newRow("transparent") << "transparent" << true << int(CSS_VAL_TRANSPARENT) << 0u;
    QTest::newRow("currentcolor") << "currentColor" << true << int(CSS_VAL_CURRENTCOLOR) << 0u;
    // The same word is stored in two ways: quirks mode keeps the keyword grey, strict mode turns
    // it into the colour 0x808080.
    QTest::newRow("grey quirks") << "grey" << false << int(CSS_VAL_GREY) << 0u;
    QTest::newRow("grey strict") << "grey" << true << 0 << 0xFF808080u;
    QTest::newRow("string") << "'red'" << true << -1 << 0u;
}

void TestCSSTextParser::color()
{
    QFETCH(QString, value);
    QFETCH(bool, strict);
    QFETCH(int, keyword);
    QFETCH(uint, rgb);
    Block b(strict);
    const bool accepted = b.set(QLatin1String("color: ") + value);
    // 0 and above means accepted, as 0 stands for a colour and -1 for a refusal.
    QCOMPARE(accepted, keyword >= 0);
    if (!accepted)
        return;
    CSSValueImpl* v = b.value(CSS_PROP_COLOR);
    // The property has to be there and hold a primitive value before the cast below may be made.
    QVERIFY(v && v->isPrimitiveValue());
    auto* primitive = static_cast<CSSPrimitiveValueImpl*>(v);
    if (keyword > 0) {
        QCOMPARE(primitive->primitiveType(), quint16(CSSPrimitiveValueImpl::CSS_IDENT));
        QCOMPARE(primitive->identId(), keyword);
    } else {
        QCOMPARE(primitive->primitiveType(), quint16(CSSPrimitiveValueImpl::CSS_RGBCOLOR));
        QCOMPARE(uint(primitive->rgbColor()), rgb);
    }
}

// A refused declaration has an empty list. Order counts, because the entries are compared as they
// stand in the block.
void TestCSSTextParser::shorthand_data()
{
    QTest::addColumn<QString>("declaration");
    QTest::addColumn<QStringList>("entries"); // name=value, "*" marks an implicit entry

    // A side left out is copied from another and marked: right and bottom from top, left from
    // right. So "1px 2px" makes bottom 1px and left 2px, both with a star, and with three values
    // the left side alone is copied.
    QTest::newRow("margin one") << "margin: 1px"
                                << QStringList {
                                       "margin-top=1px", "margin-right=1px*", "margin-bottom=1px*", "margin-left=1px*"};
    QTest::newRow("margin two") << "margin: 1px 2px"
                                << QStringList {
                                       "margin-top=1px", "margin-right=2px", "margin-bottom=1px*", "margin-left=2px*"};
    QTest::newRow("margin three") << "margin: 1px 2px 3px"
                                  << QStringList {
                                         "margin-top=1px", "margin-right=2px", "margin-bottom=3px", "margin-left=2px*"};
    QTest::newRow("padding four") << "padding: 1px 2px 3px 4px"
                                  << QStringList {"padding-top=1px", "padding-right=2px", "padding-bottom=3px",
                                         "padding-left=4px"};
    QTest::newRow("margin five") << "margin: 1px 2px 3px 4px 5px" << QStringList();
    QTest::newRow("margin bad side") << "margin: 1px red" << QStringList();
    // The twelve entries come as four widths, four styles and four colours. In each group the top
    // entry is the written one and the other three are its marked copies.
    QTest::newRow("border") << "border: 1px solid red"
                            << QStringList {"border-top-width=1px", "border-right-width=1px*",
                                   "border-bottom-width=1px*", "border-left-width=1px*", "border-top-style=solid",
                                   "border-right-style=solid*", "border-bottom-style=solid*",
                                   "border-left-style=solid*", "border-top-color=red", "border-right-color=red*",
                                   "border-bottom-color=red*", "border-left-color=red*"};
    // The parts are stored in the order they are written, here style before width. The colour,
    // which is not written, comes last with an initial value, so an earlier border colour does not
    // show through.
    QTest::newRow("border any order, fill-in")
        << "border-top: dashed thin"
        << QStringList {"border-top-style=dashed", "border-top-width=thin", "border-top-color=initial*"};
    // thin and thick are both widths, and a part may be given once.
    QTest::newRow("border repeated part") << "border-top: thin thick" << QStringList();
    QTest::newRow("border too many") << "border-top: thin solid red blue" << QStringList();
    QTest::newRow("outline") << "outline: invert dotted"
                             << QStringList {"outline-color=invert", "outline-style=dotted", "outline-width=initial*"};
    // One length sets both directions. Neither entry is marked, in contrast to the sides copied
    // for margin.
    QTest::newRow("border-spacing one") << "border-spacing: 2px"
                                        << QStringList {"-orvel-border-horizontal-spacing=2px",
                                               "-orvel-border-vertical-spacing=2px"};
    QTest::newRow("border-spacing two") << "border-spacing: 2px 3px"
                                        << QStringList {"-orvel-border-horizontal-spacing=2px",
                                               "-orvel-border-vertical-spacing=3px"};
    QTest::newRow("border-spacing bad second") << "border-spacing: 2px red" << QStringList();
    // The radii before the slash are horizontal and those after it vertical. "1px 2px" is dealt
    // out crosswise, so top left and bottom right get 1px and the other two corners 2px, and the
    // single 3px serves all four corners.
    QTest::newRow("border-radius") << "border-radius: 1px 2px / 3px"
                                   << QStringList {"border-top-left-radius=1px 3px", "border-top-right-radius=2px 3px",
                                          "border-bottom-right-radius=1px 3px", "border-bottom-left-radius=2px 3px"};
    QTest::newRow("border-radius leading slash") << "border-radius: / 3px" << QStringList();
    // The entries come in a fixed order with the colour last, wherever it stands in the text.
    // Parts that are not written get an initial value, which resets them.
    QTest::newRow("background one layer")
        << "background: url(a.png) no-repeat red"
        << QStringList {"background-image=url(\"a.png\")", "background-repeat=no-repeat",
               "background-attachment=initial*", "background-position-x=initial*", "background-position-y=initial*",
               "background-size=initial*", "background-origin=initial*", "background-clip=initial*",
               "background-color=red"};
    QTest::newRow("background position and size")
        << "background: top left / 10px 20px"
        << QStringList {"background-image=initial*", "background-repeat=initial*", "background-attachment=initial*",
               "background-position-x=0%", "background-position-y=0%", "background-size=10px 20px",
               "background-origin=initial*", "background-clip=initial*", "background-color=initial*"};
    // A single box keyword sets origin and clip alike, and neither of them is marked as filled in.
    QTest::newRow("background origin copies to clip")
        << "background: padding-box"
        << QStringList {"background-image=initial*", "background-repeat=initial*", "background-attachment=initial*",
               "background-position-x=initial*", "background-position-y=initial*", "background-size=initial*",
               "background-origin=padding-box", "background-clip=padding-box", "background-color=initial*"};
    // The colour belongs to the last layer, so one before a comma refuses the whole declaration.
    QTest::newRow("background colour before last layer") << "background: red, url(a.png)" << QStringList();
    // A size needs the slash in front of it, after a position. cover alone is therefore refused.
    QTest::newRow("background size without slash") << "background: cover" << QStringList();
    QTest::newRow("background junk") << "background: red foo" << QStringList();
    // Each layer adds one item to both axes, and an axis left out is centred at 50%. The lone 10px
    // is horizontal and top is vertical, which gives "10px, 50%" and "50%, 0%".
    QTest::newRow("background-position layers")
        << "background-position: 10px, top"
        << QStringList {"background-position-x=10px, 50%", "background-position-y=50%, 0%"};
    // With two layers each longhand holds a list with one item per layer. The list is not an
    // initial value itself, so no star appears though its items are filled in. The colour stands
    // once, for the whole background.
    QTest::newRow("background two layers")
        << "background: url(a.png), red"
        << QStringList {"background-image=url(\"a.png\"), initial", "background-repeat=initial, initial",
               "background-attachment=initial, initial", "background-position-x=initial, initial",
               "background-position-y=initial, initial", "background-size=initial, initial",
               "background-origin=initial, initial", "background-clip=initial, initial", "background-color=red"};
}

void TestCSSTextParser::shorthand()
{
    QFETCH(QString, declaration);
    QFETCH(QStringList, entries);
    Block b;
    const bool accepted = b.set(declaration);
    QCOMPARE(accepted, !entries.isEmpty());
    QStringList actual;
    // A refused declaration may leave the block without a list. The actual entries then stay
    // empty, as the row expects.
    if (const CSSPropertyList* values = b.block->values()) {
        for (CSSProperty* p : *values) {
            QString text = cssPropertyName(p->id()).string() + QLatin1Char('=') + p->value()->cssText().string();
            // There are two marks to look at: the property is implicit when a side was copied, and
            // the value is implicit when an initial one was filled in.
            if (p->isImplicit() || p->value()->isImplicitInitialValue())
                text += QLatin1Char('*');
            actual << text;
        }
    }
    QCOMPARE(actual, entries);
}

// The entry takes exactly one rule: two rules, garbage and an @media rule give none. An @import
// needs its semicolon here, while the @namespace row does without one.
void TestCSSTextParser::parseRuleEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty when no rule

    QTest::newRow("style rule") << "p { color: red }"
                                << "p{color}";
    QTest::newRow("import") << "@import 'a.css';"
                            << "@import a.css";
    QTest::newRow("import without ;") << "@import 'a.css'"
                                      << "";
    QTest::newRow("namespace") << "@namespace x url(http://x)"
                               << "@namespace http://x";
    QTest::newRow("two rules") << "p { } q { }"
                               << "";
    QTest::newRow("garbage") << "}{"
                             << "";
    QTest::newRow("media") << "@media print { p { } }"
                           << "";
}

void TestCSSTextParser::parseRuleEntry()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // The empty sheet gives the rule a parent to be parsed for. What counts is the rule returned,
    // not the contents of the sheet.
    Sheet s {QString()};
    CSSTextParser parser;
    CSSRuleImpl* rule = parser.parseRule(s.sheet, DOMString(text));
    QCOMPARE(rule ? summary(rule) : QString(), expected);
    // The returned rule is for the caller to release: the test takes a reference and gives it up
    // through releaseChild().
    if (rule) {
        rule->ref();
        StyleBaseImpl::releaseChild(rule);
    }
}

void TestCSSTextParser::parseValueKeepsImportant()
{
    Block b;
    b.set(QStringLiteral("margin-top: 5px !important"));
    CSSTextParser parser;
    // The important margin-top stays as it is against a write without priority, while the other
    // three sides are added from the same shorthand. The write still counts as accepted.
    QVERIFY(parser.parseValue(b.block, CSS_PROP_MARGIN, DOMString("1px 2px"), false));
    QCOMPARE(b.text(),
        QStringLiteral("margin-top: 5px !important; margin-right: 2px; margin-bottom: 1px; margin-left: 2px;"));
    // A refused value gives false and leaves the entries alone, as the checks that follow show.
    QVERIFY(!parser.parseValue(b.block, CSS_PROP_WIDTH, DOMString("red"), false));
    // An important write does replace the important entry. The old one is taken out and the new
    // one goes to the end, so the block now starts with margin-right.
    QVERIFY(parser.parseValue(b.block, CSS_PROP_MARGIN_TOP, DOMString("7px"), true));
    QVERIFY(b.text().startsWith(QLatin1String("margin-right")));
    QVERIFY(b.text().endsWith(QLatin1String("margin-top: 7px !important;")));
}

// Rows cover values that have a shorter way through the parser and values that don't. The expected
// text is fixed as well, so the two ways can't pass by agreeing on a wrong result.
void TestCSSTextParser::parseValueAgreesWithDeclarations_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<QString>("expected"); // the block's text after the value was set, empty when refused

    QTest::newRow("length") << "width"
                            << "12px" << true << "width: 12px;";
    // Names about as long as the text a lone token is read from by hand, on either side of it.
    for (int length : {50, 54, 55, 56, 62, 63, 70}) {
        // One f and length - 1 times the letter a, so the number in the row's name is the length
        // of the whole family name.
        const QString name = QStringLiteral("f") + QString(length - 1, QLatin1Char('a'));
        QTest::addRow("family name of %d", length)
            << "font-family" << name << true << QStringLiteral("font-family: %1;").arg(name);
    }
    QTest::newRow("blanks around") << "width"
                                   << "  \t12px \n"
                                   << true << "width: 12px;";
    QTest::newRow("fraction in em") << "width"
                                    << ".5em" << true << "width: 0.5em;";
    QTest::newRow("percentage") << "width"
                                << "50%" << true << "width: 50%;";
    QTest::newRow("zero without unit") << "width"
                                       << "0" << true << "width: 0px;";
    QTest::newRow("number without unit, strict") << "width"
                                                 << "10" << true << "";
    QTest::newRow("number without unit, quirks") << "width"
                                                 << "10" << false << "width: 10px;";
    QTest::newRow("negative length") << "margin-left"
                                     << "-3pt" << true << "margin-left: -3pt;";
    QTest::newRow("signed length") << "margin-left"
                                   << "+3pt" << true << "margin-left: 3pt;";
    QTest::newRow("negative width refused") << "width"
                                            << "-3px" << true << "";
    QTest::newRow("unknown unit") << "width"
                                  << "3qq" << true << "";
    QTest::newRow("integer") << "z-index"
                             << "7" << true << "z-index: 7;";
    QTest::newRow("keyword") << "display"
                             << "inline" << true << "display: inline;";
    QTest::newRow("keyword in capitals") << "display"
                                         << "INLINE-Block" << true << "display: inline-block;";
    // U+212A is the Kelvin sign, whose lower-case form is the ASCII letter k. The keyword is
    // folded by Unicode rules on this path, so the word ends as "inline-block".
    QTest::newRow("keyword folding into ASCII")
        << "display" << QString::fromUtf8("inline-bloc\u212A") << true << "display: inline-block;";
    QTest::newRow("keyword of another property") << "display"
                                                 << "red" << true << "";
    QTest::newRow("inherit") << "color"
                             << "inherit" << true << "color: inherit;";
    QTest::newRow("colour name") << "color"
                                 << "Red" << true << "color: red;";
    QTest::newRow("hex colour") << "color"
                                << "#0f0" << true << "color: rgb(0, 255, 0);";
    QTest::newRow("hex colour without #, quirks") << "color"
                                                  << "00ff00" << false << "color: rgb(0, 255, 0);";
    QTest::newRow("hex colour without #, strict") << "color"
                                                  << "00ff00" << true << "";
    QTest::newRow("string") << "font-family"
                            << "'Times New Roman'" << true << "font-family: 'Times New Roman';";
    QTest::newRow("url") << "background-image"
                         << "url(i.png)" << true << "background-image: url(\"i.png\");";
    QTest::newRow("function") << "color"
                              << "rgb(1, 2, 3)" << true << "color: rgb(1, 2, 3);";
    // Two terms give four entries in the block, so the value entry has to split shorthands just as
    // a declaration does.
    QTest::newRow("two terms") << "margin"
                               << "1px 2px" << true
                               << "margin-top: 1px; margin-right: 2px; margin-bottom: 1px; margin-left: 2px;";
    QTest::newRow("term and comma") << "width"
                                    << "1px," << true << "";
    QTest::newRow("comment after the term") << "width"
                                            << "1px/**/" << true << "width: 1px;";
    // The grammar's own reading, which the shorter way leaves to it: a stray brace ends the value.
    QTest::newRow("closing brace") << "width"
                                   << "1px}" << true << "width: 1px;";
    QTest::newRow("empty") << "width"
                           << "" << true << "";
    // Values of several terms, which a declaration reads whole and the value entry through the grammar.
    QTest::newRow("signed terms") << "margin"
                                  << "0 -1px +2px -3.5em" << true
                                  << "margin-top: 0px; margin-right: -1px; margin-bottom: 2px; margin-left: -3.5em;";
    // The number after the slash is the line height, and the comma belongs to the family list.
    // Parts that are not written, variant and weight, come out as normal.
    QTest::newRow("slash and commas") << "font"
                                      << "italic 12px/1.5 'A B', serif" << true
                                      << "font-family: 'A B', serif; font-style: italic; font-variant: normal; "
                                         "font-weight: normal; font-size: 12px; line-height: 1.5;";
    // The alpha of .5 is stored as 127 of 255 and is written back as 127 / 255, which is 0.498039.
    QTest::newRow("functions among terms")
        << "border"
        << "1px solid rgba(0, 0, 0, .5)" << true
        << "border-top-width: 1px; border-right-width: 1px; border-bottom-width: 1px; border-left-width: 1px; "
           "border-top-style: solid; border-right-style: solid; border-bottom-style: solid; border-left-style: solid; "
           "border-top-color: rgba(0, 0, 0, 0.498039); border-right-color: rgba(0, 0, 0, 0.498039); "
           "border-bottom-color: rgba(0, 0, 0, 0.498039); border-left-color: rgba(0, 0, 0, 0.498039);";
    // A sign has to touch its number. Standing apart it is an operator, which margin doesn't take.
    QTest::newRow("sign apart from its number") << "margin"
                                                << "1px - 2px" << true << "";
    QTest::newRow("operator at the end") << "font-family"
                                         << "a," << true << "";
    QTest::newRow("calc with blanks") << "width"
                                      << "calc(1px + 2px)" << true << "";
    // Lone names, numbers and hashes are read straight from the value's text; what they cannot hold
    // goes the scanner's way.
    QTest::newRow("six-digit hex colour") << "color"
                                          << " #00FF00 " << true << "color: rgb(0, 255, 0);";
    QTest::newRow("hash of four digits") << "color"
                                         << "#0f0f" << true << "";
    // Six characters long, but g is no hex digit, so the length of a hash alone must not decide
    // that it is a colour.
    QTest::newRow("hash name") << "color"
                               << "#abcdeg" << true << "";
    QTest::newRow("six-digit hex colour, quirks") << "color"
                                                  << "#ff00ff" << false << "color: rgb(255, 0, 255);";
    // There is no exponent form: the text is read as 1 with the unit e3px, which is unknown.
    QTest::newRow("exponent is a unit") << "width"
                                        << "1e3px" << true << "";
    QTest::newRow("unit in capitals") << "width"
                                      << "2PX" << true << "width: 2px;";
    // The number is cut to the largest 32-bit integer, 2147483647, and written with six digits.
    QTest::newRow("number above the integer range") << "width"
                                                    << "99999999999px" << true << "width: 2.14748e+09px;";
    // An escape is not resolved within a unit, so p\78 is not px, although 78 is the code of x. In
    // the keyword of the next row \62 does become the letter b.
    QTest::newRow("escaped unit is no unit") << "width"
                                             << "2p\\78" << true << "";
    QTest::newRow("escaped keyword") << "display"
                                     << "\\62lock" << true << "display: block;";
    QTest::newRow("non-ASCII after a keyword") << "display" << QString::fromUtf8("block\u00e9") << true << "";
    // A zero character ends the text, so the x behind it doesn't spoil the keyword.
    QTest::newRow("zero unit inside") << "display" << QStringLiteral("block") + QChar(0) + QStringLiteral("x") << true
                                      << "display: block;";
    // A point needs a digit after it, while ".5em" above shows that none is needed before it.
    QTest::newRow("fraction point at the end") << "width"
                                               << "2." << true << "";
    QTest::newRow("only blanks") << "width"
                                 << " \t " << true << "";
    QTest::newRow("keyword longer than the short way reads")
        << "font-family" << QStringLiteral("a").repeated(80) << true
        << QStringLiteral("font-family: %1;").arg(QStringLiteral("a").repeated(80));
    // The word has the shape of an :nth-child() argument. Read in that way or as a plain name, it
    // is no keyword of display.
    QTest::newRow("an+b form") << "display"
                               << "n-1" << true << "";
    QTest::newRow("number") << "line-height"
                            << "1.5" << true << "line-height: 1.5;";
}

// A value set through the value entry is stored as the same value in a declaration would be, for the
// values of one term that have a shorter way through the parser and for those that take the grammar.
void TestCSSTextParser::parseValueAgreesWithDeclarations()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    QFETCH(bool, strict);
    QFETCH(QString, expected);
    const QByteArray name = property.toLatin1();
    const int id = lookupCSSProperty(name.constData(), unsigned(name.size()));
    // Without this check a misspelt property would go on with id 0, and a row that expects a
    // refusal could pass for the wrong reason.
    QVERIFY(id);

    Block set(strict);
    CSSTextParser parser(strict);
    // The answer has to fit the expected text: false for an empty one, true otherwise.
    QCOMPARE(parser.parseValue(set.block, id, DOMString(value), false), !expected.isEmpty());
    QCOMPARE(set.text(), expected);

    // The second block gets the same value as the text of a declaration. The entries are compared
    // as well as the text, so that the two ways agree on what is stored.
    Block declared(strict);
    declared.add(property + QLatin1String(": ") + value);
    QCOMPARE(set.entries(), declared.entries());
}

// Each row is a value that is set before the probes to leave something behind: an open @media, a
// block or function without its end, surplus braces, or the other mode. Whether it is accepted
// doesn't matter.
void TestCSSTextParser::valuesInTurnAgreeWithNewParser_data()
{
    QTest::addColumn<QString>("before"); // a colour's value, set first
    QTest::addColumn<bool>("beforeStrict");

    QTest::newRow("media query inside") << "@media screen { x" << true;
    QTest::newRow("media query after the value") << "red } @media screen" << true;
    QTest::newRow("import after the value") << "red } @import 'a.css'" << true;
    QTest::newRow("block left open") << "{ width: 1px" << true;
    QTest::newRow("braces closed past the value") << "red } } {" << true;
    QTest::newRow("unterminated function") << "rgb(1, 2" << true;
    QTest::newRow("unterminated URL and string") << "url(x 'y" << true;
    QTest::newRow("marker alone") << "!important" << true;
    QTest::newRow("quirks value") << "f00" << false;
    QTest::newRow("strict value") << "#f00" << true;
}

// Blocks take values through one parser in turn: whatever a value leaves in it (a start condition, a
// block or function left open, the other mode) is nothing to the next, which reads as a new parser
// reads it.
void TestCSSTextParser::valuesInTurnAgreeWithNewParser()
{
    QFETCH(QString, before);
    QFETCH(bool, beforeStrict);
    // The probes include 12 for width and fff for color in quirks mode, so a mode left over from
    // the value before would change the outcome.
    struct Probe {
        int id;
        const char* value;
        bool strict;
    };
    const Probe probes[] = {
        {CSS_PROP_WIDTH, "12px", true},
        {CSS_PROP_WIDTH, "12", false},
        {CSS_PROP_WIDTH, "12", true},
        {CSS_PROP_COLOR, "#fff", true},
        {CSS_PROP_COLOR, "fff", false},
        {CSS_PROP_DISPLAY, "block", true},
        {CSS_PROP_MARGIN, "1px 2px", true},
        {CSS_PROP_FONT_FAMILY, "a b, 'c'", true},
        {CSS_PROP_BACKGROUND, "url(a.png) red", true},
        {CSS_PROP_BACKGROUND_POSITION, "left 10px", true},
        {CSS_PROP_COLOR, "rgb(1, 2, 3) !important", true},
        {CSS_PROP_BORDER, "1px solid #abc", true},
        {CSS_PROP_BACKGROUND, "#123 url(a.png)", true},
        {CSS_PROP_OUTLINE, "#123456 dotted", true},
    };
    for (const Probe& probe : probes) {
        // Set anew ahead of each probe, so that every one of them follows the disturbing value and
        // not just another probe. The result is not looked at.
        Block disturbed(beforeStrict);
        disturbed.block->setProperty(CSS_PROP_COLOR, DOMString(before), false);
        // This block goes the way the object model takes, the one that may share a parser. The
        // block named alone gets the same value from a parser made for it, and both have to hold
        // the same entries.
        Block inTurn(probe.strict);
        inTurn.block->setProperty(probe.id, DOMString(probe.value), false);
        Block alone(probe.strict);
        CSSTextParser parser(probe.strict);
        parser.parseValue(alone.block, probe.id, DOMString(probe.value), false);
        // Led by the probe, so that a failure names it.
        QCOMPARE(QStringList(QLatin1String(probe.value)) + inTurn.entries(),
            QStringList(QLatin1String(probe.value)) + alone.entries());
    }
}

// Some values depend on the mode, such as abc as a colour, 12 as a width and hand as a cursor.
// block for width is refused in both, so a refusal is repeated too.
void TestCSSTextParser::repeatedValuesAgreeWithTheirReading_data()
{
    QTest::addColumn<QString>("property");
    QTest::addColumn<QString>("value");

    QTest::newRow("keyword") << "display"
                             << "block";
    QTest::newRow("colour keyword") << "color"
                                    << "red";
    QTest::newRow("hash colour") << "color"
                                 << "#abc";
    QTest::newRow("hash colour without its hash") << "color"
                                                  << "abc";
    QTest::newRow("digits as a colour") << "color"
                                        << "123456";
    QTest::newRow("length") << "width"
                            << "12px";
    QTest::newRow("bare number") << "width"
                                 << "12";
    QTest::newRow("percentage") << "width"
                                << "50%";
    QTest::newRow("negative length") << "margin-left"
                                     << "-1.5em";
    QTest::newRow("number") << "line-height"
                            << "1.5";
    QTest::newRow("keyword of the wrong property") << "width"
                                                   << "block";
    QTest::newRow("family name") << "font-family"
                                 << "arial";
    QTest::newRow("shorthand of one keyword") << "border-style"
                                              << "dotted";
    QTest::newRow("keyword in capitals") << "display"
                                         << "BLOCK";
    QTest::newRow("blanks around") << "display"
                                   << " block ";
    QTest::newRow("quirky hand") << "cursor"
                                 << "hand";
}

// The same text set again, in either mode and either priority and in between the other ones, makes what
// reading it makes each time.
void TestCSSTextParser::repeatedValuesAgreeWithTheirReading()
{
    QFETCH(QString, property);
    QFETCH(QString, value);
    const QByteArray name = property.toLatin1();
    const int id = lookupCSSProperty(name.constData(), unsigned(name.size()));
    QVERIFY(id);
    // The first pass may fill what is remembered and the second may draw on it. Mode and priority
    // change between the writes, so a value kept for the wrong combination would come out in a
    // later turn.
    for (int pass = 0; pass < 2; ++pass) {
        for (const bool strict : {true, false}) {
            for (const bool important : {false, true}) {
                Block set(strict);
                const bool taken = set.block->setProperty(id, DOMString(value), important);
                // A parser that takes every token to the grammar keeps nothing and reuses nothing.
                Block read(strict);
                // The reference for the comparison: a new parser in each turn, with the shorter
                // ways switched off before the value is read.
                CSSTextParser parser(strict);
                parser.setGrammarOnly(true);
                QCOMPARE(taken, parser.parseValue(read.block, id, DOMString(value), important));
                QCOMPARE(set.text(), read.text());
                QCOMPARE(set.entries(), read.entries());
            }
        }
    }
    // A multi-length attribute's bare width is a relative one, though a script's is not.
    if (property == QLatin1String("width") && value == QLatin1String("12")) {
        // The same text for the same property is set as an attribute and as a script would set it,
        // by turns. Neither may get what was remembered for the other: the attribute's 12 stays a
        // relative width, the script's becomes 12px.
        for (int pass = 0; pass < 2; ++pass) {
            Block hint(false);
            hint.block->setPresentationalProperty(id, DOMString(value), false, true);
            QCOMPARE(static_cast<CSSPrimitiveValueImpl*>(hint.value(id))->primitiveType(),
                CSSPrimitiveValueImpl::CSS_HTML_RELATIVE);
            Block script(false);
            script.block->setProperty(id, DOMString(value), false);
            QCOMPARE(script.text(), QStringLiteral("width: 12px;"));
        }
    }
}

// A text set twice makes two values: a change through one of them is not seen through the other.
void TestCSSTextParser::repeatedValuesAreNewValues()
{
    Block first;
    Block second;
    // The second pass sets the same text again, when a value from the first pass may already be at
    // hand for it.
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(first.block->setProperty(CSS_PROP_DISPLAY, DOMString("inline"), false));
        QVERIFY(second.block->setProperty(CSS_PROP_DISPLAY, DOMString("inline"), false));
    }
    auto* changed = static_cast<CSSPrimitiveValueImpl*>(first.value(CSS_PROP_DISPLAY));
    // Both blocks hold the keyword inline, but in separate objects, which is what makes the change
    // below visible in one place alone.
    QVERIFY(changed != second.value(CSS_PROP_DISPLAY));
    int code = 0;
    // The value is changed in place through the object model and not by another write to the
    // block, so a shared object would carry the change along.
    changed->setStringValue(CSSPrimitiveValueImpl::CSS_IDENT, DOMString("none"), code);
    QCOMPARE(code, 0);
    QCOMPARE(first.text(), QStringLiteral("display: none;"));
    QCOMPARE(second.text(), QStringLiteral("display: inline;"));
    // A block made afterwards shows that the change has not reached what is remembered for the
    // text either.
    Block third;
    QVERIFY(third.block->setProperty(CSS_PROP_DISPLAY, DOMString("inline"), false));
    QCOMPARE(third.text(), QStringLiteral("display: inline;"));
}

// Hundreds of texts written in turn and then again, as a script that steps a length through its range does,
// with keywords of other properties in between: the values remembered for one text, property, mode or
// priority are never handed out for another.
void TestCSSTextParser::manyTextsInTurnAgreeWithTheirReading()
{
    // One write with all it depends on. The list is built first so that both passes run through
    // the same writes in the same order.
    struct Write {
        int id;
        QString value;
        bool strict;
        bool important;
    };
    QVector<Write> writes;
    // Four writes a step make 2800 in a pass. Widths repeat after 600 steps with another priority:
    // 0px is important at i = 0, but not at i = 600, since 600 mod 7 is 5.
    for (int i = 0; i < 700; ++i) {
        writes.append({CSS_PROP_WIDTH, QString::number(i % 600) + QStringLiteral("px"), i % 5 != 0, i % 7 == 0});
        // Bare numbers, which depend on the mode: 5 is refused for height in strict mode and is
        // 5px in quirks mode. Every third one is strict.
        writes.append({i % 2 ? CSS_PROP_HEIGHT : CSS_PROP_MARGIN_LEFT, QString::number(i % 300), i % 3 == 0, false});
        writes.append({CSS_PROP_DISPLAY, i % 2 ? QStringLiteral("block") : QStringLiteral("inline"), true, i % 4 == 0});
        // The number is written in hex, so the colour texts look like others' numbers. Steps 256
        // to 399 give three digits, 100 to 18f, the length of a short hex colour.
        writes.append({CSS_PROP_COLOR, QString::number(i % 400, 16), false, i % 2 == 0});
    }
    for (int pass = 0; pass < 2; ++pass) {
        // qAsConst keeps the loop from detaching the vector, which would copy the whole list.
        for (const Write& write : qAsConst(writes)) {
            Block set(write.strict);
            const bool taken = set.block->setProperty(write.id, DOMString(write.value), write.important);
            Block read(write.strict);
            CSSTextParser parser(write.strict);
            parser.setGrammarOnly(true);
            QCOMPARE(taken, parser.parseValue(read.block, write.id, DOMString(write.value), write.important));
            // The written text leads both lists, so the message of a failure shows which write it
            // was.
            QCOMPARE(QStringList(write.value) + set.entries(), QStringList(write.value) + read.entries());
            QCOMPARE(set.text(), read.text());
        }
    }
}

// One block written again and again, as a script's style is: each write leaves the entries, their order and
// their priorities as the reading of the same writes leaves them.
void TestCSSTextParser::rewritesOfOneBlockAgreeWithTheirReading()
{
    struct Write {
        int id;
        const char* value;
        bool important;
    };
    // The order matters, as each write meets what the ones before it left. An accepted write moves
    // its property to the end, and a write without priority does not replace an important entry.
    const Write writes[] = {
        {CSS_PROP_WIDTH, "10px", false},
        {CSS_PROP_COLOR, "red", false},
        {CSS_PROP_WIDTH, "10px", false}, // the same text again: width goes after color
        {CSS_PROP_DISPLAY, "block", true},
        {CSS_PROP_DISPLAY, "inline", false}, // refused: the important one stays
        {CSS_PROP_DISPLAY, "inline", true},
        {CSS_PROP_WIDTH, "20px", true},
        {CSS_PROP_WIDTH, "10px", false}, // refused
        {CSS_PROP_COLOR, "blue", false},
        {CSS_PROP_COLOR, "#abc", false},
        {CSS_PROP_WIDTH, "50%", true},
        {CSS_PROP_DISPLAY, "block", true},
        {CSS_PROP_COLOR, "red", true},
        {CSS_PROP_COLOR, "blue", false}, // refused
        {CSS_PROP_LINE_HEIGHT, "1.5", false},
        {CSS_PROP_LINE_HEIGHT, "2", false},
    };
    for (int pass = 0; pass < 2; ++pass) {
        // Both blocks live through the whole list of writes, unlike in the tests above, which
        // start from an empty block each time.
        Block set;
        Block read;
        CSSTextParser parser(true);
        parser.setGrammarOnly(true);
        for (const Write& write : writes) {
            const QString step = QString::number(write.id) + QLatin1Char(' ') + QLatin1String(write.value);
            // The answers are compared with each other and not with a fixed value, also for the
            // writes the important entries stand against.
            QCOMPARE(set.block->setProperty(write.id, DOMString(write.value), write.important),
                parser.parseValue(read.block, write.id, DOMString(write.value), write.important));
            QCOMPARE(QStringList(step) + set.entries(), QStringList(step) + read.entries());
            QCOMPARE(set.text(), read.text());
            // The priorities are asked for after every write, also for properties not set yet, on
            // which both blocks have to agree too.
            for (const int id : {CSS_PROP_WIDTH, CSS_PROP_COLOR, CSS_PROP_DISPLAY, CSS_PROP_LINE_HEIGHT})
                QCOMPARE(set.block->getPropertyPriority(id), read.block->getPropertyPriority(id));
        }
    }
}

// A value the object model handed out is the holder's: a later write of the property makes a value of its
// own, and the one held keeps its text.
void TestCSSTextParser::heldValueKeepsItsTextWhenRewritten()
{
    Block block;
    for (int pass = 0; pass < 2; ++pass) {
        QVERIFY(block.block->setProperty(CSS_PROP_WIDTH, DOMString("10px"), false));
        CSSValueImpl* held = block.value(CSS_PROP_WIDTH);
        // The reference keeps the value alive when the block replaces it by the next write.
        held->ref();
        QVERIFY(block.block->setProperty(CSS_PROP_WIDTH, DOMString("20px"), false));
        // The held value still has its old text while the block shows the new one, so the write
        // has not changed the object in place.
        QCOMPARE(held->cssText().string(), QStringLiteral("10px"));
        QCOMPARE(block.text(), QStringLiteral("width: 20px;"));
        // The old value is still referenced at this point. After a release its address could be
        // given to another value, and the comparison would mean nothing.
        QVERIFY(block.value(CSS_PROP_WIDTH) != held);
        held->deref();
    }
}

// A style rule's declaration block, which the parser may read in one step, keeps what the grammar's
// declaration rules make of the same declarations, which they read when an empty one comes first.
void TestCSSTextParser::ruleBlockAgreesWithDeclarationList_data()
{
    QTest::addColumn<QString>("declarations");
    QTest::addColumn<QString>("expected"); // the rule's block as text

    // A sign that touches its number belongs to the term, so the four terms become the four sides,
    // with +3px written back as 3px.
    QTest::newRow("plain terms") << "color: red; margin: 0 1px -2px +3px"
                                 << "color: red; margin-top: 0px; margin-right: 1px; margin-bottom: -2px; "
                                    "margin-left: 3px;";
    QTest::newRow("important and blanks") << "color : red ! important ;width:1px!important"
                                          << "color: red !important; width: 1px !important;";
    QTest::newRow("closing semicolon") << "width: 1px; height: 2px; "
                                       << "width: 1px; height: 2px;";
    QTest::newRow("unknown property") << "foo: bar; width: 1px"
                                      << "width: 1px;";
    QTest::newRow("refused value") << "width: red; height: 2px"
                                   << "height: 2px;";
    // Declarations read from text keep both entries, one after the other. This differs from a
    // write through setProperty(), which replaces the earlier one.
    QTest::newRow("repeated property") << "width: 1px; width: 2px"
                                       << "width: 1px; width: 2px;";
    QTest::newRow("double semicolon") << "width: 1px;; height: 2px"
                                      << "width: 1px; height: 2px;";
    // Text after the priority makes the whole declaration invalid. It may not be kept without its
    // priority.
    QTest::newRow("garbage after important") << "width: 1px !important x; height: 2px"
                                             << "height: 2px;";
    // calc() is refused as a width and goes with its declaration. The block must go on with
    // height, whichever way it is read.
    QTest::newRow("value left to the grammar") << "width: calc(1px + 2px); height: 2px"
                                               << "height: 2px;";
    QTest::newRow("unclosed function") << "color: rgb(1, 2; width: 0"
                                       << "width: 0px;";
    // A second colon refuses the value and doesn't start a new declaration, so reading goes on
    // after the semicolon.
    QTest::newRow("colon in the value") << "width: 1px: 2px; height: 0"
                                        << "height: 0px;";
    QTest::newRow("block in the value") << "color: red { x } ; width: 0"
                                        << "width: 0px;";
    QTest::newRow("missing value") << "width: ; height: 0"
                                   << "height: 0px;";
    QTest::newRow("missing colon") << "width 1px; height: 0"
                                   << "height: 0px;";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("only semicolons") << ";;"
                                     << "";
    QString nested = QStringLiteral("1px");
    // Wraps the value forty times, which gives f(f(...1px...)). The value is refused, but the
    // declaration after it has to be read as usual.
    for (int i = 0; i < 40; ++i)
        nested = QStringLiteral("f(%1)").arg(nested);
    QTest::newRow("deeply nested functions") << QStringLiteral("width: %1; height: 0").arg(nested) << "height: 0px;";
    QStringList families;
    for (int i = 0; i < 100; ++i)
        families << QStringLiteral("f%1").arg(i);
    // A hundred names from f0 to f99 make one long valid value, which must not be cut or refused
    // for its length.
    QTest::newRow("long value") << QStringLiteral("font-family: %1").arg(families.join(QLatin1String(", ")))
                                << QStringLiteral("font-family: %1;").arg(families.join(QLatin1String(", ")));
    // About 24000 characters in one block. The 2000 equal declarations stay as 2000 entries, as
    // the repeated property above shows on a small scale.
    QTest::newRow("long block") << QStringLiteral("width: 1px; ").repeated(2000) + QStringLiteral("height: 2px")
                                << QStringLiteral("width: 1px; ").repeated(2000) + QStringLiteral("height: 2px;");
}

void TestCSSTextParser::ruleBlockAgreesWithDeclarationList()
{
    QFETCH(QString, declarations);
    QFETCH(QString, expected);
    // The q rule behind the block shows that its end was found in the right place: a wrong end
    // would take q along or leave text in front of it.
    Sheet s(QStringLiteral("p { ") + declarations + QStringLiteral(" } q { color: red }"));
    QCOMPARE(s.sheet->length(), 2u);
    QCOMPARE(s.rule(0)->type(), CSSRuleImpl::STYLE_RULE);
    const QString text = static_cast<CSSStyleRuleImpl*>(s.rule(0))->declaration()->cssText().string();
    // The text is trimmed for the comparison with the row. The comparisons between two readings
    // below take it as it is, so there even a blank counts.
    QCOMPARE(text.trimmed(), expected);
    QCOMPARE(static_cast<CSSStyleRuleImpl*>(s.rule(1))->declaration()->cssText().string().trimmed(),
        QStringLiteral("color: red;"));

    // The empty declaration at the start sends the whole block through the grammar, and the text
    // has to come out the same.
    Sheet grammar(QStringLiteral("p { ; ") + declarations + QStringLiteral(" }"));
    QCOMPARE(grammar.sheet->length(), 1u);
    QCOMPARE(static_cast<CSSStyleRuleImpl*>(grammar.rule(0))->declaration()->cssText().string(), text);

    // A rule that follows another may be read whole, its selectors and block in one step.
    Sheet following(QStringLiteral("q { }\np { ") + declarations + QStringLiteral(" }\nr { width: 0 }"));
    // Here p is neither first nor last, and the rule after it is checked too, since a block ended
    // too early or too late would damage r.
    QCOMPARE(following.sheet->length(), 3u);
    QCOMPARE(static_cast<CSSStyleRuleImpl*>(following.rule(1))->declaration()->cssText().string(), text);
    QCOMPARE(static_cast<CSSStyleRuleImpl*>(following.rule(2))->declaration()->cssText().string().trimmed(),
        QStringLiteral("width: 0px;"));
}

// The selectors of a style rule that follows another, which the parser may read in one step, are the
// ones the same rule has first in a sheet, where the grammar reads them.
void TestCSSTextParser::followingRuleKeepsSelectors_data()
{
    QTest::addColumn<QString>("selectors");
    QTest::addColumn<QString>("expected"); // the rules the sheet keeps, in short

    QTest::newRow("compound") << "a.b#c:hover::before"
                              << "a.b#c:hover::before{color}";
    QTest::newRow("combinators") << "a > b + c ~ d e"
                                 << "a > b + c ~ d e{color}";
    QTest::newRow("combinators without blanks") << "a>b+c~d"
                                                << "a > b + c ~ d{color}";
    // The blank between the two comments makes this a descendant selector. Comments alone would
    // not separate the names.
    QTest::newRow("descendant after a comment") << "a/**/ /**/b"
                                                << "a b{color}";
    // The star is written when it stands alone and left out when a class follows it directly, so
    // *.x becomes .x.
    QTest::newRow("universal and pseudo alone") << "* :first-child , *.x"
                                                << "* :first-child, .x{color}";
    QTest::newRow("group") << "a,b , c"
                           << "a, b, c{color}";
    QTest::newRow("unknown pseudo-class drops the group") << "a, b:nosuch, c"
                                                          << "";
    QTest::newRow("unknown pseudo-element") << "a::nosuch"
                                            << "";
    // The prefix is not part of the written text: both *|a and |b come back as the bare name, and
    // so does the attribute [n|x] further down.
    QTest::newRow("namespace prefix") << "*|a, |b"
                                      << "a, b{color}";
    QTest::newRow("attribute") << "a[x=y] b"
                               << "a[x=\"y\"] b{color}";
    QTest::newRow("negation") << "a:not(.b) c"
                              << "a:not(.b) c{color}";
    QTest::newRow("attribute set") << "a[x]"
                                   << "a[x]{color}";
    QTest::newRow("attribute operators") << "[a~=b][c|=d][e^=f][g$=h][i*=j]"
                                         << "[a~=\"b\"][c|=\"d\"][e^=\"f\"][g$=\"h\"][i*=\"j\"]{color}";
    QTest::newRow("attribute blanks and string") << "[ x = 'y z' ]"
                                                 << "[x=\"y z\"]{color}";
    // The blank counts: this is an element with the attribute inside an a. Without the blank it
    // would be the a itself.
    QTest::newRow("attribute after a blank") << "a [x]"
                                             << "a [x]{color}";
    QTest::newRow("attribute with a namespace") << "[n|x]"
                                                << "[x]{color}";
    // The value in an attribute selector has to be a name or a string, so a bare number drops the
    // rule.
    QTest::newRow("attribute number") << "[x=1]"
                                      << "";
    QTest::newRow("attribute without a value") << "[x=]"
                                               << "";
    // The open bracket costs this rule with its block, but not the next one. The test checks that
    // with a q rule after it.
    QTest::newRow("attribute unclosed") << "[x=y"
                                        << "";
    QTest::newRow("negation of an element") << "a:not(b)"
                                            << "a:not(b){color}";
    QTest::newRow("negation of any element") << ":not(*)"
                                             << ":not(*){color}";
    QTest::newRow("negation of an id") << "p:not(#i)"
                                       << "p:not(#i){color}";
    QTest::newRow("negation of an attribute") << ":not([x=y])"
                                              << ":not([x=\"y\"]){color}";
    QTest::newRow("negation of a pseudo-class") << "a:not(:hover)"
                                                << "a:not(:hover){color}";
    QTest::newRow("negation of a pseudo-element") << ":not(::before)"
                                                  << ":not(::before){color}";
    QTest::newRow("negation with blanks") << "a:not( .b ) c"
                                          << "a:not(.b) c{color}";
    // A negation may hold another one, but not a compound such as a.b, which drops the rule below.
    QTest::newRow("negation in a negation") << ":not(:not(a))"
                                            << ":not(:not(a)){color}";
    QTest::newRow("negation of a namespace") << ":not(n|a)"
                                             << ":not(a){color}";
    QTest::newRow("negation of a compound") << ":not(a.b)"
                                            << "";
    QTest::newRow("negation unclosed") << "a:not(b"
                                       << "";
    QTest::newRow("nth") << "li:nth-child(2n+1)"
                         << "li:nth-child(2n+1){color}";
    QTest::newRow("combinator at the end") << "a >"
                                           << "";
    // Two combinators with nothing between them have no meaning, and neither has a group with an
    // empty place in it, two rows down.
    QTest::newRow("two combinators") << "a > > b"
                                     << "";
    QTest::newRow("empty selector in the group") << "a, , b"
                                                 << "";
    QTest::newRow("dot without a name") << "a. b"
                                        << "";
    QTest::newRow("colon without a name") << "a: b"
                                          << "";
    // 2001 selectors in one group, far more than a fixed small buffer would hold. They have to
    // come out complete and in order.
    QTest::newRow("long group") << QStringLiteral("a, ").repeated(2000) + QStringLiteral("b")
                                << QStringLiteral("a, ").repeated(2000) + QStringLiteral("b{color}");
}

void TestCSSTextParser::followingRuleKeepsSelectors()
{
    QFETCH(QString, selectors);
    QFETCH(QString, expected);
    const QString rule = selectors + QStringLiteral(" { color: red }");
    // Placed first in its sheet, the rule is read by the grammar. The sheets below put the same
    // rule in four other places, each with a different neighbour, and expect the same short form.
    Sheet first(rule);
    QCOMPARE(sheetSummary(first), expected);

    // The text brings its own blank, so the pieces below can be joined without one: "p{}" + "
    // a[x]{color}" + " q{}". For a dropped rule it is empty, and no double blank is left.
    const QString after = expected.isEmpty() ? QString() : QLatin1Char(' ') + expected;
    Sheet following(QStringLiteral("p { }\n") + rule + QStringLiteral(" q { }"));
    QCOMPARE(sheetSummary(following), QStringLiteral("p{}") + after + QStringLiteral(" q{}"));
    // The same row of rules inside a block, where the brace after q has to close the @media rule
    // and not one of its rules.
    Sheet inMedia(QStringLiteral("@media print { p { } ") + rule + QStringLiteral(" q { } }"));
    QCOMPARE(sheetSummary(inMedia), QStringLiteral("@media print[p{}") + after + QStringLiteral(" q{}]"));
    Sheet firstInMedia(QStringLiteral("@media print {") + rule + QStringLiteral(" q { } }"));
    // With the tested rule first in the block the blank has to come after it and not before, hence
    // the separate case for a dropped rule.
    QCOMPARE(sheetSummary(firstInMedia),
        QStringLiteral("@media print[") + (expected.isEmpty() ? QString() : expected + QLatin1Char(' '))
            + QStringLiteral("q{}]"));
    // The brace that ends the @media block comes right before the tested rule, which must not be
    // taken for a part of it.
    Sheet afterMedia(QStringLiteral("@media print { p { } }\n") + rule + QStringLiteral(" q { }"));
    QCOMPARE(sheetSummary(afterMedia), QStringLiteral("@media print[p{}]") + after + QStringLiteral(" q{}"));
}

namespace {

// The text of every rule of the sheet `text` makes, with what the parser reads ahead of the grammar or
// with the grammar alone.
QStringList ruleTexts(const QString& text, bool grammarOnly)
{
    auto* sheet = new CSSStyleSheetImpl(static_cast<StyleBaseImpl*>(nullptr));
    sheet->ref();
    CSSTextParser parser(true);
    parser.setGrammarOnly(grammarOnly);
    parser.parseSheet(sheet, DOMString(text));
    QStringList texts;
    for (unsigned i = 0; i < sheet->length(); ++i)
        texts << static_cast<CSSRuleImpl*>(sheet->item(i))->cssText().string();
    // The texts are copied out before the reference is given up, since the rules may go with the
    // sheet.
    sheet->deref();
    return texts;
}

} // namespace

void TestCSSTextParser::rulesReadInARowAgreeWithTheGrammar_data()
{
    QTest::addColumn<QString>("text");

    // Style rules read whole one after the other go to the grammar together; a rule that is not read
    // whole ends the row, and the rules after it make a row of their own.
    QTest::newRow("one row") << "a{b:c} d e{f:1px} g>h{}";
    QTest::newRow("a value left to the grammar") << "a{} b{c:1px} d{width:calc(1px + 2px)} e{} f{}";
    // The rule with the unknown pseudo-class ends one row, and the rules after it start another.
    // The dropped rules must leave the order of the others alone.
    QTest::newRow("an invalid selector in a row") << "a{} b{} :nosuch{c:d} e{} f{} :nosuch{} g{}";
    QTest::newRow("a block left to the grammar") << "a{} b{} c{;d:e} f{} g{}";
    // A row has to end with the @media block, so that f and g do not end up inside it.
    QTest::newRow("in a media block") << "@media print{a{} b{} c{d:e} h{;} i{} j{}} f{} g{}";
    QTest::newRow("SGML comments between rules") << "a{} b{} <!-- c{} --> d{} e{}";
    QTest::newRow("at-rules between rows") << "a{} b{} @media print{c{} k{}} d{} @font-face{src:url(x)} e{} f{}";
    QTest::newRow("up to the end") << "a{} b{} c{}";
    // The last rule is cut off by the end of the text, so the row before it must be handed over
    // with the open block still to be read.
    QTest::newRow("an open block at the end") << "a{} b{} c{d:e";
}

void TestCSSTextParser::rulesReadInARowAgreeWithTheGrammar()
{
    QFETCH(QString, text);
    const QStringList grammar = ruleTexts(text, true);
    // Two empty lists would be equal as well, so a reading that lost everything is ruled out
    // first.
    QVERIFY(!grammar.isEmpty());
    QCOMPARE(ruleTexts(text, false), grammar);
}

// Every sheet installed on the machine reads to the same rules with the values, blocks, selectors and
// rules read ahead of the grammar as with the grammar alone.
void TestCSSTextParser::readingAheadAgreesOnInstalledSheets()
{
    const auto parse = ruleTexts;
    // The texts come from the machine and not from this source, so the amount that is compared
    // differs from one machine to another.
    const QStringList paths = installedSheetPaths();
    // Without sheets the loop would compare nothing and pass, so the test reports itself as
    // skipped.
    if (paths.isEmpty())
        QSKIP("no installed style sheets: install the packages of scripts/test-data-packages.txt");
    for (const QString& path : paths) {
        const QString text = installedSheetText(path);
        const QStringList readAhead = parse(text, false);
        const QStringList grammar = parse(text, true);
        // The sizes are compared first because the loop below takes both lists at the same index.
        QVERIFY2(readAhead.size() == grammar.size(), qPrintable(path));
        // Comparing rule by rule lets the message name the sheet and the rule, and not just say
        // that a whole sheet differs.
        for (int i = 0; i < readAhead.size(); ++i)
            QVERIFY2(readAhead.at(i) == grammar.at(i), qPrintable(path + QLatin1String(": ") + grammar.at(i)));
    }
}

void TestCSSTextParser::parseMediaQuery()
{
    // One list serves for all the calls. The entry adds to it and doesn't clear it, which the
    // lengths below show.
    MediaListImpl list(nullptr, false);
    CSSTextParser parser;
    // No text is accepted and adds no query, while broken text gives false.
    QVERIFY(parser.parseMediaQuery(&list, DOMString()));
    QCOMPARE(list.length(), 0u);
    // Media type and feature name are stored in lower case, so Screen is compared as screen and
    // MIN-WIDTH as min-width.
    QVERIFY(parser.parseMediaQuery(&list, DOMString("only Screen and (MIN-WIDTH: 100px)")));
    QCOMPARE(list.length(), 1u);
    const orvel::MediaCondition* query = list.queries().at(0);
    QCOMPARE(query->restrictor(), orvel::MediaCondition::Only);
    QCOMPARE(query->mediaType().string(), QStringLiteral("screen"));
    QCOMPARE(query->tests().size(), 1);
    QCOMPARE(query->tests().at(0)->feature().string(), QStringLiteral("min-width"));
    // A query that starts with a feature has no type and gets "all". It is the second in the list,
    // hence the index 1.
    QVERIFY(parser.parseMediaQuery(&list, DOMString("(color)")));
    QCOMPARE(list.queries().at(1)->mediaType().string(), QStringLiteral("all"));
    QVERIFY(!parser.parseMediaQuery(&list, DOMString("screen and")));
    QVERIFY(!parser.parseMediaQuery(&list, DOMString("!")));
    // The two refused texts have added nothing: the list still holds the two queries from before.
    QCOMPARE(list.length(), 2u);
}

// The count is the number of selectors in the group. It is 0 when one of them is unknown or
// broken, since the group is refused as a whole.
void TestCSSTextParser::parseSelectorEntry_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("chains");

    QTest::newRow("known pseudo") << "p:hover" << 1;
    QTest::newRow("unknown pseudo element") << "p:hover, a::foo" << 0;
    QTest::newRow("unknown pseudo class") << "div:nosuch" << 0;
    QTest::newRow("namespace prefix without sheet") << "svg|rect" << 1;
    QTest::newRow("two") << "a, b > c" << 2;
    QTest::newRow("broken") << "a, ) b" << 0;
}

void TestCSSTextParser::parseSelectorEntry()
{
    QFETCH(QString, text);
    QFETCH(int, chains);
    CSSTextParser parser;
    const QList<ParsedSelector*> list = parser.parseSelector(nullptr, DOMString(text));
    QCOMPARE(list.size(), chains);
    // Without a sheet there is nothing to look the prefix up in, and svg|rect is taken to match
    // the name in whichever namespace.
    if (text == QLatin1String("svg|rect"))
        QCOMPARE(list.at(0)->tagNamespaceId(), quint16(ParsedSelector::anyName));
    // The list holds plain pointers that belong to the caller, so they are deleted here.
    qDeleteAll(list);
}

namespace {

// A document that is only a pointer: the selector entry hands it to the services and never
// looks inside it.
class ModeServices : public CSSOMServices {
public:
    bool quirks = false;
    bool isHTMLDocument(DocumentImpl*) override { return true; }
    bool inQuirksMode(DocumentImpl*) override { return quirks; }
};

} // namespace

// The values are the names of the id and the class, joined by a blank: lower-cased in quirks mode,
// left as written in strict mode.
void TestCSSTextParser::quirksCaseFolding_data()
{
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("values");

    QTest::newRow("quirks") << true << "foo bar";
    QTest::newRow("strict") << false << "Foo Bar";
}

void TestCSSTextParser::quirksCaseFolding()
{
    QFETCH(bool, quirks);
    QFETCH(QString, values);
    ModeServices services;
    services.quirks = quirks;
    // The services are set for the whole program and not for one parser, and they point to an
    // object on this function's stack.
    setCSSOMServices(&services);
    // Just some aligned memory with an address. It has to be non-null to count as a document, and
    // nothing may be read through it.
    alignas(8) static char documentStandIn[8];
    CSSTextParser parser;
    const QList<ParsedSelector*> list
        = parser.parseSelector(reinterpret_cast<DocumentImpl*>(documentStandIn), DOMString("P#Foo, .Bar"));
    // Taken back before the first comparison, because a failing QCOMPARE leaves the function at
    // once and would leave a pointer to a services object that is gone.
    setCSSOMServices(nullptr);
    QCOMPARE(list.size(), 2);
    QCOMPARE(list.at(0)->value().string() + QLatin1Char(' ') + list.at(1)->value().string(), values);
    // The tag is looked up lower-cased in an HTML document, whatever the mode.
    QCOMPARE(nameTable(NameTableKind::LocalName)->nameOf(list.at(0)->tagLocalId()).string(), QStringLiteral("p"));
    qDeleteAll(list);
}

void TestCSSTextParser::fontFaceDeclaration()
{
    // The src entries are held back, only the last is kept and goes last. Font-weight alone is
    // turned into a one-item list.
    Sheet s(QStringLiteral("@font-face { font-weight: bold; font-style: italic; width: 0 }"));
    QCOMPARE(s.sheet->length(), 1u);
    auto* rule = static_cast<CSSFontFaceRuleImpl*>(s.rule(0));
    const CSSPropertyList* values = rule->declaration()->values();
    // All three declarations are kept, width among them, though it does not describe a font. No
    // src is given in this text.
    QCOMPARE(values->size(), 3);
    // The entries are expected in the order of the text: weight and style as lists, each of them
    // written with one keyword, and width as a plain value.
    QVERIFY(values->at(0)->value()->isValueList());
    QVERIFY(values->at(1)->value()->isValueList());
    QVERIFY(values->at(2)->value()->isPrimitiveValue());
}

void TestCSSTextParser::objectModelGoesThroughParser()
{
    Sheet s(QStringLiteral("p { color: red }"));
    int code = 0;
    // The rule goes in at index 1, behind p, and the index comes back as the result. code is 0
    // when the insertion worked.
    QCOMPARE(s.sheet->insertRule(DOMString("q { width: 0 }"), 1, code), 1u);
    QCOMPARE(code, 0);
    // The text is not a rule. The call reports it through code, and the sheet summed up below
    // still has its two rules.
    s.sheet->insertRule(DOMString("q }"), 0, code);
    QCOMPARE(code, int(CSSStyleSheetImpl::SyntaxError));
    QCOMPARE(sheetSummary(s), QStringLiteral("p{color} q{width}"));

    auto* style = static_cast<CSSStyleRuleImpl*>(s.rule(0));
    // The new text replaces the whole block: color is gone, margin brings its four sides and the
    // unknown property is left out, which makes 4.
    style->declaration()->setCssText(DOMString("margin: 1px; bogus: 1"));
    QCOMPARE(style->declaration()->length(), 4ul);
    // A short hex colour is taken and one with four digits refused, so a write to the block
    // follows the same rules as the text of a sheet.
    QVERIFY(style->declaration()->setProperty(CSS_PROP_COLOR, DOMString("#fff"), false));
    QVERIFY(!style->declaration()->setProperty(CSS_PROP_COLOR, DOMString("#ffff"), false));

    MediaListImpl list(nullptr, false);
    list.setMediaText(DOMString("screen, print and (color)"), code);
    QCOMPARE(code, 0);
    QCOMPARE(list.length(), 2u);
}

// The unit columns hold raw numbers. Unit 1 goes with the bare numbers of these rows, and a zero
// accepted as a length changes from 1 to 7. In the refused rows the unit is expected to stay as it
// was.
void TestCSSTextParser::validUnit_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("unit");
    QTest::addColumn<bool>("isInt");
    QTest::addColumn<int>("allowed");
    QTest::addColumn<bool>("strict");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("unitAfter"); // -1: not looked at

    const int length = CSSTextParser::FLength;
    QTest::newRow("zero is a length") << 0.0 << 1 << true << length << true << true << 7;
    QTest::newRow("bare number is no length when strict") << 5.0 << 1 << true << length << true << false << 1;
    QTest::newRow("bare number is a length in quirks") << 5.0 << 1 << true << length << false << true << -1;
    // Number and integer are separate kinds: 0.5 is refused as the one and accepted as the other,
    // decided by isInt.
    QTest::newRow("fraction is no integer") << 0.5 << 1 << false << int(CSSTextParser::FInteger) << true << false << 1;
    QTest::newRow("fraction is a number") << 0.5 << 1 << false << int(CSSTextParser::FNumber) << true << true << 1;
    // The unit fits a length here. The sign alone refuses it, because the non-negative flag is
    // added to the kinds allowed.
    QTest::newRow("negative refused where non-negative")
        << -1.0 << 7 << true << int(CSSTextParser::FLength | CSSTextParser::FNonNeg) << true << false << 7;
    QTest::newRow("angle outside the known kinds") << 1.0 << 13 << true << 0xFFF << true << false << 13;
    QTest::newRow("time") << 1.0 << 17 << true << int(CSSTextParser::FTime) << true << true << 17;
}

void TestCSSTextParser::validUnit()
{
    QFETCH(double, number);
    QFETCH(int, unit);
    QFETCH(bool, isInt);
    QFETCH(int, allowed);
    QFETCH(bool, strict);
    QFETCH(bool, valid);
    QFETCH(int, unitAfter);
    // The value is filled in by hand, as the parser would hand it over. The id of 0 says that it
    // is no keyword.
    CSSParserValue v;
    v.id = 0;
    v.isInt = isInt;
    v.number = number;
    v.unit = unit;
    // The check can change the unit of the value it is given, so v is looked at again after the
    // call. A row with -1 leaves that out.
    QCOMPARE(CSSTextParser::validUnit(&v, allowed, strict), valid);
    if (unitAfter >= 0)
        QCOMPARE(int(v.unit), unitAfter);
}

void TestCSSTextParser::cleanURLText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("clean");

    // Blanks outside go first, then url( and its parenthesis, then the blanks inside and the pair
    // of quotes. The blank within the name stays.
    QTest::newRow("url quoted") << "  url( 'a b.png' ) "
                                << "a b.png";
    // A control character is taken out even in the middle of the text, so x, tab and y give "xy".
    QTest::newRow("controls") << " x\ty "
                              << "xy";
    QTest::newRow("upper url") << "URL(\"x\")"
                               << "x";
    // Quotes come off as a matching pair. A single quote at one end and a double one at the other
    // both stay.
    QTest::newRow("mismatched quotes") << "'x\""
                                       << "'x\"";
    QTest::newRow("plain") << "a.png"
                           << "a.png";
}

void TestCSSTextParser::cleanURLText()
{
    QFETCH(QString, text);
    QFETCH(QString, clean);
    // The DOM:: is needed because this slot has the same name as the function and would be found
    // first within the class.
    QCOMPARE(DOM::cleanURLText(DOMString(text)).string(), clean);
    // No text gives no text back. The check doesn't depend on the row and simply runs along with
    // each of them.
    QVERIFY(DOM::cleanURLText(DOMString()).isNull());
}

// No GUI application is started, so the tests also run where there is no display.
QTEST_GUILESS_MAIN(TestCSSTextParser)
#include "tst_css_parser.moc"
