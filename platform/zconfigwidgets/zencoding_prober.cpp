/*
 * Translates between detection types and their display names through one table, which both lookups
 * scan from the top until the first match. Going from type to name gives the translated text;
 * going from name to type accepts the English or the translated text.
 */
#include "platform/zconfigwidgets/zencoding_prober.h"

#include "platform/zi18n/zi18n.h"

namespace {

// Holds the untranslated text and its translation context; zi18nc() is applied at lookup time, not
// when the table is built.
struct ProberName {
    ZEncodingProber::ProberType type;
    const char* context;
    const char* name;
};

const ProberName proberNames[] = {
    {ZEncodingProber::None, "@item Text character set", "Disabled"},
    {ZEncodingProber::Universal, "@item Text character set", "Universal"},
    {ZEncodingProber::Arabic, "@item Text character set", "Arabic"},
    {ZEncodingProber::Baltic, "@item Text character set", "Baltic"},
    {ZEncodingProber::CentralEuropean, "@item Text character set", "Central European"},
    {ZEncodingProber::ChineseSimplified, "@item Text character set", "Chinese Simplified"},
    {ZEncodingProber::ChineseTraditional, "@item Text character set", "Chinese Traditional"},
    {ZEncodingProber::Cyrillic, "@item Text character set", "Cyrillic"},
    {ZEncodingProber::Greek, "@item Text character set", "Greek"},
    {ZEncodingProber::Hebrew, "@item Text character set", "Hebrew"},
    {ZEncodingProber::Japanese, "@item Text character set", "Japanese"},
    {ZEncodingProber::Korean, "@item Text character set", "Korean"},
    {ZEncodingProber::NorthernSaami, "@item Text character set", "Northern Saami"},
    {ZEncodingProber::Other, "@item Text character set", "Other"},
    {ZEncodingProber::SouthEasternEurope, "@item Text character set", "Southeastern European"},
    {ZEncodingProber::Thai, "@item Text character set", "Thai"},
    {ZEncodingProber::Turkish, "@item Text character set", "Turkish"},
    {ZEncodingProber::Unicode, "@item Text character set", "Unicode"},
    {ZEncodingProber::WesternEuropean, "@item Text character set", "Western European"},
};

} // namespace

QString ZEncodingProber::nameForProberType(ProberType type)
{
    for (const ProberName& entry : proberNames) {
        if (entry.type == type)
            return zi18nc(entry.context, entry.name);
    }
    // A type without a row in the table gives an empty string.
    return QString();
}

ZEncodingProber::ProberType ZEncodingProber::proberTypeForName(const QString& name)
{
    for (const ProberName& entry : proberNames) {
        // The English name is tried first, so "cyrillic" finds Cyrillic whatever the language of
        // the interface. Letter case is ignored in both comparisons.
        if (name.compare(QLatin1String(entry.name), Qt::CaseInsensitive) == 0
            || name.compare(zi18nc(entry.context, entry.name), Qt::CaseInsensitive) == 0)
            return entry.type;
    }
    // An unknown name gives the same answer as "Disabled", so the result alone does not tell the
    // two apart.
    return None;
}
