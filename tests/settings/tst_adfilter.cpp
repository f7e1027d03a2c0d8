/*
 * Checks the ad filter of OrvelSettings from its configuration files to its verdicts on addresses.
 * Each test writes the engine's file, and sometimes the host's, through the shared fixture, then
 * builds an OrvelSettings, which reads them in its constructor; isAdFiltered() gives the verdict
 * and adFilteredBy() the matching rule. Subscribed lists come from a local copy in the data folder
 * or from a download, which finishes only while the event loop runs. init() empties both
 * configuration files before each test or data row but leaves the data folder alone, so tests that
 * use a list set up its local copy themselves.
 */
#include "settings/orvel_settings.h"

#include "list_server.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "settings_fixture.h"

#include <QDir>
#include <QtTest>

#include <memory>

class TestAdFilter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void queries_data();
    void queries();
    void disabledFilterStillReports();
    void hostPassReplacesRules();
    void addAdFilterStoresRule();
    void addAdFilterRefusesInvalid_data();
    void addAdFilterRefusesInvalid();
    void localListFile();
    void subscriptionKeys_data();
    void subscriptionKeys();
    void downloadMissingList();
    void maxAge_data();
    void maxAge();
    void failedDownloadKeepsCopy();
    void settingsGoneBeforeDownload();
    void errorPageIsNotStored();
    void listOverHttp();

private:
    // A list served through the transfer layer's file: transport.
    QString writeSource(const QString& text)
    {
        const QString path = m_fixture->root() + QLatin1String("/served/list.txt");
        SettingsFixture::writeFile(path, text);
        return QUrl::fromLocalFile(path).toString();
    }
    // extra goes ahead of the list's own keys in the same group, so it must be empty or consist of
    // whole lines, each ending in a newline.
    QString subscription(const QString& url, const QString& localName, const QString& extra = QString())
    {
        return QStringLiteral("[Filter Settings]\nEnabled=true\n") + extra
            + QStringLiteral("HTMLFilterListName-1=list\nHTMLFilterListURL-1=") + url
            + QStringLiteral("\nHTMLFilterListLocalFilename-1=") + localName + QLatin1Char('\n');
    }
    static QString readFile(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    // Backdates a file by whole calendar days; noon keeps the hour of the run out of the result. A
    // failed QVERIFY here ends this helper alone, not the test that called it.
    static void setAge(const QString& path, int days)
    {
        QFile file(path);
        // ReadWrite leaves the text in place, where WriteOnly by itself would truncate it;
        // setFileTime() needs the file open.
        QVERIFY(file.open(QIODevice::ReadWrite));
        const QDateTime when(QDate::currentDate().addDays(-days), QTime(12, 0));
        QVERIFY(file.setFileTime(when, QFileDevice::FileModificationTime));
    }

    QString listPath(const QString& name) const { return m_fixture->dataDir() + QLatin1String("/orvel/") + name; }

    std::unique_ptr<SettingsFixture> m_fixture;
    QList<ZMessageBox::Request> m_dialogs;
};

void TestAdFilter::initTestCase()
{
    m_fixture.reset(new SettingsFixture);
    QVERIFY(m_fixture->isValid());
    // The hook supplies the answer to each box, so a refused rule does not leave the run waiting
    // for a click, and it keeps the request for the test to inspect.
    ZMessageBox::setTestHook([this](const ZMessageBox::Request& request) {
        m_dialogs << request;
        return ZMessageBox::Answer {ZMessageBox::Ok, false};
    });
}

void TestAdFilter::cleanupTestCase()
{
    // The hook captures this object and is held outside it, so it is taken out while the object
    // still exists.
    ZMessageBox::setTestHook(ZMessageBox::TestHook());
}

void TestAdFilter::init()
{
    m_fixture->writeConfigs(QString(), QString());
    m_dialogs.clear();
}

