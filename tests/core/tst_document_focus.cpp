/*
 * Drives a document through focus changes, replacement of its content by a load, image load
 * events, readiness for layout and the check of frame URLs. The tests call the document directly
 * and compare what came out: listeners, the image elements and the recording view append strings
 * to lists, so the order of side effects is checked along with the effects themselves. Tests that
 * load content deliver the answer themselves, through setStyleSheet or error. Anything that waits
 * for a timer needs the Qt event loop to run, either in a sync load or in the waiting macros of Qt
 * Test.
 */
#include "document_test_support.h"

#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "html/html_document_impl.h"

#include <QTimer>
#include <QWidget>
#include <QtTest>

using namespace DOM;

namespace {

// A focusable element (explicit tab index 0) named after its label.
ElementImpl* focusable(RenderedDocument& page, const QString& name, NodeImpl* parent = nullptr, bool widget = false)
{
    // Without a parent the element goes directly under the body, as a sibling of the others made
    // that way.
    NodeImpl* under = parent ? parent : page.body;
    // The widget variant gives the element a TestWidgetBox as its render object. The cast is
    // unchecked, so both helpers have to go on building ElementImpl objects.
    auto* element
        = static_cast<ElementImpl*>(widget ? page.boxElement<TestWidgetBox>(name, under) : page.element(name, under));
    element->setTabIndex(0);
    return element;
}

// An image element that logs the load events the document asks it to fire.
class ImageElement : public XMLElementImpl {
public:
    // The log is borrowed. The tests declare it after the page, so it is destroyed before the
    // elements are; that works because the destructor does not write to it, and no load event may
    // fire by then.
    ImageElement(DocumentImpl* document, const QString& label, QStringList* log)
        : XMLElementImpl(document, xhtmlNamespace, ID_IMG, emptyPrefix)
        , m_label(label)
        , m_log(log)
    {
    }
    // Takes the element out of the document's queue when it dies, so that a load event still
    // waiting there cannot be dispatched to a destroyed element. imageLoadEventQueue relies on
    // this when it removes images that are queued.
    ~ImageElement() override
    {
        // An element may outlive its link to the document; then there is no queue to leave.
        if (document())
            document()->forgetImageLoadEvents(this);
    }
    void dispatchLoadEvent() override
    {
        *m_log << m_label;
        // The label is logged before the hook runs, so whatever the hook logs comes after it:
        // "first", then "handler done".
        if (onLoad)
            onLoad();
    }
    std::function<void()> onLoad;

private:
    QString m_label;
    QStringList* m_log;
};

// A page with three focusable siblings whose focus events all go into one list, each entry
// starting with the element's name. Because they are siblings, an event that bubbles up from one
// does not pass the listeners of another, and it is logged once.
struct FocusPage : RenderedDocument {
    // widgetA: a's render object hosts a widget.
    explicit FocusPage(bool widgetA = false)
    {
        a = focusable(*this, QStringLiteral("a"), nullptr, widgetA);
        b = focusable(*this, QStringLiteral("b"));
        c = focusable(*this, QStringLiteral("c"));
        for (ElementImpl* element : {a, b, c}) {
            for (quint16 id : {FOCUS_EVENT, BLUR_EVENT, DOMFOCUSIN_EVENT, DOMFOCUSOUT_EVENT}) {
                element->addEventListener(id, new RecordingListener(&events, element->nodeName().string()), false);
            }
        }
    }
    // Adds a listener that logs nothing and only runs the action. It is registered after the
    // recording listener of the constructor, so the blur is already in the list when the action
    // starts.
    void onBlurOf(ElementImpl* element, std::function<void(Event&)> action)
    {
        element->addEventListener(BLUR_EVENT, new RecordingListener(nullptr, QString(), std::move(action)), false);
    }
    QStringList events;
    ElementImpl* a;
    ElementImpl* b;
    ElementImpl* c;
};

} // namespace

