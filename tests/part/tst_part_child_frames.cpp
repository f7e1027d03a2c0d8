// Child frames and embedded objects: which component a request gets for its kind and MIME type,
// how failures end, how components are found in the service registry and wired to the page.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/page_origin.h"
#include "html/html_part_container_element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/orvel_run.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/vessa/browser_extension.h"
#include "platform/vessa/browser_open_or_save_question.h"
#include "platform/vessa/browser_run.h"
#include "platform/vessa/part_manager.h"
#include "platform/zservice/zplugin_factory.h"
#include "platform/zservice/zplugin_loader.h"
#include "platform/zservice/zservice_type_trader.h"
#include "view/orvel_popup_gui_client.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// A foreign component: it records what it was asked to open.
class FakeComponent : public Vessa::ReadOnlyPart {
    Q_OBJECT
public:
    // The fake never emits started or completed by itself. Tests that need those signals emit them
    // by hand, so a record's state changes only when a test wants it to.
    FakeComponent(QObject* parent, const QVariantList& args)
        : Vessa::ReadOnlyPart(parent)
        , args(args)
    {
        // The extension is a child object of the part and is deleted with it.
        // connectWiresChildToParent expects the record to end up with this very object, though no
        // caller hands it to connectToChildPart.
        extension = new Vessa::BrowserExtension(this);
    }
    // Nothing is fetched: the URL is recorded and success is reported at once. This is why the
    // foreign-type row of objectRequests can expect a complete record directly after the request.
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        setUrl(url);
        return true;
    }
    // The arguments as the factory received them. The element's parameters come first;
    // createPartOffers also expects a trailing "Browser/View" for a service registered as such.
    QVariantList args;
    // Kept in call order and compared as a whole list, so a URL opened twice fails a test just as
    // a missing one does.
    QList<QUrl> opened;
    Vessa::BrowserExtension* extension;
};

// Makes fake components, or, for the "broken" library, an object that is no part at all.
class FakeFactory : public ZPluginFactory {
    Q_OBJECT
public:
    // The flag decides what create returns. Two instances of this one class therefore serve as
    // both libraries, the working one and the broken one.
    explicit FakeFactory(bool broken)
        : broken(broken)
    {
    }
    QObject* create(const char* iface, QWidget*, QObject* parent, const QVariantList& args, const QString&) override
    {
        // Recorded before the broken check, so that requests ending in a useless object are listed
        // too.
        interfaces << QByteArray(iface);
        if (broken) {
            // The object gets no parent although one was passed in. Only the code that asked for
            // it can delete it, and wrongDeleted shows whether that happened.
            auto* wrong = new QObject;
            // The factory is the context object of the connection, so the lambda cannot run on a
            // factory that is already gone.
            connect(wrong, &QObject::destroyed, this, [this] { ++wrongDeleted; });
            return wrong;
        }
        // The component becomes a child of the given parent and is deleted with it, unless someone
        // deletes it earlier.
        return new FakeComponent(parent, args);
    }
    bool broken;
    QList<QByteArray> interfaces;
    // Counts the useless objects that were destroyed, not those that were made. It grows over the
    // whole run, so a test that compares it must reset it first.
    int wrongDeleted = 0;
};

// Describes a component for the registry. Every one is a "Vessa/ReadOnlyPart"; with browserView it
// is a "Browser/View" as well, which createPart reports back through serviceTypes and the
// component's last argument.
ZService::Ptr service(const QString& name, const QString& library, const QStringList& types, bool browserView = false)
{
    QStringList serviceTypes {QStringLiteral("Vessa/ReadOnlyPart")};
    if (browserView)
        serviceTypes << QStringLiteral("Browser/View");
    return ZService::Ptr(new ZService(name, library, serviceTypes, {{QStringLiteral("MimeType"), types}}));
}

// A part whose page is loaded, with records built by hand.
struct Page {
    // The part is declared below with its own initializer, so it is fully built before this body
    // loads a page into it.
    Page() { loadPage(&part, QStringLiteral("http://a.example/page")); }
    // Adds a record without any request having run, so that a test can enter at
    // processObjectRequest or connectToChildPart. KindObject goes to the objects list and every
    // other kind to the frames list. The test keeps a plain pointer and never deletes the record;
    // it must not be used after the Page is gone.
    orvel::ChildFrame* record(int kind, const QString& name = QString())
    {
        auto* frame = new orvel::ChildFrame;
        frame->kind = kind;
        frame->frameName = name;
        (kind == orvel::ChildFrame::KindObject ? part.internals()->objects : part.internals()->frames).append(frame);
        return frame;
    }
    // The part has no parent widget. It lives inside the Page and is destroyed with it at the end
    // of the test.
    OrvelPart part {static_cast<QWidget*>(nullptr)};
};

