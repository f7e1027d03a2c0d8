// Array buffers and typed-array views as page scripts use them: the construction forms, the store
// conversions of the eight element types, the bounds every view keeps inside its buffer, and the
// clamped copies of slice, set and subarray.

#include "bound_page.h"

#include "core/memory_budget.h"

#include <QTest>

using namespace Sarv;

namespace {

// bytes(x): a buffer's or view's bytes joined by commas; outcome(f): "RangeError", "TypeError",
// "DOM <code>" or "none <value>" for what f does.
const char s_helpers[]
    = "function bytes(x) { var v = x instanceof Object && 'byteOffset' in x ? x : new Uint8Array(x);"
      "  var out = []; for (var i = 0; i < v.length; ++i) out.push(v[i]); return out.join(','); }"
      "function seq(n) { var b = new ArrayBuffer(n), v = new Uint8Array(b); for (var i = 0; i < n; ++i) v[i] = i;"
      "  return b; }"
      "function outcome(f) { try { return 'none ' + f(); } catch (e) {"
      "  if (e instanceof RangeError) return 'RangeError'; if (e instanceof TypeError) return 'TypeError';"
      "  return 'DOM ' + e.code; } }";

// bytes() reads a buffer through a Uint8Array but lists a view's elements as the view itself gives
// them, so an Int16Array of four elements shows four numbers, not eight. seq(n) makes a buffer
// that holds 0 to n - 1, so in the copying rows each value shows which position it came from.
struct TypedArrayPage : BoundPage {
    TypedArrayPage()
        : BoundPage(QStringLiteral("<!DOCTYPE html><html><body><p id='p'>typed</p></body></html>"))
    {
        // The helpers are function declarations only, so a script that loaded without error
        // evaluates to undefined.
        QCOMPARE(evaluate(QString::fromLatin1(s_helpers)), QStringLiteral("undefined"));
    }
};

} // namespace

class TypedArraysTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls init() before and cleanup() after every test function and every data row, so
    // globals, kept buffers and a changed budget limit end with the row that made them.
    void init() { m_page.reset(new TypedArrayPage); }
    void cleanup() { m_page.reset(); }

    void scriptResults_data();
    void scriptResults();
    void storeConversions_data();
    void storeConversions();
    void viewKeepsItsBufferThroughCollection();
    void buffersOfAPageShareOneBudget_data();
    void buffersOfAPageShareOneBudget();
    void budgetComesBackWhenBuffersGo();
    void constructorsAndPrototypes();
    void instancesOfTheirConstructors_data();
    void instancesOfTheirConstructors();

private:
    // Set for the duration of one row; the test functions may use it without a null check because
    // init() has run before them.
    std::unique_ptr<TypedArrayPage> m_page;
};

