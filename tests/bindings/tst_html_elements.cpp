// The HTML element wrapper through page scripts: the attribute-bound properties of each binding kind, the
// lookup order on forms and selects, writes, string forms, the scope of inline handlers, `all` by
// compatibility mode, and the prototype and constructor objects of the kinds.

#include "bound_page.h"

#include "bindings/dom_node.h"
#include "bindings/html_element.h"
#include "bindings/scriptable_extension_property.h"
#include "core/dom_implementation_impl.h"
#include "core/event_name_ref.h"
#include "core/ref_ptr.h"
#include "html/html_part_container_element_impl.h"
#include "part/child_frame.h"
#include "part/part_internals.h"
#include "platform/sarv/interpreter.h"
#include "platform/vessa/scriptable_extension.h"

#include <QtTest>

namespace {

// One element of each binding kind, and a form and a select to look things up on.
const char s_page[] = R"page(<html><head><title>Doc</title><link id="link" href="  sheet.css  " disabled></head>
<body title="Body">
<div id="plain" title="Plain" class="a b"><span>one</span><b>two</b></div>
<ol id="list" start="5"></ol>
<layer id="layer"></layer>
<script id="code" type="text/x-none"></script>
<table id="table"><tr id="row"><td>1</td><th>2</th></tr></table>
<form id="form" title="Form">
  <input id="first" name="x"><input id="zero" name="0">
</form>
<form id="other"><input id="submitter" name="submit"><input id="later" name="before"></form>
<form id="pair"><input id="p1"><input id="p2"></form>
<form id="scope" title="Scope form"><input id="inner" name="getElementById"><input id="handler" title="Handler"
  onclick="return [title, typeof getElementById, typeof createElement].join(',')"></form>
<select id="select"><option id="o1">a</option><option id="o2">b</option></select>
<a id="anchor" href="page.html">link</a><img id="logo" alt="Logo"><img id="bare">
<marquee id="marquee">m</marquee><object id="object"></object>
</body></html>)page";

} // namespace

// Qt Test finds the private slots through the meta-object and runs them as tests, apart from
// init(), cleanup() and the _data functions. Most tests are tables: a _data function supplies a
// script and the text it should produce, and the function of the same base name evaluates it in
// m_page and compares. The last three kinds of check, on constructors per interpreter, the
// embedded component and window handlers, work on engine or part objects in C++ as well, because a
// script alone cannot show what they verify.
class HtmlElementsTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    // The pairing is by name: Qt Test calls boundProperties_data() before boundProperties().
    // Renaming one without the other leaves QFETCH with no data to fetch.
    void boundProperties_data();
    void boundProperties();
    void elementProperties_data();
    void elementProperties();
    void formAndSelectLookup_data();
    void formAndSelectLookup();
    void handlerScopeSearchesElementFormDocument();
    void allFollowsCompatibilityMode_data();
    void allFollowsCompatibilityMode();
    void prototypesAndConstructors_data();
    void prototypesAndConstructors();
    void constructorsArePerInterpreter();
    void methodRefusesOtherObjects_data();
    void methodRefusesOtherObjects();
    void embeddedComponentIsAskedFirst();
    void windowEventHandlers();

private:
    // Owned by the fixture and valid only between init() and cleanup(); null before the first test
    // and between rows.
    BoundPage* m_page = nullptr;
};

// Qt Test runs this before each test function, and for a table before each row. Rows may therefore
// change attributes, prototypes or the compatibility mode without the next row seeing it.
void HtmlElementsTest::init()
{
    m_page = new BoundPage(QString::fromUtf8(s_page));
}

// Runs after a failed check too, since QCOMPARE and QVERIFY only return from the test function.
// That is why the page is released here and not at the end of the tests.
void HtmlElementsTest::cleanup()
{
    delete m_page;
    m_page = nullptr;
}

