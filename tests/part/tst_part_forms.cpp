// Form submission as the host sees it: the questions asked, the URL, the post data and the
// content-type line; mail bodies and attachments; deferral while the page parses; and the
// part's two referrers.

#include "core/document_impl.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/rulo/zssl_settings.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zconfig/zshared_config.h"

#include <QApplication>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

namespace {

// The questions are recognised by their complete text, including the line breaks and the two
// spaces after "Warning:". A change of wording in the part has to be repeated here, or
// questionNames gives the raw text and the comparisons fail.
const char s_secureFormText[] = "Warning:  This is a secure form but it is attempting to send your data back "
                                "unencrypted.\nA third party may be able to intercept and view this information.\n"
                                "Are you sure you wish to continue?";
const char s_unencryptedText[]
    = "Warning: Your data is about to be transmitted across the network unencrypted.\nAre you sure you wish to "
      "continue?";
const char s_mailText[] = "This site is attempting to submit form data via email.\nDo you want to continue?";

// The change goes into the saved settings instead of the part, so it outlasts the test that made
// it. init puts the value back to true.
void setWarnOnUnencrypted(bool warn)
{
    ZSSLSettings settings(true);
    settings.setWarnOnUnencrypted(warn);
    settings.save();
}

// Which questions were asked, by a short name.
QStringList questionNames(const MessageBoxRecorder& boxes)
{
    // Keeps the order and any repeats, so a comparison with a list also fails on a question asked
    // twice. An unknown text is added whole, which makes it show up in the failure message.
    QStringList names;
    for (const ZMessageBox::Request& request : boxes.requests) {
        if (request.text == QLatin1String(s_secureFormText))
            names << QStringLiteral("secure");
        else if (request.text == QLatin1String(s_unencryptedText))
            names << QStringLiteral("unencrypted");
        else if (request.text == QLatin1String(s_mailText))
            names << QStringLiteral("mail");
        else if (request.text.contains(QLatin1String("attach a file")))
            names << QStringLiteral("attach");
        else if (request.text.contains(QLatin1String("local filesystem")))
            names << QStringLiteral("local");
        else
            names << request.text;
    }
    return names;
}

} // namespace

// Most tests load a page into a RecordingPart, submit a form, and compare the recorded questions
// with the recorded host requests. Warnings and remembered answers live in configuration shared by
// all tests, so init has to restore them each time.
class PartFormsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void submitForm_data();
    void submitForm();
    void mailAttachments_data();
    void mailAttachments();
    void plainTextMailBody();
    void rememberedUnencryptedAnswerMovesToSettings();
    void notificationModes();
    void deferredWhileParsingSentOnCompletion();
    void newSubmissionAfterDeferredOneIsWarned();
    void pageReferrer_data();
    void pageReferrer();

private:
    // Lives as long as the test object, so the script proxies made in any test are doubles whose
    // recorded code submitForm can read.
    ProxyFactoryScope m_proxies;
};

void PartFormsTest::initTestCase()
{
    // Has to come before the first init, which saves settings: test mode moves the standard paths
    // away from the user's own configuration.
    QStandardPaths::setTestModeEnabled(true);
}

// Qt Test calls this before every test and every data row. An answer remembered earlier would
// otherwise silence a question that a later row expects.
void PartFormsTest::init()
{
    setWarnOnUnencrypted(true);
    ZMessageBox::enableMessage(QStringLiteral("WarnOnUnencryptedForm"));
    ZMessageBox::enableMessage(QStringLiteral("WarnTriedEmailSubmit"));
    ZMessageBox::enableMessage(QStringLiteral("WarnTriedAttach"));
}

