/*
 * Checks how link and style elements own their sheets, and how a load raises and lowers the
 * document's count of pending sheets. The helpers build an element completely, put it in the head
 * of a Page and return it, so a test can read the count before the event loop runs. The QTRY
 * macros and qWait then run that loop, in which loads finish or fail and must give their count
 * back once. Data URLs serve for loads that succeed, a refused port for those that fail. The
 * loader's cache outlives a single Page, so it is emptied before each test.
 */
#include "html_page_fixture.h"

#include "core/character_data_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_link_element_impl.h"
#include "html/html_style_element_impl.h"
#include "loader/cache.h"

#include <QtTest>

using namespace DOM;

namespace {

// A port nothing listens on: requests are made and fail once the event loop runs.
const char* const refusedSheet = "http://127.0.0.1:1/never.css";

// Turns CSS text into a URL that needs no server: "p {}" becomes "data:text/css,p%20%7B%7D". One
// two-argument arg call fills both markers in a single pass, so a "%20" in the encoded CSS is not
// taken for a marker.
QString dataSheet(const QString& css, const char* type = "text/css")
{
    return QStringLiteral("data:%1,%2").arg(QLatin1String(type), QString::fromLatin1(QUrl::toPercentEncoding(css)));
}

// The link gets its attributes while it is still outside the tree, so insertion into the head is
// the moment when it acts on them. extra holds at most one further attribute, written
// "name=value".
HTMLLinkElementImpl* addLink(Page& page, const QString& rel, const QString& href, const QString& extra = QString())
{
    auto* link = static_cast<HTMLLinkElementImpl*>(page.document->createElement(DOMString("link")));
    // Holds the new element until the head has taken it; after the return the tree keeps it alive,
    // and callers get a plain pointer.
    NodeRef keep(link);
    setAttr(link, "rel", rel);
    // The split is at the first "=" alone, so a value may contain more of them. "title=Other"
    // gives the name "title" and the value "Other".
    if (!extra.isEmpty())
        setAttr(link, qPrintable(extra.section(QLatin1Char('='), 0, 0)), extra.section(QLatin1Char('='), 1));
    // The href comes after rel and extra, so the kind of link, its media and its disabled state
    // are known when the URL is set.
    setAttr(link, "href", href);
    int code = 0;
    page.firstWithTag(ID_HEAD)->appendChild(link, code);
    return link;
}

// Adds the type and the text before the style enters the head, so the sheet is built from an
// element that is already complete.
HTMLStyleElementImpl* addStyle(Page& page, const QString& css, const QString& type = QString())
{
    auto* style = static_cast<HTMLStyleElementImpl*>(page.document->createElement(DOMString("style")));
    NodeRef keep(style);
    // A null type means no attribute at all; an empty but non-null string would still set one.
    if (!type.isNull())
        setAttr(style, "type", type);
    int code = 0;
    style->appendChild(new TextImpl(page.document, DOMString(css)), code);
    page.firstWithTag(ID_HEAD)->appendChild(style, code);
    return style;
}

// A missing sheet counts as 0 rules, just like an empty one. A test that expects 0 has to check
// first that the sheet exists.
unsigned ruleCount(const CSSStyleSheetImpl* sheet)
{
    return sheet ? sheet->length() : 0;
}

} // namespace

class TestStyleSheetOwners : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and each data row. A sheet left in the cache
    // could otherwise answer a later row's request, and the test that expects exactly one cached
    // object would count leftovers.
    void init() { orvel::Cache::clear(); }

    void linkLoadsAndGivesBackItsCount();
    void failedLoadGivesBackItsCount();
    void refusedRequestLeavesNothingPending_data();
    void refusedRequestLeavesNothingPending();
    void alternateNeverCounts();
    void disabledFlipsKeepTheBalance();
    void removalAndDestructionWhileLoading();
    void documentDestroyedWhileLoading();
    void icons_data();
    void icons();
    void linkMedia_data();
    void linkMedia();
    void linkRequestsItsCompletedHref_data();
    void linkRequestsItsCompletedHref();
    void foreignMimeTypeOnlyInQuirks_data();
    void foreignMimeTypeOnlyInQuirks();

    void styleTypes_data();
    void styleTypes();
    void styleTextAndComments();
    void sheetOutlivesItsElement();
    void styleBuiltOutsideTheDocument();
    void styleWithLoadingImportCountsUntilRemoved();
    void sheetsReachTheDocumentsList();
};

