/*
 * Paints borders, outlines and single dashed arcs into small images and reads the pixels back to
 * check geometry, colours and dash phase. A test builds a style through the owning wrapper, hands
 * it to the static painting functions of RenderObject and probes the result by alpha or by colour.
 * Tests with a _data companion run once per row of its table, fetching the values by column name.
 * Border tiles are cached beyond a single painting call, so the cache is emptied between tests.
 * The dash tests pass a running offset from strip to arc, where the order of calls decides the
 * result.
 */
#include "rendering/border_painting.h"
#include "rendering/render_object.h"
#include "rendering/rounded_corners.h"
#include "style/render_style.h"

#include <QPainter>
#include <QtTest>

#include <cmath>

using orvel::CubicCurve;
using orvel::DashedArcBuilder;
using orvel::Length;
using orvel::RenderObject;
using orvel::RenderStyle;
using orvel::StyleBorderEdge;

// Makes Length usable as a QTest column type, which resolvesRadii_data() needs. The macro
// specialises a Qt template, so it has to stand at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(orvel::Length)

namespace {

// A computed style owned by the test.
class Style {
public:
    Style()
        : m_style(new RenderStyle)
    {
        // Gives the style a text colour that differs from white, so the row "outset without colour
        // is white" shows that the shading does not start from the text colour.
        m_style->setColor(Qt::black);
    }
    // The style is given up through deref() instead of delete. The raw pointers handed out below
    // are therefore good only while the wrapper is alive.
    ~Style() { m_style->deref(); }
    // A copy would hold the same pointer and call deref() on it a second time, so copying is ruled
    // out.
    Style(const Style&) = delete;
    Style& operator=(const Style&) = delete;

    // Returns the wrapper so that calls can be chained. Leaving out the colour stores an invalid
    // QColor, which stands for a border without a colour of its own.
    Style& side(RenderStyle::Side side, int width, int style, const QColor& colour = QColor())
    {
        m_style->setBorderStyle(side, style);
        m_style->setBorderWidth(side, width);
        m_style->setBorderColor(side, colour);
        return *this;
    }
    // Overwrites the four sides, so a side that should differ must be set afterwards, as the
    // gradient corner test does with its blue left side.
    Style& all(int width, int style, const QColor& colour = QColor())
    {
        for (auto s : {RenderStyle::TopSide, RenderStyle::BottomSide, RenderStyle::LeftSide, RenderStyle::RightSide})
            side(s, width, style, colour);
        return *this;
    }
    // Both arguments go to each of the four corners. A percentage is written in 128ths, so 50% is
    // Length(50 * 128, Percent).
    Style& radius(const Length& horizontal, const Length& vertical)
    {
        orvel::StyleCornerRadii& radii = m_style->accessCornerRadii();
        for (auto* corner : {&radii.topLeft, &radii.topRight, &radii.bottomLeft, &radii.bottomRight}) {
            corner->horizontal = horizontal;
            corner->vertical = vertical;
        }
        return *this;
    }
    // Gives write access to the style even through a const wrapper; the outline test uses it for
    // setters that have no chained helper here.
    RenderStyle* operator->() const { return m_style; }
    // Lets a wrapper be passed where a const RenderStyle* is expected, as in the calls to
    // paintBorder() and resolveBorderRadii().
    operator const RenderStyle*() const { return m_style; }

private:
    RenderStyle* m_style;
};

QImage canvas(int w = 240, int h = 120)
{
    QImage image(w, h, QImage::Format_ARGB32_Premultiplied);
    // A new QImage has undefined contents. Starting from full transparency is also what lets
    // painted() tell border pixels from untouched ones by alpha alone, whatever the border's
    // colour.
    image.fill(Qt::transparent);
    return image;
}

// The box is given in image pixels and must fit the image: QRect(10, 10, 100, 80) covers columns
// 10 to 109 and rows 10 to 89, the numbers behind many probes below.
QImage paintBorder(const RenderStyle* style, const QRect& box, bool paintLeft = true, bool paintRight = true,
    QSize size = QSize(240, 120))
{
    QImage image = canvas(size.width(), size.height());
    QPainter painter(&image);
    RenderObject::paintBorder(&painter, box.x(), box.y(), box.width(), box.height(), style, paintLeft, paintRight);
    return image;
}

bool painted(const QImage& image, int x, int y)
{
    // An antialiased pixel counts as painted from alpha 128 up, that is, when about half of it is
    // covered by an opaque colour. The position must lie inside the image.
    return qAlpha(image.pixel(x, y)) > 127;
}

// Lengths of the alternating painted and unpainted runs along a row or a column.
QList<int> runs(const QImage& image, QPoint from, QPoint step, int count, bool& startsPainted)
{
    // The lengths add up to count. Eight pixels "xxx...xx" give 3, 3, 2 with startsPainted true;
    // entries with an even index then are painted runs and odd ones are gaps.
    QList<int> result;
    // The first pixel sets the state before the loop reads it again, so the list cannot begin with
    // an empty run when count is above zero.
    startsPainted = painted(image, from.x(), from.y());
    bool current = startsPainted;
    int length = 0;
    for (int i = 0; i < count; ++i, from += step) {
        const bool on = painted(image, from.x(), from.y());
        if (on != current) {
            result << length;
            length = 0;
            current = on;
        }
        ++length;
    }
    // The last run is closed by the end of the walk and not by a change of state, so it may be
    // shorter than the pattern's real run. Callers must not expect a full length from it.
    result << length;
    return result;
}

// Compares the colour channels one by one and ignores alpha. Tests that also care about opacity
// check it separately.
bool near(const QColor& actual, const QColor& expected, int tolerance = 2)
{
    return qAbs(actual.red() - expected.red()) <= tolerance && qAbs(actual.green() - expected.green()) <= tolerance
        && qAbs(actual.blue() - expected.blue()) <= tolerance;
}

QString describe(const QColor& colour)
{
    // The name includes alpha as #aarrggbb. Comparing such strings works on 8-bit channels and
    // makes a failed QCOMPARE print both colours in readable form.
    return colour.name(QColor::HexArgb);
}

} // namespace

