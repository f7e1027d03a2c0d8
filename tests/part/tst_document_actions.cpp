// The component's document actions: the context-menu request it sends the host, keeping the
// frame actions enabled, page information, view source from a private copy, the saves and the
// SSL chain.

#include "core/document_impl.h"
#include "part/child_frame.h"
#include "part/orvel_page_cache.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/rulo/zrun.h"
#include "platform/vessa/browser_extension.h"
#include "platform/zwidgetsaddons/zselect_action.h"
#include "tests/common/cached_page.h"
#include "view/orvel_popup_gui_client.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLocale>
#include <QProcess>
#include <QSignalSpy>
#include <QSslCertificate>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

// Used by sslChain_data as the good entry: alone, twice, and on both sides of a damaged piece.
// sslChain expects the common name peer.example from it, so a replacement needs the same name.
const char peerCertificate[] = "-----BEGIN CERTIFICATE-----\n"
                               "MIIBgzCCASmgAwIBAgIUZvHQhaRdxwDI4fKj4RfGE4MTFjMwCgYIKoZIzj0EAwIw\n"
                               "FzEVMBMGA1UEAwwMcGVlci5leGFtcGxlMB4XDTI2MTIyNzE3Mjg0M1oXDTM2MTIy\n"
                               "NDE3Mjg0M1owFzEVMBMGA1UEAwwMcGVlci5leGFtcGxlMFkwEwYHKoZIzj0CAQYI\n"
                               "KoZIzj0DAQcDQgAERjSJrlY9tYYKpTqJZSo82bIxhLOZdE7tv5U94APq+DjqdAAM\n"
                               "p3KmekIMtfD/pwwsgNQu3pH2Xz4e1kH1kyBZJ6NTMFEwHQYDVR0OBBYEFBxUlJu6\n"
                               "58viSvN/DEp+3Me6lbp3MB8GA1UdIwQYMBaAFBxUlJu658viSvN/DEp+3Me6lbp3\n"
                               "MA8GA1UdEwEB/wQFMAMBAf8wCgYIKoZIzj0EAwIDSAAwRQIgFBEV49EW2Hdiqzww\n"
                               "CF24mQELUVBEBmCSTCVhiStPqE4CIQCkk4RqFI0/VuyJD9j6smTGPqbJRIgrwavh\n"
                               "X59vXqyYiA==\n"
                               "-----END CERTIFICATE-----\n";

// Holds copies of what one context-menu request carries, because the signal passes most of it by
// reference and the test looks at it after the signal has returned. The lists are the names of the
// action groups sent along.
struct PopupRequest {
    QUrl url;
    int mode = 0;
    QString mimeType;
    QString referrer;
    bool forcesNewWindow = false;
    int flags = 0;
    QStringList lists;
};

// Records the context-menu requests the part's browser extension sends its host.
QList<PopupRequest>* recordPopups(OrvelPart* part, QObject* context)
{
    // The caller owns the list. The connection ends with the part's extension or with the context,
    // not with the list, so no request may be sent once the list has been deleted.
    auto* requests = new QList<PopupRequest>;
    QObject::connect(part->browserExtension(),
        QOverload<const QPoint&, const QUrl&, mode_t, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&,
            Vessa::BrowserExtension::PopupFlags,
            const Vessa::BrowserExtension::ActionGroupMap&>::of(&Vessa::BrowserExtension::popupMenu),
        context,
        [requests](const QPoint&, const QUrl& url, mode_t mode, const Vessa::OpenUrlArguments& arguments,
            const Vessa::BrowserArguments& browser, Vessa::BrowserExtension::PopupFlags flags,
            const Vessa::BrowserExtension::ActionGroupMap& groups) {
            PopupRequest request;
            request.url = url;
            request.mode = int(mode);
            request.mimeType = arguments.mimeType();
            request.referrer = arguments.metaData().value(QStringLiteral("referrer"));
            request.forcesNewWindow = browser.forcesNewWindow();
            request.flags = int(flags);
            request.lists = groups.keys();
            requests->append(request);
        });
    return requests;
}

// Calls the slot by its name through the meta-object, so it needs no access to it in C++. A failed
// QVERIFY returns from this helper alone; the calling test is marked as failed but goes on.
void invoke(OrvelPart* part, const char* slot)
{
    QVERIFY(QMetaObject::invokeMethod(part, slot));
}

