/*
 * Answers queries for the computed style of one element, or of one of its pseudo-elements, as a
 * read-only style declaration. Nothing is stored per property: each query brings layout up to
 * date, fetches the current RenderStyle and, for the element itself, its layout box, and builds a
 * new CSS value from them. Small helpers turn enumerators, lengths, colours and images into CSS
 * values, and a switch over the property id picks which one to use. The text form of a property is
 * taken from that same value. The modifying methods inherited from the declaration interface
 * change nothing.
 */
#include "css/render_style_declaration_impl.h"

#include "core/node_impl.h"
#include "css/css_names.h"
#include "css/css_value_impl.h"
#include "css/cssom_services.h"
#include "settings/orvel_logging.h"
#include "style/render_style.h"

#include <cstring>

using DOM::CSSPrimitiveValueImpl;
using DOM::CSSValueImpl;
using DOM::CSSValueListImpl;
using DOM::DOMString;

namespace orvel {

namespace {

// The names item() hands out, by position; the index has nothing to do with property ids. The
// array is sized by reportedCount, so a name added here needs the count raised too, and a count
// raised alone leaves null pointers at the end. The list is not the set of ids the switch answers:
// border-top has a case but no entry here.
const char* const reportedNames[RenderStyleDeclarationImpl::reportedCount] = {"background-color", "background-clip",
    "background-image", "background-repeat", "background-attachment", "background-origin", "background-position",
    "background-position-x", "background-position-y", "background-size", "border-collapse", "border-spacing",
    "-orvel-border-horizontal-spacing", "-orvel-border-vertical-spacing", "border-top-right-radius",
    "border-bottom-right-radius", "border-bottom-left-radius", "border-top-left-radius", "border-top-color",
    "border-right-color", "border-bottom-color", "border-left-color", "border-top-style", "border-right-style",
    "border-bottom-style", "border-left-style", "border-top-width", "border-right-width", "border-bottom-width",
    "border-left-width", "bottom", "box-sizing", "caption-side", "clear", "color", "cursor", "direction", "display",
    "empty-cells", "float", "font-family", "font-size", "font-style", "font-variant", "font-weight", "height", "left",
    "letter-spacing", "line-height", "list-style-image", "list-style-position", "list-style-type", "margin-top",
    "margin-right", "margin-bottom", "margin-left", "-orvel-marquee-direction", "-orvel-marquee-increment",
    "-orvel-marquee-repetition", "-orvel-marquee-style", "max-height", "max-width", "min-height", "min-width",
    "opacity", "orphans", "outline-style", "overflow", "overflow-x", "overflow-y", "padding-top", "padding-right",
    "padding-bottom", "padding-left", "page-break-after", "page-break-before", "page-break-inside", "position", "right",
    "table-layout", "text-align", "text-decoration", "text-indent", "text-overflow", "text-shadow", "text-transform",
    "top", "unicode-bidi", "vertical-align", "visibility", "white-space", "widows", "width", "word-spacing", "z-index"};

int valueId(const char* name)
{
    return DOM::lookupCSSValue(name, unsigned(std::strlen(name)));
}

CSSPrimitiveValueImpl* keyword(const char* name)
{
    return new CSSPrimitiveValueImpl(valueId(name));
}

// The keyword at the style's value in a list of names; null outside it (or at an empty name).
CSSValueImpl* keywordAt(int value, std::initializer_list<const char*> names)
{
    // The value is used as a position, so each table must list its names in the order of the
    // style's enumerators. An enumerator added past the end of a table yields null here, not a
    // wrong keyword.
    if (value < 0 || value >= int(names.size()))
        return nullptr;
    const char* name = names.begin()[value];
    return *name ? keyword(name) : nullptr;
}

CSSPrimitiveValueImpl* px(double v)
{
    return new CSSPrimitiveValueImpl(v, CSSPrimitiveValueImpl::CSS_PX);
}

CSSPrimitiveValueImpl* number(double v)
{
    return new CSSPrimitiveValueImpl(v, CSSPrimitiveValueImpl::CSS_NUMBER);
}

// An invalid QColor becomes fully transparent black. The argument stays a QRgb, an unsigned type,
// whereas keyword() passes an int for a keyword id.
CSSPrimitiveValueImpl* colour(const QColor& c)
{
    return new CSSPrimitiveValueImpl(c.isValid() ? c.rgba() : QRgb(0));
}

// Percentages are held in 128ths: a stored 6400 gives 6400 / 128.0 = 50%, and the floating-point
// divisor keeps fractions. Any other kind has its stored number reported as pixels, so a caller
// that wants the word auto has to test for it first, as sizeLimit() does.
CSSPrimitiveValueImpl* styleLength(const Length& l)
{
    if (l.isPercent())
        return new CSSPrimitiveValueImpl(l.value() / 128.0, CSSPrimitiveValueImpl::CSS_PERCENTAGE);
    return px(l.value());
}

// Differs from styleLength() only for lengths that are neither percent nor fixed: those give 0px
// here, not their stored number. Percentages stay percentages and are not resolved against a box.
CSSPrimitiveValueImpl* layoutLength(const Length& l)
{
    if (l.isPercent())
        return new CSSPrimitiveValueImpl(l.value() / 128.0, CSSPrimitiveValueImpl::CSS_PERCENTAGE);
    return px(l.isFixed() ? l.value() : 0);
}

// min- and max- sizes as the style holds them: a negative fixed maximum is none.
CSSValueImpl* sizeLimit(const Length& l, bool maximum)
{
    // Only a maximum can be none; a fixed maximum of -1 gives that keyword, while a negative
    // minimum goes on to styleLength() as it is. The auto test has to come before styleLength(),
    // which knows no keywords.
    if (maximum && l.isFixed() && l.value() < 0)
        return keyword("none");
    if (l.isAuto())
        return keyword("auto");
    return styleLength(l);
}

// Keeps the order given, so callers must pass the horizontal item before the vertical one.
CSSValueImpl* list(std::initializer_list<CSSValueImpl*> items, bool comma = false)
{
    auto* l = new CSSValueListImpl(comma);
    for (CSSValueImpl* item : items)
        l->append(item);
    return l;
}

// A null image is the normal way for a style to say that there is none. Otherwise the address
// comes from the services object, so this code needs no knowledge of CachedImage.
CSSValueImpl* uri(CachedImage* image)
{
    if (!image)
        return keyword("none");
    return new CSSPrimitiveValueImpl(DOM::cssomServices()->imageURL(image), CSSPrimitiveValueImpl::CSS_URI);
}

// The first entry is -orvel-native, so none is 1, hidden 2, solid 9 and double 10. The outline
// style is reported through the same table.
CSSValueImpl* borderStyle(int style)
{
    return keywordAt(style,
        {"-orvel-native", "none", "hidden", "inset", "groove", "ridge", "outset", "dotted", "dashed", "solid",
            "double"});
}

// A corner is always given as a pair, horizontal first, even when both radii are equal.
// Percentages are kept as specified.
CSSValueImpl* radius(const StyleCornerRadii::Corner& c)
{
    return new CSSPrimitiveValueImpl(new DOM::PairImpl(styleLength(c.horizontal), styleLength(c.vertical)));
}

// Ids for which the caller logs a warning before it returns null. An id that passes this test but
// has no case in the switch also ends in null, without a warning.
bool isUnhandled(int id)
{
    return id < 1 || id > 136 || id == DOM::CSS_PROP_BORDER_RADIUS || id == DOM::CSS_PROP_ORVEL_MARGIN_START
        || id == DOM::CSS_PROP_ORVEL_PADDING_START || id == DOM::CSS_PROP_SRC || id == DOM::CSS_PROP_UNICODE_RANGE
        || id == DOM::CSS_PROP_WORD_WRAP;
}

} // namespace

// Takes a reference on the node, so that the node outlives this object; a null node is allowed and
// makes property queries return no value. The style is not captured here but looked up at each
// query, so later changes to the element show up in the answers.
RenderStyleDeclarationImpl::RenderStyleDeclarationImpl(DOM::NodeImpl* node, int pseudoKind)
    : DOM::CSSStyleDeclarationImpl(nullptr)
    , m_reportedNode(node)
    , m_pseudoKind(pseudoKind)
{
    if (m_reportedNode)
        m_reportedNode->ref();
}

RenderStyleDeclarationImpl::~RenderStyleDeclarationImpl()
{
    if (m_reportedNode)
        m_reportedNode->deref();
}

// Without a leading colon the name means the element itself. One or two colons are accepted and
// case is ignored, so ":BEFORE" and "::before" both give Before. Any other name after a colon,
// such as ":hover", gives UnknownPseudo, for which getPropertyCSSValue() finds no style, so the
// caller does not get the element's own values by mistake.
int RenderStyleDeclarationImpl::pseudoKindFromName(const DOMString& name)
{
    QString text = name.string();
    if (!text.startsWith(QLatin1Char(':')))
        return NoPseudo;
    text = text.mid(text.startsWith(QLatin1String("::")) ? 2 : 1).toLower();
    if (text == QLatin1String("before"))
        return Before;
    if (text == QLatin1String("after"))
        return After;
    if (text == QLatin1String("first-line"))
        return FirstLine;
    if (text == QLatin1String("first-letter"))
        return FirstLetter;
    return UnknownPseudo;
}

// Constant, even when there is no node or no style: item() still lists the names then, though
// queries for their values return nothing.
unsigned long RenderStyleDeclarationImpl::length() const
{
    return reportedCount;
}

// The string argument is left untouched, so a caller cannot expect the old value in it.
void RenderStyleDeclarationImpl::removeProperty(int, DOMString*) { }

bool RenderStyleDeclarationImpl::removeProperties(const int*, int)
{
    return false;
}

// The only modifier here that reports the refusal; it sets the exception code on every call,
// whatever the property or value. The overloads below refuse silently.
bool RenderStyleDeclarationImpl::setProperty(int, const DOMString&, bool, int& exceptionCode)
{
    exceptionCode = CSSValueImpl::NoModificationAllowed;
    return false;
}

bool RenderStyleDeclarationImpl::setProperty(int, const DOMString&, bool)
{
    return false;
}

void RenderStyleDeclarationImpl::setProperty(int, int, bool) { }

void RenderStyleDeclarationImpl::setPresentationalProperty(int, const DOMString&, bool, bool) { }

void RenderStyleDeclarationImpl::addDeclarationsFromText(const DOMString&) { }

// An index at or past the end gives a null string. The index is unsigned, so the upper bound is
// the only check needed.
DOMString RenderStyleDeclarationImpl::item(unsigned long index) const
{
    return index < reportedCount ? DOMString(reportedNames[index]) : DOMString();
}

bool RenderStyleDeclarationImpl::wasSetImplicitly(int) const
{
    return false;
}

bool RenderStyleDeclarationImpl::getPropertyPriority(int) const
{
    return false;
}

// Serialises what getPropertyCSSValue() builds, so both forms of an answer agree. The value was
// made for this call: it is referenced while its text is taken, and the text is copied out before
// the reference is dropped.
DOMString RenderStyleDeclarationImpl::getPropertyValue(int id) const
{
    CSSValueImpl* value = getPropertyCSSValue(id);
    if (!value)
        return DOMString("");
    value->ref();
    const DOMString text = value->cssText();
    value->deref();
    return text;
}

// Returns a newly made value, or null when there is no node, no style, no answer for the property,
// or no box for a property that needs one. Callers must take a reference to keep the value, as
// getPropertyValue() does.
CSSValueImpl* RenderStyleDeclarationImpl::getPropertyCSSValue(int id) const
{
    using namespace DOM;
    if (!m_reportedNode)
        return nullptr;
    CSSOMServices* services = cssomServices();
    // Must come before the style and the box are fetched: both are read below as they stand after
    // the update, and fetching them earlier could give stale answers.
    services->updateLayoutForQuery(m_reportedNode);
    const RenderStyle* style = services->styleForQuery(m_reportedNode);
    // A known pseudo-element replaces the element's style with its own, which may be missing. An
    // unknown one clears the style, so the query ends at the next test.
    if (style && m_pseudoKind != NoPseudo)
        style = m_pseudoKind == UnknownPseudo ? nullptr : style->findPseudoStyle(m_pseudoKind);
    if (!style)
        return nullptr;
    // The element's box is not its pseudo-element's.
    const CSSLayoutBox box = m_pseudoKind == NoPseudo ? services->layoutBox(m_reportedNode) : CSSLayoutBox();
    if (isUnhandled(id)) {
        qCWarning(orvelLoggingCategory) << "Unhandled property:" << cssPropertyName(id).string();
        return nullptr;
    }
    // The background cases read this one layer, so background-image gives a single value and not a
    // list.
    const StyleBackgroundLayer& layer = style->backgroundLayers();
    const StyleFontData& font = style->fontData();
    // Positions in the box's border, margin and padding arrays: 0 to 3, clockwise from the top.
    // They are separate from RenderStyle::Side, which selects a border in the style.
    enum { Top, Right, Bottom, Left };
    auto sideWidth = [&](RenderStyle::Side side) { return px(style->border(side).width()); };

    switch (id) {
    case CSS_PROP_BACKGROUND_COLOR:
        return colour(style->backgroundColor());
    case CSS_PROP_BACKGROUND_CLIP:
        return keywordAt(layer.clip(), {"border-box", "padding-box", "content-box"});
    case CSS_PROP_BACKGROUND_ORIGIN:
        return keywordAt(layer.origin(), {"border-box", "padding-box", "content-box"});
    case CSS_PROP_BACKGROUND_IMAGE:
        return uri(layer.image);
    case CSS_PROP_BACKGROUND_REPEAT:
        return keywordAt(layer.repeat(), {"repeat", "repeat-x", "repeat-y", "no-repeat"});
    case CSS_PROP_BACKGROUND_ATTACHMENT:
        return keywordAt(layer.attachment(), {"scroll", "fixed", "local"});
    case CSS_PROP_BACKGROUND_POSITION:
        // The position is reported only for a box that exists, though the numbers come from the
        // style and percentages stay percentages.
        if (!box.exists)
            return nullptr;
        return list({layoutLength(layer.xPosition), layoutLength(layer.yPosition)});
    case CSS_PROP_BACKGROUND_POSITION_X:
        return box.exists ? layoutLength(layer.xPosition) : nullptr;
    case CSS_PROP_BACKGROUND_POSITION_Y:
        return box.exists ? layoutLength(layer.yPosition) : nullptr;
    case CSS_PROP_BACKGROUND_SIZE: {
        // Kinds 1 and 2 are whole-value keywords; for any other kind the two lengths count, each
        // of which may be auto on its own, as in "auto 50%".
        if (layer.sizeKind == 1)
            return keyword("contain");
        if (layer.sizeKind == 2)
            return keyword("cover");
        auto part = [](const Length& l) { return l.isAuto() ? keyword("auto") : styleLength(l); };
        return list({part(layer.sizeWidth), part(layer.sizeHeight)});
    }
    case CSS_PROP_BORDER_COLLAPSE:
        return keyword(style->borderCollapse() ? "collapse" : "separate");
    case CSS_PROP_BORDER_SPACING:
        return list({px(style->horizontalBorderSpacing()), px(style->verticalBorderSpacing())});
    case CSS_PROP_ORVEL_BORDER_HORIZONTAL_SPACING:
        return px(style->horizontalBorderSpacing());
    case CSS_PROP_ORVEL_BORDER_VERTICAL_SPACING:
        return px(style->verticalBorderSpacing());
    case CSS_PROP_BORDER_TOP_RIGHT_RADIUS:
        return radius(style->cornerRadii().topRight);
    case CSS_PROP_BORDER_BOTTOM_RIGHT_RADIUS:
        return radius(style->cornerRadii().bottomRight);
    case CSS_PROP_BORDER_BOTTOM_LEFT_RADIUS:
        return radius(style->cornerRadii().bottomLeft);
    case CSS_PROP_BORDER_TOP_LEFT_RADIUS:
        return radius(style->cornerRadii().topLeft);
    case CSS_PROP_BORDER_TOP_COLOR:
        return colour(style->border(RenderStyle::TopSide).color);
    case CSS_PROP_BORDER_RIGHT_COLOR:
        return colour(style->border(RenderStyle::RightSide).color);
    case CSS_PROP_BORDER_BOTTOM_COLOR:
        return colour(style->border(RenderStyle::BottomSide).color);
    case CSS_PROP_BORDER_LEFT_COLOR:
        return colour(style->border(RenderStyle::LeftSide).color);
    case CSS_PROP_BORDER_TOP_STYLE:
        return borderStyle(style->border(RenderStyle::TopSide).style());
    case CSS_PROP_BORDER_RIGHT_STYLE:
        return borderStyle(style->border(RenderStyle::RightSide).style());
    case CSS_PROP_BORDER_BOTTOM_STYLE:
        return borderStyle(style->border(RenderStyle::BottomSide).style());
    case CSS_PROP_BORDER_LEFT_STYLE:
        return borderStyle(style->border(RenderStyle::LeftSide).style());
    case CSS_PROP_BORDER_TOP_WIDTH:
        return sideWidth(RenderStyle::TopSide);
    case CSS_PROP_BORDER_RIGHT_WIDTH:
        return sideWidth(RenderStyle::RightSide);
    case CSS_PROP_BORDER_BOTTOM_WIDTH:
        return sideWidth(RenderStyle::BottomSide);
    case CSS_PROP_BORDER_LEFT_WIDTH:
        return sideWidth(RenderStyle::LeftSide);
    case CSS_PROP_BORDER_TOP:
        // The four border sides take their width from the layout box, whereas the border-*-width
        // cases above read it from the style and so need no box.
        return box.exists ? px(box.border[Top]) : nullptr;
    case CSS_PROP_BORDER_RIGHT:
        return box.exists ? px(box.border[Right]) : nullptr;
    case CSS_PROP_BORDER_BOTTOM:
        return box.exists ? px(box.border[Bottom]) : nullptr;
    case CSS_PROP_BORDER_LEFT:
        return box.exists ? px(box.border[Left]) : nullptr;
    case CSS_PROP_TOP:
    case CSS_PROP_RIGHT:
    case CSS_PROP_BOTTOM:
    case CSS_PROP_LEFT: {
        if (!box.exists)
            return nullptr;
        // Offsets have no effect on a box that is not positioned, so auto is reported whatever the
        // style holds.
        if (!box.positioned)
            return keyword("auto");
        const Length l = id == CSS_PROP_TOP ? style->top()
            : id == CSS_PROP_RIGHT          ? style->right()
            : id == CSS_PROP_BOTTOM         ? style->bottom()
                                            : style->left();
        // For a positioned box the style's length is used, not the laid-out offset: 25% stays 25%,
        // and an auto offset comes out as 0px.
        return layoutLength(l);
    }
    case CSS_PROP_BOX_SIZING:
        return keyword(style->boxSizing() ? "content-box" : "border-box");
    case CSS_PROP_CAPTION_SIDE:
        return keywordAt(style->captionSide(), {"top", "bottom", "left", "right"});
    case CSS_PROP_CLEAR:
        return keywordAt(style->clear(), {"none", "left", "right", "both"});
    case CSS_PROP_COLOR:
        return colour(style->color());
    case CSS_PROP_CURSOR: {
        const int c = style->cursor();
        if (c == 0)
            return keyword("auto");
        if (c == 31)
            return keyword("none");
        // Values 1 to 30 are mapped by arithmetic: 1 is default itself and 3 is the keyword two
        // ids after it. This relies on the cursor keywords having consecutive ids in the order of
        // the style's values; 0 and 31 lie outside that run and are handled above.
        const int first = valueId("default");
        return c < 31 ? new CSSPrimitiveValueImpl(first + c - 1) : nullptr;
    }
    case CSS_PROP_DIRECTION:
        return keyword(style->rightToLeft() ? "rtl" : "ltr");
    case CSS_PROP_DISPLAY:
        return keywordAt(style->display(),
            {"inline", "block", "list-item", "run-in", "compact", "inline-block", "table", "inline-table",
                "table-row-group", "table-header-group", "table-footer-group", "table-row", "table-column-group",
                "table-column", "table-cell", "table-caption", "none"});
    case CSS_PROP_EMPTY_CELLS:
        return keyword(style->emptyCellsHidden() ? "hide" : "show");
    case CSS_PROP_FLOAT:
        return keywordAt(style->floating(), {"none", "left", "right", "", "", "-orvel-left", "-orvel-right"});
    case CSS_PROP_FONT_FAMILY:
        return new CSSPrimitiveValueImpl(DOMString(font.family), CSSPrimitiveValueImpl::CSS_STRING);
    case CSS_PROP_FONT_SIZE:
        return px(font.pixelSize);
    case CSS_PROP_FONT_STYLE:
        return keyword(font.oblique() ? "oblique" : font.italic() ? "italic" : "normal");
    case CSS_PROP_FONT_VARIANT:
        return keyword(font.smallCaps() ? "small-caps" : "normal");
    case CSS_PROP_FONT_WEIGHT:
        // The weight as specified: several weights match the same installed face.
        switch (font.specifiedWeight()) {
        case 400:
            return keyword("normal");
        case 700:
            return keyword("bold");
        default:
            // The number is looked up as a keyword name, so 600 becomes the keyword "600", not a
            // numeric value. The temporary byte array lives until the end of the statement, long
            // enough for the lookup.
            return keyword(QByteArray::number(font.specifiedWeight()).constData());
        }
    case CSS_PROP_WIDTH:
        // The laid-out content size when there is a box, otherwise the length in the style.
        // Margins and padding below make the same choice.
        return box.exists ? px(box.contentWidth) : styleLength(style->width());
    case CSS_PROP_HEIGHT:
        return box.exists ? px(box.contentHeight) : styleLength(style->height());
    case CSS_PROP_LETTER_SPACING:
        // Zero letter spacing is reported as normal, whereas zero word spacing gives 0px.
        return font.letterSpacing ? px(font.letterSpacing) : keyword("normal");
    case CSS_PROP_WORD_SPACING:
        return px(font.wordSpacing);
    case CSS_PROP_LINE_HEIGHT: {
        const Length l = style->lineHeight();
        // A negative value stands for normal, whatever the kind of length, so it is tested first.
        if (l.value() < 0)
            return keyword("normal");
        // A percentage is resolved against the font size and cut to whole pixels: 120% is stored
        // as 15360, and with a 16px font 15360 / 128.0 * 16 = 1920, then 1920 / 100 = 19px.
        if (l.isPercent())
            return px(int(l.value() / 128.0 * font.pixelSize) / 100);
        return px(l.value());
    }
    case CSS_PROP_LIST_STYLE_IMAGE:
        return uri(style->listStyleImage());
    case CSS_PROP_LIST_STYLE_POSITION:
        return keyword(style->listStyleInside() ? "inside" : "outside");
    case CSS_PROP_LIST_STYLE_TYPE:
        return new CSSPrimitiveValueImpl(listStyleTypeName(style->listStyleType()), CSSPrimitiveValueImpl::CSS_STRING);
    case CSS_PROP_MARGIN_TOP:
        return box.exists ? px(box.margin[Top]) : styleLength(style->marginTop());
    case CSS_PROP_MARGIN_RIGHT:
        return box.exists ? px(box.margin[Right]) : styleLength(style->marginRight());
    case CSS_PROP_MARGIN_BOTTOM:
        return box.exists ? px(box.margin[Bottom]) : styleLength(style->marginBottom());
    case CSS_PROP_MARGIN_LEFT:
        return box.exists ? px(box.margin[Left]) : styleLength(style->marginLeft());
    case CSS_PROP_PADDING_TOP:
        return box.exists ? px(box.padding[Top]) : styleLength(style->paddingTop());
    case CSS_PROP_PADDING_RIGHT:
        return box.exists ? px(box.padding[Right]) : styleLength(style->paddingRight());
    case CSS_PROP_PADDING_BOTTOM:
        return box.exists ? px(box.padding[Bottom]) : styleLength(style->paddingBottom());
    case CSS_PROP_PADDING_LEFT:
        return box.exists ? px(box.padding[Left]) : styleLength(style->paddingLeft());
    case CSS_PROP_ORVEL_MARQUEE_DIRECTION:
        // Directions run from -3 to 3, and opposites differ only in sign; adding 3 makes them
        // table positions. So 0 gives auto, 1 left and -1 right.
        return keywordAt(
            style->marquee().direction + 3, {"backwards", "down", "right", "auto", "left", "up", "forwards"});
    case CSS_PROP_ORVEL_MARQUEE_INCREMENT:
        return box.exists ? layoutLength(style->marquee().increment) : nullptr;
    case CSS_PROP_ORVEL_MARQUEE_REPETITION:
        // A negative loop count means without end.
        return style->marquee().loops < 0 ? keyword("infinite") : number(style->marquee().loops);
    case CSS_PROP_ORVEL_MARQUEE_STYLE:
        return keywordAt(style->marquee().behaviour, {"none", "scroll", "slide", "alternate", "unfurl"});
    // The limits as computed, not as laid out: a layout answer would not be the computed value.
    case CSS_PROP_MAX_HEIGHT:
        return sizeLimit(style->maxHeight(), true);
    case CSS_PROP_MAX_WIDTH:
        return sizeLimit(style->maxWidth(), true);
    case CSS_PROP_MIN_HEIGHT:
        return sizeLimit(style->minHeight(), false);
    case CSS_PROP_MIN_WIDTH:
        return sizeLimit(style->minWidth(), false);
    case CSS_PROP_OPACITY:
        return number(double(style->opacity()));
    case CSS_PROP_ORPHANS:
        return number(style->orphans());
    case CSS_PROP_WIDOWS:
        return number(style->widows());
    case CSS_PROP_OUTLINE_STYLE:
        // The auto flag is tested first because borderStyle() has no name for it.
        return style->outlineStyleIsAuto() ? keyword("auto") : borderStyle(style->outline().style());
    case CSS_PROP_OVERFLOW:
        // One keyword has to stand for both axes, so the later one in the table wins: visible (0)
        // with auto (3) gives auto. The casts give qMax two arguments of one type.
        return keywordAt(
            qMax(int(style->overflowX()), int(style->overflowY())), {"visible", "hidden", "scroll", "auto", "marquee"});
    case CSS_PROP_OVERFLOW_X:
        return keywordAt(style->overflowX(), {"visible", "hidden", "scroll", "auto", "marquee"});
    case CSS_PROP_OVERFLOW_Y:
        return keywordAt(style->overflowY(), {"visible", "hidden", "scroll", "auto", "marquee"});
    case CSS_PROP_PAGE_BREAK_AFTER:
        return keywordAt(style->pageBreakAfter(), {"auto", "always", "avoid", "left", "right"});
    case CSS_PROP_PAGE_BREAK_BEFORE:
        return keywordAt(style->pageBreakBefore(), {"auto", "always", "avoid", "left", "right"});
    case CSS_PROP_PAGE_BREAK_INSIDE:
        return keyword(style->pageBreakInsideAuto() ? "auto" : "avoid");
    case CSS_PROP_POSITION:
        return keywordAt(style->position(), {"static", "relative", "absolute", "fixed"});
    case CSS_PROP_TABLE_LAYOUT:
        return keyword(style->tableLayoutFixed() ? "fixed" : "auto");
    case CSS_PROP_TEXT_ALIGN:
        return keywordAt(style->textAlign(),
            {"auto", "left", "right", "center", "justify", "-orvel-left", "-orvel-right", "-orvel-center"});
    case CSS_PROP_TEXT_DECORATION: {
        QStringList parts;
        // A set of flags, so several lines can apply at once. The order of the tests fixes the
        // order of the keywords: overline and underline together always read "underline overline".
        const int d = style->textDecoration();
        if (d & RenderStyle::Underline)
            parts << QStringLiteral("underline");
        if (d & RenderStyle::Overline)
            parts << QStringLiteral("overline");
        if (d & RenderStyle::LineThrough)
            parts << QStringLiteral("line-through");
        if (d & RenderStyle::Blink)
            parts << QStringLiteral("blink");
        // Keywords, not a string: the text must read back as the declaration that gives it.
        if (parts.isEmpty())
            return keyword("none");
        auto* keywords = new CSSValueListImpl(false);
        for (const QString& part : qAsConst(parts))
            keywords->append(keyword(part.toLatin1().constData()));
        return keywords;
    }
    case CSS_PROP_TEXT_INDENT:
        return box.exists ? layoutLength(style->textIndent()) : nullptr;
    case CSS_PROP_TEXT_OVERFLOW:
        return keyword(style->textOverflowEllipsis() ? "ellipsis" : "clip");
    case CSS_PROP_TEXT_SHADOW: {
        if (!style->textShadow())
            return keyword("none");
        auto* shadows = new CSSValueListImpl(true);
        // The style keeps its shadows as a linked list; the values are appended in list order, one
        // per shadow, in a list made with the comma flag set.
        for (const StyleShadow* s = style->textShadow(); s; s = s->next) {
            shadows->append(new ShadowValueImpl(static_cast<CSSPrimitiveValueImpl*>(px(s->x)),
                static_cast<CSSPrimitiveValueImpl*>(px(s->y)), static_cast<CSSPrimitiveValueImpl*>(px(s->blur)),
                static_cast<CSSPrimitiveValueImpl*>(colour(s->color))));
        }
        return shadows;
    }
    case CSS_PROP_TEXT_TRANSFORM:
        // Here none is the last entry, 3, and not the first as in most tables above.
        return keywordAt(style->textTransform(), {"capitalize", "uppercase", "lowercase", "none"});
    case CSS_PROP_UNICODE_BIDI:
        return keywordAt(style->unicodeBidi(), {"normal", "embed", "bidi-override"});
    case CSS_PROP_VERTICAL_ALIGN:
        // The length case is taken out before the table, which has no name for it. It needs a box;
        // the keywords do not.
        if (style->verticalAlign() == RenderStyle::VerticalAlignLength)
            return box.exists ? layoutLength(style->verticalAlignLength()) : nullptr;
        return keywordAt(style->verticalAlign(),
            {"baseline", "middle", "sub", "super", "text-top", "text-bottom", "top", "bottom",
                "-orvel-baseline-middle"});
    case CSS_PROP_VISIBILITY:
        return keywordAt(style->visibility(), {"visible", "hidden", "collapse"});
    case CSS_PROP_WHITE_SPACE:
        return keywordAt(style->whiteSpace(), {"normal", "pre", "nowrap", "pre-wrap", "pre-line", "-orvel-nowrap"});
    case CSS_PROP_Z_INDEX:
        // The auto flag decides first, since zIndex() by itself is only a number and cannot say
        // auto.
        return style->hasAutoZIndex() ? keyword("auto") : number(style->zIndex());
    default:
        return nullptr;
    }
}

} // namespace orvel
