// A host program's view of the public interface: it builds, walks and changes a document
// through the handles alone.

#include "handle_fixture.h"

#include "core/node_impl.h"
#include "style/css_style_selector.h"

#include <QtTest>

using namespace DOM;

namespace {

// Names in document order below (and including) node.
QStringList walk(const Node& node)
{
    // Pre-order recursion: a node's own label comes first, then the lists of its children from
    // left to right. Joined with blanks, the result is one line that a test can compare with an
    // expected tree. Depth is not shown, so two trees of different nesting can give the same line.
    QStringList names;
    names << nodeLabel(node);
    for (Node child = node.firstChild(); !child.isNull(); child = child.nextSibling())
        names << walk(child);
    return names;
}

} // namespace

// The class has no data members: each slot builds the documents it works on, so a tree cut up by
// one slot does not reach the next.
class HostDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void buildAndWalk();
    void changeTheTree();
    void attributesThroughElementAndMap();
    void characterData();
    void liveListsFollowTheTree();
    void rangesCutAndClone();
    void traversalWithoutFilter();
    void documentsFromTheImplementation();
    void handleIdentityAndLifetime();
    void documentServices();
    void selectorQueries();
};

void HostDocumentTest::buildAndWalk()
{
    Page page;
    // The flat list hides the nesting, so the checks that follow pin it down: body lies under root
    // and holds both paragraphs and the comment.
    QCOMPARE(walk(page.doc).join(' '), QStringLiteral("#document root head body p \"Hello\" p #comment tail"));
    QCOMPARE(Node(page.doc.documentElement()), Node(page.root));
    QCOMPARE(page.body.parentNode(), Node(page.root));
    QCOMPARE(page.hello.ownerDocument(), page.doc);
    // The document owns its nodes but has no owner itself, so the answer is a null handle.
    QVERIFY(page.doc.ownerDocument().isNull());
    // Positions count from zero: p2 is the second child of body, so its index is 1.
    QCOMPARE(page.p2.index(), 1u);
    QCOMPARE(page.doc.getElementById("main"), page.body);
    // Body has three children, but the third is a comment and does not count as an element. For
    // the same reason lastElementChild is p2.
    QCOMPARE(page.body.childElementCount(), 2ul);
    QCOMPARE(page.body.firstElementChild(), page.p1);
    QCOMPARE(page.body.lastElementChild(), page.p2);
    QCOMPARE(page.p1.nextElementSibling(), page.p2);
    QVERIFY(page.p1.previousElementSibling().isNull());
    // The comment's text, "note", is not part of the text content.
    QCOMPARE(page.body.textContent().string(), QStringLiteral("Hello"));
    QCOMPARE(page.p1.toHTML(), QStringLiteral("<p class=\"x\">Hello</p>"));
    QCOMPARE(page.doc.toString().string(), page.root.toHTML());
    // The answer is a bit mask, so one bit is tested instead of comparing the whole value. The bit
    // describes the argument: tail follows hello in document order.
    QVERIFY(page.hello.compareDocumentPosition(page.tail) & Node::DOCUMENT_POSITION_FOLLOWING);
}

void HostDocumentTest::changeTheTree()
{
    Page page;
    Element div = page.doc.createElement("div");
    // insertBefore returns the node put in, and removeChild the node taken out. The removed p1
    // stays usable through its handle and goes into the fragment further down.
    QCOMPARE(page.body.insertBefore(div, page.p2), Node(div));
    QCOMPARE(page.body.removeChild(page.p1), Node(page.p1));
    QVERIFY(page.p1.parentNode().isNull());
    Element span = page.doc.createElement("span");
    // The returned node is the one replaced, the comment, and not the new span.
    QCOMPARE(page.body.replaceChild(span, page.note).nodeName().string(), QStringLiteral("#comment"));
    QCOMPARE(walk(page.body).join(' '), QStringLiteral("body div p span"));

    // A fragment moves its children and stays empty.
    DocumentFragment fragment = page.doc.createDocumentFragment();
    // p1 brings its text child along, since moving a node moves its whole subtree.
    fragment.appendChild(page.p1);
    fragment.appendChild(page.doc.createTextNode("tail text"));
    page.head.appendChild(fragment);
    QVERIFY(!fragment.hasChildNodes());
    QCOMPARE(walk(page.head).join(' '), QStringLiteral("head p \"Hello\" \"tail text\""));

    // A deep clone is a parentless copy; the original stays where it is.
    Node copy = page.head.cloneNode(true);
    QVERIFY(copy.parentNode().isNull());
    // Equal walks show that the copy has the same shape and labels; the handle comparison after it
    // shows that it is another node.
    QCOMPARE(walk(copy), walk(page.head));
    QVERIFY(copy != Node(page.head));

    // Replaces the whole content of head, here a paragraph and a text node, by a single text node.
    page.head.setTextContent("plain");
    QCOMPARE(walk(page.head).join(' '), QStringLiteral("head \"plain\""));
}

