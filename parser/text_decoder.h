#pragma once

#include <QByteArray>
#include <QString>

#include <memory>

class QTextCodec;
class QTextDecoder;

namespace orvel {

// Turns the bytes of one document into text. The encoding comes from the strongest source that has
// spoken (see EncodingSource); while only a guess is available the start of the page is held back until
// a body tag shows that the head, and any charset meta tag in it, has been seen.
class TextDecoder {
public:
    // Ranked: a source only matters while nothing stronger has been found.
    enum EncodingSource {
        SourceDefault = 0,
        SourceAutoDetected = 1,
        SourceByteOrderMark = 2,
        SourceXmlDeclaration = 3,
        SourceMetaTag = 4,
        SourceTransferHeader = 5,
        SourceUserChoice = 6
    };

    // The language group whose byte statistics pick an encoding when nothing else names one.
    enum ScriptHint {
        ScriptNone = 0,
        ScriptSemiautomatic = 1,
        ScriptArabic = 2,
        ScriptBaltic = 3,
        ScriptCentralEuropean = 4,
        ScriptChineseSimplified = 5,
        ScriptChineseTraditional = 6,
        ScriptCyrillic = 7,
        ScriptGreek = 8,
        ScriptHebrew = 9,
        ScriptJapanese = 10,
        ScriptKorean = 11,
        ScriptUnnamed12 = 12,
        ScriptUnnamed13 = 13,
        ScriptThai = 14,
        ScriptTurkish = 15,
        ScriptUnicode = 16,
        ScriptWesternEuropean = 17
    };

    // Held back at most this many bytes before decoding goes ahead with the encoding current then.
    static constexpr int MaximumHeldBytes = 16384;

    TextDecoder();
    TextDecoder(QTextCodec* codec, int source, int scriptHint);
    ~TextDecoder();
    TextDecoder(const TextDecoder&) = delete;
    TextDecoder& operator=(const TextDecoder&) = delete;

    bool setEncoding(const char* name, int source);
    const char* encoding() const;
    int encodingSource() const;
    void setScriptHint(int hint);
    int scriptHint() const;
    bool isVisuallyOrdered() const;

    QTextDecoder* qtDecoder() const;
    bool hasFailure() const;
    void resetDecoder();

    QString decode(const char* bytes, int length);
    QString flush();
    QString decodeDirect(const char* bytes, int length);
    QString decodeDirect(const QByteArray& bytes);

    bool detectEncoding(const char* bytes, int length);

    static int scriptForName(const QString& name);
    static QString scriptName(int hint);
    static bool canDetectForScript(int hint);
    // Whether the bytes are well-formed UTF-8 with at least one character outside ASCII: text that no
    // single-byte encoding is likely to produce by chance.
    static bool isUtf8WithNonAscii(const char* bytes, int length);

private:
    struct Private;
    void makeDecoder();
    bool isCurrentCodec16Bit() const;
    // mayKeepTail: a first character outside ASCII cut by the end of the bytes may wait for the next
    // ones (decode and flush), rather than be decoded at once (decodeDirect).
    QString decodeBytes(const char* bytes, int length, bool held, bool mayKeepTail = true);
    bool detectByteOrderMark(const unsigned char* data, int length);
    void checkUtf8(const unsigned char* data, int length);
    int checkUndeclaredUtf8(const unsigned char* data, int length);
    bool scanHead(const char* data, int length);
    bool detectByStatistics(const char* data, int length);

    std::unique_ptr<Private> d;
};

} // namespace orvel
