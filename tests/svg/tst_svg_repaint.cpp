// What a change to an SVG shape asks the view to repaint, in a real view shown offscreen: the
// region covers every pixel the change touched and little else of a large drawing, and after the
// repaint the view shows what a full paint of the changed page shows.

#include "core/document_impl.h"
#include "part/orvel_part.h"
#include "platform/vessa/open_url_arguments.h"
#include "rendering/render_object.h"
#include "tools/common/repaint_recording_view.h"
#include "view/orvel_view.h"

#include <QGuiApplication>
#include <QImage>
#include <QRegion>
#include <QScreen>
#include <QtTest>

namespace {

using RecordingView = orvelTools::RepaintRecordingView;

// Large enough for the 800 by 600 drawing plus the offsets the cases add: the positioned one ends
// at 837 by 645, the bordered one at 824 by 624. The image comparison sees only what lies inside
// the window, so a case that grows past this size would lose pixels from the check.
const QSize s_viewSize(900, 700);

// An XHTML page in a part with scripts, shown in a recording view without frame or scroll bars, so
// that a pixel of the window is a pixel of the document moved by the scroll position.
class ShownPage {
public:
    explicit ShownPage(const QString& body)
        : view(new RecordingView)
        , part(new OrvelPart(view))
    {
        // The cases make their changes through executeScript(), so scripts must be on before the
        // page is written.
        part->setJScriptEnabled(true);
        view->setFrameStyle(QFrame::NoFrame);
        view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        part->widget()->resize(s_viewSize);
        part->widget()->show();
        Vessa::OpenUrlArguments arguments;
        // Set before begin() so that the body is read as XML, where the xmlns attributes put the
        // svg elements into their namespace.
        arguments.setMimeType(QStringLiteral("text/xml"));
        part->setArguments(arguments);
        part->begin(QUrl(QStringLiteral("http://a.example/page.xhtml")));
        part->write(
            QStringLiteral("<html xmlns='http://www.w3.org/1999/xhtml'><body style='margin: 0'>%1</body></html>")
                .arg(body));
        part->end();
    }
    ~ShownPage() { delete part; }
    // The destructor deletes part, so a copy would delete it a second time.
    ShownPage(const ShownPage&) = delete;
    ShownPage& operator=(const ShownPage&) = delete;

    // No layout or repaint is pending and the last repaint has reached the window.
    bool settled() const
    {
        // Meant to be polled while events run. A missing document or renderer counts as not
        // settled, so a poll that comes too early waits instead of failing. The two timer ids are
        // 0 when no relayout or repaint is scheduled.
        DOM::DocumentImpl* document = part->xmlDocImpl();
        return document && !document->parsing() && document->renderer() && !document->renderer()->needsLayout()
            && !view->relayoutTimerId() && !view->repaintTimerId();
    }
    // The viewport's pixels as the last paints left them in the window (a grab of the widget would
    // paint it afresh).
    QImage shown() const
    {
        // Grabs the whole window and then cuts out the viewport at its offset in the window. The
        // conversion to RGB32 gives each pixel 32 bits, which the QRgb casts in differingPixels()
        // depend on.
        QWidget* window = view->window();
        const QPixmap pixmap = QGuiApplication::primaryScreen()->grabWindow(window->winId());
        const QRect viewport(view->viewport()->mapTo(window, QPoint()), view->viewport()->size());
        return pixmap.toImage().convertToFormat(QImage::Format_RGB32).copy(viewport);
    }
    // The whole window painted afresh.
    QImage paintedAfresh() const
    {
        // repaint() paints at once instead of queueing an update, so the grab that follows sees
        // the result. It also overwrites what the earlier partial repaints left in the window:
        // call shown() first when those pixels matter.
        view->viewport()->repaint();
        return shown();
    }
    QPoint scrollPosition() const { return QPoint(view->contentsX(), view->contentsY()); }

