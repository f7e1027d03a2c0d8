/*
 * Exercises jobs on URLs that need no network: reading file:, data: and about: URLs, and stat and
 * copy jobs on local files. Reading tests pass the job from Rulo::get() to a JobRecorder, wait for
 * its result and compare what was recorded, including the order of events. Stat and copy tests
 * block in exec() instead. The tests share one temporary folder, which write() fills before a job
 * looks there. Failing jobs have to finish too, with an error set.
 */
#include "job_recorder.h"

#include "platform/rulo/file_copy_job.h"
#include "platform/rulo/stat_job.h"
#include "platform/rulo/transfer_job.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTemporaryFile>
#include <QTest>

// QTest runs the private slots in order of declaration; a slot ending in _data fills the table for
// its namesake, which then runs once per row. write() stays outside the slots section so that it
// is not run as a test.
class TestLocal : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();

    void fileUrls_data();
    void fileUrls();
    void fileErrors_data();
    void fileErrors();
    void largeFileInChunks();
    void dataUrls_data();
    void dataUrls();
    void aboutBlank();
    void unsupportedScheme();
    void statJob_data();
    void statJob();
    void fileCopy();
    void fileCopyRefusesExistingWithoutOverwrite();

private:
    QString write(const QString& name, const QByteArray& bytes);
    // Files stay here from one test to the next, so new tests need file names of their own.
    // missing.html, nope and none must never be created, because tests rely on their absence.
    QTemporaryDir m_dir;
};

void TestLocal::initTestCase()
{
    QVERIFY(m_dir.isValid());
}

// Creates or replaces a file in m_dir and returns its full path, or a null string if it cannot be
// opened. The QFile closes on return, which flushes the bytes before a job reads them.
QString TestLocal::write(const QString& name, const QByteArray& bytes)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(bytes);
    return path;
}

void TestLocal::fileUrls_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("mimeType");

    QTest::newRow("html") << "page.html" << QByteArray("<html><body>x</body></html>") << "text/html";
    QTest::newRow("css") << "style.css" << QByteArray("p { color: red }") << "text/css";
    QTest::newRow("png by content") << "picture"
                                    << QByteArray::fromHex("89504e470d0a1a0a0000000d4948445200000001000000010806000000")
                                    << "image/png";
    QTest::newRow("empty") << "empty.txt" << QByteArray() << "text/plain";
    // The name wins over content that looks like another type.
    QTest::newRow("html with an XHTML doctype")
        << "xhtml-doctype.html"
        << QByteArray("<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                      "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n<html><body>x</body></html>")
        << "text/html";
    QTest::newRow("htm with an XML declaration")
        << "declared.htm" << QByteArray("<?xml version=\"1.0\"?>\n<html><body>x</body></html>") << "text/html";
    QTest::newRow("xhtml") << "page.xhtml" << QByteArray("<html><body>x</body></html>") << "application/xhtml+xml";
    QTest::newRow("xht") << "page.xht" << QByteArray("<html><body>x</body></html>") << "application/xhtml+xml";
    QTest::newRow("svg") << "drawing.svg" << QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\"/>")
                         << "image/svg+xml";
    // There is no extension to go by, so the XML declaration decides here, unlike in the
    // declared.htm row, where the name overrides it.
    QTest::newRow("xml declaration without a name")
        << "document" << QByteArray("<?xml version=\"1.0\"?>\n<doc>x</doc>") << "application/xml";
}

void TestLocal::fileUrls()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(QString, mimeType);
    const QString path = write(name, content);
    QVERIFY(!path.isEmpty());
    JobRecorder rec(Rulo::get(QUrl::fromLocalFile(path)));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.error, 0);
    QCOMPARE(rec.body, content);
    QCOMPARE(rec.mimeType, mimeType);
    // The type has to come first and the result last, so a receiver knows how to treat the body
    // before any of it arrives.
    QCOMPARE(rec.events.first(), QStringLiteral("mimetype ") + mimeType);
    QCOMPARE(rec.events.last(), QStringLiteral("result 0"));
    QVERIFY(rec.metaData.contains(QStringLiteral("expire-date")));
}