void HostDocumentTest::attributesThroughElementAndMap()
{
    Page page;
    Element p = page.p2;
    QVERIFY(!p.hasAttributes());
    p.setAttribute("title", "first");
    p.setAttribute("lang", "en");
    QVERIFY(p.hasAttribute("title"));
    QCOMPARE(p.getAttribute("title").string(), QStringLiteral("first"));
    // An absent attribute answers a null string, which is how a caller tells it from an empty
    // value.
    QVERIFY(p.getAttribute("missing").isNull());

    // The map is fetched once and kept: it shows 2 attributes here and 0 after the removals below,
    // so it follows the element and is not a snapshot.
    NamedNodeMap map = p.attributes();
    QCOMPARE(map.length(), 2ul);
    // Items come in the order they were set: title is item 0 and lang item 1.
    QCOMPARE(map.item(1).nodeName().string(), QStringLiteral("lang"));
    Attr title = map.getNamedItem("title");
    QCOMPARE(title.value().string(), QStringLiteral("first"));
    QCOMPARE(title.ownerElement(), p);
    QVERIFY(title.specified());

    // Node form and value form are one attribute.
    title.setValue("second");
    QCOMPARE(p.getAttribute("title").string(), QStringLiteral("second"));

    // A new attribute node replaces the one of the same name, which comes back.
    Attr replacement = page.doc.createAttribute("title");
    replacement.setValue("third");
    // The node handed back still carries its value, "second", but no longer belongs to an element.
    // The element now holds the replacement node itself, not a copy of it.
    Attr old = p.setAttributeNode(replacement);
    QCOMPARE(old.value().string(), QStringLiteral("second"));
    QVERIFY(old.ownerElement().isNull());
    QCOMPARE(p.getAttributeNode("title"), replacement);

    // Removal through the map returns the removed attribute. It leaves title as the last one, so
    // the count reaches 0 after the next call.
    QCOMPARE(map.removeNamedItem("lang").nodeName().string(), QStringLiteral("lang"));
    p.removeAttribute("title");
    p.removeAttribute("title"); // absent: not an error
    QCOMPARE(map.length(), 0ul);

    p.setAttributeNS("urn:x", "x:kind", "k");
    // Lookup with a namespace takes the local name, "kind", although the attribute was set by its
    // qualified name, "x:kind". The prefix is kept apart and does not take part in the lookup.
    QCOMPARE(p.getAttributeNS("urn:x", "kind").string(), QStringLiteral("k"));
    QVERIFY(p.hasAttributeNS("urn:x", "kind"));
    QCOMPARE(p.getAttributeNodeNS("urn:x", "kind").prefix().string(), QStringLiteral("x"));
    p.removeAttributeNS("urn:x", "kind");
    QVERIFY(!p.hasAttributes());

    // Attributes of a non-element: no map.
    QVERIFY(page.hello.attributes().isNull());
}

void HostDocumentTest::characterData()
{
    Page page;
    Text text = page.hello;
    text.appendData(" world");
    text.insertData(0, ">");
    // Offsets count from the start of the current data. "Hello" has become ">Hello world" by now,
    // so five characters from offset 1 are exactly "Hello", and the result is ">Bye world".
    text.replaceData(1, 5, "Bye");
    QCOMPARE(text.data().string(), QStringLiteral(">Bye world"));
    text.deleteData(0, 1);
    QCOMPARE(text.length(), 9ul);
    // The data is "Bye world", 9 characters long; offset 4 lies just after the blank, and 5
    // characters reach the end.
    QCOMPARE(text.substringData(4, 5).string(), QStringLiteral("world"));

    // The node keeps the characters before the offset, "Bye". The rest, with its leading blank,
    // goes to a new node placed right after it.
    Text rest = text.splitText(3);
    QCOMPARE(rest.data().string(), QStringLiteral(" world"));
    QCOMPARE(text.nextSibling(), Node(rest));
    // Joins the two neighbouring text nodes again, so the first child holds the full "Bye world".
    page.p1.normalize();
    QCOMPARE(page.p1.firstChild().nodeValue().string(), QStringLiteral("Bye world"));

    // A CDATA section is text; a comment is character data but not text.
    CDATASection section = page.doc.createCDATASection("a<b");
    Text asText = section;
    QCOMPARE(Node(asText), Node(section));
    CharacterData note = page.note;
    QCOMPARE(note.data().string(), QStringLiteral("note"));
    // Going through Node leaves the type check to run time; a comment fails it and the handle
    // becomes null instead of raising an error.
    Text notText = Node(page.note);
    QVERIFY(notText.isNull());

    ProcessingInstruction pi = page.doc.createProcessingInstruction("target", "some data");
    // Changes the data alone; the target given at creation stays.
    pi.setData("other");
    QCOMPARE(pi.target().string(), QStringLiteral("target"));
    QCOMPARE(pi.data().string(), QStringLiteral("other"));
}

