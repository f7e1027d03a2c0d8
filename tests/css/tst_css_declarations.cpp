/*
 * Exercises CSS declaration blocks through setting, reading, removing, copying and writing them
 * back as text. A test usually fills a Block from text or from ready-made values, changes it, and
 * compares cssText(), whose order shows where each declaration ended up. Shorthands are checked as
 * text built from their longhands on request. Tests of change notices put a TestCSSServices object
 * in place first and read the calls it recorded, clearing that list between steps so that only the
 * step under test is seen.
 */
#include "cssom_test_support.h"

#include "css/css_names.h"
#include "css/css_rule_impl.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_value_impl.h"

#include <QtTest>

using namespace DOM;
using P = CSSPrimitiveValueImpl;

namespace {

// Holds one reference to a declaration block for the length of a scope. A null text leaves the
// block as constructed, while an empty but non-null text still goes through setCssText(). Passing
// b lets a test supply another kind of block, as changeNotices() does with an inline style.
struct Block {
    explicit Block(const QString& text = QString(), CSSStyleDeclarationImpl* b = nullptr)
        : block(b ? b : new CSSStyleDeclarationImpl(nullptr))
    {
        block->ref();
        if (!text.isNull())
            block->setCssText(DOMString(text));
    }
    ~Block() { block->deref(); }
    CSSStyleDeclarationImpl* operator->() const { return block; }
    CSSStyleDeclarationImpl* block;
};

} // namespace

class CSSDeclarationsTest : public QObject {
    Q_OBJECT
private slots:
    void laterSetReplaces();
    void priority();
    void emptyTextRemoves();
    void priorityText_data();
    void priorityText();
    void unknownNames_data();
    void unknownNames();
    void shorthandText_data();
    void shorthandText();
    void layeredBackground();
    void positionInBlockText();
    void removeShorthand();
    void emptyBlock();
    void keywordForm();
    void hostileValuesReadBack();
    void changeNotices();
    void presentationalKeepsMode();
    void copy();

private:
    TestCSSParser m_parser;
};

void CSSDeclarationsTest::laterSetReplaces()
{
    Block b(QStringLiteral("color: red; width: 1px"));
    QVERIFY(b->setProperty(DOMString("color"), DOMString("blue"), DOMString("")));
    // A replaced declaration does not keep its place: color was entry 0, is taken out and goes in
    // again at the end, so the count stays 2 and item(1) is color.
    QCOMPARE(b->length(), 2ul);
    QCOMPARE(b->item(1).string(), QStringLiteral("color"));
    QCOMPARE(b->getPropertyValue(DOMString("color")).string(), QStringLiteral("blue"));
    QCOMPARE(b->cssText().string(), QStringLiteral("width: 1px; color: blue; "));
    // Text that does not parse changes nothing.
    QVERIFY(!b->setProperty(DOMString("color"), DOMString("nosuchcolour"), DOMString("")));
    QCOMPARE(b->getPropertyValue(DOMString("color")).string(), QStringLiteral("blue"));

    // From the middle, the front and the end of a longer block, the others keeping their order.
    Block c(QStringLiteral("top: 1px; left: 2px; width: 3px; height: 4px"));
    QVERIFY(c->setProperty(CSS_PROP_LEFT, DOMString("5px"), false));
    QCOMPARE(c->cssText().string(), QStringLiteral("top: 1px; width: 3px; height: 4px; left: 5px; "));
    QVERIFY(c->setProperty(CSS_PROP_TOP, DOMString("6px"), true));
    QCOMPARE(c->cssText().string(), QStringLiteral("width: 3px; height: 4px; left: 5px; top: 6px !important; "));
    // Here top is already last, so the order stays the same and only the value changes. Both
    // values are important, so the new one may replace the old.
    QVERIFY(c->setProperty(CSS_PROP_TOP, DOMString("7px"), true));
    QCOMPARE(c->cssText().string(), QStringLiteral("width: 3px; height: 4px; left: 5px; top: 7px !important; "));
    QCOMPARE(c->length(), 4ul);
    QCOMPARE(c->item(3).string(), QStringLiteral("top"));

    // The same past the few entries a block keeps in place, and a removal from the middle.
    Block d(QStringLiteral("top: 1px; left: 2px; width: 3px; height: 4px; color: red; z-index: 5"));
    // Six declarations to start with: left moves to the end, right is added as a seventh, and
    // taking height out of the middle brings the count back to six.
    QVERIFY(d->setProperty(CSS_PROP_LEFT, DOMString("6px"), false));
    QVERIFY(d->setProperty(CSS_PROP_RIGHT, DOMString("7px"), false));
    d->removeProperty(CSS_PROP_HEIGHT);
    QCOMPARE(
        d->cssText().string(), QStringLiteral("top: 1px; width: 3px; color: red; z-index: 5; left: 6px; right: 7px; "));
    QCOMPARE(d->length(), 6ul);
}

