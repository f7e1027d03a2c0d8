/*
 * Checks rendering helpers that mostly work on plain values: word boundaries, colour conversion
 * and lookup, contrast, the print medium and the shadow blur. Their answers are compared with
 * values worked out by hand. Table-driven tests come in pairs: the slot ending in _data builds the
 * rows, and its partner fetches one row by column name and checks it. Two tests change state
 * shared by the whole process, the application palette and the printing painter, and put it back
 * at the end for the tests that follow.
 */
#include "render_fixture.h"

#include "css/css_name_ids.h"
#include "css/cssom_services.h"
#include "html/canvas_color_parser.h"
#include "rendering/render_utilities.h"
#include "rendering/shadow_blur.h"
#include "rendering/shadow_blur_tables.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QtTest>

#include <limits>

// Qt Test runs these slots in the order declared and pairs a test with its rows by name, so
// renaming a test means renaming its _data slot too.
class RenderUtilitiesTest : public QObject {
    Q_OBJECT

private slots:
    void wordBoundaries_data();
    void wordBoundaries();
    void hslConversion_data();
    void hslConversion();
    void keywordColors_data();
    void keywordColors();
    void captionColorsFollowTheColourScheme();
    void contrast_data();
    void contrast();
    void effectiveBackground();
    void printingPainterSwitchesTheMedium();
    void blurTablesFollowTheirRule();
    void opaqueStaysOpaque();
    void onePixelSpreadsOneTwoOne();
    void smallRadiusOnlyColours();
    void negativeRadiusLeavesTheImage();
    void hugeRadiusIsBounded();
};

void RenderUtilitiesTest::wordBoundaries_data()
{
    // Names and types must match the QFETCH lines of the partner slot; a mismatch shows only when
    // the test runs, not when it is compiled.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pos");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("end");
    const QString hello = QStringLiteral("hello, world");
    // The range is half open, with end one past the run. In this text the first word fills 0 to 4,
    // the comma is at 5, the space at 6 and the second word fills 7 to 11, so its end is 12, the
    // length.
    QTest::newRow("inside a word") << hello << 2 << 0 << 5;
    QTest::newRow("the comma") << hello << 5 << 5 << 6;
    QTest::newRow("the space") << hello << 6 << 6 << 7;
    QTest::newRow("first letter of the second word") << hello << 7 << 7 << 12;
    QTest::newRow("last character") << hello << 11 << 7 << 12;
    // A position at or past the length is held at the last character, 11 here, so the answer is
    // the last word and not an empty range.
    QTest::newRow("the end answers for the last character") << hello << 12 << 7 << 12;
    QTest::newRow("past the end") << hello << 40 << 7 << 12;
    QTest::newRow("empty text") << QString() << 0 << 0 << 0;
    QTest::newRow("non-breaking spaces are spaces") << QStringLiteral("a\u00a0\u00a0 b") << 2 << 1 << 4;
    // The escape takes exactly four hex digits, so the c and d after it remain letters. The word
    // is a, b, control 1, c, d, and it ends at the space at index 5.
    QTest::newRow("controls below 32 other than white space are word characters")
        << QStringLiteral("ab\u0001cd e") << 1 << 0 << 5;
    QTest::newRow("a run of punctuation") << QStringLiteral("x...y") << 2 << 1 << 4;
}

void RenderUtilitiesTest::wordBoundaries()
{
    QFETCH(QString, text);
    QFETCH(int, pos);
    QFETCH(int, start);
    QFETCH(int, end);
    // No row expects -7, so an output the function forgets to write fails the comparison. Starting
    // from 0 would hide that in the empty-text row.
    int s = -7;
    int e = -7;
    orvel::wordBoundaryAt(text.constData(), text.size(), pos, s, e);
    QCOMPARE(s, start);
    QCOMPARE(e, end);
}

