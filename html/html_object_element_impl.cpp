/*
 * Turns object, embed and applet elements into a loaded child component, an image or their own
 * fallback children, with param children supplying names and values. Attribute handlers mostly
 * store the URL, type and class id and mark the content pending; a later attach asks for it, and
 * requestPluginContent resolves everything into one URL, type and parameter list for the part. The
 * outcome lives in two flags, m_imageLike and m_showingFallback, which createRenderer and attach
 * read to choose the render object. Changing either calls for a deferred detach and attach, and a
 * failed load takes that same path.
 */
#include "html/html_object_element_impl.h"

#include "core/document_impl.h"
#include "core/dom_string_impl.h"
#include "core/event_name_ref.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "core/named_attr_map_impl.h"
#include "css/css_name_ids.h"
#include "html/element_document_services.h"
#include "imageload/image_registry.h"
#include "loader/document_access.h"
#include "part/orvel_part.h"
#include "platform/vessa/browser_extension.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zgui_item.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "rendering/render_arena.h"
#include "rendering/render_frames.h"
#include "rendering/render_image.h"
#include "rendering/render_object.h"
#include "rendering/render_widget.h"
#include "view/orvel_view.h"

#include <QMimeDatabase>
#include <QMimeType>
#include <QTimer>
#include <QUrl>

