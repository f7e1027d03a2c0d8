#include "layout_printer.h"

#include "core/document_impl.h"
#include "core/node_impl.h"
#include "rendering/render_canvas.h"
#include "view/orvel_view.h"

#include <QCoreApplication>
#include <QWidget>

namespace orvelTools {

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
