#include "bound_page.h"

#include "bindings/js_event_listener.h"
#include "bindings/window.h"
#include "core/event_name_ref.h"
#include "part/orvel_browser_extension.h"
#include "platform/vessa/browser_interface.h"

#include <QTest>

#include <memory>

namespace {

// A host's browser interface: its history length and the moves asked of it.
class TestBrowserInterface : public Vessa::BrowserInterface {
    Q_OBJECT
    Q_PROPERTY(uint historyLength READ historyLength)
public:
    // Must differ from the 0 that scripts read when no interface is set, so that historyLength()
    // can tell the two sources apart.
    uint historyLength() const { return 5; }
    // Q_INVOKABLE makes this callable by name through the meta-object. Steps are appended in call
    // order, which historyMovesAfterTheScript() compares exactly.
    Q_INVOKABLE void goHistory(int steps) { moves.append(steps); }
    QList<int> moves;
};

// Carries a port, a directory, a two-pair query and a fragment, so a row that changes one
// component also shows that the others survive. The fragment is the id of the paragraph in
// LocationPage.
const char s_address[] = "http://a.example.org:8080/dir/page.html?q=1&r=2#part";
// Without a fragment: a navigation to the page's own address with a fragment is a jump within it.
const char s_plainAddress[] = "http://a.example.org:8080/dir/page.html?q=1";

struct LocationPage : BoundPage {
    explicit LocationPage(const QUrl& url = QUrl(QString::fromLatin1(s_address)))
        : BoundPage(QStringLiteral("<!DOCTYPE html><html><body><p id='part'>x</p></body></html>"), nullptr, url)
    {
    }
    // Through the script proxy, which runs the window's deferred actions after the script.
    QString run(const QString& code) const
    {
        return part->jScript()->evaluate(QString(), 1, code, DOM::Node()).toString();
    }
    // Empty as long as nothing is scheduled, which is how the tests check that a call did not
    // navigate.
    QString scheduled() const { return part->scheduledRedirectionURL(); }
};

} // namespace

// The window's location, history and external objects: the address by component, navigation by writes
// and methods, the cross-origin rule, and history moves and reloads deferred until the script has run.
class LocationHistoryTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs a slot with the one named the same plus _data and runs it once per row, so the
    // two names must stay in step.
    void getters_data();
    void getters();
    void setters_data();
    void setters();
    void hashWriteJumpsWithinThePage();
    void reloadWaitsForTheScript();
    void anotherOriginMayNavigateButNotRead();
    void historyLength();
    void historyMovesAfterTheScript();
    void historyGoZeroReloadsAfterTheScript();
    void externalAddFavoriteDoesNothing();
    void methodsCheckTheirObject_data();
    void methodsCheckTheirObject();
};

void LocationHistoryTest::getters_data()
{
    // The column names are the keys QFETCH looks up in getters(); renaming one here means renaming
    // it there.
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    const QString full = QString::fromLatin1(s_address);
    QTest::newRow("host with port") << full << "location.host"
                                    << "a.example.org:8080";
    QTest::newRow("hostname") << full << "location.hostname"
                              << "a.example.org";
    QTest::newRow("port") << full << "location.port"
                          << "8080";
    QTest::newRow("protocol") << full << "location.protocol"
                              << "http:";
    QTest::newRow("pathname") << full << "location.pathname"
                              << "/dir/page.html";
    // The two separators are treated differently: search comes back without its "?", while hash in
    // the next row keeps its "#".
    QTest::newRow("search without ?") << full << "location.search"
                                      << "q=1&r=2";
    QTest::newRow("hash") << full << "location.hash"
                          << "#part";
    QTest::newRow("href") << full << "location.href" << full;
    QTest::newRow("string conversion") << full << "'' + location + ',' + location.toString()" << full + "," + full;
    // A port absent from the address reads as empty text, not as the scheme's default. The
    // brackets make the empty value visible in the joined result.
    QTest::newRow("no port: host alone, port empty") << "http://b.example.org/x"
                                                     << "[location.host, '[' + location.port + ']'].join()"
                                                     << "b.example.org,[]";
    QTest::newRow("no fragment: empty hash") << "http://b.example.org/x"
                                             << "'[' + location.hash + ']'"
                                             << "[]";
    // Both the whole address and the path gain the slash, although the URL was given without one.
    QTest::newRow("empty path gets a slash") << "http://b.example.org"
                                             << "[location.href, location.pathname].join()"
                                             << "http://b.example.org/,/";
    QTest::newRow("empty URL") << ""
                               << "[location.href, '[' + location.pathname + ']', '[' + location.hash + ']'].join()"
                               << "about:blank,[],[]";
    QTest::newRow("other names are plain properties") << full << "location.custom = 4; location.custom"
                                                      << "4";
}

