#ifndef ORVEL_CSS_CSS_SCANNER_H
#define ORVEL_CSS_CSS_SCANNER_H

#include "core/dom_string.h"

#include <QChar>
#include <QString>

namespace DOM {

// Token codes of the CSS grammar. Single characters are returned as their own code, the end of the
// input as 0. The numbers are shared with the grammar's tables, so they never change.
namespace CSSToken {
enum Code {
    END = 0,
    WHITESPACE = 259,
    CDO_CDC = 260,
    INCLUDES = 261,
    DASHMATCH = 262,
    PREFIXMATCH = 263,
    SUFFIXMATCH = 264,
    SUBSTRINGMATCH = 265,
    STRING = 266,
    IDENT = 267,
    NTH = 268,
    HASH_IDENT = 269,
    HASH = 270,
    IMPORT_SYM = 271,
    PAGE_SYM = 272,
    MEDIA_SYM = 273,
    FONT_FACE_SYM = 274,
    CHARSET_SYM = 275,
    NAMESPACE_SYM = 276,
    RULE_ENTRY_SYM = 277,
    DECLS_ENTRY_SYM = 278,
    VALUE_ENTRY_SYM = 279,
    MEDIAQUERY_ENTRY_SYM = 280,
    SELECTORS_ENTRY_SYM = 281,
    IMPORTANT_SYM = 282,
    ONLY_KEYWORD = 283,
    NOT_KEYWORD = 284,
    AND_KEYWORD = 285,
    QUIRKY_EMS = 286,
    EMS = 287,
    EXS = 288,
    CHS = 289,
    REMS = 290,
    PX_LENGTH = 291,
    CM_LENGTH = 292,
    MM_LENGTH = 293,
    IN_LENGTH = 294,
    PT_LENGTH = 295,
    PC_LENGTH = 296,
    DEG_ANGLE = 297,
    RAD_ANGLE = 298,
    GRAD_ANGLE = 299,
    MS_TIME = 300,
    S_TIME = 301,
    HZ_FREQ = 302,
    KHZ_FREQ = 303,
    DPI_RESOLUTION = 304,
    DPCM_RESOLUTION = 305,
    DIMENSION = 306,
    PERCENTAGE = 307,
    FLOAT_NUMBER = 308,
    INTEGER = 309,
    URI = 310,
    FUNCTION = 311,
    NEGATION_FUNCTION = 312,
    UNICODE_RANGE = 313,
};
} // namespace CSSToken

// A piece of the scanner's input buffer. The scanner writes a token's cleaned text over the token's
// own characters, so a view stays valid until the buffer is prepared again.
struct CSSTextView {
    const QChar* characters = nullptr;
    int length = 0;

    QString toQString() const { return QString(characters, length); }
    DOMString toDOMString() const { return DOMString(characters, unsigned(length)); }
};

// What the grammar receives with a token: the cleaned text for the text tokens, the number for the
// numeric ones; untouched for the rest.
struct CSSTokenValue {
    CSSTextView text;
    double number = 0;
};

// A token's code with its value, as nextTokens() stores a run of them.
struct CSSScannedToken {
    int code;
    const QChar* characters;
    int length;
    double number;
};

// The longest-match scanner over CSS text. All state lives in this object, which the CSS parser
// object holds, so parsers may nest or coexist. The parser prepares the buffer once per run with
// setInput() and then pulls tokens with nextToken().
class CSSScanner {
public:
    enum StartCondition {
        Initial, // between rules and in selectors; "{" enters Block
        MediaQuery, // after @import, @media and the media-query entry; "{" and ";" leave
        Block, // inside a declaration block; "}" leaves, "{" does not nest
    };

    CSSScanner();
    ~CSSScanner();
    CSSScanner(const CSSScanner&) = delete;
    CSSScanner& operator=(const CSSScanner&) = delete;

    // Replaces the buffer by prefix + text + suffix (the affixes are Latin-1) and eight zero code
    // units, and rewinds to its start. The start condition is kept from the previous run.
    void setInput(const char* prefix, const DOMString& text, const char* suffix);

    // The next token's code (0 at the end of the input, after one "}" for every block still open)
    // and its value.
    int nextToken(CSSTokenValue* value);
    // Up to `count` tokens in a row into `tokens`, each as nextToken() reads it, the last one stored being
    // the end of the input if it comes first; answers how many were stored.
    int nextTokens(CSSScannedToken* tokens, int count);

    // The one name, number or hash that `text` holds between optional white space, as a declaration
    // block's token with its value; 0 when the text holds anything else, which the scanner must then
    // read in full. The value's text lies in `buffer`, loneTokenBuffer code units long.
    static constexpr int loneTokenBuffer = 64;
    static int readLoneToken(const DOMString& text, QChar* buffer, CSSTokenValue* value);

    // Reads every token with the automaton, without the hand-written reading of the common ones: the
    // reading that one must agree with, token for token.
    void setAutomatonOnly(bool automatonOnly) { m_automatonOnly = automatonOnly; }

    // Back to the start condition of a new scanner.
    void restart() { m_startCondition = Initial; }

    StartCondition startCondition() const { return m_startCondition; }
    int lastToken() const { return m_lastToken; }
    int braceDepth() const { return m_braceDepth; }

private:
    int readToken(CSSTokenValue* value);
    int readPlainTokens(CSSScannedToken* tokens, int count);
    int scanToken();
    int scanWithAutomaton();
    void endToken(int length);
    int singleCharacter(ushort c);
    int cleanTokenText(int token);

    QChar* m_buffer = nullptr;
    // The automaton's units that are a token alone, by start condition.
    const bool (*m_singleCharacters)[128] = nullptr;
    int m_bufferLength = 0; // code units before the terminating zeros
    int m_tokenStart = 0;
    int m_position = 0;
    int m_tokenLength = 0;
    int m_lastAcceptingRule = -1;
    int m_lastAcceptingPosition = 0;
    int m_braceDepth = 0;
    int m_lastToken = -1;
    StartCondition m_startCondition = Initial;
    // The current token was read by hand: it holds no escape.
    bool m_tokenIsPlain = false;
    bool m_automatonOnly = false;
};

} // namespace DOM

#endif
