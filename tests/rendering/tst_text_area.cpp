/*
 * Loads pages with a textarea and checks how the element's value and the text of the editor widget
 * behind its renderer follow each other. setValue() fills the editor from the element, typeInto()
 * enters text as a user would, and value() reads the result back, with line feeds at the wrap
 * points under hard wrapping. The editor is given only as many characters as displayableLength()
 * allows; the rest of a longer value is kept beside it and must reappear in value(). Further tests
 * cover change events, the tab key, natural sizes and scrolling.
 */
#include "form_control_fixture.h"

#include "forms/html_text_area_element_impl.h"
#include "rendering/render_text_area.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextDocument>
#include <QtTest>

using orvel::RenderTextArea;
using orvel::TextAreaWidget;

// Each test that needs an editor loads its own page, so no text, cursor position or recorded event
// carries over to the next.
class TestTextAreaRendering : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void renderName();
    void minimalUpdate_data();
    void minimalUpdate();
    void updateKeepsScrollPosition();
    void hardWrapValue_data();
    void hardWrapValue();
    void wrappedOffsets();
    void hardWrapUpdate();
    void overlongWord_data();
    void overlongWord();
    void oneChangePerEdit();
    void tabBySetting_data();
    void tabBySetting();
    void placeholderKeepsLineBreaks();
    void intrinsicSize();
    void hugeColsAndRows_data();
    void hugeColsAndRows();
    void scrollHeight();
    void valueSurvivesReRendering();
    void displayableLength_data();
    void displayableLength();
    void valuePastTheDisplay_data();
    void valuePastTheDisplay();
    void fontChangeMovesTheDisplayEnd();
};

namespace {

// The cast is unchecked, so id t has to be a textarea. The element stays while its renderer comes
// and goes: it can be asked for its value even under display: none, whereas the editor has to be
// fetched again once the area is shown anew.
DOM::HTMLTextAreaElementImpl* area(const FormControlPage& page)
{
    return static_cast<DOM::HTMLTextAreaElementImpl*>(page.byId(QStringLiteral("t")));
}

// The box is narrow enough for the 45 characters of the sample sentence to wrap, and low enough
// for a few hundred lines to need scrolling.
const char wrappingCss[] = "textarea { font: 10px Arial; width: 100px; height: 200px }";

} // namespace

void TestTextAreaRendering::renderName()
{
    FormControlPage page(QStringLiteral("<textarea id=t>x</textarea>"));
    RenderTextArea* object = page.renderer<RenderTextArea>("t");
    QVERIFY(object);
    QCOMPARE(QString(object->debugClassName()), QStringLiteral("RenderTextArea"));
    QVERIFY(object->canHoldCaret());
    QCOMPARE(object->textEdit()->toPlainText(), QStringLiteral("x"));
}

void TestTextAreaRendering::minimalUpdate_data()
{
    QTest::addColumn<QString>("old");
    QTest::addColumn<QString>("value");
    // The edit the document saw: position, characters removed, characters added; none for -1.
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("removed");
    QTest::addColumn<int>("added");

    // The edit begins where the two texts first differ. From "abx" to "abc" the "ab" is kept, so
    // one character goes and one comes at position 2; "abc" to "xyz" share nothing, so all three
    // are replaced from 0.
    QTest::newRow("last character") << "abx"
                                    << "abc" << 2 << 1 << 1;
    QTest::newRow("appended") << "abc"
                              << "abcdef" << 3 << 0 << 3;
    QTest::newRow("cut") << "abcdef"
                         << "abc" << 3 << 3 << 0;
    QTest::newRow("same value") << "abc"
                                << "abc" << -1 << 0 << 0;
    QTest::newRow("nothing in common") << "abc"
                                       << "xyz" << 0 << 3 << 3;
}

