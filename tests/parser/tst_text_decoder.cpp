/*
 * Checks how TextDecoder picks an encoding and when it hands text out, by feeding it byte chunks
 * and comparing text, codec, source of the choice and release point. Most cases are rows of one
 * large table: makeDecoder() builds a decoder, decode() takes the chunks in order, and flush()
 * gives up what is still held. Smaller tests cover setEncoding(), the unbuffered decodeDirect(),
 * the failure flag, the reset, the script names and the UTF-8 check. Tests that need a decoder
 * create their own, so no decoding state passes from one row or test to the next.
 */
#include "parser/text_decoder.h"

#include "platform/zcodecs/zcharsets.h"

#include <QTextCodec>
#include <QTextDecoder>
#include <QtTest>

using orvel::TextDecoder;

// addColumn() and QFETCH carry values by meta type, so the type of the chunks column has to be
// known to that system.
Q_DECLARE_METATYPE(QList<QByteArray>)

namespace {

// Writes the low byte of each code unit first, whatever the byte order of the host, and adds no
// byte order mark: U+00E9 becomes E9 00 and U+4200 becomes 00 42. Rows that need a mark put it in
// front themselves.
QByteArray utf16le(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray utf16be(const QString& text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() >> 8));
        bytes.append(char(c.unicode() & 0xFF));
    }
    return bytes;
}

// The last chunk may be shorter, because mid() stops at the end of the bytes, and empty input
// gives an empty list. The size must be above zero, or the loop would not advance.
QList<QByteArray> split(const QByteArray& bytes, int size)
{
    QList<QByteArray> chunks;
    for (int i = 0; i < bytes.size(); i += size) {
        chunks << bytes.mid(i, size);
    }
    return chunks;
}

// A decoder set up the way the component sets one up: a default or an explicit encoding, and a hint.
std::unique_ptr<TextDecoder> makeDecoder(const QByteArray& preset, int source, int hint)
{
    std::unique_ptr<TextDecoder> decoder(new TextDecoder);
    // With an empty preset neither branch runs, so the source passed in has no effect. A default
    // goes in through the constructor, while a declared or chosen encoding goes through
    // setEncoding(), the call that records where it came from.
    if (!preset.isEmpty()) {
        if (source == TextDecoder::SourceDefault) {
            decoder.reset(new TextDecoder(ZCharsets::codecForName(QString::fromLatin1(preset)), 0, hint));
        } else {
            decoder->setEncoding(preset.constData(), source);
        }
    }
    // The decoders built without arguments still have their initial hint here, so this call is
    // what gives them the row's hint.
    decoder->setScriptHint(hint);
    return decoder;
}

