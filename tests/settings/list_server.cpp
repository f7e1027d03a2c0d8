/*
 * Builds the whole response once in the constructor, then sends it to a connection after a read
 * holds the blank line that ends a request header.
 */
#include "list_server.h"

#include <QTcpSocket>

ListServer::ListServer(int status, const QByteArray& body)
{
    m_response = "HTTP/1.1 " + QByteArray::number(status) + (status < 400 ? " OK" : " Not Found")
        + "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size())
        + "\r\nConnection: close\r\n\r\n" + body;
    connect(this, &QTcpServer::newConnection, this, &ListServer::answer);
    // No port is named, so the system picks a free one; url() asks serverPort() for it.
    listen(QHostAddress::LocalHost);
}

QUrl ListServer::url(const QString& path) const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(serverPort()).arg(path));
}

void ListServer::answer()
{
    while (QTcpSocket* socket = nextPendingConnection()) {
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
            // readyRead can fire again on the same socket; the property keeps it to one answer and
            // one count.
            if (!socket->readAll().contains("\r\n\r\n") || socket->property("answered").toBool())
                return;
            socket->setProperty("answered", true);
            ++m_requests;
            socket->write(m_response);
            socket->disconnectFromHost();
        });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
}
