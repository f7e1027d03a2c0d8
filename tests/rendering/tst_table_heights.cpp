/*
 * Lays out small tables and checks the heights, edges, baselines, offsets and hit-test answers
 * that come out of the section, its rows and its cells. Each test builds a page from markup, lays
 * it out through the page's root and then finds the renderers again by element id. Nothing is read
 * before that layout, since the row edges and alignment pads are its results. The layout scope is
 * declared ahead of the page in each test, so it is still there when the page is destroyed.
 */
#include "table_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_layer.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_row.h"

#include <QtTest>

using orvel::HitTestRecord;
using orvel::Length;
using orvel::RenderObject;
using orvel::RenderTable;
using orvel::RenderTableCell;
using orvel::RenderTableRow;
using orvel::RenderTableSection;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");
// Cells without padding, tables without spacing, so that row heights are what the test gives.
const QString flat = QStringLiteral("<style>table { border-spacing: 0 } td { padding: 0 }</style>");

// The section holds one edge more than it has rows, and row r lies between edges r and r + 1.
// Edges such as 0, 13, 25, 37 give 13, 12, 12; a section without rows gives an empty list.
QList<int> rowHeights(const RenderTableSection* section)
{
    QList<int> heights;
    for (int r = 0; r < section->rowCount(); ++r)
        heights << section->rowEdges().at(r + 1) - section->rowEdges().at(r);
    return heights;
}

} // namespace

// Qt Test calls a slot ending in _data before the test of the same name and then runs that test
// once per data row. The two names have to change together, or QFETCH finds no columns.
class TableHeightsTest : public QObject {
    Q_OBJECT

private slots:
    void extraHeight_data();
    void extraHeight();
    void cellHeightsRaiseRowHeight_data();
    void cellHeightsRaiseRowHeight();
    void verticalAlignment_data();
    void verticalAlignment();
    void baselineThroughPaddedBlock();
    void paddedCellLineIsOneLineHigh();
    void rowOffsets();
    void rowWithLayer();
};

// Together the cases fix who gets the height a table has beyond its rows: percentage rows first,
// then auto rows with cells. Fixed rows grow in the case that has no other kind.
void TableHeightsTest::extraHeight_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QList<int>>("heights");

    // The rows need 30 px, so 7 are left over. Each row's share is 7 * 10 / 30, rounded down to 2;
    // that hands out 6, and the last pixel goes to the first row.
    QTest::newRow("7 over 3 equal rows: proportional, then one by one")
        << "<table id=t style='height: 37px'><tr style='height: 10px'><td><tr style='height: 10px'><td>"
           "<tr style='height: 10px'><td></table>"
        << QList<int>({13, 12, 12});
    // The rows start at 0 and 10, leaving 90. The first takes 30% of the table's 100, and the
    // other 60 bring the auto row to 70.
    QTest::newRow("percentage row first, the auto row the rest")
        << "<table id=t style='height: 100px'><tr style='height: 30%'><td><tr><td><div style='height: 10px'></div>"
           "</table>"
        << QList<int>({30, 70});
    // 90% of 40 would be 36, but the auto row's content already needs 30. Only 10 are left to
    // give, and the auto row must not shrink to make room.
    QTest::newRow("percentage row takes no more than the extra")
        << "<table id=t style='height: 40px'><tr style='height: 90%'><td><tr><td><div style='height: 30px'></div>"
           "</table>"
        << QList<int>({10, 30});
    QTest::newRow("auto rows share evenly")
        << "<table id=t style='height: 50px'><tr><td><div style='height: 10px'></div><tr><td>"
           "<div style='height: 10px'></div></table>"
        << QList<int>({25, 25});
    // The extra 20 all goes to the middle row: the fixed row keeps its 10 because an auto row can
    // take the rest, and the row without cells stays at 0.
    QTest::newRow("empty auto rows get no share")
        << "<table id=t style='height: 40px'><tr style='height: 10px'><td><tr><td><div style='height: 10px'></div>"
           "<tr></table>"
        << QList<int>({10, 30, 0});
    QTest::newRow("no extra when rows are taller")
        << "<table id=t style='height: 5px'><tr style='height: 10px'><td></table>" << QList<int>({10});
}

