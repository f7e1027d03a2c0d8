#ifndef ORVEL_XPATH_XPATH_LEXER_H
#define ORVEL_XPATH_XPATH_LEXER_H

#include <QString>

namespace orvel {
namespace XPath {

// Token kinds: the parser's terminal numbers; single characters are their own code.
enum TokenKind {
    EndToken = 0,
    EqOpToken = 258,
    RelOpToken = 259,
    MulOpToken = 260,
    MinusToken = 261,
    PlusToken = 262,
    AndToken = 263,
    OrToken = 264,
    AxisNameToken = 265,
    NodeTypeToken = 266,
    PIToken = 267,
    FunctionNameToken = 268,
    LiteralToken = 269,
    VariableReferenceToken = 270,
    NumberToken = 271,
    DotDotToken = 272,
    SlashSlashToken = 273,
    NameTestToken = 274,
    ErrorToken = 275,
    NameScanned = 276, // internal to the name scanner, never handed to the parser
};

struct LexToken {
    int tokenKind = EndToken;
    QString tokenText;
    int tokenNumber = 0;
    bool hasText = false;
};

// 0 for a character that can start a name, 1 for one that can only continue it, 2 for any other.
int classifyNameChar(QChar c);

// Splits XPath expression text into tokens, deciding from the previous token whether "*" and the
// words and, or, div and mod are operators or names. Every parse has a lexer of its own.
class Lexer {
public:
    void start(const QString& text);
    LexToken scanToken();
    // The token the parser takes next: as scanToken, remembering its kind for the operator rule.
    LexToken nextToken();

private:
    void skipSpace();
    LexToken scanLiteral();
    LexToken scanNumber();
    bool scanNCName(QString& name);
    bool scanQName(QString& name);
    bool inOperatorContext() const;
    QChar peek(int offset = 0) const;

    int m_position = 0;
    QString m_source;
    int m_lastTokenKind = 0;
};

} // namespace XPath
} // namespace orvel

#endif
