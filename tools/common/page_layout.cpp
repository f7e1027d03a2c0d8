#include "tools/common/page_layout.h"

#include "core/document_impl.h"
#include "rendering/render_canvas.h"
#include "view/orvel_view.h"

#include <QCoreApplication>
#include <QWidget>

namespace orvelTools {

bool layOutForDump(DOM::DocumentImpl* document, OrvelView* view, int width)
{
    if (!document || !view)
        return false;
    // The viewport gets exactly the asked width; bars would take their share of it.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    // A widget never shown keeps its resize pending; the view's window is shown nowhere but lays
    // out its viewport. The window may hold more than the view (its bars): the difference is
    // added once it is known.
    QWidget* window = view->window();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    window->resize(width, 768);
    window->show();
    QCoreApplication::processEvents();
    const int missing = width - view->visibleWidth();
    if (missing != 0) {
        window->resize(window->width() + missing, window->height());
        QCoreApplication::processEvents();
    }
    document->updateRendering();
    orvel::RenderObject* rootObject = document->renderer();
    if (!rootObject || !rootObject->isCanvasObject())
        return false;
    auto* root = static_cast<orvel::RenderCanvas*>(rootObject);
    root->layout();
    return true;
}

} // namespace orvelTools
