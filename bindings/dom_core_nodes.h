/*
 * Declares script wrappers that sit on top of DOMNode, together with the prototype and constructor
 * objects that go with them. A wrapper reads its attributes through getOwnPropertySlot and
 * getValueProperty, and those with methods of their own add a static callMethod that takes the
 * wrapper as self. The enum in a class numbers the entries of its property and method tables, so
 * the numbers must agree with those tables. Text and comments build on the character-data wrapper
 * and inherit its attributes and its handling of writes.
 */
#ifndef ORVEL_BINDINGS_DOM_CORE_NODES_H
#define ORVEL_BINDINGS_DOM_CORE_NODES_H

// The wrappers of the node kinds besides elements, documents and attributes: document types, processing
// instructions, notations, entities, character data with its text and comment kinds, and document
// fragments, with the prototypes that carry their methods.
//
// The character-data class keeps the name "CharacterImp" that pages have long seen in type errors.

#include "bindings/dom_node.h"

namespace DOM {
// Forward declarations are enough, as the header uses these types through pointers alone. Code
// that casts to them or calls them needs the full headers.
class CharacterDataImpl;
class DocumentFragmentImpl;
class DocumentTypeImpl;
class EntityImpl;
class NotationImpl;
class ProcessingInstructionImpl;
class TextImpl;
} // namespace DOM

namespace Sarv {

// Has no put and no callMethod, so writes go the DOMNode way and its methods are those of the
// plain node prototype.
class DOMDocumentType : public DOMNode {
public:
    enum { Name = 0, Entities = 1, Notations = 2, PublicId = 3, SystemId = 4, InternalSubset = 5 };
    static const ClassInfo info;
    // Virtual, so code holding a base pointer learns the actual class. A derived wrapper that left
    // this out would report its parent's info instead.
    const ClassInfo* classInfo() const override { return &info; }
    DOMDocumentType(ExecState* exec, DOM::DocumentTypeImpl* doctype);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMNode::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
};

// Adds a target, writable data and a style sheet to the plain node. It is no DOMCharacterData, so
// the editing methods such as appendData are not offered on it.
class DOMProcessingInstruction : public DOMNode {
public:
    enum { Target = 0, Data = 1, Sheet = 2 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMProcessingInstruction(ExecState* exec, DOM::ProcessingInstructionImpl* instruction);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMNode::getOwnPropertySlot;
    // Overridden for the sake of "data"; writes to other names are passed to DOMNode::put.
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMNode::put;
    JSValue getValueProperty(ExecState* exec, int token) const;
};

// Offers two identifiers to read; everything else comes from DOMNode.
class DOMNotation : public DOMNode {
public:
    enum { PublicId = 0, SystemId = 1 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMNotation(ExecState* exec, DOM::NotationImpl* notation);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMNode::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
};

// Like the notation wrapper, but with a notation name as a third string.
class DOMEntity : public DOMNode {
public:
    enum { PublicId = 0, SystemId = 1, NotationName = 2 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMEntity(ExecState* exec, DOM::EntityImpl* entity);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMNode::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
};

// Serves as the common base of text and comments. Their wrappers share its data handling and its
// prototype's methods but each brings a prototype of its own.
class DOMCharacterData : public DOMNode {
public:
    // Attributes and methods share one run of numbers, yet are read in two places: 0 and 1 in
    // getValueProperty, 2 to 6 in callMethod. A token given to the wrong one matches no case and
    // yields null or undefined.
    enum {
        // Attributes.
        Data = 0,
        Length = 1,
        // Methods.
        SubstringData = 2,
        AppendData = 3,
        InsertData = 4,
        DeleteData = 5,
        ReplaceData = 6,
    };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMCharacterData(ExecState* exec, DOM::CharacterDataImpl* data);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMNode::getOwnPropertySlot;
    // Makes "data" writable for text and comments as well, which do not override it.
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMNode::put;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMCharacterData* self, int token, const List& args, int& exceptionCode);

    // The wrapped node in its character-data type; no reference is added for the caller.
    DOM::CharacterDataImpl* characterData() const;

protected:
    // For derived wrappers, which pass their own prototype object.
    DOMCharacterData(JSObject* prototype, DOM::CharacterDataImpl* data);
};

// Adds the text-only members; lookups that its table does not answer continue in DOMCharacterData.
class DOMText : public DOMCharacterData {
public:
    // Numbering starts again at 0, so these values overlap the base class: 0 is SplitText here and
    // Data there. WholeText is an attribute, the other two are methods.
    enum { SplitText = 0, WholeText = 1, ReplaceWholeText = 2 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMText(ExecState* exec, DOM::TextImpl* text);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMCharacterData::getOwnPropertySlot;
    JSValue getValueProperty(ExecState* exec, int token) const;
    static JSValue callMethod(ExecState* exec, DOMText* self, int token, const List& args, int& exceptionCode);
};

// Differs from its base in prototype and class info alone.
class DOMComment : public DOMCharacterData {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    // Takes a CharacterDataImpl, as the wrapper needs nothing from a comment beyond character
    // data.
    DOMComment(ExecState* exec, DOM::CharacterDataImpl* comment);
};

// Declares no property lookup of its own, so its attributes are those of DOMNode. The two selector
// methods sit on the prototype.
class DOMDocumentFragment : public DOMNode {
public:
    enum { QuerySelector = 0, QuerySelectorAll = 1 };
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    DOMDocumentFragment(ExecState* exec, DOM::DocumentFragmentImpl* fragment);
    // Both methods return null to the script when the DOM gives no result.
    static JSValue callMethod(
        ExecState* exec, DOMDocumentFragment* self, int token, const List& args, int& exceptionCode);
};

// The prototypes: each carries its interface's methods, once per interpreter.
class DOMCharacterDataProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMCharacterDataProto(ExecState* exec);
    // The way to get the object: it hands out the cached one and makes it on first use, whereas
    // the constructor would make another.
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// Its prototype is the character-data prototype, so text nodes find both sets of methods.
class DOMTextProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMTextProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// Comments have no methods of their own.
class DOMCommentProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    // Links to the character-data prototype. Without this object in between, comments would share
    // that prototype directly.
    explicit DOMCommentProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// Stands directly on the node prototype, as fragments are no character data.
class DOMDocumentFragmentProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DOMDocumentFragmentProto(ExecState* exec);
    static JSObject* self(ExecState* exec);
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

// The window's Node and DocumentFragment: neither callable nor constructible, they give instanceof its
// prototype and, for Node, the node constants.
class NodeConstructor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit NodeConstructor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// Built on the prototype that fragment wrappers get, which is what lets instanceof recognise them.
class DocumentFragmentPseudoCtor : public DOMConstructorObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }
    explicit DocumentFragmentPseudoCtor(ExecState* exec);
    static JSObject* self(ExecState* exec);
};

// The wrapper for node of the kinds above, or null when node is of another kind.
DOMNode* makeCoreNodeWrapper(ExecState* exec, DOM::NodeImpl* node);

} // namespace Sarv

#endif
