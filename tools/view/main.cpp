// orvel-view: shows a page in a window as a browser does: a top-level part with the browser
// profile, its actions and the host's in the menu bar, the view as the window's centre; links,
// forms, frames and new windows are followed. With --grab it saves
// the painted view once the part has completed, and exits.

#include "part/orvel_browser_extension.h"
#include "part/orvel_part.h"
#include "platform/rulo/zrun.h"
#include "platform/vessa/browser_open_or_save_question.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "tools/common/page_layout.h"
#include "tools/common/page_loading.h"
#include "tools/view/view_window.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const char* const s_usage = "usage: orvel-view [--width N] [--height N] [--grab OUT.png] FILE|URL\n"
                            "Shows a page (a local file, or an http, https, file, data or about URL) in a window:\n"
                            "the page's part with the browser profile, its actions in the menu bar.\n"
                            "  --width N, --height N  the first size of the page's view (1024 by 768 by default)\n"
                            "  --grab OUT.png         saves the painted view as a PNG image once the page has\n"
                            "                         completed, and exits (works without a display)\n";

// How long a page may take to complete before it is shown, or grabbed, as far as it came.
constexpr int kLoadWaitMilliseconds = 10000;

bool parseSize(const char* option, const char* text, int& size)
{
    char* end = nullptr;
    const long value = text ? std::strtol(text, &end, 10) : 0;
    if (!text || !end || *end || value < 1 || value > 30000) {
        std::fprintf(stderr, "orvel-view: %s needs a size from 1 to 30000\n", option);
        return false;
    }
    size = int(value);
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    int width = 1024;
    int height = 768;
    QString grabPath;
    int kept = 1;
    for (int i = 1; i < argc; ++i) {
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (std::strcmp(argv[i], "--width") == 0) {
            if (!parseSize("--width", next, width))
                return 2;
            ++i;
        } else if (std::strcmp(argv[i], "--height") == 0) {
            if (!parseSize("--height", next, height))
                return 2;
            ++i;
        } else if (std::strcmp(argv[i], "--grab") == 0) {
            if (!next || !*next) {
                std::fprintf(stderr, "orvel-view: --grab needs a file name\n");
                return 2;
            }
            grabPath = QString::fromLocal8Bit(next);
            ++i;
        } else {
            argv[kept++] = argv[i];
        }
    }
    argc = kept;
    // A grab needs no screen.
    if (!grabPath.isEmpty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList arguments = app.arguments().mid(1);
    if (arguments.size() == 1 && (arguments[0] == QLatin1String("-h") || arguments[0] == QLatin1String("--help"))) {
        std::fputs(s_usage, stdout);
        return 0;
    }
    if (arguments.size() != 1) {
        std::fputs(s_usage, stderr);
        return 2;
    }
    const QUrl url = orvelTools::urlForArgument(arguments[0]);

    // A page's source shows in a window of the tool, not in whatever the desktop has for text.
    ZRun::setHostHandler(&ViewWindow::showPlainText);
    ViewWindow window;
    window.setWindowTitle(url.toDisplayString());
    OrvelPart* part = window.part();
    OrvelView* view = part->view();
    if (!grabPath.isEmpty()) {
        window.setAttribute(Qt::WA_DontShowOnScreen);
        window.setUnattended();
        // No one is there to answer the question of a script that runs too long: stop it.
        ZMessageBox::setTestHook([](const ZMessageBox::Request& request) {
            ZMessageBox::Answer answer;
            if (request.dontAskAgainName == QLatin1String("sarvcupguard_alarmhandler")) {
                std::fprintf(stderr, "orvel-view: a script ran too long and was stopped\n");
                answer.button = ZMessageBox::PrimaryAction;
            }
            return answer;
        });
        // Nor what to do with content a frame cannot show: nothing, as Cancel does.
        Vessa::BrowserOpenOrSaveQuestion::setTestHook([](const Vessa::BrowserOpenOrSaveQuestion::Request&) {
            return Vessa::BrowserOpenOrSaveQuestion::Answer();
        });
    }
    // The sizes are the view's first size; the window adds its bars and may be resized later.
    window.setViewSize(width, height);
    window.show();
    if (grabPath.isEmpty()) {
        window.openFirstPage(url, kLoadWaitMilliseconds);
        return app.exec();
    }
    QCoreApplication::processEvents();
    // The first page opens as any later one: a history entry of the window. A refresh stub is
    // followed before the page is grabbed; the window opens its target.
    const orvelTools::LoadResult loaded = orvelTools::loadPage(*part, url, kLoadWaitMilliseconds, true,
        [&window](const QUrl& page, const Vessa::OpenUrlArguments& arguments) { window.openUrl(page, arguments); });
    if (loaded.failed) {
        std::fprintf(stderr, "orvel-view: %s: %s\n", qPrintable(url.toDisplayString()), qPrintable(loaded.errorText));
        return 1;
    }
    if (loaded.timedOut)
        std::fprintf(stderr, "orvel-view: %s: not complete after %d ms; shown as far as it came\n",
            qPrintable(url.toDisplayString()), kLoadWaitMilliseconds);

    // What a host sees at completion: laid out and painted.
    QCoreApplication::processEvents();
    if (window.part())
        orvelTools::layOutFrames(*part);
    QCoreApplication::processEvents();
    // A page's script may have closed the window meanwhile.
    if (!window.part()) {
        std::fprintf(stderr, "orvel-view: %s: the page closed its window\n", qPrintable(url.toDisplayString()));
        return 1;
    }
    const QImage image = view->grab().toImage();
    if (!image.save(grabPath, "PNG")) {
        std::fprintf(stderr, "orvel-view: cannot write %s\n", qPrintable(grabPath));
        return 1;
    }
    return 0;
}
