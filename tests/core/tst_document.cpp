/*
 * Exercises DOM documents from creation to release: element factories, imports, name checks, child
 * rules, opening and closing by script, meta headers, cookies, origins and restyle records. Table
 * slots take their rows from the partner with the suffix _data and compare the error code and the
 * result with the row. Element classes and the tokenizer are registered once in initTestCase and
 * shared by the tests, while documents are built anew in each one. Nodes are counted by reference,
 * so Held owns documents and NodeRef owns nodes that may never get a parent. ViewedDocument adds a
 * view and a recording part where a test needs to see what the document asks for.
 */
#include "dom_fixture.h"
#include "test_tokenizer.h"

#include "core/attr_impl.h"
#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/document_type_impl.h"
#include "core/dom_implementation_impl.h"
#include "core/name_id_triple.h"
#include "core/named_attr_map_impl.h"
#include "core/page_origin.h"
#include "core/restyle_tracker.h"
#include "core/xml_document_impl.h"
#include "html/html_document_impl.h"
#include "html/html_generic_element_impl.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"
#include "platform/cookies/zcookie_server.h"

#include <QStandardPaths>
#include <QtTest>

using namespace DOM;

namespace {

// Plain C strings, because the table rows stream them directly and QTest then stores them as
// QString cells; comparisons wrap them in QLatin1String.
const char* const xhtml = "http://www.w3.org/1999/xhtml";
const char* const svg = "http://www.w3.org/2000/svg";
const char* const xmlns = "http://www.w3.org/2000/xmlns/";
const char* const xml = "http://www.w3.org/XML/1998/namespace";

// Element classes of later subsystems, registered the way they will register.
class DivLike : public HTMLGenericElementImpl {
public:
    using HTMLGenericElementImpl::HTMLGenericElementImpl;
};
// Needs the whole id triple, since namespace, local name and prefix all go to XMLElementImpl.
// DivLike gets by with the local id alone.
class SvgRect : public XMLElementImpl {
public:
    SvgRect(DocumentImpl* document, const NameIdTriple& name)
        : XMLElementImpl(document, name.namespaceId(), name.localNameId(), name.prefixId())
    {
    }
};

// Names the class of a node by trying casts from the special to the general. DivLike is also an
// HTMLGenericElementImpl and SvgRect is also an XMLElementImpl, so with the base class tried first
// they would be reported as "html generic" and "xml". Null gives "none", which the tables use for
// calls that must make nothing.
QString classOf(NodeImpl* node)
{
    if (!node)
        return QStringLiteral("none");
    if (dynamic_cast<DivLike*>(node))
        return QStringLiteral("div");
    if (dynamic_cast<SvgRect*>(node))
        return QStringLiteral("svg rect");
    if (dynamic_cast<HTMLGenericElementImpl*>(node))
        return QStringLiteral("html generic");
    if (dynamic_cast<XMLElementImpl*>(node))
        return QStringLiteral("xml");
    // Reached by elements that have a class outside the four above, such as keygen in htmlFactory.
    return QStringLiteral("other");
}

// A document released at the end of the scope.
template <class T = DocumentImpl> class Held {
public:
    // Adds the one reference that the destructor gives back. The pointer must not be null, since
    // ref is called at once; createDocument therefore returns before it wraps the result of a
    // refused call.
    explicit Held(T* document)
        : m_document(document)
    {
        m_document->ref();
    }
    // Locals are destroyed in reverse order, so a NodeRef declared after a Held lets go of its
    // node while the document is still held.
    ~Held() { m_document->deref(); }
    T* operator->() const { return m_document; }
    T* get() const { return m_document; }

private:
    T* m_document;
};

// A component that records what the document asks of it.
class InputPart : public TestPart {
public:
    // With the flag off, a refresh header must schedule nothing; the "disabled" row of refresh
    // checks this.
    bool metaRefreshEnabled() const override { return refreshEnabled; }
    void scheduleRedirection(int delay, const QString& url, bool lockHistory) override
    {
        // The target and the suffix go in with a single call of arg, so a percent sequence inside
        // the target is not taken for another place marker.
        redirections << QStringLiteral("%1 %2%3").arg(delay).arg(
            url, lockHistory ? QStringLiteral(" locked") : QString());
    }
    // Answers with the current value of the field, so a test can move the part to another page
    // after the document was built, as otherHeaders does.
    QUrl url() const override { return pageUrl; }
    void resetFromScript() override { calls << QStringLiteral("reset"); }
    void checkEmitLoadEvent() override { calls << QStringLiteral("load check"); }

    bool refreshEnabled = true;
    // The query is part of the page's identity here: a refresh to page?x=1 counts as a refresh to
    // the page itself and locks the history.
    QUrl pageUrl = QUrl(QStringLiteral("http://example.com/page?x=1"));
    QStringList redirections;
    // Resets and load checks share one list, so a test compares their order as well as their
    // number.
    QStringList calls;
};

// Connects the part to the view and the view to the document before the test body runs. The
// pointers in between are plain ones, so the whole chain has to live in one object with a fixed
// order of destruction.
struct ViewedDocument {
    ViewedDocument()
    {
        view.m_part = &part;
        document = new DocumentImpl(&view);
        document->ref();
        document->setURL(part.pageUrl);
    }
    // The body of the destructor runs before the members are destroyed, so the document gives up
    // its reference while the view and the part still exist.
    ~ViewedDocument() { document->deref(); }
    // Declared before the view, and so destroyed after it: the view holds a pointer to the part.
    InputPart part;
    TestView view;
    DocumentImpl* document;
};

} // namespace

// Qt Test calls the private slots in the order of declaration, with initTestCase first and
// cleanupTestCase last. A slot whose name ends in _data fills the table of the slot without that
// ending, which then runs once for each row.
class TestDocument : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void htmlFactory_data();
    void htmlFactory();
    void namespaceFactory_data();
    void namespaceFactory();
    void createElementCaseRules();
    void plainNodeFactories();
    void importByNodeType_data();
    void importByNodeType();
    void importStopsAtFailingAttribute();
    void importDeep();
    void lastReferenceFreesTheTree();
    void outsideNodeKeepsEmptiedDocument();
    void validateNameAndNamespace_data();
    void validateNameAndNamespace();
    void createDocument_data();
    void createDocument();
    void createDocumentWithUsedDoctype();
    void hasFeature_data();
    void hasFeature();
    void createDocumentType_data();
    void createDocumentType();
    void createHTMLDocumentEscapesTitle();
    void documentChildRules();
    void replaceDocumentElementAndDoctype();
    void cachesBodyAndUrls();
    void doctypeMarkup_data();
    void doctypeMarkup();
    void fragments();
    void writeOpenClose();
    void openWhileParsingChangesNothing();
    void closeKeepsWaitingTokenizer();
    void xmlDocumentLoadEvent();
    void refresh_data();
    void refresh();
    void expires_data();
    void expires();
    void otherHeaders();
    void setCookieOnlyForHttp_data();
    void setCookieOnlyForHttp();
    void originsOfMadeDocuments();
    void trackerKinds();
    void trackerForgetsDeletedDependee();
    void trackerForgetsEachDependentOnly();
    void trackerForgetsDetachedDependent();
};

// The registrations go through static calls and belong to no document, so they apply to the
// documents that the later tests make.
void TestDocument::initTestCase()
{
    // Sends the standard locations of Qt to test directories, so that files written there stay
    // apart from the user's own data.
    QStandardPaths::setTestModeEnabled(true);
    // The tags div and p share one class. A result of "div" in a table therefore means that a
    // registered factory was used, whatever the tag was.
    DocumentImpl::registerHTMLElementClass(
        ID_DIV, [](DocumentImpl* d, quint16 id) -> ElementImpl* { return new DivLike(d, id); });
    DocumentImpl::registerHTMLElementClass(
        ID_P, [](DocumentImpl* d, quint16 id) -> ElementImpl* { return new DivLike(d, id); });
    // The factory is filed under the number that the local name table gives for "rect", so the
    // name has to be entered before the class can be registered.
    const quint16 rect = buildLocalNameTable()->addName(DOMString("rect"), NameIdTable::Exact);
    DocumentImpl::registerSVGElementClass(
        rect, [](DocumentImpl* d, const NameIdTriple& n) -> ElementImpl* { return new SvgRect(d, n); });
    // Tests that open a document find its tokenizer in TestTokenizer::current, read its log and
    // set its pendingScripts flag.
    TestTokenizer::install();
}

// Puts null in the place of the two HTML factories, so that no lambda of this test stays
// registered for div and p.
void TestDocument::cleanupTestCase()
{
    TestTokenizer::uninstall();
    DocumentImpl::registerHTMLElementClass(ID_DIV, nullptr);
    DocumentImpl::registerHTMLElementClass(ID_P, nullptr);
}

