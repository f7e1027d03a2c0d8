// The collection wrapper through page scripts and from C++: length, the prototype's members first,
// indices, named items, the three methods, the call forms, enumeration, hiding and wrapper identity.

#include "bound_page.h"

#include "bindings/html_collection.h"
#include "html/html_collection_impl.h"

#include <QtTest>

namespace {

// Evaluates short scripts against this page and compares the text of each result, then checks from
// C++ how collection wrappers are shared and hidden. Qt Test runs init() before each data row and
// cleanup() after it, so an element appended or a property stored by one row never reaches the
// next. The ids in #box collide with other things a collection answers to: "item" and "toString"
// are prototype members, "5" equals the number of children, and two elements share the name "a".
// The expected values depend on the order of these five children, so a change here shifts the
// indices in the rows.
const char s_page[] = R"page(<html><body>
<div id="box"><a id="a1" name="a">1</a><p id="item">2</p><a id="a2" name="a">3</a><span id="toString">4</span><p id="5">5</p></div>
<div id="deep"><div><p id="nested">x</p></div></div>
</body></html>)page";

} // namespace

class HtmlCollectionsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void scriptAccess_data();
    void scriptAccess();
    void oneWrapperPerInterpreter();
    void hiddenCollection();

private:
    // Owned by the fixture: set in init(), deleted in cleanup(), null in between.
    BoundPage* m_page = nullptr;
};

void HtmlCollectionsTest::init()
{
    m_page = new BoundPage(QString::fromUtf8(s_page));
}

// Qt Test calls this even when a QCOMPARE has returned early from the test, so the page is freed
// after a failed row too.
void HtmlCollectionsTest::cleanup()
{
    delete m_page;
    m_page = nullptr;
}

void HtmlCollectionsTest::scriptAccess_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // Prefix shared by most rows; the value of the last expression in the script is what gets
    // compared.
    const QString c = QStringLiteral("var c = document.getElementById('box').children;");
    QTest::newRow("length") << c + "c.length"
                            << "5";
    // The collection is fetched before the append, so 6 instead of 5 shows that it follows the
    // document and is no snapshot.
    QTest::newRow("length after a change")
        << c + "document.getElementById('box').appendChild(document.createElement('i')); c.length"
        << "6";
    QTest::newRow("index") << c + "c[2].id"
                           << "a2";
    // #deep has one child, so this reads d[1]; no child is named "1" either, which leaves
    // undefined.
    QTest::newRow("index equal to the length") << "var d = document.getElementById('deep').children; typeof d[d.length]"
                                               << "undefined";
    // Index 5 is not below the length 5, so the lookup goes on to names and finds the paragraph
    // whose id is "5".
    QTest::newRow("index equal to the length, an item of that name") << c + "c[c.length].id"
                                                                     << "5";
    QTest::newRow("a numeric name below the length is the index") << c + "c[3].id"
                                                                  << "toString";
    QTest::newRow("one element of a name") << c + "c.a1.id"
                                           << "a1";
    // A name that matches once gives the element itself; with two matches it gives a list in
    // document order, here a1 then a2.
    QTest::newRow("two elements of one name") << c + "c.a.length + ' ' + c.a[0].id + ' ' + c.a[1].id"
                                              << "2 a1 a2";
    // The prototype is asked before the named items, so the paragraph with this id cannot hide the
    // method. It stays reachable through c.item(1) or c.namedItem('item').
    QTest::newRow("an element named item") << c + "typeof c.item"
                                           << "function";
    QTest::newRow("an element named toString") << c + "typeof c.toString"
                                               << "function";
    QTest::newRow("no such name") << c + "typeof c.nothing"
                                  << "undefined";
    QTest::newRow("a plain property") << c + "c.extra = 3; c.extra"
                                      << "3";
    QTest::newRow("item by index") << c + "c.item(1).id"
                                   << "item";
    QTest::newRow("item past the end") << c + "String(c.item(9))"
                                       << "null";
    QTest::newRow("item by name") << c + "c.item('a1').id"
                                  << "a1";
    // Failed lookups differ by route: item() gives undefined for an unknown name but null for an
    // index past the end, and namedItem() gives null for an unknown name.
    QTest::newRow("item by an unknown name") << c + "typeof c.item('zz')"
                                             << "undefined";
    QTest::newRow("item without an argument") << c + "typeof c.item()"
                                              << "undefined";
    QTest::newRow("namedItem") << c + "c.namedItem('item').id"
                               << "item";
    QTest::newRow("namedItem unknown") << c + "String(c.namedItem('zz'))"
                                       << "null";
    // The only member of this collection is the inner div. tags() searches the whole subtree, so
    // it finds the paragraph one level further down.
    QTest::newRow("tags reaches beyond the members") << "var c = document.getElementById('deep').children; c.length + "
                                                        "' ' + c.tags('p').length + ' ' + c.tags('p')[0].id"
                                                     << "1 1 nested";
    QTest::newRow("call with an index") << c + "c(0).id"
                                        << "a1";
    QTest::newRow("call with a name") << c + "c('a').length"
                                      << "2";
    // The second argument picks among the matches of the name: a1 is 0 and a2 is 1.
    QTest::newRow("call with a name and an index") << c + "c('a', 1).id"
                                                   << "a2";
    QTest::newRow("call with a name and 0") << c + "c('a', 0).id"
                                            << "a1";
    QTest::newRow("call with a name and an index beyond") << c + "typeof c('a', 2)"
                                                          << "undefined";
    // The largest unsigned 32-bit number. Adding one to it in 32 bits wraps to 0, so a bounds
    // check written that way would wrongly let it through.
    QTest::newRow("call with a name and 4294967295") << c + "typeof c('a', 4294967295)"
                                                     << "undefined";
    // Text that is no number must not turn into index 0, which would return a1.
    QTest::newRow("call with a name and no index") << c + "typeof c('a', 'x')"
                                                   << "undefined";
    QTest::newRow("call without arguments") << c + "typeof c()"
                                            << "undefined";
    // A for-in loop also visits inherited enumerable properties, so this result needs the
    // prototype's methods to be non-enumerable. Element names are left out as well.
    QTest::newRow("enumeration") << c + "var k = []; for (var n in c) k.push(n); k.join()"
                                 << "0,1,2,3,4,length";
    QTest::newRow("instanceof") << c + "(c instanceof HTMLCollection) + ' ' + String(c)"
                                << "true [object HTMLCollection]";
    // The method checks its receiver before using it; without the exception the script would yield
    // 'ran'.
    QTest::newRow("a method on a plain object")
        << "try { HTMLCollection.prototype.item.call({}, 0); 'ran' } catch (e) { e.name + ': ' + e.message }"
        << "TypeError: Attempt at calling a function that expects a HTMLCollection on a Object";
    QTest::newRow("the prototype's methods are one object")
        << c + "c.item === document.getElementsByTagName('body')[0].children.item"
        << "true";
}