void PartFormsTest::submitForm_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("ssl");
    QTest::addColumn<bool>("warnUnencrypted");
    QTest::addColumn<QString>("method");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("contentType");
    // One answer for all questions of the row, kept as an int for the table and turned back into a
    // button code in submitForm.
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("questions");
    QTest::addColumn<QString>("sentUrl"); // empty when nothing was sent
    // The complete header line, not just the type. It stays empty for get, which sends no body.
    QTest::addColumn<QString>("contentTypeLine");
    QTest::addColumn<QString>("ranScript");

    const int go = ZMessageBox::Continue;
    const int stop = ZMessageBox::Cancel;
    const QString urlencoded = QStringLiteral("application/x-www-form-urlencoded");
    // The form data takes the place of the query in the action, so old=1 is gone. The %20 in the
    // data is sent on as it is, without being encoded again.
    QTest::newRow("http get, warned") << "http://a.example/" << false << true << "get"
                                      << "find?old=1" << QString() << go << QStringList {"unencrypted"}
                                      << "http://a.example/find?q=x&r=%20"
                                      << ""
                                      << "";
    QTest::newRow("http get, warning off")
        << "http://a.example/" << false << false << "get"
        << "find" << QString() << go << QStringList {} << "http://a.example/find?q=x&r=%20"
        << ""
        << "";
    // Cancelling the question ends the submission, and the host hears nothing of it.
    QTest::newRow("unencrypted cancelled") << "http://a.example/" << false << true << "get"
                                           << "find" << QString() << stop << QStringList {"unencrypted"} << ""
                                           << ""
                                           << "";
    // Switching off the warning about unencrypted data does not silence this one: leaving a secure
    // page for http is always asked about.
    QTest::newRow("secure page to http, warning off")
        << "https://a.example/" << true << false << "post"
        << "http://b.example/in" << urlencoded << go << QStringList {"secure"} << "http://b.example/in"
        << "Content-Type: application/x-www-form-urlencoded"
        << "";
    // Both warnings could apply here, yet only the one for secure pages is asked.
    QTest::newRow("secure form cancelled")
        << "https://a.example/" << true << true << "post"
        << "http://b.example/in" << urlencoded << stop << QStringList {"secure"} << ""
        << ""
        << "";
    // The boundary passed to submitForm is added to the multipart type. The urlencoded rows get
    // the same boundary argument but do not show it.
    QTest::newRow("https post, no warning") << "https://a.example/" << true << true << "post"
                                            << "https://a.example/in"
                                            << "multipart/form-data" << go << QStringList {} << "https://a.example/in"
                                            << "Content-Type: multipart/form-data; boundary=----b42"
                                            << "";
    // A null type gets the urlencoded default. The relative action is resolved against the page,
    // so "in" stays on https and no question is asked.
    QTest::newRow("null content type") << "https://a.example/" << true << true << "post"
                                       << "in" << QString() << go << QStringList {} << "https://a.example/in"
                                       << "Content-Type: application/x-www-form-urlencoded"
                                       << "";
    // Empty is not null: no default is filled in, and the boundary is added after an empty type. A
    // check that treats the two alike would break this row or the one before it.
    QTest::newRow("empty content type") << "https://a.example/" << true << true << "post"
                                        << "in"
                                        << "" << go << QStringList {} << "https://a.example/in"
                                        << "Content-Type: ; boundary=----b42"
                                        << "";
    // Unlike an http action, a mail address keeps its query and gets the data as a body. The data
    // is encoded once more on the way: "=" becomes %3D, "&" becomes %26, and the "%" of %20
    // becomes %25, which gives %2520.
    QTest::newRow("mailto get keeps its query")
        << "https://a.example/" << true << true << "get"
        << "mailto:x@example.org?subject=Hi" << QString() << go << QStringList {"mail"}
        << "mailto:x@example.org?subject=Hi&body=q%3Dx%26r%3D%2520"
        << ""
        << "";
    QTest::newRow("mail cancelled") << "http://a.example/" << false << true << "get"
                                    << "mailto:x@example.org" << QString() << stop << QStringList {"mail"} << ""
                                    << ""
                                    << "";
    // The code goes to the script proxy instead of the host, so there is a script to compare but
    // no URL.
    QTest::newRow("javascript on a secure page: warned, no link check")
        << "https://a.example/" << true << true << "get"
        << "javascript:send()" << QString() << go << QStringList {"secure"} << ""
        << ""
        << "send()";
    // The warning about unencrypted data is off, so the question about the local filesystem is the
    // only one, and its answer stops the submission.
    QTest::newRow("to a local file, checked") << "http://a.example/" << false << false << "get"
                                              << "file:///tmp/f" << QString() << stop << QStringList {"local"} << ""
                                              << ""
                                              << "";
    // Refused without a question, so the answer given in the row plays no part.
    QTest::newRow("to an error page, refused")
        << "https://a.example/" << true << true << "get"
        << "error:/?error=1&errText=x#https://b.example/" << QString() << go << QStringList {} << ""
        << ""
        << "";
}

