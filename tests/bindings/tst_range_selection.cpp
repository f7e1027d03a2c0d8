// Ranges and the user's selection as a page's scripts see them: the range attributes and methods with
// their DOM and range exceptions, the window's Range constants, and the Selection object, which reads the
// component's caret at each access and moves it through the component.

#include "bindings/dom_node.h"
#include "bindings/dom_range_objects.h"
#include "bound_page.h"
#include "core/dom_implementation_impl.h"
#include "core/range_impl.h"
#include "editing/position.h"
#include "editing/selection.h"

#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace Sarv;

namespace {

// The text of p has 26 characters, 0 to 9 and then a to p, so an offset below 10 equals the digit
// that follows it and 26 is the last valid offset. There is no white space between the elements,
// which keeps child indexes simple: in body p is 0, q is 1 and d is 2, and d holds just b1 and i1.
// The doctype is the document's first child.
const char s_page[] = "<!DOCTYPE html><html><body><p id='p'>0123456789abcdefghijklmnop</p><p id='q'>other</p>"
                      "<div id='d'><b id='b1'>x</b><i id='i1'>y</i></div></body></html>";

// The script helpers every case uses: t is the long text, r() a range over it, dump() a tree as text,
// codeOf() the class and code of what a call throws.
const char s_helpers[] = "var p = window.p, t = p.firstChild, q = window.q, d = window.d;"
                         "function r(n, a, m, b) { var x = makeRange(); x.setStart(n, a); x.setEnd(m, b); return x; }"
                         "function dump(n) { var s = n.nodeName + (n.nodeValue === null ? '' : '=' + n.nodeValue);"
                         "  for (var c = n.firstChild; c; c = c.nextSibling) s += '(' + dump(c) + ')'; return s; }"
                         "function codeOf(f) { try { var v = f(); return 'none ' + v; } catch (e) {"
                         "  return (e instanceof TypeError ? 'TypeError' : Object.prototype.toString.call(e).slice(8, "
                         "-1)) + ' ' + e.code; } }";

// Names a position by the id of an element, as a text node has none of its own: offset 3 in p's
// text is "p@3", while offset 1 in the element q is "<q>@1". The casts need a text to have an
// element as its parent and any other node to be an element itself.
QString label(const DOM::Position& position)
{
    const DOM::NodeImpl* node = position.node();
    if (!node)
        return QStringLiteral("null");
    if (node->nodeType() == DOM::NodeImpl::TEXT_NODE)
        return static_cast<const DOM::ElementImpl*>(node->parentNode())->getAttribute(QStringLiteral("id")).string()
            + QLatin1Char('@') + QString::number(position.offset());
    return QLatin1Char('<') + static_cast<const DOM::ElementImpl*>(node)->getAttribute(QStringLiteral("id")).string()
        + QLatin1String(">@") + QString::number(position.offset());
}

// The caret as "none", "caret p@3" or "range p@5 p@10" (base, then extent).
QString caretText(const DOM::Selection& selection)
{
    // A state other than Caret and Range leaves the switch and gives "none". Base and extent are
    // printed as they are held, without sorting them by document order.
    switch (selection.state()) {
    case DOM::Selection::Caret:
        return QLatin1String("caret ") + label(selection.base());
    case DOM::Selection::Range:
        return QLatin1String("range ") + label(selection.base()) + QLatin1Char(' ') + label(selection.extent());
    }
    return QStringLiteral("none");
}

// A page with the hooks: makeRange() over its document, makeSelection(), RangeObject (the window's Range
// to be), and nodes and ranges of a document no component shows.
struct RangePage : BoundPage {
    RangePage()
        : BoundPage(QString::fromLatin1(s_page))
    {
        // The hooks capture the plain document pointer, and two of them capture this, so they may
        // be called only while the page lives.
        DOM::DocumentImpl* own = document();
        // Each call makes a new range, and makeSelection() likewise a new selection object; cases
        // that compare identities depend on that.
        define("makeRange", [own](ExecState* exec, const List&) { return wrapRange(exec, new DOM::RangeImpl(own)); });
        define("makeSelection", [own](ExecState* exec, const List&) { return JSValue(new DOMSelection(exec, own)); });
        // The node handed out is the foreign document itself, and the ranges of foreignRange() are
        // built over that same document.
        define("foreignNode", [this](ExecState* exec, const List&) { return getDOMNode(exec, foreign()); });
        define("foreignRange",
            [this](ExecState* exec, const List&) { return wrapRange(exec, new DOM::RangeImpl(foreign())); });
        EntryScope scope;
        setGlobal("RangeObject", JSValue(RangeConstructor::self(exec())));
        // The helpers are declarations alone, so the script's value is undefined. They become
        // globals of the page, which is why later scripts can use t, q, d, r(), dump() and
        // codeOf() directly. A failed check here returns from the constructor and not from the
        // test function.
        QCOMPARE(evaluate(QString::fromLatin1(s_helpers)), QStringLiteral("undefined"));
    }
    ~RangePage()
    {
        // Gives back the reference taken in foreign(); a page whose case never asked for the
        // foreign document has nothing to release.
        if (m_foreign)
            m_foreign->deref();
    }

