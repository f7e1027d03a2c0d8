// What a text answers from the boxes line layout gave it: geometry, caret offsets and rectangles,
// the box for an offset, hit tests and positions at points. The test font at 10 px makes every
// character 10 px wide and every line 10 px high; a 100 px paragraph holds ten characters, so
// "hello world foo" lies on two lines, "hello" at y 0 and "world foo" at y 10.

#include "line_fixture.h"

#include "core/element_impl.h"
#include "editing/position.h"
#include "rendering/render_text.h"
#include "style/render_style.h"

#include <QtTest>

using orvel::InlineTextBox;
using orvel::RenderText;

namespace {

const QString pageCss = QStringLiteral("body { margin: 0 } p { margin: 0; font-size: 10px; width: 100px }");

// A laid-out page with one paragraph "p" holding the markup.
struct TextPage {
    explicit TextPage(const QString& markup, const QString& style = QString())
        : page(QStringLiteral("<p id=p style='%1'>%2</p>").arg(style, markup), pageCss)
    {
        layOut(page);
        for (orvel::RenderObject* o = page.rendererById(QStringLiteral("p")); o; o = o->nextInTreeOrder()) {
            if (o->isTextObject() && !o->isLineBreakObject()) {
                text = static_cast<RenderText*>(o);
                break;
            }
        }
    }
    int boxIndex(const InlineTextBox* box) const
    {
        int i = 0;
        for (const orvel::InlineRunBox* b = text->firstTextBox(); b; b = b->objectNextBox(), ++i) {
            if (b == box)
                return i;
        }
        return -1;
    }
    RenderPage page;
    RenderText* text = nullptr;
};

const QString twoLines = QStringLiteral("hello world foo");

} // namespace

class TextBoxesTest : public QObject {
    Q_OBJECT

private slots:
    void geometry_data();
    void geometry();
    void boxForOffset_data();
    void boxForOffset();
    void caretRectangles_data();
    void caretRectangles();
    void offsetAtPoint_data();
    void offsetAtPoint();
    void positionAtPoint_data();
    void positionAtPoint();
    void hitTest_data();
    void hitTest();
    void clientRects();
    void renderedForm();
    void wideRuns_data();
    void wideRuns();
};

// (style, text) -> left, top, width, height, caret offsets and the sum of the box lengths.
void TextBoxesTest::geometry_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<int>("firstCaret");
    QTest::addColumn<int>("lastCaret");
    QTest::addColumn<int>("rendered");
    QTest::newRow("one line") << ""
                              << "abc" << 0 << 0 << 30 << 10 << 0 << 3 << 3;
    // The space the wrap swallowed is in no box: 5 + 9 characters are shown of 15.
    QTest::newRow("two lines") << "" << twoLines << 0 << 0 << 90 << 20 << 0 << 15 << 14;
    QTest::newRow("centred") << "text-align:center"
                             << "abc" << 35 << 0 << 30 << 10 << 0 << 3 << 3;
    QTest::newRow("right-aligned second line is the leftmost box")
        << "text-align:right" << twoLines << 10 << 0 << 90 << 20 << 0 << 15 << 14;
    QTest::newRow("leading space collapsed away") << ""
                                                  << " abc" << 0 << 0 << 30 << 10 << 1 << 4 << 3;
    QTest::newRow("padded block") << "padding: 3px 0 0 7px"
                                  << "abc" << 7 << 3 << 30 << 10 << 0 << 3 << 3;
}

void TextBoxesTest::geometry()
{
    QFETCH(QString, style);
    QFETCH(QString, text);
    TextPage page(text, style);
    QVERIFY(page.text && page.text->firstTextBox());
    QTEST(page.text->inlineLeft(), "left");
    QTEST(page.text->inlineTop(), "top");
    QTEST(page.text->boxWidth(), "width");
    QTEST(page.text->boxHeight(), "height");
    QTEST(int(page.text->firstCaretOffset()), "firstCaret");
    QTEST(int(page.text->lastCaretOffset()), "lastCaret");
    QTEST(int(page.text->lastRenderedCaretOffset()), "rendered");
}

// Rendered offset -> the box (by index) of inlineBoxForOffset, and of textBoxForOffset with its
// relative offset, on "hello world foo" ([0, 5) and [6, 15)).
void TextBoxesTest::boxForOffset_data()
{
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("inlineBox");
    QTest::addColumn<int>("textBox");
    QTest::addColumn<int>("relative");
    QTest::newRow("start") << 0 << 0 << 0 << 0;
    QTest::newRow("end of the first box") << 5 << 0 << 0 << 5;
    QTest::newRow("start of the second box") << 6 << 1 << 1 << 0;
    QTest::newRow("inside the second box") << 9 << 1 << 1 << 3;
    QTest::newRow("end of the text") << 15 << 1 << 1 << 9;
    QTest::newRow("past the end") << 20 << -1 << 1 << 9;
}

