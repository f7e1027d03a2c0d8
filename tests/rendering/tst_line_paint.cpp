// What the boxes of a line paint around their text: a flow's border with only the edges it
// shows, its underline, overline and line-through, a block's own decorations on its lines, and
// which flows are kept for the outline pass, the outline drawn around an inline's lines, and a
// background spread over all the lines of an inline. The test font makes each glyph a box filling
// the em.

#include "paint_fixture.h"

#include "loader/cached_image.h"
#include "rendering/render_text.h"
#include "style/render_style.h"

#include <QBuffer>
#include <QFontMetrics>
#include <QImageWriter>
#include <QPainter>
#include <QtTest>

using orvel::InlineBox;
using orvel::InlineFlowBox;

namespace {

const QString pageCss = QStringLiteral("body { margin: 0 } p { margin: 0; font-size: 10px; width: 100px }");
const QList<int> foreground {orvel::PaintPhaseForeground};
const QRgb red = qRgb(255, 0, 0);

QList<InlineFlowBox*> flowBoxesOf(orvel::RenderObject* object)
{
    QList<InlineFlowBox*> boxes;
    auto* flow = static_cast<orvel::RenderFlow*>(object);
    for (orvel::InlineRunBox* box = flow->firstLineBox(); box; box = box->objectNextBox())
        boxes << static_cast<InlineFlowBox*>(box);
    return boxes;
}

// Column x of the strip image: its own shade, so that a pixel tells which column it shows.
QRgb stripColumn(int x)
{
    return qRgb(2 * x, 0, 255 - 2 * x);
}

// Every background image of the object decoded as a 10 px high strip of the given width.
void deliverStrip(orvel::RenderObject* object, int width)
{
    QImage strip(width, 10, QImage::Format_RGB32);
    for (int y = 0; y < strip.height(); ++y) {
        for (int x = 0; x < width; ++x)
            strip.setPixel(x, y, stripColumn(x));
    }
    QBuffer file;
    file.open(QIODevice::WriteOnly);
    QImageWriter(&file, "png").write(strip);
    for (const orvel::StyleBackgroundLayer* layer = &object->style()->backgroundLayers(); layer; layer = layer->next) {
        if (!layer->image)
            continue;
        layer->image->dataReceived(file, false);
        layer->image->dataReceived(file, true);
        layer->image->finish();
    }
}

} // namespace

class LinePaintTest : public QObject {
    Q_OBJECT

private slots:
    void borderEdges_data();
    void borderEdges();
    void decorations_data();
    void decorations();
    void underlineThickness_data();
    void underlineThickness();
    void outlineFlows_data();
    void outlineFlows();
    void outlineAroundLines_data();
    void outlineAroundLines();
    void backgroundAcrossThreeLines_data();
    void backgroundAcrossThreeLines();
};

void LinePaintTest::borderEdges_data()
{
    QTest::addColumn<QString>("direction");

    QTest::newRow("ltr") << "ltr";
    QTest::newRow("rtl") << "rtl";
}

void LinePaintTest::borderEdges()
{
    QFETCH(QString, direction);
    const bool ltr = direction == QLatin1String("ltr");
    StrictPage page(QStringLiteral("<p style='width: 60px; direction: %1'><span id=s style='border: 2px solid #ff0000'>"
                                   "aaa bbb ccc</span></p>")
                        .arg(direction),
        pageCss);
    layOut(page);
    const QList<InlineFlowBox*> boxes = flowBoxesOf(page.rendererById(QStringLiteral("s")));
    QVERIFY(boxes.size() >= 3);
    int shown = 0;
    for (const InlineFlowBox* box : boxes)
        shown += box->leftEdgeShown() + box->rightEdgeShown();
    QCOMPARE(shown, 2);
    const QImage image = paintLines(page, QSize(80, 60), foreground);
    for (int i = 0; i < boxes.size(); ++i) {
        const InlineFlowBox* box = boxes[i];
        // Left to right, the flow opens on its first line and closes on its last.
        if (ltr) {
            QCOMPARE(box->leftEdgeShown(), i == 0);
            QCOMPARE(box->rightEdgeShown(), i == boxes.size() - 1);
        }
        // A side not shown is not drawn: the glyphs reach the box's edge there.
        const int mid = box->y() + box->height() / 2;
        const QByteArray where = QByteArray("line ") + QByteArray::number(i);
        // A piece that holds only a border has no inside to tell its sides apart.
        if (box->width() <= 4)
            continue;
        QVERIFY2((image.pixel(box->x(), mid) == red) == box->leftEdgeShown(), where.constData());
        QVERIFY2((image.pixel(box->x() + box->width() - 1, mid) == red) == box->rightEdgeShown(), where.constData());
    }
}

