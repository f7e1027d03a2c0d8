#ifndef ORVEL_SVG_SVG_LIST_H
#define ORVEL_SVG_SVG_LIST_H

#include "core/ref_counted.h"
#include "core/ref_ptr.h"
#include "core/vector.h"

namespace DOM {
class NameIdTriple;
}

namespace Virel {

// The reference-counted list a list-valued attribute holds, bound to the name record of its
// attribute. Hold a new list in a RefPtr at once: the count starts at 0.
template <class T> class SVGList : public VirelBase::RefCounted<SVGList<T>> {
public:
    explicit SVGList(const DOM::NameIdTriple* attributeName = nullptr)
        : m_attributeName(attributeName)
    {
    }
    virtual ~SVGList() = default;

    unsigned itemCount() const { return unsigned(m_items.size()); }
    // The type's empty value past the end.
    T itemAt(unsigned index) const { return index < m_items.size() ? m_items[index] : T(); }
    void clearItems() { m_items.clear(); }
    // False when the list could not grow; it then holds what it held.
    bool appendItem(const T& item) { return m_items.append(item); }
    const DOM::NameIdTriple* attributeName() const { return m_attributeName; }

protected:
    VirelBase::Vector<T> m_items;

private:
    const DOM::NameIdTriple* m_attributeName;
};

// A shared holder of one plain value, so that an item can be handed out without a copy.
template <class T> class SVGPODListItem : public VirelBase::RefCounted<SVGPODListItem<T>> {
public:
    explicit SVGPODListItem(const T& value = T())
        : m_value(value)
    {
    }

    const T& value() const { return m_value; }
    void setValue(const T& value) { m_value = value; }

private:
    T m_value;
};

// A list of plain values, each in its own shared holder.
template <class T> class SVGPODList : public SVGList<VirelBase::RefPtr<SVGPODListItem<T>>> {
public:
    using Item = SVGPODListItem<T>;
    using SVGList<VirelBase::RefPtr<Item>>::SVGList;

    // A new holder for the value; false when the list could not grow.
    bool appendValue(const T& value) { return this->appendItem(VirelBase::RefPtr<Item>(new Item(value))); }
    // The value at the index, the type's empty value past the end.
    T valueAt(unsigned index) const
    {
        const VirelBase::RefPtr<Item> item = this->itemAt(index);
        return item ? item->value() : T();
    }
};

} // namespace Virel

#endif
