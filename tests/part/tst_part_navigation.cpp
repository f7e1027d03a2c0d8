// Where a part goes: scheduled redirections and their timing, "javascript:" URLs, link
// activation with its modifiers and its security check, child frames' requests, and finding
// frames by name across a tree of parts of several origins.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "part/child_frame.h"
#include "part/part_internals.h"
#include "part_fixture.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

QString bodyText(OrvelPart* part)
{
    DOM::DocumentImpl* document = part->xmlDocImpl();
    return document && document->documentElement() ? document->documentElement()->textContent().string() : QString();
}

// The kind of what a part did with a link: the host request, a saved link, a frame load, a
// script run or nothing at all.
QString outcomeOf(RecordingPart& part, ProxyDouble* proxy)
{
    QStringList outcome;
    for (const HostRequest& request : qAsConst(part.hostRequests))
        outcome << request.kind + QLatin1Char(' ') + request.url.toString();
    for (const QString& saved : qAsConst(part.saved))
        outcome << QStringLiteral("save ") + saved.section(QLatin1Char('|'), 0, 0);
    for (const QString& load : qAsConst(part.frameLoads))
        outcome << QStringLiteral("frame ") + load;
    if (proxy) {
        for (const QString& code : qAsConst(proxy->codes))
            outcome << QStringLiteral("script ") + code;
    }
    return outcome.join(QLatin1String(", "));
}

ProxyDouble* proxyOf(OrvelPart* part)
{
    part->jScript();
    for (ProxyDouble* proxy : ProxyDouble::all()) {
        if (proxy->frame && proxy->frame->childPart == part)
            return proxy;
    }
    return nullptr;
}

} // namespace

class PartNavigationTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void scheduleRedirection_data();
    void scheduleRedirection();
    void redirectionWaitsForCompletion();
    void childRedirectionNotArmedByOwnCompletion();
    void redirectToLocalFileRejectedAndLoggedWithoutSecrets();
    void redirectFollowedThroughHost();
    void scriptUrlResultBecomesThePage();
    void setEncodingOnEmptyPart();
    void urlSelected_data();
    void urlSelected();
    void linkRequestCarriesNavigationMetaData();
    void emptyHrefOpensTheFolder();
    void loadingPageStoppedOnlyWithoutTarget();
    void checkLinkSecurityHoldsTokenizer();
    void childUrlRequest_data();
    void childUrlRequest();
    void lookupFrame();
    void mayNavigate_data();
    void mayNavigate();
    void frameSearchesFramesBeforeObjects();

private:
    ProxyFactoryScope m_proxies;
};

void PartNavigationTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void PartNavigationTest::scheduleRedirection_data()
{
    QTest::addColumn<QStringList>("requests"); // "delay|target", in order
    QTest::addColumn<QString>("pending");
    QTest::addColumn<int>("delay");
    QTest::addColumn<int>("interval"); // the armed timer's, -1 when none runs
    QTest::addColumn<QString>("partUrl");
    QTest::addColumn<QString>("ranScript");

    const QString page = QStringLiteral("http://a.example/page.html");
    QTest::newRow("fragment at once") << QStringList {"-1|#part2"} << QString() << 0 << -1
                                      << page + QStringLiteral("#part2") << QString();
    QTest::newRow("javascript in mixed case at once")
        << QStringList {"-1|JavaScript:go(%22x%22)"} << QString() << 0 << -1 << page << QStringLiteral("go(\"x\")");
    QTest::newRow("other page at once") << QStringList {"-1|next.html"} << QStringLiteral("next.html") << -1 << 0
                                        << page << QString();
    QTest::newRow("a day minus a second")
        << QStringList {"86399|next.html"} << QStringLiteral("next.html") << 86399 << 86399000 << page << QString();
    QTest::newRow("a day is ignored") << QStringList {"86400|next.html"} << QString() << 0 << -1 << page << QString();
    QTest::newRow("later one dropped") << QStringList {"5|a.html", "10|b.html"} << QStringLiteral("a.html") << 5 << 5000
                                       << page << QString();
    QTest::newRow("equal one replaces") << QStringList {"5|a.html", "5|b.html"} << QStringLiteral("b.html") << 5 << 5000
                                        << page << QString();
    QTest::newRow("sooner one replaces") << QStringList {"10|a.html", "3|b.html"} << QStringLiteral("b.html") << 3
                                         << 3000 << page << QString();
    QTest::newRow("error page refused") << QStringList {"0|error:/?error=1&errText=x#http://b.example/"} << QString()
                                        << 0 << -1 << page << QString();
}

