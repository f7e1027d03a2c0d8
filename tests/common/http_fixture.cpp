/*
 * Answers HTTP requests for transfer tests from within the event loop, so a test has to keep that
 * loop running. Bytes of an accepted socket gather in m_buffers until a request is complete; it is
 * then recorded in m_requests, its path is looked up in m_routes, and the handler's Response goes
 * out in one piece or chunk by chunk on a timer. start() has to succeed before url() and port()
 * give an address that can be reached.
 */
#include "tests/common/http_fixture.h"

#include <QDir>
#include <QPointer>
#include <QStandardPaths>
#include <QTcpSocket>
#include <QTimer>
#include <QUrlQuery>

namespace {

// Works bit by bit from the low end, starting with all bits set and inverting the result, as the
// gzip trailer wants it. Empty data gives 0.
quint32 crc32(const QByteArray& data)
{
    quint32 crc = 0xFFFFFFFFu;
    for (char ch : data) {
        crc ^= uchar(ch);
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// qCompress gives a 4-byte length, then a zlib stream: 2 header bytes, raw deflate, adler32.
QByteArray rawDeflate(const QByteArray& data)
{
    const QByteArray z = qCompress(data, 9);
    return z.mid(6, z.size() - 6 - 4);
}

void appendLe32(QByteArray& out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(char((v >> (8 * i)) & 0xFF));
}

} // namespace

// The first header of that name wins, whatever the case of its letters. A missing one gives an
// empty array, which onReadyRead() reads as a length of 0.
QByteArray HttpFixture::Request::header(const QByteArray& name) const
{
    for (const auto& h : headers) {
        if (h.first.compare(name, Qt::CaseInsensitive) == 0)
            return h.second;
    }
    return QByteArray();
}

QString HttpFixture::Request::query(const QString& key) const
{
    return QUrlQuery(url()).queryItemValue(key, QUrl::FullyDecoded);
}

HttpFixture::HttpFixture(QObject* parent)
    : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &HttpFixture::onNewConnection);
}

HttpFixture::~HttpFixture() = default;

bool HttpFixture::start()
{
    // The HTTP disk cache outlives a test run, and a later run may get the same port: its
    // requests must not meet answers cached by an earlier one. Only ever the test-mode cache.
    if (QStandardPaths::isTestModeEnabled())
        QDir(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/http"))
            .removeRecursively();
    return m_server.listen(QHostAddress::LocalHost, 0);
}

QUrl HttpFixture::url(const QString& pathAndQuery) const
{
    // The path goes in last, so an escape such as %20 in it is not taken for a place marker.
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(port()).arg(pathAndQuery));
}

int HttpFixture::requestCount(const QString& path) const
{
    int n = 0;
    for (const Request& r : m_requests) {
        if (r.url().path() == path)
            ++n;
    }
    return n;
}

QByteArray HttpFixture::gzip(const QByteArray& data)
{
    // The size is passed because the header holds zero bytes, where a plain literal would end.
    QByteArray out("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10);
    out += rawDeflate(data);
    appendLe32(out, crc32(data));
    appendLe32(out, quint32(data.size()));
    return out;
}

QByteArray HttpFixture::deflate(const QByteArray& data)
{
    // HTTP's "deflate" is the zlib format.
    return qCompress(data, 9).mid(4);
}

void HttpFixture::onNewConnection()
{
    while (QTcpSocket* socket = m_server.nextPendingConnection()) {
        // Makes the socket outlive m_server and go in the QObject destructor, after the
        // connections to this are cut; otherwise its disconnected signal could reach m_buffers
        // when that is already destroyed.
        socket->setParent(this);
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            m_buffers.remove(socket);
            socket->deleteLater();
        });
    }
}

void HttpFixture::onReadyRead(QTcpSocket* socket)
{
    QByteArray& buffer = m_buffers[socket];
    buffer += socket->readAll();
    const int end = buffer.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    const QList<QByteArray> lines = buffer.left(end).split('\n');
    Request request;
    const QList<QByteArray> first = lines.first().trimmed().split(' ');
    if (first.size() < 2)
        return;
    request.method = first.at(0);
    request.target = first.at(1);
    for (int i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines.at(i).trimmed();
        const int colon = line.indexOf(':');
        if (colon > 0)
            request.headers.append(qMakePair(line.left(colon).trimmed(), line.mid(colon + 1).trimmed()));
    }
    const int length = request.header("Content-Length").toInt();
    // The body starts at end + 4, behind the blank line: with end at 50 and a Content-Length of
    // 10, 64 bytes are needed. Until then the buffer is kept for the next call.
    if (buffer.size() < end + 4 + length)
        return;
    request.body = buffer.mid(end + 4, length);
    // Done before respond(), which may close the socket and so remove the hash entry that buffer
    // refers to.
    buffer.clear();
    m_requests.append(request);
    respond(socket, request);
}

void HttpFixture::respond(QTcpSocket* socket, const Request& request)
{
    const QString path = request.url().path();
    Response response;
    auto it = m_routes.constFind(path);
    if (it == m_routes.constEnd()) {
        response.status = 404;
        response.reason = "Not Found";
        response.body = "no route";
    } else {
        response = it.value()(request);
    }
    QByteArray body = response.body;
    if (response.encoding == "gzip")
        body = gzip(body);
    else if (response.encoding == "deflate")
        body = deflate(body);

    QByteArray head = "HTTP/1.1 " + QByteArray::number(response.status) + ' ' + response.reason + "\r\n";
    for (const auto& h : response.headers)
        head += h.first + ": " + h.second + "\r\n";
    if (!response.encoding.isEmpty())
        head += "Content-Encoding: " + response.encoding + "\r\n";
    head += "Connection: close\r\n";
    if (!response.chunks.isEmpty()) {
        head += "Transfer-Encoding: chunked\r\n\r\n";
        socket->write(head);
        sendChunks(socket, response.chunks, response.chunkDelayMs);
        return;
    }
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    socket->write(head);
    if (request.method != "HEAD")
        socket->write(body);
    socket->disconnectFromHost();
}

// Sends one chunk per call and passes the rest on by timer: two chunks with a delay of 20 ms go
// out at about 0 and 20 ms, and the end follows at 40 ms. The client may hang up in between, hence
// the guarded pointer.
void HttpFixture::sendChunks(QTcpSocket* socket, QList<QByteArray> chunks, int delayMs)
{
    QPointer<QTcpSocket> guard(socket);
    if (!guard || guard->state() != QAbstractSocket::ConnectedState)
        return;
    if (chunks.isEmpty()) {
        socket->write("0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const QByteArray chunk = chunks.takeFirst();
    // The size is in hex, 26 bytes being 1a. An empty chunk would read as the end of the body.
    socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
    socket->flush();
    QTimer::singleShot(delayMs, this, [this, guard, chunks, delayMs] {
        if (guard)
            sendChunks(guard, chunks, delayMs);
    });
}
