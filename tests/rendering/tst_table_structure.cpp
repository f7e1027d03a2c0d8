/*
 * Parses small HTML snippets, lays them out and checks the render tree that results for tables:
 * which anonymous sections, rows and cells appear around stray children, where a misplaced form
 * goes, and which column element answers for a column index. Each test enters a
 * TestTableLayoutScope, builds a RenderPage, calls layout() on its root and only then looks
 * renderers up by id. Tree shapes are compared as one string, columns through columnElementFor()
 * or by stepping a TableColumnWalk. One test adds boxes to a finished tree by hand and has to take
 * them out again itself.
 */
#include "table_fixture.h"

#include "core/element_impl.h"
#include "forms/html_form_element_impl.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_col.h"
#include "rendering/render_table_row.h"

#include <QtTest>

using orvel::RenderObject;
using orvel::RenderStyle;
using orvel::RenderTable;
using orvel::RenderTableCell;
using orvel::RenderTableCol;
using orvel::RenderTableRow;
using orvel::TableColumnWalk;

namespace {

// Goes in front of the markup of every test here: the doctype selects standards mode, and the
// style removes the body's default margin.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");

// Gives null both for an id without a renderer and for a renderer that is not a column; the type
// is tested before the cast. A caller that goes on to use the result, as with span(), needs an id
// that does name a column.
RenderTableCol* colById(const RenderPage& page, const QString& id)
{
    RenderObject* o = page.rendererById(id);
    return o && o->isTableColumnObject() ? static_cast<RenderTableCol*>(o) : nullptr;
}

} // namespace

// QtTest runs the private slots as tests, and calls wrapping() once for each row that
// wrapping_data() adds.
class TableStructureTest : public QObject {
    Q_OBJECT

private slots:
    void wrapping_data();
    void wrapping();
    void formInTable();
    void formInAnonymousRowGetsItsOwnCell();
    void columnWalk();
    void columnWalkWidths();
    void captionBeforeColumns();
    void emptyColumnGroupCoversNothing();
};

// In the expected trees children stand in parentheses, and a tilde marks a box that has no element
// in the markup.
void TableStructureTest::wrapping_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("tree");

    const QString row = QStringLiteral("style='display: table-row'");
    const QString cell = QStringLiteral("style='display: table-cell'");
    // Text, inline and text again are neighbours, so one anonymous cell holds all three. The row
    // comes from the markup and has no tilde; only the section and the cell had to be made up.
    QTest::newRow("text in a row goes into one cell")
        << "<div id=t style='display: table'><div " + row + ">text <b>bold</b> more</div></div>"
        << "RenderTable(~RenderTableSection(RenderTableRow(~RenderTableCell(RenderText,RenderInline(RenderText),"
           "RenderText))))";
    QTest::newRow("stray cells share one section and row")
        << "<div id=t style='display: table'><div " + cell + ">a</div><div " + cell + ">b</div></div>"
        << "RenderTable(~RenderTableSection(~RenderTableRow(RenderTableCell(RenderText),"
           "RenderTableCell(RenderText))))";
    // The stray row does not join the section before it, because that one belongs to an element.
    QTest::newRow("a stray row after a real section gets a section of its own")
        << "<div id=t style='display: table'><div style='display: table-row-group'><div " + row + "></div></div><div "
            + row + "></div></div>"
        << "RenderTable(RenderTableSection(RenderTableRow),~RenderTableSection(RenderTableRow))";
    // All three levels between table and block are missing, so three anonymous boxes are nested.
    QTest::newRow("a block in a table") << "<div id=t style='display: table'><p>x</p></div>"
                                        << "RenderTable(~RenderTableSection(~RenderTableRow(~RenderTableCell("
                                           "RenderBlock(RenderText)))))";
}

void TableStructureTest::wrapping()
{
    QFETCH(QString, markup);
    QFETCH(QString, tree);
    TestTableLayoutScope layout;
    RenderPage page(standards + markup);
    page.root()->layout();
    QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("t"))), tree);
}

void TableStructureTest::formInTable()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + "<table id=t><form id=f><tr><td id=c>x</td></tr></form></table>");
    page.root()->layout();
    RenderObject* form = page.rendererById(QStringLiteral("f"));
    QVERIFY(form);
    QVERIFY(static_cast<DOM::HTMLFormElementImpl*>(page.byId(QStringLiteral("f")))->isMisplaced());
    // The form goes into the table unwrapped; the rows still go into a section.
    QCOMPARE(form->parent(), page.rendererById(QStringLiteral("t")));
    // Two steps up from the cell: its row, then the section, though the markup has no tbody.
    QVERIFY(page.rendererById(QStringLiteral("c"))->parent()->parent()->isTableSectionObject());
}

