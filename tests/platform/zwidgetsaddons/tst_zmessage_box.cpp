/*
 * Checks the ready-made message boxes in two ways. Most tests install a hook that receives the
 * request in place of a dialog and returns a chosen answer, which lets them inspect the request,
 * the button code handed back and whether a remembered answer suppressed the question. The last
 * two tests install no hook and answer a real QMessageBox from inside its modal loop. Remembered
 * answers are kept in a configuration file, so the configuration folder is redirected to a
 * temporary one before the first test, and both hook and file are removed after each.
 */
#include "platform/zconfig/zconfig.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "tests/common/modal_answer.h"

#include <QApplication>
#include <QCheckBox>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Needed to use the enum as a data column and to read it back with QFETCH.
Q_DECLARE_METATYPE(ZMessageBox::ButtonCode)

namespace {

// Waits for the modal box the code under test opens, then lets `act` answer it.
void answerNextBox(const std::function<void(QMessageBox*)>& act)
{
    // Call this before the code that opens the box: that call blocks until the box closes, so a
    // later one would come too late.
    answerNextModal<QMessageBox>(act);
}

QPushButton* buttonWithText(QMessageBox* box, const QString& text)
{
    // The text is compared exactly, including any accelerator marker. Callers must handle a null
    // result when no button has that text.
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text)
            return qobject_cast<QPushButton*>(button);
    }
    return nullptr;
}

} // namespace

class ZMessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();

    void guiItems_data();
    void guiItems();
    void requestCarriesEverything();
    void answersMapToButtonCodes_data();
    void answersMapToButtonCodes();
    void rememberedAnswers();
    void continueCancelRemembersOnlyContinue();
    void realDialogAnswered();
    void realNoticeClosed();

private:
    QTemporaryDir m_dir;
    // Filled by the hooks that record requests and emptied in cleanup(), so indexes start at 0 in
    // each test.
    QList<ZMessageBox::Request> m_requests;
};

void ZMessageBoxTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    // Set before a test reads any configuration, so the user's own files are neither read nor
    // changed. The second variable names a folder that is not created, which keeps system-wide
    // settings out.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_dir.path()));
    qputenv("XDG_CONFIG_DIRS", QFile::encodeName(m_dir.path() + "/none"));
}

void ZMessageBoxTest::cleanup()
{
    // Some hooks refer to locals of the finished test, and the real dialog tests depend on there
    // being no hook at all.
    ZMessageBox::setTestHook(ZMessageBox::TestHook());
    m_requests.clear();
    // Deletes the remembered answers, so a key stored by one test can't silence a question in the
    // next.
    QFile::remove(m_dir.filePath(QCoreApplication::applicationName() + "rc"));
}

void ZMessageBoxTest::guiItems_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("plain");
    QTest::newRow("accelerator") << "&Submit Anyway"
                                 << "Submit Anyway";
    QTest::newRow("inside") << "C&ontinue"
                            << "Continue";
    // A doubled ampersand stands for one literal character, not for an accelerator.
    QTest::newRow("doubled") << "Fish && Chips"
                             << "Fish & Chips";
    // An ampersand with nothing after it marks no letter and is kept as text.
    QTest::newRow("trailing") << "A&"
                              << "A&";
    QTest::newRow("none") << "Download"
                          << "Download";
}

void ZMessageBoxTest::guiItems()
{
    QFETCH(QString, text);
    QFETCH(QString, plain);
    const ZGuiItem item(text, QStringLiteral("dialog-ok"));
    QCOMPARE(item.plainText(), plain);
    QVERIFY(item.hasIcon());

    const QList<ZGuiItem> standard {ZStandardGuiItem::ok(), ZStandardGuiItem::cancel(), ZStandardGuiItem::cont(),
        ZStandardGuiItem::close(), ZStandardGuiItem::overwrite()};
    QSet<QString> texts;
    for (const ZGuiItem& s : standard) {
        QVERIFY(!s.text().isEmpty() && s.hasIcon());
        texts.insert(s.plainText());
    }
    // A set drops duplicates, so equal sizes prove that the five standard texts differ even
    // without their accelerator markers.
    QCOMPARE(texts.size(), standard.size());
}

