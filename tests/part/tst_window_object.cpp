// The window object as pages of a frame tree see it: what another origin may read, write and call, the
// order in which a name is looked up, a window whose part is gone, the actions scripts defer, script
// navigation across frames, and what a new document clears.

#include "bindings/dom_node.h"
#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/vessa/part.h"
#include "settings/orvel_settings.h"
#include "store_fixture.h"

#include <QPointer>
#include <QTest>

#include <functional>

namespace {

// A null script result arrives here as an empty string, as the f.opener check shows, so a test
// that must tell null from undefined wraps the value in String() or typeof inside the script.
QString run(OrvelPart* part, const QString& code)
{
    return part->executeScript(code).toString();
}

// Records that it ran, optionally running something while it does.
class RecordedAction : public Sarv::Window::DelayedAction {
public:
    // The log is borrowed and must outlive the action, because the destructor writes to it as
    // well. Without a third argument the action only records itself.
    RecordedAction(QStringList* log, const QString& name, std::function<void()> during = {})
        : m_log(log)
        , m_name(name)
        , m_during(std::move(during))
    {
    }
    // Logging the deletion shows when the window frees an action it was given. An action that is
    // dropped unrun leaves "deleted x" with no "ran x" before it.
    ~RecordedAction() override { *m_log << QStringLiteral("deleted ") + m_name; }
    bool execute(Sarv::Window*) override
    {
        *m_log << QStringLiteral("ran ") + m_name;
        // Calling an empty std::function throws, so an action built without one has to skip the
        // call.
        if (m_during)
            m_during();
        // After a true result the window goes on to the next action in the queue: "second" still
        // runs behind "first" in deferredActionsRunAfterTheScript().
        return true;
    }

private:
    QStringList* m_log;
    QString m_name;
    std::function<void()> m_during;
};

} // namespace

// Each test builds its own parts on the stack, so no page, global or queued action carries over
// from one test or data row to the next. Qt Test pairs a slot with the _data slot of the same name
// and runs it once for each row.
class WindowObjectTest : public QObject {
    Q_OBJECT
private slots:
    void crossFrameAccess_data();
    void crossFrameAccess();
    void heldDocumentAnswersAsItsFrameNow_data();
    void heldDocumentAnswersAsItsFrameNow();
    void foreignPartOffersOnlyItsWindowNames();
    void tableNamesComeBeforeFramesAndFramesBeforeElements();
    void namedItemsAnswerTheElementOrTheCollection();
    void windowOfAGonePart();
    void deferredActionsRunAfterTheScript();
    void closeStopsTheActionsBehindIt();
    void scriptNavigationAcrossOrigins_data();
    void scriptNavigationAcrossOrigins();
    void newDocumentClearsTheGlobals();
    void declarationsOfTableNamesRun();
    void nameKeepsItsText();
};

