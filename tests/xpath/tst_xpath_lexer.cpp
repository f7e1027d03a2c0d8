/*
 * Checks the XPath lexer by turning its token stream into a short text and comparing that with the
 * expected one. Each data row holds an expression and its rendering; the row test hands the
 * expression to scanAll, which runs a fresh lexer and names the kinds through kindName. A second
 * test checks the character classes behind names, then drives a lexer by hand past an error, which
 * the rendering cannot show because it stops at the first error token.
 */
#include "xpath/xpath_lexer.h"

#include <QtTest>

using namespace orvel::XPath;

namespace {

// Named kinds get a fixed word. Kinds without a case are taken as character codes, so a new named
// token needs a case here or it shows up as a stray character in the rendering.
QString kindName(int kind)
{
    switch (kind) {
    case EqOpToken:
        return QStringLiteral("EQOP");
    case RelOpToken:
        return QStringLiteral("RELOP");
    case MulOpToken:
        return QStringLiteral("MULOP");
    case MinusToken:
        return QStringLiteral("MINUS");
    case PlusToken:
        return QStringLiteral("PLUS");
    case AndToken:
        return QStringLiteral("AND");
    case OrToken:
        return QStringLiteral("OR");
    case AxisNameToken:
        return QStringLiteral("AXISNAME");
    case NodeTypeToken:
        return QStringLiteral("NODETYPE");
    case PIToken:
        return QStringLiteral("PI");
    case FunctionNameToken:
        return QStringLiteral("FUNCTIONNAME");
    case LiteralToken:
        return QStringLiteral("LITERAL");
    case VariableReferenceToken:
        return QStringLiteral("VARIABLEREFERENCE");
    case NumberToken:
        return QStringLiteral("NUMBER");
    case DotDotToken:
        return QStringLiteral("DOTDOT");
    case SlashSlashToken:
        return QStringLiteral("SLASHSLASH");
    case NameTestToken:
        return QStringLiteral("NAMETEST");
    case ErrorToken:
        return QStringLiteral("ERROR");
    default:
        // Punctuation tokens carry their own character code as their kind: "/" arrives as 47 and
        // is printed as "/" again.
        return QString(QChar(kind));
    }
}

// Every token up to the end (or the first error) as KIND, KIND(number) or KIND[text].
QString scanAll(const QString& text)
{
    Lexer lexer;
    lexer.start(text);
    QStringList tokens;
    // The bound keeps a lexer that never reports the end from hanging the test. It also cuts the
    // rendering after 100 tokens, so rows have to stay below that.
    for (int guard = 0; guard < 100; ++guard) {
        const LexToken t = lexer.nextToken();
        // The end token is checked before anything is appended, so it leaves no trace in the
        // result.
        if (t.tokenKind == EndToken)
            break;
        QString s = kindName(t.tokenKind);
        // The flag decides, not the length of the text: an empty literal still prints as
        // LITERAL[]. Text wins over a number, and a number of 0 prints the bare kind.
        if (t.hasText)
            s += QLatin1Char('[') + t.tokenText + QLatin1Char(']');
        else if (t.tokenNumber)
            s += QLatin1Char('(') + QString::number(t.tokenNumber) + QLatin1Char(')');
        tokens << s;
        if (t.tokenKind == ErrorToken)
            break;
    }
    return tokens.join(QLatin1Char(' '));
}

} // namespace

class TestXPathLexer : public QObject {
    Q_OBJECT
private slots:
    // Qt Test does not run this slot as a test of its own; the suffix _data makes it the row
    // supplier of tokens().
    void tokens_data();
    void tokens();
    void nameClasses();
};

