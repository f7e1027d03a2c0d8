// The component's script entry points with a recording script environment: which part's
// environment runs a script, the cross-frame rule, script errors reaching the dialog of the
// top-level part, and the form submission that waits for scripts and parsing to end.

#include "core/document_impl.h"
#include "dom-api/dom_node.h"
#include "parser/html_tokenizer.h"
#include "part/child_frame.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/zwidgetsaddons/zurl_label.h"
#include "settings/orvel_settings.h"
#include "view/sarv_error_dlg.h"

#include <QApplication>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QTextBrowser>

namespace {

// Runs scripts in parts whose environment is a ProxyDouble, which records the code, file names and
// line numbers handed to it and plays back a preset result, error or callback. The way in is
// proxyOf: it asks the part for its environment, gives null if there is none, and otherwise looks
// through all doubles for the one whose frame record holds this part. A test primes that double,
// runs a script through the part and then reads the double's records, the error dialog or the
// requests RecordingPart has kept. Scripting has to be switched on before proxyOf is called, or it
// returns null.
ProxyDouble* proxyOf(OrvelPart* part)
{
    if (!part->jScript())
        return nullptr;
    for (ProxyDouble* proxy : ProxyDouble::all()) {
        if (proxy->frame && proxy->frame->childPart == part)
            return proxy;
    }
    return nullptr;
}

QString errorsShown(OrvelPart* part)
{
    OrvelPart* top = part;
    // Climbs to the part without a parent, because errors from any depth are shown there. The
    // caller may pass any part of the page and reads the same dialog.
    while (OrvelPart* up = top->parentPart())
        top = up;
    SarvErrorDlg* dialog = top->internals()->scriptErrorDialog;
    // No dialog means that no error has been reported, which the caller sees as an empty text.
    return dialog ? dialog->_errorText->toPlainText() : QString();
}

// A page of three parts: the top-level one, a frame of its origin and a frame of another.
struct ThreeParts {
    ThreeParts()
    {
        // Scripting is switched on in all three parts, each by its own call, so that proxyOf finds
        // a double for each and the tests may use its result without a null check.
        top.setJScriptEnabled(true);
        loadPage(&top, QStringLiteral("http://a.example/"));
        same = addFrame(&top, QStringLiteral("same"), QStringLiteral("http://a.example/frame"));
        foreign = addFrame(&top, QStringLiteral("foreign"), QStringLiteral("http://b.example/frame"));
        same->setJScriptEnabled(true);
        foreign->setJScriptEnabled(true);
    }
    // Any name other than top and same gives the foreign frame, so a misspelt name in a table does
    // not fail by itself.
    OrvelPart* byName(const QString& name)
    {
        if (name == QLatin1String("top"))
            return &top;
        return name == QLatin1String("same") ? static_cast<OrvelPart*>(same) : foreign;
    }
    RecordingPart top;
    RecordingPart* same = nullptr;
    RecordingPart* foreign = nullptr;
};

} // namespace

class PartScriptingTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void childWithoutRecordHasNoEnvironment();
    void environmentFollowsTheSwitches();
    void crossFrameExecuteScript_data();
    void crossFrameExecuteScript();
    void checkFrameAccess_data();
    void checkFrameAccess();
    void errorsGatherInTopLevelDialog();
    void errorsOfScriptElementsNameTheFile();
    void noIndicatorWhenAncestorReportsNothing();
    void removingTheIndicator();
    void locationChangeStopsParsing();
    void submissionWaitsForOutermostScript();

private:
    // As a member it lives as long as the test object, from before the first test until after the
    // last, so the tests can find doubles through proxyOf without any setup of their own.
    ProxyFactoryScope m_proxies;
};

void PartScriptingTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void PartScriptingTest::childWithoutRecordHasNoEnvironment()
{
    RecordingPart top;
    top.setJScriptEnabled(true);
    // A part with a parent that has not listed it yet: there is a parentPart but no ChildFrame to
    // keep an environment in. Scripting then reads as off although the switch was just set, and a
    // script gives an invalid result.
    auto* stray = new RecordingPart(&top);
    stray->setJScriptEnabled(true);
    QCOMPARE(stray->jScript(), nullptr);
    QVERIFY(!stray->executeScript(QStringLiteral("1")).isValid());
    QVERIFY(!stray->jScriptEnabled());

    // Once the parent lists it, the child's environment lives in the parent's record.
    orvel::ChildFrame* record = top.addChildFrame(orvel::ChildFrame::KindIFrame, QStringLiteral("f"), stray);
    ProxyDouble* proxy = proxyOf(stray);
    QVERIFY(proxy);
    QCOMPARE(proxy->frame, record);
    // The environment belongs to the parent's record, not to the child part, so it exists only as
    // long as the record does.
    QCOMPARE(record->scriptProxy.get(), proxy);
}

void PartScriptingTest::environmentFollowsTheSwitches()
{
    RecordingPart part;
    part.setJScriptEnabled(false);
    QCOMPARE(part.jScript(), nullptr);
    part.setJScriptEnabled(true);
    ProxyDouble* proxy = proxyOf(&part);
    QVERIFY(proxy);
    // The double computes nothing; it answers 42 whatever code it gets, so the check shows that
    // the result is passed through.
    proxy->result = 42;
    QCOMPARE(part.executeScript(QStringLiteral("6*7")), QVariant(42));
    QCOMPARE(proxy->fileNames, QStringList {QString()});
    QVERIFY(proxy->fileNames.first().isNull());
    QCOMPARE(proxy->lines, QList<int> {1});
    // Switching off clears the environment once and keeps later scripts from it: the number of
    // recorded codes stays at 1.
    part.setJScriptEnabled(false);
    QCOMPARE(proxy->clears, 1);
    QVERIFY(!part.executeScript(QStringLiteral("1")).isValid());
    QCOMPARE(proxy->codes.size(), 1);
    part.setJScriptEnabled(true);
    // Local references only outweighs the script switch, which is still on here.
    part.setOnlyLocalReferences(true);
    QCOMPARE(part.jScript(), nullptr);
}

// The last column names the part the script must have run in; empty stands for nowhere.
void PartScriptingTest::crossFrameExecuteScript_data()
{
    QTest::addColumn<QString>("caller");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("ranIn");

    // The special names are matched without regard to case.
    QTest::newRow("_TOP in capitals") << "same"
                                      << "_TOP"
                                      << "top";
    QTest::newRow("_top from a frame of another origin") << "foreign"
                                                         << "_top"
                                                         << "";
    // A top-level part has no parent, so _parent leads back to the part itself.
    QTest::newRow("_parent of a top-level part") << "top"
                                                 << "_parent"
                                                 << "top";
    QTest::newRow("_parent") << "same"
                             << "_parent"
                             << "top";
    QTest::newRow("_self") << "same"
                           << "_self"
                           << "same";
    // No new window is opened for a script: _blank runs it in the calling part.
    QTest::newRow("_blank") << "foreign"
                            << "_blank"
                            << "foreign";
    QTest::newRow("named frame of the origin") << "top"
                                               << "same"
                                               << "same";
    QTest::newRow("named frame of another origin") << "top"
                                                   << "foreign"
                                                   << "";
    QTest::newRow("unknown frame") << "top"
                                   << "nowhere"
                                   << "";
}

void PartScriptingTest::crossFrameExecuteScript()
{
    QFETCH(QString, caller);
    QFETCH(QString, target);
    QFETCH(QString, ranIn);

    ThreeParts page;
    OrvelPart* calling = page.byName(caller);
    const QVariant result = calling->crossFrameExecuteScript(target, QStringLiteral("run()"));
    QStringList ran;
    // All three parts are searched, not just the expected one. A script that ran twice would give
    // a list such as "top,same" and fail the comparison.
    for (const QString& name : {QStringLiteral("top"), QStringLiteral("same"), QStringLiteral("foreign")}) {
        if (proxyOf(page.byName(name))->codes.contains(QStringLiteral("run()")))
            ran << name;
    }
    // Script aimed at a frame this page may not touch runs nowhere, not in the caller.
    QCOMPARE(ran.join(QLatin1Char(',')), ranIn);
    if (ranIn.isEmpty())
        QVERIFY(!result.isValid());
}

