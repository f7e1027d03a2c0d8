/*
 * Checks how ZCharsets::codecForName turns a charset name into a QTextCodec, through data-driven
 * pairs in which a _data slot fills the table and its partner runs once per row. Known names must
 * set the ok flag and give the expected MIB number, and the Hebrew aliases are judged by the text
 * they decode. Names that can't be resolved must clear the flag yet still yield a usable codec, so
 * callers get a pointer either way.
 */
#include "platform/zcodecs/zcharsets.h"

#include <QTextCodec>
#include <QtTest>

class ZCharsetsTest : public QObject {
    Q_OBJECT
private slots:
    void knownNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("mib");
        // Names the decoder, its language-group rules, the loaders and form submission rely on.
        QTest::newRow("UTF-16") << "UTF-16" << 1015;
        QTest::newRow("UTF-8") << "UTF-8" << 106;
        QTest::newRow("utf8") << "utf8" << 106;
        QTest::newRow("iso8859-8") << "iso8859-8" << 11;
        QTest::newRow("latin1") << "latin1" << 4;
        QTest::newRow("iso-8859-1") << "iso-8859-1" << 4;
        QTest::newRow("upper case") << "ISO-8859-2" << 5;
        QTest::newRow("iso-8859-2") << "iso-8859-2" << 5;
        QTest::newRow("iso-8859-3") << "iso-8859-3" << 6;
        QTest::newRow("iso-8859-6") << "iso-8859-6" << 9;
        QTest::newRow("iso-8859-7") << "iso-8859-7" << 10;
        QTest::newRow("iso-8859-9") << "iso-8859-9" << 12;
        QTest::newRow("iso-8859-13") << "iso-8859-13" << 109;
        QTest::newRow("iso-8859-15") << "iso-8859-15" << 111;
        QTest::newRow("cp1250") << "cp1250" << 2250;
        QTest::newRow("cp1251") << "cp1251" << 2251;
        QTest::newRow("cp1252") << "cp1252" << 2252;
        QTest::newRow("cp1253") << "cp1253" << 2253;
        QTest::newRow("cp1254") << "cp1254" << 2254;
        QTest::newRow("cp1255") << "cp1255" << 2255;
        QTest::newRow("cp1256") << "cp1256" << 2256;
        QTest::newRow("cp1257") << "cp1257" << 2257;
        QTest::newRow("ibm852") << "ibm852" << 2010;
        QTest::newRow("ibm866") << "ibm866" << 2086;
        QTest::newRow("koi8-u") << "koi8-u" << 2088;
        QTest::newRow("koi8-r") << "koi8-r" << 2084;
        QTest::newRow("jis7") << "jis7" << 39;
        QTest::newRow("eucjp") << "eucjp" << 18;
        QTest::newRow("sjis") << "sjis" << 17;
        // Blanks around a name don't count: "  utf-8 " must give 106 just as "UTF-8" does.
        QTest::newRow("padded") << "  utf-8 " << 106;
    }
    void knownNames()
    {
        QFETCH(QString, name);
        QFETCH(int, mib);
        // Starts as the opposite of what is expected, so the test notices if the call leaves the
        // flag untouched.
        bool ok = false;
        QTextCodec* codec = ZCharsets::codecForName(name, ok);
        QVERIFY(ok);
        QVERIFY(codec);
        QCOMPARE(codec->mibEnum(), mib);
    }

    // Logical-order Hebrew must decode like ISO 8859-8; whether it is shown visually is the decoder's call.
    void hebrewNamesDecodeHebrew_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("iso8859-8-i") << "iso8859-8-i";
        QTest::newRow("iso-8859-8-i") << "iso-8859-8-i";
        QTest::newRow("logical") << "logical";
        QTest::newRow("csiso88598i") << "csISO88598I";
    }
    void hebrewNamesDecodeHebrew()
    {
        QFETCH(QString, name);
        bool ok = false;
        QTextCodec* codec = ZCharsets::codecForName(name, ok);
        QVERIFY(ok);
        // Two single bytes, E0 and F9, must become alef and shin, whose UTF-8 form is D7 90 and D7
        // A9. A Latin-1 fallback would give accented letters here instead.
        QCOMPARE(codec->toUnicode("\xE0\xF9", 2), QString::fromUtf8("\xD7\x90\xD7\xA9"));
    }

    void unknownNamesFallBack_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << QString();
        QTest::newRow("blank") << "   ";
        QTest::newRow("unknown") << "no-such-charset";
        QTest::newRow("visual is the decoder's word") << "visual";
        QTest::newRow("control character") << QStringLiteral("utf\r\n-8");
        QTest::newRow("non-ascii") << QString::fromUtf8("utf-\xC3\xA9");
        // 300 letters, far longer than a real charset name, must end in the same fallback as any
        // other unknown name.
        QTest::newRow("very long") << QString(300, QLatin1Char('a'));
    }
    void unknownNamesFallBack()
    {
        QFETCH(QString, name);
        // Set to true beforehand, so that only a call that really clears it passes.
        bool ok = true;
        QTextCodec* codec = ZCharsets::codecForName(name, ok);
        QVERIFY(!ok);
        QVERIFY(codec);
        // MIB 4 is ISO 8859-1, the same number the "latin1" row above expects, so this is the
        // fallback codec.
        QCOMPARE(codec->mibEnum(), 4);
        // The overload without a flag must hand back the very same codec object; pointers are
        // compared, not names.
        QCOMPARE(ZCharsets::codecForName(name), codec);
    }
};

QTEST_GUILESS_MAIN(ZCharsetsTest)
#include "tst_zcharsets.moc"
