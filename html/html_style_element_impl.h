#ifndef ORVEL_HTML_HTML_STYLE_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_STYLE_ELEMENT_IMPL_H

#include "core/style_sheet_source.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_element_impl.h"
#include "html/pending_sheet_count.h"

namespace DOM {

// An inline style sheet, rebuilt from the element's text whenever its children change. Like the link element it gives
// back exactly the one pending-sheet count it took.
class HTMLStyleElementImpl : public HTMLElementImpl, public StyleSheetSource {
public:
    explicit HTMLStyleElementImpl(DocumentImpl* document);
    ~HTMLStyleElementImpl() override;

    quint32 id() const override;
    bool notePendingSheet() override;
    bool noteSheetDone() override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void childrenChanged() override;
    void handleAttribute(AttributeEntry* entry) override;
    StyleSheetSource* styleSheetSource() override { return this; }

    void rebuildSheet();
    bool sheetIsLoading() const;
    CSSStyleSheetImpl* sheet() const override { return m_sheet; }
    bool isLoading() const override { return sheetIsLoading(); }
    bool countsAsPending() const { return m_pendingCount.isCounted(); }

private:
    void addPendingSheet() { m_pendingCount.take(document()); }
    void releasePendingSheet() { m_pendingCount.giveBack(document()); }

    CSSStyleSheetImpl* m_sheet = nullptr;
    DOMString m_type;
    QString m_media;
    bool m_loading = false;
    PendingSheetCount m_pendingCount;
};

} // namespace DOM

#endif
