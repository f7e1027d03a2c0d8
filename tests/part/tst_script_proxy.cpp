// The script environment of a part: how evaluations end and what they run against, the compatibility
// mode a host's user agent asks for, the time limit and its question, the page's debug function, the
// line of an event-handler attribute and the error log.

#include "bindings/dom_node.h"
#include "bindings/js_event_listener.h"
#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "dom-api/dom_node.h"
#include "part/orvel_part.h"
#include "part_fixture.h"
#include "platform/rulo/zprotocol_manager.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "store_fixture.h"

#include <QRegularExpression>
#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

namespace {

// What the process writes to standard error while it lives.
class StandardErrorCapture {
public:
    // The redirection works on the file descriptor, so it catches output written through C stdio
    // as well as writes that bypass it.
    StandardErrorCapture()
    {
        m_file.open();
        // Text still in the buffer belongs to the time before the capture and must reach the real
        // standard error first.
        std::fflush(stderr);
        // The copy keeps the real standard error open while descriptor 2 points to the file.
        m_saved = dup(STDERR_FILENO);
        dup2(m_file.handle(), STDERR_FILENO);
    }
    // Restores the stream when a test leaves before it has called text().
    ~StandardErrorCapture() { restore(); }
    // Reading ends the capture: whatever is written afterwards goes to the real standard error
    // again.
    QString text()
    {
        // restore() has to come before the read, because its flush moves the last buffered text
        // into the file.
        restore();
        // Duplicated descriptors share one file position, which the captured output has moved to
        // the end; without the seek nothing would be read.
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    void restore()
    {
        // A negative value means the stream is already back, so the destructor does nothing after
        // text().
        if (m_saved < 0)
            return;
        // The flush must precede dup2(), or buffered text would go to the real standard error and
        // be missing from the file.
        std::fflush(stderr);
        dup2(m_saved, STDERR_FILENO);
        close(m_saved);
        m_saved = -1;
    }
    QTemporaryFile m_file;
    int m_saved = -1;
};

// Answers the time-limit question with the given buttons in turn and records each question.
class StopQuestion {
public:
    explicit StopQuestion(QList<int> answers)
        : m_answers(std::move(answers))
    {
        // The hook captures this, so the object must stay where it is until its destructor has
        // removed the hook.
        ZMessageBox::setTestHook([this](const ZMessageBox::Request& request) {
            requests << request;
            ZMessageBox::Answer answer;
            // When the answers run out, the script is stopped. An unexpected extra question then
            // shows up in the count of requests and does not leave the test in an endless loop.
            answer.button
                = m_answers.isEmpty() ? ZMessageBox::PrimaryAction : ZMessageBox::ButtonCode(m_answers.takeFirst());
            return answer;
        });
    }
    // An empty hook replaces the capturing one, which would otherwise point to a destroyed object.
    ~StopQuestion() { ZMessageBox::setTestHook(ZMessageBox::TestHook()); }
    QList<ZMessageBox::Request> requests;

private:
    QList<int> m_answers;
};

} // namespace

class ScriptProxyTest : public QObject {
    Q_OBJECT
private slots:
    void evaluationCompletions_data();
    void evaluationCompletions();
    void thisValueAndInlineCode();
    void compatibilityModeOfAUserAgent_data();
    void compatibilityModeOfAUserAgent();
    void compatibilityModeFromTheHostsUserAgent();
    void debugWritesItsFirstArgument_data();
    void debugWritesItsFirstArgument();
    void errorsAreLogged();
    void attributeLineReachesTheLazyListener();
    void attributeListenersOutliveTheirWindow();
    void endlessScriptIsStoppedOnTheAnswer_data();
    void endlessScriptIsStoppedOnTheAnswer();
    void storedAnswerStopsWithoutAQuestion();
};

void ScriptProxyTest::evaluationCompletions_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("type");
    // Only numbers, strings and booleans have a counterpart in QVariant. An object, an undefined
    // result or an error gives an invalid one, so the completion type is what tells these rows
    // apart.
    QTest::addColumn<QVariant>("result");
    // An empty text means that the row does not check the completion's value.
    QTest::addColumn<QString>("errorText");
    QTest::newRow("number") << "1 + 2" << int(Sarv::Normal) << QVariant(3.0) << QString();
    QTest::newRow("string") << "'a' + 'b'" << int(Sarv::Normal) << QVariant(QStringLiteral("ab")) << QString();
    QTest::newRow("boolean") << "1 < 2" << int(Sarv::Normal) << QVariant(true) << QString();
    QTest::newRow("no value") << "var x = 1" << int(Sarv::Normal) << QVariant() << QString();
    QTest::newRow("object") << "({})" << int(Sarv::Normal) << QVariant() << QString();
    QTest::newRow("reference error") << "missing()" << int(Sarv::Throw) << QVariant() << "ReferenceError";
    QTest::newRow("syntax error") << "(" << int(Sarv::Throw) << QVariant() << "Parse error";
    QTest::newRow("thrown string") << "throw 'plain'" << int(Sarv::Throw) << QVariant() << "plain";
}