void PartNavigationTest::scheduleRedirection()
{
    QFETCH(QStringList, requests);
    QFETCH(QString, pending);
    QFETCH(int, delay);
    QFETCH(int, interval);
    QFETCH(QString, partUrl);
    QFETCH(QString, ranScript);

    RecordingPart part;
    part.setJScriptEnabled(true);
    loadPage(&part, QStringLiteral("http://a.example/page.html"));
    QVERIFY(part.isComplete());
    for (const QString& request : requests)
        part.scheduleRedirection(
            request.section(QLatin1Char('|'), 0, 0).toInt(), request.section(QLatin1Char('|'), 1), false);

    QCOMPARE(part.scheduledRedirectionURL(), pending);
    QCOMPARE(part.scheduledRedirectionDelay(), delay);
    const QTimer& timer = part.internals()->redirectTimer;
    QCOMPARE(timer.isActive() ? timer.interval() : -1, interval);
    QCOMPARE(part.url().toString(), partUrl);
    ProxyDouble* proxy = proxyOf(&part);
    QVERIFY(proxy);
    QCOMPARE(proxy->codes.join(QLatin1Char(';')), ranScript);
}

void PartNavigationTest::redirectionWaitsForCompletion()
{
    RecordingPart part;
    part.begin(QUrl(QStringLiteral("http://a.example/")));
    part.write(QStringLiteral("<html><body>"));
    part.scheduleRedirection(0, QStringLiteral("http://a.example/next"), true);
    QVERIFY(!part.internals()->redirectTimer.isActive());
    part.end();
    QTRY_VERIFY(part.isComplete());
    QTRY_COMPARE(part.hostRequests.size(), 1);
    QCOMPARE(part.hostRequests.first().url, QUrl(QStringLiteral("http://a.example/next")));
    QVERIFY(part.hostRequests.first().browserArguments.lockHistory());
    QCOMPARE(part.scheduledRedirectionURL(), QString());
}

void PartNavigationTest::childRedirectionNotArmedByOwnCompletion()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example/"));
    auto* child = new RecordingPart(&top);
    top.addChildFrame(orvel::ChildFrame::KindFrame, QStringLiteral("f"), child);
    child->begin(QUrl(QStringLiteral("http://a.example/f")));
    child->write(QStringLiteral("<html><body>"));
    child->scheduleRedirection(0, QStringLiteral("http://a.example/g"), false);
    child->end();
    QTRY_VERIFY(child->isComplete());
    QCOMPARE(child->scheduledRedirectionURL(), QStringLiteral("http://a.example/g"));
    QVERIFY(!child->internals()->redirectTimer.isActive());
}

void PartNavigationTest::redirectToLocalFileRejectedAndLoggedWithoutSecrets()
{
    RecordingPart part;
    QSignalSpy completed(&part, QOverload<>::of(&OrvelPart::completed));
    loadPage(&part, QStringLiteral("http://user:secret@a.example/page?session=42"));
    // The page's own completion goes out after the view's last layout and repaint.
    QTRY_COMPARE(completed.count(), 1);
    completed.clear();
    QTest::ignoreMessage(QtWarningMsg,
        "OrvelPart::scheduleRedirection: Redirection from http://a.example/page to file:///etc/passwd REJECTED!");
    part.scheduleRedirection(0, QStringLiteral("file:///etc/passwd"), false);
    QTRY_COMPARE(completed.count(), 1);
    QVERIFY(part.hostRequests.isEmpty());
    QCOMPARE(part.scheduledRedirectionURL(), QString());
}

void PartNavigationTest::redirectFollowedThroughHost()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example/page"));
    part.internals()->pageReferrerText = QStringLiteral("http://referrer.example/");
    // The same page again (a refresh) sends the page's own referrer along.
    part.scheduleRedirection(0, QStringLiteral("http://a.example/page/"), false);
    QTRY_COMPARE(part.hostRequests.size(), 1);
    const HostRequest& request = part.hostRequests.first();
    QCOMPARE(request.kind, QStringLiteral("open"));
    QCOMPARE(request.browserArguments.frameName(), QStringLiteral("_self"));
    QCOMPARE(
        request.arguments.metaData().value(QStringLiteral("referrer")), QStringLiteral("http://referrer.example/"));
    QVERIFY(!request.arguments.metaData().contains(QStringLiteral("cross-domain")));
}