// Rows are grouped by binding kind. A row's result is the value of the script's last expression,
// turned into text, so numbers and booleans are expected as strings. Rows that write usually read
// the attribute back with getAttribute or hasAttribute, to show what was stored and not just what
// the property returns.
void HtmlElementsTest::boundProperties_data()
{
    // Column names and types must match the QFETCH lines in the test function, and the values
    // streamed into a row must follow the order in which the columns were added.
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // String: the attribute, "" when absent; null removes it.
    QTest::newRow("string present") << "document.getElementById('plain').title"
                                    << "Plain";
    // The brackets make an empty string visible and tell it apart from null, which would give
    // [null].
    QTest::newRow("string absent") << "'[' + document.getElementById('list').title + ']'"
                                   << "[]";
    // The property className is bound to the attribute class, so reading the attribute proves the
    // name mapping as well as the write.
    QTest::newRow("string written")
        << "var e = document.getElementById('plain'); e.className = 'c'; e.getAttribute('class')"
        << "c";
    // Two results in one text: hasAttribute gives false because null removed the attribute, and
    // title then reads as empty. Storing the text null instead would give true [null].
    QTest::newRow("string written null")
        << "var e = document.getElementById('plain'); e.title = null; e.hasAttribute('title') + ' [' + e.title + ']'"
        << "false []";
    // typeof binds tighter than +, so this joins the type name and the value. A property that kept
    // the number would yield number12.
    QTest::newRow("string written a number") << "var e = document.createElement('p'); e.id = 12; typeof e.id + e.id"
                                             << "string12";
    // String or null: null when absent, also after null is written.
    QTest::newRow("string or null absent") << "document.getElementById('layer').bgColor"
                                           << "null";
    QTest::newRow("string or null written")
        << "var e = document.getElementById('layer'); e.bgColor = 'red'; e.bgColor + ' ' + e.getAttribute('bgcolor')"
        << "red red";
    // Red is written first so that the null has a value to clear. String() is used because the
    // property itself yields null, not an empty string as the plain string kind does.
    QTest::newRow("string or null written null")
        << "var e = document.getElementById('layer'); e.bgColor = 'red'; e.bgColor = null; String(e.bgColor)"
        << "null";
    // Boolean: presence; a write stores "" for true and removes the attribute for false.
    QTest::newRow("boolean present") << "document.getElementById('link').disabled"
                                     << "true";
    QTest::newRow("boolean absent") << "document.createElement('link').disabled"
                                    << "false";
    // The value is converted by the script language's truth rule, where a non-empty string is
    // true. The text false therefore sets the attribute, with an empty value.
    QTest::newRow("boolean written the string false")
        << "var e = document.createElement('link'); e.disabled = 'false'; '[' + e.getAttribute('disabled') + ']'"
        << "[]";
    // The page's link element starts out disabled, so a false value has an attribute to remove; on
    // a newly created link the row would pass without any write taking place.
    QTest::newRow("boolean written 0")
        << "var e = document.getElementById('link'); e.disabled = 0; e.hasAttribute('disabled') + ' ' + e.disabled"
        << "false false";
    QTest::newRow("boolean written null")
        << "var e = document.getElementById('link'); e.disabled = null; e.hasAttribute('disabled')"
        << "false";
    // Integer: parsed on read, written as the decimal integer.
    QTest::newRow("integer present") << "document.getElementById('list').start + 1"
                                     << "6";
    // Absent and unparsable values both read as 0, as the next row shows for abc, so a script
    // needs hasAttribute to tell them from a real 0.
    QTest::newRow("integer absent") << "document.createElement('ol').start"
                                    << "0";
    QTest::newRow("integer not a number")
        << "var e = document.createElement('ol'); e.setAttribute('start', 'abc'); e.start"
        << "0";
    // Seven digits are the point here: formatting a double with six significant digits, the
    // default of QString::number, would store 1.23457e+06.
    QTest::newRow("integer 1234567 stays decimal")
        << "var e = document.createElement('ol'); e.start = 1234567; e.getAttribute('start') + ' ' + e.start"
        << "1234567 1234567";
    // The fraction is cut off towards zero. Rounding or flooring -2.9 would both give -3.
    QTest::newRow("integer written a fraction")
        << "var e = document.createElement('ol'); e.start = -2.9; e.getAttribute('start')"
        << "-2";
    // Values out of range are clamped to the largest 32-bit signed integer. Wrapping modulo 2^32,
    // as the script language's own ToInt32 does, would give -727379968 for 1e12.
    QTest::newRow("integer written beyond 32 bits")
        << "var e = document.createElement('ol'); e.start = 1e12; e.getAttribute('start')"
        << "2147483647";
    QTest::newRow("integer written a string")
        << "var e = document.createElement('ol'); e.start = '42'; e.getAttribute('start')"
        << "42";
    // Null is tested before the conversion to a number can matter: it removes the start attribute,
    // which the page sets to 5, where converting it would have stored 0.
    QTest::newRow("integer written null")
        << "var e = document.getElementById('list'); e.start = null; e.hasAttribute('start')"
        << "false";
    // URL: trimmed and completed on read, stored as written.
    QTest::newRow("url with spaces") << "document.getElementById('link').href"
                                     << "http://a.example.org/sheet.css";
    // An absent attribute must not be completed: resolving an empty reference against the page
    // would give the page's own address instead of an empty string.
    QTest::newRow("url absent") << "'[' + document.createElement('link').href + ']'"
                                << "[]";
    // The leading space survives in the attribute and disappears only in the value read through
    // the property, so trimming belongs to the read and not to the write.
    QTest::newRow("url written")
        << "var e = document.createElement('link'); e.href = ' b/c.css'; e.getAttribute('href') + '|' + e.href"
        << " b/c.css|http://a.example.org/b/c.css";
    // Reserved: always "", writes leave the attributes alone.
    QTest::newRow("reserved")
        << "var e = document.getElementById('code'); e.htmlFor = 'x'; '[' + e.htmlFor + ']' + e.hasAttribute('for')"
        << "[]false";
    // Collection: a new live collection on every read.
    QTest::newRow("collection") << "var r = document.getElementById('row'); r.cells.length + ' ' + r.cells[1].tagName"
                                << "2 TH";
    // Two reads give two distinct wrapper objects, so scripts cannot compare collections by
    // identity or keep their own properties on one between reads.
    QTest::newRow("collection is new per read") << "var r = document.getElementById('row'); r.cells === r.cells"
                                                << "false";
    // The write is dropped without an exception, and it leaves no plain property behind that would
    // hide the collection on the next read.
    QTest::newRow("collection read-only")
        << "var r = document.getElementById('row'); r.cells = 5; r.cells instanceof HTMLCollection"
        << "true";
}

