#ifndef ORVEL_RENDERING_BORDER_PAINTING_H
#define ORVEL_RENDERING_BORDER_PAINTING_H

// The border painter itself is part of RenderObject (render_object.h); this is its shared state.

namespace orvel {

// How many dotted and dashed tiles the process-wide cache keeps.
constexpr int borderTileCacheLimit = 30;
// Frees the tile cache; RenderObject::cleanup calls it at shut-down.
void releaseBorderTileCache();
// Tiles cached now, for tests.
int borderTileCacheSize();

} // namespace orvel

#endif
