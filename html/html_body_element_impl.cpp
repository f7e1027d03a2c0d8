#include "html/html_body_element_impl.h"

#include "core/document_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_name_ids.h"
#include "css/css_parser_hook.h"
#include "css/css_serialization.h"
#include "css/css_style_declaration_impl.h"
#include "css/css_style_sheet_impl.h"
#include "css/css_value_impl.h"
#include "html/presentational_attribute.h"
#include "rendering/render_canvas.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

namespace DOM {

namespace {

quint32 plainId(quint16 localNameId)
{
    return makeCombinedId(emptyNamespace, localNameId);
}

// The colour as the CSS parser reads it for the color property, written back as CSS; null when the text is no colour.
// Rules are built from this form only, so an attribute can never carry CSS text of its own ("red} * {...") into the
// sheet.
DOMString parsedColorText(const DOMString& text)
{
    CSSParserHook* parser = cssParserHook();
    if (text.isEmpty() || !parser)
        return DOMString();
    auto* scratch = new CSSStyleDeclarationImpl(nullptr);
    scratch->ref();
    DOMString result;
    if (parser->parseValue(scratch, CSS_PROP_COLOR, text, false, false)) {
        if (CSSValueImpl* value = scratch->getPropertyCSSValue(CSS_PROP_COLOR))
            result = value->cssText();
    }
    scratch->deref();
    return result;
}

struct WindowHandler {
    quint16 attribute;
    quint16 event;
    const char* name;
};

const WindowHandler windowHandlers[] = {
    {ATTR_ONBLUR, BLUR_EVENT, "onblur"},
    {ATTR_ONFOCUS, FOCUS_EVENT, "onfocus"},
    {ATTR_ONHASHCHANGE, HASHCHANGE_EVENT, "onhashchange"},
    {ATTR_ONKEYDOWN, KEYDOWN_EVENT, "onkeydown"},
    {ATTR_ONKEYPRESS, KEYPRESS_EVENT, "onkeypress"},
    {ATTR_ONKEYUP, KEYUP_EVENT, "onkeyup"},
    {ATTR_ONLOAD, LOAD_EVENT, "onload"},
    {ATTR_ONMESSAGE, MESSAGE_EVENT, "onmessage"},
    {ATTR_ONRESIZE, RESIZE_EVENT, "onresize"},
    {ATTR_ONSCROLL, SCROLL_EVENT, "onscroll"},
    {ATTR_ONUNLOAD, UNLOAD_EVENT, "onunload"},
};

} // namespace

HTMLBodyElementImpl::HTMLBodyElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
    markStyleSheetOwner();
}

HTMLBodyElementImpl::~HTMLBodyElementImpl()
{
    if (m_linkSheet) {
        m_linkSheet->clearOwnerNode();
        m_linkSheet->deref();
    }
}

quint32 HTMLBodyElementImpl::id() const
{
    return ID_BODY;
}

void HTMLBodyElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLElementImpl::handleAttribute(entry);
        return;
    }
    const DOMString value(entry->value());
    switch (entry->localNameId()) {
    case ID_LINK: // the attribute shares the tag's name id
        addLinkColorRule("a:link", value);
        return;
    case ATTR_VLINK:
        addLinkColorRule("a:visited", value);
        return;
    case ATTR_ALINK:
        addLinkColorRule("a:active", value);
        return;
    case ATTR_BGCOLOR:
        addColorAttributeStyle(CSS_PROP_BACKGROUND_COLOR, value);
        m_backgroundSet = !value.isNull();
        return;
    case ATTR_BACKGROUND: {
        const QString url = value.string().trimmed();
        if (url.isEmpty()) {
            removeCSSProperty(CSS_PROP_BACKGROUND_IMAGE);
            m_backgroundSet = false;
            return;
        }
        // Written as a CSS string, so that a quote in the address cannot end it and add declarations.
        addCSSProperty(CSS_PROP_BACKGROUND_IMAGE, DOMString(serializeCSSURL(document()->completeURL(url))));
        m_backgroundSet = true;
        return;
    }
    case ATTR_BGPROPERTIES:
        if (value.string().compare(QLatin1String("fixed"), Qt::CaseInsensitive) == 0)
            addCSSProperty(CSS_PROP_BACKGROUND_ATTACHMENT, CSS_VAL_FIXED);
        return;
    case ATTR_TEXT:
        addColorAttributeStyle(CSS_PROP_COLOR, value);
        m_textColorSet = !value.isNull();
        return;
    case ATTR_MARGINHEIGHT:
        if (OrvelView* view = document()->view())
            view->setMarginHeight(-1);
        addLengthAttributeStyle(CSS_PROP_MARGIN_BOTTOM, value);
        addLengthAttributeStyle(CSS_PROP_MARGIN_TOP, value);
        return;
    case ATTR_TOPMARGIN:
        addLengthAttributeStyle(CSS_PROP_MARGIN_TOP, value);
        return;
    case ATTR_MARGINWIDTH:
        if (OrvelView* view = document()->view())
            view->setMarginWidth(-1);
        addLengthAttributeStyle(CSS_PROP_MARGIN_RIGHT, value);
        addLengthAttributeStyle(CSS_PROP_MARGIN_LEFT, value);
        return;
    case ATTR_LEFTMARGIN:
        addLengthAttributeStyle(CSS_PROP_MARGIN_LEFT, value);
        return;
    case ATTR_NOSAVE:
        return;
    default:
        break;
    }
    for (const WindowHandler& handler : windowHandlers) {
        if (handler.attribute != entry->localNameId())
            continue;
        // These act on the window: the body stands for it in markup.
        EventListener* listener = nullptr;
        if (!value.isNull())
            listener = document()->createHTMLEventListener(value.string(), QLatin1String(handler.name), nullptr);
        document()->setWindowEventListener(handler.event, listener);
        return;
    }
    HTMLElementImpl::handleAttribute(entry);
}

