#ifndef ORVEL_PART_PART_STYLE_SHEET_LOADER_H
#define ORVEL_PART_PART_STYLE_SHEET_LOADER_H

// Fetches the user's own style sheet through a document's loader and hands its text to the
// part's document when it arrives. Nobody holds the loader: it deletes itself once the sheet
// arrived or failed.

#include "loader/cached_object.h"

#include <QPointer>

class OrvelPart;

namespace orvel {

class CachedCSSStyleSheet;
class DocLoader;

class PartStyleSheetLoader : public CachedObjectClient {
public:
    PartStyleSheetLoader(OrvelPart* part, const DOM::DOMString& url, DocLoader* loader);
    ~PartStyleSheetLoader() override;
    PartStyleSheetLoader(const PartStyleSheetLoader&) = delete;
    PartStyleSheetLoader& operator=(const PartStyleSheetLoader&) = delete;

    void setStyleSheet(const DOM::DOMString& url, const DOM::DOMString& sheet, const DOM::DOMString& charset,
        const DOM::DOMString& mimeType) override;
    void error(int code, const QString& text) override;

private:
    // Deletes the loader once its sheet is done with.
    void finish();
    // Deletes it once control is back in the event loop.
    void deleteSoon();

    QPointer<OrvelPart> m_part;
    CachedCSSStyleSheet* m_sheet = nullptr;
    quint64 m_serial = 0;
    bool m_constructing = false;
    bool m_finished = false;
};

} // namespace orvel

#endif
