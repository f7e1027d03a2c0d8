/*
 * Takes HTML and plain-text documents through opening, writing and closing and checks the
 * resulting modes, tree, events, cookies, maps, collections and script runs. Most tests use a
 * Page, whose part() is the component side: they set scripting, referrer or modification date
 * there and read back which scripts ran. Tests that need a special document class, or a listener
 * added between open() and close(), create the document themselves and pair ref() with deref().
 * The cookie tests work on one store for the whole process and clear it before and after use.
 */
#include "html_page_fixture.h"

#include "core/character_data_impl.h"
#include "core/document_type_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "html/html_collection_impl.h"
#include "html/html_div_element_impl.h"
#include "html/html_text_document_impl.h"
#include "platform/cookies/zcookie_server.h"

#include <QTcpServer>
#include <QtTest>

using namespace DOM;

namespace {

// Counts the rendering updates the end of the stream asks for.
class CountingDocument : public HTMLDocumentImpl {
public:
    using HTMLDocumentImpl::HTMLDocumentImpl;
    // Counts first and then passes the call on, so the document goes through the same rendering
    // work as without the counter.
    void updateRendering() override
    {
        ++renderingUpdates;
        HTMLDocumentImpl::updateRendering();
    }
    // Also counts updates made while parsing, so a test that cares about close() alone sets it
    // back to 0 just before.
    int renderingUpdates = 0;
};

// Lists direct children only. Names are put in lower case, so the result does not depend on the
// case nodeName() reports; text nodes appear as "#text".
QString childTags(const NodeImpl* parent)
{
    QStringList names;
    for (const NodeImpl* child = parent->firstChild(); child; child = child->nextSibling())
        names << child->nodeName().string().toLower();
    return names.join(QLatin1Char(' '));
}

} // namespace

class TestHTMLDocument : public QObject {
    Q_OBJECT

private slots:
    void parseModes_data();
    void parseModes();
    void changeModesWaitsForReset();
    void elementCreationFoldsCaseOutsideXHTML();
    void documentChildren_data();
    void documentChildren();
    void closeSendsLoadAndUpdatesRendering_data();
    void closeSendsLoadAndUpdatesRendering();
    void cookieLine_data();
    void cookieLine();
    void setBody();
    void findMap();
    void pageValuesComeFromTheComponent();
    void elementsByNameAndCollections();
    void parsedElementsGetTheirClasses();
    void scriptsRunThroughTheComponent();
    void scriptsWaitForPendingSheets();
    void metaSetCookieGoesThroughTheSameCheck();
    void storedLoginsAreAskedForOnlyWithAView();

    void textSkeleton();
    void textIsNotParsed();
    void textChunksGoToTheFirstPre();
};

void TestHTMLDocument::parseModes_data()
{
    // htmlRequested goes to Page::write() together with the markup; the last three columns are
    // what the document must report afterwards. The modes are compared as plain numbers.
    QTest::addColumn<bool>("htmlRequested");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("parseMode");
    QTest::addColumn<int>("htmlMode");
    QTest::addColumn<bool>("htmlNames");

    // Without a doctype the HTML names flag follows the request: true here, false in the XHTML row
    // without a doctype further down.
    QTest::newRow("html, no doctype") << true << "<p>x" << 1 << 1 << true;
    QTest::newRow("html, html5 doctype") << true << "<!DOCTYPE html><p>x" << 3 << 1 << true;
    QTest::newRow("html, 4.01 strict") << true
                                       << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01//EN\" "
                                          "\"http://www.w3.org/TR/html4/strict.dtd\"><p>x"
                                       << 3 << 1 << true;
    // The public identifier is the same as in the next row. Without a system identifier the parse
    // mode is 1, with one it is 2.
    QTest::newRow("html, 4.01 transitional without system id")
        << true << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\"><p>x" << 1 << 1 << true;
    QTest::newRow("html, 4.01 transitional with system id")
        << true
        << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\" "
           "\"http://www.w3.org/TR/html4/loose.dtd\"><p>x"
        << 2 << 1 << true;
    // The older doctype shares parse mode 1 with the page that has no doctype at all, and differs
    // from it in the HTML mode, 0 instead of 1.
    QTest::newRow("html, 3.2") << true << "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2 Final//EN\"><p>x" << 1 << 0
                               << true;
    QTest::newRow("html, other name") << true << "<!DOCTYPE foo><p>x" << 1 << 0 << true;
    QTest::newRow("xhtml, no doctype") << false << "<p>x" << 2 << 2 << false;
    // An HTML 4 doctype in a page served as XHTML is XHTML, read leniently.
    QTest::newRow("xhtml, html5 doctype") << false << "<!DOCTYPE html><p>x" << 2 << 2 << false;
    QTest::newRow("xhtml, xhtml strict doctype") << false
                                                 << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                                                    "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\"><p>x"
                                                 << 2 << 2 << false;
    // A doctype with a name other than html outweighs the XHTML request: the modes are 1 and 0 as
    // in the HTML case, and this is the one XHTML row that ends with HTML names.
    QTest::newRow("xhtml, other name") << false << "<!DOCTYPE foo><p>x" << 1 << 0 << true;
}

