/*
 * Loads markup into a real part, shows it at a fixed size and lets tests aim mouse events at its
 * content. Nodes are found by id or text, turned into document coordinates through their
 * renderers, and send() hit-tests such a point before passing the event directly to the part.
 * Coordinates hold only for the current layout, so layout() has to run after a tree change and
 * before new points are taken.
 */
#include "laid_out_page.h"
#include "view/orvel_view_mouse_event.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "part_fixture.h"
#include "rendering/render_object.h"
#include "view/orvel_view.h"
#include "view/part_mouse_events.h"

#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWidget>

LaidOutPage::LaidOutPage(const QString& markup, OrvelPart::GUIProfile profile, const QString& url)
    : part(new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, profile))
{
    // Loading comes first because layout() uses the part's document.
    loadPage(part, url, markup);
    part->widget()->resize(600, 400);
    part->widget()->show();
    layout();
}

LaidOutPage::~LaidOutPage()
{
    delete part;
}

void LaidOutPage::layout()
{
    part->view()->layout();
    // A document without a renderer has nothing more to lay out.
    if (orvel::RenderObject* root = part->xmlDocImpl()->renderer())
        root->layout();
}

DOM::ElementImpl* LaidOutPage::byId(const QString& id) const
{
    return part->xmlDocImpl()->getElementById(DOM::DOMString(id));
}

DOM::NodeImpl* LaidOutPage::text(const QString& contained) const
{
    // Walks in document order from the document itself, so the earliest match wins; an empty
    // search string matches the first text node.
    for (DOM::NodeImpl* node = part->xmlDocImpl(); node; node = node->traverseNextNode()) {
        if (node->isTextNode() && node->nodeValue().string().contains(contained))
            return node;
    }
    return nullptr;
}

QPoint LaidOutPage::pointAt(DOM::NodeImpl* text, int offset) const
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    // The node must have a renderer. A caret at x 10, y 20 with height 16 gives the point (12,
    // 28).
    text->renderer()->caretGeometry(offset, 0, x, y, width, height);
    return QPoint(x + 2, y + height / 2);
}

QPoint LaidOutPage::cornerOf(DOM::NodeImpl* node) const
{
    int x = 0;
    int y = 0;
    node->renderer()->locateInDocument(x, y);
    return QPoint(x, y);
}

void LaidOutPage::send(
    Kind kind, const QPoint& point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int clickCount)
{
    OrvelView::MouseEvent hit;
    part->xmlDocImpl()->prepareMouseEvent(true, point.x(), point.y(), &hit);
    // Indexed by Kind, so the entries must keep the order of that enum.
    static const QEvent::Type qtTypes[]
        = {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick, QEvent::MouseMove, QEvent::MouseButtonRelease};
    // After a release the button is no longer held, while a move reports it only as held: a
    // left-button Move is a drag, and one with NoButton is a hover.
    const Qt::MouseButtons held = kind == Release ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent qevent(qtTypes[kind], point, point, kind == Move ? Qt::NoButton : button, held, modifiers);
    // hit stays in scope until the event is delivered, and sendEvent returns only after that, so
    // stack objects suffice.
    DOM::NodeImpl* inner = hit.innerNode.get();
    switch (kind) {
    case Press: {
        orvel::MousePressEvent event(&qevent, point.x(), point.y(), hit.url, hit.target, inner);
        QCoreApplication::sendEvent(part, &event);
        break;
    }
    case DoubleClick: {
        orvel::MouseDoubleClickEvent event(&qevent, point.x(), point.y(), hit.url, hit.target, inner, clickCount);
        QCoreApplication::sendEvent(part, &event);
        break;
    }
    case Move: {
        orvel::MouseMoveEvent event(&qevent, point.x(), point.y(), hit.url, hit.target, inner);
        QCoreApplication::sendEvent(part, &event);
        break;
    }
    case Release: {
        orvel::MouseReleaseEvent event(&qevent, point.x(), point.y(), hit.url, hit.target, inner);
        QCoreApplication::sendEvent(part, &event);
        break;
    }
    }
}

QWidget* LaidOutPage::activateView()
{
    OrvelView* view = part->view();
    QApplication::setActiveWindow(view->window());
    if (!QTest::qWaitForWindowActive(view->window()))
        return nullptr;
    view->repaint();
    QCoreApplication::processEvents();
    // The qualified call picks QScrollArea's own widget(), whatever the view class declares under
    // that name.
    return view->QScrollArea::widget();
}
