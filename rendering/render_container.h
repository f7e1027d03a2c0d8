#ifndef ORVEL_RENDERING_RENDER_CONTAINER_H
#define ORVEL_RENDERING_RENDER_CONTAINER_H

#include "rendering/render_object.h"

namespace orvel {

// A render object with children: it keeps the child list consistent with everything that
// depends on tree position, wraps misplaced table parts in anonymous tables and builds the
// children of generated content.
class RenderContainer : public RenderObject {
public:
    explicit RenderContainer(DOM::NodeImpl* node);

    RenderObject* firstChild() const { return m_firstChild; }
    RenderObject* lastChild() const { return m_lastChild; }

    RenderObject* firstChildRenderer() const override { return m_firstChild; }
    RenderObject* lastChildRenderer() const override { return m_lastChild; }
    bool acceptsChildren() const override;
    void addChild(RenderObject* child, RenderObject* before = nullptr) override;
    RenderObject* detachChildLink(RenderObject* child) override;
    void linkChildAtEnd(RenderObject* child) override;
    void linkChildBefore(RenderObject* child, RenderObject* before) override;
    const char* debugClassName() const override { return "RenderContainer"; }
    void computeMinMaxWidths() override { setFlag(WidthBoundsValid, true); }
    void layout() override;
    DOM::Position positionAtPoint(int x, int y) const override;
    void setStyle(RenderStyle* style) override;
    void detach() override;
    void unwrapChild(RenderObject* child) override;

    void refreshGeneratedContent();
    void refreshReplacedContent();
    void refreshGeneratedChild(int pseudoId);
    RenderObject* findGeneratedChild(int pseudoId) const;
    void buildContentChildren();
    void insertGeneratedChild(RenderObject* generated);

protected:
    // Children go first; each detaches itself from this container as it goes.
    void detachChildren();
    // Takes the first child off the list and tells nobody: only for a container that goes right after
    // its children, in a tree that goes as a whole. Inline: every object of such a tree comes by.
    void takeFirstChildAsTreeGoes()
    {
        RenderObject* child = m_firstChild;
        if (!child)
            return;
        m_firstChild = child->nextSibling();
        if (m_firstChild)
            m_firstChild->setPreviousSibling(nullptr);
        else
            m_lastChild = nullptr;
        child->setParent(nullptr);
        child->setNextSibling(nullptr);
    }
    // Lays out a child that needs it, and takes up the page-break flags the child carries.
    void layOutChild(RenderObject* child);

private:
    void linkChild(RenderObject* child, RenderObject* before);
    void noteLinked(RenderObject* child, bool appended);
    bool needsTableWrapper(RenderObject* child) const;
    void addChildWrappedInTable(RenderObject* child, RenderObject* before);

    RenderObject* m_firstChild = nullptr;
    RenderObject* m_lastChild = nullptr;
};

} // namespace orvel

#endif