// The é shows up a wrong codec, since it is one byte in Latin-1 and two in UTF-8. No character is
// above U+00FF, so in UTF-16 every unit has a zero high byte, which makes the encoding
// recognisable without a mark.
const QString htmlText = QStringLiteral("<html><head><title>t</title></head><body><p>caf\u00e9</p></body></html>");
// The markup is 28 bytes, so the total is 16328, which is 56 below the 16 KiB limit of 16384.
// Another 100 bytes make 16428 and cross it. There is no body tag, so size alone can trigger the
// release.
const QByteArray longHead = QByteArray("<html><head><title>x</title>") + QByteArray(16300, 'x');

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot named without that ending, which then runs once per row.
class TextDecoderTest : public QObject {
    Q_OBJECT
private slots:
    // Chunks go through decode() in order; the first chunk after which text comes out is noted, and the
    // text of all decodes plus the final flush must be the whole document.
    void decoding_data()
    {
        // Rows stream their values in exactly this column order, and each value must have the
        // column's type. That is why script constants are held in an int or cast to int before
        // they are streamed.
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QByteArray>("preset");
        QTest::addColumn<int>("presetSource");
        QTest::addColumn<int>("hint");
        QTest::addColumn<int>("releasedAt"); // index of the chunk that releases text, -1: only flush does
        // The codec is compared by its registered number, so aliases of one charset count as
        // equal. UTF-16 gives 1015 in both byte orders, so only the text comparison proves that
        // the order was read correctly.
        QTest::addColumn<int>("mib");
        // As the rows use it, 0 is a default nobody declared, 1 a guess from the bytes, 2 a mark
        // or the UTF-16 byte pattern, 3 an XML declaration, 4 a meta tag, 5 the header and 6 the
        // user's choice.
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("visual");
        QTest::addColumn<QString>("text");

        const int semi = TextDecoder::ScriptSemiautomatic;
        const int western = TextDecoder::ScriptWesternEuropean;

        QTest::newRow("utf-16le without mark") << QList<QByteArray> {utf16le(htmlText)} << QByteArray() << 0 << semi
                                               << 0 << 1015 << 2 << false << htmlText;
        // Chunks that end inside a code unit: zero units are still found, other units left alone.
        {
            // The text is 23 units, or 46 bytes. Byte 23 is the high half of '>' and byte 24 the
            // low half of U+4200: both are zero, but they belong to different units and must not
            // be taken for a zero unit.
            const QByteArray bytes
                = utf16le(QStringLiteral("<html><body>\u4200a") + QChar(0) + QStringLiteral("b</body>"));
            // The cuts fall after bytes 22 and 28, so the second one splits the real zero unit.
            // Its low byte 00 has already gone out with the second chunk. The high byte then
            // becomes the space 0x20, and 00 20 in little-endian order reads as U+2000, the
            // character expected here.
            QTest::newRow("utf-16le split inside units")
                << QList<QByteArray> {bytes.left(23), bytes.mid(23, 6), bytes.mid(29)} << QByteArray() << 0 << semi << 0
                << 1015 << 2 << false << QStringLiteral("<html><body>\u4200a\u2000b</body>");
        }
        QTest::newRow("utf-16be without mark") << QList<QByteArray> {utf16be(htmlText)} << QByteArray() << 0 << semi
                                               << 0 << 1015 << 2 << false << htmlText;
        QTest::newRow("utf-16le with mark") << QList<QByteArray> {QByteArray("\xFF\xFE") + utf16le(htmlText)}
                                            << QByteArray() << 0 << semi << 0 << 1015 << 2 << false << htmlText;
        // The first chunks are too short to tell; once they are held, the whole held text must survive.
        QTest::newRow("utf-16le without mark in small chunks")
            << split(utf16le(htmlText), 6) << QByteArray() << 0 << semi << 1 << 1015 << 2 << false << htmlText;
        // Source 2 replaces source 5 here, while a meta tag with source 4 loses to the header
        // further down, so the source numbers are not a ranking.
        QTest::newRow("utf-16 mark beats the header")
            << QList<QByteArray> {QByteArray("\xFE\xFF") + utf16be(htmlText)} << QByteArray("iso-8859-2") << 5 << semi
            << 0 << 1015 << 2 << false << htmlText;
        QTest::newRow("utf-8 mark") << QList<QByteArray> {QByteArray("\xEF\xBB\xBF") + htmlText.toUtf8()}
                                    << QByteArray() << 0 << semi << 0 << 106 << 2 << false << htmlText;

        // A usable declaration ends the wait: the first chunk comes out although no body tag has
        // arrived. Compare the row where a mere guess is held until the body.
        QTest::newRow("meta charset released at once")
            << QList<QByteArray> {"<html><head><meta charset=\"utf-8\"><title>caf\xC3\xA9", "</title>"} << QByteArray()
            << 0 << semi << 0 << 106 << 4 << false
            << QString::fromUtf8("<html><head><meta charset=\"utf-8\"><title>caf\xC3\xA9</title>");
        QTest::newRow("meta http-equiv")
            << QList<QByteArray> {"<meta http-equiv=Content-Type content='text/html; charset=windows-1251'>\xE0"}
            << QByteArray() << 0 << semi << 0 << 2251 << 4 << false
            << QString::fromUtf8("<meta http-equiv=Content-Type content='text/html; charset=windows-1251'>\xD0\xB0");
        // A meta tag that can be read as single bytes proves that the page is not UTF-16, so
        // following it would garble the text. The default stays in force, and the body tag
        // releases the text.
        QTest::newRow("meta charset naming utf-16 ignored")
            << QList<QByteArray> {"<html><head><meta charset=utf-16></head><body>caf\xE9</body>"} << QByteArray() << 0
            << semi << 0 << 4 << 0 << false
            << QString::fromLatin1("<html><head><meta charset=utf-16></head><body>caf\xE9</body>");
        QTest::newRow("meta in a comment ignored")
            << QList<QByteArray> {"<!-- <meta charset=utf-8> --><body>\xE9</body>"} << QByteArray() << 0 << semi << 0
            << 4 << 0 << false << QString::fromLatin1("<!-- <meta charset=utf-8> --><body>\xE9</body>");
        // "<!-->" counts as a complete comment. A scan that went on looking for a later "-->"
        // would swallow the meta tag, and 0xC1 would not be read as the KOI8-R letter U+0430.
        QTest::newRow("meta after a short comment")
            << QList<QByteArray> {"<!--><meta charset=koi8-r><p>\xC1</p>"} << QByteArray() << 0 << semi << 0 << 2084
            << 4 << false << QString::fromUtf8("<!--><meta charset=koi8-r><p>\xD0\xB0</p>");
        QTest::newRow("unknown meta charset, next one taken")
            << QList<QByteArray> {"<meta charset=bogus><meta charset=iso-8859-7><p>\xE1</p>"} << QByteArray() << 0
            << semi << 0 << 10 << 4 << false
            << QString::fromUtf8("<meta charset=bogus><meta charset=iso-8859-7><p>\xCE\xB1</p>");
        QTest::newRow("header beats meta")
            << QList<QByteArray> {"<meta charset=utf-8><p>\xE9</p>"} << QByteArray("iso-8859-1") << 5 << semi << 0 << 4
            << 5 << false << QString::fromLatin1("<meta charset=utf-8><p>\xE9</p>");
        QTest::newRow("xml declaration")
            << QList<QByteArray> {"<?xml version=\"1.0\" encoding = 'ISO-8859-2'?><r>\xB1</r>"} << QByteArray() << 0
            << semi << 0 << 5 << 3 << false
            << QString::fromUtf8("<?xml version=\"1.0\" encoding = 'ISO-8859-2'?><r>\xC4\x85</r>");
        QTest::newRow("xml declaration naming utf-16 ignored")
            << QList<QByteArray> {"<?xml version=\"1.0\" encoding=\"UTF-16\"?><body>x</body>"} << QByteArray() << 0
            << semi << 0 << 4 << 0 << false
            << QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><body>x</body>");

        // The four declared Hebrew rows share codec 11 and the letter 0xE0, so only the visual
        // flag tells them apart: "visual" and plain iso-8859-8 set it, "logical" and the -I form
        // do not.
        QTest::newRow("hebrew visual") << QList<QByteArray> {"<meta charset=visual><p>\xE0</p>"} << QByteArray() << 0
                                       << semi << 0 << 11 << 4 << true
                                       << QString::fromUtf8("<meta charset=visual><p>\xD7\x90</p>");
        QTest::newRow("hebrew iso-8859-8 is visual")
            << QList<QByteArray> {"<meta charset=iso-8859-8><p>\xE0</p>"} << QByteArray() << 0 << semi << 0 << 11 << 4
            << true << QString::fromUtf8("<meta charset=iso-8859-8><p>\xD7\x90</p>");
        QTest::newRow("hebrew logical") << QList<QByteArray> {"<meta charset=logical><p>\xE0</p>"} << QByteArray() << 0
                                        << semi << 0 << 11 << 4 << false
                                        << QString::fromUtf8("<meta charset=logical><p>\xD7\x90</p>");
        QTest::newRow("hebrew iso-8859-8-i")
            << QList<QByteArray> {"<meta charset=ISO-8859-8-I><p>\xE0</p>"} << QByteArray() << 0 << semi << 0 << 11 << 4
            << false << QString::fromUtf8("<meta charset=ISO-8859-8-I><p>\xD7\x90</p>");
        QTest::newRow("hebrew detected is logical")
            << QList<QByteArray> {"<html><body><p>\xE0\xF9\xE5\xED</p></body>"} << QByteArray() << 0
            << int(TextDecoder::ScriptHebrew) << 0 << 11 << 1 << false
            << QString::fromUtf8("<html><body><p>\xD7\x90\xD7\xA9\xD7\x95\xD7\x9D</p></body>");

        // The first chunk already holds valid UTF-8, but a guess could still be overruled by a
        // declaration in the head. The end of the head is not enough to release the text; the body
        // tag in chunk 2 is.
        QTest::newRow("guess held until body")
            << QList<QByteArray> {"<html><head><title>caf\xC3\xA9</title>", "</head>", "<body>x</body>"} << QByteArray()
            << 0 << western << 2 << 106 << 1 << false
            << QString::fromUtf8("<html><head><title>caf\xC3\xA9</title></head><body>x</body>");
        QTest::newRow("short page held until flush") << QList<QByteArray> {"<p>hi"} << QByteArray() << 0 << semi << -1
                                                     << 4 << 0 << false << QStringLiteral("<p>hi");
        // The second chunk takes the held text past 16 KiB and releases it with the default codec.
        // The meta tag comes after that and must not change the codec, so 0xE9 still reads as é.
        QTest::newRow("held until 16 KiB, later meta ignored")
            << QList<QByteArray> {longHead, QByteArray(100, 'y'), "<meta charset=utf-8>\xE9"} << QByteArray() << 0
            << semi << 1 << 4 << 0 << false
            << QString::fromLatin1(longHead + QByteArray(100, 'y') + "<meta charset=utf-8>\xE9");

        QTest::newRow("first chunk over 16 KiB released")
            << QList<QByteArray> {longHead + QByteArray(100, 'y')} << QByteArray() << 0 << semi << 0 << 4 << 0 << false
            << QString::fromLatin1(longHead + QByteArray(100, 'y'));
        // The header settles the encoding, so text flows from the first chunk. The codec has to
        // remember the C3 and the E2 82 left at the chunk ends until their remaining bytes arrive.
        QTest::newRow("utf-8 split across chunks")
            << QList<QByteArray> {"<p>caf\xC3", "\xA9 \xE2\x82", "\xAC</p>"} << QByteArray("utf-8") << 5 << semi << 0
            << 106 << 5 << false << QString::fromUtf8("<p>caf\xC3\xA9 \xE2\x82\xAC</p>");
        QTest::newRow("utf-8 split while held")
            << QList<QByteArray> {"<html><head><title>caf\xC3", "\xA9</title><body>"} << QByteArray() << 0 << western
            << 1 << 106 << 1 << false << QString::fromUtf8("<html><head><title>caf\xC3\xA9</title><body>");
        QTest::newRow("user utf-8 kept") << QList<QByteArray> {"<p>caf\xC3\xA9</p>"} << QByteArray("utf-8") << 6 << semi
                                         << 0 << 106 << 6 << false << QString::fromUtf8("<p>caf\xC3\xA9</p>");
        // A user's choice of UTF-8 is dropped when the bytes contradict it: E9 needs two
        // continuation bytes but a space follows. The decoder then acts as if nothing had been
        // chosen, with codec 4 and source 0, and holds this short page until the flush.
        QTest::newRow("user utf-8 broken falls back")
            << QList<QByteArray> {"<p>caf\xE9 au lait</p>"} << QByteArray("utf-8") << 6 << semi << -1 << 4 << 0 << false
            << QString::fromLatin1("<p>caf\xE9 au lait</p>");
        QTest::newRow("western z is not windows")
            << QList<QByteArray> {"<html><body>pizza caf\xC3\xA9</body>"} << QByteArray() << 0 << western << 0 << 106
            << 1 << false << QString::fromUtf8("<html><body>pizza caf\xC3\xA9</body>");
        // Plain ASCII gives the western guess nothing to go on, so it settles on ISO-8859-15 with
        // source 1. The next row shows that a different default, ISO-8859-2, is kept instead.
        QTest::newRow("western ascii falls back to latin-9")
            << QList<QByteArray> {"<html><body>plain</body>"} << QByteArray() << 0 << western << 0 << 111 << 1 << false
            << QStringLiteral("<html><body>plain</body>");
        QTest::newRow("western ascii with another default")
            << QList<QByteArray> {"<html><body>plain</body>"} << QByteArray("iso-8859-2") << 0 << western << 0 << 5 << 0
            << false << QStringLiteral("<html><body>plain</body>");
        // The body tag does not release the text under the Cyrillic hint; it comes only from the
        // flush, here and in the later Cyrillic row with UTF-8 bytes.
        QTest::newRow("cyrillic ascii keeps the codec")
            << QList<QByteArray> {"<html><body>plain text</body>"} << QByteArray() << 0
            << int(TextDecoder::ScriptCyrillic) << -1 << 4 << 0 << false
            << QStringLiteral("<html><body>plain text</body>");
        // Every byte is below 0x80, so only the escape sequences give the encoding away: ESC $ B
        // switches to two-byte characters, where "$3" and "$s" are the two kana, and ESC ( B
        // returns to ASCII.
        QTest::newRow("japanese jis") << QList<QByteArray> {"<html><body>\x1B$B$3$s\x1B(B</body>"} << QByteArray() << 0
                                      << int(TextDecoder::ScriptJapanese) << 0 << 39 << 1 << false
                                      << QString::fromUtf8("<html><body>\xE3\x81\x93\xE3\x82\x93</body>");

        // Undeclared UTF-8: read as UTF-8 however the bytes arrive, unless something declared or chose an
        // encoding, or a byte outside ASCII came first that UTF-8 does not allow.
        const QString quoteAccentEuro = QString::fromUtf8("<p>Apple\xE2\x80\x99s caf\xC3\xA9 \xE2\x82\xAC</p>");
        QTest::newRow("undeclared utf-8 held until flush")
            << QList<QByteArray> {quoteAccentEuro.toUtf8()} << QByteArray() << 0 << semi << -1 << 106 << 1 << false
            << quoteAccentEuro;
        // The first chunk is already out under the default when the first byte above 0x7F arrives.
        // The codec can still change then, because the ASCII handed out so far reads the same in
        // UTF-8.
        QTest::newRow("undeclared utf-8 after the body")
            << QList<QByteArray> {"<html><head><title>t</title></head><body>", "<p>caf\xC3\xA9</p>"} << QByteArray()
            << 0 << semi << 0 << 106 << 1 << false
            << QString::fromUtf8("<html><head><title>t</title></head><body><p>caf\xC3\xA9</p>");
        // A C3 at the end of a chunk cannot be judged yet. It has to wait for the A9, or it would
        // come out as a separate Latin-1 letter.
        QTest::newRow("undeclared utf-8 split across chunks after the body")
            << QList<QByteArray> {"<html><head></head><body>caf\xC3", "\xA9 \xE2\x82", "\xAC</body>"} << QByteArray()
            << 0 << semi << 0 << 106 << 1 << false
            << QString::fromUtf8("<html><head></head><body>caf\xC3\xA9 \xE2\x82\xAC</body>");
        QTest::newRow("undeclared utf-8 after 16 KiB of ASCII")
            << QList<QByteArray> {longHead, QByteArray(100, 'y'), "caf\xC3\xA9"} << QByteArray() << 0 << semi << 1
            << 106 << 1 << false << QString::fromUtf8(longHead + QByteArray(100, 'y') + "caf\xC3\xA9");
        QTest::newRow("default from the settings gives way to utf-8")
            << QList<QByteArray> {"<html><body>caf\xC3\xA9</body>"} << QByteArray("iso-8859-2") << 0 << semi << 0 << 106
            << 1 << false << QString::fromUtf8("<html><body>caf\xC3\xA9</body>");
        QTest::newRow("cyrillic hint gives way to utf-8")
            << QList<QByteArray> {"<html><body>\xD0\xBC\xD0\xB8\xD1\x80 \xD0\xB8 \xD0\xB4\xD0\xBE\xD0\xBC</body>"}
            << QByteArray() << 0 << int(TextDecoder::ScriptCyrillic) << -1 << 106 << 1 << false
            << QString::fromUtf8("<html><body>\xD0\xBC\xD0\xB8\xD1\x80 \xD0\xB8 \xD0\xB4\xD0\xBE\xD0\xBC</body>");
        // One valid pair is not enough: the same chunk also has E9 before '<', which UTF-8
        // forbids. The default therefore applies to the whole chunk, and C3 A9 comes out as two
        // Latin-1 characters.
        QTest::newRow("undeclared bytes that break utf-8 keep the default")
            << QList<QByteArray> {"<html><head></head><body>x", "caf\xC3\xA9 caf\xE9</body>"} << QByteArray() << 0
            << semi << 0 << 4 << 0 << false
            << QString::fromLatin1("<html><head></head><body>xcaf\xC3\xA9 caf\xE9</body>");
        // E9 followed by a space settles the matter for the rest of the page. Switching to UTF-8
        // for the second chunk would mix two encodings in one document.
        QTest::newRow("utf-8 after latin-1 bytes keeps the default")
            << QList<QByteArray> {"<html><head></head><body>caf\xE9 ", "caf\xC3\xA9</body>"} << QByteArray() << 0
            << semi << 0 << 4 << 0 << false
            << QString::fromLatin1("<html><head></head><body>caf\xE9 caf\xC3\xA9</body>");
        // E9 could begin a three-byte UTF-8 character, so it stays undecided until the flush. With
        // no bytes left to complete it, it must come out as é and not get lost.
        QTest::newRow("page ending inside its first character outside ASCII")
            << QList<QByteArray> {"<html><head></head><body>caf\xE9"} << QByteArray() << 0 << semi << 0 << 4 << 0
            << false << QString::fromLatin1("<html><head></head><body>caf\xE9");
        // Windows-1252 and Latin-1 agree on C3 and A9, so fromLatin1() can build the expected text
        // although the codec is 2252.
        QTest::newRow("header keeps its encoding over utf-8 bytes")
            << QList<QByteArray> {"<p>caf\xC3\xA9</p>"} << QByteArray("windows-1252") << 5 << semi << 0 << 2252 << 5
            << false << QString::fromLatin1("<p>caf\xC3\xA9</p>");
        QTest::newRow("meta keeps its encoding over utf-8 bytes")
            << QList<QByteArray> {"<meta charset=iso-8859-2><p>caf\xC3\xA9</p>"} << QByteArray() << 0 << semi << 0 << 5
            << 4 << false << QStringLiteral("<meta charset=iso-8859-2><p>caf\u0102\u0160</p>");
        QTest::newRow("user choice kept over utf-8 bytes")
            << QList<QByteArray> {"<p>caf\xC3\xA9</p>"} << QByteArray("iso-8859-1") << 6 << semi << 0 << 4 << 6 << false
            << QString::fromLatin1("<p>caf\xC3\xA9</p>");
        // The lengths are given explicitly because a QByteArray built from the literal alone would
        // end at the first zero byte.
        QTest::newRow("zero bytes become spaces")
            << QList<QByteArray> {QByteArray("<body>a\0b</body>", 16), QByteArray("c\0d", 3)} << QByteArray("utf-8")
            << 5 << semi << 0 << 106 << 5 << false << QStringLiteral("<body>a b</body>c d");
        // A zero byte at the start of a chunk becomes a space, but one in last place stays U+0000.
        // So 00 'b' 00 gives a space, b and U+0000, and the final one-byte chunk gives another
        // U+0000.
        QTest::newRow("zero bytes at a chunk's start and end")
            << QList<QByteArray> {QByteArray("<body>a</body>", 14), QByteArray("\0b\0", 3), QByteArray("\0", 1)}
            << QByteArray("utf-8") << 5 << semi << 0 << 106 << 5 << false
            << QStringLiteral("<body>a</body> b") + QChar(0) + QChar(0);
        // The zero ends its chunk here too, but the chunk is still held. Once joined to the next
        // one it lies inside the text, so it becomes a space.
        QTest::newRow("zero bytes in held text")
            << QList<QByteArray> {QByteArray("<p>a\0", 5), QByteArray("b</p><body>more text", 20)} << QByteArray() << 0
            << semi << 1 << 4 << 0 << false << QStringLiteral("<p>a b</p><body>more text");
    }
    void decoding()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QByteArray, preset);
        QFETCH(int, presetSource);
        QFETCH(int, hint);
        QFETCH(int, releasedAt);
        QFETCH(int, mib);
        QFETCH(int, source);
        QFETCH(bool, visual);
        QFETCH(QString, text);

        std::unique_ptr<TextDecoder> decoder = makeDecoder(preset, presetSource, hint);
        QString result;
        int firstRelease = -1;
        for (int i = 0; i < chunks.size(); ++i) {
            const QString part = decoder->decode(chunks[i].constData(), chunks[i].size());
            // A null string means that nothing was released, which is different from an empty
            // result, so the test is isNull() and not isEmpty(). If no chunk releases text, the
            // index stays -1, the value the rows use for that case.
            if (!part.isNull() && firstRelease < 0) {
                firstRelease = i;
            }
            if (firstRelease < 0) {
                QVERIFY(part.isNull());
            }
            result += part;
        }
        // The flush must come before the checks below, because in rows with held text the final
        // choice of codec and source may be made only here.
        result += decoder->flush();
        QCOMPARE(firstRelease, releasedAt);
        QCOMPARE(decoder->qtDecoder() != nullptr, true);
        QCOMPARE(QTextCodec::codecForName(decoder->encoding())->mibEnum(), mib);
        QCOMPARE(decoder->encodingSource(), source);
        QCOMPARE(decoder->isVisuallyOrdered(), visual);
        QCOMPARE(result, text);
        // The first flush must have emptied the decoder, or a second one would repeat text.
        QVERIFY(decoder->flush().isNull());
    }

    void setEncoding_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<int>("source");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("mib");
        QTest::addColumn<int>("resultSource");

        // The same empty name is accepted as a default and refused from a header. After a refusal
        // the decoder keeps its codec 4 and source 0.
        QTest::newRow("empty default") << QByteArray() << 0 << true << 4 << 0;
        QTest::newRow("empty header refused") << QByteArray() << 5 << false << 4 << 0;
        QTest::newRow("unknown refused") << QByteArray("no-such-charset") << 5 << false << 4 << 0;
        QTest::newRow("upper case") << QByteArray("UTF-8") << 5 << true << 106 << 5;
        // "latin1" is another name for the codec a new decoder already has, so only the recorded
        // source changes, from 0 to 6.
        QTest::newRow("same codec only the source") << QByteArray("latin1") << 6 << true << 4 << 6;
        QTest::newRow("utf-16 from the header") << QByteArray("utf-16") << 5 << true << 1015 << 5;
        QTest::newRow("utf-16 from meta refused") << QByteArray("utf-16") << 4 << false << 4 << 0;
        QTest::newRow("utf-16le from xml refused") << QByteArray("utf-16le") << 3 << false << 4 << 0;
        QTest::newRow("jis7") << QByteArray("jis7") << 1 << true << 39 << 1;
    }
    void setEncoding()
    {
        QFETCH(QByteArray, name);
        QFETCH(int, source);
        QFETCH(bool, accepted);
        QFETCH(int, mib);
        QFETCH(int, resultSource);
        TextDecoder decoder;
        // constData() of a null QByteArray points to an empty string and not to null, so the null
        // pointer has to be passed explicitly.
        QCOMPARE(decoder.setEncoding(name.isNull() ? nullptr : name.constData(), source), accepted);
        QCOMPARE(QTextCodec::codecForName(decoder.encoding())->mibEnum(), mib);
        QCOMPARE(decoder.encodingSource(), resultSource);
    }

    void newDecoderDefaults()
    {
        TextDecoder decoder;
        QCOMPARE(QByteArray(decoder.encoding()), QByteArray("ISO-8859-1"));
        QCOMPARE(decoder.encodingSource(), 0);
        QCOMPARE(decoder.scriptHint(), 1);
        QVERIFY(!decoder.isVisuallyOrdered());
        QVERIFY(!decoder.hasFailure());
        QVERIFY(decoder.flush().isNull());
        QVERIFY(decoder.decode(nullptr, 0).isNull());
    }

    // The direct decode runs the detection once, on raw bytes, and never holds anything back.
    void decodeDirectDetectsOnce()
    {
        TextDecoder decoder;
        const QByteArray first = QByteArray("\xFF\xFE") + utf16le(QStringLiteral("<?xml version='1.0'?><r>"));
        QCOMPARE(decoder.decodeDirect(first), QStringLiteral("<?xml version='1.0'?><r>"));
        QCOMPARE(decoder.encodingSource(), 2);
        // This piece has no mark, so it reads correctly only if the UTF-16 codec found by the
        // first call is still in use.
        QCOMPARE(decoder.decodeDirect(utf16le(QStringLiteral("\u00e9</r>"))), QStringLiteral("\u00e9</r>"));

        TextDecoder plain;
        QCOMPARE(plain.decodeDirect(QByteArray("<p>x")), QStringLiteral("<p>x"));
        // Already analysed: a later declaration no longer changes the codec.
        QCOMPARE(plain.decodeDirect(QByteArray("<?xml version='1.0' encoding='utf-8'?>\xE9")),
            QString::fromLatin1("<?xml version='1.0' encoding='utf-8'?>\xE9"));
        QCOMPARE(plain.encodingSource(), 0);
    }

    void failureIsReported()
    {
        TextDecoder decoder;
        QVERIFY(decoder.setEncoding("utf-8", TextDecoder::SourceTransferHeader));
        decoder.decodeDirect(QByteArray("<r>ok</r>"));
        QVERIFY(!decoder.hasFailure());
        // FF and FE never occur in valid UTF-8, and after "<r>" they cannot be taken for a byte
        // order mark.
        decoder.decodeDirect(QByteArray("<r>\xFF\xFE</r>"));
        QVERIFY(decoder.hasFailure());
    }

    void resetReturnsToBuffering()
    {
        TextDecoder decoder;
        QVERIFY(!decoder.decode("<html><body>some text", 21).isNull());
        QVERIFY(!decoder.decode("y", 1).isNull());
        decoder.resetDecoder();
        // The same decoder passed a single "y" straight through a moment ago. Holding "<p>" shows
        // that it is waiting for evidence again, and the flush below must return only those three
        // bytes, with nothing from the earlier text.
        QVERIFY(decoder.decode("<p>", 3).isNull());
        QCOMPARE(decoder.flush(), QStringLiteral("<p>"));
    }

    void scriptNames_data()
    {
        QTest::addColumn<int>("hint");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("detectable");
        QTest::newRow("none") << 0 << QString() << false;
        QTest::newRow("semiautomatic") << 1 << QString() << false;
        QTest::newRow("arabic") << 2 << "Arabic" << true;
        QTest::newRow("central") << 4 << "Central European" << true;
        QTest::newRow("chinese simplified") << 5 << "Chinese Simplified" << true;
        QTest::newRow("japanese") << 10 << "Japanese" << true;
        // Having a name does not imply detection: Korean and Thai have one but cannot be detected.
        // Hints without a name, including 18, just past the last one, give an empty name and
        // false.
        QTest::newRow("korean") << 11 << "Korean" << false;
        QTest::newRow("unnamed 12") << 12 << QString() << false;
        QTest::newRow("thai") << 14 << "Thai" << false;
        QTest::newRow("turkish") << 15 << "Turkish" << true;
        QTest::newRow("western") << 17 << "Western European" << true;
        QTest::newRow("out of range") << 18 << QString() << false;
    }
    void scriptNames()
    {
        QFETCH(int, hint);
        QFETCH(QString, name);
        QFETCH(bool, detectable);
        QCOMPARE(TextDecoder::scriptName(hint), name);
        QCOMPARE(TextDecoder::canDetectForScript(hint), detectable);
    }

    void scriptForName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("hint");
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("unicode") << "Unicode" << 16;
        QTest::newRow("cyrillic") << "Cyrillic" << 7;
        QTest::newRow("western") << "Western European" << 17;
        QTest::newRow("baltic") << "Baltic" << 3;
        QTest::newRow("arabic") << "Arabic" << 2;
        // The mapping is not a full inverse of scriptName(): hint 11 gives "Korean", but that name
        // gives 0, the same answer as for an empty or unknown name.
        QTest::newRow("korean is not mapped back") << "Korean" << 0;
        QTest::newRow("other") << "Klingon" << 0;
    }
    void scriptForName()
    {
        QFETCH(QString, name);
        QFETCH(int, hint);
        QCOMPARE(TextDecoder::scriptForName(name), hint);
    }

    // The check that lets a page declaring nothing be read as UTF-8.
    void utf8WithNonAscii_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("utf8");
        QTest::newRow("quote and accent") << QByteArray("Apple\xe2\x80\x99s caf\xc3\xa9") << true;
        QTest::newRow("four-byte character") << QByteArray("\xf0\x9f\x98\x80") << true;
        // The check needs valid UTF-8 and at least one character outside ASCII. Plain ASCII is
        // valid too, but it says nothing about the encoding, so the answer is false.
        QTest::newRow("ASCII only") << QByteArray("<p>plain</p>") << false;
        QTest::newRow("empty") << QByteArray() << false;
        QTest::newRow("Latin-1 accent") << QByteArray("caf\xe9 au lait") << false;
        // 0x92 has the form of a continuation byte, and no lead byte comes before it. In the last
        // row E2 promises three bytes, but an x stands in third place.
        QTest::newRow("Windows-1252 quote") << QByteArray("Apple\x92s") << false;
        QTest::newRow("cut at the end") << QByteArray("caf\xc3") << false;
        QTest::newRow("lead byte without continuation") << QByteArray("\xe2\x80x") << false;
    }
    void utf8WithNonAscii()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, utf8);
        QCOMPARE(TextDecoder::isUtf8WithNonAscii(bytes.constData(), bytes.size()), utf8);
    }
};

// The tests need no windows, so this main sets up only a core application. The moc output is
// included below because the Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TextDecoderTest)
#include "tst_text_decoder.moc"
