/*
 * Pins down the bytes a form sends and the questions it asks before a file goes out. Some tests
 * call a single step, such as the choice of codec, the encoding of text or buildFormData; others
 * run submit() and read the request that the fixture's part has recorded. Expected bodies are
 * spelled out byte by byte, with the boundary fetched from the form under test. The message box
 * hook is shared by the whole process, so a test that sets it has to clear it before the objects
 * it captures are gone.
 */
#include "form_test_doubles.h"

#include "core/local_name_ids.h"
#include "core/node_ref.h"
#include "forms/html_form_element_impl.h"
#include "forms/html_text_area_element_impl.h"
#include "platform/zwidgetsaddons/zmessage_box.h"

#include <QTextCodec>
#include <QtTest>

using namespace DOM;

namespace {

// Copies up to the first zero byte, because this constructor measures the text itself. Data that
// contains a zero byte needs the constructor with a length instead.
QByteArray bytes(const char* text)
{
    return QByteArray(text);
}

// A form with a text area "name", a text input "q" and a text area "lines", the same in every golden.
struct GoldenForm {
    // The order in which the controls are added is the order of the fields in the expected bodies:
    // name, q, lines.
    GoldenForm(FormDocument& fixture, const QStringList& formAttributes)
    {
        form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), "form", formAttributes));
        auto* first = static_cast<HTMLTextAreaElementImpl*>(fixture.add(form, "textarea", {"name", "name"}));
        // Latin-1 has the accented letter but not the euro sign, so this one value shows both a
        // directly encoded character and one that needs a character reference.
        first->setValue(DOMString(QStringLiteral("Jos\u00e9 \u20ac")));
        input = new TestInput(fixture.document(), 0);
        fixture.setAttribute(input, QStringLiteral("name"), QStringLiteral("q"));
        fixture.setAttribute(input, QStringLiteral("value"), QStringLiteral("a b*c~"));
        int code = 0;
        form->appendChild(input, code);
        lines = static_cast<HTMLTextAreaElementImpl*>(fixture.add(form, "textarea", {"name", "lines"}));
        lines->setValue(DOMString(QStringLiteral("x\r\ny")));
    }
    // These pointers are borrowed from the fixture's tree, so a GoldenForm must not be used after
    // its FormDocument is gone.
    HTMLFormElementImpl* form;
    TestInput* input;
    HTMLTextAreaElementImpl* lines;
};

// Answers every upload question with the given button and records what was asked.
class DialogAnswers {
public:
    // The hook captures this, so the object has to stay at its address until the destructor clears
    // the hook.
    explicit DialogAnswers(ZMessageBox::ButtonCode answer)
    {
        ZMessageBox::setTestHook([this, answer](const ZMessageBox::Request& request) {
            asked << request.title;
            items << request.items;
            buttons << request.primary.text();
            ZMessageBox::Answer reply;
            reply.button = answer;
            return reply;
        });
    }
    ~DialogAnswers() { ZMessageBox::setTestHook({}); }
    QStringList asked;
    QStringList items;
    QStringList buttons;
};

} // namespace

class TestFormData : public QObject {
    Q_OBJECT
private slots:
    void goldens_data();
    void goldens();
    void codecChoice_data();
    void codecChoice();
    void urlEncoding_data();
    void urlEncoding();
    void characterReferences_data();
    void characterReferences();
    void isindexOnlyFirst();
    void emptyForm();
    void disabledControlsAndDocumentOrder();
    void multipartClearsUnsubmittedChanges();
    void multipartHeadersAreEscaped();
    void uploadConfirmation_data();
    void uploadConfirmation();
    void formRemovedDuringConfirmation();
};

