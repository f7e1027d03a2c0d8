/*
 * Builds small pages from HTML strings, lays them out and compares the renderers' positions, sizes
 * and styles with worked figures. Each test sets up a TestTableLayoutScope before its RenderPage,
 * so the scope is in place when the page creates its tables and outlives the page at the end of
 * the test. Most tests call layout() on the page root before reading geometry. Tests of style
 * handling give setStyle() a changed copy of a renderer's style and read the result straight from
 * the renderer, without another layout.
 */
#include "table_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_row.h"

#include <QtTest>

using orvel::RenderObject;
using orvel::RenderStyle;
using orvel::RenderTable;
using orvel::RenderTableCell;
using orvel::RenderTableSection;

namespace {

// The doctype is what separates this prefix from the next one, which leaves it out to get
// compatibility mode. Both drop the body margin.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");
const QString quirks = QStringLiteral("<html><body style='margin: 0'>");
// Takes the spacing and cell padding out of the sums, so section positions follow from the heights
// written in the markup plus the table's own border and padding.
const QString flat = QStringLiteral("<style>table { border-spacing: 0 } td { padding: 0 }</style>");

// Gives null for an unknown id as well as for a renderer of another kind; the kind is tested first
// because static_cast checks nothing at run time. Tests that read a position through the result
// need an id that belongs to a section in their markup.
RenderTableSection* sectionById(const RenderPage& page, const QString& id)
{
    RenderObject* o = page.rendererById(id);
    return o && o->isTableSectionObject() ? static_cast<RenderTableSection*>(o) : nullptr;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table of rows for the slot of the same name, which then runs once for each row.
class TableDriverTest : public QObject {
    Q_OBJECT

private slots:
    void captionOnlyTableHeight_data();
    void captionOnlyTableHeight();
    void sectionOrder();
    void twoHeaderGroups();
    void captionSides_data();
    void captionSides();
    void extraHeightGoesToFirstBody();
    void styleAdjustments_data();
    void styleAdjustments();
    void layoutAlgorithmKeptOrReplaced();
    void collapsingModel();
    void widthFromStyleAndMargins();
    void cellWidths_data();
    void cellWidths();
    void nowrapCell();
    void cellPaddingAttribute();
};

void TableDriverTest::captionOnlyTableHeight_data()
{
    QTest::addColumn<QString>("doctype");
    QTest::addColumn<int>("height");

    // The caption is 20 px high; the 100 px target only counts outside compatibility mode.
    QTest::newRow("standards") << standards << 120;
    QTest::newRow("compatibility") << quirks << 20;
}

// With no section in the table there is no row to take up the specified height. In standards mode
// it is added to the caption, 20 + 100 = 120, and in compatibility mode just the caption's 20
// remain.
void TableDriverTest::captionOnlyTableHeight()
{
    QFETCH(QString, doctype);
    QFETCH(int, height);
    TestTableLayoutScope layout;
    RenderPage page(doctype + flat
        + "<table id=t style='height: 100px'><caption><div style='height: 20px'></div></caption>"
          "</table>");
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    QVERIFY(table->captionBox());
    QVERIFY(!table->firstBodySection());
    QCOMPARE(table->boxHeight(), height);
}

// The markup puts the foot first and the head between two bodies, so neither the positions nor the
// cursor's order can come out right by following the child order alone.
void TableDriverTest::sectionOrder()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + flat
        + "<table id=t style='border: 3px solid; padding: 4px'><tfoot id=f><tr><td style='height: 10px'></tfoot>"
          "<tbody id=b1><tr><td style='height: 20px'></tbody><thead id=h><tr><td style='height: 30px'></thead>"
          "<tbody id=b2><tr><td style='height: 40px'></tbody></table>");
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    QCOMPARE(table->headSection(), sectionById(page, QStringLiteral("h")));
    QCOMPARE(table->footSection(), sectionById(page, QStringLiteral("f")));
    QCOMPARE(table->firstBodySection(), sectionById(page, QStringLiteral("b1")));
    // Head first, the bodies in child order, the foot last, inside border and padding.
    QCOMPARE(sectionById(page, QStringLiteral("h"))->yPosition(), 7);
    // The content starts at 3 border + 4 padding = 7. The head's 30 lead to 37, the first body's
    // 20 to 57 and the second body's 40 to 97.
    QCOMPARE(sectionById(page, QStringLiteral("b1"))->yPosition(), 37);
    QCOMPARE(sectionById(page, QStringLiteral("b2"))->yPosition(), 57);
    QCOMPARE(sectionById(page, QStringLiteral("f"))->yPosition(), 97);
    QCOMPARE(sectionById(page, QStringLiteral("f"))->xPosition(), 7);
    // The foot ends at 97 + 10 = 107, and the bottom padding and border add 7 more.
    QCOMPARE(table->boxHeight(), 114);

