/*
 * Turns an HTML tag id into an element kind, and a kind into the four things the bindings need for
 * it: the wrapper's class record, the table of its methods, its prototype object and its
 * constructor object. A tag id goes through htmlElementKindForTag once; the resulting kind then
 * indexes four parallel arrays, so their order has to agree with the numeric values of
 * HTMLElementKind. Records and tables are constant data shared by the whole process, while
 * prototypes and constructors are requested through an ExecState and made on demand. Prototypes
 * form a chain: a specific kind's prototype has the HTMLElement prototype as parent, and that one
 * has the Element prototype. Asking for a constructor also brings its kind's prototype into being,
 * because the constructor is built around it.
 */
#include "bindings/html_element_prototypes.h"

#include "bindings/dom_element.h"
#include "bindings/html_element.h"
#include "core/local_name_ids.h"
#include "platform/sarv/identifier.h"

#include "html_anchor_element.table.h"
#include "html_anchor_element_proto.table.h"
#include "html_applet_element.table.h"
#include "html_area_element.table.h"
#include "html_base_element.table.h"
#include "html_base_font_element.table.h"
#include "html_block_quote_element.table.h"
#include "html_body_element.table.h"
#include "html_body_element_proto.table.h"
#include "html_br_element.table.h"
#include "html_button_element.table.h"
#include "html_button_element_proto.table.h"
#include "html_canvas_element.table.h"
#include "html_canvas_element_proto.table.h"
#include "html_directory_element.table.h"
#include "html_div_element.table.h"
#include "html_dlist_element.table.h"
#include "html_element.table.h"
#include "html_element_proto.table.h"
#include "html_field_set_element.table.h"
#include "html_font_element.table.h"
#include "html_form_element.table.h"
#include "html_form_element_proto.table.h"
#include "html_frame_element.table.h"
#include "html_frame_set_element.table.h"
#include "html_head_element.table.h"
#include "html_heading_element.table.h"
#include "html_hr_element.table.h"
#include "html_html_element.table.h"
#include "html_iframe_element.table.h"
#include "html_iframe_element_proto.table.h"
#include "html_image_element.table.h"
#include "html_input_element.table.h"
#include "html_input_element_proto.table.h"
#include "html_is_index_element.table.h"
#include "html_label_element.table.h"
#include "html_layer_element.table.h"
#include "html_legend_element.table.h"
#include "html_li_element.table.h"
#include "html_link_element.table.h"
#include "html_map_element.table.h"
#include "html_marquee_element_proto.table.h"
#include "html_menu_element.table.h"
#include "html_meta_element.table.h"
#include "html_mod_element.table.h"
#include "html_object_element.table.h"
#include "html_object_element_proto.table.h"
#include "html_olist_element.table.h"
#include "html_opt_group_element.table.h"
#include "html_option_element.table.h"
#include "html_paragraph_element.table.h"
#include "html_param_element.table.h"
#include "html_pre_element.table.h"
#include "html_quote_element.table.h"
#include "html_script_element.table.h"
#include "html_select_element.table.h"
#include "html_select_element_proto.table.h"
#include "html_style_element.table.h"
#include "html_table_caption_element.table.h"
#include "html_table_cell_element.table.h"
#include "html_table_col_element.table.h"
#include "html_table_element.table.h"
#include "html_table_element_proto.table.h"
#include "html_table_row_element.table.h"
#include "html_table_row_element_proto.table.h"
#include "html_table_section_element.table.h"
#include "html_table_section_element_proto.table.h"
#include "html_text_area_element.table.h"
#include "html_text_area_element_proto.table.h"
#include "html_title_element.table.h"
#include "html_ulist_element.table.h"

