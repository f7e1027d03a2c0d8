#include "platform/zcodecs/zcharsets.h"

#include <QTextCodec>

namespace {

struct Alias {
    const char* name;
    const char* codec;
};

// Names in use on the web and in the engine that Qt does not know itself, or knows under a meaning we
// do not want. Keys are lower case; the lookup lower-cases and trims before it searches here.
const Alias s_aliases[] = {
    {"jis7", "ISO-2022-JP"},
    {"jis", "ISO-2022-JP"},
    {"csiso2022jp", "ISO-2022-JP"},
    {"eucjp", "EUC-JP"},
    {"euc-jp", "EUC-JP"},
    {"x-euc-jp", "EUC-JP"},
    {"sjis", "Shift_JIS"},
    {"shift-jis", "Shift_JIS"},
    {"x-sjis", "Shift_JIS"},
    {"utf8", "UTF-8"},
    {"utf16", "UTF-16"},
    {"ucs2", "UTF-16"},
    {"iso-10646-ucs-2", "UTF-16"},
    // Hebrew in logical order; the text decoder decides about display order from the name it was given.
    {"logical", "ISO-8859-8-I"},
    {"iso8859-8-i", "ISO-8859-8-I"},
    {"iso-8859-8-i", "ISO-8859-8-I"},
    {"iso_8859-8-i", "ISO-8859-8-I"},
    {"csiso88598i", "ISO-8859-8-I"},
    {"iso8859-8", "ISO-8859-8"},
    {"ibm852", "IBM852"},
    {"cp852", "IBM852"},
    {"ibm866", "IBM866"},
    {"cp866", "IBM866"},
    {"koi8-u", "KOI8-U"},
    {"koi8u", "KOI8-U"},
    {"koi8-r", "KOI8-R"},
    {"koi8r", "KOI8-R"},
    {"koi8", "KOI8-R"},
    {"cp1250", "windows-1250"},
    {"cp1251", "windows-1251"},
    {"cp1252", "windows-1252"},
    {"cp1253", "windows-1253"},
    {"cp1254", "windows-1254"},
    {"cp1255", "windows-1255"},
    {"cp1256", "windows-1256"},
    {"cp1257", "windows-1257"},
    {"cp1258", "windows-1258"},
    {"latin1", "ISO-8859-1"},
    {"iso8859-1", "ISO-8859-1"},
    {"iso8859-2", "ISO-8859-2"},
    {"iso8859-3", "ISO-8859-3"},
    {"iso8859-4", "ISO-8859-4"},
    {"iso8859-5", "ISO-8859-5"},
    {"iso8859-6", "ISO-8859-6"},
    {"iso8859-7", "ISO-8859-7"},
    {"iso8859-9", "ISO-8859-9"},
    {"iso8859-10", "ISO-8859-10"},
    {"iso8859-13", "ISO-8859-13"},
    {"iso8859-14", "ISO-8859-14"},
    {"iso8859-15", "ISO-8859-15"},
    {"iso8859-16", "ISO-8859-16"},
    {"tis620", "TIS-620"},
    {"tis-620", "TIS-620"},
    {"iso-8859-11", "TIS-620"},
    {"iso8859-11", "TIS-620"},
    {"big5-hkscs", "Big5-HKSCS"},
    {"euc-kr", "EUC-KR"},
    {"euckr", "EUC-KR"},
    {"gb2312", "GB2312"},
    {"gbk", "GBK"},
    {"gb18030", "GB18030"},
    {"ascii", "US-ASCII"},
    {"us-ascii", "US-ASCII"},
};

QTextCodec* lookupAlias(const QByteArray& lowered)
{
    for (const Alias& alias : s_aliases) {
        if (lowered == alias.name) {
            return QTextCodec::codecForName(alias.codec);
        }
    }
    return nullptr;
}

} // namespace

QTextCodec* ZCharsets::fallbackCodec()
{
    return QTextCodec::codecForMib(4);
}

QTextCodec* ZCharsets::codecForName(const QString& name, bool& ok)
{
    ok = false;
    const QByteArray lowered = name.trimmed().toLower().toLatin1();
    // A name is plain ASCII text; anything else (or an embedded NUL) cannot name a character set.
    if (lowered.isEmpty() || lowered.size() > 64 || lowered.contains('\0')) {
        return fallbackCodec();
    }
    for (const char c : lowered) {
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) > 0x7e) {
            return fallbackCodec();
        }
    }
    QTextCodec* codec = lookupAlias(lowered);
    if (!codec) {
        codec = QTextCodec::codecForName(lowered);
    }
    if (!codec) {
        return fallbackCodec();
    }
    ok = true;
    return codec;
}

QTextCodec* ZCharsets::codecForName(const QString& name)
{
    bool ok = false;
    return codecForName(name, ok);
}