void ZMessageBoxTest::requestCarriesEverything()
{
    // The same answer is given to all four calls; their results are ignored, as only the recorded
    // requests matter here.
    ZMessageBox::setTestHook([this](const ZMessageBox::Request& request) {
        m_requests << request;
        return ZMessageBox::Answer {ZMessageBox::Continue, false};
    });
    QWidget parent;
    ZMessageBox::warningContinueCancelList(nullptr, QStringLiteral("These files will not be uploaded"),
        {QStringLiteral("/a"), QStringLiteral("/b")}, QStringLiteral("Submit Confirmation"),
        ZGuiItem(QStringLiteral("&Submit Anyway"), QStringLiteral("dialog-ok")), ZStandardGuiItem::cancel());
    ZMessageBox::detailedError(&parent, QStringLiteral("not found"), QStringLiteral("Try to reinstall it"));
    ZMessageBox::error(nullptr, QStringLiteral("bad rule"), QStringLiteral("Filter error"));
    ZMessageBox::questionTwoActions(&parent, QStringLiteral("Close window?"), QStringLiteral("Confirmation Required"),
        ZStandardGuiItem::close(), ZStandardGuiItem::cancel());

    QCOMPARE(m_requests.size(), 4);
    // A reference into the list is fine because nothing is appended to it from here on.
    const ZMessageBox::Request& list = m_requests.at(0);
    QCOMPARE(list.type, ZMessageBox::WarningContinueCancel);
    QCOMPARE(list.items, (QStringList {"/a", "/b"}));
    QCOMPARE(list.title, QStringLiteral("Submit Confirmation"));
    QCOMPARE(list.primary.text(), QStringLiteral("&Submit Anyway"));
    QCOMPARE(list.primary.iconName(), QStringLiteral("dialog-ok"));
    QCOMPARE(list.secondary.text(), ZStandardGuiItem::cancel().text());
    // No options were passed, so this pins the default.
    QCOMPARE(list.options, ZMessageBox::Options(ZMessageBox::Notify));
    QVERIFY(!list.parent);

    QCOMPARE(m_requests.at(1).type, ZMessageBox::DetailedError);
    QCOMPARE(m_requests.at(1).details, QStringLiteral("Try to reinstall it"));
    QCOMPARE(m_requests.at(1).parent, &parent);
    QCOMPARE(m_requests.at(2).type, ZMessageBox::Error);
    QCOMPARE(m_requests.at(2).title, QStringLiteral("Filter error"));
    QCOMPARE(m_requests.at(3).type, ZMessageBox::QuestionTwoActions);
    QCOMPARE(m_requests.at(3).primary.text(), ZStandardGuiItem::close().text());
}

void ZMessageBoxTest::answersMapToButtonCodes_data()
{
    QTest::addColumn<int>("kind"); // 0 question, 1 warning two actions, 2 continue/cancel
    QTest::addColumn<ZMessageBox::ButtonCode>("hookAnswer");
    QTest::addColumn<ZMessageBox::ButtonCode>("expected");
    QTest::newRow("question first") << 0 << ZMessageBox::PrimaryAction << ZMessageBox::PrimaryAction;
    QTest::newRow("question second") << 0 << ZMessageBox::SecondaryAction << ZMessageBox::SecondaryAction;
    // A two-action question has no cancel result. Closing it counts as the second action, so
    // callers should put the harmless choice there.
    QTest::newRow("question closed") << 0 << ZMessageBox::Cancel << ZMessageBox::SecondaryAction;
    QTest::newRow("warning first") << 1 << ZMessageBox::PrimaryAction << ZMessageBox::PrimaryAction;
    QTest::newRow("warning closed") << 1 << ZMessageBox::Cancel << ZMessageBox::SecondaryAction;
    QTest::newRow("continue") << 2 << ZMessageBox::Continue << ZMessageBox::Continue;
    QTest::newRow("cancel") << 2 << ZMessageBox::Cancel << ZMessageBox::Cancel;
    // Only Continue lets a continue/cancel box go ahead; another code is turned into Cancel.
    QTest::newRow("odd answer is cancel") << 2 << ZMessageBox::PrimaryAction << ZMessageBox::Cancel;
}

