/*
 * Checks the script view of CSS declaration blocks through table-driven QtTest cases. Data
 * functions supply rows of script code and expected text, and run() evaluates a row against a new
 * block exposed as the global "style". Other tests build their own setting: a computed style over
 * a real page element, a pair of wrappers for one block, and a page whose elements link the style
 * attribute to the inline style. Script results are compared as text, so the rows spell out null,
 * booleans and numbers as strings. Wrappers must be dropped by the script before the block or page
 * behind them goes away, which sets the order of the closing steps.
 */
#include "binding_test_support.h"
#include "bound_page.h"
#include "css_binding_fixture.h"

#include "bindings/css_declarations.h"
#include "core/element_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/render_style_declaration_impl.h"
#include "platform/sarv/heap.h"

#include <QtTest>

using namespace Sarv;

// Declaration blocks as scripts see them: the script-name mapping, reads and writes through it with the
// pixel and pos prefixes and "!important", the methods, indices and enumeration, and the refusal of every
// change to a computed style.
class CSSDeclarationsTest : public QObject {
    Q_OBJECT

private slots:
    // QtTest calls init() before and cleanup() after each test function, and again for each data
    // row, so no row sees globals left by another.
    void init();
    void cleanup();
    // QtTest pairs a slot with the one of the same name plus "_data" and runs it once for each
    // row; renaming one without the other breaks the link.
    void mapsScriptNames_data();
    void mapsScriptNames();
    void scriptNameWrites_data();
    void scriptNameWrites();
    void methods_data();
    void methods();
    void indicesAndEnumeration_data();
    void indicesAndEnumeration();
    void computedStyleRefusesEveryChange_data();
    void computedStyleRefusesEveryChange();
    void oneWrapperPerBlockAndThePrototypeChain();
    void styleAttributeFollowsTheDeclaration_data();
    void styleAttributeFollowsTheDeclaration();

private:
    QString run(const QString& cssText, const QString& code);

    // Null between cleanup() and the next init(), and also after the computed style test has let
    // go of it early.
    std::unique_ptr<ScriptFrame> m_script;
};

void CSSDeclarationsTest::init()
{
    m_script = std::make_unique<ScriptFrame>();
}

void CSSDeclarationsTest::cleanup()
{
    m_script.reset();
    // Collection comes after the frame is gone, because objects still held by the frame's globals
    // would stay reachable and survive it.
    collectAll();
}

// Runs code with a fresh strict block holding cssText as "style".
QString CSSDeclarationsTest::run(const QString& cssText, const QString& code)
{
    // Declared before the scope, so it is destroyed after it: the block outlives the script work
    // done here.
    HeldBlock held(cssText);
    EntryScope scope;
    m_script->setGlobal("style", wrapStyleDeclaration(m_script->exec(), held.block));
    const QString result = m_script->evaluate(code);
    // Takes the wrapper out of the global object before held lets the block go; the result is
    // already copied out as text.
    m_script->evaluate(QStringLiteral("style = null"));
    return result;
}

