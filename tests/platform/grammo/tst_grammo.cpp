/*
 * Tests the spelling classes from the bottom up: the word splitter, the speller for one language,
 * the background checker, the correction dialog and the marks in the text edit. Text is handed to
 * a checker, which reports one misspelling and then waits to be told to go on; the dialog drives
 * such a checker and passes on what the user chose. Checker and dialog finish from the event loop,
 * so the tests wait for signals instead of reading results right after a call.
 */
#include "platform/grammo/grammo_background_checker.h"
#include "platform/grammo/grammo_dialog.h"
#include "platform/grammo/grammo_speller.h"
#include "platform/ztextwidgets/ztext_edit.h"

#include <QtTest>

namespace {

const QString english = QStringLiteral("en_US");

bool haveEnglish()
{
    return Grammo::Speller(english).isValid();
}

} // namespace

class GrammoTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void words_data();
    void words();
    void spellerFindsMisspellings();
    void noDictionaryNothingMisspelt();
    void backgroundCheckerReportsAndReplaces();
    void dialogCorrectsTheBuffer();
    void dialogStopKeepsWhatWasDone();
    void textEditMarksAsYouType();
};

// A failure here makes Qt Test leave out all the test functions, so the tests below may take a
// valid English speller for granted.
void GrammoTest::initTestCase()
{
    // The test dictionary comes with the Debian package hunspell-en-us.
    if (!haveEnglish())
        QFAIL("no en_US dictionary: install hunspell-en-us");
}

void GrammoTest::words_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("words");
    QTest::newRow("plain") << "one two  three" << QStringList {"one", "two", "three"};
    QTest::newRow("punctuation") << "Hello, world! (yes)" << QStringList {"Hello", "world", "yes"};
    QTest::newRow("apostrophe and hyphen inside")
        << "don't well-known 'quoted' -x" << QStringList {"don't", "well-known", "quoted", "x"};
    QTest::newRow("unicode") << "naïve Über café" << QStringList {"naïve", "Über", "café"};
    QTest::newRow("empty") << "" << QStringList();
    QTest::newRow("only marks") << " ,.;! " << QStringList();
}

// nextWord gives the start and length of the next word from a position on, and length 0 when there
// is none, which ends the loop. For "one two  three" it gives (0,3), then from 3 (4,3), then from
// 7 (9,5). Going on from start plus length keeps a word from being found twice.
void GrammoTest::words()
{
    QFETCH(QString, text);
    QFETCH(QStringList, words);
    QStringList found;
    for (QPair<int, int> word = Grammo::BackgroundChecker::nextWord(text, 0); word.second;
         word = Grammo::BackgroundChecker::nextWord(text, word.first + word.second))
        found << text.mid(word.first, word.second);
    QCOMPARE(found, words);
}

void GrammoTest::spellerFindsMisspellings()
{
    Grammo::Speller speller(english);
    QCOMPARE(speller.language(), english);
    QVERIFY(speller.isCorrect(QStringLiteral("world")));
    // Words outside the dictionary's letters are judged, not dropped.
    QVERIFY(speller.isMisspelled(QStringLiteral("wörld")));
    QVERIFY(speller.isMisspelled(QStringLiteral("wrold")));
    QVERIFY(speller.suggest(QStringLiteral("wrold")).contains(QStringLiteral("world")));

    // Skipping for the session is shared by the spellers of the language.
    speller.addToSession(QStringLiteral("Orvelish"));
    // The temporary speller was never given the word itself, so it can know it only through what
    // the two share. The first speller is still alive at this point.
    QVERIFY(Grammo::Speller(english).isCorrect(QStringLiteral("Orvelish")));
    QVERIFY(Grammo::Speller::availableLanguages().contains(english));
}

void GrammoTest::noDictionaryNothingMisspelt()
{
    // Two of the names hold path parts: a language name must not lead the speller to a file
    // elsewhere. Without a dictionary a wrong word counts as correct, so a missing language does
    // not get the whole text marked.
    for (const QString& language :
        {QStringLiteral("xx_NONE"), QStringLiteral("../en_US"), QStringLiteral("/etc/passwd")}) {
        Grammo::Speller speller(language);
        QVERIFY(!speller.isValid());
        QVERIFY(speller.isCorrect(QStringLiteral("wrold")));
        QVERIFY(speller.suggest(QStringLiteral("wrold")).isEmpty());
    }
    Grammo::BackgroundChecker checker {Grammo::Speller(QStringLiteral("xx_NONE"))};
    QSignalSpy misspelt(&checker, &Grammo::BackgroundChecker::misspelling);
    QSignalSpy done(&checker, &Grammo::BackgroundChecker::done);
    checker.setText(QStringLiteral("wrold helo"));
    checker.start();
    // wait() counts only signals that arrive while it waits, so start() has to return before done
    // is sent, even with nothing to check.
    QVERIFY(done.wait());
    QCOMPARE(misspelt.count(), 0);
}

