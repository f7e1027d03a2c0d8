// The find bar: which options it offers as the page's selection and cursor come and go, the
// option bits it reports, its buttons and status texts, Enter, Escape and the clear button.

#include "part/orvel_find_bar.h"
#include "platform/zcompletion/zhistory_combo_box.h"
#include "platform/zcompletion/zline_edit.h"
#include "platform/zwidgetsaddons/zsqueezed_text_label.h"
#include "tests/common/field_animations.h"

#include <QAction>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QtTest>

#include <memory>

// Qt Test calls init() and cleanup() around each test and each data row, so every optionMask row
// starts from a new bar and no option, history or at-end state carries over.
class FindBarTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { m_bar = std::make_unique<OrvelFindBar>(); }
    void cleanup()
    {
        // The field's animations have to finish while the bar still exists, so this comes before
        // the reset.
        letFieldAnimationsEnd();
        m_bar.reset();
    }
    void optionMask_data();
    void optionMask();
    void form();
    void typingEnablesTheButtons();
    void enterClicksNext();
    void clearButtonKeepsThePattern();
    void escapeHidesTheBar();
    void statusTexts();
    void history();

private:
    std::unique_ptr<OrvelFindBar> m_bar;
};

void FindBarTest::optionMask_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<bool>("cursorEnabled");
    QTest::addColumn<bool>("cursorChecked");
    QTest::addColumn<bool>("selectedEnabled");
    QTest::addColumn<bool>("selectedChecked");
    QTest::addColumn<long>("options");

    // Each expected value contains 0x20000, though no step passes that bit in: the bar adds it to
    // whatever its actions say.
    QTest::newRow("a new bar") << "" << true << false << true << false << 0x20000L;
    QTest::newRow("no selection in the page") << "sel- opts:4" << true << false << false << false << 0x20000L;
    // Checked from cursor turns off and is disabled as soon as selected text is checked, so 0x2
    // and 0x4 are never reported together.
    QTest::newRow("selected text turns from cursor off")
        << "opts:2 checkSel" << false << false << true << true << 0x20004L;
    QTest::newRow("and gives it back") << "checkSel uncheckSel" << true << false << true << false << 0x20000L;
    QTest::newRow("no cursor") << "cur- opts:2" << false << false << true << false << 0x20000L;
    // From cursor needs both a cursor and selected text left unchecked. Losing the selection meets
    // the second condition alone, so the action must stay disabled.
    QTest::newRow("losing the selection keeps a missing cursor off")
        << "cur- sel-" << false << false << false << false << 0x20000L;
    QTest::newRow("a cursor again keeps the checked state")
        << "opts:2 cur+" << true << true << true << false << 0x20002L;
    // 65599 is 0x1003f. With no selection, 0x4 has no enabled action to land on, and 0x10 is not
    // reported back either, which leaves 0x1002b; the bar's own 0x20000 makes it 0x3002b.
    QTest::newRow("set options only where offered") << "sel- opts:65599" << true << true << false << false << 0x3002bL;
    // Here 0x4 is accepted again because the selection returned before the options were set. In
    // the row with "sel- opts:4" the same bit is dropped, so the order of the steps matters.
    QTest::newRow("the selection back") << "sel- sel+ opts:4" << false << false << true << true << 0x20004L;
}

void FindBarTest::optionMask()
{
    QFETCH(QString, steps);
    QFETCH(bool, cursorEnabled);
    QFETCH(bool, cursorChecked);
    QFETCH(bool, selectedEnabled);
    QFETCH(bool, selectedChecked);
    QFETCH(long, options);
    OrvelFindBar& bar = *m_bar;
    // Skipping empty parts lets the "a new bar" row run no step at all. Steps act strictly in
    // order, and an unknown one fails the row instead of passing unnoticed.
    for (const QString& step : steps.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step == QLatin1String("sel+") || step == QLatin1String("sel-"))
            bar.setHasSelection(step.endsWith(QLatin1Char('+')));
        else if (step == QLatin1String("cur+") || step == QLatin1String("cur-"))
            bar.setHasCursor(step.endsWith(QLatin1Char('+')));
        else if (step == QLatin1String("checkSel") || step == QLatin1String("uncheckSel"))
            bar.selectedTextAction()->setChecked(step == QLatin1String("checkSel"));
        else if (step.startsWith(QLatin1String("opts:")))
            bar.setOptions(step.mid(5).toLong());
        else
            QFAIL(qPrintable(step));
    }
    QCOMPARE(bar.fromCursorAction()->isEnabled(), cursorEnabled);
    QCOMPARE(bar.fromCursorAction()->isChecked(), cursorChecked);
    QCOMPARE(bar.selectedTextAction()->isEnabled(), selectedEnabled);
    QCOMPARE(bar.selectedTextAction()->isChecked(), selectedChecked);
    QCOMPARE(bar.options(), options);
}

