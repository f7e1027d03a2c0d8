// The image viewer component: the page it writes for an image, the caption once the image has
// loaded, the scroll position it restores, reloads, and what its browser extension passes on.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "dom-api/dom_document.h"
#include "dom-api/dom_element.h"
#include "dom-api/dom_node.h"
#include "loader/cached_image.h"
#include "loader/doc_loader.h"
#include "part/orvel_image.h"
#include "part/orvel_part.h"
#include "platform/vessa/status_bar_extension.h"
#include "tests/common/modal_answer.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QImage>
#include <QMimeDatabase>
#include <QPrintDialog>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Answers the path it wrote, or an empty string when saving fails, so a caller needs only one
// isEmpty() check. The whole image has one color, which lets a test judge it by a single pixel.
QString writePng(const QString& path, int width, int height, QColor color = Qt::red)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(color);
    return image.save(path, "PNG") ? path : QString();
}

// Opens the file and waits for the caption that reports the loaded image.
bool openAndWait(OrvelImage& viewer, const QUrl& url, const Vessa::OpenUrlArguments& arguments, QStringList* captions)
{
    // The spy is connected before openUrl() so that captions sent during the call are recorded
    // too; the caption test relies on the first one being the URL.
    QSignalSpy captionSpy(&viewer, &Vessa::Part::setWindowCaption);
    viewer.setArguments(arguments);
    if (!viewer.openUrl(url))
        return false;
    // Runs the event loop until a caption contains "Pixels" or the default timeout passes. The URL
    // itself is sent as a caption, so a path containing that word would end the wait before the
    // image has loaded.
    const bool loaded = QTest::qWaitFor([&] {
        for (const QList<QVariant>& call : qAsConst(captionSpy)) {
            if (call.at(0).toString().contains(QLatin1String("Pixels")))
                return true;
        }
        return false;
    });
    // Captions are appended, not replaced, and are handed over after a timeout as well. Null means
    // the caller does not need them.
    if (captions) {
        for (const QList<QVariant>& call : qAsConst(captionSpy))
            *captions << call.at(0).toString();
    }
    return loaded;
}

} // namespace

// Each test builds its own viewer, so no load, scroll position or caption carries over; what the
// tests share is the folder and the two images written in initTestCase().
class ImageViewerTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void caption_data();
    void caption();
    void showsTheImage();
    void hostileFileNameStaysOneAttribute_data();
    void hostileFileNameStaysOneAttribute();
    void scrollRestore_data();
    void scrollRestore();
    void reloadUsesCachePolicy4();
    void popupCarriesTheMimeType();
    void extensionForwardsToTheEmbeddedPart();
    void closeAndDestroy();

private:
    // Holds the images of all tests and deletes them when the test object goes.
    QTemporaryDir m_dir;
    QString m_small;
    QString m_tall;
};

void ImageViewerTest::initTestCase()
{
    // Points the standard paths at test locations before the first viewer exists, so the tests do
    // not depend on the user's own settings.
    QStandardPaths::setTestModeEnabled(true);
    m_small = writePng(m_dir.filePath(QStringLiteral("small.png")), 16, 16);
    // At 2000 pixels high in a view of 200, this image leaves about 1800 pixels to scroll, so an
    // offset of 200 can be reached without being clamped.
    m_tall = writePng(m_dir.filePath(QStringLiteral("tall.png")), 40, 2000, Qt::blue);
    // A failure here makes Qt Test skip every test function, instead of letting each one fail on
    // an image that does not exist.
    QVERIFY(!m_small.isEmpty() && !m_tall.isEmpty());
}

void ImageViewerTest::caption_data()
{
    QTest::addColumn<QString>("mimeType");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("caption");

    // The description of a MIME type depends on the installed database and the language, so the
    // expected text is built from the same lookup instead of being spelled out.
    const QString comment = QMimeDatabase().mimeTypeForName(QStringLiteral("image/png")).comment();
    QTest::newRow("type given") << "image/png"
                                << "" << comment + QStringLiteral(" - 16x16 Pixels");
    QTest::newRow("type empty") << ""
                                << ""
                                << "Image - 16x16 Pixels";
    // A type the database does not know must read like no type at all: "Image" stands in for the
    // description.
    QTest::newRow("unknown type") << "image/x-nothing-such"
                                  << ""
                                  << "Image - 16x16 Pixels";
    QTest::newRow("type and title") << "image/png"
                                    << "Sunset"
                                    << QStringLiteral("Sunset (") + comment + QStringLiteral(" - 16x16 Pixels)");
    QTest::newRow("title only") << ""
                                << "Sunset"
                                << "Sunset (16x16 Pixels)";
}

