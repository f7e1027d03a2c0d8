/*
 * Checks how elements, attribute nodes, the document's id table and class name lists behave
 * together, using Qt Test. Data slots supply rows of inputs with the expected exception code or
 * result, and the test of the same name builds a new document or list, runs the operation and
 * compares what is left. Tests that need an element inside a document mostly start from Page,
 * whose element also writes to a log that some tests read. Id tests depend on whether the element
 * is in the document when its id changes, since that decides what getElementById can find. Nodes
 * kept outside a tree are held by a NodeRef for as long as the test uses them.
 */
#include "dom_fixture.h"

#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/class_name_list.h"
#include "core/element_mapping_cache.h"
#include "core/named_attr_map_impl.h"

#include <QRegularExpression>
#include <QtTest>

#include <vector>

using namespace DOM;

namespace {

const char* const xlink = "http://www.w3.org/1999/xlink";
const char* const xmlns = "http://www.w3.org/2000/xmlns/";
const char* const xml = "http://www.w3.org/XML/1998/namespace";

// A document with one logging element as its child. Members are destroyed in reverse order of
// declaration, so document goes before log; swapping the two would leave the element with a
// pointer to a destroyed list during teardown.
struct Page {
    // The element is inserted at once, so an id set on it later counts as set inside the document.
    // The insertion's code is dropped here; a failure would only show up in the tests.
    Page()
    {
        element = new LoggingElement(document.get(), QStringLiteral("item"), &log);
        int code = 0;
        document->appendChild(element, code);
    }
    ElementImpl* byId(const char* id) { return document->getElementById(DOMString(id)); }
    QStringList log; // outlives the document, whose teardown still reaches the element
    DocumentHolder document;
    // A plain pointer without a reference of its own: it is usable while the element stays in the
    // document or something else holds it.
    LoggingElement* element;
};

// Turns a data column into a DOMString that can be null. QString treats null and empty as equal in
// comparisons, so rows spell null as the text "<null>", while "" stays an empty, non-null string.
// The difference matters: setAttributeNS with "x:y" gives 14 for a null URI and 0 for an empty
// one.
DOMString ns(const QString& uri)
{
    return uri == QLatin1String("<null>") ? DOMString() : DOMString(uri);
}

} // namespace

// Qt Test calls the private slots as tests, and a slot named with the suffix _data fills the table
// for the slot without it. The class has no fields, so nothing is carried from one test or row to
// the next through it.
class TestElementApi : public QObject {
    Q_OBJECT

private slots:
    void attributeApi_data();
    void attributeApi();
    void htmlNamesFoldCase();
    void xmlNamesKeepCase();
    void prefixes_data();
    void prefixes();
    void attributeNodes();
    void attributeNodeOperations();
    void idRegistration_data();
    void idRegistration();
    void idRegistrationThroughAttrNodes();
    void duplicateIds();
    void emptyIdsAreNeverRegistered();
    void unregisteredIdIsNotFound();
    void clones_data();
    void clones();
    void classNameList_data();
    void classNameList();
    void classNameListGrowsPastInlineSlots();
    void classNameListsInTurn();
    void elementTraversal();
};

