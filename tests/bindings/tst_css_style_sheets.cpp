/*
 * Checks how scripts see style sheets and the objects reached from them: a document's sheet list,
 * rule lists, single rules and media lists. Most rows run through runOnSheet(), which exposes a
 * sheet without a document as "s". The sheet list test needs a parsed page, and two tests put
 * rules into a sheet by hand to reach further rule classes. Expected values are texts built by the
 * scripts, often with join(), which writes null and undefined as blanks. Globals are set to null
 * at the end of each test so that the wrappers let go before the sheets or the page do.
 */
#include "binding_test_support.h"
#include "css_binding_fixture.h"

#include "bindings/css_style_sheets.h"
#include "bindings/dom_node.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"
#include "platform/sarv/heap.h"

#include <QtTest>

using namespace Sarv;

// Style sheets, a document's sheet list, media lists, rule lists and rules as scripts see them.
class CSSStyleSheetsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void styleSheetList_data();
    void styleSheetList();
    void rules_data();
    void rules();
    void mediaList_data();
    void mediaList();
    void charsetRules();
    void otherRuleKinds();

private:
    // Sets up a new sheet for each call, so rows may insert and delete rules freely without
    // affecting one another.
    QString runOnSheet(const QString& sheetText, const QString& code);

    std::unique_ptr<ScriptFrame> m_script;
};

namespace {

// Three top-level rules: a at index 0, b at 1 and the print media rule at 2, which holds one rule
// for i. The counts and indices in the rows below rest on this layout.
const char* const s_sheet = "a { color: red } b { color: blue } @media print { i { color: green } }";

} // namespace

void CSSStyleSheetsTest::init()
{
    m_script = std::make_unique<ScriptFrame>();
    EntryScope scope;
    ExecState* exec = m_script->exec();
    // The rows use these two names with instanceof and for constants, so they are set once for
    // each frame, before any row code runs.
    m_script->setGlobal("StyleSheet", JSValue(DOMStyleSheetPseudoCtor::self(exec)));
    m_script->setGlobal("CSSRule", JSValue(CSSRuleConstructor::self(exec)));
}

void CSSStyleSheetsTest::cleanup()
{
    m_script.reset();
    collectAll();
}

// Runs code with a free strict sheet of the text as "s".
QString CSSStyleSheetsTest::runOnSheet(const QString& sheetText, const QString& code)
{
    // Comes before the scope and therefore outlives it, keeping the sheet alive while the script
    // uses it.
    HeldSheet held(sheetText);
    EntryScope scope;
    m_script->setGlobal("s", wrapStyleSheet(m_script->exec(), held.sheet));
    const QString result = m_script->evaluate(code);
    // Clears only "s"; variables a row declares itself, such as c or m, stay until cleanup() drops
    // the frame.
    m_script->evaluate(QStringLiteral("s = null"));
    return result;
}

void CSSStyleSheetsTest::styleSheetList_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // The page has three candidate elements but only two sheets, as the link adds none. Positions
    // outside the list give null.
    QTest::newRow("length and indices") << "sheets.length + ',' + (sheets[0] === sheets.item(0)) + ',' + "
                                           "sheets.item(99) + ',' + sheets.item(-1)"
                                        << "2,true,null,null";
    // The list also answers to names: the id of a style element finds the sheet which that element
    // owns.
    QTest::newRow("a style element's id") << "(sheets.main === sheets[0]) + ',' + (sheets.second === sheets[1])"
                                          << "true,true";
    // The id of the link is not found as a name, and the "in" test agrees with the read.
    QTest::newRow("a link element's id") << "typeof sheets.sheetLink + ',' + ('sheetLink' in sheets)"
                                         << "undefined,false";
    QTest::newRow("an element of another kind") << "typeof sheets.para"
                                                << "undefined";
    // The list can be called like a function with a name or an index. The name 'item' gives the
    // method itself, so the call looks up ordinary members as well as sheets.
    QTest::newRow("the call form with one argument") << "(sheets('main') === sheets.main) + ',' + (sheets(0) === "
                                                        "sheets[0]) + ',' + typeof sheets('sheetLink') + ',' + "
                                                        "typeof sheets('item')"
                                                     << "true,true,undefined,function";
    // Any argument count other than one, here two and none, gives undefined and no exception.
    QTest::newRow("the call form with two arguments") << "typeof sheets('main', 1) + ',' + typeof sheets()"
                                                      << "undefined,undefined";
    // The blanks stand for href, title and parentStyleSheet, and the last one for ownerRule. The
    // sheet belongs to a style element, so ownerNode is that element.
    QTest::newRow("sheet values")
        << "var m = sheets.main; [m.type, m.disabled, m.href, m.title, m.parentStyleSheet, m.ownerNode === mainElement,"
           " sheets.second.media.mediaText, m.ownerRule].join(',')"
        << "text/css,false,,,,true,print,";
    // The value is converted rather than checked: 'yes' becomes true and 0 becomes false.
    QTest::newRow("disabled takes any value as a boolean")
        << "var m = sheets.main; m.disabled = 'yes'; var on = m.disabled; m.disabled = 0; on + ',' + m.disabled"
        << "true,false";
    QTest::newRow("instanceof StyleSheet") << "(sheets.main instanceof StyleSheet) + ',' + String(sheets.main)"
                                           << "true,[object CSSStyleSheet]";
}

