/*
 * Checks form controls against small documents: which form owns a control, how its name, disabled
 * state and focus follow from its attributes, and how events and renderers behave once it is
 * attached. A slot builds its own FormDocument, from a compact tree text or element by element, so
 * no state passes from one slot to the next. Ownership is asked from both sides, the control's
 * form() and the form's controls(), because the two have to agree. Tests that need rendering put a
 * container renderer on the body before they attach a control, and detach the control before the
 * container. Nodes that lose their parent are held by a NodeRef or by ref() while they are still
 * inspected.
 */
#include "form_test_doubles.h"

#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "core/key_event_impl.h"
#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "forms/html_button_element_impl.h"
#include "forms/html_field_set_element_impl.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_label_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "rendering/render_fieldset.h"

#include <QKeyEvent>
#include <QTextEdit>
#include <QtTest>

using namespace DOM;

namespace {

// Looks up a control by id below root. The check comes before the downcast, so an id that is
// missing or belongs to an element that is no form control gives null instead of a bad cast.
HTMLGenericFormElementImpl* control(NodeImpl* root, const QString& id)
{
    ElementImpl* element = elementById(root, id);
    return element && element->isGenericFormElement() ? static_cast<HTMLGenericFormElementImpl*>(element) : nullptr;
}

// Counts entries instead of testing for presence, so a control that was registered twice shows up
// as 2. A null form counts as 0.
int occurrences(HTMLFormElementImpl* form, HTMLGenericFormElementImpl* member)
{
    return form ? form->controls().count(member) : 0;
}

} // namespace

// Qt Test runs the private slots in the order of declaration. A slot with the suffix _data fills a
// table, and the slot without the suffix then runs once per row, fetching the columns by name.
class TestFormControls : public QObject {
    Q_OBJECT
private slots:
    void membership_data();
    void membership();
    void joinsOnceOnInsertionAndAttach();
    void leavesOnRemovalAndJoinsTheNextForm();
    void removalsKeepTheOrder_data();
    void removalsKeepTheOrder();
    void destroyedFormLeavesNoOwner();
    void pastNames();
    void name_data();
    void name();
    void disabledAndReadOnlyFollowTheirAttributes();
    void focusability_data();
    void focusability();
    void defaultHandling();
    void widgetForwardingAndWheel();
    void tabOutOfTextArea();
    void editableWidgetNotices();
    void fieldsetRenderer();
    void oneRendererPerAttach_data();
    void oneRendererPerAttach();
};

void TestFormControls::membership_data()
{
    // The tree text reads tag#id, with children in parentheses and siblings separated by commas.
    // The control under test has the id c in each row.
    QTest::addColumn<QString>("tree");
    QTest::addColumn<QString>("expectedForm"); // id of the owning form, empty for none

    QTest::newRow("child of form") << "form#f(textarea#c)"
                                   << "f";
    QTest::newRow("deep in form") << "form#f(div(p(button#c)))"
                                  << "f";
    // The text area is a sibling of the form, so coming later in the document is not enough to
    // belong to it.
    QTest::newRow("after a closed form") << "form#f,textarea#c"
                                         << "";
    // Both forms are ancestors of c. The inner one owns it, and the outer one must not list it as
    // well.
    QTest::newRow("nested forms: the nearest") << "form#a(div(form#b(textarea#c)))"
                                               << "b";
    QTest::newRow("label searches") << "form#f(label#c)"
                                    << "f";
    QTest::newRow("fieldset and legend") << "form#f(fieldset#c(legend))"
                                         << "f";
    // The tree builder leaves a form met in table structure empty, as a child of the table; the rows
    // after it belong to it.
    QTest::newRow("misplaced form in table") << "table(form#f,tbody(tr(td(textarea#c))))"
                                             << "f";
    // An empty section stands between the form and the one that holds the label, so the form has
    // to be found past a sibling that is not a form.
    QTest::newRow("misplaced form, later section") << "table(form#f,tbody,tbody(tr(td(label#c))))"
                                                   << "f";
    // The same order of siblings as in the table rows, but the parent is a div. An empty form
    // takes in controls outside itself only in table structure.
    QTest::newRow("same under a div finds nothing") << "div(form#f,tbody(tr(td(textarea#c))))"
                                                    << "";
    // The form has to come before the control's section. Here it follows in the same table, and c
    // stays without an owner.
    QTest::newRow("form after the control in the table") << "table(tbody(tr(td(textarea#c))),form#f)"
                                                         << "";
    QTest::newRow("no form") << "div(textarea#c)"
                             << "";
}

