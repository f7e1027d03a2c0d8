// Building lines: horizontal alignment and justification, and relayout from the first stale
// line, which must always equal a full layout.

#include "line_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/render_text.h"

#include <QRandomGenerator>
#include <QtTest>

#include <functional>

using orvel::InlineBox;
using orvel::InlineTextBox;
using orvel::RenderBlock;
using orvel::RootInlineBox;

namespace {

const QString pageCss = QStringLiteral("body { margin: 0 } p { margin: 0; font-size: 10px; width: 100px }");

QList<InlineTextBox*> textBoxesOf(RootInlineBox* line)
{
    QList<InlineTextBox*> boxes;
    for (InlineBox* box : boxesOf(line)) {
        if (box->isTextBox())
            boxes << static_cast<InlineTextBox*>(box);
    }
    return boxes;
}

// Lays the page out again after DOM changes.
void update(RenderPage& page)
{
    page.document->updateRendering();
    layOut(page);
}

} // namespace

class LineBuildingTest : public QObject {
    Q_OBJECT

private slots:
    void alignment_data();
    void alignment();
    void justification();
    void atomicInlinesTakeTheirLinePlace();
    void atomicInlineBetweenSpaces_data();
    void atomicInlineBetweenSpaces();
    void relayoutKeepsCleanLines();
    void partialRelayoutEqualsFullLayout_data();
    void partialRelayoutEqualsFullLayout();
    void verticalAlignChangesEqualFreshPage_data();
    void verticalAlignChangesEqualFreshPage();
};

