// The context menu's action lists for what lies under the pointer, its slots, and the routine
// that saves a URL to a file: from the page cache, through a download manager or a transfer.

#include "core/document_impl.h"
#include "core/dom_string.h"
#include "core/element_impl.h"
#include "html/html_image_element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_page_cache.h"
#include "part/orvel_part.h"
#include "platform/vessa/browser_extension.h"
#include "platform/zconfig/zconfig.h"
#include "platform/zconfig/zconfig_group.h"
#include "platform/zwidgetsaddons/zaction_menu.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "platform/zxmlgui/zaction_collection.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"
#include "tests/common/cached_page.h"
#include "view/orvel_popup_gui_client.h"
#include "view/orvel_view.h"

#include <QAction>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

void writeAdFilter(bool on)
{
    ZConfig engine(QStringLiteral("orvelrc"), ZConfig::NoGlobals);
    ZConfigGroup group = engine.group(QStringLiteral("Filter Settings"));
    group.writeEntry("Enabled", on);
    engine.sync();
}

void writeDownloadManager(const QString& program)
{
    ZConfig host(QStringLiteral("brovanrc"), ZConfig::NoGlobals);
    ZConfigGroup group = host.group(QStringLiteral("HTML Settings"));
    group.writeEntry("DownloadManager", program);
    host.sync();
}

QString configuredDownloadManager()
{
    ZConfig host(QStringLiteral("brovanrc"), ZConfig::NoGlobals);
    return host.group(QStringLiteral("HTML Settings")).readPathEntry(QStringLiteral("DownloadManager"), QString());
}

void loadPage(OrvelPart* part, const QString& url, const QString& html)
{
    part->begin(QUrl(url));
    part->write(html);
    part->end();
    QTRY_VERIFY(part->xmlDocImpl() && !part->xmlDocImpl()->parsing());
}

QString names(const QList<QAction*>& actions)
{
    QStringList result;
    for (const QAction* action : actions)
        result << (action->isSeparator() ? QStringLiteral("-") : action->objectName());
    return result.join(QLatin1Char(','));
}

QAction* byName(const QList<QAction*>& actions, const QString& name)
{
    for (QAction* action : actions)
        if (action->objectName() == name)
            return action;
    return nullptr;
}

QString tinyPngDataUrl()
{
    QImage image(2, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

QByteArray contentsOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Answers the save dialog with the next destination of the list; records what it was asked.
class SaveDialogScript {
public:
    explicit SaveDialogScript(const QList<QUrl>& answers)
        : m_answers(answers)
    {
        OrvelPopupGUIClient::setSaveDialogTestHook([this](const QString& caption, const QUrl& start, const QString&) {
            captions << caption;
            starts << start;
            return m_answers.isEmpty() ? QUrl() : m_answers.takeFirst();
        });
    }
    ~SaveDialogScript() { OrvelPopupGUIClient::setSaveDialogTestHook({}); }
    QStringList captions;
    QList<QUrl> starts;

private:
    QList<QUrl> m_answers;
};

class MessageScript {
public:
    explicit MessageScript(ZMessageBox::ButtonCode answer = ZMessageBox::Continue)
    {
        ZMessageBox::setTestHook([this, answer](const ZMessageBox::Request& request) {
            requests << request;
            ZMessageBox::Answer reply;
            reply.button = request.type == ZMessageBox::WarningContinueCancel ? answer : ZMessageBox::Ok;
            return reply;
        });
    }
    ~MessageScript() { ZMessageBox::setTestHook({}); }
    QList<ZMessageBox::Request> requests;
};

// What a situation's page is shown in: a page of its own, or a frame or inline frame of one.
enum FrameKind { TopLevel, InFrame, InIFrame };

struct MenuPage {
    MenuPage(const QString& markup, FrameKind kind)
    {
        loadPage(&top, QStringLiteral("http://a.example/"), QStringLiteral("<html><body></body></html>"));
        part = &top;
        if (kind != TopLevel) {
            child = new OrvelPart(static_cast<QWidget*>(nullptr), &top, OrvelPart::BrowserViewGUI);
            top.addChildFrame(kind == InFrame ? orvel::ChildFrame::KindFrame : orvel::ChildFrame::KindIFrame,
                QStringLiteral("f"), child);
            part = child;
        }
        loadPage(part, QStringLiteral("http://a.example/dir/page.html"), markup);
    }
    DOM::ElementImpl* byId(const QString& id) const { return part->xmlDocImpl()->getElementById(DOM::DOMString(id)); }
    // The browser profile: the part has its document actions.
    OrvelPart top {static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI};
    OrvelPart* child = nullptr;
    OrvelPart* part = nullptr;
};

} // namespace

class ContextMenuTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void situations_data();
    void situations();
    void openSelection_data();
    void openSelection();
    void viewImageText_data();
    void viewImageText();
    void searchActions();
    void slotsAskTheHost_data();
    void slotsAskTheHost();
    void copyLocationsDropPassword();
    void blockHostAddsRule();
    void proposedNames_data();
    void proposedNames();
    void overwriteQuestion_data();
    void overwriteQuestion();
    void cacheToLocalFile();
    void cacheToRemoteDestination();
    void cacheIdZeroWithoutEntryTransfers();
    void downloadManagerGetsPlainArguments();
    void missingDownloadManagerReportedOnce();
    void plainTransfer();

private:
    // A download manager that writes each argument it gets on a line of the file.
    QString recordingScript(const QString& name, const QString& argvFile);

    QTemporaryDir m_files;
};