    QStringList order;
    // With false the cursor starts at the head and advance() moves it down until section() is
    // null. Reading the id through node() needs sections that come from elements, as all four here
    // do.
    for (orvel::TableSectionCursor cursor(table, false); cursor.section(); cursor.advance())
        order << static_cast<DOM::ElementImpl*>(cursor.section()->node())->getAttribute(DOM::DOMString("id")).string();
    QCOMPARE(order, QStringList({"h", "b1", "b2", "f"}));
    order.clear();
    // With true the cursor starts at the foot, and retreat() walks the same order backwards.
    for (orvel::TableSectionCursor cursor(table, true); cursor.section(); cursor.retreat())
        order << static_cast<DOM::ElementImpl*>(cursor.section()->node())->getAttribute(DOM::DOMString("id")).string();
    QCOMPARE(order, QStringList({"f", "b2", "b1", "h"}));
}

// Just the first thead becomes the head section. The next one is treated as an ordinary body, so
// it is also what firstBodySection() returns.
void TableDriverTest::twoHeaderGroups()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + flat
        + "<table id=t style='height: 100px'><thead id=h1><tr><td style='height: 10px'></thead>"
          "<thead id=h2><tr><td style='height: 10px'></thead></table>");
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    QCOMPARE(table->headSection(), sectionById(page, QStringLiteral("h1")));
    QCOMPARE(table->firstBodySection(), sectionById(page, QStringLiteral("h2")));
    // The second head is laid out as the body: it takes the extra height.
    QCOMPARE(sectionById(page, QStringLiteral("h1"))->boxHeight(), 10);
    // The table's 100 less the head's 10 leaves 90 for this section, although its row asks for 10.
    QCOMPARE(sectionById(page, QStringLiteral("h2"))->boxHeight(), 90);
}

void TableDriverTest::captionSides_data()
{
    QTest::addColumn<QString>("side");
    QTest::addColumn<int>("captionY");
    QTest::addColumn<int>("sectionY");

    // Border 2, caption 20 high with 5 px margins, one 10 px row.
    QTest::newRow("top") << "top" << 5 << 32;
    // Left and right share the figures of top: the caption takes 5 + 20 + 5 = 30 above the table's
    // border, and the section follows the 2 px border at 32.
    QTest::newRow("left is laid out as top") << "left" << 5 << 32;
    QTest::newRow("right is laid out as top") << "right" << 5 << 32;
    // The section starts under the top border at 2 and ends at 12, the bottom border ends at 14,
    // and the caption's top margin puts it at 19.
    QTest::newRow("bottom after the foot and the bottom border") << "bottom" << 19 << 2;
}

void TableDriverTest::captionSides()
{
    QFETCH(QString, side);
    QFETCH(int, captionY);
    QFETCH(int, sectionY);
    TestTableLayoutScope layout;
    RenderPage page(standards + flat
        + QStringLiteral("<table id=t style='border: 2px solid'><caption id=c style='caption-side: %1; "
                         "margin: 5px 0'><div style='height: 20px'></div></caption><tr><td style='height: "
                         "10px'></table>")
              .arg(side));
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    QCOMPARE(page.rendererById(QStringLiteral("c"))->yPosition(), captionY);
    QCOMPARE(table->firstBodySection()->yPosition(), sectionY);
    // The height is the same for every side, since the caption's 30 is added to 2 + 10 + 2
    // wherever the caption stands.
    QCOMPARE(table->boxHeight(), 44);
}

