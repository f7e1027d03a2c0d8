// The view widget: its geometry and coordinates under zoom, the scroll-bar policies a page's
// overflow sets, scrolling a rectangle into view, the relayout and repaint timers with the
// completion hand-off, and where its events go.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "html/html_part_container_element_impl.h"
#include "parser/tokenizer.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "rendering/render_layer.h"
#include "rendering/render_object.h"
#include "style/render_style.h"
#include "tests/common/idle_tokenizer.h"
#include "view/orvel_view.h"
#include "view_test_page.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDialog>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QResizeEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextDocument>
#include <QTimerEvent>
#include <QToolTip>

namespace {

// Fires a view timer now, as the event loop would.
void fire(OrvelView& view, int id)
{
    // sendEvent() delivers before it returns and does not take the event over, so the event can
    // live on the stack. The view's handler runs without the timer's interval having passed.
    QTimerEvent event(id);
    QCoreApplication::sendEvent(&view, &event);
}

// The paint events of a widget, seen before the view handles them.
class PaintRecorder : public QObject {
public:
    // Qt drops the filter when the recorder is destroyed, so a recorder may go before the widget
    // it watches.
    explicit PaintRecorder(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            rects << static_cast<QPaintEvent*>(event)->rect();
        // False passes the event on, so recording does not change what gets painted.
        return false;
    }
    // One bounding rectangle for each paint event, in order of arrival.
    QVector<QRect> rects;
};

// A widget the page paints itself instead of letting Qt do it.
class RedirectedWidget : public QWidget, public orvel::OrvelWidget {
public:
    // Redirected before it joins the parent, as the render tree sets hosted widgets up.
    explicit RedirectedWidget(QWidget* parent, bool redirected = true)
    {
        widgetState()->setOffscreen(redirected);
        setParent(parent);
    }
    // Counts the calls and draws nothing; the tests ask just whether a paint event got this far.
    void paintEvent(QPaintEvent*) override { ++paints; }
    int paints = 0;
};

// The qualified call is needed because the view's own widget() answers with the view itself, not
// with the widget inside the scroll area.
QWidget* contentsOf(OrvelView& view)
{
    return view.QScrollArea::widget();
}

// A parser that only counts the view's notices that it has painted.
class PaintNoticeTokenizer : public IdleTokenizer {
public:
    void useNormalSliceTime() override { ++notices; }
    int notices = 0;
};

// The maker function returns its parser to the document, so it also leaves a pointer here for the
// test to find. Nothing resets the pointer afterwards.
PaintNoticeTokenizer* g_paintNoticeTokenizer = nullptr;

orvel::Tokenizer* makePaintNoticeTokenizer(DOM::DocumentImpl*, OrvelView*)
{
    g_paintNoticeTokenizer = new PaintNoticeTokenizer;
    return g_paintNoticeTokenizer;
}

// The pen of the painter that the view hands to the component after the page is painted.
class DrawnPen : public QObject {
public:
    // The painter belongs to the event's sender and may be used just while the event is handled,
    // so the colour is copied out at once.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == orvel::DrawContentsEvent::eventType())
            pens << static_cast<orvel::DrawContentsEvent*>(event)->painter()->pen().color();
        return false;
    }
    QList<QColor> pens;
};

} // namespace

// Each test builds its own views. The application palette, the tokenizer maker and the tool tip
// outlive a view, so the tests that touch them restore or hide them again.
class OrvelViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isAnEngineWidget();
    void partAndViewKnowEachOther();
    void transforms_data();
    void transforms();
    void zoomIsClamped_data();
    void zoomIsClamped();
    void viewportToContentsIgnoresTheZoom();
    void damageAtZoomFiftyIsPaintedInDocumentCoordinates();
    void paintIsNotReentered();
    void paintLetsTheParserTakeLongerSlices();
    void frameSetRulesGetTheirPenBeforeHostsDraw_data();
    void frameSetRulesGetTheirPenBeforeHostsDraw();
    void resizedFrameTellsItsFrameElement();
    void paletteChangeReachesTheRootStyle();
    void paintsWhatTheRootLayerPaints_data();
    void paintsWhatTheRootLayerPaints();
    void baseShowsWhereTheRootBackgroundDoesNot_data();
    void baseShowsWhereTheRootBackgroundDoesNot();
    void overflowSetsPolicies_data();
    void overflowSetsPolicies();
    void scrollTo_data();
    void scrollTo();
    void firstLayoutIsDeferredAtMostFourTimes();
    void parsingLayoutsGrowRarer();
    void unwatchedParseHoldsRelayout_data();
    void unwatchedParseHoldsRelayout();
    void runningRelayoutTimerKeepsItsDeadline();
    void repaintDelays();
    void repaintBands_data();
    void repaintBands();
    void complete_data();
    void complete();
    void clearForgetsTheOldDocument();
    void dialogsFollowTheParentFrame();
    void contentsWidgetStaysAtTheOrigin();
    void viewportHandlesNoInput();
    void redirectedChildrenDoNotPaintThemselves();
    void redirectedChildrenShowThePageCursor_data();
    void redirectedChildrenShowThePageCursor();
    void toolTipOfATitledParagraph();
    void toolTipOfMapAreas();
};

// Asks through a plain QWidget pointer, as host code would, so the engine interface has to be
// found at run time by the cast.
void OrvelViewTest::isAnEngineWidget()
{
    OrvelView view;
    QWidget* widget = &view;
    QVERIFY(dynamic_cast<orvel::OrvelWidget*>(widget));
    QVERIFY(view.widgetState());
    QVERIFY(!view.widgetState()->offscreen);
    QVERIFY(qobject_cast<QScrollArea*>(widget));
    QCOMPARE(view.widget(), widget);
    QVERIFY(contentsOf(view));
    // Without mouse tracking Qt reports moves just while a button is held.
    QVERIFY(contentsOf(view)->testAttribute(Qt::WA_MouseTracking));
}

// Covers both orders of destruction: the part taking its view along, and a view that outlives its
// part and must not keep a pointer to it.
void OrvelViewTest::partAndViewKnowEachOther()
{
    // The part takes the view into its widget; both go with the part.
    auto* view = new OrvelView;
    auto* part = new OrvelPart(view);
    QCOMPARE(view->part(), part);
    QCOMPARE(part->view(), view);
    QCOMPARE(part->engineViewOfWidget(view), view);
    QWidget plain;
    QVERIFY(!part->engineViewOfWidget(&plain));
    // A QPointer turns null when its object is destroyed, so it can be asked after the deletion
    // where a plain pointer could not.
    QPointer<OrvelView> guard(view);
    delete part;
    QVERIFY(!guard);

    // A part destroyed while its view lives on leaves the view without a part.
    OrvelPart top(static_cast<QWidget*>(nullptr));
    auto* frameView = new OrvelView;
    auto* frame = new OrvelPart(frameView, &top);
    QCOMPARE(frame->widget(), static_cast<QWidget*>(frameView));
    // Without this the deleted part would take its widget along, and the next line would read a
    // destroyed view. In return the test has to delete the view itself.
    frame->setAutoDeleteWidget(false);
    delete frame;
    QVERIFY(!frameView->part());
    delete frameView;
}

