/*
 * Checks how layers are linked into a tree and how stacking contexts sort them into lists for
 * negative, positive and overflow layers. The tests lay a page out, rebuild the lists of the
 * context in question and compare them as comma-separated labels, so the order counts as well as
 * the content. The tree itself can be read without a rebuild. Several tests change a style or
 * remove an element halfway, then check that the links and the lists follow.
 */
#include "render_fixture.h"

#include "core/element_impl.h"
#include "rendering/render_layer.h"

#include <QtTest>

#include <memory>

using orvel::RenderLayer;
using orvel::RenderObject;

namespace {

const QString standards = QStringLiteral("<!DOCTYPE html><body style='margin: 0'>");

// A canvas object gets its label before its node is touched, since the cast below holds only for a
// renderer whose node is an element.
QString labelOf(const RenderLayer* layer)
{
    const RenderObject* r = layer->renderer();
    if (r->isCanvasObject())
        return QStringLiteral("canvas");
    auto* element = static_cast<DOM::ElementImpl*>(r->node());
    const DOM::DOMString id = element->getAttribute(DOM::DOMString("id"));
    return id.isEmpty() ? element->nodeName().string().toLower() : id.string();
}

// A null list reads the same as an empty one, so an expected empty string covers both.
QString describe(const QVector<RenderLayer*>* list)
{
    QStringList labels;
    if (list) {
        for (const RenderLayer* layer : *list)
            labels << labelOf(layer);
    }
    return labels.join(QLatin1Char(','));
}

// Follows the sibling links, which gives tree order whatever the z-indexes are.
QString childrenOf(const RenderLayer* layer)
{
    QStringList labels;
    for (const RenderLayer* child = layer->firstChild(); child; child = child->nextSibling())
        labels << labelOf(child);
    return labels.join(QLatin1Char(','));
}

// Null means either that the id has no renderer or that its renderer has no layer.
RenderLayer* layerById(const RenderPage& page, const QString& id)
{
    RenderObject* object = page.rendererById(id);
    return object ? object->ownLayer() : nullptr;
}

RenderLayer* htmlLayer(const RenderPage& page)
{
    RenderObject* html = page.root()->firstChildRenderer();
    return html ? html->ownLayer() : nullptr;
}

// Replaces the whole style attribute, so a caller must repeat whatever should stay. The renderers
// and their layers are up to date on return, but layout is left to the caller.
void setStyle(RenderPage& page, const QString& id, const QString& style)
{
    int code = 0;
    page.byId(id)->setAttribute(DOM::DOMString("style"), DOM::DOMString(style), code);
    page.document->updateRendering();
}

} // namespace

class LayerTreeTest : public QObject {
    Q_OBJECT

private slots:
    void stackingLists_data();
    void stackingLists();
    void nestedStackingContext();
    void hiddenSubtreeLeavesAndReturns();
    void dissolveKeepsOrder();
    void sortIsStable();
    void controlLeavesWithItsLayer_data();
    void controlLeavesWithItsLayer();
    void positionedBlockGoesAfterItsControl();
};

void LayerTreeTest::stackingLists_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("positive");
    QTest::addColumn<QString>("negative");
    QTest::addColumn<QString>("overflow");

    const QString rel = QStringLiteral("position: relative; height: 5px; ");
    QString eight;
    const char* names = "abcdefgh";
    // Even positions get z-index 2 and odd ones 1, so equal values are never neighbours: b, d, f
    // and h come first, then a, c, e and g, each group in tree order.
    for (int i = 0; i < 8; ++i)
        eight += QStringLiteral("<div id=%1 style='%2z-index: %3'></div>")
                     .arg(QLatin1Char(names[i]))
                     .arg(rel)
                     .arg(i % 2 ? 1 : 2);
    QTest::newRow("equal z-index keeps tree order") << eight << "b,d,f,h,a,c,e,g"
                                                    << ""
                                                    << "";
    // A positioned layer without a z-index sorts as 0, so b goes before a although it comes later
    // in the markup.
    QTest::newRow("auto z-index before 1")
        << QStringLiteral("<div id=a style='%1z-index: 1'></div><div id=b style='%1'></div>").arg(rel) << "b,a"
        << ""
        << "";
    // The negative list runs from the lowest value up, so -3 stands before -1.
    QTest::newRow("negative z-index")
        << QStringLiteral("<div id=a style='%1z-index: -1'></div><div id=b style='%1z-index: -3'></div>").arg(rel) << ""
        << "b,a"
        << "";
    QTest::newRow("overflow hidden goes to the overflow list")
        << "<div id=o style='overflow: hidden; height: 5px'></div>"
        << ""
        << ""
        << "o";
    // Opacity below 1 opens a stacking context, so the layer is ordered by z-index and must not be
    // in the overflow list as well.
    QTest::newRow("opacity moves an overflow clip into z-order")
        << "<div id=o style='overflow: hidden; height: 5px; opacity: 0.5'></div>"
        << "o"
        << ""
        << "";
    QTest::newRow("hidden layer without visible content stays out")
        << QStringLiteral("<div id=h style='%1visibility: hidden'></div><div id=v style='%1'></div>").arg(rel) << "v"
        << ""
        << "";
}