void RenderUtilitiesTest::hslConversion_data()
{
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("l");
    QTest::addColumn<double>("a");
    QTest::addColumn<uint>("argb");
    QTest::newRow("green") << 1.0 / 3 << 1.0 << 0.5 << 1.0 << 0xFF00FF00u;
    QTest::newRow("red") << 0.0 << 1.0 << 0.5 << 1.0 << 0xFFFF0000u;
    QTest::newRow("blue") << 2.0 / 3 << 1.0 << 0.5 << 1.0 << 0xFF0000FFu;
    // 0.5 * 255 is 127.5 and the fraction is dropped, giving 127 or 0x7F for alpha and channels
    // alike; rounding would give 0x80.
    QTest::newRow("grey at half alpha truncates") << 0.0 << 0.0 << 0.5 << 0.5 << 0x7F7F7F7Fu;
    // At full lightness hue and saturation no longer matter, so arbitrary values are passed for
    // both.
    QTest::newRow("white") << 0.5 << 0.3 << 1.0 << 1.0 << 0xFFFFFFFFu;
    // Lightness 0.75 at full saturation spreads the channels from 0.5 to 1: red reaches 255, the
    // other two 127.5, cut to 0x7F.
    QTest::newRow("light, above one half") << 0.0 << 1.0 << 0.75 << 1.0 << 0xFFFF7F7Fu;
}

void RenderUtilitiesTest::hslConversion()
{
    QFETCH(double, h);
    QFETCH(double, s);
    QFETCH(double, l);
    QFETCH(double, a);
    QFETCH(uint, argb);
    QCOMPARE(uint(orvel::hslToRgba(h, s, l, a)), argb);
}

void RenderUtilitiesTest::keywordColors_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<uint>("argb"); // 0 for palette colours, checked apart
    QTest::newRow("crimson") << int(DOM::CSS_VAL_CRIMSON) << true << 0xFFDC143Cu;
    QTest::newRow("grey") << int(DOM::CSS_VAL_GREY) << true << 0xFF808080u;
    // An ARGB of 0 is a valid answer here, so validity has its own column and cannot be read from
    // the number.
    QTest::newRow("transparent is a colour") << int(DOM::CSS_VAL_TRANSPARENT) << true << 0x00000000u;
    QTest::newRow("invert has none") << int(DOM::CSS_VAL_INVERT) << false << 0u;
    QTest::newRow("not a colour") << int(DOM::CSS_VAL_REPEAT) << false << 0u;
}

void RenderUtilitiesTest::keywordColors()
{
    QFETCH(int, id);
    QFETCH(bool, valid);
    QFETCH(uint, argb);
    const QColor color = orvel::colorForCSSValue(id);
    QCOMPARE(color.isValid(), valid);
    // An invalid QColor still reports an opaque black rgba(), which would not match the 0 in those
    // rows.
    if (valid)
        QCOMPARE(uint(color.rgba()), argb);
}

void RenderUtilitiesTest::captionColorsFollowTheColourScheme()
{
    const QPalette saved = QGuiApplication::palette();
    QPalette palette = saved;
    // Each role gets a different colour, so a keyword that reads the wrong role or the wrong
    // colour group cannot match by accident.
    palette.setColor(QPalette::Active, QPalette::Highlight, QColor(1, 2, 3));
    palette.setColor(QPalette::Active, QPalette::HighlightedText, QColor(4, 5, 6));
    palette.setColor(QPalette::Inactive, QPalette::Window, QColor(7, 8, 9));
    palette.setColor(QPalette::Inactive, QPalette::WindowText, QColor(10, 11, 12));
    palette.setColor(QPalette::Active, QPalette::Mid, QColor(13, 14, 15));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(16, 17, 18));
    QGuiApplication::setPalette(palette);
    QCOMPARE(orvel::colorForCSSValue(DOM::CSS_VAL_ACTIVECAPTION), QColor(1, 2, 3));
    QCOMPARE(orvel::colorForCSSValue(DOM::CSS_VAL_CAPTIONTEXT), QColor(4, 5, 6));
    QCOMPARE(orvel::colorForCSSValue(DOM::CSS_VAL_INACTIVECAPTION), QColor(7, 8, 9));
    QCOMPARE(orvel::colorForCSSValue(DOM::CSS_VAL_INACTIVECAPTIONTEXT), QColor(10, 11, 12));
    QCOMPARE(orvel::colorForCSSValue(DOM::CSS_VAL_APPWORKSPACE), QColor(13, 14, 15));
    QCOMPARE(orvel::colorForCSSValue(DOM::CSS_VAL_GRAYTEXT), QColor(16, 17, 18));
    // These two keywords share a source with others: the background follows the active caption,
    // the inactive border the inactive caption.
    QCOMPARE(orvel::colorForCSSValue(DOM::CSS_VAL_BACKGROUND), QColor(1, 2, 3));
    QCOMPARE(orvel::colorForCSSValue(DOM::CSS_VAL_INACTIVEBORDER), QColor(7, 8, 9));
    // The canvas reads the same scheme for its caption keywords.
    QCOMPARE(DOM::parseCanvasColorText(QStringLiteral("activecaption")), QColor(1, 2, 3));
    QCOMPARE(DOM::parseCanvasColorText(QStringLiteral("inactivecaptiontext")), QColor(10, 11, 12));
    QGuiApplication::setPalette(saved);
}

