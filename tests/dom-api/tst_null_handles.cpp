// What each method does on a null handle: answer a null value, or throw NOT_FOUND_ERR (8) or
// INVALID_STATE_ERR (11), never reach for an object that is not there.

#include "handle_fixture.h"

#include <QtTest>

using namespace DOM;

namespace {

using Probe = std::function<QString()>;

// The quotes keep three answers apart: a null string gives null, an empty one gives a bare pair of
// quotes, and the text null would appear inside quotes.
QString show(const DOMString& s)
{
    return s.isNull() ? QStringLiteral("null") : QLatin1Char('"') + s.string() + QLatin1Char('"');
}
QString show(bool b)
{
    return b ? QStringLiteral("true") : QStringLiteral("false");
}
// Rows cast their numbers to long long to pick this overload. An int or unsigned short converts
// equally well to bool and to long long, so without the cast the call would be ambiguous.
QString show(long long n)
{
    return QString::number(n);
}
// Takes every handle derived from Node by base reference, so Element, Attr or Document results
// need no overload of their own. It reports only whether there is a node, not which one.
QString show(const Node& n)
{
    return n.isNull() ? QStringLiteral("null") : QStringLiteral("node");
}
// For handles that are not nodes, such as lists, ranges and views. It has its own name because a
// template called show would be an exact match for Element or int and would win over the overloads
// above.
template <class Handle> QString showHandle(const Handle& h)
{
    return h.isNull() ? QStringLiteral("null") : QStringLiteral("object");
}
// The answer for methods that return nothing: reaching it proves that the call came back without
// throwing.
QString ok()
{
    return QStringLiteral("ok");
}

// Folds the outcome of a probe into one string, so that a returned value and an exception can be
// compared in the same column. A DOMException with code 8 becomes "throws 8". Exceptions of other
// types are not caught here and leave the function.
QString run(const Probe& probe)
{
    try {
        return probe();
    } catch (const DOMException& e) {
        return QStringLiteral("throws %1").arg(e.code);
    } catch (const RangeException& e) {
        // The different word matters: a RangeException with code 11 would read "range 11" and fail
        // a row that expects "throws 11".
        return QStringLiteral("range %1").arg(e.code);
    }
}

} // namespace

// Qt must know the type before addColumn and QFETCH can carry it through the test table. The macro
// has to stand at global scope, outside the unnamed namespace, and ahead of the first use.
Q_DECLARE_METATYPE(Probe)

class NullHandlesTest : public QObject {
    Q_OBJECT

private slots:
    void nullHandle_data();
    void nullHandle();
};