// Gives an empty string when there is no document or no root element yet. Callers can thus poll it
// while a document is being replaced, without checking for null themselves.
QString documentText(OrvelPart* part)
{
    DOM::DocumentImpl* document = part->xmlDocImpl();
    return document && document->documentElement() ? document->documentElement()->textContent().string() : QString();
}

// Turns the child's class into a word that the data tables can hold and a failure message can
// show. No row expects "other", so a component of an unforeseen class always fails the comparison.
QString childClass(const orvel::ChildFrame* frame)
{
    if (!frame->childPart)
        return QStringLiteral("none");
    if (qobject_cast<OrvelPart*>(frame->childPart.data()))
        return QStringLiteral("engine");
    return qobject_cast<FakeComponent*>(frame->childPart.data()) ? QStringLiteral("fake") : QStringLiteral("other");
}

} // namespace

// The services are registered once for the run, while tests that need a page build their own, so
// records do not carry over. The tests enter at different depths: loadFrameElement and
// loadObjectElement make the record themselves, requestObject and processObjectRequest start from
// an existing one, and createPart and connectToChildPart are also called alone. A slot ending in
// _data supplies the rows of the slot named before the suffix.
class PartChildFramesTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void typeStrings_data();
    void typeStrings();
    void frameNamesCountFromOneAfterClear();
    void objectRequests_data();
    void objectRequests();
    void emptyRequestFailsLoad();
    void emptyFrameShowsBlankEnginePart();
    void framesOfOneNameShareRecord();
    void unchangedUrlReusesType();
    void javascriptFrameShowsResultString();
    void unknownTypeStartsRunAndNextRequestAbortsIt();
    void frameSavedThroughThePageSaveDialog();
    void restoredRecordOnlyReattaches();
    void createPartOffers_data();
    void createPartOffers();
    void connectWiresChildToParent();
    void replacingForeignChildClearsProxy();
    void childCompletionReachesRecord();
    void parentCompletionStartsChildRedirection();

private:
    // The plug-in loader gets plain pointers to these two members, so they have to live as long as
    // any test can ask for a component.
    FakeFactory fakeFactory {false};
    FakeFactory brokenFactory {true};
};

void PartChildFramesTest::initTestCase()
{
    // QSignalSpy keeps signal arguments as QVariants. The part pointer carried by requestFocus has
    // to be a known metatype to be stored there and read back.
    qRegisterMetaType<Vessa::ReadOnlyPart*>();
    ZPluginLoader::registerFactory(QStringLiteral("fakeviewer"), &fakeFactory);
    ZPluginLoader::registerFactory(QStringLiteral("brokenviewer"), &brokenFactory);
    ZServiceTypeTrader* trader = ZServiceTypeTrader::self();
    // This service is registered ahead of Fake Viewer for application/x-fake. createPartOffers
    // relies on it being offered first: one useless object must be dropped before the fake is
    // made.
    trader->registerService(service(QStringLiteral("Broken Viewer"), QStringLiteral("brokenviewer"),
        {QStringLiteral("application/x-fake"), QStringLiteral("application/x-broken")}));
    // The only service registered as a browser view, and the only one here for
    // application/x-shock.
    trader->registerService(service(QStringLiteral("Fake Viewer"), QStringLiteral("fakeviewer"),
        {QStringLiteral("application/x-fake"), QStringLiteral("application/x-shock")}, true));
    // A component for HTML that is not the engine's own: objects of HTML types still get the engine.
    trader->registerService(
        service(QStringLiteral("Other HTML"), QStringLiteral("fakeviewer"), {QStringLiteral("text/html")}));
    // No factory is registered for this library name. The service also lists application/x-fake,
    // but comes last for it, so that type has a broken, a working and an unloadable offer, in this
    // order.
    trader->registerService(service(QStringLiteral("Missing"), QStringLiteral("notlinkedin"),
        {QStringLiteral("application/x-missing"), QStringLiteral("application/x-fake")}));
}

// Registry and loader are reached through static functions and do not belong to this object,
// whereas the factories are its members. Their pointers must not stay in use once the object is
// gone.
void PartChildFramesTest::cleanupTestCase()
{
    ZServiceTypeTrader::self()->unregisterAll();
    ZPluginLoader::registerFactory(QStringLiteral("fakeviewer"), nullptr);
    ZPluginLoader::registerFactory(QStringLiteral("brokenviewer"), nullptr);
}

void PartChildFramesTest::typeStrings_data()
{
    // The kind is a plain int, so rows can hold values outside the known kinds. The rows also pin
    // the numbers: 0 is a frame, 1 an inline frame and 2 an object.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("text");
    QTest::newRow("frame") << 0 << "frame";
    QTest::newRow("inline frame") << 1 << "iframe";
    QTest::newRow("object") << 2 << "object";
    // A number beyond the known kinds must give a printable text instead of reading past a table;
    // -1 below checks the other end.
    QTest::newRow("damaged stream") << 7 << "HUH???";
    QTest::newRow("negative") << -1 << "HUH???";
}

