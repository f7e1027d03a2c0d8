/*
 * Carries out the calls a page's script makes on its window: dialogs, timers, scrolling, moving
 * and resizing, messages, closing, and opening further windows. A call enters through one
 * dispatcher, which checks the receiver, finds its part, applies the access check between frames
 * where the method needs it, and hands over to a helper. Two pages matter throughout: the one that
 * owns the window and the active one whose script is running, and they can differ. Opening has two
 * stages, first the decision by policy and then the creation, so that a refused request can be
 * stored and replayed later. Several dialogs run a nested event loop, so objects used after them
 * are held in guarded pointers and tested again.
 */
#include "bindings/window_func.h"

#include "bindings/binding_conversions.h"
#include "bindings/css_declarations.h"
#include "bindings/dom_node.h"
#include "bindings/dom_range_objects.h"
#include "bindings/js_event_listener.h"
#include "bindings/location.h"
#include "bindings/message_value.h"
#include "bindings/script_interpreter.h"
#include "bindings/script_proxy.h"
#include "bindings/window.h"
#include "bindings/window_qobject.h"
#include "core/document_impl.h"
#include "core/element_impl.h"
#include "core/event_name_ref.h"
#include "core/page_origin.h"
#include "css/render_style_declaration_impl.h"
#include "dom-api/dom_exception.h"
#include "part/orvel_browser_extension.h"
#include "part/orvel_part.h"
#include "platform/sarv/exec_state.h"
#include "platform/sarv/heap.h"
#include "platform/sarv/list.h"
#include "platform/zcoreaddons/zstring_handler.h"
#include "platform/zi18n/zi18n.h"
#include "platform/zwidgetsaddons/zmessage_box.h"
#include "platform/zwidgetsaddons/zstandard_gui_item.h"
#include "settings/orvel_logging.h"
#include "settings/orvel_settings.h"
#include "view/orvel_view.h"

#include <QApplication>
#include <QInputDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStyle>
#include <QTextDocument>
#include <QTimer>

