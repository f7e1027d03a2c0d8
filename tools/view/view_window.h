#ifndef ORVEL_TOOLS_VIEW_VIEW_WINDOW_H
#define ORVEL_TOOLS_VIEW_VIEW_WINDOW_H

// A browser window around one top-level part: it answers what the part asks of its host
// (open a URL, in a frame or in a new window, show a status text), keeps the history of the
// pages it showed, and offers the host's actions (Back, Forward, Reload, Stop, Copy, Print,
// Quit) with their usual keys.

#include "platform/vessa/browser_arguments.h"
#include "platform/vessa/browser_extension.h"
#include "platform/vessa/browser_interface.h"
#include "platform/vessa/open_url_arguments.h"
#include "platform/vessa/window_args.h"
#include "platform/zxmlgui/zxmlgui_client.h"

#include <QByteArray>
#include <QList>
#include <QMainWindow>
#include <QUrl>

class OrvelPart;
class QAction;
class QLabel;
class ZXMLGUIFactory;

namespace Vessa {
class ReadOnlyPart;
}

class ViewWindow;

// What scripts reach of the host: the length of its history and moves through it.
class ViewWindowInterface : public Vessa::BrowserInterface {
    Q_OBJECT
    Q_PROPERTY(uint historyLength READ historyLength)
public:
    explicit ViewWindowInterface(ViewWindow* window);
    uint historyLength() const;
    Q_INVOKABLE void goHistory(int steps);

private:
    ViewWindow* m_window;
};

class ViewWindow : public QMainWindow, public ZXMLGUIClient {
    Q_OBJECT
public:
    explicit ViewWindow(QWidget* parent = nullptr);
    ~ViewWindow() override;

    OrvelPart* part() const { return m_part; }
    // Makes the page's view width by height, the window around it as large as it needs; the
    // window may be resized freely afterwards.
    void setViewSize(int width, int height);

    // Opens the URL in the window as a new history entry, with the arguments a link or a form
    // gave (the post data of a form included).
    void openUrl(const QUrl& url, const Vessa::OpenUrlArguments& arguments = Vessa::OpenUrlArguments(),
        const Vessa::BrowserArguments& browserArguments = Vessa::BrowserArguments());

    // The history: the entries shown so far and the one shown now.
    int historyLength() const { return m_history.size(); }
    int historyIndex() const { return m_historyIndex; }
    QUrl historyUrl(int index) const;
    // Moves steps entries through the history (negative: back); 0 reloads. Steps that lead
    // out of the history do nothing.
    void goHistory(int steps);

    QString statusText() const;

    // Opens the window's first page as a person starts the program with it: from the application's
    // event loop, which must be running, so that closing the last window, or Quit, ends the program
    // at once whatever is still loading. A first page that cannot be loaded is reported on the
    // standard error and ends the program with status 1; one not complete after waitMilliseconds
    // once parsed is reported and stays, as far as it came.
    void openFirstPage(const QUrl& url, int waitMilliseconds);

    // Shows a local plain-text file (a page's source, as View Source hands it over) in a new
    // window of the tool; the desktop's applications are the host's choice only for what this
    // declines: other types and remote files. The file is read at once.
    static bool showPlainText(const QUrl& url, const QString& mimeType, QWidget* window);

    // No one is there to answer: the pages' alert, confirm and prompt show nothing and answer
    // undefined, on every page the window shows and in every window it opens.
    void setUnattended();
    bool isUnattended() const { return m_unattended; }

    QAction* backAction() const { return m_back; }
    QAction* forwardAction() const { return m_forward; }
    QAction* reloadAction() const { return m_reload; }
    QAction* stopAction() const { return m_stop; }
    QAction* copyAction() const { return m_copy; }
    QAction* printAction() const { return m_print; }
    QAction* quitAction() const { return m_quit; }

Q_SIGNALS:
    // A window this one opened for a page (a link to a new window, a script's window.open).
    void windowOpened(ViewWindow* window);

protected:
    void showEvent(QShowEvent* event) override;

private:
    struct Entry {
        QUrl url;
        Vessa::OpenUrlArguments arguments;
        Vessa::BrowserArguments browserArguments;
        // The part's saved state (scroll position, form contents) once the entry was left.
        QByteArray state;
    };

    void createActions();
    void connectPart();
    // The page closed its window: the part is no longer the window's to use or delete.
    void dropPart();
    void load(const Entry& entry);
    void saveCurrentState();
    void updateHistoryActions();
    void openRequested(
        const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments);
    void newWindowRequested(const QUrl& url, const Vessa::OpenUrlArguments& arguments,
        const Vessa::BrowserArguments& browserArguments, const Vessa::WindowArgs& windowArgs,
        Vessa::ReadOnlyPart** made);
    void triggerExtension(const char* name);
    // The page's context menu: the window's navigation entries by the flags, then the part's
    // action lists.
    void showContextMenu(const QPoint& global, const QUrl& url, mode_t mode, const Vessa::OpenUrlArguments& arguments,
        const Vessa::BrowserArguments& browserArguments, Vessa::BrowserExtension::PopupFlags flags,
        const Vessa::BrowserExtension::ActionGroupMap& actionGroups);
    // The shown window whose page has that name, or null; special targets name none.
    static ViewWindow* windowNamed(const QString& name);

    OrvelPart* m_part = nullptr;
    ZXMLGUIFactory* m_factory = nullptr;
    ViewWindowInterface* m_interface = nullptr;
    QList<Entry> m_history;
    int m_historyIndex = -1;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QAction* m_reload = nullptr;
    QAction* m_stop = nullptr;
    QAction* m_copy = nullptr;
    QAction* m_print = nullptr;
    QAction* m_quit = nullptr;
    bool m_unattended = false;
};

#endif
