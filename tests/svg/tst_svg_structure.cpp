#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "rendering/render_object.h"
#include "svg/render_svg_container.h"
#include "svg/svg_document_support.h"
#include "svg/svg_group_elements.h"
#include "svg/svg_use_element.h"
#include "svg/vector_path.h"

#include <QElapsedTimer>
#include <QLoggingCategory>
#include <QtTest>

using namespace Virel;

namespace {

QString drawing(const QString& body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "id='root' width='100' height='100'>%1</svg>")
        .arg(body);
}

// Every layout mark cleared, so that only the marks of the change under test remain.
void clearLayoutMarks(const SVGPage& page)
{
    for (orvel::RenderObject* o = page.document->renderer(); o; o = o->nextInTreeOrder()) {
        o->markNeedsLayout(false);
        o->markChildNeedsLayout(false);
    }
}

// A copy the engine frees may be followed by a new one at the same address, so a rebuilt copy is told from
// the old one by a mark set on the old one, not by its address.
void markAsOld(const DOM::ElementImpl* element)
{
    int code = 0;
    const_cast<DOM::ElementImpl*>(element)->setAttribute(DOM::DOMString("data-old"), DOM::DOMString("1"), code);
}

bool isMarkedOld(const DOM::ElementImpl* element)
{
    return element->hasAttribute(DOM::DOMString("data-old"));
}

void setAttribute(DOM::ElementImpl* element, const char* name, const char* value)
{
    int code = 0;
    element->setAttribute(DOM::DOMString(name), DOM::DOMString(value), code);
}

SVGUseElement* use(const SVGPage& page, const char* id)
{
    return dynamic_cast<SVGUseElement*>(page.byId(QString::fromLatin1(id)));
}

// The copy a use element draws, as its renderers; "none" without a copy.
QString copyTree(const SVGPage& page, const char* id)
{
    SVGUseElement* element = use(page, id);
    if (!element || !element->shadowRoot())
        return QStringLiteral("none");
    return describeRenderTree(element->shadowRoot()->renderer());
}

// Collects the element messages of the debug output while it lives.
class DebugCapture {
public:
    DebugCapture()
    {
        s_messages.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("fenwa.orvel.debug=true"));
        m_previous = qInstallMessageHandler(&DebugCapture::handle);
    }
    ~DebugCapture()
    {
        qInstallMessageHandler(m_previous);
        QLoggingCategory::setFilterRules(QString());
    }
    static QStringList messages() { return s_messages; }

private:
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) { s_messages << message; }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};

QStringList DebugCapture::s_messages;

// Groups g0 to gN, each holding two use elements of the one before; g0 holds a rect.
QString fanOut(int levels)
{
    QString body = QStringLiteral("<g id='g0'><rect width='5' height='5'/></g>");
    for (int i = 1; i <= levels; ++i)
        body += QStringLiteral("<g id='g%1'><use xlink:href='#g%2'/><use xlink:href='#g%2'/></g>").arg(i).arg(i - 1);
    return body;
}

// Groups c0 to cN, each a stack of the given depth of nested groups with a use of the one before
// at the bottom; c0 holds a rect.
QString chain(int levels, int depth)
{
    QString body = QStringLiteral("<g id='c0'><rect width='5' height='5'/></g>");
    for (int i = 1; i <= levels; ++i) {
        body += QStringLiteral("<g id='c%1'>").arg(i);
        for (int d = 1; d < depth; ++d)
            body += QStringLiteral("<g>");
        body += QStringLiteral("<use xlink:href='#c%1'/>").arg(i - 1);
        for (int d = 0; d < depth; ++d)
            body += QStringLiteral("</g>");
    }
    return body;
}

void setHref(DOM::ElementImpl* element, const char* value)
{
    int code = 0;
    element->setAttributeNS(
        DOM::DOMString("http://www.w3.org/1999/xlink"), DOM::DOMString("xlink:href"), DOM::DOMString(value), code);
}

} // namespace

