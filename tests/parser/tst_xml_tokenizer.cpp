/*
 * Feeds strings to the XML tokenizer and compares the tree it builds, which describeXML() writes
 * out as a single string. A parse runs from begin() through one or more writes to finish(). Where
 * scripts or style sheets take part, a recording environment logs requests and script runs and
 * lets the test decide when a resource arrives. The rules checked are that chunk borders do not
 * change the tree, that a loading script holds back what follows it, that the end is announced
 * once, and that a fatal error replaces the tree by an error page.
 */
#include "xml_test_support.h"

#include "core/document_type_impl.h"
#include "core/named_node_map_impl.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/cached_script.h"
#include "parser/processing_instruction_impl.h"
#include "parser/xml_tokenizer.h"

#include <QSignalSpy>
#include <QtTest>

using orvel::TokenizerInputString;
using orvel::XMLTokenizer;

namespace {

// Feeds text to a fresh tokenizer of the document in chunks of the given size (0: one chunk).
void feed(XMLTokenizer& tokenizer, const QString& text, int chunk)
{
    // begin() and finish() frame the writes. finish() marks the end of the input, which is when
    // elements still open become an error.
    tokenizer.begin();
    if (chunk <= 0) {
        // The true marks text that comes from outside; scripts in these tests write with false.
        tokenizer.write(TokenizerInputString(text), true);
    } else {
        for (int i = 0; i < text.length(); i += chunk)
            tokenizer.write(TokenizerInputString(text.mid(i, chunk)), true);
    }
    tokenizer.finish();
}

// Each call has its own document and tokenizer, so runs with different chunk sizes cannot affect
// each other. The tokenizer is declared after the document it fills and is therefore destroyed
// before it. Without a view, scripts in the text are not run.
QString parse(const QString& text, int chunk, OrvelView* view = nullptr)
{
    XMLDocumentHolder document(view);
    XMLTokenizer tokenizer(document.get(), view);
    feed(tokenizer, text, chunk);
    return describeXML(document.get());
}

// %1 is the message, %2 the source line and %3 the marker that points into it. The line with its
// newline and the marker are two separate text nodes in the pre element. The caller adds the outer
// parentheses.
const char* const xhtmlErrorTree = "html(body(h1(\"XML parsing error\"),\"%1\",hr,pre(\"%2\n\",\"%3\")))";

} // namespace

class TestXMLTokenizer : public QObject {
    Q_OBJECT
private slots:
    void hostileLimits_data();
    void hostileLimits();
    void chunking_data();
    void chunking();
    void errorDocument_data();
    void errorDocument();
    void openElementsAtEndAreAnError();
    void dataAfterFatalErrorIsIgnored();
    void undecodableBytes();
    void inlineScriptsRunInOrder();
    void scriptOutputIsParsedBeforeNextChunk();
    void externalScriptHoldsParsing();
    void finishWhileScriptPendingKeepsBufferedText();
    void refusedScriptLetsParsingGoOn();
    void loadedScriptRunsAtOnce();
    void nodesWaitForPendingSheetsToAttach();
    void internalEntitiesGoToTheDocumentType();
    void documentMakesTheXMLTokenizer();
    void externalScriptOutputKeepsBufferedText();
    void svgScriptUsesXLink();
    void finishedParsingSignal();
    void attributePrefixFromAncestor();
    void stylesheetInstructionBalance();
};

