/*
 * Tests the attribute map of a DOM element: setting, finding and removing attributes, passing
 * attribute nodes in and out, and the notices the element gets. An entry starts as a plain id and
 * value and turns into an attribute node once somebody asks for one, so several tests run the same
 * check in both forms. A logging element writes its notices into a string list, and the expected
 * order of those strings is the order in which the map must act. Id registration is checked
 * through getElementById on the owning document, and works only while the element is in that
 * document.
 */
#include "dom_fixture.h"

#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/named_attr_map_impl.h"
#include "core/qualified_name.h"

#include <QtTest>

using namespace DOM;

namespace {

// Makes a null string visible as the word null, so a comparison can tell a missing attribute from
// one whose value is empty.
QString text(DOMStringImpl* value)
{
    return value ? value->string() : QStringLiteral("null");
}

// An element in a document, with the notices it gets.
struct Page {
    // The element is appended at once, because ids are registered with the document only for
    // elements that are in it.
    Page()
    {
        element = new LoggingElement(document.get(), QStringLiteral("item"), &log);
        int code = 0;
        document->appendChild(element, code);
    }
    // Fetched anew from the element on each call. Page holds no reference to the map, so a test
    // that keeps it beyond the element must call ref() itself.
    NamedAttrMapImpl* map() { return element->attributes(); }
    QStringList log; // outlives the document, whose teardown still reaches the element
    DocumentHolder document;
    // Not owned here: the document tree keeps the element alive, so the pointer is good only as
    // long as the document.
    LoggingElement* element;
};

} // namespace

// Each slot builds its own maps and documents, so the slots do not depend on one another. The name
// tables are reached through free functions instead, which is why names added there by a test are
// given back with derefId.
class TestAttributeMap : public QObject {
    Q_OBJECT

private slots:
    void ownerlessMapTakesValuesById();
    void lookupMatching_data();
    void lookupMatching();
    void refusesEmptyLocalName();
    void setValueNotifiesOncePerChange();
    void removalCodes_data();
    void removalCodes();
    void setNamedItemChecks_data();
    void setNamedItemChecks();
    void nodeFormTransition();
    void idRegistrationOnRemoval();
    void copyGivesIndependentNodes();
    void orderSurvivesRemovalsAndGrowth();
    void silentSetNotifiesNobody();
    void detachedMapIsEmptyAndOwnerless();
    void stringWrappersReleaseTheirIds();
    void readOnlyMapOfDocumentType();
};

// Fills a map that has no element, then hands it to one. The element must hear of the entries at
// the handover, since nobody could be told while they were set.
void TestAttributeMap::ownerlessMapTakesValuesById()
{
    // The parser fills a map before the element exists and hands it over in one piece.
    NamedAttrMapImpl* map = new NamedAttrMapImpl(nullptr);
    // This reference carries the map through the handover. It is dropped only after the element
    // has taken the map.
    map->ref();
    QCOMPARE(map->getValue(idAttributeId), static_cast<DOMStringImpl*>(nullptr));
    map->setValue(idAttributeId, DOMString("main"));
    map->setValue(attributeId("title"), DOMString("Hello"));
    // A second set of the same id overwrites in place: the length stays 2 and title keeps index 1.
    map->setValue(idAttributeId, DOMString("other"));
    QCOMPARE(map->length(), 2u);
    QCOMPARE(text(map->getValue(idAttributeId)), QStringLiteral("other"));
    QCOMPARE(map->idAt(1), attributeId("title"));
    // No owner: no nodes, and node-level changes are refused before anything else.
    QVERIFY(!map->item(0));
    QVERIFY(!map->getNamedItemById(idAttributeId, emptyPrefix, false));
    int code = 0;
    // The id attribute is present, so the 8 comes from the missing owner and not from a failed
    // search.
    map->removeNamedItemById(idAttributeId, emptyPrefix, false, code);
    QCOMPARE(code, 8);

    Page page;
    page.element->setAttributeMap(map);
    map->deref();
    // The entries are announced in map order, and the id is registered before its own notice.
    // Attribute ids are logged in hexadecimal, hence the base 16 used for title.
    QCOMPARE(page.log,
        QStringList({QStringLiteral("addId:other"), QStringLiteral("attr:id=other"), QStringLiteral("changed:100e1"),
            QStringLiteral("attr:title=Hello"), QStringLiteral("changed:%1").arg(attributeId("title"), 0, 16)}));
    QCOMPARE(page.document->getElementById(DOMString("other")), page.element);
}

