/*
 * Tests the service registry, the queries over it and the plug-in loader. A query by service type
 * or MIME type answers with the built-in component first and registered services after it,
 * filtered by an optional constraint on the desktop entry name; search providers are read from
 * desktop files instead. The loader then turns a component name into a factory that was registered
 * in the same process. Registrations and written files outlast a single test, so both are cleared
 * away between tests.
 */
#include "platform/zservice/zdesktop_file.h"
#include "platform/zservice/zplugin_factory.h"
#include "platform/zservice/zplugin_loader.h"
#include "platform/zservice/zservice_type_trader.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

namespace {

// A component factory that makes plain objects, standing in for a linked-in component.
class ObjectFactory : public ZPluginFactory {
public:
    // Serves one interface name and returns null for any other. The parent passed in owns the new
    // object, and the arguments are kept in a dynamic property so that the test can read them
    // back.
    QObject* create(const char* iface, QWidget*, QObject* parent, const QVariantList& args, const QString&) override
    {
        if (qstrcmp(iface, "QObject") != 0)
            return nullptr;
        auto object = new QObject(parent);
        object->setProperty("args", args);
        return object;
    }
};

} // namespace

class ZServiceTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    // Qt Test calls this after each test and after each row of a table. Without it every row of
    // constraints() would add another o'brien, and the expected lists would no longer match.
    void cleanup() { ZServiceTypeTrader::self()->unregisterAll(); }
    void onlyTheEngineByDefault();
    void registeredServicesAnswer();
    void mimeTypeQuery();
    void constraints_data();
    void constraints();
    void searchProvidersFromFiles();
    void pluginLoaderFindsLinkedInFactories();

private:
    QString m_providers;
};

void ZServiceTest::initTestCase()
{
    // Each test has a data home of its own (see the test set-up); start it empty.
    m_providers = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/zservices5/searchproviders");
    // Files left by an interrupted run would turn up as extra search providers.
    QDir(m_providers).removeRecursively();
}

