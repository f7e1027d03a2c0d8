#ifndef SARV_UNICODE_SUPPORT_H
#define SARV_UNICODE_SUPPORT_H

#include <cstdint>

namespace Sarv {

// The host's character classification and case mapping. The engine keeps its own compiled-in tables (they
// agree with the host's for the BMP) and the full case mapping of ECMAScript, so these are stored for the
// host's sake and not consulted by the engine.
class UnicodeSupport {
public:
    using CharCategoryFunction = bool (*)(int c);
    using StringConversionFunction = int (*)(uint16_t* string, int length, uint16_t*& destIfNeeded);

    static void setIdentStartChecker(CharCategoryFunction function);
    static void setIdentPartChecker(CharCategoryFunction function);
    static void setToLowerFunction(StringConversionFunction function);
    static void setToUpperFunction(StringConversionFunction function);

    static CharCategoryFunction identStartChecker();
    static CharCategoryFunction identPartChecker();
    static StringConversionFunction toLowerFunction();
    static StringConversionFunction toUpperFunction();
};

} // namespace Sarv

#endif
