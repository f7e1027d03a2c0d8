/*
 * Builds small pages from markup and style, drives them through the document and the render
 * objects, and compares the render tree that results with what each case expects. Most tests come
 * as a pair: a slot ending in _data fills a table of rows, and its partner fetches one row, makes
 * a fresh page and checks it. Script-like changes go in through the DOM and reach the render tree
 * when updateRendering() is called; sizes and lines settle only in a later layout, so the order
 * change, update, layout, check matters. Several tests tear down part or all of the tree and then
 * check that renderer pointers, fixed-object counts and layers agree with what is left. The last
 * test prints a whole tree as text and compares it with the same page laid out anew.
 */
#include "line_fixture.h"

#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "html/html_element_impl.h"
#include "loader/cached_image.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"
#include "rendering/render_layer.h"
#include "rendering/render_table.h"
#include "rendering/render_text.h"

#include <QtTest>

#include <functional>

using orvel::RenderObject;

namespace {

// Where every object of the page lies and what its lines hold, one object a line.
QString treeGeometry(const orvel::RenderCanvas* top)
{
    // The document size heads the text, so two trees whose objects agree but whose overall extent
    // differs still compare unequal.
    QString out = QStringLiteral("document %1x%2\n").arg(top->documentWidth()).arg(top->documentHeight());
    // A std::function held by name lets the lambda call itself. It captures by reference, so it
    // must not outlive this call. Depth becomes leading spaces, which makes a change of nesting
    // show up even when class and geometry stay the same.
    std::function<void(const RenderObject*, int)> walk = [&](const RenderObject* o, int depth) {
        out += QStringLiteral("%1%2 %3,%4 %5x%6 widths %7 %8\n")
                   .arg(QString(depth, QLatin1Char(' ')), QLatin1String(o->debugClassName()))
                   .arg(o->xPosition())
                   .arg(o->yPosition())
                   .arg(o->boxWidth())
                   .arg(o->boxHeight())
                   .arg(o->minimumWidth())
                   .arg(o->maximumWidth());
        // Lines are printed for blocks with inline children only. The test for a block comes first
        // because the static_cast below it is valid for a RenderBlock alone.
        if (o->isBlockObject() && o->holdsInlineChildren())
            out += lineGeometry(static_cast<const orvel::RenderBlock*>(o)) + QLatin1Char('\n');
        // Children follow their parent in sibling order, so a moved child changes the text as
        // surely as a moved box does.
        for (const RenderObject* c = o->firstChildRenderer(); c; c = c->nextSibling())
            walk(c, depth + 1);
    };
    // The walk starts at depth 0 with the canvas itself, so its own box and widths are part of the
    // comparison.
    walk(top, 0);
    return out;
}

} // namespace

// Qt Test runs the private slots as tests, in the order declared here, and pairs a slot with the
// one of the same name plus _data. Renaming one half of a pair alone cuts the test off from its
// rows, and QFETCH then has nothing to read.
class RenderTreeTest : public QObject {
    Q_OBJECT
private slots:
    void arenaSizes_data();
    void arenaSizes();
    void tagIdsOfTheNameTable();
    void factoryByDisplay_data();
    void factoryByDisplay();
    void bodyRenderer_data();
    void bodyRenderer();
    void classFlagsAnswerAsTheVirtualQuestions_data();
    void classFlagsAnswerAsTheVirtualQuestions();
    void rootAndAnonymousFlags();
    void layoutMarksStopAtLayoutRoots();
    void containingBlocks_data();
    void containingBlocks();
    void tablePartsAreWrapped_data();
    void tablePartsAreWrapped();
    void styleChangeLevels_data();
    void styleChangeLevels();
    void zIndexFollowsOpacity();
    void firstStyleRegistersImagesAndStaticObjects_data();
    void firstStyleRegistersImagesAndStaticObjects();
    void textTakesWhatItsStyleSays_data();
    void textTakesWhatItsStyleSays();
    void lineHeights_data();
    void lineHeights();
    void verticalAlignShifts_data();
    void verticalAlignShifts();
    void generatedContent();
    void detachTearsDownSubtrees();
    void detachRightAfterLayerChange_data();
    void detachRightAfterLayerChange();
    void documentDetachTearsDownWholeTree_data();
    void documentDetachTearsDownWholeTree();
    void firstInFlowChildFollowsChanges_data();
    void firstInFlowChildFollowsChanges();
    void linkedContentLaysOutAsFromScratch_data();
    void linkedContentLaysOutAsFromScratch();
};

// Allocations are rounded to 8 bytes; freed blocks below 400 bytes are handed out again for the same
// rounded size, larger ones never.
void RenderTreeTest::arenaSizes_data()
{
    QTest::addColumn<int>("freed");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("reused");
    // Requests of 1 and 7 bytes both round up to 8, so a block given back under either size must
    // satisfy a request for 8. The next rows turn this round and ask for less than was freed.
    QTest::newRow("1 serves 8") << 1 << 8 << true;
    QTest::newRow("7 serves 8") << 7 << 8 << true;
    QTest::newRow("8 serves 1") << 8 << 1 << true;
    // 12 rounds up to 16 and matches; in the row after it 16 stays 16 and 24 stays 24, two
    // different sizes, so the freed block must not be handed out.
    QTest::newRow("12 serves 16") << 12 << 16 << true;
    QTest::newRow("16 does not serve 24") << 16 << 24 << false;
    // 392 is the last multiple of 8 below the limit of 400, so this row and the next stand on
    // either side of it.
    QTest::newRow("392 recycled") << 392 << 392 << true;
    QTest::newRow("400 not recycled") << 400 << 400 << false;
}

void RenderTreeTest::arenaSizes()
{
    QFETCH(int, freed);
    QFETCH(int, asked);
    QFETCH(bool, reused);
    orvel::RenderArena arena;
    void* first = arena.allocate(std::size_t(freed));
    QVERIFY(first);
    // The address itself must be a multiple of 8, not only the size, since objects with pointers
    // and 64-bit members are built in these blocks.
    QCOMPARE(reinterpret_cast<quintptr>(first) % 8, quintptr(0));
    // This second block shows how far the arena moved on for the first. With 1, 7 or 8 bytes
    // asked, the distance must be 8; for larger first blocks it is not checked.
    void* next = arena.allocate(1);
    // Consecutive small blocks sit 8 bytes apart at most when they are that small.
    if (freed <= 8)
        QCOMPARE(static_cast<char*>(next) - static_cast<char*>(first), std::ptrdiff_t(8));
    // The size goes back with the pointer and must be the one asked for at allocation, because it
    // decides which requests the block may serve later.
    arena.free(std::size_t(freed), first);
    // Nothing is allocated between the free and this call, so getting the first address again
    // means the block was recycled. The old pointer is compared only, never read through.
    QCOMPARE(arena.allocate(std::size_t(asked)) == first, reused);
}

// The render code tests these tag ids by number.
void RenderTreeTest::tagIdsOfTheNameTable()
{
    DOM::NameIdTable* names = DOM::nameTable(DOM::NameTableKind::LocalName);
    // Ten names with the numbers they must have. If a change to the name table shifts one of them,
    // the code that compares against the number would take another element for this one.
    const QList<QPair<const char*, int>> expected = {{"dir", 27}, {"form", 35}, {"hr", 45}, {"li", 60}, {"marquee", 64},
        {"menu", 65}, {"ol", 73}, {"table", 93}, {"ul", 104}, {"wbr", 107}};
    for (const auto& entry : expected) {
        // Looking the name up by adding it gives its id whether or not it is already there, and
        // the derefId() below gives back the use taken here. A name that had lost its fixed place
        // would come back under another number and fail the comparison.
        const quint16 id = names->addName(DOM::DOMString(entry.first), DOM::NameIdTable::Exact);
        QCOMPARE(int(id), entry.second);
        names->derefId(id);
    }
}

void RenderTreeTest::factoryByDisplay_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("className");
    QTest::newRow("inline") << "inline"
                            << "RenderInline";
    QTest::newRow("block") << "block"
                           << "RenderBlock";
    QTest::newRow("inline-block") << "inline-block"
                                  << "RenderBlock";
    // The debug name says more than the class here: a run-in is a RenderBlock that reports itself
    // with a suffix, so the whole string has to match.
    QTest::newRow("run-in") << "run-in"
                            << "RenderBlock (run-in)";
    QTest::newRow("list-item") << "list-item"
                               << "RenderListItem";
    QTest::newRow("table") << "table"
                           << "RenderTable";
    QTest::newRow("inline-table") << "inline-table"
                                  << "RenderTable";
    QTest::newRow("table-row-group") << "table-row-group"
                                     << "RenderTableSection";
    QTest::newRow("table-row") << "table-row"
                               << "RenderTableRow";
    QTest::newRow("table-column") << "table-column"
                                  << "RenderTableCol";
    QTest::newRow("table-cell") << "table-cell"
                                << "RenderTableCell";
    // A caption has no class of its own. It is a plain block, unlike the other table parts, which
    // each get a special object.
    QTest::newRow("table-caption") << "table-caption"
                                   << "RenderBlock";
    // No object is made for display: none. The null string stands for that and equals what the
    // test builds from a null renderer.
    QTest::newRow("none") << "none" << QString();
}