// (paragraph attributes and style, content, x and width of each line)
void LineBuildingTest::alignment_data()
{
    QTest::addColumn<QString>("attributes");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("lines");
    QTest::newRow("left") << ""
                          << "aaa bbb"
                          << "0+70";
    QTest::newRow("right") << "style='text-align:right'"
                           << "aaa bbb"
                           << "30+70";
    QTest::newRow("center") << "style='text-align:center'"
                            << "aaa bbbb"
                            << "10+80";
    QTest::newRow("center rounds toward zero") << "style='text-align:center'"
                                               << "aaa bbb"
                                               << "15+70";
    QTest::newRow("center overflow starts at the left edge") << "style='text-align:center'"
                                                             << "aaaaaaaaaaaaaa"
                                                             << "0+140";
    QTest::newRow("right overflow in ltr starts at the left edge") << "style='text-align:right'"
                                                                   << "aaaaaaaaaaaaaa"
                                                                   << "0+140";
    QTest::newRow("rtl auto") << "dir=rtl"
                              << "aaa bbb"
                              << "30+70";
    // The overflowing line's end is at the block's right edge.
    QTest::newRow("rtl left overflow") << "dir=rtl style='text-align:left'"
                                       << "aaaaaaaaaaaaaa"
                                       << "-40+140";
    QTest::newRow("rtl left") << "dir=rtl style='text-align:left'"
                              << "aaa bbb"
                              << "0+70";
    QTest::newRow("justify stretches all but the last line") << "style='text-align:justify'"
                                                             << "aaa bb cc ddd"
                                                             << "0+100 0+30";
    QTest::newRow("justify before a line break aligns as auto") << "style='text-align:justify'"
                                                                << "aa bb<br>cc dd ee ff"
                                                                << "0+50 0+100 0+20";
    // The no-break space takes a share like the space, though no line may end at it.
    QTest::newRow("justify shares among no-break spaces too") << "style='text-align:justify'"
                                                              << "a\u00a0b cc dddddddd"
                                                              << "0+100 0+80";
    QTest::newRow("justify in rtl: the last line starts at the right") << "dir=rtl style='text-align:justify'"
                                                                       << "aaa bb cc ddd"
                                                                       << "0+100 70+30";
    QTest::newRow("text-indent on the first line only") << "style='text-indent:20px'"
                                                        << "aaa bbb ccc"
                                                        << "20+70 0+30";
    // The content edges hold for all the block's lines: a left border and padding move every line,
    // a right padding is where right-aligned lines end.
    QTest::newRow("left border and padding move every line") << "style='padding-left:10px;border-left:5px solid'"
                                                             << "aaa bbb ccc"
                                                             << "15+70 15+30";
    QTest::newRow("right padding ends right-aligned lines") << "style='text-align:right;padding-right:10px'"
                                                            << "aaa bbb ccc"
                                                            << "30+70 70+30";
    // The margins, borders and padding of inline flows take their room on the line wherever the line
    // is placed from its width, and a left-aligned line starts at the edge whatever they are.
    const QString framed
        = QStringLiteral("aa <span style='margin-left:4px;padding:0 5px;border-left:2px solid'>bb</span>");
    QTest::newRow("left with an inline's edges") << "" << framed << "0+66";
    QTest::newRow("right with an inline's edges") << "style='text-align:right'" << framed << "34+66";
    QTest::newRow("center with an inline's edges") << "style='text-align:center'" << framed << "17+66";
    QTest::newRow("rtl auto with an inline's edges") << "dir=rtl" << framed << "34+66";
    QTest::newRow("rtl left overflow with an inline's edges")
        << "dir=rtl style='text-align:left'" << framed + QStringLiteral("ccccccc") << "0+20 -6+106";
    QTest::newRow("justify with an inline's edges")
        << "style='text-align:justify'" << framed + QStringLiteral(" c dddd") << "0+100 0+40";
    // A percentage padding of an inline flow resolves against the block's width, for the breaker
    // (the padded word no longer fits after the first) as for the line's width; an unset padding
    // is none.
    QTest::newRow("an inline's percentage padding breaks the line")
        << "" << "aaaa <span style='padding-left:50%'>bbbb</span>" << "0+40 0+90";
    QTest::newRow("an inline's percentage paddings and border on the line")
        << "style='text-align:right'"
        << "aa <span style='padding-left:10%;padding-right:5%;border-right:3px solid'>bb</span>" << "32+68";
    // An inline across lines takes its opening edge on its first line and its closing one on its last.
    const QString split = QStringLiteral("<span style='padding:0 10%;border:2px solid'>aaa bbb ccc</span>");
    QTest::newRow("an inline's edges across a line break") << "style='text-align:right'" << split << "18+82 58+42";
    QTest::newRow("an inline's edges across a line break in rtl") << "dir=rtl" << split << "18+82 58+42";
    // The float lays out its own lines, with its own padding, amid the block's line layout.
    QTest::newRow("the block's edges after a float's own lines")
        << "style='padding-left:10px'"
        << "aa <span style='float:right;width:30px;padding-left:3px'>f</span>b"
        << "10+40";
}

void LineBuildingTest::alignment()
{
    QFETCH(QString, attributes);
    QFETCH(QString, text);
    QFETCH(QString, lines);
    RenderPage page(QStringLiteral("<p id=p %1>%2</p>").arg(attributes, text), pageCss);
    layOut(page);
    QStringList got;
    for (RootInlineBox* line : linesOf(blockById(page, QStringLiteral("p"))))
        got << QStringLiteral("%1+%2").arg(line->x()).arg(line->width());
    QCOMPARE(got.join(QLatin1Char(' ')), lines);
}

// Inline blocks and inline tables sit where their line boxes are: the second one after the first
// and the space between them, not both at the start of the block.
void LineBuildingTest::atomicInlinesTakeTheirLinePlace()
{
    RenderPage page(
        QStringLiteral("<p id=p><span id=a style='display: inline-block; width: 20px; height: 10px'></span> "
                       "<span id=b style='display: inline-table; width: 30px; height: 10px'></span></p>"),
        pageCss);
    layOut(page);
    const orvel::RenderObject* a = page.byId(QStringLiteral("a"))->renderer();
    const orvel::RenderObject* b = page.byId(QStringLiteral("b"))->renderer();
    QVERIFY(a && b);
    QCOMPARE(a->xPosition(), 0);
    QCOMPARE(b->xPosition(), 30);
}