    // Declared before part because members are initialised in this order and the part's
    // constructor is given the view.
    RecordingView* view;
    OrvelPart* part;
};

qint64 areaOf(const QRegion& region)
{
    // The rectangles of a QRegion don't overlap, so their areas can simply be added.
    qint64 area = 0;
    for (const QRect& rect : region)
        area += qint64(rect.width()) * rect.height();
    return area;
}

QString describe(const QRegion& region)
{
    QStringList rects;
    for (const QRect& rect : region)
        rects << QStringLiteral("(%1,%2 %3x%4)").arg(rect.x()).arg(rect.y()).arg(rect.width()).arg(rect.height());
    return rects.join(QLatin1Char(' '));
}

// The pixels where the two images differ, in document coordinates.
QRegion differingPixels(const QImage& a, const QImage& b, const QPoint& scroll)
{
    // Both images must have the same size and 32-bit pixels: the loops take their bounds from a
    // and read b with them.
    QRegion region;
    for (int y = 0; y < a.height(); ++y) {
        const auto* lineA = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lineB = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        int start = -1;
        // Runs one step past the last column. There differs is false, which closes a run that
        // reaches the right edge. For example, pixels 3 to 5 differing in a row set start to 3,
        // and at x = 6 a rectangle 3 wide and 1 high is added.
        for (int x = 0; x <= a.width(); ++x) {
            const bool differs = x < a.width() && lineA[x] != lineB[x];
            if (differs && start < 0)
                start = x;
            if (!differs && start >= 0) {
                region += QRect(start, y, x - start, 1).translated(scroll);
                start = -1;
            }
        }
    }
    return region;
}

// display: block keeps the drawing out of a line box, so it starts exactly where its container
// does and no baseline gap shifts the numbers used below.
const QString s_svg = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' id='root' width='800' height='600' "
                                     "style='display: block'>%1</svg>");
const QString s_rect = QStringLiteral("<rect id='r' x='100' y='100' width='20' height='20' fill='teal'/>");
const qint64 s_rootArea = 800 * 600;

} // namespace

class SVGRepaintTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls the function with the _data suffix first and then runs the test of the same
    // name once for each row it added.
    void changeRepaintsTheShapeOnly_data();
    void changeRepaintsTheShapeOnly();
    void unmappableShapeRepaintsTheRootBox_data();
    void unmappableShapeRepaintsTheRootBox();
};