void RenderUtilitiesTest::contrast_data()
{
    QTest::addColumn<QColor>("a");
    QTest::addColumn<QColor>("b");
    QTest::addColumn<bool>("contrasts");
    QTest::newRow("black on black") << QColor(Qt::black) << QColor(Qt::black) << false;
    QTest::newRow("black on white") << QColor(Qt::black) << QColor(Qt::white) << true;
    // For greys only the difference in value can count. 12 is too little, 22 is enough, and
    // exactly 20 still fails, so the comparison is strict.
    QTest::newRow("close greys") << QColor(128, 128, 128) << QColor(140, 140, 140) << false;
    QTest::newRow("greys more than 20 apart") << QColor(128, 128, 128) << QColor(150, 150, 150) << true;
    QTest::newRow("greys exactly 20 apart") << QColor(128, 128, 128) << QColor(148, 148, 148) << false;
    // Both colours have value 255, so the decision falls to the hue: about 5 degrees apart here,
    // 180 degrees in the next row.
    QTest::newRow("neighbouring hues, same value") << QColor(255, 0, 0) << QColor(255, 20, 0) << false;
    QTest::newRow("opposite hues") << QColor(255, 0, 0) << QColor(0, 255, 255) << true;
}

void RenderUtilitiesTest::contrast()
{
    QFETCH(QColor, a);
    QFETCH(QColor, b);
    QFETCH(bool, contrasts);
    QCOMPARE(orvel::hasSufficientContrast(a, b), contrasts);
    // Swapping the arguments must not change the answer, which catches a signed difference used
    // without its absolute value.
    QCOMPARE(orvel::hasSufficientContrast(b, a), contrasts);
}

void RenderUtilitiesTest::effectiveBackground()
{
    RenderPage page(QStringLiteral("<div style='background-color: rgb(1, 2, 3)'><p><span id=t>x</span></p></div>"
                                   "<p id=u>y</p>"));
    // Neither the span nor the paragraph sets a background, so the colour has to come from the div
    // two levels up.
    QCOMPARE(orvel::effectiveBackgroundColor(page.rendererById(QStringLiteral("t"))), QColor(1, 2, 3));
    const QColor fallback = orvel::effectiveBackgroundColor(page.rendererById(QStringLiteral("u")));
    QVERIFY(fallback.isValid());
    const orvel::RenderStyle* rootStyle = page.root()->style();
    QCOMPARE(fallback,
        rootStyle ? rootStyle->palette().color(QPalette::Active, QPalette::Base)
                  : QGuiApplication::palette().color(QPalette::Active, QPalette::Base));
}

void RenderUtilitiesTest::printingPainterSwitchesTheMedium()
{
    QImage target(4, 4, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&target);
    QVERIFY(!orvel::printingPainter());
    QVERIFY(!DOM::cssomServices()->printing());
    orvel::setPrintingPainter(&painter);
    QCOMPARE(orvel::printingPainter(), &painter);
    QVERIFY(DOM::cssomServices()->printing());
    // The painter is a local variable, so the global pointer must be cleared before it goes out of
    // scope; clearing it also returns the medium to screen for later tests.
    orvel::setPrintingPainter(nullptr);
    QVERIFY(!DOM::cssomServices()->printing());
}

