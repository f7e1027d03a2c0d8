#include "part/child_frame.h"

#include "part/script_proxy.h"

namespace orvel {

ChildFrame::ChildFrame(QObject* parent)
    : QObject(parent)
{
}

ChildFrame::~ChildFrame() = default;

} // namespace orvel
