/*
 * Decides whether a list of media queries applies to a medium and, when there is a component and a
 * style, to the device the component is shown on. matches() walks the queries and hands feature
 * tests to evaluate(), which looks the feature name up in a shared table and calls the function
 * found there. The feature functions that need device data ask mediaDeviceInfo(), which goes
 * through a replaceable provider. The table and the provider are shared by all matchers: the table
 * is built at the first lookup and can be released and built again.
 */
#include "style/media_matcher.h"

#include "css/css_name_ids.h"
#include "css/css_value_impl.h"
#include "css/media_condition.h"
#include "css/media_list_impl.h"
#include "core/document_impl.h"
#include "part/orvel_part.h"
#include "style/render_style.h"
#include "view/orvel_view.h"

#include <QGuiApplication>
#include <QHash>
#include <QPaintDevice>
#include <QScreen>

#include <climits>
#include <limits>

namespace orvel {

namespace {

// How the device's value is held against the given one: Min wants at least it, Max at most it,
// Equal exactly it.
enum Comparison { Min = 0, Max = 1, Equal = 2 };

using FeatureFunction
    = bool (*)(const DOM::CSSValueImpl* value, const RenderStyle* style, OrvelPart* component, int comparison);

// One table row. The plain, min- and max- names of a feature share a function and differ only in
// the comparison passed to it.
struct FeatureEntry {
    FeatureFunction function;
    int comparison;
};

// Null until featureTable() first runs, and again after releaseMediaFeatureTable().
QHash<QString, FeatureEntry>* s_featureTable = nullptr;

// Climbs from a nested part to the outermost one; null in gives null out, so callers check the
// result.
OrvelPart* topLevelComponent(OrvelPart* component)
{
    while (component && component->parentPart())
        component = component->parentPart();
    return component;
}

// The printer while the top-level document is printed, else the screen showing the top-level
// view, with the viewport sizes of the component's own view.
MediaDeviceInfo componentDevice(OrvelPart* component)
{
    MediaDeviceInfo info;
    OrvelPart* top = topLevelComponent(component);
    DOM::DocumentImpl* topDocument = top ? top->xmlDocImpl() : nullptr;
    QPaintDevice* device = topDocument ? topDocument->paintDevice() : nullptr;
    if (device && device->devType() == QInternal::Printer) {
        // A page has no separate window, so the width and device-width features see the same
        // numbers here.
        info.printer = true;
        info.width = info.deviceWidth = device->width();
        info.height = info.deviceHeight = device->height();
        info.colours = device->colorCount();
        info.depth = device->depth();
        info.logicalDpi = device->logicalDpiY();
    } else {
        QScreen* screen = nullptr;
        if (OrvelView* topView = top ? top->view() : nullptr)
            screen = topView->screen();
        // Covers a missing component, a part without a view and a view without a screen. If there
        // is no primary screen either, the screen fields keep their initial values.
        if (!screen)
            screen = QGuiApplication::primaryScreen();
        if (screen) {
            info.deviceWidth = screen->geometry().width();
            info.deviceHeight = screen->geometry().height();
            info.depth = screen->depth();
            // Shifting a signed 1 by 31 or more does not fit an int, so such depths report
            // INT_MAX, which colorIndex() treats specially. Depth 8 gives 256 and depth 24 gives
            // 16777216.
            info.colours = info.depth >= 31 ? INT_MAX : 1 << info.depth;
        }
        // Taken from the component itself, not the top-level part: inside a frame, width is that
        // of the frame while device-width is still that of the screen.
        if (OrvelView* view = component ? component->view() : nullptr) {
            info.width = view->visibleWidth();
            info.height = view->visibleHeight();
        }
    }
    if (DOM::DocumentImpl* document = component ? component->xmlDocImpl() : nullptr) {
        info.hasDocument = true;
        // The printer's own resolution, stored above, must not be overwritten by the document's.
        if (!info.printer)
            info.logicalDpi = document->logicalDpiY();
    }
    if (component)
        info.zoomFactor = component->zoomFactor();
    return info;
}

// Never null, because setMediaDeviceProvider() puts the default in place of null;
// mediaDeviceInfo() calls it unchecked.
MediaDeviceProvider s_deviceProvider = &componentDevice;

// With Min, a device width of 800 against a given 600 tests 800 >= 600 and matches. Both arguments
// must have the same type for T to be deduced, which keeps signed and unsigned values from being
// mixed by accident.
template <class T> bool compare(T device, T given, int comparison)
{
    switch (comparison) {
    case Min:
        return device >= given;
    case Max:
        return device <= given;
    default:
        return device == given;
    }
}

const DOM::CSSPrimitiveValueImpl* primitive(const DOM::CSSValueImpl* value)
{
    return value && value->isPrimitiveValue() ? static_cast<const DOM::CSSPrimitiveValueImpl*>(value) : nullptr;
}

const DOM::CSSPrimitiveValueImpl* number(const DOM::CSSValueImpl* value)
{
    const DOM::CSSPrimitiveValueImpl* p = primitive(value);
    return p && p->primitiveType() == DOM::CSSPrimitiveValueImpl::CSS_NUMBER ? p : nullptr;
}

// Numbers are read as doubles, narrowed to floats and truncated; out of range they stop at
// the ends of the integer type instead of being undefined.
template <class T> T truncatedTo(double value)
{
    const float f = float(value);
    // Only NaN differs from itself. It has to be caught first, since both range checks below are
    // false for it and the cast would be undefined.
    if (f != f)
        return 0;
    // For int the limit rounds up to 2147483648 as a float, one more than an int holds, so
    // equality must be caught as well. An unsigned T turns -1 into 0 through the lower check.
    if (f >= float(std::numeric_limits<T>::max()))
        return std::numeric_limits<T>::max();
    if (f <= float(std::numeric_limits<T>::min()))
        return std::numeric_limits<T>::min();
    return T(f);
}

int truncated(const DOM::CSSPrimitiveValueImpl* value)
{
    return truncatedTo<int>(value->floatValue());
}

// The a / b of a ratio: number, the string "/", number. False for anything else.
bool ratio(const DOM::CSSValueImpl* value, qint64& a, qint64& b)
{
    if (!value || !value->isValueList())
        return false;
    const DOM::CSSValueListImpl* list = static_cast<const DOM::CSSValueListImpl*>(value);
    if (list->length() != 3)
        return false;
    const DOM::CSSPrimitiveValueImpl* first = number(list->item(0));
    const DOM::CSSPrimitiveValueImpl* slash = primitive(list->item(1));
    const DOM::CSSPrimitiveValueImpl* second = number(list->item(2));
    if (!first || !second || !slash || slash->primitiveType() != DOM::CSSPrimitiveValueImpl::CSS_STRING
        || slash->stringValue().string() != QLatin1String("/"))
        return false;
    // The outputs are written only on success. A zero is let through here; ratioFeature() refuses
    // it as the second number.
    a = truncated(first);
    b = truncated(second);
    return true;
}

bool color(const DOM::CSSValueImpl* value, const RenderStyle*, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    if ((device.printer && device.colours <= 2) || (!device.printer && device.greyColourMap))
        return false;
    // Bits per colour component, rounded down: depth 24 gives 8, so min-color with 8 matches,
    // while depths below 3 give 0 and fail every form of the feature.
    const int bits = device.depth / 3;
    if (!bits)
        return false;
    if (!value)
        return true;
    const DOM::CSSPrimitiveValueImpl* given = number(value);
    return given && compare(bits, truncated(given), comparison);
}

bool colorIndex(const DOM::CSSValueImpl* value, const RenderStyle*, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    quint32 colours = quint32(device.colours);
    // A true-colour device reports the largest signed number; it stands for every colour.
    if (device.colours == INT_MAX)
        colours = 4294967295u;
    if (!value)
        return colours != 0;
    // The given number is truncated to the same unsigned type as the device's count, so the full
    // range up to 4294967295 can be compared.
    const DOM::CSSPrimitiveValueImpl* given = number(value);
    return given && compare(colours, truncatedTo<quint32>(given->floatValue()), comparison);
}

bool monochrome(const DOM::CSSValueImpl* value, const RenderStyle*, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    int bits;
    // A colour device yields 0 bits, so the bare feature fails on it, yet an explicit value of 0
    // matches.
    if (device.printer)
        bits = device.colours < 2 ? 1 : 0;
    else
        bits = device.depth == 1 ? 1 : (device.greyColourMap ? device.depth : 0);
    if (!value)
        return bits != 0;
    const DOM::CSSPrimitiveValueImpl* given = number(value);
    return given && compare(bits, truncated(given), comparison);
}

// Matches only a given number that truncates to 0. Without a value number() returns null and the
// test fails.
bool grid(const DOM::CSSValueImpl* value, const RenderStyle*, OrvelPart*, int)
{
    const DOM::CSSPrimitiveValueImpl* given = number(value);
    return given && truncated(given) == 0;
}

// Shared by the four width and height features. Without a value the caller's noValue is the answer
// and the comparison is not consulted; a value that is not primitive fails.
bool lengthFeature(
    const DOM::CSSValueImpl* value, const RenderStyle* style, int device, int logicalDpi, int comparison, bool noValue)
{
    if (!value)
        return noValue;
    const DOM::CSSPrimitiveValueImpl* given = primitive(value);
    return given && compare(device, given->computeLength(style, style, logicalDpi), comparison);
}

bool width(const DOM::CSSValueImpl* value, const RenderStyle* style, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    return lengthFeature(value, style, device.width, device.logicalDpi, comparison, device.width > 0);
}

bool height(const DOM::CSSValueImpl* value, const RenderStyle* style, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    return lengthFeature(value, style, device.height, device.logicalDpi, comparison, device.height > 0);
}

// Unlike width(), the bare feature holds whatever size the device reports.
bool deviceWidth(const DOM::CSSValueImpl* value, const RenderStyle* style, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    return lengthFeature(value, style, device.deviceWidth, device.logicalDpi, comparison, true);
}

bool deviceHeight(const DOM::CSSValueImpl* value, const RenderStyle* style, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    return lengthFeature(value, style, device.deviceHeight, device.logicalDpi, comparison, true);
}

// Compares w / h with a / b by cross-multiplying, which avoids division and rounding. For 1280 by
// 720 against 16/9, 1280 * 9 and 720 * 16 are both 11520, so all three comparisons hold. The
// 64-bit type leaves room for products of two ints.
bool ratioFeature(const DOM::CSSValueImpl* value, qint64 w, qint64 h, int comparison)
{
    if (!value)
        return true;
    qint64 a = 0;
    qint64 b = 0;
    // With b at 0 the products would still compare, and a max- test against 1/0 could match, so it
    // is refused first.
    if (!ratio(value, a, b) || b == 0)
        return false;
    switch (comparison) {
    case Min:
        return w * b >= h * a;
    case Max:
        return h * a >= w * b;
    default:
        return w * b == h * a;
    }
}

bool aspectRatio(const DOM::CSSValueImpl* value, const RenderStyle*, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    return ratioFeature(value, device.width, device.height, comparison);
}

bool deviceAspectRatio(const DOM::CSSValueImpl* value, const RenderStyle*, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    return ratioFeature(value, device.deviceWidth, device.deviceHeight, comparison);
}

bool orientation(const DOM::CSSValueImpl* value, const RenderStyle*, OrvelPart* component, int)
{
    const DOM::CSSPrimitiveValueImpl* given = primitive(value);
    if (!given)
        return false;
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    const int id = given->identId();
    // A square area counts as portrait, because landscape needs the width to be strictly larger.
    return device.width > device.height ? id == DOM::CSS_VAL_LANDSCAPE : id == DOM::CSS_VAL_PORTRAIT;
}

bool resolution(const DOM::CSSValueImpl* value, const RenderStyle*, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    // On a screen the resolution is read from the document, so without one there is nothing to
    // compare and even the bare feature fails.
    if (!device.hasDocument)
        return false;
    if (!value)
        return device.logicalDpi != 0;
    const DOM::CSSPrimitiveValueImpl* given = primitive(value);
    return given && compare(device.logicalDpi, given->resolutionInDpi(), comparison);
}

// Fails with or without a value, so a query that requires it matches only when negated.
bool scan(const DOM::CSSValueImpl*, const RenderStyle*, OrvelPart*, int)
{
    return false;
}

// The ratio comes from the zoom percentage alone: a zoom factor of 150 is compared as 1.5.
bool devicePixelRatio(const DOM::CSSValueImpl* value, const RenderStyle*, OrvelPart* component, int comparison)
{
    const MediaDeviceInfo device = mediaDeviceInfo(component);
    if (!value)
        return device.zoomFactor != 0;
    const DOM::CSSPrimitiveValueImpl* given = primitive(value);
    return given && compare(device.zoomFactor / 100.0, given->floatValue(), comparison);
}

// The returned reference is valid until releaseMediaFeatureTable() deletes the table.
const QHash<QString, FeatureEntry>& featureTable()
{
    if (s_featureTable)
        return *s_featureTable;
    s_featureTable = new QHash<QString, FeatureEntry>;
    QHash<QString, FeatureEntry>& t = *s_featureTable;
    const struct {
        const char* name;
        FeatureFunction function;
        bool ranges;
    } features[] = {
        {"color", &color, true},
        {"color-index", &colorIndex, true},
        {"monochrome", &monochrome, true},
        {"grid", &grid, false},
        {"width", &width, true},
        {"height", &height, true},
        {"device-width", &deviceWidth, true},
        {"device-height", &deviceHeight, true},
        {"aspect-ratio", &aspectRatio, true},
        {"device-aspect-ratio", &deviceAspectRatio, true},
        {"orientation", &orientation, false},
        {"resolution", &resolution, true},
        {"scan", &scan, false},
    };
    for (const auto& f : features) {
        const QString name = QLatin1String(f.name);
        t.insert(name, {f.function, Equal});
        // "color" is entered as color, min-color and max-color. "grid" gets one entry, so min-grid
        // is not found and evaluate() answers false.
        if (f.ranges) {
            t.insert(QLatin1String("min-") + name, {f.function, Min});
            t.insert(QLatin1String("max-") + name, {f.function, Max});
        }
    }
    // Written out by hand because min- and max- come after the -orvel- prefix, where the loop
    // would put them in front of it.
    t.insert(QStringLiteral("-orvel-device-pixel-ratio"), {&devicePixelRatio, Equal});
    // The pixel ratio's range forms compare the given number with the device's, the other way round.
    t.insert(QStringLiteral("-orvel-min-device-pixel-ratio"), {&devicePixelRatio, Min});
    t.insert(QStringLiteral("-orvel-max-device-pixel-ratio"), {&devicePixelRatio, Max});
    return t;
}

} // namespace

// Passing null restores the default provider. The returned previous provider can be handed back
// later to undo the change.
MediaDeviceProvider setMediaDeviceProvider(MediaDeviceProvider provider)
{
    MediaDeviceProvider previous = s_deviceProvider;
    s_deviceProvider = provider ? provider : &componentDevice;
    return previous;
}

MediaDeviceInfo mediaDeviceInfo(OrvelPart* component)
{
    return s_deviceProvider(component);
}

// Resetting the pointer lets the next lookup rebuild the table and makes a second call harmless,
// as deleting null does nothing.
void releaseMediaFeatureTable()
{
    delete s_featureTable;
    s_featureTable = nullptr;
}

// The medium stays null, so only an empty type or "all" passes matchesType().
MediaMatcher::MediaMatcher(bool fallbackResult)
    : m_fallbackResult(fallbackResult)
{
}

MediaMatcher::MediaMatcher(const QString& medium, bool fallbackResult)
    : m_medium(medium)
    , m_fallbackResult(fallbackResult)
{
}

// A pointer converts to bool in preference to QString, so without a const char* overload a string
// literal could select the bool constructor.
MediaMatcher::MediaMatcher(const char* medium, bool fallbackResult)
    : m_medium(QLatin1String(medium))
    , m_fallbackResult(fallbackResult)
{
}

MediaMatcher::MediaMatcher(const QString& medium, OrvelPart* component, RenderStyle* style)
    : m_medium(medium.toLower())
    , m_component(component)
    , m_style(style)
{
}

bool MediaMatcher::matchesType(const QString& type) const
{
    return type.isEmpty() || type.compare(QLatin1String("all"), Qt::CaseInsensitive) == 0
        || (!m_medium.isNull() && type.compare(m_medium, Qt::CaseInsensitive) == 0);
}

// Stricter than matchesType(): "all" and an empty type get no special treatment, the names
// themselves must agree.
bool MediaMatcher::isMedium(const QString& type) const
{
    return !m_medium.isNull() && m_medium.compare(type, Qt::CaseInsensitive) == 0;
}

// Queries are alternatives and the first match ends the walk; the tests inside one query must all
// hold. A missing or empty list matches everything. The collector therefore receives only the
// viewport-dependent tests that were actually reached.
bool MediaMatcher::matches(const DOM::MediaListImpl* list, MediaQueryResultList* collector) const
{
    if (!list || list->queries().isEmpty())
        return true;
    bool result = false;
    for (const MediaCondition* query : list->queries()) {
        const bool negated = query->restrictor() == MediaCondition::Not;
        if (!matchesType(query->mediaType().string())) {
            // A type that differs settles the query without running its tests: "not print" on a
            // screen matches, plain "print" does not.
            result = negated;
        } else {
            bool all = true;
            for (const MediaFeatureTest* test : query->tests()) {
                all = evaluate(test);
                // Recorded before the break, so the test that fails the query is kept too, with
                // its own result and not the negated one.
                if (collector && test->isViewportDependent())
                    collector->append({test, all});
                if (!all)
                    break;
            }
            // A query without tests leaves all true, so the type alone decides. Under "not", a
            // test that fails makes the query match.
            result = all != negated;
        }
        if (result)
            break;
    }
    return result;
}

bool MediaMatcher::evaluate(const MediaFeatureTest* test) const
{
    // Features cannot be measured without both a component and a style. The fallback stands for
    // the single test, so matches() still inverts it under "not": a fallback of true then gives
    // false.
    if (!m_component || !m_style)
        return m_fallbackResult;
    const QHash<QString, FeatureEntry>& table = featureTable();
    const auto entry = table.constFind(test->feature().string());
    // An unknown feature fails its test, which makes a negated query containing it match.
    if (entry == table.constEnd())
        return false;
    return entry->function(test->value(), m_style, m_component, entry->comparison);
}

} // namespace orvel
