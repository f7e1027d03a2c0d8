/*
 * Turns a document's resource requests into shared cache objects. A URL is completed against the
 * document unless it already is, passes checkURL, and only then goes to the cache; a refused URL
 * gives null. mustReload decides from the cache policy, the expiry and the URLs already fetched
 * again whether a cached copy has to go. Preloads are counted on the objects and held in a set
 * until releasePreloads or the destructor gives them up.
 */
#include "loader/doc_loader.h"

#include "imageload/decoded_image.h"
#include "loader/cache.h"
#include "loader/cached_css_style_sheet.h"
#include "loader/cached_font.h"
#include "loader/cached_image.h"
#include "loader/cached_script.h"
#include "loader/cached_sound.h"
#include "loader/document_access.h"
#include "loader/loader.h"
#include "platform/rulo/zurl_authorized.h"
#include "settings/orvel_global.h"
#include "settings/orvel_settings.h"

namespace orvel {

namespace {
// Cache policies as the loader applies them: reuse until expired, or fetch each URL once more.
constexpr int policyVerify = 2;
constexpr int policyRefresh = 3;
constexpr int policyReload = 4;
} // namespace

DocLoader::DocLoader(OrvelPart* part, DOM::DocumentImpl* document)
    : m_creationDate(QDateTime::currentDateTime())
    , m_part(part)
    , m_document(document)
{
    // Has to come first: the next line uses the cache's list of loaders without testing it for
    // null.
    Cache::init();
    Cache::docLoaders()->push_back(this);
}

DocLoader::~DocLoader()
{
    // Requests hold a plain pointer to this loader, so they must be cancelled before it is gone.
    // The cache's pointers are tested here because either may be null by now.
    releasePreloads();
    if (Loader* loader = Cache::loader())
        loader->cancelRequests(this);
    if (std::list<DocLoader*>* loaders = Cache::docLoaders())
        loaders->remove(this);
}

QUrl DocLoader::completeURL(const DOM::DOMString& url) const
{
    return QUrl(DocumentAccess::instance()->completeURL(m_document, url.string()));
}

bool DocLoader::checkURL(
    const QUrl& url, const OrvelPart* part, const DOM::DocumentImpl* document, bool checkRedirect, bool isImage)
{
    if (!url.isValid())
        return false;
    const DocumentAccess* access = DocumentAccess::instance();
    const QString scheme = url.scheme();
    // This rule holds even when checkRedirect is false. QUrl keeps schemes in lower case, so a
    // plain comparison is enough.
    if (part && access->onlyLocalReferences(part) && scheme != QLatin1String("file") && scheme != QLatin1String("data"))
        return false;
    if (!checkRedirect || !document)
        return true;
    // Skips just the authorization below; a file URL has already passed the local-only rule at
    // this point.
    if (isImage && part && access->forcePermitLocalImages(part) && scheme == QLatin1String("file"))
        return true;
    return ZUrlAuthorized::authorizeUrlAction(QStringLiteral("redirect"), access->documentURL(document), url);
}

bool DocLoader::isURLAllowed(const DOM::DOMString& url) const
{
    return checkURL(completeURL(url), m_part, m_document, true, false);
}

template <typename T> T* DocLoader::request(const DOM::DOMString& url, bool checkRedirect, const char* accept)
{
    return requestCompleted<T>(completeURL(url), checkRedirect, accept);
}

template <typename T> T* DocLoader::requestCompleted(const QUrl& url, bool checkRedirect, const char* accept)
{
    if (!checkURL(url, m_part, m_document, checkRedirect, false))
        return nullptr;
    return Cache::requestObject<T>(this, url, accept);
}

CachedImage* DocLoader::requestImage(const DOM::DOMString& url)
{
    const QUrl full = completeURL(url);
    if (!checkURL(full, m_part, m_document, true, true))
        return nullptr;
    // With autoloading off, the image can come back Unrequested; setAutoloadImages(true) starts it
    // later if it is among m_objects.
    CachedImage* image = Cache::requestObject<CachedImage>(this, full);
    // The image may have been created by a loader that does not load images automatically.
    if (image->status() == CachedObject::Unrequested && m_autoloadImages)
        Cache::loader()->load(this, image, true, 0);
    return image;
}

namespace {

CachedCSSStyleSheet* withCharsetHint(CachedCSSStyleSheet* sheet, const QString& charset)
{
    if (sheet && !charset.isEmpty())
        sheet->setCharsetHint(charset);
    return sheet;
}

} // namespace

CachedCSSStyleSheet* DocLoader::requestStyleSheet(
    const DOM::DOMString& url, const QString& charset, const char* accept, bool userSheet)
{
    // For a user sheet checkRedirect is false: the redirect authorization is skipped, while the
    // validity and local-only tests still apply.
    return withCharsetHint(request<CachedCSSStyleSheet>(url, !userSheet, accept), charset);
}

CachedCSSStyleSheet* DocLoader::requestCompletedStyleSheet(const QUrl& url, const QString& charset)
{
    return withCharsetHint(requestCompleted<CachedCSSStyleSheet>(url, true, "text/css"), charset);
}

CachedScript* DocLoader::requestScript(const DOM::DOMString& url, const QString& charset)
{
    const QUrl full = completeURL(url);
    if (!checkURL(full, m_part, m_document, true, false))
        return nullptr;
    const OrvelSettings* settings = OrvelGlobal::defaultHTMLSettings();
    // Permission is asked for the host that serves the script, not for the document's. A refusal
    // gives null, just like a failed URL check.
    if (!settings->isJavaScriptEnabled(full.host()) || settings->isAdFiltered(full.url()))
        return nullptr;
    CachedScript* script = Cache::requestObject<CachedScript>(this, full);
    if (!charset.isEmpty())
        script->setCharset(charset);
    return script;
}

CachedSound* DocLoader::requestSound(const DOM::DOMString& url)
{
    return request<CachedSound>(url, true);
}

CachedFont* DocLoader::requestFont(const DOM::DOMString& url)
{
    return request<CachedFont>(url, true);
}

// Returns true at most once per URL for this loader, because the URL then enters m_reloadedURLs.
// On true, an existing copy has already been removed from the cache. Under refresh and reload even
// a URL with no cached copy counts as its one fetch; policies not named here reuse whatever there
// is.
bool DocLoader::mustReload(CachedObject* existing, const QString& url)
{
    if (m_cachePolicy == policyRefresh || m_cachePolicy == policyReload) {
        if (m_reloadedURLs.contains(url))
            return false;
        if (existing && existing->preloadCount())
            return false;
    } else if (m_cachePolicy == policyVerify) {
        // An object without a valid expiry never counts as expired. One that expired at 12:00 is
        // dropped by a request at 12:05; a request at 12:06 reuses the new copy, whatever its
        // expiry. Preloaded objects are kept.
        if (m_reloadedURLs.contains(url) || !existing || !existing->expireDate().isValid()
            || QDateTime::currentDateTime() < existing->expireDate() || existing->preloadCount())
            return false;
    } else {
        return false;
    }
    if (existing)
        Cache::removeObject(existing);
    m_reloadedURLs.append(url);
    return true;
}

void DocLoader::registerPreload(CachedObject* object)
{
    // A second registration would raise the object's count twice, while releasePreloads lowers it
    // once.
    if (!object || !object->isLoading() || m_preloads.contains(object))
        return;
    object->increasePreloadCount();
    m_preloads.insert(object);
    object->setPreloaded(true);
}

void DocLoader::releasePreloads()
{
    // Walks a copy and empties the set first, so that nothing reached from the loop can change
    // what is being walked.
    const QSet<CachedObject*> preloads = m_preloads;
    m_preloads.clear();
    for (CachedObject* object : preloads) {
        object->decreasePreloadCount();
        // Preloads that nothing referred to, or that failed, leave the cache; the others stay for
        // reuse.
        if (object->preloadResult() == CachedObject::Unreferenced || object->hasFailed())
            Cache::removeObject(object);
    }
}

void DocLoader::setAutoloadImages(bool on)
{
    if (on == m_autoloadImages)
        return;
    m_autoloadImages = on;
    if (!on)
        return;
    // load emits requestStarted inside the loop, and a slot that requests more objects may add to
    // m_objects, so a copy is walked.
    const QSet<CachedObject*> objects = m_objects;
    for (CachedObject* object : objects) {
        if (object->type() == CachedObject::Image && object->status() == CachedObject::Unrequested)
            Cache::loader()->load(this, object, true, 0);
    }
}

void DocLoader::setShowAnimations(int policy)
{
    if (policy == m_showAnimations)
        return;
    // Keeps the low two bits: 6 is stored as 2. The early return compares the unmasked value, so
    // passing 6 again applies the policy again.
    m_showAnimations = policy & 3;
    for (CachedObject* object : qAsConst(m_objects)) {
        auto* image = object->type() == CachedObject::Image ? dynamic_cast<CachedImage*>(object) : nullptr;
        if (image && image->decodedImage())
            image->decodedImage()->setAnimationPolicy(m_showAnimations);
    }
}

void DocLoader::setCreationDate(const QDateTime& date)
{
    // setExpireAfter counts from this date when it is called, so set the creation date first; a
    // later change does not move the expiry.
    m_creationDate = date.isValid() ? date : QDateTime::currentDateTime();
}

} // namespace orvel
