/*
 * Drives the editor through key events, named commands and command objects on small editable
 * pages, then compares the resulting tree, written out as a short string, with the expected one. A
 * test builds its own EditablePage, places a caret or range, acts, and reads back the markup, the
 * caret and the tree's integrity. Many tests then undo and redo, because a command has to restore
 * the earlier tree and also repeat its own result. Nodes are found by their text, so a lookup
 * after an edit has to use the text as it then stands.
 */
#include "editing_fixture.h"

#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/element_impl.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "editing/editor_command.h"
#include "editing/replace_selection.h"
#include "editing/typing_command.h"
#include "part/editing_context.h"

#include <QKeyEvent>
#include <QRandomGenerator>
#include <QtTest>

using namespace orvel;

namespace {

// An editable block holding the markup, its component's editor and a caret helper.
struct EditablePage {
    // The wrapper's id is what markup() and the tests look up, so it has to stay "e". Expected
    // strings begin with "div[contenteditable=](" because the description shows this wrapper too,
    // without its id.
    explicit EditablePage(const QString& inner)
        : page(QStringLiteral("<div id=e contenteditable>") + inner + QStringLiteral("</div>"))
    {
    }
    DOM::Editor* editor() { return page.part().editor(); }
    // The lookup goes by the node's current characters: after Delete turns "abc" into "ac",
    // editingKeys has to ask for "ac".
    DOM::NodeImpl* text(const QString& data) const { return page.text(data); }
    void caretAt(DOM::NodeImpl* node, qint64 offset)
    {
        page.part().setCaret(DOM::Selection(DOM::Position(node, offset)));
    }
    // Base and extent may lie in different text nodes, and each offset counts within its own node.
    void select(DOM::NodeImpl* base, qint64 baseOffset, DOM::NodeImpl* extent, qint64 extentOffset)
    {
        page.part().setCaret(DOM::Selection(DOM::Position(base, baseOffset), DOM::Position(extent, extentOffset)));
    }
    // The editable block's content as markup-like text; U+00A0 shows as "_".
    QString markup() const
    {
        // Inline styles changed through their declarations are written back first.
        for (DOM::NodeImpl* node = page.document; node; node = node->traverseNextNode()) {
            // The walk covers the whole document and meets text nodes too; the cast below is valid
            // for elements only.
            if (node->isElementNode())
                static_cast<DOM::ElementImpl*>(node)->synchronizeStyleAttribute();
        }
        QString described = describe(page.byId(QStringLiteral("e")));
        // The no-break space becomes visible here, so that "ab" followed by U+00A0 reads "#ab_"
        // and differs from "#ab ". Test texts must not contain a real underscore, which would look
        // the same.
        described.replace(QChar(0xA0), QLatin1Char('_'));
        return described;
    }
    // An empty string means that the tree is sound; otherwise the string describes the problem,
    // which is why tests compare it with QString().
    QString integrity() const { return treeIntegrity(page.document); }
    // Hands the event straight to the editor, with no widget or event loop between, so the effect
    // is complete on return. The handler's answer is kept in "handled".
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        handled = editor()->handleKeyEvent(&event);
    }
    void type(const QString& text)
    {
        // Every character except a space goes out as Key_A, and the event's text carries the real
        // character. Typing "0123456789" therefore sends ten Key_A events with the texts "0" to
        // "9".
        for (const QChar c : text)
            key(c == QLatin1Char(' ') ? Qt::Key_Space : Qt::Key_A, Qt::NoModifier, QString(c));
    }
    // Returns the editor's answer to execCommand. False means that the command was refused, as
    // with bold when nothing is selected; true does not promise a change, as the "two blocks
    // unsupported" row of listsAndIndentation_data shows.
    bool exec(const char* name, const QString& value = QString())
    {
        return editor()->execCommand(DOM::DOMString(name), false, DOM::DOMString(value));
    }
    // Gives the start of the selection only, as node and offset: "abc0123456789:13" in a text,
    // "br:0" at an element. For a range, the end is not reported.
    QString caret() { return nameOf(page.part().caret().start()); }

    EditPage page;
    // Holds the answer for the latest key only: after type() with several characters, the earlier
    // answers are gone.
    bool handled = false;
};

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data is not a test itself:
// it fills the table for the slot of the same name, which then runs once per row. A new test has
// to be declared among these slots, or it will not run.
class TestEditor : public QObject {
    Q_OBJECT
private slots:
    void commandEnabled_data();
    void commandEnabled();
    void commandStateAndValue();
    void fontSizeKeywords_data();
    void fontSizeKeywords();
    void styleCommandsAtACaret();
    void commandByRow();
    void tenKeysAreOneUndoStep();
    void closedTypingStartsANewStep();
    void newCommandClearsRedo();
    void stacksKeepAThousand();
    void backspaceAtTheStartRecordsNothing();
    void typedSpaces_data();
    void typedSpaces();
    void newLines_data();
    void newLines();
    void deletions_data();
    void deletions();
    void editingKeys();
    void collapsibleWhitespace_data();
    void collapsibleWhitespace();
    void styleApplication_data();
    void styleApplication();
    void listsAndIndentation_data();
    void listsAndIndentation();
    void listCommandTwiceGivesTheParagraphBack();
    void replaceAndMove_data();
    void replaceAndMove();
    void typedRunDeletedKeyByKey();
    void randomEditsUndoToTheOriginal_data();
    void randomEditsUndoToTheOriginal();
};

