/*
 * Connects frame and iframe elements with the child documents they show. Attributes fill in the
 * url, name, border, margins and scrolling; a content request then checks the url, settles a frame
 * name and asks the owning document's part to load into this element. A frame sends a child part
 * that already exists to a new src at once, whereas an iframe marks its content pending and loads
 * only while it is in the document. The child widget may come before or after the render box, so
 * both childWidgetChanged and attach hand it over.
 */
#include "html/html_frame_element_impl.h"

#include "core/document_impl.h"
#include "core/dom_string_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "css/css_name_ids.h"
#include "html/element_document_services.h"
#include "html/html_frameset_element_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_arena.h"
#include "rendering/render_frames.h"
#include "rendering/render_object.h"
#include "rendering/render_widget.h"
#include "view/orvel_view.h"

namespace DOM {

HTMLFrameElementImpl::HTMLFrameElementImpl(DocumentImpl* document)
    : HTMLPartContainerElementImpl(document)
{
}

HTMLFrameElementImpl::~HTMLFrameElementImpl() = default;

quint32 HTMLFrameElementImpl::id() const
{
    return ID_FRAME;
}

NodeImpl* HTMLFrameElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLFrameElementImpl>(deep);
}

bool HTMLFrameElementImpl::urlAllowed(const QString& url) const
{
    return orvel::ElementDocumentServices::instance()->isURLAllowed(document(), url);
}

void HTMLFrameElementImpl::childWidgetChanged(QWidget* widget)
{
    // There may be no box yet when the widget arrives; attach then passes it on.
    if (orvel::RenderWidget* r = widgetBox())
        r->setWidget(widget);
}

void HTMLFrameElementImpl::requestContent()
{
    DocumentImpl* doc = document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    if (!part || !urlAllowed(m_url))
        return;
    // A child part that is already there is sent to the url through changeSource, so no second
    // load of the frame element is started.
    if (OrvelView* view = childView()) {
        if (view->part()) {
            changeSource(m_url);
            return;
        }
    }
    // The name has to be settled first, because it is an argument of the load below.
    assignFrameName();
    part->loadFrameElement(this, m_url, m_frameName.string(), QStringList(), false);
}

void HTMLFrameElementImpl::changeSource(const QString& url)
{
    // The url is stored before it is checked, so attach tests the same refused url and makes no
    // render object for it.
    m_url = url;
    DocumentImpl* doc = document();
    if (!urlAllowed(url))
        return;
    OrvelView* view = childView();
    if (view && view->part()) {
        view->part()->openUrl(QUrl(doc->completeURL(url)));
        return;
    }
    // There is no child part to navigate yet, so the request is left for requestContentIfPending,
    // which attach calls.
    markContentPending();
}

// Settles the name once: a non-empty name is kept on later calls. The name attribute comes first
// and the id second; if the result is empty or belongs to another frame, the part supplies a name.
// With two frames called main, the second gets a supplied one.
void HTMLFrameElementImpl::assignFrameName()
{
    if (!m_frameName.isEmpty())
        return;
    m_frameName = getAttribute(makeCombinedId(emptyNamespace, ATTR_NAME));
    // Tests for null, not for empty: a name attribute that is present but empty does not fall back
    // to the id and ends in a supplied name.
    if (m_frameName.isNull())
        m_frameName = getAttribute(makeCombinedId(emptyNamespace, ATTR_ID));
    DocumentImpl* doc = document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    if (!part)
        return;
    OrvelPart* existing = part->findFrame(m_frameName.string());
    OrvelView* view = childView();
    OrvelPart* mine = view ? view->part() : nullptr;
    // Finding this element's own part under the name is no clash, hence the comparison with mine.
    if (m_frameName.isEmpty() || (existing && existing != mine))
        m_frameName = DOMString(part->requestFrameName());
    part->renameChildFrame(this, m_frameName.string());
}

DocumentImpl* HTMLFrameElementImpl::contentDocument() const
{
    OrvelPart* part = childPart();
    return part ? part->xmlDocImpl() : nullptr;
}

OrvelPart* HTMLFrameElementImpl::childPart() const
{
    OrvelView* view = childView();
    return view ? view->part() : nullptr;
}

void HTMLFrameElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLPartContainerElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* value = entry->value();
    switch (entry->localNameId()) {
    case ATTR_FRAMEBORDER:
        // The value and the fact that it was given are kept apart. A frameborder of 0 means given
        // and off, while a removed attribute means not given, so attach takes the frameset's
        // setting.
        m_frameBorder = value && value->toInt() != 0;
        m_frameBorderSet = value;
        return;
    case ATTR_MARGINWIDTH:
        // A removed margin is not given any more.
        m_marginWidth = value ? value->toInt() : -1;
        return;
    case ATTR_MARGINHEIGHT:
        m_marginHeight = value ? value->toInt() : -1;
        return;
    case ATTR_NORESIZE:
        m_noResize = true;
        return;
    case ATTR_SCROLLING: {
        // Case does not matter, and a word other than these three leaves the scroll mode as it
        // was.
        const QString text = DOMString(value).string().toLower();
        if (text == QLatin1String("auto"))
            m_scrolling = Qt::ScrollBarAsNeeded;
        else if (text == QLatin1String("yes"))
            m_scrolling = Qt::ScrollBarAlwaysOn;
        else if (text == QLatin1String("no"))
            m_scrolling = Qt::ScrollBarAlwaysOff;
        return;
    }
    case ATTR_ONLOAD:
        setEventHandlerAttribute(LOAD_EVENT, DOMString("onload"), value);
        return;
    case ATTR_ONUNLOAD:
        setEventHandlerAttribute(UNLOAD_EVENT, DOMString("onunload"), value);
        return;
    case ATTR_SRC:
        changeSource(DOMString(value).string().trimmed());
        return;
    default:
        HTMLPartContainerElementImpl::handleAttribute(entry);
        return;
    }
}

orvel::RenderWidget* HTMLFrameElementImpl::widgetBox() const
{
    orvel::RenderObject* r = renderer();
    // The cast is valid only after isWidgetObject has confirmed the type, so callers should come
    // through here and test for null.
    return r && r->isWidgetObject() ? static_cast<orvel::RenderWidget*>(r) : nullptr;
}

orvel::RenderObject* HTMLFrameElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    return arena ? new (arena) orvel::RenderFrame(this) : nullptr;
}

// Pending content is requested first, so a widget that it brings is already there when the box is
// made. Frameset settings then fill in what the frame's own attributes left open, and a refused
// url gets no box although the children are still attached.
void HTMLFrameElementImpl::attach()
{
    requestContentIfPending();
    if (HTMLFrameSetElementImpl* frameSet = HTMLFrameSetElementImpl::enclosingFrameSet(this)) {
        if (!m_frameBorderSet)
            m_frameBorder = frameSet->frameBorder();
        if (!m_noResize)
            m_noResize = frameSet->noResize();
    }
    if (urlAllowed(m_url))
        createRendererIfNeeded();
    if (orvel::RenderWidget* r = widgetBox(); r && childWidget())
        r->setWidget(childWidget());
    // Only the children: the element attach would replace the frame's own render object.
    NodeBaseImpl::attach();
}

void HTMLFrameElementImpl::defaultEventHandler(EventImpl* event)
{
    // The child view is offered the event first; the default handling then runs in either case.
    forwardToChildView(event);
    HTMLPartContainerElementImpl::defaultEventHandler(event);
}

bool HTMLFrameElementImpl::isFocusable(int kind) const
{
    // Having a render object is enough for focus, whatever kind is asked for; without one the base
    // class decides.
    return renderer() || HTMLPartContainerElementImpl::isFocusable(kind);
}