namespace DOM {

namespace {

QString attributeText(const ElementImpl* element, quint16 localId)
{
    return element->getAttribute(makeCombinedId(emptyNamespace, localId)).string();
}

// The engine's own entries say where the plug-in was embedded; a page must not be able to supply them.
bool isEngineParameterName(const QString& name)
{
    // The prefix is compared without case, so "__orvel__classid" from a page is held back just
    // like the upper-case spelling.
    return name.startsWith(QLatin1String("__ORVEL__"), Qt::CaseInsensitive);
}

// One entry of the parameter list: name="value". A quote or backslash in the value is escaped, so that a
// value cannot close its quotes and add entries of its own.
QString parameterEntry(const QString& name, const QString& value)
{
    QString escaped = value;
    // Backslashes must be doubled before quotes are escaped; in the other order the backslash put
    // before a quote would itself be doubled and the quote would end the value. For example, a"b
    // becomes a\"b, and a lone backslash becomes two.
    escaped.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escaped.replace(QLatin1Char('"'), QLatin1String("\\\""));
    return name + QLatin1String("=\"") + escaped + QLatin1Char('"');
}

// Every Java type is gated alike, not only the applet type: a plug-in for the virtual machine or a bean
// runs the same code.
bool isJavaType(const QString& type)
{
    // A prefix test, so variants and trailing parameters match too, for example
    // "application/x-java-vm" or "application/x-java-applet;version=1.4".
    return type.startsWith(QLatin1String("application/x-java"), Qt::CaseInsensitive)
        || type.startsWith(QLatin1String("application/java"), Qt::CaseInsensitive);
}

// Shared by the applet constructor and the "java:" class ids. It is lower case, like the types
// storeServiceType keeps.
const char* const javaAppletType = "application/x-java-applet";

// Pairs a fragment to look for in the classid attribute with the type it implies. As the fragment
// may sit anywhere in the attribute, a leading "clsid:" need not be stripped.
struct ClassIdType {
    const char* classId;
    const char* type;
};

// Class identifiers of outside parties' plug-ins, matched as substrings with case, first match wins.
const ClassIdType classIdTypes[] = {
    {"D27CDB6E-AE6D-11cf-96B8-444553540000", "application/x-shockwave-flash"},
    {"CFCDAA03-8BE4-11cf-B84B-0020AFBBCCFA", "audio/x-pn-realaudio-plugin"},
    {"8AD9C840-044E-11D1-B3E9-00805F499D93", "application/x-java-applet"},
    {"CAFEEFAC-0014-0000-0000-ABCDEFFEDCBA", "application/x-java-applet"},
    {"02BF25D5-8C17-4B23-BC80-D3488ABDDC6B", "video/quicktime"},
    {"6BF52A52-394A-11d3-B153-00C04F79FAA6", "video/x-msvideo"},
    {"22D6f312-B0F6-11D0-94AB-0080C74C7E95", "video/x-msvideo"},
};

// Accepts null, so callers can pass firstChild() or parentNode() unchecked.
bool isElement(const NodeImpl* node, quint32 tag)
{
    return node && node->isElementNode() && node->id() == tag;
}

} // namespace

// ---------------------------------------------------------------------------------------------------------------
// Object base

HTMLObjectBaseElementImpl::HTMLObjectBaseElementImpl(DocumentImpl* document)
    : HTMLPartContainerElementImpl(document)
{
    hearRemovalFromDocument();
}

HTMLObjectBaseElementImpl::~HTMLObjectBaseElementImpl() = default;

QStringList HTMLObjectBaseElementImpl::imageMimeTypes()
{
    // The list includes the image plug-ins' types, which the loader database brings.
    orvelImLoad::ImageRegistry::loaderDatabase();
    return orvel::DocumentAccess::instance()->supportedImageMimeTypes();
}

// Keeps the bare type in lower case: "Image/PNG;q=1" is stored as "image/png". Later comparisons
// with lower-case literals and with the image type list rely on this.
void HTMLObjectBaseElementImpl::storeServiceType(const QString& type)
{
    const int semicolon = type.indexOf(QLatin1Char(';'));
    m_serviceType = (semicolon >= 0 ? type.left(semicolon) : type).toLower();
}

// Folds several requests into one rebuild on a later turn of the event loop, so a caller in the
// middle of attaching or loading does not have its renderer replaced under it. An attach in the
// meantime clears the flag, and the timer then finds nothing to do.
void HTMLObjectBaseElementImpl::requestRerender()
{
    if (m_rerenderPending)
        return;
    m_rerenderPending = true;
    QTimer::singleShot(0, this, &HTMLObjectBaseElementImpl::slotRerender);
}

void HTMLObjectBaseElementImpl::slotRerender()
{
    if (!inDocument() || !m_rerenderPending)
        return;
    // The flag stays set during the reattach, so a requestRerender made while attach asks for
    // content starts no second timer. Nothing is lost by that, because attach creates the renderer
    // after the content request, from the flags as they then stand.
    if (attached() || renderer()) {
        detach();
        attach();
    }
    m_rerenderPending = false;
}

// Raising the flag twice has no effect, so repeated failures cause one rebuild. A later
// requestPluginContent can lower the flag again when the URL or type has become loadable.
void HTMLObjectBaseElementImpl::showFallback()
{
    if (m_showingFallback)
        return;
    m_showingFallback = true;
    requestRerender();
}

// Returns true when the element deals with the type without a plug-in, either as an image or by
// falling back because Java is off. The image flag is corrected here as well, since the type the
// request worked with may differ from the reported one.
bool HTMLObjectBaseElementImpl::handlesTypeItself(const QString& mimeType)
{
    // The type the server reported may be a Java type the request could not see: with Java off no plug-in
    // is made for it, and the element shows its fallback content instead.
    if (isJavaType(mimeType)) {
        OrvelPart* part = document() ? document()->part() : nullptr;
        if (!part || !part->javaEnabled()) {
            showFallback();
            return true;
        }
    }
    const bool image = imageMimeTypes().contains(mimeType);
    if (image != m_imageLike) {
        m_imageLike = image;
        requestRerender();
    }
    return image;
}

void HTMLObjectBaseElementImpl::childWidgetChanged(QWidget* widget)
{
    // The renderer may be missing, an image or ordinary fallback content, and then the widget is
    // not handed over here. If a widget renderer is created later, attach gives it the current
    // child widget.
    orvel::RenderObject* r = renderer();
    if (r && r->isWidgetObject())
        static_cast<orvel::RenderWidget*>(r)->setWidget(widget);
}

void HTMLObjectBaseElementImpl::childLoadFailed()
{
    // The notice is queued rather than called, because it may open a message box; the fallback
    // flag is set and the child widget released before the user is asked anything.
    QTimer::singleShot(0, this, &HTMLObjectBaseElementImpl::slotPartLoadingErrorNotify);
    if (!m_showingFallback) {
        m_showingFallback = true;
        requestRerender();
    }
    releaseChildWidget();
}

// Finds the first embed among the direct children; one nested deeper is not considered. Null means
// there is none.
HTMLEmbedElementImpl* HTMLObjectBaseElementImpl::embedChild() const
{
    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (isElement(child, ID_EMBED))
            return dynamic_cast<HTMLEmbedElementImpl*>(child);
    }
    return nullptr;
}

