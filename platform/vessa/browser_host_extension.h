#ifndef ORVEL_PLATFORM_VESSA_BROWSER_HOST_EXTENSION_H
#define ORVEL_PLATFORM_VESSA_BROWSER_HOST_EXTENSION_H

#include "platform/vessa/browser_arguments.h"
#include "platform/vessa/open_url_arguments.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QUrl>

namespace Vessa {

class ReadOnlyPart;

// How a browser host reaches the frames of a component that holds frames: their names, their
// parts, the part that holds a named frame, and opening a URL in one. The base has no frames.
class BrowserHostExtension : public QObject {
    Q_OBJECT
public:
    explicit BrowserHostExtension(ReadOnlyPart* parent = nullptr);
    ~BrowserHostExtension() override;

    virtual QStringList frameNames() const;
    virtual const QList<ReadOnlyPart*> frames() const;
    // The extension of the component that holds the frame named `frame` and that `callingPart`
    // may navigate, or null.
    virtual BrowserHostExtension* findFrameParent(ReadOnlyPart* callingPart, const QString& frame);
    virtual bool openUrlInFrame(
        const QUrl& url, const OpenUrlArguments& arguments, const BrowserArguments& browserArguments);

    static BrowserHostExtension* childObject(QObject* object);
};

} // namespace Vessa

#endif