void TestFormControls::membership()
{
    QFETCH(QString, tree);
    QFETCH(QString, expectedForm);
    FormDocument fixture;
    buildFormTree(fixture, fixture.body(), tree);
    HTMLGenericFormElementImpl* member = control(fixture.body(), QStringLiteral("c"));
    QVERIFY(member);
    auto* expected = static_cast<HTMLFormElementImpl*>(elementById(fixture.body(), expectedForm));
    // The owner that the control reports and the search for an enclosing form must both give the
    // form named by the row, or null when the row names none.
    QCOMPARE(member->form(), expectedForm.isEmpty() ? nullptr : expected);
    QCOMPARE(member->findEnclosingForm(), expectedForm.isEmpty() ? nullptr : expected);
    if (expected)
        QCOMPARE(occurrences(expected, member), 1);
    // No other form lists it.
    for (NodeImpl* n = fixture.body(); n; n = n->traverseNextNode(fixture.body())) {
        // In the nested row the walk passes both forms: b is the expected owner and is skipped,
        // while a must count c zero times.
        if (n->isElementNode() && n->id() == ID_FORM && n != expected)
            QCOMPARE(occurrences(static_cast<HTMLFormElementImpl*>(n), member), 0);
    }
}

// Insertion and attach are two moments at which a control could register with its form. After one
// insertion and two attaches the form must still hold a single entry.
void TestFormControls::joinsOnceOnInsertionAndAttach()
{
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), QStringLiteral("form")));
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.create(QStringLiteral("textarea")));
    // Taken while the area has no parent. It is declared after the fixture, so it lets go before
    // the document is destroyed.
    NodeRef hold(area);
    QCOMPARE(area->form(), nullptr);
    int code = 0;
    form->appendChild(area, code);
    QCOMPARE(area->form(), form);
    // The second attach follows a detach, as when an element is rendered anew. Registering again
    // at that point would raise the count to 2.
    area->attach();
    area->detach();
    area->attach();
    QCOMPARE(form->controls().count(area), 1);
    QCOMPARE(form->length(), 1L);
}

// Moves a control from form a to form b by removal and insertion. In between it has no owner, and
// a must not get it back when b takes it.
void TestFormControls::leavesOnRemovalAndJoinsTheNextForm()
{
    FormDocument fixture;
    buildFormTree(fixture, fixture.body(), QStringLiteral("form#a(textarea#c),form#b"));
    auto* a = static_cast<HTMLFormElementImpl*>(elementById(fixture.body(), QStringLiteral("a")));
    auto* b = static_cast<HTMLFormElementImpl*>(elementById(fixture.body(), QStringLiteral("b")));
    HTMLGenericFormElementImpl* member = control(fixture.body(), QStringLiteral("c"));
    // Keeps the control valid between removeChild and the later appendChild, while it has no
    // parent.
    NodeRef hold(member);
    int code = 0;
    a->removeChild(member, code);
    QCOMPARE(code, 0);
    QCOMPARE(member->form(), nullptr);
    QVERIFY(a->controls().isEmpty());
    b->appendChild(member, code);
    QCOMPARE(member->form(), b);
    QCOMPARE(b->controls().count(member), 1);
    QVERIFY(a->controls().isEmpty());
}

