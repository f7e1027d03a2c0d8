#ifndef ORVEL_STYLE_RENDER_STYLE_H
#define ORVEL_STYLE_RENDER_STYLE_H

#include "core/shared.h"
#include "core/small_block_pool.h"
#include "style/style_data_groups.h"
#include "style/svg_style_block.h"

#include <QtGlobal>

namespace DOM {
class CounterImpl;
class CSSValueListImpl;
class QuotesValueImpl;
} // namespace DOM

namespace orvel {

enum PseudoKind {
    NoPseudo = 0,
    FirstLine = 1,
    FirstLetter = 2,
    Selection = 3,
    Before = 4,
    After = 5,
    Replaced = 6,
    Marker = 7
};

// How much work a style change costs the render tree, from none to a new renderer.
enum class StyleChangeLevel { Same = 0, Repaint = 1, Reposition = 2, Relayout = 3, Rebuild = 4 };

// The computed style of an element or of one of its pseudo-elements. The enumerated values
// sit in two packed words (one inherited, one not); everything else lives in data groups
// shared copy-on-write with the parent, the siblings and the process-wide default style.
class RenderStyle : public Shared<RenderStyle> {
public:
    enum Display {
        Inline = 0,
        Block = 1,
        ListItem = 2,
        RunIn = 3,
        Compact = 4,
        InlineBlock = 5,
        Table = 6,
        InlineTable = 7,
        TableRowGroup = 8,
        TableHeaderGroup = 9,
        TableFooterGroup = 10,
        TableRow = 11,
        TableColumnGroup = 12,
        TableColumn = 13,
        TableCell = 14,
        TableCaption = 15,
        DisplayNone = 16
    };
    enum Position { StaticPosition = 0, RelativePosition = 1, AbsolutePosition = 2, FixedPosition = 3 };
    enum Float { NoFloat = 0, FloatLeft = 1, FloatRight = 2, FloatOrvelLeft = 5, FloatOrvelRight = 6 };
    enum Overflow {
        OverflowVisible = 0,
        OverflowHidden = 1,
        OverflowScroll = 2,
        OverflowAuto = 3,
        OverflowMarquee = 4
    };
    enum WhiteSpace { NormalWhiteSpace = 0, Pre = 1, NoWrap = 2, PreWrap = 3, PreLine = 4, OrvelNoWrap = 5 };
    enum TextAlign {
        TextAlignAuto = 0,
        TextAlignLeft = 1,
        TextAlignRight = 2,
        TextAlignCenter = 3,
        TextAlignJustify = 4,
        TextAlignOrvelLeft = 5,
        TextAlignOrvelRight = 6,
        TextAlignOrvelCenter = 7
    };
    enum VerticalAlign {
        Baseline = 0,
        Middle = 1,
        Sub = 2,
        Super = 3,
        TextTop = 4,
        TextBottom = 5,
        Top = 6,
        Bottom = 7,
        BaselineMiddle = 8,
        VerticalAlignLength = 9
    };
    enum Visibility { Visible = 0, Hidden = 1, Collapse = 2 };
    enum TextTransform { Capitalize = 0, Uppercase = 1, Lowercase = 2, NoTextTransform = 3 };
    enum TextDecoration { Underline = 1, Overline = 2, LineThrough = 4, Blink = 8 };
    enum UserInput { UserInputEnabled = 0, UserInputDisabled = 1, UserInputNone = 2 };
    // Bits of the extra flag word that the style resolution itself sets; the others belong to
    // the render tree and the document.
    enum ExtraFlag { InheritsChangesOfParent = 1 };

    static const quint64 DefaultInheritedFlags = Q_UINT64_C(0x1800030000);

    enum DefaultStyleTag { BuildDefaultStyle };

    // Shares every group of the process-wide default style.
    RenderStyle();
    // Builds fresh groups with the initial values; used once, for the default style.
    explicit RenderStyle(DefaultStyleTag);
    // Shares every group of the other style; no pseudo styles.
    RenderStyle(const RenderStyle& other);
    RenderStyle& operator=(const RenderStyle&) = delete;
    ~RenderStyle();

    // One or more for every element a page styles.
    static void* operator new(std::size_t size) { return SmallBlockPool::allocateShared(size); }
    static void operator delete(void* block) { SmallBlockPool::freeShared(block); }

    // Deletes the process-wide default style; the registry calls it at shut-down.
    static void cleanup();
    static const RenderStyle* defaultStyle();

