/*
 * Lays out small HTML pages and compares the resulting box geometry with numbers worked out by
 * hand: margins, floats, positioned children, extents and page breaks. A test builds a RenderPage
 * from markup, runs layout on its root renderer, looks renderers up by their id attribute and
 * reads positions, sizes or lists from them. The _data slots supply rows of markup and expected
 * values to the slot of the same name. A test that changes the DOM after its first layout has to
 * call updateRendering() before laying out again.
 */
#include "render_fixture.h"
#include "table_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_block.h"

#include <QtTest>

using orvel::RenderBlock;
using orvel::RenderObject;

namespace {

// The doctype selects standards mode, and the zero body margin puts the content at 0,0, so
// expected coordinates can be added up straight from the markup. Tests about quirks mode write
// their own prefix instead.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");

// Runs layout from the root renderer only. It does not bring DOM changes into the render tree, so
// after setAttribute, appendChild or removeChild the document's updateRendering() has to come
// first.
void layOut(RenderPage& page)
{
    page.root()->layout();
}

} // namespace

// Holds no state between tests: each slot builds its own page, so a row can be added or run alone
// without affecting another.
class BlockLayoutTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest pairs a slot with its row source by name: foo() runs once for each row that
    // foo_data() adds. Renaming one without the other leaves the test without its rows.
    void marginCollapsing_data();
    void marginCollapsing();
    void quirkyMargins_data();
    void quirkyMargins();
    void malformedFormGivesNoBottomMargin_data();
    void malformedFormGivesNoBottomMargin();
    void clearanceBelowTwoFloats();
    void selfCollapsingChildWithClearance();
    void tableStepsDownBesideFloats();
    void quirksTableFloatNarrowsBesideFloats_data();
    void quirksTableFloatNarrowsBesideFloats();
    void paragraphsHoldTheFloatsReachingThem_data();
    void paragraphsHoldTheFloatsReachingThem();
    void positionedOnlyRelayout();
    void longPositionedListFollowsRemovals_data();
    void longPositionedListFollowsRemovals();
    void extents_data();
    void extents();
    void inlineChildrenExtents_data();
    void inlineChildrenExtents();
    void topExtentPersistsAcrossLayouts();
    void childrenStartAtContentEdge_data();
    void childrenStartAtContentEdge();
    void childrenWidthsFollowTheirOwnBlock_data();
    void childrenWidthsFollowTheirOwnBlock();
    void paging_data();
    void paging();
    void pageBreakBeforeAlwaysPushesChild();
};

// Each row gives t's top inside p and p's height, because a margin can end up between siblings,
// inside the parent or outside it, and the two numbers together tell which.
void BlockLayoutTest::marginCollapsing_data()
{
    // The column types must match the types named in QFETCH exactly, and values are streamed into
    // a row in the order the columns are added here.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("parentHeight");

    // t is the measured block; p its parent.
    QTest::newRow("siblings take the larger margin")
        << "<div id=p><div style='height: 10px; margin-bottom: 20px'></div>"
           "<div id=t style='height: 10px; margin-top: 30px'></div></div>"
        << 40 << 50;
    // A positive and a negative margin add up: 20 - 5 = 15 below the first block's 10 px gives 25.
    QTest::newRow("negative sibling margin is subtracted")
        << "<div id=p><div style='height: 10px; margin-bottom: 20px'></div>"
           "<div id=t style='height: 10px; margin-top: -5px'></div></div>"
        << 25 << 35;
    // With only negative margins the lowest one counts, not the sum: 10 - 7 = 3, where adding both
    // would give -1.
    QTest::newRow("two negatives take the most negative")
        << "<div id=p><div style='height: 10px; margin-bottom: -4px'></div>"
           "<div id=t style='height: 10px; margin-top: -7px'></div></div>"
        << 3 << 13;
    // p's 10 px and t's 25 px collapse into one 25 px margin outside p. So t sits at 0 inside p,
    // and p is only as high as t, 5 px.
    QTest::newRow("child top margin leaves through the parent's top")
        << "<div style='height: 10px'></div><div id=p style='margin-top: 10px'>"
           "<div id=t style='margin-top: 25px; height: 5px'></div></div>"
        << 0 << 5;
    // The border separates the two top margins, so t starts at 2 + 25 = 27 and its 5 px end p at
    // 32.
    QTest::newRow("parent border keeps the child margin inside")
        << "<div id=p style='border-top: 2px solid'><div id=t style='margin-top: 25px; height: 5px'></div></div>" << 27
        << 32;
    // The block in the middle has no height, so its two margins join those around it. Of 10, 30, 5
    // and 15 only the largest counts: 10 + 30 = 40.
    QTest::newRow("margins collapse through an empty block")
        << "<div id=p><div style='height: 10px; margin-bottom: 10px'></div>"
           "<div style='margin-top: 30px; margin-bottom: 5px'></div>"
           "<div id=t style='margin-top: 15px; height: 10px'></div></div>"
        << 40 << 50;
    // The 40 px margin passes out through p's bottom edge, so p's height stays 10. The next row
    // adds 1 px of padding, which holds the margin in: 10 + 40 + 1 = 51.
    QTest::newRow("last child bottom margin leaves through the parent's bottom")
        << "<div id=p><div id=t style='height: 10px; margin-bottom: 40px'></div></div>" << 0 << 10;
    QTest::newRow("padding keeps the last child's bottom margin inside")
        << "<div id=p style='padding-bottom: 1px'><div id=t style='height: 10px; margin-bottom: 40px'></div></div>" << 0
        << 51;
    // t is empty and sits at 1, just under the top border. Its -100 px margin would pull p's
    // content end far above that, but the height stops at the two borders, 1 + 1 = 2.
    QTest::newRow("negative margins never shrink below borders")
        << "<div id=p style='border: 1px solid'><div id=t style='margin-bottom: -100px'></div></div>" << 1 << 2;
    // A percentage margin, top or bottom, is of the containing block's content width.
    QTest::newRow("percentage top margin")
        << "<div id=p style='width: 200px; padding: 0 50px'><div style='height: 10px'></div>"
           "<div id=t style='height: 10px; margin-top: 10%'></div></div>"
        << 30 << 40;
    // 5% of 300 is 15. The bottom border is there to keep that margin inside p, where the height
    // can show it: 10 + 15 + 1 = 26.
    QTest::newRow("percentage bottom margin") << "<div id=p style='width: 300px; border-bottom: 1px solid'>"
                                                 "<div id=t style='height: 10px; margin-bottom: 5%'></div></div>"
                                              << 0 << 26;
    // A block with hidden overflow does not share margins with its children, so t's 12 px stay
    // inside p: t at 12, p 12 + 3 = 15 high.
    QTest::newRow("overflow clip isolates the child margin")
        << "<div id=p style='overflow: hidden'><div id=t style='margin-top: 12px; height: 3px'></div></div>" << 12
        << 15;
}

