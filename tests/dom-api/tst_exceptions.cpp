// Which exception class and code each failing operation raises through the handles, and the
// exception classes' own code tables.

#include "handle_fixture.h"

#include <QtTest>

using namespace DOM;

// The tests are table driven: a _data slot fills the rows and Qt Test runs its partner once for
// each. failingOperations compares what the handles raise, rangeCodeTranslation checks how one
// internal code turns into an exception class and a public code, and codeNames and codeSpaces
// check the static tables of the exception classes. No state is shared between the slots.
class ExceptionsTest : public QObject {
    Q_OBJECT

private slots:
    void failingOperations_data();
    void failingOperations();
    void failureLeavesTreeUnchanged();
    void rangeCodeTranslation_data();
    void rangeCodeTranslation();
    void codeNames_data();
    void codeNames();
    void codeSpaces_data();
    void codeSpaces();
};

// Each row stores its operation as a closure that runs later, in failingOperations, and not while
// the table is filled. The closures build their own documents, so a failed operation cannot affect
// another row. The outcome names the exception class and its public code, or "ok" when nothing is
// raised.
void ExceptionsTest::failingOperations_data()
{
    // Qt Test requires the type streamed into a row to match the column type. A lambda has a type
    // of its own, which is why each row wraps it in Operation(...).
    QTest::addColumn<Operation>("operation");
    QTest::addColumn<QString>("outcome");

    // Tree mutations.
    QTest::newRow("append an ancestor") << Operation([] {
        // The root contains the body, so this insertion would make a node its own ancestor.
        Page page;
        page.body.appendChild(page.root);
    }) << "DOM 3";
    QTest::newRow("second document element") << Operation([] {
        Page page;
        page.doc.appendChild(page.doc.createElement("other"));
    }) << "DOM 3";
    // A node must belong to the document it is inserted into; appending does not adopt it.
    QTest::newRow("node of another document") << Operation([] {
        Page page;
        Page other;
        page.body.appendChild(other.p1);
    }) << "DOM 4";
    QTest::newRow("remove a non-child") << Operation([] {
        Page page;
        page.body.removeChild(page.tail);
    }) << "DOM 8";
    // The new element is fine; it is the reference node that is no child of the body.
    QTest::newRow("insert before a non-child") << Operation([] {
        Page page;
        page.body.insertBefore(page.doc.createElement("x"), page.tail);
    }) << "DOM 8";
    QTest::newRow("child of a text node") << Operation([] {
        Page page;
        page.hello.appendChild(page.doc.createElement("x"));
    }) << "DOM 3";
    QTest::newRow("invalid prefix") << Operation([] {
        Page page;
        // The element starts with a valid namespace and prefix, so only the illegal first
        // character of the new prefix can cause the failure. That gives code 5 and not the
        // namespace code 14.
        Element e = page.doc.createElementNS("urn:x", "x:e");
        e.setPrefix("1bad");
    }) << "DOM 5";
    QTest::newRow("dispatch a null event") << Operation([] {
        Page page;
        page.body.dispatchEvent(Event());
    }) << "DOM 8";

    // Document factories.
    QTest::newRow("element name with a space") << Operation([] {
        Page page;
        page.doc.createElement("a b");
    }) << "DOM 5";
    QTest::newRow("empty element name") << Operation([] {
        Page page;
        page.doc.createElement("");
    }) << "DOM 5";
    // Null and empty names are different input. An element name fails with 5 in both cases, but
    // for an attribute null gives 8 and empty gives 5, and a null qualified name gives 14.
    QTest::newRow("null element name") << Operation([] {
        Page page;
        page.doc.createElement(DOMString());
    }) << "DOM 5";
    QTest::newRow("null attribute name") << Operation([] {
        Page page;
        page.doc.createAttribute(DOMString());
    }) << "DOM 8";
    QTest::newRow("empty attribute name") << Operation([] {
        Page page;
        page.doc.createAttribute("");
    }) << "DOM 5";
    QTest::newRow("null qualified attribute name") << Operation([] {
        Page page;
        page.doc.createAttributeNS("urn:x", DOMString());
    }) << "DOM 14";
    QTest::newRow("prefix without namespace") << Operation([] {
        Page page;
        page.doc.createElementNS(DOMString(), "x:e");
    }) << "DOM 14";
    QTest::newRow("unknown event module") << Operation([] {
        Page page;
        page.doc.createEvent("Foo");
    }) << "DOM 9";
    // The counterpart of the row before: with a known module the same call succeeds, so the
    // refusal there comes from the module name.
    QTest::newRow("known event module") << Operation([] {
        Page page;
        page.doc.createEvent("MouseEvents");
    }) << "ok";
    QTest::newRow("iterator without root") << Operation([] {
        Page page;
        page.doc.createNodeIterator(Node(), NodeFilter::SHOW_ALL, NodeFilter(), false);
    }) << "DOM 9";
    QTest::newRow("walker without root") << Operation([] {
        Page page;
        page.doc.createTreeWalker(Node(), NodeFilter::SHOW_ALL, NodeFilter(), false);
    }) << "DOM 9";
    QTest::newRow("import a document") << Operation([] {
        Page page;
        Page other;
        page.doc.importNode(other.doc, true);
    }) << "DOM 9";
    QTest::newRow("CDATA in an HTML document") << Operation([] {
        // The XHTML namespace makes the created document count as an HTML one, and such a document
        // refuses CDATA sections and entity references with code 9.
        Document xhtml
            = Document().implementation().createDocument("http://www.w3.org/1999/xhtml", "html", DocumentType());
        xhtml.createCDATASection("x");
    }) << "DOM 9";
    QTest::newRow("entity reference in an HTML document") << Operation([] {
        Document xhtml
            = Document().implementation().createDocument("http://www.w3.org/1999/xhtml", "html", DocumentType());
        xhtml.createEntityReference("amp");
    }) << "DOM 9";
    // A digit cannot start a name, which is a character error, 5. In the next row the characters
    // are allowed, but the part before the colon is empty, which is a namespace error, 14.
    QTest::newRow("invalid doctype name")
        << Operation([] { Document().implementation().createDocumentType("1x", "", ""); }) << "DOM 5";
    QTest::newRow("malformed doctype name")
        << Operation([] { Document().implementation().createDocumentType(":x", "", ""); }) << "DOM 14";

    QTest::newRow("selector that does not parse") << Operation([] {
        Page page;
        page.doc.querySelector("p[");
    }) << "DOM 12";
    QTest::newRow("element selector that does not parse") << Operation([] {
        Page page;
        page.body.querySelectorAll("::");
    }) << "DOM 12";
    QTest::newRow("fragment selector that does not parse") << Operation([] {
        Page page;
        // An empty selector counts as one that does not parse; it does not simply match nothing.
        page.doc.createDocumentFragment().querySelector("");
    }) << "DOM 12";

    // Attributes.
    QTest::newRow("invalid attribute name") << Operation([] {
        Page page;
        page.body.setAttribute("a$", "v");
    }) << "DOM 5";
    // Removing a missing attribute through the element is accepted silently, while the same
    // removal through the attribute map, a few rows below, raises 8.
    QTest::newRow("remove an absent attribute") << Operation([] {
        Page page;
        page.body.removeAttribute("absent");
    }) << "ok";
    QTest::newRow("attribute in use elsewhere") << Operation([] {
        Page page;
        // An attribute node belongs to one element at a time. It would have to be removed from the
        // body before another element could take it, hence 10, the code for an attribute in use.
        page.p2.setAttributeNode(page.body.getAttributeNode("id"));
    }) << "DOM 10";
    QTest::newRow("remove another element's attribute") << Operation([] {
        Page page;
        page.p2.removeAttributeNode(page.body.getAttributeNode("id"));
    }) << "DOM 8";
    QTest::newRow("null attribute node") << Operation([] {
        Page page;
        page.p2.setAttributeNode(Attr());
    }) << "DOM 8";
    QTest::newRow("get attribute by null name") << Operation([] {
        Page page;
        page.p2.getAttribute(DOMString());
    }) << "DOM 8";
    QTest::newRow("remove an absent item") << Operation([] {
        Page page;
        page.body.attributes().removeNamedItem("absent");
    }) << "DOM 8";
    QTest::newRow("map item of another element") << Operation([] {
        Page page;
        page.p2.attributes().setNamedItem(page.body.getAttributeNode("id"));
    }) << "DOM 10";
    QTest::newRow("read-only entity map") << Operation([] {
        // The map is empty, yet the answer is 7 for a read-only map and not 8 for a missing item:
        // the write protection is reported first.
        DocumentType doctype = Document().implementation().createDocumentType("d", "", "");
        doctype.entities().removeNamedItem("e");
    }) << "DOM 7";

    // Character data.
    QTest::newRow("substring past the end") << Operation([] {
        Page page;
        page.hello.substringData(6, 1);
    }) << "DOM 1";
    QTest::newRow("split past the end") << Operation([] {
        Page page;
        page.hello.splitText(6);
    }) << "DOM 1";
    QTest::newRow("delete past the end") << Operation([] {
        Page page;
        page.note.deleteData(5, 1);
    }) << "DOM 1";

    // Traversal.
    QTest::newRow("iterator after detach") << Operation([] {
        Page page;
        NodeIterator it = page.doc.createNodeIterator(page.root, NodeFilter::SHOW_ALL, NodeFilter(), false);
        // Detaching ends the use of the iterator for good; a later step raises an invalid state
        // error, 11, instead of answering a null node.
        it.detach();
        it.nextNode();
    }) << "DOM 11";
    QTest::newRow("walker to no node") << Operation([] {
        Page page;
        TreeWalker walker = page.doc.createTreeWalker(page.root, NodeFilter::SHOW_ALL, NodeFilter(), false);
        walker.setCurrentNode(Node());
    }) << "DOM 9";

    // Ranges: range codes as RangeException, the rest as DOMException.
    QTest::newRow("range offset negative") << Operation([] {
        Page page;
        page.doc.createRange().setStart(page.hello, -1);
    }) << "DOM 1";
    QTest::newRow("range offset past the end") << Operation([] {
        Page page;
        page.doc.createRange().setEnd(page.hello, 6);
    }) << "DOM 1";
    QTest::newRow("range inside a doctype") << Operation([] {
        DOMImplementation implementation = Document().implementation();
        // The doctype is made part of the document before the range is set, so the failure comes
        // from the kind of node and not from a mismatch of documents, which would be DOM 4.
        DocumentType doctype = implementation.createDocumentType("d", "", "");
        Document document = implementation.createDocument("urn:x", "d", doctype);
        document.createRange().setStart(doctype, 0);
    }) << "Range 2";
    QTest::newRow("range on a node of another document") << Operation([] {
        Page page;
        Page other;
        page.doc.createRange().setStart(other.p1, 0);
    }) << "DOM 4";
    QTest::newRow("range on no node") << Operation([] {
        Page page;
        page.doc.createRange().selectNode(Node());
    }) << "DOM 8";
    QTest::newRow("range surrounding a partial element") << Operation([] {
        Page page;
        Range range = page.doc.createRange();
        // The range starts inside the text and ends in the body after its second child, so it
        // covers an element only in part. Wrapping it would have to split that element, and this
        // is refused.
        range.setStart(page.hello, 1);
        range.setEnd(page.body, 2);
        range.surroundContents(page.doc.createElement("em"));
    }) << "Range 1";
    QTest::newRow("range compare with kind 4") << Operation([] {
        Page page;
        Range range = page.doc.createRange();
        // The comparison kinds run from 0 to 3, so 4 is the first number beyond them; the cast is
        // needed to pass it at all.
        range.compareBoundaryPoints(Range::CompareHow(4), range);
    }) << "DOM 12";
    QTest::newRow("range compare with null source") << Operation([] {
        Page page;
        page.doc.createRange().compareBoundaryPoints(Range::START_TO_START, Range());
    }) << "DOM 8";
    QTest::newRow("range after detach") << Operation([] {
        Page page;
        Range range = page.doc.createRange();
        range.detach();
        range.startContainer();
    }) << "DOM 11";
    QTest::newRow("range of two documents") << Operation([] {
        Page page;
        Page other;
        // The constructor itself raises, so the temporary range never comes into being and no
        // further call is needed.
        Range(page.p1, 0, other.p1, 0);
    }) << "DOM 4";
    QTest::newRow("range with a null end") << Operation([] {
        Page page;
        Range(page.p1, 0, Node(), 0);
    }) << "DOM 8";
    // Although p1 lies inside page.doc, the document node as a start container is answered like a
    // node of another document.
    QTest::newRow("range from a document node") << Operation([] {
        Page page;
        Range(page.doc, 0, page.p1, 0);
    }) << "DOM 4";
}

