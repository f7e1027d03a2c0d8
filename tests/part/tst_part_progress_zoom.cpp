// How far a page has loaded as the host hears it, the user style sheet, and the two
// magnifications of a part with their step tables.

#include "core/document_impl.h"
#include "loader/doc_loader.h"
#include "part/document_info_form.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "platform/rulo/stat_job.h"
#include "platform/vessa/browser_extension.h"
#include "platform/zxmlgui/zaction_collection.h"

#include <QAction>
#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QTest>
#include <QTreeWidget>

// Drives parts through the fixture's loadPage and addFrame and reads the outcome from public calls
// and from the fields of PartInternals, which some tests also write to set up a state directly.
// Each test makes the objects it needs itself, so none relies on what an earlier one left. A
// function ending in _data fills the table whose rows Qt Test feeds one by one to the function of
// the same name without the ending. Where a load ends in the event loop, the check first waits
// with a QTRY macro or for sheetLoaders to run empty, since comparing at once would look at the
// state before the load.
class PartProgressZoomTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void progress_data();
    void progress();
    void imageRequestsCountInFrameAndParent();
    void userSheetOfDestroyedPart();
    void userSheetThatFailsKeepsThePrevious();
    void userSheetReloadedOnlyWhenChanged();
    void steps_data();
    void steps();
    void fontScaleReachesFramesOnlyWhenItChanges();
    void fontSizeActionsFollowTheScale();
    void loadImagesToggles();
    void documentInfoFormTexts();
};

void PartProgressZoomTest::initTestCase()
{
    // Qt Test calls a slot of this name before all the others, so the switch is made before the
    // first part exists. From then on QStandardPaths gives test directories, and settings that go
    // through it stay apart from the user's own.
    QStandardPaths::setTestModeEnabled(true);
}

// The percentages fit a mean in which the images weigh three times as much as the page's own job,
// rounded down. With 2 of 10 images (20 percent) and the job at 80, (3 * 20 + 80) / 4 = 35; with 9
// of 10 and the job at 100, 370 / 4 = 92.5 becomes 92.
void PartProgressZoomTest::progress_data()
{
    QTest::addColumn<quint64>("loaded");
    QTest::addColumn<quint64>("total");
    QTest::addColumn<unsigned>("jobPercent");
    QTest::addColumn<bool>("complete");
    QTest::addColumn<int>("percent");
    QTest::addColumn<QString>("message");

    QTest::newRow("2 of 10 at 80") << quint64(2) << quint64(10) << 80u << false << 35 << QString();
    QTest::newRow("9 of 10 at 100") << quint64(9) << quint64(10) << 100u << false << 92
                                    << QStringLiteral("9 Images of 10 loaded.");
    // (3 * 50 + 100) / 4 = 62.5, so 62. An empty message column stands for no text sent to the
    // host.
    QTest::newRow("1 of 2 at 100, too early for a message")
        << quint64(1) << quint64(2) << 100u << false << 62 << QString();
    // A total of zero must not be divided by: without images the job's 40 is passed on unweighted.
    QTest::newRow("no images") << quint64(0) << quint64(0) << 40u << false << 40 << QString();
    // The complete flag overrides the counters, which alone would give (3 * 30 + 50) / 4 = 35.
    QTest::newRow("complete") << quint64(3) << quint64(10) << 50u << true << 100 << QStringLiteral("Page loaded.");
}

void PartProgressZoomTest::progress()
{
    QFETCH(quint64, loaded);
    QFETCH(quint64, total);
    QFETCH(unsigned, jobPercent);
    QFETCH(bool, complete);
    QFETCH(int, percent);
    QFETCH(QString, message);

    RecordingPart part;
    QSignalSpy progress(part.browserExtension(), &Vessa::BrowserExtension::loadingProgress);
    QSignalSpy messages(part.browserExtension(), &Vessa::BrowserExtension::infoMessage);
    PartInternals* d = part.internals();
    // The counters are written straight into the internals, so the sum is tested without a page, a
    // job or real images.
    d->loadedObjects = loaded;
    d->totalObjects = total;
    d->jobPercent = jobPercent;
    d->complete = complete;
    // The slot is called by name through the meta object. Part and test share a thread, so the
    // call is direct and both spies are filled when it returns.
    QVERIFY(QMetaObject::invokeMethod(&part, "slotProgressUpdate"));
    QCOMPARE(progress.count(), 1);
    QCOMPARE(progress.first().first().toInt(), percent);
    // first() on an empty spy would assert, hence the detour over an empty string for the rows
    // without a message.
    QCOMPARE(messages.isEmpty() ? QString() : messages.first().first().toString(), message);
}

