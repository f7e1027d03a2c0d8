// Inline flows: the split of an inline around a block into continuations, the style shared by the
// inline parts, the geometry read from the inline's line boxes, and the outline paths around them.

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

// The expected positions in these tests rest on this style: in the test font a character is as
// wide as the font size, so "aaa" takes 30 px, and a line is 10 px high. Without margins the first
// line starts at 0,0. Changing the font size here would shift nearly all the numbers below.
const QString pageCss = QStringLiteral("body { margin: 0; font-size: 10px } p { margin: 0 }");

// Gives null both for an unknown id and for an object that is neither inline nor block, so the
// downcast to RenderFlow is not reached for other kinds of object.
RenderFlow* flowById(const RenderPage& page, const QString& id)
{
    RenderObject* o = page.rendererById(id);
    return o && (o->isInlineObject() || o->isBlockObject()) ? static_cast<RenderFlow*>(o) : nullptr;
}

// The continuation chain from a flow, one class name a part ("~" for anonymous ones, "+" for clones).
QString chainOf(const RenderFlow* flow)
{
    // A null flow gives an empty string, and a flow without a continuation gives just its own
    // name. The walk ends at the first part whose continuation() is null.
    QStringList parts;
    for (const RenderFlow* part = flow; part; part = part->continuation()) {
        // The suffix is cut from the class name because the "~" mark already says that a part is
        // anonymous; an anonymous block thus reads "~RenderBlock".
        QString name = QString::fromLatin1(part->debugClassName()).remove(QStringLiteral(" (anonymous)"));
        if (part->isAnonymous())
            name.prepend(QLatin1Char('~'));
        // This mark is put on after the "~", so a part that is both anonymous and a clone would
        // read "+~" before its name.
        if (part->isContinuationClone())
            name.prepend(QLatin1Char('+'));
        parts << name;
    }
    return parts.join(QLatin1Char('>'));
}

// The outline paths as "x,y x,y ..." (the closing point left out), one "; " between paths.
QString pathsOf(const QList<QVector<QPoint>>& paths)
{
    // An empty list gives an empty string, which is what the rows for an inline without an outline
    // expect.
    QStringList texts;
    for (const QVector<QPoint>& path : paths) {
        QStringList points;
        // Stopping one short leaves out the last point, which in a closed path repeats the first:
        // five stored points print as four.
        for (int i = 0; i + 1 < path.size(); ++i)
            points << QStringLiteral("%1,%2").arg(path[i].x()).arg(path[i].y());
        // The size is tested first, so last() and first() are not called on an empty path. An open
        // path has also lost its last point in the loop above, and this mark appears in its place,
        // so it cannot compare equal to the text of a closed one.
        if (path.size() < 2 || path.last() != path.first())
            points << QStringLiteral("(open)");
        texts << points.join(QLatin1Char(' '));
    }
    return texts.join(QStringLiteral("; "));
}

// Unlike pathsOf(), this prints the last point too, as the paths built point by point in
// appendOutlinePoint() are not closed.
QString pointsOf(const QVector<QPoint>& path)
{
    QStringList points;
    for (const QPoint& p : path)
        points << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
    return points.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs the private slots as tests. A slot with "_data" after a test's name fills the table
// for that test, which then runs once for each row, so the two names must be kept the same.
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
    void outlinePaths_data();
    void outlinePaths();
    void outlineOfAnInlineSplitByABlock();
    void appendOutlinePoint_data();
    void appendOutlinePoint();
    void skipsInFind_data();
    void skipsInFind();
};

void InlineFlowsTest::continuationChains_data()
{
    // The chain starts at the element with the given id, so the same kind of markup can be read
    // from the inner or from the outer level of a nest.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("chain");
    QTest::newRow("one block") << "<div><span id=s>a<p>b</p>c</span></div>"
                               << "s"
                               << "RenderInline>~RenderBlock>+RenderInline";
    QTest::newRow("two blocks") << "<div><span id=s>a<p>b</p>c<p>d</p>e</span></div>"
                                << "s"
                                << "RenderInline>~RenderBlock>+RenderInline>~RenderBlock>+RenderInline";
    // Read from the innermost inline, the chain passes through the anonymous block that holds the
    // p and then reaches the clone holding "c".
    QTest::newRow("inner level of nested inlines") << "<div><b><i id=s>a<p>x</p>c</i>d</b></div>"
                                                   << "s"
                                                   << "RenderInline>~RenderBlock>+RenderInline";
    // The outer inline is split as well, but the block is linked only into the inner level's
    // chain. Code that follows the outer chain therefore gets from part to clone without meeting
    // the block.
    QTest::newRow("outer level points to its own clone") << "<div><b id=s><i>a<p>x</p>c</i>d</b></div>"
                                                         << "s"
                                                         << "RenderInline>+RenderInline";
    QTest::newRow("no block, no chain") << "<div><span id=s>a<b>b</b></span></div>"
                                        << "s"
                                        << "RenderInline";
}

