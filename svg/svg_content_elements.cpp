#include "svg/svg_content_elements.h"

#include "core/document_impl.h"
#include "core/named_attr_map_impl.h"
#include "svg/svg_names.h"

namespace Virel {

SVGScriptElement::SVGScriptElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGElement(tagName, document)
{
}

SVGScriptElement::~SVGScriptElement() = default;

void SVGScriptElement::parseSVGAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() == SVGNames::typeAttr.id()) {
        m_type = DOM::DOMString(entry->value());
        return;
    }
    if (SVGURIReference::handleAttribute(entry) || SVGExternalResourcesRequired::handleAttribute(entry))
        return;
    SVGElement::parseSVGAttribute(entry);
}

void SVGScriptElement::collectResourceUrls(QStringList& urls) const
{
    urls.append(href().string());
}

SVGTitleElement::SVGTitleElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledElement(tagName, document)
{
    hearChildrenChanged();
}

SVGTitleElement::~SVGTitleElement() = default;

bool SVGTitleElement::rendererIsNeeded(orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return false;
}

bool SVGTitleElement::namesTheDocument() const
{
    const DOM::DocumentImpl* doc = document();
    const DOM::NodeImpl* root = doc ? doc->documentElement() : nullptr;
    return root && parentNode() == root && root->isSVGElement()
        && static_cast<const SVGElement*>(root)->tagNameRecord() == SVGNames::svgTag;
}

void SVGTitleElement::insertedIntoDocument()
{
    SVGStyledElement::insertedIntoDocument();
    if (firstChild() && namesTheDocument())
        document()->setTitle(textContent());
}

void SVGTitleElement::childrenChanged()
{
    SVGStyledElement::childrenChanged();
    if (inDocument() && namesTheDocument())
        document()->setTitle(textContent());
}

SVGDescElement::SVGDescElement(const DOM::NameIdTriple& tagName, DOM::DocumentImpl* document)
    : SVGStyledElement(tagName, document)
{
}

SVGDescElement::~SVGDescElement() = default;

bool SVGDescElement::rendererIsNeeded(orvel::RenderStyle* style)
{
    Q_UNUSED(style);
    return false;
}

} // namespace Virel
