// The window's methods as scripts call them: Base64, the dialogs and what pauses around them, the
// close question, geometry within the screen, window-level listeners, cross-document messages,
// computed style and selection, and window.open with its policy, features and targets.

#include "bound_page.h"

#include "bindings/window_func.h"
#include "bindings/window_qobject.h"
#include "core/page_origin.h"
#include "part/child_frame.h"
#include "part/orvel_browser_extension.h"
#include "part/part_internals.h"
#include "platform/vessa/browser_interface.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "settings/orvel_settings.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <vector>

using namespace Sarv;

namespace {

// The part's own copy of the settings reads the window policies of the group given.
void setPolicies(OrvelPart* part, const QString& entries)
{
    // The temporary directory and the file in it go when this function returns, so the settings
    // must have read the file completely by then.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("orvelrc"));
    QFile file(path);
    // In a helper QVERIFY returns from the helper alone: the calling test is marked as failed but
    // goes on, with the part's settings unchanged.
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The entries may hold several lines, as in "WindowMovePolicy=0\nWindowResizePolicy=0"; they
    // all land under the one group written here.
    file.write(QStringLiteral("[Java/JavaScript Settings]\n%1\n").arg(entries).toUtf8());
    // Closing flushes the buffered text. ZConfig opens the file by its path, and before this step
    // it could find an empty file.
    file.close();
    ZConfig config(path, ZConfig::SimpleConfig);
    const_cast<OrvelSettings*>(part->settings())->init(&config, false);
}

// Answers every message box with one button and keeps what was asked.
struct DialogAnswers {
    // The hook is process-wide and refers to this object, so make it before the script that asks
    // and let no second one overlap with it: the destructor leaves an empty hook, not the one that
    // was set earlier.
    explicit DialogAnswers(ZMessageBox::ButtonCode button = ZMessageBox::PrimaryAction)
    {
        ZMessageBox::setTestHook([this, button](const ZMessageBox::Request& request) {
            requests.append(request);
            // The request is already in the list when this runs. The check matters because calling
            // an empty std::function throws.
            if (during)
                during();
            // Just the button is set; whatever else an answer carries keeps its default.
            ZMessageBox::Answer answer;
            answer.button = button;
            return answer;
        });
    }
    // The hook holds a pointer to this object. Left in place, it would write into a destroyed list
    // at the next message box.
    ~DialogAnswers() { ZMessageBox::setTestHook(ZMessageBox::TestHook()); }
    // A copy would stay empty, since the hook keeps writing to the object it captured, and the
    // copy's destructor would switch the hook off for the original.
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // Kept in the order asked, so the size tells how many boxes appeared and an index picks one of
    // them.
    QList<ZMessageBox::Request> requests;
    // Runs while the box counts as open, after the request is kept and before the answer is given;
    // a test uses it to let time pass.
    std::function<void()> during;
};

// A host that makes a new part for every window asked of it.
struct WindowHost {
    explicit WindowHost(OrvelPart* part)
    {
        // The connection lasts as long as the part, but the lambda writes into this host. No
        // window may be requested from the part once the host is gone.
        QObject::connect(part->browserExtension(), &Vessa::BrowserExtension::createNewWindow, part,
            [this](const QUrl& url, const Vessa::OpenUrlArguments& arguments,
                const Vessa::BrowserArguments& browserArguments, const Vessa::WindowArgs& windowArgs,
                Vessa::ReadOnlyPart** made) {
                // The URL offered here is not kept. What gets loaded shows up separately, when the
                // new part emits openUrlRequest.
                Q_UNUSED(url);
                mimeTypes.append(arguments.mimeType());
                frameNames.append(browserArguments.frameName());
                windowArguments.append(windowArgs);
                // Made without a parent, so the vector's unique_ptr is the sole owner and no
                // widget or object tree deletes the part a second time.
                auto* opened = new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
                windows.emplace_back(opened);
                // Connected before the part is handed back, so a load requested right after the
                // signal returns is still seen.
                QObject::connect(opened->browserExtension(), &Vessa::BrowserExtension::openUrlRequest, opened,
                    [this](const QUrl& requested) { openedUrls.append(requested.toString()); });
                // The new part goes back through this pointer, and it is how the opener gets hold
                // of the window. A caller that wants none may pass null.
                if (made)
                    *made = opened;
            });
    }
    // The tests declare the page first and the host after it, so these windows are destroyed
    // before the page that opened them.
    std::vector<std::unique_ptr<OrvelPart>> windows;
    // Entry n of mimeTypes, frameNames and windowArguments describes the same request. openedUrls
    // can be shorter, because a window opened without a URL adds nothing to it.
    QStringList mimeTypes;
    QStringList frameNames;
    QStringList openedUrls;
    QList<Vessa::WindowArgs> windowArguments;
};

// Stands for a host with a history. The length is whatever the constructor is given, not fixed at
// two: close() is tried with 2 entries, where a user's window asks first, and with 1, where it
// does not. The property makes the length readable by name through the meta-object.
class TwoEntryHistory : public Vessa::BrowserInterface {
    Q_OBJECT
    Q_PROPERTY(uint historyLength READ historyLength)
public:
    explicit TwoEntryHistory(uint length)
        : m_length(length)
    {
    }
    uint historyLength() const { return m_length; }

private:
    uint m_length;
};

// Runs code through the script proxy, so the window's deferred actions run after it.
QString run(OrvelPart* part, const QString& code)
{
    return part->jScript()->evaluate(QString(), 1, code, DOM::Node()).toString();
}

// Flattens the arguments into one string so that a table row needs a single expected value. The
// digits after "bars" stand for menu, tool, status and scroll bars in that order, so "bars 0110"
// has tool bars and status bar. Qt reads up to two digits after a percent sign, so %10 is the
// tenth value, not the first followed by a zero.
QString describe(const Vessa::WindowArgs& args)
{
    return QStringLiteral("%1,%2,%3,%4 bars %5%6%7%8 %9%10")
        .arg(args.x())
        .arg(args.y())
        .arg(args.width())
        .arg(args.height())
        .arg(int(args.isMenuBarVisible()))
        .arg(int(args.toolBarsVisible()))
        .arg(int(args.isStatusBarVisible()))
        .arg(int(args.scrollBarsVisible()))
        .arg(args.isResizable() ? QStringLiteral("resizable") : QStringLiteral("fixed"))
        .arg(args.isFullScreen() ? QStringLiteral(" full") : QString());
}

// Two hosts under one domain are still two origins, so scripts of one site count as foreign to the
// other. Pages made without a URL also show a.example.org in their dialog titles.
const QUrl s_siteA(QStringLiteral("http://a.example.org/"));
const QUrl s_siteB(QStringLiteral("http://b.example.org/"));

} // namespace

