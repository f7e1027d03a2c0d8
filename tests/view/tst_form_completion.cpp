// The view's form-completion store: which typed values it keeps, the never-store site list, and
// that the file of typed values stays the user's own.

#include "view_test_page.h"

#include "forms/html_input_element_impl.h"
#include "platform/zconfig/zconfig.h"
#include "tests/common/field_animations.h"
#include "view/form_completion_store.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Builds a new store object for each call, sharing nothing with the page under test, so what comes
// back has been saved and is not merely held in a view's memory.
QStringList storedItems(const QString& name)
{
    return FormCompletionStore().items(name);
}

// Reads the list with a plain config reader and not through the view, so the tests see the order
// and spelling as stored. A missing entry gives an empty list.
QStringList storedSites()
{
    const ZConfig config(FormCompletionStore::defaultPath(), ZConfig::SimpleConfig);
    return config.group(QStringLiteral("NonPasswordStorableSites")).readEntry(QStringLiteral("Sites"), QStringList());
}

// The mask drops the file-type bits and leaves the permissions: a regular file with st_mode
// 0100600 gives 0600. A failed stat() gives -1, which equals no mode.
int fileMode(const QString& path)
{
    // The struct keyword is needed because stat also names the function called below.
    struct stat info;
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

// Must run before a page is built, so that the view finds the file already in place. A failing
// QVERIFY here leaves just this helper; the calling test goes on.
void writeStoreFile(const QByteArray& content, QFile::Permissions permissions)
{
    const QString path = FormCompletionStore::defaultPath();
    // The data directory is new for each row, and QFile does not create missing folders.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    // Set explicitly, since the mode of a newly created file otherwise depends on the process's
    // umask.
    QVERIFY(file.setPermissions(permissions));
}

} // namespace

class FormCompletionTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { letFieldAnimationsEnd(); }
    void init();
    void completionHistory_data();
    void completionHistory();
    void switchedOffStillClears();
    void siteList_data();
    void siteList();
    void storeIsOwnerOnly_data();
    void storeIsOwnerOnly();
    void realFormOffersOnlyPlainTextFields();

private:
    // Deletes its directory from disk when init() replaces it or the test object goes.
    std::unique_ptr<QTemporaryDir> m_data;
};

// Qt Test calls this before each test function and again before each data row, so no row inherits
// what another one stored.
void FormCompletionTest::init()
{
    // The new directory is made while the old one still exists, so two successive rows cannot get
    // the same path.
    m_data.reset(new QTemporaryDir);
    // Has to come before a page or a store exists, so that typed values go below the temporary
    // directory and not into the user's real data.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_data->path()));
}

// "added" is in typing order and "expected" in the order the view offers, newest first. An empty
// "settings" leaves the page at its defaults.
void FormCompletionTest::completionHistory_data()
{
    QTest::addColumn<QString>("settings");
    QTest::addColumn<QStringList>("added");
    QTest::addColumn<QStringList>("expected");

    // One value more than the ten kept when no maximum is configured; "value 1" is the one that
    // has to go.
    QStringList eleven;
    for (int i = 1; i <= 11; ++i)
        eleven << QStringLiteral("value %1").arg(i);
    QStringList tenNewest;
    for (int i = 11; i >= 2; --i)
        tenNewest << QStringLiteral("value %1").arg(i);

    QTest::newRow("newest first") << QString() << QStringList {"alpha", "beta", "gamma"}
                                  << QStringList {"gamma", "beta", "alpha"};
    QTest::newRow("digits, blanks and hyphens are never kept")
        << QString() << QStringList {"0171 555-1234", "4111 1111 1111 1111", "\xd9\xa3\xd9\xa4", "", "   "}
        << QStringList();
    // The bare number is refused, but the same number followed by "home" is kept whole, digits
    // included.
    QTest::newRow("one letter makes it a value")
        << QString() << QStringList {"0171 555-1234", "0171 555-1234 home"} << QStringList {"0171 555-1234 home"};
    QTest::newRow("an eleventh value drops the oldest") << QString() << eleven << tenNewest;
    // Adding "three" again does not move it to the front: the result is still five, four, three,
    // two, one.
    QTest::newRow("a known value keeps its place")
        << QString() << QStringList {"one", "two", "three", "four", "five", "three"}
        << QStringList {"five", "four", "three", "two", "one"};
    QTest::newRow("letter case tells values apart")
        << QString() << QStringList {"Anna", "anna"} << QStringList {"anna", "Anna"};
    QTest::newRow("the configured maximum")
        << QStringLiteral("MaxFormCompletionItems=3") << QStringList {"a1", "b2", "c3", "d4", "e5"}
        << QStringList {"e5", "d4", "c3"};
}

