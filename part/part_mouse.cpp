// What the component does with the mouse input the view hands it: click, double- and
// triple-click selections, selections extended by dragging and by shift-clicks, drags of links
// and images out of the page, the link under the mouse for the status bar, middle-click paste,
// the selection buffer of the clipboard and auto-scrolling while a selection is dragged.

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "dom-api/dom_node.h"
#include "html/html_image_element_impl.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/rulo/pixmap_for_url.h"
#include "platform/rulo/zurl_mime_data.h"
#include "platform/ziconthemes/zicon_loader.h"
#include "rendering/render_layer.h"
#include "rendering/render_object.h"
#include "settings/orvel_global.h"
#include "view/draw_contents_event.h"
#include "view/orvel_view.h"
#include "view/part_mouse_events.h"

#include <QApplication>
#include <QClipboard>
#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>

namespace {

// Tests for the IMG id alone, so other elements that show pictures do not count. Callers also rely
// on it before casting a node to HTMLImageElementImpl; null gives false.
bool isImageElement(const DOM::NodeImpl* node)
{
    return node && node->isElementNode() && node->id() == DOM::ID_IMG;
}

// Null gives false, so the node of an empty position can be passed in unchecked, as selectByClick
// does.
bool isTextLike(const DOM::NodeImpl* node)
{
    return node && (node->isTextNode() || node->nodeType() == DOM::NodeImpl::CDATA_SECTION_NODE);
}

// The editing position under (x, y) in the node; the node's first caret offset when the point
// gives none.
DOM::Position clickPosition(DOM::NodeImpl* node, int x, int y)
{
    DOM::Position position = node->positionForCoordinates(x, y);
    // A node without a renderer has no caret offset to ask for, so the position falls back to
    // offset 0.
    if (position.isNull())
        position = DOM::Position(node, node->renderer() ? node->renderer()->firstCaretOffset() : 0);
    return position;
}

// The node under (x, y) on the document's root layer; null without a rendered root.
DOM::NodeImpl* hitTestNode(DOM::DocumentImpl* document, int x, int y)
{
    orvel::RenderObject* root = document ? document->renderer() : nullptr;
    // The layer does the hit testing, so a document that is not rendered yet, or no longer, yields
    // no node.
    if (!root || !root->ownLayer())
        return nullptr;
    orvel::HitTestRecord record;
    record.readOnly = true;
    root->ownLayer()->hitTest(record, x, y);
    return record.innerNode;
}

// An event that carries no Qt event counts as NoButton. A press then takes the default branch, and
// a double click or a middle-click paste does not happen.
Qt::MouseButton buttonOf(const orvel::PartMouseEvent* event)
{
    return event->qmouseEvent() ? event->qmouseEvent()->button() : Qt::NoButton;
}

} // namespace

void OrvelPart::customEvent(QEvent* event)
{
    // The type number alone decides the static_cast below, so each branch must pair a number with
    // its own class. A handled event ends here; the rest goes to the base class.
    const QEvent::Type type = event->type();
    if (type == orvel::MousePressEvent::eventType()) {
        orvelMousePressEvent(static_cast<orvel::MousePressEvent*>(event));
        return;
    }
    if (type == orvel::MouseDoubleClickEvent::eventType()) {
        orvelMouseDoubleClickEvent(static_cast<orvel::MouseDoubleClickEvent*>(event));
        return;
    }
    if (type == orvel::MouseMoveEvent::eventType()) {
        orvelMouseMoveEvent(static_cast<orvel::MouseMoveEvent*>(event));
        return;
    }
    if (type == orvel::MouseReleaseEvent::eventType()) {
        orvelMouseReleaseEvent(static_cast<orvel::MouseReleaseEvent*>(event));
        return;
    }
    // The handler for this event is empty, but the branch still keeps the event from reaching
    // ReadOnlyPart.
    if (type == orvel::DrawContentsEvent::eventType()) {
        orvelDrawContentsEvent(static_cast<orvel::DrawContentsEvent*>(event));
        return;
    }
    ReadOnlyPart::customEvent(event);
}

