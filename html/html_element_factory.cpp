/*
 * Maps HTML tag ids to functions that construct the matching element classes.
 * builtInHTMLElementMakers returns the basic table as a fresh hash, and createParserHTMLElement
 * extends its own copy with the two layer tags and splits it, on its first call, into an array for
 * low ids and a hash for the rest. A tag with no maker in either place becomes a generic element
 * that carries the tag id. The two maker templates share one signature, so their addresses fit the
 * same function pointer type although the element constructors differ.
 */
#include "html/html_element_factory.h"

#include "core/local_name_ids.h"
#include "forms/html_button_element_impl.h"
#include "forms/html_field_set_element_impl.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_input_element_impl.h"
#include "forms/html_keygen_element_impl.h"
#include "forms/html_label_element_impl.h"
#include "forms/html_opt_group_element_impl.h"
#include "forms/html_option_element_impl.h"
#include "forms/html_select_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "html/html_anchor_element_impl.h"
#include "html/html_base_element_impl.h"
#include "html/html_body_element_impl.h"
#include "html/html_canvas_element_impl.h"
#include "html/html_div_element_impl.h"
#include "html/html_frame_element_impl.h"
#include "html/html_frameset_element_impl.h"
#include "html/html_generic_element_impl.h"
#include "html/html_image_element_impl.h"
#include "html/html_link_element_impl.h"
#include "html/html_list_element_impl.h"
#include "html/html_map_element_impl.h"
#include "html/html_media_element.h"
#include "html/html_object_element_impl.h"
#include "html/html_script_element_impl.h"
#include "html/html_style_element_impl.h"
#include "html/html_table_element_impl.h"
#include "html/html_text_level_element_impl.h"

#include <array>