void TableHeightsTest::extraHeight()
{
    QFETCH(QString, markup);
    QFETCH(QList<int>, heights);
    TestTableLayoutScope layout;
    RenderPage page(standards + flat + markup);
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    RenderTableSection* section = firstSectionOf(table);
    QCOMPARE(rowHeights(section), heights);
    int sum = 0;
    for (int h : heights)
        sum += h;
    // Pixels lost or handed out twice in the rounding would show as a difference here.
    QCOMPARE(section->boxHeight(), sum);
    // Rows take their heights from the edges.
    for (int r = 0; r < section->rowCount(); ++r) {
        if (RenderTableRow* row = section->rowEntry(r).rowObject) {
            QCOMPARE(row->yPosition(), section->rowEdges().at(r));
            QCOMPARE(row->boxHeight(), heights.at(r));
        }
    }
}

void TableHeightsTest::cellHeightsRaiseRowHeight_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<qint32>("packed");

    QTest::newRow("the larger fixed height")
        << "<td style='height: 20px'><td style='height: 50px'>" << Length(50, orvel::Fixed).packed();
    // Packed lengths are compared so that value and unit are checked at once. A percentage is held
    // in 128ths, so 20% is 2560.
    QTest::newRow("50 px and 20% give the percentage")
        << "<td style='height: 50px'><td style='height: 20%'>" << Length(20 * 128, orvel::Percent).packed();
    // The same two cells as above in the other order: the result must not depend on which cell
    // comes first.
    QTest::newRow("a fixed height never replaces a percentage")
        << "<td style='height: 20%'><td style='height: 50px'>" << Length(20 * 128, orvel::Percent).packed();
    // The row keeps the default length, as the 50 px belong to both spanned rows and not to the
    // first one alone.
    QTest::newRow("a spanning cell leaves the row alone")
        << "<td rowspan=2 style='height: 50px'><td>" << Length().packed();
}

void TableHeightsTest::cellHeightsRaiseRowHeight()
{
    QFETCH(QString, cells);
    QFETCH(qint32, packed);
    TestTableLayoutScope layout;
    // The second row is there for the rowspan=2 case, which needs a row to reach into.
    RenderPage page(standards + flat + "<table id=t><tr>" + cells + "<tr><td></table>");
    page.root()->layout();
    QCOMPARE(firstSectionOf(tableById(page, QStringLiteral("t")))->rowEntry(0).heightLength.packed(), packed);
}

void TableHeightsTest::verticalAlignment_data()
{
    QTest::addColumn<QString>("align");
    QTest::addColumn<int>("rowHeight");
    QTest::addColumn<int>("above");
    QTest::addColumn<int>("below");

    // The content is 10 px high, so a 40 px row leaves 30 to place above and below it.
    QTest::newRow("middle") << "middle" << 40 << 15 << 15;
    // Of the 31 spare pixels 31 / 2 = 15 go above and the remaining 16 below, so the pads and the
    // content still add up to 41.
    QTest::newRow("middle rounds the space above down") << "middle" << 41 << 15 << 16;
    QTest::newRow("bottom") << "bottom" << 40 << 30 << 0;
    QTest::newRow("top") << "top" << 40 << 0 << 30;
}

void TableHeightsTest::verticalAlignment()
{
    QFETCH(QString, align);
    QFETCH(int, rowHeight);
    QFETCH(int, above);
    QFETCH(int, below);
    TestTableLayoutScope layout;
    RenderPage page(standards + flat
        + QStringLiteral("<table id=t><tr style='height: %1px'><td id=c style='vertical-align: %2'>"
                         "<div style='height: 10px'></div></table>")
              .arg(rowHeight)
              .arg(align));
    page.root()->layout();
    RenderTableCell* cell = cellById(page, QStringLiteral("c"));
    // The box stays as high as its content; the pads hold the rest. Only offsetHeight reports the
    // whole row, 15 + 10 + 15 for the first case.
    QCOMPARE(cell->boxHeight(), 10);
    QCOMPARE(cell->alignPadTop(), above);
    QCOMPARE(cell->alignPadBottom(), below);
    QCOMPARE(cell->yPosition(), above);
    QCOMPARE(cell->offsetHeight(), rowHeight);
}

void TableHeightsTest::baselineThroughPaddedBlock()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + flat
        + "<table id=t style='font-size: 10px'><tr><td id=a style='vertical-align: baseline'>"
          "<div style='padding-top: 10px'>x</div><td id=b style='vertical-align: baseline'>x</table>");
    page.root()->layout();
    RenderTableCell* a = cellById(page, QStringLiteral("a"));
    RenderTableCell* b = cellById(page, QStringLiteral("b"));
    // The block's padding counts, the y of the text inside it does not.
    QVERIFY(b->baselinePosition(true) > 0);
    QCOMPARE(a->baselinePosition(true), b->baselinePosition(true) + 10);
    // The row's baseline is the lowest one among its cells, here that of a; b is then pushed down
    // by the 10 px it lacks.
    QCOMPARE(firstSectionOf(tableById(page, QStringLiteral("t")))->rowEntry(0).baseline, a->baselinePosition(true));
    QCOMPARE(a->alignPadTop(), 0);
    QCOMPARE(b->alignPadTop(), 10);
}

