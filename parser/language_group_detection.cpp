/*
 * Picks a likely encoding for a piece of text whose language group is already known.
 * guessEncodingForScript() sends the bytes to the rule of that group, and the rules share no
 * state. Most rules look for bytes that one candidate uses and another leaves unassigned, and fall
 * back to the group's ISO encoding; Cyrillic compares letter counts, and Japanese goes to the
 * state machines of JapaneseEncodingGuesser. An empty name means undecided.
 */
#include "parser/language_group_detection.h"

#include "parser/japanese_encoding_guesser.h"
#include "parser/text_decoder.h"

namespace orvel {
namespace {

inline bool in(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

QByteArray guessArabic(const unsigned char* data, int length)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char c = data[i];
        // These are the positions from 0x80 up that ISO-8859-6 leaves without a printable
        // character, so one such byte is enough to rule it out.
        if (in(c, 0x80, 0x9F) || in(c, 0xA1, 0xA3) || in(c, 0xA5, 0xAB) || in(c, 0xAE, 0xBA) || in(c, 0xBC, 0xBE)
            || c == 0xC0 || in(c, 0xDB, 0xDF) || in(c, 0xF3, 0xFF)) {
            return QByteArrayLiteral("cp1256");
        }
    }
    return QByteArrayLiteral("iso-8859-6");
}

QByteArray guessBaltic(const unsigned char* data, int length)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char c = data[i];
        if (in(c, 0x80, 0x9E)) {
            return QByteArrayLiteral("cp1257");
        }
        // This also stops the scan, so the order of the bytes matters: 0xA5 before 0x93 gives
        // iso-8859-13, 0x93 before 0xA5 gives cp1257.
        if (c == 0xA1 || c == 0xA5) {
            return QByteArrayLiteral("iso-8859-13");
        }
    }
    return QByteArrayLiteral("iso-8859-13");
}

QByteArray guessCentralEuropean(const unsigned char* data, int length)
{
    QByteArray candidate;
    for (int i = 0; i < length; ++i) {
        const unsigned char c = data[i];
        // cp1250 has no character at these four positions, so they overrule whatever candidate was
        // noted before. That is why the other branches only note a candidate and let the scan run
        // to the end.
        if (c == 0x81 || c == 0x83 || c == 0x90 || c == 0x98) {
            return QByteArrayLiteral("ibm852");
        }
        if (in(c, 0x80, 0x9F)) {
            // Replaces an earlier iso-8859-2, while the isEmpty() test below keeps iso-8859-2 from
            // replacing cp1250: 0xA5 0x8A and 0x8A 0xA5 both give cp1250.
            candidate = QByteArrayLiteral("cp1250");
        } else if ((c == 0xA5 || c == 0xAE || c == 0xBE || c == 0xC3 || c == 0xD0 || c == 0xE3 || c == 0xF0)
            && candidate.isEmpty()) {
            candidate = QByteArrayLiteral("iso-8859-2");
        }
    }
    // Without a decisive byte the group's ISO part is Latin-2; Latin-3 belongs to South European text.
    return candidate.isEmpty() ? QByteArrayLiteral("iso-8859-2") : candidate;
}

