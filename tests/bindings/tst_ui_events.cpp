/*
 * Drives the script-visible UI, mouse, text and keyboard event wrappers on a small live page and
 * compares what script reads back, as text, with fixed strings. A test function builds its own
 * EventPage, which lays out the page and installs script helpers that create and initialise
 * events, so that globals such as e and settings such as the scroll position do not carry over
 * between rows. Most tests are data-driven: a row holds a script snippet and its expected result,
 * and the body evaluates the one against the other. Two tests go further, one by changing the
 * event's target from C++ and one by sending real widget input through the view.
 */
#include "bound_page.h"

#include "bindings/dom_event.h"
#include "core/event_impl.h"
#include "core/event_target_impl.h"
#include "view/orvel_view.h"

#include <QTest>

namespace {

// Fixed boxes without text, so the positions need no font.
const char s_page[] = "<!DOCTYPE html><html><body style='margin:0'>"
                      "<div id='box' style='position:absolute;left:10px;top:20px;width:100px;height:30px'></div>"
                      "<div id='a'></div><div id='b'></div><div style='height:3000px'></div></body></html>";

// The helpers the rows use: events of each kind made and initialised by script.
const char s_helpers[] = "var box = document.getElementById('box'), a = document.getElementById('a'),"
                         " b = document.getElementById('b');"
                         "function key(id, location, modifiers) { var e = document.createEvent('KeyboardEvent');"
                         " e.initKeyboardEvent('keydown', true, true, window, id, location || 0, modifiers || '');"
                         " return e; }"
                         "function text(data) { var e = document.createEvent('TextEvent');"
                         " e.initTextEvent('textInput', true, true, window, data); return e; }"
                         "function mouse(type, button, x, y, related) { var e = document.createEvent('MouseEvents');"
                         " e.initMouseEvent(type, true, true, window, 1, 3, 4, x || 0, y || 0, false, false, false,"
                         " false, button || 0, related || null); return e; }"
                         "function ui() { var e = document.createEvent('UIEvents');"
                         " e.initUIEvent('DOMActivate', true, true, window, 2); return e; }"
                         "function name(n) { return n === a ? 'a' : n === b ? 'b' : String(n); }"
                         "function legacy(e) { return [e.keyCode, e.charCode, e.which].join(); }";

// Page with a visible, laid-out view and the script helpers already defined. Rows rely on the
// globals box, a, b, key, text, mouse, ui, name and legacy, so a snippet that reassigns one of
// them changes what its later calls see.
struct EventPage : BoundPage {
    EventPage()
        : BoundPage(QString::fromLatin1(s_page))
    {
        // The 400 pixel height is well below the page's 3000 pixel filler, which leaves room for
        // the scroll offsets used by the offset rows.
        part->widget()->resize(600, 400);
        part->widget()->show();
        // Layout runs before any script so that the box has its place at 10,20 by the time offsets
        // are computed from it.
        part->view()->layout();
        document()->updateLayout();
        // Evaluated last because the helpers look up box, a and b as soon as they run. Arguments
        // left out of key() and mouse() become 0, an empty string or null through the || defaults.
        evaluate(QString::fromLatin1(s_helpers));
    }
};

} // namespace

// The UI, mouse, text and keyboard event wrappers: the legacy key and position values by event kind, the
// key identifiers and modifiers, the button numbering by compatibility mode, offsets and related targets.
class UIEventsTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs a slot with the _data suffix first and then calls the slot of the same name
    // once per row, so the two names must stay paired.
    void legacyKeyValuesByEventKind_data();
    void legacyKeyValuesByEventKind();
    void keyboardEvents_data();
    void keyboardEvents();
    void buttonByCompatibilityMode_data();
    void buttonByCompatibilityMode();
    void offsets_data();
    void offsets();
    void offsetOfTheWindowTargetIsUndefined();
    void relatedTargets_data();
    void relatedTargets();
    void methodsCheckTheirInterface_data();
    void methodsCheckTheirInterface();
    void clickAndTypingInTheViewReachHandlers();
};