void TestFormData::goldens_data()
{
    QTest::addColumn<QStringList>("attributes");
    QTest::addColumn<QByteArray>("expected"); // "{B}" stands for the boundary

    const QStringList post = {"method", "post"};
    // The accented letter gives the two bytes C3 A9 and the euro sign the three bytes E2 82 AC,
    // each written as a percent escape. The space becomes a plus, the star stays, the tilde
    // becomes %7E.
    QTest::newRow("utf-8 urlencoded") << (post + QStringList {"accept-charset", "utf-8"})
                                      << bytes("name=Jos%C3%A9+%E2%82%AC&q=a+b*c%7E&lines=x%0D%0Ay");
    // The accented letter is the single byte E9. The euro sign is missing from the charset and
    // first becomes &#8364;, which is then escaped like other text, so its &, # and ; come out as
    // %26, %23 and %3B.
    QTest::newRow("latin-1 urlencoded, euro as reference")
        << (post + QStringList {"accept-charset", "ISO-8859-1"})
        << bytes("name=Jos%E9+%26%238364%3B&q=a+b*c%7E&lines=x%0D%0Ay");
    // KOI8-R has neither character. The accented letter, code point 233, becomes &#233; and is
    // escaped in the same way as the euro sign's reference.
    QTest::newRow("koi8-r encodes neither") << (post + QStringList {"accept-charset", "KOI8-R"})
                                            << bytes("name=Jos%26%23233%3B+%26%238364%3B&q=a+b*c%7E&lines=x%0D%0Ay");
    QTest::newRow("text/plain is url-encoded")
        << (post + QStringList {"accept-charset", "utf-8", "enctype", "text/plain"})
        << bytes("name=Jos%C3%A9+%E2%82%AC&q=a+b*c%7E&lines=x%0D%0Ay");
    // No method is given, so the form uses get, for which the multipart enctype has no effect.
    QTest::newRow("get with multipart is url-encoded") << QStringList {"accept-charset", "utf-8", "enctype",
        "multipart/form-data"} << bytes("name=Jos%C3%A9+%E2%82%AC&q=a+b*c%7E&lines=x%0D%0Ay");
    // Multipart values carry the codec's bytes without percent escapes, so the tilde and the line
    // break appear as they are. A part opens with two dashes and the boundary; the closing line
    // has two more dashes behind it.
    QTest::newRow("utf-8 multipart") << (post
        + QStringList {"accept-charset", "utf-8", "enctype", "multipart/form-data"})
                                     << bytes(
                                            "--{B}\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\n"
                                            "Jos\xc3\xa9 \xe2\x82\xac\r\n"
                                            "--{B}\r\nContent-Disposition: form-data; name=\"q\"\r\n\r\na b*c~\r\n"
                                            "--{B}\r\nContent-Disposition: form-data; name=\"lines\"\r\n\r\nx\r\ny\r\n"
                                            "--{B}--\r\n");
    QTest::newRow("latin-1 multipart")
        << (post + QStringList {"accept-charset", "iso-8859-1", "enctype", "multipart/form-data"})
        << bytes("--{B}\r\nContent-Disposition: form-data; name=\"name\"\r\n\r\nJos\xe9 &#8364;\r\n"
                 "--{B}\r\nContent-Disposition: form-data; name=\"q\"\r\n\r\na b*c~\r\n"
                 "--{B}\r\nContent-Disposition: form-data; name=\"lines\"\r\n\r\nx\r\ny\r\n"
                 "--{B}--\r\n");
}

void TestFormData::goldens()
{
    QFETCH(QStringList, attributes);
    QFETCH(QByteArray, expected);
    FormDocument fixture;
    GoldenForm golden(fixture, attributes);
    // The boundary is not known when the rows are written, so it is filled in here. This relies on
    // the form using the same boundary again in submit(). Rows without the mark are left
    // unchanged.
    expected.replace("{B}", golden.form->boundary().toLatin1());
    // The request the component gets carries exactly these bytes.
    golden.form->submit();
    // Has to come before first(), which must not be called on an empty list. A failed QCOMPARE
    // leaves the slot at once.
    QCOMPARE(fixture.part().submissions.size(), 1);
    QCOMPARE(fixture.part().submissions.first().data, expected);
}

void TestFormData::codecChoice_data()
{
    QTest::addColumn<QString>("acceptCharset"); // null: no attribute
    QTest::addColumn<QString>("pageEncoding");
    // The number that QTextCodec gives a charset, used because one charset can go by several
    // names. In these rows 4 is ISO-8859-1, 5 is ISO-8859-2, 106 is UTF-8 and 2084 is KOI8-R.
    QTest::addColumn<int>("mib");

    QTest::newRow("page encoding without attribute") << QString() << "ISO-8859-1" << 4;
    QTest::newRow("no attribute, no page encoding") << QString() << QString() << 106;
    // The names are tried from left to right: foo is unknown, so ISO-8859-2 is taken, and the page
    // encoding plays no part.
    QTest::newRow("first known name") << "foo, ISO-8859-2"
                                      << "ISO-8859-1" << 5;
    // The two commas enclose an empty name, which has to be passed over like an unknown one.
    QTest::newRow("commas without spaces") << "foo,,koi8-r" << QString() << 2084;
    // An attribute without a single known name leads to UTF-8, not to the page encoding. That one
    // counts only when the attribute is absent.
    QTest::newRow("unknown falls back to UTF-8") << "foo"
                                                 << "ISO-8859-1" << 106;
    QTest::newRow("lower-case unknown is no marker") << "unknown"
                                                     << "ISO-8859-1" << 106;
}

