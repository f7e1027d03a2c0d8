// Scripts over the DOM against the engine alone, against node and against a browser, in the same run.
// Each benchmark is one script, run four ways:
//  - Dom: by our engine in a part, over the real document of a loaded page;
//  - Plain: by our engine in a bare realm, over a stand-in written in plain script (objects, arrays
//    and a map of ids) that answers the same calls;
//  - Node: by node over the same stand-in, timed inside the script, so process start-up is left out
//    (a few untimed runs first, so its compiler has warmed up as in a long-lived page);
//  - Firefox: by firefox-esr, headless, over the same page loaded in it, timed inside the script (a
//    few untimed runs first, as for node).
// Dom against Plain is what the wrappers and the DOM cost on top of the engine; Plain against Node is
// our engine against node's; Dom against Firefox is the whole of it against a browser. Every run
// returns a check value, the same for all ways: a stand-in that drifted from the DOM shows as an error
// rather than as a figure.
//
// The call rows time single DOM calls in documents of two sizes, each in a page of its own that holds
// nothing else: the same 10,000 calls over the same 1,000 elements, spread through the document, so a
// call that costs more in the larger document shows as a difference between the two rows. Their
// per_call counter is the time of one call, the loop included.
#include "dom-api/dom_node.h"
#include "part/orvel_part.h"
#include "tools/common/page_loading.h"
#include "tools/common/page_styling.h"

#include "bench/firefox_session.h"

#include "platform/sarv/global_object.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/interpreter.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonValue>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>
#include <list>
#include <memory>
#include <string>
#include <vector>

namespace {

struct Script {
    const char* name;
    // Defines setup(), run before the timed runs until it answers anything but false, and run(), which
    // returns the check value.
    const char* source;
    double check;
    // For the call rows: the number of elements of the page, and the calls a run makes.
    int documentSize = 0;
    int calls = 0;
};

// The stand-in for the document: just what the benchmarks call, in plain objects. The scripts reach the
// body as the document element's last child, which needs nothing of the HTML document's own bindings.
const char* const s_standIn = R"js(
var document = (function () {
    var ids = {};
    function Node(type, name) {
        this.nodeType = type; this.nodeName = name; this.parentNode = null;
        this.firstChild = null; this.lastChild = null; this.nextSibling = null; this.previousSibling = null;
    }
    Node.prototype.appendChild = function (child) {
        if (child.parentNode)
            child.parentNode.removeChild(child);
        child.parentNode = this;
        child.previousSibling = this.lastChild;
        child.nextSibling = null;
        if (this.lastChild)
            this.lastChild.nextSibling = child;
        else
            this.firstChild = child;
        this.lastChild = child;
        return child;
    };
    Node.prototype.removeChild = function (child) {
        if (child.previousSibling) child.previousSibling.nextSibling = child.nextSibling; else this.firstChild = child.nextSibling;
        if (child.nextSibling) child.nextSibling.previousSibling = child.previousSibling; else this.lastChild = child.previousSibling;
        child.parentNode = child.nextSibling = child.previousSibling = null;
        return child;
    };
    Node.prototype.setAttribute = function (name, value) {
        value = String(value);
        if (!this.attributes) this.attributes = {};
        this.attributes[name] = value;
        if (name === 'id') ids[value] = this;
    };
    Node.prototype.getAttribute = function (name) {
        var value = this.attributes && this.attributes[name];
        return value === undefined ? null : value;
    };
    Node.prototype.addEventListener = function (type, listener) {
        if (!this.listeners) this.listeners = {};
        (this.listeners[type] || (this.listeners[type] = [])).push(listener);
    };
    Node.prototype.dispatchEvent = function (event) {
        event.target = event.currentTarget = this;
        var list = this.listeners && this.listeners[event.type];
        if (list)
            for (var i = 0; i < list.length; i++) list[i].call(this, event);
        return true;
    };
    function Event() { this.type = ''; }
    Event.prototype.initEvent = function (type, bubbles, cancelable) {
        this.type = type; this.bubbles = bubbles; this.cancelable = cancelable;
    };
    var html = new Node(1, 'HTML');
    html.appendChild(new Node(1, 'HEAD'));
    html.appendChild(new Node(1, 'BODY'));
    return {
        documentElement: html,
        createElement: function (name) { var e = new Node(1, String(name).toUpperCase()); e.style = {}; return e; },
        createTextNode: function (data) { var t = new Node(3, '#text'); t.data = data; return t; },
        getElementById: function (id) { return ids.hasOwnProperty(id) ? ids[id] : null; },
        createEvent: function () { return new Event(); }
    };
})();
)js";