// Offers the download page named by the embed child after a failed load. Without an embed child, a
// plug-in page, a part with a browser extension, or a type to describe, it ends silently.
void HTMLObjectBaseElementImpl::slotPartLoadingErrorNotify()
{
    HTMLEmbedElementImpl* embed = embedChild();
    if (!embed)
        return;
    const QString type = embed->serviceType();
    DocumentImpl* doc = document();
    OrvelPart* part = doc ? doc->part() : nullptr;
    if (embed->pluginPage().isEmpty() || !part || !part->browserExtension())
        return;
    // The raw type is the fallback text; a known type is shown by its readable description from
    // the MIME database instead.
    QString description = type;
    const QMimeType mime = QMimeDatabase().mimeTypeForName(type);
    if (mime.isValid() && !mime.comment().isEmpty())
        description = mime.comment();
    if (description.isEmpty() || part->pluginPageQuestionAsked(type))
        return;
    // Recorded before the box opens, so another failure of the same type that arrives while the
    // question is showing does not ask again.
    part->setPluginPageQuestionAsked(type);

    // The page names the download address: only web addresses are opened for it.
    const QUrl pluginPage(embed->pluginPage());
    const QString scheme = pluginPage.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return;
    // The user is shown just the host, not the whole address the page supplied.
    const QString shown = pluginPage.host(QUrl::FullyDecoded);
    const QString text
        = zi18nd("orvel5", "No plugin found for '%1'.\nDo you want to download one from %2?", description, shown);
    const ZMessageBox::ButtonCode answer = ZMessageBox::questionTwoActions(part->widget(), text,
        zi18nd("orvel5", "Missing Plugin"), ZGuiItem(zi18nd("orvel5", "Download")),
        ZGuiItem(zi18nd("orvel5", "Do Not Download")), QLatin1String("plugin-") + type, ZMessageBox::Notify);
    if (answer != ZMessageBox::PrimaryAction)
        return;
    // The question may have run an event loop: the component and its extension are asked again.
    part = document() ? document()->part() : nullptr;
    if (Vessa::BrowserExtension* extension = part ? part->browserExtension() : nullptr) {
        emit extension->createNewWindow(
            pluginPage, Vessa::OpenUrlArguments(), Vessa::BrowserArguments(), Vessa::WindowArgs());
    }
}

// Handles the presentational attributes that object, embed and applet share. True means the
// attribute is used up and the caller must stop; false lets it go on to its own cases. The caller
// checks that the attribute has no namespace, since only the local name is looked at here.
bool HTMLObjectBaseElementImpl::handleCommonPresentation(AttributeEntry* entry)
{
    const DOMString value(entry->value());
    switch (entry->localNameId()) {
    case ATTR_ALIGN:
        addAlignAttributeStyle(value);
        return true;
    case ATTR_HSPACE:
        addLengthAttributeStyle(CSS_PROP_MARGIN_LEFT, value);
        addLengthAttributeStyle(CSS_PROP_MARGIN_RIGHT, value);
        return true;
    case ATTR_VSPACE:
        addLengthAttributeStyle(CSS_PROP_MARGIN_TOP, value);
        addLengthAttributeStyle(CSS_PROP_MARGIN_BOTTOM, value);
        return true;
    case ATTR_VALIGN:
        addCSSProperty(CSS_PROP_VERTICAL_ALIGN, value.lower());
        return true;
    default:
        return false;
    }
}

void HTMLObjectBaseElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() != emptyNamespace) {
        HTMLPartContainerElementImpl::handleAttribute(entry);
        return;
    }
    DOMStringImpl* valueImpl = entry->value();
    const DOMString value(valueImpl);
    switch (entry->localNameId()) {
    case ATTR_TYPE:
    case ATTR_CODETYPE:
        // A null value leaves the stored type as it was. Both attributes write the same field, so
        // the one handled last decides the type.
        if (valueImpl) {
            storeServiceType(value.string());
            markContentPending();
        }
        return;
    case ATTR_HEIGHT:
        if (value.isEmpty())
            removeCSSProperty(CSS_PROP_HEIGHT);
        else
            addLengthAttributeStyle(CSS_PROP_HEIGHT, value);
        return;
    case ATTR_WIDTH:
        if (value.isEmpty())
            removeCSSProperty(CSS_PROP_WIDTH);
        else
            addLengthAttributeStyle(CSS_PROP_WIDTH, value);
        return;
    case ATTR_NAME:
        // The document's table holds the element under its current name, so the old entry must go
        // before m_objectName is overwritten. Outside a document only the field changes, and
        // insertedIntoDocument registers the name later.
        if (inDocument() && document() && !(value == m_objectName)) {
            document()->namedElements().remove(m_objectName, this);
            document()->namedElements().add(value, this);
        }
        m_objectName = value;
        HTMLPartContainerElementImpl::handleAttribute(entry);
        return;
    default:
        HTMLPartContainerElementImpl::handleAttribute(entry);
        return;
    }
}

