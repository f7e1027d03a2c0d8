/*
 * Loads small pages and checks from inside their scripts how document and element wrappers behave,
 * with C++ checks on focus, signals and server requests beside them. Most tests are tables: a data
 * slot lists script and expected text, and the test slot builds a fresh page per row and compares
 * the result. Script globals persist between evaluate() calls on one page, so many tests first
 * declare variables and use them in later calls. Tests of geometry and focus use a page that is
 * shown and laid out, and load tests use a local HTTP server that counts its requests. The last
 * test runs two pages at once to keep their wrappers apart.
 */
#include "binding_test_support.h"
#include "bound_page.h"

#include "bindings/client_rect.h"
#include "bindings/dom_node.h"
#include "core/dom_implementation_impl.h"
#include "core/page_origin.h"
#include "dom-api/dom_node.h"
#include "html/html_document_impl.h"
#include "rendering/render_object.h"
#include "tests/common/http_fixture.h"
#include "view/orvel_view.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The expected numbers depend on this exact markup. The paragraph has three child nodes, the text
// "one", the b element and the text "three", but one element child. There is no white space
// between the tags, and no doctype, so document.doctype is null.
const char s_page[] = "<html><head><title>T</title></head><body>"
                      "<p id='p' class='a b'>one<b id='b'>two</b>three</p>"
                      "<input id='field'><input id='other'>"
                      "<div id='hidden' style='display:none'></div></body></html>";

// Fixed boxes without text, so the numbers need no font.
QString boxPage(bool quirks)
{
    // Leaving the doctype out is what puts the page into quirks mode. The last div, 3000px high,
    // gives the body its height, since the other visible boxes are positioned absolutely and add
    // nothing to it. It also leaves room to scroll in a view 400 pixels high.
    return QLatin1String(quirks ? "" : "<!DOCTYPE html>")
        + QStringLiteral("<html><body style='margin:0'>"
                         "<div id='box' style='position:absolute;left:10px;top:20px;width:100px;height:30px'></div>"
                         "<div id='none' style='display:none'></div>"
                         "<table id='t' style='position:absolute;left:0;top:100px;border-spacing:0'>"
                         "<caption><div style='width:50px;height:10px'></div></caption>"
                         "<tr><td style='padding:0'><div style='width:80px;height:20px'></div></td></tr></table>"
                         "<div style='height:3000px'></div></body></html>");
}

// A page with real geometry. The view gets its size before layout runs, and the 600 pixels set
// here return as the body's width in the expected rectangles, so a change of size must be carried
// into those rows.
struct LaidOutPage : BoundPage {
    explicit LaidOutPage(const QString& html)
        : BoundPage(html)
    {
        part->widget()->resize(600, 400);
        part->widget()->show();
        part->view()->layout();
        document()->updateLayout();
    }
};

// A document of its own to load into, answering to the fixture's origin, wrapped for the page's scripts as
// "target". Its own origin lets it load from the fixture, so what refuses a load is the caller's check.
struct LoadTarget {
    LoadTarget(BoundPage& page, const QUrl& origin)
    {
        int code = 0;
        document = page.document()->implementation()->createDocument(
            DOM::DOMString(""), DOM::DOMString(""), nullptr, nullptr, code);
        // The test keeps a raw pointer, so it takes its own reference here and gives it back in
        // the destructor. Copying is disabled because a copy would give the same reference back
        // twice.
        document->ref();
        // The origin is set before the document is handed to scripts, so that no script can meet
        // it without one.
        document->setOrigin(DOM::PageOrigin::create(origin));
        Sarv::EntryScope scope;
        page.setGlobal("target", Sarv::getDOMNode(page.exec(), document));
    }
    ~LoadTarget() { document->deref(); }
    LoadTarget(const LoadTarget&) = delete;
    LoadTarget& operator=(const LoadTarget&) = delete;
    DOM::DocumentImpl* document = nullptr;
};

// A rule that reads an attribute's text, and two elements sharing an id, the first in tree order a div.
const char s_attributePage[] = "<!DOCTYPE html><html><head><title>T</title>"
                               "<style>p[title=a] { color: rgb(1, 2, 3) }</style></head><body>"
                               "<p id='p' class='a b'>one</p><div id='twin'></div><span id='twin'></span>"
                               "</body></html>";

} // namespace

// The document and element wrappers: their attributes, the DOM codes and type errors of their methods,
// focus, Document.load's origin checks and client rectangles.
class DocumentElementTest : public QObject {
    Q_OBJECT

private slots:
    // Each slot ending in _data fills the table for the slot of the same name without the ending,
    // which then runs once per row. The column names given to addColumn must match the names used
    // with QFETCH.
    void wrapperClassesAndPrototypes_data();
    void wrapperClassesAndPrototypes();
    void readyStateFollowsTheLoad();
    void documentWithoutPart();
    void titleWriteOfTheSameTextCallsNoSetter();
    void titleWriteChangesTheTitleElement_data();
    void titleWriteChangesTheTitleElement();
    void documentMethods_data();
    void documentMethods();
    void elementMethods_data();
    void elementMethods();
    void elementMethodOnAnotherNodeKindChangesNothing();
    void attributeNamesAndTexts_data();
    void attributeNamesAndTexts();
    void focusAndBlurMoveTheDocumentFocus();
    void loadComparesOrigins_data();
    void loadComparesOrigins();
    void clientRectangles_data();
    void clientRectangles();
    void clientRectListAnswersLengthAndIndicesOnly();
    void nodeLinksKeepEachInterpretersWrapper();
};

