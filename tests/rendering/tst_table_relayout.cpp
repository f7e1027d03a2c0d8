// Relaying a table out after a change inside it: the section keeps what rows and cells left behind
// (their heights, their cells' places and reach) and works out again only what the change touches,
// which must give exactly what a table laid out once in its final state gives.

#include "line_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/render_layer.h"
#include "rendering/render_table.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_section.h"

#include <QPainter>
#include <QtTest>

#include <functional>

using orvel::RenderObject;

namespace {

const QString pageCss = QStringLiteral("body { margin: 0; font-size: 10px } table { width: 300px }");

const QString words = QStringLiteral("some words that wrap ");

// Rows of short cells around the row the change is made in (#r, with the cells #a, #b and #c).
QString rowsAround(const QString& changedRow, const QString& tableAttributes = QString())
{
    QString markup = QStringLiteral("<table id=t border=1 %1>").arg(tableAttributes);
    for (int r = 0; r < 4; ++r)
        markup += QStringLiteral("<tr><td>%1</td><td>above</td><td>x</td></tr>").arg(r);
    markup += changedRow;
    for (int r = 0; r < 4; ++r)
        markup += QStringLiteral("<tr><td>%1</td><td>below</td><td>y</td></tr>").arg(r);
    return markup + QStringLiteral("</table><p>after the table</p>");
}

QString geometry(const orvel::RenderCanvas* top)
{
    QString out = QStringLiteral("document %1x%2\n").arg(top->documentWidth()).arg(top->documentHeight());
    std::function<void(const RenderObject*, int)> walk = [&](const RenderObject* o, int depth) {
        out += QStringLiteral("%1%2 %3,%4 %5x%6 extra %7 %8")
                   .arg(QString(depth, QLatin1Char(' ')), QLatin1String(o->debugClassName()))
                   .arg(o->xPosition())
                   .arg(o->yPosition())
                   .arg(o->boxWidth())
                   .arg(o->boxHeight())
                   .arg(o->cellExtraTop())
                   .arg(o->cellExtraBottom());
        if (!o->isTextObject()) {
            out += QStringLiteral(" reach %1 %2 %3 %4 inner %5 %6 %7 %8")
                       .arg(o->leftExtent(false))
                       .arg(o->topExtent(false))
                       .arg(o->rightExtent(false))
                       .arg(o->bottomExtent(false))
                       .arg(o->leftExtent(true))
                       .arg(o->topExtent(true))
                       .arg(o->rightExtent(true))
                       .arg(o->bottomExtent(true));
        }
        if (o->isBlockObject()) {
            out += QStringLiteral(" extents %1 %2 %3 %4")
                       .arg(o->overflowExtentLeft())
                       .arg(o->overflowExtentTop())
                       .arg(o->overflowExtentWidth())
                       .arg(o->overflowExtentHeight());
        }
        if (o->isTableSectionObject()) {
            const auto* section = static_cast<const orvel::RenderTableSection*>(o);
            QStringList edges;
            for (int edge : section->rowEdges())
                edges << QString::number(edge);
            out += QStringLiteral(" edges ") + edges.join(QLatin1Char(' '));
            for (int r = 0; r < section->rowCount(); ++r)
                out += QStringLiteral(" baseline %1").arg(section->rowEntry(r).baseline);
        }
        if (o->isTableObject()) {
            QStringList edges;
            for (int edge : static_cast<const orvel::RenderTable*>(o)->columnEdges())
                edges << QString::number(edge);
            out += QStringLiteral(" columns ") + edges.join(QLatin1Char(' '));
        }
        out += QLatin1Char('\n');
        for (const RenderObject* c = o->firstChildRenderer(); c; c = c->nextSibling())
            walk(c, depth + 1);
    };
    walk(top, 0);
    return out;
}

// text: #id's first child's text becomes the argument; style: #id's style attribute becomes the
// argument; remove: #id leaves the document; row: a new row of three cells with the argument's
// text goes before #id.
void applyChange(RenderPage& page, const QString& change, const QString& id, const QString& argument)
{
    DOM::ElementImpl* element = page.byId(id);
    QVERIFY(element);
    int code = 0;
    if (change == QLatin1String("text")) {
        DOM::NodeImpl* node = element->firstChild();
        QVERIFY(node && node->isTextNode());
        static_cast<DOM::TextImpl*>(node)->setData(DOM::DOMString(argument), code);
    } else if (change == QLatin1String("style")) {
        element->setAttribute(DOM::DOMString("style"), DOM::DOMString(argument), code);
    } else if (change == QLatin1String("remove")) {
        element->parentNode()->removeChild(element, code);
    } else if (change == QLatin1String("row")) {
        DOM::ElementImpl* row = page.document->createElement(DOM::DOMString(QStringLiteral("tr")));
        row->ref();
        for (int c = 0; c < 3; ++c) {
            DOM::ElementImpl* cell = page.document->createElement(DOM::DOMString(QStringLiteral("td")));
            cell->ref();
            cell->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(argument)), code);
            row->appendChild(cell, code);
            cell->deref();
        }
        element->parentNode()->insertBefore(row, element, code);
        row->deref();
    } else {
        QFAIL("unknown change");
    }
    QCOMPARE(code, 0);
}