namespace DOM {

namespace {

// The unnamed tag id exists to match the maker signature; a class built here receives just the
// document. The new element is returned as a raw pointer with no reference taken.
template <class Element> ElementImpl* makeElement(DocumentImpl* document, quint16)
{
    return new Element(document);
}

// Classes that serve several tags and keep the tag id.
template <class Element> ElementImpl* makeTaggedElement(DocumentImpl* document, quint16 tagId)
{
    // A td and a th both arrive here as HTMLTableCellElementImpl, so the id passed on is what
    // tells the constructor which of the two it is making.
    return new Element(document, tagId);
}

// The parser's makers: the fixed tags' by id in an array, any other in a hash.
struct ParserMakers {
    // Ids 0 to 127 index the array and ids from 128 up go to the hash. The filling loop and the
    // lookup must both test against this constant, or a maker would be stored in one place and
    // sought in the other.
    static constexpr quint16 directIds = 128;
    // The empty braces set each slot to null, which is how the lookup recognises a tag without a
    // maker.
    std::array<DocumentImpl::HTMLElementMaker, directIds> direct {};
    QHash<quint16, DocumentImpl::HTMLElementMaker> others;
};

} // namespace

// The hash is returned by value, so a caller can add or replace entries in its copy without
// changing what the next caller gets.
QHash<quint16, DocumentImpl::HTMLElementMaker> builtInHTMLElementMakers()
{
    // The template chosen for a row has to match the constructor of its class. Div and p share
    // HTMLDivElementImpl and pass their id on, while img and image share HTMLImageElementImpl
    // through the plain maker, so that element is not told which tag it came from.
    return {
        {ID_BASE, &makeElement<HTMLBaseElementImpl>},
        {ID_BODY, &makeElement<HTMLBodyElementImpl>},
        {ID_BUTTON, &makeElement<HTMLButtonElementImpl>},
        {ID_CANVAS, &makeElement<HTMLCanvasElementImpl>},
        {ID_DIR, &makeElement<HTMLDirectoryElementImpl>},
        {ID_DIV, &makeTaggedElement<HTMLDivElementImpl>},
        {ID_DL, &makeElement<HTMLDListElementImpl>},
        {ID_FIELDSET, &makeElement<HTMLFieldSetElementImpl>},
        {ID_FORM, &makeElement<HTMLFormElementImpl>},
        {ID_HEAD, &makeElement<HTMLHeadElementImpl>},
        {ID_HR, &makeElement<HTMLHRElementImpl>},
        {ID_HTML, &makeElement<HTMLHtmlElementImpl>},
        {ID_INPUT, &makeElement<HTMLInputElementImpl>},
        {ID_ISINDEX, &makeElement<HTMLIsIndexElementImpl>},
        {ID_KEYGEN, &makeElement<HTMLKeygenElementImpl>},
        {ID_LABEL, &makeElement<HTMLLabelElementImpl>},
        {ID_LEGEND, &makeElement<HTMLLegendElementImpl>},
        {ID_LI, &makeElement<HTMLLIElementImpl>},
        {ID_LINK, &makeElement<HTMLLinkElementImpl>},
        {ID_MARQUEE, &makeElement<HTMLMarqueeElementImpl>},
        {ID_MENU, &makeElement<HTMLMenuElementImpl>},
        {ID_META, &makeElement<HTMLMetaElementImpl>},
        {ID_OL, &makeElement<HTMLOListElementImpl>},
        {ID_OPTGROUP, &makeElement<HTMLOptGroupElementImpl>},
        {ID_OPTION, &makeElement<HTMLOptionElementImpl>},
        {ID_P, &makeTaggedElement<HTMLDivElementImpl>},
        {ID_SCRIPT, &makeElement<HTMLScriptElementImpl>},
        // Links, text-level elements, images and maps.
        {ID_A, &makeElement<HTMLAnchorElementImpl>},
        {ID_BR, &makeElement<HTMLBRElementImpl>},
        {ID_WBR, &makeElement<HTMLWBRElementImpl>},
        {ID_FONT, &makeElement<HTMLFontElementImpl>},
        {ID_BASEFONT, &makeElement<HTMLBaseFontElementImpl>},
        {ID_IMG, &makeElement<HTMLImageElementImpl>},
        {ID_IMAGE, &makeElement<HTMLImageElementImpl>},
        {ID_MAP, &makeElement<HTMLMapElementImpl>},
        {ID_AREA, &makeElement<HTMLAreaElementImpl>},
        // Frames and embedded content.
        {ID_FRAME, &makeElement<HTMLFrameElementImpl>},
        {ID_IFRAME, &makeElement<HTMLIFrameElementImpl>},
        {ID_FRAMESET, &makeElement<HTMLFrameSetElementImpl>},
        {ID_OBJECT, &makeElement<HTMLObjectElementImpl>},
        {ID_EMBED, &makeElement<HTMLEmbedElementImpl>},
        {ID_APPLET, &makeElement<HTMLAppletElementImpl>},
        {ID_PARAM, &makeElement<HTMLParamElementImpl>},
        // Media.
        {ID_AUDIO, &makeElement<orvel::HTMLAudioElement>},
        {ID_VIDEO, &makeElement<orvel::HTMLVideoElement>},
        {ID_SOURCE, &makeElement<orvel::HTMLSourceElement>},
        // Tables.
        {ID_TABLE, &makeElement<HTMLTableElementImpl>},
        {ID_CAPTION, &makeElement<HTMLTableCaptionElementImpl>},
        {ID_THEAD, &makeTaggedElement<HTMLTableSectionElementImpl>},
        {ID_TBODY, &makeTaggedElement<HTMLTableSectionElementImpl>},
        {ID_TFOOT, &makeTaggedElement<HTMLTableSectionElementImpl>},
        {ID_TR, &makeElement<HTMLTableRowElementImpl>},
        {ID_TD, &makeTaggedElement<HTMLTableCellElementImpl>},
        {ID_TH, &makeTaggedElement<HTMLTableCellElementImpl>},
        {ID_COL, &makeTaggedElement<HTMLTableColElementImpl>},
        {ID_COLGROUP, &makeTaggedElement<HTMLTableColElementImpl>},
        {ID_SELECT, &makeElement<HTMLSelectElementImpl>},
        {ID_STYLE, &makeElement<HTMLStyleElementImpl>},
        {ID_TEXTAREA, &makeElement<HTMLTextAreaElementImpl>},
        {ID_TITLE, &makeElement<HTMLTitleElementImpl>},
        {ID_UL, &makeElement<HTMLUListElementImpl>},
    };
}

// Returns a new element without taking a reference, so holding one is left to the caller. The
// table is a function-local static: it is filled once, on the first call, and then just read.
ElementImpl* createParserHTMLElement(DocumentImpl* document, quint16 tagId)
{
    // The parser makes an element per tag of the page: the fixed tags' makers sit in an array by id, and only an
    // id beyond it (none of the built-in classes has one) is looked up in the hash.
    static const ParserMakers makers = [] {
        // This is a separate copy, so the layer makers inserted below do not show up in the table
        // that other callers receive.
        QHash<quint16, DocumentImpl::HTMLElementMaker> table = builtInHTMLElementMakers();
        // Only the tree builder makes layers of their own; the DOM's factory gives generic ones.
        table.insert(ID_LAYER, &makeTaggedElement<HTMLLayerElementImpl>);
        table.insert(ID_ILAYER, &makeTaggedElement<HTMLLayerElementImpl>);
        ParserMakers result;
        for (auto it = table.cbegin(); it != table.cend(); ++it) {
            // The key is unsigned, so this one test keeps the array index in range: key 127 fills
            // the last slot and key 128 already goes to the hash.
            if (it.key() < ParserMakers::directIds)
                result.direct[it.key()] = it.value();
            else
                result.others.insert(it.key(), it.value());
        }
        return result;
    }();
    // QHash::value gives a null pointer for a missing key, just as an unfilled array slot does, so
    // one null test covers both branches.
    const DocumentImpl::HTMLElementMaker maker
        = tagId < ParserMakers::directIds ? makers.direct[tagId] : makers.others.value(tagId);
    // The generic element is handed the tag id because its class alone does not say which tag it
    // stands for.
    return maker ? maker(document, tagId) : new HTMLGenericElementImpl(document, tagId);
}

} // namespace DOM