void PartChildFramesTest::typeStrings()
{
    QFETCH(int, kind);
    // A record on its own is enough, since the string depends on the kind and on no page or child.
    orvel::ChildFrame frame;
    frame.kind = kind;
    QFETCH(QString, text);
    QCOMPARE(QString::fromLatin1(frame.typeString()), text);
    // The object name is the same for every kind, even for one that is out of range.
    QCOMPARE(frame.objectName(), QStringLiteral("orvel_child_frame"));
}

void PartChildFramesTest::frameNamesCountFromOneAfterClear()
{
    Page page;
    QCOMPARE(page.part.requestFrameName(), QStringLiteral("<!--frame 1-->"));
    QCOMPARE(page.part.requestFrameName(), QStringLiteral("<!--frame 2-->"));
    // Loading another page into the same part starts the count again. Generated names are
    // therefore unique within one page only, and the third call gives "<!--frame 1-->" once more.
    loadPage(&page.part, QStringLiteral("http://a.example/next"));
    QCOMPARE(page.part.requestFrameName(), QStringLiteral("<!--frame 1-->"));
}

// requestObject and processObjectRequest: the component a record ends with, the answer, and
// whether the record counts as complete.
void PartChildFramesTest::objectRequests_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<bool>("localOnly");
    QTest::addColumn<bool>("plugins");
    // Answer, child and completeness vary independently. With plug-ins off the answer is false and
    // the record complete without a child; with a blocked remote URL the answer is true, also
    // without a child; about:blank in a foreign part answers false although the component exists.
    QTest::addColumn<bool>("result");
    QTest::addColumn<QString>("child");
    QTest::addColumn<bool>("complete");

    // Nothing listens there: engine children fail fast.
    const QString page = QStringLiteral("http://127.0.0.1:1/thing");
    QTest::newRow("object, foreign type")
        << 2 << page << "application/x-fake" << false << true << true << "fake" << true;
    // A refused request still completes the record. A record left incomplete would keep the parent
    // page from completing.
    QTest::newRow("object, foreign type, plug-ins off")
        << 2 << page << "application/x-fake" << false << false << false << "none" << true;
    // An engine child that starts loading makes its record wait for it.
    QTest::newRow("object, HTML, plug-ins off")
        << 2 << page << "text/html" << false << false << true << "engine" << false;
    // This test registers no service for SVG or XHTML, so the engine has to be chosen without one
    // of its offers.
    QTest::newRow("object, SVG") << 2 << page << "image/svg+xml" << false << true << true << "engine" << false;
    QTest::newRow("object, XHTML") << 2 << page << "application/xhtml+xml" << false << true << true << "engine"
                                   << false;
    // No registered service lists this type, so the request fails and the record is finished at
    // once.
    QTest::newRow("object, no component")
        << 2 << page << "application/x-nothing" << false << true << false << "none" << true;
    // The URL is not local, so no component is made even though Fake Viewer handles the type.
    // Unlike the row with plug-ins off, the answer is true.
    QTest::newRow("object, only local references")
        << 2 << page << "application/x-fake" << true << true << true << "none" << true;
    QTest::newRow("object, about:blank in a foreign part")
        << 2 << "about:blank"
        << "application/x-fake" << false << true << false << "fake" << true;
    // Without a MIME type, about:blank falls to the engine. It needs no network, so the record is
    // complete when the call returns, unlike the engine rows that load from the port.
    QTest::newRow("object, about:blank") << 2 << "about:blank"
                                         << "" << false << true << true << "engine" << true;
    QTest::newRow("iframe, HTML") << 1 << page << "text/html" << false << true << true << "engine" << false;
    QTest::newRow("iframe, empty URL") << 1 << ""
                                       << "" << false << true << true << "engine" << true;
    // The counterpart of the first row: the same type gives an object the fake component, while a
    // frame stays with the engine part it already has.
    QTest::newRow("iframe, foreign type keeps the engine part")
        << 1 << page << "application/x-fake" << false << true << true << "engine" << false;
}

