/*
 * Lets script read and edit a select's options as if they were an array: setting the length,
 * assigning to an index, and calling add and remove. The wrapper owns a reference to its select,
 * and edits go to that select or to a group inside it, not to the wrapped collection. Because
 * changing the tree can run script, the editing methods hold the nodes they still need and take
 * care over the order of reads and removals. Errors leave either as exceptions raised on exec or,
 * from callMethod, as a DOM code for the caller.
 */
#include "bindings/html_select_collection.h"

#include "bindings/dom_node.h"
#include "bindings/option_image_constructors.h"
#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/ref_ptr.h"
#include "forms/html_select_element_impl.h"
#include "html/html_collection_impl.h"
#include "platform/sarv/error.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/list.h"
#include "platform/sarv/property_slot.h"

#include <cmath>

#include "html_select_collection_proto.table.h"

namespace Sarv {

// The wrapper and its prototype give the same class name, but only the wrapper's info links to
// HTMLCollection's, and only the prototype's carries the function table.
const ClassInfo HTMLSelectCollection::info = {"HTMLOptionsCollection", &HTMLCollection::info, nullptr, nullptr};
const ClassInfo HTMLSelectCollectionProto::info
    = {"HTMLOptionsCollection", nullptr, &HTMLSelectCollectionProtoTable, nullptr};

namespace {

// Accepts null, so the result of toNode can be passed straight in.
bool isOption(DOM::NodeImpl* node)
{
    return node && node->isElementNode() && node->id() == DOM::ID_OPTION;
}

// Truncated toward zero into 32 bits; NaN gives 0, the rest saturates.
qint32 truncatedInt32(double value)
{
    if (std::isnan(value))
        return 0;
    if (value >= 2147483647.0)
        return 2147483647;
    // The minimum is written as -2147483647 - 1 because 2147483648 doesn't fit a 32-bit int before
    // the minus sign is applied.
    if (value <= -2147483648.0)
        return -2147483647 - 1;
    return qint32(value);
}

// The cast relies on the slot's base being the wrapper itself, which getOwnPropertySlot ensures by
// passing this to setCustom. The same holds for valueGetter.
JSValue selectedIndexGetter(ExecState*, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return jsNumber(double(static_cast<HTMLSelectCollection*>(slot.slotBase())->select()->selectedIndex()));
}

JSValue valueGetter(ExecState*, JSObject*, const Identifier&, const PropertySlot& slot)
{
    return jsString(UString(static_cast<HTMLSelectCollection*>(slot.slotBase())->select()->value()));
}

} // namespace

// Takes a reference on the select, which the destructor gives back, so m_select stays valid for
// the wrapper's whole life. The select must not be null.
HTMLSelectCollection::HTMLSelectCollection(
    ExecState* exec, DOM::HTMLCollectionImpl* collection, DOM::HTMLSelectElementImpl* select)
    : HTMLCollection(HTMLSelectCollectionProto::self(exec), collection)
    , m_select(select)
{
    m_select->ref();
}

HTMLSelectCollection::~HTMLSelectCollection()
{
    m_select->deref();
}

// Both names are answered before the base class looks, so nothing it would find under them can
// hide the select's own values.
bool HTMLSelectCollection::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    if (name == "selectedIndex") {
        slot.setCustom(this, &selectedIndexGetter);
        return true;
    }
    if (name == "value") {
        slot.setCustom(this, &valueGetter);
        return true;
    }
    return HTMLCollection::getOwnPropertySlot(exec, name, slot);
}

// Does not pass anything on to the base class. "value" is readable but not handled here: it fails
// the index parse below, and the write is dropped.
void HTMLSelectCollection::put(ExecState* exec, const Identifier& name, const JSValue& value, int)
{
    if (name == "selectedIndex") {
        const double index = value.toInteger(exec);
        if (exec->hadException())
            return;
        m_select->setSelectedIndex(long(truncatedInt32(index)));
        return;
    }
    if (name == ExecState::propertyNames().length) {
        putLength(exec, value);
        return;
    }
    // Only indices are written; other names keep no property, so a later read does not see the value.
    bool ok = false;
    // "3" is index 3, while "-1" and "abc" fail to parse and are ignored.
    const unsigned index = name.qstring().toUInt(&ok, 10);
    if (ok)
        putIndex(exec, index, value);
}

