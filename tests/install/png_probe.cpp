// Prints the size of a PNG file and the colour of each pixel asked for, one line each:
//   png-probe FILE X,Y...   ->   "size W H" then "X,Y R G B"
// The install test reads the pictures the example hosts paint with it.

#include <QColor>
#include <QImage>
#include <QStringList>

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc < 2)
        return 2;
    const QImage image(QString::fromLocal8Bit(argv[1]));
    if (image.isNull()) {
        std::fprintf(stderr, "png-probe: cannot read %s\n", argv[1]);
        return 1;
    }
    std::printf("size %d %d\n", image.width(), image.height());
    for (int i = 2; i < argc; ++i) {
        const QStringList point = QString::fromLatin1(argv[i]).split(QLatin1Char(','));
        const int x = point.value(0).toInt();
        const int y = point.value(1).toInt();
        if (!image.valid(x, y)) {
            std::printf("%d,%d outside\n", x, y);
            continue;
        }
        const QColor colour = image.pixelColor(x, y);
        std::printf("%d,%d %d %d %d\n", x, y, colour.red(), colour.green(), colour.blue());
    }
    return 0;
}
