/*
 * Drives the completion classes from the matching engine up to the widgets that use it. Plain
 * matching is tested on ZCompletion alone, then key events sent to a shown ZLineEdit follow the
 * path from typed text through the matches to the popup box and back into the field. The combo box
 * tests check that the completion list follows the items and that the history keeps its newest
 * entry first within its size limit.
 */
#include "platform/zcompletion/zcombo_box.h"
#include "platform/zcompletion/zcompletion.h"
#include "platform/zcompletion/zcompletion_box.h"
#include "platform/zcompletion/zhistory_combo_box.h"
#include "platform/zcompletion/zline_edit.h"

#include <QtTest>

namespace {

// A box that reports where it is asked to go, as the engine's form widgets override it.
class PlacedBox : public ZCompletionBox {
public:
    using ZCompletionBox::ZCompletionBox;
    // A fixed point that ownBoxPosition can compare with, independent of where the window system
    // puts the line edit.
    QPoint globalPositionHint() const override { return QPoint(123, 45); }
};

} // namespace

class ZCompletionTest : public QObject {
    Q_OBJECT
private slots:
    void matches_data();
    void matches();
    void lineEditPopsUpAndTakesChoice();
    void ownBoxPosition();
    void comboCompletesItsItems();
    void historyCombo();
};

void ZCompletionTest::matches_data()
{
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<bool>("ignoreCase");
    QTest::addColumn<int>("order");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("expected");

    // Holds a duplicate, a capitalised word and an empty string on purpose; none of the rows below
    // expects the empty one among its matches.
    const QStringList items {"zebra", "apple", "Apricot", "apple", "banana", ""};
    // Case counts here, so "ap" finds "apple" but not "Apricot", and the second "apple" is not
    // listed again.
    QTest::newRow("insertion order, duplicates once")
        << items << false << int(ZCompletion::Insertion) << "ap" << QStringList {"apple"};
    // "AP" now finds both words, each returned in the spelling of the item and not that of the
    // typed text.
    QTest::newRow("ignore case") << items << true << int(ZCompletion::Insertion) << "AP"
                                 << QStringList {"apple", "Apricot"};
    // Matches come out sorted: b2 was inserted before b1 but is expected after it.
    QTest::newRow("sorted") << QStringList {"b2", "a", "b1"} << false << int(ZCompletion::Sorted) << "b"
                            << QStringList {"b1", "b2"};
    QTest::newRow("empty text matches nothing") << items << false << int(ZCompletion::Insertion) << "" << QStringList();
    QTest::newRow("no match") << items << false << int(ZCompletion::Insertion) << "q" << QStringList();
}

void ZCompletionTest::matches()
{
    QFETCH(QStringList, items);
    QFETCH(bool, ignoreCase);
    QFETCH(int, order);
    QFETCH(QString, text);
    QFETCH(QStringList, expected);

    ZCompletion completion;
    // The order travels through the test table as an int and is turned back into the enum here.
    completion.setOrder(ZCompletion::CompOrder(order));
    completion.setIgnoreCase(ignoreCase);
    completion.setItems(items);
    QCOMPARE(completion.allMatches(text), expected);
    // The spy is made after allMatches, so it counts only what makeCompletion emits.
    QSignalSpy match(&completion, &ZCompletion::match);
    // value(0) is the first match, or an empty string when the list is empty, which is what
    // makeCompletion must return if nothing matches.
    QCOMPARE(completion.makeCompletion(text), expected.value(0));
    QCOMPARE(match.count(), expected.isEmpty() ? 0 : 1);
}

