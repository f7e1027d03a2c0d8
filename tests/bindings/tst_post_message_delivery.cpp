/*
 * Posts script values from one page to another and checks, as text, what the receiver's message
 * listener logged. A case builds a sending BoundPage and a ReceiverPage, queues one or more
 * messages, and then has the receiver's window run its deferred actions, which is when the
 * listener is called. Most cases queue through post() and run the actions by hand; the last one
 * calls the script's own postMessage and leaves delivery to the event loop. The log lives in the
 * receiver's global object, so it is read back by evaluating script there or, where that would
 * disturb the case, through the interpreter.
 */
#include "bound_page.h"

#include "bindings/js_event_listener.h"
#include "bindings/message_value.h"
#include "bindings/window.h"
#include "core/event_name_ref.h"
#include "core/page_origin.h"
#include "platform/sarv/collector.h"

#include <QRegularExpression>
#include <QTest>

#include <memory>

using namespace Sarv;

namespace {

// A receiving page that logs each message it gets as "data|origin|source", the source being "sender",
// "none" or "other".
struct ReceiverPage : BoundPage {
    explicit ReceiverPage(const QUrl& url)
        : BoundPage(QStringLiteral("<p>receiver</p>"), nullptr, url)
    {
        evaluate(QStringLiteral("var log = []; var sender = null;"
                                "function onMessage(e) { log.push([typeof e.data == 'object'"
                                " && e.data ? JSON.stringify(e.data) : String(e.data), e.origin,"
                                " e.source === null ? 'none' : e.source === sender ? 'sender' : 'other',"
                                " e.type, e.bubbles, e.cancelable].join('|')); }"));
        listenOnWindow(*this, DOM::MESSAGE_EVENT, "onMessage");
    }
    Window* window() const { return Window::retrieveWindow(part); }
};

// Queues a message from sender's value of code to receiver, as the window's postMessage hands it over.
void post(BoundPage& sender, ReceiverPage& receiver, const QString& targetOrigin, const QString& code)
{
    EntryScope scope;
    // evaluate() gives its result as text, so the value goes through a global to reach C++ as a
    // JSValue. The assignment also makes {n: 1} parse as an object and not as a block. A second
    // post() overwrites payload while the first message is still queued.
    sender.evaluate("var payload = " + code);
    const JSValue payload = sender.interpreter()->globalObject()->get(sender.exec(), Identifier("payload"));
    receiver.window()->appendDelayedAction(
        new DelayedPostMessage(sender.part, QStringLiteral("http://sender.example.org"), targetOrigin, payload));
}

} // namespace

// Messages posted to a window: the target origin check, the copy into the receiver, the sender's origin
// and source, and the order of delivery.
class PostMessageDeliveryTest : public QObject {
    Q_OBJECT

private slots:
    void targetOrigin_data();
    void targetOrigin();
    void aScriptSetDomainPlaysNoPart();
    void messagesArriveInCallOrder();
    void aDestroyedSenderLeavesNoSource();
    void aRefusedPayloadArrivesAsUndefinedData();
    void aWindowThatRunsNoScriptGetsItsMessage();
};

void PostMessageDeliveryTest::targetOrigin_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("delivered");
    QTest::newRow("any") << "http://r.example.org/page.html"
                         << "*" << true;
    // The paths differ, page.html against other.html, and the message still arrives: scheme, host
    // and port decide.
    QTest::newRow("same") << "http://r.example.org/page.html"
                          << "http://r.example.org/other.html" << true;
    QTest::newRow("another host") << "http://r.example.org/page.html"
                                  << "http://s.example.org/" << false;
    QTest::newRow("another scheme") << "http://r.example.org/page.html"
                                    << "https://r.example.org/" << false;
    QTest::newRow("another port") << "http://r.example.org/page.html"
                                  << "http://r.example.org:8080/" << false;
    // Port 80 is the default of http, so writing it out names the same origin; the next row does
    // the same from the document's side with 443 and https.
    QTest::newRow("default port in the target") << "http://r.example.org/page.html"
                                                << "http://r.example.org:80/" << true;
    QTest::newRow("default port in the document") << "https://r.example.org:443/page.html"
                                                  << "https://r.example.org/" << true;
    QTest::newRow("host letter case") << "http://r.example.org/page.html"
                                      << "http://R.Example.ORG/" << true;
    // Neither file URL has a host or a port, so the two agree in all three parts although their
    // paths differ.
    QTest::newRow("opaque documents by scheme, host and port") << "file:///tmp/receiver.html"
                                                               << "file:///elsewhere/other.html" << true;
    // Only a target that is "*" as a whole matches every document; here the star is an ordinary
    // host name that differs from r.example.org.
    QTest::newRow("a star inside a text is no star") << "http://r.example.org/page.html"
                                                     << "http://*/" << false;
}

