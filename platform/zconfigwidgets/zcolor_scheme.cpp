/*
 * Answers each colour request from the application palette as it is at that moment; a scheme
 * object stores only a palette group and a set number. Both brush lookups first build a
 * SetColours, which turns the set into a pair of palette roles and fetches the base colour, then
 * return a palette brush, a fixed tint or a mix. The contrast setting decides how strong the mixed
 * tints are. adjustBackground() applies the background lookup to three palette groups in turn.
 */
#include "platform/zconfigwidgets/zcolor_scheme.h"

#include "platform/zconfig/zconfig.h"

#include <QGuiApplication>

namespace {

// These tints do not change with the palette. Text uses them at full strength, while backgrounds
// take only a share of them through mix().
const QColor negativeTint(191, 38, 38);
const QColor neutralTint(176, 128, 0);
const QColor positiveTint(36, 140, 60);

QPalette applicationPalette()
{
    // The cast gives null when there is no application object or only a non-GUI one; a default
    // palette then stands in.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::palette() : QPalette();
}

// The palette roles of a set's normal background and text.
void setRoles(int set, QPalette::ColorRole* background, QPalette::ColorRole* text);

// The application palette with the roles of one set, as both brush lookups need it.
struct SetColours {
    SetColours(QPalette::ColorGroup group, int set)
        : palette(applicationPalette())
    {
        // Has to come before the base lookup: normal and text hold no value until setRoles() fills
        // them.
        setRoles(set, &normal, &text);
        base = palette.color(group, normal);
    }
    QPalette palette;
    QPalette::ColorRole normal;
    QPalette::ColorRole text;
    QColor base;
};

void setRoles(int set, QPalette::ColorRole* background, QPalette::ColorRole* text)
{
    switch (set) {
    case ZColorScheme::View:
        *background = QPalette::Base;
        *text = QPalette::Text;
        return;
    case ZColorScheme::Button:
        *background = QPalette::Button;
        *text = QPalette::ButtonText;
        return;
    case ZColorScheme::Selection:
        *background = QPalette::Highlight;
        *text = QPalette::HighlightedText;
        return;
    case ZColorScheme::Tooltip:
        *background = QPalette::ToolTipBase;
        *text = QPalette::ToolTipText;
        return;
    // Window and Complementary both end here, as does any number outside the enumeration, since
    // the set arrives as a plain int.
    default:
        *background = QPalette::Window;
        *text = QPalette::WindowText;
        return;
    }
}

// Moves each channel of a towards b: amount 0 gives a, 1 gives b. With 0.29, a channel going from
// 255 to 191 becomes 236.44, rounded to 236. Alpha is not carried over, so the result is opaque.
QColor mix(const QColor& a, const QColor& b, qreal amount)
{
    const auto channel = [amount](int x, int y) { return qBound(0, qRound(x + (y - x) * amount), 255); };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()), channel(a.blue(), b.blue()));
}

// How strongly a tint shows through a background: more with more contrast.
qreal tintAmount()
{
    // Contrast 0 gives 0.15, the default 7 gives 0.29 and the maximum 10 gives 0.35, so the
    // background always keeps the larger share.
    return 0.15 + 0.02 * ZColorScheme::contrast();
}

} // namespace

ZColorScheme::ZColorScheme(QPalette::ColorGroup group, int colorSet, const ZSharedConfig::Ptr& config)
    : m_group(group)
    , m_set(colorSet)
{
    Q_UNUSED(config);
}

QBrush ZColorScheme::background(BackgroundRole role) const
{
    const SetColours colours(m_group, m_set);
    const QPalette& palette = colours.palette;
    const QColor& base = colours.base;
    const QPalette::ColorRole normal = colours.normal;
    const QPalette::ColorRole text = colours.text;
    switch (role) {
    case NormalBackground:
        return palette.brush(m_group, normal);
    case AlternateBackground:
        // Only views use the palette's alternate role. The other sets shift their background 5%
        // towards their text: white under black text goes from 255 to 242, while a dark background
        // gets lighter.
        return m_set == View ? palette.brush(m_group, QPalette::AlternateBase)
                             : QBrush(mix(base, palette.color(m_group, text), 0.05));
    case ActiveBackground:
        return palette.brush(m_group, QPalette::Highlight);
    case LinkBackground:
        return QBrush(mix(base, palette.color(m_group, QPalette::Link), tintAmount()));
    case VisitedBackground:
        return QBrush(mix(base, palette.color(m_group, QPalette::LinkVisited), tintAmount()));
    case NegativeBackground:
        return QBrush(mix(base, negativeTint, tintAmount()));
    case NeutralBackground:
        return QBrush(mix(base, neutralTint, tintAmount()));
    case PositiveBackground:
        return QBrush(mix(base, positiveTint, tintAmount()));
    }
    // Reached only by a role value outside the enumeration, which is treated as the normal
    // background.
    return palette.brush(m_group, normal);
}

QBrush ZColorScheme::foreground(ForegroundRole role) const
{
    const SetColours colours(m_group, m_set);
    const QPalette& palette = colours.palette;
    const QColor& base = colours.base;
    const QPalette::ColorRole text = colours.text;
    switch (role) {
    case NormalText:
        return palette.brush(m_group, text);
    // Fades the text 40% into its background, so black on white becomes a grey of 102.
    case InactiveText:
        return QBrush(mix(palette.color(m_group, text), base, 0.4));
    case ActiveText:
        return palette.brush(m_group, QPalette::HighlightedText);
    case LinkText:
        return palette.brush(m_group, QPalette::Link);
    case VisitedText:
        return palette.brush(m_group, QPalette::LinkVisited);
    case NegativeText:
        return QBrush(negativeTint);
    case NeutralText:
        return QBrush(neutralTint);
    case PositiveText:
        return QBrush(positiveTint);
    }
    return palette.brush(m_group, text);
}

int ZColorScheme::contrast()
{
    // Opened anew on each call and not kept here, so every mixed link or tint background goes
    // through this read.
    const ZConfig globals(QStringLiteral("zdeglobals"), ZConfig::NoGlobals);
    // Out-of-range values are clamped, 25 to 10 and -3 to 0. Text that is not a number reads as 0,
    // not as the default 7.
    return qBound(0, globals.group(QStringLiteral("General")).readEntry(QStringLiteral("contrast"), 7), 10);
}

void ZColorScheme::adjustBackground(QPalette& palette, BackgroundRole newRole, QPalette::ColorRole color, ColorSet set,
    const ZSharedConfig::Ptr& config)
{
    // Each group needs its own scheme because its palette colours may differ. The brushes derive
    // from the application palette; the palette passed in is only written to.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setBrush(group, color, ZColorScheme(group, set, config).background(newRole));
}
