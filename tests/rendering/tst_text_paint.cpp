// What text boxes paint: their glyphs, the selection, quirks-mode decorations and text shadows,
// and how an ellipsis truncates them. The test font at 10 px makes every glyph a 10 x 10 box (the
// space blank), so expected images are rectangles worked out from the markup.

#include "paint_fixture.h"

#include "rendering/render_text.h"
#include "rendering/shadow_blur.h"
#include "style/render_style.h"

#include <QElapsedTimer>
#include <QPainter>
#include <QRandomGenerator>
#include <QtTest>

#include <cmath>

using orvel::InlineTextBox;
using orvel::RenderText;

namespace {

const QString pageCss = QStringLiteral("body { margin: 0 } p { margin: 0; font-size: 10px; width: 100px }");
const QSize imageSize(120, 40);
const QList<int> foreground {orvel::PaintPhaseForeground};
const QList<int> selectionPhase {orvel::PaintPhaseSelection};

RenderText* firstText(const RenderPage& page)
{
    for (orvel::RenderObject* o = page.root(); o; o = o->nextInTreeOrder()) {
        if (o->isTextObject() && !o->isLineBreakObject()
            && !static_cast<RenderText*>(o)->text().string().trimmed().isEmpty())
            return static_cast<RenderText*>(o);
    }
    return nullptr;
}

// Glyph cells of a line of the test font at 10 px: each character not a space is a black box.
QList<FilledRect> glyphCells(const QString& text, int x, int y, const QColor& colour = Qt::black)
{
    QList<FilledRect> cells;
    for (int i = 0; i < text.size(); ++i) {
        if (text[i] != QLatin1Char(' '))
            cells.append({QRect(x + 10 * i, y, 10, 10), colour});
    }
    return cells;
}

// The alpha of the shadow as the literal per-pixel disc spread gives it.
QVector<int> literalShadowAlpha(const QVector<int>& source, QSize size, int r, int den)
{
    QVector<double> buffer(size.width() * size.height(), 0.0);
    const double d = double(r) * r + 1;
    for (int py = 0; py < size.height(); ++py) {
        for (int px = 0; px < size.width(); ++px) {
            const int v = source[py * size.width() + px];
            if (!v)
                continue;
            const double k = double(v) / den;
            for (int i = -r; i <= r; ++i) {
                for (int j = -r; j <= r; ++j) {
                    const int q = i * i + j * j;
                    const int x = px + j;
                    const int y = py + i;
                    if (q > r * r || x < 0 || y < 0 || x >= size.width() || y >= size.height())
                        continue;
                    buffer[y * size.width() + x] += k * (1 - (q / d) * (q / d));
                }
            }
        }
    }
    const double s = orvel::discWeightSum(r);
    QVector<int> alpha(buffer.size());
    for (int i = 0; i < buffer.size(); ++i)
        alpha[i] = int(std::min(255.0, std::trunc(buffer[i] * 255 / (s / 1.333))));
    return alpha;
}

} // namespace

class TextPaintTest : public QObject {
    Q_OBJECT

private slots:
    void glyphs_data();
    void glyphs();
    void selection_data();
    void selection();
    void quirksDecorations_data();
    void quirksDecorations();
    void plainShadow();
    void blurredShadowReach();
    void hugeBlurOnlyInDamage();
    void repeatedShadowDrawnAtItsOwnOffset();
    void differentBlurredShadowsBounded();
    void discSpreadMatchesLiteral_data();
    void discSpreadMatchesLiteral();
    void ellipsisTruncation_data();
    void ellipsisTruncation();
    void truncatedBoxPaintsVisiblePart();
    void pointSelected_data();
    void pointSelected();
};