void ZMessageBoxTest::answersMapToButtonCodes()
{
    QFETCH(int, kind);
    QFETCH(ZMessageBox::ButtonCode, hookAnswer);
    QFETCH(ZMessageBox::ButtonCode, expected);
    ZMessageBox::setTestHook([hookAnswer](const ZMessageBox::Request&) { return ZMessageBox::Answer {hookAnswer}; });
    ZMessageBox::ButtonCode result;
    if (kind == 0)
        result = ZMessageBox::questionTwoActions(nullptr, "q", "t", ZGuiItem("A"), ZGuiItem("B"));
    else if (kind == 1)
        result = ZMessageBox::warningTwoActions(nullptr, "q", "t", ZGuiItem("A"), ZGuiItem("B"));
    else
        result = ZMessageBox::warningContinueCancel(nullptr, "q");
    QCOMPARE(result, expected);
}

void ZMessageBoxTest::rememberedAnswers()
{
    int asked = 0;
    ZMessageBox::ButtonCode next = ZMessageBox::PrimaryAction;
    // The hook reads next by reference, so a test step can change the reply. The true in its
    // answer stands for a ticked "don't ask again" box.
    ZMessageBox::setTestHook([&](const ZMessageBox::Request& request) {
        ++asked;
        m_requests << request;
        return ZMessageBox::Answer {next, true};
    });
    const QString key = QStringLiteral("plugin-application/x-shockwave");
    auto ask = [&] {
        return ZMessageBox::questionTwoActions(nullptr, "No plugin found", "Missing Plugin", ZGuiItem("Download"),
            ZGuiItem("Do Not Download"), key, ZMessageBox::Notify);
    };
    QCOMPARE(ask(), ZMessageBox::PrimaryAction);
    QCOMPARE(m_requests.at(0).dontAskAgainName, key);
    QCOMPARE(ask(), ZMessageBox::PrimaryAction);
    // Two calls but one question: the second answer came from storage without reaching the hook.
    QCOMPARE(asked, 1);

    // The answer lives in the host's own configuration file, where the component reads it back.
    {
        ZConfig config(QString(), ZConfig::SimpleConfig);
        QVERIFY(QFile::exists(m_dir.filePath(QCoreApplication::applicationName() + "rc")));
        // The primary action of a two-action question is stored as "yes". The key contains a slash
        // and is still a single entry name.
        QCOMPARE(config.group("Notification Messages").readEntry(key, QString()), QStringLiteral("yes"));
    }

    // Forgets the stored answer, so the next ask() reaches the hook again and stores the new
    // reply, while the one after it is silent. That brings the count to 2.
    ZMessageBox::enableMessage(key);
    next = ZMessageBox::SecondaryAction;
    QCOMPARE(ask(), ZMessageBox::SecondaryAction);
    QCOMPARE(ask(), ZMessageBox::SecondaryAction);
    QCOMPARE(asked, 2);

    // Without a name nothing is remembered, whatever the check box said.
    ZMessageBox::warningTwoActions(nullptr, "confirm", "t", ZStandardGuiItem::ok(), ZStandardGuiItem::cancel());
    ZMessageBox::warningTwoActions(nullptr, "confirm", "t", ZStandardGuiItem::ok(), ZStandardGuiItem::cancel());
    // Both calls reached the hook, 2 + 2 = 4, although it reported the box as ticked each time.
    QCOMPARE(asked, 4);

    // Another configuration can hold the answers.
    ZConfig other(m_dir.filePath("other"), ZConfig::SimpleConfig);
    // Only the pointer is handed over here, and other is a local, so it is reset below before the
    // object goes away.
    ZMessageBox::setDontShowAgainConfig(&other);
    QVERIFY(ZMessageBox::shouldBeShownContinue(QStringLiteral("WarnTriedAttach")));
    ZMessageBox::information(nullptr, "The attachment was removed", "Zamo", QStringLiteral("WarnTriedAttach"));
    QCOMPARE(asked, 5);
    ZMessageBox::information(nullptr, "The attachment was removed", "Zamo", QStringLiteral("WarnTriedAttach"));
    // The second notice was suppressed, so the count stays where the first one left it.
    QCOMPARE(asked, 5);
    // The default is true, so this passes only if false was really written under that name.
    QVERIFY(!other.group("Notification Messages").readEntry("WarnTriedAttach", true));
    ZMessageBox::setDontShowAgainConfig(nullptr);
    // Back in the default configuration the name is unknown, so the notice would be shown again.
    QVERIFY(ZMessageBox::shouldBeShownContinue(QStringLiteral("WarnTriedAttach")));
}

