#include "dom_fixture.h"

#include "editing/position.h"
#include "editing/selection.h"
#include "rendering/render_arena.h"
#include "rendering/render_block.h"

#include <QtTest>

using namespace DOM;

namespace {

// A laid-out box of a small render tree: a real block whose kind and place the test sets (there is
// no layout to give them). Its children are linked as the render tree links them.
class Box : public orvel::RenderBlock {
public:
    Box()
        : RenderBlock(nullptr)
    {
    }
    // Absolute position (for blocks and containing blocks) and position inside the containing block.
    int absX = 0, absY = 0, x = 0, y = 0, w = 0, h = 0, topExtra = 0, bottomExtra = 0;
    bool inlineBox = false, replaced = false, text = false, positioned = true;
    unsigned long renderedLength = 0;
    Position hit;

    Box* add(Box* child)
    {
        child->sync();
        linkChildAtEnd(child);
        return child;
    }
    // The kind flags follow the test's choices.
    void sync()
    {
        setFlag(IsInlineLevel, inlineBox || text || replaced);
        setFlag(IsTextObject, text);
    }

    bool isBlockFlowObject() const override { return !inlineBox && !text; }
    bool isInlineObject() const override { return inlineBox; }
    bool isReplacedObject() const override { return replaced; }
    bool locateInDocument(int& ax, int& ay, bool = false) const override
    {
        if (!positioned)
            return false;
        ax = absX;
        ay = absY;
        return true;
    }
    int xPosition() const override { return x; }
    int yPosition() const override { return y; }
    int boxWidth() const override { return w; }
    int boxHeight() const override { return h; }
    int cellExtraTop() const override { return topExtra; }
    int cellExtraBottom() const override { return bottomExtra; }
    long lastCaretOffset() const override { return long(renderedLength); }
    unsigned long lastRenderedCaretOffset() const override { return renderedLength; }
    DOM::Position positionAtPoint(int, int) const override { return hit; }
};

// Boxes owned by the test in an arena of their own; nodes only point at them and are unhooked
// before they go.
struct Boxes {
    ~Boxes()
    {
        for (NodeImpl* node : hooked)
            node->setRenderer(nullptr);
        // The blocks go with the arena.
        for (Box* box : owned)
            delete box;
    }
    Box* make()
    {
        owned.append(new (&arena) Box);
        return owned.back();
    }
    void hook(NodeImpl* node, Box* box)
    {
        for (Box* each : owned)
            each->sync();
        node->setRenderer(box);
        hooked.append(node);
    }
    orvel::RenderArena arena;
    QVector<Box*> owned;
    QVector<NodeImpl*> hooked;
};

} // namespace

class TestNodeRenderingQueries : public QObject {
    Q_OBJECT
private slots:
    void blockCorners_data();
    void blockCorners();
    void inlineCornersComeFromContent();
    void cornersWithoutPlace();
    void pointInsideSelection_data();
    void pointInsideSelection();
    void positionForCoordinates();
};

// A block or a replaced box gives its own corners; the lower one takes in the cell extents.
void TestNodeRenderingQueries::blockCorners_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<int>("topExtra");
    QTest::addColumn<int>("bottomExtra");
    QTest::addColumn<QPoint>("lowerRight");
    QTest::newRow("block") << false << 0 << 0 << QPoint(110, 50);
    QTest::newRow("table cell with extents") << false << 2 << 3 << QPoint(110, 55);
    QTest::newRow("replaced inline") << true << 0 << 0 << QPoint(110, 50);
}

void TestNodeRenderingQueries::blockCorners()
{
    QFETCH(bool, replaced);
    QFETCH(int, topExtra);
    QFETCH(int, bottomExtra);
    QFETCH(QPoint, lowerRight);
    DocumentHolder document;
    auto* node = static_cast<NodeBaseImpl*>(buildTree(document.get(), QStringLiteral("div")));
    int code = 0;
    document->appendChild(node, code);
    Boxes boxes;
    Box* box = boxes.make();
    box->replaced = replaced;
    box->inlineBox = replaced;
    box->absX = 10;
    box->absY = 20;
    box->w = 100;
    box->h = 30;
    box->topExtra = topExtra;
    box->bottomExtra = bottomExtra;
    boxes.hook(node, box);

    int x = -1;
    int y = -1;
    QVERIFY(node->upperLeftCorner(x, y));
    QCOMPARE(QPoint(x, y), QPoint(10, 20));
    QVERIFY(node->lowerRightCorner(x, y));
    QCOMPARE(QPoint(x, y), lowerRight);
}

