#ifndef ORVEL_CORE_SCOPE_EXIT_H
#define ORVEL_CORE_SCOPE_EXIT_H

#include <utility>

namespace orvel {

// Runs a function when the scope ends, however it ends: for the counts and states that must be
// put back even when a host callback (a listener, a node filter) throws through the engine.
template <class F> class ScopeExit {
public:
    explicit ScopeExit(F f)
        : m_f(std::move(f))
    {
    }
    ~ScopeExit()
    {
        if (m_active)
            m_f();
    }
    ScopeExit(const ScopeExit&) = delete;
    ScopeExit& operator=(const ScopeExit&) = delete;

    void dismiss() { m_active = false; }

private:
    F m_f;
    bool m_active = true;
};

} // namespace orvel

#endif
