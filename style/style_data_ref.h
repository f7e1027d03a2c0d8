#ifndef ORVEL_STYLE_STYLE_DATA_REF_H
#define ORVEL_STYLE_STYLE_DATA_REF_H

namespace orvel {

// Copy-on-write reference to a shared style data group. Reading hands out the shared group;
// access() hands out a group that no other holder sees, copying the shared one first when
// needed. T has a reference count of its own (ref, deref, hasOneRef) and a copy constructor
// that gives the copy count 1.
template <class T> class StyleDataRef {
public:
    StyleDataRef() = default;
    ~StyleDataRef()
    {
        if (m_data)
            m_data->deref();
    }
    StyleDataRef(const StyleDataRef&) = delete;
    StyleDataRef& operator=(const StyleDataRef&) = delete;

    const T* get() const { return m_data; }
    const T* operator->() const { return m_data; }
    bool isNull() const { return !m_data; }

    // Takes a new reference to the other holder's group.
    void share(const StyleDataRef& other) { assign(other.m_data); }

    // Installs a group that already carries the reference this holder owns (a fresh group
    // with count 1).
    void adopt(T* data)
    {
        if (m_data)
            m_data->deref();
        m_data = data;
    }

    T* access()
    {
        if (!m_data->hasOneRef()) {
            T* copy = new T(*m_data);
            m_data->deref();
            m_data = copy;
        }
        return m_data;
    }

    bool operator==(const StyleDataRef& other) const
    {
        return m_data == other.m_data || (m_data && other.m_data && *m_data == *other.m_data);
    }
    bool operator!=(const StyleDataRef& other) const { return !(*this == other); }

private:
    void assign(T* data)
    {
        if (data == m_data)
            return;
        if (data)
            data->ref();
        if (m_data)
            m_data->deref();
        m_data = data;
    }

    T* m_data = nullptr;
};

} // namespace orvel

#endif
