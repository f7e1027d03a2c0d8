/*
 * Checks that scripts can turn markup into a document and nodes back into markup, and what they
 * get when the arguments or the depth of nesting do not suit. A table of script snippets feeds one
 * slot, which loads a small page for each row, evaluates the row's code there and compares the
 * resulting text. Two further tests step outside script: one inspects a parsed document through
 * its C++ interface, the other keeps using a parser after the document it was made with has been
 * released.
 */
#include "bound_page.h"

#include "bindings/dom_node.h"
#include "bindings/xml_serialization.h"
#include "core/document_impl.h"
#include "core/dom_implementation_impl.h"

#include <QTest>

// XMLSerializer and DOMParser as page scripts see them: which types parse, what serialises, the checks of
// their methods and the constructor objects the window hands out.
class XMLSerializationTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test pairs this slot with scripts() by the _data suffix and runs scripts() once per row,
    // so the two names must change together.
    void scripts_data();
    void scripts();
    void parsedDocumentHasNoViewAndNoAddress();
    void parserOutlivesItsDocument();
};

void XMLSerializationTest::scripts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // Rows join this prefix to their own code, so p is already a parser there; rows that need both
    // objects join both prefixes.
    const QString parse = QStringLiteral("var p = new DOMParser(); ");
    // The three XML types, exactly and with spaces around; nothing else parses.
    QTest::newRow("text/xml") << parse + "p.parseFromString('<a><b>x</b></a>', 'text/xml').documentElement.nodeName"
                              << "a";
    // The doubled backslash leaves a backslash and t for the script, which reads them as a tab:
    // the row covers a tab after the type as well as spaces before it.
    QTest::newRow("spaces around the type")
        << parse + "p.parseFromString('<a/>', '  text/xml\\t').documentElement.nodeName"
        << "a";
    QTest::newRow("application/xml") << parse + "p.parseFromString('<r/>', 'application/xml').documentElement.nodeName"
                                     << "r";
    QTest::newRow("application/xhtml+xml") << parse
            + "p.parseFromString('<html xmlns=\"http://www.w3.org/1999/xhtml\"/>', "
              "'application/xhtml+xml').documentElement.nodeName"
                                           << "html";
    // Types are compared case-sensitively. A refused type yields undefined rather than an
    // exception; a parsed document would make typeof answer object here.
    QTest::newRow("capitals") << parse + "typeof p.parseFromString('<a/>', 'TEXT/XML')"
                              << "undefined";
    QTest::newRow("text/html") << parse + "typeof p.parseFromString('<p>x</p>', 'text/html')"
                               << "undefined";
    QTest::newRow("image/svg+xml") << parse + "typeof p.parseFromString('<svg/>', 'image/svg+xml')"
                                   << "undefined";
    // The argument count must be exactly two: one argument here and three in the next row both
    // give undefined.
    QTest::newRow("one argument") << parse + "typeof p.parseFromString('<a/>')"
                                  << "undefined";
    QTest::newRow("three arguments") << parse + "typeof p.parseFromString('<a/>', 'text/xml', 1)"
                                     << "undefined";
    QTest::newRow("each parse a new document")
        << parse + "p.parseFromString('<a/>', 'text/xml') === p.parseFromString('<a/>', 'text/xml')"
        << "false";

    // Serialisation: an element with its subtree, a document as its children, and what is no node.
    const QString serialize = QStringLiteral("var s = new XMLSerializer(); ");
    QTest::newRow("element") << serialize + "s.serializeToString(document.getElementById('p'))"
                             << "<p id=\"p\">one<b>two</b></p>";
    // The round trip need not give back the same characters: the empty element c comes out with a
    // space before its closing slash. No XML declaration is put in front of the document.
    QTest::newRow("parsed and back") << parse + serialize
            + "s.serializeToString(p.parseFromString('<a x=\"1\"><b>t</b><c/></a>', 'text/xml'))"
                                     << "<a x=\"1\"><b>t</b><c /></a>";
    QTest::newRow("a node of a parsed document") << parse + serialize
            + "s.serializeToString(p.parseFromString('<a><b>t</b></a>', 'text/xml').documentElement.firstChild)"
                                                 << "<b>t</b>";
    QTest::newRow("two arguments") << serialize + "typeof s.serializeToString(document.body, 1)"
                                   << "undefined";
    QTest::newRow("no argument") << serialize + "typeof s.serializeToString()"
                                 << "undefined";
    QTest::newRow("not a node") << serialize + "typeof s.serializeToString({})"
                                << "undefined";
    QTest::newRow("a number") << serialize + "typeof s.serializeToString(4)"
                              << "undefined";
    // Unlike a plain object or a number, which give undefined, null throws a TypeError. The
    // script's value is that of the last expression run, so 'no' would show up if nothing were
    // thrown.
    QTest::newRow("null cannot become an object") << serialize
            + "try { s.serializeToString(null); 'no' } "
              "catch (e) { e instanceof TypeError }"
                                                  << "true";

    // The methods check their this-object and name both classes.
    QTest::newRow("serializer method on a plain object")
        << serialize + "try { s.serializeToString.call({}, document) } catch (e) { e.name + ': ' + e.message }"
        << "TypeError: Attempt at calling a function that expects a XMLSerializer on a Object";
    QTest::newRow("parser method on a serializer")
        << parse
            + "try { p.parseFromString.call(new XMLSerializer(), '<a/>', 'text/xml') } "
              "catch (e) { e.message }"
        << "Attempt at calling a function that expects a DOMParser on a XMLSerializer";
    // The reported lengths, 2 and 1, are the same argument counts that the methods insist on when
    // called.
    QTest::newRow("method length") << parse
            + "p.parseFromString.length + ' ' + new XMLSerializer().serializeToString.length"
                                   << "2 1";

    // The constructor objects: new on every read, without a prototype property, objects that are always true.
    QTest::newRow("constructor new per read") << "(XMLSerializer === XMLSerializer) + ' ' + (DOMParser === DOMParser)"
                                              << "false false";
    QTest::newRow("no prototype property") << "('prototype' in XMLSerializer) + ' ' + ('prototype' in DOMParser)"
                                           << "false false";
    // Although two reads of DOMParser give two different constructors, the objects they make share
    // one prototype.
    QTest::newRow("one prototype per page")
        << "Object.getPrototypeOf(new DOMParser()) === Object.getPrototypeOf(new DOMParser())"
        << "true";
    QTest::newRow("class texts") << "String(new XMLSerializer()) + String(new DOMParser())"
                                 << "[object XMLSerializer][object DOMParser]";

    // A tree nested deeper than markup can be written for is reported, not written (nor crashed on); one
    // at the limit is written whole.
    const QString nest = "function nest(levels) { var top = document.createElement('div'), at = top;"
                         " for (var i = 0; i < levels; ++i) at = at.appendChild(document.createElement('i'));"
                         " at.appendChild(document.createTextNode('x')); return top; }";
    // The tree is built with DOM calls rather than parsed, so the serializer alone has to cope
    // with the 20000 levels.
    QTest::newRow("too deep to write") << nest
            + "try { new XMLSerializer().serializeToString(nest(20000)); 'written' }"
              " catch (e) { [e instanceof Error, e.name, e.message].join() }"
                                       << "true,Error,Exception serializing document";
    // The length is exact: 5 for the opening div, 2047 x 3 = 6141 for the opening i tags, 1 for
    // the text, 2047 x 4 = 8188 for the closing i tags and 6 for the closing div, 14341 in all.
    // The first pair of i tags therefore starts at index 5, and the last ten characters are one
    // closing i and the closing div.
    QTest::newRow("as deep as can be written") << nest
            + "var m = new XMLSerializer().serializeToString(nest(2047));"
              " [m.length, m.indexOf('<i><i>'), m.slice(-10)].join()"
                                               << "14341,5,</i></div>";
}

