/*
 * Keeps a reference-counted registry for state shared across the process. The first ref, which
 * registering a part or a document also makes, creates the OrvelGlobal object, whose constructor
 * builds the tables. The deref that brings the count to zero deletes it, and its destructor frees
 * the shared objects and runs the tear-down steps. Steps of other subsystems go through a table of
 * function pointers, so each can be replaced or left out. The shared objects are created on first
 * request.
 */
#include "settings/orvel_global.h"

#include "core/chunk_pool.h"
#include "core/name_id_table.h"
#include "loader/cache.h"
#include "platform/sarv/heap.h"
#include "platform/zcoreaddons/zabout_data.h"
#include "platform/zi18n/zi18n.h"
#include "platform/ziconthemes/zicon_loader.h"
#include "rendering/paint_buffer.h"
#include "rendering/render_object.h"
#include "rendering/thai_breaker.h"
#include "settings/orvel_global_hooks.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"
#include "settings/orvel_version.h"
#include "style/css_style_selector.h"
#include "style/media_matcher.h"
#include "style/render_style.h"
#include "svg/svg_names.h"

#include <algorithm>

namespace orvel {

namespace {

// The steps of the subsystems that have landed are wired here; tests may swap any of them for a
// recording double. Function addresses only: nothing runs while the library loads.
GlobalHookFunction s_hooks[int(GlobalHook::Count)] = {
    &Cache::init, // CacheInit
    &Virel::SVGNameTable::init, // SvgNameTableInit
    &Sarv::Heap::shutdown, // ScriptHeapShutdown
    &CSSStyleSelector::clear, // StyleSelectorClear
    &RenderStyle::cleanup, // RenderStyleCleanup
    &RenderObject::cleanup, // RenderObjectCleanup
    &PaintBuffer::cleanup, // PaintBufferPools
    &releaseMediaFeatureTable, // MediaFeatureTable
    &Cache::clear, // CacheClear
    &releaseThaiBreaker, // ThaiBreakerUnload
};
// Entries belong to steps by position alone, so a step added to the enum needs its function at the
// same place in the table. The count catches a change in the number of steps but not two swapped
// entries.
static_assert(int(GlobalHook::Count) == 10, "one entry a step");

void runHook(GlobalHook step)
{
    if (GlobalHookFunction function = s_hooks[int(step)])
        function();
}

} // namespace

// The previous function is returned so that a test can put it back afterwards. The step indexes
// the table unchecked, so Count itself is not a valid argument.
GlobalHookFunction setGlobalHook(GlobalHook step, GlobalHookFunction function)
{
    GlobalHookFunction& slot = s_hooks[int(step)];
    const GlobalHookFunction previous = slot;
    slot = function;
    return previous;
}

GlobalHookFunction globalHook(GlobalHook step)
{
    return s_hooks[int(step)];
}

} // namespace orvel

using orvel::GlobalHook;
using orvel::runHook;

OrvelGlobal* OrvelGlobal::s_self = nullptr;
qint64 OrvelGlobal::s_refcnt = 0;
ZIconLoader* OrvelGlobal::s_iconLoader = nullptr;
ZAboutData* OrvelGlobal::s_about = nullptr;
OrvelSettings* OrvelGlobal::s_settings = nullptr;
std::list<OrvelPart*>* OrvelGlobal::s_parts = nullptr;
std::list<DOM::DocumentImpl*>* OrvelGlobal::s_docs = nullptr;

OrvelGlobal::OrvelGlobal()
{
    // The object is published and counted before the tables are built, so a ref made meanwhile
    // only adds to the count and does not create a second registry.
    const bool first = s_refcnt == 0;
    s_self = this;
    ++s_refcnt;
    // A second registry object made directly takes its reference but finds the tables up.
    if (first)
        initGlobalTables();
}

OrvelGlobal::~OrvelGlobal()
{
    // An object that a later one has replaced as s_self gives back its own reference through deref
    // and does not release the shared state itself.
    if (s_self != this) {
        deref();
        return;
    }
    releaseGlobalState();
    // Whether we got here through deref or through a plain delete, nothing may point at us now.
    s_self = nullptr;
    s_refcnt = 0;
}

void OrvelGlobal::initGlobalTables()
{
    runHook(GlobalHook::CacheInit);
    DOM::buildNamespaceTable();
    DOM::buildPrefixTable();
    DOM::buildLocalNameTable();
    DOM::emptyLocalNameId.setId(0);
    DOM::emptyPrefixId.setId(DOM::emptyPrefix);
    DOM::emptyNamespaceId.setId(DOM::emptyNamespace);
    runHook(GlobalHook::SvgNameTableInit);
}