void LocationHistoryTest::getters()
{
    QFETCH(QString, url);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // The braces matter: with parentheses, this line would declare a function taking a QUrl named
    // url instead of creating a page.
    LocationPage page {QUrl(url)};
    QCOMPARE(page.evaluate(code), expected);
}

void LocationHistoryTest::setters_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("target");
    // Resolved against /dir/page.html, so the last path segment is replaced and the old query and
    // fragment go.
    QTest::newRow("href relative to the page") << "location.href = 'other.html'"
                                               << "http://a.example.org:8080/dir/other.html";
    // Writing hostname leaves port 8080 alone. Writing host replaces name and port together, so in
    // the row for a host without a port 8080 disappears.
    QTest::newRow("hostname") << "location.hostname = 'c.example.org'"
                              << "http://c.example.org:8080/dir/page.html?q=1&r=2#part";
    QTest::newRow("host with port") << "location.host = 'c.example.org:81'"
                                    << "http://c.example.org:81/dir/page.html?q=1&r=2#part";
    QTest::newRow("host without port drops it") << "location.host = 'c.example.org'"
                                                << "http://c.example.org/dir/page.html?q=1&r=2#part";
    QTest::newRow("port") << "location.port = '9090'"
                          << "http://a.example.org:9090/dir/page.html?q=1&r=2#part";
    // The write is not ignored: text that is no number removes the port, turning
    // a.example.org:8080 into a.example.org.
    QTest::newRow("port not a number") << "location.port = 'x'"
                                       << "http://a.example.org/dir/page.html?q=1&r=2#part";
    QTest::newRow("pathname") << "location.pathname = '/new/path'"
                              << "http://a.example.org:8080/new/path?q=1&r=2#part";
    // The scheme is given without its colon, though reading protocol returns one. The explicit
    // port 8080 stays when the scheme changes.
    QTest::newRow("protocol") << "location.protocol = 'https'"
                              << "https://a.example.org:8080/dir/page.html?q=1&r=2#part";
    QTest::newRow("search") << "location.search = 'z=9'"
                            << "http://a.example.org:8080/dir/page.html?z=9#part";
    // A leading slash resolves against the root of the host, so /dir is dropped as well. The
    // scheduled address alone does not tell assign from replace.
    QTest::newRow("assign") << "location.assign('/a')"
                            << "http://a.example.org:8080/a";
    QTest::newRow("replace") << "location.replace('/b')"
                             << "http://a.example.org:8080/b";
}

void LocationHistoryTest::setters()
{
    QFETCH(QString, code);
    QFETCH(QString, target);
    LocationPage page;
    // The snippet's value is ignored; what counts is the redirection it leaves behind.
    page.evaluate(code);
    QCOMPARE(page.scheduled(), target);
    // The page stays until the part follows the redirection.
    QCOMPARE(page.evaluate(QStringLiteral("location.href")), QString::fromLatin1(s_address));
}