// An empty domain means that the page never calls setDomain(), which is not the same as setting it
// to its own host. The last column says whether the top may reach the frame's own variables.
void WindowObjectTest::crossFrameAccess_data()
{
    QTest::addColumn<QString>("topUrl");
    QTest::addColumn<QString>("frameUrl");
    QTest::addColumn<QString>("topDomain");
    QTest::addColumn<QString>("frameDomain");
    QTest::addColumn<bool>("allowed");
    QTest::newRow("same origin") << "http://a.example.org/"
                                 << "http://a.example.org/f.html"
                                 << ""
                                 << "" << true;
    QTest::newRow("scheme differs") << "http://a.example.org/"
                                    << "https://a.example.org/"
                                    << ""
                                    << "" << false;
    QTest::newRow("host differs") << "http://a.example.org/"
                                  << "http://b.example.org/"
                                  << ""
                                  << "" << false;
    // The first URL names no port and so stands for port 80, which differs from 8080 although
    // scheme and host agree.
    QTest::newRow("port differs") << "http://a.example.org/"
                                  << "http://a.example.org:8080/"
                                  << ""
                                  << "" << false;
    // The hosts a.example.org and b.example.org differ, but both pages have set example.org, and
    // that agreement opens access.
    QTest::newRow("both set the domain") << "http://a.example.org/"
                                         << "http://b.example.org/"
                                         << "example.org"
                                         << "example.org" << true;
    // The top's host already reads example.org, the very text the frame sets. Access is still
    // refused, because the top has not set its domain itself.
    QTest::newRow("only the frame sets it") << "http://example.org/"
                                            << "http://b.example.org/"
                                            << ""
                                            << "example.org" << false;
    // Both pages have the same URL and would share an origin if neither touched its domain. One
    // side setting it is enough to part them.
    QTest::newRow("only the top sets it, same host") << "http://a.example.org/"
                                                     << "http://a.example.org/"
                                                     << "example.org"
                                                     << "" << false;
    // Two local files never share an origin.
    QTest::newRow("two local files") << "file:///tmp/a.html"
                                     << "file:///tmp/b.html"
                                     << ""
                                     << "" << false;
}

// The frame defines its globals itself and the top then tries to reach them through the name f. A
// refused read gives undefined instead of an exception, and a refused write is dropped silently,
// so each check looks at the value that results.
void WindowObjectTest::crossFrameAccess()
{
    QFETCH(QString, topUrl);
    QFETCH(QString, frameUrl);
    QFETCH(QString, topDomain);
    QFETCH(QString, frameDomain);
    QFETCH(bool, allowed);
    RecordingPart top;
    loadPage(&top, topUrl);
    RecordingPart* frame = addFrame(&top, QStringLiteral("f"), frameUrl);
    // The domain is set on the loaded document, so this has to come after loadPage() and
    // addFrame(), and before the first access that depends on it.
    if (!topDomain.isEmpty())
        top.xmlDocImpl()->setDomain(DOM::DOMString(topDomain));
    if (!frameDomain.isEmpty())
        frame->xmlDocImpl()->setDomain(DOM::DOMString(frameDomain));
    run(frame, QStringLiteral("var secret = 'kept'; function fn() { return 'called'; }"));

    // Read, write and call from the other frame.
    QCOMPARE(
        run(&top, QStringLiteral("String(f.secret)")), allowed ? QStringLiteral("kept") : QStringLiteral("undefined"));
    // The result of this write is read from inside the frame. Reading it back from the top would
    // prove nothing in the refused rows, where the read gives undefined whether or not the write
    // got through.
    run(&top, QStringLiteral("f.planted = 'in'"));
    QCOMPARE(
        run(frame, QStringLiteral("typeof planted")), allowed ? QStringLiteral("string") : QStringLiteral("undefined"));
    // The typeof guard keeps the refused rows from calling undefined, which would throw and leave
    // no "dropped" to compare.
    QCOMPARE(run(&top, QStringLiteral("typeof f.fn == 'function' ? f.fn() : 'dropped'")),
        allowed ? QStringLiteral("called") : QStringLiteral("dropped"));
    // The frame's own overwrite of its variable is not reachable either.
    run(&top, QStringLiteral("f.secret = 'changed'"));
    // A refused write must leave the old value and not merely hide the new one, so the frame
    // itself is asked: "kept" when refused, "changed" when allowed.
    QCOMPARE(run(frame, QStringLiteral("secret")), allowed ? QStringLiteral("changed") : QStringLiteral("kept"));

    // The names every frame reaches.
    QCOMPARE(run(&top,
                 QStringLiteral("[f.closed, f.window === f, f.self === f, f.frames === f, f.top === top, "
                                "f.parent === window].join()")),
        QStringLiteral("false,true,true,true,true,true"));
    // The empty string alone could stand for several values; the String() form on the next line
    // pins it down to null. Both lines hold in every row, since opener is readable across origins.
    QCOMPARE(run(&top, QStringLiteral("f.opener")), QString());
    QCOMPARE(run(&top, QStringLiteral("String(f.opener)")), QStringLiteral("null"));
    // And the frame itself always sees its own names.
    QCOMPARE(
        run(frame, QStringLiteral("typeof fn + ' ' + (window.secret === secret)")), QStringLiteral("function true"));
}

