// A page with a script: the input, as UTF-8, is the body of one inline script in a small page that
// holds the usual kinds of content (text, a form, a table, a frame, SVG with a use and a gradient),
// run as `orvel-dump --scripts` runs a page, under a short time limit and a memory budget, with its
// timers run afterwards (orvelFuzz::runScriptPage). An end tag of the script in the input is kept
// inside the script, so that the input stays script and never becomes markup.

#include "fuzz/fuzz_support.h"

namespace {

constexpr int maxScriptBytes = 64 * 1024;

const char s_before[] = "<!DOCTYPE html><html><head><title>t</title><style>p{color:red}.c{float:left}</style></head>"
                        "<body><div id=a class=c><p id=p>text <b>bold</b> <a href=#x name=x>link</a></p>"
                        "<form id=f name=f><input id=i name=i value=v><select id=s><option>1<option selected>2"
                        "</select><textarea id=ta>t</textarea><button id=bt>b</button></form>"
                        "<table id=t><tr><td>1<td>2</tr></table><ul id=u><li>a<li>b</ul>"
                        "<iframe id=fr name=fr></iframe><canvas id=cv width=20 height=20></canvas>"
                        "<svg id=g xmlns='http://www.w3.org/2000/svg' xmlns:xlink='http://www.w3.org/1999/xlink'"
                        " width=50 height=50><defs><linearGradient id=lg><stop offset=0 stop-color=red/>"
                        "</linearGradient><g id=sg><rect id=r width=5 height=5 fill='url(#lg)'/></g></defs>"
                        "<use id=us xlink:href='#sg'/><path id=pa d='M0 0L10 10'/><text id=tx>s</text></svg>"
                        "</div><script>";
const char s_after[] = "</script><p id=after>after</p></body></html>";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(maxScriptBytes))
        return 0;
    QString script = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    script.replace(QLatin1String("</"), QLatin1String("<\\/"));
    orvelFuzz::runScriptPage(QLatin1String(s_before) + script + QLatin1String(s_after));
    return 0;
}
