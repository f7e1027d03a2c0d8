/*
 * Feeds hand-made styles to CSSStyleSelector::fixUpStyle and checks which values it corrects:
 * display, position, float, text alignment, overflow, text decorations and background layers. A
 * test sets raw values on a fresh RenderStyle, hands it over with an element or with null, and
 * reads the same object back, since the style is changed in place. The element matters through its
 * tag id and its place in a small document built for that test. The flag given to the selector's
 * constructor chooses strict or quirks behaviour.
 */
#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/node_base_impl.h"
#include "settings/orvel_global.h"
#include "style/css_style_selector.h"
#include "style/render_style.h"

#include <QtTest>

using namespace orvel;
using S = RenderStyle;

namespace {

// An element known only by its tag id.
class TagElement : public DOM::NodeBaseImpl {
public:
    TagElement(DOM::DocumentImpl* document, quint32 id)
        : NodeBaseImpl(document)
        , m_id(id)
    {
    }
    // The name is the same for all tags, so these elements can be told apart by id() but not by
    // name.
    DOM::DOMString nodeName() const override { return DOM::DOMString("e"); }
    unsigned short nodeType() const override { return ELEMENT_NODE; }
    bool isElementNode() const override { return true; }
    quint32 id() const override { return m_id; }
    // Accepting any child type lets a td or a frame hang directly under the html element, without
    // a table or frameset around it.
    bool childTypeAllowed(unsigned short) const override { return true; }
    NodeImpl* cloneNode(bool) override { return nullptr; }

private:
    quint32 m_id;
};

// A document whose document element is an html element with one child of a given tag.
struct Page {
    Page()
        : document(new DOM::DocumentImpl)
    {
        // The page holds its own reference from here until the destructor gives it back.
        document->ref();
        // Appended straight to the document, this becomes the document element that the rows with
        // tag -1 test.
        root = new TagElement(document, DOM::ID_HTML);
        int code = 0;
        document->appendChild(root, code);
    }
    // Pairs with the ref in the constructor. Keep a Page local and uncopied, since a copy would
    // run this deref again without a ref of its own.
    ~Page() { document->deref(); }
    // Adds a new element under the html element at each call. No reference is taken for the
    // caller, so use the pointer while the Page lives.
    DOM::NodeImpl* child(quint32 id)
    {
        int code = 0;
        DOM::NodeImpl* element = new TagElement(document, id);
        root->appendChild(element, code);
        return element;
    }
    DOM::DocumentImpl* document;
    DOM::NodeImpl* root;
};

// Keeps one reference on a new RenderStyle for a scope, so a test that returns early from a failed
// QCOMPARE still releases it.
struct Held {
    Held()
        : style(new RenderStyle)
    {
        style->ref();
    }
    ~Held() { style->deref(); }
    // Setters and getters go through the arrow; fixUpStyle and inheritFrom take the raw pointer,
    // hence style.style in the tests.
    RenderStyle* operator->() const { return style; }
    RenderStyle* style;
};

} // namespace