void TestHTMLDocument::parseModes()
{
    QFETCH(bool, htmlRequested);
    QFETCH(QString, markup);
    QFETCH(int, parseMode);
    QFETCH(int, htmlMode);
    QFETCH(bool, htmlNames);
    Page page;
    page.write(markup, htmlRequested);
    QCOMPARE(page.document->parseMode(), parseMode);
    QCOMPARE(page.document->htmlMode(), htmlMode);
    QCOMPARE(page.document->flag(NodeImpl::HTMLNamesFlag), htmlNames);
    // The modes must be settled even in the rows whose markup has no doctype.
    QVERIFY(page.document->modesDetermined());
}

void TestHTMLDocument::changeModesWaitsForReset()
{
    Page page;
    page.document->setHTMLRequested(true);
    // Nothing has reset the modes yet, so this request is ignored: 3 and 2 stay instead of
    // becoming 1 and 0, and the modes still count as undetermined.
    page.document->changeModes(1, 0);
    QCOMPARE(page.document->parseMode(), 3);
    QCOMPARE(page.document->htmlMode(), 2);
    QVERIFY(!page.document->modesDetermined());
    // The reset is what lets the next changeModes() through; the same kind of call had no effect
    // before it.
    page.document->resetParseModes();
    page.document->changeModes(3, 1);
    QCOMPARE(page.document->parseMode(), 3);
    QCOMPARE(page.document->htmlMode(), 1);
    // Once a doctype node is there, a later reset keeps the modes it gave.
    int code = 0;
    auto* doctype = new DocumentTypeImpl(
        page.document->implementation(), page.document, DOMString("html"), DOMString(), DOMString());
    page.document->appendChild(doctype, code);
    QCOMPARE(code, 0);
    // Turning the request to XHTML before the reset makes the check meaningful: a page parsed as
    // XHTML with an html doctype ends with HTML mode 2, while this one has to keep its 1.
    page.document->setHTMLRequested(false);
    page.document->resetParseModes();
    QCOMPARE(page.document->htmlMode(), 1);
}

void TestHTMLDocument::elementCreationFoldsCaseOutsideXHTML()
{
    Page xhtml;
    // Writing an empty page is enough to settle the modes, and these decide how createElement()
    // treats the case of a name.
    xhtml.write(QString(), false);
    ElementImpl* upper = xhtml.document->createElement(DOMString("DIV"));
    // The new element is in no tree, so the NodeRef holds it for as long as the test looks at it.
    NodeRef keepUpper(upper);
    // In XHTML names are case sensitive, so "DIV" must not get the id of the div element.
    QVERIFY(upper->id() != ID_DIV);
    ElementImpl* lower = xhtml.document->createElement(DOMString("div"));
    NodeRef keepLower(lower);
    QVERIFY(dynamic_cast<HTMLDivElementImpl*>(lower));

    Page html;
    html.write(QString(), true);
    ElementImpl* folded = html.document->createElement(DOMString("DIV"));
    NodeRef keepFolded(folded);
    QVERIFY(dynamic_cast<HTMLDivElementImpl*>(folded));
    int code = 0;
    // A name with a space in it is refused: the result is null and the reason arrives through the
    // second argument, which the calls above leave out.
    QVERIFY(!html.document->createElement(DOMString("a b"), &code));
    QCOMPARE(code, 5);
}

