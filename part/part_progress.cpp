// Load progress across a page and its frames, and the user style sheet.

#include "core/document_impl.h"
#include "loader/cached_object.h"
#include "loader/doc_loader.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "part/part_style_sheet_loader.h"
#include "platform/rulo/stat_job.h"
#include "platform/vessa/browser_extension.h"
#include "platform/zi18n/zi18n.h"
#include "settings/orvel_settings.h"

#include <QDateTime>

namespace {

// Image requests of the part's own document are what load progress counts.
bool countsForProgress(const PartInternals* d, orvel::DocLoader* loader, orvel::CachedObject* object)
{
    // The loader comparison keeps out images requested by other documents. A part without a
    // document counts nothing.
    return object && object->type() == orvel::CachedObject::Image && d->documentImpl
        && d->documentImpl->docLoader() == loader;
}

OrvelPart* topPartOf(OrvelPart* part)
{
    // A part without a parent is its own top.
    while (OrvelPart* up = part->parentPart())
        part = up;
    return part;
}

} // namespace

void OrvelPart::slotLoaderRequestStarted(orvel::DocLoader* loader, orvel::CachedObject* object)
{
    if (!countsForProgress(d, loader, object))
        return;
    // Ancestors count the request too, so an image in a frame two levels down adds one to three
    // parts and the topmost totals cover the whole page.
    for (OrvelPart* part = this; part; part = part->parentPart())
        ++part->d->totalObjects;
    PartInternals* top = topPartOf(this)->d;
    // A running timer is left alone: restarting it would push the update back for as long as new
    // requests kept arriving within 200 ms.
    if (top->loadedObjects <= top->totalObjects && !top->progressTimer.isActive())
        top->progressTimer.start(200);
}

void OrvelPart::slotLoaderRequestDone(orvel::DocLoader* loader, orvel::CachedObject* object)
{
    if (countsForProgress(d, loader, object)) {
        for (OrvelPart* part = this; part; part = part->parentPart())
            ++part->d->loadedObjects;
        PartInternals* top = topPartOf(this)->d;
        if (top->loadedObjects <= top->totalObjects && top->jobPercent <= 100 && !top->progressTimer.isActive())
            top->progressTimer.start(200);
    }
    // Requests of every type get this far, not just images, since any of them may be the last one
    // the page waited for. One without a document cannot be assigned to a page.
    if (!d->documentImpl || !loader || !loader->document())
        return;
    // A request of this page or of a page in one of its frames may be what it waited for.
    for (OrvelPart* part = loader->document()->part(); part; part = part->parentPart()) {
        if (part == this) {
            checkCompleted();
            return;
        }
    }
}

void OrvelPart::slotProgressUpdate()
{
    unsigned long long percent = d->jobPercent;
    // The page's own data makes up a quarter of the figure and the images three quarters. With the
    // data at 100 and 5 of 10 images loaded, 1500 / 40 gives 37, plus 25 makes 62. The condition
    // also keeps the divisor above zero; with no image outstanding the data percentage stands
    // alone.
    if (d->loadedObjects < d->totalObjects)
        percent = d->loadedObjects * 300 / (4 * d->totalObjects) + d->jobPercent / 4;
    if (d->statusMessagesOn) {
        if (d->complete) {
            emit d->browserExt->infoMessage(zi18n("Page loaded."));
        } else if (d->loadedObjects < d->totalObjects && percent > 74) {
            // The image count is held back until the figure reaches 75. With the page data at 100
            // that takes two thirds of the images: 2 of 3 give 50 + 25 = 75, while 1 of 2 gives
            // only 62.
            emit d->browserExt->infoMessage(
                zi18np("%1 Image of %2 loaded.", "%1 Images of %2 loaded.", d->loadedObjects, d->totalObjects));
        }
    }
    // A complete page reports 100 whatever the counters say.
    emit d->browserExt->loadingProgress(d->complete ? 100 : int(percent));
}

void OrvelPart::slotJobSpeed(ZJob* job, unsigned long speed)
{
    Q_UNUSED(job);
    d->jobSpeed = speed;
    if (!parentPart())
        setStatusBarText(d->statusTexts[PriorityOverride], PriorityOverride);
}

void OrvelPart::slotJobPercent(ZJob* job, unsigned long percent)
{
    Q_UNUSED(job);
    d->jobPercent = unsigned(percent);
    // Frames only store their percentage; their share in the page's progress comes through the
    // image counters. A delay of 0 replaces a pending 200 ms wait, so the update follows on the
    // next pass of the event loop.
    if (!parentPart())
        d->progressTimer.start(0);
}

void OrvelPart::slotJobDone(ZJob* job)
{
    Q_UNUSED(job);
    // The data being complete does not finish the page: with 0 of 4 images loaded the figure is
    // 25.
    d->jobPercent = 100;
    if (!parentPart())
        d->progressTimer.start(0);
}

void OrvelPart::setUserStyleSheet(const QUrl& url)
{
    if (d->documentImpl && d->documentImpl->docLoader())
        new orvel::PartStyleSheetLoader(this, DOM::DOMString(url.toString()), d->documentImpl->docLoader());
}

void OrvelPart::setUserStyleSheet(const QString& css)
{
    // This overload takes the text of the sheet, whereas the QUrl overload fetches it from an
    // address.
    if (d->documentImpl)
        d->documentImpl->setUserStyleSheet(css);
}

void OrvelPart::slotUserSheetStatDone(ZJob* job)
{
    if (job->error()) {
        showError(job);
        return;
    }
    auto* statJob = qobject_cast<Rulo::StatJob*>(job);
    // A job of another type yields an empty entry, which is treated like a missing modification
    // time.
    const Rulo::UDSEntry entry = statJob ? statJob->statResult() : Rulo::UDSEntry();
    // Without a modification time the sheet may have changed at any time, so it is read again.
    if (entry.contains(Rulo::UDSEntry::UDS_MODIFICATION_TIME)) {
        const QDateTime modified
            = QDateTime::fromSecsSinceEpoch(entry.numberValue(Rulo::UDSEntry::UDS_MODIFICATION_TIME));
        // An equal time means the sheet is unchanged. On the first run userSheetTime is still
        // invalid, so the sheet is read.
        if (d->userSheetTime.isValid() && modified <= d->userSheetTime)
            return;
        d->userSheetTime = modified;
    }
    // The QUrl wrapper selects the overload that fetches; a plain string would be taken for the
    // sheet's text.
    if (d->settingsCopy)
        setUserStyleSheet(QUrl(d->settingsCopy->userStyleSheet()));
}
