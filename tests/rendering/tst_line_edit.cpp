/*
 * Checks the single-line text field from three sides: the DOM input element, the line edit widget
 * behind its renderer, and the web shortcut made from the form around it. Most tests build a
 * FormControlPage from markup, change the element or the widget, and read the result on the other.
 * A value set on the element is read from the widget after page.relayout(), while typed keys show
 * in the element at once. page.events lists what the page saw as "id:event". The two tests that
 * write provider files share one folder on disk, so each empties it at its start and end.
 */
#include "form_control_fixture.h"

#include "forms/html_input_element_impl.h"
#include "platform/zcompletion/zcompletion.h"
#include "platform/zcompletion/zcompletion_box.h"
#include "platform/zservice/zservice_type_trader.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "rendering/render_line_edit.h"
#include "rendering/web_shortcut.h"
#include "tests/common/field_animations.h"

#include <QAction>
#include <QDir>
#include <QMenu>
#include <QSettings>
#include <QStandardPaths>
#include <QToolButton>
#include <QtTest>

using orvel::LineEditWidget;
using orvel::RenderLineEdit;

// QtTest runs initTestCase first and cleanupTestCase last, wherever they are declared, and the
// other slots in this order. A slot ending in _data fills the table for the slot it is named
// after, which then runs once per row.
class TestLineEdit : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { letFieldAnimationsEnd(); }
    void initTestCase();
    void renderName();
    void elementToWidget_data();
    void elementToWidget();
    void scriptValueKeepsCursorAndSetsNoChange();
    void clearButtonFollowsValueAtOnce();
    void typingReachesElementWithOneChange();
    void returnKey_data();
    void returnKey();
    void completionHistory();
    void contextMenu_data();
    void contextMenu();
    void selectionOperations();
    void intrinsicWidthFollowsSize();
    void webShortcutQuery_data();
    void webShortcutQuery();
    void webShortcutFileName_data();
    void webShortcutFileName();
    void webShortcutProviderFiles();
    void webShortcutKeyConflictAsksAgain();
};

namespace {

// The tests rely on these details: the ids appear in the expected events ("f:change",
// "form:submit"), and the cursor positions 2 and 5 are the middle and the end of "hello".
const char formPage[] = "<form id=form action='/find'><input id=f name=q value='hello'></form>";

// The cast is not checked, so the id must belong to an input element.
DOM::HTMLInputElementImpl* input(const FormControlPage& page, const QString& id = QStringLiteral("f"))
{
    return static_cast<DOM::HTMLInputElementImpl*>(page.byId(id));
}

// Reads the top level of the menu only. Separators are left out, and a disabled entry is marked,
// so that one string compares both text and state: a greyed "Check Spelling..." becomes "Check
// Spelling... (off)".
QStringList actionTexts(QMenu* menu)
{
    QStringList texts;
    for (QAction* action : menu->actions()) {
        if (!action->isSeparator())
            texts << action->text() + (action->isEnabled() ? QString() : QStringLiteral(" (off)"));
    }
    return texts;
}

} // namespace

void TestLineEdit::initTestCase()
{
    // Provider files and the completion store go to the test folders, not the user's.
    QStandardPaths::setTestModeEnabled(true);
}

void TestLineEdit::renderName()
{
    FormControlPage page(formPage);
    auto* object = page.renderer<RenderLineEdit>("f");
    QVERIFY(object);
    QCOMPARE(QString(object->debugClassName()), QStringLiteral("RenderLineEdit"));
    QVERIFY(object->canHoldCaret());
    QCOMPARE(object->lineEdit()->objectName(), QStringLiteral("RenderFormElementWidget"));
}

void TestLineEdit::elementToWidget_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("placeholder");
    QTest::addColumn<bool>("password");
    QTest::addColumn<bool>("readOnly");

    // 32767 is also QLineEdit's own default, so a field without maxlength and one asking for 40000
    // end at the same limit.
    QTest::newRow("plain") << "" << 32767 << "" << false << false;
    QTest::newRow("maxlength kept") << "maxlength=10" << 10 << "" << false << false;
    QTest::newRow("maxlength capped") << "maxlength=40000" << 32767 << "" << false << false;
    // The two line breaks are dropped, not turned into blanks, so a, b and c join up; the ordinary
    // space before d stays.
    QTest::newRow("placeholder without line breaks")
        << "placeholder='a&#10;b&#13;c d'" << 32767 << "abc d" << false << false;
    QTest::newRow("password") << "type=password" << 32767 << "" << true << false;
    QTest::newRow("read-only") << "readonly" << 32767 << "" << false << true;
}

