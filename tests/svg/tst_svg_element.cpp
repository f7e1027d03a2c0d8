/*
 * Checks what SVG elements and documents have in common: which class gets created, load events and
 * handler attributes, renderer decisions, shared attributes and the resolving of lengths.
 * TestSVGElement is installed as the class for svg, g and rect before the tests run, and it opens
 * up state that the assertions read. Most tests parse a drawing through SVGPage and then change it
 * with DOM calls; two go further out, one through OrvelPart and one by driving an SVGDocument by
 * hand. The installed classes and the boxes flag are shared by all tests, so init() sets them
 * again each time.
 */
#include "svg_fixture.h"

#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/xml_document_impl.h"
#include "parser/tokenizer.h"
#include "svg/svg_document_support.h"
#include "svg/svg_names.h"
#include "tests/common/shown_page.h"

#include <QtTest>

namespace {

// The xlink namespace is bound to xl instead of its customary prefix, so an attribute is found
// only if the lookup goes by namespace. The h prefix lets a body mix in XHTML elements.
const QString svgOpen = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                                       "xmlns:xl='http://www.w3.org/1999/xlink' "
                                       "xmlns:h='http://www.w3.org/1999/xhtml' id='root'>");

// The parts are joined and not filled in with arg(), so percent signs in a body, as in x='50%',
// pass through untouched. Callers fill in their own placeholders first.
QString drawing(const QString& body)
{
    return svgOpen + body + QStringLiteral("</svg>");
}

// The element comes back outside any tree. A caller either appends it, as loadEventAtClose() does,
// or frees it itself.
DOM::ElementImpl* createSVG(DOM::DocumentImpl* document, const char* name)
{
    return document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString(name));
}

} // namespace

class SVGElementTest : public QObject {
    Q_OBJECT
private slots:
    // Qt Test calls this before each test function and again before each data row. A test may
    // therefore change the flag or install another set of classes without affecting the next one.
    void init()
    {
        TestSVGElement::boxes = false;
        TestSVGElement::install({DOM::SVG_SVG, DOM::SVG_G, DOM::SVG_RECT});
    }