// Each slot is one test, and a slot with a "_data" partner runs once per row of that table. No
// page is shared between tests, but the message box hook, the prompt hook and the clock are
// process-wide, so a test that sets one has to put it back.
class WindowFunctionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void base64_data();
    void base64();
    void dialogs_data();
    void dialogs();
    void dialogsAnswerUndefinedWhenNotAllowed();
    void printShowsNoDialogWhereDialogsAreNotAllowed();
    void dialogsPauseTheCallersTimers();
    void dialogCaptionNamesTheCallingSite();
    void close_data();
    void close();
    void geometryStaysOnTheScreen_data();
    void geometryStaysOnTheScreen();
    void messagesNameTheirSender();
    void badMessagesAreRefused_data();
    void badMessagesAreRefused();
    void aMessageFromAPageWithoutDocumentIsRefused();
    void computedStyleOfElementsOnly_data();
    void computedStyleOfElementsOnly();
    void computedStyleOfPseudoElements_data();
    void computedStyleOfPseudoElements();
    void selectionIsNewOnEveryCall();
    void methodsOfAnotherSiteAreNotReached();
    void otherWindowEvalRunsThere();
    void openPolicy_data();
    void openPolicy();
    void shownSuppressedWindowsOpen();
    void features_data();
    void features();
    void openTargets_data();
    void openTargets();
    void openedWindowBelongsToTheOpener();
};

// The code column is evaluated as it stands and its result compared as a string. Where undefined
// is expected the code asks for typeof, so that it cannot be confused with an empty string.
void WindowFunctionsTest::base64_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("encode") << "btoa('abc')"
                            << "YWJj";
    // The bytes 255 and 233 split into the six-bit values 63, 62 and 36, which are "/", "+" and
    // "k". That covers the two signs of the alphabet as well as the padding.
    QTest::newRow("encode latin-1") << "btoa('\\u00ff\\u00e9')"
                                    << "/+k=";
    QTest::newRow("decode") << "atob('YWJj')"
                            << "abc";
    // The space, the line break and the exclamation mark drop out, which leaves "YWJj" to decode.
    QTest::newRow("decode skips what is not in the alphabet") << "atob('Y W\\nJj!')"
                                                              << "abc";
    // Character codes are compared, not the string itself, so the source file's encoding plays no
    // part: "/+k=" gives back 255 and 233.
    QTest::newRow("decode to bytes above 127") << "atob('/+k=').charCodeAt(0) + ',' + atob('/+k=').charCodeAt(1)"
                                               << "255,233";
    // Unlike the exclamation mark above, a character beyond 255 is not skipped: it makes the whole
    // call answer undefined.
    QTest::newRow("decode of a wide character") << "typeof atob('\\u0100AAA')"
                                                << "undefined";
    // The euro sign is U+20AC and does not fit into one byte, so there is nothing to encode.
    QTest::newRow("encode of a wide character") << "typeof btoa('\\u20ac')"
                                                << "undefined";
    // Code that ended the string at the zero byte would encode just the "x" and answer "eA==".
    QTest::newRow("a zero byte") << "btoa('x\\u0000y')"
                                 << "eAB5";
    QTest::newRow("a zero byte decoded") << "var d = atob('eAB5'); [d.length, d.charCodeAt(1), d.charAt(2)].join()"
                                         << "3,0,y";
}

void WindowFunctionsTest::base64()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<p>x</p>"));
    QCOMPARE(page.evaluate(code), expected);
}

// The button and the dialog type travel as int, so the enums need no registration with Qt's
// meta-type system.
void WindowFunctionsTest::dialogs_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    // The expected text shows what happens to the script's string: "<" is escaped and the spaces
    // turn into no-break spaces, so the box displays the text as written and does not read it as
    // markup. String() makes the undefined result visible.
    QTest::newRow("alert") << "String(alert('a < b'))" << int(ZMessageBox::Ok) << "undefined" << int(ZMessageBox::Error)
                           << QStringLiteral("<p>a\u00a0&lt;\u00a0b</p>");
    QTest::newRow("confirm accepted") << "confirm('sure?')" << int(ZMessageBox::PrimaryAction) << "true"
                                      << int(ZMessageBox::WarningTwoActions) << "<p>sure?</p>";
    // A refused confirm is a plain false. It must differ from undefined, which a script gets when
    // no dialog may be shown.
    QTest::newRow("confirm refused") << "confirm('sure?')" << int(ZMessageBox::SecondaryAction) << "false"
                                     << int(ZMessageBox::WarningTwoActions) << "<p>sure?</p>";
}

void WindowFunctionsTest::dialogs()
{
    QFETCH(QString, code);
    QFETCH(int, button);
    QFETCH(QString, result);
    QFETCH(int, type);
    QFETCH(QString, text);
    BoundPage page(QStringLiteral("<p>x</p>"));
    // Has to exist before the code is evaluated; without the hook a modal box would open and wait
    // for a user.
    DialogAnswers answers {ZMessageBox::ButtonCode(button)};
    QCOMPARE(page.evaluate(code), result);
    // Exactly one box per call. This also guards the first() below, which needs a list that is not
    // empty.
    QCOMPARE(answers.requests.size(), 1);
    const ZMessageBox::Request& request = answers.requests.first();
    QCOMPARE(int(request.type), type);
    QCOMPARE(request.text, text);
    QCOMPARE(request.title, QStringLiteral("a.example.org - JavaScript"));
    QCOMPARE(request.parent, static_cast<QWidget*>(page.part->view()));
    // An alert offers no choice, so the button text and the Dangerous option are checked for the
    // two-button box alone.
    if (request.type == ZMessageBox::WarningTwoActions) {
        QCOMPARE(request.primary.text(), ZStandardGuiItem::ok().text());
        QVERIFY(request.options & ZMessageBox::Dangerous);
    }
}

void WindowFunctionsTest::dialogsAnswerUndefinedWhenNotAllowed()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    QStringList prompts;
    // The hook returns whether the user accepted. A prompt with a default text is accepted with
    // "!" added, so 'anna' comes back as 'anna!'; one without a default is refused.
    WindowFunc::setPromptHook([&](const QString& title, const QString& label, const QString& text, QString* answer) {
        prompts.append(title + '|' + label + '|' + text);
        *answer = text + QStringLiteral("!");
        return !text.isEmpty();
    });
    QCOMPARE(page.evaluate(QStringLiteral("prompt('name?', 'anna')")), QStringLiteral("anna!"));
    // A refused prompt answers null, not undefined and not an empty string.
    QCOMPARE(page.evaluate(QStringLiteral("String(prompt('name?'))")), QStringLiteral("null"));
    // The second entry ends after the bar: a default text that was not given reaches the dialog as
    // an empty string.
    QCOMPARE(prompts,
        (QStringList {QStringLiteral("a.example.org - JavaScript|<p>name?</p>|anna"),
            QStringLiteral("a.example.org - JavaScript|<p>name?</p>|")}));

    DialogAnswers answers;
    // From here on the view allows no dialogs. The same three calls must return at once and leave
    // both hooks untouched.
    page.part->view()->closeChildDialogs();
    QCOMPARE(page.evaluate(QStringLiteral("typeof confirm('sure?')")), QStringLiteral("undefined"));
    QCOMPARE(page.evaluate(QStringLiteral("typeof prompt('name?', 'x')")), QStringLiteral("undefined"));
    QCOMPARE(page.evaluate(QStringLiteral("typeof alert('hi')")), QStringLiteral("undefined"));
    QVERIFY(answers.requests.isEmpty());
    // Still the two prompts from before the view was shut, so the third call never got as far as
    // the hook.
    QCOMPARE(prompts.size(), 2);
    // The hook refers to the local list by reference and must be gone before that list is.
    WindowFunc::setPromptHook(WindowFunc::PromptHook());
}

