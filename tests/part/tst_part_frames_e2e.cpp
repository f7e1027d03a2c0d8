// Frames as a host sees them: frame sets, inline frames and objects loaded from a local HTTP
// server, the page completing only with its frames, and a host taking a frame set back and
// forward through its history.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "html/html_part_container_element_impl.h"
#include "tests/common/http_fixture.h"
#include "part/child_frame.h"
#include "part/orvel_page_cache.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "platform/vessa/part_manager.h"
#include "view/orvel_view.h"

#include <QBuffer>
#include <QDataStream>
#include <QSignalSpy>
#include <QTest>

namespace {

// Loads from the local server finish at once on an idle machine; the time limit only catches a
// load that never ends, on a machine as busy as it may get.
constexpr int s_loadTimeout = 60000;

QString textOf(OrvelPart* part)
{
    DOM::DocumentImpl* document = part ? part->xmlDocImpl() : nullptr;
    return document && document->documentElement() ? document->documentElement()->textContent().string() : QString();
}

OrvelPart* engineChild(const orvel::ChildFrame* record)
{
    return qobject_cast<OrvelPart*>(record->childPart.data());
}

// The host's side of history: one saved blob per entry.
QByteArray saveOf(OrvelPart* part)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    part->browserExtension()->saveState(stream);
    return bytes;
}

void restoreInto(OrvelPart* part, const QByteArray& bytes)
{
    QDataStream stream(bytes);
    part->browserExtension()->restoreState(stream);
}

} // namespace

class PartFramesEndToEndTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void framesetCompletesAfterItsFrames();
    void iframeLoadsItsPage();
    void objectWithHtmlGetsEnginePart();
    void historyTakesFramesBackAndForward();

private:
    bool loadAndWait(OrvelPart& part, const QString& path);
    HttpFixture server;
};

void PartFramesEndToEndTest::initTestCase()
{
    QVERIFY(server.start());
    server.route(QStringLiteral("/set"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html(
            "<html><frameset cols='50%,50%'><frame name=left src='/a'><frame name=right src='/slow'>"
            "</frameset></html>");
    });
    server.route(QStringLiteral("/a"),
        [](const HttpFixture::Request&) { return HttpFixture::Response::html("<body>page a</body>"); });
    server.route(QStringLiteral("/b"),
        [](const HttpFixture::Request&) { return HttpFixture::Response::html("<body>page b</body>"); });
    server.route(QStringLiteral("/slow"), [](const HttpFixture::Request&) {
        HttpFixture::Response response = HttpFixture::Response::html(QByteArray());
        response.chunks = {"<body>slow ", "page</body>"};
        response.chunkDelayMs = 150;
        return response;
    });
    server.route(QStringLiteral("/inline"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html(
            "<html><body><p>outer</p><iframe name=inner src='/b'></iframe></body></html>");
    });
    server.route(QStringLiteral("/object"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html(
            "<html><body><object type='text/html' data='/a'>fallback</object></body></html>");
    });
    server.route(QStringLiteral("/other"), [](const HttpFixture::Request&) {
        return HttpFixture::Response::html("<html><body>another page</body></html>");
    });
}

bool PartFramesEndToEndTest::loadAndWait(OrvelPart& part, const QString& path)
{
    part.openUrl(server.url(path));
    return QTest::qWaitFor([&part] { return part.isComplete(); }, s_loadTimeout);
}

void PartFramesEndToEndTest::framesetCompletesAfterItsFrames()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QSignalSpy done(&part, QOverload<>::of(&Vessa::ReadOnlyPart::completed));
    part.openUrl(server.url(QStringLiteral("/set")));
    QTRY_COMPARE_WITH_TIMEOUT(part.frameRecords().size(), 2, s_loadTimeout);
    const orvel::ChildFrame* left = part.frameRecords().at(0);
    const orvel::ChildFrame* right = part.frameRecords().at(1);
    QCOMPARE(left->frameName, QStringLiteral("left"));
    QCOMPARE(left->kind, int(orvel::ChildFrame::KindFrame));
    QVERIFY(engineChild(left));
    QVERIFY(engineChild(right));
    QVERIFY(left->element);

    QTRY_VERIFY_WITH_TIMEOUT(part.isComplete(), s_loadTimeout);
    // The slow frame was still arriving when the left one was done: the page waited for it.
    QVERIFY(right->complete);
    QVERIFY(left->complete);
    QCOMPARE(textOf(engineChild(left)).trimmed(), QStringLiteral("page a"));
    QCOMPARE(textOf(engineChild(right)).trimmed(), QStringLiteral("slow page"));
    QVERIFY(done.count() >= 1);
    QVERIFY(!part.inProgress());
    QCOMPARE(part.frameNames(), (QStringList {QStringLiteral("left"), QStringLiteral("right")}));
    QCOMPARE(part.frames().size(), 2);
    // Frame children are known to the part manager, so the host can activate them.
    QVERIFY(part.partManager()->parts().contains(left->childPart.data()));
}

