#include "table_fixture.h"

#include "core/element_impl.h"
#include "rendering/auto_table_layout.h"

#include <QtTest>

using namespace orvel;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>"
                                         "<style>table { border-spacing: 0 } td { padding: 0 }</style>");
const QString quirks = QStringLiteral("<body style='margin: 0'>"
                                      "<style>table { border-spacing: 0 } td { padding: 0 }</style>");

// A cell content exactly this wide at its narrowest and widest.
QString box(int width)
{
    return QStringLiteral("<div style='width: %1px'></div>").arg(width);
}

const AutoTableLayout* autoLayoutOf(const RenderTable* table)
{
    return dynamic_cast<const AutoTableLayout*>(table->layoutAlgorithm());
}

} // namespace

class AutoTableLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void columnEdges_data();
    void columnEdges();
    void columnWidthKinds_data();
    void columnWidthKinds();
    void emptyTable();
    void nowrapCells_data();
    void nowrapCells();
};

void AutoTableLayoutTest::columnEdges_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("edges");
    // 150% in 400 px: the excess of 200 comes off the last percentage column first, never below its
    // minimum; what is still too much is taken back in proportion, from the last column.
    QTest::newRow("percentages over 100%") << "<table id=t style='width: 400px'><tr><td style='width: 50%'>" + box(10)
            + "<td style='width: 50%'>" + box(10) + "<td style='width: 50%'>" + box(10) + "</table>"
                                           << "0 195 390 400";
    // Auto columns share what is left in proportion to their maximum widths.
    QTest::newRow("auto columns by their maximum")
        << "<table id=t style='width: 400px'><tr><td>" + box(100) + "<td>" + box(300) + "</table>"
        << "0 100 400";
    // A fixed column keeps its width; the auto column takes the rest.
    QTest::newRow("fixed and auto") << "<table id=t style='width: 400px'><tr><td style='width: 100px'>" + box(10)
            + "<td>" + box(10) + "</table>"
                                    << "0 100 400";
    // Relative column widths from markup ("*" multi-lengths) share the table's width by their
    // values; a plain number on a column is pixels.
    QTest::newRow("relative columns") << "<table id=t style='width: 400px'><col width='1*'><col width='3*'><tr><td>"
            + box(10) + "<td>" + box(10) + "</table>"
                                      << "0 100 400";
    QTest::newRow("pixel column beside an auto one")
        << "<table id=t style='width: 400px'><col width='30'><col><tr><td>" + box(10) + "<td>" + box(10) + "</table>"
        << "0 30 400";
    // Too narrow for the minimum widths: every column keeps its minimum.
    QTest::newRow("below the minimums") << "<div style='width: 100px'><table id=t><tr><td>" + box(80) + "<td>" + box(80)
            + "</table></div>"
                                        << "0 80 160";
}

void AutoTableLayoutTest::columnEdges()
{
    QFETCH(QString, table);
    QFETCH(QString, edges);
    RenderPage page(standards + table);
    page.root()->layout();
    RenderTable* t = tableById(page, QStringLiteral("t"));
    QVERIFY(t);
    QVERIFY(autoLayoutOf(t));
    QCOMPARE(columnEdgesOf(t), edges);
}

void AutoTableLayoutTest::columnWidthKinds_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("column");
    // The width and effective width of that column, as "kind value".
    QTest::addColumn<QString>("width");
    QTest::addColumn<QString>("effective");
    QTest::newRow("larger percentage wins") << standards
                                            << "<table id=t><tr><td style='width: 50%'>a<tr><td style='width: 30%'>b"
                                               "</table>"
                                            << 0 << "2 6400"
                                            << "2 6400";
    QTest::newRow("fixed never replaces a percentage")
        << standards << "<table id=t><tr><td style='width: 30%'>a<tr><td style='width: 100px'>b</table>" << 0
        << "2 3840"
        << "2 3840";
    // In quirks mode a fixed column whose widest cell has no fixed width becomes auto.
    QTest::newRow("quirks: widest cell not fixed")
        << quirks << "<table id=t><tr><td style='width: 100px'>a<tr><td>" + box(300) + "</table>" << 0 << "0 0"
        << "0 0";
    QTest::newRow("standards: stays fixed")
        << standards << "<table id=t><tr><td style='width: 100px'>a<tr><td>" + box(300) + "</table>" << 0 << "3 100"
        << "3 100";
    // A spanning 60% cell over 20% and auto gives the auto column the missing 40%.
    QTest::newRow("spanning percentage")
        << standards << "<table id=t><tr><td colspan=2 style='width: 60%'>a<tr><td style='width: 20%'>b<td>c</table>"
        << 1 << "0 0"
        << "2 5120";
}

