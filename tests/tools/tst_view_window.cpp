// The view tool's window as a person uses it: clicking links, frames and forms, going back and
// forward, copying and printing with the keys, reading the status bar, resizing the window. The
// pages come from a local HTTP server.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/page_origin.h"
#include "editing/selection.h"
#include "html/html_image_element_impl.h"
#include "part/orvel_find_bar.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/rulo/zrun.h"
#include "platform/rulo/zssl_settings.h"
#include "platform/vessa/part_manager.h"
#include "platform/zcompletion/zhistory_combo_box.h"
#include "platform/zxmlgui/zaction_collection.h"
#include "tests/common/http_fixture.h"
#include "tools/view/view_window.h"
#include "view/orvel_view.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QScrollBar>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

namespace {

// The server answers at once; the limit only stops a load that never ends on a loaded machine.
constexpr int kLoadTimeout = 60000;

// Gives an empty string for a missing part, document or root element, so a test can poll it while
// one page is being replaced by another.
QString textOf(OrvelPart* part)
{
    DOM::DocumentImpl* document = part ? part->xmlDocImpl() : nullptr;
    return document && document->documentElement() ? document->documentElement()->textContent().string() : QString();
}

// The page of the part has the URL and has parsed to its end.
bool shows(OrvelPart* part, const QUrl& url)
{
    // The URL is the part's own, which can be set before the new document is there. Where that
    // difference matters, as in reusedWindowKeepsItsSite(), the document's URL is compared as
    // well.
    return part && part->url() == url && part->xmlDocImpl() && !part->xmlDocImpl()->parsing();
}

// The element's box in the coordinates of the view's contents widget.
QPoint centreOf(OrvelPart* part, const QString& id)
{
    DOM::ElementImpl* element = part->xmlDocImpl()->getElementById(DOM::DOMString(id));
    // An unknown id gives a point outside any view, so showsAt() answers false for it and a test
    // that polls goes on waiting.
    if (!element)
        return QPoint(-1, -1);
    OrvelView* view = part->view();
    // The rectangle is in page coordinates, so the scroll offset is taken off: a centre at y 900
    // in a view scrolled down by 600 is at 300.
    return element->getRect().center() - QPoint(view->contentsX(), view->contentsY());
}

// The element lies inside the part's shown view, laid out.
bool showsAt(OrvelPart* part, const QString& id)
{
    OrvelView* view = part->view();
    // A frame can have its document before the frame set has given it a place. A hidden view, or
    // one under 50 pixels wide, counts as not yet laid out.
    if (!view->isVisible() || view->width() < 50)
        return false;
    // Brings the element's rectangle up to date before it is read; after the load a layout may
    // still be due.
    view->layout();
    return view->rect().contains(centreOf(part, id));
}

// Clicks the middle of the element with the left button. The page is laid out first so that the
// position is the current one. The view must be shown and the element scrolled into sight; for
// frames the caller waits with showsAt() before this.
void click(OrvelPart* part, const QString& id)
{
    part->view()->layout();
    // Naming QScrollArea picks that class's widget(), the contents widget that centreOf() counts
    // from, and not a function of the same name in a derived class.
    QTest::mouseClick(part->view()->QScrollArea::widget(), Qt::LeftButton, Qt::NoModifier, centreOf(part, id));
}

// The child part that shows the named frame.
OrvelPart* frameNamed(OrvelPart* part, const QString& name)
{
    // Null when no such frame exists yet or when the frame holds another kind of part; callers
    // check for it while they poll.
    return qobject_cast<OrvelPart*>(part->findFrame(name));
}

} // namespace

// One server runs for the whole suite, while init() and cleanup() give each test function, and
// each data row, a window of its own. Tests share no window history that way. Windows that a page
// opens are not covered by this: a test that opens one deletes it itself.
class ViewWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void linkOpensInTheWindowAndHistoryGoesBack();
    void formSubmissionReachesTheServer_data();
    void formSubmissionReachesTheServer();
    void linksInsideFrames_data();
    void linksInsideFrames();
    void newWindowLinkOpensAWindow();
    void scriptOpensAWindowOnAClickOnly();
    void scriptClosesItsWindow();
    void hoveredLinkShowsInTheStatusBar();
    void copyAndPrintWithTheirKeys();
    void windowResizesAndThePageReflows();
    void shownWindowGivesThePageTheKeys();
    void findBarKeysMoveToTheNextMatch_data();
    void findBarKeysMoveToTheNextMatch();
    void closedFindBarLeavesNoBand();
    void menuBarNamesEachMenuOnce();
    void errorPageShowsItsIcon();
    void viewSourceShowsThePageText();
    void rightClickOpensTheContextMenu_data();
    void rightClickOpensTheContextMenu();
    void namedTargetReusesItsWindow_data();
    void namedTargetReusesItsWindow();
    void reusedWindowKeepsItsSite();
    void closingTheWindowDuringTheFirstLoadQuits_data();
    void closingTheWindowDuringTheFirstLoadQuits();

private:
    // Declared outside the private slots, so that QtTest does not run it as a test.
    void openAndWait(const QString& path);
    // Its record of requests outlives a single test, so a test that counts them takes the number
    // beforehand, and one that reads the last request clears the list first.
    HttpFixture m_server;
    ViewWindow* m_window = nullptr;
};

