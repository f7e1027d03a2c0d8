// Find in page: the text handed to the find engine line by line (text fields and text areas in,
// password fields out, links only), matches mapped back to nodes across pieces in both
// directions, direction changes, going round after the end, child frames and the find entry
// points of the part.

#include "laid_out_page.h"
#include "part_fixture.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "tests/common/http_fixture.h"
#include "part/child_frame.h"
#include "part/orvel_find.h"
#include "part/orvel_find_bar.h"
#include "part/part_internals.h"
#include "platform/zcompletion/zhistory_combo_box.h"
#include "platform/ztextwidgets/zfind.h"
#include "platform/zwidgetsaddons/zsqueezed_text_label.h"
#include "rendering/render_line_edit.h"
#include "rendering/render_text_area.h"
#include "view/orvel_view.h"
#include "view/orvel_view_bar.h"
#include "tests/common/field_animations.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

namespace {

// Answers the find engine's questions (go round?) with the answer, and its notices with Ok.
struct EngineQuestions {
    // The hook is set for all of ZMessageBox and captures this, so the object must stay where it
    // was built and outlive the boxes a search can raise. The tests declare it before the page,
    // which means the page is destroyed first, with the hook still in place.
    explicit EngineQuestions(ZMessageBox::ButtonCode answer)
    {
        ZMessageBox::setTestHook([this, answer](const ZMessageBox::Request& request) {
            ZMessageBox::Answer reply;
            reply.button = ZMessageBox::Ok;
            // Notices get Ok without being counted, so questions holds the number of two-action
            // questions alone. pastTheEnd relies on this when it expects exactly 1.
            if (request.type == ZMessageBox::QuestionTwoActions) {
                ++questions;
                reply.button = answer;
            }
            return reply;
        });
    }
    // An empty hook replaces the one set above. Left in place, that one would write to questions
    // in a destroyed object when a later test raises a box.
    ~EngineQuestions() { ZMessageBox::setTestHook(ZMessageBox::TestHook()); }
    int questions = 0;
};

// Where the selection starts and ends: "id:offset" with the id of the text's element, or
// "widget id:start-end" for a range selected inside a control.
QString whereSelected(LaidOutPage& page)
{
    // Controls come first because a match inside one is a selection of the control's own, not of
    // the page. The walk goes in document order and returns the first control that has a range
    // selected.
    for (DOM::NodeImpl* node = page.part->xmlDocImpl(); node; node = node->traverseNextNode()) {
        orvel::RenderObject* renderer = node->renderer();
        long start = -1;
        long end = -1;
        if (auto* edit = dynamic_cast<orvel::RenderLineEdit*>(renderer)) {
            start = edit->selectionStart();
            end = edit->selectionEnd();
        } else if (auto* area = dynamic_cast<orvel::RenderTextArea*>(renderer)) {
            start = area->selectionStart();
            end = area->selectionEnd();
        }
        // The -1 defaults skip nodes without a line edit or text area renderer, and end > start
        // skips a control that holds a mere cursor position.
        if (start >= 0 && end > start)
            return QStringLiteral("widget %1:%2-%3")
                .arg(static_cast<DOM::ElementImpl*>(node)->getAttribute(DOM::DOMString("id")).string())
                .arg(start)
                .arg(end);
    }
    // The empty string differs from the "-" of searchSteps, so a step that claims a match but
    // selects nothing still fails the comparison.
    if (!page.part->hasSelection())
        return QString();
    // A text node has no id of its own, so its parent's is taken. Two text pieces of the same
    // element therefore report the same id, and the offset counts within the piece, not within the
    // element.
    const auto idOf = [](DOM::NodeImpl* node) {
        DOM::NodeImpl* element = node->isTextNode() ? node->parentNode() : node;
        return static_cast<DOM::ElementImpl*>(element)->getAttribute(DOM::DOMString("id")).string();
    };
    const DOM::Position& start = page.part->caret().start();
    const DOM::Position& end = page.part->caret().end();
    return QStringLiteral("%1:%2 %3:%4")
        .arg(idOf(start.node()))
        .arg(start.offset())
        .arg(idOf(end.node()))
        .arg(end.offset());
}

// Runs a search of the pattern outside the bar; one letter a step: f next, b previous. Each
// step's result is "-" for no match or the selection.
QStringList searchSteps(LaidOutPage& page, const QString& pattern, long options, const QString& steps)
{
    // This sets the search up without using up a match: the first "f" step still returns the first
    // one. Unlike typing in the bar, it selects nothing by itself.
    page.part->findText(pattern, options, nullptr, nullptr);
    QStringList results;
    for (QChar step : steps) {
        // The argument asks for the opposite direction, true for "b". Letters other than b count
        // as forward.
        const bool found = page.part->findTextNext(step == QLatin1Char('b'));
        results << (found ? whereSelected(page) : QStringLiteral("-"));
    }
    return results;
}

} // namespace

class FindTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void lineCollection_data();
    void lineCollection();
    void matchMapping_data();
    void matchMapping();
    void pastTheEnd_data();
    void pastTheEnd();
    void childFrameMatchCountsForTheBar();
    void barDrivesTheSearch();
    void closingTheBarFocusesAFoundLink();
    void withoutADocument();

private:
    // Kept in the test object so that the routes set in initTestCase last through all tests.
    // childFrameMatchCountsForTheBar is the one that loads from it.
    HttpFixture server;
};

void FindTest::initTestCase()
{
    QVERIFY(server.start());
    // The outer match stands before the iframe and the text after the frame has no "needle", so
    // the search must go outer page, frame, end. A match after the frame would hide whether the
    // end is reached from inside it.
    server.route(QStringLiteral("/outer"), [](const HttpFixture::Request&) {
        HttpFixture::Response response;
        response.header("Content-Type", "text/html");
        response.body = "<html><body style='margin:0'><p id=a>needle before</p>"
                        "<iframe name=inner src='/inner' width=300 height=100></iframe>"
                        "<p id=z>after</p></body></html>";
        return response;
    });
    server.route(QStringLiteral("/inner"), [](const HttpFixture::Request&) {
        HttpFixture::Response response;
        response.header("Content-Type", "text/html");
        response.body = "<html><body><p id=in>inner needle</p></body></html>";
        return response;
    });
}

void FindTest::lineCollection_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("pattern");
    // Qt Test checks the type of each value streamed into a row against its column, hence 0L and
    // the long variable links rather than plain ints.
    QTest::addColumn<long>("options");
    QTest::addColumn<QString>("selected");

    const long links = OrvelFind::FindLinksOnly;
    QTest::newRow("text of a paragraph") << "<p id=p>alpha beta</p>"
                                         << "beta" << 0L << "p:6 p:10";
    QTest::newRow("a password field is never searched") << "<p id=p>x <input id=pw type=password value='secret'></p>"
                                                        << "secret" << 0L << "-";
    // Offsets count within the field's value: in "find me" the m is at 5 and the text ends at 7.
    // The "x " before the field does not count.
    QTest::newRow("a text field is, and the match is selected in it") << "<p id=p>x <input id=f value='find me'></p>"
                                                                      << "me" << 0L << "widget f:5-7";
    QTest::newRow("a text area's no-break spaces are spaces") << "<p id=p>x</p><textarea id=t>one\u00a0two</textarea>"
                                                              << "one two" << 0L << "widget t:0-7";
    // The same word stands outside the link first, so a hit in w shows that the plain one was
    // passed over. It also shows that text nested deeper in the link, here in a b element, counts
    // as link text.
    QTest::newRow("links only finds the link's text") << "<p id=p>word <a id=l href='x.html'><b id=w>word</b></a></p>"
                                                      << "word" << links << "w:0 w:4";
    QTest::newRow("links only finds nothing outside links") << "<p id=p>word</p>"
                                                            << "word" << links << "-";
    QTest::newRow("generated content is never searched")
        << "<style>a:before { content: 'made' }</style><p id=p><a id=l href='x.html'>link</a></p>"
        << "made" << links << "-";
    // The line is put together from "al", "ph" and "a". The match starts at 0 in the first piece
    // and ends after one letter of the last, and both belong to p, so the result reads p:0 p:1
    // although five letters are selected.
    QTest::newRow("a match across two pieces") << "<p id=p>al<b id=b>ph</b>a</p>"
                                               << "alpha" << 0L << "p:0 p:1";
    QTest::newRow("lines do not run together") << "<p id=p>end</p><p id=q>start</p>"
                                               << "endstart" << 0L << "-";
    // The pattern has a space where the br stands, so this fails if a break is turned into a space
    // instead of ending the line.
    QTest::newRow("a line break ends the line") << "<p id=p>one<br>two</p>"
                                                << "one two" << 0L << "-";
}

void FindTest::lineCollection()
{
    QFETCH(QString, markup);
    QFETCH(QString, pattern);
    QFETCH(long, options);
    QFETCH(QString, selected);
    EngineQuestions boxes(ZMessageBox::SecondaryAction);
    LaidOutPage page(QStringLiteral("<body>") + markup + QStringLiteral("</body>"));
    QCOMPARE(searchSteps(page, pattern, options, QStringLiteral("f")), QStringList({selected}));
}

