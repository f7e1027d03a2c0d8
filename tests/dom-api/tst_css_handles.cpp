// A host program reading and changing a parsed style sheet through the CSS handles.

#include "handle_fixture.h"

#include "css/css_style_sheet_impl.h"
#include "css/css_unknown_rule_impl.h"
#include "css/css_value_impl.h"
#include "css/media_list_impl.h"
#include "dom-api/css_style_sheet.h"
#include "dom-api/css_value.h"

#include <QtTest>

using namespace DOM;

namespace {

// The order of the rules fixes the indexes the tests use: 0 is @charset, 1 @import, 2 the h1 rule,
// 3 @media, 4 @font-face and 5 the ol rule. Inserting a rule in between shifts those numbers, and
// any added rule also changes the type string compared in readsRulesOfAParsedSheet.
const char* const sheetText = "@charset \"utf-8\";\n"
                              "@import url(base.css) print;\n"
                              "h1, p.note { color: red; margin-left: 12pt }\n"
                              "@media screen { div { width: 50% } }\n"
                              "@font-face { font-family: Demo; src: url(demo.woff) }\n"
                              "ol { list-style-type: decimal; content: counter(item) \" \" url(mark.png) }\n";

// A parentless sheet, owned by the returned handle alone.
CSSStyleSheet parsedSheet(const char* text = sheetText)
{
    // The cast gives the null the type StyleBaseImpl*, which selects the constructor that takes a
    // parent. With no parent, ownerNode() and ownerRule() both answer null handles, as
    // readsRulesOfAParsedSheet checks.
    auto* sheet = new CSSStyleSheetImpl(static_cast<StyleBaseImpl*>(nullptr), DOMString("http://example.test/s.css"));
    sheet->parseString(DOMString(text), true);
    return CSSStyleSheet(sheet);
}

// Joins the numeric rule types with blanks in list order, so one string comparison checks both the
// count and the order of the rules. An empty list gives an empty string.
QString typesOf(CSSRuleList list)
{
    QStringList types;
    for (unsigned long i = 0; i < list.length(); ++i)
        types << QString::number(list.item(i).type());
    return types.join(QLatin1Char(' '));
}

// Relies on the handle conversion to filter: a rule of another kind becomes a null CSSStyleRule,
// so the first non-null result is the answer. For sheetText it passes over @charset and @import
// and returns rule 2. Rules nested in @media are not searched, and a sheet without a style rule
// gives a null handle.
CSSStyleRule firstStyleRule(const CSSStyleSheet& sheet)
{
    CSSRuleList rules = sheet.cssRules();
    for (unsigned long i = 0; i < rules.length(); ++i) {
        CSSStyleRule rule = rules.item(i);
        if (!rule.isNull())
            return rule;
    }
    return CSSStyleRule();
}

} // namespace

// The class has no data members; each test builds the objects it changes, so the tests can run
// alone or in any order. Qt Test calls a slot ending in _data first to fill its table and then
// runs the slot of the same name once for each row, so the column names in the two must agree.
class CSSHandlesTest : public QObject {
    Q_OBJECT
private slots:
    void readsRulesOfAParsedSheet();
    void insertAndDeleteRules_data();
    void insertAndDeleteRules();
    void ruleListsFromSheetAreLiveSnapshotsAreNot();
    void typedRuleConversions_data();
    void typedRuleConversions();
    void mediaRule();
    void declarations();
    void mediaListErrors();
    void valuesOfADeclaration();
    void floatAndStringValueErrors_data();
    void floatAndStringValueErrors();
    void colourComponents_data();
    void colourComponents();
    void valueConversionsAndNullHandles();
    void linkAndDocumentStyle();
    void handlesKeepObjectsAlive();
};