// The print dialog is a dialog too: a view that allows none (a tool's) prints nothing and the
// script goes on, where it used to wait on a print dialog nobody could answer.
void WindowFunctionsTest::printShowsNoDialogWhereDialogsAreNotAllowed()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    QStringList shown;
    // Whatever modal dialog the call opens is noted and closed, so that the case cannot hang.
    QTimer closer;
    // A modal dialog runs its own event loop, and that is where this timer gets its turn while
    // print() is still waiting.
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            // The meta-object gives the class of the actual object, although the pointer is a
            // plain QWidget.
            shown.append(QString::fromLatin1(modal->metaObject()->className()));
            // Rejecting is the same as cancelling, so the dialog closes without printing.
            if (auto* dialog = qobject_cast<QDialog*>(modal))
                dialog->reject();
        }
    });
    closer.start(0);
    // The value of the last statement shows that the script carried on after the dialog was
    // closed.
    QCOMPARE(page.evaluate(QStringLiteral("print(); 'after'")), QStringLiteral("after"));
    // This half is the control: it proves that the timer does notice a print dialog, without which
    // the empty list further down would say nothing.
    QCOMPARE(shown, QStringList {QStringLiteral("QPrintDialog")});

    // Emptied so that the check at the end sees what the second call opened and nothing older.
    shown.clear();
    page.part->view()->closeChildDialogs();
    QCOMPARE(page.evaluate(QStringLiteral("print(); 'after'")), QStringLiteral("after"));
    QVERIFY(shown.isEmpty());
}

void WindowFunctionsTest::dialogsPauseTheCallersTimers()
{
    // Time stands still unless the test moves it, which makes the due times below exact numbers.
    qint64 now = 1000;
    // Set before the page exists, so its timers are reckoned by this clock from the start. The
    // inner block destroys the page before the real clock comes back.
    WindowQObject::setClock([&now] { return now; });
    {
        BoundPage page(QStringLiteral("<p>x</p>"));
        page.evaluate(QStringLiteral("setTimeout('1', 100)"));
        WindowQObject* owner = Window::retrieveWindow(page.part)->timerOwner();
        QCOMPARE(owner->scheduledActions().size(), 1);
        // Set at 1000 with a delay of 100, hence due at 1100.
        QCOMPARE(owner->scheduledActions().first()->dueTime(), 1100);
        DialogAnswers answers;
        // The user takes five seconds to answer.
        answers.during = [&now] { now += 5000; };
        page.evaluate(QStringLiteral("alert('wait')"));
        QCOMPARE(answers.requests.size(), 1);
        // The 5000 ms spent in the box are added to the old due time: 1100 becomes 6100. Without
        // the pause the timer would already be overdue when the alert closes.
        QCOMPARE(owner->scheduledActions().first()->dueTime(), 6100);
        // Paused also when no dialog may be shown: the timer is then due no earlier than 5 ms after
        // the call, however long ago it was due.
        page.part->view()->closeChildDialogs();
        // The clock now reads 8000, so the timer due at 6100 is 1900 ms late when confirm is
        // called.
        now += 2000;
        page.evaluate(QStringLiteral("confirm('x')"));
        // No time passed inside the call, so adding the pause alone would leave 6100. The lower
        // bound applies instead: 8000 + 5 = 8005.
        QCOMPARE(owner->scheduledActions().first()->dueTime(), now + 5);
    }
    // The clock reads the local variable by reference, so it has to be replaced before this
    // function ends.
    WindowQObject::setClock(WindowQObject::Clock());
}

void WindowFunctionsTest::dialogCaptionNamesTheCallingSite()
{
    BoundPage target(QStringLiteral("<p>target</p>"), nullptr, s_siteA);
    BoundPage caller(QStringLiteral("<p>caller</p>"), nullptr, s_siteB);
    {
        // Needed while C++ handles script objects directly. It ends before the scripts below are
        // evaluated.
        EntryScope scope;
        caller.setGlobal("other", Window::retrieve(target.part));
    }
    DialogAnswers answers;
    // Both calls go to the window of a.example.org but come from a page of b.example.org.
    caller.evaluate(QStringLiteral("other.alert('from b'); other.confirm('really?')"));
    target.evaluate(QStringLiteral("alert('own')"));
    QCOMPARE(answers.requests.size(), 3);
    // The caller is named, not the owner of the window. Otherwise the user would read
    // a.example.org above a text that b.example.org wrote.
    QCOMPARE(answers.requests.at(0).title, QStringLiteral("b.example.org - JavaScript"));
    QCOMPARE(answers.requests.at(1).title, QStringLiteral("b.example.org - JavaScript"));
    // The control: the same window, called by its own page, names its own site.
    QCOMPARE(answers.requests.at(2).title, QStringLiteral("a.example.org - JavaScript"));
}

// A question is expected just for a window the user opened that has more than one history entry.
// The answer column is often the opposite of what the row expects, so a question that should not
// have come would change the result.
void WindowFunctionsTest::close_data()
{
    QTest::addColumn<bool>("byScript");
    QTest::addColumn<int>("history");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QUrl>("callerSite");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    // An empty caller site means that the page closes itself.
    const QUrl self;
    QTest::newRow("user window with history, closed")
        << false << 2 << int(ZMessageBox::PrimaryAction) << self << true << true;
    QTest::newRow("user window with history, kept")
        << false << 2 << int(ZMessageBox::SecondaryAction) << self << true << false;
    // The answer would keep the window open if anyone asked, so its closing shows that nobody did.
    QTest::newRow("user window without history")
        << false << 1 << int(ZMessageBox::SecondaryAction) << self << false << true;
    QTest::newRow("script window") << true << 2 << int(ZMessageBox::SecondaryAction) << self << false << true;
    QTest::newRow("same site closes another window") << false << 1 << int(ZMessageBox::SecondaryAction)
                                                     << QUrl(QStringLiteral("http://a.example.org/2")) << false << true;
    // The answer would allow the close, yet the window stays and no question appears: a foreign
    // site is turned away before the user is involved.
    QTest::newRow("another site is refused")
        << false << 2 << int(ZMessageBox::PrimaryAction) << s_siteB << false << false;
    // A window that a script opened may be closed from another site too, again without a question.
    QTest::newRow("another site closes a script window")
        << true << 2 << int(ZMessageBox::PrimaryAction) << s_siteB << false << true;
}

