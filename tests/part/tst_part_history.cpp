// The history state a host keeps per entry: its exact bytes, a round trip, which restore a
// stream leads to, and streams that are short, damaged or hostile.

#include "core/document_impl.h"
#include "core/element_impl.h"
#include "part/child_frame.h"
#include "part/orvel_page_cache.h"
#include "part/orvel_part.h"
#include "part/part_internals.h"
#include "part_fixture.h"
#include "tests/common/field_animations.h"
#include "view/orvel_view.h"

#include <QDataStream>
#include <QTest>

namespace {

// The host is the loopback address, so a load that a restore starts for this URL stays on the
// local machine. It is also the default URL of Fields, so a stream built without naming a URL
// refers to the page the tests have loaded.
const QString pageUrl = QStringLiteral("http://127.0.0.1:1/page");

// The 34 fields as a host stores them; every value not given is the field's empty value.
struct Fields {
    QUrl url {pageUrl};
    // The integer types are part of the format: QDataStream writes a qint32 as four bytes and a
    // qint64 as eight, so changing a type here shifts every field after it. A focus of -1 is the
    // value goldenStream expects when no focus was set.
    qint32 x = 0, y = 0, width = 0, height = 0, marginWidth = 0, marginHeight = 0, focus = -1;
    qint64 cacheId = 0;
    // A default QString is null, and QDataStream marks a null string with the length 0xffffffff,
    // whereas an empty but non-null one gets the length 0. Putting an empty literal here instead
    // would change the bytes that goldenStream compares.
    QString encoding, sheet;
    QStringList docState;
    qint32 zoom = 100, fontScale = 100;
    QString headers, services, referrer;
    bool ssl = false;
    // Nine separate strings, written one by one in bytes() without a list count in front. With the
    // 18 fields before them they bring the total to 27, which makes the frame count field 28.
    QStringList sslStrings = QVector<QString>(9).toList();
    qint32 count = 0;
    QStringList names, types, components;
    QList<QUrl> urls;
    QList<QByteArray> states;
    QList<qint32> kinds;

    // Writes the fields in stream order, independently of the part's own saveState, so that
    // goldenStream can compare the two. Nothing checks that count agrees with the lists, which
    // lets the damaged streams disagree on purpose. The six lists after count run in parallel:
    // entry i of each one describes frame i.
    QByteArray bytes() const
    {
        QByteArray out;
        QDataStream s(&out, QIODevice::WriteOnly);
        s << url << x << y << width << height << marginWidth << marginHeight << focus << cacheId << encoding << sheet
          << docState << zoom << fontScale << headers << services << referrer << ssl;
        for (const QString& text : sslStrings)
            s << text;
        s << count << names << types << components << urls << states << kinds;
        return out;
    }
};

// Streams the values back to back through a fold expression. The argument types decide the widths,
// so callers have to write qint32(5) or qint64(0) to get the same bytes as the matching field.
template <typename... T> QByteArray streamed(const T&... values)
{
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    (stream << ... << values);
    return out;
}

// Calls saveState on the part directly. The stream keeps the default QDataStream version, as
// Fields::bytes() and restoreInto() do, and the byte comparisons depend on all of them using the
// same one.
QByteArray saveOf(OrvelPart& part)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    part.saveState(stream);
    return bytes;
}

void restoreInto(OrvelPart& part, const QByteArray& bytes)
{
    QDataStream stream(bytes);
    part.restoreState(stream);
}

// Records whether a load was asked for as a restore.
class ProbePart : public OrvelPart {
public:
    // The null pointer is cast because a bare nullptr would not say which pointer type is meant if
    // the base class has several constructors.
    ProbePart()
        : OrvelPart(static_cast<QWidget*>(nullptr))
    {
    }
    // Samples restored() before handing over to the base class. The flag has to be read during the
    // call, because roundTrip finds it false again once restoreState has returned.
    bool openUrl(const QUrl& url) override
    {
        opened << url;
        openedRestored << restored();
        return OrvelPart::openUrl(url);
    }
    // Both lists grow together, so openedRestored.at(i) belongs to opened.at(i). An empty list
    // means that no load went through openUrl, which is how restoreMode recognises the restores
    // that need no new load.
    QList<QUrl> opened;
    QList<bool> openedRestored;
};

