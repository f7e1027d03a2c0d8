#ifndef ORVEL_RENDERING_NUMBERING_H
#define ORVEL_RENDERING_NUMBERING_H

#include <QString>

namespace orvel {

// The numbering systems of list markers and counters: pure functions from a signed 32-bit value to
// its text. Every system answers the plain decimal form outside its range.
namespace Numbering {

// The list-style types as the style stores them.
enum ListStyleType {
    Disc = 0,
    Circle = 1,
    Square = 2,
    Box = 3,
    Diamond = 4,
    Decimal = 5,
    DecimalLeadingZero = 6,
    ArabicIndic = 7,
    Lao = 8,
    Persian = 9,
    Urdu = 10,
    Thai = 11,
    Tibetan = 12,
    LowerRoman = 13,
    UpperRoman = 14,
    Hebrew = 15,
    Armenian = 16,
    Georgian = 17,
    CjkIdeographic = 18,
    JapaneseFormal = 19,
    JapaneseInformal = 20,
    SimpChineseFormal = 21,
    SimpChineseInformal = 22,
    TradChineseFormal = 23,
    TradChineseInformal = 24,
    LowerGreek = 25,
    UpperGreek = 26,
    LowerAlpha = 27,
    LowerLatin = 28,
    UpperAlpha = 29,
    UpperLatin = 30,
    Hiragana = 31,
    Katakana = 32,
    HiraganaIroha = 33,
    KatakanaIroha = 34,
    NoListStyle = 35
};

// How a digit one is written in front of a multiplier sign.
enum class CjkOnes {
    Written, // formal styles: one-ten, one-hundred
    DroppedInTeens, // Chinese informal: ten, ten-one ... but one-hundred-one-ten
    Dropped // Japanese informal: ten, hundred, thousand
};

// The text of value for a list-style type; highest (the largest value of the counter's scope) only
// sets the width of decimal-leading-zero. Types above 35 (and below 0) count in decimal.
QString textForListStyle(int value, int highest, int type);

QString roman(int value, bool upper);
QString georgian(int value);
QString armenian(int value);
QString hebrew(int value);
// Bijective base 26 from firstLetter: 26 is z, 27 aa.
QString latinLetters(int value, QChar firstLetter);
// Bijective base count over the symbol table.
QString tableLetters(int value, int count, const ushort* symbols);
// The decimal form with every digit moved to the digit block that starts at zeroCode.
QString nativeDigits(int value, ushort zeroCode);
// digitSigns holds zero to nine, multiplierSigns ten, hundred and thousand.
QString cjkNumber(int value, const ushort* digitSigns, const ushort* multiplierSigns, CjkOnes ones = CjkOnes::Written);

} // namespace Numbering

} // namespace orvel

#endif