void FindBarTest::form()
{
    OrvelFindBar& bar = *m_bar;
    QCOMPARE(bar.centralWidget()->objectName(), QStringLiteral("OrvelFindBarBase"));
    QCOMPARE(bar.label->buddy(), static_cast<QWidget*>(bar.m_find));
    // With the proxy in place, giving focus to the bar's content puts the cursor in the search
    // field.
    QCOMPARE(bar.centralWidget()->focusProxy(), static_cast<QWidget*>(bar.m_find));
    QStringList texts;
    for (QAction* action : bar.optionsMenu()->actions())
        texts << action->text();
    // The list fixes the order of the menu and the shortcut letters too: a, w, u, s, x and l, each
    // used once.
    QCOMPARE(texts,
        QStringList({"C&ase sensitive", "&Whole words only", "From c&ursor", "&Selected text", "Regular e&xpression",
            "Find &links only"}));
    QCOMPARE(bar.m_options->menu(), bar.optionsMenu());
    // Searching for the same text again must not list it twice in the history.
    QVERIFY(!bar.m_find->duplicatesEnabled());
}

void FindBarTest::typingEnablesTheButtons()
{
    OrvelFindBar& bar = *m_bar;
    QSignalSpy changed(&bar, &OrvelFindBar::searchChanged);
    QVERIFY(!bar.m_next->isEnabled());
    QVERIFY(!bar.m_previous->isEnabled());
    bar.m_find->lineEdit()->setText(QStringLiteral("word"));
    QVERIFY(bar.m_next->isEnabled());
    QVERIFY(bar.m_previous->isEnabled());
    QCOMPARE(bar.pattern(), QStringLiteral("word"));
    bar.setFoundMatch(false);
    QCOMPARE(bar.m_statusLabel->fullText(), QStringLiteral("Not found"));
    bar.m_find->lineEdit()->clear();
    QVERIFY(!bar.m_next->isEnabled());
    QVERIFY(!bar.m_previous->isEnabled());
    QVERIFY(bar.m_statusLabel->fullText().isEmpty());
    // Setting the text and clearing it are the two changes. setFoundMatch() in between only
    // reports a result and must not count as one, or a result would set off another search.
    QCOMPARE(changed.count(), 2);
    // An option change is a change of the search too.
    bar.caseSensitiveAction()->setChecked(true);
    QCOMPARE(changed.count(), 3);
}

void FindBarTest::enterClicksNext()
{
    OrvelFindBar& bar = *m_bar;
    QSignalSpy next(&bar, &OrvelFindBar::findNextClicked);
    QSignalSpy previous(&bar, &OrvelFindBar::findPreviousClicked);
    // The text comes first because the buttons are disabled while the field is empty, and click()
    // on a disabled button does nothing.
    bar.m_find->lineEdit()->setText(QStringLiteral("word"));
    // One Enter is one click, though the field's combo box hands the key on once more.
    QTest::keyClick(bar.m_find->lineEdit(), Qt::Key_Return);
    QCOMPARE(next.count(), 1);
    bar.m_previous->click();
    QCOMPARE(previous.count(), 1);
}