// The rows search a map with two href attributes: "plain" without a namespace, set first, and
// "linked" in the xlink namespace with a prefix.
void TestAttributeMap::lookupMatching_data()
{
    QTest::addColumn<quint32>("id");
    QTest::addColumn<bool>("prefixed");
    QTest::addColumn<bool>("namespaceAware");
    QTest::addColumn<QString>("expected");

    // Only the local half of the combined id. The rows below join it with other namespaces.
    const quint16 local = localNamePart(attributeId("href"));
    QTest::newRow("by name, no prefix") << attributeId("href") << false << false << "plain";
    // The id still has the namespace part of the plain attribute, yet the linked one is found: a
    // search by name compares the prefix and ignores the namespace.
    QTest::newRow("by name, prefix") << attributeId("href") << true << false << "linked";
    QTest::newRow("by namespace, empty") << attributeId("href") << false << true << "plain";
    // The reverse case: no prefix is passed, and the namespace alone selects the entry.
    QTest::newRow("by namespace, xlink") << makeCombinedId(xlinkNamespace, local) << false << true << "linked";
    // noId in the namespace half matches every namespace. Both entries fit then, and the earlier
    // one wins.
    QTest::newRow("any namespace") << makeCombinedId(NameIdTable::noId, local) << false << true << "plain";
    QTest::newRow("other namespace") << makeCombinedId(svgNamespace, local) << false << true << "null";
}

void TestAttributeMap::lookupMatching()
{
    QFETCH(quint32, id);
    QFETCH(bool, prefixed);
    QFETCH(bool, namespaceAware);
    QFETCH(QString, expected);

    Page page;
    // addName hands out an id together with a reference, which the derefId at the end of the test
    // returns.
    quint16 xlink = buildPrefixTable()->addName(DOMString("xlink"), NameIdTable::Exact);
    const quint16 local = localNamePart(attributeId("href"));
    page.map()->setValue(attributeId("href"), DOMString("plain"));
    // Same local name, but another namespace and prefix, so this adds a second entry where it
    // could have overwritten the first.
    page.map()->setValue(makeCombinedId(xlinkNamespace, local), DOMString("linked"), xlink, true);
    QCOMPARE(page.map()->length(), 2u);
    QCOMPARE(text(page.map()->getValue(id, prefixed ? xlink : quint16(emptyPrefix), namespaceAware)), expected);
    // Node form answers the same.
    page.map()->item(0);
    // Both entries are asked for, so whichever one the row matches has become a node by the time
    // of the second lookup.
    page.map()->item(1);
    QCOMPARE(text(page.map()->getValue(id, prefixed ? xlink : quint16(emptyPrefix), namespaceAware)), expected);
    buildPrefixTable()->derefId(xlink);
}

// Tries both the notifying and the silent setter, as each of them could create an entry. A refusal
// leaves no entry and no notice behind.
void TestAttributeMap::refusesEmptyLocalName()
{
    // An entry with local id 0 would be read as a node: such ids never make an entry.
    Page page;
    page.map()->setValue(makeCombinedId(emptyNamespace, 0), DOMString("x"));
    page.map()->setValue(0, DOMString("x"));
    page.map()->setValueSilently(makeCombinedId(emptyNamespace, 0), DOMString("x").implementation());
    QCOMPARE(page.map()->length(), 0u);
    QVERIFY(page.log.isEmpty());
    // Searching for such an id must also end in "not found" and never hit an entry by accident.
    QCOMPARE(page.map()->findIndex(makeCombinedId(emptyNamespace, 0)), -1);
}

