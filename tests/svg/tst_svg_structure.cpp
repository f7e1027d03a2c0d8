#include "svg_fixture.h"

#include "core/local_name_ids.h"
#include "rendering/render_object.h"
#include "svg/render_svg_container.h"
#include "svg/svg_group_elements.h"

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

void setAttribute(DOM::ElementImpl* element, const char* name, const char* value)
{
    int code = 0;
    element->setAttribute(DOM::DOMString(name), DOM::DOMString(value), code);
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
};

QTEST_MAIN(SVGStructureTest)
#include "tst_svg_structure.moc"