void TestEditor::commandEnabled_data()
{
    QTest::addColumn<QString>("name");
    // Enabled with no selection, a caret and a range.
    QTest::addColumn<QString>("enabled");
    // Each string is read by position: "nny" for copy means disabled with no selection, disabled
    // at a caret, enabled for a range. Undo and redo are "nnn" because the page is fresh and
    // nothing has been edited.
    const char* const rows[][2] = {{"backColor", "yyy"}, {"bold", "nyy"}, {"copy", "nny"}, {"cut", "nny"},
        {"delete", "nyy"}, {"fontName", "nyy"}, {"fontSize", "nyy"}, {"foreColor", "nyy"}, {"indent", "nyy"},
        {"insertNewline", "nyy"}, {"insertOrderedList", "nyy"}, {"insertParagraph", "nyy"}, {"insertText", "nyy"},
        {"insertUnorderedList", "nyy"}, {"italic", "nyy"}, {"justifyCenter", "nyy"}, {"justifyFull", "nyy"},
        {"justifyLeft", "nyy"}, {"justifyNone", "nyy"}, {"justifyRight", "nyy"}, {"outdent", "nyy"}, {"paste", "nnn"},
        {"print", "yyy"}, {"redo", "nnn"}, {"selectAll", "yyy"}, {"StrikeThrough", "yyy"}, {"subscript", "nyy"},
        {"superscript", "nyy"}, {"underline", "nyy"}, {"undo", "nnn"}, {"unselect", "nyy"}};
    // Ties the table to the command list: a command added without a row here fails this check. The
    // macro returns from the function on failure, so no rows are added in that case.
    QCOMPARE(int(sizeof rows / sizeof rows[0]), int(DOM::EditorCommandCount));
    for (const auto& row : rows)
        QTest::newRow(row[0]) << row[0] << row[1];
}

void TestEditor::commandEnabled()
{
    QFETCH(QString, name);
    QFETCH(QString, enabled);
    EditablePage page(QStringLiteral("<p>abc</p>"));
    DOM::Editor* editor = page.editor();
    const DOM::DOMString command(name);
    QVERIFY(editor->queryCommandSupported(command));
    // Names are matched without regard to case, so "BOLD" is as good as "bold". Support is also
    // separate from being enabled: paste is supported though its row is "nnn".
    QVERIFY(editor->queryCommandSupported(DOM::DOMString(name.toUpper())));
    // This has to come before any caret is set, since only an untouched page has no selection. The
    // two checks below reuse the same page, first with a caret and then with a range.
    QCOMPARE(editor->queryCommandEnabled(command), enabled.at(0) == QLatin1Char('y'));
    page.caretAt(page.text(QStringLiteral("abc")), 1);
    QCOMPARE(editor->queryCommandEnabled(command), enabled.at(1) == QLatin1Char('y'));
    page.select(page.text(QStringLiteral("abc")), 0, page.text(QStringLiteral("abc")), 2);
    QCOMPARE(editor->queryCommandEnabled(command), enabled.at(2) == QLatin1Char('y'));
}

void TestEditor::commandStateAndValue()
{
    // The default sheet makes b bolder (600 here), so the bold text is spelt out.
    EditablePage page(QStringLiteral("<p>x<span style='font-weight: bold'>bold</span>y <i>it</i>z</p>"));
    DOM::Editor* editor = page.editor();
    // No selection: no state and null values.
    QVERIFY(!editor->queryCommandState(DOM::DOMString("bold")));
    // The null value is checked for a style command and for a text command, so it does not depend
    // on the kind of command.
    QVERIFY(editor->queryCommandValue(DOM::DOMString("foreColor")).isNull());
    QVERIFY(editor->queryCommandValue(DOM::DOMString("insertText")).isNull());

    // A range from the text before the bold element to the text after the italic one visits
    // elements of both kinds: mixed.
    page.select(page.text(QStringLiteral("x")), 0, page.text(QStringLiteral("z")), 1);
    // A mixed range answers true to both queries. A true state alone therefore does not mean that
    // the whole range is bold; queryCommandIndeterm has to be asked as well.
    QVERIFY(editor->queryCommandState(DOM::DOMString("bold")));
    QVERIFY(editor->queryCommandIndeterm(DOM::DOMString("bold")));
    // Ancestors of the start are not visited: a range inside the bold text compares nothing.
    page.select(page.text(QStringLiteral("bold")), 1, page.text(QStringLiteral("bold")), 3);
    QVERIFY(!editor->queryCommandState(DOM::DOMString("bold")));

    // The value of a caret reads the computed style at the caret.
    page.caretAt(page.text(QStringLiteral("bold")), 1);
    QCOMPARE(editor->queryCommandValue(DOM::DOMString("fontSize")).string().isEmpty(), false);
    QVERIFY(editor->selectionStartStylePropertyValue(DOM::CSS_PROP_FONT_WEIGHT).string() != QLatin1String("normal"));
}

void TestEditor::fontSizeKeywords_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("keyword");
    // The numbers 1 to 7 map to rising size keywords, but x-small has no number: 1 gives xx-small
    // and 2 already gives small, which puts medium at 3.
    QTest::newRow("1") << "1" << int(DOM::CSS_VAL_XX_SMALL);
    QTest::newRow("2 skips x-small") << "2" << int(DOM::CSS_VAL_SMALL);
    QTest::newRow("3") << "3" << int(DOM::CSS_VAL_MEDIUM);
    QTest::newRow("4") << "4" << int(DOM::CSS_VAL_LARGE);
    QTest::newRow("5") << "5" << int(DOM::CSS_VAL_X_LARGE);
    QTest::newRow("6") << "6" << int(DOM::CSS_VAL_XX_LARGE);
    QTest::newRow("7") << "7" << int(DOM::CSS_VAL_ORVEL_XXX_LARGE);
    // Zero stands for "no keyword". Numbers just outside 1 to 7 and far from it get it, and so
    // does a word such as "big", which leaves the caller with the value as written.
    QTest::newRow("9 as written") << "9" << 0;
    QTest::newRow("0 as written") << "0" << 0;
    QTest::newRow("-1 as written") << "-1" << 0;
    QTest::newRow("big as written") << "big" << 0;
}

void TestEditor::fontSizeKeywords()
{
    QFETCH(QString, value);
    QFETCH(int, keyword);
    QCOMPARE(DOM::fontSizeKeywordFor(DOM::DOMString(value)), keyword);
}

