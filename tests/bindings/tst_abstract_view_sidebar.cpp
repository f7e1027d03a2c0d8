// The abstract view of a document no window stands for, the view behind a script value, and the window's
// sidebar object asking the browser host for a side-bar panel.

#include "bindings/abstract_view.h"
#include "bindings/dom_node.h"
#include "bound_page.h"
#include "core/abstract_view_impl.h"
#include "core/dom_implementation_impl.h"
#include "part/orvel_browser_extension.h"

#include <QSignalSpy>
#include <QTest>

using namespace Sarv;

// Each test builds its own BoundPage and exposes C++ objects to script through hook functions,
// because no window property leads to them. Results come back as strings, which is why the scripts
// join several checks into one value.
class AbstractViewSidebarTest : public QObject {
    Q_OBJECT

private slots:
    void addPanel_data();
    void addPanel();
    void addPanelAfterThePartIsGone();
    void toAbstractViewOfValues();
    void abstractViewWrapper();
    void abstractViewComputesStyles_data();
    void abstractViewComputesStyles();
};

// Each row gives the call, its result as a string, and the number of panel requests the host
// should see. One argument is the URL with an empty title; two are title then URL; a third is
// accepted and ignored; none or four give false and no request.
void AbstractViewSidebarTest::addPanel_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("requests");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("title");
    QTest::newRow("no argument") << "sb.addPanel()"
                                 << "false" << 0 << ""
                                 << "";
    QTest::newRow("URL only") << "sb.addPanel('http://panel.example.org/side')"
                              << "true" << 1 << "http://panel.example.org/side"
                              << "";
    QTest::newRow("title and URL") << "sb.addPanel('News', 'http://panel.example.org/news')"
                                   << "true" << 1 << "http://panel.example.org/news"
                                   << "News";
    QTest::newRow("third argument ignored") << "sb.addPanel('News', 'http://panel.example.org/news', 'x')"
                                            << "true" << 1 << "http://panel.example.org/news"
                                            << "News";
    QTest::newRow("four arguments") << "sb.addPanel('News', 'http://panel.example.org/news', 'x', 'y')"
                                    << "false" << 0 << ""
                                    << "";
    // The compared URL is in fully encoded form, so the space in "a b" must appear as "%20".
    QTest::newRow("URL parsed tolerantly") << "sb.addPanel('http://panel.example.org/a b')"
                                           << "true" << 1 << "http://panel.example.org/a%20b"
                                           << "";
    // The script catches the error itself, so the message becomes the completion value instead of
    // a "<throw: ...>" string.
    QTest::newRow("another object as this")
        << "try { sb.addPanel.call({}, 'http://x.example/') } catch (e) { e.message }"
        << "Attempt at calling a function that expects a sidebar on a Object" << 0 << ""
        << "";
}

void AbstractViewSidebarTest::addPanel()
{
    QFETCH(QString, call);
    QFETCH(QString, result);
    QFETCH(int, requests);
    QFETCH(QString, url);
    QFETCH(QString, title);
    BoundPage page(QStringLiteral("<p>page</p>"));
    OrvelPart* part = page.part;
    page.define("makeSidebar",
        [part](ExecState* exec, const List&) { return JSValue(new MozillaSidebarExtension(exec, part)); });
    // Attached before the script runs, so that every request made by the call is counted.
    QSignalSpy spy(part->browserExtension(), &Vessa::BrowserExtension::addWebSideBar);
    QCOMPARE(page.evaluate(QStringLiteral("var sb = makeSidebar(); ") + call), result);
    QCOMPARE(spy.count(), requests);
    // With no request there is no first signal to read, and spy.at(0) would be out of range; the
    // url and title columns are then not checked.
    if (requests) {
        QCOMPARE(spy.at(0).at(0).toUrl().toString(QUrl::FullyEncoded), url);
        QCOMPARE(spy.at(0).at(1).toString(), title);
    }
}

