/*
 * Exercises elements inside small live documents: their inline and presentational declarations,
 * focus and editability, restyle marks, renderer creation and default event handling. Each test
 * builds its own document, changes elements through their ordinary calls and reads flags, styles
 * or counters back. Where marks matter, updateDocumentsRendering() runs first, so that what
 * building the page left pending cannot be taken for the effect of the step under test. The view
 * and part subclasses count the keys offered to them and give preset answers. Nodes are reference
 * counted, so a node kept outside the tree needs a reference held by the test.
 */
#include "document_test_support.h"

#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "core/restyle_tracker.h"
#include "css/css_style_declaration_impl.h"

#include <QKeyEvent>
#include <QtTest>

using namespace DOM;

namespace {

// An HTML-namespace element that the HTML content model judges (not a generic XML element).
class ModelElement : public XMLElementImpl {
public:
    ModelElement(DocumentImpl* document, quint16 tagId)
        : XMLElementImpl(document, xhtmlNamespace, tagId, emptyPrefix)
    {
    }
    // The content model is asked only for elements that are not generic XML; generic ones are
    // allowed anywhere, and the rules for ID_P and ID_DIV would never come into play.
    bool isGenericXMLElement() const override { return false; }
};

// A view that takes every key press for caret navigation when asked to.
class CaretView : public RecordingView {
public:
    using RecordingView::RecordingView;
    // Counts before answering, so a key that is declined still shows: with takesKeys false one
    // press gives caretKeys 1 and the result false.
    bool caretKeyPressEvent(QKeyEvent*) override
    {
        ++caretKeys;
        return takesKeys;
    }
    int caretKeys = 0;
    bool takesKeys = false;
};

// Switches caret mode by a plain field and has an editor that accepts whatever key it gets, so a
// press reported as handled while the view declines can only have come through the editor.
class CaretPart : public RecordingPart {
public:
    bool isCaretMode() const override { return caretMode; }
    bool editorHandleKeyEvent(QKeyEvent*) override
    {
        ++editorKeys;
        return true;
    }
    bool caretMode = false;
    int editorKeys = 0;
};

// An element of the document in no tree yet, as the parser makes them; the caller holds one reference.
XMLElementImpl* makeLooseElement(DocumentImpl* document)
{
    NameIdTable* names = nameTable(NameTableKind::LocalName);
    const quint16 id = names->addName(DOMString("e"), NameIdTable::Exact);
    auto* element = new XMLElementImpl(document, xhtmlNamespace, id, emptyPrefix);
    // The name reference from addName() is given back only after the element has been constructed
    // with the id, so the name stays in the table in between.
    names->derefId(id);
    // This is the caller's reference, dropped by the deref() that ends each test using the helper.
    // If the element is appended meanwhile, the tree holds its own.
    element->ref();
    return element;
}

} // namespace

// The slots share no members, so they can run singly and in any order.
// looseElementAttributeMarks() runs once for each row its _data slot adds.
class TestElementStyle : public QObject {
    Q_OBJECT
private slots:
    void inlineStyleWrittenBackSilently();
    void presentationalRecordKeepsInlineStyle();
    void cloningCopiesBothDeclarations();
    void tabIndexAndFocusability();
    void scrollableAndEditableFocus();
    void contentEditable();
    void attributeChangesAndRestyleFlags();
    void ancestorAttributeForcesChildren();
    void attachTakesUpEarlierAttributeMarks();
    void looseElementAttributeMarks_data();
    void looseElementAttributeMarks();
    void displayNoneRootGetsABlock();
    void resolvedStyleWithoutRenderer();
    void childAllowedByContentModel();
    void keyPressDefaultHandling();
    void wheelEventsToScrollableBox();
};