// Both ids must exist in every row's markup. The null check comes first because a failed QVERIFY
// returns from the slot, which keeps the reads below from using a null renderer.
void BlockLayoutTest::marginCollapsing()
{
    QFETCH(QString, markup);
    QFETCH(int, y);
    QFETCH(int, parentHeight);
    RenderPage page(standards + markup);
    layOut(page);
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    RenderObject* p = page.rendererById(QStringLiteral("p"));
    QVERIFY(t && p);
    QCOMPARE(t->yPosition(), y);
    QCOMPARE(p->boxHeight(), parentHeight);
}

// Rows carry the whole page, doctype included, since the rendering mode is what they vary. The 16
// px expected is p's default margin of 1em at a 16 px font.
void BlockLayoutTest::quirkyMargins_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("y");

    // The default margins of p are quirky: a quirks body or cell drops them at its top.
    QTest::newRow("quirks body drops the first p's margin")
        << "<body style='margin: 0'><p id=t style='height: 10px'></p>" << 0;
    QTest::newRow("standards body keeps it")
        << "<!DOCTYPE html><body style='margin: 0'><p id=t style='height: 10px'></p>" << 16;
    // Has the same size as the default margin, but is set by the page's own style, so quirks mode
    // must not drop it. Without this row, dropping every first margin would pass unnoticed.
    QTest::newRow("quirks body keeps an author margin")
        << "<body style='margin: 0'><p id=t style='height: 10px; margin-top: 16px'></p>" << 16;
    QTest::newRow("quirks cell drops the first p's margin")
        << "<body style='margin: 0'><table style='border-spacing: 0'><tr><td style='padding: 0'>"
           "<p id=t style='height: 10px'></p></table>"
        << 0;
    QTest::newRow("standards cell keeps it")
        << "<!DOCTYPE html><body style='margin: 0'><table style='border-spacing: 0'><tr><td style='padding: 0'>"
           "<p id=t style='height: 10px'></p></table>"
        << 16;
}

// Compares the position in the document, not the one in the parent. A margin that collapses
// through the body moves the body and leaves t at 0 inside it, so yPosition() could not tell the
// rows apart.
void BlockLayoutTest::quirkyMargins()
{
    QFETCH(QString, markup);
    QFETCH(int, y);
    RenderPage page(markup);
    layOut(page);
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    QVERIFY(t);
    int x = 0;
    int absoluteY = 0;
    t->locateInDocument(x, absoluteY);
    QCOMPARE(absoluteY, y);
}

// t follows the block around the form, so its top shows whether the form's margin got out: 10 + 30
// = 40 with the margin, 10 without. The two rows differ only in the form's end tag.
void BlockLayoutTest::malformedFormGivesNoBottomMargin_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("y");

    // The form's bottom margin collapses through the block around it unless the parser had to
    // close the form itself.
    QTest::newRow("closed by its end tag")
        << "<div id=p><div><form style='margin-bottom: 30px'><div style='height: 10px'></div></form></div>"
           "<div id=t style='height: 5px'></div></div>"
        << 40;
    QTest::newRow("closed by the block around it")
        << "<div id=p><div><form style='margin-bottom: 30px'><div style='height: 10px'></div></div>"
           "<div id=t style='height: 5px'></div></div>"
        << 10;
}