// A row holds one operation, its arguments, the exception code it must give and the number of
// attributes the page's element must have afterwards. Rows whose operation starts with "remove" or
// "get", or ends with "Node", begin with a lang attribute already set, so a count of 1 there means
// that lang survived.
void TestElementApi::attributeApi_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("namespaceURI");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::addColumn<int>("count"); // attributes afterwards

    QTest::newRow("set") << "set"
                         << ""
                         << "title" << 0 << 1;
    // Two kinds of bad name are told apart: a character that is not allowed gives 5, while a null
    // name, or a colon or reserved prefix in the wrong place, gives 14. In both cases the
    // attribute must not be created, hence the count of 0.
    QTest::newRow("set invalid") << "set"
                                 << ""
                                 << "1abc" << 5 << 0;
    QTest::newRow("set space") << "set"
                               << ""
                               << "a b" << 5 << 0;
    QTest::newRow("set null name") << "set"
                                   << ""
                                   << "<null>" << 14 << 0;
    QTest::newRow("set colon first") << "set"
                                     << ""
                                     << ":a" << 14 << 0;
    QTest::newRow("set colon last") << "set"
                                    << ""
                                    << "a:" << 14 << 0;
    QTest::newRow("set xml prefix") << "set"
                                    << ""
                                    << "xml:lang" << 14 << 0;
    QTest::newRow("set xmlns prefix") << "set"
                                      << ""
                                      << "xmlns:x" << 14 << 0;
    // Without a namespace argument the prefixes xml and xmlns are refused, but an unknown prefix
    // is accepted and the attribute is stored.
    QTest::newRow("set other prefix") << "set"
                                      << ""
                                      << "x:y" << 0 << 1;
    QTest::newRow("setNS") << "setNS" << xlink << "xlink:href" << 0 << 1;
    QTest::newRow("setNS null uri prefixed") << "setNS"
                                             << "<null>"
                                             << "x:y" << 14 << 0;
    // An empty URI is enough for a prefixed name, in contrast to the null URI in the row before.
    QTest::newRow("setNS empty uri prefixed") << "setNS"
                                              << ""
                                              << "x:y" << 0 << 1;
    QTest::newRow("setNS xml right uri") << "setNS" << xml << "xml:lang" << 0 << 1;
    QTest::newRow("setNS xml wrong uri") << "setNS" << xlink << "xml:lang" << 14 << 0;
    QTest::newRow("setNS xmlns right uri") << "setNS" << xmlns << "xmlns:a" << 0 << 1;
    // The xmlns rule runs both ways: the name xmlns, alone or as a prefix, needs the xmlns URI,
    // and that URI accepts no other name, as the row with the plain name "a" shows.
    QTest::newRow("setNS xmlns whole name") << "setNS" << xmlns << "xmlns" << 0 << 1;
    QTest::newRow("setNS xmlns wrong uri") << "setNS" << xlink << "xmlns:a" << 14 << 0;
    QTest::newRow("setNS xmlns uri other name") << "setNS" << xmlns << "a" << 14 << 0;
    QTest::newRow("setNS invalid") << "setNS" << xlink << "1a" << 5 << 0;
    // Removing by plain name is silent when nothing matches: code 0, and lang is still there. The
    // same miss through removeAttributeNS gives 8.
    QTest::newRow("remove absent") << "remove"
                                   << ""
                                   << "nothing" << 0 << 1;
    QTest::newRow("remove present") << "remove"
                                    << ""
                                    << "lang" << 0 << 0;
    QTest::newRow("removeNS absent") << "removeNS" << xlink << "nothing" << 8 << 1;
    QTest::newRow("removeNS present") << "removeNS"
                                      << ""
                                      << "lang" << 0 << 0;
    // A null local name is reported as not found, with 8, by the namespace calls for removing and
    // reading. It is not treated as a malformed name, which would give 5 or 14 in the set rows.
    QTest::newRow("removeNS null name") << "removeNS"
                                        << ""
                                        << "<null>" << 8 << 1;
    QTest::newRow("getNS null name") << "getNS"
                                     << ""
                                     << "<null>" << 8 << 1;
    QTest::newRow("getNodeNS null name") << "getNodeNS"
                                         << ""
                                         << "<null>" << 8 << 1;
    // The name column is unused for setNode; the test passes a null node.
    QTest::newRow("setNode null") << "setNode"
                                  << ""
                                  << "" << 8 << 1;
    QTest::newRow("removeNode null") << "removeNode"
                                     << ""
                                     << "" << 8 << 1;
    // Here the name column is a switch and not an attribute name: "foreign" makes the test pass a
    // lang node that belongs to another element. The page's own lang must stay even though the
    // names are equal, so removal has to match the node itself.
    QTest::newRow("removeNode foreign") << "removeNode"
                                        << ""
                                        << "foreign" << 8 << 1;
}