void TestHTMLDocument::documentChildren_data()
{
    // kind selects how the node is made; for "html" and "body" it is also the tag name passed to
    // createElement().
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("html element") << "html" << true;
    QTest::newRow("comment") << "comment" << true;
    QTest::newRow("doctype") << "doctype" << true;
    QTest::newRow("text") << "text" << false;
    QTest::newRow("body element") << "body" << false;
}

void TestHTMLDocument::documentChildren()
{
    QFETCH(QString, kind);
    QFETCH(bool, allowed);
    Page page;
    HTMLDocumentImpl* document = page.document;
    NodeImpl* node = nullptr;
    if (kind == QLatin1String("comment"))
        node = document->createComment(DOMString("c"));
    else if (kind == QLatin1String("doctype"))
        node = new DocumentTypeImpl(document->implementation(), document, DOMString("html"), DOMString(), DOMString());
    else if (kind == QLatin1String("text"))
        node = new TextImpl(document, DOMString("t"));
    else
        node = document->createElement(DOMString(kind));
    // childAllowed() is only asked and the node is never inserted, so this reference is what holds
    // it during the test.
    NodeRef keep(node);
    QCOMPARE(document->childAllowed(node), allowed);
}

void TestHTMLDocument::closeSendsLoadAndUpdatesRendering_data()
{
    // The three redirection rows mark the limit: delays of 0 and 1 second suppress the rendering
    // update, 2 seconds do not. In the first row the delay is 0 as well, but without an address it
    // has no effect.
    QTest::addColumn<QString>("redirection");
    QTest::addColumn<int>("delay");
    QTest::addColumn<bool>("updates");
    QTest::newRow("no redirection") << QString() << 0 << true;
    QTest::newRow("redirection now") << "http://127.0.0.1:1/next" << 0 << false;
    QTest::newRow("redirection in a second") << "http://127.0.0.1:1/next" << 1 << false;
    QTest::newRow("redirection in two seconds") << "http://127.0.0.1:1/next" << 2 << true;
}

void TestHTMLDocument::closeSendsLoadAndUpdatesRendering()
{
    QFETCH(QString, redirection);
    QFETCH(int, delay);
    QFETCH(bool, updates);
    PageView view;
    // The redirection is set before the document exists, so it is in place throughout parsing and
    // closing.
    view.m_part.redirection = redirection;
    view.m_part.redirectionDelay = delay;
    auto* document = new CountingDocument(&view);
    document->ref();
    auto* load = new CountingListener;
    load->ref();
    writePage(document, QStringLiteral("<p>x"));
    // open() clears the window listeners, so the listener joins between open and close.
    document->open();
    document->resetParseModes();
    document->addWindowListener(LOAD_EVENT, load, false);
    document->write(QStringLiteral("<p>y"));
    document->finishParsing();
    // Updates asked for during parsing are dropped from the count here, so what is left comes from
    // close().
    document->renderingUpdates = 0;
    document->close();
    QCOMPARE(load->count, 1);
    // The test fixes whether close() asks for an update, not how many times it does.
    QCOMPARE(document->renderingUpdates > 0, updates);
    // A second close has no tokenizer left: no second load event.
    document->close();
    QCOMPARE(load->count, 1);
    // The test took its own reference to the listener and gives it back only now, after the last
    // read of its count.
    load->deref();
    document->deref();
}

void TestHTMLDocument::cookieLine_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("stored"); // empty: refused
    QTest::newRow("plain") << "a=b"
                           << "a=b";
    // Reading cookie() back gives the name and value; the path attribute is not part of it.
    QTest::newRow("with attributes") << "a=b; path=/"
                                     << "a=b";
    // U+00E9 lies within Latin-1, which ends at U+00FF, so the value is kept. The euro sign in the
    // last row, U+20AC, lies outside and the whole cookie is refused.
    QTest::newRow("latin-1") << QStringLiteral("a=caf\u00e9") << QStringLiteral("a=caf\u00e9");
    // A line break would let the page write header lines of its own.
    QTest::newRow("line feed") << "a=b\nSet-Cookie: evil=1; HttpOnly" << QString();
    QTest::newRow("carriage return") << "a=b\rx" << QString();
    // The NUL is in the middle of the value, so the check has to cover the whole string and not
    // stop at a terminator.
    QTest::newRow("nul") << QStringLiteral("a=b") + QChar(0) + QStringLiteral("c") << QString();
    QTest::newRow("outside latin-1") << QStringLiteral("a=\u20ac") << QString();
}