// The expected string lists keyCode, charCode and which, joined by commas in the order legacy()
// reads them.
void UIEventsTest::legacyKeyValuesByEventKind_data()
{
    QTest::addColumn<QString>("event");
    QTest::addColumn<QString>("expected");
    // keyCode, charCode and which.
    QTest::newRow("plain UI event") << "ui()"
                                    << "0,0,0";
    // For mouse events, which is the button number plus one: button 0 reads as 1 and button 2 as
    // 3, while both key values stay 0.
    QTest::newRow("left button") << "mouse('click', 0)"
                                 << "0,0,1";
    QTest::newRow("right button") << "mouse('click', 2)"
                                  << "0,0,3";
    QTest::newRow("Enter key") << "key('Enter')"
                               << "13,0,13";
    // The identifier 'a' has character code 97, but keyCode reports the upper-case letter, 65.
    QTest::newRow("letter key upper-cased") << "key('a')"
                                            << "65,0,65";
    // A text event answers with the character code in all three values, without upper-casing, and
    // only when its data is exactly one character; with 'ab' they fall back to 0.
    QTest::newRow("text of one character") << "text('a')"
                                           << "97,97,97";
    QTest::newRow("text of two characters") << "text('ab')"
                                            << "0,0,0";
    // Shifted digits that collide with the virtual-key table answer as their digit keys.
    QTest::newRow("! collides") << "key('!')"
                                << "49,0,49";
    QTest::newRow("# collides") << "key('#')"
                                << "51,0,51";
    // The character code of '$' is 36, which is also the keyCode of Home, as a row of
    // keyboardEvents shows. Answering 52, the code of the digit 4, keeps the two apart.
    QTest::newRow("$ collides") << "key('$')"
                                << "52,0,52";
    QTest::newRow("% collides") << "key('%')"
                                << "53,0,53";
    QTest::newRow("& collides") << "key('&')"
                                << "55,0,55";
    QTest::newRow("( collides") << "key('(')"
                                << "57,0,57";
}

// Wraps the row's expression in legacy(), so the event column must be a single expression that
// yields an event.
void UIEventsTest::legacyKeyValuesByEventKind()
{
    QFETCH(QString, event);
    QFETCH(QString, expected);
    EventPage page;
    QCOMPARE(page.evaluate(QStringLiteral("legacy(%1)").arg(event)), expected);
}

