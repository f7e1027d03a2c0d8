/*
 * Builds small pages from markup whose elements carry a "k" attribute, opens collections over a
 * root in such a page and compares the keys they yield with an expected string. The data-driven
 * cases pair markup with a numeric collection type and a root. The other tests look at what a
 * collection keeps between calls: its position, the names it remembers and the cache it shares
 * with other collections of the same root. The helpers turn nodes into space-separated keys, so a
 * wrong order and a missing item fail in the same comparison. The form test fills the control and
 * image lists by hand instead of taking them from the form element.
 */
#include "html_page_fixture.h"

#include "core/local_name_ids.h"
#include "html/html_collection_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// The "k" keys of the collection's items, in order, read through item().
QString keysOf(const HTMLCollectionImpl* collection)
{
    QStringList keys;
    // length() is evaluated again on each round, so calls to length() and item() alternate and
    // counting must not upset the position item() works from.
    for (unsigned long i = 0; i < collection->length(); ++i) {
        // The cast is unchecked: the loop relies on item() giving an element for every index below
        // length(), as a null here would be dereferenced on the next line.
        auto* element = static_cast<ElementImpl*>(collection->item(i));
        keys << element->getAttribute(DOMString("k")).string();
    }
    return keys.join(QLatin1Char(' '));
}

// Same format as the overload above, so one expected string serves both a walk over a collection
// and the list from namedItems(). An empty list gives an empty string.
QString keysOf(const QList<ElementImpl*>& elements)
{
    QStringList keys;
    for (const ElementImpl* element : elements)
        keys << element->getAttribute(DOMString("k")).string();
    return keys.join(QLatin1Char(' '));
}

// A missing node becomes the word "null", which lets a test compare "no item" like a key. Anything
// else passed in must be an element, because the cast is unchecked.
QString keyOf(NodeImpl* node)
{
    return node ? static_cast<ElementImpl*>(node)->getAttribute(DOMString("k")).string() : QStringLiteral("null");
}

// A collection of the given type over the element keyed root ("doc" for the document).
struct Collection {
    // The cast of the document pointer gives both branches of the conditional a common type. A
    // root key that is not on the page is not caught here, so members() checks it beforehand.
    Collection(Page& page, const QString& root, int type)
        : collection(new HTMLCollectionImpl(
            root == QLatin1String("doc") ? static_cast<NodeImpl*>(page.document) : page.byKey(root), type))
    {
        // This reference lasts as long as the wrapper and is given back in the destructor. The
        // struct must not be copied, since a copy would give the same reference back a second
        // time.
        collection->ref();
    }
    ~Collection() { collection->deref(); }
    HTMLCollectionImpl* operator->() const { return collection; }
    HTMLCollectionImpl* collection;
};

// The sections stand in the order foot, body, head, body, so the row order the tests expect
// differs from the source order. Cell c3 holds a nested table whose row and cell must not be
// counted for the outer one.
const char* const tableMarkup = "<table k=t>"
                                "<tfoot k=foot><tr k=f1></tr></tfoot>"
                                "<tbody k=b1><tr k=b1r1><td k=c1>x</td><th k=c2>y</th>"
                                "<td k=c3><table><tr k=inner><td k=innercell></td></tr></table></td></tr>"
                                "<tr k=b1r2></tr></tbody>"
                                "<thead k=head><tr k=h1></tr></thead>"
                                "<tbody k=b2><tr k=b2r1></tr></tbody>"
                                "</table>";

// The lists a form keeps, given by hand: keys of controls with whether each is listed, and image keys.
class FormLists : public FormControlLists {
public:
    int controlCount() const override { return controls.size(); }
    ElementImpl* control(int index) const override { return controls.at(index); }
    bool isListedControl(int index) const override { return listed.at(index); }
    int imageCount() const override { return images.size(); }
    ElementImpl* image(int index) const override { return images.at(index); }

    // controls and listed are read with the same index, so they must be filled in step and have
    // the same length.
    QList<ElementImpl*> controls;
    QList<bool> listed;
    QList<ElementImpl*> images;
};

} // namespace

