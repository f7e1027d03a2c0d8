/*
 * Drives input elements the way a user would, by mouse clicks, key presses and files chosen in the
 * widget, and checks what reaches the page's form submission. A test builds a ControlPage from
 * markup, acts on its controls, then reads the submissions recorded in page.view.testPart, whose
 * entries hold the encoded data and the target URL. Results are read straight after the action, so
 * the tests rely on submission finishing within the same call. The upload tests also replace
 * message boxes with a hook, which must be in place before the form is submitted.
 */
#include "control_doubles.h"

#include "core/dom_event.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

using namespace DOM;

namespace {

// Tallies the events it receives, whatever their type, so one instance is registered per event
// type to keep the tallies apart.
class CountingListener : public EventListener {
public:
    void handleEvent(Event&) override { ++count; }
    int count = 0;
};

// Sends a full keystroke, because an input may act on the press or on the release; a test that
// sent just one half could miss the activation. The events live on the stack, so they exist only
// until their dispatch returns.
void pressKey(HTMLInputElementImpl* input, int key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    input->dispatchKeyEvent(&down, false);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    input->dispatchKeyEvent(&up, false);
}

// Answers every message box with its continue button and keeps what they said.
struct MessageBoxes {
    // The hook captures this, so the object has to stay alive while a message box can still be
    // asked for. The tests declare it before the page, which means the page is destroyed first.
    MessageBoxes()
    {
        ZMessageBox::setTestHook([this](const ZMessageBox::Request& request) {
            texts << request.text;
            ZMessageBox::Answer answer;
            answer.button = ZMessageBox::Continue;
            return answer;
        });
    }
    // An empty hook replaces the one that points at this object, so a later test cannot call into
    // it after it is gone.
    ~MessageBoxes() { ZMessageBox::setTestHook(ZMessageBox::TestHook()); }
    QStringList texts;
};

} // namespace

// Qt Test runs the private slots in the order declared here and feeds a slot from the one of the
// same name ending in _data. A new test must be a private slot, or it is not run.
class TestInputActivation : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. Test mode moves the standard paths to separate locations,
    // which keeps the user's own settings and data out of the run.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void activation_data();
    void activation();
    void disabledInputIgnoresEvents();
    void formData_data();
    void formData();
    void submitterOnly();
    void imageClickPosition();
    void cancelledSubmitClearsClickPosition();
    void fileUpload();
    void unreadableUploadAbortsSubmission_data();
    void unreadableUploadAbortsSubmission();
};

// Values are streamed in column order and with the column's type. The "checked" value is compared
// just for checkboxes and radios, so the false in the other rows has no effect.
void TestInputActivation::activation_data()
{
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("checked");
    QTest::addColumn<int>("changes");
    QTest::addColumn<int>("submissions");

    QTest::newRow("checkbox click toggles") << "type=checkbox"
                                            << "click" << true << 1 << 0;
    QTest::newRow("checked checkbox click unchecks") << "type=checkbox checked"
                                                     << "click" << false << 1 << 0;
    QTest::newRow("checkbox space toggles") << "type=checkbox"
                                            << "space" << true << 1 << 0;
    // Enter differs from Space here: the box stays unchecked and fires no change event, and the
    // form is submitted instead.
    QTest::newRow("checkbox enter submits") << "type=checkbox"
                                            << "enter" << false << 0 << 1;
    QTest::newRow("radio click checks once") << "type=radio"
                                             << "click" << true << 1 << 0;
    // A radio button cannot be unchecked by clicking it, so its state does not change and no
    // change event is due.
    QTest::newRow("checked radio click fires nothing") << "type=radio checked"
                                                       << "click" << true << 0 << 0;
    QTest::newRow("submit click submits") << "type=submit"
                                          << "click" << false << 0 << 1;
    QTest::newRow("submit space submits") << "type=submit"
                                          << "space" << false << 0 << 1;
    QTest::newRow("submit enter submits") << "type=submit"
                                          << "enter" << false << 0 << 1;
    QTest::newRow("image click submits") << "type=image"
                                         << "click" << false << 0 << 1;
    // activation() recognises this row by its exact name to check the click count as well.
    // Renaming it in one place would drop that check without failing the test.
    QTest::newRow("button enter clicks without submitting") << "type=button"
                                                            << "enter" << false << 0 << 0;
    QTest::newRow("reset click submits nothing") << "type=reset"
                                                 << "click" << false << 0 << 0;
}

