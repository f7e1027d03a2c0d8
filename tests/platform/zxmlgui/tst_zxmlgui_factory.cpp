/*
 * Builds menus from XML descriptions through a real ZXMLGUIFactory and compares what the menu bar
 * and its menus then hold with plain lists of texts. The menu tests set a description on a client,
 * add actions under the names it uses, and add the client to a factory over a QMainWindow or a
 * bare QMenuBar. Plugging, merging, deleting and removing are then judged by what the menus show.
 * One test needs no factory: it loads descriptions from files and looks only at the text the
 * client holds.
 */
#include "platform/zxmlgui/zaction_collection.h"
#include "platform/zxmlgui/zxmlgui_client.h"
#include "platform/zxmlgui/zxmlgui_factory.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The tests find a menu by its name attribute, while its text is what the bar shows, with the
// escaped ampersand read back as a Qt mnemonic. The loadImages list sits between the separator and
// the zoom menu, which fixes where plugged actions must appear.
const char partDescription[] = R"(<!DOCTYPE gui>
<gui name="orvel" version="1">
 <MenuBar>
  <Menu name="file"><text>&amp;File</text>
   <Action name="saveDocument"/>
  </Menu>
  <Menu name="view"><text>&amp;View</text>
   <Action name="setEncoding"/>
   <Separator/>
   <ActionList name="loadImages"/>
   <Menu name="zoom"><text>&amp;Zoom</text>
    <Action name="incFontSizes"/>
   </Menu>
  </Menu>
  <Menu name="tools"><text>&amp;Tools</text>
   <ActionList name="nothingPlugged"/>
  </Menu>
 </MenuBar>
</gui>)";

// Uses the name "file" again without a text, so its action has to join the parent's menu instead
// of opening a second one.
const char childDescription[] = R"(<gui name="child">
 <MenuBar>
  <Menu name="file"><Action name="printFrame"/></Menu>
 </MenuBar>
</gui>)";

// The action's text equals its name, so the expected lists can be written with the names from the
// descriptions.
QAction* addAction(ZXMLGUIClient& client, const QString& name)
{
    return client.actionCollection()->addAction(name, new QAction(name, nullptr));
}

// A null menu gives a marker text, so a container that does not exist cannot pass for an empty
// menu, which gives an empty list.
QStringList entries(const QMenu* menu)
{
    QStringList texts;
    if (!menu)
        return {QStringLiteral("<no menu>")};
    const QList<QAction*> actions = menu->actions();
    for (const QAction* action : actions)
        texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
    return texts;
}

QStringList menuTitles(QMenuBar* bar)
{
    QStringList titles;
    const QList<QAction*> actions = bar->actions();
    for (const QAction* action : actions)
        titles << action->text();
    return titles;
}

} // namespace

// Qt Test runs each private slot as a test, in declaration order. Each one builds its own objects,
// so none relies on what an earlier one left.
class ZXMLGUIFactoryTest : public QObject {
    Q_OBJECT
private slots:
    void pluggedListInBuiltMenu();
    void childClientsMergeAndLeave();
    void descriptionFiles();
    void badDescriptionBuildsNothing();
};

void ZXMLGUIFactoryTest::pluggedListInBuiltMenu()
{
    // Locals are destroyed in reverse order, so the window and its menu bar outlive the client and
    // the factory working on them.
    QMainWindow window;
    ZXMLGUIClient client;
    client.setXML(QString::fromUtf8(partDescription));
    addAction(client, "saveDocument");
    addAction(client, "setEncoding");
    addAction(client, "incFontSizes");

    ZXMLGUIFactory factory(&window);
    factory.addClient(&client);
    QCOMPARE(client.factory(), &factory);
    // The tools menu has only an empty list, so it is not shown.
    QCOMPARE(menuTitles(window.menuBar()), (QStringList {"&File", "&View"}));
    QCOMPARE(entries(factory.container("view")), (QStringList {"setEncoding", "-", "&Zoom"}));
    QCOMPARE(entries(factory.container("zoom")), QStringList {"incFontSizes"});

    // Plugging puts the list where the description says, at once.
    QAction loadImages(QStringLiteral("Display Images on Page"));
    client.plugActionList(QStringLiteral("loadImages"), {&loadImages});
    QCOMPARE(entries(factory.container("view")), (QStringList {"setEncoding", "-", "Display Images on Page", "&Zoom"}));

    // Plugging again replaces, unplugging removes.
    QAction other(QStringLiteral("Other"));
    // The order of the list passed in counts: "Other" comes first here and must come first in the
    // menu.
    client.plugActionList(QStringLiteral("loadImages"), {&other, &loadImages});
    QCOMPARE(entries(factory.container("view")),
        (QStringList {"setEncoding", "-", "Other", "Display Images on Page", "&Zoom"}));
    client.unplugActionList(QStringLiteral("loadImages"));
    QCOMPARE(entries(factory.container("view")), (QStringList {"setEncoding", "-", "&Zoom"}));

    // A plugged action that is deleted simply disappears.
    {
        // The action lives only until this inner scope closes; a QAction takes itself out of its
        // menus when it is destroyed.
        QAction shortLived(QStringLiteral("Short"));
        client.plugActionList(QStringLiteral("nothingPlugged"), {&shortLived});
        QCOMPARE(menuTitles(window.menuBar()), (QStringList {"&File", "&View", "&Tools"}));
        QCOMPARE(entries(factory.container("tools")), QStringList {"Short"});
    }
    // An empty list, not the marker text, shows that the container itself still exists.
    QCOMPARE(entries(factory.container("tools")), QStringList());

    factory.removeClient(&client);
    QVERIFY(!client.factory());
    QVERIFY(window.menuBar()->actions().isEmpty());
}