void TestStyleSheetOwners::linkLoadsAndGivesBackItsCount()
{
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    HTMLLinkElementImpl* link
        = addLink(page, QStringLiteral("stylesheet"), dataSheet(QStringLiteral("p { color: red }")));
    // Even a data URL is not delivered inside addLink, so the load is still open here and the
    // count can be seen at 1.
    QCOMPARE(page.document->pendingSheetCount(), 1);
    QVERIFY(link->isRequested());
    QVERIFY(link->sheetIsLoading());
    // Runs the event loop until the sheet is there, or fails after a timeout. The checks below
    // hold only once this has passed.
    QTRY_VERIFY(link->sheet());
    QCOMPARE(page.document->pendingSheetCount(), 0);
    QVERIFY(!link->sheetIsLoading());
    QCOMPARE(ruleCount(link->sheet()), 1u);
    // The document's total and the link's own record of counting must agree, or a later removal
    // could give back a count twice.
    QVERIFY(!link->countsAsPending());
}

void TestStyleSheetOwners::failedLoadGivesBackItsCount()
{
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    HTMLLinkElementImpl* link = addLink(page, QStringLiteral("stylesheet"), QLatin1String(refusedSheet));
    QCOMPARE(page.document->pendingSheetCount(), 1);
    // Waits on the request and not on the sheet: sheet() is null both before and after a failed
    // load, so it cannot tell when the load has ended.
    QTRY_VERIFY(!link->requestPending());
    QCOMPARE(page.document->pendingSheetCount(), 0);
    QVERIFY(!link->sheet());
}

void TestStyleSheetOwners::refusedRequestLeavesNothingPending_data()
{
    QTest::addColumn<QString>("rel");
    QTest::newRow("stylesheet") << "stylesheet";
    QTest::newRow("alternate stylesheet") << "alternate stylesheet";
}

void TestStyleSheetOwners::refusedRequestLeavesNothingPending()
{
    QFETCH(QString, rel);
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    // Must be set before addLink, because the request is tried as soon as the link enters the
    // head.
    page.part().onlyLocal = true;
    HTMLLinkElementImpl* link = addLink(page, rel, QLatin1String(refusedSheet));
    // Checked without running the event loop: a refused request gets no later reply, so the state
    // has to be right when addLink returns.
    QCOMPARE(page.document->pendingSheetCount(), 0);
    // Not even an alternate link stays loading for ever.
    QVERIFY(!link->requestPending());
    QVERIFY(!link->sheetIsLoading());
}

// An alternate sheet is loaded but does not hold up the document, so the count is 0 both while it
// loads and after it arrives.
void TestStyleSheetOwners::alternateNeverCounts()
{
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    HTMLLinkElementImpl* link = addLink(page, QStringLiteral("alternate stylesheet"),
        dataSheet(QStringLiteral("p { color: red }")), QStringLiteral("title=Other"));
    QVERIFY(link->isAlternate());
    QCOMPARE(page.document->pendingSheetCount(), 0);
    QTRY_VERIFY(link->sheet());
    QCOMPARE(page.document->pendingSheetCount(), 0);
    // The title given to the link through addLink's extra argument has to reach the sheet that was
    // loaded for it.
    QCOMPARE(link->sheet()->title().string(), QStringLiteral("Other"));
}

