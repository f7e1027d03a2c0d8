// The script face of links, images and canvases: the URL parts of anchors and areas and the anchor's
// writable search, the anchor's text, click and string form, the displayed size and position of images
// rendered and not, and the canvas's size, its one 2D context wrapper and its PNG data URL with the
// code a tainted canvas raises.

#include "bound_page.h"
#include "html/html_canvas_element_impl.h"
#include "view/orvel_view.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

namespace {

// The page every URL case runs in; relative hrefs complete against it.
const char s_base[] = "http://a.example.org/dir/page.html";

// Turns the outcome of f into a string a test can compare. An error with a code, as a DOMException
// has, reads "DOM 15"; a plain script error has no code and reads "RangeError: no". Being a
// function declaration, it stays defined in the page for later evaluate calls once it has been run
// there.
const char s_attempt[] = "function attempt(f) { try { return String(f()); } catch (e) {"
                         "  return e.code !== undefined ? 'DOM ' + e.code : e.name + ': ' + e.message; } }";

// Encodes a picture of one flat colour in memory, so that an image test needs no file or server.
// The buffer writes into png, which is read after the save has filled it.
QString pngDataUrl(int width, int height, QRgb colour)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
}

// Rendered content needs a view with a size of its own.
void showView(BoundPage& page)
{
    // The size is set before the layout, so boxes are computed against 600 by 400. The explicit
    // layout call makes geometry available without waiting for the event loop.
    page.part->widget()->resize(600, 400);
    page.part->widget()->show();
    page.part->view()->layout();
}

} // namespace

// Each test builds its own page, so no script state passes from one test to another. Within one
// test the page keeps its globals: a variable declared by one evaluate call is used by the next.
class HtmlLinkImageElementsTest : public QObject {
    Q_OBJECT

private slots:
    void urlParts_data();
    void urlParts();
    void searchWrites_data();
    void searchWrites();
    void urlPartsAreReadOnly();
    void anchorTextClickAndString();
    void imageGeometry_data();
    void imageGeometry();
    void renderedImage();
    void loadedImageNotRendered();
    void canvasSize();
    void canvasContext();
    void canvasDataUrl();
    void taintedCanvasRefusesDataUrl();
};

void HtmlLinkImageElementsTest::urlParts_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QString>("href"); // a null string: no href attribute
    QTest::addColumn<QString>("parts"); // protocol host hostname port pathname search hash, "|" between
    // The href stays a QString on its way into the row, because urlParts tells a null one (no
    // attribute) from an empty one.
    auto row = [](const QString& name, const char* tag, const QString& href, const char* parts) {
        QTest::newRow(qPrintable(name)) << QString::fromLatin1(tag) << href << QString::fromLatin1(parts);
    };
    // The anchor and the area agree on these.
    auto both = [&row](const char* name, const QString& href, const char* parts) {
        // Both kinds get the same expected parts, so a case on which they differ has to be added
        // through row instead.
        row(QStringLiteral("anchor, ") + QLatin1String(name), "a", href, parts);
        row(QStringLiteral("area, ") + QLatin1String(name), "area", href, parts);
    };
    // An explicit port appears in host and again in port, but not in hostname.
    both("port 8080", QStringLiteral("http://h.example.org:8080/p/q.html?x=1#top"),
        "http:|h.example.org:8080|h.example.org|8080|/p/q.html|?x=1|#top");
    // Without an href the anchor still shows the bare colon, the area nothing; neither shows a port.
    row(QStringLiteral("anchor, no href"), "a", QString(), ":||||||");
    row(QStringLiteral("area, no href"), "area", QString(), "||||||");
    // The question mark belongs to search, so the shortest non-empty query reads as two
    // characters.
    both("query a", QStringLiteral("http://h.example.org/?a"), "http:|h.example.org|h.example.org||/|?a|");
    both("query ab", QStringLiteral("http://h.example.org/?ab"), "http:|h.example.org|h.example.org||/|?ab|");
    // Both delimiters are present with nothing after them: search and hash then read as empty
    // strings, not as "?" and "#".
    both("empty query and fragment", QStringLiteral("http://h.example.org/p?#"),
        "http:|h.example.org|h.example.org||/p||");
    // Paths read decoded, fragments encoded.
    both("encoded path and fragment", QStringLiteral("http://h.example.org/a%20b#x y"),
        "http:|h.example.org|h.example.org||/a b||#x%20y");
    // A lone fragment keeps the path of the page's own URL, so pathname is /dir/page.html and not
    // empty.
    row(QStringLiteral("anchor, fragment only"), "a", QStringLiteral("#part"),
        "http:|a.example.org|a.example.org||/dir/page.html||#part");
    // From /dir/page.html the ".." climbs out of /dir/, which gives /other.html; the host comes
    // from the page.
    both("relative", QStringLiteral("../other.html?q"), "http:|a.example.org|a.example.org||/other.html|?q|");
    // Such a URL has no authority, so host, hostname and port are empty and the address is read as
    // the pathname.
    row(QStringLiteral("anchor, another scheme"), "a", QStringLiteral("mailto:someone@example.org"),
        "mailto:||||someone@example.org||");
}