void TestHTMLDocument::cookieLine()
{
    QFETCH(QString, value);
    QFETCH(QString, stored);
    ZCookieServer* store = ZCookieServer::instance();
    // A failing QCOMPARE leaves the function at once and skips the clear() at the end, so each row
    // has to empty the store itself before it counts cookies.
    store->clear();
    Page page(true, QUrl(QStringLiteral("http://127.0.0.1/page.html")));
    page.document->setCookie(DOMString(value));
    // An empty expectation means refusal: the store must hold nothing at all, not even the part of
    // the value in front of the bad character.
    if (stored.isEmpty()) {
        QVERIFY(store->cookies().isEmpty());
        QVERIFY(page.document->cookie().isEmpty());
    } else {
        // Exactly one cookie, so attributes such as path must not end up as cookies of their own.
        QCOMPARE(store->cookies().size(), 1);
        QCOMPARE(page.document->cookie().string(), stored);
    }
    store->clear();
}

void TestHTMLDocument::setBody()
{
    // Nothing is written to this page, so it has no html element.
    Page empty;
    int code = 0;
    ElementImpl* orphan = empty.document->createElement(DOMString("body"));
    NodeRef keepOrphan(orphan);
    empty.document->setBody(orphan, code);
    QCOMPARE(code, 3); // no document element to hold it

    Page page;
    page.write(QStringLiteral("<head></head><body><p>x</p></body>"));
    code = 0;
    // A null body is refused with the same code, and the tree check below shows that the existing
    // body stayed in place.
    page.document->setBody(nullptr, code);
    QCOMPARE(code, 3);
    ElementImpl* html = page.firstWithTag(ID_HTML);
    QCOMPARE(childTags(html), QStringLiteral("head body"));
    ElementImpl* old = page.document->body();
    // Holds the replaced body, whose parentNode() is read after it has left the tree.
    NodeRef keepOld(old);
    // A frameset is accepted as a body too; it takes the place of the old one behind the head, and
    // body() then returns it.
    ElementImpl* replacement = page.document->createElement(DOMString("frameset"));
    NodeRef keep(replacement);
    code = 0;
    page.document->setBody(replacement, code);
    QCOMPARE(code, 0);
    QCOMPARE(childTags(html), QStringLiteral("head frameset"));
    QVERIFY(page.document->body() == replacement);
    QVERIFY(!old->parentNode());

    Page headOnly;
    headOnly.write(QStringLiteral("<head><title>t</title></head>"));
    ElementImpl* headHtml = headOnly.firstWithTag(ID_HTML);
    int i = 0;
    // The parser may have added a body to the head-only page, and the case needs a page without
    // one. The counter stops the loop after three removals, so a body that cannot be removed makes
    // the test go on instead of hanging.
    while (headOnly.document->body() && i++ < 3) {
        code = 0;
        headHtml->removeChild(headOnly.document->body(), code);
    }
    ElementImpl* added = headOnly.document->createElement(DOMString("body"));
    NodeRef keepAdded(added);
    code = 0;
    headOnly.document->setBody(added, code);
    QCOMPARE(code, 0);
    // With no old body to replace, the new one has to be added to the html element.
    QVERIFY(headOnly.document->body() == added);
}

