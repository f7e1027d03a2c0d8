#include "part/part_style_sheet_loader.h"

#include "core/document_impl.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/doc_loader.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"

#include <QTimer>

namespace orvel {

PartStyleSheetLoader::PartStyleSheetLoader(OrvelPart* part, const DOM::DOMString& url, DocLoader* loader)
    : m_part(part)
{
    m_sheet = loader ? loader->requestStyleSheet(url, QString(), "text/css", true) : nullptr;
    // A sheet already in the cache reports at once, from inside addClient: the loader cannot
    // delete itself before it is made, so it goes once control is back in the event loop.
    // A part that goes away cancels its page's requests, so the sheet may never arrive: the
    // part ends its loaders when it goes, instead of leaving them waiting for ever.
    if (part && part->internals())
        part->internals()->sheetLoaders.insert(this);
    m_constructing = true;
    if (m_sheet)
        m_sheet->addClient(this);
    m_constructing = false;
    if (!m_sheet || m_finished)
        deleteSoon();
}

void PartStyleSheetLoader::deleteSoon()
{
    static quint64 s_serial = 0;
    m_serial = ++s_serial;
    if (!m_part) {
        QTimer::singleShot(0, [this] { delete this; });
        return;
    }
    // The part may end the loader first; then the timer finds it gone (or another loader,
    // with another serial, at its address).
    OrvelPart* part = m_part;
    const quint64 serial = m_serial;
    QTimer::singleShot(0, part, [part, loader = this, serial] {
        if (part->internals()->sheetLoaders.contains(loader) && loader->m_serial == serial)
            delete loader;
    });
}

void PartStyleSheetLoader::finish()
{
    if (m_finished)
        return;
    m_finished = true;
    if (!m_constructing)
        delete this;
}

PartStyleSheetLoader::~PartStyleSheetLoader()
{
    if (m_part && m_part->internals())
        m_part->internals()->sheetLoaders.remove(this);
    if (m_sheet)
        m_sheet->removeClient(this);
}

void PartStyleSheetLoader::setStyleSheet(
    const DOM::DOMString&, const DOM::DOMString& sheet, const DOM::DOMString&, const DOM::DOMString&)
{
    // The part may be gone while the sheet was on its way; then the sheet is dropped.
    if (m_part && m_part->xmlDocImpl())
        m_part->xmlDocImpl()->setUserStyleSheet(sheet.string());
    finish();
}

void PartStyleSheetLoader::error(int, const QString&)
{
    finish();
}

} // namespace orvel
