#include "tool_run.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

quint32 sfnt32(const QByteArray& data, int at)
{
    return qFromBigEndian<quint32>(reinterpret_cast<const uchar*>(data.constData()) + at);
}

quint16 sfnt16(const QByteArray& data, int at)
{
    return qFromBigEndian<quint16>(reinterpret_cast<const uchar*>(data.constData()) + at);
}

quint32 tableChecksum(const QByteArray& table)
{
    QByteArray padded = table;
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    quint32 sum = 0;
    for (int i = 0; i < padded.size(); i += 4)
        sum += sfnt32(padded, i);
    return sum;
}

void append32(QByteArray& out, quint32 value)
{
    uchar bytes[4];
    qToBigEndian(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), 4);
}

void append16(QByteArray& out, quint16 value)
{
    uchar bytes[2];
    qToBigEndian(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), 2);
}

// The test font as a WOFF file whose box glyph advances two ems, its outline still one em wide: text in
// it is a row of boxes with gaps as wide as they are, which neither the test font nor any installed font
// draws. The tables are stored, not compressed, as WOFF allows.
QByteArray wideBoxWoff(const QString& sfntPath)
{
    QFile file(sfntPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    const QByteArray sfnt = file.readAll();
    const int numTables = sfnt16(sfnt, 4);
    struct Table {
        quint32 tag;
        QByteArray data;
    };
    QVector<Table> tables;
    for (int i = 0; i < numTables; ++i) {
        const int entry = 12 + 16 * i;
        Table table {sfnt32(sfnt, entry), sfnt.mid(int(sfnt32(sfnt, entry + 8)), int(sfnt32(sfnt, entry + 12)))};
        // hmtx: one (advance, left bearing) pair per glyph, in the order .notdef, box, space, mark.
        if (table.tag == 0x686D7478 && table.data.size() >= 8) {
            uchar advance[2];
            qToBigEndian<quint16>(2000, advance);
            table.data[4] = char(advance[0]);
            table.data[5] = char(advance[1]);
        }
        tables.append(table);
    }
    quint32 sfntSize = 12 + 16 * quint32(numTables);
    for (const Table& table : qAsConst(tables))
        sfntSize += (quint32(table.data.size()) + 3) & ~3u;

    QByteArray directory;
    QByteArray data;
    const quint32 dataStart = 44 + 20 * quint32(numTables);
    for (const Table& table : qAsConst(tables)) {
        append32(directory, table.tag);
        append32(directory, dataStart + quint32(data.size()));
        append32(directory, quint32(table.data.size()));
        append32(directory, quint32(table.data.size()));
        append32(directory, tableChecksum(table.data));
        data += table.data;
        data.append(QByteArray((4 - data.size() % 4) % 4, '\0'));
    }
    QByteArray woff("wOFF");
    append32(woff, sfnt32(sfnt, 0));
    append32(woff, dataStart + quint32(data.size()));
    append16(woff, quint16(numTables));
    append16(woff, 0);
    append32(woff, sfntSize);
    append16(woff, 1);
    append16(woff, 0);
    for (int i = 0; i < 5; ++i) // no metadata, no private data
        append32(woff, 0);
    return woff + directory + data;
}

} // namespace

// The render tool end to end: a page in, a PNG of the whole laid-out document out.
class RenderToolTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void rendersPage_data();
    void rendersPage();
    void capsTallDocuments();
    void drawingFillsTheView();
    void framedPageShowsItsImages();
    void formControlsShowTheirText_data();
    void formControlsShowTheirText();
    void followsARefreshStub_data();
    void followsARefreshStub();
    void reportsErrors_data();
    void reportsErrors();
    void webFontIsDrawn_data();
    void webFontIsDrawn();

private:
    ToolRun run(const QStringList& arguments,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment());
    QString writePage(const QString& name, const QString& markup);
    QTemporaryDir m_dir;
};

