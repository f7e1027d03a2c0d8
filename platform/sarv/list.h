#ifndef SARV_LIST_H
#define SARV_LIST_H

#include "platform/sarv/value.h"

#include <QVarLengthArray>

#include <utility>

namespace Sarv {

// An argument list: the values a function gets, read past its end as undefined. Almost every call has a
// few arguments, which live inside the list: a host call makes no allocation for them.
class List {
public:
    List() = default;
    List(std::initializer_list<JSValue> values)
        : m_values(values)
    {
    }

    void append(const JSValue& value) { m_values.append(value); }
    void append(JSValue&& value) { m_values.append(std::move(value)); }
    void reserve(int count) { m_values.reserve(count); }
    void clear() { m_values.clear(); }
    int size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    JSValue at(int index) const { return index >= 0 && index < m_values.size() ? m_values.at(index) : JSValue(); }
    JSValue operator[](int index) const { return at(index); }

    static const List& empty();

private:
    QVarLengthArray<JSValue, 4> m_values;
};

} // namespace Sarv

#endif