// Each row runs on a fresh page with both listeners attached before the action, so the counts
// cover exactly that one action.
void TestInputActivation::activation()
{
    QFETCH(QString, input);
    QFETCH(QString, action);
    // Enter in a checkbox asks for the implicit submission, which a form with one text field allows.
    ControlPage page(QStringLiteral("<form action=/go><input name=t><input id=i name=i %1></form>").arg(input));
    auto* control = page.get<HTMLInputElementImpl>("i");
    auto* changes = new CountingListener;
    control->addEventListener(CHANGE_EVENT, changes, false);
    auto* clicks = new CountingListener;
    control->addEventListener(CLICK_EVENT, clicks, false);

    // Any action other than "click" and "space" ends in the last branch, so a misspelled action in
    // the table would press Return.
    if (action == QLatin1String("click"))
        control->click();
    else if (action == QLatin1String("space"))
        pressKey(control, Qt::Key_Space, QStringLiteral(" "));
    else
        pressKey(control, Qt::Key_Return, QStringLiteral("\r"));

    if (control->inputType() == HTMLInputElementImpl::CHECKBOX || control->inputType() == HTMLInputElementImpl::RADIO)
        QCOMPARE(control->checked(), fetched<bool>("checked"));
    QCOMPARE(changes->count, fetched<int>("changes"));
    QCOMPARE(page.view.testPart.submissions.size(), fetched<int>("submissions"));
    // With no submission and no change to observe, the click event is the one sign that Enter
    // reached the button.
    if (QTest::currentDataTag() == QLatin1String("button enter clicks without submitting"))
        QCOMPARE(clicks->count, 1);
    control->removeEventListener(CHANGE_EVENT, changes, false);
    control->removeEventListener(CLICK_EVENT, clicks, false);
}

// click() is called directly on the controls, so the test shows that the elements themselves
// refuse the activation, not just that a widget is greyed out.
void TestInputActivation::disabledInputIgnoresEvents()
{
    ControlPage page(
        QStringLiteral("<form><input id=c type=checkbox disabled><input id=s type=submit disabled></form>"));
    page.get<HTMLInputElementImpl>("c")->click();
    page.get<HTMLInputElementImpl>("s")->click();
    QVERIFY(!page.get<HTMLInputElementImpl>("c")->checked());
    QVERIFY(page.view.testPart.submissions.isEmpty());
}

// Expected bodies are URL-encoded pairs. A control is left out when it is unnamed, disabled, an
// unchecked box or a button that did not submit the form, while a named text field without a value
// still gives "a=".
void TestInputActivation::formData_data()
{
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QByteArray>("data");
    QTest::newRow("text") << "<input name=a value=x>" << QByteArray("a=x");
    QTest::newRow("empty text still counts") << "<input name=a>" << QByteArray("a=");
    QTest::newRow("password") << "<input type=password name=p value=s>" << QByteArray("p=s");
    QTest::newRow("hidden") << "<input type=hidden name=h value=1>" << QByteArray("h=1");
    QTest::newRow("no name") << "<input value=x>" << QByteArray("");
    // "on" stands in for the missing value attribute, the same string that value() returns for
    // such a box.
    QTest::newRow("checked checkbox without value") << "<input type=checkbox name=c checked>" << QByteArray("c=on");
    QTest::newRow("unchecked checkbox") << "<input type=checkbox name=c>" << QByteArray("");
    QTest::newRow("checkbox without name") << "<input type=checkbox checked>" << QByteArray("");
    QTest::newRow("checked radio") << "<input type=radio name=r value=v checked>" << QByteArray("r=v");
    QTest::newRow("submit not activated") << "<input type=submit name=s>" << QByteArray("");
    QTest::newRow("reset and button") << "<input type=reset name=r><input type=button name=b>" << QByteArray("");
    QTest::newRow("image not activated") << "<input type=image name=i>" << QByteArray("");
    QTest::newRow("file url-encoded sends its name") << "<input type=file name=f>" << QByteArray("f=");
    QTest::newRow("disabled") << "<input name=a value=x disabled>" << QByteArray("");
    // The element has the built-in name "isindex", yet no "isindex=" pair appears in the expected
    // data.
    QTest::newRow("isindex first") << "<isindex>" << QByteArray("");
}

