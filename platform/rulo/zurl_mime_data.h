#ifndef ORVEL_PLATFORM_RULO_ZURL_MIME_DATA_H
#define ORVEL_PLATFORM_RULO_ZURL_MIME_DATA_H

#include <QMap>
#include <QString>

class QMimeData;

// Transfer metadata ("referrer", ...) that travels with dragged or copied URLs, so that the
// receiver fetches them as the source would have.
namespace ZUrlMimeData {

using MetaDataMap = QMap<QString, QString>;

// The MIME format the metadata is stored under.
QString metaDataFormat();
void setMetaData(const MetaDataMap& metaData, QMimeData* mimeData);
MetaDataMap metaDataFromMimeData(const QMimeData* mimeData);

} // namespace ZUrlMimeData

#endif