void BlockLayoutTest::malformedFormGivesNoBottomMargin()
{
    QFETCH(QString, markup);
    QFETCH(int, y);
    RenderPage page(standards + markup);
    layOut(page);
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    QVERIFY(t);
    QCOMPARE(t->yPosition(), y);
}

// The floats end at different heights, 40 on the left and 70 on the right, so the side a block
// clears decides its place. l goes to 40 and ends at 45; b has to pass the taller float and goes
// to 70, which ends p at 70 + 5 = 75.
void BlockLayoutTest::clearanceBelowTwoFloats()
{
    RenderPage page(standards
        + "<div id=p style='width: 300px'><div style='float: left; width: 50px; height: 40px'></div>"
          "<div style='float: right; width: 50px; height: 70px'></div>"
          "<div id=l style='clear: left; height: 5px'></div><div id=b style='clear: both; height: 5px'></div></div>");
    layOut(page);
    QCOMPARE(page.rendererById(QStringLiteral("l"))->yPosition(), 40);
    QCOMPARE(page.rendererById(QStringLiteral("b"))->yPosition(), 70);
    QCOMPARE(page.rendererById(QStringLiteral("p"))->boxHeight(), 75);
}

// The float ends at 50, and e is moved there without having any height. t's 20 px margin is
// absorbed, so t also starts at 50; added on, it would start at 70 and p would be 80 high.
void BlockLayoutTest::selfCollapsingChildWithClearance()
{
    // The empty cleared block turns its clearance into a pending margin: the next block's own
    // margin collapses with it instead of adding to it.
    RenderPage page(standards
        + "<div id=p><div style='float: left; width: 10px; height: 50px'></div><div id=e style='clear: left'></div>"
          "<div id=t style='margin-top: 20px; height: 10px'></div></div>");
    layOut(page);
    QCOMPARE(page.rendererById(QStringLiteral("t"))->yPosition(), 50);
    QCOMPARE(page.rendererById(QStringLiteral("p"))->boxHeight(), 60);
}

// The block being fitted is a div with hidden overflow, 200 px wide. It needs that whole width
// free beside the floats, since its box may not run under them.
void BlockLayoutTest::tableStepsDownBesideFloats()
{
    // A block that keeps clear of floats moves down float bottom by float bottom until it fits.
    RenderPage page(standards
        + "<div id=p style='width: 300px'><div style='float: left; width: 200px; height: 20px'></div>"
          "<div style='float: left; width: 150px; height: 40px'></div>"
          "<div id=t style='overflow: hidden; width: 200px; height: 5px'></div></div>");
    layOut(page);
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    // At 0 only 100 px are free, at 20 the second float (placed at 20) leaves 150, at 60 all 300.
    QCOMPARE(t->yPosition(), 60);
    // Below both floats the block is back at the left content edge and not shifted to the right of
    // either one.
    QCOMPARE(t->xPosition(), 0);
}

// Both rows share the same body markup, and only the doctype differs. Beside the 100 px float 200
// px are free: enough for the table's minimum of 54, not for its full 300. Quirks mode narrows it
// to those 200 at x 100, while standards mode keeps 300 and goes below the float at y 20.
void BlockLayoutTest::quirksTableFloatNarrowsBesideFloats_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<QRect>("box");

    // The table would take the whole 300 px; its minimum width is 54.
    QTest::newRow("quirks: laid out again at the width beside the float") << QString() << QRect(100, 0, 200, 4);
    QTest::newRow("standards: moved below the float at its full width")
        << QStringLiteral("<!DOCTYPE html>") << QRect(0, 20, 300, 4);
}

void BlockLayoutTest::quirksTableFloatNarrowsBesideFloats()
{
    QFETCH(QString, doctype);
    QFETCH(QRect, box);
    // Declared before the page, so it is already in place when the page is built and laid out, and
    // is destroyed after the page.
    TestTableLayoutScope layout({50});
    TestTableLayout::slack = 1000;
    RenderPage page(doctype
        + "<body style='margin: 0'><div style='width: 300px'><div style='float: left; width: 100px; height: 20px'>"
          "</div><table id=t style='float: left'><tr><td style='padding: 0'></table></div>");
    layOut(page);
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    QCOMPARE(QRect(t->xPosition(), t->yPosition(), t->boxWidth(), t->boxHeight()), box);
}

// The two counts run the same checks on a short and a long float list, so a shortcut taken only
// for long lists has to give the same result as the plain walk.
void BlockLayoutTest::paragraphsHoldTheFloatsReachingThem_data()
{
    QTest::addColumn<int>("count");
    QTest::newRow("a few floats") << 10;
    QTest::newRow("more floats than are walked whole") << 90;
}

