// Block children: runs of inline children among blocks go into anonymous blocks, which merge back
// and give their content up when the blocks between them go; a block that split an inline joins
// the halves again on removal. First letters are split off the first text.

#include "line_fixture.h"

#include "core/character_data_impl.h"
#include "core/element_impl.h"
#include "rendering/render_inline.h"
#include "rendering/render_text.h"

#include <QtTest>

using orvel::RenderBlock;
using orvel::RenderObject;
using orvel::RenderText;
using orvel::RenderTextFragment;

namespace {

const QString pageCss = QStringLiteral("body { margin: 0; font-size: 10px } p { margin: 0 }");

// Not the plain opposite of isInlineLevel(): floats and positioned objects are neither kind here,
// so they never make a block count as mixed.
bool blockLevel(const RenderObject* o)
{
    return !o->isInlineLevel() && !o->isFloatOrOutOfFlow();
}

// Every block holds only inline or only block-level children (floats and positioned objects go
// with either) and says which; every continuation is a live object in the tree. Returns the first
// offence found, or an empty string.
QString invariantOffence(const RenderObject* object)
{
    // A null object has no offence, which also ends the check at once for a page without a canvas.
    if (!object)
        return QString();
    // Tables skip the test of child kinds, but their continuations and children are still checked
    // below.
    if (object->isBlockObject() && !object->isTableObject()) {
        bool inlines = false;
        bool blocks = false;
        for (const RenderObject* c = object->firstChildRenderer(); c; c = c->nextSibling()) {
            inlines = inlines || c->isInlineLevel();
            blocks = blocks || blockLevel(c);
        }
        if (inlines && blocks)
            return QStringLiteral("mixed children: ") + describeRenderTree(object);
        // A block with neither kind of child passes with the flag set either way, so blocks
        // emptied by a removal are accepted.
        if ((inlines && !object->holdsInlineChildren()) || (blocks && object->holdsInlineChildren()))
            return QStringLiteral("wrong inline-content flag: ") + describeRenderTree(object);
    }
    // Reading the parent touches each object of the chain, which lets the address sanitizer report
    // one that was freed while still linked.
    for (const RenderObject* part = object->nextContinuation(); part; part = part->nextContinuation()) {
        if (!part->parent())
            return QStringLiteral("continuation out of the tree");
    }
    // The parent link is compared before descending, and the first offence in depth-first order is
    // passed straight up.
    for (const RenderObject* c = object->firstChildRenderer(); c; c = c->nextSibling()) {
        if (c->parent() != object)
            return QStringLiteral("wrong parent link");
        const QString offence = invariantOffence(c);
        if (!offence.isEmpty())
            return offence;
    }
    return QString();
}

// The document's pending rendering changes are applied first, so that the layout works on the
// current tree.
void update(RenderPage& page)
{
    page.document->updateRendering();
    layOut(page);
}

// The checks return from this helper only: a missing id is recorded as a failure and never
// dereferenced, but the calling test goes on.
void removeById(RenderPage& page, const QString& id)
{
    int code = 0;
    DOM::ElementImpl* element = page.byId(id);
    QVERIFY2(element, qPrintable(id));
    element->parentNode()->removeChild(element, code);
    QCOMPARE(code, 0);
}

} // namespace

// Qt Test finds the tests through the private slots. A slot with a partner ending in _data runs
// once for each row the partner adds, and fetches the columns by name.
class AnonymousBlocksTest : public QObject {
    Q_OBJECT

private slots:
    void structure_data();
    void structure();
    void insertionAfterLoad();
    void removal_data();
    void removal();
    void removalLoops_data();
    void removalLoops();
    void styleReachesAnonymousChildren();
    void debugNames_data();
    void debugNames();
    void firstLetter_data();
    void firstLetter();
    void firstLetterOfLaterSibling();
};