void ExceptionsTest::failingOperations()
{
    QFETCH(Operation, operation);
    QFETCH(QString, outcome);
    QCOMPARE(outcomeOf(operation), outcome);
}

// Tries a refused move, a refused attribute and a refused text insertion in turn, then compares
// the markup once. A partial change by any of the three would show in that last comparison.
void ExceptionsTest::failureLeavesTreeUnchanged()
{
    Page page;
    const QString before = page.root.toHTML();
    QCOMPARE(outcomeOf([&] { page.p1.appendChild(page.body); }), QStringLiteral("DOM 3"));
    QCOMPARE(outcomeOf([&] { page.body.setAttribute("1", "x"); }), QStringLiteral("DOM 5"));
    QCOMPARE(outcomeOf([&] { page.hello.insertData(99, "x"); }), QStringLiteral("DOM 1"));
    QCOMPARE(page.root.toHTML(), before);
}

// The rows sit on the edges of the translation. From 2001 to 2999 the code is reduced by 2000 and
// raised as a RangeException, so 2001 becomes Range 1 and 2999 becomes Range 999. The neighbours
// 1999 and 3000 stay DOMExceptions with their number unchanged, and 0 means no error, so nothing
// is raised.
void ExceptionsTest::rangeCodeTranslation_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("0") << 0 << "ok";
    QTest::newRow("12") << 12 << "DOM 12";
    QTest::newRow("1999") << 1999 << "DOM 1999";
    QTest::newRow("2001") << 2001 << "Range 1";
    QTest::newRow("2002") << 2002 << "Range 2";
    QTest::newRow("2999") << 2999 << "Range 999";
    QTest::newRow("3000") << 3000 << "DOM 3000";
}

