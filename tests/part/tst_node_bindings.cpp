// The script face of DOM nodes in a loaded page: which wrapper a node gets and its identity, the tree
// links and the mutation methods with their DOM exceptions, attributes, the node constants, and the
// window's document as the page itself and another origin see it.

#include "bindings/dom_node.h"
#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "core/attr_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "part/orvel_part.h"
#include "part_fixture.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/identifier.h"
#include "rendering/render_canvas.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QTest>

namespace {

// The code runs in the page's global scope, so a var declared by one call is still there for the
// next: init() declares p and b this way and the data rows use them. The result comes back as
// text, which is why many expressions join several values into one string and compare booleans as
// "true".
QString run(OrvelPart* part, const QString& code)
{
    return part->executeScript(code).toString();
}

// Fixed boxes without text, so the numbers need no font: a bordered box, a scrolling box and a tall page.
QString metricsPage(bool quirks)
{
    // Leaving the doctype out is what puts the page in quirks mode; the rest of the markup is the
    // same for both modes, so a differing metric comes from the mode alone.
    return QLatin1String(quirks ? "" : "<!DOCTYPE html>")
        + QStringLiteral("<html style='width:200px'><body style='margin:0'>"
                         "<div id='box' style='width:100px;height:50px;border:3px solid;padding:2px;margin-left:7px'>"
                         "</div><div id='sc' style='width:50px;height:40px;overflow:scroll'>"
                         "<div style='width:300px;height:300px'></div></div>"
                         "<div style='height:3000px'></div></body></html>");
}

// A part showing the page, laid out. The page arrives as bytes, as from the network, so that its doctype
// decides the mode (text written as a string is always read strictly).
struct MetricsPage {
    // The order matters: load, wait for the parser, give the view a size, then lay out. Metrics
    // read before the last step would not reflect the 600 by 400 widget.
    explicit MetricsPage(bool quirks)
        : part(new OrvelPart(static_cast<QWidget*>(nullptr), nullptr))
    {
        const QByteArray markup = metricsPage(quirks).toUtf8();
        part->begin(QUrl(QStringLiteral("http://a.example.org/")));
        // The size passed is the byte count of the UTF-8 array, not the length of the QString it
        // was made from.
        part->write(markup.constData(), markup.size());
        part->end();
        // Parsing may still be going on when end() returns, so this runs the event loop until the
        // document exists and has finished parsing.
        [&] { QTRY_VERIFY(part->xmlDocImpl() && !part->xmlDocImpl()->parsing()); }();
        part->widget()->resize(600, 400);
        part->widget()->show();
        part->view()->layout();
        // The render tree hangs off the document's renderer, which can be null. Laying it out here
        // lets the tests read sizes straight after construction.
        if (orvel::RenderObject* root = part->xmlDocImpl()->renderer())
            root->layout();
    }
    // The tests hold a MetricsPage as a local variable, so the part is freed even when a failing
    // QCOMPARE returns early from the test.
    ~MetricsPage() { delete part; }
    OrvelPart* part;
};

// The paragraph has three children, the texts "one" and "three" around the b element, and the
// comment is the body's last child. Rows count on this shape and on the lack of whitespace between
// tags, which would add text nodes.
const char s_page[] = "<html><head></head><body><p id='p'>one<b id='b'>two</b>three</p><!--note--></body></html>";

} // namespace

// Qt Test calls init() and cleanup() around each data row, not just each function. A row may
// therefore tear the tree apart without the next one noticing.
class NodeBindingsTest : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void nodeValues_data();
    void nodeValues();
    void wrapperClassFollowsTheNodeType_data();
    void wrapperClassFollowsTheNodeType();
    void mutations_data();
    void mutations();
    void attributeWrapper();
    void constantsReadOnlyThroughEveryNode();
    void methodOnANonNodeIsATypeError();
    void windowDocumentFromAnotherOrigin();
    void rendererMetrics_data();
    void rendererMetrics();
    void scrollWrites_data();
    void scrollWrites();

private:
    RecordingPart* m_part = nullptr;
};

void NodeBindingsTest::init()
{
    m_part = new RecordingPart;
    loadPage(m_part, QStringLiteral("http://a.example.org/"), QString::fromLatin1(s_page));
    // Only p and b have ids and can be found through the window; the body, root and comment are
    // reached from them by tree links. Should those links break, rows that use these names fail
    // too.
    run(m_part,
        QStringLiteral("var p = window.p, b = window.b, body = p.parentNode, root = body.parentNode,"
                       " note = body.lastChild;"));
}

