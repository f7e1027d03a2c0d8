/*
 * Lays out small pages built from inline markup and checks what their root renderer then reports:
 * contents and document size, who paints the body's background, selection marks, repaints, widget
 * masking and the reaction to an arrived font. Each test builds its own page, so the state a test
 * compares comes from its own steps. Where repaints or layout flags are checked, the page is first
 * brought to rest by a layout, a settle() or both, so that what shows up afterwards comes from the
 * call under test. The table-driven tests take their rows from the matching _data slot.
 */
#include "render_fixture.h"
#include "widget_fixture.h"

#include "core/document_cssom_services.h"
#include "core/element_impl.h"
#include "rendering/font.h"
#include "rendering/render_layer.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QtTest>

using orvel::RenderObject;

namespace {

// The zero margin puts the first block at the origin and as wide as the 800px view, so expected
// rectangles such as (0, 20, 800, 10) follow directly from the markup. Content appended to this
// string lands in the body.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");
// Three blocks with a text each: a selection from the first to the last has an inner object.
const QString threeTexts
    = QStringLiteral("<div id=a style='height: 20px'>one</div><div id=b style='height: 20px'>two</div>"
                     "<div id=c style='height: 20px'>three</div>");

// The viewport the contents-size fitting sees is the view's own size: no frame, 800 x 600 like
// the visible size the recording view answers.
void sizeView(RecordingRenderView& view)
{
    view.setFrameShape(QFrame::NoFrame);
    view.resize(800, 600);
}

// Goes one level down from the block with that id, which for a div holding plain text is the
// text's renderer. The result is null when the id has no renderer or the block has no child, so
// callers that cannot rely on their markup check it.
RenderObject* textOf(const RenderPage& page, const QString& id)
{
    RenderObject* block = page.rendererById(id);
    return block ? block->firstChildRenderer() : nullptr;
}

} // namespace

// QtTest runs the private slots as tests, except those ending in _data, which fill the table for
// the slot of the same name. A renamed test therefore needs its _data slot renamed too.
class CanvasTest : public QObject {
    Q_OBJECT

private slots:
    void contentsSize_data();
    void contentsSize();
    void documentSizeFollowsContent();
    void bodyBackground_data();
    void bodyBackground();
    void nullSelectionEdgeIsLoggedByName();
    void selectionEdgesAndMarks();
    void clearSelectionRepaintsOnlyWhenAsked();
    void pendingRepaintsFlushedAfterLayout();
    void pendingRepaintsListedAgainAfterAFlush();
    void widgetMaskingEndsOffscreenHosting_data();
    void widgetMaskingEndsOffscreenHosting();
    void bodyStyleReachesDocumentAndBars();
    void arrivedFontRelaysOnlyItsText();
};

void CanvasTest::contentsSize_data()
{
    QTest::addColumn<int>("contentHeight");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<bool>("verticalBarOff");
    QTest::addColumn<int>("expectedWidth");
    QTest::addColumn<int>("expectedHeight");

    // -1 stands for the viewport width less the vertical bar's width.
    // The root object is as tall as the viewport, so the document is never shorter.
    QTest::newRow("fits the viewport") << 400 << 100 << false << 800 << 600;
    QTest::newRow("just taller: width leaves room for the bar") << 610 << 100 << false << -1 << 610;
    QTest::newRow("vertical policy off keeps the whole width") << 610 << 100 << true << 800 << 610;
    // The 400px block is shorter than the viewport, so the document is 800 x 600 before zoom and
    // 1600 x 1200 after it. Doubling the block alone would give a height of 800.
    QTest::newRow("zoom 200 doubles both") << 400 << 200 << false << 1600 << 1200;
}

void CanvasTest::contentsSize()
{
    QFETCH(int, contentHeight);
    QFETCH(int, zoom);
    QFETCH(bool, verticalBarOff);
    QFETCH(int, expectedWidth);
    QFETCH(int, expectedHeight);
    RenderPage page(standards + QStringLiteral("<div style='height: %1px'></div>").arg(contentHeight));
    sizeView(page.view);
    // Zoom and bar policy are set before the layout whose sizes are compared.
    page.view.setZoomLevel(zoom);
    if (verticalBarOff)
        page.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar's width depends on the widget style in use, so the table cannot hold a fixed number.
    // With a bar 16px wide, the expected width would be 784.
    if (expectedWidth == -1)
        expectedWidth = 800 - page.view.verticalScrollBar()->sizeHint().width();

    page.root()->layout();
    QCOMPARE(page.view.contentsWidth(), expectedWidth);
    QCOMPARE(page.view.contentsHeight(), expectedHeight);
    // A second layout settles on the same size: fitting never makes the bars oscillate.
    page.root()->layout();
    QCOMPARE(page.view.contentsWidth(), expectedWidth);
    QCOMPARE(page.view.contentsHeight(), expectedHeight);
}

