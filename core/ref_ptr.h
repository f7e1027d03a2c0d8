/*
 * Keeps a counted object alive through the object's own ref() and deref(): taking a raw pointer or
 * copying adds a reference, moving carries the existing one over, and destruction or reassignment
 * gives one back. The pointer may be null, so each count call is made behind a check for that.
 */
#ifndef ORVEL_CORE_REF_PTR_H
#define ORVEL_CORE_REF_PTR_H

#include <utility>

namespace VirelBase {

// Holds one reference to a reference-counted object.
template <class T> class RefPtr {
public:
    RefPtr() = default;
    // An object that starts at count 0 stands at 1 afterwards, owned by this holder.
    RefPtr(T* object)
        : m_ptr(object)
    {
        if (m_ptr)
            m_ptr->ref();
    }
    RefPtr(const RefPtr& other)
        : RefPtr(other.m_ptr)
    {
    }
    RefPtr(RefPtr&& other) noexcept
        : m_ptr(std::exchange(other.m_ptr, nullptr))
    {
    }
    ~RefPtr()
    {
        if (m_ptr)
            m_ptr->deref();
    }
    RefPtr& operator=(const RefPtr& other) { return *this = other.m_ptr; }
    RefPtr& operator=(RefPtr&& other) noexcept
    {
        if (this != &other) {
            // The new pointer is in place and the source is emptied before deref() runs, so a
            // destructor that reaches back to this holder does not find the dying object.
            T* old = std::exchange(m_ptr, std::exchange(other.m_ptr, nullptr));
            if (old)
                old->deref();
        }
        return *this;
    }
    // References the new object before releasing the old one, so self-assignment is safe.
    RefPtr& operator=(T* object)
    {
        if (object)
            object->ref();
        T* old = std::exchange(m_ptr, object);
        if (old)
            old->deref();
        return *this;
    }

    T* get() const { return m_ptr; }
    T* operator->() const { return m_ptr; }
    T& operator*() const { return *m_ptr; }
    explicit operator bool() const { return m_ptr; }
    bool operator!() const { return !m_ptr; }
    // Gives up the reference without releasing it.
    T* release() { return std::exchange(m_ptr, nullptr); }

private:
    T* m_ptr = nullptr;
};

template <class T, class U> bool operator==(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return a.get() == b.get();
}
template <class T, class U> bool operator!=(const RefPtr<T>& a, const RefPtr<U>& b)
{
    return a.get() != b.get();
}

} // namespace VirelBase

#endif
