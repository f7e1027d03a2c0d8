// Cookie header lines from servers and scripts into a store kept in memory only, then read back
// for the page's URLs.

#include "fuzz/fuzz_support.h"
#include "platform/cookies/zcookie_server.h"

#include <QList>
#include <QUrl>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment();
    static ZCookieServer store; // no storage path: nothing touches the disk
    static const char* const urls[]
        = {"http://www.example.test/a/b", "https://example.test/", "http://10.0.0.1/", "https://sub.example.co.uk/x"};
    if (size < 1)
        return 0;
    const QUrl url {QString::fromLatin1(urls[data[0] % 4])};
    const QByteArray input = orvelFuzz::bytesOf(data + 1, size - 1);
    const QList<QByteArray> lines = input.split('\n');
    store.addHttpCookies(url, lines);
    for (const QByteArray& line : lines)
        store.addCookies(url.toString(), QByteArray("Set-Cookie: ") + line, 0);
    store.findCookiesForHttp(url);
    store.findDOMCookies(url.toString(), 0);
    store.clear();
    return 0;
}
