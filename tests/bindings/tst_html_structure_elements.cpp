// The script face of the document structure, head, text, list and legacy element kinds: style sheets of
// link and style elements, title and script text, the script's reserved properties, the body's handler
// properties as the window's handlers (also across origins), the body's focus that blurs, marquee start and
// stop, and the layer's properties that no code serves.

#include "bound_page.h"

#include "bindings/dom_node.h"
#include "rendering/render_layer.h"
#include "rendering/render_marquee.h"
#include "rendering/render_object.h"
#include "rendering/render_widget.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QtTest>

namespace {

// These helpers go in front of the code of each kindProperties row. attempt turns either outcome
// into text: the returned value as a string, "DOM " and the code for an exception that carries a
// code, otherwise its name and message. A throwing step can thus stand in a joined result beside
// plain values.
const char* const s_helpers = "var $ = function (id) { return document.getElementById(id); };"
                              "function attempt(f) { try { return String(f()); } catch (e) {"
                              "  return e.code !== undefined ? 'DOM ' + e.code : e.name + ': ' + e.message; } }";

// Keeps the messages of the engine's logging category while it lives.
class LogCapture {
public:
    LogCapture()
    {
        // The list is static because a message handler is a plain function with no object to write
        // to. It is emptied here so that an earlier capture leaves nothing behind; a second
        // capture made while one lives would empty the first one's list too.
        s_messages.clear();
        // The handler holds for the whole process, so the one it displaces is kept for the
        // destructor to put back. In between, messages of other categories are dropped, not passed
        // on.
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() { qInstallMessageHandler(m_previous); }
    QStringList messages() const { return s_messages; }

private:
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        // The category may be null, hence the check before the comparison. A critical message "x"
        // is kept as "critical x", and one of another type as "other x". Both values go into a
        // single arg call, so a percent sequence inside the message is not replaced in turn.
        if (context.category && qstrcmp(context.category, "fenwa.orvel") == 0)
            s_messages.append(QStringLiteral("%1 %2").arg(type == QtCriticalMsg ? "critical" : "other", message));
    }
    static QStringList s_messages;
    QtMessageHandler m_previous;
};
QStringList LogCapture::s_messages;

// Gives null as soon as one link of the chain is missing: no element, no renderer, no layer of its
// own or no marquee. marqueeStopAndStart relies on this when it checks that a hidden marquee is
// gone.
orvel::Marquee* marqueeOf(DOM::ElementImpl* element)
{
    orvel::RenderObject* renderer = element ? element->renderer() : nullptr;
    orvel::RenderLayer* layer = renderer ? renderer->ownLayer() : nullptr;
    return layer ? layer->marquee() : nullptr;
}

// The page shown in an active window and laid out, so that a click reaches its form controls.
bool showAndActivate(BoundPage& page)
{
    // The size is set before the layout calls, so that the boxes centreOnScreen reads later are
    // those of a 600 by 400 widget.
    page.part->widget()->resize(600, 400);
    page.part->widget()->show();
    page.part->view()->layout();
    page.document()->updateLayout();
    QWidget* window = page.part->view()->window();
    QApplication::setActiveWindow(window);
    // Activation is granted by the window system some time after the request. Returning false lets
    // the caller fail here, not later at a focus check whose message would mislead.
    if (!QTest::qWaitForWindowActive(window))
        return false;
    // Painting and the queued events are dealt with before the caller sends its click, so that
    // nothing left over from showing the window arrives in the middle of the test.
    page.part->view()->repaint();
    QCoreApplication::processEvents();
    return true;
}

// The centre of the element's box in the coordinates of the view's contents widget.
QPoint centreOnScreen(BoundPage& page, DOM::ElementImpl* element)
{
    // The renderer is used without a check, so the caller must first make sure that the element is
    // displayed, as bodyFocusBlursTheFocusedInput does.
    orvel::RenderObject* renderer = element->renderer();
    int x = 0;
    int y = 0;
    renderer->locateInDocument(x, y);
    OrvelView* view = page.part->view();
    // Document coordinates less the scroll offset. A box of 100 by 20 at (10, 40), in contents
    // scrolled down by 30, has its centre at (60, 20).
    return QPoint(x + renderer->boxWidth() / 2 - view->contentsX(), y + renderer->boxHeight() / 2 - view->contentsY());
}

} // namespace

class HtmlStructureElementsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls the function with the _data suffix first and then runs the test of the same
    // name once for each row; a test without such a partner runs once.
    void kindProperties_data();
    void kindProperties();
    void linkSheetOnceLoaded();
    void bodyHandlersAreTheWindowsHandlers_data();
    void bodyHandlersAreTheWindowsHandlers();
    void bodyOnloadRunsWhenThePageHasLoaded();
    void bodyHandlersOfAnotherPage_data();
    void bodyHandlersOfAnotherPage();
    void bodyFocusBlursTheFocusedInput();
    void marqueeStopAndStart();
    void layerClipIsLoggedAsUnhandled();
};

void HtmlStructureElementsTest::kindProperties_data()
{
    // The names and types must match the QFETCH lines of kindProperties. The result column is
    // text, so the rows join several values into one string.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");

    // Three ways to have no sheet: a rel that names no style sheet, no rel at all, and an element
    // never put into the document. Writing 1 to the property is ignored without an exception.
    QTest::newRow("a link without a sheet")
        << "<link id=icon rel=icon href=favicon.ico><link id=bare>"
        << "var i = $('icon'); i.sheet = 1; [String(i.sheet), String($('bare').sheet),"
           " String(document.createElement('link').sheet)].join(' ')"
        << "null null null";
    // Comparing the sheet read before the write of 5 with the one read after it shows two things
    // at once: the write had no effect, and both reads give the same wrapper object.
    QTest::newRow("a style element's sheet") << "<style id=s>p { color: red }</style>"
                                             << "var s = $('s'), sheet = s.sheet; s.sheet = 5;"
                                                "[String(sheet), sheet === s.sheet, sheet.cssRules.length].join(' ')"
                                             << "[object CSSStyleSheet] true 1";
    // The old text had one rule and the new one has three, so a sheet left over from parsing would
    // give 1.
    QTest::newRow("a style sheet follows the element's text")
        << "<style id=s>p { color: red }</style>"
        << "var s = $('s'); s.textContent = 'a { } b { } i { }'; s.sheet.cssRules.length"
        << "3";
    // The one child counted at the end shows that the new text took the old one's place and was
    // not added after it. The document's title follows the element.
    QTest::newRow("title text read and written") << "<title id=t>Old</title>"
                                                 << "var t = $('t'), before = t.text; t.text = 'New';"
                                                    "[before, t.text, document.title, t.childNodes.length].join('|')"
                                                 << "Old|New|New|1";
    // The brackets make an empty text visible in the result. The number 7 is turned into a string
    // on its way into the text node, so typeof gives string.
    QTest::newRow("title text of a title without text")
        << ""
        << "var t = document.createElement('title'), before = '[' + t.text + ']'; t.text = 7;"
           "[before, t.text, typeof t.text, t.firstChild.data].join(' ')"
        << "[] 7 string 7";
    // Null is written as an empty text, not as the word "null", and the title still has one child
    // afterwards.
    QTest::newRow("title text written null")
        << "<title id=t>Old</title>"
        << "var t = $('t'); t.text = null; '[' + t.text + ']' + t.childNodes.length"
        << "[]1";
    // Also without children to begin with, writing null leaves one child behind, for title and
    // script alike.
    QTest::newRow("null written to the text of elements without children")
        << ""
        << "var t = document.createElement('title'), c = document.createElement('script'); t.text = null;"
           "c.text = null; ['[' + t.text + ']', t.childNodes.length, '[' + c.text + ']', c.childNodes.length].join(' ')"
        << "[] 1 [] 1";
    // The conversion to a string runs before the children are touched. Its exception reaches the
    // script as it was thrown, and the old text is still there.
    QTest::newRow("title text written an object whose conversion throws")
        << "<title id=t>Old</title>"
        << "var t = $('t'); [attempt(function () { t.text = { toString: function () { throw new Error('no'); } }; }),"
           " t.text].join(' ')"
        << "Error: no Old";
    // The type names no script language, so the text "a" is not run when the page is parsed. The
    // comment between the two text nodes adds nothing to the joined text.
    QTest::newRow("script text joins the text children")
        << "<script id=c type=text/x-none>a</script>"
        << "var c = $('c'); c.appendChild(document.createComment('skipped'));"
           "c.appendChild(document.createTextNode('b')); c.text"
        << "ab";
    // A text, an element and another text give way to one child of node type 3, a text node.
    QTest::newRow("script text written replaces the children")
        << "<script id=c type=text/x-none>a</script>"
        << "var c = $('c'); c.appendChild(document.createElement('i')); c.appendChild(document.createTextNode('b'));"
           "c.text = 'x'; [c.text, c.childNodes.length, c.firstChild.nodeType].join(' ')"
        << "x 1 3";
    // Joining an array writes undefined and an empty string alike, so "[,]" alone could not tell
    // them apart; the "[]" read after the writes can, as undefined would show as a word. The
    // writes reach no attribute either: for and event keep their values, and the count stays at
    // id, type, for and event.
    QTest::newRow("script htmlFor and event are reserved")
        << "<script id=c type=text/x-none for=w event=onload></script>"
        << "var c = $('c'), before = [c.htmlFor, c.event]; c.htmlFor = 'x'; c.event = 'y';"
           "['[' + before + ']', '[' + c.htmlFor + ']', '[' + c.event + ']', c.getAttribute('for'),"
           " c.getAttribute('event'), c.attributes.length].join(' ')"
        << "[,] [] [] w onload 4";
    // A missing start and one that is no number both read 0. The font's size is the attribute's
    // text, sign included, while the basefont's is a number, 0 without the attribute.
    QTest::newRow("list start and the font sizes")
        << "<ol id=plain></ol><ol id=words start=first></ol><font id=f size=+1>f</font><basefont id=b size=3>"
        << "var f = $('f'), b = $('b');"
           "[$('plain').start, $('words').start, typeof f.size, f.size, typeof b.size, b.size,"
           " document.createElement('basefont').size].join(' ')"
        << "0 0 string +1 number 3 0";
    // layers counts descendants at any depth: z is a child and the other layer sits inside a div,
    // which makes 2. The outer layer does not count itself.
    QTest::newRow("layer document, clip and layers")
        << "<layer id=y><layer id=z></layer><div><layer></layer></div></layer>"
        << "var y = $('y'); y.document = 1;"
           "[typeof y.document, typeof y.clip, y.layers.length, y.layers[0].id, String(y.visibility)].join(' ')"
        << "undefined undefined 2 z null";
    // One marquee is hidden by its style and the other was never inserted. The methods must cope
    // with both and return undefined without raising.
    QTest::newRow("marquee methods on a marquee that is not displayed")
        << "<marquee id=m style='display: none'>m</marquee>"
        << "var m = $('m'), d = document.createElement('marquee');"
           "[String(m.stop()), String(m.start()), String(d.stop()), String(d.start())].join(' ')"
        << "undefined undefined undefined undefined";
    QTest::newRow("the body's focus without a focused node")
        << "<p>text</p>"
        << "String(document.body.focus()) + ' ' + document.body.focus.length"
        << "undefined 0";
    // The methods are borrowed through call. The message names the kind expected and the kind
    // given, and "ran" would appear if the call had gone through.
    QTest::newRow("a kind's method on an element of another kind is refused")
        << "<div id=d></div><marquee id=m>m</marquee>"
        << "var focus = document.body.focus, stop = $('m').stop;"
           "var refused = function (f) { try { f(); return 'ran'; } catch (e) { return e.message; } };"
           "[refused(function () { focus.call($('d')); }), refused(function () { stop.call($('d')); })].join(' | ')"
        << "Attempt at calling a function that expects a HTMLBodyElement on a HTMLDivElement | Attempt at calling a "
           "function that expects a HTMLMarqueeElement on a HTMLDivElement";
}

