#include "svg/svg_base_value_store.h"

#include "core/intern_table.h"
#include "core/local_name_ids.h"
#include "core/vector.h"

namespace Virel {

namespace {

VirelBase::Vector<StoredValueEraser>& erasers()
{
    static auto* list = new VirelBase::Vector<StoredValueEraser>;
    return *list;
}

} // namespace

DOM::DOMStringImpl* attributeKey(const DOM::NameIdTriple& name)
{
    // Ids past the fixed ones are handed out again once released, so only the fixed ones are
    // remembered; the name table holds the body of the others while anyone holds their id.
    if (name.localNameId() > DOM::ID_LAST_FIXED_LOCAL_NAME)
        return DOM::internString(name.localName().implementation());
    // Keyed by the local-name id plus one: 0 is the empty slot of the map.
    static auto* keys = new VirelBase::HashMap<quint32, DOM::DOMStringImpl*>;
    const quint32 slot = quint32(name.localNameId()) + 1;
    if (DOM::DOMStringImpl** known = keys->find(slot))
        return *known;
    DOM::DOMStringImpl* body = DOM::internString(name.localName().implementation());
    if (body)
        body->ref();
    keys->add(slot, body);
    return body;
}

void addStoredValueEraser(StoredValueEraser eraser)
{
    erasers().append(eraser);
}

void eraseStoredValuesOf(const DOM::ElementImpl* element)
{
    for (StoredValueEraser eraser : erasers())
        eraser(element);
}

} // namespace Virel
