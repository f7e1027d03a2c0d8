// Fieldsets and legends: the legend on the top border, the border painted around it, the quirks
// width and the inline fieldset.

#include "render_fixture.h"

#include "rendering/render_fieldset.h"

#include <QtTest>

using orvel::RenderFieldset;

namespace {

// Most expected numbers below follow from these: 200 content + 6 + 7 padding + 4 + 4 border make a
// box 221 wide, and a legend at the left edge of the content starts at x 4 + 6 = 10. Changing a
// value here means working those numbers out again.
const QString fieldsetCss = QStringLiteral(
    "body { margin: 0 } fieldset { margin: 0; border: 4px solid black; padding: 5px 7px 3px 6px; width: 200px }"
    " legend { margin: 0; padding: 0; width: 50px; height: 20px } #d { height: 10px }");

// Pages in standards mode unless a test says otherwise; the style sheet follows the doctype.
QString standardsPage(const QString& markup, const QString& extraCss = QString())
{
    // The doctype has to come first in the text to select standards mode. Extra rules follow the
    // common ones, so at equal specificity they win.
    return QStringLiteral("<!DOCTYPE html><style>") + fieldsetCss + extraCss + QStringLiteral("</style>") + markup;
}

// Gives null when the element's renderer is of another class, so callers verify the result before
// they use it.
RenderFieldset* fieldsetOf(const RenderPage& page, const QString& id)
{
    return dynamic_cast<RenderFieldset*>(page.rendererById(id));
}

// Compares the whole pixel including alpha, so only opaque black matches; a fully transparent
// pixel does not, although its colour parts are zero.
bool isBlack(const QImage& image, int x, int y)
{
    return image.pixel(x, y) == QColor(Qt::black).rgb();
}

} // namespace

// Positions, sizes and painted pixels are only meaningful after layout, so the tests that read
// them call layout() on the root first.
class FieldsetTest : public QObject {
    Q_OBJECT

private slots:
    void legendPlacement_data();
    void legendPlacement();
    void legendChild_data();
    void legendChild();
    void borderRunsThroughLegend();
    void shortLegendKeepsFullBox();
    void wideLegendCutsTopAndRight();
    void backgroundStartsAtBorderLine();
    void quirksWidth_data();
    void quirksWidth();
    void inlineFieldsetIsAtomic();
};

void FieldsetTest::legendPlacement_data()
{
    QTest::addColumn<QString>("fieldsetCss");
    QTest::addColumn<QString>("legendCss");
    QTest::addColumn<QPoint>("legendAt");
    // Content starts below the taller of legend and top border, plus the top padding: 20 + 5 = 25
    // with the usual legend, 30 + 5 = 35 when a 30px border outgrows a 10px legend.
    QTest::addColumn<int>("contentY");
    // Border 4, padding left 6, right 7, top 5; content 200 wide; legend 50 x 20.
    QTest::newRow("left: margin + border + padding") << ""
                                                     << "margin-left: 10px" << QPoint(20, 0) << 25;
    // Two auto margins share the free width: (200 - 50) / 2 = 75 on each side.
    QTest::newRow("center") << ""
                            << "margin: 0 auto" << QPoint(4 + 6 + 75, 0) << 25;
    // A single auto margin takes all the free width: 200 - 50 = 150.
    QTest::newRow("right") << ""
                           << "margin-left: auto" << QPoint(4 + 6 + 150, 0) << 25;
    // Fieldset 221 wide: 221 - 7 - 4 - 50 - 0.
    QTest::newRow("right to left") << "direction: rtl"
                                   << "" << QPoint(160, 0) << 25;
    // The right margin moves the legend away from the right edge: 160 - 8 = 152.
    QTest::newRow("right to left, right margin") << "direction: rtl"
                                                 << "margin-right: 8px" << QPoint(152, 0) << 25;
    // The shorter legend is centred in the border: (30 - 10) / 2 = 10.
    QTest::newRow("legend shorter than the border sits inside it") << "border-top-width: 30px"
                                                                   << "height: 10px" << QPoint(10, 10) << 35;
    QTest::newRow("no top border") << "border-top: none"
                                   << "" << QPoint(10, 0) << 25;
}

void FieldsetTest::legendPlacement()
{
    // This local variable hides the style sheet constant of the same name. standardsPage() still
    // uses the constant, and the fetched text goes into the element's style attribute.
    QFETCH(QString, fieldsetCss);
    QFETCH(QString, legendCss);
    QFETCH(QPoint, legendAt);
    QFETCH(int, contentY);
    RenderPage page(standardsPage(QStringLiteral("<fieldset id=f style='%1'><legend id=l style='%2'></legend>"
                                                 "<div id=d></div></fieldset>")
                                      .arg(fieldsetCss, legendCss)));
    RenderFieldset* fieldset = fieldsetOf(page, QStringLiteral("f"));
    QVERIFY(fieldset);
    page.root()->layout();
    orvel::RenderObject* legend = page.rendererById(QStringLiteral("l"));
    QCOMPARE(fieldset->legendChild(), legend);
    QCOMPARE(QPoint(legend->xPosition(), legend->yPosition()), legendAt);
    QCOMPARE(page.rendererById(QStringLiteral("d"))->yPosition(), contentY);
}

