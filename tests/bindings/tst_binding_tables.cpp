/*
 * Compares the hash tables of the bindings with the .table text files that describe them. s_tables
 * pairs each file with its table object and, for some, with the expected counts. One test matches
 * that list against the folder's content; the other runs once per row, parses the file with
 * readTableFile(), looks every property up through the engine's Lookup, and then walks the raw
 * records to check where each one sits. Both find the files through the ORVEL_SOURCE_DIR
 * environment variable at run time. A new binding table therefore needs its header included here
 * and a row in s_tables.
 */
#include "bindings/abstract_view.h"
#include "bindings/array_buffer.h"
#include "bindings/canvas_context_2d.h"
#include "bindings/canvas_objects.h"
#include "bindings/client_rect.h"
#include "bindings/css_declarations.h"
#include "bindings/css_style_sheets.h"
#include "bindings/css_values.h"
#include "bindings/dom_core_nodes.h"
#include "bindings/dom_core_objects.h"
#include "bindings/dom_document.h"
#include "bindings/dom_element.h"
#include "bindings/dom_event.h"
#include "bindings/dom_mutation_event.h"
#include "bindings/dom_node.h"
#include "bindings/dom_node_list.h"
#include "bindings/dom_range_objects.h"
#include "bindings/dom_traversal_objects.h"
#include "bindings/dom_ui_event.h"
#include "bindings/html_document.h"
#include "bindings/location.h"
#include "bindings/media_element_bindings.h"
#include "bindings/media_time_ranges.h"
#include "bindings/navigator.h"
#include "bindings/screen_console.h"
#include "bindings/typed_array.h"
#include "bindings/window.h"
#include "bindings/xml_http_request.h"
#include "bindings/xml_serialization.h"
#include "bindings/xpath_objects.h"
#include "platform/sarv/identifier.h"
#include "platform/sarv/lookup.h"

#include "abstract_view.table.h"
#include "abstract_view_proto.table.h"
#include "array_buffer.table.h"
#include "array_buffer_proto.table.h"
#include "attr.table.h"
#include "audio_element.table.h"
#include "canvas_context_2d.table.h"
#include "canvas_context_2d_proto.table.h"
#include "canvas_gradient_proto.table.h"
#include "canvas_image_data.table.h"
#include "character_data.table.h"
#include "character_data_proto.table.h"
#include "client_rect.table.h"
#include "client_rect_list.table.h"
#include "console.table.h"
#include "counter.table.h"
#include "css_charset_rule.table.h"
#include "css_font_face_rule.table.h"
#include "css_import_rule.table.h"
#include "css_media_rule.table.h"
#include "css_namespace_rule.table.h"
#include "css_page_rule.table.h"
#include "css_primitive_value.table.h"
#include "css_primitive_value_constructor.table.h"
#include "css_primitive_value_proto.table.h"
#include "css_rule.table.h"
#include "css_rule_constants.table.h"
#include "css_rule_list.table.h"
#include "css_style_declaration.table.h"
#include "css_style_declaration_proto.table.h"
#include "css_style_rule.table.h"
#include "css_style_sheet.table.h"
#include "css_style_sheet_proto.table.h"
#include "css_value.table.h"
#include "css_value_constructor.table.h"
#include "css_value_list.table.h"
#include "document.table.h"
#include "document_fragment_proto.table.h"
#include "document_proto.table.h"
#include "document_type.table.h"
#include "dom_exception.table.h"
#include "dom_implementation_proto.table.h"
#include "dom_parser_proto.table.h"
#include "element.table.h"
#include "element_proto.table.h"
#include "entity.table.h"
#include "event.table.h"
#include "event_constants.table.h"
#include "event_exception_constants.table.h"
#include "event_proto.table.h"
#include "external.table.h"
#include "hash_change_event.table.h"
#include "hash_change_event_proto.table.h"
#include "history.table.h"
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
#include "html_collection_proto.table.h"
#include "html_directory_element.table.h"
#include "html_div_element.table.h"
#include "html_dlist_element.table.h"
#include "html_document.table.h"
#include "html_document_proto.table.h"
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
#include "html_select_collection_proto.table.h"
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
#include "key_event_base.table.h"
#include "keyboard_event.table.h"
#include "keyboard_event_constants.table.h"
#include "keyboard_event_proto.table.h"
#include "location.table.h"
#include "media_element.table.h"
#include "media_element_constants.table.h"
#include "media_element_proto.table.h"
#include "media_error.table.h"
#include "media_error_constants.table.h"
#include "media_list.table.h"
#include "media_list_proto.table.h"
#include "message_event.table.h"
#include "message_event_proto.table.h"
#include "mime_type.table.h"
#include "mime_type_array.table.h"
#include "mouse_event.table.h"
#include "mouse_event_proto.table.h"
#include "mutation_event.table.h"
#include "mutation_event_constants.table.h"
#include "mutation_event_proto.table.h"
#include "named_node_map.table.h"
#include "named_node_map_proto.table.h"
#include "named_nodes_collection.table.h"
#include "navigator.table.h"
#include "node.table.h"
#include "node_constants.table.h"
#include "node_filter_constructor.table.h"
#include "node_iterator.table.h"
#include "node_iterator_proto.table.h"
#include "node_list_proto.table.h"
#include "node_proto.table.h"
#include "notation.table.h"
#include "plugin.table.h"
#include "plugin_array.table.h"
#include "processing_instruction.table.h"
#include "range.table.h"
#include "range_constructor.table.h"
#include "range_exception.table.h"
#include "range_proto.table.h"
#include "rect.table.h"
#include "rgb_color.table.h"
#include "screen.table.h"
#include "selection.table.h"
#include "selection_proto.table.h"
#include "sidebar.table.h"
#include "style_sheet.table.h"
#include "style_sheet_list.table.h"
#include "text.table.h"
#include "text_event.table.h"
#include "text_event_proto.table.h"
#include "text_proto.table.h"
#include "time_ranges.table.h"
#include "time_ranges_proto.table.h"
#include "tree_walker.table.h"
#include "tree_walker_proto.table.h"
#include "typed_array_constructor.table.h"
#include "typed_array_proto.table.h"
#include "typed_array_view.table.h"
#include "ui_event.table.h"
#include "ui_event_proto.table.h"
#include "video_element.table.h"
#include "window.table.h"
#include "xml_http_request.table.h"
#include "xml_http_request_proto.table.h"
#include "xml_serializer_proto.table.h"
#include "xpath_expression_proto.table.h"
#include "xpath_ns_resolver_proto.table.h"
#include "xpath_result.table.h"
#include "xpath_result_constants.table.h"
#include "xpath_result_proto.table.h"