// Runs once per row. Evaluation yields text, so one comparison serves rows of different result
// types, and a script error shows up as a mismatch against the expected text.
void HtmlElementsTest::boundProperties()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QCOMPARE(m_page->evaluate(script), expected);
}

// Covers properties that need code of their own instead of a plain attribute binding, followed by
// the string forms of the wrappers.
void HtmlElementsTest::elementProperties_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // join() without an argument separates with commas. The div has neither lang nor dir, hence
    // the two empty pairs of brackets.
    QTest::newRow("id, className, title, lang, dir") << "var e = document.getElementById('plain'); [e.id, e.className, "
                                                        "e.title, '[' + e.lang + ']', '[' + e.dir + ']'].join()"
                                                     << "plain,a b,Plain,[],[]";
    QTest::newRow("innerHTML read") << "document.getElementById('plain').innerHTML"
                                    << "<span>one</span><b>two</b>";
    QTest::newRow("innerHTML written") << "var e = document.getElementById('plain'); e.innerHTML = '<i>x</i>y'; "
                                          "e.firstChild.tagName + e.childNodes.length"
                                       << "I2";
    // The text goes in as a text node, not as markup, so the less-than sign comes back escaped
    // when innerHTML serialises it.
    QTest::newRow("innerText") << "var e = document.getElementById('plain'); e.innerText = 'a<b'; e.innerHTML"
                               << "a&lt;b";
    // A div in an XML document still gets the div wrapper, but parsed HTML cannot be put into it
    // there. Code 7 is the DOM's NO_MODIFICATION_ALLOWED_ERR. The inner function turns the
    // exception into a value, so a write that succeeds would show as no exception.
    QTest::newRow("innerHTML that cannot be placed")
        << "var d = document.implementation.createDocument('urn:x', 'root', null);"
           "var e = d.createElementNS('http://www.w3.org/1999/xhtml', 'div');"
           "String(e) + ' ' + (function () { try { e.innerHTML = '<b>x</b>'; return 'no exception' } catch (x) { "
           "return x.code } })()"
        << "[object HTMLDivElement] 7";
    // Strict equality requires the wrapper's document property to return the very object that the
    // global name document refers to, not a second wrapper of the same document.
    QTest::newRow("document") << "document.getElementById('plain').document === document"
                              << "true";
    QTest::newRow("document read-only")
        << "var e = document.getElementById('plain'); e.document = 5; e.document === document"
        << "true";
    QTest::newRow("children") << "var c = document.getElementById('plain').children; c.length + c[0].tagName"
                              << "2SPAN";
    QTest::newRow("tabIndex default") << "document.getElementById('plain').tabIndex"
                                      << "0";
    QTest::newRow("tabIndex written") << "var e = document.getElementById('plain'); e.tabIndex = '3'; e.tabIndex"
                                      << "3";
    // The div has no contenteditable attribute, yet the property reports false and not inherit:
    // the read gives the resolved state.
    QTest::newRow("contentEditable of a page that is not editable")
        << "document.getElementById('plain').contentEditable"
        << "false";
    // The empty string is normalised on write, so the attribute holds true and not an empty value.
    QTest::newRow("contentEditable written empty")
        << "var e = document.getElementById('plain'); e.contentEditable = ''; e.getAttribute('contenteditable')"
        << "true";
    // Writing true first creates the attribute; inherit then removes it instead of being stored as
    // a value.
    QTest::newRow("contentEditable written inherit")
        << "var e = document.getElementById('plain'); e.contentEditable = 'true'; e.contentEditable = 'inherit';"
           "e.hasAttribute('contenteditable')"
        << "false";
    QTest::newRow("isContentEditable") << "document.getElementById('plain').isContentEditable"
                                       << "false";
    // What counts is that the call completes on the body, with an argument, and returns nothing.
    // An exception would not produce the text undefined.
    QTest::newRow("scrollIntoView on body") << "typeof document.getElementsByTagName('body')[0].scrollIntoView(false)"
                                            << "undefined";
    // The name is known to the layer's property table but has no getter behind it. The lookup must
    // still end in undefined and not in an error.
    QTest::newRow("a table property without code (the layer's clip) reads undefined")
        << "typeof document.getElementById('layer').clip"
        << "undefined";
    // Names that no table knows become ordinary script properties on the wrapper.
    QTest::newRow("a plain property") << "var e = document.getElementById('plain'); e.custom = 4; e.custom"
                                      << "4";
    // An anchor converts to its completed href, the same kind of value the URL binding gives, so
    // scripts can use the element where an address is expected.
    QTest::newRow("anchor string form") << "String(document.getElementById('anchor'))"
                                        << "http://a.example.org/page.html";
    // Without an href the string form is empty; it falls back neither to the class name nor to the
    // page's address.
    QTest::newRow("anchor without href") << "'[' + String(document.createElement('a')) + ']'"
                                         << "[]";
    // The alt text is put in front of the usual class form, separated by a space. Without alt, as
    // in the next row, the space goes too.
    QTest::newRow("image with alt") << "String(document.getElementById('logo'))"
                                    << "Logo [object HTMLImageElement]";
    QTest::newRow("image without alt") << "String(document.getElementById('bare'))"
                                       << "[object HTMLImageElement]";
    QTest::newRow("other element") << "String(document.getElementById('row'))"
                                   << "[object HTMLTableRowElement]";
}