void HtmlCollectionsTest::scriptAccess()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QCOMPARE(m_page->evaluate(script), expected);
}

void HtmlCollectionsTest::oneWrapperPerInterpreter()
{
    BoundPage second(QStringLiteral("<p>second</p>"));
    Sarv::EntryScope scope;
    DOM::HTMLCollectionImpl* collection
        = new DOM::HTMLCollectionImpl(m_page->element("box"), DOM::HTMLCollectionImpl::ElementChildren);
    // The test's own reference keeps the raw pointer valid until deref() at the end, whatever the
    // wrappers do.
    collection->ref();
    const Sarv::JSValue first = Sarv::getHTMLCollection(m_page->exec(), collection);
    const Sarv::JSValue again = Sarv::getHTMLCollection(m_page->exec(), collection);
    const Sarv::JSValue other = Sarv::getHTMLCollection(second.exec(), collection);
    QVERIFY(first.getObject());
    // The same interpreter and collection give the same object, so scripts can compare wrappers
    // with ===. The second page's interpreter gets a wrapper of its own.
    QCOMPARE(first.getObject(), again.getObject());
    QVERIFY(other.getObject() && other.getObject() != first.getObject());
    QVERIFY(Sarv::getHTMLCollection(m_page->exec(), nullptr).isNull());
    collection->deref();
}

void HtmlCollectionsTest::hiddenCollection()
{
    Sarv::EntryScope scope;
    DOM::HTMLCollectionImpl* collection
        = new DOM::HTMLCollectionImpl(m_page->element("box"), DOM::HTMLCollectionImpl::ElementChildren);
    collection->ref();
    auto* wrapper = static_cast<Sarv::HTMLCollection*>(Sarv::getHTMLCollection(m_page->exec(), collection).getObject());
    // Checked before hiding, so the opposite answers further down can only come from the call that
    // passes true.
    QVERIFY(wrapper->toBoolean(m_page->exec()));
    QVERIFY(!wrapper->masqueradeAsUndefined());
    // The result is dropped because the call acts on the wrapper that already exists. The next
    // call leaves the argument out and must not undo the hiding.
    Sarv::getHTMLCollection(m_page->exec(), collection, true);
    // Hidden for every later caller, with its items still there.
    auto* later = static_cast<Sarv::HTMLCollection*>(Sarv::getHTMLCollection(m_page->exec(), collection).getObject());
    QCOMPARE(later, wrapper);
    QVERIFY(!later->toBoolean(m_page->exec()));
    QVERIFY(later->masqueradeAsUndefined());
    QCOMPARE(later->get(m_page->exec(), Sarv::Identifier("length")).toNumber(m_page->exec()), 5.0);
    collection->deref();
}

QTEST_MAIN(HtmlCollectionsTest)

#include "tst_html_collections.moc"
