#ifndef ORVEL_TESTS_SETTINGS_LIST_SERVER_H
#define ORVEL_TESTS_SETTINGS_LIST_SERVER_H

#include <QByteArray>
#include <QTcpServer>
#include <QUrl>

// Serves one fixed HTTP answer on 127.0.0.1 to every request, then closes the connection:
// enough to stand for a filter-list server that answers with a page or an error page.
class ListServer : public QTcpServer {
    Q_OBJECT
public:
    ListServer(int status, const QByteArray& body);
    QUrl url(const QString& path) const;
    int requestCount() const { return m_requests; }

private:
    void answer();

    QByteArray m_response;
    int m_requests = 0;
};

#endif