QString ContextMenuTest::recordingScript(const QString& name, const QString& argvFile)
{
    const QString script = m_files.filePath(name);
    QFile file(script);
    if (!file.open(QIODevice::WriteOnly))
        return QString();
    file.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '%1.part'\n"
                              "mv '%1.part' '%1'\n")
                   .arg(argvFile)
                   .toUtf8());
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return script;
}

void ContextMenuTest::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_files.isValid());
    // Rules added by an earlier run would already block what the tests block.
    const QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QFile::remove(config + QStringLiteral("/orvelrc"));
    QFile::remove(config + QStringLiteral("/brovanrc"));
    writeAdFilter(false);
    writeDownloadManager(QString());
}

void ContextMenuTest::cleanup()
{
    writeAdFilter(false);
    writeDownloadManager(QString());
}

void ContextMenuTest::situations_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("underMouse"); // the id of the element under the pointer
    QTest::addColumn<bool>("select");
    QTest::addColumn<QString>("link");
    QTest::addColumn<int>("frame");
    QTest::addColumn<bool>("adFilter");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QString>("links");
    QTest::addColumn<QString>("parts");
    QTest::addColumn<QString>("frameMenu");

    const QString text = QStringLiteral("<p id=p>some plain words</p>");
    const QString page = QStringLiteral("stopanimations,-,viewDocumentSource,setEncoding");
    const QString frameMenu
        = QStringLiteral("frameinwindow,frameintop,frameintab,-,reloadframe,printFrame,saveFrame,viewFrameSource,"
                         "viewFrameInfo,-");
    const QString missingImage = QStringLiteral("<img id=i src='missing.png'>");
    const QString imageWithoutPixmap
        = QStringLiteral("saveimageas,sendimage,copyimage,copyimagelocation,viewimage,-,stopanimations,-");

    QTest::newRow("page") << text << "p" << false << "" << int(TopLevel) << false << ""
                          << "" << page << "";
    QTest::newRow("selection") << text << "p" << true << "" << int(TopLevel) << false << "copy,selectAll,-"
                               << ""
                               << "stopanimations,-"
                               << "";
    QTest::newRow("selection over a link")
        << text << "p" << true << "http://b.example/next" << int(TopLevel) << false << "copy,selectAll,-"
        << "savelinkas,copylinklocation"
        << ""
        << "";
    QTest::newRow("link") << text << "p" << false << "http://b.example/next" << int(TopLevel) << false << ""
                          << "savelinkas,copylinklocation"
                          << ""
                          << "";
    QTest::newRow("mail link") << text << "p" << false << "mailto:someone@b.example" << int(TopLevel) << false << ""
                               << "copylinklocation"
                               << ""
                               << "";
    QTest::newRow("img without image") << missingImage << "i" << false << "" << int(TopLevel) << false << ""
                                       << "" << imageWithoutPixmap + ",viewDocumentSource"
                                       << "";
    QTest::newRow("img with image") << QStringLiteral("<img id=i src='%1'>").arg(tinyPngDataUrl()) << "i" << false << ""
                                    << int(TopLevel) << false << ""
                                    << ""
                                    << "saveimageas,sendimage,copyimage,viewimage,-,stopanimations,-,"
                                       "viewDocumentSource"
                                    << "";
    QTest::newRow("image button") << QStringLiteral("<input id=i type=image src='button.png'>") << "i" << false << ""
                                  << int(TopLevel) << false << ""
                                  << "" << imageWithoutPixmap + ",viewDocumentSource"
                                  << "";
    QTest::newRow("input without src") << QStringLiteral("<input id=i type=text>") << "i" << false << ""
                                       << int(TopLevel) << false << ""
                                       << "" << page << "";
    QTest::newRow("image link") << missingImage << "i" << false << "http://b.example/next" << int(TopLevel) << false
                                << ""
                                << "savelinkas,copylinklocation" << imageWithoutPixmap << "";
    QTest::newRow("img, ad filter on")
        << missingImage << "i" << false << "" << int(TopLevel) << true << ""
        << ""
        << "saveimageas,sendimage,copyimage,copyimagelocation,viewimage,blockimage,blockhost,-,stopanimations,-,"
           "viewDocumentSource"
        << "";
    QTest::newRow("frame") << text << "p" << false << "" << int(InFrame) << true << ""
                           << ""
                           << "frame," + page << frameMenu;
    QTest::newRow("iframe, ad filter off") << text << "p" << false << "" << int(InIFrame) << false << ""
                                           << ""
                                           << "frame," + page << frameMenu;
    QTest::newRow("iframe, ad filter on") << text << "p" << false << "" << int(InIFrame) << true << ""
                                          << ""
                                          << "frame," + page << frameMenu + ",blockiframe";
    QTest::newRow("selection in a frame") << text << "p" << true << "" << int(InFrame) << false << "copy,selectAll,-"
                                          << ""
                                          << "stopanimations,-"
                                          << "";
}