void AnonymousBlocksTest::structure_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("tree"); // of the element with id t
    QTest::newRow("text then block") << "<div id=t>a<p>b</p></div>"
                                     << "RenderBlock(~RenderBlock(RenderText),RenderBlock(RenderText))";
    QTest::newRow("block then text") << "<div id=t><p>b</p>a</div>"
                                     << "RenderBlock(RenderBlock(RenderText),~RenderBlock(RenderText))";
    QTest::newRow("text and span after a block share one")
        << "<div id=t>a<p>b</p>c<span>d</span>e</div>"
        << "RenderBlock(~RenderBlock(RenderText),RenderBlock(RenderText),~RenderBlock(RenderText,RenderInline("
           "RenderText),RenderText))";
    // The float is a direct child of t and needs no anonymous block, as it may stand beside
    // block-level children.
    QTest::newRow("float between blocks stays unwrapped")
        << "<div id=t><p>a</p><span style='float: left'>f</span><p>b</p></div>"
        << "RenderBlock(RenderBlock(RenderText),RenderBlock (floating)(RenderText),RenderBlock(RenderText))";
    // In the expected tree the float is still a direct child of t; only the text "x" is wrapped.
    QTest::newRow("float before text goes with the text")
        << "<div id=t><p>a</p><span style='float: left'>f</span>x</div>"
        << "RenderBlock(RenderBlock(RenderText),RenderBlock (floating)(RenderText),~RenderBlock(RenderText))";
    QTest::newRow("only inline children") << "<div id=t>a<b>b</b>c</div>"
                                          << "RenderBlock(RenderText,RenderInline(RenderText),RenderText)";
    // The span gets two inline renderers, one for "a" and one for "c". Three anonymous blocks
    // result: first half, the block that split it, second half.
    QTest::newRow("block in an inline")
        << "<div id=t><span>a<p>b</p>c</span></div>"
        << "RenderBlock(~RenderBlock(RenderInline(RenderText)),~RenderBlock(RenderBlock(RenderText)),"
           "~RenderBlock(RenderInline(RenderText)))";
    // "x" shares the anonymous block of the first half and "y" that of the second, so the split
    // adds no further wrappers for them.
    QTest::newRow("text around the inline goes with its halves")
        << "<div id=t>x<span>a<p>b</p>c</span>y</div>"
        << "RenderBlock(~RenderBlock(RenderText,RenderInline(RenderText)),~RenderBlock(RenderBlock(RenderText)),"
           "~RenderBlock(RenderInline(RenderText),RenderText))";
    // Both b and i are split around the paragraph. "d" follows i inside b, so it appears only in
    // the second half of b, beside the second half of i.
    QTest::newRow("nested inlines split level by level")
        << "<div id=t><b><i>a<p>x</p>c</i>d</b></div>"
        << "RenderBlock(~RenderBlock(RenderInline(RenderInline(RenderText))),~RenderBlock(RenderBlock(RenderText)),"
           "~RenderBlock(RenderInline(RenderInline(RenderText),RenderText)))";
    // The first paragraph leaves the halves "a" and "b"; the second one splits the later half
    // again into "b" and "c". Inline and block wrappers then alternate, five in all.
    QTest::newRow("second block reuses the anonymous block as its first half")
        << "<div id=t><span>a<p>x</p>b<p>y</p>c</span></div>"
        << "RenderBlock(~RenderBlock(RenderInline(RenderText)),~RenderBlock(RenderBlock(RenderText)),"
           "~RenderBlock(RenderInline(RenderText)),~RenderBlock(RenderBlock(RenderText)),"
           "~RenderBlock(RenderInline(RenderText)))";
}

// The tree is compared before update() runs, so it must be right from building the page alone; the
// invariants must then hold after layout too.
void AnonymousBlocksTest::structure()
{
    QFETCH(QString, markup);
    QFETCH(QString, tree);
    RenderPage page(markup, pageCss);
    QCOMPARE(describeRenderTree(page.rendererById(QStringLiteral("t"))), tree);
    QCOMPARE(invariantOffence(page.root()), QString());
    update(page);
    QCOMPARE(invariantOffence(page.root()), QString());
}