void SVGRepaintTest::changeRepaintsTheShapeOnly_data()
{
    QTest::addColumn<QString>("body");
    // Run once the page is in, before it is painted: a scroll, say.
    QTest::addColumn<QString>("prepare");
    QTest::addColumn<QString>("change");

    const QString rect = s_svg.arg(s_rect);
    // Only the start of a statement: each row fills in the id and appends the call to make on the
    // element.
    const QString byId = QStringLiteral("document.getElementById('%1').");
    QTest::newRow("fill attribute") << rect << QString()
                                    << byId.arg(QLatin1String("r")) + QStringLiteral("setAttribute('fill', 'orange')");
    QTest::newRow("style attribute") << rect << QString()
                                     << byId.arg(QLatin1String("r"))
            + QStringLiteral("setAttribute('style', 'fill: orange; fill-opacity: 0.5')");
    QTest::newRow("moved shape") << rect << QString()
                                 << byId.arg(QLatin1String("r")) + QStringLiteral("setAttribute('x', '500')");
    // Old and new place lie far apart in both directions. One box around both would be 230 by 330,
    // or 75900 px, well over the limit of 24000, so the two places have to be repainted
    // separately.
    QTest::newRow("path data") << s_svg.arg(QStringLiteral("<path id='r' d='M 100 100 h 30 v 30 z' fill='teal'/>"))
                               << QString()
                               << byId.arg(QLatin1String("r"))
            + QStringLiteral("setAttribute('d', 'M 300 400 h 30 v 30 z')");
    QTest::newRow("transform") << rect << QString()
                               << byId.arg(QLatin1String("r"))
            + QStringLiteral("setAttribute('transform', 'translate(200, 50) rotate(30)')");
    // The stroke is drawn half outside the fill box; a wide one growing and then shrinking again
    // must leave nothing of itself behind.
    QTest::newRow("stroke width grows") << s_svg.arg(QStringLiteral(
        "<rect id='r' x='100' y='100' width='20' height='20' fill='teal' stroke='navy' stroke-width='2'/>"))
                                        << QString()
                                        << byId.arg(QLatin1String("r"))
            + QStringLiteral("setAttribute('stroke-width', '16')");
    // The wide stroke reaches 8 px outside the fill box and covers 36 by 36 px; the narrow one
    // reaches 1 px. The ring between them is touched only by the old stroke, so the repaint must
    // include the box from before the change.
    QTest::newRow("stroke width shrinks")
        << s_svg.arg(QStringLiteral(
               "<rect id='r' x='100' y='100' width='20' height='20' fill='teal' stroke='navy' stroke-width='16'/>"))
        << QString() << byId.arg(QLatin1String("r")) + QStringLiteral("setAttribute('stroke-width', '2')");
    // The change is on the group, yet the pixels belong to its children. The rectangle goes from
    // (150,150) at 20 px to (230,170) at 30 px, and the circle's centre from (350,150) to
    // (530,170).
    QTest::newRow("group transform") << s_svg.arg(
        QStringLiteral("<g id='g' transform='translate(50, 50)'>%1<circle cx='300' cy='100' r='10'/></g>").arg(s_rect))
                                     << QString()
                                     << byId.arg(QLatin1String("g"))
            + QStringLiteral("setAttribute('transform', 'translate(80, 20) scale(1.5)')");
    // The inner viewBox scales by 200 / 20 = 10, so the rectangle is 20 px wide and moves from x =
    // 400 + 20 = 420 to 400 + 120 = 520.
    QTest::newRow("nested viewBox") << s_svg.arg(
        QStringLiteral("<svg x='400' y='300' width='200' height='200' viewBox='0 0 20 20'>"
                       "<rect id='r' x='2' y='2' width='2' height='2' fill='teal'/></svg>"))
                                    << QString()
                                    << byId.arg(QLatin1String("r")) + QStringLiteral("setAttribute('x', '12')");
    // The viewBox scales by 2, and border and padding push the content in by 7 + 5 = 12 px. The
    // rectangle is 40 px wide at x = 212 and moves from y = 212 to y = 52; leaving out either the
    // scale or the inset would miss it.
    QTest::newRow("viewBox of the root") << QStringLiteral(
        "<svg xmlns='http://www.w3.org/2000/svg' width='800' height='600' viewBox='0 0 400 300' "
        "style='display: block; border: 7px solid gray; padding: 5px'>%1</svg>")
                                                .arg(s_rect)
                                         << QString()
                                         << byId.arg(QLatin1String("r")) + QStringLiteral("setAttribute('y', '20')");
    QTest::newRow("scrolled page") << QStringLiteral("<div style='height: 1000px'></div>") + rect
                                   << QStringLiteral("window.scrollTo(0, 1050)")
                                   << byId.arg(QLatin1String("r")) + QStringLiteral("setAttribute('x', '300')");
    // The rectangle lies 300 + 100 = 400 px down the box's content. Scrolled by 350 and with the
    // box 50 px down the page, it shows at y = 100, so the repaint must take the element's own
    // scroll offset into account.
    QTest::newRow("scrolled overflow element")
        << QStringLiteral("<div style='height: 50px'></div><div id='box' style='overflow: auto; width: 850px; "
                          "height: 400px; margin-left: 20px'><div style='height: 300px'></div>%1</div>")
               .arg(rect)
        << QStringLiteral("document.getElementById('box').scrollTop = 350")
        << byId.arg(QLatin1String("r")) + QStringLiteral("setAttribute('x', '300')");
    QTest::newRow("positioned element")
        << QStringLiteral("<div style='position: absolute; left: 37px; top: 45px'>%1</div>").arg(rect) << QString()
        << byId.arg(QLatin1String("r")) + QStringLiteral("setAttribute('x', '300')");
    // The element stays put in the window while the page is scrolled, so its document position
    // depends on the scroll: the rectangle is at y = 120 in the window and at 820 in the document.
    QTest::newRow("fixed element in a scrolled page")
        << QStringLiteral("<div style='height: 3000px'></div><div style='position: fixed; left: 30px; top: 20px'>%1"
                          "</div>")
               .arg(rect)
        << QStringLiteral("window.scrollTo(0, 700)")
        << byId.arg(QLatin1String("r")) + QStringLiteral("setAttribute('x', '300')");
    QTest::newRow("text") << s_svg.arg(
        QStringLiteral("<text id='t' x='100' y='200' font-size='20' fill='teal'>some text</text>"))
                          << QString()
                          << byId.arg(QLatin1String("t")) + QStringLiteral("setAttribute('fill', 'orange')");
    QTest::newRow("text moved") << s_svg.arg(
        QStringLiteral("<g transform='scale(2)'><text id='t' x='50' y='100' font-size='10'>some text</text></g>"))
                                << QString()
                                << byId.arg(QLatin1String("t")) + QStringLiteral("setAttribute('y', '200')");
    QTest::newRow("text of a tspan") << s_svg.arg(
        QStringLiteral("<text x='100' y='200' font-size='20'>some <tspan id='t'>text</tspan></text>"))
                                     << QString()
                                     << byId.arg(QLatin1String("t"))
            + QStringLiteral("firstChild.data = 'longer words'");
    // A gradient repaints through the shapes it paints.
    QTest::newRow("gradient stop") << s_svg.arg(
        QStringLiteral("<defs><linearGradient id='lg'><stop id='s' offset='0' stop-color='red'/>"
                       "<stop offset='1' stop-color='blue'/></linearGradient></defs>"
                       "<rect id='r' x='100' y='100' width='40' height='20' fill='url(#lg)'/>"))
                                   << QString()
                                   << byId.arg(QLatin1String("s"))
            + QStringLiteral("setAttribute('stop-color', 'lime')");
    // After the change the shape is no longer in the tree, so the area to repaint has to come from
    // where it was.
    QTest::newRow("removed shape") << rect << QString()
                                   << QStringLiteral(
                                          "var r = document.getElementById('r'); r.parentNode.removeChild(r)");
    // The reverse case: there is no old box, only the new circle, 30 px across around (600,400).
    QTest::newRow("added shape") << rect << QString()
                                 << QStringLiteral("var c = document.createElementNS('http://www.w3.org/2000/svg', "
                                                   "'circle'); c.setAttribute('cx', '600'); c.setAttribute('cy', "
                                                   "'400'); c.setAttribute('r', '15'); ")
            + byId.arg(QLatin1String("root")) + QStringLiteral("appendChild(c)");
}

