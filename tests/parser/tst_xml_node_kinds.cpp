/*
 * Checks the XML nodes that are neither elements nor text: entities, entity references, notations
 * and processing instructions. They are built directly on an empty document, and their markup,
 * types, clones and pseudo-attributes are compared. For xml-stylesheet instructions a recording
 * environment takes the loader's place, so that a test can register sheets, deliver or fail them,
 * and watch the document's count of pending sheets. That count has to rise once for an accepted
 * request and fall once, however the request ends.
 */
#include "xml_test_support.h"

#include "css/css_rule_impl.h"
#include "css/css_style_sheet_impl.h"
#include "loader/cached_css_style_sheet.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"
#include "parser/xml_handler.h"

#include <QtTest>

using DOM::DOMString;

namespace {

// The cast is unchecked and the sheet is dereferenced at once, so callers pass a CSS sheet and
// test it for null first.
unsigned ruleCount(DOM::StyleSheetImpl* sheet)
{
    DOM::CSSRuleListImpl* rules = static_cast<DOM::CSSStyleSheetImpl*>(sheet)->cssRules();
    // The list is held while it is read; the count is copied out before deref() gives the list up.
    rules->ref();
    const unsigned count = rules->length();
    rules->deref();
    return count;
}

} // namespace

// Qt Test pairs a slot with the _data slot of the same name and runs it once per row. The class
// has no fields: a test builds its document and environment as locals, so nothing carries over
// between rows.
class TestXMLNodeKinds : public QObject {
    Q_OBJECT
private slots:
    void entityMarkup_data();
    void entityMarkup();
    void markupAndClones();
    void stylesheetPseudoAttributes_data();
    void stylesheetPseudoAttributes();
    void pendingSheetReleasedOnce();
    void instructionsFromHandler();
};

// An empty name selects the constructor that takes the ids; any other name selects the one that
// takes just a name. Neither takes both, so entityMarkup() checks the first two rows in two parts.
void TestXMLNodeKinds::entityMarkup_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("publicId");
    QTest::addColumn<QString>("systemId");
    QTest::addColumn<QString>("notation");
    QTest::addColumn<QString>("markup");
    QTest::newRow("system and notation") << "e"
                                         << ""
                                         << "s.dat"
                                         << "gif"
                                         << "<!ENTITY e SYSTEM \"s.dat\" NDATA gif>";
    QTest::newRow("public takes both ids") << "e"
                                           << "-//P//EN"
                                           << "s.dat"
                                           << "gif"
                                           << "<!ENTITY e PUBLIC \"-//P//EN\" \"s.dat\" NDATA gif>";
    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << ""
                             << "<!ENTITY>";
    QTest::newRow("name only") << "e"
                               << ""
                               << ""
                               << ""
                               << "<!ENTITY e>";
}

void TestXMLNodeKinds::entityMarkup()
{
    QFETCH(QString, name);
    QFETCH(QString, publicId);
    QFETCH(QString, systemId);
    QFETCH(QString, notation);
    QFETCH(QString, markup);
    XMLDocumentHolder document;
    // Only the "nothing" row has an empty name. Its ids and notation are empty too, so the markup
    // shrinks to the bare declaration keyword.
    DOM::EntityImpl* entity = name.isEmpty()
        ? new DOM::EntityImpl(document.get(), DOMString(publicId), DOMString(systemId), DOMString(notation))
        : nullptr;
    if (!entity) {
        // Names come only through the name constructor; the ids through the other one.
        DOM::EntityImpl named(document.get(), DOMString(name));
        if (publicId.isEmpty() && systemId.isEmpty() && notation.isEmpty()) {
            QCOMPARE(named.toMarkup().string(), markup);
            return;
        }
        DOM::EntityImpl ids(document.get(), DOMString(publicId), DOMString(systemId), DOMString(notation));
        // The node built from ids has no name, so the name is cut from the expected text: ENTITY e
        // SYSTEM "s.dat" becomes ENTITY SYSTEM "s.dat". QFETCH made markup a local copy, so
        // replace() does not change the table.
        QCOMPARE(ids.toMarkup().string(), markup.replace(QLatin1String("<!ENTITY e"), QLatin1String("<!ENTITY")));
        QCOMPARE(named.nodeName().string(), name);
        // In the DOM's numbering 6 is ENTITY_NODE; the 5 and 12 used below are
        // ENTITY_REFERENCE_NODE and NOTATION_NODE.
        QCOMPARE(named.nodeType(), quint16(6));
        return;
    }
    QCOMPARE(entity->toMarkup().string(), markup);
    delete entity;
}

