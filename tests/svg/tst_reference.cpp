// The SVG reference pages of tests/svg/reference/: each drawing, NAME.svg (or NAME.xml for a page
// that holds one), must give the layout dump written beside it in NAME.layout, worked out by hand
// from the drawing's numbers, and must look like the second renderer's picture of it
// (rsvg-convert, librsvg2-bin). Lines of the data starting with "#" explain the numbers; three are
// read: "#! expected failure: REASON" marks geometry the engine does not meet yet, "#! no pixels:
// REASON" leaves the page out of the picture check and "#! pixel bound: N: REASON" lets N percent
// of the svg box differ instead of 0.5. The picture check takes the svg box from the data's first
// svg line (its pixel columns). A failing picture leaves ours, the reference and their difference
// in svg-reference/ under the test's working folder.
//
// Both renderers run as processes of their own under a private fontconfig file whose only font
// folder holds the test font.

#include "image_comparison.h"
#include "tool_run.h"

#include "tests/common/line_difference.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

namespace {

QString readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(file.readAll());
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QString referencePath(const QString& file)
{
    return QDir(QStringLiteral(ORVEL_SVG_REFERENCE_DIR)).filePath(file);
}

// The value of a "#! key: value" line (empty for a bare "#! key"), or a null string without one.
QString directive(const QString& data, const QString& key)
{
    const QString prefix = QStringLiteral("#! ") + key;
    for (const QString& line : data.split(QLatin1Char('\n'))) {
        if (line == prefix)
            return QStringLiteral("");
        if (line.startsWith(prefix + QLatin1Char(':')))
            return line.mid(prefix.size() + 1).trimmed();
    }
    return QString();
}

QString expectedLines(const QString& data)
{
    QString expected;
    for (const QString& line : data.split(QLatin1Char('\n'))) {
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#')))
            expected += line + QLatin1Char('\n');
    }
    return expected;
}

// The pixel columns of the first svg line of the data: where the drawing lies in the page.
QRect svgBoxOf(const QString& data)
{
    static const QRegularExpression rootLine(
        QStringLiteral("^ *RenderSVGRoot .* pixels (-?\\d+) (-?\\d+) (-?\\d+) (-?\\d+)$"));
    for (const QString& line : data.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = rootLine.match(line);
        if (m.hasMatch())
            return QRect(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt(), m.captured(4).toInt());
    }
    return QRect();
}

// The page's svg element as a document of its own, for the second renderer, which reads SVG files
// only; null when the page holds none.
QByteArray svgElementOf(const QByteArray& page)
{
    const int start = page.indexOf("<svg");
    const int end = page.lastIndexOf("</svg>");
    if (start < 0 || end < start)
        return QByteArray();
    return QByteArrayLiteral("<?xml version=\"1.0\"?>\n") + page.mid(start, end + 6 - start) + '\n';
}

// The three images of a failing page, for a person to look at.
QString keepImages(const QString& name, const QImage& ours, const QImage& reference, const QImage& difference)
{
    QDir here = QDir::current();
    here.mkpath(QStringLiteral("svg-reference"));
    const QString dir = here.filePath(QStringLiteral("svg-reference"));
    ours.save(dir + QLatin1Char('/') + name + QStringLiteral("-ours.png"));
    reference.save(dir + QLatin1Char('/') + name + QStringLiteral("-rsvg.png"));
    difference.save(dir + QLatin1Char('/') + name + QStringLiteral("-difference.png"));
    return dir;
}

// A page of a colour with rectangles on it, the synthetic images of the comparison's own tests.
QImage canvas(const QSize& size, const QList<QRect>& rects, const QColor& colour = Qt::blue)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    for (const QRect& r : rects)
        painter.fillRect(r, colour);
    return image;
}

} // namespace

class SVGReferenceTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void comparison_data();
    void comparison();

    void geometry_data();
    void geometry();
    void pixels_data();
    void pixels();

private:
    QProcessEnvironment toolEnvironment() const;

    QTemporaryDir m_scratch;
    QString m_rsvg;
};

void SVGReferenceTest::initTestCase()
{
    QVERIFY(m_scratch.isValid());
    // Only the test font, for both renderers; the cache goes with the scratch folder.
    const QString config
        = QStringLiteral("<?xml version=\"1.0\"?>\n"
                         "<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n"
                         "<fontconfig>\n"
                         "  <dir>%1</dir>\n"
                         "  <cachedir>%2</cachedir>\n"
                         "</fontconfig>\n")
              .arg(QStringLiteral(ORVEL_TEST_FONT_DIR), m_scratch.filePath(QStringLiteral("fc-cache")));
    QVERIFY(writeFile(m_scratch.filePath(QStringLiteral("fonts.conf")), config.toUtf8()));
    m_rsvg = QStandardPaths::findExecutable(QStringLiteral("rsvg-convert"));
}