// Records what the later handlers build on: the node and point where a drag or selection begins,
// and the link that may be dragged. This happens for every button, before the button is looked at.
void OrvelPart::orvelMousePressEvent(orvel::MousePressEvent* event)
{
    DOM::NodeImpl* inner = event->innerNode();
    d->pressNode = inner;
    d->pressX = event->x();
    d->pressY = event->y();
    // Null, not empty, means no link here. A link with an empty address is still recorded and
    // keeps the selection below, but handleMouseMoveEventDrag asks for a non-empty one and will
    // not drag it.
    if (!event->url().isNull()) {
        d->pressedLinkUrl = event->url().string();
        d->pressedLinkTarget = event->target().string();
        // Keeps the two cases apart: a null target goes with no link, an empty one with a link
        // that names no target.
        if (d->pressedLinkTarget.isNull())
            d->pressedLinkTarget = QLatin1String("");
    } else {
        d->pressedLinkUrl = QString();
        d->pressedLinkTarget = QString();
    }

    switch (buttonOf(event)) {
    case Qt::LeftButton:
        // Set before the early return, because a drag of the link or image starts only while
        // mousePressed is true.
        d->mousePressed = true;
        // A press on a link or an image keeps the selection, so that it can be dragged away.
        if ((!d->pressedLinkUrl.isNull() && !isEditable()) || isImageElement(inner))
            return;
        // With the flag cleared, the next move starts a new selection at the press point, and a
        // release at the same point may collapse an old range. A shift-click sets it again in the
        // handler called next.
        d->editContext.caretFlags &= ~EditingContext::MouseFlag;
        handleMousePressEventSingleClick(event);
        break;
    // Only the button state is kept here. It suspends the hover text until the release, where the
    // paste is decided.
    case Qt::MiddleButton:
        d->mousePressed = true;
        break;
    case Qt::RightButton:
        // The context menu ends by telling the host through the part's own signal.
        popupMenu(d->pressedLinkUrl);
        break;
    default:
        break;
    }
}

// Places the caret, or with shift extends the current selection to the point. When the press hits
// no rendered node, the selection stays empty and setCaret receives it that way, so the old one is
// replaced.
void OrvelPart::handleMousePressEventSingleClick(orvel::MousePressEvent* event)
{
    DOM::NodeImpl* inner = event->innerNode();
    const QMouseEvent* qevent = event->qmouseEvent();
    const bool shift = qevent && (qevent->modifiers() & Qt::ShiftModifier);
    DOM::Selection selection;
    if (inner && inner->renderer()) {
        const DOM::Selection& current = d->editContext.caretSelection;
        // A caret has no inside to press on, and shift means extending, so both skip the hit test.
        // The early return leaves MouseFlag clear, which is what lets orvelMouseReleaseEvent
        // collapse the range.
        if (!shift && current.state() != DOM::Selection::Caret) {
            // A press inside the selection keeps it for a drag; the release may still collapse it.
            DOM::NodeImpl* hit = hitTestNode(xmlDocImpl(), event->x(), event->y());
            if (hit && hit->renderer() && hit->isPointInsideSelection(event->x(), event->y(), current))
                return;
        }
        const DOM::Position position = clickPosition(inner, event->x(), event->y());
        selection = current;
        // Shift with nothing selected yet has no base to extend from and is treated as a plain
        // press.
        if (shift && !selection.isEmpty()) {
            selection.setExtendAnchored(false);
            selection.extendTo(position);
            // The granularity of the last click still holds: after a double click on a word, a
            // shift-click further on takes in whole words, not letters.
            if (d->granularity != DOM::Selection::Character)
                selection.expand(d->granularity);
            // Marks the selection as under way, so that a drag after the shift-click goes on
            // extending it and the release does not collapse it.
            d->editContext.caretFlags |= EditingContext::MouseFlag;
        } else {
            selection.moveTo(position);
            d->granularity = DOM::Selection::Character;
        }
    }
    setCaret(selection, true);
    startAutoScroll();
}