void TestAdFilter::queries_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("blocked");
    QTest::addColumn<QString>("rule");
    QTest::addColumn<int>("whiteListed"); // -1: the flag is left untouched

    QTest::newRow("block list") << "http://x/ads/1.png" << true << "ads" << 0;
    // This address contains both ads and goodads; the @@ rule wins and is the one reported,
    // without its prefix.
    QTest::newRow("both lists: allowed") << "http://x/goodads/1.png" << false << "goodads" << 1;
    QTest::newRow("expression rule") << "http://x/tracker.js" << true << "track(er)?[.]js" << 0;
    QTest::newRow("key not beginning with Filter") << "http://x/banner.png" << false << QString() << -1;
    // The two methods differ here: the rule matches and is reported, yet the address is not
    // blocked. The next row shows that the exemption does not extend to the scheme in capitals.
    QTest::newRow("data url never blocked") << "data:text/plain,ads" << false << "ads" << 0;
    QTest::newRow("data scheme in capitals") << "DATA:text/plain,ads" << true << "ads" << 0;
    QTest::newRow("nothing matches") << "http://x/y" << false << QString() << -1;
}

void TestAdFilter::queries()
{
    QFETCH(QString, url);
    QFETCH(bool, blocked);
    QFETCH(QString, rule);
    QFETCH(int, whiteListed);

    // FilterX shows that a rule key needs no number, only the prefix Filter; NotAFilter contains
    // the word but does not begin with it, so banner never becomes a rule.
    m_fixture->writeEngine(QStringLiteral("[Filter Settings]\nEnabled=true\nFilter-0=ads\nFilter-1=@@goodads\n"
                                          "FilterX=/track(er)?[.]js/\nNotAFilter=banner\n"));
    const OrvelSettings settings;
    QVERIFY(settings.isAdFilterEnabled());
    QCOMPARE(settings.isAdFiltered(url), blocked);
    // Both starting values are needed to tell an untouched flag from a written one: when nothing
    // matches, the flag must end false, then true, while for a blocked address it ends false both
    // times.
    for (const bool initial : {false, true}) {
        bool flag = initial;
        QCOMPARE(settings.adFilteredBy(url, &flag), rule);
        QCOMPARE(flag, whiteListed == -1 ? initial : bool(whiteListed));
    }
    QCOMPARE(settings.adFilteredBy(url), rule); // the flag may be absent
}

void TestAdFilter::disabledFilterStillReports()
{
    m_fixture->writeEngine(QStringLiteral("[Filter Settings]\nEnabled=false\nFilter-0=ads\n"));
    OrvelSettings settings;
    // Rules of a disabled filter are not even loaded.
    QCOMPARE(settings.adFilteredBy(QStringLiteral("http://x/ads")), QString());

    // An added rule joins the set in memory although the filter is off. isAdFiltered() honours the
    // switch, adFilteredBy() does not.
    settings.addAdFilter(QStringLiteral("banner"));
    QVERIFY(!settings.isAdFiltered(QStringLiteral("http://x/banner")));
    bool white = true;
    QCOMPARE(settings.adFilteredBy(QStringLiteral("http://x/banner"), &white), QStringLiteral("banner"));
    QVERIFY(!white);
}

void TestAdFilter::hostPassReplacesRules()
{
    // A host "Filter Settings" group clears the engine's rules and loads its own.
    m_fixture->writeConfigs(QStringLiteral("[Filter Settings]\nEnabled=true\nFilter-0=ads\n"),
        QStringLiteral("[Filter Settings]\nEnabled=true\nFilter-0=banner\n"));
    OrvelSettings settings;
    QVERIFY(!settings.isAdFiltered(QStringLiteral("http://x/ads")));
    QVERIFY(settings.isAdFiltered(QStringLiteral("http://x/banner")));

    // Without the group the engine's rules stay.
    m_fixture->writeHost(QStringLiteral("[HTML Settings]\nMinimumFontSize=8\n"));
    settings.init();
    QVERIFY(settings.isAdFiltered(QStringLiteral("http://x/ads")));
}