// Four links share one document, and each part must leave the count at 0 for the next. For the
// first link the count runs 0, 0, 1, 0, 1, 0. No event loop runs between its insertion and the
// QTRY line, so its load stays open through all the flips.
void TestStyleSheetOwners::disabledFlipsKeepTheBalance()
{
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    // An alternate link enabled while it loads counts from then on, and its arrival gives that back once.
    HTMLLinkElementImpl* alternate = addLink(page, QStringLiteral("alternate stylesheet"), QLatin1String(refusedSheet));
    QVERIFY(alternate->requestPending());
    QCOMPARE(page.document->pendingSheetCount(), 0);
    // This link was not counted yet, so disabling it must give nothing back; a release here would
    // take the count below zero.
    setAttr(alternate, "disabled", QStringLiteral(""));
    QCOMPARE(page.document->pendingSheetCount(), 0);
    removeAttr(alternate, "disabled");
    // Removing "disabled" turns the link into a preferred sheet despite its rel, which is why it
    // starts to count.
    QVERIFY(!alternate->isAlternate());
    QCOMPARE(page.document->pendingSheetCount(), 1);
    // Flipping again while the load runs moves the one count back and forth, never twice.
    setAttr(alternate, "disabled", QStringLiteral(""));
    QCOMPARE(page.document->pendingSheetCount(), 0);
    QVERIFY(alternate->isAlternate());
    removeAttr(alternate, "disabled");
    // The second removal finds no attribute and must not add another count.
    removeAttr(alternate, "disabled");
    QCOMPARE(page.document->pendingSheetCount(), 1);
    // When the failure arrives, the link holds one count whatever the number of flips, so a single
    // release brings the total to 0.
    QTRY_VERIFY(!alternate->requestPending());
    QCOMPARE(page.document->pendingSheetCount(), 0);

    // A disabled link requests nothing; enabled, it starts loading.
    HTMLLinkElementImpl* later = addLink(page, QStringLiteral("stylesheet"),
        QStringLiteral("http://127.0.0.1:1/later.css"), QStringLiteral("disabled=disabled"));
    QVERIFY(!later->isRequested());
    QCOMPARE(page.document->pendingSheetCount(), 0);
    removeAttr(later, "disabled");
    QVERIFY(later->isRequested());
    QCOMPARE(page.document->pendingSheetCount(), 1);
    QTRY_VERIFY(!later->requestPending());
    QCOMPARE(page.document->pendingSheetCount(), 0);

    // A plain link disabled while loading gives its count back at once, and its arrival adds no second release.
    HTMLLinkElementImpl* plain
        = addLink(page, QStringLiteral("stylesheet"), QStringLiteral("http://127.0.0.1:1/plain.css"));
    QCOMPARE(page.document->pendingSheetCount(), 1);
    setAttr(plain, "disabled", QStringLiteral(""));
    QCOMPARE(page.document->pendingSheetCount(), 0);
    // The request goes on although the link is disabled. Its end has to be awaited to show that
    // the count, already 0, is not lowered again.
    QTRY_VERIFY(!plain->requestPending());
    QCOMPARE(page.document->pendingSheetCount(), 0);

    // Disabling a loaded link keeps its sheet.
    HTMLLinkElementImpl* loaded = addLink(page, QStringLiteral("stylesheet"), dataSheet(QStringLiteral("p{}")));
    QTRY_VERIFY(loaded->sheet());
    setAttr(loaded, "disabled", QStringLiteral(""));
    QVERIFY(loaded->sheet());
    QCOMPARE(page.document->pendingSheetCount(), 0);
}

// The count runs 1, 0, 1, 0 as the link is inserted, removed, inserted and removed again, all
// before the event loop can deliver the failure.
void TestStyleSheetOwners::removalAndDestructionWhileLoading()
{
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    HTMLLinkElementImpl* link = addLink(page, QStringLiteral("stylesheet"), QLatin1String(refusedSheet));
    QCOMPARE(page.document->pendingSheetCount(), 1);
    {
        // Outside the tree this is what keeps the link alive. It goes at the end of the block,
        // when the link has no parent, and the element is destroyed with its request still open.
        NodeRef keep(link);
        int code = 0;
        link->parentNode()->removeChild(link, code);
        QCOMPARE(page.document->pendingSheetCount(), 0);
        // Back in the page it loads, and counts, again.
        page.firstWithTag(ID_HEAD)->appendChild(link, code);
        QCOMPARE(page.document->pendingSheetCount(), 1);
        link->parentNode()->removeChild(link, code);
    }
    // Destroyed while its request runs: nothing stays pending and the late failure finds no client.
    QCOMPARE(page.document->pendingSheetCount(), 0);
    // Gives the failing request time to report. A reply sent to the destroyed link, or a second
    // release, would show up here.
    QTest::qWait(50);
    QCOMPARE(page.document->pendingSheetCount(), 0);
}

void TestStyleSheetOwners::documentDestroyedWhileLoading()
{
    // Created with new so that the test can choose when the page dies, namely before its requests
    // have ended.
    auto* page = new Page;
    page->write(QStringLiteral("<head><link rel=stylesheet href=http://127.0.0.1:1/a.css>"
                               "<style>@import url(http://127.0.0.1:1/b.css);</style></head><body>x"));
    // The link alone accounts for one. The import inside the style may add another, depending on
    // whether it is fetched in this set-up.
    QVERIFY(page->document->pendingSheetCount() >= 1);
    delete page;
    // There is nothing left to compare: the test passes if late replies run through the event loop
    // without touching the deleted page.
    QTest::qWait(50);
}