void PartChildFramesTest::objectRequests()
{
    QFETCH(int, kind);
    QFETCH(QString, url);
    QFETCH(QString, mimeType);
    Page page;
    QFETCH(bool, localOnly);
    // Both settings have to be in place before the request below, because the choice of component
    // depends on them.
    page.part.setOnlyLocalReferences(localOnly);
    QFETCH(bool, plugins);
    page.part.setPluginsEnabled(plugins);
    bool answer;
    orvel::ChildFrame* frame;
    if (kind == orvel::ChildFrame::KindObject) {
        // For an object this one call makes the record and runs the request, with the URL and MIME
        // type taken straight from the row. The element itself may be null.
        answer = page.part.loadObjectElement(nullptr, url, mimeType, {QStringLiteral("quality=\"high\"")});
        frame = page.part.objectRecords().last();
    } else {
        // The frame is first made with an empty URL, which gives it a blank engine child. The
        // row's URL and type then go in through requestObject, since this call has no place for a
        // MIME type. The last argument, true, makes it an inline frame.
        page.part.loadFrameElement(nullptr, QString(), QStringLiteral("f"), {}, true);
        frame = page.part.frameRecords().last();
        Vessa::OpenUrlArguments arguments;
        arguments.setMimeType(mimeType);
        answer = page.part.requestObject(frame, QUrl(url), arguments, Vessa::BrowserArguments());
    }
    QFETCH(bool, result);
    QCOMPARE(answer, result);
    QFETCH(QString, child);
    QCOMPARE(childClass(frame), child);
    QFETCH(bool, complete);
    // Checked without returning to the event loop. An engine child has started but cannot have
    // failed yet, so the rows that expect an incomplete record do not depend on timing.
    QCOMPARE(frame->complete, complete);
    // Each row gives either a MIME type or a URL that needs none, so no run may be started to find
    // the type out.
    QVERIFY(!frame->mimeRun);
    if (auto* fake = qobject_cast<FakeComponent*>(frame->childPart.data())) {
        // The element's parameters reach the component; objects never join the part manager.
        QCOMPARE(fake->args.first().toString(), QStringLiteral("quality=\"high\""));
        QCOMPARE(frame->componentName, QStringLiteral("Fake Viewer"));
        // The page may have no part manager at all, as nothing but an object was requested; that
        // counts as not having joined.
        QVERIFY(!page.part.partManager() || !page.part.partManager()->parts().contains(fake));
        if (!url.startsWith(QLatin1String("about:")))
            QCOMPARE(fake->opened, QList<QUrl> {QUrl(url)});
        QCOMPARE(fake->arguments().mimeType(), mimeType);
    }
}

// Nothing to load and no type to load it as: the element shows its fallback, the record is done.
void PartChildFramesTest::emptyRequestFailsLoad()
{
    Page page;
    // The record is built by hand, so processObjectRequest is met directly with an invalid URL and
    // an empty type.
    orvel::ChildFrame* frame = page.record(orvel::ChildFrame::KindObject);
    // True does not mean that a component is shown: childPart stays null. It tells that the
    // request needs nothing further.
    QVERIFY(page.part.processObjectRequest(frame, QUrl(), QString()));
    QVERIFY(frame->complete);
    QVERIFY(!frame->childPart);
}

void PartChildFramesTest::emptyFrameShowsBlankEnginePart()
{
    Page page;
    // With an empty URL the blank document is built during the call. The checks below therefore
    // need no event loop, and the record is complete straight away.
    page.part.loadFrameElement(nullptr, QString(), QStringLiteral("empty"), {}, false);
    orvel::ChildFrame* frame = page.part.frameRecords().first();
    auto* child = qobject_cast<OrvelPart*>(frame->childPart.data());
    QVERIFY(child);
    QCOMPARE(child->url(), QUrl(QStringLiteral("about:blank")));
    QVERIFY(child->xmlDocImpl());
    QVERIFY(frame->complete);
    QCOMPARE(frame->contentType, QStringLiteral("text/html"));
    QCOMPARE(child->objectName(), QStringLiteral("empty"));
    // The blank document belongs to the page that made it.
    QVERIFY(child->xmlDocImpl()->origin()->isSameOrigin(*page.part.xmlDocImpl()->origin()));
    // A frame's child joins the part manager, where an object's child does not. Joining must not
    // take the activation away from the page.
    QVERIFY(page.part.partManager()->parts().contains(child));
    QVERIFY(page.part.partManager()->activePart() != child);
}

void PartChildFramesTest::framesOfOneNameShareRecord()
{
    Page page;
    page.part.loadFrameElement(nullptr, QStringLiteral("about:blank"), QStringLiteral("same"), {}, false);
    // Kept as a plain pointer to compare identity: the second element has to find the same child,
    // not an equal new one.
    Vessa::ReadOnlyPart* first = page.part.frameRecords().first()->childPart;
    // The second element has the same name but is an inline frame. The record found by name takes
    // on the new kind, so it changes from frame to inline frame while the child stays.
    page.part.loadFrameElement(nullptr, QString(), QStringLiteral("same"), {}, true);
    QCOMPARE(page.part.frameRecords().size(), 1);
    QCOMPARE(page.part.frameRecords().first()->childPart.data(), first);
    QCOMPARE(page.part.frameRecords().first()->kind, int(orvel::ChildFrame::KindIFrame));
}