// Each row gives the script name, the CSS name it must map to, whether a pixel or pos prefix was
// taken off, and whether the mapped name is a known property.
void CSSDeclarationsTest::mapsScriptNames_data()
{
    QTest::addColumn<QString>("scriptName");
    QTest::addColumn<QString>("cssName");
    QTest::addColumn<bool>("prefixed");
    QTest::addColumn<bool>("isProperty");

    // An ASCII capital becomes a hyphen and its small letter: the C of backgroundColor turns into
    // "-c".
    QTest::newRow("backgroundColor") << "backgroundColor"
                                     << "background-color" << false << true;
    QTest::newRow("zIndex") << "zIndex"
                            << "z-index" << false << true;
    // The css prefix is dropped and the F after it is lowered without a hyphen. The flag stays
    // false, since it reports only pixel and pos.
    QTest::newRow("cssFloat") << "cssFloat"
                              << "float" << false << true;
    QTest::newRow("float") << "float"
                           << "float" << false << true;
    QTest::newRow("pixelTop") << "pixelTop"
                              << "top" << true << true;
    QTest::newRow("posLeft") << "posLeft"
                             << "left" << true << true;
    // A capital at the very start gets its hyphen too when no prefix was removed, which is how
    // vendor names get their leading hyphen.
    QTest::newRow("OrvelUserInput") << "OrvelUserInput"
                                    << "-orvel-user-input" << false << true;
    // Prefixes match by letter case. "CssFloat" keeps its first three letters, becomes
    // "-css-float" and has no property id.
    QTest::newRow("CssFloat is no property") << "CssFloat"
                                             << "-css-float" << false << false;
    QTest::newRow("hyphenated passes unchanged") << "background-color"
                                                 << "background-color" << false << true;
    // After "pixel" is cut, "PosTop" remains and is mapped as a plain name to "pos-top". Cutting
    // again would give "top" and wrongly find a property.
    QTest::newRow("only one prefix goes") << "pixelPosTop"
                                          << "pos-top" << true << false;
    // Once css has been cut, pixel is no longer looked for, so the flag stays false and
    // "pixel-top" is left over.
    QTest::newRow("css prefix wins over pixel") << "cssPixelTop"
                                                << "pixel-top" << false << false;
    // The letter is still lowered, from Ä to ä; only the hyphen is kept for ASCII capitals.
    QTest::newRow("non-ASCII capital gets no hyphen")
        << QString::fromUtf8("fooÄbar") << QString::fromUtf8("fooäbar") << false << false;
    QTest::newRow("SVG property") << "strokeWidth"
                                  << "stroke-width" << false << true;
}

void CSSDeclarationsTest::mapsScriptNames()
{
    QFETCH(QString, scriptName);
    QFETCH(QString, cssName);
    QFETCH(bool, prefixed);
    QFETCH(bool, isProperty);
    // Starts as the opposite of the expected value, so the comparison below passes only if the
    // mapping sets the flag in both cases, true and false.
    bool flag = !prefixed;
    QCOMPARE(mapStylePropertyName(scriptName, flag), cssName);
    QCOMPARE(flag, prefixed);
    // An id of 0 means that the name is no known property.
    QCOMPARE(cssPropertyIdOfMappedName(cssName) != 0, isProperty);
}

