#ifndef ORVEL_SVG_SVG_DOCUMENT_H
#define ORVEL_SVG_SVG_DOCUMENT_H

#include "core/document_impl.h"

namespace Virel {

class SVGElement;

// The document of SVG files. It fires the window load event when its input closes outside the
// component's loading, as XML documents do; while the component feeds it, the component sends it.
class SVGDocument : public DOM::DocumentImpl {
    Q_OBJECT
public:
    explicit SVGDocument(OrvelView* view = nullptr);
    ~SVGDocument() override;

    bool hasSVGRoot() const override { return true; }
    void close() override;
    // The document element when it is an svg element, else null.
    SVGElement* rootSVGElement() const;
};

} // namespace Virel

#endif
