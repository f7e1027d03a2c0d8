#ifndef ORVEL_CORE_NEIGHBOURS_HTML_GENERIC_ELEMENT_IMPL_H
#define ORVEL_CORE_NEIGHBOURS_HTML_GENERIC_ELEMENT_IMPL_H

// The HTML element the factory makes for a tag id whose class has not been registered. The
// HTML elements subsystem owns the class; until it lands this is the whole of it.

#include "core/document_impl.h"
#include "core/element_impl.h"

namespace DOM {

class HTMLGenericElementImpl : public ElementImpl {
public:
    HTMLGenericElementImpl(DocumentImpl* document, quint16 tagId)
        : ElementImpl(document)
        , m_tagId(tagId)
    {
        if (m_tagId != NameIdTable::noId)
            nameTable(NameTableKind::LocalName)->refId(m_tagId);
        setFlag(HTMLNamesFlag, !document || document->htmlMode() != 2);
    }
    ~HTMLGenericElementImpl() override
    {
        if (m_tagId != NameIdTable::noId)
            nameTable(NameTableKind::LocalName)->derefId(m_tagId);
    }
    quint32 id() const override { return makeCombinedId(xhtmlNamespace, m_tagId); }
    bool isHTMLElement() const override { return true; }

private:
    quint16 m_tagId;
};

} // namespace DOM

#endif
