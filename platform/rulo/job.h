#ifndef ORVEL_PLATFORM_RULO_JOB_H
#define ORVEL_PLATFORM_RULO_JOB_H

#include "platform/rulo/rulo_global.h"
#include "platform/zcoreaddons/zjob.h"

#include <QMap>
#include <QString>
#include <QUrl>

namespace Rulo {

// Key/value texts that travel with a job: outgoing ones tell the transport how to do the
// request ("cache", "accept", "referrer", ...), incoming ones describe the response ("charset",
// "expire-date", "HTTP-Headers", ...).
typedef QMap<QString, QString> MetaData;

// A transfer-framework job: a ZJob with metadata in both directions.
class Job : public ZJob {
    Q_OBJECT
public:
    explicit Job(QObject* parent = nullptr);
    ~Job() override;

    void addMetaData(const QString& key, const QString& value);
    void addMetaData(const QMap<QString, QString>& values);
    void setMetaData(const MetaData& values);
    MetaData outgoingMetaData() const { return m_outgoing; }

    // Incoming metadata, filled by the transport before the first data is delivered.
    MetaData metaData() const { return m_incoming; }
    QString queryMetaData(const QString& key) const { return m_incoming.value(key); }

    QString errorString() const override;

protected:
    void setIncomingMetaData(const QString& key, const QString& value) { m_incoming.insert(key, value); }
    void setErrorAndText(int code, const QString& text)
    {
        setError(code);
        setErrorText(text);
    }

private:
    MetaData m_outgoing;
    MetaData m_incoming;
};

// A job on one URL, started by the event loop after its creator has had the chance to add
// metadata, connect signals and set a priority.
class SimpleJob : public Job {
    Q_OBJECT
public:
    explicit SimpleJob(const QUrl& url, QObject* parent = nullptr);
    ~SimpleJob() override;

    // The URL the job was created for (redirections do not change it).
    QUrl url() const { return m_url; }

    int priority() const { return m_priority; }
    void setPriority(int priority) { m_priority = priority; }

    void start() final;

protected:
    bool isStarted() const { return m_started; }
    // The work itself; runs once, from the event loop or from exec().
    virtual void startJob() = 0;

private:
    QUrl m_url;
    int m_priority = 0;
    bool m_started = false;
};

} // namespace Rulo

#endif
