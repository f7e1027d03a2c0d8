#include "dom_fixture.h"

#include "core/name_id_table.h"
#include "core/neighbours/editor_command.h"
#include "core/neighbours/svg_document_extensions.h"
#include "xpath/xpath_result_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// What the command rows were asked to do, as "name showUI value".
QStringList s_executed;

bool execRecorded(const char* name, bool showUI, const DOMString& value)
{
    s_executed << QStringLiteral("%1 %2 %3").arg(QLatin1String(name)).arg(showUI).arg(value.string());
    return true;
}

bool yes(OrvelPart*)
{
    return true;
}
bool no(OrvelPart*)
{
    return false;
}
int on(OrvelPart*)
{
    return 1;
}
int mixed(OrvelPart*)
{
    return 2;
}
int off(OrvelPart*)
{
    return 0;
}
DOMString valueTrue(OrvelPart*)
{
    return DOMString("true");
}

// A command table standing in for the editing code's: on, mixed, off and a disabled command.
const EditorCommandEntry s_rows[] = {
    {"Bold", [](OrvelPart*, bool ui, const DOMString& v) { return execRecorded("Bold", ui, v); }, yes, on, valueTrue},
    {"Italic", [](OrvelPart*, bool ui, const DOMString& v) { return execRecorded("Italic", ui, v); }, yes, mixed,
        valueTrue},
    {"Underline", [](OrvelPart*, bool ui, const DOMString& v) { return execRecorded("Underline", ui, v); }, yes, off,
        valueTrue},
    {"Undo", [](OrvelPart*, bool ui, const DOMString& v) { return execRecorded("Undo", ui, v); }, no, on, valueTrue},
};

struct CommandTable {
    CommandTable()
    {
        setEditorCommandTable(s_rows, int(sizeof s_rows / sizeof s_rows[0]));
        s_executed.clear();
    }
    ~CommandTable() { setEditorCommandTable(nullptr, 0); }
};

} // namespace

class TestDocumentCommands : public QObject {
    Q_OBJECT
private slots:
    void commandsNeedAComponent();
    void commandQueries_data();
    void commandQueries();
    void disabledCommandDoesNotRun();
    void frontEndMadeOnce();
    void xpathFactories();
    void nsResolver();
    void svgExtensionsOnDemand();
};

void TestDocumentCommands::commandsNeedAComponent()
{
    CommandTable table;
    DocumentHolder document; // no view, so no component
    QVERIFY(!document->execCommand(DOMString("bold"), false, DOMString("x")));
    QVERIFY(s_executed.isEmpty());
    QVERIFY(!document->queryCommandEnabled(DOMString("bold")));
    QVERIFY(!document->queryCommandState(DOMString("bold")));
    QVERIFY(!document->queryCommandIndeterm(DOMString("italic")));
    QVERIFY(document->queryCommandValue(DOMString("bold")).isNull());
    // Whether a command is known needs no component, and the name is matched in any case.
    QVERIFY(document->queryCommandSupported(DOMString("bOLD")));
    QVERIFY(!document->queryCommandSupported(DOMString("strikeout")));

    TestPart part;
    TestView view;
    view.m_part = &part;
    DocumentHolder shown(&view);
    QVERIFY(shown->execCommand(DOMString("BOLD"), true, DOMString("v")));
    QCOMPARE(s_executed, QStringList {QStringLiteral("Bold 1 v")});
    QVERIFY(!shown->execCommand(DOMString("strikeout"), false, DOMString()));
}

void TestDocumentCommands::commandQueries_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("state");
    QTest::addColumn<bool>("indeterm");
    QTest::addColumn<QString>("value");
    QTest::newRow("on") << "bold" << true << true << false << "true";
    QTest::newRow("mixed") << "Italic" << true << true << true << "true";
    QTest::newRow("off") << "UNDERLINE" << true << false << false << "true";
    // State and value are answered whether or not the command is enabled.
    QTest::newRow("disabled") << "undo" << false << true << false << "true";
    QTest::newRow("unknown") << "strikeout" << false << false << false << QString();
}