void AnonymousBlocksTest::insertionAfterLoad()
{
    RenderPage page(QStringLiteral("<div id=t>a</div>"), pageCss);
    update(page);
    DOM::ElementImpl* div = page.byId(QStringLiteral("t"));
    int code = 0;
    DOM::ElementImpl* p = page.document->createElement(DOM::DOMString(QStringLiteral("p")));
    // The reference held here keeps the element alive across appendChild(); after that its parent
    // keeps it.
    p->ref();
    div->appendChild(p, code);
    p->deref();
    update(page);
    QCOMPARE(describeRenderTree(div->renderer()), QStringLiteral("RenderBlock(~RenderBlock(RenderText),RenderBlock)"));
    // The tree is compared without an update() in between: appending text to an attached element
    // has to create and wrap its renderer at once.
    div->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(QStringLiteral("b"))), code);
    QCOMPARE(describeRenderTree(div->renderer()),
        QStringLiteral("RenderBlock(~RenderBlock(RenderText),RenderBlock,~RenderBlock(RenderText))"));
    // The second text must join the anonymous block already at the end instead of starting another
    // one.
    div->appendChild(new DOM::TextImpl(page.document, DOM::DOMString(QStringLiteral("c"))), code);
    update(page);
    QCOMPARE(describeRenderTree(div->renderer()),
        QStringLiteral("RenderBlock(~RenderBlock(RenderText),RenderBlock,~RenderBlock(RenderText,RenderText))"));
    // The text after the block is laid out below it.
    const RenderObject* last = div->renderer()->lastChildRenderer();
    // The first anonymous block is one line of 10 px and the empty paragraph adds no height, hence
    // 10.
    QCOMPARE(last->yPosition(), 10);
    QCOMPARE(linesText(static_cast<const RenderBlock*>(last)), QStringLiteral("bc"));
}

void AnonymousBlocksTest::removal_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("remove"); // id
    QTest::addColumn<QString>("tree"); // of t afterwards
    QTest::addColumn<bool>("inlineContent"); // of t afterwards
    // Removing the paragraph leaves two anonymous blocks side by side. They become one, and with
    // no block-level sibling left its texts move up into t, which turns to inline content.
    QTest::newRow("block between texts: merged, then moved up") << "<div id=t>a<p id=r>b</p>c</div>"
                                                                << "r"
                                                                << "RenderBlock(RenderText,RenderText)" << true;
    QTest::newRow("block between blocks") << "<div id=t><p>a</p><p id=r>b</p><p>c</p></div>"
                                          << "r"
                                          << "RenderBlock(RenderBlock(RenderText),RenderBlock(RenderText))" << false;
    // With text on one side only there is nothing to merge, and the anonymous block stays. t
    // therefore still has block-level content, unlike in the first row.
    QTest::newRow("block after text keeps its anonymous block") << "<div id=t>a<p id=r>b</p></div>"
                                                                << "r"
                                                                << "RenderBlock(~RenderBlock(RenderText))" << false;
    // "a" and "c" end up in one inline renderer again, but the anonymous block around it stays, so
    // t does not go back to inline content.
    QTest::newRow("block that split an inline: the halves join")
        << "<div id=t><span id=s>a<p id=r>b</p>c</span></div>"
        << "r"
        << "RenderBlock(~RenderBlock(RenderInline(RenderText,RenderText)))" << false;
    QTest::newRow("block that split nested inlines")
        << "<div id=t><b><i>a<p id=r>x</p>c</i>d</b></div>"
        << "r"
        << "RenderBlock(~RenderBlock(RenderInline(RenderInline(RenderText,RenderText),RenderText)))" << false;
    // Removing the element must take both of its halves and the paragraph between them. Only "x"
    // and "y" remain, and they move up into t as in the first row.
    QTest::newRow("the split inline itself") << "<div id=t>x<span id=r>a<p>b</p>c</span>y</div>"
                                             << "r"
                                             << "RenderBlock(RenderText,RenderText)" << true;
    // Only the later split is undone: "b" and "c" share an inline again, while the paragraph "x"
    // still separates them from "a".
    QTest::newRow("second of two splitting blocks")
        << "<div id=t><span>a<p>x</p>b<p id=r>y</p>c</span></div>"
        << "r"
        << "RenderBlock(~RenderBlock(RenderInline(RenderText)),~RenderBlock(RenderBlock(RenderText)),"
           "~RenderBlock(RenderInline(RenderText,RenderText)))"
        << false;
}

// The page is laid out before the removal, and the result is compared before the next update(), so
// the merging has to happen during the removal itself.
void AnonymousBlocksTest::removal()
{
    QFETCH(QString, markup);
    QFETCH(QString, remove);
    QFETCH(QString, tree);
    QFETCH(bool, inlineContent);
    RenderPage page(markup, pageCss);
    update(page);
    removeById(page, remove);
    RenderObject* t = page.rendererById(QStringLiteral("t"));
    QCOMPARE(describeRenderTree(t), tree);
    QCOMPARE(t->holdsInlineChildren(), inlineContent);
    QCOMPARE(invariantOffence(page.root()), QString());
    update(page);
    QCOMPARE(invariantOffence(page.root()), QString());
}