void TestInputActivation::formData()
{
    QFETCH(QString, controls);
    ControlPage page(QStringLiteral("<form>%1</form>").arg(controls));
    // Starts as false so that the final check passes only if formData() reports success itself.
    bool ok = false;
    QCOMPARE(page.formData(0, &ok), fetched<QByteArray>("data"));
    QVERIFY(ok);
}

// Two submissions from the same page show that the submitter is chosen anew each time: after the
// click on c, the pair of b is no longer sent. Button a is never clicked, so its value A appears
// in neither.
void TestInputActivation::submitterOnly()
{
    ControlPage page(QStringLiteral("<form action=/go><input type=submit name=a value=A id=a>"
                                    "<input type=submit name=b id=b><input type=submit name=c value='' id=c>"
                                    "<input name=q value='x y'></form>"));
    page.get<HTMLInputElementImpl>("b")->click();
    page.get<HTMLInputElementImpl>("c")->click();
    const auto& sent = page.view.testPart.submissions;
    QCOMPARE(sent.size(), 2);
    // The submit without a value sends the default caption; one with an empty value sends nothing.
    QCOMPARE(sent.at(0).data, QByteArray("b=Submit&q=x+y"));
    QCOMPARE(sent.at(1).data, QByteArray("q=x+y"));
    QCOMPARE(sent.at(0).url, QStringLiteral("/go"));
}

// The position sent is relative to the image. With the renderer placed at 100,50, a click at
// 105,57 gives x = 105 - 100 = 5 and y = 57 - 50 = 7, and the control's name prefixes both.
void TestInputActivation::imageClickPosition()
{
    ControlPage page(QStringLiteral("<form action=/go><input type=image name=map value=v id=m>"
                                    "<input type=image id=n></form>"));
    auto* image = page.get<HTMLInputElementImpl>("m");
    image->setRenderer(PlacedRenderer::make(image, 100, 50));
    // A horizontal scroll offset of 0 keeps the expected x a plain difference of the two
    // positions.
    page.view.scrollX = 0;
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(105, 57), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    image->dispatchMouseEvent(&click, CLICK_EVENT, 1);
    // click() carries no mouse position, so the coordinates are 0,0. Without a name the keys are
    // bare "x" and "y", and no name=value pair follows.
    auto* unnamed = page.get<HTMLInputElementImpl>("n");
    unnamed->click();

    const auto& sent = page.view.testPart.submissions;
    QCOMPARE(sent.size(), 2);
    QCOMPARE(sent.at(0).data, QByteArray("map.x=5&map.y=7&map=v"));
    QCOMPARE(sent.at(1).data, QByteArray("x=0&y=0"));
    // Each activation is submitted once.
    QCOMPARE(page.formData(), QByteArray(""));
    // The renderer was set by hand, so it is detached by hand while the page still exists.
    image->renderer()->detach();
}