// "icon" says whether the part is told of an icon URL, "requested" whether the link fetches a
// sheet. The rel value is taken as whole words, so "iconic" and "apple-touch-icon" do not match,
// while a separate "stylesheet" beside the latter still does.
void TestStyleSheetOwners::icons_data()
{
    QTest::addColumn<QString>("rel");
    QTest::addColumn<bool>("inFrame");
    QTest::addColumn<bool>("icon");
    QTest::addColumn<bool>("requested");
    QTest::newRow("shortcut icon") << "shortcut icon" << false << true << false;
    QTest::newRow("icon and stylesheet: only the icon") << "icon stylesheet" << false << true << false;
    QTest::newRow("icon in a frame") << "Shortcut Icon" << true << false << false;
    QTest::newRow("hyphenated icon name is no icon") << "apple-touch-icon stylesheet" << false << false << true;
    QTest::newRow("iconic is no icon") << "iconic" << false << false << false;
}

void TestStyleSheetOwners::icons()
{
    QFETCH(QString, rel);
    QFETCH(bool, inFrame);
    QFETCH(bool, icon);
    QFETCH(bool, requested);
    // Declared before the page, so it is destroyed after it; the page's part may point to it for
    // as long as the page lives.
    PagePart parent;
    Page page;
    if (inFrame)
        page.part().parent = &parent;
    page.write(QStringLiteral("<head></head><body>x"));
    HTMLLinkElementImpl* link = addLink(page, rel, QStringLiteral("favicon.ico"));
    // The page's own URL lies in /dir/, so the relative name is completed to that directory before
    // the part hears of it.
    QCOMPARE(
        page.part().icons, icon ? QStringList {QStringLiteral("http://127.0.0.1:1/dir/favicon.ico")} : QStringList());
    QCOMPARE(link->isRequested(), requested);
}

void TestStyleSheetOwners::linkMedia_data()
{
    QTest::addColumn<QString>("media");
    QTest::addColumn<bool>("requested");
    QTest::newRow("none") << QString() << true;
    QTest::newRow("all") << "all" << true;
    QTest::newRow("screen and print") << "Screen, print" << true;
    QTest::newRow("print") << "print" << true;
    QTest::newRow("handheld") << "handheld" << false;
    // The medium decides about the request, not the feature: a width that a window will hardly
    // reach does not stop the fetch.
    QTest::newRow("screen with a feature") << "screen and (min-width: 10000px)" << true;
    // One medium alone, as nearly every page writes it, in any case and with blanks around.
    QTest::newRow("screen") << "screen" << true;
    QTest::newRow("print in capitals") << "PRINT" << true;
    QTest::newRow("print between blanks") << " print\t" << true;
    // A value of blanks names no medium and therefore restricts nothing, the same as a missing
    // attribute.
    QTest::newRow("blanks only") << "  " << true;
    // Near misses of those names are media of their own.
    QTest::newRow("printer") << "printer" << false;
    QTest::newRow("screens") << "screens" << false;
    QTest::newRow("only print") << "only print" << true;
    QTest::newRow("not all") << "not all" << false;
}

void TestStyleSheetOwners::linkMedia()
{
    QFETCH(QString, media);
    QFETCH(bool, requested);
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    // A null value leaves the attribute out. The row of blanks still sets one, because "media="
    // makes the extra argument non-empty.
    HTMLLinkElementImpl* link = addLink(page, QStringLiteral("stylesheet"), QLatin1String(refusedSheet),
        media.isNull() ? QString() : QStringLiteral("media=") + media);
    QCOMPARE(link->isRequested(), requested);
    QCOMPARE(page.document->pendingSheetCount(), requested ? 1 : 0);
    // For rows that request nothing this passes at once; the others wait for the refused load to
    // give its count back.
    QTRY_COMPARE(page.document->pendingSheetCount(), 0);
}

// The sheet is fetched from the URL the href was completed to when it was set, against the page or
// its base, and from no other.
void TestStyleSheetOwners::linkRequestsItsCompletedHref_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("requested");
    QTest::newRow("relative") << QString() << "a.css"
                              << "http://127.0.0.1:1/dir/a.css";
    QTest::newRow("dot segments") << QString() << "sub/../x/./b.css"
                                  << "http://127.0.0.1:1/dir/x/b.css";
    // Encoded dots act as a parent step: "%2E%2E/c.css" seen from /dir/ leaves that directory and
    // ends at /c.css.
    QTest::newRow("encoded dots") << QString() << "%2E%2E/c.css"
                                  << "http://127.0.0.1:1/c.css";
    // The blank inside the query is kept as it is, whereas blanks around the whole value, in the
    // next row, are dropped.
    QTest::newRow("root and query") << QString() << "/d.css?v=1 2"
                                    << "http://127.0.0.1:1/d.css?v=1 2";
    QTest::newRow("blanks around") << QString() << "  e.css\n"
                                   << "http://127.0.0.1:1/dir/e.css";
    // The base replaces the page's URL as the starting point: /other/ and "../f.css" give /f.css,
    // not a path below /dir/.
    QTest::newRow("against the base") << "http://127.0.0.1:1/other/"
                                      << "../f.css"
                                      << "http://127.0.0.1:1/f.css";
    QTest::newRow("absolute") << "http://127.0.0.1:1/other/"
                              << "http://127.0.0.1:1/g.css"
                              << "http://127.0.0.1:1/g.css";
}

