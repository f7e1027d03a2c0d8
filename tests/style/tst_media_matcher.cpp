/*
 * Checks how MediaMatcher answers media queries, with hand-built query lists and a made-up output
 * device. Tests that depend on the device store a MediaDeviceInfo in s_device; the provider
 * installed in initTestCase() hands a copy to the matcher, so no real view or printer takes part.
 * mediaList() turns short Query records into a MediaListImpl that already holds one reference,
 * which the test gives back with deref(). The two table-driven tests cover media types and single
 * features, and the rest cover recorded viewport results, the fallback answer and print against
 * screen.
 */
#include "css/css_name_ids.h"
#include "css/css_value_impl.h"
#include "css/media_condition.h"
#include "css/media_list_impl.h"
#include "part/orvel_part.h"
#include "settings/orvel_global.h"
#include "style/media_matcher.h"
#include "style/render_style.h"

#include <QtTest>

#include <climits>

using namespace orvel;
using DOM::CSSPrimitiveValueImpl;

// Needed so that a device can be a column of a QtTest data table and be read back with QFETCH. The
// macro has to stand outside every namespace, hence the fully qualified name.
Q_DECLARE_METATYPE(orvel::MediaDeviceInfo)

namespace {

// The least a concrete OrvelPart needs here: the overrides return null. It gives the matcher a
// non-null component; the figures come from s_device.
class TestPart : public OrvelPart {
public:
    ScriptProxy* jScript() override { return nullptr; }
    DOM::NodeImpl* ownerFrameElement() const override { return nullptr; }
    DOM::EventListener* createHTMLEventListener(const QString&, const QString&, DOM::NodeImpl*, bool) override
    {
        return nullptr;
    }
};

// Shared by all tests and kept from one to the next, so a test whose result depends on the device
// assigns it before matching.
MediaDeviceInfo s_device;
// Ignores the part it is asked about, so every component sees the same device.
MediaDeviceInfo testDevice(OrvelPart*)
{
    return s_device;
}

// An 800 x 450 view at 96 dpi on a true-colour 1920 x 1080 screen.
MediaDeviceInfo screen(int width = 800, int height = 450)
{
    MediaDeviceInfo d;
    d.width = width;
    d.height = height;
    d.deviceWidth = 1920;
    d.deviceHeight = 1080;
    // The color-index rows rely on this value: 256 is below it, and the row with 1e30 expects
    // equality, so a number too large for an int has to end up at INT_MAX.
    d.colours = INT_MAX;
    // 24 bits over three colour components make 8 each, which is why min-color passes for 8 and
    // fails for 9.
    d.depth = 24;
    d.hasDocument = true;
    d.logicalDpi = 96;
    // A percentage: 100 is a device pixel ratio of 1, and 150 is 1.5.
    d.zoomFactor = 100;
    return d;
}

MediaDeviceInfo printer()
{
    MediaDeviceInfo d;
    d.printer = true;
    // View and device have the same size, taller than wide, so a page counts as portrait.
    d.width = d.deviceWidth = 595;
    d.height = d.deviceHeight = 842;
    d.colours = 2;
    d.depth = 1;
    d.hasDocument = true;
    d.logicalDpi = 300;
    return d;
}

DOM::CSSValueImpl* px(double n)
{
    return new CSSPrimitiveValueImpl(n, CSSPrimitiveValueImpl::CSS_PX);
}
DOM::CSSValueImpl* num(double n)
{
    return new CSSPrimitiveValueImpl(n, CSSPrimitiveValueImpl::CSS_NUMBER);
}
// Builds the three-item form of a ratio: number, "/" as a string, number. A bare number in its
// place matches nothing, as the row with num(2) shows.
DOM::CSSValueImpl* ratio(double a, double b)
{
    DOM::CSSValueListImpl* list = new DOM::CSSValueListImpl;
    list->append(num(a));
    list->append(new CSSPrimitiveValueImpl(DOM::DOMString("/"), CSSPrimitiveValueImpl::CSS_STRING));
    list->append(num(b));
    return list;
}

// One query of one optional test.
struct Query {
    // Cast unchecked to MediaCondition::Restrictor. The rows use 0 for "only", 1 for "not" and 2
    // for a query without either word.
    int restrictor;
    QString type;
    // Left empty, the query tests the media type alone.
    QString feature;
    // A maker rather than a value, so each list gets a fresh CSS value when it is built. An empty
    // function stands for a feature written without a value, such as (color).
    std::function<DOM::CSSValueImpl*()> value;
};

// Puts at most one feature test in each query. The list comes back with one reference taken for
// the caller, who must call deref() on it.
DOM::MediaListImpl* mediaList(const QList<Query>& queries)
{
    DOM::MediaListImpl* list = new DOM::MediaListImpl(nullptr, false);
    for (const Query& q : queries) {
        auto* tests = new QList<MediaFeatureTest*>;
        if (!q.feature.isEmpty())
            tests->append(new MediaFeatureTest(DOM::DOMString(q.feature), q.value ? q.value() : nullptr));
        list->appendMediaQuery(
            new MediaCondition(MediaCondition::Restrictor(q.restrictor), DOM::DOMString(q.type), tests));
    }
    list->ref();
    return list;
}

using ValueMaker = std::function<DOM::CSSValueImpl*()>;

} // namespace

