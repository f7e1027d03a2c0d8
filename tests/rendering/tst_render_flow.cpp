/*
 * Drives the line-box list of block and inline flows directly, mostly with lines built by hand
 * instead of by a layout, so that positions, links and stale flags are known numbers. A test loads
 * a small page, looks up a flow by id, gives it lines or children, calls one operation and checks
 * the list, the marks, the paint count or the extents. The lines live in the render arena and hang
 * off the flow, so the page has to outlive them. Where stale marks are checked, the flags are
 * cleared just before the call under test; otherwise marks left by the setup would be counted too.
 */
#include "line_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/inline_box.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_flow.h"
#include "rendering/render_inline.h"
#include "rendering/render_text.h"

#include <QtTest>

using orvel::InlineBox;
using orvel::InlineFlowBox;
using orvel::RenderFlow;
using orvel::RenderObject;
using orvel::RootInlineBox;

namespace {

// The flow with this id, or null when the id has no renderer or the renderer is neither block nor
// inline. Callers check the result with QVERIFY before using it.
RenderFlow* flowById(const RenderPage& page, const QString& id)
{
    RenderObject* object = page.rendererById(id);
    // The kind is tested before the cast because static_cast checks nothing at run time.
    return object && (object->isBlockObject() || object->isInlineObject()) ? static_cast<RenderFlow*>(object) : nullptr;
}

// A line whose painting is counted.
class CountingLine : public RootInlineBox {
public:
    // The counter belongs to the caller and is shared by the lines of one addLines call, so it
    // must live as long as they can be painted.
    CountingLine(RenderObject* object, int* paints)
        : RootInlineBox(object)
        , m_paints(paints)
    {
    }
    // Counts the call and draws nothing, which lets a test paint with a PaintInfo that was given
    // no painter.
    void paintBox(orvel::PaintInfo&, int, int) override { ++*m_paints; }

private:
    int* m_paints;
};

// Lines of 20 px, one under the other, each 100 px wide, put into the flow's list.
QList<RootInlineBox*> addLines(RenderFlow* flow, int count, int* paints = nullptr)
{
    QList<RootInlineBox*> lines;
    InlineFlowBox* first = nullptr;
    InlineFlowBox* previous = nullptr;
    for (int i = 0; i < count; ++i) {
        // The boxes are placed in the flow's render arena, not on the heap, so they must never be
        // freed with a plain delete. A counter selects the counting kind of line.
        RootInlineBox* line = paints ? new (flow->renderArena()) CountingLine(flow, paints)
                                     : new (flow->renderArena()) RootInlineBox(flow);
        line->setY(20 * i);
        line->setWidth(100);
        line->setHeight(20);
        line->setLineOverflow(20 * i, 20 * i + 20);
        // Neighbours are linked both ways before the flow sees them, because appendLineBoxChain is
        // handed just the head and has to reach the rest through these links.
        if (previous) {
            previous->setObjectNextBox(line);
            line->setObjectPrevBox(previous);
        } else {
            first = line;
        }
        previous = line;
        lines << line;
    }
    flow->appendLineBoxChain(first);
    return lines;
}

} // namespace

// Qt Test runs the private slots as tests; one ending in _data supplies the rows for the slot of
// the same name without the ending.
class RenderFlowTest : public QObject {
    Q_OBJECT

private slots:
    void makeAndDropLineBoxes();
    void cutAndAppendChains();
    void forgetUnlinksAnyBox();
    void childChangesMarkLines_data();
    void childChangesMarkLines();
    void appendsAfterALayoutMarkTheLastLine();
    void childrenAcrossContinuations_data();
    void childrenAcrossContinuations();
    void makeFlowForByDisplay_data();
    void makeFlowForByDisplay();
    void paintSkipsLinesOutsideTheDamage_data();
    void paintSkipsLinesOutsideTheDamage();
    void hitTestAtTheLineEdges_data();
    void hitTestAtTheLineEdges();
    void extentsIncludeChildren();
};

