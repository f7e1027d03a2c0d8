#ifndef ORVEL_TESTS_TOOLS_SHEET_SERVER_H
#define ORVEL_TESTS_TOOLS_SHEET_SERVER_H

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QTcpServer>
#include <QUrl>

class QTcpSocket;

// Serves pages and style sheets on 127.0.0.1, each path with the content type it was given; a
// path marked as never answered keeps its connection open without a reply, as a stalled server
// does. Unknown paths get 404.
class SheetServer : public QTcpServer {
    Q_OBJECT
public:
    SheetServer();
    void serve(const QString& path, const QByteArray& contentType, const QByteArray& body);
    void neverAnswer(const QString& path) { m_stalled.append(path); }
    // The path is answered with the status and an HTML page of its own, then the connection is
    // closed, as small servers answer a missing file.
    void serveStatus(const QString& path, int status, const QByteArray& body);
    QUrl url(const QString& path) const;

private:
    void answer(QTcpSocket* socket);

    struct Entry {
        QByteArray contentType;
        QByteArray body;
        int status = 200;
    };
    QHash<QString, Entry> m_entries;
    QList<QString> m_stalled;
};

#endif
