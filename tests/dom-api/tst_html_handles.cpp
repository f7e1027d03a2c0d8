// A host program working on an HTML page through the HTML handles: the document and its
// collections, forms and their controls, tables, images and the typed tag checks.

#include "handle_fixture.h"

#include "core/document_impl.h"
#include "css/css_style_declaration_impl.h"
#include "dom-api/css_style_sheet.h"
#include "dom-api/html_element_handles.h"
#include "html/html_element_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// The tests depend on the exact content: a form with five controls in a fixed order, one image
// outside it, a map with two areas, and a table with one head row and one body row. A change here
// shifts counts and indexes in the slots below.
const char* const pageText = "<html><head><title>Start</title>"
                             "<base href='http://example.test/app/index.html'>"
                             "<style>p { color: red }</style></head><body>"
                             "<form id='f' name='login' action='go.cgi'>"
                             "<input name='user' value='anna'>"
                             "<input type='checkbox' name='keep' checked>"
                             "<select name='lang'><option value='en'>English<option value='de' selected>German</select>"
                             "<textarea name='note'>hello</textarea>"
                             "<button name='b'>Go</button>"
                             "</form>"
                             "<img id='logo' src=' pics/logo.png ' border='3px' hspace='4' alt='Logo'>"
                             "<map name='m'><area href='a.html'><area href='b.html'></map>"
                             "<table id='t'><thead><tr><td>h</td></tr></thead>"
                             "<tbody><tr><td>1</td><td>2</td></tr></tbody></table>"
                             "<h4 id='h'>Heading</h4><div id='d'>text</div>"
                             "<ins id='i'>added</ins><listing id='l'>x</listing><pre id='pr'>y</pre>"
                             "</body></html>";

// Makes a new document at each call. The address is set before the markup is written, and relative
// links in the page resolve to the directory "app".
HTMLDocument loadedPage()
{
    HTMLDocument doc;
    static_cast<DocumentImpl*>(doc.handle())->setURL(QUrl("http://example.test/app/index.html"));
    doc.open();
    doc.write(pageText);
    doc.close();
    return doc;
}

Element byId(const HTMLDocument& doc, const char* id)
{
    // The temporary is a second handle on the same document, not a copy of the tree.
    return HTMLDocument(doc).getElementById(DOMString(id));
}

// The typed view of a node, as a host writes it: typed handles are assigned from nodes.
template <class Handle> Handle as(const Node& node)
{
    // Starts null and is then assigned, since the assignment is what checks the tag. The result is
    // null when the node does not fit Handle.
    Handle handle;
    handle = node;
    return handle;
}

// Lists the node names in collection order, in lower case so that the expected strings do not
// depend on the case of HTML names.
QString names(const HTMLCollection& collection)
{
    QStringList seen;
    for (unsigned long i = 0; i < collection.length(); ++i)
        seen << collection.item(i).nodeName().string().toLower();
    return seen.join(QLatin1Char(' '));
}

} // namespace

// Slots that need a page load their own, so edits in one slot are not seen by another.
class HTMLHandlesTest : public QObject {
    Q_OBJECT
private slots:
    void documentAndCollections();
    void collectionCursorIsShared();
    void elementBase();
    void forms();
    void selectAndOptions();
    void tables();
    void tableRowErrors_data();
    void tableRowErrors();
    void readOnlyIndexesThrowEvenOnNullHandles();
    void imagesMapsAndSheets();
    void typedTagChecks();
};

