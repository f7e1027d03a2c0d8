/*
 * Checks how SVG text is drawn, by painting small documents onto a recording paint device and
 * comparing the text calls that arrive there. Markup goes into a page, paintRuns lays it out and
 * paints the root layer, and the recorder's engine stores each text call with the pen and
 * transform then in force. Painted results are compared either as strings of text, position and
 * colour, or by mapping a run's position through its transform. The later tests skip painting and
 * ask the text box itself for the closest character, hits and selection rectangles. Expected
 * numbers follow from the fixed metrics of the test font.
 */
#include "svg_text_fixture.h"

#include "core/local_name_ids.h"
#include "rendering/render_canvas.h"
#include "rendering/render_layer.h"
#include "rendering/render_object.h"
#include "svg/svg_paint_server.h"

#include <QPaintEngine>
#include <QPainter>
#include <QtTest>

// Qt Test stores table values in QVariant, so the PixelRect column in selectionBounds_data needs
// this declaration. It has to stand at global scope and ahead of the templates that use the type.
Q_DECLARE_METATYPE(Virel::PixelRect)

using namespace Virel;

// The test font at 20 px: every glyph 20 wide, ascent 16, descent 4.

namespace {

// One call of the painter's text drawing.
struct Run {
    QString text;
    // In the coordinates given to the painter, before the world matrix. Only transform.map(at)
    // tells where the run lands on the device.
    QPointF at;
    QColor pen;
    QTransform transform;
};

// A paint device that records the text runs drawn on it, with the pen and the world matrix of each.
class RunRecorder : public QPaintDevice {
public:
    RunRecorder()
        : m_engine(this)
    {
    }
    ~RunRecorder() override = default;

    // The base class wants a mutable engine from a const method, hence the cast. The engine is a
    // member, so it lives exactly as long as the device.
    QPaintEngine* paintEngine() const override { return const_cast<Engine*>(&m_engine); }
    QList<Run> runs;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        // QPainter asks for these values when it starts on the device. The 400 by 400 size matches
        // the rectangle that paintRuns paints.
        switch (metric) {
        case PdmWidth:
        case PdmHeight:
            return 400;
        case PdmWidthMM:
        case PdmHeightMM:
            return 100;
        case PdmDepth:
            return 32;
        case PdmNumColors:
            return INT_MAX;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        // Qt expects this metric as a fixed-point integer, the ratio multiplied by
        // devicePixelRatioFScale().
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        }
        return 0;
    }

private:
    class Engine : public QPaintEngine {
    public:
        // Claiming every feature makes QPainter hand over pen and transform as state instead of
        // emulating them, which the recorded matrices depend on.
        explicit Engine(RunRecorder* device)
            : QPaintEngine(QPaintEngine::AllFeatures)
            , m_device(device)
        {
        }
        // A false result would leave the painter inactive and nothing would be recorded.
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        void updateState(const QPaintEngineState& state) override
        {
            // Only the parts flagged dirty are taken, and the members keep the last value of the
            // others. A run drawn after a change of pen alone thus still gets the earlier matrix.
            if (state.state() & DirtyPen)
                m_pen = state.pen();
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        // Pure virtual in QPaintEngine, so it must be defined. Pixmaps are dropped because the
        // tests look at text only.
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override { }
        void drawTextItem(const QPointF& p, const QTextItem& item) override
        {
            m_device->runs.append({item.text(), p, m_pen.color(), m_transform});
        }
        Type type() const override { return User; }

    private:
        // Not owned: it points back at the device that holds this engine.
        RunRecorder* m_device;
        QPen m_pen;
        QTransform m_transform;
    };

    Engine m_engine;
};

// Paints the whole document through its root layer, every phase, as the render tool does.
QList<Run> paintRuns(SVGPage& page)
{
    // Layout comes first, since the root and its layer are fetched from its result. Without a
    // canvas or layer the list stays empty.
    page.layOut();
    RunRecorder recorder;
    orvel::RenderCanvas* canvas = page.root();
    if (canvas && canvas->ownLayer()) {
        // The painter's scope ends before the runs are returned, so painting is finished while the
        // recorder still exists.
        QPainter painter(&recorder);
        canvas->ownLayer()->paint(&painter, QRect(0, 0, 400, 400), false);
    }
    return recorder.runs;
}

// Writes a run as "ab@10,40 #000000". The transform is left out, so tests that depend on rotation,
// translation or scaling must look at the run itself.
QStringList describe(const QList<Run>& runs)
{
    QStringList out;
    for (const Run& run : runs)
        out << QStringLiteral("%1@%2,%3 %4").arg(run.text).arg(run.at.x()).arg(run.at.y()).arg(run.pen.name());
    return out;
}

QString text(const QString& attributes, const QString& content)
{
    // Both strings are put in by one arg call, so a percent sign within the attributes is not
    // taken for a placeholder.
    return QStringLiteral("<text id='t' style='font-size: 20px' %1>%2</text>").arg(attributes, content);
}

SVGInlineTextBox* firstBox(const SVGTextPage& page)
{
    // value(0) gives null when the line has no boxes, which is why callers verify the pointer
    // before use.
    return svgTextBoxesOf(svgLineOf(page.byId(QStringLiteral("t")))).value(0);
}

} // namespace