void ContextMenuTest::situations()
{
    QFETCH(QString, markup);
    QFETCH(QString, underMouse);
    QFETCH(bool, select);
    QFETCH(QString, link);
    QFETCH(int, frame);
    QFETCH(bool, adFilter);
    QFETCH(QString, edit);
    QFETCH(QString, links);
    QFETCH(QString, parts);
    QFETCH(QString, frameMenu);

    writeAdFilter(adFilter);
    MenuPage page(markup, FrameKind(frame));
    page.part->reparseConfiguration();
    DOM::ElementImpl* element = page.byId(underMouse);
    QVERIFY(element);
    if (auto* image = dynamic_cast<DOM::HTMLImageElementImpl*>(element)) {
        if (markup.contains(QLatin1String("data:")))
            QTRY_VERIFY(image->complete() && !image->currentPixmap().isNull());
    }
    page.part->view()->setNodesUnderMouse(element, element);
    if (select)
        page.part->selectAll();
    QCOMPARE(page.part->hasSelection(), select);

    OrvelPopupGUIClient client(page.part, link.isEmpty() ? QUrl() : QUrl(link));
    const OrvelPopupGUIClient::ActionLists lists = client.namedActionLists();
    QCOMPARE(names(lists.value(QStringLiteral("editactions"))), edit);
    QCOMPARE(names(lists.value(QStringLiteral("linkactions"))), links);
    QCOMPARE(names(lists.value(QStringLiteral("partactions"))), parts);
    // A list without actions is not handed over at all.
    QCOMPARE(lists.contains(QStringLiteral("editactions")), !edit.isEmpty());
    QCOMPARE(lists.contains(QStringLiteral("linkactions")), !links.isEmpty());
    QCOMPARE(lists.contains(QStringLiteral("partactions")), !parts.isEmpty());

    auto* menu = qobject_cast<ZActionMenu*>(byName(lists.value(QStringLiteral("partactions")), "frame"));
    QCOMPARE(menu ? names(menu->menu()->actions()) : QString(), frameMenu);

    const QList<QAction*> partActions = lists.value(QStringLiteral("partactions"));
    if (QAction* copyImage = byName(partActions, QStringLiteral("copyimage")))
        QCOMPARE(copyImage->isEnabled(), !byName(partActions, QStringLiteral("copyimagelocation")));
    if (link.startsWith(QLatin1String("mailto:")))
        QCOMPARE(lists.value(QStringLiteral("linkactions")).first()->text(), QStringLiteral("&Copy Email Address"));
    if (QAction* blockHost = byName(partActions, QStringLiteral("blockhost")))
        QCOMPARE(blockHost->text(), QStringLiteral("Block Images From a.example"));
}

