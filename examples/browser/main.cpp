// A browser window around the engine: it shows the URL or file given on the command line, follows
// the links clicked in the page, keeps the history behind Back and Forward, reloads, and shows a
// link's target in the status bar while the mouse is over it.
//
//   orvel-browser-example PAGE [--quit-when-loaded]
//
// The engine's component (OrvelPart) makes its own view widget; the host places it, answers the
// component's requests to open URLs, and keeps the history itself.

#include <part/orvel_part.h>

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMainWindow>
#include <QStatusBar>
#include <QTextDocumentFragment>
#include <QToolBar>
#include <QUrl>

#include <cstdio>

class BrowserWindow : public QMainWindow {
public:
    explicit BrowserWindow(const QUrl& start)
        : m_part(new OrvelPart(this, this))
    {
        setCentralWidget(m_part->widget());
        QToolBar* toolBar = addToolBar(tr("Navigation"));
        m_back = toolBar->addAction(tr("Back"), [this] { go(m_index - 1); });
        m_forward = toolBar->addAction(tr("Forward"), [this] { go(m_index + 1); });
        toolBar->addAction(tr("Reload"), [this] { go(m_index, true); });

        // A link the reader follows, or a form sent, comes back to the host as a request.
        connect(m_part->browserExtension(), &Vessa::BrowserExtension::openUrlRequest, this,
            [this](const QUrl& url) { open(url); });
        // The component's status texts (a link's target while hovered) are rich text.
        connect(m_part, &Vessa::Part::setStatusBarText, this, [this](const QString& text) {
            statusBar()->showMessage(QTextDocumentFragment::fromHtml(text).toPlainText());
        });
        connect(m_part, &Vessa::Part::setWindowCaption, this, &QWidget::setWindowTitle);
        open(start);
    }

    OrvelPart* part() const { return m_part; }

private:
    void open(const QUrl& url)
    {
        m_history.erase(m_history.begin() + (m_index + 1), m_history.end());
        m_history.append(url);
        go(m_history.size() - 1);
    }

    void go(int index, bool reload = false)
    {
        if (index < 0 || index >= m_history.size())
            return;
        m_index = index;
        Vessa::OpenUrlArguments arguments;
        arguments.setReload(reload);
        m_part->setArguments(arguments);
        m_part->openUrl(m_history.at(index));
        m_back->setEnabled(m_index > 0);
        m_forward->setEnabled(m_index + 1 < m_history.size());
    }

    OrvelPart* m_part;
    QAction* m_back = nullptr;
    QAction* m_forward = nullptr;
    QList<QUrl> m_history;
    int m_index = -1;
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: orvel-browser-example PAGE [--quit-when-loaded]\n");
        return 2;
    }
    const QUrl start = QUrl::fromUserInput(arguments.at(1), QDir::currentPath(), QUrl::AssumeLocalFile);
    BrowserWindow window(start);
    window.resize(1024, 768);
    window.show();
    // For scripted runs: print the page's title once it has loaded, and quit.
    if (arguments.contains(QStringLiteral("--quit-when-loaded"))) {
        QObject::connect(window.part(), QOverload<>::of(&Vessa::ReadOnlyPart::completed), &app, [&window] {
            std::printf("loaded: %s\n", qPrintable(window.windowTitle()));
            QApplication::quit();
        });
    }
    return app.exec();
}
