/*
 * Drives the sample binding mostly from script text and compares the evaluated result as a string;
 * arrays are joined so that one comparison covers several values. init() runs before every test
 * and every table row: it makes a new ScriptFrame and two implementation objects and publishes
 * their wrappers as the globals s and item, which the snippets use. cleanup() takes all of it down
 * in a fixed order and checks that the counters of living objects are back at zero, so each test
 * also checks for leaks.
 */
#include "binding_test_support.h"

#include "platform/sarv/heap.h"

#include <QtTest>

using namespace Sarv;

// The pattern every bound interface follows, shown on the sample binding: value tables over own and base
// tables, method objects from prototype tables, per-interpreter prototypes under hidden names, the
// pseudo-constructor, and the dispatcher's class check.
class BindingPatternTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void scripts_data();
    void scripts();
    void wrongThisRaisesTheTypeError_data();
    void wrongThisRaisesTheTypeError();
    void methodObjectsAreMadeOncePerPrototype();
    void prototypesLiveUnderHiddenNames();

private:
    std::unique_ptr<ScriptFrame> m_script;
    std::unique_ptr<SampleRef> m_sample;
    std::unique_ptr<SampleRef> m_item;
};

void BindingPatternTest::init()
{
    m_script = std::make_unique<ScriptFrame>();
    m_sample = std::make_unique<SampleRef>("one");
    m_item = std::make_unique<SampleRef>("an item");
    EntryScope scope;
    m_script->setGlobal("s", wrapSample(m_script->exec(), m_sample->impl));
    m_script->setGlobal("item", wrapSampleItem(m_script->exec(), m_item->impl));
}

void BindingPatternTest::cleanup()
{
    // The order counts. The frame goes first because its globals s and item refer to the wrappers;
    // collectAll() can then free them, and after that the two references release the
    // implementation objects. Counting before the collection would still find wrappers.
    m_script.reset();
    collectAll();
    m_sample.reset();
    m_item.reset();
    QCOMPARE(SampleImpl::s_alive, 0);
    QCOMPARE(SampleWrapper::s_alive, 0);
}

void BindingPatternTest::scripts_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("value table") << "[s.label, s.kind, s.hiddenNote].join()"
                                 << "one,7,note";
    QTest::newRow("write to a writable entry reaches the implementation") << "s.label = 'two'; s.label"
                                                                          << "two";
    QTest::newRow("write to a read-only entry is ignored") << "s.kind = 9; s.kind"
                                                           << "7";
    // By the language's rules a strict write to a read-only property throws a TypeError; the bound
    // table drops the write silently instead, so the snippet goes on and reads 7.
    QTest::newRow("read-only in strict code too") << "'use strict'; s.kind = 9; s.kind"
                                                  << "7";
    QTest::newRow("other names are plain properties") << "s.extra = 3; [s.extra, s.hasOwnProperty('extra')].join()"
                                                      << "3,true";
    QTest::newRow("derived wrapper: own table, then the base table") << "[item.detail, item.label, item.kind].join()"
                                                                     << "detail of an item,an item,7";
    QTest::newRow("derived wrapper writes through the base table") << "item.label = 'renamed'; item.label"
                                                                   << "renamed";
    QTest::newRow("derived read-only entry") << "item.detail = 'x'; item.detail"
                                             << "detail of an item";
    // hiddenNote is missing from the keys although the first row can read it: DontEnum hides an
    // entry from listing, not from lookup.
    QTest::newRow("enumeration skips DontEnum entries") << "Object.keys(s).sort().join()"
                                                        << "kind,label";
    QTest::newRow("methods through the prototype chain")
        << "[s.describe('x'), s.sum(2, 3), item.describe('y'), item.itemOnly()].join()"
        << "one x,5,an item y,item an item";
    QTest::newRow("wrappers have no methods of their own")
        << "[s.hasOwnProperty('describe'), 'describe' in s, typeof s.describe].join()"
        << "false,true,function";
    // The assignment and the delete have no effect, so f.length is still 2 for sum; describe takes
    // one parameter and itemOnly none.
    QTest::newRow("method length is the parameter count, fixed")
        << "var f = s.sum; f.length = 9; delete f.length; [f.length, s.describe.length, item.itemOnly.length].join()"
        << "2,1,0";
    // The replacement lands on the shared prototype, so s finds it there. Later rows are
    // unaffected because init() gives each a new frame.
    QTest::newRow("a script may replace a method")
        << "Sample.prototype.describe = function() { return 'mine'; }; s.describe()"
        << "mine";
    QTest::newRow("instanceof through the pseudo-constructor")
        << "[s instanceof Sample, item instanceof Sample, {} instanceof Sample].join()"
        << "true,true,false";
    QTest::newRow("pseudo-constructor is not callable")
        << "try { Sample(); 'called' } catch (e) { e instanceof TypeError }"
        << "true";
    QTest::newRow("prototype property is read-only and permanent")
        << "var p = Sample.prototype; Sample.prototype = 1; delete Sample.prototype; Sample.prototype === p"
        << "true";
    QTest::newRow("class name and string conversion") << "[Object.prototype.toString.call(item), String(s)].join()"
                                                      << "[object SampleItem],[object Sample]";
}