void ScriptProxyTest::evaluationCompletions()
{
    QFETCH(QString, code);
    QFETCH(int, type);
    QFETCH(QVariant, result);
    QFETCH(QString, errorText);
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example.org/"));
    ScriptProxy* proxy = part.jScript();
    QVERIFY(proxy);
    Sarv::Completion completion;
    const QVariant value
        = proxy->evaluate(QStringLiteral("http://a.example.org/s.js"), 1, code, DOM::Node(), &completion);
    QCOMPARE(int(completion.type), type);
    QCOMPARE(value, result);
    // The exception text may hold more than the expected words, such as a message or a position,
    // so only a part of it is compared.
    if (!errorText.isEmpty())
        QVERIFY2(proxy->exceptionText(completion.value).contains(errorText),
            qPrintable(proxy->exceptionText(completion.value)));
    // Without a completion record the result is the same.
    QCOMPARE(proxy->evaluate(QStringLiteral("s.js"), 1, code, DOM::Node()), result);
    // The evaluating state must also be left after the rows that throw.
    QVERIFY(!proxy->isEvaluating());
}

void ScriptProxyTest::thisValueAndInlineCode()
{
    RecordingPart part;
    loadPage(
        &part, QStringLiteral("http://a.example.org/"), QStringLiteral("<html><body><p id='p'></p></body></html>"));
    ScriptProxy* proxy = part.jScript();
    DOM::ElementImpl* paragraph = part.xmlDocImpl()->getElementById(DOM::DOMString("p"));
    QVERIFY(paragraph);
    // A null node makes the window the value of this; the next evaluation passes an element
    // instead.
    QCOMPARE(proxy->evaluate(QString(), 1, QStringLiteral("this === window"), DOM::Node()), QVariant(true));
    Sarv::Completion completion;
    proxy->evaluate(QString(), 1, QStringLiteral("this"), paragraph, &completion);
    // The script returns the element's wrapper, and toNode() takes the node back out of it for
    // comparison.
    QCOMPARE(Sarv::toNode(completion.value), static_cast<DOM::NodeImpl*>(paragraph));

    // A null file name marks inline code, which counts as the user's doing; an empty one does not.
    Sarv::ScriptInterpreter* interpreter = proxy->interpreter();
    proxy->evaluate(QString(), 1, QStringLiteral("1"), DOM::Node());
    QVERIFY(interpreter->isUserGesture());
    // QLatin1String("") converts to a string that is empty but not null. It runs after the inline
    // code, so the check also shows that the gesture flag is set anew for each evaluation.
    proxy->evaluate(QLatin1String(""), 1, QStringLiteral("1"), DOM::Node());
    QVERIFY(!interpreter->isUserGesture());
}

void ScriptProxyTest::compatibilityModeOfAUserAgent_data()
{
    QTest::addColumn<QString>("userAgent");
    // The rows yield 1 for agents with MSIE or Microsoft, 2 for a plain Mozilla and -1 for the
    // rest.
    QTest::addColumn<int>("mode");
    QTest::newRow("engine's own") << "Mozilla/5.0 (compatible; ORVEL/5.0; Linux)" << -1;
    QTest::newRow("Mozilla, compatible") << "Mozilla/5.0 (compatible; Other/1.0)" << -1;
    QTest::newRow("Mozilla, naming this engine") << "Mozilla/5.0 (X11; Linux) ORVEL/5.0" << -1;
    QTest::newRow("Mozilla alone") << "Mozilla/5.0 (X11; Linux x86_64; rv:115.0) Gecko/20100101" << 2;
    // This agent also says "compatible", which alone gives -1 after Mozilla, so MSIE has to take
    // precedence.
    QTest::newRow("MSIE") << "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)" << 1;
    QTest::newRow("MSIE with ORVEL") << "MSIE ORVEL" << 1;
    QTest::newRow("Microsoft") << "Microsoft Internet Explorer/4.0" << 1;
    // The words are matched with their letter case, so none of the three counts here.
    QTest::newRow("lower-case words") << "mozilla/5.0 msie microsoft" << -1;
    QTest::newRow("empty") << "" << -1;
}