// Runs one row. Calls that should return nothing are checked for a null result inside their
// branch, and the code and the attribute count are compared at the end for whichever operation
// ran.
void TestElementApi::attributeApi()
{
    QFETCH(QString, operation);
    QFETCH(QString, namespaceURI);
    QFETCH(QString, name);
    QFETCH(int, code);
    QFETCH(int, count);

    Page page;
    const DOMString qname = name == QLatin1String("<null>") ? DOMString() : DOMString(name);
    // Matches remove, removeNS, removeNode, getNS, getNodeNS and setNode. The operations set and
    // setNS do not match and start from an element with no attributes, so their count is 1 on
    // success and 0 on failure.
    const bool presetLang = operation.startsWith(QLatin1String("remove")) || operation.startsWith(QLatin1String("get"))
        || operation.endsWith(QLatin1String("Node"));
    int result = 0;
    if (presetLang)
        page.element->setAttribute(DOMString("lang"), DOMString("en"), result);
    QCOMPARE(result, 0);

    if (operation == "set") {
        page.element->setAttribute(qname, DOMString("v"), result);
        // The value is read back only after success; for a refused name the final count shows that
        // nothing was stored.
        if (!result)
            QCOMPARE(page.element->getAttribute(qname).string(), QStringLiteral("v"));
    } else if (operation == "setNS") {
        page.element->setAttributeNS(ns(namespaceURI), qname, DOMString("v"), result);
    } else if (operation == "remove") {
        page.element->removeAttribute(qname, result);
    } else if (operation == "removeNS") {
        page.element->removeAttributeNS(ns(namespaceURI), qname, result);
    } else if (operation == "getNS") {
        QVERIFY(page.element->getAttributeNS(ns(namespaceURI), qname, result).isNull());
    } else if (operation == "getNodeNS") {
        QVERIFY(!page.element->getAttributeNodeNS(ns(namespaceURI), qname, result));
    } else if (operation == "setNode") {
        QVERIFY(!page.element->setAttributeNode(nullptr, result));
    } else if (operation == "removeNode") {
        // Stays null unless the row asks for a foreign node, which gives the "removeNode null"
        // case.
        AttrImpl* node = nullptr;
        // The other element is never put into a tree, so this reference keeps it, and the
        // attribute node taken from it, alive through the removal attempt.
        NodeRef keep;
        if (name == "foreign") {
            XMLElementImpl* other = makeElement(page.document.get(), QStringLiteral("other"));
            keep = other;
            other->setAttribute(DOMString("lang"), DOMString("fr"), result);
            node = other->getAttributeNode(DOMString("lang"));
        }
        QVERIFY(!page.element->removeAttributeNode(node, result));
    }
    QCOMPARE(result, code);
    QCOMPARE(int(page.element->attributes()->length()), count);
}

// With HTMLNamesFlag set, names given by the caller are folded before lookup, so "ID", "id", "Id"
// and "iD" all reach one attribute.
void TestElementApi::htmlNamesFoldCase()
{
    DocumentHolder document;
    XMLElementImpl* div = new XMLElementImpl(document.get(), xhtmlNamespace, ID_DIV, emptyPrefix);
    NodeRef keep(div);
    // The element is created as a generic XML element, so the flag is set by hand. It also makes
    // tagName report upper case, while qualifiedTagName keeps the stored lower-case "div".
    div->setFlag(NodeImpl::HTMLNamesFlag, true);
    QCOMPARE(div->tagName().string(), QStringLiteral("DIV"));
    QCOMPARE(div->qualifiedTagName().string(), QStringLiteral("div"));
    int code = 0;
    div->setAttribute(DOMString("ID"), DOMString("x"), code);
    QCOMPARE(div->getAttribute(DOMString("id")).string(), QStringLiteral("x"));
    QVERIFY(div->hasAttribute(DOMString("Id")));
    // The folded name must map to the predefined id attribute and not to a new name that is merely
    // spelled "ID"; id registration relies on that number.
    QCOMPARE(div->attributes()->idAt(0), idAttributeId);
    AttrImpl* node = div->getAttributeNode(DOMString("iD"));
    QVERIFY(node);
    QCOMPARE(node->nodeName().string(), QStringLiteral("id"));
    QVERIFY(node->namespaceURI().isNull());
    div->removeAttribute(DOMString("ID"), code);
    QCOMPARE(code, 0);
    QVERIFY(!div->hasAttributes());
}

// Without the HTML flag the names are compared exactly: "title" does not find "Title", and an
// empty name finds nothing.
void TestElementApi::xmlNamesKeepCase()
{
    Page page;
    QCOMPARE(page.element->tagName().string(), QStringLiteral("item"));
    int code = 0;
    page.element->setAttribute(DOMString("Title"), DOMString("x"), code);
    QVERIFY(page.element->getAttribute(DOMString("title")).isNull());
    QCOMPARE(page.element->getAttribute(DOMString("Title")).string(), QStringLiteral("x"));
    QVERIFY(page.element->getAttribute(DOMString("")).isNull());
    QVERIFY(!page.element->hasAttribute(DOMString("")));
    // A prefixed and an unprefixed attribute of one local name are different attributes by name.
    page.element->setAttribute(DOMString("p:Title"), DOMString("y"), code);
    // "p:Title" must not overwrite "Title": the plain-name calls compare the prefix as well, so
    // both entries exist side by side.
    QCOMPARE(page.element->attributes()->length(), 2u);
    QCOMPARE(page.element->getAttribute(DOMString("p:Title")).string(), QStringLiteral("y"));
    // By namespace, the empty namespace finds the first of them.
    QCOMPARE(page.element->getAttributeNS(DOMString(), DOMString("Title"), code).string(), QStringLiteral("x"));
    // For lookup a null and an empty namespace mean the same thing, unlike in setAttributeNS,
    // where a prefixed name is refused for null and accepted for empty.
    QVERIFY(page.element->hasAttributeNS(DOMString(""), DOMString("Title")));
    QVERIFY(!page.element->hasAttributeNS(DOMString(xlink), DOMString("Title")));
}

