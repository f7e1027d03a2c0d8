#ifndef ORVEL_BINDINGS_DOM_WRAPPER_OBJECT_H
#define ORVEL_BINDINGS_DOM_WRAPPER_OBJECT_H

#include "bindings/dom_object.h"
#include "bindings/script_interpreter.h"

namespace Sarv {

// The wrapper of a reference-counted implementation object that is neither a node nor an event (drawing
// contexts, gradients, image data, XPath objects). It holds one reference for its whole life; the
// implementation never points back.
template <class T> class DOMWrapperObject : public DOMObject {
public:
    // Its map entries go before the implementation is let go, so no map ever points to a dead wrapper and a
    // rebuilt wrapper never finds this one. Nothing else happens here: the collector runs this in the
    // middle of engine operations.
    ~DOMWrapperObject() override
    {
        ScriptInterpreter::forgetDOMObject(m_impl, this);
        if (m_impl)
            m_impl->deref();
    }

    bool toBoolean(ExecState*) const override { return true; }

    T* impl() const { return m_impl; }

protected:
    DOMWrapperObject(JSObject* prototype, T* impl, ObjectFace face = ObjectFace::Exotic)
        : DOMObject(JSValue(prototype), face)
        , m_impl(impl)
    {
        if (m_impl)
            m_impl->ref();
    }

private:
    T* m_impl;
};

// The script value of impl: null for none, else its one wrapper in the executing interpreter, made with
// Wrapper(exec, impl) on demand.
template <class Wrapper, class T> JSValue findOrMakeWrapper(ExecState* exec, T* impl)
{
    return ScriptInterpreter::cacheWrapper<Wrapper>(exec, impl);
}

} // namespace Sarv

#endif
