/*
 * Checks which rows and columns a section picks for a damaged rectangle, and what the painted
 * pixels of bordered cells look like. The range tests call the section directly after layout, with
 * the table's origin taken as 0, 0. The border test goes through the root's layer into an image
 * and reads single pixels back. Column widths come from the layout scope, so the expected indexes
 * and points can be worked out by hand.
 */
#include "table_fixture.h"

#include "rendering/render_layer.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using orvel::RenderTableSection;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");
const QString flat = QStringLiteral("<style>table { border-spacing: 0 } td { padding: 0 }</style>");

QString hundredRows()
{
    QString rows;
    for (int i = 0; i < 100; ++i)
        rows += QStringLiteral("<tr style='height: 10px'><td><td><td>");
    return rows;
}

// Layout has to come first, as painting uses its positions. The white fill makes untouched pixels
// comparable, and the painter is ended before the image is handed out.
QImage paintPage(RenderPage& page)
{
    page.root()->layout();
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    page.root()->ownLayer()->paint(&painter, QRect(0, 0, 200, 200));
    painter.end();
    return image;
}

} // namespace

class TablePaintingTest : public QObject {
    Q_OBJECT

private slots:
    void paintRange_data();
    void paintRange();
    void rightToLeftTakesAllColumns();
    void cellBorders_data();
    void cellBorders();
};

// The lower edge of the damage counts as touched: y 500 to 520 gives rows 50 to 52, because row 52
// starts at 520.
void TablePaintingTest::paintRange_data()
{
    QTest::addColumn<QRect>("damage");
    QTest::addColumn<int>("widening");
    QTest::addColumn<int>("half");
    QTest::addColumn<bool>("painted");
    QTest::addColumn<int>("firstRow");
    QTest::addColumn<int>("lastRow");
    QTest::addColumn<int>("firstColumn");
    QTest::addColumn<int>("lastColumn");

    // Rows 10 px high, columns 50 px wide, no spacing.
    QTest::newRow("a strip in the middle") << QRect(60, 500, 11, 20) << 0 << 0 << true << 50 << 52 << 1 << 1;
    QTest::newRow("the first row") << QRect(0, 0, 150, 1) << 0 << 0 << true << 0 << 0 << 0 << 2;
    QTest::newRow("collapsed-border halves widen both ways")
        << QRect(60, 500, 11, 20) << 0 << 5 << true << 49 << 52 << 1 << 1;
    // Widening by 4 moves the top to 496, inside row 49; the bottom at 524 is still in row 52.
    QTest::newRow("outline widening") << QRect(60, 500, 11, 20) << 4 << 0 << true << 49 << 52 << 1 << 1;
    // The columns end at 150, so there is nothing to paint. The zeros are fillers that the test
    // does not compare.
    QTest::newRow("right of every column") << QRect(400, 500, 10, 10) << 0 << 0 << false << 0 << 0 << 0 << 0;
    // The rows end at 1000, yet the answer is true with the last row, not an empty range.
    QTest::newRow("below the last row") << QRect(0, 1200, 10, 10) << 0 << 0 << true << 99 << 99 << 0 << 0;
}

void TablePaintingTest::paintRange()
{
    QFETCH(QRect, damage);
    QFETCH(int, widening);
    QFETCH(int, half);
    QFETCH(bool, painted);
    TestTableLayoutScope layout({50});
    RenderPage page(standards + flat + "<table id=t>" + hundredRows() + "</table>");
    page.root()->layout();
    RenderTableSection* section = firstSectionOf(tableById(page, QStringLiteral("t")));
    QCOMPARE(section->boxHeight(), 1000);
    int firstRow = -1;
    int lastRow = -1;
    int firstColumn = -1;
    int lastColumn = -1;
    // An odd width is split without losing a pixel: 5 becomes 2 and 3.
    QCOMPARE(section->paintRange(
                 damage, 0, 0, widening, half / 2, (half + 1) / 2, firstRow, lastRow, firstColumn, lastColumn),
        painted);
    if (!painted)
        return;
    // QTEST compares with the named column of the current data row, so these four need no QFETCH.
    QTEST(firstRow, "firstRow");
    QTEST(lastRow, "lastRow");
    QTEST(firstColumn, "firstColumn");
    QTEST(lastColumn, "lastColumn");
}

// The damage lies right of the 150 px of columns, which left to right yields false. Right to left
// the columns are not narrowed by the damage, so all three are taken.
void TablePaintingTest::rightToLeftTakesAllColumns()
{
    TestTableLayoutScope layout({50});
    RenderPage page(standards + flat + "<table id=t dir=rtl><tr><td><td><td></table>");
    page.root()->layout();
    RenderTableSection* section = firstSectionOf(tableById(page, QStringLiteral("t")));
    int firstRow = 0;
    int lastRow = 0;
    int firstColumn = -1;
    int lastColumn = -1;
    QVERIFY(section->paintRange(QRect(400, 0, 10, 10), 0, 0, 0, 0, 0, firstRow, lastRow, firstColumn, lastColumn));
    QCOMPARE(firstColumn, 0);
    QCOMPARE(lastColumn, 2);
}

void TablePaintingTest::cellBorders_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QPoint>("white");

    // The bordered cell is the second of the second row: its box is (50, 20, 50, 40).
    QTest::newRow("separate borders around the cell") << ""
                                                      << "" << QPoint(60, 30);
    // The content and borders need only 18 of the 40 px, but the border must still start at the
    // top of the row.
    QTest::newRow("the border spans the alignment space") << ""
                                                          << "vertical-align: bottom" << QPoint(60, 50);
    // An opacity just below 1 forces a layer while leaving the colours almost unchanged.
    QTest::newRow("a row with a layer paints its cells") << "opacity: 0.99"
                                                         << "" << QPoint(60, 30);
}

void TablePaintingTest::cellBorders()
{
    QFETCH(QString, row);
    QFETCH(QString, cell);
    QFETCH(QPoint, white);
    TestTableLayoutScope layout({50});
    RenderPage page(standards + flat
        + QStringLiteral("<table><tr style='height: 20px'><td><td><tr style='height: 40px; %1'><td>"
                         "<td style='border: 4px solid red; %2'><div style='height: 10px'></div></table>")
              .arg(row, cell));
    const QImage image = paintPage(page);
    const QColor border = image.pixelColor(51, 21);
    // The limits leave room for the 0.99 opacity, which lets a little of the white background
    // through.
    QVERIFY2(border.red() > 240 && border.green() < 20, qPrintable(border.name()));
    QCOMPARE(image.pixelColor(white), QColor(Qt::white));
    // Two 50 px columns end at x 100, so this point is outside the table.
    QCOMPARE(image.pixelColor(120, 21), QColor(Qt::white));
}

QTEST_MAIN(TablePaintingTest)
#include "tst_table_painting.moc"