// Appends empty options or removes from the end until the select has the asked number. A value
// that isn't a number, even the string "5", or doesn't fit 32 unsigned bits is ignored without an
// exception.
void HTMLSelectCollection::putLength(ExecState* exec, const JSValue& value)
{
    uint32_t newLength = 0;
    if (!value.isNumber() || !value.getUInt32(newLength))
        return;
    // Checked before any option is made; otherwise one assignment could ask for some four billion
    // elements.
    if (newLength > MaxLength) {
        raiseDOMException(exec, 1);
        return;
    }
    const VirelBase::RefPtr<DOM::HTMLSelectElementImpl> hold(m_select);
    const long length = m_select->length();
    int exceptionCode = 0;
    if (long(newLength) > length) {
        DOM::DocumentImpl* document = m_select->document();
        // Going from 3 to 5 runs for i = 3 and 4. The first exception ends the loop, and options
        // already added stay.
        for (long i = length; i < long(newLength) && !exceptionCode; ++i) {
            DOM::ElementImpl* option = createOptionElement(document, "option", &exceptionCode);
            if (exceptionCode || !option)
                break;
            // Owns the new option until the select takes it, so one that add() refuses is released
            // here.
            const VirelBase::RefPtr<DOM::ElementImpl> made(option);
            m_select->add(option, nullptr, exceptionCode);
        }
    } else if (!m_select->document()->listenerKindMask()) {
        // No mutation listener can run a script between the removals to change the list.
        m_select->removeFrom(long(newLength));
    } else {
        // Going from the end keeps the lower indices valid: from 5 to 3 removes 4, then 3.
        for (long i = length - 1; i >= long(newLength); --i)
            m_select->remove(i);
    }
    raiseDOMException(exec, exceptionCode);
}

// Null or undefined removes the option at index, and a value that is no option is ignored.
// Otherwise an index below the length replaces, one equal to it appends, and one above it first
// fills the gap.
void HTMLSelectCollection::putIndex(ExecState* exec, unsigned index, const JSValue& value)
{
    const VirelBase::RefPtr<DOM::HTMLSelectElementImpl> hold(m_select);
    if (value.isUndefinedOrNull()) {
        m_select->remove(long(index));
        return;
    }
    DOM::NodeImpl* node = toNode(value);
    if (!isOption(node))
        return;
    VirelBase::RefPtr<DOM::NodeImpl> option(node);
    DOM::DocumentImpl* document = m_select->document();
    int exceptionCode = 0;
    // An option from another document is deep-copied into this one, so the element script assigned
    // stays where it was and the select gets the copy.
    if (node->document() != document) {
        DOM::NodeImpl* copy = document->importNode(node, true, &exceptionCode);
        const VirelBase::RefPtr<DOM::NodeImpl> imported(copy);
        if (exceptionCode || !copy) {
            raiseDOMException(exec, exceptionCode);
            return;
        }
        option = imported;
    }

    const unsigned long length = static_cast<unsigned long>(m_select->length());
    DOM::NodeImpl* before = nullptr;
    if (index > length) {
        // With length 2 and index 5, fillers take 2, 3 and 4, and the append at the end puts the
        // option at 5.
        for (unsigned long i = length; i < index; ++i) {
            DOM::ElementImpl* filler = createOptionElement(document, "OPTION");
            const VirelBase::RefPtr<DOM::ElementImpl> made(filler);
            m_select->add(filler, nullptr, exceptionCode);
            if (exceptionCode) {
                raiseDOMException(exec, exceptionCode);
                return;
            }
        }
    } else if (index < length) {
        // The reference comes from the options as they are before the replaced one goes.
        const VirelBase::RefPtr<DOM::HTMLCollectionImpl> options(m_select->options());
        // Replacing index 1 of 4 takes item 2 as the reference, removes 1, then inserts before the
        // reference. Replacing the last option has no reference and so appends. It is held because
        // the removal may run script that detaches it.
        VirelBase::RefPtr<DOM::NodeImpl> reference(index + 1 < length ? options->item(index + 1) : nullptr);
        m_select->remove(long(index));
        before = reference.get();
        DOM::NodeImpl* parent = before ? before->parentNode() : nullptr;
        if (parent && parent != m_select) {
            // The next option sits in a group: the new one goes there, before it.
            const VirelBase::RefPtr<DOM::NodeImpl> holdParent(parent);
            parent->insertBefore(option.get(), before, exceptionCode);
            // This insertion bypassed the select's own add(), so the select has to be told that
            // its item list is out of date.
            m_select->markListItemsDirty();
        } else {
            m_select->add(option.get(), before, exceptionCode);
        }
        raiseDOMException(exec, exceptionCode);
        return;
    }
    m_select->add(option.get(), nullptr, exceptionCode);
    raiseDOMException(exec, exceptionCode);
}