void TypedArraysTest::scriptResults_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // Lets the rows below be written as plain string literals: the name of the row, the script,
    // and the text its last value must give.
    auto row = [](const char* name, const char* code, const char* expected) {
        QTest::newRow(name) << QString::fromLatin1(code) << QString::fromLatin1(expected);
    };

    // Buffer lengths: only positive finite numbers count, truncated.
    row("buffer lengths",
        "[new ArrayBuffer().byteLength, new ArrayBuffer(-5).byteLength, new ArrayBuffer(NaN).byteLength,"
        " new ArrayBuffer(Infinity).byteLength, new ArrayBuffer('8').byteLength, new ArrayBuffer(3.9).byteLength]"
        ".join()",
        "0,0,0,0,0,3");
    // A fraction is cut off, not rounded, so 3.9 gives three bytes, all of them zero.
    row("buffer is zero-filled", "bytes(new ArrayBuffer(3.9))", "0,0,0");
    row("buffer byteLength is read-only", "var b = new ArrayBuffer(4); b.byteLength = 99; b.byteLength", "4");
    row("buffer class", "Object.prototype.toString.call(new ArrayBuffer(1))", "[object ArrayBuffer]");
    // A single buffer may hold 256 MB; this asks for one byte more and must be refused with an
    // exception, not with a shorter buffer.
    row("buffer above the limit", "outcome(function () { return new ArrayBuffer(256 * 1024 * 1024 + 1); })",
        "RangeError");

    // The copy clamps its range to the buffer, under both names.
    row("splice all", "bytes(seq(10).splice()) + ' ' + bytes(seq(10).splice(0))",
        "0,1,2,3,4,5,6,7,8,9 0,1,2,3,4,5,6,7,8,9");
    row("splice from 3", "bytes(seq(10).splice(3))", "3,4,5,6,7,8,9");
    // A negative index counts from the end: 10 - 3 = 7, so the copy holds the bytes 7, 8 and 9.
    row("splice from -3", "bytes(seq(10).splice(-3))", "7,8,9");
    row("splice 2 to 5", "bytes(seq(10).splice(2, 5))", "2,3,4");
    // The end is exclusive: -2 becomes 8, and the last byte copied is number 7.
    row("splice 2 to -2", "bytes(seq(10).splice(2, -2))", "2,3,4,5,6,7");
    row("splice end beyond the length", "bytes(seq(10).splice(2, 100))", "2,3,4,5,6,7,8,9");
    // -20 + 10 is still negative and is raised to 0, so the copy runs from the first byte up to 5.
    row("splice begin below -length", "bytes(seq(10).splice(-20, 5))", "0,1,2,3,4");
    // An end before the begin gives an empty buffer; the two are not swapped and no negative
    // length arises.
    row("splice reversed", "seq(10).splice(5, 2).byteLength", "0");
    // Numeric strings are not converted for the range, and the result is empty, although the
    // numbers 2 and 3 would have given one byte.
    row("splice non-numbers", "seq(4).splice('2', '3').byteLength", "0");
    row("slice is the same copy", "bytes(seq(10).slice(2, 100))", "2,3,4,5,6,7,8,9");
    // Writing to the copy leaves the source as it was, so the two buffers do not share their
    // bytes.
    row("splice copies", "var b = seq(4), c = b.splice(0); new Uint8Array(c)[0] = 99; bytes(b) + ' ' + bytes(c)",
        "0,1,2,3 99,1,2,3");
    // A view is not a buffer, even though it has one, and the method refuses it as this.
    row("splice on a view", "outcome(function () { return new ArrayBuffer(2).splice.call(new Uint8Array(2), 0); })",
        "TypeError");

    // Construction forms.
    row("count form",
        "var v = new Int16Array(4); [v.length, v.byteLength, v.byteOffset, v.buffer.byteLength,"
        " bytes(v)].join(' ')",
        "4 8 0 8 0,0,0,0");
    row("count form, bad counts",
        "[new Int8Array(-1).length, new Int8Array(NaN).length, new Int8Array(2.7).length].join()", "0,0,2");
    // 32 * 1024 * 1024 elements of eight bytes are exactly 256 MB, so one more goes beyond the
    // limit. The limit counts bytes, and the element count has to be multiplied without
    // overflowing before it is compared.
    row("count above the limit", "outcome(function () { return new Float64Array(32 * 1024 * 1024 + 1); })",
        "RangeError");
    // The view covers the bytes 2 to 7. Storing -1 in element 0 sets the bytes 2 and 3 to 255, and
    // 0x0102 in element 2 lands in the bytes 6 and 7 as 2, 1, the low byte first, so the expected
    // text is that of a little-endian machine.
    row("buffer form shares",
        "var b = new ArrayBuffer(16), v = new Int16Array(b, 2, 3); v[0] = -1; v[2] = 0x0102;"
        "[v.byteOffset, v.byteLength, v.length, bytes(new Uint8Array(b, 0, 8))].join(' ')",
        "2 6 3 0,0,255,255,0,0,2,1");
    // An offset that is no multiple of the element size is accepted. Seven bytes remain, which is
    // room for three whole elements; byteLength still says 7, but the last byte cannot be reached
    // through the view. Element 2 lies in the bytes 5 and 6, hence 4, 3 there.
    row("buffer form, unaligned rest",
        "var b = new ArrayBuffer(8), v = new Int16Array(b, 1); v[2] = 0x0304;"
        "[v.byteOffset, v.byteLength, v.length, bytes(b)].join(' ')",
        "1 7 3 0,0,0,0,0,4,3,0");
    // An explicit length of 0 means the same as no length: the view takes all 16 bytes.
    row("buffer form, zero length is the rest", "new Int8Array(new ArrayBuffer(16), 0, 0).length", "16");
    // An offset equal to the buffer's length is still valid and gives an empty view; only an
    // offset past it is an error.
    row("buffer form, offset at the end", "new Int8Array(new ArrayBuffer(16), 16).length", "0");
    row("buffer form, offset beyond", "outcome(function () { return new Int8Array(new ArrayBuffer(16), 20); })",
        "RangeError");
    // Four elements take 16 bytes, and from offset 4 they would end at 20, past the 16 there are.
    row("buffer form, length beyond", "outcome(function () { return new Int32Array(new ArrayBuffer(16), 4, 4); })",
        "RangeError");
    // An offset far beyond the integer range has to be refused, not wrapped or cut down to one
    // that happens to fit.
    row("buffer form, huge offset", "outcome(function () { return new Uint8Array(new ArrayBuffer(16), 1e300, 1); })",
        "RangeError");
    // The counterpart to the row that fails: 4 + 3 * 4 = 16 ends exactly at the end of the buffer.
    row("buffer form, fits exactly", "new Int32Array(new ArrayBuffer(16), 4, 3).length", "3");
    // Each element goes through the store conversion of the type: the text '2' is no number and
    // leaves 0, 300 keeps its low byte, 300 - 256 = 44, and -1 becomes 255.
    row("array form", "bytes(new Uint8Array([1, '2', 300, -1]))", "1,0,44,255");
    row("same-type view copies",
        "var a = new Int8Array([1, 2, 3]), c = new Int8Array(a); c[0] = 9; bytes(a) + ' ' + bytes(c) + ' '"
        " + (a.buffer === c.buffer)",
        "1,2,3 9,2,3 false");
    // Only a view of the same type is copied by the constructor. One of another type is not
    // converted element by element; the result is empty.
    row("other-type view gives empty", "new Int8Array(new Uint8Array([1, 2])).length", "0");
    // Even a view without elements has a buffer object, of length 0, so reading buffer.byteLength
    // works on it.
    row("other arguments give empty",
        "[new Int8Array('3').length, new Int8Array(true).length, new Int8Array(null).length,"
        " new Int8Array().length, new Int8Array({length: 3}).length, new Int8Array().buffer.byteLength].join()",
        "0,0,0,0,0,0");

    // Elements and properties.
    row("index past the end", "var v = new Int8Array(10); v[10] = 5; [v[10], v.hasOwnProperty('10')].join()", ",false");
    // The store is dropped as a whole: the element keeps its 7 and is neither set to 12 nor
    // cleared.
    row("string store ignored", "var v = new Int8Array(1); v[0] = 7; v[0] = '12'; v[0]", "7");
    row("view properties are read-only",
        "var v = new Int8Array(4); v.length = 1; v.byteLength = 1; v.byteOffset = 3; v.buffer = null;"
        "[v.length, v.byteLength, v.byteOffset, v.buffer instanceof Object].join()",
        "4,4,0,true");
    // Reading buffer twice must give the same object, or properties a script puts on it would be
    // lost.
    row("buffer is one object", "var v = new Int8Array(2); v.buffer === v.buffer", "true");
    row("ordinary properties", "var v = new Int8Array(2); v.name = 'x'; v.name", "x");
    row("class names",
        "Object.prototype.toString.call(new Int8Array(1)) + Object.prototype.toString.call("
        "new Float64Array(1))",
        "[object ArrayBufferInt8][object ArrayBufferFloat64]");
    row("BYTES_PER_ELEMENT on constructors",
        "[Int8Array.BYTES_PER_ELEMENT, Uint8Array.BYTES_PER_ELEMENT, Int16Array.BYTES_PER_ELEMENT,"
        " Uint16Array.BYTES_PER_ELEMENT, Int32Array.BYTES_PER_ELEMENT, Uint32Array.BYTES_PER_ELEMENT,"
        " Float32Array.BYTES_PER_ELEMENT, Float64Array.BYTES_PER_ELEMENT].join()",
        "1,1,2,2,4,4,4,8");
    // Both reads give undefined, which join() writes as nothing, so only the comma is left.
    row("no BYTES_PER_ELEMENT on views",
        "var v = new Int8Array(1); [v.BYTES_PER_ELEMENT, Object.getPrototypeOf(v).BYTES_PER_ELEMENT].join()", ",");

    // set: the offset is where writing starts in the target; the source is read from its start.
    row("set at an offset", "var t = new Int8Array(5); t.set(new Int8Array([7, 8]), 2); bytes(t)", "0,0,7,8,0");
    row("set without offset", "var t = new Int8Array(3); t.set(new Int8Array([1, 2, 3])); bytes(t)", "1,2,3");
    // Two elements from offset 2 would end at 4, past the length of 3. The check comes before any
    // write, so the target keeps all its ones and not just the first two.
    row("set that does not fit",
        "var t = new Int8Array([1, 1, 1]); outcome(function () { t.set(new Int8Array([7, 8]), 2); }) + ' ' + bytes(t)",
        "DOM 1 1,1,1");
    row("set from a longer source",
        "var t = new Int8Array(2); outcome(function () { t.set(new Int8Array(3)); }) + ' ' + bytes(t)", "DOM 1 0,0");
    // Elements of an array are converted as in a plain store, so 300 becomes 44 here too.
    row("set from an array at an offset", "var t = new Uint8Array(4); t.set([1, 300], 1); bytes(t)", "0,1,44,0");
    row("set from an array that does not fit",
        "var t = new Uint8Array(2); outcome(function () { t.set([1, 2], 1); }) + ' ' + bytes(t)", "DOM 1 0,0");
    // Source and target overlap: the bytes 0 to 3 go to 2 to 5. A simple copy from front to back
    // would read bytes it had already overwritten and give 0,1,0,1,0,1, so the source has to be
    // read as it was before the call.
    row("set overlapping in one buffer",
        "var b = seq(6), whole = new Uint8Array(b), part = new Uint8Array(b, 0, 4); whole.set(part, 2); bytes(b)",
        "0,1,0,1,2,3");
    // Views of another type, array-like objects and numbers are ignored without an exception,
    // unlike a source that is too long.
    row("set from other types does nothing",
        "var t = new Int8Array(2); t.set(new Uint8Array([5, 5])); t.set({0: 5, length: 1}); t.set(5); bytes(t)", "0,0");
    // A this of another type is refused as in every method table, and nothing is written.
    row("set with a foreign this",
        "var t = new Uint8Array(2); outcome(function () { new Int8Array(1).set.call(t, new Uint8Array([4, 4])); })"
        " + ' ' + bytes(t)",
        "TypeError 0,0");

    // subarray: clamped, sharing the buffer, and empty for an empty range.
    row("subarray from 3", "bytes(new Int8Array(seq(10)).subarray(3))", "3,4,5,6,7,8,9");
    row("subarray from -3", "bytes(new Int8Array(seq(10)).subarray(-3))", "7,8,9");
    row("subarray 2 to 5", "bytes(new Int8Array(seq(10)).subarray(2, 5))", "2,3,4");
    row("subarray 2 to -2", "bytes(new Int8Array(seq(10)).subarray(2, -2))", "2,3,4,5,6,7");
    row("subarray end beyond", "bytes(new Int8Array(seq(10)).subarray(0, 100))", "0,1,2,3,4,5,6,7,8,9");
    // An empty or reversed range, or one that begins at the end, gives a view of length 0; it is
    // not mistaken for the rest of the buffer, as a length of 0 is in the constructor.
    row("subarray empty ranges",
        "var v = new Int8Array(seq(10)); [v.subarray(2, 2).length, v.subarray(5, 2).length, v.subarray(10).length]"
        ".join()",
        "0,0,0");
    row("subarray begin below -length", "bytes(new Int8Array(seq(4)).subarray(-20))", "0,1,2,3");
    // The begin counts in elements from the start of this view: offset 2 + 1 * 2 bytes = 4, and 3
    // - 1 = 2 elements.
    row("subarray of an offset view",
        "var v = new Int16Array(seq(12), 2, 4), s = v.subarray(1, 3); [s.byteOffset, s.length].join()", "4,2");
    // s[0] is v[1], so the 9 shows up in the original view. Index 5 is past the two elements of s
    // and that store is dropped.
    row("subarray shares",
        "var v = new Int8Array(4), s = v.subarray(1, 3); s[0] = 9; s[5] = 9; [bytes(v), s.buffer === v.buffer].join(' "
        "')",
        "0,9,0,0 true");
    row("subarray with a foreign this",
        "outcome(function () { return new Int8Array(2).subarray.call(new Int16Array(2), 1); })", "TypeError");
    // The expected class in the message is the internal name ArrayBufferInt8, the one
    // Object.prototype.toString reports as well, not the constructor's name.
    row("the message of a foreign this", "try { new Int8Array(1).subarray.call({}, 0); 'ran' } catch (e) { e.message }",
        "Attempt at calling a function that expects a ArrayBufferInt8 on a Object");
}