void FieldsetTest::legendChild_data()
{
    QTest::addColumn<QString>("content");
    // An empty id stands for a fieldset in which no legend should be found.
    QTest::addColumn<QString>("legendId");
    QTest::newRow("first child") << "<legend id=a></legend><legend id=b></legend>"
                                 << "a";
    QTest::newRow("after a paragraph") << "<p id=p>text</p><legend id=a></legend>"
                                       << "a";
    // Floating and positioned legends are out of the normal flow and are passed over, so the next
    // legend takes the place on the border.
    QTest::newRow("floating legend skipped") << "<legend id=a style='float: left'></legend><legend id=b></legend>"
                                             << "b";
    QTest::newRow("positioned legend skipped")
        << "<legend id=a style='position: absolute'></legend><legend id=b></legend>"
        << "b";
    QTest::newRow("no legend") << "<p>text</p>" << QString();
}

void FieldsetTest::legendChild()
{
    QFETCH(QString, content);
    QFETCH(QString, legendId);
    RenderPage page(standardsPage(QStringLiteral("<fieldset id=f>%1<div id=d></div></fieldset>").arg(content)));
    RenderFieldset* fieldset = fieldsetOf(page, QStringLiteral("f"));
    QVERIFY(fieldset);
    page.root()->layout();
    if (legendId.isEmpty()) {
        QVERIFY(!fieldset->legendChild());
        // Without a legend there is no position left to compare.
        return;
    }
    orvel::RenderObject* legend = page.rendererById(legendId);
    QCOMPARE(fieldset->legendChild(), legend);
    // Holds for the legend after a paragraph too: wherever it stands among the children, it is
    // moved to the top border, at x 4 + 6 and y 0.
    QCOMPARE(QPoint(legend->xPosition(), legend->yPosition()), QPoint(10, 0));
}

void FieldsetTest::borderRunsThroughLegend()
{
    // A 20px legend over a 4px border: the border line sits at (20 - 4) / 2 = 8, with a gap
    // under the legend (x 10 to 60).
    RenderPage page(standardsPage(QStringLiteral("<fieldset id=f><legend id=l></legend><div id=d></div></fieldset>")));
    RenderFieldset* fieldset = fieldsetOf(page, QStringLiteral("f"));
    QVERIFY(fieldset);
    page.root()->layout();
    // The border is drawn together with the background, so this phase alone is enough for the
    // checks below.
    const QImage image = paintObject(fieldset, orvel::PaintPhaseBackground, QSize(300, 100));
    // The border line covers rows 8 to 11, so row 9 lies in it and row 7 just above it.
    QVERIFY(isBlack(image, 5, 9));
    QVERIFY(!isBlack(image, 5, 7));
    // x 30 falls in the gap from 10 to 60, and x 100 is to the right of it, where the line goes
    // on.
    QVERIFY(!isBlack(image, 30, 9));
    QVERIFY(isBlack(image, 100, 9));
    // The left side starts at the border line.
    QVERIFY(isBlack(image, 1, 9));
    QVERIFY(!isBlack(image, 1, 7));
    // Bottom and right sides as usual.
    QVERIFY(isBlack(image, 100, fieldset->boxHeight() - 1));
    QVERIFY(isBlack(image, fieldset->boxWidth() - 1, 30));
}

void FieldsetTest::shortLegendKeepsFullBox()
{
    RenderPage page(
        standardsPage(QStringLiteral("<fieldset id=f style='border-top-width: 30px'>"
                                     "<legend id=l style='height: 10px'></legend><div id=d></div></fieldset>")));
    RenderFieldset* fieldset = fieldsetOf(page, QStringLiteral("f"));
    QVERIFY(fieldset);
    page.root()->layout();
    const QImage image = paintObject(fieldset, orvel::PaintPhaseBackground, QSize(300, 100));
    // The top border starts at the box's top; nothing is drawn under the legend.
    QVERIFY(isBlack(image, 5, 0));
    // The gap runs up to the top of the border even though the legend itself only starts at row
    // 10.
    QVERIFY(!isBlack(image, 30, 0));
    // Row 29 is the last of the 30px top border.
    QVERIFY(isBlack(image, 100, 29));
}

