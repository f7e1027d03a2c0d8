/*
 * Checks how markup is parsed into an element and written back out, through innerHTML, innerText,
 * contextual fragments and the clean-up of parsed fragments. Page builds a small document around
 * one element under test. The tests set content on that element, then compare the error code, the
 * serialised text and the child list that childNames prints. A function whose name ends in _data
 * supplies the rows for the test of the same name, which QtTest runs once per row. Nodes are
 * reference counted, so a test that reads a node after it has left the tree holds a reference to
 * it.
 */
#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/local_name_ids.h"
#include "core/range_impl.h"
#include "forms/html_form_element_impl.h"
#include "html/html_document_impl.h"
#include "html/html_element_impl.h"

#include <QtTest>

using namespace DOM;

namespace {

// Fixes the parse mode when the document is made, so a test can choose it without parsing a whole
// page. The assignment stands in the constructor body because an inherited member can't be set in
// the initialiser list.
class ModeDocument : public HTMLDocumentImpl {
public:
    explicit ModeDocument(int parseMode) { m_parseMode = parseMode; }
};

// An HTML document holding html > body > one element of the tag under test.
struct Page {
    // The mode defaults to 3, and the parse mode test passes 1 and 2 instead. The tag must name an
    // HTML element, because the created element is cast without a check.
    explicit Page(const char* tag = "div", int parseMode = 3)
        : document(new ModeDocument(parseMode))
    {
        document->ref();
        int code = 0;
        ElementImpl* html = document->createElement(DOMString("html"));
        document->appendChild(html, code);
        ElementImpl* body = document->createElement(DOMString("body"));
        html->appendChild(body, code);
        element = static_cast<HTMLElementImpl*>(document->createElement(DOMString(tag)));
        body->appendChild(element, code);
    }
    // Gives up the Page's one reference to the tree. The element pointer has no reference of its
    // own, so it must not be used once the Page is gone.
    ~Page() { document->deref(); }
    QString inner() const { return element->innerHTML().string(); }
    DocumentImpl* document;
    HTMLElementImpl* element = nullptr;
};

// Lists direct children and goes no deeper: a p followed by the text b gives p "b". The quotes
// tell a text node from an element of the same name, and no children give an empty string.
QString childNames(const NodeImpl* parent)
{
    QStringList names;
    for (const NodeImpl* child = parent->firstChild(); child; child = child->nextSibling())
        names << (child->nodeType() == NodeImpl::TEXT_NODE
                ? QLatin1Char('"') + child->nodeValue().string() + QLatin1Char('"')
                : child->nodeName().string().toLower());
    return names.join(QLatin1Char(' '));
}

} // namespace

class TestInnerMarkup : public QObject {
    Q_OBJECT
private slots:
    void childlessEndTags();
    void roundTrip_data();
    void roundTrip();
    void fragmentCleaning_data();
    void fragmentCleaning();
    void fragmentLeavesDocumentAlone_data();
    void fragmentLeavesDocumentAlone();
    void replacedContentLeavesTheDocument_data();
    void replacedContentLeavesTheDocument();
    void cleaningDissolvesStructure();
    void tableInParagraphFollowsParseMode_data();
    void tableInParagraphFollowsParseMode();
    void scriptAndStyleTakeMarkupAsText();
    void refusedOutsideHTMLDocuments();
    void innerText();
    void setInnerText_data();
    void setInnerText();
    void rangeContextualFragment();
};

// Contrasts elements that happen to be empty with elements that can have no content: span, div and
// p are written with an end tag, br and img without one.
void TestInnerMarkup::childlessEndTags()
{
    Page page;
    int code = 0;
    page.element->setInnerHTML(DOMString("a<br>"), code);
    QCOMPARE(code, 0);
    QCOMPARE(page.inner(), QString("a<br>"));
    Page empty("p");
    QCOMPARE(empty.inner(), QString(""));
    // An end tag the parser could do without is still written: without it what follows would nest inside.
    QCOMPARE(empty.element->toMarkup().string(), QString("<p></p>"));
    page.element->setInnerHTML(DOMString("<span></span><div></div><img src=x>"), code);
    QCOMPARE(page.inner(), QString("<span></span><div></div><img src=\"x\">"));
    QCOMPARE(page.element->toMarkup().string(), QString("<div><span></span><div></div><img src=\"x\"></div>"));
}