// The three rows need 30 of the 60 px. The remaining 30 go to the body alone, which grows from 10
// to 40 and pushes the foot down to 50; head and foot keep their row heights.
void TableDriverTest::extraHeightGoesToFirstBody()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + flat
        + "<table id=t style='height: 60px'><thead id=h><tr><td style='height: 10px'></thead>"
          "<tfoot id=f><tr><td style='height: 10px'></tfoot><tbody id=b><tr><td style='height: 10px'></tbody>"
          "</table>");
    page.root()->layout();
    QCOMPARE(sectionById(page, QStringLiteral("h"))->boxHeight(), 10);
    QCOMPARE(sectionById(page, QStringLiteral("b"))->boxHeight(), 40);
    QCOMPARE(sectionById(page, QStringLiteral("f"))->boxHeight(), 10);
    QCOMPARE(sectionById(page, QStringLiteral("f"))->yPosition(), 50);
    QCOMPARE(tableById(page, QStringLiteral("t"))->boxHeight(), 60);
}

// A table renderer keeps one of two display values: inline kinds end as inline-table, and the
// others tried here end as table.
void TableDriverTest::styleAdjustments_data()
{
    QTest::addColumn<QString>("display");
    QTest::addColumn<int>("adjusted");

    QTest::newRow("inline becomes inline-table") << "inline" << int(RenderStyle::InlineTable);
    QTest::newRow("inline-table stays") << "inline-table" << int(RenderStyle::InlineTable);
    QTest::newRow("block becomes table") << "block" << int(RenderStyle::Table);
    QTest::newRow("table-row becomes table") << "table-row" << int(RenderStyle::Table);
}

void TableDriverTest::styleAdjustments()
{
    QFETCH(QString, display);
    QFETCH(int, adjusted);
    TestTableLayoutScope layout;
    RenderPage page(standards + "<table id=t><tr><td></table>");
    RenderTable* table = tableById(page, QStringLiteral("t"));
    // The change is made on a copy, so the table's current style object is left as it is until
    // setStyle() replaces it.
    auto* style = new RenderStyle(*table->style());
    // Translates the row's display name to the enum value. value() returns 0 for a name that is
    // not in the map, so a new data row needs an entry here too.
    const QMap<QString, int> displays = {{"inline", RenderStyle::Inline}, {"inline-table", RenderStyle::InlineTable},
        {"block", RenderStyle::Block}, {"table-row", RenderStyle::TableRow}};
    style->setDisplay(displays.value(display));
    table->setStyle(style);
    QCOMPARE(table->style()->display(), adjusted);
    QVERIFY(table->style()->flowAroundFloats());
    // The flag has to follow the adjusted display, not the requested one: a table asked to be
    // inline ends as inline-table and must count as an atomic inline.
    QCOMPARE(table->flag(RenderObject::IsAtomicInline), adjusted == RenderStyle::InlineTable);
}

// Counts how many layout algorithm objects get made as the style changes. The exact counts need a
// page with a single table, as a second one would need an algorithm of its own.
void TableDriverTest::layoutAlgorithmKeptOrReplaced()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + "<table id=t style='width: 300px'><tr><td></table>");
    RenderTable* table = tableById(page, QStringLiteral("t"));
    QVERIFY(table->layoutAlgorithm());
    QCOMPARE(TestTableLayout::made, 1);

    auto* widthOnly = new RenderStyle(*table->style());
    // A default Length is auto, so this drops the 300 px width. The width does not decide which
    // algorithm is used, and the count stays at 1.
    widthOnly->setWidth(orvel::Length());
    table->setStyle(widthOnly);
    QCOMPARE(TestTableLayout::made, 1);

    // Copied from the style as it is now, with the width already auto, so table-layout is the one
    // property that differs and the new algorithm can be put down to it.
    auto* fixed = new RenderStyle(*table->style());
    fixed->setTableLayoutFixed(true);
    table->setStyle(fixed);
    QVERIFY(table->layoutAlgorithm());
    QCOMPARE(TestTableLayout::made, 2);
}