    void inheritFrom(const RenderStyle* parent);

    bool operator==(const RenderStyle& other) const;
    bool operator!=(const RenderStyle& other) const { return !(*this == other); }
    bool inheritedPartDiffers(const RenderStyle* other) const;
    // Called on the old style with the new one.
    StyleChangeLevel compareForChange(const RenderStyle* other) const;
    void shareEqualGroupsWith(const RenderStyle* reference);
    // The same for each pseudo-element style with the reference's of the same kind.
    void shareEqualPseudoGroupsWith(const RenderStyle* reference);

    // Pseudo-element styles.
    bool testPseudoBit(int kind) const;
    void setPseudoBit(int kind, bool on);
    // Asked of every style a box takes, mostly for a kind its rules give it no style of: the kind's bit answers
    // those without a call.
    RenderStyle* findPseudoStyle(int kind) const
    {
        return m_nonInherited & pseudoMask(kind) ? findPseudoStyleInChain(kind) : nullptr;
    }
    RenderStyle* obtainPseudoStyle(int kind);
    int pseudoKind() const { return int(field(m_nonInherited, 38, 4)); }
    void setPseudoKind(int kind) { setField(m_nonInherited, 38, 4, quint64(kind)); }

    quint16 extraFlags() const { return m_extraFlags; }
    bool extraFlag(quint16 bit) const { return m_extraFlags & bit; }
    void setExtraFlag(quint16 bit, bool on) { m_extraFlags = quint16(on ? m_extraFlags | bit : m_extraFlags & ~bit); }
    bool inheritsChangesOfParent() const { return extraFlag(InheritsChangesOfParent); }

    // The packed words, for comparisons done with masks.
    quint64 inheritedFlags() const { return m_inherited; }
    quint64 nonInheritedFlags() const { return m_nonInherited; }

    // Inherited flag word.
    bool emptyCellsHidden() const { return field(m_inherited, 0, 1); }
    void setEmptyCellsHidden(bool v) { setField(m_inherited, 0, 1, v); }
    int captionSide() const { return int(field(m_inherited, 1, 2)); }
    void setCaptionSide(int v) { setField(m_inherited, 1, 2, quint64(v)); }
    int listStyleType() const { return int(field(m_inherited, 3, 6)); }
    void setListStyleType(int v) { setField(m_inherited, 3, 6, quint64(v)); }
    bool listStyleInside() const { return field(m_inherited, 9, 1); }
    void setListStyleInside(bool v) { setField(m_inherited, 9, 1, v); }
    Visibility visibility() const { return Visibility(field(m_inherited, 10, 2)); }
    void setVisibility(Visibility v) { setField(m_inherited, 10, 2, quint64(v)); }
    TextAlign textAlign() const { return TextAlign(field(m_inherited, 12, 4)); }
    void setTextAlign(TextAlign v) { setField(m_inherited, 12, 4, quint64(v)); }
    TextTransform textTransform() const { return TextTransform(field(m_inherited, 16, 2)); }
    void setTextTransform(TextTransform v) { setField(m_inherited, 16, 2, quint64(v)); }
    int textDecorationsInEffect() const { return int(field(m_inherited, 18, 4)); }
    void setTextDecorationsInEffect(int v) { setField(m_inherited, 18, 4, quint64(v)); }
    int cursor() const { return int(field(m_inherited, 22, 5)); }
    void setCursor(int v) { setField(m_inherited, 22, 5, quint64(v)); }
    bool rightToLeft() const { return field(m_inherited, 27, 1); }
    void setRightToLeft(bool v) { setField(m_inherited, 27, 1, v); }
    bool borderCollapse() const { return field(m_inherited, 28, 1); }
    void setBorderCollapse(bool v) { setField(m_inherited, 28, 1, v); }
    WhiteSpace whiteSpace() const { return WhiteSpace(field(m_inherited, 29, 3)); }
    bool preservesNewline() const
    {
        const WhiteSpace mode = whiteSpace();
        return mode == Pre || mode == PreWrap || mode == PreLine;
    }
    void setWhiteSpace(WhiteSpace v) { setField(m_inherited, 29, 3, quint64(v)); }
    bool visuallyOrdered() const { return field(m_inherited, 32, 1); }
    void setVisuallyOrdered(bool v) { setField(m_inherited, 32, 1, v); }
    bool quirksDocument() const { return field(m_inherited, 33, 1); }
    void setQuirksDocument(bool v) { setField(m_inherited, 33, 1, v); }
    UserInput userInput() const { return UserInput(field(m_inherited, 34, 2)); }
    void setUserInput(UserInput v) { setField(m_inherited, 34, 2, quint64(v)); }
    bool pageBreakInsideAuto() const { return field(m_inherited, 36, 1); }
    void setPageBreakInsideAuto(bool v) { setField(m_inherited, 36, 1, v); }

