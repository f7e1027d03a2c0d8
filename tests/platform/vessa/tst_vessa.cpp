/*
 * Checks the value-like and process-wide pieces of Vessa that need no widgets: the parsing of
 * JavaScript advice, the history provider, and the three argument classes. The two _data slots
 * fill tables whose rows QtTest feeds one at a time to the slot of the same name without the
 * suffix. The history slots share one provider per process, reached through
 * HistoryProvider::self(), so each has to leave it in a state the next can start from. The
 * argument slots work on local objects and share nothing.
 */
#include "platform/vessa/browser_arguments.h"
#include "platform/vessa/history_provider.h"
#include "platform/vessa/html_settings_interface.h"
#include "platform/vessa/open_url_arguments.h"
#include "platform/vessa/window_args.h"

#include <QSignalSpy>
#include <QtTest>

using Vessa::HtmlSettingsInterface;
// QtTest keeps column values by metatype, so addColumn and QFETCH on this enum do not compile
// without the declaration.
Q_DECLARE_METATYPE(HtmlSettingsInterface::JavaScriptAdvice)

namespace {

// Stores nothing and answers by prefix, so a true reply for an address that was never inserted can
// only have come from this provider.
class HostHistory : public Vessa::HistoryProvider {
public:
    bool contains(const QString& item) const override { return item.startsWith("http://host/"); }
};

} // namespace

class VessaTest : public QObject {
    Q_OBJECT
private slots:
    void adviceText_data();
    void adviceText();
    void adviceRoundTrip();
    void splitDomainAdvice_data();
    void splitDomainAdvice();
    void historyProvider();
    void hostHistoryReplacesDefault();
    void argumentDefaults();
    void argumentsAreValues();
};

void VessaTest::adviceText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<HtmlSettingsInterface::JavaScriptAdvice>("advice");
    // Case and surrounding spaces do not matter: "Accept", "REJECT" and " reject " are all
    // recognised. Empty or unknown words fall back to JavaScriptDunno rather than failing.
    QTest::newRow("accept") << "accept" << HtmlSettingsInterface::JavaScriptAccept;
    QTest::newRow("Accept") << "Accept" << HtmlSettingsInterface::JavaScriptAccept;
    QTest::newRow("REJECT") << "REJECT" << HtmlSettingsInterface::JavaScriptReject;
    QTest::newRow("spaces") << " reject " << HtmlSettingsInterface::JavaScriptReject;
    QTest::newRow("empty") << "" << HtmlSettingsInterface::JavaScriptDunno;
    QTest::newRow("other") << "maybe" << HtmlSettingsInterface::JavaScriptDunno;
}

void VessaTest::adviceText()
{
    QFETCH(QString, text);
    QFETCH(HtmlSettingsInterface::JavaScriptAdvice, advice);
    QCOMPARE(HtmlSettingsInterface::textToJavascriptAdvice(text), advice);
}

void VessaTest::adviceRoundTrip()
{
    for (auto advice : {HtmlSettingsInterface::JavaScriptDunno, HtmlSettingsInterface::JavaScriptAccept,
             HtmlSettingsInterface::JavaScriptReject}) {
        QCOMPARE(HtmlSettingsInterface::textToJavascriptAdvice(HtmlSettingsInterface::javascriptAdviceToText(advice)),
            advice);
    }
    // The number itself is pinned, not just the name, so reordering the enum shows up here.
    QCOMPARE(int(HtmlSettingsInterface::JavaScriptAccept), 1);
    // Dunno is written as empty text. The loop above works for it because empty text is parsed
    // back to Dunno.
    QVERIFY(HtmlSettingsInterface::javascriptAdviceToText(HtmlSettingsInterface::JavaScriptDunno).isEmpty());
}