void UIEventsTest::keyboardEvents_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // keyVal keeps the character code 97 as given, unlike keyCode, which gives 65 for the same
    // event. For a named key such as Home it is the other way round: keyCode is 36 and keyVal is
    // 0.
    QTest::newRow("one character") << "var e = key('a'); [e.keyIdentifier, e.keyVal, e.virtKeyVal].join()"
                                   << "a,97,0";
    QTest::newRow("named key") << "var e = key('Home'); [e.keyIdentifier, e.keyCode, e.keyVal].join()"
                               << "Home,36,0";
    // An identifier that is neither one character nor a known key name is replaced by
    // 'Unidentified' and gets keyCode 0.
    QTest::newRow("unknown word") << "var e = key('Bogus'); [e.keyIdentifier, e.keyCode].join()"
                                  << "Unidentified,0";
    // The modifier list is split on runs of spaces, so leading, trailing and repeated blanks
    // produce no extra entries and hide no names.
    QTest::newRow("modifiers with odd spacing")
        << "var e = key('a', 0, '  Control   Shift '); [e.ctrlKey, e.shiftKey, e.altKey, e.metaKey].join()"
        << "true,true,false,false";
    QTest::newRow("getModifierState is case-sensitive")
        << "var e = key('a', 0, 'Control Alt'); [e.getModifierState('Control'), e.getModifierState('control'),"
           " e.getModifierState('Alt'), e.getModifierState('Shift'), e.getModifierState('Bogus')].join()"
        << "true,false,true,false,false";
    // The helper's || default replaces only falsy values, so -1 does reach initKeyboardEvent and
    // the 0 read back comes from the event code. A fraction is cut, not rounded: 2.9 reads as 2.
    QTest::newRow("negative location") << "key('a', -1).keyLocation"
                                       << "0";
    QTest::newRow("fractional location") << "key('a', 2.9).keyLocation"
                                         << "2";
    // initKeyboardEvent takes no detail argument, yet detail reads 1; text events behave the same
    // way.
    QTest::newRow("detail and view") << "var e = key('a'); e.detail + ' ' + (e.view.document === document)"
                                     << "1 true";
    QTest::newRow("text data") << "var e = text('xy'); e.data + ' ' + e.detail"
                               << "xy 1";
    // Assigning to these properties neither throws nor sticks, so the values set by the init call
    // are what is read afterwards.
    QTest::newRow("writes change no read") << "var e = key('Enter'); e.keyCode = 5; e.keyIdentifier = 'x';"
                                              " e.keyCode + ' ' + e.keyIdentifier"
                                           << "13 Enter";
    // Two steps up from a keyboard or text event lies the same prototype object that is one step
    // up from a plain UI event. That is why initUIEvent is reachable from a key event and
    // initMouseEvent is not.
    QTest::newRow("prototype chain skips the key-event base")
        << "var e = key('a'), t = text('a');"
           " [Object.getPrototypeOf(Object.getPrototypeOf(e)) === Object.getPrototypeOf(ui()),"
           " Object.getPrototypeOf(Object.getPrototypeOf(t)) === Object.getPrototypeOf(ui()),"
           " typeof e.initUIEvent, typeof e.initMouseEvent].join()"
        << "true,true,function,undefined";
    QTest::newRow("UI event view and detail") << "var e = ui(); e.detail + ' ' + (e.view.document === document)"
                                              << "2 true";
    // A view argument that is not a window is stored as null instead of raising an error, and the
    // detail 1.9 is cut to 1.
    QTest::newRow("UI event without view") << "var e = document.createEvent('UIEvents'); e.initUIEvent('x', true, "
                                              "true, 'nope', 1.9); e.view + ' ' + e.detail"
                                           << "null 1";
}

void UIEventsTest::keyboardEvents()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    EventPage page;
    QCOMPARE(page.evaluate(code), expected);
}

// Mode 0 returns the button number unchanged. Mode 1 returns one bit per button: left 1, right 2,
// middle 4, and 0 for any other number such as 7. The right button reads 2 in both modes, so that
// pair of rows alone cannot tell the modes apart.
void UIEventsTest::buttonByCompatibilityMode_data()
{
    QTest::addColumn<int>("button");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("expected");
    QTest::newRow("left, native") << 0 << 0 << "0";
    QTest::newRow("left, compatible") << 0 << 1 << "1";
    QTest::newRow("middle, native") << 1 << 0 << "1";
    QTest::newRow("middle, compatible") << 1 << 1 << "4";
    QTest::newRow("right, native") << 2 << 0 << "2";
    QTest::newRow("right, compatible") << 2 << 1 << "2";
    QTest::newRow("other, compatible") << 7 << 1 << "0";
}

void UIEventsTest::buttonByCompatibilityMode()
{
    QFETCH(int, button);
    QFETCH(int, mode);
    QFETCH(QString, expected);
    EventPage page;
    // The mode is set on the interpreter before the script runs, so it is in force when button is
    // read.
    page.interpreter()->setCompatibilityMode(mode);
    QCOMPARE(page.evaluate(QStringLiteral("mouse('click', %1).button").arg(button)), expected);
}