void PartFormsTest::submitForm()
{
    QFETCH(QString, page);
    QFETCH(bool, ssl);
    QFETCH(bool, warnUnencrypted);
    QFETCH(QString, method);
    QFETCH(QString, action);
    QFETCH(QString, contentType);
    QFETCH(int, answer);
    QFETCH(QStringList, questions);
    QFETCH(QString, sentUrl);
    QFETCH(QString, contentTypeLine);
    QFETCH(QString, ranScript);

    // Replaces the value that init has just saved, and has to happen before the form is submitted.
    setWarnOnUnencrypted(warnUnencrypted);
    RecordingPart part;
    part.setJScriptEnabled(true);
    loadPage(&part, page);
    // Set by hand after loading, so that the load cannot overwrite the row's value.
    part.internals()->sslInUse = ssl;
    // Has to exist before the submission, because it records each question and answers it with the
    // row's button.
    MessageBoxRecorder boxes {ZMessageBox::ButtonCode(answer)};
    part.submitForm(method, action, "q=x&r=%20", QString(), contentType, QStringLiteral("----b42"));

    QCOMPARE(questionNames(boxes), questions);
    // No request at all counts as an empty URL, which is how the rows describe a stopped
    // submission. Full encoding keeps sequences such as %20 visible in the comparison.
    QCOMPARE(
        part.hostRequests.isEmpty() ? QString() : part.hostRequests.first().url.toString(QUrl::FullyEncoded), sentUrl);
    if (!sentUrl.isEmpty()) {
        const HostRequest& request = part.hostRequests.first();
        QCOMPARE(request.kind, QStringLiteral("open"));
        QCOMPARE(request.browserArguments.doPost(), method == QLatin1String("post"));
        QCOMPARE(request.browserArguments.contentType(), contentTypeLine);
        // Post data reaches the host byte for byte; a get submission has none, as its data is
        // already in the URL.
        QCOMPARE(request.browserArguments.postData(), QByteArray(method == QLatin1String("post") ? "q=x&r=%20" : ""));
        QCOMPARE(request.arguments.metaData().value(QStringLiteral("referrer")), page);
        QCOMPARE(request.arguments.metaData().value(QStringLiteral("PropagateHttpHeader")), QStringLiteral("true"));
    }
    // The newest proxy belongs to this row's part. If none was made, no code ran, and the empty
    // string matches the rows without a script.
    auto* proxy = ProxyDouble::all().isEmpty() ? nullptr : ProxyDouble::all().last();
    QCOMPARE(proxy ? proxy->codes.join(QLatin1Char(';')) : QString(), ranScript);
}

void PartFormsTest::mailAttachments_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("kept");
    QTest::addColumn<bool>("notice");

    // Only the attach pair is taken out; the pairs around it keep their order.
    QTest::newRow("plain attach") << "subject=S&attach=/etc/passwd&cc=c@example.org"
                                  << "subject=S&cc=c@example.org" << true;
    QTest::newRow("attach in capitals") << "ATTACH=/etc/passwd&subject=S"
                                        << "subject=S" << true;
    // %61 is "a", so the name reads "attach" once decoded. The comparison has to work on the
    // decoded name.
    QTest::newRow("percent-encoded name") << "att%61ch=/etc/passwd&subject=S"
                                          << "subject=S" << true;
    // %41 is "A", which gives "AtTAcH": decoding and ignoring case are needed together.
    QTest::newRow("encoded and in capitals") << "AtT%41cH=file&subject=S"
                                             << "subject=S" << true;
    // Without "=" there is no value and thus no file to attach, so the item stays and no notice
    // appears.
    QTest::newRow("bare attach stays") << "attach&subject=S"
                                       << "attach&subject=S" << false;
    // The whole name has to match; a name that merely begins with "attach" is kept.
    QTest::newRow("attachment is another name") << "attachment=x"
                                                << "attachment=x" << false;
}

