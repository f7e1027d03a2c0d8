#ifndef ORVEL_PLATFORM_VESSA_BROWSER_EXTENSION_H
#define ORVEL_PLATFORM_VESSA_BROWSER_EXTENSION_H

#include "platform/vessa/browser_arguments.h"
#include "platform/vessa/open_url_arguments.h"
#include "platform/vessa/window_args.h"

#include <QObject>
#include <QUrl>

namespace Vessa {

// The browser side of a component: what the component asks of the browser that embeds it. The
// browser connects to the signals; a component without a browser host has no extension.
class BrowserExtension : public QObject {
    Q_OBJECT
public:
    explicit BrowserExtension(QObject* parent = nullptr)
        : QObject(parent)
    {
    }

Q_SIGNALS:
    // Asks the browser to open the URL in a new window of the given shape.
    void createNewWindow(const QUrl& url, const Vessa::OpenUrlArguments& arguments,
        const Vessa::BrowserArguments& browserArguments, const Vessa::WindowArgs& windowArgs);
};

} // namespace Vessa

#endif