// QtTest runs a slot once for each row of the slot with the same name plus "_data"; slots without
// such a partner run once.
class TestHTMLCollections : public QObject {
    Q_OBJECT

private slots:
    void members_data();
    void members();
    void walkingBackAndForthGivesTheSameItems();
    void namedItem_data();
    void namedItem();
    void namedItemsAreRemembered();
    void nameAndIdChangesResetTheCache();
    void collectionsOfOneRootShareTheirCache();
    void mappedNames_data();
    void mappedNames();
    void formControls();
};

void TestHTMLCollections::members_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("root");
    // The type is given as a plain number, so these rows also pin the numeric values of the
    // collection types.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("keys");

    QTest::newRow("images") << "<img k=1><p><img k=2><span k=3></span></p>"
                            << "doc" << 2 << "1 2";
    // One type covers object, applet and embed; the img shows that other embedded content stays
    // out.
    QTest::newRow("applets") << "<object k=1></object><applet k=2></applet><embed k=3><img k=4>"
                             << "doc" << 3 << "1 2 3";
    QTest::newRow("forms") << "<form k=1></form><div><form k=2></form></div>"
                           << "doc" << 4 << "1 2";
    QTest::newRow("layers") << "<layer k=1></layer><ilayer k=2></ilayer><div k=3></div>"
                            << "doc" << 5 << "1 2";
    // It is the presence of href that counts, not its value: k=1 has an empty one and is in, while
    // the area k=4 has none and is out.
    QTest::newRow("links: empty href counts, name alone does not")
        << "<a k=1 href=\"\">a</a><a k=2 name=n>b</a><map name=m><area k=3 href=x></map><area k=4>"
        << "doc" << 6 << "1 3";
    QTest::newRow("anchors: name or id, not href alone")
        << "<a k=1 name=n>a</a><a k=2 id=i>b</a><a k=3 href=h>c</a><span k=4 name=s></span>"
        << "doc" << 7 << "1 2";
    QTest::newRow("scripts") << "<script k=1></script><p k=2></p>"
                             << "doc" << 8 << "1";
    // In source order the rows are f1, b1r1, b1r2, h1, b2r1. The collection moves h1 to the front
    // and f1 to the end and keeps the bodies between them in source order.
    QTest::newRow("table rows: head first, foot last, nested tables left out")
        << tableMarkup << "t" << 9 << "h1 b1r1 b1r2 b2r1 f1";
    QTest::newRow("table bodies") << tableMarkup << "t" << 10 << "b1 b2";
    QTest::newRow("section rows") << tableMarkup << "b1" << 11 << "b1r1 b1r2";
    // Both td and th count as cells. innercell lies below c3 too, but belongs to the row of the
    // nested table.
    QTest::newRow("row cells, not those of a nested table") << tableMarkup << "b1r1" << 12 << "c1 c2 c3";
    // Option 2 sits inside an optgroup, so the search has to go deeper than the children of the
    // select.
    QTest::newRow("select options") << "<select k=s><option k=1>a<optgroup><option k=2>b</optgroup></select>"
                                    << "s" << 13 << "1 2";
    QTest::newRow("map areas") << "<map k=m name=m><area k=1><div><area k=2></div></map><area k=3>"
                               << "m" << 14 << "1 2";
    QTest::newRow("inputs without form") << "<input k=1><form><input k=2></form><input k=3>"
                                         << "doc" << 15 << "1 3";
    // The form owner decides, not the ancestors: a form that stands before the rows of its table owns
    // the inputs of the cells.
    QTest::newRow("inputs owned by a form they are not inside")
        << "<table><form k=f><tr><td><input k=1></td></tr></form></table><input k=2>"
        << "doc" << 15 << "2";
    // The root itself is not part of its collection: d is missing from the expected keys.
    QTest::newRow("all elements below an element") << "<div k=d><p k=1><b k=2>x</b></p><i k=3>y</i></div>"
                                                   << "d" << 16 << "1 2 3";
    // Same markup as the row before, but without descending: k=2 is a grandchild and drops out,
    // and the text node between the elements is skipped.
    QTest::newRow("element children") << "<div k=d><p k=1><b k=2>x</b></p>text<i k=3>y</i></div>"
                                      << "d" << 17 << "1 3";
    QTest::newRow("unknown type matches nothing") << "<div k=d><p k=1></p></div>"
                                                  << "d" << 42 << "";
    // The plain collection class finds nothing for this type even with an input below the root;
    // formControls() tests the class that does.
    QTest::newRow("form controls need the form's own class") << "<div k=d><input k=1></div>"
                                                             << "d" << 18 << "";
}