// There is no layOut() here: the chains belong to the render tree and must be in place once the
// page is built.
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
        // The anonymous blocks in the chain are passed over; the comparison is for the inline
        // parts.
        if (part->isInlineObject())
            QCOMPARE(part->node(), flow->node());
    }
}

// Content is appended to the element of an inline that is already split and laid out. It has to
// land after the block, in the last inline part, although the element's own renderer is the first
// part, which holds "a".
void InlineFlowsTest::contentAfterTheSplitGoesToTheClone()
{
    RenderPage page(QStringLiteral("<div id=t><span id=s>a<p>b</p></span></div>"), pageCss);
    layOut(page);
    // Receives the DOM exception code of the calls below; the test judges them by the resulting
    // tree instead.
    int code = 0;
    page.byId(QStringLiteral("s"))->appendChild(new DOM::TextImpl(page.document, DOM::DOMString("c")), code);
    DOM::ElementImpl* p = page.document->createElement(DOM::DOMString(QStringLiteral("p")));
    // The test holds a reference of its own while the new element is handed to the tree, and gives
    // it back only after the append.
    p->ref();
    // A block appended to the clone splits the inline a second time, so the "d" added next must go
    // to yet another inline part and not beside "c".
    page.byId(QStringLiteral("s"))->appendChild(p, code);
    p->deref();
    page.byId(QStringLiteral("s"))->appendChild(new DOM::TextImpl(page.document, DOM::DOMString("d")), code);
    // The tree is compared before updateRendering() is called, so the appends themselves must have
    // built it. The five anonymous blocks hold a, b, c, the empty p and d in turn.
    QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("t"))),
        QStringLiteral("RenderBlock(~RenderBlock(RenderInline(RenderText)),~RenderBlock(RenderBlock(RenderText)),"
                       "~RenderBlock(RenderInline(RenderText)),~RenderBlock(RenderBlock),"
                       "~RenderBlock(RenderInline(RenderText)))"));
    page.document->updateRendering();
    layOut(page);
    // The parts stack: a, b, c, the empty block, d.
    const RenderObject* last = page.rendererById(QStringLiteral("t"))->lastChildRenderer();
    // Three lines of 10 px stand above "d", and the empty p between "c" and "d" adds no height: 10
    // + 10 + 10 + 0 = 30.
    QCOMPARE(last->yPosition(), 30);
}

void InlineFlowsTest::styleReachesInlineParts()
{
    RenderPage page(QStringLiteral("<div><span id=s style='color: red'>a<p>b</p>c</span></div>"), pageCss);
    int code = 0;
    page.byId(QStringLiteral("s"))
        ->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(QStringLiteral("color: lime")), code);
    // The styles are read after this call, which brings them up to date with the changed
    // attribute.
    page.document->updateRendering();
    RenderFlow* span = flowById(page, QStringLiteral("s"));
    RenderFlow* middle = span->continuation();
    RenderFlow* clone = middle->continuation();
    // Qt::green is the full green 00ff00, which CSS calls lime; the CSS colour named green is
    // darker and would not compare equal.
    QCOMPARE(span->style()->color(), QColor(Qt::green));
    QCOMPARE(clone->style()->color(), QColor(Qt::green));
    // The anonymous block between the parts keeps the red it had before the change. A style change
    // on the element goes to its inline parts and passes this block by, which must also stay a
    // block for the split to hold.
    QCOMPARE(middle->style()->color(), QColor(Qt::red));
    QCOMPARE(middle->style()->display(), int(orvel::RenderStyle::Block));
}

