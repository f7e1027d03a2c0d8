/*
 * Gives the answers of a component without frames: no names, no parts, and a refusal to open a URL
 * in a frame. A subclass that holds frames overrides these.
 */
#include "platform/vessa/browser_host_extension.h"

#include "platform/vessa/part.h"

namespace Vessa {

BrowserHostExtension::BrowserHostExtension(ReadOnlyPart* parent)
    : QObject(parent)
{
}

BrowserHostExtension::~BrowserHostExtension() = default;

QStringList BrowserHostExtension::frameNames() const
{
    return QStringList();
}

const QList<ReadOnlyPart*> BrowserHostExtension::frames() const
{
    return QList<ReadOnlyPart*>();
}

BrowserHostExtension* BrowserHostExtension::findFrameParent(ReadOnlyPart* callingPart, const QString& frame)
{
    Q_UNUSED(callingPart);
    // frameNames() is virtual, so a subclass that only lists its names is already found here.
    // Frames nested in child parts are not searched.
    return frameNames().contains(frame) ? this : nullptr;
}

bool BrowserHostExtension::openUrlInFrame(const QUrl&, const OpenUrlArguments&, const BrowserArguments&)
{
    return false;
}

BrowserHostExtension* BrowserHostExtension::childObject(QObject* object)
{
    return object ? object->findChild<BrowserHostExtension*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

} // namespace Vessa
