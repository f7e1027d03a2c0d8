#ifndef ORVEL_TOOLS_RENDER_PNG_OUTPUT_H
#define ORVEL_TOOLS_RENDER_PNG_OUTPUT_H

class QImage;
class QString;

namespace orvelTools {

// Writes an opaque image (QImage::Format_RGB32) as an 8-bit RGB PNG, unfiltered and lightly
// compressed: a tall page's image written with the general PNG writer's adaptive filters takes
// longer than laying the page out and painting it, and even unfiltered, one thread deflating it
// takes longer than the rest of the run, so bands of rows are deflated side by side into the one
// stream. False when the file cannot be written.
bool writeOpaquePng(const QImage& image, const QString& path);

} // namespace orvelTools

#endif
