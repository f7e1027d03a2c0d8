/*
 * Checks the functions that read numbers, pairs and delimited items from text. readNumber and
 * readCoordinate take the cursor by reference and move it past what they accepted, so the tests
 * measure their progress from the start of the text. The pair and list functions take a whole
 * string and report just the result.
 */
#include "svg/svg_number_parser.h"

#include <QtTest>

#include <cmath>

using namespace Virel;

class SVGNumberParserTest : public QObject {
    Q_OBJECT
private slots:
    void readNumber_data();
    void readNumber();
    void coordinateAgreesAndKeepsDoubleRange();
    void separators_data();
    void separators();
    void numberPair_data();
    void numberPair();
    void splitDelimitedList_data();
    void splitDelimitedList();
};

// The consumed column counts characters from the start of the text. Failing rows are checked for
// the refusal alone, so their other columns are fillers.
void SVGNumberParserTest::readNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("value");
    QTest::addColumn<int>("consumed");
    QTest::newRow("leading point") << ".5" << true << 0.5f << 2;
    QTest::newRow("negative point") << "-.5" << true << -0.5f << 3;
    QTest::newRow("plus") << "+3" << true << 3.0f << 2;
    QTest::newRow("exponent") << "1e3" << true << 1000.0f << 3;
    QTest::newRow("negative exponent") << "1E-2" << true << 0.01f << 4;
    // A point must be followed by a digit, and the text is refused as a whole, not read as 5.
    QTest::newRow("trailing point") << "5." << false << 0.0f << 0;
    QTest::newRow("point alone") << "." << false << 0.0f << 0;
    QTest::newRow("sign alone") << "-" << false << 0.0f << 0;
    QTest::newRow("empty") << "" << false << 0.0f << 0;
    // An "e" without digits may begin a unit such as em or ex, so the number ends before it. Once
    // a sign follows the "e" it has to be an exponent, which is why "1e+" fails.
    QTest::newRow("trailing e left unread") << "1e" << true << 1.0f << 1;
    QTest::newRow("exponent sign without digits") << "1e+" << false << 0.0f << 0;
    QTest::newRow("second point ends the number") << ".5.5" << true << 0.5f << 2;
    QTest::newRow("em unit") << "1em" << true << 1.0f << 1;
    QTest::newRow("ex unit") << "2ex" << true << 2.0f << 1;
    // The digits do not fit a 64-bit integer, yet they are consumed in full and rounded to the
    // nearest float.
    QTest::newRow("30 digits") << "123456789012345678901234567890" << true << 1.2345679e29f << 30;
    QTest::newRow("400 digits overflow") << QString(400, QLatin1Char('9')) << false << 0.0f << 0;
    QTest::newRow("huge exponent") << "1e99999" << false << 0.0f << 0;
    // The exponent itself does not fit an int, and it must be refused, not wrapped round to a
    // small one.
    QTest::newRow("exponent past int range") << "1e99999999999999999999" << false << 0.0f << 0;
    // 1e39 is a finite double but lies beyond the float range, so the limit applies to the type of
    // the result.
    QTest::newRow("not finite as float") << "1e39" << false << 0.0f << 0;
    QTest::newRow("largest float") << "3.4e38" << true << 3.4e38f << 6;
    QTest::newRow("tiny underflows to zero") << "1e-99999" << true << 0.0f << 8;
    // With a zero in front the exponent has no effect, and the result must be 0, not an overflow.
    QTest::newRow("zero with huge exponent") << "0e99999" << true << 0.0f << 7;
}

void SVGNumberParserTest::readNumber()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(float, value);
    QFETCH(int, consumed);
    const QChar* start = text.unicode();
    const QChar* cursor = start;
    // No row expects -1, so a success that left the output unwritten would show.
    float number = -1;
    // The name is qualified because the test method of the same name hides the function. The false
    // leaves separators after the number unread, so that consumed covers the number alone.
    QCOMPARE(Virel::readNumber(cursor, start + text.size(), number, false), ok);
    if (!ok)
        return;
    QCOMPARE(number, value);
    QCOMPARE(int(cursor - start), consumed);
}