void HTMLHandlesTest::documentAndCollections()
{
    HTMLDocument doc = loadedPage();
    QCOMPARE(doc.title().string(), QStringLiteral("Start"));
    doc.setTitle("Changed");
    QCOMPARE(doc.title().string(), QStringLiteral("Changed"));
    QCOMPARE(doc.body().nodeName().string().toLower(), QStringLiteral("body"));
    QCOMPARE(doc.forms().length(), 1ul);
    QCOMPARE(doc.images().length(), 1ul);
    // The form is found by its name, "login"; its id is "f".
    QCOMPARE(as<HTMLFormElement>(doc.forms().namedItem("login")).name().string(), QStringLiteral("login"));
    QCOMPARE(doc.getElementsByName("user").length(), 1ul);
    // The blanks are dropped before the address is resolved.
    QCOMPARE(doc.completeURL("  x.html "), DOMString("http://example.test/app/x.html"));
    // A loose lower bound: the markup has 31 elements.
    QVERIFY(doc.all().length() > 20);

    // Assignment from a node: an HTML document is taken, anything else makes the handle null,
    // and a null node throws from the node type query.
    HTMLDocument other;
    other = Node(doc);
    QCOMPARE(other.handle(), doc.handle());
    other = Node(byId(doc, "d"));
    QVERIFY(other.isNull());
    // outcomeOf turns the result of a call into text: "ok", or "DOM" and the code of the
    // exception.
    QCOMPARE(outcomeOf([&] { other = Node(); }), QStringLiteral("DOM 8"));

    // A default-constructed HTMLDocument is a real document, the kind loadedPage() writes into. A
    // null handle therefore needs a null pointer, and the cast says which constructor is meant.
    HTMLDocument none(static_cast<HTMLDocumentImpl*>(nullptr));
    // A null document has no address to resolve against and returns the text untouched, blanks
    // included.
    QCOMPARE(none.completeURL(" keep "), DOMString(" keep "));
    QVERIFY(none.forms().isNull());
    QCOMPARE(none.forms().length(), 0ul);
    // A null body is refused with an exception, not ignored.
    QCOMPARE(outcomeOf([&] { doc.setBody(HTMLElement()); }), QStringLiteral("DOM 3"));
}

void HTMLHandlesTest::collectionCursorIsShared()
{
    HTMLDocument doc = loadedPage();
    HTMLMapElement map;
    map = Node(doc.getElementsByName("m").item(0));
    QVERIFY(!map.isNull());
    HTMLCollection areas = map.areas();
    // Copying the handle does not copy the collection: both refer to one object and so to one
    // cursor.
    HTMLCollection same = areas;
    QCOMPARE(areas.length(), 2ul);
    // Calling areas() again would give a collection with its own cursor, so the steps below keep
    // to the handles already taken.
    QVERIFY(map.areas().handle() != areas.handle()); // a new collection each call
    const Node first = areas.firstItem();
    QCOMPARE(HTMLAreaElement(static_cast<HTMLAreaElementImpl*>(nullptr)).href(), DOMString());
    HTMLAreaElement area;
    area = first;
    QCOMPARE(area.href().string(), QStringLiteral("http://example.test/app/a.html"));
    // The cursor was set through areas and moves on through same, which gives the second area. The
    // next step, through areas again, finds the end.
    area = same.nextItem();
    QCOMPARE(area.href().string(), QStringLiteral("http://example.test/app/b.html"));
    QVERIFY(areas.nextItem().isNull());
    // With two areas the valid indexes are 0 and 1; beyond them the answer is null.
    QVERIFY(areas.item(2).isNull());
    QCOMPARE(areas.base(), Node(map));

    HTMLElement body = doc.body();
    // children() lists direct children, so img follows form at once; all() goes down into the form
    // and lists its controls first.
    QVERIFY(names(body.children()).startsWith(QLatin1String("form img map table")));
    QVERIFY(names(body.all()).startsWith(QLatin1String("form input input select option option")));
}

