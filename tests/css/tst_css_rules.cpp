/*
 * Checks the CSS rule objects by parsing short style sheets and comparing the text, indexes, error
 * codes and parent links that come back. Rules are flattened by sheetText into one string joined
 * with '|', so a single comparison covers both their content and their order. Tests that need an
 * owner node or a loader first create a TestCSSServices, which records style updates, requests and
 * cached sheets for later checks; it is declared before the sheet and so outlives it. Functions
 * ending in _data supply the rows that Qt Test feeds to the slot of the same name.
 */
#include "cssom_test_support.h"

#include "core/name_id_table.h"
#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_value_impl.h"
#include "css/media_list_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// A referenced sheet that goes away with the holder.
struct SheetHolder {
    // Dereferences the pointer at once, so it must not be null. A newly made sheet can be passed
    // in directly, because the holder takes its own reference.
    explicit SheetHolder(CSSStyleSheetImpl* s)
        : sheet(s)
    {
        sheet->ref();
    }
    // Gives back the one reference taken above. A test that wants a rule to outlive this point
    // must reference that rule itself, as mediaRuleOutlivesItsSheet does.
    ~SheetHolder() { sheet->deref(); }
    CSSStyleSheetImpl* operator->() const { return sheet; }
    CSSStyleSheetImpl* sheet;
};

// Builds a sheet with neither parent nor owner node and parses the text into it. It is returned
// without a reference taken here, so callers wrap it in a SheetHolder.
CSSStyleSheetImpl* freeSheet(const QString& text, const QString& href = QString())
{
    // The cast picks the constructor that takes a parent style object; a bare nullptr would fit
    // the owner node overload as well.
    auto* sheet = new CSSStyleSheetImpl(static_cast<StyleBaseImpl*>(nullptr), DOMString(href));
    sheet->parseString(DOMString(text));
    return sheet;
}

// The children of a sheet are typed as StyleBaseImpl, so isRule is asked before the downcast. A
// missing child or one that is not a rule gives an empty string instead of a crash.
QString ruleText(CSSStyleSheetImpl* sheet, unsigned index)
{
    StyleBaseImpl* child = sheet->item(index);
    return child && child->isRule() ? static_cast<CSSRuleImpl*>(child)->cssText().string() : QString();
}

// Adds one entry per child, so a child that is not a rule would show up as an empty piece between
// bars and not vanish unnoticed.
QString sheetText(CSSStyleSheetImpl* sheet)
{
    QStringList texts;
    for (unsigned i = 0; i < sheet->length(); ++i)
        texts << ruleText(sheet, i);
    return texts.join(QLatin1Char('|'));
}

} // namespace

class CSSRulesTest : public QObject {
    Q_OBJECT
private slots:
    void ruleText_data();
    void ruleText();
    void hostileTextReadsBack_data();
    void hostileTextReadsBack();
    void insertRule_data();
    void insertRule();
    void deleteRule();
    void mediaRuleEditing();
    void rulesInsideMedia();
    void mediaRuleOutlivesItsSheet();
    void refusedSetters();
    void namespaces();
    void sheetList();
    void setMediaSameList();
    void importLoads();
    void importMimeTypes_data();
    void importMimeTypes();
    void importWithoutLoader();
    void baseURLAndMode();
    void imageValueStaysRegistered();

private:
    // Lives as long as the test object, so it exists before the first slot runs and until after
    // the last one.
    TestCSSParser m_parser;
};

// Pairs an input with the exact text expected back, spacing included: an import without media
// keeps a space before the semicolon, and rules inside @media are indented by two spaces on lines
// of their own.
void CSSRulesTest::ruleText_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("text");

    QTest::newRow("style rule") << "h1, h2 { color: red }"
                                << "h1, h2 { color: red; }";
    QTest::newRow("empty block") << "p {}"
                                 << "p { }";
    QTest::newRow("import string") << "@import 'a.css';"
                                   << "@import url(\"a.css\") ;";
    QTest::newRow("import with media") << "@import url(a.css) print;"
                                       << "@import url(\"a.css\") print;";
    QTest::newRow("media rule") << "@media print { p { color: red } }"
                                << "@media print { \n  p { color: red; }\n}";
}

