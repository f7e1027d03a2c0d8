/*
 * Parses small drawings holding script, desc, style and title elements and checks what the element
 * reports, what colour gets painted or what the document is called. Bodies are wrapped by
 * drawing() in one svg root and loaded by SVGPage, which then gives access to elements by id, to a
 * painted image and to the document. The table-driven tests pair a function ending in _data, which
 * fills rows, with one of the same name that runs once per row. Later changes are made through DOM
 * calls on the loaded page, so these tests also show which state is recomputed after parsing.
 */
#include "svg_fixture.h"

#include "core/character_data_impl.h"
#include "svg/svg_content_elements.h"

#include <QtTest>

using namespace Virel;

namespace {

// The xlink prefix is declared on the root, so bodies can write xlink:href without declaring it.
// The root's fixed id lets title() find it when it inserts an element.
QString drawing(const QString& body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink' "
                          "id='root' width='100' height='100'>%1</svg>")
        .arg(body);
}

// The exception code is dropped, so a failed creation shows only in the returned pointer. The new
// element belongs to no tree yet, and the caller has to hold a reference while working on it.
DOM::ElementImpl* svgElement(DOM::DocumentImpl* document, const char* name)
{
    int code = 0;
    return document->createElementNS(DOM::DOMString("http://www.w3.org/2000/svg"), DOM::DOMString(name), &code);
}

} // namespace

class SVGContentElementsTest : public QObject {
    Q_OBJECT
private slots:
    void scriptKeepsItsAttributes()
    {
        SVGPage page(drawing(QStringLiteral("<script id='s' type='text/x-other' xlink:href='lib.js' "
                                            "externalResourcesRequired='true'/>")));
        auto* script = dynamic_cast<SVGScriptElement*>(page.byId(QStringLiteral("s")));
        QVERIFY(script);
        QCOMPARE(script->type().string(), QStringLiteral("text/x-other"));
        QCOMPARE(script->href().string(), QStringLiteral("lib.js"));
        QVERIFY(script->externalResourcesRequired());
        QVERIFY(!script->renderer());
        // The list starts with one entry so that the comparison also proves collectResourceUrls()
        // appends to it and keeps what was there.
        QStringList urls {QStringLiteral("first")};
        script->collectResourceUrls(urls);
        QCOMPARE(urls, (QStringList {QStringLiteral("first"), QStringLiteral("lib.js")}));
    }

    void descriptionIsItsText()
    {
        // The text is gathered through nested elements in document order: "A ", then "red" from
        // the tspan, then " square". The spaces next to the tspan tags must survive for the result
        // to match.
        SVGPage page(drawing(QStringLiteral("<desc id='d'>A <tspan>red</tspan> square</desc>")));
        auto* desc = dynamic_cast<SVGDescElement*>(page.byId(QStringLiteral("d")));
        QVERIFY(desc);
        QCOMPARE(desc->description().string(), QStringLiteral("A red square"));
        QVERIFY(!desc->renderer());
    }

    // A "style" element's sheet styles the drawing: its selectors beat the presentation
    // attributes, the "style" attribute beats it, and its media rules and "media" attribute apply
    // as in a page. The rect is drawn blue by its attribute unless a rule wins.
    void styleElement_data()
    {
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("rectAttributes");
        QTest::addColumn<QString>("colour");
        const QString blue = QStringLiteral("#0000ff");
        const QString green = QStringLiteral("#008000");
        QTest::newRow("class beats the attribute") << "<style>.c { fill: green }</style>"
                                                   << "class='c'" << green;
        QTest::newRow("type selector") << "<style>rect { fill: green }</style>"
                                       << "" << green;
        QTest::newRow("id selector") << "<style>#r { fill: green }</style>"
                                     << "" << green;
        QTest::newRow("attribute selector") << "<style>[data-kind=tile] { fill: green }</style>"
                                            << "data-kind='tile'" << green;
        QTest::newRow("descendant of the root") << "<style>svg > rect { fill: green }</style>"
                                                << "" << green;
        // Blue is also the colour of the fill attribute, so this row proves that the red rule
        // lost, not which of the two blue values won.
        QTest::newRow("style attribute beats the sheet") << "<style>rect { fill: red }</style>"
                                                         << "style='fill: blue'" << blue;
        // Inside CDATA the ">" reaches the sheet as written. "rect > x" matches nothing here, but
        // the second selector of the list still applies the rule.
        QTest::newRow("in CDATA") << "<style><![CDATA[ rect > x, rect { fill: green } ]]></style>"
                                  << "" << green;
        // In XML this is a comment node and not text, so the sheet stays empty. HTML's habit of
        // hiding a sheet in comment marks does not carry over.
        QTest::newRow("a comment is no sheet text") << "<style><!-- rect { fill: red } --></style>"
                                                    << "" << blue;
        QTest::newRow("screen media rule") << "<style>@media screen { rect { fill: green } }</style>"
                                           << "" << green;
        QTest::newRow("print media rule") << "<style>@media print { rect { fill: red } }</style>"
                                          << "" << blue;
        QTest::newRow("media attribute for print") << "<style media='print'>rect { fill: red }</style>"
                                                   << "" << blue;
        QTest::newRow("another type") << "<style type='text/x-other'>rect { fill: red }</style>"
                                      << "" << blue;
        // AFTER is a marker for styleElement() and never reaches the parser. It leaves
        // "<g/><style>...</style>" to be placed behind the rect, so the sheet arrives when the
        // shape already exists.
        QTest::newRow("after the shapes") << "<g/>AFTER<style>rect { fill: green }</style>"
                                          << "" << green;
    }
    void styleElement()
    {
        QFETCH(QString, sheet);
        QFETCH(QString, rectAttributes);
        QString body = QStringLiteral("<rect id='r' width='50' height='50' fill='#0000ff' %1/>").arg(rectAttributes);
        // The other rows put the sheet in front of the rect. Here remove() edits the string in
        // place and returns it, so the marker is gone before the text is appended.
        if (sheet.contains(QLatin1String("AFTER")))
            body += sheet.remove(QStringLiteral("AFTER"));
        else
            body = sheet + body;
        SVGPage page(drawing(body));
        // The rect covers 0 to 50 both ways, so the point 25,25 lies in its middle, away from
        // edges that could be blended with the background.
        QTEST(pixelName(page.paint(), 25, 25), "colour");
    }

