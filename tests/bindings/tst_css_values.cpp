/*
 * Runs short scripts against wrapped CSS values and compares each script's text result with an
 * expected string. In the table-driven value test the path goes from CSS text to a held
 * declaration block, then to a wrapper set as the global "style", and from there to the script
 * that reads it. Another test builds value objects directly in C++ and wraps them, for kinds the
 * table does not reach. All tests share one script frame, which is made anew before every test
 * function or data row and dropped, followed by a collection, after it.
 */
#include "binding_test_support.h"
#include "css_binding_fixture.h"

#include "bindings/css_declarations.h"
#include "bindings/css_values.h"
#include "css/css_value_impl.h"
#include "platform/sarv/heap.h"

#include <QtTest>

using namespace Sarv;

// CSS values as scripts see them, reached through a block's getPropertyCSSValue: value and unit types in
// the engine's numbering, the typed accessors and their errors, colours, rects and value lists.
class CSSValuesTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    // Qt Test pairs a slot with the one of the same name ending in _data: the data slot fills a
    // table first, and the test slot then runs once per row. The two names must stay in step, or
    // the rows are no longer found.
    void values_data();
    void values();
    void wrapperClassFollowsTheValueKind();
    void constantObjects_data();
    void constantObjects();

private:
    // Lives from init() to cleanup(). A test may drop it earlier, as
    // wrapperClassFollowsTheValueKind() does, because resetting an empty pointer in cleanup() does
    // nothing.
    std::unique_ptr<ScriptFrame> m_script;
};

void CSSValuesTest::init()
{
    m_script = std::make_unique<ScriptFrame>();
}

void CSSValuesTest::cleanup()
{
    // The frame goes before the collection, so that what only its globals kept reachable can be
    // collected here and does not reach the next row.
    m_script.reset();
    collectAll();
}