// Tells cp1251 from KOI8-U by where the frequent letters а, о, и, с and т fall: lower case sits at
// 0xE0-0xFF in cp1251 and at 0xC0-0xDF in KOI8, upper case the other way round.
QByteArray guessCyrillic(const unsigned char* data, int length)
{
    int wRange = 0, kRange = 0, dRange = 0, u = 0;
    int wa = 0, wo = 0, wi = 0, ws = 0, wst = 0, wA = 0, wO = 0, wI = 0;
    int ka = 0, ko = 0, ki = 0, ks = 0, kst = 0, kA = 0, kO = 0, kI = 0, kS = 0;
    const int wS = 0; // cp1251's С is 0xD1, which only counts as a UTF-8 lead byte

    // Starts at 1 because the pair tests look at the previous byte; the first byte itself is not
    // counted.
    for (int i = 1; i < length; ++i) {
        const unsigned char c = data[i];
        const unsigned char previous = data[i - 1];
        if (c >= 0xE0) {
            ++wRange;
            switch (c) {
            case 0xE0:
                ++wa;
                break;
            case 0xEE:
                ++wo;
                break;
            case 0xE8:
                ++wi;
                break;
            case 0xF1:
                ++ws;
                break;
            case 0xF2:
                // Counts the frequent pair "ст", 0xF1 0xF2 in cp1251; 0xD3 0xD4 below is the same
                // pair in KOI8.
                if (previous == 0xF1) {
                    ++wst;
                }
                break;
            // From here on the bytes are KOI8 capitals, so they count for KOI8 although they lie
            // in the range counted for cp1251. The cases from 0xC0 on below mirror this for the
            // capitals of cp1251.
            case 0xE1:
                ++kA;
                break;
            case 0xEF:
                ++kO;
                break;
            case 0xE9:
                ++kI;
                break;
            case 0xF3:
                ++kS;
                break;
            default:
                break;
            }
        } else if (c == 0xD0 || c == 0xD1) {
            // Kept out of kRange, and so out of the sum that the UTF-8 test compares it with.
            ++u;
        } else if (c >= 0xC0) {
            ++kRange;
            switch (c) {
            case 0xC1:
                ++ka;
                break;
            case 0xCF:
                ++ko;
                break;
            case 0xC9:
                ++ki;
                break;
            case 0xD3:
                ++ks;
                break;
            case 0xD4:
                if (previous == 0xD3) {
                    ++kst;
                }
                break;
            case 0xC0:
                ++wA;
                break;
            case 0xCE:
                ++wO;
                break;
            case 0xC8:
                ++wI;
                break;
            default:
                break;
            }
        } else if (in(c, 0xA0, 0xAF)) {
            // In ibm866 the lower-case letters from а to п sit here, which is why a majority of
            // these bytes points to it.
            ++dRange;
        }
        // A thousand letters are plenty for the statistics; a longer text is not read further.
        if (wRange + kRange >= 1000) {
            break;
        }
    }

    const int sum = wRange + kRange + dRange;
    // Too few letters to judge by. The rules below rely on counts and would turn on single bytes.
    if (sum <= 7) {
        return QByteArray();
    }
    if (3 * u > sum) {
        return QByteArrayLiteral("UTF-8");
    }
    if (dRange > wRange + kRange) {
        return QByteArrayLiteral("ibm866");
    }

    int w = 0, k = 0;
    if (wst == 0 && kst > 1) {
        k += 10;
    } else if (kst == 0 && wst > 1) {
        w += 10;
    }
    if (wst && kst) {
        // Whole-number division: the ratio must reach 3, so 6 against 2 counts and 5 against 2
        // does not. The test above keeps both divisors from being zero.
        if (wst / kst > 2) {
            w += 20;
        } else if (kst / wst > 2) {
            k += 20;
        }
    }
    // Each letter gives its points to one side only, however large the lead. A tie goes to KOI8,
    // and a letter seen in neither encoding gives nothing.
    const int lowerPairs[4][2] = {{wa, ka}, {wo, ko}, {wi, ki}, {ws, ks}};
    for (const auto& pair : lowerPairs) {
        if (pair[0] > pair[1]) {
            w += 10;
        } else if (pair[0] || pair[1]) {
            k += 10;
        }
    }
    // Worth 9 rather than 10, so lower case outweighs upper case. cp1251 text can also hit all
    // four KOI8 capitals, as their bytes are б, п, й and у there: 40 for lower case and 10 for
    // "ст" still lead 36 by 14. With wS fixed at 0, the last pair can only count for KOI8.
    const int upperPairs[4][2] = {{wA, kA}, {wO, kO}, {wI, kI}, {wS, kS}};
    for (const auto& pair : upperPairs) {
        if (pair[0] > pair[1]) {
            w += 9;
        } else if (pair[0] || pair[1]) {
            k += 9;
        }
    }
    // A lead below 10 is too thin, as in 40 against 36, so the plain range counts decide instead;
    // if they are equal too, the answer is koi8-u.
    if (w - k < 10 && k - w < 10) {
        w = wRange;
        k = kRange;
    }
    return w > k ? QByteArrayLiteral("cp1251") : QByteArrayLiteral("koi8-u");
}