// An atomic inline between two spaces stays on the line (the second space once collapsed back
// over it to the first, and the object vanished), and each space keeps its width.
void LineBuildingTest::atomicInlineBetweenSpaces_data()
{
    QTest::addColumn<QString>("display");
    QTest::newRow("inline block") << QStringLiteral("inline-block");
    QTest::newRow("inline table") << QStringLiteral("inline-table");
}
void LineBuildingTest::atomicInlineBetweenSpaces()
{
    QFETCH(QString, display);
    RenderPage page(QStringLiteral("<p id=p>A <span id=a style='display: %1; width: 20px; height: 10px'></span> B</p>")
                        .arg(display),
        pageCss);
    layOut(page);
    const orvel::RenderObject* a = page.byId(QStringLiteral("a"))->renderer();
    QVERIFY(a);
    QCOMPARE(a->xPosition(), 20);
    const QList<RootInlineBox*> lines = linesOf(blockById(page, QStringLiteral("p")));
    QCOMPARE(lines.size(), 1);
    // "A " + 20 + " B"
    QCOMPARE(lines.first()->width(), 60);
}

void LineBuildingTest::justification()
{
    {
        // 7 px over three runs of one space each: running shares of 2, 2 and 3.
        RenderPage page(QStringLiteral("<p id=p style='width:77px;text-align:justify'>a b<b> c</b><i> d</i> "
                                       "zzzzzzzz</p>"),
            pageCss);
        layOut(page);
        RenderBlock* block = blockById(page, QStringLiteral("p"));
        QCOMPARE(linesText(block), QStringLiteral("a b c d|zzzzzzzz"));
        QList<int> extras;
        for (InlineTextBox* box : textBoxesOf(linesOf(block).first()))
            extras << box->justificationExtra();
        QCOMPARE(extras, (QList<int> {2, 2, 3}));
        QCOMPARE(linesOf(block).first()->width(), 77);
    }
    {
        // Spaces of pre text count for the division but take no extra width.
        RenderPage page(QStringLiteral("<p id=p style='text-align:justify'>aa<span style='white-space:pre'> "
                                       "</span>bb cc zzzzzzzzzz</p>"),
            pageCss);
        layOut(page);
        RenderBlock* block = blockById(page, QStringLiteral("p"));
        QCOMPARE(linesText(block), QStringLiteral("aa bb cc|zzzzzzzzzz"));
        const QList<InlineTextBox*> boxes = textBoxesOf(linesOf(block).first());
        QCOMPARE(boxes.size(), 3);
        // Twenty pixels over two spaces: the pre space counts for the division, and its share
        // moves on to the last run.
        QCOMPARE(boxes[0]->justificationExtra(), 0);
        QCOMPARE(boxes[1]->justificationExtra(), 0);
        QCOMPARE(boxes[2]->justificationExtra(), 20);
        QCOMPARE(linesOf(block).first()->width(), 100);
    }
}

// Appending to the last line lays out only the end of the block: the lines before the stale
// ones stay the same boxes.
void LineBuildingTest::relayoutKeepsCleanLines()
{
    RenderPage page(QStringLiteral("<p id=p>aaa bbb<br>ccc ddd<br>eee<br>hhh</p>"), pageCss);
    layOut(page);
    RenderBlock* block = blockById(page, QStringLiteral("p"));
    const QList<RootInlineBox*> before = linesOf(block);
    QCOMPARE(before.size(), 4);
    int exceptionCode = 0;
    page.byId(QStringLiteral("p"))
        ->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(QStringLiteral(" fff ggg"))), exceptionCode);
    update(page);
    const QList<RootInlineBox*> after = linesOf(block);
    QCOMPARE(linesText(block), QStringLiteral("aaa bbb|ccc ddd|eee|hhh fff|ggg"));
    QCOMPARE(after[0], before[0]);
    QCOMPARE(after[1], before[1]);
    QCOMPARE(block->boxHeight(), 50);
}