void HTMLHandlesTest::elementBase()
{
    HTMLDocument doc = loadedPage();
    HTMLElement div;
    div = Node(byId(doc, "d"));
    QCOMPARE(div.id().string(), QStringLiteral("d"));
    div.setClassName("a b");
    QCOMPARE(div.getAttribute("class").string(), QStringLiteral("a b"));
    div.setInnerHTML("<b>bold</b> tail");
    // The markup was parsed, so the tags are gone from the text but come back from innerHTML().
    QCOMPARE(div.innerText().string(), QStringLiteral("bold tail"));
    QCOMPARE(div.innerHTML().string().toLower(), QStringLiteral("<b>bold</b> tail"));
    // The text is taken literally: "<text>" stays characters in a text node and makes no element.
    div.setInnerText("plain <text>");
    QCOMPARE(div.firstChild().nodeType(), (unsigned short)Node::TEXT_NODE);

    // Wraps the element's own declarations, so the changes made through div below show up here
    // without fetching it again.
    CSSStyleDeclaration inlineStyle(static_cast<HTMLElementImpl*>(div.handle())->inlineStyleDecls());
    // The property name is accepted in either case: set as "COLOR", it is read back as "color".
    div.addCSSProperty("COLOR", "green");
    QCOMPARE(inlineStyle.getPropertyValue("color").string(), QStringLiteral("green"));
    // An unknown property is dropped silently, which leaves the one declaration already there.
    div.addCSSProperty("no-such-thing", "1");
    QCOMPARE(inlineStyle.length(), 1ul);
    div.removeCSSProperty("color");
    QCOMPARE(inlineStyle.length(), 0ul);

    div.setContentEditable("true");
    QCOMPARE(div.getAttribute("contenteditable").string(), QStringLiteral("true"));
    HTMLElement none;
    // On a null handle the getter has a default answer, while the setter throws instead of
    // ignoring the write.
    QCOMPARE(none.contentEditable().string(), QStringLiteral("inherit"));
    QCOMPARE(outcomeOf([&] { none.setContentEditable("true"); }), QStringLiteral("DOM 11"));
    QVERIFY(none.children().isNull());

    // HTMLElement takes HTML elements only.
    HTMLElement fromText;
    fromText = Node(doc.createTextNode("t"));
    QVERIFY(fromText.isNull());
    Document xml;
    // An SVG element is an element but not an HTML one, so the assignment leaves the handle null.
    fromText = Node(xml.createElementNS("http://www.w3.org/2000/svg", "svg"));
    QVERIFY(fromText.isNull());
}

void HTMLHandlesTest::forms()
{
    HTMLDocument doc = loadedPage();
    HTMLFormElement form;
    form = Node(byId(doc, "f"));
    QVERIFY(!form.isNull());
    // The action comes back as written, unlike the image's src and the area's href, which are
    // resolved.
    QCOMPARE(form.action().string(), QStringLiteral("go.cgi"));
    // Two inputs, the select, the text area and the button; their order gives the indexes 0 to 4
    // used below.
    QCOMPARE(form.length(), 5l);
    HTMLCollection elements = form.elements();
    QCOMPARE(elements.length(), 5ul);
    QCOMPARE(as<HTMLInputElement>(elements.namedItem("user")).value().string(), QStringLiteral("anna"));

    HTMLInputElement user;
    user = elements.item(0);
    QCOMPARE(user.form().handle(), form.handle());
    // The element handle answers the same for a control, and null for any other element.
    QCOMPARE(as<Element>(elements.item(0)).form().handle(), form.handle());
    QVERIFY(byId(doc, "d").form().isNull());
    user.setValue("bert");
    QCOMPARE(user.value().string(), QStringLiteral("bert"));
    // setValue() changes the current value; the default still comes from the markup.
    QCOMPARE(user.defaultValue().string(), QStringLiteral("anna"));
    QCOMPARE(user.type().string(), QStringLiteral("text"));
    user.setTabIndex(70000);
    // Only the low 16 bits are kept: 70000 - 65536 = 4464.
    QCOMPARE(user.tabIndex(), 4464l);
    user.setMaxLength(-5);
    // A negative length is stored as given, without a range check.
    QCOMPARE(user.getAttribute("maxlength").string(), QStringLiteral("-5"));

    HTMLInputElement keep;
    keep = elements.item(1);
    QVERIFY(keep.checked());
    keep.setChecked(false);
    QVERIFY(!keep.checked());
    // Once the state has been set explicitly, changing the default does not check the box again.
    keep.setDefaultChecked(true);
    QVERIFY(!keep.checked());

    HTMLTextAreaElement note;
    note = elements.item(3);
    QCOMPARE(note.type().string(), QStringLiteral("textarea"));
    QCOMPARE(note.defaultValue().string(), QStringLiteral("hello"));
    note.setValue("changed");
    QCOMPARE(note.value().string(), QStringLiteral("changed"));
    QCOMPARE(note.textLength(), 7l);

    HTMLButtonElement button;
    button = elements.item(4);
    QCOMPARE(button.value().string(), QString(""));
    // Needed beside the comparison above, because a null and an empty QString compare equal. A
    // button without a value answers an empty string, a null button handle a null one.
    QVERIFY(!button.value().isNull());
    QCOMPARE(button.name().string(), QStringLiteral("b"));

    // Wrong tag: every getter answers null.
    HTMLInputElement wrong;
    wrong = Node(note);
    QVERIFY(wrong.isNull());
    QVERIFY(wrong.value().isNull());
    // Null handles differ here: an input answers -1, a text area 0.
    QCOMPARE(wrong.selectionStart(), -1l);
    QCOMPARE(HTMLTextAreaElement().selectionStart(), 0l);
    QVERIFY(HTMLButtonElement().value().isNull());
    HTMLInputElement bare;
    bare = Node(doc.createElement("input"));
    QCOMPARE(bare.name().string(), QString(""));
    QCOMPARE(bare.defaultValue().string(), QString(""));
    // The new input was not put into a form, so it has none.
    QVERIFY(bare.form().isNull());
}

