// The script face of tables: rows and cells made and removed by index with the codes of bad indices, the
// row and cell indices in display order, and the caption, head and foot a table keeps, read, written and
// made. Bad input changes nothing.

#include "bound_page.h"

#include <QTest>

namespace {

// shape lists the sections in the order of the children, not in display order, so cases put
// rowIndex beside it to show the difference. Nodes other than elements are skipped. A new row has
// no id and shows as "*", which makes its place visible.
const char* const s_prelude
    = "function attempt(f) { try { return String(f()); } catch (e) {"
      "  return e.code !== undefined ? 'DOM ' + e.code : e.name + ': ' + e.message; } }"
      "var $ = function (id) { return document.getElementById(id); };"
      // Each child section of a table with the ids of its rows ("*" for a row without one).
      "function shape(t) { var out = []; for (var s = t.firstChild; s; s = s.nextSibling) {"
      "  if (s.nodeType != 1) continue; var rows = [];"
      "  for (var r = s.firstChild; r; r = r.nextSibling) if (r.nodeType == 1) rows.push(r.id || '*');"
      "  out.push(s.tagName.toLowerCase() + '[' + rows.join(' ') + ']'); } return out.join(' '); }"
      "function idOf(n) { return n === null ? 'null' : n.id || n.tagName.toLowerCase(); }";

// A head, a body with two rows (the first with two cells) and a foot.
const char* const s_table = "<table id=t><thead id=h><tr id=h0></thead><tbody id=b><tr id=b0><td id=c0>x<td "
                            "id=c1>y</tr><tr id=b1></tbody><tfoot id=f><tr id=f0></tfoot></table>";
// What shape gives for s_table as parsed; cases with refused input end with it. The two must be
// changed together. In table indices h0 is 0, b0 is 1, b1 is 2 and f0 is 3, so the table has four
// rows.
const char* const s_unchanged = "thead[h0] tbody[b0 b1] tfoot[f0]";

// The order of the values must be that of the columns, and columns() must have run before the
// first case is added.
void addCase(const char* name, const QString& markup, const QString& code, const QString& result)
{
    QTest::newRow(name) << markup << code << result;
}

} // namespace

class HtmlTableElementsTest : public QObject {
    Q_OBJECT

private slots:
    void rowsAndCells_data();
    void rowsAndCells();
    void captionHeadAndFoot_data();
    void captionHeadAndFoot();

private:
    // These two are not slots, so Qt Test does not take them for tests.
    void columns();
    void run();
};

// Shared by both data functions; the names and types must match the QFETCH lines of run().
void HtmlTableElementsTest::columns()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
}

// The body of both tests. It must be called from a test slot, as QFETCH reads the row that is
// current there.
void HtmlTableElementsTest::run()
{
    QFETCH(QString, markup);
    QFETCH(QString, code);
    QFETCH(QString, result);
    // Each row gets its own page, so a case may tear its table apart without harm to the next.
    BoundPage page(markup);
    QCOMPARE(page.evaluate(QLatin1String(s_prelude) + code), result);
}

