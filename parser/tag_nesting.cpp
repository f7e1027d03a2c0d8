/*
 * Answers questions about how HTML tags may nest, mostly from tables indexed by tag id. The
 * priority and end-tag tables come from constexpr functions, while the constructor of
 * NestingTables fills a row of accepted children per parent, in which isChildAllowed looks up the
 * child. The raise and lower functions work on counters that the caller owns, and need to be
 * called in pairs for a tag so that the counts return to where they began.
 */
#include "parser/tag_nesting.h"

#include "core/local_name_ids.h"

#include <array>
#include <bitset>
#include <initializer_list>

using namespace DOM;

namespace orvel {

namespace {

using TagSet = std::bitset<FirstRunTimeTagId>;

// Outer structures get the larger numbers: going outwards from a cell, td is 6, tr 7, tbody 8,
// table 9, body 10 and html 11. When changing one value, check its order against the neighbours
// rather than the number alone.
constexpr std::array<unsigned short, FirstRunTimeTagId> makePriorities()
{
    std::array<unsigned short, FirstRunTimeTagId> p {};
    // Priority 0 is the default: area, base, basefont, br, col, embed, frame, hr, image, img, input, isindex,
    // keygen, link, meta, param, source, wbr, text and comment.
    for (unsigned id :
        {ID_A, ID_ABBR, ID_ACRONYM, ID_APPLET, ID_AUDIO, ID_B, ID_BDO, ID_BIG, ID_BUTTON, ID_CANVAS, ID_CITE, ID_CODE,
            ID_COLGROUP, ID_DEL, ID_DFN, ID_EM, ID_FONT, ID_I, ID_IFRAME, ID_ILAYER, ID_INS, ID_KBD, ID_LABEL, ID_LAYER,
            ID_LEGEND, ID_MAP, ID_NOLAYER, ID_OPTGROUP, ID_Q, ID_S, ID_SAMP, ID_SCRIPT, ID_SMALL, ID_SPAN, ID_STRIKE,
            ID_STRONG, ID_STYLE, ID_SUB, ID_SUP, ID_TEXTAREA, ID_TITLE, ID_TT, ID_U, ID_VAR, ID_VIDEO})
        p[id] = 1;
    p[ID_OPTION] = 2;
    p[ID_FORM] = 3;
    p[ID_NOSCRIPT] = 3;
    for (unsigned id : {ID_ADDRESS, ID_BLOCKQUOTE, ID_CAPTION, ID_CENTER, ID_DD, ID_DIR, ID_DIV, ID_DL, ID_DT,
             ID_FIELDSET, ID_H1, ID_H2, ID_H3, ID_H4, ID_H5, ID_H6, ID_LI, ID_LISTING, ID_MARQUEE, ID_MENU, ID_NOBR,
             ID_OBJECT, ID_OL, ID_P, ID_PLAINTEXT, ID_PRE, ID_UL, ID_XMP})
        p[id] = 5;
    p[ID_SELECT] = 6;
    p[ID_TD] = 6;
    p[ID_TH] = 6;
    p[ID_TR] = 7;
    p[ID_TBODY] = 8;
    p[ID_TFOOT] = 8;
    p[ID_THEAD] = 8;
    p[ID_TABLE] = 9;
    for (unsigned id : {ID_BODY, ID_FRAMESET, ID_HEAD, ID_NOEMBED, ID_NOFRAMES})
        p[id] = 10;
    p[ID_HTML] = 11;
    return p;
}

constexpr std::array<int, FirstRunTimeTagId> makeEndTagRules()
{
    std::array<int, FirstRunTimeTagId> r {};
    // Every id starts as EndTagRequired and the two lists below overwrite their own entries, so a
    // tag in neither, such as div, keeps this value.
    for (unsigned id = 0; id < FirstRunTimeTagId; ++id)
        r[id] = EndTagRequired;
    for (unsigned id :
        {ID_COLGROUP, ID_DD, ID_DT, ID_HEAD, ID_LI, ID_OPTION, ID_P, ID_TBODY, ID_TD, ID_TFOOT, ID_TH, ID_THEAD, ID_TR})
        r[id] = EndTagOptional;
    for (unsigned id : {ID_AREA, ID_BASE, ID_BASEFONT, ID_BR, ID_COL, ID_FRAME, ID_HR, ID_IMAGE, ID_IMG, ID_INPUT,
             ID_ISINDEX, ID_LINK, ID_META, ID_PARAM, ID_SOURCE, ID_WBR})
        r[id] = EndTagForbidden;
    return r;
}

// bitset::set checks its index and throws for an id of FirstRunTimeTagId or more, so only ids
// known at build time may be listed.
TagSet tags(std::initializer_list<unsigned> ids)
{
    TagSet s;
    for (unsigned id : ids)
        s.set(id);
    return s;
}

// The children each kind of parent accepts, in the non-strict and the strict mode.
struct ChildRule {
    TagSet loose;
    TagSet strict;
};

// A parent's row is found by its tag id. A parent without a row keeps two empty sets and so
// accepts no child but a comment, which isChildAllowed lets through before it looks here.
struct NestingTables {
    TagSet inlineTags;
    TagSet blockTags;
    TagSet flow;
    std::array<ChildRule, FirstRunTimeTagId> rows;

