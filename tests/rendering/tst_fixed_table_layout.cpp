#include "table_fixture.h"

#include "rendering/fixed_table_layout.h"

#include <QtTest>

using namespace orvel;

namespace {

const QString page
    = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>"
                     "<style>table { border-spacing: 0; table-layout: fixed } td { padding: 0 }</style>");

QString spansOf(const RenderTable* table)
{
    QStringList spans;
    for (const EffectiveColumn& column : table->effectiveColumns())
        spans << QString::number(column.span);
    return spans.join(QLatin1Char(' '));
}

} // namespace

class FixedTableLayoutTest : public QObject {
    Q_OBJECT
private slots:
    void columns_data();
    void columns();
    void widthBounds_data();
    void widthBounds();
    void onlyTheFirstRowCounts();
};

void FixedTableLayoutTest::columns_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("spans");
    QTest::addColumn<QString>("edges");
    // The fixed column takes 100; the percentage base is min(50% of 300, what is left); the auto
    // column gets the rest.
    QTest::newRow("fixed, auto, percent")
        << "<table id=t style='width: 300px'><tr><td style='width: 100px'>a<td>b<td style='width: 50%'>c</table>"
        << "1 1 1"
        << "0 100 150 300";
    // The cell of colspan 5 leaves the columns spanning 1 and 4; the col of span 3 takes the
    // first and divides the second into 2 and 2, and its width counts once per spanned column.
    QTest::newRow("col divides a column")
        << "<table id=t style='width: 500px'><col span=3 style='width: 40px'><tr><td colspan=5>a</table>"
        << "1 2 2"
        << "0 40 120 500";
    // Column elements covering more columns than the cells append effective columns.
    QTest::newRow("cols append columns")
        << "<table id=t style='width: 300px'><col style='width: 50px'><col style='width: 60px'><col><tr><td>a</table>"
        << "1 1 1"
        << "0 50 110 300";
    // A cell of colspan 2 and width 100 gives each of its columns 100.
    QTest::newRow("colspan width on each column")
        << "<table id=t style='width: 200px'><tr><td colspan=2 style='width: 100px'>a<tr><td>b<td>c</table>"
        << "1 1"
        << "0 100 200";
    // What is left after the fixed columns goes to them from the last to the first.
    QTest::newRow("remainder from the last column")
        << "<table id=t style='width: 301px'><tr><td style='width: 100px'>a<td style='width: 100px'>b</table>"
        << "1 1"
        << "0 151 301";
    // Spacing adds to each edge and to the total.
    QTest::newRow("spacing") << "<table id=t style='width: 206px; border-spacing: 2px'><tr><td>a<td>b</table>"
                             << "1 1"
                             << "0 102 204";
    // Fixed columns claiming more than the table keep their widths; the others get nothing.
    QTest::newRow("fixed columns past the width")
        << "<table id=t style='width: 100px'><tr><td style='width: 80px'>a<td style='width: 80px'>b<td>c</table>"
        << "1 1 1"
        << "0 80 160 160";
}

void FixedTableLayoutTest::columns()
{
    QFETCH(QString, table);
    QFETCH(QString, spans);
    QFETCH(QString, edges);
    RenderPage rendered(page + table);
    rendered.root()->layout();
    RenderTable* t = tableById(rendered, QStringLiteral("t"));
    QVERIFY(t);
    QCOMPARE(spansOf(t), spans);
    QCOMPARE(columnEdgesOf(t), edges);
}

void FixedTableLayoutTest::widthBounds_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("minimum");
    QTest::addColumn<int>("maximum");
    // Later rows are never measured: the bounds are the table's own width.
    QTest::newRow("fixed width")
        << "<table id=t style='width: 400px'><tr><td>a<tr><td><div style='width: 600px'></div></table>" << 400 << 400;
    QTest::newRow("first row claims more")
        << "<table id=t style='width: 100px'><tr><td style='width: 80px'>a<td style='width: 80px'>b</table>" << 160
        << 160;
    // A percentage width leaves the maximum open unless every column is fixed.
    QTest::newRow("percentage width") << "<table id=t style='width: 50%'><tr><td style='width: 80px'>a<td>b</table>"
                                      << 80 << 32767;
    QTest::newRow("percentage width, fixed columns")
        << "<table id=t style='width: 50%'><tr><td style='width: 80px'>a<td style='width: 20px'>b</table>" << 100
        << 100;
}

void FixedTableLayoutTest::widthBounds()
{
    QFETCH(QString, table);
    QFETCH(int, minimum);
    QFETCH(int, maximum);
    RenderPage rendered(page + table);
    rendered.root()->layout();
    RenderTable* t = tableById(rendered, QStringLiteral("t"));
    QVERIFY(t);
    QCOMPARE(t->minimumWidth(), minimum);
    QCOMPARE(t->maximumWidth(), maximum);
}

void FixedTableLayoutTest::onlyTheFirstRowCounts()
{
    RenderPage rendered(
        page + "<table id=t style='width: 300px'><tr><td>a<td>b<tr><td style='width: 250px'>c<td>d</table>");
    rendered.root()->layout();
    RenderTable* t = tableById(rendered, QStringLiteral("t"));
    QVERIFY(t);
    QCOMPARE(columnEdgesOf(t), QStringLiteral("0 150 300"));
}

QTEST_MAIN(FixedTableLayoutTest)
#include "tst_fixed_table_layout.moc"
