#include "forms/html_field_set_element_impl.h"

#include "core/document_impl.h"
#include "core/local_name_ids.h"
#include "core/named_attr_map_impl.h"
#include "rendering/render_arena.h"
#include "rendering/render_fieldset.h"

namespace DOM {

namespace {

// The renderer of a fieldset or legend, made when the parent's renderer takes children and the
// element is displayed.
template <class Renderer> void createBlockRenderer(ElementImpl* element)
{
    NodeImpl* parent = element->parentNode();
    orvel::RenderObject* parentRenderer = parent ? parent->renderer() : nullptr;
    if (!parentRenderer || !parentRenderer->acceptsChildren() || element->renderer())
        return;
    orvel::RenderStyle* style = element->styleForRenderer(parentRenderer);
    if (style)
        style->ref();
    if (element->rendererIsNeeded(style)) {
        DocumentImpl* doc = element->document();
        if (orvel::RenderArena* arena = doc ? doc->renderArena() : nullptr) {
            orvel::RenderObject* object = new (arena) Renderer(element);
            element->setRenderer(object);
            object->setStyle(style);
            parentRenderer->addChild(object, element->nextRenderer());
        }
    }
    if (style)
        style->deref();
}

} // namespace

HTMLFieldSetElementImpl::HTMLFieldSetElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLGenericFormElementImpl(document, form)
{
}

HTMLFieldSetElementImpl::~HTMLFieldSetElementImpl() = default;

quint32 HTMLFieldSetElementImpl::id() const
{
    return ID_FIELDSET;
}

void HTMLFieldSetElementImpl::attach()
{
    createBlockRenderer<orvel::RenderFieldset>(this);
    HTMLGenericFormElementImpl::attach();
}

void HTMLFieldSetElementImpl::handleAttribute(AttributeEntry* entry)
{
    HTMLElementImpl::handleAttribute(entry);
}

HTMLLegendElementImpl::HTMLLegendElementImpl(DocumentImpl* document, HTMLFormElementImpl* form)
    : HTMLGenericFormElementImpl(document, form)
{
}

HTMLLegendElementImpl::~HTMLLegendElementImpl() = default;

quint32 HTMLLegendElementImpl::id() const
{
    return ID_LEGEND;
}

void HTMLLegendElementImpl::attach()
{
    createBlockRenderer<orvel::RenderLegend>(this);
    HTMLGenericFormElementImpl::attach();
}

void HTMLLegendElementImpl::handleAttribute(AttributeEntry* entry)
{
    if (entry->namespaceId() == emptyNamespace && entry->localNameId() == ATTR_ACCESSKEY)
        return;
    HTMLElementImpl::handleAttribute(entry);
}

} // namespace DOM