void PartNavigationTest::scriptUrlResultBecomesThePage()
{
    RecordingPart part;
    part.setJScriptEnabled(true);
    loadPage(&part, QStringLiteral("http://a.example/"), QStringLiteral("<p>old</p>"));
    ProxyDouble* proxy = proxyOf(&part);
    QVERIFY(proxy);
    proxy->result = QStringLiteral("<p>written</p>");
    QSignalSpy completed(&part, QOverload<>::of(&OrvelPart::completed));
    part.scheduleRedirection(-1, QStringLiteral("javascript:'%3Cp%3Ewritten%3C/p%3E'"), false);
    QCOMPARE(proxy->codes, QStringList {QStringLiteral("'<p>written</p>'")});
    QTRY_COMPARE(bodyText(&part), QStringLiteral("written"));
    QVERIFY(completed.count() >= 1);
    QCOMPARE(part.url(), QUrl(QStringLiteral("http://a.example/")));
}

void PartNavigationTest::setEncodingOnEmptyPart()
{
    RecordingPart part;
    QVERIFY(part.setEncoding(QStringLiteral("koi8-r"), true));
    QCOMPARE(part.encoding(), QStringLiteral("koi8-r"));
    QVERIFY(part.internals()->encodingForced);
    QVERIFY(part.url().isEmpty());
    QVERIFY(!part.xmlDocImpl());
}

void PartNavigationTest::urlSelected_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("byUser");
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("questions");

    const int left = Qt::LeftButton;
    const int middle = Qt::MiddleButton;
    const int shift = Qt::ShiftModifier;
    const int control = Qt::ControlModifier;
    const QString other = QStringLiteral("http://a.example/dir/other.html");
    QTest::newRow("plain click") << "other.html" << left << 0 << "" << true << true << "open " + other << 0;
    QTest::newRow("control click") << "other.html" << left << control << "" << true << true << "window " + other << 0;
    QTest::newRow("control click by script")
        << "other.html" << left << control << "" << false << true << "open " + other << 0;
    QTest::newRow("shift click saves") << "other.html" << left << shift << "" << true << false << "save " + other << 0;
    QTest::newRow("shift click by script")
        << "other.html" << left << shift << "" << false << true << "open " + other << 0;
    QTest::newRow("shift middle click") << "other.html" << middle << shift << "" << true << true
                                        << "lowerWindow " + other << 0;
    QTest::newRow("fragment in the page") << "page.html#x" << left << 0 << "_self" << true << false << "" << 0;
    QTest::newRow("fragment to a new window")
        << "page.html#x" << left << 0 << "_blank" << true << true << "open http://a.example/dir/page.html#x" << 0;
    QTest::newRow("javascript in capitals")
        << "JAVASCRIPT:go()" << left << 0 << "" << true << false << "script go()" << 0;
    QTest::newRow("named frame of this page")
        << "other.html" << left << 0 << "inner" << true << true << "frame inner|" + other << 0;
    QTest::newRow("error page refused") << "error:/?error=1&errText=x#http://b.example/" << left << 0 << "" << true
                                        << false << "" << 0;
    QTest::newRow("local file refused") << "file:///etc/passwd" << left << 0 << "" << true << false << "" << 1;
    QTest::newRow("local file saved only after the check")
        << "file:///etc/passwd" << left << shift << "" << true << false << "" << 1;
    QTest::newRow("local file in a new window after the check")
        << "file:///etc/passwd" << left << control << "" << true << false << "" << 1;
}

void PartNavigationTest::urlSelected()
{
    QFETCH(QString, link);
    QFETCH(int, button);
    QFETCH(int, modifiers);
    QFETCH(QString, target);
    QFETCH(bool, byUser);
    QFETCH(bool, result);
    QFETCH(QString, outcome);
    QFETCH(int, questions);

    RecordingPart part;
    part.setJScriptEnabled(true);
    loadPage(&part, QStringLiteral("http://a.example/dir/page.html"));
    addFrame(&part, QStringLiteral("inner"), QStringLiteral("http://a.example/dir/inner.html"));
    MessageBoxRecorder boxes(ZMessageBox::Cancel);

    Vessa::OpenUrlArguments arguments;
    arguments.setActionRequestedByUser(byUser);
    QCOMPARE(part.urlSelected(link, Qt::MouseButton(button), Qt::KeyboardModifiers(modifiers), target, arguments,
                 Vessa::BrowserArguments()),
        result);
    QCOMPARE(outcomeOf(part, proxyOf(&part)), outcome);
    QCOMPARE(boxes.requests.size(), questions);
    if (link.endsWith(QLatin1String("#x")) && target == QLatin1String("_self"))
        QCOMPARE(part.url().fragment(), QStringLiteral("x"));
}