void ImageViewerTest::caption()
{
    QFETCH(QString, mimeType);
    QFETCH(QString, title);
    QFETCH(QString, caption);

    OrvelImage viewer(nullptr, nullptr);
    Vessa::OpenUrlArguments arguments;
    arguments.setMimeType(mimeType);
    // The signal is overloaded; this picks the one without arguments.
    QSignalSpy completed(&viewer, QOverload<>::of(&Vessa::ReadOnlyPart::completed));
    QSignalSpy status(&viewer, &Vessa::Part::setStatusBarText);
    QStringList captions;
    const QUrl url = QUrl::fromLocalFile(m_small);
    QVERIFY(openAndWait(viewer, url, arguments, &captions));
    // The URL is the caption until the image is there.
    QCOMPARE(captions.first(), url.toDisplayString());
    QVERIFY(viewer.image());

    if (!title.isEmpty()) {
        // The loader sets no titles of its own; one set on the image shows in the next caption.
        viewer.image()->setTitle(title);
        captions.clear();
        QSignalSpy captionSpy(&viewer, &Vessa::Part::setWindowCaption);
        // The load is already over, so the notification is repeated by hand to have the caption
        // built again, now with the title. last() below needs that caption to be sent within this
        // call.
        viewer.notifyFinished(viewer.image());
        captions << captionSpy.last().at(0).toString();
    }
    QCOMPARE(captions.last(), caption);
    // A lower bound, because the rows with a title run notifyFinished() a second time.
    QVERIFY(completed.count() >= 1);
    QCOMPARE(status.last().at(0).toString(), QStringLiteral("Done."));
}

void ImageViewerTest::showsTheImage()
{
    OrvelImage viewer(nullptr, nullptr);
    viewer.widget()->resize(200, 200);
    viewer.widget()->show();
    QVERIFY(openAndWait(viewer, QUrl::fromLocalFile(m_small), Vessa::OpenUrlArguments(), nullptr));
    OrvelView* view = viewer.embeddedPart()->view();
    // Brings the geometry up to date before the image's box is read.
    view->layout();

    DOM::DocumentImpl* document = viewer.embeddedPart()->xmlDocImpl();
    DOM::Element image = DOM::Document(document).querySelector(QStringLiteral("img"));
    QVERIFY(!image.isNull());
    const QRect box = image.handle()->getRect();
    QCOMPARE(box.size(), QSize(16, 16));
    QTRY_VERIFY(!view->viewport()->grab().isNull());
    const QImage shot = view->viewport()->grab().toImage();
    // The box is in contents coordinates and the shot shows the viewport, so the scroll offset is
    // taken off. For a 16x16 box at (0, 0) in an unscrolled view the point is (7, 7), well inside
    // the image.
    const QPoint middle = box.center() - QPoint(view->contentsX(), view->contentsY());
    QCOMPARE(QColor(shot.pixel(middle)), QColor(Qt::red));
}

void ImageViewerTest::hostileFileNameStaysOneAttribute_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QString>("fragment");

    // Unescaped, the quote would end the src value and the bracket the tag, and the b element
    // would show up as a second element in the body.
    QTest::newRow("quote and bracket in the name") << "x\"><b id=\"injected\">y<b>.png"
                                                   << ""
                                                   << "";
    // Here the element count would stay at one; it is the attribute count that would reveal the
    // extra onerror and b.
    QTest::newRow("attribute in the name") << "a\" onerror=\"alert(1)\" b=\".png"
                                           << ""
                                           << "";
    // The name really contains "&amp;". Written without escaping, it would be parsed to a plain
    // "&" and src would no longer equal the URL.
    QTest::newRow("ampersand in the name") << "a&amp;b<c>.png"
                                           << ""
                                           << "";
    QTest::newRow("markup in the query") << "q.png"
                                         << "x=\"><b id=\"injected\">"
                                         << "";
    QTest::newRow("markup in the fragment") << "f.png"
                                            << ""
                                            << "\"><b id=\"injected\">";
}