void HtmlElementsTest::elementProperties()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QCOMPARE(m_page->evaluate(script), expected);
}

// Forms look up their controls, and selects their options, by index. Forms also look up controls
// by name, ahead of their own properties and methods. The rows fix what wins when these overlap
// and what a miss returns: null for an index, undefined for a name.
void HtmlElementsTest::formAndSelectLookup_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // The form holds the controls first and zero in that order, so index 1 is the second one.
    QTest::newRow("index") << "document.getElementById('form')[1].id"
                           << "zero";
    // The second control is named 0, but the text 0 is also a valid index. The index is tried
    // first and yields the control at position 0, so a control with a numeric name cannot be
    // reached by that name here.
    QTest::newRow("the name 0 is the index 0") << "document.getElementById('form')['0'].id"
                                               << "first";
    QTest::newRow("a control by name") << "document.getElementById('form').x.id"
                                       << "first";
    // The typeof result is object where the form's method would give function. Calling f.submit()
    // on such a form therefore does not reach the method.
    QTest::newRow("a control named submit hides the method")
        << "var f = document.getElementById('other'); typeof f.submit + ' ' + f.submit.id"
        << "object submitter";
    // The form has two controls, so 5 is a valid index with nothing behind it. Wrapping in
    // String() shows null as text and tells it apart from undefined.
    QTest::newRow("index past the end is null") << "String(document.getElementById('pair')[5])"
                                                << "null";
    // Index 2 is the first one past the two options, which checks the exact boundary.
    QTest::newRow("index past the end of a select is null") << "String(document.getElementById('select')[2])"
                                                            << "null";
    // Array indexes end at 4294967294, that is 2^32 - 2. One above that is treated as a property
    // name, and as no control has it the result is undefined, not the null that an index past the
    // end gives.
    QTest::newRow("4294967295 is a name") << "typeof document.getElementById('pair')[4294967295]"
                                          << "undefined";
    // Reading f.before first is essential: a successful lookup by name makes the form remember the
    // control under that name. After the rename the old name still finds it through that memory
    // and the new one through the current attribute.
    QTest::newRow("a remembered control after its name changed")
        << "var f = document.getElementById('other'); var c = f.before; c.setAttribute('name', 'after');"
           "(f.before === c) + ' ' + (f.after === c)"
        << "true true";
    // The counterpart of the row above: the rename comes before any lookup of x, so nothing was
    // remembered and the old name is undefined.
    QTest::newRow("a control never found by name is not remembered")
        << "var f = document.getElementById('form'); document.getElementById('first').setAttribute('name', 'renamed');"
           "typeof f.x + ' ' + f.renamed.id"
        << "undefined first";
    QTest::newRow("a form property stays read-only")
        << "var f = document.getElementById('form'); f.title = 'T'; f.getAttribute('title')"
        << "T";
    QTest::newRow("select option by index") << "document.getElementById('select')[1].id"
                                            << "o2";
    // The write must not leave an own property named 1 on the wrapper, since that would hide the
    // option on the next read.
    QTest::newRow("select index write is no plain property")
        << "var s = document.getElementById('select'); s[1] = 'x'; s[1].id"
        << "o2";
    // Only index writes get special treatment; other unknown names are stored on the wrapper as on
    // any element.
    QTest::newRow("select other name is a plain property")
        << "var s = document.getElementById('select'); s.extra = 'x'; s.extra"
        << "x";
}

void HtmlElementsTest::formAndSelectLookup()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QCOMPARE(m_page->evaluate(script), expected);
}

// Names in an inline handler are looked up in the element, then its form, then the document. The
// form has a title of its own, Scope form, so getting Handler proves that the element comes before
// the form; getting object for getElementById proves that the form comes before the document.
void HtmlElementsTest::handlerScopeSearchesElementFormDocument()
{
    // title is the handler element's own, getElementById the form's control (which hides the document's
    // method), createElement the document's.
    QCOMPARE(m_page->evaluate(QStringLiteral("document.getElementById('handler').onclick()")),
        QStringLiteral("Handler,object,function"));
    // Outside a form the document's method is reached.
    QCOMPARE(m_page->evaluate(QStringLiteral("var p = document.getElementById('plain');"
                                             "p.setAttribute('onclick', 'return typeof getElementById + title');"
                                             "p.onclick()")),
        QStringLiteral("functionPlain"));
}

