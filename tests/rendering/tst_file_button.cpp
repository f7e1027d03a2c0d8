/*
 * Drives a file input's renderer inside real pages and checks what its element, its line edit and
 * the page's events show afterwards. Each test loads markup into a FormControlPage, fetches the
 * renderer by id, and then types, picks a file through a dialog hook, restores a state or calls
 * the renderer directly. Events are compared as whole lists of "id:event" strings, so their order
 * counts and an extra one fails the test. Typing alone changes the value, while a change event
 * needs a commit or a chosen file.
 */
#include "form_control_fixture.h"

#include "core/key_event_impl.h"
#include "forms/html_input_element_impl.h"
#include "platform/zcompletion/zcompletion_box.h"
#include "platform/zcompletion/zline_edit.h"
#include "rendering/render_file_button.h"
#include "rendering/render_line_edit.h"
#include "tests/common/field_animations.h"

#include <QtTest>

using orvel::RenderFileButton;

// Qt Test runs each of these slots as a test, except that a slot ending in _data fills the table
// whose rows its namesake runs through, and cleanupTestCase() runs once at the end.
class TestFileButton : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { letFieldAnimationsEnd(); }
    void renderObject();
    void typedPathChangesOnCommit();
    void chosenFileChangesAtOnce();
    void elementValueReachesField();
    void returnKey_data();
    void returnKey();
    void widthFollowsSize();
    void scriptKeysDoNotType_data();
    void scriptKeysDoNotType();
};

namespace {

const char filePage[] = "<form id=form><input id=f type=file name=up></form>";

// The cast is unchecked: the element with the id f must be an input, as it is in the markup of
// each page passed here.
DOM::HTMLInputElementImpl* input(const FormControlPage& page)
{
    return static_cast<DOM::HTMLInputElementImpl*>(page.byId(QStringLiteral("f")));
}

} // namespace

void TestFileButton::renderObject()
{
    FormControlPage page(filePage, QStringLiteral("input { padding: 4px; border: 2px solid red }"));
    RenderFileButton* object = page.renderer<RenderFileButton>("f");
    QVERIFY(object);
    QCOMPARE(QString(object->debugClassName()), QStringLiteral("RenderFileButton"));
    QVERIFY(object->canHoldCaret());
    // Always the native look, with the CSS padding outside the widget.
    QVERIFY(object->isNativeLook());
    QCOMPARE(object->paddingLeft(), 4);
    // The page's style asks for a 2px border, yet the renderer reports none, while the 4px of
    // padding is kept.
    QCOMPARE(object->borderLeftWidth(), 0);
    QCOMPARE(object->requester()->mode(), ZFile::Modes(ZFile::File | ZFile::ExistingOnly));
}

void TestFileButton::typedPathChangesOnCommit()
{
    FormControlPage page(filePage);
    RenderFileButton* object = page.renderer<RenderFileButton>("f");
    // Typed as the page's view delivers keys: the field's line edit paints into the page and
    // gets its keys through the element.
    typeInto(input(page), QStringLiteral("/tmp/upload.txt"));
    QCOMPARE(input(page)->value().string(), QStringLiteral("/tmp/upload.txt"));
    // The value follows the typing, but no event has been sent yet.
    QCOMPARE(page.events, QStringList());
    object->commitChange();
    QCOMPARE(page.events, QStringList {"f:change"});
    // Nothing was edited since the last commit, so the list must still hold a single change.
    object->commitChange();
    QCOMPARE(page.events, QStringList {"f:change"});
}

void TestFileButton::chosenFileChangesAtOnce()
{
    FormControlPage page(filePage);
    RenderFileButton* object = page.renderer<RenderFileButton>("f");
    // The hook is static and so shared by every requester. It is cleared before the first check,
    // because a failing QCOMPARE returns from the test and would leave it set for the tests that
    // follow.
    ZUrlRequester::setFileDialogTestHook([](ZUrlRequester*) { return QUrl::fromLocalFile("/tmp/chosen.png"); });
    object->requester()->openFileDialog();
    ZUrlRequester::setFileDialogTestHook({});
    // There is no commitChange() here: choosing a file both sets the value and sends the event.
    QCOMPARE(input(page)->value().string(), QStringLiteral("/tmp/chosen.png"));
    QCOMPARE(page.events, QStringList {"f:change"});
}

