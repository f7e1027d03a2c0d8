/*
 * Checks the text of list markers, from bullets through digit, letter and additive systems to CJK
 * numerals. A table of rows feeds a single comparison, so a new case is one more row. A second
 * test sweeps the type numbers 0 to 36 over extreme values, to show that none of them leaves a
 * numbered marker without text. The rows share no state, so their order does not matter.
 */
#include "rendering/numbering.h"

#include <QtTest>

#include <initializer_list>
#include <limits>

using namespace orvel::Numbering;

namespace {

// Each value becomes one UTF-16 code unit, so a character above U+FFFF would have to be passed as
// its surrogate pair. ASCII literals such as '-' can stand in the same list because constants that
// fit a ushort convert without a cast.
QString codes(std::initializer_list<ushort> points)
{
    QString text;
    for (ushort point : points)
        text += QChar(point);
    return text;
}

// The bytes of the literal are read as UTF-8, so the compiler has to take this source and its
// plain string literals as UTF-8 for the CJK rows to hold.
QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// Both ends of int serve as input. The negation of intMin does not fit an int, so a conversion
// that strips the sign first needs a wider or unsigned type.
constexpr int intMax = std::numeric_limits<int>::max();
constexpr int intMin = std::numeric_limits<int>::min();

} // namespace

class NumberingTest : public QObject {
    Q_OBJECT
private slots:
    void listStyleText_data();
    void listStyleText();
    void everyTypeAnswersOutsideItsRange();
};

