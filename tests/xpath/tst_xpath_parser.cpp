/*
 * Checks the XPath parser by comparing the debug text of the trees it builds with expected markup,
 * and failed parses by their error code. The small builders for steps, paths, operators and
 * numbers assemble that markup, and parseToText does each parse and frees the tree. Separate tests
 * cover namespace prefixes, what a failed parse writes to standard error as opposed to the log,
 * and the global trace switch.
 */
#include "xpath_fixture.h"

#include "xpath/xpath_parser.h"
#include "xpath/xpath_tree.h"

#include <QtTest>

using namespace orvel::XPath;

namespace {

// The tree's debug text, or "error <code>" for a failed parse.
QString parseToText(const QString& text, orvel::XPathNSResolverImpl* resolver = nullptr)
{
    // The resolver travels through the evaluation state, since parseExpressionText has no
    // parameter for it. It therefore has to be set before the parse, with the scope already in
    // place.
    EvaluationScope scope;
    evaluationState().resolver = resolver;
    int code = 0;
    Expression* tree = parseExpressionText(DOM::DOMString(text), code);
    if (code) {
        // The caller owns whatever the parse returned, even next to an error code; deleting a null
        // pointer does nothing.
        delete tree;
        return QStringLiteral("error %1").arg(code);
    }
    // A null tree without an error code becomes "null", which shows up as a mismatch instead of a
    // crash.
    const QString debug = tree ? tree->debugText() : QStringLiteral("null");
    delete tree;
    return debug;
}

QString step(const char* axis, const char* test, const QString& predicates = QString())
{
    // All values go into one arg() call, which replaces in a single pass, so a "%1" inside the
    // predicates would not be taken for a placeholder.
    return QStringLiteral("<step axis=\"%1\" nodetest=\"%2\">%3</step>")
        .arg(QLatin1String(axis), QLatin1String(test), predicates);
}

// The steps arrive as finished markup, simply joined together; an empty string gives the path of a
// lone "/".
QString path(bool absolute, const QString& steps)
{
    return QStringLiteral("<locationpath absolute=\"%1\">%2</locationpath>")
        .arg(absolute ? QLatin1String("true") : QLatin1String("false"), steps);
}

QString op(const char* label, const QString& left, const QString& right)
{
    // The label fills both the opening and the closing tag. Operands may be the result of another
    // op() call, which is how the rows spell out grouping.
    return QStringLiteral("<%1><operand>%2</operand><operand>%3</operand></%1>").arg(QLatin1String(label), left, right);
}

QString num(const char* n)
{
    return QStringLiteral("<number>%1</number>").arg(QLatin1String(n));
}

} // namespace

class TestXPathParser : public QObject {
    Q_OBJECT
private slots:
    void trees_data();
    void trees();
    void prefixes();
    void errors_data();
    void errors();
    void traceSwitch();
};