void TypedArraysTest::scriptResults()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(m_page->evaluate(code), expected);
}

// The signed and the narrow types behave as if the number were first clamped to 32 signed bits and
// then cut to its low bits. For Int8Array, 1e10 becomes 2147483647, whose low byte 255 reads as
// -1, and 40000 is 0x9C40, whose low byte is 64. NaN gives 0, and fractions are cut towards zero.
void TypedArraysTest::storeConversions_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("expected");
    // All eight types store this one list, so their rows can be compared position by position.
    const QString values = QStringLiteral("300, -1, 1e10, 40000, 3e9, -2.9, NaN, -Infinity, 0.5");
    auto row = [&](const char* type, const char* expected) {
        QTest::newRow(type) << QString::fromLatin1(type) << values << QString::fromLatin1(expected);
    };
    row("Int8Array", "44,-1,-1,64,-1,-2,0,0,0");
    row("Uint8Array", "44,255,255,64,255,254,0,0,0");
    // 40000 does not fit in 16 signed bits and reads as 40000 - 65536 = -25536.
    row("Int16Array", "300,-1,-1,-25536,-1,-2,0,0,0");
    row("Uint16Array", "300,65535,65535,40000,65535,65534,0,0,0");
    row("Int32Array", "300,-1,2147483647,40000,2147483647,-2,0,-2147483648,0");
    // This type clamps to its own range and does not wrap: -1 becomes 0, 3e9 is kept, and 1e10
    // stops at 4294967295.
    row("Uint32Array", "300,0,4294967295,40000,3000000000,0,0,0,0");
    // -2.9 has no exact 32-bit form, so reading it back shows the nearest one, while Float64Array
    // returns the number unchanged. NaN and the infinity survive in both.
    row("Float32Array", "300,-1,10000000000,40000,3000000000,-2.9000000953674316,NaN,-Infinity,0.5");
    row("Float64Array", "300,-1,10000000000,40000,3000000000,-2.9,NaN,-Infinity,0.5");
    // What is too large becomes an infinity and what is too small becomes 0. 3.4028235e38 rounds
    // to the largest finite value and must not turn into an infinity.
    QTest::newRow("Float32Array beyond its range")
        << QStringLiteral("Float32Array") << QStringLiteral("1e39, -1e39, 3.4028235e38, 1e-50")
        << QStringLiteral("Infinity,-Infinity,3.4028234663852886e+38,0");
}

