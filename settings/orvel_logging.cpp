#include "settings/orvel_logging.h"

const QLoggingCategory& orvelLoggingCategory()
{
    // Function-local static: constructed once under the compiler's guard, destroyed at exit,
    // usable before any component or registry exists.
    static const QLoggingCategory category("fenwa.orvel", QtInfoMsg);
    return category;
}
