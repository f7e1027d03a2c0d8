/*
 * Runs Qt Test checks over the standard actions, the character-set menu, the encoding prober
 * names, the colour schemes and the contrast setting. Table-driven tests pair a function with a
 * `_data` function that fills the rows, and the rest build their objects inline. Menu and action
 * tests trigger entries directly and watch the result through a counting slot or signal spies. The
 * colour and contrast tests work on state outside the test object, namely the application palette
 * and a settings file, so the order of setup, check and cleanup matters there.
 */
#include "platform/zconfig/zconfig.h"
#include "platform/zconfigwidgets/zcodec_action.h"
#include "platform/zconfigwidgets/zcolor_scheme.h"
#include "platform/zconfigwidgets/zstandard_action.h"
#include "platform/zxmlgui/zaction_collection.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QStandardPaths>
#include <QTextCodec>
#include <QtTest>

// Counts slot calls, so a test can tell a single delivery from none or from a doubled connection.
// The slot is connected by its string signature, which is why the class needs Q_OBJECT.
class Receiver : public QObject {
    Q_OBJECT
public:
    int calls = 0;
public slots:
    void slotFind() { ++calls; }
};

// Qt Test runs the private slots in declaration order. A slot named after another with `_data`
// appended is not a test itself but supplies rows to its partner, so the two must be renamed
// together.
class ZConfigWidgetsTest : public QObject {
    Q_OBJECT
private slots:
    void standardActions_data();
    void standardActions();
    void standardActionGoesIntoCollection();
    void codecActionSignals();
    void codecActionWithoutAutoOptions();
    void codecMenuOpensWithCharacterSets_data();
    void codecMenuOpensWithCharacterSets();
    void proberNames();
    void colourSchemeFromPalette();
    void adjustBackground();
    void contrastSetting();
};

void ZConfigWidgetsTest::standardActions_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");

    // Values are streamed in column order and must have exactly the column's type, hence the cast
    // of the enum value to int.
    QTest::newRow("save as") << int(ZStandardAction::SaveAs) << "file_save_as"
                             << "Save &As..." << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S);
    QTest::newRow("find") << int(ZStandardAction::Find) << "edit_find"
                          << "&Find..." << QKeySequence(Qt::CTRL | Qt::Key_F);
    QTest::newRow("find next") << int(ZStandardAction::FindNext) << "edit_find_next"
                               << "Find &Next" << QKeySequence(Qt::Key_F3);
    QTest::newRow("find previous") << int(ZStandardAction::FindPrev) << "edit_find_prev"
                                   << "Find Pre&vious" << QKeySequence(Qt::SHIFT | Qt::Key_F3);
    QTest::newRow("select all") << int(ZStandardAction::SelectAll) << "edit_select_all"
                                << "Select &All" << QKeySequence(Qt::CTRL | Qt::Key_A);
    QTest::newRow("copy") << int(ZStandardAction::Copy) << "edit_copy"
                          << "&Copy" << QKeySequence(Qt::CTRL | Qt::Key_C);
    // The empty sequence sends this row into the branch that demands no shortcuts at all.
    QTest::newRow("spelling") << int(ZStandardAction::Spelling) << "tools_spelling"
                              << "Check &Spelling..." << QKeySequence();
}

void ZConfigWidgetsTest::standardActions()
{
    // Each name fetched here has to match a column name in the data function.
    QFETCH(int, id);
    QFETCH(QString, name);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);

    Receiver receiver;
    QObject owner;
    QAction* action = ZStandardAction::create(ZStandardAction::StandardAction(id), &receiver, SLOT(slotFind()), &owner);
    QVERIFY(action);
    QCOMPARE(action->parent(), &owner);
    QCOMPARE(action->objectName(), name);
    QCOMPARE(ZStandardAction::name(ZStandardAction::StandardAction(id)), name);
    QCOMPARE(action->text(), text);
    // Only membership is checked, so an action that carries alternative shortcuts besides the
    // listed one still passes.
    if (shortcut.isEmpty())
        QVERIFY(action->shortcuts().isEmpty());
    else
        QVERIFY(action->shortcuts().contains(shortcut));
    action->trigger();
    QCOMPARE(receiver.calls, 1);
}

void ZConfigWidgetsTest::standardActionGoesIntoCollection()
{
    ZActionCollection collection;
    // Passing the collection as parent is enough to register the action: the lookup by name must
    // give back the very same pointer.
    QAction* find = ZStandardAction::find(nullptr, nullptr, &collection);
    QCOMPARE(collection.action(QStringLiteral("edit_find")), find);
    // An id outside the known actions, here 99, must yield null instead of a blank action.
    QVERIFY(!ZStandardAction::create(ZStandardAction::StandardAction(99), nullptr, nullptr, &collection));
}