void ExceptionsTest::rangeCodeTranslation()
{
    QFETCH(int, code);
    QFETCH(QString, outcome);
    // Works on a null handle too.
    QCOMPARE(outcomeOf([code] { Range().throwException(code); }), outcome);
    // The same code goes through a live range as well, since the translation must not depend on
    // the state of the handle.
    Page page;
    QCOMPARE(outcomeOf([&] { page.doc.createRange().throwException(code); }), outcome);
}

// The codes are the public ones, counted within each family. The rows take known names together
// with numbers just outside a table, such as DOM 26, which has a name, and DOM 27, which has none.
// Zero depends on the family: it is a name for CSS and Event but unknown for DOM and Range.
void ExceptionsTest::codeNames_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("name");
    const QString unknown = QStringLiteral("(unknown exception code)");
    QTest::newRow("DOM 0") << "DOM" << 0 << unknown;
    QTest::newRow("DOM 1") << "DOM" << 1 << "INDEX_SIZE_ERR";
    QTest::newRow("DOM 8") << "DOM" << 8 << "NOT_FOUND_ERR";
    QTest::newRow("DOM 14") << "DOM" << 14 << "NAMESPACE_ERR";
    QTest::newRow("DOM 26") << "DOM" << 26 << "ENCODING_ERR";
    QTest::newRow("DOM 27") << "DOM" << 27 << unknown;
    QTest::newRow("DOM -1") << "DOM" << -1 << unknown;
    QTest::newRow("CSS 0") << "CSS" << 0 << "SYNTAX_ERR";
    QTest::newRow("CSS 1") << "CSS" << 1 << "INVALID_MODIFICATION_ERR";
    // An internal CSS code has no name here; the caller has to reduce it to the public code first.
    QTest::newRow("CSS 1000") << "CSS" << 1000 << unknown;
    QTest::newRow("Range 1") << "Range" << 1 << "BAD_BOUNDARYPOINTS_ERR";
    QTest::newRow("Range 2") << "Range" << 2 << "INVALID_NODE_TYPE_ERR";
    QTest::newRow("Range 0") << "Range" << 0 << unknown;
    QTest::newRow("Event 0") << "Event" << 0 << "UNSPECIFIED_EVENT_TYPE_ERR";
    QTest::newRow("Event 1") << "Event" << 1 << unknown;
    QTest::newRow("XPath 51") << "XPath" << 51 << "INVALID_EXPRESSION_ERR";
    QTest::newRow("XPath 52") << "XPath" << 52 << "TYPE_ERR";
    // It expects the public code, not the internal one.
    QTest::newRow("XPath 4052") << "XPath" << 4052 << unknown;
}