    // Creates the document on first use and keeps it for the page's lifetime, so foreignNode(),
    // foreignRange() and direct callers all see the same one. The page holds one reference to it
    // however often this is called.
    DOM::DocumentImpl* foreign()
    {
        if (!m_foreign) {
            m_foreign = document()->implementation()->createHTMLDocument(QStringLiteral("elsewhere"));
            m_foreign->ref();
        }
        return m_foreign;
    }
    DOM::NodeImpl* text() const { return element("p")->firstChild(); }
    // Selects in p's text from base to extent. The base may be the larger offset, as in select(12,
    // 2), which stands for a selection made backwards.
    void select(long base, long extent) const
    {
        part->setCaret(DOM::Selection(DOM::Position(text(), base), DOM::Position(text(), extent)), true);
    }
    // "none", "caret" (at 3) or "range" (from 5 to 10).
    void enterState(const QString& state) const
    {
        if (state == QLatin1String("caret"))
            select(3, 3);
        else if (state == QLatin1String("range"))
            select(5, 10);
        else
            part->setCaret(DOM::Selection(), true);
        // Compares the first word of the caret's text, such as "range" of "range p@5 p@10", so
        // that a row whose starting state was not reached is marked as failed here.
        QCOMPARE(caretText(part->caret()).section(QLatin1Char(' '), 0, 0), state);
    }

    DOM::DocumentImpl* m_foreign = nullptr;
};

} // namespace

// Qt Test runs a slot once for each row of the slot with the same name plus _data. Each
// table-driven slot builds its own RangePage per row, so rows that cut or split the text do not
// affect one another.
class RangeSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void rangeAttributesAndMethods_data();
    void rangeAttributesAndMethods();
    void rangeCodes_data();
    void rangeCodes();
    void rangeConstructorObject();
    void selectionAttributes_data();
    void selectionAttributes();
    void selectionMethods_data();
    void selectionMethods();
    void getRangeAtGivesNewRanges();
    void deleteFromDocumentEmptiesTheSelectionFirst();
    void addAndRemoveRange_data();
    void addAndRemoveRange();
    void selectionReadsTheCaretAtEachAccess();
    void selectionOfAGoneOrViewlessDocument();
};

