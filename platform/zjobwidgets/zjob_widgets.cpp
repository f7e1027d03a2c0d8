/*
 * Keeps a job's window in a dynamic property on the job itself, so the record goes away with the
 * job.
 */
#include "platform/zjobwidgets/zjob_widgets.h"

#include "platform/zcoreaddons/zjob.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

const char windowPropertyName[] = "orvel_job_window";

} // namespace

Q_DECLARE_METATYPE(QPointer<QWidget>)

namespace ZJobWidgets {

void setWindow(ZJob* job, QWidget* widget)
{
    if (!job)
        return;
    // Passing a null widget stores a null pointer, so window() then answers null as for a job
    // never given one.
    job->setProperty(windowPropertyName, QVariant::fromValue(QPointer<QWidget>(widget)));
}

QWidget* window(ZJob* job)
{
    if (!job)
        return nullptr;
    return job->property(windowPropertyName).value<QPointer<QWidget>>().data();
}

} // namespace ZJobWidgets
