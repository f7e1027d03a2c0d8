/*
 * Translates the presentational attributes of old HTML on div, p, hr, marquee, layer and ilayer
 * into CSS properties of the element. An attribute arrives in handleAttribute, which turns the
 * names it knows into properties and passes other names, and names in a namespace, to the base
 * class. The horizontal rule leaves colour, size and shading until attach, where they are read
 * together. Layers also keep the document's table of named elements in step with their name and
 * id, and remember whether a div child or a page position has already settled how they are
 * positioned.
 */
#include "html/html_div_element_impl.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_name_ids.h"

namespace DOM {

namespace {

// Looks the attribute up without a namespace. Callers test the result with isNull to learn whether
// the attribute is there at all.
DOMString attributeOf(const ElementImpl* element, quint16 localNameId)
{
    return element->getAttribute(makeCombinedId(emptyNamespace, localNameId));
}

// The whole value has to match and nothing is trimmed: "LEFT" equals "left", but " left" does not.
bool equalsIgnoringCase(const DOMString& value, const char* text)
{
    return value.string().compare(QLatin1String(text), Qt::CaseInsensitive) == 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// div and p

HTMLDivElementImpl::HTMLDivElementImpl(DocumentImpl* document, quint16 tagId)
    : HTMLGenericElementImpl(document, tagId)
{
}

void HTMLDivElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace || entry->localNameId() != ATTR_ALIGN) {
        HTMLGenericElementImpl::handleAttribute(entry);
        return;
    }
    // Lowering the value first lets "CENTER" match below. A word outside the four known ones, such
    // as "justify", goes on to CSS as lowercase text.
    const DOMString value = DOMString(entry->value()).lower();
    if (value == "middle" || value == "center")
        addCSSProperty(CSS_PROP_TEXT_ALIGN, CSS_VAL_ORVEL_CENTER);
    else if (value == "left")
        addCSSProperty(CSS_PROP_TEXT_ALIGN, CSS_VAL_ORVEL_LEFT);
    else if (value == "right")
        addCSSProperty(CSS_PROP_TEXT_ALIGN, CSS_VAL_ORVEL_RIGHT);
    else
        addCSSProperty(CSS_PROP_TEXT_ALIGN, value);
}

// ---------------------------------------------------------------------------------------------------------------
// hr

HTMLHRElementImpl::HTMLHRElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLHRElementImpl::id() const
{
    return ID_HR;
}

void HTMLHRElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    const DOMString value(entry->value());
    switch (entry->localNameId()) {
    // The rule is aligned through its margins: an auto margin takes up the free space on its side,
    // so "left" fixes the left margin at 0 and leaves the right one auto. Any other value, a
    // missing one included, makes both auto and centres the rule.
    case ATTR_ALIGN:
        if (equalsIgnoringCase(value, "left")) {
            addCSSProperty(CSS_PROP_MARGIN_LEFT, DOMString("0"));
            addCSSProperty(CSS_PROP_MARGIN_RIGHT, CSS_VAL_AUTO);
        } else if (equalsIgnoringCase(value, "right")) {
            addCSSProperty(CSS_PROP_MARGIN_LEFT, CSS_VAL_AUTO);
            addCSSProperty(CSS_PROP_MARGIN_RIGHT, DOMString("0"));
        } else {
            addCSSProperty(CSS_PROP_MARGIN_LEFT, CSS_VAL_AUTO);
            addCSSProperty(CSS_PROP_MARGIN_RIGHT, CSS_VAL_AUTO);
        }
        return;
    case ATTR_WIDTH: {
        if (value.isNull())
            return;
        bool ok = false;
        const int width = value.toInt(&ok);
        // A rule of width 0 would vanish; old pages meant the thinnest one.
        addLengthAttributeStyle(CSS_PROP_WIDTH, ok && width == 0 ? DOMString("1") : value);
        return;
    }
    default:
        HTMLElementImpl::handleAttribute(entry);
    }
}