void CSSStyleSheetsTest::styleSheetList()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // The order of the two style elements fixes their indices, main at 0 and second at 1. The link
    // between them would shift the second if it counted as a sheet.
    CSSPage page(QStringLiteral("<html><head><style id=main>p { color: red }</style>"
                                "<link id=sheetLink rel=alternate href=other.html>"
                                "<style id=second media=print>b { color: blue }</style></head>"
                                "<body><p id=para>x</p></body></html>"));
    DOM::DocumentImpl* document = page.document();
    QVERIFY(document->styleSheets());
    {
        EntryScope scope;
        ExecState* exec = m_script->exec();
        // The document goes in along with the list, since names are looked up by element id.
        m_script->setGlobal("sheets", wrapStyleSheetList(exec, document->styleSheets(), document));
        m_script->setGlobal("mainElement", getDOMNode(exec, page.byId(QStringLiteral("main"))));
    }
    QCOMPARE(m_script->evaluate(code), expected);
    // Only some rows declare m. Outside strict mode, assigning to an undeclared name creates a
    // global, so this line works for the others too.
    m_script->evaluate(QStringLiteral("sheets = mainElement = m = null"));
    // Frame and wrappers go here, while page still exists; cleanup() would run only after page has
    // been destroyed.
    m_script.reset();
    collectAll();
}

