/*
 * Drives the caret and selection of an engine part through small HTML pages and checks signals,
 * extracted text, painting, blinking, focus and reset. Most tests build an EditPage from markup,
 * look up nodes by text or id, set a selection with setCaret() and read the result back from the
 * part. Some reach into the EditingContext to set flags or read the timer id, so they depend on
 * its fields as well as on the part's methods. Pages are local to each test, so no selection
 * carries over from one to the next.
 */
#include "editing_fixture.h"

#include "core/element_impl.h"
#include "dom-api/dom_node.h"
#include "part/child_frame.h"
#include "part/editing_context.h"
#include "part/part_internals.h"
#include "tests/common/field_animations.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTimerEvent>
#include <QtTest>

using DOM::NodeImpl;
using DOM::Position;
using DOM::Selection;

// Qt Test runs the private slots in the order they are declared. A slot ending in _data only fills
// the table for the slot of the same name, which then runs once for each row.
class TestPartCaret : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this slot once, after the last test, not after each one.
    void cleanupTestCase() { letFieldAnimationsEnd(); }
    void setCaretSignals_data();
    void setCaretSignals();
    void closeTyping();
    void selectedText_data();
    void selectedText();
    void simplifiedText();
    void selectedTextAsHTML();
    void rangeForTheRenderTree();
    void caretModeWithoutBody();
    void paintingBothCarets();
    void caretModeBlinks();
    void modesReachChildParts();
    void focusFollowsEditableSelection();
    void clearingThePartResetsTheContext();
};

// Each row names an action, the number of selectionChanged signals it must cause and the state
// left afterwards. State 2 is the range, as the last check of the test shows. Clearing leaves
// state 1, so a cleared range collapses and does not become empty.
void TestPartCaret::setCaretSignals_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<int>("emitted");
    QTest::addColumn<int>("state");
    QTest::newRow("a new selection") << "new" << 1 << 2;
    QTest::newRow("the same start and end") << "same" << 0 << 2;
    QTest::newRow("a caret cleared") << "clearCaret" << 0 << 1;
    QTest::newRow("a range cleared") << "clearRange" << 1 << 1;
    // The selection still changes here, to offsets 0 to 5, but the part stays silent while a child
    // frame is the active one.
    QTest::newRow("a child frame is the active part") << "childActive" << 0 << 2;
}

void TestPartCaret::setCaretSignals()
{
    QFETCH(QString, action);
    QFETCH(int, emitted);
    QFETCH(int, state);
    EditPage page(QStringLiteral("<p>hello world</p>"));
    EditTestPart& part = page.part();
    NodeImpl* text = page.text(QStringLiteral("hello world"));
    const Selection range(Position(text, 1), Position(text, 4));
    // Sets the starting point for the action: a caret for clearCaret, the range 1 to 4 for the
    // others, and nothing for a new selection, which must differ from what was there.
    if (action == QLatin1String("clearCaret"))
        part.setCaret(Selection(Position(text, 2)));
    else if (action != QLatin1String("new"))
        part.setCaret(range);
    QObject child;
    if (action == QLatin1String("childActive"))
        part.internals()->activeFrame = &child;

    // The spy is made after the setup, so signals from the preparing setCaret() calls are not
    // counted.
    QSignalSpy spy(&part, &OrvelPart::selectionChanged);
    if (action == QLatin1String("new") || action == QLatin1String("childActive"))
        part.setCaret(action == QLatin1String("new") ? range : Selection(Position(text, 0), Position(text, 5)));
    else if (action == QLatin1String("same"))
        part.setCaret(Selection(Position(text, 4), Position(text, 1)));
    else
        part.slotClearSelection();
    QCOMPARE(spy.count(), emitted);
    QCOMPARE(part.caret().state(), state);
    QCOMPARE(part.hasSelection(), state == Selection::Range);
}

// The second argument of setCaret() decides whether the editor is told to close typing: false
// leaves the log empty, true adds one entry. clearSelection() takes no such argument and closes
// typing as well, which gives the second entry.
void TestPartCaret::closeTyping()
{
    EditPage page(QStringLiteral("<p>hello</p>"));
    RecordingEditor* editor = page.recordEditor();
    NodeImpl* text = page.text(QStringLiteral("hello"));
    page.part().setCaret(Selection(Position(text, 1)), false);
    QVERIFY(editor->log.isEmpty());
    page.part().setCaret(Selection(Position(text, 2)), true);
    QCOMPARE(editor->log, QStringList({"closeTyping"}));
    page.part().clearSelection();
    QCOMPARE(editor->log, QStringList({"closeTyping", "closeTyping"}));
}

