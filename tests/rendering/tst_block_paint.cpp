#include "render_fixture.h"

#include "core/element_impl.h"
#include "editing/selection.h"
#include "part/editing_context.h"
#include "rendering/render_block.h"
#include "rendering/render_layer.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

using orvel::PaintInfo;
using orvel::RenderBlock;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");
// A 20 px outline band around the box (an outline extent of 20).
const QString outline = QStringLiteral("outline: 20px solid blue");

QImage blankImage()
{
    QImage image(200, 200, QImage::Format_ARGB32);
    image.fill(Qt::white);
    return image;
}

QImage paintPage(RenderPage& page)
{
    page.root()->layout();
    QImage image = blankImage();
    QPainter painter(&image);
    page.root()->ownLayer()->paint(&painter, QRect(0, 0, 200, 200));
    painter.end();
    return image;
}

DOM::NodeImpl* textIn(const RenderPage& page, const QString& id)
{
    return page.byId(id)->firstChild();
}

} // namespace

class BlockPaintTest : public QObject {
    Q_OBJECT

private slots:
    void culling_data();
    void culling();
    void floatsPaintAtTheirPlace();
    void caret_data();
    void caret();
    void positionAtPoint_data();
    void positionAtPoint();
};

// The block is painted straight, without a clip, so a block that is not culled leaves its outline
// even where the damage rectangle does not reach.
void BlockPaintTest::culling_data()
{
    QTest::addColumn<QString>("position");
    QTest::addColumn<QRect>("damage");
    QTest::addColumn<bool>("painted");

    // The block spans y 100 to 160; the outline extent widens the test by 20.
    QTest::newRow("ends 21 above") << "static" << QRect(0, 0, 200, 80) << false;
    QTest::newRow("ends 20 above") << "static" << QRect(0, 0, 200, 81) << true;
    QTest::newRow("starts 20 below") << "static" << QRect(0, 180, 200, 20) << false;
    QTest::newRow("starts 19 below") << "static" << QRect(0, 179, 200, 20) << true;
    QTest::newRow("relative is never culled") << "relative" << QRect(0, 0, 200, 20) << true;
}

void BlockPaintTest::culling()
{
    QFETCH(QString, position);
    QFETCH(QRect, damage);
    QFETCH(bool, painted);
    RenderPage page(standards
        + QStringLiteral("<div style='height: 100px'></div><div id=b style='height: 60px; width: 60px; "
                         "position: %1; %2'></div>")
              .arg(position, outline));
    page.root()->layout();
    RenderBlock* block = page.blockById("b");
    QVERIFY(block);
    QImage image = blankImage();
    QPainter painter(&image);
    PaintInfo info(&painter, damage, orvel::PaintPhaseOutline);
    block->paint(info, 0, 0);
    painter.end();
    QCOMPARE(QColor(image.pixel(65, 90)), painted ? QColor(Qt::blue) : QColor(Qt::white));
}

// A float is painted by the block that owns it, at its margin-shifted place, in all its phases.
void BlockPaintTest::floatsPaintAtTheirPlace()
{
    RenderPage page(standards
        + QStringLiteral("<div style='height: 100px'><div style='float: left; margin: 20px 0 0 30px; "
                         "width: 40px; height: 40px; %1'></div><div style='float: left; margin-top: 80px; "
                         "width: 40px; height: 40px; outline: 20px solid red'>"
                         "</div></div>")
              .arg(outline));
    const QImage image = paintPage(page);
    // The first float spans (30, 20) to (70, 60), the second (70, 80) to (110, 120).
    QCOMPARE(QColor(image.pixel(15, 25)), QColor(Qt::blue));
    QCOMPARE(QColor(image.pixel(5, 5)), QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(75, 125)), QColor(Qt::red));
    QCOMPARE(QColor(image.pixel(100, 40)), QColor(Qt::white));
}

// The block holding the caret's node paints the caret: always in caret mode, otherwise only for
// an editable node.
void BlockPaintTest::caret_data()
{
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("caretMode");
    QTest::addColumn<bool>("painted");

    QTest::newRow("editable") << true << false << true;
    QTest::newRow("plain") << false << false << false;
    QTest::newRow("plain in caret mode") << false << true << true;
}

void BlockPaintTest::caret()
{
    QFETCH(bool, editable);
    QFETCH(bool, caretMode);
    QFETCH(bool, painted);
    // White text keeps the caret's inversion visible whatever the text boxes paint.
    RenderPage page(standards
        + QStringLiteral("<div id=ed style='color: white' %1>XXXX</div>")
              .arg(editable ? QStringLiteral("contenteditable") : QString()));
    page.root()->layout();
    OrvelPart* part = page.view.part();
    if (caretMode)
        part->setCaretMode(true);
    part->setCaret(DOM::Selection(DOM::Position(textIn(page, "ed"), 0)));
    part->editorContext()->caretFlags |= EditingContext::CaretOn;
    const QImage image = paintPage(page);
    QCOMPARE(QColor(image.pixel(0, 5)), painted ? QColor(Qt::black) : QColor(Qt::white));
    QCOMPARE(QColor(image.pixel(3, 5)), QColor(Qt::white));
}

void BlockPaintTest::positionAtPoint_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("textOf");
    QTest::addColumn<int>("offset");

    // #lines: padding 10, one line "XXXX" of 16 px glyphs at y 10, content 10 to 110.
    QTest::newRow("above the content") << QPoint(40, 5) << "lines" << 0;
    QTest::newRow("on the line") << QPoint(1, 15) << "lines" << 0;
    QTest::newRow("below the last line") << QPoint(5, 60) << "lines" << 4;
    QTest::newRow("below the content") << QPoint(5, 115) << "lines" << 4;
    // #stack at y 110: two children of 20 px.
    QTest::newRow("second child's band") << QPoint(1, 145) << "second" << 0;
}

void BlockPaintTest::positionAtPoint()
{
    QFETCH(QPoint, point);
    QFETCH(QString, textOf);
    QFETCH(int, offset);
    RenderPage page(standards
        + "<div id=lines style='padding-top: 10px; height: 100px'>XXXX</div>"
          "<div id=stack><div id=first style='height: 20px'>AB</div>"
          "<div id=second style='height: 20px'>CD</div></div>");
    page.root()->layout();
    RenderBlock* block = page.blockById(textOf == "lines" ? "lines" : "stack");
    const DOM::Position position = block->positionAtPoint(point.x(), point.y());
    QCOMPARE(position.node(), textIn(page, textOf));
    QCOMPARE(int(position.offset()), offset);
}

QTEST_MAIN(BlockPaintTest)
#include "tst_block_paint.moc"