void TestEditor::styleCommandsAtACaret()
{
    EditablePage page(QStringLiteral("<p>abc</p>"));
    DOM::Editor* editor = page.editor();
    // Nothing selected: not enabled, so not run.
    QVERIFY(!page.exec("bold"));
    // A refused command must not leave a typing style behind, so the pointer is still null.
    QVERIFY(!editor->typingStyle());
    // Enabled without a selection, runs and applies nothing.
    QVERIFY(page.exec("StrikeThrough"));
    QVERIFY(!editor->typingStyle());

    page.caretAt(page.text(QStringLiteral("abc")), 1);
    // At a caret there is no text to style, so the command keeps the style in the editor's typing
    // style and leaves the tree alone. The markup check at the end confirms that no empty span was
    // inserted.
    QVERIFY(page.exec("bold"));
    QVERIFY(editor->typingStyle());
    QCOMPARE(editor->typingStyle()->getPropertyValue(DOM::CSS_PROP_FONT_WEIGHT).string(), QStringLiteral("bold"));
    // The value goes through the number table tested in fontSizeKeywords: "3" is stored as the
    // keyword "medium", not as a number.
    QVERIFY(page.exec("fontSize", QStringLiteral("3")));
    QCOMPARE(editor->typingStyle()->getPropertyValue(DOM::CSS_PROP_FONT_SIZE).string(), QStringLiteral("medium"));
    // insertParagraph is listed as enabled at a caret in commandEnabled_data, yet running it
    // returns false. Being enabled is therefore no promise that execCommand succeeds.
    QVERIFY(!page.exec("insertParagraph"));
    QVERIFY(!page.exec("paste"));
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abc))"));
}

// Covers the overloads that take an EditorCommand value instead of a name, including a value
// outside the list.
void TestEditor::commandByRow()
{
    EditablePage page(QStringLiteral("<p>abc</p>"));
    DOM::Editor* editor = page.editor();
    QVERIFY(editor->queryCommandSupported(DOM::CMD_JUSTIFY_NONE));
    // Select all is enabled without a selection, so it can run on the fresh page; it turns the
    // missing selection into a range over the content.
    QVERIFY(editor->execCommand(DOM::CMD_SELECT_ALL, false, DOM::DOMString()));
    QCOMPARE(page.page.part().caret().state(), int(DOM::Selection::Range));
    // The table in commandEnabled_data has 31 rows and has to match EditorCommandCount, so with
    // values counted from 0 the last command is 30 and 31 is the first value past the end. Both
    // calls have to refuse it rather than index with it. Adding a command means raising this
    // number.
    QVERIFY(!editor->queryCommandSupported(DOM::EditorCommand(31)));
    QVERIFY(!editor->execCommand(DOM::EditorCommand(31), false, DOM::DOMString()));
}

void TestEditor::tenKeysAreOneUndoStep()
{
    EditablePage page(QStringLiteral("<p>abc</p>"));
    page.caretAt(page.text(QStringLiteral("abc")), 3);
    // Keys typed one after another join the open typing command. The caret goes from 3 to 13, one
    // place for each of the ten characters.
    page.type(QStringLiteral("0123456789"));
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abc0123456789))"));
    QCOMPARE(page.caret(), QStringLiteral("abc0123456789:13"));
    DOM::Editor* editor = page.editor();
    QVERIFY(editor->canUndo());
    editor->undo();
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abc))"));
    // One undo has to empty the stack. Had each key been recorded by itself, nine steps would
    // remain and "abc012345678" would be showing.
    QVERIFY(!editor->canUndo());
    QVERIFY(editor->canRedo());
    editor->redo();
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abc0123456789))"));
    QCOMPARE(page.integrity(), QString());
}

void TestEditor::closedTypingStartsANewStep()
{
    EditablePage page(QStringLiteral("<p>abc</p>"));
    page.caretAt(page.text(QStringLiteral("abc")), 3);
    page.type(QStringLiteral("x"));
    // Ends the open typing command, so "y" cannot join "x". The two undos below then take away one
    // letter each: "abcxy", "abcx", "abc".
    page.editor()->closeTyping();
    page.type(QStringLiteral("y"));
    page.editor()->undo();
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abcx))"));
    page.editor()->undo();
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abc))"));
    QVERIFY(!page.editor()->canUndo());
}

void TestEditor::newCommandClearsRedo()
{
    EditablePage page(QStringLiteral("<p>abc</p>"));
    page.caretAt(page.text(QStringLiteral("abc")), 3);
    page.type(QStringLiteral("x"));
    page.editor()->undo();
    QVERIFY(page.editor()->canRedo());
    // After an undo the last command is gone: the next key records a new typing command.
    page.type(QStringLiteral("y"));
    // The undone "x" was recorded against "abc", but the text is now "abcy". Its redo step no
    // longer fits the tree, so a new command has to drop it.
    QVERIFY(!page.editor()->canRedo());
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abcy))"));
    page.editor()->undo();
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abc))"));
}

void TestEditor::stacksKeepAThousand()
{
    EditablePage page(QStringLiteral("<p>abc</p>"));
    page.caretAt(page.text(QStringLiteral("abc")), 3);
    DOM::Editor* editor = page.editor();
    // Makes one step more than the stack holds. Typing has to be closed after each letter,
    // otherwise all the letters would join into a single step and the limit would never be
    // reached.
    for (int i = 0; i < DOM::Editor::maximumStackDepth + 1; ++i) {
        page.type(QStringLiteral("x"));
        editor->closeTyping();
    }
    int undos = 0;
    // Counts the steps by undoing until none is left. With a depth of d, d + 1 letters were typed
    // and d can be undone, which leaves exactly one "x".
    while (editor->canUndo()) {
        editor->undo();
        ++undos;
    }
    QCOMPARE(undos, DOM::Editor::maximumStackDepth);
    // The oldest step was pushed out: its character stays.
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abcx))"));
}