void TestLineEdit::elementToWidget()
{
    QFETCH(QString, attributes);
    FormControlPage page(QStringLiteral("<input id=f %1>").arg(attributes));
    auto* object = page.renderer<RenderLineEdit>("f");
    QVERIFY(object);
    LineEditWidget* edit = object->lineEdit();
    // QTEST compares with the current row's value in the named column, so these names must match
    // those added in elementToWidget_data().
    QTEST(edit->maxLength(), "maxLength");
    QTEST(edit->placeholderText(), "placeholder");
    QTEST(edit->echoMode() == QLineEdit::Password, "password");
    QTEST(edit->isReadOnly(), "readOnly");
}

void TestLineEdit::scriptValueKeepsCursorAndSetsNoChange()
{
    FormControlPage page(formPage);
    LineEditWidget* edit = page.renderer<RenderLineEdit>("f")->lineEdit();
    QCOMPARE(edit->text(), QStringLiteral("hello"));
    // Position 2 is neither the start nor the end of the old or the new text, so a cursor reset by
    // QLineEdit::setText(), which moves it to the end, would show below.
    edit->setCursorPosition(2);

    input(page)->setValue(DOM::DOMString("hello world"));
    page.relayout();
    QCOMPARE(edit->text(), QStringLiteral("hello world"));
    QCOMPARE(edit->cursorPosition(), 2);
    // Nothing went back into the element as a user edit.
    QVERIFY(!input(page)->hasUnsubmittedChange());
    QVERIFY(!edit->isModified());
    // With no user edit pending, committing must send nothing. Had the script's value been taken
    // for typing, a change event would appear here.
    page.renderer<RenderLineEdit>("f")->commitChange();
    QCOMPARE(page.events, QStringList());
}

// A value the page gives shows the clear button at once, as an emptied one hides it: the fade
// meant for typing is not left running (at exit it would never be freed).
void TestLineEdit::clearButtonFollowsValueAtOnce()
{
    FormControlPage page(QStringLiteral("<input id=f value=x>"));
    LineEditWidget* edit = page.renderer<RenderLineEdit>("f")->lineEdit();
    if (!edit->isClearButtonShown())
        QSKIP("the widget style of this machine shows no clear button");
    const auto* button = edit->findChild<QToolButton*>(QStringLiteral("ZLineEditButton"));
    QVERIFY(button);
    // The opacity is read without running the event loop in between, so a fade still under way
    // would not have reached its end value. This check also proves that the property exists: a
    // missing one reads as 0 and would pass the last check by itself.
    QCOMPARE(button->property("opacity").toDouble(), 1.0);
    input(page)->setValue(DOM::DOMString(""));
    page.relayout();
    QCOMPARE(edit->text(), QString());
    QCOMPARE(button->property("opacity").toDouble(), 0.0);
}

void TestLineEdit::typingReachesElementWithOneChange()
{
    FormControlPage page(formPage);
    RenderLineEdit* object = page.renderer<RenderLineEdit>("f");
    LineEditWidget* edit = object->lineEdit();
    // Behind the last letter of "hello", so that the keys are appended and the value becomes
    // "hello!?".
    edit->setCursorPosition(5);
    QTest::keyClicks(edit, QStringLiteral("!?"));
    QCOMPARE(input(page)->value().string(), QStringLiteral("hello!?"));
    QVERIFY(input(page)->hasUnsubmittedChange());
    // Typing sends no change event; losing the focus does, once.
    QCOMPARE(page.events, QStringList());
    object->commitChange();
    QCOMPARE(page.events, QStringList {"f:change"});
    // The first commit used up the pending change, so the second one adds no event.
    object->commitChange();
    QCOMPARE(page.events, QStringList {"f:change"});
}