namespace Sarv {

namespace {

// Tag id minus 1 to kind, for the 104 HTML tags of the local-name table; the tags not named here are
// plain HTMLElement wrappers.
struct TagKinds {
    // Tag ids start at 1 and the array at 0, so tag 1 sits in slot 0 and tag 104 in slot 103. The
    // size has to match the upper bound tested in htmlElementKindForTag; raising one without the
    // other either loses tags or reads past the end.
    HTMLElementKind kinds[104];
    TagKinds()
    {
        // Gives each slot the plain kind before the rows are applied, so the rows need to name
        // just the tags that have a kind of their own. The order matters: run after the second
        // loop, this one would wipe out what the rows had set.
        for (HTMLElementKind& kind : kinds)
            kind = HTMLElementKind::HTMLElement;
        // The relation is many to one: h1 to h6 share the heading kind, ins and del the mod kind,
        // col and colgroup the column kind, tbody, tfoot and thead the section kind, td and th the
        // cell kind. Each tag appears in one row, so the order of rows has no effect; if a tag
        // were listed twice, the later row would win. The array is needed just while the
        // constructor runs.
        const struct {
            // A local-name id from 1 to 104. Ids of this range are what the slot arithmetic below
            // relies on.
            unsigned tag;
            HTMLElementKind kind;
        } tabled[] = {
            {DOM::ID_A, HTMLElementKind::HTMLAnchorElement},
            {DOM::ID_APPLET, HTMLElementKind::HTMLAppletElement},
            {DOM::ID_AREA, HTMLElementKind::HTMLAreaElement},
            {DOM::ID_BASE, HTMLElementKind::HTMLBaseElement},
            {DOM::ID_BASEFONT, HTMLElementKind::HTMLBaseFontElement},
            {DOM::ID_BLOCKQUOTE, HTMLElementKind::HTMLBlockQuoteElement},
            {DOM::ID_BODY, HTMLElementKind::HTMLBodyElement},
            {DOM::ID_BR, HTMLElementKind::HTMLBRElement},
            {DOM::ID_BUTTON, HTMLElementKind::HTMLButtonElement},
            {DOM::ID_CANVAS, HTMLElementKind::HTMLCanvasElement},
            {DOM::ID_CAPTION, HTMLElementKind::HTMLTableCaptionElement},
            {DOM::ID_COL, HTMLElementKind::HTMLTableColElement},
            {DOM::ID_COLGROUP, HTMLElementKind::HTMLTableColElement},
            {DOM::ID_DEL, HTMLElementKind::HTMLModElement},
            {DOM::ID_INS, HTMLElementKind::HTMLModElement},
            {DOM::ID_DIR, HTMLElementKind::HTMLDirectoryElement},
            {DOM::ID_DIV, HTMLElementKind::HTMLDivElement},
            {DOM::ID_DL, HTMLElementKind::HTMLDListElement},
            {DOM::ID_FIELDSET, HTMLElementKind::HTMLFieldSetElement},
            {DOM::ID_FONT, HTMLElementKind::HTMLFontElement},
            {DOM::ID_FORM, HTMLElementKind::HTMLFormElement},
            {DOM::ID_FRAME, HTMLElementKind::HTMLFrameElement},
            {DOM::ID_FRAMESET, HTMLElementKind::HTMLFrameSetElement},
            {DOM::ID_H1, HTMLElementKind::HTMLHeadingElement},
            {DOM::ID_H2, HTMLElementKind::HTMLHeadingElement},
            {DOM::ID_H3, HTMLElementKind::HTMLHeadingElement},
            {DOM::ID_H4, HTMLElementKind::HTMLHeadingElement},
            {DOM::ID_H5, HTMLElementKind::HTMLHeadingElement},
            {DOM::ID_H6, HTMLElementKind::HTMLHeadingElement},
            {DOM::ID_HEAD, HTMLElementKind::HTMLHeadElement},
            {DOM::ID_HR, HTMLElementKind::HTMLHRElement},
            {DOM::ID_HTML, HTMLElementKind::HTMLHtmlElement},
            {DOM::ID_IFRAME, HTMLElementKind::HTMLIFrameElement},
            {DOM::ID_IMG, HTMLElementKind::HTMLImageElement},
            {DOM::ID_INPUT, HTMLElementKind::HTMLInputElement},
            {DOM::ID_ISINDEX, HTMLElementKind::HTMLIsIndexElement},
            {DOM::ID_LABEL, HTMLElementKind::HTMLLabelElement},
            {DOM::ID_LAYER, HTMLElementKind::HTMLLayerElement},
            {DOM::ID_LEGEND, HTMLElementKind::HTMLLegendElement},
            {DOM::ID_LI, HTMLElementKind::HTMLLIElement},
            {DOM::ID_LINK, HTMLElementKind::HTMLLinkElement},
            {DOM::ID_MAP, HTMLElementKind::HTMLMapElement},
            {DOM::ID_MARQUEE, HTMLElementKind::HTMLMarqueeElement},
            {DOM::ID_MENU, HTMLElementKind::HTMLMenuElement},
            {DOM::ID_META, HTMLElementKind::HTMLMetaElement},
            {DOM::ID_OBJECT, HTMLElementKind::HTMLObjectElement},
            {DOM::ID_OL, HTMLElementKind::HTMLOListElement},
            {DOM::ID_OPTGROUP, HTMLElementKind::HTMLOptGroupElement},
            {DOM::ID_OPTION, HTMLElementKind::HTMLOptionElement},
            {DOM::ID_P, HTMLElementKind::HTMLParagraphElement},
            {DOM::ID_PARAM, HTMLElementKind::HTMLParamElement},
            {DOM::ID_PRE, HTMLElementKind::HTMLPreElement},
            {DOM::ID_Q, HTMLElementKind::HTMLQuoteElement},
            {DOM::ID_SCRIPT, HTMLElementKind::HTMLScriptElement},
            {DOM::ID_SELECT, HTMLElementKind::HTMLSelectElement},
            {DOM::ID_STYLE, HTMLElementKind::HTMLStyleElement},
            {DOM::ID_TABLE, HTMLElementKind::HTMLTableElement},
            {DOM::ID_TBODY, HTMLElementKind::HTMLTableSectionElement},
            {DOM::ID_TFOOT, HTMLElementKind::HTMLTableSectionElement},
            {DOM::ID_THEAD, HTMLElementKind::HTMLTableSectionElement},
            {DOM::ID_TD, HTMLElementKind::HTMLTableCellElement},
            {DOM::ID_TH, HTMLElementKind::HTMLTableCellElement},
            {DOM::ID_TEXTAREA, HTMLElementKind::HTMLTextAreaElement},
            {DOM::ID_TITLE, HTMLElementKind::HTMLTitleElement},
            {DOM::ID_TR, HTMLElementKind::HTMLTableRowElement},
            {DOM::ID_UL, HTMLElementKind::HTMLUListElement},
        };
        // The index is computed without a check, so a row's tag has to lie within 1 to 104. An id
        // of 0 would not give -1 but wrap around to a huge unsigned index, and 105 would land in
        // slot 104, one past the last.
        for (const auto& entry : tabled)
            kinds[entry.tag - 1] = entry.kind;
    }
};

// Parent for the HTMLElement prototype alone. The macro below pastes its third argument in front
// of "(exec)", so the parent has to be given as the name of a function that takes an ExecState;
// this wrapper and the next one supply that shape.
JSObject* elementPrototype(ExecState* exec)
{
    return DOMElementProto::self(exec);
}

// Parent for the prototypes of all kinds other than HTMLElement. Calling it while such a prototype
// is under construction makes sure the HTMLElement prototype exists first, so callers need not
// create prototypes in a particular order.
JSObject* htmlElementPrototype(ExecState* exec)
{
    return HTMLElementProto::self(exec);
}

} // namespace

// A kind: its wrapper record (parent "HTMLElement", the kind's property table), its prototype with the
// method table, and its constructor object. The prototype's hidden name is interned once for the
// process; the constructor's is looked up on each request.
#define ORVEL_DEFINE_HTML_KIND_OBJECTS(Kind, methodTable, parentPrototype)                                             \
    const ClassInfo Kind##Proto::info = {#Kind, nullptr, methodTable, nullptr};                                        \
    const ClassInfo Kind##PseudoCtor::info = {#Kind, nullptr, nullptr, nullptr};                                       \
    Kind##Proto::Kind##Proto(ExecState* exec)                                                                          \
        : DOMObject(JSValue(parentPrototype(exec)))                                                                    \
    {                                                                                                                  \
    }                                                                                                                  \
    JSObject* Kind##Proto::self(ExecState* exec)                                                                       \
    {                                                                                                                  \
        static const Identifier name = Identifier::hidden(#Kind ".prototype");                                         \
        return cacheGlobalObject<Kind##Proto>(exec, name);                                                             \
    }                                                                                                                  \
    bool Kind##Proto::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)                  \
    {                                                                                                                  \
        if (!info.propHashTable)                                                                                       \
            return DOMObject::getOwnPropertySlot(exec, name, slot);                                                    \
        return getStaticFunctionSlot<HTMLElementFunction, DOMObject>(exec, info.propHashTable, this, name, slot);      \
    }                                                                                                                  \
    Kind##PseudoCtor::Kind##PseudoCtor(ExecState* exec)                                                                \
        : DOMConstructorObject(exec, Kind##Proto::self(exec))                                                          \
    {                                                                                                                  \
    }                                                                                                                  \
    JSObject* Kind##PseudoCtor::self(ExecState* exec)                                                                  \
    {                                                                                                                  \
        return cacheGlobalObject<Kind##PseudoCtor>(exec, Identifier::hidden(#Kind ".constructor"));                    \
    }

// The one expansion whose parent is the Element prototype. With htmlElementPrototype here, the
// constructor of HTMLElementProto would ask for HTMLElementProto itself before it was finished,
// and the calls would never end. A kind expanded with nullptr has no methods of its own: its
// prototype falls back to the plain DOMObject lookup, and shared methods are found one step up the
// chain. Each kind named in ORVEL_HTML_ELEMENT_KINDS needs an expansion here, since the arrays
// further down take the addresses of its self functions and its prototype record; a forgotten one
// shows up as a link error.
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLElement, &HTMLElementProtoTable, elementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLHtmlElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLHeadElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLLinkElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLTitleElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLMetaElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLBaseElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLIsIndexElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLStyleElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLBodyElement, &HTMLBodyElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLFormElement, &HTMLFormElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLSelectElement, &HTMLSelectElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLOptGroupElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLOptionElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLInputElement, &HTMLInputElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLTextAreaElement, &HTMLTextAreaElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLButtonElement, &HTMLButtonElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLLabelElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLFieldSetElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLLegendElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLUListElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLOListElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLDListElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLDirectoryElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLMenuElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLLIElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLDivElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLParagraphElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLHeadingElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLBlockQuoteElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLQuoteElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLPreElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLBRElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLBaseFontElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLFontElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLHRElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLModElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLAnchorElement, &HTMLAnchorElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLImageElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLObjectElement, &HTMLObjectElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLParamElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLAppletElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLMapElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLAreaElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLScriptElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLTableElement, &HTMLTableElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLTableCaptionElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLTableColElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLTableSectionElement, &HTMLTableSectionElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLTableRowElement, &HTMLTableRowElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLTableCellElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLFrameSetElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLLayerElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLFrameElement, nullptr, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLIFrameElement, &HTMLIFrameElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLMarqueeElement, &HTMLMarqueeElementProtoTable, htmlElementPrototype)
ORVEL_DEFINE_HTML_KIND_OBJECTS(HTMLCanvasElement, &HTMLCanvasElementProtoTable, htmlElementPrototype)
#undef ORVEL_DEFINE_HTML_KIND_OBJECTS

namespace {

// The wrapper records of the kinds; "HTMLElement" itself is the wrapper's own.
const ClassInfo hTMLHtmlElementInfo = {"HTMLHtmlElement", &HTMLElement::info, &HTMLHtmlElementTable, nullptr};
// The parent is stored as an address, which is a constant, so these records do not depend on
// HTMLElement::info having been initialized before them. Following the parent pointer leads from a
// kind's own properties to those shared by all HTML elements.
const ClassInfo hTMLHeadElementInfo = {"HTMLHeadElement", &HTMLElement::info, &HTMLHeadElementTable, nullptr};
const ClassInfo hTMLLinkElementInfo = {"HTMLLinkElement", &HTMLElement::info, &HTMLLinkElementTable, nullptr};
const ClassInfo hTMLTitleElementInfo = {"HTMLTitleElement", &HTMLElement::info, &HTMLTitleElementTable, nullptr};
const ClassInfo hTMLMetaElementInfo = {"HTMLMetaElement", &HTMLElement::info, &HTMLMetaElementTable, nullptr};
const ClassInfo hTMLBaseElementInfo = {"HTMLBaseElement", &HTMLElement::info, &HTMLBaseElementTable, nullptr};
const ClassInfo hTMLIsIndexElementInfo = {"HTMLIsIndexElement", &HTMLElement::info, &HTMLIsIndexElementTable, nullptr};
const ClassInfo hTMLStyleElementInfo = {"HTMLStyleElement", &HTMLElement::info, &HTMLStyleElementTable, nullptr};
// Holds the properties of the body wrapper; its methods are in HTMLBodyElementProtoTable, reached
// through HTMLBodyElementProto::info. The two records carry the same name text but are separate
// objects, so comparing record addresses tells a wrapper from its prototype while comparing names
// does not.
const ClassInfo hTMLBodyElementInfo = {"HTMLBodyElement", &HTMLElement::info, &HTMLBodyElementTable, nullptr};
const ClassInfo hTMLFormElementInfo = {"HTMLFormElement", &HTMLElement::info, &HTMLFormElementTable, nullptr};
const ClassInfo hTMLSelectElementInfo = {"HTMLSelectElement", &HTMLElement::info, &HTMLSelectElementTable, nullptr};
const ClassInfo hTMLOptGroupElementInfo
    = {"HTMLOptGroupElement", &HTMLElement::info, &HTMLOptGroupElementTable, nullptr};
const ClassInfo hTMLOptionElementInfo = {"HTMLOptionElement", &HTMLElement::info, &HTMLOptionElementTable, nullptr};
const ClassInfo hTMLInputElementInfo = {"HTMLInputElement", &HTMLElement::info, &HTMLInputElementTable, nullptr};
const ClassInfo hTMLTextAreaElementInfo
    = {"HTMLTextAreaElement", &HTMLElement::info, &HTMLTextAreaElementTable, nullptr};
const ClassInfo hTMLButtonElementInfo = {"HTMLButtonElement", &HTMLElement::info, &HTMLButtonElementTable, nullptr};
const ClassInfo hTMLLabelElementInfo = {"HTMLLabelElement", &HTMLElement::info, &HTMLLabelElementTable, nullptr};
const ClassInfo hTMLFieldSetElementInfo
    = {"HTMLFieldSetElement", &HTMLElement::info, &HTMLFieldSetElementTable, nullptr};
const ClassInfo hTMLLegendElementInfo = {"HTMLLegendElement", &HTMLElement::info, &HTMLLegendElementTable, nullptr};
const ClassInfo hTMLUListElementInfo = {"HTMLUListElement", &HTMLElement::info, &HTMLUListElementTable, nullptr};
const ClassInfo hTMLOListElementInfo = {"HTMLOListElement", &HTMLElement::info, &HTMLOListElementTable, nullptr};
const ClassInfo hTMLDListElementInfo = {"HTMLDListElement", &HTMLElement::info, &HTMLDListElementTable, nullptr};
const ClassInfo hTMLDirectoryElementInfo
    = {"HTMLDirectoryElement", &HTMLElement::info, &HTMLDirectoryElementTable, nullptr};
const ClassInfo hTMLMenuElementInfo = {"HTMLMenuElement", &HTMLElement::info, &HTMLMenuElementTable, nullptr};
const ClassInfo hTMLLIElementInfo = {"HTMLLIElement", &HTMLElement::info, &HTMLLIElementTable, nullptr};
const ClassInfo hTMLDivElementInfo = {"HTMLDivElement", &HTMLElement::info, &HTMLDivElementTable, nullptr};
const ClassInfo hTMLParagraphElementInfo
    = {"HTMLParagraphElement", &HTMLElement::info, &HTMLParagraphElementTable, nullptr};
// Serves the six tags h1 to h6, so neither the record nor its name tells the heading level. Code
// that depends on the level has to look at the element's tag.
const ClassInfo hTMLHeadingElementInfo = {"HTMLHeadingElement", &HTMLElement::info, &HTMLHeadingElementTable, nullptr};
const ClassInfo hTMLBlockQuoteElementInfo
    = {"HTMLBlockQuoteElement", &HTMLElement::info, &HTMLBlockQuoteElementTable, nullptr};
const ClassInfo hTMLQuoteElementInfo = {"HTMLQuoteElement", &HTMLElement::info, &HTMLQuoteElementTable, nullptr};
const ClassInfo hTMLPreElementInfo = {"HTMLPreElement", &HTMLElement::info, &HTMLPreElementTable, nullptr};
const ClassInfo hTMLBRElementInfo = {"HTMLBRElement", &HTMLElement::info, &HTMLBRElementTable, nullptr};
const ClassInfo hTMLBaseFontElementInfo
    = {"HTMLBaseFontElement", &HTMLElement::info, &HTMLBaseFontElementTable, nullptr};
const ClassInfo hTMLFontElementInfo = {"HTMLFontElement", &HTMLElement::info, &HTMLFontElementTable, nullptr};
const ClassInfo hTMLHRElementInfo = {"HTMLHRElement", &HTMLElement::info, &HTMLHRElementTable, nullptr};
// Shared by ins and del; a script sees the same class name for both.
const ClassInfo hTMLModElementInfo = {"HTMLModElement", &HTMLElement::info, &HTMLModElementTable, nullptr};
const ClassInfo hTMLAnchorElementInfo = {"HTMLAnchorElement", &HTMLElement::info, &HTMLAnchorElementTable, nullptr};
const ClassInfo hTMLImageElementInfo = {"HTMLImageElement", &HTMLElement::info, &HTMLImageElementTable, nullptr};
// Object elements also have a method table on their prototype, whereas the applet kind below has
// properties only and inherits its methods from the HTMLElement prototype.
const ClassInfo hTMLObjectElementInfo = {"HTMLObjectElement", &HTMLElement::info, &HTMLObjectElementTable, nullptr};
const ClassInfo hTMLParamElementInfo = {"HTMLParamElement", &HTMLElement::info, &HTMLParamElementTable, nullptr};
const ClassInfo hTMLAppletElementInfo = {"HTMLAppletElement", &HTMLElement::info, &HTMLAppletElementTable, nullptr};
const ClassInfo hTMLMapElementInfo = {"HTMLMapElement", &HTMLElement::info, &HTMLMapElementTable, nullptr};
const ClassInfo hTMLAreaElementInfo = {"HTMLAreaElement", &HTMLElement::info, &HTMLAreaElementTable, nullptr};
const ClassInfo hTMLScriptElementInfo = {"HTMLScriptElement", &HTMLElement::info, &HTMLScriptElementTable, nullptr};
const ClassInfo hTMLTableElementInfo = {"HTMLTableElement", &HTMLElement::info, &HTMLTableElementTable, nullptr};
const ClassInfo hTMLTableCaptionElementInfo
    = {"HTMLTableCaptionElement", &HTMLElement::info, &HTMLTableCaptionElementTable, nullptr};
// Used for a single col as well as for a colgroup, so a property added to this table appears on
// both.
const ClassInfo hTMLTableColElementInfo
    = {"HTMLTableColElement", &HTMLElement::info, &HTMLTableColElementTable, nullptr};
// One record for tbody, thead and tfoot. A change to its property table affects all three, and
// likewise a change to HTMLTableSectionElementProtoTable for the methods.
const ClassInfo hTMLTableSectionElementInfo
    = {"HTMLTableSectionElement", &HTMLElement::info, &HTMLTableSectionElementTable, nullptr};
const ClassInfo hTMLTableRowElementInfo
    = {"HTMLTableRowElement", &HTMLElement::info, &HTMLTableRowElementTable, nullptr};
// Covers data cells and header cells alike, which is why td and th offer scripts the same set of
// properties.
const ClassInfo hTMLTableCellElementInfo
    = {"HTMLTableCellElement", &HTMLElement::info, &HTMLTableCellElementTable, nullptr};
const ClassInfo hTMLFrameSetElementInfo
    = {"HTMLFrameSetElement", &HTMLElement::info, &HTMLFrameSetElementTable, nullptr};
const ClassInfo hTMLLayerElementInfo = {"HTMLLayerElement", &HTMLElement::info, &HTMLLayerElementTable, nullptr};
const ClassInfo hTMLFrameElementInfo = {"HTMLFrameElement", &HTMLElement::info, &HTMLFrameElementTable, nullptr};
const ClassInfo hTMLIFrameElementInfo = {"HTMLIFrameElement", &HTMLElement::info, &HTMLIFrameElementTable, nullptr};
// The one kind record here with a null property table: a marquee adds methods, through its
// prototype, but no properties. Code that walks the records has to accept a null table and go on
// to the parent, where the common HTML properties are.
const ClassInfo hTMLMarqueeElementInfo = {"HTMLMarqueeElement", &HTMLElement::info, nullptr, nullptr};
const ClassInfo hTMLCanvasElementInfo = {"HTMLCanvasElement", &HTMLElement::info, &HTMLCanvasElementTable, nullptr};

// Written out by hand, unlike the three arrays below, which are expanded from the kind list.
// Position is the numeric value of the kind: HTMLElement is at 0, HTMLBodyElement at 9,
// HTMLCanvasElement last at 56. A kind inserted in the middle of the list shifts the other arrays
// by itself, but here its record has to be put at the same position by hand, or the later kinds
// get a neighbour's record. The compiler rejects too many entries; too few leave null pointers at
// the end without an error.
const ClassInfo* const kindInfos[HTMLElementKindCount] = {
    &HTMLElement::info,
    &hTMLHtmlElementInfo,
    &hTMLHeadElementInfo,
    &hTMLLinkElementInfo,
    &hTMLTitleElementInfo,
    &hTMLMetaElementInfo,
    &hTMLBaseElementInfo,
    &hTMLIsIndexElementInfo,
    &hTMLStyleElementInfo,
    &hTMLBodyElementInfo,
    &hTMLFormElementInfo,
    &hTMLSelectElementInfo,
    &hTMLOptGroupElementInfo,
    &hTMLOptionElementInfo,
    &hTMLInputElementInfo,
    &hTMLTextAreaElementInfo,
    &hTMLButtonElementInfo,
    &hTMLLabelElementInfo,
    &hTMLFieldSetElementInfo,
    &hTMLLegendElementInfo,
    &hTMLUListElementInfo,
    &hTMLOListElementInfo,
    &hTMLDListElementInfo,
    &hTMLDirectoryElementInfo,
    &hTMLMenuElementInfo,
    &hTMLLIElementInfo,
    &hTMLDivElementInfo,
    &hTMLParagraphElementInfo,
    &hTMLHeadingElementInfo,
    &hTMLBlockQuoteElementInfo,
    &hTMLQuoteElementInfo,
    &hTMLPreElementInfo,
    &hTMLBRElementInfo,
    &hTMLBaseFontElementInfo,
    &hTMLFontElementInfo,
    &hTMLHRElementInfo,
    &hTMLModElementInfo,
    &hTMLAnchorElementInfo,
    &hTMLImageElementInfo,
    &hTMLObjectElementInfo,
    &hTMLParamElementInfo,
    &hTMLAppletElementInfo,
    &hTMLMapElementInfo,
    &hTMLAreaElementInfo,
    &hTMLScriptElementInfo,
    &hTMLTableElementInfo,
    &hTMLTableCaptionElementInfo,
    &hTMLTableColElementInfo,
    &hTMLTableSectionElementInfo,
    &hTMLTableRowElementInfo,
    &hTMLTableCellElementInfo,
    &hTMLFrameSetElementInfo,
    &hTMLLayerElementInfo,
    &hTMLFrameElementInfo,
    &hTMLIFrameElementInfo,
    &hTMLMarqueeElementInfo,
    &hTMLCanvasElementInfo,
};

using ObjectGetter = JSObject* (*)(ExecState*);
// Holds functions, not objects, because a prototype can be obtained only with an ExecState, which
// does not exist when this table is set up. The first entry expands to the address of
// HTMLElementProto::self. The helper macro is undefined straight after use so that its name stays
// local to the array.
const ObjectGetter kindPrototypes[HTMLElementKindCount] = {
#define ORVEL_HTML_KIND_PROTO(Kind) &Kind##Proto::self,
    ORVEL_HTML_ELEMENT_KINDS(ORVEL_HTML_KIND_PROTO)
#undef ORVEL_HTML_KIND_PROTO
};
// The records of the prototypes, not those of the wrappers in kindInfos: here propHashTable is the
// method table, or null for a kind expanded with nullptr. Having the records at hand lets the
// methods of a kind be looked up without an ExecState and without creating a prototype.
const ClassInfo* const kindPrototypeInfos[HTMLElementKindCount] = {
#define ORVEL_HTML_KIND_PROTO_INFO(Kind) &Kind##Proto::info,
    ORVEL_HTML_ELEMENT_KINDS(ORVEL_HTML_KIND_PROTO_INFO)
#undef ORVEL_HTML_KIND_PROTO_INFO
};
// Same order and same deferred creation as the prototype array. Since both are expanded from one
// list, entry n of each belongs to the same kind.
const ObjectGetter kindConstructors[HTMLElementKindCount] = {
#define ORVEL_HTML_KIND_CTOR(Kind) &Kind##PseudoCtor::self,
    ORVEL_HTML_ELEMENT_KINDS(ORVEL_HTML_KIND_CTOR)
#undef ORVEL_HTML_KIND_CTOR
};

} // namespace

// Accepts any number: an id outside the table gives the plain HTMLElement kind instead of an
// error, so the result can be passed straight to the four functions below.
HTMLElementKind htmlElementKindForTag(unsigned tagId)
{
    // Built on the first call and kept for the life of the process; later calls cost one range
    // check and one array read. The language guarantees that the initialization runs once even if
    // the first calls come from several threads.
    static const TagKinds table;
    // Both ends are needed. Tag 0 would turn into a huge index after the subtraction, and 105
    // would read one slot past the array. With the test, 0 and 105 both give HTMLElement, while 1
    // and 104 still reach slots 0 and 103.
    if (tagId < 1 || tagId > 104)
        return HTMLElementKind::HTMLElement;
    return table.kinds[tagId - 1];
}

// The kind is used as an index without a check, so it has to be a real enumerator below
// HTMLElementKindCount; the count itself is not a valid argument. The record has static storage,
// so callers may keep the pointer and must not free it.
const ClassInfo* htmlElementKindInfo(HTMLElementKind kind)
{
    return kindInfos[int(kind)];
}

// Returns null for a kind without methods of its own, so callers have to test the result. A div
// gives null, a form gives HTMLFormElementProtoTable, and a marquee gives its method table
// although its wrapper record has no property table. Methods of the parent are not included: those
// shared by all HTML elements come from asking for the HTMLElement kind.
const HashTable* htmlElementKindMethods(HTMLElementKind kind)
{
    return kindPrototypeInfos[int(kind)]->propHashTable;
}

// The first request may create more than one object. For a div, HTMLDivElementProto::self runs the
// prototype's constructor, which asks for the HTMLElement prototype, which in turn asks for the
// Element prototype; the div's prototype is complete only once its parents exist. The kind has to
// be in range, as for the record lookup.
JSObject* htmlElementKindPrototype(ExecState* exec, HTMLElementKind kind)
{
    return kindPrototypes[int(kind)](exec);
}

// Works whether or not the prototype was requested before: for a form, the constructor object's
// own constructor calls HTMLFormElementProto::self and hands the result to DOMConstructorObject.
// The dependency runs one way, as a prototype never asks for its constructor here, so the two
// cannot call each other in a circle.
JSObject* htmlElementKindConstructor(ExecState* exec, HTMLElementKind kind)
{
    return kindConstructors[int(kind)](exec);
}

} // namespace Sarv