void HTMLObjectBaseElementImpl::insertedIntoDocument()
{
    if (DocumentImpl* doc = document())
        doc->namedElements().add(m_objectName, this);
    // Content asked for outside a document is dropped by requestPluginContent, so insertion has to
    // mark it pending again.
    markContentPending();
    HTMLPartContainerElementImpl::insertedIntoDocument();
}

void HTMLObjectBaseElementImpl::removedFromDocument()
{
    if (DocumentImpl* doc = document())
        doc->namedElements().remove(m_objectName, this);
    releaseChildWidget();
    HTMLPartContainerElementImpl::removedFromDocument();
}

// Ids go into the same table as names, so the element is entered there under either;
// removeIdFromDocument takes the id entry out again.
void HTMLObjectBaseElementImpl::addIdToDocument(const DOMString& value)
{
    if (DocumentImpl* doc = document())
        doc->namedElements().add(value, this);
    HTMLPartContainerElementImpl::addIdToDocument(value);
}

void HTMLObjectBaseElementImpl::removeIdFromDocument(const DOMString& value)
{
    if (DocumentImpl* doc = document())
        doc->namedElements().remove(value, this);
    HTMLPartContainerElementImpl::removeIdFromDocument(value);
}

orvel::RenderObject* HTMLObjectBaseElementImpl::createRenderer(orvel::RenderArena* arena, orvel::RenderStyle* style)
{
    if (!arena)
        return nullptr;
    // Fallback content renders as its style says; a failed image falls back too.
    if (m_showingFallback)
        return HTMLPartContainerElementImpl::createRenderer(arena, style);
    // Fallback is tested before this, so an image whose loading failed shows the element's
    // children and not another image renderer.
    if (m_imageLike)
        return new (arena) orvel::RenderImage(this);
    return new (arena) orvel::RenderPartObject(this);
}

void HTMLObjectBaseElementImpl::attach()
{
    // Content comes first because the request may change m_imageLike or m_showingFallback, and the
    // renderer below is chosen by them. Clearing the pending flag afterwards cancels a rebuild
    // that the request has just asked for and this attach makes needless.
    requestContentIfPending();
    m_rerenderPending = false;
    if (m_showingFallback) {
        // Fallback content: an ordinary element whose children render.
        HTMLPartContainerElementImpl::attach();
        return;
    }
    createRendererIfNeeded();
    if (orvel::RenderObject* r = renderer()) {
        if (m_imageLike)
            r->refreshFromElement();
        else if (childWidget() && r->isWidgetObject())
            static_cast<orvel::RenderWidget*>(r)->setWidget(childWidget());
    }
    // Only the children: the element attach would replace the object's own render object.
    NodeBaseImpl::attach();
}

void HTMLObjectBaseElementImpl::defaultEventHandler(EventImpl* event)
{
    forwardToChildView(event);
    HTMLPartContainerElementImpl::defaultEventHandler(event);
}

void HTMLObjectBaseElementImpl::requestContent()
{
    requestPluginContent();
}