void PartFormsTest::mailAttachments()
{
    QFETCH(QString, query);
    QFETCH(QString, kept);
    QFETCH(bool, notice);

    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example/"));
    MessageBoxRecorder boxes;
    part.submitForm(QStringLiteral("post"), QStringLiteral("mailto:x@example.org?") + query, "a=1", QString(),
        QStringLiteral("application/x-www-form-urlencoded"), QString());
    // Only the notice is looked for, since the list can hold the question about mail as well.
    QCOMPARE(questionNames(boxes).contains(QStringLiteral("attach")), notice);
    QCOMPARE(part.hostRequests.size(), 1);
    // The body is added behind whatever is left of the query, with "a=1" encoded as a%3D1.
    QCOMPARE(part.hostRequests.first().url.query(QUrl::FullyEncoded), kept + QStringLiteral("&body=a%3D1"));
}

void PartFormsTest::plainTextMailBody()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example/"));
    MessageBoxRecorder boxes;
    // The type is written in mixed case on purpose, as it has to be recognised in any case. In the
    // result "&" has become a line break, %0A, and "+" a space, %20.
    part.submitForm(QStringLiteral("post"), QStringLiteral("mailto:x@example.org"), "name=J+Doe&note=%C3%A9t%C3%A9",
        QString(), QStringLiteral("Text/Plain"), QString());
    QCOMPARE(part.hostRequests.size(), 1);
    // The pairs on lines of their own, "+" as a space, decoded as UTF-8 and encoded again.
    QCOMPARE(part.hostRequests.first().url.query(QUrl::FullyEncoded),
        QStringLiteral("body=name%3DJ%20Doe%0Anote%3D%C3%A9t%C3%A9"));
}

void PartFormsTest::rememberedUnencryptedAnswerMovesToSettings()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example/"));
    {
        // The second argument makes the recorder answer as if the user had also asked not to be
        // questioned again. The block ends this recorder before the next one is made.
        MessageBoxRecorder boxes(ZMessageBox::Continue, true);
        part.submitForm(QStringLiteral("get"), QStringLiteral("find"), "q=1", QString(), QString(), QString());
        QCOMPARE(questionNames(boxes), QStringList {QStringLiteral("unencrypted")});
    }
    QCOMPARE(part.hostRequests.size(), 1);
    const ZConfigGroup group(ZSharedConfig::openConfig(), "Notification Messages");
    // The answer must not stay under the message's own key. It is turned into the general setting,
    // which is now off.
    QVERIFY(!group.hasKey(QStringLiteral("WarnOnUnencryptedForm")));
    QVERIFY(!ZSSLSettings(true).warnOnUnencrypted());

    MessageBoxRecorder again;
    part.submitForm(QStringLiteral("get"), QStringLiteral("find"), "q=2", QString(), QString(), QString());
    QVERIFY(again.requests.isEmpty());
    // The second form is sent although nothing was asked: the remembered answer was to continue.
    QCOMPARE(part.hostRequests.size(), 2);
}

void PartFormsTest::notificationModes()
{
    // Mode 0 sends without a notice, mode 1 gives the notice and sends, and mode 2 gives the
    // notice only.
    for (int mode : {0, 1, 2}) {
        RecordingPart part;
        loadPage(&part, QStringLiteral("https://a.example/"));
        part.setFormNotification(mode);
        QSignalSpy notices(&part, &OrvelPart::formSubmitNotification);
        MessageBoxRecorder boxes;
        part.submitForm(QStringLiteral("post"), QStringLiteral("in?x"), "a=1", QStringLiteral("t"),
            QStringLiteral("text/plain"), QStringLiteral("b"));
        QCOMPARE(notices.count(), mode == 0 ? 0 : 1);
        if (mode != 0) {
            // The notice carries the URL as the form gave it.
            QCOMPARE(notices.first().at(1).toString(), QStringLiteral("in?x"));
            QCOMPARE(notices.first().at(2).toByteArray(), QByteArray("a=1"));
        }
        QCOMPARE(part.hostRequests.size(), mode == 2 ? 0 : 1);
        // Page and target are both on https, so a question in any mode would be one too many.
        QVERIFY(boxes.requests.isEmpty());
    }
}