void InlineFlowsTest::geometryFromLineBoxes()
{
    // Lines "xx aaa bbb" and "ccc": the span covers 30..100 on the first and 0..30 on the second.
    RenderPage page(QStringLiteral("<div style='width: 100px'>xx <span id=s>aaa bbb ccc</span></div>"), pageCss);
    layOut(page);
    RenderFlow* span = flowById(page, QStringLiteral("s"));
    // Two different boxes show that the span did wrap; on a single line the sizes below would
    // prove nothing about joining boxes.
    QVERIFY(span->firstLineBox() && span->firstLineBox() != span->lastLineBox());
    QCOMPARE(span->firstLineBox()->x(), 30);
    // The width reaches from the leftmost to the rightmost edge of the line boxes, not along one
    // of them: the smallest left is 0, the largest right 100, so 100 - 0 = 100. Two lines of 10 px
    // give the height.
    QCOMPARE(span->boxWidth(), 100);
    QCOMPARE(span->boxHeight(), 20);
    QCOMPARE(span->inlineLeft(), 0);
    QCOMPARE(span->inlineTop(), 0);
    // The offset is taken from the first line box, which starts at 30 after "xx ", while
    // inlineLeft() above gives the leftmost edge of the boxes, 0 from the second line.
    QCOMPARE(span->offsetLeft(), 30);
    QCOMPARE(span->offsetTop(), 0);
}

// Without a layOut() the span has no line boxes, and the geometry must come out as zero instead of
// reading a missing box. The padding shows that it is not counted on its own either, as it would
// make the width 10.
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
    // The new display value takes effect here. The split must follow from this call alone, since
    // the chain and the tree are checked before the next layout, and the result is the same as for
    // an inline that held a block from the start.
    page.document->updateRendering();
    QCOMPARE(chainOf(flowById(page, QStringLiteral("s"))), QStringLiteral("RenderInline>~RenderBlock>+RenderInline"));
    QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("t"))),
        QStringLiteral("RenderBlock(~RenderBlock(RenderInline(RenderText)),~RenderBlock(RenderBlock(RenderText)),"
                       "~RenderBlock(RenderInline(RenderText)))"));
    layOut(page);
    // The containing block of the em is the anonymous block made by the split. It lies at 10,
    // right below the one line of "a".
    QCOMPARE(page.rendererById(QStringLiteral("e"))->containingBlock()->yPosition(), 10);
}

void InlineFlowsTest::absoluteBoxInARelativeInline_data()
{
    QTest::addColumn<QString>("offsets");
    QTest::addColumn<int>("x"); // of the box's layer in the inline's layer
    QTest::addColumn<int>("y");
    // The inline's first line box starts at 50 on the first line.
    QTest::newRow("left and top from the line box") << "left: 5px; top: 3px" << 55 << 3;
    // Without a left offset the box goes to the start of the inline's line box at 50, not to 70
    // where "aa" ends. The top offset still counts from the top of that line box.
    QTest::newRow("static horizontally, block display") << "top: 3px" << 50 << 3;
}

// The expected x includes the 50 px of "xxxx " before the inline: with left at 5 the layer lies at
// 50 + 5 = 55, so the value is not measured from the inline's own line box.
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
    // The position is kept by the layer of the absolute box, so the layer must exist before its
    // coordinates are read.
    const orvel::RenderLayer* layer = page.rendererById(QStringLiteral("a"))->ownLayer();
    QVERIFY(layer);
    QCOMPARE(layer->x(), x);
    QCOMPARE(layer->y(), y);
}