void ViewWindowTest::initTestCase()
{
    // The question before a form goes out unencrypted has its own tests; here it is answered
    // for good, as a person may.
    QStandardPaths::setTestModeEnabled(true);
    // QStandardPaths hands out its test locations by now. That has to come before the save below,
    // so that a setting stored through those paths does not land among the person's own.
    ZSSLSettings settings(true);
    settings.setWarnOnUnencrypted(false);
    settings.save();
    // View Source shows the text in a window of the tool, as the program does; anything that would
    // still ask for an application is answered with Cancel.
    ZRun::setHostHandler(&ViewWindow::showPlainText);
    ZRun::setOpenWithTestHook([](const QList<QUrl>&, const QString&) { return QString(); });
    // The routes are added to a running server; no request comes before the first test opens a
    // page.
    QVERIFY(m_server.start());
    // The link stands above the tall paragraph, so it is in sight without scrolling in a view 400
    // pixels high.
    m_server.route(QStringLiteral("/a.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><body><a id=link href='b.html'>to b</a>"
                                           "<p style='height:3000px'>long</p></body></html>");
    });
    m_server.route(QStringLiteral("/b.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><body><p id=b>page b</p></body></html>");
    });
    // One route serves both rows of the form test: the method comes from the query of the page's
    // URL and goes into the markup. The hidden value has a space in it to show how the data is
    // encoded.
    m_server.route(QStringLiteral("/form.html"), [](const HttpFixture::Request& request) {
        const QByteArray method = request.query(QStringLiteral("method")).toLatin1();
        return HttpFixture::Response::html("<html><body><form method=" + method
            + " action='answer'><input id=field name=field><input type=hidden name=extra value='x y'>"
              "<input id=send type=submit value=Send></form></body></html>");
    });
    // Answers with the method it was asked by. The route is found for the GET form too, whose
    // request has the fields after the path.
    m_server.route(QStringLiteral("/answer"), [](const HttpFixture::Request& request) {
        return HttpFixture::Response::html("<html><body><p>answered " + request.method + "</p></body></html>");
    });
    // The frame names are what frameNamed() looks for and what the links of left.html aim at.
    m_server.route(QStringLiteral("/frames.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><frameset cols='50%,50%'><frame name=left src='left.html'>"
                                           "<frame name=right src='b.html'></frameset></html>");
    });
    // Three links to the same page that differ in their target alone, so which frame changes shows
    // how the target was understood.
    m_server.route(QStringLiteral("/left.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><body><a id=targeted href='c.html' target=right>into right</a><br>"
                                           "<a id=plain href='c.html'>here</a><br>"
                                           "<a id=top href='c.html' target=_top>whole window</a></body></html>");
    });
    m_server.route(QStringLiteral("/c.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><body><p>page c</p></body></html>");
    });
    // Both ways of opening a window leave their result in the page for the test to read: the click
    // handler writes to "out", the timer to "timer". The timer runs with no click behind it, which
    // is the case the popup policy decides on.
    m_server.route(QStringLiteral("/script-opener.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html(
            "<html><body><button id=open onclick=\"var w = window.open('b.html', 'child');"
            " document.getElementById('out').textContent = String(w && w.opener === window);\">open</button>"
            "<p id=out>none</p><p id=timer>waiting</p>"
            "<script>setTimeout(function () { var w = window.open('c.html');"
            " document.getElementById('timer').textContent = String(w); }, 0);</script></body></html>");
    });
    m_server.route(QStringLiteral("/closing.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><body><button id=close onclick='window.close()'>close</button>"
                                           "</body></html>");
    });
    m_server.route(QStringLiteral("/opener.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html(
            "<html><body><a id=link href='b.html' target=_blank>new window</a></body></html>");
    });
    // The paragraph is the whole text of the page, so selecting everything must give just these
    // words.
    m_server.route(QStringLiteral("/copy.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><body><p>Copied words</p></body></html>");
    });
    // The id of each paragraph tells which match is selected. The white background and the short
    // text leave the lower part of the view plain white, which closedFindBarLeavesNoBand() reads.
    m_server.route(QStringLiteral("/find.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><body style='margin:0; background:white'>"
                                           "<p id=p1>one word</p><p id=p2>two word</p><p id=p3>three word</p>"
                                           "</body></html>");
    });
    // The address with the other host name is built when the page is asked for, as it needs the
    // server's port. The script sets "opened" without var, which makes it a global of the page, so
    // the handler of the other button can compare its window with it.
    m_server.route(QStringLiteral("/named.html"), [this](const HttpFixture::Request&) {
        const QByteArray elsewhere = "http://localhost:" + QByteArray::number(m_server.port()) + "/b.html";
        return HttpFixture::Response::html(
            "<html><body><a id=first href='b.html' target=w>first</a> <a id=second href='c.html' target=w>second</a>"
            "<button id=open onclick=\"opened = window.open('b.html', 'popup')\">open</button>"
            "<button id=again onclick=\"var w = window.open('c.html', 'popup');"
            " document.getElementById('out').textContent = String(w === opened)\">again</button>"
            "<button id=away onclick=\"window.open('"
            + elsewhere
            + "', 'away')\">away</button>"
              "<button id=peek onclick=\"var w = window.open('', 'away');"
              " document.getElementById('out').textContent = typeof w\">peek</button>"
              "<p id=out>none</p></body></html>");
    });
    m_server.route(QStringLiteral("/dead-link.html"), [](const HttpFixture::Request&) {
        // Port 1 on the loopback has no server: the connection is refused.
        return HttpFixture::Response::html("<html><body><a id=link href='http://127.0.0.1:1/gone.html'>gone</a>"
                                           "</body></html>");
    });
    m_server.route(QStringLiteral("/slow.html"), [](const HttpFixture::Request&) {
        // A page that takes minutes to arrive: a heading at once, then a line a second.
        HttpFixture::Response response;
        response.header("Content-Type", "text/html");
        response.chunks.append("<html><body><h1 id=start>Slow</h1>");
        for (int i = 0; i < 300; ++i)
            response.chunks.append("<p>line " + QByteArray::number(i) + "</p>");
        // 301 chunks a second apart take about 300 seconds, five times kLoadTimeout. The load is
        // sure to be still going when the test closes the window.
        response.chunkDelayMs = 1000;
        return response;
    });
    // With no margin and no width of its own, the box is as wide as the page's layout, so its
    // width can be compared with the change in the window's size.
    m_server.route(QStringLiteral("/wide.html"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><body style='margin:0'><div id=box>box</div></body></html>");
    });
}