void CSSHandlesTest::readsRulesOfAParsedSheet()
{
    CSSStyleSheet sheet = parsedSheet();
    QCOMPARE(sheet.type().string(), QStringLiteral("text/css"));
    QVERIFY(sheet.isCSSStyleSheet());
    QCOMPARE(sheet.href().string(), QStringLiteral("http://example.test/s.css"));
    QCOMPARE(sheet.baseUrl(), QUrl("http://example.test/s.css"));
    QVERIFY(sheet.ownerNode().isNull());
    QVERIFY(sheet.ownerRule().isNull());

    CSSRuleList rules = sheet.cssRules();
    // One number for each rule of sheetText: charset 2, import 3, style 1, media 4, font-face 5,
    // and style 1 again for ol.
    QCOMPARE(typesOf(rules), QStringLiteral("2 3 1 4 5 1"));

    CSSCharsetRule charset = rules.item(0);
    QCOMPARE(charset.encoding().string(), QStringLiteral("utf-8"));
    // The new encoding is read back through a fresh list and a fresh handle, which proves that it
    // was stored in the rule and not just in this handle.
    charset.setEncoding("latin1");
    QCOMPARE(CSSCharsetRule(sheet.cssRules().item(0)).encoding().string(), QStringLiteral("latin1"));

    CSSImportRule import = rules.item(1);
    QCOMPARE(import.href().string(), QStringLiteral("base.css"));
    QCOMPARE(import.media().mediaText().string(), QStringLiteral("print"));
    // handle() exposes the implementation pointer, so comparisons like this one check that two
    // handles refer to the same object, not merely that their contents are equal.
    QCOMPARE(import.parentStyleSheet().handle(), sheet.handle());

    CSSStyleRule style = rules.item(2);
    QCOMPARE(style.selectorText().string(), QStringLiteral("h1, p.note"));
    QCOMPARE(style.style().getPropertyValue("color").string(), QStringLiteral("red"));
    QCOMPARE(style.style().parentRule().handle(), style.handle());
    // Rules are not replaced from text, and the handle does not throw for it.
    const QString before = style.cssText().string();
    style.setCssText("em { color: blue }");
    style.setSelectorText("em");
    QCOMPARE(style.cssText().string(), before);

    CSSFontFaceRule face = rules.item(4);
    QCOMPARE(face.style().getPropertyValue("font-family").string(), QStringLiteral("Demo"));
}

// Every row starts from the two-rule sheet built in insertAndDeleteRules, so lengthAfter is 3 when
// the insertion works and 2 when it is refused. The outcome column is the text from outcomeOf:
// "ok", or the exception family and its code.
void CSSHandlesTest::insertAndDeleteRules_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index"); // -1: the number of rules, -2: one beyond
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("lengthAfter");

    QTest::newRow("at the front") << "em { color: blue }" << 0 << "ok" << 3;
    QTest::newRow("at the end appends") << "em { color: blue }" << -1 << "ok" << 3;
    // With two rules, index 2 still appends and index 3 is the first one refused. A bad index
    // comes back as a DOMException, while text that is not a rule comes back as a CSSException
    // with code 0.
    QTest::newRow("one beyond the end") << "em { color: blue }" << -2 << "DOM 1" << 2;
    QTest::newRow("a declaration, not a rule") << "color: blue;" << 0 << "CSS 0" << 2;
    QTest::newRow("a closing brace") << "}" << 0 << "CSS 0" << 2;
    QTest::newRow("no text at all") << "" << 0 << "CSS 0" << 2;
}

void CSSHandlesTest::insertAndDeleteRules()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(QString, outcome);
    QFETCH(int, lengthAfter);

    CSSStyleSheet sheet = parsedSheet("a { color: red } b { color: green }");
    // Translates the markers of the table: -1 becomes 2 and -2 becomes 3, both tied to the two
    // rules in the sheet above. The markers must be tested before the conversion, since a negative
    // index turned into an unsigned number would be huge.
    const unsigned long at = index == -1 ? 2 : index == -2 ? 3 : unsigned(index);
    // Starts at a value that no row inserts at, so an answer that was never assigned cannot pass
    // for the right index.
    unsigned long answer = 99;
    QCOMPARE(outcomeOf([&] { answer = sheet.insertRule(DOMString(text), at); }), outcome);
    QCOMPARE(sheet.cssRules().length(), (unsigned long)lengthAfter);
    if (outcome == QLatin1String("ok")) {
        QCOMPARE(answer, at);
        QCOMPARE(CSSStyleRule(sheet.cssRules().item(at)).selectorText().string(), QStringLiteral("em"));
    }

    // lengthAfter is the first index past the last rule, so this deletion must fail and remove
    // nothing. The next one succeeds at the front, which takes a sheet of 3 rules to 2, or one of
    // 2 rules to 1.
    QCOMPARE(outcomeOf([&] { sheet.deleteRule((unsigned long)lengthAfter); }), QStringLiteral("DOM 1"));
    QCOMPARE(outcomeOf([&] { sheet.deleteRule(0); }), QStringLiteral("ok"));
    QCOMPARE(sheet.cssRules().length(), (unsigned long)lengthAfter - 1);
}