// QtTest finds the tests among the private slots by name, so a table function must be called
// exactly like its test plus "_data". The slot cleanup() is reserved by QtTest and is not a test
// itself.
class BorderPaintingTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void dotsAndDashes_data();
    void dotsAndDashes();
    void doubleLines_data();
    void doubleLines();
    void shadedColours_data();
    void shadedColours();
    void adjust3DColour_data();
    void adjust3DColour();
    void mitredCorners();
    void equalColoursCloseTheFrame();
    void splitInlineOmitsSides();
    void dashOffsetAlongStrips_data();
    void dashOffsetAlongStrips();
    void resolvesRadii_data();
    void resolvesRadii();
    void solidRoundedCorner_data();
    void solidRoundedCorner();
    void shadedRoundedCorner();
    void gradientCornerSweepsBetweenColours();
    void hugeShadedCornerBuildsOnlyWhatIsSeen_data();
    void hugeShadedCornerBuildsOnlyWhatIsSeen();
    void dashPhaseRunsThroughACorner();
    void dashedArcCarriesThePhase_data();
    void dashedArcCarriesThePhase();
    void degenerateArcsAreEmpty();
    void curveMeasurements();
    void outlines();
    void tileCacheIsBounded();
};

void BorderPaintingTest::cleanup()
{
    // Runs after each test and each table row. It drops the cached border tiles, so a row cannot
    // pass on the strength of a tile that an earlier row has built.
    RenderObject::cleanup();
}

// Only the top border: the pattern is anchored at its right end, where the border's one running
// phase starts.
void BorderPaintingTest::dotsAndDashes_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("width");
    // The two lengths are in pixels along the side. Dots are as long as the border is wide; dashes
    // are three times that with a gap of one width, so width 4 gives 12 on and 4 off.
    QTest::addColumn<int>("on");
    QTest::addColumn<int>("off");
    // Width 1 departs from the three-to-one rule: its gap is 3 pixels long, not 1. The dash length
    // and gap length of 3 in the arc tests correspond to this row.
    QTest::newRow("dashed 1") << int(StyleBorderEdge::Dashed) << 1 << 3 << 3;
    QTest::newRow("dashed 2") << int(StyleBorderEdge::Dashed) << 2 << 6 << 2;
    QTest::newRow("dashed 4") << int(StyleBorderEdge::Dashed) << 4 << 12 << 4;
    QTest::newRow("dotted 1") << int(StyleBorderEdge::Dotted) << 1 << 1 << 1;
    QTest::newRow("dotted 4") << int(StyleBorderEdge::Dotted) << 4 << 4 << 4;
    // Periods above 32 take the path instead of the tile cache.
    QTest::newRow("dashed 9 by path") << int(StyleBorderEdge::Dashed) << 9 << 27 << 9;
    // The period here is 20 + 20 = 40, and 27 + 9 = 36 in the row before, so both exceed 32. The
    // other rows stay at 16 or less.
    QTest::newRow("dotted 20 by path") << int(StyleBorderEdge::Dotted) << 20 << 20 << 20;
}

void BorderPaintingTest::dotsAndDashes()
{
    QFETCH(int, style);
    QFETCH(int, width);
    QFETCH(int, on);
    QFETCH(int, off);
    Style s;
    s.side(RenderStyle::TopSide, width, style, Qt::blue);
    // The side covers columns 10 to 226. Its length of 217 is no multiple of a period in the
    // table, so the anchor matters: for width 2, 217 is 27 * 8 + 1, and a pattern starting at the
    // left would leave a 1-pixel dash at the right end instead of 6.
    const QImage image = paintBorder(s, QRect(10, 10, 217, 60));

    // Checks each row of the border's thickness, so a tile or path that covers only part of the
    // width is caught.
    for (int row = 10; row < 10 + width; ++row) {
        bool startsOn = false;
        // Walk from the right end leftwards.
        const QList<int> pattern = runs(image, QPoint(226, row), QPoint(-1, 0), 217, startsOn);
        QVERIFY2(startsOn, "the pattern starts with a dash at the right end");
        QCOMPARE(pattern.first(), on);
        // The walk starts on a dash, which makes the odd entries gaps. The last entry is left out
        // because the box's left edge cuts that run at an arbitrary place.
        for (int i = 1; i + 1 < pattern.size(); ++i)
            QCOMPARE(pattern[i], i % 2 ? off : on);
    }
    // Nothing may spill below the strip or past its two ends; columns 9 and 227 are the first ones
    // outside the box.
    QVERIFY(!painted(image, 100, 10 + width));
    QVERIFY(!painted(image, 9, 10));
    QVERIFY(!painted(image, 227, 10));
    QCOMPARE(image.pixelColor(226, 10), QColor(Qt::blue));
}

void BorderPaintingTest::doubleLines_data()
{
    QTest::addColumn<int>("width");
    // One character per pixel of thickness, from the outer edge inwards: x is painted and a dot is
    // not.
    QTest::addColumn<QString>("profile");
    // Two pixels leave no room for a gap between two lines, so the border comes out solid.
    QTest::newRow("2 is solid") << 2 << "xx";
    QTest::newRow("3") << 3 << "x.x";
    // Seven is not divisible by three. The lines get 2 pixels each and the gap takes the remaining
    // 3.
    QTest::newRow("7 as two 2-pixel lines") << 7 << "xx...xx";
    QTest::newRow("9") << 9 << "xxx...xxx";
}

