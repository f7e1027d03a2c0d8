#ifndef ORVEL_TESTS_COMMON_HTTP_FIXTURE_H
#define ORVEL_TESTS_COMMON_HTTP_FIXTURE_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;

// A small HTTP/1.1 server on 127.0.0.1 for transfer tests. Each request gets one answer and
// the connection is closed after it. Handlers are registered per path (without query).
class HttpFixture : public QObject {
    Q_OBJECT
public:
    struct Request {
        QByteArray method;
        QByteArray target; // path and query as sent
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        QByteArray header(const QByteArray& name) const;
        QUrl url() const { return QUrl(QString::fromLatin1(target)); }
        QString query(const QString& key) const;
    };
    struct Response {
        int status = 200;
        QByteArray reason = "OK";
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        // When not empty: sent with chunked transfer coding, one chunk every chunkDelayMs.
        QList<QByteArray> chunks;
        int chunkDelayMs = 20;
        // "gzip" or "deflate": the body is compressed and Content-Encoding set.
        QByteArray encoding;
        Response& header(const QByteArray& name, const QByteArray& value)
        {
            headers.append(qMakePair(name, value));
            return *this;
        }
        // A page served as text/html.
        static Response html(const QByteArray& body)
        {
            Response response;
            response.header("Content-Type", "text/html");
            response.body = body;
            return response;
        }
    };
    using Handler = std::function<Response(const Request&)>;

    explicit HttpFixture(QObject* parent = nullptr);
    ~HttpFixture() override;

    bool start();
    QUrl url(const QString& pathAndQuery) const;
    quint16 port() const { return m_server.serverPort(); }

    void route(const QString& path, Handler handler) { m_routes.insert(path, std::move(handler)); }
    QList<Request> requests() const { return m_requests; }
    Request lastRequest() const { return m_requests.isEmpty() ? Request() : m_requests.last(); }
    int requestCount(const QString& path) const;
    void clearRequests() { m_requests.clear(); }

    static QByteArray gzip(const QByteArray& data);
    static QByteArray deflate(const QByteArray& data);

private:
    void onNewConnection();
    void onReadyRead(QTcpSocket* socket);
    void respond(QTcpSocket* socket, const Request& request);
    void sendChunks(QTcpSocket* socket, QList<QByteArray> chunks, int delayMs);

    QTcpServer m_server;
    QHash<QString, Handler> m_routes;
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<Request> m_requests;
};

#endif