// Runs before each test and each data row. The size is that of the page's view, not of the window
// with its bars. The wait at the end matters for the keys: the tests send them to
// QApplication::focusWidget(), which is null while no window of the program is active.
void ViewWindowTest::init()
{
    m_window = new ViewWindow;
    m_window->setViewSize(500, 400);
    m_window->show();
    QApplication::setActiveWindow(m_window);
    QVERIFY(QTest::qWaitForWindowActive(m_window));
}

// Runs after a failed test as well, and after scriptClosesItsWindow(), where the window is closed
// but the object still exists.
void ViewWindowTest::cleanup()
{
    delete m_window;
    m_window = nullptr;
}

// Opens a page of the test server and waits until it has parsed. The part is asked for at each
// poll, and the whole URL has to match, the query included.
void ViewWindowTest::openAndWait(const QString& path)
{
    const QUrl url = m_server.url(path);
    m_window->openUrl(url);
    QTRY_VERIFY_WITH_TIMEOUT(shows(m_window->part(), url), kLoadTimeout);
}

void ViewWindowTest::linkOpensInTheWindowAndHistoryGoesBack()
{
    openAndWait(QStringLiteral("/a.html"));
    OrvelPart* part = m_window->part();
    // The first page is the one entry in the history, so there is nothing to go back to.
    QVERIFY(!m_window->backAction()->isEnabled());

    click(part, QStringLiteral("link"));
    QTRY_VERIFY_WITH_TIMEOUT(shows(part, m_server.url(QStringLiteral("/b.html"))), kLoadTimeout);
    QCOMPARE(m_window->historyLength(), 2);
    QVERIFY(m_window->backAction()->isEnabled());

    // Alt+Left goes back, Alt+Right forward, wherever the keys are typed in the window.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left, Qt::AltModifier);
    // Going back moves the index and drops no entry: with the pages a and b the length stays 2 and
    // the index goes from 1 to 0, which is what lets forward work next.
    QTRY_VERIFY_WITH_TIMEOUT(shows(part, m_server.url(QStringLiteral("/a.html"))), kLoadTimeout);
    QCOMPARE(m_window->historyIndex(), 0);
    QVERIFY(m_window->forwardAction()->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right, Qt::AltModifier);
    QTRY_VERIFY_WITH_TIMEOUT(shows(part, m_server.url(QStringLiteral("/b.html"))), kLoadTimeout);

    // F5 loads the page again from the server.
    const int before = m_server.requestCount(QStringLiteral("/b.html"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F5);
    // The window shows this URL already, so shows() alone would be true before anything happened.
    // The request that reaches the server is the proof of a reload.
    QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(QStringLiteral("/b.html")) > before, kLoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(shows(part, m_server.url(QStringLiteral("/b.html"))), kLoadTimeout);
    // Forward and reload add no entry.
    QCOMPARE(m_window->historyLength(), 2);
}

void ViewWindowTest::formSubmissionReachesTheServer_data()
{
    QTest::addColumn<QString>("method");
    QTest::newRow("get") << QStringLiteral("get");
    QTest::newRow("post") << QStringLiteral("post");
}

// Fills in the form with real clicks and keys, sends it and checks what arrived at the server: the
// fields are in the body for POST and in the request target for GET.
void ViewWindowTest::formSubmissionReachesTheServer()
{
    QFETCH(QString, method);
    openAndWait(QStringLiteral("/form.html?method=") + method);
    OrvelPart* part = m_window->part();
    click(part, QStringLiteral("field"));
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("hi"));
    // Drops the request for the form page itself, so that the one read below belongs to the
    // submission.
    m_server.clearRequests();
    click(part, QStringLiteral("send"));
    // Waits for the text and not for a URL, because the address differs with the method: after GET
    // it carries the fields.
    QTRY_VERIFY_WITH_TIMEOUT(textOf(part).contains(QLatin1String("answered")), kLoadTimeout);

    const HttpFixture::Request request = m_server.lastRequest();
    QCOMPARE(QString::fromLatin1(request.method), method.toUpper());
    if (method == QLatin1String("post")) {
        // The space in "x y" is sent as a plus sign. The submit button has no name, so it adds no
        // field.
        QCOMPARE(request.body, QByteArray("field=hi&extra=x+y"));
        QVERIFY(request.header("Content-Type").startsWith("application/x-www-form-urlencoded"));
    } else {
        QCOMPARE(request.target, QByteArray("/answer?field=hi&extra=x+y"));
    }
    QCOMPARE(m_window->historyLength(), 2);
}