void CSSDeclarationsTest::priority()
{
    Block b(QStringLiteral("color: red !important"));
    // The value parses, but a normal value does not replace an important one.
    QVERIFY(b->setProperty(CSS_PROP_COLOR, DOMString("blue"), false));
    QCOMPARE(b->getPropertyValue(CSS_PROP_COLOR).string(), QStringLiteral("red"));
    QCOMPARE(b->getPropertyPriority(DOMString("color")).string(), QStringLiteral("important"));
    b->setProperty(CSS_PROP_COLOR, DOMString("green"), true);
    QCOMPARE(b->getPropertyValue(CSS_PROP_COLOR).string(), QStringLiteral("green"));
    QCOMPARE(b->length(), 1ul);
    QCOMPARE(b->cssText().string(), QStringLiteral("color: green !important; "));
    // A property that is not in the block has an empty priority text, the same as one set without
    // priority would be expected to show.
    QCOMPARE(b->getPropertyPriority(DOMString("width")).string(), QString(""));
}

void CSSDeclarationsTest::emptyTextRemoves()
{
    Block b(QStringLiteral("color: red; width: 1px"));
    int code = -1;
    // Empty value text is a removal and counts as success. The code starts at -1, so reading 0
    // afterwards shows that the call wrote it.
    QVERIFY(b->setProperty(CSS_PROP_COLOR, DOMString(""), false, code));
    QCOMPARE(code, 0);
    QCOMPARE(b->cssText().string(), QStringLiteral("width: 1px; "));
}

void CSSDeclarationsTest::priorityText_data()
{
    QTest::addColumn<QString>("priority");
    QTest::addColumn<bool>("important");
    QTest::newRow("none") << "" << false;
    QTest::newRow("lower") << "important" << true;
    QTest::newRow("capitals") << "IMPORTANT" << true;
    // The word is looked for anywhere in the text and in any letter case, so a longer phrase that
    // contains it also makes the declaration important.
    QTest::newRow("inside a phrase") << "very Important please" << true;
    QTest::newRow("other word") << "urgent" << false;
}

void CSSDeclarationsTest::priorityText()
{
    QFETCH(QString, priority);
    QFETCH(bool, important);
    Block b;
    QVERIFY(b->setProperty(DOMString("color"), DOMString("red"), DOMString(priority)));
    QCOMPARE(b->getPropertyPriority(CSS_PROP_COLOR), important);
}

void CSSDeclarationsTest::unknownNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("id");
    QTest::newRow("known") << "color" << int(CSS_PROP_COLOR);
    QTest::newRow("upper case") << "COLOR" << int(CSS_PROP_COLOR);
    QTest::newRow("extension") << "-orvel-marquee" << int(CSS_PROP_ORVEL_MARQUEE);
    QTest::newRow("33 characters") << QString(33, QLatin1Char('a')) << 0;
    // The two bytes are the UTF-8 form of one letter with code 252, so the name is five characters
    // long with the last one above 126.
    QTest::newRow("above 126") << QString::fromUtf8("colo\xc3\xbc") << 0;
    QTest::newRow("unknown") << "colour" << 0;
    QTest::newRow("empty") << "" << 0;
}

