#ifndef ORVEL_SVG_SVG_LENGTH_H
#define ORVEL_SVG_SVG_LENGTH_H

#include "core/dom_string.h"
#include "svg/svg_list.h"

namespace Virel {

class SVGElement;

// A number with a unit, tied to the element whose viewport gives percentages their reference
// size. A plain value, copied freely.
class SVGLength {
public:
    enum UnitType {
        Unknown = 0,
        Number = 1,
        Percentage = 2,
        Ems = 3,
        Exs = 4,
        Px = 5,
        Cm = 6,
        Mm = 7,
        In = 8,
        Pt = 9,
        Pc = 10,
    };
    // Which axis a percentage refers to.
    enum Mode { Width = 0, Height = 1, Other = 2 };

    SVGLength() = default;
    SVGLength(const SVGElement* context, int mode, const DOM::DOMString& text = DOM::DOMString());

    // A number, then the unit read from the end of the text; false leaves the length as it was.
    bool parseText(const DOM::DOMString& text);

    int unitType() const { return int(m_unitWord & 0xF); }
    int mode() const { return int(m_unitWord >> 4); }
    const SVGElement* context() const { return m_context; }
    // In user units, 96 to the inch; em and ex resolve to 0.
    float value() const;
    void setUserValue(float value);
    float rawValue() const { return m_value; }
    void setRawValue(float value) { m_value = value; }
    float valueAsPercentage() const { return unitType() == Percentage ? m_value / 100 : m_value; }
    void setRawValueAndUnit(int unit, float value);
    void convertToUnit(int unit);

private:
    void setUnitType(int unit) { m_unitWord = (m_unitWord & ~0xFu) | (quint32(unit) & 0xF); }

    float m_value = 0;
    quint32 m_unitWord = Number;
    const SVGElement* m_context = nullptr;
};

// The width and height that percentages of lengths on the element refer to: for the document
// element, the visible size of the document's view; inside SVG content, the nearest svg ancestor's
// viewBox size when it has a "viewBox" attribute, else its own width and height resolved to user
// units; for an element under other content, its box size. 0 and 0 where none of these exists.
void viewportSizeFor(const SVGElement* element, float& width, float& height);

class SVGStringList : public SVGList<DOM::DOMString> {
public:
    using SVGList<DOM::DOMString>::SVGList;

    // Space-separated tokens; an empty result becomes one empty string.
    void reset(const DOM::DOMString& text);
    void parseDelimited(const DOM::DOMString& text, QChar delimiter);
};

class SVGNumberList : public SVGList<float> {
public:
    using SVGList<float>::SVGList;

    // Replaces the contents with the numbers read up to the first that fails.
    void parse(const DOM::DOMString& text);
};

class SVGLengthList : public SVGPODList<SVGLength> {
public:
    using SVGPODList<SVGLength>::SVGPODList;

    // Replaces the contents with the lengths read up to the first bad token.
    void parse(const DOM::DOMString& text, const SVGElement* context, int mode);
};

} // namespace Virel

#endif
