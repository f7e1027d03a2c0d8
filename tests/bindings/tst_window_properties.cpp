// The values of the window's table: environment objects made once or on every read, the frame relations,
// the constructor objects, the view's geometry, the status texts under the page's status policy, and the
// event-handler properties over the document's window-level listeners.

#include "bindings/dom_node.h"
#include "bindings/js_event_listener.h"
#include "bound_page.h"
#include "core/event_name_ref.h"
#include "core/ref_ptr.h"
#include "dom-api/dom_node.h"
#include "forms/html_option_element_impl.h"
#include "platform/vessa/open_url_arguments.h"
#include "platform/zconfig/zconfig.h"
#include "settings/orvel_settings.h"
#include "view/orvel_view.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

using namespace Sarv;

// Loads small pages into a BoundPage, runs script in them through evaluate() and compares the text
// that comes back with an expected string, often several values joined by spaces. Qt Test runs a
// slot once for each row that the slot of the same name ending in _data adds. Where the script's
// answer is not proof enough, the slots also look at the C++ side: the document's window-level
// listeners, the part's status bar texts, the view's geometry or the element behind a wrapper.
// Every test builds its own page, so deleting a view or loading a second document in one does not
// reach the others.
class WindowPropertiesTest : public QObject {
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void currentEvent();
    void handlerProperties_data();
    void handlerProperties();
    void handlerRemovedByANonFunction_data();
    void handlerRemovedByANonFunction();
    void handlersOfAnotherOrigin();
    void handlersWithoutAnHTMLDocument();
    void frameElementOfAChildFrame();
    void settledValuesFollowTheDocumentAndTheCaller();
    void statusTexts();
    void statusUnderARefusingPolicy();
    void geometryOfTheView();
    void valuesThatNeedAView_data();
    void valuesThatNeedAView();
    void optionConstructor_data();
    void optionConstructor();
    void imageConstructor_data();
    void imageConstructor();
    void constructorsKeepTheirDocument();
    void optionInADocumentThatIsNotHTML();
};

