/*
 * Recognises one boolean attribute for the elements that mix it in, stores its base value and
 * tells the caller whether the attribute was its own.
 */
#include "svg/svg_external_resources_required.h"

#include "core/named_attr_map_impl.h"
#include "svg/svg_element.h"

namespace Virel {

SVGExternalResourcesRequired::SVGExternalResourcesRequired() = default;

SVGExternalResourcesRequired::~SVGExternalResourcesRequired() = default;

// Defined here because converting to the base pointer needs SVGElement's full definition, which
// the header only forward declares.
const DOM::ElementImpl* SVGExternalResourcesRequired::hostElementBase() const
{
    return hostElement();
}

bool SVGExternalResourcesRequired::handleAttribute(DOM::AttributeEntry* entry)
{
    if (entry->id() != SVGNames::externalResourcesRequiredAttr.id())
        return false;
    // A removed attribute reads as its default, false, like every text but "true".
    setExternalResourcesRequiredBaseValue(DOM::DOMString(entry->value()) == "true");
    return true;
}

bool SVGExternalResourcesRequired::ownsAttribute(const DOM::NameIdTriple& name)
{
    return name == SVGNames::externalResourcesRequiredAttr;
}

} // namespace Virel