void PartScriptingTest::checkFrameAccess_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("caller");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("itself") << "foreign"
                            << "foreign" << true;
    QTest::newRow("same origin") << "same"
                                 << "top" << true;
    QTest::newRow("other origin") << "foreign"
                                  << "top" << false;
    QTest::newRow("no caller") << "top"
                               << "" << false;
}

// The question is put to the target, with the caller as argument. A missing caller is refused,
// even for the top-level part.
void PartScriptingTest::checkFrameAccess()
{
    QFETCH(QString, target);
    QFETCH(QString, caller);
    QFETCH(bool, allowed);

    ThreeParts page;
    OrvelPart* calling = caller.isEmpty() ? nullptr : page.byName(caller);
    QCOMPARE(page.byName(target)->checkFrameAccess(calling), allowed);
}

void PartScriptingTest::errorsGatherInTopLevelDialog()
{
    ThreeParts page;
    // The angle brackets test the escaping: if the text went into the dialog as markup, <thing>
    // would be taken for a tag and vanish from the plain text.
    proxyOf(page.same)->thrown = QStringLiteral("bad <thing>");
    proxyOf(page.foreign)->thrown = QStringLiteral("other");
    page.same->executeScript(QStringLiteral("throw 1"));
    page.foreign->executeScript(QStringLiteral("throw 2"));
    const QString shown = errorsShown(&page.top);
    QVERIFY2(shown.contains(QLatin1String("Error: node : bad <thing>")), qPrintable(shown));
    // The frame of the other origin reports here as well; the origin rule limits who may run
    // scripts where, not whose errors are shown. Where no file name was given, the text says
    // "node" in its place.
    QVERIFY2(shown.contains(QLatin1String("Error: node : other")), qPrintable(shown));
    QVERIFY(page.top.internals()->scriptErrorIcon);
    QVERIFY(!page.same->internals()->scriptErrorIcon);
    QCOMPARE(page.top.internals()->scriptErrorDialog->_url->text().contains(QLatin1String("http://a.example/")), true);
}

void PartScriptingTest::errorsOfScriptElementsNameTheFile()
{
    RecordingPart part;
    part.setJScriptEnabled(true);
    loadPage(&part, QStringLiteral("http://a.example/"));
    ProxyDouble* proxy = proxyOf(&part);
    proxy->thrown = QStringLiteral("oops");
    // The form used for script elements: file name, line, node and code. The ampersand in the name
    // is there for the markup check below, where it must appear as an entity while the plain text
    // shows it as it is.
    part.executeScript(QStringLiteral("http://a.example/a&b.js"), 7, DOM::Node(), QStringLiteral("x("));
    QCOMPARE(proxy->lines, QList<int> {7});
    QVERIFY(errorsShown(&part).contains(QLatin1String("Error: http://a.example/a&b.js: oops")));
    // The markup of the line escapes the file name.
    QVERIFY(part.internals()->scriptErrorDialog->_errorText->toHtml().contains(QLatin1String("a&amp;b.js")));
}

void PartScriptingTest::noIndicatorWhenAncestorReportsNothing()
{
    ThreeParts page;
    // The switch is set on the top-level part's settings, yet it must silence the frame: the
    // frame's jsErrorExtension() has to come back null and leave no icon or dialog in the parent.
    // The cast is needed because settings() hands out a const pointer.
    const_cast<OrvelSettings*>(page.top.settings())->setJSErrorsEnabled(false);
    proxyOf(page.same)->thrown = QStringLiteral("hidden");
    page.same->executeScript(QStringLiteral("throw 1"));
    QCOMPARE(page.same->jsErrorExtension(), nullptr);
    QVERIFY(!page.top.internals()->scriptErrorIcon);
    QVERIFY(!page.top.internals()->scriptErrorDialog);
    // The setting is the user's: the next tests report errors again.
    const_cast<OrvelSettings*>(page.top.settings())->setJSErrorsEnabled(true);
}

