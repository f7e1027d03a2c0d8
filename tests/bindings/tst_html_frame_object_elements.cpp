// The script side of objects, framesets, frames and iframes, with pages and their children served by the
// loopback HTTP server: the same page reached by another host name is another origin.

#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "html/html_frame_element_impl.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/heap.h"
#include "tests/common/http_fixture.h"
#include "view/orvel_view.h"

#include <QPointer>
#include <QTest>

#include <memory>

namespace {

// Loads from the local server finish at once on an idle machine; the limit only catches a load that never
// ends on a machine as busy as it may get.
constexpr int s_loadTimeout = 60000;

// A part showing a served page, once it has completed with its frames.
struct ServedPage {
    explicit ServedPage(const QUrl& url)
        : part(new OrvelPart(static_cast<QWidget*>(nullptr)))
    {
        part->openUrl(url);
        loaded = QTest::qWaitFor([this] { return part->isComplete(); }, s_loadTimeout);
    }
    ~ServedPage() { delete part; }
    ServedPage(const ServedPage&) = delete;
    ServedPage& operator=(const ServedPage&) = delete;

    // The completion value as a string; "<throw: ...>" for an exception.
    QString evaluate(const QString& code) const
    {
        Sarv::EntryScope scope;
        Sarv::ScriptInterpreter* interpreter = part->jScript()->interpreter();
        const Sarv::Completion completion = interpreter->evaluate(Sarv::UString("test.js"), 1, Sarv::UString(code));
        Sarv::ExecState* exec = interpreter->globalExec();
        if (completion.type == Sarv::Throw)
            return QStringLiteral("<throw: %1>").arg(completion.value.toString(exec).qstring());
        return completion.value.toString(exec).qstring();
    }
    DOM::ElementImpl* element(const char* id) const
    {
        return part->xmlDocImpl()->getElementById(QString::fromLatin1(id));
    }

    OrvelPart* part;
    bool loaded = false;
};

// A script's view of a document it may get: undefined, null, or the root's name and the document's title.
const QString s_describe = QStringLiteral(
    "function describe(d) { if (d === undefined || d === null) return String(d);"
    " return d.documentElement.localName + ' ' + (d.title || d.documentElement.getAttribute('id')); }");

} // namespace

class HtmlFrameObjectElementsTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void contentDocumentsByOrigin_data();
    void contentDocumentsByOrigin();
    void contentWindows();
    void svgDocuments_data();
    void svgDocuments();
    void frameLocationAgainstSrc();
    void frameSize();
    void frameSetMessageHandler();
    void methodsAnswerOnlyTheirKind_data();
    void methodsAnswerOnlyTheirKind();

private:
    QUrl url(const QString& path) const { return m_server.url(path); }
    // The same path on the same server, under the host name that makes it another origin.
    QString otherOrigin(const QString& path) const
    {
        return QStringLiteral("http://localhost:%1%2").arg(m_server.port()).arg(path);
    }

    HttpFixture m_server;
    std::unique_ptr<ServedPage> m_page;
};

