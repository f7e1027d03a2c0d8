/*
 * Checks an error dialog from the outside: the form it is built with, the text it shows once
 * errors are added, and what its buttons do. The test slots build their own dialog on the stack,
 * so no text carries over from one to the next. Errors go in as markup through addError() and are
 * read back as plain text from the text widget. The slots reach the child widgets directly, so
 * renaming an object or moving a grid row breaks them.
 */
#include "view/sarv_error_dlg.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

// The script error dialog collects what the component hands it and only shows text.
class SarvErrorDlgTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void form();
    void errorsAreShownAsWritten();
    void closingKeepsTheErrorsAndClearRemovesThem();
};

void SarvErrorDlgTest::form()
{
    SarvErrorDlg dialog;
    QCOMPARE(dialog.objectName(), QStringLiteral("SarvErrorDlgBase"));
    QCOMPARE(dialog.size(), QSize(600, 484));
    QCOMPARE(dialog.windowTitle(), QStringLiteral("JavaScript Errors"));
    QVERIFY(dialog.whatsThis().startsWith(QStringLiteral("This dialog provides you with notification")));
    QVERIFY(dialog.whatsThis().contains(QLatin1String(SarvErrorDlg::issueTrackerAddress)));
    QVERIFY(dialog.whatsThis().endsWith(
        QStringLiteral(".  A test case which illustrates the problem will be appreciated.")));

    auto* grid = dialog.findChild<QGridLayout*>(QStringLiteral("gridLayout"));
    QVERIFY(grid);
    QCOMPARE(grid->spacing(), 6);
    QCOMPARE(grid->contentsMargins(), QMargins(11, 11, 11, 11));
    const char* rows[] = {"_url", "_errorText", "line1", "_buttonBox"};
    // itemAtPosition() returns null for an empty cell, so the item is checked before its widget is
    // used.
    for (int row = 0; row < 4; ++row) {
        QLayoutItem* item = grid->itemAtPosition(row, 0);
        QVERIFY(item && item->widget());
        QCOMPARE(item->widget()->objectName(), QLatin1String(rows[row]));
    }
    QVERIFY(!dialog._errorText->acceptRichText());
    QCOMPARE(dialog._errorText->sizePolicy().verticalStretch(), 1);

    // The label is compared with its mnemonic marker, so "C&lear" must match with the ampersand in
    // place.
    QStringList buttons;
    for (QAbstractButton* button : dialog._buttonBox->buttons())
        buttons << button->text();
    QVERIFY(buttons.contains(QStringLiteral("C&lear")));
    QVERIFY(dialog._buttonBox->button(QDialogButtonBox::Close));

    dialog.setURL(QStringLiteral("http://example.test/page"));
    QCOMPARE(dialog._url->text(), QStringLiteral("http://example.test/page"));
}

void SarvErrorDlgTest::errorsAreShownAsWritten()
{
    SarvErrorDlg dialog;
    // The component escapes the error and wraps it as it does for every message it shows.
    const QString error = QStringLiteral("TypeError: <b>x</b> & \"y\" is not a function");
    // The <qt> prefix makes Qt read the string as rich text, which turns the escapes back into
    // characters: &lt;b&gt; is shown as a literal <b> and does not switch to bold.
    dialog.addError(QStringLiteral("<qt>") + error.toHtmlEscaped());
    dialog.addError(QStringLiteral("<qt>second"));
    QCOMPARE(dialog._errorText->toPlainText(), error + QLatin1Char('\n') + QStringLiteral("second"));
    // toPlainText() gives a newline for a line break inside a paragraph too, so the block count is
    // what proves that the two errors are separate paragraphs.
    QCOMPARE(dialog._errorText->document()->blockCount(), 2);
}

void SarvErrorDlgTest::closingKeepsTheErrorsAndClearRemovesThem()
{
    SarvErrorDlg dialog;
    dialog.show();
    dialog.addError(QStringLiteral("<qt>first"));
    dialog._buttonBox->button(QDialogButtonBox::Close)->click();
    QVERIFY(dialog.isHidden());
    dialog.show();
    QCOMPARE(dialog._errorText->toPlainText(), QStringLiteral("first"));

    QAbstractButton* clear = nullptr;
    for (QAbstractButton* button : dialog._buttonBox->buttons()) {
        if (button->text() == QStringLiteral("C&lear"))
            clear = button;
    }
    QVERIFY(clear);
    clear->click();
    QVERIFY(dialog._errorText->toPlainText().isEmpty());
    // Clearing must leave the widget set up as form() found it, and must not close the dialog.
    QVERIFY(!dialog._errorText->acceptRichText());
    QVERIFY(dialog.isVisible());
}

QTEST_MAIN(SarvErrorDlgTest)
#include "tst_sarv_error_dlg.moc"