    // The ids are written as plain numbers and not as constants, so a renumbered name table makes
    // the test fail instead of passing along with the change.
    void factoryLeavesNamesWithoutClassGeneric_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("id");
        QTest::newRow("symbol") << QStringLiteral("symbol") << 0x20145u;
        QTest::newRow("font-face") << QStringLiteral("font-face") << 0x2012Bu;
        QTest::newRow("missing-glyph") << QStringLiteral("missing-glyph") << 0x2013Au;
    }
    void factoryLeavesNamesWithoutClassGeneric()
    {
        QFETCH(QString, name);
        QFETCH(uint, id);
        TestSVGElement::install({DOM::SVG_SVG, DOM::SVG_G, DOM::SVG_RECT}, false);
        SVGPage page(drawing(QString()));
        // The expected warning must be announced before the element is created, since creation is
        // what prints it. Qt Test also fails the test if the announced message never arrives, so
        // this line asserts the warning as well as hiding it.
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("svg element .*%1.* either is not supported by orvel").arg(name)));
        DOM::ElementImpl* element
            = page.document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString(name));
        QVERIFY(element);
        // The reference taken here makes the deref() below the one that frees the element, as it
        // never enters a tree.
        element->ref();
        QVERIFY(element->isGenericXMLElement());
        QVERIFY(!element->isSVGElement());
        QCOMPARE(element->id(), id);
        QCOMPARE(element->localName().string(), name);
        element->deref();
        // A class installed for the name is made instead.
        TestSVGElement::install({DOM::SVG_RECT});
        DOM::ElementImpl* rect = createSVG(page.document, "rect");
        QVERIFY(rect->isSVGElement());
        QCOMPARE(rect->id(), 0x20141u);
        // The cast holds only because the class was installed for rect just above.
        QCOMPARE(static_cast<TestSVGElement*>(rect)->tagNameRecord(), Virel::SVGNames::rectTag);
        // No reference was ever taken on this element and no tree owns it, so it is deleted
        // directly.
        delete rect;
    }

    void svgFilesMakeSVGDocuments()
    {
        SVGPage page(drawing(QStringLiteral("<g id='g'/>")));
        QVERIFY(dynamic_cast<Virel::SVGDocument*>(page.document));
        QVERIFY(page.document->hasSVGRoot());
        QCOMPARE(static_cast<Virel::SVGDocument*>(page.document)->rootSVGElement(), page.byId(QStringLiteral("root")));
        // A generic document answers from its document element.
        SVGPage xml(drawing(QString()), false);
        QVERIFY(xml.document->hasSVGRoot());
        // The namespace alone does not count: a root named doc in the SVG namespace is still no
        // SVG root.
        SVGPage other(QStringLiteral("<doc xmlns='http://www.w3.org/2000/svg'/>"), false);
        QVERIFY(!other.document->hasSVGRoot());
        // An SVG document answers yes even before it has any element, so hasSVGRoot() being true
        // does not mean that rootSVGElement() is non-null. Callers have to check the pointer.
        Virel::SVGDocument empty;
        QVERIFY(empty.hasSVGRoot());
        QVERIFY(!empty.rootSVGElement());
    }

    // The component reads image/svg+xml as an SVG document and other XML as a generic one.
    void componentMakesSVGDocuments_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("svg");
        QTest::newRow("svg") << QStringLiteral("image/svg+xml") << true;
        QTest::newRow("xml") << QStringLiteral("text/xml") << false;
    }
    void componentMakesSVGDocuments()
    {
        QFETCH(QString, type);
        QFETCH(bool, svg);
        OrvelPart part(static_cast<QWidget*>(nullptr));
        Vessa::OpenUrlArguments arguments = part.arguments();
        arguments.setMimeType(type);
        // The type is handed over before begin(). Both rows use the same address ending in .svg,
        // so only the type can make the difference.
        part.setArguments(arguments);
        part.begin(QUrl(QStringLiteral("http://127.0.0.1:1/drawing.svg")));
        part.write(drawing(QStringLiteral("<g id='g'/>")));
        part.end();
        // Parsing may go on after end() returns, so this waits while events are processed. The
        // null check comes first because the document may not be there yet.
        QTRY_VERIFY(part.xmlDocImpl() && !part.xmlDocImpl()->parsing());
        QCOMPARE(dynamic_cast<Virel::SVGDocument*>(part.xmlDocImpl()) != nullptr, svg);
        QVERIFY(part.xmlDocImpl()->hasSVGRoot());
        // This holds in both rows: the element's namespace picks its class, whatever the kind of
        // document.
        QVERIFY(elementById(part.xmlDocImpl(), QStringLiteral("g"))->isSVGElement());
    }

    // The closing element gets "load" only when it or an element above it listens for load or
    // captures anything; the document's capturing observer sees what is dispatched.
    void loadEventAtClose_data()
    {
        QTest::addColumn<QString>("listenerOn");
        QTest::addColumn<int>("event");
        QTest::addColumn<bool>("capture");
        QTest::addColumn<int>("loads");
        QTest::newRow("own load listener") << QStringLiteral("child") << int(DOM::LOAD_EVENT) << false << 1;
        // The listener is for click, yet one load event is expected: a capturing listener above
        // the element is enough, whatever its type.
        QTest::newRow("capturing ancestor, any type") << QStringLiteral("root") << int(DOM::CLICK_EVENT) << true << 1;
        QTest::newRow("ancestor load listener") << QStringLiteral("root") << int(DOM::LOAD_EVENT) << false << 1;
        QTest::newRow("bubbling click on ancestor") << QStringLiteral("root") << int(DOM::CLICK_EVENT) << false << 0;
        // With no listener named, the event number 0 is never used.
        QTest::newRow("none") << QString() << 0 << false << 0;
    }
    void loadEventAtClose()
    {
        QFETCH(QString, listenerOn);
        QFETCH(int, event);
        QFETCH(bool, capture);
        QFETCH(int, loads);
        SVGPage page(drawing(QString()));
        QStringList log;
        // This observer does not itself cause a dispatch, as the row without other listeners
        // expects 0. It can therefore count events without changing the outcome.
        page.document->addEventListener(DOM::LOAD_EVENT, new LoggingListener(&log, QStringLiteral("seen")), true);
        DOM::ElementImpl* root = page.byId(QStringLiteral("root"));
        // The child is made after parsing, so the parser never closes it and the close() below is
        // the only one that can send the event.
        DOM::ElementImpl* child = createSVG(page.document, "g");
        int code = 0;
        root->appendChild(child, code);
        QCOMPARE(code, 0);
        if (!listenerOn.isEmpty()) {
            DOM::ElementImpl* target = listenerOn == QLatin1String("root") ? root : child;
            // This listener has no log. It only has to be present, and the count comes from the
            // observer on the document.
            target->addEventListener(quint16(event), new LoggingListener(nullptr, QString()), capture);
        }
        child->close();
        QCOMPARE(log.count(QStringLiteral("seen:load")), loads);
    }

    void onloadAttributeListensThroughTheComponent()
    {
        SVGPage page(drawing(QStringLiteral("<g id='g' onload='child loaded'/>")), true, true);
        // The logged line joins the attribute's code with the event type, which shows that the
        // listener made from the attribute ran once and for load.
        QCOMPARE(page.view.testPart.log, QStringList {QStringLiteral("child loaded:load")});
        QCOMPARE(page.view.testPart.requests.size(), 1);
        QCOMPARE(page.view.testPart.requests[0].name, QStringLiteral("onload"));
        QVERIFY(page.view.testPart.requests[0].svg);
    }

    // The component gives no listener while scripts are off for the host; the SVG code asks with
    // the SVG flag set, and a removed attribute takes its listener away.
    void eventHandlerAttributes()
    {
        // Without the third argument the test component refuses listeners. The request is still
        // recorded, so the SVG code is seen to ask first and to accept the refusal.
        SVGPage off(drawing(QStringLiteral("<g id='g' onclick='clicked()'/>")));
        DOM::ElementImpl* quiet = off.byId(QStringLiteral("g"));
        QCOMPARE(off.view.testPart.requests.size(), 1);
        QCOMPARE(off.view.testPart.requests[0].code, QStringLiteral("clicked()"));
        QCOMPARE(off.view.testPart.requests[0].name, QStringLiteral("onclick"));
        QVERIFY(off.view.testPart.requests[0].svg);
        QVERIFY(!quiet->htmlEventListener(quint16(DOM::CLICK_EVENT)));
        // A missing list and an empty one both mean that nothing listens, so either is accepted.
        QVERIFY(!quiet->listenerList() || quiet->listenerList()->isEmpty());

        SVGPage on(drawing(QStringLiteral("<g id='g' onclick='clicked()'/>")), true, true);
        DOM::ElementImpl* g = on.byId(QStringLiteral("g"));
        QVERIFY(g->htmlEventListener(quint16(DOM::CLICK_EVENT)));
        int code = 0;
        g->removeAttribute(DOM::DOMString("onclick"), code);
        QVERIFY(!g->htmlEventListener(quint16(DOM::CLICK_EVENT)));
        // The count is still 1 after the removal: dropping a listener must not ask the component
        // for a new one.
        QCOMPARE(on.view.testPart.requests.size(), 1);

        // A document without a component makes none.
        Virel::SVGDocument alone;
        QVERIFY(!alone.accessSVGExtensions()->createEventListener(
            QStringLiteral("onclick"), QStringLiteral("x()"), nullptr));
    }

    void closeSendsOneWindowLoadWithTokenizer()
    {
        SVGTestView view;
        auto* document = new Virel::SVGDocument(&view);
        // The test owns this reference and gives it back at the end, after detach(). The view is a
        // local declared earlier, so it outlives the document.
        document->ref();
        QStringList log;
        document->attach();
        document->open();
        document->addWindowListener(DOM::LOAD_EVENT, new LoggingListener(&log, QStringLiteral("window")), false);
        QVERIFY(document->tokenizer());
        bool finished = false;
        // The signal is connected before anything is written, because parsing might finish inside
        // write() or finishParsing() and the signal would then be missed.
        QObject::connect(document->tokenizer(), &orvel::Tokenizer::finishedParsing, [&finished] { finished = true; });
        document->write(drawing(QString()));
        document->finishParsing();
        QTRY_VERIFY(finished);
        document->close();
        QCOMPARE(log, QStringList {QStringLiteral("window:load")});
        // A second close() without a new open() must not send the event again, so the log keeps
        // its single entry.
        document->close();
        QCOMPARE(log.size(), 1);

        // While the component feeds the document it sends the load event itself.
        document->open();
        // With the parsing flag set, close() leaves the load event to the component, and the count
        // stays at 1 even though the document was opened and filled anew. The flag is cleared
        // again before the document is taken down.
        document->setParsing(true);
        document->write(drawing(QString()));
        document->close();
        QCOMPARE(log.size(), 1);
        document->setParsing(false);
        document->detach();
        document->deref();
    }

    // SVG content renders only SVG children that pass their conditions: not stray text, not XHTML.
    void childRendererTest()
    {
        // The flag is set before the page is built, so the elements created by the parser already
        // see it.
        TestSVGElement::boxes = true;
        // The root gets one child of each kind: an SVG element, bare text, an XHTML element, and
        // an SVG element whose required extension "x" is not supported.
        SVGPage page(drawing(QStringLiteral("<g id='drawn'/>stray text<h:p id='html'>para</h:p>"
                                            "<g id='failing' requiredExtensions='x'/>")));
        DOM::ElementImpl* root = page.byId(QStringLiteral("root"));
        QVERIFY(root->renderer());
        QVERIFY(page.byId(QStringLiteral("drawn"))->renderer());
        QVERIFY(!page.byId(QStringLiteral("html"))->renderer());
        QVERIFY(!page.byId(QStringLiteral("failing"))->renderer());
        for (DOM::NodeImpl* node = root->firstChild(); node; node = node->nextSibling()) {
            if (node->isTextNode())
                QVERIFY(!node->renderer());
        }
        // Asking the parent directly shows that the missing renderers above come from its answer
        // and not from some other reason for having none.
        auto* svgRoot = static_cast<Virel::SVGElement*>(root);
        QVERIFY(!svgRoot->childNeedsRenderer(page.byId(QStringLiteral("html"))));
        QVERIFY(!svgRoot->childNeedsRenderer(page.byId(QStringLiteral("failing"))));
        QVERIFY(svgRoot->childNeedsRenderer(page.byId(QStringLiteral("drawn"))));
        // Elements of other kinds ask nothing of their children.
        QVERIFY(page.byId(QStringLiteral("html"))->childNeedsRenderer(root));
    }

    void nearestSVGAncestorAndShadowParent()
    {
        // The g between the two svg elements shows that the search passes over other SVG elements
        // and stops only at an svg.
        SVGPage page(drawing(QStringLiteral("<g><svg id='inner'><g id='leaf'/></svg></g>")));
        auto* outer = static_cast<Virel::SVGElement*>(page.byId(QStringLiteral("root")));
        auto* inner = static_cast<Virel::SVGElement*>(page.byId(QStringLiteral("inner")));
        auto* leaf = static_cast<Virel::SVGElement*>(page.byId(QStringLiteral("leaf")));
        QCOMPARE(inner->nearestSVGAncestor(), outer);
        QCOMPARE(leaf->nearestSVGAncestor(), inner);
        QVERIFY(!outer->nearestSVGAncestor());
        QVERIFY(!leaf->svgKindTest());
        QCOMPARE(leaf->parentOrShadowParent(), static_cast<DOM::NodeImpl*>(inner));
        // The root of a use element's copy reports the use element as its parent.
        leaf->setShadowParent(outer);
        QVERIFY(leaf->svgKindTest());
        QCOMPARE(leaf->svgCompanion(), static_cast<DOM::ElementImpl*>(outer));
        QCOMPARE(leaf->parentOrShadowParent(), static_cast<DOM::NodeImpl*>(outer));
        // Both null and the outer svg are accepted here. What must not come back is the inner svg,
        // which is the ancestor by tree position.
        QVERIFY(!leaf->nearestSVGAncestor() || leaf->nearestSVGAncestor() == outer);
        // The link is taken away again, so the page is torn down with the tree as it was parsed.
        leaf->setShadowParent(nullptr);
    }

    void attributesByRecordAndRemoval()
    {
        // The required feature is one that the conditions test turns down, which gives
        // passesConditions() something to recover from once the attribute is removed.
        SVGPage page(drawing(QStringLiteral("<g id='g' xl:href='#target' externalResourcesRequired='true' "
                                            "requiredFeatures='http://www.w3.org/TR/SVG11/feature#Shape' "
                                            "xml:space='preserve'/>")));
        TestSVGElement* g = page.testElement(QStringLiteral("g"));
        QVERIFY(g);
        QVERIFY(g->flag(DOM::NodeImpl::HasIdFlag));
        // The record names the attribute by namespace and local name, so it matches although the
        // markup wrote the prefix xl.
        QCOMPARE(g->getAttribute(Virel::SVGNames::xlinkHrefAttr).string(), QStringLiteral("#target"));
        QCOMPARE(g->getAttribute(DOM::DOMString("id")).string(), QStringLiteral("g"));
        QCOMPARE(g->idAttribute().string(), QStringLiteral("g"));
        // An absent attribute is null and not just empty, which lets callers tell it from one set
        // to an empty string.
        QVERIFY(g->getAttribute(Virel::SVGNames::rxAttr).isNull());
        QCOMPARE(g->href().string(), QStringLiteral("#target"));
        QVERIFY(g->externalResourcesRequired());
        QVERIFY(!g->passesConditions());
        QCOMPARE(g->spaceText().string(), QStringLiteral("preserve"));

        // Removed, each attribute is back at its default.
        int code = 0;
        // Attributes in a namespace are removed by namespace and local name, the plain ones by
        // name alone.
        g->removeAttributeNS(DOM::DOMString(DOM::XLINK_NAMESPACE), DOM::DOMString("href"), code);
        g->removeAttribute(DOM::DOMString("externalResourcesRequired"), code);
        g->removeAttribute(DOM::DOMString("requiredFeatures"), code);
        g->removeAttributeNS(DOM::DOMString(DOM::XML_NAMESPACE), DOM::DOMString("space"), code);
        QVERIFY(g->href().isNull());
        QVERIFY(!g->externalResourcesRequired());
        QVERIFY(g->passesConditions());
        QCOMPARE(g->spaceText().string(), QStringLiteral("default"));
    }

    // The viewBox, preserveAspectRatio and zoomAndPan mix-ins as an element reads its attributes:
    // a refused viewBox keeps the previous one, and each removed attribute is back at its default.
    void viewBoxAspectRatioAndZoomAttributes_data()
    {
        QTest::addColumn<QString>("viewBox");
        QTest::addColumn<QString>("ratio");
        QTest::addColumn<QString>("zoom");
        QTest::addColumn<QRectF>("box");
        QTest::addColumn<int>("alignment");
        QTest::addColumn<int>("fit");
        QTest::addColumn<int>("mode");
        const int mid = Virel::SVGPreserveAspectRatio::XMidYMid;
        const int meet = Virel::SVGPreserveAspectRatio::Meet;
        // A comma and spaces may be mixed as separators, so "0,0 100 50" gives the box 0, 0, 100,
        // 50. In the mode column 1 stands for disable and 2 for magnify.
        QTest::newRow("read") << "0,0 100 50"
                              << "xMaxYMin slice"
                              << "disable" << QRectF(0, 0, 100, 50) << int(Virel::SVGPreserveAspectRatio::XMaxYMin)
                              << int(Virel::SVGPreserveAspectRatio::Slice) << 1;
        // No earlier viewBox exists when the bad one is refused, so the box stays empty. "none"
        // comes without a fit word, and the fit is then meet.
        QTest::newRow("three numbers refused")
            << "0 0 100"
            << "none"
            << "magnify" << QRectF() << int(Virel::SVGPreserveAspectRatio::None) << meet << 2;
        // The words "foo" and "zoom" are not recognised and give the defaults: xMidYMid with meet,
        // and magnify.
        QTest::newRow("negative width refused") << "0 0 -1 10"
                                                << "foo"
                                                << "zoom" << QRectF() << mid << meet << 2;
        // Four good numbers are not enough if a fifth follows; the whole value is refused instead
        // of being cut short. "disabled" gives the same mode as "disable".
        QTest::newRow("trailing number refused") << "0 0 100 100 5"
                                                 << "xmidymid"
                                                 << "disabled" << QRectF() << mid << meet << 1;
    }
    void viewBoxAspectRatioAndZoomAttributes()
    {
        QFETCH(QString, viewBox);
        QFETCH(QString, ratio);
        QFETCH(QString, zoom);
        SVGPage page(drawing(QStringLiteral("<g id='g' viewBox='%1' preserveAspectRatio='%2' zoomAndPan='%3'/>")
                                 .arg(viewBox, ratio, zoom)));
        TestSVGElement* g = page.testElement(QStringLiteral("g"));
        QVERIFY(g);
        // Read through the element's generic accessors, as the shared SVG code reads them.
        Virel::SVGElement* element = g;
        QTEST(element->viewBox().toQRectF(), "box");
        // The pointer is checked first because the lines below read through it.
        QVERIFY(element->preserveAspectRatio());
        QTEST(int(element->preserveAspectRatio()->alignment()), "alignment");
        QTEST(int(element->preserveAspectRatio()->fitMode()), "fit");
        QTEST(int(g->zoomAndPanMode()), "mode");
        QVERIFY(Virel::SVGFitToViewBox::ownsAttribute(Virel::SVGNames::viewBoxAttr));
        QVERIFY(Virel::SVGFitToViewBox::ownsAttribute(Virel::SVGNames::preserveAspectRatioAttr));
        QVERIFY(!Virel::SVGFitToViewBox::ownsAttribute(Virel::SVGNames::zoomAndPanAttr));
        QVERIFY(Virel::SVGZoomAndPan::ownsAttribute(Virel::SVGNames::zoomAndPanAttr));

        // A good viewBox replaces the old one, a bad one then keeps it.
        int code = 0;
        g->setAttribute(DOM::DOMString("viewBox"), DOM::DOMString("1 2 3 4"), code);
        // The negative height makes this value invalid as a whole, so the box remains 1, 2, 3, 4
        // and no part of the new text is taken over.
        g->setAttribute(DOM::DOMString("viewBox"), DOM::DOMString("1 2 3 -4"), code);
        QCOMPARE(element->viewBox(), Virel::FloatRect(1, 2, 3, 4));

        g->removeAttribute(DOM::DOMString("viewBox"), code);
        g->removeAttribute(DOM::DOMString("preserveAspectRatio"), code);
        g->removeAttribute(DOM::DOMString("zoomAndPan"), code);
        // Removal differs from a refused value: it does not keep 1, 2, 3, 4 but goes back to an
        // empty box.
        QCOMPARE(element->viewBox(), Virel::FloatRect());
        QCOMPARE(int(element->preserveAspectRatio()->alignment()), int(Virel::SVGPreserveAspectRatio::XMidYMid));
        QCOMPARE(int(element->preserveAspectRatio()->fitMode()), int(Virel::SVGPreserveAspectRatio::Meet));
        QCOMPARE(int(g->zoomAndPanMode()), int(Virel::SVGZoomAndPan::Magnify));
    }

    // While an animation holds the base values in the store, attribute changes go to the store and
    // the element keeps showing the animated values.
    void viewBoxBaseValuesWhileStored()
    {
        SVGPage page(drawing(QStringLiteral("<g id='g' viewBox='0 0 10 10' preserveAspectRatio='none'/>")));
        TestSVGElement* g = page.testElement(QStringLiteral("g"));
        QVERIFY(g);
        Virel::SVGElement* element = g;
        // Both values must be saved before the setters below. From here on the setters change only
        // what the element shows, while attribute changes reach the stored base value.
        element->saveViewBoxBaseValue();
        element->savePreserveAspectRatioBaseValue();
        element->setViewBox(Virel::FloatRect(0, 0, 50, 50));
        // A new object starts as xMidYMid, which differs from both the "none" in the markup and
        // the xMinYMin set below, so each check can tell which value it sees.
        element->setPreserveAspectRatio(new Virel::SVGPreserveAspectRatio);
        int code = 0;
        g->setAttribute(DOM::DOMString("viewBox"), DOM::DOMString("0 0 20 20"), code);
        g->setAttribute(DOM::DOMString("preserveAspectRatio"), DOM::DOMString("xMinYMin"), code);
        QCOMPARE(element->viewBox(), Virel::FloatRect(0, 0, 50, 50));
        QCOMPARE(int(element->preserveAspectRatio()->alignment()), int(Virel::SVGPreserveAspectRatio::XMidYMid));
        QCOMPARE(element->viewBoxBaseValue(), Virel::FloatRect(0, 0, 20, 20));
        QCOMPARE(
            int(element->preserveAspectRatioBaseValue()->alignment()), int(Virel::SVGPreserveAspectRatio::XMinYMin));
        // The box started at 10 x 10, was shown as 50 x 50 and had its base changed to 20 x 20
        // meanwhile. Restoring must bring 20 x 20, the latest attribute value, and not the 10 x 10
        // that was saved.
        element->restoreViewBoxBaseValue();
        element->restorePreserveAspectRatioBaseValue();
        QCOMPARE(element->viewBox(), Virel::FloatRect(0, 0, 20, 20));
        QCOMPARE(int(element->preserveAspectRatio()->alignment()), int(Virel::SVGPreserveAspectRatio::XMinYMin));
        // One wrapper per element and attribute.
        VirelBase::RefPtr<Virel::SVGAnimatedTemplate<Virel::FloatRect>> first(g->viewBoxWrapper());
        first->deref();
        // The first wrapper is still held at this point, so an equal address means the same object
        // and not memory that was reused.
        VirelBase::RefPtr<Virel::SVGAnimatedTemplate<Virel::FloatRect>> second(g->viewBoxWrapper());
        second->deref();
        QCOMPARE(first.get(), second.get());
        QCOMPARE(first->baseValue(), Virel::FloatRect(0, 0, 20, 20));
    }

    // A removed length is back at its default, 0, rather than keeping what was removed.
    void removedLengthIsZeroAgain()
    {
        SVGPage page(drawing(QStringLiteral("<g id='g' x='12px'/>")));
        TestSVGElement* g = page.testElement(QStringLiteral("g"));
        QVERIFY(g);
        QCOMPARE(g->x.value(), 12.0f);
        int code = 0;
        g->removeAttribute(DOM::DOMString("x"), code);
        // The unit is reset along with the number: after "12px" the length is a plain number
        // again.
        QCOMPARE(g->x.value(), 0.0f);
        QCOMPARE(g->x.unitType(), int(Virel::SVGLength::Number));
    }

    // Percentages inside SVG content refer to the nearest svg ancestor: its viewBox when it has
    // one, else its own size; the outermost svg takes the view's visible size (800 x 600 here).
    void percentagesAgainstTheNearestSVG_data()
    {
        // The two columns hold what 50% comes to, not the size of the inner svg.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<float>("width");
        QTest::addColumn<float>("height");
        QTest::newRow("200 x 100") << "width='200' height='100'" << 100.0f << 50.0f;
        // The viewBox wins over the element's own size: half of 60 is 30 and half of 40 is 20,
        // where 200 x 100 would have given 100 and 50.
        QTest::newRow("viewBox") << "width='200' height='100' viewBox='0 0 60 40'" << 30.0f << 20.0f;
        // A refused viewBox counts as none, so the lengths fall back to the size of 200 x 100.
        QTest::newRow("refused viewBox") << "width='200' height='100' viewBox='0 0 -60 40'" << 100.0f << 50.0f;
        // Percentages resolve in two steps: 50% of 800 makes the inner svg 400 wide and half of
        // that is 200, while 10% of 600 makes it 60 high and half of that is 30.
        QTest::newRow("percentages of the outer svg") << "width='50%' height='10%'" << 200.0f << 30.0f;
        QTest::newRow("no size is 100%") << "" << 400.0f << 300.0f;
    }
    void percentagesAgainstTheNearestSVG()
    {
        QFETCH(QString, attributes);
        // The rect sits inside a g, so the lookup has to go past its direct parent to reach the
        // inner svg.
        SVGPage page(drawing(QStringLiteral("<svg id='inner' %1><g><rect id='r' x='50%'/></g></svg>").arg(attributes)));
        TestSVGElement* rect = page.testElement(QStringLiteral("r"));
        QVERIFY(rect);
        QTEST(rect->x.value(), "width");
        // The markup sets only x, so the vertical direction is tested with a length built by hand.
        // It has the same rect as its context and resolves against the height.
        QTEST(Virel::SVGLength(rect, Virel::SVGLength::Height, DOM::DOMString("50%")).value(), "height");
    }
};

QTEST_MAIN(SVGElementTest)
#include "tst_svg_element.moc"
