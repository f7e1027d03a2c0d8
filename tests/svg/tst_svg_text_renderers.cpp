/*
 * Checks how a text element in an SVG page is rendered: its block style, place, single line, white
 * space, painting, rectangles and selection. A test builds an SVGTextPage from markup, looks up a
 * renderer by element id and asks it for geometry or paints it alone. Tests with a _data twin run
 * once for each row of that twin, and the column names must match those fetched. Boxes, lines and
 * renderers belong to the page, so pointers to them are good only while the page lives, and line
 * pointers only until the next layout.
 */
#include "svg_text_fixture.h"

#include "core/character_data_impl.h"
#include "rendering/render_layer.h"
#include "style/render_style.h"
#include "svg/render_svg_inline.h"
#include "svg/render_svg_inline_text.h"
#include "svg/render_svg_text.h"

#include <QtTest>

using namespace Virel;

namespace {

// The static_cast is reached only after the kind check, so a renderer of another kind gives null
// instead of a wrongly typed pointer.
RenderSVGText* textRenderer(const SVGTextPage& page, const QString& id)
{
    orvel::RenderObject* object = page.rendererById(id);
    return RenderSVGText::isSVGTextRenderer(object) ? static_cast<RenderSVGText*>(object) : nullptr;
}

int lineCount(const RenderSVGText* text)
{
    int count = 0;
    // Root line boxes of one block are chained through objectNextBox(), so the walk counts lines
    // and not the runs inside them. A text without lines gives 0.
    for (orvel::InlineRunBox* line = text->firstLineBox(); line; line = line->objectNextBox())
        ++count;
    return count;
}

} // namespace

class SVGTextRenderersTest : public QObject {
    Q_OBJECT
private slots:
    // Whatever its display, a text is a block; its own properties then start afresh.
    void styledInlineStaysBlock()
    {
        // The style mixes an inherited property with one that is not. The font size has to reach
        // the text's style, while the inline display and the margin must have no effect.
        SVGTextPage page(QStringLiteral("<text id='t' style='display: inline; font-size: 30px; "
                                        "margin-left: 7px'>a</text>"));
        RenderSVGText* text = textRenderer(page, QStringLiteral("t"));
        QVERIFY(text);
        QVERIFY(text->isBlockFlowObject());
        QVERIFY(!text->isInlineLevel());
        QCOMPARE(text->style()->display(), int(orvel::RenderStyle::Block));
        QCOMPARE(text->style()->fontData().pixelSize, qint16(30));
        // The 7px margin from the markup is dropped, although the 30px font size set beside it is
        // kept.
        QCOMPARE(text->marginLeft(), 0);
        QCOMPARE(
            QString::fromLatin1(text->firstChildRenderer()->debugClassName()), QStringLiteral("RenderSVGInlineText"));
    }

    // A text stays in its SVG parent: no float, no positioned box, no layer.
    void staysInItsParent_data()
    {
        QTest::addColumn<QString>("style");
        QTest::newRow("float") << "float: left";
        QTest::newRow("absolute") << "position: absolute; left: 50px";
        QTest::newRow("fixed") << "position: fixed";
        QTest::newRow("relative") << "position: relative; top: 9px";
        QTest::newRow("opacity") << "opacity: 0.5";
        QTest::newRow("overflow") << "overflow: hidden";
        QTest::newRow("inline and floating") << "display: inline; float: right";
    }
    void staysInItsParent()
    {
        QFETCH(QString, style);
        SVGTextPage page(QStringLiteral("<text id='t' style='%1'>a</text>").arg(style));
        RenderSVGText* text = textRenderer(page, QStringLiteral("t"));
        QVERIFY(text);
        // Comparing the pointers also rules out an anonymous box slipped in between the group and
        // the text, which a float or an inline display might otherwise bring about.
        QCOMPARE(text->parent(), page.rendererById(QStringLiteral("g")));
        QVERIFY(!text->isFloatOrOutOfFlow());
        QVERIFY(!text->ownLayer());
        QVERIFY(!text->clipsOverflow());
        QVERIFY(!text->style()->isPositioned());
    }