void TestEditor::backspaceAtTheStartRecordsNothing()
{
    EditablePage page(QStringLiteral("<p>abc</p>"));
    page.caretAt(page.text(QStringLiteral("abc")), 0);
    page.key(Qt::Key_Backspace);
    // Backspace at the start counts as handled though there is nothing to delete. Delete at the
    // end of the content does not, as editingKeys shows.
    QVERIFY(page.handled);
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abc))"));
    // A typing command that changed nothing must not reach the undo stack, or the user would meet
    // an undo step with no visible effect.
    QVERIFY(!page.editor()->canUndo());
    QVERIFY(!page.editor()->canRedo());
}

void TestEditor::typedSpaces_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    // Between two letters an ordinary space shows, so it stays ordinary. At the end of a block it
    // would collapse and the typed space would seem lost, so the next row expects a no-break
    // space.
    QTest::newRow("between letters") << "<p>ab</p>"
                                     << "ab" << 1 << " "
                                     << "p(#a b)";
    QTest::newRow("at the end") << "<p>ab</p>"
                                << "ab" << 2 << " "
                                << "p(#ab_)";
    // Once a letter follows, an ordinary space shows again, so the no-break space before it is
    // turned back. Offset 3 is the end of the text: a, b and the no-break space.
    QTest::newRow("letter after a no-break space")
        << QString::fromUtf8("<p>ab\u00a0</p>") << QString::fromUtf8("ab\u00a0") << 3 << "c"
        << "p(#ab c)";
    // Two ordinary spaces in a row would collapse into one. The result keeps the first as a
    // no-break space and makes the second, which now has "c" after it, an ordinary one.
    QTest::newRow("two spaces then a letter") << "<p>ab</p>"
                                              << "ab" << 2 << "  c"
                                              << "p(#ab_ c)";
}

void TestEditor::typedSpaces()
{
    QFETCH(QString, inner);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    EditablePage page(inner);
    page.caretAt(page.text(text), offset);
    page.type(typed);
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](") + expected + QLatin1Char(')'));
    QCOMPARE(page.integrity(), QString());
    // Taken with describe() and not markup(), so U+00A0 stays as it is and the comparison after
    // undo and redo is on the real characters.
    const QString before = describe(page.page.byId(QStringLiteral("e")));
    page.editor()->undo();
    page.editor()->redo();
    QCOMPARE(describe(page.page.byId(QStringLiteral("e"))), before);
}

void TestEditor::newLines_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("caret");
    // A single br at the end of a block shows no new line by itself, so Return at the end inserts
    // two and puts the caret at a br.
    QTest::newRow("paragraph end") << "<p>abc</p>"
                                   << "abc" << 3 << "p(#abc,br,br)"
                                   << "br:0";
    // With text after the caret one br is enough. The text node is split, and the caret goes to
    // the start of the second half.
    QTest::newRow("middle of a text") << "<p>abcd</p>"
                                      << "abcd" << 2 << "p(#ab,br,#cd)"
                                      << "cd:0";
    // In a list item Return splits the item instead of inserting a br: the text from offset 2 on
    // moves into a new li after the old one.
    QTest::newRow("middle of a list item") << "<ul><li>abcd</li></ul>"
                                           << "abcd" << 2 << "ul(li(#ab),li(#cd))"
                                           << "cd:0";
    // The caret's own node is not the one holding the next character: the split goes at the
    // offset in that node, so no character moves twice or goes missing.
    QTest::newRow("list item before an inline") << "<ul><li>ab<b>cd</b></li></ul>"
                                                << "ab" << 2 << "ul(li(#ab,b(#)),li(b(#cd)))"
                                                << "cd:0";
    // Splitting at an edge leaves an li without children: before the text at offset 0, and after
    // it at offset 4 in the next row.
    QTest::newRow("start of a list item") << "<ul><li>abcd</li></ul>"
                                          << "abcd" << 0 << "ul(li,li(#abcd))"
                                          << "abcd:0";
    QTest::newRow("end of a list item") << "<ul><li>abcd</li></ul>"
                                        << "abcd" << 4 << "ul(li(#abcd),li)"
                                        << "abcd:4";
}

void TestEditor::newLines()
{
    QFETCH(QString, inner);
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, expected);
    QFETCH(QString, caret);
    EditablePage page(inner);
    // Has to be taken before the key is sent, as the undo is compared with it.
    const QString original = page.markup();
    page.caretAt(page.text(text), offset);
    page.key(Qt::Key_Return);
    QVERIFY(page.handled);
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](") + expected + QLatin1Char(')'));
    QCOMPARE(page.caret(), caret);
    QCOMPARE(page.integrity(), QString());
    page.editor()->undo();
    QCOMPARE(page.markup(), original);
    // Redo works on the tree that undo has put back, so this also shows that the split or
    // insertion can be repeated from there with the same result.
    page.editor()->redo();
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](") + expected + QLatin1Char(')'));
    QCOMPARE(page.integrity(), QString());
}

void TestEditor::deletions_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("fromOffset");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("toOffset");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("caret");
    // Offsets 1 to 4 cover b, c and d, so "aef" is left and the caret collapses to the start of
    // the range at 1.
    QTest::newRow("inside one text") << "<p>abcdef</p>"
                                     << "abcdef" << 1 << "abcdef" << 4 << "p(#aef)"
                                     << "aef:1";
    // What is left of the second paragraph moves into the first as a text node of its own: "#a,#f"
    // is not joined into "#af". The emptied second paragraph stays as a bare p.
    QTest::newRow("across sibling paragraphs") << "<p>abc</p><p>def</p>"
                                               << "abc" << 1 << "def" << 2 << "p(#a,#f),p"
                                               << "a:1";
    // Deleting all of "cd" would leave an empty b, so the element goes with its text. The caret
    // cannot stay in a removed node and moves to the end of "ab".
    QTest::newRow("pruning an emptied inline") << "<p>ab<b>cd</b></p>"
                                               << "cd" << 0 << "cd" << 2 << "p(#ab)"
                                               << "ab:2";
}