void HtmlStructureElementsTest::kindProperties()
{
    QFETCH(QString, markup);
    QFETCH(QString, code);
    QFETCH(QString, result);
    // A new page for each row keeps the globals of one row, such as t or c, out of the next. The
    // helpers come first in the same evaluation, since the row's code uses them.
    BoundPage page(markup);
    QCOMPARE(page.evaluate(QLatin1String(s_helpers) + code), result);
}

void HtmlStructureElementsTest::linkSheetOnceLoaded()
{
    // The link's sheet is the one its load made, with one wrapper; a link to no sheet stays null.
    BoundPage page(QStringLiteral("<link id=l rel=stylesheet href='data:text/css,p%7Bcolor:red%7Di%7B%7D'>"
                                  "<link id=none rel=stylesheet>"));
    // The sheet arrives only when the load is done, even from a data URL, so the read is repeated
    // until it gives a sheet or the time runs out.
    QTRY_COMPARE(page.evaluate(QStringLiteral("String(document.getElementById('l').sheet)")),
        QStringLiteral("[object CSSStyleSheet]"));
    // Decoded, the URL holds p{color:red}i{}, which makes two rules.
    QCOMPARE(page.evaluate(QStringLiteral("var l = document.getElementById('l');"
                                          "[l.sheet === l.sheet, l.sheet.cssRules.length,"
                                          " String(document.getElementById('none').sheet)].join(' ')")),
        QStringLiteral("true 2 null"));
}

