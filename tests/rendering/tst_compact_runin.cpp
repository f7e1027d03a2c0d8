#include "render_fixture.h"

#include "core/element_impl.h"
#include "rendering/inline_box.h"
#include "rendering/render_block.h"

#include <QtTest>

#include <functional>

using orvel::RenderObject;

namespace {

// 15 px glyphs: "Ab" is 30 px wide, a line 15 px high (unless the test font's line gap says else,
// which the rows read from the page rather than assume).
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0; font-size: 15px'>");

// Blocks do not measure their intrinsic widths yet; the compact's ("Ab" or a 30 px "A") is given.
void giveIntrinsicWidth(const RenderPage& page, const QString& id, int width)
{
    static_cast<orvel::RenderBox*>(page.rendererById(id))->setIntrinsicWidths(width, width);
}

} // namespace

class CompactRunInTest : public QObject {
    Q_OBJECT

private slots:
    void compact_data();
    void compact();
    void compactRaisesTheNeighboursFirstLine();
    void compactRaisesNoOtherBlocksLine_data();
    void compactRaisesNoOtherBlocksLine();
    void runIn_data();
    void runIn();
};

void CompactRunInTest::compact_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("seated");
    QTest::addColumn<int>("width");

    const QString compact = QStringLiteral("<div id=c style='display: compact'>Ab</div>");
    QTest::newRow("fits in the next block's margin")
        << compact + "<div id=n style='margin-left: 100px'>text</div>" << true << 30;
    QTest::newRow("fits exactly") << compact + "<div id=n style='margin-left: 30px'>text</div>" << true << 30;
    QTest::newRow("a float before the block is skipped")
        << compact + "<div style='float: right'>f</div><div id=n style='margin-left: 100px'>text</div>" << true << 30;
    QTest::newRow("wider than the margin: an ordinary block")
        << compact + "<div id=n style='margin-left: 29px'>text</div>" << false << 30;
    QTest::newRow("its own margins count") << "<div id=c style='display: compact; margin-right: 80px'>Ab</div>"
                                              "<div id=n style='margin-left: 100px'>text</div>"
                                           << false << 30;
    QTest::newRow("followed by a run-in: an ordinary block")
        << compact + "<div id=n style='display: run-in; margin-left: 100px'><div>text</div></div>" << false << 30;
    QTest::newRow("followed by another compact: an ordinary block")
        << compact + "<div id=n style='display: compact; margin-left: 100px'>text</div><div>after</div>" << false << 30;
}

void CompactRunInTest::compact()
{
    QFETCH(QString, markup);
    QFETCH(bool, seated);
    QFETCH(int, width);
    RenderPage page(standards + "<div id=p>" + markup + "</div><div id=end>end</div>");
    giveIntrinsicWidth(page, QStringLiteral("c"), width);
    page.root()->layout();
    RenderObject* c = page.rendererById(QStringLiteral("c"));
    RenderObject* n = page.rendererById(QStringLiteral("n"));
    RenderObject* p = page.rendererById(QStringLiteral("p"));
    QVERIFY(c && n && p);
    QCOMPARE(c->parent(), p);
    QVERIFY(c->boxHeight() > 0);
    if (seated) {
        // Beside the neighbour, at the block's content edge; it takes no height of its own.
        QCOMPARE(c->xPosition(), 0);
        QCOMPARE(c->yPosition(), n->yPosition());
        QCOMPARE(n->yPosition(), 0);
        QCOMPARE(p->boxHeight(), n->boxHeight());
    } else {
        QCOMPARE(c->yPosition(), 0);
        QCOMPARE(n->yPosition(), c->boxHeight());
    }
}

void CompactRunInTest::compactRaisesTheNeighboursFirstLine()
{
    RenderPage page(standards
        + "<div id=p><div id=c style='display: compact; font-size: 30px'>A</div>"
          "<div id=n style='margin-left: 100px'>text</div></div>");
    giveIntrinsicWidth(page, QStringLiteral("c"), 30);
    page.root()->layout();
    auto* c = page.blockById(QStringLiteral("c"));
    auto* n = page.blockById(QStringLiteral("n"));
    QVERIFY(c && n && c->firstLineBox() && n->firstLineBox());
    QCOMPARE(c->yPosition(), n->yPosition());
    // The neighbour's first line is as high as the compact's, so their lines line up.
    QVERIFY(n->style()->lineHeight().isFixed());
    QCOMPARE(n->lineHeight(true), c->lineHeight(true));
    QCOMPARE(n->boxHeight(), c->boxHeight());
}