    // Non-inherited flag word.
    int display() const { return int(field(m_nonInherited, 0, 5)); }
    void setDisplay(int v) { setField(m_nonInherited, 0, 5, quint64(v)); }
    int originalDisplay() const { return int(field(m_nonInherited, 5, 5)); }
    void setOriginalDisplay(int v) { setField(m_nonInherited, 5, 5, quint64(v)); }
    Overflow overflowX() const { return Overflow(field(m_nonInherited, 10, 4)); }
    void setOverflowX(Overflow v) { setField(m_nonInherited, 10, 4, quint64(v)); }
    Overflow overflowY() const { return Overflow(field(m_nonInherited, 14, 4)); }
    void setOverflowY(Overflow v) { setField(m_nonInherited, 14, 4, quint64(v)); }
    VerticalAlign verticalAlign() const { return VerticalAlign(field(m_nonInherited, 18, 4)); }
    void setVerticalAlign(VerticalAlign v) { setField(m_nonInherited, 18, 4, quint64(v)); }
    int clear() const { return int(field(m_nonInherited, 22, 2)); }
    void setClear(int v) { setField(m_nonInherited, 22, 2, quint64(v)); }
    int position() const { return int(field(m_nonInherited, 24, 2)); }
    void setPosition(int v) { setField(m_nonInherited, 24, 2, quint64(v)); }
    int floating() const { return int(field(m_nonInherited, 26, 3)); }
    void setFloating(int v) { setField(m_nonInherited, 26, 3, quint64(v)); }
    bool tableLayoutFixed() const { return field(m_nonInherited, 29, 1); }
    void setTableLayoutFixed(bool v) { setField(m_nonInherited, 29, 1, v); }
    bool flowAroundFloats() const { return field(m_nonInherited, 30, 1); }
    void setFlowAroundFloats(bool v) { setField(m_nonInherited, 30, 1, v); }
    int pageBreakBefore() const { return int(field(m_nonInherited, 32, 3)); }
    void setPageBreakBefore(int v) { setField(m_nonInherited, 32, 3, quint64(v)); }
    int pageBreakAfter() const { return int(field(m_nonInherited, 35, 3)); }
    void setPageBreakAfter(int v) { setField(m_nonInherited, 35, 3, quint64(v)); }
    bool hasClip() const { return field(m_nonInherited, 42, 1); }
    void setHasClip(bool v) { setField(m_nonInherited, 42, 1, v); }
    int unicodeBidi() const { return int(field(m_nonInherited, 51, 2)); }
    void setUnicodeBidi(int v) { setField(m_nonInherited, 51, 2, quint64(v)); }
    bool textOverflowEllipsis() const { return field(m_nonInherited, 53, 1); }
    void setTextOverflowEllipsis(bool v) { setField(m_nonInherited, 53, 1, v); }
    bool explicitInherit() const { return field(m_nonInherited, 54, 1); }
    void setExplicitInherit(bool v) { setField(m_nonInherited, 54, 1, v); }

    bool isFloating() const { return floating() != NoFloat; }
    bool isPositioned() const { return position() == AbsolutePosition || position() == FixedPosition; }
    bool isDisplayNone() const { return display() >= DisplayNone; }

    // Box group.
    Length width() const { return m_box->width; }
    void setWidth(Length v) { setGroupValue(m_box, &StyleBoxGroup::width, v); }
    Length height() const { return m_box->height; }
    void setHeight(Length v) { setGroupValue(m_box, &StyleBoxGroup::height, v); }
    Length minWidth() const { return m_box->minWidth; }
    void setMinWidth(Length v) { setGroupValue(m_box, &StyleBoxGroup::minWidth, v); }
    Length maxWidth() const { return m_box->maxWidth; }
    void setMaxWidth(Length v) { setGroupValue(m_box, &StyleBoxGroup::maxWidth, v); }
    Length minHeight() const { return m_box->minHeight; }
    void setMinHeight(Length v) { setGroupValue(m_box, &StyleBoxGroup::minHeight, v); }
    Length maxHeight() const { return m_box->maxHeight; }
    void setMaxHeight(Length v) { setGroupValue(m_box, &StyleBoxGroup::maxHeight, v); }
    Length verticalAlignLength() const { return m_box->verticalAlign; }
    void setVerticalAlignLength(Length v) { setGroupValue(m_box, &StyleBoxGroup::verticalAlign, v); }
    int boxSizing() const { return m_box->boxSizing; }
    void setBoxSizing(int v) { setGroupValue(m_box, &StyleBoxGroup::boxSizing, qint32(v)); }
    int zIndex() const { return m_box->zIndex; }
    void setZIndex(int v) { setGroupValue(m_box, &StyleBoxGroup::zIndex, qint32(v)); }
    bool hasAutoZIndex() const { return m_box->zAuto; }
    void setHasAutoZIndex(bool v) { setGroupValue(m_box, &StyleBoxGroup::zAuto, v); }

