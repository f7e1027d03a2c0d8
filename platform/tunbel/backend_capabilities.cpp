#include "platform/tunbel/backend_capabilities.h"

#include <QMediaPlayer>

namespace Tunbel {

namespace BackendCapabilities {

bool isMimeTypeAvailable(const QString& mimeType)
{
    const QString type = mimeType.trimmed().toLower();
    if (type.isEmpty())
        return false;
    // Backends answer "maybe" for a container they can open when no codecs are named; that is
    // as sure as they get for a bare MIME type.
    return QMediaPlayer::hasSupport(type) != QMultimedia::NotSupported;
}

} // namespace BackendCapabilities

} // namespace Tunbel
