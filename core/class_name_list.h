#ifndef ORVEL_CORE_CLASS_NAME_LIST_H
#define ORVEL_CORE_CLASS_NAME_LIST_H

#include "core/dom_string.h"

#include <QVarLengthArray>

namespace DOM {

// The class attribute split into names, kept by the attribute map for class matching. The
// names are interned, so equal names share one string object; eight fit without a heap buffer.
class ClassNameList {
public:
    // (Re)builds the list in field from value, making the list when field is null.
    static void parse(ClassNameList*& field, const DOMString& value, bool lowerCase);

    int count() const { return m_names.size(); }
    const DOMString& at(int index) const { return m_names.at(index); }
    bool contains(const DOMString& name) const;
    void clear() { m_names.clear(); }

private:
    QVarLengthArray<DOMString, 8> m_names;
};

} // namespace DOM

#endif