void TestLineEdit::returnKey_data()
{
    QTest::addColumn<bool>("popup");
    QTest::addColumn<bool>("typed");
    QTest::addColumn<QStringList>("events");

    // Return belongs to the pop-up while it is open: it closes the list and neither commits nor
    // submits.
    QTest::newRow("pop-up with a current row") << true << true << QStringList();
    // The change event comes before the submit, so a page's change handler sees the new value
    // first.
    QTest::newRow("no pop-up, typed") << false << true << QStringList {"f:change", "form:submit"};
    QTest::newRow("no pop-up, untouched") << false << false << QStringList {"form:submit"};
}

void TestLineEdit::returnKey()
{
    QFETCH(bool, popup);
    QFETCH(bool, typed);
    FormControlPage page(formPage);
    RenderLineEdit* object = page.renderer<RenderLineEdit>("f");
    LineEditWidget* edit = object->lineEdit();
    if (typed)
        QTest::keyClicks(edit, QStringLiteral("x"));
    ZCompletionBox* box = edit->completionBox();
    if (popup) {
        box->setItems({QStringLiteral("apple"), QStringLiteral("apricot")});
        box->show();
        // Makes a row current, which is the case the data row names; the pop-up is only shown, not
        // chosen from.
        box->setCurrentRow(0);
        QVERIFY(box->isVisible());
    }
    // Calls the slot directly, so the result does not depend on the widget having the keyboard
    // focus.
    object->slotReturnPressed();
    QTEST(page.events, "events");
    QVERIFY(!box->isVisible());
}

void TestLineEdit::completionHistory()
{
    // The view's store is the user's: the field name is one no page of the user has.
    const QString name = QStringLiteral("orvel_line_edit_test_%1").arg(QCoreApplication::applicationPid());
    {
        // This page lives only in the inner scope. Its view is gone when the next page is built,
        // so the items found there must have come through the store and not from the view that
        // added them.
        FormControlPage page(QStringLiteral("<input id=f>"));
        page.view.addFormCompletionItem(name, QStringLiteral("first"));
        page.view.addFormCompletionItem(name, QStringLiteral("second"));
    }
    // arg() replaces both %1 with the same name, so the two fields differ only in
    // autocomplete=off.
    FormControlPage page(QStringLiteral("<input id=f name=%1><input id=off name=%1 autocomplete=off>").arg(name));
    LineEditWidget* edit = page.renderer<RenderLineEdit>("f")->lineEdit();
    QVERIFY(edit->compObj());
    QStringList items = edit->compObj()->items();
    // The order in which the store returns items is not part of the check.
    items.sort();
    QCOMPARE(items, (QStringList {"first", "second"}));
    // With this policy Qt leaves the context menu to the parent widget instead of having the line
    // edit show its own.
    QCOMPARE(edit->contextMenuPolicy(), Qt::NoContextMenu);
    // A field that keeps no history offers none.
    LineEditWidget* off = page.renderer<RenderLineEdit>("off")->lineEdit();
    QVERIFY(!off->compObj() || off->compObj()->isEmpty());

    // Must empty both the widget's completion list and the view's stored items for this name. It
    // also leaves none of the test's entries behind.
    edit->clearHistoryActivated();
    QVERIFY(edit->compObj()->isEmpty());
    QCOMPARE(page.view.formCompletionItems(name), QStringList());
}

void TestLineEdit::contextMenu_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("extra");

    const QString history = QStringLiteral("Clear &History");
    const QString spelling = QStringLiteral("Check Spelling...");
    const QString shortcut = QStringLiteral("Create Web Shortcut");
    // History is off because nothing is stored for this field, spelling because there is no text
    // to check.
    QTest::newRow("empty field") << ""
                                 << "" << QStringList {history + " (off)", spelling + " (off)", shortcut};
    QTest::newRow("text") << ""
                          << "word" << QStringList {history + " (off)", spelling, shortcut};
    // Without autocompletion the history entry is missing altogether, not just disabled. The
    // password and read-only rows lose the spelling entry in the same way.
    QTest::newRow("no autocompletion") << "autocomplete=off"
                                       << "word" << QStringList {spelling, shortcut};
    QTest::newRow("password") << "type=password autocomplete=off"
                              << "word" << QStringList {shortcut};
    QTest::newRow("read-only") << "readonly autocomplete=off"
                               << "word" << QStringList {shortcut};
}