void TestXPathLexer::tokens_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    // Operator context: nothing before, after an operator, "[", "," or "@" means a name.
    QTest::newRow("and alone") << "and"
                               << "NAMETEST[and]";
    QTest::newRow("div alone") << "div"
                               << "NAMETEST[div]";
    // Leading blanks give no token, so the star still counts as the first one and is a name test.
    QTest::newRow("star after space") << "  *"
                                      << "NAMETEST[*]";
    // The word after an operand is an operator, and the word after that operator is a name again.
    QTest::newRow("a and b") << "a and b"
                             << "NAMETEST[a] AND NAMETEST[b]";
    QTest::newRow("a or b") << "a or b"
                            << "NAMETEST[a] OR NAMETEST[b]";
    // One kind covers the three multiplicative operators and the number tells them apart: 3 for
    // "*", 4 for "div", 5 for "mod".
    QTest::newRow("mod and div") << "1 mod 2 div 3"
                                 << "NUMBER[1] MULOP(5) NUMBER[2] MULOP(4) NUMBER[3]";
    QTest::newRow("and after [") << "x[and]"
                                 << "NAMETEST[x] [ NAMETEST[and] ]";
    QTest::newRow("star between numbers") << "2*3"
                                          << "NUMBER[2] MULOP(3) NUMBER[3]";
    QTest::newRow("star after @") << "@*"
                                  << "@ NAMETEST[*]";
    QTest::newRow("star after ,") << "f(a,*)"
                                  << "FUNCTIONNAME[f] ( NAMETEST[a] , NAMETEST[*] )";
    // A closing parenthesis ends an operand, so the star after it multiplies, unlike the one after
    // "," above.
    QTest::newRow("star after )") << "(a)*b"
                                  << "( NAMETEST[a] ) MULOP(3) NAMETEST[b]";

    // Axes.
    QTest::newRow("child axis") << "child::p"
                                << "AXISNAME(4) NAMETEST[p]";
    // Blanks may stand between an axis name and its "::". The number in parentheses is the axis.
    QTest::newRow("spaced axis") << "ancestor-or-self ::p"
                                 << "AXISNAME(2) NAMETEST[p]";
    // A word before "::" must be a known axis. The error replaces the name, and scanning ends
    // there, so p does not appear.
    QTest::newRow("misspelt axis") << "childs::p"
                                   << "ERROR";
    QTest::newRow("every axis number")
        << "self::a/namespace::b/preceding-sibling::c"
        << "AXISNAME(13) NAMETEST[a] / AXISNAME(9) NAMETEST[b] / AXISNAME(12) NAMETEST[c]";

    // Node types, processing instructions, functions.
    QTest::newRow("text()") << "text()"
                            << "NODETYPE[text] ( )";
    QTest::newRow("pi with literal") << "processing-instruction('x')"
                                     << "PI[processing-instruction] ( LITERAL[x] )";
    QTest::newRow("function") << "count(x)"
                              << "FUNCTIONNAME[count] ( NAMETEST[x] )";
    // Blanks before the parenthesis do not turn a function name into a name test.
    QTest::newRow("function spaced") << "count (x)"
                                     << "FUNCTIONNAME[count] ( NAMETEST[x] )";
    QTest::newRow("prefixed function") << "my:f()"
                                       << "FUNCTIONNAME[my:f] ( )";
    // A node type word counts as one only with a parenthesis behind it; otherwise it is an
    // ordinary element name.
    QTest::newRow("text without paren") << "text"
                                        << "NAMETEST[text]";

    // Prefixes.
    QTest::newRow("prefix star") << "h:*"
                                 << "NAMETEST[h:*]";
    QTest::newRow("qname") << "h:p"
                           << "NAMETEST[h:p]";
    // The blanks around the colon are dropped from the token text.
    QTest::newRow("qname spaced") << "h : p"
                                  << "NAMETEST[h:p]";
    // The prefix is not handed out as a name of its own first: the result is one error, not
    // NAMETEST[h] and then an error.
    QTest::newRow("missing local") << "h:"
                                   << "ERROR";
    QTest::newRow("lone colon") << ":"
                                << "ERROR";

    // Literals, numbers, variables.
    QTest::newRow("literals back to back") << "'a''b'"
                                           << "LITERAL[a] LITERAL[b]";
    // Only the quote that opened a literal closes it; the other kind is plain content.
    QTest::newRow("other quote inside") << "\"it's\""
                                        << "LITERAL[it's]";
    QTest::newRow("empty literal") << "''"
                                   << "LITERAL[]";
    QTest::newRow("unterminated literal") << "'abc"
                                          << "ERROR";
    // A number takes one point at most. The second point has a digit behind it and so starts the
    // next number, .3.
    QTest::newRow("two points then digit") << "1.2.3"
                                           << "NUMBER[1.2] NUMBER[.3]";
    // With a letter behind it, the second point is a token of its own.
    QTest::newRow("two points then name") << "1.2.a"
                                          << "NUMBER[1.2] . NAMETEST[a]";
    QTest::newRow("leading point") << ".5"
                                   << "NUMBER[.5]";
    QTest::newRow("trailing point") << "5."
                                    << "NUMBER[5.]";
    QTest::newRow("variable") << "$v"
                              << "VARIABLEREFERENCE[v]";
    QTest::newRow("prefixed variable") << "$p:v"
                                       << "VARIABLEREFERENCE[p:v]";
    // The variable name has to follow the dollar sign directly; a blank is already an error.
    QTest::newRow("dollar alone") << "$ 1"
                                  << "ERROR";

    // Operators and errors.
    QTest::newRow("relations") << "a<=b>=c<d>e"
                               << "NAMETEST[a] RELOP(4) NAMETEST[b] RELOP(3) NAMETEST[c] RELOP(2) "
                                  "NAMETEST[d] RELOP(1) NAMETEST[e]";
    // Equality has its own kind, and its codes 5 and 6 do not overlap the relational codes 1 to 4
    // of the row above.
    QTest::newRow("equality") << "a=b!=c"
                              << "NAMETEST[a] EQOP(5) NAMETEST[b] EQOP(6) NAMETEST[c]";
    QTest::newRow("bang alone") << "a!b"
                                << "NAMETEST[a] ERROR";
    QTest::newRow("hash") << "#"
                          << "ERROR";
    // The longer operator wins: "//" and ".." are single tokens, not two of the short ones.
    QTest::newRow("paths") << "//a/../."
                           << "SLASHSLASH NAMETEST[a] / DOTDOT / .";
    QTest::newRow("union and minus") << "a|-b"
                                     << "NAMETEST[a] | MINUS NAMETEST[b]";
    // A hyphen inside a name belongs to it, so this is one name and no subtraction.
    QTest::newRow("hyphenated name") << "a-b"
                                     << "NAMETEST[a-b]";
    QTest::newRow("greek name") << QString::fromUtf8("αβ") << QString::fromUtf8("NAMETEST[αβ]");
    QTest::newRow("cjk name") << QString::fromUtf8("名前") << QString::fromUtf8("NAMETEST[名前]");
    // The mark may continue a name but not begin one.
    QTest::newRow("combining mark first") << QString::fromUtf8("\u0301a") << "ERROR";
}