void DocumentElementTest::wrapperClassesAndPrototypes_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("element and document classes") << "String(p) + ' ' + String(document)"
                                                  << "[object HTMLParagraphElement] [object HTMLDocument]";
    // An HTML document counts as an XMLDocument here as well as a Document, but not as an Element.
    QTest::newRow("instanceof the window's constructors")
        << "[p instanceof Element, document instanceof Document, p instanceof Node, document instanceof Element,"
           " document instanceof XMLDocument].join()"
        << "true,true,true,false,true";
    // Methods are shared through the prototype: the element has no getAttribute of its own. Script
    // that replaces the method on Element.prototype therefore reaches every element that inherits
    // from it.
    QTest::newRow("element methods sit on the Element prototype")
        << "Element.prototype.hasOwnProperty('getAttribute') + ' ' + p.hasOwnProperty('getAttribute')"
        << "true false";
    QTest::newRow("node methods reach through") << "typeof p.appendChild + ' ' + typeof document.appendChild"
                                                << "function function";
    // The paragraph is the body's first element, so previousElementSibling is null. join() writes
    // null as empty text, which explains the two commas in a row in the expected string.
    QTest::newRow("element attributes")
        << "[p.tagName, p.firstElementChild.tagName, p.childElementCount, p.nextElementSibling.getAttribute('id'),"
           " p.previousElementSibling, p.lastElementChild === p.firstElementChild].join()"
        << "P,B,1,field,,true";
    QTest::newRow("a write to a table name stays hidden") << "p.tagName = 'X'; p.tagName"
                                                          << "P";
    // A write through p.style shows up in the style attribute at once, serialised with a semicolon
    // and a space at the end. The comparison is exact, so that trailing space matters.
    QTest::newRow("style is the live inline declaration")
        << "p.style.color = 'red'; [p.style === p.style, p.getAttribute('style')].join()"
        << "true,color: red; ";
    // The second field is empty because the page has no doctype. The style attribute in the markup
    // adds no style sheet, so the count is 0, and async starts out as true.
    QTest::newRow("document attributes")
        << "[document.documentElement.tagName, document.doctype, typeof document.implementation.hasFeature,"
           " document.styleSheets.length, document.defaultView === window, document.async].join()"
        << "HTML,,function,0,true,true";
    QTest::newRow("characterSet of the part") << "typeof document.characterSet"
                                              << "string";
    QTest::newRow("async is writable") << "document.async = false; document.async"
                                       << "false";
    QTest::newRow("preferred set is a string") << "typeof document.preferredStylesheetSet"
                                               << "string";
}

// The rows use p without declaring it, so this test also relies on the window finding an element
// by its id as a global name. The method tests below declare p and b themselves.
void DocumentElementTest::wrapperClassesAndPrototypes()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(QString::fromLatin1(s_page));
    QCOMPARE(page.evaluate(code), expected);
}

void DocumentElementTest::readyStateFollowsTheLoad()
{
    // An image whose answer never ends keeps the part from completing once parsing is over.
    HttpFixture server;
    QVERIFY(server.start());
    // The second chunk is due 600000 ms, ten minutes, after the first. The answer therefore stays
    // open for as long as the test runs, and the image remains a pending load.
    server.route(QStringLiteral("/slow.png"), [](const HttpFixture::Request&) {
        HttpFixture::Response response;
        response.header("Content-Type", "image/png");
        response.chunks = {QByteArray("\x89PNG"), QByteArray("rest")};
        response.chunkDelayMs = 600000;
        return response;
    });
    // Reads the state through the part itself, so the same helper serves the part made by hand
    // here and the one inside a BoundPage.
    auto readyState = [](OrvelPart* part) {
        return part->executeScript(DOM::Node(), QStringLiteral("document.readyState")).toString();
    };
    OrvelPart* part = new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    // The page gets an address on the fixture server, so that the image path "/slow.png" resolves
    // to the route above.
    part->begin(server.url(QStringLiteral("/page.html")));
    part->write(QStringLiteral("<p>one"));
    // Nothing has called end() yet, so the parser is still open and the state has to be "loading".
    QCOMPARE(readyState(part), QStringLiteral("loading"));
    part->write(QStringLiteral("<img src='/slow.png'>"));
    part->end();
    // Parsing may finish after end() returns, so the check turns the event loop until it has. The
    // wait for the image request follows for the same reason: the middle state can be tested only
    // once parsing is over and the image is under way.
    QTRY_VERIFY(!part->xmlDocImpl()->parsing());
    QTRY_COMPARE(server.requestCount(QStringLiteral("/slow.png")), 1);
    QVERIFY(!part->isComplete());
    // The state between the two others: the document is parsed, but the part is not complete
    // because of the open image.
    QCOMPARE(readyState(part), QStringLiteral("loaded"));
    // The part was made without a parent and belongs to this test. Deleting it here also ends the
    // wait for the image before the second page is built.
    delete part;

    BoundPage done(QStringLiteral("<p>done</p>"));
    QTRY_VERIFY(done.part->isComplete());
    // With nothing left to load the part completes, and the same property reads "complete".
    QCOMPARE(readyState(done.part), QStringLiteral("complete"));
}

void DocumentElementTest::documentWithoutPart()
{
    // A document made by createDocument() is shown in no part. The attributes that take their
    // answer from the part are then undefined rather than null or empty text, and the class name
    // is the plain Document, not HTMLDocument.
    BoundPage page(QString::fromLatin1(s_page));
    QCOMPARE(page.evaluate(QStringLiteral("var d = document.implementation.createDocument('', '', null);"
                                          " [typeof d.readyState, typeof d.characterSet, String(d)].join()")),
        QStringLiteral("undefined,undefined,[object Document]"));
}

void DocumentElementTest::titleWriteOfTheSameTextCallsNoSetter()
{
    BoundPage page(QStringLiteral("<p>no title</p>"));
    // The spy is attached after the page has been built, so captions sent during loading are not
    // counted and the counts below come from the script's writes alone.
    QSignalSpy captions(page.part, &Vessa::ReadOnlyPart::setWindowCaption);
    // The title is null; the empty string is its current text, so nothing is set.
    QCOMPARE(page.evaluate(QStringLiteral("document.title = ''; document.title")), QString());
    // Writing '' to a missing title is no change, because a null title and the empty string
    // compare as the same text. No caption signal may follow.
    QCOMPARE(captions.count(), 0);
    QCOMPARE(page.evaluate(QStringLiteral("document.title = 'New'; document.title = 'New'; document.title")),
        QStringLiteral("New"));
    // The script wrote 'New' twice but one signal arrived: the first write changes the title, the
    // second finds the same text and stops.
    QCOMPARE(captions.count(), 1);
    QCOMPARE(captions.first().first().toString(), QStringLiteral("New"));
}