// offsetX and offsetY are measured from the target's box, x and y from the visible area, and pageX
// and pageY from the top of the document.
void UIEventsTest::offsets_data()
{
    QTest::addColumn<int>("scrollY");
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    // The event is never dispatched and so has no target; the offsets then equal the client
    // position.
    QTest::newRow("without target") << 0 << "var e = mouse('click', 0, 7, 9); [e.offsetX, e.offsetY, e.x, e.y].join()"
                                    << "7,9,7,9";
    // The box starts at 10,20, so a click at 50,60 lies 40,40 inside it. The offsets are read
    // after dispatchEvent returns, which works because the event keeps its target.
    QTest::newRow("positioned element") << 0
                                        << "var e = mouse('click', 0, 50, 60); box.dispatchEvent(e);"
                                           " [e.offsetX, e.offsetY, e.clientX, e.x].join()"
                                        << "40,40,50,50";
    // With the view scrolled by 15, client y 60 is document y 75, and 75 - 20 gives the offset 55;
    // y itself stays 60.
    QTest::newRow("positioned element, view scrolled")
        << 15 << "var e = mouse('click', 0, 50, 60); box.dispatchEvent(e); [e.offsetX, e.offsetY, e.y].join()"
        << "40,55,60";
    QTest::newRow("page position adds the scroll offset")
        << 15 << "var e = mouse('click', 0, 50, 60); e.pageX + ' ' + e.pageY"
        << "50 75";
    // Calls initMouseEvent directly because the mouse() helper passes false for the four
    // modifiers. Their argument order is ctrl, alt, shift, meta, while the result lists ctrl, alt,
    // shift, meta as read from the properties.
    QTest::newRow("screen and modifier bits")
        << 0
        << "var e = document.createEvent('MouseEvents'); e.initMouseEvent('click', true, true, window, 1, 3, 4,"
           " 5, 6, true, false, true, false, 0, null); [e.screenX, e.screenY, e.ctrlKey, e.altKey, e.shiftKey,"
           " e.metaKey].join()"
        << "3,4,true,false,true,false";
}

void UIEventsTest::offsets()
{
    QFETCH(int, scrollY);
    QFETCH(QString, code);
    QFETCH(QString, expected);
    EventPage page;
    page.part->view()->setContentsPos(0, scrollY);
    // Confirms that the view really moved; a scroll position clamped to a shorter page would
    // otherwise show up only as a puzzling offset.
    QCOMPARE(page.part->view()->contentsY(), scrollY);
    QCOMPARE(page.evaluate(code), expected);
}

// A window is an event target without a box to measure from, so both offsets are undefined instead
// of falling back to the client position as they do without a target.
void UIEventsTest::offsetOfTheWindowTargetIsUndefined()
{
    EventPage page;
    page.evaluate(QStringLiteral("var e = mouse('click', 0, 7, 9);"));
    DOM::EventImpl* event = nullptr;
    {
        // The scope covers just the property lookup and ends before evaluate is called again. The
        // lookup finds e because the earlier snippet declared it with var at global level.
        Sarv::EntryScope scope;
        event = Sarv::toEvent(page.interpreter()->globalObject()->get(page.exec(), Sarv::Identifier("e")));
    }
    QVERIFY(event);
    event->setTarget(page.document()->windowTarget());
    QCOMPARE(page.evaluate(QStringLiteral("typeof e.offsetX + ' ' + typeof e.offsetY + ' ' + (e.target === window)")),
        QStringLiteral("undefined undefined true"));
    // Takes the window target off the event again before the page is torn down.
    event->setTarget(nullptr);
}

// The related target is the node on the other side of the move. With b as target and a as related
// node, mouseover goes from a to b and mouseout from b to a; relatedTarget is a in both.
void UIEventsTest::relatedTargets_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("expected");
    const char* read = "; b.dispatchEvent(e); [name(e.fromElement), name(e.toElement), name(e.relatedTarget)].join()";
    // The QLatin1String wrapper makes the + a string concatenation; a literal and a const char
    // pointer cannot be added.
    QTest::newRow("mouseover") << QString("var e = mouse('mouseover', 0, 0, 0, a)" + QLatin1String(read)) << "a,b,a";
    QTest::newRow("mouseout") << QString("var e = mouse('mouseout', 0, 0, 0, a)" + QLatin1String(read)) << "b,a,a";
    // A plain object passed as related target is dropped without an error, leaving null for
    // relatedTarget and for fromElement derived from it.
    QTest::newRow("related target that is not a node")
        << "var e = mouse('mouseover', 0, 0, 0, {id: 'x'}); e.relatedTarget + ' ' + e.fromElement"
        << "null null";
}