void RenderToolTest::initTestCase()
{
#ifndef ORVEL_RENDER_PATH
    QSKIP("the tools are not built in this tree");
#endif
    QVERIFY(m_dir.isValid());
}

ToolRun RenderToolTest::run(const QStringList& arguments, const QProcessEnvironment& environment)
{
#ifdef ORVEL_RENDER_PATH
    return runTool(QStringLiteral(ORVEL_RENDER_PATH), arguments, environment);
#else
    Q_UNUSED(arguments);
    Q_UNUSED(environment);
    return ToolRun();
#endif
}

QString RenderToolTest::writePage(const QString& name, const QString& markup)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(markup.toUtf8());
    return path;
}

void RenderToolTest::rendersPage_data()
{
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("width");

    QTest::newRow("default width") << QStringList() << 1024;
    QTest::newRow("given width") << QStringList {QStringLiteral("--width"), QStringLiteral("300")} << 300;
}

void RenderToolTest::rendersPage()
{
    QFETCH(QStringList, options);
    QFETCH(int, width);
    // 1000 px of blocks inside 8 px of body margin (taller than the 768 px viewport), the text on
    // the first line.
    const QString page = writePage(QStringLiteral("page.html"),
        QStringLiteral("<!DOCTYPE html><body style='margin: 8px'><p style='margin: 0; font-size: 20px; height: 20px'>"
                       "WWWWWWWW</p><div style='height: 980px'></div></body>"));
    const QString out = m_dir.filePath(QStringLiteral("page.png"));
    QFile::remove(out);
    const ToolRun result = run(QStringList {page, out} + options);
    QCOMPARE(result.exitCode, 0);
    QImage image(out);
    QVERIFY(!image.isNull());
    QCOMPARE(image.width(), width);
    QCOMPARE(image.height(), 8 + 1000 + 8);
    // The text is painted: dark pixels on its line, none below the line.
    int dark = 0;
    for (int y = 8; y < 28; ++y) {
        for (int x = 8; x < 100; ++x)
            dark += qGray(image.pixel(x, y)) < 128;
    }
    QVERIFY(dark > 20);
    QCOMPARE(image.pixel(50, 200), qRgb(255, 255, 255));
}

// An inline frame's page links a sheet and shows an image taller than the frame: the image is
// painted inside the frame, which gets its scroll bar.
void RenderToolTest::framedPageShowsItsImages()
{
    QImage blue(300, 400, QImage::Format_RGB32);
    blue.fill(qRgb(0, 0, 255));
    QVERIFY(blue.save(m_dir.filePath(QStringLiteral("blue.png"))));
    writePage(QStringLiteral("sheet.css"), QStringLiteral("p { color: green }"));
    writePage(QStringLiteral("inner.html"),
        QStringLiteral("<!DOCTYPE html><link rel=stylesheet href=sheet.css><body style='margin: 0'>"
                       "<img src=blue.png style='display: block'><p>below</p>"));
    const QString outer = writePage(QStringLiteral("outer.html"),
        QStringLiteral("<!DOCTYPE html><body style='margin: 0'>"
                       "<iframe src=inner.html style='width: 200px; height: 150px; border: 0'></iframe>"));
    const QString out = m_dir.filePath(QStringLiteral("outer.png"));
    QFile::remove(out);
    const ToolRun result = run({outer, out, QStringLiteral("--width"), QStringLiteral("400")});
    QCOMPARE(result.exitCode, 0);
    const QImage image(out);
    QVERIFY(!image.isNull());
    QCOMPARE(image.pixel(50, 50), qRgb(0, 0, 255));
    // The frame's vertical bar takes its right edge; outside the frame the page is white.
    QVERIFY(image.pixel(195, 75) != qRgb(0, 0, 255));
    QCOMPARE(image.pixel(300, 50), qRgb(255, 255, 255));
}

void RenderToolTest::formControlsShowTheirText_data()
{
    QTest::addColumn<int>("top");
    QTest::newRow("on the first screen") << 20;
    QTest::newRow("below the first screen") << 1200;
}