void TestElementApi::prefixes_data()
{
    QTest::addColumn<QString>("prefix");
    QTest::addColumn<int>("code");
    QTest::newRow("plain") << "p" << 0;
    QTest::newRow("invalid") << "1p" << 5;
    QTest::newRow("xml outside the xml namespace") << "xml" << 14;
    QTest::newRow("null") << "<null>" << 0;
}

// Applies the same prefix to an element and then to an attribute node, which must answer with the
// same code.
void TestElementApi::prefixes()
{
    QFETCH(QString, prefix);
    QFETCH(int, code);
    Page page;
    // Starts at a value that no row expects, so setPrefix has to write 0 itself on success;
    // leaving the argument untouched would fail the comparison.
    int result = -1;
    page.element->setPrefix(ns(prefix), result);
    QCOMPARE(result, code);
    // A null prefix removes the prefix part, so the tag name is "item" again with no colon. After
    // a refusal the name is not examined.
    if (!code)
        QCOMPARE(page.element->tagName().string(), (prefix == "p" ? QStringLiteral("p:item") : QStringLiteral("item")));
    page.element->setAttribute(DOMString("a"), DOMString("v"), result);
    AttrImpl* node = page.element->getAttributeNode(DOMString("a"));
    node->setPrefix(ns(prefix), result);
    QCOMPARE(result, code);
}

// Covers the text children behind an attribute's value, first on a node without an owner and then
// on one that belongs to an element.
void TestElementApi::attributeNodes()
{
    DocumentHolder document;
    AttrImpl* node = new AttrImpl(nullptr, document.get(), emptyNamespace, localNamePart(attributeId("title")),
        emptyPrefix, DOMString("").implementation());
    NodeRef keep(node);
    // A node constructed with an empty value has no text child, whereas setValue with an empty
    // string creates one, so the count below is 1.
    QVERIFY(!node->firstChild());
    int code = 0;
    node->setValue(DOMString(""), code);
    QCOMPARE(node->childNodeCount(), 1ul);
    QCOMPARE(node->value().string(), QString(""));
    node->setValue(DOMString(), code);
    // A null value is refused with 2, and the existing text child must survive the failed call.
    QCOMPARE(code, 2);
    QCOMPARE(node->childNodeCount(), 1ul);

    // Owned: a further text child changes the value, and the element hears of it once.
    Page page;
    page.element->setAttribute(DOMString("title"), DOMString("ab"), code);
    AttrImpl* owned = page.element->getAttributeNode(DOMString("title"));
    // Drops the entries from setting up the attribute, so the comparison below sees just what
    // appendChild caused.
    page.log.clear();
    owned->appendChild(new TextImpl(page.document.get(), DOMString("cd")), code);
    QCOMPARE(code, 0);
    QCOMPARE(page.element->getAttribute(DOMString("title")).string(), QStringLiteral("abcd"));
    // Compares the complete filtered list, so a second notification for the same change would fail
    // as well as a missing one. The value is already the joined one, "ab" plus "cd".
    QCOMPARE(page.log.filter(QStringLiteral("attr:")), QStringList({QStringLiteral("attr:title=abcd")}));
    // Its clone belongs to nobody and keeps the value.
    NodeImpl* clone = owned->cloneNode(false);
    QVERIFY(!static_cast<AttrImpl*>(clone)->ownerElement());
    QCOMPARE(clone->nodeValue().string(), QStringLiteral("abcd"));
    QCOMPARE(clone->childNodeCount(), 1ul);
    // cloneNode hands back a node that carries a reference for the caller. No NodeRef took this
    // one over, so it is released by hand.
    clone->deref();
}

// Follows attribute nodes between two elements. A node can have one owner at a time, and
// setAttributeNode returns the node it displaced.
void TestElementApi::attributeNodeOperations()
{
    Page page;
    int code = 0;
    page.element->setAttribute(DOMString("title"), DOMString("one"), code);
    AttrImpl* own = page.element->getAttributeNode(DOMString("title"));
    // Setting a node on the element that already owns it succeeds and returns that same node.
    QCOMPARE(page.element->setAttributeNode(own, code).get(), static_cast<NodeImpl*>(own));
    QCOMPARE(code, 0);

    XMLElementImpl* other = makeElement(page.document.get(), QStringLiteral("other"));
    NodeRef keepOther(other);
    other->setAttribute(DOMString("title"), DOMString("two"), code);
    // The node still belongs to other, so the call returns null with 10 and must not take it away;
    // the move below works because the node is removed from other first.
    QVERIFY(!page.element->setAttributeNode(other->getAttributeNode(DOMString("title")), code));
    QCOMPARE(code, 10);

    // Moving a node: remove it from one element and set it on another.
    code = 0;
    // The returned reference keeps the node alive while neither element owns it.
    NodeRef moved = other->removeAttributeNode(other->getAttributeNode(DOMString("title")), code);
    QCOMPARE(code, 0);
    NodeRef replaced = page.element->setAttributeNode(static_cast<AttrImpl*>(moved.get()), code);
    QCOMPARE(code, 0);
    // The displaced node has the same name as the one moved in. It comes back to the caller and no
    // longer has an owner element.
    QCOMPARE(replaced.get(), static_cast<NodeImpl*>(own));
    QVERIFY(!own->ownerElement());
    QCOMPARE(page.element->getAttribute(DOMString("title")).string(), QStringLiteral("two"));
    QCOMPARE(static_cast<AttrImpl*>(moved.get())->ownerElement(), static_cast<ElementImpl*>(page.element));
    QVERIFY(!other->hasAttributes());
}

