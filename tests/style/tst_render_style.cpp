/*
 * Checks how style records share their data. A new style points at the groups of one default
 * style, a setter copies a group that somebody else also holds, and copying or inheriting passes
 * groups on by reference count. Building on that, the tests cover equality, merging of equal
 * groups, pseudo styles kept by an element's style, the change level reported for two styles, and
 * clamping of packed fields. Styles under test sit in a small holder that keeps a reference for
 * the length of a scope. The default style is process-wide, so a reference on the global registry
 * brackets the whole run.
 */
#include "core/length.h"
#include "css/css_value_impl.h"
#include "settings/orvel_global.h"
#include "style/render_style.h"

#include <QtTest>

using namespace orvel;

namespace {

// A style held the way a render object holds one.
struct Held {
    // Takes one reference on construction, and the destructor gives exactly that one back. Build a
    // new holder for each reference needed: the implicit copy would duplicate the pointer without
    // calling ref(), and both destructors would then call deref().
    explicit Held(RenderStyle* style = new RenderStyle)
        : style(style)
    {
        style->ref();
    }
    ~Held() { style->deref(); }
    RenderStyle* operator->() const { return style; }
    // Public so that tests can pass the raw pointer on, or swap the style. Whoever replaces it
    // must deref() the old style and ref() the new one, because the destructor releases whatever
    // is stored here at the end.
    RenderStyle* style;
};

} // namespace

// Qt Test runs each private slot as a test. A slot whose name ends in _data fills the table for
// the slot of the same name without that ending, which then runs once per row.
class RenderStyleTest : public QObject {
    Q_OBJECT
private slots:
    // Runs before the first test, so the registry is already referenced when the first style is
    // made.
    void initTestCase() { OrvelGlobal::ref(); }
    void cleanupTestCase()
    {
        // The registry's last reference frees the default style with the other statics.
        OrvelGlobal::deref();
    }