void TestTextAreaRendering::minimalUpdate()
{
    QFETCH(QString, old);
    QFETCH(QString, value);
    QFETCH(int, position);
    FormControlPage page(QStringLiteral("<textarea id=t>%1</textarea>").arg(old));
    TextAreaWidget* edit = page.renderer<RenderTextArea>("t")->textEdit();
    // Starting at 0 makes the two cases distinct: a skipped update leaves the cursor here, a real
    // one takes it to the end of the new value.
    edit->moveCursor(QTextCursor::Start);
    int seenPosition = -1;
    int seenRemoved = 0;
    int seenAdded = 0;
    // Connected after the page is built, so the initial filling of the editor is not recorded. If
    // no signal arrives, the position stays -1, which is what the "same value" row expects.
    connect(edit->document(), &QTextDocument::contentsChange, this, [&](int at, int removed, int added) {
        seenPosition = at;
        seenRemoved = removed;
        seenAdded = added;
    });
    area(page)->setValue(DOM::DOMString(value));
    QCOMPARE(edit->toPlainText(), value);
    QCOMPARE(seenPosition, position);
    QTEST(seenRemoved, "removed");
    QTEST(seenAdded, "added");
    // Only a real update moves the cursor (to the end); the element's change bits stay clear.
    QCOMPARE(edit->textCursor().position(), position < 0 ? 0 : value.size());
    QVERIFY(!area(page)->hasUnsubmittedChange());
    QVERIFY(!(area(page)->stateBits() & DOM::HTMLTextAreaElementImpl::WidgetChangedBit));
}

void TestTextAreaRendering::updateKeepsScrollPosition()
{
    QString text;
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("line %1\n").arg(i);
    FormControlPage page(QStringLiteral("<textarea id=t></textarea>"), QLatin1String(wrappingCss));
    area(page)->setValue(DOM::DOMString(text));
    // The range of the scroll bar follows from the laid out text, so layout comes before the bar
    // is read.
    page.relayout();
    TextAreaWidget* edit = page.renderer<RenderTextArea>("t")->textEdit();
    QScrollBar* bar = edit->verticalScrollBar();
    QVERIFY(bar->maximum() > 100);
    // Halfway down, a jump to either end would show. Setting the longer value moves the cursor to
    // the end, which by itself could pull the view along with it.
    bar->setValue(bar->maximum() / 2);
    const int kept = bar->value();
    area(page)->setValue(DOM::DOMString(text + QStringLiteral("one more")));
    QCOMPARE(bar->value(), kept);
}

// Two names ask for line feeds in the value and two do not; with soft the editor still wraps on
// screen, but the value stays as written.
void TestTextAreaRendering::hardWrapValue_data()
{
    QTest::addColumn<QString>("wrap");
    QTest::addColumn<bool>("lineFeeds");

    QTest::newRow("hard") << "hard" << true;
    QTest::newRow("physical") << "physical" << true;
    QTest::newRow("soft") << "soft" << false;
    QTest::newRow("off") << "off" << false;
}

void TestTextAreaRendering::hardWrapValue()
{
    QFETCH(QString, wrap);
    QFETCH(bool, lineFeeds);
    const QString text = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta");
    FormControlPage page(
        QStringLiteral("<textarea id=t wrap=%1>%2</textarea>").arg(wrap, text), QLatin1String(wrappingCss));
    const QString value = area(page)->value().string();
    if (!lineFeeds) {
        QCOMPARE(value, text);
        return;
    }
    // A line feed stands at every wrap point, and nothing else changed.
    QVERIFY(value.count(QLatin1Char('\n')) >= 1);
    // Blanks are dropped on both sides as well as line feeds, so the comparison does not depend on
    // whether the blank at a wrap point is kept.
    QCOMPARE(QString(value).replace(QLatin1Char('\n'), QString()).remove(QLatin1Char(' ')),
        QString(text).remove(QLatin1Char(' ')));
    QVERIFY(!value.contains(QStringLiteral("\n\n")));
    // A hard line break of the text is one line feed too.
    area(page)->setValue(DOM::DOMString(QStringLiteral("a\nb")));
    QCOMPARE(area(page)->value().string(), QStringLiteral("a\nb"));
}

