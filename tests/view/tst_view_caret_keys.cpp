// Caret navigation keys: the arrows, Home and End move the component's caret or, with Shift,
// extend its selection; a run of Up and Down keeps its column; the keys that do not move are still
// taken, and every other key is left to the editor.

#include "view_test_page.h"

#include "core/dom_event.h"
#include "core/element_impl.h"
#include "core/event_listener.h"
#include "core/event_name_ref.h"
#include "editing/position.h"
#include "editing/selection.h"

#include <QKeyEvent>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Three lines of monospace text, the middle one short.
const char* const kLines = "<body style='margin:0'><div id=e contenteditable=true style='font: 16px monospace'>"
                           "<p>abcdefgh<br>ab<br>zyxwvuts</p></div>";

// Returns the first text node in document order whose whole text equals data; part of a text does
// not match. The result is null if there is none, so callers must pass the complete text of a
// line, such as "ab".
DOM::NodeImpl* textNode(const ViewTestPage& page, const QString& data)
{
    for (DOM::NodeImpl* node = page.document; node; node = node->traverseNextNode()) {
        if (node->isTextNode() && node->nodeValue().string() == data)
            return node;
    }
    return nullptr;
}

// Turns a position into a short string, so that a failed comparison prints something readable:
// offset 2 in the text "ab" gives "ab:2". For other nodes the node name stands in for the text.
QString describe(const DOM::Position& position)
{
    DOM::NodeImpl* node = position.node();
    if (!node)
        return QStringLiteral("null");
    const QString name = node->isTextNode() ? node->nodeValue().string() : node->nodeName().string();
    return name + QLatin1Char(':') + QString::number(position.offset());
}

// The caret as "text:offset", a range as its start and end.
QString describe(const DOM::Selection& selection)
{
    // Start and end are printed, so the direction of a selection is not visible: extending left
    // from 4 to 3 reads as 3 to 4.
    if (selection.state() == DOM::Selection::Range)
        return describe(selection.start()) + QLatin1Char('-') + describe(selection.end());
    return describe(selection.start());
}

// "shift+right", "ctrl+home", "down" as a key press.
QKeyEvent keyPress(const QString& name)
{
    // A name missing from this table yields key 0, not an error, so new rows must use the
    // spellings listed here.
    static const QHash<QString, int> keys {{"left", Qt::Key_Left}, {"right", Qt::Key_Right}, {"up", Qt::Key_Up},
        {"down", Qt::Key_Down}, {"home", Qt::Key_Home}, {"end", Qt::Key_End}, {"pageup", Qt::Key_PageUp},
        {"pagedown", Qt::Key_PageDown}};
    Qt::KeyboardModifiers modifiers;
    QStringList parts = name.split(QLatin1Char('+'));
    // Taking the key off the end leaves just the modifiers in the list: "shift+right" leaves
    // "shift". Whatever is not "shift" then counts as Ctrl.
    const QString key = parts.takeLast();
    for (const QString& modifier : qAsConst(parts))
        modifiers |= modifier == QLatin1String("shift") ? Qt::ShiftModifier : Qt::ControlModifier;
    return QKeyEvent(QEvent::KeyPress, keys.value(key), modifiers);
}

struct CaretPage {
    explicit CaretPage(const QString& markup = QString::fromLatin1(kLines))
        : page(markup)
    {
        // Moving by line needs the geometry of the lines, so the page is sized, shown and laid out
        // before a test sends its first key.
        page.view.resize(400, 300);
        page.view.show();
        page.view.layout();
    }
    void putCaret(const QString& text, int offset)
    {
        // The text must belong to a node on the page, since the lookup result goes into the
        // position unchecked.
        page.part.setCaret(DOM::Selection(DOM::Position(textNode(page, text), offset)));
    }
    ViewTestPage page;
};

// Records the type names of the events it receives, in order of arrival.
class KeyLog : public DOM::EventListener {
public:
    void handleEvent(DOM::Event& event) override { log << event.type().string(); }
    QStringList log;
};

} // namespace

class ViewCaretKeysTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void moves_data();
    void moves();
    void shiftRightAtTheEndIsTakenSilently();
    void otherKeysAreLeftToTheEditor_data();
    void otherKeysAreLeftToTheEditor();
    void keysInEditableContentMoveTheCaretNotTheView();
};

void ViewCaretKeysTest::moves_data()
{
    // text and offset place the caret, keys is a list separated by spaces, and carets holds the
    // expected state after each key. The last two need the same number of entries.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QStringList>("carets");
    // Column 6 does not exist in "ab", so the caret stops at its end, 2, but the next Down returns
    // to column 6.
    QTest::newRow("Down, Down, Up keeps the column")
        << "abcdefgh" << 6 << "down down up up" << QStringList {"ab:2", "zyxwvuts:6", "ab:2", "abcdefgh:6"};
    // Left moves from 2 to 1 and makes 1 the new column, so the last Down lands on 1 and not on
    // the earlier 5.
    QTest::newRow("Left in between forgets it")
        << "abcdefgh" << 5 << "down left down" << QStringList {"ab:2", "ab:1", "zyxwvuts:1"};
    QTest::newRow("Right then Down starts from the new place")
        << "abcdefgh" << 1 << "right down down" << QStringList {"abcdefgh:2", "ab:2", "zyxwvuts:2"};
    QTest::newRow("Home and End of the line")
        << "zyxwvuts" << 3 << "home end" << QStringList {"zyxwvuts:0", "zyxwvuts:8"};
    // For keys that do not move, the expected state just repeats the start; moves() still requires
    // them to be accepted.
    QTest::newRow("Ctrl+Home and Ctrl+End stay") << "ab" << 1 << "ctrl+home ctrl+end" << QStringList {"ab:1", "ab:1"};
    QTest::newRow("Page Up and Page Down stay") << "ab" << 1 << "pageup pagedown" << QStringList {"ab:1", "ab:1"};
    QTest::newRow("Up on the first line stays") << "abcdefgh" << 3 << "up" << QStringList {"abcdefgh:3"};
    QTest::newRow("Shift+Right extends") << "zyxwvuts" << 2 << "shift+right shift+right"
                                         << QStringList {"zyxwvuts:2-zyxwvuts:3", "zyxwvuts:2-zyxwvuts:4"};
    // The selection stays anchored at 2 while its other end goes to 3, 4 and back to 3.
    QTest::newRow("Shift+Left takes back")
        << "zyxwvuts" << 2 << "shift+right shift+right shift+left"
        << QStringList {"zyxwvuts:2-zyxwvuts:3", "zyxwvuts:2-zyxwvuts:4", "zyxwvuts:2-zyxwvuts:3"};
    QTest::newRow("Shift+Left extends backwards")
        << "zyxwvuts" << 4 << "shift+left shift+left" << QStringList {"zyxwvuts:3-zyxwvuts:4", "zyxwvuts:2-zyxwvuts:4"};
    // The expected caret is 4, one character past the selection's end at 3, and not that end
    // itself.
    QTest::newRow("a plain Right collapses the selection")
        << "zyxwvuts" << 2 << "shift+right right" << QStringList {"zyxwvuts:2-zyxwvuts:3", "zyxwvuts:4"};
}

void ViewCaretKeysTest::moves()
{
    QFETCH(QString, text);
    QFETCH(int, offset);
    QFETCH(QString, keys);
    QFETCH(QStringList, carets);
    CaretPage page;
    page.putCaret(text, offset);
    // The spy is created after the caret is placed, so the placing is not counted as a move.
    QSignalSpy moved(&page.page.part, &OrvelPart::caretPositionChanged);
    QStringList seen;
    int moves = 0;
    for (const QString& key : keys.split(QLatin1Char(' '))) {
        QKeyEvent event = keyPress(key);
        // A new QKeyEvent starts out accepted. It is ignored first, so that isAccepted()
        // afterwards proves that the view took the key.
        event.ignore();
        const QString before = describe(page.page.part.caret());
        QVERIFY(page.page.view.caretKeyPressEvent(&event));
        QVERIFY(event.isAccepted());
        seen << describe(page.page.part.caret());
        // A move is any change in the described state, so extending a selection counts too. "down
        // down up up" makes four, "pageup pagedown" none.
        if (seen.last() != before)
            ++moves;
    }
    QCOMPARE(seen, carets);
    // Only real moves are announced.
    QCOMPARE(moved.count(), moves);
}

