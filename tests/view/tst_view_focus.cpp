// Tab traversal in the view: the stops at the top and the bottom of the page, the document's focus
// order, targets further away than one view, turning back, a user scroll that restarts the walk
// from what is in view, and the focus leaving the view for the next widget.

#include "view_test_page.h"

#include "core/dom_event.h"
#include "core/element_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "dom-api/dom_node.h"
#include "editing/selection.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

namespace {

// Three links far apart, each on a line of its own: a at the top, b 620 pixels down, c 1240 pixels
// down, then 600 more. They stand off the left edge, as a node must lie wholly inside the view to
// count as visible.
const char* const kLongPage = "<body style='margin:0;font:16px/20px monospace'>"
                              "<div style='height:20px;margin-left:10px'><a id=a href=/a>A</a></div>"
                              "<div style='height:600px'></div>"
                              "<div style='height:20px;margin-left:10px'><a id=b href=/b>B</a></div>"
                              "<div style='height:600px'></div>"
                              "<div style='height:20px;margin-left:10px'><a id=c href=/c>C</a></div>"
                              "<div style='height:600px'></div></body>";
const char* const kShortPage = "<body style='margin:0'><a id=a href=/a>A</a> <a id=b href=/b>B</a></body>";

void showPage(ViewTestPage& page)
{
    page.view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.view.resize(400, 300);
    page.view.show();
    page.view.layout();
}

QString idOf(DOM::NodeImpl* node)
{
    return node && node->isElementNode()
        ? static_cast<DOM::ElementImpl*>(node)->getAttribute(DOM::DOMString("id")).string()
        : QStringLiteral("-");
}

// One traversal step as "stay" or "leave", the focused element's id and the contents position.
QString step(ViewTestPage& page, bool next)
{
    const bool stays = page.view.focusNextPrevNode(next);
    return QString(stays ? QStringLiteral("stay ") : QStringLiteral("leave ")) + idOf(page.document->focusNode())
        + QLatin1Char('@') + QString::number(page.view.contentsY());
}

class BlurLog : public DOM::EventListener {
public:
    void handleEvent(DOM::Event& event) override { log << event.type().string(); }
    QStringList log;
};

} // namespace

Q_DECLARE_METATYPE(DOM::Node)

class ViewFocusTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { qRegisterMetaType<DOM::Node>(); }
    void traversal_data();
    void traversal();
    void focusingTellsTheComponent();
    void editableTargetGetsTheCaret();
    void focusThatCannotTakeTabsIsDroppedQuietly();
    void userScrollRestartsFromTheVisibleArea();
    void tabLeavesTheViewAtTheBottom();
    void withoutDocumentTabGoesOn();
};

void ViewFocusTest::traversal_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("steps");
    // "end" stands for the last contents position of the page.
    QTest::newRow("forward: the top, the links, the bottom")
        << kShortPage << "tab tab tab tab" << QStringList {"stay -@0", "stay a@0", "stay b@0", "leave -@0"};
    QTest::newRow("backward: the bottom, the links, the top")
        << kShortPage << "back back back back" << QStringList {"stay -@0", "stay b@0", "stay a@0", "leave -@0"};
    QTest::newRow("tab index order first")
        << "<a id=x href=/x tabindex=2>X</a> <a id=y href=/y tabindex=1>Y</a> <a id=z href=/z>Z</a>"
        << "tab tab tab tab tab" << QStringList {"stay -@0", "stay y@0", "stay x@0", "stay z@0", "leave -@0"};
    // b is 370 pixels beyond the view: one press scrolls 270, the next reaches and focuses it.
    QTest::newRow("a far target takes two presses")
        << kLongPage << "tab tab tab tab" << QStringList {"stay -@0", "stay a@0", "stay a@270", "stay b@369"};
    // c is above the bottom view: the last node is reached over two presses as well.
    QTest::newRow("first Shift+Tab goes to the bottom")
        << kLongPage << "back back back" << QStringList {"stay -@end", "stay -@1290", "stay c@1210"};
    // Turning back while a move is pending heads for the focus again.
    QTest::newRow("turning back while pending")
        << kLongPage << "tab tab tab back back back"
        << QStringList {"stay -@0", "stay a@0", "stay a@270", "stay a@0", "stay a@0", "leave -@0"};
}

void ViewFocusTest::traversal()
{
    QFETCH(QString, markup);
    QFETCH(QString, keys);
    QFETCH(QStringList, steps);
    ViewTestPage page(markup);
    showPage(page);
    const QString end = QString::number(page.view.contentsHeight() - page.view.visibleHeight());
    QStringList expected;
    for (const QString& expectedStep : qAsConst(steps))
        expected << QString(expectedStep).replace(QLatin1String("@end"), QLatin1Char('@') + end);
    QStringList seen;
    for (const QString& key : keys.split(QLatin1Char(' ')))
        seen << step(page, key == QLatin1String("tab"));
    QCOMPARE(seen, expected);
}