// Qt Test pairs a slot with the one of the same name plus _data, and runs it once for each row
// that one adds.
class StyleAdjustmentTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test, and its deref once after the last, so the global state
    // outlives all styles and documents made between.
    void initTestCase() { OrvelGlobal::ref(); }
    void cleanupTestCase() { OrvelGlobal::deref(); }

    // Position and float are given as plain numbers. The row names show their use: position 1 is
    // relative, 2 absolute and 3 fixed, while a float other than 0 means floated.
    void display_data()
    {
        QTest::addColumn<bool>("strict");
        QTest::addColumn<int>("tag"); // 0: a pseudo-element style, -1: the document element
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("position");
        QTest::addColumn<int>("floating");
        QTest::addColumn<int>("expectedDisplay");
        QTest::addColumn<int>("expectedPosition");
        QTest::addColumn<int>("expectedFloat");
        const int span = DOM::ID_SPAN;
        QTest::newRow("floated span") << true << span << int(S::Inline) << 0 << 1 << int(S::Block) << 0 << 1;
        // An inline-table taken out of the flow becomes a table and not a plain block, so it keeps
        // its table layout.
        QTest::newRow("absolute inline-table")
            << true << span << int(S::InlineTable) << 2 << 0 << int(S::Table) << 2 << 0;
        QTest::newRow("fixed list item") << true << span << int(S::ListItem) << 3 << 0 << int(S::ListItem) << 3 << 0;
        // This row and the next have the same input and differ in the strict flag alone: strict
        // keeps the list item, quirks turns it into a block.
        QTest::newRow("floated list item, strict")
            << true << span << int(S::ListItem) << 0 << 1 << int(S::ListItem) << 0 << 1;
        QTest::newRow("floated list item, quirks")
            << false << span << int(S::ListItem) << 0 << 1 << int(S::Block) << 0 << 1;
        // The document element becomes a block though it is neither floated nor positioned; the
        // next row shows that display none is left alone.
        QTest::newRow("document element inline") << true << -1 << int(S::Inline) << 0 << 0 << int(S::Block) << 0 << 0;
        QTest::newRow("document element none")
            << true << -1 << int(S::DisplayNone) << 0 << 0 << int(S::DisplayNone) << 0 << 0;
        // In quirks mode a td gets its cell display back and loses its float (1 becomes 0). The
        // strict row after it keeps both as set.
        QTest::newRow("quirks td") << false << int(DOM::ID_TD) << int(S::Block) << 0 << 1 << int(S::TableCell) << 0
                                   << 0;
        QTest::newRow("strict td") << true << int(DOM::ID_TD) << int(S::Block) << 0 << 1 << int(S::Block) << 0 << 1;
        // A quirks table keeps its outer level: inline-block becomes inline-table, and block
        // becomes table.
        QTest::newRow("quirks table inline-block")
            << false << int(DOM::ID_TABLE) << int(S::InlineBlock) << 0 << 0 << int(S::InlineTable) << 0 << 0;
        QTest::newRow("quirks table block")
            << false << int(DOM::ID_TABLE) << int(S::Block) << 0 << 0 << int(S::Table) << 0 << 0;
        QTest::newRow("button inline") << true << int(DOM::ID_BUTTON) << int(S::Inline) << 0 << 0 << int(S::InlineBlock)
                                       << 0 << 0;
        // Floating wins over the button rule: the result is block, not the inline-block of the row
        // above.
        QTest::newRow("floated button") << true << int(DOM::ID_BUTTON) << int(S::Inline) << 0 << 2 << int(S::Block) << 0
                                        << 2;
        // Relative position is reset to 0 on rows and row groups, but a cell keeps it.
        QTest::newRow("relative table row") << true << span << int(S::TableRow) << 1 << 0 << int(S::TableRow) << 0 << 0;
        QTest::newRow("relative row group")
            << true << span << int(S::TableRowGroup) << 1 << 0 << int(S::TableRowGroup) << 0 << 0;
        QTest::newRow("relative table cell")
            << true << span << int(S::TableCell) << 1 << 0 << int(S::TableCell) << 1 << 0;
        // Display none does not hide a frame: it becomes a block, and its absolute position is
        // dropped as well.
        QTest::newRow("frame none") << true << int(DOM::ID_FRAME) << int(S::DisplayNone) << 2 << 0 << int(S::Block) << 0
                                    << 0;
        QTest::newRow("frameset absolute")
            << true << int(DOM::ID_FRAMESET) << int(S::Block) << 2 << 0 << int(S::Block) << 0 << 0;
        // Tag 0 passes a null element, so the float rule has to work without one.
        QTest::newRow("floated pseudo-element") << false << 0 << int(S::Inline) << 0 << 1 << int(S::Block) << 0 << 1;
        QTest::newRow("pseudo-element inline") << false << 0 << int(S::Inline) << 0 << 0 << int(S::Inline) << 0 << 0;
    }
    void display()
    {
        QFETCH(bool, strict);
        QFETCH(int, tag);
        QFETCH(int, display);
        QFETCH(int, position);
        QFETCH(int, floating);
        QFETCH(int, expectedDisplay);
        QFETCH(int, expectedPosition);
        QFETCH(int, expectedFloat);
        Page page;
        // The sign is tested first: a negative tag picks the root, any other non-zero one a new
        // child, and zero gives null.
        DOM::NodeImpl* element = tag < 0 ? page.root : tag ? page.child(quint32(tag)) : nullptr;
        Held style;
        style->setDisplay(display);
        style->setPosition(position);
        style->setFloating(floating);
        CSSStyleSelector(strict).fixUpStyle(style.style, element);
        QCOMPARE(style->display(), expectedDisplay);
        // The display set before the call must survive in originalDisplay. For the floated span,
        // display() is Block while this is still Inline.
        QCOMPARE(style->originalDisplay(), display);
        QCOMPARE(style->position(), expectedPosition);
        QCOMPARE(style->floating(), expectedFloat);
    }

    void textAlign_data()
    {
        QTest::addColumn<int>("tag");
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("align");
        QTest::addColumn<int>("expected");
        // A th is centred when its alignment is still auto; an explicit left, in the next row, is
        // respected.
        QTest::newRow("th without text-align")
            << int(DOM::ID_TH) << int(S::TableCell) << int(S::TextAlignAuto) << int(S::TextAlignCenter);
        QTest::newRow("th left") << int(DOM::ID_TH) << int(S::TableCell) << int(S::TextAlignLeft)
                                 << int(S::TextAlignLeft);
        QTest::newRow("td without text-align")
            << int(DOM::ID_TD) << int(S::TableCell) << int(S::TextAlignAuto) << int(S::TextAlignAuto);
        // A table drops the -orvel-center value back to auto, while ordinary center stays on a
        // table and -orvel-center stays on a div.
        QTest::newRow("table -orvel-center")
            << int(DOM::ID_TABLE) << int(S::Table) << int(S::TextAlignOrvelCenter) << int(S::TextAlignAuto);
        QTest::newRow("table center") << int(DOM::ID_TABLE) << int(S::Table) << int(S::TextAlignCenter)
                                      << int(S::TextAlignCenter);
        QTest::newRow("div -orvel-center")
            << int(DOM::ID_DIV) << int(S::Block) << int(S::TextAlignOrvelCenter) << int(S::TextAlignOrvelCenter);
    }
    void textAlign()
    {
        QFETCH(int, tag);
        QFETCH(int, display);
        QFETCH(int, align);
        QFETCH(int, expected);
        Page page;
        Held style;
        style->setDisplay(display);
        style->setTextAlign(S::TextAlign(align));
        CSSStyleSelector(true).fixUpStyle(style.style, page.child(quint32(tag)));
        QCOMPARE(int(style->textAlign()), expected);
    }

    // The row names give the numbers: 0 is visible, 1 hidden, 2 scroll, 3 auto and 4 marquee.
    void overflow_data()
    {
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("y");
        QTest::addColumn<int>("expectedX");
        QTest::addColumn<int>("expectedY");
        const int block = S::Block;
        // Visible cannot stand beside another value: 1 and 0 become 1 and 3, so the visible axis
        // turns to auto.
        QTest::newRow("hidden, visible") << block << 1 << 0 << 1 << 3;
        QTest::newRow("visible, scroll") << block << 0 << 2 << 3 << 2;
        QTest::newRow("both visible") << block << 0 << 0 << 0 << 0;
        // A marquee on either axis takes over both, even where the other was hidden.
        QTest::newRow("y marquee") << block << 1 << 4 << 4 << 4;
        QTest::newRow("x marquee") << block << 4 << 0 << 4 << 4;
        // On a table auto falls back to visible but hidden stays. A row loses scroll, whereas a
        // cell keeps it.
        QTest::newRow("table auto") << int(S::Table) << 3 << 3 << 0 << 0;
        QTest::newRow("table hidden") << int(S::Table) << 1 << 1 << 1 << 1;
        QTest::newRow("row scroll") << int(S::TableRow) << 2 << 2 << 0 << 0;
        QTest::newRow("cell scroll") << int(S::TableCell) << 2 << 2 << 2 << 2;
    }
    void overflow()
    {
        QFETCH(int, display);
        QFETCH(int, x);
        QFETCH(int, y);
        QFETCH(int, expectedX);
        QFETCH(int, expectedY);
        Held style;
        style->setDisplay(display);
        style->setOverflowX(S::Overflow(x));
        style->setOverflowY(S::Overflow(y));
        CSSStyleSelector(true).fixUpStyle(style.style, nullptr);
        QCOMPARE(int(style->overflowX()), expectedX);
        QCOMPARE(int(style->overflowY()), expectedY);
    }

    void decorationsInEffect_data()
    {
        QTest::addColumn<int>("display");
        QTest::addColumn<int>("inherited");
        QTest::addColumn<int>("own");
        QTest::addColumn<int>("expected");
        // Decorations are bits joined by OR, so an underline both inherited and own is still one
        // underline.
        QTest::newRow("underlined span in underlined paragraph")
            << int(S::Inline) << int(S::Underline) << int(S::Underline) << int(S::Underline);
        QTest::newRow("overline span in underlined paragraph")
            << int(S::Inline) << int(S::Underline) << int(S::Overline) << int(S::Underline | S::Overline);
        // Inline-blocks and tables cut off the inherited decorations and keep their own, here
        // none; inline and block boxes add theirs to the inherited ones.
        QTest::newRow("inline-block in underlined paragraph") << int(S::InlineBlock) << int(S::Underline) << 0 << 0;
        QTest::newRow("table keeps its own")
            << int(S::Table) << int(S::Underline) << int(S::LineThrough) << int(S::LineThrough);
        QTest::newRow("block adds its own")
            << int(S::Block) << int(S::Underline) << int(S::LineThrough) << int(S::Underline | S::LineThrough);
    }
    void decorationsInEffect()
    {
        QFETCH(int, display);
        QFETCH(int, inherited);
        QFETCH(int, own);
        QFETCH(int, expected);
        Held parent;
        parent->setTextDecorationsInEffect(inherited);
        Held style;
        // The parent's decorations must be set before this call, since they reach the child
        // through it.
        style->inheritFrom(parent.style);
        style->setDisplay(display);
        style->setTextDecoration(own);
        CSSStyleSelector(true).fixUpStyle(style.style, nullptr);
        QCOMPARE(style->textDecorationsInEffect(), expected);
    }

    void backgroundLayersAreNormalised()
    {
        Held style;
        StyleBackgroundLayer& first = style->accessBackgroundLayers();
        // The bit alone marks this layer as having an image; no real image is needed.
        first.setBits = StyleBackgroundLayer::ImageSet;
        first.next = new StyleBackgroundLayer; // no image: dropped
        CSSStyleSelector(true).fixUpStyle(style.style, nullptr);
        QVERIFY(!style->backgroundLayers().next);
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in this source file and
// not in a header.
QTEST_MAIN(StyleAdjustmentTest)

#include "tst_style_adjustment.moc"
