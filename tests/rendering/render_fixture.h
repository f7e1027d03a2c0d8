#ifndef ORVEL_TESTS_RENDERING_RENDER_FIXTURE_H
#define ORVEL_TESTS_RENDERING_RENDER_FIXTURE_H

// A page parsed from HTML and CSS strings, attached to a view that records what the render tree
// asks of it; render objects are found by their element's id.

#include "html/html_document_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_canvas.h"
#include "view/orvel_view.h"

#include <QImage>
#include <QRect>
#include <QStringList>

// A component without scripts.
class RenderTestPart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString&, const QString&, DOM::NodeImpl*, bool) override
    {
        return nullptr;
    }
};

// A view that counts relayout requests, records repaint rectangles and static-object counts.
class RecordingRenderView : public OrvelView {
public:
    OrvelPart* part() const override { return const_cast<RenderTestPart*>(&m_part); }
    int contentsX() const override { return 0; }
    int contentsY() const override { return 0; }
    void revertTransforms(int&, int&) const override { }
    void contentsToViewport(int x, int y, int& vx, int& vy) const override
    {
        vx = x;
        vy = y;
    }
    void scheduleRelayout(orvel::RenderObject*) override { ++relayouts; }
    void scheduleRepaint(int x, int y, int width, int height, bool urgent) override
    {
        repaints << QRect(x, y, width, height);
        urgentRepaints += urgent ? 1 : 0;
    }
    void addStaticObject(int kind) override { ++staticObjects[kind & 1]; }
    void removeStaticObject(int kind) override { --staticObjects[kind & 1]; }
    int visibleWidth() const override { return width; }
    int visibleHeight() const override { return 600; }
    // A view past its first layout at an unchanged size; tests set it to see a full repaint.
    bool needsFullRepaint() const override { return fullRepaint; }

    bool fullRepaint = false;
    // What media queries and the canvas see; tests change it to lay a page out at another width.
    int width = 800;
    int relayouts = 0;
    QList<QRect> repaints;
    int urgentRepaints = 0;
    int staticObjects[2] = {0, 0};

private:
    RenderTestPart m_part;
};

// The test font: every glyph a box filling the em (advance 1 em, ascent 0.8 em, descent 0.2 em),
// the space blank, combining marks without advance; multiples of 5 px give whole-pixel metrics.
// Registers it once as the standard and every generic family of the default settings (pages
// are laid out at 96 dpi) and answers its family name. RenderPage calls it; tests that build
// fonts before their first page call it first.
QString registerTestFont();
// The file of the test font, for pages that load it as a downloadable font.
QString testFontFile();

// An HTML page with its render tree. Process-wide render state is reset when the page goes.
class RenderPage {
public:
    // Parses markup (and css, put in a style element of the head) into an attached document whose
    // view is width pixels wide from the start.
    explicit RenderPage(const QString& markup, const QString& css = QString(), int width = 800);
    ~RenderPage();
    RenderPage(const RenderPage&) = delete;
    RenderPage& operator=(const RenderPage&) = delete;

    DOM::ElementImpl* byId(const QString& id) const;
    orvel::RenderObject* rendererById(const QString& id) const;
    // The element's render object when it is a block, else null.
    orvel::RenderBlock* blockById(const QString& id) const;
    orvel::RenderCanvas* root() const;
    // Every mark of layout and repaint cleared, and the view's records emptied, so that a test sees
    // only what its own change does.
    void settle();

    RecordingRenderView view;
    DOM::HTMLDocumentImpl* document;
};

// The render subtree written as "Class(child,child)"; an anonymous object's class gets a "~".
QString describeRenderTree(const orvel::RenderObject* object);

// Lays the page out for printing, 600 px wide, on pages of pageHeight pixels.
void layOutForPrinting(RenderPage& page, int pageHeight = 1000);

// The position of the object's border box in the document.
QPoint documentPosition(const orvel::RenderObject* object);
// What the object paints in one phase on a white image, at its place in the document.
QImage paintObject(orvel::RenderObject* object, int phase, const QSize& size = QSize(300, 100));
// The smallest rectangle holding every pixel that is not white; null when nothing was painted.
QRect paintedArea(const QImage& image);

#endif