void TestLocal::fileErrors_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("error");
    // FOLDER and MISSING are placeholders that fileErrors() swaps for paths inside m_dir. Any
    // other text is used as the URL itself.
    QTest::newRow("folder") << "FOLDER" << int(Rulo::ERR_IS_DIRECTORY);
    QTest::newRow("missing") << "MISSING" << int(Rulo::ERR_DOES_NOT_EXIST);
    // Another machine's file must not turn into a local path.
    QTest::newRow("remote host") << "file://server.example/etc/hostname" << int(Rulo::ERR_UNSUPPORTED_ACTION);
}

void TestLocal::fileErrors()
{
    QFETCH(QString, url);
    QFETCH(int, error);
    QUrl target(url);
    if (url == QLatin1String("FOLDER"))
        target = QUrl::fromLocalFile(m_dir.path());
    else if (url == QLatin1String("MISSING"))
        target = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("missing.html")));
    JobRecorder rec(Rulo::get(target));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.error, error);
    // The result is the only event: a failed read must not announce a MIME type or data first.
    QCOMPARE(rec.events.size(), 1);
}

void TestLocal::largeFileInChunks()
{
    QByteArray content;
    // The letters repeat from a to z: i = 25 gives 'z', i = 26 gives 'a' again. The varied body
    // lets the comparison notice swapped pieces, which a single repeated letter would hide.
    for (int i = 0; i < 200000; ++i)
        content.append(char('a' + i % 26));
    const QString path = write(QStringLiteral("large.txt"), content);
    Rulo::TransferJob* job = Rulo::get(QUrl::fromLocalFile(path));
    // The spy must be connected before the wait below, or percent signals would be missed. This is
    // why the job is held in a variable first.
    QSignalSpy percent(job, &ZJob::percent);
    JobRecorder rec(job);
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.body, content);
    QVERIFY(rec.chunks.size() > 1);
    QVERIFY(percent.count() > 1);
    // Argument 1 of the signal is the percentage, and 100ul gives both sides of QCOMPARE the same
    // type.
    QCOMPARE(percent.last().at(1).value<unsigned long>(), 100ul);
}

void TestLocal::dataUrls_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("error");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("charset");

    QTest::newRow("plain") << "data:,Hello%2C%20World!" << 0 << QByteArray("Hello, World!") << "text/plain"
                           << "US-ASCII";
    // US-ASCII is only the default when the type is left out as well; with a type spelled out, no
    // charset is expected.
    QTest::newRow("base64") << "data:text/plain;base64,SGVsbG8sIFdvcmxkIQ==" << 0 << QByteArray("Hello, World!")
                            << "text/plain"
                            << "";
    QTest::newRow("html with charset") << "data:text/html;charset=utf-8,%3Cp%3E%C3%A9%3C/p%3E" << 0
                                       << QByteArray("<p>\xc3\xa9</p>") << "text/html"
                                       << "utf-8";
    QTest::newRow("charset only") << "data:;charset=koi8-r,abc" << 0 << QByteArray("abc") << "text/plain"
                                  << "koi8-r";
    QTest::newRow("binary base64") << "data:image/gif;base64,R0lGODlhAQABAAAAACw=" << 0
                                   << QByteArray::fromHex("474946383961010001000000002c") << "image/gif"
                                   << "";
    // The %20 puts a space inside the base64 text. It has to be skipped, whereas the @ characters
    // in the last row make the URL malformed.
    QTest::newRow("base64 with spaces") << "data:;base64,SGVs%20bG8=" << 0 << QByteArray("Hello") << "text/plain"
                                        << "US-ASCII";
    QTest::newRow("upper-case type") << "data:TEXT/CSS,p{}" << 0 << QByteArray("p{}") << "text/css"
                                     << "";
    // An empty body after the comma is valid; leaving out the comma itself, as in the next row, is
    // an error.
    QTest::newRow("empty") << "data:," << 0 << QByteArray() << "text/plain"
                           << "US-ASCII";
    QTest::newRow("no comma") << "data:text/plain" << int(Rulo::ERR_MALFORMED_URL) << QByteArray() << ""
                              << "";
    QTest::newRow("bad base64") << "data:;base64,@@@" << int(Rulo::ERR_MALFORMED_URL) << QByteArray() << ""
                                << "";
}

