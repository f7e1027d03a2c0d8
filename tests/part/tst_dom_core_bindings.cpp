// The script face of the DOM core beside elements and documents, in a loaded page: node lists and
// attribute maps with their lookup orders, character data and its argument conversions, the other node
// kinds, document fragments, the DOM implementation object, the window's Node and DocumentFragment, and
// markup inserted next to or inside a node.

#include "bindings/dom_core_nodes.h"
#include "bindings/dom_core_objects.h"
#include "bindings/dom_node.h"
#include "bindings/dom_node_list.h"
#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/document_impl.h"
#include "core/document_type_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/element_impl.h"
#include "core/named_attr_map_impl.h"
#include "core/page_origin.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"
#include "part/orvel_part.h"
#include "part_fixture.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/identifier.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The value the code ends with comes back as text, so the tables compare strings: a length of 4
// arrives as "4" and a comparison as "true".
QString run(OrvelPart* part, const QString& code)
{
    return part->executeScript(code).toString();
}

// Gives the page's scripts the value under name, as a binding that is not there yet would.
void expose(OrvelPart* part, const char* name, const std::function<Sarv::JSValue(Sarv::ExecState*)>& make)
{
    // The scope opens before make builds its value and closes after put has stored it, so the
    // whole handover to the engine lies inside it.
    Sarv::EntryScope scope;
    Sarv::ExecState* exec = part->jScript()->interpreter()->globalExec();
    part->jScript()->interpreter()->globalObject()->put(exec, Sarv::Identifier(name), make(exec));
}

// Wraps the node through getDOMNode, the same conversion the wrapper test checks, so scripts meet
// the node's one wrapper. No reference is taken here on the node's behalf.
void exposeNode(OrvelPart* part, const char* name, DOM::NodeImpl* node)
{
    expose(part, name, [node](Sarv::ExecState* exec) { return Sarv::getDOMNode(exec, node); });
}

// The way back from exposeNode: reads a global of the page's scripts and converts it to its node.
// Top-level var names set through run can be read too, such as "made" or "unshown". The pointer is
// borrowed; a caller that keeps it across further work takes its own reference, and callers test
// it for null before use.
DOM::NodeImpl* scriptNode(OrvelPart* part, const char* name)
{
    Sarv::EntryScope scope;
    Sarv::ExecState* exec = part->jScript()->interpreter()->globalExec();
    return Sarv::toNode(part->jScript()->interpreter()->globalObject()->get(exec, Sarv::Identifier(name)));
}

// No white space between the tags, so every child counted is one written here.
const char s_page[] = "<html><head></head><body>"
                      "<p id='p'>hello<b id='b'>two</b></p><!--note-->"
                      "<ul id='list'><li id='item'>a</li><li name='k'>b</li><li id='k'>c</li><li id='only'>d</li></ul>"
                      "<span id='m' length='9' title='t'></span><i id='z' 0='zero'></i>"
                      "<div id='box'><span>x</span></div>"
                      "</body></html>";

} // namespace

// Qt Test calls init and cleanup around every data row, so each row starts on a freshly loaded
// page and may change the tree without disturbing the next. The _data functions run outside that
// pair, while m_part is null, so they may only describe rows as text and must not touch the page.
class DomCoreBindingsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void wrapperClassFollowsTheNodeType_data();
    void wrapperClassFollowsTheNodeType();
    void scriptValues_data();
    void scriptValues();
    void insertAdjacentHTML_data();
    void insertAdjacentHTML();
    void typeErrorsNameTheExpectedClass_data();
    void typeErrorsNameTheExpectedClass();
    void createDocumentMakesNoComponent();
    void createdDocumentIsSameOriginWithItsCreator_data();
    void createdDocumentIsSameOriginWithItsCreator();
    void cachedFactoriesKeepOneWrapper();
    void namedNodesCollection();
    void mayAccessNode();

private:
    // Owned by the fixture: created in init, deleted and set back to null in cleanup.
    RecordingPart* m_part = nullptr;
};

// Loads the page and gives its scripts the short names the tables rely on. A new row can use p, b,
// t, note, ul, list, m, z, box, body, impl, pi, notation, entity and frag without setting anything
// up.
void DomCoreBindingsTest::init()
{
    m_part = new RecordingPart;
    loadPage(m_part, QStringLiteral("http://a.example.org/"), QString::fromLatin1(s_page));
    DOM::DocumentImpl* document = m_part->xmlDocImpl();
    // A failed check here makes Qt Test skip the test function for that row, so the tests
    // themselves need not check that the page loaded.
    QVERIFY(document);
    // Elements are found by id as properties of window, the others by their place in the tree. t
    // is the text "hello" and note the comment right after the paragraph, which holds only as long
    // as the markup has no white space between tags.
    run(m_part,
        QStringLiteral("var p = window.p, b = window.b, t = p.firstChild, note = p.nextSibling, ul = window.list,"
                       " list = ul.childNodes, m = window.m, z = window.z, box = window.box, body = p.parentNode;"));
    // The raw document pointer may be captured because expose calls the function before it
    // returns.
    expose(m_part, "impl",
        [document](Sarv::ExecState* exec) { return Sarv::wrapDOMImplementation(exec, document->implementation()); });
    // The nodes from here on belong to the loaded document but are not put into its tree, so they
    // change no child count or sibling the tables look at.
    exposeNode(m_part, "pi", document->createProcessingInstruction(DOM::DOMString("x"), DOM::DOMString("y")));
    // The three strings come back in scripts as nodeName "n", publicId "np" and systemId "ns".
    exposeNode(m_part, "notation",
        new DOM::NotationImpl(document, DOM::DOMString("n"), DOM::DOMString("np"), DOM::DOMString("ns")));
    // The order differs from the notation's: publicId "ep", systemId "es", then notationName "en".
    exposeNode(m_part, "entity",
        new DOM::EntityImpl(document, DOM::DOMString("ep"), DOM::DOMString("es"), DOM::DOMString("en")));
    // Empty at the start of every row; a row that needs content appends it first.
    exposeNode(m_part, "frag", document->createDocumentFragment());
}

