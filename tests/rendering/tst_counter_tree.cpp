/*
 * Checks the numbers that renderers get for list items, style counters and quote marks, and the
 * tree of counter nodes behind them. Table-driven cases build a page from markup, ask for nodes by
 * element id in document order or from the end, and then read the counts back without creating
 * anything. Asking has to come first, because the comparison fails on an element that has no node
 * yet. The remaining tests look at scope links, implicit ancestor nodes and what a removal or
 * insertion recounts and marks stale. They call the fixture's settle() before the change, so a
 * cleared flag afterwards can be put down to that change.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "rendering/counter_node.h"
#include "rendering/render_arena.h"
#include "rendering/render_counter.h"
#include "rendering/render_quote.h"

#include <QtTest>

using orvel::CounterNode;
using orvel::RenderObject;

namespace {

// Names of the two built-in counters used here: list markup counts on the first without any
// counter style, and open and close quote renderers on the second.
const DOM::DOMString listItem("list-item");
const DOM::DOMString quotes("-orvel-quotes");

// The value an owner shows: a reset shows the value it starts its scope with.
int shownValue(const CounterNode* node)
{
    // For a node that opens a scope, currentCount() is its number in the enclosing scope, not what
    // it shows. An inner list standing after item 3 has a current count of 3, while a reset to 5
    // shows 5.
    return node->opensScope() ? node->ownValue() : node->currentCount();
}

// Looks the renderer up by element id and makes the counter node if there is none yet, so the
// order of calls decides the order in which the tree is built. An id without a renderer gives
// null, which callers check. The true passed here is the argument that quoteDepths() calls shows.
CounterNode* ask(const RenderPage& page, const QString& id, const DOM::DOMString& name)
{
    RenderObject* object = page.rendererById(id);
    return object ? RenderObject::findOrCreateCounter(object, name, true) : nullptr;
}

// Generated objects go into the tree the way the content builder puts them: anonymous, with their
// parent's style.
template <typename Object> Object* addGenerated(RenderObject* parent, Object* object, RenderObject* before = nullptr)
{
    // Flag and style are in place before addChild(), so the object enters the tree already set up.
    // With no before object it goes to the end of the parent, which quoteDepths() relies on for
    // its order of marks.
    object->setFlag(RenderObject::IsAnonymousObject, true);
    object->setStyle(parent->style());
    parent->addChild(object, before);
    return object;
}

// "id=count" pairs, in document order.
using Expected = QList<QPair<QString, int>>;

// With three entries and reverse set, the indexes run 2, 1, 0. A failing QVERIFY2 returns only
// from this helper: the test is marked failed, but the caller carries on to its comparison.
void askAll(const RenderPage& page, const DOM::DOMString& name, const Expected& expected, bool reverse)
{
    for (int i = 0; i < expected.size(); ++i) {
        const QString id = expected.at(reverse ? expected.size() - 1 - i : i).first;
        QVERIFY2(ask(page, id, name), qPrintable(id));
    }
}

// Looks up nodes that exist and creates none, so comparing cannot repair a count or add a missing
// node. After a removal this shows that the recount happened by itself. A mismatch names the
// element, as in "b: 3, expected 2".
void compareAll(const RenderPage& page, const DOM::DOMString& name, const Expected& expected)
{
    for (const auto& entry : expected) {
        const CounterNode* node = RenderObject::existingCounter(page.rendererById(entry.first), name);
        QVERIFY2(node, qPrintable(entry.first));
        QVERIFY2(shownValue(node) == entry.second,
            qPrintable(QStringLiteral("%1: %2, expected %3").arg(entry.first).arg(shownValue(node)).arg(entry.second)));
    }
}

} // namespace

// Makes the list type known to Qt's meta-type system, which test columns and QFETCH go through.
// The macro specialises a global Qt template, so it has to stand outside the unnamed namespace;
// that is why the namespace is closed above and opened again below.
Q_DECLARE_METATYPE(Expected)

namespace {

// A case's name, its markup and the counts it expects.
using Case = QPair<const char*, QPair<const char*, Expected>>;

// Each case once asked in document order and once from the end.
void addInBothOrders(const QList<Case>& cases)
{
    // Column names must match the variable names that the tests pass to QFETCH, and each row must
    // stream its values in this same order.
    QTest::addColumn<QString>("markup");
    QTest::addColumn<Expected>("expected");
    QTest::addColumn<bool>("reverse");
    for (const Case& c : cases) {
        // The name becomes part of the row's tag, for example "nested list, in order", so a
        // failure tells both the case and the direction of asking.
        QTest::addRow("%s, in order", c.first) << QString::fromLatin1(c.second.first) << c.second.second << false;
        QTest::addRow("%s, from the end", c.first) << QString::fromLatin1(c.second.first) << c.second.second << true;
    }
}

} // namespace

// Qt Test runs the private slots one by one and calls a slot ending in _data first, to fill the
// table for the slot of the same name. The tests share no members: each builds its own page, so
// they can be run singly or reordered.
class CounterTreeTest : public QObject {
    Q_OBJECT
private slots:
    void listNumbers_data();
    void listNumbers();
    void styleCounters_data();
    void styleCounters();
    void listInsideItemIsMemberOfOuterScope();
    void implicitNodesUpToTheRoot();
    void nodesOnlyForStyledNonTextObjects();
    void removalMovesMembersToEnclosingScope();
    void removalRecountsAndMarksFollowingItems();
    void outerChangeReachesCountersText();
    void quoteDepths_data();
    void quoteDepths();
    void longSiblingRunAskedFromTheEnd();
};

// Markers ask for their items' nodes in document order; a later item may also ask first (an item
// inserted or restyled later). Both give the same numbers.
void CounterTreeTest::listNumbers_data()
{
    // A missing, empty or non-numeric start counts from 1, while 0 and negative starts are taken
    // as given. A valid value replaces the item's number and later items go on from it: value=10
    // on the second item gives 1, 10, 11, 12. A value that is not a number is ignored. Counting
    // stops at the largest int instead of wrapping, so a list starting at 2147483647 shows that
    // number twice.
    const QList<Case> cases = {
        {"ol start 5", {"<ol start=5><li id=a><li id=b><li id=c></ol>", {{"a", 5}, {"b", 6}, {"c", 7}}}},
        {"value 10 restarts",
            {"<ol><li id=a><li id=b value=10><li id=c><li id=d></ol>", {{"a", 1}, {"b", 10}, {"c", 11}, {"d", 12}}}},
        {"no start", {"<ol><li id=a><li id=b></ol>", {{"a", 1}, {"b", 2}}}},
        {"empty start", {"<ol start=''><li id=a><li id=b></ol>", {{"a", 1}, {"b", 2}}}},
        {"start not a number", {"<ol start=x><li id=a></ol>", {{"a", 1}}}},
        {"start 0", {"<ol start=0><li id=a><li id=b></ol>", {{"a", 0}, {"b", 1}}}},
        {"negative start", {"<ol start=-2><li id=a><li id=b></ol>", {{"a", -2}, {"b", -1}}}},
        {"value -1 is a value", {"<ol><li id=a value=-1><li id=b></ol>", {{"a", -1}, {"b", 0}}}},
        {"value not a number", {"<ol><li id=a><li id=b value=x></ol>", {{"a", 1}, {"b", 2}}}},
        {"past 32767",
            {"<ol start=32766><li id=a><li id=b><li id=c></ol>", {{"a", 32766}, {"b", 32767}, {"c", 32768}}}},
        {"large value", {"<ol><li id=a value=100000><li id=b></ol>", {{"a", 100000}, {"b", 100001}}}},
        {"largest start holds",
            {"<ol start=2147483647><li id=a><li id=b></ol>", {{"a", 2147483647}, {"b", 2147483647}}}},
        {"each list resets",
            {"<ol><li id=a><li id=b></ol><ul><li id=c></ul><menu><li id=d></menu><dir><li id=e></dir>",
                {{"a", 1}, {"b", 2}, {"c", 1}, {"d", 1}, {"e", 1}}}},
        {"nested list",
            {"<ol><li id=a><ol><li id=x><li id=y></ol><li id=b></ol>", {{"a", 1}, {"x", 1}, {"y", 2}, {"b", 2}}}},
        {"list items outside lists", {"<div><li id=a></li><li id=b></li></div>", {{"a", 1}, {"b", 2}}}},
        {"list-item display", {"<ol><div id=a style='display: list-item'></div><li id=b></ol>", {{"a", 1}, {"b", 2}}}},
        {"items in a wrapper", {"<ol><li id=a><div><li id=b></div><li id=c></ol>", {{"a", 1}, {"b", 2}, {"c", 3}}}},
        // Blocks that take no part stand between the items; one holds a list of its own, whose
        // node gives the block an implicit node of the outer list when it is asked first.
        {"items between other blocks",
            {"<ol><li id=a></li><p></p><div><ol><li id=x><li id=y></ol></div><p></p><li id=b></li><p></p><li "
             "id=c></ol>",
                {{"a", 1}, {"x", 1}, {"y", 2}, {"b", 2}, {"c", 3}}}},
    };
    addInBothOrders(cases);
}

// All ids are asked before the first comparison, since a node made later can take a place in front
// of one that already has a count. The counts are only final once the last node is in.
void CounterTreeTest::listNumbers()
{
    QFETCH(QString, markup);
    QFETCH(Expected, expected);
    QFETCH(bool, reverse);
    RenderPage page(markup);
    askAll(page, listItem, expected, reverse);
    compareAll(page, listItem, expected);
}

void CounterTreeTest::styleCounters_data()
{
    // Repeated resets of one counter replace each other (2 then 5 gives 5), repeated increments
    // add up (1 + 2 = 3), and a reset applies before an increment on the same element (4 + 2 = 6).
    // A reset also covers the siblings after its element, so 10 is followed by 11, but one inside
    // a sibling does not leak out: o is 1 there, not 8. In the nested case i and o both count in
    // the inner div's scope, 0, 1, 2.
    const QList<Case> cases = {
        {"last reset wins",
            {"<div id=d style='counter-reset: x 2 x 5'><p id=p style='counter-increment: x'></div>",
                {{"d", 5}, {"p", 6}}}},
        {"increments add",
            {"<div style='counter-reset: x'><p id=p style='counter-increment: x 1 x 2'></div>", {{"p", 3}}}},
        {"reset and increment together", {"<p id=p style='counter-reset: x 4; counter-increment: x 2'>", {{"p", 6}}}},
        {"without any reset", {"<div><p><span id=s style='counter-increment: x'></span></p></div>", {{"s", 1}}}},
        {"siblings count on",
            {"<p id=a style='counter-increment: x'><p id=b style='counter-increment: x'><p id=c "
             "style='counter-increment: x 5'>",
                {{"a", 1}, {"b", 2}, {"c", 7}}}},
        {"negative increment",
            {"<p id=a style='counter-increment: x -3'><p id=b style='counter-increment: x'>", {{"a", -3}, {"b", -2}}}},
        {"a reset covers its following siblings",
            {"<p style='counter-reset: x 10'></p><p id=a style='counter-increment: x'>", {{"a", 11}}}},
        {"a nested reset covers the rest of its parent",
            {"<div style='counter-reset: x'><p id=a style='counter-increment: x'></p>"
             "<div style='counter-reset: x'><p id=i style='counter-increment: x'></p></div>"
             "<p id=o style='counter-increment: x'></p></div>",
                {{"a", 1}, {"i", 1}, {"o", 2}}}},
        {"a reset inside a sibling stays inside",
            {"<div style='counter-reset: x'><div><p style='counter-reset: x 7'></p></div>"
             "<p id=o style='counter-increment: x'></p></div>",
                {{"o", 1}}}},
        {"counts in subtrees of earlier siblings",
            {"<div style='counter-reset: x'><div><p id=a style='counter-increment: x'></p>"
             "<p id=b style='counter-increment: x'></p></div><p id=c style='counter-increment: x'></p></div>",
                {{"a", 1}, {"b", 2}, {"c", 3}}}},
        {"past 32767",
            {"<p style='counter-reset: x 32767'></p><p id=a style='counter-increment: x'>"
             "<p id=b style='counter-increment: x 30000'>",
                {{"a", 32768}, {"b", 62768}}}},
    };
    addInBothOrders(cases);
}

void CounterTreeTest::styleCounters()
{
    QFETCH(QString, markup);
    QFETCH(Expected, expected);
    QFETCH(bool, reverse);
    RenderPage page(markup);
    // The rows above all count on this one name, so it is fixed here and not a column.
    const DOM::DOMString x("x");
    askAll(page, x, expected, reverse);
    compareAll(page, x, expected);
}

// The inner list's reset sits in the outer list's scope right after the item holding it, and carries
// that item's number, which is what counters() prints for the outer level.
void CounterTreeTest::listInsideItemIsMemberOfOuterScope()
{
    RenderPage page(QStringLiteral("<ol id=outer start=3><li id=a><ul id=inner><li id=x></ul><li id=b></ol>"));
    CounterNode* a = ask(page, QStringLiteral("a"), listItem);
    // Asking for x also makes the node of the inner list, which x needs as its scope. Neither list
    // is asked for by id; both are only looked up below.
    CounterNode* x = ask(page, QStringLiteral("x"), listItem);
    CounterNode* b = ask(page, QStringLiteral("b"), listItem);
    CounterNode* inner = RenderObject::existingCounter(page.rendererById(QStringLiteral("inner")), listItem);
    CounterNode* outer = RenderObject::existingCounter(page.rendererById(QStringLiteral("outer")), listItem);
    QVERIFY(a && x && b && inner && outer);
    QVERIFY(inner->opensScope());
    // scope() returns the derived reset type, and QCOMPARE wants both sides to have the same type,
    // hence the casts to the base class here and further down.
    QCOMPARE(static_cast<CounterNode*>(inner->scope()), outer);
    QCOMPARE(inner->priorNode(), a);
    QCOMPARE(inner->followingNode(), b);
    // The list starts at 3, so a is 3. The inner list's reset adds nothing to the outer scope and
    // keeps 3, and b then gets 4, which is also the highest count the outer scope reaches.
    QCOMPARE(inner->currentCount(), 3);
    QCOMPARE(static_cast<CounterNode*>(x->scope()), inner);
    QCOMPARE(x->currentCount(), 1);
    QCOMPARE(b->currentCount(), 4);
    QCOMPARE(static_cast<orvel::CounterReset*>(outer)->highestCount(), 4);
}

// Ancestors that never mention the counter get plain nodes of value 0, up to the root's reset.
void CounterTreeTest::implicitNodesUpToTheRoot()
{
    RenderPage page(QStringLiteral("<div id=d><p id=p><span id=s style='counter-increment: x'></span></p></div>"));
    const DOM::DOMString x("x");
    // Only the span is asked. The nodes on p, d and the html element checked below come about
    // because s needs a chain up to a scope.
    CounterNode* s = ask(page, QStringLiteral("s"), x);
    QVERIFY(s);
    QCOMPARE(s->currentCount(), 1);
    for (const char* id : {"p", "d"}) {
        CounterNode* node = RenderObject::existingCounter(page.rendererById(QString::fromLatin1(id)), x);
        QVERIFY2(node, id);
        QVERIFY(!node->opensScope());
        QCOMPARE(node->ownValue(), 0);
    }
    // The html element's renderer holds the topmost reset: it has no scope above it, and
    // page.root(), a different object, gets no node. The implicit nodes on p and d open no scopes,
    // so s belongs directly to this reset.
    RenderObject* html = page.document->documentElement()->renderer();
    CounterNode* root = RenderObject::existingCounter(html, x);
    QVERIFY(root && root->opensScope());
    QCOMPARE(root->ownValue(), 0);
    QVERIFY(!root->scope());
    QCOMPARE(static_cast<CounterNode*>(s->scope()), root);
    QVERIFY(!RenderObject::existingCounter(page.root(), x));
}

// Plain text never takes part; counter renderers do, and the quote counter counts only quotes.
void CounterTreeTest::nodesOnlyForStyledNonTextObjects()
{
    RenderPage page(QStringLiteral("<p id=p>text</p>"));
    RenderObject* p = page.rendererById(QStringLiteral("p"));
    RenderObject* text = p->firstChildRenderer();
    QVERIFY(text && text->isTextObject());
    QVERIFY(!RenderObject::findOrCreateCounter(text, listItem));
    QVERIFY(!RenderObject::takesPartInCounter(text, listItem));
    // This has to be checked before the counter renderer below is added, because that renderer's
    // node changes the answer for p.
    QVERIFY(!RenderObject::takesPartInCounter(p, listItem));

    orvel::RenderArena* arena = page.document->renderArena();
    // Render objects are allocated from the document's arena with placement new and handed to the
    // tree; the test does not delete them.
    auto* counter = addGenerated(p, new (arena) orvel::RenderCounter(page.document, nullptr));
    QVERIFY(RenderObject::findOrCreateCounter(counter, listItem));
    auto* other = addGenerated(p, new (arena) orvel::RenderQuote(page.document, orvel::RenderQuote::OtherQuote));
    QVERIFY(!RenderObject::takesPartInCounter(other, quotes));
    auto* open = addGenerated(p, new (arena) orvel::RenderQuote(page.document, orvel::RenderQuote::OpenQuote));
    QVERIFY(RenderObject::takesPartInCounter(open, quotes));
    // The open quote was only asked whether it takes part and was given no node, so nothing has
    // reached its parent on the quote counter. On the list counter a node was made, which is why p
    // takes part there.
    QVERIFY(!RenderObject::takesPartInCounter(p, quotes));
    // The counter renderer's node gave its parent one: from now on the parent takes part.
    QVERIFY(RenderObject::takesPartInCounter(p, listItem));
}

// Removing an element whose reset has members hands them to the enclosing scope, recounted, and
// their owners are marked to make their text again.
void CounterTreeTest::removalMovesMembersToEnclosingScope()
{
    // While inner is present, b and c count in its scope: 10, then 11 and 12. Once it is gone they
    // follow a in the outer scope and become 2 and 3.
    RenderPage page(QStringLiteral("<div id=outer style='counter-reset: x'><p id=a style='counter-increment: x'></p>"
                                   "<div id=inner style='counter-reset: x 10'></div>"
                                   "<p id=b style='counter-increment: x'></p><p id=c style='counter-increment: x'></p>"
                                   "</div>"));
    const DOM::DOMString x("x");
    const Expected before = {{"a", 1}, {"inner", 10}, {"b", 11}, {"c", 12}};
    askAll(page, x, before, false);
    compareAll(page, x, before);
    // Bound by reference, so the check after the removal sees the table as it is then, not a copy
    // taken here.
    const auto& table = page.document->renderCounterTable();
    // Kept as a key for the table. After removeChild() the pointer is only compared and must not
    // be dereferenced.
    RenderObject* innerObject = page.rendererById(QStringLiteral("inner"));
    QVERIFY(table.contains(innerObject));
    // Gives the renderers valid width bounds first. Without this the flags tested after the
    // removal could have been unset all along and would prove nothing.
    page.settle();

    DOM::ElementImpl* inner = page.byId(QStringLiteral("inner"));
    int code = 0;
    inner->parentNode()->removeChild(inner, code);
    QCOMPARE(code, 0);
    // The removed renderer's entry must leave the table together with it, or the table would keep
    // a key to an object that is no longer in the tree.
    QVERIFY(!table.contains(innerObject));
    compareAll(page, x, {{"a", 1}, {"b", 2}, {"c", 3}});
    CounterNode* outer = RenderObject::existingCounter(page.rendererById(QStringLiteral("outer")), x);
    QCOMPARE(
        static_cast<CounterNode*>(RenderObject::existingCounter(page.rendererById(QStringLiteral("b")), x)->scope()),
        outer);
    // A new number can have another width, so both moved owners must lose their width bounds and
    // ask for layout. The first paragraph, which stands before the removed element, keeps its
    // bounds.
    for (const char* id : {"b", "c"}) {
        RenderObject* object = page.rendererById(QString::fromLatin1(id));
        QVERIFY2(!object->flag(RenderObject::WidthBoundsValid), id);
        QVERIFY2(object->needsLayout(), id);
    }
    QVERIFY(page.rendererById(QStringLiteral("a"))->flag(RenderObject::WidthBoundsValid));
}

// Only the items after the removed one change; the ones before keep their text.
void CounterTreeTest::removalRecountsAndMarksFollowingItems()
{
    // Removing b turns 1, 2, 3, 4 into 1, 2, 3: c drops from 3 to 2 and d from 4 to 3, while a
    // stays 1.
    RenderPage page(QStringLiteral("<ol><li id=a><li id=b><li id=c><li id=d></ol>"));
    askAll(page, listItem, {{"a", 1}, {"b", 2}, {"c", 3}, {"d", 4}}, false);
    page.settle();
    DOM::ElementImpl* b = page.byId(QStringLiteral("b"));
    int code = 0;
    b->parentNode()->removeChild(b, code);
    compareAll(page, listItem, {{"a", 1}, {"c", 2}, {"d", 3}});
    QVERIFY(page.rendererById(QStringLiteral("a"))->flag(RenderObject::WidthBoundsValid));
    QVERIFY(!page.rendererById(QStringLiteral("c"))->flag(RenderObject::WidthBoundsValid));
    QVERIFY(!page.rendererById(QStringLiteral("d"))->flag(RenderObject::WidthBoundsValid));
    // The mark also goes up: the list itself records that something below it has stale bounds, so
    // work starting from an ancestor can find the item.
    QVERIFY(page.rendererById(QStringLiteral("d"))->parent()->flag(RenderObject::DescendantWidthBoundsStale));
}

// A counters() text prints the enclosing counts: a new item in the outer list changes it although
// the inner counts stay the same.
void CounterTreeTest::outerChangeReachesCountersText()
{
    RenderPage page(QStringLiteral("<ol id=outer><li id=a><ol id=inner><li id=x1><li id=x2></ol></ol>"));
    askAll(page, listItem, {{"a", 1}, {"x1", 1}, {"x2", 2}}, false);
    RenderObject* x2 = page.rendererById(QStringLiteral("x2"));
    auto* counters = addGenerated(x2, new (page.document->renderArena()) orvel::RenderCounter(page.document, nullptr));
    // The fourth argument asks for the enclosing counts as well. Its effect shows below, where
    // both the inner and the outer scope report that they want them.
    CounterNode* node = RenderObject::findOrCreateCounter(counters, listItem, true, true);
    QVERIFY(node);
    // What counters(list-item, ".") prints: 1.2.
    QCOMPARE(node->currentCount(), 2);
    // The inner list's own number in the outer scope, taken over from item a, is the first part of
    // the printed text.
    QCOMPARE(node->scope()->currentCount(), 1);
    QCOMPARE(node->scope()->scope(),
        static_cast<orvel::CounterReset*>(
            RenderObject::existingCounter(page.rendererById(QStringLiteral("outer")), listItem)));
    QVERIFY(node->scope()->wantsEnclosingCounts());
    QVERIFY(node->scope()->scope()->wantsEnclosingCounts());
    page.settle();

    int code = 0;
    DOM::ElementImpl* item = page.document->createElement(DOM::DOMString("li"));
    // The new item goes in front of a, so it takes number 1 and a becomes 2. The inner list
    // follows a and moves from 1 to 2 with it.
    page.byId(QStringLiteral("outer"))->insertBefore(item, page.byId(QStringLiteral("a")), code);
    QCOMPARE(code, 0);
    // The new element has no renderer until rendering is updated, and its counter node is made
    // only when asked for two lines on. That request sets off the recount checked below.
    page.document->updateRendering();
    QVERIFY(item->renderer());
    QVERIFY(RenderObject::findOrCreateCounter(item->renderer(), listItem, true));
    // Now 2.2.
    QCOMPARE(node->currentCount(), 2);
    // The node pointer was fetched before the insertion and is read again here, so a recount has
    // to update existing nodes in place and not replace them.
    QCOMPARE(node->scope()->currentCount(), 2);
    QVERIFY(!counters->flag(RenderObject::WidthBoundsValid));
    QVERIFY(counters->needsLayout());
    // counter() shows only the innermost count, which did not change.
    QVERIFY(page.rendererById(QStringLiteral("x1"))->flag(RenderObject::WidthBoundsValid));
}

// Open quotes count +1 and close quotes -1 on "-orvel-quotes"; the depth is the count at the quote.
void CounterTreeTest::quoteDepths_data()
{
    QTest::addColumn<bool>("nested");
    QTest::addColumn<bool>("reverse");
    QTest::newRow("siblings, in order") << false << false;
    QTest::newRow("siblings, from the end") << false << true;
    QTest::newRow("nested spans, in order") << true << false;
    QTest::newRow("nested spans, from the end") << true << true;
}

void CounterTreeTest::quoteDepths()
{
    QFETCH(bool, nested);
    QFETCH(bool, reverse);
    RenderPage page(QStringLiteral("<p id=p><span id=outer><span id=inner></span></span></p>"));
    orvel::RenderArena* arena = page.document->renderArena();
    RenderObject* outer = page.rendererById(QStringLiteral("outer"));
    RenderObject* inner = page.rendererById(QStringLiteral("inner"));
    // The captures are by reference, which is fine as long as the lambda is used only inside this
    // test, where page and arena live.
    auto quote = [&](RenderObject* parent, int type, RenderObject* before = nullptr) {
        return addGenerated(parent, new (arena) orvel::RenderQuote(page.document, type), before);
    };
    using orvel::RenderQuote;
    // open, (open, no-open, close, no-close), close; nested, the bracketed ones are in the inner span.
    QList<RenderQuote*> marks;
    // For the nested rows the first open quote goes in front of the inner span and the last close
    // quote after it, so document order equals list order. For the sibling rows the inner span
    // stays empty before all the marks and does not affect the counts.
    RenderObject* middle = nested ? inner : outer;
    marks << quote(outer, RenderQuote::OpenQuote, nested ? inner : nullptr);
    marks << quote(middle, RenderQuote::OpenQuote) << quote(middle, RenderQuote::NoOpenQuote)
          << quote(middle, RenderQuote::CloseQuote) << quote(middle, RenderQuote::NoCloseQuote)
          << quote(outer, RenderQuote::CloseQuote);
    // The silent kinds count like the printed ones: open 1, open 2, no-open 3, close 2, no-close
    // 1, close 0.
    const QList<int> depths = {1, 2, 3, 2, 1, 0};
    for (int i = 0; i < marks.size(); ++i) {
        RenderQuote* mark = marks.at(reverse ? marks.size() - 1 - i : i);
        // No-open and no-close marks change the depth but print nothing, so they are asked with
        // false.
        const bool shows = mark->quoteType() == RenderQuote::OpenQuote || mark->quoteType() == RenderQuote::CloseQuote;
        QVERIFY(RenderObject::findOrCreateCounter(mark, quotes, shows));
    }
    // The depths are read in document order whichever way the marks were asked, and only after
    // each mark has its node.
    for (int i = 0; i < marks.size(); ++i)
        QCOMPARE(RenderObject::existingCounter(marks.at(i), quotes)->currentCount(), depths.at(i));
}

// Twenty thousand counting siblings, asked from the last: each finds its place without one level of
// recursion per sibling before it.
void CounterTreeTest::longSiblingRunAskedFromTheEnd()
{
    QString markup = QStringLiteral("<div id=d style='counter-reset: x'>");
    const int count = 20000;
    for (int i = 0; i < count; ++i)
        markup += QStringLiteral("<i style='counter-increment: x'></i>");
    markup += QStringLiteral("<b id=last style='counter-increment: x'></b></div>");
    RenderPage page(markup);
    // This is the only request in the test. The 20000 siblings before it are never asked, yet they
    // must all be counted: 20000 increments plus its own give 20001.
    CounterNode* last = ask(page, QStringLiteral("last"), DOM::DOMString("x"));
    QVERIFY(last);
    QCOMPARE(last->currentCount(), count + 1);
}

// Supplies main() for the test program. The moc output is included below because a class with
// Q_OBJECT defined in a source file needs its generated code in the same translation unit.
QTEST_MAIN(CounterTreeTest)
#include "tst_counter_tree.moc"