// Builds the table only. Each probe is stored as a function and called later by nullHandle, so an
// exception rises inside run, where it is caught, and not while the rows are being added.
void NullHandlesTest::nullHandle_data()
{
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QString>("answer");

// The expression may hold several statements, but a comma outside parentheses would split it into
// two macro arguments. The lambda captures nothing, so every probe has to create its own handles,
// and it must end by returning a string.
#define ROW(name, expression, answer) QTest::newRow(name) << Probe([]() -> QString { expression; }) << answer

    // Node
    ROW("Node::nodeName", return show(Node().nodeName()), "null");
    ROW("Node::nodeValue", return show(Node().nodeValue()), "null");
    // Reading a node value from a null handle gives null, but writing one throws. Callers cannot
    // infer the behaviour of a setter from its getter.
    ROW("Node::setNodeValue", Node().setNodeValue("x"); return ok(), "throws 8");
    ROW("Node::nodeType", return show((long long)Node().nodeType()), "throws 8");
    ROW("Node::parentNode", return show(Node().parentNode()), "throws 8");
    // The child list comes back as a null handle, while firstChild and lastChild throw. Code that
    // may hold a null node can go through the list, whose length is then 0.
    ROW("Node::childNodes", return showHandle(Node().childNodes()), "null");
    ROW("Node::firstChild", return show(Node().firstChild()), "throws 8");
    ROW("Node::lastChild", return show(Node().lastChild()), "throws 8");
    ROW("Node::previousSibling", return show(Node().previousSibling()), "throws 8");
    ROW("Node::nextSibling", return show(Node().nextSibling()), "throws 8");
    ROW("Node::attributes", return showHandle(Node().attributes()), "null");
    ROW("Node::ownerDocument", return show(Node().ownerDocument()), "null");
    ROW("Node::insertBefore", return show(Node().insertBefore(Node(), Node())), "throws 8");
    ROW("Node::replaceChild", return show(Node().replaceChild(Node(), Node())), "throws 8");
    ROW("Node::removeChild", return show(Node().removeChild(Node())), "throws 8");
    ROW("Node::appendChild", return show(Node().appendChild(Node())), "throws 8");
    ROW("Node::hasAttributes", return show(Node().hasAttributes()), "throws 8");
    // Answers false where hasAttributes, one row up, throws. The two look alike but are not
    // interchangeable on a handle that may be null.
    ROW("Node::hasChildNodes", return show(Node().hasChildNodes()), "false");
    ROW("Node::cloneNode", return show(Node().cloneNode(true)), "null");
    // Nothing to do counts as success here, as it does for applyChanges further down.
    ROW("Node::normalize", Node().normalize(); return ok(), "ok");
    // The answer is true with no node behind the handle, so it says nothing about whether the
    // handle is null. DOMImplementation::hasFeature, asked on a null handle below, answers false.
    ROW("Node::isSupported", return show(Node().isSupported("Core", "2.0")), "true");
    ROW("Node::namespaceURI", return show(Node().namespaceURI()), "null");
    ROW("Node::prefix", return show(Node().prefix()), "null");
    ROW("Node::setPrefix", Node().setPrefix("p"); return ok(), "throws 8");
    ROW("Node::localName", return show(Node().localName()), "null");
    // The listener lives on the stack of the probe and is gone once the probe returns, so the call
    // must not leave its pointer registered anywhere.
    ROW("Node::addEventListener", EventListener listener; Node().addEventListener("click", &listener, false);
        return ok(), "ok");
    ROW("Node::removeEventListener", Node().removeEventListener("click", nullptr, false); return ok(), "ok");
    // The node is checked before the event.
    ROW("Node::dispatchEvent", return show(Node().dispatchEvent(Event())), "throws 11");
    ROW("Node::textContent", return show(Node().textContent()), "null");
    ROW("Node::setTextContent", Node().setTextContent("x"); return ok(), "throws 8");
    ROW("Node::compareDocumentPosition", return show((long long)Node().compareDocumentPosition(Node())), "throws 8");
    ROW("Node::elementId", return show((long long)Node().elementId()), "0");
    ROW("Node::index", return show((long long)Node().index()), "0");
    // Reports only null or text, so a failure would not print the markup itself.
    ROW("Node::toHTML", return Node().toHTML().isNull() ? QStringLiteral("null") : QStringLiteral("text"), "null");
    ROW("Node::applyChanges", Node().applyChanges(); return ok(), "ok");
    // Three separate declarations, because "int x = 0, y = 0" has a comma outside parentheses and
    // would break the macro call. The values left in x, y and h are not checked; only the
    // exception is.
    ROW("Node::getCursor", int x = 0; int y = 0; int h = 0; Node().getCursor(0, x, y, h); return ok(), "throws 8");
    // The rectangle is dropped, since the call is expected to throw before there is one.
    ROW("Node::getRect", Node().getRect(); return ok(), "throws 8");

    // Lists and maps
    ROW("NodeList::item", return show(NodeList().item(0)), "null");
    ROW("NodeList::length", return show((long long)NodeList().length()), "0");
    ROW("NamedNodeMap::getNamedItem", return show(NamedNodeMap().getNamedItem("a")), "null");
    ROW("NamedNodeMap::getNamedItemNS", return show(NamedNodeMap().getNamedItemNS("u", "a")), "null");
    // An index past the end of an absent map gives null, just as index 0 does on a null list: no
    // range check shows through.
    ROW("NamedNodeMap::item", return show(NamedNodeMap().item(5)), "null");
    // Lookups on a null map answer null, but the four methods that set or remove an item throw 8.
    ROW("NamedNodeMap::setNamedItem", return show(NamedNodeMap().setNamedItem(Node())), "throws 8");
    ROW("NamedNodeMap::setNamedItemNS", return show(NamedNodeMap().setNamedItemNS(Node())), "throws 8");
    ROW("NamedNodeMap::removeNamedItem", return show(NamedNodeMap().removeNamedItem("a")), "throws 8");
    ROW("NamedNodeMap::removeNamedItemNS", return show(NamedNodeMap().removeNamedItemNS("u", "a")), "throws 8");
    ROW("NamedNodeMap::length", return show((long long)NamedNodeMap().length()), "0");

    // Documents
    ROW("DOMImplementation::hasFeature", return show(DOMImplementation().hasFeature("Core", "")), "false");
    ROW("DOMImplementation::createDocumentType", return show(DOMImplementation().createDocumentType("a", "", "")),
        "throws 8");
    ROW("DOMImplementation::createDocument", return show(DOMImplementation().createDocument("", "", DocumentType())),
        "throws 8");
    ROW("DOMImplementation::getInterface", return showHandle(DOMImplementation().getInterface("x")), "throws 8");
    // Document(false) is how these rows obtain a null document, whereas the other handle types use
    // their default constructor. Keep the argument when adding a Document row.
    ROW("Document::doctype", return show(Document(false).doctype()), "null");
    ROW("Document::implementation", return showHandle(Document(false).implementation()), "null");
    ROW("Document::documentElement", return show(Document(false).documentElement()), "null");
    ROW("Document::createElement", return show(Document(false).createElement("a")), "throws 8");
    ROW("Document::createElementNS", return show(Document(false).createElementNS("u", "a")), "throws 8");
    // The factories split in two. Those for elements and attributes throw 8 on a null document;
    // those for fragments, text, comments, CDATA sections, processing instructions and entity
    // references return a null node, which the caller has to test for.
    ROW("Document::createDocumentFragment", return show(Document(false).createDocumentFragment()), "null");
    ROW("Document::createTextNode", return show(Document(false).createTextNode("t")), "null");
    ROW("Document::createComment", return show(Document(false).createComment("t")), "null");
    ROW("Document::createCDATASection", return show(Document(false).createCDATASection("t")), "null");
    ROW("Document::createProcessingInstruction", return show(Document(false).createProcessingInstruction("t", "d")),
        "null");
    ROW("Document::createAttribute", return show(Document(false).createAttribute("a")), "throws 8");
    // The document is checked before the name.
    ROW("Document::createAttributeNS", return show(Document(false).createAttributeNS("u", DOMString())), "throws 8");
    ROW("Document::createEntityReference", return show(Document(false).createEntityReference("e")), "null");
    ROW("Document::getElementById", return show(Document(false).getElementById("i")), "null");
    ROW("Document::getElementsByTagName", return showHandle(Document(false).getElementsByTagName("p")), "null");
    ROW("Document::getElementsByClassName", return showHandle(Document(false).getElementsByClassName("c")), "null");
    // Code 11 begins here, where the factories above throw 8. It runs through the traversal,
    // event, style sheet, loading and design mode methods, with isHTMLDocument and createRange as
    // exceptions that do not throw.
    ROW("Document::importNode", return show(Document(false).importNode(Node(), true)), "throws 11");
    ROW("Document::isHTMLDocument", return show(Document(false).isHTMLDocument()), "false");
    // Returns a null range and does not throw, in line with constructing a Range directly from a
    // null document, which has its own row further down.
    ROW("Document::createRange", return showHandle(Document(false).createRange()), "null");
    ROW("Document::createNodeIterator",
        return showHandle(Document(false).createNodeIterator(Node(), 0, NodeFilter(), false)), "throws 11");
    ROW("Document::createTreeWalker",
        return showHandle(Document(false).createTreeWalker(Node(), 0, NodeFilter(), false)), "throws 11");
    ROW("Document::createEvent", return showHandle(Document(false).createEvent("Events")), "throws 11");
    ROW("Document::defaultView", return showHandle(Document(false).defaultView()), "throws 11");
    ROW("Document::preferredStylesheetSet", return show(Document(false).preferredStylesheetSet()), "throws 11");
    ROW("Document::selectedStylesheetSet", return show(Document(false).selectedStylesheetSet()), "throws 11");
    ROW("Document::setSelectedStylesheetSet", Document(false).setSelectedStylesheetSet("s"); return ok(), "throws 11");
    ROW("Document::async", return show(Document(false).async()), "throws 11");
    ROW("Document::setAsync", Document(false).setAsync(false); return ok(), "throws 11");
    ROW("Document::abort", Document(false).abort(); return ok(), "throws 11");
    ROW("Document::load", Document(false).load("x.xml"); return ok(), "throws 11");
    ROW("Document::loadXML", Document(false).loadXML("<a/>"); return ok(), "throws 11");
    ROW("Document::designMode", return show(Document(false).designMode()), "throws 11");
    ROW("Document::setDesignMode", Document(false).setDesignMode(true); return ok(), "throws 11");
    // The selector methods use code 8 on all three kinds of handle that offer them here: document,
    // fragment and element.
    ROW("Document::querySelector", return show(Document(false).querySelector("p")), "throws 8");
    ROW("Document::querySelectorAll", return showHandle(Document(false).querySelectorAll("p")), "throws 8");
    ROW("DocumentFragment::querySelector", return show(DocumentFragment().querySelector("p")), "throws 8");
    ROW("DocumentFragment::querySelectorAll", return showHandle(DocumentFragment().querySelectorAll("p")), "throws 8");
    ROW("Element::querySelector", return show(Element().querySelector("p")), "throws 8");
    ROW("Element::querySelectorAll", return showHandle(Element().querySelectorAll("p")), "throws 8");
    // The editing commands go back to code 8, although setDesignMode, which belongs to the same
    // area, throws 11.
    ROW("Document::execCommand", return show(Document(false).execCommand("bold", false, "")), "throws 8");
    ROW("Document::queryCommandEnabled", return show(Document(false).queryCommandEnabled("bold")), "throws 8");
    ROW("Document::queryCommandIndeterm", return show(Document(false).queryCommandIndeterm("bold")), "throws 8");
    ROW("Document::queryCommandState", return show(Document(false).queryCommandState("bold")), "throws 8");
    ROW("Document::queryCommandSupported", return show(Document(false).queryCommandSupported("bold")), "throws 8");
    ROW("Document::queryCommandValue", return show(Document(false).queryCommandValue("bold")), "throws 8");
    // The pointer is compared first so that the bool overload of show is used; false means that
    // there is no view.
    ROW("Document::view", return show(Document(false).view() != nullptr), "false");
    // With no document to resolve against, the relative address comes back as it went in. The
    // escaped quotes in the answer are the ones show adds around a string that is not null.
    ROW("Document::completeURL", return show(Document(false).completeURL("rel/x")), "\"rel/x\"");
    // Code 8 here, but Range::toString gives 11 on a null range, so a handler shared by both must
    // accept either code.
    ROW("Document::toString", return show(Document(false).toString()), "throws 8");
    ROW("Document::updateRendering", Document(false).updateRendering(); return ok(), "ok");
    ROW("DocumentType::name", return show(DocumentType().name()), "null");
    ROW("DocumentType::entities", return showHandle(DocumentType().entities()), "null");
    ROW("DocumentType::notations", return showHandle(DocumentType().notations()), "null");
    // The name and the two maps of a null doctype read as null, but its identifiers and internal
    // subset throw.
    ROW("DocumentType::publicId", return show(DocumentType().publicId()), "throws 8");
    ROW("DocumentType::systemId", return show(DocumentType().systemId()), "throws 8");
    ROW("DocumentType::internalSubset", return show(DocumentType().internalSubset()), "throws 8");

    // Elements and attributes
    ROW("Element::tagName", return show(Element().tagName()), "throws 8");
    ROW("Element::getAttribute", return show(Element().getAttribute("a")), "throws 8");
    ROW("Element::setAttribute", Element().setAttribute("a", "v"); return ok(), "throws 8");
    ROW("Element::removeAttribute", Element().removeAttribute("a"); return ok(), "throws 8");
    ROW("Element::getAttributeNode", return show(Element().getAttributeNode("a")), "throws 8");
    ROW("Element::setAttributeNode", return show(Element().setAttributeNode(Attr())), "throws 8");
    ROW("Element::removeAttributeNode", return show(Element().removeAttributeNode(Attr())), "throws 8");
    ROW("Element::getAttributeNS", return show(Element().getAttributeNS("u", "a")), "throws 8");
    ROW("Element::setAttributeNS", Element().setAttributeNS("u", "a", "v"); return ok(), "throws 8");
    ROW("Element::removeAttributeNS", Element().removeAttributeNS("u", "a"); return ok(), "throws 8");
    ROW("Element::getAttributeNodeNS", return show(Element().getAttributeNodeNS("u", "a")), "throws 8");
    ROW("Element::setAttributeNodeNS", return show(Element().setAttributeNodeNS(Attr())), "throws 8");
    // The two has methods answer false and do not throw, so testing hasAttribute before
    // getAttribute also keeps a null element from throwing.
    ROW("Element::hasAttribute", return show(Element().hasAttribute("a")), "false");
    ROW("Element::hasAttributeNS", return show(Element().hasAttributeNS("u", "a")), "false");
    // Gives a null list, and the length of a null list is 0, so a loop over the result simply does
    // not run.
    ROW("Element::getElementsByTagName", return showHandle(Element().getElementsByTagName("p")), "null");
    ROW("Element::getElementsByTagNameNS", return showHandle(Element().getElementsByTagNameNS("*", "p")), "null");
    ROW("Element::isHTMLElement", return show(Element().isHTMLElement()), "false");
    ROW("Element::form", return show(Element().form()), "null");
    ROW("Element::firstElementChild", return show(Element().firstElementChild()), "throws 8");
    ROW("Element::lastElementChild", return show(Element().lastElementChild()), "throws 8");
    ROW("Element::previousElementSibling", return show(Element().previousElementSibling()), "throws 8");
    ROW("Element::nextElementSibling", return show(Element().nextElementSibling()), "throws 8");
    // Throws, unlike NodeList::length, which is 0 on a null handle.
    ROW("Element::childElementCount", return show((long long)Element().childElementCount()), "throws 8");
    ROW("Attr::name", return show(Attr().name()), "throws 8");
    ROW("Attr::specified", return show(Attr().specified()), "false");
    ROW("Attr::ownerElement", return show(Attr().ownerElement()), "null");
    ROW("Attr::value", return show(Attr().value()), "throws 8");
    // A silent no-op, although reading the value throws and Node::setNodeValue throws as well. The
    // write is lost without any signal to the caller.
    ROW("Attr::setValue", Attr().setValue("v"); return ok(), "ok");

    // Character data and the XML kinds never throw on a null handle.
    ROW("CharacterData::data", return show(CharacterData().data()), "null");
    ROW("CharacterData::setData", CharacterData().setData("x"); return ok(), "ok");
    ROW("CharacterData::length", return show((long long)CharacterData().length()), "0");
    // The result is null and not an index error, though one character is asked of data whose
    // length reads as 0.
    ROW("CharacterData::substringData", return show(CharacterData().substringData(0, 1)), "null");
    // This row and some of those below go through Text, Comment and CDATASection, so the inherited
    // methods are also run on null handles of derived types.
    ROW("CharacterData::appendData", Text().appendData("x"); return ok(), "ok");
    ROW("CharacterData::insertData", Comment().insertData(0, "x"); return ok(), "ok");
    ROW("CharacterData::deleteData", CharacterData().deleteData(0, 1); return ok(), "ok");
    ROW("CharacterData::replaceData", CDATASection().replaceData(0, 1, "x"); return ok(), "ok");
    // No second half can exist, so the result is a null node; the caller must test it before using
    // it.
    ROW("Text::splitText", return show(Text().splitText(0)), "null");
    ROW("Entity::publicId", return show(Entity().publicId()), "null");
    ROW("Entity::notationName", return show(Entity().notationName()), "null");
    ROW("Notation::systemId", return show(Notation().systemId()), "null");
    ROW("ProcessingInstruction::target", return show(ProcessingInstruction().target()), "null");
    ROW("ProcessingInstruction::data", return show(ProcessingInstruction().data()), "null");
    ROW("ProcessingInstruction::setData", ProcessingInstruction().setData("d"); return ok(), "ok");

    // Ranges: INVALID_STATE_ERR, never a range exception.
    ROW("Range(null document)", return showHandle(Range(Document(false))), "null");
    ROW("Range::startContainer", return show(Range().startContainer()), "throws 11");
    ROW("Range::startOffset", return show((long long)Range().startOffset()), "throws 11");
    ROW("Range::endContainer", return show(Range().endContainer()), "throws 11");
    ROW("Range::endOffset", return show((long long)Range().endOffset()), "throws 11");
    ROW("Range::collapsed", return show(Range().collapsed()), "throws 11");
    ROW("Range::commonAncestorContainer", return show(Range().commonAncestorContainer()), "throws 11");
    // The node passed is null too, and the expected answer is still the code for a null range. The
    // same holds for the other rows here that pass a null node.
    ROW("Range::setStart", Range().setStart(Node(), 0); return ok(), "throws 11");
    ROW("Range::setEndAfter", Range().setEndAfter(Node()); return ok(), "throws 11");
    ROW("Range::collapse", Range().collapse(true); return ok(), "throws 11");
    ROW("Range::selectNodeContents", Range().selectNodeContents(Node()); return ok(), "throws 11");
    // Both the range and the one it is compared with are null. The comma between the two arguments
    // is harmless to the macro because it lies inside the parentheses of the call.
    ROW("Range::compareBoundaryPoints",
        return show((long long)Range().compareBoundaryPoints(Range::START_TO_END, Range())), "throws 11");
    ROW("Range::boundaryPointsValid", return show(Range().boundaryPointsValid()), "throws 11");
    ROW("Range::deleteContents", Range().deleteContents(); return ok(), "throws 11");
    ROW("Range::extractContents", return show(Range().extractContents()), "throws 11");
    ROW("Range::cloneContents", return show(Range().cloneContents()), "throws 11");
    ROW("Range::insertNode", Range().insertNode(Node()); return ok(), "throws 11");
    ROW("Range::surroundContents", Range().surroundContents(Node()); return ok(), "throws 11");
    ROW("Range::cloneRange", return showHandle(Range().cloneRange()), "throws 11");
    ROW("Range::toString", return show(Range().toString()), "throws 11");
    ROW("Range::toHTML", return show(Range().toHTML()), "throws 11");
    ROW("Range::detach", Range().detach(); return ok(), "throws 11");
    // Even this query throws, so it cannot be used to find out whether a range handle is usable;
    // isNull has to be asked first.
    ROW("Range::isDetached", return show(Range().isDetached()), "throws 11");
    // Zero means no error, so nothing is thrown, and the null handle itself raises nothing either.
    ROW("Range::throwException(0)", Range().throwException(0); return ok(), "ok");

    // Traversal: the iterator throws where it moves, the walker never.
    ROW("NodeIterator::root", return show(NodeIterator().root()), "null");
    ROW("NodeIterator::whatToShow", return show((long long)NodeIterator().whatToShow()), "0");
    ROW("NodeIterator::filter", return showHandle(NodeIterator().filter()), "null");
    ROW("NodeIterator::expandEntityReferences", return show(NodeIterator().expandEntityReferences()), "false");
    ROW("NodeIterator::nextNode", return show(NodeIterator().nextNode()), "throws 11");
    ROW("NodeIterator::previousNode", return show(NodeIterator().previousNode()), "throws 11");
    // Throws although it does not move the iterator, while the plain getters above answer null, 0
    // or false.
    ROW("NodeIterator::detach", NodeIterator().detach(); return ok(), "throws 11");
    ROW("TreeWalker::root", return show(TreeWalker().root()), "null");
    ROW("TreeWalker::whatToShow", return show((long long)TreeWalker().whatToShow()), "0");
    ROW("TreeWalker::currentNode", return show(TreeWalker().currentNode()), "null");
    // Both the walker and the node are null, and the call is simply ignored.
    ROW("TreeWalker::setCurrentNode", TreeWalker().setCurrentNode(Node()); return ok(), "ok");
    ROW("TreeWalker::parentNode", return show(TreeWalker().parentNode()), "null");
    ROW("TreeWalker::nextNode", return show(TreeWalker().nextNode()), "null");
    ROW("TreeWalker::previousSibling", return show(TreeWalker().previousSibling()), "null");
    // 0 is none of the results the DOM standard defines for a filter, which are 1 to accept, 2 to
    // reject and 3 to skip. Code that switches on the result must not take it for an acceptance.
    ROW("NodeFilter::acceptNode", return show((long long)NodeFilter().acceptNode(Node())), "0");
    ROW("NodeFilter::customNodeFilter", return show(NodeFilter().customNodeFilter() != nullptr), "false");
    ROW("NodeFilter::setCustomNodeFilter", NodeFilter().setCustomNodeFilter(nullptr); return ok(), "ok");

    // Events and views: INVALID_STATE_ERR throughout, keyboard and text events included.
    ROW("Event::type", return show(Event().type()), "throws 11");
    ROW("Event::target", return show(Event().target()), "throws 11");
    ROW("Event::currentTarget", return show(Event().currentTarget()), "throws 11");
    ROW("Event::eventPhase", return show((long long)Event().eventPhase()), "throws 11");
    ROW("Event::bubbles", return show(Event().bubbles()), "throws 11");
    ROW("Event::timeStamp", return show((long long)Event().timeStamp()), "throws 11");
    ROW("Event::stopPropagation", Event().stopPropagation(); return ok(), "throws 11");
    ROW("Event::preventDefault", Event().preventDefault(); return ok(), "throws 11");
    ROW("Event::initEvent", Event().initEvent("x", true, true); return ok(), "throws 11");
    ROW("UIEvent::view", return showHandle(UIEvent().view()), "throws 11");
    ROW("UIEvent::detail", return show((long long)UIEvent().detail()), "throws 11");
    ROW("UIEvent::which", return show((long long)UIEvent().which()), "throws 11");
    ROW("UIEvent::initUIEvent", UIEvent().initUIEvent("x", true, true, AbstractView(), 0); return ok(), "throws 11");
    ROW("MouseEvent::screenX", return show((long long)MouseEvent().screenX()), "throws 11");
    ROW("MouseEvent::relatedTarget", return show(MouseEvent().relatedTarget()), "throws 11");
    // The long argument list sits inside the parentheses of the call, so the macro sees one
    // expression. The null view and null node are passed along with it, and the outcome is still
    // 11.
    ROW("MouseEvent::initMouseEvent",
        MouseEvent().initMouseEvent(
            "x", true, true, AbstractView(), 0, 0, 0, 0, 0, false, false, false, false, 0, Node());
        return ok(), "throws 11");
    ROW("TextEvent::initTextEvent", TextEvent().initTextEvent("x", true, true, AbstractView(), "d");
        return ok(), "throws 11");
    ROW("KeyboardEvent::keyIdentifier", return show(KeyboardEvent().keyIdentifier()), "throws 11");
    ROW("KeyboardEvent::keyLocation", return show((long long)KeyboardEvent().keyLocation()), "throws 11");
    ROW("KeyboardEvent::ctrlKey", return show(KeyboardEvent().ctrlKey()), "throws 11");
    ROW("KeyboardEvent::getModifierState", return show(KeyboardEvent().getModifierState("Shift")), "throws 11");
    ROW("KeyboardEvent::initKeyboardEvent",
        KeyboardEvent().initKeyboardEvent("x", true, true, AbstractView(), "F5", 0, "");
        return ok(), "throws 11");
    ROW("KeyboardEvent::keyCode", return show((long long)KeyboardEvent().keyCode()), "throws 11");
    ROW("MutationEvent::relatedNode", return show(MutationEvent().relatedNode()), "throws 11");
    ROW("MutationEvent::attrName", return show(MutationEvent().attrName()), "throws 11");
    ROW("MutationEvent::attrChange", return show((long long)MutationEvent().attrChange()), "throws 11");
    ROW("MutationEvent::initMutationEvent", MutationEvent().initMutationEvent("x", true, true, Node(), "", "", "", 1);
        return ok(), "throws 11");
    // A null view throws when asked for its document, and Document::defaultView throws on a null
    // document, so neither direction yields a null handle to test.
    ROW("AbstractView::document", return show(AbstractView().document()), "throws 11");

#undef ROW
}

// Runs once per row and is the only place where a probe is called. Comparing strings means that a
// failure prints what the call did next to what was expected, for example "null" against "throws
// 8".
void NullHandlesTest::nullHandle()
{
    QFETCH(Probe, probe);
    QFETCH(QString, answer);
    QCOMPARE(run(probe), answer);
}

// Supplies main, so this test builds into a program of its own. The moc include after it is needed
// because the Q_OBJECT class is defined in a source file and not in a header.
QTEST_MAIN(NullHandlesTest)
#include "tst_null_handles.moc"
