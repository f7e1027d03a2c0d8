// Collapsed table borders: which border value wins each side of a cell, the half widths a cell
// reports and layout uses, the table's ordered list of distinct border values, and who paints what
// in the collapsed-border phase.

#include "paint_fixture.h"
#include "table_fixture.h"

#include "core/element_impl.h"
#include "html/html_document_impl.h"
#include "rendering/render_layer.h"
#include "rendering/render_table_cell.h"

#include <QPainter>
#include <QtTest>

using orvel::RenderTableCell;
using orvel::ResolvedBorder;
using orvel::StyleBorderEdge;

namespace {

// The 10 px margin puts a table at (10, 10) and leaves room for the halves of its outer borders,
// which lie outside the table's box and would otherwise fall off the painted image.
const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 10px'>");
// Cells get no padding, so the offset of their content comes from the border halves alone unless a
// test adds padding itself.
const QString collapsing = QStringLiteral("<style>table { border-collapse: collapse } td { padding: 0 }</style>");

QString styleName(int style)
{
    // The position in this array is the style's number in StyleBorderEdge, so the order has to
    // follow that enumeration. The rows of resolution_data() agree with a later name being the
    // stronger one: outset beats ridge, solid beats dashed, double beats solid.
    static const char* const names[]
        = {"native", "none", "hidden", "inset", "groove", "ridge", "outset", "dotted", "dashed", "solid", "double"};
    // A number outside the array is printed as digits, so an unexpected style shows up in the
    // failure text and nothing is read past the end.
    return style >= 0 && style <= 10 ? QString::fromLatin1(names[style]) : QString::number(style);
}

// "width style colour @rank", or "-" for no border.
QString describe(const ResolvedBorder& border)
{
    // A side taken away by hidden resolves to a null border. That differs from a border of style
    // none, which still has an edge and prints as "0 none" with its colour and rank.
    if (border.isNull())
        return QStringLiteral("-");
    // The rank tells where the border came from, as the rows below show: 6 for a cell, 5 a row, 4
    // a section, 3 a column, 2 a column group and 1 the table.
    return QStringLiteral("%1 %2 %3 @%4")
        .arg(border.edge->width())
        .arg(styleName(border.edge->style()), border.edge->color.name())
        .arg(border.rank);
}

// Asks for the whole border that wins a side, before it is halved. Left and right need the table's
// direction, because in a right-to-left table the neighbour on the left is the next cell and not
// the previous one. A name other than the three tested means right.
ResolvedBorder resolve(const RenderTableCell* cell, const QString& side)
{
    const bool rtl = cell->table()->style()->rightToLeft();
    if (side == QLatin1String("top"))
        return cell->resolveTopBorder();
    if (side == QLatin1String("bottom"))
        return cell->resolveBottomBorder();
    if (side == QLatin1String("left"))
        return cell->resolveLeftBorder(rtl);
    return cell->resolveRightBorder(rtl);
}

// Gives the cell's share of the border that resolve() finds. Top and left round up while bottom
// and right round down, so the two cells at a shared side add up to the whole: 5 px gives 2 to the
// upper cell's bottom and 3 to the lower cell's top.
int reportedWidth(const RenderTableCell* cell, const QString& side)
{
    if (side == QLatin1String("top"))
        return cell->borderTopWidth();
    if (side == QLatin1String("bottom"))
        return cell->borderBottomWidth();
    if (side == QLatin1String("left"))
        return cell->borderLeftWidth();
    return cell->borderRightWidth();
}

StyleBorderEdge edge(int width, int style, const QColor& colour = Qt::black)
{
    StyleBorderEdge e;
    // Once the style is none or hidden, width() answers 0 whatever was set, so the 1 px that
    // borderValueOrder() gives to such edges prints as 0.
    e.setWidth(width);
    e.setStyle(style);
    e.color = colour;
    return e;
}

QString describeList(const QList<ResolvedBorder>& list)
{
    QStringList entries;
    for (const ResolvedBorder& border : list)
        entries << describe(border);
    return entries.join(QStringLiteral(" | "));
}

// The four halves every cell with an id reports, "id: top bottom left right" a line each.
QString reportedHalves(const RenderPage& page, const QStringList& ids)
{
    QStringList lines;
    for (const QString& id : ids) {
        const RenderTableCell* cell = cellById(page, id);
        if (!cell) {
            // An id without a cell keeps its line, so a cell that comes or goes changes the text,
            // and one list of ids serves pages with different cells.
            lines << id + QStringLiteral(": none");
            continue;
        }
        lines << QStringLiteral("%1: %2 %3 %4 %5")
                     .arg(id)
                     .arg(cell->borderTopWidth())
                     .arg(cell->borderBottomWidth())
                     .arg(cell->borderLeftWidth())
                     .arg(cell->borderRightWidth());
    }
    return lines.join(QLatin1Char('\n'));
}

// "attr ID NAME VALUE", "remove ID", or "append PARENT TAG ID STYLE" (the new element goes last
// into PARENT), "before SIBLING TAG ID STYLE" (it goes in front of SIBLING).
void changeDocument(RenderPage& page, const QString& change)
{
    // For example, "attr b style border: 10px solid" has b as its target and style as the
    // attribute; the words from index 3 on are joined with spaces again to give the value "border:
    // 10px solid".
    const QStringList words = change.split(QLatin1Char(' '));
    int code = 0;
    DOM::ElementImpl* target = page.byId(words.value(1));
    // The check macros return from this function alone, so the caller goes on after a failed
    // change, with the test already marked as failed.
    QVERIFY2(target, qPrintable(change));
    if (words.first() == QLatin1String("attr")) {
        target->setAttribute(DOM::DOMString(words.at(2)), DOM::DOMString(words.mid(3).join(QLatin1Char(' '))), code);
    } else if (words.first() == QLatin1String("remove")) {
        target->parentNode()->removeChild(target, code);
    } else {
        DOM::ElementImpl* added = page.document->createElement(DOM::DOMString(words.at(2)));
        // The reference keeps the new element alive until it is in the tree, so it has to be taken
        // before the first use and given back only after the insertion.
        added->ref();
        added->setAttribute(DOM::DOMString("id"), DOM::DOMString(words.at(3)), code);
        added->setAttribute(DOM::DOMString("style"), DOM::DOMString(words.mid(4).join(QLatin1Char(' '))), code);
        if (words.first() == QLatin1String("append"))
            target->appendChild(added, code);
        else
            target->parentNode()->insertBefore(added, target, code);
        added->deref();
    }
    QCOMPARE(code, 0);
}

QImage paintTable(RenderPage& page, const QSize& size)
{
    page.root()->layout();
    QImage image = blankImage(size.width(), size.height());
    QPainter painter(&image);
    // Painting starts at the root's layer, so pixel positions in the image are document positions
    // and the table is painted as part of the page.
    page.root()->ownLayer()->paint(&painter, QRect(QPoint(0, 0), size));
    // The painter has to end before the image is handed out, since an image must not leave while a
    // painter is still active on it.
    painter.end();
    return image;
}

} // namespace