// Document to viewport means scaling by the zoom and then subtracting the contents position; the
// way back adds the position first and then unscales. "reverted" is the result of going there and
// back.
void OrvelViewTest::transforms_data()
{
    QTest::addColumn<int>("zoom");
    QTest::addColumn<QPoint>("position");
    QTest::addColumn<QRect>("document");
    QTest::addColumn<QRect>("viewport");
    QTest::addColumn<QRect>("reverted");
    QTest::newRow("100, at the origin") << 100 << QPoint(0, 0) << QRect(5, 5, 10, 10) << QRect(5, 5, 10, 10)
                                        << QRect(5, 5, 10, 10);
    QTest::newRow("100, scrolled") << 100 << QPoint(30, 400) << QRect(50, 450, 10, 10) << QRect(20, 50, 10, 10)
                                   << QRect(50, 450, 10, 10);
    // The position counts in zoomed pixels: 5 * 2 - 10 gives x = 0 and 5 * 2 - 20 gives y = -10,
    // while the size of 10 doubles to 20.
    QTest::newRow("200, scrolled") << 200 << QPoint(10, 20) << QRect(5, 5, 10, 10) << QRect(0, -10, 20, 20)
                                   << QRect(5, 5, 10, 10);
    // x is 40 / 2 = 20 and y is 300 / 2 - 100 = 50. Back again, (50 + 100) * 2 gives 300, so even
    // values survive the round trip.
    QTest::newRow("50, scrolled") << 50 << QPoint(0, 100) << QRect(40, 300, 20, 20) << QRect(20, 50, 10, 10)
                                  << QRect(40, 300, 20, 20);
    // Truncating division loses the odd pixel at 50 percent.
    QTest::newRow("50, odd values") << 50 << QPoint(0, 0) << QRect(5, 7, 3, 9) << QRect(2, 3, 1, 4)
                                    << QRect(4, 6, 2, 8);
}

void OrvelViewTest::transforms()
{
    QFETCH(int, zoom);
    QFETCH(QPoint, position);
    QFETCH(QRect, document);
    QFETCH(QRect, viewport);
    QFETCH(QRect, reverted);
    OrvelView view;
    showWithoutBars(view, QSize(200, 100));
    // Larger than the view by far, so that no position in the table is cut back to the scroll
    // range.
    view.resizeContents(4000, 4000);
    view.setZoomLevel(zoom);
    view.setContentsPos(position.x(), position.y());
    // A position that was cut back would shift each result below, so it is checked before the
    // conversions.
    QCOMPARE(QPoint(view.contentsX(), view.contentsY()), position);

    int x = document.x();
    int y = document.y();
    int w = document.width();
    int h = document.height();
    // Both calls change their arguments in place, so the second one starts from the viewport
    // values that the first one left.
    view.applyTransforms(x, y, w, h);
    QCOMPARE(QRect(x, y, w, h), viewport);
    view.revertTransforms(x, y, w, h);
    QCOMPARE(QRect(x, y, w, h), reverted);
    int px = viewport.x();
    int py = viewport.y();
    // The form for a point has to agree with the form for a rectangle about the top left corner.
    view.revertTransforms(px, py);
    QCOMPARE(QPoint(px, py), reverted.topLeft());
}

// Zoom is held between 20 and 800 with both ends allowed: 5 is raised to 20, 1000 is lowered to
// 800, and the ends pass unchanged.
void OrvelViewTest::zoomIsClamped_data()
{
    QTest::addColumn<int>("asked");
    QTest::addColumn<int>("stored");
    QTest::newRow("below") << 5 << 20;
    QTest::newRow("lowest") << 20 << 20;
    QTest::newRow("inside") << 150 << 150;
    QTest::newRow("highest") << 800 << 800;
    QTest::newRow("above") << 1000 << 800;
}

void OrvelViewTest::zoomIsClamped()
{
    QFETCH(int, asked);
    QFETCH(int, stored);
    OrvelView view;
    view.setZoomLevel(asked);
    QCOMPARE(view.zoomLevel(), stored);
}

// These two add or subtract the contents position and nothing else: 10 + 100 gives 110 at zoom 50.
// revertTransforms() would give (10 + 100) * 2 = 220 for the same point, so the two pairs cannot
// be exchanged.
void OrvelViewTest::viewportToContentsIgnoresTheZoom()
{
    OrvelView view;
    view.resize(200, 100);
    view.show();
    view.resizeContents(1000, 1000);
    view.setZoomLevel(50);
    view.setContentsPos(0, 100);
    QCOMPARE(view.viewportToContents(QPoint(10, 10)), QPoint(10, 110));
    QCOMPARE(view.contentsToViewport(QPoint(10, 110)), QPoint(10, 10));
}

void OrvelViewTest::damageAtZoomFiftyIsPaintedInDocumentCoordinates()
{
    ViewTestPage page(QStringLiteral("<p>text</p>"));
    page.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.view));
    page.view.setZoomLevel(50);
    // The whole view repainted for the new zoom first.
    QTRY_VERIFY(!page.part.drawnRects.isEmpty());
    // Gives further paints from showing and zooming time to finish, so that the list cleared next
    // holds just the repaint made here.
    QTest::qWait(20);
    page.part.drawnRects.clear();
    // The damage is 100 by 10 at (100, 0). Twice that is 200 by 20 at (200, 0), ending at (399,
    // 19); one pixel more on each side covers rounding and gives (199, -1) to (400, 20).
    contentsOf(page.view)->repaint(QRect(QPoint(100, 0), QPoint(199, 9)));
    QCOMPARE(page.part.drawnRects.size(), 1);
    QCOMPARE(page.part.drawnRects.first(), QRect(QPoint(199, -1), QPoint(400, 20)));
}