// Floats of a block reach into the paragraphs between them: each paragraph holds, in the block's
// order, exactly the floats before it whose bottom lies below its top, however many the block has.
void BlockLayoutTest::paragraphsHoldTheFloatsReachingThem()
{
    QFETCH(int, count);
    QString markup = standards + "<div id=b style='width: 400px'>";
    // Sides, widths and heights repeat with different periods (3, 4 and 5), so the floats end in
    // an irregular order. Float 7, for example, goes left, 60 + 3 * 20 = 120 px wide and 15 + 2 *
    // 12 = 39 px high. Even the lowest, 15 px, is higher than a 10 px line, which lets floats
    // reach past the paragraph that follows them.
    for (int i = 0; i < count; ++i)
        markup += QStringLiteral("<div style='float: %1; width: %2px; height: %3px'></div><p id=p%4 style='margin: 0; "
                                 "line-height: 10px'>t</p>")
                      .arg(QLatin1String(i % 3 ? "left" : "right"))
                      .arg(60 + i % 4 * 20)
                      .arg(15 + i % 5 * 12)
                      .arg(i);
    markup += "</div>";
    RenderPage page(markup);
    layOut(page);
    RenderBlock* block = page.blockById(QStringLiteral("b"));
    QVERIFY(block && block->floatList());
    // The expected lists below are built from this list, so it has to be complete first; a float
    // missing here would be missing from both sides of the comparison.
    QCOMPARE(block->floatList()->size(), count);
    int reached = 0;
    for (int i = 0; i < count; ++i) {
        RenderBlock* paragraph = page.blockById(QStringLiteral("p%1").arg(i));
        QVERIFY(paragraph);
        QVector<RenderObject*> expected;
        // Works out the expected floats the slow way, from the sibling order and the geometry
        // alone. Walking the block's list in order also fixes the order in which the paragraph has
        // to hold them.
        for (const orvel::FloatEntry* entry : *block->floatList()) {
            bool before = false;
            for (RenderObject* o = paragraph->previousSibling(); o && !before; o = o->previousSibling())
                before = o == entry->floatBox;
            // The comparison is strict: a float ending exactly at the paragraph's top does not
            // reach into it.
            if (before && entry->bottomY > paragraph->yPosition())
                expected << entry->floatBox;
        }
        QVector<RenderObject*> held;
        // A paragraph without floats may have no list at all, and then counts as holding none.
        if (const orvel::FloatList* list = paragraph->floatList()) {
            for (const orvel::FloatEntry* entry : *list)
                held << entry->floatBox;
        }
        QCOMPARE(held, expected);
        // Counts paragraphs reached by at least two floats. Without enough of these the
        // comparisons would mostly be between empty or one-entry lists and prove little; with 90
        // floats more than 30 are required.
        if (expected.size() > 1)
            ++reached;
    }
    // The page is one where floats pile up beside the paragraphs.
    QVERIFY(reached > count / 3);
}

// Checks that marking only a positioned child lays out that child and leaves the normal flow
// alone, then that the block's list of positioned children disappears and returns with its
// content.
void BlockLayoutTest::positionedOnlyRelayout()
{
    RenderPage page(standards
        + "<div id=c style='position: relative'><div id=f style='height: 30px'></div>"
          "<div id=a style='position: absolute; top: 5px; left: 7px; width: 10px; height: 10px'></div></div>");
    layOut(page);
    RenderBlock* c = page.blockById(QStringLiteral("c"));
    RenderObject* f = page.rendererById(QStringLiteral("f"));
    RenderObject* a = page.rendererById(QStringLiteral("a"));
    QVERIFY(c && f && a);
    QVERIFY(c->outOfFlowList() && c->outOfFlowList()->contains(a));
    QCOMPARE(c->boxHeight(), 30);

    // Only the positioned child is marked: the flow child keeps whatever geometry it has.
    f->assignHeight(999);
    a->markNeedsLayout(true);
    // Masking with anyLayoutPending and comparing for equality also proves that no other kind of
    // layout is pending on c. Another bit set here would have c lay out its flow children too.
    QCOMPARE(c->flags() & RenderObject::anyLayoutPending, quint32(RenderObject::PositionedChildLayoutPending));
    c->layout();
    // 999 is a height that layout would never give f, whose style says 30 px. If it survives, f
    // was not laid out, and c's height of 30 shows that c did not add up its children again.
    QCOMPARE(f->boxHeight(), 999);
    QCOMPARE(c->boxHeight(), 30);
    QVERIFY(!a->needsLayout());
    QCOMPARE(a->yPosition(), 5);
    QCOMPARE(a->xPosition(), 7);

    // The list goes with its last object and comes back with a new one.
    c->unregisterOutOfFlow(a);
    // An empty list is given up altogether, so callers have to expect null here and not a list of
    // size 0. The object's own flag is cleared along with it.
    QVERIFY(!c->outOfFlowList());
    QVERIFY(!a->flag(RenderObject::InPositionedList));
    c->registerOutOfFlow(a);
    QCOMPARE(c->outOfFlowList()->size(), 1);
}

// Removal from the front, from the back and with gaps moves the remaining entries in different
// ways. Laying out between removals makes the block use its list at each step and not only at the
// end.
void BlockLayoutTest::longPositionedListFollowsRemovals_data()
{
    QTest::addColumn<QString>("order");
    QTest::addColumn<bool>("layOutBetween");

    QTest::newRow("first to last") << "forward" << false;
    QTest::newRow("last to first") << "backward" << false;
    QTest::newRow("every other, laid out between") << "alternate" << true;
    QTest::newRow("all but the middle one") << "keep-middle" << false;
    QTest::newRow("all, laid out between") << "forward" << true;
}