// Only the table and the cell have elements, so the row between them is anonymous. Two block boxes
// are then added to it: the form stays a direct child, the div gets a cell around it.
void TableStructureTest::formInAnonymousRowGetsItsOwnCell()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + "<div style='display: table'><div id=c style='display: table-cell'>x</div></div>");
    page.root()->layout();
    auto* row = static_cast<RenderTableRow*>(page.rendererById(QStringLiteral("c"))->parent());
    QVERIFY(row->isTableRowObject());
    QVERIFY(row->isAnonymous());

    // The form is never inserted into the document, so the test holds its own reference until the
    // end. No parser placed it either, which is why the misplaced flag is set by hand before the
    // box is added.
    auto* form = static_cast<DOM::HTMLFormElementImpl*>(page.document->createElement(DOM::DOMString("form")));
    form->ref();
    form->setMisplaced(true);
    auto* formStyle = new RenderStyle();
    formStyle->inheritFrom(row->style());
    formStyle->setDisplay(RenderStyle::Block);
    RenderObject* formBox = RenderObject::createForStyle(form, formStyle);
    formBox->setStyle(formStyle);
    row->addChild(formBox);
    QCOMPARE(formBox->parent(), row);

    // The row's last child is the form, which is the row's own child: the next child must not be
    // handed back to the row.
    DOM::ElementImpl* div = page.document->createElement(DOM::DOMString("div"));
    div->ref();
    auto* divStyle = new RenderStyle();
    divStyle->inheritFrom(row->style());
    divStyle->setDisplay(RenderStyle::Block);
    RenderObject* block = RenderObject::createForStyle(div, divStyle);
    block->setStyle(divStyle);
    row->addChild(block);
    RenderObject* wrapper = block->parent();
    QVERIFY(wrapper && wrapper->isTableCellObject() && wrapper->isAnonymous());
    QCOMPARE(wrapper->parent(), row);
    // The wrapper is a new cell after the form, not the existing cell with the x.
    QCOMPARE(wrapper->previousSibling(), formBox);

    // Each box leaves the tree before it is detached, and the references to the elements go last,
    // so that the elements outlive the boxes made for them.
    block->removeFromParent();
    block->detach();
    formBox->removeFromParent();
    formBox->detach();
    div->deref();
    form->deref();
}

// The columns are counted through all groups: g takes 0 to 2 by its span, c1 takes 3, c2 takes 4
// and 5, c3 takes 6. The two flags tell whether the index is the first or the last one of its
// element, so both are true for a span of 1.
void TableStructureTest::columnWalk()
{
    TestTableLayoutScope layout;
    RenderPage page(standards
        + "<table id=t><colgroup id=g span=3></colgroup><colgroup id=h span=5><col id=c1><col id=c2 span=2>"
          "</colgroup><col id=c3><tr><td></table>");
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    QVERIFY(table->hasColumnElements());
    struct Expect {
        int column;
        const char* id;
        bool atStart;
        bool atEnd;
    };
    // The group with cols covers what its cols cover; its own span does not count.
    const Expect expected[] = {{0, "g", true, false}, {2, "g", false, true}, {3, "c1", true, true},
        {4, "c2", true, false}, {5, "c2", false, true}, {6, "c3", true, true}};
    for (const Expect& e : expected) {
        bool atStart = false;
        bool atEnd = false;
        QCOMPARE(table->columnElementFor(e.column, &atStart, &atEnd), colById(page, QString::fromLatin1(e.id)));
        QCOMPARE(atStart, e.atStart);
        QCOMPARE(atEnd, e.atEnd);
    }
    // Seven columns end at index 6. The flag arguments can be left out.
    QCOMPARE(table->columnElementFor(7), nullptr);
    QCOMPARE(colById(page, QStringLiteral("g"))->span(), 3);
    QCOMPARE(colById(page, QStringLiteral("c2"))->span(), 2);
}

void TableStructureTest::columnWalkWidths()
{
    TestTableLayoutScope layout;
    RenderPage page(standards
        + "<table id=t><colgroup style='width: 50px'><col id=a><col id=b style='width: 20px'></colgroup>"
          "<col id=c><tr><td></table>");
    page.root()->layout();
    // A new walk already stands on the first column. A group with cols is no stop of its own: the
    // walk begins at a, which has no width and takes the group's 50, while b keeps its own 20.
    TableColumnWalk walk(tableById(page, QStringLiteral("t")), TableColumnWalk::StopAtCaption);
    QCOMPARE(walk.column(), colById(page, QStringLiteral("a")));
    QCOMPARE(walk.layoutWidth(), orvel::Length(50, orvel::Fixed));
    walk.advance();
    QCOMPARE(walk.column(), colById(page, QStringLiteral("b")));
    QCOMPARE(walk.layoutWidth(), orvel::Length(20, orvel::Fixed));
    walk.advance();
    // After the group the group width goes back to auto.
    QCOMPARE(walk.column(), colById(page, QStringLiteral("c")));
    // Columns a and b span one each, so c starts at index 2.
    QCOMPARE(walk.firstColumn(), 2);
    QVERIFY(walk.layoutWidth().isAuto());
    walk.advance();
    QCOMPARE(walk.column(), nullptr);
}

// Column b follows the row group and is not counted: index 1 finds nothing although the markup has
// two cols.
void TableStructureTest::captionBeforeColumns()
{
    TestTableLayoutScope layout;
    RenderPage page(standards
        + "<table id=t><caption>c</caption><col id=a style='width: 70px'><tbody><tr><td>"
          "</tbody><col id=b></table>");
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    // The layouts stop at the caption; the lookups step over it, and stop at the body.
    QCOMPARE(TableColumnWalk(table, TableColumnWalk::StopAtCaption).column(), nullptr);
    QCOMPARE(table->columnElementFor(0), colById(page, QStringLiteral("a")));
    QCOMPARE(table->columnElementFor(1), nullptr);
}

// The boxes are divs with a table display because a real colgroup element without a span attribute
// counts as one column. Here the group spans 0, so index 0 already belongs to c.
void TableStructureTest::emptyColumnGroupCoversNothing()
{
    TestTableLayoutScope layout;
    RenderPage page(standards
        + "<div id=t style='display: table'><div id=g style='display: table-column-group'></div>"
          "<div id=c style='display: table-column'></div><div style='display: table-cell'></div></div>");
    page.root()->layout();
    QCOMPARE(colById(page, QStringLiteral("g"))->span(), 0);
    QCOMPARE(colById(page, QStringLiteral("c"))->span(), 1);
    QCOMPARE(tableById(page, QStringLiteral("t"))->columnElementFor(0), colById(page, QStringLiteral("c")));
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is declared in a
// source file.
QTEST_MAIN(TableStructureTest)
#include "tst_table_structure.moc"