void FindBarTest::clearButtonKeepsThePattern()
{
    OrvelFindBar& bar = *m_bar;
    bar.m_find->lineEdit()->setText(QStringLiteral("first"));
    auto* clear = bar.m_find->lineEdit()->findChild<QToolButton*>();
    QVERIFY(clear);
    clear->click();
    // The history is polled, since the click need not have taken effect by the time it returns.
    QTRY_COMPARE(bar.historyItems(), QStringList({"first"}));
    QVERIFY(bar.pattern().isEmpty());
    // Hiding adds the current text too; an empty field with no earlier search adds nothing.
    bar.m_find->lineEdit()->setText(QStringLiteral("second"));
    emit bar.hideMe();
    // The newest entry stands first, the order restoreLastPattern() depends on.
    QCOMPARE(bar.historyItems(), QStringList({"second", "first"}));
    bar.m_find->lineEdit()->clear();
    bar.slotAddPatternToHistory();
    // The second call shows that the first left nothing behind that would add an empty or repeated
    // entry.
    bar.slotAddPatternToHistory();
    QCOMPARE(bar.historyItems(), QStringList({"second", "first"}));
}

void FindBarTest::escapeHidesTheBar()
{
    OrvelFindBar& bar = *m_bar;
    QSignalSpy hide(&bar, &OrvelViewBarWidget::hideMe);
    // Qt sends ShortcutOverride before it looks for a matching shortcut, and accepting it claims
    // the key for the widget. Other keys must pass without hiding the bar.
    QKeyEvent other(QEvent::ShortcutOverride, Qt::Key_A, Qt::NoModifier);
    QCoreApplication::sendEvent(&bar, &other);
    QCOMPARE(hide.count(), 0);
    QKeyEvent escape(QEvent::ShortcutOverride, Qt::Key_Escape, Qt::NoModifier);
    // A new event starts out accepted, so it is ignored first; otherwise isAccepted() would hold
    // even if the bar did nothing.
    escape.ignore();
    QVERIFY(QCoreApplication::sendEvent(&bar, &escape));
    QVERIFY(escape.isAccepted());
    QCOMPARE(hide.count(), 1);
}

void FindBarTest::statusTexts()
{
    OrvelFindBar& bar = *m_bar;
    bar.m_find->lineEdit()->setText(QStringLiteral("word"));
    const QColor plain = bar.m_find->palette().color(QPalette::Base);
    bar.setFoundMatch(true);
    const QColor found = bar.m_find->palette().color(QPalette::Base);
    bar.setFoundMatch(false);
    QCOMPARE(bar.m_statusLabel->fullText(), QStringLiteral("Not found"));
    // The two states are compared with each other rather than with fixed colours, so the test
    // holds for different palettes.
    QVERIFY(bar.m_find->palette().color(QPalette::Base) != found);
    Q_UNUSED(plain);

    const QString noMore = QStringLiteral("No more matches for this search direction.");
    bar.setAtEnd(true);
    QCOMPARE(bar.m_statusLabel->fullText(), noMore);
    // Only a change of the at-end state writes the status.
    bar.setFoundMatch(true);
    bar.setAtEnd(true);
    QVERIFY(bar.m_statusLabel->fullText().isEmpty());
    // "Not found" is written first so that the empty text after setAtEnd(false) proves something:
    // going from true to false is a change of state, and that change clears the label.
    bar.setFoundMatch(false);
    bar.setAtEnd(false);
    QVERIFY(bar.m_statusLabel->fullText().isEmpty());

    // Without a text there is nothing to report and nothing to search.
    bar.m_find->lineEdit()->clear();
    // Enabled by hand, against the empty field, so that the check below shows setFoundMatch()
    // itself turning the button off again.
    bar.m_next->setEnabled(true);
    bar.setFoundMatch(true);
    QVERIFY(!bar.m_next->isEnabled());
}

void FindBarTest::history()
{
    OrvelFindBar& bar = *m_bar;
    // With no history there is no pattern to restore, and the call says so by returning false.
    // Once items are set, it takes the first, "new", and puts it in the field.
    QVERIFY(!bar.restoreLastPattern());
    bar.setHistoryItems({QStringLiteral("new"), QStringLiteral("old")});
    QVERIFY(bar.restoreLastPattern());
    QCOMPARE(bar.pattern(), QStringLiteral("new"));
    bar.setHistoryItems({});
    QVERIFY(bar.historyItems().isEmpty());
}

QTEST_MAIN(FindBarTest)
#include "tst_find_bar.moc"
