#ifndef ORVEL_PLATFORM_VESSA_BROWSER_RUN_H
#define ORVEL_PLATFORM_VESSA_BROWSER_RUN_H

#include "platform/rulo/job.h"
#include "platform/rulo/zrun.h"
#include "platform/vessa/browser_arguments.h"
#include "platform/vessa/open_url_arguments.h"
#include "platform/vessa/part.h"
#include "platform/zservice/zservice.h"

#include <QPointer>

#include <functional>

namespace Rulo {
class FileCopyJob;
} // namespace Rulo

namespace Vessa {

// The run a browser starts for a URL whose type it does not know yet: it fetches (posting the
// form data when there is any) until the type is known, then calls foundMimeType with the
// transfer suspended. For a type the browser cannot show, handleNonEmbeddable asks whether to
// save or open the document.
class BrowserRun : public ZRun {
    Q_OBJECT
public:
    enum AskSaveResult { Save = 0, Open = 1, Cancel = 2 };
    enum NonEmbeddableResult { Handled = 0, NotHandled = 1, Delayed = 2 };

    // removeReferrer drops the "referrer" metadata from the request. trustedSource is kept for
    // callers only: whatever the source, a run never executes what it opens.
    BrowserRun(const QUrl& url, const OpenUrlArguments& arguments, const BrowserArguments& browserArguments,
        ReadOnlyPart* part, QWidget* window, bool removeReferrer, bool trustedSource, bool hideErrorDialog = false);
    ~BrowserRun() override;

    OpenUrlArguments& arguments() { return m_arguments; }
    BrowserArguments& browserArguments() { return m_browserArguments; }
    ReadOnlyPart* part() const { return m_part; }
    bool hideErrorDialog() const { return m_hideErrorDialog; }
    bool isTrustedSource() const { return m_trustedSource; }
    // Whether the server asked for the document to be saved ("attachment").
    bool serverSuggestsSave() const;

    // Asks save, open or cancel. Save: save() with the suggested name, Handled. Cancel:
    // Handled. Open: NotHandled, with the application the user chose in selectedService (null
    // when the choice is still to be made); for a posted form, whose answer cannot be fetched
    // again, the run opens the answer it holds by itself and says Delayed.
    NonEmbeddableResult handleNonEmbeddable(const QString& mimeType, ZService::Ptr* selectedService = nullptr);

    // Copies the source URL to the destination (overwriting it) with the metadata; failures
    // are shown to the user with the window as parent.
    static Rulo::FileCopyJob* saveUrlUsingRulo(
        const QUrl& source, const QUrl& destination, QWidget* window, const QMap<QString, QString>& metaData);
    // Asks the user for a destination and saves the URL there.
    static void saveUrl(
        const QUrl& url, const QString& suggestedFileName, QWidget* window, const OpenUrlArguments& arguments);

    // Tests give the destination through this hook instead of a file dialog; an empty URL
    // cancels.
    using SaveDestinationHook = std::function<QUrl(const QUrl& url, const QString& suggestedFileName)>;
    static void setSaveDestinationTestHook(const SaveDestinationHook& hook);

protected:
    void init() override;
    void scanFile() override;
    void handleError(Rulo::Job* job) override;
    void handleInitError(int errorCode, const QString& message) override;
    // Saves the document; the base asks for a destination.
    virtual void save(const QUrl& url, const QString& suggestedFileName);

private:
    OpenUrlArguments m_arguments;
    BrowserArguments m_browserArguments;
    QPointer<ReadOnlyPart> m_part;
    bool m_removeReferrer;
    bool m_trustedSource;
    bool m_hideErrorDialog;
};

} // namespace Vessa

#endif