void WindowPropertiesTest::values_data()
{
    // The column names and types must match the QFETCH lines in values(), which look the columns
    // up by name at run time.
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    QTest::newRow("navigator kept") << "navigator === navigator && navigator === clientInformation"
                                    << "true";
    QTest::newRow("navigator an own property")
        << "var d = Object.getOwnPropertyDescriptor(window, 'navigator'); [d.writable, d.configurable].join(' ')"
        << "false false";
    // String() around the prototype is needed because join() writes null as an empty string, which
    // would hide the difference between a null prototype and an empty text.
    QTest::newRow("scrollbars new and empty")
        << "[scrollbars === scrollbars, String(Object.getPrototypeOf(scrollbars)), "
           "Object.keys(scrollbars).length].join(' ')"
        << "false null 0";
    QTest::newRow("sidebar new on every read") << "[sidebar === sidebar, typeof sidebar.addPanel].join(' ')"
                                               << "false function";
    QTest::newRow("environment objects kept")
        << "[screen === screen, console === console, history === history, external === external, "
           "location === location].join(' ')"
        << "true true true true true";
    // The typeof test accepts both "object" and "function", so it checks that each name has a
    // value without fixing whether the constructor is callable. Document and XMLDocument have to
    // be one and the same object.
    QTest::newRow("constructors kept per interpreter")
        << "[Node, Event, Range, NodeFilter, NodeList, DOMException, RangeException, CSSRule, MutationEvent, "
           "MessageEvent, KeyboardEvent, EventException, HashChangeEvent, Element, Document, DocumentFragment, "
           "StyleSheet, CSSStyleDeclaration].every(function (c) { return typeof c === 'object' || typeof c === "
           "'function'; }) && Node === Node && StyleSheet === StyleSheet && Document === XMLDocument"
        << "true";
    QTest::newRow("Option and Image new on every read")
        << "[Option === Option, Image === Image, typeof new Option(), typeof new Image()].join(' ')"
        << "false false object object";
    // The assignment and the delete are tried first; outside strict mode both fail silently, so
    // the script goes on and still reads 4. The in operator also searches the prototype chain, so
    // false for Image means that no length is inherited either.
    QTest::newRow("Option length fixed at 4, Image without one")
        << "Option.length = 7; delete Option.length; var d = Object.getOwnPropertyDescriptor(Option, 'length');"
           "[Option.length, d.writable, d.enumerable, d.configurable, 'length' in Image, 'prototype' in Option]"
           ".join(' ')"
        << "4 false false false false false";
    QTest::newRow("instanceof through kept constructors")
        << "[document.createElement('p').style instanceof CSSStyleDeclaration, document instanceof Node].join(' ')"
        << "true true";
    QTest::newRow("opener of a window no script opened") << "String(opener)"
                                                         << "null";
    // length counts child frames, hence 0 for a page that has none; frameElementOfAChildFrame()
    // covers the case with one.
    QTest::newRow("top-level frame relations")
        << "[parent === window, top === window, self === window, window.window === window, frames === window, "
           "length].join(' ')"
        << "true true true true true 0";
    // The expected value is undefined, not the null that opener gives in a similar situation.
    QTest::newRow("frameElement of a top-level window") << "String(frameElement)"
                                                        << "undefined";
    // These names exist on the window but read as undefined, so a page testing with in and a page
    // testing with typeof get different answers. Both halves of each pair matter.
    QTest::newRow("names without a value")
        << "[typeof crypto, 'crypto' in window, typeof brovan, 'brovan' in window, typeof personalbar, "
           "'personalbar' in window].join(' ')"
        << "undefined true undefined true undefined true";
    QTest::newRow("fixed values") << "[closed, offscreenBuffering].join(' ')"
                                  << "false true";
    QTest::newRow("no event outside a listener") << "typeof event"
                                                 << "undefined";
    // The && yields its last operand when the comparison holds, so success shows the node name and
    // a failed identity would show "false".
    QTest::newRow("document") << "document === window.document && document.nodeName"
                              << "#document";
}

void WindowPropertiesTest::values()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    BoundPage page(QStringLiteral("<p id=p>page</p>"));
    QCOMPARE(page.evaluate(code), result);
}

// Checks both ends of window.event's lifetime. The listener stores the event's type only if
// window.event is the very object passed to it, otherwise false. dispatchEvent() returns after the
// listener has run, so the typeof that follows sees the value already cleared.
void WindowPropertiesTest::currentEvent()
{
    BoundPage page(QStringLiteral("<p id=p>page</p>"));
    QCOMPARE(page.evaluate(QStringLiteral(
                 "var seen; var p = document.getElementById('p');"
                 "p.addEventListener('custom', function (e) { seen = window.event === e && event.type; }, false);"
                 "var e = document.createEvent('Events'); e.initEvent('custom', true, true); p.dispatchEvent(e);"
                 "seen + ' ' + typeof window.event")),
        QStringLiteral("custom undefined"));
}