// In the expected trees children stand in parentheses, attributes in brackets, text in quotes, and
// a namespace in braces before an attribute's name. Elements are shown without their namespace.
void TestXMLTokenizer::chunking_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("tree");
    QTest::newRow("elements and text") << "<a><b>one</b>two<c/></a>"
                                       << "(a(b(\"one\"),\"two\",c))";
    // References are resolved into the text around them, so a single text node results:
    // hexadecimal 41 is A and decimal 66 is B.
    QTest::newRow("character references") << "<a>x&amp;y&#x41;&#66;&lt;</a>"
                                          << "(a(\"x&yAB<\"))";
    // Namespace declarations are kept as attributes in the xmlns namespace. A prefixed attribute
    // gets the namespace bound to its prefix; the unprefixed one gets none, although a default
    // namespace is in force.
    QTest::newRow("namespaces and prefixed attributes")
        << "<r xmlns='urn:d' xmlns:p='urn:p'><p:e p:at='1' plain='2'/></r>"
        << "(r[{http://www.w3.org/2000/xmlns/}xmlns=urn:d,{http://www.w3.org/2000/xmlns/}xmlns:p=urn:p]"
           "(p:e[{urn:p}p:at=1,plain=2]))";
    QTest::newRow("cdata stays apart from text") << "<a>x<![CDATA[<y>&]]>z</a>"
                                                 << "(a(\"x\",<![<y>&]>,\"z\"))";
    QTest::newRow("comment splits text") << "<a>one<!--c-->two</a>"
                                         << "(a(\"one\",<!--c-->,\"two\"))";
    QTest::newRow("instructions") << "<?xml version='1.0'?><?other x?><a><?pi some data?></a>"
                                  << "(<?other x?>,a(<?pi some data?>))";
    // The reference is replaced by the entity's text; the tree shows no reference node.
    QTest::newRow("doctype with internal entity") << "<!DOCTYPE r [<!ENTITY e 'text'>]><r>&e;</r>"
                                                  << "(<!DOCTYPE r>,r(\"text\"))";
}

// Size 1 breaks up every tag and reference, and 2, 3 and 7 put the borders at other places. The
// tokenizer therefore has to carry unfinished input from one write to the next, and adjoining
// pieces of text must still end up in one node.
void TestXMLTokenizer::chunking()
{
    QFETCH(QString, text);
    QFETCH(QString, tree);
    QCOMPARE(parse(text, 0), tree);
    for (int size : {1, 2, 3, 7})
        QCOMPARE(parse(text, size), tree);
}

void TestXMLTokenizer::errorDocument_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("marker");
    QTest::newRow("mismatched end tag") << "<a>\n<b>\n<c></x>\n</b></a>"
                                        << "fatal parsing error: tag mismatch in line 3, column 7"
                                        << "<c></x>"
                                        << "      ^";
    QTest::newRow("unquoted attribute") << "<a v=1/>"
                                        << "fatal parsing error: unexpected character in line 1, column 6"
                                        << "<a v=1/>"
                                        << "     ^";
}

void TestXMLTokenizer::errorDocument()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    QFETCH(QString, line);
    QFETCH(QString, marker);
    const QString expected
        = QLatin1Char('(') + QString::fromLatin1(xhtmlErrorTree).arg(message, line, marker) + QLatin1Char(')');
    QCOMPARE(parse(text, 0), expected);
    // Data after the error is dropped, so the line may be cut short; the place is the same.
    QVERIFY2(parse(text, 1).contains(QLatin1Char('"') + message + QLatin1Char('"')), qPrintable(parse(text, 1)));
}

void TestXMLTokenizer::openElementsAtEndAreAnError()
{
    XMLDocumentHolder document;
    XMLTokenizer tokenizer(document.get(), nullptr);
    // The input is correct as far as it goes, so only finish() can tell that a was never closed.
    // errorLine() then gives 1; without an error it gives -1, as other tests here check.
    feed(tokenizer, QStringLiteral("<a><b>text</b>"), 0);
    QCOMPARE(tokenizer.handler().errorLine(), 1);
    QVERIFY(describeXML(document.get()).startsWith(QLatin1String("(html(body(h1(\"XML parsing error\")")));
    // A complete document reports nothing.
    QCOMPARE(parse(QStringLiteral("<a><b>text</b></a>"), 1), QStringLiteral("(a(b(\"text\")))"));
}

// An error takes effect in two stages. The write that meets it logs it and leaves the tree built
// so far, here just a; finish() then swaps that tree for the error page.
void TestXMLTokenizer::dataAfterFatalErrorIsIgnored()
{
    XMLDocumentHolder document;
    XMLTokenizer tokenizer(document.get(), nullptr);
    tokenizer.begin();
    tokenizer.write(TokenizerInputString(QStringLiteral("<a></b>")), true);
    const QString log = tokenizer.handler().errorLog();
    QVERIFY(!log.isEmpty());
    tokenizer.write(TokenizerInputString(QStringLiteral("<c/>")), true);
    QCOMPARE(tokenizer.handler().errorLog(), log);
    QCOMPARE(describeXML(document.get()), QStringLiteral("(a)"));
    tokenizer.finish();
    QVERIFY(describeXML(document.get()).startsWith(QLatin1String("(html(body(h1(\"XML parsing error\")")));
}