void TestDocument::htmlFactory_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("lowerCase");
    QTest::addColumn<QString>("kind");
    // Zero or more must equal the local part of the element's id. The value -2 asks for less: any
    // local id will do except the one of text nodes.
    QTest::addColumn<int>("tagId"); // -1: a run-time id
    QTest::newRow("P, lower-cased") << "P" << true << "div" << int(ID_P);
    // Without lower-casing, "P" does not match the known name "p". The element gets a new id and
    // the generic class, although a class is registered under ID_P.
    QTest::newRow("P, as is") << "P" << false << "html generic" << -1;
    QTest::newRow("div") << "div" << false << "div" << int(ID_DIV);
    // A fixed id alone brings no special class: nothing is registered for span here, so the
    // generic class steps in.
    QTest::newRow("span") << "span" << false << "html generic" << int(ID_SPAN);
    QTest::newRow("keygen, a class of its own") << "keygen" << false << "other" << int(ID_KEYGEN);
    QTest::newRow("layer") << "layer" << false << "html generic" << int(ID_LAYER);
    QTest::newRow("unknown") << "blink-tag" << false << "html generic" << -1;
    // "text" is not found by name: its fixed id belongs to text nodes.
    QTest::newRow("text") << "text" << false << "html generic" << -2;
}

// Compares the class first, then the two halves of the id, then the flag for HTML names, so a
// failing row shows which step of the factory went another way.
void TestDocument::htmlFactory()
{
    QFETCH(QString, name);
    QFETCH(bool, lowerCase);
    QFETCH(QString, kind);
    QFETCH(int, tagId);
    Held<HTMLDocumentImpl> document(new HTMLDocumentImpl);
    document->setHTMLRequested(true);
    document->chooseParseMode();
    ElementImpl* element = document->createHTMLElement(DOMString(name), lowerCase);
    // The element gets no parent, so this reference is what frees it at the end of the row.
    NodeRef keep(element);
    QCOMPARE(classOf(element), kind);
    if (!element)
        return;
    // An id holds a namespace part and a local name part. Even an unknown tag such as blink-tag
    // must land in the xhtml namespace when it is made through createHTMLElement.
    QCOMPARE(namespacePart(element->id()), quint16(xhtmlNamespace));
    if (tagId >= 0)
        QCOMPARE(int(localNamePart(element->id())), tagId);
    else if (tagId == -2)
        QVERIFY(localNamePart(element->id()) != ID_TEXT);
    else
        QVERIFY(localNamePart(element->id()) > 557);
    QVERIFY(element->flag(NodeImpl::HTMLNamesFlag));
}

void TestDocument::namespaceFactory_data()
{
    QTest::addColumn<QString>("namespaceURI");
    QTest::addColumn<QString>("name");
    // Tells whether the call gets a pointer for the error code. A bad name must give null either
    // way, as the two rows with the xml prefix show.
    QTest::addColumn<bool>("withCode");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("tagName");
    QTest::addColumn<int>("code");
    // The prefix does not hide the registered class: the factory is found by namespace and local
    // name, while the tag name keeps the "x:".
    QTest::newRow("xhtml div with prefix") << xhtml << "x:div" << true << "div"
                                           << "x:div" << 0;
    QTest::newRow("xhtml, xml prefix, checked") << xhtml << "xml:div" << true << "none"
                                                << "" << 14;
    // The call has nowhere to write the code, so the variable in the test keeps its 0 and the null
    // result is the only sign of failure.
    QTest::newRow("xhtml, xml prefix, unchecked") << xhtml << "xml:div" << false << "none"
                                                  << "" << 0;
    QTest::newRow("svg rect") << svg << "rect" << true << "svg rect"
                              << "rect" << 0;
    // An svg name without a registered class falls back to XMLElementImpl and causes a warning,
    // which the test announces beforehand.
    QTest::newRow("svg unknown") << svg << "s:frobnicate" << true << "xml"
                                 << "s:frobnicate" << 0;
    QTest::newRow("other namespace") << "urn:x"
                                     << "a:Mixed" << true << "xml"
                                     << "a:Mixed" << 0;
    QTest::newRow("invalid name") << "urn:x"
                                  << "1a" << true << "none"
                                  << "" << 5;
}

void TestDocument::namespaceFactory()
{
    QFETCH(QString, namespaceURI);
    QFETCH(QString, name);
    QFETCH(bool, withCode);
    QFETCH(QString, kind);
    QFETCH(QString, tagName);
    QFETCH(int, code);
    Held<> document(new DocumentImpl);
    int result = 0;
    // Only the "svg unknown" row meets this condition. The message must be announced before the
    // call that prints it, and QTest fails the row if the warning does not come.
    if (kind == QLatin1String("xml") && namespaceURI == QLatin1String(svg))
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("svg element.*frobnicate")));
    ElementImpl* element
        = document->createElementNS(DOMString(namespaceURI), DOMString(name), withCode ? &result : nullptr);
    NodeRef keep(element);
    QCOMPARE(classOf(element), kind);
    QCOMPARE(result, code);
    if (!element)
        return;
    QCOMPARE(element->qualifiedTagName().string(), tagName);
    QCOMPARE(element->namespaceURI().string(), namespaceURI);
    // Even the xhtml row must leave the flag clear. It marks elements made through
    // createHTMLElement, as htmlFactory checks, and not everything in the xhtml namespace.
    QVERIFY(!element->flag(NodeImpl::HTMLNamesFlag));
}

// The same call treats names in two ways. A plain document keeps "Pre:MixedCase" as written,
// whereas an HTML document folds "DIV" and so finds the class registered for div.
void TestDocument::createElementCaseRules()
{
    Held<> xmlDocument(new DocumentImpl);
    ElementImpl* kept = xmlDocument->createElement(DOMString("Pre:MixedCase"));
    NodeRef keepKept(kept);
    QCOMPARE(kept->qualifiedTagName().string(), QStringLiteral("Pre:MixedCase"));
    QVERIFY(!kept->flag(NodeImpl::HTMLNamesFlag));
    int code = 0;
    // A name may not start with a digit: the call returns null and reports 5.
    QVERIFY(!xmlDocument->createElement(DOMString("1x"), &code));
    QCOMPARE(code, 5);

    Held<HTMLDocumentImpl> htmlDocument(new HTMLDocumentImpl);
    htmlDocument->setHTMLRequested(true);
    htmlDocument->chooseParseMode();
    ElementImpl* folded = htmlDocument->createElement(DOMString("DIV"));
    NodeRef keepFolded(folded);
    QCOMPARE(classOf(folded), QStringLiteral("div"));
    // The name is given back in upper case, although the class found above shows that the lookup
    // used the lower-case form; htmlFactory gets the generic class for a "P" that is not folded.
    QCOMPARE(folded->tagName().string(), QStringLiteral("DIV"));
    AttrImpl* attr = htmlDocument->createAttribute(DOMString("TITLE"));
    NodeRef keepAttr(attr);
    // Attribute names are folded as well, but unlike tagName the answer stays in lower case.
    QCOMPARE(attr->nodeName().string(), QStringLiteral("title"));
    // A new attribute starts with a value that is not null, although nobody has set one.
    QVERIFY(!attr->value().isNull());
    AttrImpl* nsAttr = htmlDocument->createAttributeNS(DOMString(), DOMString("Lang"));
    NodeRef keepNs(nsAttr);
    // No namespace was given, yet the attribute carries the flag for HTML names, because an HTML
    // document made it.
    QVERIFY(nsAttr->flag(NodeImpl::HTMLNamesFlag));
    QVERIFY(!htmlDocument->createAttribute(DOMString("a b"), &code));
    QCOMPARE(code, 5);
}

// An HTML document refuses CDATA sections and entity references with 9 and returns null, while an
// XML document makes both. The code is set back to 0 between the calls, so each refusal has to
// write it anew.
void TestDocument::plainNodeFactories()
{
    Held<> htmlDocument(new HTMLDocumentImpl);
    Held<> xmlDocument(new XMLDocumentImpl);
    int code = 0;
    QVERIFY(!htmlDocument->createCDATASection(DOMString("x"), &code));
    QCOMPARE(code, 9);
    code = 0;
    QVERIFY(!htmlDocument->createEntityReference(DOMString("amp"), &code));
    QCOMPARE(code, 9);
    code = 0;
    NodeRef section(xmlDocument->createCDATASection(DOMString("x"), &code));
    NodeRef reference(xmlDocument->createEntityReference(DOMString("amp"), &code));
    QCOMPARE(code, 0);
    QCOMPARE(section->nodeType(), quint16(NodeImpl::CDATA_SECTION_NODE));
    QCOMPARE(reference->nodeName().string(), QStringLiteral("amp"));
    NodeRef pi(xmlDocument->createProcessingInstruction(DOMString("target"), DOMString("data")));
    QCOMPARE(pi->nodeType(), quint16(NodeImpl::PROCESSING_INSTRUCTION_NODE));
    NodeRef editing(xmlDocument->createEditingTextNode(DOMString("e")));
    // An editing text node answers yes even when it is given a null argument.
    QVERIFY(editing->rendererIsNeeded(nullptr));
    NodeRef comment(xmlDocument->createComment(DOMString("c")));
    QCOMPARE(comment->nodeValue().string(), QStringLiteral("c"));
}

