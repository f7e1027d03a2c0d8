// Text render objects: white-space collapsing, text-transform, intrinsic widths and offset maps,
// on pages drawn with the test font at 10 px (every character 10 px wide).

#include "render_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/font.h"
#include "rendering/render_text.h"
#include "style/render_style.h"

#include <QtTest>

using orvel::RenderText;

namespace {

// Walks on from the element's box in tree order until it meets a text. Line breaks also answer as
// text objects and are passed over, so that br elements are not measured as text. The result is
// null if the element has no box, as the loop then does not start.
RenderText* firstText(const RenderPage& page, const QString& id)
{
    orvel::RenderObject* box = page.rendererById(id);
    for (orvel::RenderObject* o = box; o; o = o->nextInTreeOrder()) {
        if (o->isTextObject() && !o->isLineBreakObject())
            return static_cast<RenderText*>(o);
    }
    return nullptr;
}

// The text of the page's element t, made of content after the page was built, with its width bounds
// worked out.
RenderText* measuredText(RenderPage& page, const QString& content)
{
    // The content is added as a DOM node and not written into the markup, so the parser has no
    // part in what the text holds: line feeds, soft hyphens and leading spaces arrive as given.
    int exceptionCode = 0;
    page.byId(QStringLiteral("t"))
        ->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(content)), exceptionCode);
    // The new node gets its render object here, so the search for the text has to come after.
    page.document->updateRendering();
    RenderText* text = firstText(page, QStringLiteral("t"));
    // The widths are worked out directly, without a layout. When no text was made, null goes back
    // for the caller to check.
    if (text)
        text->computeMinMaxWidths();
    return text;
}

// Line feeds are written as a backslash and an n, so expected strings and failure messages stay on
// one line. The text is taken by value because replace() changes it in place.
QString visible(QString text)
{
    return text.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
}

} // namespace

// Most expectations can be counted by hand: at 10 px per character "ab cde" is 60 wide and its
// longest word 30. Tests that need a text of exact characters append it through the DOM with
// measuredText, while the others write it in the markup. Offsets count characters, and widths are
// in pixels.
class RenderTextTest : public QObject {
    Q_OBJECT

private slots:
    void testRenderedString_data()
    {
        // A row with an element i is about the text in it; otherwise the first text within t is
        // looked at.
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("rendered");
        QTest::newRow("normal collapses") << "<p id=t>a  b</p>"
                                          << "a b";
        QTest::newRow("pre keeps") << "<p id=t style='white-space:pre'>a  b</p>"
                                   << "a  b";
        QTest::newRow("pre-wrap keeps") << "<p id=t style='white-space:pre-wrap'>a   b</p>"
                                        << "a   b";
        // The spaces on both sides of the line feed go, and the line feed itself stays.
        QTest::newRow("pre-line keeps the newline") << "<p id=t style='white-space:pre-line'>a \n b</p>"
                                                    << "a\\nb";
        // Outside the styles that keep line feeds they fold like spaces, so two of them make one
        // space.
        QTest::newRow("nowrap collapses newlines") << "<p id=t style='white-space:nowrap'>a\n\nb</p>"
                                                   << "a b";
        QTest::newRow("uppercase") << "<p id=t style='text-transform:uppercase'>abc d</p>"
                                   << "ABC D";
        QTest::newRow("lowercase") << "<p id=t style='text-transform:lowercase'>ABC D</p>"
                                   << "abc d";
        QTest::newRow("capitalize") << "<p id=t style='text-transform:capitalize'>hello big world</p>"
                                    << "Hello Big World";
        // No space separates "foo" from "bar", so "bar" continues a word across the element's
        // border and stays small. Only "baz" begins a new one.
        QTest::newRow("capitalize continues a word")
            << "<p id=t style='text-transform:capitalize'><b>foo</b><i id=i>bar baz</i></p>"
            << "bar Baz";
        // The space at the end of the previous element ends the word, so the next text begins with
        // a capital.
        QTest::newRow("capitalize after a space")
            << "<p id=t style='text-transform:capitalize'><b>foo </b><i id=i>bar</i></p>"
            << "Bar";
        // The two steps are independent: the transform applies while both spaces are kept.
        QTest::newRow("pre with transform") << "<p id=t style='white-space:pre;text-transform:uppercase'>a  b</p>"
                                            << "A  B";
        // White space alone between inlines, as markup has between its tags.
        QTest::newRow("white space alone") << "<p id=t><b></b>\n\t  <i>y</i></p>"
                                           << " ";
        // A transform has nothing to change in white space, so the result is the same single
        // space.
        QTest::newRow("white space alone, uppercase")
            << "<p id=t style='text-transform:uppercase'><b></b>\n  <i>y</i></p>"
            << " ";
        // The two spaces before the line feed and the one after it are dropped, and only the line
        // feed is left.
        QTest::newRow("white space alone, pre-line") << "<p id=t style='white-space:pre-line'><b></b>  \n <i>y</i></p>"
                                                     << "\\n";
        QTest::newRow("white space alone, pre") << "<p id=t style='white-space:pre'><b></b>\n  <i>y</i></p>"
                                                << "\\n  ";
    }
    void testRenderedString()
    {
        QFETCH(QString, markup);
        QFETCH(QString, rendered);
        RenderPage page(markup);
        // In the rows of white space alone the b element is empty and the i has no id, so the
        // white space between them is the first text found in t.
        RenderText* text = firstText(page, page.byId(QStringLiteral("i")) ? QStringLiteral("i") : QStringLiteral("t"));
        QVERIFY(text);
        QCOMPARE(visible(text->text().string()), rendered);
    }