void DocumentElementTest::titleWriteChangesTheTitleElement_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // What the page shows afterwards: the title elements' texts, then the document's title.
    const QString report = QStringLiteral("; var t = document.getElementsByTagName('title'), texts = [];"
                                          " for (var i = 0; i < t.length; ++i) texts.push(t[i].parentNode.tagName"
                                          " + ':' + t[i].childNodes.length + ':' + t[i].text);"
                                          " texts.join(' ') + ' / ' + document.title");
    // The report script is appended to the row's code, and + binds tighter than <<, so both form
    // one column. Each title element is written as parent tag, number of child nodes and text.
    // "HEAD:1:New / New" thus means one title in the head with one text node "New", and the
    // document's title after the slash.
    QTest::newRow("the title element's text") << "<title>Old</title><p>x</p>"
                                              << "document.title = 'New'" + report << "HEAD:1:New / New";
    // The second title element is put into the body before the write. It must keep its text "Two",
    // while the first one in the document takes the new title.
    QTest::newRow("only the first title element")
        << "<title>One</title><p>x</p>"
        << "var late = document.createElement('title'); late.text = 'Two'; document.body.appendChild(late);"
           " document.title = 'New'"
            + report
        << "HEAD:1:New BODY:1:Two / New";
    // With a head but no title element, the write creates the element in the head. The row after
    // this has no head, so its list of elements is empty and the report starts directly with the
    // slash.
    QTest::newRow("a title element made in the head") << "<html><head></head><body><p>no title</p></body></html>"
                                                      << "document.title = 'Made'" + report << "HEAD:1:Made / Made";
    // As in the markup's own rules: without a head there is no place for one.
    QTest::newRow("no head, no title element") << "<p>no title</p>"
                                               << "document.title = 'Made'" + report << " / Made";
    // The element stays but loses its text node, so the child count is 0 and both texts are empty.
    // An empty text node left behind would report 1.
    QTest::newRow("the empty title empties the element") << "<title>Old</title>"
                                                         << "document.title = ''" + report << "HEAD:0: / ";
    QTest::newRow("markup stays text") << "<title>Old</title>"
                                       << "document.title = '<b>x</b>'; document.head === undefined" + report
                                       << "HEAD:1:<b>x</b> / <b>x</b>";
    // The link works in both directions: after a write through document.title, a change to the
    // element's own text must still reach the document's title.
    QTest::newRow("the element's later text is the title again")
        << "<title>Old</title>"
        << "document.title = 'New'; document.getElementsByTagName('title')[0].text = 'Later'" + report
        << "HEAD:1:Later / Later";
}

void DocumentElementTest::titleWriteChangesTheTitleElement()
{
    QFETCH(QString, markup);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(markup);
    QCOMPARE(page.evaluate(code), expected);
}

void DocumentElementTest::documentMethods_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Wraps a script so that a thrown error becomes the text "code " and its number. Where a call
    // is expected to fail, a word such as 'made' follows it, so a call that wrongly succeeds gives
    // a readable mismatch.
    const QString code = QStringLiteral("try { %1 } catch (e) { 'code ' + e.code }");
    QTest::newRow("createElement") << "var e = document.createElement('span'); e.tagName + ' ' + String(e)"
                                   << "SPAN [object HTMLElement]";
    QTest::newRow("createElement with a bad name") << code.arg("document.createElement('a b'); 'made'") << "code 5";
    // CDATA sections and entity references are refused in an HTML document with code 9. The XML
    // row below makes a CDATA section through the same method on a document from createDocument().
    QTest::newRow("createCDATASection in HTML") << code.arg("document.createCDATASection('x'); 'made'") << "code 9";
    QTest::newRow("createEntityReference in HTML")
        << code.arg("document.createEntityReference('x'); 'made'") << "code 9";
    QTest::newRow("createCDATASection in XML")
        << "document.implementation.createDocument('', 'r', null).createCDATASection('x').nodeType"
        << "4";
    QTest::newRow("text, comment, fragment and instruction")
        << "[document.createTextNode('t').data, document.createComment('c').nodeType,"
           " document.createDocumentFragment().nodeType,"
           " document.implementation.createDocument('', 'r', null).createProcessingInstruction('t', 'd').data]"
           ".join()"
        << "t,8,11,d";
    // The deep copy brings the paragraph's three child nodes along and is a new node. The shallow
    // copy in the next row has no children but still carries the attributes, id included.
    QTest::newRow("importNode deep") << "var c = document.importNode(p, true); c.childNodes.length + ' ' + (c !== p)"
                                     << "3 true";
    QTest::newRow("importNode shallow")
        << "var c = document.importNode(p, false); c.childNodes.length + ' ' + c.getAttribute('id')"
        << "0 p";
    QTest::newRow("createElementNS with a null namespace")
        << "var e = document.createElementNS(null, 'q'); e.namespaceURI + ' ' + e.localName"
        << "null q";
    QTest::newRow("createAttribute") << "var a = document.createAttribute('x'); a.name + ' ' + String(a)"
                                     << "x [object Attr]";
    QTest::newRow("getElementById") << "document.getElementById('b').tagName + ' ' + document.getElementById('zz')"
                                    << "B null";
    // The length is read before the second b element is added. The same list object then reports
    // 2, so it follows the tree and is no snapshot.
    QTest::newRow("live tag list") << "var l = document.getElementsByTagName('b'); var n = l.length;"
                                      " p.appendChild(document.createElement('b')); n + ' ' + l.length"
                                   << "1 2";
    // The paragraph's class is "a b". Asking for "b a" must find it too, because the names are a
    // set and their order does not count.
    QTest::newRow("class list") << "document.getElementsByClassName('b a').length"
                                << "1";
    QTest::newRow("querySelector") << "document.querySelector('#p > b').tagName + ' '"
                                      " + document.querySelectorAll('input').length"
                                   << "B 2";
    QTest::newRow("querySelector with a bad selector")
        << code.arg("document.querySelector('##'); 'found'") << "code 12";
    QTest::newRow("createRange") << "var r = document.createRange(); r.selectNode(b); r.toString()"
                                 << "two";
    // The mask 1 shows elements only. The walker passes over the text "one" and so reaches the b
    // element as the first child.
    QTest::newRow("createTreeWalker") << "var w = document.createTreeWalker(p, 1, null, false); w.firstChild() === b"
                                      << "true";
    // The mask 4 lets text nodes through, and the filter answers 1 to accept and 3 to skip. It
    // meets "one", "two" and "three" in that order and accepts only the second, so the next call
    // runs past "three" to the end and gives null.
    QTest::newRow("createNodeIterator with a filter")
        << "var it = document.createNodeIterator(p, 4, function (n) { return n.data == 'two' ? 1 : 3 }, false);"
           " it.nextNode().data + ' ' + it.nextNode()"
        << "two null";
    QTest::newRow("createNodeIterator without root")
        << code.arg("document.createNodeIterator(null, 1, null)") << "code 9";
    QTest::newRow("createEvent") << "String(document.createEvent('MouseEvents'))"
                                 << "[object MouseEvent]";
    // An element argument gives null, while an argument that is no node gives undefined. The two
    // answers must stay distinct.
    QTest::newRow("getOverrideStyle") << "document.getOverrideStyle(p, '') + ' ' + document.getOverrideStyle(1, '')"
                                      << "null undefined";
    QTest::newRow("queryCommandValue of an unknown command") << "document.queryCommandValue('noSuchCommand')"
                                                             << "false";
    QTest::newRow("queryCommandSupported") << "typeof document.queryCommandSupported('bold')"
                                           << "boolean";
    QTest::newRow("createExpression") << code.arg("String(document.createExpression('/', null))")
                                      << "[object XPathExpression]";
    QTest::newRow("createNSResolver") << code.arg("String(document.createNSResolver(document))")
                                      << "[object XPathNSResolver]";
    // The script asks for result type 0, which leaves the choice to the expression. A path such as
    // '/' yields nodes, and the result then reports type 4.
    QTest::newRow("evaluate") << code.arg("document.evaluate('/', document, null, 0, null).resultType") << "4";
    // The paragraph is a node but not a document, so the call must stop with a TypeError before
    // any element is made.
    QTest::newRow("method on an element")
        << "try { document.createElement.call(p, 'x') } catch (e) { (e instanceof TypeError) + ' ' + e.message }"
        << "true Attempt at calling a function that expects a Document on a HTMLParagraphElement";
}