void WindowPropertiesTest::handlerProperties_data()
{
    QTest::addColumn<QString>("name");
    // The ids travel through the table as int, and handlerProperties() narrows them to the quint16
    // that windowEventListener() is given.
    QTest::addColumn<int>("eventId");
    QTest::newRow("onabort") << "onabort" << int(DOM::ABORT_EVENT);
    QTest::newRow("onblur") << "onblur" << int(DOM::BLUR_EVENT);
    QTest::newRow("onchange") << "onchange" << int(DOM::CHANGE_EVENT);
    // The click of attribute handlers, not the one the view dispatches.
    QTest::newRow("onclick") << "onclick" << int(DOM::ATTR_CLICK_EVENT);
    QTest::newRow("ondblclick") << "ondblclick" << int(DOM::DBLCLICK_EVENT);
    QTest::newRow("ondragdrop") << "ondragdrop" << int(DOM::DRAGDROP_EVENT);
    QTest::newRow("onerror") << "onerror" << int(DOM::ERROR_EVENT);
    QTest::newRow("onfocus") << "onfocus" << int(DOM::FOCUS_EVENT);
    QTest::newRow("onkeydown") << "onkeydown" << int(DOM::KEYDOWN_EVENT);
    QTest::newRow("onkeypress") << "onkeypress" << int(DOM::KEYPRESS_EVENT);
    QTest::newRow("onkeyup") << "onkeyup" << int(DOM::KEYUP_EVENT);
    QTest::newRow("onload") << "onload" << int(DOM::LOAD_EVENT);
    QTest::newRow("onmessage") << "onmessage" << int(DOM::MESSAGE_EVENT);
    QTest::newRow("onmousedown") << "onmousedown" << int(DOM::MOUSEDOWN_EVENT);
    QTest::newRow("onmousemove") << "onmousemove" << int(DOM::MOUSEMOVE_EVENT);
    QTest::newRow("onmouseout") << "onmouseout" << int(DOM::MOUSEOUT_EVENT);
    QTest::newRow("onmouseover") << "onmouseover" << int(DOM::MOUSEOVER_EVENT);
    QTest::newRow("onmouseup") << "onmouseup" << int(DOM::MOUSEUP_EVENT);
    QTest::newRow("onmove") << "onmove" << int(DOM::MOVE_EVENT);
    QTest::newRow("onreset") << "onreset" << int(DOM::RESET_EVENT);
    QTest::newRow("onresize") << "onresize" << int(DOM::RESIZE_EVENT);
    QTest::newRow("onscroll") << "onscroll" << int(DOM::SCROLL_EVENT);
    QTest::newRow("onselect") << "onselect" << int(DOM::SELECT_EVENT);
    QTest::newRow("onsubmit") << "onsubmit" << int(DOM::SUBMIT_EVENT);
    QTest::newRow("onunload") << "onunload" << int(DOM::UNLOAD_EVENT);
    QTest::newRow("onhashchange") << "onhashchange" << int(DOM::HASHCHANGE_EVENT);
}

void WindowPropertiesTest::handlerProperties()
{
    QFETCH(QString, name);
    QFETCH(int, eventId);
    BoundPage page(QStringLiteral("<p>page</p>"));
    // An unset handler reads as null, not undefined; String() makes the two distinguishable in the
    // result.
    QCOMPARE(page.evaluate(QStringLiteral("String(window.%1)").arg(name)), QStringLiteral("null"));
    // arg() replaces every %1 at once, so one call fills in both the assignment and the read. The
    // read must give back the same function object, not a wrapper around it.
    QCOMPARE(page.evaluate(QStringLiteral("var f = function () {}; window.%1 = f; window.%1 === f").arg(name)),
        QStringLiteral("true"));
    // The document's window-level listener of that event, as an attribute's listener.
    auto* listener = dynamic_cast<JSEventListener*>(page.document()->windowEventListener(quint16(eventId)));
    // The cast gives null both for a missing listener and for one of another class, so this check
    // covers the two cases and has to come before the pointer is used.
    QVERIFY(listener);
    QVERIFY(listener->isHTMLEventListener());
    // Setting onclick must leave the CLICK_EVENT slot empty; a listener found there would mean
    // that the handler was filed under the wrong one of the two click ids.
    if (eventId == DOM::ATTR_CLICK_EVENT)
        QVERIFY(!page.document()->windowEventListener(DOM::CLICK_EVENT));
}

void WindowPropertiesTest::handlerRemovedByANonFunction_data()
{
    // The value is pasted into the script as source text, which is why the string row carries its
    // own quotes.
    QTest::addColumn<QString>("value");
    QTest::newRow("a string") << "'alert(1)'";
    QTest::newRow("null") << "null";
    QTest::newRow("a number") << "1";
}