void TestFileButton::elementValueReachesField()
{
    FormControlPage page(filePage);
    RenderFileButton* object = page.renderer<RenderFileButton>("f");
    // The restored state ends in two dots that do not reach the field: "/home/u/a.txt.." shows as
    // "/home/u/a.txt".
    input(page)->restoreFormState(QStringLiteral("/home/u/a.txt.."));
    object->refreshFromElement();
    ZLineEdit* edit = object->requester()->lineEdit();
    QCOMPARE(edit->text(), QStringLiteral("/home/u/a.txt"));
    // The element's own value is no user edit.
    QVERIFY(!edit->isModified());
    object->commitChange();
    QCOMPARE(page.events, QStringList());
}

void TestFileButton::returnKey_data()
{
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QStringList>("events");

    // While the list is open, Return only closes it. Without a list it commits the typed text
    // first and then submits the form, in that order.
    QTest::newRow("completion list open") << true << QStringList();
    QTest::newRow("typed, no list") << false << QStringList {"f:change", "form:submit"};
}

void TestFileButton::returnKey()
{
    QFETCH(bool, popup);
    FormControlPage page(filePage);
    RenderFileButton* object = page.renderer<RenderFileButton>("f");
    ZLineEdit* edit = object->requester()->lineEdit();
    typeInto(input(page), QStringLiteral("/tmp/x"));
    ZCompletionBox* box = edit->completionBox();
    QVERIFY(qobject_cast<orvel::CompletionWidget*>(box));
    if (popup) {
        box->setItems({QStringLiteral("/tmp/x1"), QStringLiteral("/tmp/x2")});
        box->show();
        // Row 1 is the second item, so Return is pressed with an entry of the list current.
        box->setCurrentRow(1);
    }
    // The slot is called directly, so no key event takes part in this step.
    object->slotReturnPressed();
    QTEST(page.events, "events");
    QVERIFY(!box->isVisible());
}

void TestFileButton::widthFollowsSize()
{
    FormControlPage page(QStringLiteral("<input type=file id=a size=10><input type=file id=b size=30>"
                                        "<input id=line size=30>"),
        QStringLiteral("input { font: 10px Arial }"));
    const int fontHeight = QFontMetrics(orvel::styleFont(page.rendererById("a")->style())).height();
    RenderFileButton* a = page.renderer<RenderFileButton>("a");
    RenderFileButton* b = page.renderer<RenderFileButton>("b");
    // Each unit of size adds half the font height, and the button's share cancels out in the
    // difference. With a font height of 12, for example, sizes 30 and 10 differ by 20 * 12 / 2 =
    // 120 pixels.
    QCOMPARE(b->naturalWidth() - a->naturalWidth(), 20 * fontHeight / 2);
    // The field is as wide as a line edit of that size; the button comes on top.
    const int button
        = b->requester()->minimumSizeHint().width() - b->requester()->lineEdit()->minimumSizeHint().width();
    QVERIFY(button > 0);
    const int field
        = orvel::lineEditIntrinsicSize(b->requester()->lineEdit(), orvel::styleFont(b->style()), 30).width();
    QCOMPARE(b->naturalWidth(), field + button);
}

void TestFileButton::scriptKeysDoNotType_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("text");

    // The same events go to both fields. The text row shows that they do type an "a" where typing
    // is allowed, so the empty file field is not just the result of events that do nothing.
    QTest::newRow("file field") << "file"
                                << "";
    QTest::newRow("text field") << "text"
                                << "a";
}

void TestFileButton::scriptKeysDoNotType()
{
    QFETCH(QString, type);
    FormControlPage page(QStringLiteral("<input id=f type=%1>").arg(type));
    // A key press as a script makes it.
    for (const char* name : {"keydown", "keypress"}) {
        // The two event classes differ, so one branch is cast to the common base to give the
        // conditional a single type.
        DOM::KeyEventBaseImpl* event = QByteArray(name) == "keydown"
            ? static_cast<DOM::KeyEventBaseImpl*>(new DOM::KeyboardEventImpl)
            : new DOM::TextEventImpl;
        // This reference keeps the event alive across the dispatch, until deref() gives it up.
        event->ref();
        event->initKeyBaseEvent(DOM::DOMString(name), true, true, nullptr, 'a', 0, 0);
        int code = 0;
        input(page)->dispatchEvent(event, code);
        event->deref();
    }
    QWidget* widget = static_cast<orvel::RenderWidget*>(page.rendererById(QStringLiteral("f")))->hostedWidget();
    auto* edit = qobject_cast<QLineEdit*>(widget);
    // A text field hosts a line edit itself, while a file field hosts a requester that contains
    // one. For the latter the first cast gives null and this one finds the edit.
    if (auto* requester = qobject_cast<ZUrlRequester*>(widget))
        edit = requester->lineEdit();
    QVERIFY(edit);
    QTEST(edit->text(), "text");
}

QTEST_MAIN(TestFileButton)
#include "tst_file_button.moc"
