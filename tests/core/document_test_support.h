#ifndef ORVEL_TESTS_CORE_DOCUMENT_TEST_SUPPORT_H
#define ORVEL_TESTS_CORE_DOCUMENT_TEST_SUPPORT_H

// Doubles for the document's neighbours when it has a render tree: a render-object factory, a
// view that records layouts and keyboard focus, a component with a style menu and a caption,
// and elements that bring style sheets.

#include "dom_fixture.h"

#include "core/neighbours/render_object.h"
#include "core/style_sheet_source.h"
#include "css/css_style_sheet_impl.h"

#include <QImage>

// A render object that also records the layout marks and what the root is asked.
class MarkingRenderObject : public TestRenderObject {
public:
    using TestRenderObject::TestRenderObject;
    void setMinMaxUnknown() override { ++minMaxMarks; }
    void markNeedsLayout(bool needs, bool markParents) override
    {
        layoutMarked = needs;
        Q_UNUSED(markParents);
        ++layoutMarks;
    }
    bool needsLayout() const override { return layoutMarked; }
    bool hasOverflowClip() const override { return overflowClip; }
    bool handleEvent(DOM::EventImpl*) override
    {
        ++handledEvents;
        return handles;
    }
    bool isWidgetRenderer() const override { return hosted != nullptr || activeWidget; }
    QWidget* widget() const override { return hosted; }
    bool isOrvelWidgetActive() const override { return activeWidget; }
    void deactivateOrvelWidget() override { ++deactivations; }
    void setSelection(RenderObject* start, long startOffset, RenderObject* end, long endOffset) override;
    void clearSelection() override { selection = QStringLiteral("cleared"); }
    bool layerHitTest(orvel::NodeHitTest& test) override;

    int minMaxMarks = 0;
    int layoutMarks = 0;
    bool layoutMarked = false;
    bool overflowClip = false;
    bool handles = false;
    int handledEvents = 0;
    QWidget* hosted = nullptr;
    bool activeWidget = false;
    int deactivations = 0;
    QString selection;
    // What the hit test reports, and the last request it saw.
    DOM::NodeImpl* hitInner = nullptr;
    DOM::NodeImpl* hitUrlElement = nullptr;
    orvel::NodeHitTest lastHitTest;
};

// Makes MarkingRenderObjects named after their node ("#canvas" for the root); installed for
// the lifetime of the object.
class TestRenderFactory : public orvel::RenderObjectFactory {
public:
    explicit TestRenderFactory(QStringList* log);
    ~TestRenderFactory() override;
    orvel::RenderObject* createCanvas(DOM::DocumentImpl*, OrvelView*, orvel::RenderArena*) override;
    orvel::RenderObject* createBlock(DOM::NodeImpl* node, orvel::RenderArena*) override;
    orvel::RenderObject* createForStyle(DOM::NodeImpl* node, orvel::RenderStyle* style, orvel::RenderArena*) override;

    QStringList* log;
    QStringList made; // "canvas", "block:<name>", "style:<name>"

private:
    orvel::RenderObjectFactory* m_previous;
};

class RecordingView : public TestView {
public:
    explicit RecordingView(OrvelPart* part = nullptr) { m_part = part; }
    void layout() override;
    QPaintDevice* paintDevice() const override { return device; }
    QString mediaType() const override { return media; }
    QWidget* widget() const override { return viewWidget; }
    void setKeyboardFocus(QWidget* target, Qt::FocusReason reason) override
    {
        focusRequests << (target ? target->objectName() : QStringLiteral("view")) + QLatin1Char(':')
                + QString::number(int(reason));
    }

    int layouts = 0;
    // Whether the document ignored its pending sheets while the view laid out.
    QList<bool> ignoringAtLayout;
    DOM::DocumentImpl* document = nullptr;
    QPaintDevice* device = nullptr;
    QString media = QStringLiteral("screen");
    QWidget* viewWidget = nullptr;
    QStringList focusRequests;
};

class RecordingPart : public TestPart {
public:
    QUrl url() const override { return pageUrl; }
    OrvelPart* parentPart() const override { return parent; }
    DOM::DocumentImpl* document() const override { return shownDocument; }
    void setWindowCaption(const QString& caption) override { captions << caption; }
    int fontScaleFactor() const override { return fontScale; }
    bool onlyLocalReferences() const override { return onlyLocal; }

    QUrl pageUrl;
    OrvelPart* parent = nullptr;
    DOM::DocumentImpl* shownDocument = nullptr;
    QStringList captions;
    int fontScale = 100;
    bool onlyLocal = false;
};

// An HTML link, style or body element with a sheet of its own.
class SheetElement : public DOM::XMLElementImpl, public DOM::StyleSheetSource {
public:
    SheetElement(DOM::DocumentImpl* document, quint16 tagId);
    ~SheetElement() override;
    DOM::StyleSheetSource* styleSheetSource() override { return this; }
    DOM::StyleSheetImpl* sheet() const override { return loading ? nullptr : m_sheet; }
    bool isLoading() const override { return loading; }
    bool isStyleSheetLink() const override { return styleSheetLink; }
    bool isAlternate() const override { return alternate; }
    bool isDisabled() const override { return disabled; }

    // The sheet's href is label, so tests can tell sheets apart.
    void makeSheet(const QString& label);
    bool loading = false;
    bool styleSheetLink = true;
    bool alternate = false;
    bool disabled = false;

private:
    DOM::CSSStyleSheetImpl* m_sheet = nullptr;
};

// A document shown by a view of a component, with an html(head, body) tree, attached with the
// test render factory.
struct RenderedDocument {
    RenderedDocument();
    ~RenderedDocument();
    DOM::NodeImpl* element(const QString& name, DOM::NodeImpl* parent);
    SheetElement* link(const QString& title, DOM::NodeImpl* parent = nullptr, const QString& label = QString());
    // The labels (hrefs) of the sheets in use, in order.
    QStringList appliedSheets() const;

    QStringList log;
    TestRenderFactory factory;
    RecordingPart part;
    RecordingView view;
    DocumentHolder document;
    DOM::NodeImpl* html;
    DOM::NodeImpl* head;
    DOM::NodeImpl* body;
};

#endif