void ZCompletionTest::lineEditPopsUpAndTakesChoice()
{
    ZLineEdit edit;
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    // Passing false asks for the box without creating one, so the pointer is null until typing has
    // made it necessary.
    QVERIFY(!edit.completionBox(false));
    edit.completionObject()->setItems({"alpha", "alpine", "beta"});

    QSignalSpy returned(&edit, &QLineEdit::returnPressed);
    QSignalSpy chosen(&edit, &ZLineEdit::completionBoxActivated);
    QTest::keyClicks(&edit, QStringLiteral("al"));
    ZCompletionBox* box = edit.completionBox(false);
    QVERIFY(box);
    QVERIFY(box->isVisible());
    QCOMPARE(box->items(), (QStringList {"alpha", "alpine"}));

    // Two Downs end on the second entry, which is why "alpine" and not "alpha" is expected in the
    // field.
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Down);
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(edit.text(), QStringLiteral("alpine"));
    QCOMPARE(chosen.count(), 1);
    // The Return that accepts a choice belongs to the box. If it also reached returnPressed,
    // picking a completion would submit the field at once.
    QCOMPARE(returned.count(), 0);
    QVERIFY(!box->isVisible());

    // No match, or only what is typed already: no box.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("gamma"));
    QVERIFY(!box->isVisible());
    edit.clear();
    // "beta" is the one match for the full word and equals the text, so the box has nothing to
    // offer once the last letter is in.
    QTest::keyClicks(&edit, QStringLiteral("beta"));
    QVERIFY(!box->isVisible());
    // With the box hidden, Return goes to the field again and the count rises from 0 to 1.
    QTest::keyClick(&edit, Qt::Key_Return);
    QCOMPARE(returned.count(), 1);

    // Escape closes the box and keeps the text.
    edit.clear();
    QTest::keyClicks(&edit, QStringLiteral("a"));
    QVERIFY(box->isVisible());
    QTest::keyClick(&edit, Qt::Key_Escape);
    QVERIFY(!box->isVisible());
    QCOMPARE(edit.text(), QStringLiteral("a"));

    // A completion object deleted elsewhere leaves the field working.
    auto external = new ZCompletion;
    external->setItems({"x1", "x2"});
    edit.setCompletionObject(external);
    // The field still refers to this object when it goes away; the next key press must cope, and
    // compObj must then report null.
    delete external;
    QTest::keyClicks(&edit, QStringLiteral("x"));
    QVERIFY(!edit.compObj());
}

void ZCompletionTest::ownBoxPosition()
{
    ZLineEdit edit;
    auto box = new PlacedBox(&edit);
    box->setObjectName(QStringLiteral("completion box"));
    edit.setCompletionBox(box);
    QCOMPARE(edit.completionBox(), box);
    // The box is filled by hand, without typing, so only the placement done by popup is under
    // test.
    box->setItems({"one"});
    box->popup();
    QCOMPARE(box->pos(), QPoint(123, 45));
    // Asking an empty box to pop up must leave it hidden.
    box->setItems({});
    box->popup();
    QVERIFY(!box->isVisible());
}

void ZCompletionTest::comboCompletesItsItems()
{
    // The argument makes the combo editable, which brings the line edit and the completion object
    // with it; the default-built one below has neither.
    ZComboBox combo(true);
    QVERIFY(combo.zLineEdit());
    combo.addItems({"first", "second"});
    QCOMPARE(combo.completionObject()->items(), (QStringList {"first", "second"}));
    combo.removeItem(0);
    QCOMPARE(combo.completionObject()->items(), QStringList {"second"});
    QVERIFY(combo.contains(QStringLiteral("second")));
    // The lookup is case sensitive: "Second" is not "second".
    QVERIFY(!combo.contains(QStringLiteral("Second")));

    ZComboBox fixed;
    QVERIFY(!fixed.isEditable());
    QVERIFY(!fixed.zLineEdit());
    QVERIFY(!fixed.completionObject());
}

void ZCompletionTest::historyCombo()
{
    ZHistoryComboBox history;
    history.setMaxCount(3);
    history.setHistoryItems({"c", "b", "a"});
    QCOMPARE(history.historyItems(), (QStringList {"c", "b", "a"}));

    // A known entry moves to the front instead of being stored twice: c, b, a becomes a, c, b.
    history.addToHistory(QStringLiteral("a"));
    QCOMPARE(history.historyItems(), (QStringList {"a", "c", "b"}));
    // A new entry goes to the front of a full list, so the oldest one, b, drops out to keep the
    // size at 3.
    history.addToHistory(QStringLiteral("d"));
    QCOMPARE(history.historyItems(), (QStringList {"d", "a", "c"}));
    // Empty text is no history entry, so the list must not change.
    history.addToHistory(QString());
    QCOMPARE(history.historyItems().size(), 3);

    // Return in the field adds what was typed.
    history.setEditText(QString());
    history.show();
    QVERIFY(QTest::qWaitForWindowExposed(&history));
    history.lineEdit()->setFocus();
    QTest::keyClicks(history.lineEdit(), QStringLiteral("typed"));
    QTest::keyClick(history.lineEdit(), Qt::Key_Return);
    QCOMPARE(history.historyItems().first(), QStringLiteral("typed"));

    // Still present, as adding "typed" to d, a, c pushed out only c.
    QVERIFY(history.removeFromHistory(QStringLiteral("d")));
    QVERIFY(!history.removeFromHistory(QStringLiteral("zzz")));
    QSignalSpy cleared(&history, &ZHistoryComboBox::cleared);
    history.clearHistory();
    QVERIFY(history.historyItems().isEmpty());
    QCOMPARE(cleared.count(), 1);
}

QTEST_MAIN(ZCompletionTest)
#include "tst_zcompletion.moc"
