#ifndef ORVEL_RENDERING_RENDER_UNLINK_H
#define ORVEL_RENDERING_RENDER_UNLINK_H

namespace orvel {

class RenderObject;

// The first half of detaching a render object: it leaves its counters, its float and positioned
// lists, its parent and its element, but lives on. Answers the parent that dissolved while the
// object left, which the caller detaches once it is done with the object.
RenderObject* unlinkFromTree(RenderObject* object);

} // namespace orvel

#endif