void CSSDeclarationsTest::unknownNames()
{
    QFETCH(QString, name);
    QFETCH(int, id);
    QCOMPARE(CSSStyleDeclarationImpl::propertyID(DOMString(name)), id);
    // Rows with an id are done once the lookup matches. An id of 0 means the name is no known
    // property, and the rest checks how a block treats such a name.
    if (id)
        return;
    Block b(QStringLiteral("color: red"));
    // A known-good value is used, so the refusal can only come from the name. Reads and the
    // removal then give null, and the color already in the block stays.
    QVERIFY(!b->setProperty(DOMString(name), DOMString("red"), DOMString("")));
    QVERIFY(b->getPropertyValue(DOMString(name)).isNull());
    QVERIFY(!b->getPropertyCSSValue(DOMString(name)));
    QVERIFY(b->removeProperty(DOMString(name)).isNull());
    QCOMPARE(b->length(), 1ul);
}

// A null text in the last column means that the shorthand cannot be written from the declarations
// given, which is a different result from an empty text.
void CSSDeclarationsTest::shorthandText_data()
{
    QTest::addColumn<QString>("declarations");
    QTest::addColumn<QString>("shorthand");
    QTest::addColumn<QString>("text");

    const QString sides = QStringLiteral("margin-top: %1; margin-right: %2; margin-bottom: %3; margin-left: %4");
    // Left equals right and bottom equals top, so both are dropped and 1px 2px 1px 2px shortens to
    // two values.
    QTest::newRow("margin pairs") << sides.arg("1px", "2px", "1px", "2px") << "margin"
                                  << "1px 2px";
    QTest::newRow("margin equal") << sides.arg("1px", "1px", "1px", "1px") << "margin"
                                  << "1px";
    QTest::newRow("margin three") << sides.arg("1px", "2px", "3px", "2px") << "margin"
                                  << "1px 2px 3px";
    QTest::newRow("margin four") << sides.arg("1px", "2px", "3px", "4px") << "margin"
                                 << "1px 2px 3px 4px";
    // Left can be dropped only when it equals right. Here 2px differs from 1px, so all four values
    // are written although the first three are equal.
    QTest::newRow("left differs only") << sides.arg("1px", "1px", "1px", "2px") << "margin"
                                       << "1px 1px 1px 2px";
    // The keyword inherit applies to a whole shorthand, so it cannot stand for one side among
    // lengths, and no text is built.
    QTest::newRow("margin inherit") << sides.arg("1px", "inherit", "1px", "1px") << "margin" << QString();
    QTest::newRow("margin missing") << "margin-top: 1px; margin-right: 1px; margin-bottom: 1px"
                                    << "margin" << QString();
    // One border value cannot express four different widths, so the width is left out, while style
    // and color agree on all sides and are still written.
    QTest::newRow("border widths differ")
        << "border-top-width: 1px; border-right-width: 2px; border-bottom-width: 1px; border-left-width: 1px; "
           "border-top-style: solid; border-right-style: solid; border-bottom-style: solid; border-left-style: solid; "
           "border-top-color: red; border-right-color: red; border-bottom-color: red; border-left-color: red"
        << "border"
        << "solid red";
    // The parts come out in the order of the shorthand, not of the block: color is declared first
    // but written after the width. The style is not set and is left out.
    QTest::newRow("border top") << "border-top-color: red; border-top-width: 2px"
                                << "border-top"
                                << "2px red";
    QTest::newRow("list style") << "list-style-image: none; list-style-type: disc"
                                << "list-style"
                                << "disc none";
    QTest::newRow("outline none set") << "color: red"
                                      << "outline" << QString();
    // A missing axis is filled in with 0%, so setting only x to 10px reads as 10px 0%.
    QTest::newRow("position x only") << "background-position-x: 10px"
                                     << "background-position"
                                     << "10px 0%";
    QTest::newRow("position y only") << "background-position-y: 10px"
                                     << "background-position"
                                     << "0% 10px";
    QTest::newRow("font is not built") << "font-style: italic; font-weight: bold"
                                       << "font" << QString();
}