void LayerTreeTest::stackingLists()
{
    QFETCH(QString, markup);
    QFETCH(QString, positive);
    QFETCH(QString, negative);
    QFETCH(QString, overflow);
    RenderPage page(standards + markup);
    page.root()->layout();
    RenderLayer* root = page.root()->ownLayer();
    RenderLayer* html = htmlLayer(page);
    QVERIFY(root && html);
    // The root element's box is the page's stacking context below the root object.
    root->rebuildStackingLists();
    QCOMPARE(describe(root->positiveList()), QStringLiteral("html"));
    html->rebuildStackingLists();
    // The overflow list has a rebuild of its own, so both calls are needed before the three lists
    // are compared.
    html->rebuildOverflowList();
    QCOMPARE(describe(html->positiveList()), positive);
    QCOMPARE(describe(html->negativeList()), negative);
    QCOMPARE(describe(html->overflowList()), overflow);
    QVERIFY(html->stackingListsValid());
}

void LayerTreeTest::nestedStackingContext()
{
    // b belongs to its nearest stacking context a; d's parent c has no z-index, so d is listed by
    // the root element's context as c's sibling in stacking order.
    RenderPage page(standards
        + "<div id=a style='position: relative; z-index: 0'><div id=b style='position: absolute; z-index: 5'></div>"
          "</div><div id=c style='position: relative'><div id=d style='position: relative; z-index: 2'></div></div>");
    page.root()->layout();
    RenderLayer* html = htmlLayer(page);
    RenderLayer* a = layerById(page, QStringLiteral("a"));
    html->rebuildStackingLists();
    a->rebuildStackingLists();
    // a and c both count as 0 and keep tree order, then d follows with 2. b has the highest value,
    // 5, but it counts only inside a.
    QCOMPARE(describe(html->positiveList()), QStringLiteral("a,c,d"));
    QCOMPARE(describe(a->positiveList()), QStringLiteral("b"));
    // The search for the context passes over c, which has a layer but opens no stacking context.
    QCOMPARE(layerById(page, QStringLiteral("d"))->stackingRoot(), html);
    QCOMPARE(layerById(page, QStringLiteral("b"))->stackingRoot(), a);
}

void LayerTreeTest::hiddenSubtreeLeavesAndReturns()
{
    const QString rel = QStringLiteral("position: relative; height: 5px; ");
    RenderPage page(standards
        + QStringLiteral("<div id=h style='%1visibility: hidden'><div id=k style='%1'></div></div>").arg(rel));
    page.root()->layout();
    RenderLayer* html = htmlLayer(page);
    html->rebuildStackingLists();
    // k inherits the hidden visibility: nothing of the subtree is listed.
    QCOMPARE(describe(html->positiveList()), QString());

    setStyle(page, QStringLiteral("h"), rel);
    page.root()->layout();
    html->rebuildStackingLists();
    // k lies inside h, yet both stand in the same list because h has no z-index and so opens no
    // context of its own.
    QCOMPARE(describe(html->positiveList()), QStringLiteral("h,k"));

    setStyle(page, QStringLiteral("h"), rel + "visibility: hidden");
    page.root()->layout();
    // The list held h and k a moment ago, so this rebuild has to drop entries and not just skip
    // adding them.
    html->rebuildStackingLists();
    QCOMPARE(describe(html->positiveList()), QString());
}

void LayerTreeTest::dissolveKeepsOrder()
{
    const QString rel = QStringLiteral("position: relative; height: 5px");
    RenderPage page(standards
        + QStringLiteral("<div id=a style='%1'><div id=b style='%1'></div><div id=c style='%1'></div></div>"
                         "<div id=d style='%1'></div>")
              .arg(rel));
    page.root()->layout();
    RenderLayer* html = htmlLayer(page);
    QCOMPARE(childrenOf(html), QStringLiteral("a,d"));

    // Without the position a needs no layer, but it keeps its box. The next check therefore looks
    // for a missing layer on a renderer that is still there.
    setStyle(page, QStringLiteral("a"), QStringLiteral("height: 10px"));
    QVERIFY(!page.rendererById(QStringLiteral("a"))->ownLayer());
    // The children take the place their parent had. Appended at the end they would read "d,b,c",
    // and as equal z-indexes keep tree order, the stacking order would change with them.
    QCOMPARE(childrenOf(html), QStringLiteral("b,c,d"));
    page.root()->layout();
    html->rebuildStackingLists();
    QCOMPARE(describe(html->positiveList()), QStringLiteral("b,c,d"));
}