void BorderPaintingTest::doubleLines()
{
    QFETCH(int, width);
    QFETCH(QString, profile);
    Style s;
    s.all(width, StyleBorderEdge::Double, Qt::red);
    const QImage image = paintBorder(s, QRect(10, 10, 100, 80));
    QString top, left, bottom, right;
    // Index 0 is the outermost pixel of each side. The far sides therefore count back from the
    // box's last row 89 and last column 109, and one profile fits all four sides.
    for (int i = 0; i < width; ++i) {
        top += painted(image, 60, 10 + i) ? 'x' : '.';
        left += painted(image, 10 + i, 50) ? 'x' : '.';
        bottom += painted(image, 60, 89 - i) ? 'x' : '.';
        right += painted(image, 109 - i, 50) ? 'x' : '.';
    }
    QCOMPARE(top, profile);
    QCOMPARE(left, profile);
    QCOMPARE(bottom, profile);
    QCOMPARE(right, profile);
    QVERIFY(!painted(image, 60, 10 + width));
}

void BorderPaintingTest::shadedColours_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("width");
    // Sampled at the middle of each side, across its thickness from the outside in.
    QTest::addColumn<QList<QColor>>("topLeft");
    QTest::addColumn<QList<QColor>>("bottomRight");
    // For a black border 0x60 is the darkened and 0x7f the lightened shade; for a white one 0xc0
    // is the lightened and 0x8d the darkened shade. The light shade of black is thus still darker
    // than the dark shade of white.
    const QColor grey60(0x60, 0x60, 0x60), grey7f(0x7f, 0x7f, 0x7f), greyC0(0xc0, 0xc0, 0xc0), grey8d(0x8d, 0x8d, 0x8d);
    // Inset darkens the top and left sides and lightens the other two, which makes the box look
    // sunk in.
    QTest::newRow("inset black") << int(StyleBorderEdge::Inset) << QColor(Qt::black) << 2
                                 << QList<QColor> {grey60, grey60} << QList<QColor> {grey7f, grey7f};
    // Outset swaps the roles of the sides: top and left get the light shade, bottom and right the
    // dark one.
    QTest::newRow("outset white") << int(StyleBorderEdge::Outset) << QColor(Qt::white) << 2
                                  << QList<QColor> {greyC0, greyC0} << QList<QColor> {grey8d, grey8d};
    QTest::newRow("outset without colour is white")
        << int(StyleBorderEdge::Outset) << QColor() << 1 << QList<QColor> {greyC0} << QList<QColor> {grey8d};
    // A groove is an inset border in its outer half and an outset one in its inner half, so at
    // width 4 the shades change after 2 pixels. The ridge row below has the halves the other way
    // round.
    QTest::newRow("groove black") << int(StyleBorderEdge::Groove) << QColor(Qt::black) << 4
                                  << QList<QColor> {grey60, grey60, grey7f, grey7f}
                                  << QList<QColor> {grey7f, grey7f, grey60, grey60};
    QTest::newRow("ridge black") << int(StyleBorderEdge::Ridge) << QColor(Qt::black) << 4
                                 << QList<QColor> {grey7f, grey7f, grey60, grey60}
                                 << QList<QColor> {grey60, grey60, grey7f, grey7f};
}

void BorderPaintingTest::shadedColours()
{
    QFETCH(int, style);
    QFETCH(QColor, colour);
    QFETCH(int, width);
    QFETCH(QList<QColor>, topLeft);
    QFETCH(QList<QColor>, bottomRight);
    Style s;
    s.all(width, style, colour);
    const QImage image = paintBorder(s, QRect(10, 10, 100, 80));
    // Both colour lists are indexed by the pixel's depth, so a row must supply exactly as many
    // entries as its width or more; fewer would read past the end of the list.
    for (int i = 0; i < width; ++i) {
        QCOMPARE(describe(image.pixelColor(60, 10 + i)), describe(topLeft[i]));
        QCOMPARE(describe(image.pixelColor(10 + i, 50)), describe(topLeft[i]));
        QCOMPARE(describe(image.pixelColor(60, 89 - i)), describe(bottomRight[i]));
        QCOMPARE(describe(image.pixelColor(109 - i, 50)), describe(bottomRight[i]));
    }
}

void BorderPaintingTest::adjust3DColour_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("darken");
    QTest::addColumn<QColor>("expected");
    // Taking a percentage off black would leave it black and the two shades could not be told
    // apart, so exact black has a fixed grey as its result. Exact white has one for lightening.
    QTest::newRow("black darkens to #606060") << QColor(0, 0, 0) << true << QColor(0x60, 0x60, 0x60);
    // The special case is exact: one step away from black the result drops from #606060 to plain
    // black.
    QTest::newRow("nearly black darkens to black") << QColor(1, 2, 3) << true << QColor(0, 0, 0);
    QTest::newRow("white lightens to #c0c0c0") << QColor(255, 255, 255) << false << QColor(0xc0, 0xc0, 0xc0);
    QTest::newRow("nearly white lightens to white") << QColor(254, 255, 255) << false << QColor(255, 255, 255);
    // Worked in whole numbers: 37% of 128 is 47, and 128 - 47 = 81.
    QTest::newRow("grey darkens by 37%") << QColor(128, 128, 128) << true << QColor(81, 81, 81);
    // Lightening moves a channel towards 255 by a share of the distance left: 59% of 127 is 74,
    // and 128 + 74 = 202.
    QTest::newRow("grey lightens by 59%") << QColor(128, 128, 128) << false << QColor(202, 202, 202);
    QTest::newRow("bright darkens by 45%") << QColor(250, 250, 250) << true << QColor(138, 138, 138);
    // The share depends on the colour: here 200 loses 66, which is 33%, while the greys above lose
    // 37% and 45%. Channels at 0 stay there.
    QTest::newRow("alpha survives") << QColor(200, 0, 0, 100) << true << QColor(134, 0, 0, 100);
}