void WindowPropertiesTest::handlerRemovedByANonFunction()
{
    QFETCH(QString, value);
    BoundPage page(QStringLiteral("<p>page</p>"));
    // A handler is installed first and seen on both sides, because the null read after the
    // assignment would prove nothing if none had been there.
    QCOMPARE(page.evaluate(QStringLiteral("var ran = 0; onload = function () { ++ran; }; typeof onload")),
        QStringLiteral("function"));
    QVERIFY(page.document()->windowEventListener(DOM::LOAD_EVENT));
    QCOMPARE(page.evaluate(QStringLiteral("onload = %1; String(onload)").arg(value)), QStringLiteral("null"));
    // Reading null in script is not enough: the listener itself must have left the document, not
    // just be hidden from the property.
    QVERIFY(!page.document()->windowEventListener(DOM::LOAD_EVENT));
}

void WindowPropertiesTest::handlersOfAnotherOrigin()
{
    // The element bindings forward handlers to the window of an element's document through these calls,
    // so they check the calling script themselves.
    BoundPage page(QStringLiteral("<p>page</p>"));
    // The two callers differ from each other in host. An origin is made of scheme, host and port,
    // so the path /two still leaves the second one in the page's origin.
    BoundPage other(QStringLiteral("<p>other</p>"), nullptr, QUrl(QStringLiteral("http://b.example.org/")));
    BoundPage sameOrigin(QStringLiteral("<p>same</p>"), nullptr, QUrl(QStringLiteral("http://a.example.org/two")));
    // The trailing 'set' gives evaluate() a fixed result in place of the function's own text.
    QCOMPARE(page.evaluate(QStringLiteral("var f = function () {}; onload = f; 'set'")), QStringLiteral("set"));
    // The calls below go straight into the bindings from C++ instead of through evaluate(), so the
    // test opens the entry scope itself and keeps it until it returns.
    EntryScope scope;
    Window* window = Window::retrieveWindow(page.part);
    QVERIFY(window);
    // A refused read gives undefined, which differs from the null of a handler that is merely
    // unset. The same read from the same origin then gives the function, so the answer depends on
    // the caller alone.
    QVERIFY(window->getListener(other.exec(), DOM::LOAD_EVENT).isUndefined());
    QVERIFY(window->getListener(sameOrigin.exec(), DOM::LOAD_EVENT).isObject());

    // Taken only to compare identity: the foreign script's null must leave this very listener in
    // place. The same null sent from the same origin then removes it, which shows that the earlier
    // call failed because of who made it.
    DOM::EventListener* before = page.document()->windowEventListener(DOM::LOAD_EVENT);
    window->setListener(other.exec(), DOM::LOAD_EVENT, jsNull());
    QCOMPARE(page.document()->windowEventListener(DOM::LOAD_EVENT), before);
    window->setListener(sameOrigin.exec(), DOM::LOAD_EVENT, jsNull());
    QVERIFY(!page.document()->windowEventListener(DOM::LOAD_EVENT));
}

void WindowPropertiesTest::handlersWithoutAnHTMLDocument()
{
    // The part is made by hand so that its MIME type can be set before BoundPage loads the markup
    // into it; the type decides which kind of document is built.
    auto* part = new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    Vessa::OpenUrlArguments arguments;
    arguments.setMimeType(QStringLiteral("text/xml"));
    part->setArguments(arguments);
    BoundPage page(QStringLiteral("<doc xmlns='urn:x-test'/>"), part);
    QVERIFY(!page.document()->isHTMLDocument());
    // Without an HTML document the assignment is dropped without an exception, and the property
    // reads as undefined instead of null.
    QCOMPARE(page.evaluate(QStringLiteral("onload = function () {}; typeof onload")), QStringLiteral("undefined"));
    QVERIFY(!page.document()->windowEventListener(DOM::LOAD_EVENT));
}

void WindowPropertiesTest::frameElementOfAChildFrame()
{
    BoundPage page(QStringLiteral("<iframe id=f name=child></iframe>"));
    // The child frame may not be there as soon as the page is built, so the test lets the event
    // loop run until it is.
    QTRY_COMPARE(page.part->frames().size(), 1);
    // The iframe's name doubles as a property of the parent window, so child and frames[0] must be
    // the same window. Reading frameElement twice has to give one wrapper, the one
    // getElementById() also returns.
    QCOMPARE(page.evaluate(QStringLiteral("[length, frames[0] === child, child.frameElement === "
                                          "document.getElementById('f'), child.parent === window, child.top === "
                                          "window, child.frameElement === child.frameElement].join(' ')")),
        QStringLiteral("1 true true true true true"));
}

