#ifndef ORVEL_HTML_HTML_FRAME_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_FRAME_ELEMENT_IMPL_H

#include "html/html_part_container_element_impl.h"

namespace orvel {
class RenderWidget;
}

namespace DOM {

// A frame of a frameset: a child component showing the src document, under a frame name of its own.
class HTMLFrameElementImpl : public HTMLPartContainerElementImpl {
    Q_OBJECT
public:
    explicit HTMLFrameElementImpl(DocumentImpl* document);
    ~HTMLFrameElementImpl() override;

    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void defaultEventHandler(EventImpl* event) override;
    bool isFocusable(int kind) const override;
    void setFocus(bool on = true) override;

    void childWidgetChanged(QWidget* widget) override;
    void requestContent() override;

    // Navigates a hosted engine component directly, else requests the content again.
    void changeSource(const QString& url);
    void assignFrameName();
    DocumentImpl* contentDocument() const;
    OrvelPart* childPart() const;

    QString url() const { return m_url; }
    DOMString frameName() const { return m_frameName; }
    int marginWidth() const { return m_marginWidth; }
    int marginHeight() const { return m_marginHeight; }
    int scrolling() const { return m_scrolling; }
    bool frameBorder() const { return m_frameBorder; }
    bool frameBorderSet() const { return m_frameBorderSet; }
    bool noResize() const { return m_noResize; }

protected:
    // The frame's widget box, or null.
    orvel::RenderWidget* widgetBox() const;
    bool urlAllowed(const QString& url) const;

    QString m_url = QStringLiteral("about:blank");
    DOMString m_frameName;
    int m_marginWidth = -1;
    int m_marginHeight = -1;
    int m_scrolling = 0;
    bool m_frameBorder = true;
    bool m_frameBorderSet = false;
    bool m_noResize = false;
};

// An inline frame: requested when inserted into the document, with its own presentational border.
class HTMLIFrameElementImpl : public HTMLFrameElementImpl {
    Q_OBJECT
public:
    explicit HTMLIFrameElementImpl(DocumentImpl* document);
    ~HTMLIFrameElementImpl() override;

    quint32 id() const override;
    NodeImpl* cloneNode(bool deep) override;
    void handleAttribute(AttributeEntry* entry) override;
    void attach() override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void requestContent() override;

    bool borderStyle() const { return m_borderStyle; }

private:
    void applyBorderStyle();

    bool m_borderStyle = true;
};

} // namespace DOM

#endif