// The form starts with six controls, c0 to c5. The first column is the order in which they are
// taken out, the second the ids that remain, separated by single spaces.
void TestFormControls::removalsKeepTheOrder_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QString>("left");
    QTest::newRow("the first ones, in order") << QStringList {"c0", "c1", "c2"} << "c3 c4 c5";
    QTest::newRow("the last") << QStringList {"c5"} << "c0 c1 c2 c3 c4";
    // Taking c2 leaves c0 c1 c3 c4 c5, and taking c0 then leaves c1 c3 c4 c5. The second removal
    // thus works on a list that has already been shortened in the middle.
    QTest::newRow("a middle one, then the first") << QStringList {"c2", "c0"} << "c1 c3 c4 c5";
    QTest::newRow("the second, then the first") << QStringList {"c1", "c0", "c3"} << "c2 c4 c5";
    QTest::newRow("all but one, out of order") << QStringList {"c4", "c0", "c5", "c1", "c2"} << "c3";
    // The list runs empty here, so the controls that join afterwards are its first entries again.
    QTest::newRow("all, in order") << QStringList {"c0", "c1", "c2", "c3", "c4", "c5"} << "";
}

// The form's list after controls leave it one by one: the others keep their order, a control that
// left is never listed, and controls that join afterwards come last.
void TestFormControls::removalsKeepTheOrder()
{
    QFETCH(QStringList, removed);
    QFETCH(QString, left);
    FormDocument fixture;
    buildFormTree(fixture, fixture.body(),
        QStringLiteral("form#f(textarea#c0,textarea#c1,textarea#c2,textarea#c3,textarea#c4,textarea#c5)"));
    auto* form = static_cast<HTMLFormElementImpl*>(elementById(fixture.body(), QStringLiteral("f")));
    // Reads the ids in the order of the form's own list, not by walking the tree, so a wrong order
    // in the list itself becomes visible.
    auto ids = [form] {
        QStringList list;
        for (HTMLGenericFormElementImpl* member : form->controls())
            list << member->getAttribute(DOMString("id")).string();
        return list.join(QLatin1Char(' '));
    };
    // A removed control has no parent any more. These references keep it alive for the checks that
    // follow and allow the first one to be appended again at the end.
    QVector<NodeRef> held;
    int code = 0;
    for (const QString& id : removed) {
        HTMLGenericFormElementImpl* member = control(fixture.body(), id);
        QVERIFY(member);
        held.append(NodeRef(member));
        form->removeChild(member, code);
        QCOMPARE(code, 0);
        QCOMPARE(member->form(), nullptr);
        // Checked after each single removal, so a stale entry is noticed at the step that left it
        // behind and not just in the final list.
        QCOMPARE(occurrences(form, member), 0);
    }
    QCOMPARE(ids(), left);
    // With three of the six removed, the length must be 3. The cast is there because QCOMPARE
    // wants both sides to have the same type and length() gives a long.
    QCOMPARE(form->length(), long(6 - removed.size()));

    auto* late = fixture.create(QStringLiteral("textarea"));
    const NodeRef lateHeld(late);
    late->setAttribute(DOMString("id"), DOMString("late"), code);
    form->appendChild(late, code);
    // The control that left first returns behind the new one, not to its old place. For the row
    // that removes c2 and then c0, the list ends as c1 c3 c4 c5 late c2.
    form->appendChild(held.first().get(), code);
    QCOMPARE(code, 0);
    QCOMPARE(ids(), (left.isEmpty() ? QString() : left + QLatin1Char(' ')) + "late " + removed.first());
}

// Controls may outlive their form. Both get the form through the constructor and are not put into
// a tree, so the references taken here are what keeps them alive when the form goes.
void TestFormControls::destroyedFormLeavesNoOwner()
{
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(fixture.create(QStringLiteral("form")));
    form->ref();
    auto* given = new TestInput(fixture.document(), 0, form);
    given->ref();
    auto* button = new HTMLButtonElementImpl(fixture.document(), form);
    button->ref();
    // Naming the form in the constructor is enough to be listed; no insertion has taken place.
    QCOMPARE(form->controls().size(), 2);
    form->deref(); // no parent: destroyed
    // The dying form has to clear the owner pointer of each control it lists. Otherwise form()
    // would return the address of a destroyed object.
    QCOMPARE(given->form(), nullptr);
    QCOMPARE(button->form(), nullptr);
    given->deref();
    button->deref();
    // Read last, so the end of the form and of both controls together must account for exactly one
    // dequeue.
    QCOMPARE(fixture.part().dequeued, 1);
}

