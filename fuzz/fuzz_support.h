#ifndef ORVEL_FUZZ_FUZZ_SUPPORT_H
#define ORVEL_FUZZ_FUZZ_SUPPORT_H

// What every fuzz target shares: one application on the offscreen platform, one registry
// reference and the default style sheets, all made once per process so that small inputs run
// fast; and small helpers to cut an input into the pieces a target feeds.

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

class OrvelPart;

namespace DOM {
class DocumentImpl;
}

namespace orvelFuzz {

// Makes the process-wide environment on the first call; later calls do nothing. Targets that
// build render trees ask for widgets: form controls are widgets.
void ensureEnvironment(bool widgets = false);

// The input as bytes (no copy is kept past the call).
inline QByteArray bytesOf(const uint8_t* data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char*>(data), int(size));
}

// The input decoded as the engine decodes a page that declares nothing.
QString decodedText(const QByteArray& bytes);

// A chunk size taken from the input's first byte, so the fuzzer explores chunk boundaries too.
int chunkSizeFrom(const QByteArray& bytes);

// Parses markup into a new HTML or XML document (referenced for the caller), in chunks.
DOM::DocumentImpl* parseHTMLDocument(const QString& text, int chunkSize);
DOM::DocumentImpl* parseXMLDocument(const QString& text, int chunkSize);

// Computes every element's style with the document's own style selector, from the root down.
void styleDocument(DOM::DocumentImpl* document);

// Writes the HTML page into a new document of a view 800 by 600 pixels in pieces cut at the
// given offsets, laying it out after each piece as the component does while a page loads; then
// finishes it, lays it out and paints it (at most 2,000 px of it) into an offscreen image through
// the root layer. The view lives as long as the process; nothing is loaded from outside. Needs the
// widget environment.
void layOutAndPaint(const QString& page, std::vector<int> cuts = {});

// Shows the HTML page as a host does, in a part of its own with scripts on, at an http address of
// its own: written in one piece and run until the part completes (a page that never does is cut off
// after a bounded number of loop turns); then the view, 800 by 600 pixels, is laid out and painted,
// inspect sees the part, and the part is deleted. A page whose script closed its window has no part
// left by then: inspect is not called and the answer is false. Needs the widget environment.
bool showScriptedPage(const QString& page, const std::function<void(OrvelPart*)>& inspect = {});

// Loads the page (HTML, or another kind by its MIME type: an SVG drawing as image/svg+xml) into the
// process's one scripting part as `orvel-dump --scripts` runs a page:
// its scripts run while it loads, dialogs show nothing, a script busy for longer than the short time
// limit is stopped, and nothing is fetched from a network (the page's address is a missing local
// file). Then the page is laid out and its timers get a bounded number of turns, each a second later
// on the timers' own clock, so that every timer of a second or less comes due without real waiting.
// The page's scripts may hold at most scriptMemoryLimit bytes of texts and buffers, and the script
// heap is capped likewise, so that no input takes more memory than the fuzzer allows. Needs the
// widget environment, which the first call makes.
constexpr unsigned scriptTimeLimitMs = 200;
constexpr unsigned long long scriptMemoryLimit = 256ull * 1024 * 1024;
constexpr int scriptTimerTurns = 16;
void runScriptPage(const QString& page, const QString& mimeType = QStringLiteral("text/html"));
// The part runScriptPage loads into, made on first use.
OrvelPart* scriptingPart();

} // namespace orvelFuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

#endif
