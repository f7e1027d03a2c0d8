#include "platform/zservice/zservice_type_trader.h"

#include <QtTest>

class ZServiceTest : public QObject {
    Q_OBJECT
private slots:
    void cleanup() { ZServiceTypeTrader::self()->unregisterAll(); }
    void emptyByDefault();
    void registeredServicesAnswer();
    void mimeTypeQuery();
};

void ZServiceTest::emptyByDefault()
{
    QCOMPARE(ZServiceTypeTrader::self(), ZServiceTypeTrader::self());
    QVERIFY(ZServiceTypeTrader::self()->query(QStringLiteral("QImageIOPlugins")).isEmpty());
    QVERIFY(ZServiceTypeTrader::self()->query(QStringLiteral("SearchProvider"), QString()).isEmpty());
    QVERIFY(
        ZMimeTypeTrader::self()->query(QStringLiteral("text/html"), QStringLiteral("Vessa/ReadOnlyPart")).isEmpty());
}

void ZServiceTest::registeredServicesAnswer()
{
    ZService::Ptr svg(new ZService(QStringLiteral("SVG"),
        QStringLiteral("/usr/lib/qt5/plugins/imageformats/libqsvg.so"), {QStringLiteral("QImageIOPlugins")},
        {{QStringLiteral("X-Zamo-ImageFormat"), QStringList {"svg", "svgz"}},
            {QStringLiteral("X-Zamo-MimeType"), QStringLiteral("image/svg+xml")}}));
    ZService::Ptr view(new ZService(QStringLiteral("Viewer"), QStringLiteral("libpluvin"), {"Browser/View"}));
    ZServiceTypeTrader::self()->registerService(svg);
    ZServiceTypeTrader::self()->registerService(view);
    ZServiceTypeTrader::self()->registerService(ZService::Ptr());

    const ZService::List plugins = ZServiceTypeTrader::self()->query(QStringLiteral("QImageIOPlugins"));
    QCOMPARE(plugins.size(), 1);
    QCOMPARE(plugins.first()->property("X-Zamo-ImageFormat").toStringList(), (QStringList {"svg", "svgz"}));
    QCOMPARE(plugins.first()->property("X-Zamo-MimeType").toString(), QStringLiteral("image/svg+xml"));
    QVERIFY(!plugins.first()->property("X-Zamo-BrowserView-PluginsInfo").isValid());
    QCOMPARE(plugins.first()->desktopEntryName(), QStringLiteral("libqsvg"));

    const ZService::List views = ZServiceTypeTrader::self()->query(QStringLiteral("Browser/View"));
    QCOMPARE(views.size(), 1);
    QCOMPARE(views.first()->library(), QStringLiteral("libpluvin"));

    // Constraints are not evaluated, so nothing is claimed to meet one.
    QVERIFY(ZServiceTypeTrader::self()->query(QStringLiteral("Browser/View"), QStringLiteral("Name == 'x'")).isEmpty());
}

void ZServiceTest::mimeTypeQuery()
{
    ZService::Ptr part(new ZService(QStringLiteral("Part"), QStringLiteral("libpart"), {"Vessa/ReadOnlyPart"},
        {{QStringLiteral("MimeType"), QStringList {"image/png", "image/gif"}}}));
    ZServiceTypeTrader::self()->registerService(part);
    QCOMPARE(ZMimeTypeTrader::self()->query("image/gif", "Vessa/ReadOnlyPart").size(), 1);
    QVERIFY(ZMimeTypeTrader::self()->query("image/jpeg", "Vessa/ReadOnlyPart").isEmpty());
    QVERIFY(ZMimeTypeTrader::self()->query("image/gif", "Application").isEmpty());
}

QTEST_GUILESS_MAIN(ZServiceTest)
#include "tst_zservice.moc"
