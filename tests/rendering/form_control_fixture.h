#ifndef ORVEL_TESTS_RENDERING_FORM_CONTROL_FIXTURE_H
#define ORVEL_TESTS_RENDERING_FORM_CONTROL_FIXTURE_H

// Pages of real form controls: the elements with their render objects and widgets, and a log of
// the change and submit events they send.

#include "render_fixture.h"

#include "core/event_listener.h"

#include <QStringList>

// Writes "id:type" for every event it hears; a submit is cancelled after it was written, so no
// form leaves the test.
class EventLog : public DOM::EventListener {
public:
    explicit EventLog(QStringList* log)
        : m_log(log)
    {
    }
    void handleEvent(DOM::Event& event) override;

private:
    QStringList* m_log;
};

// Types the text at the element as the host view delivers keys: a key down and, unless that was
// handled, a key press; the press's default handling passes the key on to the control's widget.
void typeInto(DOM::ElementImpl* element, const QString& text);

// A page laid out at once, whose form controls log their change events and whose forms log
// (and cancel) their submissions into events.
class FormControlPage : public RenderPage {
public:
    explicit FormControlPage(const QString& markup, const QString& css = QString());

    // Lays the page out again after a change.
    void relayout();
    template <class T> T* renderer(const QString& id) const { return dynamic_cast<T*>(rendererById(id)); }
    // Sets an attribute on the element with the id and brings the rendering up to date.
    void setAttribute(const QString& id, const QString& name, const QString& value);

    QStringList events;
};

#endif