void FindTest::matchMapping_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QStringList>("results");
    // Matches: "a" alone; "b" across the b and i pieces; then the one inside i, after a line
    // break.
    QTest::newRow("forward") << "fff" << QStringList({"a:0 a:3", "b:4 i:2", "i:1 i:4"});
    // Without an earlier step, going backward begins at the last match. Start and end keep
    // document order in the result, whichever way the search runs.
    QTest::newRow("backward from the end") << "bbb" << QStringList({"i:1 i:4", "b:4 i:2", "a:0 a:3"});
    QTest::newRow("past the last match") << "ffff" << QStringList({"a:0 a:3", "b:4 i:2", "i:1 i:4", "-"});
    // The turn must not return the current match again: after i:1 i:4 the first "b" gives b:4 i:2.
    QTest::newRow("back after going forward goes to the match before")
        << "fffbb" << QStringList({"a:0 a:3", "b:4 i:2", "i:1 i:4", "b:4 i:2", "a:0 a:3"});
    QTest::newRow("forward again after going back") << "bbf" << QStringList({"i:1 i:4", "b:4 i:2", "i:1 i:4"});
}

void FindTest::matchMapping()
{
    QFETCH(QString, steps);
    QFETCH(QStringList, results);
    EngineQuestions boxes(ZMessageBox::SecondaryAction);
    // In "two o" the match begins at 4, and "ne" in i ends it at 2, giving b:4 i:2. After the br a
    // new text piece "xone" starts, so its offsets begin at 0 again and the match is 1 to 4.
    LaidOutPage page(QStringLiteral("<body><p id=a>one</p><p id=b>two o<i id=i>ne<br>xone</i></p></body>"));
    QCOMPARE(searchSteps(page, QStringLiteral("one"), 0, steps), results);
}

void FindTest::pastTheEnd_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("questions");
    QTest::newRow("going round finds the first match again") << int(ZMessageBox::PrimaryAction) << "a:0 a:3" << 1;
    QTest::newRow("stopping clears the selection") << int(ZMessageBox::SecondaryAction) << "-" << 1;
}

void FindTest::pastTheEnd()
{
    QFETCH(int, answer);
    QFETCH(QString, result);
    QFETCH(int, questions);
    EngineQuestions boxes {ZMessageBox::ButtonCode(answer)};
    LaidOutPage page(QStringLiteral("<body><p id=a>one</p><p id=b>two</p></body>"));
    // From the cursor, the engine asks whether to go round once the document is used up.
    const QStringList steps = searchSteps(page, QStringLiteral("one"), ZFind::FromCursor, QStringLiteral("ff"));
    QCOMPARE(steps.first(), QStringLiteral("a:0 a:3"));
    QCOMPARE(steps.last(), result);
    QCOMPARE(boxes.questions, questions);
    // When the answer is to stop, the first match must not stay selected, or the page would still
    // show a result that the search has given up.
    QCOMPARE(page.part->hasSelection(), result != QLatin1String("-"));
}

void FindTest::childFrameMatchCountsForTheBar()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.openUrl(server.url(QStringLiteral("/outer")));
    QTRY_VERIFY_WITH_TIMEOUT(part.isComplete() && part.frameRecords().size() == 1, 15000);
    auto* child = qobject_cast<OrvelPart*>(part.frameRecords().first()->childPart.data());
    QVERIFY(child);
    // The frame's document and render tree are waited for separately, since the child's view is
    // laid out by hand below and the search has to find text in it.
    QTRY_VERIFY_WITH_TIMEOUT(child->xmlDocImpl() && child->xmlDocImpl()->renderer(), 10000);
    part.widget()->resize(600, 400);
    part.widget()->show();
    part.view()->layout();
    child->view()->layout();
    // This link is what joins the two searches: through it the frame's finder reports to the outer
    // page's bar, as the findBar() comparison further down confirms.
    QCOMPARE(child->finder()->parentFinder(), part.finder());

    part.slotFind();
    OrvelFindBar* bar = part.finder()->findBar();
    QVERIFY(bar);
    // The checks read fullText(), because a squeezed label may show a shortened text when it has
    // little room.
    ZSqueezedTextLabel* status = bar->m_statusLabel;
    // Typing the text searches at once: the outer page's match first.
    bar->m_find->lineEdit()->setText(QStringLiteral("needle"));
    QVERIFY(part.hasSelection());
    QCOMPARE(part.selectedText(), QStringLiteral("needle"));
    // The next one is in the frame: selected there and counted, so no "no more matches".
    QVERIFY(part.findTextNext(false));
    QCOMPARE(child->selectedText(), QStringLiteral("needle"));
    QCOMPARE(child->finder()->findBar(), bar);
    QVERIFY(!status->fullText().contains(QStringLiteral("No more")));
    // Then the end: from the bar nothing asks to go round, and the bar says so.
    QVERIFY(!part.findTextNext(false));
    QCOMPARE(status->fullText(), QStringLiteral("Not found"));
    // A failed step also takes the selection away, in the frame's case as well as here, so the
    // next search has no old match to start from.
    QVERIFY(!part.hasSelection());
    // The search starts again at the top, and the frame's search with it.
    QVERIFY(part.findTextNext(false));
    QCOMPARE(part.selectedText(), QStringLiteral("needle"));
    QVERIFY(part.findTextNext(false));
    QCOMPARE(child->selectedText(), QStringLiteral("needle"));
    // The restart has to wipe the "Not found" left by the failed step.
    QVERIFY(status->fullText().isEmpty());
    letFieldAnimationsEnd();
}