void CSSValuesTest::values_data()
{
    QTest::addColumn<QString>("cssText");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // Shared by the rows that need a length whose unit is not pixels. The first row reads it as
    // value type 1, unit type 3 and text "2em"; the constant table further down lists 3 as
    // CSS_EMS.
    const QString width = QStringLiteral("width: 2em");
    QTest::newRow("primitive and unit type") << width
                                             << "var v = style.getPropertyCSSValue('width'); v.cssValueType + ',' + "
                                                "v.primitiveType + ',' + v.cssText"
                                             << "1,3,2em";
    // The script asks for unit 7, pixels, of a value held in em. The answer is the bare stored
    // number 2, so callers must look at primitiveType before they use the result.
    QTest::newRow("getFloatValue does not convert") << width << "style.getPropertyCSSValue('width').getFloatValue(7)"
                                                    << "2";
    // In this numbering CSS_CHS and CSS_REMS take 5 and 6, which puts CSS_PX at 7. Scripts with a
    // hard-coded 5 for pixels would ask for another unit here.
    QTest::newRow("pixels are unit 7") << "width: 5px"
                                       << "style.getPropertyCSSValue('width').primitiveType"
                                       << "7";
    QTest::newRow("getStringValue of an identifier") << "display: block"
                                                     << "var v = style.getPropertyCSSValue('display'); v.primitiveType "
                                                        "+ ',' + (v.getStringValue() === '')"
                                                     << "23,true";
    QTest::newRow("getFloatValue of an identifier reads 0") << "display: block"
                                                            << "style.getPropertyCSSValue('display').getFloatValue(1)"
                                                            << "0";
    // A value that is no colour still yields a colour object instead of null or an error. Its
    // three parts are plain numbers, type 1, with the value 0. The rect and counter accessors
    // below differ: they answer null for the wrong kind.
    QTest::newRow("getRGBColorValue of a length")
        << width
        << "var c = style.getPropertyCSSValue('width').getRGBColorValue(); [c.red, c.green, c.blue].map("
           "function (p) { return p.primitiveType + ':' + p.getFloatValue(1) }).join(' ')"
        << "1:0 1:0 1:0";
    // The hex pairs become decimal parts: ff is 255, 80 is 128 and 00 is 0.
    QTest::newRow("getRGBColorValue of a colour")
        << "color: #ff8000"
        << "var c = style.getPropertyCSSValue('color').getRGBColorValue(); c.red.getFloatValue(1) + ',' + "
           "c.green.getFloatValue(1) + ',' + c.blue.getFloatValue(1)"
        << "255,128,0";
    // Colour objects and their parts have no lasting identity, so scripts cannot compare them with
    // === or rely on properties they put on them. The value itself does keep one wrapper, as the
    // row that reads the same value twice shows.
    QTest::newRow("red read twice gives two objects")
        << "color: red"
        << "var c = style.getPropertyCSSValue('color').getRGBColorValue(); (c.red !== c.red) + ',' + "
           "(style.getPropertyCSSValue('color').getRGBColorValue() !== c)"
        << "true,true";
    QTest::newRow("getRectValue of a number is null") << "z-index: 3"
                                                      << "style.getPropertyCSSValue('z-index').getRectValue()"
                                                      << "null";
    QTest::newRow("getCounterValue of a length is null")
        << width << "style.getPropertyCSSValue('width').getCounterValue()"
        << "null";
    // The sides come in the order top, right, bottom, left, the same as in the CSS text. Unlike a
    // colour's parts, a side read twice is the same object.
    QTest::newRow("a rect's sides")
        << "clip: rect(1px, 2px, 3px, 4px)"
        << "var r = style.getPropertyCSSValue('clip').getRectValue(); [r.top, r.right, r.bottom, r.left].map("
           "function (s) { return s.getFloatValue(7) }).join(' ') + ',' + (r.top === r.top)"
        << "1 2 3 4,true";
    // Three names give the valid indices 0 to 2. Index 3 is absent for the "in" operator, and
    // item() answers null both past the end and for -1. An indexed read and item() must lead to
    // the same wrapper.
    QTest::newRow("a value list's indices and item")
        << "font-family: alpha, beta, gamma"
        << "var l = style.getPropertyCSSValue('font-family'); l.cssValueType + ',' + l.length + ',' + l[2].cssText "
           "+ ',' + (3 in l) + ',' + l.item(3) + ',' + l.item(-1) + ',' + (l.item(0) === l[0])"
        << "2,3,gamma,false,null,null,true";
    QTest::newRow("the same value object twice") << "color: red"
                                                 << "style.getPropertyCSSValue('color') === "
                                                    "style.getPropertyCSSValue('color')"
                                                 << "true";
    QTest::newRow("cssText writes change nothing but convert")
        << "width: 2em"
        << "var v = style.getPropertyCSSValue('width'); var seen = false; v.cssText = { toString: function () { "
           "seen = true; return '3px' } }; v.cssText + ',' + seen"
        << "2em,true";
    // Unit 7 with the number 5 turns 2em into 5px, so the write replaces both the number and the
    // unit type.
    QTest::newRow("setFloatValue with a number unit") << width
                                                      << "var v = style.getPropertyCSSValue('width'); "
                                                         "v.setFloatValue(7, 5); v.cssText + ',' + v.primitiveType"
                                                      << "5px,7";
    // Unit 21 is CSS_STRING, which holds no number, so the call throws. The catch branch also
    // reads cssText, to show that the refused write left 2em in place.
    QTest::newRow("setFloatValue with a string unit raises 1000")
        << width
        << "var v = style.getPropertyCSSValue('width'); try { v.setFloatValue(21, 5); 'no error' } catch "
           "(e) { e.name + ' ' + e.code + ',' + v.cssText }"
        << "CSS Exception 0,2em";
    // 65543 is 65536 + 7. Cut down to 16 bits it would become 7, a valid pixel unit, and the write
    // would go through; the range must therefore be checked on the full number.
    QTest::newRow("setFloatValue with a unit beyond every code raises 1000")
        << width
        << "var v = style.getPropertyCSSValue('width'); try { v.setFloatValue(65543, 5); 'no error' } "
           "catch (e) { e.name + ' ' + e.code + ',' + v.cssText }"
        << "CSS Exception 0,2em";
    QTest::newRow("setStringValue with a number unit raises 1000")
        << "display: block"
        << "var v = style.getPropertyCSSValue('display'); try { v.setStringValue(7, 'x'); 'no error' } catch (e) "
           "{ e.name + ' ' + e.code + ',' + v.cssText }"
        << "CSS Exception 0,block";
    QTest::newRow("setStringValue with a string unit")
        << "display: block"
        << "var v = style.getPropertyCSSValue('display'); v.setStringValue(21, 'x'); v.primitiveType + ',' + "
           "v.getStringValue()"
        << "21,x";
    // The check is made on the object the method is called on, not on the one it was read from.
    // The message names the expected class and the class it met.
    QTest::newRow("a method on another object")
        << width
        << "try { style.getPropertyCSSValue('width').getFloatValue.call({}, 7); 'no error' } catch (e) { "
           "e.message }"
        << "Attempt at calling a function that expects a CSSPrimitiveValue on a Object";
    QTest::newRow("class names") << "width: 2em; font-family: a, b"
                                 << "String(style.getPropertyCSSValue('width')) + ',' + "
                                    "String(style.getPropertyCSSValue('font-family')) + ',' + "
                                    "String(style.getPropertyCSSValue('width').getRGBColorValue())"
                                 << "[object CSSPrimitiveValue],[object CSSValueList],[object RGBColor]";
}

void CSSValuesTest::values()
{
    QFETCH(QString, cssText);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // The block is held here for the whole row, because the script works on it through the wrapper
    // made from it.
    HeldBlock held(cssText);
    EntryScope scope;
    m_script->setGlobal("style", wrapStyleDeclaration(m_script->exec(), held.block));
    QCOMPARE(m_script->evaluate(code), expected);
    // The global is cleared while the block is still held. The frame outlives this method, and
    // would otherwise keep the wrapper reachable until cleanup().
    m_script->evaluate(QStringLiteral("style = null"));
}

