#ifndef ORVEL_PARSER_HTML_TOKENIZER_H
#define ORVEL_PARSER_HTML_TOKENIZER_H

#include "core/tokenizer_input_string.h"
#include "loader/cached_object.h"
#include "parser/parser_token.h"
#include "parser/tokenizer.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QVector>

#include <cstring>
#include <memory>

namespace DOM {
class NodeImpl;
}

namespace orvel {

class CachedScript;
class PreloadScanner;
class TokenHandler;
class TokenizerEnvironment;

// Turns decoded HTML text into tokens for the tree builder, resumable at any character and
// worked off in time slices. It runs the scripts it reads: inline ones at once, external ones
// once loaded, holding the rest of the page back meanwhile; what a script writes goes in front.
class HTMLTokenizer : public Tokenizer, public CachedObjectClient {
    Q_OBJECT
public:
    // A document tokenizer: takes ownership of the tree builder; environment may be null (no view).
    HTMLTokenizer(TokenHandler* treeBuilder, TokenizerEnvironment* environment);
    // A fragment tokenizer: never yields, runs no scripts.
    explicit HTMLTokenizer(TokenHandler* treeBuilder);
    ~HTMLTokenizer() override;

    void begin() override;
    void write(const TokenizerInputString& input, bool appendData) override;
    void end() override;
    void finish() override;
    void setPaused(bool paused) override { m_paused = paused; }
    bool isPaused() const { return m_paused; }
    bool hasPendingScripts() override { return !m_pendingScripts.isEmpty(); }
    bool isRunningScript() override { return m_runningScripts > 0; }
    void useNormalSliceTime() override { m_sliceLimit = 450; }
    void abortWrite() override { m_abort = true; }
    void resumePendingScripts() override;

    void notifyFinished(CachedObject* object) override;

    // The document is in XHTML mode: self-closing tags stay self-closing.
    void setXHTMLMode(bool on) { m_xhtmlMode = on; }
    TokenHandler* treeBuilder() const { return m_treeBuilder; }
    int sliceLimit() const { return m_sliceLimit; }
    bool isSliceTimerActive() const { return m_sliceTimer != 0; }
    PreloadScanner* preloadScanner() const { return m_preloadScanner; }

protected:
    void timerEvent(QTimerEvent* event) override;

private:
    enum class Space : unsigned char { None, Space, LineFeed, Tab };
    enum class Discard : unsigned char { None, OneSpace, OneLineFeed, All };
    enum class TagState : unsigned char {
        None,
        TagName,
        SearchAttribute,
        AttributeName,
        SearchEqual,
        SearchValue,
        QuotedValue,
        UnquotedValue,
        SearchEnd
    };
    enum class Quote : unsigned char { None, Single, Double };
    enum class RefState : unsigned char {
        None,
        SearchReference,
        NumericSearch,
        Hexadecimal,
        Decimal,
        Name,
        SearchSemicolon
    };

    // The text of the token being read. It is appended to run by run and unit by unit, handed over and
    // emptied once a token: it keeps its storage and does no more than copy, where a string would check
    // whether it is shared and how much room it has on every call.
    class TokenText {
    public:
        TokenText() = default;
        TokenText(const TokenText&) = delete;
        TokenText& operator=(const TokenText&) = delete;

        bool isEmpty() const { return m_size == 0; }
        int length() const { return m_size; }
        const QChar* unicode() const { return m_units.get(); }
        void clear() { m_size = 0; }
        void truncate(int length) { m_size = qBound(0, length, m_size); }
        void reserve(int capacity);
        // Room for count more units at the end, which the caller fills.
        QChar* grow(int count)
        {
            if (count > m_capacity - m_size)
                reserve(qMax(m_size + count, 2 * m_capacity));
            QChar* const out = m_units.get() + m_size;
            m_size += count;
            return out;
        }
        void append(const QChar* units, int count)
        {
            if (count > 0)
                std::memcpy(static_cast<void*>(grow(count)), units, size_t(count) * sizeof(QChar));
        }
        TokenText& operator+=(QChar c)
        {
            *grow(1) = c;
            return *this;
        }
        QString toString() const { return QString(unicode(), m_size); }