void CSSStyleSheetsTest::rules_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // The return value is the index used, 1, and the three rules become four.
    QTest::newRow("insertRule at an index") << "s.insertRule('p { color: red }', 1) + ',' + s.cssRules.length + ',' + "
                                               "s.cssRules[1].selectorText"
                                            << "1,4,p";
    // Index 4 lies beyond the end of three rules. The count in the result shows that nothing was
    // inserted before the exception.
    QTest::newRow("insertRule past the end raises 1")
        << "try { s.insertRule('p { }', 4); 'no error' } catch (e) { e.code + ',' + s.cssRules.length }"
        << "1,3";
    QTest::newRow("insertRule with a negative index raises 1")
        << "try { s.insertRule('p { }', -1); 'no error' } catch (e) { e.code + ',' + s.cssRules.length }"
        << "1,3";
    // A text that does not parse comes through as a "CSS Exception" whose code reads 0, so the
    // name is compared too. The sheet keeps its three rules.
    QTest::newRow("insertRule of an unparsable text raises 1000")
        << "try { s.insertRule('}}} nonsense', 0); 'no error' } catch (e) { e.name + ' ' + e.code + ',' + "
           "s.cssRules.length }"
        << "CSS Exception 0,3";
    QTest::newRow("deleteRule") << "s.deleteRule(0); s.cssRules.length + ',' + s.cssRules[0].selectorText"
                                << "2,b";
    // With three rules the last valid index is 2, so 3 is the first one refused.
    QTest::newRow("deleteRule past the end raises 1")
        << "try { s.deleteRule(3); 'no error' } catch (e) { e.code + ',' + s.cssRules.length }"
        << "1,3";
    QTest::newRow("deleteRule with a negative index raises 1")
        << "try { s.deleteRule(-1); 'no error' } catch (e) { e.code + ',' + s.cssRules.length }"
        << "1,3";
    // Takes selector and declarations as separate texts. Without an index the new rule goes to the
    // end, and the old count, 3, is returned.
    QTest::newRow("addRule appends without an index")
        << "s.addRule('p', 'color: red') + ',' + s.cssRules[3].selectorText + ',' + s.cssRules[3].style.color"
        << "3,p,red";
    // Where insertRule throws, addRule accepts: 100 is lowered to the end position 3, which is
    // also what it returns.
    QTest::newRow("addRule clamps a large index") << "s.addRule('p', 'color: red', 100) + ',' + s.cssRules.length"
                                                  << "3,4";
    QTest::newRow("addRule appends for a negative index") << "s.addRule('p', 'color: red', -1) + ',' + "
                                                             "s.cssRules[3].selectorText"
                                                          << "3,p";
    QTest::newRow("addRule at an index") << "s.addRule('p', 'color: red', 0) + ',' + s.cssRules[0].selectorText"
                                         << "0,p";
    QTest::newRow("removeRule without an argument removes the first")
        << "s.removeRule(); s.cssRules.length + ',' + s.cssRules[0].selectorText"
        << "2,b";
    // An explicit -1 is refused with code 1; unlike addRule, a negative index has no special
    // meaning here.
    QTest::newRow("removeRule past the end raises 1")
        << "try { s.removeRule(-1); 'no error' } catch (e) { e.code + ',' + s.cssRules.length }"
        << "1,3";
    // The list c grows with the sheet to 4 while r keeps the 3 rules it was made with. Each read
    // of either property gives a new list object, so scripts cannot compare them by identity.
    QTest::newRow("cssRules is live, rules a snapshot")
        << "var c = s.cssRules, r = s.rules; s.insertRule('p { }', 0); c.length + ',' + r.length + ',' + "
           "(s.cssRules !== s.cssRules) + ',' + (s.rules !== s.rules)"
        << "4,3,true,true";
    // The "in" test is false at the length, so it can end a loop here, unlike on a declaration
    // block, where each index counts as present.
    QTest::newRow("rule lists") << "var c = s.cssRules; (c[0] === c.item(0)) + ',' + c.item(3) + ',' + c.item(-1) + "
                                   "',' + (3 in c) + ',' + String(c)"
                                << "true,null,null,false,[object CSSRuleList]";
    // The wrapper's class follows the kind of rule: type 1 gives a style rule and type 4 a media
    // rule.
    QTest::newRow("the class by type")
        << "var c = s.cssRules; [String(c[0]), c[0].type, String(c[2]), c[2].type].join(',')"
        << "[object CSSStyleRule],1,[object CSSMediaRule],4";
    // A nested rule names only its media rule as parent and has no parentStyleSheet; the sheet is
    // reached one step further up. A media rule returns the same list object on each read, which a
    // sheet does not.
    QTest::newRow("a rule inside a media rule")
        << "var m = s.cssRules[2]; var i = m.cssRules[0]; [i.parentStyleSheet === null, i.parentRule === m, "
           "m.parentStyleSheet === s, m.parentRule === null, m.cssRules === m.cssRules, i.selectorText].join(',')"
        << "true,true,true,true,true,i";
    // The writes pass without an exception and have no effect. The cssText is written out from the
    // parsed rule, hence the semicolon that the source text lacks.
    QTest::newRow("selectorText writes change nothing")
        << "var r = s.cssRules[0]; r.selectorText = 'q'; r.type = 5; r.cssText = 'x { }'; r.selectorText + ',' + "
           "r.type + ',' + r.cssText"
        << "a,1,a { color: red; }";
    // The way back from the declarations must lead to the very same rule wrapper, not to a second
    // one.
    QTest::newRow("a rule's style") << "var r = s.cssRules[0]; (r.style.parentRule === r) + ',' + r.style.color"
                                    << "true,red";
    // A media rule reports bad input by returning 0 rather than throwing. The insert at 1 makes
    // two rules; the three failing inserts and two failing deletes leave n at 2. Deleting index 0
    // then leaves only u.
    QTest::newRow("a media rule's own insertRule and deleteRule")
        << "var m = s.cssRules[2]; var at = m.insertRule('u { }', 1); var past = m.insertRule('u { }', 5); "
           "var negative = m.insertRule('u { }', -1); var bad = m.insertRule('}}}', 0); "
           "m.deleteRule(7); m.deleteRule(-1); var n = m.cssRules.length; m.deleteRule(0); "
           "[at, past, negative, bad, n, m.cssRules.length, m.cssRules[0].selectorText].join(',')"
        << "1,0,0,0,2,1,u";
    // On a rule of another kind the method returns undefined and does nothing, whereas the sheet
    // method in the last row throws.
    QTest::newRow("a media rule's methods on another rule")
        << "var m = s.cssRules[2]; typeof m.insertRule.call(s.cssRules[0], 'u { }', 0) + ',' + "
           "typeof s.cssRules[0].insertRule + ',' + s.cssRules.length"
        << "undefined,undefined,3";
    // A constant that is not defined, NAMESPACE_RULE, reads as undefined even though namespace
    // rules exist as a class.
    QTest::newRow("CSSRule constants") << "[CSSRule.UNKNOWN_RULE, CSSRule.STYLE_RULE, CSSRule.PAGE_RULE, "
                                          "typeof CSSRule.NAMESPACE_RULE, String(CSSRule)].join(',')"
                                       << "0,1,6,undefined,[object CSSRuleConstructor]";
    // This object only carries constants and does not support instanceof, so the test throws a
    // TypeError instead of answering false.
    QTest::newRow("instanceof CSSRule throws") << "try { s.cssRules[0] instanceof CSSRule; 'no error' } catch (e) { "
                                                  "e instanceof TypeError }"
                                               << "true";
    QTest::newRow("a sheet method on another object")
        << "try { s.insertRule.call({}, 'p { }', 0); 'no error' } catch (e) { e.message }"
        << "Attempt at calling a function that expects a CSSStyleSheet on a Object";
}