void DomCoreBindingsTest::cleanup()
{
    delete m_part;
    m_part = nullptr;
}

// Pairs a kind, which the test turns into a node, with the class name its wrapper must report. A
// new kind needs a row here and a branch in the test.
void DomCoreBindingsTest::wrapperClassFollowsTheNodeType_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("className");
    // HTML elements take the HTML element wrapper of their kind; audio and video have their own.
    QTest::newRow("element") << "element"
                             << "HTMLParagraphElement";
    QTest::newRow("video element") << "video"
                                   << "HTMLVideoElement";
    QTest::newRow("audio element") << "audio"
                                   << "HTMLAudioElement";
    QTest::newRow("attribute") << "attribute"
                               << "Attr";
    QTest::newRow("text") << "text"
                          << "Text";
    // A CDATA section has no class name of its own and reports that of its base, Text.
    QTest::newRow("CDATA section") << "cdata"
                                   << "Text";
    // There is no special class for entity references, so the plain Node wrapper is expected.
    QTest::newRow("entity reference") << "entity reference"
                                      << "Node";
    QTest::newRow("entity") << "entity"
                            << "Entity";
    QTest::newRow("processing instruction") << "pi"
                                            << "ProcessingInstruction";
    QTest::newRow("comment") << "comment"
                             << "Comment";
    QTest::newRow("document") << "document"
                              << "HTMLDocument";
    QTest::newRow("document type") << "doctype"
                                   << "DocumentType";
    QTest::newRow("document fragment") << "fragment"
                                       << "DocumentFragment";
    QTest::newRow("notation") << "notation"
                              << "Notation";
}

// Builds or fetches one node of the kind, then checks three things about its wrapper: the class
// name, that asking twice gives the same object, and that it converts back to the same node.
void DomCoreBindingsTest::wrapperClassFollowsTheNodeType()
{
    QFETCH(QString, kind);
    QFETCH(QString, className);
    DOM::DocumentImpl* document = m_part->xmlDocImpl();
    // Receives the DOM error code the factory calls ask for. Success is judged by the returned
    // pointer instead.
    int code = 0;
    // An XML document for the kinds an HTML document refuses.
    DOM::DocumentImpl* xml
        = document->implementation()->createDocument(DOM::DOMString(), DOM::DOMString(), nullptr, nullptr, code);
    QVERIFY(xml);
    // The test holds the XML document itself, since no part shows it and the CDATA section and
    // entity reference are created from it.
    xml->ref();
    DOM::NodeImpl* node = nullptr;
    // The strings match the kind column exactly; "video" and "audio" also serve as the tag name to
    // create.
    if (kind == QLatin1String("element"))
        node = document->getElementById(DOM::DOMString("p"));
    else if (kind == QLatin1String("video") || kind == QLatin1String("audio"))
        node = document->createElement(DOM::DOMString(kind));
    else if (kind == QLatin1String("attribute"))
        node = document->getElementById(DOM::DOMString("p"))->getAttributeNode(DOM::DOMString("id"));
    else if (kind == QLatin1String("text"))
        node = document->getElementById(DOM::DOMString("p"))->firstChild();
    else if (kind == QLatin1String("cdata"))
        node = xml->createCDATASection(DOM::DOMString("c"));
    else if (kind == QLatin1String("entity reference"))
        node = xml->createEntityReference(DOM::DOMString("amp"));
    else if (kind == QLatin1String("entity"))
        node = scriptNode(m_part, "entity");
    else if (kind == QLatin1String("pi"))
        node = scriptNode(m_part, "pi");
    else if (kind == QLatin1String("comment"))
        node = document->createComment(DOM::DOMString("c"));
    else if (kind == QLatin1String("document"))
        node = document;
    else if (kind == QLatin1String("doctype"))
        node = document->implementation()->createDocumentType(
            DOM::DOMString("html"), DOM::DOMString(), DOM::DOMString(), code);
    else if (kind == QLatin1String("fragment"))
        node = scriptNode(m_part, "frag");
    else if (kind == QLatin1String("notation"))
        node = scriptNode(m_part, "notation");
    // A kind with no branch above leaves node null and fails here, so a mistyped table row cannot
    // pass unnoticed.
    QVERIFY(node);
    {
        Sarv::EntryScope scope;
        Sarv::ExecState* exec = m_part->jScript()->interpreter()->globalExec();
        const Sarv::JSValue wrapper = Sarv::getDOMNode(exec, node);
        QVERIFY(wrapper.isObject());
        // For C strings QCOMPARE compares the text, not the pointers. The temporary byte array
        // lives until the comparison is done.
        QCOMPARE(wrapper.getObject()->classInfo()->className, className.toLatin1().constData());
        // One wrapper per node, and every wrapper is a node to the conversions.
        QCOMPARE(Sarv::getDOMNode(exec, node).getObject(), wrapper.getObject());
        QCOMPARE(Sarv::toNode(wrapper), node);
    }
    // Released after the block, so that the wrapper checks run while the document of the node is
    // still held.
    xml->deref();
}

