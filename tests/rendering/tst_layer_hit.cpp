/*
 * Builds small pages, lays them out and asks the root layer what lies under a point. The tests
 * check the node that is hit, the link around it, the hover and active marks and the layer
 * position of a mouse event. Layout has to run before a hit, since the boxes have no places until
 * then. Each hit gets a fresh record, so whatever carries over from one hit to the next is kept by
 * the document, its nodes and their renderers. A read-only hit must leave that state alone.
 */
#include "render_fixture.h"

#include "core/abstract_view_impl.h"
#include "core/element_impl.h"
#include "core/event_impl.h"
#include "rendering/render_layer.h"

#include <QtTest>

using orvel::HitTestRecord;
using orvel::RenderObject;

namespace {

// With the body margin at zero, the first box starts at the page's origin, so the points in the
// tests can be read straight off the styles.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");

// The id of the hit element; a text node answers with its parent's id and a "text in " prefix.
QString labelOf(DOM::NodeImpl* node)
{
    if (!node)
        return QStringLiteral("(none)");
    QString prefix;
    // The cast below holds for elements alone, and a text node has no id of its own, so the step
    // to the parent must come first.
    if (!node->isElementNode()) {
        prefix = QStringLiteral("text in ");
        node = node->parentNode();
    }
    auto* element = static_cast<DOM::ElementImpl*>(node);
    const DOM::DOMString id = element->getAttribute(DOM::DOMString("id"));
    return prefix + (id.isEmpty() ? element->nodeName().string().toLower() : id.string());
}

// By default a hit changes nothing on the page. The hover and active tests pass readOnly as false
// to let the hit update the marks.
QString hitAt(RenderPage& page, int x, int y, bool readOnly = true, bool active = false)
{
    HitTestRecord record;
    record.readOnly = readOnly;
    record.active = active;
    page.root()->ownLayer()->hitTest(record, x, y);
    return labelOf(record.innerNode);
}

// Reads the renderer's flag, which is kept apart from the node's own hovered() mark. An id without
// a renderer answers false, just like a renderer without the flag.
bool underMouse(const RenderPage& page, const QString& id)
{
    const RenderObject* object = page.rendererById(id);
    return object && object->flag(RenderObject::IsUnderMouse);
}

} // namespace

// Qt Test runs the private slots as tests. A slot ending in _data fills the rows first, and its
// namesake then runs once per row.
class LayerHitTest : public QObject {
    Q_OBJECT

private slots:
    void innerNode_data();
    void innerNode();
    void linkBecomesUrlElement();
    void hoverMovesOnlyTheDivergingChain();
    void activeFollowsTheRecord();
    void readOnlyChangesNothing();
    void mouseEventLayerPosition_data();
    void mouseEventLayerPosition();
};

