#include "layout_printer.h"

#include "core/document_impl.h"
#include "core/node_impl.h"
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

QString layoutNodeLabel(const orvel::RenderObject* object)
{
    const DOM::NodeImpl* node = object->node();
    if (object->isAnonymous() || !node)
        return QStringLiteral("-");
    switch (node->nodeType()) {
    case DOM::NodeImpl::ELEMENT_NODE:
        return QLatin1Char('<') + node->nodeName().string().toLower() + QLatin1Char('>');
    case DOM::NodeImpl::TEXT_NODE:
    case DOM::NodeImpl::CDATA_SECTION_NODE:
        return QStringLiteral("#text");
    case DOM::NodeImpl::DOCUMENT_NODE:
        return QStringLiteral("#document");
    default:
        return node->nodeName().string();
    }
}

void LayoutPrinter::print(const orvel::RenderObject* object, int depth)
{
    m_out << indent(depth) << object->debugClassName() << ' ' << layoutNodeLabel(object) << ' ' << object->xPosition()
          << ' ' << object->yPosition() << ' ' << object->boxWidth() << ' ' << object->boxHeight() << '\n';
    printContentsOf(object, depth + 1);
    for (const orvel::RenderObject* child = object->firstChildRenderer(); child; child = child->nextSibling())
        print(child, depth + 1);
}

void LayoutPrinter::printContentsOf(const orvel::RenderObject*, int) { }

} // namespace orvelTools
