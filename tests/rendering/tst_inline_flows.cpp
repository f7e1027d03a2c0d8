// Inline flows: the split of an inline around a block into continuations, the style shared by the
// inline parts, and the geometry read from the inline's line boxes.

#include "line_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/render_inline.h"
#include "rendering/render_layer.h"

#include <QtTest>

using orvel::RenderFlow;
using orvel::RenderInline;
using orvel::RenderObject;

namespace {

const QString pageCss = QStringLiteral("body { margin: 0; font-size: 10px } p { margin: 0 }");

RenderFlow* flowById(const RenderPage& page, const QString& id)
{
    RenderObject* o = page.rendererById(id);
    return o && (o->isInlineObject() || o->isBlockObject()) ? static_cast<RenderFlow*>(o) : nullptr;
}

// The continuation chain from a flow, one class name a part ("~" for anonymous ones, "+" for clones).
QString chainOf(const RenderFlow* flow)
{
    QStringList parts;
    for (const RenderFlow* part = flow; part; part = part->continuation()) {
        QString name = QString::fromLatin1(part->debugClassName()).remove(QStringLiteral(" (anonymous)"));
        if (part->isAnonymous())
            name.prepend(QLatin1Char('~'));
        if (part->isContinuationClone())
            name.prepend(QLatin1Char('+'));
        parts << name;
    }
    return parts.join(QLatin1Char('>'));
}

} // namespace

class InlineFlowsTest : public QObject {
    Q_OBJECT

private slots:
    void continuationChains_data();
    void continuationChains();
    void contentAfterTheSplitGoesToTheClone();
    void styleReachesInlineParts();
    void geometryFromLineBoxes();
    void withoutLineBoxes();
    void blockBecomingBlockLevelInsideAnInline();
    void absoluteBoxInARelativeInline_data();
    void absoluteBoxInARelativeInline();
};

void InlineFlowsTest::continuationChains_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("chain");
    QTest::newRow("one block") << "<div><span id=s>a<p>b</p>c</span></div>"
                               << "s"
                               << "RenderInline>~RenderBlock>+RenderInline";
    QTest::newRow("two blocks") << "<div><span id=s>a<p>b</p>c<p>d</p>e</span></div>"
                                << "s"
                                << "RenderInline>~RenderBlock>+RenderInline>~RenderBlock>+RenderInline";
    QTest::newRow("inner level of nested inlines") << "<div><b><i id=s>a<p>x</p>c</i>d</b></div>"
                                                   << "s"
                                                   << "RenderInline>~RenderBlock>+RenderInline";
    QTest::newRow("outer level points to its own clone") << "<div><b id=s><i>a<p>x</p>c</i>d</b></div>"
                                                         << "s"
                                                         << "RenderInline>+RenderInline";
    QTest::newRow("no block, no chain") << "<div><span id=s>a<b>b</b></span></div>"
                                        << "s"
                                        << "RenderInline";
}

void InlineFlowsTest::continuationChains()
{
    QFETCH(QString, markup);
    QFETCH(QString, id);
    QFETCH(QString, chain);
    RenderPage page(markup, pageCss);
    RenderFlow* flow = flowById(page, id);
    QCOMPARE(chainOf(flow), chain);
    // Every clone stands for the same element.
    for (RenderFlow* part = flow->continuation(); part; part = part->continuation()) {
        if (part->isInlineObject())
            QCOMPARE(part->node(), flow->node());
    }
}

void InlineFlowsTest::contentAfterTheSplitGoesToTheClone()
{
    RenderPage page(QStringLiteral("<div id=t><span id=s>a<p>b</p></span></div>"), pageCss);
    layOut(page);
    int code = 0;
    page.byId(QStringLiteral("s"))->appendChild(new DOM::TextImpl(page.document, DOM::DOMString("c")), code);
    DOM::ElementImpl* p = page.document->createElement(DOM::DOMString(QStringLiteral("p")));
    p->ref();
    page.byId(QStringLiteral("s"))->appendChild(p, code);
    p->deref();
    page.byId(QStringLiteral("s"))->appendChild(new DOM::TextImpl(page.document, DOM::DOMString("d")), code);
    QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("t"))),
        QStringLiteral("RenderBlock(~RenderBlock(RenderInline(RenderText)),~RenderBlock(RenderBlock(RenderText)),"
                       "~RenderBlock(RenderInline(RenderText)),~RenderBlock(RenderBlock),"
                       "~RenderBlock(RenderInline(RenderText)))"));
    page.document->updateRendering();
    layOut(page);
    // The parts stack: a, b, c, the empty block, d.
    const RenderObject* last = page.rendererById(QStringLiteral("t"))->lastChildRenderer();
    QCOMPARE(last->yPosition(), 30);
}