// span [ empty text, text "ab", image ] in a block at (100, 200): the upper corner is that of the
// first text with content, the lower one that of the image, each placed in its containing block.
void TestNodeRenderingQueries::inlineCornersComeFromContent()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("div(span,em)"));
    int code = 0;
    document->appendChild(root, code);
    auto* span = static_cast<NodeBaseImpl*>(root->firstChild());
    auto* em = static_cast<NodeBaseImpl*>(root->lastChild());
    Boxes boxes;
    Box* block = boxes.make();
    block->absX = 100;
    block->absY = 200;
    Box* inlineBox = block->add(boxes.make());
    inlineBox->inlineBox = true;
    Box* empty = inlineBox->add(boxes.make());
    empty->text = true;
    empty->x = 1;
    Box* text = inlineBox->add(boxes.make());
    text->text = true;
    text->renderedLength = 2;
    text->x = 5;
    text->y = 6;
    text->w = 20;
    text->h = 10;
    Box* image = inlineBox->add(boxes.make());
    image->replaced = true;
    image->x = 40;
    image->y = 6;
    image->w = 16;
    image->h = 16;
    boxes.hook(span, inlineBox);

    int x = -1;
    int y = -1;
    QVERIFY(span->upperLeftCorner(x, y));
    QCOMPARE(QPoint(x, y), QPoint(105, 206));
    QVERIFY(span->lowerRightCorner(x, y));
    QCOMPARE(QPoint(x, y), QPoint(156, 222));

    // An empty inline box takes its upper corner from the content that follows it in the render tree
    // and its lower one from the content before it.
    Box* emptyInline = block->add(boxes.make());
    emptyInline->inlineBox = true;
    Box* after = block->add(boxes.make());
    after->text = true;
    after->renderedLength = 1;
    after->x = 70;
    after->y = 8;
    boxes.hook(em, emptyInline);
    QVERIFY(em->upperLeftCorner(x, y));
    QCOMPARE(QPoint(x, y), QPoint(170, 208));
    QVERIFY(em->lowerRightCorner(x, y));
    QCOMPARE(QPoint(x, y), QPoint(156, 222));
}

void TestNodeRenderingQueries::cornersWithoutPlace()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("div(span,p)"));
    int code = 0;
    document->appendChild(root, code);
    auto* div = static_cast<NodeBaseImpl*>(root);
    auto* span = static_cast<NodeBaseImpl*>(root->firstChild());
    auto* p = static_cast<NodeBaseImpl*>(root->lastChild());
    int x = 0;
    int y = 0;
    // No renderer.
    QVERIFY(!div->upperLeftCorner(x, y));
    QVERIFY(!div->lowerRightCorner(x, y));

    Boxes boxes;
    // A block that cannot tell its position.
    Box* unplaced = boxes.make();
    unplaced->positioned = false;
    boxes.hook(p, unplaced);
    QVERIFY(!p->upperLeftCorner(x, y));
    QVERIFY(!p->lowerRightCorner(x, y));

    // An inline box with nothing but empty text around it.
    Box* block = boxes.make();
    Box* inlineBox = block->add(boxes.make());
    inlineBox->inlineBox = true;
    Box* empty = inlineBox->add(boxes.make());
    empty->text = true;
    boxes.hook(span, inlineBox);
    QVERIFY(!span->upperLeftCorner(x, y));
    QVERIFY(!span->lowerRightCorner(x, y));
}

// Tree z div(abc p(de) fg) h; the selection runs from offset 1 of abc to offset 1 of fg.
void TestNodeRenderingQueries::pointInsideSelection_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("hitNode");
    QTest::addColumn<int>("hitOffset");
    QTest::addColumn<bool>("inside");
    QTest::newRow("start node after the start") << 2 << "abc" << 2 << true;
    QTest::newRow("start node at the start") << 2 << "abc" << 1 << true;
    QTest::newRow("start node before the start") << 2 << "abc" << 0 << false;
    QTest::newRow("node in between") << 2 << "de" << 0 << true;
    QTest::newRow("end node at the end") << 2 << "fg" << 1 << true;
    QTest::newRow("end node after the end") << 2 << "fg" << 2 << false;
    QTest::newRow("after the selection") << 2 << "h" << 0 << false;
    QTest::newRow("before the selection") << 2 << "z" << 0 << false;
    QTest::newRow("nothing under the point") << 2 << "" << 0 << false;
    QTest::newRow("caret only") << 1 << "de" << 0 << false;
    QTest::newRow("no selection") << 0 << "de" << 0 << false;
}

void TestNodeRenderingQueries::pointInsideSelection()
{
    QFETCH(int, state);
    QFETCH(QString, hitNode);
    QFETCH(int, hitOffset);
    QFETCH(bool, inside);
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("r(#z,div(#abc,p(#de),#fg),#h)"));
    int code = 0;
    document->appendChild(root, code);
    NodeImpl* div = findNode(root, QStringLiteral("div"));
    const Position start(textNode(root, QStringLiteral("abc")), 1);
    const Selection selection = state == Selection::Range
        ? Selection(start, Position(textNode(root, QStringLiteral("fg")), 1))
        : state == Selection::Caret ? Selection(start) : Selection();
    QCOMPARE(selection.state(), state);

    QVERIFY(!div->isPointInsideSelection(5, 5, selection)); // no renderer yet
    Boxes boxes;
    Box* box = boxes.make();
    if (!hitNode.isEmpty())
        box->hit = Position(textNode(root, hitNode), hitOffset);
    boxes.hook(div, box);
    QCOMPARE(div->isPointInsideSelection(5, 5, selection), inside);
}

void TestNodeRenderingQueries::positionForCoordinates()
{
    DocumentHolder document;
    NodeImpl* root = buildTree(document.get(), QStringLiteral("div(#ab)"));
    int code = 0;
    document->appendChild(root, code);
    QVERIFY(root->positionForCoordinates(3, 4).isNull());
    Boxes boxes;
    Box* box = boxes.make();
    box->hit = Position(root->firstChild(), 1);
    boxes.hook(root, box);
    const Position position = root->positionForCoordinates(3, 4);
    QCOMPARE(position.node(), root->firstChild());
    QCOMPARE(position.offset(), qint64(1));
}

QTEST_MAIN(TestNodeRenderingQueries)
#include "tst_node_rendering_queries.moc"