// Changing the declaration does not rewrite the style attribute at once: it raises
// InlineStyleStaleFlag, and the next read of the attribute serializes the declaration and lowers
// the flag. With color set to red, the read gives "color: red; ", trailing space included.
void TestElementStyle::inlineStyleWrittenBackSilently()
{
    RenderedDocument page;
    QStringList log;
    auto* element = new LoggingElement(page.document.get(), QStringLiteral("e"), &log);
    int code = 0;
    page.body->appendChild(element, code);
    // Takes up the marks left by inserting the element, so that changed() below can only come from
    // setProperty().
    DocumentImpl::updateDocumentsRendering();
    element->inlineStyleDecls()->setProperty(DOMString("color"), DOMString("red"), DOMString(""));
    QVERIFY(element->flag(NodeImpl::InlineStyleStaleFlag));
    QVERIFY(element->changed());
    // Drops what was logged while the element was inserted and styled; the search for "attr:" then
    // covers just the write-back done by getAttribute().
    log.clear();
    QCOMPARE(element->getAttribute(DOMString("style")).string(), QStringLiteral("color: red; "));
    QVERIFY(!element->flag(NodeImpl::InlineStyleStaleFlag));
    // The write-back does not come back through the attribute handler.
    QVERIFY(!log.join(QLatin1Char(' ')).contains(QLatin1String("attr:")));

    // Removing the last property leaves the attribute present with empty text; it does not make
    // the attribute disappear.
    element->inlineStyleDecls()->removeProperty(DOMString("color"));
    QVERIFY(element->hasAttribute(DOMString("style")));
    QCOMPARE(element->getAttribute(DOMString("style")), DOMString(""));
    // An element whose declaration lives elsewhere keeps its attribute text.
    auto* other = static_cast<ElementImpl*>(page.element(QStringLiteral("o"), page.body));
    other->setAttribute(DOMString("style"), DOMString("margin: 0"), code);
    // The flag is raised by hand on an element whose inlineStyleDecls() was never called here. The
    // read must return the stored "margin: 0" and not overwrite it with the text of an empty
    // declaration.
    other->setFlag(NodeImpl::InlineStyleStaleFlag, true);
    QCOMPARE(other->getAttribute(DOMString("style")).string(), QStringLiteral("margin: 0"));

    // The declaration's parent is the document's element sheet; the inline one is strict
    // outside quirks mode.
    QCOMPARE(element->inlineStyleDecls()->parent(), static_cast<StyleBaseImpl*>(page.document->elementSheet()));
    QVERIFY(element->inlineStyleDecls()->useStrictParsing());
}

// Compares pointers rather than property text: a declaration made anew on the move into the record
// could hold the same properties, yet code that kept the old pointer would be changing an object
// the element no longer uses. Both orders of creation are covered.
void TestElementStyle::presentationalRecordKeepsInlineStyle()
{
    RenderedDocument page;
    auto* element = static_cast<ElementImpl*>(page.element(QStringLiteral("e"), page.body));
    QVERIFY(!element->presentationalStyleDecls());
    CSSInlineStyleDeclarationImpl* inlineStyle = element->inlineStyleDecls();
    element->createPresentationalStyleDecl();
    QVERIFY(element->flag(NodeImpl::HasPresentationalStyleFlag));
    QCOMPARE(element->existingInlineStyleDecls(), inlineStyle);
    CSSStyleDeclarationImpl* presentational = element->presentationalStyleDecls();
    QVERIFY(presentational && !presentational->useStrictParsing());
    // A second call must keep the existing declaration; replacing it would lose the properties
    // already set there.
    element->createPresentationalStyleDecl();
    QCOMPARE(element->presentationalStyleDecls(), presentational);

    // Presentational first, inline later: the inline one goes into the record.
    auto* other = static_cast<ElementImpl*>(page.element(QStringLiteral("f"), page.body));
    other->createPresentationalStyleDecl();
    // Making the record must not create an inline declaration as a side effect.
    // existingInlineStyleDecls() only reports, while inlineStyleDecls() creates on demand.
    QVERIFY(!other->existingInlineStyleDecls());
    CSSInlineStyleDeclarationImpl* later = other->inlineStyleDecls();
    QCOMPARE(other->existingInlineStyleDecls(), later);
    QVERIFY(other->presentationalStyleDecls() != nullptr);

    // Editability is stored as a property of the presentational declaration. Switching it off
    // writes an explicit "none" instead of removing the property.
    other->setEditableStyle(true);
    QCOMPARE(other->presentationalStyleDecls()->getPropertyValue(DOMString("-orvel-user-input")).string(),
        QStringLiteral("enabled"));
    other->setEditableStyle(false);
    QCOMPARE(other->presentationalStyleDecls()->getPropertyValue(DOMString("-orvel-user-input")).string(),
        QStringLiteral("none"));
}

