// The status text of the link under the mouse, early DNS lookups of link hosts, and the part's
// frame management and advertisement filter.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "html/html_part_container_element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/vessa/browser_extension.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zcoreaddons/zstring_handler.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The text the host's status bar would show.
QString statusOf(OrvelPart& part, const std::function<void()>& action)
{
    QSignalSpy status(&part, &Vessa::Part::setStatusBarText);
    action();
    return status.isEmpty() ? QString() : status.last().first().toString();
}

int countElements(DOM::DocumentImpl* document, quint32 id)
{
    int count = 0;
    for (DOM::NodeImpl* node = document; node; node = node->traverseNextNode())
        if (node->isElementNode() && node->id() == id)
            ++count;
    return count;
}

} // namespace

// Each test builds its own part on the stack, so hover state, lookup queues and frames do not
// carry over from one test to the next. The tests do share the temporary directory and the
// configuration file that the filter test writes.
class PartHoverConfigTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void hoverTexts_data();
    void hoverTexts();
    void localFileSizes_data();
    void localFileSizes();
    void resetHoverTextOnce();
    void prefetchHosts_data();
    void prefetchHosts();
    void prefetchLimitUntilCleared();
    void hideAdsRemovesWholeIframe();
    void openUrlInFrame();
    void activeFrameStyles();

private:
    // Lives as long as the test object and is removed with it. Files made here stay for the whole
    // run, so their names must differ: localFileSizes puts the size into the name, giving f1.txt,
    // f1023.txt and f1024.txt.
    QTemporaryDir files;
};

// A failure in initTestCase makes Qt Test skip the remaining test functions, so they can rely on a
// usable directory.
void PartHoverConfigTest::initTestCase()
{
    QVERIFY(files.isValid());
}

void PartHoverConfigTest::hoverTexts_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");

    QTest::newRow("plain link") << "next"
                                << ""
                                << "<qt>http://a.example/dir/next";
    // The special target names are matched without regard to case, hence the capitals here.
    QTest::newRow("new window") << "next"
                                << "_BLANK"
                                << "<qt>http://a.example/dir/next (In new window)";
    // This row depends on the iframe named "side" in the page that hoverTexts loads. Without it
    // the text would end as in the "no such frame" row.
    QTest::newRow("own frame") << "next"
                               << "side"
                               << "<qt>http://a.example/dir/next (In other frame)";
    QTest::newRow("no such frame") << "next"
                                   << "nowhere"
                                   << "<qt>http://a.example/dir/next (In new window)";
    QTest::newRow("top") << "next"
                         << "_top"
                         << "<qt>http://a.example/dir/next";
    // An empty link resolves to the directory of the page: "page.html" is dropped and not shown.
    QTest::newRow("empty href") << ""
                                << ""
                                << "<qt>http://a.example/dir/";
    // The status text is rich text, as its leading <qt> says, so the ampersand of the query has to
    // appear as an entity.
    QTest::newRow("ampersand in link") << "a?x=1&y=2"
                                       << ""
                                       << "<qt>http://a.example/dir/a?x=1&amp;y=2";
    // The scheme is cut off, %22 is decoded to a quote, and only then is the quote escaped for
    // rich text.
    QTest::newRow("script") << "javascript:go(%22x%22)"
                            << ""
                            << "<qt>go(&quot;x&quot;)";
    QTest::newRow("script in capitals") << "JAVASCRIPT:go()"
                                        << ""
                                        << "<qt>go()";
    QTest::newRow("window.open") << "javascript:window.open('x')"
                                 << ""
                                 << "<qt>window.open('x') (In new window)";
    // The scheme is matched in either case, but the search for "window.open" is case-sensitive, so
    // this row gets no window suffix.
    QTest::newRow("window.open, other case") << "javascript:Window.open('x')"
                                             << ""
                                             << "<qt>Window.open('x')";
    // 100 characters are more than the 80 allowed for script text. The expected value comes from
    // the same squeeze function, so the row does not depend on how that function marks the cut.
    const QString longCode(100, QLatin1Char('a'));
    QTest::newRow("long script") << QStringLiteral("javascript:") + longCode << ""
                                 << QStringLiteral("<qt>") + ZStringHandler::rsqueeze(longCode, 80);
    QTest::newRow("mail, subject and copy") << "mailto:me@a.example?subject=Hi%20there&cc=you@a.example"
                                            << ""
                                            << "<qt>Email to: me@a.example - Subject: Hi there - CC: you@a.example";
    // The fields that follow the address are shown with their labels, the unknown field x is left
    // out, and a _blank target adds no window suffix to a mail link.
    QTest::newRow("mail, copy first") << "mailto:me@a.example?cc=you@a.example&bcc=them@a.example&x=1"
                                      << "_blank"
                                      << "<qt>Email to: me@a.example - CC: you@a.example - BCC: them@a.example";
    // Percent-decoding turns the subject into <b>, which must then be escaped, or the status bar
    // would take it for markup.
    QTest::newRow("mail, markup in subject") << "mailto:me@a.example?subject=%3Cb%3E"
                                             << ""
                                             << "<qt>Email to: me@a.example - Subject: &lt;b&gt;";
}