void OrvelViewTest::paintIsNotReentered()
{
    // A paint arriving while a paint pass runs paints nothing: the second draw-contents event
    // never comes.
    ViewTestPage page(QStringLiteral("<p>text</p>"));
    page.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.view));
    int nested = 0;
    struct Nesting : QObject {
        OrvelView* view;
        int* nested;
        bool eventFilter(QObject*, QEvent* event) override
        {
            // The counter rises for draw-contents events alone, and just the first one sends
            // another paint. Should a nested pass run, the count would end at 2 instead of
            // recursing without end.
            if (event->type() == orvel::DrawContentsEvent::eventType() && ++*nested == 1) {
                QPaintEvent again(QRect(0, 0, 10, 10));
                QCoreApplication::sendEvent(view->QScrollArea::widget(), &again);
            }
            return false;
        }
    } nesting;
    nesting.view = &page.view;
    nesting.nested = &nested;
    // Installed after the window is up, so the paints of showing it are not counted. repaint()
    // below works at once, without a turn of the event loop.
    page.part.installEventFilter(&nesting);
    contentsOf(page.view)->repaint(0, 0, 50, 50);
    QCOMPARE(nested, 1);
}

// The view tells a running parser that it has painted; the parser put in place here counts those
// notices.
void OrvelViewTest::paintLetsTheParserTakeLongerSlices()
{
    ViewTestPage page(QStringLiteral("<p>text</p>"));
    page.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.view));
    // The page is parsed anew, by a parser that is still running.
    const DOM::DocumentImpl::TokenizerMaker previous = DOM::DocumentImpl::setTokenizerMaker(makePaintNoticeTokenizer);
    page.document->open(false);
    DOM::DocumentImpl::setTokenizerMaker(previous);
    QVERIFY(g_paintNoticeTokenizer);
    // Makes sure the document really uses the counting parser; otherwise a count of zero would say
    // nothing about the view.
    QCOMPARE(page.document->tokenizer(), g_paintNoticeTokenizer);
    QCOMPARE(g_paintNoticeTokenizer->notices, 0);
    contentsOf(page.view)->repaint(0, 0, 50, 50);
    // At least one, because the number of notices in a repaint is not what this test fixes.
    QVERIFY(g_paintNoticeTokenizer->notices >= 1);
    page.document->close();
}

// "gray" says whether the painter handed to the host carries the gray pen. A frame set with
// noresize gets another pen, just as an ordinary page does.
void OrvelViewTest::frameSetRulesGetTheirPenBeforeHostsDraw_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("gray");
    QTest::newRow("frame set") << "<frameset cols='100,*'><frame><frame></frameset>" << true;
    QTest::newRow("frame set that may not be resized")
        << "<frameset cols='100,*' noresize><frame><frame></frameset>" << false;
    QTest::newRow("ordinary page") << "<p>text</p>" << false;
}

void OrvelViewTest::frameSetRulesGetTheirPenBeforeHostsDraw()
{
    QFETCH(QString, markup);
    QFETCH(bool, gray);
    ViewTestPage page(markup);
    page.view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.view));
    // The pen depends on what the page turned out to be, so the layout is brought up to date
    // before the painter is watched.
    page.view.layout();
    DrawnPen drawn;
    page.part.installEventFilter(&drawn);
    contentsOf(page.view)->repaint(0, 0, 200, 200);
    QVERIFY(!drawn.pens.isEmpty());
    // Compares two truth values: a row with false accepts whatever colour is not gray. The last
    // pen counts, should more than one event arrive.
    QCOMPARE(drawn.pens.last() == QColor(Qt::gray), gray);
}

// A frame's view has to reach the element that holds it in the parent document. It does so by way
// of the record the parent part keeps for the frame.
void OrvelViewTest::resizedFrameTellsItsFrameElement()
{
    ViewTestPage top(QStringLiteral("<p>top</p>"));
    ViewTestPage frame(QStringLiteral("<p>frame</p>"), QString(), &top);
    auto* element
        = static_cast<DOM::HTMLPartContainerElementImpl*>(top.document->createElement(DOM::DOMString("iframe")));
    // The element is never put into the document, so this reference keeps it alive until the
    // deref() at the end.
    element->ref();
    orvel::ChildFrame* record = top.part.addChildFrame(orvel::ChildFrame::KindIFrame, QStringLiteral("f"), &frame.part);
    // This link is what the resize follows from the frame to its element; the second half of the
    // test cuts it.
    record->element = element;
    struct Posted : QObject {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Type(12336))
                ++count;
            return false;
        }
        int count = 0;
    } posted;
    element->installEventFilter(&posted);

    // The view hears of its size through its viewport, as a scroll area does.
    QResizeEvent resize(QSize(300, 200), QSize(800, 600));
    QCoreApplication::sendEvent(frame.view.viewport(), &resize);
    QCOMPARE(posted.count, 0); // posted, not sent
    // Delivers the waiting notices now, so the test need not run the event loop.
    DOM::HTMLPartContainerElementImpl::flushFrameResizes();
    QCOMPARE(posted.count, 1);

    // Without its element the frame's resize goes nowhere.
    record->element = nullptr;
    QCoreApplication::sendEvent(frame.view.viewport(), &resize);
    DOM::HTMLPartContainerElementImpl::flushFrameResizes();
    QCOMPARE(posted.count, 1);
    element->deref();
}

void OrvelViewTest::paletteChangeReachesTheRootStyle()
{
    ViewTestPage page(QStringLiteral("<p>text</p>"));
    const QPalette saved = QApplication::palette();
    QPalette changed = saved;
    // Two colour groups and two roles are changed, so a copy that carried over just the active
    // group, or just one role, would be noticed.
    changed.setColor(QPalette::Active, QPalette::Base, QColor(1, 2, 3));
    changed.setColor(QPalette::Disabled, QPalette::Text, QColor(4, 5, 6));
    QApplication::setPalette(changed);
    page.view.slotPaletteChanged();
    // A copy, taken while the changed palette is still in force.
    const QPalette root = page.document->renderer()->style()->palette();
    // Restored before the comparisons, because a failing QCOMPARE returns at once and would leave
    // the changed palette to later tests.
    QApplication::setPalette(saved);
    QCOMPARE(root.color(QPalette::Active, QPalette::Base), QColor(1, 2, 3));
    QCOMPARE(root.color(QPalette::Disabled, QPalette::Text), QColor(4, 5, 6));
}

void OrvelViewTest::paintsWhatTheRootLayerPaints_data()
{
    QTest::addColumn<int>("scrollY");
    QTest::newRow("at the top") << 0;
    QTest::newRow("scrolled") << 150;
}