// Only mode 1 exposes the collection. The expected text there is built from the div's two child
// elements, the first one's tag name and the type check.
void HtmlElementsTest::allFollowsCompatibilityMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("mode 0: hidden, so undefined") << 0 << "undefined";
    QTest::newRow("mode 1: the collection") << 1 << "2 SPAN true";
    QTest::newRow("mode 2: undefined") << 2 << "undefined";
}

// The script tests for undefined first because reading length on undefined would throw, and modes
// 0 and 2 would then fail with an error in place of a value.
void HtmlElementsTest::allFollowsCompatibilityMode()
{
    QFETCH(int, mode);
    QFETCH(QString, expected);
    // Set before the script runs, as the mode is consulted when all is read. The change goes away
    // with the page in cleanup().
    m_page->interpreter()->setCompatibilityMode(mode);
    QCOMPARE(m_page->evaluate(QStringLiteral("var a = document.getElementById('plain').all;"
                                             "a === undefined ? 'undefined' : a.length + ' ' + "
                                             "a[0].tagName + ' ' + (a instanceof HTMLCollection)")),
        expected);
}

// Checks the prototype chain with instanceof and identity tests, then the constructor objects, and
// last the methods found on the prototypes.
void HtmlElementsTest::prototypesAndConstructors_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");

    // A prelude put in front of a row's own call. The function of() returns one digit per entry in
    // kinds, in that order: 1 if the element is an instance. A div gives 01011, meaning not a
    // body, a div, not a table cell, an HTMLElement and an Element.
    const char* matrix
        = "var kinds = ['HTMLBodyElement', 'HTMLDivElement', 'HTMLTableCellElement', 'HTMLElement', 'Element'];"
          "function of(e) { return kinds.map(function (k) { return e instanceof window[k] ? 1 : 0; }).join(''); }";
    QTest::newRow("body") << QString::fromLatin1(matrix) + "of(document.getElementsByTagName('body')[0])"
                          << "10011";
    QTest::newRow("div") << QString::fromLatin1(matrix) + "of(document.getElementById('plain'))"
                         << "01011";
    QTest::newRow("td") << QString::fromLatin1(matrix) + "of(document.getElementsByTagName('td')[0])"
                        << "00111";
    // A span has no constructor of its own among those tested, so only the last two digits,
    // HTMLElement and Element, are set.
    QTest::newRow("span") << QString::fromLatin1(matrix) + "of(document.createElement('span'))"
                          << "00011";
    QTest::newRow("td and th share a prototype") << "Object.getPrototypeOf(document.getElementsByTagName('td')[0]) === "
                                                    "Object.getPrototypeOf(document.getElementsByTagName('th')[0])"
                                                 << "true";
    // Comparing with the constructor's prototype, and not just the six elements with one another,
    // also ties the shared object to the exposed name.
    QTest::newRow("h1 to h6 share HTMLHeadingElement's")
        << "var p = HTMLHeadingElement.prototype; [1,2,3,4,5,6].every(function (n) {"
           "return Object.getPrototypeOf(document.createElement('h' + n)) === p; })"
        << "true";
    QTest::newRow("the chain") << "(Object.getPrototypeOf(HTMLDivElement.prototype) === HTMLElement.prototype) + ' ' +"
                                  "(Object.getPrototypeOf(HTMLElement.prototype) === Element.prototype)"
                               << "true true";
    // Methods and constructors are independent: the marquee has start() through its prototype and
    // is an HTMLElement, but the window exposes no constructor. The in test makes sure the name is
    // really absent and not merely a property holding undefined.
    QTest::newRow("no marquee constructor, yet its methods")
        << "var m = document.getElementById('marquee'); typeof window.HTMLMarqueeElement + ' ' + typeof m.start + ' ' +"
           "(m instanceof HTMLElement) + ' ' + ('HTMLMarqueeElement' in window)"
        << "undefined function true false";
    // The filter keeps the kinds that fail, so an empty text means success and a failure lists the
    // names at fault. A kind fails if its string form does not carry its own name or if an earlier
    // kind already used the same prototype object. The prototype is added to seen after the check,
    // or a kind would match itself.
    QTest::newRow("every constructor is its own kind's, each with its own prototype")
        << "var kinds = ['HTMLElement', 'HTMLHtmlElement', 'HTMLHeadElement', 'HTMLLinkElement', 'HTMLTitleElement', "
           "'HTMLMetaElement', 'HTMLBaseElement', 'HTMLIsIndexElement', 'HTMLStyleElement', 'HTMLBodyElement', "
           "'HTMLFormElement', 'HTMLSelectElement', 'HTMLOptGroupElement', 'HTMLOptionElement', 'HTMLInputElement', "
           "'HTMLTextAreaElement', 'HTMLButtonElement', 'HTMLLabelElement', 'HTMLFieldSetElement', "
           "'HTMLLegendElement', 'HTMLUListElement', 'HTMLOListElement', 'HTMLDListElement', 'HTMLDirectoryElement', "
           "'HTMLMenuElement', 'HTMLLIElement', 'HTMLDivElement', 'HTMLParagraphElement', 'HTMLHeadingElement', "
           "'HTMLBlockQuoteElement', 'HTMLQuoteElement', 'HTMLPreElement', 'HTMLBRElement', 'HTMLBaseFontElement', "
           "'HTMLFontElement', 'HTMLHRElement', 'HTMLModElement', 'HTMLAnchorElement', 'HTMLImageElement', "
           "'HTMLObjectElement', 'HTMLParamElement', 'HTMLAppletElement', 'HTMLMapElement', 'HTMLAreaElement', "
           "'HTMLScriptElement', 'HTMLTableElement', 'HTMLTableCaptionElement', 'HTMLTableColElement', "
           "'HTMLTableSectionElement', 'HTMLTableRowElement', 'HTMLTableCellElement', 'HTMLFrameSetElement', "
           "'HTMLLayerElement', 'HTMLFrameElement', 'HTMLIFrameElement', 'HTMLCanvasElement'];"
           "var seen = []; kinds.filter(function (k) { var p = window[k].prototype;"
           "var bad = String(window[k]) != '[object ' + k + ']' || seen.indexOf(p) >= 0; seen.push(p); return bad; "
           "}).join()"
        << "";
    QTest::newRow("same constructor on each read") << "HTMLDivElement === window.HTMLDivElement"
                                                   << "true";
    // The assignment is ignored without an exception; identity with the object saved beforehand
    // shows that the original stayed in place.
    QTest::newRow("prototype cannot be replaced")
        << "var p = HTMLDivElement.prototype; HTMLDivElement.prototype = {}; HTMLDivElement.prototype === p"
        << "true";
    QTest::newRow("string form") << "String(HTMLTableElement)"
                                 << "[object HTMLTableElement]";
    // The length property is the number of declared arguments: one for insertRow, none for
    // toDataURL even though callers may pass some.
    QTest::newRow("method lengths") << "HTMLTableSectionElement.prototype.insertRow.length + ' ' +"
                                       "HTMLCanvasElement.prototype.toDataURL.length"
                                    << "1 0";
    // The div's prototype inherits the method instead of holding a copy, so a script that replaces
    // it on HTMLElement's prototype changes it for divs too.
    QTest::newRow("scrollIntoView through HTMLElement's prototype")
        << "HTMLDivElement.prototype.scrollIntoView === HTMLElement.prototype.scrollIntoView"
        << "true";
    // Two comparisons: one across two different body elements, one across two reads on the same
    // element. Creating a function object per wrapper fails the first, creating one per read fails
    // the second.
    QTest::newRow("one method object for all wrappers")
        << "document.getElementsByTagName('body')[0].focus === document.createElement('body').focus && "
           "document.getElementsByTagName('body')[0].focus === document.getElementsByTagName('body')[0].focus"
        << "true";
    // The value is set on the prototype but read through an element, so the lookup has to find the
    // script's 7 before the built-in method of that name.
    QTest::newRow("a script's own value on a prototype wins")
        << "HTMLTableRowElement.prototype.insertCell = 7; document.getElementById('row').insertCell"
        << "7";
    // The try block ends with a text of its own, so a call that went through would show as called
    // and not pass unnoticed.
    QTest::newRow("constructor not callable") << "try { HTMLDivElement(); 'called' } catch (e) { e.name }"
                                              << "TypeError";
    QTest::newRow("constructor not constructible") << "try { new HTMLDivElement(); 'made' } catch (e) { e.name }"
                                                   << "TypeError";
    QTest::newRow("HTMLCollection") << "(document.getElementById('row').cells instanceof HTMLCollection) + ' ' +"
                                       "String(HTMLCollection)"
                                    << "true [object HTMLCollection]";
}