void InlineFlowsTest::outlinePaths_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("paths");

    const QString outline = QStringLiteral("outline: 1px solid red");
    // Lines "aa bbb", "cccccc", "dd" in a 60 px block: the span covers 30..60, 0..60 and 0..20
    // (0..60, 0..60 and 40..60 right to left), on lines 10 px high.
    const QString threeLines = QStringLiteral("<div style='width: 60px; direction: %1'>aa <span id=s style='%2'>"
                                              "bbb cccccc dd</span></div>");
    // A path starts at the top left corner of the first line and runs clockwise: along the top,
    // down the right side, back along the bottom and up the left side.
    QTest::newRow("one line") << "<div style='width: 100px'>aa<span id=s style='" + outline + "'>bbb</span></div>"
                              << "20,0 50,0 50,10 20,10";
    // Going down, the right side stays at 60 for two lines, then steps in to 20 at the top of the
    // short last line. Going up, the left side stays at 0 until y 10 and steps in to 30, where the
    // first line's piece starts.
    QTest::newRow("three overlapping lines, one path")
        << threeLines.arg(QStringLiteral("ltr"), outline) << "30,0 60,0 60,20 20,20 20,30 0,30 0,10 30,10";
    // The Latin words keep their order inside the right to left block, so "aa" still stands left
    // of "bbb" and the first piece starts at 30. The short last line moves to the right edge,
    // which makes the right side straight and puts both steps, at y 20 and y 10, on the left.
    QTest::newRow("three lines right to left")
        << threeLines.arg(QStringLiteral("rtl"), outline) << "30,0 60,0 60,30 40,30 40,20 0,20 0,10 30,10";
    // The offset moves every side out by 2; where a line reaches further left going up, the step
    // out is made 2 below the longer line, not 2 above it.
    QTest::newRow("outline offset") << threeLines.arg(QStringLiteral("ltr"), outline + "; outline-offset: 2px")
                                    << "28,-2 62,-2 62,22 22,22 22,32 -2,32 -2,8 28,8";
    // Both steps on the left lie outside the long second line, which covers 10 to 20: one at 20 +
    // 2 = 22, the other at 10 - 2 = 8. The short lines start at 40 - 2 = 38 and 30 - 2 = 28.
    QTest::newRow("outline offset right to left") << threeLines.arg(QStringLiteral("rtl"),
        outline + "; outline-offset: 2px") << "28,-2 62,-2 62,32 38,32 38,22 -2,22 -2,8 28,8";
    // "aaaa b" and "ccc": the span's pieces at 50..60 and 0..30 do not meet.
    QTest::newRow("lines that do not overlap, two paths")
        << "<div style='width: 60px'>aaaa <span id=s style='" + outline + "'>b ccc</span></div>"
        << "50,0 60,0 60,10 50,10; 0,10 30,10 30,20 0,20";
    // The 20 px child sits on the baseline at 16: it covers 0..20 and the span 8..18.
    QTest::newRow("a taller child sticking out above and below")
        << "<div>xx <span id=s style='" + outline + "'>a<span style='font-size: 20px'>b</span>c</span></div>"
        << "30,8 40,8 40,0 60,0 60,8 70,8 70,18 60,18 60,20 40,20 40,18 30,18";
    // The first point is then in the middle of the left side: drawing starts at the next corner.
    QTest::newRow("a taller child flush with the start")
        << "<div><span id=s style='" + outline + "'><span style='font-size: 20px'>b</span>c</span></div>"
        << "0,0 20,0 20,8 30,8 30,18 20,18 20,20 0,20";
    // Here a width is set but the style is none, and in the next row the style is solid but the
    // width 0. Either one is enough for the list of paths to be empty.
    QTest::newRow("no outline style") << "<div><span id=s style='outline: 1px none red'>a</span></div>"
                                      << "";
    QTest::newRow("zero width") << "<div><span id=s style='outline: 0 solid red'>a</span></div>"
                                << "";
}

void InlineFlowsTest::outlinePaths()
{
    QFETCH(QString, markup);
    QFETCH(QString, paths);
    RenderPage page(markup, pageCss);
    // The paths are made from the positions of the line boxes, so the layout has to come first.
    layOut(page);
    auto* span = static_cast<RenderInline*>(flowById(page, QStringLiteral("s")));
    QCOMPARE(pathsOf(span->outlinePaths()), paths);
}

void InlineFlowsTest::outlineOfAnInlineSplitByABlock()
{
    RenderPage page(
        QStringLiteral("<div><span id=s style='outline: 1px solid red'>aa<p>b</p>ccc</span></div>"), pageCss);
    layOut(page);
    auto* span = static_cast<RenderInline*>(flowById(page, QStringLiteral("s")));
    // The first step leads to the anonymous block around the p, the second to the inline part that
    // holds "ccc".
    auto* clone = static_cast<RenderInline*>(span->continuation()->continuation());
    QVERIFY(clone && clone->isContinuationClone() && clone->firstLineBox());
    // The element's first part goes round its own line; the clone after the block draws nothing.
    QCOMPARE(pathsOf(span->outlinePaths()), QStringLiteral("0,0 20,0 20,10 0,10"));
    // The clone has a line box of its own, as checked above, so the empty result comes from its
    // being a clone and not from a lack of boxes.
    QCOMPARE(pathsOf(clone->outlinePaths()), QString());
}

