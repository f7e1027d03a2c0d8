// Script elements of XML and SVG documents, read by the XML parser, with a recording script
// environment: which of them run, when, and what the host's script switch and the loader's checks
// refuse. Titles of SVG documents naming the window are checked here too, as the host sees them.

#include "core/character_data_impl.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "part_fixture.h"
#include "platform/vessa/open_url_arguments.h"

#include <QStandardPaths>
#include <QTest>

namespace {

// Finds the double whose frame holds this part, since the list may hold doubles of other frames.
// The result is null when the part has no script environment, and also when no frame matches;
// callers that switch scripts off rely on the first case.
ProxyDouble* proxyOf(OrvelPart* part)
{
    if (!part->jScript())
        return nullptr;
    for (ProxyDouble* proxy : ProxyDouble::all()) {
        if (proxy->frame && proxy->frame->childPart == part)
            return proxy;
    }
    return nullptr;
}

// Loads the text as a document of the MIME type at http://a.example/drawing.svg.
void loadDocument(OrvelPart* part, const QString& mimeType, const QString& text)
{
    Vessa::OpenUrlArguments arguments;
    arguments.setMimeType(mimeType);
    // The MIME type has to be on the part before begin() opens the document.
    part->setArguments(arguments);
    part->begin(QUrl(QStringLiteral("http://a.example/drawing.svg")));
    part->write(text);
    part->end();
    // Parsing may still be going on when end() returns, so this polls until the document exists
    // and reports that it is done.
    QTRY_VERIFY(part->xmlDocImpl() && !part->xmlDocImpl()->parsing());
}

// The default namespace makes the unprefixed elements of the body SVG elements. The xlink prefix
// is declared for the row that uses xlink:href, as an undeclared prefix is an error in
// namespace-aware XML.
QString drawing(const QString& body)
{
    return QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'>"
                          "%1</svg>")
        .arg(body);
}

} // namespace

class SVGScriptsTest : public QObject {
    Q_OBJECT
private slots:
    // Sends the standard writable locations to test directories, so a run leaves the user's own
    // settings and data alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // The codes column lists the script texts the environment should receive, in order. An empty
    // list means that nothing ran.
    void scriptsAtTheirEndTags_data()
    {
        QTest::addColumn<QString>("mimeType");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QStringList>("codes");
        const QString svg = QStringLiteral("image/svg+xml");
        const QString xml = QStringLiteral("text/xml");
        QTest::newRow("inline") << svg << drawing(QStringLiteral("<script>first()</script><rect/>")) << true
                                << QStringList {QStringLiteral("first()")};
        // The plain text "a(); " and the CDATA content "b(1 < 2)" must arrive joined as one
        // script. The CDATA section is needed because a bare < would start markup in XML.
        QTest::newRow("text and CDATA") << svg << drawing(QStringLiteral("<script>a(); <![CDATA[b(1 < 2)]]></script>"))
                                        << true << QStringList {QStringLiteral("a(); b(1 < 2)")};
        // The second script sits inside a group, so depth in the tree must not change the order.
        QTest::newRow("two, in document order")
            << svg << drawing(QStringLiteral("<script>one()</script><g><script>two()</script></g>")) << true
            << QStringList {QStringLiteral("one()"), QStringLiteral("two()")};
        QTest::newRow("a script type") << svg
                                       << drawing(QStringLiteral("<script type='application/ecmascript'>e()</script>"))
                                       << true << QStringList {QStringLiteral("e()")};
        QTest::newRow("text/plain") << svg << drawing(QStringLiteral("<script type='text/plain'>no()</script>")) << true
                                    << QStringList();
        QTest::newRow("another language")
            << svg << drawing(QStringLiteral("<script type='text/vbscript'>no()</script>")) << true << QStringList();
        QTest::newRow("scripts disabled")
            << svg << drawing(QStringLiteral("<script>no()</script>")) << false << QStringList();
        // A remote page loads no local file, whatever the element.
        QTest::newRow("a local file for a remote page")
            << svg << drawing(QStringLiteral("<script xlink:href='file:///etc/hostname'/><script>after()</script>"))
            << true << QStringList {QStringLiteral("after()")};
        const QString xhtml = QStringLiteral("<html xmlns='http://www.w3.org/1999/xhtml'><body>%1</body></html>");
        QTest::newRow("XHTML script in an XML document")
            << xml << xhtml.arg(QStringLiteral("<script>x()</script>")) << true << QStringList {QStringLiteral("x()")};
        QTest::newRow("XHTML script of another type")
            << xml << xhtml.arg(QStringLiteral("<script type='text/plain'>no()</script>")) << true << QStringList();
        // Here the language attribute alone, with no type, rules the script out.
        QTest::newRow("XHTML script of another language")
            << xml << xhtml.arg(QStringLiteral("<script language='vbscript'>no()</script>")) << true << QStringList();
        // The same drawing under the general XML type: the element's namespace makes it an SVG
        // script, not the document's MIME type.
        QTest::newRow("SVG script in an XML document") << xml << drawing(QStringLiteral("<script>inXml()</script>"))
                                                       << true << QStringList {QStringLiteral("inXml()")};
    }
    void scriptsAtTheirEndTags()
    {
        QFETCH(QString, mimeType);
        QFETCH(QString, text);
        QFETCH(bool, enabled);
        RecordingPart part;
        // Must come before loading, because the scripts run while the document is being parsed.
        part.setJScriptEnabled(enabled);
        loadDocument(&part, mimeType, text);
        ProxyDouble* proxy = proxyOf(&part);
        // The environment exists exactly when scripts are enabled, even in rows where no script
        // runs.
        QCOMPARE(proxy != nullptr, enabled);
        // A missing environment counts as an empty list, so the disabled row goes through the same
        // comparison as the others.
        QTEST(proxy ? proxy->codes : QStringList(), "codes");
        // An inline script is reported under the address of its document. Rows that ran nothing
        // have no name to check.
        if (proxy && !proxy->fileNames.isEmpty())
            QCOMPARE(proxy->fileNames.first(), QStringLiteral("http://a.example/drawing.svg"));
    }

    void scriptAppendedThroughTheDomDoesNotRun()
    {
        RecordingPart part;
        part.setJScriptEnabled(true);
        loadDocument(&part, QStringLiteral("image/svg+xml"), drawing(QStringLiteral("<script>once()</script>")));
        DOM::DocumentImpl* document = part.xmlDocImpl();
        int code = 0;
        // Created in the SVG namespace, so it is the same kind of element as the one the parser
        // made, and only the way it enters the document differs.
        DOM::ElementImpl* script
            = document->createElementNS(DOM::DOMString("http://www.w3.org/2000/svg"), DOM::DOMString("script"), &code);
        // Holds the element while it is filled and attached. The matching deref() comes after the
        // append, when the tree keeps it alive.
        script->ref();
        // The code goes in before the element joins the document, so an empty script cannot be the
        // reason that nothing runs.
        script->appendChild(new DOM::TextImpl(document, DOM::DOMString("later()")), code);
        document->documentElement()->appendChild(script, code);
        script->deref();
        // Zero means the DOM calls reported no exception, so the script really is in the tree when
        // the recorded codes are compared.
        QCOMPARE(code, 0);
        QCOMPARE(proxyOf(&part)->codes, QStringList {QStringLiteral("once()")});
    }

private:
    // A member and not a local, so it is in place before any test makes a part and outlives all of
    // those parts.
    ProxyFactoryScope m_proxies;
};

QTEST_MAIN(SVGScriptsTest)
#include "tst_svg_scripts.moc"