void CSSStyleSheetsTest::rules()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(runOnSheet(QLatin1String(s_sheet), code), expected);
}

void CSSStyleSheetsTest::mediaList_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // Past the end, item() gives a value that join() leaves blank, while the index form gives
    // undefined, made visible by typeof.
    QTest::newRow("text, length and items") << "[l.mediaText, l.length, l[0], l.item(0), l.item(5), l.item(-1), "
                                               "typeof l[1], String(l)].join(',')"
                                            << "print,1,print,print,,,undefined,[object MediaList]";
    // The text is put together from the entries with a comma and a blank, so it changes along with
    // the list.
    QTest::newRow("append") << "l.appendMedium('screen'); l.mediaText + ',' + l.length + ',' + l[1]"
                            << "print, screen,2,screen";
    QTest::newRow("delete") << "l.appendMedium('screen'); l.deleteMedium('print'); l.mediaText"
                            << "screen";
    // Code 8 is thrown for a medium that is not in the list, and the list stays as it was.
    QTest::newRow("deleting an absent medium raises 8")
        << "try { l.deleteMedium('tv'); 'no error' } catch (e) { e.code + ',' + l.mediaText }"
        << "8,print";
    // Writing replaces the whole list: print is gone and the text yields two entries.
    QTest::newRow("mediaText is written although marked read-only") << "l.mediaText = 'screen, tv'; l.mediaText + "
                                                                       "',' + l.length"
                                                                    << "screen, tv,2";
    // The new text must parse before the old entries are given up; after the exception with code
    // 12 the list still reads "print".
    QTest::newRow("an unparsable text keeps the old queries")
        << "try { l.mediaText = 'screen and ((('; 'no error' } catch (e) { e.code + ',' + l.mediaText }"
        << "12,print";
    // Identity has to hold here because a script may keep the list and compare it later.
    QTest::newRow("the same list every time") << "s.cssRules[2].media === l"
                                              << "true";
}