// This runs after a failed row as well, so the part is released there too.
void NodeBindingsTest::cleanup()
{
    delete m_part;
    m_part = nullptr;
}

void NodeBindingsTest::nodeValues_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    // 9 is the node type of a document. The && passes on its right operand, so the row yields the
    // number only if the identity test held.
    QTest::newRow("document is the tree's root") << "root.parentNode === document && document.nodeType"
                                                 << "9";
    QTest::newRow("one wrapper per node") << "p.firstChild === p.firstChild && b.parentNode === p"
                                          << "true";
    // The neighbours of b are text nodes, so their nodeValue is the text itself.
    QTest::newRow("siblings") << "[b.previousSibling.nodeValue, b.nextSibling.nodeValue].join()"
                              << "one,three";
    QTest::newRow("first and last child") << "p.firstChild.nodeType + ' ' + p.lastChild.nodeValue"
                                          << "3 three";
    QTest::newRow("no sibling is null") << "p.firstChild.previousSibling === null"
                                        << "true";
    QTest::newRow("element value is null") << "p.nodeValue === null"
                                           << "true";
    // The markup writes a lowercase p, yet the element's name comes back in capitals, as HTML
    // elements report it.
    QTest::newRow("names") << "[p.nodeName, note.nodeName, document.nodeName].join()"
                           << "P,#comment,#document";
    // Even a text node two levels down names the document as its owner, while the document itself
    // has none and gives null.
    QTest::newRow("owner document") << "b.firstChild.ownerDocument === document && document.ownerDocument === null"
                                    << "true";
    // Only an element parent counts: the root element's parent is the document.
    QTest::newRow("parentElement of root") << "root.parentElement === null && body.parentElement === root"
                                           << "true";
    // The list is fetched once and its length read twice. Appending the comment moves it from the
    // body into p, so the same list object grows from 3 to 4.
    QTest::newRow("childNodes follow the tree")
        << "var c = p.childNodes, n = c.length; p.appendChild(note); n + ' ' + c.length"
        << "3 4";
    // The id is p's single attribute. The document and the comment give null, which the string
    // concatenation spells out as "null".
    QTest::newRow("attributes only on elements")
        << "p.attributes.length + ' ' + document.attributes + ' ' + note.attributes"
        << "1 null null";
    QTest::newRow("textContent") << "p.textContent"
                                 << "onetwothree";
    QTest::newRow("document textContent is null") << "document.textContent === null"
                                                  << "true";
    // Elements are numbered in document order: html 0, head 1, body 2, p 3, b 4. The text "one"
    // stands between p and b but takes no number.
    QTest::newRow("sourceIndex") << "[root.sourceIndex, body.sourceIndex, b.sourceIndex].join()"
                                 << "0,2,4";
    QTest::newRow("sourceIndex of a text node") << "typeof p.firstChild.sourceIndex"
                                                << "undefined";
    QTest::newRow("contains self and child") << "p.contains(p) && p.contains(b) && !b.contains(p)"
                                             << "true";
    // The result is a bit mask. Seen from p, b is contained (16) and follows (4), giving 20; seen
    // from b, p contains it (8) and precedes it (2), giving 10.
    QTest::newRow("compareDocumentPosition") << "p.compareDocumentPosition(b) + ' ' + b.compareDocumentPosition(p)"
                                             << "20 10";
    // The second half checks that a wrapper counts as true in a condition, which scripts rely on
    // when they test whether a node exists.
    QTest::newRow("string form") << "String(p) + ' ' + !!p"
                                 << "[object HTMLParagraphElement] true";
    QTest::newRow("hasChildNodes and hasAttributes")
        << "[p.hasChildNodes(), note.hasChildNodes(), p.hasAttributes(), note.hasAttributes()].join()"
        << "true,false,true,false";
}

void NodeBindingsTest::nodeValues()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    QCOMPARE(run(m_part, expression), expected);
}

// Each expression yields a node, and its string form shows the class the binding chose for it.
void NodeBindingsTest::wrapperClassFollowsTheNodeType_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("expected");
    QTest::newRow("element") << "p"
                             << "[object HTMLParagraphElement]";
    QTest::newRow("document") << "document"
                              << "[object HTMLDocument]";
    QTest::newRow("text") << "p.firstChild"
                          << "[object Text]";
    QTest::newRow("comment") << "note"
                             << "[object Comment]";
    // A clone has no parent, so this also covers a node outside the document tree.
    QTest::newRow("clone") << "p.cloneNode(false)"
                           << "[object HTMLParagraphElement]";
}

