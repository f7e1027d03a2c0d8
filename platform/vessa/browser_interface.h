#ifndef ORVEL_PLATFORM_VESSA_BROWSER_INTERFACE_H
#define ORVEL_PLATFORM_VESSA_BROWSER_INTERFACE_H

#include <QObject>
#include <QVariant>

namespace Vessa {

// What a browser host lets its components ask of it beyond the extension's signals. The host
// subclasses it with properties ("historyLength") and invokable methods ("goHistory(int)").
class BrowserInterface : public QObject {
    Q_OBJECT
public:
    explicit BrowserInterface(QObject* parent = nullptr);
    ~BrowserInterface() override;

    // Calls the host's method of that name with the argument (an int, unsigned int, bool or
    // string variant; an invalid variant calls it without argument). Nothing happens when the
    // host has no such method.
    void callMethod(const char* name, const QVariant& argument);
};

} // namespace Vessa

#endif