// A fragment write takes effect at once: the part's URL changes while the script runs, nothing is
// scheduled and the document stays the same object.
void LocationHistoryTest::hashWriteJumpsWithinThePage()
{
    LocationPage page;
    // Each event adds "old>new" built from the two fragments. An event of the wrong class adds a
    // "?", so it would spoil the compared text.
    page.evaluate(QStringLiteral("var changes = []; function onHashChange(e) {"
                                 " changes.push(e.oldURL.split('#')[1] + '>' + e.newURL.split('#')[1]"
                                 " + (e instanceof HashChangeEvent ? '' : '?')); }"));
    // Has to be registered before the first hash write, or the "part>next" entry would be missing.
    listenOnWindow(page, DOM::HASHCHANGE_EVENT, "onHashChange");
    // Kept to compare at the end; a different pointer would mean that the page had been loaded
    // anew.
    DOM::DocumentImpl* document = page.document();
    page.evaluate(QStringLiteral("location.hash = '#next'"));
    QCOMPARE(page.part->url().fragment(), QStringLiteral("next"));
    // Works without a leading "#" too. The escape stays encoded in the URL and in location.hash,
    // whereas the event's newURL shows a plain space, hence "next>a b".
    page.evaluate(QStringLiteral("location.hash = 'a%20b'"));
    QCOMPARE(page.part->url().fragment(QUrl::FullyEncoded), QStringLiteral("a%20b"));
    QCOMPARE(page.evaluate(QStringLiteral("[location.hash, changes.join()].join()")),
        QStringLiteral("#a%20b,part>next,next>a b"));
    QVERIFY(page.scheduled().isEmpty());
    QCOMPARE(page.document(), document);

    // A write to reload goes to the same address, which here is no jump.
    LocationPage plain {QUrl(QString::fromLatin1(s_plainAddress))};
    plain.evaluate(QStringLiteral("location.reload = 1"));
    QCOMPARE(plain.scheduled(), QString::fromLatin1(s_plainAddress));
}

void LocationHistoryTest::reloadWaitsForTheScript()
{
    LocationPage page {QUrl(QString::fromLatin1(s_plainAddress))};
    // The lookup comes after reload() in the same script, so "alive" shows that the document was
    // not torn down under the running code.
    QCOMPARE(page.run(QStringLiteral("location.reload(); document.getElementById('part') ? 'alive' : 'gone'")),
        QStringLiteral("alive"));
    QCOMPARE(page.scheduled(), QString::fromLatin1(s_plainAddress));
}

void LocationHistoryTest::anotherOriginMayNavigateButNotRead()
{
    LocationPage page;
    // Differs from the first page in host and port, which makes it another origin.
    LocationPage other {QUrl(QStringLiteral("http://b.example.org/start.html"))};
    {
        // The scope covers only the hand-over of the window object; the scripts below run after it
        // has ended.
        Sarv::EntryScope scope;
        page.setGlobal("other", Sarv::Window::retrieve(other.part));
    }
    // Refused reads give undefined and do not throw; even the conversion to text yields
    // "undefined" instead of the address.
    QCOMPARE(page.evaluate(QStringLiteral("[typeof other.location.href, typeof other.location.host,"
                                          " typeof other.location.toString, '[' + other.location + ']'].join()")),
        QStringLiteral("undefined,undefined,undefined,[undefined]"));
    // A component write from the other origin is dropped.
    page.evaluate(QStringLiteral("other.location.hash = 'x'"));
    // Must be checked before the permitted writes below, since from then on a redirection is
    // scheduled.
    QVERIFY(other.scheduled().isEmpty());
    page.evaluate(QStringLiteral("other.location.href = 'http://c.example.org/'"));
    QCOMPARE(other.scheduled(), QStringLiteral("http://c.example.org/"));
    // The later request takes the place of the one for c.example.org.
    page.evaluate(QStringLiteral("other.location.replace('http://d.example.org/')"));
    QCOMPARE(other.scheduled(), QStringLiteral("http://d.example.org/"));
    // The same origin reads.
    LocationPage sibling {QUrl(QStringLiteral("http://a.example.org:8080/sibling.html"))};
    {
        Sarv::EntryScope scope;
        page.setGlobal("sibling", Sarv::Window::retrieve(sibling.part));
    }
    // Scheme, host and port match the first page and only the path differs, so the read is
    // allowed.
    QCOMPARE(page.evaluate(QStringLiteral("sibling.location.pathname")), QStringLiteral("/sibling.html"));
}