// Contrasts two ways of getting a list handle. The list from cssRules() follows later insertions,
// while one constructed from a StyleListImpl keeps the rules it found at that moment: after one
// insertion the first counts 2 and the second still 1.
void CSSHandlesTest::ruleListsFromSheetAreLiveSnapshotsAreNot()
{
    CSSStyleSheet sheet = parsedSheet("a { color: red }");
    CSSRuleList live = sheet.cssRules();
    // The outer cast selects the constructor that takes a StyleListImpl, the one that makes the
    // snapshot. The inner static_cast is unchecked at run time and depends on the handle holding a
    // CSSStyleSheetImpl, which parsedSheet ensures.
    CSSRuleList snapshot(static_cast<StyleListImpl*>(static_cast<CSSStyleSheetImpl*>(sheet.handle())));
    QCOMPARE(snapshot.length(), 1ul);
    sheet.insertRule("b { color: blue }", 1);
    QCOMPARE(live.length(), 2ul);
    QCOMPARE(snapshot.length(), 1ul);
    QCOMPARE(CSSStyleRule(snapshot.item(0)).selectorText().string(), QStringLiteral("a"));

    // A list made from a null pointer is still a real, empty list, so isNull() is false and
    // item(0) answers a null rule. This differs from cssRules() on a null sheet handle, which
    // gives a null list handle.
    CSSRuleList empty(static_cast<StyleListImpl*>(nullptr));
    QVERIFY(!empty.isNull());
    QCOMPARE(empty.length(), 0ul);
    QVERIFY(empty.item(0).isNull());
}

void CSSHandlesTest::typedRuleConversions_data()
{
    QTest::addColumn<int>("ruleIndex"); // in sheetText; -1 for a null rule
    QTest::addColumn<QString>("accepted"); // the handle classes that take it

    QTest::newRow("charset") << 0 << "charset";
    QTest::newRow("import") << 1 << "import";
    QTest::newRow("style") << 2 << "style";
    QTest::newRow("media") << 3 << "media";
    QTest::newRow("font-face") << 4 << "font-face";
    // A null rule must stay null in every conversion, so no name is collected and the joined
    // string is empty.
    QTest::newRow("null") << -1 << "";
}

// Offers one rule to all eight typed handle classes and collects the names of those that keep it.
// A row therefore fails both when the right class refuses the rule and when a wrong class accepts
// it.
void CSSHandlesTest::typedRuleConversions()
{
    QFETCH(int, ruleIndex);
    QFETCH(QString, accepted);

    CSSStyleSheet sheet = parsedSheet();
    // The null case is split off first, because -1 must not reach the unsigned conversion.
    CSSRule rule = ruleIndex < 0 ? CSSRule() : sheet.cssRules().item(unsigned(ruleIndex));
    QStringList taken;
    if (!CSSStyleRule(rule).isNull())
        taken << "style";
    if (!CSSCharsetRule(rule).isNull())
        taken << "charset";
    if (!CSSImportRule(rule).isNull())
        taken << "import";
    if (!CSSMediaRule(rule).isNull())
        taken << "media";
    if (!CSSFontFaceRule(rule).isNull())
        taken << "font-face";
    if (!CSSPageRule(rule).isNull())
        taken << "page";
    if (!CSSNamespaceRule(rule).isNull())
        taken << "namespace";
    if (!CSSUnknownRule(rule).isNull())
        taken << "unknown";
    QCOMPARE(taken.join(QLatin1Char(' ')), accepted);

    // Assignment of the wrong kind lets go of what the handle held.
    CSSCharsetRule charset = sheet.cssRules().item(0);
    // The handle has to hold a rule at this point; otherwise a null handle after the assignment
    // would not show that the old rule was let go. In the charset row both sides are rule 0, so
    // the handle stays filled and refers to the same object.
    QVERIFY(!charset.isNull());
    charset = rule;
    QCOMPARE(charset.isNull(), accepted != QLatin1String("charset"));
    if (!charset.isNull())
        QCOMPARE(charset.handle(), rule.handle());
}