// An empty name in the second column stands for the whole window; the test then checks the outer
// part in place of a frame.
void ViewWindowTest::linksInsideFrames_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("changedFrame");
    QTest::newRow("target names the other frame") << QStringLiteral("targeted") << QStringLiteral("right");
    QTest::newRow("no target: the frame itself") << QStringLiteral("plain") << QStringLiteral("left");
    QTest::newRow("_top: the whole window") << QStringLiteral("top") << QString();
}

// Clicks a link in the left frame and checks which part went to c.html. The right frame has to
// show b.html first, so that c.html there can only come from the click.
void ViewWindowTest::linksInsideFrames()
{
    QFETCH(QString, link);
    QFETCH(QString, changedFrame);
    openAndWait(QStringLiteral("/frames.html"));
    OrvelPart* part = m_window->part();
    QTRY_VERIFY_WITH_TIMEOUT(frameNamed(part, QStringLiteral("left"))
            && shows(frameNamed(part, QStringLiteral("left")), m_server.url(QStringLiteral("/left.html"))),
        kLoadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(frameNamed(part, QStringLiteral("right"))
            && shows(frameNamed(part, QStringLiteral("right")), m_server.url(QStringLiteral("/b.html"))),
        kLoadTimeout);

    // The frame set lays its frames out once they have loaded; the link is clicked where it
    // then is.
    OrvelPart* left = frameNamed(part, QStringLiteral("left"));
    // Parsed is not yet placed: a click sent before the frame has its size would miss the link.
    QTRY_VERIFY_WITH_TIMEOUT(showsAt(left, link), kLoadTimeout);
    click(left, link);
    const QUrl c = m_server.url(QStringLiteral("/c.html"));
    // With _top the page replaces the frame set, so the outer part takes the URL and the window's
    // history grows to two entries. There is no frame left to look at after that.
    if (changedFrame.isEmpty()) {
        QTRY_VERIFY_WITH_TIMEOUT(shows(part, c), kLoadTimeout);
        QCOMPARE(m_window->historyLength(), 2);
        return;
    }
    // The frame is looked up again at each poll, so the check holds no pointer to a part that the
    // navigation might replace.
    QTRY_VERIFY_WITH_TIMEOUT(shows(frameNamed(part, changedFrame), c), kLoadTimeout);
    // A page loaded into one frame leaves the address of the frame set as it was.
    QCOMPARE(part->url(), m_server.url(QStringLiteral("/frames.html")));
}

void ViewWindowTest::newWindowLinkOpensAWindow()
{
    openAndWait(QStringLiteral("/opener.html"));
    // The spy has to be there before the click, or it could miss the signal.
    QSignalSpy opened(m_window, &ViewWindow::windowOpened);
    click(m_window->part(), QStringLiteral("link"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kLoadTimeout);
    // The signal carries the new window as its first argument.
    auto* window = opened.at(0).at(0).value<ViewWindow*>();
    QVERIFY(window && window != m_window);
    QTRY_VERIFY_WITH_TIMEOUT(shows(window->part(), m_server.url(QStringLiteral("/b.html"))), kLoadTimeout);
    QVERIFY(window->isVisible());
    // The first window keeps its page.
    QCOMPARE(m_window->part()->url(), m_server.url(QStringLiteral("/opener.html")));
    // The new window is the test's to delete; cleanup() deletes m_window alone.
    delete window;
}

void ViewWindowTest::scriptOpensAWindowOnAClickOnly()
{
    // Set up before the page opens, because the script's timer can fire while openAndWait() is
    // still waiting.
    QSignalSpy opened(m_window, &ViewWindow::windowOpened);
    openAndWait(QStringLiteral("/script-opener.html"));
    OrvelPart* part = m_window->part();
    DOM::DocumentImpl* document = part->xmlDocImpl();
    // Under the default policy a timer's window is kept back, and the status bar says so.
    QTRY_COMPARE_WITH_TIMEOUT(document->getElementById(DOM::DOMString("timer"))->textContent().string(),
        QStringLiteral("undefined"), kLoadTimeout);
    // The text has changed from "waiting", so the timer has run by now. Checked any earlier, a
    // count of 0 would prove nothing.
    QCOMPARE(opened.count(), 0);
    QVERIFY(!part->internals()->popupIcon.isNull());

    click(part, QStringLiteral("open"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kLoadTimeout);
    auto* window = opened.at(0).at(0).value<ViewWindow*>();
    QVERIFY(window && window != m_window);
    // The text was "none" before; "true" means that the script got a window object back and that
    // its opener is this page. The document pointer is still good, as the first window has not
    // left its page.
    QCOMPARE(document->getElementById(DOM::DOMString("out"))->textContent().string(), QStringLiteral("true"));
    QTRY_VERIFY_WITH_TIMEOUT(shows(window->part(), m_server.url(QStringLiteral("/b.html"))), kLoadTimeout);
    QVERIFY(window->isVisible());
    // The same tie seen from the engine's side: the new part knows the part that opened it, that a
    // script did so, and the name it was given.
    QCOMPARE(window->part()->opener(), part);
    QVERIFY(window->part()->openedByJS());
    QCOMPARE(window->part()->objectName(), QStringLiteral("child"));
    delete window;
}

void ViewWindowTest::scriptClosesItsWindow()
{
    openAndWait(QStringLiteral("/closing.html"));
    QVERIFY(m_window->isVisible());
    // One page in the history: nothing to ask before the window goes.
    click(m_window->part(), QStringLiteral("close"));
    // The window loses its part while the ViewWindow object lives on. The test asks it for its
    // visibility next, and cleanup() deletes it.
    QTRY_VERIFY_WITH_TIMEOUT(!m_window->part(), kLoadTimeout);
    QTRY_VERIFY(!m_window->isVisible());
}

void ViewWindowTest::hoveredLinkShowsInTheStatusBar()
{
    openAndWait(QStringLiteral("/a.html"));
    OrvelPart* part = m_window->part();
    part->view()->layout();
    // The mouse is moved without a click, so the page stays and the text comes from hovering
    // alone.
    QTest::mouseMove(part->view()->QScrollArea::widget(), centreOf(part, QStringLiteral("link")));
    QTRY_VERIFY(m_window->statusText().contains(QLatin1String("b.html")));
    // The message is to be shown as plain text: a "<" would mean that markup had reached the
    // status bar.
    QVERIFY2(!m_window->statusText().contains(QLatin1Char('<')), qPrintable(m_window->statusText()));
}

void ViewWindowTest::copyAndPrintWithTheirKeys()
{
    openAndWait(QStringLiteral("/copy.html"));
    OrvelPart* part = m_window->part();
    // A known text goes in first, so the comparison below can't pass on words left in the
    // clipboard.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    part->selectAll();
    // The copy action follows the selection, and its shortcut does nothing while it is disabled,
    // so the key has to wait for it.
    QTRY_VERIFY(m_window->copyAction()->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    // Trimmed, because the selected text of a paragraph may end in line breaks.
    QCOMPARE(QApplication::clipboard()->text().trimmed(), QStringLiteral("Copied words"));

    // Ctrl+P asks how to print; the dialog is answered with Cancel.
    bool asked = false;
    // The timer is set before the key is sent: a modal dialog runs its own event loop inside the
    // key's handling, and the code after keyClick() would wait for somebody to close it. The timer
    // fires in that loop and does so.
    QTimer::singleShot(0, this, [&asked] {
        auto* dialog = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget());
        asked = dialog != nullptr;
        if (dialog)
            dialog->reject();
    });
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_P, Qt::ControlModifier);
    QTRY_VERIFY(asked);
}

void ViewWindowTest::windowResizesAndThePageReflows()
{
    openAndWait(QStringLiteral("/wide.html"));
    OrvelPart* part = m_window->part();
    // The page's widget has just the size that init() asked for; the sums below start from it.
    QCOMPARE(part->widget()->size(), QSize(500, 400));
    DOM::ElementImpl* box = part->xmlDocImpl()->getElementById(DOM::DOMString("box"));
    part->view()->layout();
    const int narrow = box->getRect().width();

    // The window grows and shrinks; the page's view follows and the page is laid out anew.
    m_window->resize(m_window->size() + QSize(200, 100));
    // 500x400 plus 200x100 gives 700x500. The box should then be 200 pixels wider, and the check
    // asks for 190, which leaves ten for rounding or a scroll bar.
    QTRY_COMPARE(part->widget()->size(), QSize(700, 500));
    QTRY_VERIFY(box->getRect().width() >= narrow + 190);
    // Taking 300x200 off 700x500 gives 400x300, which is 100 narrower than at the start, again
    // checked with ten pixels to spare. The test calls no layout() after either resize, so the new
    // widths have to come from the view itself.
    m_window->resize(m_window->size() - QSize(300, 200));
    QTRY_COMPARE(part->widget()->size(), QSize(400, 300));
    QTRY_VERIFY(box->getRect().width() <= narrow - 90);
}

// No page is opened here: it is enough that init() showed the window. The focus may be on the
// part's widget or on something inside it; both count.
void ViewWindowTest::shownWindowGivesThePageTheKeys()
{
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QVERIFY(focus == m_window->part()->widget() || m_window->part()->widget()->isAncestorOf(focus));
}

void ViewWindowTest::findBarKeysMoveToTheNextMatch_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("enter") << int(Qt::Key_Return);
    QTest::newRow("keypad enter") << int(Qt::Key_Enter);
    QTest::newRow("f3") << int(Qt::Key_F3);
}

void ViewWindowTest::findBarKeysMoveToTheNextMatch()
{
    QFETCH(int, key);
    openAndWait(QStringLiteral("/find.html"));
    OrvelPart* part = m_window->part();
    // Gives the id of the element in which the selection starts, or an empty string when nothing
    // is selected. A match begins in a text node, so its parent is the paragraph that has the id.
    const auto matchIn = [part] {
        const DOM::NodeImpl* node = part->hasSelection() ? part->caret().start().node() : nullptr;
        const DOM::NodeImpl* element = node && node->isTextNode() ? node->parentNode() : node;
        return element ? static_cast<const DOM::ElementImpl*>(element)->getAttribute(DOM::DOMString("id")).string()
                       : QString();
    };
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    auto* bar = part->widget()->findChild<OrvelFindBar*>();
    QVERIFY(bar);
    // The letters below go to whichever widget has the focus, so it must have reached the search
    // field first.
    QTRY_VERIFY(bar->isVisible() && bar->m_find->lineEdit()->hasFocus());
    // Typing searches as it goes: the first match.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("word"));
    QTRY_COMPARE(matchIn(), QStringLiteral("p1"));

    // The key in the search field goes on to the next match, and the next, as the button does.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    // Compared without waiting, unlike the first match: the step to the next one has to be done
    // when the key has been handled.
    QCOMPARE(matchIn(), QStringLiteral("p2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
    QCOMPARE(matchIn(), QStringLiteral("p3"));
    // The focus stays in the field; if it moved to the page, the next press of the key would no
    // longer go to the search.
    QVERIFY(bar->m_find->lineEdit()->hasFocus());
}

void ViewWindowTest::closedFindBarLeavesNoBand()
{
    openAndWait(QStringLiteral("/find.html"));
    OrvelPart* part = m_window->part();
    OrvelView* view = part->view();
    // The size without the bar, which has to come back exactly once the bar is closed.
    const QSize before = view->size();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    auto* bar = part->widget()->findChild<OrvelFindBar*>();
    QVERIFY(bar);
    QTRY_VERIFY(bar->isVisible());
    // The bar takes its height from the page's view and does not lie over it.
    QTRY_VERIFY(view->height() < before.height());

    // Closed with its button, the bar gives its room back to the page, which paints all of it.
    auto* close = bar->findChild<QToolButton*>();
    // The first tool button found in the bar is taken for the close button, so putting another one
    // before it would change what this test clicks.
    QVERIFY(close);
    QTest::mouseClick(close, Qt::LeftButton);
    QTRY_COMPARE(view->size(), before);
    // Lets the events of the new size be handled before the view is painted into the image.
    QCoreApplication::processEvents();
    const QImage shown = view->grab().toImage();
    const int scrollBar = view->verticalScrollBar()->isVisible() ? view->verticalScrollBar()->width() : 0;
    // Two points where the bar was, near the bottom edge: in a view 400 pixels high they are at y
    // 360 and 397. The page is white there, so another colour is a band that was not painted over.
    for (int y : {before.height() - 40, before.height() - 3})
        QCOMPARE(shown.pixelColor(before.width() / 2 - scrollBar, y), QColor(Qt::white));
}

void ViewWindowTest::menuBarNamesEachMenuOnce()
{
    openAndWait(QStringLiteral("/a.html"));
    QMenuBar* bar = m_window->menuBar();
    QStringList titles;
    const QList<QAction*> menus = bar->actions();
    for (QAction* menu : menus) {
        // Hidden entries are left out, as a person sees no title for them.
        if (menu->isVisible())
            titles << menu->text();
    }
    // Taking out the duplicates keeps the order of those left, so the lists are equal just when no
    // title came twice: File, Edit, File would become File, Edit and differ.
    QStringList once = titles;
    once.removeDuplicates();
    QCOMPARE(titles, once);
    QVERIFY2(titles.contains(QStringLiteral("&File")) && titles.contains(QStringLiteral("&Edit"))
            && titles.contains(QStringLiteral("&Go")),
        qPrintable(titles.join(QLatin1Char(' '))));

    // Opened with a click, File holds the page's commands and the window's, Quit last.
    const auto open = [bar, &menus](const QString& title) -> QMenu* {
        // Clicks the title where the menu bar draws it and returns its menu, or null when no title
        // matches. The "&" of the shortcut letter is part of the text compared.
        for (QAction* menu : menus) {
            if (menu->text() == title) {
                QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu).center());
                return menu->menu();
            }
        }
        return nullptr;
    };
    QMenu* file = open(QStringLiteral("&File"));
    QVERIFY(file);
    QTRY_VERIFY(file->isVisible());
    const QList<QAction*> entries = file->actions();
    // Entries are compared as QAction pointers, so the menu must hold the part's and the window's
    // own actions and not others with the same text.
    QVERIFY(entries.contains(m_window->part()->actionCollection()->action(QStringLiteral("saveDocument"))));
    QVERIFY(entries.contains(m_window->printAction()));
    QCOMPARE(entries.last(), m_window->quitAction());
    QTest::keyClick(file, Qt::Key_Escape);
    // File has to be gone before Edit is clicked, since an open popup takes the mouse for itself.
    QTRY_VERIFY(!file->isVisible());
    QMenu* edit = open(QStringLiteral("&Edit"));
    QVERIFY(edit);
    QTRY_VERIFY(edit->isVisible());
    QVERIFY(edit->actions().contains(m_window->copyAction()));
    QVERIFY(edit->actions().contains(m_window->part()->actionCollection()->action(QStringLiteral("selectAll"))));
    QTest::keyClick(edit, Qt::Key_Escape);
}

// Follows the menu with real clicks to a second window and checks that it holds the source. Tags
// are missing from the text of a page shown as a page, so finding the "<p>" in it proves that the
// markup was not interpreted.
void ViewWindowTest::viewSourceShowsThePageText()
{
    openAndWait(QStringLiteral("/copy.html"));
    QSignalSpy opened(m_window, &ViewWindow::windowOpened);
    // View, then View Document Source, with the mouse.
    QMenuBar* bar = m_window->menuBar();
    QMenu* view = nullptr;
    for (QAction* menu : bar->actions()) {
        if (menu->text() == QLatin1String("&View")) {
            QTest::mouseClick(bar, Qt::LeftButton, Qt::NoModifier, bar->actionGeometry(menu).center());
            view = menu->menu();
        }
    }
    QVERIFY(view);
    QTRY_VERIFY(view->isVisible());
    QAction* source = m_window->part()->actionCollection()->action(QStringLiteral("viewDocumentSource"));
    QVERIFY(view->actions().contains(source));
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, view->actionGeometry(source).center());
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kLoadTimeout);
    // A guarded pointer: it turns null if the window goes by itself, and deleting null does no
    // harm.
    QPointer<ViewWindow> window = opened.at(0).at(0).value<ViewWindow*>();
    QVERIFY(window && window->isVisible());
    // The markup itself, as text, not the page it makes.
    QTRY_VERIFY_WITH_TIMEOUT(textOf(window->part()).contains(QLatin1String("<p>Copied words</p>")), kLoadTimeout);
    QVERIFY(window->windowTitle().contains(QLatin1String("copy.html")));
    delete window;
}