void CSSDeclarationsTest::shorthandText()
{
    QFETCH(QString, declarations);
    QFETCH(QString, shorthand);
    QFETCH(QString, text);
    Block b(declarations);
    const DOMString value = b->getPropertyValue(DOMString(shorthand));
    // Null is compared separately because comparing two QStrings treats null and empty as equal,
    // which would hide the difference the rows rely on.
    QCOMPARE(value.isNull(), text.isNull());
    QCOMPARE(value.string(), text);
}

// Builds a background with two layers by hand, without the parser, to see how single values are
// spread over the layers when the shorthand is written.
void CSSDeclarationsTest::layeredBackground()
{
    Block b;
    auto* images = new CSSValueListImpl(true);
    images->append(new P(DOMString("a.png"), P::CSS_URI));
    images->append(new P(DOMString("b.png"), P::CSS_URI));
    b->mergeParsedProperty(new CSSProperty(CSS_PROP_BACKGROUND_IMAGE, images));
    b->mergeParsedProperty(new CSSProperty(CSS_PROP_BACKGROUND_COLOR, new P(CSS_VAL_RED)));
    // The last argument marks the value as implicit. That is what wasSetImplicitly() reports
    // below, and the repeat does not appear in the shorthand text.
    b->mergeParsedProperty(new CSSProperty(CSS_PROP_BACKGROUND_REPEAT, new CSSInitialValueImpl(true), false, true));
    b->mergeParsedProperty(new CSSProperty(CSS_PROP_BACKGROUND_SIZE, new P(CSS_VAL_CONTAIN)));
    // The single size goes with the first layer. A size is written after a position and a slash,
    // so 0% 0% appears although no position was set. The color is written with the last layer
    // only.
    QCOMPARE(b->getPropertyValue(CSS_PROP_BACKGROUND).string(),
        QStringLiteral("url(\"a.png\") 0% 0% / contain, url(\"b.png\") red"));
    QVERIFY(b->wasSetImplicitly(CSS_PROP_BACKGROUND_REPEAT));
    QVERIFY(!b->wasSetImplicitly(CSS_PROP_BACKGROUND_COLOR));
}

void CSSDeclarationsTest::positionInBlockText()
{
    // The two axes are joined into one declaration with x first, whatever their order in the
    // block, and it follows the other declarations.
    Block same(QStringLiteral("background-position-y: 20px; color: red; background-position-x: 10px"));
    QCOMPARE(same->cssText().string(), QStringLiteral("color: red; background-position: 10px 20px; "));
    // One declaration carries one priority, so when only y is important the two axes have to be
    // written separately.
    Block mixed(QStringLiteral("background-position-y: 20px !important; color: red; background-position-x: 10px"));
    QCOMPARE(mixed->cssText().string(),
        QStringLiteral("color: red; background-position-x: 10px; background-position-y: 20px !important; "));
    Block important(QStringLiteral("background-position-x: 1px !important; background-position-y: 2px !important"));
    QCOMPARE(important->cssText().string(), QStringLiteral("background-position: 1px 2px !important; "));
}

void CSSDeclarationsTest::removeShorthand()
{
    Block b(QStringLiteral("margin-top: 1px; color: red; margin-left: 2px; margin-right: 1px; margin-bottom: 3px"));
    // Removing a shorthand takes out all four sides wherever they stand in the block, but returns
    // null. Removing a longhand, as with color below, returns its old text.
    QVERIFY(b->removeProperty(DOMString("margin")).isNull());
    QCOMPARE(b->cssText().string(), QStringLiteral("color: red; "));
    QCOMPARE(b->removeProperty(DOMString("color")).string(), QStringLiteral("red"));
    QCOMPARE(b->length(), 0ul);
}