void HTMLHandlesTest::selectAndOptions()
{
    HTMLDocument doc = loadedPage();
    HTMLSelectElement select;
    select = doc.getElementsByName("lang").item(0);
    QCOMPARE(select.type().string(), QStringLiteral("select-one"));
    QCOMPARE(select.length(), 2l);
    // The second option is marked as selected in the markup, hence index 1 and the value "de".
    QCOMPARE(select.selectedIndex(), 1l);
    QCOMPARE(select.value().string(), QStringLiteral("de"));
    // A null value is ignored and the selection stays as it was.
    select.setValue(DOMString());
    QCOMPARE(select.selectedIndex(), 1l);
    select.setValue("en");
    QCOMPARE(select.selectedIndex(), 0l);
    QCOMPARE(select.options().length(), 2ul);

    HTMLOptionElement option;
    option = Node(doc.createElement("option"));
    option.setValue("fr");
    // A null second argument means append, so the new option gets index 2.
    select.add(option, HTMLElement());
    QCOMPARE(select.length(), 3l);
    QCOMPARE(option.index(), 2l);
    QCOMPARE(outcomeOf([&] { option.setIndex(0); }), QStringLiteral("DOM 7"));
    HTMLOptionElement stray;
    stray = Node(doc.createElement("option"));
    // The stray option goes in before "fr", which makes four options.
    QCOMPARE(outcomeOf([&] { select.add(stray, option); }), QStringLiteral("ok"));
    // Body is not an option of this select, so there is no place to insert before and the call
    // throws.
    QCOMPARE(outcomeOf([&] { select.add(option, HTMLElement(static_cast<HTMLElementImpl*>(doc.body().handle()))); }),
        QStringLiteral("DOM 8"));
    select.remove(0);
    // Four options less the first. Removing index 9, which does not exist, changes nothing and
    // raises no error.
    QCOMPARE(select.length(), 3l);
    select.remove(9);

    HTMLSelectElement none;
    // A null select throws here, unlike the null table in tables(), which ignores the call.
    QCOMPARE(outcomeOf([&] { none.add(option, HTMLElement()); }), QStringLiteral("DOM 8"));
}

