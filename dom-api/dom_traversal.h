#ifndef ORVEL_DOM_API_DOM_TRAVERSAL_H
#define ORVEL_DOM_API_DOM_TRAVERSAL_H

#include "core/dom_shared.h"
#include "dom-api/dom_node.h"

namespace DOM {

class CustomNodeFilter;
class NodeFilterImpl;
class NodeIteratorImpl;
class TreeWalkerImpl;

// A handle on a node filter of the traversal objects. Hosts filter with their own code by
// deriving from CustomNodeFilter and wrapping an instance with createCustom.
class ORVEL_EXPORT NodeFilter {
public:
    enum AcceptCode { FILTER_ACCEPT = 1, FILTER_REJECT = 2, FILTER_SKIP = 3 };

    enum ShowCode : unsigned long {
        SHOW_ALL = 0xFFFFFFFF,
        SHOW_ELEMENT = 0x00000001,
        SHOW_ATTRIBUTE = 0x00000002,
        SHOW_TEXT = 0x00000004,
        SHOW_CDATA_SECTION = 0x00000008,
        SHOW_ENTITY_REFERENCE = 0x00000010,
        SHOW_ENTITY = 0x00000020,
        SHOW_PROCESSING_INSTRUCTION = 0x00000040,
        SHOW_COMMENT = 0x00000080,
        SHOW_DOCUMENT = 0x00000100,
        SHOW_DOCUMENT_TYPE = 0x00000200,
        SHOW_DOCUMENT_FRAGMENT = 0x00000400,
        SHOW_NOTATION = 0x00000800,
    };

    NodeFilter();
    NodeFilter(const NodeFilter& other);
    NodeFilter(NodeFilterImpl* impl);
    virtual NodeFilter& operator=(const NodeFilter& other);
    virtual ~NodeFilter();

    // The filter's answer for n; 0 for a null filter.
    virtual short acceptNode(const Node& n);
    virtual NodeFilterImpl* handle() const { return impl; }
    virtual bool isNull() const { return !impl; }

    // The filter keeps one reference on the custom filter.
    void setCustomNodeFilter(CustomNodeFilter* custom);
    CustomNodeFilter* customNodeFilter();

    // A new filter asking custom.
    static NodeFilter createCustom(CustomNodeFilter* custom);

protected:
    NodeFilterImpl* impl;
};

// What a host derives from to filter traversal with its own code. Counted through DomShared:
// the filter that holds it deletes it when the last holder lets go, unless deleteMe says no.
class ORVEL_EXPORT CustomNodeFilter : public DomShared {
public:
    CustomNodeFilter();
    ~CustomNodeFilter() override;

    // Accepts every node unless refined.
    virtual short acceptNode(const Node& n);
    virtual bool isNull();
    // Lets derived filters name their kind; empty (not null) here.
    virtual DOMString customNodeFilterType();
};

// A flat walk over the nodes below a root, around a reference node that survives removals.
class ORVEL_EXPORT NodeIterator {
public:
    NodeIterator()
        : impl(nullptr)
    {
    }
    NodeIterator(const NodeIterator& other);
    NodeIterator(NodeIteratorImpl* impl);
    NodeIterator& operator=(const NodeIterator& other);
    ~NodeIterator();

    Node root();
    unsigned long whatToShow();
    NodeFilter filter();
    bool expandEntityReferences();
    Node nextNode();
    Node previousNode();
    // Ends the iterator's use; later moves throw INVALID_STATE_ERR.
    void detach();

    NodeIteratorImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    NodeIteratorImpl* impl;
};

// A current node moved through the tree over the nodes the filter shows. Moves never throw.
class ORVEL_EXPORT TreeWalker {
public:
    TreeWalker()
        : impl(nullptr)
    {
    }
    TreeWalker(const TreeWalker& other);
    TreeWalker(TreeWalkerImpl* impl);
    TreeWalker& operator=(const TreeWalker& other);
    ~TreeWalker();

    Node root();
    unsigned long whatToShow();
    NodeFilter filter();
    bool expandEntityReferences();
    Node currentNode();
    void setCurrentNode(const Node& currentNode);
    Node parentNode();
    Node firstChild();
    Node lastChild();
    Node previousSibling();
    Node nextSibling();
    Node previousNode();
    Node nextNode();

    TreeWalkerImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    TreeWalkerImpl* impl;
};

} // namespace DOM

#endif
