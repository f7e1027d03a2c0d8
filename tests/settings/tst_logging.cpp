/*
 * Checks the engine's logging category by swapping in a message handler that stores what Qt would
 * print, then comparing the stored lines. The handler is installed before a test function and the
 * earlier one is put back after it.
 */
#include "settings/orvel_logging.h"

#include <QtTest>

namespace {

QStringList g_captured;
QtMessageHandler g_previous = nullptr;

// Stores a message as category|file|text. The expected lines have an empty file field, so they
// match only in builds where Qt records no source file, that is without QT_MESSAGELOGCONTEXT.
void capture(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    Q_UNUSED(type);
    g_captured << QStringLiteral("%1|%2|%3")
                      .arg(QString::fromLatin1(context.category ? context.category : ""),
                           QString::fromLatin1(context.file ? context.file : ""), message);
}

} // namespace

class LoggingTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        g_captured.clear();
        g_previous = qInstallMessageHandler(capture);
    }
    void cleanup() { qInstallMessageHandler(g_previous); }

    void oneCategoryNamedForTheEngine()
    {
        const QLoggingCategory& first = orvelLoggingCategory();
        QCOMPARE(&first, &orvelLoggingCategory());
        QCOMPARE(QByteArray(first.categoryName()), QByteArray("fenwa.orvel"));
    }

    void debugIsOffWarningsAreOn()
    {
        qCDebug(orvelLoggingCategory) << "hidden";
        qCInfo(orvelLoggingCategory) << "info";
        qCWarning(orvelLoggingCategory) << "shown";
        QCOMPARE(g_captured, QStringList({QStringLiteral("fenwa.orvel||info"), QStringLiteral("fenwa.orvel||shown")}));
    }

    void loggingRulesCanEnableDebug()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("fenwa.orvel.debug=true"));
        qCDebug(orvelLoggingCategory) << "now visible";
        // Filter rules hold for the whole process, so they are cleared here or debug output would
        // stay on for later tests.
        QLoggingCategory::setFilterRules(QString());
        qCDebug(orvelLoggingCategory) << "hidden again";
        QCOMPARE(g_captured, QStringList(QStringLiteral("fenwa.orvel||now visible")));
    }
};

QTEST_GUILESS_MAIN(LoggingTest)
#include "tst_logging.moc"
