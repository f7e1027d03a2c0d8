/*
 * Gives scripts the location, history and external objects. Location reads its answers from the
 * URL of the part now in its frame, and turns most writes into an edited copy of that URL which
 * the window is told to go to. Frame, part and window are looked up again on each call, because a
 * script can keep the object after the frame has gone. Access is checked by isAllowed, except for
 * replace and for writes of href, which do not read the present address. History sends step counts
 * to the window, and reloads of an engine part are scheduled instead of run inside the script.
 */
#include "bindings/location.h"

#include "bindings/script_interpreter.h"
#include "bindings/window.h"
#include "part/child_frame.h"
#include "part/orvel_browser_extension.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/interpreter.h"
#include "platform/sarv/list.h"
#include "platform/vessa/browser_interface.h"
#include "view/orvel_view.h"

#include <QUrl>

#include "external.table.h"
#include "history.table.h"
#include "location.table.h"

namespace Sarv {

// The tables from the included .table.h headers tie each script name to the token that
// getValueProperty, put and callMethod switch on.
const ClassInfo Location::info = {"Location", nullptr, &LocationTable, nullptr};
const ClassInfo History::info = {"History", nullptr, &HistoryTable, nullptr};
const ClassInfo External::info = {"External", nullptr, &ExternalTable, nullptr};

namespace {

// The part whose script is running, which need not be the part the object describes. It is the
// asking side of the access check and the base for a written href.
OrvelPart* activePartOf(ExecState* exec)
{
    ScriptInterpreter* interpreter = ScriptInterpreter::of(exec);
    return interpreter ? interpreter->part() : nullptr;
}

// A port text that is not an unsigned decimal number sets no port.
int portFrom(const QString& text)
{
    // "8080" gives 8080, while "0", "65536" and "abc" all give -1, which QUrl takes as no port.
    bool ok = false;
    const uint port = text.toUInt(&ok);
    return ok && port > 0 && port <= 65535 ? int(port) : -1;
}

} // namespace

// ---- Location ----

Location::Location(ExecState*, orvel::ChildFrame* frame)
    : DOMObject(jsNull())
    , m_frame(frame)
{
}

orvel::ChildFrame* Location::frame() const
{
    return m_frame.data();
}

// Answers whether the running script may see or edit this address. Without a frame, a part or a
// window there is nothing to grant, so the answer is false.
bool Location::isAllowed(ExecState* exec) const
{
    Vessa::ReadOnlyPart* part = m_frame ? m_frame->childPart.data() : nullptr;
    Window* window = part ? Window::retrieveWindow(part) : nullptr;
    if (!window)
        return false;
    OrvelPart* active = activePartOf(exec);
    // A page asking about its own frame passes on identity and needs no further check. The part is
    // not null here, so a null active part cannot pass that way and goes to isSafeScript.
    return active == part || window->isSafeScript(active);
}

// Makes no access check of its own; whoever calls it must have made one. toDisplayString also
// leaves out any password the URL carries.
QString Location::hrefText() const
{
    const QUrl url = m_frame && m_frame->childPart ? m_frame->childPart->url() : QUrl();
    if (url.isEmpty())
        return QStringLiteral("about:blank");
    QString text = url.toDisplayString();
    if (url.path().isEmpty())
        text += QLatin1Char('/');
    return text;
}

bool Location::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    Vessa::ReadOnlyPart* part = m_frame ? m_frame->childPart.data() : nullptr;
    if (!part) {
        // A location whose frame has gone answers every name, with nothing.
        slot.setUndefined(this);
        return true;
    }
    const HashEntry* entry = Lookup::findEntry(&LocationTable, name);
    if (!entry)
        return DOMObject::getOwnPropertySlot(exec, name, slot);
    // Replace stays reachable for a script that may not read the address, matching the exemption
    // in callMethod. Other table names read as undefined when access is refused; nothing is
    // thrown.
    if (entry->value != Replace && (!Window::retrieveWindow(part) || !isAllowed(exec))) {
        slot.setUndefined(this);
        return true;
    }
    if (entry->attr & Function)
        return getStaticFunctionSlot<LocationFunc, DOMObject>(exec, &LocationTable, this, name, slot);
    slot.setStaticEntry(this, entry, &staticValueGetter<Location>);
    return true;
}