// The same list is checked twice: from the live view, then from the file once the page is gone.
void FormCompletionTest::completionHistory()
{
    QFETCH(QString, settings);
    QFETCH(QStringList, added);
    QFETCH(QStringList, expected);
    {
        // The inner scope destroys the page before the last comparison reads the file.
        ViewTestPage page(QStringLiteral("<p>form</p>"), settings);
        for (const QString& value : qAsConst(added))
            page.view.addFormCompletionItem(QStringLiteral("q"), value);
        QCOMPARE(page.view.formCompletionItems(QStringLiteral("q")), expected);
        // Values belong to one field name, so a name that was given nothing offers nothing.
        QVERIFY(page.view.formCompletionItems(QStringLiteral("other")).isEmpty());
    }
    // Nothing is lost when the view goes without an explicit save.
    QCOMPARE(storedItems(QStringLiteral("q")), expected);
}

// Switching the feature off stops offering and recording, yet values stored earlier can still be
// cleared.
void FormCompletionTest::switchedOffStillClears()
{
    {
        // This page has the feature on and ends with its scope, so "kept" is in the file before
        // the second page starts.
        ViewTestPage page(QStringLiteral("<p>form</p>"));
        page.view.addFormCompletionItem(QStringLiteral("q"), QStringLiteral("kept"));
    }
    ViewTestPage page(QStringLiteral("<p>form</p>"), QStringLiteral("FormCompletion=false"));
    QVERIFY(page.view.formCompletionItems(QStringLiteral("q")).isEmpty());
    // One name already has a stored value and the other has none, so neither a longer list nor a
    // new entry would go unnoticed.
    page.view.addFormCompletionItem(QStringLiteral("q"), QStringLiteral("typed while off"));
    page.view.addFormCompletionItem(QStringLiteral("new"), QStringLiteral("typed while off"));
    QCOMPARE(storedItems(QStringLiteral("q")), QStringList {"kept"});

    page.view.clearCompletionHistory(QStringLiteral("q"));
    // Read while the page is still alive, so the clearing must have reached the file without
    // waiting for the view to go.
    QVERIFY(storedItems(QStringLiteral("q")).isEmpty());
    QVERIFY(storedItems(QStringLiteral("new")).isEmpty());
}

// Each operation is a sign and a host: "+a.org" adds, "-a.org" removes. "stored" is the list in
// the file afterwards, and "neverStore" the view's answer for "asked".
void FormCompletionTest::siteList_data()
{
    QTest::addColumn<QByteArray>("fileBefore");
    QTest::addColumn<QStringList>("operations");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QString>("asked");
    QTest::addColumn<bool>("neverStore");

    QTest::newRow("a host is kept once, lower-cased")
        << QByteArray() << QStringList {"+Shop.Example.ORG", "+shop.example.org"} << QStringList {"shop.example.org"}
        << "SHOP.example.org" << true;
    QTest::newRow("in the order added") << QByteArray() << QStringList {"+b.org", "+a.org"}
                                        << QStringList {"b.org", "a.org"} << "a.org" << true;
    QTest::newRow("removal in any letter case")
        << QByteArray() << QStringList {"+a.org", "+b.org", "-A.Org"} << QStringList {"b.org"} << "a.org" << false;
    QTest::newRow("removing an unknown host changes nothing")
        << QByteArray() << QStringList {"+a.org", "-c.org"} << QStringList {"a.org"} << "c.org" << false;
    QTest::newRow("another host of the same site is another host")
        << QByteArray() << QStringList {"+example.org"} << QStringList {"example.org"} << "www.example.org" << false;
    // Three of the four entries match a.org when letter case is ignored, so one removal leaves
    // b.org alone.
    QTest::newRow("an old file's repeats all go at once")
        << QByteArray("[NonPasswordStorableSites]\nSites=a.org,A.org,b.org,a.org\n") << QStringList {"-a.org"}
        << QStringList {"b.org"} << "a.org" << false;
    // Adding bank.example finds Bank.Example already listed, so no second entry appears and the
    // old spelling stays.
    QTest::newRow("an old file's spelling still counts")
        << QByteArray("[NonPasswordStorableSites]\nSites=Bank.Example\n") << QStringList {"+bank.example"}
        << QStringList {"Bank.Example"} << "bank.EXAMPLE" << true;
}

void FormCompletionTest::siteList()
{
    QFETCH(QByteArray, fileBefore);
    QFETCH(QStringList, operations);
    QFETCH(QStringList, stored);
    QFETCH(QString, asked);
    QFETCH(bool, neverStore);
    if (!fileBefore.isEmpty())
        writeStoreFile(fileBefore, QFile::ReadOwner | QFile::WriteOwner);

    ViewTestPage page(QStringLiteral("<p>login</p>"));
    // A leading plus sign selects the addition and anything else the removal; mid(1) passes on the
    // host without its sign.
    for (const QString& operation : qAsConst(operations)) {
        if (operation.startsWith(QLatin1Char('+')))
            page.view.addNonPasswordStorableSite(operation.mid(1));
        else
            page.view.delNonPasswordStorableSite(operation.mid(1));
    }
    // Each change is saved at once.
    QCOMPARE(storedSites(), stored);
    QCOMPARE(page.view.nonPasswordStorableSite(asked), neverStore);
}