// On a block the boxes made with these arguments are root boxes, added at the tail; dropping takes
// them off from the tail again, and the head must follow when the last one goes.
void RenderFlowTest::makeAndDropLineBoxes()
{
    RenderPage page(QStringLiteral("<div id=t>x</div><span id=s>y</span>"));
    RenderFlow* block = flowById(page, QStringLiteral("t"));
    RenderFlow* inlineFlow = flowById(page, QStringLiteral("s"));
    QVERIFY(block && inlineFlow);
    auto* first = static_cast<InlineFlowBox*>(block->makeInlineBox(false, true));
    auto* second = static_cast<InlineFlowBox*>(block->makeInlineBox(false, true));
    QVERIFY(first && second);
    QVERIFY(first->isRootBox() && second->isRootBox());
    QCOMPARE(block->firstLineBox(), first);
    QCOMPARE(block->lastLineBox(), second);
    QCOMPARE(first->objectNextBox(), second);
    QCOMPARE(second->objectPrevBox(), first);
    // The remaining box must lose its next link as well; a stale link would lead from the list
    // into the dropped box.
    block->dropLastLineBox(nullptr);
    QCOMPARE(block->firstLineBox(), first);
    QCOMPARE(block->lastLineBox(), first);
    QVERIFY(!first->objectNextBox());
    block->dropLastLineBox(nullptr);
    QVERIFY(!block->firstLineBox() && !block->lastLineBox());
    block->dropLastLineBox(nullptr); // an empty list stays empty

    // An inline flow makes flow boxes that are not roots.
    InlineBox* fragment = inlineFlow->makeInlineBox(false, false);
    QVERIFY(fragment && fragment->isFlowBox() && !fragment->isRootBox());
    QCOMPARE(inlineFlow->firstLineBox(), fragment);
    // A full layout deletes the list.
    inlineFlow->markInlineBoxesStale(true, false);
    QVERIFY(!inlineFlow->firstLineBox());
}

void RenderFlowTest::cutAndAppendChains()
{
    RenderPage page(QStringLiteral("<div id=t>x</div>"));
    RenderFlow* flow = flowById(page, QStringLiteral("t"));
    QVERIFY(flow);
    const QList<RootInlineBox*> lines = addLines(flow, 3);
    QCOMPARE(flow->firstLineBox(), lines[0]);
    QCOMPARE(flow->lastLineBox(), lines[2]);

    // Cutting from the middle keeps the head; the cut boxes are detached.
    flow->cutLineBoxesFrom(static_cast<InlineFlowBox*>(lines[1]));
    // The cut box and those after it leave the list together, but they are not destroyed: the same
    // pointers are read and appended again below.
    QCOMPARE(flow->lastLineBox(), lines[0]);
    QVERIFY(!lines[0]->objectNextBox());
    QVERIFY(lines[1]->isDetached() && lines[2]->isDetached() && !lines[0]->isDetached());
    flow->appendLineBoxChain(static_cast<InlineFlowBox*>(lines[1]));
    // Only lines[1] was passed, so finding lines[2] as the tail shows that the cut kept the link
    // between them.
    QCOMPARE(flow->lastLineBox(), lines[2]);
    QVERIFY(!lines[1]->isDetached() && !lines[2]->isDetached());

    // Cutting the head empties the list; appending restores head and tail.
    flow->cutLineBoxesFrom(static_cast<InlineFlowBox*>(lines[0]));
    QVERIFY(!flow->firstLineBox() && !flow->lastLineBox());
    for (InlineBox* line : lines)
        QVERIFY(line->isDetached());
    flow->appendLineBoxChain(static_cast<InlineFlowBox*>(lines[0]));
    QCOMPARE(flow->firstLineBox(), lines[0]);
    QCOMPARE(flow->lastLineBox(), lines[2]);

    // A partial layout marks every line stale.
    flow->markInlineBoxesStale(false, true);
    for (InlineBox* line : lines)
        QVERIFY(line->isStale());
}

// Takes boxes out in the order middle, head, sole remaining box, so that both neighbour links, the
// head pointer and finally the emptied list are covered.
void RenderFlowTest::forgetUnlinksAnyBox()
{
    RenderPage page(QStringLiteral("<div id=t>x</div>"));
    RenderFlow* flow = flowById(page, QStringLiteral("t"));
    QVERIFY(flow);
    const QList<RootInlineBox*> lines = addLines(flow, 3);
    flow->forgetInlineBox(lines[1]);
    QCOMPARE(lines[0]->objectNextBox(), lines[2]);
    QCOMPARE(lines[2]->objectPrevBox(), lines[0]);
    flow->forgetInlineBox(lines[0]);
    QCOMPARE(flow->firstLineBox(), lines[2]);
    flow->forgetInlineBox(lines[2]);
    QVERIFY(!flow->firstLineBox() && !flow->lastLineBox());
    // Forgetting a box unlinks it without freeing it. The flow no longer knows these three, so the
    // test hands them back to the arena itself.
    for (InlineBox* line : lines)
        line->discard(page.document->renderArena());
}

