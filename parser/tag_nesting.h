#ifndef ORVEL_PARSER_TAG_NESTING_H
#define ORVEL_PARSER_TAG_NESTING_H

// The nesting rules of HTML as the tree builder applies them: HTML 4 plus the engine's own tags (layers, marquee,
// nobr, wbr, canvas, audio, video, source). Everything is keyed by the tag ids of the local-name table; ids met at
// run time (from 111 up) nest like span, as parent and as child.

#include "core/local_name_ids.h"

#include <array>

namespace orvel {

// First id that is not one of the fixed HTML tags, text or comment.
constexpr unsigned FirstRunTimeTagId = 111;

// One counter per begin-tag id, 0 up to the end-tag offset.
constexpr unsigned ForbiddenTagCounterCount = 0x4001;

enum EndTagRule : int { EndTagOptional = 0, EndTagRequired = 1, EndTagForbidden = 2 };

// How strongly a tag holds its content (the level of its block in the tree builder). Indexed by tag id 0 to 110;
// use tagPriorityOf() for ids that may be met at run time.
extern const std::array<unsigned short, FirstRunTimeTagId> tagPriority;
// Whether a tag's end tag is optional, required or forbidden; indexed like tagPriority.
extern const std::array<int, FirstRunTimeTagId> endTagRule;

// The row of a tag in the tables: ids met at run time are read as span.
inline unsigned tagTableIndex(unsigned tagId)
{
    return tagId < FirstRunTimeTagId ? tagId : unsigned(DOM::ID_SPAN);
}
// Inline: the tree builder asks these for nearly every token, some several times.
inline unsigned short tagPriorityOf(unsigned tagId)
{
    return tagPriority[tagTableIndex(tagId)];
}
inline int endTagRuleOf(unsigned tagId)
{
    return endTagRule[tagTableIndex(tagId)];
}

// Whether an element with tag id parentId may hold a child with tag id childId. Strict is the parse mode 3 rule.
bool isChildAllowed(unsigned parentId, unsigned childId, bool strict);

// applet, caption, html, table, td, th, button, marquee, object: no end tag closes an element across one of these.
bool isScopingTag(unsigned tagId);

// Opening a block of tagId forbids some tags inside it; counters holds ForbiddenTagCounterCount entries.
void raiseForbiddenTags(unsigned tagId, unsigned short* counters);
// Undoes raiseForbiddenTags. A counter that is already 0 stays 0: wrapping to 0xFFFF would make every later
// begin tag of that id close all open blocks.
void lowerForbiddenTags(unsigned tagId, unsigned short* counters);

} // namespace orvel

#endif