// Qt Test calls each private slot as a test. A slot ending in _data fills the table for the slot
// of the same name without that ending, which then runs once per row.
class TestDocumentFocus : public QObject {
    Q_OBJECT
private slots:
    void focusEventSequence();
    void blurListenerRedirectsFocus();
    void focusListenerRedirectsFocus();
    void hostedWidgets();
    void removingFocus();
    void ignoredFocusRequests();
    void listenerReleasingTheDocument();
    void resetFocusQuietly();
    void hoverActiveAndTarget();
    void elementFocusAndBlur();
    void asyncLoad();
    void syncLoad();
    void syncLoadError();
    void loadRefusedForOtherOrigins();
    void loadedContentByType_data();
    void loadedContentByType();
    void contentLoadedDefaultAction();
    void imageLoadEventQueue();
    void imageLoadEventsQueuedWhileServing();
    void readyForLayout();
    void frameURLs_data();
    void frameURLs();
};

void TestDocumentFocus::focusEventSequence()
{
    FocusPage page;
    // Nothing had the focus before, so there is no node to blur and the list starts with the focus
    // event.
    page.document->setFocusNode(page.a);
    QCOMPARE(page.events, QStringList({"a:focus:2", "a:DOMFocusIn:2"}));
    QVERIFY(page.a->focused());
    QCOMPARE(page.document->focusNode(), page.a);
    // a hosts no widget, so the request goes to the view itself.
    QCOMPARE(page.view.focusRequests, QStringList({"view:7"}));

    page.events.clear();
    page.document->setFocusNode(page.b);
    // The old node gets both of its events before the new node gets the first of its own. The
    // redirection tests below depend on this order.
    QCOMPARE(page.events, QStringList({"a:blur:2", "a:DOMFocusOut:2", "b:focus:2", "b:DOMFocusIn:2"}));
    QVERIFY(!page.a->focused() && page.b->focused());

    // The node that has the focus already: nothing at all.
    page.events.clear();
    page.document->setFocusNode(page.b);
    QVERIFY(page.events.isEmpty());
}

void TestDocumentFocus::blurListenerRedirectsFocus()
{
    FocusPage page;
    page.document->setFocusNode(page.a);
    // The nested call runs to its end inside a's blur event, while the outer call still waits to
    // send DOMFocusOut to a.
    page.onBlurOf(page.a, [&page](Event&) { page.document->setFocusNode(page.c); });
    page.events.clear();
    page.document->setFocusNode(page.b);
    // Traced: the outer call sends blur to a; the nested call gives c its two events without
    // blurring a a second time; back in the outer call a gets DOMFocusOut. Then the outer call has
    // to notice that c took over and leave b alone, or b's focus event would end the list.
    QCOMPARE(page.events, QStringList({"a:blur:2", "c:focus:2", "c:DOMFocusIn:2", "a:DOMFocusOut:2"}));
    QCOMPARE(page.document->focusNode(), page.c);
    QVERIFY(page.c->focused() && !page.b->focused() && !page.a->focused());
}

void TestDocumentFocus::focusListenerRedirectsFocus()
{
    FocusPage page;
    // b is already the document's focus node when its focus event runs. The nested call therefore
    // takes the focus from it in the normal way, with blur and DOMFocusOut, before c gets its
    // events.
    page.b->addEventListener(FOCUS_EVENT,
        new RecordingListener(nullptr, QString(), [&page](Event&) { page.document->setFocusNode(page.c); }), false);
    page.document->setFocusNode(page.b);
    // b never gets DOMFocusIn nor the focused state: c took over inside its focus event.
    QCOMPARE(page.events, QStringList({"b:focus:2", "b:blur:2", "b:DOMFocusOut:2", "c:focus:2", "c:DOMFocusIn:2"}));
    QCOMPARE(page.document->focusNode(), page.c);
    QVERIFY(!page.b->focused() && page.c->focused());
}

