#include "control_doubles.h"
#include "form_test_doubles.h"

#include "core/local_name_ids.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_option_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "rendering/render_form_buttons.h"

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
        for (ElementImpl* element : qAsConst(made))
            element->detach();
        container->detach();
    }
    template <class T> T* add(const char* tag, const QStringList& attributes)
    {
        ElementImpl* element = page.document->createElement(DOMString(tag));
        element->ref();
        int code = 0;
        for (int i = 0; i + 1 < attributes.size(); i += 2)
            element->setAttribute(DOMString(attributes.at(i)), DOMString(attributes.at(i + 1)), code);
        page.body->appendChild(element, code);
        element->deref();
        made << element;
        return static_cast<T*>(element);
    }
    ControlWidgetFactory factory;
    ControlPage page;
    TestContainerRenderer* container = nullptr;
    QList<ElementImpl*> made;
};

} // namespace

class TestControlWidgets : public QObject {
    Q_OBJECT
private slots:
    void typeChangeSwapsWidget();
    void selectionReachesTheLineEdit();
    void selectTellsItsWidget();
};

void TestControlWidgets::typeChangeSwapsWidget()
{
    RenderedPage rendered;
    auto* input = rendered.add<HTMLInputElementImpl>("input", {QStringLiteral("type"), QStringLiteral("text")});
    QCOMPARE(rendered.factory.log, QStringList {QStringLiteral("input:0")});
    QVERIFY(dynamic_cast<orvel::RenderLineEdit*>(input->renderer()));

    input->setType(DOMString("password"));
    QCOMPARE(rendered.factory.log,
        (QStringList {QStringLiteral("input:0"), QStringLiteral("destroyed"), QStringLiteral("input:1")}));
    // The refused change into a file input keeps the widget it has.
    input->setType(DOMString("file"));
    QCOMPARE(rendered.factory.log.size(), 3);
    // Check boxes make their own render object; the factory is not asked.
    input->setType(DOMString("checkbox"));
    QCOMPARE(rendered.factory.log.last(), QStringLiteral("destroyed"));
    QVERIFY(dynamic_cast<orvel::RenderCheckBox*>(input->renderer()));

    // A hidden input shows nothing.
    const int logged = rendered.factory.log.size();
    auto* hidden = rendered.add<HTMLInputElementImpl>("input", {QStringLiteral("type"), QStringLiteral("hidden")});
    QVERIFY(!hidden->renderer());
    QCOMPARE(rendered.factory.log.size(), logged);
}

void TestControlWidgets::selectionReachesTheLineEdit()
{
    RenderedPage rendered;
    auto* text = rendered.add<HTMLInputElementImpl>("input", {});
    LineEditDouble* lineEdit = rendered.factory.lastLineEdit;
    text->setSelectionRange(1, 3);
    QCOMPARE(lineEdit->start, 1L);
    QCOMPARE(text->selectionStart(), 1L);
    QCOMPARE(text->selectionEnd(), 3L);
    text->select();
    QCOMPARE(rendered.factory.log.last(), QStringLiteral("selectAll"));

    // Selection offsets are a text field's only; a password field selects all but tells nothing.
    auto* password = rendered.add<HTMLInputElementImpl>("input", {QStringLiteral("type"), QStringLiteral("password")});
    rendered.factory.lastLineEdit->start = 2;
    QCOMPARE(password->selectionStart(), -1L);
    password->setSelectionStart(0);
    QCOMPARE(rendered.factory.lastLineEdit->start, 2L);
    password->select();
    QCOMPARE(rendered.factory.log.last(), QStringLiteral("selectAll"));
}

void TestControlWidgets::selectTellsItsWidget()
{
    RenderedPage rendered;
    auto* select = rendered.add<HTMLSelectElementImpl>("select", {});
    QCOMPARE(rendered.factory.log, QStringList {QStringLiteral("select")});
    int code = 0;
    select->add(new HTMLOptionElementImpl(rendered.page.document), nullptr, code);
    QVERIFY(rendered.factory.log.contains(QStringLiteral("optionsChanged")));
    rendered.factory.log.clear();
    select->setSelectedIndex(-1);
    QVERIFY(rendered.factory.log.contains(QStringLiteral("selectionChanged")));
}

QTEST_MAIN(TestControlWidgets)
#include "tst_control_widgets.moc"