void AnonymousBlocksTest::removalLoops_data()
{
    QTest::addColumn<QString>("order"); // ids removed one after the other; "front"/"back" empty t
    QTest::newRow("front") << "front";
    QTest::newRow("back") << "back";
    // Here each paragraph goes while the inlines it split are still present, so the halves have to
    // be joined before e and s are removed.
    QTest::newRow("inner blocks first") << "p2 p1 p3 e s";
    // Removing e takes p2 with it, and removing s takes p1. Those ids are left out because
    // removeById() fails on an element that is no longer found.
    QTest::newRow("inlines first") << "e s p3";
    QTest::newRow("outer inline first") << "s p3";
    // p3 is never removed, so the page is torn down with a block still standing between texts.
    QTest::newRow("inner inline first") << "e p1 s";
}

// Under the address sanitizer: removal in every order leaves no freed object in the tree or a
// continuation chain, and the page tears down cleanly afterwards.
void AnonymousBlocksTest::removalLoops()
{
    QFETCH(QString, order);
    RenderPage page(QStringLiteral("<div id=t>a<span id=s>b<p id=p1>c</p>d<em id=e>e<p id=p2>f</p>g</em>h</span>"
                                   "i<p id=p3>j</p>k</div>"),
        pageCss);
    update(page);
    DOM::ElementImpl* t = page.byId(QStringLiteral("t"));
    int code = 0;
    if (order == QLatin1String("front") || order == QLatin1String("back")) {
        // The child is fetched anew in each pass, since the previous one has gone; the loop ends
        // when t has no DOM children left.
        while (DOM::NodeImpl* child = order == QLatin1String("front") ? t->firstChild() : t->lastChild()) {
            t->removeChild(child, code);
            QCOMPARE(invariantOffence(page.root()), QString());
            update(page);
        }
        // Anonymous blocks emptied by the removals may stay; nothing else does.
        for (RenderObject* child = t->renderer()->firstChildRenderer(); child; child = child->nextSibling())
            QCOMPARE(describeRenderTree(child), QStringLiteral("~RenderBlock"));
        return;
    }
    for (const QString& id : order.split(QLatin1Char(' '))) {
        removeById(page, id);
        // Checked on both sides of update(), so that an offence left by the removal is told apart
        // from one made by the update or layout.
        QCOMPARE(invariantOffence(page.root()), QString());
        update(page);
        QCOMPARE(invariantOffence(page.root()), QString());
    }
}

// An anonymous block has no element to carry a style, so the new colour must reach it from t. Its
// display must still be block after the restyle.
void AnonymousBlocksTest::styleReachesAnonymousChildren()
{
    RenderPage page(QStringLiteral("<div id=t style='color: red'>a<p>b</p></div>"), pageCss);
    update(page);
    int code = 0;
    page.byId(QStringLiteral("t"))
        ->setAttribute(DOM::DOMString(QStringLiteral("style")), DOM::DOMString(QStringLiteral("color: lime")), code);
    page.document->updateRendering();
    RenderObject* anonymous = page.rendererById(QStringLiteral("t"))->firstChildRenderer();
    QVERIFY(anonymous->isAnonymous());
    // CSS lime and Qt::green are the same colour, 0, 255, 0; CSS green is a darker one.
    QCOMPARE(anonymous->style()->color(), QColor(Qt::green));
    QCOMPARE(anonymous->style()->display(), int(orvel::RenderStyle::Block));
}

// describeRenderTree() keeps these suffixes, so the float rows of structure_data() depend on the
// same wording.
void AnonymousBlocksTest::debugNames_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("name"); // of t's renderer
    QTest::newRow("plain") << "<div id=t></div>"
                           << "RenderBlock";
    QTest::newRow("floating") << "<div id=t style='float: right'></div>"
                              << "RenderBlock (floating)";
    QTest::newRow("positioned") << "<div id=t style='position: absolute'></div>"
                                << "RenderBlock (positioned)";
    QTest::newRow("relative") << "<div id=t style='position: relative'></div>"
                              << "RenderBlock (relative positioned)";
}

void AnonymousBlocksTest::debugNames()
{
    QFETCH(QString, markup);
    QFETCH(QString, name);
    RenderPage page(markup, pageCss);
    QCOMPARE(QString::fromLatin1(page.rendererById(QStringLiteral("t"))->debugClassName()), name);
}

