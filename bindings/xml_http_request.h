#ifndef ORVEL_BINDINGS_XML_HTTP_REQUEST_H
#define ORVEL_BINDINGS_XML_HTTP_REQUEST_H

// XMLHttpRequest: a page script's request to its own document's origin, over HTTP or WebDAV, synchronous or
// not. The request object is its own script wrapper and its own event target; its two listeners are called
// directly at every ready-state change, on events made on the document of the component showing the owner
// document. A synchronous send runs the transfer in a nested event loop.

#include "bindings/dom_object.h"
#include "core/event_target_impl.h"
#include "core/ref_ptr.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include "platform/rulo/transfer_job.h"

#include <memory>

class ZJob;

namespace DOM {
class DocumentImpl;
}

namespace orvel {
class TextDecoder;
}

namespace Sarv {

class JSEventListener;
class XMLHttpRequest;

// The receiver of the running transfer job's signals; it goes with its request, and the signals with it.
class XMLHttpRequestQObject : public QObject {
    Q_OBJECT
public:
    explicit XMLHttpRequestQObject(XMLHttpRequest* request)
        : m_request(request)
    {
    }

public Q_SLOTS:
    void slotData(Rulo::Job* job, const QByteArray& data);
    void slotFinished(ZJob* job);
    void slotRedirection(Rulo::Job* job, const QUrl& url);

private:
    XMLHttpRequest* m_request;
};

class XMLHttpRequest : public DOMObject, public DOM::EventTargetImpl {
public:
    enum {
        // Values.
        Onload = 0,
        Onreadystatechange = 1,
        ReadyState = 2,
        ResponseText = 3,
        ResponseXML = 4,
        Status = 5,
        StatusText = 6,
        // Methods.
        Abort = 7,
        GetAllResponseHeaders = 8,
        GetResponseHeader = 9,
        Open = 10,
        Send = 11,
        SetRequestHeader = 12,
        OverrideMimeType = 13,
    };
    enum State { Unsent = 0, Opened = 1, HeadersReceived = 2, Loading = 3, Done = 4 };

    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    XMLHttpRequest(ExecState* exec, DOM::DocumentImpl* ownerDocument);
    ~XMLHttpRequest() override;

    bool toBoolean(ExecState*) const override { return true; }
    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
    void put(ExecState* exec, const Identifier& name, const JSValue& value, int attr = None) override;
    using DOMObject::put;

    Kind eventTargetKind() const override { return XMLHttpRequestKind; }

    JSValue getValueProperty(ExecState* exec, int token) const;
    void putValueProperty(ExecState* exec, int token, const JSValue& value, int attr);
    static JSValue callMethod(ExecState* exec, XMLHttpRequest* self, int token, const List& args, int& exceptionCode);

    void open(const QString& method, const QUrl& url, bool async, int& exceptionCode);
    void send(const QString& body, int& exceptionCode);
    // A script's abort: a request under way ends done with no response, which the readystatechange listener
    // hears, and then becomes unsent without a word; one opened and not sent stays opened.
    void abort();
    void setRequestHeader(const QString& name, const QString& value, int& exceptionCode);
    JSValue getResponseHeader(const QString& name, int& exceptionCode) const;
    JSValue getAllResponseHeaders(int& exceptionCode) const;
    void overrideMimeType(const QString& type) { m_overriddenMimeType = type; }

    // The request metadata for a body, in the order it is handed to the job.
    QList<QPair<QString, QString>> requestMetaData(const QString& body) const;

    bool isSameOriginUrl(const QUrl& url) const;
    static JSValue statusFromHeaders(const QString& headerBlock, bool wantText);

    int readyState() const { return m_readyState; }
    QString requestMethod() const { return m_requestMethod; }
    QUrl requestUrl() const { return m_requestUrl; }
    // The line the job receives as "content-type", or null.
    QString requestContentType() const { return m_requestContentType; }
    // The script's headers: lower-cased name to the name as first written and the value.
    const QMap<QString, QPair<QString, QString>>& requestHeaders() const { return m_requestHeaders; }
    QString responseCharset() const { return m_responseCharset; }
    QString responseText() const { return m_receivedText; }
    // The running job, or null.
    Rulo::TransferJob* transferJob() const { return m_transferJob; }
    DOM::DocumentImpl* ownerDocument() const;