void TestLineEdit::contextMenu()
{
    QFETCH(QString, attributes);
    QFETCH(QString, text);
    QFETCH(QStringList, extra);
    FormControlPage page(QStringLiteral("<input id=f name=orvel_menu_field %1>").arg(attributes));
    LineEditWidget* edit = page.renderer<RenderLineEdit>("f")->lineEdit();
    edit->setText(text);
    // The standard menu is built only to count its entries. The field's own entries come after
    // them, so mid() with that count leaves just the added ones. The caller owns the menu, hence
    // the unique_ptr.
    const QStringList standard = actionTexts(std::unique_ptr<QMenu>(edit->createStandardContextMenu()).get());
    std::unique_ptr<QMenu> menu(edit->buildContextMenu());
    QVERIFY(menu);
    QStringList added = actionTexts(menu.get()).mid(standard.size());
    // Mnemonic marks are removed from both lists, so the place of an ampersand does not matter.
    for (QString& entry : added)
        entry.remove(QLatin1Char('&'), Qt::CaseSensitive);
    for (QString& entry : extra)
        entry.remove(QLatin1Char('&'));
    QCOMPARE(added, extra);
}

void TestLineEdit::selectionOperations()
{
    FormControlPage page(QStringLiteral("<input id=f value='0123456789'>"));
    DOM::HTMLInputElementImpl* field = input(page);
    LineEditWidget* edit = page.renderer<RenderLineEdit>("f")->lineEdit();

    // The end is exclusive: 2 to 5 covers the characters at 2, 3 and 4.
    field->setSelectionRange(2, 5);
    QCOMPARE(edit->selectedText(), QStringLiteral("234"));
    QCOMPARE(field->selectionStart(), 2L);
    QCOMPARE(field->selectionEnd(), 5L);
    // A start before the end keeps the end; an end after the start keeps the start.
    field->setSelectionStart(1);
    QCOMPARE(edit->selectedText(), QStringLiteral("1234"));
    // The start stays at 1 from the step before, so the selection now holds the seven characters
    // from 1 up to 8.
    field->setSelectionEnd(8);
    QCOMPARE(edit->selectedText(), QStringLiteral("1234567"));
    // Without a selection both ends are the cursor.
    edit->setCursorPosition(3);
    QCOMPARE(field->selectionStart(), 3L);
    QCOMPARE(field->selectionEnd(), 3L);
    field->select();
    QCOMPARE(edit->selectedText(), QStringLiteral("0123456789"));
    // Offsets past the text stay inside it.
    field->setSelectionRange(-4, 99);
    QCOMPARE(edit->selectedText(), QStringLiteral("0123456789"));
}

void TestLineEdit::intrinsicWidthFollowsSize()
{
    FormControlPage page(QStringLiteral("<input id=a size=5><input id=b size=15><input id=c size=0><input id=d>"),
        QStringLiteral("input { font: 10px Arial }"));
    // The height is measured from the field's computed style, since the font found for it can
    // differ between machines.
    const int fontHeight = QFontMetrics(orvel::styleFont(page.rendererById("a")->style())).height();
    // The widths are compared only as differences from field a, so whatever all four fields add
    // around their text cancels out.
    const auto width = [&](const char* id) { return page.renderer<RenderLineEdit>(id)->naturalWidth(); };
    // Each character is half the font height wide; size n holds n + 1 of them, no size 17.
    QCOMPARE(width("b") - width("a"), 10 * fontHeight / 2);
    // size=0 counts as 17 characters, against 6 for size=5. The product is formed before halving:
    // with a height of 11, 11 * 11 / 2 gives 60, while 11 * (11 / 2) would give 55.
    QCOMPARE(width("c") - width("a"), (17 - 6) * fontHeight / 2);
    // The field without a size attribute is 21 characters wide, as if it had size=20.
    QCOMPARE(width("d") - width("a"), (21 - 6) * fontHeight / 2);
}