void TestAdFilter::addAdFilterStoresRule()
{
    // Count gives the next number to use, whether or not lower keys exist: starting from 2, the
    // three rules become Filter-2 to Filter-4 and Count ends at 5.
    m_fixture->writeEngine(QStringLiteral("[Filter Settings]\nEnabled=true\nCount=2\n"));
    OrvelSettings settings;
    settings.addAdFilter(QStringLiteral("banner"));
    settings.addAdFilter(QStringLiteral("@@goodbanner"));
    // A comment is stored like any valid text, though the rule set ignores it.
    settings.addAdFilter(QStringLiteral("!just a note"));
    QVERIFY(m_dialogs.isEmpty());

    QVERIFY(settings.isAdFiltered(QStringLiteral("http://x/banner")));
    QVERIFY(!settings.isAdFiltered(QStringLiteral("http://x/goodbanner")));

    // Opened after the calls and read from the file, so the values show what reached the disk, not
    // what settings holds in memory.
    ZConfig engine(m_fixture->configDir() + QLatin1String("/orvelrc"), ZConfig::SimpleConfig);
    const ZConfigGroup group = engine.group(QStringLiteral("Filter Settings"));
    QCOMPARE(group.readEntry(QStringLiteral("Filter-2"), QString()), QStringLiteral("banner"));
    QCOMPARE(group.readEntry(QStringLiteral("Filter-3"), QString()), QStringLiteral("@@goodbanner"));
    QCOMPARE(group.readEntry(QStringLiteral("Filter-4"), QString()), QStringLiteral("!just a note"));
    QCOMPARE(group.readEntry(QStringLiteral("Count"), 0), 5);

    // The stored rules come back at the next read.
    const OrvelSettings reread;
    QVERIFY(reread.isAdFiltered(QStringLiteral("http://x/banner")));
    QVERIFY(!reread.isAdFiltered(QStringLiteral("http://x/goodbanner")));
}

void TestAdFilter::addAdFilterRefusesInvalid_data()
{
    QTest::addColumn<QString>("rule");
    QTest::newRow("broken expression") << "/ads(/";
    QTest::newRow("back-reference") << "/(ad)\\1/";
    QTest::newRow("broken wildcard set") << "ads[x";
}

void TestAdFilter::addAdFilterRefusesInvalid()
{
    QFETCH(QString, rule);
    m_fixture->writeEngine(QStringLiteral("[Filter Settings]\nEnabled=true\n"));
    OrvelSettings settings;
    settings.addAdFilter(rule);

    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs.first().type, ZMessageBox::Error);
    QCOMPARE(m_dialogs.first().title, QStringLiteral("Filter error"));
    QVERIFY(!m_dialogs.first().text.isEmpty());
    QVERIFY(!m_dialogs.first().parent);

    ZConfig engine(m_fixture->configDir() + QLatin1String("/orvelrc"), ZConfig::SimpleConfig);
    const ZConfigGroup group = engine.group(QStringLiteral("Filter Settings"));
    QVERIFY(!group.hasKey(QStringLiteral("Count")));
    QVERIFY(!group.hasKey(QStringLiteral("Filter-0")));
}

void TestAdFilter::localListFile()
{
    // Lists separate sections with blank lines; the rules after them count too.
    SettingsFixture::writeFile(listPath(QStringLiteral("list.txt")),
        QStringLiteral("first\n\n  second  \n! a comment\n@@allowed\n\n\nlast\n"));
    // The copy has just been written, so no download is due and it does not matter that the
    // address leads nowhere.
    m_fixture->writeEngine(QStringLiteral("[Filter Settings]\nEnabled=true\n"
                                          "HTMLFilterListName-1=My list\n"
                                          "HTMLFilterListURL-1=file:///nowhere/list.txt\n"
                                          "HTMLFilterListLocalFilename-1=list.txt\n"));
    const OrvelSettings settings;
    QVERIFY(settings.isAdFiltered(QStringLiteral("http://x/first")));
    // Matches only if the blanks around the rule were trimmed, as the address has none.
    QVERIFY(settings.isAdFiltered(QStringLiteral("http://x/second")));
    QVERIFY(settings.isAdFiltered(QStringLiteral("http://x/last")));
    QVERIFY(!settings.isAdFiltered(QStringLiteral("http://x/first/allowed")));
    QVERIFY(!settings.isAdFiltered(QStringLiteral("http://x/comment")));
}