// A page of two frames with state worth keeping.
void buildPage(OrvelPart& part)
{
    // The two fields form a pair: passwordNeverInStream expects the plain value in the saved bytes
    // and the password value absent from them.
    loadPage(&part, pageUrl,
        QStringLiteral("<html><body><form><input name=q value=typed>"
                       "<input type=password name=pw value=hunter2secret></form></body></html>"));
    // The last argument selects the kind: false gives the frame that is saved as kind 0, true the
    // inline frame saved as kind 1. With an empty URL both children are saved as about:blank, as
    // goldenStream spells out.
    part.loadFrameElement(nullptr, QString(), QStringLiteral("left"), {}, false);
    part.loadFrameElement(nullptr, QString(), QStringLiteral("right"), {}, true);
}

} // namespace

// Qt Test runs the private slots in order and calls a slot once per row of the _data function with
// the same name. The class holds no state and each test builds its own part, but the page cache
// used by restoreMode is one shared instance.
class PartHistoryTest : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanupTestCase() { letFieldAnimationsEnd(); }
    void goldenStream();
    void passwordNeverInStream();
    void roundTrip();
    void pageWithoutFramesEndsInSixEmptyLists();
    void restoreMode_data();
    void restoreMode();
    void damagedStreams_data();
    void damagedStreams();
    void scriptUrlFromStreamNeverRuns();
    void zoomAndFontScale_data();
    void zoomAndFontScale();
    void savingBeforeCompletionKeepsPendingFocus();
};

// Sets as many saved values as possible to something other than their defaults, then builds the
// same state by hand in Fields and compares the bytes. A field that is moved, widened or dropped
// shows up as a difference, so a deliberate format change has to be made in Fields as well.
void PartHistoryTest::goldenStream()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    buildPage(part);
    part.setZoomFactor(150);
    part.setFontScaleFactor(120);
    part.setEncoding(QStringLiteral("iso-8859-2"), true);
    OrvelView* view = part.view();
    // The contents are made larger than the view before it is scrolled, since a position needs
    // room to scroll to: 2000 high in a view of 200 leaves space for an offset of 400.
    view->resize(200, 200);
    view->resizeContents(1000, 2000);
    view->setContentsPos(30, 400);
    view->setMarginWidth(4);
    view->setMarginHeight(6);

    Fields expected;
    // The position is read back from the view instead of repeating 30 and 400, because the view
    // may settle on another offset. The check that y is above zero keeps the comparison from
    // passing with a view that never scrolled.
    expected.x = view->contentsX();
    expected.y = view->contentsY();
    QVERIFY(expected.y > 0);
    expected.width = 1000;
    expected.height = 2000;
    expected.marginWidth = 4;
    expected.marginHeight = 6;
    expected.cacheId = part.cacheId();
    expected.encoding = QStringLiteral("iso-8859-2");
    expected.docState = part.xmlDocImpl()->formStateList();
    QCOMPARE(expected.docState.size(), 8);
    expected.zoom = 150;
    expected.fontScale = 120;
    expected.count = 2;
    expected.names = QStringList {QStringLiteral("left"), QStringLiteral("right")};
    expected.types = QStringList {QStringLiteral("text/html"), QStringLiteral("text/html")};
    expected.components = QStringList {QString(), QString()};
    expected.urls = {QUrl(QStringLiteral("about:blank")), QUrl(QStringLiteral("about:blank"))};
    // A frame's state is the complete stream of its child part, nested as a byte array, so the
    // expected value comes from saving each child on its own.
    for (orvel::ChildFrame* record : part.frameRecords())
        expected.states << saveOf(*qobject_cast<OrvelPart*>(record->childPart.data()));
    expected.kinds = {0, 1};
    const QByteArray bytes = saveOf(part);
    // Comparing hex text makes a failure readable, as the raw bytes contain many zeros.
    QCOMPARE(bytes.toHex(), expected.bytes().toHex());

    // The frame count is written twice in a row: as field 28 and as the names list's own count.
    QDataStream tail(bytes);
    tail.skipRawData(bytes.indexOf(QByteArray::fromHex("00000002"
                                                       "00000002")));
    qint32 count = 0;
    quint32 listCount = 0;
    tail >> count >> listCount;
    QCOMPARE(count, 2);
    QCOMPARE(listCount, 2u);
}

void PartHistoryTest::passwordNeverInStream()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    buildPage(part);
    const QByteArray bytes = saveOf(part);
    const QString secret = QStringLiteral("hunter2secret");
    // QDataStream writes a string as a four-byte length followed by UTF-16 data. Dropping the
    // length with mid(4) lets the search also find the password inside a longer string, and the
    // next two checks cover the eight-bit encodings.
    QVERIFY(!bytes.contains(streamed(secret).mid(4)));
    QVERIFY(!bytes.contains(secret.toUtf8()));
    QVERIFY(!bytes.contains(secret.toLatin1()));
    // The plain field's value is kept.
    QVERIFY(bytes.contains(streamed(QStringLiteral("typed")).mid(4)));
}