// Rule lists inside @media follow other error rules than the sheet: where CSSStyleSheet raises for
// a bad index or a bad text, CSSMediaRule stays quiet. The inner list is fetched once and then
// watched through all the changes.
void CSSHandlesTest::mediaRule()
{
    CSSStyleSheet sheet = parsedSheet();
    CSSMediaRule media = sheet.cssRules().item(3);
    QCOMPARE(media.media().mediaText().string(), QStringLiteral("screen"));
    CSSRuleList inner = media.cssRules();
    QCOMPARE(inner.length(), 1ul);
    CSSStyleRule div = inner.item(0);
    QCOMPARE(div.selectorText().string(), QStringLiteral("div"));
    // Rules inside @media belong to the sheet.
    QCOMPARE(div.parentStyleSheet().handle(), sheet.handle());

    // Index 1 equals the current length, so the rule is appended and its index is returned.
    QCOMPARE(media.insertRule("span { color: red }", 1), 1ul);
    QCOMPARE(inner.length(), 2ul); // the rule's own list, shared
    // Neither a bad text nor a bad index raises; both answer 0.
    unsigned long answer = 99;
    QCOMPARE(outcomeOf([&] { answer = media.insertRule("}", 0); }), QStringLiteral("ok"));
    QCOMPARE(answer, 0ul);
    QCOMPARE(outcomeOf([&] { answer = media.insertRule("i { color: red }", 7); }), QStringLiteral("ok"));
    QCOMPARE(answer, 0ul);
    // An answer of 0 is also what a successful insertion at the front would return, so the
    // unchanged length is what shows that both texts were refused.
    QCOMPARE(inner.length(), 2ul);
    QCOMPARE(outcomeOf([&] { media.deleteRule(5); }), QStringLiteral("ok"));
    // The removed rule lives on in its handle and goes with it (the leak checker sees a rule
    // that keeps its parent link to the sheet).
    media.deleteRule(0);
    // The deletion closes the gap: the span rule moves from index 1 to 0, while div still refers
    // to the removed rule and can read its selector.
    QCOMPARE(inner.length(), 1ul);
    QCOMPARE(div.selectorText().string(), QStringLiteral("div"));
    QCOMPARE(CSSStyleRule(inner.item(0)).selectorText().string(), QStringLiteral("span"));
}

// All steps act on the same declaration and build on one another. The length of 0 further down,
// for example, holds only because margin-left was removed before color. Reordering steps means
// working out the later expectations again.
void CSSHandlesTest::declarations()
{
    CSSStyleSheet sheet = parsedSheet();
    CSSStyleDeclaration style = firstStyleRule(sheet).style();
    QCOMPARE(style.length(), 2ul);
    QCOMPARE(style.item(0).string(), QStringLiteral("color"));
    // An index equal to the length answers a null string and raises nothing.
    QVERIFY(style.item(2).isNull());

    // The priority is recognised in any letter case and reads back in lower case.
    style.setProperty("color", "blue", "IMPORTANT");
    QCOMPARE(style.getPropertyValue("color").string(), QStringLiteral("blue"));
    QCOMPARE(style.getPropertyPriority("color").string(), QStringLiteral("important"));
    // Removing the important declaration first means that the priority read below comes from the
    // new call alone.
    style.removeProperty("color");
    style.setProperty("color", "green", "");
    QCOMPARE(style.getPropertyPriority("color").string(), QString(""));

    // An empty value removes the property; a value that does not parse keeps the old one.
    style.setProperty("margin-left", "", "");
    QVERIFY(style.getPropertyValue("margin-left").isNull());
    // A length is no colour, so the parser rejects it and green stays in place.
    style.setProperty("color", "12px", "");
    QCOMPARE(style.getPropertyValue("color").string(), QStringLiteral("green"));
    // An unknown property is ignored without an exception. The length of 0 below confirms that
    // nothing was stored for it.
    QCOMPARE(outcomeOf([&] { style.setProperty("no-such-property", "1", ""); }), QStringLiteral("ok"));

    // Removal answers the text of the value that was removed.
    QCOMPARE(style.removeProperty("color").string(), QStringLiteral("green"));
    QCOMPARE(style.length(), 0ul);
    // Here setCssText takes effect, unlike the call of the same name on the rule: it fills the
    // declaration from a list of properties, without selector or braces.
    style.setCssText("width: 10px; height: 5px");
    QCOMPARE(style.length(), 2ul);
    // Each declaration is written with a closing semicolon and a blank, the last one included,
    // hence the blank at the end of the expected text.
    QCOMPARE(style.cssText().string(), QStringLiteral("width: 10px; height: 5px; "));
    // The sheet sees the change through its own text.
    QVERIFY(firstStyleRule(sheet).cssText().string().contains(QLatin1String("width: 10px")));
}