void HtmlFrameObjectElementsTest::initTestCase()
{
    QVERIFY(m_server.start());
    m_server.route(QStringLiteral("/child"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html(
            "<html><head><title>Child</title></head><body><p id=entry>child entry</p></body></html>");
    });
    m_server.route(QStringLiteral("/next"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><head><title>Next</title></head><body>next</body></html>");
    });
    const auto xml = [](const QByteArray& type, const QByteArray& body) {
        return [type, body](const HttpFixture::Request&) {
            HttpFixture::Response response;
            response.header("Content-Type", type);
            response.body = body;
            return response;
        };
    };
    m_server.route(QStringLiteral("/drawing.xml"),
        xml("application/xml", "<svg xmlns='http://www.w3.org/2000/svg' id='drawing'><rect width='1'/></svg>"));
    m_server.route(QStringLiteral("/drawing.svg"),
        xml("image/svg+xml", "<svg xmlns='http://www.w3.org/2000/svg' id='picture'><rect width='1'/></svg>"));
    // An svg root of no namespace, and the SVG namespace on a root of another name.
    m_server.route(QStringLiteral("/plain.xml"), xml("application/xml", "<svg id='plain'><rect/></svg>"));
    m_server.route(QStringLiteral("/other-root.xml"),
        xml("application/xml", "<doc xmlns='http://www.w3.org/2000/svg' id='doc'><svg/></doc>"));
    const QString otherChild = otherOrigin(QStringLiteral("/child"));
    const QString otherDrawing = otherOrigin(QStringLiteral("/drawing.xml"));
    const QByteArray top = QStringLiteral("<html><head><title>Top</title></head><body>"
                                          "<iframe id=same name=same src='/child'></iframe>"
                                          "<iframe id=other name=other src='%1'></iframe>"
                                          "<iframe id=drawingframe src='/drawing.xml'></iframe>"
                                          "<iframe id=otherdrawingframe src='%2'></iframe>"
                                          "<object id=htmlobject type='text/html' data='/child'></object>"
                                          "<object id=otherobject type='text/html' data='%1'></object>"
                                          "<object id=drawing type='application/xml' data='/drawing.xml'></object>"
                                          "<object id=picture type='image/svg+xml' data='/drawing.svg'></object>"
                                          "<object id=plain type='application/xml' data='/plain.xml'></object>"
                                          "<object id=otherroot type='application/xml' data='/other-root.xml'></object>"
                                          "<object id=otherdrawing type='application/xml' data='%2'></object>"
                                          "<object id=empty></object>"
                                          "</body></html>")
                               .arg(otherChild, otherDrawing)
                               .toUtf8();
    m_server.route(
        QStringLiteral("/top"), [top](const HttpFixture::Request&) { return HttpFixture::Response::html(top); });
    m_server.route(QStringLiteral("/set"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><head><title>Set</title></head>"
                                           "<frameset id=set cols='100,*'><frame id=left name=left src=' child '>"
                                           "<frame id=right name=right src='/child'></frameset></html>");
    });

    m_page = std::make_unique<ServedPage>(url(QStringLiteral("/top")));
    QVERIFY(m_page->loaded);
    QCOMPARE(m_page->evaluate(s_describe + QStringLiteral("; 'ready'")), QStringLiteral("ready"));
}

void HtmlFrameObjectElementsTest::contentDocumentsByOrigin_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("iframe, same origin") << "same"
                                         << "html Child";
    QTest::newRow("iframe, another origin") << "other"
                                            << "undefined";
    QTest::newRow("iframe, XML of the same origin") << "drawingframe"
                                                    << "svg drawing";
    QTest::newRow("object, same origin") << "htmlobject"
                                         << "html Child";
    QTest::newRow("object, another origin") << "otherobject"
                                            << "undefined";
    QTest::newRow("object without content") << "empty"
                                            << "null";
}

void HtmlFrameObjectElementsTest::contentDocumentsByOrigin()
{
    QFETCH(QString, id);
    QFETCH(QString, expected);
    // Refused access is undefined, never an exception; a document handed out is the child's own.
    QCOMPARE(
        m_page->evaluate(QStringLiteral("describe(document.getElementById('%1').contentDocument)").arg(id)), expected);
    if (expected.contains(QLatin1Char(' '))) {
        QCOMPARE(m_page->evaluate(QStringLiteral("var e = document.getElementById('%1');"
                                                 "e.contentDocument === e.contentDocument")
                                      .arg(id)),
            QStringLiteral("true"));
    }
}

void HtmlFrameObjectElementsTest::contentWindows()
{
    QCOMPARE(m_page->evaluate(QStringLiteral("var same = document.getElementById('same');"
                                             "[same.contentWindow === frames[0], "
                                             "same.contentWindow.document === same.contentDocument].join(' ')")),
        QStringLiteral("true true"));
    // Another origin's window is handed out as frames gives it: it guards its own names.
    QCOMPARE(m_page->evaluate(QStringLiteral("var other = document.getElementById('other');"
                                             "[other.contentWindow === frames[1], typeof other.contentWindow.document,"
                                             " typeof other.contentDocument].join(' ')")),
        QStringLiteral("true undefined undefined"));
    // No child part, no window: a frame made by script and not yet in a document.
    QCOMPARE(m_page->evaluate(QStringLiteral("var loose = document.createElement('iframe');"
                                             "[typeof loose.contentWindow, String(loose.contentDocument)].join(' ')")),
        QStringLiteral("undefined null"));
    // An object has neither window nor location of its own.
    QCOMPARE(m_page->evaluate(QStringLiteral("typeof document.getElementById('htmlobject').contentWindow")),
        QStringLiteral("undefined"));
}