    // Visual group.
    Length clipLeft() const { return m_visual->clipLeft; }
    Length clipRight() const { return m_visual->clipRight; }
    Length clipTop() const { return m_visual->clipTop; }
    Length clipBottom() const { return m_visual->clipBottom; }
    void setClipRect(Length top, Length right, Length bottom, Length left);
    int textDecoration() const { return m_visual->textDecoration; }
    void setTextDecoration(int v) { setGroupValue(m_visual, &StyleVisualGroup::textDecoration, quint8(v & 15)); }
    const QPalette& palette() const { return m_visual->palette; }
    void setPaletteBrushColor(QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& color);

    // Background group.
    const StyleBackgroundLayer& backgroundLayers() const { return m_background->layer; }
    StyleBackgroundLayer& accessBackgroundLayers() { return m_background.access()->layer; }
    QColor backgroundColor() const { return m_background->color; }
    void setBackgroundColor(const QColor& v) { setGroupValue(m_background, &StyleBackgroundGroup::color, v); }
    void normalizeBackgroundLayers();
    const StyleBorderEdge& outline() const { return m_background->outline; }
    void setOutlineWidth(int v);
    void setOutlineStyle(int v, bool isAuto = false);
    void setOutlineColor(const QColor& v);
    int outlineOffset() const { return m_background->outlineOffset; }
    void setOutlineOffset(int v) { setGroupValue(m_background, &StyleBackgroundGroup::outlineOffset, qint32(v)); }
    bool outlineStyleIsAuto() const { return m_background->outlineAuto; }

