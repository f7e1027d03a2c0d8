// A script that never ends in what a person's click or key starts: the window asks whether to stop it
// within the time limit, whatever runs it, and stays usable once it is stopped. The input goes to the
// shown view's widgets from the event loop, as a window system's events do.

#include "laid_out_page.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "tests/common/field_animations.h"
#include "tests/common/hang_guard.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

namespace {

// A fraction of a second, so that the question comes at once.
constexpr int kLimit = 200;

void writeTimeLimit(int milliseconds)
{
    ZConfig engine(QStringLiteral("orvelrc"), ZConfig::NoGlobals);
    ZConfigGroup group = engine.group(QStringLiteral("Java/JavaScript Settings"));
    if (milliseconds > 0)
        group.writeEntry("ScriptTimeLimit", milliseconds);
    else
        group.deleteEntry("ScriptTimeLimit");
    engine.sync();
    OrvelGlobal::defaultHTMLSettings()->init();
}

} // namespace

class RunawayHandlersTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // The limit is written to a configuration of the run's own, also when the test is started by hand.
        QVERIFY(m_config.isValid());
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_config.path()));
        writeTimeLimit(kLimit);
    }
    void cleanupTestCase()
    {
        writeTimeLimit(0);
        letFieldAnimationsEnd();
    }
    void runawayHandlerIsAsked_data();
    void runawayHandlerIsAsked();

private:
    QTemporaryDir m_config;
};

void RunawayHandlersTest::runawayHandlerIsAsked_data()
{
    QTest::addColumn<QString>("markup");
    // "click" on the element t, or "key": a click into the field t, then a key typed there.
    QTest::addColumn<QString>("input");

    QTest::newRow("onclick attribute") << "<p id=t onclick='while (true) {}'>target</p>"
                                       << "click";
    QTest::newRow("added listener") << "<p id=t>target</p><script>document.getElementById('t')"
                                       ".addEventListener('click', function () { while (true) {} })</script>"
                                    << "click";
    QTest::newRow("timer set by the click")
        << "<p id=t onclick='setTimeout(function () { while (true) {} }, 0)'>target</p>"
        << "click";
    QTest::newRow("javascript: link") << "<a id=t href='javascript:while (true) {}'>target</a>"
                                      << "click";
    QTest::newRow("key handler") << "<input id=t onkeypress='while (true) {}'>"
                                 << "key";
}

void RunawayHandlersTest::runawayHandlerIsAsked()
{
    QFETCH(QString, markup);
    QFETCH(QString, input);
    HangGuard guard(120, QTest::currentDataTag());
    LaidOutPage page(QStringLiteral("<html><body style='margin:20px'>") + markup
        + QStringLiteral("<p id=after onclick='window.clicks = (window.clicks || 0) + 1'>after</p></body></html>"));
    QCOMPARE(page.part->settings()->scriptTimeLimit(), kLimit);
    OrvelView* view = page.part->view();
    QWidget* contents = page.activateView();
    QVERIFY(contents);
    DOM::ElementImpl* target = page.byId(QStringLiteral("t"));
    QVERIFY(target && target->renderer());
    const QPoint at = page.cornerOf(target) + QPoint(4, 4) - QPoint(view->contentsX(), view->contentsY());
    if (input == QLatin1String("key")) {
        QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, at);
        QTRY_VERIFY(QApplication::focusWidget() && QApplication::focusWidget() != contents);
    }

    int asked = 0;
    QEventLoop loop;
    ZMessageBox::setTestHook([&](const ZMessageBox::Request& request) {
        ZMessageBox::Answer answer;
        answer.button = ZMessageBox::SecondaryAction;
        if (request.dontAskAgainName == QLatin1String("sarvcupguard_alarmhandler")) {
            ++asked;
            answer.button = ZMessageBox::PrimaryAction;
            loop.quit();
        }
        return answer;
    });
    QElapsedTimer clock;
    QTimer::singleShot(0, &loop, [&] {
        clock.start();
        if (input == QLatin1String("key"))
            QTest::keyClick(QApplication::focusWidget(), 'a');
        else
            QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier, at);
    });
    loop.exec();
    ZMessageBox::setTestHook(ZMessageBox::TestHook());
    QCOMPARE(asked, 1);
    // Asked by the limit, not at once; both clocks count whole milliseconds.
    QVERIFY(clock.elapsed() >= kLimit - 1);

    // Stopped, the page answers a person again.
    DOM::ElementImpl* after = page.byId(QStringLiteral("after"));
    QVERIFY(after && after->renderer());
    QTest::mouseClick(contents, Qt::LeftButton, Qt::NoModifier,
        page.cornerOf(after) + QPoint(4, 4) - QPoint(view->contentsX(), view->contentsY()));
    QCOMPARE(page.part->executeScript(QStringLiteral("window.clicks")).toInt(), 1);
}

QTEST_MAIN(RunawayHandlersTest)
#include "tst_runaway_handlers.moc"