void LayerHitTest::innerNode_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected");

    const QString square = QStringLiteral("position: absolute; left: 0; top: 0; width: 50px; height: 50px");
    // Both boxes cover the same square and #two comes first in the markup, so tree order alone
    // would answer "one".
    QTest::newRow("z 2 over a later z 1")
        << QStringLiteral("<div id=two style='%1; z-index: 2'></div><div id=one style='%1; z-index: 1'></div>")
               .arg(square)
        << QPoint(10, 10) << "two";
    // Inside a stacking context of its own: under the body every point hits the body in-flow.
    const QString context = QStringLiteral("<div id=ctx style='position: relative; z-index: 0'><div id=flow>%1</div>"
                                           "<div id=neg style='position: absolute; left: 0; top: 0; width: 50px; "
                                           "height: 200px; z-index: -1'></div></div>");
    QTest::newRow("in-flow text over z -1") << context.arg("XXXX") << QPoint(5, 5) << "text in flow";
    // One letter makes #flow a single line high, so y 150 is well below it but still inside the
    // 200 px of #neg.
    QTest::newRow("z -1 below the text") << context.arg("X") << QPoint(40, 150) << "neg";
    QTest::newRow("own box in the background stage")
        << QStringLiteral("<div id=box style='%1'></div>").arg(square) << QPoint(10, 10) << "box";
    // A 50 px clipping block with a 200 px wide child; the point lies outside the clip.
    const QString clip = QStringLiteral("<div id=clip style='overflow: hidden; width: 50px; height: 50px; %1'>"
                                        "<div id=child style='width: 200px; height: 50px; %2'></div></div>");
    const QString absolute = QStringLiteral("position: absolute; left: 0; top: 0");
    // Without the clip the child would span x 0 to 200 and take the point at 100. The body answers
    // because the clipping block makes it 50 px high.
    QTest::newRow("clipped child not reached") << clip.arg(QString(), QString()) << QPoint(100, 10) << "body";
    // The clipping block is not positioned, so it is not the containing block of the absolute
    // child and its overflow does not cut it.
    QTest::newRow("abs child escapes a non-positioned clip")
        << clip.arg(QString(), absolute) << QPoint(100, 10) << "child";
    QTest::newRow("relative clip holds its abs child")
        << clip.arg("position: relative", absolute) << QPoint(100, 10) << "body";
    // The block needs its own height, because a float adds none to its parent. The float spans x
    // 10 to 30: x 15 is on it, while x 5 falls in its margin and goes to the block.
    const QString floating = QStringLiteral("<div id=block style='height: 50px'><div id=fl style='float: left; "
                                            "width: 20px; height: 20px; margin-left: 10px'></div></div>");
    QTest::newRow("float over its block") << floating << QPoint(15, 5) << "fl";
    QTest::newRow("beside the float") << floating << QPoint(5, 5) << "block";
}

void LayerHitTest::innerNode()
{
    QFETCH(QString, markup);
    QFETCH(QPoint, point);
    QFETCH(QString, expected);
    RenderPage page(standards + markup);
    page.root()->layout();
    QCOMPARE(hitAt(page, point.x(), point.y()), expected);
}

void LayerHitTest::linkBecomesUrlElement()
{
    RenderPage page(standards + "<a id=link href='x.html'><span id=in>XXXX</span></a>");
    page.root()->layout();
    HitTestRecord record;
    record.readOnly = true;
    QVERIFY(page.root()->ownLayer()->hitTest(record, 5, 5));
    // The point lies on the text of the span, so the link is found among the ancestors of the hit
    // node. The cast gives both sides the same type, as QCOMPARE requires.
    QCOMPARE(record.urlElement, static_cast<DOM::NodeImpl*>(page.byId("link")));
}

// Moving from one child to its sibling: the first child loses its marks, the shared ancestors keep
// theirs, and the sibling's chain gets them.
void LayerHitTest::hoverMovesOnlyTheDivergingChain()
{
    // The boxes are bands of 20 px: #a from y 0, #b from 20 and #away from 40. The points at y 5,
    // 25 and 45 hit them in turn.
    RenderPage page(standards
        + "<div id=parent><div id=a style='height: 20px'></div>"
          "<div id=b style='height: 20px'></div></div><div id=away style='height: 20px'></div>");
    page.root()->layout();
    QCOMPARE(hitAt(page, 5, 5, false), QStringLiteral("a"));
    QVERIFY(page.byId("a")->hovered());
    QVERIFY(page.byId("parent")->hovered());
    QVERIFY(underMouse(page, "a"));
    QCOMPARE(page.document->hoverNode(), static_cast<DOM::NodeImpl*>(page.byId("a")));

    QCOMPARE(hitAt(page, 5, 25, false), QStringLiteral("b"));
    QVERIFY(!page.byId("a")->hovered());
    QVERIFY(!underMouse(page, "a"));
    QVERIFY(page.byId("b")->hovered());
    QVERIFY(page.byId("parent")->hovered());
    QVERIFY(underMouse(page, "parent"));

    // #away lies outside #parent, so this time the parent is on the diverging part of the chain
    // and loses its marks too.
    QCOMPARE(hitAt(page, 5, 45, false), QStringLiteral("away"));
    QVERIFY(!page.byId("b")->hovered());
    QVERIFY(!page.byId("parent")->hovered());
    QVERIFY(!underMouse(page, "parent"));
    QVERIFY(page.byId("away")->hovered());
}