// The code of a row runs as a whole script, and the value of its last expression is compared as
// text. Several values are joined with commas, so one string checks them all.
void RangeSelectionTest::rangeAttributesAndMethods_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("boundaries")
        << "var x = r(t, 2, t, 5); [x.startContainer === t, x.startOffset, x.endContainer === t,"
           " x.endOffset, x.collapsed, x.commonAncestorContainer === t].join()"
        << "true,2,true,5,false,true";
    // The boundaries lie in the texts of b1 and i1, whose nearest shared ancestor is the div.
    QTest::newRow("common ancestor of two texts") << "r(window.b1.firstChild, 0, window.i1.firstChild, 1)"
                                                     ".commonAncestorContainer === d"
                                                  << "true";
    // The end offset is exclusive: 2 to 5 covers the characters at 2, 3 and 4.
    QTest::newRow("toString") << "r(t, 2, t, 5).toString()"
                              << "234";
    QTest::newRow("string conversion") << "'' + r(t, 2, t, 5)"
                                       << "234";
    QTest::newRow("collapse to start") << "var x = r(t, 2, t, 5); x.collapse(true); [x.endOffset, x.collapsed].join()"
                                       << "2,true";
    QTest::newRow("collapse to end") << "var x = r(t, 2, t, 5); x.collapse(false); x.startOffset"
                                     << "5";
    // q is the second child of body, so a range around the node runs from 1 to 2 in the parent,
    // and not inside q.
    QTest::newRow("selectNode") << "var x = makeRange(); x.selectNode(q); [x.startContainer === q.parentNode,"
                                   " x.startOffset, x.endOffset].join()"
                                << "true,1,2";
    // Selecting the contents puts the boundaries inside d, from 0 to its child count of 2.
    QTest::newRow("selectNodeContents") << "var x = makeRange(); x.selectNodeContents(d); [x.startContainer === d,"
                                           " x.startOffset, x.endOffset].join()"
                                        << "true,0,2";
    QTest::newRow("set before and after") << "var x = makeRange(); x.setStartBefore(window.b1);"
                                             " x.setEndAfter(window.i1); [x.startOffset, x.endOffset].join()"
                                          << "0,2";
    // Before i1 and after b1 are the same place, offset 1 in d, so the range ends up collapsed
    // there.
    QTest::newRow("set after and before") << "var x = makeRange(); x.setEndBefore(window.i1);"
                                             " x.setStartAfter(window.b1); [x.startOffset, x.endOffset].join()"
                                          << "1,1";
    // The first offset is 2 and the source's is 3, so this range's point lies before the other and
    // the result is -1.
    QTest::newRow("compare start to start") << "r(t, 2, t, 5).compareBoundaryPoints(RangeObject.START_TO_START,"
                                               " r(t, 3, t, 8))"
                                            << "-1";
    // The constant names the source's point first: START_TO_END sets the source's start, 3,
    // against this range's end, 5. The end lies after it, hence 1.
    QTest::newRow("compare this end to source start")
        << "r(t, 2, t, 5).compareBoundaryPoints(RangeObject.START_TO_END, r(t, 3, t, 8))"
        << "1";
    QTest::newRow("compare end to end") << "r(t, 2, t, 8).compareBoundaryPoints(RangeObject.END_TO_END, r(t, 3, t, 8))"
                                        << "0";
    // The mirror case: this range's start, 9, lies after the source's end, 8, which gives 1 again.
    QTest::newRow("compare this start to source end")
        << "r(t, 9, t, 12).compareBoundaryPoints(RangeObject.END_TO_START, r(t, 3, t, 8))"
        << "1";
    // Node type 11 is a document fragment. The length of 26 shows that the page's text was copied
    // from and not cut.
    QTest::newRow("cloneContents leaves the text") << "var f = r(t, 2, t, 5).cloneContents();"
                                                      " [f.nodeType, f.firstChild.nodeValue, t.nodeValue.length].join()"
                                                   << "11,234,26";
    // Same fragment as in the row above, but the three characters are gone from the text.
    QTest::newRow("extractContents takes the text") << "var f = r(t, 2, t, 5).extractContents();"
                                                       " [f.nodeType, f.firstChild.nodeValue, t.nodeValue].join()"
                                                    << "11,234,0156789abcdefghijklmnop";
    // Offsets 1 to 25 cover all but the first character and the last, which leaves "0p".
    QTest::newRow("deleteContents") << "r(t, 1, t, 25).deleteContents(); t.nodeValue"
                                    << "0p";
    // Inserting at offset 2 splits the text into "01" and the rest, with the element between them.
    // A clone is inserted, so b1 stays in its place in d.
    QTest::newRow("insertNode splits the text") << "var x = r(t, 2, t, 2); x.insertNode(window.b1.cloneNode(true));"
                                                   " [p.firstChild.nodeValue, p.firstChild.nextSibling.nodeName,"
                                                   " p.lastChild.nodeValue].join()"
                                                << "01,B,23456789abcdefghijklmnop";
    // The shallow clone of i1 is empty, so the only text it can hold afterwards is the "234" moved
    // into it. It follows the remaining "01", hence firstChild.nextSibling.
    QTest::newRow("surroundContents")
        << "r(t, 2, t, 5).surroundContents(window.i1.cloneNode(false));"
           " [p.firstChild.nextSibling.nodeName, p.firstChild.nextSibling.firstChild.nodeValue].join()"
        << "I,234";
    QTest::newRow("cloneRange is a new range with the points") << "var x = r(t, 2, t, 5), y = x.cloneRange();"
                                                                  " [x !== y, y.startOffset, y.endOffset].join()"
                                                               << "true,2,5";
    // The markup is parsed with p as its context and gives two siblings, the element and the text
    // after it. The range's start is in an element here; a start in a text is refused, as a row of
    // rangeCodes shows.
    QTest::newRow("contextual fragment") << "var f = r(p, 0, p, 1).createContextualFragment('<b>z</b>w');"
                                            " [f.nodeType, f.firstChild.nodeName, f.lastChild.nodeValue].join()"
                                         << "11,B,w";
    // The number is minus 2 to the power of 32, whose low 32 bits are all zero. Cut to 32 bits it
    // would turn into the valid offset 0 and nothing would be thrown, so the sign has to be judged
    // before any such narrowing.
    QTest::newRow("negative offset stays negative") << "codeOf(function () { makeRange().setStart(t, -4294967296); })"
                                                    << "DOMException 1";
}

void RangeSelectionTest::rangeAttributesAndMethods()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    RangePage page;
    QCOMPARE(page.evaluate(code), expected);
}