// The second column holds the two typeof results of the probe, joined by a comma. It describes the
// read after the change; the first read, before any change, has to give "function,object" in every
// row.
void WindowObjectTest::heldDocumentAnswersAsItsFrameNow_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("topReads");
    QTest::newRow("nothing changes") << ""
                                     << "function,object";
    // Only one side has set a domain now, so the two pages no longer match and a document the top
    // already holds stops answering.
    QTest::newRow("the frame sets its domain") << "frame"
                                               << "undefined,undefined";
    // With the same domain set on both sides, the held document answers again, without being
    // fetched anew from the frame.
    QTest::newRow("both set their domain") << "both"
                                           << "function,object";
    QTest::newRow("the frame's part is gone") << "gone"
                                              << "undefined,undefined";
}

void WindowObjectTest::heldDocumentAnswersAsItsFrameNow()
{
    // The top takes the frame's document while both share an origin; each later read asks again.
    QFETCH(QString, change);
    QFETCH(QString, topReads);
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example.org/"));
    // One row deletes the frame, and QPointer turns null when that happens, which the last check
    // of this test relies on.
    QPointer<RecordingPart> frame = addFrame(&top, QStringLiteral("f"), QStringLiteral("http://a.example.org/f.html"));
    // The probe asks for one method and one property, so both kinds of lookup are covered. With
    // "held" filled in it reads "[typeof held.getElementById, typeof held.body].join()".
    const QString probe = QStringLiteral("[typeof %1.getElementById, typeof %1.body].join()");
    // This stores the document in a global of the top while access is still allowed. The later
    // probe uses that global and never goes through f.document again, so it tests the document's
    // own check and not the window's.
    QCOMPARE(run(&top, QStringLiteral("var held = f.document; ") + probe.arg(QStringLiteral("held"))),
        QStringLiteral("function,object"));
    // The row "both" passes this condition and the next one, so its frame sets the domain first
    // and the top follows.
    if (change == QLatin1String("frame") || change == QLatin1String("both"))
        frame->xmlDocImpl()->setDomain(DOM::DOMString(QStringLiteral("example.org")));
    if (change == QLatin1String("both"))
        top.xmlDocImpl()->setDomain(DOM::DOMString(QStringLiteral("example.org")));
    if (change == QLatin1String("gone"))
        delete frame.data();
    QCOMPARE(run(&top, probe.arg(QStringLiteral("held"))), topReads);
    // The frame's own script always reaches its document.
    if (frame)
        QCOMPARE(run(frame, probe.arg(QStringLiteral("document"))), QStringLiteral("function,object"));
}

// A child that is a plain Vessa::ReadOnlyPart still gets a window-like object under its frame
// name. In the expected text the second field is empty because join() writes null and undefined
// alike as nothing, so this check does not tell which of them location gives.
void WindowObjectTest::foreignPartOffersOnlyItsWindowNames()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example.org/"));
    auto* foreign = new Vessa::ReadOnlyPart(&top);
    top.addChildFrame(orvel::ChildFrame::KindFrame, QStringLiteral("plug"), foreign);
    foreign->setObjectName(QStringLiteral("plug"));
    QCOMPARE(run(&top, QStringLiteral("typeof plug")), QStringLiteral("object"));
    // A component of another kind reads as closed and has no location; its window and self are itself.
    QCOMPARE(run(&top,
                 QStringLiteral("[plug.closed, plug.location, plug.self === plug, plug.window === plug, "
                                "typeof plug.name, typeof plug.length].join()")),
        QStringLiteral("true,,true,true,undefined,undefined"));
}

