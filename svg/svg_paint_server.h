#ifndef ORVEL_SVG_SVG_PAINT_SERVER_H
#define ORVEL_SVG_SVG_PAINT_SERVER_H

#include "core/vector.h"
#include "svg/affine_matrix.h"
#include "svg/float_geometry.h"
#include "svg/svg_resource.h"

#include <QColor>
#include <QGradient>

class QPainter;
class QPainterPath;
class QPen;

namespace orvel {
class RenderObject;
class RenderStyle;
} // namespace orvel

namespace Virel {

class SVGPaintServerSolid;

// One colour stop of a gradient, as the gradient element collects it.
struct GradientStop {
    float offset = 0;
    QColor colour;
};

// Turns the fill or stroke of an element's style into painter state: a brush for the fill, a pen
// for the stroke. One solid server is shared by all plain colours; each gradient element keeps a
// gradient server of its own.
class SVGPaintServer : public SVGResource {
public:
    enum Kind { SolidKind = 0, LinearGradientKind = 2, RadialGradientKind = 3 };
    // A bit set.
    enum Target { FillTarget = 1, StrokeTarget = 2 };

    int resourceType() const override { return PaintServerType; }
    virtual int serverKind() const = 0;
    // prepare, then fillAndStroke and finish when it succeeded.
    virtual void paintPath(QPainter* painter, const VectorPath& path, const orvel::RenderObject* renderer, int target);
    // Text painting calls it with its text flag after drawing; nothing is left to undo so far.
    virtual void finish(
        QPainter* painter, const VectorPath& path, const orvel::RenderObject* renderer, int target, bool text);
    virtual void fillAndStroke(
        QPainter* painter, const VectorPath& path, const orvel::RenderObject* renderer, int target);
    // Sets the painter's brush and pen for the target; false when nothing is to be drawn. The
    // path, when given, is what is about to be painted.
    virtual bool prepare(
        QPainter* painter, const VectorPath* path, const orvel::RenderObject* renderer, int target, bool text)
        = 0;

    // The server of the style's fill or stroke paint, or null for no painting. A fill naming a
    // missing server is black, a stroke naming one is not drawn. A path renderer becomes a client of
    // the server its paint names.
    static SVGPaintServer* paintServerForFill(const orvel::RenderStyle* style, const orvel::RenderObject* renderer);
    static SVGPaintServer* paintServerForStroke(const orvel::RenderStyle* style, const orvel::RenderObject* renderer);
    // The process-wide solid server; every lookup that uses it overwrites its colour.
    static SVGPaintServerSolid* commonSolidServer();

    // The number written in "stroke-width" whatever its unit, 1 when absent or not positive.
    static void applyStrokeWidth(const orvel::RenderObject* renderer, const orvel::RenderStyle* style, QPen& pen);
    // The width, then the style's cap, join and miter limit; dashes stay solid.
    static void applyStrokeStyle(const orvel::RenderObject* renderer, const orvel::RenderStyle* style, QPen& pen);
    // Strokes the path with the pen, as QPainter::strokePath does; a path of many sub-paths under a
    // wide pen is stroked a sub-path at a time, so that its cost follows the area it covers.
    static void strokeWithPen(QPainter* painter, const QPainterPath& path, const QPen& pen);
};

class SVGPaintServerSolid final : public SVGPaintServer {
public:
    int serverKind() const override { return SolidKind; }
    bool prepare(
        QPainter* painter, const VectorPath* path, const orvel::RenderObject* renderer, int target, bool text) override;

    QColor colour() const { return m_colour; }
    void setColour(const QColor& colour) { m_colour = colour; }

private:
    QColor m_colour;
};

class SVGPaintServerGradient : public SVGPaintServer {
public:
    enum SpreadMethod { PadSpread = 1, ReflectSpread = 2, RepeatSpread = 3 };

    // What the server asks of the gradient element that owns it: to write its attributes and stops
    // into the server, before every use.
    class Owner {
    public:
        virtual void updatePaintServer() = 0;

    protected:
        ~Owner() = default;
    };

    // The owner is not counted: it owns the server. Null for a server fed by hand.
    explicit SVGPaintServerGradient(Owner* owner);
    ~SVGPaintServerGradient() override = 0;

    // Refreshes the server from its owner. Without stops nothing is drawn; one stop paints its
    // colour.
    bool prepare(
        QPainter* painter, const VectorPath* path, const orvel::RenderObject* renderer, int target, bool text) override;
    // The gradient in its own coordinates: user space, or the unit square of the bounding box.
    virtual QGradient makeQtGradient(QPainter* painter, const VectorPath* path) const = 0;
    // The gradient transform, followed in bounding-box units by the map of the unit square onto
    // the path's bounds.
    AffineMatrix brushTransform(const VectorPath* path) const;

    const VirelBase::Vector<GradientStop>& stops() const { return m_stops; }
    void setStops(const VirelBase::Vector<GradientStop>& stops) { m_stops = stops; }
    int spreadMethod() const { return m_spreadMethod; }
    void setSpreadMethod(int method) { m_spreadMethod = method; }
    bool boundingBoxUnits() const { return m_boundingBoxUnits; }
    void setBoundingBoxUnits(bool on) { m_boundingBoxUnits = on; }
    AffineMatrix gradientTransform() const { return m_gradientTransform; }
    void setGradientTransform(const AffineMatrix& matrix) { m_gradientTransform = matrix; }
    Owner* owner() const { return m_owner; }

    // The stops as Qt takes them: offsets brought into 0 to 1 and kept in order, alpha scaled by
    // the factor (the fill or stroke opacity).
    void addStops(QGradient& gradient, float factor) const;

private:
    QBrush makeBrush(QPainter* painter, const VectorPath* path, float opacity) const;

    VirelBase::Vector<GradientStop> m_stops;
    int m_spreadMethod = PadSpread;
    bool m_boundingBoxUnits = true;
    AffineMatrix m_gradientTransform;
    Owner* m_owner;
};

class SVGPaintServerLinearGradient final : public SVGPaintServerGradient {
public:
    explicit SVGPaintServerLinearGradient(Owner* owner = nullptr);

    int serverKind() const override { return LinearGradientKind; }
    QGradient makeQtGradient(QPainter* painter, const VectorPath* path) const override;

    FloatPoint start() const { return m_start; }
    void setStart(const FloatPoint& point) { m_start = point; }
    FloatPoint end() const { return m_end; }
    void setEnd(const FloatPoint& point) { m_end = point; }

private:
    FloatPoint m_start;
    FloatPoint m_end;
};

class SVGPaintServerRadialGradient final : public SVGPaintServerGradient {
public:
    explicit SVGPaintServerRadialGradient(Owner* owner = nullptr);

    int serverKind() const override { return RadialGradientKind; }
    // A focal point outside the circle moves in along its direction to 0.99 of the radius.
    QGradient makeQtGradient(QPainter* painter, const VectorPath* path) const override;

    float radius() const { return m_radius; }
    void setRadius(float radius) { m_radius = radius; }
    FloatPoint centre() const { return m_centre; }
    void setCentre(const FloatPoint& point) { m_centre = point; }
    FloatPoint focalPoint() const { return m_focalPoint; }
    void setFocalPoint(const FloatPoint& point) { m_focalPoint = point; }

private:
    float m_radius = 0;
    FloatPoint m_centre;
    FloatPoint m_focalPoint;
};

} // namespace Virel

#endif