void TextPaintTest::glyphs_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QList<FilledRect>>("expected");

    QTest::newRow("left") << "<p>ab cd</p>" << glyphCells(QStringLiteral("ab cd"), 0, 0);
    QTest::newRow("centred") << "<p style='text-align: center'>ab</p>" << glyphCells(QStringLiteral("ab"), 40, 0);
    QTest::newRow("padding") << "<p style='padding: 5px 0 0 7px'>a</p>" << glyphCells(QStringLiteral("a"), 7, 5);
    // 80 px of text on a 100 px line: the two spaces get 10 px each.
    QList<FilledRect> justified = glyphCells(QStringLiteral("aa"), 0, 0) + glyphCells(QStringLiteral("bb"), 40, 0)
        + glyphCells(QStringLiteral("cc"), 80, 0) + glyphCells(QStringLiteral("dd"), 0, 10);
    QTest::newRow("justified") << "<p style='text-align: justify'>aa bb cc dd</p>" << justified;
    QTest::newRow("hidden") << "<p style='visibility: hidden'>ab</p>" << QList<FilledRect>();
    QTest::newRow("coloured") << "<p style='color: #0000ff'>a</p>"
                              << glyphCells(QStringLiteral("a"), 0, 0, QColor(0, 0, 255));
    // A word wider than 32,767 px overflows its line and still paints from its first glyph on.
    const QList<FilledRect> firstTwelve = glyphCells(QString(12, QLatin1Char('x')), 0, 0);
    QTest::newRow("word of 3,549 characters")
        << QStringLiteral("<p>%1</p>").arg(QString(3549, QLatin1Char('x'))) << firstTwelve;
    QTest::newRow("word past 65,536 px") << QStringLiteral("<p>%1</p>").arg(QString(7000, QLatin1Char('x')))
                                         << firstTwelve;
}

void TextPaintTest::glyphs()
{
    QFETCH(QString, markup);
    QFETCH(QList<FilledRect>, expected);
    StrictPage page(markup, pageCss);
    layOut(page);
    const QImage image = paintLines(page, imageSize, foreground);
    QCOMPARE(firstDifference(image, drawnImage(imageSize, expected)), QString());
}

void TextPaintTest::selection_data()
{
    QTest::addColumn<QString>("css");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<bool>("pseudo");

    // The default sheet's ::selection gives Highlight and HighlightedText.
    QTest::newRow("whole box") << QString() << 0 << 5 << false;
    QTest::newRow("part of the box") << QString() << 1 << 4 << false;
    QTest::newRow("selection pseudo-style")
        << QStringLiteral("p::selection { background: #00ff00; color: #ff0000 }") << 0 << 5 << true;
}

void TextPaintTest::selection()
{
    QFETCH(QString, css);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(bool, pseudo);

    QColor highlight;
    QColor highlightedText;
    {
        RenderPage probe(QStringLiteral("<p>x</p>"), pageCss);
        const QPalette& palette = probe.root()->style()->palette();
        highlight = palette.color(QPalette::Active, QPalette::Highlight);
        highlightedText = palette.color(QPalette::Active, QPalette::HighlightedText);
    }
    StrictPage page(QStringLiteral("<p>ab cd</p>"), pageCss + css);
    layOut(page);
    RenderText* text = firstText(page);
    QVERIFY(text);
    page.root()->setSelection(text, from, text, to);

    QColor glyph = pseudo ? QColor(255, 0, 0) : highlightedText;
    QColor background = pseudo ? QColor(0, 255, 0) : highlight;

    // The foreground leaves a wholly selected box to the selection pass.
    const bool whole = from == 0 && to == 5;
    const QImage plain = paintLines(page, imageSize, foreground);
    const QList<FilledRect> unselected = whole ? QList<FilledRect>() : glyphCells(QStringLiteral("ab cd"), 0, 0);
    QCOMPARE(firstDifference(plain, drawnImage(imageSize, unselected)), QString());

    // The selection pass paints the selected characters only, over the selection background.
    const QImage selected = paintLines(page, imageSize, selectionPhase);
    QList<FilledRect> expected {{QRect(10 * from, 0, 10 * (to - from), 10), background}};
    expected += glyphCells(QStringLiteral("ab cd").mid(from, to - from), 10 * from, 0, glyph);
    QCOMPARE(firstDifference(selected, drawnImage(imageSize, expected)), QString());

    page.root()->clearSelection(false);
    QCOMPARE(firstDifference(paintLines(page, imageSize, selectionPhase), blankImage(120, 40)), QString());
}