// Form controls are widgets that paint themselves into the image; their text is there wherever
// the control is, on the view's first screen or below it.
void RenderToolTest::formControlsShowTheirText()
{
    QFETCH(int, top);
    const QString page = writePage(QStringLiteral("form.html"),
        QStringLiteral("<!DOCTYPE html><body style='margin: 0; height: 2000px'>"
                       "<textarea style='position: absolute; left: 20px; top: %1px; width: 300px; height: 120px; "
                       "font-size: 40px'>WWWW\nWWWW</textarea>"
                       "<select size=3 style='position: absolute; left: 400px; top: %1px; width: 200px; height: 150px; "
                       "font-size: 40px'><option>WWW<option>WWW<option>WWW</select>")
            .arg(top));
    const QString out = m_dir.filePath(QStringLiteral("form.png"));
    QFile::remove(out);
    const ToolRun result = run({page, out});
    QCOMPARE(result.exitCode, 0);
    const QImage image(out);
    QVERIFY(!image.isNull());
    auto darkIn = [&image](const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x)
                dark += qGray(image.pixel(x, y)) < 100;
        }
        return dark;
    };
    // Inside the borders: the glyphs, not the frame.
    QVERIFY(darkIn(QRect(30, top + 10, 280, 100)) > 200);
    QVERIFY(darkIn(QRect(410, top + 10, 180, 130)) > 200);
}

void RenderToolTest::followsARefreshStub_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("followed");

    QTest::newRow("at once") << "0; url=target.html" << true;
    QTest::newRow("after a second") << "1;url=target.html" << true;
    // A page that refreshes itself every half minute is painted as it is.
    QTest::newRow("a periodic refresh") << "30; url=target.html" << false;
}

// A redirect stub is replaced by its target before the page is painted, as a host's window does.
void RenderToolTest::followsARefreshStub()
{
    QFETCH(QString, content);
    QFETCH(bool, followed);
    writePage(QStringLiteral("target.html"),
        QStringLiteral("<!DOCTYPE html><body style='margin: 0; background: #00ff00'><p>target</p></body>"));
    const QString stub = writePage(QStringLiteral("stub.html"),
        QStringLiteral("<!DOCTYPE html><meta http-equiv=refresh content='%1'><p>redirecting</p>").arg(content));
    const QString out = m_dir.filePath(QStringLiteral("stub.png"));
    QFile::remove(out);
    const ToolRun result = run({stub, out, QStringLiteral("--width"), QStringLiteral("200")});
    QCOMPARE(result.exitCode, 0);
    const QImage image(out);
    QVERIFY(!image.isNull());
    QCOMPARE(image.pixel(100, 300) == qRgb(0, 255, 0), followed);
}

void RenderToolTest::capsTallDocuments()
{
    const QString page = writePage(QStringLiteral("tall.html"),
        QStringLiteral("<!DOCTYPE html><body style='margin: 0'><div style='height: 5000px'></div></body>"));
    const QString out = m_dir.filePath(QStringLiteral("tall.png"));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVEL_RENDER_MAX_HEIGHT"), QStringLiteral("300"));
    const ToolRun result = run({page, out}, environment);
    QCOMPARE(result.exitCode, 0);
    QVERIFY2(result.err.contains(QStringLiteral("the image stops at 300")), qPrintable(result.err));
    QCOMPARE(QImage(out).height(), 300);
}

// A drawing without a size fills the view of the asked size, its viewBox fitted into it.
void RenderToolTest::drawingFillsTheView()
{
    const QString drawing = writePage(QStringLiteral("icon.svg"),
        QStringLiteral("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 24 12'>"
                       "<rect width='12' height='12' fill='blue'/></svg>"));
    const QString out = m_dir.filePath(QStringLiteral("icon.png"));
    const ToolRun result = run(QStringList {drawing, out, QStringLiteral("--width"), QStringLiteral("240"),
        QStringLiteral("--height"), QStringLiteral("120")});
    QCOMPARE(result.exitCode, 0);
    const QImage image(out);
    QCOMPARE(image.size(), QSize(240, 120));
    QCOMPARE(image.pixel(110, 110), qRgb(0, 0, 255));
    QCOMPARE(image.pixel(130, 10), qRgb(255, 255, 255));
}

