/*
 * Builds a small HTML document for tests and records what its elements ask of the component around
 * it. ElementPage joins its own part and view to a PageDocument, then makes elements through the
 * document's factory and holds a reference on them until it is destroyed. Requests to follow a
 * link or load a frame or object end as strings in PagePart's lists, for the test to compare. The
 * attribute helpers address attributes by id, and style() reads back the declarations that
 * attributes led to.
 */
#include "element_page.h"

#include "rendering/render_arena.h"

#include "core/dom_string.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "core/name_id_table.h"
#include "css/css_names.h"
#include "css/css_style_declaration_impl.h"
#include "html/html_element_impl.h"

using namespace DOM;

bool PagePart::urlSelected(const QString& url, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
    const QString& target, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments&)
{
    // A left click without modifiers on "a.html" with target "_top" is recorded as
    // "a.html|1|0|_top".
    navigations << QStringLiteral("%1|%2|%3|%4").arg(url).arg(int(button)).arg(int(modifiers)).arg(target);
    // Grows in step with navigations, so the same index in both lists describes the same request.
    requestedByUser << arguments.actionRequestedByUser();
    return true;
}

void PagePart::loadFrameElement(
    HTMLPartContainerElementImpl*, const QString& url, const QString& frameName, const QStringList&, bool isIFrame)
{
    frameLoads << QStringLiteral("%1|%2|%3")
                      .arg(url, frameName, isIFrame ? QStringLiteral("iframe") : QStringLiteral("frame"));
}

bool PagePart::loadObjectElement(
    HTMLPartContainerElementImpl*, const QString& url, const QString& mimeType, const QStringList& parameters)
{
    // Recorded before the answer is given, so a refused load is listed too. lastParameters keeps
    // just the latest call's list.
    objectLoads << url + QLatin1Char('|') + mimeType;
    lastParameters = parameters;
    return acceptObjects;
}

PageRenderer* PageRenderer::make(NodeImpl* node, const QByteArray& name)
{
    // Gives null when the node has no document or the document has no arena. The arena supplies
    // the renderer's memory and so must outlive it.
    orvel::RenderArena* arena = node->document() ? node->document()->renderArena() : nullptr;
    return arena ? new (arena) PageRenderer(node, name) : nullptr;
}

ElementPage::ElementPage(bool withPart, const QUrl& url)
{
    // Set before the document is built on the view, so that view.part() already answers during the
    // document's construction.
    view.m_part = withPart ? &part : nullptr;
    document = new PageDocument(&view);
    document->ref();
    document->setURL(url);
    // Renderers of the page's elements live in the arena an attached document would have.
    document->setRenderArena(new orvel::RenderArena());
    root = make("html");
    int code = 0;
    document->appendChild(root, code);
}

ElementPage::~ElementPage()
{
    // The elements' references go while the document is still held. The list includes root, which
    // also came from make().
    for (NodeImpl* node : qAsConst(made))
        node->deref();
    document->deref();
}

HTMLElementImpl* ElementPage::make(const char* tag)
{
    auto* element = static_cast<HTMLElementImpl*>(document->createHTMLElement(DOMString(tag), true));
    // This reference belongs to the made list, so an element that is never appended, or is taken
    // out of the tree, stays valid until the page goes.
    element->ref();
    made << element;
    return element;
}

HTMLElementImpl* ElementPage::add(const char* tag, NodeImpl* parent)
{
    HTMLElementImpl* element = make(tag);
    int code = 0;
    (parent ? parent : root)->appendChild(element, code);
    return element;
}

namespace {
// The attribute's id, holding a reference on the name while the call runs.
struct AttributeName {
    explicit AttributeName(const char* attribute)
        : local(nameTable(NameTableKind::LocalName)->addName(DOMString(attribute), NameIdTable::LowerCase))
    {
    }
    ~AttributeName() { nameTable(NameTableKind::LocalName)->derefId(local); }
    quint32 id() const { return makeCombinedId(emptyNamespace, local); }
    quint16 local;
};
} // namespace

void ElementPage::set(ElementImpl* element, const char* attribute, const QString& value)
{
    const AttributeName name(attribute);
    element->setAttributeById(name.id(), value.isNull() ? DOMString() : DOMString(value));
}

void ElementPage::remove(ElementImpl* element, const char* attribute)
{
    const AttributeName name(attribute);
    int code = 0;
    element->removeAttributeById(name.id(), code);
}

QString ElementPage::get(ElementImpl* element, const char* attribute)
{
    const AttributeName name(attribute);
    return element->getAttribute(name.id()).string();
}

QString ElementPage::style(HTMLElementImpl* element, const char* property)
{
    CSSStyleDeclarationImpl* declaration = element->presentationalStyleDecls();
    // Without a declaration block the result is empty, just as for a property that is not set; a
    // test cannot tell the two apart.
    if (!declaration)
        return QString();
    const QByteArray name(property);
    const int id = lookupCSSProperty(name.constData(), unsigned(name.size()));
    return declaration->getPropertyValue(id).string();
}
