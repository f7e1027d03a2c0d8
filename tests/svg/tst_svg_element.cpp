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

const QString svgOpen = QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' "
                                       "xmlns:xl='http://www.w3.org/1999/xlink' "
                                       "xmlns:h='http://www.w3.org/1999/xhtml' id='root'>");

QString drawing(const QString& body)
{
    return svgOpen + body + QStringLiteral("</svg>");
}

DOM::ElementImpl* createSVG(DOM::DocumentImpl* document, const char* name)
{
    return document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString(name));
}

} // namespace

class SVGElementTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestSVGElement::boxes = false;
        TestSVGElement::install({DOM::SVG_SVG, DOM::SVG_G, DOM::SVG_RECT});
    }

    void factoryLeavesNamesWithoutClassGeneric_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<uint>("id");
        QTest::newRow("style") << QStringLiteral("style") << 0x2005Au;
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
        QTest::ignoreMessage(QtWarningMsg,
            QRegularExpression(QStringLiteral("svg element .*%1.* either is not supported by orvel").arg(name)));
        DOM::ElementImpl* element
            = page.document->createElementNS(DOM::DOMString(DOM::SVG_NAMESPACE), DOM::DOMString(name));
        QVERIFY(element);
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
        QCOMPARE(static_cast<TestSVGElement*>(rect)->tagNameRecord(), Virel::SVGNames::rectTag);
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
        SVGPage other(QStringLiteral("<doc xmlns='http://www.w3.org/2000/svg'/>"), false);
        QVERIFY(!other.document->hasSVGRoot());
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
        part.setArguments(arguments);
        part.begin(QUrl(QStringLiteral("http://127.0.0.1:1/drawing.svg")));
        part.write(drawing(QStringLiteral("<g id='g'/>")));
        part.end();
        QTRY_VERIFY(part.xmlDocImpl() && !part.xmlDocImpl()->parsing());
        QCOMPARE(dynamic_cast<Virel::SVGDocument*>(part.xmlDocImpl()) != nullptr, svg);
        QVERIFY(part.xmlDocImpl()->hasSVGRoot());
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
        QTest::newRow("capturing ancestor, any type") << QStringLiteral("root") << int(DOM::CLICK_EVENT) << true << 1;
        QTest::newRow("ancestor load listener") << QStringLiteral("root") << int(DOM::LOAD_EVENT) << false << 1;
        QTest::newRow("bubbling click on ancestor") << QStringLiteral("root") << int(DOM::CLICK_EVENT) << false << 0;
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
        page.document->addEventListener(DOM::LOAD_EVENT, new LoggingListener(&log, QStringLiteral("seen")), true);
        DOM::ElementImpl* root = page.byId(QStringLiteral("root"));
        DOM::ElementImpl* child = createSVG(page.document, "g");
        int code = 0;
        root->appendChild(child, code);
        QCOMPARE(code, 0);
        if (!listenerOn.isEmpty()) {
            DOM::ElementImpl* target = listenerOn == QLatin1String("root") ? root : child;
            target->addEventListener(quint16(event), new LoggingListener(nullptr, QString()), capture);
        }
        child->close();
        QCOMPARE(log.count(QStringLiteral("seen:load")), loads);
    }

    void onloadAttributeListensThroughTheComponent()
    {
        SVGPage page(drawing(QStringLiteral("<g id='g' onload='child loaded'/>")), true, true);
        QCOMPARE(page.view.testPart.log, QStringList {QStringLiteral("child loaded:load")});
        QCOMPARE(page.view.testPart.requests.size(), 1);
        QCOMPARE(page.view.testPart.requests[0].name, QStringLiteral("onload"));
        QVERIFY(page.view.testPart.requests[0].svg);
    }

    // The component gives no listener while scripts are off for the host; the SVG code asks with
    // the SVG flag set, and a removed attribute takes its listener away.
    void eventHandlerAttributes()
    {
        SVGPage off(drawing(QStringLiteral("<g id='g' onclick='clicked()'/>")));
        DOM::ElementImpl* quiet = off.byId(QStringLiteral("g"));
        QCOMPARE(off.view.testPart.requests.size(), 1);
        QCOMPARE(off.view.testPart.requests[0].code, QStringLiteral("clicked()"));
        QCOMPARE(off.view.testPart.requests[0].name, QStringLiteral("onclick"));
        QVERIFY(off.view.testPart.requests[0].svg);
        QVERIFY(!quiet->htmlEventListener(quint16(DOM::CLICK_EVENT)));
        QVERIFY(!quiet->listenerList() || quiet->listenerList()->isEmpty());

        SVGPage on(drawing(QStringLiteral("<g id='g' onclick='clicked()'/>")), true, true);
        DOM::ElementImpl* g = on.byId(QStringLiteral("g"));
        QVERIFY(g->htmlEventListener(quint16(DOM::CLICK_EVENT)));
        int code = 0;
        g->removeAttribute(DOM::DOMString("onclick"), code);
        QVERIFY(!g->htmlEventListener(quint16(DOM::CLICK_EVENT)));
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
        document->ref();
        QStringList log;
        document->attach();
        document->open();
        document->addWindowListener(DOM::LOAD_EVENT, new LoggingListener(&log, QStringLiteral("window")), false);
        QVERIFY(document->tokenizer());
        bool finished = false;
        QObject::connect(document->tokenizer(), &orvel::Tokenizer::finishedParsing, [&finished] { finished = true; });
        document->write(drawing(QString()));
        document->finishParsing();
        QTRY_VERIFY(finished);
        document->close();
        QCOMPARE(log, QStringList {QStringLiteral("window:load")});
        document->close();
        QCOMPARE(log.size(), 1);

        // While the component feeds the document it sends the load event itself.
        document->open();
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
        TestSVGElement::boxes = true;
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
        auto* svgRoot = static_cast<Virel::SVGElement*>(root);
        QVERIFY(!svgRoot->childNeedsRenderer(page.byId(QStringLiteral("html"))));
        QVERIFY(!svgRoot->childNeedsRenderer(page.byId(QStringLiteral("failing"))));
        QVERIFY(svgRoot->childNeedsRenderer(page.byId(QStringLiteral("drawn"))));
        // Elements of other kinds ask nothing of their children.
        QVERIFY(page.byId(QStringLiteral("html"))->childNeedsRenderer(root));
    }

    void nearestSVGAncestorAndShadowParent()
    {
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
        QVERIFY(!leaf->nearestSVGAncestor() || leaf->nearestSVGAncestor() == outer);
        leaf->setShadowParent(nullptr);
    }

    void attributesByRecordAndRemoval()
    {
        SVGPage page(drawing(QStringLiteral("<g id='g' xl:href='#target' externalResourcesRequired='true' "
                                            "requiredFeatures='http://www.w3.org/TR/SVG11/feature#Shape' "
                                            "xml:space='preserve'/>")));
        TestSVGElement* g = page.testElement(QStringLiteral("g"));
        QVERIFY(g);
        QVERIFY(g->flag(DOM::NodeImpl::HasIdFlag));
        QCOMPARE(g->getAttribute(Virel::SVGNames::xlinkHrefAttr).string(), QStringLiteral("#target"));
        QCOMPARE(g->getAttribute(DOM::DOMString("id")).string(), QStringLiteral("g"));
        QCOMPARE(g->idAttribute().string(), QStringLiteral("g"));
        QVERIFY(g->getAttribute(Virel::SVGNames::rxAttr).isNull());
        QCOMPARE(g->href().string(), QStringLiteral("#target"));
        QVERIFY(g->externalResourcesRequired());
        QVERIFY(!g->passesConditions());
        QCOMPARE(g->spaceText().string(), QStringLiteral("preserve"));

        // Removed, each attribute is back at its default.
        int code = 0;
        g->removeAttributeNS(DOM::DOMString(DOM::XLINK_NAMESPACE), DOM::DOMString("href"), code);
        g->removeAttribute(DOM::DOMString("externalResourcesRequired"), code);
        g->removeAttribute(DOM::DOMString("requiredFeatures"), code);
        g->removeAttributeNS(DOM::DOMString(DOM::XML_NAMESPACE), DOM::DOMString("space"), code);
        QVERIFY(g->href().isNull());
        QVERIFY(!g->externalResourcesRequired());
        QVERIFY(g->passesConditions());
        QCOMPARE(g->spaceText().string(), QStringLiteral("default"));
    }
};

QTEST_MAIN(SVGElementTest)
#include "tst_svg_element.moc"
