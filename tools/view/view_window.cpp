#include "tools/view/view_window.h"

#include "part/orvel_browser_extension.h"
#include "part/orvel_part.h"
#include "platform/rulo/job.h"
#include "platform/vessa/browser_host_extension.h"
#include "platform/zxmlgui/zaction_collection.h"
#include "platform/zxmlgui/zxmlgui_factory.h"
#include "tools/common/page_loading.h"
#include "view/orvel_view.h"

#include <QAction>
#include <QApplication>
#include <QDataStream>
#include <QFile>
#include <QKeySequence>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStatusBar>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>

#include <cstdio>

namespace {

// The window's own menus; the part's menus of the same names fill them first.
const char s_windowGui[] = "<!DOCTYPE gui>\n"
                           "<gui name=\"orvel_view_window\" version=\"1\">\n"
                           "<MenuBar>\n"
                           " <Menu name=\"file\"><text>&amp;File</text>\n"
                           "  <Action name=\"print\"/>\n"
                           "  <Separator/>\n"
                           "  <Action name=\"quit\"/>\n"
                           " </Menu>\n"
                           " <Menu name=\"edit\"><text>&amp;Edit</text>\n"
                           "  <Separator/>\n"
                           "  <Action name=\"copy\"/>\n"
                           " </Menu>\n"
                           " <Menu name=\"go\"><text>&amp;Go</text>\n"
                           "  <Action name=\"back\"/>\n"
                           "  <Action name=\"forward\"/>\n"
                           "  <Separator/>\n"
                           "  <Action name=\"reload\"/>\n"
                           "  <Action name=\"stop\"/>\n"
                           " </Menu>\n"
                           "</MenuBar>\n"
                           "</gui>\n";

// Frame names that name no frame: the page itself, its parents, or a new window.
bool isSpecialTarget(const QString& name)
{
    return name.isEmpty() || name == QLatin1String("_self") || name == QLatin1String("_top")
        || name == QLatin1String("_parent") || name == QLatin1String("_blank");
}

} // namespace

ViewWindowInterface::ViewWindowInterface(ViewWindow* window)
    : Vessa::BrowserInterface(window)
    , m_window(window)
{
}

uint ViewWindowInterface::historyLength() const
{
    return uint(m_window->historyLength());
}

void ViewWindowInterface::goHistory(int steps)
{
    // Not while the page's script runs: the part it runs in may be replaced by the move.
    QMetaObject::invokeMethod(
        m_window, [window = m_window, steps] { window->goHistory(steps); }, Qt::QueuedConnection);
}

ViewWindow::ViewWindow(QWidget* parent)
    : QMainWindow(parent)
{
    m_part = new OrvelPart(this, this, OrvelPart::BrowserViewGUI);
    setCentralWidget(m_part->widget());
    m_interface = new ViewWindowInterface(this);
    createActions();
    // The window's menus are a GUI client too, so that they and the part's menus of the same name
    // (File, Edit) become one menu each; the window's entries come last in them.
    setXML(QString::fromLatin1(s_windowGui));
    m_factory = new ZXMLGUIFactory(this, this);
    m_factory->addClient(m_part);
    m_factory->addClient(this);
    statusBar();
    connectPart();
    updateHistoryActions();
    // The page gets the keys as soon as the window is shown, with no click needed first.
    setFocusProxy(m_part->widget());
    // A page's script may close the window: its part goes, and the window with it. The window lets
    // go of the part as soon as it hears, before the part is deleted.
    connect(m_part, &OrvelPart::closedByScript, this, [this] { dropPart(); });
    connect(m_part, &QObject::destroyed, this, [this] {
        m_part = nullptr;
        close();
    });
}

ViewWindow::~ViewWindow()
{
    m_factory->removeClient(this);
    // The part's widget is a child of this window; the part goes first, while it still has it.
    if (!m_part)
        return;
    disconnect(m_part, &QObject::destroyed, this, nullptr);
    m_factory->removeClient(m_part);
    delete m_part;
}