void LineBuildingTest::partialRelayoutEqualsFullLayout_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<int>("edits");
    // Edits made before each relayout: children added one after another between two layouts,
    // as while a page loads, find the lines to mark by looking back over the new ones.
    QTest::addColumn<int>("batch");

    const QString mixed = QStringLiteral("aaa bbb <span>ccc dddd</span> ee<br>ff <b>ggg hhhhh iii</b> jj kk");
    QString many;
    for (int i = 0; i < 40; ++i)
        many += i % 5 ? QStringLiteral("line %1 of many<br>").arg(i) : QStringLiteral("<span>span %1</span> ").arg(i);
    QTest::newRow("short paragraph") << QStringLiteral("<p id=p>%1</p>").arg(mixed) << 400 << 1;
    // Edits far apart among many children, beyond what the block follows of where it went dirty.
    QTest::newRow("long paragraph") << QStringLiteral("<p id=p>%1</p>").arg(many) << 300 << 1;
    // Its width comes from its content, so stale width bounds show in the lines.
    QTest::newRow("shrink-to-fit paragraph")
        << QStringLiteral("<div><p id=p style='float:left'>%1 %2</p></div>").arg(mixed, many) << 200 << 1;
    QTest::newRow("paragraph with an inline block")
        << QStringLiteral("<p id=p>%1 <span style='display:inline-block;width:30px;height:5px'></span> %2</p>")
               .arg(mixed, many)
        << 200 << 1;
    QTest::newRow("short paragraph, edits in batches") << QStringLiteral("<p id=p>%1</p>").arg(mixed) << 400 << 5;
    QTest::newRow("long paragraph, edits in batches") << QStringLiteral("<p id=p>%1</p>").arg(many) << 300 << 8;
    // Floats and positioned children are passed over when looking back for the lines.
    QTest::newRow("floats, positioned and inline blocks, edits in batches")
        << QStringLiteral("<p id=p>%1 <span style='float:left;width:20px;height:12px'>f</span> <span "
                          "style='position:absolute'>p</span><span style='display:inline-block;width:30px;"
                          "height:5px'></span><img width=8 height=8> %2</p>")
               .arg(mixed, many)
        << 300 << 4;
}