void TestHTMLDocument::findMap()
{
    Page page;
    int first = 0;
    int second = 0;
    // The two pointers serve as distinct identities and are only compared. No map element stands
    // behind them, so nothing in this test may look inside.
    auto* mapA = reinterpret_cast<HTMLMapElementImpl*>(&first);
    auto* mapB = reinterpret_cast<HTMLMapElementImpl*>(&second);
    page.document->addMap(QStringLiteral("nav"), mapA);
    QVERIFY(page.document->findMap(DOMString("#nav")) == mapA);
    // What stands before the "#" is ignored, and in the next line a string without "#" is taken as
    // the name as a whole. In all three forms the name looked up is "nav".
    QVERIFY(page.document->findMap(DOMString("page.html#nav")) == mapA);
    QVERIFY(page.document->findMap(DOMString("nav")) == mapA);
    // Map names are compared with case.
    QVERIFY(!page.document->findMap(DOMString("#NAV")));
    QVERIFY(!page.document->findMap(DOMString("#other")));
    // A map of the same name that was replaced in the table cannot take the other's entry with it.
    page.document->addMap(QStringLiteral("nav"), mapB);
    // The entry for "nav" now holds mapB, so a removal that names mapA must leave it alone: name
    // and pointer have to match together.
    page.document->removeMap(QStringLiteral("nav"), mapA);
    QVERIFY(page.document->findMap(DOMString("#nav")) == mapB);
    page.document->removeMap(QStringLiteral("nav"), mapB);
    QVERIFY(!page.document->findMap(DOMString("#nav")));
}

void TestHTMLDocument::pageValuesComeFromTheComponent()
{
    Page page;
    // Set after the page was built, so the document has to ask the component when it is called and
    // cannot rely on values taken at the start.
    page.part().referrer = QStringLiteral("http://127.0.0.1:1/from.html");
    page.part().modified = QStringLiteral("12/21/2026 10:00:00");
    QCOMPARE(page.document->referrer().string(), page.part().referrer);
    QCOMPARE(page.document->lastModified().string(), page.part().modified);

    // The false argument gives a page without a view. There is no component to ask then, and both
    // values are null strings.
    Page alone(false);
    QVERIFY(alone.document->referrer().isNull());
    QVERIFY(alone.document->lastModified().isNull());
}

void TestHTMLDocument::elementsByNameAndCollections()
{
    Page page;
    page.write(QStringLiteral("<form name=f></form><img name=f src=a.png><a href=x>1</a><a name=n>2</a>"
                              "<script>s</script><object></object>"));
    // Both the form and the img carry the name f, so elements of different kinds are in one list.
    NodeListImpl* named = page.document->getElementsByName(DOMString("f"));
    named->ref();
    QCOMPARE(named->length(), 2ul);
    named->deref();
    // Pairs each factory method with the type number and the item count it must give on the page
    // above. The layers row expects 0 because the page has no layer.
    const struct {
        HTMLCollectionImpl* (HTMLDocumentImpl::*factory)();
        int type;
        unsigned long length;
    } rows[] = {
        {&HTMLDocumentImpl::images, 2, 1},
        {&HTMLDocumentImpl::applets, 3, 1},
        {&HTMLDocumentImpl::forms, 4, 1},
        {&HTMLDocumentImpl::layers, 5, 0},
        {&HTMLDocumentImpl::links, 6, 1},
        {&HTMLDocumentImpl::anchors, 7, 1},
        {&HTMLDocumentImpl::scripts, 8, 1},
    };
    for (const auto& row : rows) {
        HTMLCollectionImpl* collection = (page.document->*row.factory)();
        // The collection is held by this reference while it is checked and let go at the end of
        // the round.
        collection->ref();
        QCOMPARE(collection->type(), row.type);
        QVERIFY(collection->rootNode() == page.document);
        QCOMPARE(collection->length(), row.length);
        collection->deref();
    }
    HTMLCollectionImpl* all = page.document->all();
    all->ref();
    QCOMPARE(all->type(), 16);
    // Item 0 is the html element, so the document itself is not among its elements.
    QVERIFY(all->item(0) == page.firstWithTag(ID_HTML));
    all->deref();
}

void TestHTMLDocument::parsedElementsGetTheirClasses()
{
    Page page;
    page.write(QStringLiteral("<div k=d></div><p k=p></p><layer k=l></layer><ul><li k=li></ul>"));
    QVERIFY(dynamic_cast<HTMLDivElementImpl*>(page.byKey(QStringLiteral("d"))));
    // Paragraphs share the class of div, so the class does not tell the two apart; the id checked
    // next does.
    QVERIFY(dynamic_cast<HTMLDivElementImpl*>(page.byKey(QStringLiteral("p"))));
    QCOMPARE(page.byKey(QStringLiteral("p"))->id(), quint32(ID_P));
    // Only the tree builder makes layers of their own.
    QVERIFY(dynamic_cast<HTMLLayerElementImpl*>(page.byKey(QStringLiteral("l"))));
    // The same tag made through createElement() gets a different class than the parsed one above.
    ElementImpl* scripted = page.document->createElement(DOMString("layer"));
    NodeRef keep(scripted);
    QVERIFY(!dynamic_cast<HTMLLayerElementImpl*>(scripted));
}