void TestLocal::dataUrls()
{
    QFETCH(QString, url);
    QFETCH(int, error);
    QFETCH(QByteArray, content);
    QFETCH(QString, mimeType);
    QFETCH(QString, charset);
    JobRecorder rec(Rulo::get(QUrl(url)));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.error, error);
    if (error)
        return;
    QCOMPARE(rec.body, content);
    QCOMPARE(rec.mimeType, mimeType);
    // QString treats null and empty as equal, so the rows with an empty charset do not tell a
    // missing value from an empty one.
    QCOMPARE(rec.metaData.value(QStringLiteral("charset")), charset);
    // The date is text in seconds since the epoch; text that is not a number converts to 0 and
    // fails here.
    QVERIFY(rec.metaData.value(QStringLiteral("expire-date")).toLongLong() > QDateTime::currentSecsSinceEpoch());
}

void TestLocal::aboutBlank()
{
    JobRecorder rec(Rulo::get(QUrl(QStringLiteral("about:blank"))));
    QVERIFY(rec.waitForResult());
    // Comparing the whole list fixes both the number and the order of events: even an empty page
    // reports a type and one data event.
    QCOMPARE(rec.events,
        QStringList() << QStringLiteral("mimetype text/html") << QStringLiteral("data 0")
                      << QStringLiteral("result 0"));
}

void TestLocal::unsupportedScheme()
{
    JobRecorder rec(Rulo::get(QUrl(QStringLiteral("gopher://127.0.0.1/x"))));
    QVERIFY(rec.waitForResult());
    QCOMPARE(rec.error, int(Rulo::ERR_UNSUPPORTED_PROTOCOL));
    QCOMPARE(rec.errorText, QStringLiteral("gopher"));
    QCOMPARE(rec.events.size(), 1);
}

// The first column is a keyword that statJob() turns into a URL. Failing rows expect an entry that
// is neither file nor folder.
void TestLocal::statJob_data()
{
    QTest::addColumn<QString>("what");
    QTest::addColumn<int>("error");
    QTest::addColumn<bool>("isFile");
    QTest::addColumn<bool>("isDir");
    QTest::newRow("file") << "file" << 0 << true << false;
    QTest::newRow("folder") << "folder" << 0 << false << true;
    QTest::newRow("missing") << "missing" << int(Rulo::ERR_DOES_NOT_EXIST) << false << false;
    QTest::newRow("remote host") << "remote" << int(Rulo::ERR_UNSUPPORTED_ACTION) << false << false;
    QTest::newRow("unknown scheme") << "gopher" << int(Rulo::ERR_UNSUPPORTED_PROTOCOL) << false << false;
}