// Works out URL, type and parameters, then chooses between image, fallback and child component.
// Later sources refine earlier ones: own attributes, param children, an embed child, the class id,
// and last the data: URL itself. The URL is resolved in a local copy, so m_url keeps the
// attribute's value for the next request.
void HTMLObjectBaseElementImpl::requestPluginContent()
{
    DocumentImpl* doc = document();
    if (!closed()) {
        // The param children after this point have not been parsed yet.
        m_contentPending = true;
        return;
    }
    if (!inDocument() || !doc) {
        releaseChildWidget();
        return;
    }
    const bool isEmbed = id() == ID_EMBED;
    const bool isApplet = id() == ID_APPLET;
    QString url = m_url;
    QString type = m_serviceType;
    QStringList parameters;

    for (NodeImpl* child = firstChild(); child; child = child->nextSibling()) {
        if (!isElement(child, ID_PARAM))
            continue;
        auto* param = dynamic_cast<HTMLParamElementImpl*>(child);
        if (!param || isEngineParameterName(param->name()))
            continue;
        parameters << parameterEntry(param->name(), param->value());
        const QString name = param->name().toLower();
        // An applet ignores a param called "type", so the page cannot change its Java type this
        // way. For the others the last such param wins and is also kept in m_serviceType.
        if (name == QLatin1String("type") && !isApplet) {
            storeServiceType(param->value());
            type = m_serviceType;
        } else if ((name == QLatin1String("src") || name == QLatin1String("movie") || name == QLatin1String("code"))
            && url.isEmpty()) {
            // Only an empty URL is filled, so the element's own URL wins, and after it the first
            // non-empty param. With no data attribute, a param "Movie" of value "a.swf" gives the
            // URL "a.swf", while its list entry keeps the spelling Movie="a.swf".
            url = param->value();
        }
    }

    // These two elements also pass their own attributes as parameters. The style attribute is
    // synchronized first so that the map read below includes its current text.
    if (isEmbed || isApplet) {
        synchronizeStyleAttribute();
        if (NamedAttrMapImpl* map = attributes(true)) {
            NameIdTable* names = nameTable(NameTableKind::LocalName);
            for (unsigned i = 0; i < map->length(); ++i) {
                const QString name = names->nameOf(map->entryAt(i).localNameId()).string();
                if (!isEngineParameterName(name))
                    parameters << parameterEntry(name, DOMString(map->valueAt(i)).string());
            }
        }
    }

    const QUrl base = doc->baseURL().isEmpty() ? doc->url() : doc->baseURL();
    // Added after the page's entries; as page names with this prefix were skipped above, these
    // values come from the engine alone.
    parameters << QStringLiteral("__ORVEL__PLUGINEMBED=\"YES\"");
    parameters << parameterEntry(QStringLiteral("__ORVEL__PLUGINBASEURL"), base.toString());
    parameters << parameterEntry(QStringLiteral("__ORVEL__PLUGINPAGEURL"), doc->url().toString());

    HTMLEmbedElementImpl* embed = embedChild();
    if (!isEmbed) {
        parameters << parameterEntry(QStringLiteral("__ORVEL__CLASSID"), m_classId);
        parameters << parameterEntry(QStringLiteral("__ORVEL__CODEBASE"), attributeText(this, ATTR_CODEBASE));
        // The embed's size is written onto the object itself, which alone gets the renderer, and
        // is then read back for the parameters. An object of width 100 around an embed of width
        // 200 ends with width 200 and passes WIDTH="200".
        if (embed) {
            const QString width = attributeText(embed, ATTR_WIDTH);
            if (!width.isEmpty())
                setAttributeById(makeCombinedId(emptyNamespace, ATTR_WIDTH), DOMString(width));
            const QString height = attributeText(embed, ATTR_HEIGHT);
            if (!height.isEmpty())
                setAttributeById(makeCombinedId(emptyNamespace, ATTR_HEIGHT), DOMString(height));
        }
        const QString width = attributeText(this, ATTR_WIDTH);
        if (!width.isEmpty())
            parameters << parameterEntry(QStringLiteral("WIDTH"), width);
        const QString height = attributeText(this, ATTR_HEIGHT);
        if (!height.isEmpty())
            parameters << parameterEntry(QStringLiteral("HEIGHT"), height);
        if (embed) {
            // An embed child replaces the object's URL outright, but its type only counts when it
            // has one.
            url = embed->url();
            if (!embed->serviceType().isEmpty())
                type = embed->serviceType();
        } else if (url.isEmpty() && m_classId.startsWith(QLatin1String("java:"))) {
            type = QLatin1String(javaAppletType);
            // Skips the five characters of "java:", so "java:Clock.class" loads "Clock.class" as
            // an applet.
            url = m_classId.mid(5);
        }
        // The class id decides when no type is known or when the element's own type is the generic
        // OLE one. The second test reads m_serviceType, so it holds even if an embed child
        // supplied another type; an unknown class id leaves the type unchanged.
        if ((type.isEmpty() || m_serviceType == QLatin1String("application/x-oleobject")) && !m_classId.isEmpty()) {
            for (const ClassIdType& entry : classIdTypes) {
                if (m_classId.contains(QLatin1String(entry.classId))) {
                    type = QLatin1String(entry.type);
                    break;
                }
            }
        }
    }

    // The type sits between "data:" and the first separator. In "data:image/png;base64,AAAA" the
    // semicolon is at 14, so nine characters from 5 give "image/png". In "data:,hi" the comma is
    // at 5, leaving no type, and text/plain is used, the default for such URLs.
    if (type.isEmpty() && url.startsWith(QLatin1String("data:"))) {
        int position = url.indexOf(QLatin1Char(';'));
        if (position < 0)
            position = url.indexOf(QLatin1Char(','));
        if (position >= 0)
            type = position < 6 ? QStringLiteral("text/plain") : url.mid(5, position - 5);
    }

    const bool image = type.startsWith(QLatin1String("image/")) && imageMimeTypes().contains(type);
    if (image != m_imageLike) {
        m_imageLike = image;
        requestRerender();
    }
    // Images need no child component; the image renderer is refreshed from the element in attach.
    if (m_imageLike)
        return;

    OrvelPart* part = doc->part();
    bool fallback = !orvel::ElementDocumentServices::instance()->isURLAllowed(doc, url);
    if (isJavaType(type) && (!part || !part->javaEnabled()))
        fallback = true;
    // With no embed child, URL or type there is nothing to load. A type alone is enough to try,
    // since some plug-ins work without a URL.
    if (!embed && url.isEmpty() && type.isEmpty())
        fallback = true;
    if (!part)
        fallback = true;
    // The flag can go either way here, so an element that fell back earlier gets another chance
    // once its attributes have changed. Past the return below, part is known to be non-null.
    if (fallback != m_showingFallback) {
        m_showingFallback = fallback;
        requestRerender();
    }
    if (fallback)
        return;
    // The old child is let go before the new load starts. A refused load turns into fallback, and
    // the rebuild is requested in both cases because the renderer must match the new outcome.
    releaseChildWidget();
    if (!part->loadObjectElement(this, url, type, parameters))
        m_showingFallback = true;
    requestRerender();
}

