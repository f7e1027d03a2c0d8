#include "dom_fixture.h"

#include "core/abstract_view_impl.h"
#include "core/key_event_impl.h"

#include <QKeyEvent>
#include <QtTest>

using namespace DOM;

class EventsTest : public QObject {
    Q_OBJECT
private slots:
    void eventNameIds()
    {
        QCOMPARE(int(EventNameRef(DOMString("click")).id()), int(CLICK_EVENT));
        QCOMPARE(EventNameRef::fromId(ATTR_CLICK_EVENT).name().string(), QStringLiteral("click"));
        QCOMPARE(int(EventNameRef(DOMString("hashchange")).id()), 28);
        QCOMPARE(int(EventNameRef(DOMString("message")).id()), 39);
        const EventNameRef custom(DOMString("my-event"));
        QVERIFY(custom.id() > 39 && custom.id() != NO_EVENT);
        QCOMPARE(EventNameRef(DOMString("my-event")).id(), custom.id());
        QVERIFY(EventNameRef::fromId(NO_EVENT).name().isNull());
    }

    void createEventByInterfaceName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("kind");
        QTest::newRow("UIEvents") << "UIEvents" << 0 << "ui";
        QTest::newRow("UIEvent") << "UIEvent" << 0 << "ui";
        QTest::newRow("MouseEvents") << "MouseEvents" << 0 << "mouse";
        QTest::newRow("MouseEvent") << "MouseEvent" << 0 << "mouse";
        QTest::newRow("TextEvent") << "TextEvent" << 0 << "text";
        QTest::newRow("KeyboardEvent") << "KeyboardEvent" << 0 << "keyboard";
        QTest::newRow("MutationEvents") << "MutationEvents" << 0 << "mutation";
        QTest::newRow("MutationEvent") << "MutationEvent" << 0 << "mutation";
        QTest::newRow("HTMLEvents") << "HTMLEvents" << 0 << "plain";
        QTest::newRow("Events") << "Events" << 0 << "plain";
        QTest::newRow("HTMLEvent") << "HTMLEvent" << 0 << "plain";
        QTest::newRow("Event") << "Event" << 0 << "plain";
        QTest::newRow("case matters") << "event" << 9 << "";
        QTest::newRow("message events are not made here") << "MessageEvent" << 9 << "";
        QTest::newRow("empty") << "" << 9 << "";
    }
    void createEventByInterfaceName()
    {
        QFETCH(QString, name);
        QFETCH(int, code);
        QFETCH(QString, kind);
        DocumentHolder document;
        int actual = -1;
        EventImpl* event = document->createEvent(DOMString(name), actual);
        QCOMPARE(actual, code);
        QCOMPARE(event == nullptr, kind.isEmpty());
        if (!event)
            return;
        event->ref();
        QString actualKind = QStringLiteral("plain");
        if (event->isMouseEvent())
            actualKind = QStringLiteral("mouse");
        else if (event->isKeyboardEvent())
            actualKind = QStringLiteral("keyboard");
        else if (event->isTextInputEvent())
            actualKind = QStringLiteral("text");
        else if (event->isUIEvent())
            actualKind = QStringLiteral("ui");
        else if (event->isMutationEvent())
            actualKind = QStringLiteral("mutation");
        QCOMPARE(actualKind, kind);
        // Not initialised: no type, no flags.
        QCOMPARE(int(event->id()), int(NO_EVENT));
        QVERIFY(event->type().isNull());
        QVERIFY(!event->bubbles() && !event->cancelable() && !event->defaultPrevented());
        event->deref();
    }

    void preventDefaultNeedsCancelable()
    {
        EventImpl* event = new EventImpl(CLICK_EVENT, true, false);
        event->ref();
        event->preventDefault();
        QVERIFY(!event->defaultPrevented());
        event->initEvent(DOMString("submit"), true, true);
        QCOMPARE(int(event->id()), int(SUBMIT_EVENT));
        event->preventDefault();
        QVERIFY(event->defaultPrevented());
        event->deref();
    }

    void initMouseEvent_data()
    {
        QTest::addColumn<bool>("withView");
        QTest::addColumn<int>("scrollX");
        QTest::addColumn<int>("button");
        QTest::addColumn<qint64>("pageX");
        QTest::addColumn<qint64>("which");
        QTest::newRow("no view widget") << false << 30 << 0 << qint64(12) << qint64(1);
        QTest::newRow("scrolled view") << true << 30 << 0 << qint64(42) << qint64(1);
        QTest::newRow("right button") << true << 0 << 2 << qint64(12) << qint64(3);
    }
    void initMouseEvent()
    {
        QFETCH(bool, withView);
        QFETCH(int, scrollX);
        QFETCH(int, button);
        QFETCH(qint64, pageX);
        QFETCH(qint64, which);
        TestView view;
        view.scrollX = scrollX;
        DocumentHolder document(withView ? &view : nullptr);
        MouseEventImpl* event = new MouseEventImpl;
        event->ref();
        event->initMouseEvent(DOMString("click"), true, true, document->defaultView(), 1, 100, 200, 12, 13, false, true,
            false, false, ushort(button), nullptr);
        QCOMPARE(event->clientX(), qint64(12));
        QCOMPARE(event->pageX(), pageX);
        QCOMPARE(event->layerX(), pageX);
        QCOMPARE(event->which(), which);
        QVERIFY(event->altKey() && !event->ctrlKey());
        QCOMPARE(event->view(), document->defaultView());
        event->deref();
    }

    void mutationEventHoldsEachStringOnce()
    {
        DOMString prev("old"), next("new"), name("attr");
        DocumentHolder document;
        TestElement* node = new TestElement(document.get(), QStringLiteral("e"));
        node->ref();
        MutationEventImpl* event = new MutationEventImpl;
        event->ref();
        event->initMutationEvent(DOMString("DOMAttrModified"), true, false, node, prev, next, name, 1);
        QCOMPARE(prev.implementation()->refCount(), 2);
        QCOMPARE(node->refCount(), 2);
        event->initMutationEvent(DOMString("DOMAttrModified"), true, false, node, prev, next, name, 2);
        QCOMPARE(prev.implementation()->refCount(), 2);
        QCOMPARE(event->attrChange(), ushort(2));
        event->deref();
        QCOMPARE(prev.implementation()->refCount(), 1);
        QCOMPARE(next.implementation()->refCount(), 1);
        QCOMPARE(name.implementation()->refCount(), 1);
        QCOMPARE(node->refCount(), 1);
        node->deref();
    }

    void keyTables()
    {
        QCOMPARE(KeyEventBaseImpl::virtualKeyForQtKey(Qt::Key_Enter), 13);
        QCOMPARE(KeyEventBaseImpl::virtualKeyForQtKey(Qt::Key_Return), 13);
        QCOMPARE(KeyEventBaseImpl::qtKeyForVirtualKey(13), int(Qt::Key_Return));
        QCOMPARE(KeyEventBaseImpl::qtKeyForVirtualKey(0xF00B), int(Qt::Key_F24));
        QCOMPARE(KeyEventBaseImpl::identifierForVirtualKey(32).string(), QStringLiteral(" "));
        QCOMPARE(KeyEventBaseImpl::virtualKeyForIdentifier(DOMString("F13")), 0xF000);
        QCOMPARE(KeyEventBaseImpl::virtualKeyForIdentifier(DOMString("")), 32);
    }

    void initKeyboardEvent_data()
    {
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("modifiers");
        QTest::addColumn<qint64>("keyCode");
        QTest::addColumn<QString>("keyIdentifier");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<bool>("alt");
        QTest::newRow("Left") << "Left"
                              << "" << qint64(37) << "Left" << false << false;
        QTest::newRow("letter") << "a"
                                << "" << qint64(65) << "a" << false << false;
        QTest::newRow("space") << " "
                               << "" << qint64(32) << " " << false << false;
        QTest::newRow("Enter") << "Enter"
                               << "" << qint64(13) << "Enter" << false << false;
        QTest::newRow("modifier list") << "x"
                                       << "  Shift    Control " << qint64(88) << "x" << true << false;
        QTest::newRow("unknown parts") << "x"
                                       << "Alt Hyper" << qint64(88) << "x" << false << true;
        QTest::newRow("unknown identifier") << "Nope"
                                            << "" << qint64(0) << "Unidentified" << false << false;
        QTest::newRow("shifted digit") << "!"
                                       << "" << qint64('1') << "!" << false << false;
        QTest::newRow("clash kept") << "\""
                                    << "" << qint64(34) << "\"" << false << false;
        // Letters above Latin-1 keep their code instead of posing as virtual keys (Home is 36).
        QTest::newRow("cyrillic") << QString(QChar(0x0444)) << "" << qint64(0x0424) << QString(QChar(0x0444)) << false
                                  << false;
    }
    void initKeyboardEvent()
    {
        QFETCH(QString, identifier);
        QFETCH(QString, modifiers);
        QFETCH(qint64, keyCode);
        QFETCH(QString, keyIdentifier);
        QFETCH(bool, shift);
        QFETCH(bool, alt);
        if (identifier == QLatin1String("\""))
            QTest::ignoreMessage(QtWarningMsg, "Don't know how resolve conflict of code: 34  with a virtKey");
        KeyboardEventImpl* event = new KeyboardEventImpl;
        event->ref();
        event->initKeyboardEvent(
            DOMString("keydown"), true, true, nullptr, DOMString(identifier), 0, DOMString(modifiers));
        QCOMPARE(event->keyCode(), keyCode);
        QCOMPARE(event->which(), keyCode);
        QCOMPARE(event->charCode(), qint64(0));
        QCOMPARE(event->keyIdentifier().string(), keyIdentifier);
        QCOMPARE(event->getModifierState(DOMString("Shift")), shift);
        QCOMPARE(event->getModifierState(DOMString("Alt")), alt);
        QVERIFY(event->isSynthetic());
        QCOMPARE(event->detail(), qint64(1));
        event->deref();
    }

    void keyEventsFromQt()
    {
        QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        KeyboardEventImpl* fromShift = new KeyboardEventImpl(&shift, nullptr);
        fromShift->ref();
        QCOMPARE(fromShift->keyLocation(), qint64(1));
        QCOMPARE(int(fromShift->id()), int(KEYDOWN_EVENT));
        fromShift->deref();

        QKeyEvent keypad(QEvent::KeyRelease, Qt::Key_7, Qt::KeypadModifier, QStringLiteral("7"));
        KeyboardEventImpl* fromKeypad = new KeyboardEventImpl(&keypad, nullptr);
        fromKeypad->ref();
        QCOMPARE(fromKeypad->keyLocation(), qint64(3));
        QCOMPARE(int(fromKeypad->id()), int(KEYUP_EVENT));
        QCOMPARE(fromKeypad->keyVal(), qint64('7'));
        fromKeypad->deref();

        QKeyEvent control(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, QStringLiteral("\x03"));
        TextEventImpl* text = new TextEventImpl(&control, nullptr);
        text->ref();
        QCOMPARE(text->keyVal(), qint64('c'));
        QCOMPARE(text->charCode(), qint64('c'));
        QCOMPARE(text->which(), text->keyCode());
        QCOMPARE(int(text->id()), int(KEYPRESS_EVENT));
        text->deref();

        QKeyEvent f5(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
        TextEventImpl* function = new TextEventImpl(&f5, nullptr);
        function->ref();
        QCOMPARE(function->keyCode(), qint64(116));
        QCOMPARE(function->charCode(), qint64(0));
        function->deref();
    }

    void qtEventForScriptMadeKeys()
    {
        KeyboardEventImpl* f5 = new KeyboardEventImpl;
        f5->ref();
        f5->initKeyboardEvent(DOMString("keydown"), true, true, nullptr, DOMString("F5"), 0, DOMString());
        QCOMPARE(f5->qKeyEvent()->key(), int(Qt::Key_ScrollLock));
        QCOMPARE(f5->qKeyEvent()->type(), QEvent::KeyPress);
        f5->deref();

        KeyboardEventImpl* letter = new KeyboardEventImpl;
        letter->ref();
        letter->initKeyboardEvent(DOMString("keyup"), true, true, nullptr, DOMString("q"), 0, DOMString("Shift"));
        QCOMPARE(letter->qKeyEvent()->type(), QEvent::KeyRelease);
        QCOMPARE(letter->qKeyEvent()->text(), QStringLiteral("q"));
        QCOMPARE(letter->qKeyEvent()->modifiers(), Qt::NoModifier); // only the keypad bit passes
        letter->deref();

        TextEventImpl* text = new TextEventImpl;
        text->ref();
        text->initTextEvent(DOMString("keypress"), true, true, nullptr, DOMString("z"));
        QCOMPARE(text->keyCode(), qint64('z'));
        QCOMPARE(text->data().string(), QStringLiteral("z"));
        text->initTextEvent(DOMString("keypress"), true, true, nullptr, DOMString("zz"));
        QCOMPARE(text->keyCode(), qint64(0));
        text->deref();
    }
};

QTEST_MAIN(EventsTest)
#include "tst_events.moc"
