/*
 * Builds small documents and checks that requests, URLs and style marks travel between a document,
 * its loader, its component and the style services. Most tests start from PageDocument, which
 * joins a RestrictingPart, a view and a counted document, then act through the document or a
 * service and read the outcome from the loader's objects, from Cache or from flags on nodes. Cache
 * is shared by the whole process, so cleanup() flushes it after every test. Requests go to the
 * loopback host and are checked as soon as they are made, without waiting for a reply.
 */
#include "dom_fixture.h"

#include "core/dom_implementation_impl.h"
#include "core/xml_document_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/cssom_services.h"
#include "css/media_list_impl.h"
#include "loader/cache.h"
#include "loader/cached_font.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/doc_loader.h"
#include "loader/document_access.h"
#include "parser/xml_document_environment.h"
#include "settings/orvel_global.h"

#include <QStandardPaths>

#include <QtTest>

#include <algorithm>
#include <memory>

using namespace DOM;
using orvel::Cache;
using orvel::DocLoader;

namespace {

// A component whose loading restrictions the test chooses.
class RestrictingPart : public TestPart {
public:
    // Answers from the public field at the time of the call, so a test can change the restriction
    // in the middle and ask the same loader again.
    bool onlyLocalReferences() const override { return onlyLocal; }
    QUrl toplevelURL() const override { return topLevel; }
    bool onlyLocal = false;
    QUrl topLevel;
};

// The destructor body runs before the members are destroyed, so the document is released while its
// view and part still exist. The view then goes before the part it points to, because members are
// destroyed in reverse order.
struct PageDocument {
    explicit PageDocument(const QString& url)
    {
        // The component is put in the view before the document is built on that view, so it is
        // already there for whatever the constructor reads.
        view.m_part = &part;
        document = new DocumentImpl(&view);
        // This is the reference that the destructor gives back. In documentOwnsItsLoader the
        // document holds no other, so that single deref ends it.
        document->ref();
        document->setURL(QUrl(url));
    }
    ~PageDocument() { document->deref(); }
    RestrictingPart part;
    TestView view;
    DocumentImpl* document;
};

// A document of the chosen kind and modes.
class ModeDocument : public DocumentImpl {
public:
    // Sets the two modes directly, so a test can try a combination of kind and modes without
    // parsing a text that leads to it.
    ModeDocument(bool html, int htmlMode, int parseMode)
        : m_html(html)
    {
        m_htmlMode = htmlMode;
        m_parseMode = parseMode;
    }
    // Takes effect only once the base constructor has finished: a virtual call made inside
    // DocumentImpl's constructor still reaches the base version.
    bool isHTMLDocument() const override { return m_html; }

private:
    bool m_html;
};

// Compares addresses and never looks into the loader, so it can also be asked about a loader that
// has been destroyed. A null list counts as not listed.
bool loaderIsListed(DocLoader* loader)
{
    const std::list<DocLoader*>* loaders = Cache::docLoaders();
    return loaders && std::find(loaders->begin(), loaders->end(), loader) != loaders->end();
}

} // namespace

class TestDocumentWiring : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this once before the first test and cleanupTestCase() once after the last,
    // while cleanup() runs after each test function and each of its data rows.
    void initTestCase();
    void cleanupTestCase();
    void cleanup();

    void documentOwnsItsLoader();
    void styleSheetRequestUsesCompletedURL_data();
    void styleSheetRequestUsesCompletedURL();
    void componentRestrictionsReachTheLoader();
    void webFontRequestsGoThroughTheDocumentLoader();
    void expiresReachesTheLoader_data();
    void expiresReachesTheLoader();
    void createCSSStyleSheet_data();
    void createCSSStyleSheet();
    void elementSheet();
    void importGoesThroughTheDocumentLoader();
    void quirksMode_data();
    void quirksMode();
    void styleMarksAndURLs();
    void xmlEnvironmentRequestsThroughLoader();
    void xmlStyleSheetInstructionLoadsThroughDocument();

private:
    // Created in initTestCase() and not with the test object, so that the test mode of the
    // standard paths is already on.
    std::unique_ptr<OrvelGlobal> m_global;
};