void ContextMenuTest::openSelection_data()
{
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QString>("shown"); // empty: no open action

    QTest::newRow("19 characters") << "<p>http://a.example/ab</p>"
                                   << "Open 'http://a.exampl...'";
    QTest::newRow("18 characters") << "<p>http://a.example/a</p>"
                                   << "Open 'http://a.example/a'";
    QTest::newRow("https") << "<p>https://b.example/</p>"
                           << "Open 'https://b.example/'";
    QTest::newRow("ftp") << "<p>ftp://b.example/f</p>"
                         << "Open 'ftp://b.example/f'";
    QTest::newRow("file") << "<p>file:///etc/hosts</p>"
                          << "Open 'file:///etc/hosts'";
    QTest::newRow("line break inside") << "<p>http://a.example/<br>\n   more</p>"
                                       << "Open 'http://a.exampl...'";
    QTest::newRow("script") << "<p>javascript://x%0Aalert(1)</p>"
                            << "";
    QTest::newRow("script in capitals") << "<p>JavaScript://x%0Aalert(1)</p>"
                                        << "";
    QTest::newRow("inline data") << "<p>data://text/html,hello</p>"
                                 << "";
    QTest::newRow("no scheme separator") << "<p>a.example/page</p>"
                                         << "";
}

void ContextMenuTest::openSelection()
{
    QFETCH(QString, markup);
    QFETCH(QString, shown);

    MenuPage page(QStringLiteral("<html><body>%1</body></html>").arg(markup), TopLevel);
    page.part->selectAll();
    OrvelPopupGUIClient client(page.part, QUrl());
    QAction* open = byName(client.namedActionLists().value(QStringLiteral("editactions")), "openSelection");
    QCOMPARE(open ? open->text() : QString(), shown);
    if (!open)
        return;

    QList<QPair<QUrl, QString>> requests;
    connect(page.part->browserExtension(), &Vessa::BrowserExtension::openUrlRequest, this,
        [&requests](const QUrl& url, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments& browser) {
            requests.append({url, browser.frameName()});
        });
    open->trigger();
    QCOMPARE(requests.size(), 1);
    QCOMPARE(requests.first().first, QUrl(client.selectedTextForUrl()));
    QCOMPARE(requests.first().second, QStringLiteral("_blank"));
    QVERIFY(!client.selectedTextForUrl().contains(QLatin1Char('\n')));
}