void CSSDeclarationsTest::emptyBlock()
{
    // No text is passed, so setCssText() is not called and the block is queried just as its
    // constructor left it. The reads give null, zero or false, and the removal at the end has
    // nothing to find.
    Block b;
    QCOMPARE(b->length(), 0ul);
    QVERIFY(b->cssText().isNull());
    QVERIFY(b->getPropertyValue(CSS_PROP_MARGIN).isNull());
    QVERIFY(b->getPropertyValue(CSS_PROP_COLOR).isNull());
    QVERIFY(b->item(0).isNull());
    QVERIFY(!b->getPropertyPriority(CSS_PROP_COLOR));
    QVERIFY(!b->wasSetImplicitly(CSS_PROP_COLOR));
    b->removeProperty(CSS_PROP_COLOR);
}

void CSSDeclarationsTest::keywordForm()
{
    TestCSSServices services;
    Block b(QStringLiteral("display: block; color: red"));
    b->setOwnerElement(TestCSSServices::fakeElement());
    // Clears whatever the setup recorded, so the comparison below sees only the notice caused by
    // setProperty().
    services.calls.clear();
    // This form takes a keyword id in place of text. It replaces and moves the declaration as the
    // text form does, and gives one notice.
    b->setProperty(CSS_PROP_DISPLAY, int(CSS_VAL_NONE), true);
    QCOMPARE(b->cssText().string(), QStringLiteral("color: red; display: none !important; "));
    QCOMPARE(services.calls, QStringList {QStringLiteral("markStyleChanged")});
}

void CSSDeclarationsTest::hostileValuesReadBack()
{
    Block b;
    // Written without quoting or escaping, the semicolons, brackets and quote in these values
    // would end their declaration early, and color:red would become a declaration of its own.
    b->mergeParsedProperty(new CSSProperty(CSS_PROP_FONT_FAMILY, new P(DOMString("x;color:red"), P::CSS_STRING)));
    b->mergeParsedProperty(
        new CSSProperty(CSS_PROP_BACKGROUND_IMAGE, new P(DOMString("x);color:red;y:url(z"), P::CSS_URI)));
    b->mergeParsedProperty(new CSSProperty(CSS_PROP_CONTENT, new P(DOMString("a'\n\\b"), P::CSS_STRING)));
    const QString text = b->cssText().string();
    // The quote and the backslash each get a backslash in front. The newline, code 10, becomes \a
    // followed by a space, which ends the escape; without it a following hex digit would be read
    // as part of the number.
    QCOMPARE(text,
        QStringLiteral("font-family: 'x;color:red'; background-image: url(\"x);color:red;y:url(z\"); "
                       "content: 'a\\'\\a \\\\b'; "));

    // The written text parses back to the same three declarations, values unchanged.
    Block again(text);
    QCOMPARE(again->length(), 3ul);
    QCOMPARE(again->cssText().string(), text);
    // Shows that no color declaration leaked out of the string or the URL.
    QVERIFY(!again->getPropertyCSSValue(CSS_PROP_COLOR));
    auto* content = static_cast<P*>(again->getPropertyCSSValue(CSS_PROP_CONTENT));
    QCOMPARE(content->stringValue().string(), QStringLiteral("a'\n\\b"));
    auto* image = static_cast<P*>(again->getPropertyCSSValue(CSS_PROP_BACKGROUND_IMAGE));
    QCOMPARE(image->stringValue().string(), QStringLiteral("x);color:red;y:url(z"));
}

