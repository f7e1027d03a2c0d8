#ifndef ORVEL_SVG_SVG_BASE_VALUE_STORE_H
#define ORVEL_SVG_SVG_BASE_VALUE_STORE_H

#include "core/dom_string.h"
#include "core/hash_map.h"
#include "core/name_id_triple.h"

namespace DOM {
class ElementImpl;
}

namespace Virel {

// The key under which stores and caches file an attribute: the interned body of its local name.
// The body is held for the rest of the process, so a key never dangles and never changes meaning.
DOM::DOMStringImpl* attributeKey(const DOM::NameIdTriple& name);

// Every store drops an element's values when the element goes; the stores of each value type
// sign up here the first time they are used.
using StoredValueEraser = void (*)(const DOM::ElementImpl* element);
void addStoredValueEraser(StoredValueEraser eraser);
void eraseStoredValuesOf(const DOM::ElementImpl* element);

// The value the document gave an animated attribute, parked while an animation drives the
// attribute's field: one process-wide store per value type, element by element, then name by name.
// A lookup that finds nothing answers the type's empty value.
template <class T> class SVGBaseValueStore {
public:
    using NameMap = VirelBase::HashMap<DOM::DOMStringImpl*, T>;
    using ElementMap = VirelBase::HashMap<const DOM::ElementImpl*, NameMap*>;

    static bool has(const DOM::ElementImpl* element, DOM::DOMStringImpl* name)
    {
        NameMap* names = namesOf(element);
        return names && names->find(name);
    }
    static T get(const DOM::ElementImpl* element, DOM::DOMStringImpl* name)
    {
        NameMap* names = namesOf(element);
        T* value = names ? names->find(name) : nullptr;
        return value ? *value : T();
    }
    static void store(const DOM::ElementImpl* element, DOM::DOMStringImpl* name, const T& value)
    {
        if (!element || !name)
            return;
        NameMap* names = namesOf(element);
        if (!names) {
            names = new NameMap;
            elements().set(element, names);
        }
        names->set(name, value);
    }
    // The element's map stays, empty or not, until the element goes.
    static void drop(const DOM::ElementImpl* element, DOM::DOMStringImpl* name)
    {
        if (NameMap* names = namesOf(element))
            names->remove(name);
    }
    static ElementMap& elements()
    {
        static ElementMap* map = [] {
            addStoredValueEraser(&eraseElement);
            return new ElementMap;
        }();
        return *map;
    }

private:
    static NameMap* namesOf(const DOM::ElementImpl* element)
    {
        NameMap** names = elements().find(element);
        return names ? *names : nullptr;
    }
    static void eraseElement(const DOM::ElementImpl* element)
    {
        ElementMap& map = elements();
        NameMap** names = map.find(element);
        if (!names)
            return;
        delete *names;
        map.remove(element);
    }
};

} // namespace Virel

#endif