void TestXPathParser::trees_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");

    QTest::newRow("root alone") << "/" << path(true, QString());
    // The "//" stands for a whole step of its own, descendant-or-self::node(), put between its
    // neighbours.
    QTest::newRow("descendant shorthand")
        << "//a" << path(true, step("descendant-or-self", "node()") + step("child", "a"));
    QTest::newRow("self") << "." << path(false, step("self", "node()"));
    QTest::newRow("parent") << ".." << path(false, step("parent", "node()"));
    QTest::newRow("attribute") << "@x" << path(false, step("attribute", "x"));
    QTest::newRow("name") << "a" << path(false, step("child", "a"));
    QTest::newRow("relative descendant")
        << "a//b" << path(false, step("child", "a") + step("descendant-or-self", "node()") + step("child", "b"));
    // The order matters for the meaning: the second predicate counts positions among the nodes the
    // first one left.
    QTest::newRow("two predicates in order")
        << "a[1][2]"
        << path(false,
               step("child", "a",
                   QLatin1String("<predicate>") + num("1") + QLatin1String("</predicate><predicate>") + num("2")
                       + QLatin1String("</predicate>")));
    // The parentheses make the predicate apply to the whole union, hence a filter around it and
    // not a predicate inside the step of b.
    QTest::newRow("filter over a union") << "(a|b)[1]"
                                         << QLatin1String("<filter>")
            + op("union", path(false, step("child", "a")), path(false, step("child", "b")))
            + QLatin1String("<predicate>") + num("1") + QLatin1String("</predicate></filter>");
    QTest::newRow("double negation") << "--1"
                                     << "<negative><negative><number>1</number></negative></negative>";
    // The first minus has an operand on its left and subtracts; the second has none and negates.
    QTest::newRow("minus a negation") << "1 - -1"
                                      << op("subtraction", num("1"),
                                             QLatin1String("<negative>") + num("1") + QLatin1String("</negative>"));
    // Grouped as (1=2)=3: the inner comparison is the left operand.
    QTest::newRow("equality groups left")
        << "1=2=3" << op("relationEQ", op("relationEQ", num("1"), num("2")), num("3"));
    // Grouped as 1 or (2 and 3).
    QTest::newRow("or looser than and") << "1 or 2 and 3"
                                        << op("disjunction", num("1"), op("conjunction", num("2"), num("3")));
    QTest::newRow("product kept together")
        << "1+2*3" << op("addition", num("1"), op("multiplication", num("2"), num("3")));
    QTest::newRow("relations and modulo")
        << "1 < 2 mod 3" << op("relationLT", num("1"), op("modulo", num("2"), num("3")));
    // The path behind the variable starts from the variable's nodes, so it is relative although a
    // "/" stands before it.
    QTest::newRow("variable then path") << "$v/a"
                                        << QLatin1String("<path><variablereference name=\"v\"/>")
            + path(false, step("child", "a")) + QLatin1String("</path>");
    QTest::newRow("function then descendants")
        << "id('x')//b"
        << QLatin1String("<path><function name=\"id\"><operand><string>x</string></operand></function>")
            + path(false, step("descendant-or-self", "node()") + step("child", "b")) + QLatin1String("</path>");
    QTest::newRow("pi with literal") << "processing-instruction('x')"
                                     << path(false, step("child", "processing-instruction x"));
    // One space separates the node test from the literal and the second is the literal's own
    // leading one; its trailing space does not show in the expected text.
    QTest::newRow("pi with spaced literal")
        << "processing-instruction(' x ')" << path(false, step("child", "processing-instruction  x"));
    // With an empty literal the separating space is gone too.
    QTest::newRow("pi with empty literal")
        << "processing-instruction('')" << path(false, step("child", "processing-instruction"));
    QTest::newRow("node types") << "text()|comment()"
                                << op("union", path(false, step("child", "text()")),
                                       path(false, step("child", "comment()")));
    QTest::newRow("function without arguments") << "true()"
                                                << "<function name=\"true\"/>";
    QTest::newRow("concat")
        << "concat('a', \"b\", 1.5)"
        << "<function name=\"concat\"><operand><string>a</string></operand><operand><string>b</string></operand>"
           "<operand><number>1.5</number></operand></function>";
    // The predicate holds an expression tree of its own, in which b is again a relative path.
    QTest::newRow("nested expression in a predicate")
        << "a[b = 'c']"
        << path(false,
               step("child", "a",
                   QLatin1String("<predicate>")
                       + op("relationEQ", path(false, step("child", "b")), QStringLiteral("<string>c</string>"))
                       + QLatin1String("</predicate>")));
}

void TestXPathParser::trees()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(parseToText(text), expected);
}