void ViewFocusTest::focusingTellsTheComponent()
{
    ViewTestPage page(QString::fromLatin1(kShortPage));
    showPage(page);
    QSignalSpy activated(&page.part, &OrvelPart::nodeActivated);
    page.view.focusNextPrevNode(true);
    QCOMPARE(activated.count(), 0);
    page.view.focusNextPrevNode(true);
    QCOMPARE(activated.count(), 1);
    QCOMPARE(activated.at(0).at(0).value<DOM::Node>().handle(), page.byId(QStringLiteral("a")));
    // Leaving at the bottom activates nothing.
    page.view.focusNextPrevNode(true);
    page.view.focusNextPrevNode(true);
    QCOMPARE(activated.count(), 2);
}

void ViewFocusTest::editableTargetGetsTheCaret()
{
    ViewTestPage page(QStringLiteral("<body style='margin:0'><a id=a href=/a>A</a>"
                                     "<div id=e contenteditable=true>some text</div></body>"));
    showPage(page);
    page.view.focusNextPrevNode(true);
    page.view.focusNextPrevNode(true);
    page.view.focusNextPrevNode(true);
    DOM::ElementImpl* editable = page.byId(QStringLiteral("e"));
    QCOMPARE(page.document->focusNode(), editable);
    DOM::NodeImpl* caret = page.part.caret().start().node();
    QVERIFY(caret == editable || caret == editable->firstChild());
    QCOMPARE(page.part.caret().start().offset(), 0);
}

void ViewFocusTest::focusThatCannotTakeTabsIsDroppedQuietly()
{
    ViewTestPage page(QString::fromLatin1(kShortPage));
    showPage(page);
    DOM::ElementImpl* a = page.byId(QStringLiteral("a"));
    page.document->setFocusNode(a);
    QCOMPARE(page.document->focusNode(), a);
    auto* listener = new BlurLog;
    listener->ref();
    a->addEventListener(DOM::BLUR_EVENT, listener, false);
    // No longer a link: not focusable by keyboard.
    int code = 0;
    a->removeAttribute(DOM::DOMString("href"), code);
    QVERIFY(!a->isFocusable(2));
    QVERIFY(page.view.focusNextPrevNode(true));
    QVERIFY(!page.document->focusNode());
    QVERIFY(listener->log.isEmpty());
    a->removeEventListener(DOM::BLUR_EVENT, listener, false);
    listener->deref();
}

void ViewFocusTest::userScrollRestartsFromTheVisibleArea()
{
    ViewTestPage page(QString::fromLatin1(kLongPage));
    showPage(page);
    page.view.focusNextPrevNode(true);
    page.view.focusNextPrevNode(true);
    QCOMPARE(idOf(page.document->focusNode()), QStringLiteral("a"));
    // The user scrolls c into view: the next Tab takes the first wholly visible node, not b, and
    // brings its last row 50 pixels clear of the bottom.
    page.view.setContentsPos(0, 1000);
    QCOMPARE(step(page, true), QStringLiteral("stay c@1009"));
    // The walk goes on from there as usual: b is out of reach for one press.
    QCOMPARE(step(page, false), QStringLiteral("stay c@739"));
}

void ViewFocusTest::tabLeavesTheViewAtTheBottom()
{
    QWidget window;
    ViewTestPage page(QString::fromLatin1(kShortPage));
    auto* layout = new QVBoxLayout(&window);
    layout->addWidget(&page.view);
    auto* next = new QLineEdit(&window);
    layout->addWidget(next);
    page.view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    window.resize(400, 400);
    window.show();
    page.view.layout();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
    page.view.setFocus();
    QCOMPARE(QApplication::focusWidget(), &page.view);

    QTest::keyClick(&page.view, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), &page.view);
    QTest::keyClick(&page.view, Qt::Key_Tab);
    QTest::keyClick(&page.view, Qt::Key_Tab);
    QCOMPARE(idOf(page.document->focusNode()), QStringLiteral("b"));
    QCOMPARE(QApplication::focusWidget(), &page.view);
    QTest::keyClick(&page.view, Qt::Key_Tab);
    QVERIFY(!page.document->focusNode());
    QCOMPARE(QApplication::focusWidget(), next);

    // Coming back, the walk starts again at the top.
    page.view.setFocus();
    QCOMPARE(step(page, true), QStringLiteral("stay -@0"));
    QCOMPARE(step(page, true), QStringLiteral("stay a@0"));
}

void ViewFocusTest::withoutDocumentTabGoesOn()
{
    OrvelView view;
    QVERIFY(!view.focusNextPrevNode(true));
    QVERIFY(!view.focusNextPrevNode(false));
}

QTEST_MAIN(ViewFocusTest)
#include "tst_view_focus.moc"