// Makes the maker usable as a table column; like the device's declaration it must stand outside
// the namespace, after the alias is known.
Q_DECLARE_METATYPE(ValueMaker)

class MediaMatcherTest : public QObject {
    Q_OBJECT
private slots:
    // Runs once before the first test. The global state is held from here to cleanupTestCase(), so
    // it is not torn down and rebuilt between tests.
    void initTestCase()
    {
        OrvelGlobal::ref();
        setMediaDeviceProvider(&testDevice);
    }
    void cleanupTestCase()
    {
        setMediaDeviceProvider(nullptr);
        // Frees the feature table with the other process-wide state.
        OrvelGlobal::deref();
    }

    // "types" is a comma-separated list that becomes one query per name, all with the same
    // restrictor. A null medium is a matcher that was given no medium.
    void mediaTypes_data()
    {
        QTest::addColumn<QString>("types");
        QTest::addColumn<int>("restrictor");
        QTest::addColumn<QString>("medium");
        QTest::addColumn<bool>("matches");
        // One matching query is enough: for print the first query fails and the second matches.
        QTest::newRow("screen, print for print") << "screen,print" << 2 << "print" << true;
        QTest::newRow("screen, print for tv") << "screen,print" << 2 << "tv" << false;
        // "not" inverts the outcome of the type comparison, so print against screen gives true.
        QTest::newRow("not print for screen") << "print" << 1 << "screen" << true;
        QTest::newRow("not print for print") << "print" << 1 << "print" << false;
        QTest::newRow("only screen for screen") << "screen" << 0 << "screen" << true;
        QTest::newRow("ALL for print") << "ALL" << 2 << "print" << true;
        // Without a medium, an empty type and "all" still match, but a named type does not.
        QTest::newRow("empty type for a null medium") << "" << 2 << QString() << true;
        QTest::newRow("all for a null medium") << "all" << 2 << QString() << true;
        QTest::newRow("screen for a null medium") << "screen" << 2 << QString() << false;
        QTest::newRow("Screen for screen") << "Screen" << 2 << "screen" << true;
    }
    void mediaTypes()
    {
        QFETCH(QString, types);
        QFETCH(int, restrictor);
        QFETCH(QString, medium);
        QFETCH(bool, matches);
        QList<Query> queries;
        // Splitting an empty string yields one empty piece, so the row with no type still produces
        // one query.
        for (const QString& type : types.split(QLatin1Char(',')))
            queries << Query {restrictor, type, QString(), nullptr};
        DOM::MediaListImpl* list = mediaList(queries);
        QCOMPARE(MediaMatcher(medium, false).matches(list), matches);
        list->deref();
        // A null list sets no condition and therefore matches.
        QVERIFY(MediaMatcher("print", false).matches(nullptr));
    }