// Applies one change written as its kind, the element's id and the argument.
void applyStep(RenderPage& page, const QString& change)
{
    const QStringList parts = change.split(QLatin1Char(' '));
    QVERIFY(parts.size() >= 2);
    applyChange(page, parts.at(0), parts.at(1), parts.mid(2).join(QLatin1Char(' ')));
}

void update(RenderPage& page)
{
    page.document->updateRendering();
    layOut(page);
}

} // namespace

class TableRelayoutTest : public QObject {
    Q_OBJECT

private slots:
    void changeEqualsFreshLayout_data();
    void changeEqualsFreshLayout();
    void changesInTurnEqualFreshLayout();
    void sequenceEqualsFreshLayout_data();
    void sequenceEqualsFreshLayout();
    void runsOfRowsEqualFreshLayout_data();
    void runsOfRowsEqualFreshLayout();
};

void TableRelayoutTest::changeEqualsFreshLayout_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("argument");

    const QString plain = rowsAround(QStringLiteral("<tr id=r><td id=a>word</td><td id=b>b</td><td>c</td></tr>"));
    QTest::newRow("a word for another, the row as high") << plain << "text"
                                                         << "a"
                                                         << "other";
    QTest::newRow("the row grows, the rows below move") << plain << "text"
                                                        << "a" << words + words + words;
    QTest::newRow("a long word widens the columns") << plain << "text"
                                                    << "a"
                                                    << "averyveryverylongwordindeed";
    QTest::newRow("a cell emptied") << plain << "text"
                                    << "b"
                                    << "";
    // The column keeps what its widest cells give it: the table is spared computing its columns
    // only while the changed cell stays inside them.
    QTest::newRow("a narrow cell stays inside its column") << plain << "text"
                                                           << "b"
                                                           << "bb";
    QTest::newRow("a narrow cell outgrows its column") << plain << "text"
                                                       << "b"
                                                       << "considerablywider";
    QTest::newRow("the widest cell narrows") << plain << "text"
                                             << "a"
                                             << "w";
    QTest::newRow("a cell's width set") << plain << "style"
                                        << "b"
                                        << "width: 120px";
    QTest::newRow("a cell's height set") << plain << "style"
                                         << "b"
                                         << "height: 60px";
    QTest::newRow("a cell aligned to the middle") << plain << "style"
                                                  << "b"
                                                  << "vertical-align: middle";
    QTest::newRow("a row's height set") << plain << "style"
                                        << "r"
                                        << "height: 45px";
    QTest::newRow("a row removed") << plain << "remove"
                                   << "r"
                                   << "";
    QTest::newRow("a cell removed") << plain << "remove"
                                    << "b"
                                    << "";
    QTest::newRow("a cell hidden") << plain << "style"
                                   << "b"
                                   << "display: none";

    const QString shrinking
        = rowsAround(QStringLiteral("<tr id=r><td id=a>%1%1%1</td><td id=b>b</td><td>c</td></tr>").arg(words));
    QTest::newRow("the row shrinks, the rows below move up") << shrinking << "text"
                                                             << "a"
                                                             << "short";

    QTest::newRow("the first row grows") << QStringLiteral(
        "<table border=1><tr id=r><td id=a>a</td><td>b</td></tr><tr><td>c</td><td>d</td></tr>"
        "<tr><td>e</td><td>f</td></tr></table>")
                                         << "text"
                                         << "a" << words + words;
    QTest::newRow("the last row grows") << QStringLiteral(
        "<table border=1><tr><td>c</td><td>d</td></tr><tr id=r><td id=a>a</td><td>b</td></tr>"
        "</table><p>after</p>") << "text"
                                        << "a" << words + words;

    // A cell over three rows: its own height spreads over the rows it spans.
    const QString spanning = rowsAround(
        QStringLiteral("<tr id=r><td id=a rowspan=3>a</td><td>b</td><td>c</td></tr><tr><td>d</td><td>e</td></tr>"
                       "<tr><td>f</td><td id=b>g</td></tr>"));
    QTest::newRow("a spanning cell grows") << spanning << "text"
                                           << "a" << words + words + words + words;
    QTest::newRow("a cell beside a spanning one grows") << spanning << "text"
                                                        << "b" << words + words;

    // Baselines: the tallest first line sets where every baseline-aligned cell of the row starts.
    const QString baselines = rowsAround(QStringLiteral(
        "<tr id=r><td id=a>a</td><td id=b style='font-size: 30px'>big</td><td style='vertical-align: bottom'>c</td>"
        "</tr>"));
    QTest::newRow("a baseline cell's font grows") << baselines << "style"
                                                  << "a"
                                                  << "font-size: 40px";
    QTest::newRow("the tallest baseline shrinks") << baselines << "style"
                                                  << "b"
                                                  << "font-size: 8px";

    // A table taller than its rows hands the extra height out; a change alters every share.
    const QString tall = rowsAround(
        QStringLiteral("<tr id=r><td id=a>a</td><td>b</td><td>c</td></tr>"), QStringLiteral("style='height: 400px'"));
    QTest::newRow("a row of a tall table grows") << tall << "text"
                                                 << "a" << words + words + words;
    const QString percentRows
        = rowsAround(QStringLiteral("<tr id=r style='height: 30%'><td id=a>a</td><td>b</td><td>c</td></tr>"),
            QStringLiteral("style='height: 300px'"));
    QTest::newRow("a percentage row's cell grows") << percentRows << "text"
                                                   << "a" << words + words;

    // A block of percentage height in a cell of a sized row gets the row's height imposed.
    const QString imposed = rowsAround(QStringLiteral(
        "<tr id=r><td id=a style='height: 50px'><div id=p style='height: 100%; background: red'>a</div></td>"
        "<td id=b>b</td><td>c</td></tr>"));
    QTest::newRow("beside a percentage-height block") << imposed << "text"
                                                      << "b" << words + words + words;
    QTest::newRow("the sized cell grows") << imposed << "style"
                                          << "a"
                                          << "height: 90px";

    // Something inside a cell that reaches out of it, then moves by its offsets alone.
    const QString reaching = rowsAround(
        QStringLiteral("<tr id=r><td id=a>a<span id=s style='position: relative; top: 5px'>moved</span></td><td>b</td>"
                       "<td>c</td></tr>"));
    QTest::newRow("a relative span moves down past its row") << reaching << "style"
                                                             << "s"
                                                             << "position: relative; top: 300px; left: 400px";
    QTest::newRow("a cell moves by its offsets") << reaching << "style"
                                                 << "a"
                                                 << "position: relative; top: -50px";

    const QString separate = rowsAround(QStringLiteral("<tr id=r><td id=a>a</td><td>b</td><td>c</td></tr>"),
        QStringLiteral("style='border-collapse: collapse'"));
    QTest::newRow("a cell of a collapsing table grows") << separate << "text"
                                                        << "a" << words + words;
    QTest::newRow("right to left") << QStringLiteral("<div dir=rtl>") + plain + QStringLiteral("</div>") << "text"
                                   << "a" << words + words;
}

