#ifndef ORVEL_LOADER_CACHED_SCRIPT_H
#define ORVEL_LOADER_CACHED_SCRIPT_H

#include "loader/cached_object.h"

namespace orvel {

class DocLoader;

// A script: the whole body, decoded once; clients hear notifyFinished after success and failure
// alike and tell them apart by hasFailed().
class CachedScript : public CachedObject {
public:
    static constexpr Type staticType = Script;

    CachedScript(DocLoader* docLoader, const DOM::DOMString& url, int cachePolicy);
    CachedScript(const DOM::DOMString& url, const QString& text);

    void dataReceived(QBuffer& buffer, bool atEnd) override;
    void loadFailed(int code, const char* text) override;
    void addClient(CachedObjectClient* client) override;
    void setCharset(const QString& charset) override;

    const DOM::DOMString& script() const { return m_script; }
    QString charset() const { return m_charset; }

private:
    QString m_charset;
    DOM::DOMString m_script;
};

} // namespace orvel

#endif