// A loop of 10,000 createElement and appendChild; the new subtree is taken out again, so every run
// starts from the same document.
const char* const s_build = R"js(
function setup() {}
function run() {
    var root = document.createElement('div');
    document.documentElement.lastChild.appendChild(root);
    for (var i = 0; i < 10000; i++)
        root.appendChild(document.createElement('span'));
    var count = 0;
    for (var n = root.firstChild; n; n = n.nextSibling) count++;
    document.documentElement.lastChild.removeChild(root);
    return count;
}
)js";

// A tree of 10,000 nodes under the walk's root: 1,000 divs of a span holding a text, four more texts
// and two empty spans; the walk reads nodeType through firstChild and nextSibling only.
const char* const s_walk = R"js(
var walkRoot;
function setup() {
    walkRoot = document.createElement('div');
    document.documentElement.lastChild.appendChild(walkRoot);
    for (var i = 0; i < 1000; i++) {
        var div = document.createElement('div');
        var span = document.createElement('span');
        span.appendChild(document.createTextNode('t'));
        div.appendChild(span);
        for (var j = 0; j < 4; j++) div.appendChild(document.createTextNode('x'));
        div.appendChild(document.createElement('span'));
        div.appendChild(document.createElement('span'));
        walkRoot.appendChild(div);
    }
}
function walk(node) {
    var sum = 0;
    for (var child = node.firstChild; child; child = child.nextSibling)
        sum += child.nodeType + walk(child);
    return sum;
}
function run() { return walk(walkRoot); }
)js";

// 1,000 ids, each looked up ten times a run.
const char* const s_byId = R"js(
function setup() {
    var holder = document.createElement('div');
    document.documentElement.lastChild.appendChild(holder);
    for (var i = 0; i < 1000; i++) {
        var e = document.createElement('p');
        e.setAttribute('id', 'id' + i);
        holder.appendChild(e);
    }
}
function run() {
    var found = 0;
    for (var k = 0; k < 10; k++)
        for (var i = 0; i < 1000; i++)
            if (document.getElementById('id' + i)) found++;
    return found;
}
)js";

// 10,000 writes and reads of attributes over eight names on one element.
const char* const s_attributes = R"js(
var attributed;
function setup() { attributed = document.createElement('div'); document.documentElement.lastChild.appendChild(attributed); }
function run() {
    var length = 0;
    for (var i = 0; i < 10000; i++) {
        var name = 'data-a' + (i & 7);
        attributed.setAttribute(name, i);
        length += attributed.getAttribute(name).length;
    }
    return length;
}
)js";

// 10,000 style property writes on one element, a length, a colour and a keyword in turn.
const char* const s_style = R"js(
var styled;
function setup() { styled = document.createElement('div'); document.documentElement.lastChild.appendChild(styled); }
function run() {
    var s = styled.style;
    for (var i = 0; i < 10000; i++) {
        switch (i % 3) {
        case 0: s.width = (i % 500) + 'px'; break;
        case 1: s.color = (i & 1) ? 'red' : 'blue'; break;
        default: s.display = (i & 1) ? 'block' : 'inline'; break;
        }
    }
    return s.width.length + s.color.length + s.display.length;
}
)js";

// 10,000 created events dispatched to an element with three script listeners.
const char* const s_events = R"js(
var target, heard = 0;
function setup() {
    target = document.createElement('div');
    document.documentElement.lastChild.appendChild(target);
    target.addEventListener('bench', function (e) { heard++; }, false);
    target.addEventListener('bench', function (e) { heard += e.type.length; }, false);
    target.addEventListener('bench', function (e) { if (e.target === target) heard++; }, false);
}
function run() {
    heard = 0;
    for (var i = 0; i < 10000; i++) {
        var e = document.createEvent('Events');
        e.initEvent('bench', true, true);
        target.dispatchEvent(e);
    }
    return heard;
}
)js";

// The check values: elements built; the nodeType sum of 1,000 divs of 19 each (elements 1, texts 3);
// ids found; the digits of 0 to 9,999; the lengths of the last width, colour and display written
// ("499px", "red", "inline"); listener calls, the second adding the length of "bench".
const Script s_scripts[] = {
    {"createAppend", s_build, 10000},
    {"treeWalk", s_walk, 19000},
    {"getElementById", s_byId, 10000},
    {"attributes", s_attributes, 38890},
    {"styleWrites", s_style, 14},
    {"events", s_events, 70000},
};