void PostMessageDeliveryTest::targetOrigin()
{
    QFETCH(QString, document);
    QFETCH(QString, target);
    QFETCH(bool, delivered);
    BoundPage sender(QStringLiteral("<p>sender</p>"), nullptr, QUrl(QStringLiteral("http://sender.example.org/")));
    ReceiverPage receiver {QUrl(document)};
    if (!delivered)
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("^PostMessage XSS check failed; target mask: %1 actual: .* source: "
                                              "http://sender.example.org$")
                                   .arg(QRegularExpression::escape(target))));
    post(sender, receiver, target, QStringLiteral("{n: 1}"));
    receiver.window()->executeDelayedActions();
    // A refused message leaves the log empty; joined it gives an empty string, which compares
    // equal to the null QString(). The source is "other" because this case never sets the
    // receiver's sender.
    QCOMPARE(receiver.evaluate(QStringLiteral("log.join(';')")),
        delivered ? QStringLiteral("{\"n\":1}|http://sender.example.org|other|message|false|false") : QString());
}

void PostMessageDeliveryTest::aScriptSetDomainPlaysNoPart()
{
    BoundPage sender(QStringLiteral("<p>sender</p>"), nullptr, QUrl(QStringLiteral("http://sender.example.org/")));
    ReceiverPage receiver {QUrl(QStringLiteral("http://r.example.org/page.html"))};
    // The script-set domain becomes example.org while the document's URL keeps the host
    // r.example.org. The target naming the URL's host must pass and the one naming the set domain
    // must fail.
    receiver.document()->origin()->setDomainFromScript(QStringLiteral("example.org"));
    post(sender, receiver, QStringLiteral("http://r.example.org/"), QStringLiteral("'kept'"));
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^PostMessage XSS check failed;")));
    post(sender, receiver, QStringLiteral("http://example.org/"), QStringLiteral("'dropped'"));
    receiver.window()->executeDelayedActions();
    QCOMPARE(receiver.evaluate(QStringLiteral("log.length + ':' + log[0].split('|')[0]")), QStringLiteral("1:kept"));
}

void PostMessageDeliveryTest::messagesArriveInCallOrder()
{
    BoundPage sender(QStringLiteral("<p>sender</p>"), nullptr, QUrl(QStringLiteral("http://sender.example.org/")));
    ReceiverPage receiver {QUrl(QStringLiteral("http://r.example.org/"))};
    {
        EntryScope scope;
        // This replaces the null from the constructor's script, so that the listener can recognise
        // the sending window by identity and log "sender".
        receiver.setGlobal("sender", Window::retrieve(sender.part));
    }
    post(sender, receiver, QStringLiteral("*"), QStringLiteral("'first'"));
    post(sender, receiver, QStringLiteral("*"), QStringLiteral("[2, {deep: true}]"));
    // Nothing arrives before the window runs its deferred actions.
    QCOMPARE(receiver.evaluate(QStringLiteral("log.length")), QStringLiteral("0"));
    receiver.window()->executeDelayedActions();
    // Only data, origin and source are kept from each entry. The array with an object inside shows
    // that nested values are carried over too.
    QCOMPARE(receiver.evaluate(QStringLiteral("log.map(function(l) { return l.split('|').slice(0, 3).join('|'); })"
                                              ".join(';')")),
        QStringLiteral("first|http://sender.example.org|sender;[2,{\"deep\":true}]|http://sender.example.org|sender"));
}