// Chooses by click count: 2 selects a word, 3 or more a line, so a fourth quick click keeps the
// line. A count below 2 only updates the state.
void OrvelPart::orvelMouseDoubleClickEvent(orvel::MouseDoubleClickEvent* event)
{
    if (buttonOf(event) != Qt::LeftButton)
        return;
    // The release of the preceding click has cleared this, and extending by a drag needs it.
    d->mousePressed = true;
    d->editContext.caretFlags &= ~EditingContext::MouseFlag;
    if (event->clickCount() == 2)
        handleMousePressEventDoubleClick(event);
    else if (event->clickCount() > 2)
        handleMousePressEventTripleClick(event);
}

namespace {

// A double or triple click: the word or line at the point, when the point is on text, and the
// granularity kept for the drag that may follow.
void selectByClick(OrvelPart* part, orvel::MouseDoubleClickEvent* event, int granularity)
{
    // Stays empty when the point is not on text, and setCaret below then replaces the old
    // selection with nothing.
    DOM::Selection selection;
    DOM::NodeImpl* inner = event->innerNode();
    if (inner && inner->renderer()) {
        const DOM::Position position = inner->positionForCoordinates(event->x(), event->y());
        if (isTextLike(position.node())) {
            selection.moveTo(position);
            selection.expand(granularity);
        }
    }
    PartInternals* d = part->internals();
    // With the flag set, extendSelectionTo keeps this selection and grows it by the same unit. If
    // expanding left a mere caret, the flag stays clear, and a following drag starts anew by
    // character.
    if (selection.state() != DOM::Selection::Caret) {
        d->editContext.caretFlags |= EditingContext::MouseFlag;
        d->granularity = granularity;
    }
    part->setCaret(selection, true);
    part->startAutoScroll();
}

} // namespace

void OrvelPart::handleMousePressEventDoubleClick(orvel::MouseDoubleClickEvent* event)
{
    selectByClick(this, event, DOM::Selection::Word);
}

void OrvelPart::handleMousePressEventTripleClick(orvel::MouseDoubleClickEvent* event)
{
    selectByClick(this, event, DOM::Selection::Line);
}

// The order matters: each handler returns true when it has used up the move. A drag comes first,
// hovering takes the moves without a pressed button, and what remains may extend the selection.
// After a drag the part may be gone, so nothing here touches members once true comes back.
void OrvelPart::orvelMouseMoveEvent(orvel::MouseMoveEvent* event)
{
    if (handleMouseMoveEventDrag(event))
        return;
    if (handleMouseMoveEventOver(event))
        return;
    handleMouseMoveEventSelection(event);
}