void NodeBindingsTest::wrapperClassFollowsTheNodeType()
{
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    // The expression is wrapped in String() here, so the rows above can name just the node.
    QCOMPARE(run(m_part, QStringLiteral("String(") + expression + QLatin1Char(')')), expected);
}

// The third column is the body's text after the code has run. For rows that expect an exception it
// is the original text, showing that a refused change left the tree as it was.
void NodeBindingsTest::mutations_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("bodyText");
    // Appending a node that already has a parent takes it out of its old place first: p keeps
    // "one" and "three", and b lands at the end of the body. The comment adds nothing to the text.
    QTest::newRow("append moves the node") << "body.appendChild(b) === b && b.parentNode === body"
                                           << "true"
                                           << "onethreetwo";
    QTest::newRow("insertBefore") << "p.insertBefore(b, p.firstChild) === b && p.firstChild === b"
                                  << "true"
                                  << "twoonethree";
    // The removed b has a null parent, and join() writes null as an empty string, hence the two
    // commas in a row.
    QTest::newRow("removeChild returns the old child")
        << "var old = p.removeChild(b); [old === b, b.parentNode, b.textContent].join()"
        << "true,,two"
        << "onethree";
    // The replacement is already a child of the same parent. It leaves its old position and takes
    // the place of "one", so the paragraph reads "two" and then "three".
    QTest::newRow("replaceChild returns the old child")
        << "var t = p.firstChild; p.replaceChild(b, t) === t && t.parentNode === null"
        << "true"
        << "twothree";
    // The copy is added after the comment, so the body holds the paragraph's text twice.
    QTest::newRow("deep clone") << "var c = p.cloneNode(true); body.appendChild(c); c !== p && c.textContent"
                                << "onetwothree"
                                << "onetwothreeonetwothree";
    // The clone is never inserted, so the body text stays the same.
    QTest::newRow("shallow clone") << "p.cloneNode(false).hasChildNodes()"
                                   << "false"
                                   << "onetwothree";
    // First and last child being the same node shows that the three old children gave way to a
    // single text node.
    QTest::newRow("textContent empties")
        << "p.textContent = 'x'; p.firstChild === p.lastChild && p.firstChild.nodeValue"
        << "x"
        << "x";
    // Null empties the element instead of being written as the word "null".
    QTest::newRow("textContent null") << "p.textContent = null; p.firstChild === null"
                                      << "true"
                                      << "";
    // Removing b leaves the texts "one" and "three" side by side as two nodes; normalize() joins
    // them into one, so the first child then holds both.
    QTest::newRow("normalize merges") << "p.removeChild(b); p.normalize(); p.firstChild.nodeValue"
                                      << "onethree"
                                      << "onethree";
    // The number 2 is converted to a string before it is stored in the text node.
    QTest::newRow("nodeValue write") << "b.firstChild.nodeValue = 2; b.firstChild.nodeValue"
                                     << "2"
                                     << "one2three";
    // p is the parent of b, so appending it there would make a node its own ancestor. The 'no'
    // result would appear if nothing were thrown.
    QTest::newRow("cycle is HIERARCHY_REQUEST_ERR")
        << "try { b.appendChild(p); 'no' } catch (e) { e.code + ' ' + e.message }"
        << "3 HIERARCHY_REQUEST_ERR"
        << "onetwothree";
    // p is related to b, but as its parent, and only a child can be removed.
    QTest::newRow("not a child is NOT_FOUND_ERR")
        << "try { b.removeChild(p); 'no' } catch (e) { e.code + ' ' + e.message }"
        << "8 NOT_FOUND_ERR"
        << "onetwothree";
    // A plain object is refused with the same code as a node that is not a child, rather than with
    // a TypeError. Compare methodOnANonNodeIsATypeError(), where the receiver is the wrong one.
    QTest::newRow("non-node argument") << "try { p.appendChild({}); 'no' } catch (e) { e.code }"
                                       << "8"
                                       << "onetwothree";
    // Code 17 is TYPE_MISMATCH_ERR. The text node really lies inside p, but contains() accepts
    // elements only.
    QTest::newRow("contains a text node") << "try { p.contains(b.firstChild); 'no' } catch (e) { e.code }"
                                          << "17"
                                          << "onetwothree";
    QTest::newRow("compare with a non-node") << "try { p.compareDocumentPosition(1); 'no' } catch (e) { e.code }"
                                             << "17"
                                             << "onetwothree";
    // There is no try here, so the writes must pass silently: an exception would spoil the result,
    // and an accepted write would change the values read afterwards.
    QTest::newRow("read-only attribute write ignored")
        << "p.nodeType = 5; p.firstChild = null; p.nodeType + ' ' + p.firstChild.nodeValue"
        << "1 one"
        << "onetwothree";
    QTest::newRow("other names are plain properties") << "p.mark = 4; p.mark"
                                                      << "4"
                                                      << "onetwothree";
}