void HtmlStructureElementsTest::bodyHandlersAreTheWindowsHandlers_data()
{
    QTest::addColumn<QString>("name");
    // The names also stand in the script list of the test below, which checks that the others stay
    // unset. A handler added here must be added there, or a mix-up with it goes unnoticed.
    QTest::newRow("load") << "onload";
    QTest::newRow("blur") << "onblur";
    QTest::newRow("focus") << "onfocus";
    QTest::newRow("error") << "onerror";
    QTest::newRow("message") << "onmessage";
    QTest::newRow("hashchange") << "onhashchange";
}

void HtmlStructureElementsTest::bodyHandlersAreTheWindowsHandlers()
{
    QFETCH(QString, name);
    BoundPage page(QStringLiteral("<body><p>text</p></body>"));
    page.evaluate(QStringLiteral("var names = ['onload', 'onblur', 'onfocus', 'onerror', 'onmessage', 'onhashchange'];"
                                 "var name = '%1', body = document.body;"
                                 "function othersUnset() { return names.every(function (n) {"
                                 "  return n === name || (window[n] === null && body[n] === null); }); }")
                      .arg(name));
    // Unset first; a write through the body is the window's handler of that event, and of no other.
    QCOMPARE(page.evaluate(QStringLiteral("String(body[name])")), QStringLiteral("null"));
    // The last value shows that writing the property does not create an attribute of that name on
    // the body.
    QCOMPARE(page.evaluate(QStringLiteral("var f = function () {}; body[name] = f;"
                                          "[window[name] === f, body[name] === f, othersUnset(),"
                                          " body.hasAttribute(name)].join(' ')")),
        QStringLiteral("true true true false"));
    // And back: the window's write is what the body reads; null removes the handler.
    QCOMPARE(page.evaluate(QStringLiteral("var g = function () {}; window[name] = g; var r = [body[name] === g];"
                                          "body[name] = null; r.push(String(window[name]), String(body[name]));"
                                          "r.join(' ')")),
        QStringLiteral("true null null"));
}

