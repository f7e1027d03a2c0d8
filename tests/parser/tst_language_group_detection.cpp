/*
 * Checks how a page's bytes lead to an encoding name once the script group is known. Each row of
 * rules_data pairs a script hint and a byte sample with the name guessEncodingForScript must
 * return, where an empty name means no decision. A second table feeds JapaneseEncodingGuesser
 * directly and compares its enum result. Samples are either hand-picked bytes or text encoded at
 * run time through QTextCodec.
 */
#include "parser/japanese_encoding_guesser.h"
#include "parser/language_group_detection.h"
#include "parser/text_decoder.h"

#include <QTextCodec>
#include <QtTest>

using orvel::JapaneseEncodingGuesser;
using orvel::TextDecoder;

namespace {

// The codec name must be one Qt knows: codecForName returns null for others, and the result is
// used at once.
QByteArray encoded(const char* codec, const char* utf8)
{
    return QTextCodec::codecForName(codec)->fromUnicode(QString::fromUtf8(utf8));
}

// Used with the single-byte encodings. In UTF-8 it has no byte in 0xA0-0xAF, as lowercase а to п
// is D0 B0 to D0 BF and р to я is D1 80 to D1 8F; in the capitals below, Р is D0 A0 and Я is D0
// AF.
const char* const russian = "Мы стоим на старой станции, и смотрим, как поезд стоит на месте. "
                            "Осенью в саду стало тихо, листья стали жёлтыми, а сторож остался один.";
// Capitals give the UTF-8 form bytes in 0xA0-0xAF, enough for the Cyrillic rule to decide.
const char* const russianCapitals = "РЯЗАНЬ, ПЯТНИЦА. РЯЗАНЬ, ПЯТНИЦА. Мы стоим на станции.";
const char* const japanese = "日本語のテキストです。東京都に住んでいます。今日はとても良い天気ですね。";

// Markup around a sample so that the rules see a realistic page start.
QByteArray page(const QByteArray& body)
{
    // The closing markup also puts ASCII after the sample, so a high byte at its end is not the
    // last byte of the input, which the Western rule ignores.
    return QByteArray("<html><head><title>t</title></head><body><p>") + body + QByteArray("</p></body></html>");
}

} // namespace