void FindTest::barDrivesTheSearch()
{
    LaidOutPage page(QStringLiteral("<body><p id=a>cat dog</p><p id=b>Cat</p></body>"));
    OrvelPart* part = page.part;
    // The bar is made on demand by slotFind(), not along with the part.
    QVERIFY(!part->finder()->findBar());
    part->slotFind();
    OrvelFindBar* bar = part->finder()->findBar();
    QVERIFY(bar);
    QVERIFY(part->pBottomViewBar()->holdsBarWidget());
    // Opening again reuses the bar.
    part->slotFind();
    QCOMPARE(part->finder()->findBar(), bar);

    bar->m_find->lineEdit()->setText(QStringLiteral("cat"));
    QCOMPARE(whereSelected(page), QStringLiteral("a:0 a:3"));
    emit bar->findNextClicked();
    QCOMPARE(whereSelected(page), QStringLiteral("b:0 b:3"));
    // An option changed in the bar applies to the next search: case sensitive finds one.
    bar->caseSensitiveAction()->setChecked(true);
    // Checking the action runs the search again from the top without a click. "cat" in a still
    // fits, while "Cat" in b no longer does, so the next click finds nothing.
    QCOMPARE(whereSelected(page), QStringLiteral("a:0 a:3"));
    emit bar->findNextClicked();
    QVERIFY(!part->hasSelection());

    // Links only through the part's action keeps the other options.
    part->slotFindAheadLink();
    // Both bits are tested together, so the check fails if the links option is missing or if
    // setting it dropped the case option chosen above.
    QCOMPARE(bar->options() & (OrvelFind::FindLinksOnly | ZFind::CaseSensitive),
        long(OrvelFind::FindLinksOnly | ZFind::CaseSensitive));
    part->slotFindAheadText();
    QCOMPARE(bar->options() & OrvelFind::FindLinksOnly, 0L);

    // Closing keeps history and options for the next bar.
    bar->slotAddPatternToHistory();
    letFieldAnimationsEnd();
    emit bar->hideMe();
    QVERIFY(!part->finder()->findBar());
    // The old bar is deleted through a deferred delete, which needs a push here because no event
    // loop runs. From this point bar must not be used, and what the new bar shows has to come from
    // state kept outside the old one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    part->slotFind();
    OrvelFindBar* again = part->finder()->findBar();
    QVERIFY(again);
    QCOMPARE(again->historyItems().value(0), QStringLiteral("cat"));
    QVERIFY(again->caseSensitiveAction()->isChecked());
    letFieldAnimationsEnd();
}

void FindTest::closingTheBarFocusesAFoundLink()
{
    LaidOutPage page(QStringLiteral("<body><p>some <a id=l href='x.html'>target</a> text</p></body>"));
    page.part->slotFind();
    OrvelFindBar* bar = page.part->finder()->findBar();
    // "arg" lies inside "target", so a match covering just part of the link's text is enough to
    // focus the link.
    bar->m_find->lineEdit()->setText(QStringLiteral("arg"));
    QVERIFY(page.part->hasSelection());
    letFieldAnimationsEnd();
    page.part->finder()->deactivate();
    // Focus goes to the a element itself, not to the text node in which the match was found.
    QCOMPARE(page.part->xmlDocImpl()->focusNode(), page.byId(QStringLiteral("l")));
}

void FindTest::withoutADocument()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    // No page has been opened, so each entry point has to cope with a missing document: the search
    // is accepted but finds nothing, no bar appears and initFindNode() returns false.
    part.findText(QStringLiteral("x"), 0, nullptr, nullptr);
    QVERIFY(!part.findTextNext(false));
    part.slotFind();
    QVERIFY(!part.finder()->findBar());
    QVERIFY(!part.initFindNode(false, false, false));
}

QTEST_MAIN(FindTest)
#include "tst_find.moc"