void PartHoverConfigTest::hoverTexts()
{
    QFETCH(QString, url);
    QFETCH(QString, target);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://a.example/dir/page.html"),
        QStringLiteral("<html><body><iframe name=side></iframe></body></html>"));
    // Checked before hovering: if the iframe had not been registered, the "own frame" row would
    // fail with a text that points to the wrong cause.
    QVERIFY(part.frameExists(QStringLiteral("side")));
    QSignalSpy onUrl(&part, &OrvelPart::onURL);
    const QString shown = statusOf(part, [&] { part.overURL(url, target); });
    QCOMPARE(onUrl.count(), 1);
    // The signal carries the link exactly as it was passed in. Resolving, decoding and escaping
    // affect only the status text.
    QCOMPARE(onUrl.first().first().toString(), url);
    QFETCH(QString, text);
    QCOMPARE(shown, text);
}

// The rows lie around the change of unit: one byte takes the singular, 1023 is the last size given
// in bytes, and 1024 is the first given in K. The last row formats its number with the default
// locale, so that it also passes where the decimal sign is a comma.
void PartHoverConfigTest::localFileSizes_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("one byte") << 1 << " (1 byte)";
    QTest::newRow("1023 bytes") << 1023 << " (1023 bytes)";
    QTest::newRow("1024 bytes") << 1024 << QStringLiteral(" (%1 K)").arg(QLocale().toString(1.0f, 'f', 2));
}

void PartHoverConfigTest::localFileSizes()
{
    QFETCH(int, size);
    QFETCH(QString, suffix);
    const QString path = files.filePath(QStringLiteral("f%1.txt").arg(size));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(size, 'x'));
    // Closing flushes the bytes to disk, so the size read during the hover is the full one.
    file.close();
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QUrl::fromLocalFile(files.path() + QLatin1Char('/')).toString());
    const QString shown = statusOf(part, [&] { part.overURL(QUrl::fromLocalFile(path).toString(), QString()); });
    // Only the beginning is compared, up to the two spaces that follow the size, which leaves the
    // rest of the text open.
    QVERIFY2(shown.startsWith(QStringLiteral("<qt>") + QUrl::fromLocalFile(path).toDisplayString() + suffix + "  "),
        qPrintable(shown));
}

void PartHoverConfigTest::resetHoverTextOnce()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://a.example/"));
    // Set by hand so that the first reset has something to clear. The second reset then finds the
    // field empty and must send neither signal again.
    part.internals()->hoverUrl = QStringLiteral("http://a.example/x");
    QSignalSpy onUrl(&part, &OrvelPart::onURL);
    QSignalSpy info(part.browserExtension(), &Vessa::BrowserExtension::mouseOverInfo);
    part.resetHoverText();
    part.resetHoverText();
    QCOMPARE(onUrl.count(), 1);
    QCOMPARE(onUrl.first().first().toString(), QString());
    QCOMPARE(info.count(), 1);
    QVERIFY(part.internals()->hoverUrl.isEmpty());
}

