#ifndef ORVEL_SETTINGS_ORVEL_LOGGING_H
#define ORVEL_SETTINGS_ORVEL_LOGGING_H

#include <QLoggingCategory>

// The one category all engine diagnostics go through. Debug output is off unless the
// process's logging rules turn it on; info, warnings and critical messages are on.
const QLoggingCategory& orvelLoggingCategory();

#endif
