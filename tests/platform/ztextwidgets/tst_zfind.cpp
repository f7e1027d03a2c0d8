/*
 * Tests the text search engine, its options dialog and word highlighting in the text editor. The
 * engine pulls its input: it is given one piece of text, reports matches through the highlight
 * signal one find() call at a time, and asks for the next piece when that one is used up.
 * runSearch() plays the caller's part in that exchange and turns the signals into strings that the
 * data rows can compare. Questions at the end of a search are answered by a message box hook, so
 * no dialog opens.
 */
#include "platform/ztextwidgets/zfind.h"
#include "platform/ztextwidgets/zfind_dialog.h"
#include "platform/ztextwidgets/ztext_edit.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QCheckBox>
#include <QtTest>

namespace {

// Feeds the pieces to the engine the way the component does (one line at a time, in search
// order) and lists every match as "piece:index+length".
QStringList runSearch(ZFind& find, const QStringList& pieces)
{
    QStringList found;
    int piece = -1;
    // The lambda refers to locals of this function and stays connected until find is destroyed, so
    // each ZFind goes through here only once.
    QObject::connect(&find, &ZFind::highlight, &find, [&](const QString& text, int index, int length) {
        found << QStringLiteral("%1:%2+%3").arg(piece).arg(index).arg(length);
        Q_UNUSED(text);
    });
    const bool backwards = find.options() & ZFind::FindBackwards;
    int next = backwards ? pieces.size() - 1 : 0;
    while (true) {
        // After a match the engine still has text left and find() goes on in the same piece. The
        // loop ends only when more data is wanted and there are no pieces left in the search
        // direction.
        if (find.needData()) {
            if (next < 0 || next >= pieces.size())
                break;
            piece = next;
            find.setData(pieces.at(next));
            next += backwards ? -1 : 1;
        }
        find.find();
    }
    return found;
}

} // namespace

class ZFindTest : public QObject {
    Q_OBJECT
private slots:
    // QtTest runs this after each test and data row. It drops the hook set in restartQuestion(),
    // which refers to that function's locals.
    void cleanup() { ZMessageBox::setTestHook({}); }
    void search_data();
    void search();
    void startOffsetAndRefusedMatches();
    void restartQuestion();
    void dialogOptions();
    void textEditHighlightsWord();
};

void ZFindTest::search_data()
{
    QTest::addColumn<QStringList>("pieces");
    QTest::addColumn<QString>("pattern");
    // The type must match the values streamed into the rows exactly, hence 0L and the long() casts
    // below.
    QTest::addColumn<long>("options");
    QTest::addColumn<QStringList>("matches");

    const QStringList lines {"The cat sat", "on the Catalogue", "concat cat."};
    QTest::newRow("forward, any case") << lines << "cat" << 0L << QStringList {"0:4+3", "1:7+3", "2:3+3", "2:7+3"};
    QTest::newRow("backward, any case") << lines << "cat" << long(ZFind::FindBackwards)
                                        << QStringList {"2:7+3", "2:3+3", "1:7+3", "0:4+3"};
    QTest::newRow("case sensitive") << lines << "Cat" << long(ZFind::CaseSensitive) << QStringList {"1:7+3"};
    // "Catalogue" and "concat" drop out because a letter touches the match on one side. "cat."
    // stays, as a full stop is not part of a word.
    QTest::newRow("whole words") << lines << "cat" << long(ZFind::WholeWordsOnly) << QStringList {"0:4+3", "2:7+3"};
    QTest::newRow("whole words backward")
        << lines << "cat" << long(ZFind::WholeWordsOnly | ZFind::FindBackwards) << QStringList {"2:7+3", "0:4+3"};
    QTest::newRow("regex") << lines << "c[a-z]t" << long(ZFind::RegularExpression)
                           << QStringList {"0:4+3", "1:7+3", "2:3+3", "2:7+3"};
    // The length comes from the match, not from the pattern: "concat" gives 2:0+6. "Catalogue"
    // gives nothing, as its "at" is followed by another letter.
    QTest::newRow("regex lengths") << lines << "[a-z]+at\\b" << long(ZFind::RegularExpression | ZFind::CaseSensitive)
                                   << QStringList {"0:4+3", "0:8+3", "2:0+6", "2:7+3"};
    // Going backwards, start positions are tried from the right and a match may not run into the
    // one before. In "345" the 5 at index 8 matches first, so index 7 can only take the 4, and
    // each digit is reported alone.
    QTest::newRow("regex backward") << QStringList {"ab12cd345"} << "[0-9]+"
                                    << long(ZFind::RegularExpression | ZFind::FindBackwards)
                                    << QStringList {"0:8+1", "0:7+1", "0:6+1", "0:3+1", "0:2+1"};
    // a* also matches with length 0 at each x; only the real "a" at index 1 is reported.
    QTest::newRow("empty regex matches skipped")
        << QStringList {"xaxx"} << "a*" << long(ZFind::RegularExpression) << QStringList {"0:1+1"};
    QTest::newRow("bad regex") << lines << "(" << long(ZFind::RegularExpression) << QStringList();
    // The search resumes after the end of the last match, so "aaaa" gives 0 and 2 but not 1.
    // Backwards, "aaaaa" gives 3 and then 1, leaving the first letter over.
    QTest::newRow("no overlap") << QStringList {"aaaa"} << "aa" << 0L << QStringList {"0:0+2", "0:2+2"};
    QTest::newRow("no overlap backward") << QStringList {"aaaaa"} << "aa" << long(ZFind::FindBackwards)
                                         << QStringList {"0:3+2", "0:1+2"};
    QTest::newRow("empty pieces") << QStringList {"", "x cat", ""} << "cat" << 0L << QStringList {"1:2+3"};
    QTest::newRow("no match") << lines << "dog" << 0L << QStringList();
    QTest::newRow("empty pattern") << lines << "" << 0L << QStringList();
    // The umlaut counts as a letter, so the first word is whole and four characters long. The
    // second is refused because "all" follows it.
    QTest::newRow("unicode word") << QStringList {"über überall"} << "über" << long(ZFind::WholeWordsOnly)
                                  << QStringList {"0:0+4"};
}