// A row is a list of steps separated by spaces, run on an element that starts inside the document.
// For "s:a o s:b i", id a is registered, leaving drops it, b is set outside without being
// registered, and entering registers b, so just "b" is found.
void TestElementApi::idRegistration_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("found"); // the ids getElementById finds afterwards
    // s=set, r=remove, o=out of the document, i=into the document, n=set name, m=remove name
    QTest::newRow("set in document") << "s:a"
                                     << "a";
    QTest::newRow("change") << "s:a s:b"
                            << "b";
    QTest::newRow("remove") << "s:a r"
                            << "";
    QTest::newRow("set then leave") << "s:a o"
                                    << "";
    QTest::newRow("set outside then enter") << "o s:a i"
                                            << "a";
    QTest::newRow("change outside") << "s:a o s:b i"
                                    << "b";
    QTest::newRow("remove outside") << "s:a o r i"
                                    << "";
    // The id and name attributes are separate: removing name must neither remove the id nor undo
    // its registration.
    QTest::newRow("removing name keeps the id") << "s:a n:x m"
                                                << "a";
    QTest::newRow("removing name, then leaving") << "s:a n:x m o"
                                                 << "";
    QTest::newRow("has-id flag cleared, then leaving") << "s:a f o"
                                                       << "";
}

// Plays the steps of a row, then asks the document for both ids and finally checks that the id
// table is empty.
void TestElementApi::idRegistration()
{
    QFETCH(QString, steps);
    QFETCH(QString, found);
    DocumentHolder document;
    XMLElementImpl* root = makeElement(document.get(), QStringLiteral("root"));
    int code = 0;
    document->appendChild(root, code);
    XMLElementImpl* element = makeElement(document.get(), QStringLiteral("e"));
    // Needed for the "o" step: removal from root drops the tree's hold on the element, and later
    // steps go on using it.
    NodeRef keep(element);
    root->appendChild(element, code);
    const quint32 nameId = attributeId("name");
    for (const QString& step : steps.split(QLatin1Char(' '))) {
        // Takes what follows the colon, such as "a" from "s:a". For a step of one letter it is
        // empty and goes unused.
        const QString value = step.mid(2);
        switch (step.at(0).toLatin1()) {
        case 's':
            element->setAttributeById(idAttributeId, DOMString(value));
            break;
        case 'r':
            element->removeAttributeById(idAttributeId, code);
            break;
        case 'o':
            root->removeChild(element, code);
            break;
        case 'i':
            root->appendChild(element, code);
            break;
        case 'n':
            element->setAttributeById(nameId, DOMString(value));
            break;
        case 'm':
            element->removeAttributeById(nameId, code);
            break;
        // Clears the flag alone and leaves the attribute in place. A later "o" step must still
        // unregister the id, so leaving the document cannot depend on this flag.
        case 'f':
            element->setFlag(NodeImpl::HasIdFlag, false);
            break;
        }
        QCOMPARE(code, 0);
    }
    for (const char* id : {"a", "b"}) {
        // A substring test is enough because the ids are single letters; an empty column contains
        // neither, so both lookups must return null.
        const bool expected = found.contains(QLatin1String(id));
        QCOMPARE(document->getElementById(DOMString(id)), expected ? static_cast<ElementImpl*>(element) : nullptr);
    }
    // Whatever happened, nothing stale is left once the element is gone.
    root->removeChild(element, code);
    // Rows that end outside the document make the removal above fail, so its code is not compared.
    // Giving up the last reference held here comes before the size check, so that the element's
    // destruction is covered too.
    keep = nullptr;
    QCOMPARE(document->elementsById().size(), 0);
}