void TableRelayoutTest::changeEqualsFreshLayout()
{
    QFETCH(QString, markup);
    QFETCH(QString, change);
    QFETCH(QString, id);
    QFETCH(QString, argument);

    RenderPage changed(markup, pageCss);
    layOut(changed);
    applyChange(changed, change, id, argument);
    update(changed);

    // The same change before the first layout: nothing is left from an earlier one.
    RenderPage fresh(markup, pageCss);
    applyChange(fresh, change, id, argument);
    update(fresh);

    QCOMPARE(geometry(changed.root()), geometry(fresh.root()));
}

// One change after another, each laid out, ends as the last state laid out once.
void TableRelayoutTest::changesInTurnEqualFreshLayout()
{
    const QString markup = rowsAround(QStringLiteral(
        "<tr id=r><td id=a>a</td><td id=b rowspan=2>b</td><td id=c>c</td></tr><tr><td>d</td><td id=e>e</td></tr>"));
    struct Step {
        const char* change;
        const char* id;
        QString argument;
    };
    const QVector<Step> steps {
        {"text", "a", words + words + words},
        {"text", "c", QStringLiteral("c")},
        {"text", "b", words + words + words + words},
        {"text", "a", QStringLiteral("a")},
        {"style", "e", QStringLiteral("vertical-align: middle; height: 70px")},
        {"text", "b", QStringLiteral("b")},
        {"style", "c", QStringLiteral("padding: 20px")},
    };
    RenderPage changed(markup, pageCss);
    layOut(changed);
    RenderPage fresh(markup, pageCss);
    for (const Step& step : steps) {
        applyChange(changed, QLatin1String(step.change), QLatin1String(step.id), step.argument);
        update(changed);
        applyChange(fresh, QLatin1String(step.change), QLatin1String(step.id), step.argument);
    }
    update(fresh);
    QCOMPARE(geometry(changed.root()), geometry(fresh.root()));
}

