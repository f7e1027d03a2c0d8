#include "bindings/dom_range_objects.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_node.h"
#include "core/document_fragment_impl.h"
#include "core/document_impl.h"
#include "core/node_impl.h"
#include "core/range_impl.h"
#include "dom-api/dom_exception.h"
#include "dom-api/dom_range.h"
#include "editing/selection.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"

#include "range.table.h"
#include "range_constructor.table.h"
#include "range_proto.table.h"
#include "selection.table.h"
#include "selection_proto.table.h"

#include <cmath>
#include <limits>

namespace Sarv {

const ClassInfo DOMRange::info = {"Range", nullptr, &DOMRangeTable, nullptr};
const ClassInfo DOMRangeProto::info = {"DOMRange", nullptr, &DOMRangeProtoTable, nullptr};
const ClassInfo RangeConstructor::info = {"RangeConstructor", nullptr, &RangeConstructorTable, nullptr};
const ClassInfo DOMSelection::info = {"Selection", nullptr, &DOMSelectionTable, nullptr};
const ClassInfo DOMSelectionProto::info = {"Selection", nullptr, &DOMSelectionProtoTable, nullptr};

namespace {

// A boundary offset: the integer conversion kept signed and wide, so a negative offset reaches the core
// as one and is refused there rather than wrapping to a huge valid-looking number.
long toOffset(ExecState* exec, const JSValue& value)
{
    const double number = value.toInteger(exec);
    if (number <= double(std::numeric_limits<long>::min()))
        return std::numeric_limits<long>::min();
    if (number >= double(std::numeric_limits<long>::max()))
        return std::numeric_limits<long>::max();
    return long(number);
}

// A fragment the core hands over with one reference for the caller: the wrapper takes its own.
JSValue adoptFragment(ExecState* exec, DOM::DocumentFragmentImpl* fragment)
{
    const JSValue result = getDOMNode(exec, fragment);
    if (fragment)
        fragment->deref();
    return result;
}

} // namespace

// ---- Range ----

DOMRange::DOMRange(ExecState* exec, DOM::RangeImpl* range)
    : DOMWrapperObject<DOM::RangeImpl>(DOMRangeProto::self(exec), range)
{
}

bool DOMRange::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMRange, DOMObject>(exec, &DOMRangeTable, this, name, slot);
}

void DOMRange::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(&DOMRangeTable, names, mode);
    DOMObject::getOwnPropertyNames(exec, names, mode);
}

JSValue DOMRange::getValueProperty(ExecState* exec, int token) const
{
    const DOM::RangeImpl& range = *impl();
    int exceptionCode = 0;
    JSValue result = jsNull();
    switch (token) {
    case StartContainer:
        result = getDOMNode(exec, range.startContainer(exceptionCode));
        break;
    case StartOffset:
        result = jsNumber(double(range.startOffset(exceptionCode)));
        break;
    case EndContainer:
        result = getDOMNode(exec, range.endContainer(exceptionCode));
        break;
    case EndOffset:
        result = jsNumber(double(range.endOffset(exceptionCode)));
        break;
    case Collapsed:
        result = jsBoolean(range.collapsed(exceptionCode));
        break;
    case CommonAncestorContainer:
        result = getDOMNode(exec, range.commonAncestorContainer(exceptionCode));
        break;
    }
    raiseDOMException(exec, exceptionCode);
    return result;
}

JSValue DOMRange::callMethod(ExecState* exec, DOMRange* self, int token, const List& args, int& exceptionCode)
{
    DOM::RangeImpl& range = *self->impl();
    switch (token) {
    case SetStart:
        range.setStart(toNode(args[0]), toOffset(exec, args[1]), exceptionCode);
        return jsUndefined();
    case SetEnd:
        range.setEnd(toNode(args[0]), toOffset(exec, args[1]), exceptionCode);
        return jsUndefined();
    case SetStartBefore:
        range.setStartBefore(toNode(args[0]), exceptionCode);
        return jsUndefined();
    case SetStartAfter:
        range.setStartAfter(toNode(args[0]), exceptionCode);
        return jsUndefined();
    case SetEndBefore:
        range.setEndBefore(toNode(args[0]), exceptionCode);
        return jsUndefined();
    case SetEndAfter:
        range.setEndAfter(toNode(args[0]), exceptionCode);
        return jsUndefined();
    case Collapse:
        range.collapse(args[0].toBoolean(exec), exceptionCode);
        return jsUndefined();
    case SelectNode:
        range.selectNode(toNode(args[0]), exceptionCode);
        return jsUndefined();
    case SelectNodeContents:
        range.selectNodeContents(toNode(args[0]), exceptionCode);
        return jsUndefined();
    case CompareBoundaryPoints: {
        const int how = args[0].toInt32(exec);
        return jsNumber(range.compareBoundaryPoints(how, rangeFromValue(args[1]), exceptionCode));
    }
    case DeleteContents:
        range.deleteContents(exceptionCode);
        return jsUndefined();
    case ExtractContents:
        return getDOMNode(exec, range.extractContents(exceptionCode));
    case CloneContents:
        return getDOMNode(exec, range.cloneContents(exceptionCode));
    case InsertNode:
        range.insertNode(toNode(args[0]), exceptionCode);
        return jsUndefined();
    case SurroundContents:
        range.surroundContents(toNode(args[0]), exceptionCode);
        return jsUndefined();
    case CloneRange:
        return wrapRange(exec, range.cloneRange(exceptionCode));
    case ToString:
        return jsString(UString(range.toString(exceptionCode)));
    case Detach:
        range.detach(exceptionCode);
        return jsUndefined();
    case CreateContextualFragment: {
        const DOM::DOMString markup = valueToStringWithNullCheck(exec, args[0]);
        if (exec->hadException())
            return jsUndefined();
        return adoptFragment(exec, range.createContextualFragment(markup, exceptionCode));
    }
    }
    return jsUndefined();
}

