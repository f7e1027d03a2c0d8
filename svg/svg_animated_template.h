/*
 * Keeps the base value and the animated value of an SVG attribute apart and gives both to callers
 * through a wrapper object. Wrappers are found in a two-level cache, first by element and then by
 * attribute key, and take themselves out of it when destroyed. The free functions move values
 * between a field and the document's store: save parks the base value, animated writes then change
 * the field, and restore copies the parked value back and drops it. The macro at the end joins
 * both halves for one attribute of a class, its wrapper calling the accessors of its owner.
 */
#ifndef ORVEL_SVG_SVG_ANIMATED_TEMPLATE_H
#define ORVEL_SVG_SVG_ANIMATED_TEMPLATE_H

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/hash_map.h"
#include "core/ref_counted.h"
#include "svg/svg_base_value_store.h"
#include "svg/svg_document_support.h"

namespace Virel {

// The pair of base value and animated value of one attribute of one element, as a script would see
// it. One wrapper exists at a time per element and attribute: the process-wide cache of its value
// type points at it (without a reference) until it goes. A wrapper keeps its element alive.
template <class T> class SVGAnimatedTemplate : public VirelBase::RefCounted<SVGAnimatedTemplate<T>> {
public:
    using NameMap = VirelBase::HashMap<DOM::DOMStringImpl*, SVGAnimatedTemplate*>;
    using Cache = VirelBase::HashMap<const DOM::ElementImpl*, NameMap*>;

    virtual ~SVGAnimatedTemplate()
    {
        // Must come before the deref: it looks the cache up by the element's address, and the
        // deref may free the element.
        forget();
        m_owner->deref();
    }

    virtual T baseValue() const = 0;
    // In the classes the macro makes, this goes to the store while a base value is parked there,
    // whereas setAnimatedValue writes the field in either case.
    virtual void setBaseValue(T value) = 0;
    virtual T animatedValue() const = 0;
    virtual void setAnimatedValue(T value) = 0;

    const DOM::NameIdTriple* attributeName() const { return m_name; }
    DOM::ElementImpl* ownerElement() const { return m_owner; }

    static Cache& cache()
    {
        // One map for each value type T, allocated on first use and never deleted, so a wrapper
        // destroyed late in the process still finds it.
        static auto* map = new Cache;
        return *map;
    }
    // Creates nothing and takes no reference: a caller that keeps the result must ref it.
    static SVGAnimatedTemplate* cached(const DOM::ElementImpl* element, const DOM::NameIdTriple& name)
    {
        NameMap** names = cache().find(element);
        DOM::DOMStringImpl* key = attributeKey(name);
        return names && key ? (*names)->get(key) : nullptr;
    }

    // The cached wrapper, or a new one; either way with one reference for the caller. Null without
    // an element.
    template <class Wrapper, class Owner>
    static SVGAnimatedTemplate* lookupOrCreate(Owner* owner, DOM::ElementImpl* element, const DOM::NameIdTriple& name)
    {
        if (!element) // values that belong to no element have no wrapper
            return nullptr;
        DOM::DOMStringImpl* key = attributeKey(name);
        if (!key) { // a record not filled yet names nothing that could be cached
            // Stays out of the cache, so two calls with such a name give two separate wrappers for
            // the same attribute.
            SVGAnimatedTemplate* wrapper = new Wrapper(owner, element);
            wrapper->ref();
            return wrapper;
        }
        // Relies on add leaving an existing entry as it is: a null here means that the element had
        // no map until now. Since names refers to the entry itself, assigning to it stores the new
        // map.
        NameMap*& names = *cache().add(element, nullptr).first;
        if (!names)
            names = new NameMap;
        // The same pattern one level down: a second request for this element and attribute finds
        // the slot filled and gets the same wrapper.
        SVGAnimatedTemplate*& slot = *names->add(key, nullptr).first;
        if (!slot)
            slot = new Wrapper(owner, element);
        // This reference is the caller's, as the cache counts none of its own. With two callers,
        // the wrapper lives until both have dropped theirs, and its destructor then clears the
        // slot.
        slot->ref();
        return slot;
    }

protected:
    // Keeps the address of the name, not a copy: the record must outlive the wrapper, whose
    // destructor still reads the key from it.
    SVGAnimatedTemplate(DOM::ElementImpl* owner, const DOM::NameIdTriple* name)
        : m_name(name)
        , m_owner(owner)
    {
        // Paired with the deref in the destructor. While it is held the element's address cannot
        // be reused, so the cache key cannot come to mean another element.
        m_owner->ref();
    }

private:
    void forget()
    {
        Cache& map = cache();
        NameMap** names = map.find(m_owner);
        if (!names)
            return;
        DOM::DOMStringImpl* key = attributeKey(*m_name);
        // Removes the entry only if it is this wrapper's own. One created without a key was never
        // entered, and if its name has a key by now, the slot may belong to another wrapper.
        if (key && (*names)->get(key) == this)
            (*names)->remove(key);
        // With wrappers for two attributes, the first to go leaves one name and the map stays; the
        // second empties it and takes it along. The inner map is deleted first because names
        // points into the entry that remove takes away.
        if ((*names)->isEmpty()) {
            delete *names;
            map.remove(m_owner);
        }
    }

    const DOM::NameIdTriple* m_name;
    // A counted reference and the outer cache key. The macro's wrapper class has an m_owner too, a
    // plain pointer of the owning class's type that takes no reference.
    DOM::ElementImpl* m_owner;
};

// Null without an element or a document. Reads and writes of the base value then use the field,
// while save and restore do nothing.
inline SVGDocumentSupport* baseValueSupportOf(const DOM::ElementImpl* element)
{
    DOM::DocumentImpl* document = element ? element->document() : nullptr;
    return document ? document->accessSVGExtensions() : nullptr;
}

// While a base value is parked in the store, base-value reads and writes go there and the field
// carries the animated value.
template <class T> T animatedBaseValue(const DOM::ElementImpl* element, const DOM::NameIdTriple& name, const T& field)
{
    // With a field of 10, a save and then an animated write of 25, this returns 10 while the field
    // holds 25. With nothing parked, the field is itself the base value.
    SVGDocumentSupport* support = baseValueSupportOf(element);
    if (support && support->hasStoredBaseValue<T>(element, name))
        return support->storedBaseValue<T>(element, name);
    return field;
}

// A write during an animation reaches only the store and leaves the animated value alone. With 10
// parked and 25 in the field, setting 12 keeps the field at 25, and the later restore brings it to
// 12.
template <class T>
void setAnimatedBaseValue(const DOM::ElementImpl* element, const DOM::NameIdTriple& name, T& field, const T& value)
{
    SVGDocumentSupport* support = baseValueSupportOf(element);
    if (support && support->hasStoredBaseValue<T>(element, name))
        support->storeBaseValue<T>(element, name, value);
    else
        field = value;
}

// Has to run before the first animated write, since it takes whatever the field holds as the base
// value. Called again with 25 in the field, it would park 25 in place of the 10 saved earlier.
template <class T>
void saveAnimatedBaseValue(const DOM::ElementImpl* element, const DOM::NameIdTriple& name, const T& field)
{
    if (SVGDocumentSupport* support = baseValueSupportOf(element))
        support->storeBaseValue<T>(element, name, field);
}

// Belongs after a matching save: unlike the read and write functions above, it does not ask
// whether a value is parked.
template <class T>
void restoreAnimatedBaseValue(const DOM::ElementImpl* element, const DOM::NameIdTriple& name, T& field)
{
    SVGDocumentSupport* support = baseValueSupportOf(element);
    if (!support)
        return;
    // Copied before the drop, which discards the parked value. From then on the field serves as
    // base value again, and base writes go straight to it.
    field = support->storedBaseValue<T>(element, name);
    support->dropStoredBaseValue<T>(element, name);
}

} // namespace Virel