// The slot that opens the dialog doesn't hand it back, so it is looked up by object name among the
// top-level windows. Null means that there is none.
QDialog* findPageInfoDialog()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QLatin1String("Orvel Page Info Dialog"))
            return qobject_cast<QDialog*>(widget);
    return nullptr;
}

// Opens the viewer on the part's source and answers the "open with" question with nothing;
// the URL the viewer would have got.
QUrl viewedSource(OrvelPart* part, const char* slot)
{
    QList<QUrl> asked;
    ZRun::setOpenWithTestHook([&asked](const QList<QUrl>& urls, const QString& mimeType) {
        if (mimeType == QLatin1String("text/plain"))
            asked += urls;
        return QString();
    });
    QMetaObject::invokeMethod(part, slot);
    // The hook refers to the local list, so it has to go before the function returns. If no viewer
    // was asked for, value(0) below gives an empty URL.
    ZRun::setOpenWithTestHook({});
    return asked.value(0);
}

} // namespace

// The tests call the part's slots by name, set its internals directly where a user or a server
// would have, and catch the outcome in test hooks, signals or the finished dialog. Each test makes
// parts of its own; the temporary folder is what they share.
class DocumentActionsTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void popupMimeType_data();
    void popupMimeType();
    void popupMenuRequest_data();
    void popupMenuRequest();
    void updateActions_data();
    void updateActions();
    void headerRows_data();
    void headerRows();
    void pageInfoDialog_data();
    void pageInfoDialog();
    void viewSourceFromPrivateCopy();
    void viewSourceCopyGoneAtExit();
    void savedNames_data();
    void savedNames();
    void backgroundAgainstPageUrl();
    void sslChain_data();
    void sslChain();
    void setEncodingOverridesDetection();

private:
    QTemporaryDir m_files;
};

void DocumentActionsTest::initTestCase()
{
    // Moves Qt's standard locations to their test folders, so the tests don't touch the user's own
    // configuration and cache. The child process of viewSourceCopyGoneAtExit does the same for
    // itself.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_files.isValid());
}

void DocumentActionsTest::popupMimeType_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("mimeType");

    QTest::newRow("page") << ""
                          << "text/html";
    QTest::newRow("image") << "http://a.example/p.png"
                           << "image/png";
    QTest::newRow("document") << "http://a.example/d.pdf"
                              << "application/pdf";
    // The extension of a script tells what it is written in, not what the server sends, so php, pl
    // and sh links are expected as text/html.
    QTest::newRow("php page") << "http://a.example/index.php"
                              << "text/html";
    QTest::newRow("perl script") << "http://a.example/cgi/run.pl"
                                 << "text/html";
    QTest::newRow("shell script") << "http://a.example/run.sh"
                                  << "text/html";
    // The path still ends in p.png, but a query, or a fragment as in the next row, is enough to
    // fall back to text/html.
    QTest::newRow("with a query") << "http://a.example/p.png?size=2"
                                  << "text/html";
    QTest::newRow("with a fragment") << "http://a.example/p.png#top"
                                     << "text/html";
    QTest::newRow("no file name") << "http://a.example/dir/"
                                  << "text/html";
    QTest::newRow("unknown extension") << "http://a.example/f.nothingknown"
                                       << "text/html";
    QTest::newRow("local text file") << "file:///etc/notes.txt"
                                     << "text/plain";
}

void DocumentActionsTest::popupMimeType()
{
    QFETCH(QString, link);
    QFETCH(QString, mimeType);
    QCOMPARE(OrvelPart::popupMimeType(QUrl(link)), mimeType);
}