// Reads of the length and the text sit between the failing calls, to show that a refused change
// leaves the list as it was. The codes tell the causes apart: 8 for a medium that is not in the
// list, 5 for a medium to append that does not parse, and 12 for a whole text that does not parse.
void CSSHandlesTest::mediaListErrors()
{
    auto* strictList = new MediaListImpl(nullptr, DOMString("screen, print"), false);
    MediaList media(strictList);
    QCOMPARE(media.length(), 2ul);
    QCOMPARE(media.item(1).string(), QStringLiteral("print"));
    QVERIFY(media.item(2).isNull());
    QCOMPARE(outcomeOf([&] { media.deleteMedium("tv"); }), QStringLiteral("DOM 8"));
    QCOMPARE(outcomeOf([&] { media.appendMedium("screen and ("); }), QStringLiteral("DOM 5"));
    QCOMPARE(media.length(), 2ul);
    QCOMPARE(outcomeOf([&] { media.deleteMedium("screen"); }), QStringLiteral("ok"));
    QCOMPARE(outcomeOf([&] { media.appendMedium("tv"); }), QStringLiteral("ok"));
    // Appending puts the medium last, so after screen is gone the list reads print, then tv.
    QCOMPARE(media.mediaText().string(), QStringLiteral("print, tv"));
    // Text that does not parse keeps the old list and is reported, not taken as success.
    QCOMPARE(outcomeOf([&] { media.setMediaText("screen and ("); }), QStringLiteral("DOM 12"));
    QCOMPARE(media.mediaText().string(), QStringLiteral("print, tv"));
}