void TestXPathParser::prefixes()
{
    // Only h is bound here. The holder keeps a reference to the resolver until the test ends, so
    // the plain pointers passed below stay valid.
    Held<TableResolver> known(
        QHash<QString, QString> {{QStringLiteral("h"), QStringLiteral("http://www.w3.org/1999/xhtml")}});
    // The node test keeps the prefix as written; the namespace it resolves to is not part of the
    // debug text.
    QCOMPARE(parseToText(QStringLiteral("h:p"), known.get()), path(false, step("child", "h:p")));
    QCOMPARE(parseToText(QStringLiteral("h:*"), known.get()), path(false, step("child", "h:*")));

    // The expected warning has to be announced before the parse that emits it, and the test fails
    // if it does not come. The code, 14, differs from the 4051 of the rows in errors_data.
    QTest::ignoreMessage(QtWarningMsg, "Found unknown namespace prefix x");
    QCOMPARE(parseToText(QStringLiteral("x:p"), known.get()), QStringLiteral("error 14"));
    // Without a resolver every prefix is unknown, including the h that worked above. The prefix
    // sits in the second step here, so a valid first step does not help.
    QTest::ignoreMessage(QtWarningMsg, "Found unknown namespace prefix h");
    QCOMPARE(parseToText(QStringLiteral("a/h:p"), nullptr), QStringLiteral("error 14"));
}

void TestXPathParser::errors_data()
{
    // The second column has two uses: it is the exact text expected on standard error, and when
    // empty it tells errors() to expect a function library warning instead.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("standardError");

    QTest::newRow("operator without operand") << "1 +"
                                              << "error: syntax error\n";
    QTest::newRow("unclosed predicate") << "a[1"
                                        << "error: syntax error\n";
    QTest::newRow("stray bracket") << "a]"
                                   << "error: syntax error\n";
    // A character the lexer rejects ends in the same message and code as a misplaced token.
    QTest::newRow("bang") << "a!b"
                          << "error: syntax error\n";
    // Empty input is an error, not a null tree.
    QTest::newRow("empty text") << ""
                                << "error: syntax error\n";
    // The failure comes while a predicate inside an argument list is still open, and still yields
    // a single message.
    QTest::newRow("error inside arguments") << "concat(a[1 +, 'b')"
                                            << "error: syntax error\n";
    // The grammar accepts this call, so no syntax error is written; the parse fails because the
    // name is unknown.
    QTest::newRow("unknown function") << "nosuch()"
                                      << "";
    QTest::newRow("unknown function with arguments") << "nosuch(a, b[1])"
                                                     << "";
    QTest::newRow("true with an argument") << "true(1)"
                                           << "";
    // The argument count is checked during the parse: one argument is too few for concat, just as
    // one is too many for true.
    QTest::newRow("concat with one argument") << "concat('a')"
                                              << "";
}

void TestXPathParser::errors()
{
    QFETCH(QString, text);
    QFETCH(QString, standardError);
    // Warnings of the function library go to the log, not to standard error.
    if (standardError.isEmpty())
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("Function '.*")));
    QString result;
    // The parse result leaves the lambda through the captured reference, because the return value
    // of the capture is the text written.
    const QString written = captureStandardError([&] { result = parseToText(text); });
    QCOMPARE(result, QStringLiteral("error 4051"));
    QCOMPARE(written, standardError);
}

void TestXPathParser::traceSwitch()
{
    // Off unless a developer turns it on; then every step of the parse goes to standard error.
    QCOMPARE(xpathyydebug, 0);
    QCOMPARE(captureStandardError([] { parseToText(QStringLiteral("a")); }), QString());
    xpathyydebug = 1;
    const QString trace = captureStandardError([] { parseToText(QStringLiteral("a")); });
    // Switched off before the checks: a failing QVERIFY returns at once and would otherwise leave
    // tracing on for whatever runs next.
    xpathyydebug = 0;
    QVERIFY(trace.startsWith(QLatin1String("Starting parse\n")));
    QVERIFY(trace.contains(QLatin1String("Reducing stack by rule 1 ")));
    QVERIFY(trace.contains(QLatin1String("Now at end of input.")));
}

QTEST_GUILESS_MAIN(TestXPathParser)
#include "tst_xpath_parser.moc"