void TestDocumentFocus::hostedWidgets()
{
    FocusPage page(true);
    QWidget viewWidget;
    QWidget control;
    control.setObjectName(QStringLiteral("control"));
    page.view.viewWidget = &viewWidget;
    auto* box = static_cast<TestWidgetBox*>(page.a->renderer());
    // The static_cast above checks nothing; this is what confirms that a really has a render
    // object that can host a widget.
    QVERIFY(box && box->isWidgetObject());
    box->hosted = &control;
    // The view widget is not shown: no widget takes the focus.
    page.document->setFocusNode(page.a);
    QVERIFY(page.view.focusRequests.isEmpty());
    // a holds the document's focus although no widget took it, and asking again for the node that
    // has the focus does nothing, so a has to lose it first. The requests are cleared afterwards
    // so that only those made with the view shown are compared.
    page.document->setFocusNode(nullptr);
    page.view.focusRequests.clear();
    viewWidget.show();
    page.document->setFocusNode(page.a);
    QCOMPARE(page.view.focusRequests, QStringList({"control:7"}));

    // Focus leaving an active engine widget deactivates it.
    box->activeWidget = true;
    page.document->setFocusNode(page.b);
    QCOMPARE(box->deactivations, 1);
    // b hosts no widget, so the view takes the focus back. Only the last entry is compared because
    // the list still begins with the request for the control.
    QCOMPARE(page.view.focusRequests.last(), QStringLiteral("view:7"));
}

void TestDocumentFocus::removingFocus()
{
    FocusPage page;
    page.document->setFocusNode(page.a);
    page.events.clear();
    page.view.focusRequests.clear();
    // Null is a focus change without a new node: a gets its two events for losing the focus, no
    // other element gets any, and the view is asked to take the widget focus.
    page.document->setFocusNode(nullptr);
    QCOMPARE(page.events, QStringList({"a:blur:2", "a:DOMFocusOut:2"}));
    QVERIFY(!page.document->focusNode());
    QCOMPARE(page.view.focusRequests, QStringList({"view:7"}));
}

void TestDocumentFocus::ignoredFocusRequests()
{
    FocusPage page;
    RenderedDocument other;
    // The element is focusable and rendered in its own page, so belonging to another document is
    // the only reason to refuse it.
    ElementImpl* foreign = focusable(other, QStringLiteral("x"));
    page.document->setFocusNode(foreign);
    // Has no tab index set, which is what sets it apart from a, b and c.
    NodeImpl* plain = page.element(QStringLiteral("plain"), page.body);
    page.document->setFocusNode(plain);
    QVERIFY(!page.document->focusNode());

    // Without a render tree nothing takes focus.
    page.document->detach();
    // a is focusable and belongs to this document, so here the missing render tree alone stops the
    // focus.
    page.document->setFocusNode(page.a);
    QVERIFY(!page.document->focusNode());
    QVERIFY(page.events.isEmpty());
}

void TestDocumentFocus::listenerReleasingTheDocument()
{
    QStringList log;
    // Built by hand and not through RenderedDocument, because the listener has to drop the last
    // outside reference itself; a holder would drop it a second time at the end of the test.
    auto* document = new DocumentImpl;
    document->ref();
    int code = 0;
    auto* only = new XMLElementImpl(document, xhtmlNamespace, ID_DIV, emptyPrefix);
    document->appendChild(only, code);
    only->setTabIndex(0);
    document->attach();
    document->setFocusNode(only);
    // The blur listener takes the focused node out and drops the last outside reference: the
    // released focus node then holds the document's last node reference. The document stays
    // alive to the end of the focus change (sanitizers catch any use after it went).
    only->addEventListener(BLUR_EVENT,
        new RecordingListener(nullptr, QString(),
            [document, only](Event&) {
                int code = 0;
                // The removal has to come first: it leaves the focus node held by the document
                // alone, and the render tree is taken down before the reference goes. The pointers
                // are captured by value, so the lambda does not depend on the locals around it.
                document->removeChild(only, code);
                document->detach();
                document->deref();
            }),
        false);
    // Nothing is checked after this call on purpose: both the document and the element can be gone
    // when it returns.
    document->setFocusNode(nullptr);
}