void ScriptProxyTest::compatibilityModeOfAUserAgent()
{
    QFETCH(QString, userAgent);
    QFETCH(int, mode);
    QCOMPARE(ScriptProxy::compatibilityModeFor(userAgent), mode);
}

void ScriptProxyTest::compatibilityModeFromTheHostsUserAgent()
{
    // The agents are set before the pages load, since the mode is read from the interpreter right
    // after loading.
    ZProtocolManager::setUserAgentForHost(QStringLiteral("ie.example.org"), QStringLiteral("Mozilla/4.0 (MSIE 6.0)"));
    ZProtocolManager::setUserAgentForHost(QStringLiteral("moz.example.org"), QStringLiteral("Mozilla/5.0 (X11)"));
    RecordingPart ie;
    loadPage(&ie, QStringLiteral("http://ie.example.org/"));
    QCOMPARE(ie.jScriptInterpreter()->compatibilityMode(), 1);
    RecordingPart mozilla;
    loadPage(&mozilla, QStringLiteral("http://moz.example.org/"));
    QCOMPARE(mozilla.jScriptInterpreter()->compatibilityMode(), 2);
    // In that mode the window has no "navigate".
    QCOMPARE(mozilla.executeScript(QStringLiteral("typeof navigate + ('navigate' in window)")).toString(),
        QStringLiteral("undefinedtrue"));
    // The agents are stored per host and outside the parts, so null strings reset them for the
    // tests that follow.
    ZProtocolManager::setUserAgentForHost(QStringLiteral("ie.example.org"), QString());
    ZProtocolManager::setUserAgentForHost(QStringLiteral("moz.example.org"), QString());
}

void ScriptProxyTest::debugWritesItsFirstArgument_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("written");
    QTest::newRow("a string") << "debug('x')"
                              << "--> x\n";
    // A missing argument is printed as undefined, and extra arguments are dropped.
    QTest::newRow("no argument") << "debug()"
                                 << "--> undefined\n";
    QTest::newRow("two arguments") << "debug('a', 'b')"
                                   << "--> a\n";
    QTest::newRow("a number") << "debug(0.5)"
                              << "--> 0.5\n";
}

void ScriptProxyTest::debugWritesItsFirstArgument()
{
    QFETCH(QString, call);
    QFETCH(QString, written);
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example.org/"));
    // The capture starts after loading, so only the script's output is compared. The comparison
    // covers the whole text, and any other line on standard error would fail the row.
    StandardErrorCapture capture;
    const QVariant result = part.executeScript(call);
    QCOMPARE(capture.text(), written);
    QVERIFY(!result.isValid());
}

void ScriptProxyTest::errorsAreLogged()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example.org/"));
    // ignoreMessage() also demands the message: the test fails if no warning matches the pattern.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Script error: node .*ReferenceError")));
    part.executeScript(QStringLiteral("missing()"));
    // A script with a file name is logged under that name, while the one-argument call above is
    // logged as "node".
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Script error: inline.js : .*TypeError")));
    part.executeScript(QStringLiteral("inline.js"), 1, DOM::Node(), QStringLiteral("null.x"));
}

void ScriptProxyTest::attributeLineReachesTheLazyListener()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example.org/"),
        QStringLiteral("<html><body>\n<p>text</p>\n\n<div id='d'\n onclick='go()'>x</div></body></html>"));
    DOM::ElementImpl* div = part.xmlDocImpl()->getElementById(DOM::DOMString("d"));
    QVERIFY(div);
    auto* listener = dynamic_cast<Sarv::JSLazyEventListener*>(div->htmlEventListener(quint16(DOM::ATTR_CLICK_EVENT)));
    QVERIFY(listener);
    // The line of the tag that carries the attribute, as the tokenizer counts it (from 0): the fourth line.
    QCOMPARE(listener->lineNumber(), 3);
    // No event has come yet, so the listener still holds the source text.
    QCOMPARE(listener->code(), QStringLiteral("go()"));
    QCOMPARE(static_cast<DOM::NodeImpl*>(listener->node()), static_cast<DOM::NodeImpl*>(div));
}