void CSSStyleSheetsTest::mediaList()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // The sheet's only media list sits on the rule at index 2; the row's code is put after the
    // declaration of l, so its last expression is still the result.
    QCOMPARE(runOnSheet(QLatin1String(s_sheet), QStringLiteral("var l = s.cssRules[2].media; ") + code), expected);
}

void CSSStyleSheetsTest::charsetRules()
{
    // The rules list leaves charset rules out; cssRules keeps them. A charset rule's encoding is writable.
    HeldSheet held(QStringLiteral("a { color: red }"));
    // Goes in through the implementation object, ahead of the parsed rule, so cssRules counts 2
    // and rules counts 1.
    held.sheet->insert(0, new DOM::CSSCharsetRuleImpl(held.sheet, DOM::DOMString("utf-8")));
    EntryScope scope;
    m_script->setGlobal("s", wrapStyleSheet(m_script->exec(), held.sheet));
    QCOMPARE(m_script->evaluate(QStringLiteral("var c = s.cssRules[0]; [s.cssRules.length, s.rules.length, "
                                               "String(c), c.type, c.encoding].join(',')")),
        QStringLiteral("2,1,[object CSSCharsetRule],2,utf-8"));
    // Reuses c from the script before, as variables declared with var remain in the frame between
    // evaluate() calls.
    QCOMPARE(m_script->evaluate(QStringLiteral("c.encoding = 'latin1'; c.encoding")), QStringLiteral("latin1"));
    m_script->evaluate(QStringLiteral("s = c = null"));
}

void CSSStyleSheetsTest::otherRuleKinds()
{
    // Namespace, page and font-face rules as the parser makes them, put in by hand.
    HeldSheet held {QString()};
    // The braces on held matter: held(QString()) with parentheses would declare a function instead
    // of an object.
    DOM::CSSStyleSheetImpl* sheet = held.sheet;
    // The order of the append calls gives the script indices: namespace 0, page 1, font-face 2 and
    // import 3.
    sheet->append(
        new DOM::CSSNamespaceRuleImpl(sheet, DOM::DOMString("svg"), DOM::DOMString("http://www.w3.org/2000/svg")));
    sheet->append(new DOM::CSSPageRuleImpl(sheet));
    sheet->append(new DOM::CSSFontFaceRuleImpl(sheet));
    // A sheet of no document loads no import: its sheet stays null.
    sheet->append(new DOM::CSSImportRuleImpl(sheet, DOM::DOMString("other.css"), DOM::DOMString("print")));
    EntryScope scope;
    m_script->setGlobal("s", wrapStyleSheet(m_script->exec(), sheet));
    // Empty texts are compared with === because join() would show null and the empty text alike.
    // The one blank in the result is the page rule's style.
    QCOMPARE(m_script->evaluate(QStringLiteral(
                 "var c = s.cssRules; [String(c[0]), c[0].type, c[0].cssText === '', c[0].prefix, c[0].namespaceURI, "
                 "String(c[1]), c[1].type, c[1].selectorText === '', c[1].cssText === '', c[1].style, "
                 "String(c[2]), c[2].type, typeof c[2].selectorText].join(',')")),
        QStringLiteral("[object CSSNamespaceRule],10,true,svg,http://www.w3.org/2000/svg,[object CSSPageRule],6,true,"
                       "true,,[object CSSFontFaceRule],5,undefined"));
    // The import rule still knows its address and media although nothing was loaded, and its media
    // list keeps its identity between reads.
    QCOMPARE(m_script->evaluate(QStringLiteral("var i = c[3]; [String(i), i.type, i.href, i.media.mediaText, "
                                               "i.styleSheet === null, i.media === i.media].join(',')")),
        QStringLiteral("[object CSSImportRule],3,other.css,print,true,true"));
    // A page rule's selectorText takes a write and stays empty.
    QCOMPARE(m_script->evaluate(QStringLiteral("c[1].selectorText = 'x'; c[1].selectorText === ''")),
        QStringLiteral("true"));
    // All three names were made as globals by the scripts above and each still holds a wrapper, so
    // all are cleared while held is alive.
    m_script->evaluate(QStringLiteral("s = c = i = null"));
}

// Like its sibling, this test is a separate program with its own main().
QTEST_MAIN(CSSStyleSheetsTest)

#include "tst_css_style_sheets.moc"