// Expected results are the class and the code that codeOf() reports. Both are needed, as
// DOMException and RangeException number their codes separately: 1 is a bad offset in the first
// and bad boundary points in the second.
void RangeSelectionTest::rangeCodes_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("expected");
    QTest::newRow("offset below 0") << "makeRange().setStart(t, -1)"
                                    << "DOMException 1";
    // 27 is the first offset past the end: the text has 26 characters, and 26 itself, after the
    // last one, is allowed.
    QTest::newRow("offset beyond the length") << "makeRange().setEnd(t, 27)"
                                              << "DOMException 1";
    QTest::newRow("no node") << "makeRange().setStart(null, 0)"
                             << "DOMException 8";
    QTest::newRow("node of another document") << "makeRange().setStart(foreignNode(), 0)"
                                              << "DOMException 4";
    // The leading 0 is START_TO_START. An object that is no range counts as a range not found,
    // code 8, and does not give a TypeError.
    QTest::newRow("compare with a non-range") << "r(t, 1, t, 2).compareBoundaryPoints(0, {})"
                                              << "DOMException 8";
    QTest::newRow("compare across documents") << "r(t, 1, t, 2).compareBoundaryPoints(0, foreignRange())"
                                              << "DOMException 4";
    // The doctype cannot hold a boundary, which makes this a matter of node type and not of the
    // offset, since 0 would otherwise be in range.
    QTest::newRow("boundary in the doctype") << "makeRange().setStart(document.firstChild, 0)"
                                             << "RangeException 2";
    // A range around a node needs a parent to put its boundaries in, and the document has none.
    QTest::newRow("select the document") << "makeRange().selectNode(document)"
                                         << "RangeException 2";
    // The range starts within b1 and ends within i1, so it holds a part of each element and cannot
    // be wrapped in a single new one.
    QTest::newRow("surround a partly selected element")
        << "r(window.b1.firstChild, 0, window.i1.firstChild, 1).surroundContents(q.cloneNode(false))"
        << "RangeException 1";
    QTest::newRow("contextual fragment in a text") << "r(t, 1, t, 2).createContextualFragment('<b>z</b>')"
                                                   << "DOMException 9";
    // After detach() even reading an attribute throws. The rows cover two attributes, a setter,
    // the text conversion and use as the source of a comparison.
    QTest::newRow("detached: startContainer") << "var x = r(t, 1, t, 2); x.detach(); x.startContainer"
                                              << "DOMException 11";
    QTest::newRow("detached: collapsed") << "var x = r(t, 1, t, 2); x.detach(); x.collapsed"
                                         << "DOMException 11";
    QTest::newRow("detached: setStart") << "var x = r(t, 1, t, 2); x.detach(); x.setStart(t, 0)"
                                        << "DOMException 11";
    QTest::newRow("detached: toString") << "var x = r(t, 1, t, 2); x.detach(); x.toString()"
                                        << "DOMException 11";
    // Here the range called on is intact and the argument is the detached one; the code is the
    // same.
    QTest::newRow("compare with a detached source") << "var x = r(t, 1, t, 2); x.detach();"
                                                       " r(t, 1, t, 2).compareBoundaryPoints(0, x)"
                                                    << "DOMException 11";
}

// Each failing call leaves the tree and the range as they were.
void RangeSelectionTest::rangeCodes()
{
    QFETCH(QString, call);
    QFETCH(QString, expected);
    RangePage page;
    // The dump covers the whole document with names, values and nesting, so a call that fails
    // halfway through a change shows up as a difference.
    const QString before = page.evaluate(QStringLiteral("dump(document)"));
    // The row's text becomes a function body without a return, so it may hold several statements.
    // A call that did not throw would read "none undefined" and fail the comparison.
    QCOMPARE(page.evaluate(QStringLiteral("codeOf(function () { %1 })").arg(call)), expected);
    QCOMPARE(page.evaluate(QStringLiteral("dump(document)")), before);
}

void RangeSelectionTest::rangeConstructorObject()
{
    RangePage page;
    QCOMPARE(page.evaluate(QStringLiteral("[RangeObject.START_TO_START, RangeObject.START_TO_END,"
                                          " RangeObject.END_TO_END, RangeObject.END_TO_START].join()")),
        QStringLiteral("0,1,2,3"));
    // The constant is read-only: the assignment is ignored without an error and the old value 1 is
    // read.
    QCOMPARE(
        page.evaluate(QStringLiteral("RangeObject.START_TO_END = 7; RangeObject.START_TO_END")), QStringLiteral("1"));
    // Ranges share the prototype that the window's object exposes, so what a script adds there is
    // seen on each range.
    QCOMPARE(page.evaluate(QStringLiteral("Object.getPrototypeOf(makeRange()) === RangeObject.prototype")),
        QStringLiteral("true"));
    // An index of -1 means that prototype is not among the enumerable keys.
    QCOMPARE(page.evaluate(QStringLiteral("Object.keys(RangeObject).indexOf('prototype')")), QStringLiteral("-1"));
    // No instance test: the operator itself fails, as with any object that is no function.
    QCOMPARE(page.evaluate(QStringLiteral("try { makeRange() instanceof RangeObject; 'no error' }"
                                          " catch (e) { e instanceof TypeError }")),
        QStringLiteral("true"));
    // The object only carries constants and the prototype; calling it as a function is a
    // TypeError.
    QCOMPARE(page.evaluate(QStringLiteral("try { RangeObject(); 'called' } catch (e) { e instanceof TypeError }")),
        QStringLiteral("true"));
    // A range method checks the object it is called on. The message names the class expected and
    // the class found, here that of the paragraph p.
    QCOMPARE(page.evaluate(QStringLiteral("try { makeRange().toString.call(p) } catch (e) { e.message }")),
        QStringLiteral("Attempt at calling a function that expects a Range on a HTMLParagraphElement"));
    QCOMPARE(
        page.evaluate(QStringLiteral("Object.prototype.toString.call(makeRange())")), QStringLiteral("[object Range]"));
}

