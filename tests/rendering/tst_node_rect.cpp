/*
 * Lays out small pages and compares the rectangle that getRect gives for the element with id t
 * with coordinates worked out by hand from 15 px wide glyphs and a body without margin.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_canvas.h"

#include <QtTest>

namespace {

// 15 px glyphs, no body margin.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0; font-size: 15px'>");

} // namespace

// The rectangle a node gives focus traversal, access keys and scrolling into view: where its box
// is on the page, whatever kind of box it is.
class NodeRectTest : public QObject {
    Q_OBJECT

private slots:
    void rectangleOnThePage_data();
    void rectangleOnThePage();
};

void NodeRectTest::rectangleOnThePage_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QRect>("rect");

    QTest::newRow("block with margins") << "<div id=t style='margin: 10px 0 0 20px; width: 50px; height: 30px'></div>"
                                        << QRect(20, 10, 50, 30);
    // Offsets add up through the ancestors: x is 5 of padding plus 7 of margin, 12, and y is 5 of
    // padding plus the 8 px block above, 13.
    QTest::newRow("block inside a padded block")
        << "<div style='padding: 5px'><div style='height: 8px'></div>"
           "<div id=t style='margin-left: 7px; width: 10px; height: 10px'></div></div>"
        << QRect(12, 13, 10, 10);
    QTest::newRow("inline-block after text")
        << "<div>ab<span id=t style='display: inline-block; width: 20px; height: 15px'></span></div>"
        << QRect(30, 0, 20, 15);
    QTest::newRow("link after text") << "<div>hello <a id=t href=x>link</a></div>" << QRect(90, 0, 60, 15);
    // Five glyphs fill the 75 px line, so the link wraps to x 0, y 15 instead of following the
    // space at x 90 as in the row above.
    QTest::newRow("link on the second line")
        << "<div style='width: 75px'>hello <a id=t href=x>link</a></div>" << QRect(0, 15, 60, 15);
    QTest::newRow("link in a shifted block")
        << "<div style='margin: 4px 0 0 30px'>ab <a id=t href=x>c</a></div>" << QRect(75, 4, 15, 15);
}

void NodeRectTest::rectangleOnThePage()
{
    QFETCH(QString, markup);
    QFETCH(QRect, rect);
    RenderPage page(standards + markup);
    page.root()->layout();
    QCOMPARE(page.byId(QStringLiteral("t"))->getRect(), rect);
}

QTEST_MAIN(NodeRectTest)
#include "tst_node_rect.moc"