void HtmlTableElementsTest::rowsAndCells_data()
{
    columns();
    const QString table = QLatin1String(s_table);
    const QString unchanged = QLatin1String(s_unchanged);

    // A missing index means 0, not the end: the row goes into the head, before h0.
    addCase("insertRow() inserts at 0", table,
        "var r = $('t').insertRow(); [r.tagName, r.rowIndex, r === $('h').rows[0], shape($('t'))].join(' ')",
        "TR 0 true thead[* h0] tbody[b0 b1] tfoot[f0]");
    // Both calls take 0, one counted in the whole table and one in the body, so each puts a row in
    // front.
    addCase("NaN and text indices are 0", table, "$('t').insertRow(NaN); $('b').insertRow('x'); shape($('t'))",
        "thead[* h0] tbody[* b0 b1] tfoot[f0]");
    // Four rows are there, so the new one has index 4 and stands after f0 in the foot.
    addCase("insertRow(-1) on the table appends to the foot", table,
        "var r = $('t').insertRow(-1); [r.rowIndex, shape($('t'))].join(' ')", "4 thead[h0] tbody[b0 b1] tfoot[f0 *]");
    // On a section -1 is the end of that section. The new row is third there, index 2, and the
    // head's one row before it makes its table index 3.
    addCase("insertRow(-1) on a section appends", table,
        "var r = $('b').insertRow(-1); [r.sectionRowIndex, r.rowIndex, shape($('t'))].join(' ')",
        "2 3 thead[h0] tbody[b0 b1 *] tfoot[f0]");
    // Table index 2 is b1, so the new row goes before it in the same section and b1 moves on to 3.
    addCase("insertRow into a body by table index", table,
        "var r = $('t').insertRow(2); [r.sectionRowIndex, $('b1').rowIndex, shape($('t'))].join(' ')",
        "1 3 thead[h0] tbody[b0 * b1] tfoot[f0]");
    // An index equal to the number of rows still appends, so the first ones refused are 5 for the
    // table's four rows and 3 for the body's two. Of the negative numbers -1 has a meaning, and -2
    // is refused.
    addCase("insertRow beyond the last row raises 1", table,
        "[attempt(function () { return $('t').insertRow(5); }), attempt(function () { return $('b').insertRow(3); }),"
        " attempt(function () { return $('t').insertRow(-2); }), shape($('t'))].join(' ')",
        "DOM 1 DOM 1 DOM 1 " + unchanged);
    // An index far out of range must not wrap around to -1, the end.
    addCase("a huge index stays out of range", table,
        "[attempt(function () { return $('b').insertRow(4294967295); }),"
        " attempt(function () { $('t').deleteRow(4294967295); }), attempt(function () { "
        "$('b0').deleteCell(-4294967297); }),"
        " shape($('t')), $('b0').cells.length].join(' ')",
        "DOM 1 DOM 1 DOM 1 " + unchanged + " 2");
    // Deleting needs a row that exists, so here the number of rows itself, 4 and 2, is already out
    // of range, unlike with insertRow.
    addCase("deleteRow beyond the last row raises 1", table,
        "[attempt(function () { $('t').deleteRow(4); }), attempt(function () { $('b').deleteRow(2); }),"
        " attempt(function () { $('t').deleteRow(-2); }), shape($('t'))].join(' ')",
        "DOM 1 DOM 1 DOM 1 " + unchanged);
    // The last row is f0. Its section stays behind, empty.
    addCase("deleteRow(-1) takes the last row in display order", table,
        "[String($('t').deleteRow(-1)), shape($('t'))].join(' ')", "undefined thead[h0] tbody[b0 b1] tfoot[]");
    addCase("deleteRow() takes row 0", table, "$('t').deleteRow(); shape($('t'))", "thead[] tbody[b0 b1] tfoot[f0]");
    // Table index 2 is b1. With it gone, b0 is the last row of the body, and -1 takes that one.
    addCase("deleteRow by table index and on a section", table,
        "$('t').deleteRow(2); $('b').deleteRow(-1); shape($('t'))", "thead[h0] tbody[] tfoot[f0]");
    // The row needs a section, so a tbody is made for it. Index 1 is out of range in a table
    // without rows.
    addCase("a table without sections gets a body", "<table id=t></table>",
        "var r = $('t').insertRow(); [r.parentNode.tagName, r.rowIndex, attempt(function () { "
        "return document.createElement('table').insertRow(1); })].join(' ')",
        "TBODY 0 DOM 1");
    // c is appended at 2, after c0 and c1. d then goes in at 0 and pushes the others on, so c ends
    // at 3 and c0 at 1, with four cells in all.
    addCase("insertCell and cellIndex", table,
        "var row = $('b0'); var c = row.insertCell(-1); var d = row.insertCell();"
        "[c.tagName, c.cellIndex, d.cellIndex, $('c0').cellIndex, row.cells.length, row.cells[3] === c].join(' ')",
        "TD 3 0 1 4 true");
    // Without c0, c1 moves up to index 0; -1 then takes it as the last, and it can no longer be
    // found by its id.
    addCase("deleteCell", table,
        "var row = $('b0'); row.deleteCell(0); var a = $('c1').cellIndex; row.deleteCell(-1);"
        "[a, row.cells.length, String($('c1'))].join(' ')",
        "0 0 null");
    // The row has two cells, so 3 is the first index refused for inserting and 2 for deleting. b1
    // has no cells, so there is no last one for -1 to take, and that raises as well.
    addCase("cell indices beyond the last raise 1", table,
        "var row = $('b0'); [attempt(function () { return row.insertCell(3); }),"
        " attempt(function () { row.deleteCell(2); }), attempt(function () { return row.insertCell(-2); }),"
        " attempt(function () { $('b1').deleteCell(-1); }), row.cells.length].join(' ')",
        "DOM 1 DOM 1 DOM 1 DOM 1 2");
    addCase("cellIndex counts th and td", "<table><tr><th>a<td>b<th id=x>c</table>", "$('x').cellIndex", "2");
    // Display order: the head, the bodies, then the foot, wherever each stands among the children.
    addCase("rowIndex with the tfoot first in the markup",
        "<table id=t><tfoot><tr id=f0></tfoot><tbody><tr id=b0><tr id=b1></tbody><thead><tr id=h0></thead></table>",
        "[$('h0').rowIndex, $('b0').rowIndex, $('b1').rowIndex, $('f0').rowIndex, $('f0').sectionRowIndex,"
        " $('b1').sectionRowIndex, shape($('t'))].join(' ')",
        "0 1 2 3 0 1 tfoot[f0] tbody[b0 b1] thead[h0]");
    // The section was never put into a table, so the row has no table index, but it is still the
    // first of its section.
    addCase("rowIndex of rows outside a table", "<div id=d></div>",
        "var s = document.createElement('tbody'); var r = s.insertRow(0); [r.rowIndex, r.sectionRowIndex].join(' ')",
        "-1 0");
    // One row has no parent at all and the other sits in a div; neither counts as being in a
    // section.
    addCase("a row outside any section has no section index", "<div id=d></div>",
        "var r = document.createElement('tr'), s = document.createElement('tr');"
        " $('d').appendChild(s); [r.sectionRowIndex, r.rowIndex, s.sectionRowIndex].join(' ')",
        "-1 -1 -1");
    // Without rows, 0 and -1 both mean the first row. The first table has no body and gets a new
    // one after its foot; the second has one, and it is used although the foot stands before it.
    addCase("the first row of a table goes into a body, not its foot",
        "<table id=t><tfoot id=f></tfoot></table><table id=u><tfoot></tfoot><tbody "
        "id=ub></tbody><thead></thead></table>",
        "var r = $('t').insertRow(0), q = $('u').insertRow(-1);"
        " [r.parentNode.tagName, r.sectionRowIndex, shape($('t')), q.parentNode.id, shape($('u'))].join(' ')",
        "TBODY 0 tfoot[] tbody[*] ub tfoot[] tbody[*] thead[]");
    // Row 0 is b0 in display order, not f0, so the new row goes before b0.
    addCase("insertRow(0) with the foot first in the markup",
        "<table id=t><tfoot><tr id=f0></tfoot><tbody><tr id=b0></tbody></table>",
        "var r = $('t').insertRow(0); [r.parentNode.tagName, r.rowIndex, shape($('t'))].join(' ')",
        "TBODY 0 tfoot[f0] tbody[* b0]");
    // The index is checked before a body is made: the refused call leaves no empty tbody behind.
    addCase("a table without rows refuses other indices", "<table id=t><tfoot></tfoot></table>",
        "[attempt(function () { $('t').insertRow(1); }), shape($('t'))].join(' ')", "DOM 1 tfoot[]");
    // The writes are ignored without an exception, and the old values are read back.
    addCase("the indices are read-only", table,
        "var r = $('b1'); r.rowIndex = 9; r.sectionRowIndex = 9; $('c1').cellIndex = 9;"
        "[r.rowIndex, r.sectionRowIndex, $('c1').cellIndex].join(' ')",
        "2 1 1");
    // A row that a listener of its insertion takes away again is gone: no row to hand out.
    addCase("a listener takes the new row away", table,
        "$('t').addEventListener('DOMNodeInserted', function (e) {"
        "  if (e.target.tagName == 'TR') e.target.parentNode.removeChild(e.target); }, false);"
        "[String($('b').insertRow(-1)), String($('t').insertRow(0)), shape($('t'))].join(' ')",
        "null null " + unchanged);
    // The methods are borrowed through call for a tbody. "ran" in the result would mean that one
    // of them had accepted it.
    addCase("a table method on a section is refused and changes nothing", table,
        "var refused = function (f) { try { f(); return 'ran'; } catch (e) { return e.name; } };"
        "[refused(function () { HTMLTableElement.prototype.insertRow.call($('b'), 0); }),"
        " refused(function () { HTMLTableElement.prototype.createCaption.call($('b')); }), shape($('t'))].join(' ')",
        "TypeError TypeError " + unchanged);
}