void ViewWindowTest::errorPageShowsItsIcon()
{
    openAndWait(QStringLiteral("/dead-link.html"));
    OrvelPart* part = m_window->part();
    click(part, QStringLiteral("link"));
    // Waits for the wording of the error page, since a refused connection brings no page of the
    // server to wait for.
    QTRY_VERIFY_WITH_TIMEOUT(textOf(part).contains(QLatin1String("could not be completed")), kLoadTimeout);
    DOM::HTMLImageElementImpl* icon = nullptr;
    // Walks the document in tree order and stops at the first image. The tag name is put in lower
    // case before the comparison, and the cast to an image element comes after it has matched.
    for (DOM::NodeImpl* node = part->xmlDocImpl(); node && !icon; node = node->traverseNextNode()) {
        if (node->isElementNode() && static_cast<DOM::ElementImpl*>(node)->tagName().string().toLower() == "img")
            icon = static_cast<DOM::HTMLImageElementImpl*>(node);
    }
    QVERIFY(icon);
    // The warning icon is there on any machine, with or without an icon theme.
    QTRY_VERIFY_WITH_TIMEOUT(icon->complete(), kLoadTimeout);
    QVERIFY(!icon->currentImage().isNull());
}

void ViewWindowTest::rightClickOpensTheContextMenu_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("id");
    // Texts that the menu must hold; it may hold more. The one in the last column is clicked. They
    // have to match in full, with the "&" of the shortcut letter.
    QTest::addColumn<QStringList>("offered");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("on a link") << QStringLiteral("/a.html") << QStringLiteral("link")
                               << QStringList {QStringLiteral("Open Link in New &Window"),
                                      QStringLiteral("&Save Link As..."), QStringLiteral("&Copy Link Address")}
                               << QStringLiteral("&Copy Link Address");
    QTest::newRow("on the page") << QStringLiteral("/find.html") << QStringLiteral("p2")
                                 << QStringList {QStringLiteral("&Back"), QStringLiteral("&Reload"),
                                        QStringLiteral("View Do&cument Source")}
                                 << QStringLiteral("&Reload");
}