void DocumentElementTest::documentMethods()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(QString::fromLatin1(s_page));
    // Run as a script of its own; the variables stay behind as globals for the row's code. Every
    // row gets a new page, so changes made to the tree by one row cannot reach another.
    page.evaluate(QStringLiteral("var p = document.getElementById('p'), b = document.getElementById('b');"));
    QCOMPARE(page.evaluate(code), expected);
}

void DocumentElementTest::elementMethods_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // The two readers differ for a missing attribute: getAttribute() gives null, but
    // getAttributeNS() in the next row gives the empty string. Scripts that test for null must not
    // be given one in place of the other.
    QTest::newRow("getAttribute of a missing attribute is null") << "p.getAttribute('nope') === null"
                                                                 << "true";
    QTest::newRow("getAttributeNS of a missing attribute is empty") << "p.getAttributeNS('', 'nope') === ''"
                                                                    << "true";
    QTest::newRow("set, has and remove")
        << "p.setAttribute('data-x', '1'); var had = p.hasAttribute('data-x'); p.removeAttribute('data-x');"
           " had + ' ' + p.hasAttribute('data-x') + ' ' + p.getAttribute('class')"
        << "true false a b";
    QTest::newRow("setAttribute with a bad name") << "try { p.setAttribute('a b', 1); 'set' } catch (e) { e.code }"
                                                  << "5";
    // The attribute is set with the qualified name 'x:k' and found by namespace and the local name
    // 'k'. The prefix plays no part in these lookups.
    QTest::newRow("namespaced attributes")
        << "p.setAttributeNS('urn:x', 'x:k', 'v'); [p.getAttributeNS('urn:x', 'k'), p.hasAttributeNS('urn:x', 'k'),"
           " p.getAttributeNodeNS('urn:x', 'k').value].join()"
        << "v,true,v";
    // The first setAttributeNode() replaces nothing and returns null, seen as the empty text
    // before the first comma. Reading and removing must both hand back the very node that the
    // script made.
    QTest::newRow("attribute nodes")
        << "var a = document.createAttribute('title'); a.value = 't'; var old = p.setAttributeNode(a);"
           " [old, p.getAttribute('title'), p.getAttributeNode('title') === a, p.removeAttributeNode(a) === a,"
           " p.hasAttribute('title')].join()"
        << ",t,true,true,false";
    // An element passed in place of an attribute node raises a DOM error with code 8, not a
    // TypeError.
    QTest::newRow("setAttributeNode with something else") << "try { p.setAttributeNode(b); 'set' } catch (e) { e.code }"
                                                          << "8";
    // Searches start below the element. The paragraph itself has class a, but it is not in its own
    // result, so that count is 0.
    QTest::newRow("lists below the element")
        << "[p.getElementsByTagName('b').length, p.getElementsByTagNameNS('*', 'b').length,"
           " p.getElementsByClassName('a').length, p.querySelectorAll('b').length, p.querySelector('b') === b].join()"
        << "1,1,0,1,true";
    // A document is a node but not an Element, so borrowing the method for it fails. The message
    // gives the class of the object actually met.
    QTest::newRow("type error names the class")
        << "try { p.getAttribute.call(document, 'x') } catch (e) { e.message }"
        << "Attempt at calling a function that expects a Element on a HTMLDocument";
}

void DocumentElementTest::elementMethods()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(QString::fromLatin1(s_page));
    page.evaluate(QStringLiteral("var p = document.getElementById('p'), b = document.getElementById('b');"));
    QCOMPARE(page.evaluate(code), expected);
}