void PartProgressZoomTest::imageRequestsCountInFrameAndParent()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example/"));
    RecordingPart* child = addFrame(&top, QStringLiteral("f"), QStringLiteral("http://a.example/f"));
    // The child's own loader makes the requests, so anything counted in the top-level part must
    // have been passed up from the frame.
    orvel::DocLoader* loader = child->xmlDocImpl()->docLoader();
    QVERIFY(loader);
    // Nothing listens on this port: the requests fail at once and count as done.
    loader->requestStyleSheet(DOM::DOMString("http://127.0.0.1:1/sheet.css"), QString());
    // Style sheets are left out of the count; the total speaks of images alone, as the text of the
    // host message does.
    QCOMPARE(child->internals()->totalObjects, quint64(0));
    loader->requestImage(DOM::DOMString("http://127.0.0.1:1/image.png"));
    QCOMPARE(child->internals()->totalObjects, quint64(1));
    QCOMPARE(top.internals()->totalObjects, quint64(1));
    // One timer serves the whole page. The frame raises its own counters but leaves the progress
    // report to the top-level part; a timer running in the frame as well would mean a second
    // report.
    QVERIFY(top.internals()->progressTimer.isActive());
    QVERIFY(!child->internals()->progressTimer.isActive());
    // The failure arrives through the event loop, so this check waits. The frame's counter is
    // compared without waiting, because by the time the parent has counted the image the frame
    // must have done so too.
    QTRY_COMPARE(top.internals()->loadedObjects, quint64(1));
    QCOMPARE(child->internals()->loadedObjects, quint64(1));
}

void PartProgressZoomTest::userSheetOfDestroyedPart()
{
    // The braces are percent-encoded in the URL and decoded by the load: p%7Bcolor:red%7D arrives
    // as p{color:red}.
    const QUrl sheet(QStringLiteral("data:text/css,p%7Bcolor:red%7D"));
    auto* doomed = new RecordingPart;
    loadPage(doomed, QStringLiteral("http://a.example/"));
    doomed->setUserStyleSheet(sheet);
    // The part goes before control returns to the event loop, so a load that is still under way
    // loses its receiver. The second part then asks for the same URL and must get its sheet
    // undisturbed.
    delete doomed;

    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example/"));
    part.setUserStyleSheet(sheet);
    QTRY_COMPARE(part.xmlDocImpl()->userStyleSheet(), QStringLiteral("p{color:red}"));
    // Once more, from the cache: the sheet arrives while its loader is being made.
    part.setUserStyleSheet(QStringLiteral("b{}"));
    // The b{} set in between replaces the first sheet, so the comparison below cannot pass on text
    // left from the earlier load. That comparison does not wait, which makes delivery within this
    // call part of what is tested.
    part.setUserStyleSheet(sheet);
    QCOMPARE(part.xmlDocImpl()->userStyleSheet(), QStringLiteral("p{color:red}"));
    // The loader goes once control is back in the event loop.
    QTRY_VERIFY_WITH_TIMEOUT(part.internals()->sheetLoaders.isEmpty(), 30000);
}

void PartProgressZoomTest::userSheetThatFailsKeepsThePrevious()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example/"));
    // Setting a sheet as text gives the document something to keep; the load by URL that follows
    // fails, since nothing listens on that port.
    part.setUserStyleSheet(QStringLiteral("i{}"));
    part.setUserStyleSheet(QUrl(QStringLiteral("http://127.0.0.1:1/user.css")));
    QTRY_VERIFY(part.isComplete());
    // The failed load is over once its loader is gone.
    QTRY_VERIFY_WITH_TIMEOUT(part.internals()->sheetLoaders.isEmpty(), 30000);
    // Compared only after the loader is gone. Earlier the i{} would still be there simply because
    // the load had not ended, and the test would prove nothing.
    QCOMPARE(part.xmlDocImpl()->userStyleSheet(), QStringLiteral("i{}"));
}

