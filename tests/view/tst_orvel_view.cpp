// The view as its part and the render tree see it: a scroll area that is an engine widget and
// records what it is asked until layout and painting land.

#include "part/orvel_part.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QPointer>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

class OrvelViewTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void isAnEngineWidget();
    void partAndViewKnowEachOther();
    void recordsRenderTreeRequests();
    void scrollsWithinItsContents();
    void completeFinishesThePartsLoad_data();
    void completeFinishesThePartsLoad();
    void clearForgetsTheOldDocument();
};

void OrvelViewTest::isAnEngineWidget()
{
    OrvelView view;
    QWidget* widget = &view;
    QVERIFY(dynamic_cast<orvel::OrvelWidget*>(widget));
    QVERIFY(view.widgetState());
    QVERIFY(!view.widgetState()->offscreen);
    QVERIFY(qobject_cast<QScrollArea*>(widget));
    QCOMPARE(view.widget(), widget);
}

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
    QPointer<OrvelView> guard(view);
    delete part;
    QVERIFY(!guard);

    // A part destroyed while its view lives on leaves the view without a part.
    OrvelPart top(static_cast<QWidget*>(nullptr));
    auto* frameView = new OrvelView;
    auto* frame = new OrvelPart(frameView, &top);
    QCOMPARE(frame->widget(), static_cast<QWidget*>(frameView));
    frame->setAutoDeleteWidget(false);
    delete frame;
    QVERIFY(!frameView->part());
    delete frameView;
}

void OrvelViewTest::recordsRenderTreeRequests()
{
    OrvelView view;
    view.scheduleRelayout(nullptr);
    view.scheduleRelayout(nullptr);
    view.scheduleRepaint(1, 2, 3, 4, false);
    view.updateContents(5, 6, 7, 8);
    view.addStaticObject(0);
    view.addStaticObject(1);
    view.addStaticObject(1);
    view.removeStaticObject(1);
    view.removeStaticObject(0);
    view.removeStaticObject(0);
    view.addStaticObject(9);
    view.setHasStaticBackground(true);
    view.setMarginWidth(8);
    view.setZoomLevel(150);
    const OrvelView::Recorded& recorded = view.recorded();
    QCOMPARE(recorded.relayouts, 2);
    QCOMPARE(recorded.repaints, QVector<QRect>({QRect(1, 2, 3, 4)}));
    QCOMPARE(recorded.updates, QVector<QRect>({QRect(5, 6, 7, 8)}));
    QCOMPARE(recorded.staticObjects[0], 0);
    QCOMPARE(recorded.staticObjects[1], 1);
    QVERIFY(recorded.staticBackground);
    QCOMPARE(view.marginWidth(), 8);
    QCOMPARE(view.marginHeight(), -1);
    QCOMPARE(view.zoomLevel(), 150);
    view.unscheduleRepaint();
    QVERIFY(view.recorded().repaints.isEmpty());
}

void OrvelViewTest::scrollsWithinItsContents()
{
    OrvelView view;
    view.resize(200, 100);
    view.show();
    view.resizeContents(1000, 2000);
    QCOMPARE(view.contentsWidth(), 1000);
    QCOMPARE(view.contentsHeight(), 2000);
    view.setContentsPos(30, 400);
    QCOMPARE(view.contentsX(), 30);
    QCOMPARE(view.contentsY(), 400);
    int x = 0;
    int y = 0;
    view.contentsToViewport(50, 450, x, y);
    QCOMPARE(QPoint(x, y), QPoint(20, 50));
    view.revertTransforms(x, y);
    QCOMPARE(QPoint(x, y), QPoint(50, 450));
    // Past the end stops at the end.
    view.setContentsPos(0, 100000);
    QCOMPARE(view.contentsY(), 2000 - view.visibleHeight());
}

void OrvelViewTest::completeFinishesThePartsLoad_data()
{
    QTest::addColumn<bool>("pendingAction");
    QTest::newRow("done") << false;
    QTest::newRow("redirection to come") << true;
}

void OrvelViewTest::completeFinishesThePartsLoad()
{
    QFETCH(bool, pendingAction);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy done(&part, SIGNAL(completed()));
    QSignalSpy pending(&part, SIGNAL(completed(bool)));
    part.view()->complete(pendingAction);
    QCOMPARE(done.count(), pendingAction ? 0 : 1);
    QCOMPARE(pending.count(), pendingAction ? 1 : 0);
    QCOMPARE(part.view()->recorded().lastPendingAction, pendingAction);
}

void OrvelViewTest::clearForgetsTheOldDocument()
{
    OrvelView view;
    QSignalSpy cleared(&view, &OrvelView::cleared);
    view.scheduleRelayout(nullptr);
    view.addStaticObject(0);
    view.resizeContents(500, 500);
    view.clear();
    QCOMPARE(cleared.count(), 1);
    QCOMPARE(view.recorded().relayouts, 0);
    QCOMPARE(view.recorded().staticObjects[0], 0);
    QCOMPARE(view.contentsWidth(), 0);
}

QTEST_MAIN(OrvelViewTest)

#include "tst_orvel_view.moc"