void WindowFunctionsTest::close()
{
    QFETCH(bool, byScript);
    QFETCH(int, history);
    QFETCH(int, answer);
    QFETCH(QUrl, callerSite);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    BoundPage page(QStringLiteral("<p>x</p>"), nullptr, s_siteA);
    page.part->setOpenedByJS(byScript);
    // Declared after the page and so destroyed before it. If the part survives the test, it must
    // let go of this object first.
    TwoEntryHistory host {uint(history)};
    page.part->browserExtension()->setBrowserInterface(&host);
    // Turns null when the part is deleted, which lets the test notice the deletion without
    // touching a dangling pointer.
    QPointer<OrvelPart> guard(page.part);
    std::unique_ptr<BoundPage> caller;
    // The part whose script makes the call: the page itself, or the caller's when another page
    // does the closing.
    OrvelPart* running = page.part;
    if (!callerSite.isEmpty()) {
        caller = std::make_unique<BoundPage>(QStringLiteral("<p>caller</p>"), nullptr, callerSite);
        EntryScope scope;
        caller->setGlobal("target", Window::retrieve(page.part));
        running = caller->part;
    }
    // The host hears of the close while the part is still there.
    int told = 0;
    // Connected without a context object, so the connection ends with the part. The lambda checks
    // at the moment of the signal that the part has not been destroyed yet.
    QObject::connect(page.part, &OrvelPart::closedByScript, [&told, &guard] {
        ++told;
        QVERIFY(guard);
    });
    DialogAnswers answers {ZMessageBox::ButtonCode(answer)};
    // Run through the part's script proxy, as a deferred close is carried out after the script.
    // The statement following close() gives the script something left to run once the close was
    // requested.
    run(running, callerSite.isEmpty() ? QStringLiteral("close(); 'after'") : QStringLiteral("target.close()"));
    // Never inside the running script.
    QVERIFY(guard);
    // The request may be granted by now, but the host has not been told: that waits for the event
    // loop.
    QCOMPARE(told, 0);
    QCOMPARE(answers.requests.size(), asked ? 1 : 0);
    if (asked) {
        // This question carries neither the site's name nor the paragraph markup of the script's
        // own dialogs.
        QCOMPARE(answers.requests.first().text, QStringLiteral("Close window?"));
        QCOMPARE(answers.requests.first().title, QStringLiteral("Confirmation Required"));
    }
    if (closed) {
        // Runs the event loop until the part is gone or the time-out is reached, because the
        // deletion comes in a later event.
        QTRY_VERIFY(!guard);
        QCOMPARE(told, 1);
        // The part no longer exists, so the page must not keep a pointer to it into its own
        // destructor.
        page.part = nullptr;
    } else {
        // Gives a close that should not happen every chance to happen. Deferred deletions are sent
        // by hand, since processEvents() does not deliver them when called outside a running event
        // loop.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(guard);
        QCOMPARE(told, 0);
        // The host object is destroyed before the page, so the surviving part must drop its
        // pointer now.
        page.part->browserExtension()->setBrowserInterface(nullptr);
    }
}

// Positions are worked out from the real screen, so the rows hold for any resolution. The test
// places a window of 300 by 200 at the point "at"; an empty expectation means that the host was
// asked for nothing.
void WindowFunctionsTest::geometryStaysOnTheScreen_data()
{
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // QRect::right() is the last column inside the rectangle: 799 for a screen of 800 that starts
    // at 0.
    const int right = screen.right();
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QString>("policy");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    const QPoint corner = screen.topLeft();
    // In both settings 0 permits the change, and the rows further down use 1 to refuse it.
    const QString allow = QStringLiteral("WindowMovePolicy=0\nWindowResizePolicy=0");
    // The window starts 20 pixels off the corner so that there is a move to make. Script
    // coordinates count from the screen's corner, hence the corner in the expected position.
    QTest::newRow("moveTo the corner") << corner + QPoint(20, 20) << allow << "moveTo(0, 0)"
                                       << QStringLiteral("move %1,%2").arg(corner.x()).arg(corner.y());
    // A position outside is ignored altogether, not pulled to the nearest one inside.
    QTest::newRow("moveTo left of the screen") << corner << allow << "moveTo(-1, 0)" << QString();
    // On a screen 800 wide this moves to 500, where a window of 300 ends exactly at the edge.
    QTest::newRow("moveTo to the right edge")
        << corner << allow << QStringLiteral("moveTo(%1, 0)").arg(screen.width() - 300)
        << QStringLiteral("move %1,%2").arg(corner.x() + screen.width() - 300).arg(corner.y());
    // One pixel further, 501 on the same screen, no longer fits and is ignored.
    QTest::newRow("moveTo past the right edge")
        << corner << allow << QStringLiteral("moveTo(%1, 0)").arg(screen.width() - 299) << QString();
    QTest::newRow("moveTo with one argument") << corner << allow << "moveTo(5)" << QString();
    QTest::newRow("moveBy inside") << corner << allow << "moveBy(10, 20)"
                                   << QStringLiteral("move %1,%2").arg(corner.x() + 10).arg(corner.y() + 20);
    QTest::newRow("moveBy out at the top") << corner << allow << "moveBy(0, -1)" << QString();
    QTest::newRow("moveBy refused by the policy")
        << corner << QStringLiteral("WindowMovePolicy=1") << "moveBy(10, 20)" << QString();
    // The smallest side is 100. A request for 99 is ignored, not raised to 100, although
    // window.open() does raise its sizes.
    QTest::newRow("resizeTo too narrow") << corner << allow << "resizeTo(99, 500)" << QString();
    QTest::newRow("resizeTo the smallest") << corner << allow << "resizeTo(100, 100)"
                                           << "resize 100x100";
    QTest::newRow("resizeTo wider than the screen")
        << corner << allow << QStringLiteral("resizeTo(%1, 100)").arg(screen.width() + 1) << QString();
    // Added to the starting size: 300 + 50 and 200 + 40.
    QTest::newRow("resizeBy") << corner << allow << "resizeBy(50, 40)"
                              << "resize 350x240";
    // With right at 799 the window starts at 649. At its new width of 200 it would reach 849,
    // which is 50 too far, so it moves left to 599. The size is reported first and the position
    // after it.
    QTest::newRow("resizeTo moves back inside")
        << QPoint(right - 150, corner.y()) << allow << "resizeTo(200, 200)"
        << QStringLiteral("resize 200x200; move %1,%2").arg(right - 150 + right - (right - 150 + 200)).arg(corner.y());
    QTest::newRow("resize refused by the policy")
        << corner << QStringLiteral("WindowResizePolicy=1") << "resizeTo(200, 200)" << QString();
}

void WindowFunctionsTest::geometryStaysOnTheScreen()
{
    QFETCH(QPoint, at);
    QFETCH(QString, policy);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<p>x</p>"));
    setPolicies(page.part, policy);
    QWidget* window = page.part->view()->window();
    // The size is the one the rows reckon with; changing it here would shift the edge cases in the
    // table.
    window->setGeometry(QRect(at, QSize(300, 200)));
    QStringList changes;
    OrvelPartBrowserExtension* extension = page.part->browserExtension();
    // A host that does what it is asked.
    connect(extension, &Vessa::BrowserExtension::moveTopLevelWidget, window, [&](int x, int y) {
        // Moves and sizes share one list, so the comparison checks their order too, as in "resize
        // 200x200; move 599,0".
        changes.append(QStringLiteral("move %1,%2").arg(x).arg(y));
        window->move(x, y);
    });
    connect(extension, &Vessa::BrowserExtension::resizeTopLevelWidget, window, [&](int w, int h) {
        changes.append(QStringLiteral("resize %1x%2").arg(w).arg(h));
        // The widget really changes size, so geometry read afterwards is that of the resized
        // window, not the old one.
        window->resize(w, h);
    });
    page.evaluate(code);
    QCOMPARE(changes.join(QStringLiteral("; ")), expected);
}