// Looks each name up twice, through the static function and through an exception object holding
// the code, and expects the same text from both.
void ExceptionsTest::codeNames()
{
    QFETCH(QString, family);
    QFETCH(int, code);
    QFETCH(QString, name);
    DOMString byCode;
    DOMString byObject;
    // The exception objects are built from an unsigned short, so -1 turns into 65535 here. The
    // static functions get the signed code itself.
    const unsigned short stored = static_cast<unsigned short>(code);
    if (family == QLatin1String("DOM")) {
        byCode = DOMException::codeAsString(code);
        byObject = DOMException(stored).codeAsString();
    } else if (family == QLatin1String("CSS")) {
        byCode = CSSException::codeAsString(code);
        byObject = CSSException(stored).codeAsString();
    } else if (family == QLatin1String("Range")) {
        byCode = RangeException::codeAsString(code);
        byObject = RangeException(stored).codeAsString();
    } else if (family == QLatin1String("Event")) {
        byCode = EventException::codeAsString(code);
        // This branch also passes the code through an assignment and a copy, starting from another
        // object with code 0, so the name shows whether the code survives both.
        EventException copied(0);
        copied = EventException(stored);
        byObject = EventException(copied).codeAsString();
    } else {
        // Any family name not matched above ends up here, so a new family in the table needs its
        // own branch.
        byCode = XPathException::codeAsString(code);
        byObject = XPathException(stored).codeAsString();
    }
    QCOMPARE(byCode.string(), name);
    // For a negative code the object holds a different number than the row names, so only the
    // static lookup is compared.
    if (code >= 0)
        QCOMPARE(byObject.string(), name);
}