// No position in the text is known when decoding fails, so the message gives -1 for line and
// column, and the page has no source line or marker. The parse ends within the write: the signal
// comes without a call of finish().
void TestXMLTokenizer::undecodableBytes()
{
    RecordingXMLEnvironment environment;
    environment.decoderFailure = true;
    XMLDocumentHolder document;
    XMLTokenizer tokenizer(document.get(), nullptr);
    QSignalSpy finished(&tokenizer, &orvel::Tokenizer::finishedParsing);
    tokenizer.begin();
    tokenizer.write(TokenizerInputString(QStringLiteral("<a>x</a>")), true);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(describeXML(document.get()),
        QStringLiteral("(html(body(h1(\"XML parsing error\"),\"fatal parsing error: the document is not in the "
                       "correct file format in line -1, column -1\")))"));
}

// The second script's code is spread over text, a CDATA section and a comment. Text and CDATA are
// joined and the comment is left out: t, w<o and o give tw<oo.
void TestXMLTokenizer::inlineScriptsRunInOrder()
{
    RecordingXMLEnvironment environment;
    XMLTestView view;
    const QString text = QStringLiteral("<r xmlns='http://www.w3.org/1999/xhtml'><script>one</script>"
                                        "<script>t<![CDATA[w<o]]><!--x-->o</script></r>");
    for (int chunk : {0, 1}) {
        environment.scripts.clear();
        XMLDocumentHolder document(&view);
        XMLTokenizer tokenizer(document.get(), &view);
        feed(tokenizer, text, chunk);
        QCOMPARE(environment.scripts, QStringList({QStringLiteral("one"), QStringLiteral("tw<oo")}));
    }
    // Without a view nothing runs.
    environment.scripts.clear();
    parse(text, 0);
    QVERIFY(environment.scripts.isEmpty());
}

// Output of an inline script does not go in at the script's own place. In the first chunk x still
// follows the script, so the tree gets x and then w, and both come before anything from the next
// chunk.
void TestXMLTokenizer::scriptOutputIsParsedBeforeNextChunk()
{
    RecordingXMLEnvironment environment;
    XMLTestView view;
    XMLDocumentHolder document(&view);
    XMLTokenizer tokenizer(document.get(), &view);
    environment.onScript = [&](const QString& code) {
        if (code == QLatin1String("s"))
            tokenizer.write(TokenizerInputString(QStringLiteral("<w/>")), false);
        // A finish asked for by the script waits for the write on the stack.
        if (code == QLatin1String("end"))
            tokenizer.finish();
    };
    QSignalSpy finished(&tokenizer, &orvel::Tokenizer::finishedParsing);
    tokenizer.begin();
    tokenizer.write(
        TokenizerInputString(QStringLiteral("<r><script xmlns='http://www.w3.org/1999/xhtml'>s</script><x/>")), true);
    QCOMPARE(describeXML(document.get()),
        QStringLiteral("(r(script[{http://www.w3.org/2000/xmlns/}xmlns=http://www.w3.org/1999/xhtml](\"s\"),x,w))"));
    // This script asks to finish before the end tag of r has been read. If finish() acted at once,
    // r would count as left open; the empty log shows that the rest of the chunk was parsed first.
    tokenizer.write(
        TokenizerInputString(QStringLiteral("<script xmlns='http://www.w3.org/1999/xhtml'>end</script></r>")), true);
    QCOMPARE(finished.count(), 1);
    QCOMPARE(tokenizer.handler().errorLog(), QString());
    QCOMPARE(describeXML(document.get()),
        QStringLiteral("(r(script[{http://www.w3.org/2000/xmlns/}xmlns=http://www.w3.org/1999/xhtml](\"s\"),x,w,"
                       "script[{http://www.w3.org/2000/xmlns/}xmlns=http://www.w3.org/1999/xhtml](\"end\")))"));
}