// A list far longer than the few a block usually holds: boxes leave it in every order, the list the
// block reads (and what it lays out and measures) holds exactly the ones left, in their order, and
// a box added again goes at the end.
void BlockLayoutTest::longPositionedListFollowsRemovals()
{
    QFETCH(QString, order);
    QFETCH(bool, layOutBetween);
    // Box i sits at top i * 10 and is 5 px high, so the lowest box left can be told from the
    // bottom extent alone: 79 * 10 + 5 = 795 while all 80 are there.
    const int count = 80;
    QString markup = standards + "<div id=c style='position: relative; height: 10px'>";
    for (int i = 0; i < count; ++i)
        markup += QStringLiteral("<div id=a%1 style='position: absolute; top: %2px; left: 0; width: 5px; height: 5px'>"
                                 "</div>")
                      .arg(i)
                      .arg(i * 10);
    markup += "</div>";
    RenderPage page(markup);
    layOut(page);
    RenderBlock* c = page.blockById(QStringLiteral("c"));
    QVERIFY(c && c->outOfFlowList());
    QCOMPARE(c->outOfFlowList()->size(), count);
    QCOMPARE(c->outOfFlowBottom(), (count - 1) * 10 + 5);

    QVector<int> removed;
    for (int i = 0; i < count; ++i) {
        // "alternate" removes the even numbers and keeps 40 boxes, the lowest still ending at 795.
        // "keep-middle" leaves only box 40, which ends at 405. "backward" visits i upwards but
        // records 79 - i, so box 79 goes first.
        const bool goes = order == "forward" || order == "backward" || (order == "alternate" && i % 2 == 0)
            || (order == "keep-middle" && i != count / 2);
        if (goes)
            removed << (order == "backward" ? count - 1 - i : i);
    }
    // qAsConst keeps the range-for from detaching the vector, which a loop over a non-const Qt
    // container may do.
    for (int i : qAsConst(removed)) {
        DOM::ElementImpl* box = page.byId(QStringLiteral("a%1").arg(i));
        QVERIFY(box);
        int exceptionCode = 0;
        box->parentNode()->removeChild(box, exceptionCode);
        QCOMPARE(exceptionCode, 0);
        if (layOutBetween) {
            page.document->updateRendering();
            layOut(page);
        }
    }
    page.document->updateRendering();
    layOut(page);

    QVector<RenderObject*> expected;
    int lowest = 0;
    for (int i = 0; i < count; ++i) {
        if (removed.contains(i))
            continue;
        RenderObject* box = page.rendererById(QStringLiteral("a%1").arg(i));
        QVERIFY(box && box->flag(RenderObject::InPositionedList));
        expected << box;
        // Tops grow with i, so the last box kept is also the lowest and no maximum has to be
        // taken.
        lowest = i * 10 + 5;
    }
    // With nothing left the list is null, and the bottom is 0 although c itself is 10 px high: it
    // covers only the positioned children.
    if (expected.isEmpty()) {
        QVERIFY(!c->outOfFlowList());
        QCOMPARE(c->outOfFlowBottom(), 0);
    } else {
        QVERIFY(c->outOfFlowList());
        QCOMPARE(*c->outOfFlowList(), expected);
        QCOMPARE(c->outOfFlowBottom(), lowest);
    }

    // A new box goes behind the ones that stayed, and is laid out where its style puts it.
    int exceptionCode = 0;
    DOM::ElementImpl* added = page.document->createElement(DOM::DOMString(QStringLiteral("div")));
    // Holds a reference while the element is outside the tree. It is given back only after
    // appendChild, when the tree keeps the element alive; letting go earlier could delete it.
    added->ref();
    added->setAttribute(DOM::DOMString(QStringLiteral("style")),
        DOM::DOMString(QStringLiteral("position: absolute; top: 2000px; left: 3px; height: 7px")), exceptionCode);
    page.byId(QStringLiteral("c"))->appendChild(added, exceptionCode);
    added->deref();
    page.document->updateRendering();
    layOut(page);
    QVERIFY(added->renderer());
    QVERIFY(c->outOfFlowList());
    QCOMPARE(c->outOfFlowList()->last(), added->renderer());
    // In the rows that removed everything the block had no list left, so this box must bring a new
    // one into being, with size 1. In the others it makes the list one longer.
    QCOMPARE(c->outOfFlowList()->size(), expected.size() + 1);
    QCOMPARE(added->renderer()->yPosition(), 2000);
    QCOMPARE(c->outOfFlowBottom(), 2007);
}

