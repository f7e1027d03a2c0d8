#ifndef ORVEL_SVG_RENDER_SVG_GRADIENT_STOP_H
#define ORVEL_SVG_RENDER_SVG_GRADIENT_STOP_H

#include "rendering/render_object.h"

namespace Virel {

// The renderer of a gradient stop: it draws nothing and exists to carry the stop's style, whose
// "stop-color" and "stop-opacity" the gradient reads. A new style makes the gradient rebuild.
class RenderSVGGradientStop final : public orvel::RenderObject {
public:
    explicit RenderSVGGradientStop(DOM::NodeImpl* node);

    const char* debugClassName() const override { return "RenderSVGGradientStop"; }
    bool needsOwnLayer() const override { return false; }
    void layout() override { markNeedsLayout(false); }
    // Invalidates the resource of the linear or radial gradient the stop stands in.
    void setStyle(orvel::RenderStyle* style) override;
};

} // namespace Virel

#endif