    private:
        std::unique_ptr<QChar[]> m_units;
        int m_size = 0;
        int m_capacity = 0;
    };

    void reset();
    void runMainLoop();
    void emitToken();
    void noteWhetherHandlerLinesMatter();
    void flushPendingSpace();
    // Outside a select: writes what flushPendingSpace would write into out, which has room for 8 units,
    // and returns how many it wrote. A run of blanks collects its white space this way for one append.
    int pendingSpaceUnits(char16_t* out);
    void copyListingText(const QString& text);
    void writeTextChar(QChar c);
    // Takes the run of ordinary text units at the front of the input (available units in its piece).
    void takeTextRun(int available);
    void startTag();

    void scanTag();
    // Whether the tag is in this state with a unit at hand to scan in it.
    bool tagGoesOnIn(TagState state) const;
    void scanTagName();
    // A name of one to eight units that is one of the fixed names, whole in the input at hand: taken with
    // what follows a tag name, as scanTagName would take it. False, with nothing taken, for any other.
    bool takeShortKnownTagName();
    // Keeps a reference on the id of the last tag name read, in place of the one before.
    void holdTagNameId(quint16 id);
    void tagEnded();
    // An attribute name (lower case) that is one of the fixed names, or one of the recent names below:
    // taken as its id, on to the "=".
    bool takeKnownAttributeName(const char* name, int length);
    // The attribute name is the fixed or recent name of this id: on to the "=".
    void takeAttributeId(quint16 id)
    {
        // Nearly always null already: a known name leaves it so, and the assignment would cost a temporary
        // string and two calls for every attribute.
        if (!m_attributeName.isNull())
            m_attributeName = DOM::DOMString();
        m_attributeId = id;
        m_modes.tagState = TagState::SearchEqual;
        m_blankSkipped = false;
    }
    // As takeKnownAttributeName, for a fixed name of one to seven units whole in the input at hand, read
    // from there eight units at a time. False, with nothing taken, for any other.
    bool takeShortKnownAttributeName();
    static bool isRecentNameCandidate(const char* name, int length);
    // The id of the name among the recent names, or 0.
    quint16 recentAttributeName(const char* name, int length) const;
    // Takes over the caller's reference on id; the oldest recent name gives its own up.
    void rememberAttributeName(const char* name, int length, quint16 id);
    void addAttribute();
    void addAttributeValue(const QChar* units, int length);
    void startCharacterReference(bool toRawText);
    void scanCharacterReference();
    void finishCharacterReference(const QChar* next);
    void scanPlainText();
    void scanRawText();
    // Takes the run of plain units at the front of the input onto the raw text; returns its length.
    int takeRawTextRun();
    // Whether raw text ending in this unit can end in the closing tag (a quick test before comparing).
    bool mayEndWithStopper(ushort last) const;
    void endRawTextElement();
    void closeRawTextElement();
    int firstEndTagInRawText() const;
    QString endRawTextAtFirstEndTag();
    void scanComment();
    void scanDoctype();
    bool doctypeCharacter(QChar c, bool blank);
    void emitDoctype();
    void scanServerBlock();
    void scanProcessingInstruction();

    void handleScriptEnd();
    void runScript(const QString& code, const QString& url, int line);
    void holdInput(const TokenizerInputString& input, bool appendData);
    void replaceInput(const TokenizerInputString& input);
    bool inRawTextElement() const
    {
        return m_modes.script || m_modes.style || m_modes.xmp || m_modes.textarea || m_modes.title;
    }

    ParserToken m_token;
    DoctypeRecord m_doctypeRecord;

    bool m_bufferAllocated = false;
    TokenText m_text;
    quint16 m_attributeId = 0;
    QString m_rawText;
    int m_rawEnd = 0;
    QByteArray m_name;
    int m_referenceLength = 0;
    TokenizerInputString m_input;

