/*
 * Checks icon lookup by name and by full path, scaling to the requested size, the picture used
 * when an icon is not found, and the look of the disabled state. The tests share one temporary
 * folder holding a single red image, which is written before the first test runs. Pixmaps need a
 * GUI application, hence the full test main at the end.
 */
#include "platform/ziconthemes/zicon_loader.h"

#include <QTemporaryDir>
#include <QtTest>

class ZIconLoaderTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void fallbackNeverNull_data();
    void fallbackNeverNull();
    void nullWhenAllowed();
    void findsFiles();
    void disabledStateIsGreyed();

private:
    QTemporaryDir m_dir;
};

void ZIconLoaderTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Names a theme that should not exist, so that icons of the desktop's own theme do not answer
    // the lookups.
    QIcon::setThemeName(QStringLiteral("orvel-no-such-theme"));
    // The image is 10 by 10, so a request for 16 has to scale it.
    QPixmap red(10, 10);
    red.fill(Qt::red);
    QVERIFY(red.save(m_dir.filePath("stop.png")));
}

void ZIconLoaderTest::fallbackNeverNull_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("expected");
    QTest::newRow("broken image, desktop 16") << int(ZIconLoader::Desktop) << 16 << 16;
    // Size 0 asks for the default of the group, which is 32 for Desktop and 16 for Small.
    QTest::newRow("default desktop size") << int(ZIconLoader::Desktop) << 0 << 32;
    QTest::newRow("default small size") << int(ZIconLoader::Small) << 0 << 16;
    QTest::newRow("tiny") << int(ZIconLoader::Desktop) << 1 << 1;
}

void ZIconLoaderTest::fallbackNeverNull()
{
    QFETCH(int, group);
    QFETCH(int, size);
    QFETCH(int, expected);
    ZIconLoader loader(QStringLiteral("orvel"));
    // The old content shows that the path is cleared when no file was used.
    QString path = QStringLiteral("stale");
    // With false as the last argument, a missing icon must still give a pixmap of the asked-for
    // size.
    const QPixmap pixmap = loader.loadIcon(QStringLiteral("image-missing"), ZIconLoader::Group(group), size,
        ZIconLoader::DisabledState, QStringList(), &path, false);
    QVERIFY(!pixmap.isNull());
    QCOMPARE(pixmap.size(), QSize(expected, expected));
    QVERIFY(path.isEmpty());
}

void ZIconLoaderTest::nullWhenAllowed()
{
    ZIconLoader loader;
    QVERIFY(loader.loadIcon(QStringLiteral("no-such-icon"), ZIconLoader::Small, 16, 0, {}, nullptr, true).isNull());
    QVERIFY(loader.loadIcon(QString(), ZIconLoader::Small, 16, 0, {}, nullptr, true).isNull());
}

void ZIconLoaderTest::findsFiles()
{
    ZIconLoader loader(QString(), {m_dir.path()});
    QString path;
    const QPixmap byName = loader.loadIcon(QStringLiteral("stop"), ZIconLoader::Small, 16, 0, {}, &path);
    QCOMPARE(path, m_dir.filePath("stop.png"));
    QCOMPARE(byName.size(), QSize(16, 16));
    QCOMPARE(byName.toImage().pixelColor(8, 8), QColor(Qt::red));

    // A full path works even for a loader that was given no folders.
    const QPixmap byPath = ZIconLoader().loadIcon(m_dir.filePath("stop.png"), ZIconLoader::Desktop, 10, 0, {}, &path);
    QCOMPARE(path, m_dir.filePath("stop.png"));
    QCOMPARE(byPath.toImage().pixelColor(5, 5), QColor(Qt::red));

    // A name is not a path into other folders.
    QVERIFY(loader
                .loadIcon(QStringLiteral("../") + QFileInfo(m_dir.path()).fileName() + "/stop", ZIconLoader::Small, 16,
                    0, {}, nullptr, true)
                .isNull());
}

void ZIconLoaderTest::disabledStateIsGreyed()
{
    ZIconLoader loader(QString(), {m_dir.path()});
    const QImage normal = loader.loadIcon(QStringLiteral("stop"), ZIconLoader::Small, 16).toImage();
    const QImage disabled
        = loader.loadIcon(QStringLiteral("stop"), ZIconLoader::Small, 16, ZIconLoader::DisabledState).toImage();
    QCOMPARE(disabled.size(), QSize(16, 16));
    // The image is solid red, so greying must change the pixel.
    QVERIFY(normal.pixelColor(8, 8) != disabled.pixelColor(8, 8));
}

QTEST_MAIN(ZIconLoaderTest)
#include "tst_zicon_loader.moc"
