/*
 * Swaps the column-width algorithm of tables for one driven by the test, and reads sections and
 * column edges back as short strings. A TestTableLayoutScope installs makeTestLayout as the
 * factory; the layouts it makes take their widths and slack from static members and count their
 * use there. Since that state is shared, a change to the widths during a scope affects the next
 * computation of every such table.
 */
#include "table_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_table_cell.h"

QVector<int> TestTableLayout::widths = {50};
int TestTableLayout::layoutCalls = 0;
int TestTableLayout::made = 0;
int TestTableLayout::slack = 0;

namespace {

// With widths {50, 30}, columns 0, 1 and 2 get 50, 30 and 30. An empty list gives 0.
int widthOf(int column)
{
    const QVector<int>& w = TestTableLayout::widths;
    return w.isEmpty() ? 0 : w.at(qMin(column, w.size() - 1));
}

orvel::TableLayout* makeTestLayout(orvel::RenderTable* table, bool)
{
    ++TestTableLayout::made;
    return new TestTableLayout(table);
}

} // namespace

// There is one more gap than columns: two columns of 50 with spacing 2 and no border or padding
// give 100 + 3 * 2 = 106.
void TestTableLayout::computeMinMaxWidths()
{
    const int n = m_table->effectiveColumnCount();
    int sum = m_table->borderLeftWidth() + m_table->borderRightWidth() + m_table->paddingLeft()
        + m_table->paddingRight() + (n + 1) * m_table->horizontalSpacing();
    for (int c = 0; c < n; ++c)
        sum += widthOf(c);
    m_table->setIntrinsicWidths(sum, sum + slack);
}

// Writes n + 1 edges, starting at 0 without border, padding or leading gap. Two columns of 50 with
// spacing 2 give 0, 52 and 104, so the last edge includes the gap after the last column.
void TestTableLayout::layout()
{
    ++layoutCalls;
    const int n = m_table->effectiveColumnCount();
    QVector<int>& edges = m_table->columnEdges();
    edges.resize(n + 1);
    int x = 0;
    for (int c = 0; c < n; ++c) {
        edges[c] = x;
        x += widthOf(c) + m_table->horizontalSpacing();
    }
    edges[n] = x;
}

TestTableLayoutScope::TestTableLayoutScope(const QVector<int>& widths)
    : m_previous(orvel::TableLayout::setFactory(&makeTestLayout))
{
    TestTableLayout::widths = widths;
    TestTableLayout::layoutCalls = 0;
    TestTableLayout::made = 0;
    TestTableLayout::slack = 0;
}

// Puts back only the factory; widths, slack and counts keep their values until another scope sets
// them.
TestTableLayoutScope::~TestTableLayoutScope()
{
    orvel::TableLayout::setFactory(m_previous);
}

orvel::RenderTable* tableById(const RenderPage& page, const QString& id)
{
    orvel::RenderObject* o = page.rendererById(id);
    return o && o->isTableObject() ? static_cast<orvel::RenderTable*>(o) : nullptr;
}

orvel::RenderTableCell* cellById(const RenderPage& page, const QString& id)
{
    orvel::RenderObject* o = page.rendererById(id);
    return o && o->isTableCellObject() ? static_cast<orvel::RenderTableCell*>(o) : nullptr;
}

orvel::RenderTableSection* firstSectionOf(const orvel::RenderTable* table)
{
    for (orvel::RenderObject* o = table ? table->firstChild() : nullptr; o; o = o->nextSibling()) {
        if (o->isTableSectionObject())
            return static_cast<orvel::RenderTableSection*>(o);
    }
    return nullptr;
}

// A cell "a" spanning two columns above cells "b" and "c" gives "a +/b c". A null section gives an
// empty string.
QString gridOf(const orvel::RenderTableSection* section)
{
    QStringList rows;
    for (int r = 0; section && r < section->rowCount(); ++r) {
        QStringList cells;
        for (const orvel::TableSlot& slot : section->rowEntry(r).cellSlots) {
            if (slot.isCovered()) {
                cells << QStringLiteral("+");
            } else if (orvel::RenderTableCell* cell = slot.cell()) {
                // The cast below needs an element node, so a cell without one is written like an
                // anonymous cell.
                if (cell->isAnonymous() || !cell->node() || !cell->node()->isElementNode())
                    cells << QStringLiteral("~");
                else
                    cells << static_cast<DOM::ElementImpl*>(cell->node())->getAttribute(DOM::DOMString("id")).string();
            } else {
                cells << QStringLiteral(".");
            }
        }
        rows << cells.join(QLatin1Char(' '));
    }
    return rows.join(QLatin1Char('/'));
}

QString columnEdgesOf(const orvel::RenderTable* table)
{
    QStringList edges;
    for (int edge : table->columnEdges())
        edges << QString::number(edge);
    return edges.join(QLatin1Char(' '));
}