void TestDocumentWiring::initTestCase()
{
    // Must come before OrvelGlobal is made: from here on QStandardPaths answers with test
    // locations instead of the user's own directories.
    QStandardPaths::setTestModeEnabled(true);
    m_global.reset(new OrvelGlobal);
}

void TestDocumentWiring::cleanupTestCase()
{
    m_global.reset();
}

void TestDocumentWiring::cleanup()
{
    // Several tests look entries up by URL, and what an earlier test or row requested must not
    // answer for a later one.
    Cache::flush(true);
}

void TestDocumentWiring::documentOwnsItsLoader()
{
    // Declared outside the block so that the address is still at hand after the page has gone.
    DocLoader* loader = nullptr;
    {
        PageDocument page(QStringLiteral("http://www.a.test/index.html"));
        loader = page.document->docLoader();
        QVERIFY(loader);
        QCOMPARE(loader->document(), page.document);
        QCOMPARE(loader->part(), static_cast<OrvelPart*>(&page.part));
        // Being listed here is what gives the check after the block its meaning: the loader was in
        // the list and left it with the document.
        QVERIFY(loaderIsListed(loader));
    }
    // The pointer no longer refers to a live object here, so it may only be searched for, not
    // used.
    QVERIFY(!loaderIsListed(loader));

    // A document without a view has a loader too, without a component.
    DocumentImpl* loose = new DocumentImpl(nullptr);
    loose->ref();
    QVERIFY(loose->docLoader());
    QVERIFY(!loose->docLoader()->part());
    loose->deref();
}

void TestDocumentWiring::styleSheetRequestUsesCompletedURL_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("base"); // empty: none
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("requested");

    const QString page = QStringLiteral("http://127.0.0.1:1/dir/page.html");
    // The reference replaces the last segment of the page's path, so /dir/page.html gives
    // /dir/style.css.
    QTest::newRow("relative") << page << QString() << "style.css"
                              << "http://127.0.0.1:1/dir/style.css";
    QTest::newRow("parent") << page << QString() << "../top.css"
                            << "http://127.0.0.1:1/top.css";
    // The slash at the end of the base matters: b.css is placed under /other/, whereas without the
    // slash it would replace "other".
    QTest::newRow("base url wins") << page << "http://127.0.0.1:1/other/"
                                   << "b.css"
                                   << "http://127.0.0.1:1/other/b.css";
    QTest::newRow("absolute") << page << QString() << "http://127.0.0.1:1/abs.css"
                              << "http://127.0.0.1:1/abs.css";
}

void TestDocumentWiring::styleSheetRequestUsesCompletedURL()
{
    QFETCH(QString, page);
    QFETCH(QString, base);
    QFETCH(QString, reference);
    QFETCH(QString, requested);
    PageDocument document(page);
    // Rows without a base leave it unset, so the reference is completed from the page's own URL.
    if (!base.isEmpty())
        document.document->setBaseURL(QUrl(base));
    DocLoader* loader = document.document->docLoader();
    orvel::CachedCSSStyleSheet* sheet = loader->requestStyleSheet(DOMString(reference), QString());
    QVERIFY(sheet);
    QCOMPARE(sheet->url().string(), requested);
    // The same object has to be found both in the loader's own set and in Cache, where the key is
    // the completed URL and not the reference as written.
    QVERIFY(loader->objects().contains(sheet));
    QCOMPARE(Cache::objectForURL(requested), static_cast<orvel::CachedObject*>(sheet));
    // Destroying the document cancels the transfer it started.
}

// @font-face sources of a page are fetched by that page's loader, with the page's URL completion.
void TestDocumentWiring::webFontRequestsGoThroughTheDocumentLoader()
{
    PageDocument page(QStringLiteral("http://127.0.0.1:1/dir/page.html"));
    CSSOMServices* services = cssomServices();
    // The first request is made while the part still has no restriction. It shows that the refusal
    // at the end comes from the part and not from the kind of request.
    orvel::CachedFont* font = services->requestFont(page.document, QStringLiteral("fonts/a.woff"));
    QVERIFY(font);
    QCOMPARE(font->url().string(), QStringLiteral("http://127.0.0.1:1/dir/fonts/a.woff"));
    QVERIFY(page.document->docLoader()->objects().contains(font));
    // Without a document there is no loader to ask, and the answer is a null font.
    QVERIFY(!services->requestFont(nullptr, QStringLiteral("fonts/a.woff")));
    page.part.onlyLocal = true;
    // Asks for another file than before, so an entry already held for the first font cannot take
    // part in the answer.
    QVERIFY(!services->requestFont(page.document, QStringLiteral("fonts/b.woff")));
}