void TypedArraysTest::storeConversions()
{
    QFETCH(QString, type);
    QFETCH(QString, stored);
    QFETCH(QString, expected);
    // Each value is stored by index, the path an ordinary script assignment takes, and not through
    // the constructor's array form. bytes() then lists the elements as the view reads them.
    const QString code = QStringLiteral("var src = [%1], v = new %2(src.length);"
                                        "for (var i = 0; i < src.length; ++i) v[i] = src[i]; bytes(v)")
                             .arg(stored, type);
    QCOMPARE(m_page->evaluate(code), expected);
}

void TypedArraysTest::viewKeepsItsBufferThroughCollection()
{
    // Only the view holds the buffer: it must survive collections, and its bytes with it.
    QCOMPARE(m_page->evaluate(QStringLiteral("var keep = new Uint8Array(new ArrayBuffer(4), 1, 2); keep[1] = 77;"
                                             "keep.buffer.tag = 'mine'; 0")),
        QStringLiteral("0"));
    // Stops early once collect() reports false, and runs three times at most.
    for (int i = 0; i < 3 && m_page->interpreter()->collect(); ++i) { }
    // The bytes alone could come from a new wrapper around the same memory. The tag is an ordinary
    // property of the buffer object, so it is only there if that very object survived.
    QCOMPARE(m_page->evaluate(QStringLiteral("[keep[1], keep.buffer.byteLength, keep.buffer.tag].join()")),
        QStringLiteral("77,4,mine"));
    // A view and its buffer that nothing refers to any more go together.
    QCOMPARE(m_page->evaluate(QStringLiteral("keep = null; 0")), QStringLiteral("0"));
    bool freed = false;
    // collect() has to report at least once that it freed something after the last reference was
    // dropped.
    for (int i = 0; i < 5 && m_page->interpreter()->collect(); ++i)
        freed = true;
    QVERIFY(freed);
}