// Depends on getOwnPropertySlot for the access check, as the cases that read the URL directly make
// none. If the part has gone since then, the URL is empty and the cases work on that.
JSValue Location::getValueProperty(ExecState* exec, int token) const
{
    const QUrl url = m_frame && m_frame->childPart ? m_frame->childPart->url() : QUrl();
    switch (token) {
    case Hash: {
        // The fragment stays percent-encoded: for an address ending in "#a%20b" the script gets
        // "#a%20b", and without a fragment it gets an empty string, not a lone "#".
        const QString fragment = url.fragment(QUrl::FullyEncoded);
        return jsString(fragment.isEmpty() ? QString() : QLatin1Char('#') + fragment);
    }
    case Href:
        return jsString(hrefText());
    case Hostname:
        return jsString(url.host(QUrl::FullyDecoded));
    case Host: {
        QString host = url.host(QUrl::FullyDecoded);
        // QUrl reports -1 when the address names no port, so "example" stays bare and a port of
        // 8080 makes it "example:8080".
        if (url.port() > 0)
            host += QLatin1Char(':') + QString::number(url.port());
        return jsString(host);
    }
    case Pathname: {
        if (url.isEmpty())
            return jsString(QString());
        // An address with a host but no path reads as "/". The empty URL was answered above, so it
        // does not turn into "/" as well.
        const QString path = url.path(QUrl::FullyDecoded);
        return jsString(path.isEmpty() ? QStringLiteral("/") : path);
    }
    case Port:
        return jsString(url.port() >= 1 ? QString::number(url.port()) : QString());
    case Protocol:
        // QUrl keeps the scheme without its colon, and scripts expect "http:".
        return jsString(url.scheme() + QLatin1Char(':'));
    case Search:
        return jsString(url.query());
    case EqualEqual:
        return jsString(toString(exec));
    }
    return jsUndefined();
}

void Location::put(ExecState* exec, const Identifier& name, const JSValue& value, int attr)
{
    Vessa::ReadOnlyPart* part = m_frame ? m_frame->childPart.data() : nullptr;
    Window* window = part ? Window::retrieveWindow(part) : nullptr;
    if (!window)
        return;
    const HashEntry* entry = Lookup::findEntry(&LocationTable, name);
    if (!entry) {
        DOMObject::put(exec, name, value, attr);
        return;
    }
    // Writing href sends the frame to a new address without using the old one. The other writes
    // start from the present URL, so they need access to it.
    if (entry->value != Href && !isAllowed(exec))
        return;
    // The conversion may run script and throw; in that case the window goes nowhere.
    const QString text = value.toString(exec).qstring();
    if (exec->hadException())
        return;
    // A copy: the cases below edit it, and the part's own URL is unchanged unless goURL loads the
    // result.
    QUrl url = part->url();
    switch (entry->value) {
    case Hash: {
        // "#a%20b" and "a%20b" mean the same. The text is decoded to "a b" and set in decoded
        // mode, so that a percent sign left after decoding is taken literally and not decoded
        // twice.
        const QString fragment = text.startsWith(QLatin1Char('#')) ? text.mid(1) : text;
        if (fragment.isEmpty())
            url.setFragment(QLatin1String(""));
        else
            url.setFragment(QUrl::fromPercentEncoding(fragment.toUtf8()), QUrl::DecodedMode);
        break;
    }
    case Href: {
        // A relative address is completed by the running script's part, not by the part in the
        // frame being sent there.
        OrvelPart* active = activePartOf(exec);
        url = active ? active->completeURL(text) : QUrl(text);
        break;
    }
    case Hostname:
        url.setHost(text);
        break;
    case Host: {
        // "b:8080" has its colon at 1, so the host becomes "b" and portFrom gets "8080".
        const int colon = text.indexOf(QLatin1Char(':'));
        url.setHost(colon < 0 ? text : text.left(colon));
        url.setPort(colon < 0 ? -1 : portFrom(text.mid(colon + 1)));
        break;
    }
    case Pathname:
        url.setPath(text);
        break;
    case Port:
        url.setPort(portFrom(text));
        break;
    case Protocol:
        url.setScheme(text);
        break;
    case Search:
        url.setQuery(text);
        break;
    default:
        // The other names change nothing, and the window still goes to the address.
        break;
    }
    // The last argument is the flag callMethod sets for Replace; a property write passes false, as
    // assign does.
    window->goURL(exec, url.url(), false);
}

// Checks access itself, since calls reach it without passing the property lookup. A refusal gives
// an empty string, where toPrimitive gives undefined.
UString Location::toString(ExecState* exec) const
{
    Vessa::ReadOnlyPart* part = m_frame ? m_frame->childPart.data() : nullptr;
    if (!part || !Window::retrieveWindow(part) || !isAllowed(exec))
        return UString(QString());
    return UString(hrefText());
}

