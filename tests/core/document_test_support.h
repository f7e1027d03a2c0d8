#ifndef ORVEL_TESTS_CORE_DOCUMENT_TEST_SUPPORT_H
#define ORVEL_TESTS_CORE_DOCUMENT_TEST_SUPPORT_H

// Doubles for the document's neighbours when it has a render tree: a render-object factory, a
// view that records layouts and keyboard focus, a component with a style menu and a caption,
// and elements that bring style sheets.

#include "dom_fixture.h"

#include "core/name_id_table.h"

#include "core/style_sheet_source.h"
#include "css/css_style_sheet_impl.h"
#include "rendering/render_canvas.h"
#include "rendering/render_widget.h"

#include <QImage>

#include <type_traits>

// A widget box whose widget and active state a test chooses; it counts deactivations.
class TestWidgetBox : public orvel::RenderWidget {
public:
    using RenderWidget::RenderWidget;
    QWidget* widget() const override { return hosted; }
    bool isOrvelWidgetActive() const override { return activeWidget; }
    void deactivateOrvelWidget() override { ++deactivations; }

    QWidget* hosted = nullptr;
    bool activeWidget = false;
    int deactivations = 0;
};

// A real block that counts the DOM events it is offered and answers as a test chooses.
class EventBox : public TestRenderObject {
public:
    using TestRenderObject::TestRenderObject;
    bool handleDomEvent(DOM::EventImpl*) override
    {
        ++handledEvents;
        return handles;
    }
    // The box clips its overflow, as the box style would mark it.
    void setClipsOverflow(bool on) { setFlag(ClipsOverflow, on); }

    bool handles = false;
    int handledEvents = 0;
};

// An element whose render object is a Box made in the document's arena.
template <class Box> class BoxElement : public DOM::XMLElementImpl {
public:
    BoxElement(DOM::DocumentImpl* document, quint16 localName, QStringList* log)
        : XMLElementImpl(document, DOM::xhtmlNamespace, localName, DOM::emptyPrefix)
        , m_log(log)
    {
    }
    // Marks the element as a link, as an anchor with an href is.
    void setLink(bool on) { setFlag(LinkFlag, on); }
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*) override
    {
        if (!arena)
            return nullptr;
        if constexpr (std::is_base_of_v<TestRenderObject, Box>)
            return new (arena) Box(this, m_log, nodeName().string());
        else
            return new (arena) Box(this);
    }

private:
    QStringList* m_log;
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
    DOM::DocumentImpl* xmlDocImpl() const override { return shownDocument; }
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

// A document shown by a view of a component, with an html(head, body) tree, attached with its
// real render tree.
struct RenderedDocument {
    RenderedDocument();
    ~RenderedDocument();
    DOM::NodeImpl* element(const QString& name, DOM::NodeImpl* parent);
    // An element whose render object is a Box.
    template <class Box> DOM::NodeImpl* boxElement(const QString& name, DOM::NodeImpl* parent);
    orvel::RenderCanvas* root() const;
    SheetElement* link(const QString& title, DOM::NodeImpl* parent = nullptr, const QString& label = QString());
    // The labels (hrefs) of the sheets in use, in order.
    QStringList appliedSheets() const;

    QStringList log;
    RecordingPart part;
    RecordingView view;
    DocumentHolder document;
    DOM::NodeImpl* html;
    DOM::NodeImpl* head;
    DOM::NodeImpl* body;
};

template <class Box> DOM::NodeImpl* RenderedDocument::boxElement(const QString& name, DOM::NodeImpl* parent)
{
    DOM::NameIdTable* names = DOM::nameTable(DOM::NameTableKind::LocalName);
    const quint16 id = names->addName(DOM::DOMString(name), DOM::NameIdTable::Exact);
    DOM::NodeImpl* node = new BoxElement<Box>(document.get(), id, &log);
    names->derefId(id);
    int code = 0;
    parent->appendChild(node, code);
    return node;
}

#endif