void VessaTest::splitDomainAdvice_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<HtmlSettingsInterface::JavaScriptAdvice>("java");
    QTest::addColumn<HtmlSettingsInterface::JavaScriptAdvice>("script");
    // An entry is domain:java:script. Here the first field gives the domain, "accept" the Java
    // advice and "reject" the JavaScript advice.
    QTest::newRow("both") << "www.example.org:accept:reject"
                          << "www.example.org" << HtmlSettingsInterface::JavaScriptAccept
                          << HtmlSettingsInterface::JavaScriptReject;
    QTest::newRow("java only") << ".example.org:reject"
                               << ".example.org" << HtmlSettingsInterface::JavaScriptReject
                               << HtmlSettingsInterface::JavaScriptDunno;
    // The empty field between the two colons keeps its place: Java becomes Dunno and "Accept"
    // still lands in the script slot.
    QTest::newRow("script only") << "a.b::Accept"
                                 << "a.b" << HtmlSettingsInterface::JavaScriptDunno
                                 << HtmlSettingsInterface::JavaScriptAccept;
    // The domain comes back in lower case, and both missing fields read as Dunno.
    QTest::newRow("domain only") << "Example.ORG"
                                 << "example.org" << HtmlSettingsInterface::JavaScriptDunno
                                 << HtmlSettingsInterface::JavaScriptDunno;
    QTest::newRow("empty domain") << ":accept:accept"
                                  << "" << HtmlSettingsInterface::JavaScriptAccept
                                  << HtmlSettingsInterface::JavaScriptAccept;
    QTest::newRow("empty") << ""
                           << "" << HtmlSettingsInterface::JavaScriptDunno << HtmlSettingsInterface::JavaScriptDunno;
    // Only the first three fields count; the trailing "reject" must not override the script
    // advice.
    QTest::newRow("extra fields ignored")
        << "h:accept:accept:reject"
        << "h" << HtmlSettingsInterface::JavaScriptAccept << HtmlSettingsInterface::JavaScriptAccept;
}

void VessaTest::splitDomainAdvice()
{
    QFETCH(QString, entry);
    QFETCH(QString, domain);
    QFETCH(HtmlSettingsInterface::JavaScriptAdvice, java);
    QFETCH(HtmlSettingsInterface::JavaScriptAdvice, script);
    // The outputs start with wrong values on purpose. For the "empty" row, a function that
    // returned early without writing would leave "stale" and two Rejects, and the comparisons
    // would fail.
    QString d = QStringLiteral("stale");
    auto j = HtmlSettingsInterface::JavaScriptReject;
    auto s = HtmlSettingsInterface::JavaScriptReject;
    HtmlSettingsInterface::splitDomainAdvice(entry, d, j, s);
    QCOMPARE(d, domain);
    QCOMPARE(j, java);
    QCOMPARE(s, script);
}

void VessaTest::historyProvider()
{
    Vessa::HistoryProvider* history = Vessa::HistoryProvider::self();
    QVERIFY(history);
    QVERIFY(Vessa::HistoryProvider::exists());
    // Repeated calls hand out the same object, so the signal spy below watches the provider
    // everyone else uses.
    QCOMPARE(Vessa::HistoryProvider::self(), history);

    QSignalSpy inserted(history, &Vessa::HistoryProvider::inserted);
    QVERIFY(!history->contains("http://example.org/"));
    // Three inserts give one signal: the second is a duplicate and the third a null string, and
    // neither is announced.
    history->insert("http://example.org/");
    history->insert("http://example.org/");
    history->insert(QString());
    QCOMPARE(inserted.count(), 1);
    QVERIFY(history->contains("http://example.org/"));
    QVERIFY(!history->contains("http://example.org")); // exact addresses only
    history->remove("http://example.org/");
    QVERIFY(!history->contains("http://example.org/"));
    history->insert("http://a/");
    history->clear();
    QVERIFY(!history->contains("http://a/"));

    // Addresses whose lengths differ by 64, and others of the same length: removing one of them, or
    // clearing and inserting again, leaves every other one found.
    const QString shortAddress = QStringLiteral("http://b/");
    const QString longAddress = shortAddress + QString(64, QLatin1Char('x'));
    history->insert(shortAddress);
    history->insert(longAddress);
    history->insert(QStringLiteral("http://c/"));
    history->remove(shortAddress);
    QVERIFY(history->contains(longAddress));
    QVERIFY(history->contains(QStringLiteral("http://c/")));
    QVERIFY(!history->contains(shortAddress));
    QVERIFY(!history->contains(QStringLiteral("http://d/")));
    history->clear();
    QVERIFY(!history->contains(longAddress));
    history->insert(longAddress);
    QVERIFY(history->contains(longAddress));
    // The provider outlives this slot, so its entries are dropped here.
    history->clear();
}