bool OrvelPart::handleMouseMoveEventDrag(orvel::MouseMoveEvent* event)
{
    if (!d->dndEnabled || !d->mousePressed)
        return false;
    DOM::NodeImpl* pressed = d->pressNode.get();
    // Judged by what was pressed, not by what is under the mouse now. In editable content a link
    // is text to select, so only images can be dragged there.
    if (!((!d->pressedLinkUrl.isEmpty() && !isEditable()) || isImageElement(pressed)))
        return false;
    // The sum of both axes has to exceed the platform's distance. If that is 10, a move by 6 and 4
    // is not enough yet, while 6 and 5 starts the drag.
    const int distance = qAbs(d->pressX - event->x()) + qAbs(d->pressY - event->y());
    if (distance <= QApplication::startDragDistance())
        return false;

    QUrl url;
    QPixmap picture;
    DOM::HTMLImageElementImpl* image = nullptr;
    DOM::NodeImpl* inner = event->innerNode();
    // An image inside a link is dragged as the link; only an image without one offers its own
    // source address and picture data.
    if (isImageElement(inner) && event->url().isEmpty()) {
        auto* element = static_cast<DOM::HTMLImageElementImpl*>(inner);
        url = completeURL(element->getAttribute(DOM::DOMString("src")).string().trimmed());
        picture = OrvelGlobal::iconLoader()->loadIcon(QStringLiteral("image-x-generic"), ZIconLoader::Desktop);
        image = element;
    } else {
        url = completeURL(d->pressedLinkUrl);
        picture = Rulo::pixmapForUrl(url, 0, ZIconLoader::Desktop, 32);
    }
    // The URL leaves the page: a password in it must not go along.
    url.setPassword(QString());

    OrvelView* shown = view();
    auto* mimeData = new QMimeData;
    mimeData->setUrls({url});
    const QString referrerText = referrer();
    if (!referrerText.isEmpty())
        ZUrlMimeData::setMetaData({{QStringLiteral("referrer"), referrerText}}, mimeData);
    // An image still loading is offered by its address only.
    if (image && image->complete())
        mimeData->setImageData(image->currentImage());
    // The drag takes over the MIME data given to it, so mimeData needs no delete here.
    QDrag* drag = new QDrag(shown ? static_cast<QObject*>(shown->viewport()) : this);
    drag->setMimeData(mimeData);
    if (!picture.isNull())
        drag->setPixmap(picture);

    stopAutoScroll();
    // The drag runs an event loop of its own, in which the page may go and the part with it.
    const QPointer<OrvelPart> self(this);
    // The drag object may already be deleted when exec returns; the guard prevents a second
    // deletion.
    const QPointer<QDrag> guard(drag);
    drag->exec(Qt::CopyAction);
    if (guard)
        guard->deleteLater();
    // From here on d may no longer exist, so returning comes before any use of it.
    if (!self)
        return true;
    // The press ended with the drop. Were it left set, later moves would be taken for dragging and
    // the hover text would stay silent.
    d->mousePressed = false;
    d->pressedLinkUrl = QString();
    d->pressedLinkTarget = QString();
    return true;
}

// Reports the link under the mouse to the host. It takes every move made with no button pressed,
// over a link or not, and declines the others so that they can reach the selection handler.
bool OrvelPart::handleMouseMoveEventOver(orvel::MouseMoveEvent* event)
{
    if (d->mousePressed)
        return false;
    const DOM::DOMString url = event->url();
    const DOM::DOMString target = event->target();
    if (!url.isEmpty()) {
        DOM::NodeImpl* inner = event->innerNode();
        auto* image = isImageElement(inner) ? static_cast<DOM::HTMLImageElementImpl*>(inner) : nullptr;
        // An image that also names a client-side map through useMap is left to the ordinary link
        // branch.
        if (image && image->isMap() && image->useMap().isEmpty() && image->renderer()) {
            // A server-side image map: the server wants the point relative to the image.
            int ax = 0;
            int ay = 0;
            image->renderer()->locateInDocument(ax, ay);
            // With the image at (100, 20) and the mouse at (130, 45), the link gets "?30,25"
            // appended. The result differs from point to point, so this branch reports on each
            // move without comparing.
            d->hoverUrl = url.string() + QStringLiteral("?%1,%2").arg(event->x() - ax).arg(event->y() - ay);
            d->hoverTarget = target.string();
            overURL(d->hoverUrl, d->hoverTarget, false);
        } else if (d->hoverUrl.isEmpty() || d->hoverUrl != url.string() || d->hoverTarget != target.string()) {
            d->hoverUrl = url.string();
            d->hoverTarget = target.string();
            overURL(d->hoverUrl, d->hoverTarget, false);
        }
    } else if (!d->hoverUrl.isEmpty()) {
        // Runs once on leaving a link; further moves over plain content find no hover address to
        // reset.
        resetHoverText();
    }
    return true;
}