// The line height the neighbour takes is its own, and its texts': boxes styled from the same rules under the same
// parent, before it and after it, keep the one worked out for them, which they may hold as the very style the
// neighbour held.
void CompactRunInTest::compactRaisesNoOtherBlocksLine_data()
{
    QTest::addColumn<QString>("markup");
    QTest::newRow("blocks")
        << "<div id=p><div id=a class=n>first</div><div id=b class=n>second</div>"
           "<div id=c class=c>A</div><div id=n class=n>text</div><div id=d class=n>last</div></div>";
    QTest::newRow("list items") << "<ul id=p><li id=a class=n>first<li id=b class=n>second<li id=c class=c>A"
                                   "<li id=n class=n>text<li id=d class=n>last</ul>";
}

void CompactRunInTest::compactRaisesNoOtherBlocksLine()
{
    QFETCH(QString, markup);
    RenderPage page(
        standards + "<style>.c { display: compact; font-size: 30px } .n { margin-left: 100px }</style>" + markup);
    giveIntrinsicWidth(page, QStringLiteral("c"), 30);
    page.root()->layout();
    RenderObject* n = page.rendererById(QStringLiteral("n"));
    QVERIFY(n);
    QVERIFY(n->style()->lineHeight().isFixed());
    QCOMPARE(page.rendererById(QStringLiteral("c"))->yPosition(), n->yPosition());
    // The element's texts, in its box or in an anonymous block of it, hold its style.
    int texts = 0;
    std::function<void(RenderObject*)> visit = [&](RenderObject* container) {
        for (RenderObject* o = container->firstChildRenderer(); o; o = o->nextSibling()) {
            if (o->isTextObject() && o->node() && o->node()->parentNode() == n->node()) {
                QCOMPARE(o->style(), n->style());
                ++texts;
            }
            visit(o);
        }
    };
    visit(n);
    QVERIFY(texts > 0);
    for (const char* id : {"a", "b", "d"}) {
        RenderObject* other = page.rendererById(QLatin1String(id));
        QVERIFY(other);
        QVERIFY2(!other->style()->lineHeight().isFixed(), id);
        QCOMPARE(other->style()->marginLeft().value(), 100);
    }
}

void CompactRunInTest::runIn_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<bool>("runsIn");
    // Where the neighbour's text starts: after the 15-pixel run-in, and after the float's glyph.
    QTest::addColumn<int>("textLeft");

    const QString runIn = QStringLiteral("<div id=r style='display: run-in'>R</div>");
    QTest::newRow("into a block with inline content") << runIn + "<div id=n>text</div>" << true << 15;
    QTest::newRow("past a float") << runIn + "<div style='float: left'>f</div><div id=n>text</div>" << true << 30;
    QTest::newRow("past white space between the blocks") << runIn + " \n <div id=n>text</div>" << true << 15;
    QTest::newRow("a block with block children: stays a block")
        << runIn + "<div id=n><div>text</div></div>" << false << 0;
    QTest::newRow("followed by a compact: stays a block")
        << runIn + "<div id=n style='display: compact'>text</div><div>after</div>" << false << 0;
    QTest::newRow("nothing after it: stays a block") << runIn << false << 0;
}

void CompactRunInTest::runIn()
{
    QFETCH(QString, markup);
    QFETCH(bool, runsIn);
    QFETCH(int, textLeft);
    RenderPage page(standards + "<div id=p>" + markup + "</div>");
    page.root()->layout();
    RenderObject* r = page.rendererById(QStringLiteral("r"));
    RenderObject* p = page.rendererById(QStringLiteral("p"));
    RenderObject* n = page.rendererById(QStringLiteral("n"));
    QVERIFY(r && p);
    if (!runsIn) {
        QCOMPARE(r->parent(), p);
        QVERIFY(!r->isInlineLevel());
        QCOMPARE(r->yPosition(), 0);
        if (n)
            QCOMPARE(n->yPosition(), r->boxHeight());
        return;
    }
    QVERIFY(n);
    QCOMPARE(r->parent(), n);
    QCOMPARE(n->firstChildRenderer(), r);
    QVERIFY(r->isInlineLevel());
    // The run-in starts the neighbour's first line (beside the float when there is one); the
    // neighbour's own text follows it.
    QCOMPARE(n->yPosition(), 0);
    QCOMPARE(r->nextSibling()->inlineLeft(), textLeft);
    QCOMPARE(p->boxHeight(), n->boxHeight());
}

QTEST_MAIN(CompactRunInTest)
#include "tst_compact_runin.moc"
