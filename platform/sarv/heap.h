#ifndef SARV_HEAP_H
#define SARV_HEAP_H

#include <cstddef>

namespace Sarv {

// The process's one script heap. It is made on first use and goes when no interpreter and no pin is left;
// shutdown() ends it in any case, runs every finalizer and logs the pins still held.
class Heap {
public:
    static constexpr std::size_t defaultMemoryCap = std::size_t(1) << 30;

    static void shutdown();
    static bool exists();
    // Past the cap the engine collects once more and then throws a RangeError.
    static void setMemoryCap(std::size_t bytes);
    static std::size_t memoryCap();
    static std::size_t allocatedBytes();
};

// Every object C++ creates is anchored in the innermost open scope until the scope ends, since the engine
// does not look at the C stack. Entry points open one; binding code making objects outside script opens
// its own. A LocalScope inside a loop releases the anchors of each round.
class EntryScope {
public:
    EntryScope();
    ~EntryScope();
    EntryScope(const EntryScope&) = delete;
    EntryScope& operator=(const EntryScope&) = delete;

private:
    int m_anchorTop;
    int m_generation;
};

class LocalScope {
public:
    LocalScope();
    ~LocalScope();
    LocalScope(const LocalScope&) = delete;
    LocalScope& operator=(const LocalScope&) = delete;

private:
    int m_anchorTop;
    int m_generation;
};

} // namespace Sarv

#endif