void CanvasTest::documentSizeFollowsContent()
{
    RenderPage page(standards
        + "<div style='height: 100px'></div>"
          "<div style='position: absolute; left: 900px; top: 700px; width: 50px; height: 60px'></div>");
    sizeView(page.view);
    page.root()->layout();
    orvel::RenderCanvas* root = page.root();
    // The absolute box is out of flow but still counts: it ends at 900 + 50 = 950 and 700 + 60 =
    // 760, past the 800 x 600 view and the 100px block. The root's layer must report the same
    // extent as its scroll size.
    QCOMPARE(root->computeDocumentWidth(), 950);
    QCOMPARE(root->computeDocumentHeight(), 760);
    QCOMPARE(root->ownLayer()->scrollWidth(), 950);
    QCOMPARE(root->ownLayer()->scrollHeight(), 760);
}

void CanvasTest::bodyBackground_data()
{
    QTest::addColumn<QString>("rootStyle");
    QTest::addColumn<QColor>("expected");

    // Without a background of the root element's own, that box paints the body's.
    QTest::newRow("root without background") << "" << QColor(Qt::white);
    QTest::newRow("root with a colour") << "background: blue" << QColor(Qt::red);
    QTest::newRow("root with a transparent colour") << "background: transparent" << QColor(Qt::white);
}

void CanvasTest::bodyBackground()
{
    QFETCH(QString, rootStyle);
    QFETCH(QColor, expected);
    RenderPage page(QStringLiteral("<!DOCTYPE html><html style='%1'><body id=b style='margin: 0; height: 50px; "
                                   "background: red'></body></html>")
                        .arg(rootStyle));
    page.root()->layout();
    RenderObject* body = page.rendererById(QStringLiteral("b"));
    QVERIFY(body && body->isBodyObject());

    QImage image(100, 100, QImage::Format_RGB32);
    // White stands for "the body painted nothing", so the fill must come before painting; a new
    // QImage has undefined pixels.
    image.fill(Qt::white);
    QPainter painter(&image);
    orvel::PaintInfo info;
    info.painter = &painter;
    info.damage = QRect(0, 0, 100, 100);
    // Only the body's own decorations are painted, not the root element's. That way a white pixel
    // inside the body means it left its background to the root box.
    body->paintDecorations(info, 0, 0);
    painter.end();
    // The body is 50px high, so y = 10 lies inside it and y = 70 below it. The lower pixel stays
    // white in each row, because a body that paints its own red must keep to its box.
    QCOMPARE(image.pixelColor(10, 10), expected);
    QCOMPARE(image.pixelColor(10, 70), QColor(Qt::white));
}

void CanvasTest::nullSelectionEdgeIsLoggedByName()
{
    RenderPage page(standards + "<div id=a style='height: 20px'>one</div>");
    RenderObject* text = textOf(page, QStringLiteral("a"));
    QVERIFY(text);
    // The expected warning has to be announced before the call that logs it; QtTest fails the test
    // if it does not arrive.
    QTest::ignoreMessage(QtWarningMsg, "RenderCanvas::setSelection() called with a null start");
    page.root()->setSelection(nullptr, 0, text, 1);
    QTest::ignoreMessage(QtWarningMsg, "RenderCanvas::setSelection() called with a null end");
    page.root()->setSelection(text, 0, nullptr, 1);
    // A call with one null edge must not leave half a selection: no start is stored, and the text
    // given as the valid other edge is not flagged.
    QVERIFY(!page.root()->selectionStart());
    QVERIFY(!text->flag(RenderObject::IsSelectionEdge));
}