void VessaTest::hostHistoryReplacesDefault()
{
    // The default one goes away; a host's provider then serves until it is deleted.
    delete Vessa::HistoryProvider::self();
    QVERIFY(!Vessa::HistoryProvider::exists());
    {
        // Constructing a provider is enough to register it; self() then returns it instead of
        // making a default one.
        HostHistory host;
        QCOMPARE(Vessa::HistoryProvider::self(), &host);
        QVERIFY(Vessa::HistoryProvider::self()->contains("http://host/page"));
    }
    // This has to be asked before the next self(), which creates a fresh default provider when
    // there is none. That one knows nothing of the host's prefix rule.
    QVERIFY(!Vessa::HistoryProvider::exists());
    QVERIFY(!Vessa::HistoryProvider::self()->contains("http://host/page"));
}

void VessaTest::argumentDefaults()
{
    const Vessa::OpenUrlArguments open;
    QVERIFY(open.mimeType().isEmpty());
    QVERIFY(!open.reload());
    QCOMPARE(open.xOffset(), 0);
    QVERIFY(open.metaData().isEmpty());
    QVERIFY(open.actionRequestedByUser());

    const Vessa::BrowserArguments browser;
    QVERIFY(browser.frameName().isEmpty());
    QVERIFY(!browser.doPost() && !browser.lockHistory() && !browser.softReload() && !browser.newTab()
        && !browser.forcesNewWindow() && !browser.redirectedRequest());

    const Vessa::WindowArgs window;
    // Unset geometry is -1, which keeps it apart from 0, a usable coordinate.
    QCOMPARE(window.x(), -1);
    QCOMPARE(window.height(), -1);
    QVERIFY(window.isMenuBarVisible() && window.toolBarsVisible() && window.isStatusBarVisible()
        && window.scrollBarsVisible() && window.isResizable());
    QVERIFY(!window.isFullScreen() && !window.lowerWindow());
}

void VessaTest::argumentsAreValues()
{
    Vessa::OpenUrlArguments open;
    open.metaData().insert("referrer", "http://a/");
    Vessa::OpenUrlArguments copy = open;
    // metaData() gives write access to the map inside the object. The copy now holds two entries
    // while the original must still hold one.
    copy.metaData().insert("cross-domain", "http://b/");
    copy.setReload(true);
    QCOMPARE(open.metaData().size(), 1);
    QVERIFY(!open.reload());

    // They travel through QVariant, as signal arguments do.
    const QVariant v = QVariant::fromValue(copy);
    QCOMPARE(v.value<Vessa::OpenUrlArguments>().metaData().value("cross-domain"), QStringLiteral("http://b/"));

    Vessa::BrowserArguments browser;
    browser.setFrameName("_blank");
    browser.setDocState({"a", "b"});
    // The extra parentheses keep the preprocessor from splitting the braced list at its comma into
    // further macro arguments.
    QCOMPARE(QVariant::fromValue(browser).value<Vessa::BrowserArguments>().docState(), (QStringList {"a", "b"}));

    Vessa::WindowArgs window;
    window.setLowerWindow(true);
    QVERIFY(QVariant::fromValue(window).value<Vessa::WindowArgs>().lowerWindow());
}

QTEST_GUILESS_MAIN(VessaTest)
#include "tst_vessa.moc"