void PartHoverConfigTest::prefetchHosts_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("host");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("never") << 0 << "a.example" << false;
    QTest::newRow("always, deep name") << 1 << "a.b.c.example" << true;
    QTest::newRow("second level") << 2 << "example.org" << true;
    QTest::newRow("no dot") << 2 << "localhost" << true;
    QTest::newRow("www") << 2 << "www.example.org" << true;
    QTest::newRow("WWW in capitals") << 2 << "WWW.example.org" << false;
    QTest::newRow("other two-dot name") << 2 << "mail.example.org" << false;
    QTest::newRow("three dots") << 2 << "www.a.example.org" << false;
}

void PartHoverConfigTest::prefetchHosts()
{
    QFETCH(int, mode);
    QFETCH(QString, host);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setDNSPrefetch(OrvelPart::DNSPrefetch(mode));
    // No page is loaded in this test. Writing the mode into the internals as well makes sure that
    // the check below runs with the mode of this row.
    part.internals()->dnsPrefetchMode = mode;
    QFETCH(bool, accepted);
    QCOMPARE(part.mayPrefetchHostname(host), accepted);
    // An accepted name is queued and a timer started for it. A refused one must leave no trace in
    // either place.
    QCOMPARE(part.internals()->prefetchQueue.size(), accepted ? 1 : 0);
    QCOMPARE(part.internals()->dnsTimerId > 0, accepted);
    // A name is looked up once.
    QVERIFY(!part.mayPrefetchHostname(host));
}

// One page may have 42 names looked up. The names h0 to h41 use up that number, h42 is refused,
// and loading the next page clears the count, after which the same h42 is accepted.
void PartHoverConfigTest::prefetchLimitUntilCleared()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://a.example/"));
    part.internals()->dnsPrefetchMode = OrvelPart::PrefetchAlways;
    for (int i = 0; i < 42; ++i)
        QVERIFY(part.mayPrefetchHostname(QStringLiteral("h%1.example").arg(i)));
    QVERIFY(!part.mayPrefetchHostname(QStringLiteral("h42.example")));
    // Still 42: the refused name was not recorded, so it is not taken for a name already looked up
    // later on.
    QCOMPARE(part.internals()->lookedUpHosts.size(), 42);
    loadPage(&part, QStringLiteral("http://a.example/next"));
    // Loading a page has to stop both timers as well as clear the names; -1 stands for no timer.
    QCOMPARE(part.internals()->dnsTimerId, -1);
    QCOMPARE(part.internals()->dnsExpiryTimerId, -1);
    QVERIFY(part.mayPrefetchHostname(QStringLiteral("h42.example")));
}

void PartHoverConfigTest::hideAdsRemovesWholeIframe()
{
    // Writes the filter settings through a configuration object of its own. The sync puts them on
    // disk, where the part finds them when it reparses its configuration.
    const auto writeFilter = [](bool on) {
        ZConfig engine(QStringLiteral("orvelrc"), ZConfig::NoGlobals);
        ZConfigGroup group = engine.group(QStringLiteral("Filter Settings"));
        group.writeEntry("Enabled", on);
        group.writeEntry("Shrink", on);
        group.writeEntry("Filter-1", QStringLiteral("ads.example"));
        engine.sync();
    };
    // The page is loaded before the filter is switched on, so the test covers removal from a
    // finished document. Its address is on the local machine, which keeps requests for relative
    // images there too.
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://127.0.0.1:1/"),
        QStringLiteral("<html><body><p>before</p>"
                       "<iframe src=' http://ads.example/banner '><p>inside</p><img src='x.png'></iframe>"
                       "<img src='http://ads.example/pic.png'><img src='/own.png'><p id=after>after</p>"
                       "<input type=image src='http://ads.example/button.png'></body></html>"));
    writeFilter(true);
    part.reparseConfiguration();
    // Switched off again before the checks, because a failed check returns from the function at
    // once and would leave the filter enabled on disk for later tests.
    writeFilter(false);
    DOM::DocumentImpl* document = part.xmlDocImpl();
    QCOMPARE(countElements(document, DOM::ID_IFRAME), 0);
    // Of the three images, x.png goes with its iframe and pic.png matches the filter, so only
    // own.png remains. Likewise the paragraph inside the iframe goes and the two outside it stay.
    // The spaces around the iframe's address must not hide it from the filter.
    QCOMPARE(countElements(document, DOM::ID_IMG), 1);
    QCOMPARE(countElements(document, DOM::ID_INPUT), 0);
    QCOMPARE(countElements(document, DOM::ID_P), 2);
    QVERIFY(document->getElementById(DOM::DOMString("after")));
    // The default settings are shared by the whole process, so the part reads the disabled state
    // back in before the test ends.
    part.reparseConfiguration();
    QVERIFY(!OrvelGlobal::defaultHTMLSettings()->isAdFilterEnabled());
}

