/*
 * Test doubles that let the loader tests run without a real document or component, and that turn
 * what the loader does into strings and counters. RecordingClient appends a line to events for a
 * notification and then, except for pixmap updates, calls onNotify, so that a hook sees the state
 * already recorded. FakeDocumentAccess answers the loader's questions by casting the opaque
 * pointers made by asDocument and asPart back to the fakes. TestObject::destroyed is shared by all
 * test objects of a program, so a test has to clear it itself.
 */
#include "loader_test_support.h"

#include "loader/cache.h"

#include <QBuffer>

void RecordingClient::updatePixmap(const QRect& rect, orvel::CachedImage*)
{
    events << QStringLiteral("pixmap %1x%2").arg(rect.width()).arg(rect.height());
}

void RecordingClient::setStyleSheet(
    const DOM::DOMString&, const DOM::DOMString& sheet_, const DOM::DOMString& charset_, const DOM::DOMString& mime)
{
    sheet = sheet_.string();
    charset = charset_.string();
    events << QStringLiteral("sheet %1").arg(mime.string());
    if (onNotify)
        onNotify();
}

void RecordingClient::notifyFinished(orvel::CachedObject* object)
{
    events << (object->hasFailed() ? QStringLiteral("finished failed") : QStringLiteral("finished"));
    if (onNotify)
        onNotify();
}

void RecordingClient::error(int code, const QString& text)
{
    errorText = text;
    events << QStringLiteral("error %1").arg(code);
    if (onNotify)
        onNotify();
}

TestObject::TestObject(const QString& url, Type type, int size, int cachePolicy)
    : CachedObject(DOM::DOMString(url), type, cachePolicy, size)
{
}

QStringList TestObject::destroyed;

TestObject::~TestObject()
{
    destroyed << url().string();
}

void TestObject::release()
{
    // A copy of the keys, because removeClient changes the collection being walked.
    const auto all = clients().keys();
    for (orvel::CachedObjectClient* client : all)
        removeClient(client);
    while (preloadCount())
        decreasePreloadCount();
    orvel::Cache::removeObject(this);
}

void TestObject::dataReceived(QBuffer& buffer, bool atEnd)
{
    // Like an image: consume what is before the position, then let the next chunk start at 0.
    const QByteArray bytes = buffer.isOpen() ? buffer.buffer().left(int(buffer.pos())) : QByteArray();
    if (!bytes.isEmpty())
        chunks << bytes;
    buffer.close();
    if (atEnd)
        ++atEndCalls;
}

void TestObject::loadFailed(int code, const char* text)
{
    failCode = code;
    failText = QString::fromUtf8(text);
}

DOM::DocumentImpl* asDocument(FakeDocument* document)
{
    // The result is an address in disguise: using it as a real DocumentImpl would be undefined,
    // and fake() below turns it back.
    return reinterpret_cast<DOM::DocumentImpl*>(document);
}
OrvelPart* asPart(FakePart* part)
{
    return reinterpret_cast<OrvelPart*>(part);
}

namespace {
const FakeDocument* fake(const DOM::DocumentImpl* d)
{
    return reinterpret_cast<const FakeDocument*>(d);
}
const FakePart* fake(const OrvelPart* p)
{
    return reinterpret_cast<const FakePart*>(p);
}
} // namespace

FakeDocumentAccess::FakeDocumentAccess()
{
    orvel::DocumentAccess::setInstance(this);
}

FakeDocumentAccess::~FakeDocumentAccess()
{
    // Clears the instance instead of restoring an earlier one, so the lifetimes of two of these
    // must not overlap.
    orvel::DocumentAccess::setInstance(nullptr);
}

QString FakeDocumentAccess::completeURL(const DOM::DocumentImpl* document, const QString& url) const
{
    // With a document at /dir/page, "x.css" becomes /dir/x.css; without a document the text is
    // returned as given.
    return document ? fake(document)->url.resolved(QUrl(url)).toString() : url;
}

QUrl FakeDocumentAccess::documentURL(const DOM::DocumentImpl* document) const
{
    return document ? fake(document)->url : QUrl();
}

bool FakeDocumentAccess::onlyLocalReferences(const OrvelPart* part) const
{
    return part && fake(part)->onlyLocalReferences;
}

bool FakeDocumentAccess::forcePermitLocalImages(const OrvelPart* part) const
{
    return part && fake(part)->forcePermitLocalImages;
}

QUrl FakeDocumentAccess::toplevelURL(const OrvelPart* part) const
{
    return part ? fake(part)->toplevelURL : QUrl();
}