void InlineFlowsTest::appendOutlinePoint_data()
{
    QTest::addColumn<QVector<QPoint>>("points");
    QTest::addColumn<QString>("path");

    // The middle point is kept because the direction changes there; in the rows below, points that
    // add no corner disappear as the path is built.
    QTest::newRow("a corner stays") << QVector<QPoint> {{0, 0}, {10, 0}, {10, 5}} << "0,0 10,0 10,5";
    QTest::newRow("a repeat is dropped") << QVector<QPoint> {{0, 0}, {10, 0}, {10, 0}} << "0,0 10,0";
    QTest::newRow("a straight run keeps its ends") << QVector<QPoint> {{0, 0}, {0, 5}, {0, 10}} << "0,0 0,10";
    // Three points on one straight line lose the middle one even when the third turns back, so the
    // path ends at 4 and no spur out to 10 remains.
    QTest::newRow("turning back short of the start") << QVector<QPoint> {{0, 0}, {10, 0}, {4, 0}} << "0,0 4,0";
    QTest::newRow("turning back past the start") << QVector<QPoint> {{5, 0}, {10, 0}, {0, 0}} << "5,0 0,0";
    // Two rules act in turn: 0,8 goes because the three points lie on one line, and the returning
    // 0,0 then repeats the point before it and is dropped too, leaving a single point.
    QTest::newRow("back to the point before") << QVector<QPoint> {{0, 0}, {0, 8}, {0, 0}} << "0,0";
}

void InlineFlowsTest::appendOutlinePoint()
{
    QFETCH(QVector<QPoint>, points);
    QFETCH(QString, path);
    // The path starts out empty, so the first point of each row also tests adding to a path with
    // nothing to compare against.
    QVector<QPoint> built;
    for (const QPoint& p : points)
        RenderInline::appendOutlinePoint(built, p);
    QCOMPARE(pointsOf(built), path);
}

void InlineFlowsTest::skipsInFind_data()
{
    // The object: an element id, "+" after it for the clone that continues a split inline.
    QTest::addColumn<QString>("object");
    QTest::addColumn<bool>("skipped");
    QTest::newRow("first part of a split inline") << "s" << false;
    // The clone stands for the same element as the first part, which is not skipped.
    QTest::newRow("continuation after the block") << "s+" << true;
    QTest::newRow("block inside the inline") << "p" << false;
    QTest::newRow("inline that is not split") << "u" << false;
    QTest::newRow("visible form control") << "v" << false;
    QTest::newRow("hidden form control") << "h" << true;
    // This control sets no visibility itself and inherits the hidden value from the span around
    // it, so the computed style has to decide and not the element's own attribute.
    QTest::newRow("control hidden with its parent") << "hh" << true;
    QTest::newRow("text block") << "b" << false;
}

void InlineFlowsTest::skipsInFind()
{
    QFETCH(QString, object);
    QFETCH(bool, skipped);
    RenderPage page(QStringLiteral("<div><span id=s>a<p id=p>b</p>c</span><span id=u>d</span><input id=v>"
                                   "<input id=h style='visibility: hidden'><span style='visibility: hidden'>"
                                   "<input id=hh></span><p id=b>x</p></div>"),
        pageCss);
    layOut(page);
    const bool clone = object.endsWith(QLatin1Char('+'));
    // The id is looked up without its "+" mark, as the clone has no id of its own and is reached
    // through the first part.
    RenderObject* o = page.rendererById(clone ? object.chopped(1) : object);
    QVERIFY(o);
    if (clone) {
        // One step to the anonymous block around the p, one more to the clone; the check after it
        // guards against a chain of another shape.
        o = static_cast<RenderFlow*>(o)->continuation()->continuation();
        QVERIFY(o && o->isContinuationClone());
    }
    QCOMPARE(o->skipsInFind(), skipped);
}

QTEST_MAIN(InlineFlowsTest)
#include "tst_inline_flows.moc"