void TestInnerMarkup::roundTrip_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("inner");
    QTest::newRow("text") << "plain"
                          << "plain";
    QTest::newRow("escaped text") << "a &amp; b &lt;c&gt;"
                                  << "a &amp; b &lt;c&gt;";
    QTest::newRow("nested inline") << "<b>x<i>y</i></b>z"
                                   << "<b>x<i>y</i></b>z";
    QTest::newRow("attributes in order") << "<a href=\"u\" title='t &quot;q&quot;'>l</a>"
                                         << "<a href=\"u\" title=\"t &quot;q&quot;\">l</a>";
    QTest::newRow("comment") << "a<!--c-->b"
                             << "a<!--c-->b";
    QTest::newRow("unclosed elements are closed") << "<ul><li>one<li>two"
                                                  << "<ul><li>one</li><li>two</li></ul>";
    QTest::newRow("empty paragraph before content") << "<p></p><b>x</b>"
                                                    << "<p></p><b>x</b>";
    QTest::newRow("empty list items") << "<ul><li></li><li>x</li></ul><dl><dt></dt><dd></dd></dl>"
                                      << "<ul><li></li><li>x</li></ul><dl><dt></dt><dd></dd></dl>";
    QTest::newRow("empty option") << "<select><option></option><option>b</option></select>"
                                  << "<select><option></option><option>b</option></select>";
    QTest::newRow("empty cells") << "<table><tbody><tr><td></td><td>x</td></tr></tbody></table>"
                                 << "<table><tbody><tr><td></td><td>x</td></tr></tbody></table>";
    // An hr can't stand inside a paragraph, so it ends the open p. The paragraph end tag that
    // follows then matches nothing and produces an empty p of its own, which is the last pair in
    // the expected text.
    QTest::newRow("void elements keep no end tag") << "<p>a<br><img src=\"i\"><hr></p>"
                                                   << "<p>a<br><img src=\"i\"></p><hr><p></p>";
    QTest::newRow("stray end tag dropped") << "a</span>b"
                                           << "ab";
    QTest::newRow("empty") << ""
                           << "";
}

// Makes two passes over the same element. The second feeds the expected output back in and must
// get it back unchanged, which also shows that setting content replaces the old children, since
// any left over would appear in the result.
void TestInnerMarkup::roundTrip()
{
    QFETCH(QString, markup);
    QFETCH(QString, inner);
    Page page;
    int code = 0;
    page.element->setInnerHTML(DOMString(markup), code);
    QCOMPARE(code, 0);
    QCOMPARE(page.inner(), inner);
    // What comes out parses back into the same content.
    page.element->setInnerHTML(DOMString(inner), code);
    QCOMPARE(page.inner(), inner);
}

void TestInnerMarkup::fragmentCleaning_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("children");
    QTest::newRow("body dissolved") << "<body><p>a</p>b</body>"
                                    << "p \"b\"";
    QTest::newRow("html and body dissolved") << "<html><body><span>x</span></body></html>"
                                             << "span";
    QTest::newRow("other nodes stay") << "<span>a</span><em>b</em>"
                                      << "span em";
    QTest::newRow("head dropped with its content") << "<head><title>t</title><meta name=a></head><p>x</p>"
                                                   << "p";
    // No end tag closes the head here. The b can't belong to a head, so it counts as body content
    // and survives, while the style before it is dropped with the head.
    QTest::newRow("unclosed head dropped, body content kept") << "<head><style>p{}</style><b>x</b>"
                                                              << "b";
    QTest::newRow("head inside html dropped") << "<html><head><title>t</title></head><body>y</body></html>"
                                              << "\"y\"";
}