void TestEditor::deletions()
{
    QFETCH(QString, inner);
    QFETCH(QString, from);
    QFETCH(int, fromOffset);
    QFETCH(QString, to);
    QFETCH(int, toOffset);
    QFETCH(QString, expected);
    QFETCH(QString, caret);
    EditablePage page(inner);
    const QString original = page.markup();
    page.select(page.text(from), fromOffset, page.text(to), toOffset);
    // With a range selected, Backspace removes just the range; the character before it stays, as
    // the "a" in the first row does.
    page.key(Qt::Key_Backspace);
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](") + expected + QLatin1Char(')'));
    QCOMPARE(page.caret(), caret);
    QCOMPARE(page.integrity(), QString());
    page.editor()->undo();
    QCOMPARE(page.markup(), original);
    page.editor()->redo();
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](") + expected + QLatin1Char(')'));
}

void TestEditor::editingKeys()
{
    EditablePage page(QStringLiteral("<p>abc</p>"));
    page.caretAt(page.text(QStringLiteral("abc")), 1);
    // With Control, Alt or Meta held, a key is left unhandled, so something else can treat it as a
    // shortcut. The letter is sent with its text, which shows that the modifier and not a missing
    // text is the reason.
    for (const Qt::KeyboardModifier modifier : {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
        page.key(Qt::Key_A, modifier, QStringLiteral("a"));
        QVERIFY(!page.handled);
        page.key(Qt::Key_Backspace, modifier);
        QVERIFY(!page.handled);
    }
    // Escape and Insert are taken by the editor but do nothing: they count as handled, the markup
    // stays the same and no undo step appears.
    page.key(Qt::Key_Escape);
    QVERIFY(page.handled);
    page.key(Qt::Key_Insert);
    QVERIFY(page.handled);
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abc))"));
    QVERIFY(!page.editor()->canUndo());

    // Delete takes the character after the caret; at the end of the content there is none.
    page.key(Qt::Key_Delete);
    QVERIFY(page.handled);
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#ac))"));
    // The lookup uses the new text "ac", and offset 2 is its end.
    page.caretAt(page.text(QStringLiteral("ac")), 2);
    page.key(Qt::Key_Delete);
    // Nothing lies after the caret, so Delete is reported as not handled and the text stays as it
    // is.
    QVERIFY(!page.handled);
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#ac))"));
    // A key without text is not handled.
    page.key(Qt::Key_F5);
    QVERIFY(!page.handled);
}

void TestEditor::collapsibleWhitespace_data()
{
    // Row values have to be of the column's exact type, hence the u suffixes and the uint() cast;
    // Qt Test does not convert an int here.
    QTest::addColumn<uint>("character");
    QTest::addColumn<bool>("collapsible");
    QTest::newRow("space") << 0x20u << true;
    QTest::newRow("tab") << 0x09u << true;
    QTest::newRow("carriage return") << 0x0Du << true;
    QTest::newRow("next line") << 0x85u << true;
    QTest::newRow("em space") << 0x2003u << true;
    // QChar::isSpace() is true for U+00A0, so it cannot replace this check. Typed spaces rely on
    // the difference: a no-break space is used where an ordinary one would collapse.
    QTest::newRow("no-break space") << 0xA0u << false;
    QTest::newRow("letter") << uint('a') << false;
    QTest::newRow("NUL") << 0u << false;
}

void TestEditor::collapsibleWhitespace()
{
    QFETCH(uint, character);
    QFETCH(bool, collapsible);
    // A QChar holds one 16-bit unit, so rows can only name characters below 0x10000.
    QCOMPARE(isCollapsibleWhitespace(QChar(character)), collapsible);
}

void TestEditor::styleApplication_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("from");
    QTest::addColumn<int>("fromOffset");
    QTest::addColumn<QString>("to");
    QTest::addColumn<int>("toOffset");
    QTest::addColumn<QString>("css");
    QTest::addColumn<QString>("expected");
    // The text node is split at 2 and 4, and only "cd" is wrapped. The "; " after the value is how
    // a declaration writes itself back into the attribute.
    QTest::newRow("middle of a text")
        << "<p>abcdef</p>"
        << "abcdef" << 2 << "abcdef" << 4 << "font-weight: bold"
        << "div[contenteditable=](p(#ab,span[class=orvel-style-span style=font-weight: bold; ](#cd),#ef))";
    // The text is split at the range's ends, but no span is added because "cd" is bold already.
    // The style attribute has no trailing "; " since its declaration was not changed.
    QTest::newRow("already bold") << "<p><span id=s style='font-weight: bold'>abcdef</span></p>"
                                  << "abcdef" << 2 << "abcdef" << 4 << "font-weight: bold"
                                  << "div[contenteditable=](p(span[style=font-weight: bold](#ab,#cd,#ef)))";
    // The b element is dissolved and its text moves up into the paragraph. Now x, y and z are
    // siblings that need the same style, so one span holds all three.
    QTest::newRow("a b element removed")
        << "<p>x<b>y</b>z</p>"
        << "x" << 0 << "z" << 1 << "font-weight: bold"
        << "div[contenteditable=](p(span[class=orvel-style-span style=font-weight: bold; ](#x,#y,#z)))";
    // The span with an id keeps its place though its style is gone; the run after it is wrapped
    // inside it, as the walk takes the span's text and the text after it as one run.
    QTest::newRow("span kept for its id")
        << "<p>a<span id=k class=orvel-style-span style='font-style: italic'>b</span>c</p>"
        << "a" << 0 << "c" << 1 << "font-style: italic"
        << "div[contenteditable=](p(span[class=orvel-style-span style=font-style: italic; ](#a),"
           "span[class=orvel-style-span style=](span[class=orvel-style-span style=font-style: italic; ](#b,#c))))";
    // Alignment applies to blocks, so the style goes on the paragraph that holds the range, with
    // no span and no split of the text.
    QTest::newRow("text-align in a paragraph") << "<p>abc</p>"
                                               << "abc" << 1 << "abc" << 2 << "text-align: center"
                                               << "div[contenteditable=](p[style=text-align: center; ](#abc))";
    // A range over two blocks leaves both without the alignment, and the markup does not change.
    QTest::newRow("text-align over two paragraphs") << "<p>abc</p><p>def</p>"
                                                    << "abc" << 1 << "def" << 2 << "text-align: center"
                                                    << "div[contenteditable=](p(#abc),p(#def))";
    // Here the text has no block of its own inside the editable root. A new div is made to carry
    // the style, and the root element keeps its attributes.
    QTest::newRow("text-align in a bare editable root")
        << "abc"
        << "abc" << 1 << "abc" << 2 << "text-align: center"
        << "div[contenteditable=](div[style=text-align: center; ](#abc))";
}