void BorderPaintingTest::adjust3DColour()
{
    QFETCH(QColor, colour);
    QFETCH(bool, darken);
    QFETCH(QColor, expected);
    // The colour is changed in place, so the fetched copy holds the result afterwards.
    RenderObject::adjust3DColour(colour, darken);
    QCOMPARE(describe(colour), describe(expected));
}

// Four solid sides of different colours meet on the diagonals of the corner squares.
void BorderPaintingTest::mitredCorners()
{
    Style s;
    s.side(RenderStyle::TopSide, 10, StyleBorderEdge::Solid, Qt::red)
        .side(RenderStyle::LeftSide, 10, StyleBorderEdge::Solid, Qt::green)
        .side(RenderStyle::BottomSide, 10, StyleBorderEdge::Solid, Qt::blue)
        .side(RenderStyle::RightSide, 10, StyleBorderEdge::Solid, Qt::yellow);
    // The frame covers 10 to 69 in both directions, and each corner square is 10 x 10 pixels.
    const QImage image = paintBorder(s, QRect(10, 10, 60, 60));
    struct Probe {
        int x, y;
        QColor colour;
    };
    // In a corner square the nearer outer edge decides the colour. (17, 12) lies 7 pixels from the
    // left edge and 2 from the top, so it belongs to the top side; (12, 17) is its mirror image.
    // The probes keep off the diagonal itself, where antialiasing may mix two colours.
    const Probe probes[] = {
        {17, 12, Qt::red},
        {12, 17, Qt::green},
        {62, 12, Qt::red},
        {67, 17, Qt::yellow},
        {12, 62, Qt::green},
        {17, 67, Qt::blue},
        {67, 62, Qt::yellow},
        {62, 67, Qt::blue},
        {40, 15, Qt::red},
        {40, 65, Qt::blue},
    };
    for (const Probe& probe : probes)
        QVERIFY2(image.pixelColor(probe.x, probe.y) == probe.colour,
            qPrintable(QStringLiteral("(%1, %2) is %3")
                           .arg(probe.x)
                           .arg(probe.y)
                           .arg(describe(image.pixelColor(probe.x, probe.y)))));
    QCOMPARE(qAlpha(image.pixel(40, 40)), 0);
}

// With one colour the strips run over the corners: no pixel of the frame is left out.
void BorderPaintingTest::equalColoursCloseTheFrame()
{
    // Outset is included because its sides get two different shades from one given colour, and the
    // frame still has to close where they meet.
    for (int style : {int(StyleBorderEdge::Solid), int(StyleBorderEdge::Outset)}) {
        Style s;
        s.all(7, style, Qt::darkCyan);
        const QImage image = paintBorder(s, QRect(10, 10, 60, 50));
        for (int y = 10; y < 60; ++y) {
            for (int x = 10; x < 70; ++x) {
                // The box covers columns 10 to 69 and rows 10 to 59. With a 7-pixel frame the
                // inside starts at 17 and ends before 70 - 7 = 63 and 60 - 7 = 53.
                const bool frame = x < 17 || x >= 63 || y < 17 || y >= 53;
                QVERIFY2(painted(image, x, y) == frame, qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
            }
        }
    }
}

void BorderPaintingTest::splitInlineOmitsSides()
{
    Style s;
    s.all(3, StyleBorderEdge::Solid, Qt::red);
    // Stands for the first piece of an inline box broken over several lines: it has the left side,
    // and the right one belongs to a later piece.
    const QImage first = paintBorder(s, QRect(10, 10, 60, 30), true, false);
    QVERIFY(painted(first, 11, 25));
    QVERIFY(!painted(first, 68, 25));
    // The top strip still runs to the right edge of the box, although the side it would meet there
    // is left out.
    QVERIFY(painted(first, 68, 11));
    const QImage second = paintBorder(s, QRect(10, 10, 60, 30), false, true);
    QVERIFY(!painted(second, 11, 25));
    QVERIFY(painted(second, 68, 25));
}

void BorderPaintingTest::dashOffsetAlongStrips_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<bool>("clipAway");
    QTest::addColumn<qreal>("offsetIn");
    QTest::addColumn<qreal>("offsetOut");
    // The strip is 100 pixels long, and the offset grows by that length as it is: 5 becomes 105
    // and is not reduced to the period.
    QTest::newRow("dashed adds its length") << int(StyleBorderEdge::Dashed) << false << 5.0 << 105.0;
    QTest::newRow("dotted adds its length") << int(StyleBorderEdge::Dotted) << false << 0.0 << 100.0;
    // The length is added even when nothing is drawn. Otherwise a partial repaint would shift the
    // dashes of the sides that follow.
    QTest::newRow("clipped away still adds it") << int(StyleBorderEdge::Dashed) << true << 2.0 << 102.0;
    QTest::newRow("solid restarts the phase") << int(StyleBorderEdge::Solid) << false << 7.0 << 0.0;
}