void CSSRulesTest::ruleText()
{
    QFETCH(QString, input);
    QFETCH(QString, text);
    SheetHolder sheet(freeSheet(input));
    QCOMPARE(sheet->length(), 1u);
    // The leading :: is needed because the plain name would find the test slot ruleText, which
    // hides the helper function inside this class.
    QCOMPARE(::ruleText(sheet.sheet, 0), text);
}

// Each input holds characters that could end the string, URL or block early, or break the line, if
// they were written back unescaped.
void CSSRulesTest::hostileTextReadsBack_data()
{
    QTest::addColumn<QString>("input");

    // After C++ and CSS escapes are removed, the href is a");color:red;@import url("b. Put raw
    // between url(" and "), it would close the first URL and start further statements.
    QTest::newRow("import href closing the url") << "@import \"a\\\");color:red;@import url(\\\"b\";";
    // In CSS, \a is the escape for a newline and the space after it only ends the escape, so the
    // href is a, newline, b.
    QTest::newRow("import href with newline") << "@import \"a\\a b\";";
    QTest::newRow("string value with quote") << "p { font-family: 'it\\'s' }";
    QTest::newRow("string value closing the block") << "p { font-family: \"x}q{color:red\" }";
    QTest::newRow("url with parenthesis") << "p { background-image: url(\"x);color:red;\") }";
    QTest::newRow("url with newline and backslash") << "p { background-image: url(\"a\\a\\\\b\") }";
    QTest::newRow("attribute value") << "[title=\"}p{color:red\"] { color: blue }";
}

// Compares the first written text with the second, not with a fixed spelling, so the escaping
// style may change as long as it is stable. The length check catches text that falls apart into
// several rules.
void CSSRulesTest::hostileTextReadsBack()
{
    QFETCH(QString, input);
    SheetHolder sheet(freeSheet(input));
    QCOMPARE(sheet->length(), 1u);
    const QString once = sheetText(sheet.sheet);

    // Written back and read again, the text gives the same single rule.
    SheetHolder again(freeSheet(once));
    QCOMPARE(again->length(), 1u);
    QCOMPARE(sheetText(again.sheet), once);
}

// The rows start from a sheet with two rules, a and b. Index 2 therefore still appends, while 3 is
// out of range and gives code 1. Text that does not yield exactly one rule gives 1000, and in both
// failures the sheet stays as it was.
void CSSRulesTest::insertRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("after");

    QTest::newRow("append") << "p { color: red }" << 2 << 0 << "a { }|b { }|p { color: red; }";
    QTest::newRow("front") << "p {}" << 0 << 0 << "p { }|a { }|b { }";
    QTest::newRow("beyond the end") << "p {}" << 3 << 1 << "a { }|b { }";
    QTest::newRow("two rules") << "p {} q {}" << 0 << 1000 << "a { }|b { }";
    QTest::newRow("empty") << "" << 0 << 1000 << "a { }|b { }";
    QTest::newRow("garbage") << "{{" << 1 << 1000 << "a { }|b { }";
    // Every rule kind the sheet grammar knows can be inserted.
    QTest::newRow("media rule") << "@media print { p { } }" << 1 << 0 << "a { }|@media print { \n  p { }\n}|b { }";
}

void CSSRulesTest::insertRule()
{
    QFETCH(QString, text);
    QFETCH(int, index);
    QFETCH(int, code);
    QFETCH(QString, after);

    TestCSSServices services;
    SheetHolder sheet(new CSSStyleSheetImpl(TestCSSServices::fakeOwnerNode()));
    sheet->parseString(DOMString("a {} b {}"));
    // Starts at a value no row expects, so the call has to write the 0 of a success itself.
    int result = -1;
    const unsigned answer = sheet->insertRule(DOMString(text), unsigned(index), result);
    QCOMPARE(result, code);
    // A failed insertion returns 0, which is also the answer for a successful one at the front;
    // only the code tells them apart.
    QCOMPARE(int(answer), code ? 0 : index);
    QCOMPARE(sheetText(sheet.sheet), after);
    // A success asks for exactly one style update. The failing rows expect an empty list, which
    // also shows that the parse above records none.
    QCOMPARE(services.calls, code ? QStringList() : QStringList {QStringLiteral("updateStyleSelector keep")});
}