namespace {

// Rows of cells in three columns, many more than a change touches, with the rows #r1 and #r2
// (cells #a1 #b1 #c1 and #a2 #b2 #c2) among them. The first row's long cells give every column
// more than the changes below ask, so that a change moves rows without changing the columns.
QString longTable(const QString& tableAttributes = QString(), const QString& r1Cells = QString())
{
    QString markup = QStringLiteral("<table id=t border=1 %1>").arg(tableAttributes);
    const QString widest = QString(words).repeated(40);
    markup += QStringLiteral("<tr><td>%1</td><td>%1</td><td>%1</td></tr>").arg(widest);
    for (int r = 0; r < 30; ++r) {
        if (r == 8) {
            markup += r1Cells.isEmpty()
                ? QStringLiteral("<tr id=r1><td id=a1>a</td><td id=b1>b</td><td id=c1>c</td></tr>")
                : QStringLiteral("<tr id=r1>%1</tr>").arg(r1Cells);
        } else if (r == 20) {
            markup += QStringLiteral("<tr id=r2><td id=a2>a</td><td id=b2>b</td><td id=c2>c</td></tr>");
        } else {
            markup += QStringLiteral("<tr><td>%1</td><td>cell</td><td>text</td></tr>").arg(r);
        }
    }
    return markup + QStringLiteral("</table><p>after the table</p>");
}

} // namespace

