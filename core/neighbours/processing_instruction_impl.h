/*
 * Implements two node kinds that carry only strings of their own: a leaf with a target and data,
 * and a container that has a name and limits the types of its children. Both report their string
 * as the node name and hand out clones with a reference already taken.
 */
#ifndef ORVEL_CORE_NEIGHBOURS_PROCESSING_INSTRUCTION_IMPL_H
#define ORVEL_CORE_NEIGHBOURS_PROCESSING_INSTRUCTION_IMPL_H

// Processing instructions and entity references as the document factories make them. The
// markup parsing subsystem owns these classes; until it lands this is the whole of them.

#include "core/node_base_impl.h"

namespace DOM {

class ProcessingInstructionImpl : public NodeImpl {
public:
    ProcessingInstructionImpl(DocumentImpl* document, const DOMString& target, const DOMString& data)
        : NodeImpl(document)
        , m_target(target)
        , m_data(data)
    {
    }
    DOMString nodeName() const override { return m_target; }
    DOMString nodeValue() const override { return m_data; }
    unsigned short nodeType() const override { return PROCESSING_INSTRUCTION_NODE; }
    NodeImpl* cloneNode(bool) override
    {
        // The flag for a deep copy is ignored, as the target and data are all there is to copy.
        NodeImpl* clone = new ProcessingInstructionImpl(document(), m_target, m_data);
        // The reference is taken for the caller, who gets a raw pointer and has to release it with
        // deref().
        clone->ref();
        return clone;
    }

private:
    DOMString m_target;
    DOMString m_data;
};

class EntityReferenceImpl : public NodeBaseImpl {
public:
    EntityReferenceImpl(DocumentImpl* document, const DOMString& name)
        : NodeBaseImpl(document)
        , m_name(name)
    {
    }
    DOMString nodeName() const override { return m_name; }
    unsigned short nodeType() const override { return ENTITY_REFERENCE_NODE; }
    bool childTypeAllowed(unsigned short type) const override
    {
        // Types not listed are refused: a DOCUMENT_NODE or ATTRIBUTE_NODE matches none of the six
        // and yields false.
        return type == ELEMENT_NODE || type == TEXT_NODE || type == COMMENT_NODE || type == CDATA_SECTION_NODE
            || type == PROCESSING_INSTRUCTION_NODE || type == ENTITY_REFERENCE_NODE;
    }
    NodeImpl* cloneNode(bool) override
    {
        NodeImpl* clone = new EntityReferenceImpl(document(), m_name);
        clone->ref();
        return clone;
    }

private:
    DOMString m_name;
};

} // namespace DOM

#endif
