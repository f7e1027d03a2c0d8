/*
 * Lays out pages of nested frame sets and checks how the space is divided, which border lies under
 * the pointer, what a drag does to the neighbouring cells, and how a frame's widget is set up. The
 * mouse helpers build on one another: a single event, an event followed by a layout, and a whole
 * drag made of three such steps. The layout in between is essential, since a frame set waiting for
 * one ignores the mouse. Tests that look at the state between a release and the next layout
 * therefore send the bare event. Coordinates and sizes are pixels in a view of 800 x 600, with
 * borders of 4 pixels unless the markup sets another width.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "rendering/render_frames.h"

#include <QFrame>
#include <QPointer>
#include <QScrollArea>
#include <QtTest>

using orvel::RenderFrameSet;

namespace {

// The page's view is 800 x 600.
RenderFrameSet* laidOutFrameSet(RenderPage& page, const QString& id = QStringLiteral("fs"))
{
    page.root()->layout();
    // The result is null when the id has no renderer or one of another class, so callers verify it
    // before use.
    return dynamic_cast<RenderFrameSet*>(page.rendererById(id));
}

// The borders are not part of the sizes. Columns of 100 and 696 with one border between them make
// up the view's 800 pixels.
QList<int> sizes(const RenderFrameSet* frameSet, RenderFrameSet::Direction d)
{
    QList<int> list;
    for (int i = 0; i < frameSet->gridCount(d); ++i)
        list << frameSet->gridSize(d, i);
    return list;
}

// Sends one mouse event of the element's default handling to the frame set at (x, y).
bool mouse(RenderFrameSet* frameSet, quint16 id, int x, int y)
{
    auto* event = new DOM::MouseEventImpl(
        id, true, true, nullptr, 0, 0, 0, x, y, x, y, false, false, false, false, 0, nullptr, nullptr, false, 0);
    // The event is reference counted. Holding a reference across the call keeps it alive even if
    // the handler takes and drops one of its own; the deref() below gives it up, so the event must
    // not be used after that.
    event->ref();
    const bool onBorder = frameSet->handleResizeMouse(event);
    event->deref();
    return onBorder;
}

// The event, then the relayout the view runs before the next one arrives (a frame set waiting for its layout
// ignores the mouse).
bool mouseStep(RenderPage& page, RenderFrameSet* frameSet, quint16 id, int x, int y)
{
    // The answer is kept from before the layout, as it concerns the borders the event met.
    const bool onBorder = mouse(frameSet, id, x, y);
    page.root()->layout();
    return onBorder;
}

// A drag from one point to another: press, one move, release.
void drag(RenderPage& page, RenderFrameSet* frameSet, QPoint from, QPoint to)
{
    // The results are ignored on purpose of the callers: a drag over a fixed border goes through
    // the same three steps, and the sizes afterwards tell whether anything moved.
    mouseStep(page, frameSet, DOM::MOUSEDOWN_EVENT, from.x(), from.y());
    mouseStep(page, frameSet, DOM::MOUSEMOVE_EVENT, to.x(), to.y());
    mouseStep(page, frameSet, DOM::MOUSEUP_EVENT, to.x(), to.y());
}

// n frames with the ids f<first> and up.
QString frames(int n, const QString& extra = QString(), int first = 0)
{
    QString text;
    // Counting from first lets several calls fill one page without repeating an id: frames(2,
    // QString(), 1) gives f1 and f2.
    for (int i = first; i < first + n; ++i)
        text += QStringLiteral("<frame id=f%1 %2>").arg(i).arg(extra);
    return text;
}

} // namespace

class FrameSetTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void gridSizes_data();
    void gridSizes();
    void cellsPlacedInRowMajorOrder();
    void borderUnderPointer_data();
    void borderUnderPointer();
    void dragMovesBorder_data();
    void dragMovesBorder();
    void noResizeFixesBorders();
    void changedColsRebuildsBorders();
    void nestedDragKeepsOuterHits();
    void hitOnBorderTargetsFrameSet();
    void partWidgetSetUp_data();
    void partWidgetSetUp();
};

void FrameSetTest::gridSizes_data()
{
    QTest::addColumn<QString>("cols");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<int>("border");
    QTest::addColumn<QSize>("cell");
    // Widths without the borders. In the first row two borders leave 692 of 700 pixels, the fixed
    // column takes 100, and 592 are shared 1 to 2: 197 for the single share and 395 for the last
    // column, which also gets the pixel lost in rounding.
    QTest::addColumn<QList<int>>("columnWidths");
    QTest::addColumn<QList<int>>("rowHeights");

    // The frame set under test fills the first cell of an outer one, which gives it `cell`.
    QTest::newRow("fixed, relative and weighted relative columns")
        << "100,*,2*"
        << "" << 4 << QSize(700, 300) << QList<int> {100, 197, 395} << QList<int> {300};
    // Half of 401 rounds down to 200, and the last column takes the remaining pixel.
    QTest::newRow("two halves of an odd width")
        << "50%,50%"
        << "" << 0 << QSize(401, 300) << QList<int> {200, 201} << QList<int> {300};
    // With no relative row to absorb the rest, the 300 spare pixels are split between the equal
    // rows: 100 + 150 each.
    QTest::newRow("fixed rows share the leftover")
        << ""
        << "100,100" << 0 << QSize(400, 500) << QList<int> {400} << QList<int> {250, 250};
    // The rows ask for 600 pixels and have 400, so each is scaled by 400/600, from 300 to 200.
    QTest::newRow("fixed rows shrink to fit")
        << ""
        << "300,300" << 0 << QSize(400, 400) << QList<int> {400} << QList<int> {200, 200};
    // One column has no neighbour to leave space to, so its 30% is not applied, and with no inner
    // border the border width costs nothing.
    QTest::newRow("a single value covers everything")
        << "30%"
        << "" << 4 << QSize(700, 300) << QList<int> {700} << QList<int> {300};
    // The two percentages ask for 300 + 300 of 500 pixels and are scaled to 250 each. Nothing
    // remains for the relative column, which stays in the grid with width 0.
    QTest::newRow("percentages shrink, relative gets nothing")
        << "60%,60%,*"
        << "" << 0 << QSize(500, 300) << QList<int> {250, 250, 0} << QList<int> {300};
}

void FrameSetTest::gridSizes()
{
    QFETCH(QString, cols);
    QFETCH(QString, rows);
    QFETCH(int, border);
    QFETCH(QSize, cell);
    QFETCH(QList<int>, columnWidths);
    QFETCH(QList<int>, rowHeights);
    QString attributes = QStringLiteral("border=%1").arg(border);
    // An empty column in the row leaves the attribute out altogether, so such rows also cover the
    // default of a single track.
    if (!cols.isEmpty())
        attributes += QStringLiteral(" cols='%1'").arg(cols);
    if (!rows.isEmpty())
        attributes += QStringLiteral(" rows='%1'").arg(rows);
    // One frame for each cell, so that no cell is left empty and no child is left over.
    const int cells = int(columnWidths.size() * rowHeights.size());
    // The outer grid is 2 x 2. Its fixed first column and row give the inner frame set its size,
    // and frames f100 to f102 fill the other three cells. The last three markers are replaced in
    // one call, which does not search the inserted text for further markers.
    RenderPage page(QStringLiteral("<html><frameset cols='%1,*' rows='%2,*'><frameset id=fs %3>%4</frameset>%5"
                                   "</frameset></html>")
                        .arg(cell.width())
                        .arg(cell.height())
                        .arg(attributes, frames(cells), frames(3, QString(), 100)));
    RenderFrameSet* frameSet = laidOutFrameSet(page);
    QVERIFY(frameSet);
    // If the outer grid gave another size, the comparisons below would say nothing about how the
    // space is divided.
    QCOMPARE(QSize(frameSet->boxWidth(), frameSet->boxHeight()), cell);
    QCOMPARE(sizes(frameSet, RenderFrameSet::Columns), columnWidths);
    QCOMPARE(sizes(frameSet, RenderFrameSet::Rows), rowHeights);
}

void FrameSetTest::cellsPlacedInRowMajorOrder()
{
    RenderPage page(
        QStringLiteral("<html><frameset id=fs cols='100,*' rows='50,*'>%1</frameset></html>").arg(frames(5)));
    RenderFrameSet* frameSet = laidOutFrameSet(page);
    QVERIFY(frameSet);
    QCOMPARE(QSize(frameSet->boxWidth(), frameSet->boxHeight()), QSize(800, 600));
    // The second column starts at 100 + 4 and the second row at 50 + 4; the column changes first
    // from one child to the next.
    const QList<QPoint> expected {QPoint(0, 0), QPoint(104, 0), QPoint(0, 54), QPoint(104, 54)};
    for (int i = 0; i < 4; ++i) {
        orvel::RenderObject* cell = page.rendererById(QStringLiteral("f%1").arg(i));
        QVERIFY(cell);
        QCOMPARE(QPoint(cell->xPosition(), cell->yPosition()), expected[i]);
    }
    // More children than cells: the extra one is not shown.
    orvel::RenderObject* extra = page.rendererById(QStringLiteral("f4"));
    QVERIFY(extra);
    QCOMPARE(QSize(extra->boxWidth(), extra->boxHeight()), QSize(0, 0));
    // A child without a cell must still be marked as laid out, or it would stay pending after the
    // layout is finished.
    QVERIFY(!extra->needsLayout());
}

void FrameSetTest::borderUnderPointer_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("onBorder");
    // The index of the border, not of a cell: border 0 lies between columns 0 and 1. A value of -1
    // means that no border of that direction is under the pointer.
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("cursor");

    // Columns 100, 100, * and rows 100, * with 4-pixel borders.
    QTest::newRow("first column border, left edge") << QPoint(100, 300) << true << 0 << -1 << int(Qt::SizeHorCursor);
    // The hit range includes its far end: x = 104 counts as border although the next cell starts
    // there.
    QTest::newRow("first column border, right edge") << QPoint(104, 300) << true << 0 << -1 << int(Qt::SizeHorCursor);
    // The second border covers 204 to 208, after two columns of 100 and the first border.
    QTest::newRow("second column border") << QPoint(206, 300) << true << 1 << -1 << int(Qt::SizeHorCursor);
    QTest::newRow("row border") << QPoint(50, 102) << true << -1 << 0 << int(Qt::SizeVerCursor);
    // Both directions are found at once, which gives the cursor for moving either way.
    QTest::newRow("crossing") << QPoint(102, 102) << true << 0 << 0 << int(Qt::SizeAllCursor);
    QTest::newRow("inside a cell") << QPoint(50, 50) << false << -1 << -1 << int(Qt::ArrowCursor);
    QTest::newRow("inside the last column") << QPoint(600, 300) << false << -1 << -1 << int(Qt::ArrowCursor);
}

void FrameSetTest::borderUnderPointer()
{
    QFETCH(QPoint, point);
    QFETCH(bool, onBorder);
    QFETCH(int, column);
    QFETCH(int, row);
    QFETCH(int, cursor);
    RenderPage page(
        QStringLiteral("<html><frameset id=fs cols='100,100,*' rows='100,*'>%1</frameset></html>").arg(frames(6)));
    RenderFrameSet* frameSet = laidOutFrameSet(page);
    QVERIFY(frameSet);
    QCOMPARE(mouse(frameSet, DOM::MOUSEMOVE_EVENT, point.x(), point.y()), onBorder);
    QCOMPARE(frameSet->activeColumnBorder(), column);
    QCOMPARE(frameSet->activeRowBorder(), row);
    QCOMPARE(frameSet->resizeCursor(), cursor);
    // Moving over a border only marks it as active; it takes a press to start a drag.
    QVERIFY(!frameSet->resizing());
}

void FrameSetTest::dragMovesBorder_data()
{
    QTest::addColumn<int>("distance");
    QTest::addColumn<QList<int>>("columnWidths");

    // Columns 100 and * in 800 pixels with a 4-pixel border: 100 and 696.
    QTest::newRow("20 pixels right") << 20 << QList<int> {120, 676};
    // What one side loses the other gains: 100 - 30 and 696 + 30 still add up to 796.
    QTest::newRow("30 pixels left") << -30 << QList<int> {70, 726};
    // The right column would be left with 696 - 700 = -4 pixels, so the drag is dropped as a
    // whole, not cut off at the limit.
    QTest::newRow("past the right neighbour snaps back") << 700 << QList<int> {100, 696};
    // The limit itself is refused too: the left column would shrink to exactly 0.
    QTest::newRow("collapsing the left column snaps back") << -100 << QList<int> {100, 696};
}

void FrameSetTest::dragMovesBorder()
{
    QFETCH(int, distance);
    QFETCH(QList<int>, columnWidths);
    RenderPage page(QStringLiteral("<html><frameset id=fs cols='100,*'>%1</frameset></html>").arg(frames(2)));
    RenderFrameSet* frameSet = laidOutFrameSet(page);
    QVERIFY(frameSet);
    // The middle of the border, which covers 100 to 104.
    mouseStep(page, frameSet, DOM::MOUSEDOWN_EVENT, 102, 300);
    QVERIFY(frameSet->resizing());
    // With no override cursor set, -1 is compared instead, so the test fails with a message and
    // does not read through a null pointer.
    QCOMPARE(QGuiApplication::overrideCursor() ? int(QGuiApplication::overrideCursor()->shape()) : -1,
        int(Qt::SizeHorCursor));
    mouseStep(page, frameSet, DOM::MOUSEMOVE_EVENT, 102 + distance, 300);
    // Sent without the layout that mouseStep() would add, because the checks below need to see
    // that the release itself asks for one.
    mouse(frameSet, DOM::MOUSEUP_EVENT, 102 + distance, 300);
    QVERIFY(!frameSet->resizing());
    // The override cursor belongs to the whole application; one left behind would carry over into
    // the next row.
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(frameSet->needsLayout());
    page.root()->layout();
    QCOMPARE(sizes(frameSet, RenderFrameSet::Columns), columnWidths);
    QCOMPARE(page.rendererById(QStringLiteral("f1"))->xPosition(), columnWidths[0] + 4);

    // The adjustment survives a relayout with unchanged counts.
    frameSet->markNeedsLayout(true);
    page.root()->layout();
    QCOMPARE(sizes(frameSet, RenderFrameSet::Columns), columnWidths);
}

void FrameSetTest::noResizeFixesBorders()
{
    // The fixed frame is the second child and so sits in column 1, between borders 0 and 1.
    RenderPage page(QStringLiteral("<html><frameset id=fs cols='100,100,100,*'>%1<frame id=fixed noresize>%2"
                                   "</frameset></html>")
                        .arg(frames(1), frames(2, QString(), 1)));
    RenderFrameSet* frameSet = laidOutFrameSet(page);
    QVERIFY(frameSet);
    // The second cell fixes the borders on both of its sides; the third border stays free.
    QVERIFY(!frameSet->borderMovable(RenderFrameSet::Columns, 0));
    QVERIFY(!frameSet->borderMovable(RenderFrameSet::Columns, 1));
    QVERIFY(frameSet->borderMovable(RenderFrameSet::Columns, 2));

    // Over a fixed border the pointer still finds it, but the cursor stays the arrow and a drag moves nothing.
    QVERIFY(mouse(frameSet, DOM::MOUSEMOVE_EVENT, 102, 300));
    QCOMPARE(frameSet->resizeCursor(), int(Qt::ArrowCursor));
    drag(page, frameSet, QPoint(102, 300), QPoint(140, 300));
    // Three fixed columns and three borders take 312 of the 800 pixels, leaving 488 for the last
    // column.
    QCOMPARE(sizes(frameSet, RenderFrameSet::Columns), (QList<int> {100, 100, 100, 488}));
    // The free border covers 308 to 312. Moving it by 20 changes only the columns beside it, from
    // 100 to 120 and from 488 to 468.
    drag(page, frameSet, QPoint(310, 300), QPoint(330, 300));
    QCOMPARE(sizes(frameSet, RenderFrameSet::Columns), (QList<int> {100, 100, 120, 468}));
}

void FrameSetTest::changedColsRebuildsBorders()
{
    // Two columns hold the first two children. The noresize frame comes fourth, has no cell yet,
    // and so does not fix the border dragged below.
    RenderPage page(QStringLiteral("<html><frameset id=fs cols='100,*'>%1<frame id=fixed noresize></frameset></html>")
                        .arg(frames(3)));
    RenderFrameSet* frameSet = laidOutFrameSet(page);
    QVERIFY(frameSet);
    drag(page, frameSet, QPoint(102, 300), QPoint(122, 300));
    // The drag is kept as an offset from the computed size, which lets it be applied again at each
    // layout.
    QCOMPARE(frameSet->sizeAdjustment(RenderFrameSet::Columns, 0), 20);

    // Four columns now: the fourth child's noresize reaches borders 2 and 3, past the arrays of two columns.
    int code = 0;
    page.byId(QStringLiteral("fs"))->setAttribute(DOM::DOMString("cols"), DOM::DOMString("100,100,100,*"), code);
    QCOMPARE(code, 0);
    frameSet->markNeedsLayout(true);
    page.root()->layout();
    QCOMPARE(frameSet->gridCount(RenderFrameSet::Columns), 4);
    QCOMPARE(sizes(frameSet, RenderFrameSet::Columns), (QList<int> {100, 100, 100, 488}));
    // An offset belongs to one particular grid. A new number of columns discards it, so the first
    // column is back at 100 and not at 120.
    QCOMPARE(frameSet->sizeAdjustment(RenderFrameSet::Columns, 0), 0);
    QVERIFY(frameSet->borderMovable(RenderFrameSet::Columns, 0));
    QVERIFY(frameSet->borderMovable(RenderFrameSet::Columns, 1));
    QVERIFY(!frameSet->borderMovable(RenderFrameSet::Columns, 2));
    // Border 1 covers 204 to 208. The ten pixels go from the third column to the second, and the
    // last column is untouched.
    drag(page, frameSet, QPoint(206, 300), QPoint(216, 300));
    QCOMPARE(sizes(frameSet, RenderFrameSet::Columns), (QList<int> {100, 110, 90, 488}));

    // Back to two columns: the third border is gone.
    page.byId(QStringLiteral("fs"))->setAttribute(DOM::DOMString("cols"), DOM::DOMString("50%,50%"), code);
    frameSet->markNeedsLayout(true);
    page.root()->layout();
    // The only border now lies near the middle of the view, so x = 310 is inside the first column.
    QVERIFY(!mouse(frameSet, DOM::MOUSEMOVE_EVENT, 310, 300));
    // An index past the last border is answered with false, so callers may ask about a border that
    // no longer exists.
    QVERIFY(!frameSet->borderMovable(RenderFrameSet::Columns, 2));
}

void FrameSetTest::nestedDragKeepsOuterHits()
{
    RenderPage page(QStringLiteral("<html><frameset id=outer rows='300,*'><frameset id=fs cols='100,*'>%1</frameset>"
                                   "<frame id=bottom></frameset></html>")
                        .arg(frames(2)));
    page.root()->layout();
    auto* outer = dynamic_cast<RenderFrameSet*>(page.rendererById(QStringLiteral("outer")));
    RenderFrameSet* inner = laidOutFrameSet(page);
    QVERIFY(outer && inner);
    orvel::HitTestRecord record;
    // The point lies in the lower frame, which starts at 304 = 300 + 4. This shows that the outer
    // frame set leaves it alone while nothing is being dragged.
    QVERIFY(!outer->hitTestPoint(record, 400, 450, 0, 0, 0, false));

    mouseStep(page, inner, DOM::MOUSEDOWN_EVENT, 102, 100);
    QVERIFY(inner->resizing());
    // The inner frame set tells its parent about the drag. That flag is what makes the outer one
    // claim hits over its other cells, so the drag does not lose the pointer to them.
    QVERIFY(outer->childResizing());
    // The pointer ran off into the lower frame: the outer frame set still takes the hit.
    orvel::HitTestRecord during;
    QVERIFY(outer->hitTestPoint(during, 400, 450, 0, 0, 0, false));
    mouse(inner, DOM::MOUSEUP_EVENT, 400, 100);
    QVERIFY(!outer->childResizing());
}

void FrameSetTest::hitOnBorderTargetsFrameSet()
{
    RenderPage page(QStringLiteral("<html><frameset id=fs cols='100,*'>%1</frameset></html>").arg(frames(2)));
    RenderFrameSet* frameSet = laidOutFrameSet(page);
    QVERIFY(frameSet);
    orvel::HitTestRecord record;
    QVERIFY(frameSet->hitTestPoint(record, 102, 300, 0, 0, 0, false));
    // The hit is credited to the frame set's own element, so the mouse events that follow reach
    // its resize handling.
    QCOMPARE(record.innerNode, static_cast<DOM::NodeImpl*>(page.byId(QStringLiteral("fs"))));
    // Inside a cell the frame's own widget takes the mouse.
    orvel::HitTestRecord inside;
    QVERIFY(!frameSet->hitTestPoint(inside, 400, 300, 0, 0, 0, false));
    // Nothing is found before the first layout is done.
    frameSet->markNeedsLayout(true);
    // The point is on the border and was found above; the pending layout alone makes the answer
    // false.
    QVERIFY(!mouse(frameSet, DOM::MOUSEMOVE_EVENT, 102, 300));
}

void FrameSetTest::partWidgetSetUp_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("renderName");
    QTest::addColumn<int>("frameShape");
    // One value serves both scroll bars: scrolling=yes gives always on, no gives always off, and
    // without the attribute they appear as needed.
    QTest::addColumn<int>("policy");
    // A frame takes the size of its cell, here the 100-pixel column at the full height of 600. The
    // iframe takes its size from its style, where border: 0 keeps the box at exactly 200 x 80.
    QTest::addColumn<QSize>("widgetSize");

    QTest::newRow("frame cell") << "<html><frameset cols='100,*'><frame id=p scrolling=yes><frame></frameset></html>"
                                << "RenderFrame" << int(QFrame::StyledPanel) << int(Qt::ScrollBarAlwaysOn)
                                << QSize(100, 600);
    QTest::newRow("frame without border")
        << "<html><frameset cols='100,*'><frame id=p frameborder=0><frame></frameset></html>"
        << "RenderFrame" << int(QFrame::NoFrame) << int(Qt::ScrollBarAsNeeded) << QSize(100, 600);
    // An iframe's frameborder becomes a CSS border of the element, so its view keeps no frame of its own.
    QTest::newRow("iframe with frameborder")
        << "<!DOCTYPE html><body style='margin: 0'><iframe id=p frameborder=1 scrolling=no "
           "style='width: 200px; height: 80px; border: 0'></iframe>"
        << "RenderPartObject" << int(QFrame::NoFrame) << int(Qt::ScrollBarAlwaysOff) << QSize(200, 80);
}

void FrameSetTest::partWidgetSetUp()
{
    QFETCH(QString, markup);
    QFETCH(QString, renderName);
    QFETCH(int, frameShape);
    QFETCH(int, policy);
    QFETCH(QSize, widgetSize);
    // The child component owns its widget, never the render object; hosting makes it a child of the page's view.
    QPointer<QScrollArea> area = new QScrollArea;
    // Set to something other than the expected policy, so that the WheelFocus checked below can
    // only come from setPartWidget().
    area->setFocusPolicy(Qt::NoFocus);
    {
        // The page lives in a block of its own so that it is destroyed while the test still holds
        // the widget.
        RenderPage page(markup);
        page.root()->layout();
        auto* part = dynamic_cast<orvel::RenderPart*>(page.rendererById(QStringLiteral("p")));
        QVERIFY(part);
        QCOMPARE(QString::fromLatin1(part->debugClassName()), renderName);
        QVERIFY(!part->ownsWidget());
        part->setPartWidget(area);
        QCOMPARE(part->widget(), static_cast<QWidget*>(area));
        QCOMPARE(area->focusPolicy(), Qt::WheelFocus);
        QCOMPARE(int(area->frameShape()), frameShape);
        QCOMPARE(int(area->verticalScrollBarPolicy()), policy);
        QCOMPARE(int(area->horizontalScrollBarPolicy()), policy);
        // A new widget has to be fitted to its box, so setting it asks for a layout; the widget's
        // size is compared only after that has run.
        QVERIFY(part->needsLayout());
        page.root()->layout();
        QCOMPARE(QSize(part->boxWidth(), part->boxHeight()), widgetSize);
        QCOMPARE(area->size(), widgetSize);
    }
    // The QPointer becomes null if the widget was destroyed along with the page's view, and
    // deleting null does nothing; otherwise the widget is freed here.
    delete area;
}

QTEST_MAIN(FrameSetTest)
#include "tst_frame_set.moc"