class LanguageGroupDetectionTest : public QObject {
    Q_OBJECT
private slots:
    void rules_data()
    {
        QTest::addColumn<int>("hint");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("encoding");

        QTest::newRow("arabic windows byte")
            << int(TextDecoder::ScriptArabic) << page("\xC7\xE1\x81") << QByteArray("cp1256");
        QTest::newRow("arabic iso letters")
            << int(TextDecoder::ScriptArabic) << page("\xC7\xE1\xD9") << QByteArray("iso-8859-6");

        // The same two bytes in either order give different answers, so the first decisive byte
        // wins. Counting bytes without regard to order would break one of the two rows.
        QTest::newRow("baltic 0xa1 first")
            << int(TextDecoder::ScriptBaltic) << page("\xA1\x80") << QByteArray("iso-8859-13");
        QTest::newRow("baltic 0x80 first")
            << int(TextDecoder::ScriptBaltic) << page("\x80\xA1") << QByteArray("cp1257");
        QTest::newRow("baltic undecided")
            << int(TextDecoder::ScriptBaltic) << page("\xE0\xE8") << QByteArray("iso-8859-13");

        // 0x81 is a letter in IBM852, unassigned in cp1250 and a control code in ISO-8859-2, so it
        // can settle the matter alone.
        QTest::newRow("central ibm852 at once")
            << int(TextDecoder::ScriptCentralEuropean) << page("\x9A\x81") << QByteArray("ibm852");
        QTest::newRow("central cp1250 over iso")
            << int(TextDecoder::ScriptCentralEuropean) << page("\xA5\x9A") << QByteArray("cp1250");
        QTest::newRow("central iso byte")
            << int(TextDecoder::ScriptCentralEuropean) << page("\xB9\xA5") << QByteArray("iso-8859-2");
        // Nothing decisive: still a Central European page, so Latin-2 rather than the South European Latin-3.
        QTest::newRow("central default latin-2")
            << int(TextDecoder::ScriptCentralEuropean) << page("\xB9\xE8") << QByteArray("iso-8859-2");
        QTest::newRow("central ascii") << int(TextDecoder::ScriptCentralEuropean) << page("plain")
                                       << QByteArray("iso-8859-2");

        QTest::newRow("cyrillic cp1251") << int(TextDecoder::ScriptCyrillic) << page(encoded("windows-1251", russian))
                                         << QByteArray("cp1251");
        QTest::newRow("cyrillic koi8-u") << int(TextDecoder::ScriptCyrillic) << page(encoded("KOI8-U", russian))
                                         << QByteArray("koi8-u");
        QTest::newRow("cyrillic utf-8") << int(TextDecoder::ScriptCyrillic) << page(QByteArray(russianCapitals))
                                        << QByteArray("UTF-8");
        QTest::newRow("cyrillic ibm866") << int(TextDecoder::ScriptCyrillic) << page(encoded("IBM866", russian))
                                         << QByteArray("ibm866");
        QTest::newRow("cyrillic ascii decides nothing")
            << int(TextDecoder::ScriptCyrillic) << page("just ascii text") << QByteArray();
        // Seven equal high bytes are still not enough evidence. Unlike the Baltic and Central
        // European rules, this one has no fallback name and answers with an empty one.
        QTest::newRow("cyrillic seven high bytes")
            << int(TextDecoder::ScriptCyrillic) << page("\xE0\xE0\xE0\xE0\xE0\xE0\xE0") << QByteArray();

        QTest::newRow("greek iso") << int(TextDecoder::ScriptGreek) << page("\xE1\xE2\xA2") << QByteArray("iso-8859-7");
        QTest::newRow("greek windows") << int(TextDecoder::ScriptGreek) << page("\xE1\xA2\xA4") << QByteArray("cp1253");

        QTest::newRow("hebrew letters only")
            << int(TextDecoder::ScriptHebrew) << page("\xE0\xF9") << QByteArray("iso-8859-8-i");
        // 0xDF exists in ISO-8859-8 but not in cp1255, and 0xC0, a vowel point, in cp1255 but not
        // in ISO-8859-8. Whichever comes first decides, as the next row shows with the order
        // turned round.
        QTest::newRow("hebrew 0xdf first")
            << int(TextDecoder::ScriptHebrew) << page("\xDF\xC0") << QByteArray("iso-8859-8-i");
        QTest::newRow("hebrew windows points")
            << int(TextDecoder::ScriptHebrew) << page("\xE0\xC0\xDF") << QByteArray("cp1255");

        // The letters 0xFD, 0xF0 and 0xFE have the same codes in cp1254 and ISO-8859-9, so only
        // 0x80, the euro sign in cp1254, tells these two samples apart.
        QTest::newRow("turkish windows") << int(TextDecoder::ScriptTurkish) << page("\xFD\x80") << QByteArray("cp1254");
        QTest::newRow("turkish iso") << int(TextDecoder::ScriptTurkish) << page("\xFD\xF0\xFE")
                                     << QByteArray("iso-8859-9");

        QTest::newRow("western utf-8") << int(TextDecoder::ScriptWesternEuropean) << page("caf\xC3\xA9")
                                       << QByteArray("UTF-8");
        // A "z" (or any other ASCII byte) says nothing about the encoding.
        QTest::newRow("western z before utf-8")
            << int(TextDecoder::ScriptWesternEuropean) << page("pizza caf\xC3\xA9") << QByteArray("UTF-8");
        QTest::newRow("western ascii only")
            << int(TextDecoder::ScriptWesternEuropean) << page("pizza {|}~") << QByteArray();
        QTest::newRow("western windows quote")
            << int(TextDecoder::ScriptWesternEuropean) << page("\x93quoted\x94") << QByteArray("cp1252");
        QTest::newRow("western latin letter")
            << int(TextDecoder::ScriptWesternEuropean) << page("caf\xE9 ") << QByteArray("iso-8859-15");
        // Built without page(), so that 0xE9 really is the final byte. The row above has the same
        // byte with text after it and gets iso-8859-15.
        QTest::newRow("western last byte ignored")
            << int(TextDecoder::ScriptWesternEuropean) << QByteArray("plain ascii text here\xE9") << QByteArray();

        QTest::newRow("japanese jis") << int(TextDecoder::ScriptJapanese) << page(encoded("ISO-2022-JP", japanese))
                                      << QByteArray("jis7");
        QTest::newRow("japanese euc") << int(TextDecoder::ScriptJapanese) << page(encoded("EUC-JP", japanese))
                                      << QByteArray("eucjp");
        QTest::newRow("japanese sjis") << int(TextDecoder::ScriptJapanese) << page(encoded("Shift_JIS", japanese))
                                       << QByteArray("sjis");
        QTest::newRow("japanese utf-8") << int(TextDecoder::ScriptJapanese) << page(QByteArray(japanese))
                                        << QByteArray("utf8");
        QTest::newRow("japanese ascii") << int(TextDecoder::ScriptJapanese) << page("ascii") << QByteArray();

        // These hints give an empty name even for bytes that would decide elsewhere: 0xC3 0xA9
        // means UTF-8 under the Western hint. The plain 99 checks a value outside the enum.
        QTest::newRow("no rule: none") << int(TextDecoder::ScriptNone) << page("\x93\xE9") << QByteArray();
        QTest::newRow("no rule: semiautomatic")
            << int(TextDecoder::ScriptSemiautomatic) << page("\x93\xE9") << QByteArray();
        QTest::newRow("no rule: chinese")
            << int(TextDecoder::ScriptChineseSimplified) << page("\xC4\xE3") << QByteArray();
        QTest::newRow("no rule: unicode") << int(TextDecoder::ScriptUnicode) << page("\xC3\xA9") << QByteArray();
        QTest::newRow("no rule: out of range") << 99 << page("\xC3\xA9") << QByteArray();
    }
    void rules()
    {
        QFETCH(int, hint);
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, encoding);
        QCOMPARE(orvel::guessEncodingForScript(hint, bytes.constData(), bytes.size()), encoding);
    }

    void japaneseGuesser_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("result");
        QTest::newRow("empty") << QByteArray() << int(JapaneseEncodingGuesser::None);
        QTest::newRow("ascii") << QByteArray("plain text") << int(JapaneseEncodingGuesser::None);
        QTest::newRow("esc $ B") << QByteArray("ab\x1B$B") << int(JapaneseEncodingGuesser::JIS);
        QTest::newRow("esc ( B") << QByteArray("\x1B(B") << int(JapaneseEncodingGuesser::JIS);
        QTest::newRow("esc last byte") << QByteArray("abc\x1B") << int(JapaneseEncodingGuesser::None);
        // The literal is split because A is a hexadecimal digit: written together, \x1BA would be
        // read as one escape.
        QTest::newRow("esc without designation") << QByteArray("\x1B"
                                                               "Aplain")
                                                 << int(JapaneseEncodingGuesser::None);
        // Shift_JIS reads 8E A1 as one character and the last A1 as half-width katakana; EUC-JP
        // reads 8E A1 as half-width katakana and A1 as an unfinished pair. Both remain possible,
        // while UTF-8 fails on 8E as a first byte.
        QTest::newRow("equal scores prefer shift_jis")
            << QByteArray("\x8E\xA1\xA1") << int(JapaneseEncodingGuesser::ShiftJIS);
        QTest::newRow("utf-8 survivor") << QByteArray(japanese) << int(JapaneseEncodingGuesser::UTF8);
        QTest::newRow("euc-jp text") << encoded("EUC-JP", japanese) << int(JapaneseEncodingGuesser::EUCJP);
        QTest::newRow("shift_jis text") << encoded("Shift_JIS", japanese) << int(JapaneseEncodingGuesser::ShiftJIS);
    }
    void japaneseGuesser()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, result);
        QCOMPARE(int(JapaneseEncodingGuesser::guess(bytes.constData(), bytes.size())), result);
    }

    // Once only the UTF-8 machine is left it answers at once, even if later bytes would kill it too.
    void survivorAnswersBeforeLaterBytes()
    {
        // The prefix is 日. EUC-JP fails at its second byte, since 0x97 cannot follow 0xE6, but
        // Shift_JIS can still read E6 97 and A5 as two characters, so the text after it has to
        // rule that one out.
        QByteArray bytes = QByteArray("\xE6\x97\xA5") + QByteArray(japanese);
        const QByteArray broken = bytes + QByteArray("\xFF\xFF\xFF");
        QCOMPARE(JapaneseEncodingGuesser::guess(broken.constData(), broken.size()), JapaneseEncodingGuesser::UTF8);
    }
};

QTEST_GUILESS_MAIN(LanguageGroupDetectionTest)
#include "tst_language_group_detection.moc"