void TestHTMLDocument::scriptsRunThroughTheComponent()
{
    Page page;
    // Has to be set before write(), because the scripts run while the page is being parsed.
    page.part().scripting = true;
    page.write(QStringLiteral("<p>a<script>first()</script><script>second()</script>"));
    QCOMPARE(page.part().proxy.runs, QStringList({QStringLiteral("first()"), QStringLiteral("second()")}));
    // Inline scripts are reported under the address of the page. value(0) gives an empty string
    // when nothing ran, so the comparison fails cleanly instead of reading past the end of the
    // list.
    QCOMPARE(page.part().proxy.fileNames.value(0), QStringLiteral("http://127.0.0.1:1/dir/page.html"));

    // Scripting is left as the fixture sets it up, and the script must then not reach the proxy at
    // all.
    Page quiet;
    quiet.write(QStringLiteral("<p>a<script>never()</script>"));
    QVERIFY(quiet.part().proxy.runs.isEmpty());
}

void TestHTMLDocument::scriptsWaitForPendingSheets()
{
    // A server that accepts and never answers keeps the sheet loading for as long as the test wants.
    QTcpServer silent;
    // No port is given, so the system picks a free one; serverPort() puts it into the markup
    // below.
    QVERIFY(silent.listen(QHostAddress::LocalHost));
    Page page;
    page.part().scripting = true;
    // Lets the proxy note how many sheets this document was waiting for at the moment a script
    // ran, which the last check reads.
    page.part().proxy.watched = page.document;
    page.write(QStringLiteral("<head><link rel=stylesheet href=http://127.0.0.1:%1/slow.css>"
                              "<script src='data:text/javascript,afterSheet()'></script></head><body>x")
                   .arg(silent.serverPort()));
    QCOMPARE(page.document->pendingSheetCount(), 1);
    // Runs the event loop for 200 ms, time in which a script that did not wait for the sheet would
    // be executed. Checking straight after write() could miss a late run.
    QTest::qWait(200);
    QVERIFY(page.part().proxy.runs.isEmpty());
    // The link leaves the page: nothing is pending any more and the waiting script runs.
    ElementImpl* link = page.firstWithTag(ID_LINK);
    int code = 0;
    link->parentNode()->removeChild(link, code);
    // The waiting script need not run inside removeChild(), so this check keeps the event loop
    // going and tries again until the list matches or the time is up.
    QTRY_COMPARE(page.part().proxy.runs, QStringList {QStringLiteral("afterSheet()")});
    // The count was taken during the run: the sheet had to be struck off before the script
    // started, not merely by the time the test looks.
    QCOMPARE(page.part().proxy.pendingSheetsAtRun, QList<int> {0});
}

void TestHTMLDocument::metaSetCookieGoesThroughTheSameCheck()
{
    ZCookieServer* store = ZCookieServer::instance();
    store->clear();
    Page page(true, QUrl(QStringLiteral("http://127.0.0.1/page.html")));
    // The parser turns &#10; into a real line feed, so the first value reaches the cookie check
    // with a line break in it and is refused. The second meta is still honoured, which leaves
    // "e=f" alone.
    page.write(QStringLiteral("<head><meta http-equiv=Set-Cookie content=\"a=b&#10;Set-Cookie: c=d\">"
                              "<meta http-equiv=Set-Cookie content=\"e=f\"></head><body>x"));
    QCOMPARE(page.document->cookie().string(), QStringLiteral("e=f"));
    store->clear();
}

