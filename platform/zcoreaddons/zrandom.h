#ifndef ORVEL_PLATFORM_ZCOREADDONS_ZRANDOM_H
#define ORVEL_PLATFORM_ZCOREADDONS_ZRANDOM_H

#include <QString>

namespace ZRandom {

// `length` characters drawn from the ASCII letters and digits (safe in header lines, file names
// and MIME boundaries); empty for a length of 0 or less.
QString randomString(int length);

} // namespace ZRandom

#endif