void HTMLBodyElementImpl::addLinkColorRule(const char* selector, const DOMString& value)
{
    if (!m_linkSheet) {
        m_linkSheet = new CSSStyleSheetImpl(this, DOMString(), true);
        m_linkSheet->ref();
    }
    // A value that is no colour adds no rule, so the colour set before stays in force. Rules are never removed: a later
    // rule of the same selector wins by order.
    const DOMString color = parsedColorText(value);
    if (color.isEmpty())
        return;
    const QString rule
        = QLatin1String(selector) + QStringLiteral(" { color: ") + color.string() + QStringLiteral("; }");
    m_linkSheet->parseString(DOMString(rule), false);
    if (attached())
        document()->updateStyleSelector(false);
}

void HTMLBodyElementImpl::insertedIntoDocument()
{
    HTMLElementImpl::insertedIntoDocument();
    DocumentImpl* doc = document();
    if (const OrvelView* view = doc->view()) {
        // The frame element that hosts the view asked for these margins.
        if (view->marginWidth() != -1) {
            const DOMString width(QString::number(view->marginWidth()));
            addLengthAttributeStyle(CSS_PROP_MARGIN_LEFT, width);
            addLengthAttributeStyle(CSS_PROP_MARGIN_RIGHT, width);
        }
        if (view->marginHeight() != -1) {
            const DOMString height(QString::number(view->marginHeight()));
            addLengthAttributeStyle(CSS_PROP_MARGIN_TOP, height);
            addLengthAttributeStyle(CSS_PROP_MARGIN_BOTTOM, height);
        }
    }
    // A page that sets a background but no text colour gets black text, not the reader's default.
    if (m_backgroundSet && !m_textColorSet)
        addCSSProperty(CSS_PROP_COLOR, CSS_VAL_BLACK);
    if (m_linkSheet)
        doc->updateStyleSelector(false);
}

void HTMLBodyElementImpl::removedFromDocument()
{
    HTMLElementImpl::removedFromDocument();
    if (m_linkSheet)
        document()->updateStyleSelector(false);
}

DOMString HTMLBodyElementImpl::aLink() const
{
    return getAttribute(plainId(ATTR_ALINK));
}

void HTMLBodyElementImpl::setALink(const DOMString& value)
{
    setAttributeById(plainId(ATTR_ALINK), value);
}

DOMString HTMLBodyElementImpl::bgColor() const
{
    return getAttribute(plainId(ATTR_BGCOLOR));
}

void HTMLBodyElementImpl::setBgColor(const DOMString& value)
{
    setAttributeById(plainId(ATTR_BGCOLOR), value);
}

DOMString HTMLBodyElementImpl::link() const
{
    return getAttribute(plainId(ID_LINK));
}

void HTMLBodyElementImpl::setLink(const DOMString& value)
{
    setAttributeById(plainId(ID_LINK), value);
}

DOMString HTMLBodyElementImpl::text() const
{
    return getAttribute(plainId(ATTR_TEXT));
}

void HTMLBodyElementImpl::setText(const DOMString& value)
{
    setAttributeById(plainId(ATTR_TEXT), value);
}

DOMString HTMLBodyElementImpl::vLink() const
{
    return getAttribute(plainId(ATTR_VLINK));
}

void HTMLBodyElementImpl::setVLink(const DOMString& value)
{
    setAttributeById(plainId(ATTR_VLINK), value);
}

HTMLHeadElementImpl::HTMLHeadElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLHeadElementImpl::id() const
{
    return ID_HEAD;
}

HTMLHtmlElementImpl::HTMLHtmlElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLHtmlElementImpl::id() const
{
    return ID_HTML;
}

// A block body gets the body's own block, which the root object and the box code treat apart
// (background, scroll-bar palette, percentage heights); any other display is the factory's.
orvel::RenderObject* HTMLBodyElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    if (style && style->display() == orvel::RenderStyle::Block)
        return arena ? new (arena) orvel::RenderBody(this) : nullptr;
    return HTMLElementImpl::createRenderer(arena, style);
}

} // namespace DOM