QProcessEnvironment SVGReferenceTest::toolEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("FONTCONFIG_FILE"), m_scratch.filePath(QStringLiteral("fonts.conf")));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// The tolerance itself, on drawings made here: a 200 x 150 svg box at 10,20 of a 300 x 240 page,
// whose 0.5 % are 150 pixels.
void SVGReferenceTest::comparison_data()
{
    QTest::addColumn<QImage>("ours");
    QTest::addColumn<QImage>("reference");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("reason");

    const QSize page(300, 240);
    const QSize box(200, 150);
    const QPoint at(10, 20);
    const QRect shape(50, 40, 30, 20);
    const QImage reference = canvas(box, {shape});
    QTest::newRow("same") << canvas(page, {shape.translated(at)}) << reference << true << QString();
    QTest::newRow("edge 1 px right") << canvas(page, {shape.translated(at + QPoint(1, 0))}) << reference << true
                                     << QString();
    QTest::newRow("edge 1 px down and left")
        << canvas(page, {shape.translated(at + QPoint(-1, 1))}) << reference << true << QString();
    QTest::newRow("edge 2 px right") << canvas(page, {shape.translated(at + QPoint(2, 0))}) << reference << false
                                     << QStringLiteral("off the edges");
    QTest::newRow("shape missing") << canvas(page, {}) << reference << false << QStringLiteral("off the edges");
    QTest::newRow("a shade off within the tolerance")
        << canvas(page, {shape.translated(at)}, QColor(20, 20, 255)) << reference << true << QString();
    QTest::newRow("a shade off past the tolerance") << canvas(page, {shape.translated(at)}, QColor(40, 0, 255))
                                                    << reference << false << QStringLiteral("off the edges");
    QTest::newRow("one pixel past the box")
        << canvas(page, {shape.translated(at), QRect(at + QPoint(200, 0), QSize(1, 1))}) << reference << false
        << QStringLiteral("outside the svg box");
    QTest::newRow("content over the box's edge")
        << canvas(page, {QRect(at + QPoint(190, 5), QSize(20, 5))}) << canvas(box, {QRect(190, 5, 10, 5)}) << false
        << QStringLiteral("outside the svg box");
    // Stripes a pixel wide, each moved by one: every difference lies on an edge, but they are far
    // more than the bound.
    QList<QRect> stripes;
    QList<QRect> moved;
    for (int x = 0; x < box.width(); x += 4) {
        stripes << QRect(x, 0, 2, box.height());
        moved << (QRect(x + 1, 0, 2, box.height()).translated(at) & QRect(at, box));
    }
    QTest::newRow("edges only, past the bound")
        << canvas(page, moved) << canvas(box, stripes) << false << QStringLiteral("pixels differ, more than");
    QTest::newRow("reference of another size")
        << canvas(page, {shape.translated(at)}) << canvas(QSize(201, 150), {shape}) << false
        << QStringLiteral("the reference is 201 x 150");
    QTest::newRow("our image cut short") << canvas(QSize(300, 100), {shape.translated(at)}) << reference << false
                                         << QStringLiteral("does not hold the svg box");
}

void SVGReferenceTest::comparison()
{
    QFETCH(QImage, ours);
    QFETCH(QImage, reference);
    QFETCH(bool, passes);
    QFETCH(QString, reason);
    const ImageComparison result = compareWithReference(ours, reference, QRect(10, 20, 200, 150));
    QVERIFY2(result.passed == passes, qPrintable(result.reason));
    if (!passes)
        QVERIFY2(result.reason.contains(reason), qPrintable(result.reason));
    QCOMPARE(result.difference.size(), ours.size());
}