    // The sheet follows its text, and leaves with its element.
    void styleElementChanges()
    {
        SVGPage page(drawing(QStringLiteral("<style id='s'>rect { fill: green }</style>"
                                            "<rect id='r' width='50' height='50' fill='#0000ff'/>")));
        DOM::ElementImpl* style = page.byId(QStringLiteral("s"));
        QVERIFY(dynamic_cast<SVGStyleElement*>(style));
        QVERIFY(!style->renderer());
        QCOMPARE(pixelName(page.paint(), 25, 25), QStringLiteral("#008000"));
        // The cast relies on the style element holding nothing but text, which makes its first
        // child a character data node.
        auto* text = static_cast<DOM::CharacterDataImpl*>(style->firstChild());
        int code = 0;
        // The text node is changed in place and no child is added or removed, so the element has
        // to notice changed data as well as changed children.
        text->setData(DOM::DOMString("rect { fill: yellow }"), code);
        QCOMPARE(pixelName(page.paint(), 25, 25), QStringLiteral("#ffff00"));
        // The tree may hold the last reference to the element, so the pointer is not used after
        // this call.
        style->parentNode()->removeChild(style, code);
        QCOMPARE(code, 0);
        QCOMPARE(pixelName(page.paint(), 25, 25), QStringLiteral("#0000ff"));
    }

    // Which titles name the document, and what later changes do to the name.
    void title_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("svg");
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("title");
        const QString named = drawing(QStringLiteral("<title id='t'>Map of the <tspan>bay</tspan></title><rect/>"));
        QTest::newRow("parsed") << named << true << ""
                                << "Map of the bay";
        QTest::newRow("emptied") << named << true << "empty"
                                 << "";
        QTest::newRow("text replaced") << named << true << "replace"
                                       << "Harbour";
        // Taking the title element out does not clear the name, while emptying the same element
        // does.
        QTest::newRow("removed") << named << true << "remove"
                                 << "Map of the bay";
        QTest::newRow("inserted") << drawing(QString()) << true << "insert"
                                  << "Inserted";
        // Neither title has the id "t", so title() finds no element here. That is fine because
        // this row asks for no change.
        QTest::newRow("the later title decides")
            << drawing(QStringLiteral("<title>One</title><title>Two</title>")) << true << ""
            << "Two";
        // A tooltip of a shape, or a drawing inside another page, leaves the document's name alone.
        QTest::newRow("inside a shape") << drawing(QStringLiteral("<rect><title id='t'>Tip</title></rect>")) << true
                                        << ""
                                        << "";
        // The text is replaced after parsing too, so a change to a nested title must leave the
        // name as empty as parsing did.
        QTest::newRow("inside a group") << drawing(QStringLiteral("<g><title id='t'>Group</title></g>")) << true
                                        << "replace"
                                        << "";
        QTest::newRow("drawing inside an XHTML page")
            << QStringLiteral("<html xmlns='http://www.w3.org/1999/xhtml'><body>%1</body></html>").arg(named) << false
            << ""
            << "";
    }
    void title()
    {
        QFETCH(QString, text);
        QFETCH(bool, svg);
        QFETCH(QString, change);
        SVGPage page(text, svg);
        // This is null for the rows without an element "t". Only the empty, replace and remove
        // changes use the pointer, and their rows all have one.
        DOM::ElementImpl* title = page.byId(QStringLiteral("t"));
        int code = 0;
        if (change == QLatin1String("empty") || change == QLatin1String("replace")) {
            // The first child is fetched anew each time because removal shortens the list. For
            // "Map of the <tspan>bay</tspan>" the loop runs twice, once for the text and once for
            // the tspan.
            while (DOM::NodeImpl* child = title->firstChild())
                title->removeChild(child, code);
            if (change == QLatin1String("replace"))
                title->appendChild(new DOM::TextImpl(page.document, DOM::DOMString("Harbour")), code);
        } else if (change == QLatin1String("remove")) {
            title->parentNode()->removeChild(title, code);
        } else if (change == QLatin1String("insert")) {
            DOM::ElementImpl* fresh = svgElement(page.document, "title");
            // The reference keeps the element alive while it is filled and inserted. Once the root
            // holds it, deref() gives up this extra reference and the tree alone keeps it.
            fresh->ref();
            // The text goes in before the element joins the document, so the insertion itself has
            // to set the name, with no later text change to trigger it.
            fresh->appendChild(new DOM::TextImpl(page.document, DOM::DOMString("Inserted")), code);
            page.byId(QStringLiteral("root"))->appendChild(fresh, code);
            fresh->deref();
        }
        // Rows without a change leave the code at its initial 0, so this check matters only where
        // a DOM call was made.
        QCOMPARE(code, 0);
        QTEST(page.document->title().string(), "title");
    }
};

QTEST_MAIN(SVGContentElementsTest)
#include "tst_svg_content_elements.moc"