// In the collapsing model the table reports no spacing, border or padding of its own, whatever the
// style says. The second page has similar values without border-collapse and shows them coming
// through.
void TableDriverTest::collapsingModel()
{
    TestTableLayoutScope layout;
    RenderPage page(standards
        + "<table id=t style='border-collapse: collapse; border: 5px solid; padding: 7px; border-spacing: 9px'>"
          "<tbody id=b style='border: 3px solid'><tr><td></table>");
    page.root()->layout();
    RenderTable* table = tableById(page, QStringLiteral("t"));
    QCOMPARE(table->horizontalSpacing(), 0);
    QCOMPARE(table->verticalSpacing(), 0);
    QCOMPARE(table->borderLeftWidth(), 0);
    QCOMPARE(table->borderTopWidth(), 0);
    QCOMPARE(table->paddingLeft(), 0);
    QCOMPARE(table->paddingBottom(), 0);
    // The section's own 3 px border is reported as 0 in the same way.
    QCOMPARE(sectionById(page, QStringLiteral("b"))->borderTopWidth(), 0);
    QCOMPARE(table->firstBodySection()->xPosition(), 0);

    // Two different spacings show which value goes where: the first is horizontal, the second
    // vertical.
    RenderPage separate(standards
        + "<table id=t style='border: 5px solid; padding: 7px; border-spacing: 9px 4px'>"
          "<tr><td></table>");
    RenderTable* other = tableById(separate, QStringLiteral("t"));
    QCOMPARE(other->horizontalSpacing(), 9);
    QCOMPARE(other->verticalSpacing(), 4);
    QCOMPARE(other->borderLeftWidth(), 5);
    QCOMPARE(other->paddingLeft(), 7);
    // The first column edge lies after the leading horizontal spacing. Border 5 and padding 7 are
    // not part of it.
    QCOMPARE(other->columnEdges().first(), 9);
}

void TableDriverTest::widthFromStyleAndMargins()
{
    // Gives the single column a width of 100. The default spacing is left on in this test, which
    // is why the figures below are 104 and not 100.
    TestTableLayoutScope layout({100});
    RenderPage page(standards
        + "<div style='width: 400px'><table id=a style='width: 50%'><tr><td></table>"
          "<table id=b style='margin-left: 30px'><tr><td></table>"
          "<table id=c style='width: 10px'><tr><td></table></div>");
    page.root()->layout();
    // Half of the containing block's 400, which is above the table's minimum and so is used
    // unchanged.
    QCOMPARE(tableById(page, QStringLiteral("a"))->boxWidth(), 200);
    // An auto width is the available width less margins, at most the maximum width (100 + 2 x 2 spacing).
    QCOMPARE(tableById(page, QStringLiteral("b"))->boxWidth(), 104);
    // The margin leaves 400 - 30 = 370 available, far more than the 104 the table takes, and it is
    // not changed to fill the rest.
    QCOMPARE(tableById(page, QStringLiteral("b"))->marginLeft(), 30);
    // Never below the minimum width.
    QCOMPARE(tableById(page, QStringLiteral("c"))->boxWidth(), 104);
}

// Expected lengths are stored in packed form, a plain integer that QTest can hold in a column and
// compare directly. In the first row the column's 100 less two borders of 1 and two paddings of 4
// gives 90.
void TableDriverTest::cellWidths_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<qint32>("width");

    // c is the cell asked.
    QTest::newRow("column width less borders and paddings")
        << "<col><col style='width: 100px'><tr><td><td id=c style='border: 1px solid; padding: 4px'>"
        << orvel::Length(90, orvel::Fixed).packed();
    // 6 - 10 would be -4; the result is held at 0 and stays a fixed length.
    QTest::newRow("never below 0") << "<col style='width: 6px'><tr><td id=c style='border: 1px solid; padding: 4px'>"
                                   << orvel::Length(0, orvel::Fixed).packed();
    // The cell's own width is returned as written, with no padding taken off, and the column is
    // not consulted.
    QTest::newRow("the cell's own width first")
        << "<col style='width: 100px'><tr><td id=c style='width: 40px'>" << orvel::Length(40, orvel::Fixed).packed();
    // A percentage is held multiplied by 128, so 30% becomes 3840. Pixels of border and padding
    // are not subtracted from it.
    QTest::newRow("a percentage column as it is")
        << "<col style='width: 30%'><tr><td id=c>" << orvel::Length(30 * 128, orvel::Percent).packed();
    // With a span of 2 the cell does not take the first column's 100 px. The result is an auto
    // length.
    QTest::newRow("a spanning cell ignores columns")
        << "<col style='width: 100px'><tr><td id=c colspan=2>" << orvel::Length().packed();
    // The cell's padding is set to 0 here and in the next row because the default of 1 on each
    // side would be subtracted, turning 70 into 68.
    QTest::newRow("a caption before the columns is stepped over")
        << "<caption>c</caption><col style='width: 70px'><tr><td id=c style='padding: 0'>"
        << orvel::Length(70, orvel::Fixed).packed();
    // The group stands for the first two columns, so the col after it describes the third, which
    // is where c sits.
    QTest::newRow("a column group's span") << "<colgroup span=2></colgroup><col style='width: 20px'><tr><td><td><td "
                                              "id=c style='padding: 0'>"
                                           << orvel::Length(20, orvel::Fixed).packed();
}