// A fragment change of the shown URL needs no MIME run: the record's type is reused.
void PartChildFramesTest::unchangedUrlReusesType()
{
    Page page;
    page.part.loadFrameElement(nullptr, QString(), QStringLiteral("f"), {}, false);
    orvel::ChildFrame* frame = page.part.frameRecords().first();
    auto* child = qobject_cast<OrvelPart*>(frame->childPart.data());
    // This loads the child directly, past the parent. The record still holds the type text/html
    // from its blank document, and that is the type the request below can reuse.
    loadPage(child, QStringLiteral("http://a.example/inner"));
    // The new URL differs from the shown one by the trailing slash as well as the fragment: /inner
    // against /inner/#part. Both differences must be ignored for the URLs to count as the same.
    page.part.requestObject(frame, QUrl(QStringLiteral("http://a.example/inner/#part")), Vessa::OpenUrlArguments(),
        Vessa::BrowserArguments());
    QVERIFY(!frame->mimeRun);
    QCOMPARE(child->arguments().mimeType(), QStringLiteral("text/html"));
    // The caller passed empty arguments, so the type and these two entries were filled in on the
    // way to the child. The first carries the URL of the parent page.
    QCOMPARE(
        child->arguments().metaData().value(QStringLiteral("cross-domain")), QStringLiteral("http://a.example/page"));
    QCOMPARE(child->arguments().metaData().value(QStringLiteral("main_frame_request")), QStringLiteral("TRUE"));
}

void PartChildFramesTest::javascriptFrameShowsResultString()
{
    // Installed before any part exists, so that the child's script proxy is a ProxyDouble. The
    // static_cast below is valid only because of that.
    ProxyFactoryScope scripts;
    Page page;
    page.part.loadFrameElement(nullptr, QString(), QStringLiteral("f"), {}, false);
    orvel::ChildFrame* frame = page.part.frameRecords().first();
    auto* child = qobject_cast<OrvelPart*>(frame->childPart.data());
    // Scripts are switched on for the child, since it is the child's proxy that runs the frame's
    // code.
    child->setJScriptEnabled(true);
    ProxyDouble* proxy = nullptr;
    QVERIFY(child->jScript());
    proxy = static_cast<ProxyDouble*>(child->jScript());
    proxy->result = QStringLiteral("<p>made by script</p>");
    // The scheme is cut off and the rest percent-decoded, so javascript:%22made%22 reaches the
    // proxy as "made" with its quotes. The page shows the double's prepared result, not the value
    // of that code.
    QVERIFY(page.part.requestObject(
        frame, QUrl(QStringLiteral("javascript:%22made%22")), Vessa::OpenUrlArguments(), Vessa::BrowserArguments()));
    QCOMPARE(proxy->codes.last(), QStringLiteral("\"made\""));
    // The result is written into the frame after the call has returned, hence the polling.
    QTRY_COMPARE(documentText(child), QStringLiteral("made by script"));

    // No string, no page: the frame keeps an empty document.
    proxy->result = QVariant(42);
    page.part.requestObject(
        frame, QUrl(QStringLiteral("javascript:42")), Vessa::OpenUrlArguments(), Vessa::BrowserArguments());
    // The text is also empty while no document exists. Waiting for a parsed one first makes sure
    // that the comparison below looks at the finished page.
    QTRY_VERIFY(child->xmlDocImpl() && !child->xmlDocImpl()->parsing());
    QCOMPARE(documentText(child), QString());
}

// A URL of unknown type waits for its MIME run; a second request on the frame abandons the run.
// A frame answered with a type to save asks where through the dialog of the page's other saves,
// which offers the file's own name and asks before it overwrites a file.
void PartChildFramesTest::frameSavedThroughThePageSaveDialog()
{
    Page page;
    orvel::ChildFrame* frame = page.record(orvel::ChildFrame::KindFrame, QStringLiteral("f"));
    // Answers the question whether to open or save with Save, so no dialog waits for a user.
    Vessa::BrowserOpenOrSaveQuestion::setTestHook([](const Vessa::BrowserOpenOrSaveQuestion::Request&) {
        Vessa::BrowserOpenOrSaveQuestion::Answer answer;
        answer.result = Vessa::BrowserOpenOrSaveQuestion::Save;
        return answer;
    });
    QStringList pageDialog;
    OrvelPopupGUIClient::setSaveDialogTestHook(
        [&pageDialog](const QString& caption, const QUrl& start, const QString&) {
            // Caption and proposed file name go into one list. A dialog shown twice would leave
            // four entries and fail the comparison.
            pageDialog << caption << start.fileName();
            return QUrl();
        });
    // Counts uses of the run's own destination dialog. It has to stay at zero, because the page's
    // dialog is the one to ask.
    int plainDialog = 0;
    Vessa::BrowserRun::setSaveDestinationTestHook([&plainDialog](const QUrl&, const QString&) {
        ++plainDialog;
        return QUrl();
    });

    // No service is registered for this type, which leads to the question. Its result is kept and
    // checked later, after the hooks are gone.
    const bool done = page.part.processObjectRequest(
        frame, QUrl(QStringLiteral("http://127.0.0.1:1/files/report.bin")), QStringLiteral("application/x-unknown"));
    // The hooks are reset before the first check. A failing QVERIFY returns from the function at
    // once, and hooks still set would then refer to local variables that no longer exist.
    Vessa::BrowserOpenOrSaveQuestion::setTestHook({});
    OrvelPopupGUIClient::setSaveDialogTestHook({});
    Vessa::BrowserRun::setSaveDestinationTestHook({});

    QVERIFY(done);
    QCOMPARE(pageDialog, (QStringList {QStringLiteral("Save As"), QStringLiteral("report.bin")}));
    QCOMPARE(plainDialog, 0);
    // Choosing no destination ends the matter too: the record is complete, so the page does not
    // wait for a child that will never come.
    QVERIFY(frame->complete);
    QVERIFY(!frame->childPart);
}