// Markup whose head content finds no place in the fragment must not put a head into the document itself.
void TestInnerMarkup::fragmentLeavesDocumentAlone_data()
{
    QTest::addColumn<QString>("markup");
    QTest::newRow("meta in a select") << "<select><meta name=a><option>o</select>";
    QTest::newRow("link in a table") << "<table><link rel=x><tr><td>a</table>";
    QTest::newRow("title in a select") << "<select><title>t</title></select>";
    QTest::newRow("head tag") << "<head><title>t</title></head>x";
}

// The document element must still have body as its one child. A head created during parsing would
// be listed beside it, even if the element's own content looked right.
void TestInnerMarkup::fragmentLeavesDocumentAlone()
{
    QFETCH(QString, markup);
    Page page;
    int code = 0;
    page.element->setInnerHTML(DOMString(markup), code);
    QCOMPARE(code, 0);
    QCOMPARE(childNames(page.document->documentElement()), QString("body"));
    QCOMPARE(page.element->parentNode(), page.document->documentElement()->firstChild());
}

void TestInnerMarkup::replacedContentLeavesTheDocument_data()
{
    QTest::addColumn<QByteArray>("tag");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("heldId");

    QTest::newRow("element and its text") << QByteArray("div") << "<span id=held>s</span>"
                                          << "held";
    QTest::newRow("element deep in the content") << QByteArray("div") << "<div><p><b id=deep>d</b></p></div>"
                                                 << "deep";
    QTest::newRow("element with other attributes") << QByteArray("div") << "<a class=c id=link href=u>l</a>"
                                                   << "link";
    QTest::newRow("control of the form") << QByteArray("form") << "<input id=field name=q>"
                                         << "field";
    QTest::newRow("image") << QByteArray("div") << "<img id=pic name=pic src=x>"
                           << "pic";
}

// Content held from outside while its container's children are replaced: it is out of the
// document, its id is forgotten, and a control leaves the form it was in.
void TestInnerMarkup::replacedContentLeavesTheDocument()
{
    QFETCH(QByteArray, tag);
    QFETCH(QString, markup);
    QFETCH(QString, heldId);
    Page page(tag.constData());
    int code = 0;
    page.element->setInnerHTML(DOMString(markup), code);
    QCOMPARE(code, 0);
    ElementImpl* held = page.document->getElementById(DOMString(heldId));
    QVERIFY(held && held->inDocument());
    // Replacing the children may drop the last reference the tree has to this element, and the
    // checks after it would then read freed memory. The text child is held for the same reason.
    held->ref();
    // Null for the input and the image, which have no children, so the later uses of text test for
    // that.
    NodeImpl* text = held->firstChild();
    if (text)
        text->ref();
    const bool form = tag == "form";
    if (form)
        QCOMPARE(static_cast<HTMLFormElementImpl*>(page.element)->length(), 1L);

    page.element->setInnerHTML(DOMString("new"), code);
    QCOMPARE(code, 0);
    QCOMPARE(childNames(page.element), QString("\"new\""));
    // Leaving the document isn't enough. The parent link must be cleared too, or the held element
    // would point at a container that no longer lists it.
    QVERIFY(!held->inDocument() && !held->parentNode());
    QVERIFY(!text || !text->inDocument());
    QVERIFY(!page.document->getElementById(DOMString(heldId)));
    if (form)
        QCOMPARE(static_cast<HTMLFormElementImpl*>(page.element)->length(), 0L);

    if (text)
        text->deref();
    held->deref();
}

void TestInnerMarkup::fragmentCleaning()
{
    QFETCH(QString, markup);
    QFETCH(QString, children);
    Page page;
    int code = 0;
    page.element->setInnerHTML(DOMString(markup), code);
    QCOMPARE(code, 0);
    QCOMPARE(childNames(page.element), children);
    // Passing page.element as the limit keeps the walk inside its subtree, so the body and html
    // elements around it are not reached and can't fail the check.
    for (NodeImpl* n = page.element->firstChild(); n; n = n->traverseNextNode(page.element)) {
        const quint32 tag = localNamePart(n->id());
        QVERIFY(!n->isElementNode() || (tag != ID_HTML && tag != ID_BODY && tag != ID_HEAD && tag != ID_TITLE));
    }
}