// The call rows' document: SIZE paragraphs with an id, a title and a text each, in one holder. The
// 1,000 chosen ones are spread evenly through it; the walk goes over 1,000 siblings in its middle.
// Building it again in the same page is skipped, so the rows of one size share one document: every row,
// and every repetition of a row, evaluates this text again, so the count of elements built starts with
// the holder; a declaration with a value would start it over and add another set of elements under the
// same ids, which makes every id shared and each lookup walk the tree. Each setup()
// builds at most 10,000 and answers whether the document is complete: in a page a script that ran for
// all of 100,000 could meet the script time limit, whose question waits for a person.
const char* const s_callDocument = R"js(
var callHolder, chosen, chosenIds, walkStart, callBuilt;
function setup() {
    if (!callHolder) {
        callHolder = document.createElement('div');
        document.documentElement.lastChild.appendChild(callHolder);
        chosen = [];
        chosenIds = [];
        callBuilt = 0;
    }
    var stride = SIZE / 1000, middle = (SIZE - 1000) / 2;
    for (var end = Math.min(SIZE, callBuilt + 10000); callBuilt < end; callBuilt++) {
        var i = callBuilt, e = document.createElement('p');
        e.setAttribute('id', 'c' + i);
        e.setAttribute('title', 't');
        e.appendChild(document.createTextNode('x'));
        callHolder.appendChild(e);
        if (i % stride === 0) { chosen.push(e); chosenIds.push('c' + i); }
        if (i === middle) walkStart = e;
    }
    return callBuilt === SIZE;
}
)js";

struct CallRow {
    const char* name;
    const char* run;
};

// Each returns 10,000, the number of calls it made that gave what was asked for.
const CallRow s_callRows[] = {
    {"emptyLoop", "function run() { var n = 0; for (var i = 0; i < 10000; i++) n++; return n; }"},
    {"getElementById",
        "function run() { var d = document, ids = chosenIds, n = 0;"
        " for (var i = 0; i < 10000; i++) if (d.getElementById(ids[i % 1000])) n++; return n; }"},
    {"getAttribute",
        "function run() { var c = chosen, n = 0;"
        " for (var i = 0; i < 10000; i++) n += c[i % 1000].getAttribute('title').length; return n; }"},
    {"setAttribute",
        "function run() { var c = chosen;"
        " for (var i = 0; i < 10000; i++) c[i % 1000].setAttribute('title', 't'); return 10000; }"},
    {"firstChild",
        "function run() { var c = chosen, n = 0;"
        " for (var i = 0; i < 10000; i++) n += c[i % 1000].firstChild.nodeType === 3 ? 1 : 0; return n; }"},
    {"nextSibling",
        "function run() { var n = 0;"
        " for (var k = 0; k < 10; k++) { var e = walkStart;"
        " for (var i = 0; i < 1000; i++) { e = e.nextSibling || walkStart; n++; } }"
        " return e.nodeType === 1 ? n : 0; }"},
};

const int s_callSizes[] = {1000, 100000};

// The call rows' scripts, made once; their texts and names live as long as the program.
const std::vector<Script>& callScripts()
{
    static std::list<std::string> texts;
    static std::vector<Script> scripts;
    if (!scripts.empty())
        return scripts;
    for (const int size : s_callSizes) {
        std::string document = s_callDocument;
        for (std::size_t at = document.find("SIZE"); at != std::string::npos; at = document.find("SIZE", at))
            document.replace(at, 4, std::to_string(size));
        for (const CallRow& row : s_callRows) {
            const char* name = texts.emplace_back(std::string("call.") + row.name + "/" + std::to_string(size)).c_str();
            const char* source = texts.emplace_back(document + row.run + "\n").c_str();
            scripts.push_back(Script {name, source, 10000, size, 10000});
        }
    }
    return scripts;
}

bool sameCheck(double value, double check)
{
    return std::fabs(value - check) < 0.5;
}

// ---- Our engine over the real document ----

const char* const s_pageMarkup = "<!DOCTYPE html><html><head><title>bench</title></head><body></body></html>";

// A page with an empty body, loaded once through a part; every script's setup runs in it once.
struct DomPage {
    QTemporaryDir dir;
    std::unique_ptr<OrvelPart> part;
    bool loaded = false;

