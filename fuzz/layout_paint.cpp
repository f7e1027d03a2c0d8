// A page laid out and painted. The input is a header and a page: the first byte's low two bits
// give a number of split points (0 to 3), the next bytes as many split positions (each a fraction
// of the page in 256ths), the rest the page itself, HTML with any style sheets it holds, cut at
// 16 KiB. The page is written in pieces at those points with a layout after each, as the
// component lays a page out on its timer while it loads, then finished, laid out at a fixed width
// and painted into an offscreen image through the root layer.
//
// One view lives for the whole run and each input gets a fresh document on it, so that small
// inputs run quickly; nothing is loaded from outside (the document has no address to resolve
// against).

#include "fuzz/fuzz_support.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int maxPageBytes = 16 * 1024;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    orvelFuzz::ensureEnvironment(true);
    const QByteArray bytes = orvelFuzz::bytesOf(data, size);
    if (bytes.isEmpty())
        return 0;
    const int splits = static_cast<unsigned char>(bytes.at(0)) & 3;
    if (bytes.size() < 1 + splits)
        return 0;
    const QString page = orvelFuzz::decodedText(bytes.mid(1 + splits, maxPageBytes));
    std::vector<int> cuts;
    for (int i = 0; i < splits; ++i)
        cuts.push_back(int(qint64(page.size()) * static_cast<unsigned char>(bytes.at(1 + i)) / 256));
    std::sort(cuts.begin(), cuts.end());
    orvelFuzz::layOutAndPaint(page, cuts);
    return 0;
}