void TestDocumentWiring::componentRestrictionsReachTheLoader()
{
    PageDocument page(QStringLiteral("http://127.0.0.1:1/page.html"));
    // Set after the document was built. The access object is given the part and must return this
    // value, so it cannot rely on one stored earlier.
    page.part.topLevel = QUrl(QStringLiteral("http://127.0.0.1:1/frameset.html"));
    const orvel::DocumentAccess* access = orvel::DocumentAccess::instance();
    QCOMPARE(access->toplevelURL(&page.part), page.part.topLevel);
    QCOMPARE(access->documentURL(page.document), QUrl(QStringLiteral("http://127.0.0.1:1/page.html")));
    // The relative reference is completed from the page's http URL, so it counts as not local and
    // passes only while the restriction is off.
    QVERIFY(page.document->docLoader()->isURLAllowed(DOMString("a.css")));
    page.part.onlyLocal = true;
    QVERIFY(!page.document->docLoader()->isURLAllowed(DOMString("a.css")));
    QVERIFY(!page.document->docLoader()->requestStyleSheet(DOMString("a.css"), QString()));
}

// Three kinds of content are covered: a number of seconds, a date, and anything else, which means
// that the page expires at once.
void TestDocumentWiring::expiresReachesTheLoader_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected"); // "now", "+<seconds>" or an ISO date
    // The seconds count from the loader's creation date and not from the present: midnight of 1
    // January 2020 plus 3600 gives one o'clock.
    QTest::newRow("an hour") << "3600"
                             << "+3600";
    // Zero is not "creation plus nothing" but the present moment, so it needs a mark of its own in
    // the expected column.
    QTest::newRow("zero") << "0"
                          << "now";
    QTest::newRow("garbage") << "later"
                             << "now";
    // The offset has to be applied: 08:12:31 at two hours ahead of UTC is 06:12:31 UTC.
    QTest::newRow("rfc 2822") << "Tue, 15 Nov 1994 08:12:31 +0200"
                              << "1994-11-15T06:12:31Z";
}

void TestDocumentWiring::expiresReachesTheLoader()
{
    QFETCH(QString, content);
    QFETCH(QString, expected);
    PageDocument page(QStringLiteral("http://www.a.test/"));
    DocLoader* loader = page.document->docLoader();
    // A fixed date well in the past keeps the two outcomes apart, because creation plus an hour
    // can never be mistaken for the present.
    const QDateTime creation(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    loader->setCreationDate(creation);
    QVERIFY(!loader->expireDate().isValid());
    // Taken just before the call. Together with the clock read after it, this brackets the moment
    // that the document used, as an exact value cannot be known.
    const QDateTime before = QDateTime::currentDateTime();
    page.document->processHttpEquiv(DOMString("Expires"), DOMString(content));
    const QDateTime expiry = loader->expireDate();
    if (expected == "now") {
        QVERIFY(expiry >= before);
        QVERIFY(expiry <= QDateTime::currentDateTime());
    } else if (expected.startsWith(QLatin1Char('+'))) {
        // Dropping the plus sign leaves the number of seconds, 3600 for the one row that comes
        // here.
        QCOMPARE(expiry, creation.addSecs(expected.mid(1).toLongLong()));
    } else {
        QCOMPARE(expiry.toUTC(), QDateTime::fromString(expected, Qt::ISODate));
    }
}

void TestDocumentWiring::createCSSStyleSheet_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("media");
    QTest::addColumn<QString>("mediaText");
    QTest::newRow("two media") << "Large"
                               << "screen, print"
                               << "screen, print";
    // Empty media still gives the sheet a media list, one whose text is empty, which is why the
    // test can require media() to be there in both rows.
    QTest::newRow("no media") << ""
                              << ""
                              << "";
}