// Opens the menu on an element, notes its entries and picks one with the mouse, then checks what
// that entry did. Both the clipboard text and the number of requests are set down beforehand, so
// that the change can be told.
void ViewWindowTest::rightClickOpensTheContextMenu()
{
    QFETCH(QString, path);
    QFETCH(QString, id);
    QFETCH(QStringList, offered);
    QFETCH(QString, chosen);
    openAndWait(path);
    OrvelPart* part = m_window->part();
    QApplication::clipboard()->setText(QStringLiteral("before"));
    const int requests = m_server.requestCount(path);

    // The menu runs while the click is handled; it is read and answered from inside.
    QStringList shown;
    bool picked = false;
    // Set before the right click, because that call does not return while the menu is open. The
    // timer fires in the menu's own event loop and works on the test's local variables by
    // reference.
    QTimer::singleShot(0, this, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator())
                shown << action->text();
            // A disabled entry would take the click and do nothing, so it does not count as picked
            // and the test fails with the list of entries.
            if (action->text() == chosen && action->isEnabled()) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
                picked = true;
            }
        }
        // When the entry is missing, the menu must still be closed, or the mouse click below would
        // not come back.
        if (!picked)
            menu->close();
    });
    part->view()->layout();
    QTest::mouseClick(part->view()->QScrollArea::widget(), Qt::RightButton, Qt::NoModifier, centreOf(part, id));
    QTRY_VERIFY2(picked, qPrintable(shown.join(QLatin1String(", "))));
    for (const QString& text : qAsConst(offered))
        QVERIFY2(shown.contains(text), qPrintable(text + QLatin1String(" not in: ") + shown.join(QLatin1String(", "))));

    // Copying shows in the clipboard, as the full address and not the relative one in the markup.
    // Reloading the same URL changes nothing in the window, so it shows in the server's count.
    if (chosen == QLatin1String("&Copy Link Address"))
        QTRY_COMPARE(QApplication::clipboard()->text(), m_server.url(QStringLiteral("/b.html")).toString());
    else
        QTRY_VERIFY_WITH_TIMEOUT(m_server.requestCount(path) > requests, kLoadTimeout);
}