void ScriptProxyTest::attributeListenersOutliveTheirWindow()
{
    DOM::EventListener* first = nullptr;
    {
        // The part is on the heap so that it can be destroyed in the middle of the test. Its page
        // has two handlers, so the window has more than one listener to tell when it goes.
        auto* part = new RecordingPart;
        loadPage(part, QStringLiteral("http://a.example.org/"),
            QStringLiteral("<html><body><p id='a' onclick='one()'>a</p><p id='b' onclick='two()'>b</p></body></html>"));
        DOM::ElementImpl* a = part->xmlDocImpl()->getElementById(DOM::DOMString("a"));
        first = a->htmlEventListener(quint16(DOM::ATTR_CLICK_EVENT));
        QVERIFY(dynamic_cast<Sarv::JSLazyEventListener*>(first));
        QVERIFY(static_cast<Sarv::JSLazyEventListener*>(first)->window());
        // This reference lets the listener outlive the element, the document and the window, so
        // its window() can be asked afterwards.
        first->ref();
        // The window goes with the part's script environment; every listener it made is told.
        delete part;
    }
    QVERIFY(!static_cast<Sarv::JSLazyEventListener*>(first)->window());
    first->deref();
}

void ScriptProxyTest::endlessScriptIsStoppedOnTheAnswer_data()
{
    QTest::addColumn<QList<int>>("answers");
    QTest::addColumn<int>("questions");
    QTest::newRow("stop") << QList<int> {ZMessageBox::PrimaryAction} << 1;
    // After "continue" the loop runs on until the limit is reached again, which brings the second
    // question.
    QTest::newRow("continue, then stop") << QList<int> {ZMessageBox::SecondaryAction, ZMessageBox::PrimaryAction} << 2;
    // Closing the box counts as "continue", so it takes a further answer to stop the script.
    QTest::newRow("closed box, then stop") << QList<int> {ZMessageBox::Cancel, ZMessageBox::PrimaryAction} << 2;
}

void ScriptProxyTest::endlessScriptIsStoppedOnTheAnswer()
{
    QFETCH(QList<int>, answers);
    QFETCH(int, questions);
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example.org/"));
    ScriptProxy* proxy = part.jScript();
    // The hook has to be in place before the evaluation, which does not return until an answer
    // stops the loop.
    StopQuestion question(answers);
    Sarv::Completion completion;
    const QVariant result = proxy->evaluate(QString(), 1, QStringLiteral("while (true) {}"), DOM::Node(), &completion);
    QCOMPARE(int(completion.type), int(Sarv::Interrupted));
    QVERIFY(!result.isValid());
    // The count is checked first, so first() is not called on an empty list.
    QCOMPARE(question.requests.size(), questions);
    const ZMessageBox::Request& request = question.requests.first();
    QCOMPARE(int(request.type), int(ZMessageBox::WarningTwoActions));
    QVERIFY(!request.parent);
    QCOMPARE(request.text,
        QStringLiteral(
            "A script on this page is causing Orvel to freeze. If it continues to run, other applications may "
            "become less responsive.\nDo you want to stop the script?"));
    QCOMPARE(request.title, QStringLiteral("JavaScript"));
    QCOMPARE(request.primary.text(), QStringLiteral("&Stop Script"));
    QCOMPARE(request.secondary.text(), ZStandardGuiItem::cont().text());
    QCOMPARE(request.dontAskAgainName, QStringLiteral("sarvcupguard_alarmhandler"));
    QCOMPARE(int(request.options), 5);
    // The page's next script runs normally.
    QCOMPARE(proxy->evaluate(QString(), 1, QStringLiteral("6 * 7"), DOM::Node()), QVariant(42.0));
}

void ScriptProxyTest::storedAnswerStopsWithoutAQuestion()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example.org/"));
    // The answer is stored under the same name that the question carries as its dontAskAgainName,
    // so it is given without showing the box.
    ZMessageBox::saveDontShowAgainTwoActions(QStringLiteral("sarvcupguard_alarmhandler"), ZMessageBox::PrimaryAction);
    // The hook would answer "continue", the opposite of the stored answer. If the question were
    // asked after all, it would be recorded and the check for no requests would fail.
    StopQuestion question({ZMessageBox::SecondaryAction});
    Sarv::Completion completion;
    part.jScript()->evaluate(QString(), 1, QStringLiteral("for (;;) {}"), DOM::Node(), &completion);
    QCOMPARE(int(completion.type), int(Sarv::Interrupted));
    QVERIFY(question.requests.isEmpty());
    // Removes the stored answer, which would otherwise suppress the question for later scripts
    // too.
    ZMessageBox::enableMessage(QStringLiteral("sarvcupguard_alarmhandler"));
}

int main(int argc, char** argv)
{
    return runInTemporaryHome<ScriptProxyTest>(argc, argv);
}

#include "tst_script_proxy.moc"