// Room for eight buffers of 8 MB and what else the page holds, not for nine.
constexpr quint64 s_pageBufferLimit = 68 * 1024 * 1024;
// Appended to a row's definition of make(). It keeps each result alive in kept until one is
// refused, so the text gives how many fitted and the name of the error. All 41 calls would need
// 328 MB if each took a buffer of its own.
const char s_keepUntilRefused[]
    = "var kept = [], error = 'none';"
      "try { for (var i = 0; i < 41; ++i) kept.push(make(i)); } catch (e) { error = e.name; }"
      "kept.length + ' ' + error";

// The last row keeps no buffer, but each one refers to itself, so dropping it leaves a cycle. Only
// the newest stays reachable, through cycle.b. All 41 calls can succeed only if the unreachable
// ones are collected when the budget runs short.
void TypedArraysTest::buffersOfAPageShareOneBudget_data()
{
    QTest::addColumn<QString>("make");
    QTest::addColumn<QString>("expected");
    // Each 8 MB, under the limit of one buffer; eight of them fill the page's budget, and the ninth is
    // refused however it is made.
    QTest::newRow("buffers") << "function make() { return new ArrayBuffer(8 * 1024 * 1024); }"
                             << "8 RangeError";
    // 1024 * 1024 elements of eight bytes are 8 MB, so a buffer made by a view counts just like
    // one the script makes itself.
    QTest::newRow("views of their own buffers") << "function make() { return new Float64Array(1024 * 1024); }"
                                                << "8 RangeError";
    // The source b already takes one of the eight places, which leaves seven for its copies.
    QTest::newRow("copies of one buffer") << "var b = new ArrayBuffer(8 * 1024 * 1024);"
                                             "function make() { return b.splice(0); }"
                                          << "7 RangeError";
    // v takes the first 8 MB, so here too only seven copies fit.
    QTest::newRow("copying views") << "var v = new Uint8Array(8 * 1024 * 1024);"
                                      "function make() { return new Uint8Array(v); }"
                                   << "7 RangeError";
    // Views sharing a buffer take nothing more.
    QTest::newRow("views sharing one buffer") << "var b = new ArrayBuffer(8 * 1024 * 1024);"
                                                 "function make(i) { return new Uint8Array(b, i); }"
                                              << "41 none";
    // Buffers the page lets go of are given back, by the collector if need be.
    QTest::newRow("buffers let go of") << "var cycle = {}; function make() { var b = new ArrayBuffer(8 * 1024 * 1024);"
                                          " b.self = b; b.other = cycle; cycle.b = b; return 0; }"
                                       << "41 none";
}