// Each row starts from cssText, runs code on it and compares the value of the last expression.
void CSSDeclarationsTest::scriptNameWrites_data()
{
    QTest::addColumn<QString>("cssText");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // Both spellings reach the one property "float", so a value written through the first is read
    // back through the second.
    QTest::newRow("cssFloat then float") << ""
                                         << "style.cssFloat = 'left'; style.cssFloat + ',' + style.float"
                                         << "left,left";
    // The number 10 is stored as "10px". Reading through the prefix gives the number back, while
    // plain top gives the text with its unit.
    QTest::newRow("pixelTop takes a number as pixels")
        << ""
        << "style.pixelTop = 10; typeof style.pixelTop + ',' + style.pixelTop + ',' + style.top"
        << "number,10,10px";
    // The unit is added to numbers only; adding it here as well would make "10pxpx", which does
    // not parse.
    QTest::newRow("pixelTop takes a text with a unit as it is") << ""
                                                                << "style.pixelTop = '10px'; style.top"
                                                                << "10px";
    QTest::newRow("pixelTop with the empty text removes top") << "top: 5px"
                                                              << "style.pixelTop = ''; style.top + '|' + style.length"
                                                              << "|0";
    // The strict comparison tells the empty text from the number 0, which loose equality would
    // treat as the same.
    QTest::newRow("pixelTop of no top reads the empty text") << ""
                                                             << "style.pixelTop === ''"
                                                             << "true";
    // No conversion takes place: 12pt would be 16 in pixels, but the read gives 12.
    QTest::newRow("posLeft reads the number in its own unit") << "left: 12pt"
                                                              << "style.posLeft"
                                                              << "12";
    // A value that is set but holds no number reads 0, unlike an unset property, which reads as
    // the empty text.
    QTest::newRow("pixelTop of auto reads 0") << "top: auto"
                                              << "style.pixelTop"
                                              << "0";
    // Null acts like the empty text and is not turned into the word "null", which would fail to
    // parse and leave red in place. One of two declarations remains.
    QTest::newRow("null removes color") << "color: red; top: 1px"
                                        << "style.color = null; style.color + '|' + style.length"
                                        << "|1";
    QTest::newRow("the empty text removes color") << "color: red; top: 1px"
                                                  << "style.color = ''; style.color + '|' + style.length"
                                                  << "|1";
    // The marker is cut from the value and becomes the priority, so reading color gives "red"
    // alone.
    QTest::newRow("important after a blank")
        << ""
        << "style.color = 'red !important'; style.color + ',' + style.getPropertyPriority('color')"
        << "red,important";
    QTest::newRow("important without a blank")
        << ""
        << "style.color = 'red!important'; style.color + ',' + style.getPropertyPriority('color')"
        << "red,important";
    // Two blanks stand before the marker here; both must go along with it, or the value would keep
    // trailing space.
    QTest::newRow("important in any letter case")
        << ""
        << "style.color = 'red  !ImPoRtAnT'; style.color + ',' + style.getPropertyPriority('color')"
        << "red,important";
    // Only one character is left once the marker is cut, the shortest value that can still be set.
    QTest::newRow("important after one unit")
        << ""
        << "style.zIndex = '1!important'; style.zIndex + ',' + style.getPropertyPriority('z-index')"
        << "1,important";
    // Cutting the marker leaves an empty value. That must not count as the removal an empty text
    // asks for, so red stays.
    QTest::newRow("the marker alone changes nothing") << "color: red"
                                                      << "style.color = '!important'; style.color"
                                                      << "red";
    QTest::newRow("an unparsable value keeps the old one") << "color: red"
                                                           << "style.color = 'nonsense value'; style.color"
                                                           << "red";
    // A name that maps to no property falls through to an ordinary property of the wrapper. The
    // block itself is untouched and its length stays 0.
    QTest::newRow("an unknown name makes a plain property")
        << ""
        << "style.fooBar = 'x'; style.fooBar + ',' + style.length + ',' + style.hasOwnProperty('fooBar')"
        << "x,0,true";
    QTest::newRow("bracket syntax with hyphens") << ""
                                                 << "style['background-color'] = 'blue'; style.backgroundColor"
                                                 << "blue";
    // The old top is gone after the write, hence the blank between the two commas; the new text
    // brings two declarations.
    QTest::newRow("cssText replaces the block") << "top: 1px"
                                                << "style.cssText = 'color: red; margin-left: 2px'; style.length + "
                                                   "',' + style.top + ',' + style.marginLeft"
                                                << "2,,2px";
    // The write is ignored without an exception, and the length still counts the one declaration.
    QTest::newRow("length is read-only") << "color: red"
                                         << "style.length = 5; style.length"
                                         << "1";
}

void CSSDeclarationsTest::scriptNameWrites()
{
    QFETCH(QString, cssText);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(run(cssText, code), expected);
}