void ViewWindowTest::namedTargetReusesItsWindow_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("name");
    // Both rows go through the same steps: the first click shows b.html in a new window, the
    // second c.html in that same one.
    QTest::newRow("links with one target")
        << QStringLiteral("first") << QStringLiteral("second") << QStringLiteral("w");
    QTest::newRow("window.open with one name")
        << QStringLiteral("open") << QStringLiteral("again") << QStringLiteral("popup");
}

void ViewWindowTest::namedTargetReusesItsWindow()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, name);
    openAndWait(QStringLiteral("/named.html"));
    OrvelPart* part = m_window->part();
    QSignalSpy opened(m_window, &ViewWindow::windowOpened);
    click(part, first);
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kLoadTimeout);
    // Guarded, because the window could be closed while the second page is awaited; the poll below
    // tests it before use.
    QPointer<ViewWindow> window = opened.at(0).at(0).value<ViewWindow*>();
    QTRY_VERIFY_WITH_TIMEOUT(shows(window->part(), m_server.url(QStringLiteral("/b.html"))), kLoadTimeout);
    QCOMPARE(window->part()->objectName(), name);

    // The second request for the name loads into that window; no other one opens.
    QApplication::setActiveWindow(m_window);
    // The new window may have become the active one, so the first is made active again before this
    // click.
    click(part, second);
    QTRY_VERIFY_WITH_TIMEOUT(window && shows(window->part(), m_server.url(QStringLiteral("/c.html"))), kLoadTimeout);
    // Still one signal, and two entries in that window's history: c.html followed b.html there and
    // did not replace the page with the links.
    QCOMPARE(opened.count(), 1);
    QCOMPARE(window->historyLength(), 2);
    QCOMPARE(m_window->part()->url(), m_server.url(QStringLiteral("/named.html")));
    // A link leaves no script value to compare, so the check on the window object belongs to the
    // window.open() row alone.
    if (name == QLatin1String("popup")) {
        // The script gets the window it had.
        QCOMPARE(
            part->xmlDocImpl()->getElementById(DOM::DOMString("out"))->textContent().string(), QStringLiteral("true"));
    }
    delete window;
}