void TestElementStyle::cloningCopiesBothDeclarations()
{
    RenderedDocument page;
    auto* element = static_cast<ElementImpl*>(page.element(QStringLiteral("e"), page.body));
    element->createPresentationalStyleDecl();
    element->presentationalStyleDecls()->setProperty(DOMString("margin-left"), DOMString("3px"), DOMString(""));
    element->inlineStyleDecls()->setProperty(DOMString("color"), DOMString("blue"), DOMString(""));
    // A shallow clone: what is compared below is the element's own data, without children.
    NodeImpl* copy = element->cloneNode(false);
    auto* clone = static_cast<ElementImpl*>(copy);
    QVERIFY(clone->presentationalStyleDecls());
    QCOMPARE(
        clone->presentationalStyleDecls()->getPropertyValue(DOMString("margin-left")).string(), QStringLiteral("3px"));
    QCOMPARE(clone->existingInlineStyleDecls()->getPropertyValue(DOMString("color")).string(), QStringLiteral("blue"));
    // Equal values in separate objects: with a shared declaration, a style change on the clone
    // would also restyle the original.
    QVERIFY(clone->existingInlineStyleDecls() != element->existingInlineStyleDecls());
    // Nobody has read the original's style attribute since setProperty(), so its text was still
    // due to be written when the clone was made. The clone must give the current text all the
    // same.
    QCOMPARE(clone->getAttribute(DOMString("style")).string(), QStringLiteral("color: blue; "));

    // Inline style only: no record is made for the clone.
    auto* plain = static_cast<ElementImpl*>(page.element(QStringLiteral("p"), page.body));
    plain->inlineStyleDecls()->setProperty(DOMString("color"), DOMString("green"), DOMString(""));
    NodeImpl* plainCopy = plain->cloneNode(false);
    QVERIFY(!static_cast<ElementImpl*>(plainCopy)->presentationalStyleDecls());
    QCOMPARE(static_cast<ElementImpl*>(plainCopy)->existingInlineStyleDecls()->getPropertyValue(DOMString("color")),
        DOMString("green"));
    // The clones never entered a tree, so the test has to drop their references itself.
    copy->deref();
    plainCopy->deref();
}

// The argument of isFocusable() sets how much is asked of the element. An index of -1 satisfies 0
// and 1 but not 2, while 4 satisfies 2 as well; without an explicit index this plain element fails
// even 0.
void TestElementStyle::tabIndexAndFocusability()
{
    RenderedDocument page;
    auto* element = static_cast<ElementImpl*>(page.element(QStringLiteral("e"), page.body));
    // An unset index also reads as 0, so only hasExplicitTabIndex() tells "none given" from a
    // given 0.
    QCOMPARE(element->tabIndex(), short(0));
    QVERIFY(!element->hasExplicitTabIndex());
    QVERIFY(!element->isFocusable(0) && !element->isFocusable(2));
    element->setTabIndex(-1);
    QVERIFY(element->isFocusable(0) && element->isFocusable(1));
    QVERIFY(!element->isFocusable(2));
    element->setTabIndex(4);
    QVERIFY(element->isFocusable(2));
    element->clearTabIndex();
    QVERIFY(!element->hasExplicitTabIndex() && !element->isFocusable(0));
    QCOMPARE(element->tabIndex(), short(4)); // the stored value stays readable
}