// Names are made to collide on purpose: "f" is both a frame and an element id, and "length" is
// both a frame and a property of the window. The result shows which source wins each time.
void WindowObjectTest::tableNamesComeBeforeFramesAndFramesBeforeElements()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example.org/"),
        QStringLiteral("<html><body><div id='f'></div><div id='onlyid'></div></body></html>"));
    // The order of these two calls fixes the indexes used below: f is frames[0] and the frame
    // called length is frames[1].
    addFrame(&top, QStringLiteral("f"), QStringLiteral("http://a.example.org/f.html"));
    addFrame(&top, QStringLiteral("length"), QStringLiteral("http://a.example.org/length.html"));

    // "length" is the table's: the count of frames, not the frame of that name.
    QCOMPARE(run(&top, QStringLiteral("typeof length + ' ' + length")), QStringLiteral("number 2"));
    // A frame's name wins over an element's id.
    QCOMPARE(run(&top, QStringLiteral("f.closed === false && f === frames[0]")), QStringLiteral("true"));
    // Index 2 is one past the last of the two frames and gives undefined. '01' is not the
    // canonical spelling of an array index, so it is looked up as a name and does not reach frame
    // 1.
    QCOMPARE(run(&top, QStringLiteral("[frames[1] === window[1], typeof frames[2], typeof window['01']].join()")),
        QStringLiteral("true,undefined,undefined"));
    // An id alone reaches its element.
    Sarv::Completion completion;
    // The proxy is called directly here because run() would turn the result into text. The
    // completion keeps the script value, from which toNode() gives the very node to compare with
    // the one in the document.
    top.jScript()->evaluate(QStringLiteral("t"), 1, QStringLiteral("onlyid"), DOM::Node(), &completion);
    QCOMPARE(int(completion.type), int(Sarv::Normal));
    // The cast gives both sides the same pointer type, which QCOMPARE needs.
    QCOMPARE(Sarv::toNode(completion.value),
        static_cast<DOM::NodeImpl*>(top.xmlDocImpl()->getElementById(DOM::DOMString("onlyid"))));
}

void WindowObjectTest::namedItemsAnswerTheElementOrTheCollection()
{
    RecordingPart top;
    // One name is used once and the other twice, so the page covers both the single element and
    // the collection.
    loadPage(&top, QStringLiteral("http://a.example.org/"),
        QStringLiteral("<html><body><layer name='one'></layer><layer name='two'></layer><layer name='two'></layer>"
                       "</body></html>"));
    ScriptProxy* proxy = top.jScript();
    Sarv::Completion completion;
    proxy->evaluate(QStringLiteral("t"), 1, QStringLiteral("one"), DOM::Node(), &completion);
    DOM::NodeImpl* one = Sarv::toNode(completion.value);
    QVERIFY(one);
    // The element carries no id, so finding it proves that the name attribute alone was enough.
    QCOMPARE(static_cast<DOM::ElementImpl*>(one)->getAttribute(DOM::DOMString("name")).string(), QStringLiteral("one"));
    // The same wrapper on the next read.
    QCOMPARE(run(&top, QStringLiteral("one === window.one")), QStringLiteral("true"));
    // Two elements of one name answer as their collection.
    QCOMPARE(run(&top, QStringLiteral("two.length")), QStringLiteral("2"));
    // The completion is reused and now holds the result for "two". toNode() gives null for a value
    // that is no node, so a null here shows that the answer is not simply the first of the two
    // elements.
    proxy->evaluate(QStringLiteral("t"), 1, QStringLiteral("two"), DOM::Node(), &completion);
    QVERIFY(!Sarv::toNode(completion.value));
    QCOMPARE(run(&top, QStringLiteral("typeof nothere")), QStringLiteral("undefined"));
}