void PartProgressZoomTest::userSheetReloadedOnlyWhenChanged()
{
    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example/"));
    QTemporaryFile sheet;
    QVERIFY(sheet.open());
    sheet.write("p{}");
    // Without the flush the text could still sit in the buffer of QTemporaryFile, and the check
    // would see an empty file with another state than the one loaded later.
    sheet.flush();
    // Whether the reload's check of the sheet started a new load of it. A load it starts is over
    // before the next check, so that a slow one cannot pass for the next check's own.
    const auto checkLoads = [&part](const QUrl& url) {
        Rulo::StatJob* job = Rulo::stat(url, Rulo::HideProgressInfo);
        QSignalSpy done(job, &ZJob::result);
        connect(job, &ZJob::result, &part, &OrvelPart::slotUserSheetStatDone);
        // The result may already have been recorded, in which case wait() would sit out its time
        // for a second one; the count is therefore asked first.
        const bool finished = done.count() > 0 || done.wait(30000);
        // Read before the wait below, which runs until sheetLoaders is empty and so wipes out the
        // very thing being asked. The slot has run by now, as it is called in the same emission
        // that ends the wait for the result.
        const bool loads = !part.internals()->sheetLoaders.isEmpty();
        const bool settled = QTest::qWaitFor([&part] { return part.internals()->sheetLoaders.isEmpty(); }, 30000);
        return finished && settled && loads;
    };
    const QUrl file = QUrl::fromLocalFile(sheet.fileName());
    QVERIFY(checkLoads(file));
    // Same file, same modification time: the second check must find nothing to do.
    QVERIFY(!checkLoads(file));
    QFile touched(sheet.fileName());
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // The time is moved 60 seconds ahead rather than set to now, so that it differs from the
    // stored one even on file systems that keep times coarsely.
    QVERIFY(touched.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    touched.close();
    QVERIFY(checkLoads(file));
    // Without a modification time every check loads the sheet again.
    const QUrl data(QStringLiteral("data:text/css,p%7B%7D"));
    QVERIFY(checkLoads(data));
    QVERIFY(checkLoads(data));
}

// Each number in the steps column is the factor after one more call of the slot; a number repeated
// at the end shows that the slot stays put at the limit. A row with no slot checks only what the
// setter makes of the start value.
void PartProgressZoomTest::steps_data()
{
    QTest::addColumn<bool>("font");
    QTest::addColumn<int>("start");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QList<int>>("steps");

    QTest::newRow("zoom in from 100") << false << 100 << "slotIncZoom"
                                      << QList<int> {105, 110, 120, 140, 160, 180, 200, 250, 300, 300};
    QTest::newRow("zoom out from 100") << false << 100 << "slotDecZoom" << QList<int> {100};
    // A start between two entries of the table moves to the nearest entry in the direction asked
    // for, here from 103 down to 100, not by a fixed amount.
    QTest::newRow("zoom out from 103") << false << 103 << "slotDecZoom" << QList<int> {100};
    QTest::newRow("zoom out from 250") << false << 250 << "slotDecZoom" << QList<int> {200, 180};
    // The fast slots walk a coarser table: 105 goes to 120, 150, 200 and 300 and skips the 110,
    // 140, 160 and others of the fine one.
    QTest::newRow("zoom fast in from 105") << false << 105 << "slotIncZoomFast" << QList<int> {120, 150, 200, 300, 300};
    QTest::newRow("zoom fast out from 130") << false << 130 << "slotDecZoomFast" << QList<int> {120, 100, 100};
    // Zoom is held between 100 and 300, the font scale between 20 and 300, so 50 is a valid font
    // scale but becomes 100 as a zoom.
    QTest::newRow("zoom set 50") << false << 50 << "" << QList<int> {100};
    QTest::newRow("zoom set 1000") << false << 1000 << "" << QList<int> {300};
    QTest::newRow("font up from 100") << true << 100 << "slotIncFontSize" << QList<int> {105, 110};
    QTest::newRow("font down from 100") << true << 100 << "slotDecFontSize" << QList<int> {95, 90, 80, 60, 40, 20, 20};
    QTest::newRow("font fast down from 60") << true << 60 << "slotDecFontSizeFast" << QList<int> {50, 20, 20};
    QTest::newRow("font fast up from 45") << true << 45 << "slotIncFontSizeFast" << QList<int> {50, 75};
    QTest::newRow("font fast up at the top") << true << 300 << "slotIncFontSizeFast" << QList<int> {300};
    QTest::newRow("font set 10") << true << 10 << "" << QList<int> {20};
    QTest::newRow("font set 400") << true << 400 << "" << QList<int> {300};
}

void PartProgressZoomTest::steps()
{
    QFETCH(bool, font);
    QFETCH(int, start);
    QFETCH(QString, slot);
    QFETCH(QList<int>, steps);

    RecordingPart part;
    loadPage(&part, QStringLiteral("http://a.example/"), QStringLiteral("<p>text</p>"));
    const auto factor = [&] { return font ? part.fontScaleFactor() : part.zoomFactor(); };
    if (font)
        part.setFontScaleFactor(start);
    else
        part.setZoomFactor(start);
    QList<int> seen;
    if (slot.isEmpty())
        seen << factor();
    for (int i = 0; !slot.isEmpty() && i < steps.size(); ++i) {
        // The name comes from the table as text, so a misspelt slot shows up at run time as a
        // failed invokeMethod, which QVERIFY catches.
        QVERIFY(QMetaObject::invokeMethod(&part, slot.toLatin1().constData()));
        seen << factor();
    }
    QCOMPARE(seen, steps);
    // Holds in the font rows too, where the zoom was never touched: the view's level follows the
    // zoom factor and not the font scale.
    QCOMPARE(part.view()->zoomLevel(), part.zoomFactor());
}

void PartProgressZoomTest::fontScaleReachesFramesOnlyWhenItChanges()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example/"));
    RecordingPart* child = addFrame(&top, QStringLiteral("f"), QStringLiteral("http://a.example/f"));
    // Written past the setter, so that parent and frame differ. Setting the parent to 100, which
    // it already has, must then leave the 60 alone, while 120 is a change and overwrites it.
    child->internals()->fontScalePercent = 60;
    top.setFontScaleFactor(100);
    QCOMPARE(child->fontScaleFactor(), 60);
    top.setFontScaleFactor(120);
    QCOMPARE(child->fontScaleFactor(), 120);
    top.setZoomFactor(150);
    QCOMPARE(child->zoomFactor(), 150);
}