void HTMLHandlesTest::tables()
{
    HTMLDocument doc = loadedPage();
    HTMLTableElement table;
    table = Node(byId(doc, "t"));
    QCOMPARE(table.rows().length(), 2ul);
    QCOMPARE(table.tBodies().length(), 1ul);
    QVERIFY(!table.tHead().isNull());
    QVERIFY(table.tFoot().isNull());
    QVERIFY(table.caption().isNull());

    HTMLElement made = table.createTHead();
    QCOMPARE(made.handle(), table.tHead().handle()); // the one it has
    // The table had no caption, so this one is new; createTHead() above returned the existing head
    // instead.
    HTMLElement caption = table.createCaption();
    QCOMPARE(table.caption().handle(), caption.handle());
    table.removeChild(caption);
    QVERIFY(table.caption().isNull());

    // The new row goes to the body, after the head's row.
    HTMLTableRowElement row = as<HTMLTableRowElement>(table.insertRow(2));
    // The row counts as 2 within the table, after one head row and one body row, but as 1 within
    // its own section.
    QCOMPARE(row.rowIndex(), 2l);
    QCOMPARE(row.sectionRowIndex(), 1l);
    QCOMPARE(table.rows().length(), 3ul);
    // With three rows, index 3 would still append; 4 lies beyond the end and gives the index
    // error.
    QCOMPARE(outcomeOf([&] { table.insertRow(4); }), QStringLiteral("DOM 1"));

    // -1 means append. The new row has no cells yet, so the cell gets index 0.
    HTMLTableCellElement cell = as<HTMLTableCellElement>(row.insertCell(-1));
    QCOMPARE(cell.nodeName().string().toLower(), QStringLiteral("td"));
    QCOMPARE(cell.cellIndex(), 0l);
    QCOMPARE(row.cells().length(), 1ul);
    row.deleteCell(0);
    // The only cell is gone, so index 0 is now out of range.
    QCOMPARE(outcomeOf([&] { row.deleteCell(0); }), QStringLiteral("DOM 1"));

    HTMLTableSectionElement body = as<HTMLTableSectionElement>(table.tBodies().item(0));
    QCOMPARE(body.rows().length(), 2ul);
    // -1 deletes the last row, which is the one inserted above.
    body.deleteRow(-1);
    QCOMPARE(table.rows().length(), 2ul);
    table.deleteTHead();
    QVERIFY(table.tHead().isNull());
    // The head took its row with it, leaving the original body row.
    QCOMPARE(table.rows().length(), 1ul);

    HTMLTableElement none;
    // A null table answers with a null row, and deleting from it does nothing.
    QVERIFY(none.insertRow(0).isNull());
    QCOMPARE(outcomeOf([&] { none.deleteRow(0); }), QStringLiteral("ok"));
}

// insertAt may run from -1, which appends, up to the number of rows, which also appends. The table
// with three rows tries both sides of that limit: 3 is accepted, 4 is refused.
void HTMLHandlesTest::tableRowErrors_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("insertAt");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<int>("rowsAfter");

    // Works although the table has no section yet to put the row in.
    QTest::newRow("empty table, first row") << "" << 0 << "ok" << 1;
    QTest::newRow("empty table, below -1") << "" << -2 << "DOM 1" << 0;
    QTest::newRow("append at -1") << "<tbody><tr><td>1</td></tr></tbody>" << -1 << "ok" << 2;
    QTest::newRow("head then body, at the end")
        << "<thead><tr><td>a</td></tr><tr><td>b</td></tr></thead><tbody><tr><td>c</td></tr></tbody>" << 3 << "ok" << 4;
    QTest::newRow("head then body, beyond")
        << "<thead><tr><td>a</td></tr><tr><td>b</td></tr></thead><tbody><tr><td>c</td></tr></tbody>" << 4 << "DOM 1"
        << 3;
}

