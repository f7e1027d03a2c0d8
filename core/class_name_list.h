#ifndef ORVEL_CORE_CLASS_NAME_LIST_H
#define ORVEL_CORE_CLASS_NAME_LIST_H

#include "core/dom_string.h"

#include <QVarLengthArray>

namespace DOM {

// The class attribute split into names, kept by the attribute map for class matching. The
// names are interned, so equal names share one string object; four fit without a heap buffer.
class ClassNameList {
public:
    // (Re)builds the list in field from value, making the list when field is null.
    static void parse(ClassNameList*& field, const DOMString& value, bool lowerCase);
    // Replaces the names with those of value.
    void assign(const DOMString& value, bool lowerCase);

    int count() const { return m_names.size(); }
    const DOMString& at(int index) const { return m_names.at(index); }
    bool contains(const DOMString& name) const;
    // Name by name from the back: clearing the array as a whole goes through its reallocation
    // path, which cost more than the parse itself on pages where most elements have a class.
    void clear()
    {
        while (!m_names.isEmpty())
            m_names.removeLast();
    }

private:
    QVarLengthArray<DOMString, 4> m_names;
};

} // namespace DOM

#endif