void TestXMLTokenizer::externalScriptHoldsParsing()
{
    RecordingXMLEnvironment environment;
    // Registered under the absolute address, because src is resolved against the document's URL
    // before the request is made.
    orvel::CachedScript* script = environment.addScript(QStringLiteral("http://h/s.js"));
    XMLTestView view;
    XMLDocumentHolder document(&view);
    document->setURL(QUrl(QStringLiteral("http://h/doc.xml")));
    XMLTokenizer tokenizer(document.get(), &view);
    tokenizer.begin();
    tokenizer.write(TokenizerInputString(QStringLiteral("<r xmlns='http://www.w3.org/1999/xhtml'><script src='s.js' "
                                                        "charset='utf-8'/><p/>")),
        true);
    QCOMPARE(environment.requests, QStringList(QStringLiteral("script http://h/s.js utf-8")));
    QVERIFY(tokenizer.hasPendingScripts());
    // p was in the same chunk as the script and is still missing from the tree. The rest of that
    // chunk is held back as well as later chunks, such as the one with q below.
    QCOMPARE(describeXML(document.get()),
        QStringLiteral(
            "(r[{http://www.w3.org/2000/xmlns/}xmlns=http://www.w3.org/1999/xhtml](script[src=s.js,charset=utf-8]))"));
    tokenizer.write(TokenizerInputString(QStringLiteral("<q/>")), true);
    QCOMPARE(describeXML(document.get()),
        QStringLiteral(
            "(r[{http://www.w3.org/2000/xmlns/}xmlns=http://www.w3.org/1999/xhtml](script[src=s.js,charset=utf-8]))"));

    // The delivery runs the script and parses the held text within the same call, in the order it
    // was written: p, then q.
    RecordingXMLEnvironment::deliver(script, "run();");
    QVERIFY(!tokenizer.hasPendingScripts());
    QCOMPARE(environment.scripts, QStringList(QStringLiteral("run();")));
    QCOMPARE(describeXML(document.get()),
        QStringLiteral("(r[{http://www.w3.org/2000/xmlns/}xmlns=http://www.w3.org/1999/"
                       "xhtml](script[src=s.js,charset=utf-8],p,q))"));
    tokenizer.write(TokenizerInputString(QStringLiteral("</r>")), true);
    tokenizer.finish();
    QCOMPARE(tokenizer.handler().errorLine(), -1);
}

// finish() comes while the script is loading and is put off: no signal is sent, and the text after
// the script is kept. The delivery runs the script, parses that text and completes the finish, so
// exactly one signal follows.
void TestXMLTokenizer::finishWhileScriptPendingKeepsBufferedText()
{
    RecordingXMLEnvironment environment;
    orvel::CachedScript* script = environment.addScript(QStringLiteral("s.js"));
    XMLTestView view;
    XMLDocumentHolder document(&view);
    XMLTokenizer tokenizer(document.get(), &view);
    QSignalSpy finished(&tokenizer, &orvel::Tokenizer::finishedParsing);
    feed(tokenizer, QStringLiteral("<r><script xmlns='http://www.w3.org/1999/xhtml' src='s.js'/><p>after</p></r>"), 0);
    QCOMPARE(finished.count(), 0);
    RecordingXMLEnvironment::deliver(script, "x");
    QCOMPARE(finished.count(), 1);
    QCOMPARE(tokenizer.handler().errorLine(), -1);
    QCOMPARE(describeXML(document.get()),
        QStringLiteral(
            "(r(script[{http://www.w3.org/2000/xmlns/}xmlns=http://www.w3.org/1999/xhtml,src=s.js],p(\"after\")))"));
}

// No script is registered as no.js, so the request is logged and refused. A refusal must not leave
// a pending script behind, or p and the end of the document would be held back for good.
void TestXMLTokenizer::refusedScriptLetsParsingGoOn()
{
    RecordingXMLEnvironment environment;
    XMLTestView view;
    XMLDocumentHolder document(&view);
    XMLTokenizer tokenizer(document.get(), &view);
    feed(tokenizer, QStringLiteral("<r><script xmlns='http://www.w3.org/1999/xhtml' src='no.js'/><p/></r>"), 0);
    QCOMPARE(environment.requests.size(), 1);
    QVERIFY(environment.scripts.isEmpty());
    QVERIFY(!tokenizer.hasPendingScripts());
    QCOMPARE(describeXML(document.get()),
        QStringLiteral("(r(script[{http://www.w3.org/2000/xmlns/}xmlns=http://www.w3.org/1999/xhtml,src=no.js],p))"));
}