// ---------------------------------------------------------------------------------------------------------------
// Object, embed, applet

HTMLObjectElementImpl::HTMLObjectElementImpl(DocumentImpl* document)
    : HTMLObjectBaseElementImpl(document)
{
}

quint32 HTMLObjectElementImpl::id() const
{
    return ID_OBJECT;
}

NodeImpl* HTMLObjectElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLObjectElementImpl>(deep);
}

void HTMLObjectElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace) {
        if (handleCommonPresentation(entry))
            return;
        DOMStringImpl* value = entry->value();
        switch (entry->localNameId()) {
        case ATTR_CLASSID:
            m_classId = DOMString(value).string();
            markContentPending();
            return;
        case ATTR_DATA:
            // White space around the address is dropped, so a value of blanks counts as no URL.
            m_url = DOMString(value).string().trimmed();
            markContentPending();
            return;
        case ATTR_ONLOAD:
            setEventHandlerAttribute(LOAD_EVENT, DOMString("onload"), value);
            return;
        case ATTR_ONUNLOAD:
            setEventHandlerAttribute(UNLOAD_EVENT, DOMString("onunload"), value);
            return;
        default:
            break;
        }
    }
    HTMLObjectBaseElementImpl::handleAttribute(entry);
}

DocumentImpl* HTMLObjectElementImpl::contentDocument() const
{
    // Null until a child view with a part exists, so callers must expect no document, for example
    // while fallback content is showing.
    OrvelView* view = childView();
    OrvelPart* part = view ? view->part() : nullptr;
    return part ? part->xmlDocImpl() : nullptr;
}

HTMLEmbedElementImpl::HTMLEmbedElementImpl(DocumentImpl* document)
    : HTMLObjectBaseElementImpl(document)
{
}

quint32 HTMLEmbedElementImpl::id() const
{
    return ID_EMBED;
}

NodeImpl* HTMLEmbedElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLEmbedElementImpl>(deep);
}

// Looks at the direct parent only, matching embedChild, which searches direct children only. The
// two must agree, or an embed could be loaded twice or not at all.
bool HTMLEmbedElementImpl::insideObject() const
{
    return isElement(parentNode(), ID_OBJECT);
}

void HTMLEmbedElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace) {
        if (handleCommonPresentation(entry))
            return;
        DOMStringImpl* value = entry->value();
        switch (entry->localNameId()) {
        case ATTR_SRC:
        case ID_CODE: // the attribute shares the tag's name id
            m_url = DOMString(value).string().trimmed();
            markContentPending();
            return;
        case ATTR_PLUGINPAGE:
        case ATTR_PLUGINSPAGE:
            // Both spellings fill one field, which the enclosing object reads when its load fails.
            // No reload is needed, as the address plays no part in loading.
            m_pluginPage = DOMString(value).string();
            return;
        case ATTR_HIDDEN:
            return;
        case ATTR_BORDER:
            addLengthAttributeStyle(CSS_PROP_BORDER_WIDTH, DOMString(value));
            // CSS borders have no style by default and then take no width, so each side needs a
            // solid style for the width to show.
            addCSSProperty(CSS_PROP_BORDER_TOP_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_RIGHT_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_BOTTOM_STYLE, CSS_VAL_SOLID);
            addCSSProperty(CSS_PROP_BORDER_LEFT_STYLE, CSS_VAL_SOLID);
            return;
        default:
            break;
        }
    }
    HTMLObjectBaseElementImpl::handleAttribute(entry);
}

void HTMLEmbedElementImpl::attach()
{
    // Inside an object the object shows the content: the embed only lends it its URL, type and size.
    if (insideObject()) {
        m_rerenderPending = false;
        NodeBaseImpl::attach();
        return;
    }
    HTMLObjectBaseElementImpl::attach();
}

void HTMLEmbedElementImpl::requestContent()
{
    // The enclosing object reads this element's URL and type in its own request; loading here as
    // well would start the content a second time.
    if (insideObject())
        return;
    requestPluginContent();
}

HTMLAppletElementImpl::HTMLAppletElementImpl(DocumentImpl* document)
    : HTMLObjectBaseElementImpl(document)
{
    m_serviceType = QLatin1String(javaAppletType);
}

quint32 HTMLAppletElementImpl::id() const
{
    return ID_APPLET;
}

NodeImpl* HTMLAppletElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLAppletElementImpl>(deep);
}

void HTMLAppletElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace) {
        if (handleCommonPresentation(entry))
            return;
        // These are swallowed without storing anything: code and codebase are read from the
        // attributes when content is requested, and the whole attribute map is passed as
        // parameters there.
        switch (entry->localNameId()) {
        case ID_CODE:
        case ATTR_CODEBASE:
        case ATTR_ARCHIVE:
        case ATTR_ALT:
        case ID_OBJECT:
            return;
        default:
            break;
        }
    }
    HTMLObjectBaseElementImpl::handleAttribute(entry);
}

// The code attribute is applied last and so wins: codebase "classes/" with code "Clock.class"
// gives the URL "Clock.class", and the code base still travels as its own parameter. With code
// missing, the code base itself becomes the URL.
void HTMLAppletElementImpl::requestContent()
{
    const QString codeBase = attributeText(this, ATTR_CODEBASE);
    if (!codeBase.isEmpty())
        m_url = codeBase;
    const QString code = attributeText(this, ID_CODE);
    if (!code.isEmpty())
        m_url = code;
    requestPluginContent();
}

// ---------------------------------------------------------------------------------------------------------------
// Param

HTMLParamElementImpl::HTMLParamElementImpl(DocumentImpl* document)
    : HTMLElementImpl(document)
{
}

quint32 HTMLParamElementImpl::id() const
{
    return ID_PARAM;
}

NodeImpl* HTMLParamElementImpl::cloneNode(bool deep)
{
    return cloneElement<HTMLParamElementImpl>(deep);
}

void HTMLParamElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace) {
        switch (entry->localNameId()) {
        case ATTR_NAME:
            m_name = DOMString(entry->value()).string();
            break;
        case ATTR_ID:
            // An id can stand in for the name only in this document mode. It writes the same field
            // as the name attribute, so when both are present the one handled last is kept.
            if (!document() || document()->htmlMode() != 2)
                return;
            m_name = DOMString(entry->value()).string();
            break;
        case ATTR_VALUE:
            // Stored exactly as written; quoting is left to parameterEntry when the parent builds
            // its list.
            m_value = DOMString(entry->value()).string();
            return;
        default:
            break;
        }
    }
    HTMLElementImpl::handleAttribute(entry);
}

} // namespace DOM