// "throughSiteList" picks which kind of save creates or rewrites the file: a change to the site
// list, or the end of a view holding a typed value.
void FormCompletionTest::storeIsOwnerOnly_data()
{
    QTest::addColumn<bool>("oldOpenFile");
    QTest::addColumn<bool>("throughSiteList");
    QTest::newRow("new file, saved by the site list") << false << true;
    QTest::newRow("new file, saved when the view goes") << false << false;
    QTest::newRow("an old file readable by all") << true << false;
}

void FormCompletionTest::storeIsOwnerOnly()
{
    QFETCH(bool, oldOpenFile);
    QFETCH(bool, throughSiteList);
    // Starts at mode 0644, so the later check for 0600 proves that saving narrows the mode of an
    // existing file too.
    if (oldOpenFile)
        writeStoreFile("q=older\n", QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    {
        ViewTestPage page(QStringLiteral("<p>form</p>"));
        if (throughSiteList)
            page.view.addNonPasswordStorableSite(QStringLiteral("example.org"));
        else
            page.view.addFormCompletionItem(QStringLiteral("q"), QStringLiteral("typed"));
    }
    QCOMPARE(fileMode(FormCompletionStore::defaultPath()), 0600);
    // value(0) gives an empty string on an empty list, so a lost value fails the comparison where
    // an index would assert.
    if (!throughSiteList)
        QCOMPARE(storedItems(QStringLiteral("q")).value(0), QStringLiteral("typed"));
    // The old file's value has to survive the rewriting, behind the newly typed one.
    if (oldOpenFile)
        QCOMPARE(storedItems(QStringLiteral("q")), QStringList({"typed", "older"}));
}

// Fills real form fields, lets them save their state, then checks both what the view offers and
// the raw bytes of the file.
void FormCompletionTest::realFormOffersOnlyPlainTextFields()
{
    {
        ViewTestPage page(QStringLiteral("<form action=/go>"
                                         "<input id=q name=q value=start>"
                                         "<input id=same name=same value=unchanged>"
                                         "<input id=pw type=password name=pw>"
                                         "<input id=token type=hidden name=token>"
                                         "<input id=card name=card autocomplete=off>"
                                         "<input id=city name=city autocomplete=OFF>"
                                         "<input id=note type=search name=note>"
                                         "</form>"
                                         "<form autocomplete=off><input id=inner name=inner></form>"
                                         "<input id=free name=free>"));
        // "same" is left out on purpose: it keeps the value from the markup, and so must not be
        // recorded.
        const QMap<QString, QString> typed {{"q", "hello there"}, {"pw", "secret word"}, {"token", "session key"},
            {"card", "visa card"}, {"city", "Lyon"}, {"note", "a note"}, {"inner", "inner text"},
            {"free", "free text"}};
        for (auto it = typed.cbegin(); it != typed.cend(); ++it) {
            // The cast relies on each id in the map belonging to an input element. A null pointer
            // stays null through it, so the check below still catches a missing id.
            auto* input = static_cast<DOM::HTMLInputElementImpl*>(page.byId(it.key()));
            QVERIFY2(input, qPrintable(it.key()));
            input->setValue(DOM::DOMString(it.value()));
        }
        // The page's fields save their state, as they do when the page is left.
        page.document->formStateList();

        QCOMPARE(page.view.formCompletionItems(QStringLiteral("q")), QStringList {"hello there"});
        QCOMPARE(page.view.formCompletionItems(QStringLiteral("free")), QStringList {"free text"});
        // A search field is a text field to the form code.
        QCOMPARE(page.view.formCompletionItems(QStringLiteral("note")), QStringList {"a note"});
        for (const char* name : {"same", "pw", "token", "card", "city", "inner"})
            QVERIFY2(page.view.formCompletionItems(QLatin1String(name)).isEmpty(), name);
    }
    // The page has ended by now, so the file holds all it was going to save. Searching the raw
    // content finds a secret under whatever key it was stored.
    QFile file(FormCompletionStore::defaultPath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    // Without this check the loop below would also pass on an empty file.
    QVERIFY(content.contains("hello there"));
    for (const char* secret : {"secret word", "session key", "visa card", "Lyon", "inner text"})
        QVERIFY2(!content.contains(secret), secret);
}

QTEST_MAIN(FormCompletionTest)

#include "tst_form_completion.moc"
