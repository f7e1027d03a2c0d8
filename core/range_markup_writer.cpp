// The range's markup writer: the selection as an XHTML document for the clipboard.
#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/node_impl.h"
#include "core/range_impl.h"

namespace DOM {

namespace {

// Turns the range into markup by walking the tree in document order from the start container,
// appending each node to one growing string. The walk closes parents as it leaves them, even ones
// it never opened, and its counters record how far it went below or above its starting level.
// Later steps use those counters to prepend the missing start tags, then append the missing end
// tags, then wrap the result in the surrounding formatting, list and table elements. This order
// matters: each step continues from the state and the node the previous one reached. Body, html
// and doctype text goes on last.
enum : quint32 {
    TagA = 1,
    TagB = 8,
    TagBody = 14,
    TagDel = 25,
    TagFont = 34,
    TagH1 = 38,
    TagH5 = 42,
    TagHtml = 46,
    TagI = 47,
    TagLi = 60,
    TagOl = 73,
    TagS = 81,
    TagStrike = 88,
    TagStrong = 89,
    TagTable = 93,
    TagTbody = 94,
    TagTr = 101,
    TagU = 103,
    TagUl = 104,
};

// Table depth set on entering and on leaving ids 94 to 101 while the depth is 0.
const int enteringDepth[] = {1, 1, 0, 1, 1, 1, 0, 1};
// Indexed by id minus 94, so it must keep eight entries, in step with the bounds in
// isTableSection.
const int leavingDepth[] = {-1, -1, 0, -1, -1, -1, 0, -1};

// Gives 0 for anything but an element, which matches none of the ids above.
quint32 tagOf(const NodeImpl* node)
{
    return node->isElementNode() ? node->id() : 0;
}

bool isTableSection(quint32 id)
{
    return id >= TagTbody && id <= TagTr;
}

// Leaves the tag unfinished: callers append either ">" or "/>", depending on whether the element
// has children.
QString openMarkup(const NodeImpl* node)
{
    if (const ElementImpl* element = dynamic_cast<const ElementImpl*>(node))
        return element->openTagMarkup(true).string();
    return QLatin1Char('<') + node->nodeName().string();
}

QString endTag(const NodeImpl* node)
{
    const ElementImpl* element = dynamic_cast<const ElementImpl*>(node);
    return QLatin1String("</") + (element ? element->qualifiedTagName() : node->nodeName()).string() + QLatin1Char('>');
}

// A negative start or end means that side is not cut.
QString textPiece(const NodeImpl* node, long start, long end)
{
    if (const TextImpl* text = dynamic_cast<const TextImpl*>(node))
        return text->rangeMarkup(start, end).string();
    QString data = node->nodeValue().string();
    // The end is cut first, while both offsets still count from the start of the data: for
    // "abcdef" with 2 and 5, "abcde" becomes "cde".
    if (end >= 0)
        data.truncate(int(end));
    if (start > 0)
        data.remove(0, int(start));
    return data.toHtmlEscaped();
}

} // namespace

DOMString RangeImpl::toHTML(int& exceptionCode) const
{
    if (m_detached) {
        exceptionCode = 11;
        return DOMString();
    }
    // An empty selection gives an empty string, without the doctype or body wrapper.
    if (m_startContainer == m_endContainer && m_endOffset <= m_startOffset)
        return DOMString("");

    QString output;
    // Elements opened minus elements closed. It goes negative when the walk leaves an ancestor of
    // the start, and lowestLevel keeps the deepest such value.
    int openCount = 0;
    int lowestLevel = 0;
    int tableDepth = 0;
    bool listFlag = false;
    bool bodySeen = false;
    bool htmlSeen = false;

    NodeImpl* n = m_startContainer;
    while (n) {
        const quint32 id = tagOf(n);
        if (n->isElementNode()) {
            if (id == TagTable)
                ++tableDepth;
            else if (id == TagBody)
                bodySeen = true;
            else if (id == TagHtml)
                htmlSeen = true;
            else if (id == TagLi)
                listFlag = true;
            // A row or section met outside a table counts as depth 1, so that the context loop
            // later adds the elements around it. A walk starting at a tr (101) reads entry 7 and
            // sets 1.
            if (tableDepth == 0 && isTableSection(id))
                tableDepth = enteringDepth[id - TagTbody];
            // Childless headings with ids 38 to 42 produce no output; the range test relies on
            // those ids being consecutive.
            const bool emptyHeading = !n->firstChild() && id >= TagH1 && id <= TagH5;
            if (!emptyHeading) {
                output += openMarkup(n);
                if (n->firstChild()) {
                    output += QLatin1Char('>');
                    ++openCount;
                } else {
                    output += QLatin1String("/>");
                }
            }
        } else if (n->nodeType() == NodeImpl::TEXT_NODE || n->nodeType() == NodeImpl::CDATA_SECTION_NODE) {
            const bool cdata = n->nodeType() == NodeImpl::CDATA_SECTION_NODE;
            if (cdata)
                output += QLatin1String("<![CDATA[ ");
            // Only the boundary containers are cut; -1 takes the text whole on that side.
            output += textPiece(n, n == m_startContainer ? m_startOffset : -1, n == m_endContainer ? m_endOffset : -1);
            if (cdata)
                output += QLatin1String(" ]]>");
            if (n == m_endContainer)
                break;
        }
        // A last child of the end container ends the walk once nothing below it is left.
        if (n->parentNode() == m_endContainer && !n->nextSibling() && !n->firstChild())
            break;
        NodeImpl* next = nullptr;
        if (n->firstChild()) {
            if (n != m_startContainer || m_startOffset == 0)
                next = n->firstChild();
            else
                next = n->childNode(static_cast<unsigned long>(m_startOffset));
        } else {
            // The childless child at index m_endOffset - 1 is the last one inside: with an end
            // offset of 3, the walk stops after index 2.
            if (n->parentNode() == m_endContainer && n->nodeIndex() + 1 >= m_endOffset)
                break;
            next = n->nextSibling();
        }
        NodeImpl* climb = n;
        bool finished = false;
        // With no child or sibling to go to, climb until an ancestor has a next sibling, closing
        // each element passed.
        while (!next) {
            climb = climb->parentNode();
            // Leaving the end container leaves the range; the closing below ends it.
            if (!climb || climb == m_endContainer) {
                finished = true;
                break;
            }
            if (climb->isElementNode()) {
                const quint32 parentId = tagOf(climb);
                output += endTag(climb);
                --openCount;
                lowestLevel = qMin(lowestLevel, openCount);
                if (parentId == TagTable)
                    --tableDepth;
                if (tableDepth == 0 && isTableSection(parentId))
                    tableDepth = leavingDepth[parentId - TagTbody];
                if (parentId == TagOl || parentId == TagUl)
                    listFlag = false;
            }
            next = climb->nextSibling();
        }
        if (finished)
            break;
        n = next;
    }

    // Reopen the ancestors of the start that the walk closed.
    if (lowestLevel < 0) {
        NodeImpl* ancestor = m_startContainer->parentNode();
        // One ancestor per level, innermost first, so each prepend lands outside the previous one.
        // For "c" cut from a b element and a following "d", the walk yields "c</b>d" at level -1,
        // and one step here restores the b start tag.
        for (int level = -1; level >= lowestLevel && ancestor; --level, ancestor = ancestor->parentNode()) {
            if (!ancestor->isElementNode())
                continue;
            const quint32 id = tagOf(ancestor);
            output.prepend(openMarkup(ancestor) + QLatin1Char('>'));
            if (id == TagBody)
                bodySeen = true;
            else if (id == TagHtml)
                htmlSeen = true;
            else if (id == TagLi)
                listFlag = true;
            else if (id == TagTable)
                --tableDepth;
        }
    }

    // Close what is still open around the end. An element end container that the walk
    // went into is itself open, so the closing starts with it.
    NodeImpl* reached = m_endContainer;
    bool closeEndContainer = m_endContainer->isElementNode() && m_endContainer->firstChild();
    // Brings the count down to the lowest level, where the elements reopened above also end. With
    // openCount 1 and lowestLevel -1, two elements are closed.
    while (lowestLevel < openCount) {
        if (closeEndContainer) {
            closeEndContainer = false;
        } else {
            NodeImpl* parent = reached->parentNode();
            if (!parent)
                break;
            reached = parent;
        }
        if (reached->isElementNode()) {
            const quint32 id = tagOf(reached);
            output += endTag(reached);
            if (id == TagOl || id == TagUl)
                listFlag = false;
            else if (id == TagTable)
                ++tableDepth;
        }
        --openCount;
    }

    // Formatting, list and table context around the selection.
    for (NodeImpl* ancestor = reached->parentNode(); ancestor; ancestor = ancestor->parentNode()) {
        if (!ancestor->isElementNode())
            continue;
        const quint32 id = tagOf(ancestor);
        bool wrap = false;
        switch (id) {
        case TagA:
        case TagB:
        case TagDel:
        case TagFont:
        case TagI:
        case TagS:
        case TagStrike:
        case TagStrong:
        case TagU:
            wrap = true;
            break;
        case TagLi:
            wrap = listFlag;
            break;
        case TagOl:
        case TagUl:
            // Only the nearest list wraps a selected item; clearing the flag keeps outer lists
            // out.
            wrap = listFlag;
            listFlag = false;
            break;
        case TagTable:
        case TagTbody:
        case 95:
        case 97:
        case 98:
        case 99:
        case TagTr:
            // Wraps up to and including the table that brings the depth back to 0; tables further
            // out are skipped.
            wrap = tableDepth > 0;
            if (wrap && id == TagTable)
                --tableDepth;
            break;
        default:
            wrap = id >= TagH1 && id <= TagH5;
        }
        if (wrap)
            output = openMarkup(ancestor) + QLatin1Char('>') + output + endTag(ancestor);
    }

    // A body without html gets both html and a head. Without a body, only a body element is added,
    // and with both present the output stays as it is.
    if (bodySeen && !htmlSeen) {
        output = QLatin1String("<html xmlns=\"") + QLatin1String(XHTML_NAMESPACE) + QLatin1String("\">\n<head>\n")
            + QLatin1String("<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\" />\n")
            + QLatin1String("<meta name=\"Generator\" content=\"Orvel, the Zamo Web Page Viewer\" />\n")
            + QLatin1String("</head>\n") + output + QLatin1String("</html>");
    } else if (!bodySeen) {
        output = QLatin1String("<body>") + output + QLatin1String("</body>");
    }
    output.prepend(
        QLatin1String("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" \"DTD/xhtml1-strict.dtd\">\n"));
    return DOMString(output);
}

} // namespace DOM