// Goes from the choice of the border at one side, through the halves and the layout made from
// them, to the painted pixels. The functions with a _data partner run once per row and build a new
// page each time.
class CollapsedBordersTest : public QObject {
    Q_OBJECT

private slots:
    void resolution_data();
    void resolution();
    void borderValueOrder();
    void collectedListOfATable();
    void halvesShapeTheLayout();
    void halvesFollowChanges_data();
    void halvesFollowChanges();
    void painting_data();
    void painting();
    void jointsTakeTheStrongerBorder();
};

void CollapsedBordersTest::resolution_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("cell");
    QTest::addColumn<QString>("side");
    // The winner is the whole border as describe() prints it, and reported is the half of it that
    // belongs to the cell asked, so a row pins down both the choice and the rounding.
    QTest::addColumn<QString>("winner");
    QTest::addColumn<int>("reported");

    const QString pair = QStringLiteral("<table%1><tr%2><td id=a style='%3'><td id=b style='%4'></table>");
    // The table and row parts follow the tag name directly, so they have to start with a space.
    // The four texts go in with one arg() call, which fills all places in a single pass.
    auto two = [&pair](const QString& a, const QString& b, const QString& table = QString(),
                   const QString& row = QString()) { return pair.arg(table, row, a, b); };

    // Width, then style, then origin.
    QTest::newRow("the wider neighbour wins a's right")
        << two("border-right: 2px solid red", "border-left: 4px dotted blue") << "a"
        << "right"
        << "4 dotted #0000ff @6" << 2;
    QTest::newRow("the wider border stays b's left")
        << two("border-right: 2px solid red", "border-left: 4px dotted blue") << "b"
        << "left"
        << "4 dotted #0000ff @6" << 2;
    QTest::newRow("solid beats dashed") << two("border-right: 3px dashed red", "border-left: 3px solid blue") << "a"
                                        << "right"
                                        << "3 solid #0000ff @6" << 1;
    // Seen from b, the 3 px border gives its larger part, (3 + 1) / 2 = 2; the cell on the other
    // side is left with 1.
    QTest::newRow("double beats solid") << two("border-right: 3px double red", "border-left: 3px solid blue") << "b"
                                        << "left"
                                        << "3 double #ff0000 @6" << 2;
    QTest::newRow("outset beats ridge") << two("border-right: 3px ridge red", "border-left: 3px outset blue") << "a"
                                        << "right"
                                        << "3 outset #0000ff @6" << 1;
    // With width, style and rank all equal, the cell that is asked keeps its own border: a answers
    // red here and b answers blue in the next row. The halves still add up to 1 + 2 = 3.
    QTest::newRow("an equal neighbour leaves a its own")
        << two("border-right: 3px solid red", "border-left: 3px solid blue") << "a"
        << "right"
        << "3 solid #ff0000 @6" << 1;
    QTest::newRow("an equal neighbour leaves b its own")
        << two("border-right: 3px solid red", "border-left: 3px solid blue") << "b"
        << "left"
        << "3 solid #0000ff @6" << 2;
    // A 1 px border leaves nothing for the cell on its left: 1 / 2 is 0, and the pixel goes to b's
    // left half.
    QTest::newRow("none loses to any border") << two("border-right: none", "border-left: 1px solid blue") << "a"
                                              << "right"
                                              << "1 solid #0000ff @6" << 0;
    QTest::newRow("a none neighbour loses") << two("border-right: 3px solid red", "border-left: none") << "a"
                                            << "right"
                                            << "3 solid #ff0000 @6" << 1;
    QTest::newRow("the cell beats its row at equal width and style")
        << two("border-top: 2px solid red", "", "", " style='border-top: 2px solid blue'") << "a"
        << "top"
        << "2 solid #ff0000 @6" << 1;
    // Width is compared before origin, so 5 px at rank 5 beats 2 px at rank 6, and the top half is
    // (5 + 1) / 2 = 3.
    QTest::newRow("a wider row beats the cell")
        << two("border-top: 2px solid red", "", "", " style='border-top: 5px solid blue'") << "a"
        << "top"
        << "5 solid #0000ff @5" << 3;

    // Hidden anywhere takes the side away.
    QTest::newRow("hidden on the cell") << two("border-right: hidden", "border-left: 9px solid blue") << "a"
                                        << "right"
                                        << "-" << 0;
    // Hidden wins even over 9 px and takes the room away too: the reported half is 0 and not 4.
    QTest::newRow("hidden on the neighbour") << two("border-right: 9px solid red", "border-left: hidden") << "a"
                                             << "right"
                                             << "-" << 0;
    QTest::newRow("hidden on the row") << two("border-left: 9px solid red", "", "", " style='border-left: hidden'")
                                       << "a"
                                       << "left"
                                       << "-" << 0;
    QTest::newRow("hidden on the table") << two("border-left: 9px solid red", "", " style='border-left: hidden'") << "a"
                                         << "left"
                                         << "-" << 0;
    QTest::newRow("hidden on the section")
        << "<table><tbody style='border-bottom: hidden'><tr><td id=a style='border-bottom: 9px solid'></table>"
        << "a"
        << "bottom"
        << "-" << 0;
    QTest::newRow("hidden on a column")
        << "<table><col style='border-top: hidden'><tr><td id=a style='border-top: 9px solid'></table>"
        << "a"
        << "top"
        << "-" << 0;
    QTest::newRow("hidden on a column group")
        << "<table><colgroup style='border-bottom: hidden'><col></colgroup><tr><td id=a "
           "style='border-bottom: 9px solid'></table>"
        << "a"
        << "bottom"
        << "-" << 0;

    // Where a cell sits decides who takes part.
    QTest::newRow("the first cell meets the row's left border")
        << two("border-left: 1px solid red", "", "", " style='border-left: 6px solid blue'") << "a"
        << "left"
        << "6 solid #0000ff @5" << 3;
    // The row's 6 px border lies where the row starts, so between a and b it is not asked, and the
    // 2 px green border beats the 1 px red one.
    QTest::newRow("a middle cell does not") << two(
        "border-right: 1px solid red", "border-left: 2px solid green", "", " style='border-left: 6px solid blue'")
                                            << "b"
                                            << "left"
                                            << "2 solid #008000 @6" << 1;
    QTest::newRow("the table's edge") << two("border-left: 1px solid red", "", " style='border: 3px solid green'")
                                      << "a"
                                      << "left"
                                      << "3 solid #008000 @1" << 2;
    // The same 3 px table border gave 2 at the left edge and gives 1 here, because the right side
    // rounds down.
    QTest::newRow("the table's far edge")
        << two("", "border-right: 1px solid red", " style='border: 3px solid green'") << "b"
        << "right"
        << "3 solid #008000 @1" << 1;
    QTest::newRow("a section's left border at the edge")
        << "<table style='border-left: 2px solid green'><tbody style='border-left: 4px solid blue'><tr><td "
           "id=a></table>"
        << "a"
        << "left"
        << "4 solid #0000ff @4" << 2;

    // Column elements.
    QTest::newRow("a column's left border where it starts")
        << "<table><col><col style='border-left: 5px solid blue'><tr><td id=a><td id=b></table>"
        << "b"
        << "left"
        << "5 solid #0000ff @3" << 3;
    // The line between two columns can take its border from either of them, so the first column's
    // right border counts at b's left just as the second column's left border does.
    QTest::newRow("the column before, where it ends")
        << "<table><col style='border-right: 7px solid blue'><col><tr><td id=a><td id=b></table>"
        << "b"
        << "left"
        << "7 solid #0000ff @3" << 4;
    // The element covers columns 0 and 1, so its left border belongs to column 0 and its right one
    // to column 1. Neither falls between the cells, and b's own border gives (1 + 1) / 2 = 1.
    QTest::newRow("a column spanning the cell's column does not start there")
        << "<table><col span=2 style='border: 5px solid blue'><tr><td id=a><td id=b style='border-left: 1px solid "
           "red'></table>"
        << "b"
        << "left"
        << "1 solid #ff0000 @6" << 1;
    QTest::newRow("the group's left border on its first column")
        << "<table><colgroup style='border-left: 9px solid blue'><col><col></colgroup><tr><td id=a><td "
           "id=b></table>"
        << "a"
        << "left"
        << "9 solid #0000ff @2" << 5;
    // The group's borders lie at the outer sides of all its columns together, here a's left and
    // b's right. The 9 px make 5 on the left in the row above and 4 on the right.
    QTest::newRow("the group's right border on its last column")
        << "<table><colgroup style='border-right: 9px solid blue'><col><col></colgroup><tr><td id=a><td "
           "id=b></table>"
        << "b"
        << "right"
        << "9 solid #0000ff @2" << 4;
    QTest::newRow("a column's top border in the first row")
        << "<table><col style='border-top: 6px solid blue'><tr><td id=a></table>"
        << "a"
        << "top"
        << "6 solid #0000ff @3" << 3;

    // Rows and sections.
    QTest::newRow("5 px between rows: the upper cell's half")
        << "<table><tr><td id=a style='border-bottom: 5px solid'><tr><td id=b></table>"
        << "a"
        << "bottom"
        << "5 solid #000000 @6" << 2;
    QTest::newRow("5 px between rows: the lower cell's half")
        << "<table><tr><td id=a style='border-bottom: 5px solid'><tr><td id=b></table>"
        << "b"
        << "top"
        << "5 solid #000000 @6" << 3;
    QTest::newRow("the row above's bottom border")
        << "<table><tr style='border-bottom: 4px solid blue'><td id=a><tr><td id=b></table>"
        << "b"
        << "top"
        << "4 solid #0000ff @5" << 2;
    // Each of the 8 px borders would win by width if it were asked. They lie at the top of the
    // first row, however, and b is in the second.
    QTest::newRow("below the first row the section, columns and table stay out")
        << "<table style='border-top: 8px solid'><col style='border-top: 8px solid'><tbody style='border-top: 8px "
           "solid'><tr><td id=a><tr><td id=b style='border-top: 1px solid red'></table>"
        << "b"
        << "top"
        << "1 solid #ff0000 @6" << 1;
    // The section above ends the search: its 3 px bottom border counts, while the 9 px borders of
    // the column and the table are never reached.
    QTest::newRow("the body's first row meets the head's bottom and stops")
        << "<table style='border-top: 9px solid'><col style='border-top: 9px solid'><thead style='border-bottom: "
           "3px solid blue'><tr><td id=a></thead><tbody><tr><td id=b></table>"
        << "b"
        << "top"
        << "3 solid #0000ff @4" << 2;
    // The foot is written before the body but laid out after it, so its row is the one that
    // touches the table's bottom edge.
    QTest::newRow("the foot's last row meets the table")
        << "<table style='border-bottom: 3px solid green'><tfoot><tr><td id=a></tfoot><tbody><tr><td "
           "id=b></table>"
        << "a"
        << "bottom"
        << "3 solid #008000 @1" << 1;
    // For the same reason the body's last row is not the last of the table: b meets the foot's 2
    // px border, and the table's 9 px stay out.
    QTest::newRow("the body before the foot meets the foot's top")
        << "<table style='border-bottom: 9px solid'><tfoot style='border-top: 2px solid blue'><tr><td "
           "id=a></tfoot><tbody><tr><td id=b></table>"
        << "b"
        << "bottom"
        << "2 solid #0000ff @4" << 1;

    // Spans.
    QTest::newRow("below a column span, the spanning cell is above")
        << "<table><tr><td id=a colspan=2 style='border-bottom: 6px solid blue'><tr><td><td id=b></table>"
        << "b"
        << "top"
        << "6 solid #0000ff @6" << 3;
    // The spanning cell holds column 0 of both rows, which puts b in column 1 with a on its left.
    QTest::newRow("beside a row span, the spanning cell is before")
        << "<table><tr><td id=a rowspan=2 style='border-right: 6px solid blue'><td><tr><td id=b></table>"
        << "b"
        << "left"
        << "6 solid #0000ff @6" << 3;
    // The side is judged at the last column the cell covers, column 1 here, and not at the column
    // where the cell begins.
    QTest::newRow("a column span reaching the table's edge")
        << "<table style='border-right: 3px solid green'><tr><td id=a colspan=2><tr><td><td></table>"
        << "a"
        << "right"
        << "3 solid #008000 @1" << 1;

    // Right to left: column 0 is on the right.
    const QString rtl = QStringLiteral(" dir=rtl style='border-left: 3px solid green; border-right: 5px solid red'");
    // Rounding goes by the physical side and not by the reading direction: the right edge's 5 px
    // still round down to 2, and the left edge's 3 px, two rows below, still round up to 2.
    QTest::newRow("rtl: the first cell's right side is the table's right edge") << two("", "", rtl) << "a"
                                                                                << "right"
                                                                                << "5 solid #ff0000 @1" << 2;
    QTest::newRow("rtl: the first cell's left side meets the next cell's right")
        << two("", "border-right: 4px solid blue", rtl) << "a"
        << "left"
        << "4 solid #0000ff @6" << 2;
    QTest::newRow("rtl: the last cell's left side is the table's left edge") << two("", "", rtl) << "b"
                                                                             << "left"
                                                                             << "3 solid #008000 @1" << 2;
    // A column of a right-to-left table starts at its right side, so the right border of column 0
    // lies at the table's right edge, together with a's.
    QTest::newRow("rtl: a column's right border where the cell starts")
        << "<table dir=rtl><col style='border-right: 6px solid blue'><tr><td id=a><td id=b></table>"
        << "a"
        << "right"
        << "6 solid #0000ff @3" << 3;
}