void HtmlElementsTest::prototypesAndConstructors()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QCOMPARE(m_page->evaluate(script), expected);
}

// Constructor objects are cached per interpreter. Sharing them between pages would let one page's
// changes to a prototype show up in another.
void HtmlElementsTest::constructorsArePerInterpreter()
{
    // Its markup does not matter; the page is there to supply a second interpreter that lives at
    // the same time as the first.
    BoundPage second(QStringLiteral("<p>second</p>"));
    // The two tests that hold engine objects in C++ open this scope before they obtain the first
    // one. The tests that only evaluate scripts to text do not.
    Sarv::EntryScope scope;
    const Sarv::Identifier name("HTMLDivElement");
    Sarv::JSObject* first = m_page->interpreter()->globalObject()->get(m_page->exec(), name).getObject();
    // The same lookup again: a constructor made anew on each read would give a different pointer
    // here.
    Sarv::JSObject* again = m_page->interpreter()->globalObject()->get(m_page->exec(), name).getObject();
    Sarv::JSObject* other = second.interpreter()->globalObject()->get(second.exec(), name).getObject();
    // Checked before the comparisons, since two null pointers would count as equal and a single
    // null as different, and both checks below would pass for the wrong reason.
    QVERIFY(first);
    QVERIFY(other);
    QCOMPARE(first, again);
    QVERIFY(first != other);
}