void NodeBindingsTest::mutations()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QFETCH(QString, bodyText);
    QCOMPARE(run(m_part, code), expected);
    // The text is read from the implementation tree, not through script, so a wrapper that merely
    // claimed to have changed something would be caught.
    DOM::ElementImpl* body = m_part->xmlDocImpl()->body();
    QVERIFY(body);
    QCOMPARE(body->textContent().string(), bodyText);
}

void NodeBindingsTest::attributeWrapper()
{
    DOM::ElementImpl* p = m_part->xmlDocImpl()->getElementById(DOM::DOMString("p"));
    // Fetched directly from the element, since the test needs the implementation object to compare
    // with what the conversions return.
    DOM::AttrImpl* id = p->getAttributeNode(DOM::DOMString("id"));
    QVERIFY(id);
    {
        // The direct work on interpreter values stays inside this block, which closes before run()
        // is used again.
        Sarv::EntryScope scope;
        Sarv::ExecState* exec = m_part->jScript()->interpreter()->globalExec();
        const Sarv::JSValue wrapper = Sarv::getDOMNode(exec, id);
        // The conversions lead from a wrapper back to the very object it was made for. toNode()
        // accepts any kind of node, while toAttr() and toElement() give null for the other's
        // wrapper.
        QCOMPARE(Sarv::toAttr(wrapper), id);
        QCOMPARE(Sarv::toNode(wrapper), static_cast<DOM::NodeImpl*>(id));
        QVERIFY(!Sarv::toElement(wrapper));
        QCOMPARE(Sarv::toElement(Sarv::getDOMNode(exec, p)), p);
        QVERIFY(!Sarv::toAttr(Sarv::getDOMNode(exec, p)));
        // A null node becomes the script value null, so callers need no check of their own.
        QVERIFY(Sarv::getDOMNode(exec, nullptr).isNull());

        // This puts the wrapper in the page's global scope under the name "attr", where the
        // scripts below can use it.
        m_part->jScript()->interpreter()->globalObject()->put(exec, Sarv::Identifier("attr"), wrapper);
    }
    QCOMPARE(run(m_part, QStringLiteral("String(attr) + ' ' + attr.name + ' ' + attr.value + ' ' + attr.specified")),
        QStringLiteral("[object Attr] id p true"));
    // The owner compares equal to the p from init(), so the attribute leads to the same wrapper
    // that the window gave out.
    QCOMPARE(run(m_part, QStringLiteral("attr.ownerElement === p && attr.nodeType === attr.ATTRIBUTE_NODE")),
        QStringLiteral("true"));
    // The name is read-only; the value writes through to the element.
    QCOMPARE(run(m_part,
                 QStringLiteral("attr.name = 'x'; attr.specified = false; attr.value = 'q';"
                                " attr.name + ' ' + attr.specified + ' ' + attr.value")),
        QStringLiteral("id true q"));
    // Read from the element itself: the write through the attribute's wrapper replaced "p" by "q"
    // there.
    QCOMPARE(p->getAttribute(DOM::DOMString("id")).string(), QStringLiteral("q"));
}

void NodeBindingsTest::constantsReadOnlyThroughEveryNode()
{
    // Each constant is read through an element, a comment or the document, so they must be
    // reachable from every one of these wrappers.
    QCOMPARE(run(m_part,
                 QStringLiteral("[p.ELEMENT_NODE, note.COMMENT_NODE, document.DOCUMENT_NODE,"
                                " p.DOCUMENT_POSITION_IMPLEMENTATION_SPECIFIC, p.XPATH_NAMESPACE_NODE].join()")),
        QStringLiteral("1,8,9,32,13"));
    // The object two steps up p's prototype chain is the target. If the write took effect, p would
    // inherit 9 instead of 3, and the delete must not remove the constant either.
    QCOMPARE(run(m_part,
                 QStringLiteral("var k = Object.getPrototypeOf(Object.getPrototypeOf(p));"
                                " k.TEXT_NODE = 9; delete k.TEXT_NODE; p.TEXT_NODE")),
        QStringLiteral("3"));
    // The methods live once on the prototype.
    QCOMPARE(run(m_part, QStringLiteral("p.appendChild === note.appendChild && p.hasOwnProperty('appendChild')")),
        QStringLiteral("false"));
}

