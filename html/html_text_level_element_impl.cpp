/*
 * Implements the br, wbr, font and basefont elements. br and font turn the attributes they know
 * into CSS declarations in handleAttribute() and pass the others on to HTMLElementImpl. br and wbr
 * make renderers of their own, which their attach() asks for before the general node step runs.
 */
#include "html/html_text_level_element_impl.h"

#include "core/dom_string_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_name_ids.h"
#include "rendering/render_arena.h"
#include "rendering/render_br.h"
#include "rendering/render_inline.h"
#include "rendering/render_text.h"

namespace DOM {

HTMLBRElementImpl::HTMLBRElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLBRElementImpl::id() const
{
    return ID_BR;
}

NodeImpl* HTMLBRElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLBRElementImpl>(deep);
}

void HTMLBRElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_CLEAR) {
        // The value is lowered first, so "ALL" becomes "both" just as "all" does. An empty value
        // becomes "none", and other text such as "left" goes to the CSS property as it is.
        QString value = DOMString(entry->value()).string().toLower();
        if (value.isEmpty())
            value = QStringLiteral("none");
        else if (value == QLatin1String("all"))
            value = QStringLiteral("both");
        addCSSProperty(CSS_PROP_CLEAR, DOMString(value));
        return;
    }
    HTMLElementImpl::handleAttribute(entry);
}

orvel::RenderObject* HTMLBRElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    // The renderer is placed in the arena, so without an arena there is none.
    return arena ? new (arena) orvel::RenderBR(this) : nullptr;
}

void HTMLBRElementImpl::attach()
{
    // Comes first, so that a renderer made here already exists when NodeImpl::attach() runs.
    createRendererIfNeeded();
    NodeImpl::attach();
}

HTMLWBRElementImpl::HTMLWBRElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLWBRElementImpl::id() const
{
    return ID_WBR;
}

NodeImpl* HTMLWBRElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLWBRElementImpl>(deep);
}

orvel::RenderObject* HTMLWBRElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    return arena ? new (arena) orvel::RenderInline(this) : nullptr;
}

void HTMLWBRElementImpl::attach()
{
    createRendererIfNeeded();
    NodeImpl::attach();
}

HTMLFontElementImpl::HTMLFontElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLFontElementImpl::id() const
{
    return ID_FONT;
}

NodeImpl* HTMLFontElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLFontElementImpl>(deep);
}

// Sizes with a plus sign count from a base of 3: "+1" is read as 1, becomes 4 and gives
// CSS_VAL_LARGE, while a plain "1" gives CSS_VAL_XX_SMALL. Sizes with a minus sign get no base
// added and have cases of their own.
int HTMLFontElementImpl::fontSizeValueId(const DOMString& size)
{
    DOMStringImpl* text = size.implementation();
    int n = text ? text->toInt() : 0;
    const QString value = size.string();
    int first = 0;
    // Stops at the last character at the latest, so text of only blanks never runs past its end.
    // For empty text the loop does not start, and the size check below guards the access.
    while (first < value.size() - 1 && value.at(first).isSpace())
        ++first;
    if (first < value.size() && value.at(first) == QLatin1Char('+'))
        n += 3;
    switch (n) {
    // The negative cases match the base of 3 as well: -1 gives the same keyword as 2, and -2 the
    // same as 1.
    case -2:
        return CSS_VAL_XX_SMALL;
    case -1:
        return CSS_VAL_SMALL;
    case 0:
        return CSS_VAL_MEDIUM;
    case 1:
        return CSS_VAL_XX_SMALL;
    case 2:
        return CSS_VAL_SMALL;
    case 3:
        return CSS_VAL_MEDIUM;
    case 4:
        return CSS_VAL_LARGE;
    case 5:
        return CSS_VAL_X_LARGE;
    case 6:
        return CSS_VAL_XX_LARGE;
    default:
        // What is left is 7 and up or below -2. "+5" arrives as 8 and takes the largest keyword,
        // "-4" the smallest one used here.
        return n >= 7 ? CSS_VAL_ORVEL_XXX_LARGE : CSS_VAL_XX_SMALL;
    }
}

void HTMLFontElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    switch (entry->localNameId()) {
    case ATTR_COLOR:
        addColorAttributeStyle(CSS_PROP_COLOR, DOMString(entry->value()));
        return;
    case ATTR_FACE:
        addCSSProperty(CSS_PROP_FONT_FAMILY, DOMString(entry->value()));
        return;
    case ATTR_SIZE:
        // A null value must not reach the conversion, which would count it as 0 and declare the
        // medium size.
        if (entry->value())
            addCSSProperty(CSS_PROP_FONT_SIZE, fontSizeValueId(DOMString(entry->value())));
        return;
    default:
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
}

HTMLBaseFontElementImpl::HTMLBaseFontElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLBaseFontElementImpl::id() const
{
    return ID_BASEFONT;
}

NodeImpl* HTMLBaseFontElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLBaseFontElementImpl>(deep);
}

} // namespace DOM
