// The view's side of hosted widgets: the set of widgets whose boxes were painted, placing them in
// the contents widget, and painting this view's document into a foreign painter when the page of
// a parent frame draws it.

#include "core/document_impl.h"
#include "rendering/render_layer.h"
#include "rendering/render_widget.h"
#include "view/orvel_view.h"
#include "view/orvel_view_state.h"

#include <QPainter>

void OrvelView::setWidgetVisible(orvel::RenderWidget* renderWidget, bool visible)
{
    if (!renderWidget)
        return;
    if (visible && renderWidget->widget())
        d->visibleWidgets.insert(renderWidget, renderWidget->widget());
    else
        d->visibleWidgets.remove(renderWidget);
}

bool OrvelView::isWidgetVisible(orvel::RenderWidget* renderWidget) const
{
    return d->visibleWidgets.contains(renderWidget);
}

void OrvelView::addChild(QWidget* child, int x, int y)
{
    QWidget* contents = contentsWidget();
    if (!child || !contents)
        return;
    if (child->parentWidget() != contents)
        child->setParent(contents);
    int width = 0;
    int height = 0;
    applyTransforms(x, y, width, height);
    child->move(x, y);
}

void OrvelView::render(QPainter* painter, const QRect& rect, const QPoint& offset)
{
    DOM::DocumentImpl* document = viewDocument();
    orvel::RenderObject* root = document ? document->renderer() : nullptr;
    QWidget* port = viewport();
    if (!painter || !port)
        return;
    const QPoint portOrigin = port->mapTo(this, QPoint());
    const QRect area = rect & QRect(portOrigin, port->size());
    if (area.isEmpty())
        return;
    // The rectangle in the contents (document at zoom 100) coordinates this view scrolls over.
    const QPoint scroll(contentsX(), contentsY());
    const QRect documentArea = area.translated(scroll - portOrigin);
    painter->save();
    painter->translate(offset + portOrigin - scroll);
    painter->setClipRect(documentArea, Qt::IntersectClip);
    painter->fillRect(documentArea, palette().brush(QPalette::Active, QPalette::Base));
    if (orvel::RenderLayer* layer = root ? root->ownLayer() : nullptr)
        layer->paint(painter, documentArea, false);
    painter->restore();
}
