#include "tools/common/page_layout.h"

#include "core/document_impl.h"
#include "part/orvel_part.h"
#include "rendering/render_canvas.h"
#include "view/orvel_view.h"

#include <QCoreApplication>
#include <QLayout>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

namespace orvelTools {

void prepareViewForDump(OrvelView* view, int width, int height)
{
    // The viewport gets exactly the asked width; bars would take their share of it.
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setFrameShape(QFrame::NoFrame);
    // A widget never shown keeps its resize pending; the view's window is shown nowhere but lays
    // out its viewport. The window may hold more than the view (its bars): the difference is
    // added once it is known.
    QWidget* window = view->window();
    window->setAttribute(Qt::WA_DontShowOnScreen);
    // A window shown nowhere has no size limits to tell a window system: without this its layout
    // would pass its minimum size on, which the offscreen platform answers with a warning.
    if (QLayout* layout = window->layout())
        layout->setSizeConstraint(QLayout::SetNoConstraint);
    window->resize(width, height);
    window->show();
    QCoreApplication::processEvents();
    const int missingWidth = width - view->visibleWidth();
    const int missingHeight = height - view->visibleHeight();
    if (missingWidth != 0 || missingHeight != 0) {
        window->resize(window->width() + missingWidth, window->height() + missingHeight);
        QCoreApplication::processEvents();
    }
}

void prepareViewForLoad(OrvelView* view, int width, int height)
{
    prepareViewForDump(view, width, height);
    // The window keeps its size hidden. Nobody watches this load: like a view never shown, the
    // page's render tree is made once it has parsed and laid out once at the end, instead of on
    // the view's timer while it comes in, each time over everything parsed so far.
    view->window()->hide();
}

bool layOutForDump(DOM::DocumentImpl* document, OrvelView* view, int width, Relayout relayout, int height)
{
    if (!document || !view)
        return false;
    prepareViewForDump(view, width, height);
    document->updateRendering();
    orvel::RenderObject* rootObject = document->renderer();
    if (!rootObject || !rootObject->isCanvasObject())
        return false;
    auto* root = static_cast<orvel::RenderCanvas*>(rootObject);
    // The canvas lays out every object again whatever is pending: on a large page that is most of
    // the tool's run, for a tree that would come out the same.
    const bool current = !root->needsLayout() && root->boxWidth() == view->visibleWidth()
        && root->boxHeight() == view->visibleHeight();
    if (relayout == Relayout::Always || !current)
        root->layout();
    return true;
}

void layOutFrames(OrvelPart& part)
{
    // The frames' new sizes reach their views as resize events; the events may also close the
    // page's window, and a frame's part may go while another is laid out.
    const QPointer<OrvelPart> alive(&part);
    QCoreApplication::processEvents();
    if (!alive)
        return;
    QList<QPointer<OrvelPart>> frames;
    for (Vessa::ReadOnlyPart* child : part.frames()) {
        if (auto* frame = qobject_cast<OrvelPart*>(child))
            frames.append(frame);
    }
    for (const QPointer<OrvelPart>& frame : qAsConst(frames)) {
        if (!frame || !frame->xmlDocImpl() || !frame->view())
            continue;
        frame->xmlDocImpl()->updateRendering();
        frame->view()->layout();
        if (frame)
            layOutFrames(*frame);
    }
}

namespace {

bool readSizeOption(int argc, char** argv, int& i, int& size, const char* tool, const char* option)
{
    char* end = nullptr;
    const long value = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
    if (i + 1 >= argc || !end || *end || value < 1 || value > 30000) {
        std::fprintf(stderr, "%s: %s needs a %s from 1 to 30000\n", tool, option, option + 2);
        return false;
    }
    size = int(value);
    ++i;
    return true;
}

} // namespace

bool readWidthOption(int argc, char** argv, int& i, int& width, const char* tool)
{
    return readSizeOption(argc, argv, i, width, tool, "--width");
}

bool readHeightOption(int argc, char** argv, int& i, int& height, const char* tool)
{
    return readSizeOption(argc, argv, i, height, tool, "--height");
}

QStringList toolArguments(const char* usage, int count, int& exitCode)
{
    exitCode = -1;
    const QStringList arguments = QCoreApplication::arguments().mid(1);
    if (arguments.size() == 1 && (arguments[0] == QLatin1String("-h") || arguments[0] == QLatin1String("--help"))) {
        std::fputs(usage, stdout);
        exitCode = 0;
    } else if (arguments.size() != count) {
        std::fputs(usage, stderr);
        exitCode = 2;
    }
    return arguments;
}

} // namespace orvelTools