void BorderPaintingTest::dashOffsetAlongStrips()
{
    QFETCH(int, style);
    QFETCH(bool, clipAway);
    QFETCH(qreal, offsetIn);
    QFETCH(qreal, offsetOut);
    QImage image = canvas();
    QPainter painter(&image);
    // The clip lies below and to the left of the strip and does not touch it.
    if (clipAway)
        painter.setClipRect(QRect(0, 100, 10, 10));
    qreal offset = offsetIn;
    RenderObject::drawBorderSide(
        &painter, 10, 10, 110, 12, RenderObject::BorderBottom, Qt::black, Qt::black, style, 0, 0, false, &offset);
    // Ends painting before the image is read.
    painter.end();
    QCOMPARE(offset, offsetOut);
    // In the unclipped rows the strip's first pixel is painted: the dashed row starts 5 pixels in,
    // still inside its 6-pixel dash.
    QCOMPARE(painted(image, 10, 10), !clipAway);

    // The phase moves the pattern: a dashed bottom strip starts offset pixels into its period.
    if (style == StyleBorderEdge::Dashed && !clipAway) {
        bool startsOn = false;
        const QList<int> pattern = runs(image, QPoint(10, 10), QPoint(1, 0), 100, startsOn);
        QVERIFY(startsOn);
        // At thickness 2 a dash is 6 pixels long, so an offset of 5 leaves 1 pixel of it at the
        // left end. This holds for offsets below 6; from there on the strip would start in the
        // gap.
        QCOMPARE(pattern.first(), 6 - int(offsetIn));
    }
}

void BorderPaintingTest::resolvesRadii_data()
{
    QTest::addColumn<Length>("horizontal");
    QTest::addColumn<Length>("vertical");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QSize>("expected");
    QTest::newRow("50% of 100 x 40") << Length(50 * 128, orvel::Percent) << Length(50 * 128, orvel::Percent)
                                     << QSize(100, 40) << QSize(50, 20);
    // 60% asks for 60 x 24. Two such radii need 120 of the 100 pixels of width, so both directions
    // shrink by 100 / 120, which gives 50 x 20.
    QTest::newRow("60% scaled to fit") << Length(60 * 128, orvel::Percent) << Length(60 * 128, orvel::Percent)
                                       << QSize(100, 40) << QSize(50, 20);
    QTest::newRow("fixed that fits") << Length(10, orvel::Fixed) << Length(20, orvel::Fixed) << QSize(100, 100)
                                     << QSize(10, 20);
    // 80 + 80 exceeds 100, so the factor is 100 / 160 = 0.625. It applies to the vertical radius
    // too, although that one would fit: 30 * 0.625 = 18.75, rounded to 19.
    QTest::newRow("fixed too large") << Length(80, orvel::Fixed) << Length(30, orvel::Fixed) << QSize(100, 100)
                                     << QSize(50, 19);
    // The height sets the factor here: 60 / 80 = 0.75 turns 10 x 40 into 7.5 x 30, rounded to 8 x
    // 30.
    QTest::newRow("vertical decides") << Length(10, orvel::Fixed) << Length(40, orvel::Fixed) << QSize(100, 60)
                                      << QSize(8, 30);
}

void BorderPaintingTest::resolvesRadii()
{
    QFETCH(Length, horizontal);
    QFETCH(Length, vertical);
    QFETCH(QSize, box);
    QFETCH(QSize, expected);
    Style s;
    QSize tl, tr, bl, br;
    // Without radii the function reports false, and the four sizes are not looked at.
    QVERIFY(!RenderObject::resolveBorderRadii(s, tl, tr, bl, br, box.width(), box.height()));
    s.radius(horizontal, vertical);
    QVERIFY(RenderObject::resolveBorderRadii(s, tl, tr, bl, br, box.width(), box.height()));
    QCOMPARE(tl, expected);
    QCOMPARE(tr, expected);
    QCOMPARE(bl, expected);
    QCOMPARE(br, expected);
}

void BorderPaintingTest::solidRoundedCorner_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("filledToCentre");
    QTest::newRow("2-pixel ring") << 2 << false;
    QTest::newRow("10 fills the quarter") << 10 << true;
    // The sign is a code for the style: a negative width means a double border of that thickness,
    // and the test takes the absolute value before use.
    QTest::newRow("double 2 is one ring") << -2 << false;
}

void BorderPaintingTest::solidRoundedCorner()
{
    QFETCH(int, width);
    QFETCH(bool, filledToCentre);
    const bool isDouble = width < 0;
    width = std::abs(width);
    Style s;
    s.all(width, isDouble ? StyleBorderEdge::Double : StyleBorderEdge::Solid, Qt::red)
        .radius(Length(10, orvel::Fixed), Length(10, orvel::Fixed));
    const QImage image = paintBorder(s, QRect(10, 10, 100, 80));
    // The top-left corner's centre is (20, 20); pixels on its diagonal, by their centre's distance.
    QVERIFY(!painted(image, 11, 11)); // 12.0: outside the radius
    QVERIFY(painted(image, 13, 13)); // 9.2: in the band
    // A width of 10 equals the radius, so the inner edge shrinks to the centre and the two inner
    // probes are painted. With width 2 the band covers only distances 8 to 10.
    QCOMPARE(painted(image, 15, 15), filledToCentre); // 6.4
    QCOMPARE(painted(image, 18, 18), filledToCentre); // 2.1
    // The straight sides join the arc without a gap.
    QVERIFY(painted(image, 20, 10 + width / 2));
    QVERIFY(painted(image, 10 + width / 2, 20));
    QVERIFY(!painted(image, 60, 10 + width));
}