#include <QDir>
#include <QFile>
#include <QtTest>

using namespace Sarv;

namespace {

// One row per binding table file. Where the interface's description gives the generated table's record
// and bucket counts, they are here and must match exactly: that checks the hash, the layout rule and the
// committed names at once. -1: no counts given, only the file's own agreement is checked.
struct BindingTable {
    // File name inside tablesFolder(). It is also the name of the data row, so a failing
    // comparison reports which table it concerns, and everyTableFileHasARow() matches it against
    // the folder.
    const char* file;
    const HashTable* table;
    // Expected HashTable::size, which is not the number of properties: it counts every bucket's
    // primary record, used or empty, plus the overflow records of keys that shared a bucket. For
    // event.table, 12 records with 7 buckets means 12 - 7 = 5 overflow records; for
    // external.table, 4 and 4 means that no two keys collide.
    int records;
    // Expected HashTable::hashSize, the divisor that maps a key's hash to its bucket. A different
    // divisor moves keys to other buckets, so it has to agree with the header line of the file
    // too.
    int buckets;
};

// The order of the rows is free, because the completeness test sorts the names before comparing.
// Each file must be listed once: a forgotten, misspelled or repeated row makes the two lists
// differ. A row that pairs a file with the wrong table is caught by the lookups and counts of the
// second test. A row gives both counts or neither.
const BindingTable s_tables[] = {
    {"attr.table", &DOMAttrTable, -1, -1},
    {"character_data.table", &DOMCharacterDataTable, -1, -1},
    {"character_data_proto.table", &DOMCharacterDataProtoTable, -1, -1},
    {"counter.table", &DOMCounterTable, -1, -1},
    {"css_charset_rule.table", &DOMCSSCharsetRuleTable, -1, -1},
    {"css_font_face_rule.table", &DOMCSSFontFaceRuleTable, -1, -1},
    {"css_import_rule.table", &DOMCSSImportRuleTable, -1, -1},
    {"css_media_rule.table", &DOMCSSMediaRuleTable, -1, -1},
    {"css_namespace_rule.table", &DOMCSSNamespaceRuleTable, -1, -1},
    {"css_page_rule.table", &DOMCSSPageRuleTable, -1, -1},
    {"css_primitive_value.table", &DOMCSSPrimitiveValueTable, -1, -1},
    {"css_primitive_value_constructor.table", &CSSPrimitiveValueConstructorTable, -1, -1},
    {"css_primitive_value_proto.table", &DOMCSSPrimitiveValueProtoTable, -1, -1},
    {"css_rule.table", &DOMCSSRuleTable, -1, -1},
    {"css_rule_constants.table", &CSSRuleConstructorTable, -1, -1},
    {"css_rule_list.table", &DOMCSSRuleListTable, -1, -1},
    {"css_style_declaration.table", &DOMCSSStyleDeclarationTable, -1, -1},
    {"css_style_declaration_proto.table", &DOMCSSStyleDeclarationProtoTable, -1, -1},
    {"css_style_rule.table", &DOMCSSStyleRuleTable, -1, -1},
    {"css_style_sheet.table", &DOMCSSStyleSheetTable, -1, -1},
    {"css_style_sheet_proto.table", &DOMCSSStyleSheetProtoTable, -1, -1},
    {"css_value.table", &DOMCSSValueTable, -1, -1},
    {"css_value_constructor.table", &CSSValueConstructorTable, -1, -1},
    {"css_value_list.table", &DOMCSSValueListTable, -1, -1},
    {"document_fragment_proto.table", &DOMDocumentFragmentProtoTable, -1, -1},
    {"document_type.table", &DOMDocumentTypeTable, -1, -1},
    {"dom_exception.table", &DOMExceptionProtoTable, -1, -1},
    {"dom_implementation_proto.table", &DOMDOMImplementationProtoTable, -1, -1},
    {"entity.table", &DOMEntityTable, -1, -1},
    {"event.table", &DOMEventTable, 12, 7},
    {"event_constants.table", &EventConstantsTable, 27, 23},
    {"event_exception_constants.table", &EventExceptionConstructorTable, -1, -1},
    {"event_proto.table", &DOMEventProtoTable, -1, -1},
    {"keyboard_event_constants.table", &KeyboardEventConstructorTable, -1, -1},
    {"media_list.table", &DOMMediaListTable, -1, -1},
    {"media_list_proto.table", &DOMMediaListProtoTable, -1, -1},
    {"mutation_event_constants.table", &MutationEventConstructorTable, -1, -1},
    {"named_node_map.table", &DOMNamedNodeMapTable, -1, -1},
    {"named_node_map_proto.table", &DOMNamedNodeMapProtoTable, -1, -1},
    {"named_nodes_collection.table", &DOMNamedNodesCollectionTable, -1, -1},
    {"node.table", &DOMNodeTable, -1, -1},
    {"node_constants.table", &DOMNodeConstantsTable, -1, -1},
    {"node_list_proto.table", &DOMNodeListProtoTable, -1, -1},
    {"node_proto.table", &DOMNodeProtoTable, -1, -1},
    {"notation.table", &DOMNotationTable, -1, -1},
    {"processing_instruction.table", &DOMProcessingInstructionTable, -1, -1},
    {"range_exception.table", &RangeExceptionProtoTable, -1, -1},
    {"rect.table", &DOMRectTable, -1, -1},
    {"rgb_color.table", &DOMRGBColorTable, -1, -1},
    {"style_sheet.table", &DOMStyleSheetTable, -1, -1},
    {"style_sheet_list.table", &DOMStyleSheetListTable, -1, -1},
    {"text.table", &DOMTextTable, -1, -1},
    {"text_proto.table", &DOMTextProtoTable, -1, -1},
    {"window.table", &WindowTable, 286, 233},
    {"abstract_view.table", &DOMAbstractViewTable, -1, -1},
    {"abstract_view_proto.table", &DOMAbstractViewProtoTable, -1, -1},
    {"node_filter_constructor.table", &NodeFilterConstructorTable, -1, -1},
    {"node_iterator.table", &DOMNodeIteratorTable, -1, -1},
    {"node_iterator_proto.table", &DOMNodeIteratorProtoTable, -1, -1},
    {"range.table", &DOMRangeTable, -1, -1},
    {"range_constructor.table", &RangeConstructorTable, -1, -1},
    {"range_proto.table", &DOMRangeProtoTable, -1, -1},
    {"selection.table", &DOMSelectionTable, -1, -1},
    {"selection_proto.table", &DOMSelectionProtoTable, -1, -1},
    {"sidebar.table", &MozillaSidebarExtensionTable, -1, -1},
    {"tree_walker.table", &DOMTreeWalkerTable, -1, -1},
    {"tree_walker_proto.table", &DOMTreeWalkerProtoTable, -1, -1},
    {"client_rect.table", &ClientRectTable, -1, -1},
    {"client_rect_list.table", &ClientRectListTable, -1, -1},
    {"audio_element.table", &JSHTMLAudioElementTable, -1, -1},
    {"dom_parser_proto.table", &DOMParserProtoTable, -1, -1},
    {"media_element.table", &JSHTMLMediaElementTable, -1, -1},
    {"media_element_constants.table", &JSHTMLMediaElementConstructorTable, -1, -1},
    {"media_element_proto.table", &JSHTMLMediaElementPrototypeTable, -1, -1},
    {"media_error.table", &JSMediaErrorTable, -1, -1},
    {"media_error_constants.table", &JSMediaErrorConstantsTable, -1, -1},
    {"time_ranges.table", &JSTimeRangesTable, -1, -1},
    {"time_ranges_proto.table", &JSTimeRangesPrototypeTable, -1, -1},
    {"video_element.table", &JSHTMLVideoElementTable, -1, -1},
    {"xml_http_request.table", &XMLHttpRequestTable, -1, -1},
    {"xml_http_request_proto.table", &XMLHttpRequestProtoTable, -1, -1},
    {"xml_serializer_proto.table", &XMLSerializerProtoTable, -1, -1},
    {"document.table", &DOMDocumentTable, -1, -1},
    {"document_proto.table", &DOMDocumentProtoTable, -1, -1},
    {"element.table", &DOMElementTable, -1, -1},
    {"element_proto.table", &DOMElementProtoTable, -1, -1},
    {"key_event_base.table", &DOMKeyEventBaseTable, 8, 5},
    {"keyboard_event.table", &DOMKeyboardEventTable, 3, 2},
    {"keyboard_event_proto.table", &DOMKeyboardEventProtoTable, -1, -1},
    {"mouse_event.table", &DOMMouseEventTable, 16, 2},
    {"mouse_event_proto.table", &DOMMouseEventProtoTable, -1, -1},
    {"text_event.table", &DOMTextEventTable, -1, -1},
    {"text_event_proto.table", &DOMTextEventProtoTable, -1, -1},
    {"ui_event.table", &DOMUIEventTable, 10, 7},
    {"ui_event_proto.table", &DOMUIEventProtoTable, -1, -1},
    {"mutation_event.table", &DOMMutationEventTable, 6, 5},
    {"mutation_event_proto.table", &DOMMutationEventProtoTable, -1, -1},
    {"message_event.table", &DOMMessageEventTable, 7, 5},
    {"message_event_proto.table", &DOMMessageEventProtoTable, -1, -1},
    {"hash_change_event.table", &DOMHashChangeEventTable, 3, 2},
    {"hash_change_event_proto.table", &DOMHashChangeEventProtoTable, -1, -1},
    {"location.table", &LocationTable, 17, 11},
    {"history.table", &HistoryTable, 5, 4},
    {"html_anchor_element.table", &HTMLAnchorElementTable, -1, -1},
    {"html_anchor_element_proto.table", &HTMLAnchorElementProtoTable, -1, -1},
    {"html_applet_element.table", &HTMLAppletElementTable, -1, -1},
    {"html_area_element.table", &HTMLAreaElementTable, -1, -1},
    {"html_base_element.table", &HTMLBaseElementTable, -1, -1},
    {"html_base_font_element.table", &HTMLBaseFontElementTable, -1, -1},
    {"html_block_quote_element.table", &HTMLBlockQuoteElementTable, -1, -1},
    {"html_body_element.table", &HTMLBodyElementTable, -1, -1},
    {"html_body_element_proto.table", &HTMLBodyElementProtoTable, -1, -1},
    {"html_br_element.table", &HTMLBRElementTable, -1, -1},
    {"html_button_element.table", &HTMLButtonElementTable, -1, -1},
    {"html_button_element_proto.table", &HTMLButtonElementProtoTable, -1, -1},
    {"html_canvas_element.table", &HTMLCanvasElementTable, -1, -1},
    {"html_canvas_element_proto.table", &HTMLCanvasElementProtoTable, -1, -1},
    {"html_collection_proto.table", &HTMLCollectionProtoTable, -1, -1},
    {"html_document.table", &HTMLDocumentTable, 42, 31},
    {"html_document_proto.table", &HTMLDocumentProtoTable, 13, 11},
    {"html_directory_element.table", &HTMLDirectoryElementTable, -1, -1},
    {"html_div_element.table", &HTMLDivElementTable, -1, -1},
    {"html_dlist_element.table", &HTMLDListElementTable, -1, -1},
    {"html_element.table", &HTMLElementTable, 16, 11},
    {"html_element_proto.table", &HTMLElementProtoTable, -1, -1},
    {"html_field_set_element.table", &HTMLFieldSetElementTable, -1, -1},
    {"html_font_element.table", &HTMLFontElementTable, -1, -1},
    {"html_form_element.table", &HTMLFormElementTable, -1, -1},
    {"html_form_element_proto.table", &HTMLFormElementProtoTable, -1, -1},
    {"html_frame_element.table", &HTMLFrameElementTable, -1, -1},
    {"html_frame_set_element.table", &HTMLFrameSetElementTable, -1, -1},
    {"html_head_element.table", &HTMLHeadElementTable, -1, -1},
    {"html_heading_element.table", &HTMLHeadingElementTable, -1, -1},
    {"html_hr_element.table", &HTMLHRElementTable, -1, -1},
    {"html_html_element.table", &HTMLHtmlElementTable, -1, -1},
    {"html_iframe_element.table", &HTMLIFrameElementTable, -1, -1},
    {"html_iframe_element_proto.table", &HTMLIFrameElementProtoTable, -1, -1},
    {"html_image_element.table", &HTMLImageElementTable, -1, -1},
    {"html_input_element.table", &HTMLInputElementTable, -1, -1},
    {"html_input_element_proto.table", &HTMLInputElementProtoTable, -1, -1},
    {"html_is_index_element.table", &HTMLIsIndexElementTable, -1, -1},
    {"html_label_element.table", &HTMLLabelElementTable, -1, -1},
    {"html_layer_element.table", &HTMLLayerElementTable, -1, -1},
    {"html_legend_element.table", &HTMLLegendElementTable, -1, -1},
    {"html_li_element.table", &HTMLLIElementTable, -1, -1},
    {"html_link_element.table", &HTMLLinkElementTable, -1, -1},
    {"html_map_element.table", &HTMLMapElementTable, -1, -1},
    {"html_marquee_element_proto.table", &HTMLMarqueeElementProtoTable, -1, -1},
    {"html_menu_element.table", &HTMLMenuElementTable, -1, -1},
    {"html_meta_element.table", &HTMLMetaElementTable, -1, -1},
    {"html_mod_element.table", &HTMLModElementTable, -1, -1},
    {"html_object_element.table", &HTMLObjectElementTable, -1, -1},
    {"html_object_element_proto.table", &HTMLObjectElementProtoTable, -1, -1},
    {"html_olist_element.table", &HTMLOListElementTable, -1, -1},
    {"html_opt_group_element.table", &HTMLOptGroupElementTable, -1, -1},
    {"html_option_element.table", &HTMLOptionElementTable, -1, -1},
    {"html_paragraph_element.table", &HTMLParagraphElementTable, -1, -1},
    {"html_param_element.table", &HTMLParamElementTable, -1, -1},
    {"html_pre_element.table", &HTMLPreElementTable, -1, -1},
    {"html_quote_element.table", &HTMLQuoteElementTable, -1, -1},
    {"html_script_element.table", &HTMLScriptElementTable, -1, -1},
    {"html_select_element.table", &HTMLSelectElementTable, -1, -1},
    {"html_select_collection_proto.table", &HTMLSelectCollectionProtoTable, -1, -1},
    {"html_select_element_proto.table", &HTMLSelectElementProtoTable, -1, -1},
    {"html_style_element.table", &HTMLStyleElementTable, -1, -1},
    {"html_table_caption_element.table", &HTMLTableCaptionElementTable, -1, -1},
    {"html_table_cell_element.table", &HTMLTableCellElementTable, -1, -1},
    {"html_table_col_element.table", &HTMLTableColElementTable, -1, -1},
    {"html_table_element.table", &HTMLTableElementTable, -1, -1},
    {"html_table_element_proto.table", &HTMLTableElementProtoTable, -1, -1},
    {"html_table_row_element.table", &HTMLTableRowElementTable, -1, -1},
    {"html_table_row_element_proto.table", &HTMLTableRowElementProtoTable, -1, -1},
    {"html_table_section_element.table", &HTMLTableSectionElementTable, -1, -1},
    {"html_table_section_element_proto.table", &HTMLTableSectionElementProtoTable, -1, -1},
    {"html_text_area_element.table", &HTMLTextAreaElementTable, -1, -1},
    {"html_text_area_element_proto.table", &HTMLTextAreaElementProtoTable, -1, -1},
    {"html_title_element.table", &HTMLTitleElementTable, -1, -1},
    {"html_ulist_element.table", &HTMLUListElementTable, -1, -1},
    {"external.table", &ExternalTable, 4, 4},
    {"canvas_context_2d.table", &Context2DTable, -1, -1},
    {"canvas_context_2d_proto.table", &Context2DProtoTable, -1, -1},
    {"canvas_gradient_proto.table", &CanvasGradientProtoTable, 1, 1},
    {"canvas_image_data.table", &CanvasImageDataTable, -1, -1},
    {"xpath_expression_proto.table", &XPathExpressionProtoTable, -1, -1},
    {"xpath_ns_resolver_proto.table", &XPathNSResolverProtoTable, -1, -1},
    {"xpath_result.table", &XPathResultTable, -1, -1},
    {"xpath_result_constants.table", &XPathResultConstantsTable, -1, -1},
    {"xpath_result_proto.table", &XPathResultProtoTable, -1, -1},
    {"array_buffer.table", &ArrayBufferTable, -1, -1},
    {"array_buffer_proto.table", &ArrayBufferProtoTable, -1, -1},
    {"typed_array_constructor.table", &ArrayBufferViewConstructorTable, -1, -1},
    {"typed_array_proto.table", &ArrayBufferViewProtoTable, -1, -1},
    {"typed_array_view.table", &ArrayBufferViewTable, -1, -1},
    {"screen.table", &ScreenTable, 9, 7},
    {"console.table", &ConsoleTable, 10, 7},
    {"navigator.table", &NavigatorTable, 21, 12},
    {"plugin_array.table", &PluginArrayTable, 5, 4},
    {"mime_type_array.table", &MimeTypeArrayTable, 3, 3},
    {"plugin.table", &PluginTable, 9, 7},
    {"mime_type.table", &MimeTypeTable, 5, 4},
};

struct Line {
    QString name;
    // Kept as text because the column may hold either a number or a symbolic name. Only a number
    // can be compared with the entry's value, since a name means nothing without the header that
    // defines it.
    QString token;
    // Attribute bits in the same encoding as HashEntry::attr, so the two are compared directly.
    // Bit 0x1000 is extra: readTableFile() sets it for a word it does not know.
    int attr = 0;
    int params = 0;
};

struct TableFile {
    int buckets = 0;
    // In the order of the file. The order is part of the contract: keys that share a bucket must
    // be chained in it, so the lines must not be sorted.
    QVector<Line> lines;
};

QString tablesFolder()
{
    // Joins the source folder from the environment with the tables' path. If the variable is
    // unset, the path starts at the root as /bindings/tables; unless such a folder exists, the
    // listing is empty and opening fails, so both tests fail instead of passing on nothing.
    return QString::fromLocal8Bit(qgetenv("ORVEL_SOURCE_DIR")) + QLatin1String("/bindings/tables");
}

// The file as the generator reads it: a header line with the bucket count, then one property a line.
bool readTableFile(const QString& file, TableFile& table)
{
    // The words allowed in the third column and their bits; several are joined with a bar, so
    // ReadOnly|DontDelete gives 0x02 | 0x08 = 0x0a. None is listed with 0 so that it counts as a
    // known word. The values must stay equal to the engine's, because the result is compared with
    // HashEntry::attr. Being static, the map is built once for all rows.
    static const QHash<QString, int> attributes
        = {{"None", 0}, {"ReadOnly", 0x02}, {"DontEnum", 0x04}, {"DontDelete", 0x08}, {"Function", 0x20}};
    QFile input(tablesFolder() + QLatin1Char('/') + file);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    // True until the first line with content has been read. That line is taken as the header
    // whatever its first word says, and a file without any such line makes the function return
    // false.
    bool header = true;
    // split() returns its list by value, so the list lives as long as the loop although the text
    // it was cut from is gone. The newline at the end of a file adds one empty piece, skipped
    // below.
    for (const QString& raw : QString::fromUtf8(input.readAll()).split(QLatin1Char('\n'))) {
        // Cuts the line at the first #, then collapses tabs, repeated blanks and a carriage
        // return, so columns may be aligned freely. For example "kind   1   ReadOnly   0   # note"
        // becomes the four fields kind, 1, ReadOnly and 0. A # cannot be part of a name or token.
        const QStringList fields
            = raw.section(QLatin1Char('#'), 0, 0).simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Blank lines and lines holding just a remark leave no fields. They are skipped before the
        // header test, so remarks may precede the header.
        if (fields.isEmpty())
            continue;
        if (header) {
            header = false;
            // The count is the second word. value() yields an empty string for a missing field and
            // toInt() turns that into 0, so a malformed header ends up as a count of 0 and not as
            // a crash.
            table.buckets = fields.value(1).toInt();
            continue;
        }
        Line line;
        line.name = fields.value(0);
        line.token = fields.value(1);
        line.params = fields.value(3).toInt();
        // An unknown word adds 0x1000, which no listed attribute uses, so ReadOnly with a
        // misspelled second word gives 0x1002. The same happens when the column is missing:
        // splitting an empty string still yields one empty word, which is not in the map. A
        // property without attributes therefore has to say None.
        for (const QString& attribute : fields.value(2).split(QLatin1Char('|')))
            line.attr |= attributes.value(attribute, 0x1000);
        table.lines.append(line);
    }
    return !header;
}

} // namespace