// The click at 9,4 on an image placed at 0,0 would leave 9 and 4 behind if the position were
// cleared only after a successful submission.
void TestInputActivation::cancelledSubmitClearsClickPosition()
{
    ControlPage page(QStringLiteral("<form id=f><input type=image name=i id=i></form>"));
    struct Canceller : EventListener {
        // Preventing the default action of the submit event cancels the submission.
        void handleEvent(Event& event) override { event.preventDefault(); }
    };
    auto* canceller = new Canceller;
    page.form()->addEventListener(SUBMIT_EVENT, canceller, false);
    auto* image = page.get<HTMLInputElementImpl>("i");
    image->setRenderer(PlacedRenderer::make(image, 0, 0));
    QMouseEvent click(QEvent::MouseButtonRelease, QPointF(9, 4), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    image->dispatchMouseEvent(&click, CLICK_EVENT, 1);
    QVERIFY(page.view.testPart.submissions.isEmpty());
    QCOMPARE(image->clickX(), 0);
    QCOMPARE(image->clickY(), 0);
    image->renderer()->detach();
    page.form()->removeEventListener(SUBMIT_EVENT, canceller, false);
}

void TestInputActivation::fileUpload()
{
    MessageBoxes boxes;
    // Deletes the folder and its contents when the test ends, whether it passes or fails.
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("line one\nline two\n");
    // Closing flushes the buffered text, so the upload reads the complete file.
    file.close();

    ControlPage page(QStringLiteral("<form method=post enctype=multipart/form-data action=/up>"
                                    "<input type=file name=f id=f><input type=file name=g></form>"));
    // The path goes in as if picked in the widget, because setValue(), the route for scripts,
    // leaves a file input empty.
    page.get<HTMLInputElementImpl>("f")->setValueFromWidget(DOMString(path));
    page.form()->submit();
    QCOMPARE(page.view.testPart.submissions.size(), 1);
    const QByteArray body = page.view.testPart.submissions.first().data;
    // Matching a fragment keeps the test independent of the multipart boundary. The file name is
    // sent without its folder, and the contents keep their bare line feeds between CRLF-terminated
    // headers and the closing CRLF.
    QVERIFY2(body.contains("filename=\"notes.txt\"\r\nContent-Type: text/plain\r\n\r\nline one\nline two\n\r\n"),
        body.constData());
    // A file input with no file chosen sends an empty part.
    QVERIFY(body.contains("name=\"g\"; filename=\"\"\r\n\r\n\r\n"));
    // One box appears for the submission although the form has two file inputs. The hook answers
    // it with Continue, which lets the upload go ahead.
    QCOMPARE(boxes.texts.size(), 1);
}

// The paths fail for different reasons: the first does not exist, the second exists but is no
// regular file, and the third is not local.
void TestInputActivation::unreadableUploadAbortsSubmission_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing file") << "/nonexistent/folder/secret.txt";
    QTest::newRow("folder") << "/tmp";
    // A page must not turn the user's access to other servers into an upload.
    QTest::newRow("remote URL") << "http://127.0.0.1:1/private";
}

// The text field alone could be sent, but one unreadable file stops the whole submission rather
// than leaving out its part.
void TestInputActivation::unreadableUploadAbortsSubmission()
{
    QFETCH(QString, path);
    MessageBoxes boxes;
    ControlPage page(QStringLiteral("<form method=post enctype=multipart/form-data action=/up>"
                                    "<input type=file name=f id=f><input name=t value=x></form>"));
    page.get<HTMLInputElementImpl>("f")->setValueFromWidget(DOMString(path));
    page.form()->submit();
    QVERIFY(page.view.testPart.submissions.isEmpty());
    QVERIFY(!boxes.texts.isEmpty());
    // The last box is the one that must name the path, since others may come before it. On failure
    // all the texts are printed, joined by a bar.
    QVERIFY2(boxes.texts.last().contains(path), qPrintable(boxes.texts.join(QLatin1Char('|'))));
}

// Supplies main() with an application object. The class is declared in a source file, so its moc
// output has to be included below for the slots to be found.
QTEST_MAIN(TestInputActivation)
#include "tst_input_activation.moc"