void CanvasTest::selectionEdgesAndMarks()
{
    RenderPage page(standards + threeTexts);
    page.root()->layout();
    RenderObject* one = textOf(page, QStringLiteral("a"));
    RenderObject* two = textOf(page, QStringLiteral("b"));
    RenderObject* three = textOf(page, QStringLiteral("c"));
    // The edges are the deepest first and last descendants of the objects given.
    page.root()->setSelection(page.rendererById(QStringLiteral("a")), 1, page.rendererById(QStringLiteral("c")), 2);
    QCOMPARE(page.root()->selectionStart(), one);
    QCOMPARE(page.root()->selectionEnd(), three);
    QVERIFY(one->flag(RenderObject::IsSelectionEdge));
    // The marks tell an object's place in the selection: 1 holds its start, 2 lies between the
    // edges, 3 holds its end, 4 holds both edges, and 0 is outside it.
    QCOMPARE(one->selectionMark(), 1);
    QCOMPARE(two->selectionMark(), 2);
    QCOMPARE(three->selectionMark(), 3);
    int start = 0;
    int end = 0;
    page.root()->selectionOffsets(start, end);
    QCOMPARE(start, 1);
    QCOMPARE(end, 2);

    // Setting a new selection replaces the old one without a clear in between, so the former start
    // must lose both its mark and its edge flag.
    page.root()->setSelection(two, 0, two, 1);
    QCOMPARE(one->selectionMark(), 0);
    QCOMPARE(two->selectionMark(), 4);
    QVERIFY(!one->flag(RenderObject::IsSelectionEdge));

    page.root()->clearSelection(false);
    QCOMPARE(two->selectionMark(), 0);
    // The variables still hold 1 and 2 from the earlier call, so reading -1 shows that the offsets
    // are written even when nothing is selected.
    page.root()->selectionOffsets(start, end);
    QCOMPARE(start, -1);
    QCOMPARE(end, -1);
}

void CanvasTest::clearSelectionRepaintsOnlyWhenAsked()
{
    RenderPage page(standards + threeTexts);
    page.root()->layout();
    RenderObject* one = textOf(page, QStringLiteral("a"));
    RenderObject* three = textOf(page, QStringLiteral("c"));

    page.root()->setSelection(one, 0, three, 1);
    // Setting the selection may itself repaint. Settling first leaves the record to hold only what
    // clearSelection() causes.
    page.settle();
    page.root()->clearSelection(false);
    QVERIFY(page.view.repaints.isEmpty());

    // The first clear removed the selection, so it is set again to give the second clear something
    // to repaint.
    page.root()->setSelection(one, 0, three, 1);
    page.settle();
    page.root()->clearSelection(true);
    QVERIFY(!page.view.repaints.isEmpty());
}

void CanvasTest::pendingRepaintsFlushedAfterLayout()
{
    RenderPage page(standards + "<div id=a style='height: 20px'></div>");
    page.root()->layout();
    page.settle();
    RenderObject* a = page.rendererById(QStringLiteral("a"));
    page.root()->addPendingRepaint(a);
    // The object is listed twice on purpose: the flush must still repaint its 800 x 20 box once.
    page.root()->addPendingRepaint(a);
    // The page is already laid out; marking it gives the next layout work to do, and the pending
    // list is flushed after that layout.
    page.root()->markChildNeedsLayout(true);
    page.root()->layout();
    QCOMPARE(page.view.repaints.count(QRect(0, 0, 800, 20)), 1);
}

// A flush empties what is pending: the same object asked again is repainted after the next layout.
void CanvasTest::pendingRepaintsListedAgainAfterAFlush()
{
    RenderPage page(standards + "<div id=a style='height: 20px'></div><div id=b style='height: 10px'></div>");
    page.root()->layout();
    page.settle();
    RenderObject* a = page.rendererById(QStringLiteral("a"));
    RenderObject* b = page.rendererById(QStringLiteral("b"));
    for (int round = 1; round <= 2; ++round) {
        page.root()->addPendingRepaint(a);
        page.root()->addPendingRepaint(b);
        // The repeat of the first object is not next to its earlier entry, so duplicates must be
        // recognised across the whole list.
        page.root()->addPendingRepaint(a);
        page.root()->markChildNeedsLayout(true);
        page.root()->layout();
        // The record is not emptied between rounds, so the count equals the round number: 1, then
        // 2. A count still at 1 in the second round would mean the new request was taken for a
        // duplicate of the flushed one.
        QCOMPARE(page.view.repaints.count(QRect(0, 0, 800, 20)), round);
        QCOMPARE(page.view.repaints.count(QRect(0, 20, 800, 10)), round);
    }
}