// Changes the id through attribute nodes instead of through the element. The table must follow the
// node the element owns at the time: a becomes b through setValue, c replaces b through a new
// node, and removing that node leaves the table empty.
void TestElementApi::idRegistrationThroughAttrNodes()
{
    Page page;
    int code = 0;
    page.element->setAttribute(DOMString("id"), DOMString("a"), code);
    AttrImpl* node = page.element->getAttributeNode(DOMString("id"));
    node->setValue(DOMString("b"), code);
    QVERIFY(!page.byId("a"));
    QCOMPARE(page.byId("b"), static_cast<ElementImpl*>(page.element));
    // A free id node set on the element takes over the registration.
    AttrImpl* fresh = new AttrImpl(
        nullptr, page.document.get(), emptyNamespace, ATTR_ID, emptyPrefix, DOMString("c").implementation());
    // Holding the result keeps the displaced node alive, because it is written to again further
    // down.
    NodeRef replaced = page.element->setAttributeNode(fresh, code);
    QCOMPARE(replaced.get(), static_cast<NodeImpl*>(node));
    QVERIFY(!page.byId("b"));
    QCOMPARE(page.byId("c"), static_cast<ElementImpl*>(page.element));
    // The replaced node no longer speaks for the element.
    node->setValue(DOMString("d"), code);
    QVERIFY(!page.byId("d"));
    NodeRef removed = page.element->removeAttributeNode(fresh, code);
    QCOMPARE(code, 0);
    QVERIFY(!page.byId("c"));
    QCOMPARE(page.document->elementsById().size(), 0);
}

// Two elements with one id share a record that counts them. Its element field is a remembered
// answer, empty until a lookup has found the first holder in document order.
void TestElementApi::duplicateIds()
{
    DocumentHolder document;
    XMLElementImpl* root = makeElement(document.get(), QStringLiteral("root"));
    int code = 0;
    document->appendChild(root, code);
    XMLElementImpl* first = makeElement(document.get(), QStringLiteral("first"));
    XMLElementImpl* second = makeElement(document.get(), QStringLiteral("second"));
    root->appendChild(first, code);
    root->appendChild(second, code);
    // The id is given to second before first, so the order of registration and the order in the
    // document differ and the lookup can tell which one decides.
    second->setAttributeById(idAttributeId, DOMString("x"));
    first->setAttributeById(idAttributeId, DOMString("x"));
    ElementMappingCache::Record* record = document->elementsById().get(DOMString("x"));
    QCOMPARE(record->count, 2);
    QVERIFY(!record->element);
    QCOMPARE(document->getElementById(DOMString("x")), static_cast<ElementImpl*>(first)); // document order
    // The lookup has stored its answer in the record, where it was null before.
    QCOMPARE(record->element, static_cast<ElementImpl*>(first));
    root->removeChild(first, code);
    // The record is read through the same pointer after the removal, which relies on it staying in
    // the table while one holder remains. Count drops from 2 to 1, and the remembered element is
    // cleared because it was the one removed; the next lookup finds second.
    QCOMPARE(record->count, 1);
    QVERIFY(!record->element);
    QCOMPARE(document->getElementById(DOMString("x")), static_cast<ElementImpl*>(second));
}

void TestElementApi::emptyIdsAreNeverRegistered()
{
    Page page;
    page.element->setAttributeById(idAttributeId, DOMString(""));
    QCOMPARE(page.document->elementsById().size(), 0);
    QVERIFY(!page.document->getElementById(DOMString("")));
    // The match is against whole entries, so this fails just for an entry with nothing after the
    // colon, that is, an empty id being announced.
    QVERIFY(!page.log.contains(QStringLiteral("addId:")));
}

// The value is put straight into the attribute map, so the element is never told and the id table
// stays as it was. Finding such an id would mean that lookup searches attributes instead of
// trusting the table.
void TestElementApi::unregisteredIdIsNotFound()
{
    // An attribute written without notice (as the style write-back does) registers nothing.
    Page page;
    page.element->attributes()->setValueSilently(idAttributeId, DOMString("quiet").implementation());
    QVERIFY(!page.byId("quiet"));
}

void TestElementApi::clones_data()
{
    QTest::addColumn<bool>("deep");
    QTest::newRow("shallow") << false;
    QTest::newRow("deep") << true;
}