void CSSRulesTest::deleteRule()
{
    TestCSSServices services;
    SheetHolder sheet(new CSSStyleSheetImpl(TestCSSServices::fakeOwnerNode()));
    sheet->parseString(DOMString("a {} b {} c {}"));
    int code = -1;
    // With three rules the last valid index is 2, so 3 is the first one refused.
    sheet->deleteRule(3, code);
    QCOMPARE(code, 1);
    QCOMPARE(sheet->length(), 3u);
    QVERIFY(services.calls.isEmpty());

    // A rule someone still holds survives its deletion, without its sheet.
    auto* held = static_cast<CSSRuleImpl*>(sheet->item(1));
    // Without this reference the deletion could free the rule, and the checks after it would read
    // freed memory.
    held->ref();
    sheet->deleteRule(1, code);
    QCOMPARE(code, 0);
    QCOMPARE(sheetText(sheet.sheet), QStringLiteral("a { }|c { }"));
    QVERIFY(!held->parentStyleSheet());
    QCOMPARE(held->cssText().string(), QStringLiteral("b { }"));
    held->deref();
    // One entry after two calls: the refused deletion added nothing.
    QCOMPARE(services.calls, QStringList {QStringLiteral("updateStyleSelector keep")});
}

void CSSRulesTest::mediaRuleEditing()
{
    TestCSSServices services;
    SheetHolder sheet(new CSSStyleSheetImpl(TestCSSServices::fakeOwnerNode()));
    sheet->parseString(DOMString("@media print { a {} }"));
    auto* media = static_cast<CSSMediaRuleImpl*>(sheet->item(0));
    QVERIFY(media->isMediaRule());

    int code = -1;
    // The media rule holds one rule, so positions 0 and 1 are valid and 2 is refused with a return
    // value of 0.
    QCOMPARE(media->insertRule(DOMString("p {}"), 2, code), 0u);
    QCOMPARE(code, 1);
    QCOMPARE(media->cssRules()->length(), 1u);
    media->insertRule(DOMString("{ }"), 0, code);
    QCOMPARE(code, 1000);
    QVERIFY(services.calls.isEmpty());

    // Index 1 equals the current length, so this appends. The new rule must be linked both to the
    // media rule and to the sheet around it, and the sheet's owner is told once.
    QCOMPARE(media->insertRule(DOMString("p {}"), 1, code), 1u);
    QCOMPARE(code, 0);
    QCOMPARE(media->cssRules()->item(1)->parentRule(), static_cast<CSSRuleImpl*>(media));
    QCOMPARE(media->cssRules()->item(1)->parentStyleSheet(), sheet.sheet);
    QCOMPARE(media->cssText().string(), QStringLiteral("@media print { \n  a { }\n  p { }\n}"));
    QCOMPARE(services.calls, QStringList {QStringLiteral("updateStyleSelector keep")});

    media->deleteRule(2, code);
    QCOMPARE(code, 1);
    media->deleteRule(0, code);
    QCOMPARE(code, 0);
    QCOMPARE(media->cssText().string(), QStringLiteral("@media print { \n  p { }\n}"));
    // One update from the insertion and one from the successful deletion; the refused calls leave
    // the count alone.
    QCOMPARE(services.calls.size(), 2);
}

void CSSRulesTest::rulesInsideMedia()
{
    SheetHolder sheet(freeSheet(QStringLiteral("@media screen, print { p { color: red } }")));
    auto* media = static_cast<CSSMediaRuleImpl*>(sheet->item(0));
    QCOMPARE(media->media()->mediaText().string(), QStringLiteral("screen, print"));
    CSSRuleImpl* inner = media->cssRules()->item(0);
    QVERIFY(inner);
    QCOMPARE(inner->parentRule(), static_cast<CSSRuleImpl*>(media));
    QCOMPARE(inner->parentStyleSheet(), sheet.sheet);
    // Asking past the end gives null, not an error.
    QVERIFY(!media->cssRules()->item(1));

    // The list is a live view: taken while the sheet has one rule, it reports two after the next
    // parse. That also shows that parseString adds to the existing rules and does not replace
    // them.
    CSSRuleListImpl* live = sheet->cssRules();
    live->ref();
    QCOMPARE(live->length(), 1u);
    sheet->parseString(DOMString("q {}"));
    QCOMPARE(live->length(), 2u);
    live->deref();
}