void TestElementStyle::scrollableAndEditableFocus()
{
    RenderedDocument page;
    auto* element = static_cast<ElementImpl*>(page.boxElement<EventBox>(QStringLiteral("e"), page.body));
    auto* box = static_cast<EventBox*>(element->renderer());
    QVERIFY(box);
    orvel::RenderStyle* style = newStyle();
    // The test changes the style after handing it to the box, so it holds its own reference until
    // the deref() below.
    style->ref();
    box->setStyle(style);
    box->setClipsOverflow(true);
    QVERIFY(!element->isFocusable(2)); // clipped but visible overflow
    // The box uses this same style object, so changing it in place is enough: isFocusable() looks
    // at the current overflow value when it is called, and no second setStyle() is needed.
    style->setOverflowY(orvel::RenderStyle::OverflowAuto);
    QVERIFY(element->isFocusable(2));
    style->deref();

    // Only the root of an editable region is focusable.
    auto* editable = static_cast<ElementImpl*>(page.element(QStringLiteral("ed"), page.body));
    NodeImpl* inner = page.element(QStringLiteral("in"), editable);
    orvel::RenderStyle* editableStyle = newStyle();
    editableStyle->setUserInput(orvel::RenderStyle::UserInputEnabled);
    editable->renderer()->setStyle(editableStyle);
    // Both elements get the same editable style, so the differing answers below come from their
    // place in the tree: the inner one has an editable parent and is therefore not the root of the
    // region.
    inner->renderer()->setStyle(editableStyle);
    QVERIFY(editable->isFocusable(2));
    QVERIFY(inner->isContentEditable() && !inner->isFocusable(2));
}

// Design mode outranks the element's own style: the same element with UserInputNone answers no,
// then yes once the document is in design mode. The mode is switched off again before the detached
// case, which would otherwise not test the missing parent.
void TestElementStyle::contentEditable()
{
    RenderedDocument page;
    auto* element = static_cast<ElementImpl*>(page.element(QStringLiteral("e"), page.body));
    orvel::RenderStyle* style = newStyle();
    style->setUserInput(orvel::RenderStyle::UserInputNone);
    element->renderer()->setStyle(style);
    QVERIFY(!element->isContentEditable());
    page.document->setDesignMode(true);
    QVERIFY(page.document->designMode());
    QVERIFY(element->isContentEditable());
    page.document->setDesignMode(false);

    // Without a renderer the parent answers; without a parent, no.
    NodeImpl* loose = page.element(QStringLiteral("loose"), page.body);
    // removeChild() gives up the tree's reference; without this one the node could be gone before
    // it is asked.
    loose->ref();
    int code = 0;
    page.body->removeChild(loose, code);
    QVERIFY(!loose->isContentEditable());
    loose->deref();
}

// The tracker knows for each attribute in which selector position it matters, and setAttribute()
// marks accordingly: an unregistered name marks nothing, Subject marks the element itself, and
// Sibling leaves the element itself unmarked.
void TestElementStyle::attributeChangesAndRestyleFlags()
{
    RenderedDocument page;
    auto* element = static_cast<ElementImpl*>(page.element(QStringLiteral("e"), page.body));
    const quint32 used = attributeId(QStringLiteral("data-used"));
    const quint32 sibling = attributeId(QStringLiteral("data-sibling"));
    page.document->restyleTracker()->markAttributeUse(used, RestyleTracker::Subject);
    page.document->restyleTracker()->markAttributeUse(sibling, RestyleTracker::Sibling);
    // Settles the page first; a mark left from building it would make the first check fail
    // whatever the attribute did.
    DocumentImpl::updateDocumentsRendering();
    int code = 0;
    element->setAttribute(DOMString("data-other"), DOMString("1"), code);
    QVERIFY(!element->changed()); // no rule depends on it
    element->setAttribute(DOMString("data-used"), DOMString("1"), code);
    QVERIFY(element->changed());
    // Lowers the mark set by data-used, so that the next check sees the effect of data-sibling
    // alone.
    DocumentImpl::updateDocumentsRendering();
    QVERIFY(!element->changed());
    element->setAttribute(DOMString("data-sibling"), DOMString("1"), code);
    QVERIFY(!element->changed());

    // Without a render tree nothing is marked.
    page.document->detach();
    // The value goes from "1" to "2", so this is a real change of a tracked attribute, and only
    // the missing render tree explains why no mark appears.
    element->setAttribute(DOMString("data-used"), DOMString("2"), code);
    QVERIFY(!element->changed() && !element->flag(NodeImpl::ChangedAscendentAttributeFlag));
}