// A form can still find a control by a name or id noted earlier. The call to rememberPastNames
// comes while the name is x and the id t, so these two are found. The later name y was not noted
// and gives null.
void TestFormControls::pastNames()
{
    FormDocument fixture;
    buildFormTree(fixture, fixture.body(), QStringLiteral("form#f(textarea#t)"));
    auto* form = static_cast<HTMLFormElementImpl*>(elementById(fixture.body(), QStringLiteral("f")));
    HTMLGenericFormElementImpl* area = control(fixture.body(), QStringLiteral("t"));
    fixture.setAttribute(area, QStringLiteral("name"), QStringLiteral("x"));
    form->rememberPastNames(area);
    fixture.setAttribute(area, QStringLiteral("name"), QStringLiteral("y"));
    QCOMPARE(form->controlByPastName(DOMString("x")), area);
    QCOMPARE(form->controlByPastName(DOMString("t")), area);
    QCOMPARE(form->controlByPastName(DOMString("y")), nullptr);
    NodeRef hold(area);
    int code = 0;
    form->removeChild(area, code);
    // Leaving the form drops both remembered names, so the lookup cannot hand out a control that
    // the form no longer owns.
    QCOMPARE(form->controlByPastName(DOMString("x")), nullptr);
    QCOMPARE(form->controlByPastName(DOMString("t")), nullptr);
}

// The attributes column is a flat list of name and value in turn. QString() is null and makes the
// test skip a step, whereas "" is a value that happens to be empty.
void TestFormControls::name_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QString>("setName"); // null: not called
    QTest::addColumn<QString>("laterAttribute"); // null: not changed
    QTest::addColumn<QString>("expected");

    QTest::newRow("no attribute") << QStringList() << QString() << QString() << "";
    QTest::newRow("empty attribute") << QStringList {"name", ""} << QString() << QString() << "";
    QTest::newRow("attribute") << QStringList {"name", "a"} << QString() << QString() << "a";
    QTest::newRow("attribute follows changes") << QStringList {"name", "a"} << QString() << "b"
                                               << "b";
    // First setName("a") is called, then the attribute is changed to b. The name stays a, while in
    // the row before, without setName, it follows the attribute.
    QTest::newRow("set name wins") << QStringList() << "a"
                                   << "b"
                                   << "a";
}

void TestFormControls::name()
{
    QFETCH(QStringList, attributes);
    QFETCH(QString, setName);
    QFETCH(QString, laterAttribute);
    QFETCH(QString, expected);
    FormDocument fixture;
    auto* area = static_cast<HTMLGenericFormElementImpl*>(fixture.add(fixture.body(), "textarea", attributes));
    if (!setName.isNull()) {
        area->setName(DOMString(setName));
        // setName writes the attribute too. This is checked before a later attribute change can
        // overwrite it.
        QCOMPARE(area->getAttribute(DOMString("name")).string(), setName);
    }
    if (!laterAttribute.isNull())
        fixture.setAttribute(area, QStringLiteral("name"), laterAttribute);
    // QString treats null and empty as equal when comparing, so the comparison with an empty
    // expected name would accept a null one. This separate check demands an empty string for a
    // control without a name.
    QVERIFY(!area->name().isNull());
    QCOMPARE(area->name().string(), expected);
}

// The presence of the attribute decides, not its value: an empty disabled and a readonly of "no"
// both switch the state on, and removing the attribute switches it off.
void TestFormControls::disabledAndReadOnlyFollowTheirAttributes()
{
    FormDocument fixture;
    auto* area = static_cast<HTMLGenericFormElementImpl*>(fixture.add(fixture.body(), "textarea"));
    fixture.setAttribute(area, QStringLiteral("disabled"), QString(""));
    QVERIFY(area->disabled());
    fixture.removeAttribute(area, QStringLiteral("disabled"));
    QVERIFY(!area->disabled());
    fixture.setAttribute(area, QStringLiteral("readonly"), QStringLiteral("no"));
    QVERIFY(area->readOnly());
    fixture.removeAttribute(area, QStringLiteral("readonly"));
    QVERIFY(!area->readOnly());
    // Unlike setName, setDisabled changes just the state of the control and leaves the attribute
    // alone.
    area->setDisabled(true);
    QVERIFY(area->disabled());
    QVERIFY(!area->hasAttribute(DOMString("disabled")));

    // A fieldset keeps no disabled state, and its controls are left alone.
    auto* fieldset = static_cast<HTMLGenericFormElementImpl*>(fixture.add(fixture.body(), "fieldset"));
    auto* inner = static_cast<HTMLGenericFormElementImpl*>(fixture.add(fieldset, "textarea"));
    fixture.setAttribute(fieldset, QStringLiteral("disabled"), QString(""));
    QVERIFY(!fieldset->disabled());
    QVERIFY(!inner->disabled());
}

