// The state a host keeps for each history entry: written into the host's data stream when the
// user leaves a page, read back when the user returns. Hosts keep these bytes, often on disk,
// so the field order and types never change; child frames nest their own state as byte arrays.

#include "core/document_impl.h"
#include "html/html_part_container_element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_page_cache.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/vessa/browser_extension.h"
#include "view/orvel_view.h"

#include <QDataStream>

#include <algorithm>

namespace {

// Everything one saved entry holds, in stream order.
struct HistoryState {
    QUrl url;
    qint32 scrollX = 0;
    qint32 scrollY = 0;
    qint32 contentsWidth = 0;
    qint32 contentsHeight = 0;
    qint32 marginWidth = 0;
    qint32 marginHeight = 0;
    qint32 focusIndex = -1;
    qint64 cacheId = 0;
    QString encoding;
    QString sheetSet;
    QStringList docState;
    qint32 zoom = 100;
    qint32 fontScale = 100;
    QString httpHeaders;
    QString pageServices;
    QString pageReferrer;
    bool sslInUse = false;
    QString sslPeerChain;
    QString sslPeerIp;
    QString sslCipher;
    QString sslProtocolVersion;
    QString sslCipherUsedBits;
    QString sslCipherBits;
    QString sslCertErrors;
    QString sslParentIp;
    QString sslParentCert;
    qint32 frameCount = 0;
    QStringList frameNames;
    QStringList frameTypes;
    QStringList frameServices;
    QList<QUrl> frameUrls;
    QList<QByteArray> frameStates;
    QList<qint32> frameKinds;

    // How many child records the lists describe without reading past any of them; and whether
    // they all agree with the frame count.
    int usableFrames() const
    {
        const int shortest = std::min({frameNames.size(), frameTypes.size(), frameServices.size(), frameUrls.size(),
            frameStates.size(), frameKinds.size()});
        return std::max(0, std::min(int(frameCount), shortest));
    }
    bool listsAgree() const
    {
        for (int size : {frameNames.size(), frameTypes.size(), frameServices.size(), frameUrls.size(),
                 frameStates.size(), frameKinds.size()})
            if (size != frameCount)
                return false;
        return true;
    }
};

// The stream's own list encoding, read element by element: a count from a damaged or hostile
// stream never sizes an allocation, and reading stops at the first element that is not there.
template <typename T> QDataStream& readList(QDataStream& stream, QList<T>& list)
{
    list.clear();
    quint32 count = 0;
    stream >> count;
    for (quint32 i = 0; i < count && stream.status() == QDataStream::Ok; ++i) {
        T value;
        stream >> value;
        if (stream.status() != QDataStream::Ok)
            break;
        list.append(value);
    }
    return stream;
}

QDataStream& readList(QDataStream& stream, QStringList& list)
{
    return readList<QString>(stream, static_cast<QList<QString>&>(list));
}

void readState(QDataStream& stream, HistoryState& s)
{
    stream >> s.url >> s.scrollX >> s.scrollY >> s.contentsWidth >> s.contentsHeight >> s.marginWidth >> s.marginHeight
        >> s.focusIndex >> s.cacheId >> s.encoding >> s.sheetSet;
    readList(stream, s.docState);
    stream >> s.zoom >> s.fontScale >> s.httpHeaders >> s.pageServices >> s.pageReferrer >> s.sslInUse >> s.sslPeerChain
        >> s.sslPeerIp >> s.sslCipher >> s.sslProtocolVersion >> s.sslCipherUsedBits >> s.sslCipherBits
        >> s.sslCertErrors >> s.sslParentIp >> s.sslParentCert >> s.frameCount;
    readList(stream, s.frameNames);
    readList(stream, s.frameTypes);
    readList(stream, s.frameServices);
    readList(stream, s.frameUrls);
    readList(stream, s.frameStates);
    readList(stream, s.frameKinds);
}

// The record takes the saved name, component and kind of child i and waits for its element.
void takeSavedFrame(orvel::ChildFrame* record, const HistoryState& state, int i)
{
    record->restoredFromHistory = true;
    record->frameName = state.frameNames.at(i);
    record->componentName = state.frameServices.at(i);
    record->kind = state.frameKinds.at(i);
}

// The scroll position and the form state reach the next load through the part's arguments.
void passOnToNextLoad(OrvelPart* part, Vessa::BrowserExtension* extension, const HistoryState& state)
{
    Vessa::OpenUrlArguments args = part->arguments();
    args.setXOffset(state.scrollX);
    args.setYOffset(state.scrollY);
    part->setArguments(args);
    if (extension) {
        Vessa::BrowserArguments browserArgs = extension->browserArguments();
        browserArgs.setDocState(state.docState);
        extension->setBrowserArguments(browserArgs);
    }
}

// A frame's saved state, or its saved URL when the state cannot be handed back.
void giveChildItsState(orvel::ChildFrame* frame, const QUrl& url, const QByteArray& state)
{
    if (!frame->childPart)
        return;
    frame->complete = false;
    if (frame->browserExtension && !state.isEmpty()) {
        QDataStream childStream(state);
        frame->browserExtension->restoreState(childStream);
    } else {
        frame->childPart->openUrl(url);
    }
}

} // namespace

