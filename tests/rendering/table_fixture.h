#ifndef ORVEL_TESTS_RENDERING_TABLE_FIXTURE_H
#define ORVEL_TESTS_RENDERING_TABLE_FIXTURE_H

// Tables laid out with column widths the test chooses, and the grid of a section written out.

#include "render_fixture.h"

#include "rendering/render_table.h"
#include "rendering/render_table_section.h"
#include "rendering/table_layout.h"

#include <QVector>

namespace orvel {
class RenderTableCell;
}

// A width algorithm that gives effective column i the width widths[i] (the last one for the
// columns after it) and sets the table's minimum and maximum widths to their sum (the maximum
// plus `slack`).
class TestTableLayout : public orvel::TableLayout {
public:
    using orvel::TableLayout::TableLayout;
    void computeMinMaxWidths() override;
    void layout() override;

    static QVector<int> widths;
    static int layoutCalls;
    // Algorithms made since the scope began.
    static int made;
    // Added to the maximum width only: the table may then grow past the columns' sum.
    static int slack;
};

// Tables made while the scope lives get a TestTableLayout with the given widths.
class TestTableLayoutScope {
public:
    explicit TestTableLayoutScope(const QVector<int>& widths = {50});
    ~TestTableLayoutScope();

private:
    orvel::TableLayout::Factory m_previous;
};

orvel::RenderTable* tableById(const RenderPage& page, const QString& id);
orvel::RenderTableCell* cellById(const RenderPage& page, const QString& id);
// The table's first section child.
orvel::RenderTableSection* firstSectionOf(const orvel::RenderTable* table);
// The section's grid, rows separated by "/" and slots by " ": a cell's element id ("~" for an
// anonymous cell), "+" a covered slot, "." an empty one.
QString gridOf(const orvel::RenderTableSection* section);
// The table's column edges, space-separated.
QString columnEdgesOf(const orvel::RenderTable* table);

#endif