void CSSHandlesTest::valuesOfADeclaration()
{
    CSSStyleSheet sheet = parsedSheet();
    CSSStyleDeclaration style = firstStyleRule(sheet).style();

    // The conversion gives a null handle when the value is not a primitive one, so the null check
    // comes before the type and the number are trusted.
    CSSPrimitiveValue margin = style.getPropertyCSSValue("margin-left");
    QVERIFY(!margin.isNull());
    QCOMPARE(margin.cssValueType(), (unsigned short)CSSValue::CSS_PRIMITIVE_VALUE);
    QCOMPARE(margin.primitiveType(), (unsigned short)CSSPrimitiveValue::CSS_PT);
    QCOMPARE(margin.getFloatValue(CSSPrimitiveValue::CSS_PT), 12.0f);
    // No conversion between units, not even between lengths.
    QCOMPARE(outcomeOf([&] { margin.getFloatValue(CSSPrimitiveValue::CSS_PX); }), QStringLiteral("CSS 0"));
    // The handle shares the value with the declaration: after this call the property itself reads
    // 3px instead of 12pt. Unit and number are replaced together.
    margin.setFloatValue(CSSPrimitiveValue::CSS_PX, 3);
    QCOMPARE(style.getPropertyValue("margin-left").string(), QStringLiteral("3px"));

    CSSPrimitiveValue color = style.getPropertyCSSValue("color");
    QVERIFY(color.getStringValue().isNull()); // an identifier answers no string

    CSSRuleList rules = sheet.cssRules();
    CSSStyleDeclaration ol = CSSStyleRule(rules.item(5)).style();
    CSSValue content = ol.getPropertyCSSValue("content");
    QVERIFY(content.isCSSValueList());
    CSSValueList parts = content;
    // The three parts are the counter, the quoted blank and the url. The unquoted blanks in the
    // source only separate them. An index of 3 answers a null value.
    QCOMPARE(parts.length(), 3ul);
    QVERIFY(parts.item(3).isNull());
    CSSPrimitiveValue counterValue = parts.item(0);
    QCOMPARE(counterValue.primitiveType(), (unsigned short)CSSPrimitiveValue::CSS_COUNTER);
    Counter counter = counterValue.getCounterValue();
    QCOMPARE(counter.identifier().string(), QStringLiteral("item"));
    // The source writes counter(item) without a style, and the value reads back with decimal, the
    // default in CSS.
    QCOMPARE(counter.listStyle().string(), QStringLiteral("decimal"));
    QCOMPARE(CSSPrimitiveValue(parts.item(1)).getStringValue().string(), QStringLiteral(" "));
    CSSPrimitiveValue uri = parts.item(2);
    QCOMPARE(uri.primitiveType(), (unsigned short)CSSPrimitiveValue::CSS_URI);
    // The address comes back as written in the source; it is not resolved against the address of
    // the sheet.
    QCOMPARE(uri.getStringValue().string(), QStringLiteral("mark.png"));
    // Asking a value for a counter or rectangle it does not hold gives a null handle, whereas
    // getFloatValue with an unsuitable unit raises an exception.
    QVERIFY(uri.getCounterValue().isNull());
    QVERIFY(margin.getCounterValue().isNull());
    QVERIFY(margin.getRectValue().isNull());

    // A counter outlives the value and the sheet it came from.
    Counter kept = counter;
    sheet = CSSStyleSheet();
    ol = CSSStyleDeclaration();
    content = CSSValue();
    parts = CSSValueList();
    counterValue = CSSPrimitiveValue();
    counter = Counter();
    QCOMPARE(kept.identifier().string(), QStringLiteral("item"));

    CSSStyleSheet clip = parsedSheet("img { clip: rect(1px, 2px, auto, 4px); color: #ff0000 }");
    CSSStyleDeclaration img = firstStyleRule(clip).style();
    Rect rect = CSSPrimitiveValue(img.getPropertyCSSValue("clip")).getRectValue();
    QVERIFY(!rect.isNull());
    // CSS lists the sides of rect() as top, right, bottom, left, so 1px, 2px, auto, 4px gives top
    // 1, right 2 and left 4. The bottom is the word auto, an identifier without a number, so only
    // its type is checked.
    QCOMPARE(rect.top().getFloatValue(CSSPrimitiveValue::CSS_PX), 1.0f);
    QCOMPARE(rect.right().getFloatValue(CSSPrimitiveValue::CSS_PX), 2.0f);
    QCOMPARE(rect.left().getFloatValue(CSSPrimitiveValue::CSS_PX), 4.0f);
    QCOMPARE(rect.bottom().primitiveType(), (unsigned short)CSSPrimitiveValue::CSS_IDENT);
    RGBColor red = CSSPrimitiveValue(img.getPropertyCSSValue("color")).getRGBColorValue();
    QCOMPARE(red.red().getFloatValue(CSSPrimitiveValue::CSS_NUMBER), 255.0f);
    QCOMPARE(red.green().getFloatValue(CSSPrimitiveValue::CSS_NUMBER), 0.0f);
}

void CSSHandlesTest::floatAndStringValueErrors_data()
{
    QTest::addColumn<int>("kind"); // 0 setFloatValue, 1 setStringValue
    QTest::addColumn<int>("unitType");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("textAfter");

    // An accepted call replaces number and unit at once, so 1px becomes 2em. In the refused rows
    // the text must still be 1px, which shows that neither part was touched.
    QTest::newRow("float in ems") << 0 << int(CSSPrimitiveValue::CSS_EMS) << "ok"
                                  << "2em";
    QTest::newRow("float as a string type") << 0 << int(CSSPrimitiveValue::CSS_STRING) << "CSS 0"
                                            << "1px";
    QTest::newRow("float as a rect") << 0 << int(CSSPrimitiveValue::CSS_RECT) << "CSS 0"
                                     << "1px";
    // The stored string is x.png; the url( ) and the quotes are added when the value is written
    // out as text.
    QTest::newRow("string as a URI") << 1 << int(CSSPrimitiveValue::CSS_URI) << "ok"
                                     << "url(\"x.png\")";
    QTest::newRow("string as pixels") << 1 << int(CSSPrimitiveValue::CSS_PX) << "CSS 0"
                                      << "1px";
    QTest::newRow("string as a counter") << 1 << int(CSSPrimitiveValue::CSS_COUNTER) << "CSS 0"
                                         << "1px";
}