void TestPartCaret::selectedText_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("fromOffset");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("toOffset");
    QTest::addColumn<QString>("text");
    QTest::newRow("two paragraphs") << "<p>a</p><p>b</p>"
                                    << "a" << 0 << "b" << 1 << "a\nb";
    QTest::newRow("part of one text") << "<p>hello world</p>"
                                      << "hello world" << 2 << "hello world" << 7 << "llo w";
    // Offsets count characters of the DOM text, where b is at 4 and the end is 7. The three spaces
    // before b render as one, so the text must be cut by rendered offsets, 2 to 5 of "a b c", to
    // give "b c".
    QTest::newRow("collapsed white space counts as rendered") << "<p>a   b c</p>"
                                                              << "a   b c" << 4 << "a   b c" << 7 << "b c";
    // Leaving a row ends the line but not the cells' run: the next row's first cell is spaced too.
    QTest::newRow("table cells") << "<table><tr><td>x</td><td>y</td></tr><tr><td>z</td></tr></table>"
                                 << "x" << 0 << "z" << 1 << "x  y\n  z";
    QTest::newRow("line break") << "<p>a<br>b</p>"
                                << "a" << 0 << "b" << 1 << "a\nb";
    // The pieces are t, the input's value v, the selected option o2, the textarea's ta and e. The
    // option o1 is not selected and adds nothing.
    QTest::newRow("controls give their values")
        << "<p>t<input value=v><select><option>o1<option selected>o2</select><textarea>ta</textarea>e</p>"
        << "t" << 0 << "e" << 1 << "tvo2tae";
    QTest::newRow("a password is left out") << "<p>a<input type=password value=secret>b</p>"
                                            << "a" << 0 << "b" << 1 << "ab";
    // The nested blocks must still give a single line feed between a and b, and none at either
    // end.
    QTest::newRow("line feeds at the ends trimmed") << "<div><p>a</p></div><div><p>b</p></div>"
                                                    << "a" << 0 << "b" << 1 << "a\nb";
    QTest::newRow("an image gives its alternative text") << "<p>a<img alt=pic>b</p>"
                                                         << "a" << 0 << "b" << 1 << "apicb";
}

void TestPartCaret::selectedText()
{
    QFETCH(QString, markup);
    QFETCH(QString, from);
    QFETCH(int, fromOffset);
    QFETCH(QString, to);
    QFETCH(int, toOffset);
    QFETCH(QString, text);
    EditPage page(markup);
    page.part().setCaret(Selection(Position(page.text(from), fromOffset), Position(page.text(to), toOffset)));
    QCOMPARE(page.part().selectedText(), text);
}

// The text has six characters: no-break space, a, no-break space, space, b, no-break space.
// Simplifying turns no-break spaces into plain ones and trims the ends, but keeps both inner
// spaces, hence "a  b".
void TestPartCaret::simplifiedText()
{
    EditPage page(QStringLiteral("<p>&nbsp;a&nbsp; b&nbsp;</p>"));
    // No element has the id x, so the text node is reached through the tree: body, paragraph,
    // text. Were that id ever added to the markup, the pointer would be null and the next check
    // would fail.
    NodeImpl* text = page.byId(QStringLiteral("x")) ? nullptr : page.document->body()->firstChild()->firstChild();
    QVERIFY(text && text->isTextNode());
    page.part().setCaret(Selection(Position(text, 0), Position(text, 6)));
    QCOMPARE(page.part().simplifiedSelectedText(), QStringLiteral("a  b"));
    page.part().setCaret(Selection());
    // An empty selection gives a null string, which is stricter than an empty one.
    QVERIFY(page.part().selectedText().isNull());
}

// The range starts inside "one " and ends inside " three", so both end texts must be cut, to "ne "
// and " th", while the b element between them keeps its tags.
void TestPartCaret::selectedTextAsHTML()
{
    EditPage page(QStringLiteral("<p id=p>one <b>two</b> three</p>"));
    EditTestPart& part = page.part();
    part.setCaret(
        Selection(Position(page.text(QStringLiteral("one ")), 1), Position(page.text(QStringLiteral(" three")), 3)));
    const QString html = part.selectedTextAsHTML();
    QVERIFY2(html.contains(QStringLiteral("ne ")) && html.contains(QStringLiteral("<b>two</b>"))
            && html.contains(QStringLiteral(" th")) && !html.contains(QStringLiteral("three")),
        qPrintable(html));
    QCOMPARE(part.selectedText(), QStringLiteral("ne two th"));

    // selection() reports DOM offsets through its reference arguments. They start at -1 so that a
    // call that sets nothing cannot pass.
    DOM::Node startNode, endNode;
    long startOffset = -1, endOffset = -1;
    part.selection(startNode, startOffset, endNode, endOffset);
    QCOMPARE(startNode.handle(), page.text(QStringLiteral("one ")));
    QCOMPARE(startOffset, 1L);
    QCOMPARE(endOffset, 3L);

    part.setCaret(Selection(Position(page.text(QStringLiteral("one ")), 1)));
    QVERIFY(part.selectedTextAsHTML().isNull());
}