// Random edits (append, remove, restyle, change text); after each one the partial relayout
// must give exactly what a full layout of the same content gives, lines, extents and width
// bounds alike.
void LineBuildingTest::partialRelayoutEqualsFullLayout()
{
    QFETCH(QString, markup);
    QFETCH(int, edits);
    QFETCH(int, batch);
    RenderPage page(markup, pageCss);
    layOut(page);
    DOM::ElementImpl* paragraph = page.byId(QStringLiteral("p"));
    RenderBlock* block = blockById(page, QStringLiteral("p"));
    QRandomGenerator random(43);
    const QStringList words {QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("cccc"),
        QStringLiteral("dddddd"), QStringLiteral("eeeeeeeeeeee"), QStringLiteral(" "), QStringLiteral("  ")};
    auto someText = [&]() {
        QString text;
        const int count = 1 + int(random.bounded(4));
        for (int i = 0; i < count; ++i)
            text += words.at(int(random.bounded(words.size()))) + (random.bounded(3) ? QStringLiteral(" ") : QString());
        return text;
    };
    // Every node below the paragraph, the paragraph first.
    auto nodes = [&]() {
        QList<DOM::NodeImpl*> list;
        for (DOM::NodeImpl* n = paragraph; n; n = n->traverseNextNode(paragraph))
            list << n;
        return list;
    };
    int exceptionCode = 0;
    auto geometry = [&]() {
        return QStringLiteral("width %1..%2 extents %3 %4 %5 %6\n")
                   .arg(block->minimumWidth())
                   .arg(block->maximumWidth())
                   .arg(block->topExtent(false))
                   .arg(block->bottomExtent(false))
                   .arg(block->leftExtent(false))
                   .arg(block->rightExtent(false))
            + lineGeometry(block);
    };
    QStringList done; // the edits since the last relayout
    for (int edit = 0; edit < edits; ++edit) {
        const QList<DOM::NodeImpl*> all = nodes();
        DOM::NodeImpl* target = all.at(int(random.bounded(all.size())));
        const int kind = int(random.bounded(5));
        QString what;
        if (kind == 0 || all.size() < 4) {
            DOM::NodeImpl* parent = target->isElementNode() && target->localName().string() != QLatin1String("br")
                ? target
                : target->parentNode();
            const QString text = someText();
            parent->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(text)), exceptionCode);
            what = QStringLiteral("append '%1'").arg(text);
        } else if (kind == 1 && target != paragraph) {
            target->parentNode()->removeChild(target, exceptionCode);
            what = QStringLiteral("remove");
        } else if (kind == 2) {
            DOM::NodeImpl* parent = target->isElementNode() ? target : target->parentNode();
            if (parent->localName().string() == QLatin1String("br"))
                parent = parent->parentNode();
            static const char* const tags[] = {"span", "b", "br"};
            DOM::ElementImpl* element
                = page.document->createElement(DOM::DOMString(QString::fromLatin1(tags[random.bounded(3)])));
            element->ref();
            if (element->localName().string() != QLatin1String("br"))
                element->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(someText())), exceptionCode);
            const bool atEnd = batch > 1 && random.bounded(2);
            parent->insertBefore(element, atEnd ? nullptr : parent->firstChild(), exceptionCode);
            what = QStringLiteral("%1 %2").arg(atEnd ? "append" : "insert", element->localName().string());
            element->deref();
        } else if (kind == 3 && target->isElementNode() && target != paragraph) {
            static const char* const styles[] = {"font-size:20px", "padding-left:15px", "margin-right:7px", "",
                "white-space:nowrap", "vertical-align:top;font-size:30px"};
            const QString style = QString::fromLatin1(styles[random.bounded(6)]);
            static_cast<DOM::ElementImpl*>(target)->setAttribute(
                DOM::DOMString(QStringLiteral("style")), DOM::DOMString(style), exceptionCode);
            what = QStringLiteral("restyle '%1'").arg(style);
        } else if (target->isTextNode()) {
            // Typing and deleting inside a text change it from an offset on; replacing it changes it all.
            auto* node = static_cast<DOM::TextImpl*>(target);
            const int length = int(node->length());
            const int offset = int(random.bounded(length + 1));
            switch (random.bounded(3)) {
            case 0: {
                const QString text = someText();
                node->setData(DOM::DOMString(text), exceptionCode);
                what = QStringLiteral("text '%1'").arg(text);
                break;
            }
            case 1: {
                const QString typed = random.bounded(2) ? QStringLiteral("x") : QStringLiteral(" ");
                node->insertData(offset, DOM::DOMString(typed), exceptionCode);
                what = QStringLiteral("type '%1' at %2").arg(typed).arg(offset);
                break;
            }
            default:
                if (offset == length)
                    continue;
                node->deleteData(offset, 1, exceptionCode);
                what = QStringLiteral("delete at %1").arg(offset);
                break;
            }
        } else {
            continue;
        }
        done << what;
        if (done.size() < batch && edit + 1 < edits)
            continue;
        update(page);
        const QString partial = geometry();
        std::function<void(orvel::RenderObject*)> invalidate = [&](orvel::RenderObject* o) {
            o->invalidateWidthBounds();
            for (orvel::RenderObject* c = o->firstChildRenderer(); c; c = c->nextSibling())
                invalidate(c);
        };
        invalidate(block);
        block->markNeedsLayout(true);
        layOut(page);
        const QString full = geometry();
        if (partial != full) {
            qWarning().noquote() << "edit" << edit << done.join(QLatin1String(", ")) << "\npartial:\n"
                                 << partial << "\nfull:\n"
                                 << full;
        }
        QCOMPARE(partial, full);
        done.clear();
    }
}