    // Each row names a device, one feature, a maker for its value and the expected answer. The
    // media type stays empty, so the feature alone decides.
    void features_data()
    {
        QTest::addColumn<MediaDeviceInfo>("device");
        QTest::addColumn<QString>("feature");
        QTest::addColumn<ValueMaker>("value");
        QTest::addColumn<bool>("matches");
        const ValueMaker none;
        // The explicit ValueMaker is required: the stream operator checks the type against the
        // column, and a bare lambda has a type of its own.
        QTest::newRow("min-width 600px on 800")
            << screen() << "min-width" << ValueMaker([] { return px(600); }) << true;
        QTest::newRow("max-width 600px on 800")
            << screen() << "max-width" << ValueMaker([] { return px(600); }) << false;
        QTest::newRow("width 800px") << screen() << "width" << ValueMaker([] { return px(800); }) << true;
        QTest::newRow("width without value") << screen() << "width" << none << true;
        // Without a value, width asks whether the width is nonzero; a view of 0 by 0 fails.
        QTest::newRow("width without value, no view") << screen(0, 0) << "width" << none << false;
        QTest::newRow("max-height 450px") << screen() << "max-height" << ValueMaker([] { return px(450); }) << true;
        // Reads the screen's 1920 pixels, not the view's 800, which would fail.
        QTest::newRow("min-device-width 1024px")
            << screen() << "min-device-width" << ValueMaker([] { return px(1024); }) << true;
        // One inch at 96 dpi is 96 pixels, equal to the view width set here.
        QTest::newRow("width 1in on 96 dpi")
            << screen(96) << "width"
            << ValueMaker([] { return new CSSPrimitiveValueImpl(1, CSSPrimitiveValueImpl::CSS_IN); }) << true;
        // Equality can be checked by cross products without rounding: 800 * 9 and 450 * 16 are
        // both 7200.
        QTest::newRow("aspect-ratio 16/9 on 800x450")
            << screen() << "aspect-ratio" << ValueMaker([] { return ratio(16, 9); }) << true;
        QTest::newRow("aspect-ratio 16/0")
            << screen() << "aspect-ratio" << ValueMaker([] { return ratio(16, 0); }) << false;
        // 800 * 3 = 2400 is at least 450 * 4 = 1800, so the minimum holds and the maximum in the
        // next row fails.
        QTest::newRow("min-aspect-ratio 4/3")
            << screen() << "min-aspect-ratio" << ValueMaker([] { return ratio(4, 3); }) << true;
        QTest::newRow("max-aspect-ratio 4/3")
            << screen() << "max-aspect-ratio" << ValueMaker([] { return ratio(4, 3); }) << false;
        QTest::newRow("aspect-ratio of a number")
            << screen() << "aspect-ratio" << ValueMaker([] { return num(2); }) << false;
        QTest::newRow("device-aspect-ratio 16/9")
            << screen() << "device-aspect-ratio" << ValueMaker([] { return ratio(16, 9); }) << true;
        QTest::newRow("landscape on a wide view")
            << screen() << "orientation" << ValueMaker([] { return new CSSPrimitiveValueImpl(DOM::CSS_VAL_LANDSCAPE); })
            << true;
        // Equal sides count as portrait: landscape needs a width greater than the height.
        QTest::newRow("landscape on a square view")
            << screen(500, 500) << "orientation"
            << ValueMaker([] { return new CSSPrimitiveValueImpl(DOM::CSS_VAL_LANDSCAPE); }) << false;
        QTest::newRow("portrait on a square view")
            << screen(500, 500) << "orientation"
            << ValueMaker([] { return new CSSPrimitiveValueImpl(DOM::CSS_VAL_PORTRAIT); }) << true;
        QTest::newRow("portrait on a page")
            << printer() << "orientation" << ValueMaker([] { return new CSSPrimitiveValueImpl(DOM::CSS_VAL_PORTRAIT); })
            << true;
        QTest::newRow("orientation without value") << screen() << "orientation" << none << false;
        QTest::newRow("grid without value") << screen() << "grid" << none << false;
        QTest::newRow("grid 0") << screen() << "grid" << ValueMaker([] { return num(0); }) << true;
        QTest::newRow("grid 1") << screen() << "grid" << ValueMaker([] { return num(1); }) << false;
        QTest::newRow("scan") << screen() << "scan" << none << false;
        QTest::newRow("pixel ratio 1.5 at zoom 150") <<
            [] {
                MediaDeviceInfo d = screen();
                d.zoomFactor = 150;
                return d;
            }() << "-orvel-device-pixel-ratio" << ValueMaker([] { return num(1.5); })
                                                     << true;
        QTest::newRow("min pixel ratio 2 at zoom 100")
            << screen() << "-orvel-min-device-pixel-ratio" << ValueMaker([] { return num(2); }) << false;
        QTest::newRow("max pixel ratio 2 at zoom 100")
            << screen() << "-orvel-max-device-pixel-ratio" << ValueMaker([] { return num(2); }) << true;
        QTest::newRow("resolution 96dpi")
            << screen() << "resolution"
            << ValueMaker([] { return new CSSPrimitiveValueImpl(96, CSSPrimitiveValueImpl::CSS_DPI); }) << true;
        // The number equals the dpi, but a pixel length is no resolution, so the unit has to be
        // checked too.
        QTest::newRow("resolution 96px") << screen() << "resolution" << ValueMaker([] { return px(96); }) << false;
        // The value is 37.8 per centimetre, and 37.8 * 2.54 = 96.012 dpi. That is a little above
        // the screen's 96, so the row holds only if the fraction is dropped before comparing.
        QTest::newRow("min-resolution 38dpcm")
            << screen() << "min-resolution"
            << ValueMaker([] { return new CSSPrimitiveValueImpl(37.8, CSSPrimitiveValueImpl::CSS_DPCM); }) << true;
        QTest::newRow("min-resolution 150dpi on a printer")
            << printer() << "min-resolution"
            << ValueMaker([] { return new CSSPrimitiveValueImpl(150, CSSPrimitiveValueImpl::CSS_DPI); }) << true;
        // The dpi is still 96 here; the missing document alone makes the test fail.
        QTest::newRow("resolution without document") << [] {
            MediaDeviceInfo d = screen();
            d.hasDocument = false;
            return d;
        }() << "resolution" << none << false;
        QTest::newRow("color on a colour screen") << screen() << "color" << none << true;
        QTest::newRow("min-color 8") << screen() << "min-color" << ValueMaker([] { return num(8); }) << true;
        QTest::newRow("min-color 9") << screen() << "min-color" << ValueMaker([] { return num(9); }) << false;
        QTest::newRow("color of a two-colour printer") << printer() << "color" << none << false;
        // A grey colour map rules out colour whatever the depth and the number of colours say; the
        // same device passes min-monochrome with its depth of 8.
        QTest::newRow("color on a grey screen") << [] {
            MediaDeviceInfo d = screen();
            d.greyColourMap = true;
            d.depth = 8;
            return d;
        }() << "color" << none << false;
        QTest::newRow("max-color-index 256 on true colour")
            << screen() << "max-color-index" << ValueMaker([] { return num(256); }) << false;
        QTest::newRow("min-color-index 256 on true colour")
            << screen() << "min-color-index" << ValueMaker([] { return num(256); }) << true;
        QTest::newRow("color-index of a huge number")
            << screen() << "color-index" << ValueMaker([] { return num(1e30); }) << true;
        QTest::newRow("monochrome on a colour screen") << screen() << "monochrome" << none << false;
        QTest::newRow("monochrome on a grey screen") <<
            [] {
                MediaDeviceInfo d = screen();
                d.greyColourMap = true;
                d.depth = 8;
                return d;
            }() << "min-monochrome" << ValueMaker([] { return num(8); })
                                                     << true;
        QTest::newRow("monochrome printer") << [] {
            MediaDeviceInfo d = printer();
            d.colours = 1;
            return d;
        }() << "monochrome" << none << true;
        QTest::newRow("unknown feature") << screen() << "min-colour" << none << false;
        // Feature names must match in case, unlike media types, where "Screen" matches screen.
        QTest::newRow("feature names are case-sensitive") << screen() << "Width" << none << false;
        QTest::newRow("no range form of orientation") << screen() << "min-orientation" << none << false;
    }
    void features()
    {
        QFETCH(MediaDeviceInfo, device);
        QFETCH(QString, feature);
        QFETCH(ValueMaker, value);
        QFETCH(bool, matches);
        // Must come before matching, since the provider returns whatever s_device holds when
        // asked.
        s_device = device;
        TestPart part;
        RenderStyle* style = new RenderStyle;
        style->ref();
        DOM::MediaListImpl* list = mediaList({{2, QString(), feature, value}});
        // Component and style are both given, because the matcher uses its fallback answer if
        // either is missing. The capital S checks that the medium is stored in lower case.
        MediaMatcher matcher(QStringLiteral("Screen"), &part, style);
        QCOMPARE(matcher.medium(), QStringLiteral("screen"));
        QCOMPARE(matcher.matches(list), matches);
        list->deref();
        style->deref();
    }