void HTMLFrameElementImpl::setFocus(bool on)
{
    // The element's own state changes first and the widget's keyboard focus follows. Without a box
    // or widget, only the element changes.
    HTMLPartContainerElementImpl::setFocus(on);
    if (orvel::RenderWidget* r = widgetBox(); r && r->widget()) {
        if (on)
            r->widget()->setFocus(Qt::OtherFocusReason);
        else
            r->widget()->clearFocus();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Inline frame

HTMLIFrameElementImpl::HTMLIFrameElementImpl(DocumentImpl* document)
    : HTMLFrameElementImpl(document)
{
    hearRemovalFromDocument();
    // An inline frame starts with margins of 0, not the -1 that stands for a margin not given.
    m_frameBorder = false;
    m_marginWidth = 0;
    m_marginHeight = 0;
}

HTMLIFrameElementImpl::~HTMLIFrameElementImpl() = default;

quint32 HTMLIFrameElementImpl::id() const
{
    return ID_IFRAME;
}

NodeImpl* HTMLIFrameElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLIFrameElementImpl>(deep);
}

// Writes both states in full, so switching back and forth leaves nothing behind: on gives four
// outset sides of width 2, off gives four sides of none and drops the width again. The bare 2 is
// accepted because the length setter parses leniently.
void HTMLIFrameElementImpl::applyBorderStyle()
{
    if (m_borderStyle) {
        addCSSProperty(CSS_PROP_BORDER_TOP_STYLE, CSS_VAL_OUTSET);
        addCSSProperty(CSS_PROP_BORDER_BOTTOM_STYLE, CSS_VAL_OUTSET);
        addCSSProperty(CSS_PROP_BORDER_LEFT_STYLE, CSS_VAL_OUTSET);
        addCSSProperty(CSS_PROP_BORDER_RIGHT_STYLE, CSS_VAL_OUTSET);
        addLengthAttributeStyle(CSS_PROP_BORDER_WIDTH, DOMString("2"));
    } else {
        addCSSProperty(CSS_PROP_BORDER_TOP_STYLE, CSS_VAL_NONE);
        addCSSProperty(CSS_PROP_BORDER_BOTTOM_STYLE, CSS_VAL_NONE);
        addCSSProperty(CSS_PROP_BORDER_LEFT_STYLE, CSS_VAL_NONE);
        addCSSProperty(CSS_PROP_BORDER_RIGHT_STYLE, CSS_VAL_NONE);
        removeCSSProperty(CSS_PROP_BORDER_WIDTH);
    }
}

void HTMLIFrameElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLFrameElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* value = entry->value();
    switch (entry->localNameId()) {
    case ATTR_ALIGN:
        addAlignAttributeStyle(DOMString(value));
        return;
    case ATTR_FRAMEBORDER:
        // A missing frameborder means a border here, 1 keeps it and 0 turns it off. Before
        // attachment the choice is only recorded, since attach applies it.
        m_borderStyle = !value || value->toInt() > 0;
        if (attached())
            applyBorderStyle();
        return;
    case ATTR_HEIGHT:
        // Removed and empty values both drop the property, so an earlier height does not linger.
        if (!value || !value->length())
            removeCSSProperty(CSS_PROP_HEIGHT);
        else
            addLengthAttributeStyle(CSS_PROP_HEIGHT, DOMString(value));
        return;
    case ATTR_WIDTH:
        if (!value || !value->length())
            removeCSSProperty(CSS_PROP_WIDTH);
        else
            addLengthAttributeStyle(CSS_PROP_WIDTH, DOMString(value));
        return;
    case ATTR_ID:
        // The base handles the id as such first; the id may then serve as the frame name if there
        // is no name attribute.
        HTMLFrameElementImpl::handleAttribute(entry);
        assignFrameName();
        return;
    case ATTR_NAME:
        assignFrameName();
        return;
    case ATTR_SRC:
        // Unlike a plain frame, this does not navigate here; it stores the url and leaves the
        // loading to a later request.
        m_url = DOMString(value).string().trimmed();
        markContentPending();
        return;
    default:
        HTMLFrameElementImpl::handleAttribute(entry);
        return;
    }
}

orvel::RenderObject* HTMLIFrameElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle*)
{
    return arena ? new (arena) orvel::RenderPartObject(this) : nullptr;
}

void HTMLIFrameElementImpl::attach()
{
    // Comes before the render object is created, so that the border declarations are in place for
    // its first style.
    applyBorderStyle();
    if (urlAllowed(m_url))
        createRendererIfNeeded();
    NodeBaseImpl::attach();
    if (orvel::RenderWidget* r = widgetBox(); r && childWidget())
        r->setWidget(childWidget());
}

void HTMLIFrameElementImpl::insertedIntoDocument()
{
    HTMLFrameElementImpl::insertedIntoDocument();
    // Marked even without a src, so that an iframe with no url still loads its blank page on
    // insertion.
    markContentPending();
    requestContentIfPending();
}

void HTMLIFrameElementImpl::removedFromDocument()
{
    HTMLFrameElementImpl::removedFromDocument();
    // An iframe outside the document shows nothing, so its child widget is let go; insertion
    // requests the content afresh.
    releaseChildWidget();
}

void HTMLIFrameElementImpl::requestContent()
{
    DocumentImpl* doc = document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    if (!part || !urlAllowed(m_url))
        return;
    // A request can also come while the iframe is outside the document; it then drops the widget
    // instead of loading.
    if (!inDocument()) {
        releaseChildWidget();
        return;
    }
    assignFrameName();
    // The blank page is put in for this load only; m_url itself stays empty.
    const QString url = m_url.isEmpty() ? QStringLiteral("about:blank") : m_url;
    part->loadFrameElement(this, url, m_frameName.string(), QStringList(), true);
}

} // namespace DOM