void HtmlFrameObjectElementsTest::svgDocuments_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("expected");
    QTest::newRow("object, XML with an svg root") << "drawing"
                                                  << "svg drawing";
    QTest::newRow("object, SVG document") << "picture"
                                          << "svg picture";
    QTest::newRow("object, HTML") << "htmlobject"
                                  << "undefined";
    QTest::newRow("object, svg root of no namespace") << "plain"
                                                      << "undefined";
    QTest::newRow("object, SVG namespace on another root") << "otherroot"
                                                           << "undefined";
    QTest::newRow("object, svg root of another origin") << "otherdrawing"
                                                        << "undefined";
    QTest::newRow("object without content") << "empty"
                                            << "undefined";
    QTest::newRow("iframe, XML with an svg root") << "drawingframe"
                                                  << "svg drawing";
    QTest::newRow("iframe, HTML") << "same"
                                  << "undefined";
    QTest::newRow("iframe, svg root of another origin") << "otherdrawingframe"
                                                        << "undefined";
}

void HtmlFrameObjectElementsTest::svgDocuments()
{
    QFETCH(QString, id);
    QFETCH(QString, expected);
    QCOMPARE(
        m_page->evaluate(QStringLiteral("describe(document.getElementById('%1').getSVGDocument())").arg(id)), expected);
    if (expected != QLatin1String("undefined")) {
        QCOMPARE(m_page->evaluate(QStringLiteral("var e = document.getElementById('%1');"
                                                 "e.getSVGDocument() === e.contentDocument")
                                      .arg(id)),
            QStringLiteral("true"));
    }
}

void HtmlFrameObjectElementsTest::frameLocationAgainstSrc()
{
    ServedPage set(url(QStringLiteral("/set")));
    QVERIFY(set.loaded);
    // location is the attribute as written, src the trimmed and completed URL.
    QCOMPARE(set.evaluate(QStringLiteral("var left = document.getElementById('left');"
                                         "[JSON.stringify(left.location), left.src].join(' ')")),
        QStringLiteral("\" child \" ") + url(QStringLiteral("/child")).toString());

    auto* left = static_cast<DOM::HTMLFrameElementImpl*>(set.element("left"));
    QPointer<OrvelPart> child = left->childPart();
    QVERIFY(child);
    QCOMPARE(set.evaluate(QStringLiteral("left.location = 'next'; left.location")), QStringLiteral(" child "));
    // The frame's own part loads the completed URL; the markup keeps its attribute.
    QTRY_COMPARE_WITH_TIMEOUT(left->contentDocument() ? left->contentDocument()->url().toString() : QString(),
        url(QStringLiteral("/next")).toString(), s_loadTimeout);
    QCOMPARE(left->childPart(), child.data());
    QTRY_VERIFY_WITH_TIMEOUT(set.part->isComplete(), s_loadTimeout);
    QCOMPARE(set.evaluate(QStringLiteral("[left.contentDocument.title, left.getAttribute('src')].join(' ')")),
        QStringLiteral("Next  child "));

    // A frame that shows nothing yet keeps the location for when it is put into the frame set.
    QCOMPARE(set.evaluate(QStringLiteral("var late = document.createElement('frame'); late.id = 'late';"
                                         "late.location = '/next';"
                                         "[JSON.stringify(late.location), typeof late.contentWindow].join(' ')")),
        QStringLiteral("\"\" undefined"));
    set.evaluate(QStringLiteral("document.getElementById('set').cols = '100,*,100';"
                                "document.getElementById('set').appendChild(late); 1"));
    auto* late = static_cast<DOM::HTMLFrameElementImpl*>(set.element("late"));
    QVERIFY(late);
    QTRY_COMPARE_WITH_TIMEOUT(late->contentDocument() ? late->contentDocument()->url().toString() : QString(),
        url(QStringLiteral("/next")).toString(), s_loadTimeout);
}

