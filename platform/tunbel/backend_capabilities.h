#ifndef ORVEL_PLATFORM_TUNBEL_BACKEND_CAPABILITIES_H
#define ORVEL_PLATFORM_TUNBEL_BACKEND_CAPABILITIES_H

#include <QString>

namespace Tunbel {

namespace BackendCapabilities {

// Whether the installed multimedia backend says it can play media of this MIME type. Without a
// backend nothing is available.
bool isMimeTypeAvailable(const QString& mimeType);

} // namespace BackendCapabilities

} // namespace Tunbel

#endif