void LinePaintTest::decorations_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QList<FilledRect>>("expected");

    const QColor r(255, 0, 0);
    const QList<FilledRect> ab {{QRect(0, 0, 10, 10), Qt::black}, {QRect(20, 0, 10, 10), Qt::black}};
    const QString black = QStringLiteral("<em style='color: #000000; font-style: normal'>a b</em>");
    // Underline at (height + baseline) / 2 = 9 and overline at 0 go under the glyphs: they show in
    // the space only.
    QTest::newRow("underline before the children")
        << strictDoctype << "<p><span style='text-decoration: underline; color: #ff0000'>" + black + "</span></p>"
        << (QList<FilledRect> {{QRect(0, 9, 30, 1), r}} + ab);
    QTest::newRow("overline before the children")
        << strictDoctype << "<p><span style='text-decoration: overline; color: #ff0000'>" + black + "</span></p>"
        << (QList<FilledRect> {{QRect(0, 0, 30, 1), r}} + ab);
    // Line-through at 2 * 8 / 3 = 5, over the glyphs.
    QTest::newRow("line-through after the children")
        << strictDoctype << "<p><span style='text-decoration: line-through; color: #ff0000'>" + black + "</span></p>"
        << (ab + QList<FilledRect> {{QRect(0, 5, 30, 1), r}});
    // The content box only: the flow's left padding is not underlined.
    QTest::newRow("from the content edge")
        << strictDoctype
        << "<p><span style='text-decoration: underline; color: #ff0000; padding-left: 10px'>" + black + "</span></p>"
        << (QList<FilledRect> {
               {QRect(10, 9, 30, 1), r}, {QRect(10, 0, 10, 10), Qt::black}, {QRect(30, 0, 10, 10), Qt::black}});
    QTest::newRow("the block's own decoration on its line")
        << strictDoctype << "<p style='text-decoration: underline; color: #ff0000'>" + black + "</p>"
        << (QList<FilledRect> {{QRect(0, 9, 30, 1), r}} + ab);
    // An inline-block is no content to underline; nor does a quirks flow draw at all.
    QTest::newRow("image-only span")
        << strictDoctype
        << QStringLiteral("<p><span style='text-decoration: underline; color: #ff0000'><span "
                          "style='display: inline-block; width: 20px; height: 10px'></span></span></p>")
        << QList<FilledRect>();
    QTest::newRow("quirks: no flow decorations")
        << QString()
        << QStringLiteral("<p><span style='text-decoration: underline; color: #ff0000'><span "
                          "style='display: inline-block; width: 20px; height: 10px'></span></span></p>")
        << QList<FilledRect>();
}

void LinePaintTest::decorations()
{
    QFETCH(QString, doctype);
    QFETCH(QString, markup);
    QFETCH(QList<FilledRect>, expected);
    QCOMPARE(foregroundDifference(doctype, pageCss, markup, QSize(60, 20), expected), QString());
}

void LinePaintTest::underlineThickness_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("underlineY");

    // At 20 px (ascent 16): (20 + 16) / 2 = 18. At 25 px (ascent 20): (25 + 20) / 2 = 22.
    QTest::newRow("20 px: one pixel") << 20 << 18;
    QTest::newRow("25 px: the font's line width") << 25 << 22;
}

void LinePaintTest::underlineThickness()
{
    QFETCH(int, pixels);
    QFETCH(int, underlineY);
    StrictPage page(QStringLiteral("<p style='font-size: %1px; width: 200px'><span style='text-decoration: underline; "
                                   "color: #ff0000'>a b</span></p>")
                        .arg(pixels),
        pageCss);
    layOut(page);
    QFont font(registerTestFont());
    font.setPixelSize(pixels);
    const int thickness = pixels >= 21 ? QFontMetrics(font).lineWidth() : 1;
    const QImage image = paintLines(page, QSize(100, 40), foreground);
    // The space between the two glyphs shows the line.
    const int x = pixels + pixels / 2;
    for (int y = 0; y < 40; ++y) {
        const bool onLine = y >= underlineY && y < underlineY + thickness;
        QVERIFY2((image.pixel(x, y) == red) == onLine, qPrintable(QString::number(y)));
    }
}