// One change gives two log lines, attr and changed, so the sizes 2 and 4 below stand for one and
// two changes.
void TestAttributeMap::setValueNotifiesOncePerChange()
{
    Page page;
    // Kept in a variable so that both calls pass the very same string object. The map compares the
    // object, not the text.
    const DOMString value("v");
    page.map()->setValue(attributeId("title"), value);
    page.map()->setValue(attributeId("title"), value); // the same string object: nothing
    QCOMPARE(page.log.size(), 2);
    page.map()->setValue(attributeId("title"), DOMString("v")); // an equal string in another object
    QCOMPARE(page.log.size(), 4);
    page.log.clear();
    // A null value removes the attribute. The element is told with a null value, and the map is
    // empty afterwards.
    page.map()->setValue(attributeId("title"), DOMString());
    QCOMPARE(page.log,
        QStringList(
            {QStringLiteral("attr:title=null"), QStringLiteral("changed:%1").arg(attributeId("title"), 0, 16)}));
    QCOMPARE(page.map()->length(), 0u);
    page.log.clear();
    page.map()->setValue(attributeId("title"), DOMString()); // absent: nothing, no error
    QVERIFY(page.log.isEmpty());
}

void TestAttributeMap::removalCodes_data()
{
    QTest::addColumn<bool>("owned");
    QTest::addColumn<bool>("present");
    QTest::addColumn<int>("code");
    QTest::newRow("present") << true << true << 0;
    QTest::newRow("absent") << true << false << 8;
    // The attribute is there, but a map without an element refuses the removal with the same code
    // as for an absent one.
    QTest::newRow("no owner") << false << true << 8;
}

void TestAttributeMap::removalCodes()
{
    QFETCH(bool, owned);
    QFETCH(bool, present);
    QFETCH(int, code);
    Page page;
    NamedAttrMapImpl* map = owned ? page.map() : new NamedAttrMapImpl(nullptr);
    // For the ownerless map this is the only reference, and the deref at the end frees it. For the
    // element's map the pair merely balances.
    map->ref();
    if (present)
        map->setValue(attributeId("title"), DOMString("t"));
    int result = 0;
    // The entry was never asked for as a node, so a successful removal has to make one in order to
    // return it.
    NodeRef removed = map->removeNamedItemById(attributeId("title"), emptyPrefix, false, result);
    QCOMPARE(result, code);
    QCOMPARE(bool(removed.get()), code == 0);
    if (removed) {
        // The removed node carries the value and belongs to nobody.
        QCOMPARE(removed->nodeValue().string(), QStringLiteral("t"));
        QVERIFY(!static_cast<AttrImpl*>(removed.get())->ownerElement());
    }
    map->deref();
}

// Each row names a kind of candidate node and the code expected when it is set into a map that
// already holds title="old".
void TestAttributeMap::setNamedItemChecks_data()
{
    QTest::addColumn<QString>("node");
    QTest::addColumn<int>("code");
    QTest::newRow("free attribute") << "free" << 0;
    QTest::newRow("already here") << "own" << 0;
    QTest::newRow("of another element") << "foreign" << 10;
    QTest::newRow("text node") << "text" << 3;
    QTest::newRow("other document") << "document" << 4;
    QTest::newRow("null") << "null" << 8;
}