void TableHeightsTest::paddedCellLineIsOneLineHigh()
{
    // The cell's own baseline counts its border and padding; its lines must not count them again.
    TestTableLayoutScope layout;
    RenderPage page(standards + flat
        + "<table style='font-size: 10px'><tr><td id=a style='padding: 7px; border: 2px solid; "
          "vertical-align: top'>x</table>");
    page.root()->layout();
    RenderTableCell* a = cellById(page, QStringLiteral("a"));
    // Border, padding, one 10 px line, padding, border: 28. A line that took in the cell's padding
    // again would make the box higher.
    QCOMPARE(a->boxHeight(), 2 + 7 + 10 + 7 + 2);
    // The baseline lies 8 px down inside the line, below the top border and padding.
    QCOMPARE(a->baselinePosition(true), 2 + 7 + 8);
}

void TableHeightsTest::rowOffsets()
{
    // The columns are 50 and 100 px wide. The flat style is left out below because this test needs
    // the spacing.
    TestTableLayoutScope layout({50, 100});
    RenderPage page(standards
        + "<table id=t style='border-spacing: 2px'><tr id=r><td style='padding: 0'><td style='padding: 0'>"
          "<tr id=e></table>");
    page.root()->layout();
    RenderObject* row = page.rendererById(QStringLiteral("r"));
    QVERIFY(row && row->isTableRowObject());
    auto* first = static_cast<RenderTableCell*>(static_cast<RenderTableRow*>(row)->firstChild());
    QCOMPARE(first->xPosition(), 2);
    // 50 + 2 + 100: the spacing between the cells counts, the spacing outside them does not.
    QCOMPARE(row->offsetWidth(), 152);
    QCOMPARE(row->offsetLeft(), first->offsetLeft());
    QCOMPARE(row->offsetHeight(), first->offsetHeight());
    // The cell's own top lies below its alignment pad, so the pad is taken off to get back to the
    // top of the row.
    QCOMPARE(row->offsetTop(), first->offsetTop() - first->alignPadTop());

    RenderObject* empty = page.rendererById(QStringLiteral("e"));
    // A row without cells has nothing to take its offsets from and reports zeros, even though it
    // comes after another row.
    QCOMPARE(empty->offsetWidth(), 0);
    QCOMPARE(empty->offsetHeight(), 0);
    QCOMPARE(empty->offsetLeft(), 0);
    QCOMPARE(empty->offsetTop(), 0);
}

void TableHeightsTest::rowWithLayer()
{
    TestTableLayoutScope layout({50});
    RenderPage page(standards + flat
        + "<table id=t><tr><td id=a style='height: 20px'><tr id=r style='opacity: 0.5'><td id=b "
          "style='height: 20px'></table>");
    page.root()->layout();
    RenderObject* row = page.rendererById(QStringLiteral("r"));
    QVERIFY(row->needsOwnLayer());
    QVERIFY(row->ownLayer());
    // Only the row with opacity gets a layer; the plain row is the counterpart for the hit tests
    // below.
    QVERIFY(!page.rendererById(QStringLiteral("a"))->parent()->ownLayer());

    RenderTableSection* section = firstSectionOf(tableById(page, QStringLiteral("t")));
    int tx = 0;
    int ty = 0;
    // The section's hit test takes the origin of its parent, the table, so that is the position
    // worked out here.
    section->parent()->locateInDocument(tx, ty);
    // The section's hit test passes over the row with a layer; its layer answers for it.
    HitTestRecord record;
    QVERIFY(section->hitTestPoint(record, tx + 10, ty + 10, tx, ty, 0, false));
    QCOMPARE(record.innerNode, page.byId(QStringLiteral("a")));
    HitTestRecord layered;
    // Both rows are 20 px high, so 10 px down falls in the first and 30 px down in the second, the
    // one with the layer.
    QVERIFY(!section->hitTestPoint(layered, tx + 10, ty + 30, tx, ty, 0, false));
    // The row itself finds its cell.
    QVERIFY(
        row->hitTestPoint(layered, tx + 10, ty + 30, tx + section->xPosition(), ty + section->yPosition(), 0, false));
    // The row was given the table's origin plus the section's position, since a row's place is
    // relative to its section.
    QCOMPARE(layered.innerNode, page.byId(QStringLiteral("b")));
}

QTEST_MAIN(TableHeightsTest)
#include "tst_table_heights.moc"