// Follows the forced recalculation downwards: setAttribute() raises ChangedAscendentAttributeFlag
// on the element, the update restyles the child although nothing about the child changed, and the
// flag is lowered again so that later updates do not repeat the work.
void TestElementStyle::ancestorAttributeForcesChildren()
{
    RenderedDocument page;
    QStringList log;
    auto* element = static_cast<ElementImpl*>(page.element(QStringLiteral("e"), page.body));
    auto* child = static_cast<ElementImpl*>(page.element(QStringLiteral("c"), element));
    const quint32 ancestor = attributeId(QStringLiteral("data-ancestor"));
    page.document->restyleTracker()->markAttributeUse(ancestor, RestyleTracker::Ancestor);
    // Registered for both positions: Subject marks the element as changed, while Ancestor raises
    // the flag that concerns its children.
    page.document->restyleTracker()->markAttributeUse(ancestor, RestyleTracker::Subject);
    DocumentImpl::updateDocumentsRendering();
    // Kept from before the change, to tell a restyled renderer from one that was thrown away and
    // built again.
    orvel::RenderObject* childBox = child->renderer();
    int code = 0;
    element->setAttribute(DOMString("data-ancestor"), DOMString("1"), code);
    QVERIFY(element->flag(NodeImpl::ChangedAscendentAttributeFlag));
    DocumentImpl::updateDocumentsRendering();
    QVERIFY(!element->flag(NodeImpl::ChangedAscendentAttributeFlag));
    // The child was recalculated with the forced level: its renderer has a style now and
    // survived (the style did not ask for a new box).
    QCOMPARE(child->renderer(), childBox);
    QVERIFY(child->renderer()->style());
}

// An attribute an element gets before it is attached (as the parser gives them) is in the style its
// attach computes, and in its children's: no mark may be left for the next recalculation that
// passes by to style the whole subtree again.
void TestElementStyle::attachTakesUpEarlierAttributeMarks()
{
    RenderedDocument page;
    const quint32 ancestor = attributeId(QStringLiteral("data-ancestor"));
    page.document->restyleTracker()->markAttributeUse(ancestor, RestyleTracker::Ancestor);
    DocumentImpl::updateDocumentsRendering();
    XMLElementImpl* element = makeLooseElement(page.document.get());
    int code = 0;
    element->setAttribute(DOMString("data-ancestor"), DOMString("1"), code);
    QVERIFY(element->flag(NodeImpl::ChangedAscendentAttributeFlag));
    // The body is attached, so appending attaches the element at once. No update runs before the
    // checks, which means the flag must have been lowered by the attach itself.
    page.body->appendChild(element, code);
    QVERIFY(element->attached());
    QVERIFY(!element->flag(NodeImpl::ChangedAscendentAttributeFlag));
    element->deref();
}

// Only the Ancestor row expects the flag, since only there do the element's children depend on its
// attribute. For the other two positions an element outside the tree has nothing to mark.
void TestElementStyle::looseElementAttributeMarks_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<bool>("ancestorMark");
    QTest::newRow("subject") << int(RestyleTracker::Subject) << false;
    QTest::newRow("ancestor") << int(RestyleTracker::Ancestor) << true;
    QTest::newRow("sibling") << int(RestyleTracker::Sibling) << false;
}

// An element made outside the tree in a rendered document, as the parser makes them, gets its attributes with
// nothing to mark but the mark its children need and the change of the style input.
void TestElementStyle::looseElementAttributeMarks()
{
    QFETCH(int, position);
    QFETCH(bool, ancestorMark);
    RenderedDocument page;
    const quint32 used = attributeId(QStringLiteral("data-used"));
    page.document->restyleTracker()->markAttributeUse(used, position);
    DocumentImpl::updateDocumentsRendering();
    XMLElementImpl* element = makeLooseElement(page.document.get());
    // Both numbers are read after the element is made, so a difference can only come from
    // setAttribute().
    const quint64 version = page.document->styleInputVersion();
    const int changedNodes = page.document->changedNodeCount();
    int code = 0;
    element->setAttribute(DOMString("data-used"), DOMString("1"), code);
    // The version must move even though no node is marked: it is the one sign at document level
    // that style input has changed. The count of changed nodes must stay put, as an element in no
    // tree would not be reached by an update.
    QVERIFY(page.document->styleInputVersion() != version);
    QCOMPARE(element->flag(NodeImpl::ChangedAscendentAttributeFlag), ancestorMark);
    QVERIFY(!element->changed());
    QCOMPARE(page.document->changedNodeCount(), changedNodes);
    element->deref();
}

