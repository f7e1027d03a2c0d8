/*
 * Exercises an input queue made of text pieces plus single pushed units, which the reader takes
 * one unit at a time through current() and advance(). The tests build queues with chosen piece
 * boundaries, drain them and compare the text read with toString() and length(). They also cover
 * copying, line counting and reuse after clear().
 */
#include "core/tokenizer_input_string.h"

#include <QtTest>

using orvel::TokenizerInputPiece;
using orvel::TokenizerInputString;

namespace {

// Drains the caller's string, since it is taken by reference; current() yields a null pointer once
// nothing is left, which ends the loop.
QString consume(TokenizerInputString& input)
{
    QString read;
    while (input.current()) {
        read += *input.current();
        input.advance();
    }
    return read;
}

// Makes one piece per text, empty ones included, so a test decides where the piece boundaries
// fall.
TokenizerInputString pieces(const QStringList& texts)
{
    TokenizerInputString input;
    for (const QString& text : texts)
        input.appendPiece(TokenizerInputPiece(text));
    return input;
}

} // namespace

class TokenizerInputStringTest : public QObject {
    Q_OBJECT
private slots:
    void appendAndPrependOrder_data()
    {
        QTest::addColumn<QStringList>("base");
        QTest::addColumn<QStringList>("other");
        QTest::addColumn<bool>("prepend");
        QTest::addColumn<QString>("result");
        QTest::newRow("prepend pieces") << QStringList {"c"} << QStringList {"a", "b"} << true << "abc";
        QTest::newRow("prepend into queue") << QStringList {"c", "d"} << QStringList {"a", "b"} << true << "abcd";
        QTest::newRow("append pieces") << QStringList {"a"} << QStringList {"b", "c"} << false << "abc";
        QTest::newRow("prepend to empty") << QStringList {} << QStringList {"x", "y"} << true << "xy";
        // Empty pieces at the end of both strings must add neither text nor length.
        QTest::newRow("append empty piece") << QStringList {"a", ""} << QStringList {""} << false << "a";
    }
    void appendAndPrependOrder()
    {
        QFETCH(QStringList, base);
        QFETCH(QStringList, other);
        QFETCH(bool, prepend);
        QFETCH(QString, result);
        TokenizerInputString input = pieces(base);
        const TokenizerInputString addition = pieces(other);
        if (prepend)
            input.prepend(addition);
        else
            input.append(addition);
        QCOMPARE(input.toString(), result);
        QCOMPARE(input.length(), result.length());
        TokenizerInputString copy = input;
        QCOMPARE(consume(copy), result);
        QCOMPARE(input.toString(), result); // the copy consumed its own pieces
    }

    void usedUpPieceIsReplacedNotQueued()
    {
        TokenizerInputString input(QStringLiteral("ab"));
        input.advance();
        input.advance();
        QVERIFY(!input.current());
        // Both units of "ab" have been read, so the new piece alone makes up the length of 2.
        input.appendPiece(TokenizerInputPiece(QStringLiteral("cd")));
        QCOMPARE(input.length(), 2);
        QCOMPARE(consume(input), QStringLiteral("cd"));
    }

    void pushedUnitsComeFirstAndCount()
    {
        TokenizerInputString input(QStringLiteral("cd"));
        input.advance(); // 'c' read
        // Pushed units are read in the order they were pushed, not last in first out: 'a', then
        // 'b', then the remaining 'd', which makes a length of 3.
        input.push(QLatin1Char('a'));
        input.push(QLatin1Char('b'));
        QCOMPARE(input.length(), 3);
        QCOMPARE(input.toString(), QStringLiteral("abd"));
        QCOMPARE(consume(input), QStringLiteral("abd"));
        QCOMPARE(input.length(), 0);

        // Prepending keeps this string's own pushed units in front.
        TokenizerInputString other(QStringLiteral("z"));
        other.push(QLatin1Char('p'));
        other.prepend(pieces({"x", "y"}));
        QCOMPARE(other.toString(), QStringLiteral("pxyz"));
    }

    void lineCountCountsConsumedLineFeeds()
    {
        TokenizerInputString input(QStringLiteral("x\ny\n"));
        // Three line feeds are read in all, one of them pushed, and the count must come to 2.
        input.push(QLatin1Char('\n'));
        consume(input);
        QCOMPARE(input.lineCount(), 2); // the pushed LF is not counted
    }

    void clearEmptiesEverything()
    {
        TokenizerInputString input = pieces({"ab", "cd"});
        input.push(QLatin1Char('x'));
        // The two steps read the pushed 'x' and then 'a', so clear() meets a partly read piece
        // with another queued behind it.
        input.advance();
        input.advance();
        input.clear();
        QCOMPARE(input.toString(), QString());
        QCOMPARE(input.length(), 0);
        QVERIFY(!input.current());
        QCOMPARE(input.lineCount(), 0);
        // A cleared string must take new input like a fresh one.
        input.appendPiece(TokenizerInputPiece(QStringLiteral("again")));
        QCOMPARE(consume(input), QStringLiteral("again"));
    }
};

QTEST_MAIN(TokenizerInputStringTest)
#include "tst_tokenizer_input_string.moc"