void TestDocumentFocus::resetFocusQuietly()
{
    FocusPage page;
    page.document->setFocusNode(page.a);
    // Set so that the active node is not null beforehand; otherwise the check below that it was
    // cleared would prove nothing.
    page.document->setActivatedNode(page.a);
    page.events.clear();
    page.document->resetFocusQuietly();
    QVERIFY(page.events.isEmpty());
    QVERIFY(!page.document->focusNode() && !page.document->activeNode());
    // The element's own focused state has to be dropped along with the document's pointer,
    // although no blur event tells anyone about it.
    QVERIFY(!page.a->focused());
}

void TestDocumentFocus::hoverActiveAndTarget()
{
    FocusPage page;
    // Building the page leaves nodes marked as changed. This clears the marks, so that those seen
    // later come from the calls under test.
    DocumentImpl::updateDocumentsRendering();
    page.document->setHoveredNode(page.a);
    page.document->setActivatedNode(page.b);
    QCOMPARE(page.document->hoverNode(), page.a);
    QCOMPARE(page.document->activeNode(), page.b);
    // Setting the hovered or the active node only stores it; the document does not mark the node
    // for a style update by itself.
    QVERIFY(!page.a->changed() && !page.document->inChangedList());

    page.document->setTargetNode(page.a);
    QVERIFY(page.a->changed());
    DocumentImpl::updateDocumentsRendering();
    // The mark was cleared just before, so a new one could only come from this call. Setting the
    // same target again must not cause another style update.
    page.document->setTargetNode(page.a);
    QVERIFY(!page.a->changed());
    // Both ends of the change are marked, since the old target may stop matching target rules and
    // the new one may start to.
    page.document->setTargetNode(page.b);
    QVERIFY(page.a->changed() && page.b->changed());
    QCOMPARE(page.document->cssTarget(), page.b);

    // A node the document holds survives its removal from the tree.
    page.a->ref();
    int code = 0;
    page.body->removeChild(page.a, code);
    // The test's own reference kept a alive through the removal. From here on only the document's
    // reference does.
    page.a->deref();
    QCOMPARE(page.document->hoverNode(), page.a);
    // Lets go of a, which is out of the tree by now, so page.a must not be used past this line.
    page.document->setHoveredNode(nullptr);
}

void TestDocumentFocus::elementFocusAndBlur()
{
    FocusPage page;
    page.b->blur();
    QVERIFY(page.events.isEmpty());
    page.a->focus();
    QCOMPARE(page.document->focusNode(), page.a);
    // Blurring an element that does not have the focus must not take it from the one that does.
    page.b->blur();
    QCOMPARE(page.document->focusNode(), page.a);
    page.a->blur();
    QVERIFY(!page.document->focusNode());
}

void TestDocumentFocus::asyncLoad()
{
    RenderedDocument page;
    page.document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/doc.xml")));
    QStringList loads;
    page.document->addEventListener(LOAD_EVENT, new RecordingListener(&loads, QStringLiteral("doc")), false);
    page.document->load(DOMString("async.xml"));
    QVERIFY(page.document->loadInProgress());
    QVERIFY(page.document->documentElement()); // the old content stays until the answer
    page.document->setStyleSheet(
        DOMString("http://127.0.0.1:1/async.xml"), DOMString("<r><s/></r>"), DOMString(), DOMString("text/xml"));
    QVERIFY(!page.document->loadInProgress());
    QCOMPARE(page.document->documentElement()->nodeName().string(), QStringLiteral("r"));
    QCOMPARE(page.document->url(), QUrl(QStringLiteral("http://127.0.0.1:1/async.xml")));
    // One load event for one load, sent at the document. The listener was added before the content
    // was replaced and has to survive that.
    QCOMPARE(loads, QStringList({"doc:load:2"}));
}

