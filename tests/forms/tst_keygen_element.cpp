/*
 * Tests how a keygen control lists its key sizes, stays out of the form's element count and, on
 * submission, asks a wizard for a key pair. The function finishWizard stands in for the dialog: it
 * generates the key without a user and notes in s_run what it was given. A test that wants a
 * cancelled run clears s_run.accept before it submits, then reads the notes. The submitted value
 * is checked with the openssl tool where that is installed.
 */
#include "control_doubles.h"
#include "form_test_doubles.h"

#include "core/character_data_impl.h"
#include "forms/crypto_library_binding.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_keygen_element_impl.h"
#include "forms/html_option_element_impl.h"
#include "forms/zssl_key_gen.h"

#include "rendering/render_select.h"
#include <QFile>
#include <QProcess>

#include <QtTest>

using namespace DOM;

namespace {

// What the wizard was given, and whether the user finishes it.
struct WizardRun {
    QWidget* parent = nullptr;
    // No row of the size list has the number -2, so a later comparison with 0 can't pass unless
    // the wizard ran.
    int keySize = -2;
    int runs = 0;
    bool accept = true;
};
WizardRun s_run;

// Finishes the wizard as a user would: the pass phrase typed twice, then Finish, which generates.
int finishWizard(ZSSLKeyGen& wizard)
{
    // Counted before the accept check, so a cancelled run shows up in runs as well.
    ++s_run.runs;
    s_run.parent = wizard.parentWidget();
    s_run.keySize = wizard.keySize();
    if (!s_run.accept)
        return QDialog::Rejected;
    const int result = wizard.generateCSR(
        QStringLiteral("This CSR"), QStringLiteral("pass phrase"), ZSSLKeyGen::keySizeBits(wizard.keySize()), 65537);
    // The files go whether or not generation succeeded, and their names must be asked for while
    // the wizard still exists.
    QFile::remove(wizard.requestFileName());
    QFile::remove(wizard.privateKeyFileName());
    return result == ZSSLKeyGen::Success ? QDialog::Accepted : QDialog::Rejected;
}

// The cast holds only while every list item of the keygen is an option.
QStringList optionTexts(HTMLKeygenElementImpl* keygen)
{
    QStringList texts;
    for (HTMLGenericFormElementImpl* item : keygen->listItems())
        texts << static_cast<HTMLOptionElementImpl*>(item)->text().string();
    return texts;
}

} // namespace

class TestKeygenElement : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Test mode points the standard paths away from the user's own directories, so it is set
        // before the first test runs.
        QStandardPaths::setTestModeEnabled(true);
        HTMLKeygenElementImpl::setWizardRunner(&finishWizard);
    }
    void cleanupTestCase() { HTMLKeygenElementImpl::setWizardRunner(nullptr); }
    // QtTest calls init() before each test function, so the notes and the accept flag of one test
    // can't leak into the next.
    void init() { s_run = WizardRun(); }
    void offersTheSizesTheGeneratorAccepts();
    void notListedInForm();
    void cancelledWizardLeavesKeygenOut();
    void submitsSignedPublicKeyAndChallenge();
    void wizardOpensOverTheControl();
};

void TestKeygenElement::offersTheSizesTheGeneratorAccepts()
{
    ControlPage page(QStringLiteral("<keygen id=k name=key multiple size=4>"));
    auto* keygen = page.get<HTMLKeygenElementImpl>("k");
    QVERIFY(keygen);
    QStringList expected;
    const QStringList sizes = ZSSLKeyGen::supportedKeySizes();
    // The row number is what keySizeBits() takes. Rows below the minimum are skipped and the rest
    // keep the generator's order, which the keygen's options must match.
    for (int row = 0; row < sizes.size(); ++row) {
        if (ZSSLKeyGen::keySizeBits(row) >= ZSSLKeyGen::minimumKeyBits)
            expected << sizes.at(row);
    }
    QVERIFY(!expected.isEmpty());
    QCOMPARE(optionTexts(keygen), expected);
    // The select's own attributes mean nothing to a keygen.
    QVERIFY(!keygen->multiple());
    QCOMPARE(keygen->size(), 0);
    QCOMPARE(keygen->selectedKeySizeIndex(), 0);
}