void TextPaintTest::quirksDecorations_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QList<FilledRect>>("expected");

    // Underline at half of (height + baseline) = 9, a line-through at 2 * 8 / 3 = 5.
    const QColor red(255, 0, 0);
    const QColor blue(0, 0, 255);
    // In quirks mode the text box draws its lines after its glyphs, across its whole width.
    QTest::newRow("quirks underline over the glyphs")
        << QString() << "<p><span style='text-decoration: underline; color: #ff0000'>a b</span></p>"
        << (glyphCells(QStringLiteral("a b"), 0, 0, red) + QList<FilledRect> {{QRect(0, 9, 30, 1), red}});
    // In standards mode the flow draws the underline first and the glyphs cover it.
    QTest::newRow("standards underline under the glyphs")
        << strictDoctype << "<p><span style='text-decoration: underline; color: #ff0000'>a b</span></p>"
        << (QList<FilledRect> {{QRect(0, 9, 30, 1), red}} + glyphCells(QStringLiteral("a b"), 0, 0, red));
    // Quirks: the colour of the nearest ancestor that declared the decoration.
    QTest::newRow("quirks colour of the decorating ancestor")
        << QString()
        << "<p><span style='text-decoration: line-through; color: #0000ff'>a<b style='color: #ff0000'>b</b></span></p>"
        << (QList<FilledRect> {{QRect(0, 0, 10, 10), blue}, {QRect(10, 0, 10, 10), red}, {QRect(0, 5, 20, 1), blue}});
}

void TextPaintTest::quirksDecorations()
{
    QFETCH(QString, doctype);
    QFETCH(QString, markup);
    QFETCH(QList<FilledRect>, expected);
    QCOMPARE(foregroundDifference(doctype, pageCss, markup, imageSize, expected), QString());
}

void TextPaintTest::plainShadow()
{
    StrictPage page(QStringLiteral("<p style='padding: 10px'>a</p>"),
        pageCss + QStringLiteral("p { text-shadow: 3px 4px #ff0000 }"));
    layOut(page);
    const QImage image = paintLines(page, imageSize, foreground);
    // A radius of 0 is the glyph again, offset, under the text.
    const QList<FilledRect> expected {{QRect(13, 14, 10, 10), QColor(255, 0, 0)}, {QRect(10, 10, 10, 10), Qt::black}};
    QCOMPARE(firstDifference(image, drawnImage(imageSize, expected)), QString());
}

void TextPaintTest::blurredShadowReach()
{
    StrictPage page(QStringLiteral("<p style='padding: 10px'>a</p>"),
        pageCss + QStringLiteral("p { text-shadow: 0 0 2px #ff0000 }"));
    layOut(page);
    const QImage image = paintLines(page, QSize(40, 40), foreground);
    // The glyph covers [10, 20); the blur reaches 2 px beyond it on every side and no further.
    const QRgb white = qRgb(255, 255, 255);
    QVERIFY(image.pixel(8, 15) != white);
    QVERIFY(image.pixel(21, 15) != white);
    QVERIFY(image.pixel(15, 8) != white);
    QVERIFY(image.pixel(15, 21) != white);
    QCOMPARE(image.pixel(7, 15), white);
    QCOMPARE(image.pixel(22, 15), white);
    QCOMPARE(image.pixel(15, 7), white);
    QCOMPARE(image.pixel(15, 22), white);
    // Red, fading outward.
    QVERIFY(qRed(image.pixel(8, 15)) == 255 && qGreen(image.pixel(8, 15)) > qGreen(image.pixel(9, 15)));
    QCOMPARE(image.pixel(15, 15), qRgb(0, 0, 0));
}

void TextPaintTest::hugeBlurOnlyInDamage()
{
    StrictPage page(QStringLiteral("<p style='padding: 200px'>abcdef</p>"),
        pageCss + QStringLiteral("p { text-shadow: 0 0 100000px #000000 }"));
    layOut(page);
    QImage image = blankImage(600, 600);
    // Only the shadow's part inside the damage is built, and the radius stops at 127 px.
    const QRect damage(150, 150, 40, 40);
    const QRect glyphs(200, 200, 60, 10);
    QElapsedTimer timer;
    timer.start();
    paintLinesInto(page, image, foreground, damage);
    QVERIFY2(timer.elapsed() < 20000, "a huge blur radius must not cost the whole disc spread");
    bool inside = false;
    for (int y = 0; y < 600; ++y) {
        for (int x = 0; x < 600; ++x) {
            const bool dark = image.pixel(x, y) != qRgb(255, 255, 255);
            // The glyphs themselves are drawn whole; the layer's clip keeps them in the damage.
            if (!damage.contains(x, y) && !glyphs.contains(x, y))
                QVERIFY2(!dark, qPrintable(QStringLiteral("%1,%2 outside the damage").arg(x).arg(y)));
            inside |= dark;
        }
    }
    QVERIFY(inside);
    // 127 px reach: a damage rectangle 128 px and more away from the glyphs sees nothing.
    QImage far = blankImage(600, 600);
    paintLinesInto(page, far, foreground, QRect(0, 0, 72, 72));
    QPainter(&far).fillRect(glyphs, Qt::white);
    QCOMPARE(firstDifference(far, blankImage(600, 600), 0), QString());
}