void TextBoxesTest::boxForOffset()
{
    QFETCH(int, offset);
    TextPage page(twoLines);
    orvel::InlineBox* box = page.text->inlineBoxForOffset(offset);
    QTEST(box ? page.boxIndex(static_cast<InlineTextBox*>(box)) : -1, "inlineBox");
    int relative = -1;
    InlineTextBox* textBox = page.text->textBoxForOffset(offset, relative);
    QTEST(page.boxIndex(textBox), "textBox");
    QTEST(relative, "relative");
}

// Caret rectangles in document coordinates; flags 1 asks for a block caret as wide as the
// character. The paragraph is padded so that the document position shows.
void TextBoxesTest::caretRectangles_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("flags");
    QTest::addColumn<QRect>("caret");
    const QString padded = QStringLiteral("padding: 3px 0 0 7px");
    QTest::newRow("start") << "" << 0 << 0 << QRect(0, 0, 1, 10);
    QTest::newRow("inside the first line") << "" << 3 << 0 << QRect(30, 0, 1, 10);
    QTest::newRow("end of the first line") << "" << 5 << 0 << QRect(50, 0, 1, 10);
    QTest::newRow("start of the second line") << "" << 6 << 0 << QRect(0, 10, 1, 10);
    QTest::newRow("end of the text") << "" << 15 << 0 << QRect(90, 10, 1, 10);
    QTest::newRow("block caret") << "" << 1 << 1 << QRect(10, 0, 10, 10);
    QTest::newRow("block caret at the end is thin") << "" << 15 << 1 << QRect(90, 10, 1, 10);
    QTest::newRow("padding moves it") << padded << 6 << 0 << QRect(7, 13, 1, 10);
    // "ab cd ef" justified in 100 px: the 20 px left over go to its two spaces, 10 each.
    QTest::newRow("justified spaces widen") << "text-align:justify" << 3 << 0 << QRect(40, 0, 1, 10);
    QTest::newRow("justified, after both spaces") << "text-align:justify" << 7 << 0 << QRect(90, 0, 1, 10);
}

void TextBoxesTest::caretRectangles()
{
    QFETCH(QString, style);
    QFETCH(int, offset);
    QFETCH(int, flags);
    const QString text = style.contains(QLatin1String("justify")) ? QStringLiteral("ab cd ef ghijk") : twoLines;
    TextPage page(text, style);
    int x = 0, y = 0, width = 0, height = 0;
    page.text->caretGeometry(offset, flags, x, y, width, height);
    QTEST(QRect(x, y, width, height), "caret");
}

// The text's own point query (rendered offsets) on "hello world foo" at (0, 0).
void TextBoxesTest::offsetAtPoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("offset");
    QTest::newRow("above the text") << QPoint(20, -5) << 0 << 0;
    QTest::newRow("left of the first box") << QPoint(-3, 5) << 2 << 0;
    QTest::newRow("on the second character") << QPoint(14, 5) << 2 << 1;
    QTest::newRow("on the second line") << QPoint(25, 15) << 2 << 8;
    QTest::newRow("right of the first line") << QPoint(70, 5) << 4 << 5;
    QTest::newRow("below the text") << QPoint(20, 40) << 4 << 15;
}

void TextBoxesTest::offsetAtPoint()
{
    QFETCH(QPoint, point);
    TextPage page(twoLines);
    DOM::NodeImpl* node = nullptr;
    int offset = -1;
    QTEST(page.text->offsetAtPoint(point.x(), point.y(), 0, 0, node, offset), "code");
    QTEST(offset, "offset");
    QCOMPARE(node, page.text->node());
}

// positionAtPoint answers DOM offsets: "a   b" renders as "a b", and the rendered offset 2 (before
// "b") maps to the first DOM offset inside the collapsed run, 2.
void TextBoxesTest::positionAtPoint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("style");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("offset");
    QTest::newRow("left half of the first character") << twoLines << "" << QPoint(4, 5) << 0;
    QTest::newRow("left half of the second character") << twoLines << "" << QPoint(14, 5) << 1;
    QTest::newRow("right half of the second character") << twoLines << "" << QPoint(16, 5) << 2;
    QTest::newRow("right of the first line") << twoLines << "" << QPoint(70, 5) << 5;
    QTest::newRow("on the second line") << twoLines << "" << QPoint(25, 15) << 8;
    QTest::newRow("right of the last line") << twoLines << "" << QPoint(95, 15) << 15;
    QTest::newRow("left of a centred line") << "abc"
                                            << "text-align:center" << QPoint(5, 5) << 0;
    QTest::newRow("after collapsed spaces") << "a   b"
                                            << "" << QPoint(24, 5) << 2;
    // A tall line: the point is on the line but above the glyphs, and still picks by x.
    QTest::newRow("above the glyphs of a tall line") << twoLines << "line-height:40px" << QPoint(26, 2) << 3;
}