// Each step is "change id argument" (the argument may hold spaces); the changed page is laid out
// after every step, the fresh one once with all of them made.
void TableRelayoutTest::sequenceEqualsFreshLayout_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("steps");

    const QString wide = words + words + words + words;
    const QString plain = longTable();
    QTest::newRow("a row grows and shrinks back, the rows below move both ways")
        << plain << QStringList {"text a1 " + wide, "text a1 a", "text a1 " + words, "text a1 x"};
    QTest::newRow("two rows apart change in turn")
        << plain << QStringList {"text a1 " + wide, "text b2 " + wide, "text a1 a", "text c2 " + words, "text b2 b"};
    QTest::newRow("a column's widest cell grows, then narrows below the others")
        << plain
        << QStringList {"text b1 averyveryverylongwordindeed", "text b1 bb", "text b2 cellcellcellcell", "text b2 b"};
    QTest::newRow("the last row grows and shrinks")
        << longTable() + QString() << QStringList {"text c2 " + wide, "text c2 c", "text c2 " + words};
    QTest::newRow("a row's height set, then the row grows past it and back")
        << plain << QStringList {"style r1 height: 80px", "text a1 " + wide + wide, "text a1 a", "style r1 "};
    QTest::newRow("a cell over three rows grows and shrinks")
        << longTable(QString(), QStringLiteral("<td id=a1 rowspan=3>a</td><td id=b1>b</td><td id=c1>c</td>"))
        << QStringList {"text a1 " + wide + wide, "text b1 " + wide, "text a1 a", "text b1 b"};
    QTest::newRow("a cell over two columns grows and shrinks")
        << longTable(QString(), QStringLiteral("<td id=a1 colspan=2>a</td><td id=c1>c</td>"))
        << QStringList {"text a1 " + wide, "text a1 averyveryverylongwordindeed", "text a1 a"};
    // Content reaching out of its row: the part of the section's reach that the rows which only
    // move keep, or lose to another row.
    QTest::newRow("content below the change reaching further down")
        << longTable(QString(),
               QStringLiteral("<td id=a1>a</td><td id=b1>b<span style='position: relative; top: 2000px'>far</span>"
                              "</td><td id=c1>c</td>"))
        << QStringList {"text a2 " + wide, "text a2 a", "text c2 " + wide + wide};
    QTest::newRow("content above the change reaching past the rows below")
        << longTable(QString(),
               QStringLiteral("<td id=a1>a</td><td id=b1>b<span id=s style='position: relative; top: 500px'>far</span>"
                              "</td><td id=c1>c</td>"))
        << QStringList {"text a2 " + wide + wide + wide, "text a2 a", "style s position: relative; top: -300px",
               "text a2 " + wide};
    // A block moved down by its offsets makes its cell reach below the row, here past the
    // section's end: the row above the change (#r1) by far, the one below it (#r2) by less, until
    // the change moves it further down than the first, and back.
    const auto overflowing = [](const QString& id, int by) {
        return QStringLiteral("<td id=a%1>a</td><td><div style='position: relative; top: %2px'>moved</div></td>"
                              "<td>c</td>")
            .arg(id)
            .arg(by);
    };
    QString reachingRows = longTable();
    reachingRows.replace(QStringLiteral("<td id=a1>a</td><td id=b1>b</td><td id=c1>c</td>"), overflowing("1", 1500))
        .replace(QStringLiteral("<td id=a2>a</td><td id=b2>b</td><td id=c2>c</td>"), overflowing("2", 800));
    reachingRows.replace(QStringLiteral("<tr><td>12</td><td>cell</td><td>text</td></tr>"),
        QStringLiteral("<tr><td id=m>m</td><td>cell</td><td>text</td></tr>"));
    const QString tall = QString(wide).repeated(4);
    QTest::newRow("rows reaching past the section, the lower one moved past the upper")
        << reachingRows << QStringList {"text m " + tall, "text m m", "text m " + tall + tall, "text m " + wide};
    // A cell that only widens its column: the table takes the new widths without gathering the
    // other cells, and what holds the table measures it again.
    QTest::newRow("a cell's longest word grows past its column's, then past that")
        << plain
        << QStringList {"text a1 averyverylongword", "text b2 averyveryverylongwordindeed", "text a1 a",
               "text a1 averyveryveryverylongwordindeedreally"};
    QTest::newRow("a table inside a cell, its cell widened")
        << QStringLiteral("<table border=1><tr><td>") + longTable()
            + QStringLiteral("</td><td id=o>outer</td></tr></table>")
        << QStringList {"text a1 averyverylongword", "text o averyveryverylongwordindeed",
               "text a1 averyveryveryverylongwordindeedreally"};
    QTest::newRow("a table in a shrinking block beside a float")
        << QStringLiteral("<div style='float: left; width: 50px'>f</div><div style='display: inline-block'>")
            + longTable(QStringLiteral("style='width: auto'")) + QStringLiteral("</div>")
        << QStringList {"text a1 averyverylongword", "text a1 averyveryveryverylongwordindeedreally", "text b1 bb"};
    QTest::newRow("a table with a wide caption")
        << longTable().replace(QStringLiteral("<table id=t border=1 >"),
               QStringLiteral("<table id=t border=1><caption>acaptionwiderthanthecolumnsofthetable</caption>"))
        << QStringList {"text a1 averyverylongword", "text a1 averyveryveryveryveryveryverylongwordindeedreally"};
    QTest::newRow("a fixed layout table")
        << longTable(QStringLiteral("style='table-layout: fixed; width: 280px'"))
        << QStringList {"text a1 " + wide, "text b2 averyveryverylongwordindeed", "text a1 a"};
    QTest::newRow("percentage columns") << longTable(
        QString(), QStringLiteral("<td id=a1 width='20%'>a</td><td id=b1 width='50%'>b</td><td id=c1>c</td>"))
                                        << QStringList {"text a1 " + wide, "text b1 averyveryverylongwordindeed",
                                               "text a1 a", "text b1 b"};
    QTest::newRow("a table of a given height") << longTable(QStringLiteral("style='height: 1500px'"))
                                               << QStringList {"text a1 " + wide, "text c2 " + wide, "text a1 a"};
    QTest::newRow("spacing between the rows") << longTable(QStringLiteral("style='border-spacing: 3px 9px'"))
                                              << QStringList {"text a1 " + wide, "text a1 a", "text a2 " + words};
}

