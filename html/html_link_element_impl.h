#ifndef ORVEL_HTML_HTML_LINK_ELEMENT_IMPL_H
#define ORVEL_HTML_HTML_LINK_ELEMENT_IMPL_H

#include "core/style_sheet_source.h"
#include "css/css_style_sheet_impl.h"
#include "html/html_element_impl.h"
#include "html/pending_sheet_count.h"
#include "loader/cached_object.h"

namespace orvel {
class CachedCSSStyleSheet;
}

namespace DOM {

// A link to an external style sheet, fetched through the document's loader, or to the page icon. While its sheet loads
// it counts once among the document's pending sheets, and it gives back exactly that one count, whichever way the load
// ends or the element goes.
class HTMLLinkElementImpl : public orvel::CachedObjectClient, public HTMLElementImpl, public StyleSheetSource {
public:
    explicit HTMLLinkElementImpl(DocumentImpl* document);
    ~HTMLLinkElementImpl() override;

    quint32 id() const override;
    bool notePendingSheet() override;
    bool noteSheetDone() override;
    void insertedIntoDocument() override;
    void removedFromDocument() override;
    void handleAttribute(AttributeEntry* entry) override;
    StyleSheetSource* styleSheetSource() override { return this; }

    void setStyleSheet(
        const DOMString& url, const DOMString& sheet, const DOMString& charset, const DOMString& mimetype) override;
    void error(int code, const QString& text) override;

    void loadLinkedResource();
    bool sheetIsLoading() const;
    CSSStyleSheetImpl* sheet() const override { return m_sheet; }
    bool isLoading() const override { return sheetIsLoading(); }
    bool isStyleSheetLink() const override { return m_requested; }
    DOMString href() const { return m_href; }
    QString media() const { return m_media; }
    // A request was made for the current sheet: the link is a style-sheet link to the sheet list.
    bool isRequested() const { return m_requested; }
    // The request is outstanding and the sheet has not arrived.
    bool requestPending() const { return m_loading; }
    bool isAlternate() const override { return m_alternate; }
    bool isDisabled() const override { return m_disabled; }
    // The document's sheet list enables a link whose title it chose as the preferred set.
    void setDisabledState(bool disabled) { m_disabled = disabled; }
    bool countsAsPending() const { return m_pendingCount.isCounted(); }

private:
    void setDisabledAttribute(bool disabled);
    void releaseSheet();
    void dropCachedSheet();
    void finishLoading();
    void addPendingSheet() { m_pendingCount.take(document()); }
    void releasePendingSheet() { m_pendingCount.giveBack(document()); }

    orvel::CachedCSSStyleSheet* m_cachedSheet = nullptr;
    CSSStyleSheetImpl* m_sheet = nullptr;
    DOMString m_href;
    QString m_media;
    bool m_disabled = false;
    bool m_loading = false;
    bool m_alternate = false;
    bool m_requested = false;
    PendingSheetCount m_pendingCount;
};

} // namespace DOM

#endif