void HtmlLinkImageElementsTest::urlParts()
{
    QFETCH(QString, tag);
    QFETCH(QString, href);
    QFETCH(QString, parts);
    // The body stays empty because the element is created by script and not inserted; it completes
    // its href against its document all the same.
    BoundPage page(QStringLiteral("<body></body>"), nullptr, QUrl(QString::fromLatin1(s_base)));
    // A null href leaves the attribute unset, whereas an empty one would set it to "". The value
    // is placed inside a single-quoted script literal, so a row's href must hold no quote or
    // backslash.
    const QString setHref = href.isNull() ? QString() : QStringLiteral("e.setAttribute('href', '%1');").arg(href);
    // The two-argument arg fills both places in one pass, so the "%20" of an href is not taken for
    // a placeholder. In the script, join writes null and undefined as nothing, so an empty field
    // in a row does not tell them from an empty string.
    QCOMPARE(page.evaluate(QStringLiteral("var e = document.createElement('%1'); %2"
                                          "[e.protocol, e.host, e.hostname, e.port, e.pathname, e.search, e.hash]"
                                          ".join('|')")
                               .arg(tag, setHref)),
        parts);
}

void HtmlLinkImageElementsTest::searchWrites_data()
{
    QTest::addColumn<QString>("href");
    QTest::addColumn<QString>("written"); // script source of the value
    QTest::addColumn<QString>("expected"); // the href attribute, then search
    auto row = [](const char* name, const char* href, const char* written, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(href) << QString::fromLatin1(written)
                            << QString::fromLatin1(expected);
    };
    // The write replaces the whole old query, adds the "?" itself and leaves the fragment in
    // place.
    row("a query", "http://h.example.org/p?old#f", "'q=1&r=2'", "http://h.example.org/p?q=1&r=2#f ?q=1&r=2");
    // An empty query takes its "?" with it. The expected text ends in a space because that
    // separates the href from a search that is now empty.
    row("the empty string", "http://h.example.org/p?old#f", "''", "http://h.example.org/p#f ");
    // A "?" the script supplies is not doubled.
    row("a leading ?", "http://h.example.org/p?old#f", "'?q=2'", "http://h.example.org/p?q=2#f ?q=2");
    // With nothing behind it, the "?" counts as an empty query and the old one is removed.
    row("a ? alone", "http://h.example.org/p?old", "'?'", "http://h.example.org/p ");
    // Null clears the query like the empty string; it does not become the text "null".
    row("null", "http://h.example.org/p?old", "null", "http://h.example.org/p ");
    // Here the href had no query before, so the write has to insert one.
    row("a one-character query", "http://h.example.org/p", "'a'", "http://h.example.org/p?a ?a");
    // The href becomes the completed URL.
    row("a relative href", "x.html?old", "'new'", "http://a.example.org/dir/x.html?new ?new");
    // A value that is not a string is converted first: 5 becomes "5".
    row("a number", "http://h.example.org/", "5", "http://h.example.org/?5 ?5");
}