// Inset corners are dark towards the upper left and light towards the lower right, like the
// straight sides they join.
void BorderPaintingTest::shadedRoundedCorner()
{
    Style s;
    s.all(6, StyleBorderEdge::Inset, Qt::black).radius(Length(20, orvel::Fixed), Length(20, orvel::Fixed));
    const QImage image = paintBorder(s, QRect(10, 10, 100, 80));
    // The square root of one half is the sine and cosine of 45 degrees. The band reaches from 14
    // to 20 from the corner's centre, so its middle is at 17, or 12 pixels along each axis; the
    // first probe is (18, 18).
    const qreal c = std::sqrt(0.5);
    // Mid-band at 135 degrees of the top-left corner and at 315 degrees of the bottom-right one.
    const QColor upperLeft = image.pixelColor(qRound(30 - 17 * c), qRound(30 - 17 * c));
    const QColor lowerRight = image.pixelColor(qRound(90 + 17 * c), qRound(70 + 17 * c));
    QVERIFY2(near(upperLeft, QColor(0x60, 0x60, 0x60), 8), qPrintable(describe(upperLeft)));
    QVERIFY2(near(lowerRight, QColor(0x7f, 0x7f, 0x7f), 8), qPrintable(describe(lowerRight)));
    // Along the diagonal of the top-right corner the colour passes between the two.
    const QColor upperRight = image.pixelColor(qRound(90 + 17 * c), qRound(30 - 17 * c));
    // The margin of 4 on both ends keeps either plain shade from passing, so the red channel must
    // lie between 101 and 122.
    QVERIFY2(upperRight.red() > 0x60 + 4 && upperRight.red() < 0x7f - 4, qPrintable(describe(upperRight)));
}

// Two solid sides of different colours share their rounded corner: it is painted once, turning
// from one side's colour into the other's.
void BorderPaintingTest::gradientCornerSweepsBetweenColours()
{
    // The order matters: all() makes the four sides red first, and side() then replaces the left
    // one.
    Style s;
    s.all(8, StyleBorderEdge::Solid, Qt::red)
        .side(RenderStyle::LeftSide, 8, StyleBorderEdge::Solid, Qt::blue)
        .radius(Length(30, orvel::Fixed), Length(30, orvel::Fixed));
    const QImage image = paintBorder(s, QRect(10, 10, 150, 100));
    // The top-left corner's centre is (40, 40); sample the middle of the band.
    auto at = [&](qreal degrees) {
        // Angles run counter-clockwise from the right, and the sine is subtracted because image
        // rows grow downwards: 90 degrees is the top and 180 the left. The radius 26 is the middle
        // of the band from 22 to 30.
        const qreal radians = degrees * M_PI / 180;
        return image.pixelColor(qFloor(40 + 26 * std::cos(radians)), qFloor(40 - 26 * std::sin(radians)));
    };
    const QColor nearTop = at(95);
    const QColor middle = at(135);
    const QColor nearLeft = at(175);
    QVERIFY2(nearTop.red() > 200 && nearTop.blue() < 55, qPrintable(describe(nearTop)));
    QVERIFY2(nearLeft.blue() > 200 && nearLeft.red() < 55, qPrintable(describe(nearLeft)));
    QVERIFY2(middle.red() > 80 && middle.blue() > 80, qPrintable(describe(middle)));
    // Full opacity in the middle shows that no see-through seam is left where the two sides meet.
    QCOMPARE(middle.alpha(), 255);
    // A corner of one colour stays plain.
    const QColor topRight = image.pixelColor(qFloor(130 + 26 * std::sqrt(0.5)), qFloor(40 - 26 * std::sqrt(0.5)));
    QCOMPARE(describe(topRight), describe(QColor(Qt::red)));
}

// A 50% radius on a huge box: the corner's images cover only the visible part, so this neither
// allocates gigabytes nor loses the shading.
void BorderPaintingTest::hugeShadedCornerBuildsOnlyWhatIsSeen_data()
{
    QTest::addColumn<bool>("clip");
    QTest::newRow("device bounds") << false;
    QTest::newRow("clip") << true;
}

void BorderPaintingTest::hugeShadedCornerBuildsOnlyWhatIsSeen()
{
    QFETCH(bool, clip);
    Style s;
    s.all(10, StyleBorderEdge::Inset, Qt::black)
        .radius(Length(50 * 128, orvel::Percent), Length(50 * 128, orvel::Percent));
    QImage image = canvas(200, 200);
    QPainter painter(&image);
    // The clip covers 50 to 149, which contains the three probes, so both rows expect the same
    // pixels.
    if (clip)
        painter.setClipRect(QRect(50, 50, 100, 100));
    // Puts the 135-degree point of the top-left corner's outer edge at (100, 100).
    const int r = 50000;
    // With r = 50000 the shift is 14645, which puts the box's origin at -14545. The corner's outer
    // edge then passes through about (99.7, 99.7), and at this size it is nearly a straight
    // 45-degree line within the image.
    const int shift = qRound(r - r * std::sqrt(0.5));
    RenderObject::paintBorder(&painter, 100 - shift, 100 - shift, 2 * r, 2 * r, s);
    painter.end();
    QVERIFY(!painted(image, 96, 96));
    QVERIFY2(near(image.pixelColor(104, 104), QColor(0x60, 0x60, 0x60), 8),
        qPrintable(describe(image.pixelColor(104, 104))));
    // Pixel 112 lies about 18 from the outer edge along the diagonal, well inside the 10-pixel
    // band's inner edge, while 104 lies about 7 from it, in the band.
    QVERIFY(!painted(image, 112, 112));
}