void HtmlStructureElementsTest::bodyOnloadRunsWhenThePageHasLoaded()
{
    // Set by the page while it is parsed, the body's onload runs as the window's load handler.
    BoundPage page(QStringLiteral(
        "<body><p id=out>waiting</p><script>document.body.onload = function (e) {"
        " document.getElementById('out').firstChild.data = 'loaded ' + (window.onload === document.body.onload)"
        " + ' ' + e.type; };</script></body>"));
    // The paragraph says "waiting" until the load event has come, so it is polled. "true" tells
    // that window and body give the same function, and "load" is the event's type.
    QTRY_COMPARE(page.evaluate(QStringLiteral("document.getElementById('out').firstChild.data")),
        QStringLiteral("loaded true load"));
}

void HtmlStructureElementsTest::bodyHandlersOfAnotherPage_data()
{
    // The read column is the type the home page sees, and kept tells whether the other page still
    // has its own handler after home has written one.
    QTest::addColumn<QString>("otherUrl");
    QTest::addColumn<QString>("read");
    QTest::addColumn<QString>("kept");
    QTest::newRow("same origin") << "http://a.example.org/other.html"
                                 << "function"
                                 << "false";
    // Reading gives undefined, and a write must not install a foreign handler on the other window.
    QTest::newRow("other origin") << "http://b.example.org/"
                                  << "undefined"
                                  << "true";
}

void HtmlStructureElementsTest::bodyHandlersOfAnotherPage()
{
    QFETCH(QString, otherUrl);
    QFETCH(QString, read);
    QFETCH(QString, kept);
    BoundPage home(QStringLiteral("<body>home</body>"));
    // home is made without a URL, so the first row holds only while BoundPage's default has the
    // same origin as that row's address.
    BoundPage other(QStringLiteral("<body>other</body>"), nullptr, QUrl(otherUrl));
    other.evaluate(QStringLiteral("var own = function () {}; document.body.onload = own;"));
    {
        Sarv::EntryScope scope;
        // The wrapper is made with home's exec, so the script of home holds the body of another
        // page, as it would through a frame or an opened window.
        home.setGlobal("otherBody", Sarv::getDOMNode(home.exec(), other.document()->body()));
    }
    QCOMPARE(home.evaluate(QStringLiteral("typeof otherBody.onload")), read);
    home.evaluate(QStringLiteral("otherBody.onload = function () {};"));
    // The outcome is read from the other page, where own is a global. For the same origin home's
    // function has replaced it, hence false.
    QCOMPARE(other.evaluate(QStringLiteral("window.onload === own")), kept);
}

void HtmlStructureElementsTest::bodyFocusBlursTheFocusedInput()
{
    BoundPage page(QStringLiteral("<body><p>text</p><input id=i value=ab></body>"));
    QVERIFY(showAndActivate(page));
    DOM::ElementImpl* input = page.element("i");
    // isWidgetObject must hold before the cast to RenderWidget below.
    QVERIFY(input && input->renderer() && input->renderer()->isWidgetObject());
    QWidget* field = static_cast<orvel::RenderWidget*>(input->renderer())->widget();
    QVERIFY(field);
    // seen and i stay globals of the page, and the later evaluations use them.
    page.evaluate(QStringLiteral("var seen = []; var i = document.getElementById('i');"
                                 "i.onblur = function () { seen.push('blur'); };"));

    // A person clicks into the field: it has the document's focus and the keyboard.
    QTest::mouseClick(
        page.part->view()->QScrollArea::widget(), Qt::LeftButton, Qt::NoModifier, centreOnScreen(page, input));
    QCOMPARE(page.document()->focusNode(), static_cast<DOM::NodeImpl*>(input));
    // The keyboard focus may sit on the field or on a widget inside it, and it may arrive a little
    // after the click.
    QTRY_VERIFY(field->hasFocus() || field->isAncestorOf(QApplication::focusWidget()));

    QCOMPARE(page.evaluate(QStringLiteral("String(document.body.focus())")), QStringLiteral("undefined"));
    QCOMPARE(page.document()->focusNode(), static_cast<DOM::NodeImpl*>(nullptr));
    // A single "blur" also shows that the handler ran once and not twice.
    QCOMPARE(page.evaluate(QStringLiteral("seen.join()")), QStringLiteral("blur"));
    QVERIFY(!field->hasFocus());
    // What is typed now no longer reaches the field.
    QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : page.part->view();
    // The key goes to whichever widget has the focus now, or to the view if none has. If that were
    // still the field, its value would no longer be "ab".
    QTest::keyClick(target, Qt::Key_X);
    QCOMPARE(page.evaluate(QStringLiteral("i.value")), QStringLiteral("ab"));
}