// What a restored part saves again is what it was given.
void PartHistoryTest::roundTrip()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    buildPage(part);
    part.setZoomFactor(200);
    const QByteArray first = saveOf(part);

    ProbePart restored;
    restoreInto(restored, first);
    // A fresh part has to load the page again: exactly one openUrl call, made while the restore
    // flag was set. The flag is down again afterwards, so a later ordinary load is not taken for a
    // restore.
    QCOMPARE(restored.opened, QList<QUrl> {QUrl(pageUrl)});
    QCOMPARE(restored.openedRestored, QList<bool> {true});
    QVERIFY(!restored.restored());
    QCOMPARE(restored.frameRecords().size(), 2);
    QCOMPARE(restored.frameRecords().at(1)->kind, int(orvel::ChildFrame::KindIFrame));
    // Not yet matched with their elements: the host does not see them.
    QVERIFY(restored.frameNames().isEmpty());

    const QByteArray second = saveOf(restored);
    QDataStream a(first);
    QDataStream b(second);
    QUrl urlA, urlB;
    a >> urlA;
    b >> urlB;
    QCOMPARE(urlB, urlA);
    QCOMPARE(restored.zoomFactor(), 200);
    // The frames that still wait for their elements are saved too: the count of 2 is followed by
    // the names list's own count of 2.
    QVERIFY(second.contains(QByteArray::fromHex("00000002"
                                                "00000002")));
}

void PartHistoryTest::pageWithoutFramesEndsInSixEmptyLists()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, pageUrl);
    const QByteArray bytes = saveOf(part);
    // Seven zero values of four bytes each: the frame count, then the element counts of six empty
    // lists, 28 bytes in all.
    QVERIFY(bytes.endsWith(QByteArray(7 * 4, '\0')));
    // A frame without a child part is not written.
    part.addChildFrame(orvel::ChildFrame::KindFrame, QStringLiteral("empty"), nullptr);
    // The bytes stay identical, so the skipped record is left out of the frame count as well as
    // out of the lists.
    QCOMPARE(saveOf(part), bytes);
}

// Same cache id and frame count: the shown page stays and only moves. Anything else rebuilds
// it, from the page cache when that still holds the page.
void PartHistoryTest::restoreMode_data()
{
    QTest::addColumn<bool>("sameCacheId");
    QTest::addColumn<int>("savedFrames");
    QTest::addColumn<bool>("cached");
    QTest::addColumn<QString>("mode");
    QTest::newRow("same id and frames") << true << 2 << false << "in place";
    // buildPage makes two frames, so a stream with one does not match the shown page even though
    // the cache id does.
    QTest::newRow("same id, a frame less") << true << 1 << false << "network";
    QTest::newRow("other id") << false << 2 << false << "network";
    QTest::newRow("other id, in the page cache") << false << 2 << true << "page cache";
}

