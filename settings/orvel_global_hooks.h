#ifndef ORVEL_SETTINGS_ORVEL_GLOBAL_HOOKS_H
#define ORVEL_SETTINGS_ORVEL_GLOBAL_HOOKS_H

namespace orvel {

// The process-wide tables of other subsystems that the registry brings up with its first user and
// releases with its last one. The registry starts with the functions of the subsystems that exist;
// a step without one is skipped, and tests may install recording doubles. The registry calls them
// in the order below.
enum class GlobalHook {
    // Start-up.
    CacheInit, // the memory cache; may load icons through OrvelGlobal::iconLoader()
    // (here the registry builds the name-id tables and points the empty-name handles at them)
    SvgNameTableInit, // needs the name-id tables
    // Tear-down.
    ScriptHeapShutdown, // first: finalizers of script objects may still release DOM objects
    StyleSelectorClear,
    RenderStyleCleanup,
    RenderObjectCleanup,
    PaintBufferPools,
    MediaFeatureTable,
    CacheClear,
    ThaiBreakerUnload,
    // (last the registry frees the arena's spare chunks)
    Count
};

using GlobalHookFunction = void (*)();

// Installs (or, with null, removes) the function of one step; returns the previous one.
GlobalHookFunction setGlobalHook(GlobalHook step, GlobalHookFunction function);
GlobalHookFunction globalHook(GlobalHook step);

} // namespace orvel

#endif
