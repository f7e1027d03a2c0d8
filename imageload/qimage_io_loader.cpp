#include "imageload/qimage_io_loader.h"

#include "imageload/decoded_image.h"
#include "imageload/image_registry.h"

#include <QBuffer>
#include <QImageReader>

namespace orvelImLoad {

namespace {

// Created empty when the library is loaded.
QStringList g_pluginMimeTypes;
QImageIOLoaderProvider::ServiceSource g_serviceSource;

// FIXME: the desktop's service registry (a query of the service type "QImageIOPlugins" with the
// properties "X-Zamo-ImageFormat" and "X-Zamo-MimeType") is not wired in; until it is, Qt's own
// list of readable MIME types with their format names stands in for it.
QList<ImagePluginService> queryImagePluginServices()
{
    QList<ImagePluginService> services;
    const QList<QByteArray> mimeTypes = QImageReader::supportedMimeTypes();
    for (const QByteArray& mimeType : mimeTypes) {
        ImagePluginService service;
        service.mimeType = QString::fromLatin1(mimeType);
        const QList<QByteArray> formats = QImageReader::imageFormatsForMimeType(mimeType);
        for (const QByteArray& format : formats)
            service.formats << QString::fromLatin1(format);
        services << service;
    }
    return services;
}

QByteArray detectFormat(const QByteArray& data)
{
    QBuffer buffer;
    buffer.setData(data);
    if (!buffer.open(QIODevice::ReadOnly))
        return QByteArray();
    return QImageReader::imageFormat(&buffer);
}

} // namespace

bool QImageIOLoaderProvider::isAcceptedFormat(const QByteArray& format)
{
    static const char* const accepted[] = {"BMP", "TIFF", "JP2", "PNM", "EXR", "XBM", "XPM", "ICO", "SVG", "SVGZ"};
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
    const QList<ImagePluginService> services = g_serviceSource ? g_serviceSource() : queryImagePluginServices();
    for (const ImagePluginService& service : services) {
        if (service.mimeType.isEmpty())
            continue;
        for (const QString& format : service.formats) {
            if (isAcceptedFormat(format.toLatin1())) {
                g_pluginMimeTypes << service.mimeType;
                break;
            }
        }
    }
    return g_pluginMimeTypes;
}

void QImageIOLoaderProvider::setPluginServiceSource(ServiceSource source)
{
    g_serviceSource = std::move(source);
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