void TestAdFilter::subscriptionKeys_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("loaded");

    const QString url = QStringLiteral("HTMLFilterListURL-%1=file:///nowhere/l.txt\n");
    const QString file = QStringLiteral("HTMLFilterListLocalFilename-%1=sub.txt\n");
    QTest::newRow("subscribed") << "HTMLFilterListName-3=x\n" + url.arg(3) + file.arg(3) << true;
    // The comparison is exact: false switches a list off, False does not.
    QTest::newRow("enabled value other than false")
        << "HTMLFilterListName-3=x\nHTMLFilterListEnabled-3=False\n" + url.arg(3) + file.arg(3) << true;
    QTest::newRow("disabled") << "HTMLFilterListName-3=x\nHTMLFilterListEnabled-3=false\n" + url.arg(3) + file.arg(3)
                              << false;
    QTest::newRow("number zero") << "HTMLFilterListName-0=x\n" + url.arg(0) + file.arg(0) << false;
    QTest::newRow("negative number") << "HTMLFilterListName--2=x\n" + url.arg(-2) + file.arg(-2) << false;
    QTest::newRow("not a number") << "HTMLFilterListName-a=x\n" + url.arg("a") + file.arg("a") << false;
    QTest::newRow("no url") << "HTMLFilterListName-3=x\n" + file.arg(3) << false;
    QTest::newRow("name key missing") << url.arg(3) + file.arg(3) << false;
    // The configured name is reduced to its last component: the copy stays in the folder.
    QTest::newRow("path climbing out") << "HTMLFilterListName-3=x\n" + url.arg(3)
            + "HTMLFilterListLocalFilename-3=../../sub.txt\n"
                                       << true;
    QTest::newRow("absolute path") << "HTMLFilterListName-3=x\n" + url.arg(3)
            + "HTMLFilterListLocalFilename-3=/etc/sub.txt\n"
                                   << true;
    // The last component decides: ../../sub.txt and /etc/sub.txt above come down to sub.txt,
    // whereas .. is no file name and sub/ below leaves nothing after the slash.
    QTest::newRow("parent folder refused")
        << "HTMLFilterListName-3=x\n" + url.arg(3) + "HTMLFilterListLocalFilename-3=..\n"
        << false;
    QTest::newRow("folder name refused") << "HTMLFilterListName-3=x\n" + url.arg(3)
            + "HTMLFilterListLocalFilename-3=sub/\n"
                                         << false;
    QTest::newRow("filter off") << "Enabled=false\nHTMLFilterListName-3=x\n" + url.arg(3) + file.arg(3) << false;
}

void TestAdFilter::subscriptionKeys()
{
    QFETCH(QString, keys);
    QFETCH(bool, loaded);
    SettingsFixture::writeFile(listPath(QStringLiteral("sub.txt")), QStringLiteral("subscribed-rule\n"));
    // A second sub.txt one folder above the lists carries its own rule, so reading that file by
    // mistake would show up as outside-rule.
    SettingsFixture::writeFile(m_fixture->dataDir() + QLatin1String("/sub.txt"), QStringLiteral("outside-rule\n"));

    QString config = QStringLiteral("[Filter Settings]\n");
    if (!keys.startsWith(QLatin1String("Enabled")))
        config += QLatin1String("Enabled=true\n");
    m_fixture->writeEngine(config + keys);
    const OrvelSettings settings;
    // adFilteredBy() also reports rules while the filter is off, so this checks whether the list
    // was loaded, not whether it blocks.
    QCOMPARE(settings.adFilteredBy(QStringLiteral("http://x/subscribed-rule")).isEmpty(), !loaded);
    QVERIFY(settings.adFilteredBy(QStringLiteral("http://x/outside-rule")).isEmpty());
}