void CSSDeclarationsTest::changeNotices()
{
    TestCSSServices services;
    {
        Block owned;
        owned->setOwnerElement(TestCSSServices::fakeElement());
        owned->setProperty(CSS_PROP_COLOR, DOMString("red"));
        // Setting the owner element records nothing itself: the one entry comes from the new
        // color.
        QCOMPARE(services.calls, QStringList {QStringLiteral("markStyleChanged")});
    }
    // Runs after the block's scope has ended, so nothing recorded while it was torn down is
    // counted in the next part.
    services.calls.clear();
    {
        // The null text keeps setCssText() from running, so the inline block is still empty when
        // it gets its owner.
        Block inlineStyle(QString(), new CSSInlineStyleDeclarationImpl(nullptr));
        inlineStyle->setOwnerElement(TestCSSServices::fakeElement());
        inlineStyle->setProperty(CSS_PROP_COLOR, DOMString("red"));
        // An inline block gives two notices in this order, the first one about the style
        // attribute. The extra parentheses stop the macro from splitting its arguments at the
        // comma inside the braces.
        QCOMPARE(services.calls,
            (QStringList {QStringLiteral("setInlineStyleChanged"), QStringLiteral("markStyleChanged")}));
        services.calls.clear();
        // The attribute itself changed: nothing to write back.
        inlineStyle->updateFromStyleAttribute(DOMString("color: blue"));
        QCOMPARE(services.calls, QStringList {QStringLiteral("markStyleChanged")});
        QCOMPARE(inlineStyle->cssText().string(), QStringLiteral("color: blue; "));
    }
    services.calls.clear();
    {
        // A declaration inside a sheet's rule has no owner element of its own here, so its change
        // is reported for the sheet, as updateStyleSelector.
        auto* sheet = new CSSStyleSheetImpl(TestCSSServices::fakeOwnerNode());
        sheet->ref();
        sheet->parseString(DOMString("p { color: red }"));
        auto* rule = static_cast<CSSStyleRuleImpl*>(sheet->item(0));
        // A value that does not parse must give no notice. The empty list also shows that parsing
        // the sheet recorded none.
        QVERIFY(!rule->declaration()->setProperty(CSS_PROP_COLOR, DOMString("!!")));
        QVERIFY(services.calls.isEmpty());
        rule->declaration()->setProperty(CSS_PROP_COLOR, DOMString("blue"));
        QCOMPARE(services.calls, QStringList {QStringLiteral("updateStyleSelector")});
        QCOMPARE(rule->declaration()->parentRule(), rule);
        sheet->deref();
    }
}

void CSSDeclarationsTest::presentationalKeepsMode()
{
    Block b;
    QVERIFY(b->useStrictParsing());
    // Setting one presentational value must leave the block's own state alone: strict parsing
    // stays on and the block is not turned into a non-CSS hint, so later values are parsed as
    // before.
    b->setPresentationalProperty(CSS_PROP_WIDTH, DOMString("10px"), false, true);
    QVERIFY(b->useStrictParsing());
    QVERIFY(!b->isNonCSSHint());
    QCOMPARE(b->cssText().string(), QStringLiteral("width: 10px; "));
}

void CSSDeclarationsTest::copy()
{
    Block source(QStringLiteral("color: red !important; width: 1px"));
    Block target(QStringLiteral("height: 2px"));
    // The copy replaces the whole content instead of merging with it: height is gone afterwards
    // and the priority of color comes along.
    target->copyFrom(*source.block);
    QCOMPARE(target->cssText().string(), source->cssText().string());
    // Compares pointers, not texts: both blocks refer to the same value object.
    QCOMPARE(target->getPropertyCSSValue(CSS_PROP_COLOR), source->getPropertyCSSValue(CSS_PROP_COLOR));
    // Copying a block onto itself must keep both declarations, which would be lost if the target
    // were emptied before the source was read.
    target->copyFrom(*target.block);
    QCOMPARE(target->length(), 2ul);
    Block empty;
    target->copyFrom(*empty.block);
    // After a copy from an empty block the target has no list of values at all, rather than a list
    // of length zero.
    QVERIFY(!target->values());
}

QTEST_GUILESS_MAIN(CSSDeclarationsTest)
#include "tst_css_declarations.moc"