void TestTextAreaRendering::wrappedOffsets()
{
    const QString text = QStringLiteral("alpha beta gamma delta epsilon zeta eta theta");
    FormControlPage page(
        QStringLiteral("<textarea id=t wrap=hard>%1</textarea>").arg(text), QLatin1String(wrappingCss));
    const QString value = area(page)->value().string();
    QVERIFY(value.contains(QLatin1Char('\n')));
    TextAreaWidget* edit = page.renderer<RenderTextArea>("t")->textEdit();
    // Each word, found by its offset in the wrapped value, is the same word in the widget.
    for (const QString& word : {QStringLiteral("gamma"), QStringLiteral("zeta"), QStringLiteral("theta")}) {
        // The offset counts characters of the wrapped value, but the selection is read from the
        // editor's own text. They only agree if setSelectionRange() converts from one to the
        // other.
        const int offset = value.indexOf(word);
        area(page)->setSelectionRange(offset, offset + word.size());
        QCOMPARE(edit->textCursor().selectedText(), word);
    }
    // Past the end stays at the end.
    area(page)->setSelectionRange(value.size() + 5, value.size() + 9);
    QCOMPARE(edit->textCursor().position(), text.size());
}

void TestTextAreaRendering::hardWrapUpdate()
{
    // A word too long for the box wraps inside itself: the value holds a line feed the editor does
    // not, so offsets into the value run ahead of the editor's from there on.
    const QString word = QStringLiteral("alphabetagammadeltaepsilonzetaetatheta");
    FormControlPage page(
        QStringLiteral("<textarea id=t wrap=hard>%1</textarea>").arg(word), QLatin1String(wrappingCss));
    const QString value = area(page)->value().string();
    QVERIFY(value.contains(QLatin1Char('\n')));
    TextAreaWidget* edit = page.renderer<RenderTextArea>("t")->textEdit();
    // The value read back, with a letter more, becomes the editor's text as it stands.
    const QString changed = value + QStringLiteral("z");
    // The line feeds that only marked wrap points are now characters of the text itself. The
    // update has to be worked out against what the editor holds, since a position counted in the
    // wrapped value would be too far on after the first wrap.
    area(page)->setValue(DOM::DOMString(changed));
    QCOMPARE(edit->toPlainText(), changed);
}

void TestTextAreaRendering::overlongWord_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("wordWrap");
    // The longest run decides, not the length of the whole text. This row has 17 + 10000 = 10017
    // characters and still breaks at blanks; the next has only 6 + 10001 + 5 = 10012, but its run
    // is one character longer.
    QTest::newRow("words break at blanks") << QStringLiteral("alpha beta gamma ") + QString(10000, QLatin1Char('w'))
                                           << int(QTextOption::WrapAtWordBoundaryOrAnywhere);
    // The editor would measure the rest of the word again for every line it fills.
    QTest::newRow("a run longer than any word breaks anywhere")
        << QStringLiteral("alpha ") + QString(10001, QLatin1Char('w')) + QStringLiteral(" beta")
        << int(QTextOption::WrapAnywhere);
}

void TestTextAreaRendering::overlongWord()
{
    QFETCH(QString, text);
    QFETCH(int, wordWrap);
    FormControlPage page(QStringLiteral("<textarea id=t>%1</textarea>").arg(text), QLatin1String(wrappingCss));
    TextAreaWidget* edit = page.renderer<RenderTextArea>("t")->textEdit();
    QCOMPARE(int(edit->wordWrapMode()), wordWrap);
    // The area has no wrap attribute, so the changed wrap mode must not put line feeds into the
    // value.
    QCOMPARE(area(page)->value().string(), text);
    // A single line of a 10px font is far lower than this, so the run was really broken over many
    // lines.
    QVERIFY(edit->document()->documentLayout()->documentSize().height() > 100);
    // A value without such a run breaks at blanks again.
    area(page)->setValue(DOM::DOMString(QStringLiteral("alpha beta")));
    QCOMPARE(int(edit->wordWrapMode()), int(QTextOption::WrapAtWordBoundaryOrAnywhere));
    QCOMPARE(area(page)->value().string(), QStringLiteral("alpha beta"));
}