void TestDocument::importByNodeType_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("intoHtml");
    QTest::addColumn<int>("code");
    // The copy written as its node name, followed by "=" and the node value if there is one. An
    // empty cell means that the import must return null.
    QTest::addColumn<QString>("result");
    QTest::newRow("null") << "null" << false << 8 << "";
    QTest::newRow("element") << "element" << false << 0 << "e";
    QTest::newRow("text") << "text" << false << 0 << "#text=t";
    QTest::newRow("cdata") << "cdata" << false << 0 << "#cdata-section=c";
    // The receiving document decides, not the source: a CDATA section goes into an XML document,
    // but an HTML document refuses it with 9, just as its own factory does.
    QTest::newRow("cdata into html") << "cdata" << true << 9 << "";
    QTest::newRow("entity reference") << "reference" << false << 0 << "amp";
    QTest::newRow("entity reference into html") << "reference" << true << 9 << "";
    QTest::newRow("processing instruction") << "pi" << false << 0 << "target=data";
    QTest::newRow("comment") << "comment" << false << 0 << "#comment=c";
    QTest::newRow("fragment") << "fragment" << false << 0 << "#document-fragment";
    // Attributes, documents and document types are refused with 9 even by an XML document, which
    // takes the other kinds listed above.
    QTest::newRow("attribute") << "attribute" << false << 9 << "";
    QTest::newRow("document") << "document" << false << 9 << "";
    QTest::newRow("document type") << "doctype" << false << 9 << "";
}

// Builds one node in the source document, imports it without its children and describes the copy.
// Source and copy are owned separately, since neither of them is put into a tree.
void TestDocument::importByNodeType()
{
    QFETCH(QString, source);
    QFETCH(bool, intoHtml);
    QFETCH(int, code);
    QFETCH(QString, result);
    Held<> from(new XMLDocumentImpl);
    // The cast fixes the type of the whole expression as DocumentImpl; the other branch then
    // converts to it by itself.
    Held<> into(intoHtml ? static_cast<DocumentImpl*>(new HTMLDocumentImpl) : new XMLDocumentImpl);
    int dummy = 0;
    // Stays null in the "null" row, which matches none of the names below.
    NodeImpl* node = nullptr;
    if (source == "element")
        node = from->createElement(DOMString("e"));
    else if (source == "text")
        node = new TextImpl(from.get(), DOMString("t"));
    else if (source == "cdata")
        node = from->createCDATASection(DOMString("c"), &dummy);
    else if (source == "reference")
        node = from->createEntityReference(DOMString("amp"), &dummy);
    else if (source == "pi")
        node = from->createProcessingInstruction(DOMString("target"), DOMString("data"));
    else if (source == "comment")
        node = from->createComment(DOMString("c"));
    else if (source == "fragment")
        node = from->createDocumentFragment();
    else if (source == "attribute")
        node = from->createAttribute(DOMString("a"));
    else if (source == "document")
        node = from.get();
    else if (source == "doctype")
        node = from->implementation()->createDocumentType(DOMString("html"), DOMString(), DOMString(), dummy);
    // In the "document" row the node is the source document itself, which already has its Held.
    // The other sources have no owner yet and are released by this reference.
    NodeRef keepSource(node == from.get() ? nullptr : node);
    int actual = 0;
    NodeImpl* copy = into->importNode(node, false, &actual);
    NodeRef keepCopy(copy);
    QCOMPARE(actual, code);
    QCOMPARE(bool(copy), !result.isEmpty());
    if (copy) {
        // A copy belongs to the document that imported it, which is the point of an import
        // compared with a clone.
        QCOMPARE(copy->document(), into.get());
        const QString value = copy->nodeValue().string();
        // A comment gives "#comment=c". An element has no value, so only its name is left and the
        // equals sign is dropped too.
        QCOMPARE(copy->nodeName().string() + (value.isEmpty() ? QString() : QLatin1Char('=') + value), result);
    }
}

// The attributes are taken over in their order, so "first" arrives, "p:second" fails with 14 and
// "third" is not tried any more. The half-filled element is returned all the same: a caller has to
// look at the code, as the pointer alone does not show the failure.
void TestDocument::importStopsAtFailingAttribute()
{
    Held<> from(new DocumentImpl);
    Held<> into(new DocumentImpl);
    ElementImpl* element = from->createElement(DOMString("e"));
    NodeRef keep(element);
    int code = 0;
    element->setAttribute(DOMString("first"), DOMString("1"), code);
    // A prefix without namespace cannot be set by namespace: the import stops there.
    element->setAttribute(DOMString("p:second"), DOMString("2"), code);
    element->setAttribute(DOMString("third"), DOMString("3"), code);
    // The plain setAttribute takes a prefixed name without asking for a namespace, so the source
    // holds three attributes and no error before the import begins.
    QCOMPARE(code, 0);
    NodeImpl* copy = into->importNode(element, false, &code);
    NodeRef keepCopy(copy);
    QCOMPARE(code, 14);
    ElementImpl* imported = static_cast<ElementImpl*>(copy);
    QCOMPARE(imported->attributes()->length(), 1u);
    QCOMPARE(imported->getAttribute(DOMString("first")).string(), QStringLiteral("1"));
}

// Imports an element with a child element, a text below that child and a comment, and checks the
// copy for shape, for its owner document and for sound links.
void TestDocument::importDeep()
{
    Held<> from(new DocumentImpl);
    Held<> into(new DocumentImpl);
    ElementImpl* tree = from->createElement(DOMString("a"));
    NodeRef keepTree(tree);
    int code = 0;
    ElementImpl* b = from->createElement(DOMString("b"));
    tree->appendChild(b, code);
    b->appendChild(new TextImpl(from.get(), DOMString("x")), code);
    tree->appendChild(from->createComment(DOMString("c")), code);
    b->setAttribute(DOMString("title"), DOMString("t"), code);
    NodeImpl* copy = into->importNode(tree, true, &code);
    NodeRef keep(copy);
    QCOMPARE(code, 0);
    QCOMPARE(describeTree(copy), describeTree(tree));
    // The description holds node names, so it would not show a child that still belonged to the
    // source document. This walk asks each node of the copy.
    for (NodeImpl* n = copy; n; n = n->traverseNextNode(copy))
        QCOMPARE(n->document(), into.get());
    // The helper answers with text, and an empty answer means that it found nothing to report.
    QCOMPARE(checkTreeIntegrity(copy), QString());
}

void TestDocument::lastReferenceFreesTheTree()
{
    // The sanitizer reports anything that stays behind.
    DocumentImpl* document = new DocumentImpl;
    // The only reference that the test itself takes; the nodes below are held by the tree alone.
    document->ref();
    NodeImpl* root = document->createElement(DOMString("root"));
    int code = 0;
    document->appendChild(root, code);
    // Puts several levels under the root: a holds b and c, and c holds one more node. Freeing has
    // to reach down to the last level.
    root->appendChild(buildTree(document, QStringLiteral("a(b,c(#t))")), code);
    static_cast<ElementImpl*>(root)->setAttribute(DOMString("id"), DOMString("r"), code);
    // The answer is dropped, so nothing in the test holds the attribute node and it has to go
    // together with the tree.
    static_cast<ElementImpl*>(root)->getAttributeNode(DOMString("id"));
    // The pointers document and root must not be used after this line.
    document->deref();
}

// The reverse of the test before it: one node of the tree is still held from outside when the
// document loses its last outside reference. The tree is taken apart, but the document object has
// to stay as long as the node points to it.
void TestDocument::outsideNodeKeepsEmptiedDocument()
{
    DocumentImpl* document = new DocumentImpl;
    document->ref();
    ElementImpl* root = document->createElement(DOMString("root"));
    int code = 0;
    document->appendChild(root, code);
    ElementImpl* held = document->createElement(DOMString("held"));
    root->appendChild(held, code);
    // Without this reference the node would go away with its tree, and the pointer used below
    // would be dead.
    held->ref();
    document->deref();
    // The document survives, emptied, while the node refers to it.
    QCOMPARE(held->document(), document);
    QVERIFY(!document->firstChild());
    // The root was released with the tree, so the node must have been cut loose from it and may
    // not keep a pointer to its old parent.
    QVERIFY(!held->parentNode());
    // The node must still accept changes when both its parent and the content of its document are
    // gone.
    held->setAttribute(DOMString("still"), DOMString("usable"), code);
    QCOMPARE(code, 0);
    // Ends the last reference to the node. As the node was what kept the document, neither pointer
    // may be used afterwards.
    held->deref();
}