void LinePaintTest::outlineFlows_data()
{
    QTest::addColumn<QString>("spanStyle");
    QTest::addColumn<QRect>("damage");
    QTest::addColumn<int>("kept");

    QTest::newRow("outlined span on two lines") << "outline: 1px solid #ff0000" << QRect(0, 0, 200, 200) << 2;
    QTest::newRow("no outline") << "" << QRect(0, 0, 200, 200) << 0;
    QTest::newRow("zero width") << "outline: 0 solid #ff0000" << QRect(0, 0, 200, 200) << 0;
    QTest::newRow("hidden") << "outline: 1px solid #ff0000; visibility: hidden" << QRect(0, 0, 200, 200) << 0;
    // The line's boxes start at x 0; a damage area far to the right sees none of them.
    QTest::newRow("outside the damage") << "outline: 1px solid #ff0000" << QRect(150, 0, 50, 200) << 0;
}

void LinePaintTest::outlineFlows()
{
    QFETCH(QString, spanStyle);
    QFETCH(QRect, damage);
    QFETCH(int, kept);
    StrictPage page(
        QStringLiteral("<p id=p style='width: 60px'><span id=s style='%1'>aaa bbb</span></p>").arg(spanStyle), pageCss);
    layOut(page);
    QImage image = blankImage(200, 200);
    QPainter painter(&image);
    orvel::PaintInfo info(&painter, damage, orvel::PaintPhaseOutline);
    for (orvel::RootInlineBox* line : linesOf(page.blockById(QStringLiteral("p"))))
        line->paintBox(info, 0, 0);
    const QList<InlineFlowBox*> outlines = info.outlineFlows ? *info.outlineFlows : QList<InlineFlowBox*>();
    info.releaseOutlineFlows();
    QCOMPARE(outlines.size(), kept);
    for (InlineFlowBox* box : outlines)
        QCOMPARE(box->object(), page.rendererById(QStringLiteral("s")));
}

void LinePaintTest::outlineAroundLines_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QList<FilledRect>>("expected");

    // The span covers 30..60, 0..60 and 0..20 on lines "aa bbb", "cccccc" and "dd" (right to left
    // the last at 40..60); the page stands 10 px in. Each side of the path is a 2 px strip outside
    // the boxes, reaching over the corners it turns round.
    const QString threeLines = QStringLiteral("<div style='padding: 10px'><p style='width: 60px; direction: %1'>aa "
                                              "<span id=s style='outline: 2px solid #ff0000'>bbb cccccc dd</span></p>"
                                              "</div>");
    const auto sides = [](const QList<QRect>& rects) {
        QList<FilledRect> filled;
        for (const QRect& r : rects)
            filled << FilledRect {r.translated(10, 10), QColor(red)};
        return filled;
    };
    QTest::newRow("three lines") << threeLines.arg(QStringLiteral("ltr"))
                                 << sides({QRect(28, -2, 34, 2), QRect(60, -2, 2, 24), QRect(20, 20, 42, 2),
                                        QRect(20, 20, 2, 12), QRect(-2, 30, 24, 2), QRect(-2, 8, 2, 24),
                                        QRect(-2, 8, 32, 2), QRect(28, -2, 2, 12)});
    QTest::newRow("three lines right to left")
        << threeLines.arg(QStringLiteral("rtl"))
        << sides({QRect(28, -2, 34, 2), QRect(60, -2, 2, 34), QRect(38, 30, 24, 2), QRect(38, 20, 2, 12),
               QRect(-2, 20, 42, 2), QRect(-2, 8, 2, 14), QRect(-2, 8, 32, 2), QRect(28, -2, 2, 12)});
    // Only the element's first part, "aa" before the block, is outlined: nothing round "b" or "ccc".
    QTest::newRow("an inline split by a block")
        << QStringLiteral("<div style='padding: 10px; font-size: 10px'><span id=s style='outline: 2px solid #ff0000'>"
                          "aa<p>b</p>ccc"
                          "</span></div>")
        << sides({QRect(-2, -2, 24, 2), QRect(20, -2, 2, 14), QRect(-2, 10, 24, 2), QRect(-2, -2, 2, 14)});
}