void ZConfigWidgetsTest::codecActionSignals()
{
    ZCodecAction action(
        QIcon::fromTheme(QStringLiteral("character-set")), QStringLiteral("Set &Encoding"), nullptr, true);
    QVERIFY(action.items().contains(QStringLiteral("UTF-8")));
    QVERIFY(action.items().contains(QStringLiteral("ISO-8859-1")));
    QVERIFY(action.defaultAction());
    // This count has to be updated whenever a detection group is added or removed.
    QCOMPARE(action.proberActions().size(), 13);

    // The spies are attached before anything is triggered and are not cleared, so the counts below
    // accumulate over the whole test.
    QSignalSpy names(&action, &ZCodecAction::codecNameTriggered);
    QSignalSpy texts(&action, &ZSelectAction::textTriggered);
    QSignalSpy probers(&action, &ZCodecAction::encodingProberTriggered);

    // A detection group is reported as such and never as a character-set name.
    QAction* cyrillic = nullptr;
    // Entries are matched by the prober type kept as an int in their data, which does not depend
    // on the visible text.
    for (QAction* entry : action.proberActions()) {
        if (entry->data().toInt() == ZEncodingProber::Cyrillic)
            cyrillic = entry;
    }
    QVERIFY(cyrillic);
    cyrillic->trigger();
    QCOMPARE(probers.count(), 1);
    QCOMPARE(probers.first().at(0).value<ZEncodingProber::ProberType>(), ZEncodingProber::Cyrillic);
    QCOMPARE(action.currentProberType(), ZEncodingProber::Cyrillic);
    QVERIFY(texts.isEmpty());
    QVERIFY(names.isEmpty());

    // A character set clears the detection group.
    action.actions().at(action.items().indexOf(QStringLiteral("UTF-8")))->trigger();
    // The trigger above uses an index from items() on actions(), so both lists must keep the same
    // order. A count of 1 also shows that the Cyrillic trigger had added nothing.
    QCOMPARE(names.count(), 1);
    QCOMPARE(names.first().at(0).toString(), QStringLiteral("UTF-8"));
    QCOMPARE(texts.count(), 1);
    QCOMPARE(action.currentProberType(), ZEncodingProber::None);
    QCOMPARE(action.currentCodecName(), QStringLiteral("UTF-8"));

    // Aliases and letter case find the same entry.
    QVERIFY(action.setCurrentCodec(QStringLiteral("latin1")));
    QCOMPARE(action.currentCodecName(), QStringLiteral("ISO-8859-1"));
    QVERIFY(!action.setCurrentCodec(QStringLiteral("no-such-charset")));
    QVERIFY(action.setCurrentProberType(ZEncodingProber::Japanese));
    QCOMPARE(action.currentProberType(), ZEncodingProber::Japanese);
    // None is what the getter reports when no group is chosen, but the setter refuses it as a
    // selection.
    QVERIFY(!action.setCurrentProberType(ZEncodingProber::None));

    // The menu shows the default entry and the detection submenu first.
    const QList<QAction*> entries = action.menu()->actions();
    QCOMPARE(entries.at(0), action.defaultAction());
    QVERIFY(entries.at(1)->menu());
}

void ZConfigWidgetsTest::codecActionWithoutAutoOptions()
{
    // Leaving out the third argument gives a list with character sets only, so selecting even the
    // Universal prober has to fail.
    ZCodecAction action(QStringLiteral("Encoding"), nullptr);
    QVERIFY(action.proberActions().isEmpty());
    QVERIFY(!action.defaultAction());
    QVERIFY(!action.setCurrentProberType(ZEncodingProber::Universal));
}

void ZConfigWidgetsTest::codecMenuOpensWithCharacterSets_data()
{
    QTest::addColumn<bool>("autoOptions");
    QTest::newRow("with the automatic options") << true;
    QTest::newRow("character sets only") << false;
}

void ZConfigWidgetsTest::codecMenuOpensWithCharacterSets()
{
    QFETCH(bool, autoOptions);
    ZCodecAction action(QStringLiteral("Encoding"), nullptr, autoOptions);
    // Opened before anything else asked for the entries.
    emit action.menu()->aboutToShow();
    // Emitting aboutToShow runs whatever fills the menu on opening without putting a window on
    // screen.
    QList<QAction*> entries = action.menu()->actions();
    if (autoOptions) {
        // The default entry, the detection submenu and a separator take the first three places, so
        // more than 3 means at least one character set follows. Those three are then cut off,
        // leaving the same kind of list in both rows.
        QVERIFY(entries.size() > 3);
        QCOMPARE(entries.at(0), action.defaultAction());
        QVERIFY(entries.at(1)->menu());
        QVERIFY(entries.at(2)->isSeparator());
        entries = entries.mid(3);
    }
    QStringList names;
    for (const QAction* entry : entries)
        names << entry->text();
    QCOMPARE(names, action.items());
    QVERIFY(names.contains(QStringLiteral("UTF-8")));
    // removeDuplicates() edits the list in place and returns the number removed, so 0 also means
    // that names is unchanged for the loop below.
    QCOMPARE(names.removeDuplicates(), 0);
    // Each character set once, under its codec's own name, in alphabetical order.
    for (int i = 0; i < names.size(); ++i) {
        QTextCodec* codec = QTextCodec::codecForName(names.at(i).toLatin1());
        QVERIFY2(codec && QString::fromLatin1(codec->name()) == names.at(i), qPrintable(names.at(i)));
        if (i > 0)
            QVERIFY(names.at(i - 1).compare(names.at(i), Qt::CaseInsensitive) <= 0);
    }
    // Opening the menu a second time must not append the entries again. The 3 restores the leading
    // entries cut from the list earlier.
    emit action.menu()->aboutToShow();
    QCOMPARE(action.menu()->actions().size(), entries.size() + (autoOptions ? 3 : 0));
}