void ImageViewerTest::hostileFileNameStaysOneAttribute()
{
    QFETCH(QString, fileName);
    QFETCH(QString, query);
    QFETCH(QString, fragment);

    const QString path = writePng(m_dir.filePath(fileName), 16, 16);
    // A file system that refuses quotes or angle brackets in names makes the row stop here.
    QVERIFY(!path.isEmpty());
    QUrl url = QUrl::fromLocalFile(path);
    // An empty string that is not null would still add a bare "?" to the URL, and likewise "#"
    // below, so empty columns are skipped.
    if (!query.isEmpty())
        url.setQuery(query, QUrl::DecodedMode);
    if (!fragment.isEmpty())
        url.setFragment(fragment, QUrl::DecodedMode);
    OrvelImage viewer(nullptr, nullptr);
    QVERIFY(viewer.openUrl(url));
    // Only the written page matters here, so the wait is for the parser and not for the image.
    QTRY_VERIFY(viewer.embeddedPart()->xmlDocImpl() && !viewer.embeddedPart()->xmlDocImpl()->parsing());

    DOM::Document document(viewer.embeddedPart()->document());
    const DOM::NodeList elements = document.querySelectorAll(QStringLiteral("body *"));
    QCOMPARE(elements.length(), 1ul);
    DOM::Element image = elements.item(0);
    QCOMPARE(image.tagName().string(), QStringLiteral("IMG"));
    QCOMPARE(image.attributes().length(), 1ul);
    QCOMPARE(image.getAttribute(QStringLiteral("src")).string(), url.toString());
}

void ImageViewerTest::scrollRestore_data()
{
    QTest::addColumn<int>("userScroll");
    QTest::addColumn<int>("expected");

    // A userScroll of 0 means the test does not scroll by itself.
    QTest::newRow("unscrolled view goes to the offset") << 0 << 200;
    QTest::newRow("a view the user scrolled stays") << 80 << 80;
}

void ImageViewerTest::scrollRestore()
{
    QFETCH(int, userScroll);
    QFETCH(int, expected);

    OrvelImage viewer(nullptr, nullptr);
    viewer.widget()->resize(200, 200);
    Vessa::OpenUrlArguments arguments;
    arguments.setYOffset(200);
    QVERIFY(openAndWait(viewer, QUrl::fromLocalFile(m_tall), arguments, nullptr));
    OrvelView* view = viewer.embeddedPart()->view();
    view->resize(200, 200);
    view->setContentsPos(0, 0);
    view->layout();
    if (userScroll) {
        // The view is moved after a layout has had its chance to restore the offset. The next
        // layout must leave it at 80 and not return to 200.
        view->setContentsPos(0, userScroll);
        view->layout();
    }
    QTRY_COMPARE(view->contentsY(), expected);
    // Later layouts leave a restored or scrolled view alone.
    view->layout();
    QCOMPARE(view->contentsY(), expected);
    // The extension reports where the view really is, not the offset that was asked for: 80 in the
    // second row.
    QCOMPARE(viewer.browserExtension()->yOffset(), expected);
}

void ImageViewerTest::reloadUsesCachePolicy4()
{
    OrvelImage viewer(nullptr, nullptr);
    Vessa::OpenUrlArguments arguments;
    arguments.setReload(true);
    viewer.setArguments(arguments);
    QVERIFY(viewer.openUrl(QUrl::fromLocalFile(m_small)));
    QCOMPARE(viewer.embeddedPart()->xmlDocImpl()->docLoader()->cachePolicy(), 4);

    // The counter-check: without the reload flag the policy differs, so the 4 above comes from the
    // flag and is not the default.
    OrvelImage plain(nullptr, nullptr);
    QVERIFY(plain.openUrl(QUrl::fromLocalFile(m_small)));
    QVERIFY(plain.embeddedPart()->xmlDocImpl()->docLoader()->cachePolicy() != 4);
}