qint64 OrvelPart::cacheId() const
{
    return d->pageCacheId;
}

bool OrvelPart::restored() const
{
    return d->restoredPage;
}

void OrvelPart::saveState(QDataStream& stream)
{
    OrvelView* view = d->viewRef;
    stream << url() << qint32(view ? view->contentsX() : 0) << qint32(view ? view->contentsY() : 0)
           << qint32(view ? view->contentsWidth() : 0) << qint32(view ? view->contentsHeight() : 0)
           << qint32(view ? view->marginWidth() : 0) << qint32(view ? view->marginHeight() : 0);

    qint32 focusIndex = -1;
    if (!d->focusRestored && d->savedFocusIndex >= 0)
        focusIndex = d->savedFocusIndex;
    else if (d->documentImpl && d->documentImpl->focusNode())
        focusIndex = qint32(d->documentImpl->nodeIndexInDocument(d->documentImpl->focusNode()));
    stream << focusIndex << qint64(d->pageCacheId);

    // The document leaves password values out of its control state.
    const QStringList docState = d->documentImpl ? d->documentImpl->formStateList() : QStringList();
    stream << d->encodingName << d->usedSheetSet << docState;

    stream << qint32(d->zoomPercent) << qint32(d->fontScalePercent) << d->httpHeaders << d->pageServices
           << d->pageReferrerText << d->sslInUse << d->sslPeerChain << d->sslPeerIp << d->sslCipher
           << d->sslProtocolVersion << d->sslCipherUsedBits << d->sslCipherBits << d->sslCertErrors << d->sslParentIp
           << d->sslParentCert;

    QStringList names;
    QStringList types;
    QStringList services;
    QList<QUrl> urls;
    QList<QByteArray> states;
    QList<qint32> kinds;
    for (const orvel::ChildFrame* record : qAsConst(d->frames)) {
        if (!record->childPart)
            continue;
        names << record->frameName;
        types << record->contentType;
        services << record->componentName;
        urls << record->childPart->url();
        QByteArray state;
        QDataStream childStream(&state, QIODevice::WriteOnly);
        if (record->browserExtension)
            record->browserExtension->saveState(childStream);
        states << state;
        kinds << qint32(record->kind);
    }
    stream << qint32(names.size()) << names << types << services << urls << states << kinds;
}

