#ifndef ORVEL_TESTS_SVG_SVG_FIXTURE_H
#define ORVEL_TESTS_SVG_SVG_FIXTURE_H

// SVG or XML text parsed into an SVG document or a generic XML document shown in a recording view,
// so that the style selector and the parser's attaching run as they do in a page. A stand-in element
// class with every attribute mix-in can be installed for SVG names that have no class of their own.

#include "core/event_listener.h"
#include "core/local_name_ids.h"
#include "svg/svg_document.h"
#include "svg/svg_external_resources_required.h"
#include "svg/svg_fit_to_view_box.h"
#include "svg/svg_lang_space.h"
#include "svg/svg_length.h"
#include "svg/svg_resource.h"
#include "svg/svg_styled_element.h"
#include "svg/svg_styled_transformable_element.h"
#include "svg/svg_tests.h"
#include "svg/svg_uri_reference.h"
#include "svg/svg_view_spec.h"
#include "tests/rendering/render_fixture.h"

#include <QStringList>

// A component without scripts that records what it is asked for listeners. With giveListeners set
// it hands out recording listeners, as a component with scripts would; otherwise its own factory
// answers.
class SVGTestPart : public OrvelPart {
public:
    struct Request {
        QString code;
        QString name;
        bool svg;
    };
    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(
        const QString& code, const QString& name, DOM::NodeImpl* node, bool svg) override;

    // The part of the document this one is shown in, as for a frame or an object; none by default.
    OrvelPart* parentPart() const override { return parent; }

    OrvelPart* parent = nullptr;
    bool giveListeners = false;
    QList<Request> requests;
    QStringList log;
};

// Logs "label:type" for every event it receives.
class LoggingListener : public DOM::EventListener {
public:
    LoggingListener(QStringList* log, const QString& label)
        : m_log(log)
        , m_label(label)
    {
    }
    void handleEvent(DOM::Event& event) override;
    // Marked as the listeners of event-handler attributes are, so that an attribute can replace it.
    DOM::DOMString eventListenerType() override { return DOM::DOMString("_orvel_HTMLEventListener"); }

private:
    QStringList* m_log;
    QString m_label;
};

class SVGTestView : public RecordingRenderView {
public:
    OrvelPart* part() const override { return &testPart; }
    int visibleWidth() const override { return width; }
    int visibleHeight() const override { return height; }
    int width = 800;
    int height = 600;
    mutable SVGTestPart testPart;
};

// An SVG element class with the styled base, every attribute mix-in and one length, "x". With
// boxes set it gets the renderer its display asks for; with svgRenderers set it gets a hidden SVG
// container, or for "stop" the stop renderer, as definitions will and gradients do. Its
// resource is whatever the test hands it: a gradient server or a clipper fed by hand. Installed for
// "svg" it answers the svg kind test, so that percentages find it as their viewport.
class TestSVGElement : public Virel::SVGStyledElement,
                       public Virel::SVGTests,
                       public Virel::SVGLangSpace,
                       public Virel::SVGExternalResourcesRequired,
                       public Virel::SVGURIReference,
                       public Virel::SVGFitToViewBox,
                       public Virel::SVGZoomAndPan {
public:
    TestSVGElement(const DOM::NameIdTriple& name, DOM::DocumentImpl* document)
        : Virel::SVGStyledElement(name, document)
        , x(this, Virel::SVGLength::Width)
    {
    }
    ~TestSVGElement() override;
    static int destroyed;

    // Installs the class for the given SVG local names; off gives them their own class back, or
    // makes them generic.
    static void install(std::initializer_list<quint16> localNameIds, bool on = true);
    static bool boxes;
    static bool svgRenderers;

    void parseSVGAttribute(DOM::AttributeEntry* entry) override;
    bool passesConditions() const override { return Virel::SVGTests::passesConditions(); }
    Virel::SVGElement* hostElement() const override { return const_cast<TestSVGElement*>(this); }
    bool isSVGSVGKind() const override;
    orvel::RenderObject* createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style) override;
    Virel::SVGResource* resource() override { return testResource.get(); }

    // The element's generic accessors reach the two animated mix-in attributes.
    DOM::DOMString href() const override { return SVGURIReference::href(); }
    void setHref(const DOM::DOMString& value) override { SVGURIReference::setHref(value); }
    DOM::DOMString hrefBaseValue() const override { return SVGURIReference::hrefBaseValue(); }
    void setHrefBaseValue(const DOM::DOMString& value) override { SVGURIReference::setHrefBaseValue(value); }
    void saveHrefBaseValue() override { SVGURIReference::saveHrefBaseValue(); }
    void restoreHrefBaseValue() override { SVGURIReference::restoreHrefBaseValue(); }
    ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()
    Virel::FloatRect viewBox() const override { return SVGFitToViewBox::viewBox(); }
    void setViewBox(const Virel::FloatRect& value) override { SVGFitToViewBox::setViewBox(value); }
    Virel::FloatRect viewBoxBaseValue() const override { return SVGFitToViewBox::viewBoxBaseValue(); }
    void setViewBoxBaseValue(const Virel::FloatRect& value) override { SVGFitToViewBox::setViewBoxBaseValue(value); }
    void saveViewBoxBaseValue() override { SVGFitToViewBox::saveViewBoxBaseValue(); }
    void restoreViewBoxBaseValue() override { SVGFitToViewBox::restoreViewBoxBaseValue(); }
    AspectRatioRef preserveAspectRatio() const override { return SVGFitToViewBox::preserveAspectRatio(); }
    void setPreserveAspectRatio(const AspectRatioRef& value) override
    {
        SVGFitToViewBox::setPreserveAspectRatio(value);
    }
    AspectRatioRef preserveAspectRatioBaseValue() const override
    {
        return SVGFitToViewBox::preserveAspectRatioBaseValue();
    }
    void setPreserveAspectRatioBaseValue(const AspectRatioRef& value) override
    {
        SVGFitToViewBox::setPreserveAspectRatioBaseValue(value);
    }
    void savePreserveAspectRatioBaseValue() override { SVGFitToViewBox::savePreserveAspectRatioBaseValue(); }
    void restorePreserveAspectRatioBaseValue() override { SVGFitToViewBox::restorePreserveAspectRatioBaseValue(); }
    using SVGStyledElement::handleAttribute;
    using SVGStyledElement::ownsAttribute;

    Virel::SVGLength x;
    VirelBase::RefPtr<Virel::SVGResource> testResource;
};

// The document is an SVG document for svg true, else a generic XML document; it lives at
// http://127.0.0.1:1/drawing.svg.
class SVGPage {
public:
    // With scripts set the component hands out listeners from the start.
    explicit SVGPage(const QString& text, bool svg = true, bool scripts = false);
    ~SVGPage();
    SVGPage(const SVGPage&) = delete;
    SVGPage& operator=(const SVGPage&) = delete;

    DOM::ElementImpl* byId(const QString& id) const;
    TestSVGElement* testElement(const QString& id) const;
    orvel::RenderObject* rendererById(const QString& id) const;
    orvel::RenderCanvas* root() const;
    // Lays the document out when it needs it.
    void layOut();
    // Lays the document out when it needs it and paints it through the root layer onto white, as
    // the render tool does.
    QImage paint(const QSize& size = QSize(200, 200));
    // Every mark of layout and repaint cleared, and the view's records emptied.
    void settle();

    SVGTestView view;
    DOM::DocumentImpl* document;
};

// The colour at a pixel, as a name ("#rrggbb"), for probes that compare with a colour.
QString pixelName(const QImage& image, int x, int y);

#endif
