// The direction resolver: runs, levels and visual order of one line of a block's inline content.

#include "render_fixture.h"

#include "rendering/bidi.h"
#include "rendering/render_block.h"
#include "rendering/render_text.h"
#include "style/render_style.h"

#include <QtTest>

using orvel::FlowPosition;
using orvel::LineDirectionState;
using orvel::RenderObject;

namespace {

RenderObject* firstLeaf(RenderObject* block)
{
    return orvel::nextLeafObject(block, block, nullptr, true, nullptr);
}

// The line's runs in visual order, as "text@level", text being the run's characters (or "*" for
// an object that is not text).
// A visit of the leaf walk: a text by its characters, a line break as "br", any other object by its
// element, with a slash when the walk is at the end of an inline flow.
QString describeVisit(RenderObject* object, bool atEnd)
{
    if (object->isLineBreakObject())
        return QStringLiteral("br");
    if (object->isTextObject())
        return static_cast<orvel::RenderText*>(object)->text().string();
    const QString name = object->node() ? object->node()->nodeName().string().toLower() : QStringLiteral("~");
    return atEnd ? QLatin1Char('/') + name : name;
}

// Resolves [start, end) and appends its runs to runs.
void resolveLine(RenderObject* block, const FlowPosition& start, const FlowPosition& end, LineDirectionState& state,
    QStringList& runs)
{
    orvel::resolveLineDirections(block, start, end, state);
    for (orvel::DirectionRun* run = orvel::lineRuns().first; run; run = run->next) {
        QString text = QStringLiteral("*");
        if (run->object->isTextObject())
            text
                = static_cast<orvel::RenderText*>(run->object)->text().string().mid(run->start, run->stop - run->start);
        runs << QStringLiteral("%1@%2").arg(text).arg(run->level);
    }
    orvel::releaseLineRuns();
}

// The status a line leaves for the next, as one entry.
QString describeStatus(const LineDirectionState& state)
{
    return QStringLiteral("status %1 %2 %3")
        .arg(int(state.status.end))
        .arg(int(state.status.lastStrong))
        .arg(int(state.status.last));
}

QStringList resolveWholeLine(RenderObject* block, bool withStatus = false)
{
    orvel::EmbeddingFrame* base = orvel::EmbeddingFrame::baseFrameFor(block);
    LineDirectionState state(base);
    QStringList runs;
    resolveLine(block, FlowPosition(block, firstLeaf(block), 0), FlowPosition(block, nullptr, 0), state, runs);
    if (withStatus)
        runs << describeStatus(state);
    return runs;
}

// A block's one text resolved as two lines split at offset, the second taking the status the first
// left, as line layout goes from line to line.
QStringList resolveTwoLines(RenderObject* block, int offset)
{
    orvel::EmbeddingFrame* base = orvel::EmbeddingFrame::baseFrameFor(block);
    LineDirectionState state(base);
    RenderObject* text = firstLeaf(block);
    QStringList runs;
    resolveLine(block, FlowPosition(block, text, 0), FlowPosition(block, text, offset), state, runs);
    runs << describeStatus(state);
    resolveLine(block, FlowPosition(block, text, offset), FlowPosition(block, nullptr, 0), state, runs);
    runs << describeStatus(state);
    return runs;
}

} // namespace

