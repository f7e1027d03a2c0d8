/*
 * Turns markup into a live document with renderers and lets tests inspect, lay out and paint it.
 * The SVGPage constructor attaches the document before writing the text, runs the event loop until
 * the parser is done and then updates the rendering; the destructor takes this apart in reverse.
 * TestSVGElement serves as the element class for names passed to install(), and its static
 * switches decide which renderer it creates, so both are set before the page is built. The test
 * part records listener requests as they arrive during parsing.
 */
#include "svg_fixture.h"

#include "core/named_attr_map_impl.h"
#include "core/xml_document_impl.h"
#include "dom-api/dom_event.h"
#include "parser/tokenizer.h"
#include "rendering/line_breaker.h"
#include "rendering/render_layer.h"
#include "rendering/render_object.h"
#include "style/css_style_selector.h"
#include "svg/render_svg_container.h"
#include "svg/render_svg_gradient_stop.h"
#include "svg/svg_element_factory.h"
#include "svg/svg_names.h"
#include "tests/common/shown_page.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPainter>

DOM::EventListener* SVGTestPart::createHTMLEventListener(
    const QString& code, const QString& name, DOM::NodeImpl* node, bool svg)
{
    // Recorded before it is answered, so a test sees the request whichever factory replies.
    requests.append(Request {code, name, svg});
    if (giveListeners)
        return new LoggingListener(&log, code);
    return OrvelPart::createHTMLEventListener(code, name, node, svg);
}

void LoggingListener::handleEvent(DOM::Event& event)
{
    if (m_log)
        *m_log << m_label + QLatin1Char(':') + event.type().string();
}

// Both switches are shared by all elements and read in createRenderer(), where boxes wins over
// svgRenderers. With both off the element gets no renderer. They keep their value until someone
// resets them.
bool TestSVGElement::boxes = false;
bool TestSVGElement::svgRenderers = false;

namespace {

DOM::ElementImpl* makeTestElement(DOM::DocumentImpl* document, const DOM::NameIdTriple& name)
{
    return new TestSVGElement(name, document);
}

void clearMarks(orvel::RenderObject* object)
{
    // A null start, as for a page without a canvas, clears nothing.
    for (orvel::RenderObject* o = object; o; o = o->nextInTreeOrder()) {
        o->markNeedsLayout(false);
        o->setFlag(orvel::RenderObject::PreLayoutRepaintPending, false);
    }
}

} // namespace

int TestSVGElement::destroyed = 0;

TestSVGElement::~TestSVGElement()
{
    ++destroyed;
}

void TestSVGElement::install(std::initializer_list<quint16> localNameIds, bool on)
{
    // For a name without a built-in class the lookup gives a null maker, which is what gets
    // registered when switching off.
    const QHash<quint16, DOM::DocumentImpl::SVGElementMaker> builtIn = Virel::builtInSVGElementMakers();
    for (quint16 id : localNameIds)
        DOM::DocumentImpl::registerSVGElementClass(id, on ? &makeTestElement : builtIn.value(id));
}

bool TestSVGElement::isSVGSVGKind() const
{
    return tagNameRecord() == Virel::SVGNames::svgTag;
}

void TestSVGElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() == Virel::SVGNames::xAttr.id()) {
        // A removed or unreadable length is 0 again.
        x = Virel::SVGLength(this, Virel::SVGLength::Width);
        x.parseText(DOM::DOMString(entry->value()));
        return;
    }
    // The first mix-in that claims the attribute ends the chain, so neither the later ones nor the
    // styled base class see it.
    if (Virel::SVGTests::handleAttribute(entry) || Virel::SVGLangSpace::handleAttribute(entry)
        || Virel::SVGExternalResourcesRequired::handleAttribute(entry) || Virel::SVGURIReference::handleAttribute(entry)
        || Virel::SVGFitToViewBox::handleAttribute(entry) || Virel::SVGZoomAndPan::handleAttribute(entry))
        return;
    Virel::SVGStyledElement::parseSVGAttribute(entry);
}