// For every radius an opaque window sums to 255 (r + 1)^2 units and must come back as 255.
void RenderUtilitiesTest::blurTablesFollowTheirRule()
{
    // Each pair stands for a division by (r + 1)^2. For r = 2 that is 9: 9 * 456 = 4104, just
    // above 2^12 = 4096, so 255 * 4104 >> 12 gives 255.
    const int multipliers[] = {512, 512, 456, 512, 328};
    const int shifts[] = {9, 11, 12, 13, 13};
    for (int r = 0; r < 5; ++r) {
        QCOMPARE(int(orvel::shadowBlurMultipliers[r]), multipliers[r]);
        QCOMPARE(int(orvel::shadowBlurShifts[r]), shifts[r]);
    }
    for (int r = 0; r < orvel::shadowBlurTableSize; ++r) {
        // 64 bits are needed: at r = 254 the product 255 * 255^2 is already 16581375, and a
        // multiplier of 260 or more takes it past 32 bits.
        const quint64 units = quint64(r + 1) * (r + 1);
        const quint64 full = (255 * units * orvel::shadowBlurMultipliers[r]) >> orvel::shadowBlurShifts[r];
        QVERIFY2(full == 255, qPrintable(QStringLiteral("radius %1").arg(r)));
        // A middle value shows that the slight excess of the multiplier does not push a result up
        // by one; for r = 2, 127 * 4104 >> 12 is 127.
        const quint64 half = (127 * units * orvel::shadowBlurMultipliers[r]) >> orvel::shadowBlurShifts[r];
        QVERIFY2(half == 127, qPrintable(QStringLiteral("radius %1").arg(r)));
    }
}

void RenderUtilitiesTest::opaqueStaysOpaque()
{
    QImage image(20, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(qRgba(255, 255, 255, 255));
    // Border pixels are checked too: the window must not take in transparency from outside the
    // image, or the corners would fade.
    orvel::blurShadowImage(image, QColor(255, 0, 0), 3);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            QCOMPARE(image.pixel(x, y), qRgba(255, 0, 0, 255));
    }
}

void RenderUtilitiesTest::onePixelSpreadsOneTwoOne()
{
    QImage image(5, 5, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    image.setPixel(2, 2, qRgba(255, 255, 255, 255));
    // The first pass turns 255 into 63, 127, 63, since fractions are dropped. The second turns the
    // 127 into 31, 63, 31 and each 63 into 15, 31, 15.
    orvel::blurShadowImage(image, QColor(0, 0, 0), 1);
    // Each pass divides the 1-2-1 weighted sum by 4.
    const int expected[5][5] = {
        {0, 0, 0, 0, 0},
        {0, 15, 31, 15, 0},
        {0, 31, 63, 31, 0},
        {0, 15, 31, 15, 0},
        {0, 0, 0, 0, 0},
    };
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 5; ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), expected[y][x]);
    }
    QCOMPARE(qRed(image.pixel(2, 2)), 0);
}

void RenderUtilitiesTest::smallRadiusOnlyColours()
{
    QImage image(3, 1, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    image.setPixel(1, 0, qRgba(255, 255, 255, 255));
    // A radius this small must not spread alpha to the neighbours, yet the white pixel still takes
    // the shadow colour.
    orvel::blurShadowImage(image, QColor(0, 0, 255), 0.4f);
    QCOMPARE(image.pixel(0, 0), 0u);
    QCOMPARE(image.pixel(1, 0), qRgba(0, 0, 255, 255));
    QCOMPARE(image.pixel(2, 0), 0u);
}

void RenderUtilitiesTest::negativeRadiusLeavesTheImage()
{
    QImage image(3, 2, QImage::Format_ARGB32_Premultiplied);
    // The channels stay at or below the alpha of 40, as a premultiplied pixel requires.
    image.fill(qRgba(10, 20, 30, 40));
    const QImage before = image.copy();
    orvel::blurShadowImage(image, QColor(255, 0, 0), -1);
    QCOMPARE(image, before);
    // NaN compares false with everything, so a plain test for a radius below zero would let it
    // through.
    orvel::blurShadowImage(image, QColor(255, 0, 0), std::numeric_limits<float>::quiet_NaN());
    QCOMPARE(image, before);
}

// The tables end at radius 254; a larger radius is held there instead of reading past them.
void RenderUtilitiesTest::hugeRadiusIsBounded()
{
    QImage image(4, 4, QImage::Format_ARGB32_Premultiplied);
    image.fill(0);
    image.setPixel(0, 0, qRgba(255, 255, 255, 255));
    QImage capped = image.copy();
    orvel::blurShadowImage(image, QColor(0, 0, 0), 100000.0f);
    orvel::blurShadowImage(capped, QColor(0, 0, 0), 254.0f);
    QCOMPARE(image, capped);
}

// Supplies main() with the application object that the palette calls need. The moc output is
// included after it because the Q_OBJECT class is declared in a source file, not a header.
QTEST_MAIN(RenderUtilitiesTest)
#include "tst_render_utilities.moc"