// The top's script keeps a reference to the frame's window beyond the life of the frame's part.
// The window object must then answer every request without a part behind it.
void WindowObjectTest::windowOfAGonePart()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example.org/"));
    RecordingPart* frame = addFrame(&top, QStringLiteral("f"), QStringLiteral("http://a.example.org/f.html"));
    run(frame, QStringLiteral("var secret = 1"));
    // This global keeps the window object reachable from script after the frame is deleted. The
    // name f cannot do that, since it is looked up among the frames each time.
    run(&top, QStringLiteral("var kept = f"));
    Sarv::Window* window = Sarv::Window::retrieveWindow(frame);
    QVERIFY(window);
    // A window counts as true while its part exists.
    QVERIFY(window->toBoolean(nullptr));
    delete frame;
    // The frame had the top's origin, so secret was readable before. It reads as undefined now
    // because the part is gone, not because access is refused.
    QCOMPARE(run(&top, QStringLiteral("[kept.closed, kept.location, typeof kept.secret, typeof kept.name].join()")),
        QStringLiteral("true,,undefined,undefined"));
    // The empty field in the joined text above could be null or undefined; String() shows that it
    // is null.
    QCOMPARE(run(&top, QStringLiteral("String(kept.location)")), QStringLiteral("null"));
    // Writes are dropped.
    QCOMPARE(run(&top, QStringLiteral("kept.x = 1; typeof kept.x")), QStringLiteral("undefined"));
    QCOMPARE(run(&top, QStringLiteral("typeof f")), QStringLiteral("undefined"));
}

// The log fixes the full order: an action runs, is deleted at once, and only then does the next
// one start. Anything queued meanwhile is left for a later run.
void WindowObjectTest::deferredActionsRunAfterTheScript()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example.org/"));
    Sarv::Window* window = Sarv::Window::retrieveWindow(&top);
    QVERIFY(window);
    QStringList log;
    DOM::DocumentImpl* document = top.xmlDocImpl();
    // The window takes over the action and deletes it after use. "ran first" is logged before the
    // lambda starts, so the state of the document comes second in the log. The lambda captures by
    // reference, which holds because it runs inside this function.
    window->appendDelayedAction(new RecordedAction(&log, QStringLiteral("first"), [&] {
        // Documents are brought up to date before any action runs.
        log << (DOM::DocumentImpl::changedDocuments().contains(document) ? QStringLiteral("stale")
                                                                         : QStringLiteral("up to date"));
        // Queued while the actions run: waits for the next run.
        window->appendDelayedAction(new RecordedAction(&log, QStringLiteral("later")));
    }));
    window->appendDelayedAction(new RecordedAction(&log, QStringLiteral("second")));
    // The document is marked as changed after the actions are queued, so the update has to happen
    // when they are run, not when they are appended.
    document->setDocumentChanged(true);
    // Without this check the "up to date" entry could appear merely because the document was never
    // on the list.
    QVERIFY(DOM::DocumentImpl::changedDocuments().contains(document));
    window->executeDelayedActions();
    QCOMPARE(log, (QStringList {"ran first", "up to date", "deleted first", "ran second", "deleted second"}));
    // The one action left is "later". Had it run in the same pass, the count would be 0 and the
    // log would hold two more entries.
    QCOMPARE(window->delayedActionCount(), 1);
    log.clear();
    // The script proxy runs them after each evaluation.
    run(&top, QStringLiteral("1"));
    QCOMPARE(log, (QStringList {"ran later", "deleted later"}));
}

