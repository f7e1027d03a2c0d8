#ifndef ORVEL_PLATFORM_VESSA_OPEN_URL_ARGUMENTS_H
#define ORVEL_PLATFORM_VESSA_OPEN_URL_ARGUMENTS_H

#include "core/orvel_export.h"

#include <QMap>
#include <QMetaType>
#include <QString>

namespace Vessa {

// How a component is asked to open a URL: the expected MIME type, whether to reload, where to
// scroll to, the metadata handed on to the transfer, and whether the user asked for it.
class ORVEL_EXPORT OpenUrlArguments {
public:
    QString mimeType() const { return m_mimeType; }
    void setMimeType(const QString& mimeType) { m_mimeType = mimeType; }

    bool reload() const { return m_reload; }
    void setReload(bool reload) { m_reload = reload; }

    int xOffset() const { return m_xOffset; }
    void setXOffset(int x) { m_xOffset = x; }
    int yOffset() const { return m_yOffset; }
    void setYOffset(int y) { m_yOffset = y; }

    // True unless said otherwise: most requests come from the user.
    bool actionRequestedByUser() const { return m_actionRequestedByUser; }
    void setActionRequestedByUser(bool byUser) { m_actionRequestedByUser = byUser; }

    QMap<QString, QString>& metaData() { return m_metaData; }
    const QMap<QString, QString>& metaData() const { return m_metaData; }

private:
    QString m_mimeType;
    QMap<QString, QString> m_metaData;
    int m_xOffset = 0;
    int m_yOffset = 0;
    bool m_reload = false;
    bool m_actionRequestedByUser = true;
};

} // namespace Vessa

Q_DECLARE_METATYPE(Vessa::OpenUrlArguments)

#endif
