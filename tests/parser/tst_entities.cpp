/*
 * Checks the lookup of character entity names: findEntity() returns the table entry, while
 * entityValue() stores the code point in its last argument and reports success. Two table tests
 * cover chosen hits and misses, one test covers names inside a longer buffer, and the last goes
 * through the list found with ORVEL_SOURCE_DIR. Names are matched exactly, case included, so AMP
 * is known and Amp is not.
 */
#include "parser/entities.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

class EntitiesTest : public QObject {
    Q_OBJECT
private slots:
    void lookup_data()
    {
        // QTest stores plain C strings as QString, so the names are wrapped by hand to match this
        // column's type.
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("code");
        QTest::newRow("amp") << QByteArray("amp") << 38;
        QTest::newRow("AMP") << QByteArray("AMP") << 38;
        QTest::newRow("lt") << QByteArray("lt") << 60;
        QTest::newRow("LT") << QByteArray("LT") << 60;
        QTest::newRow("quot") << QByteArray("quot") << 34;
        QTest::newRow("QUOT") << QByteArray("QUOT") << 34;
        QTest::newRow("apos is an extra") << QByteArray("apos") << 39;
        QTest::newRow("eacute") << QByteArray("eacute") << 233;
        QTest::newRow("eague variant") << QByteArray("eague") << 233;
        QTest::newRow("Eacute") << QByteArray("Eacute") << 201;
        QTest::newRow("nbsp") << QByteArray("nbsp") << 160;
        QTest::newRow("yuml") << QByteArray("yuml") << 255;
        QTest::newRow("Yuml") << QByteArray("Yuml") << 376;
        QTest::newRow("euro") << QByteArray("euro") << 8364;
        QTest::newRow("thetasym, longest") << QByteArray("thetasym") << 977;
        QTest::newRow("alefsym") << QByteArray("alefsym") << 8501;
        QTest::newRow("image") << QByteArray("image") << 8465;
        QTest::newRow("diams") << QByteArray("diams") << 9830;
        QTest::newRow("rArr") << QByteArray("rArr") << 8658;
        QTest::newRow("rarr") << QByteArray("rarr") << 8594;
        QTest::newRow("Prime") << QByteArray("Prime") << 8243;
        QTest::newRow("sigmaf") << QByteArray("sigmaf") << 962;
        QTest::newRow("zcaron") << QByteArray("zcaron") << 382;
        QTest::newRow("endash") << QByteArray("endash") << 8211;
        QTest::newRow("emdash") << QByteArray("emdash") << 8212;
        QTest::newRow("dollar") << QByteArray("dollar") << 36;
        QTest::newRow("supl") << QByteArray("supl") << 185;
    }
    void lookup()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, code);
        int found = -1;
        QVERIFY(orvel::entityValue(name.constData(), name.size(), found));
        QCOMPARE(found, code);
        // amp and AMP share the value 38, so an equal code does not prove that the right entry was
        // hit; the entry's own name does.
        const orvel::Entity* entity = orvel::findEntity(name.constData(), name.size());
        QVERIFY(entity);
        QCOMPARE(QByteArray(entity->name), name);
    }

    void notFound_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::newRow("Amp") << QByteArray("Amp");
        QTest::newRow("Lt") << QByteArray("Lt");
        QTest::newRow("EACUTE") << QByteArray("EACUTE");
        QTest::newRow("single letter") << QByteArray("a");
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("nine characters") << QByteArray("thetasymx");
        QTest::newRow("prefix of a name") << QByteArray("eacut");
        QTest::newRow("name plus a letter") << QByteArray("ampx");
        QTest::newRow("not html 4") << QByteArray("hookleftarrow");
        // Where char is signed these bytes are negative numbers, which a lookup that indexes or
        // compares by character has to cope with.
        QTest::newRow("high bytes") << QByteArray("\xE9\xFF\x80");
        // The explicit size keeps the bytes from the nul on; without it QByteArray would stop at
        // "am".
        QTest::newRow("embedded nul") << QByteArray("am\0p", 4);
    }
    void notFound()
    {
        QFETCH(QByteArray, name);
        // The start value shows that a failed entityValue() leaves its output argument alone.
        int code = 12345;
        QVERIFY(!orvel::findEntity(name.constData(), name.size()));
        QVERIFY(!orvel::entityValue(name.constData(), name.size(), code));
        QCOMPARE(code, 12345);
    }

    // The length is authoritative: a longer buffer must not let a name run past it.
    void lengthLimitsTheName()
    {
        // The first three characters spell amp, which is known; the first four spell ampe, which
        // is not.
        const char text[] = "ampersand";
        QVERIFY(orvel::findEntity(text, 3));
        QVERIFY(!orvel::findEntity(text, 4));
        QVERIFY(!orvel::findEntity(nullptr, 3));
    }

    // Every row of the committed list resolves to its code point, all within the Basic Multilingual Plane.
    void everyListedEntityResolves()
    {
        QFile list(qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/tools/parser_tables/entities.txt"));
        QVERIFY(list.open(QIODevice::ReadOnly | QIODevice::Text));
        int rows = 0;
        while (!list.atEnd()) {
            const QByteArray line = list.readLine().trimmed();
            if (line.isEmpty() || line.startsWith('#')) {
                continue;
            }
            const QList<QByteArray> fields = line.split(' ');
            // split() keeps empty fields, so a second blank between name and number fails here.
            QCOMPARE(fields.size(), 2);
            int code = -1;
            QVERIFY2(orvel::entityValue(fields[0].constData(), fields[0].size(), code), fields[0].constData());
            QCOMPARE(code, fields[1].toInt());
            // toInt() gives 0 for text that is no number, and the lower bound keeps such a row
            // from passing with a code of 0. The upper bound means that a code fits one UTF-16
            // unit.
            QVERIFY(code > 0 && code <= 0xFFFF);
            ++rows;
        }
        // The loop does not fail on an empty list; the count proves that the rows were read.
        QCOMPARE(rows, 281);
    }
};

QTEST_GUILESS_MAIN(EntitiesTest)
#include "tst_entities.moc"