void TestDocument::validateNameAndNamespace_data()
{
    QTest::addColumn<QString>("name");
    // The text "<null>" stands for a null string, which a table cell could not tell from an empty
    // one. The difference counts: "p:a" fails with 14 for a null namespace and passes for an empty
    // one.
    QTest::addColumn<QString>("namespaceURI");
    QTest::addColumn<bool>("nullAllowed");
    QTest::addColumn<bool>("emptyAllowed");
    QTest::addColumn<int>("code"); // 0: passes
    // The position of the colon, counted from 0: "p:a" gives 1, "xml:a" gives 3 and "xmlns:a"
    // gives 5. A valid name without a prefix gives -1. Failing rows expect 0, the value the
    // variable starts with.
    QTest::addColumn<int>("colon");
    QTest::newRow("plain") << "a"
                           << "<null>" << false << false << 0 << -1;
    QTest::newRow("prefixed") << "p:a"
                              << "urn:x" << false << false << 0 << 1;
    QTest::newRow("prefix, null uri") << "p:a"
                                      << "<null>" << false << false << 14 << 0;
    QTest::newRow("prefix, empty uri") << "p:a"
                                       << "" << false << false << 0 << 1;
    QTest::newRow("null name") << "<null>"
                               << "<null>" << false << false << 14 << 0;
    QTest::newRow("null name allowed") << "<null>"
                                       << "<null>" << true << false << 0 << -1;
    // Permission for a null name is not enough by itself: together with a namespace the null name
    // is still refused.
    QTest::newRow("null name with uri") << "<null>"
                                        << "urn:x" << true << false << 14 << 0;
    // An empty name is reported with 5, whereas a null name is reported with 14.
    QTest::newRow("empty name") << ""
                                << "" << false << false << 5 << 0;
    QTest::newRow("empty name allowed") << ""
                                        << "" << false << true << 0 << -1;
    QTest::newRow("invalid") << "a b"
                             << "" << false << false << 5 << 0;
    // A colon needs text on both sides. At the start or at the end it gives 14, not the 5 of a
    // name with a wrong character.
    QTest::newRow("colon first") << ":a"
                                 << "urn:x" << false << false << 14 << 0;
    QTest::newRow("colon last") << "a:"
                                << "urn:x" << false << false << 14 << 0;
    // The prefix xml is tied to its own namespace, so the same name with "urn:x" in the next row
    // fails.
    QTest::newRow("xml right") << "xml:a" << xml << false << false << 0 << 3;
    QTest::newRow("xml wrong") << "xml:a"
                               << "urn:x" << false << false << 14 << 0;
    QTest::newRow("xmlns prefix right") << "xmlns:a" << xmlns << false << false << 0 << 5;
    QTest::newRow("xmlns prefix wrong") << "xmlns:a"
                                        << "urn:x" << false << false << 14 << 0;
    QTest::newRow("xmlns whole right") << "xmlns" << xmlns << false << false << 0 << -1;
    QTest::newRow("xmlns whole wrong") << "xmlns"
                                       << "urn:x" << false << false << 0 << -1;
    // The tie works in both directions: a name that has nothing to do with xmlns may not be put
    // into the xmlns namespace.
    QTest::newRow("xmlns uri, other name") << "b" << xmlns << false << false << 14 << 0;
}

void TestDocument::validateNameAndNamespace()
{
    QFETCH(QString, name);
    QFETCH(QString, namespaceURI);
    QFETCH(bool, nullAllowed);
    QFETCH(bool, emptyAllowed);
    QFETCH(int, code);
    QFETCH(int, colon);
    const DOMString qname = name == "<null>" ? DOMString() : DOMString(name);
    const DOMString uri = namespaceURI == "<null>" ? DOMString() : DOMString(namespaceURI);
    int result = 0;
    int position = 0;
    // The answer and the code must agree: true goes with 0, and false with one of the error codes.
    QCOMPARE(DOM::validateNameAndNamespace(qname, uri, &position, nullAllowed, emptyAllowed, &result), code == 0);
    QCOMPARE(result, code);
    QCOMPARE(position, colon);
    // Without a code argument the answer is the same.
    QCOMPARE(DOM::validateNameAndNamespace(qname, uri, nullptr, nullAllowed, emptyAllowed, nullptr), code == 0);
}

void TestDocument::createDocument_data()
{
    QTest::addColumn<QString>("namespaceURI");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("withDoctype");
    QTest::addColumn<int>("code");
    // The names of the children in document order, joined by commas.
    QTest::addColumn<QString>("children");
    QTest::newRow("empty, no doctype") << ""
                                       << "" << false << 0 << "";
    // The comma has nothing after it because the second child has an empty name: the document type
    // "html" comes first, then a child without a name.
    QTest::newRow("empty, doctype") << ""
                                    << "" << true << 0 << "html,";
    QTest::newRow("xml element") << "urn:x"
                                 << "p:root" << false << 0 << "p:root";
    QTest::newRow("xhtml") << xhtml << "html" << false << 0 << "html";
    QTest::newRow("xml prefix, wrong uri") << "urn:x"
                                           << "xml:root" << false << 14 << "";
    QTest::newRow("prefix, null uri") << "<null>"
                                      << "p:root" << false << 14 << "";
    QTest::newRow("xmlns whole name, xmlns uri") << xmlns << "xmlns" << false << 0 << "xmlns";
}

// Makes a document through the implementation object of another one. A refused call must return
// null together with its code; a successful one is checked for its children and for its kind.
void TestDocument::createDocument()
{
    QFETCH(QString, namespaceURI);
    QFETCH(QString, name);
    QFETCH(bool, withDoctype);
    QFETCH(int, code);
    QFETCH(QString, children);
    Held<> creator(new DocumentImpl);
    int result = 0;
    // Has no reference of its own, because the single row with a document type succeeds and the
    // new document takes it in as a child. A failing row with a document type would need a NodeRef
    // here.
    DocumentTypeImpl* doctype = withDoctype
        ? creator->implementation()->createDocumentType(DOMString("html"), DOMString(), DOMString(), result)
        : nullptr;
    const DOMString uri = namespaceURI == "<null>" ? DOMString() : DOMString(namespaceURI);
    DocumentImpl* made = creator->implementation()->createDocument(uri, DOMString(name), doctype, nullptr, result);
    QCOMPARE(result, code);
    QCOMPARE(bool(made), code == 0);
    if (!made)
        return;
    Held<> document(made);
    QStringList names;
    for (NodeImpl* child = document->firstChild(); child; child = child->nextSibling())
        names << child->nodeName().string();
    QCOMPARE(names.join(QLatin1Char(',')), children);
    // The namespace decides on the kind of document: only the xhtml row gives an HTML document.
    QCOMPARE(document->isHTMLDocument(), namespaceURI == QLatin1String(xhtml));
    if (namespaceURI == QLatin1String(xhtml)) {
        // The html element has a class of its own among the HTML element classes.
        QVERIFY(document->documentElement()->isHTMLElement());
        // Compares the full id, not just the local half as htmlFactory does, so the xhtml
        // namespace part must add nothing to the bare tag number.
        QCOMPARE(document->documentElement()->id(), quint32(ID_HTML));
    }
}

// A document type can serve one document. The first call binds it to the document it makes; the
// second call gets null and 4.
void TestDocument::createDocumentWithUsedDoctype()
{
    Held<> creator(new DocumentImpl);
    int code = 0;
    DocumentTypeImpl* doctype
        = creator->implementation()->createDocumentType(DOMString("html"), DOMString(), DOMString(), code);
    DocumentImpl* first
        = creator->implementation()->createDocument(DOMString("urn:x"), DOMString("root"), doctype, nullptr, code);
    Held<> keep(first);
    QCOMPARE(code, 0);
    QCOMPARE(first->doctype(), doctype);
    QVERIFY(!creator->implementation()->createDocument(DOMString("urn:x"), DOMString("root"), doctype, nullptr, code));
    QCOMPARE(code, 4);
    // The refused call must not have moved the document type away from its first owner.
    QCOMPARE(doctype->document(), first);
}

