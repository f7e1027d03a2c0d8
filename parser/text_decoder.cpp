#include "parser/text_decoder.h"

#include "parser/language_group_detection.h"
#include "platform/zcodecs/zcharsets.h"

#include <QCoreApplication>
#include <QTextCodec>
#include <QTextDecoder>

#include <cstring>

namespace orvel {

struct TextDecoder::Private {
    QTextCodec* codec = nullptr;
    std::unique_ptr<QTextDecoder> decoder;
    QTextCodec* defaultCodec = nullptr;
    mutable QByteArray encodingName;
    int source = SourceDefault;
    int scriptHint = ScriptSemiautomatic;
    bool visuallyOrdered = false;
    bool bodySeen = false;
    bool decodingStarted = false;
    bool analysed = false;
    int expectedContinuationBytes = 0;
    // Every byte decoded so far was plain ASCII, so that the page may still turn out to be UTF-8.
    bool asciiSoFar = true;
    // The first character outside ASCII, cut by the end of its chunk: kept until the rest arrives.
    QByteArray undecidedTail;
    QByteArray buffer;
    // Position of the 16-bit decoder in its stream: after an odd number of bytes, and whether that last
    // byte was zero (the first half of a unit that may be a zero unit).
    bool oddOffset = false;
    bool pendingZero = false;
};

namespace {

bool is16BitCodec(const QTextCodec* codec)
{
    if (!codec) {
        return false;
    }
    const int mib = codec->mibEnum();
    return mib == 1000 || mib == 1013 || mib == 1014 || mib == 1015;
}

// Codecs without an assigned number all report 0, so a shared 0 does not make two codecs the same.
bool isSameCodec(const QTextCodec* a, const QTextCodec* b)
{
    return a == b || (a && b && a->mibEnum() == b->mibEnum() && a->mibEnum() > 0);
}

inline bool isBlank(unsigned char c)
{
    return c <= 0x20;
}

inline bool isAsciiLetter(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

inline bool startsWith(const char* p, const char* end, const char* prefix)
{
    const size_t n = std::strlen(prefix);
    return static_cast<size_t>(end - p) >= n && std::memcmp(p, prefix, n) == 0;
}

const char* findByte(const char* p, const char* end, char c)
{
    const void* found = p < end ? std::memchr(p, c, end - p) : nullptr;
    return static_cast<const char*>(found);
}

const char* s_scriptContext = "@item Text character set";

// Untranslated names of the script hints, in the order that scriptForName tries them.
struct ScriptNameRow {
    int hint;
    const char* name;
};
const ScriptNameRow s_scriptNames[] = {
    {TextDecoder::ScriptArabic, QT_TRANSLATE_NOOP("@item Text character set", "Arabic")},
    {TextDecoder::ScriptBaltic, QT_TRANSLATE_NOOP("@item Text character set", "Baltic")},
    {TextDecoder::ScriptCentralEuropean, QT_TRANSLATE_NOOP("@item Text character set", "Central European")},
    {TextDecoder::ScriptChineseSimplified, QT_TRANSLATE_NOOP("@item Text character set", "Chinese Simplified")},
    {TextDecoder::ScriptChineseTraditional, QT_TRANSLATE_NOOP("@item Text character set", "Chinese Traditional")},
    {TextDecoder::ScriptCyrillic, QT_TRANSLATE_NOOP("@item Text character set", "Cyrillic")},
    {TextDecoder::ScriptGreek, QT_TRANSLATE_NOOP("@item Text character set", "Greek")},
    {TextDecoder::ScriptHebrew, QT_TRANSLATE_NOOP("@item Text character set", "Hebrew")},
    {TextDecoder::ScriptJapanese, QT_TRANSLATE_NOOP("@item Text character set", "Japanese")},
    {TextDecoder::ScriptKorean, QT_TRANSLATE_NOOP("@item Text character set", "Korean")},
    {TextDecoder::ScriptThai, QT_TRANSLATE_NOOP("@item Text character set", "Thai")},
    {TextDecoder::ScriptTurkish, QT_TRANSLATE_NOOP("@item Text character set", "Turkish")},
    {TextDecoder::ScriptUnicode, QT_TRANSLATE_NOOP("@item Text character set", "Unicode")},
    {TextDecoder::ScriptWesternEuropean, QT_TRANSLATE_NOOP("@item Text character set", "Western European")},
};

} // namespace

TextDecoder::TextDecoder()
    : d(new Private)
{
    d->codec = QTextCodec::codecForMib(4);
    d->defaultCodec = d->codec;
    makeDecoder();
}

TextDecoder::TextDecoder(QTextCodec* codec, int source, int scriptHint)
    : d(new Private)
{
    d->codec = codec ? codec : QTextCodec::codecForMib(4);
    d->defaultCodec = d->codec;
    d->source = source;
    d->scriptHint = scriptHint;
    makeDecoder();
}

TextDecoder::~TextDecoder() = default;

void TextDecoder::makeDecoder()
{
    d->decoder.reset(d->codec->makeDecoder());
    d->oddOffset = false;
    d->pendingZero = false;
}

bool TextDecoder::isCurrentCodec16Bit() const
{
    return is16BitCodec(d->codec);
}

bool TextDecoder::setEncoding(const char* name, int source)
{
    QTextCodec* codec = nullptr;
    QByteArray lowered = QByteArray(name).toLower();
    if (lowered.isEmpty()) {
        if (source != SourceDefault) {
            return false;
        }
        codec = d->defaultCodec;
    } else {
        if (lowered == "visual") {
            lowered = "iso8859-8";
        }
        bool ok = false;
        codec = ZCharsets::codecForName(QString::fromLatin1(lowered), ok);
        if (!ok) {
            return false;
        }
    }

    if (isSameCodec(codec, d->codec)) {
        d->source = source;
        return true;
    }
    // A declaration that could be read as 8-bit text cannot be in a 16-bit encoding.
    if ((source == SourceXmlDeclaration || source == SourceMetaTag) && is16BitCodec(codec)) {
        return false;
    }
    // ISO 8859-8 on the web is Hebrew in display order: decode it with the logical codec and remember that
    // the text is stored visually, unless the name says it is logical. Qt builds differ in whether the
    // logical codec has its own number (85) or shares 11 with ISO 8859-8, so both count.
    const int mib = codec->mibEnum();
    if (mib == 11 || mib == 85) {
        if (QTextCodec* logical = QTextCodec::codecForName("iso8859-8-i")) {
            codec = logical;
        }
        if (lowered != "iso-8859-8-i" && lowered != "iso_8859-8-i" && lowered != "csiso88598i"
            && lowered != "logical") {
            d->visuallyOrdered = true;
        }
    }
    d->codec = codec;
    d->source = source;
    makeDecoder();
    return true;
}

const char* TextDecoder::encoding() const
{
    d->encodingName = d->codec->name();
    return d->encodingName.constData();
}

int TextDecoder::encodingSource() const
{
    return d->source;
}

void TextDecoder::setScriptHint(int hint)
{
    d->scriptHint = hint;
}

int TextDecoder::scriptHint() const
{
    return d->scriptHint;
}

bool TextDecoder::isVisuallyOrdered() const
{
    return d->visuallyOrdered;
}

QTextDecoder* TextDecoder::qtDecoder() const
{
    return d->decoder.get();
}

bool TextDecoder::hasFailure() const
{
    return d->decoder && d->decoder->hasFailure();
}

void TextDecoder::resetDecoder()
{
    d->buffer.clear();
    d->decodingStarted = false;
    d->analysed = false;
    d->expectedContinuationBytes = 0;
    d->asciiSoFar = true;
    d->undecidedTail.clear();
    d->decoder.reset();
    if (!d->codec) {
        d->codec = d->defaultCodec;
    }
    makeDecoder();
}

// The tokenizer must not see NUL characters, so zero bytes become spaces before decoding. In a 16-bit
// encoding only a zero code unit is replaced (its second byte becomes 0x20); units are counted from the
// start of the stream, as network chunks may end in the middle of one. In an 8-bit encoding every held
// byte is looked at, and of a chunk all but its last byte. The bytes are copied only when one changes:
// most pages hold no NUL at all, and a copy of the page is a large block to allocate and free.
QString TextDecoder::decodeBytes(const char* bytes, int length, bool held, bool mayKeepTail)
{
    if (length == 0) {
        return QString();
    }
    QByteArray joined;
    if (d->asciiSoFar) {
        if (!d->undecidedTail.isEmpty()) {
            joined = d->undecidedTail + QByteArray(bytes, length);
            d->undecidedTail.clear();
            bytes = joined.constData();
            length = joined.size();
        }
        const int open = checkUndeclaredUtf8(reinterpret_cast<const unsigned char*>(bytes), length);
        if (open > 0 && !mayKeepTail) {
            // Decoded now, the cut character settles it: not UTF-8.
            d->asciiSoFar = false;
        } else if (open > 0) {
            d->undecidedTail = QByteArray(bytes + length - open, open);
            length -= open;
            if (length == 0) {
                return QString();
            }
        }
    }
    if (!isCurrentCodec16Bit()) {
        const int scanned = held ? length : length - 1;
        const void* first = scanned > 0 ? memchr(bytes, 0, size_t(scanned)) : nullptr;
        if (!first) {
            return d->decoder->toUnicode(bytes, length);
        }
        QByteArray copy(bytes, length);
        char* data = copy.data();
        for (int i = int(static_cast<const char*>(first) - bytes); i < scanned; ++i) {
            if (data[i] == 0) {
                data[i] = 0x20;
            }
        }
        return d->decoder->toUnicode(data, length);
    }
    QByteArray copy(bytes, length);
    char* data = copy.data();
    int i = 0;
    if (d->oddOffset) {
        if (d->pendingZero && data[0] == 0) {
            data[0] = 0x20;
        }
        i = 1;
    }
    for (; i + 1 < length; i += 2) {
        if (data[i] == 0 && data[i + 1] == 0) {
            data[i + 1] = 0x20;
        }
    }
    const bool endsOdd = d->oddOffset != (length % 2 == 1);
    d->pendingZero = endsOdd && data[length - 1] == 0;
    d->oddOffset = endsOdd;
    return d->decoder->toUnicode(data, length);
}

bool TextDecoder::detectByteOrderMark(const unsigned char* data, int length)
{
    if (length < 10 || (d->source == SourceUserChoice && !isCurrentCodec16Bit())) {
        return false;
    }
    const char* name = nullptr;
    if ((data[0] == 0xFE && data[1] == 0xFF) || (data[0] == 0xFF && data[1] == 0xFE)) {
        name = "UTF-16";
    } else if (data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF) {
        name = "UTF-8";
    } else if (data[0] == 0 || data[1] == 0) {
        // Markup starts with ASCII, so UTF-16 without a mark shows zero bytes at every other offset.
        bool oddZero = true, evenNonZero = true, evenZero = true, oddNonZero = true;
        for (int i = 0; i < 10; i += 2) {
            evenNonZero = evenNonZero && data[i] != 0;
            evenZero = evenZero && data[i] == 0;
            oddZero = oddZero && data[i + 1] == 0;
            oddNonZero = oddNonZero && data[i + 1] != 0;
        }
        if ((oddZero && evenNonZero) || (evenZero && oddNonZero)) {
            name = "UTF-16";
        }
    }
    if (!name) {
        return false;
    }
    d->source = SourceByteOrderMark;
    d->codec = ZCharsets::codecForName(QLatin1String(name));
    makeDecoder();
    if (isCurrentCodec16Bit() && (data[0] == 0 || data[1] == 0)) {
        // No mark: tell the decoder the byte order we saw, as it would otherwise guess the host's.
        d->decoder->toUnicode(data[1] == 0 ? "\xFF\xFE" : "\xFE\xFF", 2);
    }
    return true;
}

namespace {

// Walks UTF-8 bytes, carrying the count of continuation bytes still expected from one chunk to the next.
// Returns false at the first byte that breaks the encoding; counts the lead bytes of multi-byte characters.
bool walkUtf8(const unsigned char* data, int length, int& expectedContinuationBytes, int* leadBytes = nullptr)
{
    for (int i = 0; i < length; ++i) {
        const unsigned char c = data[i];
        if (expectedContinuationBytes > 0) {
            if ((c & 0xC0) != 0x80)
                return false;
            --expectedContinuationBytes;
            continue;
        }
        if (c < 0x80)
            continue;
        if ((c & 0xE0) == 0xC0)
            expectedContinuationBytes = 1;
        else if ((c & 0xF0) == 0xE0)
            expectedContinuationBytes = 2;
        else if ((c & 0xF8) == 0xF0)
            expectedContinuationBytes = 3;
        else
            return false;
        if (leadBytes)
            ++*leadBytes;
    }
    return true;
}

} // namespace

bool TextDecoder::isUtf8WithNonAscii(const char* bytes, int length)
{
    int expected = 0;
    int leadBytes = 0;
    return walkUtf8(reinterpret_cast<const unsigned char*>(bytes), length, expected, &leadBytes) && expected == 0
        && leadBytes > 0;
}

void TextDecoder::checkUtf8(const unsigned char* data, int length)
{
    const bool broken = !walkUtf8(data, length, d->expectedContinuationBytes);
    if (broken) {
        d->expectedContinuationBytes = 0;
        setEncoding("", SourceDefault);
    }
}

// A page that declares no encoding is read in the default one, or in a guess from its bytes; but UTF-8
// with characters outside ASCII is not what a single-byte encoding gives by chance, and read in one its
// quotes and accents turn into pairs of Latin letters. Up to the first byte outside ASCII the choice is
// still open, as everything decoded until then reads the same in UTF-8: when the bytes from there to
// the end of the chunk are UTF-8, the rest of the page is read as UTF-8. A byte order mark, a declared
// encoding and the user's choice are kept. An escape byte means a 7-bit encoding that shifts with
// escapes, where ASCII bytes are not ASCII text: then the choice closes too.
// Returns how many bytes at the end to keep back: the first character outside ASCII, when the chunk
// ends inside it, is all that could tell, so the choice waits for the next chunk.
int TextDecoder::checkUndeclaredUtf8(const unsigned char* data, int length)
{
    if (d->source > SourceAutoDetected || isCurrentCodec16Bit()) {
        return 0;
    }
    int i = 0;
    while (i < length && data[i] < 0x80 && data[i] != 0x1B) {
        ++i;
    }
    if (i == length) {
        return 0;
    }
    if (data[i] == 0x1B || d->codec->mibEnum() == 106) {
        d->asciiSoFar = false;
        return 0;
    }
    int expected = 0;
    int leadBytes = 0;
    const bool utf8 = walkUtf8(data + i, length - i, expected, &leadBytes) && leadBytes > 0;
    if (utf8 && leadBytes == 1 && expected > 0) {
        return length - i;
    }
    d->asciiSoFar = false;
    if (utf8 && setEncoding("UTF-8", SourceAutoDetected)) {
        d->visuallyOrdered = false;
    }
    return 0;
}

// Looks through the start of the page for an XML declaration or a charset meta tag, up to the body.
// Returns true when one of them named an encoding that was taken.
bool TextDecoder::scanHead(const char* data, int length)
{
    const char* ptr = data;
    const char* end = data + length;
    while (ptr < end) {
        if (*ptr != '<') {
            ++ptr;
            continue;
        }
        ++ptr;
        if (startsWith(ptr, end, "!--")) {
            ptr += 3;
            if (ptr < end && *ptr == '>') {
                ++ptr;
                continue;
            }
            bool closed = false;
            while (ptr + 2 < end) {
                if (ptr[0] == '-' && ptr[1] == '-') {
                    if (ptr[2] == '>') {
                        ptr += 3;
                        closed = true;
                        break;
                    }
                    if (ptr[2] == '!' && ptr + 3 < end && ptr[3] == '>') {
                        ptr += 4;
                        closed = true;
                        break;
                    }
                }
                ++ptr;
            }
            if (!closed) {
                return false; // the rest of the chunk is comment
            }
            continue;
        }
        if (startsWith(ptr, end, "?xml")) {
            const char* close = findByte(ptr, end, '>');
            if (!close) {
                return false;
            }
            const QByteArray declaration(ptr, close - ptr);
            const int at = declaration.indexOf("encoding");
            if (at >= 0) {
                const char* p = declaration.constData() + at + 8;
                const char* declarationEnd = declaration.constData() + declaration.size();
                while (p < declarationEnd && isBlank(*p)) {
                    ++p;
                }
                if (p < declarationEnd && *p == '=') {
                    ++p;
                    while (p < declarationEnd && isBlank(*p)) {
                        ++p;
                    }
                    if (p < declarationEnd && (*p == '"' || *p == '\'')) {
                        const char quote = *p++;
                        const char* nameEnd = findByte(p, declarationEnd, quote);
                        if (nameEnd && setEncoding(QByteArray(p, nameEnd - p).constData(), SourceXmlDeclaration)) {
                            return true;
                        }
                    }
                }
            }
            ptr = close + 1;
            continue;
        }

        while (ptr < end && !isAsciiLetter(*ptr)) {
            ++ptr;
        }
        QByteArray tag;
        while (ptr < end && tag.size() < 4 && (isAsciiLetter(*ptr) || (*ptr >= '0' && *ptr <= '9'))) {
            tag += static_cast<char>(*ptr | 0x20);
            ++ptr;
        }
        if (tag == "meta") {
            const char* close = findByte(ptr, end, '>');
            const char* tagEnd = close ? close + 1 : end;
            const QByteArray text = QByteArray(ptr, tagEnd - ptr).toLower();
            const int at = text.indexOf("charset");
            const int equals = at >= 0 ? text.indexOf('=', at + 6) : -1;
            if (equals >= 0) {
                int p = equals + 1;
                while (p < text.size() && isBlank(text.at(p))) {
                    ++p;
                }
                if (p < text.size() && (text.at(p) == '"' || text.at(p) == '\'')) {
                    ++p;
                }
                while (p < text.size() && isBlank(text.at(p))) {
                    ++p;
                }
                int valueEnd = p;
                while (valueEnd < text.size()) {
                    const char c = text.at(valueEnd);
                    if (isBlank(c) || c == '"' || c == '\'' || c == ';' || c == '>') {
                        break;
                    }
                    ++valueEnd;
                }
                if (setEncoding(text.mid(p, valueEnd - p).constData(), SourceMetaTag)) {
                    return true;
                }
            }
        } else if (tag == "body") {
            d->bodySeen = true;
            return false;
        }
    }
    return false;
}

bool TextDecoder::detectByStatistics(const char* data, int length)
{
    const int hint = d->scriptHint;
    const QByteArray name = guessEncodingForScript(hint, data, length);
    if (hint == ScriptWesternEuropean) {
        if (setEncoding(name.constData(), SourceAutoDetected)) {
            return true;
        }
        if (d->defaultCodec->mibEnum() == 4) {
            return setEncoding("iso-8859-15", SourceAutoDetected);
        }
        return setEncoding("", SourceDefault);
    }
    switch (hint) {
    case ScriptArabic:
    case ScriptBaltic:
    case ScriptCentralEuropean:
    case ScriptCyrillic:
    case ScriptGreek:
    case ScriptHebrew:
    case ScriptJapanese:
    case ScriptTurkish:
        return setEncoding(name.constData(), SourceAutoDetected);
    default:
        return true;
    }
}

bool TextDecoder::detectEncoding(const char* bytes, int length)
{
    const unsigned char* data = reinterpret_cast<const unsigned char*>(bytes);
    if (detectByteOrderMark(data, length)) {
        return true;
    }
    if (d->source == SourceTransferHeader) {
        return true;
    }
    if (d->source == SourceUserChoice) {
        if (d->codec->mibEnum() == 106) {
            checkUtf8(data, length);
        }
        return true;
    }
    if (!d->bodySeen && scanHead(bytes, length)) {
        return true;
    }
    if (length < 20) {
        return false;
    }
    return detectByStatistics(bytes, length);
}

QString TextDecoder::decode(const char* bytes, int length)
{
    if (length <= 0 || !bytes) {
        return QString();
    }
    if (d->decodingStarted) {
        return decodeBytes(bytes, length, false);
    }
    if (d->buffer.isEmpty()) {
        // A first chunk larger than the hold limit goes out at once, like a buffer that grew past it.
        if ((detectEncoding(bytes, length) && (d->bodySeen || d->source > SourceAutoDetected))
            || length > MaximumHeldBytes) {
            d->decodingStarted = true;
            return decodeBytes(bytes, length, false);
        }
        d->buffer = QByteArray(bytes, length);
        return QString();
    }

    // The head scan has to start at the beginning of the document, so it runs over everything held.
    d->buffer.append(bytes, length);
    if ((detectEncoding(d->buffer.constData(), d->buffer.size()) && (d->bodySeen || d->source > SourceAutoDetected))
        || d->buffer.size() > MaximumHeldBytes) {
        d->decodingStarted = true;
        QByteArray held;
        held.swap(d->buffer);
        return decodeBytes(held.constData(), held.size(), true);
    }
    return QString();
}

QString TextDecoder::flush()
{
    QString text;
    if (!d->buffer.isEmpty()) {
        QByteArray held;
        held.swap(d->buffer);
        text = decodeBytes(held.constData(), held.size(), true);
    }
    // A page that ends inside its first character outside ASCII is not UTF-8.
    if (!d->undecidedTail.isEmpty()) {
        QByteArray tail;
        tail.swap(d->undecidedTail);
        d->asciiSoFar = false;
        text += decodeBytes(tail.constData(), tail.size(), true);
    }
    return text;
}

QString TextDecoder::decodeDirect(const char* bytes, int length)
{
    if (length <= 0 || !bytes) {
        return QString();
    }
    // Detection looks at the raw bytes: the zero bytes of UTF-16 are what gives it away.
    if (!d->analysed) {
        detectEncoding(bytes, length);
        d->analysed = true;
    }
    return decodeBytes(bytes, length, false, false);
}

QString TextDecoder::decodeDirect(const QByteArray& bytes)
{
    return decodeDirect(bytes.constData(), bytes.size());
}

QString TextDecoder::scriptName(int hint)
{
    for (const ScriptNameRow& row : s_scriptNames) {
        if (row.hint == hint) {
            return QCoreApplication::translate(s_scriptContext, row.name);
        }
    }
    return QString();
}

int TextDecoder::scriptForName(const QString& name)
{
    if (name.isEmpty()) {
        return ScriptNone;
    }
    static const int order[] = {ScriptUnicode, ScriptCyrillic, ScriptWesternEuropean, ScriptCentralEuropean,
        ScriptGreek, ScriptHebrew, ScriptTurkish, ScriptJapanese, ScriptBaltic, ScriptArabic};
    for (const int hint : order) {
        if (name == scriptName(hint)) {
            return hint;
        }
    }
    return ScriptNone;
}

bool TextDecoder::canDetectForScript(int hint)
{
    return (hint >= ScriptArabic && hint <= ScriptJapanese) || (hint >= ScriptTurkish && hint <= ScriptWesternEuropean);
}

} // namespace orvel