void HtmlLinkImageElementsTest::searchWrites()
{
    QFETCH(QString, href);
    QFETCH(QString, written);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<body><a id=a>link</a></body>"), nullptr, QUrl(QString::fromLatin1(s_base)));
    // The written value goes in as bare script source, so null and 5 reach the setter with their
    // own types; string rows bring their own quotes. Reading the attribute as well as search shows
    // that the write reached the markup.
    QCOMPARE(page.evaluate(QStringLiteral("var a = document.getElementById('a'); a.setAttribute('href', '%1');"
                                          "a.search = %2; a.getAttribute('href') + ' ' + a.search")
                               .arg(href, written)),
        expected);
}

void HtmlLinkImageElementsTest::urlPartsAreReadOnly()
{
    // Writing a read-only part changes neither the href nor what the part reads; the area's search is
    // read-only too.
    BoundPage page(QStringLiteral("<body><a id=a href='http://h.example.org:81/p?q#f'>a</a>"
                                  "<map><area id=r href='http://h.example.org:81/p?q#f'></map></body>"));
    // The anchor's search is left out of the writes because that one is writable. The assignments
    // stand without a try, so a setter that threw would end the script before the join and fail
    // the comparison.
    QCOMPARE(page.evaluate(QStringLiteral(
                 "var out = [];"
                 "['a', 'r'].forEach(function (id) { var e = document.getElementById(id);"
                 "  e.protocol = 'ftp:'; e.host = 'x'; e.hostname = 'y'; e.port = '9'; e.pathname = '/z';"
                 "  e.hash = '#g'; if (id == 'r') e.search = 'w';"
                 "  out.push([e.getAttribute('href'), e.protocol, e.host, e.hostname, e.port, e.pathname, e.search,"
                 "    e.hash].join(' ')); });"
                 "out.join(' / ')")),
        QStringLiteral("http://h.example.org:81/p?q#f http: h.example.org:81 h.example.org 81 /p ?q #f / "
                       "http://h.example.org:81/p?q#f http: h.example.org:81 h.example.org 81 /p ?q #f"));
}

void HtmlLinkImageElementsTest::anchorTextClickAndString()
{
    // The first anchor has no href, so its toString gives the empty string, the last field
    // expected below. The other two hrefs are relative and need the page's base URL.
    BoundPage page(QStringLiteral("<body><a id=a>one <b>two</b></a><a id=l href='x.html'>l</a>"
                                  "<map><area id=r href='y.html'></map></body>"),
        nullptr, QUrl(QString::fromLatin1(s_base)));
    // The text runs through child elements: "one " from the text node and "two" from inside the b.
    // An explicit toString call and the conversion by String must agree.
    QCOMPARE(page.evaluate(QStringLiteral("var a = document.getElementById('a'), l = document.getElementById('l');"
                                          "[a.text, l.toString(), String(l), a.toString()].join('|')")),
        QStringLiteral("one two|http://a.example.org/dir/x.html|http://a.example.org/dir/x.html|"));
    // The text is read-only.
    QCOMPARE(page.evaluate(QStringLiteral("a.text = 'gone'; a.text + ' ' + a.childNodes.length")),
        QStringLiteral("one two 2"));
    // One synthetic click, the left button with detail 1, and no value of its own.
    QCOMPARE(page.evaluate(
                 QStringLiteral("var seen = [];"
                                "a.onclick = function (e) { seen.push(e.type + ' ' + e.button + ' ' + e.detail); };"
                                "var r = a.click(); seen.join(',') + ' ' + r")),
        QStringLiteral("click 0 1 undefined"));
    // An area has no click or toString of its own; the anchor's refuse it with a type error.
    QCOMPARE(page.evaluate(QStringLiteral(
                 "var r = document.getElementById('r'), n = 0; r.onclick = function () { ++n; };"
                 "var refused; try { HTMLAnchorElement.prototype.click.call(r); } catch (e) { refused = e.name; }"
                 "[typeof r.click, refused, n].join(' ')")),
        QStringLiteral("undefined TypeError 0"));
}

