#ifndef ORVEL_CORE_SHARED_H
#define ORVEL_CORE_SHARED_H

namespace orvel {

// Intrusive, non-atomic reference count for objects that live on the GUI thread only.
// New objects start at 0 and the first holder takes the reference, so the release that
// finds the count at 0 or 1 destroys the object: an object handed out and dropped without
// ever being referenced does not leak.
template <class T> class Shared {
public:
    Shared() = default;
    Shared(const Shared&) = delete;
    Shared& operator=(const Shared&) = delete;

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
    ~Shared() = default;

private:
    int m_refCount = 0;
};

// Reference count plus a parent pointer, for objects that live in a tree (nodes, style
// objects). A tree member is owned by its parent while it has one: a release never deletes
// it, and the parent decides its fate when it goes away. Without a parent the release that
// brings the count to 0 deletes it through deleteSelf(), which tree classes may refine.
template <class T> class TreeShared {
public:
    TreeShared() = default;
    TreeShared(const TreeShared&) = delete;
    TreeShared& operator=(const TreeShared&) = delete;
    virtual ~TreeShared() = default;

    void ref() { ++m_refCount; }
    void deref()
    {
        if (m_refCount > 0)
            --m_refCount;
        if (m_refCount == 0 && !m_parent)
            deleteSelf();
    }
    // Hands an object that was protected while it was built back to its first holder, with
    // the count it started with.
    void derefWithoutDeleting()
    {
        if (m_refCount > 0)
            --m_refCount;
    }
    bool hasOneRef() const { return m_refCount == 1; }
    int refCount() const { return m_refCount; }

    T* parent() const { return m_parent; }
    void setParent(T* parent) { m_parent = parent; }

    virtual void deleteSelf() { delete this; }

private:
    int m_refCount = 0;
    T* m_parent = nullptr;
};

} // namespace orvel

#endif