void PartFormsTest::deferredWhileParsingSentOnCompletion()
{
    RecordingPart part;
    // begin and write without end leave the page in the middle of parsing, the state in which
    // submissions are put off.
    part.begin(QUrl(QStringLiteral("http://a.example/")));
    part.write(QStringLiteral("<html><body>"));
    MessageBoxRecorder boxes;
    // Tells the recorder which part to look at while a question is open; the result is in
    // tokenizerHeld.
    boxes.watched = &part;
    part.submitForm(QStringLiteral("get"), QStringLiteral("first"), "n=1", QString(), QString(), QString());
    // While the question is open the page's parsing waits.
    QCOMPARE(boxes.tokenizerHeld, QList<bool> {true});
    // One submission is already waiting. It is not replaced by this one: the request sent at the
    // end is for "first", and "second" is dropped.
    part.submitForm(QStringLiteral("get"), QStringLiteral("second"), "n=2", QString(), QString(), QString());
    QVERIFY(part.hostRequests.isEmpty());
    QVERIFY(part.internals()->pendingSubmit);
    QCOMPARE(part.internals()->pendingSubmit->method, QStringLiteral("get"));
    // Taken just before parsing ends, so the comparison below covers only the questions asked
    // while the waiting form is sent.
    const int questions = boxes.requests.size();
    part.end();
    // The waiting form is sent once the page has completed, which may take a turn of the event
    // loop after end.
    QTRY_COMPARE(part.hostRequests.size(), 1);
    QCOMPARE(part.hostRequests.first().url, QUrl(QStringLiteral("http://a.example/first?n=1")));
    // Sending the deferred submission asks nothing again.
    QCOMPARE(boxes.requests.size(), questions);
    QVERIFY(!part.internals()->pendingSubmit);
}

void PartFormsTest::newSubmissionAfterDeferredOneIsWarned()
{
    RecordingPart part;
    part.begin(QUrl(QStringLiteral("http://a.example/")));
    part.write(QStringLiteral("<html><body>"));
    MessageBoxRecorder boxes;
    part.submitForm(QStringLiteral("get"), QStringLiteral("first"), "n=1", QString(), QString(), QString());
    QCOMPARE(boxes.requests.size(), 1);
    // A record waits; a new form is a new question all the same.
    part.submitForm(
        QStringLiteral("get"), QStringLiteral("mailto:x@example.org"), "n=2", QString(), QString(), QString());
    // The recorder covers both calls, so the first form's question is followed by that of the
    // second. The different kinds show that the second form was judged by its own action.
    QCOMPARE(questionNames(boxes), (QStringList {QStringLiteral("unencrypted"), QStringLiteral("mail")}));
    part.end();
    QTRY_COMPARE(part.hostRequests.size(), 1);
    part.submitForm(QStringLiteral("get"), QStringLiteral("third"), "n=3", QString(), QString(), QString());
    // Two questions came while the page was parsing, and this form adds the third. With nothing
    // waiting any more, it is sent at once.
    QCOMPARE(boxes.requests.size(), 3);
    // The first and the third form. The mail form came while another was waiting and was not sent.
    QCOMPARE(part.hostRequests.size(), 2);
}

void PartFormsTest::pageReferrer_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<QString>("referrer");
    QTest::addColumn<QString>("shown");

    // Only the fragment is dropped; the query stays.
    QTest::newRow("https to https page, fragment dropped") << "https://a.example/"
                                                           << "https://r.example/p?q=1#frag"
                                                           << "https://r.example/p?q=1";
    // Nothing is shown when the referrer was secure and the page is not.
    QTest::newRow("https to http page") << "http://a.example/"
                                        << "https://r.example/p#frag"
                                        << "";
    // The user name, the password and the fragment are removed, and the rest of the address is
    // kept.
    QTest::newRow("http with user info") << "http://a.example/"
                                         << "http://user:pw@r.example/p#f"
                                         << "http://r.example/p";
    // Referrers are shown for http and https only.
    QTest::newRow("other scheme") << "http://a.example/"
                                  << "ftp://r.example/p"
                                  << "";
    QTest::newRow("none") << "http://a.example/"
                          << ""
                          << "";
}

void PartFormsTest::pageReferrer()
{
    QFETCH(QString, page);
    QFETCH(QString, referrer);
    QFETCH(QString, shown);

    RecordingPart part;
    loadPage(&part, page);
    // The raw text is stored by hand after loading. pageReferrer trims or hides it when asked, so
    // the stored text may contain parts that are never shown.
    part.internals()->pageReferrerText = referrer;
    QCOMPARE(part.pageReferrer(), shown);
    // What the page sends with its own requests is its URL, for http(s) pages.
    QCOMPARE(part.referrer(), page);
}

QTEST_MAIN(PartFormsTest)

#include "tst_part_forms.moc"