void CSSRulesTest::mediaRuleOutlivesItsSheet()
{
    CSSMediaRuleImpl* media;
    CSSRuleImpl* inner;
    {
        SheetHolder sheet(freeSheet(QStringLiteral("@media print { p { color: red } }")));
        media = static_cast<CSSMediaRuleImpl*>(sheet->item(0));
        media->ref(); // a script keeps the rule
        // Not referenced here, so it is usable only while the media rule keeps it; the final deref
        // must stay after the last use of inner.
        inner = media->cssRules()->item(0);
    }
    // The rules inside point at the rule that still lives, never at the sheet that has gone.
    QVERIFY(!media->parentStyleSheet());
    QCOMPARE(inner->parentRule(), static_cast<CSSRuleImpl*>(media));
    QVERIFY(!inner->parentStyleSheet());
    QCOMPARE(inner->cssText().string(), QStringLiteral("p { color: red; }"));
    media->deref();
}

void CSSRulesTest::refusedSetters()
{
    SheetHolder sheet(freeSheet(QStringLiteral("p { color: red }")));
    auto* rule = static_cast<CSSStyleRuleImpl*>(sheet->item(0));
    int code = 0;
    rule->setCssText(DOMString("q {}"), code);
    QCOMPARE(code, 7);
    // Reset so that the 7 left by the first setter cannot satisfy the second check.
    code = 0;
    rule->setSelectorText(DOMString("q"), code);
    QCOMPARE(code, 7);
    QCOMPARE(rule->cssText().string(), QStringLiteral("p { color: red; }"));
}

void CSSRulesTest::namespaces()
{
    SheetHolder sheet(freeSheet(QString()));
    NameIdTable* table = nameTable(NameTableKind::Namespace);
    // The ids taken here are given back with derefId at the end, so a and b stay valid for
    // comparison even after the rules that use them are deleted.
    const quint16 a = table->addName(DOMString("urn:a"), NameIdTable::Exact);
    const quint16 b = table->addName(DOMString("urn:b"), NameIdTable::Exact);

    // The four rules appended in this test take indexes 0 to 3 in order, and the deletions further
    // down rely on that.
    sheet->appendNamespaceRule(new CSSNamespaceRuleImpl(sheet.sheet, DOMString(""), DOMString("urn:a")));
    QCOMPARE(sheet->defaultNamespace(), a);
    sheet->appendNamespaceRule(new CSSNamespaceRuleImpl(sheet.sheet, DOMString(""), DOMString("urn:b")));
    QCOMPARE(sheet->defaultNamespace(), b);
    // The same prefix is declared twice; the later declaration wins, so x resolves to b.
    sheet->appendNamespaceRule(new CSSNamespaceRuleImpl(sheet.sheet, DOMString("x"), DOMString("urn:a")));
    sheet->appendNamespaceRule(new CSSNamespaceRuleImpl(sheet.sheet, DOMString("x"), DOMString("urn:b")));

    NamespaceIdRef slot;
    slot.setId(7);
    sheet->resolveNamespace(slot, DOMString("x"));
    QCOMPARE(slot.id(), b);
    sheet->resolveNamespace(slot, DOMString("*"));
    QCOMPARE(slot.id(), NameIdTable::noId);
    sheet->resolveNamespace(slot, DOMString(""));
    QCOMPARE(slot.id(), quint16(emptyNamespace));
    // An undeclared prefix gives emptyNamespace; it does not fall back to the default namespace,
    // which is b at this point.
    sheet->resolveNamespace(slot, DOMString("nosuch"));
    QCOMPARE(slot.id(), quint16(emptyNamespace));

    // Deleting the default rules leaves no default namespace.
    int code = -1;
    // Removes the later of the two default declarations, so the earlier one counts again and the
    // default goes from b back to a. Once index 0 is gone too, only the x rules remain and the
    // default is noId.
    sheet->deleteRule(1, code);
    QCOMPARE(code, 0);
    QCOMPARE(sheet->defaultNamespace(), a);
    sheet->deleteRule(0, code);
    QCOMPARE(sheet->defaultNamespace(), NameIdTable::noId);
    table->derefId(a);
    table->derefId(b);
}

