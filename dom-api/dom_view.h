#ifndef ORVEL_DOM_API_DOM_VIEW_H
#define ORVEL_DOM_API_DOM_VIEW_H

#include "core/orvel_export.h"

namespace DOM {

class AbstractViewImpl;
class Document;

// A handle on a document's view object, the view of its UI events.
class ORVEL_EXPORT AbstractView {
public:
    AbstractView()
        : impl(nullptr)
    {
    }
    AbstractView(const AbstractView& other);
    AbstractView(AbstractViewImpl* impl);
    AbstractView& operator=(const AbstractView& other);
    virtual ~AbstractView();

    // Throws INVALID_STATE_ERR on a null handle.
    Document document() const;

    AbstractViewImpl* handle() const { return impl; }
    bool isNull() const { return !impl; }

private:
    AbstractViewImpl* impl;
};

} // namespace DOM

#endif