void TestAttributeMap::setNamedItemChecks()
{
    QFETCH(QString, node);
    QFETCH(int, code);
    Page page;
    DocumentHolder other;
    page.map()->setValue(attributeId("title"), DOMString("old"));
    XMLElementImpl* second = makeElement(page.document.get(), QStringLiteral("second"));
    // The second element is never put into a tree, so this reference alone keeps it and its
    // attribute alive.
    NodeRef keepSecond(second);
    second->setAttributeById(attributeId("lang"), DOMString("de"));

    // Stays null for the "null" row, which no branch below handles.
    NodeImpl* candidate = nullptr;
    // Has the same name as the attribute in the map, so accepting it means replacing the old one.
    // The temporary string lives until the constructor has returned.
    if (node == "free")
        candidate = new AttrImpl(nullptr, page.document.get(), emptyNamespace, localNamePart(attributeId("title")),
            emptyPrefix, DOMString("new").implementation());
    else if (node == "own")
        candidate = page.map()->item(0);
    else if (node == "foreign")
        candidate = second->attributes()->item(0);
    else if (node == "text")
        candidate = new TextImpl(page.document.get(), DOMString("t"));
    else if (node == "document")
        candidate = new AttrImpl(nullptr, other.get(), emptyNamespace, localNamePart(attributeId("title")), emptyPrefix,
            DOMString("new").implementation());
    // A refused candidate is not taken over by the map, so the test needs its own reference to it.
    NodeRef keep(candidate);

    int result = 0;
    NodeRef replaced = page.map()->setNamedItemById(candidate, emptyPrefix, true, result);
    QCOMPARE(result, code);
    // Holds for each row: the candidate either replaces the one entry, is that entry already, or
    // is refused.
    QCOMPARE(page.map()->length(), 1u);
    if (node == "free") {
        // The old attribute comes back as a node, although it was in value form until now.
        QCOMPARE(replaced->nodeValue().string(), QStringLiteral("old"));
        QCOMPARE(text(page.map()->getValue(attributeId("title"))), QStringLiteral("new"));
        QCOMPARE(static_cast<AttrImpl*>(candidate)->ownerElement(), static_cast<ElementImpl*>(page.element));
    } else if (node == "own") {
        // Setting a node the map already holds returns that node and changes nothing.
        QCOMPARE(replaced.get(), candidate);
        QCOMPARE(text(page.map()->getValue(attributeId("title"))), QStringLiteral("old"));
    } else {
        QCOMPARE(text(page.map()->getValue(attributeId("title"))), QStringLiteral("old"));
    }
}

// Follows one attribute from value form to node form, then changes it from both sides. Node and
// map must show the same value after each change.
void TestAttributeMap::nodeFormTransition()
{
    Page page;
    page.map()->setValue(attributeId("title"), DOMString("one"));
    QVERIFY(!page.map()->entryAt(0).isNodeForm());
    AttrImpl* node = static_cast<AttrImpl*>(page.map()->getNamedItemById(attributeId("title"), emptyPrefix, false));
    QVERIFY(page.map()->entryAt(0).isNodeForm());
    // Asking again gives the same node, not a second one for the same attribute.
    QCOMPARE(page.map()->item(0), static_cast<NodeImpl*>(node));
    QCOMPARE(page.map()->idAt(0), attributeId("title"));
    // Changing the node changes the attribute, and the element hears of it once.
    page.log.clear();
    int code = 0;
    // The node passes the change on to its element. The count of exactly 1 below would catch a
    // second notice sent by the map as well.
    node->setValue(DOMString("two"), code);
    QCOMPARE(code, 0);
    QCOMPARE(text(page.map()->getValue(attributeId("title"))), QStringLiteral("two"));
    QCOMPARE(page.log.count(QStringLiteral("attr:title=two")), 1);
    // And the map writes through the node.
    page.map()->setValue(attributeId("title"), DOMString("three"));
    QCOMPARE(node->nodeValue().string(), QStringLiteral("three"));
    // The node's text child has to follow too, or the value and the child tree would disagree.
    QCOMPARE(node->firstChild()->nodeValue().string(), QStringLiteral("three"));
}

// Removes an id attribute once inside the document and once outside it.
void TestAttributeMap::idRegistrationOnRemoval()
{
    Page page;
    page.element->setAttributeById(idAttributeId, DOMString("x"));
    QCOMPARE(page.document->getElementById(DOMString("x")), page.element);
    page.log.clear();
    int code = 0;
    page.element->removeAttributeById(idAttributeId, code);
    QCOMPARE(code, 0);
    // The cache lets go of the element before the element hears of the removal.
    QCOMPARE(page.log,
        QStringList({QStringLiteral("removeId:x"), QStringLiteral("attr:id=null"), QStringLiteral("changed:100e1")}));
    QVERIFY(!page.document->getElementById(DOMString("x")));

    // Out of the document nothing is registered or unregistered.
    QStringList log;
    LoggingElement* loose = new LoggingElement(page.document.get(), QStringLiteral("loose"), &log);
    // Keeps the element alive outside any tree. It is declared after log, so the element is
    // released while the list it writes to still exists.
    NodeRef keep(loose);
    loose->setAttributeById(idAttributeId, DOMString("y"));
    loose->removeAttributeById(idAttributeId, code);
    // "Id:" occurs in both "addId:" and "removeId:", but not in "attr:id=", so one filter covers
    // both kinds of registration.
    QCOMPARE(log.filter(QStringLiteral("Id:")), QStringList());
}