void InlineFlowsTest::styleReachesInlineParts()
{
    RenderPage page(QStringLiteral("<div><span id=s style='color: red'>a<p>b</p>c</span></div>"), pageCss);
    int code = 0;
    page.byId(QStringLiteral("s"))
        ->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(QStringLiteral("color: lime")), code);
    page.document->updateRendering();
    RenderFlow* span = flowById(page, QStringLiteral("s"));
    RenderFlow* middle = span->continuation();
    RenderFlow* clone = middle->continuation();
    QCOMPARE(span->style()->color(), QColor(Qt::green));
    QCOMPARE(clone->style()->color(), QColor(Qt::green));
    QCOMPARE(middle->style()->color(), QColor(Qt::red));
    QCOMPARE(middle->style()->display(), int(orvel::RenderStyle::Block));
}

void InlineFlowsTest::geometryFromLineBoxes()
{
    // Lines "xx aaa bbb" and "ccc": the span covers 30..100 on the first and 0..30 on the second.
    RenderPage page(QStringLiteral("<div style='width: 100px'>xx <span id=s>aaa bbb ccc</span></div>"), pageCss);
    layOut(page);
    RenderFlow* span = flowById(page, QStringLiteral("s"));
    QVERIFY(span->firstLineBox() && span->firstLineBox() != span->lastLineBox());
    QCOMPARE(span->firstLineBox()->x(), 30);
    QCOMPARE(span->boxWidth(), 100);
    QCOMPARE(span->boxHeight(), 20);
    QCOMPARE(span->inlineLeft(), 0);
    QCOMPARE(span->inlineTop(), 0);
    QCOMPARE(span->offsetLeft(), 30);
    QCOMPARE(span->offsetTop(), 0);
}

void InlineFlowsTest::withoutLineBoxes()
{
    RenderPage page(QStringLiteral("<div><span id=s style='padding: 5px'>aaa</span></div>"), pageCss);
    RenderFlow* span = flowById(page, QStringLiteral("s"));
    QVERIFY(!span->firstLineBox());
    QCOMPARE(span->boxWidth(), 0);
    QCOMPARE(span->boxHeight(), 0);
    QCOMPARE(span->inlineLeft(), 0);
    QCOMPARE(span->inlineTop(), 0);
}

void InlineFlowsTest::blockBecomingBlockLevelInsideAnInline()
{
    RenderPage page(QStringLiteral("<div id=t><span id=s>a<em id=e>b</em>c</span></div>"), pageCss);
    layOut(page);
    int code = 0;
    page.byId(QStringLiteral("e"))
        ->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(QStringLiteral("display: block")), code);
    page.document->updateRendering();
    QCOMPARE(chainOf(flowById(page, QStringLiteral("s"))), QStringLiteral("RenderInline>~RenderBlock>+RenderInline"));
    QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("t"))),
        QStringLiteral("RenderBlock(~RenderBlock(RenderInline(RenderText)),~RenderBlock(RenderBlock(RenderText)),"
                       "~RenderBlock(RenderInline(RenderText)))"));
    layOut(page);
    QCOMPARE(page.rendererById(QStringLiteral("e"))->containingBlock()->yPosition(), 10);
}

void InlineFlowsTest::absoluteBoxInARelativeInline_data()
{
    QTest::addColumn<QString>("offsets");
    QTest::addColumn<int>("x"); // of the box's layer in the inline's layer
    QTest::addColumn<int>("y");
    // The inline's first line box starts at 50 on the first line.
    QTest::newRow("left and top from the line box") << "left: 5px; top: 3px" << 55 << 3;
    QTest::newRow("static horizontally, block display") << "top: 3px" << 50 << 3;
}

void InlineFlowsTest::absoluteBoxInARelativeInline()
{
    QFETCH(QString, offsets);
    QFETCH(int, x);
    QFETCH(int, y);
    RenderPage page(QStringLiteral("<div style='width: 300px'>xxxx <span id=s style='position: relative'>aa"
                                   "<div id=a style='position: absolute; %1; width: 10px; height: 10px'></div>"
                                   "</span></div>")
                        .arg(offsets),
        pageCss);
    layOut(page);
    const orvel::RenderLayer* layer = page.rendererById(QStringLiteral("a"))->ownLayer();
    QVERIFY(layer);
    QCOMPARE(layer->x(), x);
    QCOMPARE(layer->y(), y);
}

QTEST_MAIN(InlineFlowsTest)
#include "tst_inline_flows.moc"