// A clone must copy the name, prefix and attributes whether it is deep or not, and copy children
// only when deep. Afterwards the copy is changed and the source is checked for side effects.
void TestElementApi::clones()
{
    QFETCH(bool, deep);
    DocumentHolder document;
    XMLElementImpl* source = new XMLElementImpl(document.get(), svgNamespace, ID_DIV, emptyPrefix);
    NodeRef keepSource(source);
    int code = 0;
    source->setPrefix(DOMString("s"), code);
    source->setAttribute(DOMString("title"), DOMString("t"), code);
    source->setAttribute(DOMString("lang"), DOMString("en"), code);
    // Asking for the node before cloning gives title an attribute node while lang is left as it
    // was set, so the copy starts from both situations.
    AttrImpl* sourceNode = source->getAttributeNode(DOMString("title"));
    XMLElementImpl* child = makeElement(document.get(), QStringLiteral("child"));
    source->appendChild(child, code);
    child->appendChild(new TextImpl(document.get(), DOMString("text")), code);

    NodeImpl* copy = source->cloneNode(deep);
    NodeRef keepCopy(copy);
    // Drops the reference that cloneNode returned, now that keepCopy holds its own. In the
    // opposite order the copy could be destroyed before it was held.
    copy->deref();
    ElementImpl* clone = static_cast<ElementImpl*>(copy);
    QVERIFY(clone->isGenericXMLElement());
    QCOMPARE(clone->id(), source->id());
    QCOMPARE(clone->qualifiedTagName().string(), QStringLiteral("s:div"));
    QCOMPARE(clone->attributes()->length(), 2u);
    QCOMPARE(describeTree(clone), deep ? QStringLiteral("s:div(child(#text))") : QStringLiteral("s:div"));
    // Independent attribute nodes and values.
    AttrImpl* cloneNode = clone->getAttributeNode(DOMString("title"));
    // The copy needs its own node with itself as owner; a shared one would let the setValue below
    // reach the source.
    QVERIFY(cloneNode != sourceNode);
    QCOMPARE(cloneNode->ownerElement(), clone);
    cloneNode->setValue(DOMString("changed"), code);
    clone->setAttribute(DOMString("lang"), DOMString("de"), code);
    QCOMPARE(source->getAttribute(DOMString("title")).string(), QStringLiteral("t"));
    QCOMPARE(source->getAttribute(DOMString("lang")).string(), QStringLiteral("en"));
    if (deep) {
        // Goes from s:div to child to its text node and edits that text, which shows whether a
        // deep copy duplicated the character data two levels down.
        static_cast<TextImpl*>(clone->firstChild()->firstChild())->appendData(DOMString("!"), code);
        QCOMPARE(child->firstChild()->nodeValue().string(), QStringLiteral("text"));
    }
    // The helper returns an empty string when it finds nothing wrong, so a failure prints its
    // description.
    QCOMPARE(checkTreeIntegrity(clone), QString());
}

// A row gives the attribute text, whether names are folded to lower case, and the names in order.
// Duplicates are kept: "A a" folded gives "a" twice.
void TestElementApi::classNameList_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("lowerCase");
    QTest::addColumn<QStringList>("names");
    QTest::newRow("separators only") << " \t\n\f\r " << false << QStringList();
    QTest::newRow("empty") << "" << false << QStringList();
    QTest::newRow("padded") << " a  b " << false << QStringList({"a", "b"});
    QTest::newRow("quirks folds") << "A a" << true << QStringList({"a", "a"});
    QTest::newRow("standards keeps case") << "A a" << false << QStringList({"A", "a"});
    // U+00A0 belongs to the name, so the text stays one name of three characters.
    QTest::newRow("non-breaking space is no separator")
        << QString::fromUtf8("a\u00a0b") << false << QStringList({QString::fromUtf8("a\u00a0b")});
}

void TestElementApi::classNameList()
{
    QFETCH(QString, value);
    QFETCH(bool, lowerCase);
    QFETCH(QStringList, names);
    ClassNameList* list = nullptr;
    // The first call creates the list from a null pointer and the second reuses the variable, so
    // none of the three old names may show up. This also holds for empty text, which must leave a
    // list with count 0 and not a null pointer.
    ClassNameList::parse(list, DOMString("stale old names"), false);
    ClassNameList::parse(list, DOMString(value), lowerCase);
    QStringList actual;
    for (int i = 0; i < list->count(); ++i)
        actual << list->at(i).string();
    QCOMPARE(actual, names);
    // Equal names share one interned string.
    if (actual.size() == 2 && actual.at(0) == actual.at(1))
        QCOMPARE(list->at(0).implementation(), list->at(1).implementation());
    delete list;
}

