#ifndef ORVEL_PLATFORM_RULO_HTTP_WORKER_H
#define ORVEL_PLATFORM_RULO_HTTP_WORKER_H

#include "platform/rulo/worker.h"

#include <QByteArray>
#include <QList>
#include <QNetworkReply>
#include <QUrl>

class QNetworkRequest;

namespace Rulo {

// http: and https: over the process-wide network access manager. Redirections are followed
// here, hop by hop, so that each target is vetted and announced before its data; cookies go
// through the shared cookie store rather than the manager's jar.
class HttpWorker : public Worker {
    Q_OBJECT
public:
    explicit HttpWorker(TransferJob* job);
    ~HttpWorker() override;

    void start() override;
    void abort() override;

    // The "expire-date" of a response: from Cache-Control max-age, else Expires, else a
    // heuristic from Last-Modified, else one minute; "now" for no-cache and no-store answers.
    static QDateTime expireDate(const QList<QNetworkReply::RawHeaderPair>& headers, const QDateTime& now);

private:
    QNetworkRequest buildRequest();
    void sendRequest();
    void dropReply();

    void onMetaDataChanged();
    void onReadyRead();
    void onFinished();

    // Once per hop, when the status is known; false when the worker must stop here.
    bool handleHeaders();
    bool followRedirect(const QUrl& target);
    void setResponseMetaData();
    bool deliverBody(const QByteArray& bytes);
    bool flushSniffed();
    void finishWithNetworkError(QNetworkReply::NetworkError error);

    QUrl m_currentUrl;
    QByteArray m_method;
    QByteArray m_body;
    bool m_sendBody = false;
    bool m_cookiesEnabled = true;
    QNetworkReply* m_reply = nullptr;
    bool m_headersDone = false;
    int m_status = 0;
    int m_redirects = 0;
    bool m_needSniff = false;
    QByteArray m_sniffBuffer;
    qint64 m_bodyBytes = 0;
    QString m_sslErrorText;
};

} // namespace Rulo

#endif