namespace {

// Where each line and each box of the block's lines lies.
QString placedBoxes(const RenderBlock* block)
{
    QString out = QStringLiteral("block height %1\n").arg(block->boxHeight());
    for (RootInlineBox* line : linesOf(block)) {
        for (InlineBox* box : boxesOf(line))
            out += QStringLiteral("%1,%2 %3x%4 ").arg(box->x()).arg(box->y()).arg(box->width()).arg(box->height());
        out += QLatin1Char('\n');
    }
    return out;
}

} // namespace

void LineBuildingTest::verticalAlignChangesEqualFreshPage_data()
{
    // The paragraph, with %1 and %2 standing for the styles of #a and of #b; the pairs of styles the
    // spans get one after the other, each laid out.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QStringList>("styles");

    const QString wrapped = QStringLiteral("<p id=p>aaaa bbbb <span id=a style='%1'>xx yy zz ww</span> dd "
                                           "<span id=b style='%2'>ee ff</span> gg hh ii jj</p>");
    const QString nested = QStringLiteral("<p id=p>aaaa <span id=a style='%1'>bb cc <span id=b style='%2'>"
                                          "dd ee ff gg</span> hh</span> ii jj kk</p>");
    QTest::newRow("super to baseline, on lines after the first")
        << wrapped << QStringList {QStringLiteral("vertical-align:super|"), QStringLiteral("|")};
    QTest::newRow("baseline to sub and back") << wrapped
                                              << QStringList {QStringLiteral("|"),
                                                     QStringLiteral("vertical-align:sub|vertical-align:super"),
                                                     QStringLiteral("|vertical-align:super")};
    QTest::newRow("a length, then a larger one")
        << wrapped << QStringList {QStringLiteral("vertical-align:4px|"), QStringLiteral("vertical-align:9px|")};
    // The inner span's shift builds on the outer one's, and its own style does not change.
    QTest::newRow("the outer span of a nest moves")
        << nested << QStringList {QStringLiteral("vertical-align:super|vertical-align:4px"),
                         QStringLiteral("|vertical-align:4px")};
    QTest::newRow("the outer span's line height, below a middle-aligned span")
        << nested << QStringList {QStringLiteral("line-height:30px|vertical-align:middle"),
                         QStringLiteral("line-height:14px|vertical-align:middle")};
}

// Style changes that move spans up or down leave every line as a page loaded with the last styles.
void LineBuildingTest::verticalAlignChangesEqualFreshPage()
{
    QFETCH(QString, markup);
    QFETCH(QStringList, styles);
    auto withStyles = [&](const QString& pair) {
        return markup.arg(pair.section(QLatin1Char('|'), 0, 0), pair.section(QLatin1Char('|'), 1, 1));
    };
    RenderPage page(withStyles(styles.first()), pageCss);
    layOut(page);
    for (const QString& pair : styles.mid(1)) {
        int code = 0;
        page.byId(QStringLiteral("a"))->setAttribute(
            DOM::DOMString("style"), DOM::DOMString(pair.section(QLatin1Char('|'), 0, 0)), code);
        page.byId(QStringLiteral("b"))->setAttribute(
            DOM::DOMString("style"), DOM::DOMString(pair.section(QLatin1Char('|'), 1, 1)), code);
        QCOMPARE(code, 0);
        update(page);
    }
    const QString edited = placedBoxes(blockById(page, QStringLiteral("p")));
    RenderPage fresh(withStyles(styles.last()), pageCss);
    layOut(fresh);
    QCOMPARE(edited, placedBoxes(blockById(fresh, QStringLiteral("p"))));
}

QTEST_MAIN(LineBuildingTest)
#include "tst_line_building.moc"
