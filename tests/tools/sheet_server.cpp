/*
 * Answers HTTP requests on a loopback port from a table of replies keyed by path. New connections
 * are wired to answer(), which gathers the request on the socket itself, looks its path up and
 * writes one reply. Connections share the table, so a path must be registered before it is
 * requested.
 */
#include "sheet_server.h"

#include <QTcpSocket>

SheetServer::SheetServer()
{
    // With no port given the system picks a free one, which url() reads back.
    listen(QHostAddress::LocalHost);
    connect(this, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* socket = nextPendingConnection()) {
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

void SheetServer::serve(const QString& path, const QByteArray& contentType, const QByteArray& body)
{
    m_entries.insert(path, Entry {contentType, body});
}

QUrl SheetServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void SheetServer::serveStatus(const QString& path, int status, const QByteArray& body)
{
    m_entries.insert(path, Entry {"text/html", body, status});
}

void SheetServer::answer(QTcpSocket* socket)
{
    // A request may arrive in pieces, so the bytes so far stay in a socket property until the
    // blank line that ends the headers.
    const QByteArray request = socket->property("request").toByteArray() + socket->readAll();
    socket->setProperty("request", request);
    if (!request.contains("\r\n\r\n") || socket->property("answered").toBool())
        return;
    socket->setProperty("answered", true);
    const QList<QByteArray> words = request.left(request.indexOf("\r\n")).split(' ');
    // "GET /a.css HTTP/1.1" gives /a.css, matched exactly, any query string included.
    const QString path = words.size() > 1 ? QString::fromLatin1(words.at(1)) : QString();
    if (m_stalled.contains(path))
        return;
    const auto it = m_entries.constFind(path);
    QByteArray reply;
    if (it == m_entries.constEnd()) {
        reply = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    } else if (it->status != 200) {
        reply = "HTTP/1.0 " + QByteArray::number(it->status) + " Status\r\nContent-Type: " + it->contentType
            + "\r\nContent-Length: " + QByteArray::number(it->body.size()) + "\r\nConnection: close\r\n\r\n" + it->body;
    } else {
        reply = "HTTP/1.1 200 OK\r\nContent-Type: " + it->contentType
            + "\r\nContent-Length: " + QByteArray::number(it->body.size()) + "\r\nConnection: close\r\n\r\n" + it->body;
    }
    socket->write(reply);
    // The socket closes only once the pending reply bytes are written.
    socket->disconnectFromHost();
}
