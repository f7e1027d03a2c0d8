/*
 * Owns one frame's window and interpreter, builds them the first time something needs them, and
 * runs page code through them. evaluate and the attribute listeners pass through createEnvironment
 * first, while clear, exceptionText and the destructor cope with an interpreter that was never
 * made. clear keeps the interpreter and empties its window for the next document; the destructor
 * lets it go. The script heap is shared by all frames, so the collections that follow either of
 * them are governed by two file-wide variables, with which an open CollectionBatch puts them off
 * until its end.
 */
#include "bindings/script_proxy.h"

#include "bindings/binding_conversions.h"
#include "bindings/dom_node.h"
#include "bindings/js_event_listener.h"
#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "core/event_impl.h"
#include "dom-api/dom_event.h"
#include "dom-api/dom_node.h"
#include "part/child_frame.h"
#include "part/orvel_part.h"
#include "platform/rulo/zprotocol_manager.h"
#include "platform/sarv/collector.h"
#include "platform/sarv/function.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/list.h"
#include "platform/sarv/unicode_support.h"
#include "platform/zi18n/zi18n.h"
#include "settings/orvel_logging.h"
#include "view/sarv_error_dlg.h"

#include <QChar>

#include <cstdio>
#include <utility>

using namespace Sarv;

namespace {

// The page's "debug" function: its first argument on standard error.
class TestFunctionImp : public InternalFunctionImp {
public:
    explicit TestFunctionImp()
        : InternalFunctionImp(nullptr, Identifier("debug"), 1)
    {
    }