void TestXMLNodeKinds::markupAndClones()
{
    XMLDocumentHolder document;
    DOM::EntityReferenceImpl reference(document.get(), DOMString("amp"));
    QCOMPARE(reference.toMarkup().string(), QStringLiteral("&amp;"));
    QCOMPARE(reference.nodeType(), quint16(5));

    DOM::ProcessingInstructionImpl empty(document.get(), DOMString("t"), DOMString(""));
    QCOMPARE(empty.toMarkup().string(), QStringLiteral("<?t >"));

    DOM::EntityImpl entity(document.get(), DOMString("e"));
    QVERIFY(!entity.cloneNode(true));
    DOM::NotationImpl notation(document.get(), DOMString("n"), DOMString("p"), DOMString("s"));
    QVERIFY(!notation.cloneNode(true));
    QCOMPARE(notation.nodeType(), quint16(12));
    QCOMPARE(notation.systemId().string(), QStringLiteral("s"));

    DOM::ProcessingInstructionImpl instruction(
        document.get(), DOMString("xml-stylesheet"), DOMString("href='#s' title='T'"));
    // Run before cloning, so that the original has a local reference. Without it the null check on
    // the copy's localHref() would prove nothing.
    instruction.checkStyleSheet();
    QCOMPARE(instruction.localHref().string(), QStringLiteral("s"));
    DOM::NodeImpl* clone = instruction.cloneNode(false);
    auto* copy = static_cast<DOM::ProcessingInstructionImpl*>(clone);
    QCOMPARE(copy->target().string(), QStringLiteral("xml-stylesheet"));
    QCOMPARE(copy->data().string(), QStringLiteral("href='#s' title='T'"));
    QVERIFY(copy->localHref().isNull());
    QVERIFY(copy->title().isNull());
    // The limit is the length of the data: nine characters for href='#s', one space and nine for
    // title='T' make 19.
    QCOMPARE(copy->maxCharacterOffset(), long(19));
    int code = 0;
    copy->setNodeValue(DOMString("new"), code);
    QCOMPARE(code, 0);
    QCOMPARE(copy->nodeValue().string(), QStringLiteral("new"));
    clone->deref();

    // An entity reference copies its children only when deep.
    auto* withChild = new DOM::EntityReferenceImpl(document.get(), DOMString("e"));
    withChild->ref();
    // Its children are read-only to the DOM; the parser adds them.
    QVERIFY(withChild->addChild(new DOM::EntityReferenceImpl(document.get(), DOMString("inner"))));
    DOM::NodeImpl* shallow = withChild->cloneNode(false);
    DOM::NodeImpl* deep = withChild->cloneNode(true);
    QVERIFY(!shallow->firstChild());
    QVERIFY(deep->firstChild());
    QCOMPARE(deep->firstChild()->nodeName().string(), QStringLiteral("inner"));
    shallow->deref();
    deep->deref();
    withChild->deref();
}

// The request column is the whole request log, so an empty string means that nothing was asked
// for. Where the properties column is empty, title, media and alternate are not compared.
void TestXMLNodeKinds::stylesheetPseudoAttributes_data()
{
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("request");
    QTest::addColumn<QString>("localHref");
    QTest::addColumn<QString>("properties");
    QTest::newRow("double quotes") << "xml-stylesheet"
                                   << "href=\"a.css\" type=\"text/css\""
                                   << "sheet a.css text/css"
                                   << ""
                                   << "title= media= alternate=0";
    QTest::newRow("single quotes, title, media, alternate") << "xml-stylesheet"
                                                            << "href='a.css' title='T' media='print' alternate='yes'"
                                                            << "sheet a.css text/css"
                                                            << ""
                                                            << "title=T media=print alternate=1";
    // The value is compared exactly, so upper-case YES does not count.
    QTest::newRow("alternate must be yes") << "xml-stylesheet"
                                           << "href='a.css' alternate='YES'"
                                           << "sheet a.css text/css"
                                           << ""
                                           << "title= media= alternate=0";
    QTest::newRow("unquoted value") << "xml-stylesheet"
                                    << "href=a.css"
                                    << ""
                                    << ""
                                    << "";
    // The type stops the request, but the other pseudo-attributes are still read.
    QTest::newRow("xslt type") << "xml-stylesheet"
                               << "href='a.xsl' type='text/xsl'"
                               << ""
                               << ""
                               << "title= media= alternate=0";
    // Nothing follows the #, so there is neither a sheet to load nor a local name.
    QTest::newRow("hash alone") << "xml-stylesheet"
                                << "href='#'"
                                << ""
                                << ""
                                << "title= media= alternate=0";
    // A reference into the same document loads nothing; its name is kept without the #.
    QTest::newRow("local reference") << "xml-stylesheet"
                                     << "href='#s'"
                                     << ""
                                     << "s"
                                     << "title= media= alternate=0";
    QTest::newRow("other target") << "XML-stylesheet"
                                  << "href='a.css'"
                                  << ""
                                  << ""
                                  << "";
    // The entity in the title is resolved before the value is stored, so the title holds a plain
    // ampersand.
    QTest::newRow("entity in value") << "xml-stylesheet"
                                     << "href='a.css' title='a&amp;b'"
                                     << "sheet a.css text/css"
                                     << ""
                                     << "title=a&b media= alternate=0";
}