void PartNavigationTest::linkRequestCarriesNavigationMetaData()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example/page.html"));
    QVERIFY(part.urlSelected(QStringLiteral("next.html"), Qt::LeftButton, Qt::NoModifier, QStringLiteral("side"),
        Vessa::OpenUrlArguments(), Vessa::BrowserArguments()));
    QCOMPARE(part.hostRequests.size(), 1);
    const HostRequest& request = part.hostRequests.first();
    // A frame name nothing here knows goes to the host, which may know a window of that name.
    QCOMPARE(request.browserArguments.frameName(), QStringLiteral("side"));
    const QMap<QString, QString>& metaData = request.arguments.metaData();
    QCOMPARE(metaData.value(QStringLiteral("main_frame_request")), QStringLiteral("TRUE"));
    QCOMPARE(metaData.value(QStringLiteral("PropagateHttpHeader")), QStringLiteral("true"));
    QCOMPARE(metaData.value(QStringLiteral("ssl_was_in_use")), QStringLiteral("FALSE"));
    QCOMPARE(metaData.value(QStringLiteral("ssl_activate_warnings")), QStringLiteral("TRUE"));
    QCOMPARE(metaData.value(QStringLiteral("referrer")), QStringLiteral("http://a.example/page.html"));
}

void PartNavigationTest::emptyHrefOpensTheFolder()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example/dir/page.html"));
    QVERIFY(part.urlSelected(
        QString(), Qt::LeftButton, Qt::NoModifier, QString(), Vessa::OpenUrlArguments(), Vessa::BrowserArguments()));
    QCOMPARE(part.hostRequests.first().url, QUrl(QStringLiteral("http://a.example/dir/")));
}

void PartNavigationTest::loadingPageStoppedOnlyWithoutTarget()
{
    for (const QString& target : {QString(), QStringLiteral("_blank")}) {
        RecordingPart part;
        part.begin(QUrl(QStringLiteral("http://a.example/")));
        part.write(QStringLiteral("<html><body>"));
        QVERIFY(!part.isComplete());
        part.urlSelected(QStringLiteral("next.html"), Qt::LeftButton, Qt::NoModifier, target, Vessa::OpenUrlArguments(),
            Vessa::BrowserArguments());
        QCOMPARE(part.isComplete(), target.isEmpty());
        QCOMPARE(part.hostRequests.size(), 1);
    }
}

void PartNavigationTest::checkLinkSecurityHoldsTokenizer()
{
    RecordingPart part;
    part.begin(QUrl(QStringLiteral("http://a.example/")));
    part.write(QStringLiteral("<html><body>"));
    MessageBoxRecorder boxes(ZMessageBox::Continue);
    boxes.watched = &part;
    QVERIFY(part.checkLinkSecurity(QUrl(QStringLiteral("file:///tmp/x")),
        zki18nd(ZLocalizedString::engineCatalog(), "<qt>Go to %1?</qt>"), QStringLiteral("Go")));
    QCOMPARE(boxes.tokenizerHeld, QList<bool> {true});
    QCOMPARE(boxes.requests.first().text, QStringLiteral("<qt>Go to file:///tmp/x?</qt>"));
    QCOMPARE(boxes.requests.first().primary.text(), QStringLiteral("Go"));
    // No message: a hard denial, with the link shown escaped.
    QVERIFY(!part.checkLinkSecurity(QUrl(QStringLiteral("file:///tmp/a<b>"))));
    QVERIFY2(!boxes.requests.last().text.contains(QLatin1String("a<b>")), qPrintable(boxes.requests.last().text));
    QCOMPARE(boxes.requests.last().type, ZMessageBox::Error);
    part.end();

    RecordingPart empty;
    QVERIFY(empty.checkLinkSecurity(QUrl(QStringLiteral("file:///etc/passwd"))));
}

