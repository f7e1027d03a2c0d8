#ifndef ORVEL_TOOLS_DUMP_LAYOUT_PRINTER_H
#define ORVEL_TOOLS_DUMP_LAYOUT_PRINTER_H

// The layout dump: a document laid out through its view, printed as its render tree.

#include "tools/common/page_layout.h"

#include <QTextStream>

class OrvelView;

namespace DOM {
class DocumentImpl;
}

namespace orvel {
class RenderObject;
}

namespace orvelTools {

// One object a line, indented two spaces a level: class, node, x, y, width and height, x and y
// relative to the object's container as layout stores them.
class LayoutPrinter {
public:
    explicit LayoutPrinter(QTextStream& out)
        : m_out(out)
    {
    }
    virtual ~LayoutPrinter() = default;

    void print(const orvel::RenderObject* object, int depth = 0);

protected:
    // What follows an object's own line at its children's depth, before its children: an SVG
    // text's glyph placements and chunks; nothing for any other object.
    virtual void printContentsOf(const orvel::RenderObject* object, int depth);
    QTextStream& out() { return m_out; }
    static QString indent(int depth) { return QString(depth * 2, QLatin1Char(' ')); }

private:
    QTextStream& m_out;
};

// The node column: the element's name in angle brackets (an HTML element's in lower case, any
// other as written), "#text", "#document", or "-" for an anonymous object.
QString layoutNodeLabel(const orvel::RenderObject* object);

} // namespace orvelTools

#endif
