#ifndef ORVEL_HTML_PENDING_SHEET_COUNT_H
#define ORVEL_HTML_PENDING_SHEET_COUNT_H

namespace DOM {

class DocumentImpl;

// Gives one pending-sheet count back to the document. While the document itself is being destroyed (its loader is
// already gone) nothing waits for sheets any more, so the count only goes down and no style update runs on the
// half-destroyed tree.
void givePendingSheetBack(DocumentImpl* document, bool quietly = false);

// The one pending-sheet count a sheet owner may hold: taken at most once, given back exactly once.
class PendingSheetCount {
public:
    bool isCounted() const { return m_counted; }
    void take(DocumentImpl* document);
    void giveBack(DocumentImpl* document, bool quietly = false);

private:
    bool m_counted = false;
};

} // namespace DOM

#endif