// A block with three lines and the children text, br, text, img.
void RenderFlowTest::childChangesMarkLines_data()
{
    QTest::addColumn<int>("child");
    QTest::addColumn<QString>("stale"); // one letter per line
    QTest::newRow("first child: first line, no line before") << 0 << "snn";
    QTest::newRow("a line break: the line after as well") << 1 << "ssn";
    QTest::newRow("after a replaced box on the second line: its line and the one before") << 3 << "ssn";
}

void RenderFlowTest::childChangesMarkLines()
{
    QFETCH(int, child);
    QFETCH(QString, stale);
    RenderPage page(QStringLiteral("<div id=t>a<br>b<img id=i></div>"));
    RenderFlow* flow = flowById(page, QStringLiteral("t"));
    QVERIFY(flow && flow->holdsInlineChildren());
    const QList<RootInlineBox*> lines = addLines(flow, 3);
    auto* image = static_cast<orvel::RenderBox*>(page.rendererById(QStringLiteral("i")));
    QVERIFY(image);
    // The image sits on the second line.
    InlineBox* holder = image->makeInlineBox(true, false);
    static_cast<InlineFlowBox*>(lines[1])->addChildBox(holder);
    page.settle();
    // Clears what the setup may have marked, so that the flags read at the end come from
    // noteChildInlineChange.
    for (InlineBox* line : lines)
        line->setStale(false);

    RenderObject* target = flow->firstChildRenderer();
    for (int i = 0; i < child && target; ++i)
        target = target->nextSibling();
    // Index 3 is the image itself, but the row asks about a child following it, so the target
    // found by the walk is replaced by a new last child.
    if (child == 3) {
        // A child after the image.
        target = nullptr;
        RenderObject* after = image->nextSibling();
        QVERIFY(!after);
        // Ask as if a new last child followed the image.
        RenderObject* extra = RenderFlow::makeAnonymousBlockFor(flow);
        // The image was just checked to be the last child, so the new one comes directly after it.
        // Linking it may mark lines too, hence the second clearing.
        flow->linkChildAtEnd(extra);
        page.settle();
        for (InlineBox* line : lines)
            line->setStale(false);
        target = extra;
    }
    QVERIFY(target);
    flow->noteChildInlineChange(target);
    QString marks;
    for (InlineBox* line : lines)
        marks += line->isStale() ? QLatin1Char('s') : QLatin1Char('n');
    QCOMPARE(marks, stale);
}

// Children appended between two layouts look back over the ones appended before them; once a
// layout has given those boxes, the next child marks their line, not the one found before.
void RenderFlowTest::appendsAfterALayoutMarkTheLastLine()
{
    // At 10 px a character a word takes 40 of the 50 px, and two words with a space would need 90,
    // so each word gets its own line.
    RenderPage page(QStringLiteral("<p id=p style='width:50px'>aaaa bbbb cccc</p>"));
    layOut(page);
    DOM::ElementImpl* paragraph = page.byId(QStringLiteral("p"));
    orvel::RenderBlock* block = page.blockById(QStringLiteral("p"));
    QVERIFY(paragraph && block);
    int code = 0;
    // Appends a span, then its text if there is any, and updates the rendering without laying out.
    // The caller decides when layOut runs, which is what separates the two rounds of appending.
    auto appendSpan = [&](const QString& text) {
        DOM::ElementImpl* span = page.document->createElement(DOM::DOMString(QStringLiteral("span")));
        paragraph->appendChild(span, code);
        if (!text.isEmpty())
            span->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(text)), code);
        page.document->updateRendering();
        return span;
    };
    appendSpan(QStringLiteral(" dddd "));
    // White space that collapses after the span's own leaves nothing on the lines: the look
    // back passes it.
    auto* space = new DOM::TextImpl(page.document, DOM::DOMString(QStringLiteral(" ")));
    paragraph->appendChild(space, code);
    page.document->updateRendering();
    layOut(page);
    QCOMPARE(linesText(block), QStringLiteral("aaaa|bbbb|cccc|dddd"));
    auto* spaceText = static_cast<orvel::RenderText*>(space->renderer());
    // Makes sure the space really has no box, as the look back must go past it to reach the box of
    // the span before.
    QVERIFY(spaceText && !spaceText->firstTextBox());
    // Collected after the layout, since the line for "dddd" does not exist earlier. The list holds
    // four lines, numbered 0 to 3.
    const QList<RootInlineBox*> lines = linesOf(block);
    for (RootInlineBox* line : lines)
        line->setStale(false);

    appendSpan(QStringLiteral(" eeee"));
    QCOMPARE(code, 0);
    QString marks;
    for (RootInlineBox* line : lines)
        marks += line->isStale() ? QLatin1Char('s') : QLatin1Char('n');
    QCOMPARE(marks, QStringLiteral("nnss"));
    layOut(page);
    QCOMPARE(linesText(block), QStringLiteral("aaaa|bbbb|cccc|dddd|eeee"));
}