    // Whatever takes the next unit elsewhere than as markup or text: the main loop asks once whether any of
    // it is set, where asking each in turn cost a good part of every turn.
    struct Modes {
        bool skipLineFeed = false;
        bool tagStarting = false;
        TagState tagState = TagState::None;
        RefState refState = RefState::None;
        bool script = false;
        bool style = false;
        bool xmp = false;
        bool title = false;
        bool plaintext = false;
        bool processingInstruction = false;
        bool comment = false;
        bool textarea = false;
        bool server = false;
        bool doctype = false;
        const unsigned char unused[2] = {0, 0};

        bool any() const
        {
            quint64 words[2];
            std::memcpy(words, static_cast<const void*>(this), sizeof words);
            return (words[0] | words[1]) != 0;
        }
    };
    static_assert(sizeof(Modes) == 16, "the modes are read as two words");
    Modes m_modes;
    Space m_pendingSpace = Space::None;
    Discard m_discard = Discard::None;
    int m_column = 0;

    Quote m_quote = Quote::None;
    quint32 m_refValue = 0;
    bool m_refDigits = false;
    bool m_refToRawText = false;
    bool m_blankSkipped = false;
    // The last unit the search for the next attribute skipped was a solidus.
    bool m_solidusLast = false;
    bool m_select = false;
    QChar m_piPrevious;
    bool m_backslash = false;
    bool m_brokenServer = false;
    bool m_preformatted = false;
    bool m_xhtmlMode = false;
    int m_commentMatch = 0;
    int m_doctypeMatch = 0;
    int m_publicMatch = 0;
    int m_systemMatch = 0;
    bool m_doctypeCommentAllowed = true;
    int m_doctypeCommentState = 0;
    const char* m_stopper = nullptr;
    int m_stopperLength = 0;
    // The end tag that closes the raw-text element, its length taken from the literal itself.
    template <int N> void setStopper(const char (&endTag)[N])
    {
        m_stopper = endTag;
        m_stopperLength = N - 1;
    }
    int m_charsSinceReference = 0;

    DOM::DOMString m_attributeName;
    quint16 m_lastTagNameId = 0xFFFF;

    // Attribute names outside the fixed set (aria-hidden, role, data-...) come back on tag after tag of a
    // page. The last few of them are kept with their ids, each holding a reference for as long as the
    // tokenizer lives, so that an id always names the text it is kept with: a repeated name is then
    // found from the tokenizer's bytes, as the fixed names are, without a string, two table lookups
    // and the splitting of a prefix that is not there.
    static constexpr unsigned recentNameCount = 8;
    static constexpr unsigned recentNameLength = 30;
    struct RecentName {
        quint16 id = 0;
        quint8 length = 0;
        char text[recentNameLength];
    };
    RecentName m_recentNames[recentNameCount];
    unsigned m_nextRecentName = 0;

    QString m_scriptSource;
    QString m_scriptCharset;
    bool m_scriptAccepted = false;
    int m_scriptLine = 0;
    bool m_scriptLeftOpen = false;
    int m_handlingScriptEnd = 0; // the script end handling puts held input back itself
    QVector<TokenizerInputString> m_heldInput; // last entry is the top
    QList<CachedScript*> m_pendingScripts;
    int m_runningScripts = 0;
    bool m_waitForStyleSheets = false;
    bool m_paused = false;
    bool m_abort = false;
    bool m_noMoreData = false;
    bool m_brokenComments = false;

    int m_lineBase = 0;
    int m_tagStartLine = 0;

    int m_sliceLimit = 180;
    int m_sliceTimer = 0;
    int m_scriptTimer = 0;
    QElapsedTimer m_sliceClock;
    QElapsedTimer m_scriptClock;
    bool m_documentTokenizer = true;

    TokenizerEnvironment* m_environment = nullptr;
    // Whether the environment runs scripts, and so wants each token's line for its listeners.
    bool m_reportsHandlerLines = false;
    TokenHandler* m_treeBuilder = nullptr;
    PreloadScanner* m_preloadScanner = nullptr;
};

} // namespace orvel

#endif