// top, bottom and right are in the coordinates of the outer block. Without a reaching child they
// are 0, 50 and 100, the edges of the 100 by 50 container, so any other value comes from the child
// or from the container's own offset.
void BlockLayoutTest::extents_data()
{
    QTest::addColumn<QString>("child");
    QTest::addColumn<QString>("containerStyle");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("right");

    const QString box = QStringLiteral("width: 40px; height: 20px; ");
    // The child's top of -30 becomes the top extent. Its bottom (-10) and right (40) lie inside
    // the container, which keeps 50 and 100.
    QTest::newRow("absolute child above the top") << box + "position: absolute; top: -30px; left: 0"
                                                  << "" << -30 << 50 << 100;
    QTest::newRow("absolute child below and right") << box + "position: absolute; top: 80px; left: 90px"
                                                    << "" << 0 << 100 << 130;
    QTest::newRow("fixed child never extends") << box + "position: fixed; top: -30px; left: 500px"
                                               << "" << 0 << 50 << 100;
    // A relatively positioned block reaches as far as its offset moves it.
    QTest::newRow("relative child below and right") << box + "position: relative; top: 40px; left: 80px"
                                                    << "" << 0 << 60 << 120;
    QTest::newRow("relative child above") << box + "position: relative; top: -30px"
                                          << "" << -30 << 50 << 100;
    // The child would reach up to -30 and right to 340, but the container clips it, so only the
    // container's own edges count.
    QTest::newRow("overflow clip keeps the box's own extent") << box + "position: absolute; top: -30px; left: 300px"
                                                              << "overflow: hidden; " << 0 << 50 << 100;
    // A float reaches from where it was placed, its margins included.
    QTest::newRow("float wider than the box") << "float: left; width: 150px; height: 30px; margin-left: 10px"
                                              << "" << 0 << 50 << 160;
    QTest::newRow("float pulled above the top") << "float: right; width: 30px; height: 10px; margin-top: -25px"
                                                << "" << -25 << 50 << 100;
    // A relative offset moves the box's own reach, not what its floats and positioned children reach.
    QTest::newRow("relative box with an absolute child") << box + "position: absolute; top: 60px; left: 120px"
                                                         << "top: -10px; left: 30px; " << -10 << 80 << 160;
    // The box's own right edge moves with the offset to 100 + 15 = 115. The float ends at 70 + 40
    // = 110 and is not moved, since moving it as well would give 125.
    QTest::newRow("relative box with a float") << box + "float: left; margin-left: 70px"
                                               << "left: 15px; " << 0 << 50 << 115;
}

void BlockLayoutTest::extents()
{
    QFETCH(QString, child);
    QFETCH(QString, containerStyle);
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, right);
    // The block around reaches as far as the box does: it adds up the box's four extents at once
    // while it stacks it, and keeps that for later.
    RenderPage page(standards
        + QStringLiteral("<div id=o style='width: 50px; height: 10px'><div id=c style='position: relative; width: "
                         "100px; height: 50px; %1'><div id=a style='%2'></div></div></div>")
              .arg(containerStyle, child));
    layOut(page);
    RenderObject* c = page.rendererById(QStringLiteral("c"));
    RenderObject* o = page.rendererById(QStringLiteral("o"));
    QVERIFY(c && o);
    // Extents are relative to the box they are asked of, so c's position is added to express them
    // in the coordinates of o.
    const int dx = c->xPosition();
    const int dy = c->yPosition();
    QCOMPARE(c->topExtent(false) + dy, top);
    QCOMPARE(c->bottomExtent(false) + dy, bottom);
    QCOMPARE(c->rightExtent(false) + dx, right);
    // o's own box runs from 0 to 10 and from 0 to 50, and it does not clip. What c reaches
    // therefore shows through, and o's edge counts only where c stays inside it, as at the top in
    // most rows.
    QCOMPARE(o->topExtent(false), qMin(0, top));
    QCOMPARE(o->bottomExtent(false), qMax(10, bottom));
    QCOMPARE(o->rightExtent(false), qMax(50, right));
    // The left extent has no column of its own; it is checked only for agreement between the two
    // blocks.
    QCOMPARE(o->leftExtent(false), qMin(0, c->leftExtent(false) + dx));
}

void BlockLayoutTest::inlineChildrenExtents_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("insertLater"); // the inline block comes by script after a first layout

    const QString wide = QStringLiteral("<span id=w style='display: inline-block; width: 300px; height: 80px'></span>");
    QTest::newRow("text and line breaks only") << QStringLiteral("aaaa<br>bbbb<br>") << false;
    QTest::newRow("inline block in the markup") << QStringLiteral("aaaa ") + wide << false;
    QTest::newRow("inline block added to text-only content") << QStringLiteral("aaaa<br>") << true;
}