void OrvelPart::handleMouseMoveEventSelection(orvel::MouseMoveEvent* event)
{
    const QMouseEvent* qevent = event->qmouseEvent();
    DOM::NodeImpl* inner = event->innerNode();
    // The buttons held during the move are checked as well, so a middle-button press sets
    // mousePressed but selects nothing.
    if (!d->mousePressed || !qevent || !(qevent->buttons() & Qt::LeftButton) || !inner || !inner->renderer())
        return;
    extendSelectionTo(event->x(), event->y(), inner);
}

// Moves the end of the selection to the point and keeps its base. A point that gives no position
// leaves the selection as it was. After a double or triple click the flag is already set, so the
// drag grows the word or line instead of starting over.
void OrvelPart::extendSelectionTo(int x, int y, DOM::NodeImpl* innerNode)
{
    if (!innerNode)
        return;
    const DOM::Position position = innerNode->positionForCoordinates(x, y);
    if (position.isNull())
        return;
    DOM::Selection selection = d->editContext.caretSelection;
    selection.setExtendAnchored(false);
    if (!(d->editContext.caretFlags & EditingContext::MouseFlag)) {
        // The first move of a drag starts a new selection where the drag began: at the press,
        // which the first move reported may lie letters or lines away from.
        d->editContext.caretFlags |= EditingContext::MouseFlag;
        d->granularity = DOM::Selection::Character;
        DOM::NodeImpl* pressed = d->pressNode.get();
        const DOM::Position start
            = pressed && pressed->renderer() ? clickPosition(pressed, d->pressX, d->pressY) : DOM::Position();
        // If the pressed node is gone or no longer rendered, the selection starts at the current
        // point instead.
        selection.moveTo(start.isNull() ? position : start);
    }
    selection.extendTo(position);
    if (d->granularity != DOM::Selection::Character)
        selection.expand(d->granularity);
    setCaret(selection, true);
}

bool OrvelPart::isExtendingSelection() const
{
    return d->editContext.caretFlags & EditingContext::MouseFlag;
}

// Ends what the press began, whichever button it was. The state is cleared first; then come the
// paste, the collapse of an untouched range and the copy to the selection buffer, which therefore
// sees the final selection.
void OrvelPart::orvelMouseReleaseEvent(orvel::MouseReleaseEvent* event)
{
    d->pressNode = nullptr;
    if (d->mousePressed) {
        setStatusBarText(QString(), PriorityHover);
        stopAutoScroll();
    }
    d->mousePressed = false;

    // Pasting on a middle click is a browser's habit, and only over no link.
    if (d->guiProfile == BrowserViewGUI && buttonOf(event) == Qt::MiddleButton && event->url().isNull()
        && d->openMiddleClick) {
        // The request goes out through the topmost part's extension, so a click in a nested frame
        // reaches the host of the whole page. Without an extension nothing is sent.
        OrvelPart* top = topmostPart();
        if (Vessa::BrowserExtension* extension = top ? top->browserExtension() : nullptr)
            emit extension->pasteRequest();
    }

    DOM::Selection& current = d->editContext.caretSelection;
    // Both coordinates must match the press exactly, and MouseFlag must be clear, which rules out
    // a selection just made by dragging, shift or a double click.
    if (!(d->editContext.caretFlags & EditingContext::MouseFlag) && event->x() == d->pressX && event->y() == d->pressY
        && current.state() == DOM::Selection::Range) {
        // A click inside a range selection left it for a drag that did not come: collapse it.
        DOM::NodeImpl* base = current.base().node();
        // Stays empty if the range has no base node or the point gives no position; the selection
        // is then cleared rather than collapsed to a caret.
        DOM::Selection collapsed;
        if (base) {
            const DOM::Position position = base->positionForCoordinates(event->x(), event->y());
            if (!position.isNull())
                collapsed.moveTo(position);
        }
        setCaret(collapsed, true);
    }

    copySelectionToSelectionBuffer(this);
    emitSelectionChanged();
}