void TestLineEdit::webShortcutQuery_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("query");

    // Scheme, host and port come from the base address, the path from the action. The queried
    // field always follows an ampersand, so with no other fields the query starts with "?&".
    QTest::newRow("action without host") << "<form action='/search'><input id=f name=q></form>"
                                         << "http://pages.example:8080/search?&q=\\{@}";
    // The host comes from the action, and so the base's port is not carried over; only the missing
    // path is filled in from the base.
    QTest::newRow("action without path") << "<form action='http://find.example'><input id=f name=q></form>"
                                         << "http://find.example/dir/page.html?&q=\\{@}";
    QTest::newRow("no action") << "<form><input id=f name=q></form>"
                               << "http://pages.example:8080/dir/page.html?&q=\\{@}";
    // The action's own query stays in front, and the kept fields follow in form order. The
    // unchecked box, the password, the submit button and the field with an empty name are left
    // out. The queried field's value "typed" gives way to the placeholder.
    QTest::newRow("fields kept and left out")
        << "<form action='http://find.example/s?x=1'><input name=lang value=en><input type=hidden name=h value=v>"
           "<input type=checkbox name=on value=1 checked><input type=checkbox name=offbox value=2>"
           "<input type=radio name=r value=a checked><input type=password name=pw value=secret>"
           "<input type=submit name=go value=Go><input name='' value=anon><input id=f name=q value=typed></form>"
        << "http://find.example/s?x=1&lang=en&h=v&on=1&r=a&q=\\{@}";
    // An ampersand or equals sign inside a name or value is encoded so that it cannot split the
    // query, and a blank becomes %20. The placeholder itself stays unencoded.
    QTest::newRow("names and values encoded")
        << "<form action='http://find.example/s'><input type=hidden name='a&b' value='c=d e'>"
           "<input id=f name='q&x=1'></form>"
        << "http://find.example/s?a%26b=c%3Dd%20e&q%26x%3D1=\\{@}";
}

void TestLineEdit::webShortcutQuery()
{
    QFETCH(QString, form);
    FormControlPage page(form);
    // Has a port, a folder and a file name, so each row shows which parts of the base were used.
    const QUrl base(QStringLiteral("http://pages.example:8080/dir/page.html"));
    QTEST(orvel::WebShortcut::queryFor(input(page), base), "query");
}

void TestLineEdit::webShortcutFileName_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("base");

    QTest::newRow("plain") << "gg"
                           << "gg";
    QTest::newRow("list") << "a,b"
                          << "a,b";
    QTest::newRow("dashes and underscores") << "my-search_1"
                                            << "my-search_1";
    // An empty result means that the keys give no usable file name; writeProvider() then writes
    // nothing.
    QTest::newRow("parent folder") << "../x"
                                   << "";
    // Slashes are dropped and the remaining letters kept, so the name stays inside the provider
    // folder.
    QTest::newRow("absolute path") << "/etc/x"
                                   << "etcx";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("dot first") << ".a"
                               << "";
    QTest::newRow("only punctuation") << "/.:"
                                      << "";
    QTest::newRow("blanks dropped") << "a b\tc"
                                    << "abc";
}

void TestLineEdit::webShortcutFileName()
{
    QFETCH(QString, keys);
    QTEST(orvel::WebShortcut::fileBaseName(keys), "base");
}

