#ifndef ORVEL_PART_CHILD_FRAME_H
#define ORVEL_PART_CHILD_FRAME_H

// The record a part keeps of each of its frames and embedded objects, and the record a
// top-level part keeps of itself for its script environment.

#include "core/orvel_export.h"
#include "platform/vessa/browser_arguments.h"
#include "platform/vessa/open_url_arguments.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>

class OrvelPart;
class OrvelRun;
class ScriptProxy;

namespace DOM {
class HTMLPartContainerElementImpl;
}

namespace Vessa {
class BrowserExtension;
class ReadOnlyPart;
class ScriptableExtension;
} // namespace Vessa

namespace orvel {

class ORVEL_EXPORT ChildFrame : public QObject {
    Q_OBJECT
public:
    // Stored as a plain integer in history, so a damaged stream may hold any value.
    enum Kind { KindFrame = 0, KindIFrame = 1, KindObject = 2 };

    explicit ChildFrame(QObject* parent = nullptr);
    // Aborts a running MIME run; the child part itself belongs to the parent part.
    ~ChildFrame() override;

    const char* typeString() const;
    void dump(int indent) const;
    static void dumpFrameTree(OrvelPart* part);

    // The element is a QObject too; the guard notices when the page drops it.
    QPointer<DOM::HTMLPartContainerElementImpl> element;
    QPointer<Vessa::BrowserExtension> browserExtension;
    QPointer<Vessa::ScriptableExtension> scriptingExtension;
    QPointer<Vessa::ReadOnlyPart> childPart;
    QString componentName;
    QString contentType;
    std::unique_ptr<ScriptProxy> scriptProxy;
    bool complete = false;
    QString frameName;
    Vessa::OpenUrlArguments openArguments;
    Vessa::BrowserArguments browsingArguments;
    QPointer<OrvelRun> mimeRun;
    int kind = KindFrame;
    QStringList parameters;
    // Rebuilt from history: the next request only hands the existing child widget back.
    bool restoredFromHistory = false;
    // The host hears the open-URL notice when the next load of the frame starts.
    bool notifyOnLoad = false;
    bool redirectPending = false;
};

} // namespace orvel

#endif
