#ifndef ORVEL_PLATFORM_RULO_SCHEDULER_H
#define ORVEL_PLATFORM_RULO_SCHEDULER_H

namespace Rulo {

class SimpleJob;

// Priorities of jobs not yet started: lower values go first (network requests of negative
// priority are sent ahead of others, positive ones after).
class Scheduler {
public:
    static void setJobPriority(SimpleJob* job, int priority);
};

} // namespace Rulo

#endif