void PartHistoryTest::restoreMode()
{
    QFETCH(bool, sameCacheId);
    QFETCH(int, savedFrames);
    QFETCH(bool, cached);
    ProbePart part;
    buildPage(part);
    // Kept only to compare addresses: an unchanged pointer after the restore means the document
    // was not rebuilt.
    DOM::DocumentImpl* shown = part.xmlDocImpl();

    Fields fields;
    fields.y = 0;
    fields.width = 640;
    fields.height = 4800;
    OrvelPageCache* cache = OrvelPageCache::instance();
    // The offset gives an id that differs from the shown page's own. For the cached row it is
    // replaced by the id of a real entry, which is filled and finished before the restore looks
    // for it.
    qint64 cacheId = part.cacheId() + 1000;
    if (cached) {
        cacheId = cache->openEntry();
        cache->appendData(cacheId, "<html><body>from the cache</body></html>");
        cache->finishEntry(cacheId);
    }
    fields.cacheId = sameCacheId ? part.cacheId() : cacheId;
    fields.count = savedFrames;
    // Adds one entry to each of the six lists per saved frame, so that their lengths agree with
    // count and only the id and the number of frames decide the mode.
    for (int i = 0; i < savedFrames; ++i) {
        fields.names << part.frameRecords().at(i)->frameName;
        fields.types << QStringLiteral("text/html");
        fields.components << QString();
        fields.urls << QUrl(QStringLiteral("about:blank"));
        fields.states << QByteArray();
        fields.kinds << part.frameRecords().at(i)->kind;
    }
    restoreInto(part, fields.bytes());

    // Works out the mode from its effects: the same document and no load is in place, a load
    // flagged as a restore is network, and a history load without openUrl is the page cache. Any
    // other combination leaves the text empty and fails the comparison.
    QString seen;
    if (part.xmlDocImpl() == shown && part.opened.isEmpty())
        seen = QStringLiteral("in place");
    else if (!part.opened.isEmpty() && part.openedRestored.first())
        seen = QStringLiteral("network");
    else if (part.opened.isEmpty() && part.internals()->historyLoad)
        seen = QStringLiteral("page cache");
    QFETCH(QString, mode);
    QCOMPARE(seen, mode);
    QCOMPARE(part.cacheId(), fields.cacheId);
    if (mode == QLatin1String("in place")) {
        // The shown page takes the saved contents height at once, here 4800.
        QCOMPARE(part.view()->contentsHeight(), 4800);
        QCOMPARE(part.url(), QUrl(pageUrl));
    } else {
        QCOMPARE(part.frameRecords().size(), savedFrames);
        for (const orvel::ChildFrame* record : part.frameRecords())
            QVERIFY(record->restoredFromHistory);
    }
    // The cached page arrives through the event loop, so its text is polled for, and the null
    // checks cover the time before a body exists.
    if (cached)
        QTRY_COMPARE(part.xmlDocImpl() && part.xmlDocImpl()->body() ? part.xmlDocImpl()->body()->textContent().string()
                                                                    : QString(),
            QStringLiteral("from the cache"));
}

// No stream makes the part read past a list or crash; a mismatch rebuilds the page.
void PartHistoryTest::damagedStreams_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("records");

    Fields full;
    full.count = 2;
    full.names = QStringList {QStringLiteral("a"), QStringLiteral("b")};
    full.types = QStringList {QStringLiteral("text/html"), QStringLiteral("text/html")};
    full.components = QStringList {QString(), QString()};
    full.urls = {QUrl(QStringLiteral("about:blank")), QUrl(QStringLiteral("about:blank"))};
    full.states = {QByteArray(), QByteArray()};
    full.kinds = {0, 1};
    const QByteArray whole = full.bytes();

    QTest::newRow("empty") << QByteArray() << 0;
    // Repeats the fields up to the cache id just to measure them: 27 bytes for the URL with its
    // length, seven values of four bytes and one of eight, 63 in all.
    const QByteArray head
        = streamed(full.url, qint32(0), qint32(0), qint32(0), qint32(0), qint32(0), qint32(0), qint32(-1), qint64(0));
    QTest::newRow("cut after the cache id") << whole.left(head.size()) << 0;
    // The kinds list takes 12 bytes and the two null states 8, so cutting 20 ends the stream right
    // after the count of the states list. No records are expected, although the names before it
    // are whole.
    QTest::newRow("cut inside the frame lists") << whole.left(whole.size() - 20) << 0;

    Fields shortLists = full;
    // The shortest list sets the limit: count says 5 and the names list has 2 entries, but with a
    // single URL only one record is made.
    shortLists.count = 5;
    shortLists.urls = {QUrl(QStringLiteral("about:blank"))};
    QTest::newRow("lists shorter than the count") << shortLists.bytes() << 1;

    Fields longCount = full;
    // The count is the largest qint32, yet the lists hold two entries, and two records are what
    // comes out.
    longCount.count = 0x7fffffff;
    QTest::newRow("huge frame count") << longCount.bytes() << 2;

    QByteArray hugeList = Fields().bytes();
    // The names list claims two thousand million entries and holds none.
    hugeList.chop(6 * 4);
    hugeList += QByteArray::fromHex("7fffffff");
    QTest::newRow("huge list count") << hugeList << 0;

    Fields badKind = full;
    // Kinds outside the known values do not cost a record: both frames are still expected.
    badKind.kinds = {7, -3};
    QTest::newRow("unknown kinds") << badKind.bytes() << 2;

    Fields hostileName = full;
    hostileName.kinds = {2, 2};
    hostileName.types = QStringList {QStringLiteral("application/x-anything"), QStringLiteral("text/html")};
    // The first name closes a quoted string and adds a condition of its own, the second is a lone
    // quote. Neither may steer which component is chosen for a frame.
    hostileName.components = QStringList {QStringLiteral("x' || DesktopEntryName == 'orvel"), QStringLiteral("'")};
    QTest::newRow("hostile component names") << hostileName.bytes() << 2;
}