void BindingPatternTest::scripts()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(m_script->evaluate(code), expected);
}

void BindingPatternTest::wrongThisRaisesTheTypeError_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("message");
    QTest::newRow("plain object") << "s.describe.call({}, 'x')"
                                  << "Attempt at calling a function that expects a Sample on a Object";
    QTest::newRow("array") << "s.sum.apply([], [1, 2])"
                           << "Attempt at calling a function that expects a Sample on a Array";
    // The class check runs one way: a Sample method accepts the derived item, as
    // item.describe('y') shows above, but a SampleItem method refuses a plain Sample.
    QTest::newRow("base wrapper for a derived method")
        << "item.itemOnly.call(s)"
        << "Attempt at calling a function that expects a SampleItem on a Sample";
    QTest::newRow("another host object") << "s.describe.call(DOMException)"
                                         << "Attempt at calling a function that expects a Sample on a DOMException";
    // Without a this, a method gets the global object.
    QTest::newRow("method taken off its object") << "var f = s.describe; f()"
                                                 << "Attempt at calling a function that expects a Sample on a global";
}

void BindingPatternTest::wrongThisRaisesTheTypeError()
{
    QFETCH(QString, code);
    QFETCH(QString, message);
    // Puts the error's kind and message into one string, "true," followed by the message. If the
    // snippet does not throw, the result is 'no error' and the comparison fails.
    QCOMPARE(
        m_script->evaluate("try { " + code + "; 'no error' } catch (e) { [e instanceof TypeError, e.message].join() }"),
        "true," + message);
    // Nothing ran: the member would have changed the label.
    QCOMPARE(m_script->evaluate("s.label"), QStringLiteral("one"));
}

void BindingPatternTest::methodObjectsAreMadeOncePerPrototype()
{
    // item reaches describe through its own prototype and then Sample's, so one function object
    // serves both wrappers.
    QCOMPARE(m_script->evaluate("s.describe === item.describe && s.describe === Sample.prototype.describe"),
        QStringLiteral("true"));
    // Kept on the prototype with the entry's attributes: not enumerable there only if the table says so.
    QCOMPARE(m_script->evaluate("var d = Object.getOwnPropertyDescriptor(Sample.prototype, 'sum');"
                                " [d.enumerable, d.configurable, typeof d.value].join()"),
        QStringLiteral("true,false,function"));
    // A second interpreter has method objects of its own.
    ScriptFrame other;
    EntryScope scope;
    other.setGlobal("s", wrapSample(other.exec(), m_sample->impl));
    m_script->setGlobal("otherDescribe",
        other.global->get(other.exec(), Identifier("s")).getObject()->get(other.exec(), Identifier("describe")));
    // && yields its last operand, so "one z" proves two things: the function objects differ, and
    // one from another interpreter still accepts this interpreter's wrapper. Equal functions would
    // give "false".
    QCOMPARE(m_script->evaluate("otherDescribe !== s.describe && otherDescribe.call(s, 'z')"), QStringLiteral("one z"));
    // Lets go of the second wrapper and of the function borrowed from the other interpreter while
    // both frames still exist; cleanup() counts the living objects afterwards.
    other.evaluate("s = null");
    m_script->evaluate("otherDescribe = null");
}

void BindingPatternTest::prototypesLiveUnderHiddenNames()
{
    ExecState* exec = m_script->exec();
    EntryScope scope;
    JSObject* prototype = SampleProto::self(exec);
    // self() makes the prototype on first use and returns the same object from then on; the next
    // line finds it stored on the global object, which serves as the cache.
    QCOMPARE(SampleProto::self(exec), prototype);
    QCOMPARE(m_script->global->getDirect(Identifier::hidden("Sample.prototype")).getObject(), prototype);
    QCOMPARE(SampleItemProto::self(exec)->prototype().getObject(), prototype);
    QCOMPARE(prototype->prototype().getObject(), m_script->interpreter->builtinObjectPrototype());
    // Scripts cannot reach or list the hidden names, whatever they try.
    QCOMPARE(m_script->evaluate("var names = []; for (var n in this) names.push(n);"
                                " names.concat(Object.getOwnPropertyNames(this)).filter(function(n) {"
                                " return /prototype|constructor/.test(n) }).length"),
        QStringLiteral("0"));
    QCOMPARE(m_script->evaluate("this['Sample.prototype'] === undefined && this['[[Sample.prototype]]'] === undefined"),
        QStringLiteral("true"));
    // A new realm for the same global (a new page) starts without them.
    m_script->global->clearProperties();
    QVERIFY(m_script->global->getDirect(Identifier::hidden("Sample.prototype")).isUndefined());
    // With the cached entry gone, self() has to build a new prototype. The old pointer is used for
    // comparison only and not read through.
    QVERIFY(SampleProto::self(exec) != prototype);
}

QTEST_GUILESS_MAIN(BindingPatternTest)

#include "tst_binding_pattern.moc"