void UIEventsTest::relatedTargets()
{
    QFETCH(QString, code);
    QFETCH(QString, expected);
    EventPage page;
    QCOMPARE(page.evaluate(code), expected);
}

// Rows borrow an init method from one kind of event and call it on another. The message names the
// interface that owns the method first and the class of the actual object second.
void UIEventsTest::methodsCheckTheirInterface_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("message");
    QTest::newRow("initMouseEvent on a keyboard event")
        << "mouse('click').initMouseEvent.call(key('a'), 'click')"
        << "Attempt at calling a function that expects a MouseEvent on a KeyboardEvent";
    QTest::newRow("initKeyboardEvent on a text event") << "key('a').initKeyboardEvent.call(text('a'), 'x')"
                                                       << "Attempt at calling a function that expects a "
                                                          "KeyboardEvent on a TextEvent";
    QTest::newRow("initTextEvent on a mouse event") << "text('a').initTextEvent.call(mouse('click'), 'x')"
                                                    << "Attempt at calling a function that expects a TextEvent "
                                                       "on a MouseEvent";
    QTest::newRow("initUIEvent on a plain event") << "ui().initUIEvent.call(document.createEvent('Events'), 'x')"
                                                  << "Attempt at calling a function that expects a UIEvent on a "
                                                     "Event";
}

void UIEventsTest::methodsCheckTheirInterface()
{
    QFETCH(QString, call);
    QFETCH(QString, message);
    EventPage page;
    // The snippet yields 'no error' if the call does not throw, so a missing check fails the
    // comparison. The leading 'true' shows that the exception is a TypeError.
    QCOMPARE(page.evaluate(QStringLiteral("try { %1; 'no error' } catch (e) { (e instanceof TypeError) + ' ' +"
                                          " e.message }")
                               .arg(call)),
        QStringLiteral("true ") + message);
    // The event the failed call was given is untouched.
    QCOMPARE(page.evaluate(QStringLiteral("var k = key('a'); try { mouse('click').initMouseEvent.call(k, 'click') }"
                                          " catch (e) {} k.type + ' ' + k.keyCode")),
        QStringLiteral("keydown 65"));
}

void UIEventsTest::clickAndTypingInTheViewReachHandlers()
{
    EventPage page;
    page.evaluate(QStringLiteral("var seen = [];"
                                 " box.addEventListener('mousedown', function (e) {"
                                 " seen.push([e.type, e.button, e.which, e.offsetX, e.offsetY].join()) }, false);"
                                 " document.addEventListener('keydown', function (e) {"
                                 " seen.push([e.type, e.keyCode, e.keyIdentifier].join()) }, false);"));
    // The contents widget takes the pointer events.
    QWidget* widget = page.part->view()->QScrollArea::widget();
    // The point 15,25 is 5,5 inside the box at 10,20. No scrolling has taken place, so contents
    // and visible coordinates agree.
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, QPoint(15, 25));
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, QPoint(15, 25));
    // The key goes to the view itself, unlike the pointer events. Only keydown has a listener, so
    // the release that keyClick also sends adds no entry.
    QTest::keyClick(page.part->view(), Qt::Key_Home);
    // Polls until both entries have arrived or the time runs out, so handlers may run late. The
    // joined string also fixes their order, mousedown before keydown.
    QTRY_COMPARE(page.evaluate(QStringLiteral("seen.join(' ')")), QStringLiteral("mousedown,0,1,5,5 keydown,36,Home"));
}

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included here, after the class.
QTEST_MAIN(UIEventsTest)
#include "tst_ui_events.moc"