void OrvelViewTest::paintsWhatTheRootLayerPaints()
{
    // The grabbed view is the document painted by the root layer, moved by the contents position.
    QFETCH(int, scrollY);
    ViewTestPage page(QStringLiteral("<body style='margin:0;background:#ddd'>"
                                     "<div style='height:100px;background:#36c'></div>"
                                     "<div style='margin:20px;height:200px;background:#c33'></div>"
                                     "<div style='height:800px;background:#3c3'></div></body>"));
    OrvelView& view = page.view;
    showWithoutBars(view, QSize(300, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.layout();
    // The blocks and margins add up to 100 + 20 + 200 + 20 + 800 = 1140, so a 200 pixel high view
    // can scroll to 150 without being stopped.
    QVERIFY(view.contentsHeight() >= 1100);
    view.setContentsPos(0, scrollY);
    QCOMPARE(view.contentsY(), scrollY);
    // QImage compares equal just when the formats match too, so both pictures use the same one.
    const QImage grabbed = view.grab().toImage().convertToFormat(QImage::Format_RGB32);

    QImage expected(grabbed.size(), QImage::Format_RGB32);
    // The view shows the base colour where the page paints nothing, so the picture to compare with
    // has to start from it.
    expected.fill(view.palette().color(QPalette::Base));
    {
        // The painter's scope ends before the image is compared, since a painter must be finished
        // before its image is read.
        QPainter painter(&expected);
        // Moves document row scrollY to image row 0: at 150, the row 150 pixels down the page
        // becomes the first one. The clip is set afterwards and so is in document coordinates.
        painter.translate(0, -scrollY);
        const QRect damage(0, scrollY, expected.width(), expected.height());
        painter.setClipRect(damage);
        page.document->renderer()->ownLayer()->paint(&painter, damage, false);
    }
    QCOMPARE(grabbed.size(), QSize(300, 200));
    QCOMPARE(grabbed, expected);
}

// Each page leaves some of the view to the base colour or comes close to it: by transparency, by
// size, by margins, by corners, by clipping, or by having no root colour.
void OrvelViewTest::baseShowsWhereTheRootBackgroundDoesNot_data()
{
    QTest::addColumn<QString>("markup");
    QTest::newRow("opaque root colour") << QStringLiteral("<html style='background:#3c3'><body></body></html>");
    QTest::newRow("the body's colour") << QStringLiteral("<body style='background:#36c'></body>");
    QTest::newRow("no colour at all") << QStringLiteral("<body><p style='background:#36c;height:20px'></p></body>");
    QTest::newRow("translucent root colour")
        << QStringLiteral("<html style='background:rgba(200,0,0,0.5)'><body></body></html>");
    // The root is 40 pixels high in a view of 200, which tests whether its colour covers the whole
    // view or just its own box.
    QTest::newRow("root shorter than the view")
        << QStringLiteral("<html style='background:#3c3;height:40px'><body style='margin:0'></body></html>");
    QTest::newRow("root with margins") << QStringLiteral(
        "<html style='background:#3c3;margin:30px'><body></body></html>");
    QTest::newRow("round corners") << QStringLiteral(
        "<html style='background:#c33;border-radius:40px'><body></body></html>");
    QTest::newRow("clipped to the content box") << QStringLiteral(
        "<html style='background:#c33;background-clip:content-box;padding:30px'><body></body></html>");
}

void OrvelViewTest::baseShowsWhereTheRootBackgroundDoesNot()
{
    // The backing store holds a colour no page uses: whatever the root background leaves bare
    // must show the base colour, never that.
    QFETCH(QString, markup);
    ViewTestPage page(markup);
    OrvelView& view = page.view;
    showWithoutBars(view, QSize(300, 200));
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.layout();
    QImage painted(view.visibleWidth(), view.visibleHeight(), QImage::Format_RGB32);
    painted.fill(QColor(255, 0, 255));
    // DrawChildren without DrawWindowBackground keeps Qt from filling the image first. A spot the
    // view forgets to paint therefore keeps the odd colour and fails the comparison.
    contentsOf(view)->render(&painted, QPoint(), QRegion(), QWidget::DrawChildren);

    QImage expected(painted.size(), QImage::Format_RGB32);
    expected.fill(view.palette().color(QPalette::Base));
    {
        QPainter painter(&expected);
        // The view is not scrolled, so document and image coordinates agree and the painter needs
        // no translation.
        const QRect damage(QPoint(), expected.size());
        painter.setClipRect(damage);
        page.document->renderer()->ownLayer()->paint(&painter, damage, false);
    }
    QCOMPARE(painted, expected);
}

// "requested" is what the host asks for in both directions; the last two columns are what is in
// force after the layout. The policies travel as int, a type Qt's test tables take without further
// registration.
void OrvelViewTest::overflowSetsPolicies_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("requested");
    QTest::addColumn<int>("horizontal");
    QTest::addColumn<int>("vertical");
    const int asNeeded = Qt::ScrollBarAsNeeded;
    const int off = Qt::ScrollBarAlwaysOff;
    const int on = Qt::ScrollBarAlwaysOn;
    QTest::newRow("visible keeps the host's") << QString() << asNeeded << asNeeded << asNeeded;
    QTest::newRow("root hidden in x") << "html { overflow-x: hidden }" << asNeeded << off << asNeeded;
    QTest::newRow("root scroll") << "html { overflow: scroll }" << asNeeded << on << on;
    // The page's overflow changes a direction just when the host left it at "as needed"; a host's
    // fixed choice wins over the page in this row and the next.
    QTest::newRow("host's always-on stays") << "html { overflow: hidden }" << on << on << on;
    QTest::newRow("host's always-off stays") << "html { overflow: scroll }" << off << off << off;
    // Only the root's overflow-x hands the decision to the body, for both directions.
    QTest::newRow("body decides when the root's x is visible")
        << "body { overflow-x: hidden; overflow-y: scroll }" << asNeeded << off << on;
    // The root gives "scroll" for x and nothing for y, so x is always on and y stays as needed.
    // The body's "hidden" is not asked.
    QTest::newRow("root decides when its x is not visible")
        << "html { overflow-x: scroll } body { overflow: hidden }" << asNeeded << on << asNeeded;
}

void OrvelViewTest::overflowSetsPolicies()
{
    QFETCH(QString, css);
    QFETCH(int, requested);
    QFETCH(int, horizontal);
    QFETCH(int, vertical);
    ViewTestPage page(QStringLiteral("<html><head><style>") + css + QStringLiteral("</style></head><body>x</body>"));
    // The host's wish has to be in place before layout(), which is where it is combined with the
    // page's overflow.
    page.view.setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy(requested));
    page.view.setVerticalScrollBarPolicy(Qt::ScrollBarPolicy(requested));
    page.view.layout();
    QCOMPARE(int(page.view.horizontalScrollBarPolicy()), horizontal);
    QCOMPARE(int(page.view.verticalScrollBarPolicy()), vertical);
}

