#ifndef ORVEL_LOADER_LOADER_H
#define ORVEL_LOADER_LOADER_H

#include "core/dom_string.h"

#include <QBuffer>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <QUrl>

#include <deque>

class ZJob;

namespace Rulo {
class Job;
}

namespace orvel {

class CachedObject;
class DocLoader;

// One running transfer: the job's object, the document loader that asked and the bytes so far.
class LoadRequest {
public:
    LoadRequest(DocLoader* docLoader, CachedObject* object, bool incremental, int priority);
    ~LoadRequest();

    LoadRequest(const LoadRequest&) = delete;
    LoadRequest& operator=(const LoadRequest&) = delete;

    bool incremental;
    int priority;
    QBuffer buffer;
    CachedObject* object;
    DocLoader* docLoader;
};

// Fetches the data of cached objects through transfer jobs. One per process, owned by the cache.
class Loader : public QObject {
    Q_OBJECT
public:
    Loader();
    ~Loader() override;

    void load(DocLoader* docLoader, CachedObject* object, bool incremental = true, int priority = 0);
    void cancelRequests(DocLoader* docLoader);
    // Requests whose job is still to be made count as running.
    int numRequests(DocLoader* docLoader) const;
    // Makes the jobs still waiting first, so that a request is found with its job from the moment it is made.
    ZJob* jobForURL(const DOM::DOMString& url);

    QStringList supportedImageTypes() const { return m_supportedImageTypes; }

    // The referrer a request from this page may carry to dest: never credentials or the
    // fragment, and nothing from a secure page to an insecure one.
    static QString referrerFor(const QUrl& page, const QUrl& dest);
    // A URL as it may appear in the log: without user name and password.
    static QString urlForLog(const QString& url);

Q_SIGNALS:
    void requestStarted(orvel::DocLoader* docLoader, orvel::CachedObject* object);
    void requestDone(orvel::DocLoader* docLoader, orvel::CachedObject* object);
    void requestFailed(orvel::DocLoader* docLoader, orvel::CachedObject* object);

private Q_SLOTS:
    void slotFinished(ZJob* job);
    void slotMimetype(Rulo::Job* job, const QString& type);
    void slotData(Rulo::Job* job, const QByteArray& data);

private:
    // Posted when a request waits: makes the jobs of the requests made since the event loop last ran.
    void waitingJobsDue();
    // Makes the jobs of the waiting requests, in the order of the requests.
    void startWaitingJobs();
    void startJob(LoadRequest* request);
    static bool mayRefer(const QUrl& page, const QUrl& dest);
    // referrerFor(page, dest), kept for the last page that asked.
    QString referrerOf(const QUrl& page, const QUrl& dest);
    static void recordFinalUrl(CachedObject* object, ZJob* job);

    QHash<ZJob*, LoadRequest*> m_requests;
    // Requests of documents without a component, whose job is made when the event loop next runs: a job starts
    // from the event loop anyway, and a page parsed and dropped before that costs no job to make and kill.
    std::deque<LoadRequest*> m_waiting;
    bool m_waitingJobsPosted = false;
    QStringList m_supportedImageTypes;
    QUrl m_referrerPage;
    QString m_referrerText;
};

} // namespace orvel

// The signals' arguments, for queued connections and signal spies.
Q_DECLARE_OPAQUE_POINTER(orvel::DocLoader*)
Q_DECLARE_METATYPE(orvel::DocLoader*)
Q_DECLARE_OPAQUE_POINTER(orvel::CachedObject*)
Q_DECLARE_METATYPE(orvel::CachedObject*)

#endif