// #i is an inline with two continuations: an anonymous block, then an empty inline.
void RenderFlowTest::childrenAcrossContinuations_data()
{
    QTest::addColumn<bool>("blockChild");
    QTest::addColumn<QString>("expected"); // which piece gets the child
    QTest::newRow("a block goes into the anonymous block") << true << "block";
    QTest::newRow("an inline goes into the last inline piece") << false << "last";
}

// Builds the chain first, block, last by hand, adds a child to the first piece and checks which
// piece becomes its parent.
void RenderFlowTest::childrenAcrossContinuations()
{
    QFETCH(bool, blockChild);
    QFETCH(QString, expected);
    RenderPage page(QStringLiteral("<div id=p><span id=i>a</span></div>"));
    RenderFlow* first = flowById(page, QStringLiteral("i"));
    RenderFlow* parent = flowById(page, QStringLiteral("p"));
    QVERIFY(first && parent);
    RenderFlow* block = RenderFlow::makeAnonymousBlockFor(first);
    // The new piece takes the inherited values of the first one, and its display is set explicitly
    // because makeFlowFor chooses between an inline and a block flow by it.
    auto* inlineStyle = new orvel::RenderStyle();
    inlineStyle->inheritFrom(first->style());
    inlineStyle->setDisplay(orvel::RenderStyle::Inline);
    RenderFlow* last = RenderFlow::makeFlowFor(page.document, inlineStyle, page.document->renderArena());
    QVERIFY(block && last && last->isInlineObject());
    parent->linkChildAtEnd(block);
    parent->linkChildAtEnd(last);
    // Being siblings does not make the pieces a chain; the continuation pointers do, and addChild
    // on the first piece follows them.
    first->setContinuation(block);
    block->setContinuation(last);

    RenderObject* child = nullptr;
    if (blockChild) {
        child = RenderFlow::makeAnonymousBlockFor(first);
    } else {
        auto* style = new orvel::RenderStyle();
        style->inheritFrom(first->style());
        style->setDisplay(orvel::RenderStyle::Inline);
        child = RenderFlow::makeFlowFor(page.document, style, page.document->renderArena());
    }
    QVERIFY(child);
    first->addChild(child);
    RenderObject* wanted = expected == QLatin1String("block") ? static_cast<RenderObject*>(block) : last;
    QCOMPARE(child->parent(), wanted);
    // The same call with no child given is expected to answer block in one row and last in the
    // other, so it has to agree with where the child was just put.
    QCOMPARE(first->findContinuationFor(nullptr), expected == QLatin1String("block") ? block : last);

    // The pieces are siblings here; unchain them so that each is destroyed once.
    first->setContinuation(nullptr);
    block->setContinuation(nullptr);
}

void RenderFlowTest::makeFlowForByDisplay_data()
{
    QTest::addColumn<int>("display");
    QTest::addColumn<bool>("inlineFlow");
    QTest::newRow("inline") << int(orvel::RenderStyle::Inline) << true;
    QTest::newRow("block") << int(orvel::RenderStyle::Block) << false;
    QTest::newRow("list-item") << int(orvel::RenderStyle::ListItem) << false;
}

void RenderFlowTest::makeFlowForByDisplay()
{
    QFETCH(int, display);
    QFETCH(bool, inlineFlow);
    RenderPage page(QStringLiteral("<div id=t>x</div>"));
    auto* style = new orvel::RenderStyle();
    // Only the display is set, as it alone decides the kind of flow here.
    style->setDisplay(display);
    RenderFlow* flow = RenderFlow::makeFlowFor(page.document, style, page.document->renderArena());
    QVERIFY(flow);
    QCOMPARE(flow->style(), style);
    QCOMPARE(flow->isInlineObject(), inlineFlow);
    QCOMPARE(flow->isBlockObject(), !inlineFlow);
    QVERIFY(!flow->continuation() && !flow->firstLineBox());
    // Without a style no flow is made and the result is null, so callers have to be ready for
    // that.
    QVERIFY(!RenderFlow::makeFlowFor(page.document, nullptr, page.document->renderArena()));
    // The flow was never linked into the page's tree, so nothing else would take it down.
    flow->detach();
}