// Feature names are matched without regard to case, as "HTML" and "html" show, but the version has
// to fit the feature: core is known as 2.0 and not as 1.0.
void TestDocument::hasFeature_data()
{
    QTest::addColumn<QString>("feature");
    QTest::addColumn<QString>("version");
    QTest::addColumn<bool>("answer");
    QTest::newRow("HTML, empty") << "HTML"
                                 << "" << true;
    // A null version is accepted for html just like the empty one in the row above.
    QTest::newRow("html, null") << "html"
                                << "<null>" << true;
    QTest::newRow("xml 1.0") << "xml"
                             << "1.0" << true;
    QTest::newRow("Core 2.0") << "Core"
                              << "2.0" << true;
    QTest::newRow("core 1.0") << "core"
                              << "1.0" << false;
    QTest::newRow("MutationEvents 3.0") << "MutationEvents"
                                        << "3.0" << true;
    QTest::newRow("events 1.0") << "events"
                                << "1.0" << false;
    QTest::newRow("selectors-api 1.0") << "selectors-api"
                                       << "1.0" << true;
    // This feature wants its version named: the empty one is refused here, although HTML accepts
    // it.
    QTest::newRow("selectors-api empty") << "selectors-api"
                                         << "" << false;
    QTest::newRow("css 3.0") << "css"
                             << "3.0" << false;
    QTest::newRow("unknown") << "svg"
                             << "" << false;
}

void TestDocument::hasFeature()
{
    QFETCH(QString, feature);
    QFETCH(QString, version);
    QFETCH(bool, answer);
    Held<> document(new DocumentImpl);
    QCOMPARE(document->implementation()->hasFeature(
                 DOMString(feature), version == "<null>" ? DOMString() : DOMString(version)),
        answer);
}

// A null name and a colon at either end give 14, a wrong character gives 5. These are the codes
// that validateNameAndNamespace gives for the same names.
void TestDocument::createDocumentType_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("code");
    QTest::newRow("plain") << "html" << 0;
    QTest::newRow("null") << "<null>" << 14;
    QTest::newRow("space") << "a b" << 5;
    QTest::newRow("colon first") << ":a" << 14;
    QTest::newRow("colon last") << "a:" << 14;
}

void TestDocument::createDocumentType()
{
    QFETCH(QString, name);
    QFETCH(int, code);
    Held<> document(new DocumentImpl);
    int result = 0;
    DocumentTypeImpl* doctype = document->implementation()->createDocumentType(
        name == "<null>" ? DOMString() : DOMString(name), DOMString("pub"), DOMString("sys"), result);
    // The document type is not put into any document, so this reference frees it; in the failing
    // rows it holds null.
    NodeRef keep(doctype);
    QCOMPARE(result, code);
    QCOMPARE(bool(doctype), code == 0);
}

// The title is written to the tokenizer as part of the markup. Its angle brackets and ampersand
// must be escaped first, or the "<b>" in it would become an element inside the head.
void TestDocument::createHTMLDocumentEscapesTitle()
{
    Held<> creator(new DocumentImpl);
    Held<> document(creator->implementation()->createHTMLDocument(DOMString("A <b>&</b> title")));
    QVERIFY(document->isHTMLDocument());
    QVERIFY(document->tokenizer()); // still open
    // The whole start of the page goes out in one write, and it stops after the opening body tag,
    // so further writes add to the body.
    QCOMPARE(TestTokenizer::current->log,
        QStringList({QStringLiteral("begin"),
            QStringLiteral("write:<HTML><HEAD><TITLE>A &lt;b&gt;&amp;&lt;/b&gt; title</TITLE></HEAD><BODY>")}));
    // Text only: no element was made from the title.
    NodeImpl* title = findNode(document.get(), QStringLiteral("TITLE"));
    QVERIFY(title);
    // One child is the proof that the escaped pieces came back as a single text.
    QCOMPARE(title->childNodeCount(), 1ul);
    QVERIFY(title->firstChild()->isTextNode());
    QVERIFY(!findNode(document.get(), QStringLiteral("b")));
}

// Comments and processing instructions may repeat among the children of a document, but there is
// room for one element, and text is not allowed. Refusals give 3.
void TestDocument::documentChildRules()
{
    Held<> document(new DocumentImpl);
    int code = 0;
    document->appendChild(document->createComment(DOMString("c")), code);
    document->appendChild(document->createComment(DOMString("c2")), code);
    document->appendChild(document->createProcessingInstruction(DOMString("t"), DOMString("d")), code);
    QCOMPARE(code, 0);
    ElementImpl* root = document->createElement(DOMString("root"));
    document->appendChild(root, code);
    QCOMPARE(document->documentElement(), static_cast<NodeImpl*>(root));
    ElementImpl* second = document->createElement(DOMString("second"));
    // This element and the text below are refused, so they get no parent and need an owner in the
    // test.
    NodeRef keep(second);
    document->appendChild(second, code);
    QCOMPARE(code, 3);
    TextImpl* text = new TextImpl(document.get(), DOMString("t"));
    NodeRef keepText(text);
    document->appendChild(text, code);
    QCOMPARE(code, 3);
    document->removeChild(root, code);
    // The document must not go on answering with the root it has lost. Nothing holds that root any
    // more, so the test does not touch it again either.
    QVERIFY(!document->documentElement());
}

// A second root or document type cannot simply be appended, yet replaceChild has to accept one in
// exchange for the present one. The child rule must therefore leave the outgoing node out of its
// count.
void TestDocument::replaceDocumentElementAndDoctype()
{
    Held<> document(new DocumentImpl);
    int code = 0;
    DocumentTypeImpl* first
        = document->implementation()->createDocumentType(DOMString("a"), DOMString(), DOMString(), code);
    // The document type comes from the implementation object and not from a document factory, so
    // the test names its document before inserting it.
    first->setDocument(document.get());
    document->appendChild(first, code);
    ElementImpl* root = document->createElement(DOMString("root"));
    document->appendChild(root, code);
    QCOMPARE(document->doctype(), first);

    ElementImpl* other = document->createElement(DOMString("other"));
    document->replaceChild(other, root, code);
    QCOMPARE(code, 0);
    // The accessor has to follow the exchange. An answer remembered from before would point to the
    // replaced root, which nobody holds now.
    QCOMPARE(document->documentElement(), static_cast<NodeImpl*>(other));
    DocumentTypeImpl* second
        = document->implementation()->createDocumentType(DOMString("b"), DOMString(), DOMString(), code);
    second->setDocument(document.get());
    document->replaceChild(second, first, code);
    QCOMPARE(code, 0);
    QCOMPARE(document->doctype(), second);
    QCOMPARE(checkTreeIntegrity(document.get()), QString());
}

void TestDocument::cachesBodyAndUrls()
{
    Held<> document(new DocumentImpl);
    int code = 0;
    NodeImpl* html = document->createHTMLElement(DOMString("html"), false);
    document->appendChild(html, code);
    ElementImpl* body1 = document->createHTMLElement(DOMString("body"), false);
    ElementImpl* body2 = document->createHTMLElement(DOMString("body"), false);
    html->appendChild(body1, code);
    html->appendChild(body2, code);
    // With two body elements the later one is the answer, and the frameset appended afterwards
    // takes over in turn. An answer kept from an earlier call has to be given up whenever html
    // gets another child.
    QCOMPARE(document->body(), body2);
    ElementImpl* frameset = document->createHTMLElement(DOMString("frameset"), false);
    html->appendChild(frameset, code);
    QCOMPARE(document->body(), frameset);

    // The old fragment is there to be replaced: "#new%20name" keeps the path and the query, drops
    // "#old" and comes back with the blank decoded.
    document->setURL(QUrl(QStringLiteral("http://a.com/dir/page?q=1#old")));
    QCOMPARE(
        document->completeURL(QStringLiteral("#new%20name")), QStringLiteral("http://a.com/dir/page?q=1#new name"));
    QCOMPARE(document->completeURL(QStringLiteral("#")), QStringLiteral("http://a.com/dir/page?q=1#"));
    // A relative name replaces the last part of the path and drops the query: /dir/page?q=1 turns
    // into /dir/other.
    QCOMPARE(document->completeURL(QStringLiteral("other")), QStringLiteral("http://a.com/dir/other"));
    // Once a base URL is set, relative references are resolved against it and no longer against
    // the URL of the document.
    document->setBaseURL(QUrl(QStringLiteral("http://b.com/base/")));
    QCOMPARE(document->completeURL(QStringLiteral("other")), QStringLiteral("http://b.com/base/other"));

    // A clone is a plain document without view; deep copies take the children.
    NodeImpl* shallow = document->cloneNode(false);
    QVERIFY(!shallow->firstChild());
    QVERIFY(!static_cast<DocumentImpl*>(shallow)->isHTMLDocument());
    // Nothing else holds the clone, and one deref without an earlier ref is enough to release it.
    shallow->deref();
    NodeImpl* deep = document->cloneNode(true);
    QCOMPARE(describeTree(deep), describeTree(document.get()));
    QCOMPARE(static_cast<DocumentImpl*>(deep)->parseMode(), 3);
    deep->deref();
}