void OrvelGlobal::releaseGlobalState()
{
    delete s_iconLoader;
    delete s_about;
    delete s_settings;
    // Allocated by OrvelSettings::availableFamilies() but freed here with the other process-wide
    // state. It is null when nobody asked for the list, which delete accepts.
    delete OrvelSettings::avFamilies;
    delete s_parts;
    delete s_docs;
    // Cleared before the hooks run: a hook that deregisters a part or document then finds no list
    // and returns, instead of touching freed memory or dropping a reference in the middle of the
    // tear-down.
    s_iconLoader = nullptr;
    s_about = nullptr;
    s_settings = nullptr;
    s_parts = nullptr;
    s_docs = nullptr;
    OrvelSettings::avFamilies = nullptr;

    runHook(GlobalHook::ScriptHeapShutdown);
    runHook(GlobalHook::StyleSelectorClear);
    runHook(GlobalHook::RenderStyleCleanup);
    runHook(GlobalHook::RenderObjectCleanup);
    runHook(GlobalHook::PaintBufferPools);
    runHook(GlobalHook::MediaFeatureTable);
    runHook(GlobalHook::CacheClear);
    runHook(GlobalHook::ThaiBreakerUnload);
    orvel::ChunkPool::finishAll();
}

void OrvelGlobal::ref()
{
    // s_self is tested as well because the last deref sets the count to 0 before it deletes the
    // object; a ref during that tear-down must not build a new registry.
    if (s_refcnt != 0 || s_self) {
        ++s_refcnt;
        return;
    }
    new OrvelGlobal; // becomes s_self and takes the first reference; deref deletes it
}

void OrvelGlobal::deref()
{
    if (s_refcnt <= 0) {
        // An unbalanced release would leave a negative count behind, and the next ref would then
        // skip building the registry.
        qCWarning(orvelLoggingCategory) << "OrvelGlobal::deref without a reference";
        return;
    }
    // From 2 the count drops to 1 and nothing else happens; from 1 it drops to 0 and the
    // destructor releases the shared state.
    if (s_refcnt-- == 1 && s_self) {
        delete s_self;
        s_self = nullptr;
    }
}

namespace {

// Each listed item stands for exactly one reference. Registering the same part twice adds 1 to the
// count, not 2, and a single deregistration takes it back. The list pointer is passed by reference
// because the list is created here on first use.
template <typename T> void registerIn(std::list<T*>*& list, T* item)
{
    if (!list)
        list = new std::list<T*>;
    if (std::find(list->begin(), list->end(), item) != list->end())
        return;
    list->push_back(item);
    OrvelGlobal::ref();
}

template <typename T> void deregisterFrom(std::list<T*>*& list, T* item)
{
    if (!list)
        return;
    const auto before = list->size();
    list->remove(item);
    // An unchanged size means that the item was not listed. Returning then keeps an unmatched
    // deregistration from taking away somebody else's reference.
    if (list->size() == before)
        return;
    // The list is dealt with before deref, which may tear the registry down and delete the lists
    // itself.
    if (list->empty()) {
        delete list;
        list = nullptr;
    }
    OrvelGlobal::deref();
}

} // namespace

void OrvelGlobal::registerPart(OrvelPart* part)
{
    registerIn(s_parts, part);
}

void OrvelGlobal::deregisterPart(OrvelPart* part)
{
    deregisterFrom(s_parts, part);
}

void OrvelGlobal::registerDocumentImpl(DOM::DocumentImpl* document)
{
    registerIn(s_docs, document);
}

void OrvelGlobal::deregisterDocumentImpl(DOM::DocumentImpl* document)
{
    deregisterFrom(s_docs, document);
}

ZAboutData* OrvelGlobal::aboutData()
{
    // The request takes no reference, so the pointer is valid only until the tear-down deletes the
    // object.
    if (s_about)
        return s_about;
    s_about = new ZAboutData(QStringLiteral("orvel"), zi18nd("orvel5", "Orvel"), orvel::versionString(),
        zi18nd("orvel5", "Embeddable HTML component"), ZAboutData::License_LGPL, QString(), QString(), QString(),
        QStringLiteral("orvel-bugs@fenwa.invalid"));
    s_about->setTranslationDomain("orvel5");
    static const char* const authors[][2] = {
        {"Orvel document model team", "dom@fenwa.invalid"},
        {"Orvel parser team", "parser@fenwa.invalid"},
        {"Orvel style team", "style@fenwa.invalid"},
        {"Orvel layout team", "layout@fenwa.invalid"},
        {"Orvel rendering team", "rendering@fenwa.invalid"},
        {"Orvel scripting team", "scripting@fenwa.invalid"},
        {"Orvel loader team", "loader@fenwa.invalid"},
        {"Orvel images team", "images@fenwa.invalid"},
        {"Orvel SVG team", "svg@fenwa.invalid"},
    };
    for (const auto& author : authors)
        s_about->addAuthor(QLatin1String(author[0]), QString(), QLatin1String(author[1]));
    return s_about;
}

ZIconLoader* OrvelGlobal::iconLoader()
{
    // Creates the about data on the way if needed, since it supplies the component name.
    if (!s_iconLoader)
        s_iconLoader = new ZIconLoader(aboutData()->componentName(), QStringList(), nullptr);
    return s_iconLoader;
}

OrvelSettings* OrvelGlobal::defaultHTMLSettings()
{
    // The constructor reads the configuration, a cost that falls on the first caller. Later
    // callers share the object and see changes made to it.
    if (!s_settings)
        s_settings = new OrvelSettings;
    return s_settings;
}

void OrvelGlobal::finalCheck() { }