void WindowFunctionsTest::messagesNameTheirSender()
{
    BoundPage receiver(QStringLiteral("<p>receiver</p>"), nullptr, s_siteA);
    BoundPage sender(QStringLiteral("<p>sender</p>"), nullptr, s_siteB);
    {
        EntryScope scope;
        // The receiver needs the sender's window to compare it with the event's source by
        // identity.
        receiver.setGlobal("sender", Window::retrieve(sender.part));
        sender.setGlobal("target", Window::retrieve(receiver.part));
    }
    // Each log entry joins the data, the origin and whether the source is the sender. The listener
    // is a named function because it can be removed later only by passing the same function again.
    receiver.evaluate(QStringLiteral("var log = []; function onMessage(e) { log.push([e.data, e.origin,"
                                     " e.source === sender].join('|')); }"
                                     "addEventListener('message', onMessage, false);"));
    QCOMPARE(sender.evaluate(QStringLiteral("String(target.postMessage('hi', 'http://a.example.org'))")),
        QStringLiteral("undefined"));
    Window* window = Window::retrieveWindow(receiver.part);
    // Posting just queues the message at the receiver. The test delivers it by hand and needs no
    // event loop.
    window->executeDelayedActions();
    // The origin is the sender's, not the target origin that was passed in, and it has no slash at
    // the end.
    QCOMPARE(receiver.evaluate(QStringLiteral("log.join(';')")), QStringLiteral("hi|http://b.example.org|true"));

    // The same listener goes again; another letter case is another event.
    receiver.evaluate(QStringLiteral("removeEventListener('Message', onMessage, false)"));
    // Arrives despite the removal before it, as event names are compared with their letter case.
    // The log therefore grows to 2.
    sender.evaluate(QStringLiteral("target.postMessage('two', '*')"));
    window->executeDelayedActions();
    QCOMPARE(receiver.evaluate(QStringLiteral("log.length")), QStringLiteral("2"));
    // Now name, function and capture flag all match those of the registration, so the listener
    // goes.
    receiver.evaluate(QStringLiteral("removeEventListener('message', onMessage, false)"));
    sender.evaluate(QStringLiteral("target.postMessage('three', '*')"));
    window->executeDelayedActions();
    // The third message finds no listener and the log stays at 2.
    QCOMPARE(receiver.evaluate(QStringLiteral("log.length")), QStringLiteral("2"));
}

// The expected 12 is the code of the DOM's SYNTAX_ERR, raised when the target origin is neither
// "*" nor an absolute URL.
void WindowFunctionsTest::badMessagesAreRefused_data()
{
    QTest::addColumn<QString>("targetOrigin");
    QTest::addColumn<QString>("expected");
    QTest::newRow("relative") << "'/path'"
                              << "12";
    QTest::newRow("not a URL") << "'http://exa mple.org'"
                               << "12";
    QTest::newRow("empty") << "''"
                           << "12";
    QTest::newRow("missing") << "undefined"
                             << "12";
    QTest::newRow("star") << "'*'"
                          << "sent";
    QTest::newRow("absolute") << "'http://a.example.org/'"
                              << "sent";
}

void WindowFunctionsTest::badMessagesAreRefused()
{
    QFETCH(QString, targetOrigin);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<p>x</p>"));
    QCOMPARE(page.evaluate(
                 QStringLiteral("try { postMessage('m', %1); 'sent' } catch (e) { String(e.code) }").arg(targetOrigin)),
        expected);
    // A refused message leaves nothing in the queue. An accepted one is still waiting there, since
    // the script has not handed control to the deferred actions.
    QCOMPARE(Window::retrieveWindow(page.part)->delayedActionCount(), expected == QLatin1String("sent") ? 1 : 0);
}

// A part that never loaded anything can run scripts but has no document, and so no origin to name
// as the sender.
void WindowFunctionsTest::aMessageFromAPageWithoutDocumentIsRefused()
{
    BoundPage receiver(QStringLiteral("<p>receiver</p>"), nullptr, s_siteA);
    OrvelPart empty(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    // These checks establish the case: the script side exists while the document does not. Were a
    // document created along the way, the test would prove nothing.
    QVERIFY(empty.jScript());
    QVERIFY(!empty.xmlDocImpl());
    Sarv::ScriptInterpreter* interpreter = empty.jScript()->interpreter();
    QVERIFY(interpreter);
    // Stays open to the end of the function, as script values are created and read directly from
    // here on.
    EntryScope scope;
    interpreter->globalObject()->put(
        interpreter->globalExec(), Identifier("target"), Window::retrieve(receiver.part), DontEnum);
    // Evaluated on the interpreter itself, with the try block turning the exception into its code.
    const Completion completion = interpreter->evaluate(UString("test.js"), 1,
        UString(QStringLiteral("try { target.postMessage('m', '*'); 'sent' } catch (e) { String(e.code) }")));
    // 18 is the DOM's SECURITY_ERR, not the 12 of a bad target origin: the origin "*" is fine, the
    // sender is not.
    QCOMPARE(completion.value.toString(interpreter->globalExec()).qstring(), QStringLiteral("18"));
    QCOMPARE(Window::retrieveWindow(receiver.part)->delayedActionCount(), 0);
}

void WindowFunctionsTest::computedStyleOfElementsOnly_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // A colour set by name reads back in its computed form, so "blue" becomes rgb(0, 0, 255).
    QTest::newRow("element") << "getComputedStyle(document.getElementById('p'), null).getPropertyValue('color')"
                             << "rgb(0, 0, 255)";
    // This element has no style for the pseudo-element, but the call still answers an object;
    // reading properties from it is what comes back empty.
    QTest::newRow("element with a pseudo-element name")
        << "typeof getComputedStyle(document.getElementById('p'), ':before')"
        << "object";
    QTest::newRow("text node") << "typeof getComputedStyle(document.getElementById('p').firstChild)"
                               << "undefined";
    QTest::newRow("document") << "typeof getComputedStyle(document)"
                              << "undefined";
    QTest::newRow("no argument") << "typeof getComputedStyle()"
                                 << "undefined";
    // Looking like an element is not enough: an object with a nodeType of 1 is still no DOM node.
    QTest::newRow("plain object") << "typeof getComputedStyle({nodeType: 1})"
                                  << "undefined";
}

void WindowFunctionsTest::computedStyleOfElementsOnly()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(QStringLiteral("<p id=p style='color: blue'>text</p>"));
    QCOMPARE(page.evaluate(code), expected);
}

// Each style has its own colour, so the colour tells which one answered. Blue is the element's own
// and comes back when the second argument is null, empty, missing or lacks its colon.
void WindowFunctionsTest::computedStyleOfPseudoElements_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("pseudo");
    QTest::addColumn<QString>("color");
    QTest::newRow("::before") << "p"
                              << "'::before'"
                              << "rgb(255, 0, 0)";
    QTest::newRow(":before") << "p"
                             << "':before'"
                             << "rgb(255, 0, 0)";
    // One colon or two and either letter case lead to the same pseudo-element.
    QTest::newRow("::AFTER") << "p"
                             << "'::AFTER'"
                             << "rgb(0, 128, 0)";
    QTest::newRow(":after") << "p"
                            << "':after'"
                            << "rgb(0, 128, 0)";
    QTest::newRow("::first-line") << "p"
                                  << "'::first-line'"
                                  << "rgb(1, 2, 3)";
    QTest::newRow("null") << "p"
                          << "null"
                          << "rgb(0, 0, 255)";
    QTest::newRow("the empty string") << "p"
                                      << "''"
                                      << "rgb(0, 0, 255)";
    QTest::newRow("missing") << "p"
                             << "undefined"
                             << "rgb(0, 0, 255)";
    QTest::newRow("no colon") << "p"
                              << "'before'"
                              << "rgb(0, 0, 255)";
    // A pseudo-element no element has a style for, and one this element has none for, read empty.
    QTest::newRow("unknown") << "p"
                             << "'::nonsense'"
                             << "";
    QTest::newRow("none for this element") << "q"
                                           << "'::before'"
                                           << "";
}

