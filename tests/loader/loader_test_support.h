#ifndef ORVEL_TESTS_LOADER_LOADER_TEST_SUPPORT_H
#define ORVEL_TESTS_LOADER_LOADER_TEST_SUPPORT_H

#include "loader/cached_object.h"
#include "loader/document_access.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QUrl>

#include <functional>

class QBuffer;

// Records every notification as one line of text.
class RecordingClient : public orvel::CachedObjectClient {
public:
    void updatePixmap(const QRect& rect, orvel::CachedImage* image) override;
    void setStyleSheet(const DOM::DOMString& url, const DOM::DOMString& sheet, const DOM::DOMString& charset,
        const DOM::DOMString& mimetype) override;
    void notifyFinished(orvel::CachedObject* object) override;
    void error(int code, const QString& text) override;

    QStringList events;
    QString sheet;
    QString charset;
    QString errorText;
    std::function<void()> onNotify;
};

// A cached object that fetches nothing by itself and records what the transfer gives it.
class TestObject : public orvel::CachedObject {
public:
    TestObject(const QString& url, Type type, int size, int cachePolicy = 2);
    ~TestObject() override;

    // URLs of the test objects destroyed so far, in order.
    static QStringList destroyed;
    // Drops clients and preloads and hands the object to the cache's free list, so that the
    // next flush deletes it.
    void release();

    void dataReceived(QBuffer& buffer, bool atEnd) override;
    void loadFailed(int code, const char* text) override;

    QList<QByteArray> chunks; // what each dataReceived call consumed
    int atEndCalls = 0;
    int failCode = -1;
    QString failText;
    QString charsetSeen;
    void setCharset(const QString& charset) override { charsetSeen = charset; }
};

// Stand-ins for the document and the component: only their addresses are handed around; the
// access double answers for them.
struct FakeDocument {
    QUrl url;
};
struct FakePart {
    bool onlyLocalReferences = false;
    bool forcePermitLocalImages = false;
    QUrl toplevelURL;
};

DOM::DocumentImpl* asDocument(FakeDocument* document);
OrvelPart* asPart(FakePart* part);

class FakeDocumentAccess : public orvel::DocumentAccess {
public:
    FakeDocumentAccess();
    ~FakeDocumentAccess() override;

    QString completeURL(const DOM::DocumentImpl* document, const QString& url) const override;
    QUrl documentURL(const DOM::DocumentImpl* document) const override;
    bool onlyLocalReferences(const OrvelPart* part) const override;
    bool forcePermitLocalImages(const OrvelPart* part) const override;
    QUrl toplevelURL(const OrvelPart* part) const override;
};

#endif