void AnonymousBlocksTest::firstLetter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("letter");
    QTest::addColumn<QString>("rest");
    QTest::newRow("plain") << "Hello"
                           << "H"
                           << "ello";
    // The two leading spaces belong to neither part. The quote is taken together with the "H",
    // which leaves "ello".
    QTest::newRow("after two spaces and an opening quote")
        << QStringLiteral("  \u201CHello") << QStringLiteral("\u201CH") << "ello";
    QTest::newRow("closing punctuation goes with the letter") << "A.b"
                                                              << "A."
                                                              << "b";
    // The dash counts as the first letter itself, so "x" stays in the remainder.
    QTest::newRow("a dash is not skipped") << "-x"
                                           << "-"
                                           << "x";
    // The remainder is empty but its fragment must exist all the same: firstLetter() expects the
    // same tree for every row.
    QTest::newRow("one character") << "x"
                                   << "x"
                                   << "";
}

void AnonymousBlocksTest::firstLetter()
{
    QFETCH(QString, text);
    QFETCH(QString, letter);
    QFETCH(QString, rest);
    RenderPage page(QStringLiteral("<div id=t>%1</div>").arg(text),
        pageCss + QStringLiteral("#t::first-letter { font-size: 20px }"));
    RenderBlock* block = page.blockById(QStringLiteral("t"));
    // Marking the width bounds stale is what brings the split about here; the tree is read
    // directly afterwards, without a layout.
    block->markWidthBoundsStale();
    QCOMPARE(
        describeRenderTree(block), QStringLiteral("RenderBlock(~RenderInline(RenderTextFragment),RenderTextFragment)"));
    RenderObject* letterObject = block->firstChildRenderer();
    QVERIFY(letterObject->isInlineFlowObject());
    QVERIFY(letterObject->isAnonymous());
    QCOMPARE(letterObject->style()->pseudoKind(), int(orvel::FirstLetter));
    auto* letterText = static_cast<RenderText*>(letterObject->firstChildRenderer());
    QCOMPARE(letterText->text().string(), letter);
    // 20 px comes from the first-letter rule; the rest of the page uses 10 px.
    QCOMPARE(letterText->style()->fontData().pixelSize, 20);
    auto* remainder = static_cast<RenderTextFragment*>(letterObject->nextSibling());
    QVERIFY(remainder->isTextFragment());
    QCOMPARE(remainder->text().string(), rest);
    QCOMPARE(remainder->firstLetterObject(), static_cast<RenderObject*>(letterText));
    // The DOM text node has the remainder as its renderer. The letter is reached from there
    // through firstLetterObject(), so both links have to be kept in step.
    QCOMPARE(page.byId(QStringLiteral("t"))->firstChild()->renderer(), static_cast<RenderObject*>(remainder));

    // A second refresh restyles the letter in place.
    block->markWidthBoundsStale();
    // Comparing pointers shows that nothing was rebuilt or split again; a second split of "Hello"
    // would take "e" off the remainder.
    QCOMPARE(block->firstChildRenderer(), letterObject);
    QCOMPARE(letterObject->nextSibling(), static_cast<RenderObject*>(remainder));
    update(page);
    // The letter and the remainder share one line, and leading spaces in the markup do not show up
    // in it.
    QCOMPARE(linesText(block), letter + rest);
}

void AnonymousBlocksTest::firstLetterOfLaterSibling()
{
    // The parent's first letter belongs to its first child only.
    RenderPage page(QStringLiteral("<div id=o><p id=a>aa</p><p id=b>bb</p></div>"),
        pageCss + QStringLiteral("#o::first-letter { font-size: 20px }"));
    RenderBlock* first = page.blockById(QStringLiteral("a"));
    RenderBlock* second = page.blockById(QStringLiteral("b"));
    // The rule is on o, not on either paragraph. Refreshing a finds it through the parent and
    // splits "aa" into "a" and "a"; refreshing b must leave its text whole.
    first->markWidthBoundsStale();
    second->markWidthBoundsStale();
    QCOMPARE(
        describeRenderTree(first), QStringLiteral("RenderBlock(~RenderInline(RenderTextFragment),RenderTextFragment)"));
    QCOMPARE(describeRenderTree(second), QStringLiteral("RenderBlock(RenderText)"));
}

// QTEST_MAIN creates the application object before the tests run, which Qt's font and painting
// classes need. The moc file is included because the Q_OBJECT class is declared in a source file.
QTEST_MAIN(AnonymousBlocksTest)
#include "tst_anonymous_blocks.moc"