void OrvelViewTest::scrollTo_data()
{
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<bool>("reached");
    // The view is 200 by 100 over 1000 by 2000; margins 30.
    QTest::newRow("inside, no move") << QPoint(100, 100) << QRect(150, 150, 20, 20) << QPoint(100, 100) << true;
    // The left edge less the margin, 60 - 30, gives x = 30. The rectangle already fits in y, so
    // that direction does not move.
    QTest::newRow("40 left of the view") << QPoint(100, 0) << QRect(60, 40, 10, 10) << QPoint(30, 0) << true;
    // The last row is 109; with the margin 109 + 30 = 139 has to be in view, so the 100 pixel high
    // view moves down by 39.
    QTest::newRow("just below") << QPoint(0, 0) << QRect(40, 100, 10, 10) << QPoint(0, 39) << true;
    // Reaching it would take 1009 + 30 - 100 = 939, but one call moves by at most the view's
    // height less the margin, 100 - 30 = 70. False tells the caller that it has not arrived.
    QTest::newRow("far below, one step") << QPoint(0, 0) << QRect(40, 1000, 10, 10) << QPoint(0, 70) << false;
    // 0 - 30 would ask for -30; the scroll range stops the view at 0, and that counts as reached.
    QTest::newRow("above the top stops at 0") << QPoint(0, 20) << QRect(0, 0, 10, 10) << QPoint(0, 0) << true;
    // The margin would ask for (829, 1929), but the last possible position is 1000 - 200 = 800 and
    // 2000 - 100 = 1900. Being stopped by the end still counts as reached.
    QTest::newRow("past the end stops at the end")
        << QPoint(790, 1890) << QRect(990, 1990, 10, 10) << QPoint(800, 1900) << true;
    // Taller than the view less the margin: its top is brought to the top of the view.
    QTest::newRow("tall rectangle") << QPoint(0, 0) << QRect(40, 50, 10, 500) << QPoint(0, 50) << true;
}

void OrvelViewTest::scrollTo()
{
    QFETCH(QPoint, start);
    QFETCH(QRect, rect);
    QFETCH(QPoint, end);
    QFETCH(bool, reached);
    OrvelView view;
    showWithoutBars(view, QSize(200, 100));
    view.resizeContents(1000, 2000);
    view.setContentsPos(start.x(), start.y());
    // Calls it once. A far rectangle is approached in steps, so a caller who needs it in view has
    // to repeat the call while the answer is false.
    QCOMPARE(view.scrollTo(rect), reached);
    QCOMPARE(QPoint(view.contentsX(), view.contentsY()), end);
}

void OrvelViewTest::firstLayoutIsDeferredAtMostFourTimes()
{
    // Without a document that could show something, the first layout waits 280 ms, then
    // 220, 240, 260 and 280 ms more, and happens at the fifth firing.
    OrvelView view;
    QSignalSpy laidOut(&view, &OrvelView::finishedLayout);
    view.scheduleRelayout(nullptr);
    // The timer runs, yet a first layout that is still being put off does not count as pending.
    QVERIFY(!view.hasLayoutPending());
    QVector<int> intervals;
    // The limit of ten ends the loop even if the view kept restarting its timer; the comparison
    // below would then show the surplus.
    while (view.relayoutTimerId() && intervals.size() < 10) {
        // The interval is read before firing, because firing replaces or ends the timer. No real
        // time passes, although the five waits add up to 1280 ms.
        intervals << timerIntervalOf(&view, view.relayoutTimerId());
        fire(view, view.relayoutTimerId());
    }
    QCOMPARE(intervals, QVector<int>({280, 220, 240, 260, 280}));
    QCOMPARE(view.relayoutTimerId(), 0);
    QVERIFY(!view.hasLayoutPending());
    // A relayout now is no longer the first one.
    view.scheduleRelayout(nullptr);
    // Once the first layout has happened and nothing is being parsed, a relayout is due at the
    // next turn of the event loop.
    QCOMPARE(timerIntervalOf(&view, view.relayoutTimerId()), 0);
    QVERIFY(view.hasLayoutPending());
}

// While the page is parsed, each layout makes the next one wait longer, so a long page does not
// spend its loading time on layouts.
void OrvelViewTest::parsingLayoutsGrowRarer()
{
    ViewTestPage page(QStringLiteral("<p>text</p>"));
    // Someone watches the load: it shows its progress.
    page.view.setAttribute(Qt::WA_DontShowOnScreen);
    page.view.show();
    // Showing may already have laid out the page. clear() sets the layout count back to 0, so the
    // intervals start from the first one again.
    page.view.clear();
    page.document->setParsing(true);
    QVector<int> intervals;
    for (int i = 0; i < 30; ++i) {
        page.view.scheduleRelayout(nullptr);
        intervals << timerIntervalOf(&page.view, page.view.relayoutTimerId());
        fire(page.view, page.view.relayoutTimerId());
    }
    // Switched off before the comparisons, since each of them may leave the function early.
    page.document->setParsing(false);
    // The document could be laid out at once: no deferral.
    QCOMPARE(intervals.at(0), 280);
    // After n layouts the wait is 320 + 60 * n ms: 380 after one, 440 after two and 1940 after 27.
    // From 28 on it stays at the ceiling of 2000, where 29 would otherwise give 2060.
    QCOMPARE(intervals.at(1), 380);
    QCOMPARE(intervals.at(2), 440);
    QCOMPARE(intervals.at(27), 1940);
    QCOMPARE(intervals.at(28), 2000);
    QCOMPARE(intervals.at(29), 2000);
    // Each firing led to one layout, which is what makes n grow by one in each round.
    QCOMPARE(page.view.layoutCount(), 30);
}

// A view nobody has shown lays the parsed page out once, when the load completes or when it is
// shown, whichever comes first; requests after the parse are served by the timer as ever.
void OrvelViewTest::unwatchedParseHoldsRelayout_data()
{
    QTest::addColumn<QString>("release");
    // The relayout timer's interval once released; -1 when the release lays out itself.
    QTest::addColumn<int>("interval");
    QTest::newRow("completion") << QStringLiteral("complete") << 0;
    // Shown while still parsing: showing resizes the view, and the resize lays out.
    QTest::newRow("shown") << QStringLiteral("show") << -1;
    // Parsed, but the load goes on (an image): a new request after the parse is not held.
    QTest::newRow("parsed") << QStringLiteral("parsed") << 280;
}

