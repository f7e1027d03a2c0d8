// SVG written inline in a page served as XHTML, loaded through the component as a host loads it:
// the same markup must give the same elements and renderers whether the page comes as
// application/xhtml+xml (HTML tokenizer and tree builder in XHTML mode) or as text/xml (the XML reader).

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/name_id_table.h"
#include "part/orvel_part.h"
#include "platform/vessa/open_url_arguments.h"
#include "rendering/render_object.h"
#include "svg/affine_matrix.h"
#include "tests/common/shown_page.h"
#include "view/orvel_view.h"

#include <QTemporaryDir>
#include <QtTest>

using namespace DOM;

namespace {

const QString xhtmlType = QStringLiteral("application/xhtml+xml");
const QString xmlType = QStringLiteral("text/xml");
const QString htmlType = QStringLiteral("text/html");

QString page(const QString& body)
{
    return QStringLiteral("<?xml version='1.0' encoding='UTF-8'?>\n"
                          "<html xmlns='http://www.w3.org/1999/xhtml'><head><title>t</title></head>"
                          "<body>%1</body></html>")
        .arg(body);
}

// A drawing with a shape at its top, a group holding another and a gradient in its definitions,
// a foreign object holding XHTML, and a paragraph beside it.
QString drawing()
{
    return page(QStringLiteral(
        "<p id='before'>before</p>"
        "<svg xmlns='http://www.w3.org/2000/svg' id='drawing' width='60' height='40' viewBox='0 0 30 20'>"
        "<title id='caption'>a drawing</title>"
        "<defs id='defs'><linearGradient id='shade' gradientUnits='userSpaceOnUse'><stop offset='0' "
        "stop-color='red'/></linearGradient></defs>"
        "<rect id='box' width='10' height='10' fill='url(#shade)'/>"
        "<clipPath id='clip'><rect id='clipbox' width='5' height='5'/></clipPath>"
        "<g id='group'><circle id='dot' cx='20' cy='20' r='5'/></g>"
        "<foreignObject id='foreign' width='20' height='20'>"
        "<div xmlns='http://www.w3.org/1999/xhtml' id='inside'>inside</div></foreignObject>"
        "</svg>"
        "<p id='after'>after</p>"));
}

void load(OrvelPart* part, const QString& mimeType, const QString& text)
{
    Vessa::OpenUrlArguments arguments;
    arguments.setMimeType(mimeType);
    part->setArguments(arguments);
    part->begin(QUrl(QStringLiteral("http://a.example/page.xhtml")));
    part->write(text);
    part->end();
    // Only a hung tokenizer reaches the limit.
    QTRY_VERIFY_WITH_TIMEOUT(part->xmlDocImpl() && !part->xmlDocImpl()->parsing(), 60000);
    part->xmlDocImpl()->updateRendering();
    part->widget()->resize(600, 400);
    part->view()->layout();
    if (orvel::RenderObject* root = part->xmlDocImpl()->renderer())
        root->layout();
}

} // namespace

class XHTMLSVGTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void inlineSVG_data();
    void inlineSVG();
    void mixedCaseAttributes_data();
    void mixedCaseAttributes();

private:
    QTemporaryDir m_home;
};

void XHTMLSVGTest::initTestCase()
{
    QVERIFY(m_home.isValid());
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_home.path() + QLatin1String("/config")));
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_home.path() + QLatin1String("/data")));
    orvel::CSSStyleSelector::setDataDirectory(qEnvironmentVariable("ORVEL_SOURCE_DIR") + QStringLiteral("/data"));
}