// The type hint is ignored, so a location gives the same address text whether a string or a number
// is wanted.
JSValue Location::toPrimitive(ExecState* exec, JSType) const
{
    Vessa::ReadOnlyPart* part = m_frame ? m_frame->childPart.data() : nullptr;
    if (!part || !Window::retrieveWindow(part) || !isAllowed(exec))
        return jsUndefined();
    return jsString(hrefText());
}

JSValue Location::callMethod(ExecState* exec, Location* self, int token, const List& args, int&)
{
    Vessa::ReadOnlyPart* part = self->m_frame ? self->m_frame->childPart.data() : nullptr;
    Window* window = part ? Window::retrieveWindow(part) : nullptr;
    if (!window)
        return jsUndefined();
    if (token != Replace && !self->isAllowed(exec))
        return jsUndefined();
    switch (token) {
    case Assign:
    // Assign and replace differ in the goURL flag alone. Replace also skipped the access check
    // above.
    case Replace: {
        const QString url = args[0].toString(exec).qstring();
        if (!exec->hadException())
            window->goURL(exec, url, token == Replace);
        break;
    }
    // An engine part can put the reload off until later; a part of another kind is simply asked to
    // open its own URL again.
    case Reload:
        // Never inside the running script: the document would be torn down under it.
        if (auto* engine = qobject_cast<OrvelPart*>(part))
            engine->scheduleRedirection(-1, engine->url().toString(), true);
        else
            part->openUrl(part->url());
        break;
    case ToString:
        return jsString(self->toString(exec));
    }
    return jsUndefined();
}

// ---- History ----

History::History(ExecState* exec, OrvelPart* part)
    : DOMObject(JSValue(exec->lexicalInterpreter()->builtinObjectPrototype()))
    , m_part(part)
{
}

bool History::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticPropertySlot<HistoryFunc, History, DOMObject>(exec, &HistoryTable, this, name, slot);
}

JSValue History::getValueProperty(ExecState*, int token) const
{
    if (token != Length || !m_part)
        return jsNumber(0);
    Vessa::BrowserExtension* extension = m_part->browserExtension();
    Vessa::BrowserInterface* host = extension ? extension->browserInterface() : nullptr;
    if (!host)
        return jsNumber(0);
    // The length comes from a property of the host, and just an unsigned int is believed: a
    // missing property, or a signed 3, reads as 0.
    const QVariant length = host->property("historyLength");
    return jsNumber(length.userType() == QMetaType::UInt ? double(length.toUInt()) : 0.0);
}

JSValue History::callMethod(ExecState* exec, History* self, int token, const List& args, int&)
{
    OrvelPart* part = self->m_part;
    Window* window = part ? Window::retrieveWindow(part) : nullptr;
    if (!window)
        return jsUndefined();
    int steps = 0;
    switch (token) {
    case Back:
        steps = -1;
        break;
    case Forward:
        steps = 1;
        break;
    case Go:
        // go(-2) passes -2 on to goHistory below, as back passes -1 and forward 1. Zero does not
        // get that far.
        steps = args[0].toInt32(exec);
        if (steps == 0) {
            // A reload, after the script as location.reload does it: reloading inside the call would tear
            // the document down under the running script.
            part->scheduleRedirection(-1, part->url().toString(), true);
            return jsUndefined();
        }
        break;
    default:
        return jsUndefined();
    }
    window->goHistory(steps);
    return jsUndefined();
}

// ---- External ----

External::External(ExecState* exec, OrvelPart* part)
    : DOMObject(JSValue(exec->lexicalInterpreter()->builtinObjectPrototype()))
    , m_part(part)
{
}

// Looks up functions alone, which is why getValueProperty below has nothing to answer but
// undefined.
bool External::getOwnPropertySlot(ExecState* exec, const Identifier& name, PropertySlot& slot)
{
    return getStaticFunctionSlot<ExternalFunc, DOMObject>(exec, &ExternalTable, this, name, slot);
}

JSValue External::getValueProperty(ExecState*, int) const
{
    return jsUndefined();
}

JSValue External::callMethod(ExecState* exec, External* self, int token, const List& args, int&)
{
    // Bookmarks are the host's business: the call only takes its arguments as text, as pages expect.
    if (token == AddFavorite && self->m_part && self->m_part->view() && self->m_part->view()->dialogsAllowed()
        && (args.size() == 1 || args.size() == 2)) {
        // The texts are dropped, but converting them still runs an argument's own toString, which
        // the page can notice.
        args[0].toString(exec);
        args[1].toString(exec);
    }
    return jsUndefined();
}

} // namespace Sarv
