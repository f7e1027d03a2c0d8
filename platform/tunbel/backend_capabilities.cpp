/*
 * Normalizes a MIME type and asks the multimedia library whether it may play.
 */
#include "platform/tunbel/backend_capabilities.h"

#include "platform/tunbel/multimedia_library.h"

namespace Tunbel {

namespace BackendCapabilities {

bool isMimeTypeAvailable(const QString& mimeType)
{
    const QString type = mimeType.trimmed().toLower();
    // Blank input is refused without asking the library.
    return !type.isEmpty() && MultimediaLibrary::mayPlay(type);
}

} // namespace BackendCapabilities

} // namespace Tunbel