// Names as scripts pass them (case, prefixes, the names refused), texts written again unchanged, and
// ids looked up after such writes.
void DocumentElementTest::attributeNamesAndTexts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Builds a script that tries to set an attribute with the given name on the paragraph. The
    // result is the error's code if the name is refused, or 'set' if it is accepted, which no
    // expected value below allows.
    const auto refused = [](const char* name) {
        return QStringLiteral("try { p.setAttribute('%1', '1'); 'set' } catch (e) { e.code }").arg(QLatin1String(name));
    };
    // The name is lowered both when it is written and when it is read, so 'Data-K' is stored as
    // data-k and any casing finds it.
    QTest::newRow("HTML folds the name") << "p.setAttribute('Data-K', 'v'); [p.getAttribute('DATA-K'),"
                                            " p.getAttribute('data-k'), p.attributes[p.attributes.length - 1].name]"
                                            ".join()"
                                         << "v,v,data-k";
    // 'x:Y' is stored whole as "x:y". Asking for the part after the colon alone finds nothing,
    // which shows as the empty second field.
    QTest::newRow("a prefix is part of the name")
        << "p.setAttribute('x:Y', '1'); [p.getAttribute('X:y'), p.getAttribute('y'), p.hasAttribute('x:y'),"
           " p.attributes[p.attributes.length - 1].name].join()"
        << "1,,true,x:y";
    // A misplaced colon is refused with code 14, while the empty name below gives 5. The reserved
    // prefixes xmlns and xml are refused with 14 as well, but xmlns without a colon is an ordinary
    // name.
    QTest::newRow("colon last") << refused("k:") << "14";
    QTest::newRow("colon first") << refused(":k") << "14";
    QTest::newRow("empty name") << refused("") << "5";
    QTest::newRow("xmlns prefix") << refused("xmlns:q") << "14";
    QTest::newRow("xml prefix") << refused("xml:q") << "14";
    QTest::newRow("xmlns alone") << "p.setAttribute('xmlns', '1'); p.getAttribute('xmlns')"
                                 << "1";
    // Reading is more lenient than writing: names that setAttribute() refuses simply find nothing.
    // Four nulls joined by a bar leave just the three bars.
    QTest::newRow("reads of names nobody set")
        << "[p.getAttribute(''), p.getAttribute(':'), p.getAttribute('a:'), p.getAttribute(undefined)].join('|')"
        << "|||";
    // null and undefined are turned into the words "null" and "undefined" when used as names, and
    // are neither refused nor read as empty.
    QTest::newRow("names from other values") << "p.setAttribute(null, 'n'); p.setAttribute(undefined, 'u');"
                                                " [p.getAttribute('null'), p.getAttribute('undefined')].join()"
                                             << "n,u";
    // Both arguments run script while they are converted, so the order is visible from outside.
    // Swapping the two conversions would change the log to "name,value".
    QTest::newRow("the value is converted before the name")
        << "var log = []; p.setAttribute({ toString: function () { log.push('name'); return 'o'; } },"
           " { toString: function () { log.push('value'); return 'v'; } }); log.join() + ' ' + p.getAttribute('o')"
        << "value,name v";
    // Both elements have the id from the start and the div comes first in the tree. Writing the
    // same id on the span and then on the div must not alter that order, so the lookup gives DIV
    // twice. Once the div loses its id, the span is found.
    QTest::newRow("shared id written again")
        << "var s = document.getElementsByTagName('span')[0], d = document.getElementsByTagName('div')[0];"
           " s.setAttribute('id', 'twin'); var a = document.getElementById('twin').tagName;"
           " d.setAttribute('id', 'twin'); var b = document.getElementById('twin').tagName;"
           " d.removeAttribute('id'); [a, b, document.getElementById('twin').tagName].join()"
        << "DIV,DIV,SPAN";
    // Writing the same id again must neither lose the entry nor add a second one. A leftover would
    // show after the change to 'q', when looking up 'p' has to give null, the empty field in the
    // result.
    QTest::newRow("id written again, then another")
        << "p.setAttribute('id', 'p'); var r = [document.getElementById('p') === p]; p.setAttribute('id', 'q');"
           " r.push(document.getElementById('p'), document.getElementById('q') === p); r.join()"
        << "true,,true";
    // An unknown id and the empty id both give null, so the joined text is the bar alone.
    QTest::newRow("ids nobody has") << "[document.getElementById('nope'), document.getElementById('')].join('|')"
                                    << "|";
    // The element still hears of a write of the same text: the attribute's handler takes over again from
    // the one a script set.
    QTest::newRow("onclick written again")
        << "var hits = 0, other = 0; window.count = function () { hits++; }; p.setAttribute('onclick', 'count()');"
           " p.onclick = function () { other++; }; p.setAttribute('onclick', 'count()');"
           " var e = document.createEvent('MouseEvents'); e.initMouseEvent('click', true, true, window, 1,"
           " 0, 0, 0, 0, false, false, false, false, 0, null); p.dispatchEvent(e); hits + ',' + other"
        << "1,0";
    // The attribute is compared as the declaration has it now, not as it was last written.
    QTest::newRow("style written again after a declaration change")
        << "p.setAttribute('style', 'color: blue'); p.style.color = 'red'; p.setAttribute('style', 'color: blue');"
           " var a = p.style.color; p.style.color = 'green'; p.setAttribute('style', p.getAttribute('style'));"
           " a + ',' + p.style.color"
        << "blue,green";
    // The class text is unchanged by this write, and the element must still be found by one of its
    // class names afterwards.
    QTest::newRow("class written again")
        << "p.setAttribute('class', 'a b'); document.getElementsByClassName('b').length"
        << "1";
    // Texts of one length: a text that differs must restyle, one written again must keep the style.
    QTest::newRow("restyle by the attribute's text")
        << "var r = [], cs = function () { r.push(getComputedStyle(p, null).color); };"
           " p.setAttribute('title', 'a'); cs(); p.setAttribute('title', 'a'); cs(); p.setAttribute('title', 'b');"
           " cs(); p.setAttribute('title', 'a'); cs(); r.join(' ')"
        << "rgb(1, 2, 3) rgb(1, 2, 3) rgb(0, 0, 0) rgb(1, 2, 3)";
    // An XML document keeps the case, and its name table keeps names made from a script's texts.
    QTest::newRow("XML names keep their case")
        << "var x = document.implementation.createDocument('', 'r', null).documentElement, n = 'Fresh' + 1;"
           " x.setAttribute(n, 'v'); x.setAttribute('p:' + n, 'w'); [x.getAttribute('Fresh1'),"
           " x.getAttribute('fresh1'), x.getAttribute('p:Fresh1'), x.attributes[0].name, x.attributes[1].name].join()"
        << "v,,w,Fresh1,p:Fresh1";
    // Forty names are put together at run time, and the samples are taken at 0, 13, 26 and 39, the
    // last being the final one. Position i must still carry the name written in round i, so the
    // attributes keep the order in which they were added.
    QTest::newRow("XML names made in a loop")
        << "var x = document.implementation.createDocument('', 'r', null).documentElement;"
           " for (var i = 0; i < 40; i++) x.setAttribute('N' + i + 'x', String(i)); var s = [];"
           " for (var i = 0; i < 40; i += 13) s.push(x.attributes[i].name + '=' + x.getAttribute('N' + i + 'x'));"
           " s.join()"
        << "N0x=0,N13x=13,N26x=26,N39x=39";
}

