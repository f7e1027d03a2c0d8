/*
 * Builds small pages from markup, runs the size and position computations of single render boxes,
 * and compares the results with numbers worked out by hand. Most tests skip full layout: they find
 * a box by id, feed it what layout would have supplied (intrinsic widths, content height, static
 * position), compute its ancestors from the root down and read the box back. Tests that need
 * lines, offsets or painted extents lay out the whole page first. Every test function creates its
 * own RenderPage, so nothing carries over from one test or data row to the next.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "rendering/inline_box.h"
#include "rendering/render_block.h"
#include "rendering/render_box.h"
#include "rendering/render_flow.h"

#include <QtTest>

using orvel::RenderBox;
using orvel::RenderObject;
using orvel::RenderStyle;

namespace {

// Answers null both for an unknown id and for an object that is not a box, so callers check a
// single pointer before using it. The isBoxObject() check has to come before the static_cast,
// which does no checking at run time.
RenderBox* boxById(const RenderPage& page, const QString& id)
{
    RenderObject* object = page.rendererById(id);
    return object && object->isBoxObject() ? static_cast<RenderBox*>(object) : nullptr;
}

// Widths and vertical margins from the root object down to the box, as layout computes them
// before it lays out children; the containers' heights come from their styles.
void computeDownTo(RenderObject* target)
{
    // Walking up through parent() and prepending puts the root first and the target last. The
    // order matters: a percentage or auto width is worked out from the container's width, which
    // must already be final.
    QList<RenderObject*> chain;
    for (RenderObject* o = target; o; o = o->parent())
        chain.prepend(o);
    for (RenderObject* o : chain) {
        o->computeWidth();
        // The target's own height is left open on purpose. Callers that test heights first put a
        // content height in with assignHeight() and then call computeHeight() themselves; the
        // ancestors get their heights here so that percentages have something to resolve against.
        if (o != target)
            o->computeHeight();
        else
            o->resolveVerticalMargins();
    }
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls name_data() before
// name() to fill its table. The pairing goes by name alone, so a test and its data function must
// be renamed together.
class BoxModelTest : public QObject {
    Q_OBJECT

private slots:
    void widths_data();
    void widths();
    void shrinkToFit_data();
    void shrinkToFit();
    void replacedWidths_data();
    void replacedWidths();
    void cellMarginsMeanNone();
    void percentageHeights_data();
    void percentageHeights();
    void minMaxHeights();
    void outOfFlowHorizontal_data();
    void outOfFlowHorizontal();
    void outOfFlowVertical_data();
    void outOfFlowVertical();
    void outOfFlowReplaced_data();
    void outOfFlowReplaced();
    void relativeShift_data();
    void relativeShift();
    void offsetsCountTheRelativeShift_data();
    void offsetsCountTheRelativeShift();
    void positionFlags_data();
    void positionFlags();
    void bodyOverflowBelongsToTheViewport_data();
    void bodyOverflowBelongsToTheViewport();
    void boxesAreReplacedWhenTheyStopFloating_data();
    void boxesAreReplacedWhenTheyStopFloating();
    void clipRectangles();
    void locateAndRepaint();
    void placeholderBox();
    void placeholderLeavesTheLineWithItsBox();
    void outlineExtentOnlyGrows();
    void caretInsideAnEmptyBox_data();
    void caretInsideAnEmptyBox();
};

// A box #t in a container #c; the container's width and direction come with the row.
void BoxModelTest::widths_data()
{
    // The columns are fetched by name and type in widths(), so a changed name or type here has to
    // be changed there too. The expected width is that of the border box.
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("marginLeft");
    QTest::addColumn<int>("marginRight");
    // The auto width is what the margins leave over: 600 - 10 - 20 = 570.
    QTest::newRow("auto fills between margins") << "width: 600px"
                                                << "margin-left: 10px; margin-right: 20px" << 570 << 10 << 20;
    // The fixed width and the right margin come off first: 600 - 300 - 20 = 280 for the auto side.
    QTest::newRow("auto left margin takes the rest")
        << "width: 600px"
        << "width: 300px; margin-left: auto; margin-right: 20px" << 300 << 280 << 20;
    QTest::newRow("both auto centre") << "width: 600px"
                                      << "width: 300px; margin: 0 auto" << 300 << 150 << 150;
    // One pixel is left over. Integer halving gives the left margin 1 / 2 = 0, and the right
    // margin takes the remainder, 1, so that margins and width still add up to the container's
    // 301.
    QTest::newRow("both auto, odd rest truncates") << "width: 301px"
                                                   << "width: 300px; margin: 0 auto" << 300 << 0 << 1;
    // The missing 100 px show up as a negative margin on the end side: the right margin in
    // left-to-right text, the left one in the right-to-left row below.
    QTest::newRow("too wide, left-to-right") << "width: 600px"
                                             << "width: 700px" << 700 << 0 << -100;
    QTest::newRow("too wide, right-to-left") << "width: 600px; direction: rtl"
                                             << "width: 700px" << 700 << -100 << 0;
    // The auto width of 600 is cut to 200 by max-width and then raised to 300 by min-width, so the
    // minimum has to be applied last. The auto right margin takes the other 300.
    QTest::newRow("min-width beats max-width")
        << "width: 600px"
        << "max-width: 200px; min-width: 300px; margin-right: auto" << 300 << 0 << 300;
    QTest::newRow("max-width caps") << "width: 600px"
                                    << "max-width: 200px" << 200 << 0 << 400;
    // Half of 400 is 200, to which content-box sizing adds 2 × 10 of padding: 220, leaving 180 on
    // the right. The border-box row below keeps the 200 as the whole box.
    QTest::newRow("content-box adds paddings")
        << "width: 400px"
        << "width: 50%; padding: 0 10px; box-sizing: content-box" << 220 << 0 << 180;
    QTest::newRow("border-box keeps the width")
        << "width: 400px"
        << "width: 50%; padding: 0 10px; box-sizing: border-box" << 200 << 0 << 200;
    // The margins of 10 px do not stop the centring. Both sides come out as (600 - 200) / 2 = 200.
    QTest::newRow("-orvel-center centres set margins") << "width: 600px; text-align: -orvel-center"
                                                       << "width: 200px; margin: 0 10px" << 200 << 200 << 200;
    // 40000 is above 32767, the largest signed 16-bit value, and the right margin of -39400 is
    // below the smallest, so both width and margin need a wider type.
    QTest::newRow("wider than 16 bits keeps its width") << "width: 600px"
                                                        << "width: 40000px" << 40000 << 0 << 600 - 40000;
}

void BoxModelTest::widths()
{
    QFETCH(QString, container);
    QFETCH(QString, box);
    QFETCH(int, width);
    QFETCH(int, marginLeft);
    QFETCH(int, marginRight);
    // The two-argument form of arg() fills both places in one pass, so a percent sign inside a
    // style is not taken for another place marker.
    RenderPage page(QStringLiteral("<div id=c style='%1'><div id=t style='%2'></div></div>").arg(container, box));
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(t);
    computeDownTo(t);
    QCOMPARE(t->boxWidth(), width);
    QCOMPARE(t->marginLeft(), marginLeft);
    QCOMPARE(t->marginRight(), marginRight);
}

// Intrinsic widths come from text measuring; the rows set them.
void BoxModelTest::shrinkToFit_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("containerWidth");
    QTest::addColumn<int>("width");
    // The three float rows follow min(max(minimum, available), preferred) with 50 as minimum and
    // 120 as preferred width: 600 available gives 120, 100 gives 100, and 30 gives 50, wider than
    // the container.
    QTest::newRow("float takes its preferred width") << "float: left" << 600 << 120;
    QTest::newRow("float in a narrow container fills it") << "float: left" << 100 << 100;
    QTest::newRow("float never below its minimum") << "float: left" << 30 << 50;
    QTest::newRow("inline-block") << "display: inline-block" << 600 << 120;
    // A block in normal flow ignores the intrinsic widths and takes the full 600.
    QTest::newRow("an ordinary block fills") << "" << 600 << 600;
}

void BoxModelTest::shrinkToFit()
{
    QFETCH(QString, box);
    QFETCH(int, containerWidth);
    QFETCH(int, width);
    RenderPage page(
        QStringLiteral("<div id=c style='width: %1px'><div id=t style='%2'></div></div>").arg(containerWidth).arg(box));
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(t);
    // Must come before computeDownTo(), which reads these widths. The div is empty and would have
    // no text to take them from.
    t->setIntrinsicWidths(50, 120);
    computeDownTo(t);
    QCOMPARE(t->boxWidth(), width);
}

void BoxModelTest::replacedWidths_data()
{
    QTest::addColumn<QString>("container");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("width");
    // Half of zero would make the box vanish; with a container of width 0 the percentage is
    // treated as unusable and the intrinsic 300 stands.
    QTest::newRow("percentage of a zero-width container uses the intrinsic width") << "width: 0"
                                                                                   << "width: 50%" << 300;
    QTest::newRow("percentage of the container") << "width: 400px"
                                                 << "width: 50%" << 200;
    // The fixed width is that of the content, so the paddings come on top: 100 + 2 × 5 = 110.
    QTest::newRow("fixed with paddings") << "width: 400px"
                                         << "width: 100px; padding: 0 5px" << 110;
    QTest::newRow("max-width below the intrinsic width") << "width: 400px"
                                                         << "max-width: 120px" << 120;
    QTest::newRow("block-level image centres with auto margins")
        << "width: 400px"
        << "display: block; width: 100px; margin: 0 auto" << 100;
}

void BoxModelTest::replacedWidths()
{
    QFETCH(QString, container);
    QFETCH(QString, image);
    QFETCH(int, width);
    // A canvas is a replaced box of the default intrinsic size, 300 x 150, sized by the generic rules (an image
    // is 0 x 0 until its data arrives).
    RenderPage page(
        QStringLiteral("<div id=c style='%1'><canvas id=t style='%2'></canvas></div>").arg(container, image));
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(t);
    QVERIFY(t->isReplacedObject());
    computeDownTo(t);
    QCOMPARE(t->boxWidth(), width);
    // This extra check hangs on the row's name: only the row starting with "block-level" centres
    // its box, with (400 - 100) / 2 = 150 on the left. Renaming that row would silently drop the
    // check.
    if (QByteArray(QTest::currentDataTag()).startsWith("block-level"))
        QCOMPARE(t->marginLeft(), 150);
    // No row sets a height, so the intrinsic 150 is expected throughout, even where the width was
    // changed: the height does not follow the width in proportion.
    t->computeHeight();
    QCOMPARE(t->boxHeight(), 150);
}

void BoxModelTest::cellMarginsMeanNone()
{
    RenderPage page(QStringLiteral("<table><tr><td id=t style='margin: 10px'>x</td></tr></table>"));
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(t && t->isTableCellObject());
    // Called directly instead of through computeDownTo(), since the vertical margins are the only
    // thing looked at here. The 10 px of the style must not come through.
    t->resolveVerticalMargins();
    QCOMPARE(t->marginTop(), -16384);
    QCOMPARE(t->marginBottom(), -16384);
    // A cell never floats (the cascade turns a floating cell into a block; a style set directly
    // keeps it a cell).
    auto* floating = new orvel::RenderStyle(*t->style());
    floating->setFloating(orvel::RenderStyle::FloatLeft);
    t->setStyle(floating);
    QVERIFY(!t->flag(RenderObject::IsFloatingBox));
    // Table layout sets a cell's height; the box leaves it alone.
    t->assignHeight(33);
    t->computeHeight();
    QCOMPARE(t->boxHeight(), 33);
}

// The viewport is 600 px high; the default sheet gives the body 10 px margins.
void BoxModelTest::percentageHeights_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("height");
    // Neither the body nor the root element has a height of its own here. In quirks mode the
    // percentage still resolves, against the viewport less the body's margins: 600 - 2 × 10 = 580,
    // and half of that, 290, in the next row.
    QTest::newRow("quirks: the body passes the viewport down")
        << "<body><div id=t style='height: 100%'></div></body>" << 600 - 20;
    QTest::newRow("quirks: half of it") << "<body><div id=t style='height: 50%'></div></body>" << (600 - 20) / 2;
    // With the doctype the auto height of the body offers no base for a percentage, so the box
    // keeps the 37 that percentageHeights() assigns as its content height.
    QTest::newRow("standards: a percentage of an auto height keeps the content height")
        << "<!DOCTYPE html><body><div id=t style='height: 100%'></div></body>" << 37;
    QTest::newRow("standards: a fixed container resolves")
        << "<!DOCTYPE html><body><div style='height: 200px'><div id=t style='height: 25%'></div></div></body>" << 50;
    // The container's 200 include its paddings, so a percentage inside it counts from 200 - 2 × 10
    // = 180, and half of that is 90.
    QTest::newRow("border-box container converts")
        << "<!DOCTYPE html><body><div style='height: 200px; padding: 10px; box-sizing: border-box'>"
           "<div id=t style='height: 50%'></div></div></body>"
        << 90;
    // Half of 200 is 100, and the box's own paddings add 2 × 5 to make 110.
    QTest::newRow("content-box sizing adds paddings")
        << "<!DOCTYPE html><body><div style='height: 200px'><div id=t style='height: 50%; padding: 5px'></div></div>"
           "</body>"
        << 110;
}

void BoxModelTest::percentageHeights()
{
    QFETCH(QString, markup);
    QFETCH(int, height);
    RenderPage page(markup);
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(t);
    computeDownTo(t);
    // Has to stand between the two computations: computeHeight() either keeps this value, for an
    // auto height, or overrides it.
    t->assignHeight(37); // what layout of the (absent) children would have given
    t->computeHeight();
    QCOMPARE(t->boxHeight(), height);
}

void BoxModelTest::minMaxHeights()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html><div id=a style='min-height: 50px; max-height: 20px'></div>"
                                   "<div id=b style='max-height: 20px'></div>"
                                   "<div id=c style='height: 10px; min-height: 30px; padding-top: 4px'></div>"));
    RenderBox* a = boxById(page, QStringLiteral("a"));
    RenderBox* b = boxById(page, QStringLiteral("b"));
    RenderBox* c = boxById(page, QStringLiteral("c"));
    QVERIFY(a && b && c);
    // Each box starts from a content height of 40, which lies above or below the limits depending
    // on the box, so a limit that is not applied shows as a wrong number.
    for (RenderBox* box : {a, b, c}) {
        computeDownTo(box);
        box->assignHeight(40);
        box->computeHeight();
    }
    // The 40 is first cut to 20 by max-height and then raised to 50 by min-height.
    QCOMPARE(a->boxHeight(), 50); // min-height wins
    QCOMPARE(b->boxHeight(), 20);
    // The set height of 10 replaces the content's 40, min-height raises it to 30, and the top
    // padding adds 4.
    QCOMPARE(c->boxHeight(), 34);
}

// The container #c is positioned with a 300 px wide, 210 px high padding box (290 + 2 × 5 and
// 200 + 2 × 5); the row styles the absolutely positioned #t.
void BoxModelTest::outOfFlowHorizontal_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("staticLeft");
    QTest::addColumn<int>("width"); // boxWidth
    QTest::addColumn<int>("marginLeft");
    QTest::addColumn<int>("marginRight");
    QTest::addColumn<int>("x");
    // The box fills what the offsets leave: 300 - 10 - 10 = 280. That is the border box, with its
    // 2 × 5 of padding inside.
    QTest::newRow("left and right set, width auto")
        << "ltr"
        << "left: 10px; right: 10px; padding: 0 5px" << 0 << 280 << 0 << 0 << 10;
    // The free space is 300 - 260 = 40, so each margin gets 20. The x position includes the left
    // margin: 0 + 20.
    QTest::newRow("auto margins share 40 px")
        << "ltr"
        << "left: 0; right: 0; width: 260px; margin: 0 auto" << 0 << 260 << 20 << 20 << 20;
    // With 300 - 340 = -40 to share, the auto margins do not centre. The start side stays at 0 and
    // the end side takes all of it, so the box keeps its start edge in place; the right-to-left
    // row mirrors this and moves x to -40.
    QTest::newRow("negative free space, left-to-right")
        << "ltr"
        << "left: 0; right: 0; width: 340px; margin: 0 auto" << 0 << 340 << 0 << -40 << 0;
    QTest::newRow("negative free space, right-to-left")
        << "rtl"
        << "left: 0; right: 0; width: 340px; margin: 0 auto" << 0 << 340 << -40 << 0 << -40;
    QTest::newRow("over-constrained, left-to-right: right gives way")
        << "ltr"
        << "left: 10px; right: 20px; width: 100px" << 0 << 100 << 0 << 0 << 10;
    // The right offset is the one honoured in right-to-left text: 300 - 20 - 100 = 180. In the row
    // above, left is honoured and x is simply 10.
    QTest::newRow("over-constrained, right-to-left: left gives way")
        << "rtl"
        << "left: 10px; right: 20px; width: 100px" << 0 << 100 << 0 << 0 << 180;
    // With neither left nor right set, x is the static left of 25. The 275 px to the right of it
    // are more than the preferred 120, so the box takes its preferred width.
    QTest::newRow("shrink to fit at the static position") << "ltr"
                                                          << "" << 25 << 120 << 0 << 0 << 25;
    // Only 300 - 260 = 40 px remain, less than the minimum of 50, so the box is 50 wide and sticks
    // out of the container.
    QTest::newRow("shrink to fit in little space") << "ltr"
                                                   << "left: 260px" << 0 << 50 << 0 << 0 << 260;
    // The width has to be known before x: 290 px are available, the box shrinks to 120, and 300 -
    // 10 - 120 = 170.
    QTest::newRow("right set: shrink and align right") << "ltr"
                                                       << "right: 10px" << 0 << 120 << 0 << 0 << 170;
    QTest::newRow("min-width applied last")
        << "ltr"
        << "left: 0; width: 100px; max-width: 200px; min-width: 250px" << 0 << 250 << 0 << 0 << 0;
    // The position is limited to 32767, the largest signed 16-bit value, whereas the widths()
    // table expects a width of 40000 to survive. It must stop at the limit, not wrap to a negative
    // number.
    QTest::newRow("x clamped to 16 bits") << "ltr"
                                          << "left: 40000px; width: 10px" << 0 << 10 << 0 << 0 << 32767;
    // Both percentages count from the padding box of 300, not from the content width of 290: 30
    // and 150.
    QTest::newRow("percentage offsets of the padding box") << "ltr"
                                                           << "left: 10%; width: 50%" << 0 << 150 << 0 << 0 << 30;
}

void BoxModelTest::outOfFlowHorizontal()
{
    QFETCH(QString, direction);
    QFETCH(QString, box);
    QFETCH(int, staticLeft);
    QFETCH(int, width);
    QFETCH(int, marginLeft);
    QFETCH(int, marginRight);
    QFETCH(int, x);
    RenderPage page(QStringLiteral("<!DOCTYPE html><div id=c style='position: relative; width: 290px; height: 200px; "
                                   "padding: 5px; direction: %1'><div id=t style='position: absolute; %2'></div></div>")
                        .arg(direction, box));
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(t);
    QVERIFY(t->flag(RenderObject::IsOutOfFlowPositioned));
    // The offsets are measured from the container, which for an absolutely positioned box is the
    // nearest positioned ancestor. The check makes sure that the expected numbers refer to #c.
    QCOMPARE(t->container(), page.rendererById(QStringLiteral("c")));
    // Both values are inputs of the width computation and must be set before computeDownTo(). That
    // computation also settles x for an out-of-flow box, which is why no further call comes before
    // the checks.
    t->setIntrinsicWidths(50, 120);
    t->setStaticLeft(staticLeft);
    computeDownTo(t);
    QCOMPARE(t->blockContainerWidth(t->container()), 300);
    QCOMPARE(t->boxWidth(), width);
    QCOMPARE(t->marginLeft(), marginLeft);
    QCOMPARE(t->marginRight(), marginRight);
    QCOMPARE(t->xPosition(), x);
}

void BoxModelTest::outOfFlowVertical_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("contentHeight"); // what layout of the children gave
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("marginTop");
    QTest::addColumn<int>("y");
    // With both offsets set and an auto height, the box gets 210 - 10 - 10 = 190 even though its
    // content is 500 high.
    QTest::newRow("top and bottom set, content taller: fills, content overflows")
        << "top: 10px; bottom: 10px" << 500 << 190 << 0 << 10;
    // Placed from the bottom edge: 210 - 20 - 50 = 140.
    QTest::newRow("bottom set, height set") << "bottom: 20px; height: 50px" << 0 << 50 << 0 << 140;
    // The free height is 210 - 10 - 10 - 100 = 90, so each margin is 45, and y is the top offset
    // plus the margin: 10 + 45 = 55.
    QTest::newRow("auto margins centre") << "top: 10px; bottom: 10px; height: 100px; margin: auto 0" << 0 << 100 << 45
                                         << 55;
    QTest::newRow("height auto keeps the content height") << "top: 7px" << 33 << 33 << 0 << 7;
    QTest::newRow("static top") << "" << 12 << 12 << 0 << 0;
    // The order is that of the widths: 100 is cut to 60 by the maximum and then raised to 80 by
    // the minimum.
    QTest::newRow("max-height caps, min-height wins over it")
        << "top: 0; height: 100px; max-height: 60px; min-height: 80px" << 0 << 80 << 0 << 0;
}

void BoxModelTest::outOfFlowVertical()
{
    QFETCH(QString, box);
    QFETCH(int, contentHeight);
    QFETCH(int, height);
    QFETCH(int, marginTop);
    QFETCH(int, y);
    RenderPage page(QStringLiteral("<!DOCTYPE html><div id=c style='position: relative; width: 290px; height: 200px; "
                                   "padding: 5px'><div id=t style='position: absolute; %1'></div></div>")
                        .arg(box));
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(t);
    computeDownTo(t);
    // The content height must be in place before computeHeight(), which for an out-of-flow box
    // settles y and the vertical margins as well, since all of them depend on the final height.
    t->assignHeight(contentHeight);
    t->computeHeight();
    QCOMPARE(t->boxHeight(), height);
    QCOMPARE(t->marginTop(), marginTop);
    QCOMPARE(t->yPosition(), y);
}

// A 100 × 50 image positioned in the 300 × 210 padding box of #c.
void BoxModelTest::outOfFlowReplaced_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("image");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("marginLeft");
    // The free width is 300 - 20 - 30 - 100 = 150, giving margins of 75 and x = 20 + 75 = 95.
    QTest::newRow("auto margins share the rest") << "ltr"
                                                 << "left: 20px; right: 30px; margin: 0 auto; top: 0" << 95 << 0 << 75;
    // Counted from the right edge: 300 - 30 - 100 = 170. Left-to-right text uses the left offset
    // of 20 instead.
    QTest::newRow("over-constrained, right-to-left: left gives way")
        << "rtl"
        << "left: 20px; right: 30px; top: 0" << 170 << 0 << 0;
    QTest::newRow("over-constrained, left-to-right: right gives way")
        << "ltr"
        << "left: 20px; right: 30px; top: 0" << 20 << 0 << 0;
    // Both far edges are used: x = 300 - 30 - 100 = 170 and y = 210 - 20 - 50 = 140.
    QTest::newRow("right alone") << "ltr"
                                 << "right: 30px; bottom: 20px" << 170 << 140 << 0;
    // The free height is 210 - 10 - 20 - 50 = 130, so the top margin is 65 and y = 10 + 65 = 75.
    QTest::newRow("vertical auto margins centre") << "ltr"
                                                  << "left: 0; top: 10px; bottom: 20px; margin: auto 0" << 0 << 75 << 0;
}

void BoxModelTest::outOfFlowReplaced()
{
    QFETCH(QString, direction);
    QFETCH(QString, image);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(int, marginLeft);
    // The style gives the image both dimensions, as it has no data to take an intrinsic size from.
    RenderPage page(QStringLiteral("<!DOCTYPE html><div id=c style='position: relative; width: 290px; height: 200px; "
                                   "padding: 5px; direction: %1'><img id=t style='position: absolute; width: 100px; "
                                   "height: 50px; %2'></div>")
                        .arg(direction, image));
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(t && t->isReplacedObject());
    computeDownTo(t);
    t->computeHeight();
    QCOMPARE(t->boxWidth(), 100);
    QCOMPARE(t->boxHeight(), 50);
    QCOMPARE(t->xPosition(), x);
    QCOMPARE(t->yPosition(), y);
    QCOMPARE(t->marginLeft(), marginLeft);
}

void BoxModelTest::relativeShift_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("dy");
    const QString inBlock = QStringLiteral(
        "<!DOCTYPE html><div style='width: 600px; %1'><div id=t style='position: relative; %2'></div></div>");
    // When both offsets are set, the direction decides which counts: left moves the box by +10,
    // while right, used in right-to-left text, moves it by -20.
    QTest::newRow("left wins in left-to-right") << inBlock.arg("", "left: 10px; right: 20px") << 10 << 0;
    QTest::newRow("right wins in right-to-left")
        << inBlock.arg("direction: rtl", "left: 10px; right: 20px") << -20 << 0;
    QTest::newRow("right alone") << inBlock.arg("", "right: 5px") << -5 << 0;
    QTest::newRow("percentage of the width") << inBlock.arg("", "left: 10%") << 60 << 0;
    QTest::newRow("top wins over bottom") << inBlock.arg("", "top: 7px; bottom: 3px") << 0 << 7;
    QTest::newRow("bottom alone") << inBlock.arg("", "bottom: 3px") << 0 << -3;
    // The vertical percentage has no height to count from and is dropped alone; the 4 px from left
    // still apply.
    QTest::newRow("percentage top of an auto height: no shift") << inBlock.arg("", "top: 50%; left: 4px") << 4 << 0;
    QTest::newRow("percentage top of a fixed height") << inBlock.arg("height: 200px", "top: 50%") << 0 << 100;
    // A bottom offset moves the box up, so its sign is reversed: -10% of 200 is -20, which becomes
    // a shift of 20 downwards.
    QTest::newRow("negative percentage bottom") << inBlock.arg("height: 200px", "bottom: -10%") << 0 << 20;
}

void BoxModelTest::relativeShift()
{
    QFETCH(QString, markup);
    QFETCH(int, dx);
    QFETCH(int, dy);
    RenderPage page(markup);
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(t);
    QVERIFY(t->flag(RenderObject::IsRelativelyPositioned));
    computeDownTo(t);
    // Both start at zero so that what comes back is the bare shift.
    int x = 0;
    int y = 0;
    t->relativeShift(x, y);
    QCOMPARE(x, dx);
    QCOMPARE(y, dy);
}

// Offsets against a relatively positioned parent with a 3 px left border and 5 px of padding.
void BoxModelTest::offsetsCountTheRelativeShift_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    // Offsets count from the inner edge of the parent's border: the 5 px of padding are in the
    // result, the 3 px and 2 px borders are not.
    QTest::newRow("static child") << "" << 5 << 5;
    QTest::newRow("left and top") << "position: relative; left: 10px; top: 7px" << 15 << 12;
    // The shifts go left and up from the static place: 5 - 4 = 1 and 5 - 2 = 3.
    QTest::newRow("right and bottom") << "position: relative; right: 4px; bottom: 2px" << 1 << 3;
    QTest::newRow("percentage of the parent's width") << "position: relative; left: 10%" << 5 + 20 << 5;
}

void BoxModelTest::offsetsCountTheRelativeShift()
{
    QFETCH(QString, box);
    QFETCH(int, left);
    QFETCH(int, top);
    RenderPage page(QStringLiteral("<!DOCTYPE html><div id=p style='position: relative; width: 200px; "
                                   "border-left: 3px solid; border-top: 2px solid; padding: 5px'>"
                                   "<div><div id=t style='%1'>x</div></div></div>")
                        .arg(box));
    // Offsets are read from the final positions of the box and its ancestors, so this test needs a
    // full layout and not just computeDownTo().
    page.root()->layout();
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    QVERIFY(t);
    // The plain div between #t and #p is not positioned and must be passed over, or the numbers
    // would count from the wrong box.
    QCOMPARE(t->offsetParent(), page.rendererById(QStringLiteral("p")));
    QCOMPARE(t->offsetLeft(), left);
    QCOMPARE(t->offsetTop(), top);
}

void BoxModelTest::positionFlags_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<bool>("positioned");
    QTest::addColumn<bool>("floating");
    QTest::addColumn<bool>("relative");
    QTest::addColumn<bool>("layer");
    // An absolutely positioned box leaves the flow, so its float value has no effect. A relatively
    // positioned one stays in the flow and can float as well, as the next row shows.
    QTest::newRow("absolute ignores the float") << "position: absolute; float: left" << true << false << false << true;
    QTest::newRow("relative keeps the float") << "position: relative; float: left" << false << true << true << true;
    QTest::newRow("fixed") << "position: fixed" << true << false << false << true;
    QTest::newRow("float right") << "float: right" << false << true << false << false;
    // A layer does not depend on position alone: clipped overflow creates one too, whereas a plain
    // float does without.
    QTest::newRow("overflow clip makes a layer") << "overflow: hidden" << false << false << false << true;
    QTest::newRow("static block") << "" << false << false << false << false;
}

void BoxModelTest::positionFlags()
{
    QFETCH(QString, box);
    QFETCH(bool, positioned);
    QFETCH(bool, floating);
    QFETCH(bool, relative);
    QFETCH(bool, layer);
    RenderPage page(QStringLiteral("<div><div id=t style='%1'>x</div></div>").arg(box));
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    QVERIFY(t);
    QCOMPARE(t->flag(RenderObject::IsOutOfFlowPositioned), positioned);
    QCOMPARE(t->flag(RenderObject::IsFloatingBox), floating);
    QCOMPARE(t->flag(RenderObject::IsRelativelyPositioned), relative);
    QCOMPARE(t->ownLayer() != nullptr, layer);

    // Back to a static block: the flags and the layer go.
    int code = 0;
    page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("style"), DOM::DOMString("display: block"), code);
    page.document->updateRendering();
    // Looked up again because the pointer from before the update may not outlive it: a style
    // change can give an element another renderer.
    t = page.rendererById(QStringLiteral("t"));
    QVERIFY(t);
    QVERIFY(!t->flag(RenderObject::IsOutOfFlowPositioned));
    QVERIFY(!t->flag(RenderObject::IsFloatingBox));
    QVERIFY(!t->ownLayer());
}

void BoxModelTest::bodyOverflowBelongsToTheViewport_data()
{
    QTest::addColumn<QString>("rootOverflow");
    QTest::addColumn<bool>("bodyClips");
    // While the root's overflow is visible, the body's value is handed to the viewport and the
    // body itself does not clip. Once the root has a value of its own, that one goes to the
    // viewport and the body's value applies to the body.
    QTest::newRow("root visible: the body does not clip") << "visible" << false;
    QTest::newRow("root hidden: the body clips") << "hidden" << true;
}

void BoxModelTest::bodyOverflowBelongsToTheViewport()
{
    QFETCH(QString, rootOverflow);
    QFETCH(bool, bodyClips);
    RenderPage page(QStringLiteral("<html id=h style='overflow: %1'><body id=b style='overflow: hidden'>"
                                   "<div id=d style='overflow: hidden'>x</div></body></html>")
                        .arg(rootOverflow));
    RenderObject* html = page.rendererById(QStringLiteral("h"));
    RenderObject* body = page.rendererById(QStringLiteral("b"));
    RenderObject* div = page.rendererById(QStringLiteral("d"));
    QVERIFY(html && body && div);
    QCOMPARE(body->clipsOverflow(), bodyClips);
    // An ordinary element clips in both rows, which shows that the exception is made for the body
    // alone.
    QVERIFY(div->clipsOverflow());
    // The document element never clips; it paints the canvas background.
    QVERIFY(!html->clipsOverflow());
    QVERIFY(html->flag(RenderObject::PaintsDecorations));
}

void BoxModelTest::boxesAreReplacedWhenTheyStopFloating_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("newStyle");
    QTest::addColumn<QString>("tree"); // of #p
    // While #t floats, the texts and the float can share one inline context. As a block in the
    // flow it cannot stand beside bare text, so each text run gets an anonymous block, marked with
    // ~ in the tree.
    QTest::newRow("a block among inline children: the inline runs get wrapped")
        << "<div id=p>text <div id=t style='float: left'>x</div> more</div>"
        << "float: none"
        << "RenderBlock(~RenderBlock(RenderText),RenderBlock(RenderText),~RenderBlock(RenderText))";
    // The object stays the RenderBlock it was while positioned, although the element is inline
    // again. Standing among block children, it needs an anonymous block around it.
    QTest::newRow("an inline among block children: wrapped on its own")
        << "<div id=p><p>a</p><span id=t style='position: absolute'>x</span><p>b</p></div>"
        << "position: static"
        << "RenderBlock(RenderBlock(RenderText),~RenderBlock(RenderBlock(RenderText)),RenderBlock(RenderText))";
}

void BoxModelTest::boxesAreReplacedWhenTheyStopFloating()
{
    QFETCH(QString, markup);
    QFETCH(QString, newStyle);
    QFETCH(QString, tree);
    RenderPage page(markup);
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    QVERIFY(t && t->isFloatOrOutOfFlow());
    // Set the new style on the same object, as a style recalculation does.
    RenderStyle* style = new RenderStyle(*t->style());
    if (newStyle.startsWith(QLatin1String("float")))
        style->setFloating(RenderStyle::NoFloat);
    else {
        // Absolute positioning had turned the span's display into a block-level one. Resetting the
        // position alone would leave it so; originalDisplay() brings back the value from before
        // that change.
        style->setPosition(RenderStyle::StaticPosition);
        style->setDisplay(style->originalDisplay());
    }
    t->setStyle(style);
    QVERIFY(!t->isFloatOrOutOfFlow());
    QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("p"))), tree);
}

void BoxModelTest::clipRectangles()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html><div id=t style='position: absolute; width: 100px; height: 50px; "
                                   "border: 2px solid; clip: rect(5px, 80px, 40px, 10px)'></div>"
                                   "<div id=s style='width: 100px; clip: rect(1px, 2px, 3px, 4px)'></div>"));
    RenderBox* t = boxById(page, QStringLiteral("t"));
    RenderBox* s = boxById(page, QStringLiteral("s"));
    QVERIFY(t && s);
    for (RenderBox* box : {t, s}) {
        computeDownTo(box);
        box->computeHeight();
    }
    // The overflow clip is the padding box: at (100, 200) the 2 px borders are left out, which
    // gives (102, 202) and 100 × 50.
    QCOMPARE(t->clipRectForOverflow(100, 200), QRect(102, 202, 100, 50));
    // The values of rect() are top, right, bottom and left, each counted from the top left of the
    // border box. QRect built from two points includes the second one, so the edges 100 + 80 = 180
    // and 200 + 40 = 240 become 179 and 239.
    QCOMPARE(t->clipPropertyRect(100, 200), QRect(QPoint(110, 205), QPoint(179, 239)));
    // Only absolutely positioned boxes clip: the others answer their border box.
    QCOMPARE(s->clipPropertyRect(3, 4), QRect(3, 4, 100, s->boxHeight()));
}

void BoxModelTest::locateAndRepaint()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html><body style='margin: 0'><div id=c style='margin-left: 30px'>"
                                   "<div id=t style='position: relative; left: 5px; top: 6px; width: 40px; "
                                   "height: 20px; outline: 2px solid'></div></div></body>"));
    // Laid out once, so that the block's painted extents are its own box.
    page.root()->layout();
    RenderBox* c = boxById(page, QStringLiteral("c"));
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(c && t);
    computeDownTo(t);
    t->computeHeight();
    // Set after the computations and by hand, so that the expected sums use known positions and
    // not those of the layout.
    c->setPosition(30, 10);
    t->setPosition(0, 4);
    int x = 0;
    int y = 0;
    QVERIFY(t->locateInDocument(x, y));
    // Each step up adds a position, and the relative shift comes on top: 30 + 0 + 5 = 35 and 10 +
    // 4 + 6 = 20.
    QCOMPARE(QPoint(x, y), QPoint(35, 20));

    // The repaint covers the outline and reaches the view in document coordinates.
    page.settle();
    t->invalidateDisplay(1);
    QCOMPARE(page.view.repaints.size(), 1);
    // The 2 px outline lies outside the box on all four sides, so the origin moves by -2 and each
    // dimension grows by 4: 44 × 24 at (33, 18).
    QCOMPARE(page.view.repaints.first(), QRect(35 - 2, 20 - 2, 40 + 4, 20 + 4));

    // A box without a container chain cannot be located.
    RenderObject* detachedBlock = orvel::RenderFlow::makeAnonymousBlockFor(t);
    QVERIFY(detachedBlock);
    // Filled with a value other than zero to show that a failed call still writes to both
    // coordinates and resets them to 0.
    x = y = 7;
    QVERIFY(!detachedBlock->locateInDocument(x, y));
    QCOMPARE(QPoint(x, y), QPoint(0, 0));
    // The block was never put into the tree, so no parent will dispose of it and the test must do
    // so.
    detachedBlock->detach();
}

void BoxModelTest::placeholderBox()
{
    RenderPage page(
        QStringLiteral("<!DOCTYPE html><div><img id=i><span id=a style='position: absolute'>x</span></div>"));
    RenderBox* image = boxById(page, QStringLiteral("i"));
    RenderBox* absolute = boxById(page, QStringLiteral("a"));
    QVERIFY(image && absolute);
    orvel::InlineBox* first = image->makeInlineBox(true, false);
    QVERIFY(first);
    QCOMPARE(image->placeholderBox(), first);
    // A second one replaces the first.
    orvel::InlineBox* second = image->makeInlineBox(true, false);
    QVERIFY(second && image->placeholderBox() == second);
    second->setX(12);
    second->setY(34);
    second->setWidth(5);
    second->setHeight(5);
    // Hands the place on the line over to the box: for an image in the flow, the inline box's x
    // and y become its position.
    image->placeFromInlineBox(second, 0, 0, false);
    QCOMPARE(QPoint(image->xPosition(), image->yPosition()), QPoint(12, 34));
    // With false as first argument the inline box is kept and only marked stale; with true, below,
    // the image lets go of it. After that the pointer in second must not be used any more.
    image->markInlineBoxesStale(false, false);
    QVERIFY(second->isStale());
    image->markInlineBoxesStale(true, false);
    QVERIFY(!image->placeholderBox());

    // An inline-level out-of-flow box takes its static left from its place on the line.
    orvel::InlineBox* holder = absolute->makeInlineBox(true, false);
    holder->setX(21);
    holder->setY(43);
    absolute->placeFromInlineBox(holder, 0, 0, false);
    QCOMPARE(absolute->staticLeft(), 21);
    // The y of 43 is not taken over: the static top stays 0, and only the horizontal place comes
    // from the line.
    QCOMPARE(absolute->staticTop(), 0);
    // Only cuts the link and does not free the inline box, so the test still holds it and returns
    // it to the arena it came from.
    absolute->forgetInlineBox(holder);
    QVERIFY(!absolute->placeholderBox());
    holder->discard(page.document->renderArena());
}

// A box taken out of its block (to be put elsewhere, not destroyed) leaves the line it stood on.
void BoxModelTest::placeholderLeavesTheLineWithItsBox()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html><div id=d>a<img id=i width=10 height=10>b</div>"));
    // Line boxes, and with them the image's placeholder, exist only after layout.
    page.root()->layout();
    auto* block = static_cast<orvel::RenderFlow*>(page.rendererById(QStringLiteral("d")));
    RenderBox* image = boxById(page, QStringLiteral("i"));
    QVERIFY(block && image && block->firstLineBox());
    QVERIFY(image->placeholderBox());
    // Reads the first line anew on every call, so the same lambda shows the line before and after
    // the removal. The list holds bare pointers for comparison only.
    const auto objectsOnLine = [block] {
        QList<const RenderObject*> objects;
        for (orvel::InlineBox* box = block->firstLineBox()->firstChildBox(); box; box = box->lineNext())
            objects << box->object();
        return objects;
    };
    QVERIFY(objectsOnLine().contains(image));

    // The child is unlinked and handed back alive, which is why it can still be asked for its
    // placeholder. Both directions must be cut: the image's pointer to its inline box and that
    // box's place in the line, which would otherwise lead to an object no longer in the block.
    QCOMPARE(block->detachChildLink(image), static_cast<RenderObject*>(image));
    QVERIFY(!image->placeholderBox());
    QVERIFY(!objectsOnLine().contains(image));
    // The image now has no parent to destroy it along with the tree, so it is disposed of here.
    image->detach();
}

void BoxModelTest::outlineExtentOnlyGrows()
{
    RenderPage page(QStringLiteral("<div id=t style='outline: 3px solid; outline-offset: 2px'>x</div>"));
    // The extent is the outline's width plus its offset: 3 + 2 = 5.
    QCOMPARE(page.root()->largestOutlineExtent(), 5);
    int code = 0;
    page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("style"), DOM::DOMString("outline: 1px solid"), code);
    page.document->updateRendering();
    // The new outline needs only 1 px, but the root keeps the largest extent it has seen and does
    // not lower it when styles change.
    QCOMPARE(page.root()->largestOutlineExtent(), 5);
}

// An empty 100 px box with 3 px border and 7 px padding at (20, 30) in a block at the top left.
void BoxModelTest::caretInsideAnEmptyBox_data()
{
    QTest::addColumn<QString>("align");
    QTest::addColumn<int>("x");
    // The caret starts at the content edge, past border and padding: 20 + 3 + 7 = 30. Centred text
    // moves it by half of the 80 px content width to 70, and right-aligned text by all of it to
    // 110.
    QTest::newRow("left") << "left" << 20 + 3 + 7;
    QTest::newRow("center") << "center" << 20 + 3 + 7 + 80 / 2;
    QTest::newRow("right") << "right" << 20 + 3 + 7 + 80;
}

void BoxModelTest::caretInsideAnEmptyBox()
{
    QFETCH(QString, align);
    QFETCH(int, x);
    RenderPage page(QStringLiteral("<!DOCTYPE html><body style='margin: 0'><div id=t style='width: 80px; "
                                   "border: 3px solid; padding: 7px; text-align: %1'></div></body>")
                        .arg(align));
    RenderBox* t = boxById(page, QStringLiteral("t"));
    QVERIFY(t);
    // Laid out, so that the ancestors stand at the origin rather than where unplaced blocks wait.
    page.root()->layout();
    computeDownTo(t);
    // Has to follow layout and computeDownTo(), so that the box stands at this place when the
    // caret is asked for.
    t->setPosition(20, 30);
    int cx = 0;
    int cy = 0;
    int width = 0;
    int height = 0;
    t->caretGeometry(0, 0, cx, cy, width, height);
    QCOMPARE(cx, x);
    QCOMPARE(cy, 30 + 3 + 7);
    QCOMPARE(width, 1);
    // The height depends on the font in use, so only its being positive is checked.
    QVERIFY(height > 0);
}

// Supplies main() with the application object and runs the class. The include after it is needed
// because a class with Q_OBJECT is defined in a source file: the code moc generates for it has to
// be compiled here, after the class definition.
QTEST_MAIN(BoxModelTest)
#include "tst_box_model.moc"