void XMLSerializationTest::scripts()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // A new page per row keeps variables such as p and s, and changes to the tree, from leaking
    // into the next row. The single quotes around the id come back as double quotes when the
    // element is serialised.
    BoundPage page(QStringLiteral("<html><body><p id='p'>one<b>two</b></p></body></html>"));
    QCOMPARE(page.evaluate(code), expected);
}

void XMLSerializationTest::parsedDocumentHasNoViewAndNoAddress()
{
    BoundPage page(QStringLiteral("<html><body></body></html>"));
    QCOMPARE(page.evaluate(QStringLiteral("var parsed = new DOMParser().parseFromString('<a><b/></a>', 'text/xml');"
                                          "parsed.nodeName")),
        QStringLiteral("#document"));
    Sarv::EntryScope scope;
    // A var at the top level of a script becomes a property of the global object, which is how the
    // test gets hold of the parsed document.
    const Sarv::JSValue value = page.interpreter()->globalObject()->get(page.exec(), Sarv::Identifier("parsed"));
    DOM::NodeImpl* node = Sarv::toNode(value);
    // The null test comes first, and a failed QVERIFY leaves the function, so the cast below is
    // reached only with a document node.
    QVERIFY(node && node->isDocumentNode());
    DOM::DocumentImpl* parsed = static_cast<DOM::DocumentImpl*>(node);
    QVERIFY(parsed != page.document());
    QVERIFY(!parsed->view());
    QVERIFY(!parsed->isHTMLDocument());
    QVERIFY(parsed->url().isEmpty());
}

// The owner document only lends its DOM implementation: a parser whose document is gone parses all the same.
void XMLSerializationTest::parserOutlivesItsDocument()
{
    BoundPage page(QStringLiteral("<html><body></body></html>"));
    int code = 0;
    DOM::DocumentImpl* owner = page.document()->implementation()->createDocument(
        DOM::DOMString(""), DOM::DOMString(""), nullptr, nullptr, code);
    QVERIFY(owner);
    // The test's own reference keeps the new document alive until the parser has been made with
    // it; deref() below gives it up.
    owner->ref();
    {
        Sarv::EntryScope scope;
        auto* parser = new Sarv::DOMParser(page.exec(), owner);
        // Stored as a global so that the script after this block can reach the parser by name.
        page.setGlobal("kept", Sarv::JSValue(parser));
        owner->deref();
        // The parser does not keep its document alive: once the test's reference is gone, the
        // owner reads as null instead of pointing to a destroyed document.
        QVERIFY(!parser->ownerDocument());
    }
    QCOMPARE(page.evaluate(
                 QStringLiteral("kept.parseFromString('<z><y/></z>', 'text/xml').documentElement.firstChild.nodeName")),
        QStringLiteral("y"));
}

// Generates main(), which runs the private slots. The moc output is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(XMLSerializationTest)
#include "tst_xml_serialization.moc"
