/*
 * Holds a computed style as packed flag words plus groups of values that styles share until one of
 * them writes. A new style starts on the groups of one default style, inheritFrom points it at the
 * parent's inherited groups, and many setters call access() for a writable group only when a value
 * really changes. Pseudo-element styles hang in a chain behind their element's style, each link
 * owning a reference to the next. compareForChange grades the difference between two styles; the
 * hashes use group addresses, which shareEqualGroupsWith makes coincide for equal groups.
 */
#include "style/render_style.h"

#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "style/style_css_values.h"

#include <algorithm>

namespace orvel {

// Made at the first use, owned here and deleted by cleanup(); a style created after that makes it
// again.
RenderStyle* RenderStyle::s_defaultStyle = nullptr;

// Inlined where a style is made: a page copies styles by the hundred thousand, and there the
// compiler sees that no group is held yet.
Q_ALWAYS_INLINE void RenderStyle::shareGroupsOf(const RenderStyle& other)
{
    // A group added to the class has to be added here and also in the default style's constructor,
    // the comparison and the hash. One missed here would not be set up in a new style.
    m_box.share(other.m_box);
    m_visual.share(other.m_visual);
    m_background.share(other.m_background);
    m_surround.share(other.m_surround);
    m_content.share(other.m_content);
    m_extra.share(other.m_extra);
    m_extraInherited.share(other.m_extraInherited);
    m_inheritedGroup.share(other.m_inheritedGroup);
    m_svg.share(other.m_svg);
}

// Allocates no group, since a fresh style begins with the default style's. The default style
// itself is built through the tagged constructor, because using this one would recurse without
// end.
RenderStyle::RenderStyle()
{
    if (!s_defaultStyle)
        s_defaultStyle = new RenderStyle(BuildDefaultStyle);
    shareGroupsOf(*s_defaultStyle);
}

// Runs while there is no default style to share from, so it allocates each group itself and fills
// in the initial font.
RenderStyle::RenderStyle(DefaultStyleTag)
{
    // Every style font starts with the default font, so it must exist first.
    Font::initDefaultFont();
    m_box.adopt(new StyleBoxGroup);
    m_visual.adopt(new StyleVisualGroup);
    m_background.adopt(new StyleBackgroundGroup);
    m_surround.adopt(new StyleSurroundGroup);
    m_content.adopt(new StyleContentGroup);
    m_extra.adopt(new StyleExtraGroup);
    m_extraInherited.adopt(new StyleExtraInheritedGroup);
    StyleInheritedGroup* inherited = new StyleInheritedGroup;
    // The initial font: the standard family at 16 pixels, normal weight.
    inherited->font.family = OrvelGlobal::defaultHTMLSettings()->stdFontName();
    inherited->font.pixelSize = 16;
    // Binds the described font at 96 dpi, so that an untouched style already has a font to use;
    // bindFont does the same later for a given resolution.
    Font::update(inherited->font, 96);
    m_inheritedGroup.adopt(inherited);
    m_svg.adopt(new Virel::SVGStyleBlock);
}

// The pseudo chain is not taken over, though its bits come along in m_nonInherited;
// copyWithPseudoStyles and copySharingPseudoStyles add the chain. The base is built afresh, so the
// copy has a reference count of its own.
RenderStyle::RenderStyle(const RenderStyle& other)
    : Shared<RenderStyle>()
    , m_inherited(other.m_inherited)
    , m_nonInherited(other.m_nonInherited)
    , m_extraFlags(other.m_extraFlags)
{
    shareGroupsOf(other);
}

RenderStyle::~RenderStyle()
{
    // Each pseudo style holds the rest of the chain behind it, so releasing the head releases the chain
    // once nobody else (an equal style sharing it, a generated box) holds it.
    if (m_pseudoStyle)
        m_pseudoStyle->deref();
}

void RenderStyle::cleanup()
{
    delete s_defaultStyle;
    s_defaultStyle = nullptr;
}

const RenderStyle* RenderStyle::defaultStyle()
{
    if (!s_defaultStyle)
        s_defaultStyle = new RenderStyle(BuildDefaultStyle);
    return s_defaultStyle;
}

// Hashes where the groups live, not what they hold: equal but separate groups give different
// hashes, and a setter that detaches a group changes the hash. A style used as a key must
// therefore not be modified meanwhile. The shift drops the low address bits, which alignment
// leaves with little information.
uint RenderStyle::identityHash() const
{
    const void* const groups[] = {m_box.get(), m_visual.get(), m_background.get(), m_surround.get(), m_content.get(),
        m_extra.get(), m_extraInherited.get(), m_inheritedGroup.get(), m_svg.get()};
    uint h = qHash(m_inherited) ^ (qHash(m_nonInherited) * 31) ^ m_extraFlags;
    for (const void* group : groups)
        h = h * 31 + uint(quintptr(group) >> 4);
    return h;
}

// Covers the parts a child takes over in inheritFrom, so two parents that share them hash alike
// even when their boxes or backgrounds differ.
uint RenderStyle::inheritedIdentityHash() const
{
    uint h = qHash(m_inherited);
    for (const void* group : {static_cast<const void*>(m_inheritedGroup.get()),
             static_cast<const void*>(m_extraInherited.get()), static_cast<const void*>(m_svg.get())})
        h = h * 31 + uint(quintptr(group) >> 4);
    return h;
}

// Copies the element's style and its pseudo styles as separate objects, so that either side can be
// changed alone, while the groups underneath stay shared until written. The caller gets the copy
// without a reference taken for it.
RenderStyle* RenderStyle::copyWithPseudoStyles() const
{
    auto* copy = new RenderStyle(*this);
    // In the order of the chain, which is the order the pseudo styles were made in, newest first.
    RenderStyle** tail = &copy->m_pseudoStyle;
    for (const RenderStyle* pseudo = m_pseudoStyle; pseudo; pseudo = pseudo->m_pseudoStyle) {
        auto* pseudoCopy = new RenderStyle(*pseudo);
        // This reference belongs to the link being filled; the destructor of the style in front
        // gives it back.
        pseudoCopy->ref();
        *tail = pseudoCopy;
        tail = &pseudoCopy->m_pseudoStyle;
    }
    return copy;
}

RenderStyle* RenderStyle::copySharingPseudoStyles() const
{
    auto* copy = new RenderStyle(*this);
    // One reference on the head is enough, since each link holds the next. Both styles now have
    // the very same pseudo styles, so a change to one of those shows in both.
    copy->m_pseudoStyle = m_pseudoStyle;
    if (m_pseudoStyle)
        m_pseudoStyle->ref();
    return copy;
}

// Replaces the inherited part wholesale, so it must run before the element's own inherited
// properties are applied, or it would wipe them out.
void RenderStyle::inheritFrom(const RenderStyle* parent)
{
    m_extraInherited.share(parent->m_extraInherited);
    m_inheritedGroup.share(parent->m_inheritedGroup);
    m_inherited = parent->m_inherited;
    // The SVG group mixes inherited and other values, so it cannot simply be shared like the two
    // above. When both styles hold the same values there is nothing to take over, and access() is
    // avoided.
    if (m_svg != parent->m_svg)
        m_svg.access()->inheritFrom(*parent->m_svg.get());
    // Generated text keeps its line breaks whatever the element does with its own.
    if (pseudoKind() == Before || pseudoKind() == After)
        setWhiteSpace(PreLine);
}

// The pseudo styles themselves are not compared, only their bits within m_nonInherited.
bool RenderStyle::operator==(const RenderStyle& o) const
{
    return m_inherited == o.m_inherited && m_nonInherited == o.m_nonInherited && m_box == o.m_box
        && m_visual == o.m_visual && m_background == o.m_background && m_surround == o.m_surround
        && m_content == o.m_content && m_extra == o.m_extra && m_extraInherited == o.m_extraInherited
        && m_inheritedGroup == o.m_inheritedGroup && m_svg == o.m_svg;
}

// Tells whether children would inherit something different. The SVG group is asked about its
// inherited part alone, since a difference in the rest does not reach them.
bool RenderStyle::inheritedPartDiffers(const RenderStyle* o) const
{
    return m_inherited != o->m_inherited || m_inheritedGroup != o->m_inheritedGroup
        || m_extraInherited != o->m_extraInherited || m_svg->inheritedDiffers(*o->m_svg.get());
}

static bool shadowsDiffer(const StyleShadow* a, const StyleShadow* b)
{
    // With at least one side missing, the shadows differ unless both are null.
    if (!a || !b)
        return a != b;
    return !(*a == *b);
}

StyleChangeLevel RenderStyle::compareForChange(const RenderStyle* other) const
{
    if (m_svg != other->m_svg)
        return StyleChangeLevel::Relayout;
    return compareFromBox(other);
}

// The tests run from the costliest consequence to the mildest and the first difference decides. A
// new test therefore belongs in the block of its level: placed lower, it could be masked by a
// weaker grade. The style's own SVG group is not looked at here, which is what compareForChange
// adds.
StyleChangeLevel RenderStyle::compareFromBox(const RenderStyle* o) const
{
    using L = StyleChangeLevel;
    // Changes that need a new renderer or a new line box tree.
    if (m_box != o->m_box)
        return L::Rebuild;
    if (m_visual != o->m_visual)
        return L::Rebuild;
    const bool surroundDiffers = m_surround != o->m_surround;
    // Past this test a surround difference can only concern a box that is positioned, and in the
    // same way in both styles. The offset logic further down depends on that.
    if (surroundDiffers && (o->position() == StaticPosition || o->position() != position()))
        return L::Rebuild;

    const StyleInheritedGroup& a = *m_inheritedGroup.get();
    const StyleInheritedGroup& b = *o->m_inheritedGroup.get();
    // The members are compared one by one because the group also holds the colour, which needs no
    // more than a repaint and is tested later.
    if (a.textIndent != b.textIndent || a.lineHeight != b.lineHeight || a.listStyleImage != b.listStyleImage
        || a.font.family != b.font.family || a.font.pixelSize != b.font.pixelSize || a.font.italic() != b.font.italic()
        || a.font.smallCaps() != b.font.smallCaps() || a.font.weight() != b.font.weight()
        || a.font.letterSpacing != b.font.letterSpacing || a.font.wordSpacing != b.font.wordSpacing
        || a.horizontalBorderSpacing != b.horizontalBorderSpacing || a.verticalBorderSpacing != b.verticalBorderSpacing)
        return L::Rebuild;
    if (visuallyOrdered() != o->visuallyOrdered() || quirksDocument() != o->quirksDocument()
        || textOverflowEllipsis() != o->textOverflowEllipsis())
        return L::Rebuild;
    // Relies on the order of the display values: Table and those after it take these extra tests.
    if (display() >= Table
        && (borderCollapse() != o->borderCollapse() || emptyCellsHidden() != o->emptyCellsHidden()
            || captionSide() != o->captionSide() || unicodeBidi() != o->unicodeBidi() || position() != o->position()
            || floating() != o->floating() || tableLayoutFixed() != o->tableLayoutFixed()
            || flowAroundFloats() != o->flowAroundFloats()))
        return L::Rebuild;
    // A box that starts or stops floating, or floats to the other side, leaves its place in the
    // flow: graded as no change, it kept its old box until something else laid it out.
    if (floating() != o->floating())
        return L::Rebuild;

    // Changes that need a new layout.
    if (textAlign() != o->textAlign()
        || (display() == ListItem
            && (listStyleType() != o->listStyleType() || listStyleInside() != o->listStyleInside()))
        || whiteSpace() != o->whiteSpace() || rightToLeft() != o->rightToLeft()
        || textTransform() != o->textTransform())
        return L::Relayout;
    // An inline box moves up or down with vertical-align as much as any other: graded as no change,
    // its lines kept the old place until something else laid them out.
    if (overflowX() != o->overflowX() || overflowY() != o->overflowY() || clear() != o->clear()
        || verticalAlign() != o->verticalAlign())
        return L::Relayout;
    if (surroundDiffers) {
        // Only the offsets of a positioned box moved: the box keeps its layout.
        const bool offsetsOnly = m_surround->marginsPaddingsBordersEqual(*o->m_surround.get());
        // A box anchored on both axes can simply be moved. With left at 10 but top and bottom both
        // auto, its vertical place still comes from the flow, so it is laid out again. A
        // relatively positioned box is only shifted from its normal place, so auto offsets do not
        // matter there.
        const bool horizontal = !o->left().isAuto() || !o->right().isAuto();
        const bool vertical = !o->top().isAuto() || !o->bottom().isAuto();
        if (offsetsOnly && (o->position() == RelativePosition || (horizontal && vertical)))
            return L::Reposition;
        return L::Relayout;
    }

    // Changes that only need painting.
    if (a.color != b.color || visibility() != o->visibility()
        || textDecorationsInEffect() != o->textDecorationsInEffect() || hasClip() != o->hasClip()
        || textDecoration() != o->textDecoration())
        return L::Repaint;
    if (m_background != o->m_background || opacity() != o->opacity())
        return L::Repaint;
    if (shadowsDiffer(textShadow(), o->textShadow()))
        return L::Repaint;

    if (testPseudoBit(FirstLine) != o->testPseudoBit(FirstLine))
        return L::Repaint;
    const RenderStyle* firstLine = findPseudoStyle(FirstLine);
    const RenderStyle* otherFirstLine = o->findPseudoStyle(FirstLine);
    // A first-line change may need more than a repaint, so its own grade is returned. Same does
    // not end the comparison, as the selection is still to be checked.
    if (firstLine && otherFirstLine) {
        const L level = firstLine->compareForChange(otherFirstLine);
        if (level != L::Same)
            return level;
    }

    if (testPseudoBit(Selection) != o->testPseudoBit(Selection))
        return L::Repaint;
    const RenderStyle* selection = findPseudoStyle(Selection);
    const RenderStyle* otherSelection = o->findPseudoStyle(Selection);
    // Without a selection style on both sides there is nothing left to compare.
    if (!selection || !otherSelection)
        return L::Same;
    if (selection->m_svg != otherSelection->m_svg)
        return L::Relayout;
    return selection->compareFromBox(otherSelection);
}

// Swaps groups that are equal in value for the reference's own, which saves memory and lets the
// address-based hashes match. No value of the style changes. The SVG group is left as it is.
void RenderStyle::shareEqualGroupsWith(const RenderStyle* reference)
{
    auto adoptIfEqual = [](auto& mine, const auto& theirs) {
        // The address test comes first because it is cheap and spares groups already shared the
        // comparison by value.
        if (mine.get() != theirs.get() && *mine.get() == *theirs.get())
            mine.share(theirs);
    };
    adoptIfEqual(m_box, reference->m_box);
    adoptIfEqual(m_visual, reference->m_visual);
    adoptIfEqual(m_background, reference->m_background);
    adoptIfEqual(m_surround, reference->m_surround);
    adoptIfEqual(m_content, reference->m_content);
    adoptIfEqual(m_extra, reference->m_extra);
    adoptIfEqual(m_extraInherited, reference->m_extraInherited);
    adoptIfEqual(m_inheritedGroup, reference->m_inheritedGroup);
}

void RenderStyle::shareEqualPseudoGroupsWith(const RenderStyle* reference)
{
    // Chains shared as a whole have nothing left to merge.
    if (m_pseudoStyle == reference->m_pseudoStyle)
        return;
    // Partners are found by kind, since the two chains may have been built in a different order. A
    // pseudo style without a partner stays as it is.
    for (RenderStyle* pseudo = m_pseudoStyle; pseudo; pseudo = pseudo->m_pseudoStyle) {
        if (const RenderStyle* theirs = reference->findPseudoStyle(pseudo->pseudoKind()))
            pseudo->shareEqualGroupsWith(theirs);
    }
}

bool RenderStyle::testPseudoBit(int kind) const
{
    return m_nonInherited & pseudoMask(kind);
}

void RenderStyle::setPseudoBit(int kind, bool on)
{
    if (on)
        m_nonInherited |= pseudoMask(kind);
    else
        m_nonInherited &= ~pseudoMask(kind);
}

RenderStyle* RenderStyle::findPseudoStyleInChain(int kind) const
{
    // A style that is itself a pseudo style is turned away even though its chain pointer may be
    // set: what hangs behind it are its element's other pseudo styles. The bit test spares the
    // walk when the kind was never recorded.
    if (!testPseudoBit(kind) || pseudoKind() != NoPseudo)
        return nullptr;
    for (RenderStyle* pseudo = m_pseudoStyle; pseudo; pseudo = pseudo->m_pseudoStyle) {
        if (pseudo->pseudoKind() == kind)
            return pseudo;
    }
    return nullptr;
}

// Returns the pseudo style of this kind, making it at the first request. The pointer is borrowed,
// as the chain owns the reference. A kind without a bit, or a call on a style that is itself a
// pseudo style, gives null.
RenderStyle* RenderStyle::obtainPseudoStyle(int kind)
{
    if (testPseudoBit(kind)) {
        if (pseudoKind() != NoPseudo)
            return nullptr;
        return findPseudoStyle(kind);
    }
    // A pseudo style's own chain is the rest of its element's, which may be shared with equal elements; and
    // nothing would find a pseudo style of a pseudo style.
    if (!pseudoMask(kind) || pseudoKind() != NoPseudo)
        return nullptr;
    // The first line, the list marker and replaced content start from the element's own
    // values; the other pseudo-elements are boxes of their own.
    RenderStyle* pseudo
        = (kind == FirstLine || kind == Replaced || kind == Marker) ? new RenderStyle(*this) : new RenderStyle;
    pseudo->ref();
    pseudo->setPseudoKind(kind);
    // The new style goes to the front and takes over the reference this style held on the old
    // head, so the old head needs no ref or deref. Asking for Before and then After gives the
    // chain After, Before.
    pseudo->m_pseudoStyle = m_pseudoStyle;
    m_pseudoStyle = pseudo;
    setPseudoBit(kind, true);
    return pseudo;
}

void RenderStyle::setClipRect(Length top, Length right, Length bottom, Length left)
{
    StyleVisualGroup* visual = m_visual.access();
    visual->clipTop = top;
    visual->clipRight = right;
    visual->clipBottom = bottom;
    visual->clipLeft = left;
}

void RenderStyle::setPaletteBrushColor(QPalette::ColorGroup group, QPalette::ColorRole role, const QColor& color)
{
    m_visual.access()->palette.setBrush(group, role, QBrush(color));
}

void RenderStyle::normalizeBackgroundLayers()
{
    // A single layer needs neither trimming nor filling, and leaving early keeps the group shared.
    if (!m_background->layer.next)
        return;
    StyleBackgroundLayer& first = m_background.access()->layer;

    // Layers past the first exist only to carry an image; the list ends at the first that has none.
    StyleBackgroundLayer* kept = &first;
    // The first layer is kept whether or not it has an image; the test starts with the second.
    while (kept->next && kept->next->isSet(StyleBackgroundLayer::ImageSet))
        kept = kept->next;
    // The link is cleared as well, so that the list does not end in a freed layer.
    delete kept->next;
    kept->next = nullptr;

    QVector<StyleBackgroundLayer*> layers;
    for (StyleBackgroundLayer* layer = &first; layer; layer = layer->next)
        layers.append(layer);

    // Values given for fewer layers than there are repeat over the remaining layers.
    auto fill = [&layers](StyleBackgroundLayer::SetBit bit, auto copyValue) {
        // Counts the leading layers that have the value; they are the pattern to repeat. With 5
        // layers and 2 values, unset is 2, and layers 2, 3 and 4 copy from 0, 1 and 0. A layer
        // after the first gap is overwritten even if it has a value. If the first layer has none,
        // there is nothing to repeat.
        int unset = 0;
        while (unset < layers.size() && layers[unset]->isSet(bit))
            ++unset;
        if (unset == 0 || unset == layers.size())
            return;
        for (int i = unset; i < layers.size(); ++i) {
            copyValue(*layers[i], *layers[(i - unset) % unset]);
            // Marking the copied values as set means that a second run finds nothing to fill.
            layers[i]->setBits |= bit;
        }
    };
    using Layer = StyleBackgroundLayer;
    fill(Layer::XPositionSet, [](Layer& to, const Layer& from) { to.xPosition = from.xPosition; });
    fill(Layer::YPositionSet, [](Layer& to, const Layer& from) { to.yPosition = from.yPosition; });
    fill(Layer::AttachmentSet, [](Layer& to, const Layer& from) { to.setAttachment(from.attachment()); });
    fill(Layer::ClipSet, [](Layer& to, const Layer& from) { to.setClip(from.clip()); });
    fill(Layer::OriginSet, [](Layer& to, const Layer& from) { to.setOrigin(from.origin()); });
    fill(Layer::RepeatSet, [](Layer& to, const Layer& from) { to.setRepeat(from.repeat()); });
    // Kind, width and height make up one value under a single bit, so they are copied together.
    fill(Layer::SizeSet, [](Layer& to, const Layer& from) {
        to.sizeKind = from.sizeKind;
        to.sizeWidth = from.sizeWidth;
        to.sizeHeight = from.sizeHeight;
    });
}

void RenderStyle::setOutlineWidth(int v)
{
    // The new width is clamped before it is compared with the stored one; otherwise -3 would
    // differ from a stored 0 and detach the group for nothing.
    if (m_background->outline.storedWidth() != clampToRange(v, 0, StyleBorderEdge::MaxWidth))
        m_background.access()->outline.setWidth(v);
}

void RenderStyle::setOutlineStyle(int v, bool isAuto)
{
    if (m_background->outline.style() != v || m_background->outlineAuto != isAuto) {
        StyleBackgroundGroup* group = m_background.access();
        group->outline.setStyle(v);
        group->outlineAuto = isAuto;
    }
}

void RenderStyle::setOutlineColor(const QColor& v)
{
    if (m_background->outline.color != v)
        m_background.access()->outline.color = v;
}

void RenderStyle::setBorderWidth(Side side, int width)
{
    // border() only reads, so the surround group stays shared unless the clamped width really
    // differs.
    if (border(side).storedWidth() != clampToRange(width, 0, StyleBorderEdge::MaxWidth))
        accessBorder(side).setWidth(width);
}

void RenderStyle::setBorderStyle(Side side, int style)
{
    if (border(side).style() != style)
        accessBorder(side).setStyle(style);
}

void RenderStyle::setBorderColor(Side side, const QColor& color)
{
    if (border(side).color != color)
        accessBorder(side).color = color;
}

static StyleContentItem* lastItem(StyleContentItem* item)
{
    // An empty list gives null, which tells appendItem to start the list.
    while (item && item->next)
        item = item->next;
    return item;
}

static void appendItem(StyleContentGroup* group, StyleContentItem* item)
{
    if (StyleContentItem* last = lastItem(group->content))
        last->next = item;
    else
        group->content = item;
}

void RenderStyle::appendImageContent(CachedImage* image)
{
    if (!image)
        return;
    StyleContentItem* item = new StyleContentItem(StyleContentItem::Image);
    item->image = image;
    appendItem(m_content.access(), item);
}

void RenderStyle::appendTextContent(const DOM::DOMString& text)
{
    if (text.isNull())
        return;
    // The writable group is fetched before the last item is looked up: access() may replace a
    // shared group by a private copy, and an item found earlier would then belong to the old one.
    StyleContentGroup* group = m_content.access();
    StyleContentItem* last = lastItem(group->content);
    // Neighbouring texts merge into one item: a string a followed by an attribute holding b
    // becomes ab. Only the last item is looked at, so an image or a counter in between keeps two
    // texts apart.
    if (last && last->kind == StyleContentItem::Text) {
        // A new string: the old one may be shared with other holders.
        last->text = DOM::DOMString(last->text.string() + text.string());
        return;
    }
    StyleContentItem* item = new StyleContentItem(StyleContentItem::Text);
    item->text = text;
    appendItem(group, item);
}

void RenderStyle::appendCounterContent(DOM::CounterImpl* counter)
{
    if (!counter)
        return;
    StyleContentItem* item = new StyleContentItem(StyleContentItem::Counter);
    item->counter = counter;
    // The item may outlive the declaration that supplied the counter, so it takes a reference of
    // its own.
    StyleCSSValues::ref(counter);
    appendItem(m_content.access(), item);
}

void RenderStyle::appendQuoteContent(int kind)
{
    if (!kind)
        return;
    StyleContentItem* item = new StyleContentItem(StyleContentItem::Quote);
    item->quote = kind;
    appendItem(m_content.access(), item);
}

void RenderStyle::clearContentList()
{
    // Tested before asking for a writable group, so that clearing an empty list makes no private
    // copy.
    if (!m_content->content)
        return;
    StyleContentGroup* group = m_content.access();
    delete group->content;
    group->content = nullptr;
}

// Leaves a marker item where clearContentList leaves an empty list. The append functions would add
// behind the marker, so new content has to be preceded by clearContentList.
void RenderStyle::setNoContent()
{
    StyleContentGroup* group = m_content.access();
    delete group->content;
    group->content = new StyleContentItem(StyleContentItem::NoContent);
}

void RenderStyle::copyContentList(const StyleContentItem* list)
{
    StyleContentGroup* group = m_content.access();
    // Copied before the old list is deleted, because the list passed in may be this group's own.
    StyleContentItem* copy = list ? list->copyChain() : nullptr;
    delete group->content;
    group->content = copy;
}

void RenderStyle::setCounterResetList(DOM::CSSValueListImpl* list)
{
    if (m_content->counterReset == list)
        return;
    // The writable group comes first, so that the deref below gives up this style's hold on the
    // old list and not that of a group other styles still share. list may be null, which is how
    // none and initial cancel the directives.
    StyleContentGroup* group = m_content.access();
    StyleCSSValues::ref(list);
    StyleCSSValues::deref(group->counterReset);
    group->counterReset = list;
}

void RenderStyle::setCounterIncrementList(DOM::CSSValueListImpl* list)
{
    if (m_content->counterIncrement == list)
        return;
    StyleContentGroup* group = m_content.access();
    StyleCSSValues::ref(list);
    StyleCSSValues::deref(group->counterIncrement);
    group->counterIncrement = list;
}

bool RenderStyle::namesCounterReset(const DOM::DOMString& name) const
{
    return StyleCSSValues::namesCounter(m_content->counterReset, name);
}

bool RenderStyle::namesCounterIncrement(const DOM::DOMString& name) const
{
    return StyleCSSValues::namesCounter(m_content->counterIncrement, name);
}

int RenderStyle::counterResetFor(const DOM::DOMString& name) const
{
    return StyleCSSValues::lastCounterValue(m_content->counterReset, name);
}

int RenderStyle::counterIncrementFor(const DOM::DOMString& name) const
{
    return StyleCSSValues::summedCounterValue(m_content->counterIncrement, name);
}

// Takes ownership of shadow, which may be a whole chain or null. Without append it replaces and
// deletes the old list, so null clears it. With append it goes to the end, or becomes the list
// when there is none.
void RenderStyle::installTextShadow(StyleShadow* shadow, bool append)
{
    StyleExtraInheritedGroup* group = m_extraInherited.access();
    if (append && group->textShadow) {
        StyleShadow* last = group->textShadow;
        while (last->next)
            last = last->next;
        last->next = shadow;
        return;
    }
    if (!append)
        delete group->textShadow;
    group->textShadow = shadow;
}

// Returns whether the record changed, which tells callers if the font must be bound again. The
// bound font inside the record is not refreshed here, so after a new family or size it lags behind
// until bindFont runs.
bool RenderStyle::setFontData(const StyleFontData& font)
{
    if (m_inheritedGroup->font == font)
        return false;
    m_inheritedGroup.access()->font = font;
    return true;
}

void RenderStyle::bindFont(int logicalDpiY)
{
    // Most styles bind again the font their parent bound: binding a copy first keeps the inherited group
    // shared when the font comes out the same. Small capitals always carry a font of their own.
    const StyleFontData& current = m_inheritedGroup->font;
    StyleFontData bound(current);
    Font::update(bound, logicalDpiY);
    // current refers into the group, so it is read before the access() below, which may replace
    // that group.
    if (bound.font == current.font && !bound.smallCapsFont && !current.smallCapsFont)
        return;
    m_inheritedGroup.access()->font = bound;
}

void RenderStyle::setFontSize(int pixels)
{
    // A computed size is never negative; the field is signed 16-bit.
    const qint16 size = qint16(std::clamp(pixels, 0, 32767));
    if (m_inheritedGroup->font.pixelSize != size)
        m_inheritedGroup.access()->font.pixelSize = size;
}

void RenderStyle::setLetterSpacing(int pixels)
{
    // The clamped value is the one compared, as it is what the field can hold: 40000 is stored as
    // 32767, and setting 40000 again changes nothing.
    const qint16 spacing = clampToInt16(pixels);
    if (m_inheritedGroup->font.letterSpacing != spacing)
        m_inheritedGroup.access()->font.letterSpacing = spacing;
}

void RenderStyle::setWordSpacing(int pixels)
{
    const qint16 spacing = clampToInt16(pixels);
    if (m_inheritedGroup->font.wordSpacing != spacing)
        m_inheritedGroup.access()->font.wordSpacing = spacing;
}

void RenderStyle::setHorizontalBorderSpacing(int v)
{
    setGroupValue(m_inheritedGroup, &StyleInheritedGroup::horizontalBorderSpacing, clampToInt16(v));
}

void RenderStyle::setVerticalBorderSpacing(int v)
{
    setGroupValue(m_inheritedGroup, &StyleInheritedGroup::verticalBorderSpacing, clampToInt16(v));
}

void RenderStyle::setWidows(int v)
{
    setGroupValue(m_inheritedGroup, &StyleInheritedGroup::widows, clampToInt16(v));
}

void RenderStyle::setOrphans(int v)
{
    setGroupValue(m_inheritedGroup, &StyleInheritedGroup::orphans, clampToInt16(v));
}

void RenderStyle::setQuotesValue(DOM::QuotesValueImpl* quotes)
{
    // A null pointer means that no quotes are set, which the two functions below answer with
    // built-in marks.
    if (m_inheritedGroup->quotes == quotes)
        return;
    StyleInheritedGroup* group = m_inheritedGroup.access();
    StyleCSSValues::ref(quotes);
    StyleCSSValues::deref(group->quotes);
    group->quotes = quotes;
}

QString RenderStyle::openQuoteText(int level) const
{
    if (const DOM::QuotesValueImpl* q = m_inheritedGroup->quotes)
        return StyleCSSValues::quoteText(q, level, true);
    return level <= 1 ? QStringLiteral("\"") : QStringLiteral("'");
}

QString RenderStyle::closeQuoteText(int level) const
{
    if (const DOM::QuotesValueImpl* q = m_inheritedGroup->quotes)
        return StyleCSSValues::quoteText(q, level, false);
    // The built-in levels fit a nesting depth counted after the quote has been opened or closed:
    // the outer quote opens at 1 and closes at 0 with double marks, and the one inside it opens at
    // 2 and closes at 1 with single marks.
    return level == 0 ? QStringLiteral("\"") : QStringLiteral("'");
}

} // namespace orvel