void HTMLHandlesTest::tableRowErrors()
{
    QFETCH(QString, markup);
    QFETCH(int, insertAt);
    QFETCH(QString, outcome);
    QFETCH(int, rowsAfter);

    HTMLDocument doc = loadedPage();
    HTMLTableElement table;
    table = Node(doc.createElement("table"));
    // A table of its own, so the rows of the page's table do not enter the count.
    doc.body().appendChild(table);
    table.setInnerHTML(DOMString(markup));
    QCOMPARE(outcomeOf([&] { table.insertRow(insertAt); }), outcome);
    // Also checked after an exception: a refused insertion must leave the number of rows
    // unchanged.
    QCOMPARE(table.rows().length(), (unsigned long)rowsAfter);
}

void HTMLHandlesTest::readOnlyIndexesThrowEvenOnNullHandles()
{
    // Default-constructed handles are null. These setters throw without needing an element, where
    // other null handles ignore a write.
    HTMLTableRowElement row;
    HTMLTableCellElement cell;
    HTMLOptionElement option;
    QCOMPARE(outcomeOf([&] { row.setRowIndex(0); }), QStringLiteral("DOM 7"));
    QCOMPARE(outcomeOf([&] { row.setSectionRowIndex(0); }), QStringLiteral("DOM 7"));
    QCOMPARE(outcomeOf([&] { row.setCells(HTMLCollection()); }), QStringLiteral("DOM 7"));
    QCOMPARE(outcomeOf([&] { cell.setCellIndex(0); }), QStringLiteral("DOM 7"));
    QCOMPARE(outcomeOf([&] { option.setIndex(0); }), QStringLiteral("DOM 7"));
}

void HTMLHandlesTest::imagesMapsAndSheets()
{
    HTMLDocument doc = loadedPage();
    HTMLImageElement image = as<HTMLImageElement>(doc.images().item(0));
    // The blanks in the markup are dropped and the path is resolved against the page's directory.
    QCOMPARE(image.src().string(), QStringLiteral("http://example.test/app/pics/logo.png"));
    // The number form reads the digits at the start of "3px", while getBorder() returns the
    // attribute's text.
    QCOMPARE(image.border(), 3l);
    QCOMPARE(image.getBorder().string(), QStringLiteral("3px"));
    // Writes the bare number, so the old "px" unit is gone.
    image.setBorder(2);
    QCOMPARE(image.getAttribute("border").string(), QStringLiteral("2"));
    QCOMPARE(image.hspace(), 4l);
    image.setWidth(40);
    QCOMPARE(image.getAttribute("width").string(), QStringLiteral("40"));
    QCOMPARE(HTMLImageElement().width(), 0l);

    HTMLObjectElement object;
    object = Node(doc.createElement("object"));
    QVERIFY(object.form().isNull());
    QVERIFY(object.contentDocument().isNull());
    QVERIFY(HTMLObjectElement().contentDocument().isNull());
    HTMLFrameElement frame;
    frame = Node(doc.createElement("frame"));
    QVERIFY(!frame.isNull());
    // The frame was created but not put into the page, so it has no document to show.
    QVERIFY(frame.contentDocument().isNull());
    QVERIFY(HTMLFrameElement().contentDocument().isNull());
    // A document given as a plain node pointer is wrapped, not replaced by a new document.
    NodeImpl* documentNode = doc.handle();
    QCOMPARE(Document(documentNode).handle(), documentNode);
    // A frame node is not a document, so the handle is null.
    QVERIFY(Document(frame.handle()).isNull());

    // The style element's parsed sheet, the same through the link-style view.
    HTMLStyleElement style = as<HTMLStyleElement>(doc.getElementsByTagName("style").item(0));
    CSSStyleSheet sheet = style.sheet();
    QVERIFY(!sheet.isNull());
    // The page's style element holds one rule, for "p".
    QCOMPARE(CSSStyleRule(sheet.cssRules().item(0)).selectorText().string(), QStringLiteral("p"));
    LinkStyle linkStyle;
    linkStyle = Node(style);
    // Comparing the objects behind the handles shows that both views lead to the same sheet and
    // not to equal copies.
    QCOMPARE(linkStyle.sheet().handle(), sheet.handle());
    QCOMPARE(sheet.ownerNode(), Node(style));

    DocumentStyle documentStyle;
    documentStyle = Document(doc);
    StyleSheetList sheets = documentStyle.styleSheets();
    // Saved instead of assuming a number; the check further down needs only the difference.
    const unsigned long before = sheets.length();
    QVERIFY(before >= 1);
    HTMLElement extra;
    extra = Node(doc.createElement("style"));
    // The rule text is put in before the element enters the head. The list fetched earlier then
    // shows one more sheet, so it is live.
    extra.appendChild(doc.createTextNode("div { color: blue }"));
    doc.getElementsByTagName("head").item(0).appendChild(extra);
    QCOMPARE(sheets.length(), before + 1);

    HTMLScriptElement script;
    script = Node(doc.createElement("script"));
    // A script without content answers an empty string, a null script handle a null one.
    QCOMPARE(script.text(), DOMString(""));
    QVERIFY(HTMLScriptElement().text().isNull());
    HTMLTitleElement title = as<HTMLTitleElement>(doc.getElementsByTagName("title").item(0));
    QCOMPARE(title.text().string(), QStringLiteral("Start"));
}