// Coordinates are read as doubles, so 1e39, which readNumber refuses, is accepted here and the
// limit is met only at 1e400. The first read stops at 6: three characters of number, then a space,
// a comma and a space.
void SVGNumberParserTest::coordinateAgreesAndKeepsDoubleRange()
{
    const QString text = QStringLiteral("0.1 , 1e39");
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.size();
    double first = 0;
    QVERIFY(readCoordinate(cursor, end, first));
    QCOMPARE(first, 0.1);
    QCOMPARE(int(cursor - text.unicode()), 6); // the separator is always consumed
    double second = 0;
    QVERIFY(readCoordinate(cursor, end, second));
    QCOMPARE(second, 1e39);
    QCOMPARE(cursor, end);
    const QString overflow = QStringLiteral("1e400");
    cursor = overflow.unicode();
    QVERIFY(!readCoordinate(cursor, cursor + overflow.size(), second));
}

// The after column is where the cursor stops: past white space, at most one comma and white space
// again. In "1 \t, 2" that is 5, the index of the 2.
void SVGNumberParserTest::separators_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("after");
    QTest::newRow("white space and comma") << "1 \t, 2" << 5;
    QTest::newRow("comma only") << "1,2" << 2;
    QTest::newRow("second comma stays") << "1,,2" << 2;
    QTest::newRow("sign needs no separator") << "1-2" << 1;
    QTest::newRow("form feed is not white space") << "1\f2" << 1;
}

void SVGNumberParserTest::separators()
{
    QFETCH(QString, text);
    QFETCH(int, after);
    const QChar* cursor = text.unicode();
    float number = 0;
    // The end is worked out from the cursor before the call moves it.
    QVERIFY(Virel::readNumber(cursor, cursor + text.size(), number, true));
    QCOMPARE(int(cursor - text.unicode()), after);
}

void SVGNumberParserTest::numberPair_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<float>("first");
    QTest::addColumn<float>("second");
    // A single number serves as both values.
    QTest::newRow("one") << "2" << true << 2.0f << 2.0f;
    QTest::newRow("two") << "2, 3" << true << 2.0f << 3.0f;
    // Text left over after the second number makes the whole pair invalid.
    QTest::newRow("three") << "2 3 4" << false << 0.0f << 0.0f;
    QTest::newRow("empty") << "" << false << 0.0f << 0.0f;
}

void SVGNumberParserTest::numberPair()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    float first = 0;
    float second = 0;
    QCOMPARE(readNumberPair(DOM::DOMString(text), first, second), ok);
    if (!ok)
        return;
    QTEST(first, "first");
    QTEST(second, "second");
}

// Items lose the white space around them but keep what is inside, so "x y" is one item. The first
// empty item ends the list without being added, which is why ",a" gives nothing at all.
void SVGNumberParserTest::splitDelimitedList_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("items");
    QTest::newRow("trimmed") << "a, b ,c" << QStringList {"a", "b", "c"};
    QTest::newRow("empty item stops") << "a,,b" << QStringList {"a"};
    QTest::newRow("leading delimiter") << ",a" << QStringList {};
    QTest::newRow("trailing delimiter") << "a," << QStringList {"a"};
    QTest::newRow("leading space skipped") << "  x y" << QStringList {"x y"};
}

void SVGNumberParserTest::splitDelimitedList()
{
    QFETCH(QString, text);
    QStringList found;
    for (const DOM::DOMString& item : Virel::splitDelimitedList(DOM::DOMString(text), QLatin1Char(',')))
        found << item.string();
    QTEST(found, "items");
}

// The tests work on strings alone, so an application object without a window system is enough.
QTEST_GUILESS_MAIN(SVGNumberParserTest)
#include "tst_svg_number_parser.moc"