void NumberingTest::listStyleText_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("highest");
    QTest::addColumn<QString>("text");

    // highest comes last and has a default because only the leading-zero rows pass it; the stream
    // below puts it back into column order.
    auto row = [](const char* name, int type, int value, const QString& text, int highest = 0) {
        QTest::newRow(name) << type << value << highest << text;
    };

    row("disc", Disc, 3, codes({0x2022}));
    row("circle", Circle, 3, codes({0x25E6}));
    row("square", Square, 3, codes({0x25A0}));
    row("box", Box, 3, codes({0x25A1}));
    // A bullet does not depend on the value, so -7 gives the plain symbol without a sign.
    row("diamond", Diamond, -7, codes({0x25C6}));
    // QString compares a null string equal to an empty one, so either result passes.
    row("none", NoListStyle, 12, QString());
    row("type above 35 is decimal", 36, 12, QStringLiteral("12"));
    row("negative type is decimal", -1, 12, QStringLiteral("12"));

    row("decimal 0", Decimal, 0, QStringLiteral("0"));
    row("decimal largest", Decimal, intMax, QStringLiteral("2147483647"));
    row("decimal smallest", Decimal, intMin, QStringLiteral("-2147483648"));

    // The width follows the highest number of the list and is at least two: 9 and 99 both pad 7 to
    // 07, while 100 has three digits and gives 007. A value longer than the width, such as 1234,
    // is not cut.
    row("leading zero 7 of 9", DecimalLeadingZero, 7, QStringLiteral("07"), 9);
    row("leading zero 7 of 99", DecimalLeadingZero, 7, QStringLiteral("07"), 99);
    row("leading zero 7 of 100", DecimalLeadingZero, 7, QStringLiteral("007"), 100);
    row("leading zero 7 of 120", DecimalLeadingZero, 7, QStringLiteral("007"), 120);
    row("leading zero 1234 of 9", DecimalLeadingZero, 1234, QStringLiteral("1234"), 9);
    row("leading zero 0", DecimalLeadingZero, 0, QStringLiteral("00"), 0);
    row("leading zero 5 of largest", DecimalLeadingZero, 5, QStringLiteral("0000000005"), intMax);
    row("leading zero -5 of 9", DecimalLeadingZero, -5, QStringLiteral("-5"), 9);
    // The sign counts towards the width. 120 asks for three characters, so one zero goes between
    // the sign and the 5; at a width of two, -5 is full already.
    row("leading zero -5 of 120 keeps the sign in front", DecimalLeadingZero, -5, QStringLiteral("-05"), 120);

    row("arabic-indic 12", ArabicIndic, 12, codes({0x0661, 0x0662}));
    row("arabic-indic -3", ArabicIndic, -3, codes({'-', 0x0663}));
    row("arabic-indic 0", ArabicIndic, 0, codes({0x0660}));
    row("arabic-indic smallest", ArabicIndic, intMin,
        codes({'-', 0x0662, 0x0661, 0x0664, 0x0667, 0x0664, 0x0668, 0x0663, 0x0666, 0x0664, 0x0668}));
    row("lao 3", Lao, 3, codes({0x0ED3}));
    row("persian 10", Persian, 10, codes({0x06F1, 0x06F0}));
    row("urdu 9", Urdu, 9, codes({0x06F9}));
    row("thai 5", Thai, 5, codes({0x0E55}));
    row("tibetan 0", Tibetan, 0, codes({0x0F20}));

    // The rows go through all six subtractive pairs, 4, 9, 40, 90, 400 and 900. The range is 1 to
    // 3999, and 0, 4000 and -4 test the decimal text on either side of it.
    row("roman 1", LowerRoman, 1, QStringLiteral("i"));
    row("roman 4", LowerRoman, 4, QStringLiteral("iv"));
    row("roman 6", LowerRoman, 6, QStringLiteral("vi"));
    row("roman 8", LowerRoman, 8, QStringLiteral("viii"));
    row("roman 9", LowerRoman, 9, QStringLiteral("ix"));
    row("roman 14", LowerRoman, 14, QStringLiteral("xiv"));
    row("roman 40", LowerRoman, 40, QStringLiteral("xl"));
    row("roman 90", LowerRoman, 90, QStringLiteral("xc"));
    row("roman 400", LowerRoman, 400, QStringLiteral("cd"));
    row("roman 900", LowerRoman, 900, QStringLiteral("cm"));
    row("roman 3999", LowerRoman, 3999, QStringLiteral("mmmcmxcix"));
    row("roman 0", LowerRoman, 0, QStringLiteral("0"));
    row("roman 4000", LowerRoman, 4000, QStringLiteral("4000"));
    row("roman -4", LowerRoman, -4, QStringLiteral("-4"));
    row("upper roman 1994", UpperRoman, 1994, QStringLiteral("MCMXCIV"));

    // One letter is written for each non-zero decimal place. 19999 is 10000 + 9000 + 900 + 90 + 9,
    // five letters, while 1050 needs only those for 1000 and 50. 20000 is the first value past the
    // range.
    row("georgian 1", Georgian, 1, codes({0x10D0}));
    row("georgian 8", Georgian, 8, codes({0x10F1}));
    row("georgian 10000", Georgian, 10000, codes({0x10F5}));
    row("georgian 19999", Georgian, 19999, codes({0x10F5, 0x10F0, 0x10E8, 0x10DF, 0x10D7}));
    row("georgian 1050", Georgian, 1050, codes({0x10E9, 0x10DC}));
    row("georgian 20000", Georgian, 20000, QStringLiteral("20000"));
    row("georgian 0", Georgian, 0, QStringLiteral("0"));

    row("armenian 1", Armenian, 1, codes({0x0561}));
    // The last value in range: 6000 + 900 + 90 + 9, one letter each.
    row("armenian 6999", Armenian, 6999, codes({0x0581, 0x057B, 0x0572, 0x0569}));
    row("armenian 1010", Armenian, 1010, codes({0x057C, 0x056A}));
    row("armenian 7000", Armenian, 7000, QStringLiteral("7000"));
    row("armenian 0", Armenian, 0, QStringLiteral("0"));

    row("hebrew 1", Hebrew, 1, codes({0x05D0}));
    // 15 and 16 are written as 9 + 6 and 9 + 7 instead of 10 + 5 and 10 + 6. The exception looks
    // at the last two digits, so 115 becomes 100 + 9 + 6.
    row("hebrew 15", Hebrew, 15, codes({0x05D8, 0x05D5}));
    row("hebrew 16", Hebrew, 16, codes({0x05D8, 0x05D6}));
    row("hebrew 115", Hebrew, 115, codes({0x05E7, 0x05D8, 0x05D5}));
    row("hebrew 400", Hebrew, 400, codes({0x05EA}));
    row("hebrew 800", Hebrew, 800, codes({0x05EA, 0x05EA}));
    // There is no single letter above 400, so larger hundreds are summed: 999 is 400 + 400 + 100 +
    // 90 + 9.
    row("hebrew 999", Hebrew, 999, codes({0x05EA, 0x05EA, 0x05E7, 0x05E6, 0x05D8}));
    // Thousands form a group of their own, closed by an apostrophe. The largest int splits into 2,
    // 147, 483 and 647, each spelled like a small number, with three apostrophes between them.
    row("hebrew 1000", Hebrew, 1000, codes({0x05D0, '\''}));
    row("hebrew 1234", Hebrew, 1234, codes({0x05D0, '\'', 0x05E8, 0x05DC, 0x05D3}));
    row("hebrew largest", Hebrew, intMax,
        codes({0x05D1, '\'', 0x05E7, 0x05DE, 0x05D6, '\'', 0x05EA, 0x05E4, 0x05D2, '\'', 0x05EA, 0x05E8, 0x05DE,
            0x05D6}));
    row("hebrew 0", Hebrew, 0, QStringLiteral("0"));
    row("hebrew -5", Hebrew, -5, QStringLiteral("-5"));

    row("lower greek 1", LowerGreek, 1, codes({0x03B1}));
    row("lower greek 24", LowerGreek, 24, codes({0x03C9}));
    // Letter counting has no zero digit: 24 is the last single letter, and 25 starts again with
    // the first letter twice.
    row("lower greek 25", LowerGreek, 25, codes({0x03B1, 0x03B1}));
    row("lower greek largest", LowerGreek, intMax, codes({0x03BB, 0x03B5, 0x03C0, 0x03C0, 0x03BE, 0x03B5, 0x03B7}));
    row("upper greek 18", UpperGreek, 18, codes({0x03A3}));
    row("upper greek 19", UpperGreek, 19, codes({0x03A9}));
    row("upper greek 20", UpperGreek, 20, codes({0x0391, 0x0391}));
    row("greek 0", LowerGreek, 0, QStringLiteral("0"));

    row("lower alpha 1", LowerAlpha, 1, QStringLiteral("a"));
    row("lower alpha 26", LowerAlpha, 26, QStringLiteral("z"));
    row("lower alpha 27", LowerAlpha, 27, QStringLiteral("aa"));
    // 52 is 1 × 26 + 26, hence az, and 702 is 26 × 26 + 26, the last text of two letters. A plain
    // base-26 conversion would go wrong at these multiples of 26.
    row("lower latin 52", LowerLatin, 52, QStringLiteral("az"));
    row("lower latin 702", LowerLatin, 702, QStringLiteral("zz"));
    row("lower latin 703", LowerLatin, 703, QStringLiteral("aaa"));
    row("lower latin largest", LowerLatin, intMax, QStringLiteral("fxshrxw"));
    row("upper alpha 28", UpperAlpha, 28, QStringLiteral("AB"));
    row("upper latin 26", UpperLatin, 26, QStringLiteral("Z"));
    row("latin 0", LowerAlpha, 0, QStringLiteral("0"));
    row("latin -3", UpperLatin, -3, QStringLiteral("-3"));

    row("hiragana 1", Hiragana, 1, codes({0x3042}));
    row("hiragana 48", Hiragana, 48, codes({0x3093}));
    row("hiragana 49", Hiragana, 49, codes({0x3042, 0x3042}));
    row("katakana 48", Katakana, 48, codes({0x30F3}));
    // The iroha order has 47 signs and the other kana order 48, so 48 is a single sign in one and
    // already a pair in the other.
    row("hiragana-iroha 47", HiraganaIroha, 47, codes({0x3059}));
    row("hiragana-iroha 48", HiraganaIroha, 48, codes({0x3044, 0x3044}));
    row("katakana-iroha 1", KatakanaIroha, 1, codes({0x30A4}));
    row("kana 0", Katakana, 0, QStringLiteral("0"));

    // Sign set B: the formal Japanese style writes every digit, ones included.
    row("japanese formal 0", JapaneseFormal, 0, utf8("零"));
    row("japanese formal 10", JapaneseFormal, 10, utf8("壹拾"));
    row("japanese formal 11", JapaneseFormal, 11, utf8("壹拾壹"));
    // A gap between written digits gets one zero sign however many places it spans, so 101 and
    // 1001 have one each. Trailing zeros get none, as 2300 shows.
    row("japanese formal 101", JapaneseFormal, 101, utf8("壹佰零壹"));
    row("japanese formal 1001", JapaneseFormal, 1001, utf8("壹仟零壹"));
    row("japanese formal 1010", JapaneseFormal, 1010, utf8("壹仟零壹拾"));
    row("japanese formal 2300", JapaneseFormal, 2300, utf8("貳仟參佰"));
    row("japanese formal 9999", JapaneseFormal, 9999, utf8("玖仟玖佰玖拾玖"));
    row("japanese formal 10000", JapaneseFormal, 10000, QStringLiteral("10000"));
    row("japanese formal -1", JapaneseFormal, -1, QStringLiteral("-1"));
    // The informal Chinese styles drop the one of ten only between ten and nineteen.
    row("cjk ideographic 10", CjkIdeographic, 10, utf8("十"));
    row("cjk ideographic 19", CjkIdeographic, 19, utf8("十九"));
    row("cjk ideographic 20", CjkIdeographic, 20, utf8("二十"));
    row("cjk ideographic 110", CjkIdeographic, 110, utf8("一百一十"));
    row("cjk ideographic 0", CjkIdeographic, 0, utf8("零"));
    row("trad chinese informal 12", TradChineseInformal, 12, utf8("十二"));
    row("simp chinese informal 105", SimpChineseInformal, 105, utf8("一百零五"));
    row("simp chinese informal 15", SimpChineseInformal, 15, utf8("十五"));
    row("simp chinese formal 23", SimpChineseFormal, 23, utf8("贰拾叁"));
    row("simp chinese formal 6000", SimpChineseFormal, 6000, utf8("陆仟"));
    row("trad chinese formal 3", TradChineseFormal, 3, utf8("參"));
    row("trad chinese formal 16", TradChineseFormal, 16, utf8("壹拾陸"));
    // The informal Japanese style drops every one in front of a multiplier.
    row("japanese informal 0", JapaneseInformal, 0, utf8("〇"));
    row("japanese informal 10", JapaneseInformal, 10, utf8("十"));
    row("japanese informal 111", JapaneseInformal, 111, utf8("百十一"));
    row("japanese informal 1000", JapaneseInformal, 1000, utf8("千"));
    // The final one has no multiplier behind it and stays, and the empty hundreds and tens share
    // one zero sign.
    row("japanese informal 2001", JapaneseInformal, 2001, utf8("二千〇一"));
    row("japanese informal 10000", JapaneseInformal, 10000, QStringLiteral("10000"));
}