void OrvelViewTest::unwatchedParseHoldsRelayout()
{
    QFETCH(QString, release);
    QFETCH(int, interval);
    ViewTestPage page(QStringLiteral("<p>text</p>"));
    page.view.setAttribute(Qt::WA_DontShowOnScreen);
    page.view.clear();
    // Leaves the page with layout work to do, so the needsLayout() check at the end proves that
    // the one layout was a real one.
    page.document->renderer()->markNeedsLayout(true);
    page.document->setParsing(true);
    // Repeated requests during the parse start no timer; they are merely held back until one of
    // the three releases.
    for (int i = 0; i < 3; ++i) {
        page.view.scheduleRelayout(nullptr);
        QCOMPARE(page.view.relayoutTimerId(), 0);
    }
    QVERIFY(!page.view.hasLayoutPending());
    QCOMPARE(page.view.layoutCount(), 0);

    // The part has two signals of this name, with and without an argument; the SIGNAL() string
    // picks the one without.
    QSignalSpy completed(&page.part, SIGNAL(completed()));
    if (release == QLatin1String("complete")) {
        page.document->setParsing(false);
        page.view.complete(false);
    } else if (release == QLatin1String("show")) {
        page.view.show();
    } else {
        page.document->setParsing(false);
        page.view.scheduleRelayout(nullptr);
    }
    // A negative interval marks the case where the release did the layout itself, so there is no
    // timer left to fire.
    if (interval < 0) {
        QCOMPARE(page.view.relayoutTimerId(), 0);
    } else {
        QVERIFY(page.view.relayoutTimerId());
        QCOMPARE(timerIntervalOf(&page.view, page.view.relayoutTimerId()), interval);
        // The host hears of the completion only after the layout.
        QCOMPARE(completed.count(), 0);
        fire(page.view, page.view.relayoutTimerId());
    }
    QCOMPARE(page.view.layoutCount(), 1);
    QVERIFY(!page.document->renderer()->needsLayout());
    // The truth value becomes a count: 1 when the load was completed, 0 for the two cases in which
    // it was not.
    QCOMPARE(completed.count(), int(release == QLatin1String("complete")));
    // Just the row that shows the view is still parsing here; for the others this changes nothing.
    page.document->setParsing(false);
}

void OrvelViewTest::runningRelayoutTimerKeepsItsDeadline()
{
    ViewTestPage page(QStringLiteral("<p>text</p>"));
    // Gets the first layout out of the way, since a first one would wait 280 ms instead of 0.
    page.view.layout();
    QSignalSpy laidOut(&page.view, &OrvelView::finishedLayout);
    page.view.scheduleRelayout(nullptr);
    const int id = page.view.relayoutTimerId();
    QVERIFY(id);
    QCOMPARE(timerIntervalOf(&page.view, id), 0);
    page.view.scheduleRelayout(nullptr);
    // The same id shows that the second request joined the running timer. Restarting it each time
    // would let a stream of requests put the layout off for ever.
    QCOMPARE(page.view.relayoutTimerId(), id);
    QTRY_COMPARE(laidOut.count(), 1);
    // Leaves time for a second layout to show itself, should the joined request have been queued
    // separately.
    QTest::qWait(50);
    QCOMPARE(laidOut.count(), 1);
}

// The delay depends on the state of the load: 80 ms once parsed, 150 ms while parsing, 20 ms once
// complete. Asking for a repaint soon shortens it to 0, except during the parse.
void OrvelViewTest::repaintDelays()
{
    ViewTestPage page(QStringLiteral("<p>text</p>"));
    OrvelView& view = page.view;
    view.layout();

    // Parsed: 80 ms, replaced by 0 ms when one is asked for soon.
    view.scheduleRepaint(0, 0, 10, 10, false);
    const int slow = view.repaintTimerId();
    QCOMPARE(timerIntervalOf(&view, slow), 80);
    view.scheduleRepaint(0, 0, 10, 10, true);
    QCOMPARE(timerIntervalOf(&view, view.repaintTimerId()), 0);
    // Clears the way for the next state: while parsing, a running timer is left alone, so the old
    // 0 ms timer would stay and be measured instead.
    view.unscheduleRepaint();
    QCOMPARE(view.repaintTimerId(), 0);

    // Still parsed after the first layout: 150 ms whatever is asked, and a running timer stays.
    page.document->setParsing(true);
    view.scheduleRepaint(0, 0, 10, 10, true);
    const int parsing = view.repaintTimerId();
    QCOMPARE(timerIntervalOf(&view, parsing), 150);
    view.scheduleRepaint(0, 0, 10, 10, true);
    QCOMPARE(view.repaintTimerId(), parsing);
    view.unscheduleRepaint();
    page.document->setParsing(false);

    // Loaded: 20 ms.
    view.complete(false);
    view.scheduleRepaint(0, 0, 10, 10, false);
    QCOMPARE(timerIntervalOf(&view, view.repaintTimerId()), 20);
}

void OrvelViewTest::repaintBands_data()
{
    QTest::addColumn<QVector<QRect>>("pending");
    QTest::addColumn<QVector<QRect>>("painted");
    QTest::newRow("one band") << QVector<QRect>({QRect(0, 0, 100, 30), QRect(50, 30, 100, 10)})
                              << QVector<QRect>({QRect(0, 0, 150, 40)});
    // Both pairs would join to 150 by 40 and cover the same area, yet just the pair split 30 to 10
    // is merged, and the pair split 20 to 20 is not. The size of the union alone therefore does
    // not decide.
    QTest::newRow("too tall for one band") << QVector<QRect>({QRect(0, 0, 100, 20), QRect(50, 20, 100, 20)})
                                           << QVector<QRect>({QRect(0, 0, 100, 20), QRect(50, 20, 100, 20)});
    QTest::newRow("nothing pending") << QVector<QRect>() << QVector<QRect>();
}

void OrvelViewTest::repaintBands()
{
    QFETCH(QVector<QRect>, pending);
    QFETCH(QVector<QRect>, painted);
    OrvelView view;
    view.resize(400, 300);
    view.show();
    view.resizeContents(400, 300);
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Lets the paints caused by showing and resizing happen before the recorder starts.
    QCoreApplication::processEvents();
    PaintRecorder recorder(contentsOf(view));
    QSignalSpy accessKeys(&view, &OrvelView::repaintAccessKeys);
    for (const QRect& rect : pending)
        view.scheduleRepaint(rect.x(), rect.y(), rect.width(), rect.height(), false);
    // Even with nothing pending a flush runs when a timer of the view fires.
    fire(view, view.repaintTimerId() ? view.repaintTimerId() : -1);
    QCOMPARE(recorder.rects, painted);
    // One signal for the whole flush, however many bands were painted.
    QCOMPARE(accessKeys.count(), 1);
    QCOMPARE(view.repaintTimerId(), 0);
}