QByteArray guessGreek(const unsigned char* data, int length)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char c = data[i];
        // Below 0xA0 the list holds just the positions cp1253 assigns; others, such as 0x81 or
        // 0x88, are passed over and decide nothing.
        if (c == 0x80 || in(c, 0x82, 0x87) || c == 0x89 || c == 0x8B || in(c, 0x91, 0x97) || c == 0x99 || c == 0x9B
            || c == 0xA4 || c == 0xA5 || c == 0xAE) {
            return QByteArrayLiteral("cp1253");
        }
    }
    return QByteArrayLiteral("iso-8859-7");
}

QByteArray guessHebrew(const unsigned char* data, int length)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char c = data[i];
        // The upper ranges include the vowel points of cp1255, for which ISO-8859-8 has no
        // characters. Whichever decisive byte comes first wins, as 0xDF below ends the scan for
        // the ISO side.
        if (c == 0x80 || in(c, 0x82, 0x89) || c == 0x8B || in(c, 0x91, 0x99) || c == 0x9B || c == 0xA1
            || in(c, 0xBF, 0xC9) || in(c, 0xCB, 0xD8)) {
            return QByteArrayLiteral("cp1255");
        }
        if (c == 0xDF) {
            return QByteArrayLiteral("iso-8859-8-i");
        }
    }
    return QByteArrayLiteral("iso-8859-8-i");
}

QByteArray guessJapanese(const char* bytes, int length)
{
    switch (JapaneseEncodingGuesser::guess(bytes, length)) {
    case JapaneseEncodingGuesser::JIS:
        return QByteArrayLiteral("jis7");
    case JapaneseEncodingGuesser::EUCJP:
        return QByteArrayLiteral("eucjp");
    case JapaneseEncodingGuesser::ShiftJIS:
        return QByteArrayLiteral("sjis");
    case JapaneseEncodingGuesser::UTF8:
        return QByteArrayLiteral("utf8");
    case JapaneseEncodingGuesser::None:
        break;
    }
    return QByteArray();
}

QByteArray guessTurkish(const unsigned char* data, int length)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char c = data[i];
        // The two candidates differ only from 0x80 to 0x9F, so no byte above that range can help.
        if (c == 0x80 || in(c, 0x82, 0x8C) || in(c, 0x91, 0x9C) || c == 0x9F) {
            return QByteArrayLiteral("cp1254");
        }
    }
    return QByteArrayLiteral("iso-8859-9");
}

QByteArray guessWesternEuropean(const unsigned char* data, int length)
{
    bool counted = false;
    // Stops one byte early because the UTF-8 test reads the next byte. A last byte outside ASCII
    // is therefore seen only as the second half of a pair.
    for (int i = 0; i + 1 < length; ++i) {
        const unsigned char c = data[i];
        // Only bytes outside ASCII say anything about the encoding: letters such as "z" are the same in all.
        if (c < 0x80) {
            continue;
        }
        counted = true;
        // Has to come before the cp1252 test: in 0xC3 0x89 the second byte would pass for cp1252
        // if the pair were not recognised at its lead byte.
        if (in(c, 0xC2, 0xEF) && in(data[i + 1], 0x80, 0xBF)) {
            return QByteArrayLiteral("UTF-8");
        }
        if (c < 0xA0) {
            return QByteArrayLiteral("cp1252");
        }
    }
    return counted ? QByteArrayLiteral("iso-8859-15") : QByteArray();
}

} // namespace

QByteArray guessEncodingForScript(int scriptHint, const char* bytes, int length)
{
    // Plain char may be signed, and then no byte from 0x80 up would match the ranges above.
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
    switch (scriptHint) {
    case TextDecoder::ScriptArabic:
        return guessArabic(data, length);
    case TextDecoder::ScriptBaltic:
        return guessBaltic(data, length);
    case TextDecoder::ScriptCentralEuropean:
        return guessCentralEuropean(data, length);
    case TextDecoder::ScriptCyrillic:
        return guessCyrillic(data, length);
    case TextDecoder::ScriptGreek:
        return guessGreek(data, length);
    case TextDecoder::ScriptHebrew:
        return guessHebrew(data, length);
    case TextDecoder::ScriptJapanese:
        return guessJapanese(bytes, length);
    case TextDecoder::ScriptTurkish:
        return guessTurkish(data, length);
    case TextDecoder::ScriptWesternEuropean:
        return guessWesternEuropean(data, length);
    default:
        return QByteArray();
    }
}

} // namespace orvel