// Typing marks the element as changed but sends nothing. commitChange() sends one change event for
// everything typed since the last one, here "de", and is silent when called again until more is
// typed.
void TestTextAreaRendering::oneChangePerEdit()
{
    FormControlPage page(QStringLiteral("<textarea id=t>abc</textarea>"));
    RenderTextArea* object = page.renderer<RenderTextArea>("t");
    TextAreaWidget* edit = object->textEdit();
    // The typed letters go in at the cursor, so it has to stand behind "abc".
    edit->moveCursor(QTextCursor::End);
    typeInto(area(page), QStringLiteral("de"));
    QCOMPARE(area(page)->value().string(), QStringLiteral("abcde"));
    QVERIFY(area(page)->hasUnsubmittedChange());
    QCOMPARE(page.events, QStringList());
    object->commitChange();
    QCOMPARE(page.events, QStringList {"t:change"});
    object->commitChange();
    QCOMPARE(page.events, QStringList {"t:change"});
    typeInto(area(page), QStringLiteral("f"));
    object->commitChange();
    QCOMPARE(page.events, (QStringList {"t:change", "t:change"}));
}

void TestTextAreaRendering::tabBySetting_data()
{
    QTest::addColumn<bool>("tabChangesFocus");
    QTest::addColumn<QString>("text");

    QTest::newRow("tab moves the focus") << true << "ab";
    QTest::newRow("tab is typed") << false << "a\tb";
}

void TestTextAreaRendering::tabBySetting()
{
    QFETCH(bool, tabChangesFocus);
    FormControlPage page(QStringLiteral("<textarea id=t>ab</textarea>"));
    TextAreaWidget* edit = page.renderer<RenderTextArea>("t")->textEdit();
    // The engine's default settings do not allow tabulation.
    QVERIFY(edit->tabChangesFocus());
    // Set on the widget directly, so both behaviours are tested without touching the engine's
    // settings.
    edit->setTabChangesFocus(tabChangesFocus);
    QTextCursor cursor = edit->textCursor();
    // Between the two letters, so that a typed tab gives "a\tb".
    cursor.setPosition(1);
    edit->setTextCursor(cursor);
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QStringLiteral("\t"));
    // The widget's own handling, as the page hands a key on to it.
    orvel::RenderWidget::deliverToWidgetHandler(edit, &tab);
    // A tab that moves the focus is not used by the editor and comes back unaccepted; a typed one
    // is accepted.
    QCOMPARE(tab.isAccepted(), !tabChangesFocus);
    QTEST(edit->toPlainText(), "text");
}

void TestTextAreaRendering::placeholderKeepsLineBreaks()
{
    // The parser turns the character reference into a real line feed, so the attribute itself has
    // two lines.
    FormControlPage page(QStringLiteral("<textarea id=t placeholder='one&#10;two' readonly></textarea>"));
    TextAreaWidget* edit = page.renderer<RenderTextArea>("t")->textEdit();
    QCOMPARE(edit->placeholderText(), QStringLiteral("one\ntwo"));
    QVERIFY(edit->isReadOnly());
}

// Sizes are compared between areas in one page instead of with fixed numbers, which would depend
// on the font and the widget style. Negative cols and rows give the same size as 1.
void TestTextAreaRendering::intrinsicSize()
{
    FormControlPage page(QStringLiteral("<textarea id=one cols=1 rows=1></textarea><textarea id=neg cols=-3 rows=-1>"
                                        "</textarea><textarea id=two cols=2 rows=2></textarea>"
                                        "<textarea id=off cols=2 rows=2 wrap=off></textarea>"),
        QStringLiteral("textarea { font: 10px Arial }"));
    const auto object = [&](const char* id) { return page.renderer<RenderTextArea>(id); };
    QCOMPARE(object("neg")->naturalWidth(), object("one")->naturalWidth());
    QCOMPARE(object("neg")->naturalHeight(), object("one")->naturalHeight());
    const QFontMetrics metrics(orvel::styleFont(object("one")->style()));
    // Frame, padding and scroll bar room are the same in both areas and cancel out. What is left
    // is one column, the width of an x, and one row, the line spacing.
    QCOMPARE(object("two")->naturalWidth() - object("one")->naturalWidth(), metrics.horizontalAdvance('x'));
    QCOMPARE(object("two")->naturalHeight() - object("one")->naturalHeight(), metrics.lineSpacing());
    // Without wrapping there is room for the horizontal scroll bar.
    TextAreaWidget* off = object("off")->textEdit();
    // A style may report a negative spacing to say that it has no fixed one, so that counts as 0
    // here.
    const int spacing = qMax(0, off->style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, nullptr));
    QCOMPARE(object("off")->naturalHeight() - object("two")->naturalHeight(),
        spacing + off->horizontalScrollBar()->sizeHint().height());
    QCOMPARE(object("off")->naturalWidth(), object("two")->naturalWidth());
}