void TestKeygenElement::notListedInForm()
{
    ControlPage page(QStringLiteral("<form><keygen name=k><input name=a></form>"));
    // Two controls in the form but a length of 1: only the input is counted.
    QCOMPARE(page.form()->length(), 1L);
}

void TestKeygenElement::cancelledWizardLeavesKeygenOut()
{
    s_run.accept = false;
    ControlPage page(QStringLiteral("<form action=/enrol><keygen name=key challenge=c><input name=a value=b></form>"));
    page.form()->submit();
    QCOMPARE(s_run.runs, 1);
    // Cancelling drops just the keygen's entry; the form is still sent, with a=b alone.
    QCOMPARE(page.view.testPart.submissions.size(), 1);
    QCOMPARE(page.view.testPart.submissions.first().data, QByteArray("a=b"));
}

void TestKeygenElement::submitsSignedPublicKeyAndChallenge()
{
    if (!CryptoLibraryBinding::instance()->hasCryptoLibrary())
        QSKIP("the crypto library is not installed");
    ControlPage page(QStringLiteral("<form action=/enrol method=post><keygen name=key challenge=ch-42></form>"));
    page.form()->submit();
    QCOMPARE(page.view.testPart.submissions.size(), 1);
    // The body is "key=" and the form-encoded value. Further down mid(4) cuts those four
    // characters, and '+' becomes a space before the percent decoding: done afterwards, a real
    // plus that came as %2B would be turned into a space too and spoil the signature.
    const QByteArray body = page.view.testPart.submissions.first().data;
    QVERIFY(body.startsWith("key="));
    QVERIFY(!body.contains("deadbeef"));
    // The page selects no size, so the wizard gets row 0, whose key has to show up as 2048 bits
    // below.
    QCOMPARE(s_run.keySize, 0);

    const QString openssl = QStandardPaths::findExecutable(QStringLiteral("openssl"));
    if (openssl.isEmpty())
        QSKIP("the openssl command-line tool is not installed");
    // The server's view: the value is a signed public key and challenge for the page's challenge.
    const QByteArray spkac = QByteArray::fromPercentEncoding(body.mid(4).replace('+', ' '));
    // openssl reads the value from a file as one SPKAC= line, and flush() must get it out of the
    // buffer before the process opens the file.
    QTemporaryFile file;
    QVERIFY(file.open());
    file.write("SPKAC=" + spkac + "\n");
    file.flush();
    QProcess process;
    process.start(
        openssl, {QStringLiteral("spkac"), QStringLiteral("-in"), file.fileName(), QStringLiteral("-verify")});
    QVERIFY(process.waitForFinished(20000));
    // Both channels are joined so that the checks don't depend on which one openssl writes its
    // verdict to.
    const QString output = QString::fromLatin1(process.readAllStandardOutput() + process.readAllStandardError());
    QVERIFY2(output.contains(QLatin1String("Signature OK")), qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("Challenge String: ch-42")), qPrintable(output));
    QVERIFY2(output.contains(QLatin1String("2048 bit")), qPrintable(output));
}

void TestKeygenElement::wizardOpensOverTheControl()
{
    s_run.accept = false;
    ControlPage page(QStringLiteral("<form action=/enrol></form>"));
    HTMLFormElementImpl* form = page.form();
    // The form gets its renderer by hand before the keygen is appended, so that the new child has
    // a parent renderer when it gets its own.
    TestContainerRenderer* container = TestContainerRenderer::make(form);
    form->setRenderer(container);
    ElementImpl* keygen = page.document->createElement(DOMString("keygen"));
    // Keeps the element alive until the form has taken it in; after deref() the tree holds it.
    keygen->ref();
    int code = 0;
    keygen->setAttribute(DOMString("name"), DOMString("k"), code);
    form->appendChild(keygen, code);
    keygen->deref();
    auto* select = dynamic_cast<orvel::RenderSelect*>(keygen->renderer());
    QVERIFY(select && select->comboBox());
    form->submit();
    QCOMPARE(s_run.parent, static_cast<QWidget*>(select->comboBox()));
    keygen->detach();
    container->detach();
}

QTEST_MAIN(TestKeygenElement)
#include "tst_keygen_element.moc"