// The seven accessors of one animated attribute and its wrapper class, declared inside the owning
// class (an element class or a mix-in). Owner is that class, Type the value type, Attr and attr the
// attribute in upper and lower camel case, field the member that holds the current value, name the
// attribute's record and host an expression for the element the attribute belongs to.
#define ORVEL_SVG_ANIMATED_PROPERTY(Owner, Type, Attr, attr, field, name, host)                                        \
public:                                                                                                                \
    Type attr() const                                                                                                  \
    {                                                                                                                  \
        return field;                                                                                                  \
    }                                                                                                                  \
    void set##Attr(const Type& value)                                                                                  \
    {                                                                                                                  \
        field = value;                                                                                                 \
    }                                                                                                                  \
    Type attr##BaseValue() const                                                                                       \
    {                                                                                                                  \
        return ::Virel::animatedBaseValue<Type>(host, name, field);                                                    \
    }                                                                                                                  \
    void set##Attr##BaseValue(const Type& value)                                                                       \
    {                                                                                                                  \
        ::Virel::setAnimatedBaseValue<Type>(host, name, field, value);                                                 \
    }                                                                                                                  \
    void save##Attr##BaseValue()                                                                                       \
    {                                                                                                                  \
        ::Virel::saveAnimatedBaseValue<Type>(host, name, field);                                                       \
    }                                                                                                                  \
    void restore##Attr##BaseValue()                                                                                    \
    {                                                                                                                  \
        ::Virel::restoreAnimatedBaseValue<Type>(host, name, field);                                                    \
    }                                                                                                                  \
    class SVGAnimatedTemplate##Attr : public ::Virel::SVGAnimatedTemplate<Type> {                                      \
    public:                                                                                                            \
        SVGAnimatedTemplate##Attr(Owner* owner, DOM::ElementImpl* element)                                             \
            : ::Virel::SVGAnimatedTemplate<Type>(element, &(name))                                                     \
            , m_owner(owner)                                                                                           \
        {                                                                                                              \
        }                                                                                                              \
        Type baseValue() const override { return m_owner->attr##BaseValue(); }                                         \
        void setBaseValue(Type value) override { m_owner->set##Attr##BaseValue(value); }                               \
        Type animatedValue() const override { return m_owner->attr(); }                                                \
        void setAnimatedValue(Type value) override { m_owner->set##Attr(value); }                                      \
                                                                                                                       \
    private:                                                                                                           \
        Owner* m_owner;                                                                                                \
    };                                                                                                                 \
    ::Virel::SVGAnimatedTemplate<Type>* attr##Wrapper()                                                                \
    {                                                                                                                  \
        return ::Virel::SVGAnimatedTemplate<Type>::template lookupOrCreate<SVGAnimatedTemplate##Attr>(                 \
            this, const_cast<DOM::ElementImpl*>(static_cast<const DOM::ElementImpl*>(host)), name);                    \
    }

#endif
