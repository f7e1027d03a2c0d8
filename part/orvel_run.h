#ifndef ORVEL_PART_ORVEL_RUN_H
#define ORVEL_PART_ORVEL_RUN_H

// Finds the MIME type of what a child frame or object is asked to load, and hands every result
// back to the parent part for the record it serves. Like every run it never executes what it
// fetched: a type no component shows is only saved or opened with an application the user chose.

#include "platform/vessa/browser_run.h"

class OrvelPart;

namespace orvel {
class ChildFrame;
}

class OrvelRun : public Vessa::BrowserRun {
    Q_OBJECT
public:
    OrvelRun(OrvelPart* part, orvel::ChildFrame* frame, const QUrl& url, const Vessa::OpenUrlArguments& arguments,
        const Vessa::BrowserArguments& browserArguments, bool hideErrorDialog);
    ~OrvelRun() override;

    orvel::ChildFrame* childFrame() const { return m_frame; }

protected:
    void foundMimeType(const QString& type) override;
    void handleError(Rulo::Job* job) override;
    void handleInitError(int errorCode, const QString& message) override;
    void save(const QUrl& url, const QString& suggestedFileName) override;

private:
    OrvelPart* enginePart() const;
    void settle();
    void fail();

    // The record outlives the run, or aborts it when it goes.
    orvel::ChildFrame* m_frame;
};

#endif
