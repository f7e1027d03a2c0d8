/*
 * Splits the text of an XPath expression into tokens, one for each call of nextToken(). start()
 * sets the text and resets the position and the remembered token kind. scanToken() decides by the
 * next character and passes literals, numbers and names to helpers that move the same position
 * forward. The kind of the previous token settles whether "*", "and", "or", "div" and "mod" are
 * operators or names, so tokens have to be fetched in order through nextToken().
 */
#include "xpath/xpath_lexer.h"

#include <QHash>
#include <QSet>

namespace orvel {
namespace XPath {

namespace {

// The number tells apart tokens of one kind, such as the four relational operators or the axes.
LexToken token(int kind, int number = 0)
{
    LexToken t;
    t.tokenKind = kind;
    t.tokenNumber = number;
    return t;
}

LexToken textToken(int kind, const QString& text)
{
    LexToken t;
    t.tokenKind = kind;
    t.tokenText = text;
    // Set even if the text is empty, so the literal '' still counts as a token with text.
    t.hasText = true;
    return t;
}

const QHash<QString, int>& axisNumbers()
{
    static const QHash<QString, int> table = {
        {QStringLiteral("ancestor"), 1},
        {QStringLiteral("ancestor-or-self"), 2},
        {QStringLiteral("attribute"), 3},
        {QStringLiteral("child"), 4},
        {QStringLiteral("descendant"), 5},
        {QStringLiteral("descendant-or-self"), 6},
        {QStringLiteral("following"), 7},
        {QStringLiteral("following-sibling"), 8},
        {QStringLiteral("namespace"), 9},
        {QStringLiteral("parent"), 10},
        {QStringLiteral("preceding"), 11},
        {QStringLiteral("preceding-sibling"), 12},
        {QStringLiteral("self"), 13},
    };
    return table;
}

const QSet<QString>& nodeTypeNames()
{
    static const QSet<QString> names = {QStringLiteral("comment"), QStringLiteral("text"),
        QStringLiteral("processing-instruction"), QStringLiteral("node")};
    return names;
}

// Accepts ASCII digits only, whereas QChar::isDigit() would also take the digits of other scripts.
bool isDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// Returns 0 for a character that can start a name, 1 for one that can only continue it, and 2 for
// one that cannot be part of it. scanNCName() relies on this order. A colon gives 2, which is why
// prefix and local name are scanned separately.
int classifyNameChar(QChar c)
{
    if (c == QLatin1Char('_'))
        return 0;
    if (c == QLatin1Char('-') || c == QLatin1Char('.'))
        return 1;
    switch (c.category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Other:
    case QChar::Number_Letter:
        return 0;
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
    case QChar::Number_DecimalDigit:
    case QChar::Letter_Modifier:
        return 1;
    default:
        return 2;
    }
}

void Lexer::start(const QString& text)
{
    m_position = 0;
    m_source = text;
    m_lastTokenKind = 0;
}

// Past the end this gives a null QChar, which equals none of the characters tested for and cannot
// be part of a name, so callers can look ahead without a length check.
QChar Lexer::peek(int offset) const
{
    const int at = m_position + offset;
    return at < m_source.size() ? m_source.at(at) : QChar();
}

void Lexer::skipSpace()
{
    while (m_position < m_source.size() && m_source.at(m_position).isSpace())
        ++m_position;
}

// True if the previous token can end an operand, such as a name, a number or ")". At the start, or
// after an operator or an opening bracket, an operand has to follow. In "* * *" the first and
// third are therefore name tests and the second is a multiplication.
bool Lexer::inOperatorContext() const
{
    switch (m_lastTokenKind) {
    case 0:
    case EqOpToken:
    case RelOpToken:
    case MulOpToken:
    case MinusToken:
    case PlusToken:
    case AndToken:
    case OrToken:
    case AxisNameToken:
    case SlashSlashToken:
    case '/':
    case '(':
    case '[':
    case '@':
    case ',':
    case '|':
        return false;
    default:
        return true;
    }
}

LexToken Lexer::nextToken()
{
    LexToken t = scanToken();
    // Stored only after the scan, because scanToken() still needs the kind of the token before
    // this one.
    m_lastTokenKind = t.tokenKind;
    return t;
}

LexToken Lexer::scanToken()
{
    skipSpace();
    if (m_position >= m_source.size())
        return token(EndToken);

    const QChar c = peek();
    // The range also contains the ASCII letters; they reach the default branch, leave the switch
    // and are scanned as names below.
    if (c >= QLatin1Char('!') && c <= QLatin1Char('|')) {
        switch (c.unicode()) {
        case '!':
            if (peek(1) == QLatin1Char('=')) {
                m_position += 2;
                return token(EqOpToken, 6);
            }
            return token(ErrorToken);
        case '"':
        case '\'':
            return scanLiteral();
        case '$': {
            ++m_position;
            QString name;
            if (!scanQName(name))
                return token(ErrorToken);
            return textToken(VariableReferenceToken, name);
        }
        case '(':
        case ')':
        case ',':
        case '@':
        case '[':
        case ']':
        case '|':
            ++m_position;
            // Single-character tokens use their character code as their kind, which
            // inOperatorContext() compares with.
            return token(c.unicode());
        case '*':
            ++m_position;
            if (inOperatorContext())
                return token(MulOpToken, 3);
            return textToken(NameTestToken, QStringLiteral("*"));
        case '+':
            ++m_position;
            return token(PlusToken);
        case '-':
            ++m_position;
            return token(MinusToken);
        case '.':
            if (peek(1) == QLatin1Char('.')) {
                m_position += 2;
                return token(DotDotToken);
            }
            // A point followed by a digit starts a number, as in ".5"; any other single point is a
            // token of its own.
            if (isDigit(peek(1)))
                return scanNumber();
            ++m_position;
            return token('.');
        case '/':
            if (peek(1) == QLatin1Char('/')) {
                m_position += 2;
                return token(SlashSlashToken);
            }
            ++m_position;
            return token('/');
        case '<':
            if (peek(1) == QLatin1Char('=')) {
                m_position += 2;
                return token(RelOpToken, 4);
            }
            ++m_position;
            return token(RelOpToken, 2);
        case '>':
            if (peek(1) == QLatin1Char('=')) {
                m_position += 2;
                return token(RelOpToken, 3);
            }
            ++m_position;
            return token(RelOpToken, 1);
        case '=':
            ++m_position;
            return token(EqOpToken, 5);
        default:
            if (isDigit(c))
                return scanNumber();
            break;
        }
    }

    QString name;
    // Takes the longest possible name, hyphens and digits included: "a-1" is one name, while "a -
    // 1" is a subtraction. Likewise "divide" is not read as "div".
    if (!scanNCName(name))
        return token(ErrorToken);
    skipSpace();

    // After an operand these words are operators, elsewhere ordinary names: "and and and" gives a
    // name test, an operator and a name test.
    if (inOperatorContext()) {
        if (name == QLatin1String("and"))
            return token(AndToken);
        if (name == QLatin1String("or"))
            return token(OrToken);
        if (name == QLatin1String("mod"))
            return token(MulOpToken, 5);
        if (name == QLatin1String("div"))
            return token(MulOpToken, 4);
    }

    // Two colons make the name an axis, so "child::" gives an axis token with number 4, and an
    // unknown axis is an error. A single colon makes it a prefix, followed by "*" or a local name.
    if (peek() == QLatin1Char(':')) {
        ++m_position;
        if (peek() == QLatin1Char(':')) {
            ++m_position;
            const auto axis = axisNumbers().constFind(name);
            if (axis == axisNumbers().constEnd())
                return token(ErrorToken);
            return token(AxisNameToken, axis.value());
        }
        skipSpace();
        if (peek() == QLatin1Char('*')) {
            ++m_position;
            return textToken(NameTestToken, name + QLatin1String(":*"));
        }
        QString local;
        if (!scanNCName(local))
            return token(ErrorToken);
        name += QLatin1Char(':') + local;
    }

    skipSpace();
    // The parenthesis is only looked at and comes back as the next token. It decides the meaning
    // of the name: "text(" is a node type, "text" alone a name test.
    if (peek() == QLatin1Char('(')) {
        if (nodeTypeNames().contains(name))
            return textToken(name == QLatin1String("processing-instruction") ? PIToken : NodeTypeToken, name);
        return textToken(FunctionNameToken, name);
    }
    return textToken(NameTestToken, name);
}

// A literal runs to the next quote of the same sort, so the other sort may appear inside; there is
// no escape character.
LexToken Lexer::scanLiteral()
{
    const QChar quote = peek();
    ++m_position;
    const int end = m_source.indexOf(quote, m_position);
    if (end < 0) {
        // Without a closing quote the rest of the text is used up, and the next token is the end
        // token.
        m_position = m_source.size();
        return token(ErrorToken);
    }
    const QString text = m_source.mid(m_position, end - m_position);
    m_position = end + 1;
    return textToken(LiteralToken, text);
}

// Takes digits with at most one point. "1.2.3" gives "1.2" and then ".3", and "5." keeps its
// point. A sign is not included; it is a token of its own.
LexToken Lexer::scanNumber()
{
    const int begin = m_position;
    bool seenPoint = false;
    while (m_position < m_source.size()) {
        const QChar c = m_source.at(m_position);
        if (c == QLatin1Char('.')) {
            if (seenPoint)
                break;
            seenPoint = true;
        } else if (!isDigit(c)) {
            break;
        }
        ++m_position;
    }
    return textToken(NumberToken, m_source.mid(begin, m_position - begin));
}

bool Lexer::scanNCName(QString& name)
{
    if (m_position >= m_source.size() || classifyNameChar(peek()) != 0) {
        // Steps over the offending character even on failure, so a further scan does not meet it
        // again. At the end of the text the position then lies past the size, which the bounds
        // checks allow for.
        ++m_position;
        return false;
    }
    const int begin = m_position++;
    while (m_position < m_source.size() && classifyNameChar(m_source.at(m_position)) <= 1)
        ++m_position;
    name = m_source.mid(begin, m_position - begin);
    return true;
}

// On failure after the colon the name already holds the prefix, so it must not be used unless the
// result is true.
bool Lexer::scanQName(QString& name)
{
    if (!scanNCName(name))
        return false;
    skipSpace();
    if (peek() == QLatin1Char(':')) {
        ++m_position;
        QString local;
        if (!scanNCName(local))
            return false;
        name += QLatin1Char(':') + local;
    }
    return true;
}

} // namespace XPath
} // namespace orvel