void ViewWindow::dropPart()
{
    if (!m_part)
        return;
    disconnect(m_part, nullptr, this, nullptr);
    m_factory->removeClient(m_part);
    m_part = nullptr;
    close();
}

void ViewWindow::createActions()
{
    const auto make = [this](const char* name, const QString& text, const QList<QKeySequence>& keys, auto slot) {
        auto* action = actionCollection()->addAction(QLatin1String(name), new QAction(text, this));
        action->setShortcuts(keys);
        // The keys work wherever the focus is in the window, form fields included.
        action->setShortcutContext(Qt::WindowShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    m_back = make("back", tr("&Back"), QKeySequence::keyBindings(QKeySequence::Back), [this] { goHistory(-1); });
    m_forward
        = make("forward", tr("&Forward"), QKeySequence::keyBindings(QKeySequence::Forward), [this] { goHistory(1); });
    m_reload
        = make("reload", tr("&Reload"), QKeySequence::keyBindings(QKeySequence::Refresh), [this] { goHistory(0); });
    m_stop = make("stop", tr("&Stop"), {QKeySequence(Qt::Key_Escape)}, [this] { m_part->closeUrl(); });
    m_copy = make(
        "copy", tr("&Copy"), QKeySequence::keyBindings(QKeySequence::Copy), [this] { triggerExtension("copy"); });
    m_print = make("print", tr("&Print..."), QKeySequence::keyBindings(QKeySequence::Print),
        [this] { triggerExtension("print"); });
    // Some platforms' key schemes have no key for Quit; the window offers Ctrl+Q there too.
    QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    if (quitKeys.isEmpty())
        quitKeys.append(QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_quit = make("quit", tr("&Quit"), quitKeys, [] { QApplication::closeAllWindows(); });
    // Only Escape stops, and only while the page loads, so that the page and its fields keep it
    // otherwise.
    m_stop->setEnabled(false);
}

void ViewWindow::connectPart()
{
    OrvelPartBrowserExtension* extension = m_part->browserExtension();
    extension->setBrowserInterface(m_interface);
    connect(extension, &Vessa::BrowserExtension::openUrlRequest, this, &ViewWindow::openRequested);
    connect(extension, &Vessa::BrowserExtension::createNewWindow, this, &ViewWindow::newWindowRequested);
    connect(extension, &Vessa::BrowserExtension::enableAction, this, [this](const char* name, bool enabled) {
        if (qstrcmp(name, "copy") == 0)
            m_copy->setEnabled(enabled);
        else if (qstrcmp(name, "print") == 0)
            m_print->setEnabled(enabled);
    });
    m_copy->setEnabled(extension->isActionEnabled("copy"));
    connect(extension,
        QOverload<const QPoint&, const QUrl&, mode_t, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&,
            Vessa::BrowserExtension::PopupFlags,
            const Vessa::BrowserExtension::ActionGroupMap&>::of(&Vessa::BrowserExtension::popupMenu),
        this, &ViewWindow::showContextMenu);
    connect(m_part, &Vessa::Part::setStatusBarText, this, [this](const QString& text) {
        // Rich text from the part (a link's target in bold) is shown as its plain words.
        const QString plain = Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
        statusBar()->showMessage(plain);
    });
    connect(m_part, &Vessa::Part::setWindowCaption, this, [this](const QString& caption) {
        if (!caption.isEmpty())
            setWindowTitle(caption);
    });
    connect(m_part, &Vessa::ReadOnlyPart::started, this, [this] { m_stop->setEnabled(true); });
    connect(m_part, QOverload<>::of(&Vessa::ReadOnlyPart::completed), this, [this] { m_stop->setEnabled(false); });
    connect(m_part, &Vessa::ReadOnlyPart::canceled, this, [this] { m_stop->setEnabled(false); });
}

void ViewWindow::openFirstPage(const QUrl& url, int waitMilliseconds)
{
    // The load waits in an event loop of its own. Started before the application's loop, that wait
    // would hold on to a window that is gone, and the application's loop after it would have no
    // window left to end it; started from it, the application's quit ends the wait as well.
    QTimer::singleShot(0, this, [this, url, waitMilliseconds] {
        if (!m_part)
            return;
        // The first page opens as any later one: a history entry of the window. A refresh stub
        // is followed; the window opens its target.
        const orvelTools::LoadResult loaded = orvelTools::loadPage(*m_part, url, waitMilliseconds, true,
            [this](const QUrl& page, const Vessa::OpenUrlArguments& arguments) { openUrl(page, arguments); });
        if (loaded.failed) {
            std::fprintf(
                stderr, "orvel-view: %s: %s\n", qPrintable(url.toDisplayString()), qPrintable(loaded.errorText));
            QCoreApplication::exit(1);
        } else if (loaded.timedOut) {
            std::fprintf(stderr, "orvel-view: %s: not complete after %d ms; shown as far as it came\n",
                qPrintable(url.toDisplayString()), waitMilliseconds);
        }
    });
}

void ViewWindow::setUnattended()
{
    if (m_unattended)
        return;
    m_unattended = true;
    OrvelView* view = m_part->view();
    view->closeChildDialogs();
    // Each page clears the view, which would allow dialogs again.
    connect(view, &OrvelView::cleared, view, &OrvelView::closeChildDialogs);
}

void ViewWindow::setViewSize(int width, int height)
{
    // The bars' share of the window, measured by laying the window out once at the asked size;
    // no size limits are set, so the window may grow and shrink freely afterwards and the page
    // re-flows with it.
    resize(width, height);
    if (layout())
        layout()->activate();
    const QSize bars = size() - m_part->widget()->size();
    resize(QSize(width, height) + bars.expandedTo(QSize(0, 0)));
}

void ViewWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (!event->spontaneous())
        m_part->widget()->setFocus(Qt::ActiveWindowFocusReason);
}

QUrl ViewWindow::historyUrl(int index) const
{
    return index >= 0 && index < m_history.size() ? m_history.at(index).url : QUrl();
}

QString ViewWindow::statusText() const
{
    return statusBar()->currentMessage();
}

void ViewWindow::openUrl(
    const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments)
{
    saveCurrentState();
    Entry entry;
    entry.url = url;
    entry.arguments = arguments;
    entry.browserArguments = browserArguments;
    entry.browserArguments.setFrameName(QString());
    // A new page drops the entries after the current one; a page that asks to replace itself
    // (a redirect, a location.replace) takes the current entry's place.
    if (m_historyIndex >= 0 && browserArguments.lockHistory()) {
        m_history.erase(m_history.begin() + m_historyIndex, m_history.end());
    } else {
        m_history.erase(m_history.begin() + (m_historyIndex + 1), m_history.end());
    }
    m_history.append(entry);
    m_historyIndex = m_history.size() - 1;
    updateHistoryActions();
    load(entry);
}

void ViewWindow::load(const Entry& entry)
{
    m_part->browserExtension()->setBrowserArguments(entry.browserArguments);
    m_part->setArguments(entry.arguments);
    m_part->openUrl(entry.url);
    setWindowTitle(entry.url.toDisplayString());
}

void ViewWindow::saveCurrentState()
{
    if (m_historyIndex < 0 || m_historyIndex >= m_history.size())
        return;
    QByteArray state;
    QDataStream stream(&state, QIODevice::WriteOnly);
    m_part->browserExtension()->saveState(stream);
    m_history[m_historyIndex].state = state;
}

void ViewWindow::goHistory(int steps)
{
    const int target = m_historyIndex + steps;
    if (target < 0 || target >= m_history.size())
        return;
    if (steps == 0) {
        Entry entry = m_history.at(target);
        entry.arguments.setReload(true);
        entry.arguments.setXOffset(m_part->browserExtension()->xOffset());
        entry.arguments.setYOffset(m_part->browserExtension()->yOffset());
        load(entry);
        return;
    }
    saveCurrentState();
    m_historyIndex = target;
    updateHistoryActions();
    const Entry& entry = m_history.at(target);
    if (entry.state.isEmpty()) {
        load(entry);
        return;
    }
    // The saved state brings back the page with its scroll position and form contents.
    m_part->browserExtension()->setBrowserArguments(entry.browserArguments);
    QByteArray state = entry.state;
    QDataStream stream(&state, QIODevice::ReadOnly);
    m_part->browserExtension()->restoreState(stream);
    setWindowTitle(entry.url.toDisplayString());
}

void ViewWindow::updateHistoryActions()
{
    m_back->setEnabled(m_historyIndex > 0);
    m_forward->setEnabled(m_historyIndex >= 0 && m_historyIndex + 1 < m_history.size());
    m_reload->setEnabled(m_historyIndex >= 0);
}

void ViewWindow::openRequested(
    const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments)
{
    const QString frame = browserArguments.frameName();
    if (frame == QLatin1String("_blank") || browserArguments.forcesNewWindow() || browserArguments.newTab()) {
        newWindowRequested(url, arguments, browserArguments, Vessa::WindowArgs(), nullptr);
        return;
    }
    if (!isSpecialTarget(frame) && frame == m_part->objectName()) {
        // The name is this window's own: a script's new window opening its page, or a link
        // aimed at a window opened before.
        Vessa::BrowserArguments here = browserArguments;
        here.setFrameName(QString());
        openUrl(url, arguments, here);
        return;
    }
    if (!isSpecialTarget(frame)) {
        // A named frame of this page opens the URL; a name no frame has gets a new window, as
        // a link to an unknown target does in a browser.
        Vessa::BrowserHostExtension* host = Vessa::BrowserHostExtension::childObject(m_part);
        Vessa::BrowserHostExtension* holder = host ? host->findFrameParent(m_part, frame) : nullptr;
        if (holder) {
            holder->openUrlInFrame(url, arguments, browserArguments);
            return;
        }
        newWindowRequested(url, arguments, browserArguments, Vessa::WindowArgs(), nullptr);
        return;
    }
    openUrl(url, arguments, browserArguments);
}

void ViewWindow::newWindowRequested(const QUrl& url, const Vessa::OpenUrlArguments& arguments,
    const Vessa::BrowserArguments& browserArguments, const Vessa::WindowArgs& windowArgs, Vessa::ReadOnlyPart** made)
{
    Vessa::BrowserArguments opened = browserArguments;
    const QString frame = opened.frameName();
    // The window's page is named by the target, so that later links to it find it.
    opened.setFrameName(QString());
    // A window of that name shows the page instead of a new one, as a browser reuses it.
    if (ViewWindow* named = windowNamed(frame)) {
        if (made)
            *made = named->m_part;
        if (!url.isEmpty() && url != QUrl(QStringLiteral("about:blank")))
            named->openUrl(url, arguments, opened);
        named->raise();
        named->activateWindow();
        return;
    }
    auto* window = new ViewWindow;
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (testAttribute(Qt::WA_DontShowOnScreen))
        window->setAttribute(Qt::WA_DontShowOnScreen);
    if (m_unattended)
        window->setUnattended();
    const QSize size = m_part->widget()->size();
    window->setViewSize(windowArgs.width() > 0 ? windowArgs.width() : size.width(),
        windowArgs.height() > 0 ? windowArgs.height() : size.height());
    if (!windowArgs.isMenuBarVisible())
        window->menuBar()->hide();
    if (!windowArgs.isStatusBarVisible())
        window->statusBar()->hide();
    if (!isSpecialTarget(frame))
        window->m_part->setObjectName(frame);
    if (made)
        *made = window->m_part;
    if (!url.isEmpty() && url != QUrl(QStringLiteral("about:blank")))
        window->openUrl(url, arguments, opened);
    if (!windowArgs.lowerWindow())
        window->show();
    else
        window->showMinimized();
    emit windowOpened(window);
}

void ViewWindow::showContextMenu(const QPoint& global, const QUrl& url, mode_t,
    const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browserArguments,
    Vessa::BrowserExtension::PopupFlags flags, const Vessa::BrowserExtension::ActionGroupMap& actionGroups)
{
    // The part's actions live as long as this request: the menu runs, and is gone, before it
    // returns.
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("contextMenu"));
    if (flags & Vessa::BrowserExtension::IsLink) {
        QAction* open = menu.addAction(tr("Open Link in New &Window"));
        connect(open, &QAction::triggered, this, [this, url, arguments, browserArguments] {
            Vessa::BrowserArguments inWindow = browserArguments;
            inWindow.setForcesNewWindow(true);
            newWindowRequested(url, arguments, inWindow, Vessa::WindowArgs(), nullptr);
        });
        menu.addSeparator();
    }
    if (flags & Vessa::BrowserExtension::ShowNavigationItems) {
        menu.addAction(m_back);
        menu.addAction(m_forward);
    }
    if (flags & Vessa::BrowserExtension::ShowReload)
        menu.addAction(m_reload);
    // The part's lists in the order a browser shows them; any other list after them.
    QStringList names {QStringLiteral("editactions"), QStringLiteral("linkactions"), QStringLiteral("partactions")};
    for (auto it = actionGroups.cbegin(); it != actionGroups.cend(); ++it) {
        if (!names.contains(it.key()))
            names.append(it.key());
    }
    for (const QString& name : qAsConst(names)) {
        const QList<QAction*> actions = actionGroups.value(name);
        if (actions.isEmpty())
            continue;
        menu.addSeparator();
        for (QAction* action : actions) {
            if (action)
                menu.addAction(action);
        }
    }
    if (menu.isEmpty())
        return;
    menu.exec(global);
}

bool ViewWindow::showPlainText(const QUrl& url, const QString& mimeType, QWidget* window)
{
    if (mimeType != QLatin1String("text/plain") || !url.isLocalFile())
        return false;
    QFile file(url.toLocalFile());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray text = file.readAll();
    auto* opener = window ? qobject_cast<ViewWindow*>(window->window()) : nullptr;
    auto* shown = new ViewWindow;
    shown->setAttribute(Qt::WA_DeleteOnClose);
    if (opener) {
        if (opener->testAttribute(Qt::WA_DontShowOnScreen))
            shown->setAttribute(Qt::WA_DontShowOnScreen);
        if (opener->m_unattended)
            shown->setUnattended();
        const QSize size = opener->m_part->widget()->size();
        shown->setViewSize(size.width(), size.height());
    }
    // The text is the window's page: no history entry, nothing to load again.
    Vessa::OpenUrlArguments arguments;
    arguments.setMimeType(mimeType);
    OrvelPart* part = shown->m_part;
    part->setArguments(arguments);
    part->begin(url);
    part->write(text.constData(), text.size());
    part->end();
    const QString title = opener && opener->m_part ? opener->m_part->url().toDisplayString() : url.fileName();
    shown->setWindowTitle(tr("Source of %1").arg(title));
    shown->show();
    if (opener)
        emit opener->windowOpened(shown);
    return true;
}

ViewWindow* ViewWindow::windowNamed(const QString& name)
{
    if (isSpecialTarget(name))
        return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* widget : windows) {
        auto* window = qobject_cast<ViewWindow*>(widget);
        // A closed window is no longer there to show a page, even while it lives on.
        if (window && window->m_part && window->isVisible() && window->m_part->objectName() == name)
            return window;
    }
    return nullptr;
}

void ViewWindow::triggerExtension(const char* name)
{
    OrvelPartBrowserExtension* extension = m_part->browserExtension();
    QMetaObject::invokeMethod(extension, name, Qt::DirectConnection);
}
