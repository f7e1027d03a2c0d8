#ifndef ORVEL_PLATFORM_ZCONFIGWIDGETS_ZENCODING_PROBER_H
#define ORVEL_PLATFORM_ZCONFIGWIDGETS_ZENCODING_PROBER_H

#include <QObject>
#include <QString>

// The language groups that automatic encoding detection can be told to expect. The values are
// stored in configuration files ("AutomaticDetectionLanguage") and must not change.
class ZEncodingProber {
    Q_GADGET
public:
    enum ProberType {
        None = 0,
        Universal = 1,
        Arabic = 2,
        Baltic = 3,
        CentralEuropean = 4,
        ChineseSimplified = 5,
        ChineseTraditional = 6,
        Cyrillic = 7,
        Greek = 8,
        Hebrew = 9,
        Japanese = 10,
        Korean = 11,
        NorthernSaami = 12,
        Other = 13,
        SouthEasternEurope = 14,
        Thai = 15,
        Turkish = 16,
        Unicode = 17,
        WesternEuropean = 18
    };
    Q_ENUM(ProberType)

    // The translated name shown in menus; empty for a value outside the list.
    static QString nameForProberType(ProberType type);
    // The type whose name (translated or not, in any letter case) is given; None when unknown.
    static ProberType proberTypeForName(const QString& name);
};

#endif
