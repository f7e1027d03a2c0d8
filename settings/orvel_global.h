#ifndef ORVEL_SETTINGS_ORVEL_GLOBAL_H
#define ORVEL_SETTINGS_ORVEL_GLOBAL_H

#include "core/orvel_export.h"

#include <QtGlobal>

#include <list>

class OrvelPart;
class OrvelSettings;
class ZAboutData;
class ZIconLoader;

namespace DOM {
class DocumentImpl;
}

// The process-wide registry of the engine: counts its users (components, documents and explicit
// holders), owns the objects every component shares, lists the live components and documents,
// brings the global tables up with the first user and tears all process-wide state down with the
// last. All state is static; only the GUI thread uses it.
class ORVEL_EXPORT OrvelGlobal {
public:
    OrvelGlobal();
    ~OrvelGlobal();

    OrvelGlobal(const OrvelGlobal&) = delete;
    OrvelGlobal& operator=(const OrvelGlobal&) = delete;

    static void ref();
    static void deref();

    static void registerPart(OrvelPart* part);
    static void deregisterPart(OrvelPart* part);
    static void registerDocumentImpl(DOM::DocumentImpl* document);
    static void deregisterDocumentImpl(DOM::DocumentImpl* document);

    static ZAboutData* aboutData();
    static ZIconLoader* iconLoader();
    static OrvelSettings* defaultHTMLSettings();

    static void finalCheck();

    // For tests and diagnostics.
    static OrvelGlobal* self() { return s_self; }
    static qint64 refCount() { return s_refcnt; }

private:
    static void initGlobalTables();
    static void releaseGlobalState();

    static OrvelGlobal* s_self;
    static qint64 s_refcnt;
    static ZIconLoader* s_iconLoader;
    static ZAboutData* s_about;
    static OrvelSettings* s_settings;
    static std::list<OrvelPart*>* s_parts;
    static std::list<DOM::DocumentImpl*>* s_docs;
};

#endif