void TestDocument::doctypeMarkup_data()
{
    QTest::addColumn<QString>("publicId");
    QTest::addColumn<QString>("systemId");
    QTest::addColumn<QString>("subset");
    QTest::addColumn<QString>("markup");
    // A public id brings in the system id as well, so an empty one is written as a pair of quotes.
    // Without a public id an empty system id leaves no trace, as the "neither" row shows.
    QTest::newRow("public, empty system") << "-//P"
                                          << ""
                                          << ""
                                          << "<!DOCTYPE html PUBLIC \"-//P\" \"\">";
    QTest::newRow("both") << "-//P"
                          << "s.dtd"
                          << ""
                          << "<!DOCTYPE html PUBLIC \"-//P\" \"s.dtd\">";
    QTest::newRow("system only") << ""
                                 << "s.dtd"
                                 << ""
                                 << "<!DOCTYPE html SYSTEM \"s.dtd\">";
    QTest::newRow("neither") << ""
                             << ""
                             << ""
                             << "<!DOCTYPE html>";
    // The internal subset is put between square brackets without change.
    QTest::newRow("subset") << ""
                            << ""
                            << "<!ENTITY a 'b'>"
                            << "<!DOCTYPE html [<!ENTITY a 'b'>]>";
}

void TestDocument::doctypeMarkup()
{
    QFETCH(QString, publicId);
    QFETCH(QString, systemId);
    QFETCH(QString, subset);
    QFETCH(QString, markup);
    Held<> document(new DocumentImpl);
    int code = 0;
    DocumentTypeImpl* doctype = document->implementation()->createDocumentType(
        DOMString("html"), DOMString(publicId), DOMString(systemId), code);
    NodeRef keep(doctype);
    // The factory takes only the name and the two ids, so the subset is added afterwards.
    doctype->setInternalSubset(DOMString(subset));
    QCOMPARE(doctype->toMarkup().string(), markup);
    NodeImpl* clone = doctype->cloneNode(false);
    // A clone keeps neither the internal subset nor a document; it stands alone until it is given
    // one.
    QVERIFY(static_cast<DocumentTypeImpl*>(clone)->internalSubset().isEmpty());
    QVERIFY(!clone->document());
    clone->deref();
    // The entity map exists even when it holds nothing, so callers can ask for its length without
    // a null test.
    QCOMPARE(doctype->entities()->length(), 0u);
    QVERIFY(doctype->notations()->isReadOnly());
}

// A fragment takes ordinary content such as text, but neither attributes nor documents. A refused
// child must leave the fragment as it was.
void TestDocument::fragments()
{
    Held<> document(new DocumentImpl);
    DocumentFragmentImpl* fragment = document->createDocumentFragment();
    NodeRef keep(fragment);
    int code = 0;
    fragment->appendChild(new TextImpl(document.get(), DOMString("t")), code);
    QCOMPARE(code, 0);
    AttrImpl* attr = document->createAttribute(DOMString("a"));
    // The attribute is refused below and gets no owner there.
    NodeRef keepAttr(attr);
    fragment->appendChild(attr, code);
    QCOMPARE(code, 3);
    Held<> other(new DocumentImpl);
    // Cleared because the next check asks for any code other than 0, which the 3 from the
    // attribute would already satisfy.
    code = 0;
    fragment->appendChild(other.get(), code);
    QVERIFY(code);
    // Only the text has stayed: neither of the two refused nodes was linked in.
    QCOMPARE(fragment->childNodeCount(), 1ul);
    NodeImpl* clone = fragment->cloneNode(true);
    QCOMPARE(clone->childNodeCount(), 1ul);
    clone->deref();
}

// Follows a document through a rewrite by script. The first write opens it, which removes the old
// child and the window listeners and resets the part. Later writes go to the same tokenizer, and
// close deletes it once parsing has finished.
void TestDocument::writeOpenClose()
{
    ViewedDocument page;
    DocumentImpl* document = page.document;
    int code = 0;
    document->appendChild(document->createElement(DOMString("old")), code);
    // The listener gets no log, since it is not meant to be called; the test only asks whether the
    // document still has it.
    RecordingListener* listener = new RecordingListener(nullptr, QString());
    document->addWindowListener(LOAD_EVENT, listener, false);
    QSignalSpy finished(document, &DocumentImpl::finishedParsing);

    document->write(QStringLiteral("<root>text<child></child></root>"));
    QVERIFY(document->openedByWrite());
    QVERIFY(!document->hasWindowListener(LOAD_EVENT));
    QCOMPARE(page.part.calls, QStringList({QStringLiteral("reset")}));
    QCOMPARE(describeTree(document), QStringLiteral("#document(root(#text,child))"));
    document->writeLine(DOMString("more"));
    // The first entry is skipped, as it belongs to the start of the tokenizer. writeLine appears
    // as two writes, the text and then the line end.
    QCOMPARE(TestTokenizer::current->log.mid(1),
        QStringList({QStringLiteral("write:<root>text<child></child></root>"), QStringLiteral("write:more"),
            QStringLiteral("write:\n")}));

    // The test ends the parsing by hand, and the signal must come exactly once.
    document->finishParsing();
    QCOMPARE(finished.count(), 1);
    QStringList deletions;
    TestTokenizer::deletions = &deletions;
    document->close();
    // Must come before the comparisons below: a failing one leaves the function at once, and the
    // static pointer would then aim at a list that no longer exists.
    TestTokenizer::deletions = nullptr;
    QCOMPARE(deletions, QStringList({QStringLiteral("tokenizer deleted")}));
    QVERIFY(!document->tokenizer());
    QCOMPARE(page.part.calls.last(), QStringLiteral("load check"));
    QCOMPARE(checkTreeIntegrity(document), QString());
}

// While the document is being parsed, a call of open must not throw away what is there or make a
// tokenizer, even when it is asked to clear the document.
void TestDocument::openWhileParsingChangesNothing()
{
    ViewedDocument page;
    int code = 0;
    page.document->appendChild(page.document->createElement(DOMString("kept")), code);
    page.document->setParsing(true);
    page.document->open(true);
    QVERIFY(!page.document->tokenizer());
    QCOMPARE(describeTree(page.document), QStringLiteral("#document(kept)"));
    // A write has nowhere to go: the text is dropped.
    page.document->write(QStringLiteral("<lost>"));
    QCOMPARE(describeTree(page.document), QStringLiteral("#document(kept)"));
    // Ends the parsing state before the document is released.
    page.document->setParsing(false);
}

// A tokenizer that still waits for scripts must survive close, or the rest of the page would be
// lost. The load check is asked for nevertheless, and a later close, with no scripts pending,
// removes the tokenizer.
void TestDocument::closeKeepsWaitingTokenizer()
{
    ViewedDocument page;
    page.document->open(false);
    TestTokenizer* tokenizer = TestTokenizer::current;
    tokenizer->pendingScripts = true;
    page.document->close();
    QCOMPARE(page.document->tokenizer(), static_cast<orvel::Tokenizer*>(tokenizer));
    // The list also shows that open(false) asks for no reset, in contrast to the opening by write
    // in writeOpenClose.
    QCOMPARE(page.part.calls, QStringList({QStringLiteral("load check")}));
    // Has to be set before the next call, as close deletes the tokenizer and this pointer with it
    // becomes invalid.
    tokenizer->pendingScripts = false;
    page.document->close();
    QVERIFY(!page.document->tokenizer());
}

// The load event belongs to one round of open and close: closing without an open gives none, and
// closing twice gives no second one.
void TestDocument::xmlDocumentLoadEvent()
{
    Held<XMLDocumentImpl> document(new XMLDocumentImpl);
    QStringList log;
    document->addWindowListener(LOAD_EVENT, new RecordingListener(&log, QStringLiteral("window")), false);
    document->close(); // never opened: no load
    QVERIFY(log.isEmpty());
    document->open(false);
    // The document is already open, so this write does not open it again and the window listener
    // stays in place. In writeOpenClose, where write does the opening, the listener is gone.
    document->write(QStringLiteral("<doc></doc>"));
    document->close();
    QCOMPARE(log.size(), 1);
    document->close();
    QCOMPARE(log.size(), 1);
}

