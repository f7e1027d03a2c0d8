// Where the events of the view, of its viewport, of its contents widget and of the widgets
// that pages host go: input and paint events of the contents widget reach the view's own
// handlers, the viewport handles no input, hosted widgets that the page paints never paint on
// their own, and tool tips come from the title attributes under the pointer.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "html/html_document_impl.h"
#include "html/html_image_element_impl.h"
#include "html/html_map_element_impl.h"
#include "part/orvel_part.h"
#include "platform/rulo/zurl_requester.h"
#include "rendering/render_object.h"
#include "rendering/render_widget.h"
#include "view/orvel_view.h"
#include "view/orvel_view_state.h"

#include <QChildEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMoveEvent>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>

namespace {

bool isRedirectedChild(QWidget* widget)
{
    auto* engineWidget = dynamic_cast<orvel::OrvelWidget*>(widget);
    return engineWidget && engineWidget->widgetState()->offscreen;
}

// Mouse, wheel, drag-and-drop and context-menu events.
bool isPointerInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

bool isNavigationKey(int key)
{
    return key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_Left || key == Qt::Key_Up || key == Qt::Key_Right
        || key == Qt::Key_Down;
}

// The area under a point of an image with a client-side map whose title is not empty, with its
// rectangle in document coordinates; false when there is none.
bool titledMapArea(DOM::ElementImpl* element, int contentsX, int contentsY, QString& text, QRect& rect)
{
    auto* image = dynamic_cast<DOM::HTMLImageElementImpl*>(element);
    if (!image || image->useMap().isEmpty())
        return false;
    auto* document = dynamic_cast<DOM::HTMLDocumentImpl*>(element->document());
    if (!document)
        return false;
    DOM::HTMLMapElementImpl* map = document->findMap(image->useMap());
    orvel::RenderObject* renderer = image->renderer();
    int x = 0;
    int y = 0;
    if (!map || !renderer || !renderer->locateInDocument(x, y))
        return false;
    const int width = renderer->boxWidth() - renderer->borderLeftWidth() - renderer->borderRightWidth()
        - renderer->paddingLeft() - renderer->paddingRight();
    const int height = renderer->boxHeight() - renderer->borderTopWidth() - renderer->borderBottomWidth()
        - renderer->paddingTop() - renderer->paddingBottom();
    orvel::HitTestRecord hit;
    hit.readOnly = true;
    if (!map->mapAreaAtPoint(contentsX - x, contentsY - y, width, height, hit))
        return false;
    auto* area = dynamic_cast<DOM::HTMLAreaElementImpl*>(hit.innerNode);
    if (!area)
        return false;
    const QString title = area->getAttribute(DOM::DOMString("title")).string();
    const QRegion region = area->regionForSize(width, height);
    if (title.isEmpty() || region.isEmpty())
        return false;
    text = title;
    rect = region.boundingRect().translated(x, y);
    return true;
}

} // namespace

bool OrvelView::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::PaletteChange:
        slotPaletteChanged();
        return QScrollArea::event(event);
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::DragLeave:
    case QEvent::Drop:
        // Past the scroll area's own drag handling, to the view's handlers.
        return QWidget::event(event);
    case QEvent::LayoutRequest:
    case QEvent::StyleChange:
        // Past the scroll area's handling, which would resize the contents widget.
        updateScrollBars();
        return QAbstractScrollArea::event(event);
    case QEvent::ToolTip:
        showToolTip(static_cast<QHelpEvent*>(event));
        return false;
    default:
        return QScrollArea::event(event);
    }
}

bool OrvelView::viewportEvent(QEvent* event)
{
    // Input reaches the view through its contents widget only.
    if (isPointerInput(event->type()))
        return false;
    return QAbstractScrollArea::viewportEvent(event);
}

bool OrvelView::widgetEvent(QEvent* event)
{
    // The view's own handlers, painting onto the contents widget.
    if (isPointerInput(event->type()) || event->type() == QEvent::Paint)
        return QFrame::event(event);
    switch (event->type()) {
    case QEvent::Move:
        if (static_cast<QMoveEvent*>(event)->pos() != QPoint(0, 0)) {
            // Scrolling never moves the contents widget; whatever did is undone.
            contentsWidget()->move(0, 0);
            updateScrollBars();
            return true;
        }
        return false;
    case QEvent::ChildAdded:
    case QEvent::ChildPolished: {
        // A form control's widget is made with the contents widget as its parent and marked as
        // painted by the page only afterwards, in its own constructor: it is recognised when
        // it is first shown (polished), not when it was added.
        QObject* child = static_cast<QChildEvent*>(event)->child();
        auto* widget = qobject_cast<QWidget*>(child);
        if (widget && !widget->isWindow() && !widget->testAttribute(Qt::WA_ShowModal) && isRedirectedChild(widget)) {
            // The page's cursor shows through the control. A widget without a cursor of its own
            // already shows it, and unsetting one would still send it a cursor change event.
            if (widget->testAttribute(Qt::WA_SetCursor))
                widget->unsetCursor();
            installChildFilter(widget, true);
        }
        return false;
    }
    default:
        return false;
    }
}

