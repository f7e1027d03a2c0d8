#ifndef ORVEL_SVG_SVG_VIEW_SPEC_H
#define ORVEL_SVG_SVG_VIEW_SPEC_H

#include "core/dom_string.h"
#include "core/ref_ptr.h"
#include "svg/svg_fit_to_view_box.h"
#include "svg/svg_transform.h"

namespace Virel {

// The zoomAndPan mode: 1 disable, 2 magnify (the default), 0 unknown.
class SVGZoomAndPan {
public:
    enum Mode { Unknown = 0, Disable = 1, Magnify = 2 };

    virtual ~SVGZoomAndPan() = default;

    unsigned short zoomAndPanMode() const { return m_mode; }
    virtual void setZoomAndPanMode(unsigned short mode) { m_mode = mode; }

    // The value of a "zoomAndPan" attribute: its first seven code units decide; other texts
    // leave the mode as it was.
    void parseZoomAndPan(const DOM::DOMString& value);
    // "zoomAndPan" read as above; a removed attribute gives magnify back.
    bool handleAttribute(DOM::AttributeEntry* entry);
    static bool ownsAttribute(const DOM::NameIdTriple& name);
    // "disable" or "magnify" at the cursor, which moves past it; false leaves it unchanged.
    bool readZoomAndPan(const QChar*& cursor, const QChar* end);

private:
    unsigned short m_mode = Magnify;
};

// An alternative view of an svg element's content: viewBox, preserveAspectRatio, zoom and pan,
// transform list and view target, read from the text form "svgView(...)".
class SVGViewSpec : public SVGFitToViewBox, public SVGZoomAndPan {
public:
    // The owner is not counted: it owns this view.
    explicit SVGViewSpec(SVGElement* owner);
    ~SVGViewSpec() override;

    SVGElement* hostElement() const override { return m_owner; }
    SVGTransformList* transformList() const { return m_transformList.get(); }
    DOM::DOMString viewTargetText() const { return m_viewTarget; }
    void setViewTargetText(const DOM::DOMString& text) { m_viewTarget = text; }
    // The element of the owner's document whose id is the view target, or null.
    DOM::ElementImpl* viewTargetElement() const;

    // Replaces the transform list by the transforms of the text (what was read before an error
    // stays).
    void setTransformText(const DOM::DOMString& text);
    // The viewBox becomes the numbers read, also when the text was incomplete.
    void setViewBoxText(const DOM::DOMString& text);
    bool setAspectRatioText(const DOM::DOMString& text);
    // The text form "svgView(" items ")"; fields set by items read before a failure keep their
    // new values.
    bool readViewSpec(const DOM::DOMString& text);

protected:
    // The view's values are its own, not attributes of the owner element.
    const DOM::ElementImpl* baseValueHost() const override { return nullptr; }

private:
    VirelBase::RefPtr<SVGTransformList> m_transformList;
    SVGElement* m_owner;
    DOM::DOMString m_viewTarget;
};

} // namespace Virel

#endif
