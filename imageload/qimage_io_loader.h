#ifndef ORVEL_IMAGELOAD_QIMAGE_IO_LOADER_H
#define ORVEL_IMAGELOAD_QIMAGE_IO_LOADER_H

#include "imageload/frame_format.h"
#include "imageload/image_loader.h"

#include <QImage>
#include <QStringList>

namespace orvelImLoad {

// Reads the formats without a decoder of their own through Qt's image reader, limited to a fixed
// list. Asked only after the native decoders declined.
class QImageIOLoaderProvider : public ImageLoaderProvider {
public:
    int group() const override { return Plugin; }
    ImageLoader* sniff(const QByteArray& buffered) override;

    static bool isAcceptedFormat(const QByteArray& format);
    // The MIME types the installed image plug-ins add, as the desktop's service registry describes
    // them; computed once, again while it comes out empty.
    static QStringList pluginMimeTypes();
    // Forgets the computed list, so that the next call asks the registry again.
    static void forgetPluginMimeTypes();
};

class QImageIOLoader : public ImageLoader {
public:
    int consume(const unsigned char* data, int length) override;
    int endOfData() override;

    // Maps a decoded image to a frame format; Mono images become Indexed8. False for any other format.
    static bool mapImageFormat(QImage& image, FrameFormat& format);

private:
    QByteArray m_file;
    QImage m_decoded;
};

} // namespace orvelImLoad

#endif