void DocumentElementTest::attributeNamesAndTexts()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(QString::fromLatin1(s_attributePage));
    // The variable stays a global of this page, and the row's script uses it in the next call.
    page.evaluate(QStringLiteral("var p = document.getElementById('p');"));
    QCOMPARE(page.evaluate(code), expected);
}

void DocumentElementTest::elementMethodOnAnotherNodeKindChangesNothing()
{
    // The setter is borrowed from Element.prototype and called on the text node "one". The
    // variable t is kept for the two checks that follow.
    BoundPage page(QString::fromLatin1(s_page));
    QCOMPARE(page.evaluate(QStringLiteral("var t = document.getElementById('p').firstChild;"
                                          " try { Element.prototype.setAttribute.call(t, 'x', 'y'); 'no error' }"
                                          " catch (e) { (e instanceof TypeError) + ' ' + e.message }")),
        QStringLiteral("true Attempt at calling a function that expects a Element on a Text"));
    // After the refused call the node has to be as it was: same text, no attributes, and no script
    // property x left on the wrapper either.
    QCOMPARE(page.evaluate(QStringLiteral("t.data + ' ' + t.attributes + ' ' + typeof t.x")),
        QStringLiteral("one null undefined"));
    QCOMPARE(page.evaluate(QStringLiteral("try { Element.prototype.getAttribute.call(t, 'x') } catch (e) { e.name }")),
        QStringLiteral("TypeError"));
}

void DocumentElementTest::focusAndBlurMoveTheDocumentFocus()
{
    LaidOutPage page(QString::fromLatin1(s_page));
    DOM::DocumentImpl* document = page.document();
    // Both listeners append to one log in the page. It is read at the end, so it shows the order
    // and the number of events over all the steps, not just the final state.
    page.evaluate(QStringLiteral("var log = []; var f = document.getElementById('field');"
                                 " f.addEventListener('focus', function () { log.push('focus') }, false);"
                                 " f.addEventListener('blur', function () { log.push('blur') }, false);"));
    page.evaluate(QStringLiteral("f.focus()"));
    QCOMPARE(document->focusNode(), page.element("field"));
    // Blurring another element leaves the focus where it is.
    page.evaluate(QStringLiteral("document.getElementById('other').blur()"));
    // Calling blur() on an element without the focus must be ignored. If it cleared the document's
    // focus regardless, this check would meet null.
    QCOMPARE(document->focusNode(), page.element("field"));
    page.evaluate(QStringLiteral("f.blur()"));
    QCOMPARE(document->focusNode(), nullptr);
    // One entry of each kind: the blur() call on the other input sent no event to the field, and
    // the field's own blur() sent exactly one.
    QCOMPARE(page.evaluate(QStringLiteral("log.join()")), QStringLiteral("focus,blur"));
}

void DocumentElementTest::loadComparesOrigins_data()
{
    QTest::addColumn<QString>("pageUrl");
    QTest::addColumn<QString>("domain");
    QTest::addColumn<bool>("loads");
    // %1 is the fixture's port; the target document always answers to the fixture's origin.
    QTest::newRow("same origin") << "http://127.0.0.1:%1/page.html" << QString() << true;
    // %2 is replaced by a port that differs from the fixture's, with scheme and host the same. The
    // rows around it change one part at a time, so each shows that scheme, host and port all
    // count.
    QTest::newRow("another port") << "http://127.0.0.1:%2/page.html" << QString() << false;
    QTest::newRow("https against http") << "https://127.0.0.1:%1/page.html" << QString() << false;
    QTest::newRow("another host") << "http://localhost:%1/page.html" << QString() << false;
    QTest::newRow("file page") << "file:///tmp/page.html" << QString() << false;
    QTest::newRow("data page") << "data:text/html,page" << QString() << false;
    QTest::newRow("about page") << "about:blank" << QString() << false;
    // A relaxed domain that names the target's host widens nothing.
    QTest::newRow("script-set domain") << "http://www.example.org:%1/page.html"
                                       << "example.org" << false;
}

void DocumentElementTest::loadComparesOrigins()
{
    QFETCH(QString, pageUrl);
    QFETCH(QString, domain);
    QFETCH(bool, loads);
    HttpFixture server;
    QVERIFY(server.start());
    server.route(QStringLiteral("/data.xml"), [](const HttpFixture::Request&) {
        HttpFixture::Response response;
        response.header("Content-Type", "text/xml");
        response.body = "<loaded/>";
        return response;
    });
    const quint16 port = server.port();
    // Takes the next port, for example 8081 for 8080. At 65535 there is no higher port, so it goes
    // down to 65534 and stays in range.
    const QString otherPort = QString::number(port == 65535 ? 65534 : port + 1);
    const QUrl page(
        QString(pageUrl).replace(QLatin1String("%1"), QString::number(port)).replace(QLatin1String("%2"), otherPort));
    BoundPage shown(QStringLiteral("<p>caller</p>"), nullptr, page);
    QUrl target = server.url(QStringLiteral("/data.xml"));
    if (!domain.isEmpty()) {
        shown.evaluate(QStringLiteral("document.domain = '%1'").arg(domain));
        QCOMPARE(shown.evaluate(QStringLiteral("document.domain")), domain);
        target.setHost(domain);
    }
    LoadTarget into(shown, QUrl(target.toString(QUrl::RemovePath)));
    // The refusal is the calling script's check, not the loading document's, whose origin would allow it.
    if (!loads) {
        // Has to be announced before the script runs. Qt Test also fails the row if the announced
        // warning never comes, so this checks that a refusal is reported as well as swallowing the
        // message.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^load\\(\\) refused: not the calling page's origin")));
    }
    // With async off, load() finishes before the next statement, and the script can look at
    // documentElement at once. It reads "loaded", the root element's name, after a load and 'none'
    // after a refusal; load() itself returns undefined either way.
    const QString result = shown.evaluate(
        QStringLiteral("target.async = false; var r = target.load('%1');"
                       " typeof r + ' ' + (target.documentElement ? target.documentElement.nodeName : 'none')")
            .arg(target.toString()));
    QCOMPARE(result, loads ? QStringLiteral("undefined loaded") : QStringLiteral("undefined none"));
    // A refusal has to come before any request is sent. Looking at the document alone would not
    // tell that apart from an answer that was fetched and then thrown away.
    QCOMPARE(server.requestCount(QStringLiteral("/data.xml")), loads ? 1 : 0);
}