// The expected text holds, in order: anchorNode is null, anchorOffset, focusNode is null,
// focusOffset, isCollapsed, rangeCount and the selected text. With no selection or a caret the
// last one is empty, hence the closing comma.
void RangeSelectionTest::selectionAttributes_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << "none"
                          << "true,0,true,0,true,0,";
    // A caret counts as one range although it selects no text, so rangeCount tells it apart from
    // no selection where isCollapsed does not.
    QTest::newRow("caret") << "caret"
                           << "false,3,false,3,true,1,";
    QTest::newRow("range") << "range"
                           << "false,5,false,10,false,1,56789";
}

void RangeSelectionTest::selectionAttributes()
{
    QFETCH(QString, state);
    QFETCH(QString, expected);
    RangePage page;
    page.enterState(state);
    // s is a global, so the scripts below go on with the same selection object.
    QCOMPARE(page.evaluate(QStringLiteral("var s = makeSelection(); [s.anchorNode === null, s.anchorOffset,"
                                          " s.focusNode === null, s.focusOffset, s.isCollapsed, s.rangeCount,"
                                          " s.toString()].join()")),
        expected);
    if (state != QLatin1String("none")) {
        // The first script only tells whether the nodes are null; this one pins both ends to p's
        // text node.
        QCOMPARE(page.evaluate(QStringLiteral("s.anchorNode === t && s.focusNode === t")), QStringLiteral("true"));
    }
    // The table's names cannot be written; a write makes a plain property that reads never reach.
    QCOMPARE(page.evaluate(QStringLiteral("s.rangeCount = 9; s.rangeCount")),
        state == QLatin1String("none") ? QStringLiteral("0") : QStringLiteral("1"));
}

namespace {

// One row of a selection table: the page in the row's state, the call's result (or its code), then the caret.
void runSelectionCall()
{
    // The values are fetched by column name from the row that is running, so a table that uses
    // this helper must have the columns state, call, result and caret, all of them text.
    QFETCH(QString, state);
    QFETCH(QString, call);
    QFETCH(QString, result);
    QFETCH(QString, caret);
    RangePage page;
    page.enterState(state);
    // The call stands after return and must be a single expression; rows that need more steps put
    // them in parentheses with commas. x is declared for such rows. A call that returns gives
    // "none " and its value, so a method without a result reads "none undefined".
    QCOMPARE(page.evaluate(QStringLiteral("var s = makeSelection(), x; codeOf(function () { return %1; })").arg(call)),
        result);
    // The caret is read from the component and not through s, so a refused call has to leave the
    // component's own selection alone as well.
    QCOMPARE(caretText(page.part->caret()), caret);
}

} // namespace