void PartChildFramesTest::unknownTypeStartsRunAndNextRequestAbortsIt()
{
    Page page;
    page.part.loadFrameElement(nullptr, QString(), QStringLiteral("f"), {}, false);
    orvel::ChildFrame* frame = page.part.frameRecords().first();
    // The starting state matters: only from a complete page does the request below have to
    // announce a new start.
    QVERIFY(page.part.isComplete());
    QSignalSpy started(&page.part, &Vessa::ReadOnlyPart::started);
    // False here means that nothing is shown yet. The type is unknown, so a run has been started
    // to find it out.
    QVERIFY(!page.part.requestObject(frame, QUrl(QStringLiteral("http://127.0.0.1:1/unknown")),
        Vessa::OpenUrlArguments(), Vessa::BrowserArguments()));
    // A guarded pointer, since the run may be deleted once it is abandoned. The check after the
    // second request accepts a deleted run as well as a finished one.
    QPointer<OrvelRun> run = frame->mimeRun;
    QVERIFY(run);
    QCOMPARE(run->childFrame(), frame);
    // One record waiting for its type is enough to make the whole page incomplete again.
    QVERIFY(!page.part.isComplete());
    QVERIFY(page.part.inProgress());
    QCOMPARE(started.count(), 1);

    // about:blank needs no run, so this request is answered at once and has to get rid of the one
    // still going.
    QVERIFY(page.part.requestObject(
        frame, QUrl(QStringLiteral("about:blank")), Vessa::OpenUrlArguments(), Vessa::BrowserArguments()));
    QVERIFY(!run || run->hasFinished());
    // The child's view tells of its completion once it has laid out and painted.
    QTRY_VERIFY(frame->complete);
    QTRY_VERIFY(!page.part.inProgress());
}

void PartChildFramesTest::restoredRecordOnlyReattaches()
{
    Page page;
    page.part.loadFrameElement(nullptr, QString(), QStringLiteral("f"), {}, false);
    orvel::ChildFrame* frame = page.part.frameRecords().first();
    auto* child = qobject_cast<OrvelPart*>(frame->childPart.data());
    // Set by hand to put the record in the state of one that came back from history with its child
    // already in place.
    frame->restoredFromHistory = true;
    // The URL differs from the shown one on purpose. The child must stay at about:blank, which
    // proves that the request loaded nothing.
    QVERIFY(page.part.requestObject(frame, QUrl(QStringLiteral("http://a.example/elsewhere")),
        Vessa::OpenUrlArguments(), Vessa::BrowserArguments()));
    // The mark is used up by one request, so it does not hold back later ones.
    QVERIFY(!frame->restoredFromHistory);
    QCOMPARE(child->url(), QUrl(QStringLiteral("about:blank")));
    QCOMPARE(frame->childPart.data(), child);
    // The child finished its blank page long ago; the record says so.
    QVERIFY(frame->complete);
}

