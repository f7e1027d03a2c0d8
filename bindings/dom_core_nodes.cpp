/*
 * Gives scripts access to the node kinds that are not elements, documents or attributes. A wrapper
 * is picked by node type in the factory at the end; from then on a property read goes through
 * getOwnPropertySlot to the class's static table, and the token found there comes back to
 * getValueProperty, which reads the wrapped DOM node. Method calls start from a table on the
 * prototype object and arrive at the static callMethod with the same kind of token. Tokens are
 * numbered per class, so a table and the switch that reads its tokens must stay in step. DOM
 * errors travel in an exceptionCode, while conversions of script values happen here, before the
 * DOM is called.
 */
#include "bindings/dom_core_nodes.h"

#include "bindings/binding_conversions.h"
#include "bindings/css_style_sheets.h"
#include "bindings/dom_core_objects.h"
#include "bindings/dom_node_list.h"
#include "core/character_data_impl.h"
#include "core/document_fragment_impl.h"
#include "core/document_type_impl.h"
#include "core/element_impl.h"
#include "core/named_node_map_impl.h"
#include "core/node_list_impl.h"
#include "parser/entity_impl.h"
#include "parser/processing_instruction_impl.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

#include "character_data.table.h"
#include "character_data_proto.table.h"
#include "document_fragment_proto.table.h"
#include "document_type.table.h"
#include "entity.table.h"
#include "notation.table.h"
#include "processing_instruction.table.h"
#include "text.table.h"
#include "text_proto.table.h"

#include <cmath>
#include <limits>

namespace Sarv {

// The second entry links a wrapper class to its parent class and the third names its property
// table. Text and comments link to the character-data info, so a check that walks the parents sees
// them as character data too.
const ClassInfo DOMDocumentType::info = {"DocumentType", &DOMNode::info, &DOMDocumentTypeTable, nullptr};
const ClassInfo DOMProcessingInstruction::info
    = {"ProcessingInstruction", &DOMNode::info, &DOMProcessingInstructionTable, nullptr};
const ClassInfo DOMNotation::info = {"Notation", &DOMNode::info, &DOMNotationTable, nullptr};
const ClassInfo DOMEntity::info = {"Entity", &DOMNode::info, nullptr, nullptr};
const ClassInfo DOMCharacterData::info = {"CharacterImp", &DOMNode::info, &DOMCharacterDataTable, nullptr};
const ClassInfo DOMText::info = {"Text", &DOMCharacterData::info, &DOMTextTable, nullptr};
const ClassInfo DOMComment::info = {"Comment", &DOMCharacterData::info, nullptr, nullptr};
const ClassInfo DOMDocumentFragment::info = {"DocumentFragment", &DOMNode::info, nullptr, nullptr};
// The infos of the prototype objects carry no parent entry. Their inheritance comes from the
// prototype object that each constructor further down hands to DOMObject.
const ClassInfo DOMCharacterDataProto::info = {"DOMCharacterData", nullptr, &DOMCharacterDataProtoTable, nullptr};
const ClassInfo DOMTextProto::info = {"DOMText", nullptr, &DOMTextProtoTable, nullptr};
const ClassInfo DOMCommentProto::info = {"DOMComment", nullptr, nullptr, nullptr};
const ClassInfo DOMDocumentFragmentProto::info = {"DocumentFragment", nullptr, &DOMDocumentFragmentProtoTable, nullptr};
const ClassInfo NodeConstructor::info = {"NodeConstructor", nullptr, nullptr, nullptr};
const ClassInfo DocumentFragmentPseudoCtor::info = {"DocumentFragment", nullptr, nullptr, nullptr};

namespace {

// An offset or a length of character data: negative numbers and NaN count as 0, numbers beyond the range
// as the largest count, so that the DOM operation reports an offset past the end itself.
quint64 toCount(ExecState* exec, const JSValue& value)
{
    const double number = value.toInteger(exec);
    // Written as a negated comparison because any comparison with NaN is false: NaN fails "number
    // > 0" and so becomes 0 together with zero and the negative numbers.
    if (!(number > 0))
        return 0;
    // The literal has no exact double and rounds to 2^64, one more than a quint64 holds.
    // Everything from there up, infinity included, has to be caught here, since converting an
    // out-of-range double to an integer is undefined in C++.
    if (number >= 18446744073709551615.0)
        return std::numeric_limits<quint64>::max();
    return quint64(number);
}

// An offset into character data: as a count, except that a negative offset lies before the data and
// becomes one past any end, so that the DOM operation refuses it with the index-size error instead
// of working at the start.
quint64 toOffset(ExecState* exec, const JSValue& value)
{
    const double number = value.toInteger(exec);
    // An offset of -1 becomes 18446744073709551615, while toCount alone would make it 0 and the
    // operation would change the start of the text. NaN is not below 0, so it goes on to toCount
    // and ends as 0.
    if (number < 0)
        return std::numeric_limits<quint64>::max();
    return toCount(exec, value);
}

// A write to "data" sets the node's data; other names take the node wrapper's way.
template <class Impl> bool putData(ExecState* exec, const Identifier& name, const JSValue& value, Impl* node)
{
    // A template because processing instructions and character data are passed as their own
    // implementation types; what it needs from either is a setData that takes an exception code.
    // The identifier is built once and reused for later writes.
    static const Identifier data("data");
    if (name != data)
        return false;
    // The script value is turned into a string before the node is touched. A failure of setData is
    // raised here, since put has no exceptionCode parameter to hand it back through.
    int exceptionCode = 0;
    node->setData(value.toString(exec).domString(), exceptionCode);
    raiseDOMException(exec, exceptionCode);
    // True means the name was handled, even when setData failed. Returning false then would send
    // the same write on to DOMNode::put.
    return true;
}

// A node result that comes with one reference for the caller: wrapped, then the reference dropped.
JSValue adoptNode(ExecState* exec, DOM::NodeImpl* node)
{
    // Wrapping comes before the deref: the caller's reference may be the last one, and dropping it
    // first could destroy the node before the wrapper is made. A null node is still handed to
    // getDOMNode, but there is no reference to drop.
    const JSValue result = getDOMNode(exec, node);
    if (node)
        node->deref();
    return result;
}

} // namespace

// ---- DocumentType ----

DOMDocumentType::DOMDocumentType(ExecState* exec, DOM::DocumentTypeImpl* doctype)
    : DOMNode(DOMNodeProto::self(exec), doctype)
{
}

// The table is asked first and DOMNode is the fallback, so names the table lacks, such as the
// general node properties, are still answered.
bool DOMDocumentType::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMDocumentType, DOMNode>(exec, &DOMDocumentTypeTable, this, name, slot);
}