void OrvelView::installChildFilter(QWidget* widget, bool recursive)
{
    if (widget->isWindow())
        return;
    if (!qobject_cast<QFrame*>(widget))
        widget->setAttribute(Qt::WA_NoSystemBackground);
    widget->setAttribute(Qt::WA_WState_InPaintEvent);
    if (widget->objectName() != QLatin1String("ZLineEditButton"))
        widget->setAttribute(Qt::WA_OpaquePaintEvent);
    widget->installEventFilter(this);
    if (!recursive)
        return;
    if (auto* frameView = qobject_cast<OrvelView*>(widget)) {
        if (frameView->contentsWidget())
            installChildFilter(frameView->contentsWidget(), false);
        installChildFilter(frameView->horizontalScrollBar(), false);
        installChildFilter(frameView->verticalScrollBar(), false);
        return;
    }
    const QList<QWidget*> children = widget->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    for (QWidget* child : children)
        installChildFilter(child, true);
}

bool OrvelView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        OrvelPart* component = part();
        DOM::DocumentImpl* document = viewDocument();
        const bool editing = (component && (component->isEditable() || component->isCaretMode()))
            || (document && document->focusNode() && document->focusNode()->isContentEditable());
        if (editing && (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier)) && isNavigationKey(key->key())) {
            // The page takes the key as a key press, not a host shortcut.
            key->accept();
            return true;
        }
    }
    // A pointer that left the view is over no link any more.
    if (event->type() == QEvent::Leave)
        if (OrvelPart* component = part())
            component->resetHoverText();

    QWidget* contents = contentsWidget();
    if (watched == contents) {
        if (widgetEvent(event))
            return true;
        if (event->type() == QEvent::Resize) {
            updateScrollBars();
            return false;
        }
        return QScrollArea::eventFilter(watched, event);
    }

    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* topChild = widget;
    while (topChild && topChild->parentWidget() != contents)
        topChild = topChild->parentWidget();
    if (!contents || !topChild || !isRedirectedChild(topChild))
        return QScrollArea::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease: {
        bool passed = false;
        if (widget->parentWidget() == contents && !qobject_cast<QScrollBar*>(widget)) {
            auto* key = static_cast<QKeyEvent*>(event);
            if (event->type() == QEvent::KeyPress)
                keyPressEvent(key);
            else
                keyReleaseEvent(key);
            key->accept();
            passed = true;
        }
        if (event->type() == QEvent::KeyPress && qobject_cast<ZUrlRequester*>(widget->parentWidget())) {
            event->ignore();
            return true;
        }
        if (passed)
            return true;
        break;
    }
    case QEvent::FocusIn:
    case QEvent::FocusOut: {
        // A click elsewhere may move the focus; other focus changes of hosted widgets are the
        // page's business.
        const auto* focus = static_cast<QFocusEvent*>(event);
        if (focus->reason() == Qt::MouseFocusReason && !underMouse())
            break;
        return true;
    }
    case QEvent::Paint:
    case QEvent::UpdateRequest:
        // The render tree paints hosted widgets into the page; they paint only while it does.
        if (orvel::RenderWidget::paintingOffscreenWidgets())
            break;
        return true;
    case QEvent::UpdateLater: {
        // A hosted widget asks to be drawn again (typed text, a tick): the page repaints the
        // widget's place, and the widget is drawn into it from there. Handing the request back
        // to the widget would post it again, for ever, since the widget stays marked as
        // painting between the page's renderings. The request's own region is not public; the
        // widget is small, and its whole rectangle is repainted.
        auto* engineWidget = dynamic_cast<orvel::OrvelWidget*>(topChild);
        if (engineWidget && !widget->rect().isEmpty()) {
            const QPoint origin = orvel::widgetContentPosition(engineWidget->widgetState());
            updateContents(widget->rect().translated(origin + widget->mapTo(topChild, QPoint(0, 0))));
        }
        return true;
    }
    default:
        break;
    }
    return QScrollArea::eventFilter(watched, event);
}

void OrvelView::showToolTip(const QHelpEvent* event)
{
    const QPoint position = event->pos();
    QRect area;
    for (DOM::NodeImpl* node = nonSharedNodeUnderMouse(); node; node = node->parentNode()) {
        if (!node->isElementNode())
            continue;
        auto* element = static_cast<DOM::ElementImpl*>(node);
        QString text;
        QRect rect;
        if (!titledMapArea(element, contentsX() + position.x(), contentsY() + position.y(), text, rect)) {
            text = element->getAttribute(DOM::DOMString("title")).string().trimmed();
            rect = element->getRect();
        }
        // The tip stays while the pointer is over any element the walk has passed.
        area |= rect.translated(-contentsX(), -contentsY());
        if (!text.isEmpty()) {
            QToolTip::showText(
                event->globalPos(), Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal), contentsWidget(), area);
            return;
        }
    }
}
