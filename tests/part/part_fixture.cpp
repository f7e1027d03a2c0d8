/*
 * Provides doubles that log what a part runs, requests and asks, along with helpers that build
 * pages and frames. With a ProxyFactoryScope alive, script proxies created through the factory are
 * ProxyDoubles, reachable through ProxyDouble::all(). RecordingPart notes host requests and frame
 * loads without carrying them out, and MessageBoxRecorder answers questions through a hook. Scopes
 * and recorders undo their global installation when destroyed, so they should live as long as the
 * parts under test need them.
 */
#include "part_fixture.h"
#include "bindings/script_proxy.h"

#include "core/document_impl.h"
#include "parser/html_tokenizer.h"
#include "part/child_frame.h"

#include <QFile>
#include <QTest>

ProxyDouble::~ProxyDouble()
{
    // Keeps the shared list free of dangling pointers when a part drops its proxy.
    all().removeAll(this);
}

QVariant ProxyDouble::evaluate(
    const QString& fileName, int baseLine, const QString& code, const DOM::Node& node, Sarv::Completion* completion)
{
    // The four lists grow together, so one index describes one evaluation; nested evaluations
    // started by during follow the outer one.
    codes << code;
    fileNames << fileName;
    lines << baseLine;
    nodes << node.handle();
    if (during)
        during();
    // Read after during has run, so that callback can still choose the outcome. A valid thrown
    // wins over result and stays in force until the test resets it.
    if (thrown.isValid()) {
        if (completion) {
            completion->type = Sarv::Throw;
            completion->value = Sarv::jsString(thrown.toString());
        }
        return QVariant();
    }
    if (completion)
        *completion = Sarv::Completion(Sarv::Normal);
    return result;
}

QList<ProxyDouble*>& ProxyDouble::all()
{
    static QList<ProxyDouble*> proxies;
    return proxies;
}

ProxyFactoryScope::ProxyFactoryScope()
{
    ScriptProxy::setFactory([](orvel::ChildFrame* frame) {
        auto* proxy = new ProxyDouble(frame);
        ProxyDouble::all() << proxy;
        return proxy;
    });
}

ProxyFactoryScope::~ProxyFactoryScope()
{
    // Leaves no factory installed, whatever was set before the scope began.
    ScriptProxy::setFactory(ScriptProxy::Factory());
}

RecordingPart::RecordingPart(QObject* parent)
    : OrvelPart(static_cast<QWidget*>(nullptr), parent)
{
    Vessa::BrowserExtension* extension = browserExtension();
    connect(extension, &Vessa::BrowserExtension::openUrlRequest, this,
        [this](const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browser) {
            hostRequests << HostRequest {QStringLiteral("open"), url, arguments, browser};
        });
    connect(extension, &Vessa::BrowserExtension::createNewWindow, this,
        [this](const QUrl& url, const Vessa::OpenUrlArguments& arguments, const Vessa::BrowserArguments& browser,
            const Vessa::WindowArgs& window, Vessa::ReadOnlyPart**) {
            // The last argument, where a new part could be returned, is left untouched, so no
            // window is supplied.
            hostRequests << HostRequest {
                window.lowerWindow() ? QStringLiteral("lowerWindow") : QStringLiteral("window"), url, arguments,
                browser};
        });
}

bool RecordingPart::requestObject(
    orvel::ChildFrame* frame, const QUrl& url, const Vessa::OpenUrlArguments&, const Vessa::BrowserArguments&)
{
    frameLoads << frame->frameName + QLatin1Char('|') + url.toString();
    // Reports success although nothing is loaded.
    return true;
}

void RecordingPart::saveLinkTarget(const QUrl& url, const QMap<QString, QString>& metaData)
{
    saved << url.toString() + QLatin1Char('|') + metaData.value(QStringLiteral("referrer"));
}

void loadPage(OrvelPart* part, const QString& url, const QString& html)
{
    part->begin(QUrl(url));
    part->write(html);
    part->end();
    // Parsing may finish later, so this spins the event loop. A timeout fails the test but returns
    // from this function only; the caller carries on.
    QTRY_VERIFY(part->xmlDocImpl() && !part->xmlDocImpl()->parsing());
}

QString writeFile(const QString& folder, const QString& name, const QByteArray& content)
{
    const QString path = folder + QLatin1Char('/') + name;
    QFile file(path);
    // A short write counts as failure as well.
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

RecordingPart* addFrame(OrvelPart* parent, const QString& name, const QString& url)
{
    auto* child = new RecordingPart(parent);
    child->setObjectName(name);
    // Registered before loading, so the child is already among the parent's frames while its page
    // is parsed.
    parent->addChildFrame(orvel::ChildFrame::KindFrame, name, child);
    loadPage(child, url);
    return child;
}

MessageBoxRecorder::MessageBoxRecorder(ZMessageBox::ButtonCode answer, bool dontAskAgain)
    : answer(answer)
    , dontAskAgain(dontAskAgain)
{
    ZMessageBox::setTestHook([this](const ZMessageBox::Request& request) {
        requests << request;
        // With no watched part, or one already deleted, this ends in false, so tokenizerHeld still
        // gains one entry per request.
        DOM::DocumentImpl* document = watched ? watched->xmlDocImpl() : nullptr;
        auto* tokenizer = document ? qobject_cast<orvel::HTMLTokenizer*>(document->tokenizer()) : nullptr;
        tokenizerHeld << (tokenizer && tokenizer->isPaused());
        ZMessageBox::Answer reply;
        // Only continue/cancel warnings get the chosen answer; the rest get Ok. Going through
        // this-> reads the member when asked, so a test can change it between questions.
        reply.button = request.type == ZMessageBox::WarningContinueCancel ? this->answer : ZMessageBox::Ok;
        reply.dontAskAgain = this->dontAskAgain;
        return reply;
    });
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    // The hook captures this, so it must not outlast the recorder.
    ZMessageBox::setTestHook(ZMessageBox::TestHook());
}

QStringList MessageBoxRecorder::texts() const
{
    QStringList result;
    for (const ZMessageBox::Request& request : requests)
        result << request.text;
    return result;
}
