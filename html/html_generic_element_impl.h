#ifndef ORVEL_HTML_HTML_GENERIC_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_GENERIC_ELEMENT_IMPL_H

#include "html/html_element_impl.h"

namespace DOM {

// An HTML element without a class of its own (h1, blockquote, any unknown tag): it only knows its tag id.
class HTMLGenericElementImpl : public HTMLElementImpl {
public:
    HTMLGenericElementImpl(DocumentImpl* document, quint16 tagId);
    ~HTMLGenericElementImpl() override;

    quint32 id() const override { return m_tagId; }
    NodeImpl* cloneNode(bool deep) override;

private:
    quint16 m_tagId;
};

} // namespace DOM

#endif