// The flags are the plain bit sums that the host gets: 13 is 8 + 4 + 1 for a page, 140 is 128 + 8
// + 4 for a link, and a selection is expected to give 32 alone.
void DocumentActionsTest::popupMenuRequest_data()
{
    QTest::addColumn<QString>("link");
    QTest::addColumn<QString>("target");
    QTest::addColumn<bool>("select");
    QTest::addColumn<bool>("inFrame");
    QTest::addColumn<QString>("url");
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("forced");
    QTest::addColumn<QString>("mimeType");

    QTest::newRow("page") << ""
                          << "" << false << false << "http://a.example/dir/page.html" << 13 << false << "text/html";
    QTest::newRow("selection") << ""
                               << "" << true << false << "http://a.example/dir/page.html" << 32 << false << "text/html";
    QTest::newRow("page of a frame") << ""
                                     << "" << false << true << "http://a.example/dir/page.html" << 13 << false
                                     << "text/html";
    QTest::newRow("link") << "next.png"
                          << "" << false << false << "http://a.example/dir/next.png" << 140 << false << "image/png";
    QTest::newRow("link to a script") << "next.php"
                                      << "" << false << false << "http://a.example/dir/next.php" << 140 << false
                                      << "text/html";
    // From here on the target decides about a new window. It is forced by _blank and by a name
    // that no frame has, but not by _top, _self or _parent in whatever case, nor by "side", the
    // inline frame of the page.
    QTest::newRow("blank target") << "next"
                                  << "_blank" << false << false << "http://a.example/dir/next" << 140 << true
                                  << "text/html";
    QTest::newRow("top in capitals") << "next"
                                     << "_TOP" << false << false << "http://a.example/dir/next" << 140 << false
                                     << "text/html";
    QTest::newRow("self") << "next"
                          << "_self" << false << false << "http://a.example/dir/next" << 140 << false << "text/html";
    QTest::newRow("parent") << "next"
                            << "_Parent" << false << false << "http://a.example/dir/next" << 140 << false
                            << "text/html";
    QTest::newRow("frame name nobody has")
        << "next"
        << "elsewhere" << false << false << "http://a.example/dir/next" << 140 << true << "text/html";
    QTest::newRow("frame name of the page")
        << "next"
        << "side" << false << false << "http://a.example/dir/next" << 140 << false << "text/html";
}