void CSSHandlesTest::floatAndStringValueErrors()
{
    QFETCH(int, kind);
    QFETCH(int, unitType);
    QFETCH(QString, outcome);
    QFETCH(QString, textAfter);

    // Each row gets a new value of 1px that belongs to no declaration, so no row sees the changes
    // of another. The new contents, 2 or x.png, differ from the start value, so an unwanted change
    // would show in the text.
    CSSPrimitiveValue value(new CSSPrimitiveValueImpl(1, CSSPrimitiveValueImpl::CSS_PX));
    const QString result = outcomeOf([&] {
        if (kind == 0)
            value.setFloatValue((unsigned short)unitType, 2);
        else
            value.setStringValue((unsigned short)unitType, "x.png");
    });
    QCOMPARE(result, outcome);
    QCOMPARE(value.cssText().string(), textAfter);
}

// The colours are written as 0xAARRGGBB. In 0x80102030 the alpha is 0x80, and red 0x10, green 0x20
// and blue 0x30 give 16, 32 and 48: a partial alpha does not scale the components.
void CSSHandlesTest::colourComponents_data()
{
    QTest::addColumn<uint>("color");
    QTest::addColumn<QString>("components");

    QTest::newRow("opaque red") << 0xFFFF0000u << "255 0 0";
    QTest::newRow("half transparent") << 0x80102030u << "16 32 48";
    // With an alpha of 0 the components read as 0, although the colour bits of the number are all
    // set.
    QTest::newRow("fully transparent") << 0x00FFFFFFu << "0 0 0";
}

void CSSHandlesTest::colourComponents()
{
    QFETCH(uint, color);
    QFETCH(QString, components);

    RGBColor rgb(color);
    RGBColor copy;
    // The components are read through an assigned handle, so the row also covers assignment over a
    // default-constructed RGBColor.
    copy = rgb;
    QStringList seen;
    for (const CSSPrimitiveValue& part : {copy.red(), copy.green(), copy.blue()}) {
        // Plain numbers: their text is the number and they read back without a unit.
        QCOMPARE(part.primitiveType(), (unsigned short)CSSPrimitiveValue::CSS_NUMBER);
        QCOMPARE(part.cssText().string(), QString::number(part.getFloatValue(CSSPrimitiveValue::CSS_NUMBER)));
        seen << QString::number(part.getFloatValue(CSSPrimitiveValue::CSS_NUMBER));
    }
    QCOMPARE(seen.join(QLatin1Char(' ')), components);
    // Two calls to red() hand out separate value objects. Both temporaries live until the end of
    // the full expression, so equal addresses could not come from memory being reused between the
    // calls.
    QVERIFY(rgb.red().handle() != rgb.red().handle() || rgb.red().isNull());
}