void RenderTreeTest::factoryByDisplay()
{
    QFETCH(QString, display);
    QFETCH(QString, className);
    // The display value comes from a style sheet and the element stays a div in each row, so the
    // class can depend on the computed display alone and not on the tag.
    RenderPage page(QStringLiteral("<div id=t></div>"), QStringLiteral("#t { display: %1 }").arg(display));
    RenderObject* object = page.rendererById(QStringLiteral("t"));
    QCOMPARE(object ? QString::fromLatin1(object->debugClassName()) : QString(), className);
    // Both table rows set nothing but display, so the style must have gained this property while
    // the table was being made.
    if (object && object->isTableObject())
        QVERIFY(object->style()->flowAroundFloats());
    if (object) {
        // An object made for an element must point back to that element and not count as
        // anonymous; anonymous ones report the document as their node instead, as
        // rootAndAnonymousFlags() checks.
        QVERIFY(!object->isAnonymous());
        QCOMPARE(object->node(), page.byId(QStringLiteral("t")));
    }
}

// Linking and marking read an object's class from its flags: they must give what the virtual questions give for every
// kind of object the tree builds, also for the anonymous ones and after a display change made a new object.
void RenderTreeTest::classFlagsAnswerAsTheVirtualQuestions_data()
{
    QTest::addColumn<QString>("markup");
    // A null string means the page is checked as first built. Otherwise the value replaces the
    // style attribute of the element t and the tree is checked after the change.
    QTest::addColumn<QString>("newStyle");
    QTest::newRow("blocks, inlines and text")
        << "<div id=t><p>a <span>b <em>c</em></span> <b style='display: inline-block'>d</b></p></div>" << QString();
    // A block within an inline makes the tree split the inline around it, twice over here because
    // the i holds a p as well. The pieces made for this must carry right flags too.
    QTest::newRow("block inside an inline")
        << "<div><span id=t>a<div>b</div>c<i>d<p>e</p></i></span></div>" << QString();
    QTest::newRow("lists, generated content and floats")
        << "<ul><li id=t>a<q>b</q></li><li style='float: left'>c</li></ul><p style='position: absolute'>d</p>"
        << QString();
    // The lone cell outside a table brings in anonymous table parts, which no element asked for
    // and whose flags are set on another path than those of an element's own object.
    QTest::newRow("tables and a lone cell")
        << "<table><tr><td id=t><a>a</a></td></tr></table><span style='display: table-cell'>b</span>" << QString();
    QTest::newRow("form controls and images")
        << "<form id=t><input value=a><button>b</button><a><img></a></form>" << QString();
    QTest::newRow("inline becomes block") << "<div><span id=t>a<b>b</b></span></div>"
                                          << "display: block";
    QTest::newRow("block becomes inline") << "<div><p id=t>a<b>b</b></p></div>"
                                          << "display: inline";
    QTest::newRow("block becomes inline-block") << "<div><p id=t>a<b>b</b></p></div>"
                                                << "display: inline-block";
    QTest::newRow("inline becomes list item") << "<div><span id=t>a</span><i>b</i></div>"
                                              << "display: list-item";
}

void RenderTreeTest::classFlagsAnswerAsTheVirtualQuestions()
{
    QFETCH(QString, markup);
    QFETCH(QString, newStyle);
    RenderPage page(markup, QStringLiteral("q:before { content: '<' } q:after { content: '>' }"));
    // isNull() and not isEmpty() tells the rows apart: the rows without a change give a default
    // QString, which is null.
    if (!newStyle.isNull()) {
        int code = 0;
        page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("style"), DOM::DOMString(newStyle), code);
        page.document->updateRendering();
    }
    page.root()->layout();
    // The element is looked up only now. A display change can replace its object, so a pointer
    // fetched before the update could be stale.
    QVERIFY(page.rendererById(QStringLiteral("t")));
    int blocks = 0;
    int inlineFlows = 0;
    // Visits the tree in document order without recursion: down to the first child if there is
    // one, otherwise up until an object has a next sibling. Past the last object the climb goes
    // through the root to a null parent, which ends the loop.
    for (RenderObject* o = page.root(); o;) {
        QCOMPARE(o->isBlockClass(), o->isBlockObject());
        // The two flags exclude each other. An object that answers yes to both virtual questions,
        // as block and as inline flow, must carry the block flag alone, hence the extra condition
        // on the right.
        QCOMPARE(o->isInlineFlowClass(), !o->isBlockObject() && o->isInlineFlowObject());
        blocks += o->isBlockClass();
        inlineFlows += o->isInlineFlowClass();
        if (RenderObject* child = o->firstChildRenderer()) {
            o = child;
            continue;
        }
        while (o && !o->nextSibling())
            o = o->parent();
        if (o)
            o = o->nextSibling();
    }
    // Without these two counts a tree that came out nearly empty would pass, since the loop would
    // have had almost nothing to compare. Each row must give at least two blocks and one inline
    // flow.
    QVERIFY(blocks > 1);
    QVERIFY(inlineFlows > 0);
}

void RenderTreeTest::rootAndAnonymousFlags()
{
    RenderPage page(QStringLiteral("<body><span id=c style='display: table-cell'>x</span></body>"));
    RenderObject* html = page.document->documentElement()->renderer();
    QVERIFY(html);
    QVERIFY(html->isRoot());
    // The same fact is asked through the virtual isRoot() above and through the flag here, because
    // both ways are in use and must agree.
    QVERIFY(html->flag(RenderObject::IsRootObject) && !html->isAnonymous());
    RenderObject* cell = page.rendererById(QStringLiteral("c"));
    QVERIFY(cell && cell->isTableCellObject());
    // The cell went into an anonymous table with a section and a row; only the cell is its node's.
    RenderObject* table = cell->parent()->parent()->parent();
    // Three steps up from the cell: the first parent is the row, the second the section, the third
    // the table. A wrapper missing from the chain would make this some other object.
    QVERIFY(table->isTableObject());
    QVERIFY(table->isAnonymous() && !table->flag(RenderObject::IsRootObject));
    // An anonymous object has no element, so its node is the document. Code that goes from a
    // renderer to its node must check isAnonymous() before taking the node for the object's own.
    QCOMPARE(table->node(), static_cast<DOM::NodeImpl*>(page.document));
    // The object at the top of the tree counts as anonymous as well, while the html element's
    // object below it is the one with the IsRootObject flag.
    QVERIFY(page.root()->isAnonymous());
}