void DocumentElementTest::clientRectangles_data()
{
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // The box is at 10, 20 and measures 100 by 30, so right is 10 + 100 = 110 and bottom is 20 +
    // 30 = 50.
    QTest::newRow("bounding rectangle") << false
                                        << "var r = box.getBoundingClientRect();"
                                           " [r.left, r.top, r.right, r.bottom, r.width, r.height].join()"
                                        << "10,20,110,50,100,30";
    // Rectangles are relative to the view, not the page. Scrolling by 15 moves the top from 20 to
    // 5 and the bottom from 50 to 35.
    QTest::newRow("scrolled view") << false
                                   << "document.documentElement.scrollTop = 15; var r = box.getBoundingClientRect();"
                                      " r.top + ' ' + r.bottom"
                                   << "5 35";
    QTest::newRow("list of one") << false << "var l = box.getClientRects(); l.length + ' ' + l[0].right"
                                 << "1 110";
    // A captioned table reports the caption's box and the table's below it.
    QTest::newRow("union of two boxes")
        << false
        << "var t = document.getElementById('t'), l = t.getClientRects(), r = t.getBoundingClientRect();"
           " [l.length, l[1].top, l[1].height, l[0].top, r.top == l[1].top && r.bottom == l[0].bottom,"
           " r.height == l[0].height + l[1].height].join()"
        << "2,100,10,110,true,true";
    // An element with display:none has no boxes. Its list is empty, and its bounding rectangle is
    // an object full of zeros rather than null, so scripts can read the edges without a test
    // first.
    QTest::newRow("element without renderer")
        << false
        << "var r = none.getBoundingClientRect(); [none.getClientRects().length, r.left, r.top, r.right,"
           " r.bottom, r.width, r.height].join()"
        << "0,0,0,0,0,0,0";
    // Each call measures anew and returns fresh objects, so equal rectangles compare by their
    // numbers and not by identity.
    QTest::newRow("new objects on every call")
        << false
        << "var a = box.getBoundingClientRect(), b = box.getBoundingClientRect();"
           " (a !== b) + ' ' + (a.left === b.left) + ' ' + (box.getClientRects() !== box.getClientRects())"
        << "true true true";
    // The prototype is null, shown as empty text, so not even hasOwnProperty is there. Writing
    // left is ignored and it stays 10, while an unknown name such as note can be added.
    QTest::newRow("null prototype, read-only edges")
        << false
        << "var r = box.getBoundingClientRect(); r.left = 99; r.note = 1;"
           " [Object.getPrototypeOf(r), typeof r.hasOwnProperty, r.left, r.note].join()"
        << ",undefined,10,1";
    QTest::newRow("body in quirks mode describes the canvas")
        << true
        << "var r = document.getElementsByTagName('body')[0].getBoundingClientRect(); r.width + ' ' + (r.height >= "
           "3000)"
        << "600 true";
    // The body's width is that of the view, and its height comes from the one div in normal flow,
    // exactly 3000. The quirks row above asks for at least that much, since there the body stands
    // for the whole canvas.
    QTest::newRow("body in standards mode is its own box")
        << false << "var r = document.getElementsByTagName('body')[0].getBoundingClientRect(); r.width + ' ' + r.height"
        << "600 3000";
}

void DocumentElementTest::clientRectangles()
{
    QFETCH(bool, quirks);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    LaidOutPage page(boxPage(quirks));
    // Both variables stay as globals for the row's script. The page was laid out when it was
    // constructed, so the rectangles can be asked for straight away.
    page.evaluate(QStringLiteral("var box = document.getElementById('box'), none = document.getElementById('none');"));
    QCOMPARE(page.evaluate(code), expected);
}

void DocumentElementTest::clientRectListAnswersLengthAndIndicesOnly()
{
    // Single precision: 0.1 is seen as the float nearest to it, and right comes from the double fields.
    BoundPage page(QStringLiteral("<p>x</p>"));
    {
        Sarv::EntryScope scope;
        page.setGlobal("rect", Sarv::JSValue(new Sarv::ClientRect(QRectF(10.5, 0.1, 100.25, 0))));
    }
    // right is 10.5 + 100.25 = 110.75, which both precisions hold exactly. The top of 0.1 has no
    // exact form, and printing the nearest float gives 0.10000000149011612; bottom is the same
    // because the height is 0.
    QCOMPARE(page.evaluate(QStringLiteral("[rect.left, rect.top, rect.right, rect.bottom, rect.width].join()")),
        QStringLiteral("10.5,0.10000000149011612,110.75,0.10000000149011612,100.25"));
    {
        Sarv::EntryScope scope;
        page.setGlobal("list",
            Sarv::JSValue(new Sarv::ClientRectList({QRectF(0, 0, 1, 1), QRectF(1, 1, 2, 2), QRectF(2, 2, 3, 3)})));
    }
    // Three rectangles give the indices 0 to 2. An index read twice gives the same object, index 3
    // is undefined and absent for "in", and there is no item() method as other lists have.
    QCOMPARE(page.evaluate(QStringLiteral("[list.length, list[0] === list[0], list[2].width, typeof list[3],"
                                          " typeof list.item, 3 in list, 2 in list].join()")),
        QStringLiteral("3,true,3,undefined,undefined,false,true"));
    // No lookup raises: conversions and probes see absent names.
    QCOMPARE(page.evaluate(QStringLiteral("try { String(list) + ' ' + String(rect) } catch (e) { 'threw ' + e.name }")),
        QStringLiteral("[object ClientRectList] [object ClientRect]"));
    QCOMPARE(page.evaluate(QStringLiteral("try { if (list.item) 'item'; typeof list.toString }"
                                          " catch (e) { 'threw ' + e.code }")),
        QStringLiteral("undefined"));
    // The write to length is ignored and the one to extra is kept, so 3 and 'e' join to "3e".
    QCOMPARE(page.evaluate(QStringLiteral("list.length = 7; list.extra = 'e'; list.length + list.extra")),
        QStringLiteral("3e"));
    // The list keeps its rectangles alive; one taken from it outlives it.
    page.evaluate(QStringLiteral("var kept = list[1]; list = null;"));
    collectAll();
    // The second rectangle starts at 1 and is 2 wide, which gives 3. It must still be readable
    // although its list has been collected.
    QCOMPARE(page.evaluate(QStringLiteral("kept.left + kept.width")), QStringLiteral("3"));
}