DOMRangeProto::DOMRangeProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMRangeProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("DOMRange.prototype");
    return cacheGlobalObject<DOMRangeProto>(exec, name);
}

bool DOMRangeProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMRangeProtoFunc, DOMObject>(exec, &DOMRangeProtoTable, this, name, slot);
}

RangeConstructor::RangeConstructor(ExecState* exec)
    : DOMConstantTableObject(JSValue(ObjectPrototype::self(exec)))
{
    putDirect(
        ExecState::propertyNames().prototype, JSValue(DOMRangeProto::self(exec)), ReadOnly | DontDelete | DontEnum);
}

JSObject* RangeConstructor::self(ExecState* exec)
{
    // The lower-case word is the key this object has always had; it is opaque to scripts either way.
    static const Identifier name = Identifier::hidden("range.constructor");
    return cacheGlobalObject<RangeConstructor>(exec, name);
}

JSValue wrapRange(ExecState* exec, DOM::RangeImpl* range)
{
    return ScriptInterpreter::cacheWrapper<DOMRange>(exec, range);
}

DOM::RangeImpl* rangeFromValue(const JSValue& value)
{
    JSObject* object = value.getObject();
    if (!object || !object->inherits(&DOMRange::info))
        return nullptr;
    return static_cast<DOMRange*>(object)->impl();
}

// ---- Selection ----

namespace {

// The node's document is the selection's: a node of another document, or none, is code 4.
bool inDocument(const DOM::NodeImpl* node, const DOM::DocumentImpl* document)
{
    return node && node->document() == document;
}

} // namespace

DOMSelection::DOMSelection(ExecState* exec, DOM::DocumentImpl* document)
    : JSObject(JSValue(DOMSelectionProto::self(exec)))
    , m_document(document)
{
}

bool DOMSelection::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticValueSlot<DOMSelection, JSObject>(exec, &DOMSelectionTable, this, name, slot);
}

void DOMSelection::getOwnPropertyNames(ExecState* exec, PropertyNameArray& names, PropertyMode mode)
{
    addTableNames(&DOMSelectionTable, names, mode);
    JSObject::getOwnPropertyNames(exec, names, mode);
}

DOM::DocumentImpl* DOMSelection::document() const
{
    return m_document;
}

DOM::Selection DOMSelection::currentSelection() const
{
    OrvelPart* part = m_document ? m_document->part() : nullptr;
    return part ? part->caret() : DOM::Selection();
}

JSValue DOMSelection::getValueProperty(ExecState* exec, int token) const
{
    const DOM::Selection selection = currentSelection();
    const bool none = selection.state() == DOM::Selection::None;
    switch (token) {
    case AnchorNode:
        return none ? jsNull() : getDOMNode(exec, selection.base().node());
    case AnchorOffset:
        return jsNumber(none ? 0.0 : double(selection.base().offset()));
    case FocusNode:
        return none ? jsNull() : getDOMNode(exec, selection.extent().node());
    case FocusOffset:
        return jsNumber(none ? 0.0 : double(selection.extent().offset()));
    case IsCollapsed:
        return jsBoolean(selection.state() != DOM::Selection::Range);
    case RangeCount:
        return jsNumber(none ? 0 : 1);
    }
    return jsUndefined();
}

