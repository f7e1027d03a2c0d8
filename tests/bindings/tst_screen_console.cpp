// The window's screen against the geometry of the screen that shows the component, and the console's
// messages as the engine's log category receives them.

#include "bindings/screen_console.h"
#include "bound_page.h"
#include "settings/orvel_logging.h"

#include <QGuiApplication>
#include <QLoggingCategory>
#include <QScreen>
#include <QTest>
#include <QWidget>

using namespace Sarv;

namespace {

struct LoggedMessage {
    QtMsgType type;
    QString text;
};

// File-level because a Qt message handler is a plain function without an object to carry state.
// Tests empty it again after building their page, so that only the script under test is counted.
QList<LoggedMessage> s_messages;
// Null until initTestCase() stores the replaced handler, hence the null check before it is called.
QtMessageHandler s_previousHandler = nullptr;

// Diverts the engine category's messages that start with "console" into s_messages and hands
// everything else to the handler installed before. Other messages of the same category therefore
// cannot upset the exact counts the tests compare.
void catchConsoleMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (context.category && qstrcmp(context.category, "fenwa.orvel") == 0 && text.startsWith(QLatin1String("console")))
        s_messages.append({type, text});
    else if (s_previousHandler)
        s_previousHandler(type, context, text);
}

} // namespace

// Each test function builds its own BoundPage, so script variables and assignments stay within one
// test. What the tests share is the message list and the process-wide logging rules, both reset by
// init().
class ScreenConsoleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void screenOfTheComponent();
    void consoleMessages_data();
    void consoleMessages();
    void logAndDebugOffByDefault();
    void consoleFunctionsAreFunctions();
};

void ScreenConsoleTest::initTestCase()
{
    s_previousHandler = qInstallMessageHandler(catchConsoleMessages);
}

// Qt Test runs this before each test function and before each data row, so a row starts with an
// empty list.
void ScreenConsoleTest::init()
{
    s_messages.clear();
    // The log and debug rows expect QtDebugMsg, which has to be enabled here. Setting rules
    // replaces those set earlier, which also undoes the empty rules of logAndDebugOffByDefault().
    QLoggingCategory::setFilterRules(QStringLiteral("fenwa.orvel.debug=true"));
}

void ScreenConsoleTest::cleanupTestCase()
{
    qInstallMessageHandler(s_previousHandler);
    QLoggingCategory::setFilterRules(QString());
}

void ScreenConsoleTest::screenOfTheComponent()
{
    BoundPage page(QStringLiteral("<p>page</p>"));
    QWidget* widget = page.part->widget();
    QVERIFY(widget);
    QScreen* screen = widget->screen();
    QVERIFY(screen);
    const QRect geometry = screen->geometry();
    const QRect available = screen->availableGeometry();
    QCOMPARE(page.evaluate(QStringLiteral("[screen.width, screen.height].join(' ')")),
        QStringLiteral("%1 %2").arg(geometry.width()).arg(geometry.height()));
    // The area windows may use, as the platform reports it, not fixed numbers.
    QCOMPARE(page.evaluate(QStringLiteral("[screen.availLeft, screen.availTop, screen.availWidth, "
                                          "screen.availHeight].join(' ')")),
        QStringLiteral("%1 %2 %3 %4")
            .arg(available.left())
            .arg(available.top())
            .arg(available.width())
            .arg(available.height()));
    // Both %1 markers take the same argument: a widget depth of 24 gives "24 24".
    QCOMPARE(page.evaluate(QStringLiteral("screen.colorDepth + ' ' + screen.pixelDepth")),
        QStringLiteral("%1 %1").arg(widget->depth()));
    // Not enumerable, not writable, and one object for the window.
    QCOMPARE(page.evaluate(QStringLiteral("var names = []; for (var n in screen) names.push(n); names.length")),
        QStringLiteral("0"));
    // The assignment is ignored without an exception, so the second statement still yields the
    // real width.
    QCOMPARE(page.evaluate(QStringLiteral("screen.width = 1; screen.width")), QString::number(geometry.width()));
    QCOMPARE(page.evaluate(QStringLiteral("screen === window.screen && console === window.console")),
        QStringLiteral("true"));
    QCOMPARE(page.evaluate(QStringLiteral("String(screen.other) + ' ' + screen")),
        QStringLiteral("undefined [object Screen]"));
}

