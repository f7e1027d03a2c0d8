#ifndef ORVEL_RENDERING_RENDER_CANVAS_H
#define ORVEL_RENDERING_RENDER_CANVAS_H

#include "rendering/render_block.h"

#include <QList>
#include <QSet>

class OrvelView;

namespace orvel {

// The root render object of a document: it lays the document out against the viewport, fits the
// view's contents size, answers page geometry while printing, keeps the selection and the static
// objects, and hands relayouts and repaints to the view.
class RenderCanvas : public RenderBlock {
public:
    RenderCanvas(DOM::NodeImpl* document, OrvelView* view);

    const char* debugClassName() const override { return "RenderCanvas"; }
    bool isCanvasObject() const override { return true; }
    void layout() override;
    void computeWidth() override;
    void computeHeight() override;
    void computeMinMaxWidths() override;
    void assignWidth(int width) override;
    void assignHeight(int height) override;
    bool locateInDocument(int& x, int& y, bool includeViewportScroll = false) const override;
    void invalidateDisplay(int kind) override;
    void invalidateArea(int x, int y, int width, int height, int kind, bool addScroll) override;
    QRect visibleDocumentRect() const override;
    void selectionOffsets(int& start, int& end) const override;
    int nextPageTop(int y) const override;
    int pageBreakBetween(int top, int bottom) const override;

    OrvelView* view() const { return m_view; }

    void setSelection(RenderObject* start, int startOffset, RenderObject* end, int endOffset);
    void clearSelection(bool repaint = true);
    RenderObject* selectionStart() const { return m_selectionStart; }
    RenderObject* selectionEnd() const { return m_selectionEnd; }
    QRect selectionRepaintRect(const RenderObject* object) const;

    int computeDocumentWidth() const;
    int computeDocumentHeight() const;
    // Whether painting the root layer over damage begins with one opaque colour over all of it,
    // so that what the painter held there before cannot show through.
    bool paintsOpaqueBackground(const QRect& damage) const;
    void updateContentsSize();
    int documentWidth() const { return m_documentWidth; }
    int documentHeight() const { return m_documentHeight; }

    // Kind 0 fixed background, 1 fixed position.
    void addStaticObject(RenderObject* object, int kind);
    void removeStaticObject(RenderObject* object, int kind);
    int staticObjectCount(int kind) const { return m_staticObjects[kind & 1].size(); }
    QRegion staticRegion() const;
    void noteMovedPositioned(RenderObject* object, bool movedRight, bool movedDown);

    // Set by the view around printing and painting into a foreign painter.
    void setPrinting(bool on) { m_printing = on; }
    void setRepaintsSuppressed(bool on) { m_repaintsSuppressed = on; }
    void setPageRange(int top, int bottom)
    {
        m_pageTop = top;
        m_pageBottom = bottom;
    }
    // Images are painted only while it is set; printing without images clears it for the job.
    void setImageDrawing(bool on) { m_imageDrawing = on; }
    // The page being printed, counted from 1; 0 outside printing.
    void setPageNumber(qint16 number) { m_pageNumber = number; }
    qint16 pageNumber() const { return m_pageNumber; }
    bool isPrinting() const { return m_printing; }
    int pageTop() const { return m_pageTop; }
    int pageBottom() const { return m_pageBottom; }
    int pageHeight() const { return m_pageBottom - m_pageTop; }
    // The size assigned for printing; the height stays while block layout moves the box's own.
    int printHeight() const { return m_printHeight; }
    bool imageDrawing() const { return m_imageDrawing; }
    bool isInLayout() const { return m_inLayout; }

    bool fullRepaintPending() const { return m_fullRepaintPending; }
    bool isFullRepaintOrPrinting() const { return m_fullRepaintPending || m_printing; }
    void setWidgetMasking(bool on);
    bool widgetMaskingOn() const { return m_widgetMasking; }
    int largestOutlineExtent() const { return m_largestOutlineExtent; }
    void noteOutlineExtent(int extent);
    // The objects repainted before layout that repaint again after it.
    void addPendingRepaint(RenderObject* object);
    void forgetObject(RenderObject* object);
    void markTextForFontChange();
    void scheduleViewRepaint(int x, int y, int width, int height, bool urgent);

private:
    // First, where they fill the block's tail padding.
    bool m_imageDrawing = true;
    bool m_fullRepaintPending = false;
    bool m_repaintsSuppressed = false;
    bool m_printing = false;
    bool m_widgetMasking = false;
    bool m_inLayout = false;
    OrvelView* m_view;
    RenderObject* m_selectionStart = nullptr;
    RenderObject* m_selectionEnd = nullptr;
    int m_selectionStartOffset = -1;
    int m_selectionEndOffset = -1;
    int m_printWidth = 0;
    int m_printHeight = 0;
    int m_viewportWidth = 0;
    int m_viewportHeight = 0;
    mutable int m_documentWidth = -1;
    mutable int m_documentHeight = -1;
    int m_pageTop = 0;
    int m_pageBottom = 0;
    qint16 m_pageNumber = 0;
    int m_largestOutlineExtent = 0;
    QList<RenderObject*> m_pendingRepaints;
    // The same objects, to tell at once whether one is listed: a layout may list every object.
    QSet<const RenderObject*> m_pendingRepaintSet;
    QList<RenderObject*> m_staticObjects[2];
};

// The body element's block.
class RenderBody : public RenderBlock {
public:
    explicit RenderBody(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderBody"; }
    bool isBodyObject() const override { return true; }
    void setStyle(RenderStyle* style) override;
    void layout() override;
    void paintDecorations(PaintInfo& info, int tx, int ty) override;
    void invalidateDisplay(int kind) override;
    int availablePercentHeight() const override;

private:
    bool m_scrollbarPaletteApplied = false;
};

} // namespace orvel

#endif
