// A page with a script: one inline script in a small page that holds the usual kinds of content
// (text, a form, a table, a frame, a canvas, SVG with a use and a gradient), run as
// `orvel-dump --scripts` runs a page, under a short time limit and a memory budget, with its timers
// run afterwards (orvelFuzz::runScriptPage).
//
// The script is made from the input in one of two ways. An input that starts with "//js" is the
// script's text itself, as UTF-8. Any other input is a program: each byte picks a DOM operation from
// the table below and the bytes after it its operands (nodes of a pool that holds the page's nodes and
// every node the script made or reached, names, texts, markup and numbers), so that nearly every input
// is a script that runs and changes the tree: nodes made, moved, cloned and removed, markup and styles
// set, listeners that change the tree while an event is dispatched, timers that do so later, and the
// layout read in between. An end tag of the script in either form stays inside the script. With
// ORVEL_FUZZ_SHOW_SCRIPT set in the environment each script is printed on standard error.

#include "fuzz/fuzz_support.h"

#include <QStringList>

#include <cstdio>

namespace {

constexpr int maxScriptBytes = 64 * 1024;
// Counts top-level statements only. Each may hold up to 3 nested ones, and those 3 more each, so
// one can grow to 1 + 3 + 9 = 13 statements and a script to 3,900.
constexpr int maxStatements = 300;
// Listeners and timers hold statements of their own, to this depth.
constexpr int maxNesting = 2;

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
// This paragraph is parsed once the inline script has run, so the prelude's pool doesn't hold it
// and a lookup of the id after finds nothing at first; keep() drops the null. Code of a timer or
// listener that runs later can still reach it.
const char s_after[] = "</script><p id=after>after</p></body></html>";

// The program's helpers: the node pool and its accessors, and events of each family.
const char s_prelude[] = "var n = [document, window], all = document.getElementsByTagName('*');"
                         "for (var k = 0; k < all.length; ++k) n.push(all[k]);"
                         "function N(i) { return n[i % n.length]; }"
                         "function keep(x) { if (x && typeof x == 'object' && n.length < 4000) n.push(x); return x; }"
                         "function ev(type) { var e;"
                         "  if (/click|mouse/.test(type)) { e = document.createEvent('MouseEvents');"
                         "    e.initMouseEvent(type, true, true, window, 1, 1, 1, 1, 1, false, false, false, false, 0,"
                         " null); }"
                         "  else { e = document.createEvent('Events'); e.initEvent(type, true, true); } return e; }\n";

const char* const s_tags[] = {"div", "p", "span", "b", "table", "tr", "td", "tbody", "ul", "li", "form", "input",
    "select", "option", "textarea", "iframe", "img", "a", "style", "canvas", "marquee", "br", "pre", "bdo", "button",
    "label", "fieldset", "legend", "ol", "dl", "h1", "object", "embed", "frameset", "caption", "col", "thead"};
const char* const s_svgTags[] = {"svg", "g", "use", "rect", "path", "circle", "ellipse", "line", "polyline", "polygon",
    "text", "tspan", "textPath", "linearGradient", "radialGradient", "stop", "pattern", "clipPath", "marker", "image",
    "defs", "symbol", "switch", "a", "style", "script"};
// The doubled backslashes leave the escapes to the script's own string literals. That way a NUL
// doesn't end the C string, and a lone surrogate, which UTF-8 can't encode, still reaches the DOM.
const char* const s_texts[] = {"", "x", "text of words", "\\u202e\\u05d0\\u0627 mixed", "\\u0000",
    "long long long long long long long long long long long long long long long long long", "\\ud800", "a\\nb\\tc",
    "<b>not markup</b>", "&amp;"};
const char* const s_markup[]
    = {"", "<b>x</b>", "<p>a<p>b", "<table><tr><td>c</table>", "<div><span>d</div>", "<svg><rect/></svg>",
        "<select><option>o</select>", "<iframe></iframe>", "<img src=missing.png>", "<marquee>m</marquee>",
        "<form><input></form>", "<ul><li>l<li>m</ul>", "<!-- c -->", "<bdo dir=rtl>r</bdo>", "<textarea>t</textarea>",
        "<style>p{float:right}</style>", "<a href=#y>y</a>", "<br><br>", "<pre>\\n\\n</pre>", "<object></object>"};
const char* const s_attributes[] = {"id", "class", "style", "href", "d", "width", "height", "transform", "viewBox",
    "fill", "stroke", "src", "name", "value", "dir", "colspan", "rowspan", "points", "x", "y", "r", "offset", "type",
    "selected", "disabled", "size", "multiple", "onclick", "xlink:href", "preserveAspectRatio"};
// Some values matter only with a certain attribute or node. As onclick, the removeChild text makes
// a handler that takes its own element out during the dispatch. On the page's use element, #us
// refers to itself and #g to the svg around it, which gives circular references.
const char* const s_values[] = {"", "0", "-1", "1e38", "NaN", "100%", "a", "#sg", "#g", "#us", "url(#lg)",
    "M0 0L10 10Z", "M1e30 1e30 A5 5 0 1 1 -1e30 1e30", "0 0 10 10", "0 0 0 0", "rotate(45) scale(1e10)", "rtl",
    "2147483647", "red", "display:none", "float:left;width:10px", "position:absolute;overflow:scroll",
    "this.parentNode.removeChild(this)", "missing.png", "1 2 3 4 5", "xMidYMid slice", "text", "password"};
const char* const s_styles[] = {"", "display:none", "display:block", "display:inline", "display:table-cell",
    "display:list-item", "float:left", "float:right", "position:absolute", "position:fixed", "position:relative",
    "overflow:hidden", "overflow:scroll", "width:1e9px", "width:-5px", "height:100%", "opacity:0.5", "white-space:pre",
    "direction:rtl;unicode-bidi:bidi-override", "columns:3", "content:counter(c)", "visibility:hidden",
    "font-size:1000px", "text-transform:uppercase", "clear:both", "z-index:-1"};
// The names with click or mouse in them become MouseEvents in the prelude's ev(); the rest,
// keydown included, are plain Events. The DOM mutation names can also fire from the operations
// themselves, so a listener may change the tree in the middle of an insertion or removal.
const char* const s_events[] = {"click", "mousedown", "mouseup", "mouseover", "DOMNodeInserted", "DOMNodeRemoved",
    "DOMSubtreeModified", "DOMAttrModified", "DOMCharacterDataModified", "load", "focus", "blur", "change", "submit",
    "reset", "select", "input", "keydown", "x"};
const char* const s_numbers[] = {"0", "1", "2", "3", "-1", "5", "10", "100", "1e9", "-1e9", "2147483647", "4294967295",
    "NaN", "1e308", "0.5", "65536"};
const char* const s_ids[]
    = {"a", "p", "f", "i", "s", "ta", "bt", "t", "u", "fr", "cv", "g", "lg", "sg", "r", "us", "pa", "tx", "after", "x"};
const char* const s_xpaths[]
    = {"//*", "//p", "..", "following::*", "ancestor-or-self::node()", "//text()", "id('a')//*", "count(//*)"};
const char* const s_positions[] = {"beforeBegin", "afterBegin", "beforeEnd", "afterEnd", "inside"};
const char* const s_properties[]
    = {"width", "height", "display", "color", "left", "margin-top", "float", "content", "font-size"};

// The array is taken by reference so that its length is deduced and any byte gives a valid index:
// with the 5 entries of s_positions, byte 7 gives 7 % 5 = 2, beforeEnd. Adding, removing or moving
// a table entry therefore changes the scripts that stored inputs make.
template <size_t N> const char* pick(const char* const (&table)[N], unsigned char byte)
{
    return table[byte % N];
}

// Reads the input a byte at a time; past its end every byte reads as 0, and done() says so.
class ProgramInput {
public:
    ProgramInput(const uint8_t* data, size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    // The zeros let an operation that the input cuts short still be completed: a lone byte 4 gives
    // N(0).appendChild(N(0)), which throws and is caught. Loops must test done(), since next()
    // doesn't signal the end.
    unsigned char next() { return m_at < m_size ? m_data[m_at++] : 0; }
    bool done() const { return m_at >= m_size; }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

QString quoted(const char* text)
{
    return QLatin1Char('\'') + QString::fromLatin1(text) + QLatin1Char('\'');
}

QString statement(ProgramInput& in, int depth);

// The index is resolved when the script runs: N() takes it modulo the pool's length at that
// moment, so one byte may name different nodes as the pool grows. N(0) is document, N(1) window
// and N(2) the html element.
QString node(ProgramInput& in)
{
    return QStringLiteral("N(%1)").arg(in.next());
}

QString number(ProgramInput& in)
{
    return QString::fromLatin1(pick(s_numbers, in.next()));
}

QString nested(ProgramInput& in, int depth)
{
    // At the limit the body is empty and no byte is consumed; the listener or timer is still made
    // but does nothing. This ends the recursion from statement() through operation() and back.
    if (depth >= maxNesting)
        return QString();
    QString body;
    const int count = 1 + in.next() % 3;
    for (int i = 0; i < count && !in.done(); ++i)
        body += statement(in, depth + 1);
    return body;
}

QString operation(ProgramInput& in, int depth)
{
    // Remainders 0 to 38 have a case and 39 falls to default. A doubled label, as with
    // appendChild, gives that operation about twice the share of bytes. Operands may be of the
    // wrong kind, since the pool also holds window, style objects and buffers; an exception from
    // that is caught by the try that statement() adds.
    switch (in.next() % 40) {
    case 0:
        return QStringLiteral("keep(document.createElement(%1))").arg(quoted(pick(s_tags, in.next())));
    case 1:
        return QStringLiteral("keep(document.createElementNS('http://www.w3.org/2000/svg', %1))")
            .arg(quoted(pick(s_svgTags, in.next())));
    case 2:
        return QStringLiteral("keep(document.createTextNode(%1))").arg(quoted(pick(s_texts, in.next())));
    case 3:
    case 4:
        return QStringLiteral("%1.appendChild(%2)").arg(node(in), node(in));
    case 5:
        return QStringLiteral("%1.insertBefore(%2, %3)").arg(node(in), node(in), node(in));
    case 6:
        return QStringLiteral("%1.removeChild(%2)").arg(node(in), node(in));
    case 7:
        return QStringLiteral("%1.replaceChild(%2, %3)").arg(node(in), node(in), node(in));
    case 8:
        return QStringLiteral("keep(%1.cloneNode(%2))").arg(node(in), QLatin1String(in.next() & 1 ? "true" : "false"));
    case 9:
        return QStringLiteral("%1.innerHTML = %2").arg(node(in), quoted(pick(s_markup, in.next())));
    case 10:
        return QStringLiteral("%1.textContent = %2").arg(node(in), quoted(pick(s_texts, in.next())));
    case 11:
        return QStringLiteral("%1.setAttribute(%2, %3)")
            .arg(node(in), quoted(pick(s_attributes, in.next())), quoted(pick(s_values, in.next())));
    case 12:
        // The setAttribute case above gives xlink:href no namespace; this one sets it in the XLink
        // namespace, where SVG elements look for it.
        return QStringLiteral("%1.setAttributeNS('http://www.w3.org/1999/xlink', 'xlink:href', '#' + %2)")
            .arg(node(in), quoted(pick(s_ids, in.next())));
    case 13:
        return QStringLiteral("%1.removeAttribute(%2)").arg(node(in), quoted(pick(s_attributes, in.next())));
    case 14:
        return QStringLiteral("%1.style.cssText = %2").arg(node(in), quoted(pick(s_styles, in.next())));
    case 15:
    case 16:
        // One arg() call with all operands replaces the markers in a single pass. Chained calls
        // would search the inserted text too, and table entries such as 100% hold percent signs.
        return QStringLiteral("%1.addEventListener(%2, function (e) { %3 }, %4)")
            .arg(node(in), quoted(pick(s_events, in.next())), nested(in, depth),
                QLatin1String(in.next() & 1 ? "true" : "false"));
    case 17:
    case 18:
        return QStringLiteral("%1.dispatchEvent(ev(%2))").arg(node(in), quoted(pick(s_events, in.next())));
    case 19:
        return QStringLiteral("%1.offsetWidth + %1.getBoundingClientRect().top + %1.offsetParent").arg(node(in));
    case 20:
        return QStringLiteral("setTimeout(function () { %1 }, %2)").arg(nested(in, depth), number(in));
    case 21:
        return QStringLiteral("%1.normalize()").arg(node(in));
    case 22:
        return QStringLiteral("keep(%1.splitText(%2))").arg(node(in), number(in));
    case 23:
        return QStringLiteral("%1.appendData(%2); %1.deleteData(%3, %4)")
            .arg(node(in), quoted(pick(s_texts, in.next())), number(in), number(in));
    case 24:
        return QStringLiteral("%1.focus(); %2.blur()").arg(node(in), node(in));
    case 25:
        // Start and end are picked independently; an end that lies before the start pulls the
        // start to it and leaves an empty range. The extracted fragment joins the pool, so later
        // statements can insert the cut-out nodes elsewhere.
        return QStringLiteral("var r = document.createRange(); r.setStart(%1, %2); r.setEnd(%3, %4);"
                              " keep(r.extractContents())")
            .arg(node(in), number(in), node(in), number(in));
    case 26:
        return QStringLiteral("%1.value = %2; %1.selectedIndex = %3")
            .arg(node(in), quoted(pick(s_texts, in.next())), number(in));
    case 27:
        return QStringLiteral("%1.options.length = %2").arg(node(in), number(in));
    case 28:
        // Marker %2 is both the rectangle's left edge and the arc's radius. With -1 the rectangle
        // is drawn, then arc() throws for the negative radius, and the fill and pixel read after
        // it don't run.
        return QStringLiteral("var c = %1.getContext('2d'); c.fillRect(%2, %3, %4, %5); c.arc(1, 1, %2, 0, 7);"
                              " c.fill(); c.getImageData(0, 0, 2, 2)")
            .arg(node(in), number(in), number(in), number(in), number(in));
    case 29:
        return QStringLiteral("window.getComputedStyle(%1, null).getPropertyValue(%2)")
            .arg(node(in), quoted(pick(s_properties, in.next())));
    case 30:
        return QStringLiteral("%1.scrollTop = %2; %1.scrollLeft = %2").arg(node(in), number(in));
    case 31:
        return QStringLiteral("var x = %1; keep(x.parentNode); keep(x.nextSibling); keep(x.firstChild);"
                              " keep(x.lastChild); keep(x.ownerDocument)")
            .arg(node(in));
    case 32:
        return QStringLiteral("%1.insertAdjacentHTML(%2, %3)")
            .arg(node(in), quoted(pick(s_positions, in.next())), quoted(pick(s_markup, in.next())));
    case 33:
        return QStringLiteral("keep(document.evaluate(%1, %2, null, 7, null).snapshotItem(0))")
            .arg(quoted(pick(s_xpaths, in.next())), node(in));
    case 34:
        // When both operands are the same node, the markup assigned is more than double what it
        // held, so ten repeats can grow it over a thousandfold. The time and memory limits of
        // runScriptPage bound this.
        return QStringLiteral("%1.innerHTML = %1.innerHTML + %2.outerHTML").arg(node(in), node(in));
    case 35:
        return QStringLiteral("keep(document.getElementById(%1))").arg(quoted(pick(s_ids, in.next())));
    case 36:
        return QStringLiteral("keep(%1.childNodes[%2]); keep(%1.attributes[0]); keep(%1.style)")
            .arg(node(in), number(in));
    case 37:
        return QStringLiteral("document.open(); document.write(%1); document.close();"
                              " all = document.getElementsByTagName('*'); for (var k = 0; k < all.length; ++k)"
                              " keep(all[k])")
            .arg(quoted(pick(s_markup, in.next())));
    case 38:
        // The three bytes must fit: length 10 with offset 2 works, while length 3 with offset 1
        // would end at 4, so set() throws and nothing is kept. A length of 1e9 is beyond the 256
        // MiB of scriptMemoryLimit.
        return QStringLiteral("var v = new Uint8Array(%1); v.set([1, 2, 3], %2); keep(v.subarray(%2, %1).buffer)")
            .arg(number(in), number(in));
    default:
        return QStringLiteral("%1.click()").arg(node(in));
    }
}

QString statement(ProgramInput& in, int depth)
{
    // Each statement has its own try, so an exception ends that statement alone and the rest of
    // the script still runs.
    return QStringLiteral("try { %1; } catch (e) { }\n").arg(operation(in, depth));
}

QString programFrom(const uint8_t* data, size_t size)
{
    ProgramInput in(data, size);
    QString script = QLatin1String(s_prelude);
    // For example, the bytes 0, 1, 31, 8 give two statements: one creates a p element, the next
    // puts the relatives of N(8), the page's first paragraph, into the pool. Bytes left after the
    // last allowed statement are ignored.
    for (int i = 0; i < maxStatements && !in.done(); ++i)
        script += statement(in, 0);
    return script;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > size_t(maxScriptBytes))
        return 0;
    const QByteArray bytes = orvelFuzz::bytesOf(data, size);
    // The js marker stays in the text, where its slashes start a script comment: the rest of the
    // first line doesn't run, so code has to begin on the second. This form gets no prelude, so
    // N(), keep() and ev() aren't defined for it.
    QString script = bytes.startsWith("//js") ? QString::fromUtf8(bytes) : programFrom(data, size);
    // Within a string literal an escaped slash is still a slash, so the markup entries reach
    // innerHTML unchanged. This has to come before the page's halves are joined on, or the end tag
    // in s_after would be escaped as well and the script element would not be closed there.
    script.replace(QLatin1String("</"), QLatin1String("<\\/"));
    // The script an input makes, to read when a finding needs explaining.
    static const bool show = qEnvironmentVariableIsSet("ORVEL_FUZZ_SHOW_SCRIPT");
    if (show)
        std::fprintf(stderr, "%s\n", script.toUtf8().constData());
    orvelFuzz::runScriptPage(QLatin1String(s_before) + script + QLatin1String(s_after));
    return 0;
}
