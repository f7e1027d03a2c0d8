/*
 * Copies, compares and frees the style data groups and the linked lists they own.
 * StyleDataRef::access() calls a group's copy constructor before a shared group is written, so a
 * copy must duplicate each list it owns and take its own reference on each counted CSS value.
 * Equality looks at contents, so that separately built groups with the same values compare equal.
 * Cached images are held as plain pointers: they are copied and compared by address, and no
 * reference is taken here.
 */
#include "style/style_data_groups.h"

#include "style/style_css_values.h"

#include <QGuiApplication>

namespace orvel {

bool StyleBoxGroup::operator==(const StyleBoxGroup& o) const
{
    return width == o.width && height == o.height && minWidth == o.minWidth && maxWidth == o.maxWidth
        && minHeight == o.minHeight && maxHeight == o.maxHeight && verticalAlign == o.verticalAlign
        && boxSizing == o.boxSizing && zIndex == o.zIndex && zAuto == o.zAuto;
}

// Takes the application palette as it stands at construction; a later change of that palette does
// not reach this group.
StyleVisualGroup::StyleVisualGroup()
    : palette(QGuiApplication::palette())
{
}

bool StyleVisualGroup::operator==(const StyleVisualGroup& o) const
{
    return clipLeft == o.clipLeft && clipRight == o.clipRight && clipTop == o.clipTop && clipBottom == o.clipBottom
        && textDecoration == o.textDecoration && palette == o.palette;
}

// Copying next calls this constructor again for the layer behind it, so the new chain shares no
// layer with the old one. Only the image pointers are common to both.
StyleBackgroundLayer::StyleBackgroundLayer(const StyleBackgroundLayer& o)
    : image(o.image)
    , xPosition(o.xPosition)
    , yPosition(o.yPosition)
    , flags(o.flags)
    , sizeKind(o.sizeKind)
    , sizeWidth(o.sizeWidth)
    , sizeHeight(o.sizeHeight)
    , setBits(o.setBits)
    , next(o.next ? new StyleBackgroundLayer(*o.next) : nullptr)
{
}

StyleBackgroundLayer& StyleBackgroundLayer::operator=(const StyleBackgroundLayer& o)
{
    if (this == &o)
        return *this;
    // The new chain is built before anything is changed, so a failing allocation leaves this layer
    // as it was.
    StyleBackgroundLayer* chain = o.next ? new StyleBackgroundLayer(*o.next) : nullptr;
    delete next;
    image = o.image;
    xPosition = o.xPosition;
    yPosition = o.yPosition;
    flags = o.flags;
    sizeKind = o.sizeKind;
    sizeWidth = o.sizeWidth;
    sizeHeight = o.sizeHeight;
    setBits = o.setBits;
    next = chain;
    return *this;
}

StyleBackgroundLayer::~StyleBackgroundLayer()
{
    // Iteratively, so that a long chain cannot exhaust the stack.
    StyleBackgroundLayer* layer = next;
    while (layer) {
        StyleBackgroundLayer* following = layer->next;
        // Unhooked first: delete runs this destructor again for the layer, and with next still set
        // it would free the rest that this loop is about to visit.
        layer->next = nullptr;
        delete layer;
        layer = following;
    }
}

// Compares this one layer and leaves next to operator==, which calls it for each pair.
bool StyleBackgroundLayer::sameLayer(const StyleBackgroundLayer& o) const
{
    // Whether clip and origin were given does not change what is drawn.
    const quint8 ignored = ClipSet | OriginSet;
    // ClipSet | OriginSet is 12, so set bits 5 (image and clip) and 1 (image) count as the same,
    // while 17 (image and repeat) and 1 do not. The clip and origin values themselves sit in flags
    // and still count.
    return image == o.image && xPosition == o.xPosition && yPosition == o.yPosition && flags == o.flags
        && sizeKind == o.sizeKind && sizeWidth == o.sizeWidth && sizeHeight == o.sizeHeight
        && (setBits & ~ignored) == (o.setBits & ~ignored);
}

bool StyleBackgroundLayer::operator==(const StyleBackgroundLayer& o) const
{
    const StyleBackgroundLayer* a = this;
    const StyleBackgroundLayer* b = &o;
    for (; a && b; a = a->next, b = b->next) {
        if (!a->sameLayer(*b))
            return false;
    }
    // Both chains must end together; one that is merely the beginning of the other is not equal.
    return !a && !b;
}

bool StyleBackgroundGroup::operator==(const StyleBackgroundGroup& o) const
{
    return layer == o.layer && color == o.color && outline == o.outline && outlineOffset == o.outlineOffset
        && outlineAuto == o.outlineAuto;
}

// Leaves out left, right, top and bottom, so two groups that differ only in their position offsets
// still pass.
bool StyleSurroundGroup::marginsPaddingsBordersEqual(const StyleSurroundGroup& o) const
{
    return marginLeft == o.marginLeft && marginRight == o.marginRight && marginTop == o.marginTop
        && marginBottom == o.marginBottom && paddingLeft == o.paddingLeft && paddingRight == o.paddingRight
        && paddingTop == o.paddingTop && paddingBottom == o.paddingBottom && borderCount == o.borderCount
        && borderLeft == o.borderLeft && borderRight == o.borderRight && borderTop == o.borderTop
        && borderBottom == o.borderBottom;
}

bool StyleSurroundGroup::operator==(const StyleSurroundGroup& o) const
{
    return left == o.left && right == o.right && top == o.top && bottom == o.bottom && marginsPaddingsBordersEqual(o);
}

StyleContentItem::StyleContentItem(Kind kind)
    : kind(kind)
{
}

StyleContentItem::~StyleContentItem()
{
    // Drops the reference this item holds; an item without a counter passes null, which deref()
    // ignores.
    StyleCSSValues::deref(counter);
    StyleContentItem* item = next;
    while (item) {
        StyleContentItem* following = item->next;
        item->next = nullptr;
        delete item;
        item = following;
    }
}

StyleContentItem* StyleContentItem::copyChain() const
{
    StyleContentItem* head = nullptr;
    // tail points at the pointer to fill next: head at first, then the next of the latest copy.
    // This keeps the order and needs no special case for the first item.
    StyleContentItem** tail = &head;
    for (const StyleContentItem* item = this; item; item = item->next) {
        StyleContentItem* copy = new StyleContentItem(item->kind);
        copy->image = item->image;
        copy->text = item->text;
        copy->counter = item->counter;
        // Each item's destructor drops one reference, so each copy has to take one of its own.
        StyleCSSValues::ref(copy->counter);
        copy->quote = item->quote;
        *tail = copy;
        tail = &copy->next;
    }
    return head;
}

bool StyleContentItem::operator==(const StyleContentItem& o) const
{
    const StyleContentItem* a = this;
    const StyleContentItem* b = &o;
    for (; a && b; a = a->next, b = b->next) {
        if (a->kind != b->kind)
            return false;
        // Only the member that belongs to the kind is compared; whatever the other members hold is
        // ignored.
        switch (a->kind) {
        case Text:
            if (a->text.string() != b->text.string())
                return false;
            break;
        case Quote:
            if (a->quote != b->quote)
                return false;
            break;
        case Image:
            if (a->image != b->image)
                return false;
            break;
        case Counter:
            // Counters match by identity: two counter objects with the same contents make the
            // items differ.
            if (a->counter != b->counter)
                return false;
            break;
        default:
            break;
        }
    }
    return !a && !b;
}

StyleContentGroup::StyleContentGroup(const StyleContentGroup& o)
    : StyleGroupShared<StyleContentGroup>(o)
    , content(o.content ? o.content->copyChain() : nullptr)
    , counterReset(o.counterReset)
    , counterIncrement(o.counterIncrement)
{
    // The initializers copied bare pointers. The destructor drops a reference on both lists, so
    // the new group must take them here.
    StyleCSSValues::ref(counterReset);
    StyleCSSValues::ref(counterIncrement);
}

StyleContentGroup::~StyleContentGroup()
{
    // Frees the whole list, as the first item owns those behind it.
    delete content;
    StyleCSSValues::deref(counterReset);
    StyleCSSValues::deref(counterIncrement);
}

bool StyleContentGroup::operator==(const StyleContentGroup& o) const
{
    // Entered when at least one side has content; if the other has none, the groups differ. Two
    // groups without content go straight on to the counter lists.
    if (content || o.content) {
        if (!content || !o.content || !(*content == *o.content))
            return false;
    }
    // Unlike the counters inside content items, these lists are compared by their directives, so
    // separately parsed but equal lists match.
    return StyleCSSValues::counterListsEqual(counterReset, o.counterReset)
        && StyleCSSValues::counterListsEqual(counterIncrement, o.counterIncrement);
}

StyleExtraGroup::StyleExtraGroup()
{
    // A fresh group already has count 1, and adopt() takes that reference over. Both members must
    // be filled here because StyleDataRef::access() reads its group without a null check.
    marquee.adopt(new StyleMarqueeGroup);
    radii.adopt(new StyleCornerRadii);
}

StyleExtraGroup::StyleExtraGroup(const StyleExtraGroup& o)
    : StyleGroupShared<StyleExtraGroup>(o)
    , opacity(o.opacity)
{
    // The inner groups are shared, not copied: changing the opacity of a copy leaves marquee and
    // radii common to both until one of them is written through access().
    marquee.share(o.marquee);
    radii.share(o.radii);
}

bool StyleExtraGroup::operator==(const StyleExtraGroup& o) const
{
    return opacity == o.opacity && marquee == o.marquee && radii == o.radii;
}

StyleShadow::StyleShadow(const StyleShadow& o)
    : x(o.x)
    , y(o.y)
    , blur(o.blur)
    , color(o.color)
{
    StyleShadow** tail = &next;
    // The nodes are made from their four values, which leaves next null. The copy constructor
    // would copy the rest of the list again at each node.
    for (const StyleShadow* from = o.next; from; from = from->next) {
        *tail = new StyleShadow(from->x, from->y, from->blur, from->color);
        tail = &(*tail)->next;
    }
}

StyleShadow::~StyleShadow()
{
    StyleShadow* rest = next;
    while (rest) {
        StyleShadow* after = rest->next;
        rest->next = nullptr;
        delete rest;
        rest = after;
    }
}

bool StyleShadow::operator==(const StyleShadow& o) const
{
    const StyleShadow* a = this;
    const StyleShadow* b = &o;
    for (; a && b; a = a->next, b = b->next) {
        if (a->x != b->x || a->y != b->y || a->blur != b->blur || a->color != b->color)
            return false;
    }
    return !a && !b;
}

// The shadow list belongs to one group, whose destructor deletes it, so the copy needs a list of
// its own.
StyleExtraInheritedGroup::StyleExtraInheritedGroup(const StyleExtraInheritedGroup& o)
    : StyleGroupShared<StyleExtraInheritedGroup>(o)
    , textShadow(o.textShadow ? new StyleShadow(*o.textShadow) : nullptr)
    , wordWrap(o.wordWrap)
{
}

bool StyleExtraInheritedGroup::operator==(const StyleExtraInheritedGroup& o) const
{
    if (wordWrap != o.wordWrap)
        return false;
    // With at least one list absent, the groups are equal only if both pointers are null.
    if (!textShadow || !o.textShadow)
        return textShadow == o.textShadow;
    return *textShadow == *o.textShadow;
}

StyleInheritedGroup::StyleInheritedGroup(const StyleInheritedGroup& o)
    : StyleGroupShared<StyleInheritedGroup>(o)
    , textIndent(o.textIndent)
    , lineHeight(o.lineHeight)
    , listStyleImage(o.listStyleImage)
    , font(o.font)
    , color(o.color)
    , horizontalBorderSpacing(o.horizontalBorderSpacing)
    , verticalBorderSpacing(o.verticalBorderSpacing)
    , widows(o.widows)
    , orphans(o.orphans)
    , quotes(o.quotes)
{
    StyleCSSValues::ref(quotes);
}

StyleInheritedGroup::~StyleInheritedGroup()
{
    StyleCSSValues::deref(quotes);
}

bool StyleInheritedGroup::operator==(const StyleInheritedGroup& o) const
{
    // The quotes are compared by address, so equal texts in two different objects make the groups
    // differ.
    return textIndent == o.textIndent && lineHeight == o.lineHeight && listStyleImage == o.listStyleImage
        && font == o.font && color == o.color && horizontalBorderSpacing == o.horizontalBorderSpacing
        && verticalBorderSpacing == o.verticalBorderSpacing && widows == o.widows && orphans == o.orphans
        && quotes == o.quotes;
}

} // namespace orvel