void ContextMenuTest::viewImageText_data()
{
    QTest::addColumn<QString>("src");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("opened");

    QTest::newRow("ampersand doubled") << "pics/a&amp;b.png"
                                       << "View Image (a&&b.png)"
                                       << "http://a.example/dir/pics/a&b.png";
    QTest::newRow("query kept") << "pic.png?w=1"
                                << "View Image (pic.png?w=1)"
                                << "http://a.example/dir/pic.png?w=1";
    QTest::newRow("long name squeezed in the middle") << "averyveryverylongimagefilename.png"
                                                      << "View Image (averyveryve...ilename.png)"
                                                      << "http://a.example/dir/averyveryverylongimagefilename.png";
}

void ContextMenuTest::viewImageText()
{
    QFETCH(QString, src);
    QFETCH(QString, text);
    QFETCH(QString, opened);

    MenuPage page(QStringLiteral("<img id=i src='%1'>").arg(src), TopLevel);
    DOM::ElementImpl* image = page.byId(QStringLiteral("i"));
    page.part->view()->setNodesUnderMouse(image, image);
    OrvelPopupGUIClient client(page.part, QUrl());
    QAction* view = byName(client.namedActionLists().value(QStringLiteral("partactions")), "viewimage");
    QVERIFY(view);
    QCOMPARE(view->text(), text);

    QList<QUrl> windows;
    connect(page.part->browserExtension(), &Vessa::BrowserExtension::createNewWindow, this,
        [&windows](const QUrl& url) { windows << url; });
    view->trigger();
    QCOMPARE(windows, QList<QUrl> {QUrl(opened)});
}

void ContextMenuTest::searchActions()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/zservices5/searchproviders");
    QVERIFY(QDir().mkpath(folder));
    const auto provider = [&folder](const QString& entry, const QString& name, const QString& keys) {
        QFile file(folder + QLatin1Char('/') + entry + QStringLiteral(".desktop"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("[Desktop Entry]\nName=%1\nQuery=https://%2.example/?q=\\{@}\nKeys=%2\n")
                       .arg(name, keys)
                       .toUtf8());
    };
    provider(QStringLiteral("google"), QStringLiteral("Finder"), QStringLiteral("fd"));
    provider(QStringLiteral("wikipedia"), QStringLiteral("Wiki"), QStringLiteral("wp"));

    MenuPage page(QStringLiteral("<p>a rather long search phrase</p>"), TopLevel);
    page.part->selectAll();
    OrvelPopupGUIClient client(page.part, QUrl());
    const QList<QAction*> edit = client.namedActionLists().value(QStringLiteral("editactions"));
    QDir(folder).removeRecursively();

    QCOMPARE(names(edit), QStringLiteral("copy,selectAll,defaultSearchProvider,searchProviderList,-"));
    QAction* search = byName(edit, QStringLiteral("defaultSearchProvider"));
    QCOMPARE(search->text(), QStringLiteral("Search for 'a rather long sear...' with Finder"));
    QCOMPARE(search->data().toUrl().host(), QStringLiteral("fd.example"));
    auto* list = qobject_cast<ZActionMenu*>(byName(edit, QStringLiteral("searchProviderList")));
    QVERIFY(list);
    QCOMPARE(list->text(), QStringLiteral("Search for 'a rather long sear...' with"));
    // The default provider is not offered a second time in the list.
    QCOMPARE(list->menu()->actions().size(), 1);
    QCOMPARE(list->menu()->actions().first()->text(), QStringLiteral("Wiki"));
    QCOMPARE(list->menu()->actions().first()->data().toString(), QStringLiteral("wp:a rather long search phrase"));
}

void ContextMenuTest::slotsAskTheHost_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("request"); // kind, frame name, new-window and new-tab flags

    QTest::newRow("frame in window") << "frameinwindow"
                                     << "window||forced|";
    QTest::newRow("frame in top") << "frameintop"
                                  << "open|_top||";
    QTest::newRow("frame in tab") << "frameintab"
                                  << "window|||tab";
}