void TestLocal::statJob()
{
    QFETCH(QString, what);
    QFETCH(int, error);
    QFETCH(bool, isFile);
    QFETCH(bool, isDir);
    QUrl url;
    // Unlisted keywords fall through to the gopher URL, so a new row needs its own branch here.
    if (what == QLatin1String("file"))
        url = QUrl::fromLocalFile(write(QStringLiteral("stat.txt"), "12345"));
    else if (what == QLatin1String("folder"))
        url = QUrl::fromLocalFile(m_dir.path());
    else if (what == QLatin1String("missing"))
        url = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("nope")));
    else if (what == QLatin1String("remote"))
        url = QUrl(QStringLiteral("file://server.example/share/file.txt"));
    else
        url = QUrl(QStringLiteral("gopher://127.0.0.1/"));
    Rulo::StatJob* job = Rulo::stat(url, Rulo::HideProgressInfo);
    // exec() blocks until the job ends and returns true only on success. The job is read
    // afterwards, so it has to outlive the call.
    QCOMPARE(job->exec(), error == 0);
    QCOMPARE(job->error(), error);
    const Rulo::UDSEntry entry = job->statResult();
    QCOMPARE(entry.isFile(), isFile);
    QCOMPARE(entry.isDir(), isDir);
    if (isFile) {
        QCOMPARE(entry.numberValue(Rulo::UDSEntry::UDS_SIZE), qint64(5));
        QVERIFY(entry.numberValue(Rulo::UDSEntry::UDS_MODIFICATION_TIME) > 0);
    }
}

void TestLocal::fileCopy()
{
    const QByteArray content("copied bytes\n");
    const QString source = write(QStringLiteral("source.txt"), content);
    // As a form upload does: an open temporary file is the destination and is read back
    // through the same handle.
    QTemporaryFile temp;
    QVERIFY(temp.open());
    temp.write("old contents that are longer than the new ones");
    // Pushes the old text out of the buffer; left there, it could later be written over the copied
    // bytes.
    temp.flush();
    // The old text has 46 bytes and the new one 13, so a copy that did not truncate would leave 33
    // old bytes at the end. The existing file must also be written in place: if another were
    // renamed over it, the open handle would still read the old one on Unix.
    Rulo::FileCopyJob* job = Rulo::file_copy(QUrl::fromLocalFile(source), QUrl::fromLocalFile(temp.fileName()), -1,
        Rulo::Overwrite | Rulo::HideProgressInfo);
    QVERIFY(job->exec());
    // The handle stands behind the text it wrote, so it has to be rewound before reading.
    temp.seek(0);
    QCOMPARE(temp.readAll(), content);

    // A data: source works as well, and a missing source fails.
    Rulo::FileCopyJob* fromData
        = Rulo::file_copy(QUrl(QStringLiteral("data:,abc")), QUrl::fromLocalFile(temp.fileName()), -1, Rulo::Overwrite);
    QVERIFY(fromData->exec());
    temp.seek(0);
    QCOMPARE(temp.readAll(), QByteArray("abc"));
    Rulo::FileCopyJob* missing = Rulo::file_copy(QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("none"))),
        QUrl::fromLocalFile(temp.fileName()), -1, Rulo::Overwrite);
    QVERIFY(!missing->exec());
    QCOMPARE(missing->error(), int(Rulo::ERR_DOES_NOT_EXIST));

    // Copying a file onto itself would truncate it: refused, the file stays.
    Rulo::FileCopyJob* self
        = Rulo::file_copy(QUrl::fromLocalFile(source), QUrl::fromLocalFile(source), -1, Rulo::Overwrite);
    // Overwrite does not permit this case. The file is read again below because a failed exec()
    // alone would not show that the content survived.
    QVERIFY(!self->exec());
    QFile check(source);
    QVERIFY(check.open(QIODevice::ReadOnly));
    QCOMPARE(check.readAll(), content);
}

void TestLocal::fileCopyRefusesExistingWithoutOverwrite()
{
    const QString source = write(QStringLiteral("a.txt"), "new");
    const QString dest = write(QStringLiteral("b.txt"), "keep");
    // No flags are passed, so Overwrite is off and the existing destination has to keep its
    // content.
    Rulo::FileCopyJob* job = Rulo::file_copy(QUrl::fromLocalFile(source), QUrl::fromLocalFile(dest));
    QVERIFY(!job->exec());
    QCOMPARE(job->error(), int(Rulo::ERR_FILE_ALREADY_EXIST));
    QFile file(dest);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("keep"));
}

// Runs the tests under a QCoreApplication, which gives jobs an event loop without a display. The
// .moc include is needed because a Q_OBJECT class is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestLocal)
#include "tst_local.moc"
