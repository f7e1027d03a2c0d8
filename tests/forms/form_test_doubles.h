#ifndef ORVEL_TESTS_FORMS_FORM_TEST_DOUBLES_H
#define ORVEL_TESTS_FORMS_FORM_TEST_DOUBLES_H

#include "core/document_impl.h"
#include "core/event_listener.h"
#include "forms/html_generic_form_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_block.h"
#include "rendering/render_text_area.h"
#include "tests/common/owning_view.h"
#include "view/orvel_view.h"

#include <QByteArray>
#include <QMap>
#include <QStringList>

#include <functional>

namespace DOM {
class HTMLTextAreaElementImpl;
}

// One call of the component's form submission.
struct SubmittedForm {
    QString method;
    QString url;
    QByteArray data;
    QString target;
    QString contentType;
    QString boundary;
};

// A component that records its form submissions and answers the encoding and local-only questions.
class FormPart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString& code, const QString& name, DOM::NodeImpl*, bool) override
    {
        listenerRequests << name + QLatin1Char('=') + code;
        return nullptr;
    }
    bool onlyLocalReferences() const override { return localOnly; }
    QString encoding() const override { return pageEncoding; }
    void submitForm(const QString& method, const QString& url, const QByteArray& formData, const QString& target,
        const QString& contentType, const QString& boundary) override
    {
        submissions.append({method, url, formData, target, contentType, boundary});
        if (onSubmit)
            onSubmit();
    }
    void dequeueWallet(DOM::HTMLFormElementImpl*) override { ++dequeued; }
    OrvelPartBrowserExtension* browserExtension() const override { return extension; }

    QList<SubmittedForm> submissions;
    QStringList listenerRequests;
    QString pageEncoding;
    bool localOnly = false;
    int dequeued = 0;
    OrvelPartBrowserExtension* extension = nullptr;
    std::function<void()> onSubmit;
};

class FormView : public OwningView<FormPart> {
public:
    using OwningView::m_part;
};

// Runs a function for every event it hears and records the event types in a log.
class FunctionListener : public DOM::EventListener {
public:
    FunctionListener(QStringList* log, const QString& label, std::function<void(DOM::EventImpl*)> action = {})
        : m_log(log)
        , m_label(label)
        , m_action(std::move(action))
    {
    }
    void handleEvent(DOM::Event& event) override;

private:
    QStringList* m_log;
    QString m_label;
    std::function<void(DOM::EventImpl*)> m_action;
};

// An HTML document, shown by a view with a recording component when asked, with html and body
// elements in place. Elements are made through the document's factory.
class FormDocument {
public:
    explicit FormDocument(bool withView = true);
    ~FormDocument();
    FormDocument(const FormDocument&) = delete;
    FormDocument& operator=(const FormDocument&) = delete;

    DOM::DocumentImpl* document() const { return m_document; }
    DOM::ElementImpl* body() const { return m_body; }
    FormPart& part() { return m_view.m_part; }

    // A new element of the tag (reference count 0), with the attributes given as name, value pairs.
    DOM::ElementImpl* create(const QString& tag, const QStringList& attributes = {}) const;
    // create, then appended to parent.
    DOM::ElementImpl* add(DOM::NodeImpl* parent, const QString& tag, const QStringList& attributes = {}) const;
    void addText(DOM::NodeImpl* parent, const QString& text) const;
    void setAttribute(DOM::ElementImpl* element, const QString& name, const QString& value) const;
    void removeAttribute(DOM::ElementImpl* element, const QString& name) const;

private:
    FormView m_view;
    DOM::DocumentImpl* m_document;
    DOM::ElementImpl* m_body = nullptr;
};

// An input-like control for the form's tests: the input element's tag, a type number, a name and a
// value attribute, and a log of radio-group unchecks.
class TestInput : public DOM::HTMLGenericFormElementImpl {
public:
    TestInput(DOM::DocumentImpl* document, int type, DOM::HTMLFormElementImpl* form = nullptr);
    quint32 id() const override;
    bool isListedInForm() const override { return m_type != 9; }
    int formInputType() const override { return m_type; }
    QString uploadFilePath() const override { return filePath; }
    void clearUnsubmittedChange() override { changed = false; }
    bool hasUnsubmittedChange() const override { return changed; }
    void uncheckForRadioGroup(bool defaultState) override { unchecks << (defaultState ? "default" : "current"); }
    bool appendFormData(QTextCodec* codec, DOM::FormDataEntries& entries, bool multipart) override;
    void defaultEventHandler(DOM::EventImpl* event) override;

    QString filePath;
    QByteArray fileContent;
    bool changed = false;
    QStringList unchecks;
    // Event types this control's default handler saw at target.
    QStringList seen;

private:
    int m_type;
};

// The text area's render object with its event forwarding recorded: every DOM event handed to
// the widget is logged, and answered as consumed when the test says so.
class TestTextAreaRenderer : public orvel::RenderTextArea {
public:
    TestTextAreaRenderer(DOM::HTMLTextAreaElementImpl* element, QStringList* log);
    void detach() override;
    bool forwardEvent(DOM::EventImpl* event) override;

    bool consumeEvents = false;

private:
    QStringList* m_log;
};

// A textarea element whose render object is the recording one.
class RecordedTextAreaElement : public DOM::HTMLTextAreaElementImpl {
public:
    RecordedTextAreaElement(DOM::DocumentImpl* document, QStringList* log)
        : HTMLTextAreaElementImpl(document)
        , m_log(log)
    {
    }
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    TestTextAreaRenderer* recorded() const { return static_cast<TestTextAreaRenderer*>(renderer()); }

private:
    QStringList* m_log;
};

// The user types into a text area: its widget text is replaced.
void typeIntoTextArea(DOM::HTMLTextAreaElementImpl* area, const QString& text);

// A real block for parents: it takes children and has a block style of its own.
class TestContainerRenderer : public orvel::RenderBlock {
public:
    explicit TestContainerRenderer(DOM::NodeImpl* node);
    // A new container in the node's document arena.
    static TestContainerRenderer* make(DOM::NodeImpl* node);
    bool locateInDocument(int& x, int& y, bool = false) const override
    {
        x = y = 0;
        return false;
    }
    QList<orvel::RenderObject*> childList() const;
};

#endif

// Builds "form#a(div,textarea#t)"-like trees below parent: tag, an optional #id, and children in
// parentheses; "input:N" makes a TestInput of type N. Returns the first element made.
DOM::NodeImpl* buildFormTree(const FormDocument& fixture, DOM::NodeImpl* parent, const QString& notation);
// The element with that id below root, or null.
DOM::ElementImpl* elementById(DOM::NodeImpl* root, const QString& id);