void PartNavigationTest::childUrlRequest_data()
{
    QTest::addColumn<QString>("childUrl");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("frameName");
    QTest::addColumn<QString>("parentOutcome");
    QTest::addColumn<QString>("frameLoads");

    const QString next = QStringLiteral("http://a.example/next");
    QTest::newRow("script from a same-origin child runs in the parent") << "http://a.example/child"
                                                                        << "javascript:go()"
                                                                        << ""
                                                                        << "script go()"
                                                                        << "";
    QTest::newRow("script from another origin refused") << "http://b.example/child"
                                                        << "javascript:go()"
                                                        << ""
                                                        << ""
                                                        << "";
    QTest::newRow("error page refused") << "http://a.example/child"
                                        << "error:/?error=1&errText=x#http://b.example/"
                                        << "_top"
                                        << ""
                                        << "";
    QTest::newRow("_top goes to the host") << "http://a.example/child" << next << "_top"
                                           << "open " + next << "";
    QTest::newRow("_PARENT in capitals") << "http://a.example/child" << next << "_PARENT"
                                         << "open " + next << "";
    QTest::newRow("_blank opens a window") << "http://a.example/child" << next << "_blank"
                                           << "window " + next << "";
    QTest::newRow("_self loads the frame") << "http://a.example/child" << next << "_self"
                                           << "frame child|" + next << "child|" + next;
    QTest::newRow("sibling frame by name") << "http://a.example/child" << next << "sibling"
                                           << "frame sibling|" + next << "sibling|" + next;
    QTest::newRow("unknown name to the host") << "http://a.example/child" << next << "nowhere"
                                              << "open " + next << "";
}

void PartNavigationTest::childUrlRequest()
{
    QFETCH(QString, childUrl);
    QFETCH(QString, request);
    QFETCH(QString, frameName);
    QFETCH(QString, parentOutcome);
    QFETCH(QString, frameLoads);

    RecordingPart top;
    top.setJScriptEnabled(true);
    loadPage(&top, QStringLiteral("http://a.example/"));
    RecordingPart* child = addFrame(&top, QStringLiteral("child"), childUrl);
    addFrame(&top, QStringLiteral("sibling"), QStringLiteral("http://a.example/sibling"));
    connect(child->browserExtension(), &Vessa::BrowserExtension::openUrlRequestDelayed, &top,
        &OrvelPart::slotChildURLRequest);

    Vessa::BrowserArguments browserArguments;
    browserArguments.setFrameName(frameName);
    emit child->browserExtension()->openUrlRequestDelayed(QUrl(request), Vessa::OpenUrlArguments(), browserArguments);
    QCOMPARE(outcomeOf(top, proxyOf(&top)), parentOutcome);
    QCOMPARE(top.frameLoads.join(QLatin1String(", ")), frameLoads);
    if (frameName == QLatin1String("_self"))
        QVERIFY(top.frame(child)->notifyOnLoad);
}

void PartNavigationTest::lookupFrame()
{
    RecordingPart top;
    top.setObjectName(QStringLiteral("main"));
    loadPage(&top, QStringLiteral("http://a.example/"));
    RecordingPart* same = addFrame(&top, QStringLiteral("same"), QStringLiteral("http://a.example/1"));
    RecordingPart* deep = addFrame(same, QStringLiteral("deep"), QStringLiteral("http://a.example/deep"));
    RecordingPart* foreign = addFrame(&top, QStringLiteral("foreign"), QStringLiteral("http://b.example/"));
    RecordingPart* hidden = addFrame(foreign, QStringLiteral("hidden"), QStringLiteral("http://b.example/h"));
    addFrame(&top, QStringLiteral("dup"), QStringLiteral("http://a.example/outer-dup"));
    addFrame(same, QStringLiteral("dup"), QStringLiteral("http://a.example/inner-dup"));

    QCOMPARE(top.findFrame(QStringLiteral("deep")), deep);
    // Behind a part of another origin, frames are out of a link's reach...
    QCOMPARE(top.findFrame(QStringLiteral("hidden")), nullptr);
    QCOMPARE(top.findFramePart(QStringLiteral("hidden")), nullptr);
    // ...but the host may find them for a part that may navigate them.
    PartInternals* state = top.internals();
    QCOMPARE(state->lookupFrame(&top, QStringLiteral("hidden"), nullptr, true), foreign);
    QCOMPARE(state->lookupFrame(same, QStringLiteral("hidden"), nullptr, true), foreign);
    QCOMPARE(state->lookupFrame(hidden, QStringLiteral("foreign"), nullptr, true), &top);
    QCOMPARE(state->lookupFrame(hidden, QStringLiteral("same"), nullptr, true), nullptr);
    // The top-level part by its own name: the host's search only.
    QCOMPARE(state->lookupFrame(&top, QStringLiteral("main"), nullptr, true), &top);
    orvel::ChildFrame* record = nullptr;
    QCOMPARE(top.findFrameParent(&top, QStringLiteral("main"), &record), nullptr);
    QVERIFY(!record);
    // The outer of two frames of one name wins.
    QCOMPARE(top.findFrameParent(&top, QStringLiteral("dup"), &record), &top);
    QCOMPARE(record->childPart->url(), QUrl(QStringLiteral("http://a.example/outer-dup")));
    QCOMPARE(foreign->findFrame(QStringLiteral("hidden")), hidden);
    QCOMPARE(state->lookupFrame(nullptr, QStringLiteral("same"), &record, false), nullptr);
}