void GrammoTest::backgroundCheckerReportsAndReplaces()
{
    Grammo::BackgroundChecker checker {Grammo::Speller(english)};
    QList<QPair<QString, int>> reported;
    connect(&checker, &Grammo::BackgroundChecker::misspelling, this,
        [&](const QString& word, int start) { reported << qMakePair(word, start); });
    QSignalSpy done(&checker, &Grammo::BackgroundChecker::done);

    // Addresses and words with digits are not words to check.
    checker.setText(QStringLiteral("Hello wrold, see www.exmple.org or x@exmple.org, abc123, and thsi."));
    checker.start();
    QTRY_COMPARE(reported.size(), 1);
    QCOMPARE(reported.first(), qMakePair(QStringLiteral("wrold"), 6));
    // The checker waits for the go-ahead.
    QTest::qWait(20);
    QCOMPARE(reported.size(), 1);

    // The old word must stand at the given offset: "Hello" and the space take 0 to 5, so "wrold"
    // starts at 6. Replacing comes before continuing, and the offsets reported afterwards refer to
    // the changed text.
    checker.replace(6, QStringLiteral("wrold"), QStringLiteral("world"));
    checker.continueChecking();
    QTRY_COMPARE(reported.size(), 2);
    QCOMPARE(reported.last().first, QStringLiteral("thsi"));
    QCOMPARE(checker.currentContext().mid(reported.last().second, 4), QStringLiteral("thsi"));
    checker.continueChecking();
    QVERIFY(done.wait());
    QVERIFY(checker.currentContext().startsWith(QLatin1String("Hello world,")));

    // A replacement that does not fit the text is refused.
    const QString before = checker.currentContext();
    checker.replace(0, QStringLiteral("Nope"), QStringLiteral("X"));
    QCOMPARE(checker.currentContext(), before);
}

void GrammoTest::dialogCorrectsTheBuffer()
{
    Grammo::BackgroundChecker checker {Grammo::Speller(english)};
    // On the heap, because the dialog deletes itself when it is finished; guard turns null at that
    // moment. The checker is on the stack, so the dialog has to be gone before the test returns.
    auto dialog = new Grammo::Dialog(&checker);
    QPointer<Grammo::Dialog> guard(dialog);
    QStringList replaced;
    QString result;
    connect(dialog, &Grammo::Dialog::replace, this, [&](const QString& old, int start, const QString& now) {
        replaced << QStringLiteral("%1@%2>%3").arg(old).arg(start).arg(now);
    });
    connect(dialog, &Grammo::Dialog::done, this, [&](const QString& text) { result = text; });
    QSignalSpy misspelling(dialog, &Grammo::Dialog::misspelling);

    dialog->setBuffer(QStringLiteral("teh cat and teh dog"));
    dialog->show();
    QTRY_COMPARE(misspelling.count(), 1);
    QCOMPARE(dialog->currentWord(), QStringLiteral("teh"));
    dialog->setReplacement(QStringLiteral("the"));
    // Replace All also takes the second "teh" without asking.
    dialog->slotReplaceAll();
    QTRY_VERIFY(!result.isEmpty());
    QCOMPARE(misspelling.count(), 1);
    // Old and new word both have three letters, so 12 is the place of the second "teh" before and
    // after the first replacement.
    QCOMPARE(replaced, (QStringList {"teh@0>the", "teh@12>the"}));
    QCOMPARE(result, QStringLiteral("the cat and the dog"));
    // The dialog goes away by itself.
    QTRY_VERIFY(!guard);
}

void GrammoTest::dialogStopKeepsWhatWasDone()
{
    Grammo::BackgroundChecker checker {Grammo::Speller(english)};
    auto dialog = new Grammo::Dialog(&checker);
    QPointer<Grammo::Dialog> guard(dialog);
    QSignalSpy stop(dialog, &Grammo::Dialog::stop);
    QSignalSpy done(dialog, &Grammo::Dialog::done);
    QSignalSpy misspelling(dialog, &Grammo::Dialog::misspelling);
    dialog->setBuffer(QStringLiteral("wrold and thsi"));
    dialog->show();
    QTRY_COMPARE(misspelling.count(), 1);
    dialog->setReplacement(QStringLiteral("world"));
    dialog->slotReplace();
    QTRY_COMPARE(misspelling.count(), 2);
    QCOMPARE(dialog->buffer(), QStringLiteral("world and thsi"));
    dialog->slotStop();
    // No event loop runs between slotStop() and this check, so stop has to be sent from within the
    // call. A stopped check sends no done, which lets a receiver tell the two endings apart.
    QCOMPARE(stop.count(), 1);
    QCOMPARE(done.count(), 0);
    QCOMPARE(checker.currentContext(), QStringLiteral("world and thsi"));
    QTRY_VERIFY(!guard);
}

void GrammoTest::textEditMarksAsYouType()
{
    ZTextEdit edit;
    edit.setSpellCheckingLanguage(english);
    edit.setPlainText(QStringLiteral("A wrold of"));
    QVERIFY(edit.misspelledWords().isEmpty());
    edit.setCheckSpellingEnabled(true);
    QVERIFY(edit.highlighter());
    QCOMPARE(edit.misspelledWords(), QStringList {"wrold"});
    // setPlainText leaves the cursor at the start, where the typed letters would run into the "A"
    // and give "thsiA".
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, QStringLiteral(" thsi"));
    QCOMPARE(edit.misspelledWords(), (QStringList {"wrold", "thsi"}));
    edit.setCheckSpellingEnabled(false);
    QVERIFY(!edit.highlighter());
}

QTEST_MAIN(GrammoTest)
#include "tst_grammo.moc"
