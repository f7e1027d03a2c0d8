/*
 * Checks that changes made to input and select elements through their DOM methods arrive in the Qt
 * widgets that show them. Each test sets up a RenderedPage, adds controls to its body, changes
 * them and reads the widget behind the renderer. No layout runs, so the body gets its block
 * renderer by hand and RenderedPage takes the renderers down again.
 */
#include "control_doubles.h"
#include "form_test_doubles.h"

#include "core/local_name_ids.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_option_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "rendering/render_form_buttons.h"
#include "rendering/render_line_edit.h"
#include "rendering/render_select.h"
#include "tests/common/field_animations.h"

#include <QtTest>

using namespace DOM;

namespace {

// A page whose body is rendered, so that controls appended to it get widget renderers.
struct RenderedPage {
    RenderedPage()
        : page(QString())
    {
        container = TestContainerRenderer::make(page.body);
        page.body->setRenderer(container);
    }
    ~RenderedPage()
    {
        // The controls' renderers sit below the container, so they go first. The page is a member
        // and outlives this body, so the document is still there for both steps.
        for (ElementImpl* element : qAsConst(made))
            element->detach();
        container->detach();
    }
    template <class T> T* add(const char* tag, const QStringList& attributes)
    {
        ElementImpl* element = page.document->createElement(DOMString(tag));
        // This reference keeps the new element alive through the attribute changes; once it is
        // appended, the tree holds it and the reference can go.
        element->ref();
        int code = 0;
        // Attributes are set before the element is inserted, because the type decides which
        // renderer it gets, if it gets one.
        for (int i = 0; i + 1 < attributes.size(); i += 2)
            element->setAttribute(DOMString(attributes.at(i)), DOMString(attributes.at(i + 1)), code);
        page.body->appendChild(element, code);
        element->deref();
        made << element;
        return static_cast<T*>(element);
    }
    ControlPage page;
    TestContainerRenderer* container = nullptr;
    QList<ElementImpl*> made;
};

} // namespace

class TestControlWidgets : public QObject {
    Q_OBJECT
private slots:
    void cleanupTestCase() { letFieldAnimationsEnd(); }
    void typeChangeSwapsWidget();
    void selectionReachesTheLineEdit();
    void selectTellsItsWidget();
};

void TestControlWidgets::typeChangeSwapsWidget()
{
    RenderedPage rendered;
    auto* input = rendered.add<HTMLInputElementImpl>("input", {QStringLiteral("type"), QStringLiteral("text")});
    auto* text = dynamic_cast<orvel::RenderLineEdit*>(input->renderer());
    QVERIFY(text);
    QCOMPARE(text->lineEdit()->echoMode(), QLineEdit::Normal);

    input->setType(DOMString("password"));
    // The renderer is fetched again, since the type change may have replaced the one that text
    // points to.
    auto* password = dynamic_cast<orvel::RenderLineEdit*>(input->renderer());
    QVERIFY(password);
    QCOMPARE(password->lineEdit()->echoMode(), QLineEdit::Password);
    // The refused change into a file input keeps the widget it has.
    input->setType(DOMString("file"));
    QCOMPARE(input->renderer(), static_cast<orvel::RenderObject*>(password));
    input->setType(DOMString("checkbox"));
    QVERIFY(dynamic_cast<orvel::RenderCheckBox*>(input->renderer()));

    // A hidden input shows nothing.
    auto* hidden = rendered.add<HTMLInputElementImpl>("input", {QStringLiteral("type"), QStringLiteral("hidden")});
    QVERIFY(!hidden->renderer());
}

void TestControlWidgets::selectionReachesTheLineEdit()
{
    RenderedPage rendered;
    auto* text = rendered.add<HTMLInputElementImpl>("input", {QStringLiteral("value"), QStringLiteral("abcdef")});
    QLineEdit* lineEdit = static_cast<orvel::RenderLineEdit*>(text->renderer())->lineEdit();
    // The end offset is exclusive: 1 to 3 covers the characters at 1 and 2 of "abcdef", which are
    // "bc".
    text->setSelectionRange(1, 3);
    QCOMPARE(lineEdit->selectedText(), QStringLiteral("bc"));
    QCOMPARE(text->selectionStart(), 1L);
    QCOMPARE(text->selectionEnd(), 3L);
    text->select();
    QCOMPARE(lineEdit->selectedText(), QStringLiteral("abcdef"));

    // Selection offsets are a text field's only; a password field selects all but tells nothing.
    auto* password = rendered.add<HTMLInputElementImpl>(
        "input", {QStringLiteral("type"), QStringLiteral("password"), QStringLiteral("value"), QStringLiteral("pw")});
    QLineEdit* secret = static_cast<orvel::RenderLineEdit*>(password->renderer())->lineEdit();
    // With the cursor at 1, a setSelectionStart(0) that took effect would move it to 0, so finding
    // it still at 1 shows the call was ignored.
    secret->setCursorPosition(1);
    QCOMPARE(password->selectionStart(), -1L);
    password->setSelectionStart(0);
    QCOMPARE(secret->cursorPosition(), 1);
    password->select();
    QVERIFY(secret->hasSelectedText());
}

void TestControlWidgets::selectTellsItsWidget()
{
    RenderedPage rendered;
    auto* select = rendered.add<HTMLSelectElementImpl>("select", {});
    auto* object = dynamic_cast<orvel::RenderSelect*>(select->renderer());
    QVERIFY(object);
    int code = 0;
    select->add(new HTMLOptionElementImpl(rendered.page.document), nullptr, code);
    select->add(new HTMLOptionElementImpl(rendered.page.document), nullptr, code);
    // The refresh is called by hand after each change, so the checks do not depend on when the
    // renderer would update itself.
    object->refreshFromElement();
    QCOMPARE(object->comboBox()->count(), 2);
    // A combo box selects index 0 by itself when it gets its first item, so index 1 shows that the
    // element's choice was carried over.
    select->setSelectedIndex(1);
    object->refreshFromElement();
    QCOMPARE(object->comboBox()->currentIndex(), 1);
}

QTEST_MAIN(TestControlWidgets)
#include "tst_control_widgets.moc"
