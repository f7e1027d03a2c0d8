/*
 * Replaces the sheet that a style element made from its own text. The caller's sheet pointer and
 * loading flag are written through references, and the pointer stored there holds one reference to
 * the sheet.
 */
#include "html/inline_style_sheet.h"

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/local_name_ids.h"
#include "css/css_style_sheet_impl.h"
#include "css/media_list_impl.h"
#include "html/pending_sheet_count.h"
#include "style/media_matcher.h"

namespace DOM {

void rebuildInlineSheet(ElementImpl* owner, const QString& text, bool strict, const DOMString& type,
    const QString& media, CSSStyleSheetImpl*& sheet, bool& loading, PendingSheetCount& pending)
{
    if (sheet) {
        // Others may still hold the old sheet after the deref(), so its link to the owner is cut
        // first.
        sheet->clearOwnerNode();
        sheet->deref();
        sheet = nullptr;
    }
    loading = false;
    DocumentImpl* doc = owner->document();
    if (type.isEmpty() || type == "text/css") {
        auto* list = new MediaListImpl(nullptr, DOMString(media), true);
        list->ref();
        // One match is enough, so a list for print alone still gets a sheet.
        if (orvel::MediaMatcher("screen", true).matches(list) || orvel::MediaMatcher("print", true).matches(list)) {
            // Does nothing when the count of an earlier sheet is still held, so the owner never
            // holds two.
            pending.take(doc);
            loading = true;
            sheet = new CSSStyleSheetImpl(owner);
            sheet->ref();
            sheet->parseString(DOMString(text), strict);
            sheet->setMedia(list);
            sheet->setTitle(owner->getAttribute(makeCombinedId(emptyNamespace, ID_TITLE)));
            // Only the parsing of the text is over here. The sheet may itself still be loading,
            // which the last check asks before the count goes back.
            loading = false;
        }
        list->deref();
    }
    // Without a sheet there is nothing to wait for either: a count an earlier sheet still held goes too.
    if (!loading && (!sheet || !sheet->isLoading()))
        pending.giveBack(doc);
}

} // namespace DOM