void ContextMenuTest::slotsAskTheHost()
{
    QFETCH(QString, action);
    QFETCH(QString, request);

    MenuPage page(QStringLiteral("<p id=p>x</p>"), InFrame);
    QStringList requests;
    QString referrer;
    const auto record
        = [&](const QString& kind, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browser) {
              requests << QStringList {kind, browser.frameName(),
                  browser.forcesNewWindow() ? QStringLiteral("forced") : QString(),
                  browser.newTab() ? QStringLiteral("tab") : QString()}
                              .join(QLatin1Char('|'));
              referrer = arguments.metaData().value(QStringLiteral("referrer"));
          };
    connect(page.part->browserExtension(), &Vessa::BrowserExtension::openUrlRequest, this,
        [&](const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browser) {
            QCOMPARE(url, page.part->url());
            record(QStringLiteral("open"), arguments, browser);
        });
    connect(page.part->browserExtension(), &Vessa::BrowserExtension::createNewWindow, this,
        [&](const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browser) {
            QCOMPARE(url, page.part->url());
            record(QStringLiteral("window"), arguments, browser);
        });

    OrvelPopupGUIClient client(page.part, QUrl());
    QVERIFY(client.actionCollection()->action(action));
    client.actionCollection()->action(action)->trigger();
    QCOMPARE(requests, QStringList {request});
    QCOMPARE(referrer, page.part->pageReferrer());
}

void ContextMenuTest::copyLocationsDropPassword()
{
    MenuPage page(QStringLiteral("<img id=i src='http://user:secret@img.example/a.png'>"), TopLevel);
    DOM::ElementImpl* image = page.byId(QStringLiteral("i"));
    page.part->view()->setNodesUnderMouse(image, image);
    OrvelPopupGUIClient client(page.part, QUrl(QStringLiteral("http://user:secret@b.example/next")));
    QClipboard* clipboard = QGuiApplication::clipboard();

    const auto urlsOn = [clipboard](QClipboard::Mode mode) {
        const QMimeData* data = clipboard->mimeData(mode);
        return data ? data->urls() : QList<QUrl>();
    };
    client.actionCollection()->action(QStringLiteral("copylinklocation"))->trigger();
    const QList<QUrl> link {QUrl(QStringLiteral("http://user@b.example/next"))};
    QCOMPARE(urlsOn(QClipboard::Clipboard), link);
    if (clipboard->supportsSelection())
        QCOMPARE(urlsOn(QClipboard::Selection), link);

    client.actionCollection()->action(QStringLiteral("copyimagelocation"))->trigger();
    QCOMPARE(urlsOn(QClipboard::Clipboard), QList<QUrl> {QUrl(QStringLiteral("http://user@img.example/a.png"))});
}

void ContextMenuTest::blockHostAddsRule()
{
    writeAdFilter(true);
    MenuPage page(QStringLiteral("<p>x</p><img id=i src='http://ads.example:81/pic.png?x'>"), TopLevel);
    page.part->reparseConfiguration();
    DOM::ElementImpl* image = page.byId(QStringLiteral("i"));
    page.part->view()->setNodesUnderMouse(image, image);
    OrvelPopupGUIClient client(page.part, QUrl());
    QVERIFY(client.actionCollection()->action(QStringLiteral("blockhost")));
    QVERIFY(!OrvelGlobal::defaultHTMLSettings()->isAdFiltered(QStringLiteral("http://ads.example/other.png")));
    client.actionCollection()->action(QStringLiteral("blockhost"))->trigger();
    QVERIFY(OrvelGlobal::defaultHTMLSettings()->isAdFiltered(QStringLiteral("http://ads.example/other.png")));
    QVERIFY(!OrvelGlobal::defaultHTMLSettings()->isAdFiltered(QStringLiteral("http://b.example/other.png")));
}

void ContextMenuTest::proposedNames_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("suggested");
    QTest::addColumn<QString>("proposed");

    QTest::newRow("suggested name first") << "http://a.example/a.png"
                                          << "server.png"
                                          << "server.png";
    QTest::newRow("file name of the URL") << "http://a.example/dir/a.png?x=1"
                                          << ""
                                          << "a.png";
    QTest::newRow("no file name") << "http://a.example/dir/"
                                  << ""
                                  << "index.html";
}