void TestAdFilter::downloadMissingList()
{
    const QString url = writeSource(QStringLiteral("fetched-rule\n\n@@fetched-rule/ok\n"));
    QDir(m_fixture->dataDir()).removeRecursively(); // the folder is made when the list is stored
    // The configured name climbs out of the folder; the copy still lands inside it.
    m_fixture->writeEngine(subscription(url, QStringLiteral("../../fetched.txt")));
    const OrvelSettings settings;
    // The download cannot deliver before the event loop runs, so the rule is still absent;
    // QTRY_VERIFY then runs the loop until it arrives or the time is up. The object is const, yet
    // its rules still grow.
    QVERIFY(!settings.isAdFiltered(QStringLiteral("http://x/fetched-rule")));
    QTRY_VERIFY(settings.isAdFiltered(QStringLiteral("http://x/fetched-rule")));
    QVERIFY(!settings.isAdFiltered(QStringLiteral("http://x/fetched-rule/ok")));
    QCOMPARE(readFile(listPath(QStringLiteral("fetched.txt"))), QStringLiteral("fetched-rule\n\n@@fetched-rule/ok\n"));
    // From data/orvel, ../../fetched.txt would lead to the fixture's root, so that is where a
    // stray copy would lie.
    QVERIFY(!QFile::exists(m_fixture->root() + QLatin1String("/fetched.txt")));

    // The stored copy serves the next read without a download.
    QFile::remove(m_fixture->root() + QLatin1String("/served/list.txt"));
    // The source is gone and the event loop does not run before the check, so the rule can only
    // stem from the stored copy.
    const OrvelSettings reread;
    QVERIFY(reread.isAdFiltered(QStringLiteral("http://x/fetched-rule")));
}

void TestAdFilter::maxAge_data()
{
    QTest::addColumn<QString>("maxAge"); // the key's line, empty for none
    QTest::addColumn<int>("age"); // days since the local copy was written
    QTest::addColumn<bool>("fetched");

    // A list is fetched once its copy is older than the limit in days: with 5, day 5 keeps it and
    // day 6 replaces it. A missing, zero or non-numeric limit gives the same results here as a
    // limit of 1.
    QTest::newRow("missing, today") << QString() << 0 << false;
    QTest::newRow("missing, yesterday") << QString() << 1 << false;
    QTest::newRow("missing, before yesterday") << QString() << 2 << true;
    QTest::newRow("zero, yesterday") << "HTMLFilterListMaxAgeDays=0\n" << 1 << false;
    QTest::newRow("one, before yesterday") << "HTMLFilterListMaxAgeDays=1\n" << 2 << true;
    QTest::newRow("not a number") << "HTMLFilterListMaxAgeDays=week\n" << 2 << true;
    QTest::newRow("five, five days") << "HTMLFilterListMaxAgeDays=5\n" << 5 << false;
    QTest::newRow("five, six days") << "HTMLFilterListMaxAgeDays=5\n" << 6 << true;
}

void TestAdFilter::maxAge()
{
    QFETCH(QString, maxAge);
    QFETCH(int, age);
    QFETCH(bool, fetched);

    const QString url = writeSource(QStringLiteral("new-rule\n"));
    const QString local = listPath(QStringLiteral("aged.txt"));
    SettingsFixture::writeFile(local, QStringLiteral("old-rule\n"));
    // Has to follow the write, which sets the file's time to now.
    setAge(local, age);
    m_fixture->writeEngine(subscription(url, QStringLiteral("aged.txt"), maxAge));

    const OrvelSettings settings;
    // The local copy is loaded at once either way.
    QVERIFY(settings.isAdFiltered(QStringLiteral("http://x/old-rule")));
    if (fetched) {
        QTRY_VERIFY(settings.isAdFiltered(QStringLiteral("http://x/new-rule")));
        // Compared without another wait: the copy must be on disk by the time its rules take
        // effect.
        QCOMPARE(readFile(local), QStringLiteral("new-rule\n"));
        // Until the next read the old copy's rules stay too.
        QVERIFY(settings.isAdFiltered(QStringLiteral("http://x/old-rule")));
    } else {
        // No event marks a download that does not start, so the loop runs for a while to give an
        // unwanted one the chance to show.
        QTest::qWait(100);
        QVERIFY(!settings.isAdFiltered(QStringLiteral("http://x/new-rule")));
        QCOMPARE(readFile(local), QStringLiteral("old-rule\n"));
    }
}

