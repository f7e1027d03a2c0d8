#ifndef ORVEL_CORE_NEIGHBOURS_SARV_WINDOW_H
#define ORVEL_CORE_NEIGHBOURS_SARV_WINDOW_H

// The script window object of a component, as far as the component asks it about the windows
// that the pop-up policy blocked. The window bindings own the class; until they land this is
// its interface with an installable lookup (none installed: no part has a window object).

#include <functional>

namespace Vessa {
class ReadOnlyPart;
}

namespace Sarv {

class Window {
public:
    virtual ~Window() = default;
    // Opens every window request that the pop-up policy blocked, with its URL, name and features.
    virtual void openBlockedWindows() = 0;
    virtual void forgetBlockedWindows() = 0;

    using Lookup = std::function<Window*(Vessa::ReadOnlyPart* part)>;
    static void setLookup(const Lookup& lookup) { s_lookup() = lookup; }
    // The window object of the part, null without a script environment.
    static Window* retrieveWindow(Vessa::ReadOnlyPart* part) { return s_lookup() ? s_lookup()(part) : nullptr; }

private:
    static Lookup& s_lookup()
    {
        static Lookup lookup;
        return lookup;
    }
};

} // namespace Sarv

#endif