void HtmlTableElementsTest::rowsAndCells()
{
    run();
}

void HtmlTableElementsTest::captionHeadAndFoot_data()
{
    columns();
    // A table without caption, head and foot, for the cases that make or write them.
    const QString bodyOnly = QStringLiteral("<table id=t><tbody id=b><tr id=b0></tbody></table>");
    const QString table = QLatin1String(s_table);

    // The new caption becomes the first child, and a second call hands out the same one instead of
    // adding another.
    addCase("caption null, then createCaption", bodyOnly,
        "var t = $('t'); var a = String(t.caption); var c = t.createCaption();"
        "[a, c.tagName, t.caption === c, t.firstChild === c, t.createCaption() === c].join(' ')",
        "null CAPTION true true true");
    // The caption is found although it stands after the body. Deleting once more, with none left,
    // does nothing and raises nothing.
    addCase("caption found among the children and deleted",
        "<table id=t><tbody id=b><tr id=b0></tbody><caption id=c>x</caption></table>",
        "var t = $('t'); var a = idOf(t.caption); [a, String(t.deleteCaption()), String(t.caption),"
        " String(t.deleteCaption()), shape(t)].join(' ')",
        "c undefined null undefined tbody[b0]");
    // The old caption leaves the document, so its id finds nothing any more.
    addCase("a caption written replaces the caption", "<table id=t><caption id=c>x</caption></table>",
        "var t = $('t'); var n = document.createElement('caption'); t.caption = n;"
        "[t.caption === n, t.getElementsByTagName('caption').length, String($('c'))].join(' ')",
        "true 1 null");
    addCase("a caption written to a table without one comes first", bodyOnly,
        "var t = $('t'); var n = document.createElement('caption'); t.caption = n; t.firstChild === n", "true");
    // "undefined" comes from attempt and means that nothing was raised. Null is ignored too: it
    // does not delete the caption.
    addCase("anything but a caption written to caption changes nothing",
        "<table id=t><caption id=c>x</caption></table>",
        "var t = $('t'); [attempt(function () { t.caption = document.createElement('div'); }),"
        " attempt(function () { t.caption = 'x'; }), attempt(function () { t.caption = null; }),"
        " idOf(t.caption), t.childNodes.length].join(' ')",
        "undefined undefined undefined c 1");
    addCase("tHead and tFoot found among the children", table,
        "[idOf($('t').tHead), idOf($('t').tFoot), String(document.createElement('table').tHead)].join(' ')",
        "h f null");
    // The written tbody is the head from then on: its rows count first, and row 0 goes into it.
    addCase("a tbody written to tHead becomes the head",
        "<table id=t><tbody id=b1><tr id=r1></tbody><tfoot id=f><tr id=rf></tfoot><tbody id=b2><tr "
        "id=r2></tbody></table>",
        "var t = $('t'); var a = attempt(function () { t.tHead = $('b2'); }); t.insertRow(0);"
        "[a, idOf(t.tHead), $('r2').rowIndex, $('r1').rowIndex, $('rf').rowIndex, shape(t)].join(' ')",
        "undefined b2 1 2 3 tbody[r1] tbody[* r2] tfoot[rf]");
    // A string, a row and a div are each ignored without an exception, and the head stays.
    addCase("a string written to tHead changes nothing", table,
        "var t = $('t'); [attempt(function () { t.tHead = 'x'; }), attempt(function () { t.tHead = $('b0'); }),"
        " attempt(function () { t.tHead = document.createElement('div'); }), idOf(t.tHead), shape(t)].join(' ')",
        "undefined undefined undefined h " + QLatin1String(s_unchanged));
    // The old head goes with its row h0, which is why the new one shows empty.
    addCase("a thead written to tHead replaces the head", table,
        "var t = $('t'); var n = document.createElement('thead'); t.tHead = n; [t.tHead === n, shape(t)].join(' ')",
        "true thead[] tbody[b0 b1] tfoot[f0]");
    // The new head is put before the body, not appended.
    addCase("a thead written to a table without head", bodyOnly,
        "var t = $('t'); var n = document.createElement('thead'); t.tHead = n; [t.tHead === n, shape(t)].join(' ')",
        "true thead[] tbody[b0]");
    // The written thead is the foot: its row counts after the body's.
    addCase("a thead written to tFoot becomes the foot", bodyOnly,
        "var t = $('t'); var n = document.createElement('thead'); n.insertRow(0).id = 'n0'; t.tFoot = n;"
        "[t.tFoot === n, String(t.tHead), $('n0').rowIndex, $('b0').rowIndex, shape(t)].join(' ')",
        "true null 1 0 thead[n0] tbody[b0]");
    // The foot made the head is the foot no longer: its rows count once, first.
    addCase("the foot written to tHead moves over",
        "<table id=t><tbody id=b><tr id=b0></tbody><tfoot id=f><tr id=f0></tfoot></table>",
        "var t = $('t'); t.tHead = t.tFoot; var r = t.insertRow(-1);"
        "[idOf(t.tHead), String(t.tFoot), $('f0').rowIndex, $('b0').rowIndex, r.parentNode.id, r.rowIndex].join(' ')",
        "f null 0 1 b 2");
    // The node is moved, not copied: the other table has no head afterwards, and the row counts as
    // the first of its new table.
    addCase("a section of another table moves over",
        "<table id=t><tbody><tr id=b0></tbody></table><table id=u><thead id=h2><tr id=h20></thead></table>",
        "var t = $('t'); t.tHead = $('h2'); [idOf(t.tHead), String($('u').tHead), $('h20').rowIndex].join(' ')",
        "h2 null 0");
    // The table cannot go into its own section; the write fails without a word.
    addCase("a section holding the table written to tHead", "<div id=d></div>",
        "var s = document.createElement('tbody'); var inner = s.appendChild(document.createElement('table'));"
        "[attempt(function () { inner.tHead = s; }), String(inner.tHead), s.firstChild === inner,"
        " inner.childNodes.length].join(' ')",
        "undefined null true 0");
    // The second calls return the sections that the first ones made. The head goes before the body
    // and the foot after it.
    addCase("createTHead and createTFoot give the one there or a new one", bodyOnly,
        "var t = $('t'); var h = t.createTHead(), f = t.createTFoot();"
        "[h.tagName, f.tagName, t.createTHead() === h, t.createTFoot() === f, t.tHead === h, t.tFoot === f,"
        " shape(t)].join(' ')",
        "THEAD TFOOT true true true true thead[] tbody[b0] tfoot[]");
    // Three rows stand before the foot, so its first row has index 3.
    addCase("createTFoot puts the foot after the bodies",
        "<table id=t><thead><tr id=h0></thead><tbody><tr id=b0></tbody><tbody><tr id=b1></tbody></table>",
        "var t = $('t'); t.createTFoot().insertRow(0).id = 'f0'; [$('f0').rowIndex, shape(t)].join(' ')",
        "3 thead[h0] tbody[b0] tbody[b1] tfoot[f0]");
    // The rows go with their sections. The second round of calls finds nothing to delete and must
    // not raise.
    addCase("deleteTHead and deleteTFoot", table,
        "var t = $('t'); var a = [String(t.deleteTHead()), String(t.deleteTFoot())];"
        "t.deleteTHead(); t.deleteTFoot(); a.concat([String(t.tHead), String(t.tFoot), shape(t)]).join(' ')",
        "undefined undefined null null tbody[b0 b1]");
    // rows of the table counts head, body and foot together, 1 + 2 + 1, while tBodies leaves the
    // head and the foot out.
    addCase("the bound collections", table,
        "var t = $('t'); [t.rows.length, t.tBodies.length, $('b').rows.length, $('b0').cells.length].join(' ')",
        "4 1 2 2");
}

void HtmlTableElementsTest::captionHeadAndFoot()
{
    run();
}

// This writes the main function that runs the two data-driven tests; the moc file below supplies
// the code that Q_OBJECT asks for.
QTEST_MAIN(HtmlTableElementsTest)

#include "tst_html_table_elements.moc"