// The generated binding tables against their files and against the counts the interfaces' descriptions
// give.
class BindingTablesTest : public QObject {
    Q_OBJECT

private slots:
    void everyTableFileHasARow();
    void generatedTablesMatchTheirFiles_data();
    void generatedTablesMatchTheirFiles();
};

// Guards the list itself: the other test sees just the tables that have a row, so a file without
// one would go unchecked without any failure. The comparison works both ways and also catches rows
// whose file no longer exists.
void BindingTablesTest::everyTableFileHasARow()
{
    const QStringList files = QDir(tablesFolder()).entryList({QStringLiteral("*.table")}, QDir::Files, QDir::Name);
    QVERIFY(!files.isEmpty());
    QStringList rows;
    for (const BindingTable& row : s_tables)
        rows.append(QLatin1String(row.file));
    QStringList bindingFiles;
    for (const QString& file : files) {
        // The engine layer's own test tables carry no counts of an interface.
        if (!file.startsWith(QLatin1String("test_")))
            bindingFiles.append(file);
    }
    // Just the rows need sorting: the files kept their name order from QDir::Name while the test_
    // files were left out. QCOMPARE on lists checks position by position, so both sides must be
    // ordered alike.
    rows.sort();
    QCOMPARE(rows, bindingFiles);
}