    NestingTables()
    {
        // keygen is an inline form control like input and select; left out, no parent would take it and the
        // form around it would be closed early.
        inlineTags = tags({ID_TEXT, ID_TT, ID_I, ID_B, ID_BIG, ID_SMALL, ID_U, ID_S, ID_STRIKE, ID_FONT, ID_BASEFONT,
            ID_EM, ID_STRONG, ID_DFN, ID_CODE, ID_Q, ID_SAMP, ID_KBD, ID_VAR, ID_CITE, ID_ABBR, ID_ACRONYM, ID_SUB,
            ID_SUP, ID_INPUT, ID_SELECT, ID_KEYGEN, ID_TEXTAREA, ID_LABEL, ID_BUTTON, ID_A, ID_OBJECT, ID_IMAGE, ID_IMG,
            ID_APPLET, ID_IFRAME, ID_EMBED, ID_BR, ID_SPAN, ID_BDO, ID_MAP, ID_SCRIPT, ID_INS, ID_DEL, ID_ILAYER,
            ID_NOBR, ID_WBR, ID_CANVAS, ID_AUDIO, ID_VIDEO});
        blockTags = tags({ID_TEXT, ID_P, ID_H1, ID_H2, ID_H3, ID_H4, ID_H5, ID_H6, ID_UL, ID_OL, ID_DL, ID_DIR, ID_MENU,
            ID_LISTING, ID_PRE, ID_HR, ID_BLOCKQUOTE, ID_ADDRESS, ID_PLAINTEXT, ID_XMP, ID_CENTER, ID_DIV, ID_FIELDSET,
            ID_TABLE, ID_NOSCRIPT, ID_NOFRAMES, ID_FORM, ID_ISINDEX, ID_LAYER, ID_MARQUEE});
        // The rows below copy these sets when they are built, so all three must be complete by
        // this point.
        flow = inlineTags | blockTags;
        const TagSet headings = tags({ID_H1, ID_H2, ID_H3, ID_H4, ID_H5, ID_H6});

        // Replaces the whole row instead of adding to it: a parent named in two calls would keep
        // just the last one.
        auto row = [this](std::initializer_list<unsigned> parents, const TagSet& loose, const TagSet& strict) {
            for (unsigned id : parents)
                rows[id] = ChildRule {loose, strict};
        };

        // The loose set also takes a stray dd or li, so an li directly inside a div is accepted in
        // loose mode and refused in strict mode.
        row({ID_A, ID_ABBR, ID_ACRONYM, ID_B, ID_BDO, ID_BIG, ID_BLOCKQUOTE, ID_BODY, ID_BUTTON, ID_CANVAS, ID_CAPTION,
                ID_CENTER, ID_CITE, ID_CODE, ID_DD, ID_DEL, ID_DFN, ID_DIV, ID_EM, ID_FONT, ID_FORM, ID_I, ID_IFRAME,
                ID_ILAYER, ID_INS, ID_KBD, ID_LAYER, ID_LEGEND, ID_LI, ID_MARQUEE, ID_NOBR, ID_NOFRAMES, ID_NOSCRIPT,
                ID_Q, ID_S, ID_SAMP, ID_SMALL, ID_SPAN, ID_STRIKE, ID_STRONG, ID_SUB, ID_SUP, ID_TD, ID_TH, ID_TT, ID_U,
                ID_VAR, ID_WBR},
            flow | tags({ID_DD, ID_LI}), flow);
        row({ID_ADDRESS}, inlineTags | tags({ID_NOSCRIPT, ID_P}), inlineTags);
        row({ID_APPLET, ID_EMBED, ID_OBJECT}, flow | tags({ID_PARAM}), flow | tags({ID_PARAM}));
        row({ID_AUDIO, ID_VIDEO}, flow | tags({ID_SOURCE}), flow | tags({ID_SOURCE}));
        row({ID_MAP}, flow | tags({ID_AREA}), flow | tags({ID_AREA}));
        row({ID_FIELDSET}, flow | tags({ID_LEGEND, ID_DD, ID_LI}), flow | tags({ID_LEGEND}));
        row({ID_DIR, ID_MENU, ID_OL, ID_UL}, flow | tags({ID_DD, ID_LI}), flow | tags({ID_LI}));
        row({ID_DL}, flow | tags({ID_DD, ID_DT, ID_LI}), flow | tags({ID_DD, ID_DT}));
        // Masking dl out of the block tags is enough, as the inline set does not hold it.
        row({ID_DT}, inlineTags | (blockTags & ~tags({ID_DL})), inlineTags);
        // A heading never accepts another heading. A p inside an h1 passes in loose mode, through
        // the block tags, and fails in strict mode.
        row({ID_H1, ID_H2, ID_H3, ID_H4, ID_H5, ID_H6}, inlineTags | (blockTags & ~headings), inlineTags);
        row({ID_LABEL}, flow, inlineTags);
        row({ID_LISTING, ID_PLAINTEXT, ID_PRE, ID_XMP}, flow, flow);
        // A table may stay inside an open paragraph in loose mode only; a div is refused in both
        // modes.
        row({ID_P}, inlineTags | tags({ID_NOSCRIPT, ID_TABLE}), inlineTags);
        row({ID_COLGROUP}, tags({ID_COL}), tags({ID_COL}));
        const TagSet frames = tags({ID_FRAME, ID_FRAMESET, ID_NOFRAMES});
        row({ID_FRAMESET}, frames, frames);
        // Text is not in this set, nor in the one for html, so character data is refused directly
        // under either of them.
        const TagSet headContent = tags({ID_BASE, ID_ISINDEX, ID_LINK, ID_META, ID_SCRIPT, ID_STYLE, ID_TITLE});
        row({ID_HEAD}, headContent, headContent);
        const TagSet htmlContent = tags({ID_BODY, ID_FRAMESET, ID_HEAD, ID_NOFRAMES, ID_SCRIPT});
        row({ID_HTML}, htmlContent, htmlContent);
        const TagSet options = tags({ID_OPTGROUP, ID_OPTION, ID_SCRIPT, ID_TEXT});
        row({ID_KEYGEN, ID_SELECT}, options, options);
        row({ID_OPTGROUP}, tags({ID_OPTION}), tags({ID_OPTION}));
        row({ID_OPTION}, tags({ID_SCRIPT, ID_TEXT}), tags({ID_SCRIPT, ID_TEXT}));
        row({ID_SCRIPT, ID_STYLE, ID_TEXTAREA, ID_TITLE}, tags({ID_TEXT}), tags({ID_TEXT}));
        // There is no tr here: a row directly under table is refused in both modes and needs a
        // tbody, thead or tfoot between them.
        const TagSet tableContent
            = tags({ID_CAPTION, ID_COL, ID_COLGROUP, ID_FORM, ID_SCRIPT, ID_TBODY, ID_TFOOT, ID_THEAD});
        row({ID_TABLE}, tableContent, tableContent);
        row({ID_TBODY, ID_TFOOT, ID_THEAD}, tags({ID_SCRIPT, ID_TR}), tags({ID_SCRIPT, ID_TR}));
        row({ID_TR}, tags({ID_SCRIPT, ID_TD, ID_TH}), tags({ID_SCRIPT, ID_TD, ID_TH}));
        // area, base, basefont, br, col, frame, hr, image, img, input, isindex, link, meta, noembed, nolayer,
        // param and source keep the empty default row, as do 0, text and comment.
    }
};

// Built when the library loads rather than on first use: the parser asks isChildAllowed for every node it places,
// and a guarded local static cost each call a guard test and a stack frame.
const NestingTables nestingTables;

} // namespace

// Both arrays have FirstRunTimeTagId entries and std::array does not check its index, so an id
// given out at run time must not be used on them directly.
const std::array<unsigned short, FirstRunTimeTagId> tagPriority = makePriorities();
const std::array<int, FirstRunTimeTagId> endTagRule = makeEndTagRules();

bool isChildAllowed(unsigned parentId, unsigned childId, bool strict)
{
    // Tested first, so a comment is accepted under any parent, even 0 or another comment.
    if (childId == ID_COMMENT)
        return true;
    if (parentId == 0 || parentId == ID_TEXT || parentId == ID_COMMENT)
        return false;
    const ChildRule& rule = nestingTables.rows[tagTableIndex(parentId)];
    // tagTableIndex keeps the index inside the set: the unchecked lookup is enough.
    const unsigned child = tagTableIndex(childId);
    return strict ? rule.strict[child] : rule.loose[child];
}

// Cells are in the list but tr and the table sections are not. Ids outside the tables need no
// mapping here, as they fall through to false.
bool isScopingTag(unsigned tagId)
{
    switch (tagId) {
    case ID_APPLET:
    case ID_CAPTION:
    case ID_HTML:
    case ID_TABLE:
    case ID_TD:
    case ID_TH:
    case ID_BUTTON:
    case ID_MARQUEE:
    case ID_OBJECT:
        return true;
    default:
        return false;
    }
}

namespace {

// Raising and lowering share this one list, so a tag always lowers exactly the ids it raised. An
// edit here keeps both in step.
template <typename Change> void forEachForbiddenTag(unsigned tagId, Change change)
{
    switch (tagId) {
    case ID_LISTING:
    case ID_PLAINTEXT:
    case ID_PRE:
    case ID_XMP:
        for (unsigned id : {ID_APPLET, ID_BASEFONT, ID_EMBED, ID_OBJECT})
            change(id);
        break;
    case ID_NOBR:
        for (unsigned id : {ID_PRE, ID_LISTING, ID_APPLET, ID_BASEFONT, ID_EMBED, ID_OBJECT})
            change(id);
        break;
    case ID_LABEL:
        change(ID_LABEL);
        break;
    case ID_BUTTON:
        // Button and label name themselves too, so an open button also counts against a second one
        // inside it.
        for (unsigned id : {ID_A, ID_INPUT, ID_TEXTAREA, ID_SELECT, ID_KEYGEN, ID_LABEL, ID_BUTTON, ID_FORM, ID_ISINDEX,
                 ID_FIELDSET, ID_IFRAME})
            change(id);
        break;
    default:
        break;
    }
}

} // namespace

// The counters are indexed by tag id and need room for each id listed above. They count instead of
// flagging: two nested pre elements bring object to 2, and closing the inner one leaves 1.
void raiseForbiddenTags(unsigned tagId, unsigned short* counters)
{
    forEachForbiddenTag(tagId, [counters](unsigned id) {
        // Stops at the top of the 16-bit range; one more step would wrap to 0, the value of a tag
        // that nothing forbids.
        if (counters[id] != 0xFFFF)
            ++counters[id];
    });
}

void lowerForbiddenTags(unsigned tagId, unsigned short* counters)
{
    forEachForbiddenTag(tagId, [counters](unsigned id) {
        // An unmatched lowering leaves 0 in place, where a plain decrement would wrap to 65535.
        if (counters[id] != 0)
            --counters[id];
    });
}

} // namespace orvel