JSValue DOMDocumentType::getValueProperty(ExecState* exec, int token) const
{
    // The cast relies on the constructor, which accepts nothing but a DocumentTypeImpl, so impl()
    // can be narrowed without a check.
    auto* doctype = static_cast<DOM::DocumentTypeImpl*>(impl());
    switch (token) {
    case Name:
        return jsString(UString(doctype->name()));
    case Entities:
        // The entity and notation maps get the same wrapper class as an element's attributes,
        // through wrapNamedNodeMap.
        return wrapNamedNodeMap(exec, doctype->entities());
    case Notations:
        return wrapNamedNodeMap(exec, doctype->notations());
    case PublicId:
        return jsString(UString(doctype->publicId()));
    case SystemId:
        return jsString(UString(doctype->systemId()));
    case InternalSubset:
        // Unlike the two identifiers above, which are turned into strings as they are, a missing
        // internal subset is told apart from a text and reaches the script as null.
        return jsStringOrNull(doctype->internalSubset());
    }
    return jsNull();
}

// ---- ProcessingInstruction ----

DOMProcessingInstruction::DOMProcessingInstruction(ExecState* exec, DOM::ProcessingInstructionImpl* instruction)
    : DOMNode(DOMNodeProto::self(exec), instruction)
{
}

bool DOMProcessingInstruction::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMProcessingInstruction, DOMNode>(
        exec, &DOMProcessingInstructionTable, this, name, slot);
}

void DOMProcessingInstruction::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    // A write to "data" ends in putData, and attr plays no part in it. Any other name goes to
    // DOMNode::put with its attributes unchanged.
    if (!putData(exec, name, value, static_cast<DOM::ProcessingInstructionImpl*>(impl())))
        DOMNode::put(exec, name, value, attr);
}

JSValue DOMProcessingInstruction::getValueProperty(ExecState* exec, int token) const
{
    auto* instruction = static_cast<DOM::ProcessingInstructionImpl*>(impl());
    switch (token) {
    case Target:
        return jsString(UString(instruction->target()));
    case Data:
        return jsString(UString(instruction->data()));
    case Sheet:
        // The sheet comes out as a style sheet wrapper, so a script reading it from the
        // instruction deals with the same kind of object as the other bindings hand out.
        return wrapStyleSheet(exec, instruction->sheet());
    }
    return jsNull();
}