void OrvelPart::restoreState(QDataStream& stream)
{
    const qint64 oldCacheId = d->pageCacheId;
    HistoryState state;
    readState(stream, state);

    if (OrvelView* view = d->viewRef) {
        view->setMarginWidth(state.marginWidth);
        view->setMarginHeight(state.marginHeight);
    }
    d->savedFocusIndex = state.focusIndex;
    d->focusRestored = false;
    d->pageCacheId = state.cacheId;
    d->encodingName = state.encoding;
    d->usedSheetSet = state.sheetSet;

    const int zoom = qBound(100, int(state.zoom), 300);
    if (zoom != d->zoomPercent) {
        d->zoomPercent = zoom;
        updateZoomFactor();
    }
    setFontScaleFactor(state.fontScale);

    d->httpHeaders = state.httpHeaders;
    d->pageServices = state.pageServices;
    d->pageReferrerText = state.pageReferrer;
    d->sslInUse = state.sslInUse;
    d->sslPeerChain = state.sslPeerChain;
    d->sslPeerIp = state.sslPeerIp;
    d->sslCipher = state.sslCipher;
    d->sslProtocolVersion = state.sslProtocolVersion;
    d->sslCipherUsedBits = state.sslCipherUsedBits;
    d->sslCipherBits = state.sslCipherBits;
    d->sslCertErrors = state.sslCertErrors;
    d->sslParentIp = state.sslParentIp;
    d->sslParentCert = state.sslParentCert;
    if (d->browserExt)
        emit d->browserExt->setPageSecurity(state.sslInUse ? Encrypted : NotCrypted);

    d->complete = false;
    d->loadEventSent = false;

    // Frame URLs come from bytes the host kept: they pass the same check as any frame request,
    // and only a frame's own engine part ever runs script, never a URL read back from history.
    const int count = state.usableFrames();
    for (int i = 0; i < count; ++i) {
        const QUrl& url = state.frameUrls.at(i);
        if (isJavascriptUrl(url.toString()) || !checkLinkSecurity(url))
            state.frameUrls[i] = QUrl();
    }

    const bool inPlace = state.cacheId == oldCacheId && state.listsAgree() && state.frameCount == d->frames.size();
    if (inPlace) {
        d->redirectTimer.stop();
        for (orvel::ChildFrame* record : qAsConst(d->frames))
            record->complete = false;
        for (int i = 0; i < count; ++i) {
            orvel::ChildFrame* record = d->frames.at(i);
            if (record->frameName != state.frameNames.at(i) || record->contentType != state.frameTypes.at(i)) {
                takeSavedFrame(record, state, i);
                processObjectRequest(record, state.frameUrls.at(i), state.frameTypes.at(i));
            }
            giveChildItsState(record, state.frameUrls.at(i), state.frameStates.at(i));
        }
        passOnToNextLoad(this, d->browserExt, state);
        if (OrvelView* view = d->viewRef) {
            view->resizeContents(state.contentsWidth, state.contentsHeight);
            view->setContentsPos(state.scrollX, state.scrollY);
        }
        setUrl(state.url);
        return;
    }

    closeUrl();
    d->cleared = false;
    clear();
    d->encodingName = state.encoding;
    d->usedSheetSet = state.sheetSet;

    for (int i = 0; i < count; ++i) {
        auto* record = new orvel::ChildFrame;
        takeSavedFrame(record, state, i);
        d->frames.append(record);
        // Frames show an engine part from the start, as when their element loads them, so that
        // the saved page and state have a part to go to.
        if (record->kind == orvel::ChildFrame::KindFrame || record->kind == orvel::ChildFrame::KindIFrame)
            giveFrameEnginePart(record);
        processObjectRequest(record, state.frameUrls.at(i), state.frameTypes.at(i));
        record->restoredFromHistory = true;
        giveChildItsState(record, state.frameUrls.at(i), state.frameStates.at(i));
    }

    passOnToNextLoad(this, d->browserExt, state);

    OrvelPageCache* cache = OrvelPageCache::instance();
    if (cache && cache->entryComplete(state.cacheId)) {
        restoreURL(state.url);
    } else {
        d->restoredPage = true;
        openUrl(state.url);
        d->restoredPage = false;
    }
}