void TypedArraysTest::buffersOfAPageShareOneBudget()
{
    QFETCH(QString, make);
    QFETCH(QString, expected);
    // The limit is lowered before the script runs, so the refusal comes from the page's total and
    // not from the limit for a single buffer.
    m_page->interpreter()->memoryBudget()->setLimit(s_pageBufferLimit);
    QCOMPARE(m_page->evaluate(make + QLatin1String(s_keepUntilRefused)), expected);
    // Holds after a refusal too: a buffer that was not granted must not stay counted.
    QVERIFY(m_page->interpreter()->memoryBudget()->used() <= s_pageBufferLimit);
}

void TypedArraysTest::budgetComesBackWhenBuffersGo()
{
    DOM::MemoryBudget* budget = m_page->interpreter()->memoryBudget();
    budget->setLimit(s_pageBufferLimit);
    // The page may already have something counted, so what follows is measured against this value
    // and not against zero.
    const quint64 before = budget->used();
    QCOMPARE(m_page->evaluate(
                 QStringLiteral("var source = new ArrayBuffer(10);"
                                "var kept = [new ArrayBuffer(1000), new Int16Array(500), source.splice(2)]; 0")),
        QStringLiteral("0"));
    // The source has 10 bytes, the plain buffer 1000, the view 500 * 2 = 1000, and the copy from
    // index 2 has 10 - 2 = 8. Only the bytes of the buffers count, with nothing added for the
    // objects around them.
    QCOMPARE(budget->used() - before, quint64(10 + 1000 + 1000 + 8));
    QCOMPARE(m_page->evaluate(QStringLiteral("kept = source = null; 0")), QStringLiteral("0"));
    // The wrappers hold the buffers, so the bytes come back only when the collector has removed
    // them; the loop ends at the first pass that reports nothing.
    for (int i = 0; i < 5 && m_page->interpreter()->collect(); ++i) { }
    QCOMPARE(budget->used(), before);
}