// cols and rows far beyond any screen give the widest or tallest box the natural size holds, not
// a wrapped one; the other extent stays that of a small area.
void TestTextAreaRendering::hugeColsAndRows_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<bool>("wide");
    QTest::addColumn<bool>("tall");
    QTest::newRow("cols=300000000") << "cols=300000000 rows=2" << true << false;
    QTest::newRow("rows=200000000") << "cols=2 rows=200000000" << false << true;
    // This is the largest 32-bit int, so multiplying it by a character width or line spacing of
    // two pixels or more no longer fits an int.
    QTest::newRow("both past 2^31") << "cols=2147483647 rows=2147483647" << true << true;
}

void TestTextAreaRendering::hugeColsAndRows()
{
    QFETCH(QString, attributes);
    QFETCH(bool, wide);
    QFETCH(bool, tall);
    FormControlPage page(
        QStringLiteral("<textarea id=small cols=2 rows=2></textarea><textarea id=huge %1></textarea>").arg(attributes),
        QStringLiteral("textarea { font: 10px Arial }"));
    const RenderTextArea* small = page.renderer<RenderTextArea>("small");
    const RenderTextArea* huge = page.renderer<RenderTextArea>("huge");
    // The natural size is held at 32767, the largest signed 16-bit number. The small area has 2
    // cols and 2 rows, like the ordinary attribute in the first two data rows, and so supplies the
    // expected value for that extent.
    QCOMPARE(huge->naturalWidth(), wide ? 32767 : small->naturalWidth());
    QCOMPARE(huge->naturalHeight(), tall ? 32767 : small->naturalHeight());
}

void TestTextAreaRendering::scrollHeight()
{
    FormControlPage page(QStringLiteral("<textarea id=t>short</textarea>"), QLatin1String(wrappingCss));
    RenderTextArea* object = page.renderer<RenderTextArea>("t");
    // With less text than the box has room for, the scroll height does not drop below the client
    // height.
    QCOMPARE(object->scrollHeight(), object->clientHeight());
    QString text;
    for (int i = 0; i < 100; ++i)
        text += QStringLiteral("line\n");
    area(page)->setValue(DOM::DOMString(text));
    // The document's height is a floating point number, while the scroll height is a whole one,
    // hence the rounding.
    QCOMPARE(object->scrollHeight(), qRound(object->textEdit()->document()->size().height()));
    QVERIFY(object->scrollHeight() > object->clientHeight());
}

void TestTextAreaRendering::valueSurvivesReRendering()
{
    FormControlPage page(QStringLiteral("<textarea id=t>abc</textarea>"));
    TextAreaWidget* edit = page.renderer<RenderTextArea>("t")->textEdit();
    edit->moveCursor(QTextCursor::End);
    typeInto(area(page), QStringLiteral("typed"));
    // The renderer goes away, and the editor that took the typing with it. The element must have
    // the value by then, or "typed" would be lost.
    page.setAttribute(QStringLiteral("t"), QStringLiteral("style"), QStringLiteral("display: none"));
    QVERIFY(!page.rendererById(QStringLiteral("t")));
    QCOMPARE(area(page)->value().string(), QStringLiteral("abctyped"));
    // Without the style the area is rendered again, and the new editor is filled from the element.
    page.setAttribute(QStringLiteral("t"), QStringLiteral("style"), QString());
    QCOMPARE(page.renderer<RenderTextArea>("t")->textEdit()->toPlainText(), QStringLiteral("abctyped"));
}