void TestFormData::codecChoice()
{
    QFETCH(QString, acceptCharset);
    QFETCH(QString, pageEncoding);
    QFETCH(int, mib);
    FormDocument fixture;
    fixture.part().pageEncoding = pageEncoding;
    auto* form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), "form"));
    if (!acceptCharset.isNull())
        fixture.setAttribute(form, QStringLiteral("accept-charset"), acceptCharset);
    QTextCodec* codec = form->submissionCodec();
    QVERIFY(codec);
    QCOMPARE(codec->mibEnum(), mib);
}

void TestFormData::urlEncoding_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("space, star, tilde") << bytes("a b*c~") << bytes("a+b*c%7E");
    QTest::newRow("kept as they are") << bytes("AZaz09-._*") << bytes("AZaz09-._*");
    QTest::newRow("CR LF") << bytes("x\r\ny") << bytes("x%0D%0Ay");
    // A line feed brings its own carriage return, so this gives the same bytes as CR LF.
    QTest::newRow("lone LF") << bytes("x\ny") << bytes("x%0D%0Ay");
    // The CR behind the LF adds nothing, since the LF has already produced the full pair.
    QTest::newRow("LF CR") << bytes("x\n\ry") << bytes("x%0D%0Ay");
    // A CR before an ordinary character stays a single %0D and is not completed to a pair. At the
    // very end of the text one CR is dropped, so two of them leave one.
    QTest::newRow("lone CR") << bytes("x\ry") << bytes("x%0Dy");
    QTest::newRow("CR at the end") << bytes("x\r") << bytes("x");
    QTest::newRow("two CRs at the end") << bytes("x\r\r") << bytes("x%0D");
    // The length of 3 is given because the text would otherwise end at its zero byte. The encoder
    // must not stop there either.
    QTest::newRow("zero byte and high bytes") << QByteArray("a\0\xff", 3) << bytes("a%00%FF");
    // A plus in the data has to be escaped, because a bare plus stands for a space.
    QTest::newRow("reserved") << bytes("&=+%#;") << bytes("%26%3D%2B%25%23%3B");
}

// Works on bytes that have already been through the codec, so it needs neither a form nor a
// document.
void TestFormData::urlEncoding()
{
    QFETCH(QByteArray, input);
    QFETCH(QByteArray, expected);
    QCOMPARE(HTMLFormElementImpl::urlEncodeBytes(input), expected);
}

void TestFormData::characterReferences_data()
{
    QTest::addColumn<QString>("codecName");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("euro in latin-1") << "ISO-8859-1" << QStringLiteral("\u20ac") << bytes("&#8364;");
    // This character takes two UTF-16 units in a QString. They have to be joined into code point
    // 1F600, which is 128512 in decimal, instead of giving one reference per half.
    QTest::newRow("supplementary in latin-1 is one reference")
        << "ISO-8859-1" << QString::fromUcs4(U"\U0001F600") << bytes("&#128512;");
    QTest::newRow("supplementary in utf-8") << "UTF-8" << QString::fromUcs4(U"\U0001F600") << bytes("\xf0\x9f\x98\x80");
    // Half a pair is no character and is replaced by U+FFFD, the bytes EF BF BD, while the letter
    // behind it survives. The literal is split because the a would otherwise be read as part of
    // the hex escape.
    QTest::newRow("lone high surrogate in utf-8") << "UTF-8" << QString(QChar(0xD800)) + "a"
                                                  << bytes("\xef\xbf\xbd"
                                                           "a");
    // The replacement character is itself missing from Latin-1, so it goes out as a reference:
    // FFFD is 65533 in decimal.
    QTest::newRow("lone low surrogate in latin-1") << "ISO-8859-1" << QString(QChar(0xDC00)) << bytes("&#65533;");
    QTest::newRow("latin-1 letter") << "ISO-8859-1" << QStringLiteral("\u00e9") << bytes("\xe9");
}

void TestFormData::characterReferences()
{
    QFETCH(QString, codecName);
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QTextCodec* codec = QTextCodec::codecForName(codecName.toLatin1());
    QVERIFY(codec);
    QCOMPARE(HTMLFormElementImpl::encodeWithCodec(codec, text), expected);
}

// A control named isindex that comes first sends its bare value without a name, here a+b. A later
// one is an ordinary pair, isindex=c.
void TestFormData::isindexOnlyFirst()
{
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), "form"));
    fixture.add(form, "textarea", {"name", "isindex"});
    fixture.add(form, "textarea", {"name", "isindex"});
    const auto& areas = form->controls();
    static_cast<HTMLTextAreaElementImpl*>(areas[0])->setValue(DOMString("a b"));
    static_cast<HTMLTextAreaElementImpl*>(areas[1])->setValue(DOMString("c"));
    bool ok = false;
    QCOMPARE(form->buildFormData(ok), bytes("a+b&isindex=c"));
    QVERIFY(ok);
}