// Each row's code runs after imageGeometry has set i to the element with that id. In the row for
// written sizes, 33.9 becomes 33 and -2.5 becomes -2; rounding down would have given -3.
void HtmlLinkImageElementsTest::imageGeometry_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    auto row = [](const char* name, const char* markup, const char* code, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(markup) << QString::fromLatin1(code)
                            << QString::fromLatin1(expected);
    };
    // Not rendered: the attributes, or nothing.
    row("hidden, attributes", "<img id=i width=120 height=45 style='display:none'>",
        "[i.width, i.height, i.x, i.y, i.complete].join(' ')", "120 45 0 0 false");
    // With no box, no attribute and no picture, there is nothing left to take a size from.
    row("hidden, no attributes", "<img id=i style='display:none'>", "[i.width, i.height].join(' ')", "0 0");
    // The markup is empty, so the lookup that runs first finds no element; the row's own code then
    // sets i to a new image. The height has no attribute and reads 0.
    row("detached", "",
        "var i = document.createElement('img'); i.setAttribute('width', '7'); [i.width, i.height].join(' ')", "7 0");
    // Writes store the value's integer, truncated toward zero.
    row("width written", "<img id=i style='display:none'>",
        "i.width = 33.9; i.height = '-2.5'; [i.getAttribute('width'), i.getAttribute('height'), i.width, i.height]"
        ".join(' ')",
        "33 -2 33 -2");
    // 'x' converts to NaN, which is stored as "0"; the attribute is set rather than left out.
    row("width written NaN", "<img id=i style='display:none'>", "i.width = 'x'; i.getAttribute('width')", "0");
    // The image has no src, so complete reads false, and assigning true to it has no effect.
    row("x and y read-only", "<img id=i style='display:none'>",
        "i.x = 5; i.y = 6; i.complete = true; [i.x, i.y, i.complete].join(' ')", "0 0 false");
    // Rendered: the content box, without border and padding, wherever the size came from.
    row("rendered, sized by style",
        "<img id=i width=10 height=10 style='width:40px;height:30px;border:3px solid;padding:2px;display:block'>",
        "[i.width, i.height].join(' ')", "40 30");
    // The size is read in the same script that wrote it, so the read has to see the new layout.
    // With a border of 1px on each side the box is 27 by 14, but the answer is 25 by 12.
    row("rendered, written then read", "<img id=i style='display:block;border:1px solid'>",
        "i.width = 25; i.height = 12; [i.width, i.height].join(' ')", "25 12");
}

void HtmlLinkImageElementsTest::imageGeometry()
{
    QFETCH(QString, markup);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<body style='margin:0'>") + markup + QStringLiteral("</body>"));
    // Has to come before the script, since the rendered rows need a box that has been laid out.
    // The rows with display:none get no box even so.
    showView(page);
    QCOMPARE(page.evaluate(QStringLiteral("var i = document.getElementById('i');") + code), expected);
}

void HtmlLinkImageElementsTest::renderedImage()
{
    // The page position of the rendered box, and a loaded picture shown at its own size.
    const QString src = pngDataUrl(6, 4, qRgb(0, 0, 255));
    // With no body margin, the 23px block above gives y and the 17px left margin gives x, so the
    // two expected offsets cannot be mistaken for each other.
    BoundPage page(QStringLiteral("<body style='margin:0'><div style='height:23px'></div>"
                                  "<img id=i style='margin-left:17px;display:block' src='%1'></body>")
                       .arg(src));
    showView(page);
    // The wait runs the event loop, which lets the load finish; reading the size before then could
    // miss the picture's 6 by 4.
    QVERIFY(QTest::qWaitFor(
        [&] { return page.evaluate(QStringLiteral("document.getElementById('i').complete")) == QLatin1String("true"); },
        5000));
    QCOMPARE(page.evaluate(QStringLiteral("var i = document.getElementById('i');"
                                          "[i.width, i.height, i.x, i.y, i.complete].join(' ')")),
        QStringLiteral("6 4 17 23 true"));
}