void CollapsedBordersTest::resolution()
{
    QFETCH(QString, markup);
    QFETCH(QString, cell);
    QFETCH(QString, side);
    TestTableLayoutScope layout({50});
    RenderPage page(standards + collapsing + markup);
    page.root()->layout();
    const RenderTableCell* c = cellById(page, cell);
    QVERIFY(c);
    // The choice is checked before the half, so a wrong winner is reported as such and not as a
    // wrong width.
    QTEST(describe(resolve(c, side)), "winner");
    QTEST(reportedWidth(c, side), "reported");
}

// Follows insertBorderValue() from one insertion to the next. The list runs from the weakest value
// to the strongest, and the comparison goes by width, then style, then rank.
void CollapsedBordersTest::borderValueOrder()
{
    using E = StyleBorderEdge;
    // The edges are passed by address, so they are named variables declared ahead of the list and
    // outlive it.
    const E solid2 = edge(2, E::Solid, Qt::red);
    const E solid2Blue = edge(2, E::Solid, Qt::blue);
    const E dotted4 = edge(4, E::Dotted, Qt::red);
    const E dashed2 = edge(2, E::Dashed, Qt::red);
    const E none = edge(1, E::None, Qt::red);
    const E hidden = edge(1, E::Hidden, Qt::red);
    const E solid1 = edge(1, E::Solid, Qt::red);
    // The same value at another address, to show that edges are compared by what they hold and not
    // by pointer.
    const E solid2Copy = solid2;

    QList<ResolvedBorder> list;
    orvel::insertBorderValue(list, &solid2, 6);
    orvel::insertBorderValue(list, &dotted4, 6);
    QCOMPARE(describeList(list), QStringLiteral("2 solid #ff0000 @6 | 4 dotted #ff0000 @6"));
    // At equal width the weaker style goes first, and none before everything.
    orvel::insertBorderValue(list, &dashed2, 6);
    orvel::insertBorderValue(list, &none, 6);
    QCOMPARE(describeList(list),
        QStringLiteral("0 none #ff0000 @6 | 2 dashed #ff0000 @6 | 2 solid #ff0000 @6 | 4 dotted #ff0000 @6"));
    // A lower rank is weaker; an equal value held by another style is no new entry, nor is a null one.
    orvel::insertBorderValue(list, &solid2, 5);
    orvel::insertBorderValue(list, &solid2Copy, 6);
    orvel::insertBorderValue(list, nullptr, 6);
    // The fifth entry is the solid edge at rank 5; the copy and the null pointer added nothing.
    QCOMPARE(list.size(), 5);
    QCOMPARE(describe(list.at(2)), QStringLiteral("2 solid #ff0000 @5"));
    // A full tie but for the colour: the newcomer goes before the entry already there.
    orvel::insertBorderValue(list, &solid2Blue, 6);
    QCOMPARE(describe(list.at(3)), QStringLiteral("2 solid #0000ff @6"));
    QCOMPARE(describe(list.at(4)), QStringLiteral("2 solid #ff0000 @6"));
    // Hidden goes last and is stepped over by later insertions.
    orvel::insertBorderValue(list, &hidden, 6);
    // Hidden has width 0 like none, yet it stands at the other end of the list, so width alone
    // does not settle its place.
    QCOMPARE(describe(list.last()), QStringLiteral("0 hidden #ff0000 @6"));
    orvel::insertBorderValue(list, &solid1, 6);
    // Style is weighed before rank: 2 dashed at rank 6 stands ahead of 2 solid at rank 5. The 1 px
    // edge came last of all and still found its place right after none.
    QCOMPARE(describeList(list),
        QStringLiteral("0 none #ff0000 @6 | 1 solid #ff0000 @6 | 2 dashed #ff0000 @6 | 2 solid #ff0000 @5 | "
                       "2 solid #0000ff @6 | 2 solid #ff0000 @6 | 4 dotted #ff0000 @6 | 0 hidden #ff0000 @6"));
}