// ---- Notation and Entity ----

DOMNotation::DOMNotation(ExecState* exec, DOM::NotationImpl* notation)
    : DOMNode(DOMNodeProto::self(exec), notation)
{
}

// Notations have no prototype of their own: the constructor above takes the plain node prototype,
// and what is special to them are the two identifiers in this table.
bool DOMNotation::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMNotation, DOMNode>(exec, &DOMNotationTable, this, name, slot);
}

JSValue DOMNotation::getValueProperty(ExecState*, int token) const
{
    auto* notation = static_cast<DOM::NotationImpl*>(impl());
    switch (token) {
    case PublicId:
        return jsString(UString(notation->publicId()));
    case SystemId:
        return jsString(UString(notation->systemId()));
    }
    return jsNull();
}

DOMEntity::DOMEntity(ExecState* exec, DOM::EntityImpl* entity)
    : DOMNode(DOMNodeProto::self(exec), entity)
{
}

bool DOMEntity::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMEntity, DOMNode>(exec, &DOMEntityTable, this, name, slot);
}

// The unnamed ExecState shows that these reads need no interpreter: the three results are plain
// strings, with no node or map to wrap.
JSValue DOMEntity::getValueProperty(ExecState*, int token) const
{
    auto* entity = static_cast<DOM::EntityImpl*>(impl());
    switch (token) {
    case PublicId:
        return jsString(UString(entity->publicId()));
    case SystemId:
        return jsString(UString(entity->systemId()));
    case NotationName:
        return jsString(UString(entity->notationName()));
    }
    return jsNull();
}

// ---- CharacterData ----

DOMCharacterData::DOMCharacterData(ExecState* exec, DOM::CharacterDataImpl* data)
    : DOMCharacterData(DOMCharacterDataProto::self(exec), data)
{
}

// Lets a derived wrapper bring its own prototype. DOMText and DOMComment come through here, while
// the public constructor above delegates with the plain character-data prototype.
DOMCharacterData::DOMCharacterData(JSObject* prototype, DOM::CharacterDataImpl* data)
    : DOMNode(prototype, data)
{
}

// The one place where this class narrows the node type. It holds because the constructors take a
// CharacterDataImpl, and a TextImpl is passed to them as one.
DOM::CharacterDataImpl* DOMCharacterData::characterData() const
{
    return static_cast<DOM::CharacterDataImpl*>(impl());
}

bool DOMCharacterData::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMCharacterData, DOMNode>(exec, &DOMCharacterDataTable, this, name, slot);
}

void DOMCharacterData::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    if (!putData(exec, name, value, characterData()))
        DOMNode::put(exec, name, value, attr);
}

JSValue DOMCharacterData::getValueProperty(ExecState*, int token) const
{
    switch (token) {
    case Data:
        return jsString(UString(characterData()->data()));
    case Length:
        // Script numbers are doubles, so the length is converted explicitly; lengths are exact up
        // to 2^53.
        return jsNumber(double(characterData()->length()));
    }
    return jsNull();
}

// Runs the method that the token names on self's node. A DOM error is left in exceptionCode for
// the caller, and the value returned beside it carries no sign of the failure.
JSValue DOMCharacterData::callMethod(
    ExecState* exec, DOMCharacterData* self, int token, const List& args, int& exceptionCode)
{
    DOM::CharacterDataImpl& data = *self->characterData();
    switch (token) {
    case SubstringData: {
        // The arguments are converted in separate statements because C++ leaves the order of
        // evaluation within one call open, and converting an object can run script. This keeps the
        // order left to right. On "hello", offset 1 and count 3 give "ell".
        const quint64 offset = toOffset(exec, args[0]);
        const quint64 count = toCount(exec, args[1]);
        return jsString(UString(data.substringData(offset, count, exceptionCode)));
    }
    case AppendData:
        data.appendData(args[0].toString(exec).domString(), exceptionCode);
        return jsUndefined();
    case InsertData: {
        const quint64 offset = toOffset(exec, args[0]);
        data.insertData(offset, args[1].toString(exec).domString(), exceptionCode);
        return jsUndefined();
    }
    case DeleteData: {
        // With the offset already converted, the count is the one conversion left inside the call,
        // so the order stays fixed. An offset of -1 is refused as past the end, while a count of
        // -1 becomes 0 and deletes nothing.
        const quint64 offset = toOffset(exec, args[0]);
        data.deleteData(offset, toCount(exec, args[1]), exceptionCode);
        return jsUndefined();
    }
    case ReplaceData: {
        // Offset and count are both fixed before the replacement text is converted, which keeps
        // the three conversions in argument order.
        const quint64 offset = toOffset(exec, args[0]);
        const quint64 count = toCount(exec, args[1]);
        data.replaceData(offset, count, args[2].toString(exec).domString(), exceptionCode);
        return jsUndefined();
    }
    }
    return jsUndefined();
}