void TestEditor::styleApplication()
{
    QFETCH(QString, inner);
    QFETCH(QString, from);
    QFETCH(int, fromOffset);
    QFETCH(QString, to);
    QFETCH(int, toOffset);
    QFETCH(QString, css);
    QFETCH(QString, expected);
    EditablePage page(inner);
    const QString original = page.markup();
    page.select(page.text(from), fromOffset, page.text(to), toOffset);
    auto* style = new DOM::CSSStyleDeclarationImpl(nullptr);
    // Our own reference keeps the declaration alive through applyStyle(), whatever references are
    // taken and dropped inside; the deref() afterwards gives it up.
    style->ref();
    // Splits "font-weight: bold" into property and value. A row therefore has to hold a single
    // declaration with a colon and one space, or at(1) has nothing to return.
    QStringList declaration = css.split(QStringLiteral(": "));
    style->setProperty(DOM::DOMString(declaration.at(0)), DOM::DOMString(declaration.at(1)), DOM::DOMString());
    page.editor()->applyStyle(style);
    style->deref();
    QCOMPARE(page.markup(), expected);
    QCOMPARE(page.integrity(), QString());
    // Not every row changes the tree, text-align over two paragraphs for example, so an undo step
    // is not taken for granted.
    if (page.editor()->canUndo()) {
        page.editor()->undo();
        page.editor()->redo();
        QCOMPARE(page.integrity(), QString());
    }
}

void TestEditor::listsAndIndentation_data()
{
    QTest::addColumn<QString>("inner");
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("expected");
    // The new list goes inside the paragraph instead of replacing it, which is what lets a second
    // run of the command give the paragraph back.
    QTest::newRow("paragraph to a list") << "<p>abc</p>"
                                         << "abc"
                                         << "abc"
                                         << "insertUnorderedList"
                                         << "p(ul(li(#abc)))";
    QTest::newRow("ordered list") << "<p>abc</p>"
                                  << "abc"
                                  << "abc"
                                  << "insertOrderedList"
                                  << "p(ol(li(#abc)))";
    // Running the same list command inside a list takes the item out. With no items left, the ul
    // goes too and the bare text remains.
    QTest::newRow("only item out") << "<ul><li>a</li></ul>"
                                   << "a"
                                   << "a"
                                   << "insertUnorderedList"
                                   << "#a";
    QTest::newRow("first item out") << "<ul><li>a</li><li>b</li></ul>"
                                    << "a"
                                    << "a"
                                    << "insertUnorderedList"
                                    << "#a,ul(li(#b))";
    // Taking out a middle item splits the list: the items before it stay in one ul and those after
    // it go into another. A first or last item needs no split, as the rows around this one show.
    QTest::newRow("middle item out") << "<ul><li>a</li><li>b</li><li>c</li></ul>"
                                     << "b"
                                     << "b"
                                     << "insertUnorderedList"
                                     << "ul(li(#a)),#b,ul(li(#c))";
    // All of the item's children come out, in order, not just the text with the caret.
    QTest::newRow("last item out") << "<ul><li>a</li><li>b<i>c</i></li></ul>"
                                   << "b"
                                   << "b"
                                   << "insertUnorderedList"
                                   << "ul(li(#a)),#b,i(#c)";
    // The command returns true for a range over two blocks but leaves both as they were.
    QTest::newRow("two blocks unsupported") << "<p>a</p><p>b</p>"
                                            << "a"
                                            << "b"
                                            << "insertUnorderedList"
                                            << "p(#a),p(#b)";
    // An item with another before it is indented by nesting: it goes into a new list inside the
    // old one, of the same kind and with the same class.
    QTest::newRow("indent second item") << "<ul class=k><li>a</li><li>b</li></ul>"
                                        << "b"
                                        << "b"
                                        << "indent"
                                        << "ul[class=k](li(#a),ul[class=k](li(#b)))";
    // Selected neighbours share one nested list, here at the front of the outer one, and "c" stays
    // at its level.
    QTest::newRow("indent items") << "<ol><li>a</li><li>b</li><li>c</li></ol>"
                                  << "a"
                                  << "b"
                                  << "indent"
                                  << "ol(ol(li(#a),li(#b)),li(#c))";
    QTest::newRow("indent a paragraph") << "<p>a</p><p>b</p>"
                                        << "a"
                                        << "a"
                                        << "indent"
                                        << "blockquote(p(#a)),p(#b)";
    // When the list's only item is indented, the whole list is wrapped in a blockquote instead of
    // being nested in an otherwise empty list.
    QTest::newRow("indent the only item") << "<ul><li>a</li></ul>"
                                          << "a"
                                          << "a"
                                          << "indent"
                                          << "blockquote(ul(li(#a)))";
    // The item moves up into the outer list, and the inner list, now empty, is removed.
    QTest::newRow("outdent a nested item") << "<ul><li>a</li><ul><li>b</li></ul></ul>"
                                           << "b"
                                           << "b"
                                           << "outdent"
                                           << "ul(li(#a),li(#b))";
    // Leaving a top-level list by outdent adds a br after the content, which keeps it on its own
    // line ahead of what follows. The list command's own rows above add none.
    QTest::newRow("outdent the only top item") << "<ul><li>a</li></ul><p>z</p>"
                                               << "a"
                                               << "a"
                                               << "outdent"
                                               << "#a,br,p(#z)";
    QTest::newRow("outdent a middle item") << "<ul><li>a</li><li>b</li><li>c</li></ul>"
                                           << "b"
                                           << "b"
                                           << "outdent"
                                           << "ul(li(#a)),#b,br,ul(li(#c))";
    QTest::newRow("outdent the last item") << "<ul><li>a</li><li>b</li></ul>"
                                           << "b"
                                           << "b"
                                           << "outdent"
                                           << "ul(li(#a)),#b,br";
    QTest::newRow("outdent a blockquote") << "<blockquote>a</blockquote>"
                                          << "a"
                                          << "a"
                                          << "outdent"
                                          << "#a";
    // A paragraph that is in no list or blockquote has nothing to move out of; the command still
    // returns true.
    QTest::newRow("outdent a paragraph") << "<p>a</p>"
                                         << "a"
                                         << "a"
                                         << "outdent"
                                         << "p(#a)";
}