void TestTextAreaRendering::displayableLength_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("lineSpacing");
    QTest::addColumn<int>("length");
    // Lines 2^20 pixels apart: four fit the editor's height.
    const int tall = 1 << 20;
    const QString pair = QString::fromUcs4(U"\U0001F600");
    // Lengths are counted in UTF-16 units. A value within the limit gives its own length, a longer
    // one gives the limit, which is 4 at this line spacing.
    QTest::newRow("shorter than the limit") << QStringLiteral("abc") << tall << 3;
    QTest::newRow("at the limit") << QStringLiteral("abcd") << tall << 4;
    QTest::newRow("past the limit") << QStringLiteral("abcdef") << tall << 4;
    // The pair takes units 3 and 4, so a cut at 4 would split it. The length falls back to 3; in
    // the next row the pair ends exactly at 4 and is kept whole.
    QTest::newRow("a pair across the limit") << QStringLiteral("abc") + pair + QStringLiteral("x") << tall << 3;
    QTest::newRow("a pair inside the limit") << QStringLiteral("ab") + pair + QStringLiteral("x") << tall << 4;
    // Not even one line fits, yet the result is 1 and not 0.
    QTest::newRow("lines taller than the editor") << QStringLiteral("abc") << INT_MAX << 1;
    // A spacing of 0 sets no limit and must not be divided by.
    QTest::newRow("no line spacing") << QStringLiteral("abc") << 0 << 3;
}

void TestTextAreaRendering::displayableLength()
{
    QFETCH(QString, value);
    QFETCH(int, lineSpacing);
    QTEST(orvel::displayableLength(value, lineSpacing), "length");
}

void TestTextAreaRendering::valuePastTheDisplay_data()
{
    QTest::addColumn<QString>("wrap");
    // The length of the value: the editor's limit plus this, or this many characters when above 1000.
    QTest::addColumn<int>("length");
    // The limit depends on the line spacing of the font in use and is not known until the test
    // runs, so the rows around it are given as distances: -1, 0 and 1.
    QTest::newRow("one short of the limit") << "soft" << -1;
    QTest::newRow("at the limit") << "soft" << 0;
    QTest::newRow("one past the limit") << "soft" << 1;
    QTest::newRow("20 MiB") << "soft" << 20 * 1024 * 1024;
    QTest::newRow("hard wrap, one past the limit") << "hard" << 1;
    QTest::newRow("hard wrap, 4 MiB") << "hard" << 4 * 1024 * 1024;
}