// Each row is one script and the text its last expression must give. Several results are joined
// into one string, where null and undefined become empty pieces. Rows that expect an error return
// e.code, with 'no' as the value when nothing was thrown.
void DomCoreBindingsTest::scriptValues_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // Takes plain literals and converts both as Latin-1, so rows must keep to that character set.
    auto row = [](const char* name, const char* expression, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(expression) << QString::fromLatin1(expected);
    };

    // Node lists: length, then the prototype's members, then indices, then ids and names.
    row("list length", "list.length", "4");
    row("list index", "list[1] === ul.firstChild.nextSibling", "true");
    // The list has items 0 to 3, so 4 is the first index past the end. Property access gives
    // undefined there, while item() gives null.
    row("list index past the end", "list[4] === undefined && list.item(4) === null", "true");
    row("list item, index and call agree",
        "list(0) === list.item(0) && list[0] === list.item(0) && list('0') === list[0]", "true");
    row("list item with a negative index", "list.item(-1) === null", "true");
    // Calling the list looks up names as well as indices: 'only' finds the fourth entry, whose
    // text is "d", and 'length' gives the count.
    row("list call with a name", "list('only').textContent + ' ' + list('length')", "d 4");
    row("list call with an unknown name", "list('nothing') === undefined", "true");
    // One entry has the id "item". list.item must still be the method, because the prototype's
    // members come before ids; namedItem is the way to reach the entry.
    row("an item named item hides no method", "typeof list.item + ' ' + list.namedItem('item').textContent",
        "function a");
    row("list by id", "list.only.textContent", "d");
    // The second entry has the name "k" and the third the id "k". The earlier element wins, so the
    // text is "b" and not "c": an id has no precedence over a name.
    row("list by name, first element in order", "list.k.textContent + ' ' + list.namedItem('k').textContent", "b b");
    // The children are the text "hello" and the b element. When the comparison holds, && hands on
    // its right side, hence the 2.
    row("list skips text nodes by name", "p.childNodes.b === b && p.childNodes.length", "2");
    // Ids and names can be looked up but are not listed, so a loop over the keys meets the indices
    // and length alone.
    row("list own names in order", "Object.keys(list).join()", "0,1,2,3,length");
    row("list of a childless node", "note.childNodes.length", "0");
    row("list is a NodeList", "list instanceof NodeList && String(list)", "[object NodeList]");

    // Attribute maps: length, then names, then strict indices.
    row("map length ignores an attribute named length",
        "m.attributes.length + ' ' + m.attributes.getNamedItem('length').value", "3 9");
    row("map by name", "m.attributes.title.value", "t");
    row("map strict index", "m.attributes[0] === m.attributes.item(0) && m.attributes[0].name", "id");
    // Only the plain decimal form counts as an index: '0' would find the first attribute, '00' is
    // taken as a name that no attribute has.
    row("map non-strict index", "m.attributes['00'] === undefined", "true");
    // The span has three attributes, so valid positions are 0 to 2, and both -1 and 3 give null.
    row("map item -1", "m.attributes.item(-1) === null && m.attributes.item(3) === null", "true");
    // The element has the attributes id and 0. Reading [0] finds the attribute named "0", with
    // value "zero", while item(0) goes by position and finds id.
    row("map name before index", "z.attributes[0].value + ' ' + z.attributes.item(0).name", "zero id");
    row("map is cached", "m.attributes === m.attributes", "true");
    row("map of a text node", "t.attributes === null", "true");
    row("map getNamedItemNS with no namespace", "m.attributes.getNamedItemNS(null, 'title').value", "t");
    // A null namespace means none, but the string 'null' is a namespace name like any other and
    // matches no attribute here.
    row("map getNamedItemNS with the text null", "m.attributes.getNamedItemNS('null', 'title') === null", "true");
    // The removed attribute is returned and stays readable, and the map shrinks from three to two.
    row("map removeNamedItem", "var a = m.attributes.removeNamedItem('title'); a.name + ' ' + m.attributes.length",
        "title 2");
    row("map removeNamedItemNS", "m.attributes.removeNamedItemNS(null, 'length').value + ' ' + m.attributes.length",
        "9 2");
    // Code 8 is the DOM's NOT_FOUND_ERR: removing a missing name throws, whereas looking up a
    // missing one gives null.
    row("map remove a missing name", "try { m.attributes.removeNamedItem('nope'); 'no' } catch (e) { e.code }", "8");
    // A clone is used because an attribute that still belongs to one element may not be set on
    // another. The call returns the attribute it replaced, value "m", and the map then holds the
    // value "z".
    row("map setNamedItem replaces",
        "var c = z.attributes.getNamedItem('id').cloneNode(false); m.attributes.setNamedItem(c).value + ' ' + "
        "m.attributes.id.value",
        "m z");
    row("map method lengths", "[m.attributes.item.length, m.attributes.getNamedItemNS.length].join()", "1,2");

    // Character data: counts clamp at 0 and at the largest count, the core reports what lies past the end; a
    // negative offset lies before the data and is refused as one past the end.
    row("data and length", "t.data + ' ' + t.length + ' ' + t.nodeValue", "hello 5 hello");
    row("substringData from -1", "try { t.substringData(-1, 2); 'no' } catch (e) { e.code }", "1");
    // The count -2 clamps to 0, so the result is empty and nothing is thrown, unlike a negative
    // offset.
    row("substringData with a negative count", "t.substringData(1, -2)", "");
    // Offset 1 is valid and the count of 100 is cut at the end of "hello", which leaves "ello".
    row("substringData past the end", "t.substringData(1, 100)", "ello");
    // The largest count is one the DOM refuses.
    row("substringData with a count beyond the range", "try { t.substringData(1, 1e30); 'no' } catch (e) { e.code }",
        "1");
    row("substringData offset beyond the length", "try { t.substringData(6, 1); 'no' } catch (e) { e.code }", "1");
    // Adding the code to the data gives one string, "1" followed by "hello", which shows both the
    // error and that the refused call left the text as it was.
    row("insertData beyond the length", "try { t.insertData(9, 'x'); 'no' } catch (e) { e.code + t.data }", "1hello");
    row("deleteData from a negative offset", "try { t.deleteData(-1, 1); 'no' } catch (e) { e.code + t.data }",
        "1hello");
    row("deleteData from offset 0", "t.deleteData(0, 1); t.data", "ello");
    row("insertData at a negative offset", "try { t.insertData(-1, 'x'); 'no' } catch (e) { e.code + t.data }",
        "1hello");
    row("replaceData at a negative offset", "try { t.replaceData(-2, 1, 'x'); 'no' } catch (e) { e.code + t.data }",
        "1hello");
    // All three arguments are used although the function reports a length of 2: the two characters
    // from offset 0 are replaced, turning "hello" into "HEllo".
    row("replaceData reads three arguments", "t.replaceData(0, 2, 'HE'); t.data + ' ' + t.replaceData.length",
        "HEllo 2");
    row("appendData on a comment", "note.appendData('!'); note.data", "note!");
    // The number is converted to text on assignment, and the paragraph's text is the new "5"
    // followed by "two" from the b element.
    row("data write converts", "t.data = 5; t.data + ' ' + p.textContent", "5 5two");
    row("length is read-only", "t.length = 1; t.length", "5");
    row("splitText at -5", "try { t.splitText(-5); 'no' } catch (e) { e.code + t.data }", "1hello");
    // The original node keeps what lies before the offset, here nothing, and the new node with
    // "hello" is placed directly after it.
    row("splitText at 0", "var r = t.splitText(0); [t.data, r.data, r.previousSibling === t].join()", ",hello,true");
    row("splitText beyond the length", "try { t.splitText(99); 'no' } catch (e) { e.code }", "1");
    // After the split the text lies in two neighbours, "he" and "llo"; wholeText joins them again.
    row("wholeText", "t.splitText(2); t.wholeText", "hello");
    row("comment has no text methods", "typeof note.splitText + ' ' + typeof t.splitText", "undefined function");
    // Text and comment share the character data methods through a common prototype, so the
    // function is the same object on both.
    row("one method object per prototype", "t.appendData === note.appendData", "true");

    // The other node kinds.
    row("processing instruction", "[pi.target, pi.data, pi.nodeType, pi.sheet].join()", "x,y,7,");
    row("processing instruction data write", "pi.data = 5; pi.data + ' ' + pi.nodeValue", "5 5");
    // Writing to the target is ignored without an error, while the row above shows that data
    // accepts a write.
    row("processing instruction target stays", "pi.target = 'q'; pi.target", "x");
    row("notation", "[notation.publicId, notation.systemId, notation.nodeName, notation.nodeType].join()",
        "np,ns,n,12");
    row("entity", "[entity.publicId, entity.systemId, entity.notationName, entity.nodeType].join()", "ep,es,en,6");
    row("document type",
        "var dt = impl.createDocumentType('html', 'pub', 'sys'); [String(dt), dt.name, dt.publicId,"
        " dt.systemId, dt.internalSubset === null, dt.nodeType].join()",
        "[object DocumentType],html,pub,sys,true,10");
    // Null identifiers become empty strings, not the text "null"; the brackets make the emptiness
    // visible.
    row("document type without identifiers",
        "var dt = impl.createDocumentType('html', null, null); '[' + dt.publicId + '][' + dt.systemId + ']'", "[][]");
    // A name may not begin with a digit, so the call fails with code 5, the DOM's
    // INVALID_CHARACTER_ERR.
    row("document type with a bad name", "try { impl.createDocumentType('1x', '', ''); 'no' } catch (e) { e.code }",
        "5");
    row("document type maps",
        "var dt = impl.createDocumentType('html', '', ''); dt.entities === dt.entities"
        " && dt.entities.length === 0 && String(dt.notations)",
        "[object NamedNodeMap]");

    // Document fragments.
    row("fragment queries",
        "frag.appendChild(p.cloneNode(true)); frag.querySelector('b').textContent + ' '"
        " + frag.querySelectorAll('b, p').length",
        "two 2");
    // Holds because the fragment is new for every row; the clone appended in the row above is
    // gone.
    row("fragment query finds nothing", "frag.querySelector('b') === null", "true");
    row("fragment query without a selector", "try { frag.querySelector(''); 'no' } catch (e) { e.code }", "12");

    // The DOM implementation.
    row("implementation is cached", "typeof impl + ' ' + String(impl)", "object [object DOMImplementation]");
    // Leaving the version out is not the same as passing null: it gives false here, while null in
    // the next row matches without regard to version.
    row("hasFeature without a version", "impl.hasFeature('HTML')", "false");
    // Also shows that the feature name is matched without regard to case.
    row("hasFeature with a null version", "impl.hasFeature('HTML', null) && impl.hasFeature('html', '')", "true");
    row("hasFeature with versions",
        "[impl.hasFeature('HTML', '1.0'), impl.hasFeature('HTML', '3.0'),"
        " impl.hasFeature('Core', '2.0'), impl.hasFeature('nothing', null)].join()",
        "true,false,true,false");
    // An element's isSupported follows the same rule for a missing version as hasFeature.
    row("isSupported", "p.isSupported('HTML', '2.0') + ' ' + p.isSupported('HTML')", "true false");
    row("createDocument",
        "var d = impl.createDocument(null, 'root', null); [d.nodeType, d.firstChild.nodeName,"
        " d.firstChild.namespaceURI].join()",
        "9,root,");
    row("createDocument without an element", "impl.createDocument(null, null, null).firstChild === null", "true");
    row("createDocument with a doctype",
        "var dt = impl.createDocumentType('r', '', '');"
        " impl.createDocument(null, 'r', dt).firstChild === dt && dt.ownerDocument !== document",
        "true");
    // The first call gives the doctype to its new document. Using it for a second one is refused
    // with code 4, the DOM's WRONG_DOCUMENT_ERR.
    row("createDocument with a used doctype",
        "var dt = impl.createDocumentType('r', '', '');"
        " impl.createDocument(null, 'r', dt);"
        " try { impl.createDocument(null, 'r', dt); 'no' } catch (e) { e.code }",
        "4");
    // Passing an element where a doctype belongs throws; the argument is not quietly ignored.
    row("createDocument with a non-doctype", "try { impl.createDocument(null, 'r', p); 'no' } catch (e) { e.code }",
        "8");
    // A document that no part shows keeps its properties from scripts; its class still tells what it is.
    row("createHTMLDocument", "var h = impl.createHTMLDocument('t'); String(h) + ' ' + (h !== document)",
        "[object HTMLDocument] true");
    row("createCSSStyleSheet", "var s = impl.createCSSStyleSheet('t', 'screen'); typeof s", "object");

    // The window's constructor objects.
    row("instanceof Node",
        "[p, t, note, pi, frag, document, m.attributes.id].every(function (n) {"
        " return n instanceof Node })",
        "true");
    // The list holds nodes but is not one itself, so both a plain object and a NodeList must fail
    // the check.
    row("non-nodes are no Node", "({}) instanceof Node || list instanceof Node", "false");
    row("constants through Node", "[Node.ELEMENT_NODE, Node.DOCUMENT_POSITION_CONTAINED_BY, Node.NOTATION_NODE].join()",
        "1,16,12");
    row("Node is the prototype's constructor",
        "Object.getPrototypeOf(p).constructor === Node"
        " && Node.prototype === Object.getPrototypeOf(Element.prototype) && Element.prototype.isPrototypeOf(p)",
        "true");
    // The constructor property can be read, as the row above shows, but must not turn up when a
    // script lists the prototype's keys.
    row("constructor is not enumerable", "Object.keys(Object.getPrototypeOf(p)).indexOf('constructor')", "-1");
    row("calling Node", "try { Node(); 'no' } catch (e) { e instanceof TypeError }", "true");
    row("constructing Node", "try { new Node(); 'no' } catch (e) { e instanceof TypeError }", "true");
    row("instanceof DocumentFragment", "(frag instanceof DocumentFragment) + ' ' + (p instanceof DocumentFragment)",
        "true false");
    row("constructing DocumentFragment", "try { new DocumentFragment(); 'no' } catch (e) { e instanceof TypeError }",
        "true");
    row("calling DocumentFragment", "try { DocumentFragment(); 'no' } catch (e) { e instanceof TypeError }", "true");
}