void RangeSelectionTest::selectionMethods_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("caret");
    // With nothing selected there are no ranges, so even index 0 is out of bounds. A caret or a
    // range has one, which makes 1 the first bad index in the next rows.
    QTest::newRow("none: getRangeAt(0)") << "none"
                                         << "s.getRangeAt(0)"
                                         << "DOMException 1"
                                         << "none";
    QTest::newRow("caret: getRangeAt(1)") << "caret"
                                          << "s.getRangeAt(1)"
                                          << "DOMException 1"
                                          << "caret p@3";
    QTest::newRow("range: getRangeAt(1)") << "range"
                                          << "s.getRangeAt(1)"
                                          << "DOMException 1"
                                          << "range p@5 p@10";
    QTest::newRow("range: getRangeAt(0)") << "range"
                                          << "s.getRangeAt(0).toString()"
                                          << "none 56789"
                                          << "range p@5 p@10";
    // Collapsing to an end needs a selection to have one. That is a wrong state, code 11, and not
    // a bad index.
    QTest::newRow("none: collapseToStart") << "none"
                                           << "s.collapseToStart()"
                                           << "DOMException 11"
                                           << "none";
    QTest::newRow("none: collapseToEnd") << "none"
                                         << "s.collapseToEnd()"
                                         << "DOMException 11"
                                         << "none";
    // From the range 5 to 10 the start gives a caret at 5, and the end, in the row below, one at
    // 10.
    QTest::newRow("range: collapseToStart") << "range"
                                            << "s.collapseToStart()"
                                            << "none undefined"
                                            << "caret p@5";
    QTest::newRow("range: collapseToEnd") << "range"
                                          << "s.collapseToEnd()"
                                          << "none undefined"
                                          << "caret p@10";
    // Unlike collapseToStart(), collapse() brings its own position and so works with nothing
    // selected.
    QTest::newRow("none: collapse") << "none"
                                    << "s.collapse(t, 7)"
                                    << "none undefined"
                                    << "caret p@7";
    // A null node is answered like a node of another document, with code 4, and the selection
    // stays as it was.
    QTest::newRow("range: collapse(null)") << "range"
                                           << "s.collapse(null, 0)"
                                           << "DOMException 4"
                                           << "range p@5 p@10";
    QTest::newRow("range: collapse in another document") << "range"
                                                         << "s.collapse(foreignNode(), 0)"
                                                         << "DOMException 4"
                                                         << "range p@5 p@10";
    // The two ends are reported in different nodes: the start as offset 0 in q's text, the end as
    // offset 1 in the element q, after its one child.
    QTest::newRow("caret: selectAllChildren") << "caret"
                                              << "s.selectAllChildren(q)"
                                              << "none undefined"
                                              << "range q@0 <q>@1";
    QTest::newRow("caret: selectAllChildren of another document") << "caret"
                                                                  << "s.selectAllChildren(foreignNode())"
                                                                  << "DOMException 4"
                                                                  << "caret p@3";
    // The doctype is refused with the range's own exception, as when a script sets a boundary in
    // it.
    QTest::newRow("caret: selectAllChildren of the doctype") << "caret"
                                                             << "s.selectAllChildren(document.firstChild)"
                                                             << "RangeException 2"
                                                             << "caret p@3";
    QTest::newRow("range: removeAllRanges") << "range"
                                            << "s.removeAllRanges()"
                                            << "none undefined"
                                            << "none";
    // The characters from 5 up to 10 are removed, which leaves 01234 followed by a to p. The comma
    // expression returns the text, so one row checks the deletion and the caret.
    QTest::newRow("range: deleteFromDocument") << "range"
                                               << "(s.deleteFromDocument(), t.nodeValue)"
                                               << "none 01234abcdefghijklmnop"
                                               << "none";
    // A caret has no characters to delete, so the text stays whole, but the selection is still
    // cleared.
    QTest::newRow("caret: deleteFromDocument") << "caret"
                                               << "(s.deleteFromDocument(), t.nodeValue)"
                                               << "none 0123456789abcdefghijklmnop"
                                               << "none";
    QTest::newRow("none: deleteFromDocument") << "none"
                                              << "(s.deleteFromDocument(), t.nodeValue)"
                                              << "none 0123456789abcdefghijklmnop"
                                              << "none";
    // A range has a toString of its own, yet the selection's method refuses it. A TypeError
    // carries no code, so codeOf() prints undefined after the class.
    QTest::newRow("method on another object") << "range"
                                              << "s.toString.call(makeRange())"
                                              << "TypeError undefined"
                                              << "range p@5 p@10";
}

void RangeSelectionTest::selectionMethods()
{
    runSelectionCall();
}

void RangeSelectionTest::getRangeAtGivesNewRanges()
{
    RangePage page;
    page.select(5, 10);
    // The two calls return different objects with equal offsets.
    QCOMPARE(page.evaluate(QStringLiteral("var s = makeSelection(), a = s.getRangeAt(0), b = s.getRangeAt(0);"
                                          " [a !== b, a.startOffset, b.endOffset].join()")),
        QStringLiteral("true,5,10"));
    // The ranges are copies: moving one leaves the selection where it is.
    QCOMPARE(page.evaluate(QStringLiteral("a.setStart(t, 1); s.anchorOffset")), QStringLiteral("5"));
    // A second makeSelection() gives another object for the same document, so the selection's
    // state cannot belong to one wrapper.
    QCOMPARE(page.evaluate(QStringLiteral("makeSelection() !== s")), QStringLiteral("true"));
}

void RangeSelectionTest::deleteFromDocumentEmptiesTheSelectionFirst()
{
    RangePage page;
    page.select(5, 10);
    DOM::NodeImpl* text = page.text();
    QStringList seen;
    // The slot runs during the signal and records the caret and the text as they are at that
    // moment, which shows the order of the steps inside deleteFromDocument().
    connect(page.part, &OrvelPart::selectionChanged, this,
        [&] { seen << caretText(page.part->caret()) + QLatin1Char('|') + text->nodeValue().string(); });
    QCOMPARE(page.evaluate(QStringLiteral("makeSelection().deleteFromDocument(); t.nodeValue")),
        QStringLiteral("01234abcdefghijklmnop"));
    // One entry means one change of the selection. Its caret is already "none" while the text
    // still has all 26 characters, so a listener never sees a selection that points at deleted
    // text.
    QCOMPARE(seen, QStringList {QStringLiteral("none|0123456789abcdefghijklmnop")});
}