void TestLineEdit::webShortcutProviderFiles()
{
    // Files left from an earlier run would change the names chosen below and the count at the end.
    QDir(orvel::WebShortcut::providerFolder()).removeRecursively();
    const QString first = orvel::WebShortcut::writeProvider(
        QStringLiteral("http://x/?&q=\\{@}"), QStringLiteral("Finder"), QStringLiteral("fd"));
    QCOMPARE(first, orvel::WebShortcut::providerFolder() + QStringLiteral("/fd.desktop"));
    // The same keys again: the name gets an underscore, so the first provider's file is not
    // overwritten.
    const QString second
        = orvel::WebShortcut::writeProvider(QStringLiteral("http://y/"), QStringLiteral("Other"), QStringLiteral("fd"));
    QCOMPARE(second, orvel::WebShortcut::providerFolder() + QStringLiteral("/fd_.desktop"));
    QSettings file(first, QSettings::IniFormat);
    file.beginGroup(QStringLiteral("Desktop Entry"));
    QCOMPARE(file.value(QStringLiteral("Name")).toString(), QStringLiteral("Finder"));
    QCOMPARE(file.value(QStringLiteral("ServiceTypes")).toString(), QStringLiteral("SearchProvider"));
    QCOMPARE(file.value(QStringLiteral("Type")).toString(), QStringLiteral("Service"));

    // Keys that would leave the folder, or name nothing, write nothing.
    for (const char* hostile : {"../x", ".a", ""})
        QCOMPARE(orvel::WebShortcut::writeProvider(QStringLiteral("q"), QStringLiteral("n"), QLatin1String(hostile)),
            QString());
    // Still the two files from above, so the refused keys added none.
    QCOMPARE(QDir(orvel::WebShortcut::providerFolder()).entryList(QDir::Files).size(), 2);
    QVERIFY(!QFileInfo::exists(orvel::WebShortcut::providerFolder() + QStringLiteral("/../x.desktop")));
    QDir(orvel::WebShortcut::providerFolder()).removeRecursively();
}

void TestLineEdit::webShortcutKeyConflictAsksAgain()
{
    QDir(orvel::WebShortcut::providerFolder()).removeRecursively();
    // Takes the keys b and c. The first answer below, "a,b", shares only b with it, which is
    // enough for a refusal.
    orvel::WebShortcut::writeProvider(QStringLiteral("http://x/"), QStringLiteral("Existing"), QStringLiteral("b,c"));

    QStringList messages;
    // Stands in for the message box, so that no real one waits for a click, and keeps each text
    // for the checks below.
    ZMessageBox::setTestHook([&messages](const ZMessageBox::Request& request) {
        messages << request.text;
        return ZMessageBox::Answer();
    });
    // Answers in turn: a clash, hostile keys, then good keys.
    QStringList titles;
    QList<QPair<QString, QString>> answers {{"First", "a,b"}, {"Second", "../x"}, {"Third", "t"}};
    orvel::WebShortcut::setDialogTestHook([&](QString& title, QString& keys) {
        // Recorded before it is overwritten, so this is the text the dialog would have opened
        // with.
        titles << title;
        // A fourth question would count as Cancel, which ends the loop instead of reading from an
        // empty list.
        if (answers.isEmpty())
            return false;
        // The title has to be read first, because takeFirst() on the next line removes the pair.
        title = answers.first().first;
        keys = answers.takeFirst().second;
        return true;
    });
    const QString written = orvel::WebShortcut::create(QStringLiteral("http://new/?&q=\\{@}"));
    // Both hooks refer to local variables, so they are removed before the first check: a failing
    // QCOMPARE returns from the function at once and would leave them pointing at variables that
    // are gone.
    ZMessageBox::setTestHook({});
    orvel::WebShortcut::setDialogTestHook({});

    QCOMPARE(written, orvel::WebShortcut::providerFolder() + QStringLiteral("/t.desktop"));
    // The dialog shows the name entered last after a refusal.
    QCOMPARE(titles, (QStringList {"New Web Shortcut", "First", "Second"}));
    // One message for the clash and one for the hostile keys; the third answer is accepted without
    // any.
    QCOMPARE(messages.size(), 2);
    QCOMPARE(messages.first(), QStringLiteral("b is already assigned to Existing"));
    QVERIFY(messages.last().contains(QStringLiteral("../x")));

    // Cancel writes nothing.
    orvel::WebShortcut::setDialogTestHook([](QString&, QString&) { return false; });
    QCOMPARE(orvel::WebShortcut::create(QStringLiteral("q")), QString());
    orvel::WebShortcut::setDialogTestHook({});
    // The existing provider and t.desktop; the cancelled dialog added nothing.
    QCOMPARE(QDir(orvel::WebShortcut::providerFolder()).entryList(QDir::Files).size(), 2);
    QDir(orvel::WebShortcut::providerFolder()).removeRecursively();
}

// The test class is defined in this source file and not in a header, so its moc output has to be
// included below for the Q_OBJECT code to be built.
QTEST_MAIN(TestLineEdit)
#include "tst_line_edit.moc"