void SVGReferenceTest::geometry_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    const QDir dir(QStringLiteral(ORVEL_SVG_REFERENCE_DIR));
    const QStringList pages
        = dir.entryList({QStringLiteral("*.svg"), QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    QVERIFY(!pages.isEmpty());
    for (const QString& page : pages) {
        const QString name = QFileInfo(page).completeBaseName();
        QTest::newRow(qPrintable(name)) << name << dir.filePath(page);
    }
}

void SVGReferenceTest::geometry()
{
    QFETCH(QString, name);
    QFETCH(QString, page);
    const QString data = readFile(referencePath(name + QStringLiteral(".layout")));
    const QString expected = expectedLines(data);
    QVERIFY2(!expected.isEmpty(), qPrintable(name + QStringLiteral(".layout holds no geometry")));
    const ToolRun run = runTool(QStringLiteral(ORVEL_DUMP_PATH), {QStringLiteral("--layout"), page}, toolEnvironment());
    QVERIFY2(run.exitCode == 0, qPrintable(run.err));
    const QString failure = directive(data, QStringLiteral("expected failure"));
    if (!failure.isNull())
        QEXPECT_FAIL("", qPrintable(failure), Continue);
    QVERIFY2(run.out == expected, qPrintable(firstLineApart(run.out, expected)));
}

void SVGReferenceTest::pixels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("page");
    const QDir dir(QStringLiteral(ORVEL_SVG_REFERENCE_DIR));
    for (const QString& page :
        dir.entryList({QStringLiteral("*.svg"), QStringLiteral("*.xml")}, QDir::Files, QDir::Name)) {
        const QString name = QFileInfo(page).completeBaseName();
        const QString data = readFile(referencePath(name + QStringLiteral(".layout")));
        const QString left = directive(data, QStringLiteral("no pixels"));
        if (!left.isNull()) {
            QVERIFY2(!left.isEmpty(), qPrintable(name + QStringLiteral(": a page is left out only with a reason")));
            continue;
        }
        QTest::newRow(qPrintable(name)) << name << dir.filePath(page);
    }
}

void SVGReferenceTest::pixels()
{
    QFETCH(QString, name);
    QFETCH(QString, page);
    if (m_rsvg.isEmpty())
        QFAIL("rsvg-convert is missing: install librsvg2-bin (scripts/debian-packages.txt)");
    const QString data = readFile(referencePath(name + QStringLiteral(".layout")));
    const QRect svgBox = svgBoxOf(data);
    QVERIFY2(!svgBox.isEmpty(), "the data gives no svg box");
    double bound = kDefaultPixelBound;
    const QString loosened = directive(data, QStringLiteral("pixel bound"));
    if (!loosened.isNull()) {
        const int colon = loosened.indexOf(QLatin1Char(':'));
        bool ok = false;
        const double percent = loosened.left(colon).trimmed().toDouble(&ok);
        QVERIFY2(
            ok && colon > 0 && !loosened.mid(colon + 1).trimmed().isEmpty(), "a pixel bound is written \"N: REASON\"");
        bound = percent / 100;
    }

    QString drawing = page;
    if (!page.endsWith(QLatin1String(".svg"))) {
        const QByteArray svg = svgElementOf(readFile(page).toUtf8());
        QVERIFY2(!svg.isEmpty(), "the page holds no svg element");
        drawing = m_scratch.filePath(name + QStringLiteral("-drawing.svg"));
        QVERIFY(writeFile(drawing, svg));
    }
    const QString oursFile = m_scratch.filePath(name + QStringLiteral("-ours.png"));
    const QString theirsFile = m_scratch.filePath(name + QStringLiteral("-rsvg.png"));
    const ToolRun ours = runTool(QStringLiteral(ORVEL_RENDER_PATH), {page, oursFile}, toolEnvironment());
    QVERIFY2(ours.exitCode == 0, qPrintable(ours.err));
    const ToolRun theirs = runTool(m_rsvg,
        {QStringLiteral("-b"), QStringLiteral("white"), QStringLiteral("--dpi-x"), QStringLiteral("96"),
            QStringLiteral("--dpi-y"), QStringLiteral("96"), QStringLiteral("-o"), theirsFile, drawing},
        toolEnvironment());
    QVERIFY2(theirs.exitCode == 0, qPrintable(theirs.err));
    const QImage oursImage(oursFile);
    const QImage theirsImage(theirsFile);
    QVERIFY2(!oursImage.isNull(), "the render tool wrote no image");
    QVERIFY2(!theirsImage.isNull(), "rsvg-convert wrote no image");
    const ImageComparison result = compareWithReference(oursImage, theirsImage, svgBox, Qt::white, bound);
    if (!result.passed) {
        const QString kept = keepImages(name, oursImage, theirsImage, result.difference);
        QFAIL(qPrintable(result.reason + QStringLiteral(" (images in ") + kept + QLatin1Char(')')));
    }
}

QTEST_MAIN(SVGReferenceTest)
#include "tst_reference.moc"
