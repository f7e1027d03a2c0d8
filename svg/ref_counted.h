#ifndef ORVEL_SVG_REF_COUNTED_H
#define ORVEL_SVG_REF_COUNTED_H

namespace VirelBase {

// Reference-counting base of the SVG value classes. The release that finds the count at 1
// (or at 0, for an object never referenced) deletes the object.
template <class T> class RefCounted {
public:
    RefCounted() = default;
    RefCounted(const RefCounted&) = delete;
    RefCounted& operator=(const RefCounted&) = delete;

    void ref() { ++m_refCount; }
    void deref()
    {
        if (m_refCount <= 1)
            delete static_cast<T*>(this);
        else
            --m_refCount;
    }
    bool hasOneRef() const { return m_refCount == 1; }
    int refCount() const { return m_refCount; }

protected:
    ~RefCounted() = default;

private:
    int m_refCount = 0;
};

} // namespace VirelBase

#endif