// What the document pushes to the render tree: a range only, in offsets of the rendered text.
void TestPartCaret::rangeForTheRenderTree()
{
    EditPage page(QStringLiteral("<p>a   b c</p>"));
    NodeImpl* text = page.text(QStringLiteral("a   b c"));
    DOM::NodeImpl* startNode = nullptr;
    DOM::NodeImpl* endNode = nullptr;
    long startOffset = -1;
    long endOffset = -1;
    page.part().setCaret(Selection(Position(text, 5)));
    QVERIFY(!page.part().selectionRange(startNode, startOffset, endNode, endOffset));
    // Given backwards on purpose: the range must come out in document order, with DOM offsets 4
    // and 7 turned into rendered offsets 2 and 5.
    page.part().setCaret(Selection(Position(text, 7), Position(text, 4)));
    QVERIFY(page.part().selectionRange(startNode, startOffset, endNode, endOffset));
    QCOMPARE(startNode, text);
    QCOMPARE(endNode, text);
    QCOMPARE(startOffset, 2L);
    QCOMPARE(endOffset, 5L);
}

// The document is made by hand and nothing is parsed into it, so there is no body to put a caret
// in. Caret mode must still switch on and leave the caret empty.
void TestPartCaret::caretModeWithoutBody()
{
    EditTestView view;
    auto* document = new DOM::HTMLDocumentImpl(&view);
    document->ref();
    view.testPart().shown = document;
    view.testPart().setCaretMode(true);
    QVERIFY(view.testPart().isCaretMode());
    QVERIFY(view.testPart().caret().isEmpty());
    // The part lets go of the document before the test drops its own reference, so it is not left
    // pointing at a document that may be gone.
    view.testPart().shown = nullptr;
    document->deref();
}