// The second argument picks the pseudo-element's own style, and the declaration follows later changes.
void WindowFunctionsTest::computedStyleOfPseudoElements()
{
    QFETCH(QString, element);
    QFETCH(QString, pseudo);
    QFETCH(QString, color);
    BoundPage page(QStringLiteral("<style>#p::before { content: 'b'; color: red } #p::after { content: 'a';"
                                  " color: green } #p::first-line { color: rgb(1, 2, 3) }</style>"
                                  "<p id=p style='color: blue'>text</p><p id=q>plain</p>"));
    // The declaration is kept in a global variable because the evaluation further down reads from
    // it again.
    QCOMPARE(page.evaluate(QStringLiteral("var s = getComputedStyle(document.getElementById('%1'), %2);"
                                          "s.getPropertyValue('color')")
                               .arg(element, pseudo)),
        color);
    // The pseudo-element inherits what its rule does not set.
    page.evaluate(QStringLiteral("document.getElementById('p').style.fontSize = '31px'"));
    // Rows with an empty colour have no style that could inherit, so they are left out. For the
    // others 31px was set on the element after the declaration was fetched, so the value must come
    // from the current style.
    if (!color.isEmpty())
        QCOMPARE(page.evaluate(QStringLiteral("s.getPropertyValue('font-size')")), QStringLiteral("31px"));
}

void WindowFunctionsTest::selectionIsNewOnEveryCall()
{
    BoundPage page(QStringLiteral("<p id=p>text</p>"));
    // Two calls give two different objects, so a script cannot rely on comparing them or on
    // properties it stored on one.
    QCOMPARE(page.evaluate(QStringLiteral("[getSelection() !== getSelection(), typeof getSelection().rangeCount]"
                                          ".join()")),
        QStringLiteral("true,number"));
}

void WindowFunctionsTest::methodsOfAnotherSiteAreNotReached()
{
    BoundPage target(QStringLiteral("<p>target</p>"), nullptr, s_siteA);
    BoundPage caller(QStringLiteral("<p>caller</p>"), nullptr, s_siteB);
    {
        EntryScope scope;
        caller.setGlobal("other", Window::retrieve(target.part));
    }
    // Timers and scrolling are the page's own business; Base64 is open to every frame.
    QCOMPARE(caller.evaluate(QStringLiteral("[typeof other.setTimeout, typeof other.btoa].join()")),
        QStringLiteral("undefined,function"));
    // Here the caller borrows its own setTimeout and applies it to the foreign window. Hiding the
    // property is therefore not enough: the method must check the window it is called on.
    QCOMPARE(caller.evaluate(QStringLiteral("var st = window.setTimeout; typeof st.call(other, '1', 10)")),
        QStringLiteral("undefined"));
    // Confirms from the inside that the refused call left no timer in the foreign window.
    QCOMPARE(Window::retrieveWindow(target.part)->timerOwner()->scheduledActions().size(), 0);
    // The same borrowing works for btoa, which answers whatever site the window belongs to.
    QCOMPARE(caller.evaluate(QStringLiteral("window.btoa.call(other, 'ab')")), QStringLiteral("YWI="));
    // An object that is no window at all is an error, where a foreign window just gives undefined.
    QCOMPARE(caller.evaluate(QStringLiteral("try { window.btoa.call({}, 'a') } catch (e) { e instanceof TypeError }")),
        QStringLiteral("true"));
}

// Another window's eval runs the code there: its scope, its declarations and its this; the caller's own
// eval stays its own, and a window of another site does not hand its eval out.
void WindowFunctionsTest::otherWindowEvalRunsThere()
{
    BoundPage target(QStringLiteral("<p>target</p>"), nullptr, s_siteA);
    BoundPage caller(QStringLiteral("<p>caller</p>"), nullptr, s_siteA);
    BoundPage stranger(QStringLiteral("<p>stranger</p>"), nullptr, s_siteB);
    // Both pages declare the same name with different values, so the value shows in whose scope
    // the code ran.
    target.evaluate(QStringLiteral("var where = 'target';"));
    caller.evaluate(QStringLiteral("var where = 'caller';"));
    {
        EntryScope scope;
        caller.setGlobal("other", Window::retrieve(target.part));
        stranger.setGlobal("other", Window::retrieve(target.part));
    }
    // The fourth value covers an argument that is not a string: it is returned as it is, 5, and
    // not evaluated.
    QCOMPARE(caller.evaluate(QStringLiteral("[other.eval('where'), eval('where'), other.eval('this') === other,"
                                            " other.eval(5), typeof other.eval].join()")),
        QStringLiteral("target,caller,true,5,function"));
    // The declarations appear in the other window and not in the caller's. The function keeps the
    // scope it was made in, so it returns "target" even when the caller runs it.
    QCOMPARE(caller.evaluate(QStringLiteral("other.eval('var declared = 1; function made() { return where; }');"
                                            "[typeof declared, typeof other.declared, other.made()].join()")),
        QStringLiteral("undefined,number,target"));
    QCOMPARE(target.evaluate(QStringLiteral("typeof declared")), QStringLiteral("number"));
    // What the code throws reaches the caller.
    QCOMPARE(caller.evaluate(QStringLiteral("try { other.eval('throw new RangeError(\"there\")'); 'ran' }"
                                            " catch (e) { e.name + ' ' + e.message }")),
        QStringLiteral("RangeError there"));
    // The foreign page does hold a reference to the window, but reading eval from it gives
    // undefined, so there is nothing to call.
    QCOMPARE(stranger.evaluate(QStringLiteral("typeof other.eval")), QStringLiteral("undefined"));
}

// The policies are 0 to allow, 1 to ask, 2 to deny and 3 to allow only on a gesture. The outcome
// lists its words in the order in which the test collects them, so a new row must keep that order.
void WindowFunctionsTest::openPolicy_data()
{
    QTest::addColumn<int>("policy");
    QTest::addColumn<bool>("gesture");
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("outcome");
    const int no = int(ZMessageBox::SecondaryAction);
    const int yes = int(ZMessageBox::PrimaryAction);
    const QString page = QStringLiteral("'page.html'");
    QTest::newRow("allow from a timer") << 0 << false << page << no << "opened";
    QTest::newRow("ask, allowed") << 1 << false << page << yes << "asked opened";
    QTest::newRow("ask, refused") << 1 << true << page << no << "asked blocked recorded";
    // A null string makes the call open() with no argument at all.
    QTest::newRow("ask, empty URL refused") << 1 << true << QString() << no << "asked blocked";
    // The answer would allow the window, so "blocked" without "asked" shows that the user was not
    // consulted.
    QTest::newRow("deny by a gesture") << 2 << true << page << yes << "blocked recorded";
    QTest::newRow("deny an empty URL") << 2 << true << "undefined" << yes << "blocked";
    // The target exists already and no new window is needed, so the policy does not stop it.
    QTest::newRow("deny, existing target") << 2 << false << "'page.html', '_self'" << no << "navigated";
    // "opened" means that the host was asked. For a known frame it is asked too, with the frame's
    // name, and the policy lets that through.
    QTest::newRow("deny, existing frame") << 2 << false << "'page.html', 'f'" << no << "opened";
    QTest::newRow("smart by a gesture") << 3 << true << page << no << "opened";
    QTest::newRow("smart from a timer") << 3 << false << page << yes << "blocked recorded";
    QTest::newRow("smart from a timer, existing target") << 3 << false << "'page.html', '_top'" << no << "navigated";
}