JSValue DOMSelection::callMethod(ExecState* exec, DOMSelection* self, int token, const List& args, int& exceptionCode)
{
    DOM::DocumentImpl* document = self->m_document;
    OrvelPart* part = document ? document->part() : nullptr;
    if (!part)
        return jsUndefined();
    DOM::Selection selection = part->caret();
    const bool none = selection.state() == DOM::Selection::None;

    switch (token) {
    case Collapse: {
        DOM::NodeImpl* node = toNode(args[0]);
        const int offset = args[1].toInt32(exec);
        if (!inDocument(node, document)) {
            exceptionCode = DOM::DOMException::WRONG_DOCUMENT_ERR;
            return jsUndefined();
        }
        part->setCaret(DOM::Selection(DOM::Position(node, offset)), true);
        return jsUndefined();
    }
    case CollapseToStart:
    case CollapseToEnd:
        if (none) {
            exceptionCode = DOM::DOMException::INVALID_STATE_ERR;
            return jsUndefined();
        }
        selection.moveTo(token == CollapseToStart ? selection.start() : selection.end());
        part->setCaret(selection, true);
        return jsUndefined();
    case SelectAllChildren: {
        DOM::NodeImpl* node = toNode(args[0]);
        if (!inDocument(node, document)) {
            exceptionCode = DOM::DOMException::WRONG_DOCUMENT_ERR;
            return jsUndefined();
        }
        const DOM::Range range(new DOM::RangeImpl(document));
        range.handle()->selectNodeContents(node, exceptionCode);
        // A node no range can hold (a document type) keeps the selection as it was.
        if (!exceptionCode)
            part->setCaret(DOM::Selection(range), true);
        return jsUndefined();
    }
    case DeleteFromDocument: {
        // The selection goes first, so nothing points into the contents while they are removed.
        part->setCaret(DOM::Selection(), true);
        const DOM::Range range = selection.toRange();
        if (range.handle())
            range.handle()->deleteContents(exceptionCode);
        return jsUndefined();
    }
    case GetRangeAt:
        if (none || args[0].toInt32(exec) != 0) {
            exceptionCode = DOM::DOMException::INDEX_SIZE_ERR;
            return jsUndefined();
        }
        return wrapRange(exec, selection.toRange().handle());
    case AddRange: {
        DOM::RangeImpl* range = rangeFromValue(args[0]);
        if (!range)
            return jsUndefined();
        if (range->ownerDocument() != document) {
            exceptionCode = DOM::DOMException::WRONG_DOCUMENT_ERR;
            return jsUndefined();
        }
        if (none) {
            part->setCaret(DOM::Selection(DOM::Range(range)), true);
            return jsUndefined();
        }
        const DOM::Range ownRange = selection.toRange();
        const DOM::RangeImpl* own = ownRange.handle();
        if (!own)
            return jsUndefined();
        const short startOrder = own->compareBoundaryPoints(DOM::RangeImpl::StartToStart, range, exceptionCode);
        const short endOrder = own->compareBoundaryPoints(DOM::RangeImpl::EndToEnd, range, exceptionCode);
        if (exceptionCode)
            return jsUndefined();
        // The union of the two: the earlier start and the later end.
        const DOM::RangeImpl* startFrom = startOrder == -1 ? own : range;
        const DOM::RangeImpl* endFrom = endOrder == -1 ? range : own;
        const DOM::Position start(startFrom->startContainer(exceptionCode), startFrom->startOffset(exceptionCode));
        const DOM::Position end(endFrom->endContainer(exceptionCode), endFrom->endOffset(exceptionCode));
        if (!exceptionCode)
            part->setCaret(DOM::Selection(start, end), true);
        return jsUndefined();
    }
    case RemoveRange: {
        if (none)
            return jsUndefined();
        const DOM::Range ownRange = selection.toRange();
        const DOM::RangeImpl* own = ownRange.handle();
        const DOM::RangeImpl* range = rangeFromValue(args[0]);
        if (!own || !range)
            return jsUndefined();
        const bool same = range->startContainer(exceptionCode) == own->startContainer(exceptionCode)
            && range->startOffset(exceptionCode) == own->startOffset(exceptionCode)
            && range->endContainer(exceptionCode) == own->endContainer(exceptionCode)
            && range->endOffset(exceptionCode) == own->endOffset(exceptionCode);
        if (same && !exceptionCode)
            part->setCaret(DOM::Selection(), true);
        return jsUndefined();
    }
    case RemoveAllRanges:
        part->setCaret(DOM::Selection(), true);
        return jsUndefined();
    case ToString: {
        if (selection.state() != DOM::Selection::Range)
            return jsString("");
        const DOM::Range range = selection.toRange();
        if (!range.handle())
            return jsUndefined();
        return jsString(UString(range.handle()->toString(exceptionCode)));
    }
    }
    return jsUndefined();
}

DOMSelectionProto::DOMSelectionProto(ExecState* exec)
    : DOMObject(JSValue(ObjectPrototype::self(exec)))
{
}

JSObject* DOMSelectionProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("Selection.prototype");
    return cacheGlobalObject<DOMSelectionProto>(exec, name);
}

bool DOMSelectionProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<DOMSelectionProtoFunc, DOMObject>(exec, &DOMSelectionProtoTable, this, name, slot);
}

} // namespace Sarv