// These rows call the wrapper's methods, which take CSS names as they are and do not go through
// the script-name mapping.
void CSSDeclarationsTest::methods_data()
{
    QTest::addColumn<QString>("cssText");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // An unset property and an unknown name both give the empty text, so a caller cannot tell them
    // apart by this method.
    QTest::newRow("getPropertyValue") << "color: red"
                                      << "style.getPropertyValue('color') + '|' + style.getPropertyValue('top') + "
                                         "'|' + style.getPropertyValue('nothing')"
                                      << "red||";
    QTest::newRow("getPropertyValue takes no script names") << "background-color: red"
                                                            << "style.getPropertyValue('backgroundColor')"
                                                            << "";
    // The first call returns "red", the second finds nothing and returns the empty text, and top
    // is the one declaration left.
    QTest::newRow("removeProperty returns the old text")
        << "color: red; top: 1px"
        << "style.removeProperty('color') + '|' + style.removeProperty('color') + '|' + "
           "style.length"
        << "red||1";
    QTest::newRow("getPropertyPriority") << "color: red !important; top: 1px"
                                         << "style.getPropertyPriority('color') + '|' + "
                                            "style.getPropertyPriority('top')"
                                         << "important|";
    QTest::newRow("setProperty with a priority")
        << ""
        << "style.setProperty('color', 'blue', 'important'); style.color + ',' + style.getPropertyPriority('color')"
        << "blue,important";
    QTest::newRow("setProperty with an empty value removes") << "color: red; top: 1px"
                                                             << "style.setProperty('color', ''); style.length"
                                                             << "1";
    // A missing value differs from an empty one: the row above removes the property, while here
    // red must survive.
    QTest::newRow("setProperty with the name alone sets nothing") << "color: red"
                                                                  << "style.setProperty('color'); style.color"
                                                                  << "red";
    // Unlike an assignment to style.fooBar, this makes no ordinary property; the call passes
    // without an exception.
    QTest::newRow("setProperty of no property changes nothing") << ""
                                                                << "style.setProperty('fooBar', 'x'); style.length"
                                                                << "0";
    // setAttribute, getAttribute and removeAttribute work on the declarations of the block here,
    // not on attributes of an element.
    QTest::newRow("the attribute-style second names")
        << ""
        << "style.setAttribute('color', 'blue'); var v = style.getAttribute('color'); "
           "style.removeAttribute('color'); v + '|' + style.length"
        << "blue|0";
    // Both one past the end and a negative index give the empty text; a null would show up as the
    // word "null" in the joined result.
    QTest::newRow("item and past the end") << "color: red"
                                           << "style.item(0) + '|' + style.item(1) + '|' + style.item(-1)"
                                           << "color||";
    QTest::newRow("getPropertyCSSValue of an unset property") << ""
                                                              << "style.getPropertyCSSValue('color')"
                                                              << "null";
    QTest::newRow("parentRule of a free block") << ""
                                                << "style.parentRule"
                                                << "null";
    // The length of a function is its declared argument count, which scripts can read, so it
    // belongs to the checked behaviour.
    QTest::newRow("method lengths") << ""
                                    << "style.setProperty.length + ',' + style.item.length"
                                    << "3,1";
    // The methods check the class of their this value before using it; a plain object gives a
    // TypeError naming both the expected and the actual class.
    QTest::newRow("a method on another object") << ""
                                                << "try { style.item.call({}, 0); 'no error' } catch (e) { e.name + "
                                                   "': ' + e.message }"
                                                << "TypeError: Attempt at calling a function that expects a "
                                                   "CSSStyleDeclaration on a Object";
}

void CSSDeclarationsTest::methods()
{
    QFETCH(QString, cssText);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(run(cssText, code), expected);
}

void CSSDeclarationsTest::indicesAndEnumeration_data()
{
    QTest::addColumn<QString>("cssText");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");

    // Indices follow the order in which the block was written, and they give CSS names with
    // hyphens rather than script names.
    QTest::newRow("index 0 names the first property") << "margin-left: 1px; color: red"
                                                      << "style[0] + '|' + style[1]"
                                                      << "margin-left|color";
    QTest::newRow("index 0 of an empty block") << ""
                                               << "style[0] === ''"
                                               << "true";
    // An index past the end still counts as present and reads as the empty text, so a loop that
    // tests with "in" would not stop at the length.
    QTest::newRow("every index exists") << "color: red"
                                        << "(style[1000] === '') + ',' + (1000 in style)"
                                        << "true,true";
    // Enumeration does not depend on what is set: an empty block still lists 179 names. The count
    // and the first and last name must be updated when the property table changes. Neither cssText
    // nor an index such as 0 is listed.
    QTest::newRow("for-in lists the script names of every property")
        << ""
        << "var names = []; for (var n in style) names.push(n); names.length + ',' + names[0] + ',' + "
           "names[names.length - 1] + ',' + (names.indexOf('OrvelUserInput') >= 0) + ',' + "
           "(names.indexOf('cssText') >= 0) + ',' + (names.indexOf('0') >= 0)"
        << "179,backgroundColor,writingMode,true,false,false";
    // One ordinary property before the 179 script names makes 180 keys.
    QTest::newRow("own properties come first") << "color: red"
                                               << "style.mine = 1; Object.keys(style)[0] + ',' + "
                                                  "Object.keys(style).length"
                                               << "mine,180";
}