    // Surround group.
    Length left() const { return m_surround->left; }
    void setLeft(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::left, v); }
    Length right() const { return m_surround->right; }
    void setRight(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::right, v); }
    Length top() const { return m_surround->top; }
    void setTop(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::top, v); }
    Length bottom() const { return m_surround->bottom; }
    void setBottom(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::bottom, v); }
    Length marginLeft() const { return m_surround->marginLeft; }
    void setMarginLeft(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::marginLeft, v); }
    Length marginRight() const { return m_surround->marginRight; }
    void setMarginRight(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::marginRight, v); }
    Length marginTop() const { return m_surround->marginTop; }
    void setMarginTop(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::marginTop, v); }
    Length marginBottom() const { return m_surround->marginBottom; }
    void setMarginBottom(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::marginBottom, v); }
    Length paddingLeft() const { return m_surround->paddingLeft; }
    void setPaddingLeft(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::paddingLeft, v); }
    Length paddingRight() const { return m_surround->paddingRight; }
    void setPaddingRight(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::paddingRight, v); }
    Length paddingTop() const { return m_surround->paddingTop; }
    void setPaddingTop(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::paddingTop, v); }
    Length paddingBottom() const { return m_surround->paddingBottom; }
    void setPaddingBottom(Length v) { setGroupValue(m_surround, &StyleSurroundGroup::paddingBottom, v); }
    enum Side { LeftSide = 0, RightSide = 1, TopSide = 2, BottomSide = 3 };
    // Inline, with the side most often a constant: the boxes read their border widths many times in every layout.
    const StyleBorderEdge& border(Side side) const { return borderEdge(*m_surround.get(), side); }
    void setBorderWidth(Side side, int width);
    void setBorderStyle(Side side, int style);
    void setBorderColor(Side side, const QColor& color);

    // Content group.
    const StyleContentItem* contentList() const { return m_content->content; }
    bool hasContent() const { return m_content->content; }
    // Whether the content list replaces an element's own children: only a lone image does, as in
    // the browsers; any other list on a real element is left unused and the children show.
    bool hasElementContent() const
    {
        const StyleContentItem* item = m_content->content;
        return item && item->kind == StyleContentItem::Image && !item->next;
    }
    void appendImageContent(CachedImage* image);
    void appendTextContent(const DOM::DOMString& text);
    void appendCounterContent(DOM::CounterImpl* counter);
    void appendQuoteContent(int kind);
    void clearContentList();
    void setNoContent();
    void copyContentList(const StyleContentItem* list);
    const DOM::CSSValueListImpl* counterResetList() const { return m_content->counterReset; }
    const DOM::CSSValueListImpl* counterIncrementList() const { return m_content->counterIncrement; }
    void setCounterResetList(DOM::CSSValueListImpl* list);
    void setCounterIncrementList(DOM::CSSValueListImpl* list);
    bool namesCounterReset(const DOM::DOMString& name) const;
    bool namesCounterIncrement(const DOM::DOMString& name) const;
    int counterResetFor(const DOM::DOMString& name) const;
    int counterIncrementFor(const DOM::DOMString& name) const;

    // Extra group.
    float opacity() const { return m_extra->opacity; }
    void setOpacity(float v) { setGroupValue(m_extra, &StyleExtraGroup::opacity, v); }
    const StyleMarqueeGroup& marquee() const { return *m_extra->marquee.get(); }
    StyleMarqueeGroup& accessMarquee() { return *m_extra.access()->marquee.access(); }
    const StyleCornerRadii& cornerRadii() const { return *m_extra->radii.get(); }
    StyleCornerRadii& accessCornerRadii() { return *m_extra.access()->radii.access(); }
    bool hasRoundedCorner() const { return m_extra->radii->hasRoundedCorner(); }

    // Extra inherited group.
    const StyleShadow* textShadow() const { return m_extraInherited->textShadow; }
    // Takes ownership of the chain.
    void installTextShadow(StyleShadow* shadow, bool append);
    bool wordWrapBreakWord() const { return m_extraInherited->wordWrap; }
    void setWordWrapBreakWord(bool v) { setGroupValue(m_extraInherited, &StyleExtraInheritedGroup::wordWrap, v); }

    // Inherited group.
    Length textIndent() const { return m_inheritedGroup->textIndent; }
    void setTextIndent(Length v) { setGroupValue(m_inheritedGroup, &StyleInheritedGroup::textIndent, v); }
    Length lineHeight() const { return m_inheritedGroup->lineHeight; }
    void setLineHeight(Length v) { setGroupValue(m_inheritedGroup, &StyleInheritedGroup::lineHeight, v); }
    CachedImage* listStyleImage() const { return m_inheritedGroup->listStyleImage; }
    void setListStyleImage(CachedImage* v) { setGroupValue(m_inheritedGroup, &StyleInheritedGroup::listStyleImage, v); }
    const StyleFontData& fontData() const { return m_inheritedGroup->font; }
    // Whether the description changed.
    bool setFontData(const StyleFontData& font);
    // Binds the requested font to its shared font at the document's vertical resolution.
    void bindFont(int logicalDpiY);
    void setFontSize(int pixels);
    void setLetterSpacing(int pixels);
    void setWordSpacing(int pixels);
    QColor color() const { return m_inheritedGroup->color; }
    void setColor(const QColor& v) { setGroupValue(m_inheritedGroup, &StyleInheritedGroup::color, v); }
    int horizontalBorderSpacing() const { return m_inheritedGroup->horizontalBorderSpacing; }
    void setHorizontalBorderSpacing(int v);
    int verticalBorderSpacing() const { return m_inheritedGroup->verticalBorderSpacing; }
    void setVerticalBorderSpacing(int v);
    int widows() const { return m_inheritedGroup->widows; }
    void setWidows(int v);
    int orphans() const { return m_inheritedGroup->orphans; }
    void setOrphans(int v);
    const DOM::QuotesValueImpl* quotes() const { return m_inheritedGroup->quotes; }
    void setQuotesValue(DOM::QuotesValueImpl* quotes);
    QString openQuoteText(int level) const;
    QString closeQuoteText(int level) const;

    // SVG.
    const Virel::SVGStyleBlock& svgStyle() const { return *m_svg.get(); }
    Virel::SVGStyleBlock& accessSvgStyle() { return *m_svg.access(); }

    // Whether both styles hold the very same groups, not merely equal ones.
    // Inline, as the kept styles ask these of nearly every element.
    bool sharesGroupsWith(const RenderStyle& o) const
    {
        return m_box.get() == o.m_box.get() && m_visual.get() == o.m_visual.get()
            && m_background.get() == o.m_background.get() && m_surround.get() == o.m_surround.get()
            && m_content.get() == o.m_content.get() && m_extra.get() == o.m_extra.get()
            && m_extraInherited.get() == o.m_extraInherited.get() && m_inheritedGroup.get() == o.m_inheritedGroup.get()
            && m_svg.get() == o.m_svg.get();
    }
    // The same flags and the very same groups: the two give the same values, and a change to either leaves the
    // other as it is. The hash goes with it.
    bool isIdenticalTo(const RenderStyle& o) const
    {
        return m_inherited == o.m_inherited && m_nonInherited == o.m_nonInherited && m_extraFlags == o.m_extraFlags
            && sharesGroupsWith(o);
    }
    uint identityHash() const;
    // The same for what a child inherits: the inherited flags and groups and the SVG values.
    bool inheritsIdenticallyTo(const RenderStyle& o) const
    {
        return m_inherited == o.m_inherited && m_inheritedGroup.get() == o.m_inheritedGroup.get()
            && m_extraInherited.get() == o.m_extraInherited.get() && m_svg.get() == o.m_svg.get();
    }
    uint inheritedIdentityHash() const;
    // A new style (count zero) with the same flags and groups and a copy of each pseudo-element style.
    RenderStyle* copyWithPseudoStyles() const;
    // The same, holding this style's very pseudo-element styles instead of copies. Only for styles equal in
    // every value: whatever is later done to a shared pseudo style through one of them, the others see.
    RenderStyle* copySharingPseudoStyles() const;