void PostMessageDeliveryTest::aDestroyedSenderLeavesNoSource()
{
    // Held by pointer so that the sender can be destroyed between queueing and delivery.
    auto sender = std::make_unique<BoundPage>(
        QStringLiteral("<p>sender</p>"), nullptr, QUrl(QStringLiteral("http://sender.example.org/")));
    ReceiverPage receiver {QUrl(QStringLiteral("http://r.example.org/"))};
    post(*sender, receiver, QStringLiteral("*"), QStringLiteral("{text: 'still here'}"));
    sender.reset();
    // Collecting now gives the sender's unreferenced script objects a chance to go before
    // delivery, so the data logged below cannot depend on them. The origin is still known, while
    // the source has become null.
    Collector::collect();
    receiver.window()->executeDelayedActions();
    QCOMPARE(receiver.evaluate(QStringLiteral("log.join(';')")),
        QStringLiteral("{\"text\":\"still here\"}|http://sender.example.org|none|message|false|false"));
}

void PostMessageDeliveryTest::aRefusedPayloadArrivesAsUndefinedData()
{
    BoundPage sender(QStringLiteral("<p>sender</p>"), nullptr, QUrl(QStringLiteral("http://sender.example.org/")));
    ReceiverPage receiver {QUrl(QStringLiteral("http://r.example.org/"))};
    // One function inside the array is enough to refuse the whole payload: the listener gets
    // undefined, not an array with a gap, and the event itself is still delivered.
    post(sender, receiver, QStringLiteral("*"), QStringLiteral("[1, function() {}]"));
    receiver.window()->executeDelayedActions();
    QCOMPARE(receiver.evaluate(QStringLiteral("log.join(';')")),
        QStringLiteral("undefined|http://sender.example.org|other|message|false|false"));
    // The refusal is not left pending in the receiver.
    QCOMPARE(receiver.evaluate(QStringLiteral("1 + 1")), QStringLiteral("2"));
}

// A window that runs no script of its own after the message was posted still gets it, from the event
// loop: a frame that only listens is the common receiver.
void PostMessageDeliveryTest::aWindowThatRunsNoScriptGetsItsMessage()
{
    BoundPage sender(QStringLiteral("<p>sender</p>"), nullptr, QUrl(QStringLiteral("http://sender.example.org/")));
    ReceiverPage receiver {QUrl(QStringLiteral("http://r.example.org/"))};
    {
        EntryScope scope;
        sender.setGlobal("target", Window::retrieve(receiver.part));
    }
    // The call goes through the window's own postMessage here, with a target that has no trailing
    // slash.
    QCOMPARE(sender.evaluate(QStringLiteral("target.postMessage({text: 'hello'}, 'http://r.example.org')")),
        QStringLiteral("undefined"));
    // Read without running a script in the receiver, which would run its deferred actions itself.
    const auto logged = [&receiver] {
        // The result is -1 when log is no object, so a missing log cannot pass for an empty one.
        EntryScope scope;
        const JSValue log = receiver.interpreter()->globalObject()->get(receiver.exec(), Identifier("log"));
        return log.getObject() ? log.getObject()->get(receiver.exec(), Identifier("length")).toNumber(receiver.exec())
                               : -1.0;
    };
    // Still 0 right after the call: postMessage returns before the listener runs. The next check
    // then spins the event loop until the count is 1, for at most 30 seconds.
    QCOMPARE(logged(), 0.0);
    QTRY_COMPARE_WITH_TIMEOUT(logged(), 1.0, 30000);
    QCOMPARE(receiver.evaluate(QStringLiteral("log[0]")),
        QStringLiteral("{\"text\":\"hello\"}|http://sender.example.org|other|message|false|false"));
}

QTEST_MAIN(PostMessageDeliveryTest)
#include "tst_post_message_delivery.moc"