class SVGStructureTest : public QObject {
    Q_OBJECT
private slots:
    void factoryMakesTheClasses()
    {
        SVGPage page(drawing(QStringLiteral("<g id='g'/><defs id='d'/>")));
        QVERIFY(dynamic_cast<SVGGElement*>(page.byId(QStringLiteral("g"))));
        QVERIFY(dynamic_cast<SVGDefsElement*>(page.byId(QStringLiteral("d"))));
        QVERIFY(dynamic_cast<RenderSVGTransformableContainer*>(page.rendererById(QStringLiteral("g"))));
        QVERIFY(dynamic_cast<RenderSVGHiddenContainer*>(page.rendererById(QStringLiteral("d"))));
    }

    // The conditional attributes decide whether a group and its children are drawn; a defs
    // element does not read them.
    void conditions_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<bool>("rendered");
        QTest::addColumn<bool>("childRendered");
        QTest::newRow("plain g") << "<g id='e'><rect id='c' width='5' height='5'/></g>" << true << true;
        QTest::newRow("g with an unknown feature")
            << "<g id='e' requiredFeatures='http://example.org/none'><rect id='c'/></g>" << false << false;
        QTest::newRow("g with an extension")
            << "<g id='e' requiredExtensions='http://example.org/ext'><rect id='c'/></g>" << false << false;
        QTest::newRow("g with display none") << "<g id='e' style='display: none'><rect id='c'/></g>" << false << false;
        QTest::newRow("defs with an unknown feature")
            << "<defs id='e' requiredFeatures='http://example.org/none'><rect id='c'/></defs>" << true << true;
        QTest::newRow("defs with an extension")
            << "<defs id='e' requiredExtensions='http://example.org/ext'><rect id='c'/></defs>" << true << true;
    }
    void conditions()
    {
        QFETCH(QString, body);
        SVGPage page(drawing(body));
        QTEST(page.rendererById(QStringLiteral("e")) != nullptr, "rendered");
        QTEST(page.rendererById(QStringLiteral("c")) != nullptr, "childRendered");
    }

    void defsIgnoresTheMixInAttributes()
    {
        SVGPage page(drawing(QStringLiteral("<defs id='d' externalResourcesRequired='true' xml:space='preserve' "
                                            "systemLanguage='xx'/><g id='g' externalResourcesRequired='true'/>")));
        auto* defs = static_cast<SVGDefsElement*>(page.byId(QStringLiteral("d")));
        QVERIFY(!defs->externalResourcesRequired());
        QCOMPARE(defs->spaceText().string(), QStringLiteral("default"));
        QVERIFY(defs->passesConditions());
        QVERIFY(static_cast<SVGGElement*>(page.byId(QStringLiteral("g")))->externalResourcesRequired());
    }

    // Which changes lay a group (and everything above it) out again.
    void layoutMarks_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<bool>("marks");
        QTest::newRow("g transform") << "g"
                                     << "transform" << true;
        QTest::newRow("g fill") << "g"
                                << "fill" << true;
        QTest::newRow("g systemLanguage") << "g"
                                          << "systemLanguage" << true;
        QTest::newRow("g unrelated") << "g"
                                     << "data-x" << false;
        QTest::newRow("defs transform") << "d"
                                        << "transform" << false;
    }
    void layoutMarks()
    {
        QFETCH(QString, element);
        QFETCH(QString, attribute);
        SVGPage page(drawing(QStringLiteral("<g id='g'><rect width='5' height='5'/></g><defs id='d'><rect/></defs>")));
        DOM::ElementImpl* e = page.byId(element);
        QVERIFY(e->renderer());
        clearLayoutMarks(page);
        setAttribute(e, attribute.toLatin1().constData(), "translate(3)");
        QTEST(e->renderer()->needsLayout(), "marks");
        QTEST(page.rendererById(QStringLiteral("root"))->needsLayout(), "marks");
    }

    void changesOnAnUnrenderedGroupMarkNothing()
    {
        SVGPage page(drawing(QStringLiteral("<g style='display: none'><g id='g'/></g>")));
        DOM::ElementImpl* g = page.byId(QStringLiteral("g"));
        QVERIFY(!g->renderer());
        clearLayoutMarks(page);
        setAttribute(g, "transform", "scale(2)");
        QCOMPARE(g->getAttribute(DOM::DOMString("transform")).string(), QStringLiteral("scale(2)"));
        QVERIFY(!page.rendererById(QStringLiteral("root"))->needsLayout());
    }

    // A group lays itself out again when its children change, even for a child without a
    // renderer; a defs element leaves that to the renderers of its children.
    void appendingToAGroupMarksIt()
    {
        SVGPage page(drawing(QStringLiteral("<g id='g'/><defs id='d'/>")));
        for (const char* id : {"g", "d"}) {
            DOM::ElementImpl* parent = page.byId(QString::fromLatin1(id));
            clearLayoutMarks(page);
            int code = 0;
            DOM::ElementImpl* desc = page.document->createElementNS(
                DOM::DOMString("http://www.w3.org/2000/svg"), DOM::DOMString("desc"), &code);
            parent->appendChild(desc, code);
            QVERIFY(!desc->renderer());
            QCOMPARE(parent->renderer()->needsLayout(), qstrcmp(id, "g") == 0);
        }
    }

    // What a use element draws, as its copy's renderers, and the translation of the copy.
    void useCopies_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("copy");
        QTest::addColumn<QString>("transform");
        const QString rect = QStringLiteral("<rect id='r' width='10' height='10'/>");
        const QString copied = QStringLiteral("RenderSVGTransformableContainer(RenderPath)");
        QTest::newRow("target before") << rect + "<use id='u' xlink:href='#r'/>" << copied << "";
        // The pending id is noted and nothing kept: a target parsed later is not picked up.
        QTest::newRow("target after") << "<use id='u' xlink:href='#r'/>" + rect << "none"
                                      << "";
        QTest::newRow("url form") << rect + "<use id='u' xlink:href='url(#r)'/>" << copied << "";
        QTest::newRow("translated") << rect + "<use id='u' xlink:href='#r' x='10' y='20'/>" << copied
                                    << "translate(10.000000, 20.000000)";
        QTest::newRow("x only") << rect + "<use id='u' xlink:href='#r' x='10'/>" << copied
                                << "translate(10.000000, 0.000000)";
        QTest::newRow("itself") << "<use id='u' xlink:href='#u'/>"
                                << "none"
                                << "";
        QTest::newRow("its own group") << "<g id='grp'><rect/><use id='u' xlink:href='#grp'/></g>"
                                       << "none"
                                       << "";
        QTest::newRow("a group using it")
            << "<g id='grp'><rect/><use id='inner' xlink:href='#grp'/></g><use id='u' xlink:href='#grp'/>"
            << "none"
            << "";
        QTest::newRow("mutual groups") << "<g id='a'><use xlink:href='#b'/></g><g id='b'><use xlink:href='#a'/></g>"
                                          "<use id='u' xlink:href='#a'/>"
                                       << "none"
                                       << "";
        // A cycle found first is not cleared by a clean reference found later.
        QTest::newRow("cycle before a clean reference")
            << rect + "<g id='grp'><use xlink:href='#grp'/><use xlink:href='#r'/></g><use id='u' xlink:href='#grp'/>"
            << "none"
            << "";
        // The use element inside the copy builds no copy of its own.
        QTest::newRow("a use inside the target")
            << rect + "<g id='grp'><use xlink:href='#r'/></g><use id='u' xlink:href='#grp'/>"
            << "RenderSVGTransformableContainer(RenderSVGTransformableContainer(RenderSVGTransformableContainer))"
            << "";
        QTest::newRow("not an SVG element")
            << "<foreignObject><p xmlns='http://www.w3.org/1999/xhtml' id='p'/></foreignObject>"
               "<use id='u' xlink:href='#p'/>"
            << "none"
            << "";
    }
    void useCopies()
    {
        QFETCH(QString, body);
        SVGPage page(drawing(body));
        SVGUseElement* element = use(page, "u");
        QVERIFY(element);
        QVERIFY(element->renderer());
        QTEST(copyTree(page, "u"), "copy");
        if (element->shadowRoot()) {
            QCOMPARE(element->shadowRoot()->parentNode(), nullptr);
            QTEST(element->shadowRoot()->getAttribute(DOM::DOMString("transform")).string(), "transform");
            QCOMPARE(element->renderer()->firstChildRenderer(), element->shadowRoot()->renderer());
        } else {
            QVERIFY(!element->rootInstance());
        }
        if (SVGUseElement* inner = use(page, "inner"))
            QVERIFY(!inner->shadowRoot());
    }

    void svgCopyTakesTheUseSize()
    {
        SVGPage page(drawing(QStringLiteral("<svg id='s' width='5' height='6'><rect width='5' height='5'/></svg>"
                                            "<use id='u' xlink:href='#s' width='50' height='40'/>"
                                            "<use id='plain' xlink:href='#s'/>")));
        auto* copy = static_cast<DOM::ElementImpl*>(use(page, "u")->shadowRoot()->firstChild());
        QCOMPARE(copy->getAttribute(DOM::DOMString("width")).string(), QStringLiteral("50"));
        QCOMPARE(copy->getAttribute(DOM::DOMString("height")).string(), QStringLiteral("40"));
        DOM::ElementImpl* original = page.byId(QStringLiteral("s"));
        QCOMPARE(original->getAttribute(DOM::DOMString("width")).string(), QStringLiteral("5"));
        auto* plain = static_cast<DOM::ElementImpl*>(use(page, "plain")->shadowRoot()->firstChild());
        QCOMPARE(plain->getAttribute(DOM::DOMString("width")).string(), QStringLiteral("5"));
    }

    void negativeSizeIsReportedAndKept_data()
    {
        QTest::addColumn<QString>("attribute");
        QTest::addColumn<QString>("message");
        QTest::newRow("width") << "width"
                               << "A negative value for use attribute <width> is not allowed";
        QTest::newRow("height") << "height"
                                << "A negative value for use attribute <height> is not allowed";
    }
    void negativeSizeIsReportedAndKept()
    {
        QFETCH(QString, attribute);
        QFETCH(QString, message);
        SVGPage page(drawing(QStringLiteral("<rect id='r'/><use id='u' xlink:href='#r'/>")));
        SVGUseElement* element = use(page, "u");
        DebugCapture capture;
        setAttribute(element, attribute.toLatin1().constData(), "-3");
        QVERIFY(DebugCapture::messages().contains(message));
        QCOMPARE(attribute == QLatin1String("width") ? element->width().value() : element->height().value(), -3.0f);
    }

    // A change of x on an attached use element builds a new copy and detaches the old one first:
    // under the address sanitizer a renderer left behind would be found by the layout and paint.
    void attributeChangesRebuild()
    {
        SVGPage page(drawing(QStringLiteral("<rect id='r' width='10' height='10' fill='#0000ff'/>"
                                            "<use id='u' xlink:href='#r'/>")));
        SVGUseElement* element = use(page, "u");
        const SVGGElement* before = element->shadowRoot();
        QVERIFY(before && before->attached());
        markAsOld(before);
        setAttribute(element, "data-note", "1");
        QCOMPARE(element->shadowRoot(), before);
        setAttribute(element, "x", "50");
        QVERIFY(!isMarkedOld(element->shadowRoot()));
        QVERIFY(element->shadowRoot()->changed());
        QCOMPARE(element->shadowRoot()->getAttribute(DOM::DOMString("transform")).string(),
            QStringLiteral("translate(50.000000, 0.000000)"));
        QCOMPARE(describeRenderTree(element->renderer()),
            QStringLiteral("RenderSVGTransformableContainer(RenderSVGTransformableContainer(RenderPath))"));
        page.document->updateRendering();
        QVERIFY(!element->shadowRoot()->changed());
        const QImage image = page.paint();
        QCOMPARE(pixelName(image, 55, 5), QStringLiteral("#0000ff"));
        QCOMPARE(pixelName(image, 5, 5), QStringLiteral("#0000ff"));
        QCOMPARE(pixelName(image, 30, 5), QStringLiteral("#ffffff"));

        // The reference changed to nothing at all keeps the copy; to the use itself drops it.
        setHref(element, "#missing");
        QVERIFY(element->shadowRoot());
        setHref(element, "#u");
        QVERIFY(!element->shadowRoot());
        QCOMPARE(describeRenderTree(element->renderer()), QStringLiteral("RenderSVGTransformableContainer"));
        page.paint();
    }

    void removalDropsTheCopy()
    {
        SVGPage page(drawing(QStringLiteral("<rect id='r' width='10' height='10'/><g id='holder'>"
                                            "<use id='u' xlink:href='#r'/></g>")));
        SVGUseElement* element = use(page, "u");
        element->ref();
        QVERIFY(element->shadowRoot());
        int code = 0;
        page.byId(QStringLiteral("holder"))->removeChild(element, code);
        QCOMPARE(code, 0);
        QVERIFY(!element->shadowRoot());
        QVERIFY(!element->rootInstance());
        // Put back, it builds its copy again.
        page.byId(QStringLiteral("holder"))->appendChild(element, code);
        QVERIFY(element->shadowRoot());
        QVERIFY(element->shadowRoot()->attached());
        element->deref();
        page.paint();
    }

    void clipGeometry_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("empty");
        QTest::addColumn<bool>("reported");
        QTest::newRow("rect") << "<rect id='t' x='1' y='2' width='10' height='20'/>" << false << false;
        QTest::newRow("group") << "<g id='t'><rect width='10' height='20'/></g>" << true << true;
    }
    void clipGeometry()
    {
        QFETCH(QString, target);
        SVGPage page(drawing(target + QStringLiteral("<use id='u' xlink:href='#t' x='100'/>")));
        DebugCapture capture;
        const VectorPath path = use(page, "u")->clipShapePath();
        QTEST(path.isEmpty(), "empty");
        if (!path.isEmpty()) {
            // The rect's own outline: the use element's translation is not applied here.
            QCOMPARE(path.bounds(), FloatRect(1, 2, 10, 20));
        }
        QTEST(DebugCapture::messages().contains(QStringLiteral("Not allowed to use indirect reference in <clip-path>")),
            "reported");
    }

    void instances()
    {
        SVGPage page(drawing(QStringLiteral("<g id='g'><rect id='a'/>text<circle/><rect/></g>"
                                            "<use id='u' xlink:href='#g'/>")));
        SVGUseElement* element = use(page, "u");
        SVGElementInstance* root = element->rootInstance();
        QVERIFY(root);
        QCOMPARE(root->element(), page.byId(QStringLiteral("g")));
        QCOMPARE(root->useElement(), element);
        SVGElementInstanceList* list = root->childList();
        QCOMPARE(list->length(), 3u);
        QCOMPARE(list->item(3), nullptr);
        SVGElementInstance* first = list->item(0);
        QCOMPARE(first->element(), page.byId(QStringLiteral("a")));
        // Paired with the copy: the copy of the rect is the first child of the copied group.
        DOM::NodeImpl* copiedGroup = element->shadowRoot()->firstChild();
        QCOMPARE(root->shadowElement(), copiedGroup);
        QCOMPARE(first->shadowElement(), copiedGroup->firstChild());
        QCOMPARE(element->instanceForCopy(copiedGroup->firstChild()), first);
        QCOMPARE(element->instanceForCopy(page.byId(QStringLiteral("a"))), nullptr);
        // Each instance is known to the support object under its element.
        SVGDocumentSupport::InstanceSet* known
            = page.document->svgExtensions()->elementInstances(page.byId(QStringLiteral("a")));
        QVERIFY(known && known->contains(first));
        first->deref();
        list->deref();
        // Released with its use element's content, it leaves the support object.
        setHref(element, "#u");
        QVERIFY(!element->rootInstance());
        QVERIFY(known->isEmpty());
    }

    // An instance refreshes its own part of the copy from its element; one whose subtree holds a
    // use element has the whole copy rebuilt.
    void refreshShadowCopy()
    {
        SVGPage page(drawing(QStringLiteral("<rect id='r' width='10' height='10'/><use id='u' xlink:href='#r'/>"
                                            "<g id='g'><use xlink:href='#r'/></g><use id='ug' xlink:href='#g'/>")));
        SVGUseElement* element = use(page, "u");
        SVGElementInstance* root = element->rootInstance();
        markAsOld(root->shadowElement());
        setAttribute(page.byId(QStringLiteral("r")), "width", "30");
        root->refreshShadowCopy();
        QVERIFY(!isMarkedOld(root->shadowElement()));
        QCOMPARE(root->shadowElement()->parentNode(), element->shadowRoot());
        QCOMPARE(root->shadowElement()->getAttribute(DOM::DOMString("width")).string(), QStringLiteral("30"));
        QVERIFY(root->shadowElement()->renderer());
        QCOMPARE(describeRenderTree(element->renderer()),
            QStringLiteral("RenderSVGTransformableContainer(RenderSVGTransformableContainer(RenderPath))"));
        page.paint();

        SVGUseElement* group = use(page, "ug");
        markAsOld(group->shadowRoot());
        QVERIFY(SVGElementInstance::subtreeContainsUse(group->rootInstance()->element()));
        group->rootInstance()->refreshShadowCopy();
        QVERIFY(!isMarkedOld(group->shadowRoot()));
        QVERIFY(group->shadowRoot()->attached());
        page.paint();
    }

    // A use element inside the referenced group is expanded once into the instance tree.
    void nestedUseIsExpandedOnce()
    {
        SVGPage page(drawing(QStringLiteral("<rect id='r'/><g id='g'><use id='inner' xlink:href='#r'>"
                                            "<desc>with a child</desc></use></g><use id='u' xlink:href='#g'/>")));
        SVGElementInstance* useInstance = use(page, "u")->rootInstance()->firstChild();
        QCOMPARE(useInstance->element(), page.byId(QStringLiteral("inner")));
        int expansions = 0;
        for (SVGElementInstance* child = useInstance->firstChild(); child; child = child->nextSibling())
            expansions += child->element() == page.byId(QStringLiteral("r"));
        QCOMPARE(expansions, 1);
    }

    void fillOnTheUseReachesTheCopy_data()
    {
        QTest::addColumn<QString>("body");
        QTest::newRow("fill attribute")
            << "<rect id='r' width='40' height='40'/><use xlink:href='#r' x='50' fill='#0000ff'/>";
        QTest::newRow("fill in the style")
            << "<rect id='r' width='40' height='40'/><use xlink:href='#r' x='50' style='fill: #0000ff'/>";
        QTest::newRow("fill of a group around the use")
            << "<rect id='r' width='40' height='40'/><g fill='#0000ff'><use xlink:href='#r' x='50'/></g>";
        QTest::newRow("fill of the target") << "<rect id='r' width='40' height='40' fill='#0000ff'/>"
                                               "<use xlink:href='#r' x='50' fill='#ff0000'/>";
    }
    void fillOnTheUseReachesTheCopy()
    {
        QFETCH(QString, body);
        SVGPage page(drawing(body));
        QCOMPARE(pixelName(page.paint(), 70, 20), QStringLiteral("#0000ff"));
    }

    // Hostile references end at once with no copy, and the rest of the drawing stays.
    void expansionCaps_data()
    {
        QTest::addColumn<QString>("body");
        QTest::addColumn<QString>("capped");
        QTest::addColumn<QString>("copied");
        // 2^20 instances: stopped at the instance cap.
        QTest::newRow("fan-out of twenty levels") << fanOut(20) << "g20"
                                                  << "g3";
        // 40 use elements nested in each other, two levels each: stopped at the nesting cap.
        QTest::newRow("forty nested uses") << chain(40, 1) << "c40"
                                           << "c20";
        // 20 nested uses, 30 levels each: deeper than the parsers build trees.
        QTest::newRow("deeper than the tree limit") << chain(20, 30) << "c20"
                                                    << "c5";
    }
    void expansionCaps()
    {
        QFETCH(QString, body);
        QFETCH(QString, capped);
        QFETCH(QString, copied);
        QElapsedTimer timer;
        timer.start();
        SVGPage page(drawing(body
            + QStringLiteral("<use id='top' xlink:href='#%1'/><use id='ok' xlink:href='#%2'/>"
                             "<rect id='after' width='5' height='5'/>")
                  .arg(capped, copied)));
        QVERIFY(use(page, "top"));
        QVERIFY(!use(page, "top")->shadowRoot());
        QVERIFY(!use(page, "top")->rootInstance());
        QVERIFY(use(page, "ok")->shadowRoot());
        QVERIFY(page.rendererById(QStringLiteral("after")));
        page.paint();
        qInfo("built and painted in %lld ms", qint64(timer.elapsed()));
    }
};

QTEST_MAIN(SVGStructureTest)
#include "tst_svg_structure.moc"