void CSSDeclarationsTest::indicesAndEnumeration()
{
    QFETCH(QString, cssText);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    QCOMPARE(run(cssText, code), expected);
}

// The rows cover the ways to change a block, including removals, which a check made only on
// setting a value would miss.
void CSSDeclarationsTest::computedStyleRefusesEveryChange_data()
{
    QTest::addColumn<QString>("code");

    QTest::newRow("a write") << "style.color = 'red'";
    QTest::newRow("a write of the empty text") << "style.color = ''";
    QTest::newRow("a pixel write") << "style.pixelTop = 3";
    QTest::newRow("cssText") << "style.cssText = 'color: red'";
    QTest::newRow("setProperty") << "style.setProperty('color', 'red', '')";
    QTest::newRow("setProperty with an empty value") << "style.setProperty('color', '')";
    QTest::newRow("removeProperty") << "style.removeProperty('color')";
}

void CSSDeclarationsTest::computedStyleRefusesEveryChange()
{
    QFETCH(QString, code);
    CSSPage page(QStringLiteral("<p id=p style='color: blue'>x</p>"));
    DOM::ElementImpl* element = page.byId(QStringLiteral("p"));
    QVERIFY(element);
    // A computed style is built over an element, so the page has to stay alive for as long as the
    // block is read.
    auto* computed = new orvel::RenderStyleDeclarationImpl(element);
    // Takes the test's own reference before the wrapper is made; the deleter of hold gives it
    // back. A failing check returns from the function at once and would skip a deref written at
    // the end.
    computed->ref();
    // Let go also when a check fails early.
    const std::unique_ptr<orvel::RenderStyleDeclarationImpl, void (*)(orvel::RenderStyleDeclarationImpl*)> hold(
        computed, [](orvel::RenderStyleDeclarationImpl* block) { block->deref(); });
    {
        // The scope covers only the making of the wrapper and has ended by the time the scripts
        // below run.
        EntryScope scope;
        m_script->setGlobal("style", wrapStyleDeclaration(m_script->exec(), computed));
    }
    // A change that was silently ignored would end in 'no error', so the row passes only when an
    // exception with code 7 is really thrown.
    QCOMPARE(m_script->evaluate(QStringLiteral("try { %1; 'no error' } catch (e) { e.code }").arg(code)),
        QStringLiteral("7"));
    // Reads still work; each value read is a new object the wrapper alone holds.
    QCOMPARE(
        m_script->evaluate(QStringLiteral("[String(style.getPropertyCSSValue('color')), style.color, style.length, "
                                          "style.getPropertyCSSValue('color') !== "
                                          "style.getPropertyCSSValue('color')].join('|')")),
        QStringLiteral("[object CSSPrimitiveValue]|rgb(0, 0, 255)|95|true"));
    // An ordinary assignment to no property still works.
    QCOMPARE(m_script->evaluate(QStringLiteral("style.fooBar = 1; style.fooBar")), QStringLiteral("1"));
    // The wrapper has to go before hold and page are destroyed at the end of the function, so the
    // frame is dropped and collected here instead of waiting for cleanup(), which then finds a
    // null pointer.
    m_script->evaluate(QStringLiteral("style = null"));
    m_script.reset();
    collectAll();
}