    // The expected words follow one layout: the value times 16, plus 8 for the quirk flag, plus
    // the type in the low bits (Auto 0, Relative 1, Percent 2, Fixed 3). For example, a fixed 10
    // gives 10 * 16 + 3 = 0xA3, and the quirky fixed 8 gives 128 + 8 + 3 = 0x8B.
    void lengthPacking_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("quirk");
        QTest::addColumn<quint32>("packed");
        QTest::newRow("auto") << 0 << int(Auto) << false << 0x0u;
        QTest::newRow("fixed 0") << 0 << int(Fixed) << false << 0x3u;
        QTest::newRow("fixed 10") << 10 << int(Fixed) << false << 0xA3u;
        QTest::newRow("fixed -1") << -1 << int(Fixed) << false << 0xFFFFFFF3u;
        QTest::newRow("relative 2") << 2 << int(Relative) << false << 0x21u;
        // Percentages are held in units of 1/128 percent, so 50% is 6400, and 6400 * 16 + 2 =
        // 102402 = 0x19002.
        QTest::newRow("percent 50%") << 50 * 128 << int(Percent) << false << 0x19002u;
        // A negative value keeps its type readable in the low bits: -12800 * 16 + 2 = -204798.
        QTest::newRow("percent -100") << -100 * 128 << int(Percent) << false << quint32(-204798);
        QTest::newRow("quirky fixed 8") << 8 << int(Fixed) << true << 0x8Bu;
        // The value has 28 bits including the sign, so this row and the next are the two ends of
        // its range, 2^27 - 1 and -2^27.
        QTest::newRow("largest") << 0x7FFFFFF << int(Fixed) << false << 0x7FFFFFF3u;
        QTest::newRow("smallest") << -0x8000000 << int(Fixed) << false << 0x80000003u;
    }
    // Checks both directions: the parts must pack to the expected word and read back unchanged,
    // and the word alone must rebuild an equal length. The cast through qint32 restores the sign
    // of words such as 0xFFFFFFF3.
    void lengthPacking()
    {
        QFETCH(int, value);
        QFETCH(int, type);
        QFETCH(bool, quirk);
        QFETCH(quint32, packed);
        const Length l(value, LengthType(type), quirk);
        QCOMPARE(quint32(l.packed()), packed);
        QCOMPARE(l.value(), value);
        QCOMPARE(int(l.type()), type);
        QCOMPARE(l.isQuirk(), quirk);
        QCOMPARE(Length::fromPacked(qint32(packed)), l);
    }

    // Equality compares content, while sharesGroupsWith asks for the same records. Both are
    // checked, since a style that copied the default's groups would pass the first test and fail
    // the second.
    void newStyleSharesTheDefault()
    {
        Held a;
        Held b;
        QVERIFY(*a.style == *RenderStyle::defaultStyle());
        QVERIFY(a->sharesGroupsWith(*RenderStyle::defaultStyle()));
        QVERIFY(a->sharesGroupsWith(*b.style));
        // These words pin the bit layout and the initial values of the flags together. Moving a
        // field or changing an initial value means updating them here.
        QCOMPARE(a->inheritedFlags(), Q_UINT64_C(0x1800030000));
        QCOMPARE(a->nonInheritedFlags(), Q_UINT64_C(0));
        QCOMPARE(a->textTransform(), RenderStyle::NoTextTransform);
        QCOMPARE(a->userInput(), RenderStyle::UserInputNone);
        QVERIFY(a->pageBreakInsideAuto());
        // A few initial values of the groups.
        QCOMPARE(a->maxWidth().packed(), -13);
        // -100% in 1/128 percent: the normal line height.
        QCOMPARE(a->lineHeight().packed(), -204798);
        QCOMPARE(a->paddingTop(), Length(0, Auto));
        QCOMPARE(a->marginTop(), Length(0, Fixed));
        QCOMPARE(a->border(RenderStyle::TopSide).style(), int(StyleBorderEdge::None));
        // The stored width and the effective width are separate. With style None the edge keeps
        // its 3 but reports 0, so code that needs the drawn width has to ask width().
        QCOMPARE(a->border(RenderStyle::TopSide).storedWidth(), 3);
        QCOMPARE(a->border(RenderStyle::TopSide).width(), 0);
        QCOMPARE(a->color(), QColor(Qt::black));
        QCOMPARE(a->fontData().weight(), 50);
        QCOMPARE(a->widows(), 2);
        QCOMPARE(a->backgroundLayers().origin(), 1);
        QCOMPARE(a->marquee().speed, 85);
        QCOMPARE(a->opacity(), 1.0f);
        QVERIFY(!a->hasRoundedCorner());
    }

    // A write must detach only the group it changes. Addresses are compared rather than values,
    // because an unneeded copy would still hold equal values.
    void writeCopiesOnlyTheTouchedGroup()
    {
        Held a;
        Held b(new RenderStyle(*a.style));
        QVERIFY(b->sharesGroupsWith(*a.style));
        b->setWidth(Length(100, Fixed));
        // A default constructed length is Auto with value 0, which is the initial width. The write
        // through the copy must not reach the style it was copied from.
        QCOMPARE(a->width(), Length());
        QCOMPARE(b->width(), Length(100, Fixed));
        QVERIFY(!b->sharesGroupsWith(*a.style));
        // The untouched groups are still the same records.
        QCOMPARE(&b->fontData(), &a->fontData());
        QCOMPARE(&b->backgroundLayers(), &a->backgroundLayers());

        // A second write through the only holder changes the group in place.
        const StyleBackgroundLayer* layer = &b->backgroundLayers();
        b->setBackgroundColor(Qt::red);
        const StyleBackgroundLayer* copied = &b->backgroundLayers();
        QVERIFY(copied != layer);
        // After the first write this style is the only holder of its background group, so another
        // write must not allocate again.
        b->setBackgroundColor(Qt::blue);
        QCOMPARE(&b->backgroundLayers(), copied);
        QCOMPARE(a->backgroundColor(), QColor());

        // Writing the value a group already has copies nothing.
        Held c(new RenderStyle(*a.style));
        c->setColor(Qt::black);
        c->setMarginTop(Length(0, Fixed));
        QVERIFY(c->sharesGroupsWith(*a.style));
    }

    // Exercises the reference holder alone, without a style around it: adopt() takes over a new
    // group, share() adds a holder, and access() is the call that may copy.
    void dataRefCopiesOnWrite()
    {
        StyleDataRef<StyleBoxGroup> a;
        a.adopt(new StyleBoxGroup);
        StyleDataRef<StyleBoxGroup> b;
        b.share(a);
        QCOMPARE(a->refCount(), 2);
        // Two holders exist here, so access() makes a copy for this one and drops its count on the
        // shared group. That leaves each group with a count of 1.
        StyleBoxGroup* written = b.access();
        written->width = Length(7, Fixed);
        QVERIFY(written != a.get());
        QCOMPARE(written->refCount(), 1);
        QCOMPARE(a->refCount(), 1);
        QCOMPARE(a->width, Length());
        // The only holder writes in place.
        QCOMPARE(b.access(), written);
        QCOMPARE(a.access(), a.get());
    }

    // Shadows and content items are linked lists hanging from a group. Copying a group has to copy
    // the nodes too: with shared nodes, appending to the second style would also lengthen the list
    // of the first.
    void groupCopiesOwnTheirChains()
    {
        Held a;
        a->installTextShadow(new StyleShadow(1, 2, 3, Qt::red), false);
        a->appendTextContent(DOM::DOMString("a"));
        Held b(new RenderStyle(*a.style));
        // The second argument chooses between appending (true) and replacing the list (false).
        // Appended here, the new shadow must follow a copied node, so the first style's shadow
        // still has no successor.
        b->installTextShadow(new StyleShadow(4, 4, 4, Qt::blue), true);
        b->appendTextContent(DOM::DOMString("b"));
        QVERIFY(!a->textShadow()->next);
        QCOMPARE(b->textShadow()->next->x, 4);
        QCOMPARE(a->contentList()->text.string(), QStringLiteral("a"));
        QCOMPARE(b->contentList()->text.string(), QStringLiteral("ab"));
        // Text added after a text item is joined to it, so "a" and "b" make one item and not two.
        QVERIFY(!b->contentList()->next);
    }

    // Equality looks at the whole chain of layers, and at some of the bits that record which
    // properties were given.
    void equalityOfGroups()
    {
        StyleBackgroundGroup one;
        StyleBackgroundGroup two;
        QVERIFY(one == two);
        // The clip and origin bits do not take part in the comparison, whereas the repeat bit
        // below does.
        one.layer.setBits |= StyleBackgroundLayer::ClipSet | StyleBackgroundLayer::OriginSet;
        QVERIFY(one == two);
        one.layer.setBits |= StyleBackgroundLayer::RepeatSet;
        QVERIFY(one != two);
        two.layer.setBits = one.layer.setBits;
        two.layer.next = new StyleBackgroundLayer;
        // The first layers are equal at this point, so the difference comes only from the extra
        // layer in one chain.
        QVERIFY(one != two);
        one.layer.next = new StyleBackgroundLayer;
        QVERIFY(one == two);
    }

    // Styles that reached equal values separately hold separate copies. Merging makes one style
    // point at the other's records wherever the content matches, and leaves its differing groups
    // alone.
    void shareEqualGroupsWith()
    {
        Held a;
        Held b;
        a->setWidth(Length(5, Fixed));
        b->setWidth(Length(5, Fixed));
        a->setColor(Qt::green);
        b->setColor(Qt::green);
        // Keeps one group different, so the first merge can only be partial: the font group is
        // joined, while the margin of 1 must survive.
        b->setMarginLeft(Length(1, Fixed));
        QVERIFY(&a->fontData() != &b->fontData());
        b->shareEqualGroupsWith(a.style);
        QCOMPARE(&a->fontData(), &b->fontData());
        QCOMPARE(b->width(), Length(5, Fixed));
        QCOMPARE(b->marginLeft(), Length(1, Fixed));
        QVERIFY(*a.style != *b.style);
        // Back to the value the other style has. The second merge can now join the last differing
        // group, and the two styles share everything.
        b->setMarginLeft(Length(0, Fixed));
        b->shareEqualGroupsWith(a.style);
        QVERIFY(b->sharesGroupsWith(*a.style));
    }

    // The pseudo column is the kind number given to the child. Elements and first-line keep the
    // parent's white-space, while before and after end up with PreLine whatever the parent has.
    void inheritance_data()
    {
        QTest::addColumn<int>("pseudo");
        QTest::addColumn<int>("parentWhiteSpace");
        QTest::addColumn<int>("whiteSpace");
        QTest::newRow("element") << 0 << int(RenderStyle::NoWrap) << int(RenderStyle::NoWrap);
        QTest::newRow("first-line") << 1 << int(RenderStyle::NoWrap) << int(RenderStyle::NoWrap);
        QTest::newRow("before") << 4 << int(RenderStyle::NoWrap) << int(RenderStyle::PreLine);
        QTest::newRow("after") << 5 << int(RenderStyle::Pre) << int(RenderStyle::PreLine);
    }
    void inheritance()
    {
        QFETCH(int, pseudo);
        QFETCH(int, parentWhiteSpace);
        QFETCH(int, whiteSpace);
        Held parent;
        parent->setWhiteSpace(RenderStyle::WhiteSpace(parentWhiteSpace));
        parent->setTextAlign(RenderStyle::TextAlignCenter);
        parent->setCursor(4);
        parent->setColor(Qt::red);
        parent->setWordWrapBreakWord(true);
        parent->setQuirksDocument(true);
        // Not inherited.
        parent->setDisplay(RenderStyle::Block);
        parent->setWidth(Length(10, Fixed));
        parent->setBackgroundColor(Qt::yellow);

        Held child;
        // The kind has to be set before inheriting, because inheritFrom chooses the white-space by
        // it.
        child->setPseudoKind(pseudo);
        child->inheritFrom(parent.style);
        QCOMPARE(int(child->whiteSpace()), whiteSpace);
        QCOMPARE(child->textAlign(), RenderStyle::TextAlignCenter);
        QCOMPARE(child->cursor(), 4);
        QVERIFY(child->quirksDocument());
        QCOMPARE(child->color(), QColor(Qt::red));
        QVERIFY(child->wordWrapBreakWord());
        // Inherited groups are passed on by reference, so the child uses the parent's own font
        // record.
        QCOMPARE(&child->fontData(), &parent->fontData());
        QCOMPARE(child->display(), int(RenderStyle::Inline));
        QCOMPARE(child->width(), Length());
        QCOMPARE(child->backgroundColor(), QColor());
        // Restricted to plain elements, because before and after replace the white-space and so
        // cannot have the same inherited flags as the parent.
        if (pseudo == 0) {
            QCOMPARE(child->inheritedFlags(), parent->inheritedFlags());
            QVERIFY(!child->inheritedPartDiffers(parent.style));
        }
        // The child still shares the parent's colour here. Writing it must give the child its own
        // group, which is why the parent is checked to be red afterwards.
        child->setColor(Qt::blue);
        QVERIFY(child->inheritedPartDiffers(parent.style));
        QCOMPARE(parent->color(), QColor(Qt::red));
    }

    // An element's style keeps its pseudo styles and a bit for each kind it has. obtainPseudoStyle
    // creates a style on first use and returns the same one later, while findPseudoStyle only
    // looks.
    void pseudoStyles()
    {
        Held style;
        // Kinds 0 and 8 have no bit, so asking for them must give false rather than read a
        // neighbouring flag.
        QVERIFY(!style->testPseudoBit(0));
        QVERIFY(!style->testPseudoBit(8));
        QVERIFY(!style->findPseudoStyle(Before));
        RenderStyle* before = style->obtainPseudoStyle(Before);
        QVERIFY(before);
        QCOMPARE(style->obtainPseudoStyle(Before), before);
        QCOMPARE(style->findPseudoStyle(Before), before);
        QCOMPARE(before->pseudoKind(), int(Before));
        QVERIFY(style->testPseudoBit(Before));
        // The pseudo bits are the seven bits starting at bit 43. Before is kind 4 and sits at
        // position 3, which gives 8.
        QCOMPARE(style->nonInheritedFlags() >> 43 & 0x7F, Q_UINT64_C(8));

        // Marker and replaced swap bits; both start as copies of the element's style.
        style->setColor(Qt::green);
        RenderStyle* marker = style->obtainPseudoStyle(Marker);
        QCOMPARE(style->nonInheritedFlags() >> 43 & 0x7F, Q_UINT64_C(8 | 32));
        QCOMPARE(marker->color(), QColor(Qt::green));
        // The before style was made while the element was still black. It is a copy from that
        // moment and does not follow later changes to the element.
        QCOMPARE(before->color(), QColor(Qt::black));
        QCOMPARE(style->findPseudoStyle(Marker), marker);
        QCOMPARE(style->findPseudoStyle(Before), before);

        // A pseudo style has no pseudo styles of its own, even with the bits copied.
        RenderStyle* firstLine = style->obtainPseudoStyle(FirstLine);
        QVERIFY(firstLine->testPseudoBit(Before));
        QVERIFY(!firstLine->findPseudoStyle(Before));
        QVERIFY(!firstLine->obtainPseudoStyle(Before));

        // A pseudo style the render tree still holds outlives the element's style.
        before->ref();
        style.style->deref();
        // A new referenced style goes into the holder, so its destructor has something to release.
        // The old one has already been given up by hand.
        style.style = new RenderStyle;
        style.style->ref();
        QCOMPARE(before->pseudoKind(), int(Before));
        before->deref();
    }

    // Each row names a change and the level it must cause. The change string does double duty: its
    // beginning or full text sets up the display and position of both styles, and its text or
    // ending selects what is altered in the second one.
    void compareForChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<int>("level");
        // The empty name matches no branch in the test, so the second style stays an untouched
        // copy.
        QTest::newRow("itself") << "" << int(StyleChangeLevel::Same);
        QTest::newRow("cursor") << "cursor" << int(StyleChangeLevel::Same);
        QTest::newRow("user input") << "user-input" << int(StyleChangeLevel::Same);
        QTest::newRow("content") << "content" << int(StyleChangeLevel::Same);
        QTest::newRow("color") << "color" << int(StyleChangeLevel::Repaint);
        QTest::newRow("visibility") << "visibility" << int(StyleChangeLevel::Repaint);
        QTest::newRow("background") << "background" << int(StyleChangeLevel::Repaint);
        QTest::newRow("opacity") << "opacity" << int(StyleChangeLevel::Repaint);
        QTest::newRow("text shadow") << "shadow" << int(StyleChangeLevel::Repaint);
        QTest::newRow("width") << "width" << int(StyleChangeLevel::Rebuild);
        QTest::newRow("text decoration") << "text-decoration" << int(StyleChangeLevel::Rebuild);
        QTest::newRow("font size") << "font-size" << int(StyleChangeLevel::Rebuild);
        QTest::newRow("quirks bit") << "quirks" << int(StyleChangeLevel::Rebuild);
        QTest::newRow("margin of static box") << "margin" << int(StyleChangeLevel::Rebuild);
        QTest::newRow("float on table cell") << "cell-float" << int(StyleChangeLevel::Rebuild);
        QTest::newRow("float on block") << "block-float" << int(StyleChangeLevel::Rebuild);
        QTest::newRow("float on inline") << "float" << int(StyleChangeLevel::Rebuild);
        QTest::newRow("text-align") << "text-align" << int(StyleChangeLevel::Relayout);
        // The list type counts only for a box displayed as a list item. The same change on a
        // block, in the next row, must be reported as no change.
        QTest::newRow("list type of list item") << "list-item-type" << int(StyleChangeLevel::Relayout);
        QTest::newRow("list type of block") << "block-list-type" << int(StyleChangeLevel::Same);
        QTest::newRow("overflow") << "overflow" << int(StyleChangeLevel::Relayout);
        // An inline box moves with vertical-align as a block does: its lines are laid out again.
        QTest::newRow("vertical-align of inline") << "inline-valign" << int(StyleChangeLevel::Relayout);
        QTest::newRow("vertical-align of block") << "block-valign" << int(StyleChangeLevel::Relayout);
        QTest::newRow("top of relative box") << "relative-top" << int(StyleChangeLevel::Reposition);
        // One offset on an absolute box is not enough for a mere move: with left still auto a
        // relayout is expected. The next row sets both top and left and gets Reposition, which a
        // relative box gets for top alone.
        QTest::newRow("top of absolute box") << "absolute-top" << int(StyleChangeLevel::Relayout);
        QTest::newRow("top and left of absolute box") << "absolute-top-left" << int(StyleChangeLevel::Reposition);
        QTest::newRow("margin of relative box") << "relative-margin" << int(StyleChangeLevel::Relayout);
        QTest::newRow("position changes") << "position" << int(StyleChangeLevel::Rebuild);
        QTest::newRow("svg block") << "svg" << int(StyleChangeLevel::Relayout);
        // Only the presence of the pseudo style differs here, which asks for a repaint. A
        // different font inside it, as in the next row, asks for a rebuild.
        QTest::newRow("first-line appears") << "first-line" << int(StyleChangeLevel::Repaint);
        QTest::newRow("first-line font") << "first-line-font" << int(StyleChangeLevel::Rebuild);
        QTest::newRow("selection colour") << "selection-color" << int(StyleChangeLevel::Repaint);
        QTest::newRow("selection width") << "selection-width" << int(StyleChangeLevel::Rebuild);
    }
    // Builds two styles that are alike except for the named change and compares them. Setup that
    // both sides need must come before the copy is made, or it would count as part of the change.
    void compareForChange()
    {
        QFETCH(QString, change);
        QFETCH(int, level);
        Held before;
        if (change == "cell-float")
            before->setDisplay(RenderStyle::TableCell);
        if (change.startsWith("block") || change == "margin")
            before->setDisplay(RenderStyle::Block);
        if (change == "list-item-type")
            before->setDisplay(RenderStyle::ListItem);
        if (change.startsWith("relative"))
            before->setPosition(RenderStyle::RelativePosition);
        if (change.startsWith("absolute"))
            before->setPosition(RenderStyle::AbsolutePosition);
        // For "first-line" the bit is cleared again, so that the pseudo style exists on the second
        // side only. For "first-line-font" it stays, and both sides have one to compare.
        if (change.startsWith("first-line")) {
            before->obtainPseudoStyle(FirstLine);
            if (change == "first-line")
                before->setPseudoBit(FirstLine, false);
        }
        if (change.startsWith("selection"))
            before->obtainPseudoStyle(Selection);

        // A copy carries the pseudo bits but not the chain: give it pseudo styles of its own.
        Held after(new RenderStyle(*before.style));
        // The copied bit is cleared first, so that it does not promise a pseudo style that the
        // copy lacks. A new one is then obtained only for the kind under test.
        for (int kind : {int(FirstLine), int(Selection)}) {
            if (before->testPseudoBit(kind) || change == "first-line") {
                after->setPseudoBit(kind, false);
                if (kind == FirstLine ? change.startsWith("first-line") : change.startsWith("selection"))
                    after->obtainPseudoStyle(kind);
            }
        }

        if (change == "cursor")
            after->setCursor(4);
        else if (change == "user-input")
            after->setUserInput(RenderStyle::UserInputEnabled);
        else if (change == "content")
            after->appendTextContent(DOM::DOMString("x"));
        else if (change == "color")
            after->setColor(Qt::red);
        else if (change == "visibility")
            after->setVisibility(RenderStyle::Hidden);
        else if (change == "background")
            after->setBackgroundColor(Qt::red);
        else if (change == "opacity")
            after->setOpacity(0.5f);
        else if (change == "shadow")
            after->installTextShadow(new StyleShadow(1, 1, 0, Qt::gray), false);
        else if (change == "width" || change == "selection-width")
            (change == "width" ? after.style : after->findPseudoStyle(Selection))->setWidth(Length(10, Fixed));
        else if (change == "selection-color")
            after->findPseudoStyle(Selection)->setColor(Qt::red);
        else if (change == "text-decoration")
            after->setTextDecoration(RenderStyle::Underline);
        else if (change == "font-size")
            after->setFontSize(20);
        else if (change == "first-line-font")
            after->findPseudoStyle(FirstLine)->setFontSize(30);
        else if (change == "quirks")
            after->setQuirksDocument(true);
        else if (change == "margin" || change == "relative-margin")
            after->setMarginTop(Length(3, Fixed));
        else if (change.endsWith("float"))
            after->setFloating(RenderStyle::FloatLeft);
        else if (change == "text-align")
            after->setTextAlign(RenderStyle::TextAlignRight);
        else if (change.endsWith("list-type") || change.endsWith("item-type"))
            after->setListStyleType(3);
        else if (change == "overflow")
            after->setOverflowX(RenderStyle::OverflowHidden);
        else if (change.endsWith("valign"))
            after->setVerticalAlign(RenderStyle::Middle);
        else if (change == "relative-top" || change == "absolute-top")
            after->setTop(Length(5, Fixed));
        else if (change == "absolute-top-left") {
            after->setTop(Length(5, Fixed));
            after->setLeft(Length(5, Fixed));
        } else if (change == "position") {
            // The offset is set along with the new position, to show that the change of position
            // decides the level.
            after->setPosition(RenderStyle::AbsolutePosition);
            after->setTop(Length(5, Fixed));
        } else if (change == "svg")
            after->accessSvgStyle().inheritedFlags = 1;
        QCOMPARE(int(before->compareForChange(after.style)), level);
    }

    void normalizeBackgroundLayers()
    {
        using Layer = StyleBackgroundLayer;
        // Any non-null value will do, as the layers are only asked whether they have an image. It
        // points at no object, so nothing reached from these tests may dereference it.
        CachedImage* image = reinterpret_cast<CachedImage*>(quintptr(0x10));
        {
            // Values given for the first layer only repeat over the others.
            Held style;
            // The access call gives the style its own background group before the layers are
            // edited, so the default style's layer stays as it was.
            Layer& first = style->accessBackgroundLayers();
            first.image = image;
            first.setRepeat(3);
            first.setBits = Layer::ImageSet | Layer::RepeatSet;
            first.next = new Layer;
            first.next->image = image;
            first.next->setBits = Layer::ImageSet;
            style->normalizeBackgroundLayers();
            QCOMPARE(style->backgroundLayers().next->repeat(), 3);
            QVERIFY(style->backgroundLayers().next->isSet(Layer::RepeatSet));
            // No layer was given a clip, so there was nothing to repeat and the bit must stay
            // clear. Only properties that some layer sets are filled in.
            QVERIFY(!style->backgroundLayers().next->isSet(Layer::ClipSet));
        }
        {
            // A layer without image ends the list.
            Held style;
            Layer& first = style->accessBackgroundLayers();
            first.image = image;
            first.setBits = Layer::ImageSet;
            first.next = new Layer;
            // The third layer has an image, but it comes after one without. The list is cut at the
            // gap, so this layer must go too.
            first.next->next = new Layer;
            first.next->next->image = image;
            first.next->next->setBits = Layer::ImageSet;
            style->normalizeBackgroundLayers();
            QVERIFY(!style->backgroundLayers().next);
        }
        {
            // Two given positions cycle over four layers: 1, 2, 1, 2.
            Held style;
            Layer* layer = &style->accessBackgroundLayers();
            for (int i = 0; i < 4; ++i) {
                layer->image = image;
                layer->setBits = Layer::ImageSet;
                if (i < 2) {
                    layer->xPosition = Length(i + 1, Fixed);
                    layer->setBits |= Layer::XPositionSet;
                }
                // The fourth layer gets no successor, so the pointer becomes null exactly when the
                // loop ends.
                if (i < 3)
                    layer->next = new Layer;
                layer = layer->next;
            }
            style->normalizeBackgroundLayers();
            QList<int> positions;
            for (const Layer* l = &style->backgroundLayers(); l; l = l->next)
                positions << l->xPosition.value();
            QCOMPARE(positions, QList<int>({1, 2, 1, 2}));
        }
    }

    // Text joins a preceding text item, and empty requests add nothing: a null string here, and a
    // null image and a quote of 0 further down.
    void contentList()
    {
        Held style;
        style->appendTextContent(DOM::DOMString("a"));
        style->appendTextContent(DOM::DOMString());
        style->appendTextContent(DOM::DOMString("b"));
        QCOMPARE(style->contentList()->text.string(), QStringLiteral("ab"));
        QVERIFY(!style->contentList()->next);

        Held mixed;
        CachedImage* image = reinterpret_cast<CachedImage*>(quintptr(0x10));
        mixed->appendTextContent(DOM::DOMString("a"));
        mixed->appendImageContent(image);
        mixed->appendImageContent(nullptr);
        mixed->appendQuoteContent(0);
        mixed->appendTextContent(DOM::DOMString("b"));
        int items = 0;
        for (const StyleContentItem* item = mixed->contentList(); item; item = item->next)
            ++items;
        // The three items are "a", the image and "b". The second text cannot join the first
        // because the image stands between them.
        QCOMPARE(items, 3);

        Held copy;
        copy->copyContentList(mixed->contentList());
        QVERIFY(copy->contentList() != mixed->contentList());
        QVERIFY(*copy->contentList() == *mixed->contentList());
        // An explicit "no content" is itself an item, of kind 0, so hasContent() is true. Clearing
        // removes the item and returns to the state where nothing was specified.
        copy->setNoContent();
        QVERIFY(copy->hasContent());
        QCOMPARE(int(copy->contentList()->kind), 0);
        copy->clearContentList();
        QVERIFY(!copy->hasContent());

        // Equal lists, and no counter directives on either side.
        Held again;
        again->appendTextContent(DOM::DOMString("ab"));
        QVERIFY(*again.style == *style.style);
    }

    // Appending to an empty list simply starts it. Replacing drops the whole chain, so after the
    // third call neither of the earlier shadows remains.
    void textShadowInstall()
    {
        Held style;
        style->installTextShadow(new StyleShadow(1, 0, 0, Qt::red), true);
        QCOMPARE(style->textShadow()->x, 1);
        style->installTextShadow(new StyleShadow(2, 0, 0, Qt::red), true);
        QCOMPARE(style->textShadow()->next->x, 2);
        style->installTextShadow(new StyleShadow(3, 0, 0, Qt::red), false);
        QCOMPARE(style->textShadow()->x, 3);
        QVERIFY(!style->textShadow()->next);
    }

    // The two calls count depth differently: the outermost pair is open 1 with close 0, and the
    // next pair is open 2 with close 1. Opening at depth 0 also gives the outer quote.
    void quotesWithoutValue()
    {
        Held style;
        QCOMPARE(style->openQuoteText(0), QStringLiteral("\""));
        QCOMPARE(style->openQuoteText(1), QStringLiteral("\""));
        QCOMPARE(style->openQuoteText(2), QStringLiteral("'"));
        QCOMPARE(style->closeQuoteText(0), QStringLiteral("\""));
        QCOMPARE(style->closeQuoteText(1), QStringLiteral("'"));
    }

    void counterDirectives()
    {
        // Builds a directive list from name and number pairs, in the order given. Names may
        // repeat, which the checks below depend on.
        auto list = [](std::initializer_list<std::pair<const char*, int>> directives) {
            DOM::CSSValueListImpl* l = new DOM::CSSValueListImpl;
            for (const auto& d : directives)
                l->append(new DOM::CounterActImpl(DOM::DOMString(d.first), qint16(d.second)));
            return l;
        };
        Held style;
        style->setCounterIncrementList(list({{"a", 2}, {"b", 1}, {"a", 3}}));
        style->setCounterResetList(list({{"a", 1}, {"a", 7}}));
        // Repeated increments add up, 2 + 3 = 5, while of repeated resets the last one wins and
        // gives 7. A name without a directive yields 0, so the names... calls are needed to tell
        // "absent" from "zero".
        QCOMPARE(style->counterIncrementFor(DOM::DOMString("a")), 5);
        QCOMPARE(style->counterIncrementFor(DOM::DOMString("c")), 0);
        QCOMPARE(style->counterResetFor(DOM::DOMString("a")), 7);
        QVERIFY(style->namesCounterReset(DOM::DOMString("a")));
        QVERIFY(!style->namesCounterReset(DOM::DOMString("b")));
        QVERIFY(style->namesCounterIncrement(DOM::DOMString("b")));

        // The sum is held in 16 bits: it saturates instead of turning negative.
        Held big;
        big->setCounterIncrementList(list({{"a", 30000}, {"a", 30000}}));
        // 30000 + 30000 = 60000 lies above the 16-bit maximum of 32767, so the maximum is
        // returned.
        QCOMPARE(big->counterIncrementFor(DOM::DOMString("a")), 32767);

        // Equal content with and without counter lists.
        Held plain;
        Held withReset;
        QVERIFY(*plain.style == *withReset.style);
        withReset->setCounterResetList(list({{"a", 1}}));
        QVERIFY(*plain.style != *withReset.style);
        Held sameReset;
        sameReset->setCounterResetList(list({{"a", 1}}));
        // The two lists are separate objects with the same directives, so styles compare them by
        // content and not by address.
        QVERIFY(*sameReset.style == *withReset.style);
        sameReset->setCounterResetList(list({{"a", 2}}));
        QVERIFY(*sameReset.style != *withReset.style);

        // A copy of the group shares the list.
        Held copy(new RenderStyle(*style.style));
        copy->setWidth(Length(1, Fixed));
        copy->appendTextContent(DOM::DOMString("x"));
        // Adding text detached the content group, yet the copy still refers to the same list
        // object. The text itself must not show up in the style it was copied from.
        QCOMPARE(copy->counterResetList(), style->counterResetList());
        QVERIFY(!style->hasContent());
    }

    // With a value set, its levels replace the built-in quotes under the same depth rule: open 1
    // and close 0 use the first level, open 2 the second.
    void quotesFromAValue()
    {
        DOM::QuotesValueImpl* quotes = new DOM::QuotesValueImpl;
        quotes->addLevel(QStringLiteral("<<"), QStringLiteral(">>"));
        quotes->addLevel(QStringLiteral("<"), QStringLiteral(">"));
        Held style;
        style->setQuotesValue(quotes);
        QCOMPARE(style->openQuoteText(1), QStringLiteral("<<"));
        QCOMPARE(style->openQuoteText(2), QStringLiteral("<"));
        QCOMPARE(style->closeQuoteText(0), QStringLiteral(">>"));
        // Children share the value through the inherited group.
        Held child;
        child->inheritFrom(style.style);
        QCOMPARE(child->quotes(), style->quotes());
    }

    // Each field is narrower than the int its setter takes, and out-of-range input must stop at
    // the nearest limit. Cut to 12 bits, a border of 5000 would become 904 and one of 65536 would
    // become 0; both must be stored as 4095.
    void packedFieldsClampInsteadOfWrapping_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("stored");
        QTest::newRow("border 5000px") << "border" << 5000 << 4095;
        QTest::newRow("border 65536px") << "border" << 65536 << 4095;
        QTest::newRow("border 12px") << "border" << 12 << 12;
        QTest::newRow("border -1px") << "border" << -1 << 0;
        QTest::newRow("outline 5000px") << "outline" << 5000 << 4095;
        QTest::newRow("font size 70000px") << "font-size" << 70000 << 32767;
        QTest::newRow("font size -3px") << "font-size" << -3 << 0;
        // Spacing is signed, with limits 32767 and -32768. Cut to 16 bits, 40000 would turn into
        // -25536 and pull letters together instead of spreading them.
        QTest::newRow("letter spacing 40000px") << "letter-spacing" << 40000 << 32767;
        QTest::newRow("word spacing -40000px") << "word-spacing" << -40000 << -32768;
        QTest::newRow("border spacing 70000px") << "border-spacing" << 70000 << 32767;
        QTest::newRow("widows 100000") << "widows" << 100000 << 32767;
    }
    void packedFieldsClampInsteadOfWrapping()
    {
        QFETCH(QString, field);
        QFETCH(int, value);
        QFETCH(int, stored);
        Held style;
        int got = 0;
        if (field == "border") {
            // The style has to be set first, since an edge with style None reports width 0
            // whatever is stored.
            style->setBorderStyle(RenderStyle::TopSide, StyleBorderEdge::Solid);
            style->setBorderWidth(RenderStyle::TopSide, value);
            got = style->border(RenderStyle::TopSide).width();
            // Checks that a width beyond its range does not spill over into the style of the same
            // edge.
            QCOMPARE(style->border(RenderStyle::TopSide).style(), int(StyleBorderEdge::Solid));
        } else if (field == "outline") {
            style->setOutlineStyle(StyleBorderEdge::Solid);
            style->setOutlineWidth(value);
            got = style->outline().width();
        } else if (field == "font-size") {
            style->setFontSize(value);
            got = style->fontData().pixelSize;
        } else if (field == "letter-spacing") {
            style->setLetterSpacing(value);
            got = style->fontData().letterSpacing;
        } else if (field == "word-spacing") {
            style->setWordSpacing(value);
            got = style->fontData().wordSpacing;
        } else if (field == "border-spacing") {
            style->setHorizontalBorderSpacing(value);
            got = style->horizontalBorderSpacing();
        } else if (field == "widows") {
            style->setWidows(value);
            got = style->widows();
        }
        QCOMPARE(got, stored);
    }

    // A corner counts as rounded only when both its radii are non-zero, so a horizontal radius
    // alone is not enough. The last check shows that the write went to this style's own copy and
    // not to the default.
    void roundedCorners()
    {
        Held style;
        style->accessCornerRadii().topLeft.horizontal = Length(4, Fixed);
        QVERIFY(!style->hasRoundedCorner());
        style->accessCornerRadii().topLeft.vertical = Length(4, Fixed);
        QVERIFY(style->hasRoundedCorner());
        QVERIFY(!RenderStyle::defaultStyle()->hasRoundedCorner());
    }

    // Cleanup gives up the default style while another style still uses some of its groups. The
    // colour was written and is this style's own; the width is read from a group that came from
    // the default.
    void cleanupFreesTheDefaultButNotItsUsers()
    {
        Held style;
        style->setColor(Qt::red);
        RenderStyle::cleanup();
        // The groups the style still shares stay alive through their counts.
        QCOMPARE(style->color(), QColor(Qt::red));
        QCOMPARE(style->width(), Length());
        // Creating a style after the cleanup must work as well, so a default has to be available
        // again on demand.
        Held fresh;
        QVERIFY(!fresh->sharesGroupsWith(*style.style));
    }
};

// Generates a main() that runs the slots of the class. Because the class is declared in a source
// file, the moc output has to be included after it, or its meta-object code would not be built.
QTEST_MAIN(RenderStyleTest)

#include "tst_render_style.moc"
