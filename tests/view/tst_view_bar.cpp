// The bars above and below a top-level view and the tool-bar frames they hold.

#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "view/orvel_view.h"
#include "view/orvel_view_bar.h"

#include <QBoxLayout>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

class ViewBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void barsBelongToTheTopLevelPart();
    void closingHidesTheBarAndFocusesTheView_data();
    void closingHidesTheBarAndFocusesTheView();
    void holdsOneToolBar();
    void fixedWidgetKeepsTheBarShown();
    void toolBarStaysAsLowAsItsContents();
};

void ViewBarTest::barsBelongToTheTopLevelPart()
{
    OrvelPart top(static_cast<QWidget*>(nullptr));
    QVERIFY(top.pTopViewBar());
    QVERIFY(top.pBottomViewBar());
    QVERIFY(top.pTopViewBar() != top.pBottomViewBar());
    auto* frame = new OrvelPart(static_cast<QWidget*>(nullptr), &top);
    auto* innerFrame = new OrvelPart(static_cast<QWidget*>(nullptr), frame);
    // The inner frame is two levels down, so the lookup has to climb to the top part and not stop
    // at the direct parent.
    QCOMPARE(innerFrame->pTopViewBar(), top.pTopViewBar());
    QCOMPARE(innerFrame->pBottomViewBar(), top.pBottomViewBar());
    // The find bar grows upwards from the bottom edge, the top bar downwards.
    auto* bottom = qobject_cast<QBoxLayout*>(top.pBottomViewBar()->layout());
    QVERIFY(bottom);
    QCOMPARE(bottom->direction(), QBoxLayout::BottomToTop);
    QCOMPARE(qobject_cast<QBoxLayout*>(top.pTopViewBar()->layout())->direction(), QBoxLayout::TopToBottom);
    // Once the bar is destroyed, a frame that asks for it must get null and not a dangling
    // pointer.
    delete top.internals()->bottomViewBar.data();
    QVERIFY(!innerFrame->pBottomViewBar());
}

void ViewBarTest::closingHidesTheBarAndFocusesTheView_data()
{
    // The two flags give four rows: both ways of closing, with and without a fixed widget in the
    // bar.
    QTest::addColumn<bool>("fixedWidget");
    QTest::addColumn<bool>("closeButton");
    QTest::newRow("Escape") << false << false;
    QTest::newRow("the close button") << false << true;
    QTest::newRow("Escape with a fixed widget") << true << false;
    QTest::newRow("the close button with a fixed widget") << true << true;
}

void ViewBarTest::closingHidesTheBarAndFocusesTheView()
{
    QFETCH(bool, fixedWidget);
    QFETCH(bool, closeButton);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QWidget* window = part.widget();
    window->resize(400, 300);
    window->show();
    // hasFocus() is true only in the active window, so the focus checks below mean nothing until
    // activation has happened.
    QApplication::setActiveWindow(window);
    QVERIFY(QTest::qWaitForWindowActive(window));

    OrvelViewBar* bar = part.pBottomViewBar();
    auto* findBar = new OrvelViewBarWidget(true);
    auto* field = new QLineEdit(findBar->centralWidget());
    bar->addBarWidget(findBar);
    // Adding a tool bar does not show it; that takes showBarWidget().
    QVERIFY(!findBar->isVisible());
    if (fixedWidget)
        bar->setFixedBarWidget(new QWidget);
    bar->showBarWidget(findBar);
    QVERIFY(bar->isVisible());
    QVERIFY(findBar->isVisible());
    // Focus is moved into the field first, so that the view having it at the end proves that
    // closing handed it over.
    field->setFocus();
    QVERIFY(!part.view()->hasFocus());

    if (closeButton)
        findBar->findChild<QToolButton*>()->click();
    else
        QTest::keyClick(bar, Qt::Key_Escape);
    // With a fixed widget the bar has to stay up after the close request, without one it goes. The
    // flag is therefore the expected visibility itself.
    QCOMPARE(bar->isVisible(), fixedWidget);
    // Focus may arrive only after the event loop has run, hence the polling check.
    QTRY_VERIFY(part.view()->hasFocus());
}

