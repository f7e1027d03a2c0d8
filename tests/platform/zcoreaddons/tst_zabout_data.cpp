/*
 * Checks that an about-data object hands back what its constructor and setters were given, and
 * that random strings have the asked-for length, draw on letters and digits, and do not repeat.
 * The length test is driven by a table: Qt Test fills it through the _data function, then runs the
 * test body once per row. Nothing here needs a display, so a main without a GUI application is
 * enough.
 */
#include "platform/zcoreaddons/zabout_data.h"
#include "platform/zcoreaddons/zrandom.h"

#include <QRegularExpression>
#include <QSet>
#include <QtTest>

class ZAboutDataTest : public QObject {
    Q_OBJECT
private slots:
    void keepsWhatItIsGiven();
    void randomString_data();
    void randomString();
    void randomStringsDiffer();
};

void ZAboutDataTest::keepsWhatItIsGiven()
{
    ZAboutData about(QStringLiteral("orvel"), QStringLiteral("Orvel"), QStringLiteral("5.111.0"),
        QStringLiteral("Embeddable HTML component"), ZAboutData::License_LGPL);
    about.setTranslationDomain("orvel5").addAuthor(QStringLiteral("A"), QString(), QStringLiteral("a@example.org"));
    about.addAuthor(QStringLiteral("B"), QString(), QStringLiteral("b@example.org"));

    QCOMPARE(about.componentName(), QStringLiteral("orvel"));
    QCOMPARE(about.displayName(), QStringLiteral("Orvel"));
    QCOMPARE(about.version(), QStringLiteral("5.111.0"));
    QCOMPARE(about.shortDescription(), QStringLiteral("Embeddable HTML component"));
    // The literal 2 pins the number behind License_LGPL, so renumbering the enum shows up here.
    QCOMPARE(int(about.licenseKey()), 2);
    QCOMPARE(about.translationDomain(), QByteArray("orvel5"));
    QVERIFY(about.copyrightStatement().isEmpty() && about.otherText().isEmpty() && about.homepage().isEmpty());
    QCOMPARE(about.authors().size(), 2);
    QCOMPARE(about.authors().at(1).name(), QStringLiteral("B"));
    QCOMPARE(about.authors().at(1).emailAddress(), QStringLiteral("b@example.org"));
    QVERIFY(about.authors().at(1).task().isEmpty());
}

void ZAboutDataTest::randomString_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("expected");
    QTest::newRow("boundary") << 55 << 55;
    QTest::newRow("one") << 1 << 1;
    QTest::newRow("zero") << 0 << 0;
    // A negative length counts as zero and gives an empty string.
    QTest::newRow("negative") << -3 << 0;
}

void ZAboutDataTest::randomString()
{
    QFETCH(int, length);
    QFETCH(int, expected);
    const QString text = ZRandom::randomString(length);
    QCOMPARE(text.size(), expected);
    QVERIFY(QRegularExpression("^[A-Za-z0-9]*$").match(text).hasMatch());
}

void ZAboutDataTest::randomStringsDiffer()
{
    QSet<QString> seen;
    // Letters alone give at most 52 different characters, and one case with digits 36, so the
    // check for more than 55 can pass only if all three kinds occur.
    QSet<QChar> characters;
    for (int i = 0; i < 50; ++i) {
        const QString text = ZRandom::randomString(55);
        seen.insert(text);
        for (QChar c : text)
            characters.insert(c);
    }
    // The set drops duplicates, so 50 entries mean 50 different strings.
    QCOMPARE(seen.size(), 50);
    // Letters of both cases and digits all turn up.
    QVERIFY(characters.size() > 55);
}

QTEST_GUILESS_MAIN(ZAboutDataTest)
#include "tst_zabout_data.moc"