void CollapsedBordersTest::collectedListOfATable()
{
    TestTableLayoutScope layout({50});
    // Under the first row, 3 px dashed beats the cells' 2 px solid by width. At the top the cells'
    // 2 px beat the table's 1 px, so the table's border is left with the sides where the second
    // row has no border of its own.
    RenderPage page(standards + collapsing
        + "<table id=t style='border: 1px solid green'><tr style='border-bottom: 3px dashed blue'>"
          "<td style='border: 2px solid red'><td style='border: 2px solid red; border-left: hidden'>"
          "<tr><td><td></table>");
    page.root()->layout();
    QList<ResolvedBorder> list;
    tableById(page, QStringLiteral("t"))->collectCellBorderStyles(list);
    // Every distinct value once, weakest first: the none between the second row's cells, the
    // table's border on the outer sides below the first row, the cells' own, and the row's dashed
    // border that the second row's cells take above them; the hidden side adds nothing.
    QCOMPARE(describeList(list),
        QStringLiteral("0 none #000000 @6 | 1 solid #008000 @1 | 2 solid #ff0000 @6 | 3 dashed #0000ff @5"));
}

void CollapsedBordersTest::halvesShapeTheLayout()
{
    // The automatic layout: the columns' widths come from the cells' content plus their halves.
    RenderPage page(standards + collapsing
        + "<table id=t style='border: 5px solid'><tr><td id=a style='border-right: 9px solid'><div id=x "
          "style='width: 20px; height: 10px'></div><td id=b style='padding: 4px'><div id=y style='width: 20px; "
          "height: 10px'></div></table>");
    page.root()->layout();
    const orvel::RenderTable* table = tableById(page, QStringLiteral("t"));
    const RenderTableCell* a = cellById(page, QStringLiteral("a"));
    const RenderTableCell* b = cellById(page, QStringLiteral("b"));
    QVERIFY(table && a && b);
    // a: left 5 (the table's) gives 3 inside, right 9 gives 4; b: left 9 gives 5, right 5 gives 2.
    QCOMPARE(a->borderLeftWidth(), 3);
    QCOMPARE(a->borderRightWidth(), 4);
    QCOMPARE(b->borderLeftWidth(), 5);
    QCOMPARE(b->borderRightWidth(), 2);
    // No cell or row border competes at the top and bottom, so the table's 5 px are halved there
    // into 3 and 2.
    QCOMPARE(a->borderTopWidth(), 3);
    QCOMPARE(a->borderBottomWidth(), 2);
    // The table itself has no border box of its own: the outer halves lie outside it.
    QCOMPARE(table->borderLeftWidth(), 0);
    // Column a is 3 + 20 + 4 = 27 wide. Column b is 5 + 4 + 20 + 4 + 2 = 35 with its padding, so
    // it ends at 27 + 35 = 62.
    QCOMPARE(columnEdgesOf(table), QStringLiteral("0 27 62"));
    QCOMPARE(table->boxWidth(), 62);
    QCOMPARE(b->xPosition(), 27);
    const orvel::RenderObject* x = page.rendererById(QStringLiteral("x"));
    const orvel::RenderObject* y = page.rendererById(QStringLiteral("y"));
    QCOMPARE(QPoint(x->xPosition(), x->yPosition()), QPoint(3, 3));
    // Content starts after the half and the padding: 5 + 4 = 9 across and 3 + 4 = 7 down.
    QCOMPARE(QPoint(y->xPosition(), y->yPosition()), QPoint(9, 7));
    // Top half, padding, content, padding and bottom half: 3 + 4 + 10 + 4 + 2 = 23.
    QCOMPARE(b->boxHeight(), 23);
}