void HTMLHandlesTest::typedTagChecks()
{
    HTMLDocument doc = loadedPage();
    HTMLHeadingElement heading;
    heading = Node(byId(doc, "h"));
    QVERIFY(!heading.isNull());
    // The same handle is assigned again: a refused node clears it, and the heading it held before
    // is not kept.
    heading = Node(byId(doc, "d"));
    QVERIFY(heading.isNull());

    HTMLPreElement pre;
    // A default-made handle takes pre elements and refuses a listing.
    pre = Node(byId(doc, "l"));
    QVERIFY(pre.isNull());
    pre = Node(byId(doc, "pr"));
    QVERIFY(!pre.isNull());
    // Built from a listing, the handle accepts it and from then on takes listings and refuses pre.
    // What an assignment accepts thus depends on how the handle was made.
    HTMLPreElement listing(static_cast<HTMLElementImpl*>(byId(doc, "l").handle()));
    QVERIFY(!listing.isNull());
    listing = Node(doc.createElement("listing"));
    QVERIFY(!listing.isNull());
    listing = Node(byId(doc, "pr"));
    QVERIFY(listing.isNull());

    // Here the constructor checks the tag itself: a div gives a null handle, an ins is taken.
    HTMLModElement fromDiv(static_cast<HTMLElementImpl*>(byId(doc, "d").handle()));
    QVERIFY(fromDiv.isNull());
    HTMLModElement fromIns(static_cast<HTMLElementImpl*>(byId(doc, "i").handle()));
    QVERIFY(!fromIns.isNull());

    // The base font's two size accessors share the attribute.
    HTMLBaseFontElement baseFont;
    baseFont = Node(doc.createElement("basefont"));
    // The argument type picks the overload: a number is written as its decimal text, a string as
    // it stands. getSize() reads the leading number, so "7 big" gives 7.
    baseFont.setSize(-3);
    QCOMPARE(baseFont.size().string(), QStringLiteral("-3"));
    baseFont.setSize("7 big");
    QCOMPARE(baseFont.getSize(), 7l);

    HTMLTableSectionElement section;
    // A section handle takes a table foot but not a row, which lies inside a section.
    section = Node(doc.createElement("tfoot"));
    QVERIFY(!section.isNull());
    section = Node(doc.createElement("tr"));
    QVERIFY(section.isNull());
    HTMLImageElement image;
    image = Node(doc.createElement("image"));
    // Either answer is accepted: the tag name is refused, or the element turns out to be an img.
    QVERIFY(image.isNull() || image.nodeName().string().toLower() == QLatin1String("img"));
}

QTEST_MAIN(HTMLHandlesTest)
#include "tst_html_handles.moc"
