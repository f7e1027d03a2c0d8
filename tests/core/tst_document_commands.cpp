/*
 * Checks the document's command, XPath, namespace resolver and SVG support calls through a real
 * document held by a DocumentHolder. Command tests contrast a document with no view against one
 * whose view has a part, because running a command or asking whether it is enabled needs that
 * link. The remaining tests look at objects the document hands out: some are kept by it and come
 * back as the same pointer, while the XPath ones are new and are deleted by the test.
 */
#include "dom_fixture.h"

#include "core/name_id_table.h"
#include "svg/svg_document_support.h"
#include "editing/editor_command.h"
#include "xpath/xpath_result_impl.h"

#include <QtTest>

using namespace DOM;

class TestDocumentCommands : public QObject {
    Q_OBJECT
private slots:
    void commandsNeedAComponent();
    // Qt Test pairs this with commandQueries() by the _data suffix, so renaming one without the
    // other loses the rows.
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
    DocumentHolder document; // no view, so no component
    QVERIFY(!document->execCommand(DOMString("selectAll"), false, DOMString()));
    QVERIFY(!document->queryCommandEnabled(DOMString("print")));
    QVERIFY(!document->queryCommandState(DOMString("bold")));
    QVERIFY(!document->queryCommandIndeterm(DOMString("italic")));
    QVERIFY(document->queryCommandValue(DOMString("backColor")).isNull());
    // Whether a command is known needs no component, and the name is matched in any case.
    QVERIFY(document->queryCommandSupported(DOMString("bOLD")));
    // Only the exact command name counts: "strikethrough" is known and "strikeout" is not, so the
    // latter serves as the unknown command in later checks.
    QVERIFY(document->queryCommandSupported(DOMString("strikethrough")));
    QVERIFY(!document->queryCommandSupported(DOMString("strikeout")));

    TestPart part;
    TestView view;
    // The part is linked before the document is built on the view. Both are declared ahead of the
    // holder, so they are destroyed after it.
    view.m_part = &part;
    DocumentHolder shown(&view);
    // Always enabled, so it runs even with nothing to select.
    QVERIFY(shown->execCommand(DOMString("SELECTALL"), true, DOMString("v")));
    QVERIFY(!shown->execCommand(DOMString("strikeout"), false, DOMString()));
}

void TestDocumentCommands::commandQueries_data()
{
    // Column names and types must match the QFETCH lines in commandQueries(), and each row streams
    // its values in this order.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("state");
    QTest::addColumn<bool>("indeterm");
    // Without a selection.
    QTest::newRow("always enabled") << "backColor" << true << false << false;
    QTest::newRow("needs a selection") << "Bold" << false << false << false;
    QTest::newRow("needs a range") << "copy" << false << false << false;
    QTest::newRow("nothing to undo") << "UNDO" << false << false << false;
    QTest::newRow("never pastes") << "paste" << false << false << false;
    QTest::newRow("unknown") << "strikeout" << false << false << false;
}

void TestDocumentCommands::commandQueries()
{
    QFETCH(QString, name);
    QFETCH(bool, enabled);
    QFETCH(bool, state);
    QFETCH(bool, indeterm);
    TestPart part;
    TestView view;
    view.m_part = &part;
    DocumentHolder document(&view);
    QCOMPARE(document->queryCommandEnabled(DOMString(name)), enabled);
    QCOMPARE(document->queryCommandState(DOMString(name)), state);
    QCOMPARE(document->queryCommandIndeterm(DOMString(name)), indeterm);
    // The value is null in every row, even for the enabled command, so it needs no column.
    QVERIFY(document->queryCommandValue(DOMString(name)).isNull());
}

void TestDocumentCommands::disabledCommandDoesNotRun()
{
    TestPart part;
    TestView view;
    view.m_part = &part;
    DocumentHolder document(&view);
    // The document is new, so there is nothing to undo. execCommand() must return false here
    // although a component is present.
    QVERIFY(!document->execCommand(DOMString("undo"), false, DOMString()));
    QVERIFY(!document->execCommand(DOMString("paste"), false, DOMString()));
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
    // Gives r two a children, so "*" evaluated from r finds 2 nodes.
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(a,a)"));
    int code = 0;
    document->appendChild(root, code);

    // Starting from -1 shows that the failing call itself wrote 4051. The successful call after it
    // must then set the code back to 0.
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
    // The test holds its own reference across evaluate() and gives it up with deref(). The new
    // result was never referenced here, so it is deleted directly.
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
    // The xml prefix is bound by the namespace rules themselves, so it resolves although the tree
    // declares nothing.
    QCOMPARE(resolver->lookupNamespaceURI(DOMString("xml")).string(), QString::fromLatin1(XML_NAMESPACE));
    delete resolver;
}

void TestDocumentCommands::svgExtensionsOnDemand()
{
    DocumentHolder document;
    // Must come before accessSVGExtensions(): this getter only reports what exists, while the
    // other call creates the object.
    QVERIFY(!document->svgExtensions());
    Virel::SVGDocumentSupport* extensions = document->accessSVGExtensions();
    QVERIFY(extensions);
    QCOMPARE(extensions->document(), document.get());
    QCOMPARE(document->accessSVGExtensions(), extensions);
    QCOMPARE(document->svgExtensions(), extensions);
}

QTEST_MAIN(TestDocumentCommands)
#include "tst_document_commands.moc"
