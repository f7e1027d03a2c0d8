/*
 * Translates CSS property and value names to numeric ids and back. Name to id goes through the
 * generated hash lookups, where 0 stands for an unknown name; id to name indexes one generated
 * table that holds the property names first and the value names after them. List-style types have
 * a small table of their own, indexed by type number rather than by value id.
 */
#include "css/css_names.h"

#include <cstring>

namespace DOM {

namespace {

struct CSSNameEntry {
    const char* name;
    unsigned short id;
};

#include "css/css_property_lookup.inc"
#include "css/css_value_lookup.inc"

const char* const cssNameTable[] = {
#include "css/css_name_table.inc"
};

// Property ids index the table directly and one more slot follows the last of them, so value id 0
// falls at CSS_PROP_MAX + 2. Were CSS_PROP_MAX 300, value id 5 would be entry 307.
constexpr int valueNameBase = CSS_PROP_MAX + 2;

static_assert(sizeof(cssNameTable) / sizeof(cssNameTable[0]) == valueNameBase + CSS_VAL_MAX + 1,
    "the name table holds every property and value name");

// By list-style type number; the first 35 are the list-style keywords in value-id order.
const char* const listStyleTypeNames[] = {
    "disc",
    "circle",
    "square",
    "box",
    "-orvel-diamond",
    "decimal",
    "decimal-leading-zero",
    "-orvel-arabic-indic",
    "-orvel-lao",
    "-orvel-persian",
    "-orvel-urdu",
    "-orvel-thai",
    "-orvel-tibetan",
    "lower-roman",
    "upper-roman",
    "hebrew",
    "armenian",
    "georgian",
    "cjk-ideographic",
    "-orvel-japanese-formal",
    "-orvel-japanese-informal",
    "-orvel-simp-chinese-formal",
    "-orvel-simp-chinese-informal",
    "-orvel-trad-chinese-formal",
    "-orvel-trad-chinese-informal",
    "lower-greek",
    "-orvel-upper-greek",
    "lower-alpha",
    "lower-latin",
    "upper-alpha",
    "upper-latin",
    "hiragana",
    "katakana",
    "hiragana-iroha",
    "katakana-iroha",
    "none",
};

} // namespace

int lookupCSSProperty(const char* characters, unsigned length)
{
    if (!characters)
        return 0;
    const CSSNameEntry* entry = CSSPropertyHash::findProperty(characters, length);
    return entry ? entry->id : 0;
}

int lookupCSSValue(const char* characters, unsigned length)
{
    if (!characters)
        return 0;
    const CSSNameEntry* entry = CSSValueHash::findValue(characters, length);
    return entry ? entry->id : 0;
}

DOMString cssPropertyName(int id)
{
    if (id < CSS_PROP_MIN || id > CSS_PROP_MAX)
        return DOMString();
    return DOMString(cssNameTable[id]);
}

DOMString cssValueName(int id)
{
    if (id < CSS_VAL_MIN || id > CSS_VAL_MAX)
        return DOMString();
    return DOMString(cssNameTable[valueNameBase + id]);
}

DOMString listStyleTypeName(int number)
{
    // The cast turns a negative number into a huge one, so one comparison covers both ends: -1
    // becomes 4294967295 and fails against 36.
    if (static_cast<unsigned>(number) >= sizeof(listStyleTypeNames) / sizeof(listStyleTypeNames[0]))
        return DOMString("");
    return DOMString(listStyleTypeNames[number]);
}

} // namespace DOM
