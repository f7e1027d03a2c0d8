/*
 * Defines a node that can hold a run of sibling nodes, limits which kinds it accepts and can copy
 * itself with or without them.
 */
#ifndef ORVEL_CORE_DOCUMENT_FRAGMENT_IMPL_H
#define ORVEL_CORE_DOCUMENT_FRAGMENT_IMPL_H

#include "core/node_base_impl.h"

namespace DOM {

// The light-weight container that moves groups of nodes.
class DocumentFragmentImpl : public NodeBaseImpl {
public:
    explicit DocumentFragmentImpl(DocumentImpl* document)
        : NodeBaseImpl(document)
    {
    }
    DOMString nodeName() const override { return DOMString("#document-fragment"); }
    unsigned short nodeType() const override { return DOCUMENT_FRAGMENT_NODE; }
    bool childTypeAllowed(unsigned short type) const override
    {
        switch (type) {
        case ELEMENT_NODE:
        case TEXT_NODE:
        case CDATA_SECTION_NODE:
        case ENTITY_REFERENCE_NODE:
        case PROCESSING_INSTRUCTION_NODE:
        case COMMENT_NODE:
            return true;
        // Attributes, documents, document types and other fragments end up here, so a fragment is
        // never a direct child of a fragment.
        default:
            return false;
        }
    }
    NodeImpl* cloneNode(bool deep) override
    {
        DocumentFragmentImpl* clone = new DocumentFragmentImpl(document());
        // This reference belongs to the caller, who must release it. It is taken before the
        // children are copied, so a passing ref() and deref() on the clone cannot destroy it.
        clone->ref();
        if (deep)
            copyChildrenInto(clone);
        return clone;
    }
};

} // namespace DOM

#endif