void TestHTMLCollections::members()
{
    QFETCH(QString, markup);
    QFETCH(QString, root);
    QFETCH(int, type);
    QFETCH(QString, keys);
    Page page;
    page.write(markup);
    // A mistyped root key fails here instead of reaching the collection as a null root.
    QVERIFY(root == QLatin1String("doc") || page.byKey(root));
    Collection collection(page, root, type);
    QCOMPARE(keysOf(collection.collection), keys);
    // With three items, for instance, index 2 is the last valid one and item(3) has to be null.
    const unsigned long length = collection->length();
    QVERIFY(!collection->item(length));
    // A negative index from script arrives as a huge unsigned one.
    QVERIFY(!collection->item(static_cast<unsigned long>(-1)));
}

void TestHTMLCollections::walkingBackAndForthGivesTheSameItems()
{
    Page page;
    QString markup;
    // Each image sits in a div of its own, so going from one image to the next means leaving one
    // parent and entering another.
    for (int i = 0; i < 12; ++i)
        markup += QStringLiteral("<div><img k=%1></div>").arg(i);
    page.write(markup);
    Collection images(page, QStringLiteral("doc"), HTMLCollectionImpl::DocumentImages);
    // The keys equal the indexes 0 to 11, so a position that is off by one shows in the compared
    // number. The sequence below has single steps back (11 to 10, 7 to 6), a step forward (3 to 4)
    // and longer jumps both ways.
    QCOMPARE(images->length(), 12ul);
    // From the cached position backwards, forwards and from the start.
    for (unsigned long index : {11ul, 10ul, 3ul, 4ul, 9ul, 0ul, 7ul, 6ul})
        QCOMPARE(keyOf(images->item(index)), QString::number(index));
    // The walk above ended at index 6. firstItem() has to go back to the start, so that nextItem()
    // then gives 1 and not 7.
    QCOMPARE(keyOf(images->firstItem()), QStringLiteral("0"));
    QCOMPARE(keyOf(images->nextItem()), QStringLiteral("1"));
}

void TestHTMLCollections::namedItem_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys"); // namedItem, then nextNamedItem until null

    // All five elements carry x, but the div has it only as a name and a div is not found by name,
    // so d is in none of the expected results.
    const QString mixed = QStringLiteral("<form k=f name=x></form><img k=i id=x><div k=d name=x></div>"
                                         "<span k=s id=x></span><a k=a name=x>a</a>");
    // Matches by id and by name come mixed in document order, not one group after the other.
    QTest::newRow("id on any element, name on the named kinds") << mixed << 16 << "x"
                                                                << "f i s a";
    QTest::newRow("case matters") << mixed << 16 << "X"
                                  << "";
    QTest::newRow("empty name") << mixed << 16 << ""
                                << "";
    QTest::newRow("within the filter only") << mixed << 2 << "x"
                                            << "i";
}

void TestHTMLCollections::namedItem()
{
    QFETCH(QString, markup);
    QFETCH(int, type);
    QFETCH(QString, name);
    QFETCH(QString, keys);
    Page page;
    page.write(markup);
    Collection collection(page, QStringLiteral("doc"), type);
    QStringList found;
    // The loop has no other end than the null, so nextNamedItem() must run out of matches. It gets
    // the same name as namedItem(), whose position it continues from.
    for (NodeImpl* node = collection->namedItem(DOMString(name)); node;
         node = collection->nextNamedItem(DOMString(name)))
        found << keyOf(node);
    QCOMPARE(found.join(QLatin1Char(' ')), keys);
    // Asked after the walk has run to its end: the list must be complete wherever the position was
    // left.
    QCOMPARE(keysOf(collection->namedItems(DOMString(name))), keys);
}