void AutoTableLayoutTest::columnWidthKinds()
{
    QFETCH(QString, doctype);
    QFETCH(QString, table);
    QFETCH(int, column);
    QFETCH(QString, width);
    QFETCH(QString, effective);
    RenderPage page(doctype + table);
    page.root()->layout();
    RenderTable* t = tableById(page, QStringLiteral("t"));
    QVERIFY(t);
    const AutoTableLayout* layout = autoLayoutOf(t);
    QVERIFY(layout);
    QVERIFY(column < layout->columns().size());
    const AutoTableLayout::ColumnInfo& info = layout->columns().at(column);
    auto text = [](const Length& l) { return QStringLiteral("%1 %2").arg(int(l.type())).arg(l.value()); };
    QCOMPARE(text(info.width), width);
    QCOMPARE(text(info.effectiveWidth), effective);
}

void AutoTableLayoutTest::nowrapCells_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QSize>("size"); // of the cell's text: 10 px glyphs, 10 px lines

    // A nowrap cell with a fixed width wraps inside that width; any other nowrap cell keeps its
    // text on one line and widens the table past its own width.
    const QString text = QStringLiteral(">aaa bbb ccc</td>");
    for (const auto& [name, doctype] : {std::pair {"standards", standards}, std::pair {"quirks", quirks}}) {
        QTest::addRow("%s: fixed width wraps", name) << doctype << "<td id=c nowrap width=50" + text << QSize(30, 30);
        QTest::addRow("%s: no width", name) << doctype << "<td id=c nowrap" + text << QSize(110, 10);
        QTest::addRow("%s: percent width", name) << doctype << "<td id=c nowrap width='50%'" + text << QSize(110, 10);
        QTest::addRow("%s: without nowrap", name) << doctype << "<td id=c" + text << QSize(30, 30);
        // The cell after an equal one holds the very style that one settled.
        QTest::addRow("%s: fixed width, after an equal cell", name)
            << doctype << "<td nowrap width=50" + text + "<td id=c nowrap width=50" + text << QSize(30, 30);
        QTest::addRow("%s: no width, after an equal cell", name)
            << doctype << "<td nowrap" + text + "<td id=c nowrap" + text << QSize(110, 10);
    }
}

void AutoTableLayoutTest::nowrapCells()
{
    QFETCH(QString, doctype);
    QFETCH(QString, cell);
    QFETCH(QSize, size);
    RenderPage page(doctype + "<table style='width: 60px; font: 10px/10px sans-serif'><tr>" + cell + "</table>");
    page.root()->layout();
    RenderObject* text = page.byId(QStringLiteral("c"))->firstChild()->renderer();
    QVERIFY(text);
    QCOMPARE(QSize(text->boxWidth(), text->boxHeight()), size);
}

// A table without cells: the column keeps minimum and maximum 1.
void AutoTableLayoutTest::emptyTable()
{
    RenderPage page(standards + "<table id=t></table>");
    page.root()->layout();
    RenderTable* t = tableById(page, QStringLiteral("t"));
    QVERIFY(t);
    const AutoTableLayout* layout = autoLayoutOf(t);
    QVERIFY(layout);
    for (const AutoTableLayout::ColumnInfo& info : layout->columns()) {
        QCOMPARE(int(info.minWidth), 1);
        QCOMPARE(info.maxWidth, 1);
    }
}

QTEST_MAIN(AutoTableLayoutTest)
#include "tst_auto_table_layout.moc"
