#ifndef SARV_COLLECTOR_H
#define SARV_COLLECTOR_H

namespace Sarv {

class JSValue;

class Collector {
public:
    // Keeps an object alive until the same number of unprotect calls; other values need nothing.
    static void protect(const JSValue& value);
    static void unprotect(const JSValue& value);
    // One full collection. True when it freed something (engine bytes or live host objects went down);
    // a freed object may release others on the next run, so callers repeat until false.
    static bool collect();
    // The full collections run so far in this process: what measurements of teardown count.
    static unsigned long long collections();
};

} // namespace Sarv

#endif