// A fragment holding the whole document structure: text html(head(title("t")) body(p("a") "b")) comment.
void TestInnerMarkup::cleaningDissolvesStructure()
{
    Page page;
    DocumentImpl* doc = page.document;
    DocumentFragmentImpl* fragment = doc->createDocumentFragment();
    fragment->ref();
    int code = 0;
    // The tree is built by hand, not parsed, so that cleanParsedFragment is given a complete html
    // element whatever the parser would have made of such markup.
    auto element = [doc](const char* name) { return doc->createElement(DOMString(name)); };
    auto text = [doc](const char* data) { return new TextImpl(doc, DOMString(data).implementation()); };
    fragment->appendChild(text("before"), code);
    ElementImpl* html = element("html");
    fragment->appendChild(html, code);
    ElementImpl* head = element("head");
    html->appendChild(head, code);
    ElementImpl* title = element("title");
    head->appendChild(title, code);
    title->appendChild(text("t"), code);
    ElementImpl* body = element("body");
    html->appendChild(body, code);
    ElementImpl* p = element("p");
    body->appendChild(p, code);
    p->appendChild(text("a"), code);
    body->appendChild(text("b"), code);
    fragment->appendChild(doc->createComment(DOMString("c")), code);
    QCOMPARE(code, 0);

    cleanParsedFragment(fragment);
    QCOMPARE(childNames(fragment), QString("\"before\" p \"b\" #comment"));
    QCOMPARE(childNames(fragment->firstChild()->nextSibling()), QString("\"a\""));
    fragment->deref();
}

void TestInnerMarkup::tableInParagraphFollowsParseMode_data()
{
    QTest::addColumn<int>("mode");
    QTest::newRow("compatibility") << 1;
    QTest::newRow("transitional") << 2;
}

// The context element is itself the paragraph. In both modes the table must become its child,
// after the text, and not end the paragraph.
void TestInnerMarkup::tableInParagraphFollowsParseMode()
{
    QFETCH(int, mode);
    Page page("p", mode);
    int code = 0;
    page.element->setInnerHTML(DOMString("a<table><tr><td>b</td></tr></table>"), code);
    QCOMPARE(code, 0);
    QCOMPARE(childNames(page.element), QString("\"a\" table"));
}

// Within these two elements the whole input is one run of characters. Ordinary parsing would turn
// the b tag in the string into an element and leave more than a single text child.
void TestInnerMarkup::scriptAndStyleTakeMarkupAsText()
{
    for (const char* tag : {"script", "style"}) {
        Page page(tag);
        int code = 0;
        page.element->setInnerHTML(DOMString("if (a < b) x = '<b>';"), code);
        QCOMPARE(code, 0);
        NodeImpl* text = page.element->firstChild();
        QVERIFY(text && !text->nextSibling());
        QCOMPARE(text->nodeType(), quint16(NodeImpl::TEXT_NODE));
        QCOMPARE(text->nodeValue().string(), QString("if (a < b) x = '<b>';"));
    }
}

// A plain DocumentImpl makes this a document that isn't HTML. Setting content must fail with code
// 7 and keep the old text, so the refusal has to come before any child is removed.
void TestInnerMarkup::refusedOutsideHTMLDocuments()
{
    auto* document = new DocumentImpl(nullptr);
    document->ref();
    auto* element = static_cast<HTMLElementImpl*>(document->createHTMLElement(DOMString("div"), true));
    // The element is not appended to the document, so this reference is what keeps it alive. It is
    // dropped before the document's.
    element->ref();
    int code = 0;
    element->appendChild(new TextImpl(document, DOMString("kept").implementation()), code);
    QVERIFY(!element->createContextualFragment(DOMString("<b>x</b>")));
    element->setInnerHTML(DOMString("<b>x</b>"), code);
    QCOMPARE(code, 7);
    QCOMPARE(element->innerHTML().string(), QString("kept"));
    element->deref();
    document->deref();
}