void PartScriptingTest::removingTheIndicator()
{
    ThreeParts page;
    // Asking the frame for the extension is enough to put the icon into the top-level part; no
    // error is needed.
    QVERIFY(page.same->jsErrorExtension());
    QVERIFY(page.top.internals()->scriptErrorIcon);
    // A new page in a frame keeps the page's indicator; a new top-level page drops it.
    loadPage(page.same, QStringLiteral("http://a.example/other"));
    QVERIFY(page.top.internals()->scriptErrorIcon);
    loadPage(&page.top, QStringLiteral("http://a.example/next"));
    QVERIFY(!page.top.internals()->scriptErrorIcon);
    QVERIFY(!page.top.internals()->scriptErrorDialog);

    RecordingPart part;
    QSignalSpy changed(&part, &OrvelPart::configurationChanged);
    QVERIFY(part.jsErrorExtension());
    // Disabling does more than remove the dialog: it turns off the user's setting and announces
    // this once through configurationChanged. Later requests for the extension then give null,
    // until the last line turns the setting on again for the tests that follow.
    part.disableJSErrorExtension();
    QVERIFY(!part.internals()->scriptErrorDialog);
    QVERIFY(!part.settings()->jsErrorsEnabled());
    QCOMPARE(changed.count(), 1);
    QCOMPARE(part.jsErrorExtension(), nullptr);
    const_cast<OrvelSettings*>(part.settings())->setJSErrorsEnabled(true);
}

void PartScriptingTest::locationChangeStopsParsing()
{
    RecordingPart part;
    part.setJScriptEnabled(true);
    // There is no end() after the write, so the parser is still open when the script runs and can
    // be paused.
    part.begin(QUrl(QStringLiteral("http://a.example/")));
    part.write(QStringLiteral("<html><body><p>before"));
    ProxyDouble* proxy = proxyOf(&part);
    // The callback runs while the script does, as an assignment to location would. The delay of -1
    // turns into a timer interval of 0, so the redirect fires on the next pass through the event
    // loop and not inside the script.
    proxy->during = [&part] { part.scheduleRedirection(-1, QStringLiteral("http://a.example/elsewhere"), false); };
    part.executeScript(QStringLiteral("inline.js"), 1, DOM::Node(), QStringLiteral("location = 'elsewhere'"));
    auto* tokenizer = qobject_cast<orvel::HTMLTokenizer*>(part.xmlDocImpl()->tokenizer());
    // The tokenizer is paused as soon as the script returns, so nothing after the script is parsed
    // while the redirect is pending.
    QVERIFY(tokenizer && tokenizer->isPaused());
    QVERIFY(part.internals()->redirectTimer.isActive());
    QCOMPARE(part.internals()->redirectTimer.interval(), 0);
    QTRY_COMPARE(part.hostRequests.size(), 1);
    QCOMPARE(part.hostRequests.first().url, QUrl(QStringLiteral("http://a.example/elsewhere")));
}

void PartScriptingTest::submissionWaitsForOutermostScript()
{
    RecordingPart part;
    part.setJScriptEnabled(true);
    loadPage(&part, QStringLiteral("https://a.example/"));
    ProxyDouble* proxy = proxyOf(&part);
    int depth = 0;
    // Called once for each script the double runs. The first call, from outer(), starts inner();
    // the second, from inner(), submits the form. When inner() has returned, depth is 2 but
    // outer() is still running, so no request may have gone out yet.
    proxy->during = [&] {
        ++depth;
        if (depth == 1) {
            part.executeScript(QStringLiteral("inner()"));
            QVERIFY(part.hostRequests.isEmpty());
        } else {
            part.submitForm(QStringLiteral("get"), QStringLiteral("https://a.example/search"), "q=1", QString(),
                QString(), QString());
        }
    };
    part.executeScript(QStringLiteral("outer()"));
    // Compared without waiting: the submission leaves as the outermost script ends, within
    // executeScript itself.
    QCOMPARE(part.hostRequests.size(), 1);
    // With the get method the form data becomes the query of the action URL.
    QCOMPARE(part.hostRequests.first().url, QUrl(QStringLiteral("https://a.example/search?q=1")));
    QVERIFY(!part.internals()->pendingSubmit);
}

QTEST_MAIN(PartScriptingTest)

#include "tst_part_scripting.moc"