void CollapsedBordersTest::halvesFollowChanges_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("after");

    // The ids are the names that changeDocument() looks up. The markup in "after" has to be what
    // the changes make of "before"; replace() edits in place, so it is called on a copy.
    const QString two = QStringLiteral("<table id=t style='border: 2px solid'><tbody id=s><tr id=r>"
                                       "<td id=a style='border: 4px solid'><td id=b style='border: 6px solid'>"
                                       "</table>");
    // Between the cells b's border wins, so the halves there go from 3 and 3 to 5 and 5: a has to
    // follow although its own style stays the same.
    QTest::newRow("the neighbour's style")
        << two << QStringList {"attr b style border: 10px solid"} << QString(two).replace("6px", "10px");
    // With only 1 px of its own, a loses its left side to the table's 2 px, and the half there
    // goes from 2 to 1.
    QTest::newRow("the cell's own style")
        << two << QStringList {"attr a style border: 1px solid"} << QString(two).replace("4px", "1px");
    QTest::newRow("the row's style") << two << QStringList {"attr r style border-top: 12px solid"}
                                     << QString(two).replace("<tr id=r>", "<tr id=r style='border-top: 12px solid'>");
    QTest::newRow("the section's style") << two << QStringList {"attr s style border-bottom: 14px double"}
                                         << QString(two).replace(
                                                "<tbody id=s>", "<tbody id=s style='border-bottom: 14px double'>");
    // At the outer sides 16 px beats both cells, so a's left and b's right become 8.
    QTest::newRow("the table's style") << two << QStringList {"attr t style border: 16px solid"}
                                       << QString(two).replace("2px", "16px");
    // The cells' widths were resolved in the collapsing model; now each cell has its own border again.
    QTest::newRow("the table separates its borders")
        << two << QStringList {"attr t style border: 2px solid; border-collapse: separate"}
        << QString(two).replace("border: 2px solid'", "border: 2px solid; border-collapse: separate'");
    const QString wideLeft = QString(two).replace("border: 2px solid'", "border: 2px solid; border-left: 20px solid'");
    // The 20 px border stays on the physical left while the cells change places: the half of 10
    // belongs to a before the change and to b after it.
    QTest::newRow("the table's direction") << wideLeft << QStringList {"attr t dir rtl"}
                                           << QString(wideLeft).replace("<table id=t", "<table id=t dir=rtl");
    // b's right is no longer the table's edge: its own 6 px gave 3, and c's 8 px give 4.
    QTest::newRow("a cell placed after") << two << QStringList {"append r td c border: 8px solid"}
                                         << QString(two).replace(
                                                "</table>", "<td id=c style='border: 8px solid'></table>");
    // The new row is laid out empty once, since the changes are applied one by one. In the end a's
    // bottom meets 9 px and reports 4, and c's top reports 5.
    QTest::newRow("a row placed below")
        << two << QStringList {"append s tr r2 border-top: 9px solid", "append r2 td c border: 1px solid"}
        << QString(two).replace(
               "</table>", "<tr id=r2 style='border-top: 9px solid'><td id=c style='border: 1px solid'></table>");
    QTest::newRow("the neighbour removed")
        << two << QStringList {"remove b"} << QString(two).replace("<td id=b style='border: 6px solid'>", "");
    // Now a sits in the second column, with c's 11 px on its left: (11 + 1) / 2 = 6.
    QTest::newRow("a cell put in front") << two << QStringList {"before a td c border: 11px solid"}
                                         << QString(two).replace(
                                                "<td id=a", "<td id=c style='border: 11px solid'><td id=a");
    // The span takes column 1 of the second row and moves d on to column 2. So c's right meets b's
    // 6 px instead of d, and its half goes from 1 to 3.
    QTest::newRow("the neighbour spans a new row")
        << QString(two).replace("</table>", "<tr><td id=c style='border: 3px solid'><td id=d></table>")
        << QStringList {"attr b rowspan 2"}
        << QString(two)
               .replace("<td id=b", "<td id=b rowspan=2")
               .replace("</table>", "<tr><td id=c style='border: 3px solid'><td id=d></table>");
    // The single column ends between a and b, so its 13 px give 6 to a's right and 7 to b's left.
    QTest::newRow("a column element comes")
        << two << QStringList {"before s col k border-right: 13px solid"}
        << QString(two).replace("<tbody", "<col id=k style='border-right: 13px solid'><tbody");
    const QString grouped
        = QStringLiteral("<table id=t><colgroup id=g style='border-left: 7px solid; border-right: 9px solid'>"
                         "<col id=k></colgroup><tbody id=s><tr id=r><td id=a><td id=b></table>");
    // The group widens with its column. Its right border moves from between the cells to b's
    // right, where the half is 4, and a's right falls from 4 to 0.
    QTest::newRow("a column's span") << grouped << QStringList {"attr k span 2"}
                                     << QString(grouped).replace("<col id=k>", "<col id=k span=2>");
    // k0 takes the first column of the table and k moves to the second, so a's left goes from (7 +
    // 1) / 2 = 4 to (15 + 1) / 2 = 8.
    QTest::newRow("a column joins the group")
        << grouped << QStringList {"before k col k0 border-left: 15px solid"}
        << QString(grouped).replace("<col id=k>", "<col id=k0 style='border-left: 15px solid'><col id=k>");
    // The head gets its row and its cell one change at a time, with a layout after each. At the
    // end a's top meets the 15 px border and reports 8, and x's bottom reports 7.
    QTest::newRow("a head section above")
        << two << QStringList {"before s thead h border-bottom: 15px solid", "append h tr hr", "append hr td x"}
        << QString(two).replace(
               "<tbody", "<thead id=h style='border-bottom: 15px solid'><tr id=hr><td id=x></thead><tbody");
}