void LocationHistoryTest::historyLength()
{
    LocationPage page;
    QCOMPARE(page.evaluate(QStringLiteral("history.length")), QStringLiteral("0"));
    TestBrowserInterface host;
    page.part->browserExtension()->setBrowserInterface(&host);
    QCOMPARE(page.evaluate(QStringLiteral("history.length")), QStringLiteral("5"));
    // The write is ignored without an error and the host's value is read again.
    QCOMPARE(page.evaluate(QStringLiteral("history.length = 9; history.length")), QStringLiteral("5"));
}

void LocationHistoryTest::historyMovesAfterTheScript()
{
    LocationPage page;
    TestBrowserInterface host;
    page.part->browserExtension()->setBrowserInterface(&host);
    QList<int> seenInside;
    // Copies the host's list at the moment the script calls it, after the three history calls. An
    // empty copy proves that none had reached the host yet.
    page.define("movesSoFar", [&](Sarv::ExecState*, const Sarv::List&) {
        seenInside = host.moves;
        return Sarv::jsUndefined();
    });
    page.run(QStringLiteral("history.go(-2); history.back(); history.forward(); movesSoFar()"));
    QVERIFY(seenInside.isEmpty());
    // The calls arrive in script order: go(-2) gives -2, back() gives -1 and forward() gives 1.
    QCOMPARE(host.moves, (QList<int> {-2, -1, 1}));
    // Without an interface the moves go nowhere.
    page.part->browserExtension()->setBrowserInterface(nullptr);
    page.run(QStringLiteral("history.back()"));
    // Still the three earlier moves; a fourth would mean that the detached host was still being
    // called.
    QCOMPARE(host.moves.size(), 3);
}

void LocationHistoryTest::historyGoZeroReloadsAfterTheScript()
{
    LocationPage page {QUrl(QString::fromLatin1(s_plainAddress))};
    TestBrowserInterface host;
    page.part->browserExtension()->setBrowserInterface(&host);
    QCOMPARE(page.run(QStringLiteral("history.go(0); document.getElementById('part') ? 'alive' : 'gone'")),
        QStringLiteral("alive"));
    QCOMPARE(page.scheduled(), QString::fromLatin1(s_plainAddress));
    // Zero steps become a reload and are not passed on to the host as a move.
    QVERIFY(host.moves.isEmpty());
    // Even after run() has carried out the deferred actions the old document is in place, as the
    // reload is only scheduled.
    QVERIFY(page.part->xmlDocImpl()->getElementById(QStringLiteral("part")));
}

void LocationHistoryTest::externalAddFavoriteDoesNothing()
{
    LocationPage page;
    QCOMPARE(page.evaluate(QStringLiteral("String(external.addFavorite('http://x.example.org/', 'X'))")),
        QStringLiteral("undefined"));
    QVERIFY(page.scheduled().isEmpty());
}

void LocationHistoryTest::methodsCheckTheirObject_data()
{
    QTest::addColumn<QString>("code");
    // Every row borrows a method and calls it on an object of the wrong kind: a plain object here,
    // another built-in object in the next two.
    QTest::newRow("location") << "location.assign.call({}, '/x')";
    QTest::newRow("history") << "history.back.call(location)";
    QTest::newRow("external") << "external.addFavorite.call(history, 'u')";
}

void LocationHistoryTest::methodsCheckTheirObject()
{
    QFETCH(QString, code);
    LocationPage page;
    // A call that goes through evaluates to 'none', so a missing check shows up as a mismatch and
    // not as an empty result.
    QCOMPARE(page.evaluate("try { " + code + "; 'none' } catch (e) { e.name }"), QStringLiteral("TypeError"));
    QVERIFY(page.scheduled().isEmpty());
}

QTEST_MAIN(LocationHistoryTest)
#include "tst_location_history.moc"