// Only atomic children reach past a block of inline content; a block that never held one is not
// walked, so one that arrives later must still count.
void BlockLayoutTest::inlineChildrenExtents()
{
    QFETCH(QString, content);
    QFETCH(bool, insertLater);
    RenderPage page(standards
        + QStringLiteral("<div id=c style='width: 100px; height: 50px; line-height: 10px'>%1</div>").arg(content));
    page.document->updateRendering();
    layOut(page);
    RenderObject* c = page.rendererById(QStringLiteral("c"));
    QVERIFY(c);
    if (insertLater) {
        // Asks for the extents while there is only text, so that an answer kept from this moment
        // would show up as wrong after the inline block is added.
        QCOMPARE(c->rightExtent(false), 100);
        QCOMPARE(c->bottomExtent(false), 50);
        DOM::ElementImpl* span = page.document->createElement(DOM::DOMString(QStringLiteral("span")));
        span->ref();
        int code = 0;
        span->setAttribute(DOM::DOMString(QStringLiteral("id")), DOM::DOMString(QStringLiteral("w")), code);
        span->setAttribute(DOM::DOMString(QStringLiteral("style")),
            DOM::DOMString(QStringLiteral("display: inline-block; width: 300px; height: 80px")), code);
        page.byId(QStringLiteral("c"))->appendChild(span, code);
        span->deref();
        QCOMPARE(code, 0);
        page.document->updateRendering();
        layOut(page);
    }
    // Looks the renderers up again after the DOM change. w stays null in the row that has only
    // text, and the checks below then expect c's own 100 by 50.
    c = page.rendererById(QStringLiteral("c"));
    const RenderObject* w = page.rendererById(QStringLiteral("w"));
    QCOMPARE(c->rightExtent(false), w ? w->xPosition() + 300 : 100);
    // The line holding w may end a little below it, so w's bottom is only a lower bound. The
    // second condition makes sure w really ends below c's 50 px; otherwise the first would hold
    // without w being counted.
    if (w)
        QVERIFY(c->bottomExtent(false) >= w->yPosition() + 80 && w->yPosition() + 80 > 50);
    else
        QCOMPARE(c->bottomExtent(false), 50);
}

void BlockLayoutTest::topExtentPersistsAcrossLayouts()
{
    // The top extent only ever moves up: earlier repaint areas above the box stay covered.
    RenderPage page(standards
        + "<div id=c style='border-top: 1px solid'><div id=t style='margin-top: -20px; height: 5px'></div></div>");
    layOut(page);
    RenderObject* c = page.rendererById(QStringLiteral("c"));
    // t starts under the 1 px border and is pulled up by 20: 1 - 20 = -19.
    QCOMPARE(c->overflowExtentTop(), -19);

    int code = 0;
    // Replaces the whole style, so the negative margin goes and t moves down to 1. The recorded
    // top extent must stay at -19 all the same.
    page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("style"), DOM::DOMString("height: 5px"), code);
    page.document->updateRendering();
    layOut(page);
    QCOMPARE(page.rendererById(QStringLiteral("t"))->yPosition(), 1);
    QCOMPARE(c->overflowExtentTop(), -19);
}

// Every child of #p starts at its content edge: past the border and padding on the left, or
// before them on the right of a right-to-left block, then its own margin. (x of the three children)
void BlockLayoutTest::childrenStartAtContentEdge_data()
{
    QTest::addColumn<QString>("parent");
    QTest::addColumn<QList<int>>("xs");
    // Children 50, 60 and 70 px wide with left margins 0, 5, 0 and right margins 0, 0, 7.
    QTest::newRow("left to right") << "border-left: 3px solid; padding-left: 10px" << QList<int> {13, 18, 13};
    // The content runs from 40 to 240, after the left padding. Children line up at 240: 240 - 50 =
    // 190, 240 - 60 = 180, and 240 - 7 - 70 = 163 with the right margin. The left margin of the
    // second child does not move it here.
    QTest::newRow("right to left") << "direction: rtl; border-right: 3px solid; padding-right: 10px; padding-left: 40px"
                                   << QList<int> {190, 180, 163};
    // 10% of the 400 px containing block.
    QTest::newRow("percentage padding") << "padding-left: 10%" << QList<int> {40, 45, 40};
    // The 40 px of padding lie to the right of the content, which runs from 0 to 200, so they do
    // not enter into x: 200 - 50 = 150, 200 - 60 = 140, 200 - 7 - 70 = 123.
    QTest::newRow("right to left, percentage padding")
        << "direction: rtl; padding-right: 10%" << QList<int> {150, 140, 123};
}

void BlockLayoutTest::childrenStartAtContentEdge()
{
    QFETCH(QString, parent);
    QFETCH(QList<int>, xs);
    RenderPage page(standards
        + QStringLiteral("<div style='width: 400px'><div id=p style='width: 200px; %1'>"
                         "<div id=c0 style='width: 50px; height: 5px'></div>"
                         "<div id=c1 style='width: 60px; height: 5px; margin-left: 5px'></div>"
                         "<div id=c2 style='width: 70px; height: 5px; margin-right: 7px'></div></div></div>")
              .arg(parent));
    layOut(page);
    for (int i = 0; i < xs.size(); ++i) {
        RenderObject* child = page.rendererById(QStringLiteral("c%1").arg(i));
        QVERIFY(child);
        QCOMPARE(child->xPosition(), xs[i]);
    }
}