void WindowPropertiesTest::settledValuesFollowTheDocumentAndTheCaller()
{
    // The document, the window and the constructors read from the window's own script are one object each
    // for as long as the document lives; a new document brings a new one, and another frame's script is
    // given its own wrapper and constructors, not the ones the frame's own script settled on.
    BoundPage page(QStringLiteral("<p id=a>one</p><iframe name=child></iframe>"));
    QTRY_COMPARE(page.part->frames().size(), 1);
    auto* child = qobject_cast<OrvelPart*>(page.part->frames().first());
    QVERIFY(child && child->jScript());
    // The child's own document must exist and be fully parsed before script runs in it, or the
    // values could settle on a document that is about to change.
    QTRY_VERIFY(child->xmlDocImpl() && !child->xmlDocImpl()->parsing());
    // This runs in the child's interpreter and comes before the parent's reads on purpose: the
    // child's values have to be settled first for the next check to show that the parent is not
    // handed them. The null for id a confirms that document here is the child's.
    QCOMPARE(child
                 ->executeScript(QString(), 0, DOM::Node(),
                     QStringLiteral("[document === document, window === self, Node === Node, document instanceof Node,"
                                    " document.getElementById('a') === null].join(' ')"))
                 .toString(),
        QStringLiteral("true true true true true"));
    // child.Node === Node holds because the caller gets its own constructors even when it reads
    // them through another window, and the instanceof test on the child's document relies on that.
    QCOMPARE(
        page.evaluate(QStringLiteral("[document === document, window === window, Node === Node,"
                                     " document.getElementById('a').textContent, child.document === child.document,"
                                     " child.document instanceof Node, child.Node === Node,"
                                     " child.document === document].join(' ')")),
        QStringLiteral("true true true one true true true false"));
    // Names that scripts assign keep what the script gave them.
    QCOMPARE(page.evaluate(QStringLiteral("Node = 5; [Node, typeof document].join(' ')")), QStringLiteral("5 object"));

    // begin(), write() and end() replace the document within the same part, so the window
    // relations stay while the settled values have to be made anew.
    page.part->begin(QUrl(QStringLiteral("http://a.example.org/second")));
    page.part->write(QStringLiteral("<p id=a>two</p>"));
    page.part->end();
    QTRY_VERIFY(page.document() && !page.document()->parsing());
    // typeof Node is "object" again, not "number": the 5 assigned above belonged to the first
    // document and must not carry over.
    QCOMPARE(page.evaluate(QStringLiteral("[document.getElementById('a').textContent, typeof Node,"
                                          " document === document].join(' ')")),
        QStringLiteral("two object true"));
}

void WindowPropertiesTest::statusTexts()
{
    BoundPage page(QStringLiteral("<p>page</p>"));
    // status and the default text are kept apart, while defaultstatus is a second spelling of
    // defaultStatus that shares its value for reading and, as checked further down, for writing.
    QCOMPARE(page.evaluate(QStringLiteral("status = 'Loading'; defaultStatus = 'Ready'; "
                                          "[status, defaultStatus, defaultstatus].join(' ')")),
        QStringLiteral("Loading Ready Ready"));
    QCOMPARE(page.part->jsStatusBarText(), QStringLiteral("Loading"));
    QCOMPARE(page.part->jsDefaultStatusBarText(), QStringLiteral("Ready"));
    QCOMPARE(page.evaluate(QStringLiteral("defaultstatus = 'Idle'; defaultStatus")), QStringLiteral("Idle"));
}