// Puts the selected text into the selection buffer, with no-break spaces turned into plain ones.
// An empty selection leaves the buffer alone, so a plain click does not wipe what was copied
// before.
void copySelectionToSelectionBuffer(OrvelPart* part)
{
    QString text = part->selectedText();
    text.replace(QChar(0xA0), QLatin1Char(' '));
    if (text.isEmpty())
        return;
    QClipboard* clipboard = QApplication::clipboard();
    // Writing to the buffer makes the clipboard emit selectionChanged. With the slot still
    // connected, the part would react to its own copy. The result tells whether there was a
    // connection to restore, so none is added that did not exist.
    const bool connected
        = QObject::disconnect(clipboard, &QClipboard::selectionChanged, part, &OrvelPart::slotClearSelection);
    clipboard->setText(text, QClipboard::Selection);
    if (connected)
        QObject::connect(clipboard, &QClipboard::selectionChanged, part, &OrvelPart::slotClearSelection);
}

void OrvelPart::orvelDrawContentsEvent(orvel::DrawContentsEvent* event)
{
    Q_UNUSED(event);
}

void OrvelPart::startAutoScroll()
{
    // A second start without a stop would otherwise connect the slot twice and scroll twice per
    // tick.
    disconnect(&d->autoScrollTimer, &QTimer::timeout, this, &OrvelPart::slotAutoScroll);
    connect(&d->autoScrollTimer, &QTimer::timeout, this, &OrvelPart::slotAutoScroll);
    d->autoScrollTimer.setSingleShot(false);
    // Ticks every 100 ms, ten times a second, until stopAutoScroll; starting a running timer
    // restarts the interval.
    d->autoScrollTimer.start(100);
}

void OrvelPart::stopAutoScroll()
{
    disconnect(&d->autoScrollTimer, &QTimer::timeout, this, nullptr);
    d->autoScrollTimer.stop();
}

void OrvelPart::slotAutoScroll()
{
    // Without a view there is nothing to scroll, so the timer ends itself.
    if (OrvelView* shown = view())
        shown->doAutoScroll();
    else
        stopAutoScroll();
}

// Hit-tests afresh at the given point instead of using the node of an event, so it can be asked at
// any time. A caret counts as containing no point.
bool OrvelPart::isPointInsideSelection(int x, int y)
{
    const DOM::Selection& current = d->editContext.caretSelection;
    if (current.state() == DOM::Selection::Caret)
        return false;
    DOM::NodeImpl* hit = hitTestNode(xmlDocImpl(), x, y);
    return hit && hit->renderer() && hit->isPointInsideSelection(x, y, current);
}

void OrvelPart::slotSelectAll()
{
    // The current frame may hold a part of another kind; the cast then gives null and nothing is
    // selected.
    if (auto* engine = qobject_cast<OrvelPart*>(currentFrame()))
        engine->selectAll();
}

DOM::Node OrvelPart::nodeUnderMouse() const
{
    // Without a view the caller gets a null node, not an error.
    return DOM::Node(d->viewRef ? d->viewRef->nodeUnderMouse() : nullptr);
}

DOM::Node OrvelPart::nonSharedNodeUnderMouse() const
{
    return DOM::Node(d->viewRef ? d->viewRef->nonSharedNodeUnderMouse() : nullptr);
}

void OrvelPart::setDNDEnabled(bool enable)
{
    setDndEnabled(enable);
}

// Walks up through the parent parts; a part without a parent returns itself. The const_cast serves
// to hand out a modifiable part from a const method.
OrvelPart* OrvelPart::topmostPart() const
{
    auto* part = const_cast<OrvelPart*>(this);
    while (part->parentPart())
        part = part->parentPart();
    return part;
}