// An absolutely positioned div with a layer holds a paragraph with text. A text change marks the
// paragraph; the repaint mark stops at the div (a layout root), the child marks climb to the root
// object, and the relayout is asked for once.
void RenderTreeTest::layoutMarksStopAtLayoutRoots()
{
    RenderPage page(QStringLiteral("<body id=b><div id=abs><p id=p>text</p></div></body>"),
        QStringLiteral("#abs { position: absolute; width: 100px; height: 50px }"));
    RenderObject* abs = page.rendererById(QStringLiteral("abs"));
    RenderObject* p = page.rendererById(QStringLiteral("p"));
    RenderObject* body = page.rendererById(QStringLiteral("b"));
    QVERIFY(abs && p && body);
    QVERIFY(abs->ownLayer());
    QVERIFY(abs->isLayoutRoot());
    // Marks and counts left from building the page must be gone first, or the flags and the single
    // relayout checked below could stem from the page's own construction.
    page.settle();

    RenderObject* text = p->firstChildRenderer();
    QVERIFY(text && text->isTextObject());
    // One call on the text sets every mark checked below: its own, the child mark on the paragraph
    // and the div, the positioned-child mark on the root object, and the repaint marks up to the
    // div.
    text->markNeedsLayout(true);
    QVERIFY(text->flag(RenderObject::SelfLayoutPending));
    QVERIFY(p->flag(RenderObject::ChildLayoutPending));
    QVERIFY(p->flag(RenderObject::PreLayoutRepaintPending));
    QVERIFY(abs->flag(RenderObject::PreLayoutRepaintPending));
    // The body lies above the div and must stay free of the repaint mark. If the mark climbed past
    // the layout root, a text change in a positioned box would repaint the whole page.
    QVERIFY(!body->flag(RenderObject::PreLayoutRepaintPending));
    // The positioned div tells its container through the positioned-child mark.
    QVERIFY(abs->flag(RenderObject::ChildLayoutPending));
    // The div's container is the root object: no ancestor between them is positioned.
    QCOMPARE(abs->container(), static_cast<RenderObject*>(page.root()));
    // The root object learns of the div through a mark separate from the normal child mark, so it
    // can tell that a positioned child needs layout and not one in normal flow.
    QVERIFY(page.root()->flag(RenderObject::PositionedChildLayoutPending));
    QVERIFY(page.root()->needsLayout());
    QCOMPARE(page.view.relayouts, 1);

    // Marking again walks nowhere and schedules nothing.
    text->markNeedsLayout(true);
    // The paragraph carries only child marks so far, not one of its own. Marking it now must still
    // not ask for another relayout, as the one already asked for covers it.
    p->markNeedsLayout(true);
    QCOMPARE(page.view.relayouts, 1);

    // Clearing an object's own mark clears its child marks too.
    p->markNeedsLayout(false);
    // needsLayout() answers for the object's own mark and its child marks together, so it turns
    // false only when both kinds are gone. The text below still has its own mark; clearing does
    // not go down the tree.
    QVERIFY(!p->needsLayout());
}

void RenderTreeTest::bodyRenderer_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("className");
    QTest::addColumn<bool>("bodyObject");
    QTest::newRow("block") << "block"
                           << "RenderBody" << true;
    // With an inline body no RenderBody exists, so code that looks for the body's object by
    // isBodyObject() finds nothing on such a page.
    QTest::newRow("inline") << "inline"
                            << "RenderInline" << false;
    QTest::newRow("table") << "table"
                           << "RenderTable" << false;
    QTest::newRow("list-item") << "list-item"
                               << "RenderListItem" << false;
}

// The body element makes its own block when it is one; otherwise the factory decides.
void RenderTreeTest::bodyRenderer()
{
    QFETCH(QString, display);
    QFETCH(QString, className);
    QFETCH(bool, bodyObject);
    RenderPage page(QStringLiteral("<body id=b><p>x</p></body>"), QStringLiteral("body { display: %1 }").arg(display));
    RenderObject* body = page.rendererById(QStringLiteral("b"));
    QVERIFY(body);
    QCOMPARE(QString::fromLatin1(body->debugClassName()), className);
    QCOMPARE(body->isBodyObject(), bodyObject);
    // Whatever class was chosen, the object must belong to the body element; a class without the
    // special body part still answers for the same node.
    QCOMPARE(body->node(), page.byId(QStringLiteral("b")));
}

void RenderTreeTest::containingBlocks_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("expected"); // an id, "root" for the root object
    QTest::newRow("static in a div") << "<div id=cb><span id=t>x</span></div>" << QString() << "cb";
    // The nearest positioned ancestor is the relative span, but a span is no block. The answer has
    // to be the block around it, the div cb.
    QTest::newRow("absolute span in a relative span") << "<div id=cb><span style='position: relative'>"
                                                         "<span id=t style='position: absolute'>x</span></span></div>"
                                                      << QString() << "cb";
    // No ancestor is positioned, so the search passes the static div and ends at the root object.
    QTest::newRow("absolute in a static div")
        << "<div><div id=t style='position: absolute'></div></div>" << QString() << "root";
    QTest::newRow("absolute in a relative div")
        << "<div id=cb style='position: relative'><div><p id=t style='position: absolute'></p></div></div>" << QString()
        << "cb";
    // The relative div would hold an absolute box but not a fixed one, which goes past it to the
    // root object.
    QTest::newRow("fixed") << "<div style='position: relative'><div id=t style='position: fixed'></div></div>"
                           << QString() << "root";
    // Row and section lie between the cell and the table and are skipped: a cell is measured
    // against its table.
    QTest::newRow("cell") << "<table id=cb><tr><td id=t>x</td></tr></table>" << QString() << "cb";
}

void RenderTreeTest::containingBlocks()
{
    QFETCH(QString, markup);
    QFETCH(QString, css);
    QFETCH(QString, expected);
    RenderPage page(markup, css);
    RenderObject* object = page.rendererById(QStringLiteral("t"));
    QVERIFY(object);
    // The root object belongs to no element with an id, so it needs a word of its own in the table
    // of rows.
    RenderObject* wanted = expected == "root" ? page.root() : page.rendererById(expected);
    QVERIFY(wanted);
    QCOMPARE(object->containingBlock(), wanted);
}

void RenderTreeTest::tablePartsAreWrapped_data()
{
    QTest::addColumn<QString>("markup");
    // A tilde before a class name marks an anonymous object, and brackets hold the children.
    // RenderTable(~RenderTableSection(RenderTableRow)) is thus a table and a row with elements and
    // a section made between them.
    QTest::addColumn<QString>("tree"); // of the element with id t
    // Neighbouring cells must share one set of wrappers. Were each cell wrapped by itself, the
    // tree would show three tables under the block and the cells would not line up in a row.
    QTest::newRow("three cells in a block")
        << "<div id=t><span style='display: table-cell'>a</span><span style='display: table-cell'>b</span>"
           "<span style='display: table-cell'>c</span></div>"
        << "RenderBlock(~RenderTable(~RenderTableSection(~RenderTableRow(RenderTableCell(RenderText),"
           "RenderTableCell(RenderText),RenderTableCell(RenderText)))))";
    // Only what is missing is added: the table is there, so one anonymous section is enough. In
    // the next row the section is there too and nothing is made.
    QTest::newRow("row in a table") << "<div id=t style='display: table'><span style='display: table-row'></span></div>"
                                    << "RenderTable(~RenderTableSection(RenderTableRow))";
    QTest::newRow("row in a section")
        << "<div id=t style='display: table-row-group'><span style='display: table-row'></span></div>"
        << "RenderTableSection(RenderTableRow)";
    // A cell cannot hold another cell directly, so the inner one needs the whole chain of table,
    // section and row, even though its parent is itself a table part.
    QTest::newRow("cell in an empty cell")
        << "<div id=t style='display: table-cell'><span style='display: table-cell'></span></div>"
        << "RenderTableCell(~RenderTable(~RenderTableSection(~RenderTableRow(RenderTableCell))))";
    // This wraps the other way: a row takes cells only, so the text gets an anonymous cell around
    // it.
    QTest::newRow("text in a row") << "<div id=t style='display: table-row'>x</div>"
                                   << "RenderTableRow(~RenderTableCell(RenderText))";
}

void RenderTreeTest::tablePartsAreWrapped()
{
    QFETCH(QString, markup);
    QFETCH(QString, tree);
    RenderPage page(markup);
    QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("t"))), tree);
}

// What a style change does to the object, by the level of the difference.
void RenderTreeTest::styleChangeLevels_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::addColumn<bool>("layout");
    QTest::addColumn<bool>("repaint");
    QTest::newRow("colour: repaint only") << "color: red"
                                          << "color: blue" << false << true;
    // No repaint is expected yet although the box will look different. The change only asks for
    // layout at this stage, and the test stops before that layout runs.
    QTest::newRow("width: layout") << "width: 10px"
                                   << "width: 20px" << true << false;
    // Writing the same declaration again still sends the attribute through the style code; the
    // comparison of old and new style must find no difference and leave the object alone.
    QTest::newRow("same style: nothing") << "color: red"
                                         << "color: red" << false << false;
}

void RenderTreeTest::styleChangeLevels()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    QFETCH(bool, layout);
    QFETCH(bool, repaint);
    // In a float, which reads the bounds (those of a block in normal flow are left unmeasured).
    RenderPage page(QStringLiteral("<div style='float: left'><div id=t style='%1'>x</div></div>").arg(before));
    RenderObject* object = page.rendererById(QStringLiteral("t"));
    QVERIFY(object);
    // A box repaints the area its last layout gave it.
    page.root()->layout();
    // From here on, pending marks and recorded repaints can come from the style change alone.
    page.settle();
    int code = 0;
    page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("style"), DOM::DOMString(after), code);
    page.document->updateRendering();
    QCOMPARE(object->needsLayout(), layout);
    // The cached minimum and maximum widths are dropped exactly when layout is needed. A colour
    // cannot change them, so throwing them away there would cost a new measurement for nothing.
    QCOMPARE(object->flag(RenderObject::WidthBoundsValid), !layout);
    QCOMPARE(!page.view.repaints.isEmpty(), repaint);
    // A repaint for a style change has to be asked for as urgent, not merely recorded; rows
    // without a repaint have nothing to check here.
    if (repaint)
        QVERIFY(page.view.urgentRepaints > 0);
}