void NodeBindingsTest::methodOnANonNodeIsATypeError()
{
    // Borrowing the method through call() gives it a plain object as its receiver. The error is an
    // ordinary TypeError, not a DOM exception, and its message names the class of that object.
    QCOMPARE(run(m_part,
                 QStringLiteral("try { p.appendChild.call({}, b); 'no' } catch (e) { (e instanceof TypeError) + ' '"
                                " + e.message }")),
        QStringLiteral("true Attempt at calling a function that expects a Node on a Object"));
}

void NodeBindingsTest::windowDocumentFromAnotherOrigin()
{
    // The two frames differ in host: the first shares a.example.org with the page, the second
    // comes from b.example.org.
    RecordingPart* same = addFrame(m_part, QStringLiteral("same"), QStringLiteral("http://a.example.org/s.html"));
    RecordingPart* other = addFrame(m_part, QStringLiteral("other"), QStringLiteral("http://b.example.org/o.html"));
    QVERIFY(same->xmlDocImpl() && other->xmlDocImpl());
    QCOMPARE(run(m_part, QStringLiteral("document === window.document && document === self.document")),
        QStringLiteral("true"));
    // Same origin gives full access, and the frame's document is its own, not the page's.
    QCOMPARE(run(m_part, QStringLiteral("frames.same.document.nodeType + ' ' + (frames.same.document !== document)")),
        QStringLiteral("9 true"));
    // The document of the other origin must behave just like a name that frame does not have. The
    // test compares the two outcomes and leaves open whether that is an exception or an undefined
    // value.
    QCOMPARE(run(m_part, QStringLiteral("try { String(frames.other.document) } catch (e) { 'refused' }")),
        run(m_part, QStringLiteral("try { String(frames.other.secretName) } catch (e) { 'refused' }")));
    // Undefined, an empty result and an exception would all do; only a "9" would mean that the
    // node type had been read across origins.
    QVERIFY(run(m_part,
                QStringLiteral("try { frames.other.document && frames.other.document.nodeType }"
                               " catch (e) { 'refused' }"))
        != QStringLiteral("9"));
}

void NodeBindingsTest::rendererMetrics_data()
{
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("expression");
    // "viewport" and "view y" stand for the canvas's metric and the view's vertical position.
    QTest::addColumn<QString>("expected");
    for (bool quirks : {false, true}) {
        const char* mode = quirks ? "quirks" : "standards";
        // The mode goes into the row's name, as in "quirks root scrollTop", so the two passes of
        // the loop do not produce equal names.
        auto row = [&](const char* name, const char* expression, const char* expected) {
            QTest::addRow("%s %s", mode, name)
                << quirks << QString::fromLatin1(expression) << QString::fromLatin1(expected);
        };
        // Width is 100 plus 2 of padding and 3 of border on both sides, 110; height is 50 plus the
        // same 10, 60.
        row("box offset size", "box.offsetWidth + ' ' + box.offsetHeight", "110 60");
        // The client box starts inside the border, so left and top are the border width 3, and the
        // size is content plus padding: 104 by 54.
        row("box client box", "[box.clientLeft, box.clientTop, box.clientWidth, box.clientHeight].join()",
            "3,3,104,54");
        row("box offset position", "box.offsetLeft + ' ' + box.offsetTop", "7 0");
        row("box offsetParent", "box.offsetParent === body", "true");
        // A clone outside the tree has no box to measure and reports 0 and null instead of
        // failing.
        row("detached element", "var c = box.cloneNode(false); c.offsetWidth + ' ' + c.offsetParent", "0 null");
        // The extent is that of the 300 by 300 content, not of the 50 by 40 box showing it.
        row("scroll box extent", "sc.scrollWidth + ' ' + sc.scrollHeight", "300 300");
        row("root clientWidth", "root.clientWidth", "viewport clientWidth");
        row("root clientHeight", "root.clientHeight", "viewport clientHeight");
        // The html element is styled 200 wide. Standards mode reports that, quirks mode the
        // canvas.
        row("root offsetWidth", "root.offsetWidth", quirks ? "viewport offsetWidth" : "200");
        row("body clientWidth", "body.clientWidth", quirks ? "viewport clientWidth" : "200");
        row("body offsetWidth", "body.offsetWidth", quirks ? "viewport offsetWidth" : "200");
        row("root scrollTop", "root.scrollTop", "view y");
        row("body scrollTop", "body.scrollTop", quirks ? "view y" : "0");
        // The view is scrolled by 100 in this test, yet the inner box keeps its own position at 0.
        row("scroll box scrollTop", "sc.scrollTop + ' ' + sc.scrollLeft", "0 0");
    }
}