// The history is locked when the delay is 0 or 1 or when the target is the page itself. So 5
// seconds to next.html stay unlocked, while 5 seconds to page?x=1 are locked.
void TestDocument::refresh_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("redirection");
    QTest::newRow("delay and relative url") << "5; url=next.html" << true << "5 http://example.com/next.html";
    // The keyword counts in upper case too, and the blank after the semicolon may be missing.
    QTest::newRow("delay and own url") << "5;URL=page?x=1" << true << "5 http://example.com/page?x=1 locked";
    // The quotes are taken as part of the target and not stripped, so they turn up in the resolved
    // URL.
    QTest::newRow("quotes kept") << "2; url='q.html'" << true << "2 http://example.com/'q.html'";
    // Without a target the page reloads itself, which is the case that locks the history even for
    // 3 seconds.
    QTest::newRow("bare delay") << "3" << true << "3 http://example.com/page?x=1 locked";
    // Without a number nothing is scheduled at all, not even with a delay of 0.
    QTest::newRow("letters only") << "soon" << true << "";
    // The fraction is cut off, so half a second becomes 0.
    QTest::newRow("fraction") << ".5; url=x" << true << "0 http://example.com/x locked";
    // A delay below zero is raised to 0. The comma separates the delay from the target just as the
    // semicolon does, and in the next row a blank is enough.
    QTest::newRow("negative delay") << "-7, url=x" << true << "0 http://example.com/x locked";
    QTest::newRow("short delay locks") << "1 url=y" << true << "1 http://example.com/y locked";
    // Semicolons and commas at the end do not belong to the target.
    QTest::newRow("trailing separators") << "4;url=z;;," << true << "4 http://example.com/z";
    QTest::newRow("disabled") << "5; url=next.html" << false << "";
    // The target goes to the component as the page gave it; the component vets it.
    QTest::newRow("local file target") << "0; url=file:///etc/passwd" << true << "0 file:///etc/passwd locked";
}

void TestDocument::refresh()
{
    QFETCH(QString, content);
    QFETCH(bool, enabled);
    QFETCH(QString, redirection);
    ViewedDocument page;
    page.part.refreshEnabled = enabled;
    page.document->processHttpEquiv(DOMString("Refresh"), DOMString(content));
    // An empty cell means that the list must be empty; a list with one empty string would be
    // something else.
    QCOMPARE(page.part.redirections, redirection.isEmpty() ? QStringList() : QStringList(redirection));
}

// Covers the three readings of the header: a number of seconds, a full date, and anything else,
// which expires at once.
void TestDocument::expires_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("expected"); // "now", "+<seconds>" or an ISO date
    QTest::newRow("zero") << "0"
                          << "now";
    QTest::newRow("not a number") << "soon"
                                  << "now";
    // Blanks around the number are ignored, and the seconds are added to the creation time, not to
    // the present.
    QTest::newRow("an hour") << " 3600 "
                             << "+3600";
    // The zone offset has to be taken into account: 08:12:31 at +0200 is 06:12:31 in UTC.
    QTest::newRow("rfc 2822") << "Tue, 15 Nov 1994 08:12:31 +0200"
                              << "1994-11-15T06:12:31Z";
}

void TestDocument::expires()
{
    QFETCH(QString, content);
    QFETCH(QString, expected);
    // Creation and present lie 36 hours apart, so the result shows which of them was used. For
    // "3600" it is one o'clock on the first of January, not one in the afternoon of the second.
    const QDateTime creation(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
    const QDateTime now(QDate(2020, 1, 2), QTime(12, 0), Qt::UTC);
    const QDateTime expiry = DocumentImpl::expiryFromHttpEquiv(content, creation, now);
    if (expected == "now")
        QCOMPARE(expiry, now);
    else if (expected.startsWith(QLatin1Char('+')))
        QCOMPARE(expiry, creation.addSecs(expected.mid(1).toLongLong()));
    else
        QCOMPARE(expiry.toUTC(), QDateTime::fromString(expected, Qt::ISODate));
}

// Header names are matched without regard to case, here written in capitals, in mixed case and in
// lower case.
void TestDocument::otherHeaders()
{
    ViewedDocument page;
    page.document->processHttpEquiv(DOMString("DEFAULT-STYLE"), DOMString("Large print"));
    QCOMPARE(page.document->preferredSheetSet().string(), QStringLiteral("Large print"));
    // Choosing another sheet set has to mark the list of style sheets for a new evaluation.
    QVERIFY(page.document->styleSheetListDirty());
    page.document->processHttpEquiv(DOMString("Content-Language"), DOMString("de"));
    QCOMPARE(page.document->contentLanguage().string(), QStringLiteral("de"));
    // Pragma on a file page, and unknown names, are ignored.
    page.part.pageUrl = QUrl(QStringLiteral("file:///tmp/a.html"));
    page.document->processHttpEquiv(DOMString("pragma"), DOMString(" No-Cache "));
    page.document->processHttpEquiv(DOMString("x-unknown"), DOMString("1"));
    QVERIFY(page.part.redirections.isEmpty());
}

void TestDocument::setCookieOnlyForHttp_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("line");
    // The cookie that scripts may read for the URL afterwards. An empty cell means that the store
    // must stay empty.
    QTest::addColumn<QString>("cookies");
    QTest::newRow("http") << "http://cookies.example/"
                          << "a=1"
                          << "a=1";
    QTest::newRow("https") << "https://cookies.example/"
                           << "b=2"
                           << "b=2";
    QTest::newRow("file") << "file:///tmp/cookies.example"
                          << "c=3"
                          << "";
    QTest::newRow("data") << "data:text/html,x"
                          << "d=4"
                          << "";
    // A line with HttpOnly is dropped as a whole; it is not stored with the attribute left out.
    QTest::newRow("httponly refused") << "http://cookies.example/"
                                      << "e=5; HttpOnly"
                                      << "";
    // An XHTML meta element may stand in a plain XML document, which has no cookie road.
    QTest::newRow("xml document") << "http://cookies.example/"
                                  << "f=6"
                                  << "";
}

// Sends one Set-Cookie header through a document of the row's URL and looks into the store itself,
// so a cookie filed under some other address would be noticed too.
void TestDocument::setCookieOnlyForHttp()
{
    QFETCH(QString, url);
    QFETCH(QString, line);
    QFETCH(QString, cookies);
    ZCookieServer* store = ZCookieServer::instance();
    // The store is one object shared by all rows. Clearing it here as well as at the end matters
    // because a failed comparison leaves the function before the last line.
    store->clear();
    // Picks the class of the document by the row's name, so the text here and in the table must
    // stay the same. The variable hides the namespace constant xml inside this function.
    const bool xml = QByteArray(QTest::currentDataTag()) == "xml document";
    Held<> document(xml ? new DocumentImpl : new HTMLDocumentImpl);
    document->setURL(QUrl(url));
    document->processHttpEquiv(DOMString("Set-Cookie"), DOMString(line));
    QCOMPARE(store->cookies().size(), cookies.isEmpty() ? 0 : 1);
    if (!cookies.isEmpty())
        QCOMPARE(store->findDOMCookies(url, 0), cookies);
    store->clear();
}

// An origin normally follows from the URL. A document made by another one has no URL set here, so
// it must take over the origin of its creator.
void TestDocument::originsOfMadeDocuments()
{
    Held<> page(new DocumentImpl);
    page->setURL(QUrl(QStringLiteral("http://a.com/index.html")));
    int code = 0;
    Held<> made(page->implementation()->createDocument(DOMString(""), DOMString(""), nullptr, nullptr, code));
    QVERIFY(made->origin()->isSameOrigin(*page->origin()));
    Held<> html(page->implementation()->createHTMLDocument(DOMString("t")));
    QVERIFY(html->origin()->isSameOrigin(*page->origin()));
    // Without a creator a document without scheme shares nothing, not even with its like.
    Held<> loose(new DocumentImpl);
    Held<> other(new DocumentImpl);
    QVERIFY(loose->origin()->isOpaque());
    QVERIFY(!loose->origin()->isSameOrigin(*other->origin()));
    // Two local files never share an origin; a file keeps access to itself.
    Held<> fileA(new DocumentImpl);
    Held<> fileB(new DocumentImpl);
    fileA->setURL(QUrl(QStringLiteral("file:///tmp/a.html")));
    fileB->setURL(QUrl(QStringLiteral("file:///tmp/b.html")));
    QVERIFY(!fileA->origin()->isSameOrigin(*fileB->origin()));
    QVERIFY(fileA->origin()->isSameOrigin(*fileA->origin()));
    Held<> fromFile(fileA->implementation()->createDocument(DOMString(""), DOMString(""), nullptr, nullptr, code));
    // The made document shares the origin of the file that created it, although a second file in
    // the same directory does not.
    QVERIFY(fromFile->origin()->isSameOrigin(*fileA->origin()));
}