void TextPaintTest::repeatedShadowDrawnAtItsOwnOffset()
{
    // The second shadow repeats the first's colour and radius: it is drawn from the same built
    // image, 20 px lower, and must look exactly like that shadow drawn alone.
    const QSize size(40, 60);
    const QRect below(0, 23, 40, 37); // the first shadow reaches down to row 22
    const QString markup = QStringLiteral("<p style='padding: 10px'>a</p>");
    StrictPage both(markup, pageCss + QStringLiteral("p { text-shadow: 0 0 2px #ff0000, 0 20px 2px #ff0000 }"));
    StrictPage alone(markup, pageCss + QStringLiteral("p { text-shadow: 0 20px 2px #ff0000 }"));
    layOut(both);
    layOut(alone);
    const QImage withBoth = paintLines(both, size, foreground).copy(below);
    const QImage withOne = paintLines(alone, size, foreground).copy(below);
    QVERIFY(withOne.pixel(15, 35 - below.top()) != qRgb(255, 255, 255));
    QCOMPARE(firstDifference(withBoth, withOne, 0), QString());
}

void TextPaintTest::differentBlurredShadowsBounded()
{
    // 32 different blurred shadows under the glyph, then a 33rd to its right that is left out
    // with a message, then one that repeats the first and is still drawn, lower down.
    QString shadows;
    for (int i = 0; i < 32; ++i)
        shadows += QStringLiteral("0 0 2px rgb(%1, 0, 0), ").arg(i * 8);
    shadows += QStringLiteral("40px 0 2px #0000ff, 0 30px 2px rgb(0, 0, 0)");
    StrictPage page(QStringLiteral("<p style='padding: 10px'>a</p>"),
        pageCss + QStringLiteral("p { text-shadow: %1 }").arg(shadows));
    layOut(page);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("more than 32 different blurred shadows"));
    const QImage image = paintLines(page, QSize(80, 60), foreground);
    for (int y = 0; y < 60; ++y) {
        for (int x = 33; x < 80; ++x)
            QVERIFY2(image.pixel(x, y) == qRgb(255, 255, 255), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }
    QVERIFY(image.pixel(15, 45) != qRgb(255, 255, 255));
    QVERIFY(image.pixel(9, 15) != qRgb(255, 255, 255));
}

void TextPaintTest::discSpreadMatchesLiteral_data()
{
    QTest::addColumn<int>("radius");
    QTest::addColumn<QRect>("area");

    QTest::newRow("r 1, all") << 1 << QRect(0, 0, 24, 18);
    QTest::newRow("r 2, all") << 2 << QRect(0, 0, 24, 18);
    QTest::newRow("r 5, all") << 5 << QRect(0, 0, 24, 18);
    QTest::newRow("r 9, a part") << 9 << QRect(3, 4, 11, 7);
    QTest::newRow("r 20, wider than the source") << 20 << QRect(0, 0, 24, 18);
}

void TextPaintTest::discSpreadMatchesLiteral()
{
    QFETCH(int, radius);
    QFETCH(QRect, area);
    const QSize size(24, 18);
    const int den = 200;
    QRandomGenerator random(radius * 7919);
    QVector<int> source(size.width() * size.height(), 0);
    for (int& v : source)
        v = random.bounded(4) ? int(random.bounded(256)) : 0;
    const QVector<int> literal = literalShadowAlpha(source, size, radius, den);
    const QVector<double> spread = orvel::spreadOverDisc(source, QRect(QPoint(0, 0), size), radius, area);
    const double s = orvel::discWeightSum(radius) / 1.333;
    QCOMPARE(spread.size(), area.width() * area.height());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const double k = spread[(y - area.top()) * area.width() + x - area.left()] / den;
            const int alpha = int(std::min(255.0, std::trunc(k * 255 / s)));
            const int expected = literal[y * size.width() + x];
            QVERIFY2(std::abs(alpha - expected) <= 1,
                qPrintable(QStringLiteral("%1,%2: %3 vs %4").arg(x).arg(y).arg(alpha).arg(expected)));
        }
    }
}