void HtmlStructureElementsTest::marqueeStopAndStart()
{
    BoundPage page(QStringLiteral("<body><marquee id=m style='width: 100px'>moving</marquee></body>"));
    page.part->widget()->resize(600, 400);
    page.part->view()->layout();
    page.document()->updateLayout();
    // The pointer is good only while the element is displayed, so it is not used again once the
    // style below hides it.
    orvel::Marquee* marquee = marqueeOf(page.element("m"));
    QVERIFY(marquee);
    QVERIFY(marquee->isRunning());

    page.evaluate(QStringLiteral("var m = document.getElementById('m'); m.stop();"));
    QVERIFY(!marquee->isRunning());
    // Being suspended is checked apart from not running, since start must clear the one to bring
    // back the other.
    QVERIFY(marquee->isSuspended());
    // Stopping twice changes nothing; start lets it run again.
    page.evaluate(QStringLiteral("m.stop();"));
    QVERIFY(!marquee->isRunning());
    page.evaluate(QStringLiteral("m.start();"));
    QVERIFY(marquee->isRunning());
    QVERIFY(!marquee->isSuspended());

    // Once it is no longer displayed, both do nothing and raise nothing.
    QCOMPARE(page.evaluate(QStringLiteral("m.style.display = 'none'; document.body.offsetWidth;"
                                          "[String(m.stop()), String(m.start())].join(' ')")),
        QStringLiteral("undefined undefined"));
    // Reading offsetWidth in the script above brought the layout up to date, so the renderer was
    // already gone when stop and start were called. The marquee is looked up afresh because the
    // old pointer may be dead.
    QVERIFY(!marqueeOf(page.element("m")));
}

void HtmlStructureElementsTest::layerClipIsLoggedAsUnhandled()
{
    // The clip is listed for layers but served by no code: it reads undefined and says so. The layer's
    // document reads undefined on purpose, without a message.
    BoundPage page(QStringLiteral("<layer id=y></layer>"));
    // Made after the page, so that messages from loading it do not count.
    LogCapture log;
    QCOMPARE(page.evaluate(QStringLiteral("var y = document.getElementById('y'); typeof y.document")),
        QStringLiteral("undefined"));
    QCOMPARE(log.messages(), QStringList());
    QCOMPARE(page.evaluate(QStringLiteral("typeof y.clip")), QStringLiteral("undefined"));
    // The whole list is compared: one read gives one message, and its type, wording and number
    // must all match.
    QCOMPARE(
        log.messages(), QStringList {QStringLiteral("critical HTMLElement::getValueProperty unhandled token 348")});
}

// This writes the main function, which runs the private slots in the order of their declaration.
// The moc file is included below because a class with Q_OBJECT in a .cpp file needs its generated
// code compiled with it.
QTEST_MAIN(HtmlStructureElementsTest)

#include "tst_html_structure_elements.moc"