void PartChildFramesTest::createPartOffers_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("serviceName");
    QTest::addColumn<QString>("made");
    // createPart changes the service name it is given. It becomes the display name of the service
    // used, and stays as it was when a named service yields nothing.
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<int>("wrongDeleted");

    // The broken component comes first for the type: its object is dropped and the next offer used.
    QTest::newRow("wrong type, next offer") << "application/x-fake"
                                            << ""
                                            << "fake"
                                            << "Fake Viewer" << 1;
    // A name limits the search to that service. Its useless object is dropped as before, but Fake
    // Viewer is not tried, although it handles the type.
    QTest::newRow("only the named service") << "application/x-fake"
                                            << "brokenviewer"
                                            << "none"
                                            << "brokenviewer" << 1;
    QTest::newRow("named service found") << "application/x-fake"
                                         << "fakeviewer"
                                         << "fake"
                                         << "Fake Viewer" << 0;
    // No service lists application/x-shock-plugin. Without "-plugin" the type is
    // application/x-shock, which only Fake Viewer has, so the broken factory is never asked and
    // the count stays at zero.
    QTest::newRow("plug-in suffix falls back") << "application/x-shock-plugin"
                                               << ""
                                               << "fake"
                                               << "Fake Viewer" << 0;
    // The whole text has to count as one name, which no service has. Were its quotes read as part
    // of a query, the condition after them would match fakeviewer and the row would end with
    // "fake".
    QTest::newRow("hostile name") << "application/x-fake"
                                  << "x' || DesktopEntryName == 'fakeviewer"
                                  << "none"
                                  << "x' || DesktopEntryName == 'fakeviewer" << 0;
    // The only service for this type names a library without a factory. The search ends
    // empty-handed and leaves the service name empty.
    QTest::newRow("no factory linked in") << "application/x-missing"
                                          << ""
                                          << "none"
                                          << "" << 0;
    // The engine's own name selects the engine part, even though another registered service lists
    // text/html.
    QTest::newRow("engine component") << "text/html"
                                      << "orvel"
                                      << "engine"
                                      << "orvel" << 0;
}

void PartChildFramesTest::createPartOffers()
{
    QFETCH(QString, mimeType);
    QFETCH(QString, serviceName);
    // The factory is shared by all rows, so the count is reset to cover this row alone.
    brokenFactory.wrongDeleted = 0;
    Page page;
    QStringList serviceTypes;
    // serviceName and serviceTypes are also outputs, which is why both are local variables and are
    // compared after the call.
    Vessa::ReadOnlyPart* component
        = page.part.createPart(nullptr, &page.part, mimeType, serviceName, serviceTypes, {QStringLiteral("a=\"1\"")});
    QString kind = QStringLiteral("none");
    if (qobject_cast<OrvelPart*>(component))
        kind = QStringLiteral("engine");
    else if (auto* fake = qobject_cast<FakeComponent*>(component)) {
        kind = QStringLiteral("fake");
        // Browser views learn that they are one from the last argument.
        QCOMPARE(fake->args, (QVariantList {QStringLiteral("a=\"1\""), QStringLiteral("Browser/View")}));
        QCOMPARE(fakeFactory.interfaces.last(), QByteArray("Vessa::ReadOnlyPart"));
        QVERIFY(serviceTypes.contains(QStringLiteral("Browser/View")));
    }
    QFETCH(QString, made);
    QCOMPARE(kind, made);
    QFETCH(QString, nameAfter);
    QCOMPARE(serviceName, nameAfter);
    QFETCH(int, wrongDeleted);
    // Compared without running the event loop, so the useless object has to be deleted during
    // createPart itself.
    QCOMPARE(brokenFactory.wrongDeleted, wrongDeleted);
    // Several rows leave a null pointer, for which delete does nothing. A real component takes
    // itself off its parent's list when deleted, so the page does not delete it a second time.
    delete component;
}

void PartChildFramesTest::connectWiresChildToParent()
{
    Page page;
    auto* frame = page.record(orvel::ChildFrame::KindFrame, QStringLiteral("wired"));
    auto* child = new FakeComponent(&page.part, {});
    // Called directly with a ready child, so that everything checked below is the work of this one
    // step and not of a request.
    page.part.connectToChildPart(frame, child, QStringLiteral("application/x-fake"));
    QCOMPARE(child->objectName(), QStringLiteral("wired"));
    QCOMPARE(frame->contentType, QStringLiteral("application/x-fake"));
    QCOMPARE(frame->browserExtension.data(), child->extension);
    QVERIFY(page.part.partManager()->parts().contains(child));

    // The spies watch the page's side only, and have to exist before the child emits anything.
    // Each signal sent by the child must come out there exactly once; a double connection would
    // give two.
    QSignalSpy notify(page.part.browserExtension(), &Vessa::BrowserExtension::openUrlNotify);
    QSignalSpy info(page.part.browserExtension(), &Vessa::BrowserExtension::infoMessage);
    QSignalSpy status(&page.part, &Vessa::Part::setStatusBarText);
    QSignalSpy focus(page.part.browserExtension(), &Vessa::BrowserExtension::requestFocus);
    emit child->extension->openUrlNotify();
    emit child->extension->infoMessage(QStringLiteral("hello"));
    emit child->setStatusBarText(QStringLiteral("child status"));
    emit child->extension->requestFocus(child);
    QCOMPARE(notify.count(), 1);
    QCOMPARE(info.count(), 1);
    QCOMPARE(status.count(), 1);
    QCOMPARE(focus.count(), 1);
    // The child named itself in the signal, but the page passes on its own part in its place.
    QCOMPARE(focus.first().first().value<Vessa::ReadOnlyPart*>(), static_cast<Vessa::ReadOnlyPart*>(&page.part));
}