// Width and height are decided separately: once the height attribute is 9, the height follows it
// while the width still comes from the picture, 5.
void HtmlLinkImageElementsTest::loadedImageNotRendered()
{
    // Without a renderer and without attributes the picture's own size answers.
    const QString src = pngDataUrl(5, 3, qRgb(255, 0, 0));
    BoundPage page(QStringLiteral("<body><img id=i style='display:none' src='%1'></body>").arg(src));
    // The picture's own size can answer only after it has loaded, hence the wait, though nothing
    // is displayed.
    QVERIFY(QTest::qWaitFor(
        [&] { return page.evaluate(QStringLiteral("document.getElementById('i').complete")) == QLatin1String("true"); },
        5000));
    // Without a box there is no position either, so x reads 0.
    QCOMPARE(page.evaluate(QStringLiteral("var i = document.getElementById('i'); [i.width, i.height, i.x].join(' ')")),
        QStringLiteral("5 3 0"));
    // An attribute wins over the picture.
    QCOMPARE(page.evaluate(QStringLiteral("i.setAttribute('height', '9'); [i.width, i.height].join(' ')")),
        QStringLiteral("5 9"));
}

void HtmlLinkImageElementsTest::canvasSize()
{
    // The first canvas has no size attributes and shows the default of 300 by 150; the second
    // takes its size from the markup.
    BoundPage page(QStringLiteral("<body><canvas id=c></canvas><canvas id=d width=8 height=4></canvas></body>"));
    QCOMPARE(page.evaluate(QStringLiteral("var c = document.getElementById('c'), d = document.getElementById('d');"
                                          "[c.width, c.height, d.width, d.height].join(' ')")),
        QStringLiteral("300 150 8 4"));
    // A write stores the value's string as the attribute, and the bitmap follows it.
    QCOMPARE(page.evaluate(QStringLiteral("c.width = 20; c.height = '10';"
                                          "[c.getAttribute('width'), c.getAttribute('height'), c.width, c.height,"
                                          " typeof c.width].join(' ')")),
        QStringLiteral("20 10 20 10 number"));
    // 20 by 10 pixels at four bytes each make 800.
    QCOMPARE(page.evaluate(QStringLiteral("var ctx = c.getContext('2d'); ctx.getImageData(0, 0, 20, 10).data.length")),
        QStringLiteral("800"));
}

// The scripts share the globals c, d and x, so their order matters. Results are mapped through
// String before the join, because join alone would write null as nothing and hide which calls
// refused a context.
void HtmlLinkImageElementsTest::canvasContext()
{
    BoundPage page(QStringLiteral("<body><canvas id=c width=4 height=4></canvas><canvas id=d></canvas></body>"));
    page.evaluate(QString::fromLatin1(s_attempt));
    // Identity is the point here: asking twice must give the same wrapper, and another canvas must
    // give a different one.
    QCOMPARE(
        page.evaluate(QStringLiteral("var c = document.getElementById('c'), d = document.getElementById('d');"
                                     "var x = c.getContext('2d');"
                                     "[x === c.getContext('2d'), x.canvas === c, x instanceof CanvasRenderingContext2D,"
                                     " x !== d.getContext('2d'), c.getContext.length].join(' ')")),
        QStringLiteral("true true true true 1"));
    // Only "2d" gives a context; a missing argument is "undefined".
    QCOMPARE(
        page.evaluate(QStringLiteral("[c.getContext('webgl'), c.getContext('2D'), c.getContext(), "
                                     " c.getContext(null), c.getContext({ toString: function () { return '2d'; } })"
                                     " === x].map(String).join(' ')")),
        QStringLiteral("null null null null true"));
    // An exception from the argument's own toString must come out of getContext unchanged, neither
    // swallowed nor turned into null.
    QCOMPARE(page.evaluate(QStringLiteral("attempt(function () { return c.getContext({ toString: function () {"
                                          " throw new RangeError('no'); } }); })")),
        QStringLiteral("RangeError: no"));
    // Called on another element the canvas's methods are refused.
    QCOMPARE(page.evaluate(QStringLiteral("try { HTMLCanvasElement.prototype.getContext.call(document.body, '2d');"
                                          " 'ran' } catch (e) { e.message }")),
        QStringLiteral("Attempt at calling a function that expects a HTMLCanvasElement on a HTMLBodyElement"));
}