void ZFindTest::search()
{
    QFETCH(QStringList, pieces);
    QFETCH(QString, pattern);
    QFETCH(long, options);
    QFETCH(QStringList, matches);

    ZFind find(pattern, options, nullptr);
    QCOMPARE(runSearch(find, pieces), matches);
    QCOMPARE(find.numMatches(), matches.size());
    QVERIFY(find.needData());
}

void ZFindTest::startOffsetAndRefusedMatches()
{
    // A start offset skips what lies before the cursor (after it, searching backwards).
    ZFind forward(QStringLiteral("ab"), 0, nullptr);
    QStringList seen;
    connect(&forward, &ZFind::highlight, this, [&](const QString&, int index, int) { seen << QString::number(index); });
    // Matches start at 0, 3 and 6; from offset 2 the first one is passed over.
    forward.setData(QStringLiteral("ab ab ab"), 2);
    while (forward.find() == ZFind::Match) { }
    QCOMPARE(seen, (QStringList {"3", "6"}));

    ZFind backward(QStringLiteral("ab"), ZFind::FindBackwards, nullptr);
    seen.clear();
    connect(
        &backward, &ZFind::highlight, this, [&](const QString&, int index, int) { seen << QString::number(index); });
    // Backwards from offset 5 the match at 6 lies behind the start, which leaves 3 and then 0.
    backward.setData(QStringLiteral("ab ab ab"), 5);
    while (backward.find() == ZFind::Match) { }
    QCOMPARE(seen, (QStringList {"3", "0"}));

    // A subclass can refuse matches; refused ones are not counted.
    class OddOnly : public ZFind {
    public:
        using ZFind::ZFind;
        // An odd index converts to true. In "xxxx" the matches at 0 and 2 are refused, and the
        // search still goes on past them.
        bool validateMatch(const QString&, int index, int) override { return index % 2; }
    };
    OddOnly odd(QStringLiteral("x"), 0, nullptr);
    QCOMPARE(runSearch(odd, {"xxxx"}), (QStringList {"0:1+1", "0:3+1"}));
    QCOMPARE(odd.numMatches(), 2);
    odd.resetCounts();
    QCOMPARE(odd.numMatches(), 0);
}