    // Texts of white space alone all render as one space; a change of one of them leaves the others as they were.
    void testWhiteSpaceAloneChange()
    {
        RenderPage page(QStringLiteral("<p id=t><b id=b>x</b>\n  <i id=i>y</i>\n\t<u>z</u></p>"));
        page.settle();
        // The sibling after each element is the white space node between the tags: a line feed
        // with two spaces here, a line feed with a tab after the i.
        DOM::NodeImpl* first = page.byId(QStringLiteral("b"))->nextSibling();
        DOM::NodeImpl* second = page.byId(QStringLiteral("i"))->nextSibling();
        QVERIFY(first->renderer() && second->renderer());
        RenderText* firstText = static_cast<RenderText*>(first->renderer());
        RenderText* secondText = static_cast<RenderText*>(second->renderer());
        QCOMPARE(firstText->text().string(), QStringLiteral(" "));
        QCOMPARE(secondText->text().string(), QStringLiteral(" "));
        int exceptionCode = 0;
        // The source becomes a line feed, two spaces and "w  v". Both runs fold, which gives " w
        // v".
        static_cast<DOM::TextImpl*>(first)->appendData(DOM::DOMString("w  v"), exceptionCode);
        page.document->updateRendering();
        QCOMPARE(firstText->text().string(), QStringLiteral(" w v"));
        // The two texts looked alike before the change; the second must not follow the first, even
        // though their strings were equal.
        QCOMPARE(secondText->text().string(), QStringLiteral(" "));
        // Other white space, but still white space alone, so the rendered text is one space again
        // while the first text keeps its words.
        static_cast<DOM::TextImpl*>(second)->setData(DOM::DOMString("\n"), exceptionCode);
        page.document->updateRendering();
        QCOMPARE(secondText->text().string(), QStringLiteral(" "));
        QCOMPARE(firstText->text().string(), QStringLiteral(" w v"));
    }