// Calls createRenderer() directly with the same display: none style twice. Outside the tree the
// element gets no renderer; as the document's root it gets a block flow box flagged as the root
// object, so the document still has a root box.
void TestElementStyle::displayNoneRootGetsABlock()
{
    DocumentHolder document;
    document->attach();
    auto* root = new ModelElement(document.get(), ID_HTML);
    orvel::RenderStyle* none = newStyle(orvel::RenderStyle::DisplayNone);
    // The style is passed to two calls and has to outlive both, so the test holds a reference
    // until the box is detached.
    none->ref();
    QVERIFY(!root->createRenderer(document->renderArena(), none)); // not the root yet
    int code = 0;
    document->appendChild(root, code);
    orvel::RenderObject* box = root->createRenderer(document->renderArena(), none);
    QVERIFY(box);
    QVERIFY(box->isBlockFlowObject());
    QVERIFY(box->flag(orvel::RenderObject::IsRootObject));
    // The box came from a direct call, so the test takes it down itself, while the document it was
    // made in is still attached.
    box->detach();
    none->deref();
    document->detach();
}

void TestElementStyle::resolvedStyleWithoutRenderer()
{
    RenderedDocument page;
    DOM::NodeImpl* closedBox = page.boxElement<TestRenderObject>(QStringLiteral("c"), page.body);
    // Must be set before the child is made: whether a child gets a renderer is settled when it is
    // attached, and this refusal is what leaves the element attached without one.
    static_cast<TestRenderObject*>(closedBox->renderer())->accepting = false;
    auto* element = static_cast<ElementImpl*>(page.element(QStringLiteral("e"), closedBox));
    QVERIFY(element->attached() && !element->renderer());
    orvel::RenderStyle* style = element->resolvedStyle();
    QVERIFY(style);
    // The same pointer on the second call shows that the computed style is stored with the element
    // and not worked out for each request.
    QCOMPARE(element->resolvedStyle(), style); // kept
    QVERIFY(element->flag(NodeImpl::HasExtraDataFlag));
    element->recalcStyle(1);
    // Only a non-null result is asked for, not a different pointer, since a new style may be
    // allocated at the address of the old one.
    QVERIFY(element->resolvedStyle()); // computed again after the recalculation dropped it
    element->detach();
    // Without a renderer the style is computed only while the element is attached; after detach()
    // the answer is null.
    QVERIFY(!element->resolvedStyle());
    // A rendered element answers with its renderer's style.
    QVERIFY(page.body->renderer());
    QCOMPARE(page.body->resolvedStyle(), page.body->renderer()->style());
}

// Follows the HTML content model: a paragraph takes the inline span but not the block div, while a
// div takes a paragraph. The last check shows that a document node is refused as a child.
void TestElementStyle::childAllowedByContentModel()
{
    RenderedDocument page;
    auto* p = new ModelElement(page.document.get(), ID_P);
    auto* div = new ModelElement(page.document.get(), ID_DIV);
    auto* span = new ModelElement(page.document.get(), ID_SPAN);
    // Carries the same ID_DIV as the div that the paragraph refuses, so its acceptance comes from
    // being generic XML and not from its tag id.
    auto* xml = new XMLElementImpl(page.document.get(), emptyNamespace, ID_DIV, emptyPrefix);
    // None of these nodes enters a tree, so the test holds a reference to each during the checks
    // and drops it at the end.
    for (NodeImpl* node : {static_cast<NodeImpl*>(p), static_cast<NodeImpl*>(div), static_cast<NodeImpl*>(span),
             static_cast<NodeImpl*>(xml)})
        node->ref();
    QVERIFY(p->childAllowed(span));
    QVERIFY(!p->childAllowed(div));
    QVERIFY(div->childAllowed(p));
    QVERIFY(p->childAllowed(xml)); // generic XML elements go anywhere
    QVERIFY(!p->childAllowed(page.document.get()));
    for (NodeImpl* node : {static_cast<NodeImpl*>(p), static_cast<NodeImpl*>(div), static_cast<NodeImpl*>(span),
             static_cast<NodeImpl*>(xml)})
        node->deref();
}