// Argument errors are thrown on exec at once, while DOM failures go out through exceptionCode. The
// return value is undefined on every path.
JSValue HTMLSelectCollection::callMethod(
    ExecState* exec, HTMLSelectCollection* self, int token, const List& args, int& exceptionCode)
{
    DOM::HTMLSelectElementImpl* select = self->m_select;
    const VirelBase::RefPtr<DOM::HTMLSelectElementImpl> hold(select);
    switch (token) {
    case Add: {
        DOM::NodeImpl* option = args.size() > 0 ? toNode(args[0]) : nullptr;
        if (!isOption(option)) {
            throwError(exec, GeneralError, UString("Invalid argument to HTMLOptionsCollection::add"));
            return jsUndefined();
        }
        const long length = select->length();
        long position = length;
        // A missing or undefined position means append. NaN becomes 0 and inserts at the front,
        // and -0.5 also truncates to 0, so only -1 and below reach the error.
        if (args.size() > 1 && !args[1].isUndefined()) {
            const double number = args[1].toNumber(exec);
            if (exec->hadException())
                return jsUndefined();
            position = truncatedInt32(number);
        }
        if (position < 0) {
            throwError(exec, GeneralError, UString("Invalid index argument to HTMLOptionsCollection::add"));
            return jsUndefined();
        }
        if (position >= length) {
            select->add(option, nullptr, exceptionCode);
            return jsUndefined();
        }
        const QVector<DOM::HTMLGenericFormElementImpl*>& items = select->listItems();
        // The item list is a different list from the one length() counts, so its size is checked
        // separately before items.at().
        if (position >= items.size()) {
            select->add(option, nullptr, exceptionCode);
            return jsUndefined();
        }
        // An entry inside an option group is a child of the group, not of the select: the option goes
        // before it in the group.
        DOM::NodeImpl* reference = items.at(int(position));
        DOM::NodeImpl* parent = reference->parentNode();
        if (!parent)
            return jsUndefined();
        const VirelBase::RefPtr<DOM::NodeImpl> holdParent(parent);
        parent->insertBefore(option, reference, exceptionCode);
        select->markListItemsDirty();
        return jsUndefined();
    }
    case Remove: {
        // Only a number in range names an option; anything else would quietly remove the first.
        if (args.size() == 0)
            return jsUndefined();
        const double number = args[0].toNumber(exec);
        if (exec->hadException() || std::isnan(number))
            return jsUndefined();
        // Truncation comes before the range check: 1.9 removes option 1, and -1 or a position
        // equal to the length does nothing.
        const qint32 position = truncatedInt32(number);
        if (position < 0 || position >= select->length())
            return jsUndefined();
        select->remove(position);
        return jsUndefined();
    }
    }
    return jsUndefined();
}

// Chains to the HTMLCollection prototype, so methods not in this table are still found there.
HTMLSelectCollectionProto::HTMLSelectCollectionProto(ExecState* exec)
    : DOMObject(JSValue(HTMLCollectionProto::self(exec)))
{
}

JSObject* HTMLSelectCollectionProto::self(ExecState* exec)
{
    static const Identifier name = Identifier::hidden("HTMLOptionsCollection.prototype");
    return cacheGlobalObject<HTMLSelectCollectionProto>(exec, name);
}

bool HTMLSelectCollectionProto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<HTMLSelectCollectionProtoFunc, DOMObject>(
        exec, &HTMLSelectCollectionProtoTable, this, name, slot);
}

// Gives null unless the collection is rooted at this select. That check is also what makes the
// cast in the callback valid: the callback captures nothing and recovers the select from the
// collection's root.
JSValue getSelectHTMLCollection(
    ExecState* exec, DOM::HTMLCollectionImpl* collection, DOM::HTMLSelectElementImpl* select)
{
    // The options collection of a select is rooted at that select, which the wrapper takes from it.
    if (!collection || !select || collection->rootNode() != select)
        return jsNull();
    return ScriptInterpreter::cacheWrapper(exec, collection, [](ExecState* e, void* impl) -> DOMObject* {
        auto* options = static_cast<DOM::HTMLCollectionImpl*>(impl);
        return new HTMLSelectCollection(e, options, static_cast<DOM::HTMLSelectElementImpl*>(options->rootNode()));
    });
}

} // namespace Sarv
