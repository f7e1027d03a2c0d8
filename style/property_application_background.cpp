// Property application: background layers and colour, borders and their corner radii, the
// outline and the scroll-bar colours.

#include "style/css_style_selector.h"

#include "css/css_names.h"
#include "css/css_value_impl.h"
#include "style/property_application_helpers.h"
#include "style/render_style.h"

namespace orvel {

using DOM::CSSPrimitiveValueImpl;
using DOM::CSSValueImpl;
using DOM::CSSValueListImpl;

namespace {

using Layer = StyleBackgroundLayer;

// One background longhand: its set bit, how it maps an item and how it copies between layers.
struct LayerLonghand {
    // The longhand's flag in a layer's setBits. The two functions below touch only the value, so
    // whoever calls them sets or clears this bit separately.
    Layer::SetBit bit;
    // Copies just this longhand's value from one layer to another; the other longhands stored in
    // the target layer stay as they are.
    void (*copy)(Layer& to, const Layer& from);
    // Writes the initial value into a single layer; resetLonghand deals with the rest of the
    // chain.
    void (*reset)(Layer& layer);
};

// Maps a property id to its row, or null for an id that is not a per-layer background longhand.
// applyBackgroundProperty uses that null to tell layer properties from the rest. The rows are
// function statics, so the returned pointer stays valid after the call and can be held by the
// caller's lambda.
const LayerLonghand* longhandFor(int id)
{
    // Captureless lambdas: plain functions, one copy and one reset per longhand.
    static const LayerLonghand image {Layer::ImageSet, [](Layer& to, const Layer& from) { to.image = from.image; },
        [](Layer& l) { l.image = nullptr; }};
    static const LayerLonghand repeat {Layer::RepeatSet,
        [](Layer& to, const Layer& from) { to.setRepeat(from.repeat()); }, [](Layer& l) { l.setRepeat(0); }};
    static const LayerLonghand attachment {Layer::AttachmentSet,
        [](Layer& to, const Layer& from) { to.setAttachment(from.attachment()); },
        [](Layer& l) { l.setAttachment(0); }};
    static const LayerLonghand clip {
        Layer::ClipSet, [](Layer& to, const Layer& from) { to.setClip(from.clip()); }, [](Layer& l) { l.setClip(0); }};
    // The initial origin is 1, the number that the keyword table in applyBackgroundProperty gives
    // to padding-box, whereas clip starts at 0, border-box. The resets here and those tables must
    // keep the same numbering.
    static const LayerLonghand origin {Layer::OriginSet,
        [](Layer& to, const Layer& from) { to.setOrigin(from.origin()); }, [](Layer& l) { l.setOrigin(1); }};
    static const LayerLonghand x {Layer::XPositionSet,
        [](Layer& to, const Layer& from) { to.xPosition = from.xPosition; },
        [](Layer& l) { l.xPosition = Length(0, Percent); }};
    static const LayerLonghand y {Layer::YPositionSet,
        [](Layer& to, const Layer& from) { to.yPosition = from.yPosition; },
        [](Layer& l) { l.yPosition = Length(0, Percent); }};
    // Size is one longhand kept in three fields. They are copied and reset together, because the
    // two lengths go with sizeKind 0, while 1 (contain) and 2 (cover) are stored with default
    // lengths.
    static const LayerLonghand size {Layer::SizeSet,
        [](Layer& to, const Layer& from) {
            to.sizeKind = from.sizeKind;
            to.sizeWidth = from.sizeWidth;
            to.sizeHeight = from.sizeHeight;
        },
        [](Layer& l) {
            l.sizeKind = 0;
            l.sizeWidth = Length();
            l.sizeHeight = Length();
        }};
    switch (id) {
    case DOM::CSS_PROP_BACKGROUND_IMAGE:
        return &image;
    case DOM::CSS_PROP_BACKGROUND_REPEAT:
        return &repeat;
    case DOM::CSS_PROP_BACKGROUND_ATTACHMENT:
        return &attachment;
    case DOM::CSS_PROP_BACKGROUND_CLIP:
        return &clip;
    case DOM::CSS_PROP_BACKGROUND_ORIGIN:
        return &origin;
    case DOM::CSS_PROP_BACKGROUND_POSITION_X:
        return &x;
    case DOM::CSS_PROP_BACKGROUND_POSITION_Y:
        return &y;
    case DOM::CSS_PROP_BACKGROUND_SIZE:
        return &size;
    default:
        return nullptr;
    }
}

// Steps to the next layer and appends a fresh one at the end of the chain. The new layer is linked
// in at once, so the chain reaches it from then on.
Layer* ensureNext(Layer* layer)
{
    if (!layer->next)
        layer->next = new Layer;
    return layer->next;
}

// Takes the longhand's bit off this layer and those after it; a null layer is fine and does
// nothing. The layers are kept in the chain, since other longhands may still be set on them.
void clearBitFrom(Layer* layer, Layer::SetBit bit)
{
    // The complement is computed as an int, hence the cast back to quint8. Only the low eight bits
    // survive it, so a flag outside them could not be stored here.
    for (; layer; layer = layer->next)
        layer->setBits = quint8(layer->setBits & ~bit);
}

void setBit(Layer* layer, Layer::SetBit bit)
{
    layer->setBits = quint8(layer->setBits | bit);
}

// Inherit of one longhand: the parent's layers that set it are copied, later layers lose it.
void inheritLonghand(Layer& first, const Layer& parentFirst, const LayerLonghand& longhand)
{
    // Worked case: the parent sets the longhand on two layers and this style has three. Both
    // parent values are copied, last ends on the second layer, and the third one loses its bit.
    Layer* layer = &first;
    Layer* last = nullptr;
    for (const Layer* parent = &parentFirst; parent && parent->isSet(longhand.bit); parent = parent->next) {
        longhand.copy(*layer, *parent);
        setBit(layer, longhand.bit);
        last = layer;
        // The look-ahead comes before ensureNext, so that no empty layer is appended when the
        // parent has no further value to copy.
        if (!parent->next || !parent->next->isSet(longhand.bit))
            break;
        layer = ensureNext(layer);
    }
    // With no value copied, last is null and the bit is cleared from the first layer on, so the
    // longhand then counts as unset in the whole chain, as it does in the parent.
    clearBitFrom(last ? last->next : &first, longhand.bit);
}

// Initial of one longhand: the first layer takes the initial value, later layers lose it.
void resetLonghand(Layer& first, const LayerLonghand& longhand)
{
    // The bit is set even though the value is the initial one: an explicit initial counts as a set
    // value on the first layer. Passing first.next is fine for a single layer, as clearBitFrom
    // accepts null.
    longhand.reset(first);
    setBit(&first, longhand.bit);
    clearBitFrom(first.next, longhand.bit);
}

} // namespace

// Turns a length into whole border pixels. It returns false for a negative length and leaves out
// untouched in that case, so callers must test the result or preset out. Border and outline widths
// both go through here.
bool CSSStyleSelector::borderPixelWidth(CSSPrimitiveValueImpl* value, int& out) const
{
    const double v = value->computeLengthFloat(m_style, m_rootStyle, m_logicalDpi);
    // Far beyond any width we draw: held at the widest rather than wrapped.
    if (v >= 32767)
        out = StyleBorderEdge::MaxWidth;
    else if (v < 0)
        return false;
    else {
        // The cut is toward zero, with 0.01 added first so that a length just short of a whole
        // number is not cut down by one: 2.995 gives 3, while 2.98 gives 2. A thin but visible
        // line is then kept at one pixel: 0.03 gives 1, but 0.02 gives 0.
        int w = int(v + 0.01);
        if (w == 0 && v >= 0.025)
            w = 1;
        out = w;
    }
    return true;
}

// Applies one property id to the style being built, in stages that each end in a return: layer
// longhands, the background shorthands and colour, the per-side border longhands, then the switch
// over the remaining ids. The inherit and initial flags are tested before the value is looked at.
// An id that no stage knows changes nothing.
void CSSStyleSelector::applyBackgroundProperty(int id, CSSValueImpl* value)
{
    using namespace DOM;
    RenderStyle* s = m_style;
    CSSPrimitiveValueImpl* p = m_primitive;
    // Zero stands for "not a keyword", or no primitive value at all. Later branches rely on this
    // to choose between keyword tables and length conversion.
    const int ident = p ? p->identId() : 0;

    if (const LayerLonghand* longhand = longhandFor(id)) {
        if (m_isInherit) {
            markExplicitInherit();
            // Equal chains stay as they are, shared.
            if (s->backgroundLayers() == m_parentStyle->backgroundLayers())
                return;
            inheritLonghand(s->accessBackgroundLayers(), m_parentStyle->backgroundLayers(), *longhand);
            return;
        }
        // Maps one item onto one layer; false leaves the layer as it was.
        auto mapItem = [&](CSSValueImpl* item, Layer& layer) {
            // A list item can itself be an initial value. It fills just its own layer, unlike
            // resetLonghand, which also clears the layers behind it.
            if (item->cssValueType() == CSSValueImpl::CSS_INITIAL) {
                longhand->reset(layer);
                setBit(&layer, longhand->bit);
                return;
            }
            if (!item->isPrimitiveValue())
                return;
            auto* v = static_cast<CSSPrimitiveValueImpl*>(item);
            const int k = v->identId();
            switch (id) {
            case CSS_PROP_BACKGROUND_IMAGE: {
                // A primitive that is not an image value gives a null image, and the bit is still
                // set below. Such an item therefore keeps its place in the list, and the items
                // after it stay on their own layers.
                auto* image = dynamic_cast<CSSImageValueImpl*>(v);
                layer.image = image ? image->image(m_document) : nullptr;
                break;
            }
            case CSS_PROP_BACKGROUND_REPEAT: {
                const int r = mapKeyword(
                    k, {{CSS_VAL_REPEAT, 0}, {CSS_VAL_REPEAT_X, 1}, {CSS_VAL_REPEAT_Y, 2}, {CSS_VAL_NO_REPEAT, 3}});
                // mapKeyword gives -1 for a keyword outside the table. Returning here skips the
                // setBit at the end, so neither the value nor the bit changes.
                if (r < 0)
                    return;
                layer.setRepeat(r);
                break;
            }
            case CSS_PROP_BACKGROUND_ATTACHMENT: {
                const int a = mapKeyword(k, {{CSS_VAL_SCROLL, 0}, {CSS_VAL_FIXED, 1}, {CSS_VAL_LOCAL, 2}});
                if (a < 0)
                    return;
                layer.setAttachment(a);
                break;
            }
            case CSS_PROP_BACKGROUND_CLIP:
            case CSS_PROP_BACKGROUND_ORIGIN: {
                // Clip and origin share one numbering: 0 for border-box, 1 for padding-box, and 2
                // for whatever else arrives, so there is no failure case to test.
                const int box = mapKeywordOr(k, {{CSS_VAL_BORDER_BOX, 0}, {CSS_VAL_PADDING_BOX, 1}}, 2);
                if (id == CSS_PROP_BACKGROUND_CLIP)
                    layer.setClip(box);
                else
                    layer.setOrigin(box);
                break;
            }
            case CSS_PROP_BACKGROUND_POSITION_X:
            case CSS_PROP_BACKGROUND_POSITION_Y: {
                Length l;
                if (!convertLength(v, 'S', l))
                    return;
                if (id == CSS_PROP_BACKGROUND_POSITION_X)
                    layer.xPosition = l;
                else
                    layer.yPosition = l;
                break;
            }
            case CSS_PROP_BACKGROUND_SIZE: {
                // Contain and cover carry no lengths of their own, so both are put back to the
                // default, and lengths from an earlier size do not linger in the layer.
                if (k == CSS_VAL_CONTAIN || k == CSS_VAL_COVER) {
                    layer.sizeKind = k == CSS_VAL_CONTAIN ? 1 : 2;
                    layer.sizeWidth = Length();
                    layer.sizeHeight = Length();
                    break;
                }
                PairImpl* pair = v->pairValue();
                if (!pair || !pair->first() || !pair->second())
                    return;
                // Both halves are converted into locals before the layer is written. If the second
                // one fails, the layer keeps its old size whole instead of half of a new one. An
                // auto half is stored as a default Length.
                Length parts[2];
                CSSPrimitiveValueImpl* items[2] = {pair->first(), pair->second()};
                for (int i = 0; i < 2; ++i) {
                    CSSPrimitiveValueImpl* part = items[i];
                    if (part->identId() == CSS_VAL_AUTO)
                        parts[i] = Length();
                    else if (!convertLength(part, 'S', parts[i]))
                        return;
                }
                layer.sizeKind = 0;
                layer.sizeWidth = parts[0];
                layer.sizeHeight = parts[1];
                break;
            }
            default:
                return;
            }
            // Reached only by the cases that break after storing a value; the early returns above
            // pass it by.
            setBit(&layer, longhand->bit);
        };
        if (m_isInitial) {
            resetLonghand(s->accessBackgroundLayers(), *longhand);
            return;
        }
        // A single value fills the first layer only. Bits left on later layers by an earlier
        // declaration would make it read as a longer list, so they are cleared.
        if (p) {
            Layer& first = s->accessBackgroundLayers();
            mapItem(p, first);
            clearBitFrom(first.next, longhand->bit);
            return;
        }
        if (!value->isValueList())
            return;
        auto* list = static_cast<CSSValueListImpl*>(value);
        // An empty list must stop here: the first layer is fetched for writing before the loop,
        // and the clearing after it would still strip the bit from the later layers.
        if (!list->length())
            return;
        Layer* layer = &s->accessBackgroundLayers();
        // Item i goes to layer i, and the chain grows only as far as the list does. The test on i
        // keeps the first item on the first layer: three items need two steps.
        for (unsigned i = 0; i < list->length(); ++i) {
            if (i > 0)
                layer = ensureNext(layer);
            mapItem(list->item(i), *layer);
        }
        // After the loop, layer is the one that took the last item. A chain of four layers given a
        // list of two loses this longhand's bit on the third and fourth, while their other
        // longhands stay.
        clearBitFrom(layer->next, longhand->bit);
        return;
    }

    QColor color;
    switch (id) {
    // The position shorthand acts only on inherit and initial, by handling its X and Y halves in
    // turn. Plain values are stored through the two longhand ids. Both lookups name ids that
    // longhandFor knows, so the dereference is valid.
    case CSS_PROP_BACKGROUND_POSITION:
        if (m_isInherit) {
            markExplicitInherit();
            inheritLonghand(s->accessBackgroundLayers(), m_parentStyle->backgroundLayers(),
                *longhandFor(CSS_PROP_BACKGROUND_POSITION_X));
            inheritLonghand(s->accessBackgroundLayers(), m_parentStyle->backgroundLayers(),
                *longhandFor(CSS_PROP_BACKGROUND_POSITION_Y));
        } else if (m_isInitial) {
            resetLonghand(s->accessBackgroundLayers(), *longhandFor(CSS_PROP_BACKGROUND_POSITION_X));
            resetLonghand(s->accessBackgroundLayers(), *longhandFor(CSS_PROP_BACKGROUND_POSITION_Y));
        }
        return;
    case CSS_PROP_BACKGROUND_COLOR:
        ORVEL_INHERIT_INITIAL(backgroundColor, setBackgroundColor, QColor(), true)
        if (convertColor(p, color))
            s->setBackgroundColor(color);
        return;
    case CSS_PROP_BACKGROUND:
        if (m_isInherit) {
            markExplicitInherit();
            // The chains are compared through the read accessor first, so the write accessor is
            // called only when there is a difference to copy.
            if (!(s->backgroundLayers() == m_parentStyle->backgroundLayers()))
                s->accessBackgroundLayers() = m_parentStyle->backgroundLayers();
            s->setBackgroundColor(m_parentStyle->backgroundColor());
        } else if (m_isInitial) {
            s->setBackgroundColor(QColor());
        }
        return;
    default:
        break;
    }

    // Border sides.
    static const RenderStyle::Side sides[4]
        = {RenderStyle::TopSide, RenderStyle::RightSide, RenderStyle::BottomSide, RenderStyle::LeftSide};
    auto inheritColor = [&](RenderStyle::Side side) {
        // An invalid colour means that the border has no colour of its own, which is also what
        // initial stores. Inheriting it resolves to the parent's text colour; copying the invalid
        // colour would leave nothing of the parent's colour in this style.
        const QColor parent = m_parentStyle->border(side).color;
        s->setBorderColor(side, parent.isValid() ? parent : m_parentStyle->color());
    };
    auto inheritWidth = [&](RenderStyle::Side side) { s->setBorderWidth(side, m_parentStyle->border(side).width()); };
    auto inheritStyle = [&](RenderStyle::Side side) { s->setBorderStyle(side, m_parentStyle->border(side).style()); };
    // The arithmetic needs these ids to be consecutive: four colours, four styles, four widths,
    // each in the order of sides. For example, an id 6 past the top colour gives group 6 / 4 = 1
    // and side 6 % 4 = 2, the bottom style. Changing the order in the id list would send values to
    // the wrong side or group.
    if (id >= CSS_PROP_BORDER_TOP_COLOR && id <= CSS_PROP_BORDER_LEFT_WIDTH) {
        const int group = (id - CSS_PROP_BORDER_TOP_COLOR) / 4;
        const RenderStyle::Side side = sides[(id - CSS_PROP_BORDER_TOP_COLOR) % 4];
        if (m_isInherit) {
            markExplicitInherit();
            if (group == 0)
                inheritColor(side);
            else if (group == 1)
                inheritStyle(side);
            else
                inheritWidth(side);
            return;
        }
        if (group == 0) {
            if (m_isInitial)
                s->setBorderColor(side, QColor());
            else if (convertColor(p, color))
                s->setBorderColor(side, color);
        } else if (group == 1) {
            // Subtracting 3 turns a keyword id into a border style number, so the keyword ids in
            // this range and the style numbers must keep running in step. Keywords outside the
            // range are ignored.
            if (m_isInitial)
                s->setBorderStyle(side, StyleBorderEdge::None);
            else if (ident >= CSS_VAL_ORVEL_NATIVE && ident <= CSS_VAL_DOUBLE)
                s->setBorderStyle(side, ident - 3);
        } else {
            // The value -1 means "nothing to store". It remains when there is no primitive value,
            // when the keyword is not one of the three, or when the length is negative, and the
            // border then keeps its width. A width of 0 is valid and is stored.
            int width = -1;
            if (m_isInitial)
                width = 3;
            else if (ident)
                width = mapKeyword(ident, {{CSS_VAL_THIN, 1}, {CSS_VAL_MEDIUM, 3}, {CSS_VAL_THICK, 5}});
            else if (p && !borderPixelWidth(p, width))
                width = -1;
            if (width >= 0)
                s->setBorderWidth(side, width);
        }
        return;
    }

    // Carries out inherit and initial for the border shorthands. The flags choose which parts are
    // touched, and onlySide is an index into sides, or -1 for the four of them. With neither
    // inherit nor initial in force it changes nothing; plain values are stored by the per-side
    // branch above.
    auto shorthandSides = [&](bool colors, bool styles, bool widths, int onlySide) {
        for (int i = 0; i < 4; ++i) {
            if (onlySide >= 0 && i != onlySide)
                continue;
            const RenderStyle::Side side = sides[i];
            if (m_isInherit) {
                if (colors)
                    inheritColor(side);
                if (styles)
                    inheritStyle(side);
                if (widths)
                    inheritWidth(side);
            } else if (m_isInitial) {
                if (colors)
                    s->setBorderColor(side, QColor());
                if (styles)
                    s->setBorderStyle(side, StyleBorderEdge::None);
                if (widths)
                    s->setBorderWidth(side, 3);
            }
        }
        if (m_isInherit)
            markExplicitInherit();
    };

    // An inherited outline measure: the parent's, or 0 where the parent draws no outline.
    auto parentOutlineOr = [&](int value) {
        // For example, a parent with a stored outline width of 3 and style none passes on 0, while
        // the same parent with a solid style passes on 3. The stored width alone would not show
        // that no outline is drawn.
        const int style = m_parentStyle->outline().style();
        return style == StyleBorderEdge::None || style == StyleBorderEdge::Hidden ? 0 : value;
    };

    switch (id) {
    case CSS_PROP_BORDER:
        shorthandSides(true, true, true, -1);
        return;
    case CSS_PROP_BORDER_COLOR:
        shorthandSides(true, false, false, -1);
        return;
    case CSS_PROP_BORDER_STYLE:
        shorthandSides(false, true, false, -1);
        return;
    case CSS_PROP_BORDER_WIDTH:
        shorthandSides(false, false, true, -1);
        return;
    case CSS_PROP_BORDER_TOP:
        shorthandSides(true, true, true, 0);
        return;
    case CSS_PROP_BORDER_RIGHT:
        shorthandSides(true, true, true, 1);
        return;
    case CSS_PROP_BORDER_BOTTOM:
        shorthandSides(true, true, true, 2);
        return;
    case CSS_PROP_BORDER_LEFT:
        shorthandSides(true, true, true, 3);
        return;

    case CSS_PROP_BORDER_TOP_RIGHT_RADIUS:
    case CSS_PROP_BORDER_BOTTOM_RIGHT_RADIUS:
    case CSS_PROP_BORDER_BOTTOM_LEFT_RADIUS:
    case CSS_PROP_BORDER_TOP_LEFT_RADIUS: {
        // Picks the corner that belongs to an id, so that reading the parent, comparing and
        // writing share one mapping. It takes a non-const reference, which is why the two
        // read-only uses below cast const away; neither of them writes through the result.
        auto corner = [](StyleCornerRadii& radii, int which) -> StyleCornerRadii::Corner& {
            switch (which) {
            case CSS_PROP_BORDER_TOP_RIGHT_RADIUS:
                return radii.topRight;
            case CSS_PROP_BORDER_BOTTOM_RIGHT_RADIUS:
                return radii.bottomRight;
            case CSS_PROP_BORDER_BOTTOM_LEFT_RADIUS:
                return radii.bottomLeft;
            default:
                return radii.topLeft;
            }
        };
        // Starts as the default corner, and this is what initial stores, since no branch below
        // fills it in for that case.
        StyleCornerRadii::Corner wanted;
        if (m_isInherit) {
            markExplicitInherit();
            wanted = corner(const_cast<StyleCornerRadii&>(m_parentStyle->cornerRadii()), id);
        } else if (!m_isInitial) {
            PairImpl* pair = p ? p->pairValue() : nullptr;
            if (!pair)
                return;
            Length l;
            // Each half is converted by itself, and a half that fails becomes a default Length
            // without spoiling the other one.
            wanted.horizontal = convertLength(pair->first(), 'F', l) ? l : Length();
            wanted.vertical = convertLength(pair->second(), 'F', l) ? l : Length();
        }
        // The comparison uses the read accessor, and the write accessor is called only if the
        // corner really changes, so setting an equal radius does not touch the radii data.
        if (corner(const_cast<StyleCornerRadii&>(s->cornerRadii()), id) != wanted)
            corner(s->accessCornerRadii(), id) = wanted;
        return;
    }
    case CSS_PROP_BORDER_RADIUS:
        if (m_isInherit) {
            markExplicitInherit();
            // As with the single corners, equal radii are left alone and the write accessor is not
            // called. Otherwise the four corners are assigned one by one.
            if (!(s->cornerRadii() == m_parentStyle->cornerRadii())) {
                StyleCornerRadii& radii = s->accessCornerRadii();
                const StyleCornerRadii& parent = m_parentStyle->cornerRadii();
                radii.topRight = parent.topRight;
                radii.bottomRight = parent.bottomRight;
                radii.bottomLeft = parent.bottomLeft;
                radii.topLeft = parent.topLeft;
            }
        } else if (m_isInitial && !(s->cornerRadii() == StyleCornerRadii())) {
            StyleCornerRadii& radii = s->accessCornerRadii();
            radii.topRight = radii.bottomRight = radii.bottomLeft = radii.topLeft = StyleCornerRadii::Corner();
        }
        return;

    case CSS_PROP_OUTLINE_COLOR:
        if (m_isInherit) {
            markExplicitInherit();
            // The same rule as for borders: a parent outline without a valid colour passes on the
            // parent's text colour.
            const QColor parent = m_parentStyle->outline().color;
            s->setOutlineColor(parent.isValid() ? parent : m_parentStyle->color());
        } else if (m_isInitial) {
            s->setOutlineColor(QColor());
        } else if (convertColor(p, color)) {
            s->setOutlineColor(color);
        }
        return;
    case CSS_PROP_OUTLINE_STYLE:
        if (m_isInherit) {
            markExplicitInherit();
            s->setOutlineStyle(m_parentStyle->outline().style());
        } else if (m_isInitial) {
            s->setOutlineStyle(StyleBorderEdge::None);
        } else if (ident >= CSS_VAL_ORVEL_NATIVE && ident <= CSS_VAL_DOUBLE) {
            s->setOutlineStyle(ident - 3);
        } else if (ident == CSS_VAL_AUTO) {
            // Drawn as a solid line; the style reads back as "auto".
            s->setOutlineStyle(StyleBorderEdge::Solid, true);
        }
        return;
    case CSS_PROP_OUTLINE_WIDTH: {
        // Has no starting value, so it may be read only where it was written: after mapKeyword, or
        // after borderPixelWidth has returned true.
        int width;
        if (m_isInherit) {
            markExplicitInherit();
            // Goes by the parent's style as well as its stored width, so a parent that draws no
            // outline hands down 0.
            s->setOutlineWidth(parentOutlineOr(m_parentStyle->outline().storedWidth()));
        } else if (m_isInitial) {
            s->setOutlineWidth(3);
        } else if (ident) {
            width = mapKeyword(ident, {{CSS_VAL_THIN, 1}, {CSS_VAL_MEDIUM, 3}, {CSS_VAL_THICK, 5}});
            if (width >= 0)
                s->setOutlineWidth(width);
        } else if (p && borderPixelWidth(p, width)) {
            s->setOutlineWidth(width);
        }
        return;
    }
    case CSS_PROP_OUTLINE_OFFSET:
        if (m_isInherit) {
            markExplicitInherit();
            s->setOutlineOffset(parentOutlineOr(m_parentStyle->outlineOffset()));
        } else if (m_isInitial) {
            s->setOutlineOffset(0);
        } else if (p && !ident) {
            // Only non-keyword primitives get here, as ident is 0 for them.
            const int offset = p->computeLength(s, m_rootStyle, m_logicalDpi);
            if (offset >= 0)
                s->setOutlineOffset(clampToRange(offset, 0, 32767));
        }
        return;
    case CSS_PROP_OUTLINE:
        if (m_isInherit) {
            markExplicitInherit();
            s->setOutlineWidth(parentOutlineOr(m_parentStyle->outline().storedWidth()));
            s->setOutlineColor(m_parentStyle->outline().color);
            s->setOutlineStyle(m_parentStyle->outline().style());
        } else if (m_isInitial) {
            s->setOutlineColor(QColor());
            s->setOutlineWidth(3);
            s->setOutlineStyle(StyleBorderEdge::None);
            s->setOutlineOffset(0);
        }
        return;

    case CSS_PROP_SCROLLBAR_BASE_COLOR:
    case CSS_PROP_SCROLLBAR_FACE_COLOR:
    case CSS_PROP_SCROLLBAR_SHADOW_COLOR:
    case CSS_PROP_SCROLLBAR_HIGHLIGHT_COLOR:
    case CSS_PROP_SCROLLBAR_3DLIGHT_COLOR:
    case CSS_PROP_SCROLLBAR_DARKSHADOW_COLOR:
    case CSS_PROP_SCROLLBAR_TRACK_COLOR:
    case CSS_PROP_SCROLLBAR_ARROW_COLOR: {
        if (m_isInherit) {
            markExplicitInherit();
            return;
        }
        // Initial passes an invalid colour on to the palette roles below. A value that does not
        // convert returns before the palette is touched.
        if (m_isInitial)
            color = QColor();
        else if (!convertColor(p, color))
            return;
        // One property can colour several palette roles: the track sets three, the others listed
        // set one. An id without a case leaves the list empty, and the loop then does nothing.
        QList<QPalette::ColorRole> roles;
        switch (id) {
        case CSS_PROP_SCROLLBAR_FACE_COLOR:
            roles = {QPalette::Button};
            break;
        case CSS_PROP_SCROLLBAR_SHADOW_COLOR:
            roles = {QPalette::Shadow};
            break;
        case CSS_PROP_SCROLLBAR_HIGHLIGHT_COLOR:
            roles = {QPalette::Light};
            break;
        case CSS_PROP_SCROLLBAR_DARKSHADOW_COLOR:
            roles = {QPalette::Dark};
            break;
        case CSS_PROP_SCROLLBAR_TRACK_COLOR:
            roles = {QPalette::Mid, QPalette::Window, QPalette::Base};
            break;
        case CSS_PROP_SCROLLBAR_ARROW_COLOR:
            roles = {QPalette::ButtonText};
            break;
        case CSS_PROP_SCROLLBAR_BASE_COLOR:
            roles = {QPalette::Base};
            break;
        default:
            break;
        }
        // Each role is written for the active and the inactive group, so the colour does not
        // change when the window loses focus. The disabled group is not written here.
        for (QPalette::ColorRole role : roles) {
            s->setPaletteBrushColor(QPalette::Active, role, color);
            s->setPaletteBrushColor(QPalette::Inactive, role, color);
        }
        return;
    }
    default:
        return;
    }
}

} // namespace orvel