// Qt Test runs each slot as a test and calls the slot of the same name ending in _data first to
// fill its table. QFETCH and QTEST find columns by name, so a column's name and type must agree
// with the test that reads it.
class SVGTextPaintTest : public QObject {
    Q_OBJECT
private slots:
    void runs_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("expected");
        // "ab" takes 2 x 20 from x 10, so the tspan's box starts at 50.
        QTest::newRow("one run per box") << text("x='10' y='40'", "ab<tspan>cd</tspan>")
                                         << QStringList {"ab@10,40 #000000", "cd@50,40 #000000"};
        QTest::newRow("one run per character with an x list") << text(
            "x='10 40 70' y='40'", "abc") << QStringList {"a@10,40 #000000", "b@40,40 #000000", "c@70,40 #000000"};
        // b would follow a at 30 and is moved by 5 to 35. c has no shift of its own, so it stays
        // in b's run.
        QTest::newRow("dx breaks the run")
            << text("x='10' y='40' dx='0 5'", "abc") << QStringList {"a@10,40 #000000", "bc@35,40 #000000"};
        QTest::newRow("stroke only: drawn once, with the stroke pen")
            << text("x='10' y='40' fill='none' stroke='#ff0000'", "ab") << QStringList {"ab@10,40 #ff0000"};
        QTest::newRow("fill and stroke: drawn twice, the fill first")
            << text("x='10' y='40' fill='#0000ff' stroke='#ff0000'", "ab")
            << QStringList {"ab@10,40 #0000ff", "ab@10,40 #ff0000"};
        QTest::newRow("a tspan with its own fill") << text("x='10' y='40' fill='#0000ff'",
            "a<tspan fill='#00ff00'>b</tspan>") << QStringList {"a@10,40 #0000ff", "b@30,40 #00ff00"};
        QTest::newRow("neither fill nor stroke") << text("x='10' y='40' fill='none'", "ab") << QStringList {};
        // The path is 60 long and the glyph middles fall at 10, 30, 50 and 70. The last lies
        // beyond the end, so d is hidden. The recorded positions are those middles.
        QTest::newRow("hidden glyphs on a path are not drawn")
            << QStringLiteral("<defs><path id='p' d='M 0 50 L 60 50'/></defs><text id='t' style='font-size: 20px'>"
                              "<textPath xlink:href='#p'>abcd</textPath></text>")
            << QStringList {"a@10,50 #000000", "b@30,50 #000000", "c@50,50 #000000"};
    }
    void runs()
    {
        QFETCH(QString, markup);
        SVGTextPage page(markup, 800, true);
        QTEST(describe(paintRuns(page.page)), "expected");
    }

    // A rotated glyph is drawn at its placement under its rotation about that point.
    void glyphTransform()
    {
        SVGTextPage page(text("x='10' y='40' rotate='90'", "a"), 800, true);
        const QList<Run> runs = paintRuns(page.page);
        QCOMPARE(runs.size(), 1);
        const QPointF drawn = runs[0].transform.map(runs[0].at);
        QCOMPARE(drawn, QPointF(10, 40));
        // With y pointing down, a turn of 90 degrees sends a step of 10 to the right into a step
        // of 10 down, from (10, 40) to (10, 50).
        QCOMPARE(runs[0].transform.map(runs[0].at + QPointF(10, 0)), QPointF(10, 50));
    }

    // The text's own transform applies to its glyphs, once.
    void textTransform()
    {
        SVGTextPage page(text("x='10' y='40' transform='translate(50 5)'", "ab"), 800, true);
        const QList<Run> runs = paintRuns(page.page);
        QCOMPARE(runs.size(), 1);
        // 10 + 50 and 40 + 5. A translation applied twice would give (110, 50).
        QCOMPARE(runs[0].transform.map(runs[0].at), QPointF(60, 45));
    }

    // Far-off coordinates are drawn at a bounded place, never at a wrapped one.
    void farOffCoordinates_data()
    {
        QTest::addColumn<QString>("x");
        QTest::addColumn<qreal>("drawnAt");
        // The bound is 16777216 in either direction. The 40000 row lies beyond the signed 16-bit
        // range but within the bound, and must come through unchanged.
        QTest::newRow("1e30") << "1e30" << qreal(1 << 24);
        QTest::newRow("-1e30") << "-1e30" << -qreal(1 << 24);
        QTest::newRow("40000") << "40000" << qreal(40000);
    }
    void farOffCoordinates()
    {
        QFETCH(QString, x);
        SVGTextPage page(text(QStringLiteral("x='%1' y='40' letter-spacing='3'").arg(x), "ab"), 800, true);
        const QList<Run> runs = paintRuns(page.page);
        QVERIFY(!runs.isEmpty());
        QTEST(runs[0].at.x(), "drawnAt");
    }

    // "spacingAndGlyphs" draws the chunk scaled by its matrix about its first character.
    void chunkMatrix()
    {
        SVGTextPage page(text("x='10' y='40' textLength='100' lengthAdjust='spacingAndGlyphs'", "abcd"), 800, true);
        const QList<Run> runs = paintRuns(page.page);
        QCOMPARE(runs.size(), 1);
        QCOMPARE(runs[0].transform.map(runs[0].at), QPointF(10, 40));
        // The natural length is 4 x 20 = 80 and the wanted one 100, a scale of 1.25. The end 80
        // further on lands at 10 + 100 = 110. Scaling about the origin instead would move the
        // start to 12.5.
        QCOMPARE(runs[0].transform.map(runs[0].at + QPointF(80, 0)), QPointF(110, 40));
    }

    // A gradient without stops cannot be prepared: its fill is not drawn; the stroke still is.
    void fillServerThatFails()
    {
        TestSVGElement::install({DOM::SVG_LINEARGRADIENT});
        {
            // The inner block destroys the page, with its elements, before the install call that
            // follows it.
            SVGTextPage page(QStringLiteral("<defs><linearGradient id='empty'/></defs>")
                    + text("x='10' y='40' fill='url(#empty)' stroke='#ff0000'", "ab"),
                800, true);
            // Set before paintRuns, so that layout and painting already find the gradient, which
            // has no stops.
            page.page.testElement(QStringLiteral("empty"))->testResource = new SVGPaintServerLinearGradient;
            QCOMPARE(describe(paintRuns(page.page)), QStringList {"ab@10,40 #ff0000"});
        }
        TestSVGElement::install({DOM::SVG_LINEARGRADIENT}, false);
    }

    // Pixels: the glyphs land at their placements in the drawing.
    void pixels()
    {
        // a covers x 100 to 120 and b x 10 to 30, both y 24 to 44. The samples are the middle of
        // each glyph, the gap between them and a point below the descent.
        SVGTextPage page(text("x='100 10' y='40' fill='#0000ff'", "ab"), 800, true);
        const QImage image = page.page.paint(QSize(200, 100));
        QCOMPARE(pixelName(image, 110, 32), QStringLiteral("#0000ff"));
        QCOMPARE(pixelName(image, 20, 32), QStringLiteral("#0000ff"));
        QCOMPARE(pixelName(image, 60, 32), QStringLiteral("#ffffff"));
        QCOMPARE(pixelName(image, 110, 50), QStringLiteral("#ffffff"));
    }

    // Inline SVG on a line of an XML page: the block paints its lines in several phases, and the
    // text is drawn in one of them only.
    void inlineSvgInAnXmlPage()
    {
        SVGTextDoubles doubles(true);
        SVGPage page(QStringLiteral("<html xmlns='http://www.w3.org/1999/xhtml'><body style='margin: 0'>x "
                                    "<svg xmlns='http://www.w3.org/2000/svg' width='100' height='60'>"
                                    "<text id='t' x='10' y='40' style='font-size: 20px' fill='#0000ff'>ab</text>"
                                    "</svg></body></html>"),
            false);
        const QList<Run> runs = paintRuns(page);
        QStringList svgRuns;
        // The "x " in front of the drawing is recorded too, so only the svg's own runs are
        // counted. A second one would mean that the text was drawn in another phase as well.
        for (const Run& run : runs) {
            if (run.text == QLatin1String("ab"))
                svgRuns << run.text;
        }
        QCOMPARE(svgRuns.size(), 1);
    }

    void closestCharacter_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("offset");
        // "abc" at x 10, 30, 50 on the baseline 40: glyph centres at x 20, 40, 60 and y 34.
        QTest::newRow("on a") << 18 << 34 << 0;
        QTest::newRow("on c") << 61 << 30 << 2;
        // There is no limit on the distance: a point far outside still gets the nearest character.
        QTest::newRow("far right") << 300 << 34 << 2;
        QTest::newRow("a tie goes to the later character") << 30 << 34 << 1;
    }
    void closestCharacter()
    {
        QFETCH(int, x);
        QFETCH(int, y);
        SVGTextPage page(text("x='10' y='40'", "abc"), 800, true);
        SVGInlineTextBox* box = firstBox(page);
        QVERIFY(box);
        // Starts at a value no row expects, so an offset that was never written cannot pass for 0.
        int offset = -1;
        const SVGCharacterPlacement* p = box->closestCharacter(x, y, offset);
        QVERIFY(p);
        QTEST(offset, "offset");
        // The result must point into the line's own placements. The offset can index them directly
        // because this box is the first on the line.
        QCOMPARE(p, &svgLineOf(page.byId(QStringLiteral("t")))->placements()[offset]);
    }

    // Hidden glyphs are neither found nor make the selection rectangle bigger.
    void hiddenGlyphsAreSkipped()
    {
        SVGTextPage page(QStringLiteral("<defs><path id='p' d='M 0 50 L 60 50'/></defs><text id='t' style='font-size: "
                                        "20px'><textPath xlink:href='#p'>abcd</textPath></text>"),
            800, true);
        SVGInlineTextBox* box = firstBox(page);
        QVERIFY(box);
        int offset = -1;
        QVERIFY(box->closestCharacter(200, 44, offset));
        QCOMPARE(offset, 2);
        // The range includes the hidden d, yet the width is 3 x 20. The top is the baseline 50
        // less the ascent 16.
        QCOMPARE(box->selectionBounds(0, 0, 0, 4), PixelRect(0, 34, 60, 20));
    }

    void characterHitsPosition_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<bool>("hits");
        QTest::addColumn<int>("offset");
        // "abc" from x 10; a glyph hits from 20 above its baseline (40) down to it.
        QTest::newRow("left half of a") << "" << 12 << 30 << true << 0;
        QTest::newRow("left edge of a") << "" << 10 << 30 << true << 0;
        QTest::newRow("right half of a") << "" << 21 << 30 << true << 1;
        QTest::newRow("right half of c") << "" << 65 << 30 << true << 3;
        QTest::newRow("before the text") << "" << 5 << 30 << false << 0;
        QTest::newRow("past the text") << "" << 75 << 30 << false << 2;
        QTest::newRow("below the baseline") << "" << 12 << 41 << false << 0;
        QTest::newRow("above the glyph") << "" << 12 << 19 << false << 0;
        // Here the left edge is the end of the text, so the left half of the leftmost glyph gives
        // 3 and its right half 2.
        QTest::newRow("right to left, left half of the first glyph") << "direction: rtl" << 12 << 30 << true << 3;
        QTest::newRow("right to left, right half of the first glyph") << "direction: rtl" << 21 << 30 << true << 2;
    }
    void characterHitsPosition()
    {
        QFETCH(QString, style);
        QFETCH(int, x);
        QFETCH(int, y);
        SVGTextPage page(
            QStringLiteral("<text id='t' x='10' y='40' style='font-size: 20px; %1'>%2</text>")
                .arg(style, style.isEmpty() ? QStringLiteral("abc") : QStringLiteral("\u05d0\u05d1\u05d2")),
            800, true);
        SVGInlineTextBox* box = firstBox(page);
        QVERIFY(box);
        QCOMPARE(box->isRightToLeft(), !style.isEmpty());
        int offset = -1;
        QTEST(box->characterHitsPosition(x, y, offset), "hits");
        QTEST(offset, "offset");
    }

    void selectionBounds_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("end");
        QTest::addColumn<PixelRect>("rect");
        QTest::newRow("the whole box") << "x='10' y='40'" << 0 << 3 << PixelRect(10, 24, 60, 20);
        // A range that is not empty selects the full box, not just its characters.
        QTest::newRow("any range covers the box") << "x='10' y='40'" << 1 << 2 << PixelRect(10, 24, 60, 20);
        QTest::newRow("an empty range") << "x='10' y='40'" << 2 << 2 << PixelRect();
        // 120 over the natural 60 doubles the width. The height stays 20, as the chunk is
        // stretched along the line only.
        QTest::newRow("scaled with its chunk")
            << "x='10' y='40' textLength='120' lengthAdjust='spacingAndGlyphs'" << 0 << 3 << PixelRect(10, 24, 120, 20);
    }
    void selectionBounds()
    {
        QFETCH(QString, attributes);
        QFETCH(int, start);
        QFETCH(int, end);
        SVGTextPage page(text(attributes, "abc"), 800, true);
        SVGInlineTextBox* box = firstBox(page);
        QVERIFY(box);
        QTEST(box->selectionBounds(0, 0, start, end), "rect");
    }
};

// The Q_OBJECT class is defined in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(SVGTextPaintTest)
#include "tst_svg_text_paint.moc"