    // Called by the job receiver, and with no job by the synchronous path.
    void slotData(Rulo::Job* job, const QByteArray& data);
    void slotFinished(ZJob* job);
    void slotRedirection(Rulo::Job* job, const QUrl& url);

private:
    void setReadyState(int state);
    void callListener(JSEventListener* listener, const char* type);
    void finishSynchronousTransfer(const QByteArray& data, const QUrl& finalUrl, const QString& headerBlock);
    // A transfer that failed: no response survives it, and it ends done without a load event.
    void failTransfer();
    void dropDecoder();
    void killTransfer();
    // The end of a request the engine gives up on (a refused send, its document gone, another origin at
    // the end of a synchronous transfer): unsent, announced to the readystatechange listener.
    void resetToUnsent();
    JSValue responseXML(ExecState* exec) const;

    std::unique_ptr<XMLHttpRequestQObject> m_jobReceiver;
    QPointer<DOM::DocumentImpl> m_ownerDocument;
    QUrl m_requestUrl;
    QString m_requestMethod;
    bool m_async = true;
    QMap<QString, QPair<QString, QString>> m_requestHeaders;
    QString m_overriddenMimeType;
    QString m_requestContentType;
    QPointer<Rulo::TransferJob> m_transferJob;
    int m_readyState = Unsent;
    VirelBase::RefPtr<JSEventListener> m_readyStateChangeListener;
    VirelBase::RefPtr<JSEventListener> m_loadListener;
    std::unique_ptr<orvel::TextDecoder> m_textDecoder;
    bool m_binaryResponse = false;
    QString m_responseCharset;
    QString m_responseHeaderBlock;
    QString m_receivedText;
    bool m_transferFailed = false;
    mutable bool m_responseDocumentMade = false;
    mutable bool m_responseIsXml = false;
    mutable VirelBase::RefPtr<DOM::DocumentImpl> m_responseDocument;
    bool m_wasAborted = false;
};

// The request's methods refuse any other this-object with a bare type error.
class XMLHttpRequestProtoFunc : public DOMFunction {
public:
    XMLHttpRequestProtoFunc(ExecState* exec, const Identifier& name, int token, int params)
        : DOMFunction(exec, name, token, params)
    {
    }
    JSValue callAsFunction(ExecState* exec, JSObject* thisObj, const List& args) override;
};

class XMLHttpRequestProto : public DOMObject {
public:
    static const ClassInfo info;
    const ClassInfo* classInfo() const override { return &info; }

    explicit XMLHttpRequestProto(ExecState* exec);
    static JSObject* self(ExecState* exec);

    bool getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot) override;
    using DOMObject::getOwnPropertySlot;
};

class XMLHttpRequestConstructorImp : public DOMObject {
public:
    XMLHttpRequestConstructorImp(ExecState* exec, DOM::DocumentImpl* document);
    ~XMLHttpRequestConstructorImp() override;

    bool implementsConstruct() const override { return true; }
    JSObject* construct(ExecState* exec, const List& args) override;
    // A new constructor answers each read of the window's property; instanceof goes through the one
    // request prototype its "prototype" holds.
    bool implementsHasInstance() const override { return true; }

private:
    DOM::DocumentImpl* m_document;
};

// Upper-case method names, as UTF-8, to whether scripts may use them; built once.
const QHash<QByteArray, bool>& httpMethodPolicy();
// The request headers scripts may not set, lower-cased; built once.
const QSet<QString>& refusedRequestHeaders();

// The header-name rule: a non-empty run of visible ASCII characters with none of the separators.
bool isHttpToken(const QString& name);

// The charset parameter of a Content-Type value, unquoted; null when there is none.
QString charsetFromContentType(const QString& contentType);

} // namespace Sarv

#endif
