/*
 * Turns an integer into the text of a list marker, either a fixed bullet, native digits, letters
 * or an additive numeral. textForListStyle picks the converter for a style and passes it the sign
 * table or first code that the style needs, and the tables above the functions hold nothing but
 * UTF-16 codes. The number converters return plain decimal text for a value outside the range they
 * can write, so an odd start value still gives a readable marker. Nothing is kept between calls:
 * the tables are constant and each result is built in a local string.
 */
#include "rendering/numbering.h"

#include <iterator>

namespace orvel {

namespace Numbering {

namespace {

// The codes skip 0x03C2, the final sigma, so a letter can't be computed as first code plus offset
// and has to be looked up.
const ushort greekLower[] = {0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6, 0x03B7, 0x03B8, 0x03B9, 0x03BA, 0x03BB,
    0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0, 0x03C1, 0x03C3, 0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9};
const ushort greekUpper[] = {0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398, 0x0399, 0x039A, 0x039B,
    0x039C, 0x039D, 0x039E, 0x039F, 0x03A0, 0x03A1, 0x03A3, 0x03A9};
const ushort hiragana[] = {0x3042, 0x3044, 0x3046, 0x3048, 0x304A, 0x304B, 0x304D, 0x304F, 0x3051, 0x3053, 0x3055,
    0x3057, 0x3059, 0x305B, 0x305D, 0x305F, 0x3061, 0x3064, 0x3066, 0x3068, 0x306A, 0x306B, 0x306C, 0x306D, 0x306E,
    0x306F, 0x3072, 0x3075, 0x3078, 0x307B, 0x307E, 0x307F, 0x3080, 0x3081, 0x3082, 0x3084, 0x3086, 0x3088, 0x3089,
    0x308A, 0x308B, 0x308C, 0x308D, 0x308F, 0x3090, 0x3091, 0x3092, 0x3093};
const ushort katakana[] = {0x30A2, 0x30A4, 0x30A6, 0x30A8, 0x30AA, 0x30AB, 0x30AD, 0x30AF, 0x30B1, 0x30B3, 0x30B5,
    0x30B7, 0x30B9, 0x30BB, 0x30BD, 0x30BF, 0x30C1, 0x30C4, 0x30C6, 0x30C8, 0x30CA, 0x30CB, 0x30CC, 0x30CD, 0x30CE,
    0x30CF, 0x30D2, 0x30D5, 0x30D8, 0x30DB, 0x30DE, 0x30DF, 0x30E0, 0x30E1, 0x30E2, 0x30E4, 0x30E6, 0x30E8, 0x30E9,
    0x30EA, 0x30EB, 0x30EC, 0x30ED, 0x30EF, 0x30F0, 0x30F1, 0x30F2, 0x30F3};
// These have 47 signs, without the 0x3093 that closes the hiragana table. So 48 is already two
// signs here (0x3044 twice), while it is the single last sign of hiragana.
const ushort hiraganaIroha[] = {0x3044, 0x308D, 0x306F, 0x306B, 0x307B, 0x3078, 0x3068, 0x3061, 0x308A, 0x306C, 0x308B,
    0x3092, 0x308F, 0x304B, 0x3088, 0x305F, 0x308C, 0x305D, 0x3064, 0x306D, 0x306A, 0x3089, 0x3080, 0x3046, 0x3090,
    0x306E, 0x304A, 0x304F, 0x3084, 0x307E, 0x3051, 0x3075, 0x3053, 0x3048, 0x3066, 0x3042, 0x3055, 0x304D, 0x3086,
    0x3081, 0x307F, 0x3057, 0x3091, 0x3072, 0x3082, 0x305B, 0x3059};
const ushort katakanaIroha[] = {0x30A4, 0x30ED, 0x30CF, 0x30CB, 0x30DB, 0x30D8, 0x30C8, 0x30C1, 0x30EA, 0x30CC, 0x30EB,
    0x30F2, 0x30EF, 0x30AB, 0x30E8, 0x30BF, 0x30EC, 0x30BD, 0x30C4, 0x30CD, 0x30CA, 0x30E9, 0x30E0, 0x30A6, 0x30F0,
    0x30CE, 0x30AA, 0x30AF, 0x30E4, 0x30DE, 0x30B1, 0x30D5, 0x30B3, 0x30A8, 0x30C6, 0x30A2, 0x30B5, 0x30AD, 0x30E6,
    0x30E1, 0x30DF, 0x30B7, 0x30F1, 0x30D2, 0x30E2, 0x30BB, 0x30B9};
// The table length is the base that tableLetters counts in. One entry too many or too few would
// change every marker from the first wrap on, so a slip in a table stops the build.
static_assert(std::size(greekLower) == 24 && std::size(greekUpper) == 19, "Greek tables");
static_assert(std::size(hiragana) == 48 && std::size(katakana) == 48, "kana tables");
static_assert(std::size(hiraganaIroha) == 47 && std::size(katakanaIroha) == 47, "iroha tables");

// The row is the power of ten, units first, and the column is the digit minus one, as a zero digit
// has no sign. Codes such as 0x10F1 and 0x10F2 stand out of sequence, which rules out a base plus
// offset as in armenian.
const ushort georgianSigns[4][9] = {
    {0x10D0, 0x10D1, 0x10D2, 0x10D3, 0x10D4, 0x10D5, 0x10D6, 0x10F1, 0x10D7},
    {0x10D8, 0x10D9, 0x10DA, 0x10DB, 0x10DC, 0x10F2, 0x10DD, 0x10DE, 0x10DF},
    {0x10E0, 0x10E1, 0x10E2, 0x10F3, 0x10E4, 0x10E5, 0x10E6, 0x10E7, 0x10E8},
    {0x10E9, 0x10EA, 0x10EB, 0x10EC, 0x10ED, 0x10EE, 0x10F4, 0x10EF, 0x10F0},
};
const ushort georgianTenThousand = 0x10F5;

// Indexed by the tens digit minus one. The codes have gaps where the final letter forms lie, so
// they are listed rather than computed.
const ushort hebrewTens[9] = {0x05D9, 0x05DB, 0x05DC, 0x05DE, 0x05E0, 0x05E1, 0x05E2, 0x05E4, 0x05E6};

// The CJK sign sets: digits zero to nine, then the multipliers ten, hundred, thousand.
struct CjkSignSet {
    ushort digits[10];
    // Indexed by the decimal place minus one; the units place has no multiplier.
    ushort multipliers[3];
    CjkOnes ones;
};
// Traditional Chinese, informal (also cjk-ideographic).
const CjkSignSet cjkSetA = {{0x96F6, 0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D, 0x4E03, 0x516B, 0x4E5D},
    {0x5341, 0x767E, 0x5343}, CjkOnes::DroppedInTeens};
// Japanese formal, written with the traditional formal signs.
const CjkSignSet cjkSetB = {{0x96F6, 0x58F9, 0x8CB3, 0x53C3, 0x8086, 0x4F0D, 0x9678, 0x67D2, 0x634C, 0x7396},
    {0x62FE, 0x4F70, 0x4EDF}, CjkOnes::Written};
// Japanese informal.
const CjkSignSet cjkSetC = {{0x3007, 0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D, 0x4E03, 0x516B, 0x4E5D},
    {0x5341, 0x767E, 0x5343}, CjkOnes::Dropped};
// Simplified Chinese, formal.
const CjkSignSet cjkSetD = {{0x96F6, 0x58F9, 0x8D30, 0x53C1, 0x8086, 0x4F0D, 0x9646, 0x67D2, 0x634C, 0x7396},
    {0x62FE, 0x4F70, 0x4EDF}, CjkOnes::Written};
// Simplified Chinese, informal.
const CjkSignSet cjkSetE = {{0x96F6, 0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D, 0x4E03, 0x516B, 0x4E5D},
    {0x5341, 0x767E, 0x5343}, CjkOnes::DroppedInTeens};
// Traditional Chinese, formal.
const CjkSignSet cjkSetF = {{0x96F6, 0x58F9, 0x8CB3, 0x53C3, 0x8086, 0x4F0D, 0x9678, 0x67D2, 0x634C, 0x7396},
    {0x62FE, 0x4F70, 0x4EDF}, CjkOnes::Written};

QString cjkFromSet(int value, const CjkSignSet& set)
{
    return cjkNumber(value, set.digits, set.multipliers, set.ones);
}

QString decimalLeadingZero(int value, int highest)
{
    // At least two places, more only if the highest number has three digits or more: with highest
    // 120, 7 becomes 007. Text that is already wider is left as it is.
    int width = 2;
    if (highest >= 100)
        width = QString::number(highest).length();
    QString text = QString::number(value);
    // For example, -7 with a width of three lacks one place and becomes -07.
    const bool negative = value < 0;
    // The zeros go between the sign and the digits; the sign counts towards the width.
    const int missing = width - text.length();
    if (missing > 0)
        text.insert(negative ? 1 : 0, QString(missing, QLatin1Char('0')));
    return text;
}

} // namespace

QString roman(int value, bool upper)
{
    // The bound also protects the symbol lookups: at place 3 only index 6 exists, so a thousands
    // digit of 4 or more would read past the last letter.
    if (value < 1 || value > 3999)
        return QString::number(value);
    const char* symbols = upper ? "IVXLCDM" : "ivxlcdm";
    QString text;
    // Works from the units up and prepends, so within a digit the rightmost letters go in first.
    // 1994 gives IV, then XC, CM and M in front of it: MCMXCIV.
    for (int place = 0; value > 0; ++place, value /= 10) {
        const int d = value % 10;
        const int r = d % 5;
        const QChar one = QLatin1Char(symbols[2 * place]);
        if (d == 9) {
            text.prepend(QLatin1Char(symbols[2 * place + 2]));
            text.prepend(one);
            continue;
        }
        if (r >= 1 && r <= 3)
            text.prepend(QString(r, one));
        if (d >= 4)
            text.prepend(QLatin1Char(symbols[2 * place + 1]));
        if (d == 4)
            text.prepend(one);
    }
    return text;
}

QString georgian(int value)
{
    if (value < 1 || value > 19999)
        return QString::number(value);
    QString text;
    // Taking off the ten thousand keeps value / 1000 a single digit, which the nine-column table
    // needs. Exactly 10000 leaves four zero digits and so just this one sign.
    if (value > 9999) {
        text += QChar(georgianTenThousand);
        value -= 10000;
    }
    const int digits[4] = {value / 1000, value / 100 % 10, value / 10 % 10, value % 10};
    for (int i = 0; i < 4; ++i) {
        if (digits[i])
            text += QChar(georgianSigns[3 - i][digits[i] - 1]);
    }
    return text;
}

QString armenian(int value)
{
    if (value < 1 || value > 6999)
        return QString::number(value);
    const int digits[4] = {value / 1000, value / 100 % 10, value / 10 % 10, value % 10};
    // Each base is one below the code for digit 1 of its place. 1234 becomes 0x057C, 0x0574,
    // 0x056C, 0x0564.
    const ushort bases[4] = {0x057B, 0x0572, 0x0569, 0x0560};
    QString text;
    for (int i = 0; i < 4; ++i) {
        if (digits[i])
            text += QChar(ushort(bases[i] + digits[i]));
    }
    return text;
}

QString hebrew(int value)
{
    if (value < 1)
        return QString::number(value);
    QString text;
    if (value > 999) {
        // The thousands are written as a number of their own before the apostrophe. The quotient
        // is at least 1 here, so the call never takes the decimal fallback, and it shrinks each
        // time, so the recursion ends.
        text = hebrew(value / 1000) + QLatin1Char('\'');
        value %= 1000;
    }
    // The highest hundreds sign is 400, so larger amounts repeat it: 999 is 400 twice, then 100
    // (0x05E7), 90 and 9.
    for (int i = value / 400; i > 0; --i)
        text += QChar(0x05EA);
    if (value % 400 >= 100)
        text += QChar(ushort(0x05E6 + value % 400 / 100));
    const int c = value % 100;
    // Fifteen and sixteen are written nine-six and nine-seven, never as letters spelling a name of God.
    if (c == 15 || c == 16) {
        text += QChar(0x05D8);
        text += QChar(ushort(c == 15 ? 0x05D5 : 0x05D6));
        // Both signs for the last two digits are written, so the tens and units steps below must
        // not run as well.
        return text;
    }
    if (c >= 10)
        text += QChar(hebrewTens[c / 10 - 1]);
    if (c % 10)
        text += QChar(ushort(0x05CF + c % 10));
    return text;
}

QString latinLetters(int value, QChar firstLetter)
{
    if (value < 1)
        return QString::number(value);
    QString text;
    int d;
    // There is no zero letter, so one is taken off before each division: 26 is z, 27 is aa and 703
    // is aaa. The loop goes on exactly while the quotient is at least 1.
    do {
        d = value - 1;
        text.prepend(QChar(ushort(firstLetter.unicode() + d % 26)));
        value = d / 26;
    } while (d > 25);
    return text;
}

QString tableLetters(int value, int count, const ushort* symbols)
{
    if (value < 1 || count < 1 || !symbols)
        return QString::number(value);
    QString text;
    // The same count without a zero as in latinLetters, for any table length: with 24 signs, 25
    // becomes the first sign twice. The decrement must come before the remainder, or a multiple of
    // count would wrap to the first sign.
    while (value > 0) {
        --value;
        text.prepend(QChar(symbols[value % count]));
        value /= count;
    }
    return text;
}

QString nativeDigits(int value, ushort zeroCode)
{
    QString text = QString::number(value);
    for (QChar& c : text) {
        // Only digits are replaced, so a minus sign stays. This relies on the ten native digits
        // having consecutive codes from zeroCode.
        if (c.category() == QChar::Number_DecimalDigit)
            c = QChar(ushort(zeroCode + c.digitValue()));
    }
    return text;
}

QString cjkNumber(int value, const ushort* digitSigns, const ushort* multiplierSigns, CjkOnes ones)
{
    if (value < 0 || value > 9999 || !digitSigns || !multiplierSigns)
        return QString::number(value);
    // The loop below writes nothing for four zero digits, so zero needs its own answer.
    if (value == 0)
        return QString(QChar(digitSigns[0]));
    const int digits[4] = {value / 1000, value / 100 % 10, value / 10 % 10, value % 10};
    QString text;
    // Leading zeros never set this, as the text is still empty then. For 1005 both inner zeros set
    // it, and the 5 writes one zero sign and clears it.
    bool zeroPending = false;
    for (int i = 0; i < 4; ++i) {
        const int place = 3 - i;
        const int d = digits[i];
        if (!d) {
            // Zeros between digits collapse into one sign; trailing zeros are not written.
            zeroPending = !text.isEmpty();
            continue;
        }
        if (zeroPending)
            text += QChar(digitSigns[0]);
        zeroPending = false;
        // A one in the units place always stays, since no multiplier would stand for it. 111 keeps
        // all its ones under DroppedInTeens, but under Dropped it starts with the bare hundred and
        // ten signs; 11 starts with a bare ten under both.
        const bool dropOne = d == 1 && place > 0
            && (ones == CjkOnes::Dropped || (ones == CjkOnes::DroppedInTeens && place == 1 && value < 20));
        if (!dropOne)
            text += QChar(digitSigns[d]);
        if (place > 0)
            text += QChar(multiplierSigns[place - 1]);
    }
    return text;
}

// The highest number matters only to DecimalLeadingZero, which pads to its width, and the bullet
// styles ignore the value too. Any type without a case here comes out as plain decimal.
QString textForListStyle(int value, int highest, int type)
{
    switch (type) {
    case Disc:
        return QString(QChar(0x2022));
    case Circle:
        return QString(QChar(0x25E6));
    case Square:
        return QString(QChar(0x25A0));
    case Box:
        return QString(QChar(0x25A1));
    case Diamond:
        return QString(QChar(0x25C6));
    case DecimalLeadingZero:
        return decimalLeadingZero(value, highest);
    case ArabicIndic:
        return nativeDigits(value, 0x0660);
    case Lao:
        return nativeDigits(value, 0x0ED0);
    case Persian:
    case Urdu:
        return nativeDigits(value, 0x06F0);
    case Thai:
        return nativeDigits(value, 0x0E50);
    case Tibetan:
        return nativeDigits(value, 0x0F20);
    case LowerRoman:
        return roman(value, false);
    case UpperRoman:
        return roman(value, true);
    case Hebrew:
        return hebrew(value);
    case Armenian:
        return armenian(value);
    case Georgian:
        return georgian(value);
    case CjkIdeographic:
    case TradChineseInformal:
        return cjkFromSet(value, cjkSetA);
    case JapaneseFormal:
        return cjkFromSet(value, cjkSetB);
    case JapaneseInformal:
        return cjkFromSet(value, cjkSetC);
    case SimpChineseFormal:
        return cjkFromSet(value, cjkSetD);
    case SimpChineseInformal:
        return cjkFromSet(value, cjkSetE);
    case TradChineseFormal:
        return cjkFromSet(value, cjkSetF);
    case LowerGreek:
        return tableLetters(value, int(std::size(greekLower)), greekLower);
    case UpperGreek:
        return tableLetters(value, int(std::size(greekUpper)), greekUpper);
    case LowerAlpha:
    case LowerLatin:
        return latinLetters(value, QLatin1Char('a'));
    case UpperAlpha:
    case UpperLatin:
        return latinLetters(value, QLatin1Char('A'));
    case Hiragana:
        return tableLetters(value, int(std::size(hiragana)), hiragana);
    case Katakana:
        return tableLetters(value, int(std::size(katakana)), katakana);
    case HiraganaIroha:
        return tableLetters(value, int(std::size(hiraganaIroha)), hiraganaIroha);
    case KatakanaIroha:
        return tableLetters(value, int(std::size(katakanaIroha)), katakanaIroha);
    case NoListStyle:
        return QString();
    default:
        return QString::number(value);
    }
}

} // namespace Numbering

} // namespace orvel
