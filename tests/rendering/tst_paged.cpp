/*
 * Checks how layout for printing spreads a document over pages of 1000 px: which blocks, lines and
 * table rows move to the next page, and what percentage heights resolve to. The tests that need
 * paged layout build a RenderPage from markup, lay it out, look up objects by id, compare them
 * with answers worked out by hand and then switch printing off on the root. Heights in the markup
 * are chosen to end before, at or past y 1000. The grouping test instead changes the render tree
 * directly and looks at the parents it gets.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_block.h"

#include <QtTest>

using orvel::RenderObject;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0; font-size: 15px'>");
constexpr int pageHeight = 1000;

// Lays the page out for printing on pages of 1000 px.
void layOutPaged(RenderPage& page)
{
    layOutForPrinting(page, pageHeight);
}

// The y of the object in the document.
int documentY(const RenderObject* o)
{
    // Each yPosition counts from the parent, so the sum up to the root is the place in the
    // document, which can be compared with the break at 1000. A null object gives 0.
    int y = 0;
    for (; o; o = o->parent())
        y += o->yPosition();
    return y;
}

} // namespace

class PagedTest : public QObject {
    Q_OBJECT

private slots:
    void pageBreaks_data();
    void pageBreaks();
    void groupingKeepsNeighboursTogether_data();
    void groupingKeepsNeighboursTogether();
    void canBreakBefore_data();
    void canBreakBefore();
    void orphansMoveTheParagraph();
    void percentHeightsOfThePage_data();
    void percentHeightsOfThePage();
    void tablesAcrossPageBreaks_data();
    void tablesAcrossPageBreaks();
};

void PagedTest::pageBreaks_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("y");
    // Compared apart from y, since a block can also stand at a page top without having been pushed
    // there.
    QTest::addColumn<bool>("moved");

    // t is the block watched; the page breaks at 1000.
    QTest::newRow("cut by the break: pushed to the next page")
        << "<div style='height: 950px'></div><div id=t style='height: 100px'></div>" << 1000 << true;
    // 1200 px fit on no page, so a push would only leave 50 px blank and the block would be cut
    // all the same.
    QTest::newRow("taller than a page: never pushed")
        << "<div style='height: 950px'></div><div id=t style='height: 1200px'></div>" << 950 << false;
    QTest::newRow("page-break-before: always")
        << "<div style='height: 100px'></div><div id=t style='page-break-before: always; height: 50px'></div>" << 1000
        << true;
    QTest::newRow("page-break-after: always on the one before")
        << "<div style='height: 100px; page-break-after: always'></div><div id=t style='height: 50px'></div>" << 1000
        << true;
    // 900 + 100 ends exactly at 1000: a box that touches the break without crossing it counts as
    // fitting.
    QTest::newRow("fits on the page: stays")
        << "<div style='height: 900px'></div><div id=t style='height: 100px'></div>" << 900 << false;
    // Only the second child crosses the break, from 950 to 1050, and it could move alone. The
    // avoid on the outer block takes the first child along, so t itself starts at 1000.
    QTest::newRow("avoid inside: the whole block moves")
        << "<div style='height: 900px'></div><div id=t style='page-break-inside: avoid'>"
           "<div style='height: 50px'></div><div style='height: 100px'></div></div>"
        << 1000 << true;
    // The content is that of the row above, so the position alone accounts for the different
    // answer.
    QTest::newRow("relatively positioned: never moved")
        << "<div style='height: 900px'></div><div id=t style='position: relative; page-break-inside: avoid'>"
           "<div style='height: 50px'></div><div style='height: 100px'></div></div>"
        << 900 << false;
}

void PagedTest::pageBreaks()
{
    QFETCH(QString, markup);
    QFETCH(int, y);
    QFETCH(bool, moved);
    // The wrapper starts at y 0 without margin or padding, which lets its height be compared with
    // document coordinates below.
    RenderPage page(standards + "<div id=p>" + markup + "</div>");
    layOutPaged(page);
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    QCOMPARE(documentY(t), y);
    QCOMPARE(t->flag(RenderObject::MovedToPageTop), moved);
    // The parent grows by what was skipped.
    RenderObject* p = page.rendererById(QStringLiteral("p"));
    // In the first row this is 1000 + 100 = 1100, although the heights of the children add up to
    // 1050. Without the extra 50, whatever follows the parent would overlap the moved block.
    QCOMPARE(p->boxHeight(), documentY(p->lastChildRenderer()) + p->lastChildRenderer()->boxHeight());
    page.root()->setPrinting(false);
}

void PagedTest::groupingKeepsNeighboursTogether_data()
{
    QTest::addColumn<QString>("markup");
    // The ids expected to share one new anonymous parent, in document order, since the first must
    // also be its first child. An empty list means that no group is made.
    QTest::addColumn<QStringList>("grouped");

    QTest::newRow("after avoid, before auto")
        << "<div id=a style='page-break-after: avoid'>a</div><div id=b>b</div>" << QStringList {"a", "b"};
    QTest::newRow("before avoid") << "<div id=a>a</div><div id=b style='page-break-before: avoid'>b</div>"
                                  << QStringList {"a", "b"};
    // The ties chain: avoid after a joins b, avoid after b joins c, and nothing ties c to d, so d
    // stays outside.
    QTest::newRow("a run of three")
        << "<div id=a style='page-break-after: avoid'>a</div><div id=b style='page-break-after: avoid'>b</div>"
           "<div id=c>c</div><div id=d>d</div>"
        << QStringList {"a", "b", "c"};
    QTest::newRow("nothing to avoid") << "<div id=a>a</div><div id=b>b</div>" << QStringList();
    QTest::newRow("always wins over avoid")
        << "<div id=a style='page-break-after: always'>a</div><div id=b style='page-break-before: avoid'>b</div>"
        << QStringList();
    // Grouping is started on the outer block, so it has to go down into nested blocks to find this
    // pair.
    QTest::newRow("inside a nested block")
        << "<div><div id=a style='page-break-after: avoid'>a</div><div id=b>b</div></div>" << QStringList {"a", "b"};
}

void PagedTest::groupingKeepsNeighboursTogether()
{
    QFETCH(QString, markup);
    QFETCH(QStringList, grouped);
    RenderPage page(standards + "<div id=body>" + markup + "</div>");
    auto* body = page.blockById(QStringLiteral("body"));
    QVERIFY(body);
    body->groupPageBreakAvoiders();
    // Holds the parent of the previous id, so the loop compares neighbours; afterwards it is the
    // shared group, or null when the row expects none.
    const RenderObject* group = nullptr;
    for (const QString& id : grouped) {
        const RenderObject* parent = page.rendererById(id)->parent();
        QVERIFY(parent->isAnonymous() && parent->isBlockObject());
        // The cast relies on the isBlockObject() check one line up, which returns from the test
        // when it fails.
        QVERIFY(static_cast<const orvel::RenderBlock*>(parent)->blockFlag(orvel::RenderBlock::AvoidPageBreak));
        // The members are blocks, so the group must not be marked as holding inline content.
        QVERIFY(!parent->holdsInlineChildren());
        if (group)
            QCOMPARE(parent, group);
        group = parent;
    }
    // Whatever is not grouped keeps its parent; the order of the children stays.
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b")}) {
        if (!grouped.contains(id))
            QVERIFY(!page.rendererById(id)->parent()->isAnonymous());
    }
    if (group)
        QCOMPARE(group->firstChildRenderer(), page.rendererById(grouped.first()));

    // Every print groups again: a second pass leaves the tree as the first one made it.
    QList<const RenderObject*> parents;
    // Parents are compared by address, so a second pass that wraps a or b again shows up as a
    // different parent.
    for (const QString& id : {QStringLiteral("a"), QStringLiteral("b")})
        parents << page.rendererById(id)->parent();
    body->groupPageBreakAvoiders();
    QCOMPARE(page.rendererById(QStringLiteral("a"))->parent(), parents.at(0));
    QCOMPARE(page.rendererById(QStringLiteral("b"))->parent(), parents.at(1));
    // A second pass could also wrap the group itself, which would leave the parents of a and b
    // unchanged. The parent of the group gives that away.
    if (group)
        QVERIFY(!group->parent()->isAnonymous());
}

void PagedTest::canBreakBefore_data()
{
    QTest::addColumn<QString>("style");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("height");
    QTest::addColumn<bool>("answer");
    QTest::newRow("level 0, fits a page") << "" << 0 << 500 << true;
    QTest::newRow("taller than a page") << "" << 0 << 1500 << false;
    QTest::newRow("level 2 still needs the page height") << "" << 2 << 1500 << false;
    QTest::newRow("level 3 is never") << "" << 3 << 10 << false;
    // At 10 px, and at levels 0 and 2, neither the page height nor the level rules the break out,
    // so the positioning alone decides these two rows.
    QTest::newRow("relative child") << "position: relative" << 0 << 10 << false;
    QTest::newRow("absolute child") << "position: absolute" << 2 << 10 << false;
}

void PagedTest::canBreakBefore()
{
    QFETCH(QString, style);
    QFETCH(int, level);
    QFETCH(int, height);
    QFETCH(bool, answer);
    RenderPage page(
        standards + QStringLiteral("<div id=p><div id=t style='height: %1px; %2'></div></div>").arg(height).arg(style));
    // The answer depends on the page height, so the page is laid out for printing before the
    // question is put.
    layOutPaged(page);
    auto* p = page.blockById(QStringLiteral("p"));
    // QCOMPARE wants both sides of one type, hence the conversion to bool.
    QCOMPARE(bool(p->canBreakBefore(page.rendererById(QStringLiteral("t")), level)), answer);
    page.root()->setPrinting(false);
}

void PagedTest::orphansMoveTheParagraph()
{
    // Lines of 15 px from 975: the second line crosses the break at 1000 with one line before it.
    // orphans 2 (the default) wants two lines left behind, so the paragraph moves whole; orphans 1
    // lets the second line alone move to the next page.
    for (const int orphans : {2, 1}) {
        // A width of 15 px holds one glyph, so the text makes four lines at 975, 990, 1005 and
        // 1020, and the second would end at 1005. widows: 1 keeps the rule for lines after the
        // break from moving the paragraph as well.
        RenderPage page(standards
            + QStringLiteral("<div id=p><div style='height: 975px'></div><div id=t style='width: 15px; orphans: %1; "
                             "widows: 1'>a b c d</div></div>")
                  .arg(orphans));
        layOutPaged(page);
        RenderObject* t = page.rendererById(QStringLiteral("t"));
        QCOMPARE(documentY(t), orphans == 2 ? 1000 : 975);
        // The two outcomes exclude each other: a paragraph moved whole has nothing pushed inside
        // it, while one that stays at 975 has.
        QCOMPARE(t->hasPushedContent(), orphans == 1);
        page.root()->setPrinting(false);
    }
}

void PagedTest::percentHeightsOfThePage_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("height");
    // What the percentage comes to, 50% of 1000, without borders. The height column adds the two 3
    // px borders, which makes 506.
    QTest::addColumn<int>("available");

    // A percentage of the canvas is a percentage of the page, not of how far layout has got.
    QTest::newRow("quirks: half of the page")
        << "<body style='margin: 0'><div id=t style='height: 50%; border: 3px solid'></div>" << 506 << 500;
    // The 300 px above must not shrink the base: half of the remaining 700 would give 356 instead
    // of 506.
    QTest::newRow("quirks: below other content") << "<body style='margin: 0'><div style='height: 300px'></div>"
                                                    "<div id=t style='height: 50%; border: 3px solid'></div>"
                                                 << 506 << 500;
    // The unresolved percentage acts as auto, so the empty box is just its two borders, 6 px,
    // although the value reported for the percentage is still 500.
    QTest::newRow("standards: the body's auto height does not resolve")
        << "<!DOCTYPE html><body style='margin: 0'><div id=t style='height: 50%; border: 3px solid'></div>" << 6 << 500;
    // Each ancestor now has a definite height, so the percentage resolves in standards mode too:
    // 1000, 1000, then 500 plus borders.
    QTest::newRow("standards: html and body at 100%")
        << "<!DOCTYPE html><html style='height: 100%'><body style='margin: 0; height: 100%'>"
           "<div id=t style='height: 50%; border: 3px solid'></div>"
        << 506 << 500;
}

void PagedTest::percentHeightsOfThePage()
{
    QFETCH(QString, markup);
    QFETCH(int, height);
    QFETCH(int, available);
    RenderPage page(markup);
    layOutPaged(page);
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    QCOMPARE(t->boxHeight(), height);
    QCOMPARE(t->availablePercentHeight(), available);
    QCOMPARE(page.root()->availablePercentHeight(), pageHeight);
    page.root()->setPrinting(false);
}

void PagedTest::tablesAcrossPageBreaks_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("tableHeight");

    // t is the object watched, in document coordinates; the page breaks at 1000. Tables have no
    // spacing or borders, so rows and cells sit edge to edge.
    const QString table = QStringLiteral("<table id=table cellspacing=0>");
    // The second row would run from 950 to 1050. Its content starts at 1000 instead, and the
    // skipped 50 px count as part of the table: 950 + 50 + 100 = 1100. The + binds tighter than
    // <<, so the markup is joined before it is streamed.
    QTest::newRow("a row cut by the break: its content moves to the next page") << table
            + "<tr><td><div style='height: 950px'></div></td></tr>"
              "<tr id=r2><td><div id=t style='height: 100px'></div></td></tr></table>"
                                                                                << 1000 << 1100;
    // The third row starts at 1100, not 1050, and its 20 px end the table at 1120.
    QTest::newRow("the rows after a moved row follow it") << table
            + "<tr><td><div style='height: 950px'></div></td></tr>"
              "<tr><td><div style='height: 100px'></div></td></tr>"
              "<tr><td><div id=t style='height: 20px'></div></td></tr></table>"
                                                          << 1100 << 1120;
    QTest::newRow("what follows the table comes after the moved row") << table
            + "<tr><td><div style='height: 950px'></div></td></tr>"
              "<tr><td><div style='height: 100px'></div></td></tr></table><div id=t style='height: 10px'></div>"
                                                                      << 1100 << 1100;
    QTest::newRow("a row that fits stays") << table
            + "<tr><td><div style='height: 900px'></div></td></tr>"
              "<tr><td><div id=t style='height: 100px'></div></td></tr></table>"
                                           << 900 << 1000;
    // Here the gap falls in front of the table rather than inside it, so the table height stays
    // 100.
    QTest::newRow("a short table cut by the break moves whole") << "<div style='height: 950px'></div>" + table
            + "<tr><td><div id=t style='height: 100px'></div></td></tr></table>"
                                                                << 1000 << 100;
    QTest::newRow("page-break-before: always on the table")
        << "<div style='height: 100px'></div><table cellspacing=0 id=table "
           "style='page-break-before: always'><tr><td><div id=t style='height: 20px'></div></td></tr></table>"
        << 1000 << 20;
}

void PagedTest::tablesAcrossPageBreaks()
{
    QFETCH(QString, markup);
    QFETCH(int, y);
    QFETCH(int, tableHeight);
    // The default padding of cells would make every row taller and shift the expected numbers, so
    // the extra style rule removes it.
    RenderPage page(standards + markup, QStringLiteral("td { padding: 0 }"));
    layOutPaged(page);
    QCOMPARE(documentY(page.rendererById(QStringLiteral("t"))), y);
    QCOMPARE(page.rendererById(QStringLiteral("table"))->boxHeight(), tableHeight);
    page.root()->setPrinting(false);
}

QTEST_MAIN(PagedTest)
#include "tst_paged.moc"