// ---- Text and Comment ----

DOMText::DOMText(ExecState* exec, DOM::TextImpl* text)
    : DOMCharacterData(DOMTextProto::self(exec), text)
{
}

bool DOMText::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // The fallback is DOMCharacterData and not DOMNode. That is how "data" and "length" are found
    // on a text node; with DOMNode here they would be skipped.
    return getStaticValueSlot<DOMText, DOMCharacterData>(exec, &DOMTextTable, this, name, slot);
}

JSValue DOMText::getValueProperty(ExecState*, int token) const
{
    // WholeText is 1, the same number as Length in DOMCharacterData. The token therefore has
    // meaning only together with DOMTextTable and must not be passed to the parent's
    // getValueProperty.
    if (token == WholeText)
        return jsString(UString(static_cast<DOM::TextImpl*>(impl())->wholeText()));
    return jsNull();
}

JSValue DOMText::callMethod(ExecState* exec, DOMText* self, int token, const List& args, int& exceptionCode)
{
    auto* text = static_cast<DOM::TextImpl*>(self->impl());
    switch (token) {
    case SplitText:
        // The offset follows the same rule as in the character-data methods, so a negative one is
        // refused instead of splitting at the start. The result is wrapped without dropping a
        // reference, unlike the selector results of a fragment, which go through adoptNode.
        return getDOMNode(exec, text->splitText(toOffset(exec, args[0]), exceptionCode));
    case ReplaceWholeText:
        // replaceWholeText takes no exception code, so this case leaves exceptionCode as the
        // caller set it.
        return getDOMNode(exec, text->replaceWholeText(args[0].toString(exec).domString()));
    }
    return jsUndefined();
}

DOMComment::DOMComment(ExecState* exec, DOM::CharacterDataImpl* comment)
    : DOMCharacterData(DOMCommentProto::self(exec), comment)
{
}

// ---- DocumentFragment ----

DOMDocumentFragment::DOMDocumentFragment(ExecState* exec, DOM::DocumentFragmentImpl* fragment)
    : DOMNode(DOMDocumentFragmentProto::self(exec), fragment)
{
}

JSValue DOMDocumentFragment::callMethod(
    ExecState* exec, DOMDocumentFragment* self, int token, const List& args, int& exceptionCode)
{
    // Converted ahead of the switch because both methods take the selector text as their first
    // argument.
    const DOM::DOMString selectors = args[0].toString(exec).domString();
    switch (token) {
    case QuerySelector:
        return adoptNode(exec, self->impl()->querySelector(selectors, exceptionCode));
    case QuerySelectorAll: {
        DOM::StaticNodeListImpl* list = self->impl()->querySelectorAll(selectors, exceptionCode);
        // Without a list there is nothing to wrap or release. The script value is null, and the
        // reason, if the DOM gave one, is in exceptionCode.
        if (!list)
            return jsNull();
        // The list arrives with a reference that belongs to this call. As in adoptNode, it is
        // wrapped first and released afterwards, so that it cannot vanish in between.
        const JSValue result = wrapNodeList(exec, list);
        list->deref();
        return result;
    }
    }
    return jsUndefined();
}

// ---- Prototypes ----

DOMCharacterDataProto::DOMCharacterDataProto(ExecState* exec)
    : DOMObject(JSValue(DOMNodeProto::self(exec)))
{
}

JSObject* DOMCharacterDataProto::self(ExecState* exec)
{
    // The static keeps just the property name, which interpreters can share. The prototype object
    // itself is looked up or made through exec, so it belongs to the running interpreter.
    static const Identifier name = Identifier::hidden("DOMCharacterData.prototype");
    return cacheGlobalObject<DOMCharacterDataProto>(exec, name);
}

bool DOMCharacterDataProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // DOMMethod<DOMCharacterData> ties the functions of this table to
    // DOMCharacterData::callMethod. Text and comment wrappers reach them through the prototype
    // chain.
    return getStaticFunctionSlot<DOMMethod<DOMCharacterData>, DOMObject>(
        exec, &DOMCharacterDataProtoTable, this, name, slot);
}