void HtmlLinkImageElementsTest::canvasDataUrl()
{
    BoundPage page(QStringLiteral("<body><canvas id=c width=6 height=4></canvas></body>"));
    // The fill covers columns 0 to 2 over the full height, leaving columns 3 to 5 untouched for
    // the comparison below.
    const QString url = page.evaluate(QStringLiteral("var c = document.getElementById('c'), x = c.getContext('2d');"
                                                     "x.fillStyle = 'red'; x.fillRect(0, 0, 3, 4); c.toDataURL()"));
    const QString prefix = QStringLiteral("data:image/png;base64,");
    // On failure the message shows the first 60 characters, enough to see the prefix without the
    // whole encoded picture.
    QVERIFY2(url.startsWith(prefix), qPrintable(url.left(60)));
    QImage decoded;
    QVERIFY(decoded.loadFromData(QByteArray::fromBase64(url.mid(prefix.size()).toLatin1()), "PNG"));
    // The decoder may choose another pixel format; converting gives the alpha and colour layout
    // that the pixel checks compare.
    decoded = decoded.convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(decoded.size(), QSize(6, 4));
    // Column 1 lies in the filled half and must be opaque red.
    QCOMPARE(decoded.pixel(1, 2), qRgba(255, 0, 0, 255));
    // Column 4 lies outside it and must be fully transparent, which also shows that alpha survives
    // the encoding.
    QCOMPARE(decoded.pixel(4, 2), QRgb(0));
    // A canvas never drawn on still gives its transparent bitmap.
    const QString blank = page.evaluate(QStringLiteral("var b = document.createElement('canvas'); b.width = 2;"
                                                       " b.height = 3; b.toDataURL()"));
    // The load replaces the earlier picture in decoded, so the size and pixel below belong to the
    // blank canvas.
    QVERIFY(decoded.loadFromData(QByteArray::fromBase64(blank.mid(prefix.size()).toLatin1()), "PNG"));
    QCOMPARE(decoded.size(), QSize(2, 3));
    QCOMPARE(decoded.convertToFormat(QImage::Format_ARGB32).pixel(1, 1), QRgb(0));
}

void HtmlLinkImageElementsTest::taintedCanvasRefusesDataUrl()
{
    BoundPage page(QStringLiteral("<body><canvas id=c width=2 height=2></canvas></body>"));
    page.evaluate(QString::fromLatin1(s_attempt));
    // Foreign content reached the bitmap: the canvas keeps it to itself.
    static_cast<DOM::HTMLCanvasElementImpl*>(page.element("c"))->setOriginUnclean();
    // The assignment to got happens inside the function, after toDataURL returns. As the call
    // throws, got keeps 'unset', which shows that no data reached the script along with the error.
    QCOMPARE(page.evaluate(QStringLiteral("var c = document.getElementById('c'), got = 'unset';"
                                          "var r = attempt(function () { got = c.toDataURL(); return got; });"
                                          "r + ' ' + got")),
        QStringLiteral("DOM 15 unset"));
    // The value of the script is that of the catch block's last expression. Had toDataURL
    // returned, the value would be the data URL and the comparison would fail.
    QCOMPARE(page.evaluate(QStringLiteral("try { c.toDataURL(); } catch (e) { e instanceof DOMException; }")),
        QStringLiteral("true"));
}

// The generated main creates the application object before the tests run, which the widgets need.
// The include after it brings in the meta-object code, since the Q_OBJECT class is declared in a
// source file and not in a header.
QTEST_MAIN(HtmlLinkImageElementsTest)
#include "tst_html_link_image_elements.moc"