void TestAttributeMap::copyGivesIndependentNodes()
{
    Page page;
    page.map()->setValue(attributeId("title"), DOMString("t"));
    page.map()->setValue(idAttributeId, DOMString("a"));
    // Turns title into a node and leaves id in value form, so the copy meets one entry of each
    // form.
    AttrImpl* original = static_cast<AttrImpl*>(page.map()->item(0));

    QStringList log;
    LoggingElement* copy = new LoggingElement(page.document.get(), QStringLiteral("copy"), &log);
    NodeRef keep(copy);
    copy->attributes()->copyFrom(*page.map());
    QCOMPARE(copy->attributes()->length(), 2u);
    AttrImpl* cloned = static_cast<AttrImpl*>(copy->attributes()->entryAt(0).attr());
    QVERIFY(cloned && cloned != original);
    // The cloned node must name the copy as its owner, otherwise its later changes would be
    // reported to the wrong element.
    QCOMPARE(cloned->ownerElement(), static_cast<ElementImpl*>(copy));
    // Value-form entries share the string; the copy is not in the document, so no id registration.
    QCOMPARE(copy->attributes()->valueAt(1), page.map()->valueAt(1));
    QVERIFY(!log.contains(QStringLiteral("addId:a")));
    QVERIFY(log.contains(QStringLiteral("attr:title=t")));
    int code = 0;
    cloned->setValue(DOMString("changed"), code);
    QCOMPARE(original->nodeValue().string(), QStringLiteral("t"));
}

// Each value equals its attribute's name, so the list of values shows the order of the entries.
void TestAttributeMap::orderSurvivesRemovalsAndGrowth()
{
    Page page;
    QStringList expected;
    for (int i = 0; i < 40; ++i) {
        const QString name = QStringLiteral("a%1").arg(i);
        page.map()->setValue(attributeId(name), DOMString(name));
        expected << name;
    }
    int code = 0;
    // Removes a0, a3 and so on up to a39: 14 of the 40 entries go and 26 remain, with gaps closed
    // all along the map.
    for (int i = 0; i < 40; i += 3) {
        page.map()->removeNamedItemById(attributeId(QStringLiteral("a%1").arg(i)), emptyPrefix, false, code);
        expected.removeAll(QStringLiteral("a%1").arg(i));
    }
    // The survivors begin a1, a2, a4, a5, a7, a8, so index 5 is a8.
    page.map()->item(5); // one entry in node form among value entries
    QStringList actual;
    for (unsigned i = 0; i < page.map()->length(); ++i)
        actual << text(page.map()->valueAt(i));
    QCOMPARE(actual, expected);
}

// The silent setter changes the value without a word to the element, in value form and in node
// form alike.
void TestAttributeMap::silentSetNotifiesNobody()
{
    Page page;
    page.map()->setValueSilently(styleAttributeId, DOMString("color: red").implementation());
    // Unlike setValue, a null here does not remove the attribute: the entry stays and reads as an
    // empty string.
    page.map()->setValueSilently(styleAttributeId, nullptr);
    QCOMPARE(text(page.map()->getValue(styleAttributeId)), QString(""));
    // Makes the entry a node, so the next silent set has to go through the node and still stay
    // silent.
    page.map()->item(0);
    page.map()->setValueSilently(styleAttributeId, DOMString("top: 0").implementation());
    QCOMPARE(text(page.map()->getValue(styleAttributeId)), QStringLiteral("top: 0"));
    QVERIFY(page.log.isEmpty());
}

