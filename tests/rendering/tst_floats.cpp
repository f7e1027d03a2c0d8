/*
 * Checks where floats are placed, how their entries spread between the float lists of blocks, and
 * what those lists answer about edges and line widths. Pages are laid out from markup, and a
 * block's list is then read directly or through queries such as leftEdgeAt() and
 * availableLineWidth(). Entry positions are relative to the block that holds the list, so one
 * float has different numbers in different blocks. Two tests compare against an independent
 * result: a plain walk of the list for the edges, and a freshly built page for the lists left
 * after edits.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_block.h"

#include <QtTest>

using orvel::FloatEntry;
using orvel::RenderBlock;
using orvel::RenderObject;

namespace {

// Finds the entry by the identity of the float's renderer. Null means either that the block has no
// list or that the list does not hold this float.
const FloatEntry* entryFor(const RenderBlock* block, const RenderObject* box)
{
    if (!block->floatList())
        return nullptr;
    for (const FloatEntry* entry : *block->floatList()) {
        if (entry->floatBox == box)
            return entry;
    }
    return nullptr;
}

// What an edge query gives for one side at one y: the edge itself, how far below y the float
// making it still reaches, and whether that float may be cleared.
struct Edge {
    int edge;
    int remaining;
    bool canClear;
};

// The edge a side's floats make at y, found by walking the whole list in order.
Edge walkedEdge(const RenderBlock* block, int y, int fixed, bool right)
{
    // With no float at y the fixed edge stands, with 1 remaining and clearing allowed. The block's
    // own queries must give the same defaults.
    Edge result {fixed, 1, true};
    for (const FloatEntry* entry : *block->floatList()) {
        // An entry covers its top but not its bottom: one from 0 to 50 counts at y 49 and no
        // longer at y 50. An entry without height therefore covers no y at all.
        if (entry->rightSide() != right || entry->topY > y || y >= entry->bottomY)
            continue;
        // A left float limits the line at its outer right side, a right float at its outer left
        // side.
        const int value = right ? entry->leftX : entry->leftX + entry->outerWidth;
        // The comparison is strict, so of several floats making the same edge the first in the
        // list is kept. If two left floats both reach 100 and end at 10 and 40 in that order, the
        // remaining height at y 0 is 10.
        if (right ? value < result.edge : value > result.edge) {
            // Only the -orvel- value of the side being asked about keeps a float from being
            // cleared.
            const int blocking = right ? orvel::RenderStyle::FloatOrvelRight : orvel::RenderStyle::FloatOrvelLeft;
            result = {value, entry->bottomY - y, entry->floatBox->style()->floating() != blocking};
        }
    }
    return result;
}

// Every y over the block and around it gets the edges a walk of the list gives.
void compareEdgesWithWalk(const RenderBlock* block)
{
    // The walk reads the list without a check of its own, so it has to exist. A failure here
    // returns from this helper only, which is why the caller asks currentTestFailed() after a call
    // that more steps follow.
    QVERIFY(block->floatList());
    // The range starts above the block and ends below it, because entries can lie outside the
    // block's own height and the queries must hold there too.
    for (int y = -200; y < block->boxHeight() + 200; ++y) {
        for (bool right : {false, true}) {
            // 300 is the width of the block c in the pages compared here, so it is the right edge
            // when no float is in the way.
            const int fixed = right ? 300 : 0;
            // The walk gives a remaining height of at least 1, so a query that leaves this output
            // untouched fails on the -1.
            int remaining = -1;
            bool canClear = false;
            const int edge = right ? block->rightEdgeAt(y, fixed, false, &remaining, &canClear)
                                   : block->leftEdgeAt(y, fixed, false, &remaining, &canClear);
            const Edge expected = walkedEdge(block, y, fixed, right);
            const QString where = QStringLiteral("y %1, %2 side").arg(y).arg(QLatin1String(right ? "right" : "left"));
            // The message names the y and the side, which the bare comparison would not show among
            // hundreds of passes.
            QVERIFY2(edge == expected.edge, qPrintable(where));
            QVERIFY2(remaining == expected.remaining, qPrintable(where));
            QVERIFY2(canClear == expected.canClear, qPrintable(where));
        }
    }
    // The lowest float bottoms, of each side and of both, as a walk of the list finds them.
    int lowest[2] = {0, 0};
    // The side serves as the index, 0 for left and 1 for right. Starting from zero means that a
    // side without floats, or with all its bottoms above the block's top, counts as 0.
    for (const FloatEntry* entry : *block->floatList())
        lowest[entry->rightSide()] = qMax(lowest[entry->rightSide()], entry->bottomY);
    QCOMPARE(block->lowestLeftFloatBottom(), lowest[0]);
    QCOMPARE(block->lowestRightFloatBottom(), lowest[1]);
    QCOMPARE(block->lowestFloatBottom(), qMax(lowest[0], lowest[1]));
}

// The node is cast without a check, so the object must belong to an element. The caller below
// handles anonymous blocks before asking for an id.
QString idOf(const RenderObject* object)
{
    const auto* element = static_cast<const DOM::ElementImpl*>(object->node());
    return element->getAttribute(DOM::DOMString(QStringLiteral("id"))).string();
}

// Every block's float list, one entry a line, naming each float by its element's id: two pages of
// the same markup describe alike whatever happened to their lists before.
QString describeFloatLists(const RenderObject* top)
{
    QString out;
    for (const RenderObject* o = top; o; o = o->nextInTreeOrder()) {
        if (!o->isBlockObject())
            continue;
        const auto* block = static_cast<const RenderBlock*>(o);
        // A missing list and an empty one are both left out, so a block whose list was emptied by
        // edits describes like one that never had a list.
        if (!block->floatList() || block->floatList()->isEmpty())
            continue;
        out += QStringLiteral("block %1\n").arg(block->isAnonymous() ? QStringLiteral("(anonymous)") : idOf(block));
        for (const FloatEntry* entry : *block->floatList()) {
            // Positions, width and the raw bits all go in, and entries keep their list order, so
            // two lists holding the same floats still differ if any of these do.
            out += QStringLiteral("  %1 y %2..%3 x %4 w %5 bits %6\n")
                       .arg(idOf(entry->floatBox))
                       .arg(entry->topY)
                       .arg(entry->bottomY)
                       .arg(entry->leftX)
                       .arg(entry->outerWidth)
                       .arg(entry->bits);
        }
    }
    return out;
}

} // namespace

class FloatsTest : public QObject {
    Q_OBJECT

private slots:
    void placement_data();
    void placement();
    void lineWidthWithIndent_data();
    void lineWidthWithIndent();
    void copiedDownIntoFollowingSibling();
    void copiedUpFromChild();
    void clearBothCopiesNothing();
    void removedFloatLeavesEveryList();
    void edgesMatchAWalkOfTheList_data();
    void edgesMatchAWalkOfTheList();
    void listsAfterEditsMatchAFreshPage_data();
    void listsAfterEditsMatchAFreshPage();
};

// The x and y columns are the expected position of the second float, in a block 300 wide whose
// first float is 100 wide and 50 high in each row.
void FloatsTest::placement_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");

    const QString left100 = QStringLiteral("float: left; width: 100px; height: 50px");
    // 100 + 150 fits into 300, so the second float stays on the same level.
    QTest::newRow("side by side") << left100 << "float: left; width: 150px; height: 30px" << 100 << 0;
    // 100 + 250 is more than 300, so the float moves down to y 50, where the first one ends.
    QTest::newRow("too wide beside goes below") << left100 << "float: left; width: 250px; height: 30px" << 0 << 50;
    // 400 never fits into 300, so the float cannot wait for enough room. It settles at the first y
    // where no other float takes any width.
    QTest::newRow("wider than the block waits for the whole width")
        << left100 << "float: left; width: 400px; height: 30px" << 0 << 50;
    // The float's left side is at 300 - 80 = 220.
    QTest::newRow("right float at the right edge") << left100 << "float: right; width: 80px; height: 30px" << 220 << 0;
    // At y 0 only 200 are free. At y 50 the float fits and starts at 300 - 250 = 50.
    QTest::newRow("right float too wide goes below")
        << left100 << "float: right; width: 250px; height: 30px" << 50 << 50;
    QTest::newRow("clear left starts below left floats")
        << left100 << "float: left; clear: left; width: 10px; height: 30px" << 0 << 50;
    QTest::newRow("clear right ignores left floats")
        << left100 << "float: left; clear: right; width: 10px; height: 30px" << 100 << 0;
    // A float beside an -orvel-left float may not clear it: it is placed at once, overlapping.
    QTest::newRow("-orvel-left cannot be cleared") << "float: -orvel-left; width: 100px; height: 50px"
                                                   << "float: left; width: 250px; height: 30px" << 100 << 0;
    // The position excludes the float's own margin: 100 + 20 + 5 = 125. With the width of 150 the
    // row ends at 275, so both floats fit side by side.
    QTest::newRow("margins take part") << "float: left; width: 100px; height: 50px; margin-right: 20px"
                                       << "float: left; width: 150px; height: 30px; margin-left: 5px" << 125 << 0;
}

void FloatsTest::placement()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, x);
    QFETCH(int, y);
    RenderPage page(QStringLiteral("<!DOCTYPE html><body style='margin: 0'><div id=c style='width: 300px'>"
                                   "<div id=f1 style='%1'></div><div id=f2 style='%2'></div><div></div></div>")
                        .arg(first, second));
    page.root()->layout();
    // Floats among block children: the block places them itself (lines place the others).
    RenderObject* f2 = page.rendererById(QStringLiteral("f2"));
    QVERIFY(f2);
    QCOMPARE(f2->xPosition(), x);
    QCOMPARE(f2->yPosition(), y);
    const FloatEntry* entry = entryFor(page.blockById(QStringLiteral("c")), f2);
    QVERIFY(entry);
    // An entry measures the outer box, margins included, while the renderer's position is that of
    // the box inside them. The top margin is therefore taken off here and both margins are added
    // for the bottom.
    QCOMPARE(entry->topY, y - f2->marginTop());
    QCOMPARE(entry->bottomY, entry->topY + f2->marginTop() + f2->boxHeight() + f2->marginBottom());
}

void FloatsTest::lineWidthWithIndent_data()
{
    QTest::addColumn<QString>("indent");
    QTest::addColumn<bool>("firstLine");
    QTest::addColumn<int>("width");

    // The float takes 100 of the 300, which leaves 200 before any indent.
    QTest::newRow("no indent") << "0" << true << 200;
    QTest::newRow("fixed indent on the first line") << "20px" << true << 180;
    QTest::newRow("indent skipped after the first line") << "20px" << false << 200;
    // The percentage refers to the body's 600, not to the block's own 300: 200 - 60 = 140. Taken
    // from 300 it would give 170.
    QTest::newRow("percent of the containing block") << "10%" << true << 140;
    // 200 - 500 is negative, and the width stops at zero.
    QTest::newRow("never below zero") << "500px" << true << 0;
}

void FloatsTest::lineWidthWithIndent()
{
    QFETCH(QString, indent);
    QFETCH(bool, firstLine);
    QFETCH(int, width);
    RenderPage page(
        QStringLiteral("<!DOCTYPE html><body style='margin: 0; width: 600px'><div id=c style='width: 300px; "
                       "text-indent: %1'><div style='float: left; width: 100px; height: 50px'></div><div>x</div></div>")
            .arg(indent));
    page.root()->layout();
    RenderBlock* c = page.blockById(QStringLiteral("c"));
    QVERIFY(c);
    // The indent counts only while the block is marked as being on its first line, so the test
    // sets that mark itself instead of relying on what layout left.
    c->setFirstLineActive(firstLine);
    bool canClear = false;
    // y 10 lies beside the float, which covers 0 to 50.
    QCOMPARE(int(c->availableLineWidth(10, &canClear)), width);
    QVERIFY(canClear);
    // Below the float the whole content width is free.
    c->setFirstLineActive(false);
    // The float's bottom is excluded, so y 50 is already free of it.
    QCOMPARE(int(c->availableLineWidth(50)), 300);
}

// A float higher than the blocks after it must narrow their lines too, so each one it reaches gets
// a copy of the entry, shifted into its own coordinates.
void FloatsTest::copiedDownIntoFollowingSibling()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html><body style='margin: 0'><div id=c style='width: 300px'>"
                                   "<div id=f style='float: left; width: 100px; height: 50px'></div>"
                                   "<div id=a style='height: 10px'></div><div id=b style='height: 10px'></div>"
                                   "<div id=z style='height: 60px'></div></div>"));
    page.root()->layout();
    RenderObject* f = page.rendererById(QStringLiteral("f"));
    RenderBlock* b = page.blockById(QStringLiteral("b"));
    const FloatEntry* copy = entryFor(b, f);
    QVERIFY(copy);
    // b starts 10 below the float's top, so the copy runs from -10 to 40 in b. That gives 300 -
    // 100 = 200 at y 0 and the full 300 at y 45.
    QCOMPARE(copy->topY, -10);
    QVERIFY(copy->paintedElsewhere());
    QCOMPARE(int(b->availableLineWidth(0)), 200);
    QCOMPARE(int(b->availableLineWidth(45)), 300);
    // z begins at 20 and holds the part of the float that still reaches into it.
    QCOMPARE(entryFor(page.blockById(QStringLiteral("z")), f)->bottomY, 30);
}

void FloatsTest::copiedUpFromChild()
{
    RenderPage page(
        QStringLiteral("<!DOCTYPE html><body id=body style='margin: 0'><div id=c style='width: 300px'>"
                       "<div id=a><div id=f style='float: left; width: 100px; height: 50px'></div><div></div>"
                       "</div><div id=b style='height: 10px'></div></div>"));
    page.root()->layout();
    RenderObject* f = page.rendererById(QStringLiteral("f"));
    RenderBlock* a = page.blockById(QStringLiteral("a"));
    RenderBlock* c = page.blockById(QStringLiteral("c"));
    RenderBlock* body = page.blockById(QStringLiteral("body"));
    // The child holds only a float and an empty block, neither of which gives it height, so the
    // float hangs out by its full 50.
    QCOMPARE(a->boxHeight(), 0);
    QVERIFY(a->floatsOverhang());
    // The float hangs out of a, c and the body: each block sharing the layer hands the painting
    // up, and the root element's block, which hands its floats to nobody, paints it.
    auto* html = static_cast<RenderBlock*>(page.root()->firstChildRenderer());
    QVERIFY(entryFor(a, f)->paintedElsewhere());
    QVERIFY(entryFor(c, f)->paintedElsewhere());
    QVERIFY(entryFor(body, f)->paintedElsewhere());
    QVERIFY(!entryFor(html, f)->paintedElsewhere());
    QVERIFY(!entryFor(page.root(), f));
    QCOMPARE(c->lowestFloatBottom(), 50);
    // The extent takes in the float only where it is painted. The root element's block reaches 50
    // with it, while the body stops at 10, the height that b gives it.
    QCOMPARE(html->bottomExtent(false), 50);
    QCOMPARE(body->bottomExtent(false), 10);
    // The float came up from a into c, and from there goes down into the sibling that follows a.
    QVERIFY(entryFor(page.blockById(QStringLiteral("b")), f));
}

void FloatsTest::clearBothCopiesNothing()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html><body style='margin: 0'><div id=c style='width: 300px'>"
                                   "<div style='float: left; width: 100px; height: 50px'></div>"
                                   "<div id=b style='clear: both; height: 10px'></div></div>"));
    page.root()->layout();
    RenderBlock* b = page.blockById(QStringLiteral("b"));
    // Clearing moves b to the float's bottom at 50, so no part of the float reaches into it and
    // there is nothing to copy.
    QCOMPARE(b->yPosition(), 50);
    QVERIFY(!b->floatList() || b->floatList()->isEmpty());
}

void FloatsTest::removedFloatLeavesEveryList()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html><body style='margin: 0'><div id=c style='width: 300px'>"
                                   "<div id=f style='float: left; width: 100px; height: 50px'></div>"
                                   "<div id=b style='height: 10px'></div></div>"));
    page.root()->layout();
    RenderObject* f = page.rendererById(QStringLiteral("f"));
    RenderBlock* b = page.blockById(QStringLiteral("b"));
    RenderBlock* c = page.blockById(QStringLiteral("c"));
    // Both lists must hold the float at first, or finding them empty later would prove nothing.
    QVERIFY(entryFor(b, f) && entryFor(c, f));
    int code = 0;
    page.byId(QStringLiteral("c"))->removeChild(page.byId(QStringLiteral("f")), code);
    QCOMPARE(code, 0);
    // No entry may outlive its float: the lists are read before the next layout.
    QVERIFY(!c->floatList() || c->floatList()->isEmpty());
    QVERIFY(!b->floatList() || b->floatList()->isEmpty());
    // After the new layout the line has the whole width back.
    page.root()->layout();
    QCOMPARE(int(b->availableLineWidth(0)), 300);
}

void FloatsTest::edgesMatchAWalkOfTheList_data()
{
    QTest::addColumn<QString>("floats");

    QString stacked;
    // Every third float goes right and the others left. Widths run through 20, 35, 50 and 65 and
    // heights from 1 to 36 in steps of 7, so the two cycles overlap in many ways.
    for (int i = 0; i < 60; ++i)
        stacked += QStringLiteral("<div style='float: %1; width: %2px; height: %3px'></div>")
                       .arg(QLatin1String(i % 3 ? "left" : "right"))
                       .arg(20 + i % 4 * 15)
                       .arg(1 + i % 6 * 7);
    QTest::newRow("many small floats of both sides") << stacked;
    // A short list is walked and a long one asked through its index: with the first float and the
    // span these lists hold eight and nine entries, and taking the first float out crosses over.
    for (int count : {6, 7}) {
        QString around;
        // Sides alternate from the right, widths grow by 5 and heights repeat 8, 19, 30, so
        // bottoms do not simply rise along the list.
        for (int i = 0; i < count; ++i)
            around += QStringLiteral("<div style='float: %1; width: %2px; height: %3px'></div>")
                          .arg(QLatin1String(i % 2 ? "left" : "right"))
                          .arg(15 + i * 5)
                          .arg(8 + i % 3 * 11);
        QTest::newRow(qPrintable(QStringLiteral("%1 entries in the list").arg(count + 2))) << around;
    }
    // The heights 5000, 3, 2000 and 17 put long floats ahead of short ones. The lowest bottom is
    // then far from the end of the list, and an early entry still counts long after later ones
    // have ended.
    QTest::newRow("tall float beside short ones") << "<div style='float: left; width: 30px; height: 5000px'></div>"
                                                     "<div style='float: left; width: 30px; height: 3px'></div>"
                                                     "<div style='float: right; width: 40px; height: 2000px'></div>"
                                                     "<div style='float: left; width: 30px; height: 17px'></div>";
    // A margin of -120 and a height of 40 add up to an outer height of -80, so a bottom can come
    // out above its own top.
    QTest::newRow("float above the block's top")
        << "<div style='float: left; width: 50px; height: 40px; margin-top: -120px'></div>"
           "<div style='float: left; width: 20px; height: 40px'></div>";
    // Equal edges: the first float in the list decides how far it goes and whether it may be cleared.
    QTest::newRow("equal edges, first in the list wins")
        << "<div style='float: left; width: 100px; height: 10px'></div>"
           "<div style='float: -orvel-left; width: 0; height: 80px; margin-left: -100px'></div>"
           "<div style='float: left; width: 100px; height: 40px; clear: left'></div>";
    // The first two floats have no height and so cover no y, while the last covers exactly one.
    QTest::newRow("empty and zero-height floats") << "<div style='float: left; width: 0; height: 0'></div>"
                                                     "<div style='float: right; width: 10px; height: 0'></div>"
                                                     "<div style='float: left; width: 10px; height: 1px'></div>";
}

void FloatsTest::edgesMatchAWalkOfTheList()
{
    QFETCH(QString, floats);
    // The row's floats stand between a first float and a final span float, which are the two taken
    // out later. The trailing text makes lines that run beside the floats.
    RenderPage page(QStringLiteral("<!DOCTYPE html><body style='margin: 0'><div id=c style='width: 300px'>"
                                   "<div id=first style='float: left; width: 5px; height: 9px'></div>%1"
                                   "<span id=s style='float: left; width: 70px; height: 45px'></span>"
                                   "text that wraps beside the floats over several lines of the block</div>")
                        .arg(floats));
    page.root()->layout();
    RenderBlock* c = page.blockById(QStringLiteral("c"));
    QVERIFY(c);
    compareEdgesWithWalk(c);
    // A failed check inside the helper ends only the helper, so the test has to stop here itself.
    if (QTest::currentTestFailed())
        return;
    // Taking a float out moves the later entries up the list; the edges follow.
    int code = 0;
    page.byId(QStringLiteral("c"))->removeChild(page.byId(QStringLiteral("first")), code);
    QCOMPARE(code, 0);
    // This comparison comes before any layout: the queries must already match the shortened list.
    // The next one repeats it after the lists were built again.
    compareEdgesWithWalk(c);
    if (QTest::currentTestFailed())
        return;
    page.root()->layout();
    compareEdgesWithWalk(c);
    if (QTest::currentTestFailed())
        return;
    // The span float comes last in the list and is often the lowest: its bottom must go with it.
    page.byId(QStringLiteral("c"))->removeChild(page.byId(QStringLiteral("s")), code);
    QCOMPARE(code, 0);
    compareEdgesWithWalk(c);
}

// Edits that drop and build the lists again many times over: the entries freed on the way are
// handed out again, and no list may keep one that went or share one with another list.
void FloatsTest::listsAfterEditsMatchAFreshPage_data()
{
    QTest::addColumn<QString>("markup");

    // The test finds "width: 300px" and "height: 90px" by their text, so each may occur only once
    // in the finished markup: the width on c, the height on g.
    const QString siblings
        = QStringLiteral("<div id=c style='width: %1'>"
                         "<div id=f style='float: left; width: 100px; height: 70px'></div>"
                         "<div id=g style='float: right; width: 40px; height: %2'></div>"
                         "<div id=a style='height: 10px'>a</div><div id=b style='height: 10px'>b</div>"
                         "<div id=d><div id=e style='height: 20px'>e</div></div>"
                         "<div id=z style='height: 60px'>text beside the floats</div></div>");
    QTest::newRow("floats copied into siblings and their children")
        << siblings.arg(QStringLiteral("300px"), QStringLiteral("90px"));
    // Here the floats sit in a child without height of its own. They are copied up into c and then
    // down into the blocks after it, one of which adds a small float itself.
    const QString nested = QStringLiteral(
        "<div id=c style='width: %1'><div id=o>"
        "<div id=f style='float: left; width: 100px; height: 70px'></div>"
        "<div id=g style='float: right; width: 40px; height: %2'></div></div>"
        "<div id=a style='height: 10px'>a</div><div id=b>b<div id=h style='float: left; width: 10px; height: 5px'>"
        "</div></div><div id=z style='height: 60px'>text beside the floats</div></div>");
    QTest::newRow("floats copied up from a child and down again")
        << nested.arg(QStringLiteral("300px"), QStringLiteral("90px"));
}

void FloatsTest::listsAfterEditsMatchAFreshPage()
{
    QFETCH(QString, markup);
    const QString prologue = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");
    RenderPage page(prologue + markup);
    page.root()->layout();
    int code = 0;
    // The attribute replaces the element's whole style, so a caller must repeat the declarations
    // that are to stay, as the calls for g do with its side and width.
    const auto setStyle = [&](const QString& id, const QString& style) {
        page.byId(id)->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(style), code);
        QCOMPARE(code, 0);
        page.document->updateRendering();
        page.root()->layout();
    };
    QString expected = markup;
    // The rounds use widths of 260, 280 and 300 and heights of 30, 70 and 110. In the siblings row
    // z runs from 40 to 100, so the float first ends above it, then inside it, and at last below
    // it.
    for (int round = 0; round < 3; ++round) {
        // Each width builds every list again; the float's height changes which blocks it reaches.
        const QString width = QStringLiteral("%1px").arg(260 + 20 * round);
        const QString height = QStringLiteral("%1px").arg(30 + 40 * round);
        setStyle(QStringLiteral("c"), QStringLiteral("width: ") + width);
        setStyle(QStringLiteral("g"), QStringLiteral("float: right; width: 40px; height: ") + height);
        // Each round starts from the original markup, since the texts replaced below are gone once
        // they have been replaced. After the loop this holds the last round's values, 300px and
        // 110px.
        expected = markup;
        expected.replace(QStringLiteral("width: 300px"), QStringLiteral("width: ") + width);
        expected.replace(QStringLiteral("height: 90px"), QStringLiteral("height: ") + height);
    }
    // The float's parent is c in one row and o in the other, so it is looked up and not named.
    page.byId(QStringLiteral("g"))->parentNode()->removeChild(page.byId(QStringLiteral("g")), code);
    QCOMPARE(code, 0);
    page.document->updateRendering();
    page.root()->layout();
    // Cuts the same float out of the expected markup, from its opening to the end of its closing
    // tag, whose length is the 6. This works only while the float has no child elements, as the
    // first closing tag found must be its own.
    const int start = expected.indexOf(QLatin1String("<div id=g"));
    expected.remove(start, expected.indexOf(QLatin1String("</div>"), start) + 6 - start);
    // The lists built after the float went take the blocks its entries gave back.
    setStyle(QStringLiteral("c"), QStringLiteral("width: 250px"));
    expected.replace(QRegularExpression(QStringLiteral("id=c style='width: [0-9]+px'")),
        QStringLiteral("id=c style='width: 250px'"));

    // The comparison page gets the final markup at once and is laid out a single time, so its
    // lists have no earlier state behind them.
    RenderPage fresh(prologue + expected);
    fresh.root()->layout();
    const QString edited = describeFloatLists(page.root());
    const QString built = describeFloatLists(fresh.root());
    // Two empty descriptions would also be equal, so the remaining float has to appear in at least
    // one list.
    QVERIFY(built.contains(QLatin1String("  f ")));
    // Both descriptions are printed in full on a mismatch, as QCOMPARE may shorten long strings.
    if (edited != built)
        qWarning().noquote() << "after the edits:\n" << edited << "\nfrom scratch:\n" << built;
    QCOMPARE(edited, built);
}

QTEST_MAIN(FloatsTest)
#include "tst_floats.moc"
