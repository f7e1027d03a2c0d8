// Laying a page out again at a new width, with the restyle a resized view's media queries bring,
// must give exactly what a page laid out at that width in its final style from the start gives:
// nothing left behind from the first width, no generated content made twice.

#include "line_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_layer.h"

#include <QPainter>
#include <QtTest>

#include <functional>

using orvel::RenderObject;

namespace {

// Every object's class, place and size, one a line, indented by depth.
QString geometry(const orvel::RenderCanvas* top)
{
    QString out = QStringLiteral("document %1x%2\n").arg(top->documentWidth()).arg(top->documentHeight());
    std::function<void(const RenderObject*, int)> walk = [&](const RenderObject* o, int depth) {
        out += QStringLiteral("%1%2 %3,%4 %5x%6\n")
                   .arg(QString(depth, QLatin1Char(' ')), QLatin1String(o->debugClassName()))
                   .arg(o->xPosition())
                   .arg(o->yPosition())
                   .arg(o->boxWidth())
                   .arg(o->boxHeight());
        for (const RenderObject* c = o->firstChildRenderer(); c; c = c->nextSibling())
            walk(c, depth + 1);
    };
    walk(top, 0);
    return out;
}

// The whole document painted through the root layer, as a host paints it, on white.
QImage painted(const orvel::RenderCanvas* top)
{
    QImage image(top->documentWidth(), top->documentHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    if (orvel::RenderLayer* layer = top->ownLayer())
        layer->paint(&painter, image.rect());
    return image;
}

// What a resized view does: the elements whose media rules changed are restyled (here #s gets
// the style attribute restyle, unless it is empty), then the page is laid out at the new width.
void relayOutAt(RenderPage& page, int width, const QString& restyle)
{
    page.view.width = width;
    if (!restyle.isEmpty()) {
        DOM::ElementImpl* element = page.byId(QStringLiteral("s"));
        QVERIFY(element);
        int code = 0;
        element->setAttribute(DOM::DOMString("style"), DOM::DOMString(restyle), code);
        QCOMPARE(code, 0);
    }
    page.document->updateRendering();
    layOut(page);
}

} // namespace

class WidthRelayoutTest : public QObject {
    Q_OBJECT

private slots:
    void relayoutMatchesFreshLayout_data();
    void relayoutMatchesFreshLayout();
};

void WidthRelayoutTest::relayoutMatchesFreshLayout_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");

    QTest::addColumn<QString>("restyle");

    // The markup's %1 is the style attribute of #s: empty at first, the restyle's when fresh.
    const QString base = QStringLiteral("body { margin: 0; font-size: 10px } .b { display: block } ");
    const QString splitThenBlock = QStringLiteral(
        "<div id=s class=s style='%1'><span>x<div>in</div></span><span class=b>after the split</span></div>");
    const QString positionedAfter = QStringLiteral(".s::after { content: 'E'; position: absolute }");
    QTest::newRow("positioned ::after behind a split inline, then a block")
        << splitThenBlock << base + positionedAfter << 600 << 1024 << QStringLiteral("color: red");
    QTest::newRow("in-flow ::after behind a split inline, then a block")
        << splitThenBlock << base + QStringLiteral(".s::after { content: 'E' }") << 600 << 1024
        << QStringLiteral("color: red");
    QTest::newRow("::after behind a split inline, then text")
        << QStringLiteral("<div id=s class=s style='%1'><span>x<div>in</div></span> and more text</div>")
        << base + positionedAfter << 600 << 1024 << QStringLiteral("color: red");
    QTest::newRow("::before and ::after of a list item, narrowed")
        << QStringLiteral(
               "<ul><li id=s class=s style='%1'><span>x<div>in</div></span><span class=b>tail</span></li></ul>")
        << base + positionedAfter + QStringLiteral(" .s::before { content: 'B'; position: absolute }") << 1024 << 600
        << QStringLiteral("margin-left: 5px");
    QTest::newRow("wrapping text and a float, no restyle")
        << QStringLiteral("<div id=s style='float: left; width: 30%%1'>a float that wraps its words</div>"
                          "<p>some words that wrap at a narrow width and not at a wide one</p>")
        << base << 300 << 900 << QString();
    // A media rule that keeps a block out of the float at a narrow width only: the block splits
    // the inline content around it into anonymous blocks, which must go once it floats again.
    QTest::newRow("block among inline content floats when widened")
        << QStringLiteral("<pre><span id=s class=b style='%1'>toggle</span><code>some code</code></pre>") << base << 600
        << 1024 << QStringLiteral("float: right");
    QTest::newRow("floated block among floats and inline runs floats when widened")
        << QStringLiteral("<div>text<span class=f>f</span><div id=s style='%1'>toggle</div><span class=f>g</span>"
                          "more text<p>a block</p>tail</div>")
        << base + QStringLiteral(".f { float: left; display: block }") << 600 << 1024 << QStringLiteral("float: right");
    QTest::newRow("floated block stops floating when narrowed")
        << QStringLiteral("<pre><span id=s class='b f' style='%1'>toggle</span><code>some code</code></pre>")
        << base + QStringLiteral(".f { float: right }") << 1024 << 600 << QStringLiteral("float: none");
    // A box placed against the right edge of a positioned block moves with the new width and lays
    // its lines out again; the positioned box inside it keeps its size and is not laid out again,
    // so its own lines must survive the outer box's line layout.
    const QString rightEdge = QStringLiteral(".r { position: relative } .a { position: absolute; top: 0; right: 0 } ");
    QTest::newRow("positioned block in a positioned block against the right edge, widened")
        << QStringLiteral("<div class=r id=s style='%1'>x<div class=a><div class=a>#</div></div></div>")
        << base + rightEdge << 600 << 1024 << QString();
    QTest::newRow("positioned block in a positioned block against the right edge, narrowed")
        << QStringLiteral("<div class=r id=s style='%1'>x<div class=a><div class=a>#</div></div></div>")
        << base + rightEdge << 1024 << 600 << QString();
    QTest::newRow("positioned inline made a block in a positioned inline made a block, widened")
        << QStringLiteral("<h2 class=r id=s style='%1'>heading<span class='a b'><a class=a>#</a></span></h2>")
        << base + rightEdge << 638 << 1024 << QString();
}

void WidthRelayoutTest::relayoutMatchesFreshLayout()
{
    QFETCH(QString, markup);
    QFETCH(QString, css);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(QString, restyle);

    RenderPage resized(markup.arg(QString()), css, first);
    layOut(resized);
    relayOutAt(resized, second, restyle);

    RenderPage fresh(markup.arg(restyle), css, second);
    layOut(fresh);
    QCOMPARE(geometry(resized.root()), geometry(fresh.root()));
    // Equal geometry can still hide what only painting shows: lines an object lost without being
    // laid out again.
    QVERIFY(painted(resized.root()) == painted(fresh.root()));
}

QTEST_MAIN(WidthRelayoutTest)
#include "tst_width_relayout.moc"