    JSValue callAsFunction(ExecState* exec, JSObject*, const List& args) override
    {
        const UString text = args.at(0).toString(exec);
        std::fprintf(stderr, "--> %s\n", text.ascii().constData());
        std::fflush(stderr);
        return JSValue();
    }
};

bool isIdentifierStart(int c)
{
    // Answered before the cast below, which would cut a larger code point to 16 bits: 0x10041
    // would be taken for 0x41, the letter A.
    if (c > 0xFFFF)
        return false;
    if (c == '$' || c == '_')
        return true;
    switch (QChar(char16_t(c)).category()) {
    case QChar::Letter_Uppercase:
    case QChar::Letter_Lowercase:
    case QChar::Letter_Titlecase:
    case QChar::Letter_Modifier:
    case QChar::Letter_Other:
        return true;
    default:
        return false;
    }
}

bool isIdentifierPart(int c)
{
    if (c > 0xFFFF)
        return false;
    if (isIdentifierStart(c))
        return true;
    // Combining marks, decimal digits and connectors may follow but not start an identifier, so
    // "a1" passes while "1a" fails at its first character.
    switch (QChar(char16_t(c)).category()) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

int toLower(uint16_t* string, int length, uint16_t*& error)
{
    // Changes the buffer in place, one UTF-16 unit for one, so the length returned is the length
    // given and there is no failure to report.
    for (int i = 0; i < length; ++i)
        string[i] = QChar(char16_t(string[i])).toLower().unicode();
    error = nullptr;
    return length;
}

int toUpper(uint16_t* string, int length, uint16_t*& error)
{
    for (int i = 0; i < length; ++i)
        string[i] = QChar(char16_t(string[i])).toUpper().unicode();
    error = nullptr;
    return length;
}

ScriptProxy::Factory& installedFactory()
{
    static ScriptProxy::Factory factory;
    return factory;
}

// The collection batches open now, and whether a proxy that went inside them left its collection.
int s_collectionBatches = 0;
bool s_collectionOwed = false;

void collectUntilNothingFreed()
{
    // One pass can free the last holder of other objects, which then go only in the next pass.
    while (Collector::collect()) { }
}

} // namespace

ScriptProxy::ScriptProxy(orvel::ChildFrame* frame)
    : m_frame(frame)
{
}

ScriptProxy::~ScriptProxy()
{
    if (!m_interpreter)
        return;
    // Listeners hold their window; the nodes that keep them may outlive this environment.
    if (auto* window = dynamic_cast<Window*>(m_interpreter->globalObject()))
        window->detachAllListeners();
    // The global's properties go before any collection, so that objects held only by page
    // variables can be freed by it.
    if (auto* global = static_cast<JSGlobalObject*>(m_interpreter->globalObject()))
        global->clearProperties();
    // Each collection walks the whole heap, which every frame shares: one per proxy would make a
    // page's teardown grow with the square of its frames.
    if (s_collectionBatches > 0) {
        m_interpreter.reset();
        s_collectionOwed = true;
        return;
    }
    // Collected once while the interpreter still exists and again after it has gone, because what
    // the interpreter itself kept alive can be freed only then.
    while (m_interpreter->collect()) { }
    m_interpreter.reset();
    collectUntilNothingFreed();
}

ScriptProxy::CollectionBatch::CollectionBatch()
{
    ++s_collectionBatches;
}

ScriptProxy::CollectionBatch::~CollectionBatch()
{
    // With two nested batches the count runs 1, 2, 1, 0. At 1 the test stops before the exchange,
    // so the debt stays for the outer batch; at 0 it is read and cleared in one step, and nothing
    // is collected if no proxy left a debt.
    if (--s_collectionBatches == 0 && std::exchange(s_collectionOwed, false))
        collectUntilNothingFreed();
}

void ScriptProxy::setFactory(const Factory& factory)
{
    installedFactory() = factory;
}

bool ScriptProxy::hasFactory()
{
    return bool(installedFactory());
}

ScriptProxy* ScriptProxy::create(orvel::ChildFrame* frame)
{
    if (installedFactory())
        return installedFactory()(frame);
    return new ScriptProxy(frame);
}

ScriptInterpreter* ScriptProxy::interpreter()
{
    createEnvironment();
    return m_interpreter.get();
}

void ScriptProxy::createEnvironment()
{
    if (m_interpreter)
        return;
    EntryScope scope;
    // The order is fixed by what each step needs: the interpreter is built on the window, and the
    // window's prototype comes from the interpreter's builtins.
    auto* window = new Window(m_frame);
    m_interpreter.reset(new ScriptInterpreter(window, m_frame));
    // These hooks are static and not tied to one interpreter; each new environment sets the same
    // functions again, which changes nothing.
    UnicodeSupport::setIdentStartChecker(&isIdentifierStart);
    UnicodeSupport::setIdentPartChecker(&isIdentifierPart);
    UnicodeSupport::setToLowerFunction(&toLower);
    UnicodeSupport::setToUpperFunction(&toUpper);
    window->setPrototype(m_interpreter->globalExec(), JSValue(m_interpreter->builtinObjectPrototype()));
    installDebugFunction();
    applyCompatibilityMode();
}

void ScriptProxy::installDebugFunction()
{
    EntryScope scope;
    JSObject* global = m_interpreter->globalObject();
    global->put(m_interpreter->globalExec(), Identifier("debug"), JSValue(new TestFunctionImp), Internal);
}

int ScriptProxy::compatibilityModeFor(const QString& userAgent)
{
    // The order of the tests decides: "Mozilla/4.0 (compatible; MSIE 6.0)" names both and gives 1,
    // "Mozilla/5.0 (X11)" gives 2, and "Mozilla/5.0 (compatible; ORVEL)" falls through to -1. The
    // comparison is case-sensitive.
    if (userAgent.contains(QLatin1String("Microsoft")) || userAgent.contains(QLatin1String("MSIE")))
        return 1;
    if (userAgent.contains(QLatin1String("Mozilla")) && !userAgent.contains(QLatin1String("compatible"))
        && !userAgent.contains(QLatin1String("ORVEL")))
        return 2;
    return -1;
}

void ScriptProxy::applyCompatibilityMode()
{
    Vessa::ReadOnlyPart* part = m_frame ? m_frame->childPart.data() : nullptr;
    const QUrl url = part ? part->url() : QUrl();
    // A local file's URL has no host to look up, so it is asked about as localhost. Without a part
    // the URL, and so the host, is empty.
    const QString host = url.isLocalFile() ? QStringLiteral("localhost") : url.host();
    const int mode = compatibilityModeFor(ZProtocolManager::userAgentForHost(host));
    // A mode of -1 leaves the interpreter's mode as it stands.
    if (mode >= 0)
        m_interpreter->setCompatibilityMode(mode);
}

QVariant ScriptProxy::evaluate(
    const QString& fileName, int baseLine, const QString& code, const DOM::Node& handle, Completion* completion)
{
    DOM::NodeImpl* node = handle.handle();
    // Raised before any work and lowered after the delayed actions, so isEvaluating() answers true
    // during both the script and those actions.
    ++m_depth;
    createEnvironment();
    ScriptInterpreter* interpreter = m_interpreter.get();
    ExecState* exec = interpreter->globalExec();
    interpreter->setEvaluatingInlineCode(fileName.isNull());
    Window* window = static_cast<Window*>(interpreter->globalObject());

    Completion result;
    QVariant value;
    {
        EntryScope scope;
        const JSValue thisValue
            = node ? getDOMNode(exec, node) : Window::retrieve(m_frame ? m_frame->childPart.data() : nullptr);
        interpreter->armTimeLimit();
        result = interpreter->evaluate(UString(fileName), baseLine, UString(code), thisValue);
        interpreter->disarmTimeLimit();
        if ((result.type == Normal || result.type == ReturnValue) && !result.value.isUndefined())
            value = valueToVariant(exec, result.value);
    }
    if (completion)
        *completion = result;
    // Runs once the script has ended and the time limit is disarmed; the completion has already
    // been handed over and the value converted.
    window->executeDelayedActions();
    --m_depth;
    return value;
}

QString ScriptProxy::exceptionText(const JSValue& value)
{
    if (!m_interpreter)
        return value.isString() ? value.getString().qstring() : valueToDebugString(value);
    // Reading the text may run the page's own toString, which is script like any other.
    m_interpreter->armTimeLimit();
    const QString text = exceptionToString(m_interpreter->globalExec(), value);
    m_interpreter->disarmTimeLimit();
    return text;
}

void ScriptProxy::reportUncaught(const JSValue& exception)
{
    auto* part = m_frame ? qobject_cast<OrvelPart*>(m_frame->childPart.data()) : nullptr;
    const QString where = part ? part->url().toDisplayString() : QString();
    const QString text = exceptionText(exception);
    qCWarning(orvelLoggingCategory).noquote() << "Script error:" << where << ":" << text;
    // Both texts come from the page and the message is rich text, so they are escaped to be shown
    // as text and not read as markup. Without an engine part only the log gets the report.
    if (auto* dialog = part ? static_cast<SarvErrorDlg*>(part->jsErrorExtension()) : nullptr)
        dialog->addError(zi18n("<qt><b>Error</b>: %1: %2</qt>", where.toHtmlEscaped(), text.toHtmlEscaped()));
}

void ScriptProxy::clear()
{
    if (!m_interpreter)
        return;
    m_interpreter->clearWrapperMap();
    ExecState* exec = m_interpreter->globalExec();
    if (auto* window = static_cast<Window*>(m_interpreter->globalObject())) {
        window->clear(exec);
        // The new realm's Object.prototype, as a new window gets: clearing left the window without one,
        // and the next page's scripts would find no hasOwnProperty on it.
        window->setPrototype(exec, JSValue(m_interpreter->builtinObjectPrototype()));
        // Installed afresh, since the window it was put on has just been cleared.
        installDebugFunction();
        if (window->frame() && window->anyPart())
            applyCompatibilityMode();
    }
    // Same bargain as in the destructor: within a batch only the debt is noted.
    if (s_collectionBatches > 0) {
        s_collectionOwed = true;
        return;
    }
    collectUntilNothingFreed();
}

void ScriptProxy::finishedWithEvent(const DOM::Event& event)
{
    // The call is static and covers every live interpreter, so it works even when this proxy has
    // not made its own.
    ScriptInterpreter::forgetDOMObject(event.handle());
}

DOM::EventListener* ScriptProxy::createHTMLEventListener(
    const QString& sourceUrl, const QString& name, const QString& code, DOM::NodeImpl* node, bool svg)
{
    createEnvironment();
    auto* window = static_cast<Window*>(m_interpreter->globalObject());
    // The line is the one last given to setEventHandlerLineNumber, so the tokenizer has to set it
    // before it asks for the listener.
    return window->getJSLazyEventListener(code, sourceUrl, m_eventHandlerLine, name, node, svg);
}

ScriptProxy* scriptProxyOfPart(OrvelPart* part)
{
    return part ? part->jScript() : nullptr;
}
