#ifndef ORVEL_STYLE_SVG_STYLE_BLOCK_H
#define ORVEL_STYLE_SVG_STYLE_BLOCK_H

#include "style/style_data_groups.h"

namespace Virel {

// The SVG part of a computed style, shared copy-on-write like the other style groups.
// FIXME: only the packed words so far; the fill, stroke, text, stop, clip, mask and marker
// groups join when the SVG property application is built.
class SVGStyleBlock : public orvel::StyleGroupShared<SVGStyleBlock> {
public:
    SVGStyleBlock() = default;
    SVGStyleBlock(const SVGStyleBlock& o) = default;

    bool operator==(const SVGStyleBlock& o) const
    {
        return inheritedFlags == o.inheritedFlags && inheritedField == o.inheritedField
            && nonInheritedFlags == o.nonInheritedFlags;
    }
    bool operator!=(const SVGStyleBlock& o) const { return !(*this == o); }
    bool inheritedDiffers(const SVGStyleBlock& o) const
    {
        return inheritedFlags != o.inheritedFlags || inheritedField != o.inheritedField;
    }
    void inheritFrom(const SVGStyleBlock& parent)
    {
        inheritedFlags = parent.inheritedFlags;
        inheritedField = parent.inheritedField;
    }

    quint32 inheritedFlags = 0;
    quint32 inheritedField = 0;
    quint32 nonInheritedFlags = 0;
};

} // namespace Virel

#endif