void TestHTMLCollections::namedItemsAreRemembered()
{
    Page page;
    page.write(QStringLiteral("<img k=1 name=n><img k=2 name=n><img k=3 name=m>"));
    Collection images(page, QStringLiteral("doc"), HTMLCollectionImpl::DocumentImages);
    QCOMPARE(keysOf(images->namedItems(DOMString("n"))), QStringLiteral("1 2"));
    // A class change leaves the cache alone, so the remembered answer stands...
    setAttr(page.byKey(QStringLiteral("2")), "class", QStringLiteral("c"));
    QCOMPARE(keysOf(images->namedItems(DOMString("n"))), QStringLiteral("1 2"));
    // ...while a name change resets it.
    setAttr(page.byKey(QStringLiteral("3")), "name", QStringLiteral("n"));
    // k=3 was called m before. An answer kept from the first question would still read "1 2".
    QCOMPARE(keysOf(images->namedItems(DOMString("n"))), QStringLiteral("1 2 3"));
}

void TestHTMLCollections::nameAndIdChangesResetTheCache()
{
    Page page;
    page.write(QStringLiteral("<a k=1>x</a><a k=2 name=a>y</a><a k=3>z</a>"));
    Collection anchors(page, QStringLiteral("doc"), HTMLCollectionImpl::DocumentAnchors);
    // Both collections look at the same a elements through different filters, so neither may
    // answer from the other's results.
    Collection links(page, QStringLiteral("doc"), HTMLCollectionImpl::DocumentLinks);
    QCOMPARE(keysOf(anchors.collection), QStringLiteral("2"));
    QCOMPARE(keysOf(links.collection), QStringLiteral("")); // no href yet
    setAttr(page.byKey(QStringLiteral("1")), "name", QStringLiteral("b"));
    QCOMPARE(keysOf(anchors.collection), QStringLiteral("1 2"));
    setAttr(page.byKey(QStringLiteral("3")), "id", QStringLiteral("c"));
    QCOMPARE(keysOf(anchors.collection), QStringLiteral("1 2 3"));
    // k=2 had a name and no id, so it stops being an anchor as soon as the name goes.
    removeAttr(page.byKey(QStringLiteral("2")), "name");
    QCOMPARE(keysOf(anchors.collection), QStringLiteral("1 3"));
    // Tree changes reset it as well.
    int code = 0;
    ElementImpl* first = page.byKey(QStringLiteral("1"));
    first->parentNode()->removeChild(first, code);
    QCOMPARE(keysOf(anchors.collection), QStringLiteral("3"));
}

void TestHTMLCollections::collectionsOfOneRootShareTheirCache()
{
    Page page;
    page.write(QStringLiteral("<img k=1><img k=2>"));
    Collection first(page, QStringLiteral("doc"), HTMLCollectionImpl::DocumentImages);
    Collection second(page, QStringLiteral("doc"), HTMLCollectionImpl::DocumentImages);
    QCOMPARE(first->length(), 2ul);
    // Index 1 is the last image, so the position now stands at the end.
    first->item(1);
    // The second collection starts where the first left the shared cache.
    QCOMPARE(keyOf(second->nextItem()), QStringLiteral("null"));
    // This rewinds the shared position through the second collection, which is why nextItem() on
    // the first one then yields image 2.
    QCOMPARE(keyOf(second->firstItem()), QStringLiteral("1"));
    QCOMPARE(keyOf(first->nextItem()), QStringLiteral("2"));
}