void TestHTMLDocument::storedLoginsAreAskedForOnlyWithAView()
{
    // Without a view nothing is asked and the password field stays noted for later.
    Page alone(false);
    alone.write(QStringLiteral("<form><input type=password></form>"));
    // The flag is set by hand, so the test depends on what contentLoaded() does with it and not on
    // how the parser came to set it.
    alone.document->setHasPasswordField(true);
    alone.document->contentLoaded();
    QVERIFY(alone.document->hasPasswordField());

    Page shown;
    shown.write(QStringLiteral("<form><input type=password></form>"));
    shown.document->setHasPasswordField(true);
    // Same markup and same flag as above; the view is the difference, and with it the note is used
    // up.
    shown.document->contentLoaded();
    QVERIFY(!shown.document->hasPasswordField());
}

// ---------------------------------------------------------------------------------------------------------------
// Plain-text documents

void TestHTMLDocument::textSkeleton()
{
    PageView view;
    auto* document = new HTMLTextDocumentImpl(&view);
    document->ref();
    auto* load = new CountingListener;
    load->ref();
    // The listener has to be added after open(), which clears the window listeners, and before
    // close(), which sends the load event.
    document->open();
    document->addWindowListener(LOAD_EVENT, load, false);
    document->resetParseModes();
    // Nothing has been written, so the html, head, body and pre checked below must come from the
    // document itself and not from text that arrived.
    document->finishParsing();
    document->close();
    QCOMPARE(childTags(document), QStringLiteral("html"));
    NodeImpl* html = document->firstChild();
    QCOMPARE(childTags(html), QStringLiteral("head body"));
    QCOMPARE(childTags(html->lastChild()), QStringLiteral("pre"));
    QVERIFY(!html->lastChild()->firstChild()->firstChild()); // an empty file adds no text
    // The component does not mark text pages as requested as HTML.
    QCOMPARE(document->parseMode(), 2);
    // Both modes are 2, the same as for an XHTML page without a doctype in parseModes_data().
    QCOMPARE(document->htmlMode(), 2);
    QCOMPARE(load->count, 1);
    load->deref();
    document->deref();
}

void TestHTMLDocument::textIsNotParsed()
{
    // This document has no view, so building the tree and adding text must work without one.
    auto* document = new HTMLTextDocumentImpl;
    document->ref();
    document->open();
    document->write(QStringLiteral("<b>bold</b> &amp;\nline"));
    // The path is html, then body as its last child, then pre. The text is read without finishing
    // or closing the document, so write() must put it into the tree at once.
    NodeImpl* pre = document->firstChild()->lastChild()->firstChild();
    QCOMPARE(childTags(pre), QStringLiteral("#text"));
    // Tags, the entity and the line feed all arrive as they were written, in a single text node.
    QCOMPARE(pre->firstChild()->nodeValue().string(), QStringLiteral("<b>bold</b> &amp;\nline"));
    document->deref();
}

void TestHTMLDocument::textChunksGoToTheFirstPre()
{
    auto* document = new HTMLTextDocumentImpl;
    document->ref();
    document->open();
    // Each write() adds a text node of its own and does not extend the one before, hence three
    // nodes for three chunks.
    for (const char* chunk : {"one", "two", "three"})
        document->write(QLatin1String(chunk));
    NodeImpl* body = document->firstChild()->lastChild();
    NodeImpl* pre = body->firstChild();
    QCOMPARE(childTags(pre), QStringLiteral("#text #text #text"));

    // A pre put in front takes the text from then on.
    int code = 0;
    ElementImpl* earlier = document->createElement(DOMString("pre"));
    // The new pre is now the first one in the body. Its place is looked up for the next chunk, so
    // the old pre keeps its three nodes and gets no fourth.
    body->insertBefore(earlier, pre, code);
    document->write(QStringLiteral("four"));
    QCOMPARE(earlier->firstChild()->nodeValue().string(), QStringLiteral("four"));
    QCOMPARE(childTags(pre), QStringLiteral("#text #text #text"));

    // Without any pre the text is dropped.
    body->removeChild(earlier, code);
    // The test holds no reference to either pre, so neither pointer is used once its element has
    // been removed.
    body->removeChild(pre, code);
    document->write(QStringLiteral("five"));
    QVERIFY(!body->firstChild());
    document->deref();
}

QTEST_MAIN(TestHTMLDocument)
#include "tst_html_document.moc"