void ZConfigWidgetsTest::proberNames()
{
    // Name lookup ignores case. Unknown input gives None in one direction and an empty string in
    // the other.
    QCOMPARE(ZEncodingProber::nameForProberType(ZEncodingProber::WesternEuropean), QStringLiteral("Western European"));
    QCOMPARE(ZEncodingProber::proberTypeForName(QStringLiteral("western european")), ZEncodingProber::WesternEuropean);
    QCOMPARE(ZEncodingProber::proberTypeForName(QStringLiteral("Klingon")), ZEncodingProber::None);
    QVERIFY(ZEncodingProber::nameForProberType(ZEncodingProber::ProberType(99)).isEmpty());
}

void ZConfigWidgetsTest::colourSchemeFromPalette()
{
    QPalette palette = QApplication::palette();
    palette.setColor(QPalette::Window, QColor(10, 20, 30));
    palette.setColor(QPalette::WindowText, QColor(200, 210, 220));
    palette.setColor(QPalette::Highlight, QColor(0, 0, 255));
    palette.setColor(QPalette::HighlightedText, QColor(255, 255, 0));
    palette.setColor(QPalette::Base, QColor(250, 250, 250));
    // The copy must be taken before setPalette() replaces the application palette, since it is
    // what gets restored at the end.
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(palette);

    // Built after the palette is installed, because its colours are expected to come from there.
    // Each role has a distinct colour, so a mixed-up role shows as a mismatch.
    const ZColorScheme scheme(QPalette::Active);
    QCOMPARE(scheme.background().color(), QColor(10, 20, 30));
    QCOMPARE(scheme.foreground().color(), QColor(200, 210, 220));
    QCOMPARE(scheme.background(ZColorScheme::ActiveBackground).color(), QColor(0, 0, 255));
    QCOMPARE(scheme.foreground(ZColorScheme::ActiveText).color(), QColor(255, 255, 0));

    const ZColorScheme view(QPalette::Active, ZColorScheme::View);
    QCOMPARE(view.background().color(), QColor(250, 250, 250));
    // The negative and positive backgrounds lean to red and to green.
    const QColor negative = view.background(ZColorScheme::NegativeBackground).color();
    const QColor positive = view.background(ZColorScheme::PositiveBackground).color();
    // Only the balance of the channels is tested, which leaves the exact tint free to change.
    QVERIFY(negative.red() > negative.green());
    QVERIFY(positive.green() > positive.red());
    QVERIFY(negative != positive);
    QApplication::setPalette(saved);
}

void ZConfigWidgetsTest::adjustBackground()
{
    QPalette palette;
    palette.setColor(QPalette::Base, Qt::white);
    ZColorScheme::adjustBackground(palette, ZColorScheme::NegativeBackground, QPalette::Base, ZColorScheme::View);
    const QColor expected
        = ZColorScheme(QPalette::Active, ZColorScheme::View).background(ZColorScheme::NegativeBackground).color();
    QCOMPARE(palette.color(QPalette::Active, QPalette::Base), expected);
    // White has red and green both at 255, so an inactive group left untouched would fail this
    // strict comparison.
    QVERIFY(palette.color(QPalette::Inactive, QPalette::Base).red()
        > palette.color(QPalette::Inactive, QPalette::Base).green());
}

void ZConfigWidgetsTest::contrastSetting()
{
    const QString file
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + QStringLiteral("/zdeglobals");
    QFile::remove(file);
    // With the file gone, the default of 7 applies.
    QCOMPARE(ZColorScheme::contrast(), 7);
    {
        ZConfig globals(file, ZConfig::SimpleConfig);
        globals.group(QStringLiteral("General")).writeEntry("contrast", 3);
        QVERIFY(globals.sync());
    }
    // The earlier call returned 7, so getting 3 now shows that the value is not held from the
    // first read.
    QCOMPARE(ZColorScheme::contrast(), 3);
    {
        ZConfig globals(file, ZConfig::SimpleConfig);
        globals.group(QStringLiteral("General")).writeEntry("contrast", 40);
        QVERIFY(globals.sync());
    }
    // Stored values above the range are capped: 40 is read back as 10.
    QCOMPARE(ZColorScheme::contrast(), 10);
    QFile::remove(file);
}

// Creates the application object that palettes and menus depend on. The moc file is included below
// because the Q_OBJECT classes are defined in this source file, and it must come after them.
QTEST_MAIN(ZConfigWidgetsTest)
#include "tst_zconfigwidgets.moc"