void TestHTMLCollections::mappedNames_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("keys");

    QTest::newRow("embed by name") << "<embed k=1 name=x><embed k=2 id=x>"
                                   << "x"
                                   << "1 2";
    // k=2 is called "other" but still matches by its id, because it has some name. k=3 has the
    // same id and no name at all, so it is left out.
    QTest::newRow("img needs a name, then id counts") << "<img k=1 name=x><img k=2 name=other id=x><img k=3 id=x>"
                                                      << "x"
                                                      << "1 2";
    QTest::newRow("form by name only") << "<form k=1 name=x></form><form k=2 id=x></form>"
                                       << "x"
                                       << "1";
    QTest::newRow("other elements never") << "<div k=1 id=x></div><a k=2 name=x>a</a>"
                                          << "x"
                                          << "";
    // The div is no candidate, yet the search goes through it; it also goes on into the object
    // that already matched and finds the embed there.
    QTest::newRow("children of a non-member are visited") << "<div><object k=1 name=x><embed k=2 name=x></object></div>"
                                                          << "x"
                                                          << "1 2";
}

void TestHTMLCollections::mappedNames()
{
    QFETCH(QString, markup);
    QFETCH(QString, name);
    QFETCH(QString, keys);
    Page page;
    page.write(markup);
    // The Collection helper builds the base class, so this one is created directly and its
    // reference is taken and given back by hand.
    auto* named = new HTMLMappedNameCollectionImpl(page.document, HTMLCollectionImpl::NamedItems, DOMString(name));
    named->ref();
    QCOMPARE(keysOf(named), keys);
    named->deref();
}

void TestHTMLCollections::formControls()
{
    Page page;
    page.write(
        QStringLiteral("<form k=f><input k=t name=q><input k=im type=image name=pic><fieldset k=fs></fieldset>"
                       "<button k=b id=go>b</button><input k=t2 name=q></form><img k=i1 name=pic><img k=i2 id=q>"));
    // The collection gets the address of this object, so it has to outlive the collection; the
    // deref() at the end of the test comes before it goes out of scope.
    FormLists lists;
    for (const char* key : {"t", "im", "fs", "b", "t2"}) {
        lists.controls << page.byKey(QLatin1String(key));
        // qstrcmp() returns 0 for equal strings, so the product is false for "im" and "fs" and
        // true for the other three keys.
        lists.listed << (qstrcmp(key, "im") && qstrcmp(key, "fs"));
    }
    lists.images << page.byKey(QStringLiteral("i1")) << page.byKey(QStringLiteral("i2"));
    auto* controls = new HTMLFormCollectionImpl(page.byKey(QStringLiteral("f")), &lists);
    controls->ref();
    QCOMPARE(controls->type(), 18);
    // The image input and the fieldset are no listed controls.
    QCOMPARE(controls->length(), 3ul);
    QCOMPARE(keysOf(controls), QStringLiteral("t b t2"));
    // Indexes count listed controls only: b is at index 3 of the hand-made list but is item 1.
    // Asking for item 0 next makes the collection step back.
    QCOMPARE(keyOf(controls->item(1)), QStringLiteral("b"));
    QCOMPARE(keyOf(controls->item(0)), QStringLiteral("t"));
    QCOMPARE(keyOf(controls->item(3)), QStringLiteral("null"));

    // The button has an id and no name, so an id alone is enough to find a control.
    QCOMPARE(keyOf(controls->namedItem(DOMString("go"))), QStringLiteral("b"));
    QCOMPARE(keyOf(controls->namedItem(DOMString("q"))), QStringLiteral("t"));
    QCOMPARE(keyOf(controls->nextNamedItem(DOMString("q"))), QStringLiteral("t2"));
    // A control carries the name, so the image of that id is not offered.
    QCOMPARE(keyOf(controls->nextNamedItem(DOMString("q"))), QStringLiteral("null"));
    // No listed control carries "pic" (the image input is not listed): the form's image is the answer.
    QCOMPARE(keyOf(controls->namedItem(DOMString("pic"))), QStringLiteral("i1"));
    QCOMPARE(keyOf(controls->nextNamedItem(DOMString("pic"))), QStringLiteral("null"));
    // Controls without a name, such as the fieldset, must not count as matches for the empty name.
    QCOMPARE(keyOf(controls->namedItem(DOMString(""))), QStringLiteral("null"));
    controls->deref();
}

// The class with Q_OBJECT is defined in this source file, so the moc output has to be included
// after it; otherwise its meta-object code is not compiled in.
QTEST_MAIN(TestHTMLCollections)
#include "tst_html_collections.moc"
