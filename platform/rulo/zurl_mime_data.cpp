/*
 * Packs the metadata map into bytes with QDataStream under one application format and reads it
 * back the same way, so writer and reader must agree on the map type; null data, a missing format
 * or a broken stream gives an empty map.
 */
#include "platform/rulo/zurl_mime_data.h"

#include <QDataStream>
#include <QMimeData>

namespace ZUrlMimeData {

QString metaDataFormat()
{
    return QStringLiteral("application/x-rulo-metadata");
}

void setMetaData(const MetaDataMap& metaData, QMimeData* mimeData)
{
    if (!mimeData)
        return;
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << metaData;
    mimeData->setData(metaDataFormat(), bytes);
}

MetaDataMap metaDataFromMimeData(const QMimeData* mimeData)
{
    MetaDataMap result;
    if (!mimeData || !mimeData->hasFormat(metaDataFormat()))
        return result;
    QDataStream stream(mimeData->data(metaDataFormat()));
    stream >> result;
    if (stream.status() != QDataStream::Ok)
        return MetaDataMap();
    return result;
}

} // namespace ZUrlMimeData
