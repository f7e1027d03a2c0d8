/*
 * Drives form controls with synthetic keys and records the events that come out. FormControlPage
 * registers EventLog listeners at the document, and these append to its events list, which a test
 * reads after typing or changing an attribute.
 */
#include "form_control_fixture.h"

#include "core/element_impl.h"
#include "core/event_impl.h"
#include "core/event_name_ref.h"
#include "dom-api/dom_event.h"
#include "rendering/render_canvas.h"

#include <QKeyEvent>

void EventLog::handleEvent(DOM::Event& event)
{
    DOM::EventImpl* impl = event.handle();
    auto* target = dynamic_cast<DOM::ElementImpl*>(impl->target());
    // A target that is not an element gives an empty id, so the entry starts with the colon.
    const QString id = target ? target->getAttribute(DOM::DOMString("id")).string() : QString();
    *m_log << id + QLatin1Char(':') + impl->type().string();
    if (impl->id() == DOM::SUBMIT_EVENT)
        impl->preventDefault();
}

void typeInto(DOM::ElementImpl* element, const QString& text)
{
    for (const QChar c : text) {
        // Qt's codes for letters are their upper-case characters, so "a" is sent as 65, Key_A. Tab
        // needs its own case because its character is 9, which is not Key_Tab.
        const int key = c == QLatin1Char('\t') ? int(Qt::Key_Tab) : int(c.toUpper().unicode());
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(c));
        if (!element->dispatchKeyEvent(&press, false))
            element->dispatchKeyEvent(&press, true);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(c));
        element->dispatchKeyEvent(&release, false);
    }
}

FormControlPage::FormControlPage(const QString& markup, const QString& css)
    : RenderPage(markup, css)
{
    // One listener at the document hears every control's change and every form's submit.
    document->addEventListener(DOM::CHANGE_EVENT, new EventLog(&events), true);
    // The last argument asks for capture, so the document hears the event on its way down, whether
    // or not it bubbles.
    document->addEventListener(DOM::SUBMIT_EVENT, new EventLog(&events), true);
    relayout();
}

void FormControlPage::relayout()
{
    // The render tree must be current before it is laid out; a page may have no root at all.
    document->updateRendering();
    if (root())
        root()->layout();
}

void FormControlPage::setAttribute(const QString& id, const QString& name, const QString& value)
{
    DOM::ElementImpl* element = byId(id);
    int code = 0;
    element->setAttribute(DOM::DOMString(name), DOM::DOMString(value), code);
    relayout();
}