void TestXMLNodeKinds::stylesheetPseudoAttributes()
{
    QFETCH(QString, target);
    QFETCH(QString, data);
    QFETCH(QString, request);
    QFETCH(QString, localHref);
    QFETCH(QString, properties);
    // Declared first and so destroyed last, after the document and the instruction. No sheet is
    // registered in it, so a request is recorded and then refused.
    RecordingXMLEnvironment environment;
    XMLDocumentHolder document;
    DOM::ProcessingInstructionImpl instruction(document.get(), DOMString(target), DOMString(data));
    instruction.checkStyleSheet();
    QCOMPARE(environment.requests.join(QLatin1Char('|')), request);
    QCOMPARE(instruction.localHref().string(), localHref);
    if (!properties.isEmpty()) {
        QCOMPARE(QStringLiteral("title=%1 media=%2 alternate=%3")
                     .arg(instruction.title().string(), instruction.media().string())
                     .arg(int(instruction.isAlternate())),
            properties);
    }
    // A refused request counts nothing.
    QCOMPARE(document->pendingSheetCount(), 0);
    QVERIFY(!instruction.isLoading());
}

// Follows the count through the ways a request can end. Four instructions bring it to 4;
// destroying one gives 3, a delivery 2, a failure 1 and a sheet of the wrong type 0.
void TestXMLNodeKinds::pendingSheetReleasedOnce()
{
    RecordingXMLEnvironment environment;
    orvel::CachedCSSStyleSheet* loaded = environment.addSheet(QStringLiteral("ok.css"));
    orvel::CachedCSSStyleSheet* failing = environment.addSheet(QStringLiteral("fail.css"));
    orvel::CachedCSSStyleSheet* wrongType = environment.addSheet(QStringLiteral("type.css"));
    orvel::CachedCSSStyleSheet* orphaned = environment.addSheet(QStringLiteral("gone.css"));
    XMLDocumentHolder document;
    const DOMString target("xml-stylesheet");

    DOM::ProcessingInstructionImpl ok(document.get(), target, DOMString("href='ok.css' title='T' media='print'"));
    ok.checkStyleSheet();
    // Checked again: the earlier request is given back before the new one counts.
    ok.checkStyleSheet();
    QCOMPARE(document->pendingSheetCount(), 1);
    DOM::ProcessingInstructionImpl fails(document.get(), target, DOMString("href='fail.css'"));
    fails.checkStyleSheet();
    DOM::ProcessingInstructionImpl typed(document.get(), target, DOMString("href='type.css'"));
    typed.checkStyleSheet();
    auto* gone = new DOM::ProcessingInstructionImpl(document.get(), target, DOMString("href='gone.css'"));
    gone->checkStyleSheet();
    QCOMPARE(document->pendingSheetCount(), 4);

    // Destroyed while loading: its count goes back, and the later arrival does not reach it.
    delete gone;
    QCOMPARE(document->pendingSheetCount(), 3);
    RecordingXMLEnvironment::deliver(orphaned, "a {}");
    QCOMPARE(document->pendingSheetCount(), 3);

    // Sampled after the orphaned delivery, so the last comparison covers the three endings below:
    // together they may update the style selector just once.
    const int updates = environment.styleSelectorUpdates;
    RecordingXMLEnvironment::deliver(loaded, "r { color: red } s { color: blue }");
    QCOMPARE(document->pendingSheetCount(), 2);
    QVERIFY(ok.sheet());
    QCOMPARE(ruleCount(ok.sheet()), 2u);
    QCOMPARE(ok.sheet()->title().string(), QStringLiteral("T"));
    QVERIFY(!ok.isLoading());

    // A failed load leaves the instruction without a sheet but must still give its count back, or
    // the document would go on counting it as pending.
    failing->loadFailed(404, "not found");
    QCOMPARE(document->pendingSheetCount(), 1);
    QVERIFY(!fails.sheet());

    // A sheet of the wrong type is installed empty.
    wrongType->setMimetype(QStringLiteral("text/plain"));
    RecordingXMLEnvironment::deliver(wrongType, "r { color: red }");
    QCOMPARE(document->pendingSheetCount(), 0);
    QVERIFY(typed.sheet());
    QCOMPARE(ruleCount(typed.sheet()), 0u);
    QCOMPARE(environment.styleSelectorUpdates, updates + 1);
}

// An instruction with the target xml, as in an XML declaration, is accepted but makes no node. The
// match is case-sensitive, so XML makes an ordinary instruction node.
void TestXMLNodeKinds::instructionsFromHandler()
{
    XMLDocumentHolder document;
    orvel::XMLHandler handler(document.get(), nullptr);
    QVERIFY(handler.processingInstruction(QStringLiteral("xml"), QStringLiteral("version='1.0'")));
    QVERIFY(!document->firstChild());
    QVERIFY(handler.processingInstruction(QStringLiteral("XML"), QStringLiteral("x")));
    QVERIFY(document->firstChild());
    QCOMPARE(document->firstChild()->nodeName().string(), QStringLiteral("XML"));
}

QTEST_MAIN(TestXMLNodeKinds)
#include "tst_xml_node_kinds.moc"
