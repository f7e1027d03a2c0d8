#ifndef ORVEL_PLATFORM_ZCONFIGWIDGETS_ZCOLOR_SCHEME_H
#define ORVEL_PLATFORM_ZCONFIGWIDGETS_ZCOLOR_SCHEME_H

#include "platform/zconfig/zshared_config.h"

#include <QBrush>
#include <QPalette>

// The desktop colour scheme, derived from the application palette: the colours of one set of
// widgets (views, windows, buttons, selections, tool tips) in one palette group, with the extra
// roles (negative, neutral, positive) mixed from the set's normal background and fixed tints.
class ZColorScheme {
public:
    enum ColorSet { View = 0, Window = 1, Button = 2, Selection = 3, Tooltip = 4, Complementary = 5 };
    enum BackgroundRole {
        NormalBackground = 0,
        AlternateBackground = 1,
        ActiveBackground = 2,
        LinkBackground = 3,
        VisitedBackground = 4,
        NegativeBackground = 5,
        NeutralBackground = 6,
        PositiveBackground = 7
    };
    enum ForegroundRole {
        NormalText = 0,
        InactiveText = 1,
        ActiveText = 2,
        LinkText = 3,
        VisitedText = 4,
        NegativeText = 5,
        NeutralText = 6,
        PositiveText = 7
    };

    // The configuration is accepted for the desktop's own scheme files; this system derives
    // every colour from the palette, so it is not read.
    explicit ZColorScheme(QPalette::ColorGroup group = QPalette::Normal, int colorSet = Window,
        const ZSharedConfig::Ptr& config = ZSharedConfig::Ptr());

    QBrush background(BackgroundRole role = NormalBackground) const;
    QBrush foreground(ForegroundRole role = NormalText) const;

    // The desktop's contrast setting, 0 to 10 ("contrast" in group "General" of "zdeglobals",
    // 7 when unset).
    static int contrast();

    // Gives the palette's colour role (in every group) the background of the role in the set.
    static void adjustBackground(QPalette& palette, BackgroundRole newRole = NormalBackground,
        QPalette::ColorRole color = QPalette::Base, ColorSet set = View,
        const ZSharedConfig::Ptr& config = ZSharedConfig::Ptr());

private:
    QPalette::ColorGroup m_group;
    int m_set;
};

#endif