// The widths a cell reports, asked before a change, follow the change: they are those of the
// same table built in its final state.
void CollapsedBordersTest::halvesFollowChanges()
{
    QFETCH(QString, before);
    QFETCH(QStringList, changes);
    QFETCH(QString, after);
    const QStringList ids {"a", "b", "c", "d", "x"};
    TestTableLayoutScope layout({50});
    RenderPage page(standards + collapsing + before);
    page.root()->layout();
    // Asking first matters: if a cell went on giving these widths after the change, the comparison
    // at the end would show it.
    const QString old = reportedHalves(page, ids);
    for (const QString& change : changes) {
        changeDocument(page, change);
        // The document's changes are brought into the render tree first, so that the layout works
        // on the new styles and cells.
        page.document->updateRendering();
        page.root()->layout();
    }
    RenderPage fresh(standards + collapsing + after);
    fresh.root()->layout();
    const QString expected = reportedHalves(fresh, ids);
    // A row whose change moves nothing would also pass with outdated widths, so it is rejected
    // here.
    QVERIFY2(expected != old, "the change must move a half");
    QCOMPARE(reportedHalves(page, ids), expected);
}

void CollapsedBordersTest::painting_data()
{
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QList<FilledRect>>("expected");

    // One row 20 px high at (10, 10), two columns 30 px wide; the expected strips are the cells'
    // boxes widened by the outer halves, in list order (weaker first).
    const QColor red(Qt::red);
    const QColor blue(Qt::blue);
    // The CSS colour green is (0, 128, 0), while Qt::green is (0, 255, 0) and would not match the
    // page.
    const QColor green(0, 128, 0);
    // The first cell's box is x 10 to 39 and y 10 to 29. Its 2 px top border covers y 9 and 10,
    // and the 4 px border between the cells covers x 38 to 41. The red strips therefore run from x
    // 9 to 41, and the blue ones drawn later cover their right ends.
    QTest::newRow("the wider neighbour's border is drawn by its owner")
        << ""
        << "<td style='border: 2px solid red'><td style='border: 4px solid blue'>"
        << QList<FilledRect> {{QRect(QPoint(9, 9), QPoint(41, 10)), red}, {QRect(QPoint(9, 29), QPoint(41, 30)), red},
               {QRect(QPoint(9, 9), QPoint(10, 30)), red}, {QRect(QPoint(38, 8), QPoint(71, 11)), blue},
               {QRect(QPoint(38, 28), QPoint(71, 31)), blue}, {QRect(QPoint(38, 8), QPoint(41, 31)), blue},
               {QRect(QPoint(68, 8), QPoint(71, 31)), blue}};
    // The unseen border still takes its room, so the red strips reach x 41 as before. Between the
    // cells nothing is drawn, as that border belongs to the hidden cell.
    QTest::newRow("a hidden owner leaves its border undrawn")
        << ""
        << "<td style='border: 2px solid red'><td style='border: 4px solid blue; visibility: hidden'>"
        << QList<FilledRect> {{QRect(QPoint(9, 9), QPoint(41, 10)), red}, {QRect(QPoint(9, 29), QPoint(41, 30)), red},
               {QRect(QPoint(9, 9), QPoint(10, 30)), red}};
    // Of the 3 px, one lies outside the cells at y 9 and two inside at y 10 and 11. There are no
    // side borders to widen the strip, so it spans the two cell boxes, x 10 to 69.
    QTest::newRow("a row's border is drawn by every cell along it")
        << "border-top: 3px solid green"
        << "<td><td>" << QList<FilledRect> {{QRect(QPoint(10, 9), QPoint(69, 11)), green}};
    QTest::newRow("transparent and none are not drawn")
        << ""
        << "<td style='border: 4px solid transparent'><td style='border-top: 4px none blue'>" << QList<FilledRect> {};
}