void CSSDeclarationsTest::oneWrapperPerBlockAndThePrototypeChain()
{
    HeldBlock held(QStringLiteral("color: red"));
    EntryScope scope;
    ExecState* exec = m_script->exec();
    const JSValue first = wrapStyleDeclaration(exec, held.block);
    // Wrapping the same block twice must give the same object; otherwise script comparisons with
    // === and ordinary properties set on the wrapper would fail.
    QCOMPARE(first.getObject(), wrapStyleDeclaration(exec, held.block).getObject());
    // A null block becomes the script value null, so callers can pass on an absent block without a
    // check of their own.
    QVERIFY(wrapStyleDeclaration(exec, nullptr).isNull());
    m_script->setGlobal("style", first);
    // The constructor is made a global by hand so that the scripts below can name it.
    m_script->setGlobal("CSSStyleDeclaration", JSValue(CSSStyleDeclarationPseudoCtor::self(exec)));
    QCOMPARE(m_script->evaluate(QStringLiteral("style instanceof CSSStyleDeclaration")), QStringLiteral("true"));
    QCOMPARE(m_script->evaluate(QStringLiteral("Object.getPrototypeOf(style) === CSSStyleDeclaration.prototype")),
        QStringLiteral("true"));
    QCOMPARE(m_script->evaluate(QStringLiteral("String(style)")), QStringLiteral("[object CSSStyleDeclaration]"));
    m_script->evaluate(QStringLiteral("style = null"));
}

// The inline style and the style attribute are two views of one state. The rows change the
// declarations and then read the attribute by different routes, each of which must show the
// change.
void CSSDeclarationsTest::styleAttributeFollowsTheDeclaration_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // e has no attribute at all, s has a style attribute; both change their inline style first.
    const QString change
        = QStringLiteral("var e = document.getElementById('plain'), s = document.getElementById('styled');"
                         " var sMap = s.attributes; e.style.color = 'red'; s.style.marginLeft = '2px';");
    QTest::newRow("hasAttribute") << change + "[e.hasAttribute('style'), e.hasAttributeNS('', 'style')].join()"
                                  << "true,true";
    // The element gets its first attribute only through its style, so an answer based on
    // attributes written by markup or script would be false.
    QTest::newRow("hasAttributes of an element without attributes")
        << "var x = document.createElement('i'); x.style.color = 'red'; x.hasAttributes()"
        << "true";
    QTest::newRow("getAttribute") << change + "s.getAttribute('style') === s.style.cssText"
                                  << "true";
    QTest::newRow("the attribute node") << change + "s.getAttributeNode('style').value === s.style.cssText"
                                        << "true";
    // The map is fetched before the style changes, so it must follow later changes. Its two
    // entries are id and style.
    QTest::newRow("a map read before the change")
        << change + "[sMap.length, sMap.getNamedItem('style').value === s.style.cssText].join()"
        << "2,true";
    // The text must be found past position 0, since the tag's opening comes before the attribute.
    QTest::newRow("the markup") << change + "new XMLSerializer().serializeToString(e).indexOf('style=\"color') > 0"
                                << "true";
    // A shallow clone copies attributes, so the current declarations must have reached the
    // attribute by then.
    QTest::newRow("a clone") << change + "e.cloneNode(false).getAttribute('style') === e.style.cssText"
                             << "true";
    // Removing the last declaration empties the attribute but does not remove it: hasAttribute
    // stays true and the text is empty, shown between brackets.
    QTest::newRow("a removed property") << change
            + "s.style.color = ''; s.style.marginLeft = '';"
              " [s.hasAttribute('style'), '[' + s.getAttribute('style') + ']'].join()"
                                        << "true,[]";
    // The attribute text replaces the whole block, so the red set earlier disappears and only top
    // is left.
    QTest::newRow("a later write of the attribute wins")
        << change + "e.setAttribute('style', 'top: 1px'); [e.style.color, e.style.top].join()"
        << ",1px";
}

void CSSDeclarationsTest::styleAttributeFollowsTheDeclaration()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    // Uses a page with its own evaluate() rather than m_script, because the rows need a document
    // in which to look up the two elements.
    BoundPage page(QStringLiteral("<p id='plain'>a</p><p id='styled' style='color: blue'>b</p>"));
    QCOMPARE(page.evaluate(code), expected);
}

// Supplies main(), so this source builds as a program of its own. The moc include below is needed
// because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(CSSDeclarationsTest)

#include "tst_css_declarations.moc"