namespace Sarv {

namespace {

// One hook serves the whole process. The reference it returns is also what the setter assigns
// through, and a dialog reads the hook anew at the time it opens.
WindowFunc::PromptHook& promptHook()
{
    static WindowFunc::PromptHook hook;
    return hook;
}

// The host the per-host window policies are asked for.
QString policyHost(OrvelPart* part)
{
    // A local file's URL normally has no host, so its window rules are looked up under the name
    // "localhost" instead of an empty string.
    const QUrl url = part->url();
    return url.isLocalFile() ? QStringLiteral("localhost") : url.host();
}

// The caption of a script dialog: the host of the page that asks, then "JavaScript".
QString dialogCaption(OrvelPart* part)
{
    const QString host = part ? part->url().host() : QString();
    return host.isEmpty() ? QStringLiteral("JavaScript") : host + QStringLiteral(" - JavaScript");
}

// Finds the page whose script is running, which need not be the page the method is called on. The
// result is null when there is no active window or it has lost its part, so callers have to test
// it.
OrvelPart* activePartOf(ExecState* exec)
{
    Window* active = Window::retrieveActive(exec);
    return active ? active->part() : nullptr;
}

// A null widget, or one without a screen, falls back to the primary screen. With no screen at all
// the rectangle is empty, and its width of 0 makes resizeTo refuse any size, since the smallest it
// takes is 100.
QRect screenGeometryOf(const QWidget* widget)
{
    QScreen* screen = widget ? widget->screen() : nullptr;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

// Parts without a browser extension have nobody to tell, so the request is dropped silently.
void requestFocus(OrvelPart* part)
{
    if (OrvelPartBrowserExtension* extension = part->browserExtension())
        emit extension->requestFocus(part);
}

// What "setTimeout" and "setInterval" schedule. A function gets the call's arguments from the third on;
// called with the function alone it gets none.
JSValue installTimer(ExecState* exec, WindowQObject* owner, const List& args, bool repeating)
{
    if (args.isEmpty() || !owner)
        return jsUndefined();
    // One argument: a single run after the minimum interval, for both methods.
    const bool singleShot = args.size() < 2 || !repeating;
    // setInterval(f, 50, "x", "y") gives an interval of 50, a repeating timer and the arguments
    // "x" and "y". setInterval(f) gives an interval of 4 and a single run.
    const int interval = args.size() < 2 ? 4 : args.at(1).toInt32(exec);
    const JSValue first = args.at(0);
    // A string is passed on as source text to run later. Arguments from the third on are used only
    // in the function form below.
    if (first.isString())
        return jsNumber(owner->installTimeout(first.getString().qstring(), interval, singleShot));
    // Neither a string nor something callable: no timer is started, and the script gets undefined
    // in place of an id.
    JSObject* function = first.getObject();
    if (!function || !function->implementsCall())
        return jsUndefined();
    List arguments;
    for (int i = 2; i < args.size(); ++i)
        arguments.append(args.at(i));
    return jsNumber(owner->installTimeout(first, arguments, interval, singleShot));
}

// Holds the calling window's timers still while a dialog is open, whether one is shown or not.
class PausedTimers {
public:
    explicit PausedTimers(Window* window)
        : m_owner(window ? window->timerOwner() : nullptr)
    {
        if (m_owner)
            m_owner->pauseTimers();
    }
    ~PausedTimers()
    {
        if (m_owner)
            m_owner->resumeTimers();
    }
    // A copy would resume the same timers a second time for one pause, so copying is ruled out.
    PausedTimers(const PausedTimers&) = delete;
    PausedTimers& operator=(const PausedTimers&) = delete;

private:
    // Guarded, because the dialog's event loop can destroy the window's timer object before this
    // scope ends. The pointer is then null and the destructor skips the resume.
    QPointer<WindowQObject> m_owner;
};

// Shared course of the three dialogs. Where the view allows none, all of them answer undefined at
// once, which a script can tell from the false of a declined confirm and the null of a cancelled
// prompt.
JSValue runDialog(ExecState* exec, int token, OrvelPart* part, OrvelView* view, const List& args,
    const QString& message, const QString& caption)
{
    PausedTimers paused(Window::retrieveActive(exec));
    if (!view || !view->dialogsAllowed())
        return jsUndefined();
    // The dialog blocks the script, so the changes it has made to the document so far are rendered
    // first; otherwise the user would answer in front of an outdated page.
    if (DOM::DocumentImpl* document = part->xmlDocImpl())
        document->updateRendering();
    requestFocus(part);
    // The dialogs can interpret rich text. The conversion escapes the message, so angle brackets
    // in it show as characters, and the white-space mode keeps its line breaks and runs of spaces.
    const QString text = Qt::convertFromPlainText(message, Qt::WhiteSpacePre);
    switch (token) {
    case Window::Alert:
        ZMessageBox::error(view, text, caption, ZMessageBox::Notify);
        return jsUndefined();
    case Window::Confirm: {
        const ZMessageBox::ButtonCode answer
            = ZMessageBox::warningTwoActions(view, text, caption, ZStandardGuiItem::ok(), ZStandardGuiItem::cancel(),
                QString(), ZMessageBox::Options(ZMessageBox::Notify | ZMessageBox::Dangerous));
        // Only the OK button yields true. Cancelling, or closing the dialog in another way, yields
        // false.
        return jsBoolean(answer == ZMessageBox::PrimaryAction);
    }
    case Window::Prompt: {
        const QString defaultText = args.size() > 1 ? args.at(1).toString(exec).qstring() : QString();
        bool accepted = false;
        QString answer;
        // An installed hook takes the place of the input dialog. It gets the same caption, escaped
        // text and default, writes the reply through the pointer and returns whether it was
        // accepted.
        if (promptHook()) {
            accepted = promptHook()(caption, text, defaultText, &answer);
        } else {
            answer = QInputDialog::getText(view, caption, text, QLineEdit::Normal, defaultText, &accepted);
        }
        // Accepting an empty field gives an empty string, while cancelling gives null, so the flag
        // decides and not the text.
        return accepted ? jsString(answer) : jsNull();
    }
    }
    return jsUndefined();
}

// "close": a window the user opened asks first when it has a history to lose.
void closeWindow(ExecState* exec, Window* window, OrvelPart* part, QPointer<OrvelView> view)
{
    OrvelPart* active = activePartOf(exec);
    // Another page may close only a window that a script opened, and never one it may not reach.
    if (active != part && !part->openedByJS() && !window->isSafeScript(active))
        return;
    if (!part->openedByJS()) {
        // The engine owns the object, as every script object.
        auto* history = new History(exec, part);
        // The length is read through the same property a script would use. A length of 0 or 1
        // means there is nothing to go back to, and the window closes without a question.
        const int length = history->getValueProperty(exec, History::Length).toInt32(exec);
        if (length > 1) {
            requestFocus(part);
            const QPointer<OrvelPart> asking(part);
            const ZMessageBox::ButtonCode answer = ZMessageBox::questionTwoActions(part->widget(),
                zi18n("Close window?"), zi18n("Confirmation Required"), ZStandardGuiItem::close(),
                ZStandardGuiItem::cancel(), QString(), ZMessageBox::Notify);
            // The question runs an event loop: the part may have gone meanwhile.
            if (answer != ZMessageBox::PrimaryAction || !asking)
                return;
            // The view held on entry may have been replaced while the question was open, so it is
            // fetched again from the part that survived.
            view = part->view();
        }
    }
    if (Window::retrieveActive(exec) != window) {
        // Not inside the running script: through the event loop, as a deferred close goes.
        if (WindowQObject* owner = window->timerOwner())
            QTimer::singleShot(0, owner, SLOT(timeoutClose()));
        return;
    }
    if (view)
        view->closeChildDialogs();
    window->scheduleClose();
}

// "moveBy", "moveTo", "resizeBy", "resizeTo".
void changeGeometry(ExecState* exec, Window* window, int token, OrvelPart* part, OrvelView* view, const List& args)
{
    const OrvelSettings* settings = part->settings();
    const bool move = token == Window::MoveBy || token == Window::MoveTo;
    // Only the allow rule lets the change through; other rules end the call without telling the
    // script. Without settings there is no restriction. Moving and resizing are looked up
    // separately, so a host may be granted one and not the other.
    if (settings) {
        const QString host = policyHost(part);
        const OrvelSettings::WindowChangeRule rule
            = move ? settings->windowMovePolicy(host) : settings->windowResizePolicy(host);
        if (rule != OrvelSettings::ChangeAllow)
            return;
    }
    // Exactly two arguments are required. A call with one or three is ignored, not filled up with
    // zeros.
    if (args.size() != 2 || !view)
        return;
    const int first = args.at(0).toInt32(exec);
    const int second = args.at(1).toInt32(exec);
    QWidget* widget = view->window();
    const QRect screen = screenGeometryOf(widget);
    const QRect geometry = widget->geometry();
    switch (token) {
    case Window::MoveBy:
    case Window::MoveTo: {
        OrvelPartBrowserExtension* extension = part->browserExtension();
        if (!extension)
            return;
        int x = 0;
        int y = 0;
        // The offset is added to the current position, and the move is refused as a whole if the
        // window would leave the screen. QRect::right() is left plus width minus 1, hence the + 1.
        // On a screen 1920 wide, a window 800 wide at x = 1000 may move by 120, as 1120 + 800 is
        // 1920, but not by 121.
        if (token == Window::MoveBy) {
            x = widget->pos().x() + first;
            y = widget->pos().y() + second;
            if (x < screen.left() || y < screen.top() || x + geometry.width() > screen.right() + 1
                || y + geometry.height() > screen.bottom() + 1)
                return;
        } else {
            // Here the coordinates count from the corner of the window's own screen, so negative
            // ones are refused. On a second screen whose left edge is at 1920, moveTo(10, 20)
            // results in x = 1930.
            if (first < 0 || second < 0 || screen.left() + first + geometry.width() > screen.right() + 1
                || screen.top() + second + geometry.height() > screen.bottom() + 1)
                return;
            x = screen.left() + first;
            y = screen.top() + second;
        }
        emit extension->moveTopLevelWidget(x, y);
        return;
    }
    case Window::ResizeBy:
        // The change is added to the size including the window frame. The limits are left to
        // resizeTo, so both resize methods obey the same ones.
        window->resizeTo(widget, widget->frameGeometry().width() + first, widget->frameGeometry().height() + second);
        return;
    case Window::ResizeTo:
        window->resizeTo(widget, first, second);
        return;
    }
}

// "addEventListener", "removeEventListener" on the window: the document's window-level target.
void windowListener(ExecState* exec, int token, OrvelPart* part, const List& args)
{
    Window* active = Window::retrieveActive(exec);
    DOM::EventListener* listener = active ? active->getJSEventListener(args.at(1), false) : nullptr;
    if (!listener)
        return;
    // Held for the length of this call. Removing the listener may drop the document's reference,
    // and a newly made one may find no taker; the deref at the end then lets it go, and not
    // before.
    listener->ref();
    if (DOM::DocumentImpl* document = part->xmlDocImpl()) {
        // Letter case stays, as for every other target.
        const DOM::EventNameRef id(args.at(0).toString(exec).domString());
        const bool capture = args.at(2).toBoolean(exec);
        if (token == Window::AddEventListener)
            document->addWindowListener(id.id(), listener, capture);
        else
            document->removeWindowListener(id.id(), listener, capture);
    } else if (token == Window::AddEventListener) {
        qCWarning(orvelLoggingCategory) << "document missing on Window::AddEventListener. why?";
    } else {
        qCWarning(orvelLoggingCategory) << "document missing on Window::RemoveEventListener. why?";
    }
    listener->deref();
}

// "postMessage": the message names the page that sends it, not the one it is sent to.
JSValue postMessage(ExecState* exec, Window* window, OrvelPart* part, const List& args)
{
    OrvelPart* sender = activePartOf(exec);
    DOM::DocumentImpl* senderDocument = sender ? sender->xmlDocImpl() : nullptr;
    // The message carries the sender's origin as text, so a sender without a document or origin
    // cannot post. The receiving part needs a document as well. Either failure raises
    // SECURITY_ERR.
    if (!senderDocument || !part->xmlDocImpl() || !senderDocument->origin()) {
        raiseDOMException(exec, DOM::DOMException::SECURITY_ERR);
        return jsUndefined();
    }
    const QString origin = senderDocument->origin()->toString();
    const QString targetOrigin = args.at(1).toString(exec).qstring();
    // A star stands for any receiver. Other text must be an absolute, valid URL: an empty string
    // or a bare word such as "page" raises SYNTAX_ERR. Just the form is tested here; the text
    // travels with the queued action next to the sender's origin.
    if (targetOrigin != QLatin1String("*")) {
        const QUrl url(targetOrigin);
        if (!url.isValid() || url.isRelative() || url.isEmpty()) {
            raiseDOMException(exec, DOM::DOMException::SYNTAX_ERR);
            return jsUndefined();
        }
    }
    // A value that cannot be copied still sends its message, without data; the error stays raised.
    const JSValue copy = cloneMessageValue(exec, args.at(0));
    window->appendDelayedAction(new DelayedPostMessage(sender, origin, targetOrigin, copy));
    // The target runs its deferred actions after a script of its own; a message to a window that runs
    // none (another frame, an opener) would otherwise wait there for ever.
    if (sender != part && window->timerOwner())
        window->timerOwner()->runDelayedActionsLater();
    return jsUndefined();
}

// Both directions treat the text as one byte per character. A character above 0xFF has no such
// byte and makes the answer undefined: encoding U+00E9 gives "6Q==", while U+20AC gives undefined.
JSValue base64(ExecState* exec, int token, const List& args)
{
    const QString text = args.at(0).toString(exec).qstring();
    for (const QChar c : text) {
        if (c.unicode() > 0xFF)
            return jsUndefined();
    }
    const QByteArray bytes = text.toLatin1();
    const QByteArray result = token == Window::Atob ? QByteArray::fromBase64(bytes) : bytes.toBase64();
    // With its length: a decoded NUL is a character like any other.
    return jsString(QString::fromLatin1(result.constData(), result.size()));
}

JSValue computedStyle(ExecState* exec, OrvelPart* part, const List& args)
{
    if (!part->xmlDocImpl())
        return jsUndefined();
    DOM::NodeImpl* node = toNode(args.at(0));
    // Text nodes, documents and values that are no node at all have no computed style here and
    // answer undefined.
    if (!node || node->nodeType() != DOM::NodeImpl::ELEMENT_NODE)
        return jsUndefined();
    // A missing or null second argument names no pseudo-element.
    const JSValue pseudo = args.at(1);
    const int kind = pseudo.isUndefinedOrNull()
        ? 0
        : orvel::RenderStyleDeclarationImpl::pseudoKindFromName(pseudo.toString(exec).domString());
    auto* declaration = new orvel::RenderStyleDeclarationImpl(node, kind);
    // The new declaration is held while it is being wrapped, so a reference taken and dropped
    // inside the call cannot destroy it. After the deref the wrapper's own reference is what keeps
    // it alive.
    declaration->ref();
    const JSValue wrapper = wrapStyleDeclaration(exec, declaration);
    declaration->deref();
    return wrapper;
}

// Methods listed here can be called by a script of another page without the general check in
// callAsFunction. Some bring a test of their own, as closing and message posting do. The default
// is false, so a newly added token is checked until it is listed here.
bool runsWithoutCrossFrameCheck(int token)
{
    switch (token) {
    case Window::Navigate:
    case Window::Atob:
    case Window::Btoa:
    case Window::GetComputedStyle:
    case Window::GetSelection:
    case Window::PostMessage:
    case Window::Focus:
    case Window::Blur:
    case Window::Close:
    case Window::Alert:
    case Window::Confirm:
    case Window::Prompt:
    case Window::Open:
        return true;
    default:
        return false;
    }
}

} // namespace

WindowFunc::WindowFunc(ExecState* exec, const Identifier& name, int token, int params)
    : DOMFunction(exec, name, token, params)
{
}

// The new hook replaces the previous one for all windows. Setting one that tests false brings the
// input dialog back.
void WindowFunc::setPromptHook(const PromptHook& hook)
{
    promptHook() = hook;
}

// The order matters: type check, then the two answers that need no part, then the part, then the
// shared values, then the access check, and only after that the method itself. Work placed before
// the access check also happens for callers that it turns away.
JSValue WindowFunc::callAsFunction(ExecState* exec, JSObject* thisObj, const List& args)
{
    // The static_cast below relies on this test. Called on an object of another class, the method
    // returns the exception and goes no further.
    if (!checkThisObject(exec, thisObj, &Window::info))
        return exec->exception();
    // Answered before the part is looked up, so a window that has lost its part can still be
    // converted to a string.
    if (token() == Window::ValueOf || token() == Window::ToString)
        return jsString(QStringLiteral("[object Window]"));
    auto* window = static_cast<Window*>(thisObj);
    OrvelPart* part = window->part();
    if (!part)
        return jsUndefined();

    // Computed for every method, before its own checks: the argument's own conversion runs here.
    const QString message = args.at(0).toString(exec).qstring();
    OrvelPart* active = activePartOf(exec);
    // A dialog names the page that asks for it, so another page cannot speak with this one's name.
    const QString caption = dialogCaption(active ? active : part);
    OrvelView* view = part->view();

    if (!runsWithoutCrossFrameCheck(token())) {
        // A script running in the window's own part passes straight away. Otherwise, or when no
        // running interpreter is found, isSafeScript has to agree, and a refusal is a plain
        // undefined, not an exception.
        ScriptInterpreter* running = ScriptInterpreter::of(exec);
        if ((!running || running->part() != part) && !window->isSafeScript(exec))
            return jsUndefined();
    }

    WindowQObject* owner = window->timerOwner();
    switch (token()) {
    case Window::Navigate:
        window->goURL(exec, message, false);
        return jsUndefined();
    case Window::Atob:
    case Window::Btoa:
        return base64(exec, token(), args);
    case Window::GetComputedStyle:
        return computedStyle(exec, part, args);
    case Window::GetSelection:
        if (DOM::DocumentImpl* document = part->xmlDocImpl())
            return JSValue(new DOMSelection(exec, document));
        return jsUndefined();
    case Window::PostMessage:
        return postMessage(exec, window, part, args);
    case Window::Focus: {
        const OrvelSettings* settings = part->settings();
        // As with moving and resizing, a rule other than allow makes the call do nothing, and
        // missing settings permit it.
        if (!view || (settings && settings->windowFocusPolicy(policyHost(part)) != OrvelSettings::ChangeAllow))
            return jsUndefined();
        view->window()->raise();
        view->activateWindow();
        requestFocus(part);
        return jsUndefined();
    }
    // Accepted so that pages calling them go on running, but without effect.
    case Window::Blur:
    case Window::CaptureEvents:
    case Window::ReleaseEvents:
        return jsUndefined();
    case Window::Close:
        closeWindow(exec, window, part, view);
        return jsUndefined();
    case Window::Alert:
    case Window::Confirm:
    case Window::Prompt:
        return runDialog(exec, token(), part, view, args, message, caption);
    case Window::Open:
        return window->openWindow(exec, args);
    case Window::Scroll:
    // Both names take an absolute position and need exactly two arguments; ScrollBy below takes
    // offsets under the same condition.
    case Window::ScrollTo:
        if (args.size() == 2 && view)
            view->setContentsPos(args.at(0).toInt32(exec), args.at(1).toInt32(exec));
        return jsUndefined();
    case Window::ScrollBy:
        if (args.size() == 2 && view)
            view->scrollBy(args.at(0).toInt32(exec), args.at(1).toInt32(exec));
        return jsUndefined();
    case Window::MoveBy:
    case Window::MoveTo:
    case Window::ResizeBy:
    case Window::ResizeTo:
        changeGeometry(exec, window, token(), part, view, args);
        return jsUndefined();
    case Window::SetTimeout:
        return installTimer(exec, owner, args, false);
    case Window::SetInterval:
        return installTimer(exec, owner, args, true);
    // Both timer kinds get their ids from the same installTimeout, so either method clears either
    // kind.
    case Window::ClearTimeout:
    case Window::ClearInterval:
        if (owner)
            owner->clearTimeout(args.at(0).toInt32(exec));
        return jsUndefined();
    case Window::Print:
        // The print dialog is a dialog like the others: a view that shows none (a tool's, one whose
        // window is going) prints nothing, instead of waiting on a question nobody sees.
        if (view && view->dialogsAllowed())
            view->print(false);
        return jsUndefined();
    case Window::AddEventListener:
    case Window::RemoveEventListener:
        windowListener(exec, token(), part, args);
        return jsUndefined();
    }
    return jsUndefined();
}

// Window geometry and window opening.

void Window::resizeTo(QWidget* topLevel, int width, int height)
{
    OrvelPart* engine = part();
    OrvelPartBrowserExtension* extension = engine ? engine->browserExtension() : nullptr;
    if (!extension || !topLevel)
        return;
    const QRect screen = screenGeometryOf(topLevel);
    // A size out of range is refused, not trimmed: a width of 99 leaves the window as it was, and
    // so does one larger than the screen.
    if (width < 100 || height < 100 || width > screen.width() || height > screen.height())
        return;
    emit extension->resizeTopLevelWidget(width, height);
    // Read after the resize signal, because the check below is about the new size. A window that
    // now reaches past the right or bottom edge is shifted back by the excess, each axis on its
    // own. With screen.right() at 1919, x = 1500 and a frame 600 wide, right is 2100 and the new x
    // is 1500 + 1919 - 2100 = 1319.
    const QRect frame = topLevel->frameGeometry();
    const int x = topLevel->x();
    const int y = topLevel->y();
    const int right = x + frame.width();
    const int bottom = y + frame.height();
    if (right > screen.right() || bottom > screen.bottom()) {
        emit extension->moveTopLevelWidget(right > screen.right() ? x + screen.right() - right : x,
            bottom > screen.bottom() ? y + screen.bottom() - bottom : y);
    }
}

// Turns the third argument of "open" into window settings. An empty text leaves the defaults
// alone. Any other text first hides all the bars, so "width=300" alone yields a window without
// menu bar, toolbars, status bar and scroll bars. Unknown keys are skipped.
Vessa::WindowArgs parseWindowFeatures(const QString& features, const QRect& screen, int frameWidth)
{
    Vessa::WindowArgs args;
    if (features.isEmpty())
        return args;
    args.setMenuBarVisible(false);
    args.setToolBarsVisible(false);
    args.setStatusBarVisible(false);
    args.setScrollBarsVisible(false);
    // Splits at commas, and at white space that follows a word unless an equals sign comes next.
    // "width=300 height=200" gives two pieces, while "width = 300" stays in one.
    static const QRegularExpression separator(QStringLiteral(",|\\b\\s+(?!=)"));
    const QStringList pieces = features.trimmed().split(separator);
    for (const QString& piece : pieces) {
        const int equals = piece.indexOf(QLatin1Char('='));
        const bool hasValue = equals >= 0;
        const QString key = (hasValue ? piece.left(equals) : piece).trimmed().toLower();
        // A bare name counts as switched on: "menubar" equals "menubar=1". With a value, only "1"
        // and "yes" switch on, so "menubar=2" hides it.
        const QString value = hasValue ? piece.mid(equals + 1).trimmed().toLower() : QStringLiteral("1");
        const bool flag = value == QLatin1String("1") || value == QLatin1String("yes");
        if (hasValue) {
            // Text that is no number converts to 0.
            const int number = int(value.toDouble());
            if (key == QLatin1String("left") || key == QLatin1String("screenx")) {
                int x = screen.left() + number;
                // A position beyond the screen falls back to its left edge and is not moved to the
                // nearest one: "left=5000" on a screen 1920 wide ends at screen.left(). The top
                // coordinate is handled alike.
                if (x < screen.left() || x > screen.right())
                    x = screen.left();
                args.setX(x);
                continue;
            }
            if (key == QLatin1String("top") || key == QLatin1String("screeny")) {
                int y = screen.top() + number;
                if (y < screen.top() || y > screen.bottom())
                    y = screen.top();
                args.setY(y);
                continue;
            }
            if (key == QLatin1String("width") || key == QLatin1String("height")) {
                const bool isWidth = key == QLatin1String("width");
                // The requested size is for the content, so the frame on both sides and 2 more
                // pixels are added. With a frame width of 2, "width=300" gives 306. The result is
                // capped at the screen and then raised to at least 100, so "width=50" becomes 56
                // and ends as 100.
                int size = number + 2 * frameWidth + 2;
                size = qMin(size, isWidth ? screen.width() : screen.height());
                if (size <= 99)
                    size = 100;
                if (isWidth)
                    args.setWidth(size);
                else
                    args.setHeight(size);
                continue;
            }
        }
        if (key == QLatin1String("menubar"))
            args.setMenuBarVisible(flag);
        else if (key == QLatin1String("toolbar") || key == QLatin1String("location"))
            args.setToolBarsVisible(flag);
        else if (key == QLatin1String("status") || key == QLatin1String("statusbar"))
            args.setStatusBarVisible(flag);
        else if (key == QLatin1String("scrollbars"))
            args.setScrollBarsVisible(flag);
        else if (key == QLatin1String("resizable"))
            args.setResizable(flag);
        else if (key == QLatin1String("fullscreen"))
            args.setFullScreen(flag);
    }
    return args;
}

OtherWindowEval::OtherWindowEval(ExecState* exec, OrvelPart* part)
    : InternalFunctionImp(exec->lexicalInterpreter()->builtinFunctionPrototype(), Identifier("eval"), 1)
    , m_part(part)
{
}

// Runs the text in the interpreter of the window this object stands for, not in the caller's.
// Whether the caller may reach that window is decided anew at each call, from the page active at
// that moment.
JSValue OtherWindowEval::callAsFunction(ExecState* exec, JSObject*, const List& args)
{
    const JSValue code = args.at(0);
    // As the engine's eval: anything but a string is its own answer.
    if (!code.isString())
        return code;
    Window* window = m_part ? Window::retrieveWindow(m_part) : nullptr;
    Interpreter* interpreter = window ? window->interpreter() : nullptr;
    if (!interpreter || !window->isSafeScript(activePartOf(exec)))
        return jsUndefined();
    const Completion completion = interpreter->evaluate(UString("eval"), 1, code.toString(exec), JSValue(window));
    // An exception thrown over there belongs to the other interpreter. It is set on the caller's
    // state as well, so the calling script can catch it.
    if (completion.type == Throw) {
        exec->setException(completion.value);
        return completion.value;
    }
    return completion.type == Interrupted || completion.value.isNull() ? jsUndefined() : completion.value;
}

// Tells whether a name leads to a window that is already there, in which case no popup is
// involved. The three reserved names match in any letter case; "_blank" is not among them.
bool Window::targetIsExistingWindow(OrvelPart* part, const QString& frameName)
{
    const QString name = frameName.toLower();
    if (name == QLatin1String("_top") || name == QLatin1String("_self") || name == QLatin1String("_parent"))
        return true;
    if (!part)
        return false;
    OrvelPart* at = part;
    // Climbs to the highest ancestor reachable without a refusal, testing access for the starting
    // part each time, and searches from there. If a parent grants access and the grandparent does
    // not, the search starts at the parent.
    while (OrvelPart* up = at->parentPart()) {
        if (!up->checkFrameAccess(part))
            break;
        at = up;
    }
    return at->findFrame(frameName) != nullptr;
}

// Decides whether a window may open. The address is completed and checked against the calling
// page, whereas the popup rule comes from the host of this window's page. An allowed request goes
// on to executeOpenWindow; a refused one is recorded and answers undefined.
JSValue Window::openWindow(ExecState* exec, const List& args)
{
    OrvelPart* engine = part();
    if (!engine)
        return jsUndefined();
    const JSValue urlArgument = args.at(0);
    // Undefined and null count as no address, which skips the address checks and opens an empty
    // window.
    const QString urlText = urlArgument.isUndefinedOrNull() ? QString() : urlArgument.toString(exec).qstring();
    QUrl url;
    if (!urlText.isEmpty()) {
        OrvelPart* active = activePartOf(exec);
        DOM::DocumentImpl* document = active ? active->xmlDocImpl() : nullptr;
        if (!document || !document->isHTMLDocument())
            return jsUndefined();
        const QString completed = document->completeURL(urlText);
        if (!document->isURLAllowed(completed))
            return jsUndefined();
        url = QUrl(completed);
    }
    const OrvelSettings* settings = engine->settings();
    OrvelSettings::WindowOpenRule policy
        = settings ? settings->windowOpenPolicy(policyHost(engine)) : OrvelSettings::OpenAllow;
    const QString frameName = args.size() > 1 ? args.at(1).toString(exec).qstring() : QStringLiteral("_blank");
    // Loading into a window that exists opens nothing new, so the popup rule does not apply to it.
    if (targetIsExistingWindow(engine, frameName))
        policy = OrvelSettings::OpenAllow;

    // Starts out false for any rule but allow. Asking or a user gesture can turn it true below,
    // and a rule that neither branch handles stays refused.
    bool allowed = policy == OrvelSettings::OpenAllow;
    if (policy == OrvelSettings::OpenAsk) {
        requestFocus(engine);
        const QString host = engine->url().host();
        const QString caption
            = (host.isEmpty() ? QString() : host + QStringLiteral(" - ")) + zi18n("Confirmation: JavaScript Popup");
        // Shortened first, escaped afterwards, so that no character reference is cut in two.
        const QString text = urlText.isEmpty()
            ? zi18n("This site is requesting to open up a new browser window via JavaScript.\n"
                    "Do you want to allow this?")
            : zi18n("<qt>This site is requesting to open<p>%1</p>in a new browser window via JavaScript.<br />"
                    "Do you want to allow this?</qt>")
                  .arg(ZStringHandler::csqueeze(url.toDisplayString(), 100).toHtmlEscaped());
        const QPointer<OrvelPart> asking(engine);
        const ZMessageBox::ButtonCode answer = ZMessageBox::questionTwoActions(engine->view(), text, caption,
            ZGuiItem(zi18n("Allow")), ZGuiItem(zi18n("Do Not Allow")), QString(), ZMessageBox::Notify);
        // The question runs an event loop: the page may have gone meanwhile.
        if (!asking || asking != part())
            return jsUndefined();
        allowed = answer == ZMessageBox::PrimaryAction;
    } else if (policy == OrvelSettings::OpenOnUserAction) {
        ScriptInterpreter* running = ScriptInterpreter::of(exec);
        allowed = running && running->isUserGesture();
    }

    QString features;
    if (args.size() > 2 && !args.at(2).isUndefined()) {
        features = args.at(2).toString(exec).qstring();
        // Removes one pair of single quotes around the whole text. The length test keeps a lone
        // quote from counting as both the opening and the closing one.
        if (features.size() >= 2 && features.startsWith(QLatin1Char('\'')) && features.endsWith(QLatin1Char('\'')))
            features = features.mid(1, features.size() - 2);
    }

    if (!allowed) {
        // Only a request with an address is kept for showSuppressedWindows. One without an address
        // just switches the indicator on.
        if (url.isEmpty()) {
            engine->setSuppressedPopupIndicator(true, nullptr);
        } else {
            engine->setSuppressedPopupIndicator(true, engine);
            suppressWindow({url, frameName, features});
        }
        return jsUndefined();
    }
    return executeOpenWindow(exec, url, frameName, features);
}

// Applies no popup policy of its own: openWindow has decided before calling it, and
// showSuppressedWindows calls it to replay what was held back. It either loads into an existing
// part or has the host create one.
JSValue Window::executeOpenWindow(ExecState* exec, const QUrl& url, const QString& frameName, const QString& features)
{
    OrvelPart* engine = part();
    if (!engine)
        return jsUndefined();
    OrvelView* view = engine->view();
    const int frameWidth = QApplication::style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    const Vessa::WindowArgs windowArgs
        = parseWindowFeatures(features, screenGeometryOf(view ? view->window() : nullptr), frameWidth);
    Vessa::OpenUrlArguments arguments;
    Vessa::BrowserArguments browserArguments;
    browserArguments.setFrameName(frameName);

    const QString name = frameName.toLower();
    OrvelPart* target = nullptr;
    bool lockHistory = false;
    if (name == QLatin1String("_top")) {
        target = engine;
        while (OrvelPart* up = target->parentPart())
            target = up;
    } else if (name == QLatin1String("_parent")) {
        target = engine->parentPart() ? engine->parentPart() : engine;
    } else if (name == QLatin1String("_self")) {
        // "_self" and "replace" both load into this window; they differ in the flag handed to
        // goURL, which locks the history for "replace".
        target = engine;
    } else if (name == QLatin1String("replace")) {
        target = engine;
        lockHistory = true;
    }
    if (target) {
        // An empty URL names the window without loading anything into it again.
        Window* targetWindow = retrieveWindow(target);
        if (targetWindow && !url.isEmpty())
            targetWindow->goURL(exec, url.toString(), lockHistory);
        return retrieve(target);
    }

    arguments.setMimeType(QStringLiteral("text/html"));
    arguments.setActionRequestedByUser(false);
    OrvelPartBrowserExtension* extension = engine->browserExtension();
    if (!extension)
        return jsUndefined();
    // The host's slot fills in this pointer. It stays null when nobody creates a window, and the
    // cast also gives null for a part of another kind; both answer undefined.
    Vessa::ReadOnlyPart* made = nullptr;
    // The window is requested with an empty URL and gets its address only at the end, so the
    // opener, the script-opened mark and a first document are in place before the page loads.
    emit extension->createNewWindow(QUrl(), arguments, browserArguments, windowArgs, &made);
    auto* opened = qobject_cast<OrvelPart*>(made);
    if (!opened)
        return jsUndefined();
    opened->setOpener(engine);
    opened->setOpenedByJS(true);
    if (!opened->xmlDocImpl()) {
        // Gives the new window a document at once, so that the opener's script can work with it as
        // soon as the call returns.
        opened->begin(QUrl());
        opened->write(QStringLiteral("<HTML><BODY>"));
        opened->end();
        // The new window's empty document belongs to the opener's site and resolves its links like
        // it. A window of that name that the host reused keeps its own page's origin: taking the
        // opener's would open that page to the opener's scripts.
        DOM::DocumentImpl* own = engine->xmlDocImpl();
        DOM::DocumentImpl* fresh = opened->xmlDocImpl();
        if (own && own->isHTMLDocument() && fresh) {
            fresh->setOrigin(own->origin());
            fresh->setBaseURL(own->baseURL().isEmpty() ? own->url() : own->baseURL());
        }
    }
    // The HTML type was meant for the empty page. It is cleared so that the real address is not
    // loaded under a type fixed beforehand.
    arguments.setMimeType(QString());
    // "_blank" asks for a new window and is not the name of one, so it is not passed on with the
    // load.
    if (name == QLatin1String("_blank"))
        browserArguments.setFrameName(QString());
    if (!url.isEmpty()) {
        if (OrvelPartBrowserExtension* openedExtension = opened->browserExtension())
            emit openedExtension->openUrlRequest(url, arguments, browserArguments);
    }
    return retrieve(opened);
}

void Window::showSuppressedWindows()
{
    // The list is taken out before the replay, so a request suppressed meanwhile lands in the
    // emptied member and not in the list being walked. Without an interpreter the stored requests
    // are dropped.
    const QList<SuppressedWindow> requests = std::move(m_suppressedWindows);
    m_suppressedWindows.clear();
    OrvelPart* engine = part();
    ScriptProxy* proxy = engine ? engine->jScript() : nullptr;
    ScriptInterpreter* interpreter = proxy ? proxy->interpreter() : nullptr;
    if (!interpreter)
        return;
    EntryScope scope;
    // The script that asked may have ended long ago, so the interpreter's global state is used.
    // Addresses stored by openWindow were already completed and checked there.
    for (const SuppressedWindow& request : requests)
        executeOpenWindow(interpreter->globalExec(), request.url, request.frameName, request.features);
}

} // namespace Sarv