void CollapsedBordersTest::painting()
{
    QFETCH(QString, row);
    QFETCH(QString, cells);
    QFETCH(QList<FilledRect>, expected);
    TestTableLayoutScope layout({30});
    // The cells have no content, so the row's style has to supply the 20 px that the expected
    // strips are based on.
    RenderPage page(standards + collapsing + "<table><tr style='height: 20px; " + row + "'>" + cells + "</table>");
    const QImage image = paintTable(page, QSize(90, 50));
    QCOMPARE(firstDifference(image, drawnImage(QSize(90, 50), expected), 8), QString());
}

void CollapsedBordersTest::jointsTakeTheStrongerBorder()
{
    // A 2 px row border crosses the 6 px border between the cells: the wider one is painted last
    // and keeps the joint.
    TestTableLayoutScope layout({30});
    RenderPage page(standards + collapsing
        + "<table><tr style='height: 20px'><td style='border-bottom: 2px solid red'>"
          "<td style='border-bottom: 2px solid red; border-left: 6px solid blue'>"
          "<tr style='height: 20px'><td><td style='border-left: 6px solid blue'></table>");
    const QImage image = paintTable(page, QSize(90, 60));
    // The red border covers y 29 and 30 and the blue one x 37 to 42, so (40, 29) lies in both. The
    // two points after it lie left and right of the joint and show that the red border is drawn up
    // to it from both cells.
    QCOMPARE(image.pixelColor(40, 29), QColor(Qt::blue));
    QCOMPARE(image.pixelColor(20, 29), QColor(Qt::red));
    QCOMPARE(image.pixelColor(50, 29), QColor(Qt::red));
}

QTEST_MAIN(CollapsedBordersTest)
#include "tst_collapsed_borders.moc"
