#ifndef ORVEL_SVG_SVG_URI_REFERENCE_H
#define ORVEL_SVG_SVG_URI_REFERENCE_H

#include "svg/svg_animated_template.h"
#include "svg/svg_names.h"

namespace Virel {

class SVGElement;

// The animated "xlink:href" text, and the rule that turns a reference into the id of the element
// it names in this document.
class SVGURIReference {
public:
    SVGURIReference();
    virtual ~SVGURIReference();

    virtual SVGElement* hostElement() const = 0;

    bool handleAttribute(DOM::AttributeEntry* entry);
    // "href" in the XLink namespace under any prefix.
    static bool ownsAttribute(const DOM::NameIdTriple& name);

    // The id a reference names: "#a", "a" and "url(#a)" give "a". A reference into another document
    // ("other.svg#a") gives the null string; without a document only references that start with
    // "#" or have no "#" at all find something.
    static DOM::DOMString fragmentTarget(const DOM::DOMString& text, const DOM::DocumentImpl* document = nullptr);

    ORVEL_SVG_ANIMATED_PROPERTY(
        SVGURIReference, DOM::DOMString, Href, href, m_href, SVGNames::xlinkHrefAttr, hostElementBase())

private:
    const DOM::ElementImpl* hostElementBase() const;

    DOM::DOMString m_href;
};

} // namespace Virel

#endif