void RenderTreeTest::zIndexFollowsOpacity()
{
    RenderPage page(QStringLiteral("<div id=t style='opacity: 0.5'>x</div>"));
    RenderObject* object = page.rendererById(QStringLiteral("t"));
    QVERIFY(object);
    // The page never sets a z-index. An opacity below 1 must turn the automatic value into a real
    // 0, since such a box has to stack as one unit, and it needs a layer of its own for the same
    // reason.
    QVERIFY(!object->style()->hasAutoZIndex());
    QCOMPARE(object->style()->zIndex(), 0);
    QVERIFY(object->ownLayer());
    int code = 0;
    page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("style"), DOM::DOMString("opacity: 1"), code);
    page.document->updateRendering();
    // Going back to full opacity must undo both effects. The object is the same one as before, as
    // display did not change, so a 0 or a layer left over would show here.
    QVERIFY(object->style()->hasAutoZIndex());
    QVERIFY(!object->ownLayer());
}

// An object's first style makes it a client of every background image it shows (its text too, which shares the
// style) and notes the boxes that stay put while the view scrolls; a later style without them lets the images go
// and a box that is no longer fixed leaves the list.
void RenderTreeTest::firstStyleRegistersImagesAndStaticObjects_data()
{
    QTest::addColumn<QString>("style");
    // True when some background layer of the box has an image, which then has to know both the box
    // and its text as clients.
    QTest::addColumn<bool>("imageClient");
    QTest::addColumn<bool>("decorated");
    // The page keeps two counts apart, at index 0 the boxes with a fixed background and at index 1
    // the boxes that are fixed themselves. One box can be in both.
    QTest::addColumn<int>("fixedBackgrounds");
    QTest::addColumn<int>("fixedBoxes");
    QTest::newRow("plain") << "color: green" << false << false << 0 << 0;
    QTest::newRow("colour only") << "background-color: yellow" << false << true << 0 << 0;
    QTest::newRow("scrolling image") << "background: url(tile.png)" << true << true << 0 << 0;
    // The text shares the style but is not noted on its own.
    QTest::newRow("fixed image") << "background: url(tile.png) fixed" << true << true << 1 << 0;
    // The first layer has no image and scrolls, so looking at it alone would miss both the image
    // and the fixed background. The whole chain of layers has to be searched.
    QTest::newRow("image in the second layer only")
        << "background-image: none, url(tile.png); background-attachment: scroll, fixed" << true << true << 1 << 0;
    // A fixed position by itself paints nothing, so the box is counted at index 1 and yet has no
    // decorations.
    QTest::newRow("fixed box") << "position: fixed" << false << false << 0 << 1;
    QTest::newRow("fixed box on a fixed image")
        << "position: fixed; background: url(tile.png) fixed" << true << true << 1 << 1;
}

// A text takes its parent's very style; what that style says of decorations and the first line must be what the text
// says, whatever the parent made of it for itself (a table cell always paints decorations), also for a text added by
// script after the parent's style changed.
void RenderTreeTest::textTakesWhatItsStyleSays_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("attribute");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("decorated");
    QTest::addColumn<bool>("firstLine");
    // Left null on purpose: the test tells "no change by script" from a change by isNull() on the
    // attribute name.
    const QString none;
    QTest::newRow("plain") << "<div id=t>a</div>" << none << none << false << false;
    QTest::newRow("background colour") << "<div id=t style='background: yellow'>a</div>" << none << none << true
                                       << false;
    // A background that is declared but transparent paints nothing and so must not set the
    // decoration flag.
    QTest::newRow("transparent background")
        << "<div id=t style='background: transparent'>a</div>" << none << none << false << false;
    QTest::newRow("border on an inline") << "<p><span id=t style='border: 1px solid'>a</span></p>" << none << none
                                         << true << false;
    QTest::newRow("background image") << "<div id=t style='background: url(tile.png)'>a</div>" << none << none << true
                                      << false;
    QTest::newRow("first line") << "<p id=t class=f>a</p>" << none << none << false << true;
    // The cell always paints decorations for itself, yet its style declares none, so the flag must
    // stay off on the text. Copying the flag from parent to child would fail this row.
    QTest::newRow("table cell") << "<table><tr><td id=t>a</td></tr></table>" << none << none << false << false;
    QTest::newRow("fixed box") << "<div id=t style='position: fixed'>a</div>" << none << none << false << false;
    QTest::newRow("background added by script") << "<div id=t>a</div>"
                                                << "style"
                                                << "background: yellow" << true << false;
    QTest::newRow("background taken by script") << "<div id=t style='background: yellow'>a</div>"
                                                << "style"
                                                << "color: green" << false << false;
    QTest::newRow("first line added by script") << "<p id=t>a</p>"
                                                << "class"
                                                << "f" << false << true;
    // No rule matches the class g, so the paragraph loses its first-line style, and the text that
    // was there before must lose the flag with it.
    QTest::newRow("first line taken by script") << "<p id=t class=f>a</p>"
                                                << "class"
                                                << "g" << false << false;
}

void RenderTreeTest::textTakesWhatItsStyleSays()
{
    QFETCH(QString, markup);
    QFETCH(QString, attribute);
    QFETCH(QString, value);
    QFETCH(bool, decorated);
    QFETCH(bool, firstLine);
    RenderPage page(markup, QStringLiteral(".f:first-line { color: red }"));
    DOM::ElementImpl* element = page.byId(QStringLiteral("t"));
    int code = 0;
    if (!attribute.isNull()) {
        element->setAttribute(DOM::DOMString(attribute), DOM::DOMString(value), code);
        page.document->updateRendering();
    }
    // The box now holds two texts, one made with the page and one linked in after the style
    // change. The loop below asks the same of both, so the path for existing texts and the path
    // for new ones are compared.
    element->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(QStringLiteral("b"))), code);
    page.document->updateRendering();
    RenderObject* box = page.rendererById(QStringLiteral("t"));
    QVERIFY(box);
    // At least two children are needed, or the loop could pass having seen only one of the two
    // kinds of text.
    QVERIFY(box->firstChildRenderer() && box->lastChildRenderer() != box->firstChildRenderer());
    for (RenderObject* text = box->firstChildRenderer(); text; text = text->nextSibling()) {
        QVERIFY(text->isTextObject());
        // It must be the very same style object, not an equal copy, which is why the flags of the
        // text can be worked out from the box's style.
        QCOMPARE(text->style(), box->style());
        QCOMPARE(text->flag(RenderObject::PaintsDecorations), decorated);
        QCOMPARE(text->flag(RenderObject::HasFirstLineStyle), firstLine);
    }
}

void RenderTreeTest::firstStyleRegistersImagesAndStaticObjects()
{
    QFETCH(QString, style);
    QFETCH(bool, imageClient);
    QFETCH(bool, decorated);
    QFETCH(int, fixedBackgrounds);
    QFETCH(int, fixedBoxes);
    RenderPage page("<div id=t style='" + style + "'>text</div>");
    RenderObject* box = page.rendererById(QStringLiteral("t"));
    QVERIFY(box && box->firstChildRenderer() && box->firstChildRenderer()->isTextObject());
    RenderObject* text = box->firstChildRenderer();
    QCOMPARE(text->style(), box->style());
    orvel::CachedImage* image = nullptr;
    // Stops at the first layer with an image. When no layer has one the pointer stays null, and
    // the client checks are left out for that row.
    for (const orvel::StyleBackgroundLayer* l = &box->style()->backgroundLayers(); l && !image; l = l->next)
        image = l->image;
    QCOMPARE(bool(image), imageClient);
    if (image) {
        QVERIFY(image->hasClient(box));
        QVERIFY(image->hasClient(text));
    }
    QCOMPARE(box->flag(RenderObject::PaintsDecorations), decorated);
    QCOMPARE(page.root()->staticObjectCount(0), fixedBackgrounds);
    QCOMPARE(page.root()->staticObjectCount(1), fixedBoxes);
    // The view keeps its own numbers and must have been told of each box; a count right in the
    // tree but wrong in the view fails here.
    QCOMPARE(page.view.staticObjects[0], fixedBackgrounds);
    QCOMPARE(page.view.staticObjects[1], fixedBoxes);

    int code = 0;
    page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("style"), DOM::DOMString("color: green"), code);
    page.document->updateRendering();
    // The new attribute replaces the old one whole, so position: fixed is gone in the rows that
    // had it, and the others had no fixed box to begin with. The count must be 0 in all of them.
    QCOMPARE(page.root()->staticObjectCount(1), 0);
    if (image) {
        QVERIFY(!image->hasClient(box));
        QVERIFY(!image->hasClient(text));
    }
}

