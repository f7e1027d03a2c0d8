// Where a jump to an anchor leaves the view: the anchor's top at the view's top, the horizontal
// position kept while the anchor can be seen, and moved with a 10 pixel margin when it cannot.

#include "laid_out_page.h"

#include "view/orvel_view.h"

#include <QtTest>

namespace {

// A page far larger than the 600 by 400 view, with targets at known places.
const char kPage[] = "<body style='margin:0'>"
                     "<div style='width:4000px;height:4000px'></div>"
                     "<div id=down style='position:absolute;left:20px;top:1500px;width:50px;height:10px'></div>"
                     "<a name=named style='position:absolute;left:30px;top:1200px;width:50px;height:10px'></a>"
                     "<div id=right style='position:absolute;left:3000px;top:900px;width:40px;height:10px'></div>"
                     "<div id=near style='position:absolute;left:100px;top:700px;width:40px;height:10px'></div>"
                     "<div style='position:absolute;left:0;top:2000px'>"
                     "<div style='height:300px'></div><a name=empty></a>text after an empty anchor</div>"
                     "</body>";

} // namespace

class GotoAnchorTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void scrollsToTheAnchor_data();
    void scrollsToTheAnchor();
    void emptyAnchorKeepsItsPlaceInTheText();
    void zoomedPageScrollsToTheZoomedPlace();
    void unknownNameLeavesTheView();
};

void GotoAnchorTest::scrollsToTheAnchor_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QPoint>("start");
    // x of -1: the anchor's right edge (3040) at the view's right with the margin.
    QTest::addColumn<QPoint>("expected");

    QTest::newRow("id below, visible horizontally") << "down" << QPoint(0, 0) << QPoint(0, 1500);
    QTest::newRow("named anchor") << "named" << QPoint(0, 0) << QPoint(0, 1200);
    QTest::newRow("anchor right of the view") << "right" << QPoint(0, 0) << QPoint(-1, 900);
    QTest::newRow("anchor left of the view") << "near" << QPoint(2000, 0) << QPoint(90, 700);
    QTest::newRow("anchor inside the shown columns") << "near" << QPoint(50, 3000) << QPoint(50, 700);
}

void GotoAnchorTest::scrollsToTheAnchor()
{
    QFETCH(QString, name);
    QFETCH(QPoint, start);
    QFETCH(QPoint, expected);
    LaidOutPage page(QString::fromLatin1(kPage));
    OrvelView* view = page.part->view();
    view->setContentsPos(start.x(), start.y());
    QCOMPARE(QPoint(view->contentsX(), view->contentsY()), start);

    QVERIFY(page.part->gotoAnchor(name));
    if (expected.x() == -1)
        expected.setX(3040 - view->visibleWidth() + 10);
    QCOMPARE(QPoint(view->contentsX(), view->contentsY()), expected);
}

void GotoAnchorTest::emptyAnchorKeepsItsPlaceInTheText()
{
    LaidOutPage page(QString::fromLatin1(kPage));
    OrvelView* view = page.part->view();
    QVERIFY(page.part->gotoAnchor(QStringLiteral("empty")));
    // The anchor has no size, but it stands on the line of the text after it.
    QVERIFY2(view->contentsY() >= 2300 && view->contentsY() < 2330, qPrintable(QString::number(view->contentsY())));
    QCOMPARE(view->contentsX(), 0);
}

void GotoAnchorTest::zoomedPageScrollsToTheZoomedPlace()
{
    LaidOutPage page(QString::fromLatin1(kPage));
    OrvelView* view = page.part->view();
    view->setZoomLevel(200);
    page.layout();
    QVERIFY(page.part->gotoAnchor(QStringLiteral("down")));
    QCOMPARE(view->contentsY(), 3000);
}

void GotoAnchorTest::unknownNameLeavesTheView()
{
    LaidOutPage page(QString::fromLatin1(kPage));
    OrvelView* view = page.part->view();
    view->setContentsPos(30, 800);
    QVERIFY(!page.part->gotoAnchor(QStringLiteral("nowhere")));
    QCOMPARE(QPoint(view->contentsX(), view->contentsY()), QPoint(30, 800));
    // "top" in any case scrolls up, keeping the horizontal position.
    QVERIFY(page.part->gotoAnchor(QStringLiteral("TOP")));
    QCOMPARE(QPoint(view->contentsX(), view->contentsY()), QPoint(30, 0));
}

QTEST_MAIN(GotoAnchorTest)
#include "tst_goto_anchor.moc"