void WindowPropertiesTest::statusUnderARefusingPolicy()
{
    BoundPage page(QStringLiteral("<p>page</p>"));
    // Written while the policy still allows it, so that a refused write later has an old value to
    // leave behind.
    QCOMPARE(page.evaluate(QStringLiteral("status = 'Before'; status")), QStringLiteral("Before"));
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("policy"));
    {
        // The inner block closes the file, and so flushes it, before ZConfig reads it.
        QFile out(file);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write("[Java/JavaScript Settings]\nWindowStatusPolicy=1\n");
    }
    ZConfig config(file, ZConfig::SimpleConfig);
    // settings() hands out a const object; the cast lets the test reload the part's own settings
    // in place from the small file.
    const_cast<OrvelSettings*>(page.part->settings())->init(&config, false);
    // Confirms that the value 1 was read as ChangeIgnore for the page's host; otherwise the next
    // check could fail, or pass, for an unrelated reason.
    QCOMPARE(page.part->settings()->windowStatusPolicy(QStringLiteral("a.example.org")), OrvelSettings::ChangeIgnore);
    // Refused writes raise no exception. status keeps "Before" and defaultStatus, never set on
    // this page, stays empty, so the result is "Before", the joining space and nothing after it.
    QCOMPARE(page.evaluate(QStringLiteral("status = 'After'; defaultStatus = 'After'; status + ' ' + "
                                          "defaultStatus")),
        QStringLiteral("Before "));
    QCOMPARE(page.part->jsStatusBarText(), QStringLiteral("Before"));
}

void WindowPropertiesTest::geometryOfTheView()
{
    // The content is larger than the 400 by 300 view in both directions, so there is room to
    // scroll both ways.
    BoundPage page(QStringLiteral("<div style='width: 3000px; height: 3000px'>tall and wide</div>"));
    OrvelView* view = page.part->view();
    QVERIFY(view);
    view->resize(400, 300);
    // The layout runs after the resize and before the scroll, so that the content has its extent
    // for the new size when the position is set.
    view->layout();
    view->setContentsPos(30, 50);
    const QScrollBar* vertical = view->verticalScrollBar();
    const QScrollBar* horizontal = view->horizontalScrollBar();
    // innerWidth includes a visible scroll bar, which visibleWidth() leaves out: a visible width
    // of 384 beside a bar 16 wide would make 400. With the bar hidden the two are equal.
    const int innerWidth = view->visibleWidth() + (vertical->isVisible() ? vertical->sizeHint().width() : 0);
    const int innerHeight = view->visibleHeight() + (horizontal->isVisible() ? horizontal->sizeHint().height() : 0);
    QCOMPARE(page.evaluate(QStringLiteral("[innerWidth, innerHeight, outerWidth, outerHeight].join(' ')")),
        QStringLiteral("%1 %2 400 300").arg(innerWidth).arg(innerHeight));
    // The expected numbers come from the view, not from the 30 and 50 asked for, so the check
    // holds for whatever position the view settled on. The pageOffset and scroll names must agree,
    // hence the repeated markers.
    QCOMPARE(page.evaluate(QStringLiteral("[pageXOffset, pageYOffset, scrollX, scrollY].join(' ')")),
        QStringLiteral("%1 %2 %1 %2").arg(view->contentsX()).arg(view->contentsY()));
    const QPoint origin = view->mapToGlobal(QPoint(0, 0));
    QCOMPARE(page.evaluate(QStringLiteral("screenX + ' ' + screenY")),
        QStringLiteral("%1 %2").arg(origin.x()).arg(origin.y()));
}

void WindowPropertiesTest::valuesThatNeedAView_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"innerWidth", "innerHeight", "outerWidth", "outerHeight", "pageXOffset", "pageYOffset",
             "scrollX", "scrollY", "screenX", "screenY"})
        QTest::newRow(name) << name;
}

void WindowPropertiesTest::valuesThatNeedAView()
{
    QFETCH(QString, name);
    BoundPage page(QStringLiteral("<p>page</p>"));
    // Only the view goes; the part and its document stay, so script can still run. The properties
    // must then read as undefined, not 0, while remaining present on the window.
    delete page.part->view();
    QVERIFY(!page.part->view());
    QCOMPARE(page.evaluate(QStringLiteral("typeof ") + name + QLatin1String(" + ' ' + ('") + name
                 + QLatin1String("' in window)")),
        QStringLiteral("undefined true"));
}

