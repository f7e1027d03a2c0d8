#ifndef SARV_LIST_H
#define SARV_LIST_H

#include "platform/sarv/value.h"

#include <QVector>

namespace Sarv {

// An argument list: the values a function gets, read past its end as undefined.
class List {
public:
    List() = default;
    List(std::initializer_list<JSValue> values)
        : m_values(values)
    {
    }

    void append(const JSValue& value) { m_values.append(value); }
    void clear() { m_values.clear(); }
    int size() const { return m_values.size(); }
    bool isEmpty() const { return m_values.isEmpty(); }
    JSValue at(int index) const { return index >= 0 && index < m_values.size() ? m_values.at(index) : JSValue(); }
    JSValue operator[](int index) const { return at(index); }

    static const List& empty();

private:
    QVector<JSValue> m_values;
};

} // namespace Sarv

#endif
