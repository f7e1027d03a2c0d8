#ifndef ORVEL_DOM_API_DOM_HANDLE_SUPPORT_H
#define ORVEL_DOM_API_DOM_HANDLE_SUPPORT_H

// What the handle implementations share; not part of the public interface.

#include "dom-api/dom_exception.h"

namespace DOM {
class Element;
class NodeImpl;
class NodeList;
} // namespace DOM

namespace DOM {

// A null handle, or an argument the handle refuses itself, reached an operation.
[[noreturn]] inline void throwDOMException(unsigned short code)
{
    throw DOMException(code);
}

// The code of an implementation operation, thrown unchanged.
inline void throwIfFailed(int exceptionCode)
{
    if (exceptionCode)
        throw DOMException(static_cast<unsigned short>(exceptionCode));
}

// The reference counting every handle does on the engine object it holds (null holds nothing).
template <class T> void acquireObject(T* object)
{
    if (object)
        object->ref();
}

template <class T> void releaseObject(T* object)
{
    if (object)
        object->deref();
}

// Points slot at other's object: the new one is taken before the old one is let go, and
// nothing changes when both are the same.
template <class T> void shareObject(T*& slot, T* other)
{
    if (slot == other)
        return;
    acquireObject(other);
    releaseObject(slot);
    slot = other;
}

// The assignment of a typed handle from its root handle: other's object is kept when accepts
// takes it, otherwise the handle becomes null.
template <class T> void shareIfAccepted(T*& slot, T* other, bool (*accepts)(const T*))
{
    if (slot == other)
        return;
    shareObject(slot, other && accepts(other) ? other : nullptr);
}

// Builds the handle for an object that the engine handed out holding a temporary reference,
// then gives that reference back: the handle's own reference is the one that stays.
template <class Handle, class Impl> Handle adoptTemporary(Impl* object)
{
    Handle handle(object);
    releaseObject(object);
    return handle;
}

// The selector queries of documents, fragments and elements: the result handle is built and
// the engine's temporary reference given back before a failure is thrown, so a query that
// fails leaves no reference behind.
Element querySelectorOf(NodeImpl* node, const DOMString& selectors);
NodeList querySelectorAllOf(NodeImpl* node, const DOMString& selectors);

} // namespace DOM

// The copy, engine-object constructor, assignment and destructor of a handle that keeps a
// reference on the engine object it holds in impl.
#define ORVEL_COUNTED_HANDLE(Class, Impl)                                                                              \
    Class::Class(const Class& other)                                                                                   \
        : Class(other.impl)                                                                                            \
    {                                                                                                                  \
    }                                                                                                                  \
    Class::Class(Impl* i)                                                                                              \
        : impl(i)                                                                                                      \
    {                                                                                                                  \
        acquireObject(impl);                                                                                           \
    }                                                                                                                  \
    Class& Class::operator=(const Class& other)                                                                        \
    {                                                                                                                  \
        shareObject(impl, other.impl);                                                                                 \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Class::~Class()                                                                                                    \
    {                                                                                                                  \
        releaseObject(impl);                                                                                           \
    }

// The copy, conversion and assignment members and the destructor of a handle that holds only
// the objects of its Root handle (Node or Event) that Class::accepts takes; Base is the handle
// it derives from.
#define ORVEL_TYPED_HANDLE_CONVERSIONS(Class, Base, Root)                                                              \
    Class::Class(const Class& other)                                                                                   \
        : Base(other)                                                                                                  \
    {                                                                                                                  \
    }                                                                                                                  \
    Class::Class(const Root& other)                                                                                    \
        : Base()                                                                                                       \
    {                                                                                                                  \
        assignTyped(other, &Class::accepts);                                                                           \
    }                                                                                                                  \
    Class& Class::operator=(const Root& other)                                                                         \
    {                                                                                                                  \
        assignTyped(other, &Class::accepts);                                                                           \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Class& Class::operator=(const Class& other)                                                                        \
    {                                                                                                                  \
        Root::operator=(other);                                                                                        \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Class::~Class() = default;

// A node handle of that kind with the plain default and engine-object constructors.
#define ORVEL_NODE_HANDLE(Class, Base, Impl)                                                                           \
    Class::Class() = default;                                                                                          \
    Class::Class(Impl* i)                                                                                              \
        : Base(i)                                                                                                      \
    {                                                                                                                  \
    }                                                                                                                  \
    ORVEL_TYPED_HANDLE_CONVERSIONS(Class, Base, Node)

// The copy, conversion and assignment members and the destructor of a handle on one kind of
// its Base handle's objects, told by Base's member isKind; a conversion from another kind is null.
#define ORVEL_KIND_HANDLE_CONVERSIONS(Class, Base, isKind)                                                             \
    Class::Class(const Class& other)                                                                                   \
        : Base(other)                                                                                                  \
    {                                                                                                                  \
    }                                                                                                                  \
    Class::Class(const Base& other)                                                                                    \
        : Base(other.isKind() ? other.handle() : nullptr)                                                              \
    {                                                                                                                  \
    }                                                                                                                  \
    Class& Class::operator=(const Class& other)                                                                        \
    {                                                                                                                  \
        Base::operator=(other);                                                                                        \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Class& Class::operator=(const Base& other)                                                                         \
    {                                                                                                                  \
        shareObject(impl, other.isKind() ? other.handle() : nullptr);                                                  \
        return *this;                                                                                                  \
    }                                                                                                                  \
    Class::~Class() = default;

#endif