// The close is queued between two recorded actions, so the log shows on which side of it the queue
// stops. The frame must outlive the run itself and go away only afterwards.
void WindowObjectTest::closeStopsTheActionsBehindIt()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example.org/"));
    QPointer<RecordingPart> frame = addFrame(&top, QStringLiteral("f"), QStringLiteral("http://a.example.org/f.html"));
    Sarv::Window* window = Sarv::Window::retrieveWindow(frame);
    QVERIFY(window);
    QStringList log;
    window->appendDelayedAction(new RecordedAction(&log, QStringLiteral("before")));
    // This queues the close like any other action, so "before", which was appended earlier, still
    // gets its turn.
    window->scheduleClose();
    window->appendDelayedAction(new RecordedAction(&log, QStringLiteral("behind")));
    window->goHistory(-1);
    window->executeDelayedActions();
    // "behind" is deleted without having run, so the queue is emptied with no leak and no effect
    // on a window that is closing.
    QCOMPARE(log, (QStringList {"ran before", "deleted before", "deleted behind"}));
    QCOMPARE(window->delayedActionCount(), 0);
    // The close itself goes through the event loop.
    QVERIFY(frame);
    // The macro keeps processing events until the pointer turns null or its timeout passes. A
    // plain QVERIFY would fail here, as the line above has just shown the frame alive.
    QTRY_VERIFY(!frame);
    QCOMPARE(run(&top, QStringLiteral("typeof f")), QStringLiteral("undefined"));
}

// The outcome has three values. "ran" means the script ran in the target frame and no redirection
// is armed, "refused" means neither happened, and "navigates" means a redirection is armed and no
// script ran.
void WindowObjectTest::scriptNavigationAcrossOrigins_data()
{
    QTest::addColumn<QString>("frameUrl");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("outcome");
    const QString same = QStringLiteral("http://a.example.org/f.html");
    const QString other = QStringLiteral("http://b.example.org/f.html");
    QTest::newRow("same origin, script") << same << "javascript:ran=1"
                                         << "ran";
    QTest::newRow("other origin, script") << other << "javascript:ran=1"
                                          << "refused";
    // The scheme is recognised whatever its case, so these spellings are refused just as the
    // lower-case one is.
    QTest::newRow("other origin, upper case") << other << "JAVASCRIPT:ran=1"
                                              << "refused";
    QTest::newRow("other origin, mixed case") << other << "JavaScript:ran=1"
                                              << "refused";
    // These are no script URLs in this engine: they complete to ordinary ones.
    QTest::newRow("other origin, leading blank") << other << " javascript:ran=1"
                                                 << "navigates";
    QTest::newRow("other origin, tab inside") << other << "java\tscript:ran=1"
                                              << "navigates";
    QTest::newRow("other origin, line break inside") << other << "java\nscript:ran=1"
                                                     << "navigates";
    QTest::newRow("other origin, plain page") << other << "next.html"
                                              << "navigates";
}

// Each row tries two routes to the same target, a direct goURL() call and an assignment to
// location from script, and expects the same outcome from both.
void WindowObjectTest::scriptNavigationAcrossOrigins()
{
    QFETCH(QString, frameUrl);
    QFETCH(QString, target);
    QFETCH(QString, outcome);
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example.org/"));
    RecordingPart* frame = addFrame(&top, QStringLiteral("f"), frameUrl);
    // The second frame has the same URL as the first and serves the location route, so what the
    // first route leaves behind cannot be mistaken for a result of the second.
    RecordingPart* second = addFrame(&top, QStringLiteral("g"), frameUrl);
    Sarv::Window* window = Sarv::Window::retrieveWindow(frame);
    QVERIFY(window);
    Sarv::ScriptInterpreter* interpreter = top.jScriptInterpreter();
    QVERIFY(interpreter);

    // The execution state is the top's, so the top is the caller whose origin counts against the
    // frame's.
    window->goURL(interpreter->globalExec(), target, false);
    // Through the location property too, written by the page's script.
    QString literal = target;
    // A raw line break inside a quoted script string is a syntax error. The characters are written
    // as escapes, so a real line break becomes a backslash and an n, and the script engine turns
    // them back into the same target.
    literal.replace(QLatin1Char('\n'), QLatin1String("\\n")).replace(QLatin1Char('\t'), QLatin1String("\\t"));
    run(&top, QStringLiteral("g.location = '%1'").arg(literal));

    for (RecordingPart* navigated : {frame, second}) {
        const QString armed = navigated->scheduledRedirectionURL();
        // The target script assigns 1 to ran in whichever frame it runs, so typeof gives "number"
        // there and "undefined" where it never ran.
        QCOMPARE(run(navigated, QStringLiteral("typeof ran")),
            outcome == QLatin1String("ran") ? QStringLiteral("number") : QStringLiteral("undefined"));
        QCOMPARE(!armed.isEmpty(), outcome == QLatin1String("navigates"));
        // Even an armed redirection must not hold a script URL, since that would only put off the
        // run. In the other rows the URL is empty and the check passes trivially.
        QVERIFY2(!isJavascriptUrl(armed), qPrintable(armed));
    }
}