void RenderTreeTest::lineHeights_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("expected"); // -1: the font's line spacing
    QTest::newRow("fixed") << "font-size: 16px; line-height: 20px" << 20;
    // 16 * 150 / 100 is exactly 24. The next row gives 13 * 150 / 100 = 19.5, which must drop to
    // 19 and not round up to 20.
    QTest::newRow("150% of 16px") << "font-size: 16px; line-height: 150%" << 24;
    QTest::newRow("150% of 13px truncates") << "font-size: 13px; line-height: 150%" << 19;
    QTest::newRow("normal") << "font-size: 16px" << -1;
    // A plain number multiplies the font size: 1.5 * 16 = 24, the same height as 150%.
    QTest::newRow("number") << "font-size: 16px; line-height: 1.5" << 24;
    // Heights beyond the 16-bit line height stop at its end; none overflows on the way there.
    QTest::newRow("number 200000") << "font-size: 16px; line-height: 200000" << 32767;
    // This value fits 32 bits but not 16. The percentage in the next row, taken of 16px, gives
    // 160000000000, which does not fit 32 bits either, so the limit must be applied before the
    // value is narrowed.
    QTest::newRow("30000000px") << "font-size: 16px; line-height: 30000000px" << 32767;
    QTest::newRow("1e12%") << "font-size: 16px; line-height: 1000000000000%" << 32767;
}

void RenderTreeTest::lineHeights()
{
    QFETCH(QString, css);
    QFETCH(int, expected);
    RenderPage page(QStringLiteral("<span id=t style='%1'>x</span>").arg(css));
    RenderObject* object = page.rendererById(QStringLiteral("t"));
    QVERIFY(object);
    // The height of normal depends on the fonts of the machine, so it cannot be written in the
    // table. It is worked out from the same family, pixel size and weight the style holds.
    if (expected < 0) {
        const orvel::StyleFontData& font = object->style()->fontData();
        QFont qfont(font.family);
        qfont.setPixelSize(font.pixelSize);
        qfont.setWeight(font.weight());
        expected = QFontMetrics(qfont).lineSpacing();
    }
    QCOMPARE(object->lineHeight(false), expected);
    // A first line without a style of its own measures as the others.
    QCOMPARE(object->lineHeight(true), expected);
}

void RenderTreeTest::verticalAlignShifts_data()
{
    QTest::addColumn<QString>("align");
    QTest::addColumn<int>("expected");
    QTest::newRow("baseline") << "baseline" << 0;
    // Positive shifts go down. With a 16px font and whole-number division this is 3 + 1 = 4.
    QTest::newRow("sub") << "sub" << 16 / 5 + 1;
    // Negative shifts go up: 16 / 3 is 5, so the result is -5 - 1 = -6.
    QTest::newRow("super") << "super" << -(16 / 3) - 1;
    // Top and bottom cannot be turned into a distance before the line's height is known. The
    // function gives back a marker value that callers must test for and not add up as pixels.
    QTest::newRow("top marker") << "top" << RenderObject::alignTopMarker;
    QTest::newRow("bottom marker") << "bottom" << RenderObject::alignBottomMarker;
    // A positive CSS length raises the box, while the shift counts downwards, so the sign turns
    // round.
    QTest::newRow("length") << "7px" << -7;
}

void RenderTreeTest::verticalAlignShifts()
{
    QFETCH(QString, align);
    QFETCH(int, expected);
    RenderPage page(QStringLiteral("<p style='font-size: 16px'><span id=t style='vertical-align: %1'>x<span "
                                   "id=inner>y</span></span></p>")
                        .arg(align));
    RenderObject* object = page.rendererById(QStringLiteral("t"));
    QVERIFY(object);
    QCOMPARE(object->verticalAlignShift(false), expected);
    // Children of a top- or bottom-aligned object measure from 0, not from the marker.
    RenderObject* inner = page.rendererById(QStringLiteral("inner"));
    const int innerShift = inner->verticalAlignShift(false);
    // The inner span has no alignment of its own and so sits on its parent's baseline, taking over
    // the parent's shift: 4 under sub, -6 under super. A marker passed on like this would be read
    // as a huge distance.
    QCOMPARE(innerShift, (align == "top" || align == "bottom") ? 0 : expected);
}

// :before content is kept while its text stays and rebuilt when the text changes.
void RenderTreeTest::generatedContent()
{
    RenderPage page(QStringLiteral("<p id=t class=a>x</p>"),
        QStringLiteral("p.a:before { content: 'one' } p.b:before { content: 'two' } p.c:before { content: 'one'; "
                       "color: red } p.d:before { display: none; content: 'one' }"));
    RenderObject* p = page.rendererById(QStringLiteral("t"));
    QVERIFY(p);
    RenderObject* before = p->firstChildRenderer();
    // The object for :before is the paragraph's first child and anonymous, since no element stands
    // behind it; its pseudo kind is what tells it from other anonymous objects.
    QVERIFY(before && before->isAnonymous());
    QCOMPARE(before->style()->pseudoKind(), int(orvel::Before));
    QVERIFY(before->firstChildRenderer() && before->firstChildRenderer()->isTextObject());
    QCOMPARE(static_cast<orvel::RenderText*>(before->firstChildRenderer())->text().string(), QStringLiteral("one"));

    // Each class picks one :before rule, so changing the class swaps the generated content's style
    // in a single update.
    auto setClass = [&](const char* name) {
        int code = 0;
        page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("class"), DOM::DOMString(name), code);
        page.document->updateRendering();
    };
    // Rules a and c have the same text and differ in colour only. The same object must therefore
    // stay and be restyled, which the comparison of pointers checks.
    setClass("c");
    QCOMPARE(p->firstChildRenderer(), before);
    QCOMPARE(before->style()->color(), QColor(Qt::red));
    // The text child got a fresh style inheriting the new colour.
    QCOMPARE(before->firstChildRenderer()->style()->color(), QColor(Qt::red));

    setClass("b");
    // The content goes from one to two, so the old object may be gone. It is fetched again from
    // the paragraph, and the pointer before must not be used from here on.
    RenderObject* rebuilt = p->firstChildRenderer();
    QVERIFY(rebuilt && rebuilt->style()->pseudoKind() == orvel::Before);
    QCOMPARE(static_cast<orvel::RenderText*>(rebuilt->firstChildRenderer())->text().string(), QStringLiteral("two"));

    // The rule still names content, but display: none wins: no object is made, and the paragraph's
    // own text moves up to be its first child.
    setClass("d");
    QVERIFY(p->firstChildRenderer()->isTextObject());
    QCOMPARE(p->firstChildRenderer()->node(), page.byId(QStringLiteral("t"))->firstChild());
}

// Removing an element destroys its render subtree, anonymous wrappers included, and leaves every
// node's renderer pointer clear; ASan checks that nothing is touched after it went.
void RenderTreeTest::detachTearsDownSubtrees()
{
    // The page has one anonymous table around the lone cell and one fixed box, so the removal must
    // clear both wrappers without a node and an entry in the root object's list.
    RenderPage page(QStringLiteral("<div id=outer><p id=p>a<span id=s style='display: table-cell'>b</span></p>"
                                   "<div id=fixed style='position: fixed'>c</div></div>"));
    DOM::ElementImpl* outer = page.byId(QStringLiteral("outer"));
    // Fetched while still in the document, because byId() no longer finds elements of a subtree
    // that was taken out.
    DOM::ElementImpl* span = page.byId(QStringLiteral("s"));
    QVERIFY(span->renderer());
    QCOMPARE(page.root()->staticObjectCount(1), 1);
    QCOMPARE(page.view.staticObjects[1], 1);
    // This reference keeps the element alive once its parent lets go of it, and through it the
    // span below, so both can still be asked for their renderers.
    outer->ref();
    int code = 0;
    outer->parentNode()->removeChild(outer, code);
    QCOMPARE(code, 0);
    QVERIFY(!outer->renderer());
    QVERIFY(!span->renderer());
    QVERIFY(!page.byId(QStringLiteral("p")));
    // The fixed box must leave the root object's list and the view's count along with its subtree;
    // an entry left there would point to an object that is gone.
    QCOMPARE(page.root()->staticObjectCount(1), 0);
    QCOMPARE(page.view.staticObjects[1], 0);
    // The last use of outer and span is above. After this call both may be destroyed.
    outer->deref();
    // The body is still whole and takes new children.
    DOM::NodeImpl* body = page.document->body();
    QVERIFY(body && body->renderer());
    QVERIFY(!body->renderer()->firstChildRenderer());
}

