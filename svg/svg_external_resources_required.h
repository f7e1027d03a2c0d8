#ifndef ORVEL_SVG_SVG_EXTERNAL_RESOURCES_REQUIRED_H
#define ORVEL_SVG_SVG_EXTERNAL_RESOURCES_REQUIRED_H

#include "svg/svg_animated_template.h"
#include "svg/svg_names.h"

namespace Virel {

class SVGElement;

// The animated flag "externalResourcesRequired": true only for the text "true".
class SVGExternalResourcesRequired {
public:
    SVGExternalResourcesRequired();
    virtual ~SVGExternalResourcesRequired();

    // The element that owns the attribute, for the base-value store.
    virtual SVGElement* hostElement() const = 0;

    bool handleAttribute(DOM::AttributeEntry* entry);
    static bool ownsAttribute(const DOM::NameIdTriple& name);

    ORVEL_SVG_ANIMATED_PROPERTY(SVGExternalResourcesRequired, bool, ExternalResourcesRequired,
        externalResourcesRequired, m_externalResourcesRequired, SVGNames::externalResourcesRequiredAttr,
        hostElementBase())

private:
    const DOM::ElementImpl* hostElementBase() const;

    bool m_externalResourcesRequired = false;
};

} // namespace Virel

#endif
