#ifndef ORVEL_PLATFORM_ZI18N_ZI18N_H
#define ORVEL_PLATFORM_ZI18N_ZI18N_H

// The translation calls: zi18n, zi18nc, zi18np, zi18ncp (engine catalog "orvel5") and the
// zi18nd* forms with an explicit catalog.
#include "platform/zi18n/zlocalized_string.h"

#endif