void DomCoreBindingsTest::scriptValues()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(run(m_part, expression), expected);
}

// Most rows go through the row helper, which adds a description of box's surroundings to the code.
// Rows that inspect something else add themselves directly with their own final expression.
void DomCoreBindingsTest::insertAdjacentHTML_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // What the box's neighbours and ends are afterwards: previous sibling, first child, last child, next
    // sibling.
    const char shape[] = "; [box.previousSibling.nodeName, box.firstChild.nodeName, box.lastChild.nodeName,"
                         " box.nextSibling && box.nextSibling.nodeName].join()";
    // Appends shape to the code, so the row's value is that description and not the result of the
    // insertion. Before any change it reads "I,SPAN,SPAN,", with an empty last piece because box
    // has no next sibling.
    auto row = [&](const char* name, const char* code, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(code) + QLatin1String(shape) << QString::fromLatin1(expected);
    };
    row("beforebegin", "box.insertAdjacentHTML('beforebegin', '<em>n</em>')", "EM,SPAN,SPAN,");
    row("afterbegin", "box.insertAdjacentHTML('afterbegin', '<em>n</em>')", "I,EM,SPAN,");
    row("beforeend", "box.insertAdjacentHTML('beforeend', '<em>n</em>')", "I,SPAN,EM,");
    row("afterend", "box.insertAdjacentHTML('afterend', '<em>n</em>')", "I,SPAN,SPAN,EM");
    // Position words are matched without regard to case. The first call appends EM at the end, the
    // second puts U at the start.
    row("capitals",
        "box.insertAdjacentHTML('BeforeEnd', '<em>n</em>'); box.insertAdjacentHTML('AFTERBEGIN', '<u></u>')",
        "I,U,EM,");
    // An unknown word changes nothing and throws nothing; an error would keep the description
    // after it from being evaluated.
    row("unknown position", "box.insertAdjacentHTML('middle', '<em>n</em>')", "I,SPAN,SPAN,");
    // The text, the em and the u are inserted in their written order, so the last child is U.
    row("several nodes", "box.insertAdjacentHTML('beforeend', 'a<em>n</em><u></u>')", "I,SPAN,U,");
    // Called on the text inside the span, which shows that the method is not limited to elements.
    // The new element becomes the span's first child.
    QTest::newRow("beside a text node") << "box.firstChild.firstChild.insertAdjacentHTML('beforebegin', '<em>n</em>');"
                                           " box.firstChild.firstChild.nodeName"
                                        << "EM";

    // Every position returns undefined, inside and beside.
    QTest::newRow("result") << "['beforebegin', 'afterbegin', 'beforeend', 'afterend'].map(function (w) {"
                               " return typeof box.insertAdjacentHTML(w, '<em></em>') }).join()"
                            << "undefined,undefined,undefined,undefined";
    // A detached element takes content of its own; beside it there is no place.
    QTest::newRow("detached afterbegin")
        << "var d = box.cloneNode(true); d.insertAdjacentHTML('afterbegin', '<em>n</em>');"
           " d.firstChild.nodeName + ' ' + d.childNodes.length"
        << "EM 2";
    // The clone is made without its children, so its content is just the parsed text "a" and the b
    // element with "c".
    QTest::newRow("detached beforeend")
        << "var d = box.cloneNode(false); d.insertAdjacentHTML('beforeend', 'a<b>c</b>');"
           " d.textContent + ' ' + d.lastChild.nodeName"
        << "ac B";
    // Without a parent there is nowhere to put a sibling, so the call throws code 2, which equals
    // the constant read from the exception itself. The empty last piece is the null parentNode:
    // the failed call gave the clone no parent.
    QTest::newRow("detached beforebegin")
        << "var d = box.cloneNode(false); try { d.insertAdjacentHTML('beforebegin', '<em></em>'); 'no' }"
           " catch (e) { [e.code, e.code === e.INVALID_NODE_TYPE_ERR, d.parentNode].join() }"
        << "2,true,";
    QTest::newRow("detached afterend")
        << "var d = box.cloneNode(false); try { d.insertAdjacentHTML('afterend', '<em></em>'); 'no' }"
           " catch (e) { e.code }"
        << "2";
}