// A subtree removed right after a style change to a box with a layer, before anything painted: the
// layer leaves the layer tree with the change still to be worked out, from the box it belongs to.
// ASan checks that nothing is read from a box that went.
void RenderTreeTest::detachRightAfterLayerChange_data()
{
    // The attribute is written in the markup with the first value and set to the second after a
    // layout, so what changes is the state of a layer that already has its place.
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("after");
    QTest::newRow("made hidden") << "position: relative"
                                 << "position: relative; visibility: hidden";
    QTest::newRow("made visible") << "position: relative; visibility: hidden"
                                  << "position: relative";
    QTest::newRow("stacked anew") << "position: relative; z-index: 1"
                                  << "position: relative; z-index: 2";
}

void RenderTreeTest::detachRightAfterLayerChange()
{
    QFETCH(QString, before);
    QFETCH(QString, after);
    // The changed box holds a positioned div with a layer of its own, so layers go on two levels.
    // The paragraph outside stays and gives the last layout something to do.
    RenderPage page(QStringLiteral("<div id=outer><div id=t style='") + before
        + QStringLiteral("'>a<span>b</span><div style='position: absolute'>c</div></div></div><p>x</p>"));
    page.root()->layout();
    int code = 0;
    page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("style"), DOM::DOMString(after), code);
    // The style reaches the box and its layer here, and the removal follows with no layout or
    // rebuilding of lists in between.
    page.document->updateRendering();
    DOM::ElementImpl* outer = page.byId(QStringLiteral("outer"));
    outer->ref();
    outer->parentNode()->removeChild(outer, code);
    QCOMPARE(code, 0);
    QVERIFY(!outer->renderer() && !page.byId(QStringLiteral("t")));
    outer->deref();
    // What is left is whole: it lays out and its layers stack.
    page.root()->layout();
    QVERIFY(page.root()->ownLayer());
    // Rebuilding goes through the layers still linked below the root. One left behind by the
    // removed subtree would be visited here.
    page.root()->ownLayer()->rebuildStackingLists();
}

// A document that detaches takes its render tree down from the root, with the objects that point
// across it (continuations, first letters, markers placed in a descendant, layers, counters); ASan
// checks that nothing is touched after it went and that nothing is left behind.
void RenderTreeTest::documentDetachTearsDownWholeTree_data()
{
    QTest::addColumn<QString>("markup");
    // The div splits the span in two, and the parts are linked to each other as continuations.
    // Whichever part goes first must not leave the other with a dead link.
    QTest::newRow("block inside an inline") << "<p><span id=k>a<div>b</div>c</span>d</p>";
    QTest::newRow("blocks inside nested inlines")
        << "<div><b>a<i id=k>b<div>c<p>d</p></div>e<span>f<div>g</div>h</span></i>j<div>k</div>l</b></div>";
    // The second paragraph begins with a quotation mark, which belongs to the first letter, so its
    // split text differs from that of the first paragraph.
    QTest::newRow("first letters") << "<style>p::first-letter { float: left; font-size: 20px }</style>"
                                      "<p id=k>Letter</p><p>\"Quoted</p>";
    QTest::newRow("markers inside descendants") << "<ol><li><p id=k>a</p><li><div><p>b</p></div><li>c</ol>"
                                                   "<ul style='list-style-position: inside'><li>d</ul>";
    QTest::newRow("counters and quotes")
        << "<style>p { counter-increment: c } p::before { content: counter(c) open-quote } "
           "p::after { content: close-quote }</style><p id=k>a</p><div><p>b</p></div>";
    QTest::newRow("table parts") << "<table><caption>c</caption><thead><tr><td>h</thead><tbody><tr>"
                                    "<td id=k rowspan=2>a<td>b<tr><td>c</tbody><tfoot><tr><td>f</table>"
                                    "<div style='display: table-cell'>w</div>";
    QTest::newRow("floats and positioned objects")
        << "<div style='position: relative'><div id=k style='position: absolute'>a<span "
           "style='float: left'>f</span></div><span style='float: right'>g</span>b"
           "<div style='position: fixed'>x</div><span style='position: relative'>r</span></div>";
    QTest::newRow("scrolled layers") << "<div id=k style='overflow: scroll; width: 50px; height: 20px; opacity: 0.5'>"
                                        "aaaa <div style='overflow: auto; height: 5px'>bbbb</div></div>";
    // The lines go with their flows, each box without leaving its line first.
    QTest::newRow("boxes nested on lines")
        << "<p>a <b>b <i id=k>c <span style='display: inline-block'>d</span> e<br>f</i> g</b><img "
           "style='width: 5px; height: 5px'> <span style='display: inline-block'><span>h</span></span></p>"
           "<div style='width: 20px'>wrapped <span>over <b>several</b> lines</span> of text</div>";
    QTest::newRow("truncated lines") << "<div id=k style='width: 30px; overflow: hidden; white-space: nowrap;"
                                        " text-overflow: ellipsis'>a long <b>line of</b> text</div>";
    QTest::newRow("controls on lines") << "<form><p>a <input type=checkbox id=k> b <input> <select><option>o"
                                          "</select> <textarea>t</textarea> <button>b</button></p></form>";
    // Each layer goes while the stacking and overflow lists of the layers above still hold it.
    QTest::newRow("stacked and clipped layers")
        << "<div style='position: relative; z-index: 2; opacity: 0.5'>a"
           "<div id=k style='position: absolute; z-index: -1'>b<span style='position: relative; z-index: 4'>s</span>"
           "</div><span style='position: relative; z-index: 3; visibility: hidden'>c</span></div>"
           "<div style='overflow: hidden; height: 10px'><div style='position: relative'>d"
           "<div style='overflow: auto; height: 5px'>e</div></div></div>"
           "<div style='position: relative; z-index: 0'><div style='position: fixed; z-index: 5'>f</div></div>";
    // The blocks above keep the positioned objects and floats in their lists while these go first;
    // a list longer than 32 keeps its gone objects apart until it is read.
    QString positioned;
    // Each span sits in a static div of its own, so all 40 find the same relative div as their
    // containing block and gather in one list.
    for (int i = 0; i < 40; ++i)
        positioned += QStringLiteral("<div><span style='position: absolute; top: %1px'>p</span></div>").arg(i);
    // The float is 50px high and its block holds no other content in normal flow, so it hangs out
    // into the block after it. That one then knows of a float it does not own.
    QTest::newRow("positioned objects and floats in the lists above")
        << "<div style='position: relative'><div><div id=k>" + positioned
            + "<div style='float: left; height: 50px'>f</div></div></div>"
              "<div>overhung</div><div><span style='position: fixed'>x</span>b</div></div>";
    // The counters go together, nested scopes and their members in no particular order.
    QTest::newRow("nested counter scopes")
        << "<style>div { counter-reset: c } p { counter-increment: c } p::before { content: counters(c, '.') }"
           "</style><div><p id=k>a</p><div><p>b</p><div><p>c</p></div><p>d</p></div><p>e</p></div>"
           "<ol><li>a<ol><li>b<li>c<ol><li>d</ol></ol><li>e</ol>";
}

void RenderTreeTest::documentDetachTearsDownWholeTree()
{
    QFETCH(QString, markup);
    RenderPage page(markup);
    page.root()->layout();
    // The lists painting builds: every layer is listed in the layers above it when the tree goes.
    QVector<orvel::RenderLayer*> layers {page.root()->ownLayer()};
    // Works off a list instead of recursing: take a layer, build its lists, add its children. It
    // ends when each layer reached from the root has been taken once; the order does not matter to
    // the test.
    while (!layers.isEmpty()) {
        orvel::RenderLayer* layer = layers.takeLast();
        layer->rebuildStackingLists();
        layer->rebuildOverflowList();
        for (orvel::RenderLayer* child = layer->firstChild(); child; child = child->nextSibling())
            layers << child;
    }
    // Every row needs an element with the id k that has a renderer, or the checks after the detach
    // would have nothing to show.
    DOM::ElementImpl* kept = page.byId(QStringLiteral("k"));
    QVERIFY(kept && kept->renderer());
    // Held as a script would hold it: it outlives the tree it was rendered in.
    kept->ref();
    // Only the render tree goes. The nodes stay in the document, so the loop below can still walk
    // them all.
    page.document->detach();
    QVERIFY(!page.document->renderer());
    // Goes through the nodes in document order and names the first one that kept its renderer or
    // still counts as attached, since a row's markup alone would not tell which it was.
    for (DOM::NodeImpl* node = page.document; node; node = node->traverseNextNode())
        QVERIFY2(!node->renderer() && !node->attached(), qPrintable(node->nodeName().string()));
    QVERIFY(!kept->renderer());
    kept->deref();
}