void TestAdFilter::failedDownloadKeepsCopy()
{
    const QString local = listPath(QStringLiteral("kept.txt"));
    SettingsFixture::writeFile(local, QStringLiteral("kept-rule\n"));
    // Thirty days is past the default limit, so a download is due, and its source does not exist.
    setAge(local, 30);
    const QString missing = QUrl::fromLocalFile(m_fixture->root() + QLatin1String("/no/such/list.txt")).toString();
    m_fixture->writeEngine(subscription(missing, QStringLiteral("kept.txt")));

    const OrvelSettings settings;
    QTest::qWait(100);
    QVERIFY(settings.isAdFiltered(QStringLiteral("http://x/kept-rule")));
    QCOMPARE(readFile(local), QStringLiteral("kept-rule\n"));
}

void TestAdFilter::settingsGoneBeforeDownload()
{
    const QString url = writeSource(QStringLiteral("late-rule\n"));
    QFile::remove(listPath(QStringLiteral("late.txt")));
    m_fixture->writeEngine(subscription(url, QStringLiteral("late.txt")));
    {
        // Destroyed before the event loop runs, so the result can come only after its receiver is
        // gone.
        const OrvelSettings settings;
    }
    // The result finds nobody to deliver to and is dropped.
    QTest::qWait(100);
    QVERIFY(!QFile::exists(listPath(QStringLiteral("late.txt"))));
}

void TestAdFilter::errorPageIsNotStored()
{
    // The transfer itself succeeds and brings a body, so the page has to be turned down for its
    // status.
    ListServer server(404, "<html>not-found-page</html>\n");
    QVERIFY(server.isListening());
    const QString local = listPath(QStringLiteral("served.txt"));
    SettingsFixture::writeFile(local, QStringLiteral("kept-rule\n"));
    setAge(local, 30);
    m_fixture->writeEngine(
        subscription(server.url(QStringLiteral("/list.txt")).toString(), QStringLiteral("served.txt")));

    const OrvelSettings settings;
    // Waiting for the request first proves that a download was tried; otherwise an unchanged file
    // would show nothing. The server lives in this thread and answers only while these waits run
    // the event loop.
    QTRY_COMPARE(server.requestCount(), 1);
    QTest::qWait(100);
    QCOMPARE(readFile(local), QStringLiteral("kept-rule\n"));
    QVERIFY(settings.adFilteredBy(QStringLiteral("http://x/not-found-page")).isEmpty());
}

void TestAdFilter::listOverHttp()
{
    ListServer server(200, "served-rule\n");
    QVERIFY(server.isListening());
    // errorPageIsNotStored() leaves an old copy of this name; once it is removed, the list has to
    // come from the server.
    QFile::remove(listPath(QStringLiteral("served.txt")));
    m_fixture->writeEngine(
        subscription(server.url(QStringLiteral("/list.txt")).toString(), QStringLiteral("served.txt")));

    const OrvelSettings settings;
    QTRY_VERIFY(settings.isAdFiltered(QStringLiteral("http://x/served-rule")));
    QCOMPARE(readFile(listPath(QStringLiteral("served.txt"))), QStringLiteral("served-rule\n"));
}

QTEST_MAIN(TestAdFilter)
#include "tst_adfilter.moc"