void NumberingTest::listStyleText()
{
    QFETCH(int, type);
    QFETCH(int, value);
    QFETCH(int, highest);
    QFETCH(QString, text);
    // The arguments go value, highest, type, unlike the columns. All three are int, so a swap
    // would still compile.
    QCOMPARE(textForListStyle(value, highest, type), text);
}

// Every system gives some text for every value, the extremes included, and the numbering ones fall
// back to decimal outside their ranges rather than to an empty or partial text.
void NumberingTest::everyTypeAnswersOutsideItsRange()
{
    // 32768 and 65536 lie just past the signed and unsigned 16-bit ranges, where a narrow counter
    // would wrap.
    const int values[] = {intMin, -1, 0, 1, 32767, 32768, 65536, intMax};
    // The sweep runs one past 35, the last style number, to take in the decimal fallback for
    // unknown types.
    for (int type = 0; type <= 36; ++type) {
        for (int value : values) {
            const QString text = textForListStyle(value, intMax, type);
            if (type == NoListStyle)
                QVERIFY(text.isEmpty());
            else
                QVERIFY2(!text.isEmpty(), qPrintable(QStringLiteral("type %1 value %2").arg(type).arg(value)));
            // The check above returns from the test when the text is empty, so at(0) has a
            // character to read. Types below Decimal are left out because a bullet shows no sign.
            if (value < 0 && type >= Decimal && type != NoListStyle && type != DecimalLeadingZero)
                QCOMPARE(text.at(0), QLatin1Char('-'));
        }
    }
    // The direct forms with odd tables answer decimal instead of dividing by zero.
    QCOMPARE(tableLetters(5, 0, nullptr), QStringLiteral("5"));
    QCOMPARE(cjkNumber(5, nullptr, nullptr), QStringLiteral("5"));
}

// Only strings are made here, so the test runs without a GUI application or a display.
QTEST_GUILESS_MAIN(NumberingTest)
#include "tst_numbering.moc"