void TableRelayoutTest::sequenceEqualsFreshLayout()
{
    QFETCH(QString, markup);
    QFETCH(QStringList, steps);

    RenderPage changed(markup, pageCss);
    layOut(changed);
    RenderPage fresh(markup, pageCss);
    for (const QString& step : steps) {
        applyStep(changed, step);
        update(changed);
        applyStep(fresh, step);
    }
    update(fresh);
    QCOMPARE(geometry(changed.root()), geometry(fresh.root()));
}

namespace {

// A table of many more rows than the section moves at a time below a change: after the first,
// wide row (row 0), row i is #r<i> with the cells #a<i>, #b<i> and #c<i>.
QString manyRows(int rows, const QString& tableAttributes = QString(), const QMap<int, QString>& rowCells = {})
{
    QString markup = QStringLiteral("<table id=t border=1 %1>").arg(tableAttributes);
    const QString widest = QString(words).repeated(40);
    markup += QStringLiteral("<tr><td>%1</td><td>%1</td><td>%1</td></tr>").arg(widest);
    for (int r = 1; r < rows; ++r) {
        const QString cells
            = rowCells.value(r, QStringLiteral("<td id=a%1>%1</td><td id=b%1>cell</td><td id=c%1>text</td>").arg(r));
        markup += QStringLiteral("<tr id=r%1>%2</tr>").arg(r).arg(cells);
    }
    return markup + QStringLiteral("</table><p>after the table</p>");
}

// What the page paints in a band of the document.
QImage paintBand(RenderPage& page, const QRect& band)
{
    QImage image(band.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.translate(-band.topLeft());
    page.root()->ownLayer()->paint(&painter, band);
    painter.end();
    return image;
}

// The id of the element hit at a point of the document, or of a hit text's element.
QString idHitAt(RenderPage& page, const QPoint& point)
{
    orvel::HitTestRecord record;
    record.readOnly = true;
    page.root()->ownLayer()->hitTest(record, point.x(), point.y());
    DOM::NodeImpl* node = record.innerNode;
    if (node && !node->isElementNode())
        node = node->parentNode();
    if (!node)
        return QString();
    return static_cast<DOM::ElementImpl*>(node)->getAttribute(DOM::DOMString("id")).string();
}

} // namespace

// Changes in a table long enough that the rows below a change move in runs, each step laid out
// (a step's changes, split by " | ", together), against the state after it laid out once: every
// row's and cell's place, the edges and reach, the paint of a band far below the changes and
// what a point there hits.
void TableRelayoutTest::runsOfRowsEqualFreshLayout_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("steps");