void TypedArraysTest::constructorsAndPrototypes()
{
    // The last entry checks that two views of one type share a single prototype object.
    QCOMPARE(m_page->evaluate(QStringLiteral("[typeof ArrayBuffer, typeof Int8Array, new Float32Array(2) instanceof"
                                             " Object, Object.getPrototypeOf(new Int8Array(1)) ==="
                                             " Object.getPrototypeOf(new Int8Array(2))].join()")),
        QStringLiteral("function,function,true,true"));
}

// Every read of a typed-array name gives a new constructor; a view is an instance of each of its own
// type's, and of no other type's.
void TypedArraysTest::instancesOfTheirConstructors_data()
{
    QTest::addColumn<QString>("name");
    for (const char* name : {"Int8Array", "Uint8Array", "Int16Array", "Uint16Array", "Int32Array", "Uint32Array",
             "Float32Array", "Float64Array"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TypedArraysTest::instancesOfTheirConstructors()
{
    QFETCH(QString, name);
    // Picks a type that differs from the one under test: Uint8Array for Int8Array itself,
    // Int8Array for the other seven.
    const QString other
        = name == QLatin1String("Int8Array") ? QStringLiteral("Uint8Array") : QStringLiteral("Int8Array");
    // C holds one constructor, while each further mention of the name reads another. They all have
    // to carry the same prototype object, which the last entry checks directly; otherwise v would
    // be an instance of only the constructor that made it.
    QCOMPARE(m_page->evaluate(QStringLiteral("var C = %1, v = new %1(2);"
                                             "[v instanceof %1, v instanceof C, new C(1) instanceof %1,"
                                             " v instanceof %2, new %2(1) instanceof %1, [] instanceof %1,"
                                             " %1.prototype === Object.getPrototypeOf(v)].join()")
                                  .arg(name, other)),
        QStringLiteral("true,true,true,false,false,false,true"));
}

QTEST_MAIN(TypedArraysTest)

#include "tst_typed_arrays.moc"