// The rows take a method off one object and use call() to run it on another. The message names
// first the class the method requires and then the class of the object it was given.
void HtmlElementsTest::methodRefusesOtherObjects_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("expected");
    QTest::newRow("a text node")
        << "try { HTMLElement.prototype.scrollIntoView.call(document.createTextNode('x')); 'ran' }"
           "catch (e) { e.name + ': ' + e.message }"
        << "TypeError: Attempt at calling a function that expects a HTMLElement on a Text";
    // The method is taken from the body's prototype, yet the message asks for an HTMLElement:
    // focus accepts a wider class than the prototype it is read from. An object that wraps no node
    // is reported as Object.
    QTest::newRow("a plain object") << "try { HTMLBodyElement.prototype.focus.call({}); 'ran' } catch (e) { e.message }"
                                    << "Attempt at calling a function that expects a HTMLElement on a Object";
    // A kind's method on an element of another kind is refused the same way, naming the kind it is for.
    QTest::newRow("a form's method on a div")
        << "try { HTMLFormElement.prototype.submit.call(document.createElement('div')); 'ran' }"
           "catch (e) { e.name + ': ' + e.message }"
        << "TypeError: Attempt at calling a function that expects a HTMLFormElement on a HTMLDivElement";
    QTest::newRow("a table's method on a form")
        << "try { HTMLTableElement.prototype.insertRow.call(document.createElement('form'), 0); 'ran' }"
           "catch (e) { e.message }"
        << "Attempt at calling a function that expects a HTMLTableElement on a HTMLFormElement";
    // Here the method is read from an instance and not from a constructor's prototype; the check
    // depends on the object it is called on, so the route does not matter.
    QTest::newRow("a select's method on an input")
        << "try { document.createElement('select').add.call(document.createElement('input'), null, null); 'ran' }"
           "catch (e) { e.message }"
        << "Attempt at calling a function that expects a HTMLSelectElement on a HTMLInputElement";
    // The positive case: reset runs on a form, and the input's focus also runs on an anchor,
    // because focus requires only an HTMLElement. Reaching the final text shows that neither call
    // threw.
    QTest::newRow("its own kind") << "var f = document.createElement('form'); HTMLFormElement.prototype.reset.call(f);"
                                     " document.createElement('input').focus.call(document.createElement('a')); 'ran'"
                                  << "ran";
}

void HtmlElementsTest::methodRefusesOtherObjects()
{
    QFETCH(QString, script);
    QFETCH(QString, expected);
    QCOMPARE(m_page->evaluate(script), expected);
}

namespace {

// An embedded component's scriptable extension: its root object has "answer" and hides the element's
// "title"; it takes writes of "answer" only, and records what the bridge asked.
class RecordingExtension : public Vessa::ScriptableExtension {
public:
    using Vessa::ScriptableExtension::ScriptableExtension;
    // The extension has a single object, given the id 1. That is why get() and put() can leave
    // their object id parameter unnamed and decide by the property name alone.
    QVariant rootObject() override { return QVariant::fromValue(Object(this, 1)); }
    // Records the request before deciding, so names the component does not have also appear in
    // calls.
    QVariant get(ScriptableExtension*, quint64, const QString& name) override
    {
        calls.append(QStringLiteral("get ") + name);
        // Numbers are passed to the script as double; 42.0 reads as 42 once converted to text.
        if (name == QLatin1String("answer"))
            return QVariant(42.0);
        if (name == QLatin1String("title"))
            return QVariant(QStringLiteral("from the component"));
        // An Exception value, not an empty QVariant, tells the caller that the component lacks the
        // property. The element's own one then answers, as getAttribute does in the test below.
        return QVariant::fromValue(Exception(QStringLiteral("no such property")));
    }
    // The result says whether the component took the write. False hands it on to the element, as
    // happens with id.
    bool put(ScriptableExtension*, quint64, const QString& name, const QVariant& value) override
    {
        calls.append(QStringLiteral("put %1=%2").arg(name, value.toString()));
        return name == QLatin1String("answer");
    }

    // One entry per request, in the order received: get and the name, or put with name=value.
    QStringList calls;
};

} // namespace