void LayerTreeTest::sortIsStable()
{
    // Layers of positioned siblings with z-indexes given by the markup, sorted past the merge
    // threshold with runs of equal values.
    const QList<int> z = {3, 1, 2, 1, 3, 0, 2, 1, 0, 3, 2, 1, 0, 2, 3};
    QString markup;
    for (int i = 0; i < z.size(); ++i)
        markup += QStringLiteral("<div id=l%1 style='position: relative; z-index: %2'></div>").arg(i).arg(z[i]);
    RenderPage page(standards + markup);
    page.root()->layout();
    // Filled by hand in tree order, so the sort is tested without the code that builds the lists.
    // The layers belong to the page, which has to outlive the list.
    QVector<RenderLayer*> list;
    for (int i = 0; i < z.size(); ++i)
        list << layerById(page, QStringLiteral("l%1").arg(i));
    // The end is exclusive: it is the list's size, one past the last entry.
    RenderLayer::sortByZIndex(list, 0, list.size());
    QStringList expected;
    // One pass per value collects the indexes in rising order, which is what a stable sort must
    // give: l5, l8, l12 for 0, then l1, l3, l7, l11 for 1. The loop's bounds must cover every
    // value in z, or layers would be missing from the expected list.
    for (int value = 0; value <= 3; ++value) {
        for (int i = 0; i < z.size(); ++i) {
            if (z[i] == value)
                expected << QStringLiteral("l%1").arg(i);
        }
    }
    QCOMPARE(describe(&list), expected.join(QLatin1Char(',')));
}

void LayerTreeTest::controlLeavesWithItsLayer_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<bool>("removed"); // else hidden with display: none
    const QString text = QStringLiteral("<input id=c style='position: relative'>");
    const QString button = QStringLiteral("<button id=c style='position: relative'>b</button>");
    const QString select = QStringLiteral("<select id=c style='position: relative'><option>o</select>");
    // The rows cover two ways of losing the renderer: the element leaves the document, or it stays
    // and is no longer displayed.
    QTest::newRow("text field removed") << text << true;
    QTest::newRow("text field hidden") << text << false;
    QTest::newRow("button removed") << button << true;
    QTest::newRow("select hidden") << select << false;
}

// A positioned form control has a layer of its own: when the control's renderer goes, the layer
// must leave the tree with it, or its parent layer keeps a layer whose renderer is freed.
void LayerTreeTest::controlLeavesWithItsLayer()
{
    QFETCH(QString, control);
    QFETCH(bool, removed);
    // #d follows the control as a sibling that survives, so the checks also show that the chain
    // still leads to it once c is unlinked.
    RenderPage page(standards + control + QStringLiteral("<div id=d style='position: relative'></div>"));
    page.root()->layout();
    RenderLayer* html = htmlLayer(page);
    QCOMPARE(childrenOf(html), QStringLiteral("c,d"));

    if (removed) {
        int code = 0;
        DOM::ElementImpl* element = page.byId(QStringLiteral("c"));
        element->parentNode()->removeChild(element, code);
        QCOMPARE(code, 0);
        // Removing the node goes through the DOM directly, so the rendering update that setStyle
        // makes in the other branch has to be asked for here.
        page.document->updateRendering();
    } else {
        setStyle(page, QStringLiteral("c"), QStringLiteral("display: none"));
    }
    // Compared before any layout or rebuild: the link must be gone as soon as the renderer is.
    QCOMPARE(childrenOf(html), QStringLiteral("d"));
    page.root()->layout();
    html->rebuildStackingLists();
    // The lists hold plain pointers to layers, so the rebuilt one must not name the control's
    // layer either.
    QCOMPARE(describe(html->positiveList()), QStringLiteral("d"));
}

// The page's teardown destroys the block's renderer before its layer: the control's layer must not
// be left below the block's layer then, for the block's layer walks up from its renderer as it
// lets go of its children.
void LayerTreeTest::positionedBlockGoesAfterItsControl()
{
    // Held by pointer so that the test can destroy the page at a chosen point.
    auto page = std::make_unique<RenderPage>(standards
        + QStringLiteral("<div id=d style='position: relative'><input id=c style='position: relative'></div>"));
    page->root()->layout();
    // Makes sure the control's layer really hangs below the block's layer; otherwise the teardown
    // would not reach the case described above.
    QCOMPARE(childrenOf(layerById(*page, QStringLiteral("d"))), QStringLiteral("c"));
    // No comparison follows: the test passes if the teardown runs through without a crash.
    page.reset();
}

QTEST_MAIN(LayerTreeTest)
#include "tst_layer_tree.moc"
