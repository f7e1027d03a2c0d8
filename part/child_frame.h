#ifndef ORVEL_PART_CHILD_FRAME_H
#define ORVEL_PART_CHILD_FRAME_H

// The record a part keeps of each of its frames and embedded objects, and the record a
// top-level part keeps of itself for its script environment.
// FIXME: the element, the run, the service and the loading state join the record with the
// child frames and embedded objects themselves.

#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class ScriptProxy;

namespace Vessa {
class ReadOnlyPart;
}

namespace orvel {

class ChildFrame : public QObject {
    Q_OBJECT
public:
    enum Kind { KindFrame = 0, KindIFrame = 1, KindObject = 2 };

    explicit ChildFrame(QObject* parent = nullptr);
    ~ChildFrame() override;

    Kind kind = KindFrame;
    QString name;
    QPointer<Vessa::ReadOnlyPart> childPart;
    // The host hears the open-URL notice when the next load of the frame starts.
    bool notifyOnLoad = false;
    std::unique_ptr<ScriptProxy> scriptProxy;
};

} // namespace orvel

#endif