void DomCoreBindingsTest::insertAdjacentHTML()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(run(m_part, code), expected);
}

// Every row borrows a method and calls it on an object of another class. The message must name the
// class the method needs and then the class it was given.
void DomCoreBindingsTest::typeErrorsNameTheExpectedClass_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("Node") << "p.appendChild.call(list, b)"
                          << "expects a Node on a NodeList";
    QTest::newRow("NodeList") << "list.item.call(p, 0)"
                              << "expects a NodeList on a HTMLParagraphElement";
    // Methods shared by text and comments report the class name CharacterImp, not Text, even
    // though the function was read from a text node.
    QTest::newRow("CharacterImp") << "t.substringData.call(p, 0, 1)"
                                  << "expects a CharacterImp on a HTMLParagraphElement";
    // A comment holds character data too, but splitText belongs to Text alone, so it must be
    // refused here.
    QTest::newRow("Text") << "t.splitText.call(note, 1)"
                          << "expects a Text on a Comment";
    QTest::newRow("DocumentFragment") << "frag.querySelector.call(p, 'b')"
                                      << "expects a DocumentFragment on a HTMLParagraphElement";
    QTest::newRow("NamedNodeMap") << "m.attributes.item.call(list, 0)"
                                  << "expects a NamedNodeMap on a NodeList";
    QTest::newRow("DOMImplementation") << "impl.hasFeature.call(p, 'HTML', null)"
                                       << "expects a DOMImplementation on a HTMLParagraphElement";
}