void TestEditor::listsAndIndentation()
{
    QFETCH(QString, inner);
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(QString, command);
    QFETCH(QString, expected);
    EditablePage page(inner);
    const QString original = page.markup();
    // A row with the same text twice asks for a caret; otherwise the range runs from the start of
    // the first text to offset 1 of the second, which is its end for one-letter texts.
    if (from == to)
        page.caretAt(page.text(from), 0);
    else
        page.select(page.text(from), 0, page.text(to), 1);
    // The byte array from toLatin1() is a temporary that lives until the end of this statement,
    // long enough for the call. Its pointer must not be kept.
    QVERIFY(page.exec(command.toLatin1().constData()));
    const QString changed = QStringLiteral("div[contenteditable=](") + expected + QLatin1Char(')');
    QCOMPARE(page.markup(), changed);
    QCOMPARE(page.integrity(), QString());
    // Rows that expect no change are left out, since undo has no changed tree to go back from.
    if (changed != original) {
        page.editor()->undo();
        QCOMPARE(page.markup(), original);
        page.editor()->redo();
        QCOMPARE(page.markup(), changed);
        QCOMPARE(page.integrity(), QString());
    }
}

void TestEditor::listCommandTwiceGivesTheParagraphBack()
{
    EditablePage page(QStringLiteral("<p>abc</p>"));
    page.caretAt(page.text(QStringLiteral("abc")), 1);
    QVERIFY(page.exec("insertUnorderedList"));
    // The caret is not set again, so the first command has to leave it inside the new list item.
    // From there the second run turns p(ul(li(#abc))) back into p(#abc).
    QVERIFY(page.exec("insertUnorderedList"));
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#abc))"));
    QCOMPARE(page.integrity(), QString());
}

void TestEditor::replaceAndMove_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The fragment: "text" for one text node, else markup of elements.
    QTest::addColumn<QString>("fragment");
    // -1 replaces the selection; else moves it to that offset of the text.
    QTest::addColumn<int>("target");
    QTest::addColumn<QString>("expected");
    // Offsets 1 to 3 are "bc": they go, and the inserted text joins "a" and "def" in a single text
    // node.
    QTest::newRow("range by text") << 1 << 3 << "text" << -1 << "p(#atextdef)";
    // Elements cannot be joined into a text node, so "abcdef" is split at 2 and both elements
    // stand between the halves, in the fragment's order.
    QTest::newRow("caret by two elements") << 2 << 2 << "elements" << -1 << "p(#ab,b(#1),i(#2),#cdef)";
    // The target counts in the text before the removal: 4 lies between d and e. Once "b" is gone
    // that place is offset 3 of "acdef", which gives "acd", the fragment, then "ef". Inserting at
    // 4 without the correction would give "acdetextf".
    QTest::newRow("move later in the text") << 1 << 2 << "text" << 4 << "p(#acdtextef)";
}

void TestEditor::replaceAndMove()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QString, fragment);
    QFETCH(int, target);
    QFETCH(QString, expected);
    EditablePage page(QStringLiteral("<p>abcdef</p>"));
    const QString original = page.markup();
    DOM::NodeImpl* text = page.text(QStringLiteral("abcdef"));
    if (from == to)
        page.caretAt(text, from);
    else
        page.select(text, from, text, to);
    DOM::DocumentImpl* document = page.page.document;
    DOM::DocumentFragmentImpl* content = document->createDocumentFragment();
    // Holds the fragment while it is filled and while the command uses it; released once the
    // command has been applied.
    content->ref();
    int code = 0;
    if (fragment == QLatin1String("text")) {
        content->appendChild(document->createEditingTextNode(DOM::DOMString("text")), code);
    } else {
        // Builds b with "1" and i with "2", so the expected string shows both the order and that
        // the children came along.
        for (const char* name : {"B", "I"}) {
            DOM::ElementImpl* element = document->createHTMLElement(DOM::DOMString(name), true);
            content->appendChild(element, code);
            element->appendChild(document->createEditingTextNode(DOM::DOMString(name[0] == 'B' ? "1" : "2")), code);
        }
    }
    // The two commands are different classes, and the conditional operator needs one common type;
    // casting one side to the base class lets the other convert by itself.
    EditCommandImpl* command = target < 0
        ? static_cast<EditCommandImpl*>(new ReplaceSelectionCommandImpl(document, content, false))
        : new MoveSelectionCommandImpl(document, content, DOM::Position(text, target));
    command->ref();
    command->apply();
    // Our reference is dropped before the undo and redo below, so those work only if the command
    // is kept alive by references held elsewhere.
    command->deref();
    content->deref();
    const QString changed = QStringLiteral("div[contenteditable=](") + expected + QLatin1Char(')');
    QCOMPARE(page.markup(), changed);
    QCOMPARE(page.integrity(), QString());
    page.editor()->undo();
    QCOMPARE(page.markup(), original);
    page.editor()->redo();
    QCOMPARE(page.markup(), changed);
}