void TextPaintTest::ellipsisTruncation_data()
{
    QTest::addColumn<int>("padding");
    QTest::addColumn<bool>("ltr");
    QTest::addColumn<int>("blockEdge");
    QTest::addColumn<bool>("foundBefore");
    QTest::addColumn<int>("result");
    QTest::addColumn<int>("truncatedEnd");
    QTest::addColumn<bool>("found");

    // One box "abcdefghijklmno" from x 0 to 150; the ellipsis is 10 px wide.
    QTest::newRow("a box before it took the ellipsis") << 0 << true << 100 << true << -1 << -2 << true;
    QTest::newRow("right to left is not truncated") << 0 << false << 100 << false << -1 << -1 << false;
    QTest::newRow("the box starts beyond the edge") << 0 << true << 10 << false << -1 << -2 << true;
    QTest::newRow("cut inside a character") << 0 << true << 85 << false << 70 << 7 << true;
    // The edge falls on a boundary: the character ending there still fits.
    QTest::newRow("cut on a boundary") << 0 << true << 80 << false << 70 << 7 << true;
    QTest::newRow("room for no character") << 0 << true << 15 << false << 0 << -2 << true;
    QTest::newRow("the box ends before the edge") << 0 << true << 200 << false << -1 << -1 << false;
    // The answer is where the ellipsis goes, so it counts from the line's start, not the box's.
    QTest::newRow("cut in a box at 20") << 20 << true << 105 << false << 90 << 7 << true;
}

void TextPaintTest::ellipsisTruncation()
{
    QFETCH(int, padding);
    QFETCH(bool, ltr);
    QFETCH(int, blockEdge);
    QFETCH(bool, foundBefore);
    QFETCH(int, result);
    QFETCH(int, truncatedEnd);
    QFETCH(bool, found);
    StrictPage page(
        QStringLiteral("<p style='width: 200px; padding-left: %1px'>abcdefghijklmno</p>").arg(padding), pageCss);
    layOut(page);
    InlineTextBox* box = firstText(page)->firstTextBox();
    QVERIFY(box);
    QCOMPARE(box->width(), 150);
    QCOMPARE(box->x(), padding);
    bool foundBox = foundBefore;
    QCOMPARE(box->truncateForEllipsis(ltr, blockEdge, 10, foundBox), result);
    QCOMPARE(box->truncatedEnd(), truncatedEnd);
    QCOMPARE(foundBox, found);
    box->removeTruncation();
    QCOMPARE(box->truncatedEnd(), -1);
}

void TextPaintTest::truncatedBoxPaintsVisiblePart()
{
    // 50 px wide, the ellipsis (one 10 px glyph) at 40: "abcd" fits before it.
    StrictPage page(QStringLiteral("<p>abcdefghij</p>"),
        pageCss + QStringLiteral("p { width: 50px; overflow: hidden; text-overflow: ellipsis; white-space: nowrap }"));
    layOut(page);
    InlineTextBox* box = firstText(page)->firstTextBox();
    QVERIFY(box);
    QCOMPARE(box->truncatedEnd(), 4);
    const QImage image = paintLines(page, imageSize, foreground);
    // The ellipsis glyph is not one of the test font's boxes: only its cell is known.
    QImage masked = image;
    QPainter(&masked).fillRect(QRect(40, 0, 10, 10), Qt::white);
    QCOMPARE(firstDifference(masked, drawnImage(imageSize, glyphCells(QStringLiteral("abcd"), 0, 0))), QString());
    QVERIFY(firstDifference(image, masked) != QString());
}

void TextPaintTest::pointSelected_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("x");
    QTest::addColumn<bool>("selected");

    // "abcde" at (0, 0); a point in the left half of a character gives the boundary before it.
    QTest::newRow("inside the range") << 1 << 4 << 22 << true;
    QTest::newRow("before the range") << 1 << 4 << 2 << false;
    QTest::newRow("the end boundary is outside") << 1 << 4 << 42 << false;
    QTest::newRow("the start boundary is inside") << 1 << 4 << 12 << true;
    QTest::newRow("whole text") << 0 << 5 << 48 << true;
}

void TextPaintTest::pointSelected()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, x);
    QFETCH(bool, selected);
    StrictPage page(QStringLiteral("<p>abcde</p>"), pageCss);
    layOut(page);
    RenderText* text = firstText(page);
    page.root()->setSelection(text, from, text, to);
    QCOMPARE(text->isPointSelected(x, 5, 0), selected);
    page.root()->clearSelection(false);
    QVERIFY(!text->isPointSelected(x, 5, 0));
}

QTEST_MAIN(TextPaintTest)
#include "tst_text_paint.moc"