void TestStyleSheetOwners::linkRequestsItsCompletedHref()
{
    QFETCH(QString, base);
    QFETCH(QString, href);
    QFETCH(QString, requested);
    Page page;
    page.write(base.isEmpty() ? QStringLiteral("<head></head><body>x")
                              : QStringLiteral("<head><base href=\"%1\"></head><body>x").arg(base));
    HTMLLinkElementImpl* link = addLink(page, QStringLiteral("stylesheet"), href);
    QVERIFY(link->isRequested());
    QCOMPARE(link->href().string(), requested);
    QVERIFY(orvel::Cache::objectForURL(requested));
    // Exactly one object means that no second request went out for another form of the URL. This
    // relies on the cache having been cleared in init.
    QCOMPARE(orvel::Cache::objectCount(), 1);
    QTRY_COMPARE(page.document->pendingSheetCount(), 0);
}

// Without a doctype the page is in quirks mode and accepts CSS sent as text/plain.
void TestStyleSheetOwners::foreignMimeTypeOnlyInQuirks_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<unsigned>("rules");
    QTest::newRow("quirks") << QString() << 1u;
    QTest::newRow("strict") << "<!DOCTYPE html>" << 0u;
}

void TestStyleSheetOwners::foreignMimeTypeOnlyInQuirks()
{
    QFETCH(QString, doctype);
    QFETCH(unsigned, rules);
    Page page;
    page.write(doctype + QStringLiteral("<head></head><body>x"));
    HTMLLinkElementImpl* link
        = addLink(page, QStringLiteral("stylesheet"), dataSheet(QStringLiteral("p { color: red }"), "text/plain"));
    // In strict mode a sheet object arrives too, only without rules. Waiting for it first makes
    // the expected 0 mean "empty" and not "not loaded yet".
    QTRY_VERIFY(link->sheet());
    QCOMPARE(ruleCount(link->sheet()), rules);
    QCOMPARE(page.document->pendingSheetCount(), 0);
}

void TestStyleSheetOwners::styleTypes_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<bool>("sheet");
    QTest::newRow("no type") << QString() << true;
    QTest::newRow("text/css") << "text/css" << true;
    QTest::newRow("capitals") << "TEXT/CSS" << true;
    QTest::newRow("another language") << "text/less" << false;
}

void TestStyleSheetOwners::styleTypes()
{
    QFETCH(QString, type);
    QFETCH(bool, sheet);
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    HTMLStyleElementImpl* style = addStyle(page, QStringLiteral("p { color: red }"), type);
    // The sheet of a style without imports is built during addStyle, so neither this check nor the
    // count needs the event loop.
    QCOMPARE(bool(style->sheet()), sheet);
    QCOMPARE(page.document->pendingSheetCount(), 0);
}

// A sheet a script still holds forgets its element when the element lets it go or is destroyed.
void TestStyleSheetOwners::sheetOutlivesItsElement()
{
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    HTMLStyleElementImpl* style = addStyle(page, QStringLiteral("p { color: red }"));
    CSSStyleSheetImpl* sheet = style->sheet();
    QVERIFY(sheet);
    QCOMPARE(sheet->ownerNode(), static_cast<NodeImpl*>(style));
    // New text gives the element a new sheet; the old one is no longer the element's.
    sheet->ref();
    int code = 0;
    style->appendChild(new TextImpl(page.document, DOMString("i {}")), code);
    QVERIFY(style->sheet() != sheet);
    QCOMPARE(sheet->ownerNode(), static_cast<NodeImpl*>(nullptr));
    sheet->deref();

    sheet = style->sheet();
    QVERIFY(sheet);
    sheet->ref();
    // Keeps the style alive through its removal, so that the deref below is what destroys it while
    // the test still holds the sheet. After that deref the style pointer must not be used.
    style->ref();
    style->parentNode()->removeChild(style, code);
    QCOMPARE(code, 0);
    style->deref();
    QCOMPARE(sheet->ownerNode(), static_cast<NodeImpl*>(nullptr));
    sheet->deref();
}

