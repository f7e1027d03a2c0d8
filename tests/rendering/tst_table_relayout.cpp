// Relaying a table out after a change inside it: the section keeps what rows and cells left behind
// (their heights, their cells' places and reach) and works out again only what the change touches,
// which must give exactly what a table laid out once in its final state gives.

#include "line_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/render_table.h"
#include "rendering/render_table_cell.h"
#include "rendering/render_table_section.h"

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
// argument; remove: #id leaves the document.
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
    } else {
        QFAIL("unknown change");
    }
    QCOMPARE(code, 0);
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

QTEST_MAIN(TableRelayoutTest)
#include "tst_table_relayout.moc"