void TestFormControls::focusability_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<bool>("rendered"); // a text area renderer with a widget
    // Handed to isFocusable as it is. As the row names show, 2 asks about Tab and 0 about the
    // pointer.
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("focusable");

    QTest::newRow("button") << "button" << QStringList() << false << 0 << true;
    QTest::newRow("disabled button") << "button" << QStringList {"disabled", ""} << false << 0 << false;
    // With a tab index the button can be reached by Tab in spite of its disabled attribute.
    QTest::newRow("disabled with tab index")
        << "button" << QStringList {"disabled", "", "tabindex", "1"} << false << 2 << true;
    // A tab index of -1 takes the button out of the Tab order but leaves it open to the pointer.
    // The two rows differ in nothing but the kind.
    QTest::newRow("negative tab index, Tab") << "button" << QStringList {"tabindex", "-1"} << false << 2 << false;
    QTest::newRow("negative tab index, pointer") << "button" << QStringList {"tabindex", "-1"} << false << 0 << true;
    // A button takes focus without a renderer, as the first row shows; a text area does not.
    QTest::newRow("text area without renderer") << "textarea" << QStringList() << false << 0 << false;
    QTest::newRow("text area with widget") << "textarea" << QStringList() << true << 2 << true;
    QTest::newRow("label, pointer") << "label" << QStringList() << false << 0 << true;
    QTest::newRow("label, Tab") << "label" << QStringList() << false << 2 << false;
    // A label is no Tab stop by itself, but a tab index turns it into one, even when the index is
    // 0.
    QTest::newRow("label with tab index, Tab") << "label" << QStringList {"tabindex", "0"} << false << 2 << true;
}

void TestFormControls::focusability()
{
    QFETCH(QString, tag);
    QFETCH(QStringList, attributes);
    QFETCH(bool, rendered);
    QFETCH(int, kind);
    QFETCH(bool, focusable);
    FormDocument fixture;
    auto* parentRenderer = TestContainerRenderer::make(fixture.body());
    // The container is made for each row but put on the body only when the row asks for it.
    // Without a renderer on the body, the element stays without one after attach.
    fixture.body()->setRenderer(rendered ? parentRenderer : nullptr);
    ElementImpl* element = fixture.add(fixture.body(), tag, attributes);
    element->attach();
    QCOMPARE(element->isFocusable(kind), focusable);
    // The element is detached while its parent renderer still exists, and the body's pointer is
    // cleared before the container goes.
    element->detach();
    fixture.body()->setRenderer(nullptr);
    parentRenderer->detach();
}

// A press makes the control active; the release ends that and gives it the focus. The same pair
// sent to a disabled control must do neither.
void TestFormControls::defaultHandling()
{
    FormDocument fixture;
    auto* area = static_cast<HTMLGenericFormElementImpl*>(fixture.add(fixture.body(), "textarea"));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(1, 1), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);

    area->dispatchMouseEvent(&press);
    QVERIFY(area->active());
    area->dispatchMouseEvent(&release);
    QVERIFY(!area->active());
    QVERIFY(area->focused());

    // Takes back the focus won above, so a focus seen after the second release could only come
    // from that release.
    area->setFocus(false);
    area->setDisabled(true);
    area->dispatchMouseEvent(&press);
    QVERIFY(!area->active());
    area->dispatchMouseEvent(&release);
    QVERIFY(!area->focused());
}