// These are internal codes, in which each family has its own stretch of numbers. The rows mark the
// edges: DOM reaches up to 99 and also takes negative numbers, CSS runs from 1000 to 1998, Range
// from 2000 to 2998. The numbers 999, 1999 and 2999 belong to no family here, although
// throwException still raises 2999 as a RangeException.
void ExceptionsTest::codeSpaces_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<QString>("families");
    QTest::newRow("-5") << -5 << "DOM";
    QTest::newRow("0") << 0 << "DOM";
    QTest::newRow("99") << 99 << "DOM";
    QTest::newRow("100") << 100 << "";
    QTest::newRow("999") << 999 << "";
    QTest::newRow("1000") << 1000 << "CSS";
    QTest::newRow("1998") << 1998 << "CSS";
    QTest::newRow("1999") << 1999 << "";
    QTest::newRow("2000") << 2000 << "Range";
    QTest::newRow("2998") << 2998 << "Range";
    QTest::newRow("2999") << 2999 << "";
    QTest::newRow("3000") << 3000 << "Event";
    QTest::newRow("4051") << 4051 << "XPath";
    QTest::newRow("4999") << 4999 << "";
}

// Asks all five families about the same code and joins the names of those that claim it. An empty
// string means that none does, and two names would reveal overlapping stretches. The order of the
// checks fixes the order of the names.
void ExceptionsTest::codeSpaces()
{
    QFETCH(int, code);
    QFETCH(QString, families);
    QStringList matched;
    if (DOMException::isDOMExceptionCode(code))
        matched << QStringLiteral("DOM");
    if (CSSException::isCSSExceptionCode(code))
        matched << QStringLiteral("CSS");
    if (RangeException::isRangeExceptionCode(code))
        matched << QStringLiteral("Range");
    if (EventException::isEventExceptionCode(code))
        matched << QStringLiteral("Event");
    if (XPathException::isXPathExceptionCode(code))
        matched << QStringLiteral("XPath");
    QCOMPARE(matched.join(' '), families);
    // Goes the other way, from public to internal: 52 plus the XPath offset of 4000 gives 4052,
    // the number for which codeNames_data expects no name.
    QCOMPARE(XPathException::toCode(52), 4052);
}

QTEST_MAIN(ExceptionsTest)
#include "tst_exceptions.moc"
