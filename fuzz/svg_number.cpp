// The SVG number readers: the float and the double reader take the same characters, and agree
// within float rounding wherever the value fits a float.

#include "fuzz/fuzz_support.h"
#include "svg/svg_number_parser.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Prints the broken property, then aborts, so that the fuzzer keeps the input as a crash.
void check(bool holds, const char* property)
{
    if (!holds) {
        std::fprintf(stderr, "svg_number: %s\n", property);
        std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), int(size));
    const QChar* cursor = text.unicode();
    const QChar* end = cursor + text.size();
    while (cursor < end) {
        // The three readers start at the same character but move their own cursor, so the end
        // positions can be compared afterwards.
        const QChar* floatCursor = cursor;
        const QChar* doubleCursor = cursor;
        const QChar* bareCursor = cursor;
        float number = 0;
        double coordinate = 0;
        float bare = 0;
        const bool floatRead = Virel::readNumber(floatCursor, end, number, true);
        const bool doubleRead = Virel::readCoordinate(doubleCursor, end, coordinate);
        const bool bareRead = Virel::readNumber(bareCursor, end, bare, false);
        check(floatRead == bareRead, "separator skipping changed the verdict");
        // The rule goes one way. A text such as 1e39 lies above FLT_MAX, so the double reader may
        // take it while the float reader refuses.
        check(!floatRead || doubleRead, "a float read where the double failed");
        if (floatRead) {
            check(floatCursor == doubleCursor, "the readers consumed different characters");
            // The bare reader leaves a following separator alone, so it may stop earlier than the
            // others but never later.
            check(bareCursor <= floatCursor && bare == number, "the separator changed the number");
            check(std::isfinite(number), "a float reader gave a value that is not finite");
            check(number == float(coordinate), "the readers disagree beyond float rounding");
        } else if (doubleRead) {
            check(std::isfinite(coordinate), "the double reader gave a value that is not finite");
            check(std::fabs(coordinate) > double(FLT_MAX), "the float reader refused a value that fits a float");
        }
        // The loop depends on this: a successful read of no characters would leave cursor in place
        // for ever.
        if (doubleRead)
            check(doubleCursor > cursor, "a number of no characters");
        // Where nothing can be read the scan moves on by one character, so numbers behind stray
        // text are reached too.
        cursor = doubleRead ? doubleCursor : cursor + 1;
    }
    return 0;
}
