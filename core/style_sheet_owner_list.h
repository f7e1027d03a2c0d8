#ifndef ORVEL_CORE_STYLE_SHEET_OWNER_LIST_H
#define ORVEL_CORE_STYLE_SHEET_OWNER_LIST_H

#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/ordered_node_set.h"

#include <vector>

namespace DOM {

class NodeImpl;

// Whether an element of this name can bring its document a sheet: the HTML link, style and body elements, by
// name and whatever class the element has.
inline bool isStyleSheetOwnerTag(quint16 namespaceId, quint16 localNameId)
{
    return namespaceId == xhtmlNamespace
        && (localNameId == ID_LINK || localNameId == ID_STYLE || localNameId == ID_BODY);
}

// The nodes of a document's tree that can bring it a sheet, so that collecting the sheets visits these few
// instead of every node of the page. The tree builder appends in document order; a node that comes in
// anywhere else puts the list out of order, and the next reader restores the order with one walk of the tree.
class StyleSheetOwnerList {
public:
    void add(NodeImpl* node);
    void remove(NodeImpl* node) { m_nodes.remove(node); }
    // Forgets every node at once, for a tree that goes as a whole.
    void clear()
    {
        m_nodes.clear();
        m_inOrder = true;
    }

    // The nodes in document order; root is the top of the tree they are in.
    std::vector<NodeImpl*> inDocumentOrder(NodeImpl* root);

private:
    OrderedPtrSet<NodeImpl> m_nodes;
    bool m_inOrder = true;
};

} // namespace DOM

#endif
