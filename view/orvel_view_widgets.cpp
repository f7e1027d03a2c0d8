// The view's side of hosted widgets: the set of widgets whose boxes were painted and placing them
// in the contents widget.

#include "rendering/render_widget.h"
#include "view/orvel_view.h"
#include "view/orvel_view_state.h"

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
