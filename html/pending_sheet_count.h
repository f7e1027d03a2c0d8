#ifndef ORVEL_HTML_PENDING_SHEET_COUNT_H
#define ORVEL_HTML_PENDING_SHEET_COUNT_H

#include "core/document_impl.h"

namespace DOM {

// Gives one pending-sheet count back to the document. While the document itself is being destroyed (its loader is
// already gone) nothing waits for sheets any more, so the count only goes down and no style update runs on the
// half-destroyed tree.
inline void givePendingSheetBack(DocumentImpl* document, bool quietly = false)
{
    if (!document)
        return;
    if (quietly || !document->docLoader()) {
        document->setPendingSheetCount(qMax(0, document->pendingSheetCount() - 1));
        return;
    }
    document->styleSheetLoaded();
}

} // namespace DOM

#endif