    void viewportResultsAreCollected()
    {
        s_device = screen();
        TestPart part;
        RenderStyle* style = new RenderStyle;
        style->ref();
        MediaMatcher matcher(QStringLiteral("screen"), &part, style);

        DOM::MediaListImpl* list = mediaList(
            {{2, "screen", "min-width", [] { return px(600); }}, {2, "screen", "max-width", [] { return px(600); }}});
        MediaQueryResultList results;
        QVERIFY(matcher.matches(list, &results));
        // The first query matched: the second was not evaluated.
        QCOMPARE(results.size(), 1);
        QVERIFY(results[0].result);
        // The record points at the list's own test, so it is read before the list is released.
        QCOMPARE(results[0].test, list->queries()[0]->tests()[0]);
        list->deref();

        // A failing test ends its query: the colour test after it is neither run nor recorded.
        DOM::MediaListImpl* wide = new DOM::MediaListImpl(nullptr, false);
        // Built by hand because mediaList() puts no more than one test in a query, and this one
        // needs two in a fixed order.
        auto* tests = new QList<MediaFeatureTest*>;
        tests->append(new MediaFeatureTest(DOM::DOMString("min-width"), px(10000)));
        tests->append(new MediaFeatureTest(DOM::DOMString("color"), nullptr));
        wide->appendMediaQuery(new MediaCondition(MediaCondition::NoRestrictor, DOM::DOMString("screen"), tests));
        wide->ref();
        // Also drops the record that pointed into the list just released.
        results.clear();
        QVERIFY(!matcher.matches(wide, &results));
        QCOMPARE(results.size(), 1);
        QVERIFY(!results[0].result);
        wide->deref();

        // Only viewport tests are recorded.
        DOM::MediaListImpl* colour = mediaList({{2, "screen", "color", nullptr}});
        results.clear();
        QVERIFY(matcher.matches(colour, &results));
        QVERIFY(results.isEmpty());
        colour->deref();

        // not screen and (color) on a colour screen.
        DOM::MediaListImpl* notColour = mediaList({{1, "screen", "color", nullptr}});
        // Type and colour both hold, and "not" turns the whole query false, not just the type.
        QVERIFY(!matcher.matches(notColour));
        notColour->deref();
        style->deref();
    }