DOMTextProto::DOMTextProto(ExecState* exec)
    : DOMObject(JSValue(DOMCharacterDataProto::self(exec)))
{
}

JSObject* DOMTextProto::self(ExecState* exec)
{
    // Making this prototype also asks for the character-data one, whose constructor asks for the
    // node one, so the chain below a text wrapper is complete on first use.
    static const Identifier name = Identifier::hidden("DOMText.prototype");
    return cacheGlobalObject<DOMTextProto>(exec, name);
}

bool DOMTextProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    // Holds just the methods text adds, splitText and replaceWholeText by their tokens. The
    // editing methods are found one step up, on the character-data prototype.
    return getStaticFunctionSlot<DOMMethod<DOMText>, DOMObject>(exec, &DOMTextProtoTable, this, name, slot);
}

DOMCommentProto::DOMCommentProto(ExecState* exec)
    : DOMObject(JSValue(DOMCharacterDataProto::self(exec)))
{
}

JSObject* DOMCommentProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMComment.prototype");
    return cacheGlobalObject<DOMCommentProto>(exec, name);
}

DOMDocumentFragmentProto::DOMDocumentFragmentProto(ExecState* exec)
    : DOMObject(JSValue(DOMNodeProto::self(exec)))
{
}

JSObject* DOMDocumentFragmentProto::self(ExecState* exec)
{
    // The hidden name must differ from the other names used with cacheGlobalObject, since it is
    // the key the cached object is found under.
    static const Identifier name = Identifier::hidden("DocumentFragment.prototype");
    return cacheGlobalObject<DOMDocumentFragmentProto>(exec, name);
}

bool DOMDocumentFragmentProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMMethod<DOMDocumentFragment>, DOMObject>(
        exec, &DOMDocumentFragmentProtoTable, this, name, slot);
}

// ---- Constructor objects ----

NodeConstructor::NodeConstructor(ExecState* exec)
    : DOMConstructorObject(exec, DOMNodeProto::self(exec), DOMNodeConstants::self(exec))
{
}

JSObject* NodeConstructor::self(ExecState* exec)
{
    // NodeConstructor is given the node constants as a third argument, while
    // DocumentFragmentPseudoCtor below passes just its prototype.
    static const Identifier name = Identifier::hidden("NodeConstructor.constructor");
    return cacheGlobalObject<NodeConstructor>(exec, name);
}

DocumentFragmentPseudoCtor::DocumentFragmentPseudoCtor(ExecState* exec)
    : DOMConstructorObject(exec, DOMDocumentFragmentProto::self(exec))
{
}

JSObject* DocumentFragmentPseudoCtor::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DocumentFragment.constructor");
    return cacheGlobalObject<DocumentFragmentPseudoCtor>(exec, name);
}

// ---- Factory ----

DOMNode* makeCoreNodeWrapper(ExecState* exec, DOM::NodeImpl* node)
{
    // node must not be null, as its type is read at once. The type decides both the wrapper class
    // and the static cast, so a new case needs an implementation class that really matches its
    // node type. Each successful call makes a new wrapper; no existing one is looked for here.
    switch (node->nodeType()) {
    // CDATA sections share the text wrapper, so they offer splitText and wholeText and report the
    // class name "Text".
    case DOM::NodeImpl::TEXT_NODE:
    case DOM::NodeImpl::CDATA_SECTION_NODE:
        return new DOMText(exec, static_cast<DOM::TextImpl*>(node));
    case DOM::NodeImpl::ENTITY_NODE:
        return new DOMEntity(exec, static_cast<DOM::EntityImpl*>(node));
    case DOM::NodeImpl::PROCESSING_INSTRUCTION_NODE:
        return new DOMProcessingInstruction(exec, static_cast<DOM::ProcessingInstructionImpl*>(node));
    case DOM::NodeImpl::COMMENT_NODE:
        return new DOMComment(exec, static_cast<DOM::CharacterDataImpl*>(node));
    case DOM::NodeImpl::DOCUMENT_TYPE_NODE:
        return new DOMDocumentType(exec, static_cast<DOM::DocumentTypeImpl*>(node));
    case DOM::NodeImpl::DOCUMENT_FRAGMENT_NODE:
        return new DOMDocumentFragment(exec, static_cast<DOM::DocumentFragmentImpl*>(node));
    case DOM::NodeImpl::NOTATION_NODE:
        return new DOMNotation(exec, static_cast<DOM::NotationImpl*>(node));
    }
    // Elements, attributes and documents end here, and the null tells the caller to wrap them by
    // other means.
    return nullptr;
}

} // namespace Sarv