// The caret is drawn only in its on phase; the drag caret always, and it repaints its old and new place.
void TestPartCaret::paintingBothCarets()
{
    EditPage page(QStringLiteral("<p id=p>hello</p><p id=q>world</p>"));
    EditTestPart& part = page.part();
    HookedCaretBox hooked(page.byId(QStringLiteral("p")));
    const Selection caret(Position(page.byId(QStringLiteral("p")), 0));
    // Paints one of the two carets on a white image and reports whether a pixel inside the
    // expected caret is black. It returns a bool because a failing QVERIFY only leaves the
    // function it stands in, which here would be the lambda.
    const auto blackAtCaret = [&](bool drag) {
        QImage image(40, 40, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        drag ? part.paintDragCaret(&painter, QRect(0, 0, 40, 40)) : part.paintCaret(&painter, QRect(0, 0, 40, 40));
        painter.end();
        return QColor(image.pixel(10, 25)) == QColor(Qt::black);
    };
    part.setCaret(caret);
    EditingContext* context = part.editorContext();
    // The phase is set by hand, so the result does not depend on when the blink timer fires.
    context->caretFlags |= EditingContext::CaretOn;
    QVERIFY(blackAtCaret(false));
    context->caretFlags &= quint8(~EditingContext::CaretOn);
    QVERIFY(!blackAtCaret(false));

    const int updates = page.view.recorded().updates.size();
    part.setDragCaret(caret);
    QCOMPARE(page.view.recorded().updates.size(), updates + 1); // the old drag caret was empty
    QVERIFY(blackAtCaret(true));
    part.setDragCaret(Selection(Position(page.byId(QStringLiteral("p")), 0)));
    // An equal drag caret repaints nothing, so the count stays at one.
    QCOMPARE(page.view.recorded().updates.size(), updates + 1);
    part.setDragCaret(Selection(Position(page.text(QStringLiteral("world")), 1)));
    // Moving from one paragraph to the other adds two updates, one for the old place and one for
    // the new: 1 + 2 = 3.
    QCOMPARE(page.view.recorded().updates.size(), updates + 3);
    QVERIFY(!blackAtCaret(true));
}

// With nothing selected, turning caret mode on puts a caret at the start of the body, starts the
// timer and begins in the on phase.
void TestPartCaret::caretModeBlinks()
{
    EditPage page(QStringLiteral("<p>hello</p>"));
    EditTestPart& part = page.part();
    EditingContext* context = part.editorContext();
    part.setCaretMode(true);
    QCOMPARE(part.caret().state(), int(Selection::Caret));
    QCOMPARE(nameOf(part.caret().start()), QStringLiteral("body:0"));
    QVERIFY(context->caretTimerId >= 0);
    QVERIFY(context->caretFlags & EditingContext::CaretOn);
    QCOMPARE(context->verticalMoveX, EditingContext::noVerticalMoveX);

    // Timer events with the context's own id are sent directly, and sendEvent() delivers them
    // before it returns, so the test need not wait. The first turns the caret off, the second on
    // again.
    QTimerEvent blink(context->caretTimerId);
    QCoreApplication::sendEvent(&part, &blink);
    QVERIFY(!(context->caretFlags & EditingContext::CaretOn));
    QCoreApplication::sendEvent(&part, &blink);
    QVERIFY(context->caretFlags & EditingContext::CaretOn);

    // Off again with the caret in content that cannot be edited: no blinking, no caret drawn.
    part.setCaretMode(false);
    QCOMPARE(context->caretTimerId, -1);
    QVERIFY(!(context->caretFlags & EditingContext::CaretOn));
}

// Frames and embedded objects whose parts are engine parts take the flag, nothing more.
void TestPartCaret::modesReachChildParts()
{
    EditPage page(QStringLiteral("<p>hello</p>"));
    EditTestPart child;
    EditTestPart grandChild;
    EditTestPart object;
    page.part().addChildFrame(orvel::ChildFrame::KindIFrame, QStringLiteral("child"), &child);
    child.addChildFrame(orvel::ChildFrame::KindFrame, QStringLiteral("grandChild"), &grandChild);
    page.part().addChildFrame(orvel::ChildFrame::KindObject, QStringLiteral("object"), &object);
    page.part().setCaretMode(true);
    QVERIFY(child.isCaretMode());
    QVERIFY(grandChild.isCaretMode());
    QVERIFY(object.isCaretMode());
    // The child gets the mode but no caret of its own, unlike the page on which the mode was set.
    QVERIFY(child.caret().isEmpty());
    page.part().setEditable(true);
    QVERIFY(grandChild.isEditable());
    page.part().setEditable(false);
    QVERIFY(!child.isEditable());
    QVERIFY(!object.isEditable());
}

// The range runs from a to c and encloses the editable div, which takes the focus although neither
// end lies in it.
void TestPartCaret::focusFollowsEditableSelection()
{
    EditPage page(QStringLiteral("<p>a</p><div id=e contenteditable=true>b</div><p>c</p>"));
    EditTestPart& part = page.part();
    part.setCaret(Selection(Position(page.text(QStringLiteral("a")), 0), Position(page.text(QStringLiteral("c")), 1)));
    QCOMPARE(page.document->focusNode(), page.byId(QStringLiteral("e")));
    // A selection that ends before any editable node leaves the focus alone.
    part.setCaret(Selection(Position(page.text(QStringLiteral("a")), 0), Position(page.text(QStringLiteral("a")), 1)));
    QCOMPARE(page.document->focusNode(), page.byId(QStringLiteral("e")));
}

void TestPartCaret::clearingThePartResetsTheContext()
{
    EditPage page(QStringLiteral("<p>hello</p>"));
    EditTestPart& part = page.part();
    part.setEditable(true);
    part.setCaret(Selection(Position(page.text(QStringLiteral("hello")), 1)));
    DOM::Editor* editor = part.editor();
    QVERIFY(editor);
    // Sets a flag by hand so that clear() has something to reset besides the caret and the editor.
    part.editorContext()->caretFlags |= EditingContext::MouseFlag;
    part.clear();
    // The context is fetched again after clear(), so the checks read the one the part uses now.
    EditingContext* context = part.editorContext();
    QVERIFY(part.caret().isEmpty());
    QCOMPARE(context->caretTimerId, -1);
    QCOMPARE(int(context->caretFlags), int(EditingContext::initialCaretFlags));
    QVERIFY(!context->editor);
}

// Supplies main(), which creates the application object and runs the slots. The moc output is
// included below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPartCaret)
#include "tst_part_caret.moc"