// Goes through three states: the object element with no component, the same element with one
// attached, and a different element that must not cause any request.
void HtmlElementsTest::embeddedComponentIsAskedFirst()
{
    // Without a component the element's own properties answer.
    QCOMPARE(m_page->evaluate(QStringLiteral("var o = document.getElementById('object'); o.title = 't'; o.title")),
        QStringLiteral("t"));

    // The object element shows a component with a scriptable extension, reached through the host bridge.
    auto* record = new orvel::ChildFrame(m_page->part);
    // The cast is unchecked. It holds because the page's element with the id object is an object
    // element, whose implementation derives from this container class.
    record->element = static_cast<DOM::HTMLPartContainerElementImpl*>(m_page->element("object"));
    auto* extension = new RecordingExtension(record);
    record->scriptingExtension = extension;
    // The component takes part only once its record is in the part's list, so the element and the
    // extension have to be set on it first.
    m_page->part->internals()->objects.append(record);

    // The title t written earlier is still on the element, but the component's answer hides it.
    // The variable o is declared again here and stays a global, which the next script relies on.
    QCOMPARE(m_page->evaluate(QStringLiteral("var o = document.getElementById('object'); o.answer + ' ' + o.title")),
        QStringLiteral("42 from the component"));
    // A write the component takes does not reach the element; one it declines does.
    QCOMPARE(m_page->evaluate(QStringLiteral("o.answer = 1; o.id = 'renamed'; o.getAttribute('id')")),
        QStringLiteral("renamed"));
    QVERIFY(extension->calls.contains(QStringLiteral("put answer=1")));
    // The component was offered the id as well and declined it. Together with the attribute read
    // above, this shows the order: component first, then element.
    QVERIFY(extension->calls.contains(QStringLiteral("put id=renamed")));
    // Other elements never ask.
    extension->calls.clear();
    // The result is not used; the name is one the component does have, so a request for it would
    // leave an entry in calls.
    m_page->evaluate(QStringLiteral("document.getElementById('plain').answer"));
    QVERIFY(extension->calls.isEmpty());

    // Taken out of the list before it is deleted, so that the part does not keep a dangling
    // pointer while the page is torn down in cleanup().
    m_page->part->internals()->objects.removeOne(record);
    delete record;
}

// Calls the wrapper's getter and setter directly from C++ and checks on the document where the
// handler ends up.
void HtmlElementsTest::windowEventHandlers()
{
    // The body's and frameset's handler properties are the window's listeners of the page.
    Sarv::EntryScope scope;
    Sarv::ExecState* exec = m_page->exec();
    // Uses the interpreter itself and not the page's evaluate(), because the test needs the
    // wrapper object and not its text.
    const Sarv::Completion found = m_page->interpreter()->evaluate(
        Sarv::UString("test.js"), 1, Sarv::UString(QStringLiteral("document.getElementsByTagName('body')[0]")));
    auto* body = static_cast<Sarv::HTMLElement*>(found.value.getObject());
    QVERIFY(body);
    // Null before anything is written, so the later read can only return what this test stored.
    QVERIFY(body->getWindowEventHandler(exec, DOM::LOAD_EVENT).isNull());

    // The parentheses make this a function expression, whose value is the function. A bare
    // declaration would not yield it as the script's result.
    const Sarv::Completion made = m_page->interpreter()->evaluate(
        Sarv::UString("test.js"), 1, Sarv::UString(QStringLiteral("(function onLoaded() {})")));
    QVERIFY(made.value.isObject());
    body->putWindowEventHandler(exec, DOM::LOAD_EVENT, made.value);
    // Looks at the document and not at the element: the write on the body has to end up as a
    // window listener.
    QVERIFY(m_page->document()->windowEventListener(DOM::LOAD_EVENT));
    // Reading back gives the very function that was written, not a wrapper around it, so scripts
    // can compare handlers by identity.
    QCOMPARE(body->getWindowEventHandler(exec, DOM::LOAD_EVENT).getObject(), made.value.getObject());
    // Handlers are kept per event: setting the one for load leaves error empty.
    QVERIFY(body->getWindowEventHandler(exec, DOM::ERROR_EVENT).isNull());

    // A body in a document no component shows: null, and a write changes nothing. Scripts cannot reach
    // into such a document, so the body is made here.
    const VirelBase::RefPtr<DOM::DocumentImpl> detachedDocument(
        m_page->document()->implementation()->createHTMLDocument(DOM::DOMString("x")));
    // The two references keep the detached document and its body alive while the wrapper is in
    // use, as no page holds them.
    const VirelBase::RefPtr<DOM::ElementImpl> detachedBody(detachedDocument->createElement(DOM::DOMString("body")));
    auto* lone = static_cast<Sarv::HTMLElement*>(Sarv::getDOMNode(exec, detachedBody.get()).getObject());
    QVERIFY(lone);
    QVERIFY(lone->getWindowEventHandler(exec, DOM::LOAD_EVENT).isNull());
    // The function is a valid handler, accepted for the page's own body above. If the read below
    // still gives null, the cause is the missing component and not the value.
    lone->putWindowEventHandler(exec, DOM::LOAD_EVENT, made.value);
    QVERIFY(lone->getWindowEventHandler(exec, DOM::LOAD_EVENT).isNull());
}

// Supplies main(), which creates the application object and runs the tests. The moc include after
// it is needed because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(HtmlElementsTest)

#include "tst_html_elements.moc"