void BindingTablesTest::generatedTablesMatchTheirFiles_data()
{
    QTest::addColumn<int>("row");
    // The count comes from the array's own size, so added rows are picked up without a terminator
    // or a constant to update. It works only while s_tables is an array and not a pointer.
    for (int i = 0; i < int(sizeof s_tables / sizeof s_tables[0]); ++i)
        QTest::newRow(s_tables[i].file) << i;
}

// Goes from the outside in: the counts, then each line of the file against the entry the engine
// finds for it, then each raw record against the layout rule. The QVERIFY and QCOMPARE macros
// return from this function at the first failure, so later steps can rely on what earlier ones
// established, such as a bucket count that matches the header.
void BindingTablesTest::generatedTablesMatchTheirFiles()
{
    QFETCH(int, row);
    const BindingTable& expected = s_tables[row];
    const HashTable* table = expected.table;
    TableFile file;
    QVERIFY(readTableFile(QLatin1String(expected.file), file));

    QCOMPARE(table->type, 2);
    // Three sources meet: the header's count, the table's hashSize and, where s_tables gives one,
    // the count from the interface's description. A negative expectation skips the third.
    QCOMPARE(table->hashSize, file.buckets);
    if (expected.buckets >= 0)
        QCOMPARE(table->hashSize, expected.buckets);
    if (expected.records >= 0)
        QCOMPARE(table->size, expected.records);

    // Every name of the file, with its token, attributes and parameter count.
    for (const Line& line : qAsConst(file.lines)) {
        QVERIFY2(!(line.attr & 0x1000), qPrintable(line.name));
        // Uses the lookup the engine itself offers, so hash, bucket and chain are exercised
        // together. A null result means the name cannot be reached, even if some record holds it.
        const HashEntry* entry = Lookup::findEntry(table, Identifier(line.name));
        QVERIFY2(entry, qPrintable(line.name));
        QCOMPARE(QLatin1String(entry->key), line.name);
        QCOMPARE(int(entry->attr), line.attr);
        QCOMPARE(int(entry->params), line.params);
        bool numeric = false;
        // toInt() reads decimal digits here and reports through numeric whether the whole text was
        // a number. A symbolic token leaves it false, and the entry's value is then not compared;
        // name, attributes and parameter count still are.
        const int token = line.token.toInt(&numeric);
        if (numeric)
            QCOMPARE(entry->value, token);
    }

    // The layout rule: the primary record i holds a key of bucket i, each further key of a bucket follows
    // the primary area and is chained from it in the file's order; nothing else is in the table.
    int keys = 0;
    // Records 0 to hashSize - 1 are the primary area, one per bucket; records from hashSize to
    // size - 1 are the overflow. With 7 buckets and 12 records that is 0 to 6 and 7 to 11.
    for (int i = 0; i < table->size; ++i) {
        const HashEntry& record = table->entries[i];
        // A record without a key is a bucket no property falls into. That is allowed in the
        // primary area alone, and such a record must not link on: a chain behind an empty head
        // would mean that a key was moved to the overflow while its own slot was free.
        if (!record.key) {
            QVERIFY(i < table->hashSize);
            QVERIFY(!record.next);
            continue;
        }
        ++keys;
        // Recomputes the home bucket from the key's text. The division is done on unsigned values
        // so that a hash with its top bit set cannot give a negative index. With 7 buckets a hash
        // of 23 gives 23 % 7 = 2, so that key belongs in record 2 or on the chain that starts
        // there.
        const int bucket = int(Identifier(record.key).hash() % unsigned(table->hashSize));
        if (i < table->hashSize) {
            QCOMPARE(bucket, i);
            continue;
        }
        bool chained = false;
        // Starts below every valid index, so the first key of the chain passes with any line from
        // 0 on. A key that is not in the file keeps lineIndex at -1 and fails, as -1 is not
        // greater than -1.
        int previousLine = -1;
        for (const HashEntry* link = &table->entries[bucket]; link; link = link->next) {
            int lineIndex = -1;
            for (int l = 0; l < file.lines.size(); ++l) {
                if (file.lines[l].name == QLatin1String(link->key))
                    lineIndex = l;
            }
            QVERIFY(lineIndex > previousLine);
            previousLine = lineIndex;
            chained = chained || link == &record;
        }
        QVERIFY2(chained, record.key);
    }
    // Every line was found above, so equal counts leave no room for a record whose key the file
    // lacks. A name written twice in the file fails as well: one record makes the count too small,
    // and two records break the rising order on their chain.
    QCOMPARE(keys, file.lines.size());
    // No record beyond the primary area is empty: one overflow record per key that found its bucket taken.
    int primary = 0;
    for (int i = 0; i < table->hashSize; ++i)
        primary += table->entries[i].key ? 1 : 0;
    // The keys outside the primary area number keys - primary, and the table must have exactly
    // that many records beyond hashSize. With 5 buckets, 6 keys and one bucket unused, primary is
    // 4 and the size has to be 5 + 6 - 4 = 7.
    QCOMPARE(table->size, table->hashSize + keys - primary);
}

QTEST_GUILESS_MAIN(BindingTablesTest)

#include "tst_binding_tables.moc"