void DomCoreBindingsTest::typeErrorsNameTheExpectedClass()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    // The call is wrapped so that its error becomes text: "true" for a TypeError, then the
    // message. A call that does not throw yields "no" and fails the comparison.
    QCOMPARE(run(m_part,
                 QStringLiteral("try { ") + call
                     + QStringLiteral("; 'no' } catch (e) { (e instanceof TypeError)"
                                      " + ' ' + e.message }")),
        QStringLiteral("true Attempt at calling a function that ") + message);
}

// Creating documents from script must stay cheap: the numbers of parts and widgets are taken
// before and after a thousand calls and must not move.
void DomCoreBindingsTest::createDocumentMakesNoComponent()
{
    // findChildren searches the whole tree below the part, so a component created anywhere under
    // it would be counted.
    const int parts = m_part->findChildren<Vessa::ReadOnlyPart*>().size();
    // Counts all widgets of the application, which also covers one created without a parent.
    const int widgets = QApplication::allWidgets().size();
    // Counts the results that really are documents, node type 9, so the unchanged numbers below
    // cannot come from calls that did nothing.
    QCOMPARE(run(m_part,
                 QStringLiteral("var made = 0; for (var i = 0; i < 1000; ++i) {"
                                " if (impl.createDocument(null, 'r' + i, null).nodeType === 9) ++made } made")),
        QStringLiteral("1000"));
    QCOMPARE(m_part->findChildren<Vessa::ReadOnlyPart*>().size(), parts);
    QCOMPARE(QApplication::allWidgets().size(), widgets);
}