void ScreenConsoleTest::consoleMessages_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("text");
    // Lies outside the QtMsgType values, so it can mark rows that must log nothing.
    const int none = -1;
    QTest::newRow("log") << "console.log('plain')" << int(QtDebugMsg) << "console: plain";
    QTest::newRow("debug %d") << "console.debug('%d apples', 3)" << int(QtDebugMsg) << "console: 3 apples";
    QTest::newRow("info %i and %f") << "console.info('%i of %f', 2, 1.5)" << int(QtInfoMsg) << "console: 2 of 1.5";
    QTest::newRow("warn %s") << "console.warn('%s!', 'careful')" << int(QtWarningMsg) << "console: careful!";
    QTest::newRow("error") << "console.error('broken')" << int(QtCriticalMsg) << "console: broken";
    // A string does not satisfy %d: the directive stays as text, 'many' is not used up and is
    // appended after a space.
    QTest::newRow("directive of another kind stays")
        << "console.log('%d items', 'many')" << int(QtDebugMsg) << "console: %d items many";
    QTest::newRow("directive without an argument")
        << "console.log('%s and %s', 'one')" << int(QtDebugMsg) << "console: one and %s";
    // %f prints the number unrounded, and NaN counts as a number for %d.
    QTest::newRow("number forms") << "console.log('%f %d', 0.1 + 0.2, NaN)" << int(QtDebugMsg)
                                  << "console: 0.30000000000000004 NaN";
    QTest::newRow("arguments no directive took") << "console.log('a', 'b', 3)" << int(QtDebugMsg) << "console: a b 3";
    // Only a string in first place is a format, so this '%d' is plain text and 6 is not put into
    // it.
    QTest::newRow("no format string") << "console.log(5, '%d', 6)" << int(QtDebugMsg) << "console: 5 %d 6";
    QTest::newRow("a lone percent sign") << "console.log('100%', 1)" << int(QtDebugMsg) << "console: 100% 1";
    QTest::newRow("failed assert") << "console.assert(false)" << int(QtCriticalMsg) << "console: Assert failed!";
    QTest::newRow("failed assert with a message")
        << "console.assert(null, 'custom')" << int(QtCriticalMsg) << "console: custom";
    // 42 is not a string, so the default text is used instead.
    QTest::newRow("failed assert without a string message")
        << "console.assert(undefined, 42)" << int(QtCriticalMsg) << "console: Assert failed!";
    // A missing condition counts as undefined and fails.
    QTest::newRow("assert without arguments") << "console.assert()" << int(QtCriticalMsg) << "console: Assert failed!";
    // Zero and the empty string are falsy in script yet hold here; the failing rows pass false,
    // null, undefined or nothing.
    QTest::newRow("zero holds") << "console.assert(0, 'no')" << none << "";
    QTest::newRow("empty string holds") << "console.assert('', 'no')" << none << "";
    QTest::newRow("an object holds") << "console.assert({}, 'no')" << none << "";
    QTest::newRow("true holds") << "console.assert(true, 'no')" << none << "";
    QTest::newRow("clear") << "console.clear()" << none << "";
    // The functions must not depend on this being the console.
    QTest::newRow("called on another object") << "(function (f) { return f.call({}, 'detached'); })(console.warn)"
                                              << int(QtWarningMsg) << "console: detached";
    QTest::newRow("called without this") << "(function (f) { return f('alone'); })(console.info)" << int(QtInfoMsg)
                                         << "console: alone";
}

void ScreenConsoleTest::consoleMessages()
{
    QFETCH(QString, code);
    QFETCH(int, type);
    QFETCH(QString, text);
    BoundPage page(QStringLiteral("<p>page</p>"));
    s_messages.clear();
    // String(...) makes the call's result visible as text, so each row also checks that the
    // function returns undefined.
    QCOMPARE(page.evaluate(QStringLiteral("String(") + code + QLatin1Char(')')), QStringLiteral("undefined"));
    if (type < 0) {
        QCOMPARE(s_messages.size(), 0);
        return;
    }
    // A failed comparison leaves the function, so at(0) is reached only with one message present.
    QCOMPARE(s_messages.size(), 1);
    QCOMPARE(int(s_messages.at(0).type), type);
    QCOMPARE(s_messages.at(0).text, text);
}

void ScreenConsoleTest::logAndDebugOffByDefault()
{
    // Drops the debug rule init() has just set; of the three calls below only the info message may
    // then arrive.
    QLoggingCategory::setFilterRules(QString());
    BoundPage page(QStringLiteral("<p>page</p>"));
    s_messages.clear();
    page.evaluate(QStringLiteral("console.log('hidden'); console.debug('hidden'); console.info('shown')"));
    QCOMPARE(s_messages.size(), 1);
    QCOMPARE(s_messages.at(0).text, QStringLiteral("console: shown"));
}

void ScreenConsoleTest::consoleFunctionsAreFunctions()
{
    BoundPage page(QStringLiteral("<p>page</p>"));
    // Each name is joined with its function's length, so log with one declared parameter reads
    // "log1".
    QCOMPARE(page.evaluate(QStringLiteral("['assert', 'log', 'debug', 'info', 'warn', 'error', 'clear'].map("
                                          "function (n) { return n + console[n].length; }).join(' ')")),
        QStringLiteral("assert1 log1 debug1 info1 warn1 error1 clear0"));
    // Gives "function" only if two reads return the same object; otherwise the result is "false".
    QCOMPARE(
        page.evaluate(QStringLiteral("console.log === console.log && typeof console.log")), QStringLiteral("function"));
    QCOMPARE(page.evaluate(QStringLiteral("var names = []; for (var n in console) names.push(n); names.length")),
        QStringLiteral("0"));
}

QTEST_MAIN(ScreenConsoleTest)

#include "tst_screen_console.moc"