void FieldsetTest::wideLegendCutsTopAndRight()
{
    // A legend of 300px in a fieldset of 221: no top piece to its right, and the right border
    // starts below it.
    RenderPage page(standardsPage(
        QStringLiteral("<fieldset id=f><legend id=l style='width: 300px'></legend><div id=d></div></fieldset>")));
    RenderFieldset* fieldset = fieldsetOf(page, QStringLiteral("f"));
    QVERIFY(fieldset);
    page.root()->layout();
    QCOMPARE(fieldset->boxWidth(), 221);
    // The image is wider than in the other tests because the legend reaches from x 10 to 310, well
    // past the box.
    const QImage image = paintObject(fieldset, orvel::PaintPhaseBackground, QSize(400, 100));
    QVERIFY(!isBlack(image, 215, 9));
    // The right border covers x 217 to 220. The legend takes rows 0 to 19, so row 15 is cut out
    // and row 21 is drawn again. To the left of the legend the top border remains.
    QVERIFY(!isBlack(image, 219, 15));
    QVERIFY(isBlack(image, 219, 21));
    QVERIFY(isBlack(image, 5, 9));
}

void FieldsetTest::backgroundStartsAtBorderLine()
{
    RenderPage page(standardsPage(QStringLiteral("<fieldset id=f style='background: rgb(0, 0, 255)'>"
                                                 "<legend id=l></legend><div id=d></div></fieldset>")));
    RenderFieldset* fieldset = fieldsetOf(page, QStringLiteral("f"));
    QVERIFY(fieldset);
    page.root()->layout();
    const QImage image = paintObject(fieldset, orvel::PaintPhaseBackground, QSize(300, 100));
    const QRect painted = paintedArea(image);
    // The same line as for the border, (20 - 4) / 2 = 8: the rows above it stay unpainted.
    // QRect::bottom() is the last row inside the rectangle, hence the 1 taken off the height.
    QCOMPARE(painted.top(), 8);
    QCOMPARE(painted.bottom(), fieldset->boxHeight() - 1);
    QCOMPARE(image.pixel(100, 20), QColor(0, 0, 255).rgb());
}

void FieldsetTest::quirksWidth_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<QString>("legendCss");
    // The quirk makes the natural width a lower limit: a style width of 10px still gives a box of
    // 121. In standards mode the natural width is 0 and the box is 10 + 21 = 31.
    QTest::addColumn<int>("natural");
    QTest::addColumn<int>("width");
    // Legend text of ten 10px glyphs; fieldset paddings 6 + 7, borders 4 + 4.
    QTest::newRow("quirks") << ""
                            << "" << 100 + 21 << 121;
    QTest::newRow("quirks, fixed legend margin counts twice") << ""
                                                              << "margin-left: 3px" << 100 + 6 + 21 << 127;
    QTest::newRow("standards") << "<!DOCTYPE html>"
                               << "" << 0 << 10 + 21;
}

void FieldsetTest::quirksWidth()
{
    QFETCH(QString, doctype);
    QFETCH(QString, legendCss);
    QFETCH(int, natural);
    QFETCH(int, width);
    // The added rule undoes the fixed 50 x 20 legend, so its text decides the width, and nowrap
    // keeps the ten glyphs on one line. arg() applies only to the last literal, since the call
    // binds tighter than the plus signs.
    RenderPage page(doctype + QStringLiteral("<style>") + fieldsetCss
        + QStringLiteral(" legend { width: auto; height: auto; white-space: nowrap; font-size: 10px }</style>"
                         "<fieldset id=f style='width: 10px'><legend id=l style='%1'>XXXXXXXXXX</legend></fieldset>")
              .arg(legendCss));
    RenderFieldset* fieldset = fieldsetOf(page, QStringLiteral("f"));
    QVERIFY(fieldset);
    page.root()->layout();
    QCOMPARE(fieldset->naturalWidth(), natural);
    QCOMPARE(fieldset->boxWidth(), width);
}

void FieldsetTest::inlineFieldsetIsAtomic()
{
    RenderPage page(QStringLiteral("<div>a <fieldset id=f style='display: inline'>b</fieldset> c</div>"
                                   "<fieldset id=g>d</fieldset>"));
    orvel::RenderObject* inlineSet = page.rendererById(QStringLiteral("f"));
    orvel::RenderObject* blockSet = page.rendererById(QStringLiteral("g"));
    // An inline display keeps the fieldset renderer and only adds the atomic flag, so the line
    // treats the box as one unit; the block fieldset beside it must not carry that flag.
    QVERIFY(fieldsetOf(page, QStringLiteral("f")));
    QVERIFY(inlineSet->flag(orvel::RenderObject::IsAtomicInline));
    QVERIFY(!blockSet->flag(orvel::RenderObject::IsAtomicInline));
}

QTEST_MAIN(FieldsetTest)
#include "tst_fieldset.moc"