// Sends different events to a rendered text area and checks two separate results for each: whether
// the widget was offered the event, and whether the event ended up marked as handled.
void TestFormControls::widgetForwardingAndWheel()
{
    // Declared before the fixture, so it outlives the text area that is given its address.
    QStringList log;
    FormDocument fixture;
    TestContainerRenderer& parentRenderer = *TestContainerRenderer::make(fixture.body());
    fixture.body()->setRenderer(&parentRenderer);
    auto* area = new RecordedTextAreaElement(fixture.document(), &log);
    int appendCode = 0;
    fixture.body()->appendChild(area, appendCode);
    area->attach();
    // Must not be null from here on, since the loop sets consumeEvents through it.
    QVERIFY(area->recorded());

    // The consume field sets how the widget answers; forwarded and handled are what has to follow.
    // They are independent: a click is handled without having been forwarded, an unconsumed key is
    // forwarded without being handled, and a change event is neither.
    struct Case {
        quint16 id;
        bool consume;
        bool forwarded;
        bool handled;
    };
    // Keys go to the widget; a consumed one is handled. A wheel event reaches the widget but is not
    // marked handled when the widget leaves it, so the page can scroll; other mouse events over a rendered
    // control are.
    const Case cases[] = {
        {KEYDOWN_EVENT, true, true, true},
        {KEYDOWN_EVENT, false, true, false},
        {MOUSESCROLL_EVENT, false, true, false},
        {MOUSEMOVE_EVENT, false, true, true},
        {CLICK_EVENT, false, false, true},
        {CHANGE_EVENT, false, false, false},
    };
    // Lives outside the loop, so it outlasts the key events that are built on its address.
    QKeyEvent keyA(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    for (const Case& c : cases) {
        // Both key cases write the same text, so without the reset the second would pass on the
        // entry left by the first.
        log.clear();
        area->recorded()->consumeEvents = c.consume;
        EventImpl* event = nullptr;
        if (c.id == MOUSESCROLL_EVENT || c.id == MOUSEMOVE_EVENT || c.id == CLICK_EVENT)
            event = new MouseEventImpl(c.id, true, true, nullptr, 0, 0, 0, 0, 0, 0, 0, false, false, false, false, 0,
                nullptr, nullptr, false, 0);
        else if (c.id == KEYDOWN_EVENT)
            event = new KeyboardEventImpl(&keyA, nullptr);
        else
            event = new EventImpl(c.id, true, false);
        // Held across the dispatch, because the type and the handled mark are read afterwards. The
        // deref at the end of the pass balances it.
        event->ref();
        int code = 0;
        area->dispatchEvent(event, code);
        QCOMPARE(log.contains(QStringLiteral("forward:") + event->type().string()), c.forwarded);
        QCOMPARE(event->defaultHandled(), c.handled);
        event->deref();
    }
    area->detach();
    parentRenderer.detach();
}

// Sends Tab twice, plain and with Ctrl. Plain Tab must end up handled, whereas Ctrl+Tab must stay
// unhandled.
void TestFormControls::tabOutOfTextArea()
{
    FormDocument fixture;
    TestContainerRenderer& parentRenderer = *TestContainerRenderer::make(fixture.body());
    fixture.body()->setRenderer(&parentRenderer);
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    area->attach();
    for (Qt::KeyboardModifier modifier : {Qt::NoModifier, Qt::ControlModifier}) {
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, modifier, QStringLiteral("\t"));
        auto* event = new TextEventImpl(&tab, nullptr);
        event->ref();
        int code = 0;
        area->dispatchEvent(event, code);
        // The text edit itself refuses to give up focus on Tab; the control moves it on and takes the key.
        QCOMPARE(event->defaultHandled(), modifier == Qt::NoModifier);
        event->deref();
    }
    area->detach();
    parentRenderer.detach();
}

// Writes down the notices in the order they come. A focus notice with a null widget gets a text of
// its own, so it cannot pass for a proper one.
class RecordingExtension : public OrvelPartBrowserExtension {
public:
    void focusEditableWidget(QWidget* widget) override { log << (widget ? "set" : "set null"); }
    void blurEditableWidget(QWidget*) override { log << "clear"; }
    QStringList log;
};

