// Line breaks in Thai text through libthai, and the break-opportunity test around it. The order of
// the cases matters: the breaker's state is process-wide.

#include "rendering/break_opportunity.h"
#include "rendering/thai_breaker.h"

#include <QTemporaryFile>
#include <QTextCodec>
#include <QtTest>

#include <cstdio>
#include <unistd.h>

using orvel::isBreakOpportunity;
using orvel::thaiBreakAllowed;
using orvel::ThaiTextKey;

namespace {

// What the code under test writes to standard output while it runs.
class StdoutCapture {
public:
    StdoutCapture()
    {
        std::fflush(stdout);
        m_file.open();
        m_saved = dup(1);
        dup2(m_file.handle(), 1);
    }
    QString finish()
    {
        std::fflush(stdout);
        dup2(m_saved, 1);
        close(m_saved);
        m_file.seek(0);
        return QString::fromLocal8Bit(m_file.readAll());
    }

private:
    QTemporaryFile m_file;
    int m_saved = -1;
};

const QString hello = QStringLiteral("\u0E2A\u0E27\u0E31\u0E2A\u0E14\u0E35"); // a six-letter word
const QString polite = QStringLiteral("\u0E04\u0E23\u0E31\u0E1A"); // a four-letter word

QList<int> breaks(const QString& text, ThaiTextKey key)
{
    QList<int> found;
    for (int i = 0; i < text.length(); ++i) {
        if (thaiBreakAllowed(text.constData(), i, text.length(), key))
            found << i;
    }
    return found;
}

} // namespace

class ThaiBreakerTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        if (!QTextCodec::codecForMib(2259))
            QSKIP("Qt has no TIS-620 codec here, so libthai is never used");
    }

    void testMissingLibrary()
    {
        orvel::setThaiLibraryName(QStringLiteral("libthai-absent.so.0"));
        StdoutCapture capture;
        const bool first = thaiBreakAllowed(hello.constData(), 2, hello.length());
        const bool second = thaiBreakAllowed(polite.constData(), 1, polite.length());
        const QString output = capture.finish();
        // Every Thai character allows a break, and the attempt is made once.
        QVERIFY(first);
        QVERIFY(second);
        QCOMPARE(output, QStringLiteral("Try to load libthai dynamically...\nError, can't load libthai...\n"));
    }

    void testLaoNeverLoads()
    {
        orvel::setThaiLibraryName(QStringLiteral("libthai.so.0"));
        const QString lao = QStringLiteral("\u0E9E\u0EB2\u0EAA\u0EB2");
        StdoutCapture capture;
        for (int i = 0; i < lao.length(); ++i)
            QVERIFY(!isBreakOpportunity(lao.constData(), i, lao.length()));
        QCOMPARE(capture.finish(), QString());
    }

    void testWordBreaks()
    {
        const QString text = hello + polite;
        StdoutCapture capture;
        const QList<int> found = breaks(text, ThaiTextKey {&text, 1});
        const QString output = capture.finish();
        if (output.contains(QStringLiteral("Error")))
            QSKIP("libthai is not installed");
        QCOMPARE(output, QStringLiteral("Try to load libthai dynamically...\n"));
        QCOMPARE(found, QList<int> {6});
        // The break test asks the breaker for Thai characters only.
        QVERIFY(isBreakOpportunity(text.constData(), 6, text.length(), ThaiTextKey {&text, 1}));
        QVERIFY(!isBreakOpportunity(text.constData(), 3, text.length(), ThaiTextKey {&text, 1}));
    }

    void testLongText()
    {
        // 1200 characters: both arrays grow past their first 1024 entries.
        QString text;
        for (int i = 0; i < 200; ++i)
            text += hello;
        const QList<int> found = breaks(text, ThaiTextKey {&text, 7});
        QCOMPARE(found.size(), 199);
        QCOMPARE(found.first(), 6);
        QCOMPARE(found.last(), 1194);
    }

    void testAlternatingTexts()
    {
        const QString a = hello + polite;
        const QString b = polite + hello;
        for (int round = 0; round < 3; ++round) {
            QCOMPARE(breaks(a, ThaiTextKey {&a, 1}), QList<int> {6});
            QCOMPARE(breaks(b, ThaiTextKey {&b, 1}), QList<int> {4});
        }
        // Same owner, new contents: a new generation is recomputed, never answered from the old.
        QString changed = polite + hello;
        QCOMPARE(breaks(changed, ThaiTextKey {&a, 2}), QList<int> {4});
        // Without an owner the characters themselves are compared.
        QCOMPARE(breaks(a, ThaiTextKey()), QList<int> {6});
        QCOMPARE(breaks(b, ThaiTextKey()), QList<int> {4});
        // An index past the text is no break.
        QVERIFY(!thaiBreakAllowed(a.constData(), a.length(), a.length(), ThaiTextKey()));
    }

    void testRelease()
    {
        orvel::releaseThaiBreaker();
        orvel::releaseThaiBreaker();
    }
};

QTEST_MAIN(ThaiBreakerTest)
#include "tst_thai_breaker.moc"