void ViewBarTest::holdsOneToolBar()
{
    OrvelViewBar bar(OrvelViewBar::Top, nullptr);
    QVERIFY(!bar.holdsBarWidget());
    // Both frames get the bar as parent, so the second is freed with it even though the layout
    // does not take it in.
    auto* first = new OrvelViewBarWidget(false, &bar);
    auto* second = new OrvelViewBarWidget(false, &bar);
    bar.addBarWidget(first);
    bar.addBarWidget(second);
    QVERIFY(bar.holdsBarWidget());
    // The second add is refused and does not replace the first: one item remains, and it is still
    // the first frame.
    QCOMPARE(bar.layout()->count(), 1);
    QCOMPARE(bar.layout()->itemAt(0)->widget(), static_cast<QWidget*>(first));
    // Only the held one's request closes the bar.
    bar.show();
    emit second->hideMe();
    QVERIFY(bar.isVisible());
    emit first->hideMe();
    QVERIFY(!bar.isVisible());
    // A frame made without a close button has none.
    QVERIFY(!first->findChild<QToolButton*>());
}

void ViewBarTest::fixedWidgetKeepsTheBarShown()
{
    OrvelViewBar bar(OrvelViewBar::Top, nullptr);
    auto* first = new QWidget;
    auto* second = new QWidget;
    bar.setFixedBarWidget(first);
    QVERIFY(bar.isFixedBarWidget(first));
    // Nothing here calls show(): setting the fixed widget is what brings the bar up.
    QVERIFY(bar.isVisible());
    bar.setFixedBarWidget(second);
    QVERIFY(!bar.isFixedBarWidget(first));
    // The replaced widget must be hidden as well as taken out of the layout, which still counts
    // one item.
    QVERIFY(first->isHidden());
    QVERIFY(bar.isFixedBarWidget(second));
    QCOMPARE(bar.layout()->count(), 1);

    // Removing a widget that is no longer the fixed one must leave the current one in place.
    bar.removeFixedBarWidget(first);
    QVERIFY(bar.isFixedBarWidget(second));
    bar.removeFixedBarWidget(second);
    QVERIFY(!bar.isFixedBarWidget(second));
    QVERIFY(second->isHidden());
    QVERIFY(!bar.holdsBarWidget());
    // Without it the bar hides again when asked.
    bar.hideCurrentBarWidget();
    QVERIFY(!bar.isVisible());
    // Both are deleted while the bar still exists. A QObject that dies early drops out of its
    // parent's child list, so the bar's destructor cannot delete it a second time.
    delete first;
    delete second;
}

void ViewBarTest::toolBarStaysAsLowAsItsContents()
{
    OrvelViewBarWidget findBar(true);
    auto* fieldLayout = new QHBoxLayout(findBar.centralWidget());
    fieldLayout->setContentsMargins(0, 0, 0, 0);
    fieldLayout->addWidget(new QLineEdit);
    findBar.resize(200, 30);
    findBar.show();
    QVERIFY(QTest::qWaitForWindowExposed(&findBar));
    // The height depends on font and style, so it is read from the frame and not written as a
    // number.
    const int low = findBar.minimumSizeHint().height();
    QVERIFY(low > 0);

    findBar.resize(300, 200);
    // The width went from 200 to 300, so the frame pulls its height back from 200 to its minimum.
    // The check polls because that may happen after resize() returns.
    QTRY_COMPARE(findBar.size(), QSize(300, low));
    // A change of height alone is the caller's to make.
    findBar.resize(300, 120);
    QTRY_COMPARE(findBar.height(), 120);
    // Giving focus to the frame passes it on to the central widget.
    QCOMPARE(findBar.focusProxy(), findBar.centralWidget());
}

QTEST_MAIN(ViewBarTest)

#include "tst_view_bar.moc"