    DomPage()
    {
        const QString path = dir.filePath(QStringLiteral("page.html"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(s_pageMarkup);
        file.close();
        part = std::make_unique<OrvelPart>(static_cast<QWidget*>(nullptr));
        // Alert and the error dialog would wait for a person.
        part->view()->closeChildDialogs();
        const orvelTools::LoadResult result = orvelTools::loadPage(*part, QUrl::fromLocalFile(path), 10000);
        loaded = !result.failed && part->xmlDocImpl();
    }
    QVariant evaluate(const char* name, const QString& code)
    {
        return part->executeScript(QString::fromLatin1(name), 1, DOM::Node(), code);
    }
};

// The page of the script rows, and one page for each size of the call rows.
std::map<int, std::unique_ptr<DomPage>> s_domPages;

void countCalls(benchmark::State& state, const Script& script)
{
    if (script.calls)
        state.counters["per_call"] = benchmark::Counter(
            double(script.calls), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void runDom(benchmark::State& state, const Script& script)
{
    std::unique_ptr<DomPage>& page = s_domPages[script.documentSize];
    if (!page)
        page = std::make_unique<DomPage>();
    if (!page->loaded) {
        state.SkipWithError("the page did not load");
        return;
    }
    // Each script's globals stay in the window: the names differ from one script to the next, but for
    // the call rows of one size, which share their document.
    QVariant ready = page->evaluate(script.name, QString::fromLatin1(script.source) + QStringLiteral("\n1;"));
    for (int round = 0; ready.toInt() == 1 && round < 1000; ++round) {
        if (page->evaluate(script.name, QStringLiteral("setup() === false ? 0 : 1;")).toInt() == 1)
            break;
    }
    // One untimed run first, as node and Firefox have theirs: caches that a first run fills (the ids of
    // elements the document has not looked up yet) are not what a call costs.
    ready = page->evaluate(script.name, QStringLiteral("typeof run === 'function' ? (run(), 1) : 0;"));
    if (ready.toInt() != 1) {
        state.SkipWithError("the setup failed");
        return;
    }
    const QString call = QStringLiteral("run()");
    for (auto _ : state) {
        const QVariant result = page->evaluate(script.name, call);
        if (!result.isValid() || !sameCheck(result.toDouble(), script.check)) {
            state.SkipWithError(qPrintable(QStringLiteral("wrong check value %1").arg(result.toString())));
            break;
        }
    }
    countCalls(state, script);
}

// ---- Our engine over the stand-in ----

class BenchWindow : public Sarv::JSGlobalObject { };

void runPlain(benchmark::State& state, const Script& script)
{
    // A realm of its own for each script; the heap itself is shared with the part's and is left as it is.
    std::unique_ptr<Sarv::Interpreter> interpreter;
    {
        Sarv::EntryScope scope;
        interpreter = std::make_unique<Sarv::Interpreter>(new BenchWindow);
    }
    const std::string prelude = std::string(s_standIn) + script.source + "\nwhile (setup() === false) { } run(); 0;";
    const Sarv::Completion ready = interpreter->evaluate(Sarv::UString(script.name), 1, Sarv::UString(prelude.c_str()));
    if (ready.type != Sarv::Normal) {
        state.SkipWithError("the setup failed");
        return;
    }
    const Sarv::UString call("run()");
    const Sarv::UString name(script.name);
    Sarv::ExecState* exec = interpreter->globalExec();
    for (auto _ : state) {
        const Sarv::Completion completion = interpreter->evaluate(name, 1, call);
        if (completion.type != Sarv::Normal || !completion.value.isNumber()
            || !sameCheck(completion.value.toNumber(exec), script.check)) {
            state.SkipWithError("the script failed or gave a wrong check value");
            break;
        }
    }
    countCalls(state, script);
}

// ---- Node over the stand-in ----

QString nodeProgram()
{
    QString path = QStandardPaths::findExecutable(QStringLiteral("node"));
    if (path.isEmpty())
        path = QStandardPaths::findExecutable(QStringLiteral("nodejs"));
    return path;
}

// Node runs the script as many times as the benchmark asks, after a few warm-up runs, and prints the
// check value and then each run's time in nanoseconds, one a line.
void runNode(benchmark::State& state, const Script& script)
{
    const QString node = nodeProgram();
    if (node.isEmpty()) {
        state.SkipWithError("node is not installed (scripts/bench-packages.txt)");
        return;
    }
    const benchmark::IterationCount runs = state.max_iterations;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.js"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("cannot write node's script");
        return;
    }
    file.write(s_standIn);
    file.write(script.source);
    file.write(
        QStringLiteral("\nwhile (setup() === false) { }\nvar check = 0;\nfor (var w = 0; w < 5; w++) check = run();\n"
                       "var times = [];\nfor (var r = 0; r < %1; r++) {\n"
                       "    var start = process.hrtime.bigint();\n    check = run();\n"
                       "    times.push(Number(process.hrtime.bigint() - start));\n}\n"
                       "console.log(check);\nconsole.log(times.join('\\n'));\n")
            .arg(qlonglong(runs))
            .toLatin1());
    file.close();
    QProcess process;
    process.start(node, {path});
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        state.SkipWithError(
            qPrintable(QStringLiteral("node failed: %1").arg(QString::fromLocal8Bit(process.readAllStandardError()))));
        return;
    }
    const QList<QByteArray> lines = process.readAllStandardOutput().trimmed().split('\n');
    if (lines.size() != int(runs) + 1 || !sameCheck(lines.first().toDouble(), script.check)) {
        state.SkipWithError(
            qPrintable(QStringLiteral("node gave check value %1").arg(QString::fromLatin1(lines.first()))));
        return;
    }
    int next = 1;
    for (auto _ : state)
        state.SetIterationTime(lines.at(next++).toDouble() * 1e-9);
    countCalls(state, script);
}

// ---- Firefox over the real document ----

// One browser for the whole run, and for each page size the file it loads, the same markup as ours.
struct FirefoxPeer {
    QTemporaryDir dir;
    orvelBench::FirefoxSession session;
    bool started = false;
    int loadedSize = -1;
};

std::unique_ptr<FirefoxPeer> s_firefox;

// Firefox runs the script in the page: its functions are kept on the window under the script's name,
// and each timed command answers the check value and the milliseconds a run took, from the page's clock.
void runFirefox(benchmark::State& state, const Script& script)
{
    if (!orvelBench::firefoxPath()) {
        state.SkipWithError("firefox-esr is not installed");
        return;
    }
    if (!s_firefox) {
        s_firefox = std::make_unique<FirefoxPeer>();
        QFile file(s_firefox->dir.filePath(QStringLiteral("page.html")));
        if (file.open(QIODevice::WriteOnly))
            file.write(s_pageMarkup);
        file.close();
        s_firefox->started = s_firefox->session.start(800, 600, QStringLiteral("about:blank"));
    }
    FirefoxPeer& peer = *s_firefox;
    if (!peer.started) {
        state.SkipWithError("firefox-esr did not start under remote control");
        return;
    }
    // A fresh document for each size, as our call rows have a page of their own.
    if (peer.loadedSize != script.documentSize || !script.documentSize) {
        const QString url = QUrl::fromLocalFile(peer.dir.filePath(QStringLiteral("page.html"))).toString();
        if (!peer.session.navigate(url).ok) {
            state.SkipWithError("firefox-esr did not load the page");
            return;
        }
        peer.loadedSize = script.documentSize;
    }
    const QString key = QStringLiteral("window['bench %1']").arg(QString::fromLatin1(script.name));
    const QJsonValue ready = peer.session.executeScript(QString::fromLatin1(script.source)
        + QStringLiteral("\nwhile (setup() === false) { }\n%1 = run;\nfor (var w = 0; w < 5; w++) run();\nreturn 1;")
              .arg(key));
    if (ready.toInt() != 1) {
        state.SkipWithError("the setup failed in firefox-esr");
        return;
    }
    // The page's clock is coarse: each command repeats the run for at least 50 ms and answers the mean.
    const QString timed = QStringLiteral("var start = performance.now(), runs = 0, check;"
                                         " do { check = %1(); runs++; } while (performance.now() - start < 50);"
                                         " return [check, (performance.now() - start) / runs];")
                              .arg(key);
    for (auto _ : state) {
        const QJsonArray answer = peer.session.executeScript(timed).toArray();
        if (answer.size() != 2 || !sameCheck(answer.at(0).toDouble(), script.check)) {
            state.SkipWithError("firefox-esr gave a wrong check value");
            break;
        }
        state.SetIterationTime(answer.at(1).toDouble() * 1e-3);
    }
    countCalls(state, script);
}

void registerScript(const Script& script)
{
    const std::string name = script.name;
    benchmark::RegisterBenchmark(("dom/" + name).c_str(), [&script](benchmark::State& state) {
        runDom(state, script);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(("plain/" + name).c_str(), [&script](benchmark::State& state) {
        runPlain(state, script);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(
        ("node/" + name).c_str(), [&script](benchmark::State& state) { runNode(state, script); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime();
    // A fixed count: each command takes at least 50 ms however short a run is, so the benchmark must not
    // pick the count from the run's time.
    benchmark::RegisterBenchmark(
        ("firefox/" + name).c_str(), [&script](benchmark::State& state) { runFirefox(state, script); })
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(5);
}

void registerAll()
{
    for (const Script& script : s_scripts)
        registerScript(script);
    for (const Script& script : callScripts())
        registerScript(script);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The parts go before the application does.
    s_domPages.clear();
    s_firefox.reset();
    return 0;
}