// Two conditions decide who is asked. Caret mode brings in the view, and an editable part brings
// in the editor, which accepts the key here. In caret mode alone, a key the view declines stays
// unhandled.
void TestElementStyle::keyPressDefaultHandling()
{
    // Locals go in reverse order, so the document is destroyed before the view it points to, and
    // the view before its part.
    CaretPart part;
    CaretView view(&part);
    DocumentHolder document(&view);
    document->attach();
    auto* element = new XMLElementImpl(document.get(), xhtmlNamespace, ID_DIV, emptyPrefix);
    int code = 0;
    document->appendChild(element, code);

    QKeyEvent key(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // Makes a new event for each press, because the handled state stays with the event and would
    // carry over into the next check. The result is read before deref(), which may destroy the
    // event.
    auto press = [&]() {
        auto* event = new KeyboardEventImpl(&key, document->defaultView());
        event->ref();
        event->initEvent(DOMString("keypress"), true, true);
        element->defaultEventHandler(event);
        const bool handled = event->defaultHandled();
        event->deref();
        return handled;
    };
    // Neither edited nor in caret mode: the caret and the editor are not asked.
    QVERIFY(!press());
    // Both counters only ever go up, so a sum of 0 means that neither was called.
    QCOMPARE(view.caretKeys + part.editorKeys, 0);
    part.caretMode = true;
    QVERIFY(!press());
    QCOMPARE(view.caretKeys, 1);
    QCOMPARE(part.editorKeys, 0); // not editable: the editor stays out of it
    view.takesKeys = true;
    QVERIFY(press());
    // The view declines again and caret mode is off, so the handled result of the next press has
    // to come from the editor.
    view.takesKeys = false;
    part.caretMode = false;
    part.setEditable(true);
    QVERIFY(press());
    // Counted from the start of the test: the three presses before the part became editable never
    // reached the editor.
    QCOMPARE(part.editorKeys, 1);
    document->detach();
}

void TestElementStyle::wheelEventsToScrollableBox()
{
    RenderedDocument page;
    auto* element = static_cast<ElementImpl*>(page.boxElement<EventBox>(QStringLiteral("e"), page.body));
    auto* box = static_cast<EventBox*>(element->renderer());
    orvel::RenderStyle* style = newStyle();
    // Set together with clipping below: the box must both clip its overflow and have a scrolling
    // overflow value to be one the user can scroll.
    style->setOverflowX(orvel::RenderStyle::OverflowScroll);
    box->setStyle(style);
    box->setClipsOverflow(true);
    // Lets the box accept whatever it is offered. It stays set for the key event, so that event
    // remaining unhandled means it was not offered to the box at all.
    box->handles = true;
    auto* wheel = new EventImpl(MOUSESCROLL_EVENT, true, true);
    wheel->ref();
    element->defaultEventHandler(wheel);
    QVERIFY(wheel->defaultHandled());
    wheel->deref();
    // Key events go to the box only when the element has focus and is the target.
    auto* keyUp = new EventImpl(KEYUP_EVENT, true, true);
    keyUp->ref();
    element->defaultEventHandler(keyUp);
    QVERIFY(!keyUp->defaultHandled());
    // Still 1 from the wheel event; the element has no focus, so the key release was not passed
    // on.
    QCOMPARE(box->handledEvents, 1);
    keyUp->deref();
}

// The test class is declared in a .cpp file, so its moc code has to be included below, after the
// class is complete.
QTEST_MAIN(TestElementStyle)
#include "tst_element_style.moc"