void TestDocumentWiring::createCSSStyleSheet()
{
    QFETCH(QString, title);
    QFETCH(QString, media);
    QFETCH(QString, mediaText);
    DocumentHolder document;
    CSSStyleSheetImpl* sheet = document->implementation()->createCSSStyleSheet(DOMString(title), DOMString(media));
    QVERIFY(sheet);
    sheet->ref();
    QCOMPARE(sheet->title().string(), title);
    // A sheet made this way stands alone: it has no address, parent, owner node or document,
    // although a document's implementation object made it.
    QVERIFY(sheet->href().isNull());
    QVERIFY(!sheet->parent());
    QVERIFY(!sheet->ownerNode());
    QVERIFY(!sheet->document());
    QVERIFY(sheet->media());
    QCOMPARE(sheet->media()->parent(), static_cast<StyleBaseImpl*>(sheet));
    QCOMPARE(sheet->media()->mediaText().string(), mediaText);
    // The sheet outlives the document that made it.
    sheet->deref();
}

void TestDocumentWiring::elementSheet()
{
    PageDocument page(QStringLiteral("http://www.a.test/dir/page.html"));
    CSSStyleSheetImpl* sheet = page.document->elementSheet();
    QVERIFY(sheet);
    // The sheet is made once and then kept, so a second call must return the same object and not a
    // fresh one.
    QCOMPARE(page.document->elementSheet(), sheet);
    QCOMPARE(sheet->ownerNode(), static_cast<NodeImpl*>(page.document));
    QCOMPARE(sheet->document(), page.document);
    QCOMPARE(sheet->href().string(), QStringLiteral("http://www.a.test/dir/page.html"));
    page.document->setURL(QUrl(QStringLiteral("http://www.a.test/moved.html")));
    // The address was changed after the sheet existed, so setURL() has to pass the new one on to
    // it.
    QCOMPARE(sheet->href().string(), QStringLiteral("http://www.a.test/moved.html"));
    QVERIFY(!sheet->useStrictParsing());

    // With a base URL the sheet is located there.
    PageDocument based(QStringLiteral("http://www.a.test/dir/page.html"));
    based.document->setBaseURL(QUrl(QStringLiteral("http://cdn.a.test/")));
    // This is the first call for this document, so the sheet is created with the base already set
    // and takes it instead of the page's URL.
    QCOMPARE(based.document->elementSheet()->href().string(), QStringLiteral("http://cdn.a.test/"));
    // A document that loses its URL leaves the sheet at the base.
    based.document->setURL(QUrl());
    QCOMPARE(based.document->elementSheet()->href().string(), QStringLiteral("http://cdn.a.test/"));
}

void TestDocumentWiring::importGoesThroughTheDocumentLoader()
{
    PageDocument page(QStringLiteral("http://127.0.0.1:1/page.html"));
    // The sheet has its own address under /css/, so sub.css must become /css/sub.css. Completed
    // from the page it would be /sub.css, and the lookup below would find nothing.
    CSSStyleSheetImpl* sheet = new CSSStyleSheetImpl(page.document, DOMString("http://127.0.0.1:1/css/main.css"));
    sheet->ref();
    sheet->parseString(DOMString("@import url(sub.css);"));
    // The entry is looked up straight after parsing, so the request must be made during
    // parseString() and not later from the event loop.
    orvel::CachedObject* imported = Cache::objectForURL(QStringLiteral("http://127.0.0.1:1/css/sub.css"));
    QVERIFY(imported);
    QVERIFY(page.document->docLoader()->objects().contains(imported));
    sheet->deref();
}

void TestDocumentWiring::quirksMode_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<int>("htmlMode");
    QTest::addColumn<int>("parseMode");
    QTest::addColumn<bool>("quirks");
    // The only quirky row. Each row after it changes exactly one of the three inputs, so each
    // shows that this input alone is enough to end quirks mode.
    QTest::newRow("html quirks") << true << 1 << 1 << true;
    QTest::newRow("html almost strict") << true << 1 << 2 << false;
    QTest::newRow("html strict") << true << 1 << 3 << false;
    QTest::newRow("xhtml never quirky") << true << 2 << 1 << false;
    QTest::newRow("xml document") << false << 1 << 1 << false;
}

void TestDocumentWiring::quirksMode()
{
    QFETCH(bool, html);
    QFETCH(int, htmlMode);
    QFETCH(int, parseMode);
    QFETCH(bool, quirks);
    ModeDocument* document = new ModeDocument(html, htmlMode, parseMode);
    document->ref();
    QCOMPARE(cssomServices()->inQuirksMode(document), quirks);
    document->deref();
}