void ImageViewerTest::popupCarriesTheMimeType()
{
    OrvelImage viewer(nullptr, nullptr);
    Vessa::OpenUrlArguments arguments;
    arguments.setMimeType(QStringLiteral("image/png"));
    viewer.setArguments(arguments);
    QVERIFY(viewer.openUrl(QUrl::fromLocalFile(m_small)));

    QSignalSpy popups(viewer.browserExtension(),
        QOverload<const QPoint&, const QUrl&, mode_t, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&,
            Vessa::BrowserExtension::PopupFlags,
            const Vessa::BrowserExtension::ActionGroupMap&>::of(&Vessa::BrowserExtension::popupMenu));
    Vessa::OpenUrlArguments inner;
    inner.setMimeType(QStringLiteral("text/html"));
    inner.setYOffset(7);
    // The embedded part's signal is sent by hand, with a type unlike the viewer's. The viewer must
    // put in its own image/png and pass on the rest, such as the offset of 7.
    emit viewer.embeddedPart()->browserExtension()->popupMenu(QPoint(3, 4), QUrl(QStringLiteral("file:///x.png")),
        mode_t(0100644), inner, Vessa::BrowserArguments(), Vessa::BrowserExtension::ShowReload);
    QCOMPARE(popups.count(), 1);
    QCOMPARE(popups.at(0).at(0).toPoint(), QPoint(3, 4));
    QCOMPARE(popups.at(0).at(1).toUrl(), QUrl(QStringLiteral("file:///x.png")));
    const auto forwarded = popups.at(0).at(3).value<Vessa::OpenUrlArguments>();
    QCOMPARE(forwarded.mimeType(), QStringLiteral("image/png"));
    QCOMPARE(forwarded.yOffset(), 7);
}

void ImageViewerTest::extensionForwardsToTheEmbeddedPart()
{
    OrvelImage viewer(nullptr, nullptr);
    QVERIFY(openAndWait(viewer, QUrl::fromLocalFile(m_tall), Vessa::OpenUrlArguments(), nullptr));
    OrvelPart* inner = viewer.embeddedPart();
    OrvelImageBrowserExtension* extension = viewer.browserExtension();
    QCOMPARE(extension->objectName(), QStringLiteral("be"));
    QVERIFY(Vessa::StatusBarExtension::childObject(&viewer));

    // Action states of the embedded part reach the host through the viewer's extension.
    emit inner->browserExtension()->enableAction("copy", true);
    QVERIFY(extension->isActionEnabled("copy"));
    emit inner->browserExtension()->enableAction("copy", false);
    QVERIFY(!extension->isActionEnabled("copy"));

    // Switched off first, so that finding it on afterwards shows that the call reached the
    // embedded part and set the value again.
    inner->setAutoloadImages(false);
    extension->reparseConfiguration();
    QVERIFY(inner->autoloadImages());

    extension->disableScrolling();
    QCOMPARE(inner->view()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    inner->view()->resize(200, 200);
    inner->view()->layout();
    bool asked = false;
    // Must be set up before the action is triggered, because the dialog holds up that call until
    // it is answered. Rejecting it ends the call without printing.
    answerNextModal<QPrintDialog>([&asked](QPrintDialog* dialog) {
        asked = true;
        dialog->reject();
    });
    QVERIFY(extension->triggerAction("print"));
    QVERIFY(asked);
}

void ImageViewerTest::closeAndDestroy()
{
    auto* viewer = new OrvelImage(nullptr, nullptr);
    QVERIFY(openAndWait(*viewer, QUrl::fromLocalFile(m_small), Vessa::OpenUrlArguments(), nullptr));
    // Becomes null when the part is destroyed, which is how the end of the test can tell without
    // touching a deleted object.
    QPointer<OrvelPart> inner = viewer->embeddedPart();
    QVERIFY(viewer->closeUrl());
    // Closing lets go of the image but leaves the viewer usable, as the next load shows.
    QCOMPARE(viewer->image(), nullptr);
    // A second image replaces the first; destruction takes the embedded part along.
    QVERIFY(openAndWait(*viewer, QUrl::fromLocalFile(m_tall), Vessa::OpenUrlArguments(), nullptr));
    QVERIFY(viewer->image());
    delete viewer;
    QVERIFY(inner.isNull());
}

// Supplies main() with a QApplication, which widgets need. The moc file is included after it
// because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(ImageViewerTest)

#include "tst_image_viewer.moc"