void TextBoxesTest::positionAtPoint()
{
    QFETCH(QString, text);
    QFETCH(QString, style);
    QFETCH(QPoint, point);
    TextPage page(text, style);
    const DOM::Position position = page.text->positionAtPoint(point.x(), point.y());
    QCOMPARE(position.node(), page.text->node());
    QTEST(int(position.offset()), "offset");
}

void TextBoxesTest::hitTest_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<bool>("hit");
    QTest::newRow("on the first box") << "" << QPoint(10, 5) << true;
    QTest::newRow("on the second box") << "" << QPoint(85, 15) << true;
    QTest::newRow("right of the first line's box") << "" << QPoint(70, 5) << false;
    QTest::newRow("below the boxes") << "" << QPoint(10, 25) << false;
    QTest::newRow("hidden text never hits") << "visibility:hidden" << QPoint(10, 5) << false;
}

void TextBoxesTest::hitTest()
{
    QFETCH(QString, style);
    QFETCH(QPoint, point);
    QFETCH(bool, hit);
    TextPage page(twoLines, style);
    orvel::HitTestRecord record;
    // A block found first gives way to the text.
    record.innerNode = page.page.byId(QStringLiteral("p"));
    record.urlElement = page.page.byId(QStringLiteral("p"));
    QCOMPARE(page.text->hitTestPoint(record, point.x(), point.y(), 0, 0, 0, false), hit);
    QCOMPARE(
        record.innerNode, hit ? page.text->node() : static_cast<DOM::NodeImpl*>(page.page.byId(QStringLiteral("p"))));
    QCOMPARE(record.innerNonSharedNode, hit ? page.text->node() : nullptr);
    QCOMPARE(record.urlElement, hit ? nullptr : static_cast<DOM::NodeImpl*>(page.page.byId(QStringLiteral("p"))));
}

void TextBoxesTest::clientRects()
{
    TextPage page(twoLines, QStringLiteral("padding-left: 7px"));
    const QList<QRectF> rects = page.text->clientRectList();
    QCOMPARE(rects, (QList<QRectF> {QRectF(7, 0, 50, 10), QRectF(7, 10, 90, 10)}));
}

// A position is rendered once its text has boxes; one in collapsed white space maps onto the
// space kept; a text that has not been laid out has no rendered form.
void TextBoxesTest::renderedForm()
{
    TextPage page(QStringLiteral("a   b"));
    DOM::NodeImpl* node = page.text->node();
    QVERIFY(DOM::Position::hasRenderedForm(DOM::Position(node, 3)));
    QVERIFY(!DOM::Position::hasRenderedForm(DOM::Position()));
    RenderPage unlaid(QStringLiteral("<p id=p>abc</p>"), pageCss);
    DOM::NodeImpl* text = unlaid.byId(QStringLiteral("p"))->firstChild();
    QVERIFY(!DOM::Position::hasRenderedForm(DOM::Position(text, 1)));
}

// Runs far wider than 32,767 px keep their width, and what follows them its place: the text's box
// and intrinsic widths, a span after the run on the same line, and a float shrunk to the run.
// (style, markup) -> text width, text minimum width, x of span "t" (-1: none), paragraph width.
void TextBoxesTest::wideRuns_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("textWidth");
    QTest::addColumn<int>("minWidth");
    QTest::addColumn<int>("spanX");
    QTest::addColumn<int>("paragraphWidth");
    const QString word3549(3549, QLatin1Char('x'));
    const QString word7000(7000, QLatin1Char('x'));
    QTest::newRow("word of 3,549 characters") << "" << word3549 << 35490 << 35490 << -1 << 100;
    QTest::newRow("word past 65,536 px") << "" << word7000 << 70000 << 70000 << -1 << 100;
    QTest::newRow("span after an unbroken line")
        << "white-space: nowrap" << QString(4000, QLatin1Char('x')) + QStringLiteral(" <span id=t>ab</span>") << 40010
        << 40010 << 40010 << 100;
    QTest::newRow("float shrinks to the word")
        << "float: left; width: auto" << word3549 << 35490 << 35490 << -1 << 35490;
}

void TextBoxesTest::wideRuns()
{
    QFETCH(QString, style);
    QFETCH(QString, markup);
    QFETCH(int, spanX);
    TextPage page(markup, style);
    QVERIFY(page.text && page.text->firstTextBox());
    QTEST(page.text->firstTextBox()->width(), "textWidth");
    QTEST(page.text->boxWidth(), "textWidth");
    QTEST(page.text->minimumWidth(), "minWidth");
    QTEST(page.page.rendererById(QStringLiteral("p"))->boxWidth(), "paragraphWidth");
    if (spanX >= 0) {
        const orvel::RenderObject* span = page.page.rendererById(QStringLiteral("t"));
        QVERIFY(span);
        QCOMPARE(span->inlineLeft(), spanX);
        QCOMPARE(span->boxWidth(), 20);
    }
}

QTEST_MAIN(TextBoxesTest)
#include "tst_text_boxes.moc"