    const QString wide = words + words + words + words;
    const QString plain = manyRows(300);
    QTest::newRow("a row grows and shrinks back, the rows below move both ways")
        << plain << QStringList {"text a10 " + wide, "text a10 10", "text a10 " + words, "text a10 x"};
    // The first row that moves is a run's first, its last, and the one after.
    QTest::newRow("rows about a run's ends grow and shrink")
        << plain
        << QStringList {"text a62 " + wide, "text a63 " + wide, "text a64 " + wide, "text a127 " + words, "text a63 63",
               "text a62 62", "text a64 " + words, "text a127 127"};
    QTest::newRow("rows in different runs change in turn")
        << plain
        << QStringList {"text a10 " + wide, "text b150 " + wide, "text a10 a", "text c220 " + words, "text b150 b",
               "text a10 " + wide};
    QTest::newRow("two rows far apart change in one layout")
        << plain
        << QStringList {"text a10 " + wide, "text a20 " + wide + " | text c200 " + wide, "text a10 a | text c200 c"};
    QTest::newRow("rows near the end change between changes above")
        << plain
        << QStringList {"text a10 " + wide, "text a290 " + wide, "text a10 a", "text a299 " + wide, "text a290 a"};
    QTest::newRow("a row added below after a move, then moves again")
        << plain
        << QStringList {
               "text a10 " + wide, "row r200 added", "text a10 a", "text b30 " + wide, "row r70 added " + words};
    QTest::newRow("a row removed below after a move, then moves again")
        << plain << QStringList {"text a10 " + wide, "remove r200", "text a10 a", "remove r64", "text b30 " + wide};
    QTest::newRow("a row taken out of a run, then the rows above grow")
        << plain << QStringList {"text a100 " + wide, "remove r130", "text a5 " + wide, "text a5 a"};
    QTest::newRow("a row's height set below a moved run")
        << plain << QStringList {"text a10 " + wide, "style r180 height: 90px", "text a10 a", "style r180 "};
    QTest::newRow("spacing between the rows") << manyRows(300, QStringLiteral("style='border-spacing: 3px 9px'"))
                                              << QStringList {"text a10 " + wide, "text a10 a", "text a150 " + words};
    // A little taller than its rows: the rows take the rest of the height until a row grows
    // past it, and again once it shrinks back, right after the rows below moved up.
    QTest::newRow("a table of a given height")
        << manyRows(300, QStringLiteral("style='height: 9160px'"))
        << QStringList {"text a10 " + wide, "text a10 a", "text a150 " + words, "text a10 " + wide};
    // The section's reach: held by a row far below that moves with its run, or by one above
    // the change that stays while the runs move up past it and down again.
    const QString reachingDown = QStringLiteral("<td id=a%1>%1</td><td id=b%1><div style='position: relative; "
                                                "top: %2px'>far</div></td><td id=c%1>c</td>");
    QTest::newRow("the bottom reach held by a row that moves with its run")
        << manyRows(300, QString(), {{280, reachingDown.arg(280).arg(2000)}})
        << QStringList {"text a10 " + wide, "text a10 a", "text a10 " + words};
    QTest::newRow("the bottom reach held above the moving runs until they move past it")
        << manyRows(300, QString(), {{5, reachingDown.arg(5).arg(7230)}})
        << QStringList {"text a10 " + wide + wide, "text a10 a", "text a10 " + wide + wide + wide + wide};
    const QString reachingUp = QStringLiteral("<td id=a%1>%1</td><td id=b%1><div style='position: relative; "
                                              "top: -%2px'>up</div></td><td id=c%1>c</td>");
    QTest::newRow("the top reach held by a row that moves with its run")
        << manyRows(300, QString(), {{200, reachingUp.arg(200).arg(7000)}})
        << QStringList {"text a10 " + wide + wide + wide, "text a10 a", "text a10 " + words};
    QTest::newRow("right to left") << QStringLiteral("<div dir=rtl>") + plain + QStringLiteral("</div>")
                                   << QStringList {"text a10 " + wide, "text a10 a", "text a150 " + words};
}

void TableRelayoutTest::runsOfRowsEqualFreshLayout()
{
    QFETCH(QString, markup);
    QFETCH(QStringList, steps);

    RenderPage changed(markup, pageCss);
    layOut(changed);
    QStringList made;
    for (const QString& step : steps) {
        const QStringList changes = step.split(QStringLiteral(" | "));
        for (const QString& change : changes)
            applyStep(changed, change);
        update(changed);
        made += changes;

        // A later walk over every row could mend what an earlier step left wrong: each step is
        // held against its own fresh layout.
        RenderPage fresh(markup, pageCss);
        for (const QString& change : made)
            applyStep(fresh, change);
        update(fresh);
        QCOMPARE(geometry(changed.root()), geometry(fresh.root()));

        // The cell far below, where the fresh layout put it.
        const RenderObject* cell = fresh.rendererById(QStringLiteral("b250"));
        QVERIFY(cell);
        const QPoint at = documentPosition(cell);
        const QRect band(0, at.y() - 30, 800, 60);
        const QImage painted = paintBand(fresh, band);
        QVERIFY(!paintedArea(painted).isNull());
        QCOMPARE(paintBand(changed, band), painted);
        // A band as high as one row paints that row alone: it must find it among the moved edges.
        const QRect row(0, at.y() + 1, 800, cell->boxHeight() - 2);
        QCOMPARE(paintBand(changed, row), paintBand(fresh, row));
        const QPoint inside = at + QPoint(cell->boxWidth() / 2, cell->boxHeight() / 2);
        QCOMPARE(idHitAt(fresh, inside), QStringLiteral("b250"));
        QCOMPARE(idHitAt(changed, inside), QStringLiteral("b250"));
    }
}

QTEST_MAIN(TableRelayoutTest)
#include "tst_table_relayout.moc"