void ViewWindowTest::reusedWindowKeepsItsSite()
{
    // A window named by this page shows a page of another site. The page gets that window back by
    // its name; the other site's document stays of its own site.
    openAndWait(QStringLiteral("/named.html"));
    OrvelPart* part = m_window->part();
    QSignalSpy opened(m_window, &ViewWindow::windowOpened);
    click(part, QStringLiteral("away"));
    QTRY_COMPARE_WITH_TIMEOUT(opened.count(), 1, kLoadTimeout);
    QPointer<ViewWindow> window = opened.at(0).at(0).value<ViewWindow*>();
    // The same server and port under another host name, which is enough to make it another site
    // with an origin of its own.
    QUrl elsewhere = m_server.url(QStringLiteral("/b.html"));
    elsewhere.setHost(QStringLiteral("localhost"));
    // The part names its URL at once; the page is there once its own document has parsed.
    QTRY_VERIFY_WITH_TIMEOUT(
        shows(window->part(), elsewhere) && window->part()->xmlDocImpl()->url() == elsewhere, kLoadTimeout);
    QCOMPARE(window->part()->xmlDocImpl()->origin()->host(), QStringLiteral("localhost"));

    QApplication::setActiveWindow(m_window);
    click(part, QStringLiteral("peek"));
    DOM::ElementImpl* out = part->xmlDocImpl()->getElementById(DOM::DOMString("out"));
    // The text was "none", so "object" shows that the click got a window back by its name.
    QTRY_COMPARE_WITH_TIMEOUT(out->textContent().string(), QStringLiteral("object"), kLoadTimeout);
    QCOMPARE(opened.count(), 1);
    // Being found by name must not move the window or change its origin: it still shows the page
    // under localhost.
    QVERIFY(shows(window->part(), elsewhere));
    QCOMPARE(window->part()->xmlDocImpl()->origin()->host(), QStringLiteral("localhost"));
    delete window;
}

void ViewWindowTest::closingTheWindowDuringTheFirstLoadQuits_data()
{
    QTest::addColumn<bool>("withQuitKey");
    QTest::newRow("window manager's close") << false;
    QTest::newRow("ctrl+q") << true;
}

// Runs the application's own event loop and closes the window from inside it. The loop has to end
// with status 0 by itself, although the page is still arriving.
void ViewWindowTest::closingTheWindowDuringTheFirstLoadQuits()
{
    QFETCH(bool, withQuitKey);
    // The program as a person starts it: the first page opens and the application's loop runs.
    // The window is closed once the page has begun to arrive, long before it ends.
    OrvelPart* part = m_window->part();
    // The signal comes from inside the loading code. The timer of zero length puts the closing off
    // until control is back in the event loop, so the window is not closed under the code that is
    // still creating the document.
    connect(part, &OrvelPart::docCreated, m_window, [this, withQuitKey] {
        QTimer::singleShot(0, m_window, [this, withQuitKey] {
            if (withQuitKey)
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Q, Qt::ControlModifier);
            else
                m_window->close();
        });
    });
    QSignalSpy quitting(qApp, &QCoreApplication::aboutToQuit);
    m_window->openFirstPage(m_server.url(QStringLiteral("/slow.html")), kLoadTimeout);
    // Only a hang ends here: the page takes five minutes to arrive.
    constexpr int kHung = 99;
    // The guard ends the loop after 180 seconds, well before the page is complete at about 300.
    // The status is then 99 and the next check fails, where otherwise the test would hang.
    QTimer hang;
    hang.setSingleShot(true);
    connect(&hang, &QTimer::timeout, qApp, [] { QCoreApplication::exit(kHung); });
    hang.start(3 * kLoadTimeout);
    const int status = QApplication::exec();
    QCOMPARE(status, 0);
    // The quit is announced once, so closing the window and ending the load do not each start one.
    QCOMPARE(quitting.count(), 1);
    QVERIFY(!m_window->isVisible());
    // The document is there and unfinished, which shows that the window was closed during the load
    // and not after it.
    QVERIFY(part->xmlDocImpl() && part->xmlDocImpl()->parsing());
}

// The windows live in this process, so it needs a full QApplication.
QTEST_MAIN(ViewWindowTest)
#include "tst_view_window.moc"