void DomCoreBindingsTest::createdDocumentIsSameOriginWithItsCreator_data()
{
    QTest::addColumn<bool>("localFile");
    QTest::newRow("web page") << false;
    // Each local file is an origin of its own, so only the creator's own origin makes them one.
    QTest::newRow("local file") << true;
}

void DomCoreBindingsTest::createdDocumentIsSameOriginWithItsCreator()
{
    QFETCH(bool, localFile);
    // Deletes the folder when the function ends, so the page file exists for as long as the test
    // uses it.
    QTemporaryDir folder;
    QUrl url(QStringLiteral("http://a.example.org/dir/page.html"));
    if (localFile) {
        const QString path = writeFile(folder.path(), QStringLiteral("page.html"), QByteArray(s_page));
        QVERIFY(!path.isEmpty());
        url = QUrl::fromLocalFile(path);
    }
    // Replaces the page that init loaded, so the document has to be fetched again below.
    loadPage(m_part, url.toString(), QString::fromLatin1(s_page));
    DOM::DocumentImpl* creator = m_part->xmlDocImpl();
    // The impl from init was taken from the earlier document. It is exposed again so that the
    // script works with the implementation of the page now loaded.
    expose(m_part, "impl",
        [creator](Sarv::ExecState* exec) { return Sarv::wrapDOMImplementation(exec, creator->implementation()); });
    // The page's own script makes the documents, which is what gives them the page as their
    // creator.
    run(m_part,
        QStringLiteral("var made = impl.createDocument(null, 'root', null),"
                       " html = impl.createHTMLDocument('t');"));
    for (const char* name : {"made", "html"}) {
        DOM::NodeImpl* node = scriptNode(m_part, name);
        // Must come before the cast below, which is valid only for a document node. The name is
        // printed on failure to tell the two cases apart.
        QVERIFY2(node && node->isDocumentNode(), name);
        DOM::DocumentImpl* made = static_cast<DOM::DocumentImpl*>(node);
        QVERIFY2(made->origin()->isSameOrigin(*creator->origin()), name);
        // The result must be a new document with no part showing it, so the matching origin cannot
        // have come from a part of its own.
        QVERIFY2(made != creator && !made->part(), name);
    }
    // The address is compared only for the createDocument result, not for the one from
    // createHTMLDocument.
    QCOMPARE(static_cast<DOM::DocumentImpl*>(scriptNode(m_part, "made"))->url(), creator->url());
}

// Calls the wrapping functions directly: repeated calls must give the same object, and a null
// pointer must become the script's null.
void DomCoreBindingsTest::cachedFactoriesKeepOneWrapper()
{
    DOM::DocumentImpl* document = m_part->xmlDocImpl();
    DOM::ElementImpl* p = document->getElementById(DOM::DOMString("p"));
    Sarv::EntryScope scope;
    Sarv::ExecState* exec = m_part->jScript()->interpreter()->globalExec();
    const Sarv::JSValue implementation = Sarv::wrapDOMImplementation(exec, document->implementation());
    QVERIFY(implementation.isObject());
    QCOMPARE(Sarv::wrapDOMImplementation(exec, document->implementation()).getObject(), implementation.getObject());
    // The wrapper must count as true, so that a script's check for its presence succeeds.
    QVERIFY(implementation.toBoolean(exec));
    const Sarv::JSValue map = Sarv::wrapNamedNodeMap(exec, p->attributes());
    QCOMPARE(Sarv::wrapNamedNodeMap(exec, p->attributes()).getObject(), map.getObject());
    QCOMPARE(map.getObject()->classInfo()->className, "NamedNodeMap");
    QVERIFY(Sarv::wrapDOMImplementation(exec, nullptr).isNull());
    QVERIFY(Sarv::wrapNamedNodeMap(exec, nullptr).isNull());
    QVERIFY(Sarv::wrapNodeList(exec, nullptr).isNull());
    // A list nobody holds yet lives with its wrapper.
    const Sarv::JSValue list = Sarv::wrapNodeList(exec, p->childNodes());
    // The paragraph has two children, the text "hello" and the b element.
    QCOMPARE(list.getObject()->get(exec, Sarv::Identifier("length")).toNumber(exec), 2.0);
}