// Having nothing to send is not a failure: ok is true with empty url-encoded data. A multipart
// body still has its closing boundary line.
void TestFormData::emptyForm()
{
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), "form"));
    fixture.add(form, "textarea"); // no name: nothing
    bool ok = false;
    QCOMPARE(form->buildFormData(ok), QByteArray());
    QVERIFY(ok);
    // The method has to change along with the enctype, because multipart has no effect with get.
    fixture.setAttribute(form, QStringLiteral("method"), QStringLiteral("post"));
    fixture.setAttribute(form, QStringLiteral("enctype"), QStringLiteral("multipart/form-data"));
    QCOMPARE(form->buildFormData(ok), "--" + form->boundary().toLatin1() + "--\r\n");
}

// The inputs join in the order c, b, a, off but are placed after, inside and before the form. The
// data must follow their position in the tree and leave out the disabled one.
void TestFormData::disabledControlsAndDocumentOrder()
{
    FormDocument fixture;
    // The tree builder can leave a form's controls outside its subtree; they go in document order.
    auto* before = fixture.add(fixture.body(), "div");
    auto* form = static_cast<HTMLFormElementImpl*>(fixture.add(fixture.body(), "form"));
    auto* after = fixture.add(fixture.body(), "div");
    auto addInput = [&](NodeImpl* parent, const QString& name, bool disabled) {
        // Naming the form here ties the input to it even when its parent lies outside the form.
        auto* input = new TestInput(fixture.document(), 0, form);
        fixture.setAttribute(input, QStringLiteral("name"), name);
        fixture.setAttribute(input, QStringLiteral("value"), QStringLiteral("v"));
        if (disabled)
            fixture.setAttribute(input, QStringLiteral("disabled"), QString(""));
        int code = 0;
        parent->appendChild(input, code);
    };
    addInput(after, "c", false);
    addInput(form, "b", false);
    addInput(before, "a", false);
    addInput(form, "off", true);
    // A disabled input still belongs to the form: four controls are listed, three are sent.
    QCOMPARE(form->controls().size(), 4);
    bool ok = false;
    QCOMPARE(form->buildFormData(ok), bytes("a=v&b=v&c=v"));
}

// A multipart submission marks the controls as unchanged, a url-encoded one leaves their state as
// it was. The expected flag is therefore the opposite of multipart.
void TestFormData::multipartClearsUnsubmittedChanges()
{
    for (bool multipart : {false, true}) {
        FormDocument fixture;
        GoldenForm golden(fixture, {"method", "post", "enctype", multipart ? "multipart/form-data" : ""});
        // The two controls become changed in different ways: the input through its flag, the text
        // area through text reported by its widget.
        golden.input->changed = true;
        golden.lines->widgetTextChanged(QStringLiteral("typed"));
        QVERIFY(golden.lines->hasUnsubmittedChange());
        golden.form->submit();
        QCOMPARE(golden.input->hasUnsubmittedChange(), !multipart);
        QCOMPARE(golden.lines->hasUnsubmittedChange(), !multipart);
    }
}

// A quote would end the quoted value in the part's header and a line break would end the header
// line. In both the control's name and the file name they are sent as %22, %0D and %0A.
void TestFormData::multipartHeadersAreEscaped()
{
    // Has the answer Continue ready in case the file input raises the upload question.
    DialogAnswers answers(ZMessageBox::Continue);
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(
        fixture.add(fixture.body(), "form", {"method", "post", "enctype", "multipart/form-data"}));
    auto* area = static_cast<HTMLTextAreaElementImpl*>(fixture.create("textarea"));
    int code = 0;
    form->appendChild(area, code);
    area->setName(DOMString("a\"b\r\nContent-Type: evil"));
    area->setValue(DOMString("v"));
    auto* file = new TestInput(fixture.document(), 7);
    fixture.setAttribute(file, QStringLiteral("name"), QStringLiteral("f"));
    // Only the last component of the path is sent, so /tmp/ does not appear in the expected file
    // name.
    file->filePath = QStringLiteral("/tmp/we\"ird\rna\nme.txt");
    file->fileContent = "data";
    form->appendChild(file, code);
    bool ok = false;
    const QByteArray B = form->boundary().toLatin1();
    QCOMPARE(form->buildFormData(ok),
        "--" + B + "\r\nContent-Disposition: form-data; name=\"a%22b%0D%0AContent-Type: evil\"\r\n\r\nv\r\n" + "--" + B
            + "\r\nContent-Disposition: form-data; name=\"f\"; filename=\"we%22ird%0Dna%0Ame.txt\"\r\n"
            + "Content-Type: text/plain\r\n\r\ndata\r\n--" + B + "--\r\n");
    QVERIFY(ok);
}