private:
    // Pseudo kind to its bit above bit 43 of the non-inherited word. Replaced and marker swap places against the
    // kind order.
    static constexpr quint64 pseudoMask(int kind)
    {
        if (kind < FirstLine || kind > Marker)
            return 0;
        return quint64(kind == Replaced ? 64 : (kind == Marker ? 32 : 1 << (kind - 1))) << 43;
    }
    RenderStyle* findPseudoStyleInChain(int kind) const;
    static quint64 field(quint64 word, int shift, int width)
    {
        return (word >> shift) & ((Q_UINT64_C(1) << width) - 1);
    }
    static void setField(quint64& word, int shift, int width, quint64 value)
    {
        const quint64 mask = ((Q_UINT64_C(1) << width) - 1) << shift;
        word = (word & ~mask) | ((value << shift) & mask);
    }
    template <class G, class V> static void setGroupValue(StyleDataRef<G>& ref, V G::*member, const V& value)
    {
        if (!(ref.get()->*member == value))
            ref.access()->*member = value;
    }
    // The edge of one side, read-only or writable as the group is.
    static const StyleBorderEdge& borderEdge(const StyleSurroundGroup& group, Side side)
    {
        switch (side) {
        case LeftSide:
            return group.borderLeft;
        case RightSide:
            return group.borderRight;
        case TopSide:
            return group.borderTop;
        case BottomSide:
            break;
        }
        return group.borderBottom;
    }
    static StyleBorderEdge& borderEdge(StyleSurroundGroup& group, Side side)
    {
        return const_cast<StyleBorderEdge&>(borderEdge(static_cast<const StyleSurroundGroup&>(group), side));
    }
    void shareGroupsOf(const RenderStyle& other);
    StyleBorderEdge& accessBorder(Side side) { return borderEdge(*m_surround.access(), side); }
    StyleChangeLevel compareFromBox(const RenderStyle* other) const;

    quint64 m_inherited = DefaultInheritedFlags;
    quint64 m_nonInherited = 0;
    quint16 m_extraFlags = 0;

    StyleDataRef<StyleBoxGroup> m_box;
    StyleDataRef<StyleVisualGroup> m_visual;
    StyleDataRef<StyleBackgroundGroup> m_background;
    StyleDataRef<StyleSurroundGroup> m_surround;
    StyleDataRef<StyleContentGroup> m_content;
    StyleDataRef<StyleExtraGroup> m_extra;
    StyleDataRef<StyleExtraInheritedGroup> m_extraInherited;
    StyleDataRef<StyleInheritedGroup> m_inheritedGroup;
    RenderStyle* m_pseudoStyle = nullptr;
    StyleDataRef<Virel::SVGStyleBlock> m_svg;

    static RenderStyle* s_defaultStyle;
};

} // namespace orvel

#endif