void TableDriverTest::cellWidths()
{
    QFETCH(QString, markup);
    QFETCH(qint32, width);
    TestTableLayoutScope layout;
    RenderPage page(standards + "<table>" + markup + "</table>");
    page.root()->layout();
    QCOMPARE(cellById(page, QStringLiteral("c"))->widthFromStyleOrColumn().packed(), width);
}

// OrvelNoWrap is a request that setStyle() resolves into an ordinary white-space value, depending
// on whether the cell has a width. Both outcomes are checked, along with the minimum width each
// leads to.
void TableDriverTest::nowrapCell()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + "<table><tr><td id=w nowrap style='width: 200px'>a b<td id=n nowrap>a b</table>");
    page.root()->layout();
    // The value the nowrap attribute stands for: with a width the cell wraps but keeps at least
    // that width; without one it does not wrap.
    RenderTableCell* sized = cellById(page, QStringLiteral("w"));
    auto* sizedStyle = new RenderStyle(*sized->style());
    sizedStyle->setWhiteSpace(RenderStyle::OrvelNoWrap);
    sized->setStyle(sizedStyle);
    QCOMPARE(int(sized->style()->whiteSpace()), int(RenderStyle::NormalWhiteSpace));
    // The layout above has already worked out the width bounds with the earlier style. The flag is
    // cleared so that they count as out of date before they are computed again.
    sized->setFlag(RenderObject::WidthBoundsValid, false);
    sized->computeMinMaxWidths();
    QCOMPARE(sized->minimumWidth(), 200);

    RenderTableCell* plain = cellById(page, QStringLiteral("n"));
    auto* plainStyle = new RenderStyle(*plain->style());
    plainStyle->setWhiteSpace(RenderStyle::OrvelNoWrap);
    plain->setStyle(plainStyle);
    QCOMPARE(int(plain->style()->whiteSpace()), int(RenderStyle::NoWrap));
    plain->setFlag(RenderObject::WidthBoundsValid, false);
    plain->computeMinMaxWidths();
    // Without a specified width there is no 200 px floor, and the minimum comes from the short
    // unbroken text.
    QVERIFY(plain->minimumWidth() < 200);
}

void TableDriverTest::cellPaddingAttribute()
{
    TestTableLayoutScope layout;
    RenderPage page(standards + "<table id=t cellpadding=6><tr><td id=a><td id=b style='padding: 3px'></table>");
    page.root()->layout();
    QCOMPARE(tableById(page, QStringLiteral("t"))->cellPadding(), 6);
    // Sides whose padding is auto take the table's cell padding.
    RenderTableCell* a = cellById(page, QStringLiteral("a"));
    auto* style = new RenderStyle(*a->style());
    style->setPaddingTop(orvel::Length());
    style->setPaddingLeft(orvel::Length());
    a->setStyle(style);
    QCOMPARE(a->paddingTop(), 6);
    QCOMPARE(a->paddingLeft(), 6);
    // This side was not set to auto, so it keeps the 1 px its style already had; the table's
    // cellpadding does not override it.
    QCOMPARE(a->paddingRight(), 1);
    QCOMPARE(cellById(page, QStringLiteral("b"))->paddingLeft(), 3);
}

// Supplies main(). The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_MAIN(TableDriverTest)
#include "tst_table_driver.moc"