void TestDocumentCommands::commandQueries()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(bool, state);
    QFETCH(bool, indeterm);
    QFETCH(QString, value);
    CommandTable table;
    TestPart part;
    TestView view;
    view.m_part = &part;
    DocumentHolder document(&view);
    QCOMPARE(document->queryCommandEnabled(DOMString(name)), enabled);
    QCOMPARE(document->queryCommandState(DOMString(name)), state);
    QCOMPARE(document->queryCommandIndeterm(DOMString(name)), indeterm);
    const DOMString answer = document->queryCommandValue(DOMString(name));
    QCOMPARE(answer.isNull(), value.isNull());
    QCOMPARE(answer.string(), value);
}

void TestDocumentCommands::disabledCommandDoesNotRun()
{
    CommandTable table;
    TestPart part;
    TestView view;
    view.m_part = &part;
    DocumentHolder document(&view);
    QVERIFY(!document->execCommand(DOMString("undo"), false, DOMString()));
    QVERIFY(s_executed.isEmpty());
}

void TestDocumentCommands::frontEndMadeOnce()
{
    DocumentHolder document;
    EditorCommandFrontEnd* frontEnd = document->execCommandHandler();
    QVERIFY(frontEnd);
    QCOMPARE(frontEnd->document(), document.get());
    QCOMPARE(document->execCommandHandler(), frontEnd);
}

void TestDocumentCommands::xpathFactories()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a,a)"));
    int code = 0;
    document->appendChild(root, code);

    code = -1;
    QVERIFY(!document->createExpression(DOMString("bad("), nullptr, code));
    QCOMPARE(code, 4051);
    orvel::XPathExpressionImpl* expression = document->createExpression(DOMString("//a"), nullptr, code);
    QVERIFY(expression);
    QCOMPARE(code, 0);
    delete expression;

    code = -1;
    QVERIFY(!document->evaluate(DOMString("bad("), root, nullptr, 7, nullptr, code));
    QCOMPARE(code, 4051);

    // The result to reuse is not reused: a new result of the asked type comes back.
    auto* reuse = new orvel::XPathResultImpl(orvel::XPath::Value(1.0), nullptr);
    reuse->ref();
    code = 0;
    orvel::XPathResultImpl* result = document->evaluate(DOMString("*"), root, nullptr, 7, reuse, code);
    QVERIFY(result);
    QVERIFY(result != reuse);
    QCOMPARE(code, 0);
    QCOMPARE(result->resultType(), quint16(7));
    QCOMPARE(result->snapshotLength(code), quint64(2));
    delete result;
    reuse->deref();

    // An evaluation error destroys the result it made.
    QVERIFY(!document->evaluate(DOMString("count(1)"), root, nullptr, 1, nullptr, code));
    QCOMPARE(code, 4051);
}

void TestDocumentCommands::nsResolver()
{
    DocumentHolder document;
    QVERIFY(!document->createNSResolver(nullptr));
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r"));
    int code = 0;
    document->appendChild(root, code);
    orvel::XPathNSResolverImpl* resolver = document->createNSResolver(root);
    QVERIFY(resolver);
    QCOMPARE(resolver->lookupNamespaceURI(DOMString("xml")).string(), QString::fromLatin1(XML_NAMESPACE));
    delete resolver;
}

void TestDocumentCommands::svgExtensionsOnDemand()
{
    DocumentHolder document;
    QVERIFY(!document->svgExtensions());
    Virel::SVGDocumentExtensions* extensions = document->accessSVGExtensions();
    QVERIFY(extensions);
    QCOMPARE(extensions->document(), document.get());
    QCOMPARE(document->accessSVGExtensions(), extensions);
    QCOMPARE(document->svgExtensions(), extensions);
}

QTEST_MAIN(TestDocumentCommands)
#include "tst_document_commands.moc"