void ZXMLGUIFactoryTest::childClientsMergeAndLeave()
{
    QMenuBar bar;
    QMenu* own = bar.addMenu(QStringLiteral("Host"));
    ZXMLGUIClient parent;
    parent.setXML(QString::fromUtf8(partDescription));
    addAction(parent, "saveDocument");
    ZXMLGUIFactory factory(&bar);
    factory.addClient(&parent);
    // Only saveDocument has an action, so view is left with a separator and an empty submenu,
    // tools with nothing, and neither is shown.
    QCOMPARE(menuTitles(&bar), (QStringList {"Host", "&File"}));

    {
        // The child is not passed to addClient; it reaches the factory through its parent. The
        // inner scope lets its destructor do the leaving.
        ZXMLGUIClient child(&parent);
        child.setXML(QString::fromUtf8(childDescription));
        addAction(child, "printFrame");
        // A client's actions may come after its description; the next change shows them.
        child.plugActionList(QStringLiteral("none"), {});
        QCOMPARE(child.factory(), &factory);
        QCOMPARE(entries(factory.container("file")), (QStringList {"saveDocument", "printFrame"}));
    }
    // The child left with its actions.
    QCOMPARE(entries(factory.container("file")), QStringList {"saveDocument"});
    // The host's own menu is never touched.
    QCOMPARE(bar.actions().first(), own->menuAction());
}

void ZXMLGUIFactoryTest::descriptionFiles()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("orvel.rc");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(partDescription);
    // Closing flushes QFile's buffer; without it the client could read a file that is still empty.
    file.close();

    ZXMLGUIClient client;
    client.setXMLFile(path);
    QCOMPARE(client.xmlFile(), path);
    QVERIFY(client.xmlDescription().contains(QLatin1String("saveDocument")));

    // Merging adds the second description's menus.
    const QString second = dir.filePath("extra.rc");
    QFile extra(second);
    QVERIFY(extra.open(QIODevice::WriteOnly));
    extra.write(childDescription);
    extra.close();
    // The second argument asks for a merge, so the text of the first file must survive next to the
    // new one.
    client.setXMLFile(second, true);
    QVERIFY(client.xmlDescription().contains(QLatin1String("saveDocument")));
    QVERIFY(client.xmlDescription().contains(QLatin1String("printFrame")));

    // The expected warning has to be registered before the call that emits it, and Qt Test fails
    // the test if it never comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("GUI description not found"));
    // No merge is asked for here, so a failed load leaves an empty description, not the one merged
    // above.
    client.setXMLFile(QStringLiteral("orvel-no-such.rc"));
    QVERIFY(client.xmlDescription().isEmpty());
    QVERIFY(ZXMLGUIClient::findXMLFile(QStringLiteral("orvel-no-such.rc")).isEmpty());
}

void ZXMLGUIFactoryTest::badDescriptionBuildsNothing()
{
    QMainWindow window;
    ZXMLGUIClient client;
    // The elements are never closed, so this is not well-formed XML.
    client.setXML(QStringLiteral("<gui><MenuBar><Menu name='x'>"));
    addAction(client, "x");
    ZXMLGUIFactory factory(&window);
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("bad GUI description"));
    factory.addClient(&client);
    QVERIFY(window.menuBar()->actions().isEmpty());
}

QTEST_MAIN(ZXMLGUIFactoryTest)
#include "tst_zxmlgui_factory.moc"