void SVGRepaintTest::changeRepaintsTheShapeOnly()
{
    QFETCH(QString, body);
    QFETCH(QString, prepare);
    QFETCH(QString, change);
    ShownPage page(body);
    // The pixels are grabbed from the window itself, so it has to be on screen before anything is
    // compared.
    QVERIFY(QTest::qWaitForWindowExposed(page.view->window()));
    QTRY_VERIFY_WITH_TIMEOUT(page.settled(), 60000);
    if (!prepare.isEmpty()) {
        page.part->executeScript(prepare);
        // Lets the repaints caused by the preparation finish, so they aren't counted as part of
        // the change.
        QTRY_VERIFY_WITH_TIMEOUT(page.settled(), 60000);
    }
    // Read back from the view, not taken from the script, so the translation is right wherever the
    // scroll ended.
    const QPoint scroll = page.scrollPosition();
    const QImage before = page.paintedAfresh();

    // Drops what loading, preparing and the full paint recorded; from here on the region holds
    // only what the change asks for.
    page.view->requested = QRegion();
    page.part->executeScript(change);
    QTRY_VERIFY_WITH_TIMEOUT(page.settled(), 60000);
    // One scroll offset translates all the images. Had the page moved, every pixel would be
    // compared with a different part of the document.
    QCOMPARE(page.scrollPosition(), scroll);
    // Must come before paintedAfresh(), which would paint over any stale pixel this grab is meant
    // to catch.
    const QImage repainted = page.shown();
    const QImage afresh = page.paintedAfresh();

    const QRegion changed = differingPixels(before, afresh, scroll);
    // Without a visible change the containment check below would pass for an empty repaint and
    // prove nothing.
    QVERIFY2(!changed.isEmpty(), "the change shows nowhere");
    const QRegion requested = page.view->requested;
    // The lower bound: subtracting the requested region leaves the pixels that changed without
    // being asked for.
    QVERIFY2((changed - requested).isEmpty(),
        qPrintable(QStringLiteral("changed %1 outside the repaint %2")
                       .arg(describe(changed - requested), describe(requested))));
    // The upper bound: less than a twentieth of the drawing, 480000 / 20 = 24000 px. A moved 20 by
    // 20 shape needs about 800, which leaves room for rounding and antialiasing margins but not
    // for a repaint of the whole root.
    QVERIFY2(areaOf(requested) * 20 < s_rootArea,
        qPrintable(QStringLiteral("repainted %1 px: %2").arg(areaOf(requested)).arg(describe(requested))));
    // No stale pixel: what the repaint left is what a paint of the whole changed page shows.
    const QRegion stale = differingPixels(repainted, afresh, scroll);
    QVERIFY2(stale.isEmpty(), qPrintable(QStringLiteral("stale pixels at %1").arg(describe(stale))));
}