void DocumentElementTest::nodeLinksKeepEachInterpretersWrapper()
{
    // The nodes of one page read through the tree links by its own scripts and by another page's, which
    // reaches them as "foreign": each interpreter keeps its own wrapper of a node, with its own properties,
    // through collections, a cleared wrapper map and the other interpreter's end.
    BoundPage owner(QStringLiteral("<div id='list'><p>one</p><p>two</p><p>three</p></div>"));
    // Held by pointer so that the visitor can be ended in the middle of the test while the owner
    // goes on.
    auto visitor = std::make_unique<BoundPage>(QStringLiteral("<p>visitor</p>"));
    DOM::ElementImpl* list = owner.element("list");
    // The function makes the wrapper with the exec state it is called with, which is the
    // visitor's. The node itself belongs to the owner's page, so the owner must outlive the
    // function's use.
    visitor->define(
        "foreign", [list](Sarv::ExecState* exec, const Sarv::List&) { return Sarv::getDOMNode(exec, list); });
    // Walks the children and notes one word for each. The comparison goes to the parent's last
    // child, one back and one forward again, so it is true for the last child alone, which reports
    // 'last'. The others report their note, and a missing note joins as empty text. The detour
    // makes the tree links agree on one wrapper per node.
    const QString walk
        = QStringLiteral("var seen = [];"
                         "for (var n = list.firstChild; n; n = n.nextSibling)"
                         "    seen.push(n === n.parentNode.lastChild.previousSibling.nextSibling ? 'last' : n.note);"
                         "seen.join()");

    // The owner marks its first two children, so the walk gives "o1,o2,last". Both pages keep
    // their own global named list, which the later walks start from.
    QCOMPARE(owner.evaluate(QStringLiteral("var list = document.getElementById('list');"
                                           "list.firstChild.note = 'o1'; list.firstChild.nextSibling.note = 'o2';")
                 + walk),
        QStringLiteral("o1,o2,last"));
    // The visitor's reads do not meet the owner's wrappers, nor do its properties reach them.
    QCOMPARE(visitor->evaluate(QStringLiteral("var list = foreign(); list.firstChild.note = 'v1';") + walk),
        QStringLiteral("v1,,last"));
    // Going down, up and down again within the visitor must come back to the same wrapper, also
    // for nodes that belong to another page.
    QCOMPARE(visitor->evaluate(QStringLiteral("list.firstChild === list.lastChild.parentNode.firstChild")),
        QStringLiteral("true"));
    // Scripts hold the list element but not its children. The notes in the next two walks are
    // there only if the collection spares child wrappers that carry properties.
    collectAll();
    QCOMPARE(owner.evaluate(walk), QStringLiteral("o1,o2,last"));
    QCOMPARE(visitor->evaluate(walk), QStringLiteral("v1,,last"));

    // A bare wrapper no script holds may go at a collection; one that carries a property stays.
    QCOMPARE(owner.evaluate(QStringLiteral("list.lastChild.note")), QStringLiteral("undefined"));
    collectAll();
    // The note is put on the last child, whose wrapper had been bare during the collection before.
    // The walk shows 'last' for this node, so its note has to be read directly, after another
    // collection.
    QCOMPARE(owner.evaluate(QStringLiteral("list.lastChild.note = 'o3'; 1")), QStringLiteral("1"));
    collectAll();
    QCOMPARE(owner.evaluate(QStringLiteral("list.lastChild.note")), QStringLiteral("o3"));

    // The owner's map goes as for a new document: its old wrappers keep what they carry, and its reads make
    // new ones, without properties; the visitor's stay as they were.
    QCOMPARE(owner.evaluate(QStringLiteral("var held = list.firstChild; 1")), QStringLiteral("1"));
    // The script still holds the old wrapper in held, with its note o1. After the map is cleared,
    // firstChild leads to a new wrapper without a note, and two further reads agree on that new
    // one. The fields are therefore o1, false, empty and true.
    owner.interpreter()->clearWrapperMap();
    QCOMPARE(owner.evaluate(QStringLiteral("[held.note, held === list.firstChild, list.firstChild.note,"
                                           " list.firstChild === list.firstChild].join()")),
        QStringLiteral("o1,false,,true"));
    QCOMPARE(visitor->evaluate(walk), QStringLiteral("v1,,last"));
    // The visitor adds a property and then lets go of its list, so the following collection runs
    // with visitor wrappers that its global no longer leads to.
    QCOMPARE(visitor->evaluate(QStringLiteral("list.firstChild.nextSibling.note = 'v2'; list = null; 1")),
        QStringLiteral("1"));
    collectAll();

    // The visitor's interpreter ends; the owner's reads are as before.
    visitor.reset();
    collectAll();
    // The owner's wrappers were made anew after the map was cleared, so o1 and o2 are gone from
    // the walk. The note n1 written now shows for the first child, the second is empty, and the
    // end of the visitor's interpreter has disturbed neither.
    QCOMPARE(owner.evaluate(QStringLiteral("list.firstChild.note = 'n1';") + walk), QStringLiteral("n1,,last"));
    collectAll();
    QCOMPARE(owner.evaluate(walk), QStringLiteral("n1,,last"));
}

// Supplies main() for this test program. The moc output is included after it because the Q_OBJECT
// class is defined in this source file and not in a header.
QTEST_MAIN(DocumentElementTest)
#include "tst_document_element.moc"