void DocumentActionsTest::popupMenuRequest()
{
    QFETCH(QString, link);
    QFETCH(QString, target);
    QFETCH(bool, select);
    QFETCH(bool, inFrame);
    QFETCH(QString, url);
    QFETCH(int, flags);
    QFETCH(bool, forced);
    QFETCH(QString, mimeType);

    OrvelPart top(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    loadPage(&top, QStringLiteral("http://a.example/dir/page.html"),
        QStringLiteral("<html><body><p>some text</p><iframe name=side src='about:blank'></iframe></body></html>"));
    // The inline frame may be created after loading has returned. The "side" row needs it to
    // exist, or its target would count as unknown and force a new window.
    QTRY_VERIFY(top.frameExists(QStringLiteral("side")));
    OrvelPart* part = &top;
    if (inFrame) {
        part = new OrvelPart(static_cast<QWidget*>(nullptr), &top, OrvelPart::BrowserViewGUI);
        top.addChildFrame(orvel::ChildFrame::KindFrame, QStringLiteral("f"), part);
        loadPage(part, QStringLiteral("http://b.example/inner.html"), QStringLiteral("<p>inner</p>"));
    }
    if (select)
        part->selectAll();
    // Set by hand, because no mouse press happens here. The target has to be in place before
    // popupMenu() is called, which must clear both fields again.
    part->internals()->pressedLinkUrl = link;
    part->internals()->pressedLinkTarget = target;
    std::unique_ptr<QList<PopupRequest>> requests(recordPopups(part, this));
    QSignalSpy own(part, QOverload<const QString&, const QPoint&>::of(&OrvelPart::popupMenu));

    part->popupMenu(link);
    QCOMPARE(requests->size(), 1);
    const PopupRequest& request = requests->first();
    QCOMPARE(request.url, QUrl(url));
    QCOMPARE(request.flags, flags);
    QCOMPARE(request.forcesNewWindow, forced);
    QCOMPARE(request.mimeType, mimeType);
    QCOMPARE(request.mode, int(S_IFREG));
    // A menu for the page carries the referrer of the top page, even when it is opened in a frame;
    // a menu for a link carries the referrer of the part that holds the link.
    QCOMPARE(request.referrer, link.isEmpty() ? top.pageReferrer() : part->referrer());
    // The client's lists went along: a link menu has its link actions.
    QCOMPARE(request.lists.contains(QStringLiteral("linkactions")), !link.isEmpty());
    // The part's own signal goes out as well, once, and with the link as it was written:
    // "next.png" and not the resolved URL.
    QCOMPARE(own.count(), 1);
    QCOMPARE(own.first().first().toString(), link);
    // A target left over here would also apply to the next menu.
    QVERIFY(part->internals()->pressedLinkUrl.isEmpty());
    QVERIFY(part->internals()->pressedLinkTarget.isEmpty());
}

void DocumentActionsTest::updateActions_data()
{
    QTest::addColumn<QString>("children"); // "frame", "iframe" or both, comma-separated
    QTest::addColumn<QString>("body");
    QTest::addColumn<bool>("frameActions");
    QTest::addColumn<QString>("findText");
    QTest::addColumn<bool>("saveBackground");

    QTest::newRow("plain page") << ""
                                << "<body>" << false << "&Find..." << false;
    QTest::newRow("inline frames only") << "iframe"
                                        << "<body>" << false << "&Find..." << false;
    QTest::newRow("frameset frame") << "frame"
                                    << "<body>" << true << "&Find in Frame..." << false;
    // The inline frame comes first, so this row shows that one frameset frame is enough wherever
    // it stands among the children.
    QTest::newRow("frame and inline frame") << "iframe,frame"
                                            << "<body>" << true << "&Find in Frame..." << false;
    QTest::newRow("background image") << ""
                                      << "<body background='bg.png'>" << false << "&Find..." << true;
    // The attribute is there but names no image, so there is nothing to save.
    QTest::newRow("empty background") << ""
                                      << "<body background=''>" << false << "&Find..." << false;
}

void DocumentActionsTest::updateActions()
{
    QFETCH(QString, children);
    QFETCH(QString, body);
    QFETCH(bool, frameActions);
    QFETCH(QString, findText);
    QFETCH(bool, saveBackground);

    OrvelPart part(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    loadPage(&part, QStringLiteral("http://a.example/"), QStringLiteral("<html>%1<p>x</p></body></html>").arg(body));
    for (const QString& kind : children.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        auto* child = new OrvelPart(static_cast<QWidget*>(nullptr), &part, OrvelPart::BrowserViewGUI);
        part.addChildFrame(
            kind == QLatin1String("frame") ? orvel::ChildFrame::KindFrame : orvel::ChildFrame::KindIFrame, kind, child);
    }
    invoke(&part, "updateActions");

    PartInternals* d = part.internals();
    QCOMPARE(d->viewFrameSourceAction->isEnabled(), frameActions);
    QCOMPARE(d->saveFrameAction->isEnabled(), frameActions);
    QVERIFY(d->findAction);
    QCOMPARE(d->findAction->text(), findText);
    // With frames and no active frame the part itself is the current frame.
    QVERIFY(d->findAction->isEnabled());
    QCOMPARE(d->saveBackgroundAction->isEnabled(), saveBackground);
    // This action may be missing, so it is checked where it exists, and just for being disabled on
    // pages without a frameset frame.
    if (!frameActions && d->printFrameAction)
        QVERIFY(!d->printFrameAction->isEnabled());
}

// A line becomes a row when it splits at a colon followed by a space into exactly a name and a
// value; other lines are dropped without harm to their neighbours. Each expected row is written as
// name=value.
void DocumentActionsTest::headerRows_data()
{
    QTest::addColumn<QString>("headers");
    QTest::addColumn<QStringList>("rows");

    QTest::newRow("two headers") << "Content-Type: text/html\nServer: test"
                                 << QStringList {"Content-Type=text/html", "Server=test"};
    QTest::newRow("several spaces") << "Server:    spaced" << QStringList {"Server=spaced"};
    // This line holds the separator twice, after "Link" and after "rel", so it gives three pieces
    // instead of two and is dropped.
    QTest::newRow("value with a colon and space") << "Link: <a>; rel: next\nServer: s" << QStringList {"Server=s"};
    QTest::newRow("no space after the colon") << "Date:today\nServer: s" << QStringList {"Server=s"};
    QTest::newRow("status line and blank lines") << "HTTP/1.1 200 OK\n\nServer: s\n" << QStringList {"Server=s"};
    // The second colon is followed by a slash and not by a space, so the value stays whole.
    QTest::newRow("colon in a URL value")
        << "Location: http://a.example/" << QStringList {"Location=http://a.example/"};
    QTest::newRow("empty") << "" << QStringList();
}

void DocumentActionsTest::headerRows()
{
    QFETCH(QString, headers);
    QFETCH(QStringList, rows);
    QStringList found;
    for (const auto& row : OrvelPart::parseHttpHeaders(headers))
        found << row.first + QLatin1Char('=') + row.second;
    QCOMPARE(found, rows);
}

void DocumentActionsTest::pageInfoDialog_data()
{
    QTest::addColumn<bool>("local");
    QTest::addColumn<bool>("child");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("lastModifiedShown");

    QTest::newRow("remote page without date") << false << false << "Document Information" << false;
    QTest::newRow("local file") << true << false << "Document Information" << true;
    QTest::newRow("frame") << false << true << "Frame Information" << false;
}

void DocumentActionsTest::pageInfoDialog()
{
    QFETCH(bool, local);
    QFETCH(bool, child);
    QFETCH(QString, title);
    QFETCH(bool, lastModifiedShown);

    const QString file = m_files.filePath(QStringLiteral("info.html"));
    {
        QFile page(file);
        QVERIFY(page.open(QIODevice::WriteOnly));
        page.write("<p>x</p>");
    }
    OrvelPart top(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    OrvelPart* part = &top;
    if (child) {
        part = new OrvelPart(static_cast<QWidget*>(nullptr), &top, OrvelPart::BrowserViewGUI);
        top.addChildFrame(orvel::ChildFrame::KindFrame, QStringLiteral("f"), part);
    }
    // The remote URL holds a quote and a tag. Put unescaped into the label's link, it would end
    // the attribute and add bold markup, which the last check of this test looks for.
    const QString url = local ? QUrl::fromLocalFile(file).toString() : QStringLiteral("http://a.example/\"><b>x</b>");
    loadPage(part, url, QStringLiteral("<html><head><title>  The title  </title></head><body></body></html>"));
    // Of the three lines the last has no colon, so the header list must show two rows, with Server
    // as the second.
    part->internals()->httpHeaders = QStringLiteral("Content-Type: text/html\nServer: test\nbroken line");

    invoke(part, "slotViewPageInfo");
    QDialog* dialog = findPageInfoDialog();
    QVERIFY(dialog);
    // Takes over the dialog and deletes it when the row ends. Otherwise the next row's search by
    // name could find this old dialog instead of its own.
    std::unique_ptr<QDialog> owner(dialog);
    QCOMPARE(dialog->windowTitle(), title);
    QCOMPARE(dialog->size(), QSize(550, 519));
    QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("_title"))->text(), QStringLiteral("The title"));
    auto* headers = dialog->findChild<QTreeWidget*>(QStringLiteral("_headers"));
    QCOMPARE(headers->topLevelItemCount(), 2);
    QCOMPARE(headers->topLevelItem(1)->text(0), QStringLiteral("Server"));
    QCOMPARE(headers->topLevelItem(1)->text(1), QStringLiteral("test"));
    auto* lastModified = dialog->findChild<QLabel*>(QStringLiteral("_lastModified"));
    // Asks whether the label would be seen if the dialog were, so the answer doesn't depend on the
    // dialog being on the screen.
    QCOMPARE(lastModified->isVisibleTo(dialog), lastModifiedShown);
    if (lastModifiedShown)
        QCOMPARE(lastModified->text(),
            QLocale::system().toString(QFileInfo(file).lastModified().date(), QLocale::ShortFormat));
    // The URL is shown as a link, its text escaped: the page's URL adds no markup of its own.
    QVERIFY(!dialog->findChild<QLabel*>(QStringLiteral("_url"))->text().contains(QLatin1String("<b>")));
}

void DocumentActionsTest::viewSourceFromPrivateCopy()
{
    OrvelPart part(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    loadPage(&part, QStringLiteral("https://a.example/secret.html"), QStringLiteral("<p>x</p>"));
    // The cached bytes differ from the markup loaded above, so reading them back from the copy
    // shows that it was made from the cache entry and not from the document.
    part.internals()->pageCacheId = cachedPage("<p>the page's own bytes</p>");

    const QUrl shown = viewedSource(&part, "slotViewDocumentSource");
    QVERIFY(shown.isLocalFile());
    const QFileInfo copy(shown.toLocalFile());
    QCOMPARE(copy.absolutePath(), OrvelPageCache::instance()->folder());
    QCOMPARE(copy.suffix(), QStringLiteral("html"));
    // Gives the permission bits, or -1 when the file can't be examined, which no expected mode can
    // match.
    const auto modeOf = [](const QString& path) {
        struct stat status;
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? int(status.st_mode & 0777) : -1;
    };
    // The copy may be read and written by its owner alone, and its folder opened by the owner
    // alone, since the source of an https page would otherwise be open to other users of the
    // machine.
    QCOMPARE(modeOf(copy.filePath()), 0600);
    QCOMPARE(modeOf(copy.absolutePath()), 0700);
    QFile file(copy.filePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("<p>the page's own bytes</p>"));

    // Without a complete cache entry the viewer gets the page's own URL.
    OrvelPart local(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    const QString path = m_files.filePath(QStringLiteral("local.html"));
    QFile page(path);
    QVERIFY(page.open(QIODevice::WriteOnly));
    page.close();
    loadPage(&local, QUrl::fromLocalFile(path).toString(), QStringLiteral("<p>x</p>"));
    QCOMPARE(viewedSource(&local, "slotViewDocumentSource"), QUrl::fromLocalFile(path));
}

// Whether the copy is gone at exit can be seen only from outside, so the test starts its own
// program again with an environment variable that main() looks for. That child makes a copy,
// prints the path and ends; then neither the file nor its folder may be left.
void DocumentActionsTest::viewSourceCopyGoneAtExit()
{
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("ORVEL_VIEW_SOURCE_CHILD"), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.start(QCoreApplication::applicationFilePath(), QStringList());
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitCode(), 0);
    const QString path = QString::fromLocal8Bit(child.readAllStandardOutput()).trimmed();
    // Has to come before the checks below: with empty output they would look for a file without a
    // name, find none and pass.
    QVERIFY2(path.startsWith(QLatin1Char('/')), qPrintable(path));
    QVERIFY(!QFile::exists(path));
    QVERIFY(!QFileInfo::exists(QFileInfo(path).absolutePath()));
}

void DocumentActionsTest::savedNames_data()
{
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("proposed");

    // The URL ends in a slash and has no file name to offer, so index.html is proposed.
    QTest::newRow("document in a folder") << "slotSaveDocument"
                                          << "http://a.example/dir/"
                                          << "Save As"
                                          << "index.html";
    QTest::newRow("named document") << "slotSaveDocument"
                                    << "http://a.example/dir/page.htm"
                                    << "Save As"
                                    << "page.htm";
    // On a page without frames, saving the frame saves the page itself, though the caption still
    // speaks of a frame.
    QTest::newRow("frame without frames") << "slotSaveFrame"
                                          << "http://a.example/"
                                          << "Save Frame As"
                                          << "index.html";
    QTest::newRow("background") << "slotSaveBackground"
                                << "http://a.example/dir/"
                                << "Save Background Image As"
                                << "bg.png";
}

void DocumentActionsTest::savedNames()
{
    QFETCH(QString, slot);
    QFETCH(QString, url);
    QFETCH(QString, caption);
    QFETCH(QString, proposed);

    OrvelPart part(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    loadPage(&part, url, QStringLiteral("<html><body background='img/bg.png'></body></html>"));
    QStringList captions;
    QList<QUrl> starts;
    QStringList filters;
    // Records what the dialog would have shown and returns an empty URL, as a cancelled dialog
    // does, so nothing is fetched or written. It refers to local lists and is removed before the
    // checks that could return early.
    OrvelPopupGUIClient::setSaveDialogTestHook(
        [&](const QString& dialogCaption, const QUrl& start, const QString& filter) {
            captions << dialogCaption;
            starts << start;
            filters << filter;
            return QUrl();
        });
    invoke(&part, slot.toLatin1().constData());
    OrvelPopupGUIClient::setSaveDialogTestHook({});
    QCOMPARE(captions, QStringList {caption});
    QCOMPARE(starts.first().fileName(), proposed);
    QCOMPARE(filters.first(), slot == QLatin1String("slotSaveBackground") ? QString() : QStringLiteral("text/html"));
}

void DocumentActionsTest::backgroundAgainstPageUrl()
{
    OrvelPart part(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    QCOMPARE(part.defaultExtension(), QStringLiteral(".html"));
    loadPage(&part, QStringLiteral("http://a.example/dir/page.html"),
        QStringLiteral("<html><head><base href='http://other.example/base/'></head>"
                       "<body background='bg.png'></body></html>"));
    QCOMPARE(part.backgroundURL(), QUrl(QStringLiteral("http://a.example/dir/bg.png")));
    // A body without one has no background to save, not the page itself.
    loadPage(&part, QStringLiteral("http://a.example/dir/page.html"), QStringLiteral("<html><body></body></html>"));
    QCOMPARE(part.backgroundURL(), QUrl());
}

void DocumentActionsTest::sslChain_data()
{
    const QString good = QString::fromLatin1(peerCertificate);
    // The character U+0001 stands between the certificates of a chain. The second row starts with
    // one and has two in a row, which makes two empty pieces that must not count as certificates.
    const QChar separator(0x0001);
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<bool>>("nulls");

    QTest::newRow("one certificate") << good << QList<bool> {false};
    QTest::newRow("two, empty pieces dropped")
        << QString(separator) + good + separator + separator + good << QList<bool> {false, false};
    // The piece that can't be read stays in the chain as a null certificate and ends it. The good
    // certificate after it is not taken in, so two entries come out of three pieces.
    QTest::newRow("damaged piece ends the chain")
        << good + separator + QStringLiteral("not a certificate") + separator + good << QList<bool> {false, true};
    QTest::newRow("empty") << QString() << QList<bool>();
}

void DocumentActionsTest::sslChain()
{
    QFETCH(QString, text);
    QFETCH(QList<bool>, nulls);
    QList<bool> found;
    const QList<QSslCertificate> chain = OrvelPart::parseSslPeerChain(text);
    for (const QSslCertificate& certificate : chain)
        found << certificate.isNull();
    QCOMPARE(found, nulls);
    if (!chain.isEmpty())
        QCOMPARE(chain.first().subjectInfo(QSslCertificate::CommonName), QStringList {"peer.example"});
}

void DocumentActionsTest::setEncodingOverridesDetection()
{
    OrvelPart part(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    loadPage(&part, QStringLiteral("http://a.example/"), QStringLiteral("<p>x</p>"));
    // Any value but 0 would do as the starting point. Choosing an encoding by hand must reset it
    // to 0, so that detection can't override the choice.
    part.internals()->detectionLanguage = 3;
    QVERIFY(QMetaObject::invokeMethod(&part, "slotSetEncoding", Q_ARG(QString, QStringLiteral("ISO-8859-2"))));
    QCOMPARE(part.internals()->detectionLanguage, 0);
    QCOMPARE(part.encoding(), QStringLiteral("ISO-8859-2"));
}

// Run as a child by viewSourceCopyGoneAtExit: makes a private source copy, names it and exits.
static int viewSourceChild(int argc, char** argv)
{
    QApplication application(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    OrvelPart part(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    part.begin(QUrl(QStringLiteral("https://a.example/")));
    part.write(QStringLiteral("<p>x</p>"));
    part.end();
    part.internals()->pageCacheId = cachedPage("<p>bytes</p>");
    const QUrl copy = viewedSource(&part, "slotViewDocumentSource");
    // A result other than 0 tells the parent test that there was no copy to begin with, so a copy
    // that was never made isn't mistaken for one that was removed.
    if (!copy.isLocalFile() || !QFile::exists(copy.toLocalFile()))
        return 1;
    // The parent reads the whole standard output as the path, so nothing else may be printed
    // there.
    printf("%s\n", QFile::encodeName(copy.toLocalFile()).constData());
    return 0;
}

int main(int argc, char** argv)
{
    // No desktop viewer may be started for a source view: only the test's answer counts.
    // The data folders keep the MIME database and lose the applications.
    QTemporaryDir noApplications;
    QFile::link(QStringLiteral("/usr/share/mime"), noApplications.filePath(QStringLiteral("mime")));
    // Replaces the whole list of data folders before an application object exists. The temporary
    // folder is a local of main(), so it stays until the tests or the child are done.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(noApplications.path()));
    // Decided before any test runs. A child that ran the tests instead would reach
    // viewSourceCopyGoneAtExit itself and start another child, and so on.
    if (qEnvironmentVariableIsSet("ORVEL_VIEW_SOURCE_CHILD"))
        return viewSourceChild(argc, argv);
    QApplication application(argc, argv);
    DocumentActionsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_document_actions.moc"