// Both pages have the same origin and load into the same part, so the clearing is due to the new
// document alone and not to a change of site.
void WindowObjectTest::newDocumentClearsTheGlobals()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example.org/"));
    // This leaves four kinds of trace: a declared variable, an undeclared assignment, a property
    // of the window and a change to a built-in prototype. The last one would survive if only the
    // window's own properties were removed.
    run(&part, QStringLiteral("var declared = 1; implicit = 2; window.own = 3; Array.prototype.extra = 4;"));
    // The two typeof results are joined without a separator, hence "numbernumber". The check
    // proves that the traces exist before the second load.
    QCOMPARE(run(&part, QStringLiteral("typeof declared + typeof [].extra")), QStringLiteral("numbernumber"));
    loadPage(&part, QStringLiteral("http://a.example.org/next.html"));
    QCOMPARE(run(&part, QStringLiteral("[typeof declared, typeof implicit, typeof own, typeof [].extra].join()")),
        QStringLiteral("undefined,undefined,undefined,undefined"));
    // The new page has its standard globals, its debug function and a window that is an object.
    QCOMPARE(run(&part,
                 QStringLiteral("[typeof Array, typeof debug, window.hasOwnProperty('debug'), "
                                "window instanceof Object].join()")),
        QStringLiteral("function,function,true,true"));
}

// The two declarations behave differently: the function takes the place of the window's open, so
// the call returns 'mine', while the variable without a value changes nothing.
void WindowObjectTest::declarationsOfTableNamesRun()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example.org/"));
    // "var status" finds the window's name and leaves it alone: it still reads the status text.
    QCOMPARE(run(&part, QStringLiteral("function open() { return 'mine'; } var status; open() + ' ' + typeof status")),
        QStringLiteral("mine string"));
    // The declaration made no property of its own, so an assignment reaches the status text, as the host's
    // status policy allows.
    const QString before = part.jsStatusBarText();
    run(&part, QStringLiteral("status = 'set'"));
    // The expected text follows the policy in force for this host, so the test holds under either
    // setting: the new text if changes are allowed, otherwise the text read beforehand.
    const bool allowed
        = part.settings()->windowStatusPolicy(QStringLiteral("a.example.org")) == OrvelSettings::ChangeAllow;
    QCOMPARE(part.jsStatusBarText(), allowed ? QStringLiteral("set") : before);
}

void WindowObjectTest::nameKeepsItsText()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example.org/"));
    // The name mixes a Latin-1 letter, a character beyond Latin-1 and one that takes two UTF-16
    // units, so a narrowing conversion or a split pair would show up as a difference.
    const QString name = QStringLiteral("fen\u00eatre \u7a97 \U0001F600");
    run(&part, QStringLiteral("name = '%1'").arg(name));
    // The window's name is kept as the part's object name, so it is checked there first and then
    // read back through script.
    QCOMPARE(part.objectName(), name);
    QCOMPARE(run(&part, QStringLiteral("name")), name);
}

int main(int argc, char** argv)
{
    return runInTemporaryHome<WindowObjectTest>(argc, argv);
}

#include "tst_window_object.moc"