void PartChildFramesTest::replacingForeignChildClearsProxy()
{
    ProxyFactoryScope scripts;
    Page page;
    auto* frame = page.record(orvel::ChildFrame::KindFrame, QStringLiteral("f"));
    // A guarded pointer turns null when the component is deleted, which is how the test sees that
    // the replacement removed it.
    QPointer<FakeComponent> foreign = new FakeComponent(&page.part, {});
    page.part.connectToChildPart(frame, foreign, QStringLiteral("application/x-fake"));
    auto* proxy = static_cast<ProxyDouble*>(page.part.framejScript(foreign));
    QVERIFY(proxy);
    // The proxy is tied to the record, not to the component, and so can outlast the component.
    QCOMPARE(proxy->frame, frame);

    auto* engine = new OrvelPart(static_cast<QWidget*>(nullptr), &page.part);
    page.part.connectToChildPart(frame, engine, QStringLiteral("text/html"));
    // The old child is gone when connectToChildPart returns; no event loop has run in between.
    QVERIFY(!foreign);
    // Replacing the foreign child clears the proxy once but does not delete it, so it can still be
    // read here.
    QCOMPARE(proxy->clears, 1);
    QVERIFY(!page.part.partManager()->parts().contains(foreign.data()));

    // The frame keeps its environment across replacements.
    page.part.connectToChildPart(frame, new FakeComponent(&page.part, {}), QStringLiteral("application/x-fake"));
    // Two replacements later the record still holds the same proxy object, not a new one.
    QCOMPARE(frame->scriptProxy.get(), proxy);
}

void PartChildFramesTest::childCompletionReachesRecord()
{
    Page page;
    auto* frame = page.record(orvel::ChildFrame::KindFrame, QStringLiteral("f"));
    auto* child = new FakeComponent(&page.part, {});
    page.part.connectToChildPart(frame, child, QStringLiteral("application/x-fake"));
    // The fake never reports completion, so the record is marked by hand. The wait below lets the
    // page settle before the spies are set, or its own completion would be counted with the later
    // one.
    frame->complete = true;
    QTRY_VERIFY(page.part.isComplete());

    QSignalSpy started(&page.part, &Vessa::ReadOnlyPart::started);
    // The signal has two overloads, and a spy listens to one only. Both are watched to tell which
    // of them the parent emits.
    QSignalSpy completed(&page.part, QOverload<bool>::of(&Vessa::ReadOnlyPart::completed));
    QSignalSpy plainCompleted(&page.part, QOverload<>::of(&Vessa::ReadOnlyPart::completed));
    emit child->started(nullptr);
    // The record and the page change during the emit, without waiting for the event loop.
    QVERIFY(!frame->complete);
    QVERIFY(!page.part.isComplete());
    QCOMPARE(started.count(), 1);

    // A child done with a pending action keeps that in its record; the parent reports it too.
    emit child->completed(true);
    QVERIFY(frame->complete);
    QVERIFY(frame->redirectPending);
    QTRY_VERIFY(page.part.isComplete());
    // Waits for either overload, so a wrong choice shows in the next comparison instead of running
    // into a timeout here.
    QTRY_COMPARE(completed.count() + plainCompleted.count(), 1);
    QCOMPARE(completed.count(), 1);
    QCOMPARE(completed.first().first().toBool(), true);
}

void PartChildFramesTest::parentCompletionStartsChildRedirection()
{
    Page page;
    page.part.loadFrameElement(nullptr, QString(), QStringLiteral("f"), {}, false);
    auto* child = qobject_cast<OrvelPart*>(page.part.frameRecords().first()->childPart.data());
    // Schedules a redirection in five seconds. The timer is then stopped, so that if it runs
    // again, only the parent's completion can have started it.
    child->scheduleRedirection(5, QStringLiteral("http://a.example/later"), false);
    child->internals()->redirectTimer.stop();
    emit page.part.completed();
    QVERIFY(child->internals()->redirectTimer.isActive());
    // The delay of 5 seconds is kept although the timer was stopped, and comes back as 5 * 1000
    // milliseconds.
    QCOMPARE(child->internals()->redirectTimer.interval(), 5000);
    // A running timer is left alone.
    child->internals()->redirectTimer.start(123);
    // Uses the overload with an argument this time. A restart would put the interval back to 5000,
    // so 123 shows that the running timer was not touched.
    emit page.part.completed(true);
    QCOMPARE(child->internals()->redirectTimer.interval(), 123);
}

QTEST_MAIN(PartChildFramesTest)
#include "tst_part_child_frames.moc"