void PartNavigationTest::mayNavigate_data()
{
    QTest::addColumn<QString>("actor");
    QTest::addColumn<QString>("candidate");
    QTest::addColumn<bool>("allowed");

    QTest::newRow("its own top-level part") << "foreign"
                                            << "top" << true;
    QTest::newRow("a sibling of another origin") << "foreign"
                                                 << "same" << false;
    QTest::newRow("below itself") << "top"
                                  << "hidden" << true;
    QTest::newRow("below a part of its origin") << "deep"
                                                << "same2" << true;
    QTest::newRow("itself") << "hidden"
                            << "hidden" << true;
    QTest::newRow("no candidate") << "foreign"
                                  << "" << true;
    QTest::newRow("opened by a part it may navigate") << "top"
                                                      << "popup" << true;
    QTest::newRow("opened by a part it may not navigate") << "foreign"
                                                          << "popup" << false;
    QTest::newRow("openers in a ring") << "foreign"
                                       << "ring" << false;
}

void PartNavigationTest::mayNavigate()
{
    QFETCH(QString, actor);
    QFETCH(QString, candidate);
    QFETCH(bool, allowed);

    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example/"));
    QMap<QString, OrvelPart*> parts;
    parts.insert(QStringLiteral("top"), &top);
    parts.insert(QStringLiteral("same"), addFrame(&top, QStringLiteral("same"), QStringLiteral("http://a.example/1")));
    parts.insert(QStringLiteral("same2"), addFrame(&top, QStringLiteral("same2"), QStringLiteral("http://c.example/")));
    parts.insert(QStringLiteral("deep"),
        addFrame(parts.value(QStringLiteral("same")), QStringLiteral("deep"), QStringLiteral("http://a.example/d")));
    parts.insert(
        QStringLiteral("foreign"), addFrame(&top, QStringLiteral("foreign"), QStringLiteral("http://b.example/")));
    parts.insert(QStringLiteral("hidden"),
        addFrame(
            parts.value(QStringLiteral("foreign")), QStringLiteral("hidden"), QStringLiteral("http://b.example/h")));
    RecordingPart popup;
    loadPage(&popup, QStringLiteral("http://d.example/"));
    popup.setOpener(parts.value(QStringLiteral("same")));
    parts.insert(QStringLiteral("popup"), &popup);
    RecordingPart ring;
    RecordingPart ringOpener;
    loadPage(&ring, QStringLiteral("http://e.example/"));
    loadPage(&ringOpener, QStringLiteral("http://f.example/"));
    ring.setOpener(&ringOpener);
    ringOpener.setOpener(&ring);
    parts.insert(QStringLiteral("ring"), &ring);

    // "same2" is of another origin than "deep", but its parent is deep's origin.
    QCOMPARE(PartInternals::mayNavigate(parts.value(actor), parts.value(candidate)), allowed);
}

void PartNavigationTest::frameSearchesFramesBeforeObjects()
{
    RecordingPart top;
    auto* child = new RecordingPart(&top);
    orvel::ChildFrame* object = top.addChildFrame(orvel::ChildFrame::KindObject, QStringLiteral("o"), child);
    QCOMPARE(top.frame(child), object);
    orvel::ChildFrame* frame = top.addChildFrame(orvel::ChildFrame::KindFrame, QStringLiteral("f"), child);
    QCOMPARE(top.frame(child), frame);
    QCOMPARE(top.frame(&top), nullptr);
    // Objects are never found by name.
    QCOMPARE(top.findFramePart(QStringLiteral("o")), nullptr);
}

QTEST_MAIN(PartNavigationTest)

#include "tst_part_navigation.moc"