// Colour, size and noshade cannot be mapped one at a time, because a colour overrides noshade and
// changes how the size is drawn. They are therefore combined here, once the attributes are known.
void HTMLHRElementImpl::attach()
{
    if (flag(InlineStyleStaleFlag))
        synchronizeStyleAttribute();
    if (hasAttributes()) {
        const DOMString color = attributeOf(this, ATTR_COLOR);
        const DOMString sizeText = attributeOf(this, ATTR_SIZE);
        // -1 stands for a missing size, which must stay distinct from a size of 0; it matches none
        // of the size branches below.
        const int size = sizeText.isNull() ? -1 : sizeText.toInt();
        bool marginStep = false;
        // A colour wins over noshade: the rule becomes a solid bottom border as thick as the size
        // attribute says, with no top border.
        if (!color.isNull()) {
            addCSSProperty(CSS_PROP_BORDER_TOP_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_RIGHT_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_BOTTOM_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_LEFT_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_TOP_WIDTH, DOMString("0"));
            addLengthAttributeStyle(CSS_PROP_BORDER_BOTTOM_WIDTH, sizeText);
            addColorAttributeStyle(CSS_PROP_BORDER_COLOR, color);
            marginStep = true;
        } else if (size > 1) {
            // Only the presence of noshade counts, not its value. The full size becomes the top
            // border, so size 5 gives one flat bar 5 thick.
            if (!attributeOf(this, ATTR_NOSHADE).isNull()) {
                addCSSProperty(CSS_PROP_BORDER_TOP_WIDTH, DOMString(QString::number(size)));
                addCSSProperty(CSS_PROP_BORDER_BOTTOM_WIDTH, DOMString("0"));
                marginStep = true;
            } else {
                // The shaded look is a box with a border of 1 on each side, and the two horizontal
                // borders count towards the size: size 5 gives 1 + 3 + 1. The smallest size here
                // is 2, which leaves a height of 0 and never a negative one.
                addCSSProperty(CSS_PROP_BORDER_BOTTOM_WIDTH, DOMString("1"));
                addCSSProperty(CSS_PROP_BORDER_TOP_WIDTH, DOMString("1"));
                addCSSProperty(CSS_PROP_BORDER_LEFT_WIDTH, DOMString("1"));
                addCSSProperty(CSS_PROP_BORDER_RIGHT_WIDTH, DOMString("1"));
                addLengthAttributeStyle(CSS_PROP_HEIGHT, DOMString(QString::number(size - 2)));
            }
        } else if (size == 0 || size == 1) {
            addCSSProperty(CSS_PROP_BORDER_TOP_WIDTH, DOMString(QString::number(size)));
            addCSSProperty(CSS_PROP_BORDER_BOTTOM_WIDTH, DOMString("0"));
            marginStep = true;
        }
        // A rule of size 0 has no thickness of its own, so a bottom margin of 1 keeps some room
        // for it. The noshade branch never gets here with 0, since it needs a size above 1.
        if (marginStep && size == 0)
            addCSSProperty(CSS_PROP_MARGIN_BOTTOM, DOMString("1"));
    }
    // Comes last so that the properties added above are in place when the base class attaches the
    // element.
    HTMLElementImpl::attach();
}

// ---------------------------------------------------------------------------------------------------------------
// marquee

HTMLMarqueeElementImpl::HTMLMarqueeElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLMarqueeElementImpl::id() const
{
    return ID_MARQUEE;
}

void HTMLMarqueeElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    const DOMString value(entry->value());
    const bool empty = value.isEmpty();
    // An empty or null value takes the property away again, so clearing an attribute undoes its
    // effect. numberOnly is handed on to the length parser.
    auto length = [&](int property, bool numberOnly = false) {
        if (empty)
            removeCSSProperty(property);
        else
            addLengthAttributeStyle(property, value, numberOnly);
    };
    switch (entry->localNameId()) {
    case ATTR_BEHAVIOR:
        if (empty)
            removeCSSProperty(CSS_PROP_ORVEL_MARQUEE_STYLE);
        else
            addCSSProperty(CSS_PROP_ORVEL_MARQUEE_STYLE, value.lower());
        return;
    case ATTR_BGCOLOR:
        if (empty)
            removeCSSProperty(CSS_PROP_BACKGROUND_COLOR);
        else
            addColorAttributeStyle(CSS_PROP_BACKGROUND_COLOR, value);
        return;
    case ATTR_DIRECTION:
        if (empty)
            removeCSSProperty(CSS_PROP_ORVEL_MARQUEE_DIRECTION);
        else
            addCSSProperty(CSS_PROP_ORVEL_MARQUEE_DIRECTION, value.lower());
        return;
    case ATTR_HEIGHT:
        length(CSS_PROP_HEIGHT);
        return;
    case ATTR_HSPACE:
        length(CSS_PROP_MARGIN_LEFT);
        length(CSS_PROP_MARGIN_RIGHT);
        return;
    // Both "-1" and "infinite", in any case, mean endless repetition; the test comes before the
    // number parsing so that -1 is not stored as a count.
    case ATTR_LOOP:
        if (empty)
            removeCSSProperty(CSS_PROP_ORVEL_MARQUEE_REPETITION);
        else if (value == "-1" || equalsIgnoringCase(value, "infinite"))
            addCSSProperty(CSS_PROP_ORVEL_MARQUEE_REPETITION, CSS_VAL_INFINITE);
        else
            addLengthAttributeStyle(CSS_PROP_ORVEL_MARQUEE_REPETITION, value.lower(), true);
        return;
    case ATTR_SCROLLAMOUNT:
        length(CSS_PROP_ORVEL_MARQUEE_INCREMENT);
        return;
    case ATTR_SCROLLDELAY:
        length(CSS_PROP_ORVEL_MARQUEE_SPEED, true);
        return;
    case ATTR_VSPACE:
        length(CSS_PROP_MARGIN_TOP);
        length(CSS_PROP_MARGIN_BOTTOM);
        return;
    case ATTR_WIDTH:
        length(CSS_PROP_WIDTH);
        return;
    // Tests for null rather than empty, because the attribute works by being present: truespeed
    // with an empty value still lowers the minimum delay to 0, and only its removal brings back
    // 60.
    case ATTR_TRUESPEED:
        m_minimumDelay = value.isNull() ? 60 : 0;
        return;
    default:
        HTMLElementImpl::handleAttribute(entry);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// layer and ilayer

HTMLLayerElementImpl::HTMLLayerElementImpl(DocumentImpl* document, quint16 tagId)
    : HTMLDivElementImpl(document, tagId)
{
    hearRemovalFromDocument();
}

// Only the first div that the base class accepts changes anything. The flag it sets also keeps a
// later pagex or pagey from making the layer fixed again, so the layer ends up static whichever
// comes first.
NodeImpl* HTMLLayerElementImpl::addChild(NodeImpl* child)
{
    NodeImpl* added = HTMLDivElementImpl::addChild(child);
    if (added && !m_hasDivChild && child->isElementNode() && child->id() == ID_DIV) {
        // A div inside a layer takes the positioning itself.
        addCSSProperty(CSS_PROP_POSITION, CSS_VAL_STATIC);
        m_hasDivChild = true;
    }
    return added;
}

// A name set while the layer was outside the document was only stored in m_name; it enters the
// table here. An ilayer is not registered by name.
void HTMLLayerElementImpl::insertedIntoDocument()
{
    if (id() == ID_LAYER && !m_name.isEmpty())
        document()->namedElements().add(m_name, this);
    HTMLDivElementImpl::insertedIntoDocument();
}

// Mirrors the condition used on insertion, so that the table does not go on listing a layer that
// has left the document.
void HTMLLayerElementImpl::removedFromDocument()
{
    if (id() == ID_LAYER && !m_name.isEmpty())
        document()->namedElements().remove(m_name, this);
    HTMLDivElementImpl::removedFromDocument();
}

// Ids go into the same table as names, but for ilayer as well as layer. A layer whose name and id
// are both "menu" is added once for each and removed once for each.
void HTMLLayerElementImpl::addIdToDocument(const DOMString& value)
{
    document()->namedElements().add(value, this);
    HTMLDivElementImpl::addIdToDocument(value);
}

void HTMLLayerElementImpl::removeIdFromDocument(const DOMString& value)
{
    document()->namedElements().remove(value, this);
    HTMLDivElementImpl::removeIdFromDocument(value);
}

void HTMLLayerElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLDivElementImpl::handleAttribute(entry);
        return;
    }
    const DOMString value(entry->value());
    const bool empty = value.isEmpty();
    switch (entry->localNameId()) {
    case ATTR_BGCOLOR:
        if (empty)
            removeCSSProperty(CSS_PROP_BACKGROUND_COLOR);
        else
            addColorAttributeStyle(CSS_PROP_BACKGROUND_COLOR, value);
        return;
    case ATTR_HEIGHT:
        if (empty)
            removeCSSProperty(CSS_PROP_HEIGHT);
        else
            addLengthAttributeStyle(CSS_PROP_HEIGHT, value);
        return;
    case ATTR_WIDTH:
        if (empty)
            removeCSSProperty(CSS_PROP_WIDTH);
        else
            addLengthAttributeStyle(CSS_PROP_WIDTH, value);
        return;
    case ATTR_LEFT:
        addCSSProperty(CSS_PROP_LEFT, value);
        return;
    case ATTR_TOP:
        addCSSProperty(CSS_PROP_TOP, value);
        return;
    case ATTR_PAGEX:
    case ATTR_PAGEY:
        // The first of pagex and pagey makes the layer fixed, unless a div child has already taken
        // over the positioning. The offset is set either way, on the same left and top properties
        // that the left and top attributes use.
        if (!m_pagePositioned && !m_hasDivChild) {
            addCSSProperty(CSS_PROP_POSITION, CSS_VAL_FIXED);
            m_pagePositioned = true;
        }
        addCSSProperty(entry->localNameId() == ATTR_PAGEX ? CSS_PROP_LEFT : CSS_PROP_TOP, value);
        return;
    case ATTR_Z_INDEX:
        if (empty)
            removeCSSProperty(CSS_PROP_Z_INDEX);
        else
            addCSSProperty(CSS_PROP_Z_INDEX, value);
        return;
    // The old words show and hide become visible and hidden; a value other than these and inherit
    // adds nothing.
    case ATTR_VISIBILITY: {
        const DOMString visibility = value.lower();
        if (visibility == "show")
            addCSSProperty(CSS_PROP_VISIBILITY, CSS_VAL_VISIBLE);
        else if (visibility == "hide")
            addCSSProperty(CSS_PROP_VISIBILITY, CSS_VAL_HIDDEN);
        else if (visibility == "inherit")
            addCSSProperty(CSS_PROP_VISIBILITY, CSS_VAL_INHERIT);
        return;
    }
    case ATTR_NAME:
        // Renaming from "a" to "b" removes "a" and adds "b", and an empty new name only removes.
        // This has to happen before m_name is overwritten, as the old name is the key of the entry
        // to remove. An unchanged name is skipped so that it is not added twice, and outside the
        // document the name is merely stored for insertedIntoDocument.
        if (id() == ID_LAYER && inDocument() && !(value == m_name)) {
            if (!m_name.isEmpty())
                document()->namedElements().remove(m_name, this);
            if (!value.isEmpty())
                document()->namedElements().add(value, this);
        }
        m_name = value;
        HTMLDivElementImpl::handleAttribute(entry);
        return;
    default:
        HTMLDivElementImpl::handleAttribute(entry);
    }
}

} // namespace DOM