orvel::RenderObject* TestSVGElement::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    // Names the ElementImpl version explicitly to step past the SVG base class, so that the
    // style's display picks an ordinary box.
    if (boxes)
        return DOM::ElementImpl::createRenderer(arena, style);
    if (!svgRenderers || !arena)
        return nullptr;
    if (tagNameRecord() == Virel::SVGNames::stopTag)
        return new (arena) Virel::RenderSVGGradientStop(this);
    return new (arena) Virel::RenderSVGHiddenContainer(this);
}

// The view is declared before the document, so it already exists when its address is handed over.
// The comma expression registers the test font before either kind of document is created.
SVGPage::SVGPage(const QString& text, bool svg, bool scripts)
    : document((registerTestFont(),
        svg ? static_cast<DOM::DocumentImpl*>(new Virel::SVGDocument(&view)) : new DOM::XMLDocumentImpl(&view)))
{
    // This reference keeps the document alive until the deref() in the destructor.
    document->ref();
    // Must precede write(), because event-handler attributes ask for their listeners while the
    // text is parsed.
    view.testPart.giveListeners = scripts;
    document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/drawing.svg")));
    orvel::CSSStyleSelector::setDataDirectory(qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/data"));
    document->attach();
    document->open();
    bool finished = false;
    // Connected before write(), since the end of parsing may be signalled during the calls that
    // follow.
    if (document->tokenizer())
        QObject::connect(document->tokenizer(), &orvel::Tokenizer::finishedParsing, [&finished] { finished = true; });
    document->write(text);
    document->finishParsing();
    QElapsedTimer timer;
    timer.start();
    // Parsing may need the event loop. The wait ends when the tokenizer has gone or has finished,
    // or after 60 seconds; a timeout is not reported, and the page goes on with what was parsed by
    // then.
    while (document->tokenizer() && !finished && timer.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    document->close();
    document->updateRendering();
}

SVGPage::~SVGPage()
{
    // The line layout state is shared, so it is reset while the renderers still exist. Detaching
    // is skipped if a test has already done it. The view, being a member, outlives this body and
    // with it the page's own reference to the document.
    orvel::lineLayoutState().reset();
    if (document->attached())
        document->detach();
    document->deref();
    orvel::RenderObject::cleanup();
}

DOM::ElementImpl* SVGPage::byId(const QString& id) const
{
    return elementById(document, id);
}

// Null means either that no element has the id or that the element has no renderer.
orvel::RenderObject* SVGPage::rendererById(const QString& id) const
{
    DOM::ElementImpl* element = byId(id);
    return element ? element->renderer() : nullptr;
}

orvel::RenderCanvas* SVGPage::root() const
{
    orvel::RenderObject* root = document->renderer();
    return root && root->isCanvasObject() ? static_cast<orvel::RenderCanvas*>(root) : nullptr;
}

void SVGPage::layOut()
{
    if (orvel::RenderCanvas* canvas = root(); canvas && canvas->needsLayout())
        canvas->layout();
}

QImage SVGPage::paint(const QSize& size)
{
    // Without a canvas or a root layer the result is a plain white image, not a null one. Content
    // beyond the given size is not painted.
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    orvel::RenderCanvas* canvas = root();
    if (!canvas)
        return image;
    layOut();
    QPainter painter(&image);
    if (orvel::RenderLayer* layer = canvas->ownLayer())
        layer->paint(&painter, image.rect(), false);
    return image;
}

void SVGPage::settle()
{
    // Marks are dropped without doing the work they ask for, so call layOut() first if the
    // geometry must be current. Marks and records seen afterwards come from the test's next
    // change.
    clearMarks(root());
    view.relayouts = 0;
    view.repaints.clear();
    view.urgentRepaints = 0;
}

QString pixelName(const QImage& image, int x, int y)
{
    return QColor(image.pixel(x, y)).name();
}

TestSVGElement* SVGPage::testElement(const QString& id) const
{
    DOM::ElementImpl* element = byId(id);
    // Null also for an SVG element whose name was not installed, as it then has another class.
    return element && element->isSVGElement() ? dynamic_cast<TestSVGElement*>(element) : nullptr;
}
