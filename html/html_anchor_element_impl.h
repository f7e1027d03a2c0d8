#ifndef ORVEL_HTML_HTML_ANCHOR_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_ANCHOR_ELEMENT_IMPL_H

#include "html/html_element_impl.h"

namespace DOM {

// The a element: a link while it has an href, followed by mouse and by Enter. Areas inherit the activation.
class HTMLAnchorElementImpl : public HTMLElementImpl {
public:
    explicit HTMLAnchorElementImpl(DocumentImpl* document);
    ~HTMLAnchorElementImpl() override;

    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    bool isFocusable(int kind) const override;
    void defaultEventHandler(EventImpl* event) override;

    bool isLink() const { return flag(LinkFlag); }
    // A left-button click with detail 1, dispatched at the anchor as the user would make it.
    void click();
};

} // namespace DOM

#endif
