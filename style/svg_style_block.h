#ifndef ORVEL_STYLE_SVG_STYLE_BLOCK_H
#define ORVEL_STYLE_SVG_STYLE_BLOCK_H

#include "style/style_data_groups.h"

#include <QColor>
#include <QString>

namespace DOM {
class CSSValueImpl;
class CSSValueListImpl;
class SVGPaintImpl;
} // namespace DOM

namespace Virel {

// The SVG part of a computed style, shared copy-on-write like the other style groups. The
// enumerated values sit in packed words; paints, lengths and dash arrays are the CSS value
// objects themselves, held with a reference.
class SVGStyleBlock : public orvel::StyleGroupShared<SVGStyleBlock> {
public:
    // Fields of the inherited word: (shift, width).
    enum InheritedField {
        ClipRule = 0, // 1 bit
        FillRule = 1, // 1 bit
        ColorInterpolation = 2, // 2 bits
        ColorInterpolationFilters = 4,
        ColorRendering = 6,
        ImageRendering = 8,
        ShapeRendering = 10,
        TextRendering = 12,
        CapStyle = 14,
        JoinStyle = 16,
        TextAnchor = 18,
        PointerEvents = 20, // 4 bits
        WritingMode = 24, // 3 bits
        GlyphOrientationHorizontal = 27 // 3 bits
    };
    // Fields of the non-inherited word.
    enum NonInheritedField { AlignmentBaseline = 0, DominantBaseline = 4, BaselineShift = 8 };

    SVGStyleBlock();
    SVGStyleBlock(const SVGStyleBlock& o);
    SVGStyleBlock& operator=(const SVGStyleBlock&) = delete;
    ~SVGStyleBlock();

    bool operator==(const SVGStyleBlock& o) const;
    bool operator!=(const SVGStyleBlock& o) const { return !(*this == o); }
    bool inheritedDiffers(const SVGStyleBlock& o) const;
    void inheritFrom(const SVGStyleBlock& parent);

    static int fieldWidth(InheritedField field);
    int inherited(InheritedField field) const
    {
        return int((inheritedFlags >> field) & ((1u << fieldWidth(field)) - 1));
    }
    void setInherited(InheritedField field, int value)
    {
        const quint32 mask = ((1u << fieldWidth(field)) - 1) << field;
        inheritedFlags = (inheritedFlags & ~mask) | ((quint32(value) << field) & mask);
    }
    int nonInherited(NonInheritedField field) const
    {
        return int((nonInheritedFlags >> field) & (field == BaselineShift ? 3 : 15));
    }
    void setNonInherited(NonInheritedField field, int value)
    {
        const quint32 mask = quint32(field == BaselineShift ? 3 : 15) << field;
        nonInheritedFlags = (nonInheritedFlags & ~mask) | ((quint32(value) << field) & mask);
    }
    int glyphOrientationVertical() const { return int(inheritedField & 7); }
    void setGlyphOrientationVertical(int v) { inheritedField = (inheritedField & ~7u) | (quint32(v) & 7); }

    // Each setter takes a new reference to the value and releases the old one.
    void setFillPaint(DOM::SVGPaintImpl* paint);
    void setStrokePaint(DOM::SVGPaintImpl* paint);
    void setStrokeWidth(DOM::CSSValueImpl* value);
    void setStrokeDashOffset(DOM::CSSValueImpl* value);
    void setStrokeDashArray(DOM::CSSValueListImpl* list);
    void setKerning(DOM::CSSValueImpl* value);
    void setBaselineShiftValue(DOM::CSSValueImpl* value);

    quint32 inheritedFlags;
    quint32 inheritedField = 4; // vertical glyph orientation auto
    quint32 nonInheritedFlags = 0;

    // Inherited values.
    float fillOpacity = 1;
    DOM::SVGPaintImpl* fillPaint = nullptr;
    float strokeOpacity = 1;
    float strokeMiterLimit = 4;
    DOM::SVGPaintImpl* strokePaint = nullptr;
    DOM::CSSValueImpl* strokeWidth = nullptr;
    DOM::CSSValueImpl* strokeDashOffset = nullptr;
    DOM::CSSValueListImpl* strokeDashArray = nullptr;
    DOM::CSSValueImpl* kerning = nullptr;
    QString markerStart;
    QString markerMid;
    QString markerEnd;
    // The font size of SVG content as the cascade computed it, in CSS pixels before rounding and
    // before the minimum font size: drawings scale their user space, and a size of 0.5 or 4.3 is
    // what their geometry and text are measured in. 0: not set, the font's pixel size stands.
    float fontSize = 0;

    // Non-inherited values.
    float stopOpacity = 1;
    QColor stopColor = Qt::black;
    QString clipPath;
    QString mask;
    QColor floodColor = Qt::black;
    float floodOpacity = 1;
    QColor lightingColor = Qt::white;
    DOM::CSSValueImpl* baselineShiftValue = nullptr;
    QString filter;

    // The exact font size, or the given pixel size when none was set.
    float fontSizeOr(int pixelSize) const { return fontSize > 0 ? fontSize : float(pixelSize); }

private:
    void copyInheritedValues(const SVGStyleBlock& o);
};

// The number a CSS value stores, in whatever unit it was written ("3em" gives 3), when there is a
// value and its number is above 0; else the fallback. Stroke widths are read through it.
float positiveNumberOr(const DOM::CSSValueImpl* value, float fallback);

} // namespace Virel

#endif