    void position_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("empty x, y 20") << "x='' y='20'" << QPoint(0, 20);
        // Only the first entry of each list places the text. 15.7 loses its fraction and becomes
        // 15, not 16, and 1in is 96 CSS pixels; the 30 and the 5 play no part here.
        QTest::newRow("first values, truncated") << "x='15.7 30' y='1in 5'" << QPoint(15, 96);
        QTest::newRow("no lists") << "" << QPoint(0, 0);
    }
    void position()
    {
        QFETCH(QString, attributes);
        SVGTextPage page(QStringLiteral("<text id='t' %1>a</text>").arg(attributes));
        RenderSVGText* text = textRenderer(page, QStringLiteral("t"));
        // The position is worked out during layout, so the test runs one itself before it reads
        // xPosition() and yPosition().
        text->layout();
        QTEST(QPoint(text->xPosition(), text->yPosition()), "position");
    }

    void ownTransform()
    {
        SVGTextPage page(QStringLiteral("<text id='t' transform='translate(10 5) scale(2)'>a</text>"));
        RenderSVGText* text = textRenderer(page, QStringLiteral("t"));
        // The scale is applied to a point first and the translation after it, so 10 and 5 stay
        // unscaled in the last two entries: (1, 1) goes to (12, 7).
        QCOMPARE(text->ownTransform(), AffineMatrix(2, 0, 0, 2, 10, 5));
        // The horizontal scale stays exactly 2, so the ancestors must add no scale of their own.
        QCOMPARE(text->absoluteTransform().a(), 2.0);
    }

    // SVG text keeps one line, however narrow the page and whatever the white space.
    void oneLine_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<int>("width");
        QTest::newRow("wider than the page") << "<text id='t'>many words that would wrap in a narrow box</text>" << 40;
        // The character references put real line breaks into the data, the second one as a
        // carriage return and newline pair. With ordinary preserved white space these would give
        // three lines.
        QTest::newRow("preserved newline")
            << "<text id='t' xml:space='preserve'>first line&#10;second&#13;&#10;third</text>" << 800;
        QTest::newRow("nowrap") << "<text id='t' xml:space='default'>two words</text>" << 20;
        QTest::newRow("with a tspan") << "<text id='t'>one two <tspan>three four</tspan> five</text>" << 30;
        // pre-wrap would break this text twice over, at the newline and again at the 10 pixel
        // width, so the style's own white-space value must lose.
        QTest::newRow("pre-wrap styled") << "<text id='t' style='white-space: pre-wrap'>a b&#10;c d</text>" << 10;
    }
    void oneLine()
    {
        QFETCH(QString, markup);
        QFETCH(int, width);
        SVGTextPage page(markup, width);
        RenderSVGText* text = textRenderer(page, QStringLiteral("t"));
        QVERIFY(text);
        QCOMPARE(lineCount(text), 1);
        // Besides counting one line, the test needs that line to be the SVG kind which svgLineOf()
        // finds, since the glyph placements hang on it.
        QVERIFY(svgLineOf(page.byId(QStringLiteral("t"))));
    }

    // Under xml:space preserve, newlines and tabs are spaces.
    void preservedWhiteSpaceIsSpaces()
    {
        SVGTextPage page(QStringLiteral("<text id='t' xml:space='preserve'>a&#10;b&#9;c  d</text>"));
        orvel::RenderObject* inlineText = page.rendererById(QStringLiteral("t"))->firstChildRenderer();
        QVERIFY(dynamic_cast<RenderSVGInlineText*>(inlineText));
        // Newline and tab turn into one space each and the double space is not collapsed, so eight
        // characters go in and eight come out.
        QCOMPARE(static_cast<orvel::RenderText*>(inlineText)->text().string(), QStringLiteral("a b c  d"));
        // A later change of the data goes the same way.
        int code = 0;
        // The change goes through the DOM node, and the same renderer is read again afterwards. It
        // must therefore survive setData() and convert the new text itself.
        static_cast<DOM::CharacterDataImpl*>(inlineText->node())->setData(DOM::DOMString("x\ny"), code);
        QCOMPARE(static_cast<orvel::RenderText*>(inlineText)->text().string(), QStringLiteral("x y"));
    }

    // The glyphs are drawn from their placements in the foreground phase only; unselected text
    // paints nothing in the selection phase.
    void paintsInTheForegroundPhase()
    {
        SVGTextPage page(
            QStringLiteral("<text id='t' x='10' y='40' style='font-size: 20px'>Hello <tspan>there</tspan></text>"));
        RenderSVGText* text = textRenderer(page, QStringLiteral("t"));
        // A box of some width is required first. Without it, the empty results expected from the
        // other phases would prove nothing.
        QVERIFY(svgTextBoxesOf(svgLineOf(page.byId(QStringLiteral("t")))).value(0)->width() > 0);
        QVERIFY(!paintedArea(paintObject(text, orvel::PaintPhaseForeground)).isNull());
        for (int phase : {orvel::PaintPhaseSelection, orvel::PaintPhaseOutline, orvel::PaintPhaseChildBackground})
            QVERIFY(paintedArea(paintObject(text, phase)).isNull());
    }

    // The stroke widens the bounding box by its width on every side, and only when there is one.
    void boundingBox_data()
    {
        QTest::addColumn<QString>("style");
        QTest::addColumn<float>("grown");
        // A stroke width alone draws nothing, because the initial value of stroke is none. The box
        // may grow only when there is also a paint, as in the last row.
        QTest::newRow("no stroke") << "stroke-width: 3" << 0.f;
        QTest::newRow("stroke none") << "stroke: none; stroke-width: 3" << 0.f;
        QTest::newRow("stroke") << "stroke: red; stroke-width: 3" << 3.f;
    }
    void boundingBox()
    {
        QFETCH(QString, style);
        QFETCH(float, grown);
        SVGTextPage page(QStringLiteral("<text id='t' x='4' y='30' style='font-size: 20px; %1'>ab</text>").arg(style));
        RenderSVGText* text = textRenderer(page, QStringLiteral("t"));
        text->layout();
        const FloatRect bare = text->relativeBoundingBox(false);
        QVERIFY(!bare.isEmpty());
        // The box's x is relative to the text's origin, so the x attribute of 4 has to be added to
        // it to get the bounding box's left edge.
        QCOMPARE(bare.x(), 4.f + svgTextBoxesOf(svgLineOf(page.byId(QStringLiteral("t")))).value(0)->x());
        const FloatRect stroked = text->relativeBoundingBox(true);
        QCOMPARE(stroked.x(), bare.x() - grown);
        QCOMPARE(stroked.y(), bare.y() - grown);
        // The stroke counts on both sides: a width of 3 moves the left edge by 3 and makes the box
        // 6 wider.
        QCOMPARE(stroked.width(), bare.width() + 2 * grown);
        QCOMPARE(stroked.height(), bare.height() + 2 * grown);
        QCOMPARE(text->localBoundingRect(true), stroked.toQRectF());
        // The repaint rectangle is the stroked box one pixel wider around, through the matrices.
        const FloatRect mapped = text->absoluteTransform().transformRect(stroked);
        // The extra pixel is added after the mapping, so it stays one pixel under any scale.
        // Adding it before absoluteTransform() would scale it too.
        QCOMPARE(text->absoluteRepaintRect(),
            FloatRect(mapped.x() - 1, mapped.y() - 1, mapped.width() + 2, mapped.height() + 2).toPixelRect());
        QCOMPARE(text->cachedRepaintRect(), text->absoluteRepaintRect());
    }

    // The text's layout marks nothing above it: it is already in layout.
    void layoutMarksNoAncestor()
    {
        SVGTextPage page(QStringLiteral("<text id='t'>a<tspan>b</tspan></text>"));
        // The page has to be at rest first. A mark left over from loading could not be told from
        // one made by the layout below.
        page.settle();
        RenderSVGText* text = textRenderer(page, QStringLiteral("t"));
        text->layout();
        QVERIFY(!text->needsLayout());
        for (orvel::RenderObject* o = text->parent(); o; o = o->parent())
            QVERIFY(!o->needsLayout());
        QCOMPARE(page.page.view.relayouts, 0);
    }

    // Every layout of the text builds its line afresh, and with it the glyph placement.
    void everyLayoutRebuildsTheLine()
    {
        SVGTextPage page(QStringLiteral("<text id='t'>abc</text>"));
        RenderSVGText* text = textRenderer(page, QStringLiteral("t"));
        SVGRootInlineBox* line = svgLineOf(page.byId(QStringLiteral("t")));
        // This placement is added by hand and no layout knows of it, so it shows whether the old
        // line or its list lives on.
        addPlacement(line, 1, 2);
        page.settle();
        text->layout();
        // The line is looked up again because the layout replaced it; the earlier pointer must not
        // be used any more.
        line = svgLineOf(page.byId(QStringLiteral("t")));
        QVERIFY(line);
        // One placement for each letter of "abc". A list carried over with the added entry would
        // be longer.
        QCOMPARE(line->placements().size(), std::size_t(3));
        QCOMPARE(line->placements()[0].y, 0.f);
        QCOMPARE(lineCount(text), 1);
    }

    void contentRects_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<int>("textRects");
        QTest::addColumn<int>("tspanRects");
        // The text reports one rectangle for "a" and one for "b", the tspan only its own.
        QTest::newRow("in SVG content") << "<text id='t'>a<tspan id='s'>b</tspan></text>" << 2 << 1;
        // The tspan's rectangles need only the SVG line.
        QTest::newRow("outside SVG content") << "</g><text id='t'>a<tspan id='s'>b</tspan></text><g>" << 0 << 1;
    }
    void contentRects()
    {
        QFETCH(QString, markup);
        SVGTextPage page(markup);
        RenderSVGText* text = textRenderer(page, QStringLiteral("t"));
        QVERIFY(text);
        QList<PixelRect> rects;
        text->absoluteContentRects(rects);
        QTEST(int(rects.size()), "textRects");
        // The list is shared by both calls, so it is emptied to let the second count stand for the
        // tspan alone.
        rects.clear();
        auto* tspan = dynamic_cast<RenderSVGTSpan*>(page.rendererById(QStringLiteral("s")));
        QVERIFY(tspan);
        tspan->absoluteContentRects(rects);
        QTEST(int(rects.size()), "tspanRects");
    }

    // A selected text has the rectangle of its place; inside a hidden container, none.
    void selectionRect_data()
    {
        QTest::addColumn<QString>("container");
        QTest::addColumn<bool>("shown");
        QTest::newRow("in a group") << "g" << true;
        QTest::newRow("in defs") << "defs" << false;
    }
    void selectionRect()
    {
        QFETCH(QString, container);
        QFETCH(bool, shown);
        // QString::arg() replaces both occurrences of %1, so one argument names the opening and
        // the closing tag.
        SVGTextPage page(QStringLiteral("<%1 style='display: block; margin-left: 30px; padding-top: 12px'>"
                                        "<text id='t' x='5' y='9'>abc</text></%1>")
                             .arg(container));
        auto* inlineText
            = dynamic_cast<RenderSVGInlineText*>(page.rendererById(QStringLiteral("t"))->firstChildRenderer());
        QVERIFY(inlineText);
        QList<PixelRect> rects;
        inlineText->absoluteContentRects(rects);
        // The text has one real rectangle even in defs. An empty selection there is thus due to
        // the hidden container and not to missing layout.
        QCOMPARE(rects.size(), 1);
        QVERIFY(!(rects.first() == PixelRect()));
        QVERIFY(inlineText->selectionRect() == PixelRect());
        inlineText->assignSelectionMark(orvel::InlineTextBox::SelectionInside);
        // In defs this only proves that the two rectangles differ; the check after it pins the
        // selection to the empty one.
        QCOMPARE(inlineText->selectionRect() == rects.first(), shown);
        if (!shown)
            QVERIFY(inlineText->selectionRect() == PixelRect());
        inlineText->assignSelectionMark(orvel::InlineTextBox::SelectionNone);
    }
};

// Measuring and painting glyphs needs fonts, hence the main function with a GUI application and
// not the guiless one.
QTEST_MAIN(SVGTextRenderersTest)
#include "tst_svg_text_renderers.moc"