void HtmlFrameObjectElementsTest::frameSize()
{
    ServedPage set(url(QStringLiteral("/set")));
    QVERIFY(set.loaded);
    const int width = set.part->view()->visibleWidth();
    const int height = set.part->view()->visibleHeight();
    QVERIFY(width > 200 && height > 0);
    // The columns share the view's width (less the border between them), each the view's full height.
    QCOMPARE(set.evaluate(QStringLiteral("var left = document.getElementById('left');"
                                         "var right = document.getElementById('right');"
                                         "[left.width, left.height, right.height].join(' ')")),
        QStringLiteral("100 %1 %1").arg(height));
    const int rightWidth = set.evaluate(QStringLiteral("right.width")).toInt();
    QVERIFY2(rightWidth > width / 2 && 100 + rightWidth <= width, qPrintable(QString::number(rightWidth)));
    // The size is read after the layout a change of the frame set asks for.
    QCOMPARE(set.evaluate(QStringLiteral("document.getElementById('set').cols = '200,*'; left.width")),
        QStringLiteral("200"));
    // Read-only: a write changes neither the box nor the attribute.
    QCOMPARE(set.evaluate(QStringLiteral("left.width = 7; [left.width, left.hasAttribute('width')].join(' ')")),
        QStringLiteral("200 false"));
    QCOMPARE(set.evaluate(QStringLiteral("var loose = document.createElement('frame');"
                                         "[loose.width, loose.height].join(' ')")),
        QStringLiteral("0 0"));
}

void HtmlFrameObjectElementsTest::frameSetMessageHandler()
{
    ServedPage set(url(QStringLiteral("/set")));
    QVERIFY(set.loaded);
    // The frame set's handler is the window's: set on one, read on the other, and run by a message.
    QCOMPARE(set.evaluate(QStringLiteral("var frameSet = document.getElementById('set'); var got = [];"
                                         "var before = String(frameSet.onmessage);"
                                         "frameSet.onmessage = function (e) { got.push(e.data); };"
                                         "[before, window.onmessage === frameSet.onmessage].join(' ')")),
        QStringLiteral("null true"));
    // Through the component, as a page's script runs: the message is handed over after the script.
    set.part->executeScript(QStringLiteral("window.postMessage('hello', '*')"));
    QTRY_COMPARE_WITH_TIMEOUT(set.evaluate(QStringLiteral("got.join(',')")), QStringLiteral("hello"), s_loadTimeout);
    QCOMPARE(
        set.evaluate(QStringLiteral("frameSet.onmessage = null; String(window.onmessage)")), QStringLiteral("null"));
}

void HtmlFrameObjectElementsTest::methodsAnswerOnlyTheirKind_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // A method object taken from one kind and called on another is refused there.
    QTest::newRow("iframe's getSVGDocument on a body")
        << "try { HTMLIFrameElement.prototype.getSVGDocument.call(document.body); 'ran' } catch (e) { e.message }"
        << "Attempt at calling a function that expects a HTMLIFrameElement on a HTMLBodyElement";
    QTest::newRow("iframe's getSVGDocument on an object")
        << "try { HTMLIFrameElement.prototype.getSVGDocument.call(document.getElementById('drawing')); 'ran' }"
           " catch (e) { e.name }"
        << "TypeError";
    QTest::newRow("object's getSVGDocument on an iframe")
        << "try { HTMLObjectElement.prototype.getSVGDocument.call(document.getElementById('drawingframe')); 'ran' }"
           " catch (e) { e.name }"
        << "TypeError";
    QTest::newRow("frames have no getSVGDocument") << "typeof document.createElement('frame').getSVGDocument"
                                                   << "undefined";
    QTest::newRow("an object's form is null inside a form")
        << "var f = document.createElement('form'); var o = document.createElement('object');"
           "f.appendChild(o); String(o.form)"
        << "null";
}

void HtmlFrameObjectElementsTest::methodsAnswerOnlyTheirKind()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(m_page->evaluate(code), expected);
}

QTEST_MAIN(HtmlFrameObjectElementsTest)

#include "tst_html_frame_object_elements.moc"