void LayerHitTest::activeFollowsTheRecord()
{
    RenderPage page(standards + "<div id=parent><div id=a style='height: 20px'></div></div>");
    page.root()->layout();
    hitAt(page, 5, 5, false, true);
    QVERIFY(page.byId("a")->active());
    QVERIFY(page.byId("parent")->active());
    // The ancestors are marked active as well, but the document remembers the innermost node.
    QCOMPARE(page.document->activeNode(), static_cast<DOM::NodeImpl*>(page.byId("a")));
    // The same node with the button up: only the active marks change.
    hitAt(page, 5, 5, false, false);
    QVERIFY(!page.byId("a")->active());
    QVERIFY(page.byId("a")->hovered());
    QCOMPARE(page.document->activeNode(), static_cast<DOM::NodeImpl*>(nullptr));
}

void LayerHitTest::readOnlyChangesNothing()
{
    RenderPage page(standards + "<div id=a style='height: 20px'></div><div id=b style='height: 20px'></div>");
    page.root()->layout();
    // Puts the hover on #a first, so that the read-only hit has some state it could disturb.
    hitAt(page, 5, 5, false);
    // The button counts as down here, yet #b must become neither hovered nor active; the hit still
    // has to find it.
    QCOMPARE(hitAt(page, 5, 25, true, true), QStringLiteral("b"));
    QCOMPARE(page.document->hoverNode(), static_cast<DOM::NodeImpl*>(page.byId("a")));
    QVERIFY(page.byId("a")->hovered());
    QVERIFY(!page.byId("b")->hovered());
    QVERIFY(!page.byId("b")->active());
    QVERIFY(!underMouse(page, "b"));
}

// A mouse event's layer position is its page position less the offsets of the layer that encloses
// the node under it, and of that layer's ancestors.
void LayerHitTest::mouseEventLayerPosition_data()
{
    QTest::addColumn<QPoint>("page");
    QTest::addColumn<QPoint>("layer");
    QTest::newRow("in flow: the page") << QPoint(5, 300) << QPoint(5, 300);
    QTest::newRow("absolute box") << QPoint(60, 45) << QPoint(10, 5);
    // The offsets of both layers add up: 50 + 20 and 40 + 20 put the box at (70, 60), and (75, 62)
    // less that is (5, 2).
    QTest::newRow("relative box inside it") << QPoint(75, 62) << QPoint(5, 2);
    // Text has no layer of its own, so the layer of the relative box counts: (72, 61) less (70,
    // 60) is (2, 1).
    QTest::newRow("text of the relative box") << QPoint(72, 61) << QPoint(2, 1);
}

void LayerHitTest::mouseEventLayerPosition()
{
    QFETCH(QPoint, page);
    QFETCH(QPoint, layer);
    // The spacer of 400 px gives the point (5, 300) some in-flow content to land on.
    RenderPage rendered(standards
        + "<div style='height: 400px'></div><div id=a style='position: absolute; left: 50px; top: 40px; "
          "width: 100px; height: 100px'><div id=r style='position: relative; left: 20px; top: 20px; "
          "width: 30px; height: 30px; font-size: 5px'>x</div></div>");
    rendered.root()->layout();
    auto* event = new DOM::MouseEventImpl;
    // This reference keeps the event alive until the deref below, so its position has to be read
    // before that.
    event->ref();
    event->initMouseEvent(DOM::DOMString("click"), true, true, rendered.document->defaultView(), 1, 0, 0, page.x(),
        page.y(), false, false, false, false, 0, nullptr);
    QCOMPARE(QPoint(int(event->layerX()), int(event->layerY())), layer);
    event->deref();
    // Making the event changes no hover state.
    QVERIFY(!rendered.document->hoverNode());
}

QTEST_MAIN(LayerHitTest)
#include "tst_layer_hit.moc"