// Describes the option o as text|value attribute|selected attribute|selection flag|children.
static QString describeOption(BoundPage& page, const QString& code)
{
    // The selection flag is read from the element itself because it is separate from the selected
    // attribute. A node of another class gives "not an option", so every description also checks
    // that the constructor made a real option element.
    page.define("selectionFlag", [](ExecState*, const List& args) -> JSValue {
        auto* option = dynamic_cast<DOM::HTMLOptionElementImpl*>(toNode(args[0]));
        return option ? jsBoolean(option->selectedFlag()) : jsString("not an option");
    });
    // The code passed in must declare o. join() writes null as an empty field, so a missing value
    // attribute looks the same as an empty one. The tag name follows the child count as a last
    // field.
    return page.evaluate(code
        + QStringLiteral(";[o.firstChild.data, o.getAttribute('value'), o.hasAttribute('selected'), "
                         "selectionFlag(o), o.childNodes.length, o.tagName].join('|')"));
}

void WindowPropertiesTest::optionConstructor_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    // Even without arguments the option gets one text child, an empty one; firstChild.data would
    // throw if it were missing.
    QTest::newRow("no arguments") << "var o = new Option()"
                                  << "||false|false|1|OPTION";
    QTest::newRow("text and value") << "var o = new Option('a', 'b')"
                                    << "a|b|false|false|1|OPTION";
    // The third argument sets only the attribute and the fourth only the flag, so this row and the
    // next are mirror images. The 1 used there also shows that the flag is converted to a boolean.
    QTest::newRow("default selected, not selected") << "var o = new Option('a', 'b', true, false)"
                                                    << "a|b|true|false|1|OPTION";
    QTest::newRow("selected, not by default") << "var o = new Option('a', 'b', false, 1)"
                                              << "a|b|false|true|1|OPTION";
    // What counts is whether an argument was passed, not whether it is undefined, so the text
    // becomes the word "undefined" where the first row has none.
    QTest::newRow("an explicit undefined counts") << "var o = new Option(undefined)"
                                                  << "undefined||false|false|1|OPTION";
    // Text and value go through string conversion, giving "12" and "null"; the last two go through
    // boolean conversion, where '' is false and 'x' is true.
    QTest::newRow("values converted") << "var o = new Option(12, null, '', 'x')"
                                      << "12|null|false|true|1|OPTION";
}

void WindowPropertiesTest::optionConstructor()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    BoundPage page(QStringLiteral("<p id=p>page</p>"));
    QCOMPARE(describeOption(page, code), result);
}

void WindowPropertiesTest::imageConstructor_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("result");
    // A size that was not passed leaves its attribute unset, shown as "null", instead of setting
    // it to 0.
    QTest::newRow("no arguments") << "new Image()"
                                  << "IMG null null";
    QTest::newRow("width only") << "new Image(10)"
                                << "IMG 10 null";
    QTest::newRow("truncated and negative") << "new Image(1.9, -3)"
                                            << "IMG 1 -3";
    QTest::newRow("not a number gives 0") << "new Image('x', NaN)"
                                          << "IMG 0 0";
    // Sizes are converted to signed 32-bit integers modulo 2^32: 4294967297 is 2^32 + 1 and
    // becomes 1, and 2147483648 is 2^31 and becomes -2147483648.
    QTest::newRow("large values wrap") << "new Image(4294967297, 2147483648)"
                                       << "IMG 1 -2147483648";
    QTest::newRow("a throwing conversion makes no image")
        << "var all = document.getElementsByTagName('*'), n = all.length; try { new Image({valueOf: function () { "
           "throw 'no'; }}); } catch (e) { e + ' ' + (all.length - n); }"
        << "no 0";
}