void TestDocumentFocus::syncLoad()
{
    RenderedDocument page;
    page.document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/doc.xml")));
    page.document->setAsync(false);
    DocumentImpl* document = page.document.get();
    // A sync load runs an event loop until the answer is there. The timer must be queued before
    // load is called; queued after it, the answer would come only once load had already returned.
    QTimer::singleShot(0, [document]() {
        document->setStyleSheet(
            DOMString("http://127.0.0.1:1/sync.xml"), DOMString("<q/>"), DOMString(), DOMString("application/xml"));
    });
    // Every test asks for a resource of its own, so no earlier answer waits in the cache.
    page.document->load(DOMString("sync.xml"));
    // The call returns only once the answer has been processed.
    QVERIFY(!page.document->loadInProgress());
    QCOMPARE(page.document->documentElement()->nodeName().string(), QStringLiteral("q"));
}

void TestDocumentFocus::syncLoadError()
{
    RenderedDocument page;
    page.document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/doc.xml")));
    page.document->setAsync(false);
    QStringList errors;
    // The listener writes its own entry first and then runs the action, so the message follows
    // "doc:error:2" in the list.
    page.document->addEventListener(ERROR_EVENT,
        new RecordingListener(
            &errors, QStringLiteral("doc"), [&errors](Event& event) { errors << event.handle()->message().string(); }),
        false);
    DocumentImpl* document = page.document.get();
    QTimer::singleShot(0, [document]() { document->error(0, QStringLiteral("no such file")); });
    page.document->load(DOMString("missing.xml"));
    QVERIFY(page.document->loadError());
    QVERIFY(!page.document->loadInProgress());
    QCOMPARE(errors, QStringList({"doc:error:2", "no such file"}));
    // A failed load leaves the old content in place.
    QCOMPARE(page.document->documentElement()->nodeName().string(), QStringLiteral("html"));
}

void TestDocumentFocus::loadRefusedForOtherOrigins()
{
    RenderedDocument page;
    // The first address below differs from this one only in the host and the second only in the
    // port, apart from the file name, so each part of the origin is tested by itself.
    page.document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/doc.xml")));
    page.document->setAsync(false);
    // Neither another host, nor another port, nor a local file; a refusal returns at once.
    for (const char* url : {"http://127.0.0.2:1/x.xml", "http://127.0.0.1:2/x.xml", "file:///etc/passwd"}) {
        page.document->load(DOMString(url));
        QVERIFY2(!page.document->loadInProgress(), url);
    }
    QCOMPARE(page.document->documentElement()->nodeName().string(), QStringLiteral("html"));
}

void TestDocumentFocus::loadedContentByType_data()
{
    QTest::addColumn<QString>("type");
    // Whether the answer "<r/>" becomes the content of the document when it arrives with this
    // type.
    QTest::addColumn<bool>("kept");
    QTest::newRow("text/xml") << "text/xml" << true;
    QTest::newRow("application/xml") << "application/xml" << true;
    // The type is recognised by its "+xml" ending even though a parameter follows it.
    QTest::newRow("+xml") << "image/svg+xml; charset=utf-8" << true;
    QTest::newRow("no type") << QString() << true;
    QTest::newRow("text/css") << "text/css" << true;
    QTest::newRow("image") << "image/png" << false;
}

void TestDocumentFocus::loadedContentByType()
{
    QFETCH(QString, type);
    QFETCH(bool, kept);
    RenderedDocument page;
    page.document->setURL(QUrl(QStringLiteral("http://127.0.0.1:1/doc.xml")));
    // The row's name goes into the address, so each row asks for a resource of its own.
    const QString name = QStringLiteral("typed-") + QString::fromLatin1(QTest::currentDataTag());
    page.document->load(DOMString(name));
    page.document->setStyleSheet(
        DOMString("http://127.0.0.1:1/" + name), DOMString("<r/>"), DOMString(), DOMString(type));
    NodeImpl* root = page.document->documentElement();
    // A refused answer may leave no document element at all, hence the null check before the name
    // is read.
    QCOMPARE(root && root->nodeName() == "r", kept);
}