void TestFormData::uploadConfirmation_data()
{
    QTest::addColumn<QString>("path");
    // Kept as an int, a type the test table knows without registration, and turned back into a
    // button code in the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("submitted");

    QTest::newRow("upload accepted") << "/tmp/a.txt" << int(ZMessageBox::Continue) << QStringList {"Send Confirmation"}
                                     << true;
    QTest::newRow("upload refused") << "/tmp/a.txt" << int(ZMessageBox::Cancel) << QStringList {"Send Confirmation"}
                                    << false;
    QTest::newRow("not found, refused") << "http://[broken" << int(ZMessageBox::Cancel)
                                        << QStringList {"Submit Confirmation"} << false;
    QTest::newRow("not found, submitted anyway")
        << "http://[broken" << int(ZMessageBox::Continue) << QStringList {"Submit Confirmation"} << true;
    // A path of blanks counts as no file. Nothing is asked, and the form goes out although the
    // prepared answer is Cancel.
    QTest::newRow("no file chosen") << "  " << int(ZMessageBox::Cancel) << QStringList() << true;
}

void TestFormData::uploadConfirmation()
{
    QFETCH(QString, path);
    QFETCH(int, answer);
    QFETCH(QStringList, asked);
    QFETCH(bool, submitted);
    // Set up before submit(), since the question is asked during that call.
    DialogAnswers answers {ZMessageBox::ButtonCode(answer)};
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(
        fixture.add(fixture.body(), "form", {"method", "post", "enctype", "multipart/form-data"}));
    auto* file = new TestInput(fixture.document(), 7);
    fixture.setAttribute(file, QStringLiteral("name"), QStringLiteral("f"));
    file->filePath = path;
    int code = 0;
    form->appendChild(file, code);
    form->submit();
    // Comparing the whole list also catches a question that is asked twice or asked when none is
    // due.
    QCOMPARE(answers.asked, asked);
    QCOMPARE(fixture.part().submissions.size(), submitted ? 1 : 0);
    // The file list and the button text are checked for the upload question alone, not for the one
    // about a file that was not found.
    if (asked.contains(QStringLiteral("Send Confirmation"))) {
        QCOMPARE(answers.items, QStringList {path});
        QCOMPARE(answers.buttons, QStringList {"&Send File"});
    }
}

// No reference to the form is held here, so when the hook takes it out of the body, submit()
// itself has to keep alive whatever it still uses.
void TestFormData::formRemovedDuringConfirmation()
{
    FormDocument fixture;
    auto* form = static_cast<HTMLFormElementImpl*>(
        fixture.add(fixture.body(), "form", {"method", "post", "enctype", "multipart/form-data"}));
    auto* file = new TestInput(fixture.document(), 7);
    fixture.setAttribute(file, QStringLiteral("name"), QStringLiteral("f"));
    file->filePath = QStringLiteral("/tmp/a.txt");
    int code = 0;
    form->appendChild(file, code);
    fixture.add(form, "textarea", {"name", "t"});
    // The question runs an event loop, in which a script removes the form and drops it.
    int asked = 0;
    ZMessageBox::setTestHook([&](const ZMessageBox::Request&) {
        ++asked;
        int removeCode = 0;
        fixture.body()->removeChild(form, removeCode);
        ZMessageBox::Answer reply;
        reply.button = ZMessageBox::Continue;
        return reply;
    });
    form->submit();
    // Cleared before the first check, because a failing check returns from the slot and would
    // leave a hook behind that refers to its local variables.
    ZMessageBox::setTestHook({});
    QCOMPARE(asked, 1);
    // The form was the body's only child, so an empty body proves that the removal took place.
    // From here on the form pointer must not be followed.
    QCOMPARE(fixture.body()->firstChild(), nullptr);
    // The data was complete when the question came; the component still gets it.
    QCOMPARE(fixture.part().submissions.size(), 1);
    // The text area comes after the file input, so finding its name shows that the body was not
    // cut short at the file.
    QVERIFY(fixture.part().submissions.first().data.contains("name=\"t\""));
}

// Gives this test its own main(), so it has to be built as a separate program.
QTEST_MAIN(TestFormData)
#include "tst_form_data.moc"