class BidiTest : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        orvel::clearCollapseMarks();
        orvel::setPlainLineShortcut(true);
    }

    void testRuns_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QStringList>("runs");
        QTest::addColumn<bool>("visual");
        QTest::newRow("a Hebrew word in Latin text")
            << "<p id=p>ab \u05D0\u05D1 cd</p>" << QStringList {"ab @0", "\u05D0\u05D1@1", " cd@0"} << false;
        // Digits and the Latin word keep their order; the runs appear right to left.
        QTest::newRow("right-to-left block")
            << "<p id=p dir=rtl>123 abc</p>" << QStringList {"abc@2", " @1", "123@2"} << false;
        QTest::newRow("digits after an Arabic letter are Arabic numbers") << "<p id=p>\u0627"
                                                                             "12</p>"
                                                                          << QStringList {"12@2", "\u0627@1"} << false;
        QTest::newRow("two Hebrew words")
            << "<p id=p>\u05D0\u05D1 \u05D2\u05D3</p>" << QStringList {"\u05D0\u05D1 \u05D2\u05D3@1"} << false;
        QTest::newRow("override") << "<p id=p>a<span style='unicode-bidi:bidi-override;direction:rtl'>bc</span>d</p>"
                                  << QStringList {"a@0", "bc@1", "d@0"} << false;
        QTest::newRow("embedding") << "<p id=p>a<span style='unicode-bidi:embed;direction:rtl'>\u05D0\u05D1</span>d</p>"
                                   << QStringList {"a@0", "\u05D0\u05D1@1", "d@0"} << false;
        // Runs of Latin letters end right at the character of another direction, in one text
        // and across elements.
        QTest::newRow("Hebrew right after Latin letters")
            << "<p id=p>abc\u05D0\u05D1 de</p>" << QStringList {"abc@0", "\u05D0\u05D1@1", " de@0"} << false;
        QTest::newRow("Latin words in a right-to-left block")
            << "<p id=p dir=rtl>ab cd \u05D0</p>" << QStringList {" \u05D0@1", "ab cd@2"} << false;
        QTest::newRow("Latin letters across elements")
            << "<p id=p>ab<b>cd</b>e\u05D0f</p>" << QStringList {"ab@0", "cd@0", "e@0", "\u05D0@1", "f@0"} << false;
        // Spaces, punctuation and digits between Latin words stay in their run; before a Hebrew
        // word they are resolved against what follows.
        QTest::newRow("punctuation between Latin words, then Hebrew")
            << "<p id=p>ab, c-d (e) \u05D0</p>" << QStringList {"ab, c-d (e) @0", "\u05D0@1"} << false;
        QTest::newRow("Latin words and digits in a right-to-left block")
            << "<p id=p dir=rtl>ab, cd 12 ef. \u05D0</p>" << QStringList {". \u05D0@1", "ab, cd 12 ef@2"} << false;
        QTest::newRow("visual order keeps content order")
            << "<p id=p dir=rtl>123 abc</p>" << QStringList {"123@2", " @1", "abc@2"} << true;
        // Left-to-right text is one run, but a letter right after a number that followed no
        // letter starts another; where the number stands is told by what came before it.
        QTest::newRow("digits between Latin words")
            << "<p id=p>page 12 of 30</p>" << QStringList {"page 12 of 30@0"} << false;
        QTest::newRow("digits right after letters") << "<p id=p>abc12de</p>" << QStringList {"abc12de@0"} << false;
        QTest::newRow("digits opening the line") << "<p id=p>12 ab</p>" << QStringList {"12 ab@0"} << false;
        QTest::newRow("a letter after digits after a space")
            << "<p id=p>ab 1st</p>" << QStringList {"ab 1@0", "st@0"} << false;
        QTest::newRow("a soft hyphen after the last digits")
            << "<p id=p>ab 12\u00AD</p>" << QStringList {"ab 12@0", "\u00AD@0"} << false;
        QTest::newRow("eight letters, then digits and a letter")
            << "<p id=p>abcdefgh1st</p>" << QStringList {"abcdefgh1st@0"} << false;
        QTest::newRow("seven letters and a space, then digits and a letter")
            << "<p id=p>abcdefg 1st</p>" << QStringList {"abcdefg 1@0", "st@0"} << false;
        QTest::newRow("eight punctuation marks, then digits and a letter")
            << "<p id=p>a,;:!?()-1b</p>" << QStringList {"a,;:!?()-1@0", "b@0"} << false;
        // One run over several objects still makes one of each object's part, floats left out.
        QTest::newRow("Latin text across elements, an image and a float")
            << "<p id=p>ab<b>cd</b><img><i>e</i><span style='float:left'>x</span>f</p>"
            << QStringList {"ab@0", "cd@0", "*@0", "e@0", "f@0"} << false;
        QTest::newRow("left-to-right embedding") << "<p id=p>a<span style='unicode-bidi:embed'>bc</span>d</p>"
                                                 << QStringList {"a@0", "bc@2", "d@0"} << false;
    }
    void testRuns()
    {
        QFETCH(QString, markup);
        QFETCH(QStringList, runs);
        QFETCH(bool, visual);
        RenderPage page(markup);
        RenderObject* block = page.rendererById(QStringLiteral("p"));
        QVERIFY(block);
        if (visual) {
            // Text stored in visual order, as the document's visual mode gives it.
            auto* style = new orvel::RenderStyle(*block->style());
            style->ref();
            style->setVisuallyOrdered(true);
            block->setStyle(style);
            style->deref();
        }
        QCOMPARE(resolveWholeLine(block), runs);
        // What the walk over a plain line makes is what the resolver makes of it.
        orvel::setPlainLineShortcut(false);
        const QStringList resolved = resolveWholeLine(block, true);
        orvel::setPlainLineShortcut(true);
        QCOMPARE(resolveWholeLine(block, true), resolved);
    }

    // Random lines of letters, digits, separators and neutrals, most of them plain and some with a
    // character of another direction, over one text or several objects; some of words and
    // punctuation alone: the walk and the resolver
    // give the same runs and leave the same status, also to a second line that goes on from the first.
    // Once the texts' width bounds are known the walk skips what they found to be letters and
    // punctuation alone, and still agrees.
    void plainLinesAgreeWithTheResolver()
    {
        const QString plain = QStringLiteral("abcXYZ0123456789 ,.-+$%#/:!()\u00AD\u00A0\u00B2\u00B0");
        const QString words = QStringLiteral("abcdefXYZ ,.;:!?()-");
        const QString other = QStringLiteral("\u05D0\u0627\u0661\u06F1\u200E\u200F\u2007");
        QRandomGenerator random(20261230);
        const int paragraphs = 400;
        QString markup;
        QVector<int> splits;
        for (int p = 0; p < paragraphs; ++p) {
            // Every other paragraph is one text, split for two lines; the rest spans several objects.
            const bool oneText = p % 2 == 0;
            markup += QStringLiteral("<p id=p%1>").arg(p);
            if (!oneText)
                markup += QStringLiteral("<span>");
            const int length = 1 + int(random.bounded(40));
            for (int i = 0; i < length; ++i) {
                // Every fourth paragraph is words and punctuation alone, read eight at a time, and
                // so is every eighth one of one text.
                const QString& from = p % 4 == 1 || p % 8 == 2 ? words : random.bounded(12) ? plain : other;
                markup += from.at(int(random.bounded(from.size())));
                if (!oneText && random.bounded(8) == 0)
                    markup += random.bounded(4) ? QStringLiteral("</span><span>") : QStringLiteral("<img>");
            }
            if (!oneText)
                markup += QStringLiteral("</span>");
            markup += QStringLiteral("</p>");
            splits << 1 + int(random.bounded(length));
        }
        RenderPage page(markup);
        for (const bool measured : {false, true}) {
            if (measured)
                page.root()->layout();
            for (int p = 0; p < paragraphs; ++p) {
                RenderObject* block = page.rendererById(QStringLiteral("p%1").arg(p));
                QVERIFY(block);
                RenderObject* leaf = firstLeaf(block);
                QVERIFY(leaf);
                const bool twoLines = p % 2 == 0 && leaf->isTextObject()
                    && splits[p] < int(static_cast<orvel::RenderText*>(leaf)->text().length());
                orvel::setPlainLineShortcut(false);
                const QStringList resolved
                    = twoLines ? resolveTwoLines(block, splits[p]) : resolveWholeLine(block, true);
                orvel::setPlainLineShortcut(true);
                const QStringList walked = twoLines ? resolveTwoLines(block, splits[p]) : resolveWholeLine(block, true);
                if (walked != resolved && leaf->isTextObject())
                    qWarning() << "paragraph" << p << measured
                               << static_cast<orvel::RenderText*>(leaf)->text().string();
                QCOMPARE(walked, resolved);
            }
        }
    }

    void testEmbeddingDepth_data()
    {
        QTest::addColumn<int>("codes");
        QTest::addColumn<int>("ends");
        QTest::addColumn<int>("level");
        QTest::newRow("two right-to-left embeddings") << 2 << 0 << 3;
        QTest::newRow("thirty reach level 59") << 30 << 0 << 59;
        QTest::newRow("a 31st would pass 60 and is ignored") << 31 << 0 << 59;
        // The end of an ignored embedding closes it, not the one around it.
        QTest::newRow("the end of the ignored one leaves level 59") << 40 << 10 << 59;
        QTest::newRow("one end more closes a real one") << 40 << 11 << 57;
        QTest::newRow("all ends but one leave the first") << 40 << 39 << 1;
        // Released without recursion.
        QTest::newRow("a hundred thousand codes") << 100000 << 99970 << 59;
    }
    void testEmbeddingDepth()
    {
        QFETCH(int, codes);
        QFETCH(int, ends);
        QFETCH(int, level);
        RenderPage page(QStringLiteral("<p id=p>x</p>"));
        RenderObject* block = page.rendererById(QStringLiteral("p"));
        auto* text = static_cast<orvel::RenderText*>(firstLeaf(block));
        text->setText(
            DOM::DOMString(QString(codes, QChar(0x202B)) + QString(ends, QChar(0x202C)) + QChar(0x05D0)), true);
        const QStringList runs = resolveWholeLine(block);
        QVERIFY(!runs.isEmpty());
        // The Hebrew letter ends the content and reads at the innermost level reached.
        QString last;
        for (const QString& run : runs) {
            if (run.contains(QChar(0x05D0)))
                last = run;
        }
        QCOMPARE(last.section('@', 1).toInt(), level);
    }

    void testPreservedEmptyLine()
    {
        RenderPage page(QStringLiteral("<p id=p style='white-space:pre'>x</p>"),
            QStringLiteral("p { font-size: 10px; line-height: 14px }"));
        RenderObject* block = page.rendererById(QStringLiteral("p"));
        auto* text = static_cast<orvel::RenderText*>(firstLeaf(block));
        text->setText(DOM::DOMString("\n"), true);
        const int before = block->boxHeight();
        LineDirectionState state(orvel::EmbeddingFrame::baseFrameFor(block));
        const FlowPosition at(block, text, 0);
        orvel::resolveLineDirections(block, at, at, state);
        QCOMPARE(orvel::lineRuns().count, 0);
        QCOMPARE(block->boxHeight(), before + 14);
    }

    void testCollapsedSpaceMakesNoRun()
    {
        // Justified, so that the line counts its spaces: the collapsed one must not be among them.
        RenderPage page(QStringLiteral("<p id=p style='text-align:justify'>ab <b>cd</b></p>"));
        RenderObject* block = page.rendererById(QStringLiteral("p"));
        RenderObject* text = firstLeaf(block);
        // The space after "ab" is collapsed: characters after offset 1 are dropped up to "cd".
        RenderObject* bold = orvel::nextLeafObject(block, text, nullptr, true, nullptr);
        orvel::addCollapseMark(FlowPosition(block, text, 1));
        orvel::addCollapseMark(FlowPosition(block, bold, 0));
        QCOMPARE(resolveWholeLine(block), (QStringList {"ab@0", "cd@0"}));
        QVERIFY(orvel::lineRuns().spaceCount == 0);
    }

    // A collapsed space early in a line, and what the rest of the line brings: the walk over plain
    // lines has made runs and read marks by the time a later object sends the line to the resolver,
    // which must still see every mark and make every run once.
    void collapsedSpaceBeforeWhatEndsTheWalk_data()
    {
        QTest::addColumn<QString>("tail");
        QTest::addColumn<QStringList>("runs");
        QTest::newRow("plain to the end") << "ef" << QStringList {"ab@0", "cd@0", "ef@0"};
        QTest::newRow("a Hebrew letter") << "e\u05D0" << QStringList {"ab@0", "cd@0", "e@0", "\u05D0@1"};
        QTest::newRow("a right-to-left override") << "<span style='unicode-bidi:bidi-override;direction:rtl'>ef</span>"
                                                  << QStringList {"ab@0", "cd@0", "ef@1"};
    }
    void collapsedSpaceBeforeWhatEndsTheWalk()
    {
        QFETCH(QString, tail);
        QFETCH(QStringList, runs);
        RenderPage page(QStringLiteral("<p id=p>ab <b>cd</b>%1</p>").arg(tail));
        RenderObject* block = page.rendererById(QStringLiteral("p"));
        RenderObject* text = firstLeaf(block);
        RenderObject* bold = orvel::nextLeafObject(block, text, nullptr, true, nullptr);
        QStringList walked;
        for (const bool shortcut : {true, false}) {
            orvel::setPlainLineShortcut(shortcut);
            orvel::clearCollapseMarks();
            // The space after "ab" is collapsed up to "cd".
            orvel::addCollapseMark(FlowPosition(block, text, 1));
            orvel::addCollapseMark(FlowPosition(block, bold, 0));
            const QStringList resolved = resolveWholeLine(block, true);
            QCOMPARE(resolved.mid(0, resolved.size() - 1), runs);
            if (shortcut)
                walked = resolved;
            else
                QCOMPARE(walked, resolved);
        }
    }

    // What a justified line stretches: every space and no-break space of its runs, in whatever
    // texts and directions they come.
    void testJustificationOpportunities_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("count");
        QTest::newRow("spaces of one text") << "a b c" << 2;
        QTest::newRow("spaces across elements") << "a<b> b </b>c" << 2;
        QTest::newRow("no-break space") << "a\u00A0b" << 1;
        QTest::newRow("runs reordered right to left") << "\u05D0 \u05D1 a" << 2;
        QTest::newRow("no space") << "abc" << 0;
    }

    void testJustificationOpportunities()
    {
        QFETCH(QString, content);
        QFETCH(int, count);
        RenderPage page(QStringLiteral("<p id=p style='text-align:justify'>%1</p>").arg(content));
        RenderObject* block = page.rendererById(QStringLiteral("p"));
        orvel::EmbeddingFrame* base = orvel::EmbeddingFrame::baseFrameFor(block);
        LineDirectionState state(base);
        orvel::resolveLineDirections(
            block, FlowPosition(block, firstLeaf(block), 0), FlowPosition(block, nullptr, 0), state);
        QCOMPARE(orvel::lineRuns().spaceCount, count);
        orvel::releaseLineRuns();
    }

    void testFrameCounting()
    {
        orvel::EmbeddingFrame* base = new orvel::EmbeddingFrame(0, QChar::DirL, false, nullptr);
        base->ref();
        {
            LineDirectionState state(base);
            QCOMPARE(base->refCount(), 2);
            state.applyEmbeddingCode(QChar::DirRLO);
            QCOMPARE(state.frame()->level(), 1);
            QVERIFY(state.frame()->isOverride());
            QCOMPARE(state.frame()->baseDirection(), QChar::DirL);
            QCOMPARE(base->refCount(), 2);
            state.applyEmbeddingCode(QChar::DirPDF);
            QCOMPARE(state.frame(), base);
            // A PDF without an open embedding is ignored.
            state.applyEmbeddingCode(QChar::DirPDF);
            QCOMPARE(state.frame(), base);
        }
        QCOMPARE(base->refCount(), 1);
        base->deref();
    }

    // Every block's lines start from one of two shared frames: the lines of a page hold references
    // to it while they live and give all of them back with the page.
    void testBaseFramesShared()
    {
        orvel::EmbeddingFrame* ltr = orvel::EmbeddingFrame::baseFrameFor(nullptr);
        const int held = ltr->refCount();
        {
            RenderPage page(QStringLiteral("<p id=a>one <b>two</b> three</p><p id=b>four</p>"
                                           "<p id=r style='direction:rtl'>\u05D0 b</p>"));
            page.root()->layout();
            QCOMPARE(orvel::EmbeddingFrame::baseFrameFor(page.rendererById(QStringLiteral("a"))), ltr);
            QCOMPARE(orvel::EmbeddingFrame::baseFrameFor(page.rendererById(QStringLiteral("b"))), ltr);
            orvel::EmbeddingFrame* rtl = orvel::EmbeddingFrame::baseFrameFor(page.rendererById(QStringLiteral("r")));
            QVERIFY(rtl != ltr);
            QCOMPARE(ltr->level(), 0);
            QCOMPARE(ltr->direction(), QChar::DirL);
            QCOMPARE(rtl->level(), 1);
            QCOMPARE(rtl->direction(), QChar::DirR);
            QVERIFY(!ltr->parent() && !rtl->parent());
            QVERIFY(ltr->refCount() > held);
        }
        QCOMPARE(ltr->refCount(), held);
    }

    // Where the walk stops, with inline flows passed ("skipping") and visited on entry and end
    // ("visiting"): floats, positioned objects and inline-blocks are leaves it never enters, an
    // inline flow is a leaf only when it is empty.
    void testLeafKinds_data()
    {
        QTest::addColumn<QString>("markup");
        QTest::addColumn<QString>("skipping");
        QTest::addColumn<QString>("visiting");
        QTest::newRow("flows") << "a<span>b<i></i></span>c"
                               << "a b i c"
                               << "a span b i /i /span c";
        QTest::newRow("nested flows") << "a<b><i>x</i></b>c"
                                      << "a x c"
                                      << "a b i x /i /b c";
        QTest::newRow("float") << "a<span style='float:left'>x<b>y</b></span>c"
                               << "a span c"
                               << "a span c";
        QTest::newRow("positioned") << "a<span style='position:absolute'>x</span>c"
                                    << "a span c"
                                    << "a span c";
        QTest::newRow("inline-block") << "a<span style='display:inline-block'>x<b>y</b></span>c"
                                      << "a span c"
                                      << "a span c";
        QTest::newRow("image and break") << "a<img>b<br>c"
                                         << "a img b br c"
                                         << "a img b br c";
    }

    void testLeafKinds()
    {
        QFETCH(QString, markup);
        QFETCH(QString, skipping);
        QFETCH(QString, visiting);
        RenderPage page(QStringLiteral("<p id=p>%1</p>").arg(markup));
        RenderObject* block = page.rendererById(QStringLiteral("p"));
        QStringList skipped;
        for (RenderObject* o = firstLeaf(block); o; o = orvel::nextLeafObject(block, o, nullptr, true, nullptr))
            skipped << describeVisit(o, false);
        QCOMPARE(skipped.join(QLatin1Char(' ')), skipping);
        QStringList visited;
        quint8 endOfInline = 0;
        for (RenderObject* o = block; (o = orvel::nextLeafObject(block, o, nullptr, false, &endOfInline));)
            visited << describeVisit(o, endOfInline);
        QCOMPARE(visited.join(QLatin1Char(' ')), visiting);
    }

    void testLeafWalk()
    {
        RenderPage page(QStringLiteral("<p id=p>a<span>b<i></i></span><img id=img>c</p>"));
        RenderObject* block = page.rendererById(QStringLiteral("p"));
        QStringList seen;
        for (RenderObject* o = firstLeaf(block); o; o = orvel::nextLeafObject(block, o, nullptr, true, nullptr))
            seen << QString::fromLatin1(o->debugClassName());
        QCOMPARE(seen.size(), 5);
        QCOMPARE(seen.at(2), QStringLiteral("RenderInline"));
        // Without skipping, inline flows are visited on entry and at their end.
        quint8 endOfInline = 0;
        int visits = 0;
        for (RenderObject* o = block; (o = orvel::nextLeafObject(block, o, nullptr, false, &endOfInline));)
            ++visits;
        QVERIFY(visits > 5);
    }
};

QTEST_MAIN(BidiTest)
#include "tst_bidi.moc"