void RenderTreeTest::firstInFlowChildFollowsChanges_data()
{
    // One letter an edit of the container's children: f float, a absolute box, w white space,
    // t text, i span, b block (appended); F float, I span (inserted first); x, X the first, the
    // last child removed; s the first element made to float, n made static, p positioned; L layout.
    QTest::addColumn<QString>("edits");
    // The string reads from left to right, with a check after each letter. Here the container has
    // no child in normal flow until the t, as it holds just floats and white space before that.
    QTest::newRow("floats and white space appended") << "fwfwfwfwtwfw";
    // The F edits put floats in front of a child already in normal flow. The answer must stay the
    // word although the container's first child changes.
    QTest::newRow("float inserted first") << "fwtwFwFwf";
    QTest::newRow("span inserted before the floats") << "fwfwIwfw";
    // The three x edits take away both leading floats and then the word, which was the first child
    // in normal flow, so the answer has to move on after the third.
    QTest::newRow("first in-flow child removed") << "fftwfxxxwfw";
    QTest::newRow("last child removed") << "fwtXXwfw";
    // n clears the style of the first float, which puts it into normal flow ahead of everything
    // else, with no node added or removed.
    QTest::newRow("float made static") << "fwfwnwfw";
    // The reverse: the span starts as the answer and is then made to float, so the answer must
    // pass over an object that is still in the tree.
    QTest::newRow("in-flow child made to float") << "iwfwswfw";
    // The first box is absolute already when p comes, so that step sets the value it has. The word
    // from t is the first child in normal flow.
    QTest::newRow("positioned children") << "awawpwtw";
    QTest::newRow("block among floats") << "fwiwbwfwiw";
    QTest::newRow("layouts between the edits") << "fwLfwLtLwfLxw";
}

void RenderTreeTest::firstInFlowChildFollowsChanges()
{
    QFETCH(QString, edits);
    RenderPage page(QStringLiteral("<body><div id=c></div></body>"));
    DOM::ElementImpl* container = page.byId(QStringLiteral("c"));
    QVERIFY(container);
    int code = 0;
    // Elements made here are held until they are in the tree.
    QList<DOM::ElementImpl*> made;
    // The reference taken here is given back in the loop over made once the edit has linked the
    // element in; without it nobody would hold the element in between. Each element holds a text,
    // so a span made here is never empty.
    auto element = [&](const char* tag, const char* style) {
        DOM::ElementImpl* e = page.document->createElement(DOM::DOMString(QString::fromLatin1(tag)));
        e->ref();
        made << e;
        e->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(QString::fromLatin1(style)), code);
        e->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(QStringLiteral("x"))), code);
        return e;
    };
    // Skips the white-space texts, since only an element can take a style attribute.
    auto firstElement = [&]() -> DOM::ElementImpl* {
        for (DOM::NodeImpl* n = container->firstChild(); n; n = n->nextSibling()) {
            if (n->isElementNode())
                return static_cast<DOM::ElementImpl*>(n);
        }
        return nullptr;
    };
    // Sets the whole attribute, so an empty string clears the float or position given before.
    // Without an element in the container it does nothing.
    auto restyleFirst = [&](const char* style) {
        if (DOM::ElementImpl* e = firstElement())
            e->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(QString::fromLatin1(style)), code);
    };
    const char* const floating = "float: left; width: 10px; height: 10px";
    for (int i = 0; i < edits.size(); ++i) {
        switch (edits.at(i).toLatin1()) {
        case 'f':
            container->appendChild(element("div", floating), code);
            break;
        case 'a':
            container->appendChild(element("div", "position: absolute"), code);
            break;
        case 'w':
            container->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(QStringLiteral(" \n "))), code);
            break;
        case 't':
            container->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(QStringLiteral("word"))), code);
            break;
        case 'i':
            container->appendChild(element("span", ""), code);
            break;
        case 'b':
            container->appendChild(element("div", ""), code);
            break;
        case 'F':
            // In an empty container firstChild() is null, and inserting before null means
            // appending, so the edit works at the start of a string too.
            container->insertBefore(element("div", floating), container->firstChild(), code);
            break;
        case 'I':
            container->insertBefore(element("span", ""), container->firstChild(), code);
            break;
        case 'x':
            // Needs a child to remove, so a row must not take away more than it has put in.
            container->removeChild(container->firstChild(), code);
            break;
        case 'X':
            container->removeChild(container->lastChild(), code);
            break;
        case 's':
            restyleFirst(floating);
            break;
        case 'n':
            restyleFirst("");
            break;
        case 'p':
            restyleFirst("position: absolute");
            break;
        case 'L':
            page.root()->layout();
            break;
        }
        // The tree holds the new element by now, so the extra reference can go. Clearing the list
        // after this keeps the next round from giving it back twice.
        for (DOM::ElementImpl* e : qAsConst(made))
            e->deref();
        made.clear();
        // The lambdas and edits share this code, so a failure anywhere in the round, such as a
        // node refused by the container, stops the row here.
        QCOMPARE(code, 0);
        page.document->updateRendering();
        const RenderObject* box = container->renderer();
        QVERIFY(box);
        // The expected answer is found the slow way, from the first child past each float and
        // positioned object. It is null when nothing is in normal flow, and firstInFlowChild()
        // must then give null as well.
        const RenderObject* walked = box->firstChildRenderer();
        while (walked && walked->isFloatOrOutOfFlow())
            walked = walked->nextSibling();
        QVERIFY2(box->firstInFlowChild() == walked, qPrintable(QStringLiteral("after edit %1").arg(i)));
    }
}