void ZServiceTest::onlyTheEngineByDefault()
{
    QVERIFY(ZServiceTypeTrader::self()->query(QStringLiteral("QImageIOPlugins")).isEmpty());
    QVERIFY(ZServiceTypeTrader::self()->query(QStringLiteral("SearchProvider"), QString()).isEmpty());

    for (const char* type : {"text/html", "application/xhtml+xml", "text/xml", "application/xml", "image/svg+xml"}) {
        const ZService::List offers = ZMimeTypeTrader::self()->query(type, QStringLiteral("Vessa/ReadOnlyPart"));
        QCOMPARE(offers.size(), 1);
        QCOMPARE(offers.first()->desktopEntryName(), QStringLiteral("orvel"));
        QVERIFY(offers.first()->hasServiceType(QStringLiteral("Browser/View")));
    }
    QVERIFY(ZMimeTypeTrader::self()->query("application/pdf", "Vessa/ReadOnlyPart").isEmpty());
    // The MIME type alone is not enough: the component must also have the requested service type.
    QVERIFY(ZMimeTypeTrader::self()->query("text/html", "Application").isEmpty());

    // The engine offers no plug-in information of its own, so plug-in lists skip it.
    const ZService::List views = ZServiceTypeTrader::self()->query(QStringLiteral("Browser/View"));
    QCOMPARE(views.size(), 1);
    // An invalid variant means that the service does not have the property at all.
    QVERIFY(!views.first()->property("X-Zamo-BrowserView-PluginsInfo").isValid());
    QVERIFY(views.first()->library() != QLatin1String("libpluvin"));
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
    // A null pointer must be ignored; the list sizes checked below do not allow for an extra
    // entry.
    ZServiceTypeTrader::self()->registerService(ZService::Ptr());

    const ZService::List plugins = ZServiceTypeTrader::self()->query(QStringLiteral("QImageIOPlugins"));
    QCOMPARE(plugins.size(), 1);
    QCOMPARE(plugins.first()->property("X-Zamo-ImageFormat").toStringList(), (QStringList {"svg", "svgz"}));
    QCOMPARE(plugins.first()->property("X-Zamo-MimeType").toString(), QStringLiteral("image/svg+xml"));
    QVERIFY(!plugins.first()->property("X-Zamo-BrowserView-PluginsInfo").isValid());
    // No entry name was given, so it comes from the library path: the folder and the suffix are
    // dropped, which turns libqsvg.so into libqsvg.
    QCOMPARE(plugins.first()->desktopEntryName(), QStringLiteral("libqsvg"));

    // The engine comes first, registered services after it in their order.
    const ZService::List views = ZServiceTypeTrader::self()->query(QStringLiteral("Browser/View"));
    QCOMPARE(views.size(), 2);
    QCOMPARE(views.at(0)->desktopEntryName(), QStringLiteral("orvel"));
    QCOMPARE(views.at(1)->library(), QStringLiteral("libpluvin"));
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

void ZServiceTest::constraints_data()
{
    QTest::addColumn<QString>("constraint");
    QTest::addColumn<QStringList>("expected");

    const QString html = QStringLiteral("text/html");
    // Expected names are in query order: the built-in component, then the service that
    // constraints() registers for each row.
    QTest::newRow("none") << QString() << QStringList {"orvel", "o'brien"};
    QTest::newRow("blank") << QStringLiteral("  ") << QStringList {"orvel", "o'brien"};
    QTest::newRow("the engine") << QStringLiteral("DesktopEntryName == 'orvel'") << QStringList {"orvel"};
    QTest::newRow("spacing") << QStringLiteral("  DesktopEntryName=='orvel'  ") << QStringList {"orvel"};
    // The helper escapes the quote in the name; unescaped, the quoted text would end after the
    // first letter.
    QTest::newRow("escaped quote") << ZServiceTypeTrader::desktopEntryNameConstraint(QStringLiteral("o'brien"))
                                   << QStringList {"o'brien"};
    QTest::newRow("unknown name") << QStringLiteral("DesktopEntryName == 'pluvin'") << QStringList();
    // A component name from a page that tries to widen the query matches nothing.
    QTest::newRow("hostile name unescaped")
        << QStringLiteral("DesktopEntryName == '%1'").arg(QStringLiteral("x' or '1' == '1")) << QStringList();
    QTest::newRow("hostile name escaped")
        << ZServiceTypeTrader::desktopEntryNameConstraint(QStringLiteral("x' or '1' == '1")) << QStringList();
    // An unescaped backslash would swallow the closing quote. Escaped, it is part of the name,
    // which then differs from orvel.
    QTest::newRow("trailing backslash") << ZServiceTypeTrader::desktopEntryNameConstraint(QStringLiteral("orvel\\"))
                                        << QStringList();
    // The accepted form is DesktopEntryName, ==, and one quoted name. This row and those after it
    // break that form, and the answer is an empty list, never the unfiltered one.
    QTest::newRow("other property") << QStringLiteral("Name == 'orvel'") << QStringList();
    QTest::newRow("other operator") << QStringLiteral("DesktopEntryName != 'orvel'") << QStringList();
    QTest::newRow("always true") << QStringLiteral("TRUE") << QStringList();
    QTest::newRow("two terms") << QStringLiteral("DesktopEntryName == 'orvel' or DesktopEntryName == 'o\\'brien'")
                               << QStringList();
    QTest::newRow("unquoted") << QStringLiteral("DesktopEntryName == orvel") << QStringList();
}

void ZServiceTest::constraints()
{
    QFETCH(QString, constraint);
    QFETCH(QStringList, expected);

    // Handles text/html just as the built-in component does, so only the constraint decides which
    // of the two is returned.
    ZService::Ptr other(new ZService(QStringLiteral("O'Brien"), QStringLiteral("o'brien"), {"Vessa/ReadOnlyPart"},
        {{QStringLiteral("MimeType"), QStringList {"text/html"}}}));
    ZServiceTypeTrader::self()->registerService(other);

    QStringList names;
    const ZService::List offers = ZMimeTypeTrader::self()->query("text/html", "Vessa/ReadOnlyPart", constraint);
    for (const ZService::Ptr& offer : offers)
        names << offer->desktopEntryName();
    QCOMPARE(names, expected);
}

void ZServiceTest::searchProvidersFromFiles()
{
    // What the line edit's web-shortcut feature writes.
    {
        // A relative name is placed under the user's data folder, as the comparison with
        // m_providers shows. The inner block ends the file object's life before the query is made.
        ZDesktopFile file(QStringLiteral("zservices5/searchproviders/q,qq.desktop"));
        ZConfigGroup group = file.desktopGroup();
        // The comma separates list entries here, so Keys reads back as q and qq, while the comma
        // in the file name is part of the one entry name q,qq.
        group.writeEntry("Keys", QStringLiteral("q,qq"));
        group.writeEntry("Type", QStringLiteral("Service"));
        group.writeEntry("ServiceTypes", QStringLiteral("SearchProvider"));
        group.writeEntry("Name", QStringLiteral("Quick search"));
        group.writeEntry("Query", QStringLiteral("http://example.org/find?s=\\{@}"));
        QVERIFY(file.sync());
        QCOMPARE(file.fileName(), m_providers + QStringLiteral("/q,qq.desktop"));
    }
    // Files of another type in the folder are not providers.
    {
        ZDesktopFile file(m_providers + QStringLiteral("/app.desktop"));
        file.desktopGroup().writeEntry("Type", QStringLiteral("Application"));
        file.desktopGroup().writeEntry("Name", QStringLiteral("App"));
        QVERIFY(file.sync());
    }

    // In a full run the same query has already been answered with an empty list, so this also
    // shows that the folder is read again and no old answer is reused.
    const ZService::List providers = ZServiceTypeTrader::self()->query(QStringLiteral("SearchProvider"));
    QCOMPARE(providers.size(), 1);
    QCOMPARE(providers.first()->name(), QStringLiteral("Quick search"));
    QCOMPARE(providers.first()->property("Keys").toStringList(), (QStringList {"q", "qq"}));
    QCOMPARE(providers.first()->property("Query").toString(), QStringLiteral("http://example.org/find?s=\\{@}"));
    QCOMPARE(providers.first()->desktopEntryName(), QStringLiteral("q,qq"));
    QCOMPARE(ZServiceTypeTrader::self()
                 ->query(QStringLiteral("SearchProvider"), ZServiceTypeTrader::desktopEntryNameConstraint("q,qq"))
                 .size(),
        1);
    // cleanup() drops registered services but not files, so the folder is removed here.
    QDir(m_providers).removeRecursively();
}

void ZServiceTest::pluginLoaderFindsLinkedInFactories()
{
    // Must come before the registration below, because factories are looked up in a table shared
    // by all loaders.
    ZPluginLoader missing(ZServiceTypeTrader::orvelComponent());
    QCOMPARE(missing.fileName(), QStringLiteral("orvel"));
    QVERIFY(!missing.factory());
    QVERIFY(missing.errorString().contains(QLatin1String("orvel")));

    ObjectFactory factory;
    ZPluginLoader::registerFactory(QStringLiteral("orvel"), &factory);
    ZPluginLoader loader(ZServiceTypeTrader::orvelComponent());
    QCOMPARE(loader.factory(), &factory);
    QVERIFY(loader.errorString().isEmpty());

    // Owns the object made below, which is therefore not deleted by hand.
    QObject parent;
    QObject* made = loader.factory()->create("QObject", nullptr, &parent, {QStringLiteral("Browser/View")}, QString());
    QVERIFY(made);
    QCOMPARE(made->parent(), &parent);
    QCOMPARE(made->property("args").toList(), (QVariantList {QStringLiteral("Browser/View")}));
    QVERIFY(!loader.factory()->create("Vessa::ReadOnlyPart", nullptr, &parent, {}, QString()));

    // Nothing is ever loaded from a path, whatever the service names.
    ZService::Ptr foreign(new ZService("Foreign", "/tmp/libforeign.so", {"Vessa/ReadOnlyPart"}));
    QVERIFY(!ZPluginLoader(foreign).factory());

    // Null removes the entry. The table holds the address of the local factory, which would dangle
    // after this function returns.
    ZPluginLoader::registerFactory(QStringLiteral("orvel"), nullptr);
    QVERIFY(!ZPluginLoader(QStringLiteral("orvel")).factory());
}

QTEST_GUILESS_MAIN(ZServiceTest)
#include "tst_zservice.moc"