void WindowFunctionsTest::openPolicy()
{
    QFETCH(int, policy);
    QFETCH(bool, gesture);
    QFETCH(QString, arguments);
    QFETCH(int, answer);
    QFETCH(QString, outcome);
    BoundPage page(QStringLiteral("<p>x</p>"));
    setPolicies(page.part, QStringLiteral("WindowOpenPolicy=%1").arg(policy));
    OrvelPart frame(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    page.part->addChildFrame(orvel::ChildFrame::KindIFrame, QStringLiteral("f"), &frame);
    WindowHost host(page.part);
    DialogAnswers answers {ZMessageBox::ButtonCode(answer)};
    // A gesture is imitated by pretending that inline handler code is running, its absence by
    // pretending that a timer is. Both flags are cleared after the call.
    page.interpreter()->setEvaluatingInlineCode(gesture);
    page.interpreter()->setRunningTimerAction(!gesture);
    const QString result = page.evaluate(QStringLiteral("String(open(%1))").arg(arguments));
    page.interpreter()->setEvaluatingInlineCode(false);
    page.interpreter()->setRunningTimerAction(false);

    QStringList seen;
    if (!answers.requests.isEmpty())
        seen.append(QStringLiteral("asked"));
    if (!host.windows.empty())
        seen.append(QStringLiteral("opened"));
    // Navigation is scheduled and not carried out while the script runs, so the scheduled URL is
    // the trace to look for.
    if (!page.part->scheduledRedirectionURL().isEmpty())
        seen.append(QStringLiteral("navigated"));
    if (!page.part->internals()->popupIcon.isNull())
        seen.append(QStringLiteral("blocked"));
    const QList<Window::SuppressedWindow>& kept = Window::retrieveWindow(page.part)->suppressedWindows();
    if (!kept.isEmpty())
        seen.append(QStringLiteral("recorded"));
    QCOMPARE(seen.join(' '), outcome);
    // The script gets a window when one was opened or its own was navigated, and undefined in the
    // other cases.
    QCOMPARE(result,
        host.windows.empty() && !seen.contains(QStringLiteral("navigated")) ? QStringLiteral("undefined")
                                                                            : QStringLiteral("[object Window]"));
    // What is kept for later is complete: the URL resolved against the page and "_blank" for the
    // name that was not given.
    if (!kept.isEmpty()) {
        QCOMPARE(kept.size(), 1);
        QCOMPARE(kept.first().url, QUrl(QStringLiteral("http://a.example.org/page.html")));
        QCOMPARE(kept.first().frameName, QStringLiteral("_blank"));
        QCOMPARE(page.part->internals()->blockedPopupCount, 1);
    } else if (seen.contains(QStringLiteral("blocked"))) {
        // An empty request has nothing to open later: the indicator shows, nothing is counted.
        QCOMPARE(page.part->internals()->blockedPopupCount, 0);
    }
    if (seen.contains(QStringLiteral("asked"))) {
        const ZMessageBox::Request& question = answers.requests.first();
        QCOMPARE(question.title, QStringLiteral("a.example.org - Confirmation: JavaScript Popup"));
        QCOMPARE(question.primary.text(), QStringLiteral("Allow"));
        QCOMPARE(question.secondary.text(), QStringLiteral("Do Not Allow"));
        // Without a URL the question is plain text with a line break; with one it is rich text
        // that shows the full address. The arguments are empty in just one of the rows that ask.
        QCOMPARE(question.text,
            arguments.isEmpty() ? QStringLiteral("This site is requesting to open up a new browser window via "
                                                 "JavaScript.\nDo you want to allow this?")
                                : QStringLiteral("<qt>This site is requesting to open<p>http://a.example.org/page.html"
                                                 "</p>in a new browser window via JavaScript.<br />Do you want to "
                                                 "allow this?</qt>"));
    }
}

void WindowFunctionsTest::shownSuppressedWindowsOpen()
{
    BoundPage page(QStringLiteral("<p>x</p>"));
    setPolicies(page.part, QStringLiteral("WindowOpenPolicy=2"));
    WindowHost host(page.part);
    // One request with a name and features, one with neither, so that both forms have to survive
    // being kept.
    page.evaluate(QStringLiteral("open('one.html', 'first', 'width=300'); open('two.html')"));
    QVERIFY(host.windows.empty());
    QCOMPARE(Window::retrieveWindow(page.part)->suppressedWindows().size(), 2);
    QCOMPARE(page.part->internals()->blockedPopupCount, 2);

    // Opens the kept requests in the order in which the script made them, without a second look at
    // the policy, which still says deny.
    page.part->showSuppressedPopups();
    QCOMPARE(int(host.windows.size()), 2);
    QCOMPARE(host.openedUrls,
        (QStringList {
            QStringLiteral("http://a.example.org/one.html"), QStringLiteral("http://a.example.org/two.html")}));
    QCOMPARE(host.frameNames, (QStringList {QStringLiteral("first"), QStringLiteral("_blank")}));
    // The width asked for is 300 and the frame comes on top. How much it adds depends on the
    // platform, hence a lower bound and no exact value.
    QVERIFY(host.windowArguments.first().width() > 300);
    // Once shown, the requests are forgotten, and the count and the indicator go with them.
    QVERIFY(Window::retrieveWindow(page.part)->suppressedWindows().isEmpty());
    QCOMPARE(page.part->internals()->blockedPopupCount, 0);
    QVERIFY(page.part->internals()->popupIcon.isNull());
}

// The test uses a screen of 800 by 600 whose corner is at 10,20 and a frame width of 2. In the
// expected strings -1 marks a value that was not set.
void WindowFunctionsTest::features_data()
{
    QTest::addColumn<QString>("features");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none keeps the defaults") << ""
                                             << "-1,-1,-1,-1 bars 1111 resizable";
    // Naming any feature hides the bars that are not named. The minimum of 100 applies after the
    // frame is added: 50 + 6 is 56 and is raised to 100; the other way round it would be 106.
    QTest::newRow("width 50 is 100, every bar hidden") << "width=50"
                                                       << "-1,-1,100,-1 bars 0000 resizable";
    // For a frame width of 2 each side grows by 6, so 300 by 200 becomes 306 by 206.
    QTest::newRow("width and height add the frame") << "width=300,height=200"
                                                    << "-1,-1,306,206 bars 0000 resizable";
    // The limit holds for the size with its frame, so the result is exactly 800 by 600.
    QTest::newRow("at most the screen") << "width=5000,height=5000"
                                        << "-1,-1,800,600 bars 0000 resizable";
    // The fraction goes first, then the frame is added: 300.9 becomes 300 and then 306.
    QTest::newRow("fractions are cut") << "width=300.9"
                                       << "-1,-1,306,-1 bars 0000 resizable";
    // White space separates features as a comma does, and a flag without a value counts as yes.
    QTest::newRow("bare flags") << "menubar toolbar"
                                << "-1,-1,-1,-1 bars 1100 resizable";
    QTest::newRow("location is the tool bars") << "location=yes,status=1,scrollbars=no"
                                               << "-1,-1,-1,-1 bars 0110 resizable";
    // "true" is not understood as yes, while "YES" is, whatever its letter case.
    QTest::newRow("flags that are not yes") << "menubar=true,statusbar=YES"
                                            << "-1,-1,-1,-1 bars 0010 resizable";
    QTest::newRow("white space and letter case") << "  Width = 300 ,  MENUBAR=Yes  "
                                                 << "-1,-1,306,-1 bars 1000 resizable";
    // Positions count from the screen's corner: 10 + 100 and 20 + 50.
    QTest::newRow("positions") << "left=100,top=50"
                               << "110,70,-1,-1 bars 0000 resizable";
    QTest::newRow("position aliases") << "screenx=5,screeny=6"
                                      << "15,26,-1,-1 bars 0000 resizable";
    // 900 lies beyond a width of 800 and -5 lies before the start, so both fall back to the
    // screen's corner.
    QTest::newRow("positions beyond the screen") << "left=900,top=-5"
                                                 << "10,20,-1,-1 bars 0000 resizable";
    QTest::newRow("resizable and full screen") << "resizable=no,fullscreen=yes"
                                               << "-1,-1,-1,-1 bars 0000 fixed full";
    // Unknown names have no effect of their own, but the list is not empty, so the bars are hidden
    // all the same.
    QTest::newRow("unknown keys") << "dependent=yes,titlebar,chrome=1"
                                  << "-1,-1,-1,-1 bars 0000 resizable";
    // A flag may stand without a value; a size may not and stays unset.
    QTest::newRow("a bare size is no size") << "width"
                                            << "-1,-1,-1,-1 bars 0000 resizable";
    // The word is treated as one more unknown name and not as a missing argument, which would keep
    // the bars.
    QTest::newRow("null") << "null"
                          << "-1,-1,-1,-1 bars 0000 resizable";
}

void WindowFunctionsTest::features()
{
    QFETCH(QString, features);
    QFETCH(QString, expected);
    // A screen that does not start at the origin, with frames two pixels wide.
    QCOMPARE(describe(parseWindowFeatures(features, QRect(10, 20, 800, 600), 2)), expected);
}

void WindowFunctionsTest::openTargets_data()
{
    QTest::addColumn<QString>("arguments");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("_self") << "'next.html', '_self'"
                           << "self navigated http://a.example.org/next.html";
    // A page without a parent is its own parent and its own top, so these names lead back to the
    // window itself. Their letter case does not matter.
    QTest::newRow("_top of a top page") << "'next.html', '_TOP'"
                                        << "self navigated http://a.example.org/next.html";
    QTest::newRow("_parent of a top page") << "'next.html', '_parent'"
                                           << "self navigated http://a.example.org/next.html";
    // This name navigates the window itself as well, but locks the history for that step.
    QTest::newRow("replace") << "'next.html', 'replace'"
                             << "self navigated http://a.example.org/next.html locked";
    // With nothing to load the call still returns the window and schedules no navigation.
    QTest::newRow("_self without a URL") << "'', '_self'"
                                         << "self";
    QTest::newRow("_blank") << "'next.html', '_blank'"
                            << "new window '_blank' text/html open http://a.example.org/next.html";
    QTest::newRow("no name") << "'next.html'"
                             << "new window '_blank' text/html open http://a.example.org/next.html";
    QTest::newRow("existing frame") << "'next.html', 'f'"
                                    << "new window 'f' text/html open http://a.example.org/next.html";
    // The window is made and nothing is loaded into it, so the outcome has no "open" part.
    QTest::newRow("blank without a URL") << "undefined, 'w'"
                                         << "new window 'w' text/html";
}

void WindowFunctionsTest::openTargets()
{
    QFETCH(QString, arguments);
    QFETCH(QString, outcome);
    BoundPage page(QStringLiteral("<p>x</p>"));
    setPolicies(page.part, QStringLiteral("WindowOpenPolicy=0"));
    OrvelPart frame(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    page.part->addChildFrame(orvel::ChildFrame::KindIFrame, QStringLiteral("f"), &frame);
    WindowHost host(page.part);
    // The comparison happens in the script because both values would read "[object Window]" as
    // strings.
    const QString answer
        = page.evaluate(QStringLiteral("var w = open(%1); w === window ? 'self' : String(w)").arg(arguments));
    QStringList seen;
    if (answer == QLatin1String("self"))
        seen.append(answer);
    // No event loop runs between the call and this check, so the navigation is still scheduled and
    // its URL can be read.
    if (!page.part->scheduledRedirectionURL().isEmpty()) {
        seen.append(QStringLiteral("navigated ") + page.part->scheduledRedirectionURL());
        if (page.part->internals()->redirectLocksHistory)
            seen.append(QStringLiteral("locked"));
    }
    if (!host.windows.empty()) {
        QCOMPARE(answer, QStringLiteral("[object Window]"));
        // The host is asked with the name, and opens the page with it cleared for "_blank".
        seen.append(QStringLiteral("new window '%1' %2").arg(host.frameNames.first(), host.mimeTypes.first()));
        // Stays empty when a window was opened without a URL; reading the first entry of an empty
        // list would fail.
        if (!host.openedUrls.isEmpty())
            seen.append(QStringLiteral("open ") + host.openedUrls.first());
    }
    QCOMPARE(seen.join(' '), outcome);
}

void WindowFunctionsTest::openedWindowBelongsToTheOpener()
{
    // The base lies in /dir/ while the page itself does not, so an inherited base URL can be told
    // from the page's own address.
    BoundPage page(QStringLiteral("<base href='http://a.example.org/dir/'><p>x</p>"), nullptr,
        QUrl(QStringLiteral("http://a.example.org/page.html")));
    setPolicies(page.part, QStringLiteral("WindowOpenPolicy=0"));
    WindowHost host(page.part);
    // The whole feature list is wrapped in apostrophes, which must be stripped before the name
    // "menubar" can be recognised.
    QCOMPARE(page.evaluate(QStringLiteral("var w = open('', 'w', \"'menubar=yes'\"); w.opener === window")),
        QStringLiteral("true"));
    QCOMPARE(int(host.windows.size()), 1);
    // The new window's empty page finishes parsing after the script.
    QTRY_VERIFY(host.windows.front()->xmlDocImpl() && !host.windows.front()->xmlDocImpl()->parsing());
    // The body is kept in a global variable for the last check, which has to come after parsing
    // has ended, when the tree is complete.
    QCOMPARE(page.evaluate(QStringLiteral("var body = w.document.documentElement.lastChild; body.nodeName")),
        QStringLiteral("BODY"));
    OrvelPart* opened = host.windows.front().get();
    QCOMPARE(opened->opener(), page.part);
    // This mark is what lets close() skip its question for the window.
    QVERIFY(opened->openedByJS());
    // An empty page has no address of its own to derive an origin from; it takes the opener's, and
    // that gives the opener's script access to its document.
    QVERIFY(opened->xmlDocImpl()->origin()->isSameOrigin(*page.document()->origin()));
    QCOMPARE(opened->xmlDocImpl()->baseURL(), page.document()->baseURL());
    // The apostrophes went; the menu bar is the only bar.
    QCOMPARE(describe(host.windowArguments.first()).section(' ', 1, 2), QStringLiteral("bars 1000"));
    // A page of the opener's site may script the new window.
    QCOMPARE(page.evaluate(QStringLiteral("body.appendChild(w.document.createTextNode('hi')); body.textContent")),
        QStringLiteral("hi"));
}

// Creates the QApplication that the widgets need and runs the slots. The moc file is included
// below because the classes with Q_OBJECT are defined in this source file and not in a header.
QTEST_MAIN(WindowFunctionsTest)
#include "tst_window_functions.moc"