void RangeSelectionTest::addAndRemoveRange_data()
{
    QTest::addColumn<QString>("state");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("caret");
    // Adding extends the one selection to cover both ranges: it takes the earlier start and the
    // later end, so 5 to 10 with 2 to 20 becomes 2 to 20. The following rows mix the ends, and in
    // the last of them the new range lies inside and changes nothing.
    QTest::newRow("add: starts earlier, ends later") << "range"
                                                     << "s.addRange(r(t, 2, t, 20))"
                                                     << "none undefined"
                                                     << "range p@2 p@20";
    QTest::newRow("add: starts inside, ends later") << "range"
                                                    << "s.addRange(r(t, 7, t, 20))"
                                                    << "none undefined"
                                                    << "range p@5 p@20";
    QTest::newRow("add: starts earlier, ends inside") << "range"
                                                      << "s.addRange(r(t, 2, t, 7))"
                                                      << "none undefined"
                                                      << "range p@2 p@10";
    QTest::newRow("add: inside") << "range"
                                 << "s.addRange(r(t, 6, t, 8))"
                                 << "none undefined"
                                 << "range p@5 p@10";
    // The caret takes part as an empty range at 3, so adding 7 to 9 gives 3 to 9 and also covers
    // the gap between them.
    QTest::newRow("add: to a caret") << "caret"
                                     << "s.addRange(r(t, 7, t, 9))"
                                     << "none undefined"
                                     << "range p@3 p@9";
    // With nothing to join, the added range becomes the selection as it is.
    QTest::newRow("add: to nothing") << "none"
                                     << "s.addRange(r(t, 7, t, 9))"
                                     << "none undefined"
                                     << "range p@7 p@9";
    QTest::newRow("add: a range of another document") << "range"
                                                      << "s.addRange(foreignRange())"
                                                      << "DOMException 4"
                                                      << "range p@5 p@10";
    // An argument that is no range is ignored without an exception, while a range of another
    // document in the row above is an error.
    QTest::newRow("add: no range") << "range"
                                   << "s.addRange({})"
                                   << "none undefined"
                                   << "range p@5 p@10";
    // x is the variable that runSelectionCall() declares. The range is detached before the call,
    // so its points can no longer be read.
    QTest::newRow("add: a detached range") << "range"
                                           << "(x = r(t, 1, t, 2), x.detach(), s.addRange(x))"
                                           << "DOMException 11"
                                           << "range p@5 p@10";
    QTest::newRow("remove: the same points") << "range"
                                             << "s.removeRange(r(t, 5, t, 10))"
                                             << "none undefined"
                                             << "none";
    // getRangeAt(0) returns a copy, so the match is made on the boundary points and not on the
    // identity of the object.
    QTest::newRow("remove: the selection's own range") << "range"
                                                       << "s.removeRange(s.getRangeAt(0))"
                                                       << "none undefined"
                                                       << "none";
    // Both ends have to agree. Here only the start does, and in the next row only the end, and the
    // selection stays.
    QTest::newRow("remove: another end") << "range"
                                         << "s.removeRange(r(t, 5, t, 9))"
                                         << "none undefined"
                                         << "range p@5 p@10";
    QTest::newRow("remove: another start") << "range"
                                           << "s.removeRange(r(t, 4, t, 10))"
                                           << "none undefined"
                                           << "range p@5 p@10";
    QTest::newRow("remove: no range") << "range"
                                      << "s.removeRange(null)"
                                      << "none undefined"
                                      << "range p@5 p@10";
    // The points would match if the range were still attached; it is the detached state that makes
    // the call throw.
    QTest::newRow("remove: a detached range") << "range"
                                              << "(x = r(t, 5, t, 10), x.detach(), s.removeRange(x))"
                                              << "DOMException 11"
                                              << "range p@5 p@10";
    // The empty range at 3 has the same points as the caret, so removing it clears the caret.
    QTest::newRow("remove: from a caret") << "caret"
                                          << "s.removeRange(r(t, 3, t, 3))"
                                          << "none undefined"
                                          << "none";
    QTest::newRow("remove: from nothing") << "none"
                                          << "s.removeRange(r(t, 3, t, 3))"
                                          << "none undefined"
                                          << "none";
}

void RangeSelectionTest::addAndRemoveRange()
{
    runSelectionCall();
}