void ZMessageBoxTest::continueCancelRemembersOnlyContinue()
{
    ZMessageBox::ButtonCode next = ZMessageBox::Cancel;
    int asked = 0;
    ZMessageBox::setTestHook([&](const ZMessageBox::Request&) {
        ++asked;
        return ZMessageBox::Answer {next, true};
    });
    const QString key = QStringLiteral("askOverwrite");
    QCOMPARE(ZMessageBox::warningContinueCancel(
                 nullptr, "overwrite?", QString(), ZStandardGuiItem::overwrite(), ZStandardGuiItem::cancel(), key),
        ZMessageBox::Cancel);
    // The hook said "don't ask again" together with Cancel, but nothing was stored. Otherwise a
    // single Cancel would block the operation for good, with no question to undo it.
    QVERIFY(ZMessageBox::shouldBeShownContinue(key));
    next = ZMessageBox::Continue;
    QCOMPARE(ZMessageBox::warningContinueCancel(
                 nullptr, "overwrite?", QString(), ZStandardGuiItem::overwrite(), ZStandardGuiItem::cancel(), key),
        ZMessageBox::Continue);
    next = ZMessageBox::Cancel;
    // The hook would now answer Cancel, so getting Continue proves that the stored answer was
    // used. Three calls therefore make only two questions.
    QCOMPARE(ZMessageBox::warningContinueCancel(
                 nullptr, "overwrite?", QString(), ZStandardGuiItem::overwrite(), ZStandardGuiItem::cancel(), key),
        ZMessageBox::Continue);
    QCOMPARE(asked, 2);
}

void ZMessageBoxTest::realDialogAnswered()
{
    QString seenTitle, seenText;
    bool dangerousDefault = false;
    // What the box shows is copied while it is open, because the box is no longer available once
    // the call below returns.
    answerNextBox([&](QMessageBox* box) {
        seenTitle = box->windowTitle();
        seenText = box->text();
        QPushButton* download = buttonWithText(box, "Download");
        QPushButton* dont = buttonWithText(box, "Do Not Download");
        // With the Dangerous option the second button is the default, so pressing Enter doesn't
        // start the action. The null test covers a missing button.
        dangerousDefault = dont && box->defaultButton() == dont;
        QVERIFY(box->checkBox());
        // Tick the box before the click, as the click closes the dialog and its state is read
        // then.
        box->checkBox()->setChecked(true);
        QVERIFY(download);
        download->click();
    });
    const auto result = ZMessageBox::questionTwoActions(nullptr, "No plugin found for 'x'.", "Missing Plugin",
        ZGuiItem("Download"), ZGuiItem("Do Not Download"), QStringLiteral("plugin-x"),
        ZMessageBox::Options(ZMessageBox::Notify | ZMessageBox::Dangerous));
    QCOMPARE(result, ZMessageBox::PrimaryAction);
    QCOMPARE(seenTitle, QStringLiteral("Missing Plugin"));
    QCOMPARE(seenText, QStringLiteral("No plugin found for 'x'."));
    QVERIFY(dangerousDefault);
    ZMessageBox::ButtonCode remembered;
    // False means no question is needed, and then the stored answer is in the second argument.
    QVERIFY(!ZMessageBox::shouldBeShownTwoActions(QStringLiteral("plugin-x"), remembered));
    QCOMPARE(remembered, ZMessageBox::PrimaryAction);

    // reject() is what Escape does on a dialog, and it has to come back as Cancel.
    answerNextBox([](QMessageBox* box) { box->reject(); });
    QCOMPARE(ZMessageBox::warningContinueCancel(nullptr, "go on?"), ZMessageBox::Cancel);
}

void ZMessageBoxTest::realNoticeClosed()
{
    QString details;
    // The notice returns no answer, so the detail text is read from the open box before it is
    // closed.
    answerNextBox([&](QMessageBox* box) {
        details = box->detailedText();
        box->accept();
    });
    ZMessageBox::detailedError(nullptr, "The Download Manager could not be found", "Try to reinstall it");
    QCOMPARE(details, QStringLiteral("Try to reinstall it"));
}

QTEST_MAIN(ZMessageBoxTest)
#include "tst_zmessage_box.moc"