// Backspace takes a typed run away again, words and spaces among them, and nothing before it; a
// trailing space that no longer shows goes with the character before it. Emptying the paragraph
// then prunes it, and the caret moves to the end of the paragraph before: typing goes on there.
void TestEditor::typedRunDeletedKeyByKey()
{
    EditablePage page(QStringLiteral("<p>x</p><p>end</p>"));
    page.caretAt(page.text(QStringLiteral("end")), 3);
    const QString typed = QStringLiteral("aaaaaa aaaaaa aaaaaa");
    page.type(typed);
    int presses = 0;
    // Stops at the markup and not after a fixed count, because a space can go together with the
    // letter before it, so fewer presses than letters may do. The size of the run, 20, is the
    // upper limit that keeps a failure from looping for ever.
    while (page.markup() != QLatin1String("div[contenteditable=](p(#x),p(#end))") && presses < typed.size()) {
        page.key(Qt::Key_Backspace);
        ++presses;
    }
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#x),p(#end))"));
    QCOMPARE(page.caret(), QStringLiteral("end:3"));
    // One press each for d, n and e. The last one empties the paragraph, which is then removed.
    for (int i = 0; i < 3; ++i)
        page.key(Qt::Key_Backspace);
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#x))"));
    QCOMPARE(page.caret(), QStringLiteral("x:1"));
    // The letter has to land in the "x" text node, which shows that the caret reported above can
    // really be typed at.
    page.type(QStringLiteral("y"));
    QCOMPARE(page.markup(), QStringLiteral("div[contenteditable=](p(#xy))"));
    QCOMPARE(page.integrity(), QString());
}

void TestEditor::randomEditsUndoToTheOriginal_data()
{
    QTest::addColumn<QString>("inner");
    // A fixed seed per row makes the generator repeat the same places and actions, so a failing
    // step can be run again.
    QTest::addColumn<quint32>("seed");
    QTest::newRow("paragraphs") << "<p>one two</p><p>three</p>" << 1u;
    QTest::newRow("inline elements") << "<p>ab<b>cd</b>ef <i>gh</i></p>" << 2u;
    QTest::newRow("list") << "<ul><li>first</li><li>second</li></ul><p>after</p>" << 3u;
    QTest::newRow("spaces") << "<p>a  b   c</p>" << 4u;
}

// Keys and commands at random places: after every step the tree is sound, and undoing every
// step gives the original markup back.
void TestEditor::randomEditsUndoToTheOriginal()
{
    QFETCH(QString, inner);
    QFETCH(quint32, seed);
    EditablePage page(inner);
    const QString original = page.markup();
    QRandomGenerator random(seed);
    DOM::NodeImpl* root = page.page.byId(QStringLiteral("e"));
    // Collects the text nodes afresh at each call, because edits split, add and remove them; a
    // list kept from an earlier step could hold nodes that have left the tree.
    auto randomPosition = [&]() {
        QVector<DOM::NodeImpl*> texts;
        for (DOM::NodeImpl* node = root->firstChild(); node; node = node->traverseNextNode(root)) {
            // A text node without a renderer is not displayed, so it is no place for a caret.
            if (node->isTextNode() && node->renderer())
                texts.append(node);
        }
        if (texts.isEmpty())
            return DOM::Position(root, 0);
        DOM::NodeImpl* text = texts.at(random.bounded(texts.size()));
        // bounded() leaves out its upper limit, so the 1 is added to allow the place after the
        // last character: "abc" gives 0 to 3. An empty text gives bounded(1), which is 0.
        return DOM::Position(text, random.bounded(int(text->nodeValue().length()) + 1));
    };
    const char* const commands[] = {"bold", "italic", "underline", "insertUnorderedList", "insertOrderedList", "indent",
        "outdent", "insertNewline"};
    int undoable = 0;
    for (int step = 0; step < 120; ++step) {
        const int action = random.bounded(10);
        // Of ten values, 0 to 4 set a new caret, 5 sets a range, and 6 to 9 act on whatever
        // selection the last step left. An empty selection gets a caret in any case, so that the
        // step has somewhere to act.
        if (action < 5 || page.page.part().caret().isEmpty()) {
            page.page.part().setCaret(DOM::Selection(randomPosition()));
        } else if (action == 5) {
            // The two places are drawn independently, so a range may run backwards or have no
            // length at all.
            page.page.part().setCaret(DOM::Selection(randomPosition(), randomPosition()));
        }
        const int what = random.bounded(6);
        const bool hadUndo = page.editor()->canUndo();
        Q_UNUSED(hadUndo);
        switch (what) {
        case 0:
            page.type(QStringLiteral("x"));
            break;
        case 1:
            page.type(QStringLiteral(" "));
            break;
        case 2:
            page.key(Qt::Key_Backspace);
            break;
        case 3:
            page.key(Qt::Key_Delete);
            break;
        default:
            // Reached for 4 and 5, so a third of the steps run a named command. The answer is
            // ignored: a command may refuse the current selection, and the tree has to be sound
            // either way.
            page.exec(commands[random.bounded(int(sizeof commands / sizeof commands[0]))]);
            break;
        }
        // Closing the typing after each step keeps letters and deletions of different steps from
        // joining, so the undo loop goes back through smaller steps.
        page.editor()->closeTyping();
        const QString integrity = page.integrity();
        QVERIFY2(integrity.isEmpty(), qPrintable(QStringLiteral("step %1: %2").arg(step).arg(integrity)));
        ++undoable;
    }
    // Undoes until the stack is empty. This reaches the original only if no step was pushed out at
    // the bottom, so the 120 steps above have to stay within Editor::maximumStackDepth.
    while (page.editor()->canUndo()) {
        page.editor()->undo();
        QCOMPARE(page.integrity(), QString());
    }
    QCOMPARE(page.markup(), original);
}

// Supplies main(), which sets up the application object and runs the slots. The .moc include after
// it is needed because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestEditor)
#include "tst_editor.moc"