// Four focus events are sent, but only the pair for the enabled text area may reach the extension.
// The button and the disabled area must add nothing to the log.
void TestFormControls::editableWidgetNotices()
{
    FormDocument fixture;
    RecordingExtension extension;
    fixture.part().extension = &extension;
    TestContainerRenderer& parentRenderer = *TestContainerRenderer::make(fixture.body());
    fixture.body()->setRenderer(&parentRenderer);
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.add(fixture.body(), "textarea"));
    auto* button = static_cast<HTMLGenericFormElementImpl*>(fixture.add(fixture.body(), "button"));
    // Comes before the focus events, because the widget to be announced belongs to the renderer
    // made here.
    area->attach();
    area->dispatchUIEvent(DOMFOCUSIN_EVENT);
    area->dispatchUIEvent(DOMFOCUSOUT_EVENT);
    // Not a text-entry control.
    button->dispatchUIEvent(DOMFOCUSIN_EVENT);
    area->setDisabled(true);
    area->dispatchUIEvent(DOMFOCUSIN_EVENT);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(extension.log, (QStringList {"set", "clear"}));
    area->detach();
    parentRenderer.detach();
}

// A fieldset below a body without a renderer can be attached but gets none. Once the body has one,
// a single attach on the fieldset serves the legend inside it too.
void TestFormControls::fieldsetRenderer()
{
    FormDocument fixture;
    auto* unrendered = fixture.add(fixture.body(), "fieldset");
    unrendered->attach();
    QCOMPARE(unrendered->renderer(), nullptr);
    unrendered->detach();

    TestContainerRenderer& parentRenderer = *TestContainerRenderer::make(fixture.body());
    fixture.body()->setRenderer(&parentRenderer);
    auto* fieldset = fixture.add(fixture.body(), "fieldset");
    auto* legend = fixture.add(fieldset, "legend");
    fieldset->attach();
    QVERIFY(fieldset->renderer());
    // Exactly one child is allowed: the first fieldset is still in the body but detached, and the
    // legend's renderer must not appear beside that of its fieldset.
    QCOMPARE(parentRenderer.childList(), QList<orvel::RenderObject*> {fieldset->renderer()});
    // Fieldsets and legends make their own block renderers.
    QVERIFY(dynamic_cast<orvel::RenderFieldset*>(fieldset->renderer()));
    QVERIFY(dynamic_cast<orvel::RenderLegend*>(legend->renderer()));
    fieldset->detach();
    parentRenderer.detach();
}

void TestFormControls::oneRendererPerAttach_data()
{
    QTest::addColumn<QString>("tag");
    QTest::addColumn<bool>("widgetBox"); // the renderer hosts a widget

    QTest::newRow("button: plain element renderer") << "button" << false;
    QTest::newRow("label: plain element renderer") << "label" << false;
    QTest::newRow("fieldset: its own block renderer") << "fieldset" << false;
    QTest::newRow("text area: widget renderer") << "textarea" << true;
    QTest::newRow("select: widget renderer") << "select" << true;
    QTest::newRow("input: widget renderer") << "input" << true;
}

// Attach makes exactly one renderer, and the one placed in the parent is the element's renderer.
void TestFormControls::oneRendererPerAttach()
{
    QFETCH(QString, tag);
    QFETCH(bool, widgetBox);
    FormDocument fixture;
    TestContainerRenderer& parentRenderer = *TestContainerRenderer::make(fixture.body());
    fixture.body()->setRenderer(&parentRenderer);
    ElementImpl* element = fixture.add(fixture.body(), tag);
    element->attach();
    QVERIFY(element->renderer());
    // Comparing the whole list covers several cases at once: a second renderer would make it
    // longer, one that was never placed would leave it empty, and a different one would not match.
    QCOMPARE(parentRenderer.childList(), QList<orvel::RenderObject*> {element->renderer()});
    QCOMPARE(element->renderer()->isWidgetObject(), widgetBox);
    element->detach();
    parentRenderer.detach();
}

// Supplies main() with the application object that widgets need. The include after it brings in
// the meta-object code, which a Q_OBJECT class declared in a source file requires.
QTEST_MAIN(TestFormControls)
#include "tst_form_controls.moc"