// The sidebar object belongs to a second part while the script runs in the page's part, so the
// script and its object outlive the part that was to receive the request.
void AbstractViewSidebarTest::addPanelAfterThePartIsGone()
{
    BoundPage page(QStringLiteral("<p>page</p>"));
    auto* other = new OrvelPart(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    QPointer<OrvelPart> target = other;
    // The pointer is read when makeSidebar() is called, which happens while the second part still
    // exists.
    page.define("makeSidebar",
        [&target](ExecState* exec, const List&) { return JSValue(new MozillaSidebarExtension(exec, target)); });
    QSignalSpy own(page.part->browserExtension(), &Vessa::BrowserExtension::addWebSideBar);
    QSignalSpy others(other->browserExtension(), &Vessa::BrowserExtension::addWebSideBar);
    QCOMPARE(page.evaluate(QStringLiteral("var sb = makeSidebar(); sb.addPanel('http://panel.example.org/')")),
        QStringLiteral("true"));
    // One request on the other part, and none on the page's own at the end, shows that the
    // sidebar's part is the one used, not the part running the script.
    QCOMPARE(others.count(), 1);
    delete other;
    // The identity test tells undefined apart from the false that a wrong argument count gives.
    // The global sb was set by the previous evaluate call and is still there.
    QCOMPARE(page.evaluate(QStringLiteral("sb.addPanel('News', 'http://panel.example.org/') === undefined")),
        QStringLiteral("true"));
    QCOMPARE(own.count(), 0);
}

void AbstractViewSidebarTest::toAbstractViewOfValues()
{
    BoundPage page(QStringLiteral("<p>page</p>"));
    DOM::DocumentImpl* viewless = page.document()->implementation()->createHTMLDocument(QStringLiteral("t"));
    // The hooks below capture a raw pointer, so this reference keeps the document alive until the
    // matching deref at the end.
    viewless->ref();
    DOM::AbstractViewImpl* shown = page.document()->defaultView();
    // A null view here would equal the null result for non-view values, and the hook would then
    // report those as the page's view.
    QVERIFY(shown);
    page.define("viewOf", [shown, viewless](ExecState*, const List& args) {
        const DOM::AbstractViewImpl* view = toAbstractView(args[0]);
        // The extra "&& view" keeps a null result from matching when the viewless document has no
        // view, so that case ends as "none".
        return jsString(view == shown                     ? "the page's view"
                : view == viewless->defaultView() && view ? "the viewless document's view"
                : view                                    ? "another view"
                                                          : "none");
    });
    page.define("viewlessView",
        [viewless](ExecState* exec, const List&) { return wrapAbstractView(exec, viewless->defaultView()); });
    // The window converts to its document's view and a wrapped view to itself; a plain object, a
    // document, null and a number all convert to no view.
    QCOMPARE(page.evaluate(QStringLiteral("[viewOf(window), viewOf(viewlessView()), viewOf({}), viewOf(document),"
                                          " viewOf(null), viewOf(1)].join()")),
        QStringLiteral("the page's view,the viewless document's view,none,none,none,none"));
    viewless->deref();
}

// Checks that wrapping the same view twice gives the same script object, that document leads to
// the node wrapper script gets elsewhere, and that exactly one prototype stands between the view
// and Object.prototype.
void AbstractViewSidebarTest::abstractViewWrapper()
{
    BoundPage page(QStringLiteral("<p>page</p>"));
    DOM::DocumentImpl* viewless = page.document()->implementation()->createHTMLDocument(QStringLiteral("t"));
    viewless->ref();
    QVERIFY(viewless->defaultView());
    page.define("viewlessView",
        [viewless](ExecState* exec, const List&) { return wrapAbstractView(exec, viewless->defaultView()); });
    page.define("viewlessDocument", [viewless](ExecState* exec, const List&) { return getDOMNode(exec, viewless); });
    QCOMPARE(
        page.evaluate(QStringLiteral("var v = viewlessView(); [v === viewlessView(), v.document === viewlessDocument(),"
                                     " Object.prototype.toString.call(v),"
                                     " Object.getPrototypeOf(Object.getPrototypeOf(v)) === Object.prototype].join()")),
        QStringLiteral("true,true,[object AbstractView],true"));
    // Assigning to document must have no effect: the property still gives the same document
    // afterwards.
    QCOMPARE(
        page.evaluate(QStringLiteral("v.document = null; v.document === viewlessDocument()")), QStringLiteral("true"));
    {
        // This wraps from C++ directly, outside evaluate() and the hooks' setup, which open their
        // own scope. A null view must become script null.
        EntryScope scope;
        QVERIFY(wrapAbstractView(page.exec(), nullptr).isNull());
    }
    // Drops the script's global reference to the wrapper before the test gives up its own
    // reference on the document.
    page.evaluate(QStringLiteral("v = null"));
    viewless->deref();
}

// The view's prototype gives getComputedStyle, as the window's does: an element's style or its
// pseudo-element's, undefined for anything but an element, and the type error on another object.
void AbstractViewSidebarTest::abstractViewComputesStyles_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("an element") << "v.getComputedStyle(p, null).getPropertyValue('color')"
                                << "rgb(0, 0, 255)";
    // The element is blue and its ::before is red, so ignoring the second argument would give
    // rgb(0, 0, 255) and fail.
    QTest::newRow("its pseudo-element") << "v.getComputedStyle(p, '::before').getPropertyValue('color')"
                                        << "rgb(255, 0, 0)";
    QTest::newRow("a text node") << "typeof v.getComputedStyle(p.firstChild)"
                                 << "undefined";
    QTest::newRow("another object as this") << "try { v.getComputedStyle.call({}, p); 'ran' } catch (e) { e.message }"
                                            << "Attempt at calling a function that expects a AbstractView on a Object";
    // The method must be the prototype's own property, report a length of 2, and resist deletion:
    // delete yields false and the function is still found.
    QTest::newRow("on the prototype, two parameters")
        << "[Object.getPrototypeOf(v).hasOwnProperty('getComputedStyle'), v.getComputedStyle.length,"
           " delete Object.getPrototypeOf(v).getComputedStyle, typeof v.getComputedStyle].join()"
        << "true,2,false,function";
}

// The view comes from the viewless document while p belongs to the shown page, so the styles are
// computed for an element of another document. Each row's code is appended to the declarations,
// and its last expression is the value compared.
void AbstractViewSidebarTest::abstractViewComputesStyles()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    BoundPage page(
        QStringLiteral("<style>#p::before { content: 'b'; color: red }</style><p id=p style='color: blue'>page</p>"));
    DOM::DocumentImpl* viewless = page.document()->implementation()->createHTMLDocument(QStringLiteral("t"));
    viewless->ref();
    page.define("viewlessView",
        [viewless](ExecState* exec, const List&) { return wrapAbstractView(exec, viewless->defaultView()); });
    QCOMPARE(
        page.evaluate(QStringLiteral("var v = viewlessView(), p = document.getElementById('p');") + code), expected);
    page.evaluate(QStringLiteral("v = null"));
    viewless->deref();
}

// The generated main creates the application object that the widget-based parts need. The moc
// output is included below because the Q_OBJECT class is defined in a source file, not a header.
QTEST_MAIN(AbstractViewSidebarTest)

#include "tst_abstract_view_sidebar.moc"