void TestDocumentWiring::styleMarksAndURLs()
{
    PageDocument page(QStringLiteral("http://www.a.test/dir/page.html"));
    CSSOMServices* services = cssomServices();
    QCOMPARE(services->documentURL(page.document), QUrl(QStringLiteral("http://www.a.test/dir/page.html")));
    // Until a base is set, the base URL is the page's own URL.
    QCOMPARE(services->documentBaseURL(page.document), QUrl(QStringLiteral("http://www.a.test/dir/page.html")));
    page.document->setBaseURL(QUrl(QStringLiteral("http://cdn.a.test/")));
    QCOMPARE(services->documentBaseURL(page.document), QUrl(QStringLiteral("http://cdn.a.test/")));

    ElementImpl* element = page.document->createElement(DOMString("p"));
    element->ref();
    int code = 0;
    page.document->appendChild(element, code);
    // The call reports failure through this number, and zero means that the element was inserted.
    QCOMPARE(code, 0);
    element->attach();
    // Checked after attach() and before the call, so the flag seen next can only come from
    // markStyleChanged().
    QVERIFY(!element->flag(NodeImpl::ChangedFlag));
    services->markStyleChanged(element);
    QVERIFY(element->flag(NodeImpl::ChangedFlag));
    // Marking one element must also enter its document in the shared set of changed documents.
    QVERIFY(DocumentImpl::changedDocuments().contains(page.document));
    QVERIFY(!element->flag(NodeImpl::InlineStyleStaleFlag));
    services->setInlineStyleChanged(element);
    QVERIFY(element->flag(NodeImpl::InlineStyleStaleFlag));
    element->deref();
}

void TestDocumentWiring::xmlEnvironmentRequestsThroughLoader()
{
    PageDocument page(QStringLiteral("http://127.0.0.1:1/doc.xml"));
    const orvel::XMLDocumentEnvironment* environment = orvel::XMLDocumentEnvironment::instance();
    // Unlike the loader, which takes references as written, the environment is handed a URL that
    // is already completed, along with the type to accept.
    orvel::CachedCSSStyleSheet* sheet = environment->requestStyleSheet(
        page.document, page.document->completeURL(QStringLiteral("style.xsl")), QString(), "text/xml");
    QVERIFY(sheet);
    QCOMPARE(sheet->url().string(), QStringLiteral("http://127.0.0.1:1/style.xsl"));
    QVERIFY(sheet->accept().startsWith(QLatin1String("text/xml")));
    QVERIFY(page.document->docLoader()->objects().contains(sheet));
    // A component that allows only local references refuses both kinds.
    page.part.onlyLocal = true;
    QVERIFY(!environment->requestStyleSheet(
        page.document, QStringLiteral("http://127.0.0.1:1/b.css"), QString(), "text/css"));
    QVERIFY(!environment->requestScript(page.document, QStringLiteral("http://127.0.0.1:1/a.js"), QString()));
}

void TestDocumentWiring::xmlStyleSheetInstructionLoadsThroughDocument()
{
    // Joined by hand because PageDocument always makes a plain DocumentImpl, and this test needs
    // an XML one.
    RestrictingPart part;
    TestView view;
    view.m_part = &part;
    DocumentImpl* document = new XMLDocumentImpl(&view);
    document->ref();
    // Must be set before any text is written, as the href of the instruction is completed from it:
    // s.css becomes /x/s.css.
    document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/x/doc.xml")));
    document->open(true);
    document->write(QStringLiteral("<?xml-stylesheet href=\"s.css\" type=\"text/css\"?><root/>"));
    document->close();
    orvel::CachedObject* sheet = Cache::objectForURL(QStringLiteral("http://127.0.0.1:1/x/s.css"));
    QVERIFY(sheet);
    QVERIFY(document->docLoader()->objects().contains(sheet));
    // The request has been made but no reply has been handled yet, so the document still counts
    // this one sheet as awaited.
    QCOMPARE(document->pendingSheetCount(), 1);
    document->deref();
}

QTEST_MAIN(TestDocumentWiring)
#include "tst_document_wiring.moc"