// Goes through the ways in which a dependency is stored: as a flag on the node, as a record with a
// pointer, or as a mark from which the dependent is worked out later. Forgetting a dependent has
// to clear whichever of them applies.
void TestDocument::trackerKinds()
{
    Held<> document(new DocumentImpl);
    // In addDependency the node whose style depends comes first and the node it depends on second.
    RestyleTracker* tracker = document->restyleTracker();
    int code = 0;
    ElementImpl* div = document->createElement(DOMString("div"));
    document->appendChild(div, code);
    ElementImpl* p1 = document->createElement(DOMString("p"));
    ElementImpl* p2 = document->createElement(DOMString("p"));
    ElementImpl* p3 = document->createElement(DOMString("p"));
    div->appendChild(p1, code);
    div->appendChild(p2, code);
    div->appendChild(p3, code);

    // Hover or active on itself: only a flag, which forgetting the dependent clears.
    tracker->addDependency(p1, p1, RestyleTracker::Hover);
    QVERIFY(p1->flag(NodeImpl::SelfDependencyFlag));
    QVERIFY(!tracker->hasRecordsFor(p1));
    tracker->addDependency(p3, p3, RestyleTracker::Active);
    QVERIFY(p3->flag(NodeImpl::SelfActiveDependencyFlag));
    // Hover and active have flags of their own, so setting one must not make the other appear.
    QVERIFY(!p3->flag(NodeImpl::SelfDependencyFlag));
    QVERIFY(!tracker->hasRecordsFor(p3));
    tracker->removeDependent(p3);
    QVERIFY(!p3->flag(NodeImpl::SelfActiveDependencyFlag));

    // Paragraphs inside a hovered div: the div is the dependee.
    tracker->addDependency(p2, div, RestyleTracker::Hover);
    tracker->addDependency(p3, div, RestyleTracker::Hover);
    tracker->addDependency(p3, div, RestyleTracker::Hover); // stored once
    RestyleTracker::NodeList dependents;
    tracker->collectDependents(div, RestyleTracker::Hover, dependents);
    // Three calls, but two dependents, because the repeated pair for p3 is not stored again.
    QCOMPARE(dependents.size(), 2);
    // The parent case stores no pointer; the element itself neither.
    tracker->addDependency(div, p1, RestyleTracker::StructureFromStart);
    tracker->addDependency(p2, p2, RestyleTracker::StructureFromEnd);
    dependents.clear();
    tracker->collectDependents(p1, RestyleTracker::StructureFromStart, dependents);
    // No pointer to the div was stored: the answer comes from the parent of p1 at the time of the
    // question.
    QCOMPARE(dependents.size(), 1);
    QCOMPARE(dependents.at(0), static_cast<NodeImpl*>(div));

    // Removing works from the side of the dependent: the div is not named, and yet its record must
    // lose both paragraphs.
    tracker->removeDependent(p2);
    tracker->removeDependent(p3);
    dependents.clear();
    tracker->collectDependents(div, RestyleTracker::Hover, dependents);
    QCOMPARE(dependents.size(), 0);
    QVERIFY(!tracker->hasRecordsFor(p3));

    tracker->markAttributeUse(attributeId("title"), RestyleTracker::Ancestor);
    // Uses are kept apart by role: marking the attribute for ancestors does not mark it for the
    // subject of a selector.
    QVERIFY(tracker->isAttributeUsed(attributeId("title"), RestyleTracker::Ancestor));
    QVERIFY(!tracker->isAttributeUsed(attributeId("title"), RestyleTracker::Subject));
}

// Forgetting one dependent among many leaves every other one's records, and a tracker emptied and filled again
// still forgets what it is given.
void TestDocument::trackerForgetsEachDependentOnly()
{
    Held<> document(new DocumentImpl);
    RestyleTracker* tracker = document->restyleTracker();
    int code = 0;
    ElementImpl* div = document->createElement(DOMString("div"));
    document->appendChild(div, code);
    QVector<ElementImpl*> paragraphs;
    for (int i = 0; i < 300; ++i) {
        paragraphs.append(document->createElement(DOMString("p")));
        div->appendChild(paragraphs.back(), code);
        tracker->addDependency(paragraphs.back(), div, RestyleTracker::Active);
    }
    // Forgets the even indexes, 150 of the 300. The odd ones must keep their records, so removal
    // may not disturb neighbouring entries.
    for (int i = 0; i < paragraphs.size(); i += 2)
        tracker->removeDependent(paragraphs[i]);
    RestyleTracker::NodeList dependents;
    tracker->collectDependents(div, RestyleTracker::Active, dependents);
    QCOMPARE(dependents.size(), 150);
    for (int i = 0; i < paragraphs.size(); ++i)
        QCOMPARE(tracker->hasRecordsFor(paragraphs[i]), i % 2 == 1);

    // Takes away the odd half as well. With its last dependent gone, the div must have no record
    // left either.
    for (int i = 1; i < paragraphs.size(); i += 2)
        tracker->removeDependent(paragraphs[i]);
    QVERIFY(!tracker->hasRecordsFor(div));
    // This paragraph was already forgotten in the first loop, so the test also covers a node that
    // comes back to an emptied tracker.
    tracker->addDependency(paragraphs[4], div, RestyleTracker::Hover);
    QVERIFY(tracker->hasRecordsFor(paragraphs[4]));
    tracker->removeDependent(paragraphs[4]);
    QVERIFY(!tracker->hasRecordsFor(paragraphs[4]));
    QVERIFY(!tracker->hasRecordsFor(div));
}

void TestDocument::trackerForgetsDeletedDependee()
{
    // "h1:hover + p": the paragraph depends on its preceding sibling, which then goes away.
    Held<> document(new DocumentImpl);
    int code = 0;
    ElementImpl* body = document->createElement(DOMString("body"));
    document->appendChild(body, code);
    ElementImpl* heading = document->createElement(DOMString("h1"));
    ElementImpl* paragraph = document->createElement(DOMString("p"));
    body->appendChild(heading, code);
    body->appendChild(paragraph, code);
    // The paragraph is neither the heading itself nor its parent, so it needs a record that refers
    // to both nodes. This is the record that must go when the heading is deleted.
    document->restyleTracker()->addDependency(paragraph, heading, RestyleTracker::Hover);
    // The heading's parent is stored as a flag that needs the heading to be read back.
    document->restyleTracker()->addDependency(body, heading, RestyleTracker::Hover);
    body->removeChild(heading, code); // nobody holds it: it is deleted
    QCOMPARE(code, 0);
    // Under the sanitizer these would read the deleted heading if its records had stayed.
    document->restyleTracker()->removeDependent(paragraph);
    document->restyleTracker()->removeDependent(body);
    QVERIFY(!document->restyleTracker()->hasRecordsFor(paragraph));
    QVERIFY(!document->restyleTracker()->hasRecordsFor(body));
}

// Structural dependencies of a child on its parent live with the parent. Removing the child must
// take it out of the answer, while the mark itself stays until the parent is detached.
void TestDocument::trackerForgetsDetachedDependent()
{
    Held<> document(new DocumentImpl);
    int code = 0;
    ElementImpl* parent = document->createElement(DOMString("ul"));
    document->appendChild(parent, code);
    ElementImpl* item = document->createElement(DOMString("li"));
    parent->appendChild(item, code);
    RestyleTracker* tracker = document->restyleTracker();
    tracker->addDependency(item, parent, RestyleTracker::StructureFromStart);
    // A place among the parent's children is marked on the parent's record, which lists the children it has then:
    // nothing holds the item itself.
    RestyleTracker::NodeList dependents;
    tracker->collectDependents(parent, RestyleTracker::StructureFromStart, dependents);
    QCOMPARE(dependents.size(), 1);
    QCOMPARE(dependents.at(0), static_cast<NodeImpl*>(item));
    QVERIFY(!tracker->hasRecordsFor(item));
    item->detach();
    // Nothing else holds the item, so the pointer may not be used after this line.
    parent->removeChild(item, code);
    QCOMPARE(code, 0);
    dependents.clear();
    tracker->collectDependents(parent, RestyleTracker::StructureFromStart, dependents);
    // The children are looked up when the question is asked, so the removed item cannot turn up
    // here.
    QCOMPARE(dependents.size(), 0);
    // The mark survives without children, since it would also apply to an item added later.
    QVERIFY(tracker->hasRecordsFor(parent));
    parent->detach();
    QVERIFY(!tracker->hasRecordsFor(parent));
}

// Supplies the main function with its application object. The include after it brings in the
// generated meta-object code, which a Q_OBJECT class defined in a source file needs.
QTEST_MAIN(TestDocument)
#include "tst_document.moc"