void HostDocumentTest::liveListsFollowTheTree()
{
    Page page;
    // Neither list is fetched again after the append below, so the new counts must come from the
    // same two handles.
    NodeList children = page.body.childNodes();
    NodeList paragraphs = page.doc.getElementsByTagName("p");
    QCOMPARE(children.length(), 3ul);
    QCOMPARE(paragraphs.length(), 2ul);

    page.body.appendChild(page.doc.createElement("p"));
    QCOMPARE(children.length(), 4ul);
    QCOMPARE(paragraphs.length(), 3ul);
    // An index past the end answers a null node and does not throw.
    QVERIFY(children.item(10).isNull());
    // The star matches the element descendants of body: three paragraphs. Body itself, the text
    // and the comment are not counted.
    QCOMPARE(page.body.getElementsByTagName("*").length(), 3ul);
}

void HostDocumentTest::rangesCutAndClone()
{
    Page page;
    Range range = page.doc.createRange();
    // A new range is empty and sits at the document, so both ends must be set before it covers
    // anything.
    QVERIFY(range.collapsed());
    QCOMPARE(range.startContainer(), Node(page.doc));

    // In a text node the offset counts characters, so the range starts after the "H". In body it
    // counts children, so the end lies after the second paragraph and before the comment.
    range.setStart(page.hello, 1);
    range.setEnd(page.body, 2);
    QCOMPARE(range.commonAncestorContainer(), Node(page.body));
    QCOMPARE(range.toString().string(), QStringLiteral("ello"));

    // The first paragraph is cut by the start point, so the copy gets a paragraph holding just
    // "ello"; the second lies wholly inside and is copied whole. The page keeps its nodes.
    DocumentFragment copy = range.cloneContents();
    QCOMPARE(walk(copy).join(' '), QStringLiteral("#document-fragment p \"ello\" p"));
    QCOMPARE(walk(page.body).join(' '), QStringLiteral("body p \"Hello\" p #comment"));

    Range other = range.cloneRange();
    QCOMPARE(other.compareBoundaryPoints(Range::START_TO_START, range), short(0));
    // Collapsing to the end moves the start of other to body offset 2, behind the start of range,
    // so the comparison goes from 0 to 1. range itself is not moved.
    other.collapse(false);
    QCOMPARE(other.compareBoundaryPoints(Range::START_TO_START, range), short(1));

    // Gives the same fragment as the clone, but the page loses the content: the cut paragraph
    // stays behind with "H", the second one moves out.
    DocumentFragment cut = range.extractContents();
    QCOMPARE(walk(cut).join(' '), QStringLiteral("#document-fragment p \"ello\" p"));
    QCOMPARE(walk(page.body).join(' '), QStringLiteral("body p \"H\" #comment"));

    Element em = page.doc.createElement("em");
    // tail is empty, so selecting its contents leaves an empty range inside it, and the inserted
    // element becomes its first child.
    range.selectNodeContents(page.tail);
    range.insertNode(em);
    QCOMPARE(page.tail.firstChild(), Node(em));

    // selectNode puts the ends around the comment in its parent, so the deletion removes the node
    // itself and not just its data.
    range.selectNode(page.note);
    range.deleteContents();
    QCOMPARE(walk(page.body).join(' '), QStringLiteral("body p \"H\""));

    // Boundary points given to the constructor are taken as they are.
    Range explicitPoints(page.head, 0, page.tail, 1);
    QCOMPARE(explicitPoints.endContainer(), Node(page.tail));
    // tail has the single child em, so offset 1 is the position after its last child and still
    // valid.
    QCOMPARE(explicitPoints.endOffset(), 1l);
    QVERIFY(explicitPoints.boundaryPointsValid());
    explicitPoints.detach();
    QVERIFY(explicitPoints.isDetached());
}