void TestXPathLexer::tokens()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(scanAll(text), expected);
}

void TestXPathLexer::nameClasses()
{
    // Class 0 may begin a name, 1 may only continue one, and 2 is no name character. The colon is
    // in class 2, so the lexer has to join prefix and local name itself.
    QCOMPARE(classifyNameChar(QLatin1Char('_')), 0);
    QCOMPARE(classifyNameChar(QLatin1Char('a')), 0);
    QCOMPARE(classifyNameChar(QLatin1Char('-')), 1);
    QCOMPARE(classifyNameChar(QLatin1Char('7')), 1);
    QCOMPARE(classifyNameChar(QChar(0x0301)), 1); // combining acute accent
    QCOMPARE(classifyNameChar(QChar(0x02B0)), 1); // modifier letter
    QCOMPARE(classifyNameChar(QLatin1Char(':')), 2);
    QCOMPARE(classifyNameChar(QLatin1Char(' ')), 2);

    // After an error the scan resumes behind the offending character.
    Lexer lexer;
    lexer.start(QString::fromUtf8("\u0301a"));
    QCOMPARE(lexer.nextToken().tokenKind, int(ErrorToken));
    const LexToken next = lexer.nextToken();
    QCOMPARE(next.tokenKind, int(NameTestToken));
    QCOMPARE(next.tokenText, QStringLiteral("a"));
}

// The test needs no GUI application. The moc file is included below because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestXPathLexer)
#include "tst_xpath_lexer.moc"
