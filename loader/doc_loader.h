#ifndef ORVEL_LOADER_DOC_LOADER_H
#define ORVEL_LOADER_DOC_LOADER_H

#include "core/dom_string.h"

#include <QDateTime>
#include <QSet>
#include <QStringList>
#include <QUrl>

class OrvelPart;

namespace DOM {
class DocumentImpl;
}

namespace orvel {

class CachedCSSStyleSheet;
class CachedFont;
class CachedImage;
class CachedObject;
class CachedScript;
class CachedSound;

// A document's front end for resource requests: completes and checks URLs, asks the memory
// cache for the shared objects, decides by the cache policy whether a cached copy may be reused,
// and keeps the objects the document uses and the ones it preloads.
class DocLoader {
public:
    DocLoader(OrvelPart* part, DOM::DocumentImpl* document);
    ~DocLoader();

    DocLoader(const DocLoader&) = delete;
    DocLoader& operator=(const DocLoader&) = delete;

    CachedImage* requestImage(const DOM::DOMString& url);
    CachedCSSStyleSheet* requestStyleSheet(
        const DOM::DOMString& url, const QString& charset, const char* accept = "text/css", bool userSheet = false);
    // For a URL its owner has completed against this document already: completing it again would
    // give the same URL back.
    CachedCSSStyleSheet* requestCompletedStyleSheet(const QUrl& url, const QString& charset);
    CachedScript* requestScript(const DOM::DOMString& url, const QString& charset);
    CachedSound* requestSound(const DOM::DOMString& url);
    CachedFont* requestFont(const DOM::DOMString& url);

    bool isURLAllowed(const DOM::DOMString& url) const;
    static bool checkURL(
        const QUrl& url, const OrvelPart* part, const DOM::DocumentImpl* document, bool checkRedirect, bool isImage);

    bool mustReload(CachedObject* existing, const QString& url);

    void registerPreload(CachedObject* object);
    void releasePreloads();
    void insertObject(CachedObject* object) { m_objects.insert(object); }
    void removeObject(CachedObject* object) { m_objects.remove(object); }

    void setAutoloadImages(bool on);
    bool autoloadImages() const { return m_autoloadImages; }
    void setShowAnimations(int policy);
    int showAnimations() const { return m_showAnimations; }

    void setCreationDate(const QDateTime& date);
    QDateTime creationDate() const { return m_creationDate; }
    void setExpireDate(const QDateTime& date) { m_expireDate = date; }
    void setExpireAfter(qint64 seconds) { m_expireDate = m_creationDate.addSecs(seconds); }
    QDateTime expireDate() const { return m_expireDate; }

    int cachePolicy() const { return m_cachePolicy; }
    void setCachePolicy(int policy) { m_cachePolicy = policy; }

    OrvelPart* part() const { return m_part; }
    DOM::DocumentImpl* document() const { return m_document; }
    const QSet<CachedObject*>& objects() const { return m_objects; }
    const QSet<CachedObject*>& preloads() const { return m_preloads; }
    QStringList reloadedURLs() const { return m_reloadedURLs; }

private:
    QUrl completeURL(const DOM::DOMString& url) const;
    template <typename T> T* request(const DOM::DOMString& url, bool checkRedirect, const char* accept = nullptr);
    template <typename T> T* requestCompleted(const QUrl& url, bool checkRedirect, const char* accept);

    QStringList m_reloadedURLs;
    QSet<CachedObject*> m_objects;
    QSet<CachedObject*> m_preloads;
    QDateTime m_expireDate;
    QDateTime m_creationDate;
    int m_cachePolicy = 2;
    bool m_autoloadImages = true;
    int m_showAnimations = 2;
    OrvelPart* m_part;
    DOM::DocumentImpl* m_document;
};

} // namespace orvel

#endif