// A child page whose view its parent paints (as an iframe's): a real widget inside it needs a
// mask, so the view goes back to being a widget Qt shows and the hosting element is placed again.
void CanvasTest::widgetMaskingEndsOffscreenHosting_data()
{
    QTest::addColumn<bool>("offscreen");
    QTest::newRow("view painted by its parent") << true;
    QTest::newRow("view Qt shows") << false;
}

void CanvasTest::widgetMaskingEndsOffscreenHosting()
{
    QFETCH(bool, offscreen);
    RenderPage outer(standards + "<div id=o></div>");
    TestHost* frameHost = addHost(outer, QStringLiteral("o"), QStringLiteral("width: 200px; height: 100px"));
    QVERIFY(frameHost);
    // Laying out the outer page first leaves the frame host clean, so a layout flag found on it
    // later comes from the inner page.
    outer.root()->layout();
    RenderPage inner(standards + "<div id=i></div>");
    orvel::OrvelWidgetState* state = inner.view.widgetState();
    // This link makes the inner view the content of the outer page's host, as with an iframe.
    state->renderWidget = frameHost;
    state->offscreen = offscreen;

    TestHost* control = addHost(inner, QStringLiteral("i"), QStringLiteral("width: 50px; height: 20px"));
    QVERIFY(control);
    control->installWidget(new QWidget);
    inner.root()->layout();
    QVERIFY(control->maskRequested());
    QVERIFY(!state->offscreen);
    // Only a view that was offscreen changes its hosting, so only that row asks for the host to be
    // laid out again.
    QCOMPARE(frameHost->needsLayout(), offscreen);
    // The inner page is destroyed before the outer one. Cutting the link by hand means its
    // teardown starts without a pointer to a host from the other page.
    state->renderWidget = nullptr;
}

// The body's style gives the document its text colour (what -orvel-text names below it) and the
// view's scroll bars their colours.
void CanvasTest::bodyStyleReachesDocumentAndBars()
{
    RenderPage page(QStringLiteral("<body style='color: rgb(0, 128, 0); scrollbar-arrow-color: rgb(255, 0, 0)'>"
                                   "<div id=d style='background-color: -orvel-text'>x</div></body>"));
    // The document's colour is compared before the explicit layout call, the bars' colours after
    // it.
    QCOMPARE(page.document->textColor(), QColor(0, 128, 0));
    QCOMPARE(page.rendererById(QStringLiteral("d"))->style()->backgroundColor(), QColor(0, 128, 0));
    page.root()->layout();
    for (QScrollBar* bar : {page.view.horizontalScrollBar(), page.view.verticalScrollBar()})
        QCOMPARE(bar->palette().color(QPalette::Active, QPalette::ButtonText), QColor(255, 0, 0));
}

void CanvasTest::arrivedFontRelaysOnlyItsText()
{
    const QString family = registerTestFont();
    RenderPage page(standards
        + QStringLiteral("<div id=a style=\"font-family: '%1'\">one</div>"
                         "<div id=b style=\"font-family: 'Orvel No Such Family'\">two</div>")
              .arg(family));
    page.root()->layout();
    RenderObject* a = textOf(page, QStringLiteral("a"));
    RenderObject* b = textOf(page, QStringLiteral("b"));
    // Both texts must start clean, or the flags checked below would not show what the font's
    // arrival did. The second text names a family that is not registered and serves as the
    // control.
    QVERIFY(a && b && !a->needsLayout() && !b->needsLayout());

    // As when a downloaded font of that family is installed: its fonts are rebuilt, then the
    // document hears of it.
    orvel::Font::reloadFamilies(family);
    DOM::DocumentCSSOMServices services;
    services.webFontsChanged(page.document);
    QVERIFY(a->needsLayout());
    QVERIFY(!b->needsLayout());
    // The shared font's reloaded mark is back at 0 once the document has been told, which fits the
    // second notification below finding nothing to do.
    QCOMPARE(int(a->style()->fontData().sharedFont()->reloaded), 0);

    // Once told, the document lays nothing out again for the same arrival.
    page.root()->layout();
    // The layout has cleared the text's flag, so this repeated call would show up if it marked the
    // text again.
    services.webFontsChanged(page.document);
    QVERIFY(!a->needsLayout());
}

QTEST_MAIN(CanvasTest)
#include "tst_canvas.moc"