void TestTextAreaRendering::valuePastTheDisplay()
{
    QFETCH(QString, wrap);
    QFETCH(int, length);
    FormControlPage page(QStringLiteral("<textarea id=t wrap=%1></textarea>").arg(wrap), QLatin1String(wrappingCss));
    TextAreaWidget* edit = page.renderer<RenderTextArea>("t")->textEdit();
    const int lineSpacing = edit->fontMetrics().lineSpacing();
    // The probe has 2^23 characters and must be longer than the limit, because for a shorter one
    // displayableLength() would return the probe's own length.
    const int limit = orvel::displayableLength(QString(1 << 23, QLatin1Char(0x78)), lineSpacing);
    QVERIFY(limit > 1000);
    // A length of 1 becomes limit + 1, while 20 * 1024 * 1024 is taken as the size itself.
    const int size = length > 1000 ? length : limit + length;
    // Lines of words, so that a lost or doubled piece anywhere shows.
    QString text;
    for (int i = 0; text.size() < size; ++i)
        text += QStringLiteral("word%1 ").arg(i) + (i % 7 == 6 ? QStringLiteral("\n") : QString());
    // The loop runs on until the last word reaches or passes the size; the cut makes the length
    // exact, which the rows next to the limit rely on.
    text.truncate(size);
    area(page)->setValue(DOM::DOMString(text));
    page.relayout();

    // One past the limit shows all but the last character; one short of it shows everything. The
    // text is plain ASCII, so no surrogate pair moves the cut.
    const int shown = qMin(size, limit);
    QCOMPARE(edit->toPlainText().size(), shown);
    QVERIFY(text.startsWith(edit->toPlainText()));
    const QString value = area(page)->value().string();
    if (wrap == QLatin1String("soft")) {
        QCOMPARE(value.size(), text.size());
        QVERIFY(value == text);
    } else {
        // Line feeds stand at the editor's wrap points; the rest, which it does not lay out, as it is.
        QVERIFY(value.endsWith(QStringView(text).mid(shown)));
        // The text has line feeds of its own after each seventh word, so the value must have more
        // than those to prove that wrap points were marked.
        QVERIFY(value.count(QLatin1Char('\n')) > text.count(QLatin1Char('\n')));
        QVERIFY(!value.contains(QStringLiteral("\n\n")));
    }
    // An edit in what is shown keeps what is not.
    edit->moveCursor(QTextCursor::Start);
    typeInto(area(page), QStringLiteral("ab"));
    // Under soft wrapping the whole value can be predicted: the two letters, then the old text.
    // Under hard wrapping the new letters may shift the wrap points, so only the part that was not
    // shown is compared.
    if (wrap == QLatin1String("soft")) {
        QCOMPARE(area(page)->value().string().left(30), (QStringLiteral("ab") + text).left(30));
        QCOMPARE(area(page)->value().string().size(), text.size() + 2);
        QVERIFY(area(page)->value().string() == QStringLiteral("ab") + text);
    } else
        QVERIFY(area(page)->value().string().endsWith(QStringView(text).mid(shown)));
    // So does a new rendering.
    const QString typed = area(page)->value().string();
    page.setAttribute(QStringLiteral("t"), QStringLiteral("style"), QStringLiteral("display: none"));
    // No editor exists at this point, so the element alone has to supply both the edited text and
    // the part that was never shown.
    QVERIFY(area(page)->value().string() == typed);
    page.setAttribute(QStringLiteral("t"), QStringLiteral("style"), QString());
    // Under hard wrapping the stored value already contains line feeds, and the new editor has
    // wrap points of its own, so exact equality is asked of soft wrapping only.
    if (wrap == QLatin1String("soft"))
        QVERIFY(area(page)->value().string() == typed);
    // A short value afterwards is shown whole.
    area(page)->setValue(DOM::DOMString(QStringLiteral("short")));
    QCOMPARE(area(page)->value().string(), QStringLiteral("short"));
    QCOMPARE(page.renderer<RenderTextArea>("t")->textEdit()->toPlainText(), QStringLiteral("short"));
}

void TestTextAreaRendering::fontChangeMovesTheDisplayEnd()
{
    FormControlPage page(QStringLiteral("<textarea id=t></textarea>"), QLatin1String(wrappingCss));
    TextAreaWidget* edit = page.renderer<RenderTextArea>("t")->textEdit();
    // 8 characters repeated 100000 times make 800000, which must be more than the editor takes
    // even at the 10px font; the check on small below makes sure of it.
    const QString text = QString::fromLatin1("abc def\n").repeated(100000);
    area(page)->setValue(DOM::DOMString(text));
    page.relayout();
    // The names small and large refer to the font, not the count: small is the number of
    // characters held at 10px and is the greater of the two.
    const int small = edit->toPlainText().size();
    QVERIFY(small < text.size());

    // Taller lines: the editor is given fewer characters before it lays them out.
    page.setAttribute(QStringLiteral("t"), QStringLiteral("style"), QStringLiteral("font-size: 100px"));
    const int large = edit->toPlainText().size();
    QCOMPARE(large, orvel::displayableLength(text, edit->fontMetrics().lineSpacing()));
    // Lines of a font ten times the size leave room for roughly a tenth of the characters; a
    // quarter allows for rounding in the font metrics.
    QVERIFY(large < small / 4);
    QVERIFY(area(page)->value().string() == text);
    // Moving text out of the editor is not an edit by the user, so no change may be pending.
    QVERIFY(!area(page)->hasUnsubmittedChange());
    // Undo has nothing to bring back that the rest kept beside the editor already holds.
    edit->undo();
    QCOMPARE(edit->toPlainText().size(), large);
    QVERIFY(area(page)->value().string() == text);

    // Shorter ones again: it gets back what it could not hold.
    page.setAttribute(QStringLiteral("t"), QStringLiteral("style"), QString());
    // The editor is refilled to the same count as before, so the cut depends on the current font
    // alone and not on the fonts in between.
    QCOMPARE(edit->toPlainText().size(), small);
    QVERIFY(area(page)->value().string() == text);
}

QTEST_MAIN(TestTextAreaRendering)
#include "tst_text_area.moc"