void PartHoverConfigTest::openUrlInFrame()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://a.example/"));
    part.loadFrameElement(nullptr, QString(), QStringLiteral("f"), {}, false);
    QSignalSpy notify(part.browserExtension(), &Vessa::BrowserExtension::openUrlNotify);
    Vessa::BrowserArguments browserArguments;
    browserArguments.setFrameName(QStringLiteral("nothing"));
    QVERIFY(!part.openUrlInFrame(QUrl(QStringLiteral("about:blank")), {}, browserArguments));
    browserArguments.setFrameName(QStringLiteral("f"));
    QVERIFY(part.openUrlInFrame(QUrl(QStringLiteral("about:blank")), {}, browserArguments));
    // The spy has been listening since before the refused call, so a count of one also shows that
    // an unknown frame name sends no notification.
    QCOMPARE(notify.count(), 1);
    // With the history locked the frame still opens the URL, but the host is not told, so the
    // count stays at one.
    browserArguments.setLockHistory(true);
    QVERIFY(part.openUrlInFrame(QUrl(QStringLiteral("about:blank")), {}, browserArguments));
    QCOMPARE(notify.count(), 1);
    QCOMPARE(part.frameNames(), QStringList {QStringLiteral("f")});
    // A frame restored from history keeps its record but disappears from both public lists.
    part.frameRecords().first()->restoredFromHistory = true;
    QVERIFY(part.frameNames().isEmpty());
    QVERIFY(part.frames().isEmpty());
}

// The frame that loses the focus looks sunken, the one that gets it plain; the part never
// becomes its own active frame.
void PartHoverConfigTest::activeFrameStyles()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, QStringLiteral("http://a.example/"));
    part.loadFrameElement(nullptr, QString(), QStringLiteral("one"), {}, false);
    part.loadFrameElement(nullptr, QString(), QStringLiteral("two"), {}, false);
    // The records are in the order in which the frames were loaded, so index 0 is "one" and index
    // 1 is "two".
    auto* one = qobject_cast<OrvelPart*>(part.frameRecords().at(0)->childPart.data());
    auto* two = qobject_cast<OrvelPart*>(part.frameRecords().at(1)->childPart.data());
    auto* oneFrame = qobject_cast<QFrame*>(one->widget());
    auto* twoFrame = qobject_cast<QFrame*>(two->widget());
    QVERIFY(oneFrame && twoFrame);
    // The two start with different styles because they are treated differently: a frame with a
    // border gets a new style on each change, while one set to NoFrame keeps its 0 even when it
    // becomes active.
    oneFrame->setFrameStyle(QFrame::Box);
    twoFrame->setFrameStyle(QFrame::NoFrame);
    part.slotActiveFrameChanged(one);
    QCOMPARE(oneFrame->frameStyle(), 22);
    part.slotActiveFrameChanged(two);
    QCOMPARE(oneFrame->frameStyle(), 54);
    QCOMPARE(twoFrame->frameStyle(), 0);
    // Must come before the call that logs. Qt Test also fails the test if the announced message
    // does not arrive, so this line checks the message too.
    QTest::ignoreMessage(QtCriticalMsg, "strange error! we activated ourselves");
    part.slotActiveFrameChanged(&part);
    QCOMPARE(part.internals()->activeFrame.data(), static_cast<QObject*>(two));
}

// The tests create widgets, which need the application object that this macro sets up. The moc
// file is included below because the class with Q_OBJECT is declared in a source file and not in a
// header.
QTEST_MAIN(PartHoverConfigTest)
#include "tst_part_hover_config.moc"