void RangeSelectionTest::selectionReadsTheCaretAtEachAccess()
{
    RangePage page;
    page.select(5, 10);
    // Two objects are made for one document, so that a change through one can be looked for in the
    // other.
    QCOMPARE(page.evaluate(QStringLiteral("var s = makeSelection(), u = makeSelection(); s.focusOffset")),
        QStringLiteral("10"));
    // The user moves the caret: both objects see it at once.
    page.select(12, 2);
    // The selection was made backwards: the anchor is 12 and the focus 2. The text is still given
    // in document order, the ten characters from offset 2 up to 12.
    QCOMPARE(page.evaluate(QStringLiteral("[s.anchorOffset, s.focusOffset, u.anchorOffset, s.toString()].join()")),
        QStringLiteral("12,2,12,23456789ab"));
    // A script's change is the component's caret.
    QSignalSpy changes(page.part, &OrvelPart::selectionChanged);
    page.evaluate(QStringLiteral("u.collapse(t, 4)"));
    QCOMPARE(changes.count(), 1);
    QCOMPARE(caretText(page.part->caret()), QStringLiteral("caret p@4"));
    // u was collapsed and s is read: s has to fetch the caret anew to see it.
    QCOMPARE(page.evaluate(QStringLiteral("[s.isCollapsed, s.anchorOffset].join()")), QStringLiteral("true,4"));
}

void RangeSelectionTest::selectionOfAGoneOrViewlessDocument()
{
    RangePage page;
    page.select(5, 10);
    // Another component shows a document with a selection of its own.
    auto* other = new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    BoundPage shown(QStringLiteral("<p id='o'>abcdefghij</p>"), other);
    other->setCaret(DOM::Selection(DOM::Position(shown.element("o")->firstChild(), 1),
                        DOM::Position(shown.element("o")->firstChild(), 4)),
        true);
    // This pointer turns null when the document is destroyed, which lets the case wait for the
    // document's end further down without keeping it alive.
    QPointer<DOM::DocumentImpl> shownDocument = shown.document();
    // This document belongs to no component but is kept by the page, so it separates a missing
    // view from a missing document.
    DOM::DocumentImpl* viewless = page.foreign();
    // The pointer is captured by reference and read at the call, which comes while the document
    // still exists.
    page.define("otherSelection",
        [&shownDocument](ExecState* exec, const List&) { return JSValue(new DOMSelection(exec, shownDocument)); });
    page.define("viewlessSelection",
        [viewless](ExecState* exec, const List&) { return JSValue(new DOMSelection(exec, viewless)); });
    // The offsets 1 and 4 are those of the other component, not the page's own 5 and 10, so a
    // selection object follows the document it was made for. o and v stay as globals for the steps
    // below.
    QCOMPARE(page.evaluate(QStringLiteral("var o = otherSelection(), v = viewlessSelection();"
                                          " [o.anchorOffset, o.focusOffset, o.rangeCount].join()")),
        QStringLiteral("1,4,1"));

    // The same text as for a component with no selection: a script cannot tell the two apart by
    // reading.
    const QString empty = QStringLiteral("true,0,true,0,true,0,");
    const QString reads = QStringLiteral("[x.anchorNode === null, x.anchorOffset, x.focusNode === null,"
                                         " x.focusOffset, x.isCollapsed, x.rangeCount, x.toString()].join()");
    // With a component and nothing selected, the first three calls would throw codes 4, 11 and 1.
    // Here all seven must return undefined, which joins as nothing and leaves six commas. The text
    // of t follows, as proof that no call reached this page.
    const QString calls = QStringLiteral("[x.collapse(null, 0), x.collapseToStart(), x.getRangeAt(0),"
                                         " x.addRange(r(t, 1, t, 2)), x.removeAllRanges(), x.deleteFromDocument(),"
                                         " x.selectAllChildren(p)].join() + '|' + t.nodeValue");
    // Without a component the selection is empty and every method a silent no-op.
    page.evaluate(QStringLiteral("var x = v"));
    QCOMPARE(page.evaluate(reads), empty);
    QCOMPARE(page.evaluate(calls), QStringLiteral(",,,,,,|0123456789abcdefghijklmnop"));

    // The selection object does not keep its document: the document goes with its component.
    delete other;
    // The component is deleted, so shown must not go on pointing to it.
    shown.part = nullptr;
    // The document need not go at once with its component, so this check runs the event loop until
    // the pointer is null.
    QTRY_VERIFY(!shownDocument);
    // x now names the object whose document is gone. The scripts in reads and calls are the same
    // as for the viewless document, so both must behave alike.
    page.evaluate(QStringLiteral("x = o"));
    QCOMPARE(page.evaluate(reads), empty);
    QCOMPARE(page.evaluate(calls), QStringLiteral(",,,,,,|0123456789abcdefghijklmnop"));
    // The calls passed p and t of this page to the other objects, and its own selection is still
    // the one made at the start.
    QCOMPARE(caretText(page.part->caret()), QStringLiteral("range p@5 p@10"));
}

QTEST_MAIN(RangeSelectionTest)

#include "tst_range_selection.moc"