// Covers two rules of the handles: converting to or assigning from the wrong kind leaves a null
// handle, and calls on a null handle do nothing or answer a neutral value instead of raising.
void CSSHandlesTest::valueConversionsAndNullHandles()
{
    CSSValue primitive(new CSSPrimitiveValueImpl(1, CSSPrimitiveValueImpl::CSS_PX));
    QVERIFY(CSSValueList(primitive).isNull());
    CSSPrimitiveValue asPrimitive(primitive);
    QCOMPARE(asPrimitive.handle(), primitive.handle());
    asPrimitive = CSSValue(new CSSValueListImpl());
    QVERIFY(asPrimitive.isNull());

    CSSValue none;
    QCOMPARE(none.cssValueType(), (unsigned short)0);
    QVERIFY(!none.isCSSValueList() && !none.isCSSPrimitiveValue());
    CSSPrimitiveValue nullPrimitive;
    QCOMPARE(nullPrimitive.getFloatValue(CSSPrimitiveValue::CSS_PX), 0.0f);
    QVERIFY(nullPrimitive.getCounterValue().isNull());
    // On a real value this unit is refused with CSS 0, as the rows of floatAndStringValueErrors
    // show. A null handle ignores the call before any unit matters to the caller.
    QCOMPARE(outcomeOf([&] { nullPrimitive.setFloatValue(CSSPrimitiveValue::CSS_RECT, 1); }), QStringLiteral("ok"));
    QVERIFY(Counter().isNull() && Rect().isNull());

    CSSRule rule;
    // A null rule reports the same type as an unknown rule, so callers need isNull() to tell the
    // two apart.
    QCOMPARE(rule.type(), (unsigned short)CSSRule::UNKNOWN_RULE);
    CSSUnknownRule unknown(new CSSUnknownRuleImpl(nullptr));
    QVERIFY(!unknown.isNull());
    // The rule passes through a plain CSSRule and back, and has to be recognised again as an
    // unknown rule.
    QVERIFY(!CSSUnknownRule(CSSRule(unknown)).isNull());
    unknown = rule;
    QVERIFY(unknown.isNull());

    CSSStyleSheet sheet;
    // Without a sheet the insertion answers 0 and the deletion accepts any index, so neither
    // result says that something was changed.
    QCOMPARE(sheet.insertRule("a { color: red }", 0), 0ul);
    QCOMPARE(outcomeOf([&] { sheet.deleteRule(3); }), QStringLiteral("ok"));
    QVERIFY(sheet.cssRules().isNull());
    QVERIFY(!sheet.isCSSStyleSheet());
    QVERIFY(sheet.baseUrl().isEmpty());
    CSSStyleDeclaration style;
    style.setProperty("color", "red", "");
    QVERIFY(style.getPropertyCSSValue("color").isNull());
    MediaList media;
    QCOMPARE(outcomeOf([&] { media.deleteMedium("tv"); }), QStringLiteral("ok"));
    DocumentStyle documentStyle;
    QVERIFY(documentStyle.styleSheets().isNull());
    // There is nothing to compare here: the step passes when the call on a null handle returns.
    documentStyle.setSelectedStylesheetSet("x");

    // A sheet handle taken from a plain sheet handle keeps the object.
    CSSStyleSheet parsed = parsedSheet("a { color: red }");
    StyleSheet plain = parsed;
    CSSStyleSheet again;
    again = plain;
    QCOMPARE(again.handle(), parsed.handle());
    again = StyleSheet();
    QVERIFY(again.isNull());
}

void CSSHandlesTest::linkAndDocumentStyle()
{
    Page page;
    LinkStyle linkStyle;
    // The conversion refuses a node that carries no style sheet link and leaves the handle null;
    // sheet() on that handle then answers null as well.
    linkStyle = page.p1;
    QVERIFY(linkStyle.isNull());
    QVERIFY(linkStyle.sheet().isNull());

    DocumentStyle documentStyle;
    documentStyle = page.doc;
    QVERIFY(!documentStyle.isNull());
    StyleSheetList sheets = documentStyle.styleSheets();
    // Both calls must refer to one list object, not to two lists with equal contents.
    QCOMPARE(sheets.handle(), documentStyle.styleSheets().handle());
    // Assigning a null document clears a handle that was filled before, so no reference to the
    // earlier document's styles remains in it.
    documentStyle = Document(static_cast<DocumentImpl*>(nullptr));
    QVERIFY(documentStyle.isNull());
}

void CSSHandlesTest::handlesKeepObjectsAlive()
{
    // The rule handle keeps the sheet's rule; the list handle its list. Under the address
    // sanitizer a use after the sheet's end shows here.
    CSSStyleRule rule;
    // Both handles are declared outside the block so that they outlive the only handle on the
    // sheet, which goes at the closing brace. What is read afterwards has to be kept alive by
    // these two alone.
    CSSRuleList list;
    {
        CSSStyleSheet sheet = parsedSheet("a { color: red }");
        rule = sheet.cssRules().item(0);
        list = sheet.cssRules();
    }
    QCOMPARE(rule.selectorText().string(), QStringLiteral("a"));
    QCOMPARE(list.length(), 1ul);
}

// The Q_OBJECT class is defined in this source file, so the moc output is included after it;
// without that include the meta-object code would be missing at link time.
QTEST_MAIN(CSSHandlesTest)
#include "tst_css_handles.moc"