void CSSRulesTest::sheetList()
{
    auto* list = new StyleSheetListImpl;
    list->ref();
    auto* visible = new CSSStyleSheetImpl(static_cast<NodeImpl*>(nullptr));
    // The final argument, true, makes this sheet hidden: the list stores it, but length and item
    // pass over it.
    auto* hidden = new CSSStyleSheetImpl(static_cast<NodeImpl*>(nullptr), DOMString(), true);
    list->add(hidden);
    list->add(visible);
    list->add(visible);
    QCOMPARE(list->length(), 1u);
    QCOMPARE(list->item(0), visible);
    QVERIFY(!list->item(1));
    list->remove(hidden);
    // One entry is left after hidden is removed, so the second add of visible did not store a
    // duplicate.
    QCOMPARE(list->sheets().size(), 1);
    list->deref();
}

void CSSRulesTest::setMediaSameList()
{
    SheetHolder sheet(freeSheet(QString()));
    auto* media = new MediaListImpl(nullptr, DOMString("print"), false);
    sheet->setMedia(media);
    // Setting the list already in place must neither free it nor leave it without its parent. The
    // test holds no reference of its own, so the checks below depend on the sheet still keeping
    // it.
    sheet->setMedia(media);
    QCOMPARE(media->parent(), static_cast<StyleBaseImpl*>(sheet.sheet));
    QCOMPARE(media->parentStyleSheet(), sheet.sheet);
    QCOMPARE(sheet->media()->mediaText().string(), QStringLiteral("print"));
}

void CSSRulesTest::importLoads()
{
    TestCSSServices services;
    SheetHolder sheet(
        new CSSStyleSheetImpl(TestCSSServices::fakeOwnerNode(), DOMString("http://example.org/css/s.css")));
    sheet->parseString(DOMString("@import url(a.css) print; @import 's.css'; @import url(/css/s.css);"));
    QCOMPARE(sheet->length(), 3u);
    // The sheet's own URL is not fetched again.
    QCOMPARE(services.requested, QStringList {QStringLiteral("http://example.org/css/a.css")});
    // The test plays the loader for this rule by calling setStyleSheet and later error directly.
    // The outer sheet counts as loading for as long as this import does.
    auto* import = static_cast<CSSImportRuleImpl*>(sheet->item(0));
    QVERIFY(import->isLoading());
    QVERIFY(sheet->isLoading());
    QVERIFY(!static_cast<CSSImportRuleImpl*>(sheet->item(1))->isLoading());
    QCOMPARE(services.cachedSheets.first()->clients.size(), 1);

    import->setStyleSheet(DOMString("http://example.org/css/a.css"), DOMString("p { color: red }"), DOMString("utf-8"),
        DOMString("text/css"));
    QVERIFY(!import->isLoading());
    QVERIFY(!sheet->isLoading());
    QVERIFY(import->styleSheet());
    QCOMPARE(sheetText(import->styleSheet()), QStringLiteral("p { color: red; }"));
    QCOMPARE(import->styleSheet()->charset().string(), QStringLiteral("utf-8"));
    QCOMPARE(import->styleSheet()->parentStyleSheet(), sheet.sheet);

    import->error(404, QStringLiteral("gone"));
    QVERIFY(!import->styleSheet());
    QVERIFY(!import->isLoading());
}

// The rules column is the number of rules in the imported sheet: 1 when the text was accepted, 0
// when its type was refused. Strict mode takes text/css or an empty type here; quirks mode also
// takes text/plain, but only from the same origin.
void CSSRulesTest::importMimeTypes_data()
{
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<int>("rules");

    QTest::newRow("strict css") << false << "http://example.org/a.css"
                                << "text/css" << 1;
    QTest::newRow("strict unknown type") << false << "http://example.org/a.css"
                                         << "" << 1;
    QTest::newRow("strict plain text") << false << "http://example.org/a.css"
                                       << "text/plain" << 0;
    QTest::newRow("quirks same origin plain text") << true << "http://example.org/a.css"
                                                   << "text/plain" << 1;
    // Another origin's page must not be read back through the rules.
    QTest::newRow("quirks other origin html") << true << "http://other.example/a"
                                              << "text/html" << 0;
    QTest::newRow("quirks other origin css") << true << "http://other.example/a.css"
                                             << "text/css" << 1;
}

