#ifndef ORVEL_HTML_HTML_FRAMESET_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_FRAMESET_ELEMENT_IMPL_H

#include "core/length.h"
#include "html/html_element_impl.h"

namespace DOM {

// The frameset element: rows and columns of frames, the border between them and the flags its frames and
// nested framesets inherit when they are attached.
class HTMLFrameSetElementImpl : public HTMLElementImpl {
public:
    explicit HTMLFrameSetElementImpl(DocumentImpl* document);
    ~HTMLFrameSetElementImpl() override;

    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    bool rendererIsNeeded(orvel::RenderStyle* style) override;
    void detach() override;
    void recalcStyle(int change) override;
    void defaultEventHandler(EventImpl* event) override;

    // Null when the attribute held no comma: then the count is 1.
    const orvel::Length* rowLengths() const { return m_rowLengths; }
    const orvel::Length* colLengths() const { return m_colLengths; }
    int rowCount() const { return m_rowCount; }
    int colCount() const { return m_colCount; }
    int border() const { return m_border; }
    bool frameBorder() const { return m_frameBorder; }
    bool frameBorderSet() const { return m_frameBorderSet; }
    bool noResize() const { return m_noResize; }

    // The nearest frameset among the node's ancestors, or null.
    static HTMLFrameSetElementImpl* enclosingFrameSet(const NodeImpl* node);

private:
    orvel::Length* m_rowLengths = nullptr;
    orvel::Length* m_colLengths = nullptr;
    int m_rowCount = 1;
    int m_colCount = 1;
    int m_border = 4;
    bool m_frameBorder = true;
    bool m_frameBorderSet = false;
    bool m_noResize = false;
};

} // namespace DOM

#endif