// An SVG script takes its address from xlink:href, and src is passed over when both are present.
// a.js is not registered and is refused, so only the inline script runs.
void TestXMLTokenizer::svgScriptUsesXLink()
{
    RecordingXMLEnvironment environment;
    XMLTestView view;
    XMLDocumentHolder document(&view);
    XMLTokenizer tokenizer(document.get(), &view);
    feed(tokenizer,
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                       "<script xlink:href='a.js' src='b.js'/><script>inline</script></svg>"),
        0);
    QCOMPARE(environment.requests, QStringList(QStringLiteral("script a.js")));
    QCOMPARE(environment.scripts, QStringList(QStringLiteral("inline")));
}

void TestXMLTokenizer::finishedParsingSignal()
{
    XMLDocumentHolder document;
    XMLTokenizer tokenizer(document.get(), nullptr);
    QSignalSpy finished(&tokenizer, &orvel::Tokenizer::finishedParsing);
    feed(tokenizer, QStringLiteral("<a/>"), 0);
    QCOMPARE(finished.count(), 1);
    tokenizer.finish();
    QCOMPARE(finished.count(), 1);
}

// Bindings of one prefix form a stack: the innermost wins, and ending it uncovers the one outside.
// endPrefixMapping() returns false once no binding is left, as the third call shows.
void TestXMLTokenizer::attributePrefixFromAncestor()
{
    XMLDocumentHolder document;
    orvel::XMLHandler handler(document.get(), nullptr);
    QVERIFY(handler.startPrefixMapping(QStringLiteral("p"), QStringLiteral("urn:outer")));
    QVERIFY(handler.startPrefixMapping(QStringLiteral("p"), QStringLiteral("urn:inner")));
    QCOMPARE(handler.resolveAttributePrefix(QString(), QStringLiteral("p:x")), QStringLiteral("urn:inner"));
    // A namespace that is already given is returned as it is; the prefix is looked up only when
    // there is none.
    QCOMPARE(handler.resolveAttributePrefix(QStringLiteral("urn:given"), QStringLiteral("p:x")),
        QStringLiteral("urn:given"));
    QCOMPARE(handler.resolveAttributePrefix(QString(), QStringLiteral("q:x")), QString());
    QVERIFY(handler.endPrefixMapping(QStringLiteral("p")));
    QCOMPARE(handler.resolveAttributePrefix(QString(), QStringLiteral("p:x")), QStringLiteral("urn:outer"));
    QVERIFY(handler.endPrefixMapping(QStringLiteral("p")));
    QVERIFY(!handler.endPrefixMapping(QStringLiteral("p")));
}

// Two sheets are requested but only a.css is registered. The refused one must not add to the
// count, which could then never return to zero.
void TestXMLTokenizer::stylesheetInstructionBalance()
{
    RecordingXMLEnvironment environment;
    orvel::CachedCSSStyleSheet* sheet = environment.addSheet(QStringLiteral("a.css"));
    XMLDocumentHolder document;
    XMLTokenizer tokenizer(document.get(), nullptr);
    feed(tokenizer, QStringLiteral("<?xml-stylesheet href='a.css'?><?xml-stylesheet href='none.css'?><r/>"), 0);
    QCOMPARE(environment.requests,
        QStringList({QStringLiteral("sheet a.css text/css"), QStringLiteral("sheet none.css text/css")}));
    QCOMPARE(document->pendingSheetCount(), 1);
    // The text has no doctype or XML declaration, so the first child is the first instruction,
    // which the unchecked cast relies on.
    auto* instruction = static_cast<DOM::ProcessingInstructionImpl*>(document->firstChild());
    QVERIFY(!instruction->sheet());
    RecordingXMLEnvironment::deliver(sheet, "r { color: red }");
    QCOMPARE(document->pendingSheetCount(), 0);
    QVERIFY(instruction->sheet());
    QVERIFY(!instruction->isLoading());
}