void TestStyleSheetOwners::styleTextAndComments()
{
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    HTMLStyleElementImpl* style = addStyle(page, QStringLiteral("p { color: red }"));
    int code = 0;
    // A comment node's text is part of the sheet: old pages hid their rules from old browsers that way.
    style->appendChild(page.document->createComment(DOMString("b { color: blue }")), code);
    // One rule comes from the text node and one from the comment node.
    QCOMPARE(ruleCount(style->sheet()), 2u);
    // A media attribute takes effect at the next rebuild.
    setAttr(style, "media", QStringLiteral("handheld"));
    QVERIFY(style->sheet());
    // New text forces the rebuild, and only now does "handheld" count: the sheet that survived the
    // attribute change is dropped.
    style->appendChild(new TextImpl(page.document, DOMString("i {}")), code);
    QVERIFY(!style->sheet());
    QCOMPARE(page.document->pendingSheetCount(), 0);
}

void TestStyleSheetOwners::styleBuiltOutsideTheDocument()
{
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    auto* style = static_cast<HTMLStyleElementImpl*>(page.document->createElement(DOMString("style")));
    NodeRef keep(style);
    int code = 0;
    style->appendChild(new TextImpl(page.document, DOMString("p { color: red }")), code);
    QVERIFY(style->sheet());
    // Kept as a bare address for the comparison below, which tells the same sheet from an equal
    // one built anew.
    CSSStyleSheetImpl* before = style->sheet();
    page.firstWithTag(ID_HEAD)->appendChild(style, code);
    // Insertion keeps the sheet it had.
    QVERIFY(style->sheet() == before);
    QCOMPARE(page.document->pendingSheetCount(), 0);
}

void TestStyleSheetOwners::styleWithLoadingImportCountsUntilRemoved()
{
    Page page;
    page.write(QStringLiteral("<head></head><body>x"));
    HTMLStyleElementImpl* style = addStyle(page, QStringLiteral("@import url(http://127.0.0.1:1/i.css); p {}"));
    if (!style->sheetIsLoading())
        QSKIP("the import is not fetched in this set-up");
    QCOMPARE(page.document->pendingSheetCount(), 1);
    NodeRef keep(style);
    int code = 0;
    // The removal must release the count while the import is still loading; the wait below shows
    // that its late end releases nothing more.
    style->parentNode()->removeChild(style, code);
    QCOMPARE(page.document->pendingSheetCount(), 0);
    QTest::qWait(50);
    QCOMPARE(page.document->pendingSheetCount(), 0);
}

void TestStyleSheetOwners::sheetsReachTheDocumentsList()
{
    Page page;
    // The link colour on the body makes that element a sheet owner as well, a third source for the
    // list besides the link and the style.
    page.write(QStringLiteral("<head></head><body link=red>x</body>"));
    HTMLLinkElementImpl* link = addLink(page, QStringLiteral("stylesheet"), dataSheet(QStringLiteral("p {}")));
    HTMLStyleElementImpl* style = addStyle(page, QStringLiteral("b {}"));
    // The link's sheet must have arrived before the list is built, or there would be nothing to
    // find in it.
    QTRY_VERIFY(link->sheet());
    page.document->rebuildStyleSheetList(true);
    QList<StyleSheetImpl*> sheets = page.document->styleSheets()->sheets();
    QVERIFY(sheets.contains(link->sheet()));
    QVERIFY(sheets.contains(style->sheet()));
    auto* body = static_cast<HTMLElementImpl*>(page.document->body());
    QVERIFY(body->styleSheetSource() && body->styleSheetSource()->sheet());
    QVERIFY(sheets.contains(body->styleSheetSource()->sheet()));
    // A disabled link keeps its sheet, but the document leaves it out.
    setAttr(link, "disabled", QStringLiteral(""));
    page.document->rebuildStyleSheetList(true);
    // The variable is a list of its own and does not follow the rebuild, so it has to be read
    // again.
    sheets = page.document->styleSheets()->sheets();
    QVERIFY(link->sheet());
    QVERIFY(!sheets.contains(link->sheet()));
    QVERIFY(sheets.contains(style->sheet()));
}

QTEST_MAIN(TestStyleSheetOwners)
#include "tst_style_sheet_owners.moc"
