// Every road that decides whether a page may read what it fetched judges the URL the data came
// from after redirections, not the one it asked for: a style sheet linked or imported in quirks
// mode, an XML document loaded by a script, and an image drawn into a canvas.

#include "canvas_fixture.h"
#include "html_page_fixture.h"
#include "tests/common/http_fixture.h"

#include "core/character_data_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_image_element_impl.h"
#include "html/html_link_element_impl.h"
#include "html/html_style_element_impl.h"
#include "loader/cache.h"

#include <QBuffer>
#include <QtTest>

using namespace DOM;

namespace {

// Holds exactly one rule, so a sheet the page may read has length 1 and a refused one has length
// 0.
const QByteArray sheetText = "p { color: red }";

// Encodes a red picture of 4 by 4 pixels in memory. It has to be a real image, because
// imageDrawnIntoCanvas() waits until it is loaded and then draws it.
QByteArray pngBytes()
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

HttpFixture::Response answer(const QByteArray& type, const QByteArray& body)
{
    HttpFixture::Response r;
    r.header("Content-Type", type);
    r.body = body;
    return r;
}

HttpFixture::Response redirectTo(const QUrl& target)
{
    HttpFixture::Response r;
    r.status = 302;
    r.reason = "Found";
    r.header("Location", target.toEncoded());
    return r;
}

// Walks the whole tree in document order. Case is ignored because HTML elements report their names
// in capitals while XML names keep their spelling, so one helper finds both "p" and "fetched".
bool hasElementNamed(DocumentImpl* document, const QString& name)
{
    for (NodeImpl* node = document->firstChild(); node; node = node->traverseNextNode()) {
        if (node->isElementNode() && node->nodeName().string().compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

} // namespace

// Two local servers act as the two origins. Each test puts a page at /dir/page.html on m_own,
// fetches one file by the path in its data row, and compares what the page got with the row's
// readable flag. The rows are shared through addRoadRows(), so each way of fetching faces the same
// four routes.
class TestOriginRedirects : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    // Runs before every row. Rows of different tests ask for the same addresses, and an answer
    // kept in the cache could stand in for the request and its redirect.
    void init() { orvel::Cache::clear(); }

    void linkedSheetInQuirksMode_data();
    void linkedSheetInQuirksMode();
    void importedSheetInQuirksMode_data();
    void importedSheetInQuirksMode();
    void scriptLoadOfXml_data();
    void scriptLoadOfXml();
    void imageDrawnIntoCanvas_data();
    void imageDrawnIntoCanvas();

private:
    // The page's own origin and another one (the same host on another port).
    HttpFixture m_own;
    HttpFixture m_other;
};

void TestOriginRedirects::initTestCase()
{
    // The servers must be running before their addresses are taken below, since the port is part
    // of each address and is what sets the two origins apart.
    QVERIFY(m_own.start());
    QVERIFY(m_other.start());
    // Both serve the same files, so a direct and a redirected request differ in origin and not in
    // content.
    for (HttpFixture* server : {&m_own, &m_other}) {
        server->route(
            QStringLiteral("/sheet.txt"), [](const HttpFixture::Request&) { return answer("text/plain", sheetText); });
        server->route(
            QStringLiteral("/sheet.css"), [](const HttpFixture::Request&) { return answer("text/css", sheetText); });
        server->route(
            QStringLiteral("/doc.xml"), [](const HttpFixture::Request&) { return answer("text/xml", "<fetched/>"); });
        server->route(
            QStringLiteral("/pic.png"), [](const HttpFixture::Request&) { return answer("image/png", pngBytes()); });
    }
    // "/to-other/NAME" sends the request on to NAME on the other origin, "/to-own/NAME" to NAME here.
    const QUrl other = m_other.url(QStringLiteral("/"));
    const QUrl own = m_own.url(QStringLiteral("/"));
    for (const char* name : {"sheet.txt", "sheet.css", "doc.xml", "pic.png"}) {
        // The name is resolved against the server's root, so "/to-other/doc.xml" leads to
        // "/doc.xml" on the other port. The handler copies the addresses and a pointer to a string
        // literal, so it stays valid after this function returns.
        m_own.route(QStringLiteral("/to-other/") + name,
            [=](const HttpFixture::Request&) { return redirectTo(other.resolved(QUrl(name))); });
        m_own.route(QStringLiteral("/to-own/") + name,
            [=](const HttpFixture::Request&) { return redirectTo(own.resolved(QUrl(name))); });
    }
}

// Where the request goes (on the page's own server unless it starts with "other:") and whether the
// page may read the answer: a wrong-type sheet, an XML document or an image's pixels.
static void addRoadRows(const char* name)
{
    // QtTest wants the columns before the first row, so a caller with rows of its own adds them
    // after this call.
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("readable");
    const QString file = QString::fromLatin1(name);
    QTest::newRow("own origin") << file << true;
    QTest::newRow("other origin") << QStringLiteral("other:") + file << false;
    // The address asked for is on the page's own server, so a check that looks only at that
    // address would let this one through.
    QTest::newRow("redirected to the other origin") << QStringLiteral("to-other/") + file << false;
    // Guards against the opposite mistake: a redirect as such must not make the data unreadable.
    QTest::newRow("redirected within the own origin") << QStringLiteral("to-own/") + file << true;
}

static QUrl urlFor(const HttpFixture& own, const HttpFixture& other, const QString& path)
{
    // The prefix is six characters long, so "other:doc.xml" becomes "/doc.xml" on the other
    // server. "to-other/doc.xml" does not start with it and goes to the page's own server, which
    // redirects.
    if (path.startsWith(QLatin1String("other:")))
        return other.url(QLatin1Char('/') + path.mid(6));
    return own.url(QLatin1Char('/') + path);
}

void TestOriginRedirects::linkedSheetInQuirksMode_data()
{
    addRoadRows("sheet.txt");
    // Served as CSS, a sheet is read from anywhere.
    QTest::newRow("CSS redirected to the other origin") << "to-other/sheet.css" << true;
}

void TestOriginRedirects::linkedSheetInQuirksMode()
{
    QFETCH(QString, path);
    QFETCH(bool, readable);
    Page page(true, m_own.url(QStringLiteral("/dir/page.html")));
    // Without a doctype the page is parsed in quirks mode, where a sheet of the wrong type can be
    // accepted at all; the next check confirms the mode.
    page.write(QStringLiteral("<head></head><body>x"));
    QCOMPARE(page.document->parseMode(), 1);
    auto* link = static_cast<HTMLLinkElementImpl*>(page.document->createElement(DOMString("link")));
    // Holds the element while no parent does.
    NodeRef keep(link);
    setAttr(link, "rel", QStringLiteral("stylesheet"));
    setAttr(link, "href", urlFor(m_own, m_other, path).toString());
    int code = 0;
    page.firstWithTag(ID_HEAD)->appendChild(link, code);
    // The sheet arrives through the event loop. A refused one still yields a sheet object, only an
    // empty one, so this wait ends in both cases and the length decides.
    QTRY_VERIFY(link->sheet());
    QCOMPARE(link->sheet()->length(), readable ? 1u : 0u);
}

void TestOriginRedirects::importedSheetInQuirksMode_data()
{
    addRoadRows("sheet.txt");
}

void TestOriginRedirects::importedSheetInQuirksMode()
{
    QFETCH(QString, path);
    QFETCH(bool, readable);
    Page page(true, m_own.url(QStringLiteral("/dir/page.html")));
    page.write(QStringLiteral("<head><style>@import url(%1);</style></head><body>x")
                   .arg(urlFor(m_own, m_other, path).toString()));
    auto* style = static_cast<HTMLStyleElementImpl*>(page.firstWithTag(ID_STYLE));
    QVERIFY(style && style->sheet());
    // The import is the only statement in the style element, so it is the first item of the sheet.
    StyleBaseImpl* first = style->sheet()->item(0);
    QVERIFY(first && first->isRule());
    auto* import = static_cast<CSSImportRuleImpl*>(first);
    // Loading also ends when the text is refused; the rule then has a sheet without rules.
    QTRY_VERIFY(!import->isLoading());
    QVERIFY(import->styleSheet());
    QCOMPARE(import->styleSheet()->length(), readable ? 1u : 0u);
}

void TestOriginRedirects::scriptLoadOfXml_data()
{
    addRoadRows("doc.xml");
}

void TestOriginRedirects::scriptLoadOfXml()
{
    QFETCH(QString, path);
    QFETCH(bool, readable);
    Page page(true, m_own.url(QStringLiteral("/dir/page.html")));
    // The paragraph shows whether the document was replaced: a successful load removes it and
    // brings in "fetched", a refused one does neither.
    page.write(QStringLiteral("<body><p>before"));
    page.document->load(DOMString(urlFor(m_own, m_other, path).toString()));
    QTRY_VERIFY(!page.document->loadInProgress());
    QCOMPARE(hasElementNamed(page.document, QStringLiteral("fetched")), readable);
    // What the script may not read leaves the document as it was.
    QCOMPARE(hasElementNamed(page.document, QStringLiteral("p")), !readable);
}

void TestOriginRedirects::imageDrawnIntoCanvas_data()
{
    addRoadRows("pic.png");
}

void TestOriginRedirects::imageDrawnIntoCanvas()
{
    QFETCH(QString, path);
    QFETCH(bool, readable);
    Page page(true, m_own.url(QStringLiteral("/dir/page.html")));
    page.write(QStringLiteral("<body>"));
    auto* image = static_cast<HTMLImageElementImpl*>(page.document->createElement(DOMString("img")));
    NodeRef keep(image);
    int code = 0;
    page.firstWithTag(ID_BODY)->appendChild(image, code);
    setAttr(image, "src", urlFor(m_own, m_other, path).toString());
    // An image from another origin still loads and completes; only its origin mark differs.
    QTRY_VERIFY(image->complete());
    QCOMPARE(image->isCrossOrigin(), !readable);

    TestCanvas canvas(8, 8);
    // Drawing succeeds for either origin, so no error is expected. The canvas takes over the
    // image's mark instead.
    canvas.context()->drawImage(image, 0, 0, code);
    QCOMPARE(code, 0);
    QCOMPARE(canvas.isOriginUnclean(), !readable);
}

QTEST_MAIN(TestOriginRedirects)
#include "tst_origin_redirects.moc"