void PartProgressZoomTest::fontSizeActionsFollowTheScale()
{
    // The two font size actions exist only in the browser profile; with the default one both
    // pointers would be null.
    OrvelPart part(static_cast<QWidget*>(nullptr), nullptr, OrvelPart::BrowserViewGUI);
    QAction* shrink = part.actionCollection()->action(QStringLiteral("decFontSizes"));
    QAction* enlarge = part.actionCollection()->action(QStringLiteral("incFontSizes"));
    part.setFontScaleFactor(20);
    QVERIFY(!shrink->isEnabled());
    QVERIFY(enlarge->isEnabled());
    part.setFontScaleFactor(300);
    QVERIFY(shrink->isEnabled());
    QVERIFY(!enlarge->isEnabled());
    // The zoom factor has no say in them.
    part.setZoomFactor(100);
    QVERIFY(!enlarge->isEnabled());
}

void PartProgressZoomTest::loadImagesToggles()
{
    RecordingPart top;
    loadPage(&top, QStringLiteral("http://a.example/"));
    RecordingPart* child = addFrame(&top, QStringLiteral("f"), QStringLiteral("http://a.example/f"));
    QVERIFY(top.xmlDocImpl()->docLoader()->autoloadImages());
    // The slot flips the current setting instead of setting it, and the flip reaches the frame's
    // loader as well as the page's own.
    top.slotLoadImages();
    QVERIFY(!top.xmlDocImpl()->docLoader()->autoloadImages());
    QVERIFY(!child->xmlDocImpl()->docLoader()->autoloadImages());
    top.slotLoadImages();
    QVERIFY(top.xmlDocImpl()->docLoader()->autoloadImages());
}

void PartProgressZoomTest::documentInfoFormTexts()
{
    QWidget widget;
    orvel::DocumentInfoForm form;
    // setupUi creates the labels, groups and tree inside the widget and fills in the form's
    // pointers; before it they must not be used.
    form.setupUi(&widget);
    QCOMPARE(widget.windowTitle(), QStringLiteral("Document Information"));
    QCOMPARE(form.generalGroup->title(), QStringLiteral("General"));
    QCOMPARE(form.headersGroup->title(), QStringLiteral("HTTP Headers"));
    QCOMPARE(form.renderModeLabel->text(), QStringLiteral("Rendering mode:"));
    QVERIFY(form.noteLabel->text().isEmpty());
    QTreeWidgetItem* header = form.headersTree->headerItem();
    QCOMPARE(header->text(0), QStringLiteral("Property"));
    QCOMPARE(header->text(1), QStringLiteral("Value"));
}

QTEST_MAIN(PartProgressZoomTest)

#include "tst_part_progress_zoom.moc"