void RenderTreeTest::linkedContentLaysOutAsFromScratch_data()
{
    // Steps, one a string: "L" lays the page out; "#id+markup" appends the markup's nodes to the element, "#id^markup"
    // puts them before its first child; "#id.n=text" sets the text of the element's child n; "#id!style" sets its
    // style.
    QTest::addColumn<QString>("markup");
    // Each list ends with "L". The test reads the geometry straight after the last step, so a row
    // that ended with an edit would compare sizes from before it.
    QTest::addColumn<QStringList>("steps");
    const QString para = QStringLiteral("<div id=d><p id=p>one two</p></div>");
    // Everything after the operator is the argument, with its leading space, which here keeps
    // "two" and "three" apart.
    QTest::newRow("text appended to a laid-out paragraph") << para << QStringList {"L", "#p+ three four", "L"};
    QTest::newRow("text put first in a laid-out paragraph") << para << QStringList {"L", "#p^zero ", "L"};
    QTest::newRow("span appended to a laid-out paragraph, filled before layout")
        << para << QStringList {"L", "#p+ <span id=s></span>", "#s+three", "#s+ <b>four</b>", "L"};
    QTest::newRow("text into a laid-out span")
        << "<p id=p>a <span id=s>b</span> c</p>" << QStringList {"L", "#s+ more words", "L", "#s^first ", "L"};
    // The body holds twelve letters a line: "c" fits at the end of the first line, the long word does not.
    const QString wrapped = QStringLiteral("<p id=p><span>aaaa bbbb </span><span id=s> dddddddddd</span></p>");
    // "aaaa bbbb " takes ten places and the c an eleventh, so it belongs on the first line though
    // it is added to a span that starts on the second. The change must reach back to the line
    // before its own.
    QTest::newRow("text that fits the line before, put first in a laid-out span")
        << wrapped << QStringList {"L", "#s^<i>c</i>", "L"};
    // The operator < puts the markup before the element itself, as its sibling, so here the i goes
    // into the paragraph and not into the span.
    QTest::newRow("text that fits the line before, put before a laid-out span")
        << wrapped << QStringList {"L", "#s<<i>c</i>", "L"};
    QTest::newRow("text that fits the line before, put in an empty span")
        << "<p><span>aaaa bbbb </span><span id=e></span><span> dddddddddd</span></p>" << QStringList {"L", "#e+c", "L"};
    QTest::newRow("text into an empty laid-out span")
        << "<p id=p>a <span id=s></span> c</p>" << QStringList {"L", "#s+filled", "L"};
    QTest::newRow("text into an empty span in a laid-out span")
        << "<p>a <span id=o>b <i id=s></i></span> c</p>" << QStringList {"L", "#s+deep words", "L"};
    // There is no layout until the end, so the inlines are nested and filled while nothing has a
    // size or a line yet.
    QTest::newRow("nested inlines built before the first layout")
        << "<p id=p></p>" << QStringList {"#p+<span id=a><b id=b></b></span>", "#b+x", "#a+ y", "#p+ z", "L"};
    QTest::newRow("block appended after layout, then filled")
        << para << QStringList {"L", "#d+<div id=n></div>", "#n+<p id=q></p>", "#q+two words", "L"};
    // Appending through the DOM leaves the div inside the paragraph, where the HTML parser would
    // have closed the paragraph first. The block then stands between inline content before and
    // after it.
    QTest::newRow("block appended to a block of inlines")
        << para << QStringList {"L", "#p+<div id=n></div>", "#n+inside", "#p+ after", "L"};
    QTest::newRow("positioned box appended after layout, then filled")
        << "<div id=d style='position: relative'><p>one</p></div>"
        << QStringList {"L", "#d+<div id=n style='position: absolute; top: 5px; left: 5px'></div>", "#n+in it",
               "#n+<p>and more</p>", "L"};
    QTest::newRow("inline block appended, filled before and after layout")
        << para
        << QStringList {"L", "#p+ <span id=i style='display: inline-block'></span>", "#i+x y", "L", "#i+ z", "L"};
    // The words go beside a float that is filled only afterwards, in the same round before layout,
    // so both the float and the lines next to it change.
    QTest::newRow("float appended, then words beside it")
        << "<div id=d></div>"
        << QStringList {"L", "#d+<div id=f style='float: left; width: 20px; height: 20px'></div>", "#d+words beside",
               "#f+in", "L"};
    QTest::newRow("laid-out float filled") << "<div id=d><div id=f style='float: left'>a</div>words</div>"
                                           << QStringList {"L", "#f+ b", "L", "#f+<p>c</p>", "L"};
    QTest::newRow("laid-out inline block filled") << "<p id=p>a <span id=i style='display: inline-block'>b</span> c</p>"
                                                  << QStringList {"L", "#i+ more", "L", "#i+<div>d</div>", "L"};
    QTest::newRow("laid-out block filled") << para << QStringList {"L", "#d+<p>three</p>", "L", "#d^<p>zero</p>", "L"};
    QTest::newRow("list item appended and filled")
        << "<ul id=u><li>a</li></ul>" << QStringList {"L", "#u+<li id=l></li>", "#l+item", "L"};
    QTest::newRow("table cell filled after layout")
        << "<table><tr><td id=c>a</td></tr></table>" << QStringList {"L", "#c+<span>b</span>", "#c+ c", "L"};
    // White space at the end of a paragraph takes no room, but once a span follows it, it
    // separates two words. The step that adds the span therefore gives meaning to a text already
    // there.
    QTest::newRow("white space between inlines appended")
        << "<p id=p><span>a</span></p>" << QStringList {"L", "#p+ ", "#p+<span>b</span>", "L", "#p+ \n ", "L"};
    // Children count from 0, so 1 is the text between the two spans. It gets a word and then turns
    // back into plain white space, with a layout after each.
    QTest::newRow("white space given words")
        << "<p id=p><span>a</span> <span>b</span></p>" << QStringList {"L", "#p.1= and ", "L", "#p.1= ", "L"};
    QTest::newRow("white space given words before the first layout")
        << "<p id=p><span>a</span> <span>b</span></p>" << QStringList {"#p.1= and ", "L"};
    // In a pre the line breaks and spaces of the new text count, so it adds lines where a normal
    // paragraph would fold them into one space.
    QTest::newRow("preserved white space appended") << "<pre id=p>a</pre>" << QStringList {"L", "#p+\n  b  \n", "L"};
    QTest::newRow("restyled parent, then children appended")
        << para << QStringList {"L", "#p!font-size: 20px", "#p+ bigger", "L"};
    QTest::newRow("inline made a block, then filled")
        << "<p>a <span id=s>b</span> c</p>" << QStringList {"L", "#s!display: block", "#s+ d", "L"};
}

// Content linked into the tree, before the first layout or after one, marks what it changes: the layout after it is
// the one the page gets when everything is laid out again.
void RenderTreeTest::linkedContentLaysOutAsFromScratch()
{
    QFETCH(QString, markup);
    QFETCH(QStringList, steps);
    // The doctype asks for standards mode, and the fixed width of 120px with the 10px font makes
    // the lines break at known places.
    RenderPage page(QStringLiteral("<!DOCTYPE html><body style='width: 120px'>") + markup + QStringLiteral("</body>"),
        QStringLiteral("body { margin: 0; font-size: 10px } p { margin: 4px 0 }"));
    int code = 0;
    for (const QString& step : qAsConst(steps)) {
        if (step == QLatin1String("L")) {
            layOut(page);
            continue;
        }
        // Finds the first operator in the step, so ids must not contain one of these signs while
        // the argument may. In "#s<<i>c</i>" the place is 2, the id is s and the argument is
        // <i>c</i>.
        const int at = step.indexOf(QRegularExpression(QStringLiteral("[+^<.!]")));
        // Fails a row that is written wrong: at is -1 without an operator and 1 with an empty id.
        QVERIFY2(step.startsWith(QLatin1Char('#')) && at > 1, qPrintable(step));
        // The cast is needed for createContextualFragment(), so a step may name only an HTML
        // element.
        auto* element = static_cast<DOM::HTMLElementImpl*>(page.byId(step.mid(1, at - 1)));
        QVERIFY2(element, qPrintable(step));
        const QChar op = step.at(at);
        const QString argument = step.mid(at + 1);
        if (op == QLatin1Char('+') || op == QLatin1Char('^') || op == QLatin1Char('<')) {
            // The element is the context for parsing, and what comes out is a fragment not yet in
            // the document, whose children may be several nodes.
            DOM::DocumentFragmentImpl* fragment = element->createContextualFragment(DOM::DOMString(argument));
            // Made with a reference for the caller.
            QVERIFY(fragment);
            // Inserting a fragment moves its children into the tree and leaves it empty, so one
            // step can add text and elements together in their order.
            if (op == QLatin1Char('+'))
                element->appendChild(fragment, code);
            else if (op == QLatin1Char('^'))
                element->insertBefore(fragment, element->firstChild(), code);
            else
                element->parentNode()->insertBefore(fragment, element, code);
            // Gives back the reference from the call above. The moved nodes are held by their new
            // parent and do not go with the fragment.
            fragment->deref();
        } else if (op == QLatin1Char('.')) {
            // For "1= and " the part before the sign gives the number 1 and the rest, " and " with
            // both spaces, becomes the text.
            const int equals = argument.indexOf(QLatin1Char('='));
            DOM::NodeImpl* child = element->firstChild();
            for (int n = argument.left(equals).toInt(); child && n > 0; --n)
                child = child->nextSibling();
            // Stops a row that counts past the last child or hits an element, before the cast to a
            // text below.
            QVERIFY2(child && child->isTextNode(), qPrintable(step));
            static_cast<DOM::TextImpl*>(child)->setData(DOM::DOMString(argument.mid(equals + 1)), code);
        } else {
            element->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(argument), code);
        }
        QCOMPARE(code, 0);
        // Updates style and render objects after each edit but does not lay out, so several edits
        // can pile up their marks before the next "L".
        page.document->updateRendering();
    }
    // Minimum and maximum widths are part of the printed geometry, but layout leaves some of them
    // unmeasured. Measuring them before both printouts keeps that from looking like a difference.
    page.root()->recomputeWidthBounds();
    const QString changed = treeGeometry(page.root());

    // The same page is laid out a second time with nothing kept from before, so the right answer
    // comes from the code itself and no geometry is written into the rows.
    layOutFromScratch(page);
    page.root()->recomputeWidthBounds();
    const QString again = treeGeometry(page.root());
    // Both trees are printed in full, one object a line, so the first line that differs points to
    // the object that missed its mark.
    if (changed != again)
        qWarning().noquote() << "after the steps:\n" << changed << "\nlaid out again:\n" << again;
    QCOMPARE(changed, again);
}

// Supplies main() with an application object, which the font measurements in these tests depend
// on. The moc output is included after it because the class with Q_OBJECT is declared in a source
// file and not in a header.
QTEST_MAIN(RenderTreeTest)
#include "tst_render_tree.moc"