void ViewCaretKeysTest::shiftRightAtTheEndIsTakenSilently()
{
    CaretPage page;
    // Offset 8 is the end of the eight-letter last line, so there is no further character to
    // select.
    page.putCaret(QStringLiteral("zyxwvuts"), 8);
    QSignalSpy moved(&page.page.part, &OrvelPart::caretPositionChanged);
    // Selecting nothing more must raise neither signal, although the key is still accepted.
    QSignalSpy changed(&page.page.part, &OrvelPart::selectionChanged);
    QKeyEvent event = keyPress(QStringLiteral("shift+right"));
    event.ignore();
    QVERIFY(page.page.view.caretKeyPressEvent(&event));
    QVERIFY(event.isAccepted());
    QCOMPARE(describe(page.page.part.caret()), QStringLiteral("zyxwvuts:8"));
    QCOMPARE(moved.count(), 0);
    QCOMPARE(changed.count(), 0);
}

void ViewCaretKeysTest::otherKeysAreLeftToTheEditor_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("a letter") << int(Qt::Key_A);
    QTest::newRow("Return") << int(Qt::Key_Return);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("Tab") << int(Qt::Key_Tab);
}

void ViewCaretKeysTest::otherKeysAreLeftToTheEditor()
{
    QFETCH(int, key);
    CaretPage page;
    page.putCaret(QStringLiteral("ab"), 1);
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
    // The event starts out ignored and must stay so; together with the false result this tells the
    // caller that the key is still free to use.
    event.ignore();
    QVERIFY(!page.page.view.caretKeyPressEvent(&event));
    QVERIFY(!event.isAccepted());
    QCOMPARE(describe(page.page.part.caret()), QStringLiteral("ab:1"));
}

void ViewCaretKeysTest::keysInEditableContentMoveTheCaretNotTheView()
{
    // A key that reaches the focused editable element moves its caret; the view, which would
    // scroll for Down and Ctrl+Home, does nothing.
    CaretPage page(QString::fromLatin1(kLines).replace(
        QLatin1String("</div>"), QLatin1String("</div><div style='height:3000px'></div>")));
    // The 3000px block makes the page far taller than the 300px view. Without that room to scroll,
    // a contentsY() of 0 at the end would prove nothing.
    page.page.view.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    page.putCaret(QStringLiteral("abcdefgh"), 3);
    page.page.document->setFocusNode(page.page.byId(QStringLiteral("e")));
    QCOMPARE(page.page.document->focusNode(), page.page.byId(QStringLiteral("e")));
    // The scroll position is set after the caret and the focus, so that neither can affect the
    // starting point.
    page.page.view.setContentsPos(0, 0);
    auto* listener = new KeyLog;
    // The test holds its own reference, which keeps the listener alive through
    // removeEventListener() until deref() gives it back.
    listener->ref();
    page.page.document->addEventListener(DOM::KEYPRESS_EVENT, listener, false);

    // The key is sent to the widget and not to caretKeyPressEvent(), so this covers the whole
    // route through the focused element.
    QTest::keyClick(&page.page.view, Qt::Key_Down);
    QCOMPARE(describe(page.page.part.caret()), QStringLiteral("ab:2"));
    QTest::keyClick(&page.page.view, Qt::Key_End, Qt::ControlModifier);
    QCOMPARE(describe(page.page.part.caret()), QStringLiteral("ab:2"));
    QCOMPARE(page.page.view.contentsY(), 0);
    // Two entries for two keys: Ctrl+End reaches the document as a keypress even though it leaves
    // the caret at "ab:2".
    QCOMPARE(listener->log, QStringList({"keypress", "keypress"}));
    page.page.document->removeEventListener(DOM::KEYPRESS_EVENT, listener, false);
    listener->deref();
}

QTEST_MAIN(ViewCaretKeysTest)
#include "tst_view_caret_keys.moc"