void ZFindTest::restartQuestion()
{
    QList<ZMessageBox::Request> asked;
    ZMessageBox::ButtonCode answer = ZMessageBox::PrimaryAction;
    // The hook reads answer by reference, so assigning to it later changes the reply to the next
    // question.
    ZMessageBox::setTestHook([&](const ZMessageBox::Request& request) {
        asked << request;
        return ZMessageBox::Answer {answer, false};
    });

    // A search from the start has seen everything: no question, only the count.
    ZFind whole(QStringLiteral("cat"), 0, nullptr);
    runSearch(whole, {"cat cat"});
    QVERIFY(!whole.shouldRestart());
    QCOMPARE(asked.size(), 1);
    QCOMPARE(asked.last().type, ZMessageBox::Information);
    QVERIFY(asked.last().text.contains(QLatin1String("2 matches found.")));

    // From the cursor the user is asked; going round again starts a new count.
    ZFind fromCursor(QStringLiteral("cat"), ZFind::FromCursor, nullptr);
    runSearch(fromCursor, {"a cat"});
    QVERIFY(fromCursor.shouldRestart());
    QCOMPARE(asked.last().type, ZMessageBox::QuestionTwoActions);
    QVERIFY(asked.last().text.contains(QLatin1String("End of document reached.")));
    QVERIFY(asked.last().text.contains(QLatin1String("1 match found.")));
    // The message above still showed 1 match, so the count is cleared only after the text has been
    // built and the user has agreed to go on.
    QCOMPARE(fromCursor.numMatches(), 0);

    answer = ZMessageBox::SecondaryAction;
    ZFind backwards(QStringLiteral("<dog>"), ZFind::FromCursor | ZFind::FindBackwards, nullptr);
    runSearch(backwards, {"no dogs"});
    QVERIFY(!backwards.shouldRestart());
    QVERIFY(asked.last().text.contains(QLatin1String("Beginning of document reached.")));
    // The pattern is shown as text, never as markup.
    QVERIFY(asked.last().text.contains(QLatin1String("&lt;dog&gt;")));

    // Forced asking asks even for a search from the start.
    QVERIFY(!whole.shouldRestart(true, false));
    // The second argument leaves the count out of the text. The result is false because the hook
    // is still giving the secondary answer.
    QVERIFY(!asked.last().text.contains(QLatin1String("match")));
}

void ZFindTest::dialogOptions()
{
    ZFindDialog dialog(nullptr, ZFind::CaseSensitive | ZFind::FindBackwards | ZFind::SelectedText,
        {QStringLiteral("last"), QStringLiteral("older")}, false);
    QCOMPARE(dialog.pattern(), QStringLiteral("last"));
    QCOMPARE(dialog.findHistory(), (QStringList {"last", "older"}));
    // Selected text cannot be chosen without a selection.
    QCOMPARE(dialog.options(), long(ZFind::CaseSensitive | ZFind::FindBackwards));

    // This has to come before setOptions(); without a selection the SelectedText flag would be
    // missing from options() again.
    dialog.setHasSelection(true);
    dialog.setOptions(ZFind::WholeWordsOnly | ZFind::RegularExpression | ZFind::SelectedText);
    QCOMPARE(dialog.options(), long(ZFind::WholeWordsOnly | ZFind::RegularExpression | ZFind::SelectedText));
    dialog.setSupportsRegularExpressionFind(false);
    QCOMPARE(dialog.options(), long(ZFind::WholeWordsOnly | ZFind::SelectedText));

    QSignalSpy ok(&dialog, &ZFindDialog::okClicked);
    dialog.setPattern(QString());
    // Accepting with an empty pattern emits nothing, so receivers of okClicked need not expect
    // one.
    dialog.accept();
    QCOMPARE(ok.count(), 0);
    dialog.setPattern(QStringLiteral("older"));
    dialog.accept();
    QCOMPARE(ok.count(), 1);
    // Reusing an older pattern moves it to the front instead of adding it twice.
    QCOMPARE(dialog.findHistory(), (QStringList {"older", "last"}));
}

void ZFindTest::textEditHighlightsWord()
{
    ZTextEdit edit;
    edit.setPlainText(QStringLiteral("first line\nsecond line"));
    // The length comes first, then the index. "first line" and its line break take 11 characters,
    // so the second line starts at 11.
    edit.highlightWord(6, 11);
    QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("second"));
    // Out of range: the length is cut at the end, a bad start changes nothing.
    edit.highlightWord(100, 18);
    // The text has 22 characters, so from index 18 only 4 of the 100 asked for remain.
    QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("line"));
    edit.highlightWord(3, 500);
    QCOMPARE(edit.textCursor().selectedText(), QStringLiteral("line"));
}

QTEST_MAIN(ZFindTest)
#include "tst_zfind.moc"