    void fallbackWithoutComponent()
    {
        DOM::MediaListImpl* list = mediaList({{2, "screen", "min-width", [] { return px(99999); }}});
        // Without a component the width cannot be tested, so the constructor's flag becomes the
        // answer, true here and false in the next line.
        QVERIFY(MediaMatcher("screen", true).matches(list));
        QVERIFY(!MediaMatcher("screen", false).matches(list));
        // With a component but without a style the fallback answers too.
        TestPart part;
        QVERIFY(!MediaMatcher(QStringLiteral("screen"), &part, nullptr).matches(list));
        list->deref();
        // The medium is compared in lower case. A matcher built from the flag alone has no medium,
        // so it is not print.
        QVERIFY(MediaMatcher("PRINT", false).isMedium(QStringLiteral("print")));
        QVERIFY(!MediaMatcher(false).isMedium(QStringLiteral("print")));
    }

    void printVersusScreen()
    {
        // A print sheet with a page-size test, seen by a print matcher and by a screen matcher.
        s_device = printer();
        TestPart part;
        RenderStyle* style = new RenderStyle;
        style->ref();
        DOM::MediaListImpl* list = mediaList({{2, "print", "max-width", [] { return px(600); }}});
        // The page is 595 wide, within 600. The screen matcher sees the same device and fails on
        // the type.
        QVERIFY(MediaMatcher(QStringLiteral("print"), &part, style).matches(list));
        QVERIFY(!MediaMatcher(QStringLiteral("screen"), &part, style).matches(list));
        s_device = screen(1024, 768);
        // Now the type fits and the width of 1024 fails.
        QVERIFY(!MediaMatcher(QStringLiteral("print"), &part, style).matches(list));
        list->deref();
        style->deref();
    }
};

QTEST_MAIN(MediaMatcherTest)

#include "tst_media_matcher.moc"