void HostDocumentTest::traversalWithoutFilter()
{
    Page page;
    // The null filter means that the node type mask alone decides. The iterator starts before its
    // root, so body is the first node it returns.
    NodeIterator elements = page.doc.createNodeIterator(page.body, NodeFilter::SHOW_ELEMENT, NodeFilter(), false);
    QStringList seen;
    for (Node n = elements.nextNode(); !n.isNull(); n = elements.nextNode())
        seen << nodeLabel(n);
    QCOMPARE(seen.join(' '), QStringLiteral("body p p"));
    // The loop ran past the last node, so one step back gives the second paragraph again.
    QCOMPARE(nodeLabel(elements.previousNode()), QStringLiteral("p"));
    QCOMPARE(elements.root(), Node(page.body));
    QCOMPARE(elements.whatToShow(), 1ul);
    QVERIFY(elements.filter().isNull());

    // Comments are not in the mask, so the walker passes over them: the last child of body it sees
    // is the second paragraph.
    TreeWalker walker
        = page.doc.createTreeWalker(page.root, NodeFilter::SHOW_ELEMENT | NodeFilter::SHOW_TEXT, NodeFilter(), false);
    QCOMPARE(nodeLabel(walker.firstChild()), QStringLiteral("head"));
    QCOMPARE(nodeLabel(walker.nextSibling()), QStringLiteral("body"));
    QCOMPARE(nodeLabel(walker.lastChild()), QStringLiteral("p"));
    // The node before the second paragraph in document order is the deepest last one inside the
    // first, its text; the parent step then leads to the first paragraph.
    QCOMPARE(nodeLabel(walker.previousNode()), QStringLiteral("\"Hello\""));
    QCOMPARE(nodeLabel(walker.parentNode()), QStringLiteral("p"));
    walker.setCurrentNode(page.tail);
    // Nothing follows tail below the root, and a step that finds nothing leaves the current node
    // where it was.
    QVERIFY(walker.nextNode().isNull());
    QCOMPARE(walker.currentNode(), Node(page.tail));
}

void HostDocumentTest::documentsFromTheImplementation()
{
    // Default construction makes a real, empty document, whereas a default Node is null. Passing
    // false gives the null handle.
    Document fresh;
    QVERIFY(!fresh.isNull());
    QVERIFY(fresh.documentElement().isNull());
    QVERIFY(Document(false).isNull());

    DOMImplementation implementation = fresh.implementation();
    QVERIFY(implementation.hasFeature("Core", "2.0"));
    QVERIFY(!implementation.hasFeature("Core", "9.0"));
    // The name asked for does not matter; the implementation answers with itself.
    QCOMPARE(implementation.getInterface("anything").handle(), implementation.handle());

    DocumentType doctype = implementation.createDocumentType("t:doc", "-//pub", "sys.dtd");
    // The new document takes the given doctype node itself. The qualified name "t:doc" is split
    // for its root element into the prefix "t" and the local name "doc".
    Document made = implementation.createDocument("urn:x-test", "t:doc", doctype);
    QCOMPARE(made.doctype(), doctype);
    QCOMPARE(doctype.name().string(), QStringLiteral("t:doc"));
    QCOMPARE(doctype.publicId().string(), QStringLiteral("-//pub"));
    QCOMPARE(doctype.systemId().string(), QStringLiteral("sys.dtd"));
    QCOMPARE(doctype.entities().length(), 0ul);
    Element top = made.documentElement();
    QCOMPARE(top.localName().string(), QStringLiteral("doc"));
    QCOMPARE(top.prefix().string(), QStringLiteral("t"));
    QCOMPARE(top.namespaceURI().string(), QStringLiteral("urn:x-test"));

    // Nodes of one document enter another through importNode.
    Page page;
    // importNode makes a deep copy owned by the other document; the original paragraph keeps its
    // place in page.
    Node imported = made.importNode(page.p1, true);
    QCOMPARE(imported.ownerDocument(), made);
    QCOMPARE(walk(imported).join(' '), QStringLiteral("p \"Hello\""));
    QCOMPARE(page.p1.parentNode(), Node(page.body));

    // The XHTML namespace makes this an HTML document, while the made-up namespace above gives a
    // plain one.
    Document xhtml = implementation.createDocument("http://www.w3.org/1999/xhtml", "html", DocumentType());
    QVERIFY(xhtml.isHTMLDocument());
    QVERIFY(!made.isHTMLDocument());

    // Class lists are kept by HTML elements.
    Element body = xhtml.documentElement().appendChild(xhtml.createElement("body"));
    body.setAttribute("class", "a b");
    // The list is fetched once and is live: it is empty as soon as the class "b" is taken away.
    NodeList classed = xhtml.getElementsByClassName("b");
    QCOMPARE(classed.item(0), Node(body));
    body.setAttribute("class", "a");
    QCOMPARE(classed.length(), 0ul);
}