void SVGRepaintTest::unmappableShapeRepaintsTheRootBox_data()
{
    QTest::addColumn<QString>("shape");
    QTest::addColumn<QString>("change");
    // What a filter or a marker draws reaches past the shape's box by an amount nothing here knows.
    QTest::newRow("filter") << QStringLiteral("<rect id='r' x='100' y='100' width='20' height='20' filter='url(#f)'/>")
                            << QStringLiteral("setAttribute('x', '300')");
    // Neither this marker nor the filter above is defined in the page, so these rows rest on the
    // reference alone.
    QTest::newRow("marker") << QStringLiteral("<path id='r' d='M 100 100 h 30' stroke='black' marker-end='url(#m)'/>")
                            << QStringLiteral("setAttribute('d', 'M 300 100 h 30')");
    // A shape squashed flat by its transform has no box to map back from.
    QTest::newRow("flat transform") << QStringLiteral(
        "<rect id='r' x='100' y='100' width='20' height='20' transform='scale(1, 0)'/>")
                                    << QStringLiteral("setAttribute('transform', 'scale(1, 1)')");
}

void SVGRepaintTest::unmappableShapeRepaintsTheRootBox()
{
    QFETCH(QString, shape);
    QFETCH(QString, change);
    // The 30 px block moves the drawing away from the top of the page, so a region given in the
    // drawing's own coordinates would leave its last 30 rows uncovered.
    ShownPage page(QStringLiteral("<div style='height: 30px'></div>") + s_svg.arg(shape));
    QVERIFY(QTest::qWaitForWindowExposed(page.view->window()));
    QTRY_VERIFY_WITH_TIMEOUT(page.settled(), 60000);
    page.view->requested = QRegion();
    page.part->executeScript(QStringLiteral("document.getElementById('r').") + change);
    QTRY_VERIFY_WITH_TIMEOUT(page.settled(), 60000);
    const QRegion requested = page.view->requested;
    // Checks only that the root's box, 800 by 600 from y = 30, is covered. A larger repaint passes
    // too, and no pixels are compared here.
    QVERIFY2((QRegion(0, 30, 800, 600) - requested).isEmpty(), qPrintable(describe(requested)));
}

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// here, after the definition.
QTEST_MAIN(SVGRepaintTest)
#include "tst_svg_repaint.moc"