// Each child is as wide as the content of the block that stacks it, whatever the blocks stacked
// before it held: #b and #c come after a narrower block with children of its own.
void BlockLayoutTest::childrenWidthsFollowTheirOwnBlock_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QList<int>>("widths"); // of #a1, #a2, #b, #c

    // #a1 has no width and fills its block's 100 px of content, without the padding, and #a2 takes
    // half of it. #b and #c must then be measured against the 300 px of #p again; a width left
    // over from #a would give 100 and 50.
    QTest::newRow("a narrower block before")
        << "<div id=a style='width: 100px; padding-left: 7px'><div id=a1></div><div id=a2 style='width: 50%'></div>"
           "</div>"
        << QList<int> {100, 50, 300, 150};
    QTest::newRow("blocks two deep before")
        << "<div style='width: 200px'><div id=a style='width: 80px; border-right: 4px solid'><div id=a1></div>"
           "<div id=a2 style='width: 25%'></div></div></div>"
        << QList<int> {80, 20, 300, 150};
    QTest::newRow("a table cell's blocks before")
        << "<table style='border-spacing: 0'><tr><td id=a style='width: 60px; padding: 0'><div id=a1></div>"
           "<div id=a2 style='width: 50%'></div></td></tr></table>"
        << QList<int> {60, 30, 300, 150};
    QTest::newRow("a float's blocks before")
        << "<div id=a style='float: left; width: 40px'><div id=a1></div><div id=a2 style='width: 50%'></div></div>"
        << QList<int> {40, 20, 300, 150};
}

// #p has padding and a border, so using its box width instead of its content width would give #b
// 325 and not 300. The clear on #b takes it below the float in the last row.
void BlockLayoutTest::childrenWidthsFollowTheirOwnBlock()
{
    QFETCH(QString, first);
    QFETCH(QList<int>, widths);
    RenderPage page(standards
        + QStringLiteral("<div id=p style='width: 300px; padding: 0 10px; border-left: 5px solid'>%1"
                         "<div id=b style='clear: both'></div><div id=c style='width: 50%'></div></div>")
              .arg(first));
    layOut(page);
    const QStringList ids {QStringLiteral("a1"), QStringLiteral("a2"), QStringLiteral("b"), QStringLiteral("c")};
    for (int i = 0; i < ids.size(); ++i) {
        RenderObject* child = page.rendererById(ids[i]);
        QVERIFY2(child, qPrintable(ids[i]));
        QCOMPARE(child->boxWidth(), widths[i]);
    }
}

// Pages are 1000 px high. breakAt is the number, counted from 1, of the page that a box running
// from top to bottom crosses into, or 0 if it stays on one page.
void BlockLayoutTest::paging_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("bottom");
    QTest::addColumn<int>("breakAt");

    QTest::newRow("inside one page") << 100 << 900 << 0;
    QTest::newRow("ends on the page edge") << 100 << 1000 << 0;
    QTest::newRow("crosses into the second page") << 900 << 1100 << 2;
    // A bottom edge exactly on a page boundary still belongs to the page above it, so 1000 to 2000
    // fills the second page without crossing into the third.
    QTest::newRow("starts on the second page") << 1000 << 2000 << 0;
    QTest::newRow("crosses into the third page") << 1500 << 2500 << 3;
}

// Needs no layout, as the answers depend only on the page range and the coordinates passed in.
// Until a range is set there are no pages, and both functions return 0 whatever they are asked.
void BlockLayoutTest::paging()
{
    QFETCH(int, top);
    QFETCH(int, bottom);
    QFETCH(int, breakAt);
    RenderPage page(standards + "<div id=t style='height: 10px'></div>");
    orvel::RenderCanvas* root = page.root();
    QCOMPARE(root->nextPageTop(1500), 0);
    QCOMPARE(root->pageBreakBetween(top, bottom), 0);
    root->setPageRange(0, 1000);
    QCOMPARE(root->nextPageTop(1500), 2000);
    QCOMPARE(root->pageBreakBetween(top, bottom), breakAt);
}

// t would follow the first block at 100, but the forced break takes it to the next page top, 1000,
// and it ends at 1050. u would then run to 2010, past the page end at 2000, so it moves there as a
// whole. v starts where u ends, 2000 + 960 = 2960, and its 20 px still fit on that page.
void BlockLayoutTest::pageBreakBeforeAlwaysPushesChild()
{
    RenderPage page(standards
        + "<div id=p><div style='height: 100px'></div><div id=t style='page-break-before: always; height: 50px'>"
          "</div><div id=u style='height: 960px'></div><div id=v style='height: 20px'></div></div>");
    layOutForPrinting(page);
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    QCOMPARE(t->yPosition(), 1000);
    QVERIFY(t->flag(RenderObject::MovedToPageTop));
    // The parent has to know that something inside it was pushed down, not only the child that
    // moved.
    QVERIFY(page.rendererById(QStringLiteral("p"))->hasPushedContent());
    // u crosses the second page's end and moves to the third page; v follows it.
    QCOMPARE(page.rendererById(QStringLiteral("u"))->yPosition(), 2000);
    QCOMPARE(page.rendererById(QStringLiteral("v"))->yPosition(), 2960);
    page.root()->setPrinting(false);
}

// Supplies main(), which runs the private slots in the order they are declared. As the class is
// defined in a .cpp file, the moc output has to be included after it, or its meta-object code
// would be missing at link time.
QTEST_MAIN(BlockLayoutTest)
#include "tst_block_layout.moc"
