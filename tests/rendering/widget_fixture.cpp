/*
 * Puts a widget host that tests can configure into a page, and paints the fill widget that tests
 * place in such hosts.
 */
#include "widget_fixture.h"

#include <QPaintEvent>
#include <QPainter>

TestHost* addHost(RenderPage& page, const QString& parentId, const QString& style, quint16 tagId)
{
    DOM::ElementImpl* parent = page.byId(parentId);
    if (!parent)
        return nullptr;
    auto* element = new HostElement(page.document, tagId);
    // Held while it has no parent: setting an attribute takes and drops a reference.
    element->ref();
    int code = 0;
    element->setAttribute(DOM::DOMString("style"), DOM::DOMString(style), code);
    parent->appendChild(element, code);
    element->deref();
    page.document->updateRendering();
    orvel::RenderObject* r = element->renderer();
    // Null also when the style, display: none for one, gives no render object.
    return r && r->isWidgetObject() ? static_cast<TestHost*>(r) : nullptr;
}

void OffscreenFill::paintEvent(QPaintEvent* event)
{
    // Counted before the alpha test, so a transparent widget still reports its paint events.
    ++paints;
    if (fill.alpha() == 0)
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), fill);
}
