/*
 * Keeps the document's number of awaited sheets in step with the owners, each of which remembers
 * in a flag whether it is counted.
 */
#include "html/pending_sheet_count.h"

#include "core/document_impl.h"

namespace DOM {

void givePendingSheetBack(DocumentImpl* document, bool quietly)
{
    if (!document)
        return;
    if (quietly || !document->docLoader()) {
        document->setPendingSheetCount(qMax(0, document->pendingSheetCount() - 1));
        return;
    }
    document->styleSheetLoaded();
}

void PendingSheetCount::take(DocumentImpl* document)
{
    if (m_counted)
        return;
    m_counted = true;
    document->addPendingSheet();
}

void PendingSheetCount::giveBack(DocumentImpl* document, bool quietly)
{
    if (!m_counted)
        return;
    // Cleared before the document is told, so a nested call from there returns at once.
    m_counted = false;
    givePendingSheetBack(document, quietly);
}

} // namespace DOM