void PartHistoryTest::damagedStreams()
{
    QFETCH(QByteArray, bytes);
    ProbePart part;
    buildPage(part);
    restoreInto(part, bytes);
    QFETCH(int, records);
    // The part starts with two frames, so the rows expecting 0 also show that the old records are
    // dropped when the stream gives none.
    QCOMPARE(part.frameRecords().size(), records);
    for (const orvel::ChildFrame* record : part.frameRecords()) {
        // A foreign type never got a component through a name read from the stream.
        if (record->kind == orvel::ChildFrame::KindObject)
            QVERIFY(!record->childPart || qobject_cast<OrvelPart*>(record->childPart.data()));
        // The streams name their frames with a single letter, so a leftover "left" or "right" from
        // buildPage would fail here.
        QVERIFY(record->frameName.size() <= 1);
    }
}

void PartHistoryTest::scriptUrlFromStreamNeverRuns()
{
    ProxyFactoryScope scripts;
    ProbePart part;
    part.setJScriptEnabled(true);
    loadPage(&part, pageUrl);
    Fields fields;
    // Neither the id nor the frame count matches the shown page, which has no frames. The restore
    // therefore rebuilds the page and its frame records instead of only moving the view.
    fields.cacheId = part.cacheId() + 7;
    fields.count = 1;
    fields.names = QStringList {QStringLiteral("f")};
    fields.types = QStringList {QStringLiteral("text/html")};
    fields.components = QStringList {QString()};
    fields.urls = {QUrl(QStringLiteral("javascript:alert(document.cookie)"))};
    fields.states = {QByteArray()};
    fields.kinds = {0};
    restoreInto(part, fields.bytes());
    // Looks through the code handed to each script proxy double, and a failure prints what would
    // have been run.
    for (ProxyDouble* proxy : ProxyDouble::all())
        QVERIFY2(proxy->codes.isEmpty(), qPrintable(proxy->codes.join(QLatin1Char(';'))));
}

void PartHistoryTest::zoomAndFontScale_data()
{
    QTest::addColumn<int>("savedZoom");
    QTest::addColumn<int>("savedFontScale");
    QTest::addColumn<int>("zoom");
    QTest::addColumn<int>("fontScale");
    // The columns are the saved zoom and font scale, then the expected ones. A saved zoom of 400
    // comes back as 300 and a font scale of 10 as 20, while a zoom of 150 is within range and
    // stays as it is.
    QTest::newRow("zoom 50") << 50 << 100 << 100 << 100;
    QTest::newRow("zoom 400") << 400 << 100 << 300 << 100;
    QTest::newRow("zoom 150") << 150 << 100 << 150 << 100;
    QTest::newRow("font scale 10") << 100 << 10 << 100 << 20;
    QTest::newRow("font scale 500") << 100 << 500 << 100 << 300;
}

void PartHistoryTest::zoomAndFontScale()
{
    QFETCH(int, savedZoom);
    QFETCH(int, savedFontScale);
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, pageUrl);
    Fields fields;
    // The page's own cache id and a frame count of 0 match what is shown, so the values are
    // applied in place without a load.
    fields.cacheId = part.cacheId();
    fields.zoom = savedZoom;
    fields.fontScale = savedFontScale;
    restoreInto(part, fields.bytes());
    QFETCH(int, zoom);
    QCOMPARE(part.zoomFactor(), zoom);
    QFETCH(int, fontScale);
    QCOMPARE(part.fontScaleFactor(), fontScale);
}

void PartHistoryTest::savingBeforeCompletionKeepsPendingFocus()
{
    OrvelPart part(static_cast<QWidget*>(nullptr));
    loadPage(&part, pageUrl);
    Fields fields;
    fields.cacheId = part.cacheId();
    fields.focus = 5;
    restoreInto(part, fields.bytes());
    QCOMPARE(part.internals()->savedFocusIndex, 5);
    // Focus and cache id are neighbouring fields, so searching for the two together ties the 5 to
    // the focus field rather than to a stray value elsewhere. The save follows the restore
    // directly, with the index still pending.
    QVERIFY(saveOf(part).contains(streamed(qint32(5), qint64(part.cacheId()))));
}

QTEST_MAIN(PartHistoryTest)
#include "tst_part_history.moc"