void ContextMenuTest::proposedNames()
{
    QFETCH(QString, url);
    QFETCH(QString, suggested);
    QFETCH(QString, proposed);

    SaveDialogScript dialog({});
    OrvelPopupGUIClient::saveURL(nullptr, QStringLiteral("Save As"), QUrl(url), {}, QString(), 0, suggested);
    QCOMPARE(dialog.captions, QStringList {QStringLiteral("Save As")});
    QCOMPARE(dialog.starts.first(), QUrl::fromLocalFile(proposed));
}

void ContextMenuTest::overwriteQuestion_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<int>("dialogs");
    QTest::addColumn<QByteArray>("inExisting");
    QTest::addColumn<QByteArray>("inFresh");

    QTest::newRow("overwrite") << int(ZMessageBox::Continue) << 1 << QByteArray("cached page") << QByteArray();
    QTest::newRow("cancel asks again") << int(ZMessageBox::Cancel) << 2 << QByteArray("old")
                                       << QByteArray("cached page");
}

void ContextMenuTest::overwriteQuestion()
{
    QFETCH(int, answer);
    QFETCH(int, dialogs);
    QFETCH(QByteArray, inExisting);
    QFETCH(QByteArray, inFresh);

    const QString existing = m_files.filePath(QStringLiteral("existing-%1.html").arg(answer));
    const QString fresh = m_files.filePath(QStringLiteral("fresh-%1.html").arg(answer));
    {
        QFile file(existing);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    SaveDialogScript dialog({QUrl::fromLocalFile(existing), QUrl::fromLocalFile(fresh)});
    MessageScript messages {ZMessageBox::ButtonCode(answer)};
    OrvelPopupGUIClient::saveURL(nullptr, QStringLiteral("Save As"), QUrl(QStringLiteral("http://a.example/")), {},
        QString(), long(cachedPage("cached page")));
    QCOMPARE(dialog.starts.size(), dialogs);
    QCOMPARE(messages.requests.size(), 1);
    QCOMPARE(messages.requests.first().text,
        QStringLiteral("A file named \"%1\" already exists. Are you sure you want to overwrite it?")
            .arg(QFileInfo(existing).fileName()));
    QCOMPARE(messages.requests.first().title, QStringLiteral("Overwrite File?"));
    QCOMPARE(contentsOf(existing), inExisting);
    QCOMPARE(contentsOf(fresh), inFresh);
}

void ContextMenuTest::cacheToLocalFile()
{
    const QString target = m_files.filePath(QStringLiteral("from-cache.html"));
    writeDownloadManager(QStringLiteral("/nonexistent/manager"));
    MessageScript messages;
    OrvelPopupGUIClient::transferUrl(nullptr, QUrl(QStringLiteral("http://a.example/page")),
        QUrl::fromLocalFile(target), {}, long(cachedPage("<p>cached</p>")));
    QCOMPARE(contentsOf(target), QByteArray("<p>cached</p>"));
    // The cache answered: the download manager was never looked up.
    QVERIFY(messages.requests.isEmpty());
    QCOMPARE(configuredDownloadManager(), QStringLiteral("/nonexistent/manager"));
}

void ContextMenuTest::cacheToRemoteDestination()
{
    // The cached copy goes out through a move job, even with a download manager configured: the
    // manager would fetch the page again.
    const QString argv = m_files.filePath(QStringLiteral("remote-argv.txt"));
    writeDownloadManager(recordingScript(QStringLiteral("remote-manager.sh"), argv));
    MessageScript messages;
    OrvelPopupGUIClient::transferUrl(nullptr, QUrl(QStringLiteral("http://a.example/page")),
        QUrl(QStringLiteral("nothing://b.example/out.html")), {}, long(cachedPage("<p>cached</p>")));
    QTest::qWait(200);
    QVERIFY(!QFile::exists(argv));
    QVERIFY(messages.requests.isEmpty());
}

void ContextMenuTest::cacheIdZeroWithoutEntryTransfers()
{
    const QString source = m_files.filePath(QStringLiteral("zero-source.txt"));
    const QString target = m_files.filePath(QStringLiteral("zero-target.txt"));
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("from the source");
    }
    QVERIFY(!OrvelPageCache::instance()->entryComplete(0));
    OrvelPopupGUIClient::transferUrl(nullptr, QUrl::fromLocalFile(source), QUrl::fromLocalFile(target), {}, 0);
    QTRY_COMPARE(contentsOf(target), QByteArray("from the source"));
}