void PartFramesEndToEndTest::iframeLoadsItsPage()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QVERIFY(loadAndWait(part, QStringLiteral("/inline")));
    QTRY_VERIFY_WITH_TIMEOUT(part.isComplete() && part.frameRecords().size() == 1, s_loadTimeout);
    const orvel::ChildFrame* inner = part.frameRecords().first();
    QCOMPARE(inner->kind, int(orvel::ChildFrame::KindIFrame));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(engineChild(inner)).trimmed(), QStringLiteral("page b"), s_loadTimeout);
    QCOMPARE(engineChild(inner)->url(), server.url(QStringLiteral("/b")));
    QVERIFY(part.frameExists(QStringLiteral("inner")));
    QVERIFY(!part.frameExists(QStringLiteral("outer")));
}

void PartFramesEndToEndTest::objectWithHtmlGetsEnginePart()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    QVERIFY(loadAndWait(part, QStringLiteral("/object")));
    QTRY_COMPARE_WITH_TIMEOUT(part.objectRecords().size(), 1, s_loadTimeout);
    const orvel::ChildFrame* object = part.objectRecords().first();
    QCOMPARE(object->kind, int(orvel::ChildFrame::KindObject));
    QCOMPARE(object->componentName, QStringLiteral("orvel"));
    QCOMPARE(object->contentType, QStringLiteral("text/html"));
    QVERIFY(engineChild(object));
    QTRY_COMPARE_WITH_TIMEOUT(textOf(engineChild(object)).trimmed(), QStringLiteral("page a"), s_loadTimeout);
    // Objects are not frames: the host does not see them, nor does the part manager.
    QVERIFY(part.frameNames().isEmpty());
    QVERIFY(!part.partManager() || !part.partManager()->parts().contains(object->childPart.data()));
}

// Leaving a frame set, then coming back through the saved state: the frames show the pages they
// showed when the page was left, not their elements' first sources, and the page completes.
void PartFramesEndToEndTest::historyTakesFramesBackAndForward()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    part.openUrl(server.url(QStringLiteral("/set")));
    QTRY_VERIFY_WITH_TIMEOUT(part.isComplete() && part.frameRecords().size() == 2, s_loadTimeout);
    OrvelPart* left = engineChild(part.frameRecords().at(0));
    QVERIFY(loadAndWait(*left, QStringLiteral("/b")));
    QTRY_VERIFY_WITH_TIMEOUT(part.isComplete(), s_loadTimeout);
    const QByteArray framesetState = saveOf(&part);

    QVERIFY(loadAndWait(part, QStringLiteral("/other")));
    QVERIFY(part.frameRecords().isEmpty());
    const QByteArray otherState = saveOf(&part);

    // Back.
    server.clearRequests();
    restoreInto(&part, framesetState);
    QTRY_VERIFY_WITH_TIMEOUT(part.isComplete() && part.frameRecords().size() == 2, s_loadTimeout);
    QTRY_VERIFY_WITH_TIMEOUT(!part.inProgress(), s_loadTimeout);
    QCOMPARE(part.url(), server.url(QStringLiteral("/set")));
    QCOMPARE(part.frameNames(), (QStringList {QStringLiteral("left"), QStringLiteral("right")}));
    const orvel::ChildFrame* restoredLeft = part.frameRecords().at(0);
    QVERIFY(!restoredLeft->restoredFromHistory);
    QVERIFY(restoredLeft->element);
    QTRY_COMPARE_WITH_TIMEOUT(textOf(engineChild(restoredLeft)).trimmed(), QStringLiteral("page b"), s_loadTimeout);
    QTRY_COMPARE_WITH_TIMEOUT(
        textOf(engineChild(part.frameRecords().at(1))).trimmed(), QStringLiteral("slow page"), s_loadTimeout);
    // The left frame's first source was not fetched again.
    QCOMPARE(server.requestCount(QStringLiteral("/a")), 0);

    // Forward.
    restoreInto(&part, otherState);
    QTRY_VERIFY_WITH_TIMEOUT(
        part.isComplete() && textOf(&part).trimmed() == QStringLiteral("another page"), s_loadTimeout);
    QVERIFY(part.frameRecords().isEmpty());
}

QTEST_MAIN(PartFramesEndToEndTest)
#include "tst_part_frames_e2e.moc"