void TestDocumentFocus::contentLoadedDefaultAction()
{
    // Counts the calls and does nothing else; it does not pass them on to the base class.
    class HookDocument : public DocumentImpl {
    public:
        void contentLoaded() override { ++calls; }
        int calls = 0;
    };
    auto* document = new HookDocument;
    document->ref();
    document->dispatchHTMLEvent(DOMCONTENTLOADED_EVENT, true, true);
    QCOMPARE(document->calls, 1);
    document->addEventListener(DOMCONTENTLOADED_EVENT,
        new RecordingListener(nullptr, QString(), [](Event& event) { event.handle()->preventDefault(); }), false);
    // The event must be cancelable here, or preventDefault would have no effect. The count stays
    // at 1 because the default action is skipped.
    document->dispatchHTMLEvent(DOMCONTENTLOADED_EVENT, true, true);
    QCOMPARE(document->calls, 1);
    document->deref();
}

void TestDocumentFocus::imageLoadEventQueue()
{
    RenderedDocument page;
    QStringList log;
    auto* first = new ImageElement(page.document.get(), QStringLiteral("first"), &log);
    auto* second = new ImageElement(page.document.get(), QStringLiteral("second"), &log);
    int code = 0;
    page.body->appendChild(first, code);
    page.body->appendChild(second, code);
    page.document->dispatchImageLoadEventSoon(first);
    page.document->dispatchImageLoadEventSoon(second);
    // Queued a second time on purpose: duplicates are kept, and first is served twice.
    page.document->dispatchImageLoadEventSoon(first);
    QVERIFY(log.isEmpty()); // never from inside the loader's callback
    page.body->removeChild(second, code); // gone before the timer: no event
    // Runs the event loop until the lists match or the time is up, which lets the document's timer
    // fire.
    QTRY_COMPARE(log, QStringList({"first", "first"}));

    // Removing the only queued image stops the timer; nothing fires later.
    log.clear();
    page.document->dispatchImageLoadEventSoon(first);
    // The tree held the only reference, so this destroys the image, and its destructor empties the
    // queue.
    page.body->removeChild(first, code);
    QTest::qWait(20);
    QVERIFY(log.isEmpty());
}

void TestDocumentFocus::imageLoadEventsQueuedWhileServing()
{
    RenderedDocument page;
    QStringList log;
    auto* first = new ImageElement(page.document.get(), QStringLiteral("first"), &log);
    auto* second = new ImageElement(page.document.get(), QStringLiteral("second"), &log);
    auto* third = new ImageElement(page.document.get(), QStringLiteral("third"), &log);
    int code = 0;
    for (ImageElement* image : {first, second, third})
        page.body->appendChild(image, code);
    DocumentImpl* document = page.document.get();
    // Traced: serving first logs "first", queues second, finds the nested flush without effect and
    // logs "handler done". The outer flush then goes on to third, but second is not part of the
    // batch it is serving.
    first->onLoad = [document, second, &log]() {
        document->dispatchImageLoadEventSoon(second);
        // A flush from inside a handler while others wait is a nested call and does nothing.
        document->flushImageLoadEvents();
        log << QStringLiteral("handler done");
    };
    page.document->dispatchImageLoadEventSoon(first);
    page.document->dispatchImageLoadEventSoon(third);
    page.document->flushImageLoadEvents();
    QCOMPARE(log, QStringList({"first", "handler done", "third"}));
    // What a handler queued goes out from the next timer.
    QTRY_COMPARE(log, QStringList({"first", "handler done", "third", "second"}));
}