void NodeBindingsTest::rendererMetrics()
{
    QFETCH(bool, quirks);
    QFETCH(QString, expression);
    QFETCH(QString, expected);
    MetricsPage page(quirks);
    DOM::DocumentImpl* document = page.part->xmlDocImpl();
    // The boxes add up to 60, 40 and 3000, far more than the view's 400, so there is room to
    // scroll. The next check makes sure 100 was not clamped.
    page.part->view()->setContentsPos(0, 100);
    QCOMPARE(page.part->view()->contentsY(), 100);
    run(page.part,
        QStringLiteral("var box = window.box, sc = window.sc, body = box.parentNode, root = body.parentNode;"));
    orvel::RenderObject* canvas = document->renderer();
    QVERIFY(canvas);
    // If the doctype had not set the intended mode, the mode-specific rows would be judged against
    // the wrong numbers.
    QCOMPARE(canvas->style()->quirksDocument(), quirks);
    // The canvas is asked after layout, since its size depends on the widget and its scroll bars.
    // Expected texts without these phrases, such as "110 60", pass through unchanged.
    expected.replace(QLatin1String("viewport clientWidth"), QString::number(canvas->clientWidth()));
    expected.replace(QLatin1String("viewport clientHeight"), QString::number(canvas->clientHeight()));
    expected.replace(QLatin1String("viewport offsetWidth"), QString::number(canvas->offsetWidth()));
    expected.replace(QLatin1String("view y"), QStringLiteral("100"));
    QCOMPARE(run(page.part, expression), expected);
}

void NodeBindingsTest::scrollWrites_data()
{
    QTest::addColumn<bool>("quirks");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("viewY");
    for (bool quirks : {false, true}) {
        const char* mode = quirks ? "quirks" : "standards";
        auto row = [&](const char* name, const char* code, const char* expected, int viewY) {
            QTest::addRow("%s %s", mode, name)
                << quirks << QString::fromLatin1(code) << QString::fromLatin1(expected) << viewY;
        };
        // The fraction of 20.7 is dropped, not rounded up. The view must stay at 0, as only the
        // inner box scrolls.
        row("scroll box", "sc.scrollTop = 30; sc.scrollLeft = 20.7; sc.scrollTop + ' ' + sc.scrollLeft", "30 20", 0);
        // The limit is the content's 300 less the visible height, which depends on how thick the
        // scroll bar is, so the row accepts a range.
        row("scroll box clamps", "sc.scrollTop = 100000; sc.scrollTop > 30 && sc.scrollTop < 300", "true", 0);
        row("scroll box negative", "sc.scrollTop = -5; sc.scrollTop", "0", 0);
        row("root scrolls the view", "root.scrollTop = 120; root.scrollTop", "120", 120);
        // Only in quirks mode does the body stand for the root element.
        row("body", "body.scrollTop = 140; body.scrollTop", quirks ? "140" : "0", quirks ? 140 : 0);
    }
}

void NodeBindingsTest::scrollWrites()
{
    QFETCH(bool, quirks);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QFETCH(int, viewY);
    MetricsPage page(quirks);
    run(page.part, QStringLiteral("var sc = window.sc, body = sc.parentNode, root = body.parentNode;"));
    QCOMPARE(run(page.part, code), expected);
    // Checked on the view itself, so a script value that was only remembered and never scrolled
    // anything would fail.
    QCOMPARE(page.part->view()->contentsY(), viewY);
}

// The view is a widget, so this program needs the full QApplication that QTEST_MAIN creates.
QTEST_MAIN(NodeBindingsTest)
#include "tst_node_bindings.moc"
