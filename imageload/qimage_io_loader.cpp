#include "imageload/qimage_io_loader.h"

#include "imageload/decoded_image.h"
#include "imageload/image_registry.h"
#include "platform/zservice/zservice_type_trader.h"

#include <QBuffer>
#include <QImageReader>

namespace orvelImLoad {

namespace {

// Created empty when the library is loaded.
QStringList g_pluginMimeTypes;

QByteArray detectFormat(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QByteArray();
    return QImageReader::imageFormat(&buffer);
}

// Vector images are drawn, not decoded: at their natural size a wide banner costs as much as a
// large photo, and many are never painted at all (hidden, or off the part of the page shown).
bool isVectorFormat(const QByteArray& format)
{
    return qstricmp(format.constData(), "svg") == 0 || qstricmp(format.constData(), "svgz") == 0;
}

// The image Qt's reader makes of the whole file, as endOfData reads it.
QImage readWhole(const QByteArray& file, const QByteArray& format)
{
    QBuffer buffer;
    buffer.setData(file);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer, format);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    return image;
}

} // namespace

bool QImageIOLoaderProvider::isAcceptedFormat(const QByteArray& format)
{
    // Qt names the portable any-map family by its three members; "PNM" stays for the plug-in
    // descriptions that name the family.
    static const char* const accepted[]
        = {"BMP", "TIFF", "JP2", "PNM", "PBM", "PGM", "PPM", "EXR", "XBM", "XPM", "ICO", "SVG", "SVGZ"};
    for (const char* name : accepted) {
        if (qstricmp(format.constData(), name) == 0)
            return true;
    }
    return false;
}

ImageLoader* QImageIOLoaderProvider::sniff(const QByteArray& buffered)
{
    const QByteArray format = detectFormat(buffered);
    if (format.isEmpty() || !isAcceptedFormat(format))
        return nullptr;
    return new QImageIOLoader;
}

QStringList QImageIOLoaderProvider::pluginMimeTypes()
{
    if (!g_pluginMimeTypes.isEmpty())
        return g_pluginMimeTypes;
    const ZService::List services = ZServiceTypeTrader::self()->query(QStringLiteral("QImageIOPlugins"));
    for (const ZService::Ptr& service : services) {
        const QStringList formats = service->property(QStringLiteral("X-Zamo-ImageFormat")).toStringList();
        const QString mimeType = service->property(QStringLiteral("X-Zamo-MimeType")).toString();
        if (mimeType.isEmpty())
            continue;
        for (const QString& format : formats) {
            if (isAcceptedFormat(format.toLatin1())) {
                g_pluginMimeTypes << mimeType;
                break;
            }
        }
    }
    return g_pluginMimeTypes;
}

void QImageIOLoaderProvider::forgetPluginMimeTypes()
{
    g_pluginMimeTypes.clear();
}

int QImageIOLoader::consume(const unsigned char* data, int length)
{
    m_file.append(reinterpret_cast<const char*>(data), length);
    return length;
}

bool QImageIOLoader::mapImageFormat(QImage& image, FrameFormat& format)
{
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB)
        image = image.convertToFormat(QImage::Format_Indexed8);
    switch (image.format()) {
    case QImage::Format_RGB32:
        format = FrameFormat(Rgb);
        return true;
    case QImage::Format_ARGB32:
        format = FrameFormat(Argb);
        return true;
    case QImage::Format_ARGB32_Premultiplied:
        format = FrameFormat(ArgbPremultiplied);
        return true;
    case QImage::Format_Indexed8:
        format = FrameFormat(Palette8, image.colorTable());
        return true;
    default:
        return false;
    }
}

int QImageIOLoader::endOfData()
{
    QBuffer buffer(&m_file);
    if (!buffer.open(QIODevice::ReadOnly))
        return DecodeError;
    const QByteArray format = QImageReader::imageFormat(&buffer);
    buffer.seek(0);
    QImageReader reader(&buffer, format);
    if (!reader.canRead())
        return DecodeError;

    const QSize announced = reader.size();
    const bool sizeKnown = announced.width() >= 0 && announced.height() >= 0;
    if (sizeKnown) {
        if (!ImageRegistry::isSizeAllowed(announced.width(), announced.height()))
            return DecodeError;
        m_image->reportSize(announced.width(), announced.height());
        // The reader draws a vector image at the size it announces, always with premultiplied
        // alpha: the frame is known without drawing it, and is drawn when first painted.
        if (isVectorFormat(format) && !announced.isEmpty()) {
            m_image->deliverDeferredFrame(announced.width(), announced.height(), FrameFormat(ArgbPremultiplied), 1,
                [file = m_file, format] { return readWhole(file, format); });
            return DecodeDone;
        }
    }
    if (!reader.read(&m_decoded))
        m_decoded = QImage();
    if (!sizeKnown) {
        if (m_decoded.isNull() || !ImageRegistry::isSizeAllowed(m_decoded.width(), m_decoded.height()))
            return DecodeError;
        m_image->reportSize(m_decoded.width(), m_decoded.height());
    }
    if (sizeKnown && !m_decoded.isNull() && m_decoded.size() != announced) {
        // The header promised another size than the pixels have: the pixels win.
        if (!ImageRegistry::isSizeAllowed(m_decoded.width(), m_decoded.height()))
            return DecodeError;
        m_image->reportSize(m_decoded.width(), m_decoded.height());
    }
    FrameFormat frameFormat;
    if (m_decoded.isNull() || !mapImageFormat(m_decoded, frameFormat))
        return DecodeError;
    m_image->beginFrame(m_decoded.width(), m_decoded.height(), frameFormat);
    m_image->deliverImage(1, m_decoded);
    return DecodeDone;
}

} // namespace orvelImLoad
