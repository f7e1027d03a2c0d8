#ifndef ORVEL_PLATFORM_VESSA_BROWSER_OPEN_OR_SAVE_QUESTION_H
#define ORVEL_PLATFORM_VESSA_BROWSER_OPEN_OR_SAVE_QUESTION_H

#include "platform/zservice/zservice.h"

#include <QString>
#include <QUrl>

#include <functional>

class QWidget;

namespace Vessa {

// Asks what to do with a document the browser cannot show: save it, open it with an
// application (the desktop's choice for the type, or another the user picks later), or
// cancel.
class BrowserOpenOrSaveQuestion {
public:
    enum Result { Save = 0, Open = 1, Cancel = 2 };
    enum Feature { BasicFeatures = 0, ServerSuggestsSave = 1 };

    BrowserOpenOrSaveQuestion(QWidget* parent, const QUrl& url, const QString& mimeType);
    ~BrowserOpenOrSaveQuestion();

    void setSuggestedFileName(const QString& fileName) { m_suggestedFileName = fileName; }
    void setFeatures(int features) { m_features = features; }

    Result askOpenOrSave();
    // The application chosen with Open; null when the user is to pick one.
    ZService::Ptr selectedService() const { return m_selectedService; }

    // Everything the question shows, handed to the test hook.
    struct Request {
        QWidget* parent = nullptr;
        QUrl url;
        QString mimeType;
        QString suggestedFileName;
        bool serverSuggestsSave = false;
        // The desktop's application for the type (entry name), empty when there is none.
        QString defaultApplication;
    };
    struct Answer {
        Result result = Cancel;
        // For Open: the application's entry name; empty to leave the choice open.
        QString application;
    };
    using TestHook = std::function<Answer(const Request&)>;
    static void setTestHook(const TestHook& hook);

    // The service record of an application's desktop entry; null when there is none.
    static ZService::Ptr applicationService(const QString& entryName);

private:
    QWidget* m_parent;
    QUrl m_url;
    QString m_mimeType;
    QString m_suggestedFileName;
    int m_features = BasicFeatures;
    ZService::Ptr m_selectedService;
};

} // namespace Vessa

#endif
