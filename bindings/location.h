#ifndef ORVEL_BINDINGS_LOCATION_H
#define ORVEL_BINDINGS_LOCATION_H

// The location object of a window, made on first read and kept by the window.
//
// FIXME: its properties and methods come with the location bindings; until then it only knows its frame.

#include "bindings/dom_object.h"

#include <QPointer>

namespace orvel {
class ChildFrame;
}

namespace Sarv {

class Location : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    Location(ExecState* exec, orvel::ChildFrame* frame);
    orvel::ChildFrame* frame() const { return m_frame; }

private:
    QPointer<orvel::ChildFrame> m_frame;
};

} // namespace Sarv

#endif