// Lets an element die while both its map and one attribute node are still referenced from outside.
void TestAttributeMap::detachedMapIsEmptyAndOwnerless()
{
    // A script may hold the map longer than the element lives.
    NamedAttrMapImpl* map;
    AttrImpl* node;
    {
        DocumentHolder document;
        XMLElementImpl* element = makeElement(document.get(), QStringLiteral("e"));
        element->ref();
        element->setAttributeById(attributeId("title"), DOMString("t"));
        map = element->attributes();
        map->ref();
        node = static_cast<AttrImpl*>(map->item(0));
        node->ref();
        // The element was never inserted, so this drops its last reference. The map must then
        // forget its entries and owner, and the node its element, or both would point at freed
        // memory.
        element->deref();
        QCOMPARE(map->length(), 0u);
        QVERIFY(!map->ownerElement());
        QVERIFY(!node->ownerElement());
        QCOMPARE(node->nodeValue().string(), QStringLiteral("t"));
        // Released inside the block, while the node's document still exists. The map alone lives
        // on past it.
        node->deref();
    }
    int code = 0;
    map->setNamedItemById(nullptr, emptyPrefix, false, code);
    QCOMPARE(code, 8);
    map->deref();
}

// The calls that take a name as a string look up an id for it first. This checks that they give
// the id back and that they fold case for HTML names.
void TestAttributeMap::stringWrappersReleaseTheirIds()
{
    Page page;
    // Makes the string calls treat names as HTML ones, so that TITLE and Title below both find
    // title.
    page.element->setFlag(NodeImpl::HTMLNamesFlag, true);
    page.map()->setValue(attributeId("title"), DOMString("t"));
    const unsigned before = buildLocalNameTable()->entryCount();
    QVERIFY(!page.map()->getNamedItem(DOMString("never-seen-before-name")));
    // Adding the name gives exactly one reference. A count above 1 would mean the failed lookup
    // had kept its own.
    const quint16 probe = buildLocalNameTable()->addName(DOMString("never-seen-before-name"), NameIdTable::Exact);
    QCOMPARE(buildLocalNameTable()->refCount(probe), 1); // the lookup let go of its reference
    buildLocalNameTable()->derefId(probe);
    QVERIFY(buildLocalNameTable()->entryCount() <= before + 1);
    // HTML names are folded before the lookup.
    QCOMPARE(page.map()->getNamedItem(DOMString("TITLE"))->nodeValue().string(), QStringLiteral("t"));
    int code = 0;
    QVERIFY(!page.map()->setNamedItem(nullptr, code));
    QCOMPARE(code, 8);
    NodeRef removed = page.map()->removeNamedItem(DOMString("Title"), code);
    QVERIFY(removed);
    QCOMPARE(page.map()->length(), 0u);
}

// A map that is filled through addNode and refuses the public calls that would change it.
void TestAttributeMap::readOnlyMapOfDocumentType()
{
    DocumentHolder document;
    GenericRONamedNodeMapImpl* map = new GenericRONamedNodeMapImpl(document.get());
    map->ref();
    XMLElementImpl* first = makeElement(document.get(), QStringLiteral("entity"));
    XMLElementImpl* second = makeElement(document.get(), QStringLiteral("entity"));
    // The map ignores a second node with the same id, so this one needs a reference of its own.
    NodeRef keepSecond(second);
    map->addNode(first);
    map->addNode(second);
    QCOMPARE(map->length(), 1u);
    QCOMPARE(map->item(0), static_cast<NodeImpl*>(first));
    QCOMPARE(map->getNamedItemById(first->id(), emptyPrefix, false), static_cast<NodeImpl*>(first));
    int code = 0;
    // An entry with this name exists, so the 7 reports the read-only map and not a missing name.
    QVERIFY(!map->removeNamedItem(DOMString("entity"), code));
    QCOMPARE(code, 7);
    code = 0;
    QVERIFY(!map->setNamedItem(second, code));
    QCOMPARE(code, 7);
    QCOMPARE(map->length(), 1u);
    map->deref();
}

// The Q_OBJECT class is defined in this .cpp, so the generated moc code must be included after it.
QTEST_MAIN(TestAttributeMap)
#include "tst_attribute_map.moc"