void WindowPropertiesTest::imageConstructor()
{
    QFETCH(QString, code);
    QFETCH(QString, result);
    BoundPage page(QStringLiteral("<p id=p>page</p>"));
    // Rows that start with "new" are bare expressions and are wrapped here to print the tag and
    // both sizes. Any other row is a whole script that builds its own result, so a new row must
    // keep to one of the two forms.
    const QString described = code.startsWith(QLatin1String("new"))
        ? QStringLiteral("var i = %1; [i.tagName, String(i.getAttribute('width')), String(i.getAttribute('height'))]"
                         ".join(' ')")
              .arg(code)
        : code;
    QCOMPARE(page.evaluate(described), result);
}

void WindowPropertiesTest::constructorsKeepTheirDocument()
{
    // A constructor read before the window moved on still makes elements of the document it was read from.
    BoundPage page(QStringLiteral("<p id=p>first</p>"));
    page.evaluate(QStringLiteral("var OldOption = Option, OldImage = Image;"));
    Sarv::JSValue oldOption;
    {
        // Reading the global directly from C++ needs an entry scope; the block ends it before the
        // part loads the next document.
        Sarv::EntryScope scope;
        oldOption = page.interpreter()->globalObject()->get(page.exec(), Identifier("OldOption"));
    }
    // Holding a reference keeps the first document alive, so its address cannot be reused by the
    // new one. The pointer comparison in the wait below depends on that.
    const VirelBase::RefPtr<DOM::DocumentImpl> first(page.document());
    page.part->begin(QUrl(QStringLiteral("http://a.example.org/second")));
    page.part->write(QStringLiteral("<p>second</p>"));
    page.part->end();
    QTRY_VERIFY(page.document() && page.document() != first.get() && !page.document()->parsing());
    // The constructor is put back by hand, so the new page's script finds it whatever became of
    // the first document's globals.
    page.setGlobal("OldOption", oldOption);
    // The kept constructor's option belongs to the first document, hence false, while the one read
    // afresh belongs to the current document, hence true.
    QCOMPARE(page.evaluate(QStringLiteral("var o = new OldOption('x'); var n = new Option('y');"
                                          "[o.ownerDocument === document, n.ownerDocument === document].join(' ')")),
        QStringLiteral("false true"));
}

void WindowPropertiesTest::optionInADocumentThatIsNotHTML()
{
    // Outside HTML documents a made option must still be a real option, or no select would take it.
    auto* part = new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    // As in handlersWithoutAnHTMLDocument(), the type is set before the load. The XHTML namespace
    // in the markup makes the elements HTML ones although the document is not.
    Vessa::OpenUrlArguments arguments;
    arguments.setMimeType(QStringLiteral("text/xml"));
    part->setArguments(arguments);
    BoundPage page(
        QStringLiteral("<html xmlns='http://www.w3.org/1999/xhtml'><body><select id='s'/></body></html>"), part);
    QVERIFY(!page.document()->isHTMLDocument());
    // The tag name is in lower case here, where an HTML document gives OPTION. The true in the
    // fourth field can come only from a real option element.
    QCOMPARE(describeOption(page, QStringLiteral("var o = new Option('a', 'b', true, true)")),
        QStringLiteral("a|b|true|true|1|option"));
    // o is still there from the script above, since its var made it a global of the page.
    QCOMPARE(page.evaluate(QStringLiteral("o.namespaceURI")), QStringLiteral("http://www.w3.org/1999/xhtml"));
    // Growing a select's options there makes real options too, which the select counts.
    QCOMPARE(page.evaluate(QStringLiteral("var s = document.getElementsByTagName('select')[0]; s.options.length = 2;"
                                          "s.options[3] = o; [s.options.length, s.options[3] === o, "
                                          "s.options[0].namespaceURI].join(' ')")),
        QStringLiteral("4 true http://www.w3.org/1999/xhtml"));
}

// Supplies main(), which creates the application object before running the slots. The moc output
// is included below because the class with Q_OBJECT is declared in a source file, not in a header.
QTEST_MAIN(WindowPropertiesTest)

#include "tst_window_properties.moc"