// Two lines at 0..20 and 20..40, painted at ty = 0.
void RenderFlowTest::paintSkipsLinesOutsideTheDamage_data()
{
    QTest::addColumn<int>("phase");
    QTest::addColumn<QRect>("damage");
    QTest::addColumn<int>("paints");
    QTest::newRow("below both lines") << int(orvel::PaintPhaseForeground) << QRect(0, 100, 800, 50) << 0;
    QTest::newRow("starts at the last line's bottom") << int(orvel::PaintPhaseForeground) << QRect(0, 40, 800, 5) << 0;
    QTest::newRow("first line only") << int(orvel::PaintPhaseForeground) << QRect(0, 10, 800, 5) << 1;
    QTest::newRow("both") << int(orvel::PaintPhaseSelection) << QRect(0, 0, 800, 600) << 2;
    // The damage covers both lines, so the zero comes from the phase alone.
    QTest::newRow("not a line phase") << int(orvel::PaintPhaseBackground) << QRect(0, 0, 800, 600) << 0;
}

void RenderFlowTest::paintSkipsLinesOutsideTheDamage()
{
    QFETCH(int, phase);
    QFETCH(QRect, damage);
    QFETCH(int, paints);
    RenderPage page(QStringLiteral("<div id=t>x</div>"));
    RenderFlow* flow = flowById(page, QStringLiteral("t"));
    QVERIFY(flow);
    int count = 0;
    addLines(flow, 2, &count);
    orvel::PaintInfo info;
    info.phase = phase;
    info.damage = damage;
    // With both offsets at 0 the lines' own coordinates can be compared with the damage directly.
    flow->paintLineList(info, 0, 0);
    QCOMPARE(count, paints);
}

void RenderFlowTest::hitTestAtTheLineEdges_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<bool>("hit");
    QTest::newRow("top edge of the first line") << 0 << true;
    QTest::newRow("above the first line") << -1 << false;
    // The two lines cover y from 0 to 39: the top edge belongs to a line and the bottom edge, 40,
    // does not.
    QTest::newRow("last pixel of the last line") << 39 << true;
    QTest::newRow("bottom edge of the last line") << 40 << false;
}

void RenderFlowTest::hitTestAtTheLineEdges()
{
    QFETCH(int, y);
    QFETCH(bool, hit);
    RenderPage page(QStringLiteral("<div id=t>x</div>"));
    RenderFlow* flow = flowById(page, QStringLiteral("t"));
    QVERIFY(flow);
    addLines(flow, 2);
    orvel::HitTestRecord record;
    QCOMPARE(flow->hitTestLineList(record, 10, y, 0, 0), hit);
    // The record must name the flow's element on a hit and must not name it on a miss. The x of 10
    // lies well within the 100 px width, so y decides.
    QCOMPARE(record.innerNode == static_cast<DOM::NodeImpl*>(page.byId(QStringLiteral("t"))), hit);
    // No lines: no hit.
    flow->discardInlineBoxes();
    // The point (10, 10) would be inside the first line if it were still there. The record may
    // hold the earlier hit, so just the return value is checked.
    QVERIFY(!flow->hitTestLineList(record, 10, 10, 0, 0));
}

void RenderFlowTest::extentsIncludeChildren()
{
    RenderPage page(QStringLiteral("<!DOCTYPE html><div id=t><div id=c></div></div>"));
    RenderFlow* flow = flowById(page, QStringLiteral("t"));
    auto* child = static_cast<orvel::RenderBox*>(page.rendererById(QStringLiteral("c")));
    QVERIFY(flow && child);
    flow->assignWidth(100);
    flow->assignHeight(50);
    // The child reaches out of the 100 by 50 flow on three sides: it spans x from -10 to 290 and y
    // from 20 to 100.
    child->setPosition(-10, 20);
    child->assignWidth(300);
    child->assignHeight(80);
    QCOMPARE(flow->bottomExtent(), 100);
    QCOMPARE(flow->rightExtent(), 290);
    QCOMPARE(flow->leftExtent(), -10);
    // The child starts at 20, below the flow's own top edge, so the flow's 0 remains the smallest
    // value; on the left the child's -10 wins over 0.
    QCOMPARE(flow->topExtent(), 0);
    QCOMPARE(flow->bottomExtent(true, false), 100);
}

QTEST_MAIN(RenderFlowTest)
#include "tst_render_flow.moc"