void CSSRulesTest::importMimeTypes()
{
    QFETCH(bool, quirks);
    QFETCH(QString, url);
    QFETCH(QString, mimeType);
    QFETCH(int, rules);

    TestCSSServices services;
    SheetHolder sheet(new CSSStyleSheetImpl(TestCSSServices::fakeOwnerNode()));
    // The second argument is the strict flag, hence the negation.
    sheet->parseString(DOMString("@import url(a.css);"), !quirks);
    auto* import = static_cast<CSSImportRuleImpl*>(sheet->item(0));
    // As the loader does: the answer came from url, whatever the rule asked for.
    QCOMPARE(services.cachedSheets.size(), 1);
    services.cachedSheets.first()->setFinalUrl(QUrl(url));
    import->setStyleSheet(DOMString(url), DOMString("p { color: red }"), DOMString(), DOMString(mimeType));
    // A refused answer still leaves a child sheet, just an empty one, so a null check cannot
    // detect the refusal.
    QVERIFY(import->styleSheet());
    QCOMPARE(int(import->styleSheet()->length()), rules);
}

void CSSRulesTest::importWithoutLoader()
{
    // Present only to show that nothing is asked of it: no request and no style update.
    TestCSSServices services;
    // A free-standing sheet has no document, hence no loader: the import never counts as loading.
    SheetHolder sheet(freeSheet(QStringLiteral("@import url(a.css);")));
    QCOMPARE(sheet->length(), 1u);
    QVERIFY(services.requested.isEmpty());
    QVERIFY(!sheet->isLoading());
    int code = -1;
    // The insertion succeeds without recording an update, unlike in insertRule, where the sheet
    // has an owner node.
    QCOMPARE(sheet->insertRule(DOMString("@import 'b.css';"), 0, code), 0u);
    QCOMPARE(code, 0);
    QVERIFY(services.requested.isEmpty());
    QVERIFY(services.calls.isEmpty());
}

void CSSRulesTest::baseURLAndMode()
{
    TestCSSServices services;
    SheetHolder owned(new CSSStyleSheetImpl(TestCSSServices::fakeOwnerNode()));
    // Created without a URL of its own, the sheet takes its base from the document.
    QCOMPARE(owned->baseURL(), services.url);
    owned->parseString(DOMString("@import url(http://example.org/css/a.css); p { color: red }"), false);
    auto* import = static_cast<CSSImportRuleImpl*>(owned->item(0));
    import->setStyleSheet(
        DOMString("http://example.org/css/a.css"), DOMString("q { color: red }"), DOMString(), DOMString("text/css"));
    CSSStyleSheetImpl* child = import->styleSheet();
    // The child's base is the address its text came from, not the base of the sheet that imports
    // it.
    QCOMPARE(child->baseURL(), QUrl(QStringLiteral("http://example.org/css/a.css")));
    // Quirks mode travels down to what the sheet makes.
    QVERIFY(!owned->useStrictParsing());
    QVERIFY(!child->useStrictParsing());
    auto* rule = static_cast<CSSStyleRuleImpl*>(child->item(0));
    QVERIFY(!rule->useStrictParsing());
    // A rule reports the sheet directly around it, which is the imported one and not the outer
    // one. From there ownerRule leads back to the import.
    QCOMPARE(rule->stylesheet(), static_cast<StyleSheetImpl*>(child));
    QCOMPARE(child->ownerRule(), static_cast<CSSRuleImpl*>(import));

    // With no parent or owner to inherit from, the base URL is empty, parsing is strict and there
    // is no document.
    SheetHolder free(freeSheet(QString()));
    QVERIFY(free->baseURL().isEmpty());
    QVERIFY(free->useStrictParsing());
    QVERIFY(!free->document());
}

// The first call to image requests the picture and registers the value as a client; the second
// must reuse both, so one request and one client remain. The inner scope destroys the value, which
// has to take it off the client list.
void CSSRulesTest::imageValueStaysRegistered()
{
    TestCSSServices services;
    {
        CSSImageValueImpl value(DOMString("i.png"), nullptr);
        QCOMPARE(value.image(TestCSSServices::fakeDocument()), services.image);
        QCOMPARE(value.image(TestCSSServices::fakeDocument()), services.image);
        QCOMPARE(services.requested, QStringList {QStringLiteral("i.png")});
        QCOMPARE(services.imageClients.size(), 1);
    }
    QVERIFY(services.imageClients.isEmpty());
}

// Runs the slots without a GUI application. The moc file is included below because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CSSRulesTest)
#include "tst_css_rules.moc"
