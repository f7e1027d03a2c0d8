// The engine without a window: it loads a page held in a string, runs the page's script, reads the
// result through the public DOM interface and paints the laid-out page into a PNG file.
//
//   orvel-offscreen-example OUT.png

#include <dom-api/dom_element.h>
#include <dom-api/html_element.h>
#include <part/orvel_part.h>
#include <view/orvel_view.h>

#include <QApplication>
#include <QEventLoop>
#include <QImage>
#include <QPainter>

#include <cstdio>

static const char page[] = R"html(<!DOCTYPE html>
<html><head><title>Offscreen</title></head>
<body style="margin: 0; background: white">
<div id="box" style="width: 200px; height: 100px; background: blue"></div>
<p id="out">not run</p>
<script>
document.getElementById("box").style.background = "rgb(0, 128, 0)";
document.getElementById("out").firstChild.data = "run by the script";
</script>
</body></html>)html";

int main(int argc, char** argv)
{
    // No display is needed: Qt draws into memory.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: orvel-offscreen-example OUT.png\n");
        return 2;
    }

    // A component with its own view. Its widget is a window that is shown nowhere, yet lays its
    // view out at the size it is given: the page is laid out 400 pixels wide.
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.setJScriptEnabled(true);
    part.view()->setFrameShape(QFrame::NoFrame);
    part.widget()->setAttribute(Qt::WA_DontShowOnScreen);
    part.widget()->resize(400, 300);
    part.widget()->show();

    // The page is handed over in pieces, as a host that has the bytes itself would; scripts run
    // as the markup reaches them, and "completed" says the page, its layout included, is done.
    QEventLoop loop;
    QObject::connect(&part, QOverload<>::of(&Vessa::ReadOnlyPart::completed), &loop, &QEventLoop::quit);
    part.begin(QUrl(QStringLiteral("about:blank")));
    part.write(page, sizeof(page) - 1);
    part.end();
    loop.exec();

    DOM::HTMLDocument document = part.htmlDocument();
    std::printf("title: %s\n", qPrintable(document.title().string()));
    std::printf("out: %s\n", qPrintable(document.getElementById("out").textContent().string()));

    OrvelView* view = part.view();
    QImage image(view->contentsWidth(), view->contentsHeight(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    view->paint(&painter, image.rect());
    painter.end();
    if (!image.save(QString::fromLocal8Bit(argv[1]), "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("image: %dx%d\n", image.width(), image.height());
    return 0;
}