    // A new style over a text renders it again from its source: folded or not, transformed or not, whatever the
    // string the old style gave.
    void testRestyle_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("rendered");
        // Here the old and the new style give equal strings, so the change cannot be noticed from
        // the rendered text alone.
        QTest::newRow("pre to normal, nothing to fold") << "white-space:pre"
                                                        << "color:red"
                                                        << "ab c"
                                                        << "ab c";
        // The old style had folded the two spaces and turned the line feed into a space. They can
        // only come back from the source text.
        QTest::newRow("normal to pre, folded before") << "color:red"
                                                      << "white-space:pre"
                                                      << "a  b\n"
                                                      << "a  b\\n";
        QTest::newRow("pre to normal, folds") << "white-space:pre"
                                              << "color:red"
                                              << "a  b\n"
                                              << "a b ";
        QTest::newRow("to uppercase, nothing to fold") << "white-space:pre"
                                                       << "text-transform:uppercase"
                                                       << "ab c"
                                                       << "AB C";
        // Small letters cannot be recovered from "AB C" with certainty, so this too has to start
        // from the source.
        QTest::newRow("from uppercase, nothing to fold") << "text-transform:uppercase"
                                                         << "white-space:pre"
                                                         << "ab c"
                                                         << "ab c";
        // Before the change the text was "a b"; afterwards the line feed shows and the spaces
        // around it are gone.
        QTest::newRow("nowrap to pre-line") << "white-space:nowrap"
                                            << "white-space:pre-line"
                                            << "a \n b"
                                            << "a\\nb";
    }

    void testRestyle()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(QString, content);
        QFETCH(QString, rendered);
        // The paragraph starts empty and gets its text as a node, so trailing line feeds do not
        // depend on the parser.
        RenderPage page(QStringLiteral("<p id=t style='%1'></p>").arg(before));
        int code = 0;
        page.byId(QStringLiteral("t"))->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(content)), code);
        // The text has to be rendered with the old style first, or there would be no earlier
        // string to replace.
        page.settle();
        // The attribute is replaced as a whole, so nothing of the old style stays: "color:red"
        // means normal white space and no transform.
        page.byId(QStringLiteral("t"))->setAttribute(DOM::DOMString("style"), DOM::DOMString(after), code);
        page.document->updateRendering();
        RenderText* text = firstText(page, QStringLiteral("t"));
        QVERIFY(text);
        QCOMPARE(visible(text->text().string()), rendered);
        // The next walk measures what the text is now.
        QVERIFY(!text->flag(orvel::RenderObject::WidthBoundsValid));
    }

    void testTextChange()
    {
        RenderPage page(QStringLiteral("<p id=t style='text-transform:uppercase'>one  two</p>"));
        RenderText* text = firstText(page, QStringLiteral("t"));
        // Settled before the change, since the flags read below are meant to tell about the change
        // alone.
        page.settle();
        int exceptionCode = 0;
        static_cast<DOM::TextImpl*>(page.byId(QStringLiteral("t"))->firstChild())
            ->setData(DOM::DOMString("x  y"), exceptionCode);
        // Read without an updateRendering() call: changing the data renders the text again at
        // once, folded and in capitals.
        QCOMPARE(text->text().string(), QStringLiteral("X Y"));
        // The old bounds belong to "ONE TWO". They must not be used for the shorter text, and its
        // lines have to be laid out anew.
        QVERIFY(!text->flag(orvel::RenderObject::WidthBoundsValid));
        QVERIFY(text->needsLayout());
    }

    void testIntrinsicWidths_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("content");
        // The minimum is the widest piece that cannot be broken, the maximum the widest line when
        // only hard breaks end lines.
        QTest::addColumn<int>("minWidth");
        QTest::addColumn<int>("maxWidth");
        QTest::addColumn<int>("firstWord");
        QTest::addColumn<int>("lastWord");
        QTest::addColumn<QString>("flags"); // b: break opportunity, h: hard break, s/e: starts/ends with space
        // The words are 20 and 30 wide and the space is 10: 30 at the least and 60 on one line.
        QTest::newRow("two words") << ""
                                   << "ab cde" << 30 << 60 << 20 << 30 << "b";
        // With no break allowed the minimum equals the maximum, although the first and last words
        // are still reported separately.
        QTest::newRow("nowrap") << "white-space:nowrap"
                                << "ab cde" << 60 << 60 << 20 << 30 << "";
        // The line feed splits the text into lines of 20 and 30. Both bounds are the wider line
        // and not the sum, and it counts as a break opportunity as well as a hard break.
        QTest::newRow("pre, two lines") << "white-space:pre"
                                        << "ab\ncde" << 30 << 30 << 20 << 30 << "bh";
        // Without a place to break the whole text is one word of 50, space included, and it is
        // both the first and the last.
        QTest::newRow("pre, one line") << "white-space:pre"
                                       << "ab cd" << 50 << 50 << 50 << 50 << "";
        // The spaces count for the maximum, 10 + 20 + 10, but not for the word.
        QTest::newRow("spaces around") << ""
                                       << " ab " << 20 << 40 << 20 << 20 << "bse";
        QTest::newRow("word spacing") << "word-spacing:5px"
                                      << "a b" << 10 << 40 << 10 << 10 << "b";
        // Each character, the space included, takes 10 + 1: four make 44, "ab" 22 and "c" 11.
        QTest::newRow("letter spacing") << "letter-spacing:1px"
                                        << "ab c" << 22 << 44 << 22 << 11 << "b";
        // The same widths as in the row above, to show that the measuring does not depend on the
        // range of the characters.
        QTest::newRow("letter spacing beyond Latin-1") << "letter-spacing:1px"
                                                       << "\u0101\u0101 \u0103" << 22 << 44 << 22 << 11 << "b";
        // The soft hyphen has no width of its own. The text may break there, so the minimum is 20,
        // but this does not set the flag for break opportunities.
        QTest::newRow("soft hyphen") << ""
                                     << "ab\u00ADcd" << 20 << 40 << 20 << 20 << "";
        QTest::newRow("ideographs") << ""
                                    << "\u4E00\u4E01\u3002" << 10 << 30 << 10 << 10 << "b";
        QTest::newRow("pre keeps adjacent spaces") << "white-space:pre"
                                                   << "a  bc" << 50 << 50 << 50 << 50 << "";
        // Nine characters are kept, so the maximum is 90, while first and last word are "ab" and
        // "c" without the spaces around them.
        QTest::newRow("pre-wrap, spaces around words") << "white-space:pre-wrap"
                                                       << "  ab   c " << 20 << 90 << 20 << 10 << "bse";
        QTest::newRow("pre-line keeps a line feed") << "white-space:pre-line"
                                                    << "ab\ncde" << 30 << 30 << 20 << 30 << "bh";
        // Twelve pixels a character: "cde" is 36, "ab" 24, "f" 12, and all eight characters 96.
        QTest::newRow("letter spacing, several words") << "letter-spacing:2px"
                                                       << "ab cde f" << 36 << 96 << 24 << 12 << "b";
        // The spacing may also take width away: 10 - 2 leaves 8 a character, so four make 32.
        QTest::newRow("negative letter spacing") << "letter-spacing:-2px"
                                                 << "ab c" << 16 << 32 << 16 << 8 << "b";
        // Ten characters have a width, which makes 100. The word with the soft hyphen counts as
        // two pieces of 20, so no piece is wider than that.
        QTest::newRow("soft hyphen between measured words") << ""
                                                            << "ab cd\u00ADef gh" << 20 << 100 << 20 << 20 << "b";
        // The widest word comes after plain ones and has characters of another range. Its 30 must
        // still count for the minimum, and the twelve characters for 120.
        QTest::newRow("beyond Latin-1 after measured words")
            << ""
            << "ab cd \u0101\u0101e fg" << 30 << 120 << 20 << 20 << "b";
    }
    void testIntrinsicWidths()
    {
        QFETCH(QString, css);
        QFETCH(QString, content);
        QFETCH(int, minWidth);
        QFETCH(int, maxWidth);
        QFETCH(int, firstWord);
        QFETCH(int, lastWord);
        QFETCH(QString, flags);
        // The style goes into a sheet rule together with the font size of 10 px on which the
        // table's numbers are based.
        RenderPage page(QStringLiteral("<p id=t></p>"), QStringLiteral("p { font-size: 10px; %1 }").arg(css));
        RenderText* text = measuredText(page, content);
        QVERIFY(text);
        QCOMPARE(text->minimumWidth(), minWidth);
        QCOMPARE(text->maximumWidth(), maxWidth);
        QCOMPARE(text->firstWordWidth(), firstWord);
        QCOMPARE(text->lastWordWidth(), lastWord);
        // The letters are added in the fixed order b, h, s, e, so the strings in the table have to
        // keep to it.
        QString got;
        got += text->textFlag(RenderText::HasBreakOpportunity) ? "b" : "";
        got += text->textFlag(RenderText::HasHardBreak) ? "h" : "";
        got += text->textFlag(RenderText::StartsWithSpace) ? "s" : "";
        got += text->textFlag(RenderText::EndsWithSpace) ? "e" : "";
        QCOMPARE(got, flags);
        QVERIFY(text->flag(orvel::RenderObject::WidthBoundsValid));
        QCOMPARE(text->textWidth(0, int(text->text().length()), &text->style()->fontData()), maxWidth);
    }

    void testWalkFindings_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("content");
        // a: adjacent spaces, l: a line feed or a soft hyphen, p: plain Latin-1, d: a digit, a
        // control or a character beyond ASCII.
        QTest::addColumn<QString>("findings");
        QTest::addColumn<int>("lastSpaceRunStart");
        QTest::addColumn<int>("widthBeforeLastSpaceRun");
        // The space stands at offset 2 with two characters before it, which gives a width of 20.
        QTest::newRow("letters") << ""
                                 << "ab cd"
                                 << "p" << 2 << 20;
        // An offset of -1 means that there is no space at all; the width is then 0.
        QTest::newRow("no space") << ""
                                  << "abc"
                                  << "p" << -1 << 0;
        // A space at the very start also has width 0 before it, so only the offset tells this case
        // from a text without spaces.
        QTest::newRow("leading space") << ""
                                       << " abc"
                                       << "p" << 0 << 0;
        QTest::newRow("digit") << ""
                               << "ab 1"
                               << "pd" << 2 << 20;
        // Still within Latin-1, so the text counts as plain, and the character beyond ASCII is
        // flagged as well.
        QTest::newRow("beyond ASCII in Latin-1") << ""
                                                 << "ab \u00E9"
                                                 << "pd" << 2 << 20;
        // The kinds of characters are told for Latin-1 texts alone.
        QTest::newRow("beyond Latin-1") << ""
                                        << "ab \u0101 c"
                                        << "" << 4 << 40;
        // The offset is where the last run begins, not its last space: the runs start at 1 and 4,
        // with 40 pixels before the second.
        QTest::newRow("adjacent spaces in pre") << "white-space:pre"
                                                << "a  b  c"
                                                << "ap" << 4 << 40;
        // The soft hyphen counts as a character for the offset, 5, but adds nothing to the width,
        // which is 40. It also keeps the text from counting as plain.
        QTest::newRow("soft hyphen") << ""
                                     << "ab\u00ADcd ef"
                                     << "l" << 5 << 40;
        // The width starts anew after the line feed: only "cd" lies before the space on its line,
        // so it is 20 although the offset 5 is counted from the start of the text.
        QTest::newRow("line feed in pre-line") << "white-space:pre-line"
                                               << "ab\ncd e"
                                               << "l" << 5 << 20;
        // Five characters with their spacing make 5 * 11 = 55.
        QTest::newRow("letter spacing") << "letter-spacing:1px"
                                        << "ab cd e"
                                        << "p" << 5 << 55;
    }
    // What the walk finds besides the widths, read by line breaking.
    void testWalkFindings()
    {
        QFETCH(QString, css);
        QFETCH(QString, content);
        QFETCH(QString, findings);
        QFETCH(int, lastSpaceRunStart);
        QFETCH(int, widthBeforeLastSpaceRun);
        RenderPage page(QStringLiteral("<p id=t></p>"), QStringLiteral("p { font-size: 10px; %1 }").arg(css));
        RenderText* text = measuredText(page, content);
        QVERIFY(text);
        // The letters come in the order a, l, p, d, which the table has to follow.
        QString got;
        got += text->textFlag(RenderText::HasAdjacentSpaces) ? "a" : "";
        got += text->textFlag(RenderText::HasLineFeedOrSoftHyphen) ? "l" : "";
        got += text->textFlag(RenderText::PlainLatin1) ? "p" : "";
        got += text->textFlag(RenderText::HasDigitOrBeyondAscii) ? "d" : "";
        QCOMPARE(got, findings);
        QCOMPARE(text->lastSpaceRunStart(), lastSpaceRunStart);
        QCOMPARE(text->widthBeforeLastSpaceRun(), widthBeforeLastSpaceRun);
    }

    void testSpaceWidths_data()
    {
        QTest::addColumn<QString>("content");
        QString words;
        // The word lengths run through 1, 6, 4, 2, 7, 5, 3 and start again, so neighbouring spaces
        // lie at uneven distances and a skipped or doubled entry shows. The 40 words with their
        // spaces make 200 characters.
        for (int i = 0; i < 40; ++i)
            words += QString(1 + (i * 5) % 7, QLatin1Char('a' + i % 26)) + QLatin1Char(' ');
        QTest::newRow("letters") << words;
        // The first 60 characters are twelve whole words with their spaces, so the added words
        // stand between others without splitting one.
        QTest::newRow("a soft hyphen and a word beyond Latin-1 inside")
            << words.left(60) + QStringLiteral("xy\u00ADz \u0101\u0101a ") + words.mid(60);
        QTest::newRow("starting with a word beyond Latin-1") << QStringLiteral("\u0101 ") + words;
    }
    // A long text's widths before its spaces, which line breaking fits lines with: every space,
    // in order, with the width of everything before it (the soft hyphen has none).
    void testSpaceWidths()
    {
        QFETCH(QString, content);
        RenderPage page(QStringLiteral("<p id=t></p>"), QStringLiteral("p { font-size: 10px }"));
        RenderText* text = measuredText(page, content);
        QVERIFY(text);
        // These widths are kept for long texts, so their absence here would already be a failure.
        const std::vector<RenderText::SpaceWidth>* spaces = text->spaceWidths();
        QVERIFY(spaces);
        const QString rendered = text->text().string();
        QList<QPair<int, int>> expected;
        int width = 0;
        // Works the list out again, character by character. A space is noted before its own 10 is
        // added, so "a bbbbbb " gives the pairs (1, 10) and (8, 80).
        for (int i = 0; i < rendered.length(); ++i) {
            if (rendered[i] == QLatin1Char(' '))
                expected.append({i, width});
            if (rendered[i] != QChar(0xAD))
                width += 10;
        }
        QList<QPair<int, int>> got;
        for (const RenderText::SpaceWidth& space : *spaces)
            got.append({space.offset, space.widthBefore});
        QCOMPARE(got, expected);
        // After the loop the width covers all characters, the last space included, and with no
        // hard break that is the maximum.
        QCOMPARE(text->maximumWidth(), width);
    }

    void testPartWidths_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("length");
        // Short plain texts (no widths kept before their spaces), in a proportional font: a part
        // measured from the wrong characters shows in its width.
        const QString words = QStringLiteral("Wm il. WWii, lll MMM");
        const int n = words.length();
        QTest::newRow("all but the last space") << words + QLatin1Char(' ') << 0 << n;
        QTest::newRow("all but the first character") << words << 1 << n - 1;
        // From offset 2 on for 15 characters: 5 of the 20 are left out, 2 at the front and 3 at
        // the end.
        QTest::newRow("a middle part wider than what is left") << words << 2 << n - 5;
        QTest::newRow("a short part at the start") << words << 0 << 3;
        QTest::newRow("a short part inside") << words << 4 << 3;
        QTest::newRow("a short part at the end") << words << n - 3 << 3;
        QTest::newRow("half") << words << 0 << n / 2;
        // Ten characters are half of the text; this part has eleven and reaches exactly to the
        // end, 9 + 11 = 20.
        QTest::newRow("half and one more") << words << n / 2 - 1 << n / 2 + 1;
        // A long text keeps the widths before its spaces and is measured from them.
        const QString longer = words + QLatin1Char(' ') + words + QLatin1Char(' ') + words + QLatin1Char(' ') + words;
        // The four copies and three spaces make 83 characters. The part begins at the first
        // joining space, offset 20, and ends 2 characters before the end of the text.
        QTest::newRow("long, from a space on") << longer << n << longer.length() - n - 2;
        // Neither end lies at a space, so the widths kept before the spaces do not give the answer
        // alone.
        QTest::newRow("long, inside words") << longer << 3 << 50;
    }
    // A part of a text (what a line shows of it) is as wide as the font sums its characters.
    void testPartWidths()
    {
        QFETCH(QString, content);
        QFETCH(int, from);
        QFETCH(int, length);
        const QString family = QStringLiteral("DejaVu Sans");
        // Qt puts another font in place of a missing one without an error, so the family actually
        // used is compared and the test skipped if it differs.
        if (QFontInfo(QFont(family)).family() != family)
            QSKIP("the DejaVu fonts are not installed");
        RenderPage page(QStringLiteral("<p id=t></p>"), QStringLiteral("p { font: 13px '%1' }").arg(family));
        RenderText* text = measuredText(page, content);
        QVERIFY(text);
        // The rows are meant for texts measured as plain ones; a text that is not would leave the
        // case untested.
        QVERIFY(text->plainTextWidths());
        const orvel::StyleFontData& font = text->style()->fontData();
        const QString rendered = text->text().string();
        // The font sums the same characters itself, independently of anything the text keeps.
        const int expected = font.runWidth(rendered.constData(), rendered.length(), from, length, true, 0, 0, 0);
        // Two zeros would also be equal, so a part without width must not pass.
        QVERIFY(expected > 0);
        QCOMPARE(text->textWidth(from, length, &font), expected);
    }

    void testAdvanceCacheUse_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("cached");
        QTest::newRow("latin") << "plain text" << true;
        // The acute accent joins the letter before it, so the characters cannot be measured one by
        // one.
        QTest::newRow("combining acute") << "e\u0301t\u00E9" << false;
        // Arabic letters change their form with their neighbours, and a width per character would
        // not hold.
        QTest::newRow("arabic") << "\u0627\u0644" << false;
        // The maqaf lies among the Hebrew points by its code but is a mark of its own that takes
        // up space, so the text stays simple; the point in the next row does not.
        QTest::newRow("hebrew maqaf is simple") << "\u05D0\u05BE\u05D1" << true;
        QTest::newRow("hebrew point") << "\u05D0\u05B0" << false;
    }
    void testAdvanceCacheUse()
    {
        QFETCH(QString, content);
        QFETCH(bool, cached);
        RenderPage page(QStringLiteral("<p id=t>x</p>"));
        RenderText* text = firstText(page, QStringLiteral("t"));
        // Replaces the string of the render object directly, so the DOM text "x" plays no part in
        // the flag. The widths are then computed anew before it is read.
        text->setText(DOM::DOMString(content), true);
        text->computeMinMaxWidths();
        QCOMPARE(text->textFlag(RenderText::UsesAdvanceCache), cached);
    }

    void testOffsetMaps_data()
    {
        QTest::addColumn<QString>("css");
        // In normal white space the offsets 2, 3 and 4 all lead to 2, the place after the one
        // space that is kept, and the end 5 leads to 3.
        QTest::addColumn<QList<int>>("renderedOfDom"); // for DOM offsets 0 to 5
        // Going back, the rendered offset 2 gives the first of the DOM offsets that share it, 2
        // and not 4. A round trip from 4 therefore ends at 2.
        QTest::addColumn<QList<int>>("domOfRendered"); // for rendered offsets 0 to the length
        // A letter, three spaces and a letter.
        QTest::newRow("normal") << "" << QList<int> {0, 1, 2, 2, 2, 3} << QList<int> {0, 1, 2, 5};
        QTest::newRow("pre") << "white-space:pre" << QList<int> {0, 1, 2, 3, 4, 5} << QList<int> {0, 1, 2, 3, 4, 5};
    }
    void testOffsetMaps()
    {
        QFETCH(QString, css);
        QFETCH(QList<int>, renderedOfDom);
        QFETCH(QList<int>, domOfRendered);
        RenderPage page(QStringLiteral("<p id=t style='%1'>a   b</p>").arg(css));
        RenderText* text = firstText(page, QStringLiteral("t"));
        QList<int> rendered;
        for (int d = 0; d <= 5; ++d)
            rendered << text->renderedOffsetOf(d);
        QCOMPARE(rendered, renderedOfDom);
        QList<int> dom;
        // The limit is included, because the offset behind the last character is a valid position
        // too.
        for (int r = 0; r <= int(text->text().length()); ++r)
            dom << text->domOffsetOf(r);
        QCOMPARE(dom, domOfRendered);
    }

    void testCollectWidthInfo()
    {
        RenderPage page(QStringLiteral("<p id=t> ab\ncd efg </p><p id=u style='white-space:pre'>ab\ncde\n</p>"),
            QStringLiteral("p { font-size: 10px }"));
        // No width can be -7, so a value that the call fails to set would be noticed.
        int firstWord = -7, lastWord = -7, firstLine = -7, lastLine = -7, minWidth = -7, maxWidth = -7;
        bool starts = false, ends = false, breaks = false, hard = true, strip = true;
        RenderText* text = firstText(page, QStringLiteral("t"));
        text->computeMinMaxWidths();
        // Goes in as a request to drop leading white space and comes out telling whether the text
        // that follows has to drop its own.
        strip = true;
        text->collectWidthInfo(
            firstWord, starts, lastWord, ends, breaks, hard, firstLine, lastLine, minWidth, maxWidth, strip);
        // " ab cd efg ": the stripped leading space no longer counts.
        QCOMPARE(maxWidth, 100);
        // The longest word, "efg". The maximum is that of eleven characters less the stripped one.
        QCOMPARE(minWidth, 30);
        QVERIFY(!starts);
        // The trailing space is kept and reported, and strip stays true, so a space at the start
        // of a following text would not count a second time.
        QVERIFY(ends);
        QVERIFY(strip);

        // Only white space, with leading white space stripped: no width at all.
        text->setText(DOM::DOMString("   "), true);
        text->computeMinMaxWidths();
        // Set to true beforehand, so that the check below shows the call clearing it and not just
        // leaving it alone.
        hard = true;
        text->collectWidthInfo(
            firstWord, starts, lastWord, ends, breaks, hard, firstLine, lastLine, minWidth, maxWidth, strip);
        QCOMPARE(maxWidth, 0);
        QVERIFY(!hard);

        RenderText* pre = firstText(page, QStringLiteral("u"));
        pre->computeMinMaxWidths();
        strip = true;
        pre->collectWidthInfo(
            firstWord, starts, lastWord, ends, breaks, hard, firstLine, lastLine, minWidth, maxWidth, strip);
        QVERIFY(hard);
        // The first line is "ab" with 20. The text ends with a line feed, so the last line is
        // empty and has 0, while "cde" gives both bounds.
        QCOMPARE(firstLine, 20);
        QCOMPARE(lastLine, 0);
        QCOMPARE(maxWidth, 30);
        QCOMPARE(minWidth, 30);
        // White space is kept in pre, so a following text is not asked to strip its own.
        QVERIFY(!strip);
    }

    void testGeometryWithoutBoxes()
    {
        RenderPage page(QStringLiteral("<p id=t>ab</p>"), QStringLiteral("p { font-size: 20px; line-height: 30px }"));
        RenderText* text = firstText(page, QStringLiteral("t"));
        // Confirms that the registered test font is in use, since the numbers below depend on its
        // metrics.
        QCOMPARE(QFontInfo(text->style()->fontData().qfont()).family(), registerTestFont());
        QCOMPARE(text->boxHeight(), 20);
        // The page has not been laid out, so the text has no line boxes; position and width are 0,
        // while the height comes from the font.
        QCOMPARE(text->inlineLeft(), 0);
        QCOMPARE(text->inlineTop(), 0);
        QCOMPARE(text->boxWidth(), 0);
        QCOMPARE(text->lineHeight(false), 30);
        // Ascent 16 plus half the leading.
        QCOMPARE(text->baselinePosition(false), 21);
        QCOMPARE(text->textQFont().pixelSize(), 20);
    }

    void testFontUnits()
    {
        // The ch unit is the advance of "0", the ex unit the font's x-height.
        RenderPage page(QStringLiteral("<div id=d>x</div>"),
            QStringLiteral("div { font-size: 20px; width: 3ch; margin-left: 2ex }"));
        const orvel::RenderStyle* style = page.rendererById(QStringLiteral("d"))->style();
        // The test font's "0" is as wide as the font size, so 3ch is 3 * 20.
        QCOMPARE(style->width().value(), 60);
        // Compared with the font's own value, so the check does not depend on a particular
        // x-height.
        QCOMPARE(style->marginLeft().value(), 2 * style->fontData().font->xHeight);
        QCOMPARE(style->fontData().font->pixelSize, 20);
    }

    void testGeneratedTextIsAFragment()
    {
        RenderPage page(QStringLiteral("<p id=t>x</p>"),
            QStringLiteral("p:before { content: 'one   two'; text-transform: uppercase }"));
        orvel::RenderObject* p = page.rendererById(QStringLiteral("t"));
        RenderText* generated = nullptr;
        for (orvel::RenderObject* o = p; o; o = o->nextInTreeOrder()) {
            // The type is asked before the cast: the && stops at objects that are no text, which
            // could not be cast to RenderText.
            if (o->isTextObject() && static_cast<RenderText*>(o)->isTextFragment())
                generated = static_cast<RenderText*>(o);
        }
        QVERIFY(generated);
        // Generated text is folded and transformed like text of the document, while its source
        // keeps the three spaces and small letters.
        QCOMPARE(generated->text().string(), QStringLiteral("ONE TWO"));
        QCOMPARE(generated->sourceText().string(), QStringLiteral("one   two"));
    }
};

// The moc code included below describes a class defined in this source file and therefore has to
// come after it.
QTEST_MAIN(RenderTextTest)
#include "tst_render_text.moc"
