/*
 * Hands a priority on to the job; a null job is ignored.
 */
#include "platform/rulo/scheduler.h"

#include "platform/rulo/job.h"

namespace Rulo {

void Scheduler::setJobPriority(SimpleJob* job, int priority)
{
    if (job)
        job->setPriority(priority);
}

} // namespace Rulo