// Both files are delivered before the parse starts, so there is nothing to wait for: a loaded
// script runs when the parser reaches it and keeps its place among the inline ones.
void TestXMLTokenizer::loadedScriptRunsAtOnce()
{
    RecordingXMLEnvironment environment;
    RecordingXMLEnvironment::deliver(environment.addScript(QStringLiteral("a.js")), "first");
    RecordingXMLEnvironment::deliver(environment.addScript(QStringLiteral("b.js")), "second");
    XMLTestView view;
    const QString text = QStringLiteral("<r xmlns='http://www.w3.org/1999/xhtml'><script src='a.js'/><p/>"
                                        "<script>inline</script><script src='b.js'/><q/></r>");
    for (int chunk : {0, 1}) {
        environment.scripts.clear();
        XMLDocumentHolder document(&view);
        XMLTokenizer tokenizer(document.get(), &view);
        feed(tokenizer, text, chunk);
        QVERIFY(!tokenizer.hasPendingScripts());
        QCOMPARE(tokenizer.handler().errorLine(), -1);
        QCOMPARE(environment.scripts,
            QStringList({QStringLiteral("first"), QStringLiteral("inline"), QStringLiteral("second")}));
        QVERIFY(describeXML(document.get()).endsWith(QLatin1String("script[src=b.js],q))")));
    }
}

// A node is attached during the parse only while no sheet is pending. r and a come before the
// instruction, b comes after it and has to wait, and c is attached again because the sheet has
// arrived by then.
void TestXMLTokenizer::nodesWaitForPendingSheetsToAttach()
{
    RecordingXMLEnvironment environment;
    orvel::CachedCSSStyleSheet* sheet = environment.addSheet(QStringLiteral("a.css"));
    XMLTestView view;
    XMLDocumentHolder document(&view);
    XMLTokenizer tokenizer(document.get(), &view);
    tokenizer.begin();
    tokenizer.write(TokenizerInputString(QStringLiteral("<r><a/>")), true);
    DOM::NodeImpl* r = document->firstChild();
    QVERIFY(r->attached());
    QVERIFY(r->firstChild()->attached());
    tokenizer.write(TokenizerInputString(QStringLiteral("<?xml-stylesheet href='a.css'?><b/>")), true);
    QCOMPARE(document->pendingSheetCount(), 1);
    QVERIFY(!r->lastChild()->attached());
    RecordingXMLEnvironment::deliver(sheet, "b {}");
    QCOMPARE(document->pendingSheetCount(), 0);
    tokenizer.write(TokenizerInputString(QStringLiteral("<c/></r>")), true);
    QVERIFY(r->lastChild()->attached());
    tokenizer.finish();
}

void TestXMLTokenizer::internalEntitiesGoToTheDocumentType()
{
    XMLDocumentHolder document;
    XMLTokenizer tokenizer(document.get(), nullptr);
    feed(tokenizer, QStringLiteral("<!DOCTYPE r PUBLIC '-//P//EN' 'r.dtd' [<!ENTITY e 'v'>]><r/>"), 1);
    DOM::DocumentTypeImpl* doctype = document->doctype();
    QVERIFY(doctype);
    QCOMPARE(doctype->publicId().string(), QStringLiteral("-//P//EN"));
    QCOMPARE(doctype->systemId().string(), QStringLiteral("r.dtd"));
    QCOMPARE(doctype->entities()->length(), 1u);
    // The entity's replacement text is held by a child node, so v is read from that child and not
    // from the entity.
    DOM::NodeImpl* entity = doctype->entities()->item(0);
    QCOMPARE(entity->nodeName().string(), QStringLiteral("e"));
    QCOMPARE(entity->firstChild()->nodeValue().string(), QStringLiteral("v"));
}