void XHTMLSVGTest::inlineSVG_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("localName");
    QTest::addColumn<int>("namespaceId");
    // The id of the element's parent; "body" for the page's body.
    QTest::addColumn<QString>("parent");
    // Empty: the element's renderer is not looked at.
    QTest::addColumn<QString>("renderer");

    struct Row {
        const char* name;
        const char* id;
        const char* localName;
        NamespaceId namespaceId;
        const char* parent;
        const char* renderer;
    };
    const Row rows[] = {
        {"svg", "drawing", "svg", svgNamespace, "body", "RenderSVGRoot"},
        {"rect", "box", "rect", svgNamespace, "drawing", "RenderPath"},
        {"circle in a group", "dot", "circle", svgNamespace, "group", "RenderPath"},
        // An HTML tag's name: the element stays where it is written, not in the page's head.
        {"svg title", "caption", "title", svgNamespace, "drawing", ""},
        // Written in mixed case, which the HTML tokenizer folds.
        {"mixed-case name", "shade", "linearGradient", svgNamespace, "defs", ""},
        // Its end tag must close it: what follows is its sibling.
        {"after a mixed-case end tag", "group", "g", svgNamespace, "drawing", "RenderSVGTransformableContainer"},
        {"xhtml in a foreign object", "inside", "div", xhtmlNamespace, "foreign", ""},
        {"paragraph before", "before", "p", xhtmlNamespace, "body", "RenderBlock"},
        {"paragraph after", "after", "p", xhtmlNamespace, "body", "RenderBlock"},
    };
    for (const QString& type : {xhtmlType, xmlType}) {
        for (const Row& row : rows) {
            const QByteArray tag = QByteArray(row.name) + (type == xhtmlType ? " as xhtml" : " as xml");
            QTest::newRow(tag.constData())
                << type << row.id << row.localName << int(row.namespaceId) << row.parent << row.renderer;
        }
    }
    // Pages served as HTML keep what they have always got: the HTML tokenizer's elements.
    QTest::newRow("svg as html") << htmlType << "drawing"
                                 << "svg" << int(xhtmlNamespace) << "body"
                                 << "";
}

void XHTMLSVGTest::inlineSVG()
{
    QFETCH(QString, mimeType);
    QFETCH(QString, id);
    QFETCH(QString, localName);
    QFETCH(int, namespaceId);
    QFETCH(QString, parent);
    QFETCH(QString, renderer);

    OrvelPart part(static_cast<QWidget*>(nullptr));
    load(&part, mimeType, drawing());
    DocumentImpl* document = part.xmlDocImpl();
    QVERIFY(document);
    ElementImpl* element = elementById(document, id);
    QVERIFY2(element, qPrintable(id));
    QCOMPARE(int(namespacePart(element->id())), namespaceId);
    QCOMPARE(element->isHTMLElement(), namespaceId == int(xhtmlNamespace));
    // HTML pages report HTML names in upper case.
    QCOMPARE(namespaceId == int(svgNamespace) ? element->localName().string() : element->localName().string().toLower(),
        localName);
    NodeImpl* expectedParent = parent == QLatin1String("body") ? document->body() : elementById(document, parent);
    QVERIFY(expectedParent);
    QCOMPARE(element->parentNode(), expectedParent);
    // No title of the drawing becomes the page's.
    QCOMPARE(document->title().string(), QStringLiteral("t"));
    if (!renderer.isEmpty()) {
        QVERIFY(element->renderer());
        QCOMPARE(QString::fromLatin1(element->renderer()->debugClassName()), renderer);
    }
}

void XHTMLSVGTest::mixedCaseAttributes_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::newRow("xhtml") << xhtmlType;
    QTest::newRow("xml") << xmlType;
}

// Attribute names are folded by the HTML tokenizer as tag names are; SVG reads some in mixed case.
void XHTMLSVGTest::mixedCaseAttributes()
{
    QFETCH(QString, mimeType);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    load(&part, mimeType, drawing());
    DocumentImpl* document = part.xmlDocImpl();
    ElementImpl* svg = elementById(document, QStringLiteral("drawing"));
    ElementImpl* gradient = elementById(document, QStringLiteral("shade"));
    QVERIFY(svg && gradient);
    QCOMPARE(svg->getAttribute(DOMString("viewBox")).string(), QStringLiteral("0 0 30 20"));
    QCOMPARE(gradient->getAttribute(DOMString("gradientUnits")).string(), QStringLiteral("userSpaceOnUse"));
    // The viewBox maps the drawing's 30 by 20 user units onto its 60 by 40 pixels.
    QVERIFY(svg->renderer());
    const QString box = QString::fromLatin1(svg->renderer()->debugClassName());
    QCOMPARE(box, QStringLiteral("RenderSVGRoot"));
    ElementImpl* rect = elementById(document, QStringLiteral("box"));
    QVERIFY(rect && rect->renderer());
    const QMatrix toPage = rect->renderer()->absoluteTransform().qmatrix();
    QCOMPARE(toPage.mapRect(QRectF(0, 0, 10, 10)).size(), QSizeF(20, 20));
}

QTEST_MAIN(XHTMLSVGTest)
#include "tst_xhtml_svg.moc"
