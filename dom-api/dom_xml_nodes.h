/*
 * Declares handles for entities, entity references, notations and processing instructions, each a
 * Node narrowed to one node type. They add no data members and work through the impl pointer
 * inherited from Node, so copying one into a plain Node loses nothing. Going the other way, from
 * Node to a typed handle, depends on the node's type at run time, which the private accepts()
 * tests.
 */
#ifndef ORVEL_DOM_API_DOM_XML_NODES_H
#define ORVEL_DOM_API_DOM_XML_NODES_H

#include "dom-api/dom_node.h"

namespace DOM {

// Forward declarations are enough because these types appear here only as pointers, which keeps
// the parser's headers out of host code.
class EntityImpl;
class EntityReferenceImpl;
class NotationImpl;
class ProcessingInstructionImpl;

// The node kinds of XML documents: entities and notations of a document type, entity
// references and processing instructions.

class ORVEL_EXPORT Entity : public Node {
public:
    Entity();
    Entity(const Entity& other);
    // Not explicit, so a plain Node can be passed wherever an Entity is expected.
    Entity(const Node& other);
    Entity(EntityImpl* impl);
    Entity& operator=(const Node& other);
    Entity& operator=(const Entity& other);
    ~Entity() override;

    DOMString publicId() const;
    DOMString systemId() const;
    DOMString notationName() const;

private:
    // Static, so a node can be judged before any handle holds it.
    static bool accepts(const NodeImpl* node);
};

// Adds no accessors: whatever a host reads from an entity reference it reads through the Node
// interface.
class ORVEL_EXPORT EntityReference : public Node {
public:
    EntityReference();
    EntityReference(const EntityReference& other);
    EntityReference(const Node& other);
    EntityReference(EntityReferenceImpl* impl);
    EntityReference& operator=(const Node& other);
    EntityReference& operator=(const EntityReference& other);
    ~EntityReference() override;

private:
    static bool accepts(const NodeImpl* node);
};

class ORVEL_EXPORT Notation : public Node {
public:
    Notation();
    Notation(const Notation& other);
    Notation(const Node& other);
    Notation(NotationImpl* impl);
    Notation& operator=(const Node& other);
    Notation& operator=(const Notation& other);
    ~Notation() override;

    DOMString publicId() const;
    DOMString systemId() const;

private:
    static bool accepts(const NodeImpl* node);
};

class ORVEL_EXPORT ProcessingInstruction : public Node {
public:
    ProcessingInstruction();
    ProcessingInstruction(const ProcessingInstruction& other);
    ProcessingInstruction(const Node& other);
    ProcessingInstruction(ProcessingInstructionImpl* impl);
    ProcessingInstruction& operator=(const Node& other);
    ProcessingInstruction& operator=(const ProcessingInstruction& other);
    ~ProcessingInstruction() override;

    DOMString target() const;
    DOMString data() const;
    // Can throw, unlike the two getters above, when the implementation refuses the change.
    void setData(const DOMString& data);

private:
    static bool accepts(const NodeImpl* node);
};

} // namespace DOM

#endif