// Here the document creates the tokenizer itself in open(). Text and the end of input go in
// through the document, and the signal checked is the document's own.
void TestXMLTokenizer::documentMakesTheXMLTokenizer()
{
    XMLDocumentHolder document;
    QSignalSpy finished(document.get(), &DOM::DocumentImpl::finishedParsing);
    document->open();
    QVERIFY(qobject_cast<XMLTokenizer*>(document->tokenizer()));
    document->write(QStringLiteral("<a>text</a>"));
    document->finishParsing();
    QCOMPARE(finished.count(), 1);
    QCOMPARE(describeXML(document.get()), QStringLiteral("(a(\"text\"))"));
}

// The script runs from the delivery, while p is still held back. Its output goes behind that held
// text, so p comes before w, and the end tag written later still finds r open.
void TestXMLTokenizer::externalScriptOutputKeepsBufferedText()
{
    RecordingXMLEnvironment environment;
    orvel::CachedScript* script = environment.addScript(QStringLiteral("s.js"));
    XMLTestView view;
    XMLDocumentHolder document(&view);
    XMLTokenizer tokenizer(document.get(), &view);
    environment.onScript
        = [&](const QString&) { tokenizer.write(TokenizerInputString(QStringLiteral("<w/>")), false); };
    tokenizer.begin();
    tokenizer.write(
        TokenizerInputString(QStringLiteral("<r><script xmlns='http://www.w3.org/1999/xhtml' src='s.js'/><p/>")), true);
    RecordingXMLEnvironment::deliver(script, "write");
    tokenizer.write(TokenizerInputString(QStringLiteral("</r>")), true);
    tokenizer.finish();
    QCOMPARE(tokenizer.handler().errorLog(), QString());
    QCOMPARE(describeXML(document.get()),
        QStringLiteral("(r(script[{http://www.w3.org/2000/xmlns/}xmlns=http://www.w3.org/1999/xhtml,src=s.js],p,w))"));
}

void TestXMLTokenizer::hostileLimits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message"); // empty: the document is kept

    // 512 nested elements are the deepest accepted; wrapping them in r makes 513 levels and is
    // refused.
    const QString deep = QStringLiteral("<a>").repeated(512) + QStringLiteral("x") + QStringLiteral("</a>").repeated(512);
    QTest::newRow("at the depth limit") << deep << QString();
    QTest::newRow("past the depth limit") << QStringLiteral("<r>") + deep + QStringLiteral("</r>")
                                          << "elements nested deeper than 512 levels";
    // The entity holds 1000 characters. 100 references expand to 100,000 and are accepted; 10,000
    // references would give 10 million and are refused. The rows show that a bound lies between
    // the two, not where it is.
    const QString entity = QStringLiteral("<!DOCTYPE r [<!ENTITY e \"") + QString(1000, QLatin1Char('x'))
        + QStringLiteral("\">]><r>");
    QTest::newRow("ordinary entity use") << entity + QStringLiteral("&e;").repeated(100) + QStringLiteral("</r>")
                                         << QString();
    QTest::newRow("entity expanding past its bound")
        << entity + QStringLiteral("&e;").repeated(10000) + QStringLiteral("</r>")
        << "entity references expand beyond the allowed size";
    // 10,000 characters used 1000 times also come to 10 million, this time inside an attribute
    // value instead of element text.
    QTest::newRow("references in attributes count too")
        << QStringLiteral("<!DOCTYPE r [<!ENTITY e \"") + QString(10000, QLatin1Char('y')) + QStringLiteral("\">]><r a=\"")
            + QStringLiteral("&e;").repeated(1000) + QStringLiteral("\"/>")
        << "entity references expand beyond the allowed size";
}

void TestXMLTokenizer::hostileLimits()
{
    QFETCH(QString, text);
    QFETCH(QString, message);
    const QString tree = parse(text, 0);
    if (message.isEmpty()) {
        // The tree can run to many thousands of characters, so a failure prints just its
        // beginning.
        QVERIFY2(!tree.contains(QLatin1String("XML parsing error")), qPrintable(tree.left(200)));
    } else {
        QVERIFY2(tree.contains(QLatin1String("XML parsing error")), qPrintable(tree.left(200)));
        QVERIFY2(tree.contains(message), qPrintable(tree.left(400)));
    }
}

// QTEST_MAIN supplies main(), so this file is a test program of its own. The moc output is
// included after it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TestXMLTokenizer)
#include "tst_xml_tokenizer.moc"