// With a rounded corner the phase of a 1-pixel dashed border carries from the top side through the
// corner into the left side; without one it restarts at the corner.
void BorderPaintingTest::dashPhaseRunsThroughACorner()
{
    const int width = 100;
    const int height = 80;
    const int radius = 10;
    Style s;
    s.all(1, StyleBorderEdge::Dashed, Qt::black).radius(Length(radius, orvel::Fixed), Length(radius, orvel::Fixed));
    const QImage image = paintBorder(s, QRect(10, 10, width, height));

    // The top side paints the whole (shared) top-right arc, its strip, then the top-left arc.
    auto throughArc = [&](qreal& phase, const QRectF& rect, qreal start) {
        DashedArcBuilder arc;
        arc.outerRect = rect;
        arc.startAngle = start;
        arc.spanAngle = 90;
        arc.horizontalThickness = arc.verticalThickness = 1;
        // The incoming phase is copied before buildPath() writes the outgoing one into the same
        // variable.
        arc.dashOffsetIn = phase;
        arc.dashLength = arc.gapLength = 3;
        arc.buildPath(&phase);
    };
    qreal phase = 0;
    throughArc(phase, QRectF(10 + width - 2 * radius, 10, 2 * radius, 2 * radius), 0);
    // The straight strip between the arcs is 100 - 2 * 10 = 80 pixels long. The total comes to
    // about 15.7 + 80 + 15.7 = 111.4, or 3.4 into a 6-pixel period, so the left side starts in a
    // gap.
    phase += width - 2 * radius;
    throughArc(phase, QRectF(10, 10, 2 * radius, 2 * radius), 90);
    const int d = qRound(phase);

    QString expected, actual;
    for (int y = 10 + radius; y < 10 + height - radius; ++y) {
        const int along = y - (10 + radius);
        // The remainder is taken twice because % keeps the sign of a negative left operand.
        // Positions 0 to 2 of the period are dash, 3 to 5 are gap.
        expected += ((along + d) % 6 + 6) % 6 < 3 ? 'x' : '.';
        actual += painted(image, 10, y) ? 'x' : '.';
    }
    QCOMPARE(actual, expected);
    // If the expected pattern started with a full dash, a border that restarts its phase at the
    // corner would pass as well. This line stops the test if changed sizes ever lead there.
    QVERIFY2(expected.left(6) != QStringLiteral("xxx..."), "the test needs a phase that differs from a restart");

    Style square;
    square.all(1, StyleBorderEdge::Dashed, Qt::black);
    const QImage restarted = paintBorder(square, QRect(10, 10, width, height));
    bool startsOn = false;
    const QList<int> left = runs(restarted, QPoint(10, 10), QPoint(0, 1), height, startsOn);
    QVERIFY(startsOn);
    QCOMPARE(left.first(), 3);
}

void BorderPaintingTest::dashedArcCarriesThePhase_data()
{
    QTest::addColumn<qreal>("offsetIn");
    QTest::newRow("0") << 0.0;
    QTest::newRow("2") << 2.0;
    QTest::newRow("4.5") << 4.5;
    QTest::newRow("negative") << -1.0;
}

// Along a band of even thickness the dashes keep their length, so the phase leaving the arc is the
// incoming phase plus the arc's length, taken over the period.
void BorderPaintingTest::dashedArcCarriesThePhase()
{
    QFETCH(qreal, offsetIn);
    DashedArcBuilder builder;
    builder.outerRect = QRectF(0, 0, 40, 40);
    builder.startAngle = 90;
    builder.spanAngle = 90;
    builder.horizontalThickness = builder.verticalThickness = 1;
    builder.dashOffsetIn = offsetIn;
    builder.dashLength = builder.gapLength = 3;
    qreal out = 0;
    const QPainterPath path = builder.buildPath(&out);
    QVERIFY(!path.isEmpty());
    // The arc starts at 90 degrees and spans 90 more, so it must stay in the top-left quarter, 0
    // to 20, with 1 pixel to spare.
    QVERIFY(QRectF(0, 0, 21, 21).contains(path.boundingRect()));

    const qreal length = M_PI * 20 / 2;
    // fmod keeps the sign of its first operand, so 6 is added and the remainder taken again. For
    // an offset of 2 the sum is 33.4 and the phase about 3.4. The length is measured on the outer
    // edge, with radius 20.
    const qreal expected = std::fmod(std::fmod(offsetIn + length, 6) + 6, 6);
    const qreal actual = std::fmod(std::fmod(out, 6) + 6, 6);
    QVERIFY2(std::abs(actual - expected) < 0.3, qPrintable(QStringLiteral("%1 vs %2").arg(actual).arg(expected)));
}

void BorderPaintingTest::degenerateArcsAreEmpty()
{
    DashedArcBuilder builder;
    QVERIFY(builder.buildPath().isEmpty());
    builder.outerRect = QRectF(0, 0, 10, 10);
    builder.spanAngle = 90;
    // A thickness of 5 uses up the whole horizontal radius of the 10-pixel ellipse, so no inner
    // edge is left in that direction, although the vertical thickness would fit.
    builder.horizontalThickness = 5;
    builder.verticalThickness = 1;
    builder.dashLength = builder.gapLength = 1;
    QVERIFY(builder.buildPath().isEmpty());

    // A corner arc with thickness 0 draws nothing and does not hang.
    QImage image = canvas(40, 40);
    QPainter painter(&image);
    qreal offset = 3;
    // Dots are as long as the line is wide, so thickness 0 means a period of 0, with which
    // stepping along the arc would make no progress.
    RenderObject::paintCornerArc(
        &painter, 20, 20, QSizeF(10, 10), 90, 90, QBrush(Qt::black), 0, 0, Qt::black, StyleBorderEdge::Dotted, &offset);
    // Here the thickness is fine but the corner has no horizontal radius.
    RenderObject::paintCornerArc(
        &painter, 20, 20, QSizeF(0, 10), 90, 90, QBrush(Qt::black), 2, 2, Qt::black, StyleBorderEdge::Solid);
    painter.end();
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            QCOMPARE(qAlpha(image.pixel(x, y)), 0);
}