void TestDocumentFocus::readyForLayout()
{
    {
        RenderedDocument page;
        QVERIFY(page.document->isReadyForLayout());
        page.document->addPendingSheet();
        QVERIFY(!page.document->isReadyForLayout());
        // Balances addPendingSheet, so that after the next line the missing render tree is the
        // only thing in the way of a layout.
        page.document->styleSheetLoaded();
        page.document->detach();
        QVERIFY(!page.document->isReadyForLayout());
    }
    QStringList log;
    RecordingPart part;
    RecordingView view(&part);
    auto* document = new HTMLDocumentImpl(&view);
    document->ref();
    document->attach();
    int code = 0;
    auto* html = new XMLElementImpl(document, xhtmlNamespace, ID_HTML, emptyPrefix);
    document->appendChild(html, code);
    QVERIFY(!document->isReadyForLayout()); // neither body nor frameset
    auto* frameset = new XMLElementImpl(document, xhtmlNamespace, ID_FRAMESET, emptyPrefix);
    auto* body = new XMLElementImpl(document, xhtmlNamespace, ID_BODY, emptyPrefix);
    html->appendChild(frameset, code);
    html->appendChild(body, code);
    // Without a render object here the last check would fail to show anything, because it is about
    // the frameset losing it.
    QVERIFY(frameset->renderer());
    QVERIFY(document->isReadyForLayout());
    // Only the frameset loses its render object; the body stays in the tree untouched.
    frameset->detach();
    QVERIFY(!document->isReadyForLayout()); // the frameset decides, not the body after it
    document->detach();
    document->deref();
}

void TestDocumentFocus::frameURLs_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("pageUrl");
    QTest::addColumn<bool>("onlyLocal");
    QTest::addColumn<bool>("allowed");
    const QString frame = QStringLiteral("http://127.0.0.1:1/frame.html");
    QTest::newRow("another page") << "http://127.0.0.1:1/other.html" << frame << false << true;
    // The fragment does not count in the comparison, so this is the page's own address. One match
    // among the page and its ancestors is still allowed.
    QTest::newRow("the frame's own page, once") << "http://127.0.0.1:1/frame.html#part" << frame << false << true;
    QTest::newRow("the parent's page, once") << "http://127.0.0.1:1/top.html" << frame << false << true;
    // Here both the page, top.html#x, and its parent, top.html, match the requested address. The
    // second match is what refuses it and ends the recursion.
    QTest::newRow("a second level of the same page") << "http://127.0.0.1:1/top.html"
                                                     << "http://127.0.0.1:1/top.html#x" << false << false;
    QTest::newRow("local file from the network") << "file:///tmp/x.html" << frame << false << false;
    QTest::newRow("only local references") << "http://127.0.0.1:1/other.html" << frame << true << false;
    // A data URL carries its content with it, so it passes where the http address of the row above
    // does not.
    QTest::newRow("data with only local references") << "data:text/html,x" << frame << true << true;
}

void TestDocumentFocus::frameURLs()
{
    QFETCH(QString, url);
    QFETCH(QString, pageUrl);
    QFETCH(bool, onlyLocal);
    QFETCH(bool, allowed);
    RenderedDocument page;
    RecordingPart top;
    top.pageUrl = QUrl(QStringLiteral("http://127.0.0.1:1/top.html"));
    page.part.parent = &top;
    page.part.pageUrl = QUrl(pageUrl);
    page.part.onlyLocal = onlyLocal;
    page.document->setURL(page.part.pageUrl);
    QCOMPARE(page.document->isURLAllowed(url), allowed);
    // Without a component nothing is allowed.
    DocumentHolder alone;
    // The holder is made without a view, so the document has no component. The answer is no even
    // for the rows allowed above.
    QVERIFY(!alone->isURLAllowed(url));
}

// The macro provides main with an application object, which the QWidget objects in hostedWidgets
// and the timers need. The moc output is included below because the Q_OBJECT class is defined in
// this source file.
QTEST_MAIN(TestDocumentFocus)
#include "tst_document_focus.moc"