// The result joins the text nodes in document order: x, y, z and w. The comment's data is left
// out, and neither the br nor the p adds a separator.
void TestInnerMarkup::innerText()
{
    Page page;
    int code = 0;
    page.element->setInnerHTML(DOMString("<b>x</b>y<!--no--><p>z<br>w</p>"), code);
    QCOMPARE(page.element->innerText().string(), QString("xyzw"));
    Page empty;
    QCOMPARE(empty.element->innerText().string(), QString(""));
}

// Rows with code 0 take plain text. Those with code 7 are parts of a table or elements without an
// end tag, and must refuse it.
void TestInnerMarkup::setInnerText_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<int>("code");
    QTest::newRow("div") << "div" << 0;
    QTest::newRow("span") << "span" << 0;
    QTest::newRow("table") << "table" << 7;
    QTest::newRow("tr") << "tr" << 7;
    QTest::newRow("tbody") << "tbody" << 7;
    QTest::newRow("colgroup") << "colgroup" << 7;
    QTest::newRow("img: no end tag") << "img" << 7;
    QTest::newRow("br: no end tag") << "br" << 7;
}

void TestInnerMarkup::setInnerText()
{
    QFETCH(QString, tag);
    QFETCH(int, code);
    Page page(tag.toLatin1().constData());
    int result = 0;
    // Added as a node, not through setInnerText, so that there is old content to lose even in the
    // elements that refuse text.
    auto* old = new TextImpl(page.document, DOMString("old").implementation());
    page.element->appendChild(old, result);
    page.element->setInnerText(DOMString("<b>new</b>"), result);
    QCOMPARE(result, code);
    NodeImpl* only = page.element->firstChild();
    QVERIFY(only && !only->nextSibling());
    QCOMPARE(only->nodeValue().string(), code ? QString("old") : QString("<b>new</b>"));
    // The angle brackets come out escaped, which shows that the string went in as text and was not
    // parsed.
    if (!code)
        QCOMPARE(page.inner(), QString("&lt;b&gt;new&lt;/b&gt;"));
}

// A range parses markup in the context of its start: an HTML element, or the document element
// when it starts at the document; anything else is refused with code 9, a detached range with 11.
void TestInnerMarkup::rangeContextualFragment()
{
    Page page;
    int code = 0;
    page.element->setInnerHTML(DOMString("text"), code);
    // An empty range at the start of the element. Its start container decides the parsing context,
    // so the steps below move the start and keep using the same range.
    auto* range = new RangeImpl(page.document, page.element, 0, page.element, 0);
    range->ref();

    DocumentFragmentImpl* fragment = range->createContextualFragment(DOMString("<b>x</b>y"), code);
    QCOMPARE(code, 0);
    QVERIFY(fragment);
    QCOMPARE(childNames(fragment), QString("b \"y\""));
    fragment->deref();

    range->setStart(page.document, 0, code);
    QCOMPARE(code, 0);
    fragment = range->createContextualFragment(DOMString("<i>z</i>"), code);
    QCOMPARE(code, 0);
    QVERIFY(fragment);
    QCOMPARE(childNames(fragment), QString("i"));
    fragment->deref();

    range->setStart(page.element->firstChild(), 0, code);
    QCOMPARE(code, 0);
    QVERIFY(!range->createContextualFragment(DOMString("<i>z</i>"), code));
    QCOMPARE(code, 9);

    // Before this call code still holds 9 from the refusal above, so the 11 has to be written by
    // one of these last two calls.
    range->detach(code);
    QVERIFY(!range->createContextualFragment(DOMString("<i>z</i>"), code));
    QCOMPARE(code, 11);
    range->deref();
}

// The moc output is included below because a class with Q_OBJECT that is defined in a source file
// needs its meta-object code in the same translation unit.
QTEST_MAIN(TestInnerMarkup)
#include "tst_inner_markup.moc"