void HostDocumentTest::handleIdentityAndLifetime()
{
    // Two null handles compare equal.
    QVERIFY(Node() == Node());
    Page page;
    Node copy = page.body;
    QVERIFY(copy == page.body);
    // Self-assignment must not let go of the node that the handle refers to.
    copy = copy;
    QCOMPARE(copy, Node(page.body));

    // A detached subtree lives as long as a handle on its top does.
    Element detached = page.doc.createElement("island");
    Text inside = detached.appendChild(page.doc.createTextNode("kept"));
    // Drops the last handle on the text itself, so from here its parent alone keeps it alive.
    inside = Text();
    QCOMPARE(detached.firstChild().nodeValue().string(), QStringLiteral("kept"));

    // The tree keeps a node whose handles are all gone; the document stays while any of its
    // nodes is held.
    Node p;
    {
        Page other;
        p = other.p1;
    }
    // The document dropped its tree with its last handle; the held paragraph lives on alone.
    QCOMPARE(p.firstChild().nodeValue().string(), QStringLiteral("Hello"));
    QVERIFY(p.parentNode().isNull());
    QVERIFY(p.ownerDocument().documentElement().isNull());
}

void HostDocumentTest::documentServices()
{
    Document doc;
    QVERIFY(doc.async());
    doc.setAsync(false);
    QVERIFY(!doc.async());
    // Async was switched off first, and the tree is read straight after this call.
    doc.loadXML("<list><item n=\"1\"/><item/></list>");
    Element list = doc.documentElement();
    QCOMPARE(list.tagName().string(), QStringLiteral("list"));
    QCOMPARE(list.childElementCount(), 2ul);
    QCOMPARE(list.firstElementChild().getAttribute("n").string(), QStringLiteral("1"));

    // Design mode is the component's: a document shown by none stays out of it.
    doc.setDesignMode(true);
    QVERIFY(!doc.designMode());
    // Without a view there is no selected set.
    QVERIFY(doc.selectedStylesheetSet().isNull());
    QVERIFY(doc.preferredStylesheetSet().isNull());
    QVERIFY(doc.view() == nullptr);

    // Commands the editor does not know are refused and answer nothing.
    QVERIFY(!doc.queryCommandSupported("no-such-command"));
    QVERIFY(!doc.queryCommandEnabled("no-such-command"));
    QVERIFY(!doc.execCommand("no-such-command", false, ""));
    QVERIFY(doc.queryCommandValue("no-such-command").isEmpty());
}

void HostDocumentTest::selectorQueries()
{
    Page page;
    // Must come before the first query, since that query builds the style selector.
    orvel::CSSStyleSelector::setDataDirectory(qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/data"));
    // Selectors match through the document's style selector, which a document no view shows
    // builds when it is first needed.
    QCOMPARE(page.doc.querySelector("body > p"), page.p1);

    // What a view does when it shows the document.
    page.doc.handle()->attach();
    QCOMPARE(page.doc.querySelector("body > p"), page.p1);
    QCOMPARE(page.doc.querySelectorAll("p").length(), 2ul);
    // The selector is matched against the whole tree, not just below the receiver: "#main" is body
    // itself. p2 is the one paragraph that directly follows another.
    QCOMPARE(page.body.querySelector("#main p + p"), page.p2);
    QVERIFY(page.head.querySelector("p").isNull());
    // The receiver is a candidate itself; the list is static and does not follow the tree.
    NodeList all = page.root.querySelectorAll("*");
    QCOMPARE(all.item(0), Node(page.root));
    // The six elements are root, head, body, two paragraphs and tail.
    QCOMPARE(all.length(), 6ul);
    page.body.appendChild(page.doc.createElement("p"));
    QCOMPARE(all.length(), 6ul);

    DocumentFragment fragment = page.doc.createDocumentFragment();
    // appendChild returns the node it added, so the second call puts em inside the paragraph and
    // not beside it.
    fragment.appendChild(page.doc.createElement("p")).appendChild(page.doc.createElement("em"));
    QCOMPARE(fragment.querySelector("p em").nodeName().string(), QStringLiteral("em"));
    // Either part of the selector list may match, here one paragraph and one em.
    QCOMPARE(fragment.querySelectorAll("p, em").length(), 2ul);
    // Undoes the attach above before page goes out of scope.
    page.doc.handle()->detach();
}

QTEST_MAIN(HostDocumentTest)
#include "tst_host_document.moc"
