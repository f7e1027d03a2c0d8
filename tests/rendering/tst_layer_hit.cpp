#include "render_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_layer.h"

#include <QtTest>

using orvel::HitTestRecord;
using orvel::RenderObject;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");

// The id of the hit element; a text node answers with its parent's id and a "text in " prefix.
QString labelOf(DOM::NodeImpl* node)
{
    if (!node)
        return QStringLiteral("(none)");
    QString prefix;
    if (!node->isElementNode()) {
        prefix = QStringLiteral("text in ");
        node = node->parentNode();
    }
    auto* element = static_cast<DOM::ElementImpl*>(node);
    const DOM::DOMString id = element->getAttribute(DOM::DOMString("id"));
    return prefix + (id.isEmpty() ? element->nodeName().string().toLower() : id.string());
}

QString hitAt(RenderPage& page, int x, int y, bool readOnly = true, bool active = false)
{
    HitTestRecord record;
    record.readOnly = readOnly;
    record.active = active;
    page.root()->ownLayer()->hitTest(record, x, y);
    return labelOf(record.innerNode);
}

bool underMouse(const RenderPage& page, const QString& id)
{
    const RenderObject* object = page.rendererById(id);
    return object && object->flag(RenderObject::IsUnderMouse);
}

} // namespace

class LayerHitTest : public QObject {
    Q_OBJECT

private slots:
    void innerNode_data();
    void innerNode();
    void linkBecomesUrlElement();
    void hoverMovesOnlyTheDivergingChain();
    void activeFollowsTheRecord();
    void readOnlyChangesNothing();
};

void LayerHitTest::innerNode_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("expected");

    const QString square = QStringLiteral("position: absolute; left: 0; top: 0; width: 50px; height: 50px");
    QTest::newRow("z 2 over a later z 1")
        << QStringLiteral("<div id=two style='%1; z-index: 2'></div><div id=one style='%1; z-index: 1'></div>")
               .arg(square)
        << QPoint(10, 10) << "two";
    // Inside a stacking context of its own: under the body every point hits the body in-flow.
    const QString context = QStringLiteral("<div id=ctx style='position: relative; z-index: 0'><div id=flow>%1</div>"
                                           "<div id=neg style='position: absolute; left: 0; top: 0; width: 50px; "
                                           "height: 200px; z-index: -1'></div></div>");
    QTest::newRow("in-flow text over z -1") << context.arg("XXXX") << QPoint(5, 5) << "text in flow";
    QTest::newRow("z -1 below the text") << context.arg("X") << QPoint(40, 150) << "neg";
    QTest::newRow("own box in the background stage")
        << QStringLiteral("<div id=box style='%1'></div>").arg(square) << QPoint(10, 10) << "box";
    QTest::newRow("clipped child not reached") << "<div id=clip style='overflow: hidden; width: 50px; height: 50px'>"
                                                  "<div id=wide style='width: 200px; height: 50px'></div></div>"
                                               << QPoint(100, 10) << "body";
    QTest::newRow("abs child escapes a non-positioned clip")
        << "<div id=clip style='overflow: hidden; width: 50px; height: 50px'>"
           "<div id=abs style='position: absolute; left: 0; top: 0; width: 200px; height: 50px'></div></div>"
        << QPoint(100, 10) << "abs";
    QTest::newRow("relative clip holds its abs child")
        << "<div id=clip style='overflow: hidden; position: relative; width: 50px; height: 50px'>"
           "<div id=abs style='position: absolute; left: 0; top: 0; width: 200px; height: 50px'></div></div>"
        << QPoint(100, 10) << "body";
    QTest::newRow("float over its block")
        << "<div id=block style='height: 50px'><div id=fl style='float: left; width: 20px; height: 20px; "
           "margin-left: 10px'></div></div>"
        << QPoint(15, 5) << "fl";
    QTest::newRow("beside the float") << "<div id=block style='height: 50px'><div id=fl style='float: left; width: "
                                         "20px; height: 20px; margin-left: 10px'></div></div>"
                                      << QPoint(5, 5) << "block";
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
    QCOMPARE(record.urlElement, static_cast<DOM::NodeImpl*>(page.byId("link")));
}

// Moving from one child to its sibling: the first child loses its marks, the shared ancestors keep
// theirs, and the sibling's chain gets them.
void LayerHitTest::hoverMovesOnlyTheDivergingChain()
{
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
    hitAt(page, 5, 5, false);
    QCOMPARE(hitAt(page, 5, 25, true, true), QStringLiteral("b"));
    QCOMPARE(page.document->hoverNode(), static_cast<DOM::NodeImpl*>(page.byId("a")));
    QVERIFY(page.byId("a")->hovered());
    QVERIFY(!page.byId("b")->hovered());
    QVERIFY(!page.byId("b")->active());
    QVERIFY(!underMouse(page, "b"));
}

QTEST_MAIN(LayerHitTest)
#include "tst_layer_hit.moc"