void BorderPaintingTest::curveMeasurements()
{
    // Evenly spaced points on a line make the parameter proportional to the length, so the
    // expected values can be read off directly: 15 of 30 is 0.5.
    const CubicCurve line(QPointF(0, 0), QPointF(10, 0), QPointF(20, 0), QPointF(30, 0));
    QCOMPARE(line.arcLength(), 30.0);
    QVERIFY(std::abs(line.paramAtLength(15) - 0.5) < 0.01);
    // Lengths outside the curve are clamped to its two ends and not extrapolated.
    QCOMPARE(line.paramAtLength(-1), 0.0);
    QCOMPARE(line.paramAtLength(31), 1.0);
    QVERIFY(std::abs(line.paramAtLine(QLineF(15, -5, 15, 5)) - 0.5) < 0.01);
    // A line beyond the curve's end yields the end parameter.
    QCOMPARE(line.paramAtLine(QLineF(40, -5, 40, 5)), 1.0);
    QCOMPARE(line.slopeAt(0.5), 0.0);

    const CubicCurve curve(QPointF(0, 0), QPointF(5, 20), QPointF(25, 20), QPointF(30, 0));
    const auto halves = curve.splitAt(0.3);
    QCOMPARE(halves.first.p3, curve.pointAt(0.3));
    QCOMPARE(halves.second.p0, curve.pointAt(0.3));
    // Arc lengths are approximations, so the two halves match the whole within a tolerance only.
    QVERIFY(std::abs(halves.first.arcLength() + halves.second.arcLength() - curve.arcLength()) < 0.05);
    const CubicCurve piece = curve.segment(0.2, 0.6);
    QVERIFY(QLineF(piece.p0, curve.pointAt(0.2)).length() < 1e-9);
    QVERIFY(QLineF(piece.p3, curve.pointAt(0.6)).length() < 1e-9);
    // Swapping the limits gives the same piece in the opposite direction, starting at the later
    // point.
    const CubicCurve back = curve.segment(0.6, 0.2);
    QVERIFY(QLineF(back.p0, curve.pointAt(0.6)).length() < 1e-9);
    // The derivative of a cubic curve is a quadratic one, hence three control points, the first of
    // which is the derivative at 0.
    const QPolygonF derivative = curve.derivativeCurve();
    QCOMPARE(derivative.size(), 3);
    QCOMPARE(curve.derivativeAt(0), derivative[0]);

    CubicCurve quarter;
    QVERIFY(orvel::arcCurve(QRectF(0, 0, 200, 200), 0, 90, quarter));
    QVERIFY(std::abs(quarter.arcLength() - M_PI * 50) < 0.1);
    // A round trip: the parameter for half the quarter's length must cut off a part that measures
    // that half, about 78.5 of 157.1.
    const qreal t = quarter.paramAtLength(M_PI * 25);
    QVERIFY(std::abs(quarter.leftPart(t).arcLength() - M_PI * 25) <= 0.1);
}

void BorderPaintingTest::outlines()
{
    Style s;
    s->setOutlineStyle(StyleBorderEdge::Solid);
    s->setOutlineWidth(2);
    s->setOutlineColor(Qt::red);
    s->setOutlineOffset(3);
    QImage image = canvas(100, 100);
    {
        // The painter lives in its own block so that it is finished before the pixels are read and
        // the image is filled again.
        QPainter painter(&image);
        RenderObject::paintOutline(&painter, 20, 20, 40, 40, s);
    }
    // Box 20..59; offset 3 leaves 17..19 clear, the outline covers 15..16.
    QCOMPARE(image.pixelColor(16, 40), QColor(Qt::red));
    QCOMPARE(image.pixelColor(16, 15), QColor(Qt::red));
    // On the far side the box ends at 59, columns 60 to 62 stay clear and the outline covers 63 to
    // 64.
    QCOMPARE(image.pixelColor(63, 64), QColor(Qt::red));
    QVERIFY(!painted(image, 17, 40));
    QVERIFY(!painted(image, 14, 40));

    // Without a colour the outline inverts what is below it.
    s->setOutlineColor(QColor());
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        // Makes rows 0 to 15 black, so the outline's top edge, rows 15 and 16, lies half on black
        // and half on white. Inversion must turn row 15 white and row 16 black.
        painter.fillRect(0, 0, 100, 16, Qt::black);
        RenderObject::paintOutline(&painter, 20, 20, 40, 40, s);
    }
    QCOMPARE(image.pixel(30, 16), qRgb(0, 0, 0));
    QCOMPARE(image.pixel(30, 15), qRgb(255, 255, 255));
    QCOMPARE(image.pixel(30, 30), qRgb(255, 255, 255));

    s->setOutlineStyle(StyleBorderEdge::Hidden);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        RenderObject::paintOutline(&painter, 20, 20, 40, 40, s);
    }
    QVERIFY(!painted(image, 16, 40));
}

void BorderPaintingTest::tileCacheIsBounded()
{
    QImage image = canvas(100, 20);
    QPainter painter(&image);
    // Forty different colours ask for forty different tiles. Two-pixel dots have a period of 4,
    // short enough for the cache.
    for (int i = 0; i < 40; ++i)
        RenderObject::drawBorderSide(&painter, 0, 0, 100, 2, RenderObject::BorderTop, QColor(i, 0, 0), Qt::black,
            StyleBorderEdge::Dotted, 0, 0, false);
    // The equality also needs the limit to be no larger than the 40 tiles asked for above; raising
    // it beyond that means raising the loop count.
    QCOMPARE(orvel::borderTileCacheSize(), orvel::borderTileCacheLimit);
    RenderObject::cleanup();
    QCOMPARE(orvel::borderTileCacheSize(), 0);
    // Painting after the release builds the cache again.
    RenderObject::drawBorderSide(
        &painter, 0, 0, 100, 2, RenderObject::BorderTop, Qt::blue, Qt::black, StyleBorderEdge::Dashed, 0, 0, false);
    // One strip adds one tile to the emptied cache.
    QCOMPARE(orvel::borderTileCacheSize(), 1);
    painter.end();
    QCOMPARE(image.pixelColor(99, 0), QColor(Qt::blue));
}

// The class is declared in a source file, so the moc output is included after it; without that the
// Q_OBJECT members would have no definition.
QTEST_MAIN(BorderPaintingTest)
#include "tst_border_painting.moc"
