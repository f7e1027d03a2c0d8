#ifndef ORVEL_TOOLS_RENDER_PNG_OUTPUT_H
#define ORVEL_TOOLS_RENDER_PNG_OUTPUT_H

#include <memory>

class QImage;
class QString;

namespace orvelTools {

// Writes an opaque image (QImage::Format_RGB32) as an 8-bit RGB PNG, unfiltered and lightly
// compressed: a tall page's image written with the general PNG writer's adaptive filters takes
// longer than laying the page out and painting it, and even unfiltered, one thread deflating it
// takes longer than the rest of the run, so bands of rows are deflated side by side into the one
// stream. False when the file cannot be written.
bool writeOpaquePng(const QImage& image, const QString& path);

// The same file, deflated while the image is still being painted: the bands are deflated on
// threads as soon as rowsDone() says their rows are final, and finish() deflates what is left and
// writes the file. The image is read in place (a copy would leave the painter a buffer of its own):
// it must outlive the writer, and rows once done must not change.
class OpaquePngWriter {
public:
    explicit OpaquePngWriter(const QImage& image);
    ~OpaquePngWriter();
    OpaquePngWriter(const OpaquePngWriter&) = delete;
    OpaquePngWriter& operator=(const OpaquePngWriter&) = delete;

    // Rows 0 to rows - 1 are final.
    void rowsDone(int rows);
    // All rows are final; false when the image or the file cannot be written. Call it once.
    bool finish(const QString& path);

private:
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace orvelTools

#endif