void DomCoreBindingsTest::namedNodesCollection()
{
    DOM::DocumentImpl* document = m_part->xmlDocImpl();
    DOM::NodeImpl* p = document->getElementById(DOM::DOMString("p"));
    // A node that only the collection holds lives as long as the collection.
    DOM::NodeImpl* detached = document->createElement(DOM::DOMString("em"));
    // Capturing by reference is fine because expose runs the function before the locals go out of
    // scope.
    expose(m_part, "coll", [&](Sarv::ExecState* exec) {
        return Sarv::JSValue(new Sarv::DOMNamedNodesCollection(exec, {p, detached}));
    });
    // The collection answers to length and indices, with undefined past the end, but has no item
    // method, unlike a NodeList.
    QCOMPARE(
        run(m_part,
            QStringLiteral("[coll.length, coll[0] === p, coll[1].nodeName, coll[2] === undefined, typeof coll.item,"
                           " String(coll)].join()")),
        QStringLiteral("2,true,EM,true,undefined,[object DOMNamedNodesCollection]"));
}

// Access is decided between the origin of the running script and that of the node's document. The
// page and one frame share a host, the other frame has a different one, and two further documents
// are shown by no part.
void DomCoreBindingsTest::mayAccessNode()
{
    RecordingPart* same = addFrame(m_part, QStringLiteral("same"), QStringLiteral("http://a.example.org/s.html"));
    RecordingPart* other = addFrame(m_part, QStringLiteral("other"), QStringLiteral("http://b.example.org/o.html"));
    QVERIFY(same->xmlDocImpl() && other->xmlDocImpl());
    // Windows of the frames exist once their scripts have run.
    run(same, QStringLiteral("1"));
    run(other, QStringLiteral("1"));
    DOM::DocumentImpl* own = m_part->xmlDocImpl();
    // A document this page's script made, and one the host made through the same implementation.
    run(m_part, QStringLiteral("var unshown = document.implementation.createDocument(null, 'r', null);"));
    DOM::NodeImpl* unshown = scriptNode(m_part, "unshown");
    QVERIFY(unshown && unshown->isDocumentNode());
    // Held by the test so that the pointer stays valid across the checks below, whatever becomes
    // of the script's wrapper.
    unshown->ref();
    int code = 0;
    DOM::DocumentImpl* foreign
        = own->implementation()->createDocument(DOM::DOMString(), DOM::DOMString(), nullptr, nullptr, code);
    QVERIFY(foreign);
    foreign->ref();
    {
        Sarv::EntryScope scope;
        Sarv::ExecState* exec = m_part->jScript()->interpreter()->globalExec();
        // No node means nothing to protect, so null is allowed.
        QVERIFY(Sarv::mayAccessNode(exec, nullptr));
        QVERIFY(Sarv::mayAccessNode(exec, own->body()));
        QVERIFY(Sarv::mayAccessNode(exec, same->xmlDocImpl()->body()));
        QVERIFY(!Sarv::mayAccessNode(exec, other->xmlDocImpl()->body()));
        // A document no component shows answers to the origin its maker gave it alone.
        QVERIFY(Sarv::mayAccessNode(exec, unshown));
        // The same implementation made both unshown documents, so that alone grants nothing. This
        // one was made by a direct call outside any script and stays out of reach.
        QVERIFY(!Sarv::mayAccessNode(exec, foreign));
        // The frame did not make the document, but it shares the origin of the page that did, and
        // that is enough.
        QVERIFY(Sarv::mayAccessNode(same->jScript()->interpreter()->globalExec(), unshown));
        // The other frame's script may reach its own nodes, and not the parent's.
        Sarv::ExecState* otherExec = other->jScript()->interpreter()->globalExec();
        QVERIFY(Sarv::mayAccessNode(otherExec, other->xmlDocImpl()->body()));
        QVERIFY(!Sarv::mayAccessNode(otherExec, own->body()));
        // The refusal works in both directions: neither the parent's shown page nor the document
        // its script made is open to the other host.
        QVERIFY(!Sarv::mayAccessNode(otherExec, unshown));
    }
    // Both references are given back after the scope has closed, when no check needs the documents
    // any more.
    foreign->deref();
    unshown->deref();
}

// Creates the QApplication that the parts and the widget count need. The moc include after it is
// required because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(DomCoreBindingsTest)
#include "tst_dom_core_bindings.moc"