void RenderToolTest::reportsErrors_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("missing file") << QStringList {QStringLiteral("/nonexistent/page.html"), QStringLiteral("x.png")}
                                  << 1 << QStringLiteral("does not exist");
    QTest::newRow("no output") << QStringList {QStringLiteral("page.html")} << 2
                               << QStringLiteral("usage: orvel-render");
    QTest::newRow("width zero") << QStringList {QStringLiteral("--width"), QStringLiteral("0")} << 2
                                << QStringLiteral("--width needs a width");
    QTest::newRow("height missing") << QStringList {QStringLiteral("PAGE"), QStringLiteral("x.png"),
        QStringLiteral("--height")} << 2
                                    << QStringLiteral("--height needs a height");
    QTest::newRow("unwritable output") << QStringList {QStringLiteral("PAGE"), QStringLiteral("/nonexistent/dir/x.png")}
                                       << 1 << QStringLiteral("cannot write the image");
}

void RenderToolTest::reportsErrors()
{
    QFETCH(QStringList, arguments);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QString page = writePage(QStringLiteral("small.html"), QStringLiteral("<p>text</p>"));
    arguments.replaceInStrings(QStringLiteral("PAGE"), page);
    const ToolRun result = run(arguments);
    QCOMPARE(result.exitCode, exitCode);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
}

void RenderToolTest::webFontIsDrawn_data()
{
    QTest::addColumn<bool>("broken");
    QTest::newRow("a WOFF font") << false;
    // A file that is not WOFF, under the WOFF format: the text falls back to the next family.
    QTest::newRow("a broken WOFF font") << true;
}

// A page's WOFF font, fetched with the page, draws its text: boxes every two ems with gaps between,
// where the next family of the list, the test font, draws a solid row one em a box.
void RenderToolTest::webFontIsDrawn()
{
    QFETCH(bool, broken);
    QByteArray woff = wideBoxWoff(QStringLiteral(ORVEL_TEST_FONT_FILE));
    QVERIFY(!woff.isEmpty());
    if (broken)
        woff.truncate(100);
    QFile font(m_dir.filePath(QStringLiteral("wide.woff")));
    QVERIFY(font.open(QIODevice::WriteOnly));
    font.write(woff);
    font.close();
    const QString page = writePage(QStringLiteral("font.html"),
        QStringLiteral("<!DOCTYPE html><style>@font-face { font-family: 'Wide Boxes'; src: url(wide.woff) "
                       "format('woff') } p { margin: 0; font: 20px/20px 'Wide Boxes', 'Orvel Test' }</style>"
                       "<body style='margin: 0'><p>xxxx</p></body>"));
    const QString out = m_dir.filePath(QStringLiteral("font.png"));
    QFile::remove(out);
    const ToolRun result = run({page, out, QStringLiteral("--width"), QStringLiteral("300")});
    QCOMPARE(result.exitCode, 0);
    const QImage image(out);
    QVERIFY(!image.isNull());
    const auto dark = [&image](int x) { return qGray(image.pixel(x, 10)) < 128; };
    // Inside the first box, in the gap after it, in the third and fourth boxes (past the four of the test
    // font), past the last.
    QCOMPARE(dark(10), true);
    QCOMPARE(dark(30), broken);
    QCOMPARE(dark(90), !broken);
    QCOMPARE(dark(130), !broken);
    QCOMPARE(dark(150), false);
}

QTEST_MAIN(RenderToolTest)
#include "tst_render_tool.moc"