// Combines three states of the view with both values of the flag. addRow() takes a printf-style
// format, so each row gets its own name.
void OrvelViewTest::complete_data()
{
    QTest::addColumn<bool>("pendingAction");
    QTest::addColumn<QString>("running");
    for (const char* running : {"none", "repaint", "relayout"}) {
        QTest::addRow("%s, done", running) << false << QString::fromLatin1(running);
        QTest::addRow("%s, action pending", running) << true << QString::fromLatin1(running);
    }
}

// The host must hear of the completion after the last painting or layout. With no timer running it
// hears at once; otherwise the view keeps the news until the timer's flush.
void OrvelViewTest::complete()
{
    QFETCH(bool, pendingAction);
    QFETCH(QString, running);
    ViewTestPage page(QStringLiteral("<p>text</p>"));
    OrvelView& view = page.view;
    view.layout();
    QCoreApplication::processEvents();
    // Whatever the layout asked to repaint is not this case's business.
    view.unscheduleRepaint();
    // The flag given to complete() picks the signal: completed() when it is false, completed(bool)
    // when it is true. The sum of both counts tells how often the host was told.
    QSignalSpy done(&page.part, SIGNAL(completed()));
    QSignalSpy pending(&page.part, SIGNAL(completed(bool)));
    QSignalSpy laidOut(&view, &OrvelView::finishedLayout);
    if (running == QLatin1String("repaint"))
        view.scheduleRepaint(0, 0, 10, 10, false);
    else if (running == QLatin1String("relayout"))
        view.scheduleRelayout(nullptr);

    view.complete(pendingAction);
    const bool atOnce = running == QLatin1String("none");
    QCOMPARE(done.count() + pending.count(), atOnce ? 1 : 0);
    if (!atOnce) {
        // The timer was restarted at 0 ms; the signal follows its flush.
        const int id = running == QLatin1String("repaint") ? view.repaintTimerId() : view.relayoutTimerId();
        // The timer may have been started with 80 ms, so an interval of 0 shows that complete()
        // hurried it along.
        QCOMPARE(timerIntervalOf(&view, id), 0);
        QTRY_COMPARE(done.count() + pending.count(), 1);
        if (running == QLatin1String("relayout"))
            QCOMPARE(laidOut.count(), 1);
    }
    QCOMPARE(done.count(), pendingAction ? 0 : 1);
    QCOMPARE(pending.count(), pendingAction ? 1 : 0);
    // Exactly once: later flushes say nothing more.
    view.scheduleRepaint(0, 0, 10, 10, true);
    // The id returns to 0 when the timer has fired, so this waits for one more flush, which must
    // not repeat the signal.
    QTRY_COMPARE(view.repaintTimerId(), 0);
    QCOMPARE(done.count() + pending.count(), 1);
}

void OrvelViewTest::clearForgetsTheOldDocument()
{
    ViewTestPage page(QStringLiteral("<p>text</p>"));
    OrvelView& view = page.view;
    view.layout();
    view.setZoomLevel(200);
    // Both timers are running when clear() is called, so there is something for it to cancel.
    view.scheduleRelayout(nullptr);
    view.scheduleRepaint(0, 0, 10, 10, false);
    QSignalSpy cleared(&view, &OrvelView::cleared);
    QSignalSpy laidOut(&view, &OrvelView::finishedLayout);
    view.clear();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(view.relayoutTimerId(), 0);
    QCOMPARE(view.repaintTimerId(), 0);
    QCOMPARE(view.zoomLevel(), 100);
    QCOMPARE(view.layoutCount(), 0);
    QVERIFY(view.needsFullRepaint());
    QVERIFY(!view.horizontalScrollBar()->isEnabled());
    // No timer of the old document fires into the new one.
    QTest::qWait(150);
    QCOMPARE(laidOut.count(), 0);
    // Asks Qt itself, which also finds a timer that the view has lost track of.
    QVERIFY(QAbstractEventDispatcher::instance()->registeredTimers(&view).isEmpty());
    // The first layout enables the scroll bars again.
    view.layout();
    QVERIFY(view.horizontalScrollBar()->isEnabled());
    QCOMPARE(view.layoutCount(), 1);
}

// A frame's view takes the answer from the view of its parent page, so blocking dialogs at the top
// blocks them in the frames too.
void OrvelViewTest::dialogsFollowTheParentFrame()
{
    ViewTestPage top(QStringLiteral("<p>top</p>"));
    ViewTestPage frame(QStringLiteral("<p>frame</p>"), QString(), &top);
    QVERIFY(frame.view.dialogsAllowed());
    // The dialog is a child of the top view, which both makes it one that closeChildDialogs()
    // finds and has it deleted with that view.
    auto* dialog = new QDialog(&top.view);
    dialog->setModal(true);
    dialog->show();
    QSignalSpy rejected(dialog, &QDialog::rejected);
    // Rejects the open dialog and from then on allows no new ones; clear() lifts that ban again
    // for the next document.
    top.view.closeChildDialogs();
    QCOMPARE(rejected.count(), 1);
    QVERIFY(!top.view.dialogsAllowed());
    QVERIFY(!frame.view.dialogsAllowed());
    top.view.clear();
    QVERIFY(frame.view.dialogsAllowed());
}

void OrvelViewTest::contentsWidgetStaysAtTheOrigin()
{
    OrvelView view;
    view.resize(200, 100);
    view.show();
    view.resizeContents(1000, 1000);
    view.setContentsPos(0, 300);
    // A QScrollArea scrolls by moving its widget. This view counts the position itself and sends
    // the widget back to (0, 0), so a move from outside changes neither the widget's place nor the
    // 300.
    contentsOf(view)->move(0, -50);
    QCOMPARE(contentsOf(view)->pos(), QPoint(0, 0));
    QCOMPARE(view.contentsY(), 300);
}

void OrvelViewTest::viewportHandlesNoInput()
{
    OrvelView view;
    view.resize(200, 100);
    view.show();
    view.resizeContents(1000, 1000);
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(10, 10), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // Passes if the viewport either reports the event as unhandled or leaves it marked as ignored;
    // in both cases the press is not used up there.
    QVERIFY(!QCoreApplication::sendEvent(view.viewport(), &press) || !press.isAccepted());
}

