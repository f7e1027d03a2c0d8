/*
 * Gives hosts typed handles on four kinds of XML node and forwards their properties to the
 * implementation objects. One macro line per class produces the shared handle members and
 * accepts(), the test of node type. The getters rely on that type: they cast impl straight down
 * without a check of their own, and answer a null string when there is no node.
 */
#include "dom-api/dom_xml_nodes.h"

#include "dom-api/dom_handle_support.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"

namespace DOM {

// The node handles of the XML node types; each accepts the objects of one node type.
#define ORVEL_XML_NODE_HANDLE(Class, Impl, Type)                                                                       \
    ORVEL_NODE_HANDLE(Class, Node, Impl)                                                                               \
    bool Class::accepts(const NodeImpl* node)                                                                          \
    {                                                                                                                  \
        return node->nodeType() == Type;                                                                               \
    }

// The test is plain equality, so an Entity handle's accepts() answers false for a notation node.
// It reads node->nodeType() at once and therefore must not be given a null pointer.
ORVEL_XML_NODE_HANDLE(Entity, EntityImpl, ENTITY_NODE)
ORVEL_XML_NODE_HANDLE(EntityReference, EntityReferenceImpl, ENTITY_REFERENCE_NODE)
ORVEL_XML_NODE_HANDLE(Notation, NotationImpl, NOTATION_NODE)
ORVEL_XML_NODE_HANDLE(ProcessingInstruction, ProcessingInstructionImpl, PROCESSING_INSTRUCTION_NODE)

#undef ORVEL_XML_NODE_HANDLE

DOMString Entity::publicId() const
{
    // static_cast verifies nothing at run time; it holds only while an Entity handle contains
    // nothing but EntityImpl objects.
    return impl ? static_cast<EntityImpl*>(impl)->publicId() : DOMString();
}

DOMString Entity::systemId() const
{
    return impl ? static_cast<EntityImpl*>(impl)->systemId() : DOMString();
}

DOMString Entity::notationName() const
{
    return impl ? static_cast<EntityImpl*>(impl)->notationName() : DOMString();
}

DOMString Notation::publicId() const
{
    return impl ? static_cast<NotationImpl*>(impl)->publicId() : DOMString();
}

DOMString Notation::systemId() const
{
    return impl ? static_cast<NotationImpl*>(impl)->systemId() : DOMString();
}

DOMString ProcessingInstruction::target() const
{
    return impl ? static_cast<ProcessingInstructionImpl*>(impl)->target() : DOMString();
}

DOMString ProcessingInstruction::data() const
{
    return impl ? static_cast<ProcessingInstructionImpl*>(impl)->data() : DOMString();
}

void ProcessingInstruction::setData(const DOMString& data)
{
    // A null handle drops the new data silently, whereas a failure reported by the implementation
    // is thrown.
    if (!impl)
        return;
    int exceptionCode = 0;
    static_cast<ProcessingInstructionImpl*>(impl)->setData(data, exceptionCode);
    throwIfFailed(exceptionCode);
}

} // namespace DOM