// Lists built one after the other, texts coming back after others: each gets the names of its own
// text and case rule, as the same names the first list of that text got.
void TestElementApi::classNameListsInTurn()
{
    const struct {
        const char* value;
        bool lowerCase;
    } steps[] = {
        {"item open", false},
        {"item open", false},
        {"Item Open", false},
        {"Item Open", true},
        {"item opened", false},
        {"ab", false},
        {"ba", false},
        {"item open", true},
        {"c1", false},
        {"c2", false},
        {"c3", false},
        {"c4", false},
        {"c5", false},
        {"c6", false},
        {"c7", false},
        {"c8", false},
        {"Item Open", false},
        {"item open", false},
        {"ab", false},
        {"  ab\t", false},
    };
    // Maps a name to the string body first seen for it; a later list with an equal name must point
    // to that same body.
    QHash<QString, DOMStringImpl*> firstBodies;
    // The lists stay alive until the end, so deleting one cannot free a body whose address is
    // still being compared.
    std::vector<ClassNameList*> kept;
    for (const auto& step : steps) {
        const QString value = QLatin1String(step.value);
        ClassNameList* list = nullptr;
        ClassNameList::parse(list, DOMString(value), step.lowerCase);
        kept.push_back(list);
        // The expected names are worked out separately with Qt: fold if asked, then split on runs
        // of white space and drop empty parts. "Item Open" folded gives item and open, and "
        // ab\t" gives ab.
        const QStringList expected = (step.lowerCase ? value.toLower() : value)
                                         .split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
        QStringList actual;
        for (int i = 0; i < list->count(); ++i) {
            actual << list->at(i).string();
            // QHash inserts a null pointer for a name it has not met, and the reference lets the
            // line below fill that entry in place.
            DOMStringImpl*& first = firstBodies[actual.last()];
            if (!first)
                first = list->at(i).implementation();
            QCOMPARE(list->at(i).implementation(), first);
        }
        QCOMPARE(actual, expected);
    }
    qDeleteAll(kept);
}

// Twenty names make the list grow, and the names stored early must still be right and in order
// afterwards. The second half checks when an attribute map keeps a list.
void TestElementApi::classNameListGrowsPastInlineSlots()
{
    QStringList names;
    for (int i = 0; i < 20; ++i)
        names << QStringLiteral("c%1").arg(i);
    ClassNameList* list = nullptr;
    ClassNameList::parse(list, DOMString(names.join(QLatin1Char(' '))), false);
    QCOMPARE(list->count(), 20);
    for (int i = 0; i < 20; ++i)
        QCOMPARE(list->at(i).string(), names.at(i));
    QVERIFY(list->contains(DOMString("c19")));
    delete list;

    // Through the map: only an element marked as having classes keeps a list.
    Page page;
    page.element->attributes()->updateClassNames(DOMString("x y"));
    // Without HasClassFlag the update creates nothing, so the pointer is still null.
    QVERIFY(!page.element->attributes()->classNames());
    page.element->setFlag(NodeImpl::HasClassFlag, true);
    page.element->attributes()->updateClassNames(DOMString("x y"));
    QCOMPARE(page.element->attributes()->classNames()->count(), 2);
    page.element->setFlag(NodeImpl::HasClassFlag, false);
    page.element->attributes()->updateClassNames(DOMString("x y"));
    // Once a list exists, an update with the flag cleared empties it but keeps the object, so
    // callers see a count of 0 here and not a null pointer.
    QCOMPARE(page.element->attributes()->classNames()->count(), 0);
}

// The children are text, a, comment, b, text, so the non-element nodes sit at both ends and in the
// middle. The element calls must step over them and count 2 of the 5 children.
void TestElementApi::elementTraversal()
{
    DocumentHolder document;
    XMLElementImpl* parent = makeElement(document.get(), QStringLiteral("p"));
    NodeRef keep(parent);
    int code = 0;
    parent->appendChild(new TextImpl(document.get(), DOMString("t")), code);
    XMLElementImpl* a = makeElement(document.get(), QStringLiteral("a"));
    XMLElementImpl* b = makeElement(document.get(), QStringLiteral("b"));
    parent->appendChild(a, code);
    parent->appendChild(new CommentImpl(document.get(), DOMString("c")), code);
    parent->appendChild(b, code);
    parent->appendChild(new TextImpl(document.get(), DOMString("u")), code);
    QCOMPARE(parent->firstElementChild(), static_cast<ElementImpl*>(a));
    QCOMPARE(parent->lastElementChild(), static_cast<ElementImpl*>(b));
    QCOMPARE(a->nextElementSibling(), static_cast<ElementImpl*>(b));
    QCOMPARE(b->previousElementSibling(), static_cast<ElementImpl*>(a));
    QVERIFY(!b->nextElementSibling());
    QCOMPARE(parent->childElementCount(), 2u);
}

// Generates the main function that runs the slots. The moc output is included below because the
// Q_OBJECT class is defined in a source file and not in a header; without it the class's
// meta-object code would not be linked.
QTEST_MAIN(TestElementApi)
#include "tst_element.moc"
