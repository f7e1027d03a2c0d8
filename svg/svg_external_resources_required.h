/*
 * Gives an element class the externalResourcesRequired flag as a mix-in beside its SVGElement
 * base. Both bases declare accessors of the same names, so the host class places the forwarding
 * macro in its body: it overrides the element's virtual functions and passes each call on to the
 * mix-in. The calls there are qualified, because an unqualified one would find the override itself
 * and recurse without end. Attribute text arrives through handleAttribute, which the host calls
 * from its own attribute parsing, and the value is kept with the help of the element that
 * hostElement names.
 */
#ifndef ORVEL_SVG_SVG_EXTERNAL_RESOURCES_REQUIRED_H
#define ORVEL_SVG_SVG_EXTERNAL_RESOURCES_REQUIRED_H

#include "svg/svg_animated_template.h"
#include "svg/svg_names.h"

// The element base declares the attribute's accessors for every SVG element; a class that mixes this
// in answers them from the mix-in with this one line.
#define ORVEL_SVG_FORWARD_EXTERNAL_RESOURCES_REQUIRED()                                                                \
    bool externalResourcesRequired() const override                                                                    \
    {                                                                                                                  \
        return SVGExternalResourcesRequired::externalResourcesRequired();                                              \
    }                                                                                                                  \
    void setExternalResourcesRequired(bool value) override                                                             \
    {                                                                                                                  \
        SVGExternalResourcesRequired::setExternalResourcesRequired(value);                                             \
    }                                                                                                                  \
    bool externalResourcesRequiredBaseValue() const override                                                           \
    {                                                                                                                  \
        return SVGExternalResourcesRequired::externalResourcesRequiredBaseValue();                                     \
    }                                                                                                                  \
    void setExternalResourcesRequiredBaseValue(bool value) override                                                    \
    {                                                                                                                  \
        SVGExternalResourcesRequired::setExternalResourcesRequiredBaseValue(value);                                    \
    }                                                                                                                  \
    void saveExternalResourcesRequiredBaseValue() override                                                             \
    {                                                                                                                  \
        SVGExternalResourcesRequired::saveExternalResourcesRequiredBaseValue();                                        \
    }                                                                                                                  \
    void restoreExternalResourcesRequiredBaseValue() override                                                          \
    {                                                                                                                  \
        SVGExternalResourcesRequired::restoreExternalResourcesRequiredBaseValue();                                     \
    }

namespace Virel {

// A forward declaration is enough for the pointer hostElement returns; code that converts or
// dereferences it must include the full class.
class SVGElement;

// The animated flag "externalResourcesRequired": true only for the text "true".
class SVGExternalResourcesRequired {
public:
    // hostElement is still pure while this constructor and the destructor run, so neither may
    // reach for the host.
    SVGExternalResourcesRequired();
    virtual ~SVGExternalResourcesRequired();

    // The element that owns the attribute, for the base-value store.
    virtual SVGElement* hostElement() const = 0;

    // Returns true when the entry was this attribute, whatever its text, and the host then stops
    // looking; on false the host passes the entry on to its base class. The comparison is exact:
    // "TRUE" or " true" stores false.
    bool handleAttribute(DOM::AttributeEntry* entry);
    // Needs no object and changes nothing: it only answers whether the name is this attribute's.
    static bool ownsAttribute(const DOM::NameIdTriple& name);

    ORVEL_SVG_ANIMATED_PROPERTY(SVGExternalResourcesRequired, bool, ExternalResourcesRequired,
        externalResourcesRequired, m_externalResourcesRequired, SVGNames::externalResourcesRequiredAttr,
        hostElementBase())

private:
    // The host as the base type that the property macro above is given for its base-value store.
    const DOM::ElementImpl* hostElementBase() const;

    // Starts at the attribute's default, so an element that never receives the attribute answers
    // the same as one that had it removed.
    bool m_externalResourcesRequired = false;
};

} // namespace Virel

#endif