void OrvelViewTest::redirectedChildrenDoNotPaintThemselves()
{
    OrvelView view;
    view.resize(200, 100);
    view.show();
    view.resizeContents(400, 400);
    auto* child = new RedirectedWidget(contentsOf(view));
    // Lets the events about the new child arrive before the paint is sent, so the view has had its
    // chance to take notice of it.
    QCoreApplication::processEvents();
    QPaintEvent paint(QRect(0, 0, 10, 10));
    // The event counts as handled although the child's paintEvent() never runs: it is taken out on
    // the way to the child.
    QVERIFY(QCoreApplication::sendEvent(child, &paint));
    QCOMPARE(child->paints, 0);

    // A plain child paints as Qt wants.
    auto* plain = new RedirectedWidget(contentsOf(view), false);
    // Sent directly with no turn of the event loop in between, so the single paint counted below
    // is this one.
    QCoreApplication::sendEvent(plain, &paint);
    QCOMPARE(plain->paints, 1);
}

void OrvelViewTest::redirectedChildrenShowThePageCursor_data()
{
    QTest::addColumn<bool>("redirected");
    QTest::addColumn<bool>("ownCursor");
    QTest::addColumn<int>("shape");
    // The page sets the cursor of the contents widget; a redirected control drops its own.
    QTest::newRow("redirected, with a cursor of its own") << true << true << int(Qt::PointingHandCursor);
    QTest::newRow("redirected, without one") << true << false << int(Qt::PointingHandCursor);
    QTest::newRow("plain child keeps its cursor") << false << true << int(Qt::IBeamCursor);
}

void OrvelViewTest::redirectedChildrenShowThePageCursor()
{
    QFETCH(bool, redirected);
    QFETCH(bool, ownCursor);
    QFETCH(int, shape);
    OrvelView view;
    view.resize(200, 100);
    view.show();
    view.resizeContents(400, 400);
    contentsOf(view)->setCursor(Qt::PointingHandCursor);
    // Built without a parent, so the cursor can be set before the view knows the child. The view
    // has to drop it when the child joins.
    auto* child = new RedirectedWidget(nullptr, redirected);
    if (ownCursor)
        child->setCursor(Qt::IBeamCursor);
    child->setParent(contentsOf(view));
    // Makes Qt finish setting the child up, although it has never been shown.
    child->ensurePolished();
    QCoreApplication::processEvents();
    // The attribute tells whether a widget has a cursor of its own. Without one Qt uses the
    // parent's, which is how the redirected child comes to show the page's hand.
    QCOMPARE(child->testAttribute(Qt::WA_SetCursor), !redirected && ownCursor);
    QCOMPARE(int(child->cursor().shape()), shape);
}

void OrvelViewTest::toolTipOfATitledParagraph()
{
    ViewTestPage page(QStringLiteral("<p id=p title='  About this  '>some <span id=s>words</span></p>"));
    page.view.show();
    page.view.layout();
    DOM::ElementImpl* span = page.byId(QStringLiteral("s"));
    // Stands in for a mouse move. The node is the text inside the span, so the title is found by
    // going up from the text over the span to the paragraph.
    page.view.setNodesUnderMouse(span->firstChild(), span->firstChild());
    QHelpEvent help(QEvent::ToolTip, QPoint(5, 5), page.view.mapToGlobal(QPoint(5, 5)));
    QVERIFY(!QCoreApplication::sendEvent(&page.view, &help));
    // The tip may come up after the event has returned, so the test waits for it and does not look
    // just once.
    QTRY_VERIFY(QToolTip::isVisible());
    // The blanks around the title are gone, and the text is turned into rich text with its special
    // characters escaped, so markup in a title would be shown as written.
    QCOMPARE(QToolTip::text(), Qt::convertFromPlainText(QStringLiteral("About this"), Qt::WhiteSpaceNormal));
    QToolTip::hideText();

    // Nothing titled on the way up: nothing is shown.
    ViewTestPage plain(QStringLiteral("<p><span id=s>words</span></p>"));
    plain.view.show();
    plain.view.setNodesUnderMouse(plain.byId(QStringLiteral("s")), plain.byId(QStringLiteral("s")));
    QHelpEvent again(QEvent::ToolTip, QPoint(5, 5), plain.view.mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(&plain.view, &again);
    // A tip can appear late, so its absence is not judged right after the event.
    QTest::qWait(20);
    QVERIFY(!QToolTip::isVisible());
}

void OrvelViewTest::toolTipOfMapAreas()
{
    ViewTestPage page(QStringLiteral("<body style='margin:0'><map name=m>"
                                     "<area shape=rect coords='0,0,20,20' title='Left area'>"
                                     "<area shape=rect coords='30,0,50,20'></map>"
                                     "<img id=i usemap='#m' title='Whole image' width=60 height=40></body>"));
    page.view.show();
    page.view.layout();
    DOM::ElementImpl* image = page.byId(QStringLiteral("i"));
    QVERIFY(image && image->renderer());
    int x = 0;
    int y = 0;
    // Fills x and y with the image's place in the document, from which the offsets below are
    // counted.
    QVERIFY(image->renderer()->locateInDocument(x, y));
    page.view.setNodesUnderMouse(image, image);

    // A small local table instead of a data function, so that the three spots share one page and
    // one layout.
    struct Row {
        QPoint offset;
        QString text;
    };
    // A titled area gives its title; an area without one and a spot without an area give the
    // image's own.
    const Row rows[] = {{QPoint(5, 5), QStringLiteral("Left area")}, {QPoint(40, 5), QStringLiteral("Whole image")},
        {QPoint(55, 30), QStringLiteral("Whole image")}};
    // (5, 5) lies in the titled area from 0 to 20. (40, 5) lies in the untitled one from 30 to 50.
    // (55, 30) is outside both but still within the 60 by 40 image.
    for (const Row& row : rows) {
        // The page is at zoom 100 and not scrolled, so a document position can be used as a
        // position in the view.
        const QPoint at(x + row.offset.x(), y + row.offset.y());
        QHelpEvent help(QEvent::ToolTip, at, page.view.mapToGlobal(at));
        QCoreApplication::sendEvent(&page.view, &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), Qt::convertFromPlainText(row.text, Qt::WhiteSpaceNormal));
        QToolTip::hideText();
        // Hiding can take a moment, and a tip left from this row would satisfy the next row's wait
        // too early.
        QTRY_VERIFY(!QToolTip::isVisible());
    }
}

QTEST_MAIN(OrvelViewTest)

#include "tst_orvel_view.moc"