void ContextMenuTest::downloadManagerGetsPlainArguments()
{
    const QString argv = m_files.filePath(QStringLiteral("argv.txt"));
    writeDownloadManager(recordingScript(QStringLiteral("manager.sh"), argv));
    const QString marker = m_files.filePath(QStringLiteral("injected"));
    const QUrl source(QStringLiteral("http://user:secret@a.example/a;$(touch %1)&b='c'.html").arg(marker));
    const QUrl destination(QStringLiteral("ftp://me:pass@b.example/out file.html"));
    MessageScript messages;
    OrvelPopupGUIClient::transferUrl(nullptr, source, destination, {}, 0);
    QTRY_VERIFY(QFile::exists(argv));
    const QStringList arguments = QString::fromUtf8(contentsOf(argv)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(
        arguments, (QStringList {source.toString(QUrl::RemoveUserInfo), destination.toString(QUrl::RemoveUserInfo)}));
    QVERIFY(!arguments.join(QLatin1Char(' ')).contains(QLatin1String("secret")));
    QVERIFY(!arguments.join(QLatin1Char(' ')).contains(QLatin1String("pass")));
    QVERIFY(!QFile::exists(marker));
    QVERIFY(messages.requests.isEmpty());
}

void ContextMenuTest::missingDownloadManagerReportedOnce()
{
    writeDownloadManager(QStringLiteral("no-such-download-manager"));
    MessageScript messages;
    const QUrl source(QStringLiteral("http://127.0.0.1:1/file.bin"));
    OrvelPopupGUIClient::transferUrl(nullptr, source, QUrl::fromLocalFile(m_files.filePath("m1")), {}, 0);
    OrvelPopupGUIClient::transferUrl(nullptr, source, QUrl::fromLocalFile(m_files.filePath("m2")), {}, 0);
    // Both saves fall back to a transfer job; each reports its failed fetch.
    QTRY_COMPARE(messages.requests.size(), 3);
    int reports = 0;
    for (const ZMessageBox::Request& request : qAsConst(messages.requests)) {
        if (request.text.startsWith(QLatin1String("The Download Manager"))) {
            ++reports;
            QCOMPARE(request.text,
                QStringLiteral("The Download Manager (no-such-download-manager) could not be found in your $PATH "));
            QCOMPARE(request.details,
                QStringLiteral("Try to reinstall it  \n\nThe integration with Brovan will be disabled."));
        }
    }
    QCOMPARE(reports, 1);
    QCOMPARE(configuredDownloadManager(), QString());
}

void ContextMenuTest::plainTransfer()
{
    // A local source never goes to the download manager, configured or not.
    const QString argv = m_files.filePath(QStringLiteral("plain-argv.txt"));
    writeDownloadManager(recordingScript(QStringLiteral("plain-manager.sh"), argv));
    const QString source = m_files.filePath(QStringLiteral("plain-source.txt"));
    const QString target = m_files.filePath(QStringLiteral("plain-target.txt"));
    {
        QFile file(source);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("plain bytes");
    }
    OrvelPopupGUIClient::transferUrl(nullptr, QUrl::fromLocalFile(source), QUrl::fromLocalFile(target), {}, 0);
    QTRY_COMPARE(contentsOf(target), QByteArray("plain bytes"));
    QVERIFY(!QFile::exists(argv));
}

QTEST_MAIN(ContextMenuTest)
#include "tst_context_menu.moc"