namespace {

// Takes the one reference a test holds on a value and lets it go at the end, also when a check fails.
struct ValueRef {
    explicit ValueRef(DOM::CSSValueImpl* value)
        : value(value)
    {
        value->ref();
    }
    ~ValueRef() { value->deref(); }
    ValueRef(const ValueRef&) = delete;
    ValueRef& operator=(const ValueRef&) = delete;
    DOM::CSSValueImpl* const value;
};

} // namespace

void CSSValuesTest::wrapperClassFollowsTheValueKind()
{
    EntryScope scope;
    ExecState* exec = m_script->exec();
    // A null value must become script null rather than a wrapper around nothing.
    QVERIFY(wrapCSSValue(exec, nullptr).isNull());
    const ValueRef inherit(new DOM::CSSInheritedValueImpl);
    auto* counter = new DOM::CounterImpl;
    counter->m_identifier = DOM::DOMString("chapter");
    // Style number 5 comes back to the script as the keyword "decimal", so the wrapper translates
    // the engine's number into CSS text.
    counter->m_listStyle = 5;
    counter->m_separator = DOM::DOMString(".");
    const ValueRef counterValue(new DOM::CSSPrimitiveValueImpl(counter));
    const ValueRef uri(
        new DOM::CSSPrimitiveValueImpl(DOM::DOMString("picture.png"), DOM::CSSPrimitiveValueImpl::CSS_URI));
    m_script->setGlobal("uri", wrapCSSValue(exec, uri.value));
    m_script->setGlobal("inherit", wrapCSSValue(exec, inherit.value));
    m_script->setGlobal("counted", wrapCSSValue(exec, counterValue.value));
    // An inherited value has the base class only: value type 0 and no getFloatValue at all, since
    // the typed accessors belong to primitive values.
    QCOMPARE(m_script->evaluate(QStringLiteral("String(inherit) + ',' + inherit.cssValueType + ',' + "
                                               "inherit.cssText + ',' + typeof inherit.getFloatValue")),
        QStringLiteral("[object CSSValue],0,inherit,undefined"));
    QCOMPARE(m_script->evaluate(QStringLiteral("var c = counted.getCounterValue(); c.identifier + ',' + c.listStyle "
                                               "+ ',' + c.separator + ',' + (c === counted.getCounterValue())")),
        QStringLiteral("chapter,decimal,.,true"));
    QCOMPARE(m_script->evaluate(QStringLiteral("uri.primitiveType + ',' + uri.getStringValue()")),
        QStringLiteral("22,picture.png"));
    // The script's references go first, then the frame, then a collection. The ValueRef objects
    // release their references only after that, at the end of the method, so the values outlast
    // the wrappers made for them. The exec pointer must not be used after the reset.
    m_script->evaluate(QStringLiteral("inherit = counted = uri = c = null"));
    m_script.reset();
    collectAll();
}

// The value-type and unit-type codes as the constant objects carry them: read-only numbers, one object per
// interpreter, neither callable nor a constructor.
void CSSValuesTest::constantObjects_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    QTest::newRow("value types") << "[v.CSS_INHERIT, v.CSS_PRIMITIVE_VALUE, v.CSS_VALUE_LIST, v.CSS_CUSTOM].join()"
                                 << "0,1,2,3";
    QTest::newRow("unit types in the engine's numbering")
        << "[u.CSS_UNKNOWN, u.CSS_EMS, u.CSS_CHS, u.CSS_REMS, u.CSS_PX, u.CSS_DEG, u.CSS_DIMENSION, u.CSS_STRING,"
           " u.CSS_RGBCOLOR].join()"
        << "0,3,5,6,7,13,20,21,27";
    // Assigning to or deleting a read-only property is silently ignored in non-strict script, so
    // nothing is thrown and both constants read as before.
    QTest::newRow("read-only") << "u.CSS_PX = 5; delete u.CSS_PX; v.CSS_CUSTOM = 9; [u.CSS_PX, v.CSS_CUSTOM].join()"
                               << "7,3";
    QTest::newRow("two objects") << "[v !== u, typeof v, typeof u].join()"
                                 << "true,object,object";
    QTest::newRow("not a constructor") << "try { new v(); 'made' } catch (e) { e instanceof TypeError }"
                                       << "true";
}

void CSSValuesTest::constantObjects()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    {
        EntryScope scope;
        m_script->setGlobal("v", JSValue(CSSValueConstructor::self(m_script->exec())));
        m_script->setGlobal("u", JSValue(CSSPrimitiveValueConstructor::self(m_script->exec())));
    }
    QCOMPARE(m_script->evaluate(code), expected);
    EntryScope scope;
    // Asking twice in one interpreter must give the same object, otherwise properties or
    // comparisons on the constants would depend on which lookup made them.
    QCOMPARE(CSSValueConstructor::self(m_script->exec()), CSSValueConstructor::self(m_script->exec()));
}

// Supplies main(). The class with Q_OBJECT is defined in this source file, so the moc output has
// to be included below it; without that include its meta-object code is missing at link time.
QTEST_MAIN(CSSValuesTest)

#include "tst_css_values.moc"
