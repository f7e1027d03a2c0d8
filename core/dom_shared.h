#ifndef ORVEL_CORE_DOM_SHARED_H
#define ORVEL_CORE_DOM_SHARED_H

#include "core/orvel_export.h"

namespace DOM {

// Base of the classes a host derives from to receive callbacks (event listeners, node
// filters). Holders raise the count while they hold the object; when the count is back at
// zero the object is deleted only if deleteMe() agrees, so a host may keep its own objects.
class ORVEL_EXPORT DomShared {
public:
    DomShared() = default;
    DomShared(const DomShared&) = delete;
    DomShared& operator=(const DomShared&) = delete;
    virtual ~DomShared() = default;

    virtual bool deleteMe() { return m_refCount == 0; }

    void ref() { ++m_refCount; }
    void deref()
    {
        if (m_refCount)
            --m_refCount;
        if (!m_refCount && deleteMe())
            delete this;
    }
    int refCount() const { return m_refCount; }

private:
    int m_refCount = 0;
};

} // namespace DOM

#endif
