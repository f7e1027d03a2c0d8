#ifndef ORVEL_CSS_CSS_NAMES_H
#define ORVEL_CSS_CSS_NAMES_H

#include "core/dom_string.h"
#include "css/css_name_ids.h" // generated from tools/cssnames/

namespace DOM {

// The SVG presentation properties form one block of ids; code that treats them apart tests the range.
constexpr int CSS_PROP_SVG_FIRST = CSS_PROP_ALIGNMENT_BASELINE;
constexpr int CSS_PROP_SVG_LAST = CSS_PROP_WRITING_MODE;

inline bool isSVGCSSProperty(int id)
{
    return id >= CSS_PROP_SVG_FIRST && id <= CSS_PROP_SVG_LAST;
}

// Name to id. The characters are Latin-1 and already lower-case: callers lower-case with Unicode rules
// and convert first, so a name outside Latin-1 never reaches these. Properties match exactly; values
// ignore ASCII case because a few SVG keywords are spelled with capitals ("optimizeSpeed"). 0 when the
// name is unknown.
int lookupCSSProperty(const char* characters, unsigned length);
int lookupCSSValue(const char* characters, unsigned length);

// Id to name: null for ids outside 1 to CSS_PROP_MAX (CSS_VAL_MAX). Values keep their spelling.
DOMString cssPropertyName(int id);
DOMString cssValueName(int id);

// Name of a list-style type number (0 to 35) as the computed style numbers them; empty for any other.
DOMString listStyleTypeName(int number);

} // namespace DOM

#endif
