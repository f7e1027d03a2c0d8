#ifndef ORVEL_PLATFORM_VESSA_BROWSER_ARGUMENTS_H
#define ORVEL_PLATFORM_VESSA_BROWSER_ARGUMENTS_H

#include "core/orvel_export.h"

#include <QByteArray>
#include <QMetaType>
#include <QString>
#include <QStringList>

namespace Vessa {

// What a browser adds to a request: the target frame, form posts, history handling, saved
// form state and where the page should open.
class ORVEL_EXPORT BrowserArguments {
public:
    QString frameName() const { return m_frameName; }
    void setFrameName(const QString& frameName) { m_frameName = frameName; }

    QByteArray postData() const { return m_postData; }
    void setPostData(const QByteArray& data) { m_postData = data; }
    QString contentType() const { return m_contentType; }
    void setContentType(const QString& contentType) { m_contentType = contentType; }
    bool doPost() const { return m_doPost; }
    void setDoPost(bool post) { m_doPost = post; }

    bool lockHistory() const { return m_lockHistory; }
    void setLockHistory(bool lock) { m_lockHistory = lock; }
    bool softReload() const { return m_softReload; }
    void setSoftReload(bool soft) { m_softReload = soft; }
    bool redirectedRequest() const { return m_redirectedRequest; }
    void setRedirectedRequest(bool redirected) { m_redirectedRequest = redirected; }

    bool newTab() const { return m_newTab; }
    void setNewTab(bool newTab) { m_newTab = newTab; }
    bool forcesNewWindow() const { return m_forcesNewWindow; }
    void setForcesNewWindow(bool force) { m_forcesNewWindow = force; }

    // The saved state of the page's form controls, handed back to the next load.
    QStringList docState() const { return m_docState; }
    void setDocState(const QStringList& state) { m_docState = state; }

private:
    QString m_frameName;
    QByteArray m_postData;
    QString m_contentType;
    QStringList m_docState;
    bool m_doPost = false;
    bool m_lockHistory = false;
    bool m_softReload = false;
    bool m_redirectedRequest = false;
    bool m_newTab = false;
    bool m_forcesNewWindow = false;
};

} // namespace Vessa

Q_DECLARE_METATYPE(Vessa::BrowserArguments)

#endif