void LinePaintTest::outlineAroundLines()
{
    QFETCH(QString, markup);
    QFETCH(QList<FilledRect>, expected);
    StrictPage page(markup, pageCss);
    layOut(page);
    const QSize size(90, 60);
    const QImage image = paintLines(page, size, {orvel::PaintPhaseOutline});
    QCOMPARE(firstDifference(image, drawnImage(size, expected), 0), QString());
}

void LinePaintTest::backgroundAcrossThreeLines_data()
{
    QTest::addColumn<QString>("direction");
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("stripWidth");
    QTest::addColumn<QString>("probes"); // "x,y=column" of the strip, or "x,y=#rrggbb"
    QTest::addColumn<QString>("lead"); // the text before the span

    // The span's pieces, 30..60, 0..60 and 0..20 (right to left 40..60), stand side by side in one
    // strip: 0..30, 30..90 and 90..110.
    const QString image = QStringLiteral("background-image: url(strip.png)");
    QTest::newRow("image: each line shows its part of the strip")
        << "ltr" << image << 120 << "30,5=0 59,5=29 0,15=30 59,15=89 0,25=90 19,25=109 29,5=#ffffff 20,25=#ffffff"
        << "aa ";
    QTest::newRow("image right to left") << "rtl" << image << 120
                                         << "30,5=0 0,15=30 59,15=89 40,25=90 59,25=109 39,25=#ffffff"
                                         << "aa ";
    QTest::newRow("image not repeated ends within the second line")
        << "ltr" << image + "; background-repeat: no-repeat; background-color: #00ff00" << 60
        << "30,5=0 29,15=59 30,15=#00ff00 0,25=#00ff00"
        << "aa ";
    QTest::newRow("colour: every piece and nothing between")
        << "ltr" << QStringLiteral("background-color: #00ff00") << 0
        << "29,5=#ffffff 30,5=#00ff00 59,5=#00ff00 0,15=#00ff00 59,15=#00ff00 0,25=#00ff00 19,25=#00ff00 "
           "20,25=#ffffff"
        << "aa ";
    // "a " then the span with 4 px side borders: 20..24 border, 24..54, then 0..60, then 0..20 and
    // the border 20..24. A piece is cut back only at a side where it shows a border.
    QTest::newRow("padding-box clip: only the shown edges' borders are cut off")
        << "ltr"
        << QStringLiteral("border: solid transparent; border-width: 0 4px; background-clip: padding-box; "
                          "background-color: #00ff00")
        << 0
        << "20,5=#ffffff 23,5=#ffffff 24,5=#00ff00 53,5=#00ff00 0,15=#00ff00 59,15=#00ff00 0,25=#00ff00 "
           "19,25=#00ff00 20,25=#ffffff 23,25=#ffffff"
        << "a ";
}

void LinePaintTest::backgroundAcrossThreeLines()
{
    QFETCH(QString, direction);
    QFETCH(QString, css);
    QFETCH(int, stripWidth);
    QFETCH(QString, probes);
    QFETCH(QString, lead);
    // Transparent glyphs leave the background to be seen everywhere.
    StrictPage page(QStringLiteral("<p style='width: 60px; direction: %1'>%3<span id=s style='color: transparent; "
                                   "%2'>bbb cccccc dd</span></p>")
                        .arg(direction, css, lead),
        pageCss);
    layOut(page);
    if (stripWidth > 0)
        deliverStrip(page.rendererById(QStringLiteral("s")), stripWidth);
    const QImage painted = paintLines(page, QSize(70, 40), foreground);
    for (const QString& probe : probes.split(QLatin1Char(' '))) {
        const QStringList parts = probe.split(QLatin1Char('='));
        const QStringList at = parts[0].split(QLatin1Char(','));
        const QRgb seen = painted.pixel(at[0].toInt(), at[1].toInt());
        const QRgb wanted
            = parts[1].startsWith(QLatin1Char('#')) ? QColor(parts[1]).rgb() : stripColumn(parts[1].toInt());
        QVERIFY2(
            seen == wanted, qPrintable(probe + QStringLiteral(": ") + QColor(seen).name() + QStringLiteral(" seen")));
    }
}

QTEST_MAIN(LinePaintTest)
#include "tst_line_paint.moc"
